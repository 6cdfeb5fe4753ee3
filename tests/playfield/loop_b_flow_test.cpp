// Whole-flow run of gameplay loop B, the demonstration sequence: the gameplay set-up binds
// the models of a synthetic pack, then loop B runs over real frames from its set-up through
// its three phases (scripted play, the line-up, the saved best scores) to its own end, and
// again with a skip (cross or circle, on either pad) in each phase. Every routine the module
// carries runs as translated: loop B, the demonstration input driving slot 0, the cursor and
// its overlay, the stick models, the line-up with the object passes, the pad decoder with the
// actuator timer, the stick reader, the player step. The module's routines it does not carry
// yet are the host library's stand-ins, or here (the prompt line, the best-score panel, the
// marker add and the object passes), each only while no loaded module exports its pc; the
// resident program is the host library's (frames and presentation, vertical blanks, 3D,
// view, model, text and sound routines, the controller library and the results record).
//
// The receive buffers of both controllers are written at each vertical blank from a script of
// presses by frame (the loop's counter at that blank); the sticks stay at rest, so slot 0's
// sticks are the demonstration's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow_services.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/heap.h"
#include "host/resident/model_draw_services.h"
#include "host/testing/pad_buffers.h"
#include "host/resident/pad_library.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/results_record.h"
#include "host/resident/scene_body_services.h"
#include "host/standins/playfield.h"
#include "host/resident/text_services.h"
#include "host/resident/view_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t kShipMatrix = 0x80141000;
constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }
constexpr uint32_t templ(uint32_t k) { return gv_obj_templates + obj_rec::size * k; }
constexpr uint32_t lineup_case_blocks[obj_kind_count] = {0x8013D9BC, 0x8013D9DC, 0x8013D9FC, 0x8013DA1C,
                                                         0x8013DA3C};

// What the frame with counter c (after loop B's increment) showed.
struct Frame {
    uint32_t counter = 0;
    int8_t sticks[4] = {};           // slot 0's stick bytes after the frame
    uint16_t aim_mag = 0;
    uint32_t cursor_target = 0;
    int32_t template_x[obj_kind_count] = {};
};

class LoopBFlow : public pftest::FlowTest {
protected:
    void SetUp() override {
        load_with_services(false);    // some 3000 frames
        for (uint32_t pc : {res_game_reset_a, res_game_reset_b, res_printf, res_draw_world, res_draw_world_b,
                            res_draw_model_d, res_service_file_load, res_prepare_model, res_prepare_model_b, res_update_model})
            h.stand_in_value(pc, 0, h.name_of(pc));

        const ModelPack pack = make_model_pack(kKeyCounts);
        h.write_bytes(gv_model_pack, pack.bytes.data(), pack.bytes.size());
        lay_out_module_data();
        PadController& p1 = pads->ports.at(0x00);
        p1.states = {6};
        p1.modes = {4, 7};
        p1.actuators = {{1, 2}, {1, 1}};
        pads->ports.at(0x10).states = {0};
        write_pad_buf(h, gv_pad_buf, PadBufFrame{});
        write_pad_buf(h, gv_pad_buf2, PadBufFrame{});
        h.call(pad_decode);                  // nothing held before the first frame
        h.on_vblank([this] { at_vblank(); });
        h.call(gameplay_setup);
        h.clear_records();
    }

    // The module image's data the routines read: glyph cases, kind stats, the line-up's case
    // table and labels, the captions.
    void lay_out_module_data() {
        for (uint32_t c = 0x20; c <= 0x64; ++c) {
            const uint32_t k = (c >= '0' && c <= '9') ? 0x801383EC : (c >= 'A' && c <= 'Z') ? 0x801383F4 : 0x80138418;
            h.write32(gv_glyph_cases_12 + 4 * (c - 0x20), k);
        }
        for (uint32_t c = 0x20; c <= 0x5A; ++c) {
            const uint32_t k = (c >= '0' && c <= '9') ? 0x8013852C : (c >= 'A' && c <= 'Z') ? 0x80138534 : 0x80138538;
            h.write32(gv_glyph_cases_8 + 4 * (c - 0x20), k);
        }
        for (uint32_t k = 0; k < obj_kind_count; ++k) {
            h.write16(gv_kind_stats + 4 * k, 3);
            h.write16(gv_kind_stats + 4 * k + 2, 100);
            h.write32(gv_lineup_cases + 4 * k, lineup_case_blocks[k]);
            h.write_string(gv_lineup_labels + lineup_label_stride * k, "KIND");
        }
        for (uint32_t t : {gv_label_l1, gv_label_l2, gv_label_r1, gv_label_r2, gv_label_mark}) h.write_string(t, "LABEL");
        h.write32(ship(0) + obj_rec::matrix, kShipMatrix);
        h.write32(ship(1) + obj_rec::matrix, kShipMatrix + matrix_rec::size);
        for (uint32_t k = 0; k < obj_kind_count; ++k)
            h.write32(templ(k) + obj_rec::matrix, kShipMatrix + matrix_rec::size * (2 + k));
        for (uint32_t i = 0; i < 2; ++i) h.write32(slot(i) + slot_rec::pad_buf, i == 0 ? gv_pad_buf : gv_pad_buf2);
    }

