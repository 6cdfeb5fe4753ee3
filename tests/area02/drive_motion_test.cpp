// The drive mode's motion, steering and drawing, in area02 and area12 (each loaded alone):
// floor and ground, gravity, the turn and push from the sticks and their gates, the up vector
// eased toward the floor, the displacement, and the drawing of the motion model and its
// sub-model.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "drive_fixture.h"
#include "host/resident/model_draw_services.h"
#include "tests/support/export_checks.h"

namespace drivetest {
namespace {

using psxhost::CallRecord;

class DriveMotion : public DriveTest {};

TEST_P(DriveMotion, ExportsItsStartAndTheFortyFourResumes) {
    const uint32_t resumes[] = {
        0x8014292C, 0x80142978, 0x80142A14, 0x80142A24, 0x80142A44, 0x80142A54, 0x80142A84, 0x80142A94, 0x80142ACC,
        0x80142B34, 0x80142B44, 0x80142B58, 0x80142B6C, 0x80142C1C, 0x80142C44, 0x80142CC0, 0x80142CC8, 0x80142CEC,
        0x80142CF8, 0x80142D1C, 0x80142D30, 0x80142D40, 0x80142DF8, 0x80142E14, 0x80142E78, 0x80142E80, 0x80142E94,
        0x80142EAC, 0x80142EBC, 0x80142F0C, 0x80142F14, 0x80142F28, 0x80142F40, 0x80142F8C, 0x80142FC4, 0x80143014,
        0x8014309C, 0x801430B8, 0x801430D0, 0x8014312C, 0x80143134, 0x8014314C, 0x80143154, 0x80143188,
    };
    std::vector<uint32_t> w;
    for (uint32_t r : resumes) w.push_back(at(r));
    ASSERT_EQ(w.size(), 44u);
    psxhost::expect_exports(*h.modules().back(), {drive(), w});
}

TEST_P(DriveMotion, QueriesFloorAndGroundAndSetsTheVerticalVelocity) {
    set_pos(1000, -50, 2000);
    set_floor(0x12348000);                            // low 16 bits: -32768
    svc->ground_at = [](int32_t, int32_t, int32_t) { return ActorService::Ground{0x3456}; };
    h.write16(kP + player_rec::ground_code, 0xABCD);
    set_words(kP + actor_rec::delta, 3, 2, -4);
    set_words(kP + player_rec::accum, 5, 6, 7);
    set_words(kP + player_rec::velocity, 11, 12, 13);
    run();
    const auto floor = h.calls_to(res_query_floor);
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_EQ(floor[0].arg(0), 1000u);
    EXPECT_EQ(static_cast<int32_t>(floor[0].arg(1)), -50);
    EXPECT_EQ(floor[0].arg(2), 2000u);
    EXPECT_EQ(floor[0].arg(3), kP + player_rec::floor_out);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::floor_y)), -32768) << "the low half, sign-extended";
    const auto ground = h.calls_to(res_query_ground);
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0].arg(3), 0xABCDu) << "the last code, zero-extended";
    EXPECT_EQ(h.read16(kP + player_rec::ground_prev), 0xABCDu);
    EXPECT_EQ(h.read16(kP + player_rec::ground_code), 0x3456u);
    EXPECT_EQ(h.read32(kP + player_rec::motion), 2u);
    // Above the floor (-50 < -32768 is false: the player is below it and steers; sticks at rest).
    const int32_t vy = (2 << 12) + 6 + 0x7000;
    EXPECT_EQ(words(kP + player_rec::velocity), (Point{0, vy, 0})) << "horizontal velocity cleared";
    EXPECT_EQ(static_cast<int32_t>(h.read32(kP + actor_rec::delta + 4)), vy >> 12);
}

TEST_P(DriveMotion, DisplacementIsTheVelocityOver4096TowardZero) {
    // The vertical velocity is (delta y << 12) + accum y + 0x7000; the cases set it to v.
    struct Case {
        int32_t v, d, rem;
    };
    const Case cases[] = {
        {0x7000, 7, 0}, {-1, 0, -1}, {-4096, -1, 0}, {-4097, -1, -1}, {4095, 0, 4095}, {4096, 1, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        set_words(kP + actor_rec::delta, 0, 0, 0);
        set_words(kP + player_rec::accum, 0, c.v - 0x7000, 0);
        run();
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::velocity + 4)), c.v);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + actor_rec::delta + 4)), c.d);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::move + 4)), c.d);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::accum + 4)), c.rem);
    }
}

