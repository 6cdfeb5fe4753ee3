// The front end run as a whole from the frontend module in the reference host, over real
// frames: the root 0x80136AB8 with its start-up, mode dispatch and exit, the carousel menu
// screen, the confirmation screen and the memory-card menu screen with its page machine,
// each from its fade-in to the end of its fade-out. Every routine of the front end is the
// module's own; the vertical blanks come from res_wait_vsync and from the worker's time
// slices, the front end's vertical-blank callback 0x80136D58 (installed by the root, or by
// the test where a screen runs alone) runs at each of them, and the card worker runs in
// its own guest thread context from the frame loop's switch until the next vertical blank.
//
// Stand-ins: the resident program from the host library (frames and presentation, the 3D
// library and model drawing, threads, vertical blanks, the card service; the rest of the
// resident calls answer 0 and are recorded; the interrupt chains, over which the root's
// installation of the serial driver runs its tick at every vertical blank), the overlay's
// guest data and the untranslated guest code: the carousel's worker thread
// 0x80138370, of which the screen only relies on its start and close (it spins until the
// vertical blank takes the processor away).
//
// The overlay's read-only data (mode table, case tables, page tables, text bank, glyph
// widths, icons, pictures) and the card data block are laid out in guest RAM with
// synthetic, plausible contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "guest/bios.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/card_view.h"
#include "guest/frontend/name_entry.h"
#include "guest/frontend/pictures.h"
#include "guest/frontend/root.h"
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

// Untranslated guest code.
constexpr uint32_t carousel_worker = fe_carousel_worker;   // 0x80138370

// ---- resident words ----
constexpr uint32_t ot_of(uint32_t b) { return gv_ot_first0 + frame_buf_rec::size * b; }
constexpr uint32_t ot_last_of(uint32_t b) { return gv_ot_last0 + frame_buf_rec::size * b; }
constexpr uint32_t slot_rec(uint32_t s) { return gv_card_slots + card_slot_rec::size * s; }
constexpr uint32_t summary(uint32_t s) { return fe_slot_info + slot_info_rec::size * s; }

// ---- the synthetic guest data ----
constexpr uint32_t previous_callback = 0x80051000;   // vertical-blank callback before the front end
constexpr uint32_t model_table = 0x80160000;         // res_alloc's block for fe_model_table
constexpr uint16_t kScreenRect[4] = {0, 0, 384, 240};
constexpr uint32_t kQueryValue = 12;                 // res_query_value: first number of the status line
constexpr uint8_t kGlyphWidth = 12;                  // every glyph of the synthetic sheet
constexpr uint8_t digit_glyph(unsigned d) { return static_cast<uint8_t>(fe_glyph_zero + d); }

// The text bank: record k at 0x80140470 + 36 k (s16 x, s16 y, 32 text bytes); the page
// texts: 0x801403B0 (the drawing block or the return per page 2..49) and 0x80141940
// (first record and count per page).

// Case blocks of the window and the nine-cell panel, as their case tables name them.
constexpr uint32_t kWindowCases[6] = {0x80136350, 0x80136394, 0x801363D8, 0x8013641C, 0x8013645C, 0x8013649C};
constexpr uint32_t kPanelCases[9] = {0x80136620, 0x80136664, 0x801366A8, 0x801366EC, 0x80136730,
                                     0x80136774, 0x801367B8, 0x801367F8, 0x80136838};

// Card menu pages. The page machine's handlers, the page change's entry actions and the
// worker's operations, as the three page tables of the guest data give them.
constexpr uint32_t h_wait = 0x80137E88, h_menu = 0x80137EAC, h_result_leave = 0x80137ECC, h_question10 = 0x80137F34,
                   h_result_back = 0x80137FD0, h_leave_question = 0x80138060, h_slot_question = 0x801380B8,
                   h_erase = 0x80138128, h_busy = 0x801381C0, h_store = 0x801381E0, h_name = 0x80138254,
                   h_name_save = 0x80138280, h_none = 0x80138288;
constexpr uint32_t w_none = 0x801382B8, w_open = 0x801382E4, w_store = 0x80138304, w_done = 0x80138344,
                   w_name_done = 0x80138324;
struct CardPage {
    uint32_t page, handler, action, work;
};
constexpr CardPage kCardPages[] = {
    {0, h_wait, fe_page_none, w_open},                     // card check
    {1, h_menu, fe_page_build_menu, w_none},               // the card menu
    {2, h_result_back, fe_page_none, w_none},              // a failed request
    {4, h_question10, fe_page_choice_first, w_none},
    {5, h_slot_question, fe_page_choice_second, w_none},   // load the slot?
    {6, h_name, fe_page_name_entry, w_none},               // name entry
    {7, h_erase, fe_page_choice_second, w_none},           // erase the slot?
    {8, h_busy, fe_page_none, w_done},                     // saving
    {10, h_busy, fe_page_none, w_store},
    {12, h_busy, fe_page_none, w_done},                    // erasing
    {13, h_store, fe_page_choice_second, w_none},          // overwrite the slot?
    {15, h_leave_question, fe_page_choice_second, w_none},
    {16, h_name_save, fe_page_choice_first, w_none},       // save under this name?
    {17, h_busy, fe_page_none, w_name_done},               // saving the name
    {41, h_result_back, fe_page_none, w_none},
    {42, h_result_leave, fe_page_none, w_none},
};

// The card data block: four save slots.
struct SlotData {
    int16_t state;
    const char* name;
    uint32_t progress_at;    // the one non-zero progress byte
    uint8_t tally;           // each of the 25 tally bytes
    uint32_t entries;        // entries before the 255 that ends the list
};
constexpr SlotData kSlots[4] = {
    {0, "ANNA", 3, 2, 10},
    {1, "BORIS", 17, 4, 20},
    {-1, "", 0, 0, 0},
    {2, "CLARA", 5, 1, 30},
};

// A text line as the glyph routine drew it: glyph sprites side by side on one row.
struct Line {
    int16_t x, y;
    std::string text;
    uint16_t clut;
    bool operator==(const Line& o) const { return x == o.x && y == o.y && text == o.text; }
};

// The lines of glyph sprites (GP0 0x67, 16 x 16) in a frame, each glyph code recovered
// from its texel corner, glyphs joined left to right at the sheet's advance.
std::vector<Line> lines_of(const std::vector<GpuPrim>& prims) {
    std::vector<std::pair<std::pair<int, int>, std::pair<uint8_t, uint16_t>>> glyphs;
    for (const GpuPrim& p : prims) {
        if (p.kind != GpuPrim::Kind::Sprite || p.code != 0x67 || p.w != 16 || p.h != 16) continue;
        const uint8_t code = static_cast<uint8_t>((p.v[0].v & 0xF0) | (p.v[0].u >> 4));
        glyphs.push_back({{p.v[0].y, p.v[0].x}, {code, p.clut}});
    }
    std::sort(glyphs.begin(), glyphs.end());
    std::vector<Line> out;
    for (const auto& g : glyphs) {
        const int y = g.first.first, x = g.first.second;
        if (!out.empty() && out.back().y == y &&
            out.back().x + kGlyphWidth * static_cast<int>(out.back().text.size()) == x) {
            out.back().text.push_back(static_cast<char>(g.second.first));
        } else {
            out.push_back(Line{static_cast<int16_t>(x), static_cast<int16_t>(y), std::string(1, static_cast<char>(g.second.first)),
                               g.second.second});
        }
    }
    return out;
}

