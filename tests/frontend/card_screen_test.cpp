// The card save/load screen 0x8013C7F0 run from its entry to its exit from the frontend
// module in the reference host, over real frames: the card menu screen, the card loops with
// their worker thread, the card-screen page step and page entry, the page texts, the
// comparison view, the result handlers and the card-driver request wrappers are the
// module's own. The vertical blanks come from res_wait_vsync (and from a worker that waits
// on a page it does not serve); the front end's vertical-blank callback 0x80136D58 runs at
// each of them, as the root installed it.
//
// Stand-ins: the resident program from the host library (frames and presentation, model
// drawing, threads, vertical blanks, the card service; the rest answers 0 and is
// recorded; the interrupt chains, on which the driver installed as the root installs it
// runs its tick at every vertical blank), the host's card port, which answers each frame of
// the driver as the test scripts it, and the guest code the module does not translate:
// the step routines of the driver's requests (host library), and, written from what the
// translated code relies
// on: the first card loop's page cases behind fe_card_thread_tab (0x8013D6EC..0x8013D92C;
// a case calls its page's result handler with a0 = the page, or nothing, and then gives the
// processor back to the main thread, to resume at the thread body's wait-loop head) and
// the second card loop's thread routine 0x8013D764 (on its first turn it enters the page
// the test names, then it gives the processor back each turn).
//
// The overlay's read-only data (page tables, result tables, text bank, comparison-view
// sprites and glyphs, menu flags) and the card data block are laid out in guest RAM with
// synthetic, plausible contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "guest/bios.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_pages.h"
#include "guest/frontend/card_requests.h"
#include "guest/frontend/card_view.h"
#include "guest/frontend/screens.h"
#include "guest/frontend/worker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"
#include "fade_model.h"
#include "frontend_routines.h"
#include "page_text_data.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

// ---- routines ----
constexpr uint32_t handler(uint32_t k) { return fe_card_result_handlers[k - 1]; }
// The page cases (untranslated guest code) and the point at which a case gives the
// processor back.
constexpr uint32_t case_idle = 0x8013D6EC;
constexpr uint32_t case_handler1 = 0x8013D6F4;
constexpr uint32_t case_handler3 = 0x8013D6F8;
constexpr uint32_t case_handler6 = 0x8013D6FC;
constexpr uint32_t case_handler8 = 0x8013D704;
constexpr uint32_t case_end = 0x8013D740;
constexpr uint32_t second_end = 0x8013D780;
constexpr uint32_t thread_wait = 0x8013D6B8;       // the thread body's wait-loop head
constexpr uint32_t main_thread = 0xFF000000;       // handle of thread context 0

// ---- resident words ----
constexpr uint32_t value(uint32_t i) { return fe_card_value + 2 * i; }

// ---- the synthetic guest data ----
constexpr uint32_t kGameSingle = 75;                // res_query_value: the running game's single value
constexpr uint16_t kGameCounts[5] = {40, 90, 30, 95, 9};   // main_rec +0x813C, +0x8154, +0x8156, bytes +0x8E71, +0x8E72
// gv_card_buf's count block, word order: count 1, count 5, count 4, count 3, count 2, a
// word carried along, the single value.
constexpr int32_t kCardCounts[7] = {70, 3, 10, 50, 20, 0x1234, 30};
constexpr uint8_t kGlyphWidth = 12;
constexpr uint32_t kWindowCases[6] = {0x80136350, 0x80136394, 0x801363D8, 0x8013641C, 0x8013645C, 0x8013649C};
constexpr uint32_t kPanelCases[9] = {0x80136620, 0x80136664, 0x801366A8, 0x801366EC, 0x80136730,
                                     0x80136774, 0x801367B8, 0x801367F8, 0x80136838};
// Value rows: row i at x 200, y 24 + 14 i, font origin u 0, v 128; glyph g (digits 1..9,
// then 0) at u 8 g, 8 wide.
constexpr int16_t row_y(uint32_t i) { return static_cast<int16_t>(24 + 14 * i); }
// The result handlers' epilogues: a table word naming one does nothing.
constexpr uint32_t kEpilogue[8] = {0x8013D9F0, 0x8013DA6C, 0x8013DB38, 0x8013DBE0,
                                   0x8013DC68, 0x8013DDDC, 0x8013DEA4, 0x8013DF30};

// The pages of the first card loop: step block, entry action and page case.
struct Page {
    uint32_t page, step, enter, thread_case;
};
constexpr Page kPages[] = {
    {19, fe_step_message, fe_enter_none, case_handler1},        // card check
    {21, fe_step_timer, fe_enter_stamp, case_handler8},         // writing, with the timer row
    {24, fe_step_confirm, fe_enter_none, case_idle},            // the second loop's one page
    {29, fe_step_selector, fe_enter_load_values, case_idle},    // the comparison and the choice
    {31, fe_step_confirmation, fe_enter_prepare, case_handler6},  // store the single value?
    {32, fe_step_message, fe_enter_none, case_handler3},        // checking the card again
    {34, fe_step_count_animation, fe_enter_apply, case_idle},   // the values move
    {36, fe_step_confirm, fe_enter_none, case_idle},            // the card did not answer
    {37, fe_step_confirmation, fe_enter_confirmation, case_handler6},  // take the counts?
    {40, fe_step_panel_menu, fe_enter_prepare, case_idle},      // the counts to take
    {48, fe_step_plain, fe_enter_none, case_idle},              // writing
    {49, fe_step_panel_confirm, fe_enter_none, 0},              // the card's value is not below
};

