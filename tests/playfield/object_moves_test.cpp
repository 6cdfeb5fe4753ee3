// The five object passes (key-list passes 0x8013BC28, 0x8013BE5C, 0x8013C0E4, homing flyer
// 0x8013C5F0, spinning drifter 0x8013C368) and the heading turn (0x8013C4D4), run from the
// playfield module in the reference host with the host's matrix stand-ins: the key frames,
// the chase and its clamp, the cell claim's answers, the shots and their chances, the
// scales and radii, the matrices the direction passes build, and loop B's still poses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"

namespace {

using namespace psxhost;
constexpr uint32_t kObj = 0x80120000;
constexpr uint32_t kMatrix = 0x80120100;
constexpr uint32_t kKeys = 0x80120200;
constexpr uint32_t kTarget = 0x80120300;       // s32 x, y, z of the chased point
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t variant_word = gv_play + play_rec::variant;
constexpr uint32_t key_passes[3] = {key_pass_1, key_pass_2, key_pass_3};

int16_t s16(uint32_t v) { return static_cast<int16_t>(v); }
int32_t s32(uint32_t v) { return static_cast<int32_t>(v); }

class ObjectMoves : public HostTest {
protected:
    std::vector<uint32_t> claims{1};   // answers of the cell claim, the last repeating
    size_t claimed = 0;

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_3d_services(h);
        install_scene_math_services(h);
        for (uint32_t pc : {res_prepare_model, res_update_model, res_set_model_view})
            h.stand_in_value(pc, 0, h.name_of(pc));
        h.stand_in_value(add_object_shot, 0, "func_801394C8");
        h.stand_in_value(object_spread, 0, "func_801395B8");
        h.stand_in(
            claim_cell,
            [this](Host& host) { host.ret(claims[std::min(claimed++, claims.size() - 1)]); },
            "func_80138958");
        h.fill(kObj, obj_rec::size, 0);
        h.write32(kObj + obj_rec::matrix, kMatrix);
        h.write32(kObj + obj_rec::keys, kKeys);
        h.write32(kKeys, 0x7FFF0000);                 // entry 0: frames 0..32767
        h.write16(kObj + obj_rec::hits, 16);
        h.write32(gv_chase_targets, kTarget);
        h.write32(gv_chase_targets + 4, kTarget + 0x10);
        target(0, 0);
        h.write16(variant_word, play_variant_free);
        h.write16(gv_rand_seed, 0x3000);              // high byte after the step 0xF0: no shot
        h.write32(gv_main + main_rec::frame_count, 0);
    }
    void target(int32_t x, int32_t y) {
        h.write32(kTarget, static_cast<uint32_t>(x));
        h.write32(kTarget + 4, static_cast<uint32_t>(y));
        h.write32(kTarget + 8, play_plane_z);
    }
    void place(int32_t x, int32_t y, int32_t vx, int32_t vy) {
        h.write32(kObj + obj_rec::pos + 0, static_cast<uint32_t>(x));
        h.write32(kObj + obj_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(kObj + obj_rec::vel + 0, static_cast<uint32_t>(vx));
        h.write32(kObj + obj_rec::vel + 4, static_cast<uint32_t>(vy));
    }
    void dir(int16_t x, int16_t y) {
        h.write16(kObj + obj_rec::dir + 0, static_cast<uint16_t>(x));
        h.write16(kObj + obj_rec::dir + 2, static_cast<uint16_t>(y));
        h.write16(kObj + obj_rec::dir + 4, 0);
    }
    void run(uint32_t pass) {
        h.clear_records();
        claimed = 0;
        h.call(pass, {kObj});
        ASSERT_TRUE(h.faults().empty()) << h.faults().front();
    }
    int32_t pos(int i) { return s32(h.read32(kObj + obj_rec::pos + 4 * static_cast<uint32_t>(i))); }
    int32_t vel(int i) { return s32(h.read32(kObj + obj_rec::vel + 4 * static_cast<uint32_t>(i))); }
    psxhost::Recorded<int16_t> s16s(uint32_t at, uint32_t n) {
        psxhost::Recorded<int16_t> v{"the halfwords read"};
        for (uint32_t i = 0; i < n; ++i) v.push_back(s16(h.read16(at + 2 * i)));
        return v;
    }
    psxhost::Recorded<uint32_t> callees(uint32_t self) const {
        psxhost::Recorded<uint32_t> out{"the callees"};
        for (const CallRecord& c : h.calls())
            if (c.pc != self) out.push_back(c.pc);
        return out;
    }
};

// ---- key-list passes ----

TEST_F(ObjectMoves, KeyFramesRunFromFirstToLastAndBack) {
    struct Case {
        uint16_t first;
        int16_t last;
        uint16_t frame, after;
    };
    const Case cases[] = {
        {0, 10, 0, 1}, {0, 10, 9, 10}, {0, 10, 10, 0},
        {5, 3, 5, 5},                                 // last below first: stays at first
        {2, -1, 7, 2},                                // negative last: first on every call
        {0, 10, 0xFFFF, 0},                           // 0xFFFF steps to 0 before the compare
        {4, 0x7FFF, 0x7FFF, 4},
    };
    for (uint32_t pass : key_passes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(pass) << ": " << c.first << ".." << c.last << " at " << c.frame);
            h.write16(kObj + obj_rec::anim, 1);
            h.write16(kKeys + 4, c.first);
            h.write16(kKeys + 6, static_cast<uint16_t>(c.last));
            h.write16(kObj + obj_rec::frame, c.frame);
            run(pass);
            EXPECT_EQ(h.read16(kObj + obj_rec::frame), c.after);
        }
    }
}