bool has_line(const std::vector<Line>& lines, const std::string& text, int x, int y) {
    return std::find(lines.begin(), lines.end(), Line{static_cast<int16_t>(x), static_cast<int16_t>(y), text, 0}) != lines.end();
}
bool has_text(const std::vector<Line>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
}
// x of a line centred on 192.
int centred(const std::string& text) { return 192 - static_cast<int>(kGlyphWidth * text.size()) / 2; }


// What one presented frame holds, in drawing order.
struct Seen {
    int overlay = -1;             // colour of the fade rectangle, -1 when none
    bool overlay_last = false;    // it and its draw mode are the last things drawn
    psxhost::Recorded<GpuPrim> quads{"the flat textured quads drawn"};   // emblem, pictures, strip, banner
    std::vector<Line> lines;
    size_t prims = 0;
};

Seen seen(const FrameService::Frame& f) {
    Seen s;
    s.prims = f.prims.size();
    for (size_t i = 0; i < f.prims.size(); ++i) {
        const GpuPrim& g = f.prims[i];
        if (g.kind == GpuPrim::Kind::Rect && g.code == gp0_rect_semi && g.w == 384 && g.h == 240) {
            s.overlay = static_cast<int>(g.color);
            s.overlay_last = i + 1 == f.prims.size() && i > 0 && f.prims[i - 1].kind == GpuPrim::Kind::DrawMode &&
                             f.prims[i - 1].mode == (gp0_draw_mode_subtract & 0xFFFFFF);
        }
        if (g.kind == GpuPrim::Kind::TexturedQuad) s.quads.push_back(g);
    }
    s.lines = lines_of(f.prims);
    return s;
}

// A call with the arguments that matter (a0.. in order).
struct Expect {
    uint32_t pc;
    std::vector<uint32_t> args = {};
};

