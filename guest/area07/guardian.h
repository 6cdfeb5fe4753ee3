// area07's guardian: its update routine, the state table in the overlay's data with the 23
// case entries it holds, and the module routines the states call. The table comes into guest
// RAM with the overlay's image; the update routine reads its words at run time.
#pragma once

#include <cstdint>

#include "guest/records.h"

namespace area07 {

// ---- the update routine (a0 = the guardian's actor_rec), once per frame ----
constexpr uint32_t guardian_root = 0x8013FB34;
constexpr uint32_t guardian_common_tail = 0x80140BA4;  // body sphere, damage effects, hit reaction
constexpr uint32_t guardian_epilogue = 0x80140BBC;

// guardian_state_table: word state - 1 is the case of states 1..23.
constexpr uint32_t guardian_state_table = 0x801419E8;
constexpr uint32_t guardian_state_count = 23;
constexpr uint32_t guardian_wait_home = 0x8013FC10;        // 1
constexpr uint32_t guardian_opening_charge = 0x8013FC84;   // 2
constexpr uint32_t guardian_opening_recover = 0x8013FCD4;  // 3
constexpr uint32_t guardian_walk = 0x8013FD20;             // 4
constexpr uint32_t guardian_dying = 0x80140ADC;            // 5
constexpr uint32_t guardian_recoil_jump = 0x801404CC;      // 6
constexpr uint32_t guardian_recoil_air = 0x80140568;       // 7
constexpr uint32_t guardian_land = 0x80140638;             // 8
constexpr uint32_t guardian_swipe = 0x80140680;            // 9
constexpr uint32_t guardian_swipe_hold = 0x8014082C;       // 10
constexpr uint32_t guardian_swipe_slam = 0x801408B8;       // 11
constexpr uint32_t guardian_leap_jump = 0x801401EC;        // 12
constexpr uint32_t guardian_leap_hover = 0x80140360;       // 13
constexpr uint32_t guardian_leap_rise = 0x801402D0;        // 14
constexpr uint32_t guardian_emerge_rise = 0x801409BC;      // 15
constexpr uint32_t guardian_emerge_fall = 0x80140A14;      // 16
constexpr uint32_t guardian_charge = 0x8013FF9C;           // 17
constexpr uint32_t guardian_charge_end = 0x8013FFE0;       // 18
constexpr uint32_t guardian_charge_windup = 0x8013FEE0;    // 19
constexpr uint32_t guardian_recoil_start = 0x801404A4;     // 20
constexpr uint32_t guardian_defeated = 0x80140B80;         // 21
constexpr uint32_t guardian_wait_here = 0x801400EC;        // 22
constexpr uint32_t guardian_stop_walk = 0x80140090;        // 23

// ---- module routines the update routine calls (a0 = the guardian each) ----
constexpr uint32_t guardian_setup = 0x8013FA24;        // kind set-up, once
constexpr uint32_t guardian_suspended = 0x8013F010;    // the suspended frame's blink
constexpr uint32_t guardian_body_sphere = 0x8013EF34;
constexpr uint32_t guardian_damage_fx = 0x8013F3A4;
constexpr uint32_t guardian_hit_reaction = 0x8013F4B4;
constexpr uint32_t guardian_set_speed = 0x8013F724;    // a1: speed / 8, with the charge sound
constexpr uint32_t guardian_charge_step = 0x8013F760;  // a1: target parameter; v0 non-zero: run over
constexpr uint32_t guardian_attack_sphere = 0x8013EEA8;
constexpr uint32_t guardian_dust_pair = 0x8013ED7C;
constexpr uint32_t guardian_in_home_range = 0x8013F9C0;  // a1 = 0; v0 non-zero: player in range
constexpr uint32_t guardian_twin_shot = 0x8013EE38;    // a1: shot height
constexpr uint32_t guardian_puff_pair = 0x8013ED10;    // a1: count of the cycle
constexpr uint32_t guardian_jump_launch = 0x8013EB94;  // a1: jump factor
constexpr uint32_t guardian_jets = 0x8013E9D8;
constexpr uint32_t guardian_landing_dust = 0x8013E908;
constexpr uint32_t guardian_swipe_puffs = 0x8013F80C;  // v0: the sphere at the attached object
constexpr uint32_t guardian_circle_fx = 0x8013F860;
constexpr uint32_t guardian_defeat = 0x8013EADC;
constexpr uint32_t guardian_debris_step = 0x8013E674;
constexpr uint32_t guardian_loop_sound_start = 0x8013E884;
constexpr uint32_t guardian_loop_sound_stop = 0x8013E8C4;

// The player's position words (gv_player's actor_rec.pos).
constexpr uint32_t gv_player_x = gv_player + actor_rec::pos;
constexpr uint32_t gv_player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t gv_player_z = gv_player + actor_rec::pos + 8;

}  // namespace area07
