// area14's escort flier: its update routine 0x80140070 (the resident actor loop calls it once
// per frame with the flier's actor_rec in a0; no result) and the five routines only it calls.
// The flier meets the leaping stomper through a14_stomper_present, a14_stomper_actor (read
// only once present) and a14_stomper_landed.
//
// 0x8013FE5C range test (flier, extra): 1 when (dx^2 + dz^2) < (2048 + extra)^2 with dx, dz
//   the flier's offset from the stomper, each product and the sum kept to their low 32 bits
//   and compared signed. Leaf: a2, a3, v1, hi and lo.
// 0x8013FEB0 trail: effect 4 at the flier (actor_point_effect.h).
// 0x8013FEF0 side flag: flags bit 19 := the sign bit of (hx - x)(S.z - z) - (S.x - x)(hz - z),
//   the flier's own home (hx, hz) against the stomper S, products and difference to 32 bits.
//   Leaf: t0, a1-a3, v0, v1, hi and lo.
// 0x8013FF58 take-off: the stomper's range_b - 512 and home x, z copied, res_init_actor_flight
//   (40), the side flag, heading := res_atan2(x - S home x, z - S home z) less a whole number
//   of turns (the remainder keeps the sign), state 2, animation 3, the 20-frame timer.
//   Frame 32: s0 (0x80140000) +16, s1 (the flier) +20, ra +24.
// 0x8014001C landing check: a14_stomper_landed set: the take-off, then animation 1 (the
//   launch) in place of 3 and the signal consumed. Frame 32: s0 (the flier) +16, s1
//   (0x80140000) +20, ra +24.
// 0x80140070: the set-up once (shadow 100, turn rate 182, state 1, animation 0, flags bit 12
//   cleared and bit 3 set, a pending landing signal cleared); res_param2 10 while the player
//   is less than 1536 above or below, else 0; the status check 0x8013D280 non-zero removes
//   the flier and ends the frame; res_actor_begin_frame, the landing check, then by the
//   state (2, then below 3 and 1, then 3; any other: nothing more):
//     1 waiting   the animation step; once the stomper is present, the take-off;
//     2 take-off  the animation step; the timer run out and the stomper nearer than 2048:
//                 state 3, animation 2;
//     3 flying    2348 or farther from the stomper: the take-off again; else the side flag,
//                 res_update_actor_flight(40), res_apply_actor_velocity and the trail.
//   Frame 32: s0 (the flier) +16, s1 (the state) +20, ra +24.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area14/actor_point_effect.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t done = 0x80140264;
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

struct Trail {
    static constexpr uint32_t code = a14_flier_trail;
    static constexpr int16_t kind = flier_trail_kind;
};
}  // namespace

// 5 instructions: the routine's frame released (s0 +16, s1 +20, ra +24 of 32 bytes).
#define FLIER_RETURN()    \
    r.lw(ra, 24, sp);     \
    r.lw(s1, 20, sp);     \
    r.lw(s0, 16, sp);     \
    JR(ra, r.addiu(sp, sp, 32))

PSX_ROUTINE(8013FE5C)
  BLOCK(0x8013FE5C, 21)
    r.lui(v0, hi(a14_stomper_actor));
    r.lw(v0, lo(a14_stomper_actor), v0);
    r.lw(a2, actor_rec::pos, a0);
    r.lw(v1, actor_rec::pos, v0);
    r.lw(a3, actor_rec::pos + 8, a0);
    r.lw(v0, actor_rec::pos + 8, v0);
    r.subu(a2, a2, v1);                               // dx
    r.mult(a2, a2);
    r.subu(a3, a3, v0);                               // dz
    r.addiu(a1, a1, flier_join);
    r.mflo(a2);
    r.nop();
    r.nop();
    r.mult(a3, a3);
    r.mflo(a3);
    r.addu(a2, a2, a3);
    r.nop();
    r.mult(a1, a1);
    r.mflo(v1);
    JR(ra, r.slt(v0, a2, v1));
PSX_END

PSX_ROUTINE_USING(8013FEB0, actor_point_effect<Trail>, 8013FEE0)

