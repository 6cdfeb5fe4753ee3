// The end-of-game sequence step (0x8013E71C) and the tally's frame clear (0x8013DF7C): the
// looping sound, the objects' burst, the sliding caption, the end by a press, by itself or
// by the tally. The caption's text routines, the burst and the tally are recorded
// stand-ins (the tally answering as a test scripts it); the sounds are the host's.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

class EndOfGame : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        audio = install_audio_services(h);
        audio->next_handle = 7;
        for (uint32_t pc : {set_text_style, draw_text_12, burst_objects})
            h.stand_in_value(pc, 0, "func_" + hex8(pc));
        h.stand_in(
            bonus_tally,
            [this](Host& host) {
                host.ret(tally_answers.empty() ? 0 : tally_answers.front());
                if (!tally_answers.empty()) tally_answers.pop_front();
            },
            "func_8013DF88");
        h.write16(gv_endgame_frame, 0);
        h.write32(gv_endgame_sound, 0xFFFFFFFF);
        h.write16(gv_play + play_rec::variant, play_variant_free);
        h.write32(gv_play + play_rec::time_left, 0xFFFFFFFF);
    }
    std::shared_ptr<AudioService> audio;
    std::deque<uint32_t> tally_answers;

    uint32_t step(uint32_t held = 0, uint32_t changed = 0) {
        h.write32(gv_pad1_held, held);
        h.write32(gv_pad1_changed, changed);
        return h.call(end_of_play);
    }
    int16_t count() { return static_cast<int16_t>(h.read16(gv_endgame_frame)); }
    // The caption's y of the last step, or nothing.
    std::vector<int32_t> caption_ys() {
        std::vector<int32_t> out;
        for (const CallRecord& c : h.calls_to(draw_text_12)) {
            EXPECT_EQ(c.a[0], 138u);
            EXPECT_EQ(c.a[2], gv_endgame_caption);
            EXPECT_EQ(c.a[3], 0x808080u);
            out.push_back(static_cast<int32_t>(c.a[1]));
        }
        return out;
    }
};

TEST_F(EndOfGame, TheFirstFrameStartsTheSoundAndBurstsTheObjects) {
    h.write32(gv_play + play_rec::time_left, 120);
    h.set_reg(reg::s0, 0xAAAA);
    h.set_reg(reg::s1, 0xBBBB);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(h.read32(gv_play + play_rec::time_left), 0u) << "the time panel's time-out comes next";
    ASSERT_EQ(audio->loops_started.size(), 1u);
    EXPECT_EQ(audio->loops_started[0].mode, 0u);
    EXPECT_EQ(audio->loops_started[0].id, 0x50u);
    EXPECT_EQ(h.read32(gv_endgame_sound), 7u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_start_sound, burst_objects, set_text_style, draw_text_12}));
    EXPECT_EQ(h.calls_to(set_text_style)[0].a[0], 3u);
    EXPECT_EQ(caption_ys(), std::vector<int32_t>{-5});
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(h.reg(reg::s0), 0xAAAAu);
    EXPECT_EQ(h.reg(reg::s1), 0xBBBBu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // A time of 0 or below stays; later frames start nothing.
    for (uint32_t t : {0u, 0xFFFFFFFFu}) {
        h.write32(gv_play + play_rec::time_left, t);
        h.clear_records();
        step();
        EXPECT_EQ(h.read32(gv_play + play_rec::time_left), t);
        EXPECT_TRUE(h.calls_to(res_start_sound).empty());
        EXPECT_TRUE(h.calls_to(burst_objects).empty());
    }
}