TEST_P(DriveMotion, FromRestTheFirstFrameFallsSevenUnits) {
    run();
    EXPECT_EQ(words(kP + actor_rec::delta), (Point{0, 7, 0}));
    EXPECT_EQ(words(kP + player_rec::accum), (Point{0, 0, 0}));
    EXPECT_EQ(words(kP + actor_rec::pos), (Point{0, 0, 0})) << "the position is never written";
}

TEST_P(DriveMotion, TurnAngleIsTheStickDifferenceOverFourTowardZero) {
    struct Case {
        int r0, r1, angle;
    };
    const Case cases[] = {
        {-10, 10, -5}, {0, 3, 0}, {3, 0, 0}, {4, 0, 1}, {0, 4, -1}, {0, 5, -1}, {127, -128, 63}, {-128, 127, -63}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r0 << " " << c.r1);
        set_sticks(c.r0, c.r1);
        run();
        const auto cos = h.calls_to(res_cos), sin = h.calls_to(res_sin);
        ASSERT_EQ(cos.size(), 2u);
        ASSERT_EQ(sin.size(), 2u);
        for (const CallRecord* k : {&cos[0], &cos[1], &sin[0], &sin[1]}) EXPECT_EQ(static_cast<int32_t>(k->arg(0)), c.angle);
        // The turn matrix about the vertical axis, as handed to the heading's res_apply_matrix.
        const auto apply = h.calls_to(res_apply_matrix);
        ASSERT_EQ(apply.size(), 2u);
        EXPECT_EQ(apply[0].arg(0), kSp + 0x20);
        EXPECT_EQ(apply[0].arg(1), kP + actor_rec::work_vec);
        EXPECT_EQ(apply[0].arg(2), kP + actor_rec::work_vec);
    }
}

TEST_P(DriveMotion, TheTurnMatrixAndTheTurnedHeading) {
    const auto c = static_cast<int32_t>(h.call(res_cos, {static_cast<uint32_t>(-32)}));
    const auto s = static_cast<int32_t>(h.call(res_sin, {static_cast<uint32_t>(-32)}));
    set_sticks(-128, 0);                              // angle -32
    run();
    const int16_t expected[9] = {static_cast<int16_t>(c), 0, static_cast<int16_t>(-s), 0, 4096, 0,
                                 static_cast<int16_t>(s), 0, static_cast<int16_t>(c)};
    // m then holds the matrix of res_make_model_matrix_b; the heading shows the turn.
    const Point w = vec(kP + actor_rec::work_vec);
    EXPECT_EQ(w.x, (expected[2] * 4096) >> 12);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.z, (expected[8] * 4096) >> 12);
    const auto mm = svc->model_draw->model_matrices;
    ASSERT_FALSE(mm.empty());
    EXPECT_EQ(mm[0].matrix, kSp + 0x20);
    EXPECT_EQ(mm[0].dir[0], w.x) << "built from the turned heading";
}

TEST_P(DriveMotion, PushIsMinusTheStickSumOverTwoShiftedByTen) {
    // Heading +z: the matrix is the identity, so the push lands on z.
    struct Case {
        int r0, r1, fz;
    };
    const Case cases[] = {{1, 2, -1}, {-1, -2, 1}, {0, 1, 0}, {0, -1, 0}, {127, 127, -127}, {-128, -128, 128}, {40, -40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r0 << " " << c.r1);
        set_vec(kP + actor_rec::work_vec, 0, 0, 4096);
        set_sticks(c.r0, c.r1);
        set_words(kP + player_rec::accum, 0, 0, 0);
        run();
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::velocity + 8)), c.fz * 1024);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::velocity)), 0);
        const int32_t v = c.fz * 1024, d = v / 4096;
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + actor_rec::delta + 8)), d);
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::accum + 8)), v - d * 4096);
    }
    // Heading +x: the push turns onto x.
    set_vec(kP + actor_rec::work_vec, 4096, 0, 0);
    set_sticks(-100, -100);
    set_words(kP + player_rec::accum, 0, 0, 0);
    run();
    EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::velocity)), 100 * 1024);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kP + player_rec::velocity + 8)), 0);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kP + actor_rec::delta)), 25);
}

