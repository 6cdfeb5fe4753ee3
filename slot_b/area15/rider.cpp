// area15's rider (actor B): an actor kind that sits 50 units above the large actor's
// collision body (gv_area15_body, 0x80140B80), faces the way its leader's work vector points
// and answers its leader's state. The leader is the gv_actor_table entry actor_rec.offset_ca
// (s8), taken afresh every call. No res_actor_begin_frame, no suspend byte, states by a
// compare chain.
//
//   update  0x8013E174 (a0 = actor_rec): the one-time set-up while flags bit 3 is clear
//           (shadow 0, turn rate 0x1000, flags | 0x2000, attach := res_attach_actor_object(
//           actor, 6, 71), state 1, animation 0 and its first frame, flags | 8), then every
//           frame: leader's aux_count 1 -> res_remove_actor(actor, 0) and nothing more; the
//           place routine; then the state:
//             1 turn: res_turn_actor_toward(actor, leader work_vec x, z, 0, turn rate), the
//               marker (0); leader in state 4: state 2, animation 1, res_step_actor_anim,
//               res_play_actor_sound(actor, 84).
//             2 hold: the marker (1); leader out of state 4: state 3, animation 2,
//               res_run_actor_timer(actor, 30).
//             3 fire: res_step_actor_anim, the shot step, the marker (1), then
//               res_run_actor_timer(actor, -1); 0: state 1, animation 0.
//           Frame 48: the fifth argument +16, s0 (actor) +24, s1 (the state read) +28, s2
//           (leader) +32, s3 (1) +36, s4 (2) +40, ra +44.
//   place   0x8013DED0 (a0 = actor; leaf): pos := the body's s32 x, y - 50, z.
//   marker  0x8013DEFC (a0 = actor, a1 = flag): flags bit 2 set -> bit 13 cleared and the
//           attached record's x, z halfwords := the actor's; clear -> bit 13 set. Then
//           res_spawn_marker(point, 2, flag != 0) at the attached record's x, y + 220 (16
//           bits), z, built at sp+16; a3 left holding the attached record. Frame 32: ra +24.
//   shot    0x8013DF80 (a0 = actor): m = hit_count mod 5. m 2: res_play_actor_sound(actor,
//           88) alone; m other than 0: nothing. m 0: the aim point circles the player at
//           radius 400, angle frame_count * 4096 / 100 (cosine on x, sine on z, each 400 v
//           / 4096 toward zero); direction = aim - (actor x, y + 125, z), normalised in place
//           at sp+24, then each component / 32 toward zero: the velocity; muzzle point
//           (x + 3 vx, y + 2 vy - 100, z + 3 vz) at sp+16; sound 88, then
//           res_actor_emit_particles(muzzle, actor, 1, velocity). All coordinates are the low
//           halfwords, every sum stored in 16 bits. Frame 56: s0 (actor) +32, s1 +36, s2
//           (gv_player) +40, s3 (0x800F0000) +44, ra +48.
#include "psx_routine.h"
#include "guest/area15/riders.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area09/actor_entry.h"

using namespace psx;
using namespace area15_riders;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t leader_index = actor_rec::offset_ca;   // s8: the leader's table index
constexpr int16_t ride_height = 50;                      // above the carried body
constexpr int16_t turn_rate = 0x1000;
constexpr int16_t attach_kind = 6, attach_id = 71;
constexpr int16_t leader_firing = 4;                     // the leader's state that holds the rider
constexpr int16_t hold_sound = 84, shot_sound = 88;
constexpr int16_t fire_time = 30;
constexpr uint32_t setup_done = 8, flag_fixed = 4, flag_shown = 0x2000;
constexpr int16_t marker_lift = 220;
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr uint32_t frame_count_base = 0x800F0000;        // s3: base of main_rec.frame_count
constexpr int16_t frame_count_lo = static_cast<int16_t>(gv_main + main_rec::frame_count - frame_count_base);
constexpr int16_t aim_radius = 400;
constexpr int16_t muzzle_lift = 100, aim_lift = 125;
constexpr int16_t muzzle = 16, dir = 24;                 // the shot's stack points
}  // namespace

// ---- the place routine ----

