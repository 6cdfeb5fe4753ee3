// area14's leaping stomper: its looping-sound routine 0x8013F4D4, its set-up 0x8013F528 and
// its update routine 0x8013F7A8, which the resident actor loop calls once per frame with the
// actor_rec in a0 (no result).
//
// 0x8013F4D4 (actor, id): a handle in actor_rec.sound is stopped first (0x8013F490, which
//   leaves -1); then res_start_loop_sound(0x7000 | id, 0x1000, &actor_rec.pos) and the low
//   byte of the handle into actor_rec.sound. Frame 32: s0 (the actor) +16, s1 (the id) +20,
//   ra +24.
// 0x8013F528 (actor), once: shadow 180, turn rate 45, class words 1 and 0x8103, radius 140,
//   height 360, res_param1 10, hit_timer 14, res_param2 15, sound -1, anim2 3; a14_head_armed
//   and a14_stomper_present 1, flags bit 12 cleared; looping sound 177; state 1, animation 3
//   from its first frame, a14_stomper_actor = the actor. The stomper's words are never
//   cleared here (the fliers only read them). Frame 32: s0 +16, s1 (3) +20, s2 (1) +24,
//   ra +28.
// 0x8013F7A8: the set-up once (then flags bit 3), res_actor_begin_frame(actor, radius), the
//   contact handling 0x8013F37C, then the block of the state through a14_stomper_state_table
//   (states 1-6; any other value: nothing; a table word that is no block here leaves to the
//   host). Every block ends at the epilogue 0x8013FDEC; a block that writes a new state ends
//   the frame.
//   1 waiting   the trail; the player level (|player y - y| below 30) and not within 1536:
//               state 3 (0x8013F5F8); else the touch reaction 0x8013F64C;
//   2 resting   the trail, the touch reaction, the 60-frame timer; run out: state 3;
//   3 turning   res_turn_actor_toward the player at once (rate 4096); at the animation's
//               end state 6 with animation 5 when hit_timer is 0, else state 4 with
//               animation 0, the 30-frame timer and effect 5;
//   4 leaping   hit_count down to 0 with a resident animation step each frame; speed 45; in
//               the air effect 5 in animation 1 and the motion step; landing: state 5,
//               animation 2, the velocity halved and reversed, move_result 0, motion mode 1,
//               model 57, cry 178, the flight sound stopped, a14_stomper_landed 1, sound 121,
//               32 drops (effect 6 at random points, three seed draws each) and the emitted
//               effect 256 above, set off by work_vec / 16; at the end of animation 0,
//               animation 1 with looping sound 124;
//   5 landing   the motion step; at the animation's end state 2, animation 3, the 60-frame
//               timer, a14_head_armed 1 and looping sound 177;
//   6 dying     at last - 10 the death burst (motion mode 2, 24 pairs of effects 22 and 6,
//               the emitted effect 32 above, sound 121); at the animation's end event 6
//               (0x8013E7A0) and the removal, after which nothing of the actor is touched.
// Frame 48: the fifth argument at sp+16, the effect point (three s16) at sp+24, s0 (the
// actor) +32, s1 +36, s2 +40, ra +44; in the two bursts s1 = 0x800B0000 (gv_rand_seed at
// -0x1710) and s2 the count.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t done = 0x8013FDEC;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_y = player_x + 4, player_z = player_x + 8;
constexpr int16_t seed_lo = static_cast<int16_t>(gv_rand_seed - 0x800B0000);   // -0x1710 from s1
constexpr int16_t def_lo = static_cast<int16_t>(stomper_effect_def - 0x800B0000);
constexpr int16_t point = 24;                          // sp+24: the effect point
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
}  // namespace

