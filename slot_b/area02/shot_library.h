// The small actor library that area02 and other area overlays carry at their own places:
// the extra model slots (a model_rec placed on an actor once, then drawn by index), the pool
// of 20-byte shot records with its per-frame routine, and the shot launch with its free-record
// search. Each routine is a template over a layout that gives its start and the data it
// reaches; every other code address keeps its distance from the routine's start.
//
//   model_slot_setup  A::model_setup. a0 = source actor_rec, a1 = model_rec, a2 = model id:
//                     res_set_object_model(rec, id), res_link_object_model(rec, id), frame word
//                     (+0x5C) 0 and +0x66 := 3, then the source's eight bytes +0x60..+0x67 over
//                     the record's (two unaligned word pairs; the 3 is overwritten) and the
//                     source's position words. Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//   model_slot_draw   A::model_draw over A::models (112-byte records). a0 = index (trusted):
//                     res_test_point_culled(&pos, 0, 0) non-zero skips the rest; else
//                     res_make_model_matrix(&dir, matrix word), res_prepare_model(rec, 3),
//                     res_update_model(rec), res_draw_model(ordering table of the buffer being
//                     built, gv_model_view, rec). Frame 24: s0 +16, ra +20.
//   free_shot_search  A::search over A::shot_records records at A::shots (leaf): the highest
//                     index whose age (s16 +0x0C) is 0, else -1.
//   launch_shot       A::launch, calling A::search; records at A::shots. a0 = actor, a1 = side,
//                     a2 = height, a3 = forward offset, sp+16 = mode. No free record: v0 = -1,
//                     nothing written. Else the shot starts at the offsets from the actor along
//                     the angle angle2 + angle_base + 0x1000 (reduced by 4096 toward zero),
//                     age + 1, and gets its velocity and gravity by one of three rules: mode 0
//                     lobs along the launch direction (t = len / 85 frames, vel y = dy / t - t
//                     with dy no lower than -100, gravity 2), otherwise a straight shot at the
//                     player within 1024 (unit vector / 72, gravity 0) or beyond it an arc
//                     (t = len / 56, vel y = dy / t - t / 2, gravity 1); t = 0 leaves vel y 0.
//                     Owner := the actor's byte +0xCB, sound 0x77. Frame 64.
//   floor_test        A::floor_test. a0 = point record: v0 = 1 when the floor height under
//                     the point (low 16 bits, signed) is less than its y. Frame 24.
//   point_effect      A::point_fx. a0 = point record: res_spawn_effect(A::fx_kind, copy of
//                     the point at sp+16). Frame 32.
//   shots_start       A::pool_start: ages of records 3..0 at A::shots cleared, then
//                     res_register_routine(A::shot_routine), whose v0 it answers. Frame 24.
//   shots_frame       A::shot_routine (registered): every live record from 3 down to 0 ages
//                     by 1, adds its gravity to vel y, leaves its trail effect (A::trail_fx)
//                     where it was, moves, and asks res_actor_sphere_contact(owner, 0); it
//                     ends (sound 0x4D at the point, age 0, A::end_fx) below the floor
//                     (A::floor_test), more than 0x600 below its owner, or on contact code 6;
//                     else A::shot_model takes its position and normalised velocity and is
//                     drawn (A::model_draw, index 3), and the owner's actor_rec.sphere gets a
//                     res_actor_add_sphere_alt sphere of radius 100 there (class words 0x201,
//                     0x203). The owner index is trusted. Frame 80.
#pragma once

#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "shared/free_record_search.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace shots {
constexpr int16_t pos_x = 0x00, pos_y = 0x02, pos_z = 0x04;
constexpr int16_t vel_x = 0x06, vel_y = 0x08, vel_z = 0x0A;
constexpr int16_t age = 0x0C, owner = 0x0E, gravity = 0x10;
constexpr int16_t stride = 20;
constexpr int16_t apos_x = actor_rec::pos, apos_y = actor_rec::pos + 4, apos_z = actor_rec::pos + 8;
constexpr int16_t owner_byte = actor_rec::index;     // s8 +0xCB: the thrower's table index
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr int16_t launch_sound = 0x77, end_sound = 0x4D;
constexpr int16_t slot_draw_mode = 3;                 // res_prepare_model's second argument
constexpr int16_t shot_radius = 100, shot_class_a = 0x201, shot_class_b = 0x203;
constexpr int16_t owner_drop = 0x600;                 // a shot this far below its owner ends
constexpr int16_t aim_lift = 128;                     // the aim point lies this far above the player
constexpr int16_t near_range = 1024;                  // aimed shots within it fly straight
constexpr int16_t lob_floor = -100;                   // the lob's height difference, lowest
}  // namespace shots

