// area10's hover actor: it travels from goal to goal (around its home point, or between two
// route points), lunges at each goal with a strike sphere ahead of it, coasts, splashes,
// recoils and turns about; it charges the player it sees on the way. Its update routine, the
// state table in the overlay's data (five words, loaded with the overlay's image), and the
// module routines the states call.
#pragma once

#include <cstdint>

namespace area10 {

// One point of the hover actor's route table (actor_rec.path, two of them; entry n at path +
// 8 n, n = actor_rec.flag_8e), guest data of the placement.
struct route_point_rec {
    static constexpr uint32_t size = 8;
    static constexpr uint32_t x = 0x00;            // s16
    static constexpr uint32_t y = 0x02;            // s16: the height the actor climbs or sinks to
    static constexpr uint32_t z = 0x04;            // s16
};

// ---- the update routine (a0 = the actor's actor_rec), once per frame ----
constexpr uint32_t hover_root = 0x8013E068;
constexpr uint32_t hover_exit = 0x8013E390;       // the root's epilogue

// area10_hover_state_table: word state - 1 is the case of states 1..5.
constexpr uint32_t area10_hover_state_table = 0x801411B0;
constexpr uint32_t hover_state_count = 5;
constexpr uint32_t hover_roam_case = 0x8013E17C;    // 1
constexpr uint32_t hover_lunge_case = 0x8013E1DC;   // 2
constexpr uint32_t hover_charge_case = 0x8013E2DC;  // 3
constexpr uint32_t hover_coast_case = 0x8013E2F0;   // 4
constexpr uint32_t hover_recoil_case = 0x8013E33C;  // 5

// ---- the steps (a0 = the actor) ----
constexpr uint32_t hover_pick_goal = 0x8013D770;    // the next goal point
constexpr uint32_t hover_turn_about = 0x8013D850;   // course angle + 2048, direction, next goal
constexpr uint32_t hover_sight = 0x8013D8BC;        // v0 = 1: the player seen
constexpr uint32_t hover_strike = 0x8013DE0C;       // a1 = distance ahead, a2 = radius: v0 = the body
constexpr uint32_t hover_cues = 0x8013DEA8;         // the lunge's sounds
constexpr uint32_t hover_splash = 0x8013DF04;       // effect 0x100 ahead at y = -2276, sound 163
constexpr uint32_t hover_coast = 0x8013DF8C;        // on along the course at speed / 8
constexpr uint32_t hover_recoil = 0x8013E004;       // leaf: back along the course, speed down by 20

// ---- the movement steps ----
constexpr uint32_t hover_clamp = 0x8013D968;        // a0 = s32 word, a1 = upper, a2 = lower: v0 = 1 inside
constexpr uint32_t hover_height = 0x8013D9A4;       // a1 = dy, a2 = base y: the height over the ground
constexpr uint32_t hover_float = 0x8013DAD8;        // the hover step: turn step, sway, height
constexpr uint32_t hover_enter_lunge = 0x8013DB6C;  // leaf: state 2, animation 3, speed 264
constexpr uint32_t hover_route_steer = 0x8013DBAC;  // a1 = rate: toward the route point
constexpr uint32_t hover_steer = 0x8013DC34;        // a1 = rate: v0 = 1 at the goal
constexpr uint32_t hover_arrival = 0x8013DCF8;      // a1 = distance: v0 = 1 arrived
constexpr uint32_t hover_charge = 0x8013DDA8;       // a1 = speed: v0 = 1 arrived

// ---- resident data ----
constexpr uint32_t hover_splash_effect = 0x800B1D24;  // 84-byte effect definition of res_emit_effect

}  // namespace area10
