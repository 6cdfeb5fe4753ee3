// The debris of a beaten drop-in actor, carried by area03, area11 (all three routines) and
// area07 (the burst alone). The layout A gives each carrier's addresses: its fragment table
// (A::table, records of guest/area03/debris.h's debris_rec), the number of fragments
// (A::count), the model of fragment 0 (A::first_model, fragment i shows A::first_model + i),
// the value a burst writes to debris_rec.active (A::in_flight) and the landing effect's
// definition (A::landing_fx).
//
//   A::landing  a0 = actor: point P = (pos x, pos y - 30, pos z) as s16 (30 units above the
//               actor: y grows downward); res_emit_effect (&P, A::landing_fx, 1, 0, 0);
//               v0 as that call left it. Frame 40 bytes: the fifth argument at sp+16, P at
//               sp+24, ra at sp+32.
//   A::burst    a0 = actor: for every fragment i (loop head A::burst + 0x50, test i < count):
//               res_set_object_model and res_link_object_model (rec, first_model + i); model
//               words +0x64 := 4096, +0x5C, +0x62, +0x60 := 0, +0x66 := 3; nine draws r (the
//               seed advanced to seed * 5 + 1 and stored, r = bits 8-15): gv_rand_seed for
//               vel x = (r - 128) / 4, gv_rand_seed2 for pos x = actor x + r - 128, pos y =
//               actor y - r, pos z = actor z + r - 128 (whole words), gv_rand_seed for vel z
//               = (r - 128) / 4, vel y = -r / 4 - 64 (divisions toward zero) and the three
//               spins ((r mod 6) * 4096) / 360 (r mod 6 through multu by 0xAAAAAAAB, the
//               quotient by 360 as (hi + n) >> 8 of mult by 0xB60B60B7); angles := 0, active
//               := A::in_flight. Frame 72 bytes: s0 (model id) at sp+32, s1 (record) +36, s2
//               (the seeds' page) +40, s3 (index) +44, s4 (the seeds' page) +48, s5
//               (0xB60B60B7) +52, s6 (0xAAAAAAAB) +56, s7 (the actor) +60, ra +64.
//   A::step     a0 = actor, once per frame of its breaking state: for every active fragment
//               (loop head A::step + 0x38): pos += vel (sign-extended), vel y += 7 (16-bit),
//               P = the new position's low halves. When the actor's home y (s16) is less than
//               the fragment's y word it lands: active := 0, P.y := home y - 50,
//               res_spawn_effect (0x102, &P), res_play_actor_sound (actor, 110). Otherwise each
//               angle := (angle + spin) rem 4096 (toward zero), x, y, z; unless
//               res_test_point_culled (&pos, 0, 0) answers non-zero the fragment is drawn
//               (res_make_rot_matrix_d (&angles, its matrix word), res_prepare_model (rec, 3),
//               res_update_model (rec), res_draw_model (ordering table of main_rec.buf_index,
//               gv_model_view, rec)) and trails res_spawn_effect (7, &P) and
//               res_emit_at_point (&P). Frame 48 bytes: P at sp+16, s0 (record) +24, s1
//               (index) +28, s2 (the actor) +32, s3 (gv_main) +36, s4 (buffer 0's ordering
//               table) +40, ra +44.
#pragma once

#include "psx_routine.h"
#include "guest/area03/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