class FrontEnd : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.set_step_limit(5'000'000);
        configure();
    }

    // Everything but the module, afresh (also between the cases of a table).
    void configure() {
        h.clear_records();
        pads.clear();
        finishes.clear();
        pages.clear();
        indexes.clear();
        carousel_turns = 0;
        install_thread_services(h);
        install_vsync_services(h);
        install_frontend_driver(h);
        install_3d_services(h);
        card = install_card_service(h);
        card->request_cycles = 4000;
        frame = install_frame_services(h);
        models = install_model_services(h);
        frame->on_begin = [this](Host& host) { apply_pad(host); };
        resident_stand_ins();
        h.stand_in(carousel_worker, [this](Host& host) {
            ++carousel_turns;
            host.advance_to_next_vblank();
            host.jump(carousel_worker);
        }, "carousel worker");
        h.stand_in(previous_callback, [](Host&) {}, "previous callback");
        h.set_interrupt_routine(previous_callback);
        overlay_data();
        card_data();
        h.write32(frame_count, 1000);
        h.write32(buf_index, 1);
    }

    // Resident routines without an effect the front end relies on: recorded, v0 = 0 (or
    // the value named).
    void resident_stand_ins() {
        for (uint32_t pc : {res_stop_pads, res_init_pad_buffers, res_pad_restart_a, res_pad_restart_b, res_loader_reset,
                            res_start_file_load, res_service_file_load, res_audio_init, res_audio_stop, res_vsync_task_a,
                            res_vsync_task_b, res_vsync_task_c, res_reset_heap, res_play_sound, res_draw_cursor_box,
                            res_prepare_card_slot, res_load_image_b, res_printf, res_card_menu_leave}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in_value(res_start_file_choice, 0);
        h.stand_in_values(res_poll_file_load, {0, 0xFFFFFFFF});
        h.stand_in_value(res_alloc, model_table);
        h.stand_in_value(res_tally_ready, 1);
        h.stand_in_value(res_query_value, kQueryValue);
        // Completion of a slot record: full for slot 0, 45.6 percent for the others.
        h.stand_in(res_slot_completion, [](Host& host) { host.ret(host.arg(0) == slot_rec(0) ? 1000 : 456); });
    }

    void text(uint32_t k, int x, int y, const std::string& s) { write_text_line(h, k, x, y, s); }

    void overlay_data() {
        h.write_bytes(fe_screen_rect, kScreenRect, sizeof kScreenRect);
        // The mode table: 14 the card menu, 21 the carousel, 35 the confirmation, 40 the card
        // save screen, 9 read again; every other mode leaves the front end.
        for (uint32_t m = 0; m < fe_mode_count; ++m) h.write32(fe_mode_table + 4 * m, to_exit);
        h.write32(fe_mode_table + 4 * 14, to_card_menu);
        h.write32(fe_mode_table + 4 * 21, to_carousel);
        h.write32(fe_mode_table + 4 * 35, to_confirm);
        h.write32(fe_mode_table + 4 * 33, to_card_save);
        h.write32(fe_mode_table + 4 * 9, to_reread);
        h.write_string(fe_start_file, "FRONT.BIN");
        h.write_string(fe_start_file_alt, "FRONT2.BIN");
        // The model block: the backdrop and three carousel objects, two colours each.
        GuestData block(h, fe_model_block);
        block.u8(4).zeros(3);
        for (uint32_t k = 0; k < 4; ++k) block.u16(8 + 16 * k).u8(2).u8(0);
        for (uint32_t k = 0; k < 4; ++k) {
            GuestData(h, fe_model_block + 4 * (8 + 16 * k)).zeros(14).u16(2).u32(0x00808080 + k).u32(0x00404040 + k);
        }
        GuestData(h, fe_carousel_scale).s32(4096).s32(4096).s32(4096).s32(0);
        for (uint32_t k = 0; k < gv_tally_count; ++k) h.write8(gv_tally_records + gv_tally_size * k + gv_tally_field, k % 4);
        h.write8(fe_status_text + 3, 141);
        // Glyphs, digits, icons, texture descriptors, case tables.
        h.fill(fe_glyph_widths, 256, kGlyphWidth);
        for (unsigned d = 0; d < 10; ++d) h.write8(fe_digit_glyphs + d, digit_glyph(d));
        for (uint32_t n = 0; n < 24; ++n) {
            GuestData(h, fe_icon_table + fe_icon_entry_size * n).u16(0x100 + 16 * (n % 4)).u16(0x1F0).u16(16).u16(16)
                .u8(16 * (n % 16)).u8(0).u8(64).u8(0);
        }
        for (uint32_t n = 0; n < 15; ++n) GuestData(h, fe_bar_tex + 4 * n).u16(0x7800 + n).u8(8 * n).u8(4 * n);
        GuestData cases(h, fe_window_cases);
        for (uint32_t c : kWindowCases) cases.u32(c);
        GuestData panel(h, fe_panel_cases);
        for (uint32_t c : kPanelCases) panel.u32(c);
        // Slot pictures: four 64 x 32 pictures of 4-bit texels with their colour tables.
        for (uint32_t s = 0; s < 4; ++s) GuestData(h, fe_picture_rects + 8 * s).s16(448 + 16 * s).s16(256).s16(16).s16(32);
        for (uint32_t i = 0; i < 25; ++i) h.write8(fe_picture_of_progress + i, i % 4);
        for (uint32_t n = 0; n < 4; ++n) {
            GuestData(h, fe_picture_bank + fe_picture_size * n).u32(picture_rec::id_value).u32(picture_kind_4bit)
                .u32(12 + 32).zeros(8 + 32).u32(12 + 1024).zeros(8 + 1024);
        }
        h.write_string(fe_msg_bad_picture, "BAD %X");
        GuestData names(h, fe_progress_names);
        for (const char* n : {"WOODS", "CAVES", "TOWER", "KEEP", "SKY"}) names.str(n);
        for (uint32_t i = 0; i < 25; ++i) h.write8(fe_progress_name_of_progress + i, i % 5);
        // Texts of the text bank.
        text(0, -1, 96, "CHECKING");
        text(1, -1, 112, "CARD");
        text(2, -2, 128, "WAIT");
        text(42, -1, 96, "NO");
        text(43, -1, 112, "CARD");
        text(44, -2, 128, "FOUND");
        text(112, 160, 150, "YES");
        text(113, 160, 170, "NO");
        text(114, -1, 40, "START");
        text(115, -1, 40, "CARD");
        text(116, -1, 40, "RECORDS");
        text(117, -1, 200, "NEW");
        text(118, -1, 216, "GAME");
        text(119, -1, 200, "SAVES");
        GuestData(h, fe_text_line(120)).s16(-1).s16(200);   // its text is fe_status_text
        const char* items[5] = {"EXIT", "SAVE", "LOAD", "COPY", "ERASE"};
        for (uint32_t i = 0; i < 5; ++i) text(121 + i, 24, 40 + 20 * static_cast<int>(i), items[i]);
        text(127, 200, 8, "MODE");
        text(128, 260, 8, "LIST");
        text(129, 260, 8, "SLOT");
        text(130, 150, 32, "SLOT 0");
        text(131, 150, 48, "EMPTY");
        for (uint32_t i = 0; i < 7; ++i) text(132 + i, 40 + 40 * static_cast<int>(i), 24, "L" + std::to_string(i));
        text(139, 0, 0, "SAVE0");
        const char* card_rows[7] = {"R0", "R1", "BACK", "LOAD", "STORE", "R5", "R6"};
        for (uint32_t i = 0; i < 7; ++i) text(140 + i, 96, 56 + 25 * static_cast<int>(i) - 50, card_rows[i]);
        text(147, 96, 210, "VIEW");
        lay_out_page_texts(h);
        // The card menu screen's show flags and the first halfword of the code after them.
        GuestData(h, fe_card_menu_flags).s16s({-1, -1, 1, 1, 1, -1});
        h.write16(fe_card_menu_flags + 12, 0xFFE0);
        // Name entry: a grid of letters.
        for (uint32_t i = 0; i < fe_name_chars_size; ++i) h.write8(fe_name_chars + i, 'A' + i % 26);
        GuestData(h, fe_name_labels).s16s({1, 1, -1, -1, 1, -1, -1});
    }

    void card_data() {
        for (uint32_t p = 0; p < fe_card_pages; ++p) {
            h.write32(fe_card_page_handlers + 4 * p, h_none);
            h.write32(fe_card_page_cases + 4 * p, fe_page_none);
            h.write32(fe_card_worker_cases + 4 * p, w_none);
        }
        for (const CardPage& c : kCardPages) {
            h.write32(fe_card_page_handlers + 4 * c.page, c.handler);
            h.write32(fe_card_page_cases + 4 * c.page, c.action);
            h.write32(fe_card_worker_cases + 4 * c.page, c.work);
        }
        // Result cases, by result code -8..1.
        auto cases = [this](uint32_t table, std::map<int, uint32_t> by_code, uint32_t otherwise) {
            for (int code = -8; code <= 1; ++code) {
                const auto it = by_code.find(code);
                h.write32(table + 4 * static_cast<uint32_t>(code + 8), it == by_code.end() ? otherwise : it->second);
            }
        };
        cases(fe_card_result_cases1, {{1, 0x80138424}, {0, 0x80138458}, {-2, 0x8013846C}, {-1, 0x80138484}}, 0x80138494);
        cases(fe_card_result_cases2, {{1, 0x80138500}}, 0x80138508);
        cases(fe_card_result_cases3, {{1, 0x80138568}, {0, 0x801385B8}, {-1, 0x801385C0}, {-2, 0x801385C8}}, 0x801385D0);
        cases(fe_card_result_cases4, {{1, 0x80138630}, {0, 0x80138638}, {-1, 0x80138690}, {-2, 0x80138698}}, 0x801386B0);
        cases(fe_card_result_cases5, {{1, 0x80138710}, {0, 0x80138710}, {-8, 0x80138724}}, 0x8013871C);
        cases(fe_card_result_cases6, {{1, 0x80138788}, {0, 0x8013879C}, {-1, 0x801387A4}}, 0x801387D4);
        cases(fe_save_result_tab, {{1, 0x8013B444}, {0, 0x8013B444}, {-1, 0x8013B454}, {-8, 0x8013B46C}}, 0x8013B45C);
        // The card: present and ready, four slots.
        h.write16(card_info, 4);
        for (uint32_t s = 0; s < 4; ++s) {
            const SlotData& d = kSlots[s];
            GuestRecord r(h, slot_rec(s));
            r.set16(card_slot_rec::state, static_cast<uint16_t>(d.state));
            r.set16(card_slot_rec::byte_pair, 0x0300 + 2 * s + 1);
            r.set32(card_slot_rec::flags, 0x15u << s);
            GuestData(h, r.addr(card_slot_rec::name)).str_field(d.name, 16);
            h.fill(r.addr(card_slot_rec::progress), card_slot_rec::progress_count, 0);
            if (d.state >= 0) r.set8(card_slot_rec::progress + d.progress_at, 1);
            r.set8(card_slot_rec::totals_shown, s & 1);   // also the last progress byte
            h.fill(r.addr(card_slot_rec::tally), card_slot_rec::tally_count, d.tally);
            h.fill(r.addr(card_slot_rec::entries), 2 * card_slot_rec::entry_count, 1);
            r.set8(card_slot_rec::entries + 2 * d.entries, 255);
            r.set32(card_slot_rec::entry_flags, s == 1 ? 0x10 : 0);
        }
    }

    // ---- pad script, by screen and frame within the screen ----
    void pad(uint32_t screen, uint32_t frame_no, PadFrame p) { pads[{screen, frame_no}] = p; }
    void apply_pad(Host& host) {
        pages.push_back(static_cast<int16_t>(host.read16(fe_card_page)));
        indexes.push_back(static_cast<int16_t>(host.read16(fe_menu_index)));
        const auto done = finishes.find({frame->screens, frame->screen_frame});
        if (done != finishes.end()) {
            host.write16(card_result, static_cast<uint16_t>(done->second.result));
            if (done->second.info >= 0) host.write16(card_info, static_cast<uint16_t>(done->second.info));
        }
        const auto it = pads.find({frame->screens, frame->screen_frame});
        const PadFrame p = it == pads.end() ? PadFrame{} : it->second;
        host.write32(gv_input + input_rec::held, p.held);
        host.write32(gv_input + input_rec::edge, p.edge);
        host.write32(gv_input + input_rec::repeat, p.repeat);
    }

    // ---- reading back ----
    // The presented frames of screen n (1 = the first res_begin_screen).
    psxhost::Recorded<FrameService::Frame> frames_of(uint32_t first_begun, uint32_t last_begun) {
        psxhost::Recorded<FrameService::Frame> out{"the frames presented"};
        for (const FrameService::Frame& f : frame->presented)
            if (f.begun >= first_begun && f.begun <= last_begun) out.push_back(f);
        return out;
    }
    std::vector<int> overlays(const std::vector<FrameService::Frame>& fs) {
        std::vector<int> v;
        for (const FrameService::Frame& f : fs) v.push_back(seen(f).overlay);
        return v;
    }
    // The root's own guest calls, in order.
    psxhost::Recorded<CallRecord> root_calls() const {
        psxhost::Recorded<CallRecord> out{"the root's calls"};
        for (const CallRecord& c : h.calls())
            if (!c.interrupt && c.ra > root && c.ra < root_end) out.push_back(c);
        return out;
    }
    std::vector<uint32_t> pcs(const std::vector<CallRecord>& calls) {
        std::vector<uint32_t> v;
        for (const CallRecord& c : calls) v.push_back(c.pc);
        return v;
    }
    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(res_play_sound)) v.push_back(c.a[0]);
        return v;
    }
    // Model draws made while main_rec.frame_count held `count` (that is, while the frame
    // presented as number count - 1000 was built).
    psxhost::Recorded<ModelDraw> draws_at(uint32_t count) {
        psxhost::Recorded<ModelDraw> v{"the model draws of frame " + std::to_string(count)};
        for (const ModelDraw& d : models->draws)
            if (d.frame == count) v.push_back(d);
        return v;
    }

    // The carousel screen's presented frames `fs`, the first of them the n-th presented
    // frame of the run: the emblem's two quads right in front of the fade overlay, the
    // selected item's label and caption, the backdrop into the last entry of the presented
    // buffer and the objects of items 1 and 2 (item 0 is not offered) into its entry 0.
    void expect_carousel_frames(const psxhost::Recorded<FrameService::Frame>& fs, uint32_t n) {
        const char* labels[3] = {"START", "CARD", "RECORDS"};
        for (size_t i = 0; i < fs.size(); ++i, ++n) {
            SCOPED_TRACE(testing::Message() << "carousel frame " << i + 1);
            const FrameService::Frame& f = fs[i];
            const Seen sn = seen(f);
            if (sn.overlay >= 0) {
                EXPECT_TRUE(sn.overlay_last);
            }
            ASSERT_EQ(sn.quads.size(), 2u);
            EXPECT_EQ(sn.quads[0].clut, fe_emblem_clut2);
            EXPECT_EQ(sn.quads[1].clut, fe_emblem_clut1);
            EXPECT_EQ(sn.quads[0].ot_entry, 0);
            // The emblem's first polygon steps through its three cells every four frames.
            EXPECT_EQ(sn.quads[1].v[0].v, 64 * (((1000 + n) >> 2) % 3));
            const int16_t index = indexes.at(f.begun - 1);
            ASSERT_GE(index, 0);
            ASSERT_LE(index, 2);
            EXPECT_TRUE(has_line(sn.lines, labels[index], centred(labels[index]), 40));
            const std::string caption = index == 1 ? "SAVES" : h.read_string(fe_status_text);
            if (index != 0) {
                EXPECT_TRUE(has_line(sn.lines, caption, centred(caption), 200));
            }
            EXPECT_EQ(sn.lines.size(), index == 0 ? 3u : 2u);
            const auto d = draws_at(1000 + n);
            ASSERT_EQ(d.size(), 3u);
            EXPECT_EQ(d[0].pc, res_draw_backdrop);
            EXPECT_EQ(d[0].ot_entry, ot_last_of(f.buffer));
            EXPECT_EQ(d[0].model, model_table);
            for (uint32_t k = 1; k < 3; ++k) {
                EXPECT_EQ(d[k].pc, res_draw_scene_part);
                EXPECT_EQ(d[k].ot_entry, ot_of(f.buffer));
                EXPECT_EQ(d[k].model, fe_model_block + 4 * (8 + 16 * (k + 1)));
            }
        }
    }

    // The calls of the root that run screens, with their a0.
    std::vector<std::pair<uint32_t, uint32_t>> screens_run() const {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const CallRecord& c : root_calls())
            if (c.pc == carousel_loop || c.pc == confirm_loop || c.pc == card_menu_loop || c.pc == card_entry)
                v.push_back({c.pc, c.pc == card_menu_loop ? c.a[0] : 0});
        return v;
    }

    // The root's exit, from res_stop_pads on, with the audio call of the mode it left with.
    void expect_root_exit(const std::vector<Expect>& audio) {
        std::vector<Expect> want = {{res_stop_pads},
                                    {fe_serial_remove},
                                    {res_init_pad_buffers, {gv_pad_buf, gv_pad_buf2}},
                                    {res_pad_restart_a},
                                    {res_pad_restart_b, {0}},
                                    {res_loader_reset, {0}}};
        want.insert(want.end(), audio.begin(), audio.end());
        want.push_back({res_set_vsync_callback, {previous_callback}});
        want.push_back({res_clear_vram_rect, {kDefaultStackTop - 40 + 16, 0, 0, 0}});
        want.push_back({res_wait_gpu_idle, {0}});
        const auto calls = root_calls();
        ASSERT_GE(calls.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const CallRecord& c = calls[calls.size() - want.size() + i];
            EXPECT_EQ(c.pc, want[i].pc) << "exit call " << i;
            for (size_t a = 0; a < want[i].args.size(); ++a) EXPECT_EQ(c.a[a], want[i].args[a]) << "exit call " << i;
        }
        EXPECT_EQ(h.interrupt_routine(), previous_callback);
        EXPECT_TRUE(h.chain_routines(2).empty()) << "the driver removed";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    uint32_t run_root(uint32_t mode) {
        h.write16(game_mode, mode);
        h.start(root);
        EXPECT_EQ(h.run(), Outcome::Returned) << h.stop_reason();
        return h.reg(reg::v0);
    }

    // What the worker helpers did: calls of close, thread switches, and the hand-backs that
    // stored a context into the current-thread word.
    size_t switches() const { return h.calls_to(res_change_thread).size(); }
    size_t closes() const { return h.calls_to(fe_worker_close).size(); }
    size_t hand_backs() const { return h.writes_in(ThreadLayout{}.process_rec, ThreadLayout{}.process_rec + 4).size(); }
    std::shared_ptr<CardService> card;
    std::shared_ptr<FrameService> frame;
    std::shared_ptr<ModelService> models;
    std::map<std::pair<uint32_t, uint32_t>, PadFrame> pads;
    // The card service ends a pending request with this result code at the start of a frame
    // (and, when given, sets the card's info word).
    struct Finish {
        int16_t result;
        int16_t info = -1;
    };
    std::map<std::pair<uint32_t, uint32_t>, Finish> finishes;
    std::vector<int16_t> pages;          // fe_card_page at the start of every frame
    std::vector<int16_t> indexes;        // fe_menu_index at the start of every frame
    uint32_t carousel_turns = 0;
};

