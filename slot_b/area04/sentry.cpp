// The dropping sentry's update routine (0x8013F2CC, a0 = the actor), once per frame: the
// set-up while flags bit 3 is clear (then bit 3); state - 1 (unsigned) below 10 indexes
// ov_sentry_state_table, whose word is the case to run (any other word is left to the host
// at that pc); every frame ends with the body upkeep and the release check. The cases:
//   on post     step the animation; the hit response; the pause timer; the player within
//               0x400 of the post: state 2
//   strike      animation 0 stepped by one (below its last frame: nothing else), then
//               animation 1; the hit response; sound 0x1A at first + 16; at its last frame
//               state 1, animation 0 and a 60-frame pause
//   recoil      at the animation's last frame: state 1, animation 0
//   knocked up  vel y + 4, risen by it while not above 0; then state 5, wait 600
//   hovering    the hold set: state 6; else the wait counted down; at 0 the drop: one
//               sentry fewer aloft (no lower bound), state 7, animation 4, a random heading
//   held        the hold cleared: state 5 with a random wait of 0 to 60
//   dropping    vel y + 4; below the post: onto it, state 1, sound 0xB7
//   dying       hit_mark 1; at the animation's last frame model 0xA6, state 9, sound 0x3B,
//               a 40-frame timer, the frame one back
//   bursting    the animation toward its last frame, effect bursts while hit_count > 20;
//               timer out: state 10, vel y 0
//   departing   the same animation step, vel y - 2; 3120 above the post: removed and event
//               (12, 2, 0), the frame's tail still run on the record
// Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area04/large.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t pos_y = actor_rec::pos + 4;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr int16_t first_frame = anim_entry::first, last_frame = anim_entry::last;
constexpr int16_t hit_mark = 0x84;
constexpr uint16_t div255_hi = 0x8080, div255_lo = 0x8081;

constexpr uint32_t tail = 0x8013F76C;                  // body upkeep, release check, return

constexpr int16_t setup_done = 8;
constexpr int16_t strike_state = 2, post_state = 1, strike_anim = 1;
constexpr int16_t near_range = 0x400;
constexpr int16_t strike_sound = 0x1A, strike_sound_at = 16, strike_pause = 60;
constexpr int16_t knock_gravity = 4, hover_state = 5, hover_wait = 600;
constexpr int16_t held_state = 6, drop_state = 7, drop_anim = 4, drop_param2 = 15;
constexpr int16_t release_wait = 60;
constexpr int16_t land_sound = 0xB7;
constexpr int16_t dead_model = 0xA6, burst_state = 9, death_sound = 0x3B, burst_frames = 40;
constexpr int16_t burst_above = 21, depart_state = 10;
constexpr int16_t depart_lift = -2, depart_height = -3120;
constexpr int16_t removed_event = 12, removed_value = 2;
}  // namespace