namespace area03 {
using namespace psx;

namespace debris {
constexpr int16_t seed1 = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);   // from the page hi(gv_rand_seed) << 16
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));
constexpr int16_t pos_x = debris_rec::pos, pos_y = debris_rec::pos + 4, pos_z = debris_rec::pos + 8;
constexpr int16_t vel_x = debris_rec::vel, vel_y = debris_rec::vel + 2, vel_z = debris_rec::vel + 4;
constexpr int16_t spin_x = debris_rec::spin, spin_y = debris_rec::spin + 2, spin_z = debris_rec::spin + 4;
constexpr int16_t ang_x = debris_rec::angles, ang_y = debris_rec::angles + 2, ang_z = debris_rec::angles + 4;
constexpr int16_t actor_x = actor_rec::pos, actor_y = actor_rec::pos + 4, actor_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr uint32_t sixth = 0xAAAAAAAB;               // 2^34 / 6, rounded up: r / 6 = hi >> 2 (multu)
constexpr uint32_t per_360 = 0xB60B60B7;             // 2^40 / 360, rounded up; negative to mult, so n / 360 = (hi + n) >> 8
constexpr int16_t gravity = 7;
constexpr int16_t landing_rise = 50;                 // the landing effect's height above home y
constexpr int16_t fx_landed = 0x102, fx_trail = 7;
constexpr int16_t snd_landed = 110;
constexpr int16_t landing_lift = 30;                 // the landing burst's height above the actor
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // buffer 0's ordering table
static_assert(ot0 - gv_main == 0x80);
}  // namespace debris

// The rest of a draw once the seed is loaded into RD: advanced, stored back, RD := r (bits
// 8-15 of the new seed). 6 instructions.
PSX_INLINE void draw_from(Cpu& r, Reg rd, Reg t, int16_t seed, Reg page) {
    r.sll(t, rd, 2);
    r.addu(rd, rd, t);
    r.addiu(rd, rd, 1);
    r.sh(rd, seed, page);
    r.andi(rd, rd, 0xFFFF);
    r.srl(rd, rd, 8);
}

// A spin from a draw of gv_rand_seed: ((r mod 6) * 4096) / 360 into `field`. 21 instructions.
PSX_INLINE void spin_draw(Cpu& r, int16_t field) {
    using namespace debris;
    r.lhu(v0, seed1, s2);
    r.nop();
    draw_from(r, v0, v1, seed1, s2);
    r.multu(v0, s6);
    r.mfhi(v1);
    r.srl(v1, v1, 2);                                 // r / 6
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 1);
    r.subu(v0, v0, a0);                               // k = r mod 6
    r.sll(v0, v0, 12);
    r.mult(v0, s5);
    r.mfhi(v1);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 8);                                 // k * 4096 / 360
    r.sh(v1, field, s1);
}

// The point P = (x, y - LIFT, z) of the actor in a0 as three s16 at sp+24 (LIFT above it: y
// grows downward). 7 instructions; v0, v1, a1 scratch.
PSX_INLINE void point_above(Cpu& r, int16_t lift) {
    using namespace debris;
    r.lhu(v0, actor_x, a0);
    r.lhu(v1, actor_y, a0);
    r.lhu(a1, actor_z, a0);
    r.addiu(v1, v1, -lift);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a1, 28, sp);
}

