// The dropping sentry's parts beside its update routine, and the two routines both large
// actors share.
//
// Effect bursts (0x8013EB6C, a0 = the actor): eight effects of kind 0x2B on a ring around the
// attached point (actor_rec.attach, read once): per effect a draw from gv_rand_seed gives the
// angle (k x 4096 / 255, 4096 passed as it is), a second one from that value the radius
// (S >> 10) + 180, a third the height 7 k above the point; x and z are the point's plus
// (cos, sin x radius) >> 12, each stored as 16 bits. Frame 48 bytes: the point at sp+16, s0
// (angle), s1 (radius), s2 (0x800B0000), s3 (effects left), s4 (the attached record) at
// sp+24..40, ra at sp+44.
//
// Shadow (0x8013EC9C, a0 = s32 x, y, z, a1 = size): res_draw_shadow(point, the floor under it
// as s16, size, the scratchpad word 0x1F8003FC). Frame 32: s0 (point), s1 (size), ra.
//
// Body upkeep (0x8013ECF8, a0 = the sentry): its body (actor_rec.sphere) follows the attached
// point, 25 below it; in state 2 with flags bit 2 clear, on frames first + 17 to first + 21 of
// the current animation, the strike sphere (200, the point, classes 1 and 0x203); the shadow
// of size 180; at debug level 2 or more the body's volume. A sentry that has no body (its
// set-up found every slot taken) is left alone: there is nothing to move, and the guest
// would write through a null record. Frame 56: stack arguments at sp+16..24, the volume
// point at sp+32, s0 (the body) at sp+48, ra at sp+52.
//
// Hit response (0x8013EE1C, a0 = the sentry; v0 20 when hit, else 0): with hit_mark 0 and a
// body touched by link kind 11: a turn toward the player at once, res_find_body on the link's
// id and res_test_body_contact; 0: state 3, animation 3; else type 0x2C: state 8; other types:
// state 4, animation 2, hit_timer 4, vel y -160 and one more sentry aloft (the fourth sets
// the hold); then the hit effect at the body, sounds 0x15 and 0xB8, hit_mark 20. A sentry
// without a body takes no hit. Frame 48: the turn's rate at sp+16, the effect point at
// sp+24, s0 (the actor) at sp+32, s1 (the body) at sp+36, ra at sp+40.
//
// Body slot (0x8013EF98, a0 = the actor, a1 = slot 0..4): the slot's position from the
// actor, radius 150, height 250, classes 0 and 0xC000; actor_rec.sphere := the slot (in the
// call's delay slot), res_link_body(4, slot, actor). Frame 24: ra at sp+16.
//
// Heading (0x8013F010, a0 = the sentry): angle2 := (k x 4096 / 255) mod 4096 with work_vec
// x, z its cosine and sine; anim_frame := first + k2 (last - first) / 255 of the current
// animation. Frame 32: s0 (actor), s1 (0x800B0000), s2 (the divisor constant), ra.
//
// Release check (0x8013F138, a0 = the sentry): type 0x70 looks at the hit_timer of the table
// entry its first +0xCA byte names, type 0x2C at its own; 0 unlinks the body and withdraws
// the attached point's marker (every frame it holds). A sentry without a body (its set-up
// found every slot taken) has nothing to unlink, but its set-up registered the marker all the
// same: the marker is withdrawn. Frame 24: s0 (actor), ra.
//
// Set-up (0x8013F1D0, a0 = the sentry): turn rate 22, height -2800, home y - 650, no
// shadow, vel y 0; type 0x2C: hit_timer 12, res_param2 15, state 1 on its post; others:
// hit_timer 4, res_param2 0, state 6, 3120 above it; animation 0, flags bit 13, the attached
// object (11, -1), body slot ov_next_body_slot (then one more), the point marker, a random
// heading, wait 0. With the five slots taken the sentry gets no body (sphere 0) and the
// counter stays: the guest would fill and link a record lying on the group words behind the
// slots. Frame 32: s0 (0x80140000), s1 (actor), ra.
#include "psx_routine.h"
#include "guest/area04/large.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "slot_b/area04/large_code.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t first_frame = anim_entry::first, last_frame = anim_entry::last;
constexpr int16_t hit_mark = 0x84;                      // u8: no hit is taken while non-zero
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = player_x + 8;
static_assert(hi(player_x) == hi(player_z));
static_assert(hi(ov_sentry_hold) == hi(ov_sentries_aloft) && hi(ov_sentry_hold) == hi(ov_next_body_slot));

