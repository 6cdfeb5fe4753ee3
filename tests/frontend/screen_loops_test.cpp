// The carousel menu screen (0x80136ED8), the confirmation screen (0x80137104) and the card
// menu screen (0x8013758C with its step 0x80137E1C), each run from the frontend module in
// the reference host from its fade-in to the end of its fade-out over real frames: the
// vertical blanks come from res_wait_vsync and from the worker's turns, the front end's
// vertical-blank callback 0x80136D58 runs at each of them, and the card worker runs in its
// own guest thread context from the per-frame switch until the next vertical blank, when
// the callback's hand-back gives the processor back to the screen.
//
// Real routines: the screen loops, the fade step and overlay, the carousel menu's opening,
// step and emblem, the card menu step and the vertical-blank callback. Stand-ins: the
// resident routines (recorded; res_begin_frame flips main_rec.buf_index, empties that
// buffer's ordering table and applies the pad script of the frame; res_draw_ot walks the
// presented table), the worker helpers (real, over the host's thread model), and the routines of the other parts
// of the front end: the number text, the status-line address, the card-access opening, the
// item texts, the backdrop, the confirm and cancel tests (a newly pressed button of their
// mask while fe_fade_phase is 1), the page texts, the frame window, the two-choice step and
// the menu state machine (scripted, answering only while fe_fade_phase is 1 unless told
// otherwise), and the two worker bodies (each turn is recorded, then the worker spins until
// the vertical blank).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "guest/bios.h"
#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/frontend/worker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"
#include "fade_model.h"
#include "frontend_routines.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t card_menu_step = 0x80137E1C;
constexpr uint32_t carousel_open = 0x8013730C;
constexpr uint32_t carousel_step = 0x80137454;
constexpr uint32_t emblem = 0x80139CF0;
// Routines of other parts of the front end.
constexpr uint32_t number_text = 0x80137C84;
constexpr uint32_t status_text_addr = 0x8013FC20;
constexpr uint32_t card_open = 0x80137DA8;
constexpr uint32_t item_texts = 0x8013FB30;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t confirm_pressed = 0x8013A400;
constexpr uint32_t cancel_pressed = 0x8013A43C;
constexpr uint32_t page_texts = 0x8014016C;
constexpr uint32_t two_choice_step = 0x80139F08;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t menu_machine = 0x80137E4C;

constexpr uint32_t buf_addr(uint32_t i) { return gv_frame_buf0 + frame_buf_rec::size * i; }
constexpr uint32_t kPackets[2] = {0x80110000, 0x80118000};
constexpr uint16_t kRect[4] = {8, 16, 384, 240};   // fe_screen_rect of the guest data
constexpr uint8_t kNoClear[4] = {0, 0x11, 0x22, 0x33};  // a buffer's clear flag and colour


// One presented frame, as res_draw_ot found it.
struct Presented {
    uint32_t frame;              // res_begin_frame calls so far
    uint32_t buffer;
    int overlay = -1;            // colour of the fade rectangle (24 bits), -1 when none
    bool overlay_last = false;   // the rectangle is the last thing drawn
    int quads = 0;               // textured quads (the emblem)
};

// Buttons for one frame: newly pressed (edge and held) and the repeat word.
struct Pad {
    uint32_t pressed = 0;
    uint32_t rep = 0;
};