// A text line as the glyph routine drew it.
struct Line {
    int16_t x, y;
    std::string text;
    bool operator==(const Line& o) const { return x == o.x && y == o.y && text == o.text; }
};

std::vector<Line> lines_of(const std::vector<GpuPrim>& prims) {
    std::vector<std::pair<std::pair<int, int>, uint8_t>> glyphs;
    for (const GpuPrim& p : prims) {
        if (p.kind != GpuPrim::Kind::Sprite || p.code != 0x67 || p.w != 16 || p.h != 16) continue;
        glyphs.push_back({{p.v[0].y, p.v[0].x}, static_cast<uint8_t>((p.v[0].v & 0xF0) | (p.v[0].u >> 4))});
    }
    std::sort(glyphs.begin(), glyphs.end());
    std::vector<Line> out;
    for (const auto& g : glyphs) {
        const int y = g.first.first, x = g.first.second;
        if (!out.empty() && out.back().y == y && out.back().x + kGlyphWidth * static_cast<int>(out.back().text.size()) == x) {
            out.back().text.push_back(static_cast<char>(g.second));
        } else {
            out.push_back(Line{static_cast<int16_t>(x), static_cast<int16_t>(y), std::string(1, static_cast<char>(g.second))});
        }
    }
    return out;
}
bool has_line(const std::vector<Line>& lines, const std::string& text, int x, int y) {
    return std::find(lines.begin(), lines.end(), Line{static_cast<int16_t>(x), static_cast<int16_t>(y), text}) != lines.end();
}
int centred(const std::string& text) { return 192 - static_cast<int>(kGlyphWidth * text.size()) / 2; }

int overlay_of(const FrameService::Frame& f) {
    for (const GpuPrim& g : f.prims)
        if (g.kind == GpuPrim::Kind::Rect && g.code == gp0_rect_semi && g.w == 384 && g.h == 240) return static_cast<int>(g.color);
    return -1;
}

