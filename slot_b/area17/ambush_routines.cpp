// The ambush actor's routines, which its update routine 0x8013E134 calls at fixed points of its
// frame and states (a0 = the actor's actor_rec unless said):
//   0x8013D8F8 spawner      a0 = owner, a1/a2 = 8-byte position and velocity: the first free
//                           pool record (0x8013D8A4) gets life 20, both copies and the owner
//                           byte; v0 = its index, or -1 with nothing written
//   0x8013DBF4 attack test  res_test_player_near_point (range 0x300) answering 0, or the player
//                           in the 90-degree cone within 0x600 as well: state 3, animation 4,
//                           v0 = 1; else v0 = 0 and nothing changed
//   0x8013DC70 burst        a0, a1, a2 = x, y, z: effect 6 at the point and three more, each
//                           coordinate offset by (r - 128) / 2 with r from a fresh seed draw
//   0x8013DD94 drop point   x and z 1024 from the player towards home, y 1024 above the floor
//                           there, the velocity cleared
//   0x8013DE4C link test    link kind 6: state 3 with animation 7
//   0x8013DE84 thrower      below 3 throws: one pool record 130 above the actor, moving by
//                           5/256 of the work vector and 1/20 of the player's height above it;
//                           the count up and sound 0xB2
//   0x8013DF60 knock-up     burst and sound 0xB1 where it stands, state 11 with the timer
//                           armed with 60, model 0x6E, lifted 500
//   0x8013E004 step sound   sound 180 at frames first + 2 and first + 8 of its animation
//   0x8013E058 contact hook a link of kind 0xB while hit_timer is set, outside states 1 and 11:
//                           the body's reaction (animation 2, v0 = 1) or the knock-up (v0 = 0);
//                           any other non-zero kind is the answer, ending the root's frame
// Frames: spawner 32 (s0 +16, s1 +20, s2 +24, ra +28); attack test 32 (the range at +16, s0
// +24, ra +28); burst 48 (the point s16 x, y, z at +16, s0-s4 +24..+40, ra +44); drop point
// 40 (the vector at +16, s0 +24, s1 +28, ra +32); thrower 40 (origin at +16, velocity at +24,
// s0 +32, ra +36); knock-up 24 (s0 +16, ra +20); step sound 24 (ra +16); contact hook 32 (s0
// +16, s1 +20, ra +24). The link test has none.
#include "psx_routine.h"
#include "guest/area17/ambush.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area17;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t aim_x = actor_rec::work_vec, aim_z = actor_rec::work_vec + 4;
constexpr int16_t owner_byte = actor_rec::offset_ca + 1;    // s8: the thrower's own index
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;

// Spawner.
constexpr int16_t new_life = 20;

// Attack test.
constexpr int16_t near_range = 0x300, view_cone = 90, view_cos = 0xB50, view_range = 0x600;
constexpr int16_t strike_state = 3, strike_anim = 4, dodge_anim = 7;

// Burst.
constexpr int16_t jitter_bias = 128, jitter_count = 3;

// Drop point: the unit vector's quarter is 1024.
constexpr int16_t drop_shift = 2, drop_height = 0x400;

// Link test.
constexpr int16_t dodge_link = 6;

// Thrower.
constexpr int16_t max_throws = 3, throw_above = 130, throw_shift = 8, throw_sound = 0xB2;
constexpr uint32_t fifth_magic = 0x66666667;       // high word >> 3: a twentieth
constexpr int16_t fifth_shift = 3;

// Knock-up.
constexpr int16_t knock_sound = 0xB1, knock_state = 11, knock_frames = 60, knock_turn = 0xC00;
constexpr uint32_t knock_keep = 0xFF3FFFFF, knock_flag = 0x00400000;
constexpr int16_t knock_lift = 500;

// Step sound.
constexpr int16_t step_a = 2, step_b = 8;

// Contact hook.
constexpr int16_t wait_state = 1, contact_link = 0xB, body_id_mask = 0xFFF, react_anim = 2;
}  // namespace

