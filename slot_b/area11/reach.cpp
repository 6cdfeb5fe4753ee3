// The large actor's reach and its two attached objects (actor_rec.attach +0x74, +0x78).
//
// Attached-object words (0x8013E2A4, a0 = actor, a1 = flag; a leaf): flag 0 gives both objects
// the set-up's pose (kind 17 with ids 215 and 217), any other flag the close attack's (kind 16
// with id 202, then kind 17 with id 0). The record pointer is read again before each store, in
// the order first kind, first id, second kind, second id.
//
// Puffs and strike sphere (0x8013E310, a0 = actor, a1 = an s16 x, y, z point, a2 = spread, a3 =
// radius word): res_spawn_puffs(point, spread, 4, 0x645050); for a non-zero radius word the
// point is lowered by 128 (its y raised in place), res_actor_add_sphere_at(actor, point, radius
// as s16) made, the body kept in actor_rec.sphere, its body_rec.direction x and z set to
// -work_vec x and -work_vec z (y and the fourth halfword as the resident program left them),
// and the point put back. Frame 32: s0 (actor), s1 (point), s2 (radius) at sp+16..24, ra at
// sp+28.
//
// Aim (0x8013E3B4, a0 = actor): gv_reach_tip := the midpoint of the objects (each axis the s16
// sum halved toward zero), gv_reach_step := the player's position (low halves) less the
// midpoint, 125 lower in y, as 16-bit differences; res_normalize_vector(step, step); then each
// step component c := (15 c) >> 10, about 60 long. Frame 24: s0 (&gv_reach_tip) at sp+16, ra at
// sp+20. The scaling and the return after the normalise call take 19 instructions.
//
// Reach's hold (0x8013E49C, a0 = actor, a1 = origin point): until the animation stands at its
// last frame the tip is aimed again; from then on it moves by gv_reach_step (16-bit, wrapping).
// Contact 6 of the actor's sphere: state 2 and flags bit 0. Then puffs and a radius-120 sphere
// at the tip and res_run_pool_entry(origin, tip, low half of main_rec.frame_count). Frame 32:
// s0 (actor, then &gv_reach_tip), s1 (origin) at sp+16, sp+20, ra at sp+24.
//
// Reach handling (0x8013E580, a0 = actor): the midpoint at sp+16 every call; state 6: puffs
// and a strike sphere of radius 120 - 24 hit_count (none for 0) at the midpoint, flags bit 0
// cleared; state 7: the hold from the midpoint; other states with flags bit 0 set: while the
// sphere reports contact 6 and the level test gives 0 (low half), puffs and the radius-120
// sphere at the unmoving tip and the pool effect from the midpoint; otherwise the looping
// sound stopped and bit 0 cleared. Frame 32: midpoint at sp+16, s0 (actor, in the hold then
// &gv_reach_tip) at sp+24, ra at sp+28.
#include "psx_routine.h"
#include "guest/area11/reach.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "slot_b/area11/reach_steps.h"

using namespace psx;
using namespace area11;

namespace {
constexpr int16_t first_obj = actor_rec::attach, second_obj = actor_rec::attach_b;
constexpr int16_t obj_x = attach_rec::point, obj_y = attach_rec::point + 2, obj_z = attach_rec::point + 4;
constexpr int16_t obj_kind = attach_rec::kind, obj_id = attach_rec::id;
constexpr int16_t tip_x = lo(gv_reach_tip), tip_y = tip_x + 2, tip_z = tip_x + 4;
constexpr int16_t step_x = reach_step_off, step_y = step_x + 2, step_z = step_x + 4;
constexpr int16_t dir_x = body_rec::direction, dir_z = body_rec::direction + 4;
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t frame_word = gv_main + main_rec::frame_count;   // its low half
constexpr int16_t strike_state = 6, hold_state = 7, contact_hold_state = 2;
constexpr int16_t hold_bit = 1, hold_clear = ~hold_bit;
constexpr int16_t mid = 16, mid_y = mid + 2, mid_z = mid + 4;
static_assert(hi(player_x) == hi(player_z));
}  // namespace

// 5 instructions: the step component at OFF (s0 = &gv_reach_tip) scaled to (15 c) >> 10.
#define SCALE_STEP(OFF)                      \
    r.lh(v0, OFF, s0);                       \
    r.sll(v1, v0, 4);                        \
    r.subu(v1, v1, v0);                      \
    r.sra(v1, v1, step_shift);               \
    r.sh(v1, OFF, s0)

// 6 instructions with the call: puffs and the radius-120 sphere at the tip for the actor in s0,
// s0 then holding &gv_reach_tip.
#define TIP_SPHERE_CALL()                    \
    r.move(a0, s0);                          \
    r.lui(s0, hi(gv_reach_tip));             \
    r.addiu(s0, s0, lo(gv_reach_tip));       \
    r.move(a1, s0);                          \
    r.li(a2, tip_radius);                    \
    JAL(puffs_and_sphere, r.li(a3, tip_radius))

