// The falling weight: its update routine, set-up, teardown, hit response, body upkeep and the
// three setters of ov_weight_unparked.
//
// Update (0x8013FFA8, a0 = the actor), once per frame: the set-up and ov_weight_unparked := 0
// while flags bit 3 is clear (then bit 3); event 4 (removal request): hit_timer 0, the
// teardown, pos y -2560, the event cleared and the frame ends without the body upkeep; else
// state - 1 (unsigned) below 6 indexes ov_weight_state_table (any other word is left to the
// host at that pc), then the body upkeep. The cases:
//   waiting    the player within 0x800 of pos x, z: unparked, state 5
//   parked     the hold set: state 3, res_param2 12
//   falling    vel y + 3; below home y: onto it, vel y 0, state 4, a 150-frame timer, sound
//              183, unparked, a camera shake
//   down       the hit response; not hit and the timer out: state 5
//   rising     vel y - 2; above home y - 2000: state 2 there, the hold and res_param2 0, parked
//   destroyed  rises (vel y - 2) toward home y - 2000, else held there; event (13, 0, 0) and
//              aux_count 1 every frame
// Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
//
// Set-up (0x8013FE88): turn rate 91, res_param2 12, height -2400, hit_timer 24; the group
// words: hold 1, four sentries aloft, next body slot 1; no shadow; home y - 500 with pos y
// there; body slot 0 with radius 270 and height 470; flags bit 13; the attached object (9,
// -1); ov_weight_point as marker; four objects of kind 0x70 and one of 0x30 (a2 the byte
// +0xCB read anew each time); state 1, animation 0. Frame 32: s0 (actor), s1 (count), ra.
//
// Teardown (0x8013FCB4): model 0x82, the body unlinked, the point's marker withdrawn, state
// 6, vel y 0. Frame 24: s0 (actor), ra.
//
// Hit response (0x8013FD00; v0 1 when hit, else 0): link kind 11 on its body, then hit_mark
// 0; the hit effect at the body, sounds 0x15 and 0xB9, hit_mark 20, res_find_body on the
// link's id and res_test_body_contact; non-zero: the debris burst of pool B and the
// teardown. Frame 40: the effect point at sp+16, s0 (the body) at sp+24, s1 (the actor) at
// sp+28, ra at sp+32.
//
// Body upkeep (0x8013FDD0): the body 190 below the attached point and ov_weight_point 10
// above it (16-bit), the shadow of size 380, the volume at debug level 2 or more. Frame 40:
// the volume point at sp+16, s0 (the body) at sp+32, ra at sp+36.
#include "psx_routine.h"
#include "guest/area04/large.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr int16_t hit_mark = 0x84;
static_assert(hi(ov_sentry_hold) == hi(ov_weight_point) && hi(ov_sentry_hold) == hi(ov_next_body_slot));
static_assert(hi(ov_weight_unparked) == hi(ov_sentry_hold));

constexpr uint32_t upkeep_call = 0x801401D0;           // the body upkeep, then the return
constexpr uint32_t frame_exit = 0x801401D8;

constexpr int16_t setup_done = 8, removal_event = 4, removed_y = -2560;
constexpr int16_t near_range = 0x800;
constexpr int16_t unparked_state = 5, falling_state = 3, down_state = 4, parked_state = 2;
constexpr int16_t fall_param2 = 12;
constexpr int16_t fall_gravity = 3, rise_step = -2, park_height = -2000;
constexpr int16_t down_frames = 150, land_sound = 183, shake = 1;
constexpr int16_t destroyed_event = 13;

constexpr int16_t weight_turn_rate = 91, weight_param2 = 12, weight_height = -2400, weight_hit_timer = 24;
constexpr int16_t weight_lift = -500, weight_radius = 270, weight_body_height = 470;
constexpr uint16_t weight_flags = 0x2000;
constexpr int16_t attach_kind = 9, sentries = 4;
constexpr int16_t torn_model = 0x82, torn_state = 6;
constexpr int16_t contact_kind = 11, hit_sound = 0x15, hit_sound_b = 0xB9, hit_mark_set = 20;
constexpr int16_t body_lift = 190, point_above = -200, weight_shadow = 380;
}  // namespace

// ---- the setters of ov_weight_unparked (leaves; the store in the return's delay slot) ----

PSX_ROUTINE(8013D0A0)
  BLOCK(0x8013D0A0, 3)
    r.lui(at, hi(ov_weight_unparked));
    JR(ra, r.sw(zero, lo(ov_weight_unparked), at));
