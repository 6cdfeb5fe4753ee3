// The guardian's paired effects and its target step. The guardian's frame: forward is its
// facing (wx, wz) = actor_rec.work_vec x, z (4.12), sideways (wz, -wx), up -y.
//
// 0x8013EBF4 (leaf; a0 = the guardian, a1 = an offset record {s16 side s, up u, forward f}):
// rewrites the record into the point beside the guardian: y = py - u, x = px + (f wx >> 12) +
// (s wz >> 12), z = pz + (f wz >> 12) + (s (-wx) >> 12), from the position's low halves,
// every input read before the first store. a2 is left holding u (zero-extended), a3 f wx.
//
// 0x8013EC78 (a0 = the guardian, a1 = s, a2 = u, a3 = f, sp+16 = effect kind): the mirrored
// pair, res_spawn_effect (kind, point) at the offset (s, u, f), then at (-s, u, f). Frame 48
// bytes: the record at sp+16, s0 (s) +24, s1 (u) +28, s2 (f) +32, s3 (the guardian) +36,
// s4 (the kind) +40, ra +44.
//
// 0x8013ED10 (a0 = the guardian, a1 = step i): the pair of kind 5 at s = 0x104 + 50 i, u =
// 0x1F4 - 10 i, f = -20. Frame 32 bytes: the kind at sp+16, ra +24.
//
// 0x8013ED7C (a0 = the guardian): k = s16 (anim_frame - first frame of the animation); in the
// animation's first frames (k <= 4, negative k too) the pair of kind 5 at s = 0x104 + 50 k, u
// = 0x190 - 10 k, f = -20, with sound 0x82 before it at k = 1. Frame 40 bytes: the kind at
// sp+16, s0 (the guardian) +24, s1 (k) +28, ra +32.
//
// 0x8013F760 (a0 = the guardian, a1 = the target parameter): v0 = 1 as soon as
// res_pick_actor_target (guardian, 0, 0, s16 a1) settles the target; otherwise the guardian
// runs step = speed >> 3 along its facing (pos x, z words += step w >> 12), with a pair of
// kind 5 at 180 to either side, 50 above, when the step is over 10; v0 = 0. Frame 32 bytes:
// the kind at sp+16, s0 (the guardian) +24, ra +28.
#include "psx_routine.h"
#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t work_x = actor_rec::work_vec, work_z = actor_rec::work_vec + 4;
constexpr int16_t rec_s = 0, rec_u = 2, rec_f = 4;    // the offset record; x, y, z once rewritten
constexpr int16_t pair_kind = 5;
constexpr int16_t pair_forward = -20;
constexpr int16_t pair_side = 0x104;                  // s at step 0; 50 more a step
constexpr int16_t step_up = 0x1F4, start_up = 0x190;  // u at step 0; 10 less a step
constexpr int16_t start_frames = 5;                   // k = 0 .. 4 spawn
constexpr int16_t start_sound = 0x82;
constexpr int16_t run_side = 0xB4, run_up = 0x32;
constexpr int16_t run_pair_step = 10;                 // a step over this throws up the pair
}  // namespace

// From step K (s16; it may be a1 itself): a1 := s16(0x104 + 50 K), a2 := s16(UP - 10 K). 15
// instructions; v0, v1 scratch.
PSX_INLINE void pair_offsets(Cpu& r, Reg k, int16_t up) {
    r.sll(v1, k, 2);
    r.addu(v1, v1, k);
    r.sll(v1, v1, 1);                                 // 10 K
    r.sll(v0, k, 1);
    r.addu(v0, v0, k);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, k);
    r.sll(v0, v0, 1);                                 // 50 K
    r.addiu(a1, v0, pair_side);
    r.li(a2, up);
    r.subu(a2, a2, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
}

