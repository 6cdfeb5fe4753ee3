// The large actor's action routines: its hit and contact reaction, the bookkeeping of a
// suspended frame, the entries of states 4 and 1, the watch from home and the blow window.
//
// Blow window (0x8013E6F4, a0 = actor; e = the current animation's entry, f = anim_frame, all
// compared as signed 32-bit numbers): f < first + 63: res_step_actor_anim and nothing else;
// f >= last - 20: nothing; otherwise flags bit 0 cleared and res_actor_add_sphere(actor, 600,
// the position's low halves (s16), classes 1 and 0x203), the body not kept; then, read again,
// on f = last - 22 the point 80 lower gets res_spawn_effect(0x117) and res_play_sound(0x67).
// Frame 48: stack arguments at sp+16..24, the point (s16 x, y, z) at sp+32, s0 (actor) at
// sp+40, ra at sp+44.
//
// State 4 entry (0x8013E804) and state 1 entry (0x8013E980), leaves: animation 9 / 0 from its
// first frame. While suspended (0x8013E824, a leaf): anim_prev := 9 with hit_timer non-zero,
// else 4.
//
// Hit and contact reaction (0x8013E848, a0 = actor; v0 1 after the contact reaction, else 0):
// flags bit 20 (a hit) is cleared and answered with state 4 (hit_timer non-zero) or state 12
// with animation 4 and a 30-frame countdown; that frame makes no contact test. Otherwise, with
// rest_on_contact set and link kind 0xB: res_find_body and res_get_body_kind of the link's id
// (low 12 bits); a body whose class word A has high byte 0x0D, or kind 2, is ignored; else
// anim_prev := anim, the resting animation anim2 from its first frame, res_return_actor_idle,
// res_reset_actor_action, rest_on_contact := 0. Frame 32: s0 (actor), s1 (the id, then the
// body) at sp+16, sp+20, ra at sp+24.
//
// Watch from home (0x8013E99C, a0 = actor): the player within 0x400 of the position (the
// whole words): state 4; else within 0x800: state 5 with animation 6, the attached objects in
// the set-up's pose, move_result 0. Frame 32: the distance at sp+16, s0 (actor) at sp+24, ra
// at sp+28.
#include "psx_routine.h"
#include "guest/area11/reach.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/rest_anim.h"
#include "slot_b/area11/reach_steps.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t arg5 = 16, arg6 = 20, arg7 = 24;
constexpr int16_t point = 32, point_y = point + 2, point_z = point + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr int16_t window_start = 63, window_end = 20, cue_before_last = 22;
constexpr int16_t blow_radius = 600, blow_class_a = 1, blow_class_b = 0x203;
constexpr int16_t blow_lift = 80, blow_effect = 0x117, blow_sound = 0x67;
constexpr int16_t hold_clear = ~1;

constexpr int16_t idle_state = 1, idle_anim = 0;
constexpr int16_t close_state = 4, close_anim = 9;
constexpr int16_t break_state = 12, break_anim = 4, break_frames = 30;
constexpr int16_t reach_state = 5, reach_anim = 6;
constexpr uint16_t hit_bit_hi = 0x0010, hit_clear_hi = 0xFFEF;   // flags bit 20
constexpr int16_t rest_link_kind = 0xB, body_id_mask = 0xFFF;
constexpr uint16_t ignored_class = 0x0D00;
constexpr int16_t ignored_kind = 2;
constexpr int16_t near_range = 0x400, far_range = 0x800;
}  // namespace

// 8 instructions with the call: res_test_player_near_point(actor in s0, its position words,
// the distance in v0 as the fifth argument).
#define NEAR_POSITION_CALL()                 \
    r.sw(v0, arg5, sp);                      \
    r.lw(a1, pos_x, s0);                     \
    r.lw(a2, pos_y, s0);                     \
    r.lw(a3, pos_z, s0);                     \
    JAL(res_test_player_near_point, r.move(a0, s0))

// ---- blow window ----

