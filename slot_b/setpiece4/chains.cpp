// The homing chains: the pass over the four chains (guest 0x8013DEEC), run once in every
// active frame, and the body routine it calls (guest 0x8013D708).
//
// First pass, every active chain in address order: the trail moves on (P7 = P6 ... P1 = P0),
// then its phase runs:
//   1 launch: width 1, puffs at P0 (spread level x 24, 4, grey (64 - level) x 0x010101),
//     level x 3 / 4; at 0 the launch velocity from three seed draws (((r1 >> 8) - 128) / 3,
//     -24 - (r2 >> 11), -((r3 >> 8) / 4)), flight with timer 0, the burst definition with
//     the velocity, a shake 0, effect 4, five effect groups of kind 200 and sounds 143, 119;
//   2 flight: timer + 1, width + 2 while below 20; the unit direction d to the goal
//     (res_normalize_vector, its v0 the squared distance); a chain within 38415 (squared),
//     at 64 frames, or whose previous body has a kind-6 contact lands (P0.y = -13856,
//     phase 3, lying as long as it flew, effect 275, the burst definition), else it gets a
//     body for this frame (func_8013D708 near the player). Then the step: each velocity
//     component x 925 >> 10 plus d >> 8 (plus 4 gravity on y), P0 moved by it, the velocity
//     limited to -196..196 afterwards, P0.y no lower than the floor -13888, and the shadow;
//   3 landed: level - 1; at 0 the chain is free and one time in 16 (seed bits 8..11 zero) a
//     scene query at P0 (func_8013D078).
// Second pass: every active chain's trail to res_emit_from_table (P0, 7 segments, the
// overlay's chain table, the width).
// Frame: 96 bytes, s0..s6 at sp+64..sp+88, ra at sp+92; the fifth argument at sp+16, the
// direction at sp+24, P0 widened at sp+48 and its copy at sp+32. s2 = the chain, s1 = its
// P0, s3 = chains left, s4 = the seed's page, s5 = 2, s6 = 0x80140000; s0 = the launch
// group, then the chain's width byte in the second pass.
//
// Body routine, a0 = the chain, a1 = owner, a2 = radius: a player farther than 384 from P0
// horizontally (squared sum above 0x24000) leaves the chain without a body; otherwise a
// body from res_alloc_body (none: 0) at P0 with the radius and class words 1 / 0x200,
// linked into list 7. Frame: 32 bytes, s0 at sp+16 (a0), s1 at sp+20 (a2), s2 at sp+24
// (a1), ra at sp+28.
#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t chain_body = 0x8013D708;
constexpr uint32_t scene_query = 0x8013D078;
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);
constexpr uint32_t launch_effect = 4, launch_group = 200, landing_effect = 275;
constexpr uint32_t launch_sound_a = 143, launch_sound_b = 119;
constexpr uint32_t width_max = 20, flight_max = 64, arrive_limit = 38415, kind_contact = 6;
constexpr int32_t landing_y = -13856, floor_y = -13888, shadow_y = -13840;
constexpr uint32_t shadow_size = 64, drag = 925, gravity = 4;
constexpr int32_t vel_limit = 196;
constexpr uint32_t body_radius = 128, trail_segments = 7;
constexpr uint32_t near_limit = 0x24001;          // a body while the squared distance is below this
constexpr uint32_t body_list = 7;
constexpr uint32_t player_page = 0x800F0000;
constexpr int16_t player_x = static_cast<int16_t>(gv_player + actor_rec::pos + 0 - player_page);
constexpr int16_t player_z = static_cast<int16_t>(gv_player + actor_rec::pos + 8 - player_page);
}  // namespace

