// The main actor's strike: the strike step (0x8013E6A4), the timed strike
// (0x8013E500), the contact spheres (0x8013E384) and their contact test (0x8013E334),
// each called with the actor in a0. Flags bit 0 marks a strike that has hit.
//
// Strike step, once per frame of state 4: with animation 11 the timed strike runs with
// offsets (turn 20, sound 31, end 35, sound 20) and its answer is r; at d = 35 with bit 0
// clear sound 103 follows; then the sound cue (-1, 31). With any other animation it runs
// with (0, 36, 43, sound 26), r stays 1, and the cue is (35, -1). Then one ribbon record
// of the effect pool: func_8013D54C (kind 0, the actor's table index (s8 at +0xCB), the
// objects at attach +0x78 and +0x74, partner actor_rec.fx_link at sp+16), whose answer's
// low byte becomes the new fx_link; last the contact reaction (actor, r).
// Frame: 40 bytes, s0 (the actor) at sp+24, s1 (r) +28, ra +32.
//
// d is the frame offset within the current animation (anim_frame minus the first frame of
// its entry, as signed words). Timed strike (a1 turn, a2 sound, a3 end offset, sound id
// at the caller's sp+16): while a1 is 0 or d < a1 the actor turns toward the player
// (res_turn_actor_toward with the wrapped low-half differences and actor_rec.turn_rate);
// at d = a2 the sound plays and the answer is 0; below a2 the answer is 0; between a2 and
// a3 the contact spheres are made between the two objects (p1 at attach +0x78, p2 at
// +0x74); at d = a3 the contact test runs, a contact setting bit 0; the answer is 1.
// Frame: 40 bytes, s0 (the actor) at sp+24, s1 (a2) +28, s2 (a3) +32, ra +36.
//
// Contact spheres (a1 = p1, a2 = p2, points of three s16): nothing once bit 0 is set; a
// contact found by the test sets it and makes no sphere; otherwise spheres of radius 200
// (class words 1 and 0x203) at p1 (actor_rec.sphere) and two thirds of the way to p2
// (actor_rec.sphere2): (p1 + 2 p2) / 3 per axis toward zero, by 0x55555556, wrapped to
// 16 bits. Frame: 56 bytes, s0 to s4 at sp+32 to sp+48 (the actor, the class words 1 and
// 0x203, p1, p2), ra at sp+52; stack arguments at sp+16, +20, +24.
//
// Contact test: res_actor_sphere_contact (actor, 0) answering 6, or else (actor, 1)
// answering 6, gives 1; anything else 0. Frame: 32 bytes, s0 (the code 6) at sp+16,
// s1 (the actor) +20, ra +24.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t contact_test = 0x8013E334;
constexpr uint32_t contact_spheres = 0x8013E384;
constexpr uint32_t timed_strike = 0x8013E500;
constexpr uint32_t sound_cue = 0x8013E654;
constexpr uint32_t contact_reaction = 0x8013E1F4;
constexpr uint32_t fx_start = 0x8013D54C;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
static_assert(hi(player_x) == hi(player_z));

constexpr int16_t contact_hit = 6;
constexpr int16_t sphere_radius = 200;
constexpr int16_t sphere_class_a = 1;
constexpr int16_t sphere_class_b = 0x203;
constexpr uint32_t third = 0x55555556;              // 2^32 / 3, rounded up
constexpr int16_t anim_swing = 11;
constexpr int16_t swing_turn = 20, swing_sound = 31, swing_end = 35, snd_swing = 20;
constexpr int16_t snd_swing_miss = 103;
constexpr int16_t thrust_turn = 0, thrust_sound = 36, thrust_end = 43, snd_thrust = 26;
constexpr int16_t fx_ribbon = 0;
}  // namespace

