// The large actor's small steps (update routine 0x80140F84): the two state entries, the two
// tests made before the state dispatch, the reaction to a body of link kind 11, the speed
// ramp and the motion step.
//
// State entries write the state, then the animation, then its first frame (the u16 at
// actor_rec.anim_table + 4 n): 0x8014006C enters state 2 with animation 0 and answers the
// frame; 0x80140088 enters state 7 and, with a non-zero a1, animation 6 (v0 7 or the frame).
//
// Hit test 0x801402D8 (leaf): with flags bit 20 set it clears the bit, then enters state 9
// with animation 1 and sets ov_hit_flag while actor_rec.hit_timer runs, else state 4 with
// animation 4. a1 ends as the actor, a0 as the mask.
//
// Contact test 0x801401F8 (24-byte frame, ra at sp+16): a body of link kind 6 (bits 28-31
// of actor_rec.link) enters state 8 with animation 10 and plays actor sound 181.
//
// Reaction 0x80140244 (24-byte frame, s0 at sp+16, ra at sp+20): while the charge runs, or
// for any link kind but 11, it answers 0. Else a burst at the actor, sounds 96 and 21,
// actor sound 180, animation 5 in the same state, the idle note 0x801401D4, and 1.
//
// Speed ramp 0x80140358 (24-byte frame): res_ramp_actor_speed toward 40 while the charge
// runs, else 20, step 4; the answer's low half sign-extended.
//
// Motion step 0x801409AC (32-byte frame, s0 at sp+16, s1 at sp+20, ra at sp+24): on ground
// (res_check_actor_ground 0) the velocity is applied, a1 left as the ground test left it.
// Off ground with a non-zero cut-short value (s1), a charge of 30 or more becomes 29.
#include "psx_routine.h"
#include "guest/area01/large_actor.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t work_hi = hi(ov_phase);
static_assert(hi(ov_charge_timer) == work_hi && hi(ov_hit_flag) == work_hi);
constexpr int16_t first_of(uint32_t anim) { return static_cast<int16_t>(4 * anim); }
constexpr uint32_t bit20_clear_hi = 0xFFEF;            // flags AND 0xFFEFFFFF
constexpr uint32_t link_kind_contact = 6;
constexpr uint32_t link_kind_reaction = 11;
}  // namespace