class CardScreen : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.set_step_limit(5'000'000);
        install_thread_services(h);
        install_vsync_services(h);
        install_3d_services(h);
        card = install_card_service(h);
        frame = install_frame_services(h);
        models = install_model_services(h);
        serial = install_frontend_driver(h);
        frame->on_begin = [this](Host& host) { begin(host); };
        for (uint32_t pc : {res_play_sound, res_draw_cursor_box, res_finish_card_screen, res_vsync_task_a, res_vsync_task_b,
                            res_vsync_task_c}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in_value(res_query_value, 0xABCD0000 | kGameSingle);
        page_cases();
        overlay_data();
        game_and_card_data();
        // As the root leaves things: its callback at the vertical blanks, no worker, the
        // game mode that selected the card screens.
        h.set_interrupt_routine(vsync_callback);
        h.write16(worker_running, 0);
        h.call(fe_serial_install);
        h.write16(game_mode, 33);
        h.write32(frame_count, 1000);
        h.write32(buf_index, 1);
    }

    // ---- the untranslated guest code ----
    void page_cases() {
        // Gives the processor back to the main thread (context 0); this thread resumes at
        // `resume` on its next turn.
        auto give_back = [](Host& host, uint32_t resume) {
            host.set_reg(reg::a0, main_thread);
            host.set_reg(reg::ra, resume);
            host.jump(res_change_thread);
        };
        h.stand_in(case_idle, [this, give_back](Host& host) {
            ++case_runs;
            give_back(host, thread_wait);
        }, "page case: idle");
        for (auto [pc, k] : {std::pair{case_handler1, 1u}, std::pair{case_handler3, 3u}, std::pair{case_handler6, 6u},
                             std::pair{case_handler8, 8u}}) {
            h.stand_in(pc, [this, k = k](Host& host) {
                ++case_runs;
                host.set_reg(reg::a0, host.read16(fe_card_page));
                host.set_reg(reg::ra, case_end);
                host.jump(handler(k));
            }, "page case: handler " + std::to_string(k));
        }
        h.stand_in(case_end, [give_back](Host& host) { give_back(host, thread_wait); }, "page case end");
        h.stand_in(thread_second, [this](Host& host) {
            ++second_turns;
            if (second_turns == 1 && second_page != 0) {
                host.set_reg(reg::a0, second_page);
                host.set_reg(reg::a1, 0);
                host.set_reg(reg::ra, second_end);
                host.jump(fe_card_page_enter);
                return;
            }
            host.set_reg(reg::a0, main_thread);
            host.set_reg(reg::ra, thread_second);
            host.jump(res_change_thread);
        }, "card thread 2");
        h.stand_in(second_end, [give_back](Host& host) { give_back(host, thread_second); }, "card thread 2: back");
    }

    void text(uint32_t k, int x, int y, const std::string& s) { write_text_line(h, k, x, y, s); }

    void overlay_data() {
        h.fill(fe_glyph_widths, 256, kGlyphWidth);
        GuestData cases(h, fe_window_cases);
        for (uint32_t c : kWindowCases) cases.u32(c);
        GuestData panel(h, fe_panel_cases);
        for (uint32_t c : kPanelCases) panel.u32(c);
        for (uint32_t n = 0; n < 4; ++n) {
            GuestData(h, fe_icon_table + 12 * n).u16(0x100).u16(0x1F0).u16(16).u16(16).u8(16 * n).u8(0).u8(64).u8(0);
        }
        h.write32(fe_model_table, 0x80160000);
        // Text bank: the three-line message, the answers, the card menu's list, the view's
        // two lines and one line per page.
        text(42, -1, 96, "ACCESS");
        text(43, -1, 112, "CARD");
        text(44, -2, 128, "WAIT");
        text(112, 160, 150, "YES");
        text(113, 160, 170, "NO");
        const char* rows[7] = {"R0", "R1", "BACK", "LOAD", "STORE", "R5", "R6"};
        for (uint32_t i = 0; i < 7; ++i) text(140 + i, 112, 81 + 25 * (static_cast<int>(i) - 2), rows[i]);
        text(146, 40, 200, "TAKE");
        text(147, 220, 200, "KEEP");
        lay_out_page_texts(h);
        // The card menu screen: rows BACK, LOAD, STORE; its blanked rectangle. The card
        // loops' blanked rectangle.
        GuestData(h, fe_card_menu_flags).s16s({-1, -1, 1, 1, 1, -1});
        GuestData(h, fe_card_menu_rect).s16s({0, 0, 384, 240});
        GuestData(h, fe_card_clear_rect).s16s({0, 8, 384, 232});
        // The page tables of the card loops.
        for (uint32_t p = 0; p < fe_card_page_count; ++p) {
            h.write32(fe_card_step_table + 4 * p, fe_step_plain);
            h.write32(fe_card_enter_table + 4 * p, fe_enter_none);
            if (p < fe_card_thread_pages) h.write32(fe_card_thread_tab + 4 * p, case_idle);
        }
        for (const Page& p : kPages) {
            h.write32(fe_card_step_table + 4 * (p.page - fe_card_first_page), p.step);
            h.write32(fe_card_enter_table + 4 * (p.page - fe_card_first_page), p.enter);
            if (p.thread_case != 0) h.write32(fe_card_thread_tab + 4 * (p.page - fe_card_thread_first_page), p.thread_case);
        }
        // Result tables by code -8..1: handler 1, 6 and 8 as the pages use them; the others
        // do nothing.
        for (uint32_t k = 1; k <= 8; ++k)
            for (uint32_t i = 0; i < 10; ++i) h.write32(fe_card_result_tab(k) + 4 * i, kEpilogue[k - 1]);
        auto table = [this](uint32_t k, uint32_t on_one, uint32_t on_zero, uint32_t otherwise) {
            for (uint32_t i = 0; i < 10; ++i) h.write32(fe_card_result_tab(k) + 4 * i, i == 9 ? on_one : i == 8 ? on_zero : otherwise);
        };
        table(1, 0x8013D970, 0x8013D9B8, 0x8013D9E4);   // check: 29 (or 36); 18; 41
        table(3, 0x8013DAC0, 0x8013DB2C, 0x8013DB2C);   // check: 37 (or 36); 41
        table(6, 0x8013DCC0, 0x8013DDC8, 0x8013DDD0);   // confirmed sequence; 18; 46
        table(8, 0x8013DEF8, 0x8013DF1C, 0x8013DF24);   // request 7, 34; 18; 47
        // The comparison view: twenty icons in two groups, twelve value rows, four icon
        // animations, thirteen glyphs.
        for (uint32_t n = 0; n < fe_card_icon_count; ++n) {
            GuestData(h, fe_card_icons + card_sprite_rec::size * n).s16(n % 2).u16(640).u16(256).u16(512).u16(480 + n % 4)
                .u16(20 + 16 * (n % 10)).u16(n < 10 ? 30 : 120).u16(16).u16(16).u8(16 * (n % 8)).u8(0).u16(32 * (n / 8));
        }
        for (uint32_t i = 0; i < fe_card_value_count; ++i) {
            GuestData(h, fe_card_value_rows + card_sprite_rec::size * i).s16(i < 6 ? 1 : 0).u16(0).u16(0).u16(576).u16(500)
                .u16(i < 6 ? 100 : 220).u16(row_y(i)).u16(0).u16(0).u8(0).u8(0).u16(128);
        }
        for (uint32_t a = 0; a < fe_card_icon_anim_count; ++a) {
            GuestData(h, fe_card_icon_anims + card_anim_rec::size * a).s16(a).u16(16).s16(0).s16(4).u16(0).s16(3).u16(0);
        }
        for (uint32_t g = 0; g < fe_card_glyph_count; ++g) GuestData(h, fe_card_glyphs + card_glyph_rec::size * g).u8(8 * g).u8(0).u8(0).u8(0).u16(8);
    }

    void game_and_card_data() {
        GuestData(h, gv_main + card_snapshot_src1).u16(kGameCounts[0]);
        GuestData(h, gv_main + card_snapshot_src2).u16(kGameCounts[1]).u16(kGameCounts[2]);
        GuestData(h, gv_main + card_snapshot_src4).u8(kGameCounts[3]).u8(kGameCounts[4]);
        GuestData counts(h, gv_card_counts);
        for (int32_t c : kCardCounts) counts.s32(c);
        h.fill(card_work_block, 0x200, 0xEE);
        h.write16(card_info, 4);
        h.write16(fe_card_req_failed, 0);   // what an earlier visit left
    }

    // At the start of every frame: note the page and the shown card value, end a pending
    // card request where the test says so, then the pad of the frame.
    void begin(Host& host) {
        pages.push_back(static_cast<int16_t>(host.read16(fe_card_page)));
        card_single.push_back(static_cast<int16_t>(host.read16(value(6))));
        const auto done = finishes.find({frame->screens, frame->screen_frame});
        if (done != finishes.end()) host.write16(card_result, static_cast<uint16_t>(done->second));
        const auto it = pads.find({frame->screens, frame->screen_frame});
        const PadFrame p = it == pads.end() ? PadFrame{} : it->second;
        host.write32(gv_input + input_rec::held, p.held);
        host.write32(gv_input + input_rec::edge, p.edge);
        host.write32(gv_input + input_rec::repeat, p.repeat);
    }
    void pad(uint32_t screen, uint32_t frame_no, PadFrame p) { pads[{screen, frame_no}] = p; }

    uint32_t run_entry() {
        h.start(card_entry);
        EXPECT_EQ(h.run(), Outcome::Returned) << h.stop_reason();
        return h.reg(reg::v0);
    }

    // ---- reading back ----
    std::vector<FrameService::Frame> screen_frames(uint32_t first_begun, uint32_t count) {
        std::vector<FrameService::Frame> out;
        for (const FrameService::Frame& f : frame->presented)
            if (f.begun >= first_begun && f.begun < first_begun + count) out.push_back(f);
        return out;
    }
    std::vector<int> overlays(const std::vector<FrameService::Frame>& fs) {
        std::vector<int> v;
        for (const FrameService::Frame& f : fs) v.push_back(overlay_of(f));
        return v;
    }
    const FrameService::Frame& presented(uint32_t begun) {
        for (const FrameService::Frame& f : frame->presented)
            if (f.begun == begun) return f;
        ADD_FAILURE() << "frame " << begun << " was not presented";
        return frame->presented.at(0);
    }
    std::vector<int16_t> page_sequence() {
        std::vector<int16_t> v;
        for (int16_t p : pages)
            if (v.empty() || v.back() != p) v.push_back(p);
        return v;
    }
    std::vector<uint32_t> serial_codes() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == fe_serial_request19) v.push_back(19);
            if (c.pc == fe_serial_request12) v.push_back(12);
            if (c.pc == fe_serial_request6) v.push_back(6);
            if (c.pc == fe_serial_request7) v.push_back(7);
        }
        return v;
    }
    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(res_play_sound)) v.push_back(c.a[0]);
        return v;
    }
    // The value shown by row i of the comparison view: its digit sprites read back.
    static int shown_value(const FrameService::Frame& f, uint32_t i) {
        std::vector<std::pair<int, int>> digits;   // x, digit
        for (const GpuPrim& p : f.prims) {
            if (p.kind != GpuPrim::Kind::Sprite || p.v[0].y != row_y(i) || p.v[0].v != 128 || p.w != 8) continue;
            const int g = p.v[0].u / 8;
            if (g > 9) continue;   // the label
            digits.push_back({p.v[0].x, g == 9 ? 0 : g + 1});
        }
        std::sort(digits.begin(), digits.end());
        int v = 0;
        for (const auto& d : digits) v = 10 * v + d.second;
        return digits.empty() ? -1 : v;
    }

    std::shared_ptr<CardService> card;
    std::shared_ptr<FrameService> frame;
    std::shared_ptr<ModelService> models;
    FrontendDriver serial;
    // What the worker helpers did: calls of create and close, and thread switches.
    size_t creates() const { return h.calls_to(fe_worker_create).size(); }
    size_t switches() const {
        size_t n = 0;
        for (const CallRecord& c : h.calls_to(res_change_thread)) n += c.ra == fe_worker_turn_return ? 1 : 0;
        return n;
    }
    size_t closes() const { return h.calls_to(fe_worker_close).size(); }
    std::map<std::pair<uint32_t, uint32_t>, PadFrame> pads;
    std::map<std::pair<uint32_t, uint32_t>, int16_t> finishes;
    std::vector<int16_t> pages;
    std::vector<int16_t> card_single;
    uint32_t case_runs = 0;
    uint32_t second_turns = 0;
    uint32_t second_page = 0;
};