class Screens : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        configure();
    }

    // Everything but the module: a fresh run of a screen (also between the cases of a table).
    virtual void configure() {
        h.clear_records();
        pads.clear();
        answer_ = {};
        outcome_ = {};
        frames = 0;
        turns.clear();
        presented.clear();
        install_thread_services(h);
        install_vsync_services(h);
        install_frontend_image(h);   // the worker helpers run for real
        h.set_interrupt_routine(vsync_callback);
        for (uint32_t pc : {res_vsync_task_a, res_vsync_task_b, res_vsync_task_c}) h.stand_in_value(pc, 0);
        for (uint32_t pc : {res_begin_screen, res_reset_gpu, res_service_frame, res_wait_gpu_idle, res_put_disp_env,
                            res_put_draw_env, res_clear_vram_rect, res_card_request, res_play_sound}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in(res_begin_frame, [this](Host& host) { begin_frame(host); });
        h.stand_in(res_draw_ot, [this](Host& host) { draw_ot(host); });
        h.write_bytes(fe_screen_rect, kRect, sizeof kRect);
        // Neither buffer clears, and not to black, until a loop opens.
        for (uint32_t b : {0u, 1u}) h.write_bytes(buf_addr(b) + frame_buf_rec::clear_flag, kNoClear, sizeof kNoClear);
        h.write32(buf_index, 1);
        h.write32(frame_count, 1000);
        h.write16(game_mode, 0xEEEE);

        // The carousel's helpers.
        h.stand_in_value(res_tally_ready, 1);
        h.stand_in_value(res_query_value, 7);
        h.stand_in_value(number_text, 0);
        h.stand_in_value(card_open, 0);
        h.stand_in(status_text_addr, [](Host& host) { host.ret(fe_status_text); });
        h.stand_in_value(item_texts, 0);
        h.stand_in_value(backdrop, 0);
        auto button_test = [](uint32_t mask) {
            return [mask](Host& host) {
                const bool steady = static_cast<int16_t>(host.read16(fe_fade_phase)) == 1;
                host.ret(steady && (host.read32(pad_edge) & host.read32(pad_held) & mask) != 0 ? 1 : 0);
            };
        };
        h.stand_in(confirm_pressed, button_test(0x0060));
        h.stand_in(cancel_pressed, button_test(0x0090));
        // The confirmation's helpers.
        h.stand_in_value(page_texts, 0);
        h.stand_in_value(frame_window, 0);
        h.stand_in(two_choice_step, [this](Host& host) { host.ret(scripted(host, answer_)); });
        // The card menu's state machine.
        h.stand_in(menu_machine, [this](Host& host) { host.ret(scripted(host, outcome_)); });
        // The worker bodies: one turn, then spin until the vertical blank.
        for (uint32_t body : {fe_carousel_worker, fe_card_worker}) {
            h.stand_in(body, [this, body](Host& host) {
                turns.push_back(frames);
                EXPECT_EQ(host.current_thread(), worker_context());
                host.advance_to_next_vblank();
                host.jump(body);
            });
        }
    }

    // A scripted answer: `value` from frame `from` on (only while steady unless `always`).
    struct Script {
        uint32_t from = 0xFFFFFFFF;
        uint32_t value = 0;
        bool always = false;
        uint32_t until = 0xFFFFFFFF;
    };
    uint32_t scripted(Host& host, const Script& s) {
        const bool steady = static_cast<int16_t>(host.read16(fe_fade_phase)) == 1;
        if (frames >= s.from && frames <= s.until && (steady || s.always)) return s.value;
        return 0;
    }

    void begin_frame(Host& host) {
        ++frames;
        const uint32_t b = host.read32(buf_index) ^ 1;
        host.write32(buf_index, b);
        const uint32_t ot = buf_addr(b) + frame_buf_rec::ot;
        host.write32(ot, 0xFFFFFF);
        for (uint32_t k = 1; k < frame_buf_rec::ot_entries; ++k) host.write32(ot + 4 * k, (ot + 4 * (k - 1)) & 0xFFFFFF);
        host.write32(packet_ptr, kPackets[b]);
        const auto it = pads.find(frames);
        const Pad p = it == pads.end() ? Pad{} : it->second;
        host.write32(pad_held, p.pressed);
        host.write32(pad_edge, p.pressed);
        host.write32(pad_repeat, p.rep);
        host.ret(0);
    }

    void draw_ot(Host& host) {
        Presented p;
        p.frame = frames;
        p.buffer = host.read32(buf_index);
        EXPECT_EQ(host.arg(0), buf_addr(p.buffer) + frame_buf_rec::ot_last);
        const auto prims = walk_frame(host, p.buffer);
        for (size_t i = 0; i < prims.size(); ++i) {
            const GpuPrim& g = prims[i];
            if (g.kind == GpuPrim::Kind::Rect && g.w == 384 && g.h == 240 && g.semi_transparent) {
                p.overlay = static_cast<int>(g.color);
                p.overlay_last = i + 1 == prims.size() && i > 0 && prims[i - 1].kind == GpuPrim::Kind::DrawMode &&
                                 prims[i - 1].mode == 0x000240;
            }
            if (g.kind == GpuPrim::Kind::TexturedQuad) ++p.quads;
        }
        presented.push_back(p);
        host.ret(0);
    }

    uint32_t worker_context() { return thread_context(h, h.read32(worker_handle)); }

    // Runs a screen to its end; returns its v0.
    uint32_t run(uint32_t pc, std::vector<uint32_t> args = {}) {
        h.start(pc, std::move(args));
        EXPECT_EQ(h.run(), Outcome::Returned) << h.stop_reason();
        return h.reg(reg::v0);
    }

    // The screen's own calls (made with its stack frame): none made at interrupt level, by
    // the worker or inside the routines the screen calls.
    std::vector<uint32_t> screen_calls() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls()) {
            if (c.sp == loop_sp_) v.push_back(c.pc);
        }
        return v;
    }

    // Overlay colours of the presented frames (-1: none).
    std::vector<int> overlays() {
        std::vector<int> v;
        for (const Presented& p : presented) v.push_back(p.overlay);
        return v;
    }

    uint64_t seq_of_mode_write() {
        const auto w = h.writes_in(game_mode, game_mode + 2);
        return w.empty() ? ~0ull : w.back().seq;
    }
    uint64_t seq_of_call(uint32_t pc) {
        const auto c = h.calls_to(pc);
        return c.empty() ? ~0ull : c.front().seq;
    }

    // The frame code the screen loops share, checked for the loop that ran: both buffers
    // set to clear to black when the loop opens (flag 1, colour 0, 0, 0, written before its
    // first frame) ...
    void expect_both_buffers_clear_black_from_the_opening() {
        const uint64_t first_frame = seq_of_call(res_begin_frame);
        for (uint32_t b : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "buffer " << b);
            const uint32_t at = buf_addr(b) + frame_buf_rec::clear_flag;
            EXPECT_EQ(h.read_bytes(at, 4), (std::vector<uint8_t>{1, 0, 0, 0}));
            const auto writes = h.writes_in(at, at + 4);
            EXPECT_EQ(writes.size(), 4u);
            for (const WriteRecord& w : writes) EXPECT_LT(w.seq, first_frame);
        }
    }

    // ... and each presented frame handing the display and drawing environments of the
    // buffer res_begin_frame chose for it to the two presentation calls (the loop opens on
    // buffer 0 and every frame start flips it, so frame n presents buffer n & 1).
    void expect_presentation_of_the_chosen_buffers() {
        psxhost::Recorded<CallRecord> disp{"the loop's display environment calls"}, draw{"the loop's drawing environment calls"};
        for (const CallRecord& c : h.calls()) {
            if (c.sp != loop_sp_) continue;
            if (c.pc == res_put_disp_env) disp.push_back(c);
            if (c.pc == res_put_draw_env) draw.push_back(c);
        }
        ASSERT_EQ(disp.size(), presented.size());
        ASSERT_EQ(draw.size(), presented.size());
        for (size_t f = 0; f < presented.size(); ++f) {
            SCOPED_TRACE(testing::Message() << "presented frame " << presented[f].frame);
            const uint32_t b = presented[f].frame & 1;
            EXPECT_EQ(presented[f].buffer, b);
            EXPECT_EQ(disp[f].a[0], buf_addr(b) + frame_buf_rec::disp_env);
            EXPECT_EQ(draw[f].a[0], buf_addr(b) + frame_buf_rec::draw_env);
            EXPECT_LT(disp[f].seq, draw[f].seq);
        }
    }

    // What the worker helpers did: calls of create and close, thread switches, and the
    // hand-backs that stored a context into the current-thread word.
    size_t creates() const { return h.calls_to(fe_worker_create).size(); }
    size_t switches() const { return h.calls_to(res_change_thread).size(); }
    size_t closes() const { return h.calls_to(fe_worker_close).size(); }
    size_t hand_backs() const { return h.writes_in(ThreadLayout{}.process_rec, ThreadLayout{}.process_rec + 4).size(); }
    std::map<uint32_t, Pad> pads;
    Script answer_, outcome_;
    uint32_t frames = 0;
    psxhost::Recorded<uint32_t> turns{"the frames of the worker turns"};
    psxhost::Recorded<Presented> presented{"the frames presented"};
    uint32_t loop_sp_ = 0;
};

