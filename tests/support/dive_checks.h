// The diving flyers' shared steps as their tests check them: area03's flyer and area04's
// diving flyer run the same dispatch shape, dive opening, flight and attack sphere
// (slot_b/area03/diving_flyer.h), so their tests check them with the same cases and code.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {

// The diving flyers' state dispatch (2; below 3: 1; 3; 4): the state's work each state byte
// runs, 1 watching (hovering), 2 winding up, 3 diving, 4 returning, any other none.
struct FlyerDispatchCase {
    uint8_t state;
    bool watch, wind_up, dive, ret;
};
inline constexpr FlyerDispatchCase kFlyerDispatch[] = {
    {0, false, false, false, false}, {1, true, false, false, false}, {2, false, true, false, false},
    {3, false, false, true, false},  {4, false, false, false, true},  {5, false, false, false, false},
    {255, false, false, false, false},
};

// The picker res_pick_actor_target (actor, 83, 55, 0) once when `picks` (flags bit 16), none
// otherwise; then one res_move_actor_toward (actor, target (x, y, z), step).
inline void expect_dive_toward(const ActorService& svc, bool picks, uint32_t x, int32_t y, uint32_t z, int32_t step) {
    const auto pick = svc.of(res_pick_actor_target);
    ASSERT_EQ(pick.size(), picks ? 1u : 0u);
    if (picks) {
        EXPECT_EQ(pick[0].args[1], 83u);
        EXPECT_EQ(pick[0].args[2], 55u);
        EXPECT_EQ(pick[0].args[3], 0u);
    }
    const auto move = svc.of(res_move_actor_toward);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].args[1], x);
    EXPECT_EQ(static_cast<int32_t>(move[0].args[2]), y);
    EXPECT_EQ(move[0].args[3], z);
    EXPECT_EQ(static_cast<int32_t>(move[0].args[4]), step);
}

// The look-out: one res_test_player_in_view with arguments 1..3 (360, -4096, 1024) when `tested`, none
// otherwise.
inline void expect_look_out(const ActorService& svc, bool tested) {
    const auto view = svc.of(res_test_player_in_view);
    ASSERT_EQ(view.size(), tested ? 1u : 0u);
    if (tested) {
        EXPECT_EQ(view[0].args[1], 360u);
        EXPECT_EQ(view[0].args[2], static_cast<uint32_t>(-4096));
        EXPECT_EQ(view[0].args[3], 1024u);
    }
}

// One attack sphere of `radius` at the actor's (x, y - 30, z), each kept to 16 bits, with
// class words class_a and 0x103, its body kept in actor_rec.sphere.
inline void expect_attack_sphere(Host& h, const ActorService& svc, uint32_t actor, int16_t radius, uint32_t class_a) {
    ASSERT_EQ(svc.spheres.size(), 1u);
    const auto& s = svc.spheres[0];
    const auto pos = [&](unsigned axis) { return static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4 * axis)); };
    EXPECT_EQ(s.radius, radius);
    EXPECT_EQ(s.at.x, static_cast<int16_t>(pos(0)));
    EXPECT_EQ(s.at.y, static_cast<int16_t>(pos(1) - 30));
    EXPECT_EQ(s.at.z, static_cast<int16_t>(pos(2)));
    EXPECT_EQ(s.class_a, class_a);
    EXPECT_EQ(s.class_b, 0x103u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
}

// Case tables the diving flyers' tests run (area04's diving flyer and area06's swooping
// flyer, each with the animation table {10, 14}, {20, 23}, {30, 45}, {50, 53}, {60, 66}).
// The turn toward the player at once (area03's flyer too): the low halves of the
// differences, wrapped to 16 bits.
struct FlyerTurnCase {
    int32_t player_x, actor_x, player_z, actor_z, dx, dz;
};
inline constexpr FlyerTurnCase kFlyerTurns[] = {
    {1000, 400, -50, 50, 600, -100},
    {0x12345, 0x2340, 0x10000, 0, 5, 0},
    {0x7FFF, 0, 0, 0x7FFF, 32767, -32767},
    {0x7FFF, -1, -0x8000, 0, -32768, -32768},
    {0x8000, 0, 0, 0x8001, -32768, 32767},
};
// One res_turn_actor_toward (actor, dx, dz, 0, 4096) of the case's differences.
inline void expect_turn_toward(const ActorService& svc, uint32_t actor, const FlyerTurnCase& c) {
    const auto turn = svc.of(res_turn_actor_toward);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_EQ(turn[0].args[0], actor);
    EXPECT_EQ(static_cast<int32_t>(turn[0].args[1]), c.dx);
    EXPECT_EQ(static_cast<int32_t>(turn[0].args[2]), c.dz);
    EXPECT_EQ(turn[0].args[3], 0u);
    EXPECT_EQ(turn[0].args[4], 4096u);
}
// The dive's start ten frames before the animation's last frame (a signed compare): animation
// 2 runs 30..45, animation 3 ends at 53, animation 1 at 23.
struct FlyerLeadCase {
    uint8_t anim;
    uint16_t frame;
    bool starts;
};
inline constexpr FlyerLeadCase kFlyerLeads[] = {{2, 34, false}, {2, 35, true}, {2, 46, true}, {3, 42, false},
                                                {3, 43, true},  {1, 0, false},  {1, 13, true}};
// The aim 200 above the player's y, kept to 16 bits.
struct FlyerAimCase {
    int32_t player_y;
    int16_t target_y;
};
inline constexpr FlyerAimCase kFlyerAims[] = {{0, -200}, {0x10064, -100}, {-32568, -32768}, {-32569, 32767}};
// The dive's frame counter over its first three frames, the sound on the third.
struct FlyerCountCase {
    uint8_t before, after;
    bool sound;
};
inline constexpr FlyerCountCase kFlyerCounts[] = {{0, 1, false}, {1, 2, false}, {2, 3, true}, {3, 3, false},
                                                  {255, 255, false}};

// The set-up's lift: home y 200 up, pos y that value, each kept to 16 bits.
struct FlyerLiftCase {
    int16_t home_y, home_after;
    int32_t pos_y;
};
inline constexpr FlyerLiftCase kFlyerLifts[] = {{0, -200, -200}, {-32568, -32768, -32768}, {-32569, 32767, 32767}};
// The dive step's move at an eighth of the speed (arithmetic shift), picking a target only
// while flags bit 16 is set.
struct FlyerDiveSpeedCase {
    int16_t speed;
    int32_t step;
    bool picks;
};
inline constexpr FlyerDiveSpeedCase kFlyerDiveSpeeds[] = {{800, 100, true}, {7, 0, false}, {-8, -1, true}, {-9, -2, false}};

}  // namespace psxhost