// ---- the root over the carousel menu screen ----

// Entered with mode 21, the root runs the carousel screen first: 31 fade-in frames, the
// steady frames in which the pad moves and confirms, 30 fade-out frames; the worker of
// the screen has a turn in every presented frame and the callback hands the processor
// back at every vertical blank. The screen's choice is the next mode; a mode whose table
// entry is the exit ends the front end (no audio call for 28, res_audio_stop(1) else).
TEST_F(FrontEnd, CarouselFromRootToExit) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, PadFrame>> pads;   // by frame of the screen
        uint32_t choice_frame;
        uint32_t mode;
        std::vector<uint32_t> sounds;
        std::vector<Expect> audio;
    };
    const Case cases[] = {
        {"right to item 2, confirm", {{10, press(0x40)}, {33, repeat(pad_right)}, {36, press(0x40)}}, 36, fe_mode_item2,
         {snd_cursor, snd_confirm}, {}},
        {"right twice, left twice, cancel", {{33, repeat(pad_right)}, {34, repeat(pad_right)}, {35, repeat(pad_left)},
                                             {36, repeat(pad_left)}, {40, press(0x80)}},
         40, fe_mode_cancel, {snd_cursor, snd_cursor, snd_cancel}, {{res_audio_stop, {1}}}},
        {"confirm item 1 in the last fade-in frame", {{31, press(0x20)}}, 31, fe_mode_item1, {snd_confirm},
         {{res_audio_stop, {1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure();
        h.write32(fe_mode_table + 4 * fe_mode_item1, to_exit);
        for (const auto& [f, p] : c.pads) pad(1, f, p);
        EXPECT_EQ(run_root(fe_mode_carousel), 0u);

        EXPECT_EQ(h.read16(game_mode), c.mode);
        EXPECT_EQ(screens_run(), (std::vector<std::pair<uint32_t, uint32_t>>{{carousel_loop, 0}}));
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_entry_mode)), 21);
        ASSERT_EQ(frame->presented.size(), c.choice_frame + 30);
        EXPECT_EQ(frame->begun, c.choice_frame + 31);
        EXPECT_EQ(overlays(frame->presented), expected_overlays(c.choice_frame));
        expect_carousel_frames(frame->presented, 0);
        EXPECT_EQ(sounds(), c.sounds);
        // The status line: the resident value and the tally total as digits.
        EXPECT_EQ(h.read_bytes(fe_status_text, 8),
                  (std::vector<uint8_t>{fe_glyph_blank, digit_glyph(1), digit_glyph(2), 141, fe_glyph_blank, digit_glyph(4),
                                        digit_glyph(3), 0}));
        // The worker of the screen: one turn per presented frame; two vertical blanks a frame,
        // each handed back by the callback.
        EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], carousel_worker);
        EXPECT_EQ(carousel_turns, c.choice_frame + 30);
        EXPECT_EQ(closes(), 1u);
        EXPECT_EQ(h.calls_to(vsync_callback).size(), 2 * (c.choice_frame + 30));
        EXPECT_EQ(hand_backs(), 2 * (c.choice_frame + 30));
        EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 17, 9}));
        expect_root_exit(c.audio);
    }
}