// ---- carousel menu screen ----

class Carousel : public Screens {
protected:
    void configure() override {
        Screens::configure();
        loop_sp_ = kDefaultStackTop - 56;
    }
};

TEST_F(Carousel, RunsFromFadeInToFadeOutAndWritesTheModeOfTheChoice) {
    pads[10] = {0x0040, 0};   // ignored: the screen is still fading in
    pads[40] = {0x0040, 0};   // confirm item 1
    EXPECT_EQ(run(carousel_loop), 0u);

    EXPECT_EQ(h.read16(game_mode), fe_mode_item1);
    // 31 fade-in frames, 8 steady ones, the choice frame, 30 fade-out frames; the 31st
    // fade-out frame ends the screen before it is presented.
    EXPECT_EQ(overlays(), expected_overlays(40));
    EXPECT_EQ(frames, 71u);
    ASSERT_EQ(presented.size(), 70u);
    for (const Presented& p : presented) {
        SCOPED_TRACE(p.frame);
        EXPECT_EQ(p.quads, 2);                        // the emblem, every frame
        if (p.overlay >= 0) {
            EXPECT_TRUE(p.overlay_last);  // the overlay darkens everything
        }
        EXPECT_EQ(p.buffer, p.frame & 1);             // res_begin_frame flips from buffer 1
    }
    EXPECT_EQ(h.read32(frame_count), 1000u + 70);
    // The worker: created once for 0x80138370, one turn in each presented frame, closed.
    EXPECT_EQ(creates(), 1u);
    EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], fe_carousel_worker);
    EXPECT_EQ(switches(), 70u);
    EXPECT_EQ(turns.size(), 70u);
    EXPECT_EQ(closes(), 1u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(worker_running)), 0);
    // Two vertical blanks a frame: the screen's own wait and the worker's turn.
    EXPECT_EQ(h.vblanks(), 140u);
    EXPECT_EQ(h.calls_to(vsync_callback).size(), 140u);
    EXPECT_EQ(hand_backs(), 140u);
    expect_both_buffers_clear_black_from_the_opening();
}