// The card menu screen alone: its list, pointer and icons from the fade-in on; row 0 leaves
// the card screens at once with mode 21 and no card loop runs.
TEST_F(CardScreen, LeavingFromTheCardMenu) {
    pad(1, 33, repeat(pad_down));       // row 1
    pad(1, 34, repeat(pad_up));         // row 0
    pad(1, 35, repeat(pad_up));         // row 2 (wraps)
    pad(1, 36, repeat(pad_down));       // row 0
    pad(1, 38, press(0x40));
    EXPECT_EQ(run_entry(), 0u);

    EXPECT_EQ(h.read16(game_mode), fe_mode_carousel_screen);
    EXPECT_EQ(frame->screens, 1u);
    EXPECT_EQ(overlays(frame->presented), expected_overlays(38));
    EXPECT_EQ(h.read32(fe_card_screen), 0u);
    EXPECT_EQ(h.read16(fe_card_page), 14u);
    EXPECT_EQ(h.read16(fe_card_req_failed), 1u);
    EXPECT_EQ(h.read16(value(0)), kGameSingle);
    EXPECT_EQ(h.read16(value(4)), kGameCounts[3]);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 0, 0, 0, 3}));
    EXPECT_TRUE(card->requests.empty());
    EXPECT_EQ(creates(), 0u);
    for (const FrameService::Frame& f : frame->presented) {
        SCOPED_TRACE(f.begun);
        const std::vector<Line> lines = lines_of(f.prims);
        for (const char* row : {"BACK", "LOAD", "STORE"}) EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == row; })) << row;
        // The pointer at the row of the cursor as the frame began, bobbing with the frame count.
        const auto pointer = std::find_if(f.prims.begin(), f.prims.end(), [](const GpuPrim& g) {
            return g.kind == GpuPrim::Kind::Sprite && g.clut == fe_card_pointer_clut;
        });
        ASSERT_NE(pointer, f.prims.end());
        EXPECT_EQ(pointer->v[0].x, fe_card_pointer_x);
    }
    EXPECT_EQ(frame->cleared.size(), 1u);
}

