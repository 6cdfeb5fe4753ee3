// The frame routines: each one's calls in order (the frame end, the clears of the new
// buffer's 3D tables, the world, the camera, the drawing passes with their first argument and
// view mode), the chain its views leave after entry 4 of gv_ot2d, the world steps of its own,
// and the frame skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "guest/region/body.h"
#include "guest/region/hit_meter.h"
#include "guest/region/players.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "tests/support/export_checks.h"

namespace {

using namespace frames_test;
using Chain = std::vector<std::string>;

// A test double of the frame end on purpose: it only switches the buffers as the routines
// expect. The real one waits for the vertical-blank callback to take the frame and reads the
// pads; these cases check the routines' own calls and chains (the frame skip's table asks for
// 65535 frames), and the screens' and pads' tests run the real frame end.
void frame_end_double(Host& h) {
    h.stand_in(rg_frame_end, [](Host& x) { switch_buffers(x); }, "frame end");
}

constexpr uint32_t kProbe = 0x801F0000;   // a one-word packet the scene pass links

const Chain two_views = {"left area", "left offset", "a 0..1023", "right area", "right offset", "b 0..1023",
                         "environment", "overlay"};
const Chain one_view = {"a 0..1023"};
const Chain near_view = {"a 0..767"};

class FrameRoutines : public FramesHost {
protected:
    int probe_entry = -1;     // entry of the first 3D table the scene pass links kProbe at
    uint16_t camera_clears = 0;   // gv_scene_flags bits the play camera clears

    void SetUp() override {
        FramesHost::SetUp();
        frame_end_double(h);
        // The world, the cameras and the drawing passes are the routines' callees; they
        // record their calls (the empty pass runs itself).
        for (uint32_t pc : {rg_game_update, rg_anim_step_both, rg_anim_step, rg_player_step, rg_timed_events,
                            rg_camera_sweep, rg_camera_orbit, rg_effect_sprites, rg_hud_draw, rg_meter_draw})
            h.stand_in_value(pc, 0);
        h.stand_in(rg_camera_game, [this](Host& x) {
            x.write16(gv_scene_flags, x.read16(gv_scene_flags) & ~camera_clears);
        }, "play camera");
        h.stand_in(rg_scene_pass, [this](Host& x) {
            if (probe_entry >= 0) link_packet(x, x.read32(gv_ot3d_a) + 4 * static_cast<uint32_t>(probe_entry), kProbe);
        }, "scene pass");
    }

    // The routine's calls among the callees named here, with their arguments.
    psxhost::Recorded<CallRecord> skeleton() const {
        static const std::set<uint32_t> watched = {
            rg_frame_end,   rg_ot_clear,     rg_game_update,    rg_anim_step_both, rg_anim_step,
            rg_player_step, rg_effect_step,  rg_vib_update,     rg_timed_events,   rg_camera_game,
            rg_camera_sweep, rg_camera_orbit, rg_scene_pass,    rg_effect_sprites, rg_empty_c,
            rg_hud_draw,    rg_meter_draw};
        psxhost::Recorded<CallRecord> v{"the routine's watched calls"};
        for (const CallRecord& c : h.calls())
            if (watched.count(c.pc)) v.push_back(c);
        return v;
    }
    uint32_t run(uint32_t routine) {
        h.clear_records();
        return h.call(routine);
    }
    Chain chain() { return views_chain({{kProbe, "probe"}}); }
};

TEST_F(FrameRoutines, ExportsEachRoutine) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_frame_play, rg_frame_rest, rg_frame_decision, rg_frame_winner, rg_frame_attract,
                        rg_frame_ending, rg_frame_skip}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// Each routine's frame: the frame end with the sticks as buttons, the new buffer's 3D tables