TEST_F(Carousel, EachChoiceLeadsToItsGameMode) {
    struct Case {
        const char* what;
        std::map<uint32_t, Pad> pads;
        bool item0;
        uint32_t mode;
        uint32_t sound;
    };
    const Case cases[] = {
        {"confirm item 1", {{31, {0x0020, 0}}}, false, fe_mode_item1, 3},
        {"right, confirm item 2", {{33, {0, 0x2000}}, {35, {0x0040, 0}}}, false, fe_mode_item2, 3},
        {"left onto item 0, confirm", {{33, {0, 0x8000}}, {35, {0x0040, 0}}}, true, fe_mode_item0, 3},
        {"left stays on item 1, confirm", {{33, {0, 0x8000}}, {35, {0x0040, 0}}}, false, fe_mode_item1, 3},
        {"cancel", {{35, {0x0080, 0}}}, false, fe_mode_cancel, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure();
        pads = c.pads;
        if (c.item0) {
            // No front-end routine offers item 0; here something does once the menu is open.
            h.stand_in(card_open, [](Host& host) {
                host.write16(fe_item0_enabled, 1);
                host.ret(0);
            });
        }
        EXPECT_EQ(run(carousel_loop), 0u);
        EXPECT_EQ(h.read16(game_mode), c.mode);
        EXPECT_EQ(h.calls_to(res_play_sound).back().a[0], c.sound);
        EXPECT_EQ(overlays(), expected_overlays(35 - (c.pads.size() == 1 && c.pads.begin()->first == 31 ? 4 : 0)));
    }
}

TEST_F(Carousel, FrameOrderAndExit) {
    pads[31] = {0x0040, 0};   // the earliest frame a choice counts: the last fade-in frame
    EXPECT_EQ(run(carousel_loop), 0u);
    EXPECT_EQ(frames, 62u);
    EXPECT_EQ(presented.size(), 61u);

    const std::vector<uint32_t> calls = screen_calls();
    const std::vector<uint32_t> start = {res_begin_screen, res_reset_gpu, carousel_open};
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(calls.begin(), calls.begin() + 3), start);
    // A frame: the same calls every frame.
    const std::vector<uint32_t> frame = {res_begin_frame, res_service_frame, fade_step, carousel_step,
                                         res_wait_gpu_idle, res_wait_vsync, fe_worker_turn, res_put_disp_env,
                                         res_put_draw_env, res_draw_ot};
    for (uint32_t f = 0; f < 61; ++f) {
        SCOPED_TRACE(f);
        ASSERT_GE(calls.size(), 3 + frame.size() * (f + 1));
        EXPECT_EQ(std::vector<uint32_t>(calls.begin() + 3 + frame.size() * f, calls.begin() + 3 + frame.size() * (f + 1)),
                  frame);
    }
    // The last frame stops after the fade step; then the exit.
    const std::vector<uint32_t> end = {res_begin_frame, res_service_frame, fade_step, fe_worker_close,
                                       res_card_request, res_clear_vram_rect, res_wait_gpu_idle};
    EXPECT_EQ(std::vector<uint32_t>(calls.end() - static_cast<std::ptrdiff_t>(end.size()), calls.end()), end);
    EXPECT_EQ(calls.size(), 3 + frame.size() * 61 + end.size());
    EXPECT_LT(seq_of_mode_write(), seq_of_call(fe_worker_close));
    const CallRecord request = h.calls_to(res_card_request).at(0);
    EXPECT_EQ(request.a[0], 9u);
    EXPECT_EQ(request.a[1], 0u);
    const CallRecord clear = h.calls_to(res_clear_vram_rect).at(0);
    EXPECT_EQ(clear.a[0], loop_sp_ + 16);
    EXPECT_EQ(h.read_bytes(clear.a[0], 8), h.read_bytes(fe_screen_rect, 8));
    EXPECT_EQ(clear.a[1] | clear.a[2] | clear.a[3], 0u);
    expect_presentation_of_the_chosen_buffers();
    // The worker always runs after the screen's own vertical-blank wait of the frame.
    EXPECT_EQ(turns.size(), 61u);
    for (uint32_t t = 0; t < turns.size(); ++t) EXPECT_EQ(turns[t], t + 1);
    // Registers and frame of the root survive the screen.
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Carousel, WithoutAChoiceTheScreenRunsOn) {
    h.start(carousel_loop);
    EXPECT_EQ(h.run_frames(400), Outcome::FramesElapsed);
    EXPECT_FALSE(h.finished());
    EXPECT_GE(frames, 190u);
    EXPECT_EQ(h.read16(game_mode), 0xEEEEu);
    EXPECT_EQ(closes(), 0u);
    EXPECT_EQ(h.read16(fe_fade_phase), 1u);
}