TEST_P(DriveMotion, SteeringGates) {
    struct Case {
        const char* what;
        int32_t pos_y, floor;
        uint8_t alt;
        uint16_t event;
        bool trig, turn, push, draw;
    };
    const Case cases[] = {
        {"at the floor level", 500, 500, 0, 0, true, true, true, true},
        {"below the floor", 501, 500, 0, 0, true, true, true, true},
        {"one above the floor", 499, 500, 0, 0, false, false, false, true},
        {"alternative view", 500, 500, 1, 0, false, false, false, false},
        {"alternative mode byte 2", 500, 500, 2, 0, true, true, true, true},
        {"event state 11", 500, 500, 0, 11, true, false, false, true},
        {"event state 10", 500, 500, 0, 10, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_pos(0, c.pos_y, 0);
        set_floor(c.floor);
        h.write8(gv_alt_mode, c.alt);
        h.write16(kEventState, c.event);
        set_vec(kP + actor_rec::work_vec, 0, 0, 4096);
        set_sticks(-40, -80);                         // angle 10, push 60 forward
        set_words(kP + player_rec::accum, 0, 0, 0);
        set_words(kP + actor_rec::delta, 0, 0, 0);
        run();
        EXPECT_EQ(count(res_cos), c.trig ? 2u : 0u);
        EXPECT_EQ(count(res_make_model_matrix_b), c.trig ? 1u : 0u);
        EXPECT_EQ(count(res_apply_matrix), c.trig ? (c.turn ? 2u : 1u) : 0u) << "the forward vector is turned either way";
        EXPECT_EQ(vec(kP + actor_rec::work_vec).x != 0, c.turn);
        EXPECT_EQ(h.read32(kP + player_rec::velocity + 8) != 0, c.push);
        EXPECT_EQ(count(res_make_model_matrix_c), c.draw ? 1u : 0u);
        EXPECT_EQ(count(res_draw_model_b), c.draw ? 2u : 0u);
        // Gravity, the up vector and the displacement are computed in every case.
        EXPECT_EQ(static_cast<int32_t>(h.read32(kP + actor_rec::delta + 4)), 7);
        EXPECT_EQ(count(res_approach_value), 3u);
        EXPECT_EQ(count(res_normalize_vector), c.alt == 1 ? 3u : 2u) << "the third: the aim of the alternative view";
    }
}

TEST_P(DriveMotion, UpVectorEasesTowardTheFloorVector) {
    h.write16(kP + player_rec::floor_out, 0x0100);   // slope x
    h.write16(kP + player_rec::floor_out + 2, 0x8000);   // slope z: negated in 16 bits it stays 0x8000
    svc->floor_slope = {0x0100, 0x8000};
    set_vec(kP + player_rec::up_vec, 10, 4000, -20);
    run();
    const auto norm = h.calls_to(res_normalize_vector);
    ASSERT_EQ(norm.size(), 2u);
    EXPECT_EQ(norm[0].arg(0), kSp + 0x10);
    EXPECT_EQ(norm[0].arg(1), kSp + 0x10);
    const auto ease = h.calls_to(res_approach_value);
    ASSERT_EQ(ease.size(), 3u);
    // The floor vector (-0x100, 0x200, -0x8000) normalised: the goals.
    int32_t v[3] = {-0x100, 0x200, -0x8000}, unit[3];
    psxhost::unit_vector(v, unit);
    const int32_t current[3] = {10, 4000, -20};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int32_t>(ease[i].arg(0)), current[i]);
        EXPECT_EQ(static_cast<int32_t>(ease[i].arg(1)), unit[i]);
        EXPECT_EQ(ease[i].arg(2), 0x40u);
    }
    EXPECT_EQ(norm[1].arg(0), kSp + 0x10);
    EXPECT_EQ(norm[1].arg(1), kP + player_rec::up_vec) << "the eased vector, normalised, is the new up vector";
    int32_t eased[3], up[3];
    for (int i = 0; i < 3; ++i) eased[i] = std::clamp(unit[i], current[i] - 64, current[i] + 64);
    psxhost::unit_vector(eased, up);
    EXPECT_EQ(vec(kP + player_rec::up_vec), (Point{up[0], up[1], up[2]}));
}