TEST_F(ObjectMoves, AChaserMovesByItsVelocityAndSteersItByOneWithinSixteen) {
    struct Case {
        int32_t x, vx, tx;
        int32_t x_after, vx_after;
    };
    const Case cases[] = {
        {0, 16, 100, 16, 16},                         // 17, clamped
        {0, -16, -100, -16, -16},                     // -17, clamped
        {0, -16, 100, -16, -15},
        {90, 10, 100, 100, 9},                        // at the target: not below
        {95, 10, 100, 105, 9},
        {0, 0, 1, 0, 1},
        {-3000, 15, 3000, -2985, 16},
        {3000, -15, -3000, 2985, -16},
    };
    for (uint32_t pass : key_passes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(pass) << ": x " << c.x << " vx " << c.vx << " target " << c.tx);
            // x and y take the same case (the target on the diagonal)
            place(c.x, c.x, c.vx, c.vx);
            target(c.tx, c.tx);
            run(pass);
            EXPECT_EQ(pos(0), c.x_after);
            EXPECT_EQ(pos(1), c.x_after);
            EXPECT_EQ(pos(2), play_plane_z);
            EXPECT_EQ(vel(0), c.vx_after);
            EXPECT_EQ(vel(1), c.vx_after);
            const auto claim = h.calls_to(claim_cell);
            ASSERT_EQ(claim.size(), 1u);
            EXPECT_EQ(s32(claim[0].a[0]), c.x + c.vx);
            EXPECT_EQ(s32(claim[0].a[1]), c.x + c.vx);
        }
    }
}

TEST_F(ObjectMoves, ATakenCellStopsTheChaserAndACellOutsideTheGridDoesNot) {
    struct Case {
        uint32_t claim;
        int32_t x_after, vx_after;
    };
    const Case cases[] = {{0, 50, 0}, {1, 58, 7}, {0xFFFFFFFF, 58, 7}};
    for (uint32_t pass : key_passes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(pass) << ": claim " << s32(c.claim));
            claims = {c.claim};
            place(50, 50, 8, 8);
            target(0, 0);
            run(pass);
            EXPECT_EQ(pos(0), c.x_after);
            EXPECT_EQ(pos(1), c.x_after);
            EXPECT_EQ(vel(0), c.vx_after);
            EXPECT_EQ(vel(1), c.vx_after);
        }
    }
}