PSX_ROUTINE(8013EBF4)
  BLOCK(0x8013EBF4, 33)
    r.lh(v0, rec_f, a1);
    r.lh(t0, work_x, a0);
    r.lh(t1, work_z, a0);
    r.lh(v1, rec_s, a1);
    r.mult(v0, t0);
    r.negu(t2, t0);
    r.mflo(a3);                                       // f wx
    r.nop();
    r.nop();
    r.mult(v0, t1);
    r.mflo(t3);                                       // f wz
    r.lhu(a2, rec_u, a1);
    r.lhu(t6, pos_y, a0);
    r.mult(v1, t1);
    r.mflo(t4);                                       // s wz
    r.lhu(t7, pos_x, a0);
    r.lhu(t8, pos_z, a0);
    r.mult(v1, t2);
    r.mflo(t5);                                       // s (-wx)
    r.subu(t6, t6, a2);
    r.sra(v0, a3, 12);
    r.addu(t7, t7, v0);
    r.sra(v0, t4, 12);
    r.addu(t7, t7, v0);
    r.sra(v0, t3, 12);
    r.addu(t8, t8, v0);
    r.sra(v0, t5, 12);
    r.addu(t8, t8, v0);
    r.sh(t6, rec_u, a1);
    r.sh(t7, rec_s, a1);
    r.sh(t8, rec_f, a1);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013EC78, 8013ECBC, 8013ECC8, 8013ECE4, 8013ECF0)
  BLOCK(0x8013EC78, 17)
    r.addiu(sp, sp, -48);
    r.sw(s3, 36, sp);
    r.move(s3, a0);
    r.sw(s0, 24, sp);
    r.move(s0, a1);
    r.sw(s1, 28, sp);
    r.move(s1, a2);
    r.sw(s2, 32, sp);
    r.move(s2, a3);
    r.sw(s4, 40, sp);
    r.lw(s4, 64, sp);                                 // the kind: the caller's sp+16
    r.sw(ra, 44, sp);
    r.sh(s0, 16 + rec_s, sp);
    r.sh(s1, 16 + rec_u, sp);
    r.sh(s2, 16 + rec_f, sp);
    JAL(area07::offset_point, r.addiu(a1, sp, 16));
  BLOCK(0x8013ECBC, 3)
    r.move(a0, s4);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013ECC8, 7)                                // the mirror: -s
    r.negu(v0, s0);
    r.sh(v0, 16 + rec_s, sp);
    r.sh(s1, 16 + rec_u, sp);
    r.sh(s2, 16 + rec_f, sp);
    r.move(a0, s3);
    JAL(area07::offset_point, r.addiu(a1, sp, 16));
  BLOCK(0x8013ECE4, 3)
    r.move(a0, s4);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013ECF0, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_ROUTINE(8013ED10, 8013ED6C)
  BLOCK(0x8013ED10, 23)
    r.addiu(sp, sp, -32);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                // i
    pair_offsets(r, a1, step_up);
    r.li(v0, pair_kind);
    r.sw(v0, 16, sp);
    r.sw(ra, 24, sp);
    JAL(area07::effect_pair, r.li(a3, pair_forward));
  BLOCK(0x8013ED6C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013ED7C, 8013EDD4, 8013EE24)
  BLOCK(0x8013ED7C, 18)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lbu(v0, actor_rec::anim, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, a0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.subu(v1, v1, v0);
    r.sll(s1, v1, 16);
    r.sra(s1, s1, 16);                                // k
    r.slti(v0, s1, start_frames);
    BEQ(v0, zero, 0x8013EE24, r.li(v0, 1));
  BLOCK(0x8013EDC4, 2)
    BNE(s1, v0, 0x8013EDD8, r.nop());
  BLOCK(0x8013EDCC, 2)                                // the second frame: the sound first
    JAL(res_play_actor_sound, r.li(a1, start_sound));
  BLOCK(0x8013EDD4, 1)
    r.move(a0, s0);
  BLOCK(0x8013EDD8, 19)
    pair_offsets(r, s1, start_up);
    r.li(v0, pair_kind);
    r.sw(v0, 16, sp);
    JAL(area07::effect_pair, r.li(a3, pair_forward));
  BLOCK(0x8013EE24, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013F760, 8013F784, 8013F7F8)
  BLOCK(0x8013F760, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sll(a3, a1, 16);
    r.sra(a3, a3, 16);
    r.move(a1, zero);
    r.sw(ra, 28, sp);
    JAL(res_pick_actor_target, r.move(a2, zero));
  BLOCK(0x8013F784, 2)
    BNE(v0, zero, 0x8013F7FC, r.li(v0, 1));           // settled: no run this frame
  BLOCK(0x8013F78C, 20)
    r.lh(v0, actor_rec::speed, s0);
    r.lh(a0, work_x, s0);
    r.sra(v1, v0, 3);                                 // step
    r.mult(v1, a0);
    r.lw(a1, pos_x, s0);
    r.lh(a2, work_z, s0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(a1, a1, v0);
    r.sw(a1, pos_x, s0);
    r.mult(v1, a2);
    r.lw(a1, pos_z, s0);
    r.nop();
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(a1, a1, v0);
    r.sw(a1, pos_z, s0);
    r.slti(v1, v1, run_pair_step + 1);
    BNE(v1, zero, 0x8013F7FC, r.move(v0, zero));
  BLOCK(0x8013F7DC, 7)
    r.move(a0, s0);
    r.li(a1, run_side);
    r.li(a2, run_up);
    r.move(a3, zero);
    r.li(v0, pair_kind);
    JAL(area07::effect_pair, r.sw(v0, 16, sp));
  BLOCK(0x8013F7F8, 1)
    r.move(v0, zero);
  BLOCK(0x8013F7FC, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
