// The lobbed shot pool that area04's shot-lobbing actor throws into, and that area09 carries
// again at its own addresses (with a burst routine of its own): eight 20-byte shot records
// stepped once per call of the registered shot routine, and the burst a shot ends in. One
// source, instantiated per carrier with a layout of its addresses; every other code address
// keeps its distance from its routine's start.
//
//   shot_burst    A::burst. a0 = shot record: 32 times res_spawn_effect (10, a copy of the
//                 shot's point at sp+16, taken again before each call). Frame 40: s0 +24,
//                 s1 +28, ra +32.
//   shot_frame    A::shot_routine (registered, no arguments): every live record (age not 0)
//                 from 7 down to 0 ages by 1 (16 bits), gains 4 of vel y, leaves its trail
//                 (A::trail) where it was and moves. It ends (age 0, then A::burst) on
//                 contact code 6 of its thrower's sphere slot 0 (then also the thrower's
//                 sound 107), below the floor (A::floor_test) or more than 0x600 below its
//                 thrower's y; else A::shot_model takes its position and normalised
//                 displacement and is drawn (A::model_draw (0, 3)), and the thrower's
//                 actor_rec.sphere gets a res_actor_add_sphere_alt sphere of radius 30 there
//                 (class words 1, 0x203). The owner index is trusted. Frame 56: s0 the record,
//                 s1 its thrower, s2 the shot model, s3 the count, s4 gv_actor_table.
//
// Layout A (guest addresses): A::burst, A::shot_routine; A::trail, A::floor_test,
// A::model_draw the routines it calls; A::shots (8 records), A::shot_model.
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace shot_pool {
constexpr int16_t pos_x = 0x00, pos_y = 0x02, pos_z = 0x04;
constexpr int16_t vel_x = 0x06, vel_y = 0x08, vel_z = 0x0A;
constexpr int16_t age = 0x0C, owner = 0x0E;
constexpr int16_t stride = 20;
constexpr int16_t last = 7;                           // records 7 .. 0
constexpr int16_t owner_y = actor_rec::pos + 4;
constexpr int16_t gravity = 4;
constexpr int16_t contact_code = 6;
constexpr int16_t contact_sound = 107;
constexpr int16_t owner_drop = 0x600;                 // a shot this far below its thrower ends
constexpr int16_t draw_scale = 3;
constexpr int16_t radius = 30, class_a = 1, class_b = 0x203;
constexpr int16_t burst_kind = 10, burst_count = 32;
}  // namespace shot_pool

