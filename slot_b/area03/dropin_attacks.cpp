// The drop-in actor's attack routines (a0 = the actor_rec in each).
//
// 0x8013F2A4, the target test: res_test_actor_height(actor, pos y word) non-zero means no
// target (v0 = -1); otherwise v0 = res_vector_length(player x - pos x, 0, player z - pos z)
// (whole words) when it is below 5121, else -1. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//
// 0x8013F318, the attack choice: without a target v0 = 0 and nothing changes. Otherwise
// actor_rec.timer 0 chooses the volley (state 9, animation 8), anything else the wind-up
// (state 6, animation 9), both started by 0x8013F1F4(actor, animation); then timer ^= 1
// and v0 = 1. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//
// 0x8013FAD4, the close-range break: a target test result below 1251 (signed, so -1 for
// no target too) enters state 11 with animation 11 started in place (anim and its first
// frame) and answers 1; anything else answers 0. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//
// 0x8013F390, the particle pair (a1 = side, a2 = frame offset): on the frame first + offset
// + 1 of the current animation only, particles of kind 6 with a random 0..4 at the point
// weighted (12 - 2 side) : (4 + 2 side) sixteenths between the attach points A (+0x74) and
// B (+0x78) in x and z (truncated toward zero), at A.y + 10, + 24 for an odd side. One
// draw on gv_rand_seed per emission. Frame 32 bytes: the point at sp+16, ra at sp+24; the
// actor is kept in t2 (no call before the last).
//
// 0x8013F4C8, the particle stream: o = anim_frame - first - 5; from o = 0 to 25, every
// fifth frame particles from A along the direction B -> A in the ground plane (normalised,
// each component / 48 toward zero) with sound 88, and sound 88 alone two frames later.
// Frame 40 bytes: the vector at sp+16, s0 (A) at sp+24, s1 (actor) at sp+28, ra at sp+32.
#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "guest/area03/dropfx.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = player_x + 8;
static_assert(hi(player_x) == hi(player_z));

constexpr int16_t point = 16;                      // the s16 x, y, z of the pair and the stream
constexpr int16_t recover_first = dropin_anim::recovery * anim_entry::size + anim_entry::first;

// 8 instructions: the s16 at `at`(a3) divided by 48 toward zero, stored back: the high word of
// its product with a2 = 0x2AAAAAAB, shifted right by 3, less the sign.
PSX_INLINE void stream_component(Cpu& r, int16_t at) {
    r.lh(v0, at, a3);
    r.nop();
    r.mult(v0, a2);
    r.sra(v0, v0, 31);
    r.mfhi(a0);
    r.sra(a0, a0, 3);
    r.subu(a0, a0, v0);
    r.sh(a0, at, a3);
}
}  // namespace