// ---- confirmation screen ----

class Confirm : public Screens {
protected:
    void configure() override {
        Screens::configure();
        loop_sp_ = kDefaultStackTop - 56;
        h.write16(fe_choice_index, 1);
        h.write16(fe_card_page, 4);
        h.write16(fe_fade_phase, 1);
        h.write16(fe_fade_level, 0);
    }
};

TEST_F(Confirm, EachAnswerLeadsToItsGameMode) {
    struct Case {
        uint32_t answer;
        uint32_t from;
        uint32_t mode;
    };
    const Case cases[] = {{1, 1, fe_mode_item1}, {2, 1, fe_mode_zero}, {1, 50, fe_mode_item1}, {2, 45, fe_mode_zero}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " from frame " << c.from);
        configure();
        answer_ = {c.from, c.answer};
        EXPECT_EQ(run(confirm_loop), 0u);
        EXPECT_EQ(h.read16(game_mode), c.mode);
        // An answer counts from the last fade-in frame on.
        EXPECT_EQ(overlays(), expected_overlays(std::max<uint32_t>(c.from, 31)));
        for (const Presented& p : presented) {
            if (p.overlay >= 0) {
                EXPECT_TRUE(p.overlay_last);
            }
        }
        EXPECT_EQ(h.read16(fe_card_page), 35u);
        EXPECT_EQ(h.read16(fe_choice_index), 1u);    // left as it was
        EXPECT_EQ(h.read16(fe_fade_phase), 1u);
        EXPECT_EQ(h.read16(fe_fade_level), 0u);
        EXPECT_EQ(h.read32(frame_count), 1000u + presented.size());
    }
}

