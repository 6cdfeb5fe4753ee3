// area20's leaping actor (0x8013DAEC, a0 = the actor): a body that leaps from its home height at
// a random upward speed and falls back under a gravity of 4 a frame; no state machine and no
// res_actor_begin_frame.
//
// Set-up while flags bit 3 is clear: shadow 50, turn rate 91, class words 0x201 and 0x8202,
// height and radius 1, res_init_actor_range (a, 100), the launch speed, animation 0, pos y + 100,
// flags bit 3, animation 0's first frame. Every call: vel y + 4 and res_move_actor; with flags
// bit 2 clear a sphere of radius 100 at the actor (its body not kept), effect groups 200 twice
// and, one gv_rand_seed draw in eight, 201. A running hit_count only counts down. Below home y
// it lands: res_emit_effect with 0x8013DDE0 and 0x800B1F1C and sixteen groups 202 at (x, home y,
// z), res_init_actor_range (a, 300), vel x and z 0, pos y := home y, a new launch speed,
// res_run_actor_timer (a, 30) and the proximity cues 148 and 67.
//
// Launch speed: vel y := -120 - (5 x (gv_rand_seed2 drawn >> 8)) >> 5, -120 .. -159.
// Frame 56: the stack arguments at sp+0x10..0x18, the effect point (s16 x, y, z) at sp+0x20,
// s0 (the actor) at sp+0x28, s1 (the group block during the trail, the landing count) at sp+0x2C,
// s2 (0x80140000, the base of the landing groups' block) at sp+0x30, ra at sp+0x34.
#include "psx_routine.h"
#include "guest/area20/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area20;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t point = 0x20;
constexpr uint32_t group_base = 0x80140000;
constexpr int16_t group_from_base = static_cast<int16_t>(leaper_group_params - group_base);
constexpr int16_t flight_effects_off = 4;
constexpr int16_t leaper_shadow = 50, leaper_turn_rate = 91;
constexpr int16_t leaper_class_a = 0x201, leaper_class_b = static_cast<int16_t>(0x8202);
constexpr int16_t setup_range = 100, relaunch_range = 300, setup_drop = 100;
constexpr int16_t sphere_radius = 100;
constexpr int16_t slowest_launch = -120;
constexpr int16_t relaunch_timer = 30;
}  // namespace

// 15 instructions: vel y of the actor in s0 := the launch speed from a gv_rand_seed2 draw (v0,
// v1, a1 scratch); `fill` runs in the seed load's delay.
#define LAUNCH_SPEED(fill)                            \
    r.lui(a1, hi(gv_rand_seed2));                     \
    SEED_ADVANCE(v1, v0, lo(gv_rand_seed2), a1, fill); \
    r.andi(v1, v1, 0xFFFF);                           \
    r.srl(v1, v1, 8);                                 \
    r.sll(v0, v1, 2);                                 \
    r.addu(v0, v0, v1);                               \
    r.sra(v0, v0, 5);                                 \
    r.li(v1, slowest_launch);                         \
    r.subu(v1, v1, v0);                               \
    r.sh(v1, vel_y, s0)

// 6 instructions: the effect point at sp+point := the actor's (s0) x, the halfword Y_FIELD of
// the actor (its y or its home y) and z; v0, v1, a0 scratch.
#define EFFECT_POINT(Y_FIELD)                         \
    r.lhu(v0, pos_x, s0);                             \
    r.lhu(v1, Y_FIELD, s0);                           \
    r.lhu(a0, pos_z, s0);                             \
    r.sh(v0, point, sp);                              \
    r.sh(v1, point + 2, sp);                          \
    r.sh(a0, point + 4, sp)

// 3 instructions before a call of res_spawn_effect_group: a1 the effect point, a2 the block in
// s1; a3 := 0 in the call's delay.
#define TRAIL_GROUP(kind_setup)                       \
    kind_setup;                                       \
    r.addiu(a1, sp, point);                           \
    r.move(a2, s1)