// 14 instructions: the seed advanced (FILL in its load's delay slot), the offset (r - 128) / 2,
// rounded toward zero, from r = its bits 8-15, and the coordinate in C plus that offset stored at
// sp + AT.
#define JITTER(C, AT, FILL)                                    \
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s4, FILL);         \
    r.andi(v0, v0, 0xFFFF);                                    \
    r.srl(v0, v0, 8);                                          \
    r.addiu(v0, v0, -jitter_bias);                             \
    r.srl(v1, v0, 31);                                         \
    r.addu(v0, v0, v1);                                        \
    r.sra(v0, v0, 1);                                          \
    r.addu(v0, C, v0);                                         \
    r.sh(v0, AT, sp)

// ---- spawner: the first free pool record, life 20, position, velocity, owner ----
PSX_ROUTINE(8013D8F8, 8013D91C)
  BLOCK(0x8013D8F8, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    JAL(pool_search, r.move(s2, a2));
  BLOCK(0x8013D91C, 4)                               // a3 := the index
    r.move(a3, v0);
    r.li(v0, -1);
    BEQ(a3, v0, 0x8013D9AC, r.nop());                // none free: v0 = -1
  BLOCK(0x8013D92C, 32)                              // a2 := 20 i; the base read for each use
    r.sll(a2, a3, 2);
    r.addu(a2, a2, a3);
    r.sll(a2, a2, 2);
    r.lui(a1, hi(ov17_pool_base));
    r.lw(v0, lo(ov17_pool_base), a1);
    r.li(v1, new_life);
    r.addu(v0, v0, a2);
    r.sb(v1, ov17_pool_rec::life, v0);
    r.lw(a0, lo(ov17_pool_base), a1);
    r.nop();
    r.addu(a0, a0, a2);
    COPY8(0, s1, ov17_pool_rec::pos, a0);
    r.lw(a0, lo(ov17_pool_base), a1);
    r.nop();
    r.addu(a0, a0, a2);
    COPY8(0, s2, ov17_pool_rec::vel, a0);
    r.sb(s0, ov17_pool_rec::owner, a0);
    r.move(v0, a3);
  BLOCK(0x8013D9AC, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- attack test: not near (0), or near and in view, starts the strike ----
PSX_ROUTINE(8013DBF4, 8013DC20, 8013DC38)
  BLOCK(0x8013DBF4, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.li(v0, near_range);
    r.sw(v0, 16, sp);
    r.lw(a1, pos_x, s0);
    r.lw(a2, pos_y, s0);
    r.lw(a3, pos_z, s0);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013DC20, 2)
    BEQ(v0, zero, 0x8013DC40, r.move(a0, s0));      // 0: the strike at once
  BLOCK(0x8013DC28, 4)
    r.li(a1, view_cone);
    r.li(a2, view_cos);
    JAL(res_test_player_in_view, r.li(a3, view_range));
  BLOCK(0x8013DC38, 2)
    BEQ(v0, zero, 0x8013DC60, r.nop());             // not in view: v0 = 0, nothing changed
  BLOCK(0x8013DC40, 8)                               // state 3, animation 4 from its first frame
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, strike_state);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, strike_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(strike_anim), v1);
    r.li(v0, 1);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013DC60, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- burst: effect 6 at (x, y, z), then three times at a jittered point ----
