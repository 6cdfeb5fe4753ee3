// The host's stand-ins for the player's motion services in the actor library (floor and
// ground queries with their outputs, the speed call, the end, probe, mode exit and view
// calls), the model preparation and immediate draw of the model library, and the stick
// bytes and stroke strengths of the pad script.
#include <gtest/gtest.h>

#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kOut = 0x80180000, kPoint = 0x80180010, kDir = 0x80180018, kRecord = 0x80180100;

using PlayerMotionServices = HostTest;

TEST_F(PlayerMotionServices, FloorQueryAnswersItsPointAndFillsTheOutputArea) {
    auto s = install_actor_services(h);
    s->floor_at = [](int32_t x, int32_t y, int32_t z) { return static_cast<uint32_t>(x + y + z); };
    s->floor_slope = {0x0123, 0xFF00};
    h.write32(kOut + 4, 0xDEADBEEF);
    EXPECT_EQ(h.call(res_query_floor, {0x10000, static_cast<uint32_t>(-5), 7, kOut}), 0x10002u)
        << "the whole word comes back: the caller decides what to keep";
    EXPECT_EQ(h.read16(kOut), 0x0123u);
    EXPECT_EQ(h.read16(kOut + 2), 0xFF00u);
    EXPECT_EQ(h.read32(kOut + 4), 0xDEADBEEFu) << "only the two slope halfwords are written";
    const auto calls = s->of(res_query_floor);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].points.front(), (ActorService::Point{0x10000, -5, 7}));
}

TEST_F(PlayerMotionServices, GroundQueryLeavesItsScratchpadResultsAtEveryCall) {
    struct Case {
        const char* name;
        ActorService::Ground g;
    };
    const Case cases[] = {
        {"class 1 surface", {0x1234, 0x0010, 0x0020, 0x0000, 0}},
        {"class 0 with hazard bits", {0x0FFF, 0, 0, 0x0001, 0x12345678}},
        {"class 15", {0xF000, 0xFFFF, 0x8000, 0x000E, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = install_actor_services(h);
        s->ground_at = [&](int32_t x, int32_t, int32_t) { return x == 3 ? c.g : ActorService::Ground{}; };
        EXPECT_EQ(h.call(res_query_ground, {3, 4, 5, 0x9999}), c.g.code);
        EXPECT_EQ(h.read16(gv_sp_ground_top), c.g.top);
        EXPECT_EQ(h.read16(gv_sp_ground_base), c.g.base);
        EXPECT_EQ(h.read16(gv_sp_ground_hazard), c.g.hazard);
        EXPECT_EQ(h.read32(gv_sp_ground_word), c.g.word_fc);
        ASSERT_EQ(s->of(res_query_ground).size(), 1u);
        EXPECT_EQ(s->of(res_query_ground)[0].args[3], 0x9999u) << "the previous code is recorded";
    }
}

TEST_F(PlayerMotionServices, SpeedCallRecordsTheVelocityBeforeItsHookChangesIt) {
    auto s = install_actor_services(h);
    const uint32_t vel = gv_player + player_rec::velocity;
    h.write32(vel, static_cast<uint32_t>(-0x14000));
    h.write32(vel + 4, 0x1E000);
    h.write32(vel + 8, 7);
    h.call(res_player_calc_speed, {0x2AA, static_cast<uint32_t>(-0x14000), gv_player, 1});
    ASSERT_EQ(s->speed_calls.size(), 1u);
    EXPECT_EQ(h.read32(vel + 8), 7u) << "without a hook the velocity stays";
    s->calc_speed = [](Host& host, uint32_t p) { host.write32(p + player_rec::velocity + 8, 0x5000); };
    h.call(res_player_calc_speed, {0x3000, 9, gv_player, 0});
    ASSERT_EQ(s->speed_calls.size(), 2u);
    const auto& a = s->speed_calls[0];
    EXPECT_EQ(a.thrust, 0x2AAu);
    EXPECT_EQ(a.vel_x, -0x14000);
    EXPECT_EQ(a.player, gv_player);
    EXPECT_EQ(a.flag, 1u);
    EXPECT_EQ(a.velocity, (ActorService::Point{-0x14000, 0x1E000, 7}));
    EXPECT_EQ(s->speed_calls[1].velocity.z, 7) << "recorded before the hook";
    EXPECT_EQ(h.read32(vel + 8), 0x5000u);
}

TEST_F(PlayerMotionServices, EndProbeExitAndViewCallsAreRecorded) {
    auto s = install_actor_services(h);
    s->answer(res_player_end_motion, {0x44});
    const int16_t p[3] = {1, -2, 3}, d[3] = {-4096, 0, 4096};
    for (uint32_t i = 0; i < 3; ++i) {
        h.write16(kPoint + 2 * i, static_cast<uint16_t>(p[i]));
        h.write16(kDir + 2 * i, static_cast<uint16_t>(d[i]));
    }
    EXPECT_EQ(h.call(res_player_end_motion), 0x44u);
    EXPECT_EQ(h.call(res_player_end_motion), 0u) << "then the routine's otherwise";
    h.call(res_player_probe, {kPoint, kDir, 5});
    h.call(res_exit_player_mode);
    h.call(res_enter_alt_view);
    h.call(res_refresh_view);
    const auto probes = s->of(res_player_probe);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].args[2], 5u);
    ASSERT_EQ(probes[0].points.size(), 2u);
    EXPECT_EQ(probes[0].points[0], (ActorService::Point{1, -2, 3}));
    EXPECT_EQ(probes[0].points[1], (ActorService::Point{-4096, 0, 4096}));
    for (uint32_t r : {res_exit_player_mode, res_enter_alt_view, res_refresh_view})
        EXPECT_EQ(s->of(r).size(), 1u) << hex8(r);
}

