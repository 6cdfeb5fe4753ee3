// The sally actor's update routine 0x8013D8CC (a0 = actor_rec A, kept in s0; no result).
//   Set-up once (flags bit 3): turn rate 0x5B, second class word 0xC000, +0x83 2, res_param2
//   15, res_param1 10, shadow and radius 80, anim2 3, hit_timer 3, res_param3 0, animation 0
//   from its first frame, flags bit 12 cleared and bit 21 set; with a non-zero spawn_param
//   res_actor_init_linked(A, 0) and res_actor_init_free(A, 1); then bit 3.
//   Every frame: res_actor_begin_frame(A, radius); suspended: nothing more. A hit (bit 20,
//   cleared) while hit_timer is 0 defeats it (0x8013D868) and ends the frame. Then the link
//   cue (0x8013D834) and the block of the state through the table 0x80141150 (states 1-5;
//   any other: nothing):
//     wait    res_test_player_near_point(A, home x, pos y, home z, range) 0: state 2,
//             animation 1, flag_8e 1, flags bit 12;
//     sally   res_actor_prepare_move(A, 50, 0, 1) non-zero: the walk back (0x8013D6CC), else
//             a motion step (0x8013D738); then a contact of sphere 0 (6): state 3, animation
//             2, cry 0xB1; else a new sphere (radius 130, 100 above, class words 1, 0x202)
//             kept in actor_rec.sphere;
//     strike  the random cry; at the animation's last frame or past it the walk back;
//     back    0x8013D764 (state 5 on arrival);
//     rest    move_result 0 with an animation running: animation 0, the timer armed with 60
//             and bit 12 cleared; then res_run_actor_timer(A, -1) 0 with animation 0: state 1.
// Frame 40: the stack arguments at sp+16..24, s0 +32, ra +36.
#include "psx_routine.h"
#include "guest/area13/sally.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area13;

namespace {
constexpr int16_t sphere_rise = sally_sphere_rise;
constexpr uint32_t set_up_done = 0x8, kind_flag = 0x1000, placed_flag = 0x200000;
constexpr uint32_t flags_placed = 0x8013D980, begin = 0x8013D990, cue = 0x8013D9E8;
constexpr uint32_t sphere_block = 0x8013DAF0, rest_tick = 0x8013DBC0, done = 0x8013DBE8;
}  // namespace