// Without a press the sequence of variant 2 runs 421 frames: the caption slides from -5 to
// 114 and shows up to frame 419; frame 119 stops the looping sound and plays 0x6C; the call
// with frame 421 ends it, leaving the count at 420.
TEST_F(EndOfGame, TheCaptionSlidesInAndTheSequenceEndsByItself) {
    psxhost::Recorded<int32_t> ys{"the caption heights"};
    uint32_t v0 = 0;
    int calls = 0;
    while (v0 == 0 && calls < 500) {
        h.clear_records();
        v0 = step();
        ++calls;
        const std::vector<int32_t> y = caption_ys();
        ys.insert(ys.end(), y.begin(), y.end());
        if (calls == 119) {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{set_text_style, draw_text_12, res_stop_sound, res_play_sound}));
        }
    }
    EXPECT_EQ(calls, 421);
    EXPECT_EQ(count(), 420);
    ASSERT_EQ(ys.size(), 419u);
    for (size_t i = 0; i < ys.size(); ++i) ASSERT_EQ(ys[i], std::min<int32_t>(static_cast<int32_t>(i) + 1 - 6, 114)) << i;
    EXPECT_EQ(ys[118], 113);
    EXPECT_EQ(ys[119], 114);
    ASSERT_EQ(audio->loops_stopped.size(), 1u);
    EXPECT_EQ(audio->loops_stopped[0].id, 0x50u);
    EXPECT_EQ(audio->loops_stopped[0].handle, 7u);
    EXPECT_TRUE(audio->running().empty());
    EXPECT_EQ(audio->played, std::vector<uint32_t>{0x6C});
}

TEST_F(EndOfGame, FrameNineteenWithoutAHandleOnlyPlaysTheSound) {
    h.write16(gv_endgame_frame, 118);
    h.write32(gv_endgame_sound, 0xFFFFFFFF);
    step();
    EXPECT_TRUE(h.calls_to(res_stop_sound).empty());
    EXPECT_EQ(audio->played, std::vector<uint32_t>{0x6C});
    EXPECT_EQ(h.read32(gv_endgame_sound), 0xFFFFFFFFu);
}

// Variants other than 3: a new press of start, cross or circle on pad 1 ends the sequence
// from frame 151 on, leaving the count where it was.
TEST_F(EndOfGame, ANewPressOnPadOneEndsItFromFrame151) {
    const struct {
        const char* what;
        int16_t stored;    // the count before the call (the call's frame is one more)
        int16_t variant;
        uint32_t held, changed;
        uint32_t v0;
    } cases[] = {
        {"frame 150", 149, 2, button_start, button_start, 0},
        {"frame 151, start", 150, 2, button_start, button_start, 1},
        {"cross, variant 4", 200, 4, button_cross, button_cross, 1},
        {"circle, variant 1", 300, 1, button_circle, button_circle | 0x1000, 1},
        {"held since before", 200, 2, button_cross, 0, 0},
        {"released", 200, 2, 0, button_cross, 0},
        {"another button", 200, 2, button_square, button_square, 0},
        {"frame 420", 419, 2, 0, 0, 0},
        {"frame 421", 420, 2, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(gv_play + play_rec::variant, static_cast<uint16_t>(c.variant));
        h.write16(gv_endgame_frame, static_cast<uint16_t>(c.stored));
        EXPECT_EQ(step(c.held, c.changed), c.v0);
        EXPECT_EQ(count(), c.v0 ? c.stored : c.stored + 1);
    }
    // Pad 2 plays no part.
    h.write16(gv_endgame_frame, 200);
    h.write32(gv_pad2_held, button_cross);
    h.write32(gv_pad2_changed, button_cross);
    EXPECT_EQ(step(), 0u);
}

// Variant 3: up to frame 479 the tally's frame is cleared; from 480 the tally runs with the
// count held at 479, and its answer 1 ends the sequence.
TEST_F(EndOfGame, TheTimedGameEndsThroughTheTally) {
    h.write16(gv_play + play_rec::variant, play_variant_timed);
    h.write16(gv_endgame_frame, 477);
    const struct {
        uint32_t v0;
        int16_t count;
        bool cleared, tally;
    } frames[] = {{0, 478, true, false}, {0, 479, true, false}, {0, 479, false, true}, {0, 479, false, true},
                  {1, 479, false, true}};
    tally_answers = {0, 0, 1};
    for (const auto& f : frames) {
        h.clear_records();
        h.write16(gv_tally + tally_rec::frame, 55);
        EXPECT_EQ(step(button_cross, button_cross), f.v0);
        EXPECT_EQ(count(), f.count);
        EXPECT_EQ(h.read16(gv_tally + tally_rec::frame), f.cleared ? 0u : 55u);
        EXPECT_EQ(h.calls_to(restart_tally).size(), f.cleared ? 1u : 0u);
        EXPECT_EQ(h.calls_to(bonus_tally).size(), f.tally ? 1u : 0u);
    }
}

}  // namespace