TEST_P(DriveMotion, DrawsTheMotionModelAtThePlayerAndItsSubModel) {
    set_pos(0x12345, -0x801, 0x7FFF0);
    set_floor(-0x801);
    for (uint32_t i = 0; i < 16; ++i) h.write16(gv_main + main_rec::dir_vecs + 2 * i, 0x1111);
    run();
    const auto mc = h.calls_to(res_make_model_matrix_c);
    ASSERT_EQ(mc.size(), 1u);
    EXPECT_EQ(mc[0].arg(0), kP + actor_rec::work_vec);
    EXPECT_EQ(mc[0].arg(1), kP + player_rec::up_vec);
    EXPECT_EQ(mc[0].arg(2), kMatrix);
    EXPECT_EQ(mc[0].arg(3), 0u);
    EXPECT_EQ(words(kM + model_rec::pos), (Point{0x12345, -0x801, 0x7FFF0}));
    const Point aux{0x2345, static_cast<int16_t>(-0x801 - 0x80), static_cast<int16_t>(0xFFF0)};
    EXPECT_EQ(vec(kM + motion_model_rec::aux_point), aux);
    EXPECT_EQ(vec(kP + actor_rec::aux_point), aux);
    const auto& prep = svc->model_draw->prepares_b;
    ASSERT_EQ(prep.size(), 1u);
    EXPECT_EQ(prep[0].record, kM);
    EXPECT_EQ(prep[0].mode, 3u);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(prep[0].rows[row][k], 0) << "rows 0 and 1 cleared";
    EXPECT_EQ(prep[0].rows[2][0], 0x1111) << "row 2 left";
    EXPECT_EQ(h.read16(gv_main + main_rec::dir_vecs + 6), 0x1111u) << "the pad halfword left";
    EXPECT_EQ(h.calls_to(res_update_model).at(0).arg(0), kM);
    const auto& draws = svc->model_draw->draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].ot, kOt + 0x80) << "slot 32";
    EXPECT_EQ(draws[0].view, gv_model_view);
    EXPECT_EQ(draws[0].record, kM);
    EXPECT_EQ(draws[1].ot, kOt);
    EXPECT_EQ(draws[1].view, gv_model_view);
    EXPECT_EQ(draws[1].record, kM + motion_model_rec::sub_model);
    EXPECT_EQ(h.calls_to(res_make_identity_matrix).at(0).arg(0), kSp + 0x20);
    const auto mul = h.calls_to(res_mul_matrix);
    ASSERT_EQ(mul.size(), 1u);
    EXPECT_EQ(mul[0].arg(0), gv_player_matrix);
    EXPECT_EQ(mul[0].arg(1), kSp + 0x20);
    EXPECT_EQ(mul[0].arg(2), kSp + 0x20);
    const auto& dm = svc->model_draw->draw_matrices;
    ASSERT_EQ(dm.size(), 1u);
    EXPECT_EQ(dm[0].record, kM + motion_model_rec::sub_model);
    EXPECT_EQ(dm[0].matrix, kSp + 0x20);
    EXPECT_EQ(dm[0].view, gv_model_view);
    EXPECT_EQ(static_cast<int32_t>(h.read32(kSp + 0x38)), -200) << "the sub-model 200 up";
    EXPECT_EQ(static_cast<int32_t>(h.read32(kSp + 0x3C)), 32) << "and 32 ahead";
}

TEST_P(DriveMotion, KeepsTheCallersRegisters) {
    const unsigned saved[] = {psxhost::reg::s0, psxhost::reg::s1, psxhost::reg::s2, psxhost::reg::s3,
                                  psxhost::reg::s4, psxhost::reg::s5, psxhost::reg::s6};
    for (uint32_t i = 0; i < 7; ++i) h.set_reg(saved[i], 0x5000 + i);
    set_sticks(20, -20);
    run();
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(h.reg(saved[i]), 0x5000 + i);
}

INSTANTIATE_TEST_SUITE_P(Carriers, DriveMotion, testing::ValuesIn(kDriveCarriers), carrier_name);

}  // namespace
}  // namespace drivetest
