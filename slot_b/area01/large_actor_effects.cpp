// The large actor's effects that leave its state alone: the ambient effects of state 2
// (0x80140B40), the form effects by actor_rec.hit_count (0x80140C54), the step effect beside
// the actor (0x801408C8) and the frame cue that calls it (0x8014095C).
//
// Ambient effects, 56-byte frame (s0 at sp+40 &U, s1 at sp+44 the actor, ra at sp+48; W at
// sp+32 zeroed first, then the position's low halves with the seed drawn between y and z,
// copied to U at sp+24 with unaligned word moves). A draw whose bits 8-11 are 0 plays actor
// sound 91 and starts a kind-2 effect record from U to U (partner 0); on every tenth game
// frame the point is marked and the ambient effect emitted there.
//
// Form effects, 48-byte frame (s0 at sp+32 the actor, s1 at sp+36 the four definitions,
// ra at sp+40; the point at sp+24, the fifth argument word at sp+16). With h the count and
// s = 30 - h: a = 6144 s / 30, b = 20480 h / 30 + 6144, scale x = z = s a / 30 and y = s b
// / 30 (signed, rounding toward zero, by the multiply-high of 0x88888889), stored y, z, x.
// On every third count: the first two definitions at the position; on every eighteenth the
// third at y - 32 with sound 9; below 8 the fourth; below 30 a kind-0x112 effect moved by
// three seed draws (y up by 4 times a byte, x and z by 4 times a byte less 128).
//
// Step effect, 32-byte frame (s0 at sp+24, ra at sp+28): the direction actor_rec.work_vec
// (x at +0x60, z at +0x64) scaled by 65/2048, turned a quarter turn and multiplied by the
// side a1 gives effect kind 5's offset (a2 = -kz m, fifth word = kx m, low halves signed);
// then actor sound 183 and motion mode 0. Frame cue, 24-byte frame: with d = anim_frame -
// first frame, d = a1 steps to side 1, else d = a2 to side -1.
#include "psx_routine.h"
#include "guest/area01/large_actor.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "slot_b/area01/large_actor_code.h"

using namespace psx;

namespace {
constexpr uint16_t seed_hi = hi(gv_rand_seed);
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t form_effect_kind = 0x112;
constexpr uint32_t step_effect_kind = 5;
}  // namespace