PSX_CODE(debris_landing_routine)
  using namespace debris;
  BLOCK(A::landing, 16)
    r.addiu(sp, sp, -40);
    r.sw(ra, 32, sp);
    point_above(r, landing_lift);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(A::landing_fx));
    r.addiu(a1, a1, lo(A::landing_fx));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(A::landing + 0x40, 4)
    r.lw(ra, 32, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(debris_burst_routine)
  using namespace debris;
  BLOCK(A::burst, 20)
    r.addiu(sp, sp, -72);
    r.sw(s7, 60, sp);
    r.move(s7, a0);
    r.sw(s3, 44, sp);
    r.move(s3, zero);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(s4, 48, sp);
    r.lui(s4, hi(gv_rand_seed2));
    r.sw(s5, 52, sp);
    r.lui(s5, static_cast<uint16_t>(per_360 >> 16));
    r.ori(s5, s5, static_cast<uint16_t>(per_360));
    r.sw(s6, 56, sp);
    r.lui(s6, static_cast<uint16_t>(sixth >> 16));
    r.ori(s6, s6, static_cast<uint16_t>(sixth));
    r.sw(s1, 36, sp);
    r.lui(s1, hi(A::table));
    r.addiu(s1, s1, lo(A::table));
    r.sw(ra, 64, sp);
    r.sw(s0, 32, sp);
  BLOCK(A::burst + 0x50, 4)                           // loop head: the fragment's model
    r.addiu(s0, s3, A::first_model);
    r.move(a0, s1);
    JAL(res_set_object_model, r.move(a1, s0));
  BLOCK(A::burst + 0x60, 3)
    r.move(a0, s1);
    JAL(res_link_object_model, r.move(a1, s0));
  BLOCK(A::burst + 0x6C, 12)                          // model words; vel x from gv_rand_seed
    r.li(v0, 0x1000);
    r.lhu(v1, seed1, s2);
    r.sh(v0, debris_rec::model_64, s1);
    draw_from(r, v1, v0, seed1, s2);
    r.addiu(v1, v1, -128);
    BGEZ(v1, A::burst + 0xA0, r.sh(zero, debris_rec::model_5c, s1));
  BLOCK(A::burst + 0x9C, 1)
    r.addiu(v1, v1, 3);
  BLOCK(A::burst + 0xA0, 48)
    r.sra(v1, v1, 2);
    r.sh(v1, vel_x, s1);
    r.lhu(v0, seed2, s4);                             // pos x from gv_rand_seed2
    r.sh(zero, debris_rec::model_62, s1);
    draw_from(r, v0, v1, seed2, s4);
    r.lw(v1, actor_x, s7);
    r.addiu(v0, v0, -128);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_x, s1);
    r.lhu(v0, seed2, s4);                             // pos y: up to 255 above the actor
    r.lw(v1, actor_y, s7);
    draw_from(r, v0, a0, seed2, s4);
    r.subu(v1, v1, v0);
    r.sw(v1, pos_y, s1);
    r.lhu(v0, seed2, s4);                             // pos z
    r.li(v1, 3);
    r.sh(v1, debris_rec::model_66, s1);
    draw_from(r, v0, v1, seed2, s4);
    r.lw(v1, actor_z, s7);
    r.addiu(v0, v0, -128);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_z, s1);
    r.lhu(v0, seed1, s2);                             // vel z from gv_rand_seed
    r.sh(zero, ang_x, s1);
    draw_from(r, v0, v1, seed1, s2);
    r.addiu(v0, v0, -128);
    BGEZ(v0, A::burst + 0x164, r.sh(zero, ang_y, s1));
  BLOCK(A::burst + 0x160, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::burst + 0x164, 13)
    r.sra(v0, v0, 2);
    r.sh(v0, vel_z, s1);
    r.lhu(v0, seed1, s2);                             // vel y: upward
    r.sh(zero, debris_rec::model_60, s1);
    draw_from(r, v0, v1, seed1, s2);
    r.negu(v0, v0);
    BGEZ(v0, A::burst + 0x19C, r.sh(zero, ang_z, s1));
  BLOCK(A::burst + 0x198, 1)
    r.addiu(v0, v0, 3);
  BLOCK(A::burst + 0x19C, 72)
    r.sra(v0, v0, 2);
    r.addiu(v0, v0, -64);
    r.sh(v0, vel_y, s1);
    spin_draw(r, spin_x);
    spin_draw(r, spin_y);
    spin_draw(r, spin_z);
    r.li(v0, A::in_flight);
    r.sh(v0, debris_rec::active, s1);
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, A::count);
    BNE(v0, zero, A::burst + 0x50, r.addiu(s1, s1, debris_rec::size));
  BLOCK(A::burst + 0x2BC, 11)
    r.lw(ra, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

PSX_CODE(debris_step_routine)
  using namespace debris;
  BLOCK(A::step, 14)
    r.addiu(sp, sp, -48);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(s1, 28, sp);
    r.move(s1, zero);
    r.sw(s3, 36, sp);
    r.lui(s3, hi(gv_main));
    r.addiu(s3, s3, lo(gv_main));
    r.sw(s4, 40, sp);
    r.addiu(s4, s3, ot0 - gv_main);
    r.sw(s0, 24, sp);
    r.lui(s0, hi(A::table));
    r.addiu(s0, s0, lo(A::table));
    r.sw(ra, 44, sp);
  BLOCK(A::step + 0x38, 4)                            // loop head: idle fragments are skipped
    r.lh(v0, debris_rec::active, s0);
    r.nop();
    BEQ(v0, zero, A::step + 0x1DC, r.nop());
  BLOCK(A::step + 0x48, 27)                           // move and fall; below home y?
    r.lh(v0, vel_x, s0);
    r.lw(v1, pos_x, s0);
    r.lh(a0, vel_y, s0);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_x, s0);
    r.lw(v1, pos_y, s0);
    r.lh(v0, vel_z, s0);
    r.addu(v1, v1, a0);
    r.sw(v1, pos_y, s0);
    r.lw(v1, pos_z, s0);
    r.lhu(a0, vel_y, s0);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_z, s0);
    r.addiu(a0, a0, gravity);
    r.sh(a0, vel_y, s0);
    r.lw(v0, pos_x, s0);                              // P: the position's low halves
    r.lw(v1, pos_y, s0);
    r.lw(a0, pos_z, s0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.lh(v0, home_y, s2);
    r.lw(v1, pos_y, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, A::step + 0xE8, r.nop());
  BLOCK(A::step + 0xB4, 8)                            // landed: the effect 50 above home y
    r.lh(v0, home_y, s2);
    r.sh(zero, debris_rec::active, s0);
    r.addiu(v0, v0, -landing_rise);
    r.sh(v0, 18, sp);
    r.li(a0, fx_landed);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.nop());
  BLOCK(A::step + 0xD4, 3)
    r.move(a0, s2);
    JAL(res_play_actor_sound, r.li(a1, snd_landed));
  BLOCK(A::step + 0xE0, 2)
    J(A::step + 0x1DC, r.nop());
  BLOCK(A::step + 0xE8, 6)                            // each angle := (angle + spin) rem 4096
    r.lh(v0, ang_x, s0);
    r.lh(v1, spin_x, s0);
    r.lh(a0, ang_y, s0);
    r.addu(v0, v0, v1);
    BGEZ(v0, A::step + 0x104, r.move(v1, v0));
  BLOCK(A::step + 0x100, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(A::step + 0x104, 8)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.lh(v1, spin_y, s0);
    r.sh(v0, ang_x, s0);
    r.addu(a0, a0, v1);
    BGEZ(a0, A::step + 0x128, r.move(v1, a0));
  BLOCK(A::step + 0x124, 1)
    r.addiu(v1, a0, 4095);
  BLOCK(A::step + 0x128, 10)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(a0, a0, v1);
    r.sh(a0, ang_y, s0);
    r.lh(v0, ang_z, s0);
    r.lh(v1, spin_z, s0);
    r.nop();
    r.addu(v0, v0, v1);
    BGEZ(v0, A::step + 0x154, r.move(v1, v0));
  BLOCK(A::step + 0x150, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(A::step + 0x154, 8)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sh(v0, ang_z, s0);
    r.addiu(a0, s0, debris_rec::pos);                 // on screen?
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  BLOCK(A::step + 0x174, 2)
    BNE(v0, zero, A::step + 0x1DC, r.nop());
  BLOCK(A::step + 0x17C, 3)                           // draw the fragment
    r.addiu(a0, s0, debris_rec::angles);
    JAL(res_make_rot_matrix_d, r.lw(a1, debris_rec::matrix, s0));
  BLOCK(A::step + 0x188, 3)
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, 3));
  BLOCK(A::step + 0x194, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(A::step + 0x19C, 11)
    r.lw(v1, main_rec::buf_index, s3);
    r.sll(v0, v1, 7);                                 // buf_index * 16504
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(a0, s4, v0);
    r.lui(a1, hi(gv_model_view));
    r.addiu(a1, a1, lo(gv_model_view));
    JAL(res_draw_model, r.move(a2, s0));
  BLOCK(A::step + 0x1C8, 3)                           // the trail
    r.li(a0, fx_trail);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(A::step + 0x1D4, 2)
    JAL(res_emit_at_point, r.addiu(a0, sp, 16));
  BLOCK(A::step + 0x1DC, 5)                           // next fragment
    r.addiu(s0, s0, debris_rec::size);
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, A::count);
    BNE(v0, zero, A::step + 0x38, r.nop());
  BLOCK(A::step + 0x1F0, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

}  // namespace area03