PSX_END

PSX_ROUTINE(8013D0AC)
  BLOCK(0x8013D0AC, 4)
    r.lui(at, hi(ov_weight_unparked));
    r.li(v1, 1);
    JR(ra, r.sw(v1, lo(ov_weight_unparked), at));
PSX_END

PSX_ROUTINE(8013D0BC)
  BLOCK(0x8013D0BC, 3)
    r.lui(at, hi(ov_weight_unparked));
    JR(ra, r.sw(zero, lo(ov_weight_unparked), at));
PSX_END

// ---- teardown ----

PSX_ROUTINE(8013FCB4, 8013FCCC, 8013FCD8, 8013FCE4)
  BLOCK(0x8013FCB4, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_set_object_model, r.li(a1, torn_model));
  BLOCK(0x8013FCCC, 3)
    r.lw(a0, actor_rec::sphere, s0);
    JAL(res_unlink_body, r.nop());
  BLOCK(0x8013FCD8, 3)
    r.lui(a0, hi(ov_weight_point));
    JAL(res_remove_point_marker, r.addiu(a0, a0, lo(ov_weight_point)));
  BLOCK(0x8013FCE4, 7)
    r.li(v0, torn_state);
    r.sb(v0, actor_rec::state, s0);
    r.sh(zero, vel_y, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- hit response ----

PSX_ROUTINE(8013FD00, 8013FD68, 8013FD74, 8013FD80, 8013FD94, 8013FDA0, 8013FDB0, 8013FDB8)
  BLOCK(0x8013FD00, 11)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(s0, 24, sp);
    r.lw(s0, actor_rec::sphere, s1);
    r.sw(ra, 32, sp);
    r.lw(v1, body_rec::link, s0);
    r.li(v0, contact_kind);
    r.srl(v1, v1, 28);
    BNE(v1, v0, 0x8013FD3C, r.nop());                 // not touched by kind 11
  BLOCK(0x8013FD2C, 4)
    r.lbu(v0, hit_mark, s1);
    r.nop();
    BEQ(v0, zero, 0x8013FD44, r.nop());
  BLOCK(0x8013FD3C, 2)
    J(0x8013FDBC, r.move(v0, zero));
  BLOCK(0x8013FD44, 9)                                // the hit effect at the body
    r.lhu(v0, body_rec::pos, s0);
    r.lhu(v1, body_rec::pos + 4, s0);
    r.lhu(a0, body_rec::pos + 8, s0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_spawn_hit_effect, r.nop());
  BLOCK(0x8013FD68, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, hit_sound));
  BLOCK(0x8013FD74, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, hit_sound_b));
  BLOCK(0x8013FD80, 5)
    r.li(v0, hit_mark_set);
    r.sb(v0, hit_mark, s1);
    r.lw(a0, body_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013FD94, 3)
    r.move(a0, s1);
    JAL(res_test_body_contact, r.move(a1, v0));
  BLOCK(0x8013FDA0, 2)
    BEQ(v0, zero, 0x8013FDB8, r.nop());
  BLOCK(0x8013FDA8, 2)                                // destroyed
    JAL(weight_debris_burst, r.move(a0, s1));
  BLOCK(0x8013FDB0, 2)
    JAL(weight_teardown, r.move(a0, s1));
  BLOCK(0x8013FDB8, 1)
    r.li(v0, 1);
  BLOCK(0x8013FDBC, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- body upkeep ----

PSX_ROUTINE(8013FDD0, 8013FE2C, 8013FE78)
  BLOCK(0x8013FDD0, 23)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.sw(ra, 36, sp);
    r.lw(v1, actor_rec::attach, a0);
    r.lw(s0, actor_rec::sphere, a0);
    r.lh(v0, 0, v1);
    r.lui(a0, hi(ov_weight_point));
    r.sw(v0, body_rec::pos, s0);
    r.sh(v0, lo(ov_weight_point), a0);
    r.lh(v0, 2, v1);
    r.nop();
    r.addiu(v0, v0, body_lift);
    r.sw(v0, body_rec::pos + 4, s0);
    r.addiu(v0, v0, point_above);
    r.sh(v0, lo(ov_weight_point) + 2, a0);
    r.lh(v0, 4, v1);
    r.nop();
    r.sw(v0, body_rec::pos + 8, s0);
    r.sh(v0, lo(ov_weight_point) + 4, a0);
    r.move(a0, s0);
    r.li(a1, weight_shadow);
    JAL(large_shadow, r.nop());
  BLOCK(0x8013FE2C, 6)
    r.lui(v0, hi(gv_volume_level));
    r.lbu(v0, lo(gv_volume_level), v0);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8013FE78, r.nop());
  BLOCK(0x8013FE44, 13)                               // the body's volume
    r.lw(v0, body_rec::pos, s0);
    r.lw(v1, body_rec::pos + 4, s0);
    r.lw(a0, body_rec::pos + 8, s0);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(a0, 24, sp);
    r.lh(a1, body_rec::radius, s0);
    r.lh(a2, body_rec::height, s0);
    r.addiu(a0, sp, 16);
    r.nop();
    r.nop();
    JAL(res_draw_volume, r.nop());
  BLOCK(0x8013FE78, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- set-up ----

PSX_ROUTINE(8013FE88, 8013FF04, 8013FF38, 8013FF48, 8013FF5C, 8013FF78)
  BLOCK(0x8013FE88, 31)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.li(v0, weight_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, weight_param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, weight_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, weight_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, 1);                                      // a new group: hold, four aloft, slots from 1
    r.lui(at, hi(ov_sentry_hold));
    r.sw(v0, lo(ov_sentry_hold), at);
    r.li(v0, sentries);
    r.sw(v0, lo(ov_sentries_aloft), at);
    r.li(v0, 1);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sw(v0, lo(ov_next_body_slot), at);
    r.lhu(v0, home_y, s0);
    r.move(a1, zero);
    r.addiu(v0, v0, weight_lift);
    r.sh(v0, home_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, pos_y, s0);
    r.move(a0, s0);
    JAL(large_link_body, r.nop());
  BLOCK(0x8013FF04, 13)
    r.lw(v1, actor_rec::sphere, s0);
    r.li(v0, weight_radius);
    r.sh(v0, body_rec::radius, v1);
    r.lw(v1, actor_rec::sphere, s0);
    r.li(v0, weight_body_height);
    r.sh(v0, body_rec::height, v1);
    r.lw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.ori(v0, v0, weight_flags);
    r.sw(v0, actor_rec::flags, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, -1));
  BLOCK(0x8013FF38, 4)
    r.sw(v0, actor_rec::attach, s0);
    r.lui(a0, hi(ov_weight_point));
    JAL(res_add_point_marker, r.addiu(a0, a0, lo(ov_weight_point)));
  BLOCK(0x8013FF48, 1)
    r.move(s1, zero);
  BLOCK(0x8013FF4C, 4)                                // the four sentries
    r.lb(a2, actor_rec::index, s0);
    r.li(a0, sentry_kind);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013FF5C, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, sentries);
    BNE(v0, zero, 0x8013FF4C, r.li(a0, weight_extra_kind));
  BLOCK(0x8013FF6C, 3)
    r.lb(a2, actor_rec::index, s0);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013FF78, 11)
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- update ----