// A visit with the first card loop: the card menu's row 1 opens it; the card check (page
// 19, handler 1 with a request 19 on the card port) leads to the comparison (page 29),
// where the player stores the single value (page 31) and confirms; the worker's handler 6
// makes the driver requests 19, 12 and 6 and the card request 14 and moves to page 21,
// whose timer row runs until the card service has finished; handler 8 makes request 7 and
// moves to page 34, which applies the work block to the card data and animates the value;
// back on page 29 start leaves the loop. The card menu comes back; row 0 ends the visit.
TEST_F(CardScreen, StoreTheSingleValueWithTheFirstLoop) {
    constexpr uint32_t loop0 = 65;              // the loop's frame k is frame loop0 + k of the visit
    pad(1, 33, repeat(pad_down));               // card menu: row 1
    pad(1, 34, press(0x20));                    // first card loop
    pad(1, loop0 + 10, press(0x20));            // ignored: fading in
    pad(1, loop0 + 33, press(0x20));            // page 29: choice 0, the card's value is below: page 31
    pad(1, loop0 + 36, press(0x40));            // page 31: first item, confirmed
    card->results[14] = {2};                    // request 14 runs ...
    finishes[{1, loop0 + 197}] = 1;             // ... until then
    pad(1, loop0 + 291, press(0x800));          // page 29 again: start leaves
    pad(1, 387 + 33, press(0x20));              // card menu: row 0
    for (uint32_t n : {4u, 4u, 34u, 4u, 4u}) serial.answer(0, n);
    EXPECT_EQ(run_entry(), 0u);

    EXPECT_EQ(h.read16(game_mode), fe_mode_carousel_screen);
    EXPECT_EQ(h.read32(fe_card_screen), 0u);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{14, 19, 29, 31, 21, 34, 29}));
    // The three screens from fade-in to fade-out: 64, 321 and 63 presented frames.
    EXPECT_EQ(frame->presented.size(), 64u + 321 + 63);
    EXPECT_EQ(overlays(screen_frames(1, 65)), expected_overlays(34));
    EXPECT_EQ(overlays(screen_frames(loop0 + 1, 322)), expected_overlays(291));
    EXPECT_EQ(overlays(screen_frames(388, 64)), expected_overlays(33));
    // Card requests and the card port.
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 10, 14, 9}));
    EXPECT_EQ(h.calls_to(res_card_request).at(1).a[2], gv_card_status);
    EXPECT_EQ(serial_codes(), (std::vector<uint32_t>{19, 19, 12, 6, 7}));
    EXPECT_EQ(h.calls_to(fe_serial_request6).at(0).a[1], 1u);
    EXPECT_EQ(h.calls_to(fe_serial_request6).at(0).a[2], 60u);
    EXPECT_EQ(h.read16(fe_card_req_failed), 0u);
    // The card data: the work block, its counts reset and the game's single value put in by
    // the request-6 wrapper, applied to the card's count block; the game's counts as they were.
    const std::vector<int32_t> want = {0, 0, 0, 0, 0, kCardCounts[5], static_cast<int32_t>(kGameSingle)};
    for (uint32_t w = 0; w < 7; ++w) {
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_card_counts + 4 * w)), want[w]) << "card word " << w;
        EXPECT_EQ(static_cast<int32_t>(h.read32(card_work_block + card_block_counts + 4 * w)), want[w]) << "work word " << w;
    }
    EXPECT_EQ(h.read16(gv_main + card_snapshot_src1), kGameCounts[0]);
    EXPECT_EQ(h.read8(gv_main + card_snapshot_src5), kGameCounts[4]);
    // The worker: created on the thread body, a turn in every presented frame of the loop,
    // closed before request 9.
    EXPECT_EQ(creates(), 1u);
    EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], fe_card_thread_body);
    EXPECT_EQ(switches(), 321u);
    // A driver request keeps the worker waiting for one turn: the tick starts its frame at
    // the vertical blank that ends the turn, and the frame is over by the next one.
    EXPECT_EQ(case_runs, 321u - 5);
    EXPECT_EQ(closes(), 1u);
    EXPECT_LT(h.calls_to(fe_worker_close).at(0).seq, h.calls_to(res_card_request).back().seq);
    // Sounds: the menu's move and choice, the selector's confirm, the menu's confirm, the
    // selector's start, the menu's choice.
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 3, 3, 3, 1, 3}));

    // Page 19: the three-line message; page 29: the comparison (no page text) with its two
    // lines, the card's values loaded; page 31: its text and the answers; page 21: the timer row.
    const std::vector<Line> check = lines_of(presented(loop0 + 1).prims);
    EXPECT_TRUE(has_line(check, "ACCESS", centred("ACCESS"), 96));
    const FrameService::Frame& compare = presented(loop0 + 20);
    EXPECT_TRUE(has_line(lines_of(compare.prims), "TAKE", 40, 200));
    EXPECT_EQ(shown_value(compare, 0), static_cast<int>(kGameSingle));
    EXPECT_EQ(shown_value(compare, 6), kCardCounts[6]);
    EXPECT_EQ(shown_value(compare, 7), kCardCounts[0]);
    const std::vector<Line> question = lines_of(presented(loop0 + 35).prims);
    EXPECT_TRUE(has_line(question, "P31", centred("P31"), 60));
    EXPECT_TRUE(has_line(question, "YES", 160, 150));
    auto timer = [this](uint32_t begun) {
        std::vector<uint8_t> codes;
        for (const GpuPrim& g : presented(begun).prims)
            if (g.kind == GpuPrim::Kind::Sprite && g.clut == 0x3E27 && g.v[0].y == 190) codes.push_back(g.code);
        return codes;
    };
    const std::vector<uint8_t> dim(10, 0x64);
    std::vector<uint8_t> one_lit = dim;
    one_lit.back() = 0x65;   // segment 0 is linked first, so it is drawn last
    constexpr uint32_t page21 = loop0 + 37 + 3;         // after handler 6's three driver requests
    EXPECT_EQ(timer(page21), dim);
    EXPECT_TRUE(has_line(lines_of(presented(page21).prims), "P21", centred("P21"), 60));
    EXPECT_EQ(timer(page21 + 149), dim);               // 150 vertical blanks since the stamp
    EXPECT_EQ(timer(page21 + 150), one_lit);           // 151
    // Page 34: the card's value climbs from 0 to the game's in 90 frames, then page 29 keeps it.
    constexpr uint32_t page34 = loop0 + 197 + 1;        // after handler 8's request 7
    for (uint32_t n = 1; n <= 91; ++n) {
        const FrameService::Frame& f = presented(page34 + n);
        const int want_shown = static_cast<int>(kGameSingle * std::min<uint32_t>(n, 90) / 90);
        EXPECT_EQ(shown_value(f, 6), want_shown) << "animation frame " << n;
        EXPECT_EQ(card_single.at(page34 + n - 1), static_cast<int16_t>(kGameSingle * (n - 1) / 90)) << n;
    }
    EXPECT_TRUE(has_line(lines_of(presented(loop0 + 250).prims), "P34", centred("P34"), 60));
    EXPECT_EQ(shown_value(presented(loop0 + 290), 6), static_cast<int>(kGameSingle));
    EXPECT_EQ(static_cast<int16_t>(h.read16(value(6))), static_cast<int16_t>(kGameSingle));
}