// Steps of the per-frame shot routine that area04's lobbed shot pool (slot_b/area04/shot_pool.h)
// runs as well, each written once here and used in both. They are macros so that each routine
// compiles to the same code as when it wrote them out. The record is in s0.

// The shot moved by its velocity (16-bit sums, x, y, z). 12 instructions.
#define SHOT_ADVANCE()                                                        \
    r.lhu(v0, ::area02::shots::pos_x, s0);                                    \
    r.lhu(v1, ::area02::shots::vel_x, s0);                                    \
    r.lhu(a0, ::area02::shots::pos_y, s0);                                    \
    r.addu(v0, v0, v1);                                                       \
    r.lhu(v1, ::area02::shots::vel_y, s0);                                    \
    r.sh(v0, ::area02::shots::pos_x, s0);                                     \
    r.addu(a0, a0, v1);                                                       \
    r.lhu(v0, ::area02::shots::pos_z, s0);                                    \
    r.lhu(v1, ::area02::shots::vel_z, s0);                                    \
    r.sh(a0, ::area02::shots::pos_y, s0);                                     \
    r.addu(v0, v0, v1);                                                       \
    r.sh(v0, ::area02::shots::pos_z, s0)

// The shot model (its model_rec in MODEL) placed at the shot, its direction the shot's
// velocity, normalised by res_normalize_vector (&dir, &dir): a block of 19 instructions to
// the call.
#define SHOT_MODEL_AT(MODEL)                                                  \
    r.lh(v0, ::area02::shots::pos_x, s0);                                     \
    r.lh(v1, ::area02::shots::pos_y, s0);                                     \
    r.lh(a0, ::area02::shots::pos_z, s0);                                     \
    r.sw(v0, model_rec::pos, MODEL);                                          \
    r.sw(v1, model_rec::pos + 4, MODEL);                                      \
    r.sw(a0, model_rec::pos + 8, MODEL);                                      \
    r.lhu(v0, ::area02::shots::vel_x, s0);                                    \
    r.lhu(v1, ::area02::shots::vel_y, s0);                                    \
    r.lhu(a0, ::area02::shots::vel_z, s0);                                    \
    r.nop();                                                                  \
    r.sh(v0, model_rec::dir, MODEL);                                          \
    r.sh(v1, model_rec::dir + 2, MODEL);                                      \
    r.sh(a0, model_rec::dir + 4, MODEL);                                      \
    r.nop();                                                                  \
    r.nop();                                                                  \
    r.addiu(a0, MODEL, model_rec::dir);                                       \
    r.nop();                                                                  \
    JAL(res_normalize_vector, r.addiu(a1, MODEL, model_rec::dir))

// The thrower's (OWNER's) sphere at the shot: res_actor_add_sphere_alt (owner, RADIUS, x, y,
// sp+16 = z, sp+20 = CLASS_A, sp+24 = CLASS_B) from the shot's halfwords. 11 instructions to
// the end of the call.
#define SHOT_SPHERE_AT(OWNER, RADIUS, CLASS_A, CLASS_B)                       \
    r.lh(v0, ::area02::shots::pos_z, s0);                                     \
    r.lh(a2, ::area02::shots::pos_x, s0);                                     \
    r.lh(a3, ::area02::shots::pos_y, s0);                                     \
    r.sw(v0, 16, sp);                                                         \
    r.li(v0, (CLASS_A));                                                      \
    r.sw(v0, 20, sp);                                                         \
    r.li(v0, (CLASS_B));                                                      \
    r.sw(v0, 24, sp);                                                         \
    r.move(a0, OWNER);                                                        \
    JAL(res_actor_add_sphere_alt, r.li(a1, (RADIUS)))

