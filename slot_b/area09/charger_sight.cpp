// The charger's view test, charge step, braking entry and sighting reaction (a0 = the
// actor_rec).
//
// 0x8013D648 view test (frame 40: s0 (the switch), s1 (the result), s2 (the distance, s16), s3
// (the actor) at sp+16..+28, ra at sp+32): v0 = res_test_player_in_view (90, 0xB50, distance)
// | res_test_other_in_view (the same) << 1, the second asked only with a2 non-zero.
// 0x8013D6C4 charge step (frame 32: s0 (the actor), s1 (the range) at sp+16, sp+20, ra at
// sp+24): res_actor_prepare_move (a1 s16, 0, a3 s8), res_move_actor, then v0 = the area test
// around actor_rec.pos (range s16, flag_8e) sign-extended from its low half.
// 0x8013D80C braking entry (frame 24: s0 at sp+16, ra at sp+20): state 4 with animation 8, vel
// x and z halved (toward zero), motion mode 1, sounds 152 and 180, a countdown of 31.
// 0x8013D8AC sighting reaction (frame 24: s0 at sp+16, ra at sp+20): the view test (0x600, 1):
// the player seen, the alert and a turn toward the route point; else the second reference
// seen, state 6 with animation 4, flags bit 6 inverted, res_actor_start_reaction (a1 0) and a
// turn away from it.
// 0x8013D7D4 alert entry (frame 24, ra at sp+16): state 2 with animation 2, sound 174.
// 0x8013D7B4 (frame 24, ra at sp+16) hands a0, a1 to 0x8013D730, the turn toward (a1 = 0) or
// away from the route point actor_rec.path + 8 flag_8e at the turn rate (frame 32: the
// stack-argument word at sp+16, ra at sp+24); the differences taken in 16 bits.
#include "psx_routine.h"
#include "guest/area09/charger.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_z = actor_rec::vel + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr int16_t cone_degrees = 90, cone_cosine = 0xB50;
constexpr int16_t brake_state = 4, brake_anim = 8, brake_mode = 1;
constexpr int16_t brake_sound_a = 152, brake_sound_b = 180, brake_countdown = 31;
constexpr int16_t alert_state = 2, alert_anim = 2, alert_sound = 174;
constexpr int16_t sight_range = 0x600, turn_state = 6, turn_anim = 4;
constexpr int16_t route_point_shift = 3, route_point_z = 4;
constexpr int16_t keep_bit6 = ~0x40;
}  // namespace

// 2 instructions: R := its low half, sign-extended.
#define SEXT16(R)            \
    r.sll(R, R, 16);         \
    r.sra(R, R, 16)

// 5 instructions with the delay slot: a view test (90 degrees, 0xB50) of the actor in s3
// within the distance in s2 by ROUTINE.
#define VIEW_CALL(ROUTINE)                   \
    r.move(a0, s3);                          \
    r.li(a1, cone_degrees);                  \
    r.li(a2, cone_cosine);                   \
    JAL(ROUTINE, r.move(a3, s2))

// 6 instructions: v0 := (V / 2, toward zero) stored to the halfword at OFF of the actor in s0;
// T is scratch.
#define HALVE_VEL(V, T, OFF)                 \
    r.lh(V, OFF, s0);                        \
    r.nop();                                 \
    r.srl(T, V, 31);                         \
    r.addu(V, V, T);                         \
    r.sra(V, V, 1);                          \
    r.sh(V, OFF, s0)

