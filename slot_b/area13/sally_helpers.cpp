// The sally actor's six helpers (a0 = its actor_rec in each; no result used):
//   0x8013D6CC  state 4, animation 1 from its first frame (the walk back begins). A leaf.
//   0x8013D6EC  gv_rand_seed := seed x 5 + 1; cry 0xB1 when bits 8-10 of the new value are 0.
//               Frame 24: ra +16.
//   0x8013D738  res_move_actor, then 0x8013D6EC. Frame 24: s0 +16, ra +20.
//   0x8013D764  res_move_actor_toward(the route record's s16 x, y, z at +0, +2, +4, step 12);
//               on arrival res_turn_actor_toward(actor, dx, dz, 0, turn_rate) toward the
//               facing point (u16 +0x08, +0x0C less the position's low halves, 16 bits) and
//               state 5; then 0x8013D738 and the animation step: anim_frame + 1 (16 bits), back
//               to the animation's first frame once past its last. Frame 32: the step or rate
//               at sp+16, s0 +24, ra +28.
//   0x8013D834  sound 0x15 while the link word's kind (bits 28-31) is 0xB. Frame 24: ra +16.
//   0x8013D868  cry 0x4D; res_emit_effect_at(the position's low halves at sp+16, the
//               definition 0x80141248); res_note_actor_defeat; res_remove_actor(actor, 1).
//               Frame 32: the point at sp+16, s0 +24, ra +28.
#include "psx_routine.h"
#include "guest/area13/sally.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area13;

PSX_ROUTINE(8013D6CC)
  BLOCK(0x8013D6CC, 8)
    r.lw(v0, actor_rec::anim_table, a0);
    r.li(v1, 4);
    r.sb(v1, actor_rec::state, a0);
    r.li(v1, 1);
    r.lhu(v0, anim_entry::size + anim_entry::first, v0);
    r.sb(v1, actor_rec::anim, a0);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

PSX_ROUTINE(8013D6EC, 8013D728)
  BLOCK(0x8013D6EC, 13)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a2, v0, 2);
    r.addu(v0, v0, a2);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);                   // seed x 5 + 1
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x8013D728, r.nop());               // bits 8-10 not all 0: no cry
  BLOCK(0x8013D720, 2)
    JAL(res_play_actor_sound, r.li(a1, sally_cry));
  BLOCK(0x8013D728, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013D738, 8013D74C, 8013D754)
  BLOCK(0x8013D738, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(res_move_actor, r.move(s0, a0));
  BLOCK(0x8013D74C, 2)
    JAL(a13_sally_cry, r.move(a0, s0));
  BLOCK(0x8013D754, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013D764, 8013D794, 8013D7D8, 8013D7E8)
  BLOCK(0x8013D764, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::path, s0);                    // the route record
    r.li(v1, sally_return_step);
    r.lh(a1, 0, v0);
    r.lh(a2, 2, v0);
    r.lh(a3, 4, v0);
    r.sw(v1, 16, sp);
    JAL(res_move_actor_toward, r.move(a0, s0));
  BLOCK(0x8013D794, 2)
    BEQ(v0, zero, 0x8013D7E0, r.move(a3, zero));      // not there yet
  BLOCK(0x8013D79C, 15)                               // arrived: turn toward the facing point
    r.lw(v0, actor_rec::path, s0);
    r.lhu(a1, 8, v0);
    r.lhu(v1, actor_rec::pos, s0);
    r.lhu(a2, 12, v0);
    r.lhu(v0, actor_rec::pos + 8, s0);
    r.subu(a1, a1, v1);
    r.subu(a2, a2, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                // dx
    r.sll(a2, a2, 16);
    r.lh(v0, actor_rec::turn_rate, s0);
    r.sra(a2, a2, 16);                                // dz
    r.sw(v0, 16, sp);
    JAL(res_turn_actor_toward, r.move(a0, s0));
  BLOCK(0x8013D7D8, 2)
    r.li(v0, 5);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013D7E0, 2)
    JAL(a13_sally_motion, r.move(a0, s0));
  BLOCK(0x8013D7E8, 12)                               // the animation step
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lbu(v1, actor_rec::anim, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a0);
    r.lhu(a0, anim_entry::last, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(a0, a0, v0);
    BEQ(a0, zero, 0x8013D824, r.nop());               // not past the last frame
  BLOCK(0x8013D818, 3)
    r.lhu(v0, anim_entry::first, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);              // again from the first
  BLOCK(0x8013D824, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013D834, 8013D858)
  BLOCK(0x8013D834, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, sally_cue_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013D858, r.nop());
  BLOCK(0x8013D850, 2)
    JAL(res_play_actor_sound, r.li(a1, sally_cue));
  BLOCK(0x8013D858, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013D868, 8013D880, 8013D8A8, 8013D8B0, 8013D8BC)
  BLOCK(0x8013D868, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    JAL(res_play_actor_sound, r.li(a1, sally_death_cry));
  BLOCK(0x8013D880, 10)
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.lui(a1, hi(ov_sally_defeat_effect));
    r.addiu(a1, a1, lo(ov_sally_defeat_effect));
    JAL(res_emit_effect_at, r.addiu(a0, sp, 16));
  BLOCK(0x8013D8A8, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(0x8013D8B0, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013D8BC, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