// The shot's position (record in s0) copied to sp+FIRST, then from there to sp+SECOND (an
// unaligned word and a halfword), through v0, v1 and a0: 13 instructions.
#define SHOT_POINT_ON_STACK(FIRST, SECOND)                                    \
    r.lhu(v0, ::area02::shots::pos_x, s0);                                    \
    r.lhu(v1, ::area02::shots::pos_y, s0);                                    \
    r.lhu(a0, ::area02::shots::pos_z, s0);                                    \
    r.sh(v0, (FIRST), sp);                                                    \
    r.sh(v1, (FIRST) + 2, sp);                                                \
    r.sh(a0, (FIRST) + 4, sp);                                                \
    r.lwl(v0, (FIRST) + 3, sp);                                               \
    r.lwr(v0, (FIRST), sp);                                                   \
    r.lhu(v1, (FIRST) + 4, sp);                                               \
    r.nop();                                                                  \
    r.swl(v0, (SECOND) + 3, sp);                                              \
    r.swr(v0, (SECOND), sp);                                                  \
    r.sh(v1, (SECOND) + 4, sp)

// 5 instructions: a0 := v0 / 72, rounding toward zero, by the multiply-high of v0 with `m`
// = 0x38E38E39 shifted right by 4, less v0's sign (left in v0).
PSX_INLINE void div_by_72(Cpu& r, Reg m) {
    r.mult(v0, m);
    r.sra(v0, v0, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 4);
    r.subu(a0, a0, v0);
}

// ---- model slots ----