PSX_ROUTINE(8013DC70, 8013DCB8, 8013DD6C)
  BLOCK(0x8013DC70, 18)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.move(s1, a1);
    r.sw(s2, 32, sp);
    r.move(s2, a2);
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sh(a0, 16, sp);
    r.sh(a1, 18, sp);
    r.sh(a2, 20, sp);
    r.lui(s4, hi(gv_rand_seed));
    r.li(a0, burst_effect);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.li(s3, jitter_count));
  BLOCK(0x8013DCB8, 45)                              // each coordinate from the point passed in
    JITTER(s0, 16, r.nop());
    JITTER(s1, 18, r.nop());
    JITTER(s2, 20, r.li(a0, burst_effect));
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.addiu(s3, s3, -1));
  BLOCK(0x8013DD6C, 2)
    BGTZ(s3, 0x8013DCB8, r.nop());
  BLOCK(0x8013DD74, 8)                               // v0: the last res_spawn_effect answer
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- drop point: 1024 from the player towards home, 1024 above the floor ----
PSX_ROUTINE(8013DD94, 8013DDE0, 8013DE1C)
  BLOCK(0x8013DD94, 19)                              // the vector (home - player) in x and z
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.lui(s1, hi(gv_player));
    r.addiu(s1, s1, lo(gv_player));
    r.sw(ra, 32, sp);
    r.lhu(v0, home_x, s0);
    r.lhu(v1, pos_x, s1);
    r.lhu(a0, home_z, s0);
    r.lhu(a1, pos_z, s1);
    r.subu(v0, v0, v1);
    r.subu(a0, a0, a1);
    r.sh(v0, 16, sp);
    r.sh(zero, 18, sp);
    r.sh(a0, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013DDE0, 15)                              // the player's x and z plus a quarter of it
    r.lh(v0, 16, sp);
    r.lw(v1, pos_x, s1);
    r.sra(v0, v0, drop_shift);
    r.addu(v0, v1, v0);
    r.sw(v0, pos_x, s0);
    r.lh(v0, 20, sp);
    r.lw(v1, pos_z, s1);
    r.sra(v0, v0, drop_shift);
    r.addu(v0, v1, v0);
    r.sw(v0, pos_z, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013DE1C, 12)                              // y 1024 above the floor; v0 = y
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addiu(v0, v0, -drop_height);
    r.sw(v0, pos_y, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, vel_x, s0);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- link test: link kind 6 starts state 3 with animation 7; v0 = 3 or that frame ----
PSX_ROUTINE(8013DE4C)
  BLOCK(0x8013DE4C, 5)
    r.lw(v1, actor_rec::link, a0);
    r.li(v0, dodge_link);
    r.srl(v1, v1, 28);
    BNE(v1, v0, 0x8013DE7C, r.li(v0, strike_state));
  BLOCK(0x8013DE60, 7)
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, dodge_anim);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, first_of(dodge_anim), v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, a0);
  BLOCK(0x8013DE7C, 2)
    JR(ra, r.nop());
PSX_END