constexpr uint16_t div255_hi = 0x8080, div255_lo = 0x8081;   // x / 255 by multiplication
constexpr int16_t burst_kind = 0x2B, burst_count = 8, burst_radius = 180, burst_rise = 7;
constexpr int16_t strike_lo = 16, strike_span = 6, strike_radius = 200;
constexpr int16_t strike_class_a = 1, strike_class_b = 0x203;
constexpr int16_t body_lift = 25, sentry_shadow = 180;
constexpr int16_t contact_kind = 11, hit_rate = 0x1000, hit_mark_set = 20;
constexpr int16_t recoil_state = 3, recoil_anim = 3, dying_state = 8;
constexpr int16_t knocked_state = 4, knocked_anim = 2, knocked_hit_timer = 4, knocked_vel = -160;
constexpr int16_t aloft_hold = 4;
constexpr int16_t hit_sound = 0x15, hit_sound_b = 0xB8;
constexpr int16_t body_list = 4, body_radius = 150, body_height = 250;
constexpr uint16_t body_class_b = 0xC000;
constexpr uint32_t body_slot_end = large_body_slot_count;
constexpr int16_t lone_hit_timer = 12, lone_param2 = 15, lone_state = 1;
constexpr int16_t group_hit_timer = 4, group_state = 6, group_hang = -3120;
constexpr int16_t sentry_turn_rate = 22, sentry_height = -2800, sentry_lift = -650;
constexpr int16_t attach_kind = 11;
constexpr uint16_t sentry_flags = 0x2000;

// The set-up's slot index (a1, just loaded) lies past the five body slots.
PSX_INLINE bool no_slot_left(Cpu& r) { return r.get(a1) >= body_slot_end; }
// The counter (v0, just loaded) lies past the five body slots: it stays as it is.
PSX_INLINE bool counter_kept(Cpu& r) { return r.get(v0) >= body_slot_end; }
// The sentry has no body (its record, just loaded into `body`).
PSX_INLINE bool no_body(Cpu& r, Reg body) { return r.get(body) == 0; }
}  // namespace

// ---- effect bursts ----

