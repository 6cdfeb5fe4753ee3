// area17's leaping actor (0x8013EA38, a0 = the actor's actor_rec), once per frame; no state
// number and no res_actor_begin_frame.
//   set-up     while flags bit 3 is clear: shadow 50, turn rate 91, class words 0x201 and
//              0x8202, height and radius 1, res_init_actor_range (100), a leap speed, animation
//              0 from its first frame, 100 lower (pos y + 100), bit 3; the frame goes on
//   motion     vel y + 4 (y grows downward), res_move_actor
//   trail      while flags bit 2 is clear: the effect point (pos's low halves), a sphere of
//              radius 100 with the class words, two effect groups 200 and one of 201 in eight
//              (bits 8-10 of the advanced gv_rand_seed all 0)
//   waiting    hit_count set: counted down, the frame ends
//   landing    the floor (res_get_actor_floor's low half) above pos y: the burst (the
//              overlay's effect, then the resident one) and sixteen groups 202 at the floor
//              point, res_init_actor_range (range_b), at rest at home y with a new leap speed,
//              the timer armed with 30 and the sounds 148 and 67 near the player
// The leap speed: gv_rand_seed2 advanced, vel y = -120 - (bits 8-15 x 5) / 32, -120 to -159.
// Frame 56 bytes: the stack arguments at +16..+27, the effect point s16 x, y, z at +32, s0 (the
// actor) +40, s1 (the landing's group count) +44, s2 (the groups' parameter block) +48, ra +52.
#include "psx_routine.h"
#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area17;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t point_x = 32, point_y = 34, point_z = 36;   // the effect point on the stack
constexpr int16_t leaper_shadow = 50, leaper_turn = 91, leaper_size = 1;
constexpr int16_t leaper_class_a = 0x201, leaper_class_b = static_cast<int16_t>(0x8202);
constexpr int16_t start_range = 100, start_drop = 100;
constexpr int16_t base_speed = -120;
constexpr int16_t pull = 4;
constexpr int16_t sphere_radius = 100;
constexpr int16_t trail_group = 200, extra_group = 201, burst_group = 202, burst_groups = 16;
constexpr uint16_t extra_mask = 0x700;
constexpr int16_t burst_points = 1;
constexpr int16_t rest_frames = 30;
constexpr int16_t land_sound_a = 148, land_sound_b = 67;
}  // namespace

// 15 instructions: gv_rand_seed2 advanced (FILL in its load's delay slot) and vel y := -120 -
// ((bits 8-15 of the new value) x 5 >> 5); T is scratch, v0 and v1 are used.
#define LEAP_SPEED(T, FILL)                                     \
    r.lui(v1, hi(gv_rand_seed2));                               \
    SEED_ADVANCE(v0, T, lo(gv_rand_seed2), v1, FILL);           \
    r.andi(v0, v0, 0xFFFF);                                     \
    r.srl(v0, v0, 8);                                           \
    r.sll(T, v0, 2);                                            \
    r.addu(v0, T, v0);                                          \
    r.sra(v0, v0, 5);                                           \
    r.li(T, base_speed);                                        \
    r.subu(v0, T, v0);                                          \
    r.sh(v0, vel_y, s0)

// 5 instructions: res_spawn_effect_group (GROUP, the effect point, the block in s2, 0).
#define EFFECT_GROUP(GROUP)                                     \
    r.li(a0, GROUP);                                            \
    r.addiu(a1, sp, point_x);                                   \
    r.move(a2, s2);                                             \
    JAL(res_spawn_effect_group, r.move(a3, zero))