// ---- thrower: one pool record while fewer than three are thrown ----
PSX_ROUTINE(8013DE84, 8013DF38, 8013DF50)
  BLOCK(0x8013DE84, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.sltiu(v0, v0, max_throws);
    BEQ(v0, zero, 0x8013DF50, r.nop());             // three thrown: v0 = 0
  BLOCK(0x8013DEA8, 36)
    r.lhu(v0, pos_x, s0);                           // the origin, 130 above the actor
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, 16, sp);
    r.addiu(v1, v1, -throw_above);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.lh(v0, aim_x, s0);                            // x: 5/256 of the work vector
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, throw_shift);
    r.sh(v1, 24, sp);
    r.lui(v0, hi(player_y));                        // y: (player y - y) / 20, toward zero
    r.lw(v0, lo(player_y), v0);
    r.lw(v1, pos_y, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.lui(a0, fifth_magic >> 16);
    r.ori(a0, a0, fifth_magic & 0xFFFF);
    r.mult(v0, a0);
    r.sra(v0, v0, 31);
    r.mfhi(a0);
    r.sra(a0, a0, fifth_shift);
    r.subu(a0, a0, v0);
    r.sh(a0, 26, sp);
    r.lh(v0, aim_z, s0);                            // z: 5/256 of the work vector
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, throw_shift);
    r.sh(v1, 28, sp);
    r.lb(a0, owner_byte, s0);
    r.addiu(a1, sp, 16);
    JAL(pool_spawn, r.addiu(a2, sp, 24));
  BLOCK(0x8013DF38, 6)                              // counted whether a record was free or not
    r.lbu(v0, actor_rec::timer, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    JAL(res_play_actor_sound, r.li(a1, throw_sound));
  BLOCK(0x8013DF50, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- knock-up: burst and sound where it stands, state 11, model 0x6E, 500 up ----
PSX_ROUTINE(8013DF60, 8013DF84, 8013DF90, 8013DFA4, 8013DFB0, 8013DFBC)
  BLOCK(0x8013DF60, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a0, pos_x, a0);
    r.lh(a1, pos_y, s0);
    r.lh(a2, pos_z, s0);
    JAL(effect_burst, r.nop());
  BLOCK(0x8013DF84, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, knock_sound));
  BLOCK(0x8013DF90, 5)                              // the state before the timer is armed
    r.li(v0, knock_state);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, knock_frames));
  BLOCK(0x8013DFA4, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, knock_model));
  BLOCK(0x8013DFB0, 3)
    r.move(a0, s0);
    JAL(res_test_object_model, r.li(a1, knock_model));
  BLOCK(0x8013DFBC, 18)                             // bit 23 cleared, bit 22 set; v0 = the new y
    r.li(v0, knock_turn);
    r.sh(v0, actor_rec::work_d4, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.sh(zero, vel_y, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, knock_keep >> 16);
    r.ori(v1, v1, knock_keep & 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, knock_flag >> 16);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(v0, pos_y, s0);
    r.lw(ra, 20, sp);
    r.addiu(v0, v0, -knock_lift);
    r.sw(v0, pos_y, s0);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- step sound: sound 180 at frames first + 2 and first + 8; v0 = 8 without ----
PSX_ROUTINE(8013E004, 8013E048)
  BLOCK(0x8013E004, 13)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ANIM_FRAME_OFFSET(a0);
    r.li(v0, step_a);
    BEQ(v1, v0, 0x8013E040, r.li(v0, step_b));
  BLOCK(0x8013E038, 2)
    BNE(v1, v0, 0x8013E048, r.nop());
  BLOCK(0x8013E040, 2)
    JAL(res_play_actor_sound, r.li(a1, land_sound));
  BLOCK(0x8013E048, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- contact hook: a kind-0xB link is the body's reaction or the knock-up ----
PSX_ROUTINE(8013E058, 8013E0C0, 8013E0CC, 8013E0D8, 8013E0E8, 8013E0F0, 8013E118)
  BLOCK(0x8013E058, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E11C, r.nop());             // no hits taken: 0
  BLOCK(0x8013E07C, 4)                               // states 1 and 11: 0
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, wait_state);
    BEQ(v1, v0, 0x8013E11C, r.li(v0, knock_state));
  BLOCK(0x8013E08C, 2)
    BEQ(v1, v0, 0x8013E11C, r.nop());
  BLOCK(0x8013E094, 6)                               // another kind: the kind is the answer
    r.lw(v1, actor_rec::link, s0);
    r.nop();
    r.srl(v0, v1, 28);
    r.li(a0, contact_link);
    BNE(v0, a0, 0x8013E120, r.nop());
  BLOCK(0x8013E0AC, 5)
    r.lw(a0, actor_rec::link, s0);
    r.nop();
    r.andi(a0, a0, body_id_mask);
    JAL(res_find_body, r.nop());
  BLOCK(0x8013E0C0, 3)                               // s1 := the body, used as it comes
    r.move(s1, v0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013E0CC, 3)
    r.move(a0, s0);
    JAL(res_test_body_contact, r.move(a1, s1));
  BLOCK(0x8013E0D8, 2)
    BEQ(v0, zero, 0x8013E110, r.move(a0, s0));
  BLOCK(0x8013E0E0, 2)                               // the reaction: animation 2, v0 = 1
    JAL(res_apply_body_contact, r.move(a1, s1));
  BLOCK(0x8013E0E8, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013E0F0, 8)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, react_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.sw(zero, actor_rec::link, s0);
    r.lhu(v1, first_of(react_anim), v1);
    r.li(v0, 1);
    J(0x8013E120, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E110, 2)                               // rejected: the knock-up, v0 = 0
    JAL(knock_up, r.nop());
  BLOCK(0x8013E118, 1)
    r.sw(zero, actor_rec::link, s0);
  BLOCK(0x8013E11C, 1)
    r.move(v0, zero);
  BLOCK(0x8013E120, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
