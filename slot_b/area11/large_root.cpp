// area11's large actor: its one-time set-up (guest 0x8013F3D0) and its update routine
// (0x8013F4F4), which the resident actor loop calls once per frame with the actor_rec in a0.
//
// Set-up (a0 = actor; frame 24 bytes, s0 the actor at sp+16, ra at sp+20): shadow size 230,
// turn rate 91, radius 280, height 480, anim2 4, res_param3 6, res_param1 7, rest_on_contact
// 1, res_param2 0; flags bits 25 and 12 cleared, 24, 21 and 13 set; hit_timer 20; the two
// attached objects (kind 0x11, ids 0xD7 and 0xD9, each record stored as it comes); with a
// spawn_param the two placement calls; then no looping sound (-1), state 8, animation 10 from
// its first frame, pos y 3000 higher up (y grows downward) and res_enter_actor_state.
//
// Update routine (frame as the set-up's): the set-up once (then flags bit 3), the resident
// pass (radius), the hit-timer effects; a suspended actor only ends its looping sound and
// runs its suspended step. Otherwise the hit reaction runs (non-zero: its one-time contact
// reaction ended the frame), then the state picks its case through the table at 0x80141190
// (state - 1 below 13; a table word that is no case here leaves to the host). Every case
// returns through the epilogue 0x8013F9F8. The cases lie in the order of states 12, 13, 8, 9,
// 10, 1, 11, 5, 6, 7, 2, 3, 4:
//
//  state  case        what it does
//  12     0x8013F5B4  breaking: the animation kept on its first three frames, sparks; timer
//                     out: state 13, 60-frame timer, debris, defeat noted, sound, burst effect
//  13     0x8013F650  debris: the pieces step; timer out: the actor's removal (nothing more
//                     runs on the record that frame)
//  8      0x8013F680  hidden above home: the player within the range of home (x, z) and less
//                     than 200 from home y starts the drop (state 9, animation 10, vel y 0)
//  9      0x8013F70C  drop: vel y + 7 a frame; landed: state 10, two sounds, landing dust
//  10     0x8013F780  the animation to its last frame, then idle
//  1      0x8013F7C0  idle at home: away from home the walk (state 11, animation 2); else the
//                     animation step and the player watch
//  11     0x8013F804  the walk home
//  5      0x8013F814  reach wind-up: at last - 18 the strike (state 6, 5-frame timer, sound)
//  6      0x8013F868  strike: the reach step; timer out: the hold (state 7, 34 frames, loop)
//  7      0x8013F8B4  hold: the reach step, the animation up to its last frame; timer out:
//                     idle and the looping sound ended (the tail shared with state 3)
//  2      0x8013F8F4  contact hold: the reach and hold steps, the frame + 1 unless animation
//                     2, at the last frame the chain's next animation
//  3      0x8013F95C  heavy blow: frame + 1, the blow window, the reach step; at the last
//                     frame the looping sound ended, idle, the sound ended again
//  4      0x8013F9C0  close attack: its frame step; at the last frame the chain's next
#include "psx_routine.h"
#include "guest/area11/large_root.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"
#include "shared/state_dispatch.h"
#include "slot_b/area05/object_root.h"
#include "slot_b/area11/large_steps.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t shadow = 0xE6, turn_rate = 0x5B, radius = 0x118, height = 0x1E0;
constexpr int16_t anim2 = 4, param3 = 6, param1 = 7, hit_timer = 20;
constexpr uint16_t keep_bits_hi = 0xFCFF;             // AND 0xFCFFFFFF: bits 25 and 24 cleared
constexpr uint16_t bit24_hi = 0x0100, bit21_hi = 0x0020;
constexpr int16_t clear_bit12 = ~0x1000;
constexpr int16_t bit13 = 0x2000;
constexpr int16_t attach_kind = 0x11, attach_id_a = 0xD7, attach_id_b = 0xD9;
constexpr int16_t lift = 3000;                        // the actor waits this far above home
constexpr int16_t drop_anim = 10, walk_anim = 2;
constexpr int16_t drop_param2 = 12;
constexpr int16_t near_height = 200;                  // the drop: the player less than this from home y
constexpr int16_t fall_accel = 7;
constexpr int16_t drop_frames = 40;                   // the drop's animation limit: first + 40
constexpr int16_t strike_lead = 18;                   // the strike starts at last - 18
constexpr int16_t strike_frames = 5, hold_frames = 34, debris_frames = 60;
constexpr int16_t strike_sound = 0x8E, landing_sound = 0x4B, landing_sound_b = 0x8D, burst_sound = 0x4D;
constexpr int16_t held_frames = 2;                    // breaking: frames first .. first + 2
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;

constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