PSX_ROUTINE(8013EA38, 8013EA98, 8013EB10, 8013EB78, 8013EB94, 8013EBA8, 8013EBE4, 8013EC08, 8013EC54,
            8013EC70, 8013EC84, 8013ECA0, 8013ECF4, 8013ED00, 8013ED0C)
  BLOCK(0x8013EA38, 11)
    r.addiu(sp, sp, -56);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 52, sp);
    r.sw(s2, 48, sp);
    r.sw(s1, 44, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013EAF8, r.nop());              // set up already
  BLOCK(0x8013EA64, 13)                              // set-up
    r.li(v0, leaper_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, leaper_turn);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, leaper_class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, static_cast<uint16_t>(leaper_class_b));
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, leaper_size);
    r.sh(v0, actor_rec::height, s0);
    r.sh(v0, actor_rec::radius, s0);
    JAL(res_init_actor_range, r.li(a1, start_range));
  BLOCK(0x8013EA98, 24)
    LEAP_SPEED(a0, r.lw(a1, pos_y, s0));
    r.sb(zero, actor_rec::anim, s0);
    r.addiu(a1, a1, start_drop);
    r.sw(a1, pos_y, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, 0, v1);                                // animation 0's first frame
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013EAF8, 6)                               // motion: the pull, then the move
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addiu(v0, v0, pull);
    r.sh(v0, vel_y, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013EB10, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 4);
    BNE(v0, zero, 0x8013EBE4, r.nop());              // no sphere, no trail
  BLOCK(0x8013EB24, 21)                              // the effect point and the sphere there
    r.lw(v0, pos_x, s0);
    r.lw(v1, pos_y, s0);
    r.lw(a0, pos_z, s0);
    r.sh(v0, point_x, sp);
    r.sh(v1, point_y, sp);
    r.sh(a0, point_z, sp);
    r.sll(a2, v0, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, v1, 16);
    r.sra(a3, a3, 16);
    r.sll(v0, a0, 16);
    r.sra(v0, v0, 16);
    r.lh(v1, actor_rec::hit_class, s0);
    r.lh(a1, actor_rec::hit_class_b, s0);
    r.nop();
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(a1, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013EB78, 7)                               // the trail groups
    r.la(s2, ov17_effect_params);
    EFFECT_GROUP(trail_group);
  BLOCK(0x8013EB94, 5)
    EFFECT_GROUP(trail_group);
  BLOCK(0x8013EBA8, 10)                              // one time in eight a third
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, extra_mask);
    BNE(v0, zero, 0x8013EBE4, r.nop());
  BLOCK(0x8013EBD0, 5)
    EFFECT_GROUP(extra_group);
  BLOCK(0x8013EBE4, 4)                               // a hit_count wait: counted down, no landing
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BNE(v0, zero, 0x8013ED14, r.addiu(v0, v0, -1));
  BLOCK(0x8013EBF4, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013EC08, 6)                               // landed once the floor is above pos y
    r.lw(v1, pos_y, s0);
    r.sll(v0, v0, 16);
    r.sra(a1, v0, 16);
    r.slt(v0, a1, v1);
    BEQ(v0, zero, 0x8013ED18, r.nop());
  BLOCK(0x8013EC20, 13)                              // the burst at the floor point
    r.lw(v0, pos_x, s0);
    r.lw(v1, pos_z, s0);
    r.lui(s2, hi(ov17_burst_effect));
    r.sh(a1, point_y, sp);
    r.sh(v0, point_x, sp);
    r.sh(v1, point_z, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, point_x);
    r.addiu(a1, s2, lo(ov17_burst_effect));
    r.li(a2, burst_points);
    r.move(s1, zero);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013EC54, 7)
    r.addiu(a0, sp, point_x);
    r.la(a1, landing_effect);
    r.li(a2, burst_points);
    r.addiu(s2, s2, lo(ov17_effect_params));         // the same upper half as the burst's
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013EC70, 5)                               // sixteen groups 202
    EFFECT_GROUP(burst_group);
  BLOCK(0x8013EC84, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, burst_groups);
    BNE(v0, zero, 0x8013EC70, r.nop());
  BLOCK(0x8013EC94, 3)
    r.move(a0, s0);
    JAL(res_init_actor_range, r.lh(a1, actor_rec::range_b, s0));
  BLOCK(0x8013ECA0, 21)                              // again from home height
    r.lh(a1, home_y, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_x, s0);
    r.sw(a1, pos_y, s0);
    LEAP_SPEED(a1, r.move(a0, s0));
    JAL(res_run_actor_timer, r.li(a1, rest_frames));
  BLOCK(0x8013ECF4, 3)
    r.move(a0, s0);
    JAL(leaper_near_sound, r.li(a1, land_sound_a));
  BLOCK(0x8013ED00, 3)
    r.move(a0, s0);
    JAL(leaper_near_sound, r.li(a1, land_sound_b));
  BLOCK(0x8013ED0C, 2)
    J(0x8013ED18, r.nop());
  BLOCK(0x8013ED14, 1)
    r.sb(v0, actor_rec::hit_count, s0);
  BLOCK(0x8013ED18, 6)
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