// The first card loop taking the card's counts: choice 1 on the comparison (page 40 with
// the amounts computed under their caps), the panel menu's first item (page 32, a card
// check by handler 3 with request 19, then page 37), the question's first answer; handler
// 6 on page 37 goes through page 48 with card request 13, whose result 0 is turned into 1
// on the way to page 21; handler 8 then moves at once to page 34 without request 7
// (choice 1): the game's counts grow by the amounts, the card's block takes the work
// block, and the shown counts walk to their new values.
TEST_F(CardScreen, TakeTheCountsWithTheFirstLoop) {
    constexpr uint32_t loop0 = 65;
    pad(1, 33, repeat(pad_down));
    pad(1, 34, press(0x20));                    // card menu: the first card loop
    pad(1, loop0 + 33, repeat(pad_down));       // page 29: choice 1
    pad(1, loop0 + 34, press(0x20));            // take the counts: page 40
    pad(1, loop0 + 37, press(0x20));            // first item: page 32, then 37
    pad(1, loop0 + 40, repeat(pad_up));         // the first answer (the second is preselected)
    pad(1, loop0 + 42, press(0x20));            // confirmed
    // Page 32's request 19 keeps it on screen for a frame; handler 6's three driver requests
    // and the page-48 card request delay page 34 by three frames in all.
    pad(1, loop0 + 138, press(0x800));          // page 29 again: start leaves
    pad(1, 234 + 33, press(0x20));              // card menu: row 0
    card->results[13] = {0};
    for (uint32_t n : {4u, 4u, 4u, 34u, 4u}) serial.answer(0, n);
    EXPECT_EQ(run_entry(), 0u);

    EXPECT_EQ(h.read16(game_mode), fe_mode_carousel_screen);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{14, 19, 29, 40, 32, 37, 21, 34, 29}));
    EXPECT_EQ(frame->presented.size(), 64u + 168 + 63);
    EXPECT_EQ(overlays(screen_frames(loop0 + 1, 169)), expected_overlays(138));
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 10, 13, 9}));
    EXPECT_EQ(static_cast<int16_t>(h.read16(card_result)), 1);   // 0 from request 13, turned into 1
    EXPECT_EQ(serial_codes(), (std::vector<uint32_t>{19, 19, 19, 12, 6}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 3, 0, 3, 3, 0, 3, 1, 3}));
    // The amounts: count 1 capped at 100, count 2 at 99 (the card gives its whole 20 and
    // shows 0), count 3 whole, count 4 capped by count 2's new total, count 5 whole.
    const int16_t delta[12] = {0, 60, 9, 50, 4, 3, 0, 60, 20, 50, 4, 3};
    for (uint32_t i : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 10u, 11u})
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_card_delta + 2 * i)), delta[i]) << "amount " << i;
    // The game's counts after the transfer; the card's block is the work block as the
    // request-6 wrapper left it.
    EXPECT_EQ(h.read16(gv_main + card_snapshot_src1), 100u);
    EXPECT_EQ(h.read16(gv_main + card_snapshot_src2), 99u);
    EXPECT_EQ(h.read16(gv_main + card_snapshot_src3), 80u);
    EXPECT_EQ(h.read8(gv_main + card_snapshot_src4), 99u);
    EXPECT_EQ(h.read8(gv_main + card_snapshot_src5), 12u);
    const std::vector<int32_t> want = {0, 0, 0, 0, 0, kCardCounts[5], static_cast<int32_t>(kGameSingle)};
    for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(static_cast<int32_t>(h.read32(gv_card_counts + 4 * w)), want[w]) << "card word " << w;
    // The shown values at the end of the animation: the game's counts up, the card's down.
    const int16_t shown[12] = {75, 100, 99, 80, 99, 12, 30, 10, 0, 0, 6, 0};
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(static_cast<int16_t>(h.read16(value(i))), shown[i]) << "value " << i;
    EXPECT_EQ(shown_value(presented(loop0 + 91), 9), 50 - 50 * 45 / 90);   // halfway
    EXPECT_EQ(shown_value(presented(loop0 + 136), 7), 10);
    // The panel menu of page 40 (nine-cell panel) and page 37's question.
    const FrameService::Frame& panel = presented(loop0 + 36);
    EXPECT_EQ(std::count_if(panel.prims.begin(), panel.prims.end(), [](const GpuPrim& g) { return g.code == 0x2E; }), 9);
    EXPECT_TRUE(has_line(lines_of(panel.prims), "P40", centred("P40"), 60));
    EXPECT_TRUE(has_line(lines_of(presented(loop0 + 39).prims), "P37", centred("P37"), 60));
}