// ---- attached-object words ----

PSX_ROUTINE(8013E2A4)
  BLOCK(0x8013E2A4, 2)
    BNE(a1, zero, 0x8013E2DC, r.li(v1, reach_kind));
  BLOCK(0x8013E2AC, 12)                               // flag 0: the set-up's pose
    r.lw(v0, first_obj, a0);
    r.li(a1, first_reach_id);
    r.sh(v1, obj_kind, v0);
    r.lw(v0, first_obj, a0);
    r.nop();
    r.sh(a1, obj_id, v0);
    r.lw(v0, second_obj, a0);
    r.li(a1, second_reach_id);
    r.sh(v1, obj_kind, v0);
    r.lw(v0, second_obj, a0);
    JR(ra, r.sh(a1, obj_id, v0));
  BLOCK(0x8013E2DC, 13)                               // the close attack's pose
    r.lw(v0, first_obj, a0);
    r.li(a1, blow_kind);
    r.sh(a1, obj_kind, v0);
    r.lw(v0, first_obj, a0);
    r.li(a1, blow_id);
    r.sh(a1, obj_id, v0);
    r.lw(v0, second_obj, a0);
    r.nop();
    r.sh(v1, obj_kind, v0);
    r.lw(v0, second_obj, a0);
    r.nop();
    JR(ra, r.sh(zero, obj_id, v0));
PSX_END

// ---- puffs and strike sphere ----

PSX_ROUTINE(8013E310, 8013E348, 8013E36C)
  BLOCK(0x8013E310, 14)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.move(a0, s1);
    r.move(a1, a2);
    r.sw(s2, 24, sp);
    r.move(s2, a3);
    r.li(a2, puff_count);
    r.lui(a3, hi(puff_colour));
    r.sw(ra, 28, sp);
    JAL(res_spawn_puffs, r.ori(a3, a3, puff_colour & 0xFFFF));
  BLOCK(0x8013E348, 2)                                // a zero radius word: no sphere
    BEQ(s2, zero, 0x8013E39C, r.move(a1, s1));
  BLOCK(0x8013E350, 7)                                // the sphere 128 below the point
    r.lhu(v0, 2, s1);
    r.move(a0, s0);
    r.addiu(v0, v0, sphere_drop);
    r.sh(v0, 2, s1);
    r.sll(a2, s2, 16);
    JAL(res_actor_add_sphere_at, r.sra(a2, a2, 16));
  BLOCK(0x8013E36C, 12)                               // kept, pushed against the facing; the point back
    r.sw(v0, actor_rec::sphere, s0);
    r.lhu(v1, facing_x, s0);
    r.nop();
    r.negu(v1, v1);
    r.sh(v1, dir_x, v0);
    r.lw(v0, actor_rec::sphere, s0);
    r.lhu(v1, facing_z, s0);
    r.lhu(a0, 2, s1);
    r.negu(v1, v1);
    r.sh(v1, dir_z, v0);
    r.addiu(a0, a0, -sphere_drop);
    r.sh(a0, 2, s1);
  BLOCK(0x8013E39C, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- aim ----

PSX_ROUTINE(8013E3B4, 8013E460)
  BLOCK(0x8013E3B4, 43)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_reach_tip));
    r.addiu(s0, s0, lo(gv_reach_tip));
    r.sw(ra, 20, sp);
    r.lw(a1, first_obj, a0);
    r.lw(a2, second_obj, a0);
    r.lui(t1, hi(player_x));
    r.nop();
    MIDPOINT_AXIS_FILL(v0, v1, obj_x, a1, a2, r.lhu(t0, lo(player_x), t1));  // x: the tip, then the step
    r.sh(v0, 0, s0);
    r.subu(t0, t0, v0);
    r.sh(t0, step_x, s0);
    MIDPOINT_AXIS_FILL(v0, v1, obj_y, a1, a2, r.lhu(t0, lo(player_y), t1));  // y: the tip; the step 125 lower
    r.sh(v0, 2, s0);
    r.addiu(v0, v0, aim_drop);
    r.subu(t0, t0, v0);
    r.sh(t0, step_y, s0);
    MIDPOINT_AXIS_FILL(v0, v1, obj_z, a1, a2, r.lhu(t0, lo(player_z), t1));  // z
    r.sh(v0, 4, s0);
    r.subu(t0, t0, v0);
    r.sh(t0, step_z, s0);
    r.addiu(a0, s0, step_x);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E460, 19)                               // the unit step scaled to about 60
    SCALE_STEP(step_x);
    SCALE_STEP(step_y);
    SCALE_STEP(step_z);
    RETURN_24();
PSX_END

// ---- reach's hold ----

