// Actor A's helpers, each called with the actor_rec in a0 by its update routine 0x8013DCA0 (or
// by one another).
//
// 0x8013D6A4, the attack's effect burst: the point P = (pos x + (25 work_vec x >> 8), pos y -
// 64, pos z + (25 work_vec z >> 8)) from the low halves of the position (16-bit stores) at
// sp+24; res_emit_effect (P, 0x801409C0, 1, 0, 0), res_emit_effect (P, 0x80140A14, 1, 0, 0),
// res_emit_effect_at (P, 0x80140A68), res_set_actor_motion_mode (actor, 2) and sound 121.
// Frame 48: the fifth argument at sp+16, s0 (the actor) +32, s1 (the definitions) +36, ra +40.
//
// 0x8013D780, the animation cue: res_test_within_radius (actor x - player x, actor z - player
// z, 4000) on every call; when it answers non-zero and the frame offset into the current
// animation (s1) is 15 or 49: res_set_actor_motion_mode (actor, 1) and sound 172. Frame 32: s0
// +16, s1 +20, ra +24.
//
// 0x8013D81C, the body release: res_unlink_body (gv_area15_body), res_remove_point_marker
// (gv_area15_marker), res_set_object_model (actor, 128), aux_count := 1, gv_area15_body_live
// := 0 (v0 left 0x80140000). Frame 24: s0 +16, ra +20.
//
// 0x8013D870, the contact check: while hit_timer is not 0 and the link word of
// gv_area15_body names kind 11: body := res_find_body (its low 12 bits), unchecked;
// res_test_body_contact (actor, body) non-zero breaks the actor (the debris burst 0x8013D16C,
// sound 77, the release), 0 hurts it (state 4 first, res_run_actor_timer (actor, 30), sound
// 106). Frame 24: s0 +16, ra +20.
//
// Both act only while gv_area15_body_live is 1 (a native check the guest code lacks): a body
// already released is not released again, so one break makes one burst and one unlink even
// when its link word still names the last contact, and a later event 4 unlinks nothing twice.
//
// 0x8013D918, the body placement: with flags bit 2 set, bit 13 cleared and the actor's x and
// z written into both attached objects (A at +0x74, B at +0x78); clear, bit 13 set. Then per
// axis m = (A + B) / 2 toward zero: the marker's halfword and the body's word (m
// sign-extended), the body's radius 150 and height 300 written between y and z; with the byte
// 0x800E77E5 at 2 or more res_draw_volume (gv_area15_body, 150, 300). Frame 24: ra +16.
#include "psx_routine.h"
#include "guest/area15/actor_a.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area15;

namespace {
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = player_x + 8;
static_assert(hi(player_x) == hi(player_z));
constexpr int16_t point = 24;                         // the effect point at sp+24
constexpr int16_t effect_lift = -64;
constexpr int16_t burst_motion = 2, cue_motion = 1;
constexpr int16_t cue_early = 15, cue_late = 49;
constexpr uint32_t body_link = gv_area15_body + body_rec::link;
constexpr uint32_t page = 0x80140000;                 // the page of the body, marker and flag
static_assert(hi(gv_area15_body) == hi(page) && hi(gv_area15_marker) == hi(page) &&
              hi(gv_area15_body_live) == hi(page) && lo(page) == 0);
constexpr int16_t body_off = lo(gv_area15_body), marker_off = lo(gv_area15_marker);
constexpr uint16_t show_flag = 0x4, placed_flag = 0x2000;
constexpr uint32_t volume_shown = 2;

// The carried body has been released: the contact check and the release leave it alone.
PSX_INLINE bool body_released(const Cpu& r) { return r.ctx->read32(gv_area15_body_live) != 1; }
}  // namespace

// 8 instructions: v1 := the low half of the position word at POS(s0) plus (25 v >> 8), v the
// s16 at VEC(s0): one axis of the effect point. 25 v formed as ((2v + v) x 8) + v; uses v0, a0.
#define EFFECT_AXIS(VEC, POS)      \
    r.lh(v0, VEC, s0);             \
    r.lhu(v1, POS, s0);            \
    r.sll(a0, v0, 1);              \
    r.addu(a0, a0, v0);            \
    r.sll(a0, a0, 3);              \
    r.addu(a0, a0, v0);            \
    r.sra(a0, a0, 8);              \
    r.addu(v1, v1, a0)

