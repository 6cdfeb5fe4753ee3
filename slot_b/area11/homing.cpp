// area11's large actor: its homing movement on the ground, each routine with the actor_rec in a0.
//
//   0x8013EA38  movement step: res_apply_actor_velocity (actor) while actor_rec.move_result is
//               0 (a1 as the caller's motion call left it); then the step sound 0x4B on the
//               animation's first frame or on its middle frame (first + last) >> 1 (the first
//               test first). Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
//   0x8013EABC  home test: v0 = res_test_within_radius (pos x - home x, pos z - home z, 50),
//               non-zero within 50 of home on the ground plane. Frame 24 bytes: ra at sp+16.
//   0x8013EAF4  walk home (state 11): speed = res_ramp_actor_speed (actor, 60, 0, 0),
//               res_steer_actor_to_point (actor, home x, home z, the speed's low half), the
//               movement step; within 50 of home: state 10. v0 = 10 either way. Frame as the
//               movement step's.
#include "psx_routine.h"
#include "guest/area11/large_root.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area11/large_steps.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t step_sound = 0x4B;
constexpr int16_t home_radius = 50;
constexpr int16_t walk_speed = 60;
}  // namespace

PSX_ROUTINE(8013EA38, 8013EA60, 8013EAAC)
  BLOCK(0x8013EA38, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, actor_rec::move_result, a0);
    r.nop();
    BNE(v0, zero, 0x8013EA60, r.nop());               // a move or turn still running
  BLOCK(0x8013EA58, 2)
    JAL(res_apply_actor_velocity, r.nop());           // a0 the actor; a1 as the caller left it
  BLOCK(0x8013EA60, 9)                                // the step sound's frames
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v1, v0, v1);
    r.lhu(a0, anim_entry::first, v1);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    BEQ(v0, a0, 0x8013EA9C, r.nop());                 // the first frame
  BLOCK(0x8013EA84, 6)
    r.lhu(v1, anim_entry::last, v1);
    r.nop();
    r.addu(v1, a0, v1);
    r.sra(v1, v1, 1);
    BNE(v0, v1, 0x8013EAAC, r.nop());                 // nor the middle frame: no sound
  BLOCK(0x8013EA9C, 4)
    r.move(a0, s0);
    r.li(a1, step_sound);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013EAAC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013EABC, 8013EAE4)
  BLOCK(0x8013EABC, 10)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v0, actor_rec::pos, a0);
    r.lh(v1, actor_rec::home, a0);
    r.lw(a1, actor_rec::pos + 8, a0);
    r.lh(a2, actor_rec::home + 4, a0);
    r.subu(a0, v0, v1);
    r.subu(a1, a1, a2);
    JAL(res_test_within_radius, r.li(a2, home_radius));
  BLOCK(0x8013EAE4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013EAF4, 8013EB14, 8013EB2C, 8013EB34, 8013EB3C)
  BLOCK(0x8013EAF4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a1, walk_speed);
    r.move(a2, zero);
    JAL(res_ramp_actor_speed, r.move(a3, zero));
  BLOCK(0x8013EB14, 6)
    r.move(a0, s0);
    r.lh(a1, actor_rec::home, s0);
    r.lh(a2, actor_rec::home + 4, s0);
    r.sll(v0, v0, 16);
    JAL(res_steer_actor_to_point, r.sra(a3, v0, 16));
  BLOCK(0x8013EB2C, 2)
    CALL_WITH_ACTOR(large_move_step);
  BLOCK(0x8013EB34, 2)
    CALL_WITH_ACTOR(large_at_home);
  BLOCK(0x8013EB3C, 2)
    BEQ(v0, zero, 0x8013EB48, r.li(v0, large_finish));
  BLOCK(0x8013EB44, 1)                                // home: the walk's last frame
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013EB48, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