PSX_ROUTINE(8013FFA8, 8013FFD8, 8013FFE0, 80140008, 8014005C, 8014006C, 801400E0, 801400EC, 801400F4,
            801400FC, 8014010C, 8014011C, 80140178, 801401C8, 801401D8, 8014004C, 80140074, 80140098,
            80140104, 8014012C, 80140180)
  BLOCK(0x8013FFA8, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013FFF0, r.nop());               // set up already
  BLOCK(0x8013FFCC, 3)
    r.move(a0, s0);
    JAL(weight_setup, r.nop());
  BLOCK(0x8013FFD8, 2)
    JAL(weight_mark_rest, r.nop());
  BLOCK(0x8013FFE0, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013FFF0, 4)                                // a removal request
    r.lbu(v1, actor_rec::event, s0);
    r.li(v0, removal_event);
    BNE(v1, v0, 0x80140018, r.move(a0, s0));
  BLOCK(0x80140000, 2)
    JAL(weight_teardown, r.sb(zero, actor_rec::hit_timer, s0));
  BLOCK(0x80140008, 4)
    r.li(v0, removed_y);
    r.sw(v0, pos_y, s0);
    J(frame_exit, r.sb(zero, actor_rec::event, s0));
  BLOCK(0x80140018, 6)                                // dispatch
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v1, v0, weight_state_count);
    BEQ(v1, zero, upkeep_call, r.sll(v0, v0, 2));     // no such state
  BLOCK(0x80140030, 7)
    r.lui(v1, hi(ov_weight_state_table));
    r.addiu(v1, v1, lo(ov_weight_state_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), weight_waiting, weight_parked, weight_falling, weight_down, weight_rising,
             weight_destroyed);
  // ---- waiting for the player ----
  BLOCK(0x8014004C, 4)
    r.lw(a0, pos_x, s0);
    r.lw(a1, pos_z, s0);
    JAL(res_test_player_near, r.li(a2, near_range));
  BLOCK(0x8014005C, 2)
    BEQ(v0, zero, upkeep_call, r.nop());
  BLOCK(0x80140064, 2)
    JAL(weight_mark_unparked, r.li(v0, unparked_state));
  BLOCK(0x8014006C, 2)
    J(upkeep_call, r.sb(v0, actor_rec::state, s0));
  // ---- parked ----
  BLOCK(0x80140074, 5)
    r.lui(v0, hi(ov_sentry_hold));
    r.lw(v0, lo(ov_sentry_hold), v0);
    r.nop();
    BEQ(v0, zero, upkeep_call, r.li(v0, falling_state));
  BLOCK(0x80140088, 4)
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, fall_param2);
    J(upkeep_call, r.sb(v0, actor_rec::res_param2, s0));
  // ---- falling ----
  BLOCK(0x80140098, 12)
    r.lhu(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, fall_gravity);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.lh(v0, home_y, s0);
    r.sw(v1, pos_y, s0);
    r.slt(v0, v0, v1);                                // below home y
    BEQ(v0, zero, upkeep_call, r.li(a1, down_frames));
  BLOCK(0x801400C8, 6)                                // landed
    r.lh(v0, home_y, s0);
    r.li(v1, down_state);
    r.sw(v0, pos_y, s0);
    r.sh(zero, vel_y, s0);
    JAL(res_run_actor_timer, r.sb(v1, actor_rec::state, s0));
  BLOCK(0x801400E0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, land_sound));
  BLOCK(0x801400EC, 2)
    JAL(weight_mark_unparked, r.nop());
  BLOCK(0x801400F4, 2)
    JAL(res_shake_camera, r.li(a0, shake));
  BLOCK(0x801400FC, 2)
    J(upkeep_call, r.nop());
  // ---- down ----
  BLOCK(0x80140104, 2)
    JAL(weight_hit, r.move(a0, s0));
  BLOCK(0x8014010C, 2)
    BNE(v0, zero, upkeep_call, r.move(a0, s0));       // struck this frame
  BLOCK(0x80140114, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8014011C, 2)
    BNE(v0, zero, upkeep_call, r.li(v0, unparked_state));
  BLOCK(0x80140124, 2)
    J(upkeep_call, r.sb(v0, actor_rec::state, s0));
  // ---- rising ----
  BLOCK(0x8014012C, 13)
    r.lhu(v0, vel_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, rise_step);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.lh(v0, home_y, s0);
    r.sw(v1, pos_y, s0);
    r.addiu(v0, v0, park_height);
    r.slt(a1, v1, v0);                                // above the parked height
    BEQ(a1, zero, upkeep_call, r.li(a1, parked_state));
  BLOCK(0x80140160, 6)                                // parked: the sentries may drop
    r.sb(a1, actor_rec::state, s0);
    r.sw(v0, pos_y, s0);
    r.lui(at, hi(ov_sentry_hold));
    r.sw(zero, lo(ov_sentry_hold), at);
    JAL(weight_mark_parked, r.sb(zero, actor_rec::res_param2, s0));
  BLOCK(0x80140178, 2)
    J(upkeep_call, r.nop());
  // ---- destroyed ----
  BLOCK(0x80140180, 6)
    r.lh(v0, home_y, s0);
    r.lw(v1, pos_y, s0);
    r.addiu(v0, v0, park_height);
    r.slt(a1, v0, v1);                                // still below the top
    BEQ(a1, zero, 0x801401B4, r.nop());
  BLOCK(0x80140198, 7)
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addiu(v0, v0, rise_step);
    r.sh(v0, vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v0, v1, v0);
  BLOCK(0x801401B4, 5)
    r.sw(v0, pos_y, s0);
    r.li(a0, destroyed_event);
    r.move(a1, zero);
    JAL(res_post_event, r.move(a2, zero));
  BLOCK(0x801401C8, 2)
    r.li(v0, 1);
    r.sh(v0, actor_rec::aux_count, s0);
  // ---- every frame but a removal's ----
  BLOCK(0x801401D0, 2)
    JAL(weight_upkeep, r.move(a0, s0));
  BLOCK(0x801401D8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