// emptied, the world, the camera, the scene with its view mode, the passes with gv_play_active
// or 1 as their first argument; v0 = 0 and the saved registers back, paused or not.
TEST_F(FrameRoutines, EachRoutineRunsItsPassesInOrder) {
    struct Case {
        uint32_t routine;
        std::vector<uint32_t> world;   // after the clears (own steps: per record, see below)
        uint32_t camera, mode;
        bool always_one, effects, hud;
    };
    const uint32_t p0 = gv_region_players, p1 = gv_region_players + region_player_size;
    const Case cases[] = {
        {rg_frame_play, {rg_game_update}, rg_camera_game, 0, false, true, true},
        {rg_frame_rest, {rg_game_update}, rg_camera_sweep, 1, false, false, true},
        {rg_frame_decision, {rg_anim_step_both, rg_effect_step, rg_vib_update, rg_timed_events}, rg_camera_sweep, 3, true,
         false, true},
        {rg_frame_winner, {rg_anim_step, rg_anim_step, rg_effect_step, rg_vib_update, rg_timed_events}, rg_camera_orbit, 2,
         false, false, true},
        {rg_frame_attract, {rg_game_update}, rg_camera_orbit, 2, false, true, false},
        {rg_frame_ending, {rg_anim_step, rg_effect_step, rg_vib_update, rg_timed_events}, rg_camera_orbit, 4, true, false,
         true},
    };
    for (uint16_t active : {uint16_t{1}, uint16_t{0}, uint16_t{0xFFFF}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(c.routine) << " active " << active);
            h.write16(gv_play_active, active);
            h.write16(gv_scene_flags, 0);
            h.set_reg(reg::s0, 0x5050);
            h.set_reg(reg::s1, 0x5151);
            h.set_reg(reg::s2, 0x5252);
            EXPECT_EQ(run(c.routine), 0u);
            EXPECT_EQ(h.reg(reg::s0), 0x5050u);
            EXPECT_EQ(h.reg(reg::s1), 0x5151u);
            EXPECT_EQ(h.reg(reg::s2), 0x5252u);
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
            const uint32_t first = c.always_one ? 1 : static_cast<uint32_t>(static_cast<int16_t>(active));
            const uint32_t ta = h.read32(gv_ot3d_a), tb = h.read32(gv_ot3d_b);
            std::vector<ExpectedCall> want = {{rg_frame_end, {1}}, {rg_ot_clear, {ta, 1024}}, {rg_ot_clear, {tb, 1024}}};
            for (uint32_t w : c.world) {
                if (w == rg_anim_step && c.routine == rg_frame_winner)
                    want.push_back({w, {want.back().pc == rg_anim_step ? p1 : p0}});
                else if (w == rg_anim_step)
                    want.push_back({w, {p0}});
                else
                    want.push_back({w});
            }
            want.push_back({c.camera});
            want.push_back({rg_scene_pass, {first, c.mode}});
            if (c.effects) want.push_back({rg_effect_sprites, {first}});
            want.push_back({rg_empty_c, {first}});
            if (c.hud) want.push_back({rg_hud_draw, {first}});
            expect_calls(skeleton(), want);
        }
    }
}

// The views linked after entry 4: two views side by side, or one view of the first 3D table,
// all of it in the play frame and entries 0..767 in the orbiting ones; nothing else.
TEST_F(FrameRoutines, EachRoutineLinksItsViews) {
    struct Case {
        uint32_t routine;
        uint16_t ctrl;
        Chain chain;
        bool split;   // bit 0x2000 of gv_scene_flags afterwards
    };
    const Case cases[] = {
        {rg_frame_play, ctrl_pad1, two_views, true},   {rg_frame_play, 0, one_view, false},
        {rg_frame_rest, 0, two_views, true},           {rg_frame_decision, 0, two_views, true},
        {rg_frame_winner, ctrl_pad1, near_view, false}, {rg_frame_attract, ctrl_pad1, near_view, false},
        {rg_frame_ending, ctrl_pad1, near_view, false},
    };
    for (uint16_t before : {uint16_t{0}, frame_flags::split}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(c.routine) << " ctrl " << c.ctrl << " flags " << before);
            h.write16(gv_ctrl_flags, c.ctrl);
            h.write16(gv_scene_flags, before);
            run(c.routine);
            EXPECT_EQ(chain(), c.chain);
            EXPECT_EQ((h.read16(gv_scene_flags) & frame_flags::split) != 0, c.split);
        }
    }
}

// Both buffers have their own split-view packets: two frames in a row link each buffer's set.
TEST_F(FrameRoutines, TwoViewsUseTheNewBuffersPackets) {
    for (uint32_t b : {1u, 0u}) {
        SCOPED_TRACE(b);
        run(rg_frame_rest);
        ASSERT_EQ(h.read16(gv_buffer), b);
        EXPECT_EQ(h.read32(ot2d_of(b) + ot2d_views), link_of(gv_half_area + half_stride * b));
        EXPECT_EQ(chain(), two_views);
    }
}