PSX_ROUTINE(8013FEF0)
  BLOCK(0x8013FEF0, 26)
    r.lui(v0, hi(a14_stomper_actor));
    r.lw(v0, lo(a14_stomper_actor), v0);
    r.lh(a1, actor_rec::home, a0);
    r.lw(a2, actor_rec::pos, a0);
    r.lw(v1, actor_rec::pos + 8, v0);
    r.lw(a3, actor_rec::pos + 8, a0);
    r.subu(a1, a1, a2);                               // hx - x
    r.lw(t0, actor_rec::pos, v0);
    r.subu(v1, v1, a3);                               // S.z - z
    r.mult(a1, v1);
    r.lh(v1, actor_rec::home + 4, a0);
    r.subu(t0, t0, a2);                               // S.x - x
    r.subu(v1, v1, a3);                               // hz - z
    r.mflo(a1);
    r.lw(a3, actor_rec::flags, a0);
    r.lui(a2, 0xFFF7);
    r.mult(t0, v1);
    r.ori(a2, a2, 0xFFFF);
    r.and_(a3, a3, a2);                               // bit 19 cleared
    r.mflo(v0);
    r.subu(v0, a1, v0);
    r.srl(v0, v0, 31);
    r.sll(v0, v0, 19);
    r.or_(v0, a3, v0);
    JR(ra, r.sw(v0, actor_rec::flags, a0));
PSX_END

PSX_ROUTINE(8013FF58, 8013FF9C, 8013FFA4, 8013FFC4, 80140008)
  BLOCK(0x8013FF58, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(a14_stomper_actor));
    r.lw(v1, lo(a14_stomper_actor), s0);
    r.sw(ra, 24, sp);
    r.lhu(v0, actor_rec::range_b, v1);
    r.nop();
    r.addiu(v0, v0, -flier_range_less);
    r.sh(v0, actor_rec::range_b, s1);
    r.lhu(v0, actor_rec::home, v1);
    r.lhu(v1, actor_rec::home + 4, v1);
    r.sh(v0, actor_rec::home, s1);
    r.sh(v1, actor_rec::home + 4, s1);
    JAL(res_init_actor_flight, r.li(a1, flier_flight));
  BLOCK(0x8013FF9C, 2)
    JAL(a14_flier_side, r.move(a0, s1));
  BLOCK(0x8013FFA4, 8)                                // heading from the stomper's home point
    r.lw(v1, lo(a14_stomper_actor), s0);
    r.lw(a0, actor_rec::pos, s1);
    r.lh(v0, actor_rec::home, v1);
    r.lw(a1, actor_rec::pos + 8, s1);
    r.lh(v1, actor_rec::home + 4, v1);
    r.subu(a0, a0, v0);
    JAL(res_atan2, r.subu(a1, a1, v1));
  BLOCK(0x8013FFC4, 2)
    BGEZ(v0, 0x8013FFD0, r.move(v1, v0));
  BLOCK(0x8013FFCC, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013FFD0, 14)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);                               // the remainder, with the sign of the angle
    r.sh(v0, actor_rec::heading, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.li(v0, 2);
    r.sb(v0, actor_rec::state, s1);
    r.li(v0, flier_anim_take_off);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v1, first_of(flier_anim_take_off), v1);
    r.move(a0, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
    JAL(res_run_actor_timer, r.li(a1, flier_take_off_frames));
  BLOCK(0x80140008, 5)
    FLIER_RETURN();
PSX_END

PSX_ROUTINE(8014001C, 80140044)
  BLOCK(0x8014001C, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(a14_stomper_landed));
    r.lw(v0, lo(a14_stomper_landed), s1);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    BEQ(v0, zero, 0x8014005C, r.sw(ra, 24, sp));     // no landing signal
  BLOCK(0x8014003C, 2)
    JAL(a14_flier_take_off, r.move(a0, s0));
  BLOCK(0x80140044, 6)                                // launched: animation 1, the signal consumed
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, flier_anim_launch);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(flier_anim_launch), v1);
    r.sw(zero, lo(a14_stomper_landed), s1);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8014005C, 5)
    FLIER_RETURN();
PSX_END