    // At each vertical blank: what the frame just presented showed, then the buttons of the
    // next frame (a press is held for one frame).
    void at_vblank() {
        const uint32_t c = h.read32(frame_count);
        Frame f;
        f.counter = c;
        for (int j = 0; j < 4; ++j) f.sticks[j] = static_cast<int8_t>(h.read8(slot(0) + slot_rec::stick + j));
        f.aim_mag = static_cast<uint16_t>(h.read16(slot(0) + slot_rec::aim_mag));
        f.cursor_target = h.read32(gv_cursor + cursor_rec::target);
        for (uint32_t k = 0; k < obj_kind_count; ++k) f.template_x[k] = static_cast<int32_t>(h.read32(templ(k) + obj_rec::pos));
        shown.push_back(f);
        PadBufFrame p1, p2;
        const auto it = presses.find(c);
        if (it != presses.end()) (it->second.first == 1 ? p1 : p2).buttons = it->second.second;
        write_pad_buf(h, gv_pad_buf, p1);
        write_pad_buf(h, gv_pad_buf2, p2);
    }

    size_t sounds(uint32_t id) const {
        size_t n = 0;
        for (const CallRecord& c : h.calls_to(res_play_sound)) n += c.arg(0) == id;
        return n;
    }
    // The counters of the frames in which pc was called.
    std::vector<uint32_t> counters_of(uint32_t pc) const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(pc)) out.push_back(counter_at(c.seq));
        return out;
    }
    uint32_t counter_at(uint64_t seq) const {
        // The frame of a call: the last res_service_frame before it gives the frame's number.
        uint32_t n = 0;
        for (const CallRecord& c : h.calls_to(res_service_frame)) {
            if (c.seq > seq) break;
            ++n;
        }
        return n;
    }

    static constexpr uint32_t kKeyCounts[3] = {2, 1, 3};
    std::map<uint32_t, std::pair<int, uint16_t>> presses;   // counter at the blank -> pad, buttons
                                                            // held in the frame after it
    psxhost::Recorded<Frame> shown{"the frames shown"};
};

TEST_F(LoopBFlow, RunsItsThreePhasesToItsOwnEndAfterFrame2944) {
    h.call(loop_b);
    EXPECT_EQ(h.read32(frame_count), 2945u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(gv_play + play_rec::variant)), play_variant_loop_b);
    // 2945 frames, each presented once, the loader stepped after all but the last.
    EXPECT_EQ(h.calls_to(res_service_frame).size(), 2945u);
    EXPECT_EQ(h.calls_to(res_draw_ot).size(), 2945u);
    EXPECT_EQ(h.calls_to(res_service_file_load).size(), 2944u);
    EXPECT_EQ(h.calls_to(backdrop).size(), 2944u) << "the last frame skips the overlay, text box and messages";
    EXPECT_EQ(sounds(0), 1u) << "one sound 0, at the frame limit";
    // The phases: the player step through 1791, the line-up 1792..2623, the scores to the end.
    EXPECT_EQ(h.calls_to(player_step).size(), 1791u);
    EXPECT_EQ(h.calls_to(lineup).size(), 832u);
    EXPECT_EQ(h.calls_to(highscore_panel).size(), 322u);
    EXPECT_EQ(h.calls_to(prompt_line).size(), 1472u) << "32 frames on, 32 off, from counter 32";

    // Slot 0 followed the script: the left y stick eased toward the sine in the first row,
    // the right pair with its deflection in the fourth; from 0x680 on everything eases back.
    ASSERT_EQ(shown.size(), 2945u);
    const Frame& f32 = shown[0x20];     // the counter read at the blank after frame 0x20
    EXPECT_EQ(f32.counter, 0x21u);
    EXPECT_GT(f32.sticks[3], 100) << "left y near the crest of the sine";
    EXPECT_EQ(f32.sticks[0], 0);
    bool right_moved = false;
    for (uint32_t c = 0x281; c < 0x380; ++c) right_moved |= shown[c - 1].aim_mag > 100;
    EXPECT_TRUE(right_moved);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(shown[0x700 - 1].sticks[j], 0) << j;
    // The cursor's targets in turn: 1, 2, 3 while marker 0 lives, 0 from 0x480.
    EXPECT_EQ(shown[0x10].cursor_target, 1u);
    EXPECT_EQ(shown[0x300].cursor_target, 2u);
    EXPECT_EQ(shown[0x3B0].cursor_target, 3u);
    EXPECT_EQ(shown[0x500].cursor_target, 0u);
    EXPECT_EQ(sounds(0x24), 3u);
    // The two scripted markers.
    EXPECT_EQ(h.calls_to(add_marker).size(), 2u);
    // The stick models drew four models a frame up to counter 1920.
    EXPECT_EQ(h.calls_to(res_draw_model_d).size() - 2 * 832, 4u * 1920);
    // The line-up: every template arrived at -768 and left for -4096 from 2432 on.
    for (uint32_t k = 0; k < obj_kind_count; ++k) {
        EXPECT_EQ(shown[2431 - 1].template_x[k], -768) << k;
        EXPECT_EQ(shown[2500 - 1].template_x[k], -768 - 32 * (2500 - 2431)) << k;
        EXPECT_EQ(shown[2623 - 1].template_x[k], -4096) << k;
    }
}