// The second card loop: its thread routine (untranslated guest code) enters page 24 on its
// first turn and gives the processor back every turn; page 24 is left with a confirm. The
// loop clears fe_card_choice at its start and ends with res_finish_card_screen.
TEST_F(CardScreen, TheSecondLoop) {
    constexpr uint32_t loop0 = 66;
    second_page = 24;
    h.write32(fe_card_choice, 7);
    pad(1, 33, repeat(pad_down));
    pad(1, 34, repeat(pad_down));               // row 2
    pad(1, 35, press(0x40));                    // the second card loop
    pad(1, loop0 + 33, press(0x40));            // page 24: confirm leaves
    pad(1, 130 + 33, press(0x20));              // card menu: row 0
    EXPECT_EQ(run_entry(), 0u);

    EXPECT_EQ(h.read16(game_mode), fe_mode_carousel_screen);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{14, 19, 24}));
    EXPECT_EQ(frame->presented.size(), 65u + 63 + 63);
    EXPECT_EQ(overlays(screen_frames(loop0 + 1, 64)), expected_overlays(33));
    EXPECT_EQ(h.read32(fe_card_choice), 0u);
    EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], thread_second);
    EXPECT_EQ(second_turns, 63u);
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 10, 9}));
    EXPECT_TRUE(serial_codes().empty());
    // The loop's end: worker closed, request 9, its rectangle blanked, then the finish.
    ASSERT_EQ(h.calls_to(res_finish_card_screen).size(), 1u);
    const uint64_t finish = h.calls_to(res_finish_card_screen).at(0).seq;
    ASSERT_EQ(h.calls_to(res_clear_vram_rect).size(), 3u);   // the menu, the loop, the menu
    EXPECT_GT(finish, h.calls_to(res_clear_vram_rect).at(1).seq);
    EXPECT_LT(finish, h.calls_to(res_clear_vram_rect).at(2).seq);
    EXPECT_LT(h.calls_to(fe_worker_close).at(0).seq, h.calls_to(res_card_request).back().seq);
    EXPECT_EQ(frame->cleared.at(1), h.read_bytes(fe_card_clear_rect, 8));
    EXPECT_TRUE(has_line(lines_of(presented(loop0 + 20).prims), "P24", centred("P24"), 60));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 0, 3, 3, 3}));
}

