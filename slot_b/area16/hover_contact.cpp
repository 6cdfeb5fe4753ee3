// The main actor's effect pair launch, state-4 entry and contact reaction (a0 = actor, kept in
// s0).
// 0x8013E994 launch pair (frame 32: direction d at sp+16, s0 +24, ra +28): only while
//   anim_frame = first frame of the current animation + 13 and flags bit 2 is clear: the start
//   points beside model points 0 and 1, kz/kx = 55 work_vec.z/x >> 11 across the facing, into
//   actor_rec.target and +0xC2; d = (work_vec.x, 1400, work_vec.z) normalised and divided by 16
//   toward zero; two records added with the step d and sound 143. v0 = first + 13, 1 (bit 2)
//   or the second adder's result.
// 0x8013EB00 (frame 24: ra +16): state 4, animation 2 from its first frame, timer 60.
// 0x8013EB3C contact (frame 32: s0 +16, s1 +20, s2 +24, ra +28): a running cool-down
//   (actor_rec.timer) counts down and ends the call; in state 9 or without a link-kind-0xB
//   contact nothing; a body of class 0x0Dxx neither; else res_test_body_contact, the looping
//   sound off with hit_mark 20, res_reset_actor_action, then state 9 with animation 11 while
//   hits are left, or state 10 with animation 1, res_enter_actor_state and the timer at 60.
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area16;

namespace {
constexpr uint32_t p0 = ov16_model_points, p1 = ov16_model_points + ov16_model_point_size;
constexpr int16_t wx = actor_rec::work_vec, wz = actor_rec::work_vec + 4;

// v0 := 55 w >> 11 for the s16 w in `w`, as ((w * 8 - w) * 8) - w; into `out`.
PSX_INLINE void times55(Cpu& r, Reg out, Reg w) {
    r.sll(v0, w, 3);
    r.subu(v0, v0, w);
    r.sll(v0, v0, 3);
    r.subu(v0, v0, w);
    r.sra(out, v0, 11);
}
}  // namespace