PSX_ROUTINE(8013DED0)
  BLOCK(0x8013DED0, 11)
    r.lui(v0, hi(gv_area15_body));
    r.lw(v1, lo(gv_area15_body), v0);
    r.nop();
    r.sw(v1, pos_x, a0);
    r.lw(v1, lo(gv_area15_body + 4), v0);
    r.nop();
    r.addiu(v1, v1, -ride_height);
    r.sw(v1, pos_y, a0);
    r.lw(v0, lo(gv_area15_body + 8), v0);
    JR(ra, r.sw(v0, pos_z, a0));
PSX_END

// ---- the marker routine ----

// The body "holds the return block alone", 0x8013DF70.
PSX_BODY_ACCEPTS(8013DEFC, 8013DF70)
PSX_ROUTINE(8013DEFC, 8013DF70)
  BLOCK(0x8013DEFC, 9)
    r.addiu(sp, sp, -32);
    r.move(a2, a1);
    r.sw(ra, 24, sp);
    r.lw(a1, actor_rec::flags, a0);
    r.lw(a3, actor_rec::attach, a0);
    r.nop();
    r.andi(v0, a1, flag_fixed);
    BEQ(v0, zero, 0x8013DF3C, r.li(v1, static_cast<int32_t>(~flag_shown)));
  BLOCK(0x8013DF20, 7)                                 // bit 2: the record follows the actor
    r.and_(a1, a1, v1);
    r.sw(a1, actor_rec::flags, a0);
    r.lhu(v0, pos_x, a0);
    r.lhu(v1, pos_z, a0);
    r.sh(v0, attach_rec::point, a3);
    J(0x8013DF44, r.sh(v1, attach_rec::point + 4, a3));
  BLOCK(0x8013DF3C, 2)
    r.ori(a1, a1, flag_shown);
    r.sw(a1, actor_rec::flags, a0);
  BLOCK(0x8013DF44, 11)                                // the marker 220 above the record's point
    r.lhu(v0, attach_rec::point, a3);
    r.lhu(v1, attach_rec::point + 2, a3);
    r.sh(v0, 16, sp);
    r.addiu(v1, v1, marker_lift);
    r.sh(v1, 18, sp);
    r.lhu(v0, attach_rec::point + 4, a3);
    r.addiu(a0, sp, 16);
    r.sh(v0, 20, sp);
    r.li(a1, 2);
    JAL(res_spawn_marker, r.sltu(a2, zero, a2));
  BLOCK(0x8013DF70, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the shot routine ----

// 5 instructions: D := 400 x S (((2S + S) x 8 + S) x 16), D and S distinct.
#define TIMES_RADIUS(D, S)       \
    r.sll(D, S, 1);              \
    r.addu(D, D, S);             \
    r.sll(D, D, 3);              \
    r.addu(D, D, S);             \
    r.sll(D, D, 4)

// The body "holds the code from 0x8013DFF0 on that its extra entries reach (not the blocks 0x8013E148 and
// 0x8013E150, which only the first block reaches)".
PSX_BODY_ACCEPTS(8013DF80, 8013DFF0, 8013E010, 8013E014, 8013E048, 8013E064, 8013E068, 8013E0A0, 8013E0B0,
                 8013E0B4, 8013E0C4, 8013E0C8, 8013E0D8, 8013E0DC, 8013E12C, 8013E140, 8013E158)
PSX_ROUTINE(8013DF80, 8013DFF0, 8013E048, 8013E0A0, 8013E12C, 8013E140, 8013E158)
  BLOCK(0x8013DF80, 19)
    r.addiu(sp, sp, -56);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    r.lbu(v1, actor_rec::hit_count, s0);               // m = count mod 5
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    r.multu(v1, v0);
    r.mfhi(v0);
    r.srl(v0, v0, 2);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    r.subu(v1, v1, a0);
    r.andi(v1, v1, 0xFF);
    BNE(v1, zero, 0x8013E148, r.li(v0, 2));
  BLOCK(0x8013DFCC, 9)                                 // m 0: a shot; the aim angle
    r.lui(s3, hi(frame_count_base));
    r.lw(v0, frame_count_lo, s3);
    r.lui(s1, 0x51EB);
    r.ori(s1, s1, 0x851F);
    r.sll(v0, v0, 12);
    r.multu(v0, s1);
    r.mfhi(a0);
    JAL(res_cos, r.srl(a0, a0, 5));
  BLOCK(0x8013DFF0, 8)
    TIMES_RADIUS(v1, v0);
    r.lui(s2, hi(gv_player));
    BGEZ(v1, 0x8013E014, r.addiu(s2, s2, lo(gv_player)));
  BLOCK(0x8013E010, 1)
    r.addiu(v1, v1, 4095);
  BLOCK(0x8013E014, 13)                                // direction x; the angle again for the sine
    r.sra(v1, v1, 12);
    r.lw(v0, frame_count_lo, s3);
    r.lhu(a0, actor_rec::pos, s2);
    r.lhu(a1, pos_x, s0);
    r.sll(v0, v0, 12);
    r.multu(v0, s1);
    r.addu(a0, a0, v1);
    r.subu(a0, a0, a1);
    r.sh(a0, dir, sp);
    r.mfhi(a0);
    r.addiu(s1, sp, dir);
    JAL(res_sin, r.srl(a0, a0, 5));
  BLOCK(0x8013E048, 7)
    TIMES_RADIUS(v1, v0);
    BGEZ(v1, 0x8013E068, r.lhu(a0, actor_rec::pos + 8, s2));
  BLOCK(0x8013E064, 1)
    r.addiu(v1, v1, 4095);
  BLOCK(0x8013E068, 14)                                // direction z and y, normalised
    r.sra(v1, v1, 12);
    r.lhu(a1, pos_z, s0);
    r.addu(a0, a0, v1);
    r.subu(a0, a0, a1);
    r.sh(a0, dir + 4, sp);
    r.lhu(v0, actor_rec::pos + 4, s2);
    r.lhu(v1, pos_y, s0);
    r.nop();
    r.addiu(v1, v1, aim_lift);
    r.subu(v0, v0, v1);
    r.sh(v0, dir + 2, sp);
    r.move(a0, s1);
    JAL(res_normalize_vector, r.move(a1, s1));
  BLOCK(0x8013E0A0, 4)                                 // the velocity: each component / 32
    r.lh(v0, dir, sp);
    r.nop();
    BGEZ(v0, 0x8013E0B4, r.nop());
  BLOCK(0x8013E0B0, 1)
    r.addiu(v0, v0, 31);
  BLOCK(0x8013E0B4, 4)
    r.sra(v0, v0, 5);
    r.lh(v1, dir + 2, sp);
    BGEZ(v1, 0x8013E0C8, r.sh(v0, dir, sp));
  BLOCK(0x8013E0C4, 1)
    r.addiu(v1, v1, 31);
  BLOCK(0x8013E0C8, 4)
    r.sra(v1, v1, 5);
    r.lh(a0, dir + 4, sp);
    BGEZ(a0, 0x8013E0DC, r.sh(v1, dir + 2, sp));
  BLOCK(0x8013E0D8, 1)
    r.addiu(a0, a0, 31);
  BLOCK(0x8013E0DC, 20)                                // the muzzle point, the sound
    r.sra(a0, a0, 5);
    r.sh(a0, dir + 4, sp);
    r.lhu(a1, pos_x, s0);
    r.sll(a2, v0, 1);
    r.addu(a2, a2, v0);
    r.addu(a1, a1, a2);
    r.sh(a1, muzzle, sp);
    r.lhu(a1, pos_y, s0);
    r.sll(v1, v1, 1);
    r.addu(a1, a1, v1);
    r.addiu(a1, a1, -muzzle_lift);
    r.sh(a1, muzzle + 2, sp);
    r.lhu(a1, pos_z, s0);
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.addu(a1, a1, v0);
    r.sh(a1, muzzle + 4, sp);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, shot_sound));
  BLOCK(0x8013E12C, 5)
    r.addiu(a0, sp, muzzle);
    r.move(a1, s0);
    r.li(a2, 1);
    JAL(res_actor_emit_particles, r.move(a3, s1));
  BLOCK(0x8013E140, 2)
    J(0x8013E158, r.nop());
  BLOCK(0x8013E148, 2)                                 // m 2: the sound alone
    BNE(v1, v0, 0x8013E158, r.move(a0, s0));
  BLOCK(0x8013E150, 2)
    JAL(res_play_actor_sound, r.li(a1, shot_sound));
  BLOCK(0x8013E158, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- the update routine ----

// The body holds "the same guest code from 0x8013E1F4 on".
PSX_BODY_FROM(8013E174, 0x8013E1F4)
PSX_ROUTINE(8013E174, 8013E1F4, 8013E234, 8013E244, 8013E298, 8013E2A4, 8013E2CC, 8013E2D8, 8013E2EC,
            8013E31C, 8013E32C, 8013E334, 8013E340, 8013E34C)
  BLOCK(0x8013E174, 22)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.lb(v1, leader_index, s0);
    ACTOR_TABLE_ENTRY(s2);                             // the leader
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013E21C, r.li(s3, 1));
  BLOCK(0x8013E1CC, 10)                                // the one-time set-up
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, turn_rate);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sh(v1, actor_rec::turn_rate, s0);
    r.ori(v0, v0, flag_shown);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id));
  BLOCK(0x8013E1F4, 10)
    r.sw(v0, actor_rec::attach, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sb(s3, actor_rec::state, s0);
    r.lhu(v1, first_of(0), v1);
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.nop();                                           // filler
  BLOCK(0x8013E21C, 4)                                 // the leader's count 1: the rider leaves
    r.lhu(v1, actor_rec::aux_count, s2);
    r.li(s4, 2);
    BNE(v1, s3, 0x8013E23C, r.move(a0, s0));
  BLOCK(0x8013E22C, 2)
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013E234, 2)
    J(0x8013E36C, r.nop());
  BLOCK(0x8013E23C, 2)
    JAL(rider_place, r.nop());
  BLOCK(0x8013E244, 4)
    r.lbu(s1, actor_rec::state, s0);
    r.nop();
    BEQ(s1, s4, 0x8013E2E0, r.slti(v0, s1, 3));
  BLOCK(0x8013E254, 2)
    BEQ(v0, zero, 0x8013E26C, r.nop());
  BLOCK(0x8013E25C, 2)
    BEQ(s1, s3, 0x8013E280, r.move(a3, zero));
  BLOCK(0x8013E264, 2)
    J(0x8013E36C, r.nop());
  BLOCK(0x8013E26C, 3)
    r.li(v0, 3);
    BEQ(s1, v0, 0x8013E324, r.nop());
  BLOCK(0x8013E278, 2)
    J(0x8013E36C, r.nop());
  BLOCK(0x8013E280, 6)                                 // state 1: turn to the leader's direction
    r.lh(a1, actor_rec::work_vec, s2);
    r.lh(a2, actor_rec::work_vec + 4, s2);
    r.lh(v0, actor_rec::turn_rate, s0);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.sw(v0, 16, sp));
  BLOCK(0x8013E298, 3)
    r.move(a0, s0);
    JAL(rider_marker, r.move(a1, zero));
  BLOCK(0x8013E2A4, 4)
    r.lbu(v1, actor_rec::state, s2);
    r.li(v0, leader_firing);
    BNE(v1, v0, 0x8013E36C, r.move(a0, s0));
  BLOCK(0x8013E2B4, 6)                                 // the leader fires: hold
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(s4, actor_rec::state, s0);
    r.lhu(v0, first_of(1), v0);
    r.sb(s3, actor_rec::anim, s0);
    JAL(res_step_actor_anim, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E2CC, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, hold_sound));
  BLOCK(0x8013E2D8, 2)
    J(0x8013E36C, r.nop());
  BLOCK(0x8013E2E0, 3)                                 // state 2: hold while the leader fires
    r.move(a0, s0);
    JAL(rider_marker, r.li(a1, 1));
  BLOCK(0x8013E2EC, 4)
    r.lbu(v1, actor_rec::state, s2);
    r.li(v0, leader_firing);
    BEQ(v1, v0, 0x8013E36C, r.move(a0, s0));
  BLOCK(0x8013E2FC, 8)                                 // the leader stopped: fire for 30 frames
    r.lw(v0, actor_rec::anim_table, s0);
    r.li(v1, 3);
    r.sb(v1, actor_rec::state, s0);
    r.lhu(v0, first_of(2), v0);
    r.sb(s1, actor_rec::anim, s0);
    r.li(a1, fire_time);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E31C, 2)
    J(0x8013E36C, r.nop());
  BLOCK(0x8013E324, 2)                                 // state 3: fire
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013E32C, 2)
    JAL(rider_shot, r.move(a0, s0));
  BLOCK(0x8013E334, 3)
    r.move(a0, s0);
    JAL(rider_marker, r.li(a1, 1));
  BLOCK(0x8013E340, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E34C, 2)
    BNE(v0, zero, 0x8013E36C, r.nop());
  BLOCK(0x8013E354, 6)                                 // the time is up: turn again
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(s3, actor_rec::state, s0);
    r.lhu(v0, first_of(0), v0);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.nop();                                           // filler
  BLOCK(0x8013E36C, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