PSX_ROUTINE(8013F2CC, 8013F2FC, 8013F348, 8013F350, 8013F360, 8013F378, 8013F3DC, 8013F410, 8013F458,
            8013F570, 8013F638, 8013F678, 8013F68C, 8013F698, 8013F6C8, 8013F6E4, 8013F6F0, 8013F720,
            8013F75C, 8013F76C, 8013F774, 8013F77C, 8013F340, 8013F388, 8013F460, 8013F4A0, 8013F4FC,
            8013F578, 8013F5E4, 8013F640, 8013F6AC, 8013F704)
  BLOCK(0x8013F2CC, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013F30C, r.nop());               // set up already
  BLOCK(0x8013F2F4, 2)
    JAL(sentry_setup, r.move(a0, s0));
  BLOCK(0x8013F2FC, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013F30C, 6)                                // dispatch
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v1, v0, sentry_state_count);
    BEQ(v1, zero, tail, r.sll(v0, v0, 2));            // no such state
  BLOCK(0x8013F324, 7)
    r.lui(v1, hi(ov_sentry_state_table));
    r.addiu(v1, v1, lo(ov_sentry_state_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), sentry_on_post, sentry_strike, sentry_recoil, sentry_knocked_up, sentry_hovering,
             sentry_held, sentry_dropping, sentry_dying, sentry_bursting, sentry_departing);
  // ---- on post ----
  BLOCK(0x8013F340, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013F348, 2)
    JAL(sentry_hit, r.move(a0, s0));
  BLOCK(0x8013F350, 2)
    BNE(v0, zero, tail, r.move(a0, s0));              // hit: its state is set
  BLOCK(0x8013F358, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013F360, 2)
    BNE(v0, zero, tail, r.nop());                     // still pausing
  BLOCK(0x8013F368, 4)
    r.lh(a0, home_x, s0);
    r.lh(a1, home_z, s0);
    JAL(res_test_player_near, r.li(a2, near_range));
  BLOCK(0x8013F378, 2)
    BEQ(v0, zero, tail, r.li(v0, strike_state));
  BLOCK(0x8013F380, 2)
    J(tail, r.sb(v0, actor_rec::state, s0));
  // ---- strike ----
  BLOCK(0x8013F388, 4)
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BNE(v0, zero, 0x8013F3D4, r.nop());               // the second half runs
  BLOCK(0x8013F398, 9)                                // animation 0 stepped here
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lhu(v1, last_frame, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(v0, v0, v1);
    BNE(v0, zero, tail, r.li(v0, strike_anim));
  BLOCK(0x8013F3BC, 6)                                // animation 1 from its first frame
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_entry::size * strike_anim + first_frame, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013F3D4, 2)
    JAL(sentry_hit, r.move(a0, s0));
  BLOCK(0x8013F3DC, 2)
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F3E4, 9)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, first_frame, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, strike_sound_at);
    BNE(v1, v0, 0x8013F410, r.move(a0, s0));
  BLOCK(0x8013F408, 2)
    JAL(res_play_actor_sound, r.li(a1, strike_sound));
  BLOCK(0x8013F410, 10)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, last_frame, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, tail, r.move(a0, s0));
  BLOCK(0x8013F438, 8)                                // over: on post with a pause
    r.li(v0, post_state);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, first_frame, v0);
    r.li(a1, strike_pause);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013F458, 2)
    J(tail, r.nop());
  // ---- recoil ----
  BLOCK(0x8013F460, 10)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, last_frame, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, tail, r.li(v0, post_state));
  BLOCK(0x8013F488, 6)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, first_frame, v0);
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- knocked up ----
  BLOCK(0x8013F4A0, 8)
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addiu(v0, v0, knock_gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    BGTZ(v1, 0x8013F4D4, r.li(v0, hover_state));     // the apex
  BLOCK(0x8013F4C0, 5)
    r.lw(v0, pos_y, s0);
    r.nop();
    r.addu(v0, v0, v1);
    J(tail, r.sw(v0, pos_y, s0));
  BLOCK(0x8013F4D4, 10)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(zero, vel_y, s0);
    r.lhu(v1, first_frame, v1);
    r.sb(zero, actor_rec::res_param2, s0);
    r.li(v0, hover_wait);
    r.sh(v0, actor_rec::wait, s0);
    J(tail, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- hovering ----
  BLOCK(0x8013F4FC, 5)
    r.lui(v0, hi(ov_sentry_hold));
    r.lw(v0, lo(ov_sentry_hold), v0);
    r.nop();
    BEQ(v0, zero, 0x8013F518, r.li(v0, held_state));
  BLOCK(0x8013F510, 2)
    J(tail, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x8013F518, 4)
    r.lhu(v0, actor_rec::wait, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F530, r.addiu(v0, v0, -1));
  BLOCK(0x8013F528, 2)
    J(tail, r.sh(v0, actor_rec::wait, s0));
  BLOCK(0x8013F530, 16)                               // the drop: one fewer aloft
    r.lui(v1, hi(ov_sentries_aloft));
    r.lw(v0, lo(ov_sentries_aloft), v1);
    r.move(a0, s0);
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(ov_sentries_aloft), v1);
    r.li(v0, drop_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, drop_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, drop_param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, hit_mark, s0);
    r.lhu(v0, anim_entry::size * drop_anim + first_frame, v0);
    JAL(sentry_heading, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013F570, 2)
    J(tail, r.nop());
  // ---- held ----
  BLOCK(0x8013F578, 5)
    r.lui(v0, hi(ov_sentry_hold));
    r.lw(v0, lo(ov_sentry_hold), v0);
    r.nop();
    BNE(v0, zero, tail, r.li(v0, hover_state));
  BLOCK(0x8013F58C, 22)                               // released: a random wait of 0..60
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(a0, lo(gv_rand_seed), v1);
    r.sb(v0, actor_rec::state, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(a0, v0, 4);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 2);                                 // 60 k
    r.lui(v0, div255_hi);
    r.ori(v0, v0, div255_lo);
    r.mult(a0, v0);
    r.mfhi(v0);
    r.addu(v0, v0, a0);
    r.sra(v0, v0, 7);
    r.sra(a0, a0, 31);
    r.subu(v0, v0, a0);
    J(tail, r.sh(v0, actor_rec::wait, s0));
  // ---- dropping ----
  BLOCK(0x8013F5E4, 12)
    r.lhu(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, knock_gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.lh(v0, home_y, s0);
    r.sw(v1, pos_y, s0);
    r.slt(a1, v0, v1);                                // below the post
    BEQ(a1, zero, tail, r.move(a0, s0));
  BLOCK(0x8013F614, 9)                                // landed on it
    r.sw(v0, pos_y, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, post_state);
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v1, first_frame, v1);
    r.sb(zero, actor_rec::anim, s0);
    r.li(a1, land_sound);
    JAL(res_play_actor_sound, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013F638, 2)
    J(tail, r.nop());
  // ---- dying ----
  BLOCK(0x8013F640, 12)
    r.li(v0, 1);
    r.sb(v0, hit_mark, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, last_frame, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, tail, r.move(a0, s0));
  BLOCK(0x8013F670, 2)
    JAL(res_set_object_model, r.li(a1, dead_model));
  BLOCK(0x8013F678, 5)
    r.li(v0, burst_state);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, death_sound));
  BLOCK(0x8013F68C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, burst_frames));
  BLOCK(0x8013F698, 5)
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    J(tail, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- bursting ----
  BLOCK(0x8013F6AC, 7)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a1, last_frame, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8013F6C8, 5)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.sltiu(v0, v0, burst_above);
    BNE(v0, zero, 0x8013F6E4, r.nop());
  BLOCK(0x8013F6DC, 2)
    JAL(sentry_bursts, r.move(a0, s0));
  BLOCK(0x8013F6E4, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013F6F0, 2)
    BNE(v0, zero, tail, r.li(v0, depart_state));
  BLOCK(0x8013F6F8, 3)
    r.sb(v0, actor_rec::state, s0);
    J(tail, r.sh(zero, vel_y, s0));
  // ---- departing ----
  BLOCK(0x8013F704, 7)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a1, last_frame, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8013F720, 13)
    r.lhu(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, depart_lift);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.lh(v0, home_y, s0);
    r.sw(v1, pos_y, s0);
    r.addiu(v0, v0, depart_height);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, tail, r.move(a0, s0));
  BLOCK(0x8013F754, 2)                                // gone
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013F75C, 4)
    r.li(a0, removed_event);
    r.li(a1, removed_value);
    JAL(res_post_event, r.move(a2, zero));
  // ---- every frame ----
  BLOCK(0x8013F76C, 2)
    JAL(sentry_upkeep, r.move(a0, s0));
  BLOCK(0x8013F774, 2)
    JAL(sentry_release, r.move(a0, s0));
  BLOCK(0x8013F77C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