// ---- 0x8014006C: state 2, animation 0 ----
PSX_ROUTINE(8014006C)
  BLOCK(0x8014006C, 7)
    r.li(v0, 2);
    r.sb(v0, actor_rec::state, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lhu(v0, first_of(0), v1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

// ---- 0x80140088: state 7; with a1 also animation 6 ----
PSX_ROUTINE(80140088)
  BLOCK(0x80140088, 3)
    r.li(v0, 7);
    BEQ(a1, zero, 0x801400AC, r.sb(v0, actor_rec::state, a0));
  BLOCK(0x80140094, 6)
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, first_of(6), v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, a0);
  BLOCK(0x801400AC, 2)
    JR(ra, r.nop());
PSX_END

// ---- 0x801401F8: contact with a body of link kind 6 ----
// The body's "Accepted block starts: 0x80140234 only".
PSX_BODY_ACCEPTS(801401F8, 80140234)
PSX_ROUTINE(801401F8, 80140234)
  BLOCK(0x801401F8, 7)
    r.addiu(sp, sp, -24);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, link_kind_contact);
    r.sw(ra, 16, sp);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x80140234, r.lw(v1, actor_rec::anim_table, a0));
  BLOCK(0x80140214, 8)                                // state 8, animation 10, sound 181
    r.li(v0, 8);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, first_of(10), v1);
    r.li(a1, 181);
    JAL(res_play_actor_sound, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x80140234, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80140244: the reaction to a body of link kind 11 ----
// The body's "Accepted block starts: all of the plain translation's but 0x80140244,
// 0x80140260, 0x80140274 and 0x8014027C".
PSX_BODY_ACCEPTS(80140244, 8014028C, 80140294, 8014029C, 801402A8, 801402C4, 801402C8)
PSX_ROUTINE(80140244, 8014028C, 80140294, 8014029C, 801402A8, 801402C4)
  BLOCK(0x80140244, 7)
    r.addiu(sp, sp, -24);
    r.lui(v0, work_hi);
    r.lw(v0, lo(ov_charge_timer), v0);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    BNE(v0, zero, 0x80140274, r.sw(ra, 20, sp));      // the charge runs: no reaction
  BLOCK(0x80140260, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, link_kind_reaction);
    r.srl(v0, v0, 28);
    BEQ(v0, v1, 0x8014027C, r.move(a1, zero));
  BLOCK(0x80140274, 2)
    J(0x801402C8, r.move(v0, zero));
  BLOCK(0x8014027C, 4)
    r.move(a0, s0);
    r.move(a2, zero);
    JAL(res_spawn_actor_burst, r.move(a3, zero));
  BLOCK(0x8014028C, 2)
    JAL(res_play_sound, r.li(a0, 96));
  BLOCK(0x80140294, 2)
    JAL(res_play_sound, r.li(a0, 21));
  BLOCK(0x8014029C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, 180));
  BLOCK(0x801402A8, 7)                                // animation 5, the state kept
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 5);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(5), v1);
    r.move(a0, s0);
    JAL(large_note_idle, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801402C4, 1)
    r.li(v0, 1);
  BLOCK(0x801402C8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x801402D8: the hit reported in flags bit 20 ----
PSX_ROUTINE(801402D8)
  BLOCK(0x801402D8, 7)
    r.lw(v0, actor_rec::flags, a0);
    r.lui(v1, 0x0010);
    r.move(a1, a0);
    r.and_(v1, v0, v1);
    r.lui(a0, bit20_clear_hi);
    BEQ(v1, zero, 0x80140350, r.ori(a0, a0, 0xFFFF));
  BLOCK(0x801402F4, 5)
    r.and_(v0, v0, a0);
    r.lbu(v1, actor_rec::hit_timer, a1);
    r.sw(v0, actor_rec::flags, a1);
    BEQ(v1, zero, 0x80140334, r.nop());
  BLOCK(0x80140308, 11)                               // hit timer running: state 9, animation 1
    r.li(v0, 9);
    r.sb(v0, actor_rec::state, a1);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, a1);
    r.lw(v1, actor_rec::anim_table, a1);
    r.lui(a0, work_hi);
    r.lhu(v1, first_of(1), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, a1);
    J(0x80140350, r.sw(v0, lo(ov_hit_flag), a0));
  BLOCK(0x80140334, 7)                                // state 4, animation 4
    r.li(v0, 4);
    r.sb(v0, actor_rec::state, a1);
    r.lw(v1, actor_rec::anim_table, a1);
    r.sb(v0, actor_rec::anim, a1);
    r.lhu(v0, first_of(4), v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, a1);
  BLOCK(0x80140350, 2)
    JR(ra, r.nop());
PSX_END

// ---- 0x80140358: the speed ramp ----
// The body's "Accepted block starts: 0x80140380 only".
PSX_BODY_ACCEPTS(80140358, 80140380)
PSX_ROUTINE(80140358, 80140380)
  BLOCK(0x80140358, 6)
    r.addiu(sp, sp, -24);
    r.lui(v0, work_hi);
    r.lw(v0, lo(ov_charge_timer), v0);
    r.sw(ra, 16, sp);
    BNE(v0, zero, 0x80140374, r.li(a1, 40));          // charging: goal 40
  BLOCK(0x80140370, 1)
    r.li(a1, 20);
  BLOCK(0x80140374, 3)
    r.li(a2, 4);
    JAL(res_ramp_actor_speed, r.move(a3, zero));       // a0 as it came in
  BLOCK(0x80140380, 6)
    r.sll(v0, v0, 16);
    r.lw(ra, 16, sp);
    r.sra(v0, v0, 16);
    r.addiu(sp, sp, 24);
    JR(ra, r.nop());
PSX_END

// ---- 0x801409AC: the motion step ----
PSX_ROUTINE(801409AC, 801409CC, 801409DC)
  BLOCK(0x801409AC, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x801409CC, 2)
    BNE(v0, zero, 0x801409E4, r.nop());
  BLOCK(0x801409D4, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));    // a1 as the ground test left it
  BLOCK(0x801409DC, 2)
    J(0x80140A04, r.nop());
  BLOCK(0x801409E4, 2)
    BEQ(s1, zero, 0x80140A04, r.lui(v1, work_hi));
  BLOCK(0x801409EC, 5)                                // cut a long charge short to 29
    r.lw(v0, lo(ov_charge_timer), v1);
    r.nop();
    r.slti(v0, v0, 30);
    BNE(v0, zero, 0x80140A04, r.li(v0, 29));
  BLOCK(0x80140A00, 1)
    r.sw(v0, lo(ov_charge_timer), v1);
  BLOCK(0x80140A04, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