PSX_ROUTINE(8013E6F4, 8013E734, 8013E7B0, 8013E7EC, 8013E7F4)
  BLOCK(0x8013E6F4, 14)
    r.addiu(sp, sp, -48);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(a1, v0, v1);
    r.lhu(v0, anim_entry::first, a1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, window_start);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013E73C, r.move(a0, s0));
  BLOCK(0x8013E72C, 2)                                // before the window: the animation step only
    JAL(res_step_actor_anim, r.nop());
  BLOCK(0x8013E734, 2)
    J(0x8013E7F4, r.nop());
  BLOCK(0x8013E73C, 6)
    r.lhu(v0, anim_entry::last, a1);
    r.nop();
    r.addiu(v0, v0, -window_end);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013E7F4, r.nop());
  BLOCK(0x8013E754, 23)                               // in the window: the blow's sphere
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, hold_clear);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, point, sp);
    r.sh(v1, point_y, sp);
    r.sh(a0, point_z, sp);
    r.lh(a2, point, sp);
    r.lh(a3, point_y, sp);
    r.lh(v0, point_z, sp);
    r.li(v1, blow_class_a);
    r.sw(v1, arg6, sp);
    r.li(v1, blow_class_b);
    r.sw(v1, arg7, sp);
    r.sw(v0, arg5, sp);
    r.move(a0, s0);
    r.li(a1, blow_radius);
    r.nop();
    JAL(res_actor_add_sphere, r.nop());
  BLOCK(0x8013E7B0, 9)                                // the cue frame, read again
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, -cue_before_last);
    BNE(v0, v1, 0x8013E7F4, r.nop());
  BLOCK(0x8013E7D4, 6)
    r.lhu(v0, point_y, sp);
    r.li(a0, blow_effect);
    r.addiu(v0, v0, blow_lift);
    r.sh(v0, point_y, sp);
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(0x8013E7EC, 2)
    JAL(res_play_sound, r.li(a0, blow_sound));
  BLOCK(0x8013E7F4, 4)
    r.lw(ra, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- state 4 entry ----

PSX_ROUTINE(8013E804)
  BLOCK(0x8013E804, 8)
    STATE_ANIM_LOAD(a0, close_state, close_anim);
    JR(ra, r.sh(v1, actor_rec::anim_frame, a0));
PSX_END

// ---- while suspended ----

PSX_ROUTINE(8013E824)
  BLOCK(0x8013E824, 4)
    r.lbu(v0, actor_rec::hit_timer, a0);
    r.nop();
    BEQ(v0, zero, 0x8013E840, r.li(v0, break_anim));
  BLOCK(0x8013E834, 3)                                // the hit timer runs: a hit would start 9
    r.li(v0, close_anim);
    JR(ra, r.sb(v0, actor_rec::anim_prev, a0));
  BLOCK(0x8013E840, 2)
    JR(ra, r.sb(v0, actor_rec::anim_prev, a0));
PSX_END

// ---- hit and contact reaction ----

PSX_ROUTINE(8013E848, 8013E8B0, 8013E8C0, 8013E8F8, 8013E908, 8013E954, 8013E95C)
  BLOCK(0x8013E848, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, hit_bit_hi);
    r.and_(v1, v0, v1);
    BEQ(v1, zero, 0x8013E8C8, r.lui(v1, hit_clear_hi));
  BLOCK(0x8013E870, 7)                                // a hit: bit 20 consumed
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013E8B8, r.li(v0, break_state));
  BLOCK(0x8013E88C, 9)                                // hit timer 0: breaking, 30 frames
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, break_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(break_anim), v1);
    r.move(a0, s0);
    r.li(a1, break_frames);
    JAL(res_run_actor_timer, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E8B0, 2)
    J(0x8013E968, r.nop());
  BLOCK(0x8013E8B8, 2)                                // the hit timer runs: the close attack
    JAL(enter_close_attack, r.move(a0, s0));
  BLOCK(0x8013E8C0, 2)
    J(0x8013E968, r.nop());
  BLOCK(0x8013E8C8, 4)                                // no hit: the one-time contact reaction
    r.lbu(v0, actor_rec::rest_on_contact, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E968, r.nop());
  BLOCK(0x8013E8D8, 5)
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, rest_link_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013E968, r.lhu(s1, actor_rec::link, s0));
  BLOCK(0x8013E8EC, 3)
    r.andi(s1, s1, body_id_mask);
    JAL(res_find_body, r.move(a0, s1));
  BLOCK(0x8013E8F8, 4)
    r.move(a0, s1);
    r.move(s1, v0);
    JAL(res_get_body_kind, r.nop());
  BLOCK(0x8013E908, 5)
    r.lh(v1, body_rec::class_a, s1);
    r.li(a0, ignored_class);
    r.andi(v1, v1, 0xFF00);
    BEQ(v1, a0, 0x8013E968, r.li(a0, ignored_kind));
  BLOCK(0x8013E91C, 2)
    BEQ(v0, a0, 0x8013E968, r.nop());
  BLOCK(0x8013E924, 12)                               // back to rest: the resting animation anim2
    REST_ANIM_START();
    r.move(a0, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_return_actor_idle, r.nop());
  BLOCK(0x8013E954, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013E95C, 3)
    r.sb(zero, actor_rec::rest_on_contact, s0);
    J(0x8013E96C, r.li(v0, 1));
  BLOCK(0x8013E968, 1)
    r.move(v0, zero);
  BLOCK(0x8013E96C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- state 1 entry ----

PSX_ROUTINE(8013E980)
  BLOCK(0x8013E980, 7)
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, idle_state);
    r.sb(v0, actor_rec::state, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lhu(v1, first_of(idle_anim), v1);
    JR(ra, r.sh(v1, actor_rec::anim_frame, a0));
PSX_END

// ---- watch from home ----

PSX_ROUTINE(8013E99C, 8013E9C8, 8013E9D8, 8013E9F8, 8013EA24)
  BLOCK(0x8013E99C, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.li(v0, near_range);
    r.sw(ra, 28, sp);
    NEAR_POSITION_CALL();
  BLOCK(0x8013E9C8, 2)
    BNE(v0, zero, 0x8013E9E0, r.li(v0, far_range));
  BLOCK(0x8013E9D0, 2)                                // within 0x400: the close attack
    JAL(enter_close_attack, r.move(a0, s0));
  BLOCK(0x8013E9D8, 2)
    J(0x8013EA28, r.nop());
  BLOCK(0x8013E9E0, 6)
    NEAR_POSITION_CALL();
  BLOCK(0x8013E9F8, 2)
    BNE(v0, zero, 0x8013EA28, r.move(a0, s0));
  BLOCK(0x8013EA00, 9)                                // within 0x800: the reach's wind-up
    STATE_ANIM_LOAD(s0, reach_state, reach_anim);
    r.move(a1, zero);
    JAL(set_attach_words, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013EA24, 1)
    r.sh(zero, actor_rec::move_result, s0);
  BLOCK(0x8013EA28, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