// The cases of the state table, in table order (state 1 .. 13), and the epilogue.
constexpr uint32_t s1_case = 0x8013F7C0, s2_case = 0x8013F8F4, s3_case = 0x8013F95C, s4_case = 0x8013F9C0,
                   s5_case = 0x8013F814, s6_case = 0x8013F868, s7_case = 0x8013F8B4, s8_case = 0x8013F680,
                   s9_case = 0x8013F70C, s10_case = 0x8013F780, s11_case = 0x8013F804, s12_case = 0x8013F5B4,
                   s13_case = 0x8013F650;
constexpr uint32_t idle_tail = 0x8013F9A8;            // state 3's end, also state 7's
constexpr uint32_t epilogue = 0x8013F9F8;
}  // namespace

// 3 instructions: res_run_actor_timer (actor, N).
#define RUN_TIMER(N)    \
    r.move(a0, s0);     \
    JAL(res_run_actor_timer, r.li(a1, N))

// ---- set-up ----
PSX_ROUTINE(8013F3D0, 8013F470, 8013F484, 8013F4A0, 8013F4AC, 8013F4E4)
  BLOCK(0x8013F3D0, 40)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, anim2);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.li(v0, param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::rest_on_contact, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);                   // bits 25, 24 cleared; 24, 21 set
    r.lui(v1, keep_bits_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, bit24_hi);
    r.or_(v0, v0, v1);
    r.lui(v1, bit21_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, hit_timer);
    r.sb(v1, actor_rec::hit_timer, s0);
    r.ori(v0, v0, bit13);
    r.sw(v0, actor_rec::flags, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id_a));   // a0 is still the actor
  BLOCK(0x8013F470, 5)
    r.sw(v0, actor_rec::attach, s0);
    r.move(a0, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id_b));
  BLOCK(0x8013F484, 5)
    r.sw(v0, actor_rec::attach_b, s0);
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F4AC, r.move(a0, s0));        // no spawn_param: no placement
  BLOCK(0x8013F498, 2)
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013F4A0, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013F4AC, 14)                               // no sound, state 8, animation 10, lifted
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);
    r.li(v0, large_hidden);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, drop_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::pos + 4, s0);
    r.lhu(a1, first_of(drop_anim), v1);
    r.addiu(v0, v0, -lift);
    r.sw(v0, actor_rec::pos + 4, s0);
    r.sh(a1, actor_rec::anim_frame, s0);
    CALL_WITH_ACTOR(res_enter_actor_state);
  BLOCK(0x8013F4E4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- update routine ----
PSX_ROUTINE(8013F4F4,
    8013F524, 8013F540, 8013F548, 8013F560, 8013F568, 8013F578, 8013F5B4, 8013F5E8, 8013F5F4, 8013F608,
    8013F614, 8013F61C, 8013F628, 8013F634, 8013F648, 8013F650, 8013F658, 8013F664, 8013F678, 8013F680,
    8013F694, 8013F704, 8013F70C, 8013F714, 8013F744, 8013F74C, 8013F764, 8013F770, 8013F778, 8013F780,
    8013F788, 8013F7B8, 8013F7C0, 8013F7C8, 8013F7F4, 8013F7FC, 8013F804, 8013F80C, 8013F814, 8013F81C,
    8013F854, 8013F860, 8013F868, 8013F870, 8013F878, 8013F884, 8013F89C, 8013F8A4, 8013F8AC, 8013F8B4,
    8013F8BC, 8013F8D8, 8013F8E4, 8013F8F4, 8013F8FC, 8013F904, 8013F954, 8013F95C, 8013F970, 8013F978,
    8013F9A8, 8013F9B0, 8013F9B8, 8013F9C0, 8013F9C8, 8013F9F8)
  // ---- frame entry ----
  BLOCK(0x8013F4F4, 10)
    AREA05_ROOT_START(0x8013F534);
  BLOCK(0x8013F51C, 2)                                // one-time set-up
    CALL_WITH_ACTOR(large_setup);
  BLOCK(0x8013F524, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(0x8013F534, 3)
    r.lh(a1, actor_rec::radius, s0);
    CALL_WITH_ACTOR(res_actor_begin_frame);
  BLOCK(0x8013F540, 2)
    CALL_WITH_ACTOR(large_hit_effects);
  BLOCK(0x8013F548, 4)
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F570, r.nop());
  BLOCK(0x8013F558, 2)                                // suspended: no hit, no state work
    CALL_WITH_ACTOR(large_loop_stop);
  BLOCK(0x8013F560, 2)
    CALL_WITH_ACTOR(note_suspended);
  BLOCK(0x8013F568, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013F570, 2)
    CALL_WITH_ACTOR(hit_reaction);
  BLOCK(0x8013F578, 2)
    BNE(v0, zero, epilogue, r.nop());                 // the contact reaction ended the frame
  STATE_TABLE_DISPATCH(0x8013F580, large_state_count, large_state_table, epilogue, s1_case, s2_case, s3_case,
                       s4_case, s5_case, s6_case, s7_case, s8_case, s9_case, s10_case, s11_case, s12_case,
                       s13_case);
  // ---- state 12: breaking ----
  BLOCK(0x8013F5B4, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, a0, held_frames);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013F5E0, r.nop());
  BLOCK(0x8013F5DC, 1)                                // past first + 2: back to the first frame
    r.sh(a0, actor_rec::anim_frame, s0);
  BLOCK(0x8013F5E0, 2)
    CALL_WITH_ACTOR(large_sparks);
  BLOCK(0x8013F5E8, 3)
    RUN_TIMER(-1);
  BLOCK(0x8013F5F4, 2)
    BNE(v0, zero, epilogue, r.li(v0, large_debris));
  BLOCK(0x8013F5FC, 3)                                // timer out: the debris
    r.sb(v0, actor_rec::state, s0);
    CALL_WITH_ACTOR(res_enter_actor_state);
  BLOCK(0x8013F608, 3)
    RUN_TIMER(debris_frames);
  BLOCK(0x8013F614, 2)
    CALL_WITH_ACTOR(large_debris_burst);
  BLOCK(0x8013F61C, 3)
    r.sb(zero, actor_rec::res_param2, s0);
    CALL_WITH_ACTOR(res_note_actor_defeat);
  BLOCK(0x8013F628, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, burst_sound));
  BLOCK(0x8013F634, 5)
    r.lh(a0, actor_rec::pos, s0);
    r.lh(a1, actor_rec::pos + 4, s0);
    r.lh(a2, actor_rec::pos + 8, s0);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x8013F648, 2)
    J(epilogue, r.nop());
  // ---- state 13: debris ----
  BLOCK(0x8013F650, 2)
    CALL_WITH_ACTOR(large_debris_step);
  BLOCK(0x8013F658, 3)
    RUN_TIMER(-1);
  BLOCK(0x8013F664, 2)
    BNE(v0, zero, epilogue, r.nop());
  BLOCK(0x8013F66C, 3)                                // timer out: out of play
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013F678, 2)
    J(epilogue, r.nop());
  // ---- state 8: hidden above home ----
  BLOCK(0x8013F680, 5)
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
    r.lh(a2, actor_rec::range, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013F694, 2)
    BEQ(v0, zero, epilogue, r.nop());
  BLOCK(0x8013F69C, 9)                                // home y - player y within -199 .. 199
    r.lh(v0, actor_rec::home + 2, s0);
    r.la(v1, player_y);
    r.lw(v1, 0, v1);
    r.nop();
    r.subu(v0, v0, v1);
    r.slti(v1, v0, near_height);
    BEQ(v1, zero, epilogue, r.slti(v0, v0, 1 - near_height));
  BLOCK(0x8013F6C0, 2)
    BNE(v0, zero, epilogue, r.nop());
  BLOCK(0x8013F6C8, 15)                               // the drop starts
    r.li(v0, large_drop);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, drop_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, drop_param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.sh(zero, actor_rec::vel + 2, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(drop_anim), v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    JAL(res_apply_actor_param, r.nop());
  BLOCK(0x8013F704, 2)
    J(epilogue, r.nop());
  // ---- state 9: drop ----
  BLOCK(0x8013F70C, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013F714, 12)
    r.lhu(v0, actor_rec::vel + 2, s0);
    r.nop();
    r.addiu(v0, v0, fall_accel);
    r.sh(v0, actor_rec::vel + 2, s0);
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(res_step_actor_anim_to, r.addiu(a1, a1, drop_frames));
  BLOCK(0x8013F744, 2)
    CALL_WITH_ACTOR(res_test_actor_landed);
  BLOCK(0x8013F74C, 2)
    BEQ(v0, zero, epilogue, r.li(v0, large_finish));
  BLOCK(0x8013F754, 4)                                // landed
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, landing_sound));
  BLOCK(0x8013F764, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, landing_sound_b));
  BLOCK(0x8013F770, 2)
    CALL_WITH_ACTOR(large_landing_dust);
  BLOCK(0x8013F778, 2)
    J(epilogue, r.nop());
  // ---- state 10: the animation to its end ----
  BLOCK(0x8013F780, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013F788, 10)
    ANIM_BELOW_LAST(epilogue, r.nop());
  BLOCK(0x8013F7B0, 2)
    CALL_WITH_ACTOR(enter_idle);
  BLOCK(0x8013F7B8, 2)
    J(epilogue, r.nop());
  // ---- state 1: idle at home ----
  BLOCK(0x8013F7C0, 2)
    CALL_WITH_ACTOR(large_at_home);
  BLOCK(0x8013F7C8, 2)
    BNE(v0, zero, 0x8013F7EC, r.li(v0, large_walk));
  BLOCK(0x8013F7D0, 7)                                // away from home: the walk back
    START_STATE_ANIM_OF(s0, walk_anim, epilogue);
  BLOCK(0x8013F7EC, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013F7F4, 2)
    CALL_WITH_ACTOR(watch_player);
  BLOCK(0x8013F7FC, 2)
    J(epilogue, r.nop());
  // ---- state 11: walk home ----
  BLOCK(0x8013F804, 2)
    CALL_WITH_ACTOR(large_walk_home);
  BLOCK(0x8013F80C, 2)
    J(epilogue, r.nop());
  // ---- state 5: reach wind-up ----
  BLOCK(0x8013F814, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013F81C, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, -strike_lead);
    r.slt(v1, v1, v0);
    BNE(v1, zero, epilogue, r.li(v0, large_strike));
  BLOCK(0x8013F844, 4)                                // at last - 18: the strike
    r.sb(v0, actor_rec::state, s0);
    RUN_TIMER(strike_frames);
  BLOCK(0x8013F854, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, strike_sound));
  BLOCK(0x8013F860, 2)
    J(epilogue, r.nop());
  // ---- state 6: reach strike ----
  BLOCK(0x8013F868, 2)
    CALL_WITH_ACTOR(res_step_actor_anim);
  BLOCK(0x8013F870, 2)
    CALL_WITH_ACTOR(reach_handling);
  BLOCK(0x8013F878, 3)
    RUN_TIMER(-1);
  BLOCK(0x8013F884, 2)
    BNE(v0, zero, epilogue, r.li(v0, large_reach_wait));
  BLOCK(0x8013F88C, 4)                                // timer out: the hold
    r.sb(v0, actor_rec::state, s0);
    RUN_TIMER(hold_frames);
  BLOCK(0x8013F89C, 2)
    CALL_WITH_ACTOR(large_loop_start);
  BLOCK(0x8013F8A4, 2)
    CALL_WITH_ACTOR(aim_reach_tip);
  BLOCK(0x8013F8AC, 2)
    J(epilogue, r.nop());
  // ---- state 7: reach hold ----
  BLOCK(0x8013F8B4, 2)
    CALL_WITH_ACTOR(reach_handling);
  BLOCK(0x8013F8BC, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    CALL_WITH_ACTOR(res_step_actor_anim_to);
  BLOCK(0x8013F8D8, 3)
    RUN_TIMER(-1);
  BLOCK(0x8013F8E4, 2)
    BNE(v0, zero, epilogue, r.nop());
  BLOCK(0x8013F8EC, 2)
    J(idle_tail, r.nop());
  // ---- state 2: contact hold ----
  BLOCK(0x8013F8F4, 2)
    CALL_WITH_ACTOR(reach_handling);
  BLOCK(0x8013F8FC, 2)
    CALL_WITH_ACTOR(hold_step);
  BLOCK(0x8013F904, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, walk_anim);
    BEQ(v1, v0, 0x8013F924, r.nop());                 // animation 2 steps its own frames
  BLOCK(0x8013F914, 4)
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013F924, 10)
    ANIM_BELOW_LAST(epilogue, r.nop());
  BLOCK(0x8013F94C, 2)
    CALL_WITH_ACTOR(hold_chain_next);
  BLOCK(0x8013F954, 2)
    J(epilogue, r.nop());
  // ---- state 3: heavy blow ----
  BLOCK(0x8013F95C, 5)
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, 1);
    JAL(blow_window, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013F970, 2)
    CALL_WITH_ACTOR(reach_handling);
  BLOCK(0x8013F978, 10)
    ANIM_BELOW_LAST(epilogue, r.nop());
  BLOCK(0x8013F9A0, 2)
    CALL_WITH_ACTOR(large_loop_stop);
  BLOCK(0x8013F9A8, 2)                                // idle, the looping sound ended
    CALL_WITH_ACTOR(enter_idle);
  BLOCK(0x8013F9B0, 2)
    CALL_WITH_ACTOR(large_loop_stop);
  BLOCK(0x8013F9B8, 2)
    J(epilogue, r.nop());
  // ---- state 4: close attack ----
  BLOCK(0x8013F9C0, 2)
    CALL_WITH_ACTOR(close_attack_step);
  BLOCK(0x8013F9C8, 10)
    ANIM_BELOW_LAST(epilogue, r.nop());
  BLOCK(0x8013F9F0, 2)
    CALL_WITH_ACTOR(close_attack_next);
  BLOCK(0x8013F9F8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