PSX_ROUTINE(80140070, 80140138, 80140148, 8014015C, 80140164, 801401A8, 801401CC, 801401D8, 801401EC,
            80140214, 80140224, 80140230, 80140238, 80140240, 80140250)
  BLOCK(0x80140070, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x801400E8, r.nop());               // set up already
  BLOCK(0x80140098, 20)                               // the set-up
    r.li(v0, flier_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, flier_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.li(v1, ~0x1000);
    r.and_(v0, v0, v1);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.lui(at, hi(a14_stomper_landed));
    r.sw(zero, lo(a14_stomper_landed), at);           // a signal pending from before is dropped
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, first_of(flier_anim_wait), v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x801400E8, 7)                                // res_param2 by the player's height
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.nop();
    r.subu(v1, v0, v1);
    BLTZ(v1, 0x80140110, r.nop());
  BLOCK(0x80140104, 3)
    r.slti(v0, v1, flier_near_height);
    J(0x80140118, r.nop());
  BLOCK(0x80140110, 2)
    r.negu(v1, v1);
    r.slti(v0, v1, flier_near_height);
  BLOCK(0x80140118, 2)
    BEQ(v0, zero, 0x80140128, r.nop());
  BLOCK(0x80140120, 2)
    J(0x8014012C, r.li(v0, flier_param2));
  BLOCK(0x80140128, 1)
    r.move(v0, zero);
  BLOCK(0x8014012C, 3)
    r.sb(v0, actor_rec::res_param2, s0);
    JAL(a14_status_check, r.nop());
  BLOCK(0x80140138, 2)
    BEQ(v0, zero, 0x80140150, r.move(a0, s0));
  BLOCK(0x80140140, 2)
    JAL(res_remove_actor, r.move(a1, zero));          // out of play: the frame ends
  BLOCK(0x80140148, 2)
    J(done, r.nop());
  BLOCK(0x80140150, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8014015C, 2)
    JAL(a14_flier_landing_check, r.move(a0, s0));
  BLOCK(0x80140164, 4)                                // by the state: 2, then 1, then 3
    r.lbu(s1, actor_rec::state, s0);
    r.li(v0, 2);
    BEQ(s1, v0, 0x801401C4, r.slti(v0, s1, 3));
  BLOCK(0x80140174, 2)
    BEQ(v0, zero, 0x8014018C, r.li(v0, 1));
  BLOCK(0x8014017C, 2)
    BEQ(s1, v0, 0x801401A0, r.nop());
  BLOCK(0x80140184, 2)
    J(done, r.nop());
  BLOCK(0x8014018C, 3)
    r.li(v0, 3);
    BNE(s1, v0, done, r.nop());
  BLOCK(0x80140198, 2)
    J(0x8014020C, r.move(a0, s0));

  // ---- 1: waiting ----
  BLOCK(0x801401A0, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x801401A8, 5)
    r.lui(v0, hi(a14_stomper_present));
    r.lw(v0, lo(a14_stomper_present), v0);
    r.nop();
    BNE(v0, zero, 0x80140248, r.move(a0, s0));        // the stomper is there: take off
  BLOCK(0x801401BC, 2)
    J(done, r.nop());

  // ---- 2: take-off ----
  BLOCK(0x801401C4, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x801401CC, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x801401D8, 2)
    BNE(v0, zero, done, r.nop());                     // the timer runs
  BLOCK(0x801401E0, 3)
    r.move(a0, s0);
    JAL(a14_flier_in_range, r.move(a1, zero));
  BLOCK(0x801401EC, 2)
    BEQ(v0, zero, done, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x801401F4, 6)                                // near: flying, animation 2 (the state in s1)
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, s0);
    r.sb(s1, actor_rec::anim, s0);
    r.lhu(v1, first_of(flier_anim_fly), v1);
    J(done, r.sh(v1, actor_rec::anim_frame, s0));

  // ---- 3: flying (a0 = the flier) ----
  BLOCK(0x8014020C, 2)
    JAL(a14_flier_in_range, r.li(a1, flier_stray));
  BLOCK(0x80140214, 2)
    BEQ(v0, zero, 0x80140248, r.move(a0, s0));        // strayed: take off again
  BLOCK(0x8014021C, 2)
    JAL(a14_flier_side, r.nop());
  BLOCK(0x80140224, 3)
    r.move(a0, s0);
    JAL(res_update_actor_flight, r.li(a1, flier_flight));
  BLOCK(0x80140230, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(0x80140238, 2)
    JAL(a14_flier_trail, r.move(a0, s0));
  BLOCK(0x80140240, 2)
    J(done, r.nop());
  BLOCK(0x80140248, 2)                                // states 1 and 3: the take-off (a0 set)
    JAL(a14_flier_take_off, r.nop());
  BLOCK(0x80140250, 5)
    FLIER_RETURN();
  BLOCK(done, 5)
    FLIER_RETURN();
PSX_END