// 6 instructions: the next draw of gv_rand_seed from v0 (the seed, its upper bits left from
// the draw before) stored back, v1 := the new seed's bits 8-15, or 9-15 with SHIFT 9.
#define STOMPER_DRAW(SHIFT)              \
    r.sll(v1, v0, 2);                    \
    r.addu(v0, v1, v0);                  \
    r.addiu(v0, v0, 1);                  \
    r.sh(v0, seed_lo, s1);               \
    r.andi(v1, v0, 0xFFFF);              \
    r.srl(v1, v1, SHIFT)

// 4 instructions: a0 (a low half of the position) + SCALE x (v1 - 128) stored at sp+OFF.
#define STOMPER_SPREAD(SCALE, OFF)       \
    r.addiu(v1, v1, -128);               \
    r.sll(v1, v1, SCALE);                \
    r.addu(a0, a0, v1);                  \
    r.sh(a0, (OFF), sp)

// 31 instructions: the three coordinates of a burst point at sp+24 from three draws (the
// seed already in v0): x and z spread by 2^SCALE x (r - 128), y raised by the middle draw
// taken with Y_SHIFT (8 or 9). Each half of the position is loaded into a0 before its draw.
#define STOMPER_BURST_POINT(SCALE, Y_SHIFT)                  \
    r.lhu(a0, actor_rec::pos, s0);                           \
    STOMPER_DRAW(8);                                         \
    STOMPER_SPREAD(SCALE, point);                            \
    r.lhu(a0, actor_rec::pos + 4, s0);                       \
    STOMPER_DRAW(Y_SHIFT);                                   \
    r.subu(a0, a0, v1);                                      \
    r.sh(a0, point + 2, sp);                                 \
    r.lhu(a0, actor_rec::pos + 8, s0);                       \
    STOMPER_DRAW(8);                                         \
    STOMPER_SPREAD(SCALE, point + 4)

