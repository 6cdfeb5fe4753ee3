// The options screen (0x801369F4) and the kept best scores' reset (0x8013609C) and save
// (0x801360C8): cursor, toggles, audio mode, the reset question, the exit, the frame.
#include "pre_game.h"

namespace pftest {
namespace {

std::vector<Held> then(std::vector<Held> a, const std::vector<Held>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Options : public PreGame {
protected:
    void run() {
        base = h.vblanks();
        h.call(options_screen);
    }
    std::vector<uint32_t> lit(size_t k) const { return lit_in(base + k); }
    uint64_t base = 0;
};

TEST_F(Options, CursorAndToggles) {
    struct Case {
        const char* what;
        uint16_t vib1;                 // switches and audio mode at the start
        std::vector<Held> frames;      // ending on the exit item's confirm
        uint16_t vib1_after, vib2_after, audio_after;
        std::vector<uint32_t> audio_seen;
        std::vector<uint32_t> sounds;
    };
    const Case cases[] = {
        {"up wraps to the exit", 1, taps({pad_up, button_start}), 1, 0, 0, {}, {0, 165}},
        {"down wraps from the exit", 1, taps({pad_up, pad_down, pad_up, button_start}), 1, 0, 0, {}, {0, 0, 0, 165}},
        {"down to the exit", 1, taps({pad_down, pad_down, pad_down, pad_down, button_start}), 1, 0, 0, {},
         {0, 0, 0, 0, 165}},
        {"left toggles slot 0's switch", 1, taps({pad_left, pad_up, button_start}), 0, 0, 0, {}, {0, 0, 165}},
        {"right", 1, taps({pad_right, pad_up, button_start}), 0, 0, 0, {}, {0, 0, 165}},
        {"cross", 0, taps({button_cross, pad_up, button_start}), 1, 0, 0, {}, {0, 0, 165}},
        {"circle", 0, taps({button_circle, pad_up, button_start}), 1, 0, 0, {}, {0, 0, 165}},
        {"start does not toggle a switch", 1, taps({button_start, pad_up, button_start}), 1, 0, 0, {}, {0, 165}},
        {"only bit 0 flips", 2, taps({pad_left, pad_up, button_start}), 3, 0, 0, {}, {0, 0, 165}},
        {"pad 2 toggles too", 1, then(taps({pad_left}, 2), taps({pad_up, button_start})), 0, 0, 0, {}, {0, 0, 165}},
        {"slot 1's switch", 1, taps({pad_down, pad_right, pad_up, pad_up, button_start}), 1, 1, 0, {},
         {0, 0, 0, 0, 165}},
        {"a direction and a toggle act on the new item", 1,
         then({Held{pad_down | button_cross, 0}}, taps({pad_up, pad_up, button_start})), 1, 1, 0, {},
         {0, 0, 0, 0, 165}},
        {"up and down together stay", 1, then({Held{pad_up | pad_down, 0}, Held{}}, taps({pad_up, button_start})),
         1, 0, 0, {}, {0, 0, 0, 165}},
        {"audio mode with start", 1, taps({pad_down, pad_down, button_start, pad_down, pad_down, button_start}),
         1, 0, 1, {1}, {0, 0, 0, 0, 0, 165}},
        {"audio mode twice", 1,
         taps({pad_down, pad_down, pad_left, button_circle, pad_down, pad_down, button_start}), 1, 0, 0, {1, 0},
         {0, 0, 0, 0, 0, 0, 165}},
        {"holding a button acts once", 1, then({Held{pad_left, 0}, Held{pad_left, 0}, Held{pad_left, 0}},
                                               taps({pad_up, button_start})), 0, 0, 0, {}, {0, 0, 165}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        h.write16(vibration(0), c.vib1);
        h.write16(vibration(1), 0);
        script(c.frames);
        run();
        EXPECT_EQ(h.read16(vibration(0)), c.vib1_after);
        EXPECT_EQ(h.read16(vibration(1)), c.vib2_after);
        EXPECT_EQ(h.read16(audio_mode), c.audio_after);
        EXPECT_EQ(audio_seen, c.audio_seen) << "the new value is stored before it is applied";
        std::vector<uint32_t> applied;
        for (const CallRecord& a : h.calls_to(res_set_audio_mode)) applied.push_back(a.arg(0));
        EXPECT_EQ(applied, c.audio_seen);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(frames_shown(), c.frames.size() - 1) << "it leaves after the frame of the exit's confirm";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Options, AudioModeIsAppliedWithTheNewValueBeforeItsSound) {
    h.write16(audio_mode, 1);
    script(taps({pad_down, pad_down, pad_right, pad_up, pad_up, pad_up, button_start}));
    run();
    const auto applied = h.calls_to(res_set_audio_mode);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].arg(0), 0u);
    const auto seq = h.call_sequence();
    const auto at = std::find(seq.begin(), seq.end(), res_set_audio_mode);
    ASSERT_NE(at + 1, seq.end());
    EXPECT_EQ(*(at + 1), res_play_sound);
}

TEST_F(Options, ListShowsTheSettings) {
    struct Case {
        uint16_t vib1, vib2, audio;
        uint32_t value1, value2, audio_text;
    };
    const Case cases[] = {
        {1, 0, 0, gv_opt_on, gv_opt_off, gv_opt_audio_0},
        {0, 0xFFFF, 1, gv_opt_off, gv_opt_on, gv_opt_audio_1},
        {0x100, 2, 0x8000, gv_opt_on, gv_opt_on, gv_opt_audio_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vib1 << " " << c.vib2 << " " << c.audio);
        fresh();
        h.write16(vibration(0), c.vib1);
        h.write16(vibration(1), c.vib2);
        h.write16(audio_mode, c.audio);
        script(then({Held{}, Held{pad_down, 0}}, taps({pad_up, pad_up, button_start})));
        run();
        struct Want {
            uint32_t str;
            int32_t x, y;
        };
        const Want want[] = {{gv_opt_vib_1, 102, 148}, {c.value1, 270, 148}, {gv_opt_vib_2, 102, 162},
                             {c.value2, 270, 162},     {c.audio_text, 156, 176}, {gv_opt_reset, 126, 190},
                             {gv_opt_exit, 156, 204}};
        for (size_t frame : {0u, 1u}) {
            const auto t = texts_in(base + frame);
            ASSERT_EQ(t.size(), 7u);
            for (size_t i = 0; i < 7; ++i) {
                EXPECT_EQ(t[i].str, want[i].str) << i;
                EXPECT_EQ(t[i].x, want[i].x) << i;
                EXPECT_EQ(t[i].y, want[i].y) << i;
                EXPECT_EQ(t[i].style, 0u);
                const bool on = frame == 0 ? i < 2 : (i == 2 || i == 3);   // item 0, then item 1
                EXPECT_EQ(t[i].colour, on ? colour_lit : colour_dim) << frame << " " << i;
            }
        }
    }
}

TEST_F(Options, ResetQuestion) {
    const std::vector<Held> open = taps({pad_down, pad_down, pad_down, button_start});   // question from frame 7
    struct Case {
        const char* what;
        std::vector<Held> frames;
        bool reset;
        std::vector<uint32_t> sounds;
        size_t back_frame;             // a frame showing the list again with item 3 lit
    };
    const Case cases[] = {
        {"answer 16 restores the defaults", then(open, taps({button_start, pad_down, button_start})), true,
         {0, 0, 0, 0, 108, 0, 165}, 9},
        {"answer 17 changes nothing", then(open, taps({pad_down, button_start, pad_down, button_start})), false,
         {0, 0, 0, 0, 0, 165, 0, 165}, 11},
        {"up toggles to 17", then(open, taps({pad_up, button_start, pad_down, button_start})), false,
         {0, 0, 0, 0, 0, 165, 0, 165}, 11},
        {"down twice is back on 16", then(open, taps({pad_down, pad_down, button_start, pad_down, button_start})), true,
         {0, 0, 0, 0, 0, 0, 108, 0, 165}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        h.write32(play(play_rec::saved_best_2), 1);
        h.write32(play(play_rec::saved_best_3), 2);
        h.write32(kResults + results_rec::best_2, 3);
        h.write32(kResults + results_rec::best_3, 4);
        script(c.frames);
        run();
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(h.read32(play(play_rec::saved_best_2)), c.reset ? 50000u : 1u);
        EXPECT_EQ(h.read32(play(play_rec::saved_best_3)), c.reset ? 20000u : 2u);
        EXPECT_EQ(h.read32(kResults + results_rec::best_2), c.reset ? 50000u : 3u);
        EXPECT_EQ(h.read32(kResults + results_rec::best_3), c.reset ? 20000u : 4u);
        EXPECT_EQ(lit(c.back_frame), std::vector<uint32_t>{gv_opt_reset});
        // The question opens on answer 16.
        const auto q = texts_in(base + 7);
        ASSERT_EQ(q.size(), 3u);
        EXPECT_EQ(q[0].str, gv_opt_reset);
        EXPECT_EQ(q[0].x, 126);
        EXPECT_EQ(q[0].y, 158);
        EXPECT_EQ(q[0].style, 1u);
        EXPECT_EQ(q[0].colour, colour_lit);
        EXPECT_EQ(q[1].str, gv_answer_yes);
        EXPECT_EQ(q[1].x, 174);
        EXPECT_EQ(q[1].y, 172);
        EXPECT_EQ(q[1].style, 0u);
        EXPECT_EQ(q[1].colour, colour_lit);
        EXPECT_EQ(q[2].str, gv_answer_no);
        EXPECT_EQ(q[2].x, 180);
        EXPECT_EQ(q[2].y, 186);
        EXPECT_EQ(q[2].colour, colour_dim);
    }
}

TEST_F(Options, FrameLinksThePictureAndLeavesFrameCountAndScrollAlone) {
    h.write32(buf_index, 1);
    script(taps({pad_up, button_start}));
    run();
    EXPECT_EQ(h.read32(frame_count), 100u);
    EXPECT_EQ(scroll_seen, (std::vector<uint32_t>{777, 777, 777}));
    // Each frame starts a fresh table and packet area (the frame service stand-in).
    EXPECT_EQ(h.read32(packet_ptr), kPackets + 24);
    EXPECT_EQ(h.read32(kOtEntry), 0x04000000u | (kPackets & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPackets), 0x05ABCDEFu);
    for (uint32_t p : {kPackets}) {
        EXPECT_EQ(h.read32(p + 4), picture_draw_mode);
        EXPECT_EQ(h.read8(p + 11), picture_command);
        EXPECT_EQ(h.read32(p + 12), (24u << 16) | 64u);
        EXPECT_EQ(h.read32(p + 16), picture_clut << 16);
        EXPECT_EQ(h.read32(p + 20), (110u << 16) | 256u);
    }
    const std::vector<uint32_t> frame = {res_service_frame, pad_decode, pad_upkeep, res_begin_text_frame, backdrop};
    auto seq = h.call_sequence();
    seq.resize(frame.size());
    EXPECT_EQ(seq, frame);
    expect_presents(1);
    EXPECT_EQ(h.calls_to(res_service_file_load).size(), 3u);
}

TEST_F(Options, EveryVisitStartsOnTheFirstItem) {
    script(taps({pad_up, button_start}));
    run();
    h.clear_records();
    texts.clear();
    pad_frame = 0;
    script(then({Held{}}, taps({pad_up, button_start})));
    run();
    EXPECT_EQ(lit(0), (std::vector<uint32_t>{gv_opt_vib_1, gv_opt_off}));
}

TEST_F(Options, StrayCaseWordLeavesThroughTheJump) {
    constexpr uint32_t stray = 0x80100000;
    h.write32(gv_options_cases + 4 * 5, stray);
    const auto reached = h.ends_run_at(stray, "stray");
    // Cursor 5 is never reached through the list; a table word for item 4 is.
    h.write32(gv_options_cases + 4 * 4, stray);
    script(taps({pad_up}));
    run();
    EXPECT_EQ(*reached, 1u);
    EXPECT_EQ(frames_shown(), 1u);
}

TEST_F(Options, KeptBestScoresResetAndSave) {
    h.write32(play(play_rec::saved_best_2), 12345);
    h.write32(play(play_rec::saved_best_3), 678);
    h.call(save_best);
    EXPECT_EQ(h.read32(kResults + results_rec::best_2), 12345u);
    EXPECT_EQ(h.read32(kResults + results_rec::best_3), 678u);
    h.call(store_default_best);
    EXPECT_EQ(h.read32(play(play_rec::saved_best_2)), 50000u);
    EXPECT_EQ(h.read32(play(play_rec::saved_best_3)), 20000u);
    EXPECT_EQ(h.read32(kResults + results_rec::best_2), 50000u);
    EXPECT_EQ(h.read32(kResults + results_rec::best_3), 20000u);
    EXPECT_EQ(h.read32(kResults + results_rec::used), 0u) << "the fresh mark is not touched";
    h.write32(kResults + results_rec::best_2, 1);
    h.call(save_best);
    EXPECT_EQ(h.read32(kResults + results_rec::best_2), 50000u);
}

}  // namespace
}  // namespace pftest