PSX_ROUTINE(8013E49C, 8013E514, 8013E520, 8013E558, 8013E56C)
  BLOCK(0x8013E49C, 15)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    BNE(v1, v0, 0x8013E50C, r.lui(v1, hi(gv_reach_tip)));
  BLOCK(0x8013E4D8, 13)                               // at the last frame: the tip travels
    r.lhu(v0, tip_x + step_x, v1);
    r.lhu(a0, tip_x, v1);
    r.lhu(a1, tip_x + step_y, v1);
    r.addu(a0, a0, v0);
    r.sh(a0, tip_x, v1);
    r.lhu(a0, tip_y, v1);
    r.lhu(v0, tip_x + step_z, v1);
    r.lhu(a2, tip_z, v1);
    r.addu(a0, a0, a1);
    r.sh(a0, tip_y, v1);
    r.addu(a2, a2, v0);
    J(0x8013E514, r.sh(a2, tip_z, v1));
  BLOCK(0x8013E50C, 2)                                // before it: aimed again
    JAL(aim_reach_tip, r.move(a0, s0));
  BLOCK(0x8013E514, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013E520, 3)
    r.li(v1, contact);
    BNE(v0, v1, 0x8013E53C, r.lw(v0, actor_rec::flags, s0));
  BLOCK(0x8013E52C, 4)                                // contact: the contact hold
    r.li(v1, contact_hold_state);
    r.sb(v1, actor_rec::state, s0);
    r.ori(v0, v0, hold_bit);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013E53C, 7)
    TIP_SPHERE_CALL();
  BLOCK(0x8013E558, 5)
    r.move(a0, s1);
    r.lui(v0, hi(frame_word));
    r.lhu(a2, lo(frame_word), v0);
    JAL(res_run_pool_entry, r.move(a1, s0));
  BLOCK(0x8013E56C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- reach handling ----

PSX_ROUTINE(8013E580, 8013E640, 8013E650, 8013E678, 8013E68C, 8013E6B0, 8013E6C4, 8013E6D4)
  BLOCK(0x8013E580, 34)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(a0, first_obj, s0);
    r.lw(a1, second_obj, s0);
    r.lbu(t0, actor_rec::state, s0);
    MIDPOINT_AXIS(v0, v1, obj_x, a0, a1);
    r.sh(v0, mid, sp);
    MIDPOINT_AXIS(v0, v1, obj_y, a0, a1);
    r.sh(v0, mid_y, sp);
    MIDPOINT_AXIS(v0, v1, obj_z, a0, a1);
    r.sh(v0, mid_z, sp);
    r.li(v0, strike_state);
    BEQ(t0, v0, 0x8013E618, r.li(v0, hold_state));
  BLOCK(0x8013E608, 2)
    BEQ(t0, v0, 0x8013E648, r.addiu(a1, sp, mid));
  BLOCK(0x8013E610, 2)
    J(0x8013E658, r.nop());
  BLOCK(0x8013E618, 10)                               // strike: radius 120 - 24 hit_count
    r.lbu(v0, actor_rec::hit_count, s0);
    r.move(a0, s0);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.li(v0, strike_base);
    r.subu(a2, v0, v1);
    r.addiu(a1, sp, mid);
    JAL(puffs_and_sphere, r.move(a3, a2));
  BLOCK(0x8013E640, 2)
    J(0x8013E6D4, r.nop());
  BLOCK(0x8013E648, 2)                                // hold: from the midpoint
    JAL(reach_hold, r.move(a0, s0));
  BLOCK(0x8013E650, 2)
    J(0x8013E6E4, r.nop());
  BLOCK(0x8013E658, 5)                                // other states: the contact hold while bit 0
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, hold_bit);
    BEQ(v0, zero, 0x8013E6E4, r.nop());
  BLOCK(0x8013E66C, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013E678, 3)
    r.li(v1, contact);
    BNE(v0, v1, 0x8013E6CC, r.nop());
  BLOCK(0x8013E684, 2)
    JAL(level_test, r.nop());
  BLOCK(0x8013E68C, 3)
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013E6CC, r.move(a0, s0));
  BLOCK(0x8013E698, 6)                                // the hold goes on at the unmoving tip
    r.lui(s0, hi(gv_reach_tip));
    r.addiu(s0, s0, lo(gv_reach_tip));
    r.move(a1, s0);
    r.li(a2, tip_radius);
    JAL(puffs_and_sphere, r.li(a3, tip_radius));
  BLOCK(0x8013E6B0, 5)
    r.addiu(a0, sp, mid);
    r.lui(v0, hi(frame_word));
    r.lhu(a2, lo(frame_word), v0);
    JAL(res_run_pool_entry, r.move(a1, s0));
  BLOCK(0x8013E6C4, 2)
    J(0x8013E6E4, r.nop());
  BLOCK(0x8013E6CC, 2)                                // the hold ends: sound stopped, bit 0 cleared
    JAL(large_loop_stop, r.move(a0, s0));
  BLOCK(0x8013E6D4, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, hold_clear);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013E6E4, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
