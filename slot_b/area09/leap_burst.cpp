// area09's leaping burst actor (a0 = actor_rec; once per frame from the resident actor loop; no
// state machine, no res_actor_begin_frame). It leaps up from its home height, falls back under
// a gravity of 4 per frame with a trail of effects and a collision sphere, and bursts below
// the floor, leaping again at once:
//
//   - set-up while flags bit 3 is clear: shadow 50, turn rate 91, class words 0x201 and
//     0x8202, res_init_actor_range (actor, 100), vel y := an upward speed, pos y += 100,
//     animation 0 from its first frame, flags bit 3 set; the same call goes on below;
//   - vel y += 4, res_move_actor;
//   - unless flags bit 2 is set: a sphere of radius 100 at the low halves of pos with the
//     two class words (the body is not kept), the effect group 200 twice at that point and,
//     when bits 8-10 of a fresh draw from gv_rand_seed are all clear, the group 201;
//   - while hit_count is not 0 it is counted down and the frame ends;
//   - a floor f (res_get_actor_floor, low half) above pos y (f < pos y, signed) bursts the
//     actor at (x, f, z): the landing definition and the resident one emitted once each, the
//     group 202 sixteen times, res_init_actor_range (actor, range_b); vel z := vel x := 0,
//     pos y := home y, vel y := a new upward speed, res_run_actor_timer (actor, 30), and
//     the proximity cue for the sounds 148 and 67.
//
// The upward speed: b = bits 8-15 of a fresh draw from gv_rand_seed2, speed = -120 - (5 b >> 5)
// (-120 to -159). Frame 56 bytes: the point at sp+32/34/36, the fifth to seventh arguments at
// sp+16/20/24, s0 (the actor) at sp+40, s1 at +44 (the group block, then the burst's count),
// s2 at +48 (0x80140000, the base of the area's data), ra at +52.
#include "psx_routine.h"
#include "guest/area09/catcher.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t data_base = 0x80140000;             // s2
constexpr int16_t params_off = static_cast<int16_t>(area09::area09_leap_burst_params - data_base);
constexpr int16_t landing_off = static_cast<int16_t>(area09::area09_leap_landing_def - data_base);
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t point = 32;                          // sp+32: x, y, z of the effect calls
constexpr int16_t shadow = 50, turn_rate = 91;
constexpr int16_t class_a = 0x201, class_b = static_cast<int16_t>(0x8202);
constexpr int16_t set_up_range = 100;
constexpr int16_t lift = 100;                          // pos y at set-up
constexpr int16_t gravity = 4;
constexpr uint16_t no_trail_bit = 4;                   // flags bit 2
constexpr int16_t sphere_radius = 100;
constexpr int16_t trail_group = 200, spark_group = 201, burst_group = 202;
constexpr uint16_t spark_bits = 0x700;                 // bits 8-10 of the draw all clear: sparks
constexpr int16_t burst_groups = 16;
constexpr int16_t relaunch_wait = 30;
constexpr int16_t near_sound_1 = 148, near_sound_2 = 67;
constexpr int16_t base_speed = -120;
}  // namespace

// 15 instructions: vel y of the actor in s0 := a new upward speed from gv_rand_seed2; FILL is
// the instruction in the seed load's delay slot, T a scratch register beside v0 and v1.
#define LEAP_SPEED(T, FILL)                      \
    r.lui(v1, hi(gv_rand_seed2));                \
    r.lhu(v0, lo(gv_rand_seed2), v1);            \
    FILL;                                        \
    r.sll(T, v0, 2);                             \
    r.addu(v0, T, v0);                           \
    r.addiu(v0, v0, 1);                          \
    r.sh(v0, lo(gv_rand_seed2), v1);             \
    r.srl(v0, v0, 8);                            \
    r.andi(v0, v0, 0xFF);                        \
    r.sll(T, v0, 2);                             \
    r.addu(v0, T, v0);                           \
    r.sra(v0, v0, 5);                            \
    r.li(v1, base_speed);                        \
    r.subu(v1, v1, v0);                          \
    r.sh(v1, vel_y, s0)

