// The charger's contact step, destruction burst and collision spheres (a0 = the actor_rec).
//
// 0x8013D260 contact step (frame 40: the point record {s16 x, y, z, 0} at sp+24, its copy at
// sp+16, s0 = the actor at sp+32, ra at sp+36): the contact code of actor_rec.sphere
// (res_actor_sphere_contact slot 0, the whole word):
//   6   the area test (range 700, flag_8e) in its low half: state 5 with animation 5,
//       gv_burst_flag 1, the burst; else in the charge (state 3) the strike: 8 with
//       animation 7, the horn sphere of radius 120, effect 0x114 at work_vec / 6 ahead and 256
//       below the actor, sound 95; else nothing
//   10  the velocity cleared, hit_timer down by one unless 0 (actor sound 78 when it reaches
//       0), state 5 with animation 6, the burst, then gv_burst_flag 1
//   any other: this frame's sphere, at the horn (radius 120) in the charge, else the body's
// 0x8013D040 destruction burst (frame 56: the point P at sp+24, the spray point Q at sp+32, s0
// (0x800B0000, the seed's base), s1 (the spray count) and s2 (the actor) at sp+40..+48, ra at
// sp+52): P = the actor's position with (5 work_vec) >> 5 ahead; actor sound 77, the emit of
// charger_burst_effect at P, a camera shake of 2; 32 effects of kind 6 at P plus three draws
// ((seed >> 8) - 128) x 4; effect 0x113 at P; the emit of charger_spray_effect at P along
// work_vec.
// 0x8013D1B8 body sphere (frame 40: stack arguments at sp+16..+24, s0 at sp+32, ra at sp+36):
// radius 300 at the first attached object, classes 1 / 0x202, kept in actor_rec.sphere.
// 0x8013D208 horn sphere (frame 32: the point at sp+16, s0 at sp+24, ra at sp+28): radius a1
// (s16) at the second attached object, 100 below its point, kept in actor_rec.sphere.
// 0x8013D468 strike spheres (frame 48: stack arguments at sp+16..+24, s0 (the angle, then the
// reduced angle, then x), s1 (gv_player) and s2 (the actor) at sp+32..+40, ra at sp+44): below
// the animation's first frame + 44 the horn sphere (radius 300); at first + 45 a one-off sphere
// of radius 300 (classes 0 / 0x100) 100 from the player's position against the direction
// atan2(work_vec) + 5688 rem 4096, 100 below it.
#include "psx_routine.h"
#include "guest/area09/charger.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

// The burst.
constexpr int16_t p_x = 24, p_y = 26, p_z = 28, q_x = 32, q_y = 34, q_z = 36;
constexpr int16_t burst_sound = 77, shake_strength = 2, spray_count = 32, spray_effect = 6;
constexpr int16_t spray_centre = 128, centre_effect = 0x113, spray_emit_arg = 2;
constexpr uint32_t seed_base = 0x800B0000;
constexpr int16_t seed = static_cast<int16_t>(gv_rand_seed - seed_base);

// The contact step.
constexpr int16_t contact_area = 6, contact_blow = 10, area_range = 700, charge_state = 3;
constexpr int16_t burst_state = 5, area_burst_anim = 5, blow_burst_anim = 6;
constexpr int16_t strike_state = 8, strike_anim = 7, horn_radius = 120, hit_sound = 78;
constexpr int16_t point = 24, point_copy = 16, point_size = 8, strike_effect = 0x114;
constexpr int16_t strike_rise = 256, strike_sound = 95;
constexpr uint32_t sixth = 0x2AAAAAAB;

// The spheres.
constexpr int16_t sphere_radius = 300, body_class_a = 1, body_class_b = 0x202;
constexpr int16_t horn_drop = 100, strike_class_b = 0x100;
constexpr int16_t renew_span = 44, strike_frame = 45, strike_turn = 5688;
constexpr int16_t strike_turn_round = 5688 + 4095, strike_reach = 100;
}  // namespace

