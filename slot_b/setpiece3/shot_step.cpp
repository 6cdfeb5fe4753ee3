// The shot step (guest 0x801400F4): one frame of the four shots of gv_sp3_shots, in address
// order, each record's whole step (with its calls) before the next. No arguments, no result.
//
// By sp3_shot_rec.state: 0 nothing; 1 circling, appearance, tail; 2 flight, then either the
// burst (no tail) or the body request and the tail; any other non-zero state the tail only.
//
// Circling: orbit_angle := (orbit_angle + orbit_rate) rem 4096, bob_angle := (bob_angle + 170)
// rem 4096 (signed remainders); n = age & 31, t = n below 16 else 31 - n, radius = 256 + 8t.
// x = low16(obj x) + ((cos(orbit) x radius) >> 12), y = low16(obj y) - (((sin(bob) x radius)
// >> 13) + 256), z = low16(obj z) + ((sin(orbit) x radius) >> 12), each stored before the
// next call; res_spawn_effect_group(203, &pos, gv_sp3_fx_params, 0). At age 129 and above
// the shot is thrown: state 2 first, vel = ((x, y, z) - obj pos) div 8 with y's - 48, sound
// 143, and with gv_sp3_ctl.launch_cue set sound 178 and the cue cleared.
// Appearance: shade = (age + 24) & 0xFF, at most 96; size = (16 - age) x 8 + 16 below age 16,
// else age + 16, at most 96.
// Flight: pos += vel, vel := 7 vel div 8; d = (player x - x, player y - (y + 16), player z - z)
// normalised to 4096 (res_normalize_vector in place at sp+24); vel x, z += d div 256; with
// the horizontal distance squared to the player above 0xFFFF and age below 181 vel y +=
// d y div 256, else vel y += 8; vel x and z kept within -48..48; res_spawn_effect_group(204,
// ...). At y >= -2592, or when the body of the last frame reports kind 6 in its link word,
// the burst; else func_8013D310(shot, gv_sp3_obj, 80, 512) asks for this frame's body.
// Burst: state 0, y -2592; camera shake 0, effect 274, point effect (5, 300), effect entry 7
// of gv_sp3_emit_defs, sound 147; one draw of gv_rand_seed, and with ((new >> 8) & 7) = 0 the
// scene query func_8013D914(&pos). The body word is left as it is.
// Tail: age + 1 up to 255; colour = shade x 0x010101; res_spawn_puffs(&pos, size, 5 thrown or
// else 3, colour) and (&pos, size div 2, 1, colour); the shadow: a 16-byte stack vector
// cleared (res_memset) and given x, y, z, copied to a second one for res_draw_shadow(v,
// -2576, 64, 0).
//
// Frame 104 bytes: s0-s7 at sp+64..+92, fp +96, ra +100; sp+16 the fifth argument of
// res_emit_effect, sp+24 the direction d, sp+32 the shadow vector's copy, sp+48 the vector.
// Across the calls s0 = the shot, s1 = the radius (circling) or the colour (tail), s3 =
// -2592, s4 = gv_player, s5 = the shot's index, s6 = gv_sp3_obj, s7 = the overlay data's page.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "shared/seed_advance.h"
#include "guest/setpiece3/routines.h"

using namespace psx;