// 11 instructions: the midpoint of the attached objects' halfwords at OFF (A in a1, B in a2),
// toward zero: the marker's halfword and the body's word at their OFF (t1 = their page);
// FILL is the instruction after the loads.
#define MIDPOINT(OFF, FILL)                         \
    r.lh(v0, OFF, a1);                              \
    r.lh(v1, OFF, a2);                              \
    FILL;                                           \
    r.addu(v0, v0, v1);                             \
    r.srl(v1, v0, 31);                              \
    r.addu(v0, v0, v1);                             \
    r.sra(v0, v0, 1);                               \
    r.sh(v0, marker_off + (OFF), t1);               \
    r.sll(v0, v0, 16);                              \
    r.sra(v0, v0, 16);                              \
    r.sw(v0, body_off + 2 * (OFF), t1)

// ---- the attack's effect burst ----
PSX_ROUTINE(8013D6A4, 8013D72C, 8013D744, 8013D754, 8013D760, 8013D76C)
  BLOCK(0x8013D6A4, 34)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.lui(s1, hi(a15_attack_effects));
    r.addiu(s1, s1, lo(a15_attack_effects));
    r.sw(ra, 40, sp);
    EFFECT_AXIS(actor_rec::work_vec, actor_rec::pos);
    r.lhu(v0, actor_rec::pos + 4, s0);
    r.sh(v1, point, sp);
    r.addiu(v0, v0, effect_lift);
    r.sh(v0, point + 2, sp);
    EFFECT_AXIS(actor_rec::work_vec + 4, actor_rec::pos + 8);
    r.sh(v1, point + 4, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, point);
    r.move(a1, s1);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013D72C, 6)
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, point);
    r.addiu(a1, s1, effect_def_size);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013D744, 4)
    r.addiu(a0, sp, point);
    r.addiu(a1, s1, 2 * effect_def_size);
    JAL(res_emit_effect_at, r.nop());
  BLOCK(0x8013D754, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.li(a1, burst_motion));
  BLOCK(0x8013D760, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, a15_burst_sound));
  BLOCK(0x8013D76C, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the animation cue ----
PSX_ROUTINE(8013D780, 8013D7D8, 8013D7FC, 8013D808)
  BLOCK(0x8013D780, 22)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lui(v0, hi(player_x));
    r.lw(a0, actor_rec::pos, s0);
    r.lw(v1, lo(player_x), v0);
    r.lw(a1, actor_rec::pos + 8, s0);
    r.lw(v0, lo(player_z), v0);
    r.subu(a0, a0, v1);
    r.subu(a1, a1, v0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.li(a2, a15_cue_radius);
    r.subu(s1, v0, v1);                               // the frame offset
    JAL(res_test_within_radius, r.nop());
  BLOCK(0x8013D7D8, 2)
    BEQ(v0, zero, 0x8013D808, r.li(v0, cue_early));   // the player is far
  BLOCK(0x8013D7E0, 2)
    BEQ(s1, v0, 0x8013D7F0, r.li(v0, cue_late));
  BLOCK(0x8013D7E8, 2)
    BNE(s1, v0, 0x8013D808, r.nop());
  BLOCK(0x8013D7F0, 3)
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.li(a1, cue_motion));
  BLOCK(0x8013D7FC, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, a15_cue_sound));
  BLOCK(0x8013D808, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the body release ----
PSX_ROUTINE(8013D81C, 8013D838, 8013D844, 8013D850)
  BLOCK(0x8013D81C, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    if (body_released(r)) GOTO_BLOCK(0x8013D850);
    r.lui(a0, hi(gv_area15_body));
    JAL(res_unlink_body, r.addiu(a0, a0, lo(gv_area15_body)));
  BLOCK(0x8013D838, 3)
    r.lui(a0, hi(gv_area15_marker));
    JAL(res_remove_point_marker, r.addiu(a0, a0, lo(gv_area15_marker)));
  BLOCK(0x8013D844, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, a15_broken_model));
  BLOCK(0x8013D850, 8)
    r.li(v0, 1);
    r.sh(v0, actor_rec::aux_count, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.lui(v0, hi(gv_area15_body_live));
    r.sw(zero, lo(gv_area15_body_live), v0);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the contact check ----
// The body "carries the guest code from block 0x8013D8B4 on" and resumes "at any of them from 0x8013D8B4 on".
PSX_BODY_FROM(8013D870, 0x8013D8B4)
PSX_ROUTINE(8013D870, 8013D8B4, 8013D8C0, 8013D8D0, 8013D8DC, 8013D8E4, 8013D8FC, 8013D908)
  BLOCK(0x8013D870, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D908, r.nop());               // no check while the hit timer is 0
  BLOCK(0x8013D890, 6)
    if (body_released(r)) GOTO_BLOCK(0x8013D908);
    r.lui(a0, hi(body_link));
    r.lw(v0, lo(body_link), a0);
    r.li(v1, a15_contact_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013D908, r.nop());                 // no contact of kind 11
  BLOCK(0x8013D8A8, 3)
    r.lhu(a0, lo(body_link), a0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013D8B4, 3)
    r.move(a0, s0);
    JAL(res_test_body_contact, r.move(a1, v0));
  BLOCK(0x8013D8C0, 2)
    BEQ(v0, zero, 0x8013D8EC, r.li(v1, 4));
  BLOCK(0x8013D8C8, 2)                                // the break
    JAL(a15_debris_burst, r.move(a0, s0));
  BLOCK(0x8013D8D0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, a15_break_sound));
  BLOCK(0x8013D8DC, 2)
    JAL(a15_body_release, r.move(a0, s0));
  BLOCK(0x8013D8E4, 2)
    J(0x8013D908, r.nop());
  BLOCK(0x8013D8EC, 4)                                // hurt: state 4 for 30 frames
    r.sb(v1, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, a15_hurt_frames));
  BLOCK(0x8013D8FC, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, a15_hurt_sound));
  BLOCK(0x8013D908, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the body placement ----
// The body holds "only the last block", the return block 0x8013DA30.
PSX_BODY_FROM(8013D918, 0x8013DA30)
PSX_ROUTINE(8013D918, 8013DA30)
  BLOCK(0x8013D918, 9)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v1, actor_rec::flags, a0);
    r.lw(a1, actor_rec::attach, a0);
    r.lw(a2, actor_rec::attach_b, a0);
    r.andi(v0, v1, show_flag);
    r.li(t0, ~uint32_t{placed_flag});
    BEQ(v0, zero, 0x8013D970, r.nop());
  BLOCK(0x8013D93C, 13)                               // bit 2: the actor's x and z into both
    r.and_(v1, v1, t0);
    r.sw(v1, actor_rec::flags, a0);
    r.lhu(v0, actor_rec::pos, a0);
    r.nop();
    r.sh(v0, 0, a1);
    r.lhu(v0, actor_rec::pos + 8, a0);
    r.nop();
    r.sh(v0, 4, a1);
    r.lhu(v0, actor_rec::pos, a0);
    r.lhu(v1, actor_rec::pos + 8, a0);
    r.sh(v0, 0, a2);
    J(0x8013D978, r.sh(v1, 4, a2));
  BLOCK(0x8013D970, 2)
    r.ori(v1, v1, placed_flag);
    r.sw(v1, actor_rec::flags, a0);
  BLOCK(0x8013D978, 42)                               // body and marker at the midpoint
    r.lui(t1, hi(page));
    MIDPOINT(0, r.nop());
    MIDPOINT(2, r.li(t2, a15_body_radius));
    r.sh(t2, body_off + body_rec::radius, t1);
    r.li(t2, a15_body_height);
    r.sh(t2, body_off + body_rec::height, t1);
    MIDPOINT(4, r.lui(t3, hi(a15_volume_byte)));
    r.lbu(v0, lo(a15_volume_byte), t3);
    r.nop();
    r.sltiu(v0, v0, volume_shown);
    BNE(v0, zero, 0x8013DA30, r.nop());               // the volume not shown
  BLOCK(0x8013DA20, 4)
    r.addiu(a0, t1, body_off);
    r.li(a1, a15_body_radius);
    JAL(res_draw_volume, r.li(a2, a15_body_height));
  BLOCK(0x8013DA30, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef EFFECT_AXIS
#undef MIDPOINT