// ---- the memory-card menu screen ----

class CardMenu : public FrontEnd {
protected:
    // Runs the card menu screen alone as the root would: the front end's callback at the
    // vertical blanks, the worker flag clear, the game mode that selected the screen.
    uint32_t run_card_menu(uint32_t entry_mode) {
        h.set_interrupt_routine(vsync_callback);
        h.write16(worker_running, 0);
        h.write16(game_mode, 14);
        h.write16(fe_entry_mode, entry_mode);
        h.start(card_menu_loop, {entry_mode});
        EXPECT_EQ(h.run(), Outcome::Returned) << h.stop_reason();
        return h.reg(reg::v0);
    }

    // fe_card_page as each frame found it, without repeats.
    std::vector<int16_t> page_sequence() {
        std::vector<int16_t> v;
        for (int16_t p : pages)
            if (v.empty() || v.back() != p) v.push_back(p);
        return v;
    }

    // The frame presented as the n-th frame of the screen (1-based).
    Seen at(uint32_t n) {
        for (const FrameService::Frame& f : frame->presented)
            if (f.begun == n) return seen(f);
        ADD_FAILURE() << "frame " << n << " was not presented";
        return Seen{};
    }
    static size_t pictures(const Seen& sn) {
        return static_cast<size_t>(std::count_if(sn.quads.begin(), sn.quads.end(),
                                                 [](const GpuPrim& q) { return q.tpage == fe_tpage_pictures; }));
    }

    // Common to every run of the screen: fade-in, the choice in frame `choice`, fade-out;
    // the worker created on 0x8013829C, one turn per presented frame, two vertical blanks
    // a presented frame handed back by the callback, closed at the end; card access opened
    // with requests 8, 7, 0 and closed with 9; the game mode.
    void expect_screen(uint32_t choice, uint32_t mode) {
        EXPECT_EQ(h.read16(game_mode), mode);
        EXPECT_EQ(overlays(frame->presented), expected_overlays(choice));
        for (const FrameService::Frame& f : frame->presented) {
            const Seen sn = seen(f);
            if (sn.overlay >= 0) {
                EXPECT_TRUE(sn.overlay_last) << "frame " << f.begun;
            }
        }
        EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], fe_card_worker);
        EXPECT_EQ(switches(), choice + 30);
        EXPECT_EQ(closes(), 1u);
        EXPECT_EQ(h.calls_to(vsync_callback).size(), 2 * (choice + 30));
        EXPECT_EQ(hand_backs(), 2 * (choice + 30));
        ASSERT_GE(card->requests.size(), 4u);
        EXPECT_EQ(std::vector<uint32_t>(card->requests.begin(), card->requests.begin() + 3), (std::vector<uint32_t>{8, 7, 0}));
        EXPECT_EQ(card->requests.back(), card_req_close);
        // No carousel outside the carousel screen: the backdrop alone, once a frame.
        for (const ModelDraw& d : models->draws) EXPECT_EQ(d.pc, res_draw_backdrop);
        EXPECT_EQ(models->draws.size(), choice + 30);
    }
};

// Entered from the carousel: the card check (page 0) hands over to the menu (page 1); the
// player picks ERASE and slot 1, answers the question with its first answer; the slot
// record is emptied and saved (request 2), the worker waits on page 12 until the card
// service has finished, then the menu is rebuilt without the slot; item 0 leaves with -4,
// which takes the player back to the carousel (mode 21).
TEST_F(CardMenu, EraseASlotThenLeaveToTheCarousel) {
    pad(1, 10, press(0x20));            // ignored: fading in
    pad(1, 33, repeat(pad_up));         // item 4 (ERASE)
    pad(1, 35, press(0x20));            // into the slot list, slot 0
    pad(1, 37, repeat(pad_down));       // slot 1
    pad(1, 39, press(0x40));            // erase slot 1? (page 7, answer 2 preselected)
    pad(1, 42, repeat(pad_up));         // answer 1
    pad(1, 44, press(0x20));            // yes: emptied, request 2, page 12
    card->results[2] = {2};             // request 2 still running ...
    finishes[{1, 48}] = {1};            // ... until frame 48
    pad(1, 52, press(0x20));            // item 0: leave
    EXPECT_EQ(run_card_menu(21), 0u);

    expect_screen(52, fe_mode_carousel_screen);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{0, 1, 7, 12, 1}));
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 0, 4, 2, 9}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{snd_cursor, snd_confirm, snd_cursor, snd_confirm, snd_cursor, snd_confirm,
                                               snd_confirm}));
    // The card data: slot 1 emptied, the others as they were.
    EXPECT_EQ(h.read16(slot_rec(1) + card_slot_rec::state), 0xFFFFu);
    EXPECT_EQ(h.read8(slot_rec(1) + card_slot_rec::name), 0u);
    EXPECT_EQ(h.read_string(slot_rec(1) + card_slot_rec::name + 1), "ORIS");
    for (uint32_t s : {0u, 3u}) {
        EXPECT_EQ(static_cast<int16_t>(h.read16(slot_rec(s) + card_slot_rec::state)), kSlots[s].state);
        EXPECT_EQ(h.read_string(slot_rec(s) + card_slot_rec::name), kSlots[s].name);
    }
    // The rebuilt summaries: slot 1 without a picture.
    EXPECT_EQ(static_cast<int16_t>(h.read16(summary(1) + slot_info_rec::picture)), -1);
    EXPECT_EQ(static_cast<int16_t>(h.read16(summary(0) + slot_info_rec::picture)), 3);
    EXPECT_EQ(static_cast<int16_t>(h.read16(summary(3) + slot_info_rec::picture)), 24);   // its byte +0x40 is set
    // The menu before and after: the rows of the saved slots with their names, a picture
    // for each of them.
    const Seen before = at(34), after = at(50);
    for (const char* name : {"ANNA", "BORIS", "CLARA"}) EXPECT_TRUE(has_text(before.lines, name)) << name;
    EXPECT_EQ(pictures(before), 3u);
    EXPECT_TRUE(has_text(after.lines, "ANNA"));
    EXPECT_TRUE(has_text(after.lines, "CLARA"));
    EXPECT_FALSE(has_text(after.lines, "BORIS"));
    EXPECT_EQ(pictures(after), 2u);
    // The erase question and the wait.
    EXPECT_TRUE(has_line(at(43).lines, "P7", centred("P7"), 60));
    EXPECT_TRUE(has_line(at(46).lines, "P12", centred("P12"), 60));
}

