// area15's dropper (actor C): a falling object that warns with a growing shadow, drops and
// bursts on the floor. No res_actor_begin_frame, no suspend byte, states by a compare chain;
// the set-up writes no state, so the actor starts in the one the resident program gave it.
//
//   update  0x8013ED00 (a0 = actor_rec): the one-time set-up while flags bit 3 is clear (vel
//           y 150, class words 1 and 0x8203, radius 1, shadow 0, vel x and z 0, timer byte 0,
//           flags & ~0x1000, home y := pos y, res_run_actor_timer(actor, 50), animation 0 and
//           its first frame, flags | 8), then the state:
//             1 warning: shadow + 6, res_param2 0; res_run_actor_timer(actor, -1) 0: res_param2
//               10, state 2.
//             2 fall: vel y + 6, pos y + vel y; floor := (s16) res_get_actor_floor(actor, 0, 0,
//               0); floor < pos y: pos y := floor, state 3, timer byte + 1. Then with the
//               player in reach (res_test_player_in_reach(actor, 500)) a sphere
//               res_actor_add_sphere(actor, 400, x, (s16)(y + 100), z, 0xA01, 0x203); else
//               while pos y < floor - 700 one with (x, y, z, 1, 0x101).
//             3 burst: the point (x, y, z, 0) at sp+40 (cleared by res_memset first), copied
//               to sp+32, res_emit_effect_at(sp+32, 0x80140AC8), res_remove_actor(actor, 0),
//               gv_spawn_count - 1 (stays 0 at 0).
//           x, y, z are the low halfwords of actor_rec.pos. Frame 64: the stack arguments
//           +16..+24, s0 (actor) +48, s1 (2, then the floor) +52, ra +56.
#include "psx_routine.h"
#include "guest/area15/riders.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/actor_mends.h"

using namespace psx;
using namespace area15_riders;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t drop_speed = 150, gravity = 6, shadow_growth = 6;
constexpr int16_t warn_time = 50;
constexpr int16_t falling_param = 10;
constexpr int16_t reach = 500, sphere_radius = 400, sphere_drop = 100, high_above = 700;
constexpr uint32_t setup_done = 8, flag_cleared = 0x1000;
constexpr int16_t burst_point = 40, burst_copy = 32;
}  // namespace