TEST_F(ObjectMoves, KeyListPassesScaleTheirMatrixAndTakeTheirRadiusFromTheScale) {
    struct Case {
        uint32_t pass;
        uint16_t variant;
        int16_t hits;
        int32_t scale;
        uint16_t radius;
    };
    const Case cases[] = {
        {key_pass_1, 2, 16, 0x1000, 96},
        {key_pass_1, 2, 13, 0x2000, 192},
        {key_pass_1, 3, 10, 0x3000, 288},
        {key_pass_1, 2, 1, 0x6000, 576},
        {key_pass_1, 2, 17, 0xAAB, 64},               // -4096 / 3 toward zero
        {key_pass_1, 2, 19, 0, 0},
        {key_pass_1, 2, 20, -1365, 0xFFE0},           // negative scale, logical shift
        {key_pass_1, 1, 16, 0x1800, 144},
        {key_pass_2, 2, 16, 0x2000, 192},
        {key_pass_2, 1, 16, 0x1000, 96},
        {key_pass_3, 3, 1, 0x3000, 288},
        {key_pass_3, 1, 1, 0x1800, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.pass) << " variant " << c.variant << " hits " << c.hits);
        h.write16(variant_word, c.variant);
        h.write16(kObj + obj_rec::hits, static_cast<uint16_t>(c.hits));
        run(c.pass);
        EXPECT_EQ(h.read16(kObj + obj_rec::radius), c.radius);
        // The matrix from dir and up is a signed permutation: every element is 0 or +-scale.
        const auto m = s16s(kMatrix, 9);
        EXPECT_EQ(std::abs(m[0]) + std::abs(m[1]) + std::abs(m[2]), std::abs(static_cast<int16_t>(c.scale)));
        EXPECT_EQ(callees(c.pass).back(), res_update_model);
        const auto prepare = h.calls_to(res_prepare_model);
        ASSERT_EQ(prepare.size(), 1u);
        EXPECT_EQ(prepare[0].a[0], kObj);
        EXPECT_EQ(prepare[0].a[1], 1u);
    }
}

TEST_F(ObjectMoves, KeyListPassesSetTheirVectorsAndBuildTheRecordsMatrix) {
    struct Case {
        uint32_t pass;
        std::vector<int16_t> dir, up, m;
    };
    const Case cases[] = {
        {key_pass_1, {0, 0, -4096}, {0, 4096, 0}, {-4096, 0, 0, 0, 4096, 0, 0, 0, -4096}},
        {key_pass_2, {0, 4096, 0}, {0, 0, -4096}, {8192, 0, 0, 0, 0, -8192, 0, 8192, 0}},
        {key_pass_3, {0, 4096, 0}, {0, 0, 4096}, {-12288, 0, 0, 0, 0, 12288, 0, 12288, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pass));
        run(c.pass);
        EXPECT_EQ(s16s(kObj + obj_rec::dir, 3), c.dir);
        EXPECT_EQ(s16s(kObj + obj_rec::up, 3), c.up);
        EXPECT_EQ(s16s(kMatrix, 9), c.m);
        const auto made = h.calls_to(res_make_model_matrix_c);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].a[0], kObj + obj_rec::dir);
        EXPECT_EQ(made[0].a[1], kObj + obj_rec::up);
        EXPECT_EQ(made[0].a[2], kMatrix);
        EXPECT_EQ(made[0].a[3], 0u);
    }
}

TEST_F(ObjectMoves, FiringChasersShootAtTheirTargetInEightOf256) {
    struct Case {
        uint16_t seed;
        bool fires;
    };
    const Case cases[] = {{0, true}, {409, true}, {410, false}, {0x3000, false}};   // new seed 1, 0x7FE, 0x803, 0xF001
    for (uint32_t pass : {key_pass_2, key_pass_3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(pass) << " seed " << c.seed);
            h.write16(gv_rand_seed, c.seed);
            place(0x10000 + 100, 0x20000 + 200, 0, 0);
            target(0x30000 + 100, 0x40000 + 200 + 300);   // straight up on the low halves
            h.write16(kObj + obj_rec::target, 0);
            run(pass);
            EXPECT_EQ(h.read16(gv_rand_seed), static_cast<uint16_t>(c.seed * 5 + 1));
            const auto shots = h.calls_to(add_object_shot);
            ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
            if (!c.fires) continue;
            EXPECT_EQ(shots[0].a[0], kObj + obj_rec::pos);
            EXPECT_EQ(shots[0].a[2], 1u);
            EXPECT_EQ(s16s(shots[0].a[1], 3), (std::vector<int16_t>{0, 4096, 0}));
            const std::vector<uint32_t> order = {res_normalize_vector, add_object_shot, claim_cell};
            const auto made = callees(pass);
            EXPECT_EQ(std::vector<uint32_t>(made.begin(), made.begin() + 3), order);
        }
    }
}