// Entered with no entry screen (-1): the menu offers EXIT and LOAD only. LOAD on slot 0
// asks the slot question with the slot's panel and picture; its first answer leaves the
// screen with -1, which without an entry screen is mode 13.
TEST_F(CardMenu, LoadASlotWithoutAnEntryScreen) {
    pad(1, 33, repeat(pad_down));       // item 2 (item 1 is not offered)
    pad(1, 35, press(0x40));            // slot list, slot 0
    pad(1, 37, press(0x40));            // load slot 0? (page 5, answer 2 preselected)
    pad(1, 40, repeat(pad_up));         // answer 1
    pad(1, 42, press(0x20));            // yes: -1
    EXPECT_EQ(run_card_menu(0xFFFFFFFF), 0u);

    expect_screen(42, fe_mode_cancel);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{0, 1, 5}));
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 0, 4, 9}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{snd_cursor, snd_confirm, snd_confirm, snd_cursor, snd_confirm}));
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_item_enabled + 2 * i)), (i == 0 || i == 2) ? 1 : -1) << i;
    }
    // The menu: the two items offered, the selected one in the other palette.
    const Seen menu = at(34);
    EXPECT_TRUE(has_line(menu.lines, "EXIT", 24, 40));
    EXPECT_TRUE(has_line(menu.lines, "LOAD", 24, 80));
    EXPECT_FALSE(has_text(menu.lines, "SAVE"));
    EXPECT_FALSE(has_text(menu.lines, "ERASE"));
    // The question: its page text, the slot's panel with its name and picture, the answers.
    const Seen question = at(41);
    EXPECT_TRUE(has_line(question.lines, "P5", centred("P5"), 60));
    EXPECT_TRUE(has_text(question.lines, "ANNA"));
    EXPECT_FALSE(has_text(question.lines, "BORIS"));
    EXPECT_TRUE(has_line(question.lines, "YES", 160, 150));
    EXPECT_TRUE(has_line(question.lines, "NO", 160, 170));
    const auto picture = std::find_if(question.quads.begin(), question.quads.end(),
                                      [](const GpuPrim& q) { return q.tpage == fe_tpage_pictures; });
    ASSERT_NE(picture, question.quads.end());
    EXPECT_EQ(picture->v[0].x, 248);
    EXPECT_EQ(picture->v[0].y, 80);
    EXPECT_EQ(picture->clut, 0x7800 + 11);
    // The answer's cursor box moved up to the first answer.
    const auto boxes = h.calls_to(res_draw_cursor_box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().a[0], 192u);
    EXPECT_EQ(boxes.back().a[1], 150u);
    EXPECT_EQ(boxes.back().a[2], 76u);
}

// SAVE on the empty slot 2: request 0, then the name entry with the slot's default name;
// the player types two characters over it and ends with start; the name-saving question's
// first answer writes the name into the slot record and saves it; when the save has ended
// the menu comes back, and item 0 leaves to the carousel.
TEST_F(CardMenu, NameAndSaveIntoAnEmptySlot) {
    h.write16(fe_name_exit_arg, 5);
    pad(1, 33, repeat(pad_down));       // item 1 (SAVE)
    pad(1, 35, press(0x20));            // slot list, slot 0
    pad(1, 36, repeat(pad_down));
    pad(1, 37, repeat(pad_down));       // slot 2
    pad(1, 38, press(0x20));            // empty slot: request 0, name entry (page 6)
    pad(1, 40, press(0x20));            // 'A' into place 0
    pad(1, 41, repeat(pad_right));
    pad(1, 42, press(0x40));            // 'B' into place 1
    pad(1, 44, press(0x800));           // start: the name is done (page 16)
    pad(1, 46, press(0x20));            // save it? yes: the name into slot 2, request 2, page 17
    card->results[2] = {2};
    finishes[{1, 50}] = {1};            // the save ends: page 1
    pad(1, 53, press(0x20));            // item 0: leave
    EXPECT_EQ(run_card_menu(21), 0u);

    expect_screen(53, fe_mode_carousel_screen);
    EXPECT_EQ(page_sequence(), (std::vector<int16_t>{0, 1, 6, 16, 17, 1}));
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 0, 4, 0, 2, 9}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{snd_cursor, snd_confirm, snd_cursor, snd_cursor, snd_confirm, snd_confirm,
                                               snd_cursor, snd_confirm, 2, snd_confirm, snd_confirm}));
    // The name: the two typed characters over the default text SAVE + the slot's digit.
    std::vector<uint8_t> name = {'A', 'B', 'V', 'E', 107 + 2};
    name.resize(16, 0);
    EXPECT_EQ(h.read_bytes(slot_rec(2) + card_slot_rec::name, 16), name);
    EXPECT_EQ(static_cast<int16_t>(h.read16(slot_rec(2) + card_slot_rec::state)), -1);   // the card service's business
    EXPECT_EQ(h.read_string(slot_rec(0) + card_slot_rec::name), "ANNA");
    // The name entry's frame: its labels; the question's frame: its page text and answers.
    const Seen entry = at(43);
    for (const char* l : {"L0", "L1", "L2"}) EXPECT_TRUE(has_text(entry.lines, l)) << l;
    EXPECT_FALSE(has_text(entry.lines, "L3"));
    const Seen question = at(45);
    EXPECT_TRUE(has_line(question.lines, "P16", centred("P16"), 60));
    EXPECT_TRUE(has_line(question.lines, "YES", 160, 150));
    EXPECT_TRUE(has_line(at(48).lines, "P17", centred("P17"), 60));
}