PSX_CODE(model_slot_setup)
  BLOCK(A::model_setup, 11)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s1, 20, sp);
    r.move(s1, a2);
    r.sw(ra, 28, sp);
    r.move(a0, s0);
    JAL(res_set_object_model, r.move(a1, s1));
  BLOCK(A::model_setup + 0x2C, 3)
    r.move(a0, s0);
    JAL(res_link_object_model, r.move(a1, s1));
  BLOCK(A::model_setup + 0x38, 26)
    r.sh(zero, model_rec::anim_frame, s0);
    r.li(v0, 3);
    r.sh(v0, model_rec::dir + 6, s0);
    r.lwl(v0, actor_rec::work_vec + 3, s2);            // the source's eight bytes at +0x60
    r.lwr(v0, actor_rec::work_vec, s2);
    r.lwl(v1, actor_rec::work_vec + 7, s2);
    r.lwr(v1, actor_rec::work_vec + 4, s2);
    r.swl(v0, model_rec::dir + 3, s0);
    r.swr(v0, model_rec::dir, s0);
    r.swl(v1, model_rec::dir + 7, s0);
    r.swr(v1, model_rec::dir + 4, s0);
    r.lw(v0, shots::apos_x, s2);
    r.nop();
    r.sw(v0, model_rec::pos, s0);
    r.lw(v0, shots::apos_y, s2);
    r.nop();
    r.sw(v0, model_rec::pos + 4, s0);
    r.lw(v0, shots::apos_z, s2);
    r.nop();
    r.sw(v0, model_rec::pos + 8, s0);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(model_slot_draw)
  BLOCK(A::model_draw, 13)
    r.addiu(sp, sp, -24);
    r.sll(v0, a0, 3);                                  // record = models + 112 a0
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 4);
    r.lui(v1, hi(A::models));
    r.addiu(v1, v1, lo(A::models));
    r.sw(s0, 16, sp);
    r.addu(s0, v0, v1);
    r.sw(ra, 20, sp);
    r.addiu(a0, s0, model_rec::pos);
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  BLOCK(A::model_draw + 0x34, 2)
    BNE(v0, zero, A::model_draw + 0x94, r.nop());      // culled: nothing more
  BLOCK(A::model_draw + 0x3C, 3)
    r.lw(a1, model_rec::matrix, s0);
    JAL(res_make_model_matrix, r.addiu(a0, s0, model_rec::dir));
  BLOCK(A::model_draw + 0x48, 3)
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, shots::slot_draw_mode));
  BLOCK(A::model_draw + 0x54, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(A::model_draw + 0x5C, 14)
    DRAW_MODEL_IN_CURRENT_OT(s0);
  BLOCK(A::model_draw + 0x94, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the shot records ----

PSX_CODE(free_shot_search)
  static_assert(A::shot_records >= 1 && A::shot_records <= 8);
  PSX_FREE_RECORD_SEARCH(A::search, A::shots, A::shot_records, shots::stride, r.lh(v0, shots::age, a0))
PSX_END

PSX_CODE(floor_test)
  BLOCK(A::floor_test, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a0, shots::pos_x, s0);
    r.lh(a1, shots::pos_y, s0);
    r.lh(a2, shots::pos_z, s0);
    JAL(res_get_floor_height, r.nop());
  BLOCK(A::floor_test + 0x24, 8)
    r.lh(v1, shots::pos_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);                                 // floor above the point (y grows down)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// a2 and a3 go to res_spawn_effect as the caller left them.
PSX_CODE(point_effect)
  BLOCK(A::point_fx, 12)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lhu(v0, shots::pos_x, a0);
    r.lhu(v1, shots::pos_y, a0);
    r.lhu(a1, shots::pos_z, a0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a1, 20, sp);
    r.li(a0, A::fx_kind);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.nop());
  BLOCK(A::point_fx + 0x30, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(shots_start)
  BLOCK(A::pool_start, 6)
    r.addiu(sp, sp, -24);
    r.li(v1, 3);
    r.lui(v0, hi(A::shots));
    r.addiu(v0, v0, lo(A::shots));
    r.addiu(v0, v0, 3 * shots::stride);                // record 3 first
    r.sw(ra, 16, sp);
  BLOCK(A::pool_start + 0x18, 4)
    r.sh(zero, shots::age, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, A::pool_start + 0x18, r.addiu(v0, v0, -shots::stride));
  BLOCK(A::pool_start + 0x28, 3)
    r.lui(a0, hi(A::shot_routine));
    JAL(res_register_routine, r.addiu(a0, a0, lo(A::shot_routine)));
  BLOCK(A::pool_start + 0x34, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(shots_frame)
  using namespace shots;
  BLOCK(A::shot_routine, 16)
    r.addiu(sp, sp, -80);
    r.sw(s3, 60, sp);
    r.lui(s3, hi(A::shot_model));
    r.addiu(s3, s3, lo(A::shot_model));
    r.sw(s4, 64, sp);
    r.li(s4, 3);
    r.sw(s5, 68, sp);
    r.lui(s5, hi(gv_actor_table));
    r.addiu(s5, s5, lo(gv_actor_table));
    r.sw(s0, 48, sp);
    r.lui(s0, hi(A::shots));
    r.addiu(s0, s0, lo(A::shots));
    r.addiu(s0, s0, 3 * stride);                       // record 3 first
    r.sw(ra, 72, sp);
    r.sw(s2, 56, sp);
    r.sw(s1, 52, sp);
  BLOCK(A::shot_routine + 0x40, 4)                     // each record
    r.lh(v0, age, s0);
    r.nop();
    BEQ(v0, zero, A::shot_routine + 0x1D4, r.addiu(v0, v0, 1));   // free
  BLOCK(A::shot_routine + 0x50, 14)
    r.sh(v0, age, s0);
    r.lhu(v0, vel_y, s0);
    r.lhu(v1, gravity, s0);
    r.lh(a0, owner, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, vel_y, s0);
    r.sll(v0, a0, 3);                                  // owner = table + 228 i
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.addu(s2, v0, s5);
    JAL(A::trail_fx, r.move(a0, s0));                  // where the shot was
  BLOCK(A::shot_routine + 0x88, 15)
    SHOT_ADVANCE();
    r.move(a0, s2);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(A::shot_routine + 0xC4, 3)
    r.move(s1, v0);
    JAL(A::floor_test, r.move(a0, s0));
  BLOCK(A::shot_routine + 0xD0, 2)
    BNE(v0, zero, A::shot_routine + 0xF8, r.nop());    // below the floor
  BLOCK(A::shot_routine + 0xD8, 6)
    r.lw(v0, apos_y, s2);
    r.lh(v1, pos_y, s0);
    r.addiu(v0, v0, owner_drop);
    r.slt(v0, v0, v1);
    BNE(v0, zero, A::shot_routine + 0xF8, r.li(v0, 6));   // far below its owner
  BLOCK(A::shot_routine + 0xF0, 2)
    BNE(s1, v0, A::shot_routine + 0x150, r.nop());     // no contact: it flies on
  BLOCK(A::shot_routine + 0xF8, 17)                    // the shot ends
    SHOT_POINT_ON_STACK(40, 32);
    r.li(a0, end_sound);
    r.addiu(a1, sp, 32);
    JAL(res_play_sound_at, r.nop());
  BLOCK(A::shot_routine + 0x13C, 3)
    r.move(a0, s0);
    JAL(A::end_fx, r.sh(zero, age, s0));
  BLOCK(A::shot_routine + 0x148, 2)
    J(A::shot_routine + 0x1D8, r.addiu(s4, s4, -1));
  BLOCK(A::shot_routine + 0x150, 19)                   // flight goes on: the shot model there
    SHOT_MODEL_AT(s3);
  BLOCK(A::shot_routine + 0x19C, 2)
    JAL(A::model_draw, r.li(a0, 3));
  BLOCK(A::shot_routine + 0x1A4, 11)
    SHOT_SPHERE_AT(s2, shot_radius, shot_class_a, shot_class_b);
  BLOCK(A::shot_routine + 0x1D0, 1)
    r.sw(v0, actor_rec::sphere, s2);
  BLOCK(A::shot_routine + 0x1D4, 1)
    r.addiu(s4, s4, -1);
  BLOCK(A::shot_routine + 0x1D8, 3)
    r.addiu(s0, s0, -stride);
    BGEZ(s4, A::shot_routine + 0x40, r.nop());
  BLOCK(A::shot_routine + 0x1E4, 9)
    r.lw(ra, 72, sp);
    r.lw(s5, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END

// ---- the launch ----

// The shot launch's first part, which area07's launcher shares (slot_b/area07/shot_launch.cpp):
// the frame (64 bytes: s0-s7, fp, ra from sp+24), the free-record search (SEARCH), the exit to
// FULL with v0 = -1 when no record is free, the record at SHOTS + 20 index in s1, the reduced
// launch angle, res_cos and res_sin, the start point at the offsets (age + 1 on the way), and
// res_vector_length from there to the player, whose answer the block at L + 0x160 takes.
// Blocks from L to L + 0x15C; the thrower in fp, the height in s7, gv_player in s3, the
// sign-extended cosine and sine in s4 and s2 (shifted left by 16 in s6 and s5).
#define SHOT_LAUNCH_START(L, SEARCH, SHOTS, FULL)                                                   \
  BLOCK((L), 16)                                                                                    \
    r.addiu(sp, sp, -64);                                                                           \
    r.sw(fp, 56, sp);                                                                               \
    r.move(fp, a0);                                                                                 \
    r.sw(s3, 36, sp);                                                                               \
    r.move(s3, a1);                                                                                 \
    r.sw(s7, 52, sp);                                                                               \
    r.move(s7, a2);                                                                                 \
    r.sw(s2, 32, sp);                                                                               \
    r.move(s2, a3);                                                                                 \
    r.sw(ra, 60, sp);                                                                               \
    r.sw(s6, 48, sp);                                                                               \
    r.sw(s5, 44, sp);                                                                               \
    r.sw(s4, 40, sp);                                                                               \
    r.sw(s1, 28, sp);                                                                               \
    JAL((SEARCH), r.sw(s0, 24, sp));                                                                \
  BLOCK((L) + 0x40, 4)                                                                              \
    r.move(v1, v0);                                                                                 \
    r.li(v0, -1);                                                                                   \
    BEQ(v1, v0, (FULL), r.lh(a0, actor_rec::angle_base, fp));                                       \
  BLOCK((L) + 0x50, 12)                                                                             \
    r.lh(v0, actor_rec::angle2, fp);                                                                \
    r.addiu(a0, a0, 0x1000);                                                                        \
    r.addu(a0, a0, v0);                                                                             \
    r.sll(v0, v1, 2);                                                                               \
    r.addu(v0, v0, v1);                                                                             \
    r.sll(v0, v0, 2);                                                                               \
    r.lui(v1, hi((SHOTS)));                                                                         \
    r.addiu(v1, v1, lo((SHOTS)));                                                                   \
    r.addu(s1, v0, v1);                                                                             \
    r.move(v0, a0);                                                                                 \
    BGEZ(a0, (L) + 0x84, r.nop());                                                                  \
  BLOCK((L) + 0x80, 1)                                                                              \
    r.addiu(v0, a0, 4095);                                                                          \
  BLOCK((L) + 0x84, 5)                                                                              \
    r.sra(v0, v0, 12);                                                                              \
    r.sll(v0, v0, 12);                                                                              \
    r.subu(s0, a0, v0);                                                                             \
    JAL(res_cos, r.move(a0, s0));                                                                   \
  BLOCK((L) + 0x98, 3)                                                                              \
    r.move(a0, s0);                                                                                 \
    JAL(res_sin, r.move(s0, v0));                                                                   \
  BLOCK((L) + 0xA4, 47)                                                                             \
    r.sll(v1, s2, 16);                                                                              \
    r.sra(t0, v1, 16);                                                                              \
    r.sll(v1, s3, 16);                                                                              \
    r.sra(t1, v1, 16);                                                                              \
    r.sll(s6, s0, 16);                                                                              \
    r.sra(s4, s6, 16);                                                                              \
    r.sll(s5, v0, 16);                                                                              \
    r.sra(s2, s5, 16);                                                                              \
    r.mult(s4, t0);                                                                                 \
    r.lhu(v0, ::area02::shots::apos_x, fp);                                                         \
    r.mflo(v1);                                                                                     \
    r.sra(v1, v1, 12);                                                                              \
    r.mult(s2, t1);                                                                                 \
    r.addu(v0, v0, v1);                                                                             \
    r.mflo(v1);                                                                                     \
    r.sra(v1, v1, 12);                                                                              \
    r.addu(v0, v0, v1);                                                                             \
    r.sh(v0, ::area02::shots::pos_x, s1);                                                           \
    r.lhu(v0, ::area02::shots::apos_y, fp);                                                         \
    r.nop();                                                                                        \
    r.subu(v0, v0, s7);                                                                             \
    r.sh(v0, ::area02::shots::pos_y, s1);                                                           \
    r.lhu(v0, ::area02::shots::age, s1);                                                            \
    r.mult(s2, t0);                                                                                 \
    r.addiu(v0, v0, 1);                                                                             \
    r.sh(v0, ::area02::shots::age, s1);                                                             \
    r.lhu(v0, ::area02::shots::apos_z, fp);                                                         \
    r.mflo(v1);                                                                                     \
    r.sra(v1, v1, 12);                                                                              \
    r.mult(s4, t1);                                                                                 \
    r.addu(v0, v0, v1);                                                                             \
    r.mflo(v1);                                                                                     \
    r.negu(v1, v1);                                                                                 \
    r.sra(v1, v1, 12);                                                                              \
    r.addu(v0, v0, v1);                                                                             \
    r.sh(v0, ::area02::shots::pos_z, s1);                                                           \
    r.lui(s3, hi(gv_player));                                                                       \
    r.addiu(s3, s3, lo(gv_player));                                                                 \
    r.lh(v0, ::area02::shots::pos_x, s1);                                                           \
    r.lw(a0, ::area02::shots::apos_x, s3);                                                          \
    r.lh(v1, ::area02::shots::pos_z, s1);                                                           \
    r.lw(a2, ::area02::shots::apos_z, s3);                                                          \
    r.subu(a0, a0, v0);                                                                             \
    r.subu(a2, a2, v1);                                                                             \
    r.move(a1, zero);                                                                               \
    JAL(res_vector_length, r.nop());                                                                \
    static_assert(true)


// The launch's aim vector straight at the point 0x80 above the player (gv_player in s3, the
// record in s1, the shot's x in v1) at sp+16, normalised in place: 15 instructions to the end
// of the call.
#define SHOT_AIM_STRAIGHT()                                                                         \
    r.lhu(v0, ::area02::shots::apos_x, s3);                                                         \
    r.lhu(a0, ::area02::shots::apos_y, s3);                                                         \
    r.lhu(a1, ::area02::shots::pos_y, s1);                                                          \
    r.subu(v0, v0, v1);                                                                             \
    r.sh(v0, 16, sp);                                                                               \
    r.addiu(a1, a1, ::area02::shots::aim_lift);                                                     \
    r.subu(a0, a0, a1);                                                                             \
    r.sh(a0, 18, sp);                                                                               \
    r.lhu(v0, ::area02::shots::apos_z, s3);                                                         \
    r.lhu(v1, ::area02::shots::pos_z, s1);                                                          \
    r.nop();                                                                                        \
    r.subu(v0, v0, v1);                                                                             \
    r.sh(v0, 20, sp);                                                                               \
    r.addiu(a0, sp, 16);                                                                            \
    JAL(res_normalize_vector, r.addiu(a1, sp, 16))

// The launch's horizontal aim vector toward the player (as SHOT_AIM_STRAIGHT, y 0): 10
// instructions to the end of the call.
#define SHOT_AIM_FLAT()                                                                             \
    r.lhu(v0, ::area02::shots::apos_x, s3);                                                         \
    r.lhu(a0, ::area02::shots::apos_z, s3);                                                         \
    r.lhu(a1, ::area02::shots::pos_z, s1);                                                          \
    r.subu(v0, v0, v1);                                                                             \
    r.subu(a0, a0, a1);                                                                             \
    r.sh(v0, 16, sp);                                                                               \
    r.sh(zero, 18, sp);                                                                             \
    r.sh(a0, 20, sp);                                                                               \
    r.addiu(a0, sp, 16);                                                                            \
    JAL(res_normalize_vector, r.addiu(a1, sp, 16))

// The shot launch's return: its registers restored from the 64-byte frame (11 instructions).
#define SHOT_LAUNCH_END()                                                     \
    r.lw(ra, 60, sp);                                                         \
    r.lw(fp, 56, sp);                                                         \
    r.lw(s7, 52, sp);                                                         \
    r.lw(s6, 48, sp);                                                         \
    r.lw(s5, 44, sp);                                                         \
    r.lw(s4, 40, sp);                                                         \
    r.lw(s3, 36, sp);                                                         \
    r.lw(s2, 32, sp);                                                         \
    r.lw(s1, 28, sp);                                                         \
    r.lw(s0, 24, sp);                                                         \
    JR(ra, r.addiu(sp, sp, 64))

PSX_CODE(launch_shot)
  using namespace shots;
  SHOT_LAUNCH_START(A::launch, A::search, A::shots, A::launch + 0x41C);
  BLOCK(A::launch + 0x160, 4)
    r.lw(v1, 80, sp);                                  // mode
    r.move(s0, v0);                                    // len
    BEQ(v1, zero, A::launch + 0x33C, r.nop());         // 0: the lob
  BLOCK(A::launch + 0x170, 3)
    r.slti(v0, s0, near_range + 1);
    BNE(v0, zero, A::launch + 0x278, r.lhu(v1, pos_x, s1));
  BLOCK(A::launch + 0x17C, 11)                         // far: an arc toward the player
    SHOT_AIM_FLAT();
  BLOCK(A::launch + 0x1A8, 31)
    r.lh(v0, 16, sp);
    r.lui(v1, 0x38E3);
    r.ori(v1, v1, 0x8E39);
    div_by_72(r, v1);
    r.sh(a0, vel_x, s1);                               // ux / 72
    r.lui(v0, 0x9249);
    r.ori(v0, v0, 0x2493);
    r.mult(s0, v0);
    r.li(v0, 1);
    r.sh(v0, gravity, s1);
    r.sra(a1, s0, 31);
    r.mfhi(v0);
    r.addu(v0, v0, s0);
    r.sra(v0, v0, 5);
    r.subu(a2, v0, a1);                                // t = len / 56
    r.nop();
    r.lh(v0, 20, sp);
    r.nop();
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.nop();
    r.mfhi(a0);
    r.sra(a0, a0, 4);
    r.subu(a0, a0, v0);
    r.nop();
    BEQ(a2, zero, A::launch + 0x3A4, r.sh(a0, vel_z, s1));   // uz / 72; t = 0: vel y 0
  BLOCK(A::launch + 0x224, 7)
    r.lw(v0, apos_y, s3);
    r.lh(v1, pos_y, s1);
    r.nop();
    r.addiu(v1, v1, aim_lift);
    r.subu(v0, v0, v1);                                // dy, unlimited
    DIV_CHECKED(A::launch + 0x238, v0, a2);
  BLOCK(A::launch + 0x25C, 7)
    r.mflo(v0);
    r.srl(v1, a2, 31);
    r.addu(v1, a2, v1);
    r.sra(v1, v1, 1);
    r.subu(v0, v0, v1);                                // dy / t - t / 2
    J(A::launch + 0x400, r.sh(v0, vel_y, s1));
  BLOCK(A::launch + 0x278, 16)                         // near: straight at the player
    SHOT_AIM_STRAIGHT();
  BLOCK(A::launch + 0x2B8, 33)
    r.lui(a1, 0x38E3);
    r.ori(a1, a1, 0x8E39);
    r.lh(v0, 16, sp);
    r.nop();
    div_by_72(r, a1);
    r.sh(a0, vel_x, s1);                               // ux / 72
    r.nop();
    r.lh(v0, 18, sp);
    r.nop();
    div_by_72(r, a1);
    r.sh(a0, vel_y, s1);                               // uy / 72
    r.nop();
    r.lh(v0, 20, sp);
    r.nop();
    div_by_72(r, a1);
    r.sh(a0, vel_z, s1);                               // uz / 72
    r.nop();
    r.nop();
    r.nop();
    J(A::launch + 0x400, r.sh(zero, gravity, s1));
  BLOCK(A::launch + 0x33C, 26)                         // the lob along the launch direction
    r.lui(v0, 0x6060);
    r.ori(v0, v0, 0x6061);
    r.mult(s0, v0);
    r.sra(v1, s0, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 5);
    r.subu(a2, v0, v1);                                // t = len / 85
    r.li(v0, 2);
    r.sh(v0, gravity, s1);
    r.lui(v0, 0x2AAA);
    r.ori(v0, v0, 0xAAAB);
    r.mult(s4, v0);
    r.sra(v1, s6, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 3);
    r.subu(a0, a0, v1);
    r.sh(a0, vel_x, s1);                               // c / 48
    r.nop();
    r.mult(s2, v0);
    r.sra(v1, s5, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 3);
    r.subu(a0, a0, v1);
    r.nop();
    BNE(a2, zero, A::launch + 0x3AC, r.sh(a0, vel_z, s1));   // s / 48
  BLOCK(A::launch + 0x3A4, 2)
    J(A::launch + 0x400, r.sh(zero, vel_y, s1));
  BLOCK(A::launch + 0x3AC, 7)
    r.lh(v1, pos_y, s1);
    r.lw(v0, apos_y, s3);
    r.addiu(v1, v1, aim_lift);
    r.subu(v0, v0, v1);                                // dy
    r.slti(v1, v0, lob_floor);
    BEQ(v1, zero, A::launch + 0x3CC, r.nop());
  BLOCK(A::launch + 0x3C8, 1)
    r.li(v0, lob_floor);
  BLOCK(A::launch + 0x3CC, 3)
    r.nop();
    DIV_CHECKED(A::launch + 0x3D0, v0, a2);
  BLOCK(A::launch + 0x3F4, 3)
    r.mflo(v0);
    r.subu(v0, v0, a2);                                // dy / t - t
    r.sh(v0, vel_y, s1);
  BLOCK(A::launch + 0x400, 7)                          // every rule ends here
    r.lb(v0, owner_byte, fp);
    r.nop();
    r.sh(v0, owner, s1);
    r.move(a0, fp);
    r.li(a1, launch_sound);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(A::launch + 0x41C, 12)
    SHOT_LAUNCH_END();
PSX_END

}  // namespace area02