TEST_F(Confirm, FrameOrderAndExitWithoutWorkerOrCardAccess) {
    answer_ = {31, 2};
    EXPECT_EQ(run(confirm_loop), 0u);
    EXPECT_EQ(presented.size(), 61u);

    const std::vector<uint32_t> calls = screen_calls();
    const std::vector<uint32_t> frame = {res_begin_frame, res_service_frame, fade_step, page_texts, two_choice_step,
                                         frame_window, backdrop, res_wait_gpu_idle, res_wait_vsync,
                                         res_put_disp_env, res_put_draw_env, res_draw_ot};
    ASSERT_EQ(calls.size(), 2 + frame.size() * 61 + 5);
    EXPECT_EQ(std::vector<uint32_t>(calls.begin(), calls.begin() + 2),
              (std::vector<uint32_t>{res_begin_screen, res_reset_gpu}));
    for (uint32_t f = 0; f < 61; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(std::vector<uint32_t>(calls.begin() + 2 + frame.size() * f, calls.begin() + 2 + frame.size() * (f + 1)),
                  frame);
    }
    EXPECT_EQ(std::vector<uint32_t>(calls.end() - 5, calls.end()),
              (std::vector<uint32_t>{res_begin_frame, res_service_frame, fade_step, res_clear_vram_rect,
                                     res_wait_gpu_idle}));
    EXPECT_LT(seq_of_mode_write(), seq_of_call(res_clear_vram_rect));
    const CallRecord clear = h.calls_to(res_clear_vram_rect).at(0);
    EXPECT_EQ(clear.a[0], loop_sp_ + 16);
    EXPECT_EQ(h.read_bytes(clear.a[0], 8), h.read_bytes(fe_screen_rect, 8));
    expect_both_buffers_clear_black_from_the_opening();
    expect_presentation_of_the_chosen_buffers();
    EXPECT_EQ(creates() + switches() + closes(), 0u);
    EXPECT_TRUE(h.calls_to(res_card_request).empty());
    EXPECT_TRUE(h.calls_to(fe_worker_turn).empty());
    // The opening set the words before the first frame.
    const auto page = h.writes_in(fe_card_page, fe_card_page + 2);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_LT(page[0].seq, seq_of_call(res_begin_frame));
}

// ---- card menu screen ----

class CardMenu : public Screens {
protected:
    void configure() override {
        Screens::configure();
        loop_sp_ = kDefaultStackTop - 48;
        for (uint32_t w : {fe_menu_index, fe_card_page_arg, fe_slot_mode, fe_card_word_a, fe_card_word_b}) h.write16(w, 0x99);
    }
};

TEST_F(CardMenu, OutcomeAndEntryModePickTheNextGameMode) {
    struct Case {
        uint32_t entry;      // a0 as the root passes it
        int32_t outcome;
        uint32_t mode;
    };
    const Case cases[] = {
        {0xFFFFFFFF, -1, fe_mode_cancel}, {0xFFFFFFFF, -4, 3}, {35, -1, 0}, {35, -4, 35},
        {21, -1, 21}, {21, -4, 21}, {0, -1, 21}, {7, -4, 21},
        {0xFFFFFFFF, -2, 3}, {35, -2, 3}, {21, -5, 0}, {0xFFFFFFFF, -5, 0},
        {0x00010023, -4, 35},     // only the low 16 bits count: 35
        {0x0000FFFF, -1, fe_mode_cancel},  // -1 as a halfword
        {0x00008000, -4, 3},      // negative as a halfword
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << std::hex << c.entry << std::dec << " outcome " << c.outcome);
        configure();
        outcome_ = {33, static_cast<uint32_t>(c.outcome)};
        EXPECT_EQ(run(card_menu_loop, {c.entry}), 0u);
        EXPECT_EQ(h.read16(game_mode), c.mode);
        EXPECT_EQ(overlays(), expected_overlays(33));
        EXPECT_LT(seq_of_mode_write(), seq_of_call(fe_worker_close));
        EXPECT_LT(seq_of_call(fe_worker_close), seq_of_call(res_card_request));
    }
}

TEST_F(CardMenu, OtherAnswersKeepTheScreenRunning) {
    // 0, positive answers and -3 change nothing; the outcome comes only in frame 60.
    uint32_t calls = 0;
    h.stand_in(menu_machine, [&calls, this](Host& host) {
        ++calls;
        static const int32_t answers[] = {0, 1, 5, -3, 0x7FFF};
        const int32_t a = frames >= 60 ? -2 : answers[calls % 5];
        host.ret(static_cast<uint32_t>(a));
    });
    EXPECT_EQ(run(card_menu_loop, {21}), 0u);
    EXPECT_EQ(h.read16(game_mode), 3u);
    EXPECT_EQ(overlays(), expected_overlays(60));
}

