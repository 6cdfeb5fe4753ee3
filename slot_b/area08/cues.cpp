// The 20-state actor's animation unwind, frame cue and sight trigger.
//
// 0x8013D9EC animation unwind (leaf; a0 = actor, a1 = the animation to start, its low byte):
// past the middle of the current animation (frame - first > (last - first) / 2) the frame
// goes on by 2 and the new animation starts once that is not below the last frame; else
// the frame goes back by 3 while first < frame - 3, and the new animation starts otherwise.
// 0x8013DD04 frame cue (a0 = actor, a1 / a2 the frame offsets; frame 24, ra at sp+16): at
// either offset from the current animation's first frame, actor sound 67 and a camera shake
// of strength 0.
// 0x8013DA9C sight trigger (a0 = actor in s0; frame 24, s0/ra at sp+16/20): with the player
// in the 90-degree cone within 768, state 5 (animation 3 from its first frame when the
// current one is at its last), move_result 0, actor sound 180, v0 = 1; else v0 = 0.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"

using namespace psx;
using namespace area08;

// ---- animation unwind ----
PSX_ROUTINE(8013D9EC)
  BLOCK(0x8013D9EC, 15)
    ANIM_ENTRY(v0, v1, a0);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(t2, anim_entry::last, v0);
    r.lhu(t0, actor_rec::anim_frame, a0);
    r.subu(v0, t2, v1);
    r.srl(t1, v0, 31);
    r.addu(v0, v0, t1);
    r.sra(v0, v0, 1);                                 // half, rounded toward zero
    r.subu(t1, t0, v1);
    r.slt(t1, v0, t1);
    BEQ(t1, zero, 0x8013DA48, r.nop());
  BLOCK(0x8013DA28, 6)                                // second half: on by two frames
    r.addiu(t0, t0, 2);
    r.sh(t0, actor_rec::anim_frame, a0);
    r.andi(t0, t0, 0xFFFF);
    r.sltu(t0, t0, t2);
    BEQ(t0, zero, 0x8013DA60, r.nop());
  BLOCK(0x8013DA40, 2)
    JR(ra, r.nop());
  BLOCK(0x8013DA48, 4)                                // first half: back by three frames
    r.addiu(t0, t0, -3);
    r.slt(t1, v1, t0);
    BEQ(t1, zero, 0x8013DA60, r.nop());
  BLOCK(0x8013DA58, 2)
    JR(ra, r.sh(t0, actor_rec::anim_frame, a0));
  BLOCK(0x8013DA60, 9)                                // the new animation from its first frame
    r.andi(a1, a1, 0xFF);
    r.lw(v0, actor_rec::anim_table, a0);
    r.sb(a1, actor_rec::anim, a0);
    r.sll(a1, a1, 2);
    r.addu(v0, v0, a1);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

// ---- sight trigger ----
PSX_ROUTINE(8013DA9C, 8013DABC, 8013DB10)
  BLOCK(0x8013DA9C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a1, 90);
    r.li(a2, 2896);
    JAL(res_test_player_in_view, r.li(a3, 768));
  BLOCK(0x8013DABC, 2)
    BEQ(v0, zero, 0x8013DB18, r.nop());
  BLOCK(0x8013DAC4, 11)                               // seen: state 5
    r.li(v0, sight_state);
    r.sb(v0, actor_rec::state, s0);
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    BNE(v0, v1, 0x8013DB00, r.lw(v0, actor_rec::anim_table, s0));
  BLOCK(0x8013DAF0, 4)                                // at its last frame: animation 3
    r.li(v1, sight_anim);
    r.lhu(v0, sight_anim * anim_entry::size + anim_entry::first, v0);
    r.sb(v1, actor_rec::anim, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013DB00, 4)
    r.sh(zero, actor_rec::move_result, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, sight_sound));
  BLOCK(0x8013DB10, 2)
    J(0x8013DB1C, r.li(v0, 1));
  BLOCK(0x8013DB18, 1)
    r.move(v0, zero);
  BLOCK(0x8013DB1C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- frame cue ----
PSX_ROUTINE(8013DD04, 8013DD44, 8013DD4C)
  BLOCK(0x8013DD04, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ANIM_FRAME_OFFSET(a0);
    BEQ(v1, a1, 0x8013DD3C, r.nop());
  BLOCK(0x8013DD34, 2)
    BNE(v1, a2, 0x8013DD4C, r.nop());
  BLOCK(0x8013DD3C, 2)
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(0x8013DD44, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013DD4C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