PSX_ROUTINE(8013F4D4, 8013F500, 8013F510)
  BLOCK(0x8013F4D4, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.move(s0, a0);
    r.lb(v1, actor_rec::sound, a0);
    r.li(v0, -1);
    r.sw(ra, 24, sp);
    BEQ(v1, v0, 0x8013F500, r.move(s1, a1));          // no sound running
  BLOCK(0x8013F4F8, 2)
    JAL(a14_stomper_loop_stop, r.move(a0, s0));
  BLOCK(0x8013F500, 4)
    r.ori(a0, s1, 0x7000);
    r.li(a1, 0x1000);
    JAL(res_start_loop_sound, r.addiu(a2, s0, actor_rec::pos));
  BLOCK(0x8013F510, 6)
    r.sb(v0, actor_rec::sound, s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013F528, 8013F5C4)
  BLOCK(0x8013F528, 39)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.li(v0, stomper_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, stomper_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.ori(v0, zero, stomper_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, stomper_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, stomper_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, stomper_param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, stomper_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, stomper_param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);                   // no old handle to stop
    r.li(s1, stomper_anim2);
    r.sb(s1, actor_rec::anim2, s0);
    r.li(s2, 1);
    r.lui(v0, hi(a14_head_armed));
    r.sw(s2, lo(a14_head_armed), v0);
    r.sw(s2, lo(a14_stomper_present), v0);
    r.sh(s2, actor_rec::hit_class, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~0x1000);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, stomper_wait_sound);
    JAL(a14_stomper_loop_sound, r.nop());
  BLOCK(0x8013F5C4, 13)
    r.sb(s2, actor_rec::state, s0);                   // state 1, animation 3 (s1)
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(s1, actor_rec::anim, s0);
    r.lui(v1, hi(a14_stomper_actor));
    r.sw(s0, lo(a14_stomper_actor), v1);
    r.lhu(v0, first_of(stomper_anim_wait), v0);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013F7A8, 8013F7E0, 8013F7FC, 8013F804, 8013F838, 8013F840, 8013F88C, 8013F89C, 8013F8A4,
            8013F8AC, 8013F8B4, 8013F8C0, 8013F8D0, 8013F8D8, 8013F91C, 8013F974, 8013F97C, 8013F9A4,
            8013F9C0, 8013F9CC, 8013F9D8, 8013FA50, 8013FA5C, 8013FA68, 8013FA70, 8013FA84, 8013FB1C,
            8013FB9C, 8013FBBC, 8013FBC4, 8013FC10, 8013FC18, 8013FC20, 8013FC6C, 8013FC84, 8013FC8C,
            8013FCBC, 8013FD5C, 8013FD68, 8013FDA8, 8013FDB0, 8013FDE0, 8013FDEC)
  BLOCK(0x8013F7A8, 12)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013F7F0, r.nop());               // set up already
  BLOCK(0x8013F7D8, 2)
    JAL(a14_stomper_set_up, r.move(a0, s0));
  BLOCK(0x8013F7E0, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(0x8013F7F0, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013F7FC, 2)
    JAL(a14_stomper_contact, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013F804, a14_stomper_states, a14_stomper_state_table, done,
                       a14_stomper_waiting, a14_stomper_resting, a14_stomper_turning, a14_stomper_leaping,
                       a14_stomper_landing, a14_stomper_dying);

  // ---- 1: waiting ----
  BLOCK(a14_stomper_waiting, 2)
    JAL(a14_stomper_trail, r.move(a0, s0));
  BLOCK(0x8013F840, 7)
    r.lui(v1, hi(player_y));
    r.lw(v1, lo(player_y), v1);
    r.lw(v0, actor_rec::pos + 4, s0);
    r.nop();
    r.subu(a0, v1, v0);                               // player y - y
    BLTZ(a0, 0x8013F868, r.nop());
  BLOCK(0x8013F85C, 3)
    r.slti(v0, a0, stomper_level_band);
    J(0x8013F870, r.nop());
  BLOCK(0x8013F868, 2)
    r.subu(v0, v0, v1);                               // y - player y
    r.slti(v0, v0, stomper_level_band);
  BLOCK(0x8013F870, 2)
    BEQ(v0, zero, 0x8013F894, r.nop());               // not level: the touch reaction
  BLOCK(0x8013F878, 5)
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, actor_rec::pos + 8, s0);
    r.li(a2, stomper_near);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013F88C, 2)
    BEQ(v0, zero, 0x8013F8C8, r.nop());               // level and far: turn toward the player
  BLOCK(0x8013F894, 2)
    JAL(a14_stomper_touch, r.move(a0, s0));
  BLOCK(0x8013F89C, 2)
    J(done, r.nop());

  // ---- 2: resting ----
  BLOCK(a14_stomper_resting, 2)
    JAL(a14_stomper_trail, r.move(a0, s0));
  BLOCK(0x8013F8AC, 2)
    JAL(a14_stomper_touch, r.move(a0, s0));
  BLOCK(0x8013F8B4, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013F8C0, 2)
    BNE(v0, zero, done, r.nop());                     // the rest goes on
  BLOCK(0x8013F8C8, 2)
    JAL(a14_stomper_turn, r.move(a0, s0));
  BLOCK(0x8013F8D0, 2)
    J(done, r.nop());

  // ---- 3: turning ----
  BLOCK(a14_stomper_turning, 17)
    r.lui(v0, hi(player_x));
    r.lhu(v0, lo(player_x), v0);
    r.lhu(v1, actor_rec::pos, s0);
    r.lui(a2, hi(player_z));
    r.lhu(a2, lo(player_z), a2);
    r.lhu(a3, actor_rec::pos + 8, s0);
    r.subu(v0, v0, v1);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, a3);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.li(v0, 4096);                                   // all the way in one call
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013F91C, 10)
    ANIM_BELOW_LAST(done, r.nop());
  BLOCK(0x8013F944, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F984, r.li(v0, 4));           // hit_timer 0: the death
  BLOCK(0x8013F954, 8)                                // the leap: state 4, animation 0, 30 frames
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(stomper_anim_leap), v1);
    r.move(a0, s0);
    r.li(a1, stomper_leap_frames);
    JAL(res_run_actor_timer, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013F974, 2)
    JAL(a14_stomper_effect5, r.move(a0, s0));
  BLOCK(0x8013F97C, 2)
    J(done, r.nop());
  BLOCK(0x8013F984, 8)
    r.li(v0, 6);
    START_STATE_ANIM_OF(s0, stomper_anim_death, done);

  // ---- 4: leaping ----
  BLOCK(a14_stomper_leaping, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F9C0, r.addiu(v0, v0, -1));
  BLOCK(0x8013F9B4, 3)
    r.sb(v0, actor_rec::hit_count, s0);
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013F9C0, 3)
    r.move(a0, s0);
    JAL(res_set_actor_speed, r.li(a1, stomper_speed));
  BLOCK(0x8013F9CC, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  BLOCK(0x8013F9D8, 2)
    BEQ(v0, zero, 0x8013FBA4, r.li(v0, 5));           // still in the air
  BLOCK(0x8013F9E0, 28)                               // landed: state 5, animation 2
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, stomper_anim_land);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, actor_rec::vel, s0);                    // vel x := -(vel x / 2), toward zero
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.srl(v0, v0, 31);
    r.addu(v0, v1, v0);
    r.sra(v0, v0, 1);
    r.negu(v0, v0);
    r.sh(v0, actor_rec::vel, s0);
    r.lhu(v0, actor_rec::vel + 4, s0);                // vel z the same
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.srl(v0, v0, 31);
    r.addu(v0, v1, v0);
    r.sra(v0, v0, 1);
    r.negu(v0, v0);
    r.sh(v0, actor_rec::vel + 4, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sh(zero, actor_rec::move_result, s0);
    r.lhu(v1, first_of(stomper_anim_land), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_set_actor_motion_mode, r.li(a1, 1));
  BLOCK(0x8013FA50, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, stomper_land_model));
  BLOCK(0x8013FA5C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, stomper_land_cry));
  BLOCK(0x8013FA68, 2)
    JAL(a14_stomper_loop_stop, r.move(a0, s0));       // the flight sound ends
  BLOCK(0x8013FA70, 5)
    r.li(v0, 1);
    r.lui(at, hi(a14_stomper_landed));
    r.sw(v0, lo(a14_stomper_landed), at);             // the fliers' signal
    JAL(res_play_sound, r.li(a0, stomper_thud));
  BLOCK(0x8013FA84, 2)
    r.lui(s1, 0x800B);
    r.li(s2, 1);
  BLOCK(0x8013FA8C, 36)                               // 32 drops around the landing
    r.lhu(v0, seed_lo, s1);
    STOMPER_BURST_POINT(1, 8);
    r.addiu(a1, sp, point);
    r.li(a0, stomper_drop_kind);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013FB1C, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, stomper_land_drops + 1);
    BNE(v0, zero, 0x8013FA8C, r.nop());
  BLOCK(0x8013FB2C, 4)                                // the emitted effect, set off by work_vec / 16
    r.lh(v0, actor_rec::work_vec, s0);
    r.nop();
    BGEZ(v0, 0x8013FB40, r.nop());
  BLOCK(0x8013FB3C, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8013FB40, 4)
    r.lh(v1, actor_rec::work_vec + 4, s0);
    r.sra(v0, v0, 4);
    BGEZ(v1, 0x8013FB54, r.nop());
  BLOCK(0x8013FB50, 1)
    r.addiu(v1, v1, 15);
  BLOCK(0x8013FB54, 18)
    r.sra(v1, v1, 4);
    r.lhu(a0, actor_rec::pos, s0);
    r.lhu(a1, actor_rec::pos + 4, s0);
    r.lhu(a2, actor_rec::pos + 8, s0);
    r.addu(a0, a0, v0);
    r.addiu(a1, a1, -stomper_land_rise);
    r.addu(a2, a2, v1);
    r.sh(a0, point, sp);
    r.sh(a1, point + 2, sp);
    r.sh(a2, point + 4, sp);
    r.addiu(v0, s0, actor_rec::work_vec);
    r.sw(v0, 16, sp);
    r.addiu(a0, sp, point);
    r.lui(a1, hi(stomper_effect_def));
    r.addiu(a1, a1, lo(stomper_effect_def));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013FB9C, 2)
    J(0x8013FBC4, r.nop());
  BLOCK(0x8013FBA4, 4)                                // in the air: effect 5 in animation 1
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, stomper_anim_air);
    BNE(v1, v0, 0x8013FBBC, r.nop());
  BLOCK(0x8013FBB4, 2)
    JAL(a14_stomper_effect5, r.move(a0, s0));
  BLOCK(0x8013FBBC, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FBC4, 10)                               // the end of animation 0: animation 1
    ANIM_BELOW_LAST_KEEP(a1, a0, done, r.nop());
  BLOCK(0x8013FBEC, 2)
    BNE(a1, zero, done, r.li(v0, stomper_anim_air));
  BLOCK(0x8013FBF4, 7)
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(stomper_anim_air), a0);
    r.li(a1, stomper_flight_sound);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    JAL(a14_stomper_loop_sound, r.nop());
  BLOCK(0x8013FC10, 2)
    J(done, r.nop());

  // ---- 5: landing ----
  BLOCK(a14_stomper_landing, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FC20, 10)
    ANIM_BELOW_LAST(done, r.move(a0, s0));
  BLOCK(0x8013FC48, 9)                                // rested: state 2, animation 3, 60 frames
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, stomper_anim_wait);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(stomper_anim_wait), v1);
    r.li(a1, stomper_rest_frames);
    JAL(res_run_actor_timer, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013FC6C, 6)
    r.li(v0, 1);
    r.lui(at, hi(a14_head_armed));
    r.sw(v0, lo(a14_head_armed), at);                 // the touch reaction armed again
    r.move(a0, s0);
    JAL(a14_stomper_loop_sound, r.li(a1, stomper_wait_sound));
  BLOCK(0x8013FC84, 2)
    J(done, r.nop());

  // ---- 6: dying ----
  BLOCK(a14_stomper_dying, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.addiu(v0, v0, -stomper_death_lead);
    BNE(v1, v0, 0x8013FDB0, r.move(a0, s0));          // not ten frames before the end
  BLOCK(0x8013FCB4, 2)
    JAL(res_set_actor_motion_mode, r.li(a1, 2));
  BLOCK(0x8013FCBC, 2)
    r.lui(s1, 0x800B);
    r.li(s2, 1);
  BLOCK(0x8013FCC4, 38)                               // 24 pairs of effects around the actor
    r.lhu(v0, seed_lo, s1);
    r.nop();
    STOMPER_BURST_POINT(2, 9);
    r.addiu(a1, sp, point);
    r.addiu(s2, s2, 1);
    r.li(a0, stomper_death_kind);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013FD5C, 3)
    r.li(a0, stomper_drop_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(0x8013FD68, 3)
    r.slti(v0, s2, stomper_death_drops + 1);
    BNE(v0, zero, 0x8013FCC4, r.nop());
  BLOCK(0x8013FD74, 13)
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.addiu(v1, v1, -stomper_death_rise);
    r.sh(v0, point, sp);
    r.sh(v1, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, point);
    r.addiu(a1, s1, def_lo);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013FDA8, 2)
    JAL(res_play_sound, r.li(a0, stomper_thud));
  BLOCK(0x8013FDB0, 10)
    ANIM_BELOW_LAST(done, r.nop());
  BLOCK(0x8013FDD8, 2)
    JAL(a14_stomper_event, r.nop());
  BLOCK(0x8013FDE0, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.move(a1, zero));          // nothing of the actor after this
  BLOCK(done, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