// Of the routine's block starts "the body accepts all of them except the first two".
PSX_BODY_FROM(8013DAEC, 0x8013DB4C)
PSX_ROUTINE(8013DAEC, 8013DB4C, 8013DBC4, 8013DC2C, 8013DC48, 8013DC5C, 8013DC98, 8013DCF8, 8013DD14,
            8013DD28, 8013DD44, 8013DD98, 8013DDA4, 8013DDB0)
  BLOCK(0x8013DAEC, 12)
    r.addiu(sp, sp, -56);
    r.sw(s0, 0x28, sp);
    r.move(s0, a0);
    r.sw(ra, 0x34, sp);
    r.sw(s2, 0x30, sp);
    r.sw(s1, 0x2C, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.lui(s2, hi(group_base));
    r.andi(v0, v0, 8);
    r.nop();
    BNE(v0, zero, 0x8013DBB0, r.li(v0, leaper_shadow));
  BLOCK(0x8013DB1C, 12)                                 // set-up
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, leaper_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, leaper_class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, static_cast<uint16_t>(leaper_class_b));
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 1);
    r.sh(v0, actor_rec::height, s0);
    r.sh(v0, actor_rec::radius, s0);
    JAL(res_init_actor_range, r.li(a1, setup_range));
  BLOCK(0x8013DB4C, 25)
    LAUNCH_SPEED(r.nop());
    r.sb(zero, actor_rec::anim, s0);
    r.lw(a2, actor_rec::anim_table, s0);
    r.lw(v0, pos_y, s0);
    r.lhu(a2, anim_entry::first, a2);
    r.lw(a3, actor_rec::flags, s0);
    r.addiu(v0, v0, setup_drop);
    r.sw(v0, pos_y, s0);
    r.ori(a3, a3, 8);
    r.sw(a3, actor_rec::flags, s0);
    r.sh(a2, actor_rec::anim_frame, s0);
  BLOCK(0x8013DBB0, 5)                                  // motion
    r.lhu(v0, vel_y, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, leaper_gravity);
    JAL(res_move_actor, r.sh(v0, vel_y, s0));
  BLOCK(0x8013DBC4, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, flight_effects_off);
    r.lui(s1, hi(leaper_group_params));
    BNE(v0, zero, 0x8013DC98, r.addiu(s1, s1, lo(leaper_group_params)));
  BLOCK(0x8013DBDC, 20)                                 // flight: the point and the sphere
    EFFECT_POINT(pos_y);
    r.lh(v0, pos_z, s0);
    r.nop();
    r.sw(v0, 0x10, sp);
    r.lh(v0, actor_rec::hit_class, s0);
    r.nop();
    r.sw(v0, 0x14, sp);
    r.lh(v0, actor_rec::hit_class_b, s0);
    r.nop();
    r.sw(v0, 0x18, sp);
    r.lh(a2, pos_x, s0);
    r.lh(a3, pos_y, s0);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013DC2C, 7)
    TRAIL_GROUP(r.li(a0, trail_group));
    r.move(a3, zero);
    r.nop();
    JAL(res_spawn_effect_group, r.nop());
  BLOCK(0x8013DC48, 5)
    TRAIL_GROUP(r.li(a0, trail_group));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DC5C, 11)
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x8013DC98, r.li(a0, trail_group_b));
  BLOCK(0x8013DC88, 4)                                  // one draw in eight
    r.addiu(a1, sp, point);
    r.move(a2, s1);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DC98, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BNE(v0, zero, 0x8013DDB8, r.addiu(v0, v0, -1));
  BLOCK(0x8013DCA8, 6)
    r.lh(v0, home_y, s0);
    r.lw(v1, pos_y, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013DDBC, r.nop());                 // not below home y
  BLOCK(0x8013DCC0, 14)                                 // landing
    EFFECT_POINT(home_y);
    r.addiu(a0, sp, point);
    r.lui(a1, hi(landing_effect));
    r.addiu(a1, a1, lo(landing_effect));
    r.li(a2, 1);
    r.move(a3, zero);
    r.move(s1, zero);
    JAL(res_emit_effect, r.sw(zero, 0x10, sp));
  BLOCK(0x8013DCF8, 7)
    r.addiu(a0, sp, point);
    r.lui(a1, hi(landing_effect_b));
    r.addiu(a1, a1, lo(landing_effect_b));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 0x10, sp));
  BLOCK(0x8013DD14, 1)
    r.move(a3, zero);
  BLOCK(0x8013DD18, 4)                                  // sixteen landing groups
    r.li(a0, landing_group);
    r.addiu(a1, sp, point);
    JAL(res_spawn_effect_group, r.addiu(a2, s2, group_from_base));
  BLOCK(0x8013DD28, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, landing_groups);
    BNE(v0, zero, 0x8013DD18, r.move(a3, zero));
  BLOCK(0x8013DD38, 3)
    r.move(a0, s0);
    JAL(res_init_actor_range, r.li(a1, relaunch_range));
  BLOCK(0x8013DD44, 21)                                 // relaunch from home y
    r.sh(zero, vel_z, s0);
    r.lh(v0, home_y, s0);
    r.sh(zero, vel_x, s0);
    LAUNCH_SPEED(r.sw(v0, pos_y, s0));
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, relaunch_timer));
  BLOCK(0x8013DD98, 3)
    r.move(a0, s0);
    JAL(proximity_cue, r.li(a1, cue_sound_a));
  BLOCK(0x8013DDA4, 3)
    r.move(a0, s0);
    JAL(proximity_cue, r.li(a1, cue_sound_b));
  BLOCK(0x8013DDB0, 2)
    J(0x8013DDBC, r.nop());
  BLOCK(0x8013DDB8, 1)
    r.sb(v0, actor_rec::hit_count, s0);                 // counting down
  BLOCK(0x8013DDBC, 6)
    r.lw(ra, 0x34, sp);
    r.lw(s2, 0x30, sp);
    r.lw(s1, 0x2C, sp);
    r.lw(s0, 0x28, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

#undef LAUNCH_SPEED
#undef TRAIL_GROUP