// ---- 0x801408C8: the step effect to one side ----
PSX_ROUTINE(801408C8, 80140934, 80140940, 8014094C)
  BLOCK(0x801408C8, 27)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lh(v0, actor_rec::work_vec, s0);                // x
    r.lh(v1, actor_rec::work_vec + 4, s0);            // z
    r.sll(a2, v0, 6);
    r.addu(v0, a2, v0);
    r.sra(v0, v0, 11);                                // kx = 65 x >> 11
    r.mult(v0, a1);
    r.sll(a2, v1, 6);
    r.addu(v1, a2, v1);
    r.sra(v1, v1, 11);                                // kz
    r.negu(v1, v1);
    r.mflo(v0);                                       // p = kx m
    r.nop();
    r.nop();
    r.mult(v1, a1);                                   // q = -kz m
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, 16, sp);
    r.li(a1, step_effect_kind);
    r.move(a3, zero);
    r.mflo(a2);
    r.sll(a2, a2, 16);
    JAL(res_spawn_actor_effect, r.sra(a2, a2, 16));
  BLOCK(0x80140934, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, 183));
  BLOCK(0x80140940, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8014094C, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- 0x8014095C: the frame cue ----
// The body "holds exactly the blocks of its routine that the routine's extra entries reach":
// its entry alone, further block starts "none"; 0x8014095C, 0x8014098C and 0x80140994 are
// the blocks "only the plain translation holds".
PSX_BODY_ACCEPTS(8014095C, 8014099C)
PSX_ROUTINE(8014095C, 8014099C)
  BLOCK(0x8014095C, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ANIM_ENTRY(v0, v1, a0);
    r.lhu(v1, actor_rec::anim_frame, a0);
    r.lhu(v0, 0, v0);
    r.nop();
    r.subu(v1, v1, v0);                               // d
    BEQ(v1, a1, 0x80140994, r.li(a1, 1));
  BLOCK(0x8014098C, 2)
    BNE(v1, a2, 0x8014099C, r.li(a1, -1));
  BLOCK(0x80140994, 2)
    JAL(large_step_effect, r.nop());
  BLOCK(0x8014099C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80140B40: the ambient effects of state 2 ----
PSX_ROUTINE(80140B40, 80140B64, 80140BD4, 80140BEC, 80140C30, 80140C40)
  BLOCK(0x80140B40, 9)
    r.addiu(sp, sp, -56);
    r.sw(s1, 44, sp);
    r.move(s1, a0);
    r.sw(ra, 48, sp);
    r.sw(s0, 40, sp);
    r.addiu(a0, sp, 32);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));                     // W cleared
  BLOCK(0x80140B64, 25)
    r.lhu(v0, actor_rec::pos, s1);
    r.lui(a0, seed_hi);
    r.sh(v0, 32, sp);
    r.lhu(v0, actor_rec::pos + 4, s1);
    r.lhu(v1, lo(gv_rand_seed), a0);
    r.sh(v0, 34, sp);
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), a0);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(a1, v0, 0xF);                              // r
    r.lhu(v0, actor_rec::pos + 8, s1);
    r.addiu(s0, sp, 24);
    r.sh(v0, 36, sp);
    r.lwl(v0, 35, sp);                                // U := W
    r.lwr(v0, 32, sp);
    r.lwl(v1, 39, sp);
    r.lwr(v1, 36, sp);
    r.swl(v0, 27, sp);
    r.swr(v0, 24, sp);
    r.swl(v1, 31, sp);
    BNE(a1, zero, 0x80140BEC, r.swr(v1, 28, sp));
  BLOCK(0x80140BC8, 3)                                // one draw in 16
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, 91));
  BLOCK(0x80140BD4, 6)
    r.lb(a1, actor_rec::index, s1);
    r.move(a2, s0);
    r.move(a3, s0);
    r.sw(zero, 16, sp);
    JAL(fx_start_record, r.li(a0, 2));
  BLOCK(0x80140BEC, 12)                               // every tenth game frame
    r.lui(v0, hi(frame_count));
    r.lw(v1, lo(frame_count), v0);
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    r.multu(v1, v0);
    r.mfhi(a0);
    r.srl(a0, a0, 3);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 1);
    BNE(v1, v0, 0x80140C40, r.nop());
  BLOCK(0x80140C1C, 5)
    r.lh(a0, 0, s0);
    r.lh(a1, 2, s0);
    r.lh(a2, 4, s0);
    JAL(res_mark_point, r.nop());
  BLOCK(0x80140C30, 4)
    r.move(a0, s0);
    r.lui(a1, hi(ov_ambient_effect));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(ov_ambient_effect)));
  BLOCK(0x80140C40, 5)
    r.lw(ra, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- 0x80140C54: the form effects ----
// The body "holds exactly the blocks of its routine that the routine's extra entries reach":
// its entries and the further block starts "0x80140DD4, 0x80140E10, 0x80140E38"; 0x80140C54
// and 0x80140D54 are the blocks "only the plain translation holds".
PSX_BODY_ACCEPTS(80140C54, 80140D88, 80140DA0, 80140DD4, 80140DF4, 80140DFC, 80140E10, 80140E24,
                 80140E38, 80140ECC)
PSX_ROUTINE(80140C54, 80140D88, 80140DA0, 80140DF4, 80140DFC, 80140E24, 80140ECC)
  BLOCK(0x80140C54, 64)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.lui(s1, hi(ov_form_defs));
    r.addiu(s1, s1, lo(ov_form_defs));
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.lbu(a1, actor_rec::hit_count, s0);              // h
    r.li(v0, 30);
    r.subu(a0, v0, a1);                               // s
    r.lui(a2, 0x8888);
    r.ori(a2, a2, 0x8889);
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 11);                                // 6144 s
    DIV_BY_30(a3, v0, a2, v1);  // a
    r.mult(a0, a3);
    r.sll(v0, a1, 2);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 12);                                // 20480 h
    r.mflo(t0);                                       // s a
    r.nop();
    r.nop();
    DIV_BY_30(a3, v0, a2, v1);
    r.addiu(a3, a3, 6144);                            // b
    r.mult(a0, a3);
    r.mflo(t1);                                       // s b
    r.nop();
    r.nop();
    DIV_BY_30(v0, t0, a2, v1);  // x = z
    DIV_BY_30(a3, t1, a2, v1);  // y
    r.sh(a3, actor_rec::scale + 2, s0);
    r.sh(v0, actor_rec::scale + 4, s0);
    r.sh(v0, actor_rec::scale, s0);
    r.lbu(v0, actor_rec::hit_count, s0);              // every third count
    r.lui(v1, 0xAAAA);
    r.ori(v1, v1, 0xAAAB);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.srl(v1, v1, 1);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    BNE(v0, a0, 0x80140ECC, r.nop());
  BLOCK(0x80140D54, 13)
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.sh(v0, 24, sp);
    r.lhu(v0, actor_rec::pos + 8, s0);
    r.sh(v1, 26, sp);
    r.nop();
    r.sh(v0, 28, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, 24);
    r.move(a1, s1);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140D88, 6)
    r.addiu(a0, sp, 24);
    r.addiu(a1, s1, effect_def_size);
    r.li(a2, 1);
    r.sw(zero, 16, sp);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140DA0, 13)                               // every eighteenth count
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.lui(v1, 0x38E3);
    r.ori(v1, v1, 0x8E39);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.srl(v1, v1, 2);
    r.sll(a0, v1, 3);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 1);
    r.nop();
    BNE(v0, a0, 0x80140DFC, r.nop());
  BLOCK(0x80140DD4, 8)
    r.lhu(v0, 26, sp);
    r.addiu(a0, sp, 24);
    r.addiu(v0, v0, -32);
    r.sh(v0, 26, sp);
    r.addiu(a1, s1, 2 * effect_def_size);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140DF4, 2)
    JAL(res_play_sound, r.li(a0, 9));
  BLOCK(0x80140DFC, 5)                                // small counts
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v0, 8);
    BEQ(v0, zero, 0x80140E24, r.nop());
  BLOCK(0x80140E10, 5)
    r.addiu(a0, sp, 24);
    r.addiu(a1, s1, 3 * effect_def_size);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140E24, 5)                                // counts below 30
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v0, 30);
    BEQ(v0, zero, 0x80140ECC, r.lui(a2, seed_hi));
  BLOCK(0x80140E38, 37)                               // the point moved by three draws
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a2, r.lhu(a0, 26, sp));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v1, v0, 8);
    r.sll(v1, v1, 2);
    r.subu(a0, a0, v1);
    r.sh(a0, 26, sp);                                 // y up by 4 times a byte
    r.lhu(a0, 24, sp);
    SEED_STEP(v0, v1, lo(gv_rand_seed), a2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v1, v0, 8);
    r.addiu(v1, v1, -128);
    r.sll(v1, v1, 2);
    r.addu(a0, a0, v1);
    r.sh(a0, 24, sp);                                 // x
    r.lhu(a0, 28, sp);
    SEED_STEP(v0, v1, lo(gv_rand_seed), a2);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.sll(v0, v0, 2);
    r.addu(a0, a0, v0);
    r.sh(a0, 28, sp);                                 // z
    r.nop();
    r.li(a0, form_effect_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x80140ECC, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