// The play frame decides on the bit as the play camera left it: a close-up that clears it
// shows one view although record 1 has a pad.
TEST_F(FrameRoutines, PlayFrameLinksAsTheCameraLeftTheSplitBit) {
    h.write16(gv_ctrl_flags, ctrl_pad1);
    camera_clears = frame_flags::split;
    run(rg_frame_play);
    EXPECT_EQ(chain(), one_view);
    EXPECT_EQ(h.read16(gv_scene_flags) & frame_flags::split, 0);
}

// The challenge adds the hit meter's drawing (a0 = gv_play_active) right after the head-up
// display of the play frame; no other routine draws it.
TEST_F(FrameRoutines, ChallengeDrawsTheMeterAfterTheHud) {
    for (uint16_t f : {uint16_t{0}, frame_flags::challenge}) {
        for (uint32_t routine : {rg_frame_play, rg_frame_rest, rg_frame_decision, rg_frame_winner, rg_frame_attract,
                                 rg_frame_ending}) {
            SCOPED_TRACE(testing::Message() << hex8(routine) << " flags " << f);
            h.write16(gv_scene_flags, f);
            h.write16(gv_play_active, 0);
            run(routine);
            const bool drawn = f != 0 && routine == rg_frame_play;
            ASSERT_EQ(h.calls_to(rg_meter_draw).size(), drawn ? 1u : 0u);
            if (drawn) {
                EXPECT_EQ(h.calls_to(rg_meter_draw)[0].arg(0), 0u);
                EXPECT_GT(h.calls_to(rg_meter_draw)[0].seq, h.calls_to(rg_hud_draw)[0].seq);
            }
        }
    }
}

// A primitive the scene pass puts into the first 3D table reaches the chain only where the
// view links its entry: the orbiting frames cut the table after entry 767, which takes the
// packets linked at 767 itself along (they hang behind it); the play frame's one view keeps
// all but those behind entry 1023.
TEST_F(FrameRoutines, OneViewKeepsTheEntriesItLinks) {
    struct Case {
        uint32_t routine;
        int entry;
        bool drawn;
    };
    const Case cases[] = {
        {rg_frame_winner, 766, true},   {rg_frame_winner, 767, false},  {rg_frame_winner, 768, false},
        {rg_frame_attract, 766, true},  {rg_frame_attract, 767, false}, {rg_frame_ending, 766, true},
        {rg_frame_ending, 768, false},  {rg_frame_play, 768, true},     {rg_frame_play, 1022, true},
        {rg_frame_play, 1023, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.routine) << " entry " << c.entry);
        probe_entry = c.entry;
        run(c.routine);
        const Chain got = chain();
        EXPECT_EQ(std::count(got.begin(), got.end(), "probe"), c.drawn ? 1 : 0);
    }
}

// The own steps advance the world whatever gv_play_active says: the flags lose 0x0020 (A
// gains 0x2000, B and C lose it), both counters grow by one, wrapping at 16 bits.
TEST_F(FrameRoutines, OwnStepsAdvanceTheCountersAndFlags) {
    struct Case {
        uint32_t routine;
        uint16_t flags_before, flags_after;
        uint16_t frames_before, frames_after;
    };
    const Case cases[] = {
        {rg_frame_decision, 0x1020, 0x3000, 7, 8},   {rg_frame_decision, 0xFFFF, 0xFFDF, 0xFFFF, 0},
        {rg_frame_winner, 0x3020, 0x1000, 0, 1},     {rg_frame_winner, 0xFFFF, 0xDFDF, 0xFFFF, 0},
        {rg_frame_ending, 0x2021, 0x0001, 0x7FFF, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.routine) << " flags " << c.flags_before);
        h.write16(gv_play_active, 0);
        h.write16(gv_scene_flags, c.flags_before);
        h.write16(gv_frame_count, c.frames_before);
        h.write16(gv_screen_counter, static_cast<uint16_t>(c.frames_before + 100));
        run(c.routine);
        EXPECT_EQ(h.read16(gv_scene_flags), c.flags_after);
        EXPECT_EQ(h.read16(gv_frame_count), c.frames_after);
        EXPECT_EQ(h.read16(gv_screen_counter), static_cast<uint16_t>(c.frames_after + 100));
    }
}