// More ways through the card menu's pages, each from the fade-in to the fade-out: the
// pages it passes, the card requests, the mode it leaves with and what it changes.
TEST_F(CardMenu, PagesOfTheMachine) {
    struct Case {
        const char* what;
        uint32_t entry;
        int16_t info;                                          // gv_card_status.info at the start
        std::vector<std::pair<uint32_t, PadFrame>> pads;
        std::map<uint32_t, std::deque<int16_t>> results;       // card service results per request
        std::vector<std::pair<uint32_t, Finish>> finishes;     // frame, result and info
        uint32_t leave;                                        // the frame of the outcome
        uint32_t mode;
        std::vector<int16_t> pages;
        std::vector<uint32_t> requests;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"overwrite saved slot 0", 21, 4,
         {{33, repeat(pad_down)}, {35, press(0x20)}, {37, press(0x20)}, {39, repeat(pad_down)}, {41, press(0x20)},
          {50, press(0x20)}},
         {{2, {2}}}, {{45, {1}}}, 50, fe_mode_carousel_screen, {0, 1, 13, 8, 1}, {8, 7, 0, 4, 2, 9},
         [this] {
             // The question's second answer toggled to the first; the slot record prepared.
             ASSERT_EQ(h.calls_to(res_prepare_card_slot).size(), 1u);
             EXPECT_EQ(h.calls_to(res_prepare_card_slot).at(0).a[0], slot_rec(0));
             EXPECT_TRUE(has_line(at(42).lines, "P8", centred("P8"), 60));
         }},
        {"copy question leaves", 21, 4,
         {{33, repeat(pad_up)}, {34, repeat(pad_up)}, {36, press(0x20)}, {37, repeat(pad_up)}, {39, press(0x20)},
          {41, repeat(pad_down)}, {43, press(0x20)}},
         {}, {}, 43, fe_mode_carousel_screen, {0, 1, 15}, {8, 7, 0, 4, 9},
         [this] {
             ASSERT_EQ(h.calls_to(res_card_menu_leave).size(), 1u);
             EXPECT_EQ(h.calls_to(res_card_menu_leave).at(0).a[0], 1u);
             EXPECT_TRUE(has_line(at(42).lines, "P15", centred("P15"), 60));
         }},
        {"a failed erase comes back to a shorter menu", 21, 4,
         {{33, repeat(pad_up)}, {35, press(0x20)}, {37, press(0x20)}, {39, repeat(pad_up)}, {41, press(0x20)},
          {45, press(0x20)}, {48, repeat(pad_down)}, {49, repeat(pad_down)}, {50, press(0x20)}},
         {{2, {-1}}}, {}, 50, fe_mode_carousel_screen, {0, 1, 7, 2, 1}, {8, 7, 0, 4, 2, 7, 9},
         [this] {
             // Page 1 entered with argument 2: only EXIT and SAVE; down twice comes back to 0.
             EXPECT_EQ(h.read16(fe_card_page_arg), 2u);
             for (uint32_t i = 0; i < 5; ++i)
                 EXPECT_EQ(static_cast<int16_t>(h.read16(fe_item_enabled + 2 * i)), i < 2 ? 1 : -1) << i;
             EXPECT_TRUE(has_line(at(44).lines, "P2", centred("P2"), 60));
             // The record was emptied before the request, and stays so.
             EXPECT_EQ(h.read16(slot_rec(0) + card_slot_rec::state), 0xFFFFu);
             EXPECT_EQ(h.read8(slot_rec(0) + card_slot_rec::name), 0u);
         }},
        {"the card cannot be opened", 21, 4, {{33, press(0x20)}}, {{0, {-3}}}, {}, 33, fe_mode_carousel_screen, {0, 41},
         {8, 7, 0, 4, 9},
         [this] {
             EXPECT_EQ(sounds(), (std::vector<uint32_t>{snd_confirm, snd_confirm}));
             EXPECT_TRUE(has_line(at(20).lines, "P41", centred("P41"), 60));
         }},
        {"waiting for the card", 35, 0, {{40, press(0x20)}}, {{1, {2}}}, {{30, {1, 4}}}, 40, fe_mode_confirm_screen, {0, 1},
         {},
         [this] {
             // No card information yet: request 1, then the worker's request 4 after every
             // pass while the request runs; once the card has answered, the menu opens with
             // EXIT and SAVE.
             ASSERT_GE(card->requests.size(), 7u);
             EXPECT_EQ(std::vector<uint32_t>(card->requests.begin(), card->requests.begin() + 5),
                       (std::vector<uint32_t>{8, 7, 0, 1, 4}));
             EXPECT_EQ(std::count(card->requests.begin(), card->requests.end(), 1u), 1);
             EXPECT_EQ(std::count(card->requests.begin(), card->requests.end(), 4u),
                       static_cast<std::ptrdiff_t>(card->requests.size()) - 5);
             EXPECT_EQ(card->requests.back(), card_req_close);
             EXPECT_TRUE(has_line(at(35).lines, "EXIT", 24, 40));
             EXPECT_FALSE(has_text(at(20).lines, "CHECKING"));
         }},
        {"the shoulder view", 21, 4, {{33, press(0x04)}, {34, hold(0x04)}, {36, press(0x08)}, {38, press(0x20)}}, {}, {}, 38,
         fe_mode_carousel_screen, {0, 1}, {8, 7, 0, 4, 9},
         [this] {
             // Shoulder 0x4 shows each saved slot's count texts, 0x8 its number texts, in place
             // of the names; a new press plays sound 11.
             EXPECT_EQ(sounds(), (std::vector<uint32_t>{11, 11, snd_confirm}));
             // The rows of a frame follow the button as the previous frame's input step saw it.
             const Seen counts = at(35), numbers = at(37), names = at(36);
             EXPECT_TRUE(has_text(counts.lines, h.read_string(summary(0) + slot_info_rec::text_count1)));
             EXPECT_FALSE(has_text(counts.lines, "ANNA"));
             EXPECT_TRUE(has_text(numbers.lines, h.read_string(summary(3) + slot_info_rec::text_high)));
             EXPECT_FALSE(has_text(numbers.lines, "CLARA"));
             EXPECT_TRUE(has_text(names.lines, "ANNA"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure();
        h.write16(card_info, static_cast<uint16_t>(c.info));
        for (const auto& [f, p] : c.pads) pad(1, f, p);
        for (const auto& [code, r] : c.results) card->results[code] = r;
        for (const auto& [f, r] : c.finishes) finishes[{1, f}] = r;
        EXPECT_EQ(run_card_menu(c.entry), 0u);
        expect_screen(c.leave, c.mode);
        EXPECT_EQ(page_sequence(), c.pages);
        if (!c.requests.empty()) {
            EXPECT_EQ(card->requests, c.requests);
        }
        c.check();
    }
}

// ---- the root's dispatch between screens ----

// From the carousel (entered with 21) item 1 leads to mode 14, which the table sends to the
// card menu screen with the entry mode 21; leaving the card menu with item 0 returns to the
// carousel (mode 21), which runs afresh; its cancel (mode 13) ends the front end.
TEST_F(FrontEnd, CarouselCardMenuAndBack) {
    pad(1, 33, press(0x20));            // carousel: item 1
    pad(2, 33, press(0x20));            // card menu: item 0
    pad(3, 32, press(0x10));            // carousel: cancel
    EXPECT_EQ(run_root(fe_mode_carousel), 0u);

    EXPECT_EQ(screens_run(), (std::vector<std::pair<uint32_t, uint32_t>>{
                                 {carousel_loop, 0}, {card_menu_loop, 21}, {carousel_loop, 0}}));
    EXPECT_EQ(h.read16(game_mode), fe_mode_cancel);
    EXPECT_EQ(frame->screens, 3u);
    // Each screen from its fade-in to its fade-out: 63, 63 and 62 presented frames.
    const auto first = frames_of(1, 64), menu = frames_of(65, 128), again = frames_of(129, 191);
    EXPECT_EQ(frame->presented.size(), 63u + 63 + 62);
    EXPECT_EQ(overlays(first), expected_overlays(33));
    EXPECT_EQ(overlays(menu), expected_overlays(33));
    EXPECT_EQ(overlays(again), expected_overlays(32));
    expect_carousel_frames(first, 0);
    expect_carousel_frames(again, 126);
    // The card menu between them: the backdrop alone (the mode is not 21), its menu.
    for (size_t k = 0; k < menu.size(); ++k) {
        const auto d = draws_at(1000 + 63 + static_cast<uint32_t>(k));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].pc, res_draw_backdrop);
        EXPECT_EQ(d[0].ot_entry, ot_last_of(menu[k].buffer));
    }
    EXPECT_TRUE(has_line(seen(menu.at(40)).lines, "EXIT", 24, 40));
    // Each screen with its worker and card access.
    std::vector<uint32_t> bodies;
    for (const CallRecord& c : h.calls_to(fe_worker_create)) bodies.push_back(c.a[0]);
    EXPECT_EQ(bodies, (std::vector<uint32_t>{carousel_worker, fe_card_worker, carousel_worker}));
    EXPECT_EQ(closes(), 3u);
    EXPECT_EQ(carousel_turns, 63u + 62);
    EXPECT_EQ(switches(), 63u + 63 + 62);
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 17, 9, 8, 7, 0, 4, 9, 8, 7, 17, 9}));
    EXPECT_EQ(h.calls_to(vsync_callback).size(), 2u * (63 + 63 + 62));
    expect_root_exit({{res_audio_stop, {1}}});
}