// 12 instructions: one coordinate of the spray point: Q's coordinate at QOFF := P's at POFF +
// ((seed >> 8) - 128) x 4 with the seed advanced.
#define SPRAY_COORD(POFF, QOFF)                              \
    SEED_ADVANCE(v0, v1, seed, s0, r.lhu(a0, POFF, sp));     \
    r.andi(v0, v0, 0xFFFF);                                  \
    r.srl(v0, v0, 8);                                        \
    r.addiu(v0, v0, -spray_centre);                          \
    r.sll(v0, v0, 2);                                        \
    r.addu(a0, a0, v0);                                      \
    r.sh(a0, QOFF, sp)

// 6 instructions: D := (S x 100) >> 12 (arithmetic, the low 32 bits of the product).
#define TIMES_100_SHR12(D, S)                                \
    r.sll(D, S, 1);                                          \
    r.addu(D, D, S);                                         \
    r.sll(D, D, 3);                                          \
    r.addu(D, D, S);                                         \
    r.sll(D, D, 2);                                          \
    r.sra(D, D, 12)

// ---- destruction burst ----
PSX_ROUTINE(8013D040, 8013D0A8, 8013D0B8, 8013D0C0, 8013D160, 8013D178, 8013D198)
  BLOCK(0x8013D040, 26)
    r.addiu(sp, sp, -56);
    r.sw(s2, 48, sp);
    r.move(s2, a0);
    r.sw(ra, 52, sp);
    r.sw(s1, 44, sp);
    r.sw(s0, 40, sp);
    r.lh(v0, facing_x, a0);                           // P: (5 work_vec) >> 5 ahead
    r.lhu(v1, pos_x, a0);
    r.sll(t0, v0, 2);
    r.addu(v0, t0, v0);
    r.sra(v0, v0, 5);
    r.addu(v1, v1, v0);
    r.sh(v1, p_x, sp);
    r.lhu(v0, pos_y, a0);
    r.lh(t0, facing_z, a0);
    r.sh(v0, p_y, sp);
    r.sll(v0, t0, 2);
    r.addu(v0, v0, t0);
    r.lhu(v1, pos_z, a0);
    r.sra(v0, v0, 5);
    r.addu(v1, v1, v0);
    r.sh(v1, p_z, sp);
    r.move(s1, zero);
    r.lui(s0, hi(seed_base));
    JAL(res_play_actor_sound, r.li(a1, burst_sound));
  BLOCK(0x8013D0A8, 4)
    r.addiu(a0, sp, p_x);
    r.lui(a1, hi(charger_burst_effect));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(charger_burst_effect)));
  BLOCK(0x8013D0B8, 2)
    JAL(res_shake_camera, r.li(a0, shake_strength));
  BLOCK(0x8013D0C0, 40)                               // the spray: Q drawn around P
    r.addiu(s1, s1, 1);
    SPRAY_COORD(p_x, q_x);
    SPRAY_COORD(p_y, q_y);
    SPRAY_COORD(p_z, q_z);
    r.li(a0, spray_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, q_x));
  BLOCK(0x8013D160, 3)
    r.slti(v0, s1, spray_count);
    BNE(v0, zero, 0x8013D0C0, r.nop());
  BLOCK(0x8013D16C, 3)
    r.addiu(a1, sp, p_x);
    JAL(res_spawn_effect, r.li(a0, centre_effect));
  BLOCK(0x8013D178, 8)
    r.addiu(a0, sp, p_x);
    r.lui(a1, hi(charger_spray_effect));
    r.addiu(a1, a1, lo(charger_spray_effect));
    r.li(a2, spray_emit_arg);
    r.addiu(v0, s2, facing_x);
    r.sw(v0, 16, sp);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013D198, 6)
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- body sphere ----
PSX_ROUTINE(8013D1B8, 8013D1F4)
  BLOCK(0x8013D1B8, 15)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lw(v0, actor_rec::attach, a0);
    r.li(a1, sphere_radius);
    r.lh(a2, 0, v0);
    r.lh(a3, 2, v0);
    r.lh(v1, 4, v0);
    r.li(v0, body_class_a);
    r.sw(v1, 16, sp);
    r.sw(v0, 20, sp);
    r.li(v0, body_class_b);
    JAL(res_actor_add_sphere_alt, r.sw(v0, 24, sp));
  BLOCK(0x8013D1F4, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- horn sphere ----
PSX_ROUTINE(8013D208, 8013D24C)
  BLOCK(0x8013D208, 17)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::attach_b, a0);
    r.sll(a1, a1, 16);
    r.lhu(v1, 0, v0);
    r.sra(a2, a1, 16);                                // the radius, s16
    r.sh(v1, 16, sp);
    r.lhu(v1, 2, v0);
    r.nop();
    r.addiu(v1, v1, horn_drop);
    r.sh(v1, 18, sp);
    r.lhu(v1, 4, v0);
    r.addiu(a1, sp, 16);
    JAL(res_actor_add_sphere_at, r.sh(v1, 20, sp));
  BLOCK(0x8013D24C, 5)
    r.sw(v0, actor_rec::sphere, s0);
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// 9 instructions: one coordinate of the strike's point at OFF(sp) := the actor's at POFF +
// the facing component at WOFF / 6 (toward zero: the high word of x 0x2AAAAAAB less the sign
// bit), with the multiplier in v1.
#define SIXTH_AHEAD(POFF, WOFF, OFF)                         \
    r.lh(v0, WOFF, s0);                                      \
    r.nop();                                                 \
    r.mult(v0, v1);                                          \
    r.sra(v0, v0, 31);                                       \
    r.lhu(a0, POFF, s0);                                     \
    r.mfhi(t0);                                              \
    r.subu(t0, t0, v0);                                      \
    r.addu(a0, a0, t0);                                      \
    r.sh(a0, OFF, sp)

