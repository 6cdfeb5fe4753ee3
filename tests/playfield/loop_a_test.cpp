// Gameplay loop A run over real frames: the preparation, the start texts on their exact
// start delays, the Start test that opens the quit prompt, the end test with the
// end-of-play step, the two ways out and the presentation of the last frame.
#include <algorithm>

#include "tests/playfield/play_fixture.h"

namespace psxhost {
namespace {

class LoopATest : public PlayTest {
protected:
    // Runs loop A for n vertical blanks (the prompt's frames count too).
    Outcome run(uint64_t n) {
        h.start(loop_a);
        return h.run_frames(n);
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
};

TEST_F(LoopATest, PreparesThePlayOnceAndFixesTheView) {
    set_slots(1, 0);
    run(3);
    EXPECT_EQ(count(play_start), 1u);
    EXPECT_EQ(count(clear_markers), 1u);
    EXPECT_EQ(count(reset_texts), 1u);
    EXPECT_EQ(count(init_play), 1u);
    const auto views = h.calls_to(res_make_view_matrix);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].a[0], gv_main + main_rec::view_eye);
    EXPECT_EQ(views[0].a[1], gv_main + main_rec::view_at);
    EXPECT_EQ(views[0].a[2], gv_view_matrix);
    EXPECT_EQ(views[0].a[3], gv_view_aux);
    EXPECT_EQ(views[0].stack[0], 0u);
    EXPECT_EQ(h.read_bytes(gv_main + main_rec::view_eye, 14),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10}));
}

TEST_F(LoopATest, EachFrameCallsItsPassesInOrderAndPresentsTheCurrentBuffer) {
    set_slots(1, 0);
    h.write32(gv_main + main_rec::frame_count, 7);
    run(2);
    // The calls loop A makes in the first frame, from the pad decoder to the loader step
    // (the calls its callees make are left out).
    std::vector<uint32_t> seq;
    bool in = false;
    for (const CallRecord& c : h.calls()) {
        if (c.ra < loop_a || c.ra >= draw_box) continue;
        if (c.pc == pad_decode) in = true;
        if (!in) continue;
        seq.push_back(c.pc);
        if (c.pc == res_service_file_load) break;
    }
    EXPECT_EQ(seq, (std::vector<uint32_t>{
                       pad_decode, pad_upkeep, read_sticks, 0x80138934, aim_chase_targets, res_service_frame,
                       res_begin_text_frame, res_draw_world, res_draw_world_b, player_step, object_pass, draw_player_shots,
                       draw_object_shots, marker_pass, spawn_step, backdrop, hud_panel, edge_warnings, set_text_style,
                       step_text_box, draw_messages, time_panel, reset_end_of_play, res_wait_gpu_idle, res_wait_vsync,
                       res_put_disp_env, res_put_draw_env, res_draw_ot, res_service_file_load}));
    const auto styles = h.calls_to(set_text_style);
    EXPECT_EQ(std::count_if(styles.begin(), styles.end(),
                            [](const CallRecord& c) { return c.ra >= loop_a && c.ra < draw_box && c.a[0] == 2; }),
              2)
        << "once in each frame";
    EXPECT_GE(h.read32(gv_main + main_rec::frame_count), 8u) << "counted on from the root's value";
    const uint32_t b = frames->presented.at(0).buffer;
    EXPECT_EQ(h.calls_to(res_put_disp_env)[0].a[0], frame_buf_field(b, frame_buf_rec::disp_env));
    EXPECT_EQ(h.calls_to(res_put_draw_env)[0].a[0], frame_buf_field(b, frame_buf_rec::draw_env));
    EXPECT_EQ(h.calls_to(res_draw_ot)[0].a[0], frame_buf_field(b, frame_buf_rec::ot_last));
}

TEST_F(LoopATest, TheCellGridClearTouchesItsSixteenWordsOnly) {
    h.fill(gv_cell_grid - 4, 72, 0xAB);
    h.call(0x80138934);
    EXPECT_EQ(h.read_bytes(gv_cell_grid, 64), std::vector<uint8_t>(64, 0));
    EXPECT_EQ(h.read32(gv_cell_grid - 4), 0xABABABABu);
    EXPECT_EQ(h.read32(gv_cell_grid + 64), 0xABABABABu);
}