// Entered with 35, the root runs the confirmation screen: page 35's text, the answers with
// their cursor box, the window and the backdrop, no worker and no card access. The first
// answer leads to the card menu (mode 14, entry mode 35), whose item 0 comes back to the
// confirmation (mode 35); its second answer (mode 0) ends the front end with
// res_audio_stop(0).
TEST_F(FrontEnd, ConfirmationCardMenuAndBack) {
    h.write16(fe_choice_index, 0);
    pad(1, 34, press(0x40));            // confirmation: first answer
    pad(2, 33, repeat(pad_down));       // card menu: item 1 is offered, 2..4 are not
    pad(2, 34, repeat(pad_down));       // back to item 0
    pad(2, 36, press(0x40));            // item 0
    pad(3, 31, repeat(pad_down));       // confirmation: second answer
    pad(3, 32, press(0x20));
    EXPECT_EQ(run_root(fe_mode_confirm), 0u);

    EXPECT_EQ(screens_run(), (std::vector<std::pair<uint32_t, uint32_t>>{
                                 {confirm_loop, 0}, {card_menu_loop, 35}, {confirm_loop, 0}}));
    EXPECT_EQ(h.read16(game_mode), fe_mode_zero);
    const auto first = frames_of(1, 65), menu = frames_of(66, 132), again = frames_of(133, 195);
    EXPECT_EQ(frame->presented.size(), 64u + 66 + 62);
    EXPECT_EQ(overlays(first), expected_overlays(34));
    EXPECT_EQ(overlays(menu), expected_overlays(36));
    EXPECT_EQ(overlays(again), expected_overlays(32));
    for (const auto* screen : {&first, &again}) {
        for (const FrameService::Frame& f : *screen) {
            SCOPED_TRACE(testing::Message() << "confirmation frame " << f.begun);
            const Seen sn = seen(f);
            if (sn.overlay >= 0) {
                EXPECT_TRUE(sn.overlay_last);
            }
            EXPECT_TRUE(has_line(sn.lines, "P35", centred("P35"), 60));
            EXPECT_TRUE(has_line(sn.lines, "YES", 160, 150));
            EXPECT_TRUE(has_line(sn.lines, "NO", 160, 170));
            EXPECT_EQ(std::count_if(f.prims.begin(), f.prims.end(),
                                    [](const GpuPrim& g) { return g.kind == GpuPrim::Kind::ShadedTexturedQuad; }),
                      6);   // the frame window
        }
    }
    EXPECT_EQ(h.read16(fe_card_page), fe_confirm_page);   // the confirmation set it again
    // The item list of the card menu entered from the confirmation: EXIT and SAVE.
    const Seen list = seen(menu.at(40));
    EXPECT_TRUE(has_line(list.lines, "EXIT", 24, 40));
    EXPECT_TRUE(has_line(list.lines, "SAVE", 24, 60));
    EXPECT_FALSE(has_text(list.lines, "LOAD"));
    // Only the card menu ran a worker and the card access; the backdrop in every frame.
    EXPECT_EQ(h.calls_to(fe_worker_create).size(), 1u);
    EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], fe_card_worker);
    EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 0, 4, 9}));
    EXPECT_EQ(models->draws.size(), 64u + 66 + 62);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{snd_confirm, snd_cursor, snd_cursor, snd_confirm, snd_cursor, snd_confirm}));
    expect_root_exit({{res_audio_stop, {0}}});
}

// The vertical-blank callback may interrupt the frame loops at any block. Here the vertical
// blanks come every few hundred cycles while a screen does its frame work, so that every
// screen stops and resumes many times in the middle of its routines (packet building
// included), while the worker still gets a whole field after the frame's wait (its card
// work, the menu's rebuild among it, would otherwise spread over frames as it may on the
// console). The front end makes the same choices and presents the same frames as at the
// normal rate.
TEST_F(FrontEnd, FrequentVerticalBlanksChangeNothingButTime) {
    constexpr uint32_t after_wait[2] = {0x80137010, 0x8013771C};   // the carousel's and the card menu's
    uint32_t short_period = 0;   // 0: the normal rate
    h.on_vblank([&] {
        if (short_period == 0) return;
        const bool worker_ran = static_cast<int16_t>(h.read16(worker_running)) != 0 &&
                                h.current_thread() == thread_context(h, h.read32(worker_handle));
        if (worker_ran) h.set_cycles_per_vblank(short_period);   // the frame work comes next
        if (h.pc() == after_wait[0] || h.pc() == after_wait[1]) h.set_cycles_per_vblank(kDefaultCyclesPerVblank);
    });
    auto run = [&](uint32_t period) {
        configure();
        for (uint32_t area : frame->packet_area) h.fill(area, frame->packet_area_size, 0);
        short_period = period;
        h.set_cycles_per_vblank(period != 0 ? period : kDefaultCyclesPerVblank);
        const uint64_t blanks = h.vblanks();
        pad(1, 33, press(0x20));            // carousel: item 1
        pad(2, 33, repeat(pad_up));         // card menu: item 4 (ERASE)
        pad(2, 35, press(0x20));
        pad(2, 37, press(0x20));            // slot 0
        pad(2, 39, repeat(pad_up));
        pad(2, 41, press(0x20));            // emptied: request 2, page 12, back to page 1
        pad(2, 47, press(0x20));            // item 0: back to the carousel
        pad(3, 32, press(0x10));            // cancel
        EXPECT_EQ(run_root(fe_mode_carousel), 0u);
        EXPECT_EQ(h.read16(game_mode), fe_mode_cancel);
        EXPECT_EQ(h.read16(slot_rec(0) + card_slot_rec::state), 0xFFFFu);
        EXPECT_EQ(card->requests, (std::vector<uint32_t>{8, 7, 17, 9, 8, 7, 0, 4, 2, 9, 8, 7, 17, 9}));
        expect_root_exit({{res_audio_stop, {1}}});
        std::vector<std::string> out;
        for (const FrameService::Frame& f : frame->presented) {
            std::string text = std::to_string(f.buffer);
            for (const GpuPrim& g : f.prims) text += "\n" + to_string(g);
            out.push_back(text);
        }
        return std::pair{out, h.vblanks() - blanks};
    };
    const auto [normal, normal_blanks] = run(0);
    for (uint32_t period : {701u, 1303u}) {
        SCOPED_TRACE(period);
        const auto [frequent, blanks] = run(period);
        EXPECT_GT(blanks, normal_blanks + normal.size()) << blanks;   // blanks within the frames' work
        ASSERT_EQ(frequent.size(), normal.size());
        for (size_t i = 0; i < normal.size(); ++i) EXPECT_EQ(frequent[i], normal[i]) << "presented frame " << i;
    }
}

}  // namespace