PSX_ROUTINE(8013EB6C, 8013EBFC, 8013EC4C, 8013EC74)
  BLOCK(0x8013EB6C, 10)
    r.addiu(sp, sp, -48);
    r.sw(s3, 36, sp);
    r.li(s3, burst_count);
    r.sw(s2, 32, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(s4, 40, sp);
    r.lw(s4, actor_rec::attach, a0);
    r.sw(ra, 44, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
  BLOCK(0x8013EB94, 26)                               // one effect: its angle and radius
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s2, r.nop());
    r.andi(v1, v0, 0xFFFF);
    r.srl(v1, v1, 8);
    r.sll(v1, v1, 12);
    r.lui(t0, div255_hi);
    r.ori(t0, t0, div255_lo);
    DIV255(s0, v1, t0, t0);
    SEED_STEP(v0, v1, lo(gv_rand_seed), s2);           // the next draw from the one just made
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 10);
    r.addiu(s1, v0, burst_radius);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013EBFC, 20)                               // x and the height
    r.mult(v0, s1);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s2, r.move(a0, s0));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v1, v0, 3);
    r.subu(v0, v1, v0);
    r.lhu(v1, 2, s4);
    r.mflo(a1);
    r.subu(v1, v1, v0);
    r.sh(v1, 18, sp);
    r.lhu(v0, 0, s4);
    r.sra(a1, a1, 12);
    r.addu(v0, v0, a1);
    JAL(res_sin, r.sh(v0, 16, sp));
  BLOCK(0x8013EC4C, 10)                               // z, then the effect
    r.mult(v0, s1);
    r.addiu(s3, s3, -1);
    r.lhu(v1, 4, s4);
    r.li(a0, burst_kind);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, 20, sp);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013EC74, 2)
    BGTZ(s3, 0x8013EB94, r.nop());
  BLOCK(0x8013EC7C, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- shadow under a point ----

PSX_ROUTINE(8013EC9C, 8013ECC8, 8013ECE4)
  BLOCK(0x8013EC9C, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
    r.lw(a0, 0, s0);
    r.lw(a1, 4, s0);
    r.lw(a2, 8, s0);
    JAL(res_get_floor_height, r.nop());
  BLOCK(0x8013ECC8, 7)
    r.move(a0, s0);
    r.sll(v0, v0, 16);
    r.sra(a1, v0, 16);
    r.move(a2, s1);
    r.lui(v0, hi(gv_sp_ground_word));
    JAL(res_draw_shadow, r.lw(a3, lo(gv_sp_ground_word), v0));
  BLOCK(0x8013ECE4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the sentry's body upkeep ----

PSX_ROUTINE(8013ECF8, 8013EDB4, 8013EDC0, 8013EE0C)
  BLOCK(0x8013ECF8, 19)
    r.addiu(sp, sp, -56);
    r.sw(s0, 48, sp);
    r.sw(ra, 52, sp);
    r.lw(v1, actor_rec::attach, a0);
    r.lw(s0, actor_rec::sphere, a0);
    if (no_body(r, s0)) GOTO_BLOCK(0x8013EE0C);
    r.lh(v0, 0, v1);
    r.nop();
    r.sw(v0, body_rec::pos, s0);
    r.lh(v0, 2, v1);
    r.nop();
    r.addiu(v0, v0, body_lift);
    r.sw(v0, body_rec::pos + 4, s0);
    r.lh(v0, 4, v1);
    r.nop();
    r.sw(v0, body_rec::pos + 8, s0);
    r.lbu(v0, actor_rec::state, a0);
    r.li(a1, 2);
    BNE(v0, a1, 0x8013EDB4, r.nop());                 // no strike running
  BLOCK(0x8013ED44, 5)
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 4);
    BNE(v0, zero, 0x8013EDB4, r.nop());
  BLOCK(0x8013ED58, 10)
    ANIM_ENTRY(v0, a1, a0);
    r.lhu(v0, first_frame, v0);
    r.lhu(a1, actor_rec::anim_frame, a0);
    r.addiu(v0, v0, strike_lo);
    r.slt(a2, v0, a1);                                // first + 16 < frame
    BEQ(a2, zero, 0x8013EDB4, r.addiu(v0, v0, strike_span));
  BLOCK(0x8013ED80, 3)
    r.slt(v0, a1, v0);                                // frame < first + 22
    BEQ(v0, zero, 0x8013EDB4, r.li(a1, strike_radius));
  BLOCK(0x8013ED8C, 10)                               // the strike sphere at the point
    r.lh(a2, 0, v1);
    r.lh(a3, 2, v1);
    r.lh(v0, 4, v1);
    r.li(t0, strike_class_a);
    r.sw(t0, 20, sp);
    r.li(t0, strike_class_b);
    r.sw(t0, 24, sp);
    r.sw(v0, 16, sp);
    JAL(res_actor_add_sphere_alt, r.nop());
  BLOCK(0x8013EDB4, 3)
    r.move(a0, s0);
    JAL(large_shadow, r.li(a1, sentry_shadow));
  BLOCK(0x8013EDC0, 6)
    UNLESS_VOLUMES_SHOWN(0x8013EE0C);
  BLOCK(0x8013EDD8, 13)                               // the body's volume
    r.lw(v0, body_rec::pos, s0);
    r.nop();
    r.sw(v0, 32, sp);
    r.lw(v0, body_rec::pos + 4, s0);
    r.nop();
    r.sw(v0, 36, sp);
    r.lw(v0, body_rec::pos + 8, s0);
    r.lh(a1, body_rec::radius, s0);
    r.lh(a2, body_rec::height, s0);
    r.sw(v0, 40, sp);
    r.addiu(a0, sp, 32);
    JAL(res_draw_volume, r.nop());
  BLOCK(0x8013EE0C, 4)
    r.lw(ra, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- the sentry's hit response ----

PSX_ROUTINE(8013EE1C, 8013EE98, 8013EEA4, 8013EEB0, 8013EF64, 8013EF70, 8013EF7C)
  BLOCK(0x8013EE1C, 10)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.lw(s1, actor_rec::sphere, s0);
    r.sw(ra, 40, sp);
    if (no_body(r, s1)) {
        r.move(v0, zero);
        GOTO_BLOCK(0x8013EF84);
    }
    r.lbu(v0, hit_mark, s0);
    r.nop();
    BNE(v0, zero, 0x8013EF84, r.move(v0, zero));      // marked: no hit
  BLOCK(0x8013EE44, 5)
    r.lw(v0, body_rec::link, s1);
    r.li(v1, contact_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013EF84, r.move(v0, zero));
  BLOCK(0x8013EE58, 16)                               // face the player at once
    r.lui(v0, hi(player_x));
    r.lhu(a1, lo(player_x), v0);
    r.lhu(a2, lo(player_z), v0);
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_z, s0);
    r.subu(a1, a1, v0);
    r.subu(a2, a2, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.li(v0, hit_rate);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013EE98, 3)
    r.lw(a0, body_rec::link, s1);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013EEA4, 3)
    r.move(a0, s0);
    JAL(res_test_body_contact, r.move(a1, v0));
  BLOCK(0x8013EEB0, 2)
    BNE(v0, zero, 0x8013EEDC, r.nop());
  BLOCK(0x8013EEB8, 9)                                // no contact: recoil
    r.li(v0, recoil_state);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_entry::size * recoil_anim + first_frame, v0);
    r.nop();
    J(0x8013EF44, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013EEDC, 4)
    r.lbu(v1, actor_rec::type, s0);
    r.li(v0, sentry_lone_type);
    BNE(v1, v0, 0x8013EEF8, r.li(v0, knocked_state));
  BLOCK(0x8013EEEC, 3)                                // the lone sentry dies of it
    r.li(v0, dying_state);
    J(0x8013EF44, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x8013EEF8, 17)                               // knocked up, one more in the air
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, knocked_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_entry::size * knocked_anim + first_frame, v0);
    r.li(v1, knocked_hit_timer);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.li(v0, knocked_vel);
    r.sb(v1, actor_rec::hit_timer, s0);
    r.sh(v0, vel_y, s0);
    r.lui(v1, hi(ov_sentries_aloft));
    r.lw(v0, lo(ov_sentries_aloft), v1);
    r.li(a1, aloft_hold);
    r.addiu(v0, v0, 1);
    BNE(v0, a1, 0x8013EF44, r.sw(v0, lo(ov_sentries_aloft), v1));
  BLOCK(0x8013EF3C, 2)                                // the fourth sets the hold
    r.li(v0, 1);
    r.sw(v0, lo(ov_sentry_hold), v1);
  BLOCK(0x8013EF44, 8)                                // the hit effect at the body
    r.lhu(v0, body_rec::pos, s1);
    r.lhu(v1, body_rec::pos + 4, s1);
    r.lhu(a1, body_rec::pos + 8, s1);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a1, 28, sp);
    JAL(res_spawn_hit_effect, r.addiu(a0, sp, 24));
  BLOCK(0x8013EF64, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, hit_sound));
  BLOCK(0x8013EF70, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, hit_sound_b));
  BLOCK(0x8013EF7C, 2)
    r.li(v0, hit_mark_set);
    r.sb(v0, hit_mark, s0);
  BLOCK(0x8013EF84, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- a large actor's body slot ----

PSX_ROUTINE(8013EF98, 8013F000)
  BLOCK(0x8013EF98, 26)
    r.addiu(sp, sp, -24);
    r.move(a2, a0);
    r.sll(v0, a1, 3);
    r.subu(v0, v0, a1);
    r.sll(v0, v0, 3);                                 // 56 x slot
    r.lui(v1, hi(ov_large_body_slots));
    r.addiu(v1, v1, lo(ov_large_body_slots));
    r.sw(ra, 16, sp);
    r.addu(a1, v0, v1);
    r.lw(v0, pos_x, a2);
    r.nop();
    r.sw(v0, body_rec::pos, a1);
    r.lw(v0, pos_y, a2);
    r.li(v1, body_class_b);
    r.sw(v0, body_rec::pos + 4, a1);
    r.li(v0, body_radius);
    r.sh(v1, body_rec::class_b, a1);
    r.sh(v0, body_rec::radius, a1);
    r.li(v0, body_height);
    r.sh(zero, body_rec::class_a, a1);
    r.lw(v1, pos_z, a2);
    r.sh(v0, body_rec::height, a1);
    r.li(a0, body_list);
    r.sw(v1, body_rec::pos + 8, a1);
    JAL(res_link_body, r.sw(a1, actor_rec::sphere, a2));
  BLOCK(0x8013F000, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- random heading and animation phase ----

PSX_ROUTINE(8013F010, 8013F094, 8013F0A0)
  BLOCK(0x8013F010, 26)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_rand_seed));
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.lui(s2, div255_hi);
    r.ori(s2, s2, div255_lo);
    r.sw(ra, 28, sp);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 12);
    DIV255(v0, v0, s2, t0);
    BGEZ(v0, 0x8013F07C, r.move(v1, v0));             // the remainder of a division by 4096
  BLOCK(0x8013F078, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013F07C, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(a0, v0, v1);
    r.sh(a0, actor_rec::angle2, s0);
    JAL(res_cos, r.nop());
  BLOCK(0x8013F094, 3)
    r.sh(v0, dir_x, s0);
    JAL(res_sin, r.lh(a0, actor_rec::angle2, s0));
  BLOCK(0x8013F0A0, 35)
    r.sh(v0, dir_z, s0);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(a0, v0, 8);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v1, v0, v1);
    r.lhu(v0, first_frame, v1);
    r.lhu(v1, last_frame, v1);
    r.nop();
    r.subu(v1, v1, v0);
    r.mult(a0, v1);
    r.mflo(a0);
    r.nop();
    r.nop();
    DIV255(a0, a0, s2, t0);
    r.addu(v0, v0, a0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the release check ----

PSX_ROUTINE(8013F138, 8013F1B4, 8013F1C0)
  BLOCK(0x8013F138, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, actor_rec::type, a0);
    r.li(v0, sentry_kind);
    BNE(v1, v0, 0x8013F180, r.li(v0, sentry_lone_type));
  BLOCK(0x8013F158, 10)                               // the table entry its +0xCA byte names
    r.lb(v0, actor_rec::offset_ca, s0);
    r.nop();
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);                                 // 228 x index
    r.lui(v0, hi(gv_actor_table + actor_rec::hit_timer));
    J(0x8013F190, r.addu(a0, a0, v0));
  BLOCK(0x8013F180, 2)
    BNE(v1, v0, 0x8013F1C0, r.nop());                 // neither type: never
  BLOCK(0x8013F188, 2)
    J(0x8013F194, r.lbu(v0, actor_rec::hit_timer, s0));
  BLOCK(0x8013F190, 1)
    r.lbu(v0, lo(gv_actor_table + actor_rec::hit_timer), a0);
  BLOCK(0x8013F194, 3)
    r.nop();
    BNE(v0, zero, 0x8013F1C0, r.nop());
  BLOCK(0x8013F1A0, 5)
    r.lw(a0, actor_rec::sphere, s0);
    if (no_body(r, a0)) GOTO_BLOCK(0x8013F1B4);      // nothing to unlink: the marker still goes
    r.nop();
    r.nop();
    JAL(res_unlink_body, r.nop());
  BLOCK(0x8013F1B4, 3)
    r.lw(a0, actor_rec::attach, s0);
    JAL(res_remove_point_marker, r.nop());
  BLOCK(0x8013F1C0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the set-up ----

PSX_ROUTINE(8013F1D0, 8013F284, 8013F298, 8013F2AC, 8013F2B4)
  BLOCK(0x8013F1D0, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.li(v0, sentry_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s1);
    r.li(v0, sentry_height);
    r.sh(v0, actor_rec::height, s1);
    r.lhu(v0, home_y, s1);
    r.lbu(v1, actor_rec::type, s1);
    r.addiu(v0, v0, sentry_lift);
    r.sh(v0, home_y, s1);
    r.sh(zero, actor_rec::shadow_size, s1);
    r.li(v0, sentry_lone_type);
    BNE(v1, v0, 0x8013F238, r.sh(zero, vel_y, s1));
  BLOCK(0x8013F214, 9)                                // on its post
    r.li(v0, lone_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s1);
    r.li(v0, lone_param2);
    r.sb(v0, actor_rec::res_param2, s1);
    r.li(v0, lone_state);
    r.sb(v0, actor_rec::state, s1);
    r.lh(v0, home_y, s1);
    J(0x8013F25C, r.sw(v0, pos_y, s1));
  BLOCK(0x8013F238, 9)                                // held aloft
    r.li(v0, group_hit_timer);
    r.sb(v0, actor_rec::hit_timer, s1);
    r.sb(zero, actor_rec::res_param2, s1);
    r.li(v0, group_state);
    r.sb(v0, actor_rec::state, s1);
    r.lh(v0, home_y, s1);
    r.nop();
    r.addiu(v0, v0, group_hang);
    r.sw(v0, pos_y, s1);
  BLOCK(0x8013F25C, 10)
    r.lw(v0, actor_rec::flags, s1);
    r.sb(zero, actor_rec::anim, s1);
    r.ori(v0, v0, sentry_flags);
    r.sw(v0, actor_rec::flags, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.li(a2, -1);
    r.lhu(v1, first_frame, v1);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.sh(v1, actor_rec::anim_frame, s1));
  BLOCK(0x8013F284, 5)
    r.sw(v0, actor_rec::attach, s1);
    r.lui(s0, hi(ov_next_body_slot));
    r.lw(a1, lo(ov_next_body_slot), s0);
    if (no_slot_left(r)) {
        r.sw(zero, actor_rec::sphere, s1);
        GOTO_BLOCK(0x8013F298);
    }
    JAL(large_link_body, r.move(a0, s1));
  BLOCK(0x8013F298, 5)
    r.lw(v0, lo(ov_next_body_slot), s0);
    r.lw(a0, actor_rec::attach, s1);
    if (counter_kept(r)) r.nop();
    else r.addiu(v0, v0, 1);
    JAL(res_add_point_marker, r.sw(v0, lo(ov_next_body_slot), s0));
  BLOCK(0x8013F2AC, 2)
    JAL(sentry_heading, r.move(a0, s1));
  BLOCK(0x8013F2B4, 6)
    r.sh(zero, actor_rec::wait, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