namespace {
constexpr int16_t body_ = sp3_shot_rec::body, pos_x = sp3_shot_rec::pos_x, pos_y = sp3_shot_rec::pos_y,
                  pos_z = sp3_shot_rec::pos_z, age = sp3_shot_rec::age, state = sp3_shot_rec::state,
                  vel_x = sp3_shot_rec::vel_x, vel_y = sp3_shot_rec::vel_y, vel_z = sp3_shot_rec::vel_z,
                  size = sp3_shot_rec::size, bob = sp3_shot_rec::bob_angle, orbit = sp3_shot_rec::orbit_angle,
                  rate = sp3_shot_rec::orbit_rate, shade = sp3_shot_rec::shade;
constexpr int16_t obj_x = sp3_obj_rec::pos_x, obj_y = sp3_obj_rec::pos_y, obj_z = sp3_obj_rec::pos_z;
constexpr int16_t player_x = actor_rec::pos, player_y = actor_rec::pos + 4, player_z = actor_rec::pos + 8;
constexpr int16_t cue = lo(gv_sp3_ctl + sp3_ctl_rec::launch_cue);

constexpr uint32_t circling = 1, thrown = 2;
constexpr int16_t bob_step = 170;
constexpr int16_t orbit_radius = 256, lift = 256;
constexpr uint32_t throw_age = 129, homing_age = 181, last_age = 255;
constexpr int16_t throw_lift = -48;
constexpr uint32_t circling_group = 203, flight_group = 204;
constexpr uint32_t throw_sound = 143, cue_sound = 178, burst_sound = 147;
constexpr int16_t burst_y = -2592;
constexpr int16_t fall_speed = 8, top_speed = 48;
constexpr uint32_t contact_kind = 6;
constexpr uint32_t burst_effect = 274;
constexpr uint32_t point_effect_kind = 5, point_effect_strength = 300;
constexpr uint32_t query_mask = 7;
constexpr uint32_t shot_radius = 80, shot_class = 512;
constexpr uint32_t thrown_puffs = 5, circling_puffs = 3;
constexpr int16_t shadow_floor = -2576, shadow_size = 64;
constexpr int16_t sp_d = 24, sp_copy = 32, sp_vec = 48;

constexpr uint32_t head = 0x80140144, next = 0x80140750;
constexpr uint32_t circle = 0x8014016C, flight = 0x8014037C, tail = 0x80140678;
constexpr uint32_t appearance = 0x80140314, burst = 0x801405D4, request = 0x80140660;
}  // namespace

// v := v rem 4096, keeping the sign (t0 scratch).
#define SHOT_REM4096(v)                           \
    r.sra(t0, v, 31);                             \
    r.srl(t0, t0, 20);                            \
    r.addu(t0, v, t0);                            \
    r.srl(t0, t0, 12);                            \
    r.sll(t0, t0, 12);                            \
    r.subu(v, v, t0)
// v := v div 2^k toward zero (t0 scratch).
#define SHOT_DIV(v, k)                            \
    r.sra(t0, v, 31);                             \
    r.srl(t0, t0, 32 - (k));                      \
    r.addu(v, v, t0);                             \
    r.sra(v, v, k)
// One of vel x, z held within -48..48; `on` is the block start after it.
#define SHOT_CLAMP(field, set)                    \
    r.lh(v0, field, s0);                          \
    r.nop();                                      \
    r.slti(v1, v0, -top_speed);                   \
    BNE(v1, zero, set, r.li(v1, -top_speed));     \
  BLOCK(set - 12, 3)                              \
    r.slti(a0, v0, top_speed + 1);                \
    BNE(a0, zero, set + 4, r.li(v1, top_speed));  \
  BLOCK(set, 1)                                   \
    r.sh(v1, field, s0)