// ---- view test ----
PSX_ROUTINE(8013D648, 8013D680, 8013D69C)
  BLOCK(0x8013D648, 14)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.move(s3, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a2);
    r.sw(s2, 24, sp);
    r.sll(a1, a1, 16);
    r.sra(s2, a1, 16);
    r.sw(ra, 32, sp);
    r.sw(s1, 20, sp);
    r.li(a1, cone_degrees);
    r.li(a2, cone_cosine);
    JAL(res_test_player_in_view, r.move(a3, s2));
  BLOCK(0x8013D680, 2)
    BEQ(s0, zero, 0x8013D6A4, r.move(s1, v0));       // no second test
  BLOCK(0x8013D688, 5)
    VIEW_CALL(res_test_other_in_view);
  BLOCK(0x8013D69C, 2)
    r.sll(v0, v0, 1);
    r.or_(s1, s1, v0);
  BLOCK(0x8013D6A4, 8)
    r.move(v0, s1);
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- charge step ----
PSX_ROUTINE(8013D6C4, 8013D6F4, 8013D6FC, 8013D714)
  BLOCK(0x8013D6C4, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a2);
    r.sw(ra, 24, sp);
    SEXT16(a1);
    r.sll(a3, a3, 24);
    r.sra(a3, a3, 24);
    JAL(res_actor_prepare_move, r.move(a2, zero));
  BLOCK(0x8013D6F4, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013D6FC, 6)
    r.move(a0, s0);
    r.addiu(a1, s0, actor_rec::pos);
    r.sll(a2, s1, 16);
    r.sra(a2, a2, 16);
    JAL(res_actor_test_area, r.lbu(a3, actor_rec::flag_8e, s0));
  BLOCK(0x8013D714, 7)
    SEXT16(v0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- turn toward or away from the route point ----
PSX_ROUTINE(8013D730, 8013D7A4)
  BLOCK(0x8013D730, 12)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lbu(v0, actor_rec::flag_8e, a0);
    r.lw(v1, actor_rec::path, a0);
    r.sll(v0, v0, route_point_shift);
    r.addu(v1, v1, v0);
    r.lhu(t0, 0, v1);
    r.lhu(t1, route_point_z, v1);
    r.lhu(v0, pos_x, a0);
    r.lhu(v1, pos_z, a0);
    BNE(a1, zero, 0x8013D77C, r.nop());
  BLOCK(0x8013D760, 7)                                // toward: point - actor
    r.subu(a1, t0, v0);
    r.subu(a2, t1, v1);
    SEXT16(a1);
    r.sll(a2, a2, 16);
    J(0x8013D794, r.sra(a2, a2, 16));
  BLOCK(0x8013D77C, 6)                                // away: actor - point
    r.subu(a1, v0, t0);
    r.subu(a2, v1, t1);
    SEXT16(a1);
    SEXT16(a2);
  BLOCK(0x8013D794, 4)
    r.lh(v0, actor_rec::turn_rate, a0);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.sw(v0, 16, sp));
  BLOCK(0x8013D7A4, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013D7B4, 8013D7C4)
  BLOCK(0x8013D7B4, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(charger_turn, r.nop());
  BLOCK(0x8013D7C4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- alert entry ----
PSX_ROUTINE(8013D7D4, 8013D7FC)
  BLOCK(0x8013D7D4, 10)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, alert_state);
    r.sb(v0, actor_rec::state, a0);
    r.sb(v0, actor_rec::anim, a0);                    // animation 2, as the state
    r.lhu(v1, first_of(alert_anim), v1);
    r.li(a1, alert_sound);
    JAL(res_play_actor_sound, r.sh(v1, actor_rec::anim_frame, a0));
  BLOCK(0x8013D7FC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- braking entry ----
PSX_ROUTINE(8013D80C, 8013D878, 8013D884, 8013D890, 8013D89C)
  BLOCK(0x8013D80C, 27)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, brake_state);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, brake_anim);
    r.sb(v0, actor_rec::anim, a0);
    HALVE_VEL(v0, a1, actor_rec::vel);
    HALVE_VEL(v1, a1, vel_z);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(brake_anim), v0);
    r.li(a1, brake_mode);
    r.move(a0, s0);
    JAL(res_set_actor_motion_mode, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D878, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, brake_sound_a));
  BLOCK(0x8013D884, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, brake_sound_b));
  BLOCK(0x8013D890, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, brake_countdown));
  BLOCK(0x8013D89C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- sighting reaction ----
PSX_ROUTINE(8013D8AC, 8013D8C8, 8013D8E0, 8013D93C, 8013D94C)
  BLOCK(0x8013D8AC, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a1, sight_range);
    JAL(charger_view_test, r.li(a2, 1));
  BLOCK(0x8013D8C8, 3)
    r.andi(v1, v0, 1);
    BEQ(v1, zero, 0x8013D8E8, r.andi(v0, v0, 2));
  BLOCK(0x8013D8D4, 3)                                // the player seen: the alert, a turn toward
    r.move(a0, s0);
    JAL(charger_alert, r.nop());
  BLOCK(0x8013D8E0, 2)
    J(0x8013D940, r.move(a1, zero));
  BLOCK(0x8013D8E8, 2)
    BEQ(v0, zero, 0x8013D94C, r.li(v0, turn_state));
  BLOCK(0x8013D8F0, 19)                               // the second reference: the about-turn
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, turn_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(a0, v0, 6);                                 // bit 6 inverted
    r.andi(a0, a0, 1);
    r.xori(a0, a0, 1);
    r.sll(a0, a0, 6);
    r.li(a1, keep_bit6);
    r.and_(v0, v0, a1);
    r.or_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(a2, first_of(turn_anim), v1);
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_actor_start_reaction, r.sh(a2, actor_rec::anim_frame, s0));
  BLOCK(0x8013D93C, 1)
    r.li(a1, 1);
  BLOCK(0x8013D940, 3)
    r.move(a0, s0);
    JAL(charger_turn_call, r.nop());
  BLOCK(0x8013D94C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