TEST_F(CardMenu, AnOutcomeDuringTheFadeOutKeepsItsCourse) {
    // The machine reports -1 from frame 33 on, in every phase: the fade-out is not restarted
    // and the mode is the same.
    outcome_ = {33, static_cast<uint32_t>(-1), true};
    EXPECT_EQ(run(card_menu_loop, {35}), 0u);
    EXPECT_EQ(h.read16(game_mode), 0u);
    EXPECT_EQ(overlays(), expected_overlays(33));
}

TEST_F(CardMenu, OpeningFrameOrderWorkerAndExit) {
    outcome_ = {31, static_cast<uint32_t>(-5)};
    EXPECT_EQ(run(card_menu_loop, {21}), 0u);
    EXPECT_EQ(presented.size(), 61u);

    // Opening words.
    EXPECT_EQ(h.read16(fe_menu_index), 0u);
    EXPECT_EQ(h.read16(fe_card_page_arg), 5u);
    EXPECT_EQ(h.read16(fe_slot_mode), 0u);
    EXPECT_EQ(h.read16(fe_card_word_a), 0u);
    EXPECT_EQ(h.read16(fe_card_word_b), 0u);
    EXPECT_EQ(h.calls_to(card_open).at(0).a[0], 0u);
    EXPECT_EQ(h.calls_to(fe_worker_create).at(0).a[0], fe_card_worker);
    // The fade words are set after the worker was created.
    const auto fade = h.writes_in(fe_fade_phase, fe_fade_level + 2);
    ASSERT_GE(fade.size(), 2u);
    EXPECT_GT(fade[0].seq, seq_of_call(fe_worker_create));
    EXPECT_EQ(fade[0].norm, fe_fade_phase);
    EXPECT_EQ(fade[0].value, 0u);
    EXPECT_EQ(fade[1].norm, fe_fade_level);
    EXPECT_EQ(fade[1].value, 30u);

    const std::vector<uint32_t> calls = screen_calls();
    const std::vector<uint32_t> start = {res_begin_screen, res_reset_gpu, card_open, fe_worker_create};
    const std::vector<uint32_t> frame = {res_begin_frame, res_service_frame, fade_step, card_menu_step,
                                         res_wait_gpu_idle, res_wait_vsync, fe_worker_turn, res_put_disp_env,
                                         res_put_draw_env, res_draw_ot};
    const std::vector<uint32_t> end = {res_begin_frame, res_service_frame, fade_step, fe_worker_close,
                                       res_card_request};
    ASSERT_EQ(calls.size(), start.size() + frame.size() * 61 + end.size());
    EXPECT_EQ(std::vector<uint32_t>(calls.begin(), calls.begin() + 4), start);
    for (uint32_t f = 0; f < 61; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(std::vector<uint32_t>(calls.begin() + 4 + frame.size() * f, calls.begin() + 4 + frame.size() * (f + 1)),
                  frame);
    }
    EXPECT_EQ(std::vector<uint32_t>(calls.end() - 5, calls.end()), end);
    expect_both_buffers_clear_black_from_the_opening();
    expect_presentation_of_the_chosen_buffers();
    for (const CallRecord& c : h.calls_to(res_wait_vsync)) {
        if (c.sp == loop_sp_) {
            EXPECT_EQ(c.a[0], 0u);
        }
    }
    EXPECT_EQ(h.calls_to(res_card_request).back().a[0], 9u);
    EXPECT_EQ(h.calls_to(res_card_request).back().a[1], 0u);
    EXPECT_EQ(switches(), 61u);
    EXPECT_EQ(turns.size(), 61u);
    EXPECT_EQ(closes(), 1u);
    EXPECT_EQ(h.read16(game_mode), 0u);
}

TEST_F(CardMenu, StepReturnsTheMachinesOutcomeInV0AndV1) {
    for (uint32_t v : {0u, 1u, 0xFFFFFFFFu, 0xFFFFFFFBu, 0x12345678u}) {
        SCOPED_TRACE(v);
        h.stand_in_value(menu_machine, v);
        h.set_reg(reg::v1, 0xDEAD);
        EXPECT_EQ(h.call(card_menu_step), v);
        EXPECT_EQ(h.reg(reg::v1), v);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