// The routines around the game update only set or clear the split bit before it; the update
// does the rest of the world.
TEST_F(FrameRoutines, UpdateRoutinesLeaveTheCountersToTheUpdate) {
    struct Case {
        uint32_t routine;
        uint16_t ctrl, flags_before, flags_at_update;
    };
    const Case cases[] = {
        {rg_frame_play, ctrl_pad1, 0x0020, 0x2020}, {rg_frame_play, 0, 0x2020, 0x0020},
        {rg_frame_rest, 0, 0x0020, 0x2020},         {rg_frame_attract, ctrl_pad1, 0x2020, 0x0020},
    };
    uint16_t at_update = 0;
    h.stand_in(rg_game_update, [&](Host& x) { at_update = static_cast<uint16_t>(x.read16(gv_scene_flags)); }, "update");
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.routine));
        h.write16(gv_ctrl_flags, c.ctrl);
        h.write16(gv_scene_flags, c.flags_before);
        h.write16(gv_frame_count, 41);
        h.write16(gv_screen_counter, 42);
        run(c.routine);
        EXPECT_EQ(at_update, c.flags_at_update);
        EXPECT_EQ(h.read16(gv_frame_count), 41);
        EXPECT_EQ(h.read16(gv_screen_counter), 42);
    }
}

// The winner frame gives each record whose loser bit is set the full step, the other its
// animation script, record 0 first; the flags are read again for record 1 (a loser bit the
// first step sets counts for record 1 in the same frame).
TEST_F(FrameRoutines, WinnerFrameStepsTheLosersInFull) {
    const uint32_t p0 = gv_region_players, p1 = gv_region_players + region_player_size;
    struct Case {
        uint16_t flags;
        bool step0_sets_loser1;
        std::vector<ExpectedCall> steps;
    };
    const Case cases[] = {
        {0x0000, false, {{rg_anim_step, {p0}}, {rg_anim_step, {p1}}}},
        {0x4000, false, {{rg_player_step, {p0}}, {rg_anim_step, {p1}}}},
        {0x8000, false, {{rg_anim_step, {p0}}, {rg_player_step, {p1}}}},
        {0xC000, false, {{rg_player_step, {p0}}, {rg_player_step, {p1}}}},
        {0x4000, true, {{rg_player_step, {p0}}, {rg_player_step, {p1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.step0_sets_loser1);
        h.stand_in(rg_player_step, [&](Host& x) {
            if (c.step0_sets_loser1 && x.arg(0) == p0) x.write16(gv_scene_flags, x.read16(gv_scene_flags) | 0x8000);
        }, "player step");
        h.write16(gv_scene_flags, c.flags);
        run(rg_frame_winner);
        psxhost::Recorded<CallRecord> got{"the step calls"};
        for (const CallRecord& r : h.calls())
            if (r.pc == rg_anim_step || r.pc == rg_player_step) got.push_back(r);
        expect_calls(got, c.steps);
    }
}

// A few play frames with the game update itself: the world advances in the frames in which
// play runs, and a paused frame still ends, clears, draws and links, with a0 = 0 to the passes.
TEST_F(FrameRoutines, PausedPlayFramesDrawTheWorldStandingStill) {
    h.remove_stand_in(rg_game_update);
    h.stand_in_value(rg_players_update, 0, "players update");
    h.write16(gv_frame_count, 10);
    h.write16(gv_ctrl_flags, ctrl_pad1);
    h.clear_records();
    for (uint16_t active : {1, 0, 0, 1}) {
        h.write16(gv_play_active, active);
        h.call(rg_frame_play);
        EXPECT_EQ(chain(), two_views);
    }
    EXPECT_EQ(h.read16(gv_frame_count), 12);
    EXPECT_EQ(h.calls_to(rg_players_update).size(), 2u);
    EXPECT_EQ(h.calls_to(rg_frame_end).size(), 4u);
    EXPECT_EQ(h.calls_to(rg_ot_clear).size(), 8u);
    EXPECT_EQ(args_of(rg_hud_draw), (std::vector<uint32_t>{1, 0, 0, 1}));
}

// The frame skip ends as many frames as the low 16 bits of its count say, the pads read
// without the sticks, and draws nothing.
TEST_F(FrameRoutines, FrameSkipEndsTheFramesOfTheCountsLowHalf) {
    struct Case {
        uint32_t count, frames;
    };
    const Case cases[] = {{0, 0}, {0x10000, 0}, {1, 1}, {3, 3}, {0x10002, 2}, {0xFFFFFFFF, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        h.set_reg(reg::s0, 0x5050);
        h.clear_records();
        h.call(rg_frame_skip, {c.count});
        const auto ends = h.calls_to(rg_frame_end);
        ASSERT_EQ(ends.size(), c.frames);
        for (const CallRecord& e : ends) ASSERT_EQ(e.arg(0), 0u);
        EXPECT_TRUE(h.calls_to(rg_ot_clear).empty());
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    }
}

}  // namespace