PSX_ROUTINE(8013FC98, 8013FCEC, 8013FD64, 8013FDCC, 8013FDE8, 8013FDFC, 8013FE38, 8013FE5C, 8013FEA8,
            8013FEC4, 8013FED8, 8013FEF4, 8013FF48, 8013FF54, 8013FF60)
  BLOCK(0x8013FC98, 11)
    r.addiu(sp, sp, -56);
    r.sw(s0, 40, sp);
    r.move(s0, a0);
    r.sw(ra, 52, sp);
    r.sw(s2, 48, sp);
    r.sw(s1, 44, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(s2, hi(data_base));
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013FD4C, r.li(v0, shadow));
  BLOCK(0x8013FCC4, 10)                                // one-time set-up
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.move(a0, s0);
    JAL(res_init_actor_range, r.li(a1, set_up_range));
  BLOCK(0x8013FCEC, 24)
    LEAP_SPEED(a0, r.sb(zero, actor_rec::anim, s0));
    r.lw(v0, pos_y, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, lift);
    r.sw(v0, pos_y, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013FD4C, 6)                                 // every frame: gravity and the move
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addiu(v0, v0, gravity);
    r.sh(v0, vel_y, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FD64, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, no_trail_bit);
    BNE(v0, zero, 0x8013FE38, r.nop());
  BLOCK(0x8013FD78, 21)                                // the sphere at the point, not kept
    r.lw(v0, pos_x, s0);
    r.lw(v1, pos_y, s0);
    r.lw(a0, pos_z, s0);
    r.sh(v0, point, sp);
    r.sh(v1, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.sll(a2, v0, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, v1, 16);
    r.sra(a3, a3, 16);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sw(a0, 16, sp);
    r.lh(v0, actor_rec::hit_class, s0);
    r.lh(v1, actor_rec::hit_class_b, s0);
    r.sw(v0, 20, sp);
    r.sw(v1, 24, sp);
    r.move(a0, s0);
    r.li(a1, sphere_radius);
    JAL(res_actor_add_sphere, r.nop());
  BLOCK(0x8013FDCC, 7)                                 // the trail
    r.addiu(s1, s2, params_off);
    r.addiu(a1, sp, point);
    r.move(a2, s1);
    r.move(a3, zero);
    r.li(a0, trail_group);
    JAL(res_spawn_effect_group, r.nop());
  BLOCK(0x8013FDE8, 5)
    r.li(a0, trail_group);
    r.addiu(a1, sp, point);
    r.move(a2, s1);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013FDFC, 10)                                // sparks one frame in eight
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);
    r.andi(v0, v0, spark_bits);
    BNE(v0, zero, 0x8013FE38, r.nop());
  BLOCK(0x8013FE24, 5)
    r.li(a0, spark_group);
    r.addiu(a1, sp, point);
    r.move(a2, s1);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013FE38, 4)                                 // no floor test while hit_count runs
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BNE(v0, zero, 0x8013FF78, r.addiu(v0, v0, -1));
  BLOCK(0x8013FE48, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013FE5C, 6)                                 // still above the floor: done
    r.lw(v1, pos_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v0, v1);
    BEQ(v1, zero, 0x8013FF60, r.nop());
  BLOCK(0x8013FE74, 13)                                // the burst at the floor point
    r.lhu(v1, pos_x, s0);
    r.lhu(a0, pos_z, s0);
    r.move(s1, zero);
    r.sh(v1, point, sp);
    r.sh(v0, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.addiu(a0, sp, point);
    r.addiu(a1, s2, landing_off);
    r.li(a2, 1);
    r.move(a3, zero);
    r.sw(zero, 16, sp);
    JAL(res_emit_effect, r.nop());
  BLOCK(0x8013FEA8, 7)
    r.addiu(a0, sp, point);
    r.la(a1, area09::leap_resident_def);
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x8013FEC4, 5)                                 // sixteen burst groups
    r.li(a0, burst_group);
    r.addiu(a1, sp, point);
    r.addiu(a2, s2, params_off);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013FED8, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, burst_groups);
    BNE(v0, zero, 0x8013FEC4, r.nop());
  BLOCK(0x8013FEE8, 3)
    r.lh(a1, actor_rec::range_b, s0);
    JAL(res_init_actor_range, r.move(a0, s0));
  BLOCK(0x8013FEF4, 21)                                // the next leap from home height
    r.sh(zero, vel_z, s0);
    r.lh(v0, home_y, s0);
    r.sh(zero, vel_x, s0);
    r.sw(v0, pos_y, s0);
    LEAP_SPEED(a1, r.move(a0, s0));
    JAL(res_run_actor_timer, r.li(a1, relaunch_wait));
  BLOCK(0x8013FF48, 3)
    r.move(a0, s0);
    JAL(area09::proximity_cue, r.li(a1, near_sound_1));
  BLOCK(0x8013FF54, 3)
    r.move(a0, s0);
    JAL(area09::proximity_cue, r.li(a1, near_sound_2));
  BLOCK(0x8013FF60, 6)
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
  BLOCK(0x8013FF78, 2)                                 // hit_count counted down
    J(0x8013FF60, r.sb(v0, actor_rec::hit_count, s0));
PSX_END
