// The roamer's hit and event reactions, its front body placement, its attack sphere and its
// roaming step (a0 = the actor each; guest/area09/roamer.h).
//
// 0x8013DDF8 hit reaction (frame 24, ra at sp+16): with a hit pending in gv_front_body_hit
// and the actor not in state 2, state 2 with animation 2 and aux_count 2; a hit left
// (hit_timer) is used up, and the last one sets gv_turn_heading = (heading + 2048) rem 4096
// (the remainder of truncating division) and plays actor sound 78. gv_front_body_hit is
// cleared on every call: a hit in state 2 is dropped.
// 0x8013DE98 front body placement (frame 24, ra at sp+16): gv_front_body at the actor's
// position + 115/1024 of work_vec ahead (x, z) and 260 up, stored x, y, z; with the debug
// display level 2 or more, res_draw_volume shows it with its radius and height.
// 0x8013E214 attack sphere (frame 40, sp+16..+24 the stack arguments, s0 = the actor at
// sp+32, ra at sp+36): contact 6 on actor_rec.sphere clears hit_count; any other contact
// gives the actor a new sphere of radius 300 at gv_front_body (its words' low halves).
// 0x8013E284 roaming step (frame 32, sp+16 the speed argument, s0 = the actor at sp+24, ra at
// sp+28): the speed ramped toward 5 (step 2), then the patrol about the home point within
// gv_roam_radius at that speed.
// 0x8013E2D8 event reaction (frame 24, ra at sp+16): event code 4 starts the final loop
// (state 5, animation 5, no hit left), clears the code and makes one roaming step; any other
// code stays.
#include "psx_routine.h"
#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area04/large_code.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
constexpr int16_t pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;

constexpr int16_t flinch_state = 2, flinch_anim = 2, hit_aux_count = 2;
constexpr int16_t half_turn = 2048, turn_bits = 12, last_hit_sound = 78;
constexpr int16_t ahead = 115, ahead_shift = 10, body_above = 260;
constexpr int16_t touched = 6, sphere_radius = 300, sphere_class_a = 1, sphere_class_b = 0x203;
constexpr int16_t roam_goal = 5, roam_step = 2, roam_arg = 6;
constexpr int16_t final_event = 4, final_state = 5, final_anim = 5;
}  // namespace

// ---- hit reaction ----
PSX_ROUTINE(8013DDF8, 8013DE84)
  BLOCK(0x8013DDF8, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, hi(gv_front_body_hit));
    r.lw(v0, lo(gv_front_body_hit), v0);
    r.nop();
    BEQ(v0, zero, 0x8013DE84, r.li(v1, flinch_state));   // no hit pending
  BLOCK(0x8013DE14, 4)
    r.lbu(v0, actor_rec::state, a0);
    r.nop();
    BEQ(v0, v1, 0x8013DE84, r.nop());                     // flinching already: the hit is dropped
  BLOCK(0x8013DE24, 10)                                   // state 2, animation 2
    r.lbu(a1, actor_rec::hit_timer, a0);
    r.lw(v0, actor_rec::anim_table, a0);
    r.sb(v1, actor_rec::state, a0);
    r.sb(v1, actor_rec::anim, a0);
    r.sh(v1, actor_rec::aux_count, a0);
    r.lhu(v0, first_of(flinch_anim), v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, a0);
    BEQ(a1, zero, 0x8013DE84, r.addiu(a1, a1, -1));      // no hit left to use up
  BLOCK(0x8013DE4C, 3)
    r.sb(a1, actor_rec::hit_timer, a0);
    BNE(a1, zero, 0x8013DE84, r.lh(v0, actor_rec::heading, a0));
  BLOCK(0x8013DE58, 11)                                   // the last hit: the heading to turn to
    r.addiu(v0, v0, half_turn);
    r.sra(v1, v0, 31);
    r.srl(v1, v1, 32 - turn_bits);                        // 4095 below 0: truncating division
    r.addu(v1, v0, v1);
    r.sra(v1, v1, turn_bits);
    r.sll(v1, v1, turn_bits);
    r.subu(v0, v0, v1);
    r.lui(v1, hi(gv_turn_heading));
    r.sw(v0, lo(gv_turn_heading), v1);
    JAL(res_play_actor_sound, r.li(a1, last_hit_sound));
  BLOCK(0x8013DE84, 5)                                    // the flag cleared on every call
    r.lw(ra, 16, sp);
    r.lui(v0, hi(gv_front_body_hit));
    r.sw(zero, lo(gv_front_body_hit), v0);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- front body placement ----