TEST_F(PlayerMotionServices, ModelPreparationAndImmediateDrawRecordTheRecordAtTheCall) {
    auto s = install_actor_services(h);
    auto& m = *s->model_draw;
    const uint32_t rows = gv_main + main_rec::dir_vecs;
    for (uint32_t i = 0; i < ModelDrawService::kPoseRows; ++i)
        for (uint32_t k = 0; k < 4; ++k) h.write16(rows + 8 * i + 2 * k, static_cast<uint16_t>(100 * i + k - 1));
    h.write32(kRecord + model_rec::pos + 4, static_cast<uint32_t>(-8));
    h.write32(kRecord + model_rec::matrix, 0x80181000);
    h.write32(kRecord + model_rec::frame_data, 0x80182000);
    h.clear_records();
    h.call(res_prepare_model_b, {kRecord, 3, 0x400});
    h.call(res_draw_model_now, {kRecord});
    h.call(res_draw_model_b, {0x800EC3D0, gv_model_view, kRecord});
    EXPECT_TRUE(h.writes().empty()) << "the recorders write nothing";
    h.write32(kRecord + model_rec::frame_data, 0);
    ASSERT_EQ(m.prepares_b.size(), 1u);
    EXPECT_EQ(m.prepares_b[0].record, kRecord);
    EXPECT_EQ(m.prepares_b[0].mode, 3u);
    EXPECT_EQ(m.prepares_b[0].a2, 0x400u);
    EXPECT_EQ(m.prepares_b[0].pos[1], -8);
    EXPECT_EQ(m.prepares_b[0].rows[0][0], -1);
    EXPECT_EQ(m.prepares_b[0].rows[9][2], 901) << "the tenth row, its z";
    ASSERT_EQ(m.draws_now.size(), 1u);
    EXPECT_EQ(m.draws_now[0].matrix, 0x80181000u);
    EXPECT_EQ(m.draws_now[0].data, 0x80182000u);
    ASSERT_EQ(m.draws.size(), 1u);
    EXPECT_EQ(m.draws[0].pos[1], -8);
}

TEST_F(PlayerMotionServices, PadScriptWritesTheStickBytesAndStrokeStrengthsEveryFrame) {
    PadScript pads(h, {sticks(81, -128, 127, -1, -1, 0x7FFFFFFF), press(0x0A)}, PadScript::Apply::Manual);
    pads.apply_next();
    EXPECT_EQ(h.read32(gv_input + input_rec::axes), 0xFF7F8051u);
    EXPECT_EQ(h.read32(gv_input + input_rec::stroke_power), 0xFFFFFFFFu);
    EXPECT_EQ(h.read32(gv_input + input_rec::stroke_power + 4), 0x7FFFFFFFu);
    EXPECT_EQ(h.read32(gv_input + input_rec::held), 0u);
    pads.apply_next();
    EXPECT_EQ(h.read32(gv_input + input_rec::axes), 0u) << "a frame without stick values puts the sticks at rest";
    EXPECT_EQ(h.read32(gv_input + input_rec::stroke_power), 0u);
    EXPECT_EQ(h.read32(gv_input + input_rec::edge), 0x0Au);
}

}  // namespace
}  // namespace psxhost