TEST_F(ObjectMoves, InLoopBTheKeyListPassesNeitherMoveNorShoot) {
    h.write16(variant_word, play_variant_loop_b);
    for (uint32_t pass : key_passes) {
        SCOPED_TRACE(hex8(pass));
        h.write16(gv_rand_seed, 0);
        place(40, -40, 5, 5);
        h.write32(kObj + obj_rec::pos + 8, 0);
        run(pass);
        EXPECT_EQ(pos(0), 40);
        EXPECT_EQ(pos(1), -40);
        EXPECT_EQ(pos(2), play_plane_z);
        EXPECT_EQ(vel(0), 5);
        EXPECT_EQ(h.read16(gv_rand_seed), 0u);
        EXPECT_EQ(callees(pass), (std::vector<uint32_t>{res_make_model_matrix_c, res_scale_matrix_b, res_prepare_model,
                                                        res_update_model}));
    }
}

// ---- direction passes ----

TEST_F(ObjectMoves, TheHomingFlyerMovesOnAClaimedCellAndTurnsTowardItsTarget) {
    struct Case {
        uint32_t claim;
        int16_t dx, dy;
        int32_t x_after, y_after;
    };
    const Case cases[] = {
        {1, -4096, 0, 84, 200},
        {0xFFFFFFFF, 0, 4096, 100, 216},
        {0, -4096, 0, 100, 200},                      // a taken cell: no move, the heading still turns
        {1, -1, -256, 99, 199},                       // arithmetic shifts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << s32(c.claim) << ": " << c.dx << "," << c.dy);
        claims = {c.claim};
        place(100, 200, 3, 4);
        dir(c.dx, c.dy);
        target(c.x_after, 5000);                      // straight above where it ends
        run(homing_pass);
        EXPECT_EQ(pos(0), c.x_after);
        EXPECT_EQ(pos(1), c.y_after);
        EXPECT_EQ(pos(2), play_plane_z);
        const auto claim = h.calls_to(claim_cell);
        ASSERT_EQ(claim.size(), 1u);
        EXPECT_EQ(claim[0].a[0], 103u);
        EXPECT_EQ(claim[0].a[1], 204u);
        const auto turn = h.calls_to(turn_heading);
        ASSERT_EQ(turn.size(), 1u);
        EXPECT_EQ(turn[0].a[0], scratch + 0x30);
        EXPECT_EQ(turn[0].a[1], scratch + 0x20);
        EXPECT_EQ(turn[0].a[2], 11u);
        // the goal: toward (100, 5000) from where it now is
        EXPECT_EQ(s16s(scratch + 0x30, 3), (std::vector<int16_t>{0, 4096, 0}));
        // the turned heading goes back into dir (x, y) and is the matrix's first vector
        EXPECT_EQ(s16s(kObj + obj_rec::dir, 2), s16s(scratch + 0x20, 2));
        const std::vector<uint32_t> order = {claim_cell, res_normalize_vector, turn_heading, res_cos};
        const auto made = callees(homing_pass);
        EXPECT_EQ(std::vector<uint32_t>(made.begin(), made.begin() + 4), order);
        EXPECT_EQ(std::vector<uint32_t>(made.end() - 4, made.end()),
                  (std::vector<uint32_t>{res_normalize_vector, res_make_model_matrix_c, res_mul_matrix, res_set_model_view}));
    }
}