// The body "accepts its extra entries and every block start from 0x8013ED74 on".
PSX_BODY_FROM(8013ED00, 0x8013ED74)
PSX_ROUTINE(8013ED00, 8013ED74, 8013EDE4, 8013EE2C, 8013EE64, 8013EED4, 8013EEE8, 8013EF34, 8013EF40)
  BLOCK(0x8013ED00, 11)
    r.addiu(sp, sp, -64);
    r.sw(s0, 48, sp);
    r.move(s0, a0);
    r.sw(ra, 56, sp);
    r.sw(s1, 52, sp);
    r.lw(a3, actor_rec::flags, s0);
    r.lhu(a1, pos_y, s0);                              // home y, read before the stores
    r.andi(v0, a3, setup_done);
    r.li(v1, drop_speed);
    BNE(v0, zero, 0x8013ED90, r.li(a2, 0x8203));
  BLOCK(0x8013ED2C, 18)                                // the one-time set-up
    r.sh(v1, vel_y, s0);
    r.sh(a2, actor_rec::hit_class_b, s0);
    r.li(v0, 1);
    r.sh(v0, actor_rec::radius, s0);
    r.sh(v0, actor_rec::hit_class, s0);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_x, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.lui(v0, 0xFFFF);
    r.ori(v0, v0, 0xFFFF & ~flag_cleared);
    r.and_(a3, a3, v0);
    r.sw(a3, actor_rec::flags, s0);
    r.sh(a1, home_y, s0);
    r.move(a0, s0);
    r.nop();                                           // filler
    JAL(res_run_actor_timer, r.li(a1, warn_time));
  BLOCK(0x8013ED74, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013ED90, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(s1, 2);
    BEQ(v1, s1, 0x8013EDF8, r.slti(v0, v1, 3));
  BLOCK(0x8013EDA0, 2)
    BEQ(v0, zero, 0x8013EDB8, r.li(v0, 1));
  BLOCK(0x8013EDA8, 2)
    BEQ(v1, v0, 0x8013EDCC, r.move(a0, s0));
  BLOCK(0x8013EDB0, 2)
    J(0x8013EF58, r.nop());
  BLOCK(0x8013EDB8, 3)
    r.li(v0, 3);
    BEQ(v1, v0, 0x8013EEDC, r.move(a1, zero));
  BLOCK(0x8013EDC4, 2)
    J(0x8013EF58, r.nop());
  BLOCK(0x8013EDCC, 6)                                 // state 1: the warning shadow grows
    r.lhu(v0, actor_rec::shadow_size, s0);
    r.addiu(v0, v0, shadow_growth);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EDE4, 2)
    BNE(v0, zero, 0x8013EF58, r.li(v0, falling_param));
  BLOCK(0x8013EDEC, 3)
    r.sb(v0, actor_rec::res_param2, s0);
    J(0x8013EF58, r.sb(s1, actor_rec::state, s0));
  BLOCK(0x8013EDF8, 13)                                // state 2: the fall
    r.lhu(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_y, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013EE2C, 6)
    r.sll(s1, v0, 16);
    r.lw(v0, pos_y, s0);
    r.sra(s1, s1, 16);
    r.slt(v0, s1, v0);
    BEQ(v0, zero, 0x8013EE58, r.li(v0, 3));
  BLOCK(0x8013EE44, 5)                                 // past the floor: landed on it
    r.lbu(v1, actor_rec::timer, s0);
    r.sw(s1, pos_y, s0);
    r.sb(v0, actor_rec::state, s0);
    r.addiu(v1, v1, 1);
    r.sb(v1, actor_rec::timer, s0);
  BLOCK(0x8013EE58, 3)
    r.move(a0, s0);
    JAL(res_test_player_in_reach, r.li(a1, reach));
  BLOCK(0x8013EE64, 2)
    BEQ(v0, zero, 0x8013EE9C, r.li(a1, sphere_radius));
  BLOCK(0x8013EE6C, 12)                                // the player in reach: a sphere 100 lower
    r.lh(a2, pos_x, s0);
    r.lhu(a3, pos_y, s0);
    r.lh(v0, pos_z, s0);
    r.li(v1, 0xA01);
    r.sw(v0, 16, sp);
    r.addiu(a3, a3, sphere_drop);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sw(v1, 20, sp);
    r.move(a0, s0);
    J(0x8013EECC, r.li(v0, 0x203));
  BLOCK(0x8013EE9C, 5)                                 // out of reach: a sphere while high up
    r.lw(v0, pos_y, s0);
    r.addiu(v1, s1, -high_above);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013EF58, r.li(v1, 1));
  BLOCK(0x8013EEB0, 7)
    r.lh(a2, pos_x, s0);
    r.lh(a3, pos_y, s0);
    r.lh(v0, pos_z, s0);
    r.move(a0, s0);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.li(v0, 0x101);
  BLOCK(0x8013EECC, 2)
    JAL(res_actor_add_sphere, r.sw(v0, 24, sp));
  BLOCK(0x8013EED4, 2)
    J(0x8013EF58, r.nop());
  BLOCK(0x8013EEDC, 3)                                 // state 3: the burst and the removal
    r.addiu(a0, sp, burst_point);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013EEE8, 19)
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, burst_point, sp);
    r.sh(v1, burst_point + 2, sp);
    r.sh(a0, burst_point + 4, sp);
    r.lwl(v0, burst_point + 3, sp);
    r.lwr(v0, burst_point, sp);
    r.lwl(v1, burst_point + 7, sp);
    r.lwr(v1, burst_point + 4, sp);
    r.swl(v0, burst_copy + 3, sp);
    r.swr(v0, burst_copy, sp);
    r.swl(v1, burst_copy + 7, sp);
    r.swr(v1, burst_copy + 4, sp);
    r.addiu(a0, sp, burst_copy);
    r.lui(a1, hi(dropper_burst_def));
    r.nop();                                           // filler
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(dropper_burst_def)));
  BLOCK(0x8013EF34, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013EF40, 6)
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.addiu(v0, v0, -1);                               // one dropper fewer in play
    shared::keep_spawn_count_at_zero(r);
    r.sb(v0, lo(gv_spawn_count), v1);
    r.nop();                                           // filler
  BLOCK(0x8013EF58, 5)
    r.lw(ra, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
