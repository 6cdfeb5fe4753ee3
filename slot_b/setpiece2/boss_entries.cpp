// The boss's state entries (guest 0x80140760 .. 0x80140A8C): each puts the record in a0 in
// a state of the sequencer with everything that state expects.
//
// Start of the fight (0x80140760): clears the hold and enters state 8 for the boss at
// 0x80143D70 whatever its state, then shakes the camera (1).
//
// State 8, the climb (0x8014097C): target (0, -5248, 2424), the point at angle 1024 of the
// circling path; goal = the target's 8 bytes, then its y := the boss's own height (no pitch
// on the way); orbit angle 1024, radius 1400, timer 40, clock 0, vertical speed -60;
// animation 5, sound 140, looping sound 187 in slot B; query_done cleared.
//
// State 15, the return (0x80140A18): target (0, -6144, 5120), 2048 above the perch, copied
// to the goal; turning set, trail stopped; animation 9, sounds 140 and 77.
//
// Frames: 24 bytes each, ra at sp+16.
#include "psx_routine.h"
#include "slot_b/setpiece2/boss_code.h"

using namespace psx;
using namespace boss;

namespace {
constexpr int32_t climb_y = -5248, climb_z = 2424, climb_angle = 1024, climb_radius = 1400;
constexpr int32_t climb_timer = 40, climb_lift = -60;
constexpr int32_t return_y = -6144, return_z = 5120;
constexpr uint32_t snd_call = 140, snd_return = 77, loop_flight = 187;
constexpr uint32_t anim_climb = 5, anim_return = 9;
}  // namespace

PSX_ROUTINE(80140760, 8014077C, 80140784)
  BLOCK(0x80140760, 7)
    r.addiu(sp, sp, -24);
    r.lui(a0, hi(sp2_main_object));
    r.sw(ra, 16, sp);
    r.addiu(a0, a0, lo(sp2_main_object));
    r.lui(at, hi(ctrl_flag_0c));
    JAL(enter_climb, r.sb(zero, lo(ctrl_flag_0c), at));       // the hold ends
  BLOCK(0x8014077C, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80140784, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8014097C, 801409F4, 801409FC, 80140A04)
  BLOCK(0x8014097C, 30)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 8);
    r.sb(v0, state, a0);
    r.li(v0, climb_y);
    r.sh(v0, target_y, a0);
    r.li(v0, climb_z);
    r.sh(v0, target_z, a0);
    r.sh(zero, target_x, a0);
    COPY8(target_x, a0, goal_x, a0);
    r.li(v0, climb_angle);
    r.sw(v0, orbit_angle, a0);
    r.li(v0, climb_radius);
    r.sw(v0, orbit_radius, a0);
    r.li(v0, climb_timer);
    r.sh(v0, timer, a0);
    r.li(v0, climb_lift);
    r.sw(zero, frames, a0);
    r.sh(v0, vel_y, a0);
    r.lhu(v0, pos_y, a0);                             // the boss's own height: no pitch
    r.li(a1, anim_climb);
    JAL(anim_start, r.sh(v0, goal_y, a0));
  BLOCK(0x801409F4, 2)
    JAL(res_play_sound, r.li(a0, snd_call));
  BLOCK(0x801409FC, 2)
    JAL(loop_b_start, r.li(a0, loop_flight));
  BLOCK(0x80140A04, 5)
    r.lui(v1, hi(ctrl_query_done));
    r.lw(ra, 16, sp);
    r.sb(zero, lo(ctrl_query_done), v1);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80140A18, 80140A70, 80140A78, 80140A80)
  BLOCK(0x80140A18, 22)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 15);
    r.sb(v0, state, a0);
    r.li(v0, return_y);
    r.sh(v0, target_y, a0);
    r.li(v0, return_z);
    r.sh(v0, target_z, a0);
    r.sh(zero, target_x, a0);
    COPY8(target_x, a0, goal_x, a0);
    r.li(v0, 1);
    r.sb(v0, turning, a0);
    r.li(a1, anim_return);
    JAL(anim_start, r.sh(zero, trail, a0));
  BLOCK(0x80140A70, 2)
    JAL(res_play_sound, r.li(a0, snd_call));
  BLOCK(0x80140A78, 2)
    JAL(res_play_sound, r.li(a0, snd_return));
  BLOCK(0x80140A80, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
