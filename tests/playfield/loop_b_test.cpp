// Gameplay loop B (0x8013DB7C) with every routine it calls stood in: its set-up calls and the
// view, the order of a frame's calls, ship 0 sinking from counter 1665 to 1791, the prompt's
// place, the presentation of the current buffer, and which presses skip.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "tests/playfield/frame_bufs.h"
#include "tests/playfield/pad_words.h"

namespace {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t ship0_y = gv_player_models + obj_rec::pos + 4;

class LoopB : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.log_writes(false);
        install_vsync_services(h);
        for (uint32_t pc : {play_start, clear_markers, demo_player_setup, cursor_step, lineup_setup, reset_texts,
                            res_make_view_matrix, init_play, pad_upkeep, read_sticks, demo_input, res_service_frame,
                            res_begin_text_frame, res_draw_world, res_draw_world_b, lineup, highscore_panel,
                            draw_player_shots, stick_models, demo_overlay, marker_pass, prompt_line, res_play_sound,
                            backdrop, step_text_box, draw_messages, res_wait_gpu_idle, res_put_disp_env,
                            res_put_draw_env, res_draw_ot, res_service_file_load})
            h.stand_in_value(pc, 0, h.name_of(pc));
        h.stand_in(player_step, [this](Host& x) { y_seen[x.read32(frame_count)] = static_cast<int32_t>(x.read32(ship0_y)); },
                   "player_step");
        h.stand_in(pad_decode, [this](Host& x) {
            const auto it = held.find(x.read32(frame_count) + 1);
            const uint32_t p1 = it != held.end() && it->second.first == 1 ? it->second.second : 0;
            const uint32_t p2 = it != held.end() && it->second.first == 2 ? it->second.second : 0;
            write_pad_words(x, p1, p2);
        }, "pad_decode");
        h.write32(gv_main + main_rec::buf_index, 1);
        write_pad_words(h, 0, 0);
        write_pad_words(h, 0, 0);
    }
    std::map<uint32_t, int32_t> y_seen;                      // counter -> ship 0's y at the player step
    std::map<uint32_t, std::pair<int, uint32_t>> held;      // counter of the frame -> pad, buttons
};

TEST_F(LoopB, SetUpThenFramesInTheirOrder) {
    h.call(loop_b);
    const auto seq = h.call_sequence();
    const std::vector<uint32_t> setup = {play_start, clear_markers, demo_player_setup, cursor_step, lineup_setup,
                                         reset_texts, res_make_view_matrix, init_play};
    ASSERT_GT(seq.size(), setup.size());
    EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + setup.size()), setup);
    EXPECT_EQ(h.calls_to(cursor_step).at(0).arg(0), 0u);
    const CallRecord view = h.calls_to(res_make_view_matrix).at(0);
    EXPECT_EQ(view.arg(0), gv_main + main_rec::view_eye);
    EXPECT_EQ(view.arg(1), gv_main + main_rec::view_at);
    EXPECT_EQ(view.arg(2), gv_view_matrix);
    EXPECT_EQ(view.arg(3), gv_view_aux);
    EXPECT_EQ(view.arg(4), 0u);
    EXPECT_EQ(h.read_bytes(gv_main + main_rec::view_eye, 6), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(h.read16(gv_main + main_rec::view_at + 4), 4096u);
    // The first frame, counter 1, in the phase of play.
    const std::vector<uint32_t> frame = {pad_decode, pad_upkeep, read_sticks, demo_input, res_service_frame,
                                         res_begin_text_frame, res_draw_world, res_draw_world_b, player_step,
                                         draw_player_shots, stick_models, demo_overlay, marker_pass, backdrop,
                                         step_text_box, draw_messages, res_wait_gpu_idle, res_wait_vsync,
                                         res_put_disp_env, res_put_draw_env, res_draw_ot, res_service_file_load};
    EXPECT_EQ(std::vector<uint32_t>(seq.begin() + setup.size(), seq.begin() + setup.size() + frame.size()), frame);
    // Every presentation shows buffer 1, the index the resident frame routines keep.
    for (const CallRecord& c : h.calls_to(res_put_disp_env)) EXPECT_EQ(c.arg(0), frame_buf_field(1, frame_buf_rec::disp_env));
    for (const CallRecord& c : h.calls_to(res_put_draw_env)) EXPECT_EQ(c.arg(0), frame_buf_field(1, frame_buf_rec::draw_env));
    for (const CallRecord& c : h.calls_to(res_draw_ot)) EXPECT_EQ(c.arg(0), frame_buf_field(1, frame_buf_rec::ot_last));
    for (const CallRecord& c : h.calls_to(prompt_line)) {
        EXPECT_EQ(c.arg(0), 200u);
        EXPECT_EQ(c.arg(1), 26u);
    }
    EXPECT_EQ(h.calls_to(res_draw_ot).size(), 2945u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(LoopB, ShipZeroSinksFrom1665To1791) {
    h.write32(ship0_y, 0);
    h.call(loop_b);
    EXPECT_EQ(y_seen.at(1664), 0);
    EXPECT_EQ(y_seen.at(1665), -32);
    EXPECT_EQ(y_seen.at(1791), -32 * 127);
    EXPECT_EQ(y_seen.count(1792), 0u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(ship0_y)), -4064);
}

TEST_F(LoopB, OnlyNewCrossOrCirclePressesSkip) {
    struct Case {
        const char* name;
        int pad;
        uint32_t buttons;
        bool skips;
    };
    const Case cases[] = {
        {"start", 1, button_start, false},
        {"square", 2, button_square, false},
        {"cross", 1, button_cross, true},
        {"circle on pad 2", 2, button_circle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        held.clear();
        held[10] = {c.pad, c.buttons};
        h.call(loop_b);
        EXPECT_EQ(h.calls_to(player_step).size(), c.skips ? 10u : 1791u);
        EXPECT_EQ(h.calls_to(res_play_sound).size(), c.skips ? 2u : 1u);
    }
}

}  // namespace