// A skip press in each phase: the frame it is held in (from the counter before that frame),
// the pad and buttons; what follows.
struct Skip {
    const char* name;
    uint32_t frame;           // the counter of the frame that sees the press
    int pad;
    uint16_t buttons;
    uint32_t frames_held;     // a press still held in the next frames counts once
    uint32_t counter_after;   // main_rec.frame_count at the end of that frame
    uint32_t next_phase;      // the phase routine of the next frame (0: the loop ended)
    uint32_t frames;          // frames run in all
};

class LoopBSkip : public LoopBFlow, public testing::WithParamInterface<Skip> {};

TEST_P(LoopBSkip, SkipsToTheNextPhaseOrEnds) {
    const Skip& k = GetParam();
    for (uint32_t i = 0; i < k.frames_held; ++i) presses[k.frame - 1 + i] = {k.pad, k.buttons};
    h.call(loop_b);
    ASSERT_GE(shown.size(), k.frame);
    EXPECT_EQ(shown[k.frame - 1].counter, k.counter_after);
    EXPECT_EQ(h.calls_to(res_service_frame).size(), k.frames);
    EXPECT_EQ(sounds(0), k.next_phase ? 2u : 1u) << "the skip's sound, then the frame limit's";
    const auto frames_started = h.calls_to(res_service_frame);
    if (k.next_phase) {
        // The next frame runs the next phase with the counter one past the skip's value.
        ASSERT_GT(shown.size(), k.frame);
        EXPECT_EQ(shown[k.frame].counter, k.counter_after + 1);
        const auto runs = h.calls_to(k.next_phase);
        ASSERT_FALSE(runs.empty());
        EXPECT_GT(runs.front().seq, frames_started[k.frame].seq);
        EXPECT_LT(runs.front().seq, k.frame + 1 < frames_started.size() ? frames_started[k.frame + 1].seq : UINT64_MAX);
        EXPECT_EQ(h.read32(frame_count), 2945u);
    } else {
        // Phase 3: the loop ends in the same frame, without the overlay and the loader step.
        EXPECT_EQ(h.calls_to(backdrop).size(), k.frame - 1);
        EXPECT_EQ(h.calls_to(res_service_file_load).size(), k.frame - 1);
        EXPECT_EQ(h.calls_to(res_draw_ot).size(), k.frame);
    }
    // A skip in phase 1 frees the demonstration's markers.
    const size_t freed = h.calls_to(clear_markers).size();
    EXPECT_EQ(freed, k.counter_after == 1792 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EachPhase, LoopBSkip,
    testing::Values(Skip{"CrossInPhaseOne", 10, 1, button_cross, 1, 1792, lineup, 10 + 2945 - 1792},
                    Skip{"CircleHeldOnPadTwoAtTheLowering", 1700, 2, button_circle, 3, 1792, lineup,
                         1700 + 2945 - 1792},
                    Skip{"CrossAtTheLineUpsFirstFrame", 1792, 1, button_cross, 1, 2624, highscore_panel,
                         1792 + 2945 - 2624},
                    Skip{"CircleOnPadTwoInPhaseTwo", 2623, 2, button_circle, 1, 2624, highscore_panel,
                         2623 + 2945 - 2624},
                    Skip{"CrossOnPadTwoInPhaseThree", 2700, 2, button_cross, 1, 2700, 0, 2700},
                    Skip{"CircleInTheLastFrame", 2945, 1, button_circle, 1, 2945, 0, 2945}),
    [](const testing::TestParamInfo<Skip>& i) { return std::string(i.param.name); });

}  // namespace