TEST_F(ObjectMoves, TheHomingFlyerFiresItsSpreadInTwoOf256) {
    struct Case {
        uint16_t seed;
        bool fires;
    };
    const Case cases[] = {{102, true}, {103, false}, {0, true}};   // new seed 0x1FF, 0x204, 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        h.write16(gv_rand_seed, c.seed);
        place(0, 0, 0, 0);
        dir(4096, 0);
        run(homing_pass);
        EXPECT_EQ(h.read16(gv_rand_seed), static_cast<uint16_t>(c.seed * 5 + 1));
        const auto spread = h.calls_to(object_spread);
        ASSERT_EQ(spread.size(), c.fires ? 1u : 0u);
        if (!c.fires) continue;
        EXPECT_EQ(spread[0].a[0], kObj + obj_rec::pos);
        EXPECT_EQ(spread[0].a[1], kObj + obj_rec::dir);
        EXPECT_EQ(spread[0].a[2], 1u);
        EXPECT_EQ(callees(homing_pass).front(), object_spread);
    }
}

TEST_F(ObjectMoves, DirectionPassesPoseThePlayerMatrixAndHandItToTheModelView) {
    struct Case {
        uint32_t pass;
        uint16_t variant;
        std::vector<int16_t> first;
        int32_t x_after;
        bool halved;
    };
    const Case cases[] = {
        {homing_pass, 2, {-4096, 0, 0}, -1016, false},
        {homing_pass, 1, {-4096, 0, 0}, -1000, false},
        {spinning_pass, 3, {-4096, 0, 0}, -1016, false},
        {spinning_pass, 1, {-4096, 0, 0}, -1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.pass) << " variant " << c.variant);
        h.write16(variant_word, c.variant);
        h.write16(gv_rand_seed, 0x3000);
        place(-1000, 300, 0, 0);
        dir(-4096, 0);
        target(-5000, 300);                           // straight ahead: no turn
        h.fill(gv_player_matrix, matrix_rec::size, 0);
        run(c.pass);
        EXPECT_EQ(pos(0), c.x_after);
        EXPECT_EQ(s16s(scratch + 0x20, 3), c.first);
        EXPECT_EQ(s16s(scratch + 0x28, 3), (std::vector<int16_t>{0, 0, 4096}));
        EXPECT_EQ(h.calls_to(claim_cell).size(), c.pass == homing_pass && c.variant != 1 ? 1u : 0u);
        const auto made = h.calls_to(res_make_model_matrix_c);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].a[0], scratch + 0x20);
        EXPECT_EQ(made[0].a[1], scratch + 0x28);
        EXPECT_EQ(made[0].a[2], gv_player_matrix);
        EXPECT_EQ(made[0].a[3], 0u);
        const auto mul = h.calls_to(res_mul_matrix);
        ASSERT_EQ(mul.size(), 1u);
        EXPECT_EQ(mul[0].a[0], gv_view_matrix);
        EXPECT_EQ(mul[0].a[1], gv_player_matrix);
        EXPECT_EQ(mul[0].a[2], gv_player_matrix);
        const auto view = h.calls_to(res_set_model_view);
        ASSERT_EQ(view.size(), 1u);
        EXPECT_EQ(view[0].a[0], kObj);
        EXPECT_EQ(view[0].a[1], gv_player_matrix);
        EXPECT_EQ(view[0].a[2], gv_model_view);
        EXPECT_EQ(s32(h.read32(gv_player_matrix + matrix_rec::t + 0)), c.x_after);
        EXPECT_EQ(s32(h.read32(gv_player_matrix + matrix_rec::t + 4)), 300);
        EXPECT_EQ(s32(h.read32(gv_player_matrix + matrix_rec::t + 8)), play_plane_z);
        const auto scale = h.calls_to(res_scale_matrix_b);
        ASSERT_EQ(scale.size(), c.halved ? 1u : 0u);
        if (c.halved) {
            EXPECT_EQ(scale[0].a[0], gv_player_matrix);
            EXPECT_EQ(scale[0].a[1], scratch + 0x40);
            for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(h.read32(scratch + 0x40 + 4 * i), 0x800u);
        }
    }
}