PSX_ROUTINE(8013E994, 8013EA84, 8013EADC, 8013EAF0)
  BLOCK(0x8013E994, 13)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.addiu(v0, v1, 13);
    BNE(a0, v0, 0x8013EAF0, r.nop());                 // not the launch frame
  BLOCK(0x8013E9C8, 5)
    r.lw(v1, actor_rec::flags, s0);
    r.nop();
    r.andi(v1, v1, 4);
    BNE(v1, zero, 0x8013EAF0, r.li(v0, 1));           // bit 2: no pair
  BLOCK(0x8013E9DC, 42)                               // the two start points
    r.lh(v1, wz, s0);
    r.lh(a0, wx, s0);
    times55(r, a1, v1);                               // kz
    times55(r, a2, a0);                               // kx
    r.lui(t0, hi(p0));
    r.lhu(v0, lo(p0), t0);
    r.nop();
    r.addu(v0, v0, a1);
    r.sh(v0, actor_rec::target, s0);
    r.lhu(v0, lo(p0 + 2), t0);
    r.nop();
    r.sh(v0, actor_rec::target + 2, s0);
    r.lhu(v0, lo(p0 + 4), t0);
    r.nop();
    r.subu(v0, v0, a2);
    r.sh(v0, actor_rec::target + 4, s0);
    r.lhu(v0, lo(p1), t0);
    r.nop();
    r.subu(v0, v0, a1);
    r.sh(v0, a16_target2, s0);
    r.lhu(v0, lo(p1 + 2), t0);
    r.nop();
    r.sh(v0, a16_target2 + 2, s0);
    r.lhu(v0, lo(p1 + 4), t0);
    r.nop();
    r.addu(v0, v0, a2);
    r.sh(v0, a16_target2 + 4, s0);
    r.li(v0, 1400);                                   // d: up and along the facing
    r.sh(a0, 16, sp);
    r.sh(v0, 18, sp);
    r.sh(v1, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013EA84, 4)                                // d / 16 toward zero
    r.lh(v0, 16, sp);
    r.nop();
    BGEZ(v0, 0x8013EA98, r.lh(v1, 18, sp));
  BLOCK(0x8013EA94, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8013EA98, 4)
    r.sra(v0, v0, 4);
    r.sh(v0, 16, sp);
    BGEZ(v1, 0x8013EAAC, r.lh(a0, 20, sp));
  BLOCK(0x8013EAA8, 1)
    r.addiu(v1, v1, 15);
  BLOCK(0x8013EAAC, 4)
    r.sra(v1, v1, 4);
    r.sh(v1, 18, sp);
    BGEZ(a0, 0x8013EAC0, r.nop());
  BLOCK(0x8013EABC, 1)
    r.addiu(a0, a0, 15);
  BLOCK(0x8013EAC0, 7)
    r.sra(a0, a0, 4);
    r.sh(a0, 20, sp);
    r.addiu(a0, s0, actor_rec::target);
    r.addiu(a1, sp, 16);
    r.move(a2, s0);
    JAL(a16_effect_add, r.li(a3, a16_effect_sound));
  BLOCK(0x8013EADC, 5)
    r.addiu(a0, s0, a16_target2);
    r.addiu(a1, sp, 16);
    r.move(a2, s0);
    JAL(a16_effect_add, r.li(a3, a16_effect_sound));
  BLOCK(0x8013EAF0, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013EB00, 8013EB2C)
  BLOCK(0x8013EB00, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 4);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, a0);
    r.lw(v0, actor_rec::anim_table, a0);
    r.li(a1, 60);
    r.lhu(v0, 2 * anim_entry::size + anim_entry::first, v0);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x8013EB2C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013EB3C, 8013EBA0, 8013EBC0, 8013EBD0, 8013EBD8, 8013EC20, 8013EC2C)
  BLOCK(0x8013EB3C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013EB6C, r.addiu(v0, v0, -1));
  BLOCK(0x8013EB64, 2)
    J(0x8013EC2C, r.sb(v0, actor_rec::timer, s0));    // cool-down
  BLOCK(0x8013EB6C, 4)
    r.lbu(v0, actor_rec::state, s0);
    r.li(s2, 9);
    BEQ(v0, s2, 0x8013EC2C, r.nop());                 // hurt already
  BLOCK(0x8013EB7C, 6)
    r.lw(v0, actor_rec::link, s0);
    r.nop();
    r.srl(s1, v0, 28);
    r.li(v0, 11);
    BNE(s1, v0, 0x8013EC2C, r.nop());                 // no kind-0xB contact
  BLOCK(0x8013EB94, 3)
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013EBA0, 5)
    r.lh(v1, body_rec::class_a, v0);
    r.li(a0, 0xD00);
    r.andi(v1, v1, 0xFF00);
    BEQ(v1, a0, 0x8013EC2C, r.nop());                 // class 0x0Dxx: no reaction
  BLOCK(0x8013EBB4, 3)
    r.move(a0, s0);
    JAL(res_test_body_contact, r.move(a1, v0));
  BLOCK(0x8013EBC0, 4)
    r.li(v0, 20);
    r.move(a0, s0);
    JAL(a16_loop_off, r.sb(v0, actor_rec::hit_mark, s0));
  BLOCK(0x8013EBD0, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013EBD8, 5)
    r.lw(v1, actor_rec::anim_table, s0);
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013EC00, r.nop());               // no hits left
  BLOCK(0x8013EBEC, 5)                                // hurt: state 9, animation 11
    r.sb(s2, actor_rec::state, s0);
    r.sb(s1, actor_rec::anim, s0);
    r.lhu(v0, 11 * anim_entry::size + anim_entry::first, v1);
    J(0x8013EC2C, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013EC00, 8)                                // dying: state 10, animation 1
    r.li(v0, 10);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    JAL(res_enter_actor_state, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013EC20, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 60));
  BLOCK(0x8013EC2C, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