PSX_ROUTINE(8013DE98, 8013DF2C)
  BLOCK(0x8013DE98, 31)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lh(v0, facing_x, a0);
    r.li(v1, ahead);
    r.mult(v0, v1);
    r.lw(a1, actor_rec::pos, a0);
    r.mflo(v0);
    r.sra(v0, v0, ahead_shift);
    r.addu(v0, a1, v0);
    r.lui(a2, hi(gv_front_body));
    r.sw(v0, lo(gv_front_body + body_rec::pos), a2);
    r.lw(v0, pos_y, a0);
    r.nop();
    r.addiu(v0, v0, -body_above);
    r.lui(a2, hi(gv_front_body));
    r.sw(v0, lo(gv_front_body + body_rec::pos + 4), a2);
    r.lh(v0, facing_z, a0);
    r.nop();
    r.mult(v0, v1);
    r.lw(a1, pos_z, a0);
    r.mflo(v0);
    r.sra(v0, v0, ahead_shift);
    r.addu(v0, a1, v0);
    r.lui(a2, hi(gv_front_body));
    r.sw(v0, lo(gv_front_body + body_rec::pos + 8), a2);
    UNLESS_VOLUMES_SHOWN(0x8013DF2C);
  BLOCK(0x8013DF14, 6)                                    // its volume shown
    r.la(a0, gv_front_body);
    r.lh(a1, body_rec::radius, a0);
    r.lh(a2, body_rec::height, a0);
    JAL(res_draw_volume, r.nop());
  BLOCK(0x8013DF2C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- attack sphere ----
PSX_ROUTINE(8013E214, 8013E22C, 8013E270)
  BLOCK(0x8013E214, 6)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013E22C, 3)
    r.li(v1, touched);
    BNE(v0, v1, 0x8013E240, r.nop());
  BLOCK(0x8013E238, 2)                                    // touching: no new sphere this frame
    J(0x8013E274, r.sb(zero, actor_rec::hit_count, s0));
  BLOCK(0x8013E240, 12)                                   // a sphere at the front body
    r.lui(v0, hi(gv_front_body));
    r.lh(a2, lo(gv_front_body + body_rec::pos), v0);
    r.lh(a3, lo(gv_front_body + body_rec::pos + 4), v0);
    r.lh(v1, lo(gv_front_body + body_rec::pos + 8), v0);
    r.li(v0, sphere_class_a);
    r.sw(v1, 16, sp);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013E270, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8013E274, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- roaming step ----
PSX_ROUTINE(8013E284, 8013E2A4, 8013E2C8)
  BLOCK(0x8013E284, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.li(a1, roam_goal);
    r.li(a2, roam_step);
    JAL(res_ramp_actor_speed, r.li(a3, roam_arg));
  BLOCK(0x8013E2A4, 9)                                    // patrol at the ramped speed (s16)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, 16, sp);
    r.lh(a1, home_x, s0);
    r.lh(a2, home_z, s0);
    r.lui(v1, hi(gv_roam_radius));
    r.lw(a3, lo(gv_roam_radius), v1);
    JAL(res_patrol_actor_home, r.move(a0, s0));
  BLOCK(0x8013E2C8, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- event reaction ----
PSX_ROUTINE(8013E2D8, 8013E310)
  BLOCK(0x8013E2D8, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v1, actor_rec::event, a0);
    r.lw(a1, actor_rec::anim_table, a0);
    r.li(v0, final_event);
    BNE(v1, v0, 0x8013E310, r.li(v0, final_state));      // any other code stays
  BLOCK(0x8013E2F4, 7)                                    // the final loop at once, no hit left
    r.sb(v0, actor_rec::state, a0);
    r.lhu(a1, first_of(final_anim), a1);
    r.sb(v0, actor_rec::anim, a0);
    r.sh(a1, actor_rec::anim_frame, a0);
    r.sb(zero, actor_rec::hit_timer, a0);
    JAL(roamer_roam_step, r.sb(zero, actor_rec::event, a0));
  BLOCK(0x8013E310, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