// Blocks of the body and those "only in the plain function": "3 of 6; 8013D708, 8013D774, 8013D77C".
PSX_BODY_ACCEPTS(8013D708, 8013D784, 8013D790, 8013D7EC)
PSX_ROUTINE(8013D708, 8013D784, 8013D7EC)
  BLOCK(0x8013D708, 27)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a2);
    r.sw(s2, 24, sp);
    r.move(s2, a1);
    r.sw(ra, 28, sp);
    r.lui(v0, player_page >> 16);
    r.lw(v1, player_x, v0);
    r.lh(a0, sp4_chain_rec::points + 0, s0);
    r.lw(a1, player_z, v0);
    r.lh(a2, sp4_chain_rec::points + 4, s0);
    r.subu(v1, v1, a0);
    r.subu(a1, a1, a2);
    r.mult(v1, v1);
    r.mflo(v1);
    r.nop();
    r.nop();
    r.mult(a1, a1);
    r.mflo(a1);
    r.li(v0, near_limit);
    r.addu(v1, v1, a1);
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x8013D77C, r.nop());
  BLOCK(0x8013D774, 2)                                // too far: no body
    J(0x8013D7EC, r.sw(zero, sp4_chain_rec::body, s0));
  BLOCK(0x8013D77C, 2)
    JAL(res_alloc_body, r.nop());
  BLOCK(0x8013D784, 3)
    r.sw(v0, sp4_chain_rec::body, s0);
    BEQ(v0, zero, 0x8013D7EC, r.move(a1, v0));       // none free
  BLOCK(0x8013D790, 23)                               // at P0, the radius, class 1 / 0x200
    r.lhu(v0, sp4_chain_rec::points + 0, s0);
    r.lhu(v1, sp4_chain_rec::points + 2, s0);
    r.lhu(t0, sp4_chain_rec::points + 4, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sll(t0, t0, 16);
    r.sra(t0, t0, 16);
    r.sw(v0, body_rec::pos + 0, a1);
    r.sw(v1, body_rec::pos + 4, a1);
    r.sw(t0, body_rec::pos + 8, a1);
    r.sh(s1, body_rec::radius, a1);
    r.li(v0, 1);
    r.sh(v0, body_rec::class_a, a1);
    r.li(v0, 0x200);
    r.sh(v0, body_rec::class_b, a1);
    r.li(a0, body_list);
    r.move(a2, s2);
    r.nop();
    r.nop();
    JAL(res_link_body, r.nop());
  BLOCK(0x8013D7EC, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// gv_rand_seed advanced (seed x 5 + 1) through s4, the new seed left in v0 (bits above 15 not
// cleared): 6 instructions.
#define SEED_NEXT SEED_ADVANCE(v0, v1, seed_off, s4, r.nop());

// Velocity component o (byte offset 0, 2, 4): v x 925 >> 10 (t9 = 925) plus the direction's
// component >> 8 (at sp+24 + o) plus `add`, stored, and added to P0's component: 16 or 17
// instructions (the addition only where `add` is not 0).
#define STEP_COMPONENT(o, add)                               \
    r.lh(v0, sp4_chain_rec::vel + (o), s2);                  \
    r.nop();                                                 \
    r.mult(v0, t9);                                          \
    r.lh(v1, 24 + (o), sp);                                  \
    r.nop();                                                 \
    r.mflo(v0);                                              \
    r.sra(v0, v0, 10);                                       \
    r.sra(v1, v1, 8);                                        \
    r.addu(v0, v0, v1);                                      \
    if ((add) != 0) r.addiu(v0, v0, (add));                  \
    r.sh(v0, sp4_chain_rec::vel + (o), s2);                  \
    r.lhu(v1, sp4_chain_rec::points + (o), s2);              \
    r.nop();                                                 \
    r.nop();                                                 \
    r.addu(v1, v1, v0);                                      \
    r.sh(v1, sp4_chain_rec::points + (o), s2)

// Velocity component o (byte offset 0, 2, 4) held within -vel_limit..vel_limit: four blocks
// from `at` (the load and low test, the low store, the high test, the high store), leaving
// for at + 0x2C.
#define VEL_CLAMP(o, at)                                                              \
  BLOCK((at), 5)                                                                      \
    r.lh(v0, sp4_chain_rec::vel + (o), s2);                                           \
    r.nop();                                                                          \
    r.slti(v1, v0, -vel_limit);                                                       \
    BEQ(v1, zero, (at) + 0x1C, r.li(v1, static_cast<uint32_t>(-vel_limit)));          \
  BLOCK((at) + 0x14, 2)                                                               \
    J((at) + 0x2C, r.sh(v1, sp4_chain_rec::vel + (o), s2));                           \
  BLOCK((at) + 0x1C, 3)                                                               \
    r.slti(v1, v0, vel_limit + 1);                                                    \
    BNE(v1, zero, (at) + 0x2C, r.li(v1, vel_limit));                                  \
  BLOCK((at) + 0x28, 1)                                                               \
    r.sh(v1, sp4_chain_rec::vel + (o), s2)

// Blocks of the body and those "only in the plain function": "64 of 65; 8013DEEC".
PSX_BODY_ACCEPTS(8013DEEC, 8013DF28, 8013DF38, 8013DF3C, 8013DF68, 8013DF78, 8013DF80, 8013DF88, 8013DFF0,
                 8013E014, 8013E0D8, 8013E0E0, 8013E0EC, 8013E0F0, 8013E104, 8013E114, 8013E11C, 8013E124,
                 8013E12C, 8013E148, 8013E150, 8013E190, 8013E1A0, 8013E1B4, 8013E1C4, 8013E1D8, 8013E1FC,
                 8013E218, 8013E220, 8013E234, 8013E2F0, 8013E304, 8013E30C, 8013E318, 8013E31C, 8013E330,
                 8013E338, 8013E344, 8013E348, 8013E35C, 8013E364, 8013E370, 8013E374, 8013E388, 8013E38C,
                 8013E404, 8013E40C, 8013E428, 8013E454, 8013E45C, 8013E46C, 8013E47C, 8013E48C, 8013E4A0,
                 8013E4B0)
PSX_ROUTINE(8013DEEC, 8013DFF0, 8013E0D8, 8013E0E0, 8013E0EC, 8013E104, 8013E11C, 8013E124, 8013E190, 8013E1FC,
            8013E218, 8013E234, 8013E404, 8013E45C, 8013E4A0)
  BLOCK(0x8013DEEC, 15)
    r.addiu(sp, sp, -96);
    r.sw(ra, 92, sp);
    r.sw(s6, 88, sp);
    r.sw(s5, 84, sp);
    r.sw(s4, 80, sp);
    r.sw(s3, 76, sp);
    r.sw(s2, 72, sp);
    r.sw(s1, 68, sp);
    r.sw(s0, 64, sp);
    r.lui(s6, 0x8014);
    r.addiu(s2, s6, lo(sp4_chains));
    r.addiu(s1, s2, sp4_chain_rec::points);
    r.li(s3, sp4_chain_count - 1);
    r.lui(s4, 0x800B);
    r.li(s5, 2);
  BLOCK(0x8013DF28, 4)  // first pass, loop head: an active chain?
    r.lbu(v0, sp4_chain_rec::active, s2);
    r.nop();
    BEQ(v0, zero, 0x8013E45C, r.addiu(a0, s2, sp4_chain_rec::points + 56));
  BLOCK(0x8013DF38, 1)  // the trail moves on: P7 = P6, ..., P1 = P0
    r.li(a1, 6);
  BLOCK(0x8013DF3C, 11)
    r.lwl(v0, -5, a0);
    r.lwr(v0, -8, a0);
    r.lwl(v1, -1, a0);
    r.lwr(v1, -4, a0);
    r.addiu(a1, a1, -1);
    r.swl(v0, 3, a0);
    r.swr(v0, 0, a0);
    r.swl(v1, 7, a0);
    r.swr(v1, 4, a0);
    BGEZ(a1, 0x8013DF3C, r.addiu(a0, a0, -8));
  BLOCK(0x8013DF68, 4)  // the phase
    r.lbu(v0, sp4_chain_rec::active, s2);
    r.nop();
    BEQ(v0, s5, 0x8013E12C, r.li(v1, 3));
  BLOCK(0x8013DF78, 2)
    BEQ(v0, v1, 0x8013E40C, r.li(v1, 1));
  BLOCK(0x8013DF80, 2)
    BNE(v0, v1, 0x8013E45C, r.nop());
  BLOCK(0x8013DF88, 26)  // launch: puffs
    r.li(v0, 1);
    r.sb(v0, sp4_chain_rec::width, s2);
    r.lhu(v0, sp4_chain_rec::level, s2);
    r.li(v1, 64);
    r.subu(v1, v1, v0);
    r.andi(v1, v1, 0xFF);                             // g
    r.sll(a3, v1, 16);
    r.sll(a2, v1, 8);
    r.or_(a3, a3, a2);
    r.or_(a3, a3, v1);                                // grey g x 0x010101
    r.sll(a1, v0, 1);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 3);                                 // level x 24
    r.move(a0, s1);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_spawn_puffs, r.li(a2, 4));
  BLOCK(0x8013DFF0, 9)  // level x 3 / 4
    r.lhu(v0, sp4_chain_rec::level, s2);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.srl(v0, v0, 2);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, sp4_chain_rec::level, s2);
    BNE(v0, zero, 0x8013E45C, r.nop());
  BLOCK(0x8013E014, 49)  // the launch velocity; flight
    SEED_NEXT;
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.li(v1, 3);
    r.div(v0, v1);
    r.mflo(v0);
    r.sh(v0, sp4_chain_rec::vel + 0, s2);                // ((r1 >> 8) - 128) / 3
    SEED_NEXT;
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 11);
    r.li(v1, -24);
    r.subu(v0, v1, v0);
    r.sh(v0, sp4_chain_rec::vel + 2, s2);                // -24 - (r2 >> 11)
    SEED_NEXT;
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 10);                                // (r3 >> 8) / 4
    r.subu(v0, zero, v0);
    r.sh(v0, sp4_chain_rec::vel + 4, s2);
    r.sb(s5, sp4_chain_rec::active, s2);
    r.sh(zero, sp4_chain_rec::timer, s2);
    r.move(a0, s1);
    r.addiu(a1, s6, lo(sp4_burst_def));
    r.li(a2, 1);
    r.addiu(v0, s2, sp4_chain_rec::vel);
    r.sw(v0, 16, sp);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013E0D8, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013E0E0, 3)
    r.li(a0, launch_effect);
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x8013E0EC, 1)
    r.move(s0, zero);
  BLOCK(0x8013E0F0, 5)  // five effect groups
    r.li(a0, launch_group);
    r.move(a1, s1);
    r.addiu(a2, s6, lo(sp4_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013E104, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, 5);
    BNE(v0, zero, 0x8013E0F0, r.nop());
  BLOCK(0x8013E114, 2)
    JAL(res_play_sound, r.li(a0, launch_sound_a));
  BLOCK(0x8013E11C, 2)
    JAL(res_play_sound, r.li(a0, launch_sound_b));
  BLOCK(0x8013E124, 2)
    J(0x8013E45C, r.nop());
  BLOCK(0x8013E12C, 7)  // flight: timer and width
    r.lhu(v0, sp4_chain_rec::timer, s2);
    r.lb(t0, sp4_chain_rec::width, s2);
    r.addiu(v0, v0, 1);
    r.sh(v0, sp4_chain_rec::timer, s2);
    r.slti(v1, t0, width_max);
    BEQ(v1, zero, 0x8013E150, r.nop());
  BLOCK(0x8013E148, 2)
    r.addiu(t0, t0, 2);
    r.sb(t0, sp4_chain_rec::width, s2);
  BLOCK(0x8013E150, 16)  // the direction to the goal
    r.lhu(v0, sp4_chain_rec::goal + 0, s2);
    r.lhu(v1, sp4_chain_rec::points + 0, s2);
    r.lhu(a0, sp4_chain_rec::goal + 2, s2);
    r.lhu(a1, sp4_chain_rec::points + 2, s2);
    r.subu(v0, v0, v1);
    r.subu(a0, a0, a1);
    r.lhu(v1, sp4_chain_rec::goal + 4, s2);
    r.lhu(a1, sp4_chain_rec::points + 4, s2);
    r.sh(v0, 24, sp);
    r.sh(a0, 26, sp);
    r.subu(v1, v1, a1);
    r.sh(v1, 28, sp);
    r.addiu(a0, sp, 24);
    r.nop();
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E190, 4)  // arrived?
    r.li(v1, arrive_limit + 1);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8013E1D8, r.nop());
  BLOCK(0x8013E1A0, 5)  // 64 frames?
    r.lhu(v0, sp4_chain_rec::timer, s2);
    r.nop();
    r.sltiu(v0, v0, flight_max);
    BEQ(v0, zero, 0x8013E1D8, r.nop());
  BLOCK(0x8013E1B4, 4)  // the previous frame's body: a kind-6 contact?
    r.lw(v0, sp4_chain_rec::body, s2);
    r.nop();
    BEQ(v0, zero, 0x8013E220, r.nop());
  BLOCK(0x8013E1C4, 5)
    r.lw(v0, body_rec::link, v0);
    r.li(v1, kind_contact);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013E220, r.nop());
  BLOCK(0x8013E1D8, 9)  // landing
    r.li(v0, static_cast<uint32_t>(landing_y));
    r.sh(v0, sp4_chain_rec::points + 2, s2);
    r.lhu(v1, sp4_chain_rec::timer, s2);
    r.li(v0, 3);
    r.sb(v0, sp4_chain_rec::active, s2);
    r.sh(v1, sp4_chain_rec::level, s2);                // lies as long as it flew
    r.li(a0, landing_effect);
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x8013E1FC, 7)
    r.move(a0, s1);
    r.addiu(a1, s6, lo(sp4_burst_def));
    r.li(a2, 1);
    r.move(a3, zero);
    r.sw(zero, 16, sp);
    JAL(res_emit_effect, r.nop());
  BLOCK(0x8013E218, 2)
    J(0x8013E234, r.nop());
  BLOCK(0x8013E220, 5)  // a body for this frame while the player is near
    r.move(a0, s2);
    r.addiu(a1, s6, lo(sp4_entities));
    r.nop();
    JAL(chain_body, r.li(a2, body_radius));
  BLOCK(0x8013E234, 47)  // the flight step
    r.li(t9, drag);
    STEP_COMPONENT(0, 0);
    STEP_COMPONENT(2, gravity);
    STEP_COMPONENT(4, 0);
  VEL_CLAMP(0, 0x8013E2F0);
  VEL_CLAMP(2, 0x8013E31C);
  VEL_CLAMP(4, 0x8013E348);
  BLOCK(0x8013E374, 5)  // no lower than the floor
    r.lh(v0, sp4_chain_rec::points + 2, s2);
    r.nop();
    r.slti(v0, v0, floor_y);
    BNE(v0, zero, 0x8013E38C, r.li(v0, static_cast<uint32_t>(floor_y)));
  BLOCK(0x8013E388, 1)
    r.sh(v0, sp4_chain_rec::points + 2, s2);
  BLOCK(0x8013E38C, 30)  // its shadow
    r.lh(v0, sp4_chain_rec::points + 0, s2);
    r.lh(v1, sp4_chain_rec::points + 2, s2);
    r.lh(a0, sp4_chain_rec::points + 4, s2);
    r.sw(v0, 48, sp);
    r.sw(v1, 52, sp);
    r.sw(a0, 56, sp);
    r.lw(v0, 48, sp);
    r.lw(v1, 52, sp);
    r.lw(a0, 56, sp);
    r.sw(v0, 32, sp);
    r.sw(v1, 36, sp);
    r.sw(a0, 40, sp);
    r.addiu(a0, sp, 32);
    r.li(a1, static_cast<uint32_t>(shadow_y));
    r.li(a2, shadow_size);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_draw_shadow, r.move(a3, zero));
  BLOCK(0x8013E404, 2)
    J(0x8013E45C, r.nop());
  BLOCK(0x8013E40C, 7)  // landed: lying
    r.lhu(v0, sp4_chain_rec::level, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, sp4_chain_rec::level, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013E45C, r.nop());
  BLOCK(0x8013E428, 11)  // free again; one time in 16 a scene query
    r.sb(zero, sp4_chain_rec::active, s2);
    SEED_NEXT;
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xF);
    BNE(v0, zero, 0x8013E45C, r.nop());
  BLOCK(0x8013E454, 2)
    JAL(scene_query, r.move(a0, s1));
  BLOCK(0x8013E45C, 4)  // the next chain
    r.addiu(s1, s1, sp4_chain_rec::size);
    r.addiu(s3, s3, -1);
    BGEZ(s3, 0x8013DF28, r.addiu(s2, s2, sp4_chain_rec::size));
  BLOCK(0x8013E46C, 4)  // second pass: the trails
    r.addiu(s2, s6, lo(sp4_chains));
    r.addiu(s0, s2, sp4_chain_rec::width);
    r.li(s3, sp4_chain_count - 1);
    r.nop();
  BLOCK(0x8013E47C, 4)
    r.lbu(v0, -2, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E4A0, r.nop());
  BLOCK(0x8013E48C, 5)
    r.addiu(a0, s2, sp4_chain_rec::points);
    r.li(a1, trail_segments);
    r.addiu(a2, s6, lo(sp4_chain_table));
    JAL(res_emit_from_table, r.lb(a3, 0, s0));
  BLOCK(0x8013E4A0, 4)
    r.addiu(s2, s2, sp4_chain_rec::size);
    r.addiu(s3, s3, -1);
    BGEZ(s3, 0x8013E47C, r.addiu(s0, s0, sp4_chain_rec::size));
  BLOCK(0x8013E4B0, 10)
    r.lw(ra, 92, sp);
    r.lw(s6, 88, sp);
    r.lw(s5, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 96));

PSX_END
#undef SEED_NEXT
#undef STEP_COMPONENT
#undef VEL_CLAMP