PSX_CODE(shots_burst)
  using namespace shot_pool;
  BLOCK(A::burst, 6)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(s0, 24, sp);
    r.move(s0, zero);
    r.sw(ra, 32, sp);
  BLOCK(A::burst + 0x18, 10)                           // each effect: the point copied again
    r.lhu(v0, pos_x, s1);
    r.lhu(v1, pos_y, s1);
    r.lhu(a0, pos_z, s1);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.li(a0, burst_kind);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.addiu(s0, s0, 1));
  BLOCK(A::burst + 0x40, 3)
    r.slti(v0, s0, burst_count);
    BNE(v0, zero, A::burst + 0x18, r.nop());
  BLOCK(A::burst + 0x4C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(shots_frame)
  using namespace shot_pool;
  BLOCK(A::shot_routine, 14)
    r.addiu(sp, sp, -56);
    r.sw(s3, 44, sp);
    r.li(s3, last);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(A::shot_model));
    r.addiu(s2, s2, lo(A::shot_model));
    r.sw(s4, 48, sp);
    r.lui(s4, hi(gv_actor_table));
    r.addiu(s4, s4, lo(gv_actor_table));
    r.sw(s0, 32, sp);
    r.lui(s0, hi(A::shots + last * stride));          // record 7 first
    r.addiu(s0, s0, lo(A::shots + last * stride));
    r.sw(ra, 52, sp);
    r.sw(s1, 36, sp);
  BLOCK(A::shot_routine + 0x38, 4)                     // each record
    r.lhu(v0, age, s0);
    r.nop();
    BEQ(v0, zero, A::shot_routine + 0x1AC, r.addiu(v0, v0, 1));   // free
  BLOCK(A::shot_routine + 0x48, 14)
    r.sh(v0, age, s0);
    r.lhu(v0, vel_y, s0);
    r.lh(v1, owner, s0);
    r.addiu(v0, v0, gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v1, 3);                                  // thrower = table + 228 i
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.addu(s1, v0, s4);
    r.move(a0, s0);
    JAL(A::trail, r.nop());                            // where the shot was
  BLOCK(A::shot_routine + 0x80, 15)
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, vel_x, s0);
    r.lhu(a0, pos_y, s0);
    r.addu(v0, v0, v1);
    r.lhu(v1, vel_y, s0);
    r.sh(v0, pos_x, s0);
    r.addu(a0, a0, v1);
    r.lhu(v0, pos_z, s0);
    r.lhu(v1, vel_z, s0);
    r.sh(a0, pos_y, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, pos_z, s0);
    r.move(a0, s1);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(A::shot_routine + 0xBC, 3)
    r.li(v1, contact_code);
    BNE(v0, v1, A::shot_routine + 0xE8, r.nop());
  BLOCK(A::shot_routine + 0xC8, 3)                     // contact: burst and the thrower's sound
    r.sh(zero, age, s0);
    JAL(A::burst, r.move(a0, s0));
  BLOCK(A::shot_routine + 0xD4, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, contact_sound));
  BLOCK(A::shot_routine + 0xE0, 2)
    J(A::shot_routine + 0x1AC, r.nop());
  BLOCK(A::shot_routine + 0xE8, 2)
    JAL(A::floor_test, r.move(a0, s0));
  BLOCK(A::shot_routine + 0xF0, 2)
    BNE(v0, zero, A::shot_routine + 0x110, r.nop());   // below the floor
  BLOCK(A::shot_routine + 0xF8, 6)
    r.lw(v0, owner_y, s1);
    r.lh(v1, pos_y, s0);
    r.addiu(v0, v0, owner_drop);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, A::shot_routine + 0x124, r.nop());   // not far below its thrower: flies on
  BLOCK(A::shot_routine + 0x110, 3)                    // the shot ends silently
    r.sh(zero, age, s0);
    JAL(A::burst, r.move(a0, s0));
  BLOCK(A::shot_routine + 0x11C, 2)
    J(A::shot_routine + 0x1AC, r.nop());
  BLOCK(A::shot_routine + 0x124, 19)                   // flight goes on: the shot model there
    r.lh(v0, pos_x, s0);
    r.lh(v1, pos_y, s0);
    r.lh(a0, pos_z, s0);
    r.sw(v0, model_rec::pos, s2);
    r.sw(v1, model_rec::pos + 4, s2);
    r.sw(a0, model_rec::pos + 8, s2);
    r.lhu(v0, vel_x, s0);
    r.lhu(v1, vel_y, s0);
    r.lhu(a0, vel_z, s0);
    r.nop();
    r.sh(v0, model_rec::dir, s2);
    r.sh(v1, model_rec::dir + 2, s2);
    r.sh(a0, model_rec::dir + 4, s2);
    r.nop();
    r.nop();
    r.addiu(a0, s2, model_rec::dir);
    r.nop();
    JAL(res_normalize_vector, r.addiu(a1, s2, model_rec::dir));
  BLOCK(A::shot_routine + 0x170, 3)
    r.move(a0, zero);
    JAL(A::model_draw, r.li(a1, draw_scale));
  BLOCK(A::shot_routine + 0x17C, 11)                   // the thrower's sphere at the shot
    r.lh(v0, pos_z, s0);
    r.lh(a2, pos_x, s0);
    r.lh(a3, pos_y, s0);
    r.sw(v0, 16, sp);
    r.li(v0, class_a);
    r.sw(v0, 20, sp);
    r.li(v0, class_b);
    r.sw(v0, 24, sp);
    r.move(a0, s1);
    JAL(res_actor_add_sphere_alt, r.li(a1, radius));
  BLOCK(A::shot_routine + 0x1A8, 1)
    r.sw(v0, actor_rec::sphere, s1);
  BLOCK(A::shot_routine + 0x1AC, 4)                    // the next record down
    r.addiu(s3, s3, -1);
    r.addiu(s0, s0, -stride);
    BGEZ(s3, A::shot_routine + 0x38, r.nop());
  BLOCK(A::shot_routine + 0x1BC, 8)
    r.lw(ra, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

}  // namespace area04