PSX_ROUTINE(801400F4, 801401F8, 80140218, 8014023C, 8014026C, 801402F8, 80140310, 80140458, 80140598,
            801405E0, 801405EC, 80140600, 8014061C, 80140624, 80140658, 80140678, 801406C8, 801406F0,
            80140700, 80140750)
  BLOCK(0x801400F4, 20)
    r.addiu(sp, sp, -104);
    r.save(64, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.la(s0, gv_sp3_shots);
    r.move(s5, zero);
    r.la(s6, gv_sp3_obj);
    r.lui(s7, hi(gv_sp3_ctl));
    r.la(s4, gv_player);
    r.li(s3, burst_y);
  BLOCK(0x80140144, 4)                                // shot i (loop head): by its state
    r.lbu(v0, state, s0);
    r.nop();
    BEQ(v0, zero, next, r.li(v1, circling));
  BLOCK(0x80140154, 2)
    BEQ(v0, v1, circle, r.li(v1, thrown));
  BLOCK(0x8014015C, 2)
    BEQ(v0, v1, flight, r.nop());
  BLOCK(0x80140164, 2)
    J(tail, r.nop());
  // ---- circling: the angles and the radius ----
  BLOCK(0x8014016C, 27)
    r.lw(v0, orbit, s0);
    r.lh(v1, rate, s0);
    r.nop();
    r.addu(v0, v0, v1);
    SHOT_REM4096(v0);
    r.sw(v0, orbit, s0);
    r.lw(v0, bob, s0);
    r.nop();
    r.addiu(v0, v0, bob_step);
    SHOT_REM4096(v0);
    r.sw(v0, bob, s0);
    r.lbu(v0, age, s0);
    r.nop();
    r.andi(v0, v0, 31);
    r.sltiu(v1, v0, 16);
    BNE(v1, zero, 0x801401E0, r.nop());
  BLOCK(0x801401D8, 2)
    r.li(v1, 31);
    r.subu(v0, v1, v0);                               // the way back down
  BLOCK(0x801401E0, 6)
    r.sll(v0, v0, 3);
    r.addiu(s1, v0, orbit_radius);
    r.lw(a0, orbit, s0);
    r.nop();
    JAL(res_cos, r.nop());
  BLOCK(0x801401F8, 8)                                // x
    r.mult(v0, s1);
    r.lhu(v1, obj_x, s6);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, v1, v0);
    r.sh(v0, pos_x, s0);
    JAL(res_sin, r.lw(a0, bob, s0));
  BLOCK(0x80140218, 9)                                // y: the bob, half as wide, 256 up
    r.mult(v0, s1);
    r.lhu(v1, obj_y, s6);
    r.mflo(v0);
    r.sra(v0, v0, 13);
    r.addiu(v0, v0, lift);
    r.subu(v0, v1, v0);
    r.sh(v0, pos_y, s0);
    JAL(res_sin, r.lw(a0, orbit, s0));
  BLOCK(0x8014023C, 12)                               // z, then the circling group
    r.mult(v0, s1);
    r.lhu(v1, obj_z, s6);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v0, v1, v0);
    r.sh(v0, pos_z, s0);
    r.li(a0, circling_group);
    r.addiu(a1, s0, pos_x);
    r.la(a2, gv_sp3_fx_params);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8014026C, 5)                                // old enough: thrown
    r.lbu(v0, age, s0);
    r.nop();
    r.sltiu(v0, v0, throw_age);
    BNE(v0, zero, appearance, r.lw(v1, obj_x, s6));
  BLOCK(0x80140280, 30)
    r.li(v0, thrown);
    r.sb(v0, state, s0);                              // the state first
    r.lh(v0, pos_x, s0);
    r.nop();
    r.subu(v0, v0, v1);
    SHOT_DIV(v0, 3);
    r.sh(v0, vel_x, s0);
    r.lh(a0, pos_y, s0);
    r.lw(v1, obj_y, s6);
    r.lh(a1, pos_z, s0);
    r.subu(v0, a0, v1);
    SHOT_DIV(v0, 3);
    r.addiu(v0, v0, throw_lift);
    r.sh(v0, vel_y, s0);
    r.lw(v1, obj_z, s6);
    r.nop();
    r.subu(v0, a1, v1);
    SHOT_DIV(v0, 3);
    r.sh(v0, vel_z, s0);
    JAL(res_play_sound, r.li(a0, throw_sound));
  BLOCK(0x801402F8, 4)
    r.lbu(v0, cue, s7);
    r.nop();
    BEQ(v0, zero, appearance, r.li(a0, cue_sound));
  BLOCK(0x80140308, 2)
    JAL(res_play_sound, r.nop());
  BLOCK(0x80140310, 1)
    r.sb(zero, cue, s7);
  // ---- appearance: shade and size from the age ----
  BLOCK(0x80140314, 7)
    r.lbu(v0, age, s0);
    r.nop();
    r.addiu(v0, v0, 24);
    r.andi(v0, v0, 0xFF);
    r.sltiu(v1, v0, 97);
    BNE(v1, zero, 0x80140334, r.nop());
  BLOCK(0x80140330, 1)
    r.li(v0, 96);
  BLOCK(0x80140334, 6)
    r.sb(v0, shade, s0);
    r.lbu(v0, age, s0);
    r.nop();
    r.sltiu(v1, v0, 16);
    BEQ(v1, zero, 0x80140360, r.li(v1, 16));
  BLOCK(0x8014034C, 5)                                // growing in: 144 down to 24
    r.subu(v0, v1, v0);
    r.sll(v0, v0, 3);
    r.addiu(v0, v0, 16);
    J(0x80140374, r.nop());
  BLOCK(0x80140360, 4)
    r.addiu(v0, v0, 16);
    r.slti(v1, v0, 97);
    BNE(v1, zero, 0x80140374, r.nop());
  BLOCK(0x80140370, 1)
    r.li(v0, 96);
  BLOCK(0x80140374, 2)
    J(tail, r.sh(v0, size, s0));
  // ---- flight: move, slow down, home on the player ----
  BLOCK(0x8014037C, 55)
    r.lhu(v0, pos_x, s0);
    r.lh(v1, vel_x, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_x, s0);
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    SHOT_DIV(v0, 3);
    r.sh(v0, vel_x, s0);
    r.lhu(v0, pos_y, s0);
    r.lh(v1, vel_y, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_y, s0);
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    SHOT_DIV(v0, 3);
    r.sh(v0, vel_y, s0);
    r.lhu(v0, pos_z, s0);
    r.lh(v1, vel_z, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_z, s0);
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    SHOT_DIV(v0, 3);
    r.sh(v0, vel_z, s0);
    r.lhu(v0, player_x, s4);                          // d, toward the player
    r.lhu(v1, pos_x, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, sp_d, sp);
    r.lhu(v0, player_y, s4);
    r.lhu(v1, pos_y, s0);
    r.nop();
    r.addiu(v1, v1, 16);
    r.subu(v0, v0, v1);
    r.sh(v0, sp_d + 2, sp);
    r.lhu(v0, player_z, s4);
    r.lhu(v1, pos_z, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, sp_d + 4, sp);
    r.addiu(a0, sp, sp_d);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80140458, 36)
    r.lh(v0, sp_d, sp);
    r.nop();
    r.lhu(v1, vel_x, s0);
    SHOT_DIV(v0, 8);
    r.addu(v0, v1, v0);
    r.sh(v0, vel_x, s0);
    r.lh(v0, sp_d + 4, sp);
    r.nop();
    SHOT_DIV(v0, 8);
    r.lhu(v1, vel_z, s0);
    r.nop();
    r.addu(v0, v1, v0);
    r.sh(v0, vel_z, s0);
    r.lh(v0, pos_x, s0);                              // the distance squared to the player
    r.lw(v1, player_x, s4);
    r.nop();
    r.subu(v0, v0, v1);
    r.mult(v0, v0);
    r.mflo(a0);
    r.lh(v0, pos_z, s0);
    r.lw(v1, player_z, s4);
    r.nop();
    r.subu(v0, v0, v1);
    r.mult(v0, v0);
    r.mflo(v0);
    r.addu(a0, a0, v0);
    r.lui(v0, 1);
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x80140528, r.nop());               // near: it falls
  BLOCK(0x801404E8, 5)
    r.lbu(v0, age, s0);
    r.nop();
    r.sltiu(v0, v0, homing_age);
    BEQ(v0, zero, 0x80140528, r.nop());
  BLOCK(0x801404FC, 11)                               // far and young: it homes in height too
    r.lh(v0, sp_d + 2, sp);
    r.nop();
    SHOT_DIV(v0, 8);
    r.lhu(v1, vel_y, s0);
    r.nop();
    r.addu(v0, v1, v0);
    J(0x80140538, r.sh(v0, vel_y, s0));
  BLOCK(0x80140528, 4)
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addiu(v0, v0, fall_speed);
    r.sh(v0, vel_y, s0);
  BLOCK(0x80140538, 5)
    SHOT_CLAMP(vel_x, 0x80140558);
  BLOCK(0x8014055C, 5)
    SHOT_CLAMP(vel_z, 0x8014057C);
  BLOCK(0x80140580, 6)
    r.li(a0, flight_group);
    r.addiu(a1, s0, pos_x);
    r.la(a2, gv_sp3_fx_params);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x80140598, 5)                                // down at the floor: burst
    r.lh(v0, pos_y, s0);
    r.nop();
    r.slti(v0, v0, burst_y);
    BEQ(v0, zero, burst, r.move(a0, zero));
  BLOCK(0x801405AC, 4)
    r.lw(v1, body_, s0);
    r.nop();
    BEQ(v1, zero, request, r.nop());
  BLOCK(0x801405BC, 6)                                // last frame's body touched kind 6: burst
    r.lw(v0, body_rec::link, v1);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(v1, contact_kind);
    BNE(v0, v1, request, r.move(a0, zero));
  // ---- burst ----
  BLOCK(0x801405D4, 3)
    r.sb(zero, state, s0);
    JAL(res_shake_camera, r.sh(s3, pos_y, s0));
  BLOCK(0x801405E0, 3)
    r.li(a0, burst_effect);
    JAL(res_spawn_effect, r.addiu(a1, s0, pos_x));
  BLOCK(0x801405EC, 5)
    r.addiu(a0, s0, pos_x);
    r.li(a1, point_effect_kind);
    r.li(a2, point_effect_strength);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x80140600, 7)
    r.sw(zero, 16, sp);
    r.addiu(a0, s0, pos_x);
    r.la(a1, sp3_shot_burst_def);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8014061C, 2)
    JAL(res_play_sound, r.li(a0, burst_sound));
  BLOCK(0x80140624, 11)                               // one burst in eight asks the scene query
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    SEED_STEP_SWAPPED(v0, a0, lo(gv_rand_seed), v1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, query_mask);
    BNE(v0, zero, next, r.nop());
  BLOCK(0x80140650, 2)
    JAL(scene_query, r.addiu(a0, s0, pos_x));
  BLOCK(0x80140658, 2)
    J(next, r.nop());
  // ---- still flying: this frame's body ----
  BLOCK(0x80140660, 6)
    r.move(a0, s0);
    r.la(a1, gv_sp3_obj);
    r.li(a2, shot_radius);
    JAL(request_body, r.li(a3, shot_class));
  // ---- tail: age, puffs, shadow ----
  BLOCK(0x80140678, 5)
    r.lbu(v0, age, s0);
    r.nop();
    r.sltiu(v1, v0, last_age);
    BEQ(v1, zero, 0x80140690, r.addiu(v0, v0, 1));
  BLOCK(0x8014068C, 1)
    r.sb(v0, age, s0);
  BLOCK(0x80140690, 5)
    r.lbu(v0, shade, s0);
    r.lui(a0, 0x0001);
    r.ori(a0, a0, 0x0101);
    r.mult(v0, a0);
    r.mflo(s1);                                       // grey: the shade in all three bytes
  BLOCK(0x801406A4, 4)
    r.lbu(v1, state, s0);
    r.li(v0, thrown);
    BNE(v1, v0, 0x801406B8, r.li(a2, circling_puffs));
  BLOCK(0x801406B4, 1)
    r.li(a2, thrown_puffs);
  BLOCK(0x801406B8, 4)
    r.addiu(a0, s0, pos_x);
    r.lh(a1, size, s0);
    JAL(res_spawn_puffs, r.move(a3, s1));
  BLOCK(0x801406C8, 10)
    r.lh(v0, size, s0);
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(a1, v0, 1);
    r.addiu(a0, s0, pos_x);
    r.li(a2, 1);
    r.move(a3, s1);
    JAL(res_spawn_puffs, r.nop());
  BLOCK(0x801406F0, 4)
    r.addiu(a0, sp, sp_vec);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 16));
  BLOCK(0x80140700, 20)
    r.lh(v0, pos_x, s0);
    r.lh(v1, pos_y, s0);
    r.lh(a0, pos_z, s0);
    r.sw(v0, sp_vec, sp);
    r.sw(v1, sp_vec + 4, sp);
    r.sw(a0, sp_vec + 8, sp);
    r.lw(v0, sp_vec, sp);
    r.lw(v1, sp_vec + 4, sp);
    r.lw(a0, sp_vec + 8, sp);
    r.lw(a1, sp_vec + 12, sp);
    r.nop();
    r.sw(v0, sp_copy, sp);
    r.sw(v1, sp_copy + 4, sp);
    r.sw(a0, sp_copy + 8, sp);
    r.sw(a1, sp_copy + 12, sp);
    r.addiu(a0, sp, sp_copy);
    r.li(a1, shadow_floor);
    r.li(a2, shadow_size);
    JAL(res_draw_shadow, r.move(a3, zero));
  // ---- next shot ----
  BLOCK(0x80140750, 5)
    r.addiu(s0, s0, sp3_shot_rec::stride);
    r.addiu(s5, s5, 1);
    r.slti(v0, s5, sp3_shot_count);
    BNE(v0, zero, head, r.nop());
  BLOCK(0x80140764, 12)
    r.lw(ra, 100, sp);
    r.lw(fp, 96, sp);
    r.lw(s7, 92, sp);
    r.lw(s6, 88, sp);
    r.lw(s5, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END

#undef SHOT_REM4096
#undef SHOT_DIV
#undef SHOT_CLAMP
