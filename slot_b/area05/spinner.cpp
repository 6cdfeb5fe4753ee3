// area05's input-level challenge object: an object that keeps to its home point and, once the
// player touches it, answers the two input levels of input_rec.limit_1bc. After the reaction
// it opens a 60-frame window; a level above 400 there holds it in state 4 (sound 153 every 10
// animation frames), a level above 1600 overcomes it: it collapses, spins 12 frames while its
// size and shadow shrink with effect bursts, stays at size 0 for four periods of 60 frames,
// comes back at home and grows back to size 25. A window that runs out makes it strike (the
// strike sphere for one frame) and rest 30 frames.
//
//   root  0x8013D914 (a0 = actor_rec, kept in s0): the one-time set-up while flags bit 3 is
//         clear (radius 140, shadow 200, height 120, class word B 0xC000, res_param2 25,
//         res_param1 10, anim2 7, res_param3 1, animation 0 at its first frame, flags bit 11
//         cleared and bit 3 set), then res_actor_begin_frame, the sphere step 0x8013D520 and
//         the state (1..10) through spinner_state_table; any other state does nothing more.
//         States: 1 idle (animation stepped to its end, the idle motion), 2 reaction (sound
//         105 at frame first + 7; at the end state 3), 3 window (level test 400; timer), 4
//         level held, 5 strike or collapse, 6 wind-up, 7 spin, 8 rest, 9 size 0, 10 growing
//         back. Frame 32: s0 +16, s1 (25 in state 10) +20, ra +24.
#include "psx_routine.h"
#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t work_x = actor_rec::work_vec, work_z = actor_rec::work_vec + 4;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr uint32_t setup_done = 8, overcome_mark = 0x800;
constexpr int16_t idle = 1, window = 3, held = 4, striking = 5, winding = 6, resting = 8, shrunk = 9,
                  growing = 10;
constexpr int16_t radius = 140, shadow = 200, height = 120;
constexpr uint16_t class_b = 0xC000;
constexpr int16_t full_size = 25, param1 = 10, anim2 = 7, param3 = 1;
constexpr int16_t cue_sound = 105, level_sound = 153;
constexpr int16_t cue_frame = 7, tick_frames = 10;
constexpr int16_t window_frames = 60, wind_frames = 2, rest_frames = 30, grow_frames = 25;
constexpr int16_t spin_step = 182, shrink_from = 13, burst_emit_from = 6, shadow_step = 10;
constexpr int16_t size_periods = 5;
constexpr uint32_t epilogue = 0x8013DE10;
constexpr uint32_t arm_timer = 0x8013DC3C;            // the call that arms 60, 2 or 30 frames

// 3 instructions: res_run_actor_timer(actor, -1), the time armed running on.
#define ADVANCE_TIMER()        \
    r.move(a0, s0);            \
    JAL(res_run_actor_timer, r.li(a1, -1))
}  // namespace

// With a non-zero pc the body "resumes at any of these 63 block starts: 0x8013D9B0, 0x8013D9B8, ...,
// 0x8013DE00, 0x8013DE10".
PSX_BODY_ACCEPTS(8013D914, 8013D9B0, 8013D9B8, 8013D9D0, 8013D9EC, 8013DA08, 8013DA10, 8013DA18, 8013DA3C,
                 8013DA44, 8013DA6C, 8013DA88, 8013DA90, 8013DA9C, 8013DAAC, 8013DAB8, 8013DAC0, 8013DAE0,
                 8013DB2C, 8013DB34, 8013DB3C, 8013DB48, 8013DB70, 8013DB78, 8013DB84, 8013DB8C, 8013DB98,
                 8013DBA0, 8013DBBC, 8013DBE4, 8013DBFC, 8013DC04, 8013DC18, 8013DC20, 8013DC3C, 8013DC44,
                 8013DC4C, 8013DC58, 8013DC60, 8013DC68, 8013DC7C, 8013DC80, 8013DC9C, 8013DCA8, 8013DCB8,
                 8013DCD8, 8013DCE8, 8013DCFC, 8013DD04, 8013DD18, 8013DD28, 8013DD40, 8013DD58, 8013DD64,
                 8013DD6C, 8013DD88, 8013DD98, 8013DDB4, 8013DDBC, 8013DDC4, 8013DDF0, 8013DDF8, 8013DE00,
                 8013DE10)