// ---- contact step ----
PSX_ROUTINE(8013D260, 8013D278, 8013D2C0, 8013D2E4, 8013D308, 8013D33C, 8013D378, 8013D388, 8013D420,
            8013D428, 8013D448, 8013D458)
  BLOCK(0x8013D260, 6)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013D278, 3)
    r.li(v1, contact_area);
    BEQ(v0, v1, 0x8013D2F4, r.li(v1, contact_blow));
  BLOCK(0x8013D284, 2)
    BNE(v0, v1, 0x8013D430, r.nop());
  BLOCK(0x8013D28C, 7)                                // 10: stopped, hit_timer down to 0
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, actor_rec::vel, s0);
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D2C0, r.addiu(v0, v0, -1));
  BLOCK(0x8013D2A8, 4)
    r.sb(v0, actor_rec::hit_timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013D2C0, r.move(a0, s0));
  BLOCK(0x8013D2B8, 2)
    JAL(res_play_actor_sound, r.li(a1, hit_sound));
  BLOCK(0x8013D2C0, 9)                                // 5 with animation 6, the burst
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, burst_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, blow_burst_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(blow_burst_anim), v1);
    r.move(a0, s0);
    JAL(charger_burst, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013D2E4, 4)
    r.lui(v1, hi(gv_burst_flag));
    r.li(v0, 1);
    J(0x8013D458, r.sw(v0, lo(gv_burst_flag), v1));
  BLOCK(0x8013D2F4, 5)                                // 6: the area test
    r.move(a0, s0);
    r.addiu(a1, s0, actor_rec::pos);
    r.lbu(a3, actor_rec::flag_8e, s0);
    JAL(res_actor_test_area, r.li(a2, area_range));
  BLOCK(0x8013D308, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x8013D344, r.li(v0, burst_state));
  BLOCK(0x8013D314, 10)                               // in the area: 5 with animation 5, the burst
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lui(v0, hi(gv_burst_flag));
    r.li(a0, 1);
    r.sw(a0, lo(gv_burst_flag), v0);
    r.lhu(v1, first_of(area_burst_anim), v1);
    r.move(a0, s0);
    JAL(charger_burst, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013D33C, 2)
    J(0x8013D458, r.nop());
  BLOCK(0x8013D344, 4)                                // outside it, only the charge strikes
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, charge_state);
    BNE(v1, v0, 0x8013D458, r.li(v0, strike_state));
  BLOCK(0x8013D354, 9)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, strike_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(strike_anim), v1);
    r.li(a1, horn_radius);
    r.move(a0, s0);
    JAL(charger_horn_sphere, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013D378, 4)
    r.addiu(a0, sp, point);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, point_size));
  BLOCK(0x8013D388, 38)                               // the strike's effect, a sixth ahead, 256 up
    r.li(v1, static_cast<int32_t>(sixth));
    SIXTH_AHEAD(pos_x, facing_x, point);
    r.lhu(v0, pos_y, s0);
    r.nop();
    r.addiu(v0, v0, -strike_rise);
    r.sh(v0, point + 2, sp);
    SIXTH_AHEAD(pos_z, facing_z, point + 4);
    r.addiu(v0, sp, point);                           // the record copied to sp+16
    r.addiu(v1, sp, point_copy);
    r.lwl(t1, 3, v0);
    r.lwr(t1, 0, v0);
    r.lwl(t2, 7, v0);
    r.lwr(t2, 4, v0);
    r.nop();
    r.swl(t1, 3, v1);
    r.swr(t1, 0, v1);
    r.swl(t2, 7, v1);
    r.swr(t2, 4, v1);
    r.li(a0, strike_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, point_copy));
  BLOCK(0x8013D420, 2)
    JAL(res_play_sound, r.li(a0, strike_sound));
  BLOCK(0x8013D428, 2)
    J(0x8013D458, r.nop());
  BLOCK(0x8013D430, 4)                                // any other code: this frame's sphere
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, charge_state);
    BNE(v1, v0, 0x8013D450, r.move(a0, s0));
  BLOCK(0x8013D440, 2)
    JAL(charger_horn_sphere, r.li(a1, horn_radius));
  BLOCK(0x8013D448, 2)
    J(0x8013D458, r.nop());
  BLOCK(0x8013D450, 2)
    JAL(charger_body_sphere, r.nop());
  BLOCK(0x8013D458, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- strike spheres ----
PSX_ROUTINE(8013D468, 8013D4B4, 8013D4D4, 8013D4FC, 8013D534, 8013D58C)
  BLOCK(0x8013D468, 16)
    r.addiu(sp, sp, -48);
    r.sw(s2, 40, sp);
    r.move(s2, a0);
    r.sw(ra, 44, sp);
    r.sw(s1, 36, sp);
    r.sw(s0, 32, sp);
    ANIM_ENTRY(v0, v1, a0);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(a1, actor_rec::anim_frame, a0);
    r.addiu(v0, v1, renew_span);
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x8013D4BC, r.addiu(v1, v1, strike_frame));
  BLOCK(0x8013D4A8, 3)                                // below first + 44: the horn sphere renewed
    r.move(a0, s2);
    JAL(charger_horn_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013D4B4, 2)
    J(0x8013D58C, r.nop());
  BLOCK(0x8013D4BC, 2)
    BNE(a1, v1, 0x8013D58C, r.nop());                 // only at first + 45
  BLOCK(0x8013D4C4, 4)
    r.lh(a0, facing_x, s2);
    r.lh(a1, facing_z, s2);
    JAL(res_atan2, r.nop());
  BLOCK(0x8013D4D4, 4)                                // a = angle + 5688 rem 4096
    r.move(s0, v0);
    r.addiu(v1, s0, strike_turn);
    BGEZ(v1, 0x8013D4E8, r.move(a0, v1));
  BLOCK(0x8013D4E4, 1)
    r.addiu(a0, s0, strike_turn_round);
  BLOCK(0x8013D4E8, 5)
    r.sra(a0, a0, 12);
    r.sll(a0, a0, 12);
    r.subu(s0, v1, a0);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013D4FC, 14)                               // x: 100 back from the player's
    r.lui(s1, hi(gv_player));
    r.addiu(s1, s1, lo(gv_player));
    r.lhu(a1, actor_rec::pos, s1);
    TIMES_100_SHR12(v1, v0);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 16);
    r.move(a0, s0);
    JAL(res_sin, r.sra(s0, a1, 16));
  BLOCK(0x8013D534, 22)                               // z likewise, y 100 below
    r.lhu(v1, actor_rec::pos + 8, s1);
    TIMES_100_SHR12(a0, v0);
    r.subu(v1, v1, a0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sw(v1, 16, sp);
    r.lhu(a3, actor_rec::pos + 4, s1);
    r.move(a2, s0);
    r.addiu(a3, a3, strike_reach);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.li(v0, strike_class_b);
    r.sw(v0, 24, sp);
    r.sw(zero, 20, sp);
    r.move(a0, s2);
    JAL(res_actor_add_sphere_alt, r.li(a1, sphere_radius));
  BLOCK(0x8013D58C, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