PSX_ROUTINE(8013D8CC, 8013D974, 8013D980, 8013D99C, 8013D9E0, 8013D9F0, 8013DA24, 8013DA40, 8013DA78,
            8013DA8C, 8013DA9C, 8013DAAC, 8013DAB8, 8013DAE8, 8013DB24, 8013DB2C, 8013DB34, 8013DB64, 8013DB6C,
            8013DB74, 8013DB7C, 8013DBB0, 8013DBCC)
  BLOCK(0x8013D8CC, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, set_up_done);
    BNE(v0, zero, begin, r.nop());
  BLOCK(0x8013D8F0, 31)                               // the set-up
    r.li(v0, sally_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.ori(v0, zero, sally_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 2);
    r.sb(v0, sally_param_83, s0);
    r.li(v0, 15);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, sally_size);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::anim2, s0);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.sb(zero, actor_rec::res_param3, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~kind_flag);
    r.and_(v0, v0, v1);
    r.lui(v1, placed_flag >> 16);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::spawn_param, s0);
    r.sh(v0, actor_rec::anim_frame, s0);              // animation 0 from its first frame
    BEQ(v1, zero, flags_placed, r.move(a0, s0));      // no placement calls
  BLOCK(0x8013D96C, 2)
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013D974, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(flags_placed, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, set_up_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(begin, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013D99C, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BNE(v0, zero, done, r.nop());                     // suspended
  BLOCK(0x8013D9AC, 5)
    r.lw(v1, actor_rec::flags, s0);
    r.lui(v0, 0x10);
    r.and_(v0, v1, v0);
    BEQ(v0, zero, cue, r.lui(v0, 0xFFEF));            // no hit
  BLOCK(0x8013D9C0, 6)
    r.ori(v0, v0, 0xFFFF);
    r.and_(v1, v1, v0);
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.sw(v1, actor_rec::flags, s0);                   // the hit bit cleared
    BNE(v0, zero, cue, r.nop());                      // the hit timer runs: dropped
  BLOCK(0x8013D9D8, 2)
    JAL(a13_sally_defeat, r.move(a0, s0));
  BLOCK(0x8013D9E0, 2)
    J(done, r.nop());
  BLOCK(cue, 2)
    JAL(a13_sally_link_cue, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013D9F0, sally_state_count, ov_sally_state_table, done,
                       a13_sally_wait, a13_sally_out, a13_sally_strike, a13_sally_back, a13_sally_rest);
  BLOCK(a13_sally_wait, 7)                            // 1: wait at home
    r.lh(a1, actor_rec::home, s0);
    r.lw(a2, actor_rec::pos + 4, s0);
    r.lh(v0, actor_rec::range, s0);
    r.lh(a3, actor_rec::home + 4, s0);
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013DA40, 2)
    BNE(v0, zero, done, r.li(v1, 2));                 // the player is not near
  BLOCK(0x8013DA48, 12)                               // out: state 2, animation 1
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(v1, actor_rec::state, s0);
    r.li(v1, 1);
    r.lhu(v0, anim_entry::size + anim_entry::first, v0);
    r.sb(v1, actor_rec::anim, s0);
    r.sb(v1, actor_rec::flag_8e, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, kind_flag);
    J(done, r.sw(v0, actor_rec::flags, s0));
  BLOCK(a13_sally_out, 5)                             // 2: sally out
    r.move(a0, s0);
    r.li(a1, sally_out_speed);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.li(a3, 1));
  BLOCK(0x8013DA8C, 2)
    BEQ(v0, zero, 0x8013DAA4, r.nop());
  BLOCK(0x8013DA94, 2)
    JAL(a13_sally_walk_back, r.move(a0, s0));         // the move is over: back
  BLOCK(0x8013DA9C, 2)
    J(0x8013DAAC, r.nop());
  BLOCK(0x8013DAA4, 2)
    JAL(a13_sally_motion, r.move(a0, s0));
  BLOCK(0x8013DAAC, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013DAB8, 3)
    r.li(v1, sally_contact);
    BNE(v0, v1, sphere_block, r.move(a0, s0));
  BLOCK(0x8013DAC4, 9)                                // touched: strike, state 3, animation 2
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 2);
    r.lhu(v1, 2 * anim_entry::size + anim_entry::first, v1);
    r.sb(v0, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_play_actor_sound, r.li(a1, sally_cry));
  BLOCK(0x8013DAE8, 2)
    J(done, r.nop());
  BLOCK(sphere_block, 13)                             // a new sphere this frame
    r.lh(a2, actor_rec::pos, s0);
    r.lh(v0, actor_rec::pos + 4, s0);
    r.lh(v1, actor_rec::pos + 8, s0);
    r.addiu(v0, v0, -sphere_rise);
    r.sw(v1, 16, sp);
    r.sll(a3, v0, 16);
    r.li(v0, sally_sphere_class_a);
    r.sra(a3, a3, 16);
    r.sw(v0, 20, sp);
    r.li(v0, sally_sphere_class_b);
    r.sw(v0, 24, sp);
    JAL(res_actor_add_sphere, r.li(a1, sally_sphere_radius));
  BLOCK(0x8013DB24, 2)
    J(done, r.sw(v0, actor_rec::sphere, s0));
  BLOCK(a13_sally_strike, 2)                          // 3: strike
    JAL(a13_sally_cry, r.move(a0, s0));
  BLOCK(0x8013DB34, 10)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(v0, v0, v1);
    BNE(v0, zero, done, r.nop());                     // before the last frame
  BLOCK(0x8013DB5C, 2)
    JAL(a13_sally_walk_back, r.move(a0, s0));
  BLOCK(0x8013DB64, 2)
    J(done, r.nop());
  BLOCK(a13_sally_back, 2)                            // 4: walk back
    JAL(a13_sally_return, r.move(a0, s0));
  BLOCK(0x8013DB74, 2)
    J(done, r.nop());
  BLOCK(a13_sally_rest, 4)                            // 5: rest
    r.lh(v0, actor_rec::move_result, s0);
    r.lbu(v1, actor_rec::anim, s0);
    BNE(v0, zero, rest_tick, r.nop());                // still turning
  BLOCK(0x8013DB8C, 2)
    BEQ(v1, zero, rest_tick, r.lw(v0, actor_rec::anim_table, s0));   // the idle animation runs
  BLOCK(0x8013DB94, 7)                                // the idle animation, the timer armed
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    r.li(a1, sally_rest_frames);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.nop());
  BLOCK(0x8013DBB0, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~kind_flag);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(rest_tick, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013DBCC, 2)
    BNE(v0, zero, done, r.nop());                     // the timer runs
  BLOCK(0x8013DBD4, 4)
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BNE(v0, zero, done, r.li(v0, 1));
  BLOCK(0x8013DBE4, 1)
    r.sb(v0, actor_rec::state, s0);                   // rested: wait again
  BLOCK(done, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