TEST_F(ObjectMoves, TheSpinningDrifterTurnsByThirtyTwoPerFrameAndFollowsItsDrift) {
    struct Case {
        uint32_t frame, angle;
    };
    const Case cases[] = {{0, 0}, {1, 32}, {128, 4096}, {200, 6400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        h.write16(gv_rand_seed, 7);
        place(0, 0, 0, 0);
        dir(1000, -3000);
        run(spinning_pass);
        EXPECT_EQ(pos(0), 3);
        EXPECT_EQ(pos(1), -12);                       // -3000 >> 8, toward minus infinity
        EXPECT_EQ(s16s(scratch + 0x20, 3), (std::vector<int16_t>{1000, -3000, 0}));
        EXPECT_EQ(h.read16(gv_rand_seed), 7u);        // never shoots
        EXPECT_TRUE(h.calls_to(claim_cell).empty());
        const auto spin = h.calls_to(res_rotate_matrix_z);
        ASSERT_EQ(spin.size(), 1u);
        EXPECT_EQ(spin[0].a[0], c.angle);
        EXPECT_EQ(spin[0].a[1], scratch);
        const auto mul = h.calls_to(res_mul_matrix_c);
        ASSERT_EQ(mul.size(), 1u);
        EXPECT_EQ(mul[0].a[0], gv_player_matrix);
        EXPECT_EQ(mul[0].a[1], scratch);
        EXPECT_EQ(callees(spinning_pass),
                  (std::vector<uint32_t>{res_make_model_matrix_c, res_make_identity_matrix, res_rotate_matrix_z,
                                         res_mul_matrix_c, res_mul_matrix, res_set_model_view}));
    }
}

// ---- heading turn ----

TEST_F(ObjectMoves, TheHeadingTurnsByTheLimitOrTakesTheGoal) {
    constexpr uint32_t kGoal = 0x80120400, kHeading = 0x80120410;
    struct Case {
        const char* what;
        std::vector<int16_t> goal, heading;
        int32_t angle;                                // 0: the goal is taken
    };
    const Case cases[] = {
        {"goal a quarter turn left", {0, 4096, 0, 0}, {4096, 0, 0, 0}, 11},
        {"goal a quarter turn right", {4096, 0, 0, 0}, {0, 4096, 0, 0}, -11},
        {"goal opposite", {-4096, 0, 0, 0}, {4096, 0, 0, 0}, 11},
        {"cross -1 divides to 0", {1, 0, 0, 0}, {0, -1, 0, 0}, 11},
        {"cross 1 divides to 0", {1, 0, 0, 0}, {0, 1, 0, 0}, 11},
        {"cross 4096 divides to 1", {1, 0, 0, 0}, {0, 4096, 0, 0}, -11},
        {"goal equal to the heading", {0, 4096, 0, 0x55}, {0, 4096, 0, 0}, 0},
        {"goal within the limit", {4095, 40, 0, 0x66}, {4096, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t i = 0; i < 4; ++i) {
            h.write16(kGoal + 2 * i, static_cast<uint16_t>(c.goal[i]));
            h.write16(kHeading + 2 * i, static_cast<uint16_t>(c.heading[i]));
        }
        h.clear_records();
        h.call(turn_heading, {kGoal, kHeading, 11});
        ASSERT_TRUE(h.faults().empty()) << h.faults().front();
        const auto rotations = h.calls_to(res_rotate_matrix_x);
        const auto normalise = h.calls_to(res_normalize_vector);
        ASSERT_EQ(normalise.size(), 1u);
        EXPECT_EQ(normalise[0].a[0], kHeading);
        EXPECT_EQ(normalise[0].a[1], kHeading);
        if (c.angle == 0) {
            EXPECT_TRUE(rotations.empty());
            EXPECT_EQ(h.read16(kHeading + 6), static_cast<uint16_t>(c.goal[3]));   // 8 bytes copied
            continue;
        }
        ASSERT_EQ(rotations.size(), 1u);
        EXPECT_EQ(s32(rotations[0].a[0]), c.angle);
        EXPECT_EQ(rotations[0].a[1], scratch);
        const auto apply = h.calls_to(res_apply_matrix);
        ASSERT_EQ(apply.size(), 1u);
        EXPECT_EQ(apply[0].a[0], scratch);
        EXPECT_EQ(apply[0].a[1], kHeading);
        EXPECT_EQ(apply[0].a[2], kHeading);
    }
}

}  // namespace