PSX_ROUTINE(8013F2A4, 8013F2C0, 8013F2EC)
  BLOCK(0x8013F2A4, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(a1, pos_y, a0);
    JAL(res_test_actor_height, r.nop());
  BLOCK(0x8013F2C0, 2)
    BNE(v0, zero, 0x8013F2F8, r.lui(v1, hi(player_x)));   // out of reach: -1
  BLOCK(0x8013F2C8, 9)
    r.lw(a0, lo(player_x), v1);
    r.lw(v0, pos_x, s0);
    r.lw(a2, lo(player_z), v1);
    r.lw(v1, pos_z, s0);
    r.subu(a0, a0, v0);
    r.subu(a2, a2, v1);
    r.move(a1, zero);
    JAL(res_vector_length, r.nop());
  BLOCK(0x8013F2EC, 3)
    r.slti(v1, v0, dropin_target_range);
    BNE(v1, zero, 0x8013F2FC, r.nop());
  BLOCK(0x8013F2F8, 1)
    r.li(v0, -1);
  BLOCK(0x8013F2FC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013F318, 8013F32C, 8013F370)
  BLOCK(0x8013F318, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(dropin_reach, r.move(s0, a0));
  BLOCK(0x8013F32C, 3)
    r.li(v1, -1);
    BEQ(v0, v1, 0x8013F380, r.move(v0, zero));            // no target: answer 0
  BLOCK(0x8013F338, 4)
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F358, r.li(v0, dropin_state_windup));
  BLOCK(0x8013F348, 4)                                    // the wind-up
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    J(0x8013F368, r.li(a1, dropin_anim::windup));
  BLOCK(0x8013F358, 4)                                    // the volley
    r.li(v0, dropin_state_volley);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    r.li(a1, dropin_anim::far_attack);
  BLOCK(0x8013F368, 2)
    JAL(dropin_anim_start, r.nop());
  BLOCK(0x8013F370, 4)                                    // the next choice takes the other attack
    r.lbu(v1, actor_rec::timer, s0);
    r.li(v0, 1);
    r.xori(v1, v1, 1);
    r.sb(v1, actor_rec::timer, s0);
  BLOCK(0x8013F380, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013FAD4, 8013FAE8)
  BLOCK(0x8013FAD4, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(dropin_reach, r.move(s0, a0));
  BLOCK(0x8013FAE8, 3)
    r.slti(v0, v0, dropin_close_range);
    BEQ(v0, zero, 0x8013FB10, r.li(v1, dropin_state_recover));   // v0 = 0: answer 0
  BLOCK(0x8013FAF4, 7)                                    // the recovery, animation 11 from its first frame
    r.sb(v1, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(v1, actor_rec::anim, s0);
    r.lhu(v0, recover_first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.li(v0, 1);
  BLOCK(0x8013FB10, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013F390, 8013F4B8)
  BLOCK(0x8013F390, 13)
    r.addiu(sp, sp, -32);
    r.move(t2, a0);
    r.sw(ra, 24, sp);
    ANIM_ENTRY(v0, v1, t2);
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, t2);
    r.addu(v0, v0, a2);
    r.addiu(v0, v0, 1);
    BNE(v1, v0, 0x8013F4B8, r.li(v0, 12));               // not the chosen frame
  BLOCK(0x8013F3C4, 13)                                   // the weights; x = (A.x wA + B.x wB) / 16
    r.sll(v1, a1, 1);
    r.subu(t0, v0, v1);
    r.lw(a3, actor_rec::attach, t2);
    r.lw(t3, actor_rec::attach_b, t2);
    r.lh(v0, attach_point_rec::x, a3);
    r.lh(v1, attach_point_rec::x, t3);
    r.mult(v0, t0);
    r.li(t1, 16);
    r.mflo(v0);
    r.subu(t1, t1, t0);
    r.nop();
    r.mult(v1, t1);
    r.mflo(v1);
  BLOCK(0x8013F3F8, 3)
    r.addu(v0, v0, v1);
    BGEZ(v0, 0x8013F408, r.nop());
  BLOCK(0x8013F404, 1)
    r.addiu(v0, v0, 15);                                  // toward zero
  BLOCK(0x8013F408, 19)                                   // y = A.y + 10 + 14 (side & 1); z as x
    r.sra(v0, v0, 4);
    r.sh(v0, point, sp);
    r.lh(v0, attach_point_rec::z, a3);
    r.lh(v1, attach_point_rec::z, t3);
    r.mult(v0, t0);
    r.andi(a0, a1, 1);
    r.sll(a2, a0, 4);
    r.mflo(v0);
    r.sll(a0, a0, 1);
    r.subu(a0, a2, a0);
    r.mult(v1, t1);
    r.lhu(a2, attach_point_rec::y, a3);
    r.addiu(a0, a0, 10);
    r.addu(a0, a2, a0);
    r.sh(a0, point + 2, sp);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    BGEZ(v0, 0x8013F458, r.nop());
  BLOCK(0x8013F454, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8013F458, 24)                                   // one draw on gv_rand_seed: (r >> 8) mod 5
    r.sra(v0, v0, 4);
    r.sh(v0, point + 4, sp);
    r.lui(a0, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), a0);
    r.nop();
    SEED_STEP_SWAPPED(v0, v1, lo(gv_rand_seed), a0);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.lui(v1, 0xCCCC);
    r.ori(v1, v1, 0xCCCD);
    r.multu(v0, v1);
    r.addiu(a0, sp, point);
    r.move(a1, t2);
    r.li(a2, dropin_particle_kind);
    r.mfhi(v1);
    r.srl(v1, v1, 2);
    r.sll(a3, v1, 2);
    r.addu(a3, a3, v1);
    r.subu(a3, v0, a3);
    JAL(res_actor_emit_particles, r.nop());
  BLOCK(0x8013F4B8, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013F4C8, 8013F570, 8013F5F0, 8013F604, 8013F61C)
  BLOCK(0x8013F4C8, 17)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    ANIM_FRAME_OFFSET(s1);
    r.addiu(a0, v1, -5);
    r.sltiu(v0, a0, 26);
    BEQ(v0, zero, 0x8013F61C, r.lui(v0, 0x6666));       // outside first + 5 .. first + 30
  BLOCK(0x8013F50C, 11)                                   // m = o mod 5
    r.ori(v0, v0, 0x6667);
    r.mult(a0, v0);
    r.sra(v1, a0, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 1);
    r.subu(v0, v0, v1);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.subu(v1, a0, v1);
    BNE(v1, zero, 0x8013F60C, r.li(v0, 2));
  BLOCK(0x8013F538, 14)                                   // the beat: the direction B -> A, y 0
    r.lw(s0, actor_rec::attach, s1);
    r.lw(v1, actor_rec::attach_b, s1);
    r.lhu(v0, attach_point_rec::x, s0);
    r.lhu(a0, attach_point_rec::x, v1);
    r.lhu(a1, attach_point_rec::z, s0);
    r.subu(v0, v0, a0);
    r.lhu(a0, attach_point_rec::z, v1);
    r.sh(v0, point, sp);
    r.sh(zero, point + 2, sp);
    r.subu(a1, a1, a0);
    r.sh(a1, point + 4, sp);
    r.addiu(a0, sp, point);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013F570, 32)                                   // each component / 48 toward zero
    r.lui(a2, 0x2AAA);
    r.ori(a2, a2, 0xAAAB);
    r.addiu(a3, sp, point);
    stream_component(r, 0);
    stream_component(r, 2);
    stream_component(r, 4);
    r.nop();
    r.nop();
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, dropin_stream_sound));
  BLOCK(0x8013F5F0, 5)
    r.move(a0, s0);
    r.move(a1, s1);
    r.li(a2, 1);
    JAL(res_actor_emit_particles, r.addiu(a3, sp, point));
  BLOCK(0x8013F604, 2)
    J(0x8013F61C, r.nop());
  BLOCK(0x8013F60C, 2)                                    // two frames after the beat: the sound alone
    BNE(v1, v0, 0x8013F61C, r.move(a0, s1));
  BLOCK(0x8013F614, 2)
    JAL(res_play_actor_sound, r.li(a1, dropin_stream_sound));
  BLOCK(0x8013F61C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