TEST_F(LoopATest, StartTextsOpenOnTheExactStartDelays) {
    set_slots(0, 1);
    run(200);
    EXPECT_EQ(text_box_frames, (std::vector<uint32_t>{60, 180}));
    const auto texts = h.calls_to(open_text_box);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(texts[0].a, texts[0].a + 4), (std::vector<uint32_t>{156, 112, gv_start_text_1, 100}));
    EXPECT_EQ(std::vector<uint32_t>(texts[1].a, texts[1].a + 4), (std::vector<uint32_t>{168, 112, gv_start_text_2, 100}));
}

// The Start test of the first frame: the held words left by the decode before the loop,
// the pad words decoded in the frame, the slot states, and whether the quit prompt opens
// (it is then confirmed on its first frame with CROSS: play on).
struct StartCase {
    const char* name;
    Pads before, now;
    uint8_t state0, state1;
    bool prompt;
};

TEST_F(LoopATest, StartNewlyPressedWithASlotInPlayOpensThePrompt) {
    const StartCase cases[] = {
        {"pad 1 presses Start", {}, {button_start, 0}, 1, 0, true},
        {"pad 2 presses Start with only slot 0 in play", {}, {0, button_start}, 1, 0, true},
        {"pad 1 Start held over from the decode before", {button_start, 0}, {button_start, 0}, 1, 0, false},
        {"Start with other buttons", {}, {button_start | button_circle, 0}, 0, 3, true},
        {"another button only", {}, {button_cross, button_circle}, 1, 1, false},
        {"both slots out", {}, {button_start, button_start}, 0, 0, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        audio->played.clear();
        decodes = 0;
        h.write32(gv_pad1_held, c.before.pad1);
        h.write32(gv_pad2_held, c.before.pad2);
        h.write16(gv_play + play_rec::end_request, 0);
        h.write16(gv_endgame_frame, 0);
        set_slots(c.state0, c.state1);
        // Frame 1: now; the prompt's first decode: CROSS on pad 1.
        pads = {c.now, Pads{button_cross | c.now.pad1, c.now.pad2}, Pads{}};
        run(4);
        EXPECT_EQ(prompts(), c.prompt ? 1u : 0u);
        EXPECT_EQ(sounds(3), c.prompt ? 2u : 0u) << "the prompt's opening sound and its confirm";
        EXPECT_EQ(end_request(), 0u);
        EXPECT_EQ(variant(), static_cast<int16_t>(play_variant_free));
    }
}

TEST_F(LoopATest, QuittingThroughThePromptLeavesAfterPresentingTheFrame) {
    set_slots(1, 1);
    pads = {{},
            {0, button_start},
            {0, button_start},
            {0, pad_down | button_start},
            {0, pad_down | button_start | button_circle},
            {}};
    h.set_reg(reg::s0, 0x5000);
    h.set_reg(reg::s5, 0x5005);
    h.start(loop_a);
    ASSERT_EQ(h.run(), Outcome::Returned) << h.stop_reason();
    EXPECT_EQ(prompts(), 1u);
    EXPECT_EQ(variant(), static_cast<int16_t>(play_variant_quit));
    EXPECT_EQ(end_request(), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.reg(reg::s0), 0x5000u);
    EXPECT_EQ(h.reg(reg::s5), 0x5005u);
    // The leaving path presents the frame built before the prompt, without the loader step.
    const auto seq = h.call_sequence();
    const auto at = std::find(seq.begin(), seq.end(), quit_prompt);
    ASSERT_NE(at, seq.end());
    const std::vector<uint32_t> after(at + 1, seq.end());
    std::vector<uint32_t> tail(after.end() - 5, after.end());
    EXPECT_EQ(tail, (std::vector<uint32_t>{res_wait_gpu_idle, res_wait_vsync, res_put_disp_env, res_put_draw_env,
                                           res_draw_ot}));
    EXPECT_TRUE(audio->loops_stopped.empty()) << "no end-of-play sound was running";
}

TEST_F(LoopATest, PlayingOnFromThePromptKeepsTheLoopGoing) {
    set_slots(1, 0);
    pads = {{}, {button_start, 0}, {button_start, 0}, {button_start | button_cross, 0}, {}};
    run(30);
    EXPECT_EQ(prompts(), 1u);
    EXPECT_EQ(end_request(), 0u);
    EXPECT_EQ(variant(), static_cast<int16_t>(play_variant_free));
    EXPECT_GT(h.read32(gv_main + main_rec::frame_count), 20u);
}

// Both slots out: the end-of-play step runs every frame from its first frame on (the
// reset kept it at 0 while a slot was in play); a Start press sets nothing; the loop leaves
// when the step answers 1, before the quit test, presenting the frame without the loader
// step.
TEST_F(LoopATest, EndOfPlayRunsWhileBothSlotsAreOutAndEndsTheLoop) {
    set_slots(1, 0);
    h.on_vblank([this] {
        if (h.read32(gv_main + main_rec::frame_count) == 5) set_slots(0, 0);
        // A request standing when the step answers 1 opens no prompt.
        if (h.read16(gv_endgame_frame) == 420) h.write16(gv_play + play_rec::end_request, 1);
    });
    pads = {{}, {}, {}, {}, {}, {}, {}, {button_start, button_start}, {}};
    h.start(loop_a);
    ASSERT_EQ(h.run(), Outcome::Returned) << h.stop_reason();
    EXPECT_EQ(prompts(), 0u);
    EXPECT_EQ(sounds(3), 0u);
    EXPECT_EQ(end_request(), 1u);
    EXPECT_EQ(h.call_count(end_of_play), 421u) << "c runs from 1 to 421";
    EXPECT_EQ(audio->loops_started.size(), 1u);
    EXPECT_EQ(audio->loops_started[0].id, 0x50u);
    EXPECT_EQ(h.calls_to(burst_objects).size(), 1u) << "the live objects burst once";
    const auto seq = h.call_sequence();
    EXPECT_EQ(std::count(seq.begin(), seq.end(), res_service_file_load) + 1,
              std::count(seq.begin(), seq.end(), res_draw_ot));
    EXPECT_EQ(seq.back(), res_draw_ot);
}

// The time panel ends the play in the frame in which Start is newly pressed: the request is
// set before the panel runs, the end-of-play step's first frame starts its looping sound,
// and the prompt opens in the same frame. Quitting there stops that sound as the step would
// at its frame 119; playing on leaves it to the step.
TEST_F(LoopATest, QuittingInTheFrameThePlayEndsStopsTheLoopingSound) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "play on");
        h.clear_records();
        audio->loops_started.clear();
        audio->loops_stopped.clear();
        decodes = 0;
        h.write32(gv_pad1_held, 0);
        h.write32(gv_pad2_held, 0);
        h.write16(gv_endgame_frame, 0);
        h.write16(gv_play + play_rec::variant, play_variant_timed);
        set_slots(1, 0);
        // The time panel counts once the start delay of 300 frames is over: it shows 2, 1
        // and 0 in frames 300, 301 and 302, and in frame 302 it ends the play.
        h.write32(gv_play + play_rec::time_left, 2);
        std::vector<Pads> script(301, Pads{});
        script.push_back({button_start, 0});                                    // frame 302
        script.push_back({button_start, 0});                                    // prompt frame 1
        script.push_back(quit ? Pads{button_start | pad_up, 0} : Pads{button_start | button_cross, 0});
        script.push_back(quit ? Pads{button_start | pad_up | button_cross, 0} : Pads{});
        script.push_back({});
        pads = script;
        h.start(loop_a);
        const Outcome o = h.run_frames(450);
        EXPECT_EQ(prompts(), 1u);
        const auto glyphs = time_glyphs();
        ASSERT_GE(glyphs.size(), 5u);
        EXPECT_EQ(std::vector<uint32_t>(glyphs.end() - 5, glyphs.end()), (std::vector<uint32_t>{0, 0, 10, 0, 0}))
            << "00:00 shown last";
        ASSERT_EQ(audio->loops_started.size(), 1u);
        const uint32_t handle = audio->loops_started[0].handle;
        if (quit) {
            EXPECT_EQ(o, Outcome::Returned);
            EXPECT_EQ(variant(), static_cast<int16_t>(play_variant_quit));
            ASSERT_EQ(audio->loops_stopped.size(), 1u);
            EXPECT_EQ(audio->loops_stopped[0].id, 0x50u);
            EXPECT_EQ(audio->loops_stopped[0].handle, handle);
            EXPECT_TRUE(audio->running().empty());
        } else {
            EXPECT_EQ(o, Outcome::FramesElapsed);
            EXPECT_EQ(variant(), static_cast<int16_t>(play_variant_timed));
            ASSERT_EQ(audio->loops_stopped.size(), 1u) << "the step stops it at its frame 119";
            EXPECT_EQ(audio->loops_stopped[0].handle, handle);
        }
    }
}

}  // namespace
}  // namespace psxhost