PSX_ROUTINE(8013D914, 8013D9B0, 8013D9B8, 8013D9EC, 8013DA08, 8013DA10, 8013DA18, 8013DA44, 8013DA88,
            8013DA90, 8013DAAC, 8013DAB8, 8013DAE0, 8013DB34, 8013DB3C, 8013DB78, 8013DB8C, 8013DB98, 8013DBBC,
            8013DC04, 8013DC20, 8013DC44, 8013DC4C, 8013DC58, 8013DC68, 8013DC9C, 8013DCA8, 8013DCFC, 8013DD18,
            8013DD40, 8013DD58, 8013DD64, 8013DD98, 8013DDBC, 8013DDC4, 8013DDF0, 8013DE00)
  BLOCK(0x8013D914, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013D9A4, r.li(v0, radius));
  BLOCK(0x8013D93C, 26)                                // the one-time set-up
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, full_size);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, anim2);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v1, anim_entry::first, v1);                  // animation 0's first frame
    r.li(a0, ~overcome_mark);
    r.and_(v0, v0, a0);                                // the overcome mark cleared, then bit 3 set
    r.sw(v0, actor_rec::flags, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013D9A4, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013D9B0, 2)
    JAL(spinner_sphere_step, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013D9B8, 10, spinner_state_table, epilogue,
                       0x8013D9EC, 0x8013DA18, 0x8013DA88, 0x8013DAE0, 0x8013DBBC,
                       0x8013DB8C, 0x8013DC68, 0x8013DC4C, 0x8013DD18, 0x8013DDC4);
  BLOCK(0x8013D9EC, 7)                                 // idle: the animation to its end
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8013DA08, 2)
    JAL(spinner_idle, r.move(a0, s0));
  BLOCK(0x8013DA10, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013DA18, 9)                                 // reaction: the cue at first + 7
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, cue_frame);
    BNE(v0, v1, 0x8013DA44, r.move(a0, s0));
  BLOCK(0x8013DA3C, 2)
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(0x8013DA44, 10)
    ANIM_BELOW_LAST(epilogue, r.li(v0, window));
  BLOCK(0x8013DA6C, 7)                                 // the window opens: animation 3, 60 frames
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(a1, window_frames);
    r.lhu(v0, 3 * anim_entry::size + anim_entry::first, v1);
    J(arm_timer, r.move(a0, s0));
  BLOCK(0x8013DA88, 2)                                 // window: a level above 400?
    JAL(level_above_400, r.nop());
  BLOCK(0x8013DA90, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x8013DAAC, r.li(v0, held));
  BLOCK(0x8013DA9C, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, level_sound));
  BLOCK(0x8013DAAC, 3)
    ADVANCE_TIMER();
  BLOCK(0x8013DAB8, 2)
    BNE(v0, zero, epilogue, r.li(v0, winding));
  BLOCK(0x8013DAC0, 8)                                 // the window ran out: the wind-up
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(a1, wind_frames);
    r.lhu(v0, 3 * anim_entry::size + anim_entry::first, v1);
    J(arm_timer, r.move(a0, s0));
  BLOCK(0x8013DAE0, 19)                                // level held: sound every 10 frames
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v1, anim_entry::first, v0);
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);
    r.subu(a0, a0, v1);                                // d, frames into the animation
    r.mult(a0, v0);
    r.sra(v1, a0, 31);
    r.mfhi(a1);
    r.sra(v0, a1, 2);
    r.subu(v0, v0, v1);                                // d / 10, toward zero
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    BNE(a0, v1, 0x8013DB34, r.move(a0, s0));
  BLOCK(0x8013DB2C, 2)
    JAL(res_play_actor_sound, r.li(a1, level_sound));
  BLOCK(0x8013DB34, 2)
    JAL(level_above_1600, r.nop());
  BLOCK(0x8013DB3C, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x8013DB70, r.li(v0, striking));
  BLOCK(0x8013DB48, 10)                                // overcome: the collapse, animation 2
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.ori(v0, v0, overcome_mark);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, 2 * anim_entry::size + anim_entry::first, v1);
    J(epilogue, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DB70, 2)
    JAL(level_above_400, r.nop());
  BLOCK(0x8013DB78, 3)
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, epilogue, r.li(v0, window));
  BLOCK(0x8013DB84, 2)                                 // no level above 400: the window again
    J(epilogue, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x8013DB8C, 3)                                 // wind-up
    ADVANCE_TIMER();
  BLOCK(0x8013DB98, 2)
    BNE(v0, zero, epilogue, r.li(v0, striking));
  BLOCK(0x8013DBA0, 7)                                 // the strike, animation 2
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 2 * anim_entry::size + anim_entry::first, v1);
    J(epilogue, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DBBC, 10)                                // strike or collapse: the animation's end
    ANIM_BELOW_LAST(epilogue, r.nop());
  BLOCK(0x8013DBE4, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, overcome_mark);
    r.move(a0, s0);
    BEQ(v0, zero, 0x8013DC18, r.nop());
  BLOCK(0x8013DBFC, 2)                                 // overcome: the spin
    JAL(spinner_start_spin, r.nop());
  BLOCK(0x8013DC04, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~overcome_mark);
    r.and_(v0, v0, v1);
    J(epilogue, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013DC18, 2)                                 // struck: the rest
    JAL(res_apply_actor_param, r.nop());
  BLOCK(0x8013DC20, 7)
    r.li(v0, resting);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(a1, rest_frames);
    r.lhu(v0, anim_entry::first, v1);
    r.move(a0, s0);
  BLOCK(0x8013DC3C, 2)                                 // arms a1 frames; the first frame written
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DC44, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013DC4C, 3)                                 // rest
    ADVANCE_TIMER();
  BLOCK(0x8013DC58, 2)
    BNE(v0, zero, epilogue, r.li(v0, idle));
  BLOCK(0x8013DC60, 2)
    J(epilogue, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x8013DC68, 5)                                 // spin: the angle + 182, remainder 4096
    r.lh(v0, actor_rec::angle2, s0);
    r.nop();
    r.addiu(v0, v0, spin_step);
    BGEZ(v0, 0x8013DC80, r.move(v1, v0));
  BLOCK(0x8013DC7C, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013DC80, 7)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(a0, v0, v1);
    r.sh(a0, actor_rec::angle2, s0);
    r.sll(a0, a0, 16);
    JAL(res_cos, r.sra(a0, a0, 16));
  BLOCK(0x8013DC9C, 3)
    r.sh(v0, work_x, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x8013DCA8, 4)
    r.lbu(v1, actor_rec::hit_count, s0);
    r.sh(v0, work_z, s0);
    BEQ(v1, zero, 0x8013DD04, r.addiu(v1, v1, -1));
  BLOCK(0x8013DCB8, 8)                                 // a spin frame: size 2 x the count left
    r.sb(v1, actor_rec::hit_count, s0);
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sll(v0, v0, 1);
    r.sb(v0, actor_rec::res_param2, s0);
    r.sltiu(v0, v1, shrink_from);
    BEQ(v0, zero, 0x8013DCE8, r.nop());
  BLOCK(0x8013DCD8, 4)
    r.lhu(v0, actor_rec::shadow_size, s0);
    r.nop();
    r.addiu(v0, v0, -shadow_step);
    r.sh(v0, actor_rec::shadow_size, s0);
  BLOCK(0x8013DCE8, 5)                                 // the burst; the emit while 6 or more are left
    r.sltiu(a1, v1, burst_emit_from);
    r.xori(a1, a1, 1);
    r.move(a0, s0);
    JAL(spinner_burst, r.nop());
  BLOCK(0x8013DCFC, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013DD04, 5)                                 // the spin is over: size 0
    r.sb(zero, actor_rec::res_param2, s0);
    r.li(v0, shrunk);
    r.sb(v0, actor_rec::state, s0);
    J(epilogue, r.sb(zero, actor_rec::timer, s0));
  BLOCK(0x8013DD18, 4)                                 // size 0: the shadow shrinks to 0
    r.lh(v0, actor_rec::shadow_size, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DD58, r.addiu(v0, v0, -shadow_step));
  BLOCK(0x8013DD28, 6)
    r.sh(v0, actor_rec::shadow_size, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013DD40, 6)
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.lh(a2, actor_rec::shadow_size, s0);
    r.lw(a3, actor_rec::shadow_arg, s0);
    JAL(res_draw_shadow, r.addiu(a0, s0, actor_rec::pos));
  BLOCK(0x8013DD58, 3)
    ADVANCE_TIMER();
  BLOCK(0x8013DD64, 2)
    BNE(v0, zero, epilogue, r.nop());
  BLOCK(0x8013DD6C, 7)                                 // a period is over
    r.lbu(v0, actor_rec::timer, s0);
    r.li(v1, size_periods);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, v1, 0x8013DDB4, r.move(a0, s0));
  BLOCK(0x8013DD88, 4)                                 // the fifth: back at home, growing
    r.li(v0, growing);
    r.sb(v0, actor_rec::state, s0);
    JAL(res_run_actor_timer, r.li(a1, grow_frames));
  BLOCK(0x8013DD98, 7)
    r.lh(v0, home_x, s0);
    r.lh(v1, home_y, s0);
    r.lh(a0, home_z, s0);
    r.sw(v0, pos_x, s0);
    r.sw(v1, pos_y, s0);
    J(epilogue, r.sw(a0, pos_z, s0));
  BLOCK(0x8013DDB4, 2)
    JAL(res_run_actor_timer, r.li(a1, window_frames));
  BLOCK(0x8013DDBC, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013DDC4, 11)                                // growing back with the countdown
    r.li(s1, full_size);
    r.lbu(v1, actor_rec::hit_count, s0);
    r.nop();
    r.subu(v0, s1, v1);
    r.sb(v0, actor_rec::res_param2, s0);
    r.subu(v0, s1, v1);
    r.sll(v0, v0, 3);
    r.move(a0, s0);
    r.li(a1, -1);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::shadow_size, s0));
  BLOCK(0x8013DDF0, 2)
    BNE(v0, zero, epilogue, r.nop());
  BLOCK(0x8013DDF8, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x8013DE00, 4)                                 // full size again, height 0
    r.li(v0, idle);
    r.sh(zero, actor_rec::height, s0);
    r.sb(s1, actor_rec::res_param2, s0);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013DE10, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