// Two visits of the first loop in one stay: the card does not answer the first check
// (request 19 fails: page 36, left with a confirm); the second time it does, and the
// card's value is not below the game's: page 49, a page the worker does not serve, parks
// the worker in its wait loop until the vertical blank hands the processor back; the
// page's confirm goes back to page 29 with the values kept, and start leaves.
TEST_F(CardScreen, AFailedCheckAndAParkedWorker) {
    constexpr uint32_t loop_a = 65, menu2 = 129, loop_b = 194, menu3 = 263;
    h.write32(gv_card_counts + 24, 80);
    pad(1, 33, repeat(pad_down));
    pad(1, 34, press(0x20));                    // first card loop
    pad(1, loop_a + 33, press(0x20));           // page 36: confirm leaves
    pad(1, menu2 + 33, repeat(pad_down));
    pad(1, menu2 + 34, press(0x20));            // first card loop again
    pad(1, loop_b + 33, press(0x20));           // page 29: 80 is not below 75: page 49
    pad(1, loop_b + 36, press(0x40));           // page 49: back to page 29
    pad(1, loop_b + 38, press(0x800));          // start leaves
    pad(1, menu3 + 33, press(0x20));            // card menu: row 0
    serial.answer(1);
    serial.answer(0);
    EXPECT_EQ(run_entry(), 0u);

    EXPECT_EQ(h.read16(game_mode), fe_mode_carousel_screen);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{14, 19, 36, 19, 29, 49, 29}));
    EXPECT_EQ(frame->presented.size(), 64u + 63 + 64 + 68 + 63);
    EXPECT_EQ(overlays(screen_frames(loop_a + 1, 64)), expected_overlays(33));
    EXPECT_EQ(overlays(screen_frames(loop_b + 1, 69)), expected_overlays(38));
    EXPECT_EQ(serial_codes(), (std::vector<uint32_t>{19, 19}));
    EXPECT_EQ(h.read16(fe_card_req_failed), 0u);
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 10, 9, 8, 10, 9}));
    EXPECT_EQ(creates(), 2u);
    EXPECT_EQ(closes(), 2u);
    EXPECT_TRUE(has_line(lines_of(presented(loop_a + 20).prims), "P36", centred("P36"), 60));
    const FrameService::Frame& parked = presented(loop_b + 35);
    EXPECT_TRUE(has_line(lines_of(parked.prims), "P49", centred("P49"), 60));
    EXPECT_EQ(std::count_if(parked.prims.begin(), parked.prims.end(), [](const GpuPrim& g) { return g.code == 0x2E; }), 9);
    // One vertical blank a presented frame, and one more in each frame whose worker turn
    // ended at a blank, handed back by the callback: the three turns that found page 49,
    // and the two in which request 19 waited for its frame (the tick starts it at that
    // blank; the unanswered one times out at the next tick).
    EXPECT_EQ(h.vblanks(), frame->presented.size() + 3 + 2);
    EXPECT_EQ(h.calls_to(vsync_callback).size(), frame->presented.size() + 3 + 2);
    EXPECT_EQ(switches(), 63u + 68);
    // The values as page 29 keeps them, the card's data untouched.
    EXPECT_EQ(h.read16(value(6)), 80u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(gv_card_counts)), kCardCounts[0]);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 3, 3, 0, 3, 3, 3, 1, 3}));
}

}  // namespace
