// The path stepper: a0 = a scene_entry_rec E, moved one step along its path of
// path_point_rec (main_rec.points); v0 = 0 on every return. Several area overlays carry it.
//
// With t = E.target negative nothing is written. Otherwise P = point t and D = 2 x
// P.duration (32 bits); on each axis the new coordinate is the leg start plus
// ((P.pos - leg_start) x leg_step) / D - the difference of the two s16 values, a 32-bit
// product and the guest's checked signed division (truncating toward zero; a zero divisor
// runs on through the compiler's break without a trap, the divide instruction's quotient
// kept) - truncated to 16 bits. The new x, y, z go into the scene model of E.model (when
// not negative, the index read again before each store), then z, x, y into E.pos;
// res_start_record_sound(E) follows, its low half stored in E.sound_word. leg_step and
// path_count then rise by 1; when leg_step reaches D the leg ends: leg_step 0, target :=
// P.next, and the next leg starts at P's position - unless that next point N is a jump
// point (duration 0 or less), where the leg starts at N's position, heads for N.next and
// path_count restarts from 0.
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (P) at sp+20, s2 (D) at sp+24, ra at sp+28; a2 holds
// the leg step, a3/t0/t1 the new x, y, z, t2 the high half of gv_scene_models.
// Layout: A::code (the routine's guest address); every other address is resident.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace path {
constexpr uint32_t points_word = gv_main + main_rec::points;
constexpr int16_t ex = scene_entry_rec::pos, ey = ex + 2, ez = ex + 4;
constexpr int16_t sx = scene_entry_rec::leg_start, sy = sx + 2, sz = sx + 4;
constexpr int16_t px = path_point_rec::pos, py = px + 2, pz = px + 4;
constexpr int16_t mx = scene_model_rec::pos, my = mx + 2, mz = mx + 4;
}  // namespace path

// One axis of the leg: v1 := (P.pos - leg_start) * leg step, ready for the division (the
// two instructions after mflo keep the multiply unit's result safe from the div).
#define A02_PATH_AXIS(point_off, start_off) \
    r.lh(v1, (point_off), s1);              \
    r.lh(v0, (start_off), s0);              \
    r.nop();                                \
    r.subu(v1, v1, v0);                     \
    r.mult(v1, a2);                         \
    r.mflo(v1);                             \
    r.nop();                                \
    r.nop()

// One store into the scene model: the index read again, the table word too.
#define A02_PATH_MODEL_STORE(value, field)      \
    r.lh(v0, scene_entry_rec::model, s0);       \
    r.lw(v1, lo(gv_scene_models), t2);          \
    r.sll(v0, v0, 5);                           \
    r.addu(v0, v0, v1);                         \
    r.sh((value), (field), v0)

PSX_CODE(path_stepper)
  BLOCK(A::code, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, scene_entry_rec::target, s0);
    r.nop();
    BLTZ(v1, A::code + 0x238, r.sll(v1, v1, 4));    // no path: nothing
  BLOCK(A::code + 0x28, 16)                         // P, D; x
    r.lui(v0, hi(path::points_word));
    r.lw(v0, lo(path::points_word), v0);
    r.lh(a2, scene_entry_rec::leg_step, s0);
    r.addu(s1, v1, v0);
    r.lh(v0, path_point_rec::duration, s1);
    r.lh(v1, path::px, s1);
    r.sll(s2, v0, 1);
    r.lh(v0, path::sx, s0);
    r.nop();
    r.subu(v1, v1, v0);
    r.mult(v1, a2);
    r.mflo(v1);
    r.nop();
    r.nop();
    DIV_CHECKED(A::code + 0x60, v1, s2)
  BLOCK(A::code + 0x84, 14)                         // new x; y
    r.mflo(v1);
    r.lhu(v0, path::sx, s0);
    r.nop();
    r.addu(a3, v0, v1);
    A02_PATH_AXIS(path::py, path::sy);
    DIV_CHECKED(A::code + 0xB4, v1, s2)
  BLOCK(A::code + 0xD8, 14)                         // new y; z
    r.mflo(v1);
    r.lhu(v0, path::sy, s0);
    r.nop();
    r.addu(t0, v0, v1);
    A02_PATH_AXIS(path::pz, path::sz);
    DIV_CHECKED(A::code + 0x108, v1, s2)
  BLOCK(A::code + 0x12C, 8)                         // new z
    r.mflo(v1);
    r.lhu(v0, path::sz, s0);
    r.nop();
    r.addu(t1, v0, v1);
    r.lh(v0, scene_entry_rec::model, s0);
    r.lui(t2, hi(gv_scene_models));
    BLTZ(v0, A::code + 0x188, r.nop());
  BLOCK(A::code + 0x14C, 15)                        // the model follows: x, y, z
    A02_PATH_MODEL_STORE(a3, path::mx);
    A02_PATH_MODEL_STORE(t0, path::my);
    A02_PATH_MODEL_STORE(t1, path::mz);
  BLOCK(A::code + 0x188, 5)                         // the entry: z, x, y
    r.sh(t1, path::ez, s0);
    r.sh(a3, path::ex, s0);
    r.sh(t0, path::ey, s0);
    JAL(res_start_record_sound, r.move(a0, s0));
  BLOCK(A::code + 0x19C, 12)
    r.sh(v0, scene_entry_rec::sound_word, s0);
    r.lhu(v0, scene_entry_rec::leg_step, s0);
    r.lhu(v1, scene_entry_rec::path_count, s0);
    r.addiu(v0, v0, 1);
    r.addiu(v1, v1, 1);
    r.sh(v0, scene_entry_rec::leg_step, s0);
    r.sh(v1, scene_entry_rec::path_count, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, s2);
    BNE(v0, zero, A::code + 0x238, r.nop());       // the leg goes on
  BLOCK(A::code + 0x1CC, 11)                        // the leg ends at P
    r.sh(zero, scene_entry_rec::leg_step, s0);
    r.lh(v0, path_point_rec::next, s1);
    r.lui(v1, hi(path::points_word));
    r.lw(v1, lo(path::points_word), v1);
    r.sh(v0, scene_entry_rec::target, s0);
    r.sll(v0, v0, 4);
    r.addu(v1, v0, v1);                              // N
    r.lh(v0, path_point_rec::duration, v1);
    r.nop();
    BLEZ(v0, A::code + 0x214, r.nop());
  BLOCK(A::code + 0x1F8, 7)                         // the next leg starts at P
    r.lhu(v0, path::px, s1);
    r.lhu(v1, path::py, s1);
    r.lhu(a0, path::pz, s1);
    r.sh(v0, path::sx, s0);
    r.sh(v1, path::sy, s0);
    J(A::code + 0x238, r.sh(a0, path::sz, s0));
  BLOCK(A::code + 0x214, 9)                         // N is a jump point: start there, count afresh
    r.lhu(v0, path::px, v1);
    r.lhu(a0, path::py, v1);
    r.lhu(a1, path::pz, v1);
    r.sh(v0, path::sx, s0);
    r.lh(v0, path_point_rec::next, v1);
    r.sh(a0, path::sy, s0);
    r.sh(a1, path::sz, s0);
    r.sh(zero, scene_entry_rec::path_count, s0);
    r.sh(v0, scene_entry_rec::target, s0);
  BLOCK(A::code + 0x238, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef A02_PATH_AXIS
#undef A02_PATH_MODEL_STORE

}  // namespace area02