PSX_ROUTINE(8013E334, 8013E350, 8013E364)
  BLOCK(0x8013E334, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013E350, 3)
    r.li(s0, contact_hit);
    BEQ(v0, s0, 0x8013E36C, r.move(a0, s1));
  BLOCK(0x8013E35C, 2)
    JAL(res_actor_sphere_contact, r.li(a1, 1));
  BLOCK(0x8013E364, 2)
    BNE(v0, s0, 0x8013E370, r.move(v0, zero));
  BLOCK(0x8013E36C, 1)
    r.li(v0, 1);
  BLOCK(0x8013E370, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013E384, 8013E3C4, 8013E404, 8013E4A0)
  BLOCK(0x8013E384, 13)
    r.addiu(sp, sp, -56);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s3, 44, sp);
    r.move(s3, a1);                                   // p1
    r.sw(s4, 48, sp);
    r.move(s4, a2);                                   // p2
    r.sw(ra, 52, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.sw(s2, 40, sp);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013E4A4, r.sw(s1, 36, sp));      // the strike has hit already
  BLOCK(0x8013E3B8, 3)
    r.move(a0, s0);
    JAL(contact_test, r.li(s1, sphere_class_a));
  BLOCK(0x8013E3C4, 2)
    BEQ(v0, zero, 0x8013E3E0, r.li(s2, sphere_class_b));
  BLOCK(0x8013E3CC, 5)                                // contact: the strike hits
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 1);
    J(0x8013E4A4, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013E3E0, 9)                                // sphere at p1
    r.lh(v0, 4, s3);
    r.move(a0, s0);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.lh(a2, 0, s3);
    r.lh(a3, 2, s3);
    r.sw(v0, 16, sp);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013E404, 39)                               // sphere two thirds of the way to p2
    r.sw(v0, actor_rec::sphere, s0);
    r.lui(v1, static_cast<uint16_t>(third >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(third));
    r.lh(t1, 0, s4);
    r.lh(t0, 0, s3);
    r.sll(t1, t1, 1);
    r.addu(t0, t0, t1);                               // p1.x + 2 p2.x
    r.mult(t0, v1);
    r.sra(t0, t0, 31);
    r.mfhi(t2);
    r.subu(a2, t2, t0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lh(t1, 2, s4);
    r.lh(t0, 2, s3);
    r.sll(t1, t1, 1);
    r.addu(t0, t0, t1);
    r.mult(t0, v1);
    r.sra(t0, t0, 31);
    r.mfhi(t2);
    r.subu(a3, t2, t0);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.lh(t1, 4, s4);
    r.lh(t0, 4, s3);
    r.sll(t1, t1, 1);
    r.addu(t0, t0, t1);
    r.mult(t0, v1);
    r.sra(t0, t0, 31);
    r.mfhi(t2);
    r.subu(v0, t2, t0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sw(v0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013E4A0, 1)
    r.sw(v0, actor_rec::sphere2, s0);
  BLOCK(0x8013E4A4, 8)
    r.lw(ra, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

PSX_ROUTINE(8013E500, 8013E590, 8013E5C0, 8013E5EC, 8013E618)
  BLOCK(0x8013E500, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s1, 28, sp);
    r.move(s1, a2);                                   // sound offset
    r.sw(s2, 32, sp);
    r.move(s2, a3);                                   // end offset
    BEQ(a1, zero, 0x8013E550, r.sw(ra, 36, sp));      // no turn offset: always turn
  BLOCK(0x8013E524, 11)                               // d < turn offset?
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addu(v1, v1, a1);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013E590, r.nop());
  BLOCK(0x8013E550, 16)                               // turn toward the player
    r.lui(v1, hi(player_x));
    r.lhu(a1, lo(player_x), v1);
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(a2, lo(player_z), v1);
    r.lhu(v1, actor_rec::pos + 8, s0);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                // dx
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                                // dz
    r.lh(v0, actor_rec::turn_rate, s0);
    r.move(a3, zero);
    r.sw(v0, 16, sp);
    JAL(res_turn_actor_toward, r.move(a0, s0));
  BLOCK(0x8013E590, 9)                                // d = sound offset: the sound
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.subu(v1, v0, v1);                               // d
    BNE(v1, s1, 0x8013E5C8, r.slt(v0, v1, s1));
  BLOCK(0x8013E5B4, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.lw(a1, 56, sp));
  BLOCK(0x8013E5C0, 2)
    J(0x8013E638, r.nop());
  BLOCK(0x8013E5C8, 2)                                // before the sound: 0
    BNE(v0, zero, 0x8013E638, r.nop());
  BLOCK(0x8013E5D0, 3)                                // before the end: spheres
    r.slt(v0, v1, s2);
    BEQ(v0, zero, 0x8013E5EC, r.nop());
  BLOCK(0x8013E5DC, 4)
    r.lw(a1, actor_rec::attach_b, s0);
    r.lw(a2, actor_rec::attach, s0);
    JAL(contact_spheres, r.move(a0, s0));
  BLOCK(0x8013E5EC, 9)                                // d = end offset: the contact test
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addu(v1, v1, s2);
    BNE(v0, v1, 0x8013E630, r.nop());
  BLOCK(0x8013E610, 2)
    JAL(contact_test, r.move(a0, s0));
  BLOCK(0x8013E618, 2)
    BEQ(v0, zero, 0x8013E630, r.nop());
  BLOCK(0x8013E620, 4)                                // contact: the strike hits
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 1);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013E630, 2)
    J(0x8013E63C, r.li(v0, 1));
  BLOCK(0x8013E638, 1)
    r.move(v0, zero);
  BLOCK(0x8013E63C, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013E6A4, 8013E6E0, 8013E728, 8013E754, 8013E768, 8013E784, 8013E794)
  BLOCK(0x8013E6A4, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, anim_swing);
    BNE(v1, v0, 0x8013E734, r.sw(s1, 28, sp));
  // ---- animation 11: the swing ----
  BLOCK(0x8013E6C4, 7)
    r.li(a1, swing_turn);
    r.li(a2, swing_sound);
    r.li(a3, swing_end);
    r.li(v0, snd_swing);
    r.sw(v0, 16, sp);
    JAL(timed_strike, r.move(a0, s0));
  BLOCK(0x8013E6E0, 10)                               // r; at the end offset a miss sounds
    r.move(s1, v0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, swing_end);
    BNE(v0, v1, 0x8013E728, r.nop());
  BLOCK(0x8013E708, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013E728, r.nop());
  BLOCK(0x8013E71C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, snd_swing_miss));
  BLOCK(0x8013E728, 3)
    r.li(a1, -1);
    J(0x8013E75C, r.li(a2, swing_sound));
  // ---- any other animation: the thrust ----
  BLOCK(0x8013E734, 8)
    r.li(v0, snd_thrust);
    r.sw(v0, 16, sp);
    r.li(s1, 1);
    r.move(a0, s0);
    r.li(a1, thrust_turn);
    r.li(a2, thrust_sound);
    JAL(timed_strike, r.li(a3, thrust_end));
  BLOCK(0x8013E754, 2)
    r.li(a1, swing_end);
    r.li(a2, -1);
  BLOCK(0x8013E75C, 3)
    r.move(a0, s0);
    JAL(sound_cue, r.nop());
  BLOCK(0x8013E768, 7)                                // one ribbon segment after the last
    r.lbu(v0, actor_rec::fx_link, s0);
    r.lb(a1, actor_rec::index, s0);
    r.lw(a2, actor_rec::attach_b, s0);
    r.lw(a3, actor_rec::attach, s0);
    r.sw(v0, 16, sp);
    JAL(fx_start, r.li(a0, fx_ribbon));
  BLOCK(0x8013E784, 4)
    r.sb(v0, actor_rec::fx_link, s0);
    r.move(a0, s0);
    JAL(contact_reaction, r.move(a1, s1));
  BLOCK(0x8013E794, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
