// The boss's sequencer (guest 0x80140D60 .. 0x8014324C), run once per frame of the mode by
// the resident program: the common part, the state code and the common tail.
//
// Frame entry: nothing runs once the boss is finished (its byte +0xAD is 1). Otherwise the
// animation advances one frame (kept on the last one, which clears the running flag); the
// scratchpad gets the unit vectors from the boss to the player (x, z), to the target (x, z)
// and to the target's height (y); a contact of link kind 11 (hits left, state below 20, no
// cool-down) is judged: in animations 1, 8, 3 and 6 from a body whose class high byte is
// neither 0x0D nor 0x0F it costs a hit - effects at the point a quarter of the direction
// ahead, a push of 1/16 of the unit vector away from the player, state 20 with cool-down and
// timer 24 - anything else is deflected (cool-down 12, sparks and sounds). The state byte
// then picks its code from the table at 0x80143270 (above 23: the tail alone):
//   0  the perch (held while the fight waits): roar, then the volleys after the timer;
//   2  two volleys of debris or fragments;  3  the cool-down;  4  waits for the take-off;
//   8  climbs to the circling path;  9  circles, shoots or picks a waypoint to swoop at;
//   10 the swoop;  11 rises facing the player;  12 hovers and bursts;  13 the leap;
//   14 the ground run;  15 back above the perch;  16 the landing on the perch;
//   20 the recoil;  21 the crash approach;  22 the fall;  23 the final burst.
// Every state ends in the tail, some through the sound exits at 0x80142B54 (its sound, then
// 121) and 0x80142B60 (its sound). The tail turns the direction toward the goal by at most
// the turn rate (not in state 9 once turning is clear), pitches toward the goal's height,
// banks while the direction turns, draws the boss, counts the clock and the cool-down,
// and - unless the fight is on hold - launches pending chunks, smokes when damaged and
// runs the twin trail; then it keeps this frame's direction and steps the other objects.
//
// Frame: 144 bytes. sp+16 the fifth argument of calls; the parts' points and vectors in
// sp+24 .. sp+111; s0 .. s6, ra at sp+112 .. sp+140. s2 holds the boss record, s6 the
// scratchpad (0x1F800000) and s0 = 1 from the entry on. Every draw is one step of
// gv_rand_seed (seed * 5 + 1), its bits taken from the new value.
#include "psx_routine.h"
#include "slot_b/setpiece2/boss_code.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace boss;

namespace {
constexpr int16_t seed_lo = lo(gv_rand_seed);
constexpr uint32_t tail = 0x80142B68, tail_loaded = 0x80142B6C;
constexpr uint32_t two_sounds = 0x80142B54, one_sound = 0x80142B60;
constexpr uint32_t done = 0x80143228;
constexpr int16_t frame = 144, arg5 = 16;
constexpr uint32_t hit_def = sp2_effect_def(3);
constexpr uint32_t contact_kind = 11;
constexpr int32_t high_boss = -4607;
static_assert(hi(player_x) == hi(player_z) && hi(player_work_x) == hi(player_x) && hi(player_work_z) == hi(player_x));
}  // namespace

// 24 instructions: the shot point S at sp+OFF: x + dir x / 3, y - 896, z + dir z / 3 (low
// halves; the divisions by 3 as multiplications by 0x55555556).
#define SHOT_POINT(OFF)                                                 \
    r.lh(v0, dir_x, s2);                                                \
    r.lui(a0, 0x5555);                                                  \
    r.ori(a0, a0, 0x5556);                                              \
    r.mult(v0, a0);                                                     \
    r.sra(v0, v0, 31);                                                  \
    r.lhu(v1, pos_x, s2);                                               \
    r.mfhi(a1);                                                         \
    r.subu(a1, a1, v0);                                                 \
    r.addu(v1, v1, a1);                                                 \
    r.sh(v1, (OFF), sp);                                                \
    r.lhu(v0, pos_y, s2);                                               \
    r.nop();                                                            \
    r.addiu(v0, v0, -896);                                              \
    r.sh(v0, (OFF) + 2, sp);                                            \
    r.lh(v0, dir_z, s2);                                                \
    r.lui(a0, 0x5555);                                                  \
    r.ori(a0, a0, 0x5556);                                              \
    r.mult(v0, a0);                                                     \
    r.sra(v0, v0, 31);                                                  \
    r.lhu(v1, pos_z, s2);                                               \
    r.mfhi(a1);                                                         \
    r.subu(a1, a1, v0);                                                 \
    r.addu(v1, v1, a1);                                                 \
    r.sh(v1, (OFF) + 4, sp)


PSX_ROUTINE(80140D60,
    80140E08, 80140E40, 80140E6C, 80140EC0, 80140F88, 80140F90, 80140F98, 80140FA8, 80140FFC,
    8014102C, 80141094, 8014109C, 801410A4, 801410AC, 801410D0, 801410D8, 801410E0, 801410E8,
    801410F0, 801410F8,
    80141128, 801411F0, 8014126C, 80141278, 8014129C, 801412A4, 801412AC, 80141300, 80141308,
    80141310, 80141318, 8014132C, 801413C8, 80141450,
    80141480, 80141488, 80141578, 801415CC, 801415D4, 801415DC, 80141620, 80141638, 80141640,
    80141688, 801416B8, 80141708, 8014171C, 8014173C, 80141760, 80141780, 801417A0, 80141834,
    80141844, 8014184C, 80141854, 8014186C, 80141890, 801418AC, 801418C8, 801418E0, 801418E8,
    801418F8, 80141900, 80141920, 801419E4, 80141A04, 80141AC0, 80141B20,
    80141B48, 80141BC8, 80141BD0, 80141BD8, 80141BE0, 80141C24, 80141C78, 80141C80, 80141C90,
    80141D90, 80141D98, 80141DA0, 80141DDC, 80141E88, 80141EA4, 80141EC4, 80141ED0, 80141EDC,
    80141F0C, 80141F14, 80141F1C, 80141F4C, 80141F54, 80141F6C,
    80141F74, 80141F7C, 80141FAC, 80141FB4, 80141FEC, 8014202C, 80142048, 801420A0, 801420A8,
    801420B0, 801420B8, 801420C4, 80142160, 80142168, 80142174, 801421B4, 801421C4, 801421D8,
    801421E4, 801421F8, 80142218, 80142350, 801423A4, 80142464,
    8014246C, 801424B0, 80142504, 80142558, 8014256C, 80142574, 80142584, 8014259C, 801425D0,
    80142600, 80142640, 8014266C, 80142674, 801426F4, 801426FC, 80142718,
    80142770, 80142784, 80142808, 80142848, 80142850, 8014285C, 80142864, 8014286C, 80142880,
    80142908, 80142918,
    80142920, 80142934, 8014294C, 80142958, 801429CC, 801429D4, 80142A38, 80142A98, 80142ABC,
    80142ACC, 80142B20, 80142B38, 80142B40, 80142B48, 80142B50,
    80142B5C, 80142B68, 80142B90, 80142BE0, 80142C20, 80142C3C, 80142C84, 80142C9C, 80142CB0,
    80142CBC, 80142DDC, 80142F00, 80142F60, 80142FA8, 80142FF4, 801430B8, 80143100, 80143108,
    80143184, 801431D8, 80143200, 80143208, 80143210, 80143218, 80143220, 80143228)
  // ---- entry ----
  BLOCK(0x80140D60, 15)
    r.addiu(sp, sp, -frame);
    r.sw(s2, 120, sp);
    r.lui(s2, hi(sp2_main_object));
    r.addiu(s2, s2, lo(sp2_main_object));
    r.sw(ra, 140, sp);
    r.sw(s6, 136, sp);
    r.sw(s5, 132, sp);
    r.sw(s4, 128, sp);
    r.sw(s3, 124, sp);
    r.sw(s1, 116, sp);
    r.sw(s0, 112, sp);
    r.lbu(v0, flag_ad, s2);
    r.li(s0, 1);
    BEQ(v0, s0, done, r.lui(s6, 0x1F80));             // finished: straight to the return
  BLOCK(0x80140D9C, 12)                                             // the animation's next frame
    r.lhu(v1, anim_frame, s2);
    r.lhu(a0, anim, s2);
    r.lw(v0, anim_table, s2);
    r.addiu(v1, v1, 1);
    r.sh(v1, anim_frame, s2);
    r.sll(a0, a0, 2);
    r.addu(v0, v0, a0);
    r.lhu(v0, 2, v0);                                 // its last frame
    r.andi(a1, v1, 0xFFFF);
    r.sltu(v0, v0, a1);
    BEQ(v0, zero, 0x80140DD4, r.addiu(v1, v1, -1));
  BLOCK(0x80140DCC, 2)                                             // past it: stay, the animation has ended
    r.sh(v1, anim_frame, s2);
    r.sb(zero, anim_new, s2);
  BLOCK(0x80140DD4, 13)                                     // toward the player
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a0, pos_x, s2);
    r.lhu(a1, lo(player_z), v0);
    r.subu(v1, v1, a0);
    r.sh(v1, 0, s6);
    r.sh(zero, 2, s6);
    r.lhu(v1, pos_z, s2);
    r.move(a0, s6);
    r.subu(a1, a1, v1);
    r.sh(a1, 4, s6);
    JAL(res_normalize_vector, r.move(a1, s6));
  BLOCK(0x80140E08, 14)                                  // toward the target
    r.lhu(v0, target_x, s2);
    r.lhu(v1, pos_x, s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 8, s6);
    r.sh(zero, 10, s6);
    r.lhu(v0, target_z, s2);
    r.lhu(v1, pos_z, s2);
    r.nop();
    r.addiu(a0, s6, 8);
    r.subu(v0, v0, v1);
    r.sh(v0, 12, s6);
    JAL(res_normalize_vector, r.addiu(a1, s6, 8));
  BLOCK(0x80140E40, 11)                                  // toward the target's height
    r.lhu(v0, target_y, s2);
    r.lhu(v1, pos_y, s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(zero, 16, s6);
    r.sh(v0, 18, s6);
    r.sh(zero, 20, s6);
    r.lui(a0, hi(gv_sp_to_target_y));
    r.ori(a0, a0, lo(gv_sp_to_target_y));
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80140E6C, 4)                                  // a contact to judge?
    r.lbu(v0, phase, s2);
    r.nop();
    BEQ(v0, zero, 0x801410F8, r.nop());
  BLOCK(0x80140E7C, 6)
    r.lw(v1, link, s2);
    r.nop();
    r.li(v0, contact_kind);
    r.srl(a0, v1, 28);
    BNE(a0, v0, 0x801410F8, r.nop());
  BLOCK(0x80140E94, 5)
    r.lbu(v0, state, s2);
    r.nop();
    r.sltiu(v0, v0, 20);
    BEQ(v0, zero, 0x801410F8, r.nop());
  BLOCK(0x80140EA8, 4)
    r.lbu(v0, hit_timer, s2);
    r.nop();
    BNE(v0, zero, 0x801410F8, r.andi(a0, v1, 0xFFF));
  BLOCK(0x80140EB8, 2)
    JAL(res_find_body, r.nop());
  BLOCK(0x80140EC0, 6)                                  // P: a quarter of the direction ahead
    r.move(a1, v0);
    r.lhu(v1, pos_x, s2);
    r.lh(v0, dir_x, s2);
    r.nop();
    BGEZ(v0, 0x80140EDC, r.nop());
  BLOCK(0x80140ED8, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80140EDC, 9)
    r.sra(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.sh(v1, 24, sp);
    r.sh(zero, 26, sp);
    r.lhu(v1, pos_z, s2);
    r.lh(v0, dir_z, s2);
    r.nop();
    BGEZ(v0, 0x80140F04, r.nop());
  BLOCK(0x80140F00, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80140F04, 7)
    r.sra(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.sh(v1, 28, sp);
    r.lhu(v0, anim, s2);                              // open to hits in 1, 8, 3 and 6
    r.nop();
    BEQ(v0, s0, 0x80140F38, r.li(v1, 8));
  BLOCK(0x80140F20, 2)
    BEQ(v0, v1, 0x80140F38, r.li(v1, 3));
  BLOCK(0x80140F28, 2)
    BEQ(v0, v1, 0x80140F38, r.li(v1, 6));
  BLOCK(0x80140F30, 2)
    BNE(v0, v1, 0x801410B4, r.nop());
  BLOCK(0x80140F38, 6)                                      // but not from class 0x0Dxx or 0x0Fxx
    r.lhu(v0, body_rec::class_a, a1);
    r.nop();
    r.andi(v0, v0, 0xFF00);
    r.li(v1, 0x0D00);
    BEQ(v0, v1, 0x801410B4, r.li(v1, 0x0F00));
  BLOCK(0x80140F50, 2)
    BEQ(v0, v1, 0x801410B4, r.nop());
  BLOCK(0x80140F58, 5)                                             // a damaging hit
    r.lw(v1, pos_y, s2);
    r.nop();
    r.slti(v0, v1, high_boss);
    BNE(v0, zero, 0x80140F70, r.nop());
  BLOCK(0x80140F6C, 1)
    r.addiu(v1, v1, -512);
  BLOCK(0x80140F70, 6)
    r.sh(v1, 26, sp);
    r.lh(a0, 24, sp);
    r.lh(a1, 26, sp);
    r.lh(a2, 28, sp);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x80140F88, 2)
    JAL(particles_burst, r.addiu(a0, sp, 24));
  BLOCK(0x80140F90, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80140F98, 4)
    r.addiu(a0, sp, 40);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140FA8, 21)                                  // V = the player's work vector (x, 0, z)
    r.lui(s3, hi(player_work_x));                     // (the player's upper half, kept)
    r.lhu(v1, lo(player_work_x), s3);
    r.lhu(v0, lo(player_work_z), s3);
    r.sh(v1, 40, sp);
    r.sh(v0, 44, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(hit_def));
    r.addiu(a1, a1, lo(hit_def));
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, sp, 32);
    JAL(res_emit_effect, r.sw(v0, arg5, sp));
  BLOCK(0x80140FFC, 12)                                  // pushed away from the player
    r.lhu(v1, lo(player_x), s3);
    r.lhu(a0, pos_x, s2);
    r.lhu(v0, lo(player_z), s3);
    r.subu(v1, v1, a0);
    r.sh(v1, 24, sp);
    r.lhu(v1, pos_z, s2);
    r.sh(zero, 26, sp);
    r.subu(v0, v0, v1);
    r.sh(v0, 28, sp);
    r.addiu(a0, sp, 24);
    JAL(res_normalize_vector, r.addiu(a1, sp, 24));
  BLOCK(0x8014102C, 4)
    r.lh(v0, 24, sp);
    r.nop();
    BGEZ(v0, 0x80141040, r.sh(zero, vel_y, s2));
  BLOCK(0x8014103C, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x80141040, 7)
    r.sra(v0, v0, 4);
    r.negu(v0, v0);
    r.sh(v0, vel_x, s2);
    r.lh(v0, 28, sp);
    r.nop();
    BGEZ(v0, 0x80141060, r.li(v1, 20));
  BLOCK(0x8014105C, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x80141060, 13)
    r.sra(v0, v0, 4);
    r.negu(v0, v0);
    r.sh(v0, vel_z, s2);
    r.sb(v1, state, s2);                              // the recoil, in this same call
    r.li(v0, 24);
    r.sb(v0, hit_timer, s2);
    r.sh(v0, timer, s2);
    r.sb(zero, flag_7b, s2);
    r.lbu(v0, phase, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    JAL(vibration_strong, r.sb(v0, phase, s2));
  BLOCK(0x80141094, 2)
    JAL(res_play_sound, r.li(a0, 149));
  BLOCK(0x8014109C, 2)
    JAL(res_play_sound, r.li(a0, 77));
  BLOCK(0x801410A4, 2)
    JAL(res_play_sound, r.li(a0, 120));
  BLOCK(0x801410AC, 2)
    J(0x801410F8, r.nop());
  BLOCK(0x801410B4, 7)                                     // a deflected hit
    r.li(v0, 12);
    r.lhu(v1, pos_y, s2);
    r.sb(v0, hit_timer, s2);
    r.addiu(v1, v1, -256);
    r.sh(v1, 26, sp);
    JAL(spark_groups, r.addiu(a0, sp, 24));
  BLOCK(0x801410D0, 2)
    JAL(spark_groups, r.addiu(a0, sp, 24));
  BLOCK(0x801410D8, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x801410E0, 2)
    JAL(res_play_sound, r.li(a0, 34));
  BLOCK(0x801410E8, 2)
    JAL(res_play_sound, r.li(a0, 96));
  BLOCK(0x801410F0, 2)
    JAL(vibration_strong, r.nop());
  // ---- the state dispatch ----
  BLOCK(0x801410F8, 5)
    r.lbu(v1, state, s2);
    r.nop();
    r.sltiu(v0, v1, 24);
    BEQ(v0, zero, tail, r.nop());
  BLOCK(0x8014110C, 7)
    r.sll(v0, v1, 2);
    r.lui(at, hi(gv_sp2_state_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_sp2_state_table), at);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80141128, 0x80141310, 0x80141480, 0x801415D4, 0x80141B48,
             0x80141C24, 0x80141EDC, 0x80141F54, 0x80141F74, 0x80142168, 0x8014246C,
             0x80142640, 0x80142674, 0x80142770, 0x8014286C, 0x80142920, 0x801429D4, tail);
  // ---- state 20: the recoil ----
  BLOCK(0x80141128, 15)                                  // drifts with the push, rising 8
    r.lw(v0, pos_x, s2);
    r.lh(a1, vel_x, s2);
    r.lw(a0, pos_y, s2);
    r.lh(a2, vel_z, s2);
    r.addu(v0, v0, a1);
    r.sw(v0, pos_x, s2);
    r.lw(v0, pos_z, s2);
    r.addiu(a0, a0, -8);
    r.sw(a0, pos_y, s2);
    r.addu(v0, v0, a2);
    r.sw(v0, pos_z, s2);
    r.sll(v1, a1, 1);                                 // the push keeps 3/4
    r.addu(v1, v1, a1);
    BGEZ(v1, 0x80141168, r.nop());
  BLOCK(0x80141164, 1)
    r.addiu(v1, v1, 3);
  BLOCK(0x80141168, 6)
    r.sra(v1, v1, 2);
    r.sh(v1, vel_x, s2);
    r.sll(v1, a2, 1);
    r.addu(v1, v1, a2);
    BGEZ(v1, 0x80141184, r.li(v0, 30000));
  BLOCK(0x80141180, 1)
    r.addiu(v1, v1, 3);
  BLOCK(0x80141184, 8)
    r.sra(v1, v1, 2);
    r.sh(v1, vel_z, s2);
    r.sh(v0, trail, s2);                              // the trail for the whole recoil
    r.lw(v0, tilt, s2);                               // bank +34, pitch -11, mod 4096
    r.nop();
    r.addiu(v0, v0, 4130);
    BGEZ(v0, 0x801411A8, r.move(v1, v0));
  BLOCK(0x801411A4, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x801411A8, 9)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, tilt, s2);
    r.lw(v0, work_a0, s2);
    r.nop();
    r.addiu(v0, v0, 4085);
    BGEZ(v0, 0x801411D0, r.move(v1, v0));
  BLOCK(0x801411CC, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x801411D0, 8)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, work_a0, s2);
    r.addiu(a0, sp, 32);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x801411F0, 4)                                  // smoke a quarter of the direction ahead
    r.lh(v0, dir_x, s2);
    r.lhu(v1, pos_x, s2);
    BGEZ(v0, 0x80141204, r.nop());
  BLOCK(0x80141200, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80141204, 11)
    r.sra(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.sh(v1, 32, sp);
    r.lhu(v0, pos_y, s2);
    r.nop();
    r.addiu(v0, v0, -128);
    r.sh(v0, 34, sp);
    r.lh(v0, dir_z, s2);
    r.lhu(v1, pos_z, s2);
    BGEZ(v0, 0x80141234, r.nop());
  BLOCK(0x80141230, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80141234, 14)
    r.sra(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.sh(v1, 36, sp);
    COPY8(32, sp, 24, sp);
    r.li(a0, 7);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x8014126C, 3)
    r.addiu(a1, sp, 24);
    JAL(res_spawn_effect, r.li(a0, 5));
  BLOCK(0x80141278, 7)
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141294, 2)                                             // over: back to the climb
    JAL(loop_b_stop, r.li(a0, 187));
  BLOCK(0x8014129C, 2)
    JAL(enter_climb, r.move(a0, s2));
  BLOCK(0x801412A4, 2)
    JAL(res_play_sound, r.li(a0, 186));
  BLOCK(0x801412AC, 4)
    r.lbu(v0, phase, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x801412BC, 17)                                             // no hits left: to the crash point
    r.li(v0, 21);
    r.sb(v0, state, s2);
    r.li(v0, -5760);
    r.sh(v0, target_y, s2);
    r.sh(zero, target_x, s2);
    r.li(v0, 1024);
    r.sh(v0, target_z, s2);
    COPY8(target_x, s2, goal_x, s2);
    JAL(bomb_reset, r.nop());
  BLOCK(0x80141300, 2)
    JAL(res_set_mode_code, r.li(a0, 14));
  BLOCK(0x80141308, 2)
    J(tail, r.nop());
  // ---- state 21: the crash approach ----
  BLOCK(0x80141310, 2)
    JAL(res_leave_alt_view, r.nop());
  BLOCK(0x80141318, 5)
    r.move(a0, s2);
    r.li(a1, 24);
    r.li(a2, 24);
    JAL(target_step, r.li(a3, 24));
  BLOCK(0x8014132C, 14)                                  // jolts: pitch and bank by -3 .. +4
    r.lui(s1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.lw(v1, work_a0, s2);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 4093);
    BGEZ(v0, 0x80141368, r.move(v1, v0));
  BLOCK(0x80141364, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80141368, 16)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, work_a0, s2);
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.lw(v1, tilt, s2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 4093);
    BGEZ(v0, 0x801413AC, r.move(v1, v0));
  BLOCK(0x801413A8, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x801413AC, 7)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, tilt, s2);
    r.move(a0, s2);
    JAL(range_test, r.li(a1, 64));
  BLOCK(0x801413C8, 2)
    BEQ(v0, zero, 0x801413F8, r.nop());
  BLOCK(0x801413D0, 10)                                             // at the crash point: the fall
    r.li(v0, 22);
    r.sb(v0, state, s2);
    r.li(v0, -4096);
    r.sh(v0, goal_y, s2);
    r.li(v0, -10);
    r.sh(v0, vel_y, s2);
    r.li(v0, 2);
    r.sh(v0, timer, s2);
    r.li(v0, 56);
    r.sw(v0, work, s2);
  BLOCK(0x801413F8, 9)
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.andi(v0, v0, 0x700);
    BNE(v0, zero, 0x80141424, r.nop());
  BLOCK(0x8014141C, 2)
    r.li(v0, 4);
    r.sh(v0, trail, s2);
  BLOCK(0x80141424, 9)
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.andi(v0, v0, 0xF00);
    BNE(v0, zero, 0x80141450, r.nop());
  BLOCK(0x80141448, 2)
    JAL(res_play_sound, r.li(a0, 75));
  BLOCK(0x80141450, 9)
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.andi(v0, v0, 0x700);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141474, 3)
    r.li(a0, 77);
    J(one_sound, r.nop());
  // ---- state 22: the fall ----
  BLOCK(0x80141480, 2)
    JAL(res_leave_alt_view, r.nop());
  BLOCK(0x80141488, 7)                                  // spinning about two axes
    r.lw(a0, work, s2);
    r.lw(v0, work_a0, s2);
    r.lw(a1, tilt, s2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 4096);
    BGEZ(v0, 0x801414A8, r.move(v1, v0));
  BLOCK(0x801414A4, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x801414A8, 8)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, work_a0, s2);
    r.addu(v0, a1, a0);
    r.addiu(v0, v0, 4096);
    BGEZ(v0, 0x801414CC, r.move(v1, v0));
  BLOCK(0x801414C8, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x801414CC, 14)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, tilt, s2);
    r.lh(v1, vel_y, s2);                              // falls, 40 faster each frame
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.addiu(v1, v1, 40);
    r.sh(v1, vel_y, s2);
    r.slti(v0, v0, -4095);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141504, 20)                                             // on the floor: bounce at a third
    r.li(v0, -4096);
    r.sw(v0, pos_y, s2);
    r.lh(v1, vel_y, s2);
    r.lui(a0, 0x5555);
    r.ori(a0, a0, 0x5556);
    r.mult(v1, a0);
    r.sra(v1, v1, 31);
    r.mfhi(a0);
    r.subu(a0, a0, v1);
    r.negu(a0, a0);
    r.sh(a0, vel_y, s2);
    r.lhu(v0, timer, s2);
    r.lw(v1, work, s2);
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.negu(v1, v1);
    r.sw(v1, work, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8014156C, r.addiu(a0, sp, 40));
  BLOCK(0x80141554, 6)                                             // the second landing: the finale
    r.li(v0, 23);
    r.sb(v0, state, s2);
    r.li(v0, 180);
    r.sh(v0, timer, s2);
    J(0x80142854, r.li(a0, 120));
  BLOCK(0x8014156C, 3)                                  // dust at the floor
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80141578, 21)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_z, s2);
    r.li(a0, -4112);
    r.sh(v0, 40, sp);
    r.sh(a0, 42, sp);
    r.sh(v1, 44, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(a0, sp, 32);
    r.lui(a1, hi(sp2_effect_def(0)));
    r.addiu(a1, a1, lo(sp2_effect_def(0)));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x801415CC, 2)
    J(0x80142854, r.li(a0, 77));
  // ---- state 23: the final burst (s1 = t, the timer after this frame's step) ----
  BLOCK(0x801415D4, 2)
    JAL(res_leave_alt_view, r.nop());
  BLOCK(0x801415DC, 7)
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(s1, v0, -1);
    r.sh(s1, timer, s2);
    r.andi(s1, s1, 0xFFFF);
    BNE(s1, zero, 0x80141608, r.addiu(v0, v0, -176));
  BLOCK(0x801415F8, 4)                                             // the last frame: finished
    r.li(v1, 1);
    r.sb(v1, flag_ad, s2);
    J(tail, r.nop());
  BLOCK(0x80141608, 4)                                     // old 176 .. 179: the white flash
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 4);
    BEQ(v0, zero, 0x80141640, r.lui(a0, 0x00E6));
  BLOCK(0x80141618, 2)
    JAL(screen_flash, r.ori(a0, a0, 0xF0FF));
  BLOCK(0x80141620, 6)
    r.li(v0, 160);
    r.sw(v0, work, s2);
    r.li(v0, 1);
    r.sb(v0, hidden, s2);
    JAL(res_play_sound, r.li(a0, 189));
  BLOCK(0x80141638, 2)
    JAL(res_play_sound, r.li(a0, 121));
  BLOCK(0x80141640, 5)                                  // the orange glow while it lasts
    r.lhu(v0, timer, s2);
    r.nop();
    r.sltiu(v0, v0, 174);
    BEQ(v0, zero, 0x80141698, r.nop());
  BLOCK(0x80141654, 4)
    r.lw(v0, work, s2);
    r.nop();
    BEQ(v0, zero, 0x80141698, r.nop());
  BLOCK(0x80141664, 9)
    r.lbu(v1, work, s2);                              // b, the glow's red
    r.nop();
    r.srl(a0, v1, 1);
    r.sll(a0, a0, 8);
    r.addu(a0, v1, a0);
    r.srl(v1, v1, 2);
    r.sll(v1, v1, 16);
    JAL(screen_flash, r.addu(a0, a0, v1));
  BLOCK(0x80141688, 4)
    r.lw(v0, work, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, work, s2);
  BLOCK(0x80141698, 4)                                     // t = 175: the explosion
    r.lhu(v1, timer, s2);
    r.li(v0, 175);
    BNE(v1, v0, 0x80141854, r.nop());
  BLOCK(0x801416A8, 4)
    r.addiu(a0, sp, 40);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x801416B8, 20)
    r.lhu(v0, pos_x, s2);
    r.nop();
    r.sh(v0, 40, sp);
    r.li(v0, -3840);
    r.sh(v0, 42, sp);
    r.lhu(v0, pos_z, s2);
    r.nop();
    r.sh(v0, 44, sp);
    r.sh(zero, 46, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(s5, sp, 32);
    JAL(particles_burst, r.move(a0, s5));
  BLOCK(0x80141708, 5)
    r.addiu(a0, sp, 32);
    r.move(a1, zero);
    r.li(a2, 3000);
    JAL(res_start_point_effect, r.li(a3, 5));
  BLOCK(0x8014171C, 8)
    r.addiu(a0, sp, 32);
    r.lui(a1, hi(sp2_effect_def(1)));
    r.addiu(a1, a1, lo(sp2_effect_def(1)));
    r.li(a2, 3);
    r.lui(s3, hi(sp2_effect_def(2)));
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x8014173C, 9)                                  // three bursts stacked above
    r.li(v0, -4160);
    r.sh(v0, 34, sp);
    r.addiu(a0, sp, 32);
    r.addiu(s3, s3, lo(sp2_effect_def(2)));
    r.move(a1, s3);
    r.li(a2, 1);
    r.li(a3, 6);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x80141760, 8)
    r.li(v0, -4766);
    r.sh(v0, 34, sp);
    r.addiu(a0, sp, 32);
    r.move(a1, s3);
    r.li(a2, 1);
    r.li(a3, 13);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x80141780, 8)
    r.li(v0, -5096);
    r.sh(v0, 34, sp);
    r.addiu(a0, sp, 32);
    r.move(a1, s3);
    r.li(a2, 1);
    r.li(a3, 22);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x801417A0, 2)                                  // 21 effects scattered above the floor
    r.li(s4, 20);
    r.lui(s3, hi(gv_rand_seed));
  BLOCK(0x801417A8, 35)
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_x, s2));
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -512);
    r.sh(v1, 32, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.li(v1, -4096));
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);
    r.subu(v1, v1, v0);
    r.sh(v1, 34, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_z, s2));
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -512);
    r.sh(v1, 36, sp);
    r.li(a0, 6);
    JAL(res_spawn_effect, r.addiu(a1, sp, 32));
  BLOCK(0x80141834, 2)
    BNE(s4, zero, 0x801417A8, r.addiu(s4, s4, -1));
  BLOCK(0x8014183C, 2)
    JAL(loop_a_start, r.li(a0, 188));
  BLOCK(0x80141844, 2)
    JAL(res_play_sound, r.li(a0, 121));
  BLOCK(0x8014184C, 2)
    JAL(res_unlink_body, r.addiu(a0, s2, body));      // no longer to be touched
  BLOCK(0x80141854, 4)                         // t = 140: the looping sound ends
    r.lhu(v1, timer, s2);
    r.li(v0, 140);
    BNE(v1, v0, 0x8014186C, r.nop());
  BLOCK(0x80141864, 2)
    JAL(loop_a_stop, r.li(a0, 188));
  BLOCK(0x8014186C, 5)                                  // above 104: sounds every 8 and 16
    r.lhu(v1, timer, s2);
    r.nop();
    r.sltiu(v0, v1, 105);
    BNE(v0, zero, 0x801418AC, r.andi(v0, v1, 7));
  BLOCK(0x80141880, 2)
    BNE(v0, zero, 0x80141890, r.nop());
  BLOCK(0x80141888, 2)
    JAL(res_play_sound, r.li(a0, 121));
  BLOCK(0x80141890, 5)
    r.lhu(v0, timer, s2);
    r.nop();
    r.andi(v0, v0, 15);
    BNE(v0, zero, 0x801418AC, r.nop());
  BLOCK(0x801418A4, 2)
    JAL(res_play_sound, r.li(a0, 128));
  BLOCK(0x801418AC, 5)                        // shake and vibration fade
    r.lhu(v0, timer, s2);
    r.nop();
    r.sltiu(v0, v0, 80);
    BEQ(v0, zero, 0x801418D0, r.sltiu(v0, s1, 120));
  BLOCK(0x801418C0, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x801418C8, 2)
    J(0x80141900, r.nop());
  BLOCK(0x801418D0, 2)
    BEQ(v0, zero, 0x801418F0, r.nop());
  BLOCK(0x801418D8, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x801418E0, 2)
    JAL(vibration_weak, r.nop());
  BLOCK(0x801418E8, 2)
    J(0x80141900, r.nop());
  BLOCK(0x801418F0, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x801418F8, 2)
    JAL(vibration_medium, r.nop());
  BLOCK(0x80141900, 5)                         // above 80: a wide spark
    r.lhu(v0, timer, s2);
    r.addiu(a0, sp, 40);
    r.sltiu(v0, v0, 81);
    BNE(v0, zero, 0x801419E4, r.nop());
  BLOCK(0x80141914, 3)
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80141920, 49)
    r.lui(s3, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_x, s2));
    r.srl(v0, v0, 5);
    r.andi(v0, v0, 0x7F8);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -1024);
    r.sh(v1, 40, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.li(v0, -4096);
    r.subu(v0, v0, v1);
    r.sh(v0, 42, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_z, s2));
    r.srl(v0, v0, 5);
    r.andi(v0, v0, 0x7F8);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -1024);
    r.sh(v1, 44, sp);
    r.sh(zero, 46, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(a1, sp, 32);
    r.li(a0, 7);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x801419E4, 5)                       // above 120: a narrow spark
    r.lhu(v0, timer, s2);
    r.addiu(a0, sp, 40);
    r.sltiu(v0, v0, 121);
    BNE(v0, zero, 0x80141AC0, r.nop());
  BLOCK(0x801419F8, 3)
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80141A04, 47)
    r.lui(s3, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_x, s2));
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -512);
    r.sh(v1, 40, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.nop());
    r.srl(v0, v0, 7);
    r.andi(v0, v0, 0x1FE);
    r.li(v1, -4096);
    r.subu(v1, v1, v0);
    r.sh(v1, 42, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_z, s2));
    r.srl(v0, v0, 6);
    r.andi(v0, v0, 0x3FC);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -512);
    r.sh(v1, 44, sp);
    r.sh(zero, 46, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(a1, sp, 32);
    r.li(a0, 7);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x80141AC0, 4)                                  // t = 150: a column of 21 effects
    r.lhu(v1, timer, s2);
    r.li(v0, 150);
    BNE(v1, v0, 0x80141B28, r.li(s4, 20));
  BLOCK(0x80141AD0, 1)
    r.lui(s3, hi(gv_rand_seed));
  BLOCK(0x80141AD4, 19)
    SEED_ADVANCE(v0, a0, seed_lo, s3, r.lhu(v1, pos_x, s2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 2);
    r.sh(v1, 32, sp);
    r.li(v1, -4096);
    r.subu(v1, v1, v0);
    r.sh(v1, 34, sp);
    r.lhu(v0, pos_z, s2);
    r.li(a0, 5);
    r.sh(v0, 36, sp);
    r.sh(zero, 38, sp);
    JAL(res_spawn_effect, r.addiu(a1, sp, 32));
  BLOCK(0x80141B20, 2)
    BNE(s4, zero, 0x80141AD4, r.addiu(s4, s4, -1));
  BLOCK(0x80141B28, 4)                                      // t = 30: the mode is done
    r.lhu(v1, timer, s2);
    r.li(v0, 30);
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x80141B38, 4)
    r.li(v1, 1);
    r.lui(v0, hi(gv_mode_done));
    J(tail, r.sh(v1, lo(gv_mode_done), v0));
  // ---- state 0: the perch ----
  BLOCK(0x80141B48, 24)
    r.li(v0, -4096);
    r.sw(zero, pos_x, s2);
    r.sw(v0, pos_y, s2);
    r.li(v1, 5120);
    r.sw(v1, pos_z, s2);
    r.sh(zero, target_x, s2);                         // turned toward (0, -4096, 1024)
    r.sh(v0, target_y, s2);
    r.li(v1, 1024);
    r.sh(v1, target_z, s2);
    COPY8(target_x, s2, goal_x, s2);
    r.li(v0, 34);
    r.sw(v0, turn_rate, s2);
    r.lui(v0, hi(ctrl_flag_0c));
    r.lbu(v0, lo(ctrl_flag_0c), v0);
    r.nop();
    BNE(v0, zero, tail, r.lbu(v1, anim_new, s2));  // held: nothing more
  BLOCK(0x80141BA8, 3)
    r.nop();
    BNE(v1, zero, 0x80141BE0, r.lhu(v0, anim, s2));
  BLOCK(0x80141BB4, 3)                                             // the landing's animation is over: roar
    r.li(v1, 2);
    BEQ(v0, v1, 0x80141BE0, r.move(a0, s2));
  BLOCK(0x80141BC0, 2)
    JAL(anim_start, r.li(a1, 2));
  BLOCK(0x80141BC8, 2)
    JAL(res_play_sound, r.li(a0, 77));
  BLOCK(0x80141BD0, 2)
    JAL(res_play_sound, r.li(a0, 96));
  BLOCK(0x80141BD8, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80141BE0, 7)
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x80141C14, r.nop());
  BLOCK(0x80141BFC, 6)                                             // the volleys, the first after 20
    r.li(v0, 2);
    r.sb(v0, state, s2);
    r.li(v1, 20);
    r.lui(at, hi(ctrl_count_08));
    r.sh(v1, lo(ctrl_count_08), at);
    r.sb(v0, lo(ctrl_volleys_left), at);
  BLOCK(0x80141C14, 4)
    r.move(a0, s2);
    r.li(a1, 3);
    J(0x80141F44, r.nop());
  // ---- state 2: the volleys (s1 = the control block's upper half) ----
  BLOCK(0x80141C24, 5)
    r.lui(s1, hi(ctrl_volleys_left));
    r.lbu(v0, lo(ctrl_volleys_left), s1);
    r.nop();
    BNE(v0, zero, 0x80141C90, r.nop());
  BLOCK(0x80141C38, 4)
    r.lh(v0, lo(ctrl_count_08), s1);
    r.nop();
    BNE(v0, zero, 0x80141C90, r.nop());
  BLOCK(0x80141C48, 12)                                             // the attack is over: the cool-down
    r.li(v0, 3);
    r.sb(v0, state, s2);
    r.lbu(v0, phase, s2);
    r.nop();
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, 72);
    r.sh(v1, timer, s2);
    r.move(a0, s2);
    JAL(anim_start, r.li(a1, 6));
  BLOCK(0x80141C78, 2)
    JAL(mouth_burst, r.move(a0, s2));
  BLOCK(0x80141C80, 4)
    r.li(v0, 63);
    r.sh(v0, lo(ctrl_count_08), s1);
    JAL(loop_a_stop, r.li(a0, 190));
  BLOCK(0x80141C90, 4)                                  // the wait runs
    r.lh(v0, lo(ctrl_count_08), s1);
    r.nop();
    BEQ(v0, zero, 0x80141CB0, r.nop());
  BLOCK(0x80141CA0, 4)
    r.lhu(v0, lo(ctrl_count_08), s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(ctrl_count_08), s1);
  BLOCK(0x80141CB0, 4)                                     // a volley starts when it runs out
    r.lbu(v0, lo(ctrl_volleys_left), s1);
    r.nop();
    BEQ(v0, zero, 0x80141DDC, r.nop());
  BLOCK(0x80141CC0, 4)
    r.lh(v1, lo(ctrl_count_08), s1);
    r.nop();
    BNE(v1, zero, 0x80141DDC, r.nop());
  BLOCK(0x80141CD0, 48)
    r.lbu(v0, lo(ctrl_volleys_left), s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, lo(ctrl_volleys_left), s1);
    r.li(v0, 30);
    r.sh(v0, lo(ctrl_charge_timer), s1);
    r.li(v0, 300);
    r.sh(v0, lo(ctrl_count_08), s1);
    r.sb(zero, lo(ctrl_query_done), s1);
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);                                // the kind: bit 8 of the draw
    r.sb(v0, lo(ctrl_volley_kind), s1);
    SHOT_POINT(72);
    r.addiu(a0, sp, 72);
    r.lbu(a1, lo(ctrl_volley_kind), s1);
    JAL(sparks_set, r.nop());
  BLOCK(0x80141D90, 2)
    JAL(res_play_sound, r.li(a0, 142));
  BLOCK(0x80141D98, 2)
    JAL(res_play_sound, r.li(a0, 128));
  BLOCK(0x80141DA0, 15)                                  // the charge effect of the kind
    r.lbu(v0, lo(ctrl_volley_kind), s1);
    r.lui(v1, hi(sp2_effect_def(6)));
    r.sll(a1, v0, 2);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 2);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 2);                                 // 84 * kind
    r.addiu(v1, v1, lo(sp2_effect_def(6)));
    r.addu(a1, a1, v1);
    r.addiu(a0, sp, 72);
    r.li(a2, 3);
    r.li(a3, 6);
    r.addiu(v0, s2, dir_x);
    JAL(res_emit_effect, r.sw(v0, arg5, sp));
  BLOCK(0x80141DDC, 4)                       // the charge stands the wait still
    r.lh(v0, lo(ctrl_charge_timer), s1);
    r.nop();
    BEQ(v0, zero, 0x80141ED0, r.addiu(v0, v0, -1));
  BLOCK(0x80141DEC, 8)
    r.sh(v0, lo(ctrl_charge_timer), s1);
    r.lhu(v1, lo(ctrl_count_08), s1);
    r.nop();
    r.addiu(v1, v1, 1);
    r.sh(v1, lo(ctrl_count_08), s1);
    r.sll(v0, v0, 16);
    BNE(v0, zero, 0x80141ED0, r.nop());
  BLOCK(0x80141E0C, 28)                                             // released from this frame's point
    SHOT_POINT(80);
    r.lbu(v0, lo(ctrl_volley_kind), s1);
    r.nop();
    BNE(v0, zero, 0x80141E90, r.li(v0, 300));
  BLOCK(0x80141E7C, 3)                                             // kind 0: the mines
    r.sh(v0, lo(ctrl_count_08), s1);
    JAL(mines_release, r.addiu(a0, sp, 80));
  BLOCK(0x80141E88, 2)
    J(0x80141ED0, r.nop());
  BLOCK(0x80141E90, 5)                                     // kind 1: the fragments
    r.li(v0, 120);
    r.sh(v0, lo(ctrl_count_08), s1);
    r.addiu(a0, sp, 80);
    JAL(fragments_launch, r.nop());
  BLOCK(0x80141EA4, 8)
    r.addiu(a0, sp, 80);
    r.lui(a1, hi(sp2_effect_def(5)));
    r.addiu(a1, a1, lo(sp2_effect_def(5)));
    r.li(a2, 2);
    r.li(a3, 3);
    r.addiu(v0, s2, dir_x);
    JAL(res_emit_effect, r.sw(v0, arg5, sp));
  BLOCK(0x80141EC4, 3)
    r.li(a0, 275);
    JAL(res_spawn_effect, r.addiu(a1, sp, 80));
  BLOCK(0x80141ED0, 3)
    r.move(a0, s2);
    J(0x80141F44, r.li(a1, 3));
  // ---- state 3: the cool-down ----
  BLOCK(0x80141EDC, 7)
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x80141F1C, r.nop());
  BLOCK(0x80141EF8, 5)                                             // over: the take-off
    r.li(v0, 4);
    r.sb(v0, state, s2);
    r.move(a0, s2);
    JAL(anim_start, r.li(a1, 7));
  BLOCK(0x80141F0C, 2)
    JAL(res_play_sound, r.li(a0, 39));
  BLOCK(0x80141F14, 2)
    JAL(res_play_sound, r.li(a0, 40));
  BLOCK(0x80141F1C, 5)                                  // the blowing dies away
    r.lui(v1, hi(ctrl_count_08));
    r.lh(v0, lo(ctrl_count_08), v1);
    r.nop();
    BEQ(v0, zero, tail, r.addiu(v0, v0, -1));
  BLOCK(0x80141F30, 5)
    r.sh(v0, lo(ctrl_count_08), v1);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.sra(a1, a1, 4);
    r.move(a0, s2);
  BLOCK(0x80141F44, 2)                                  // side bursts of states 0, 2 and 3
    JAL(side_bursts, r.li(a2, 1));
  BLOCK(0x80141F4C, 2)
    J(tail, r.nop());
  // ---- state 4: the take-off ----
  BLOCK(0x80141F54, 4)
    r.lbu(v0, anim_new, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141F64, 2)
    JAL(enter_climb, r.move(a0, s2));
  BLOCK(0x80141F6C, 2)
    J(tail, r.nop());
  // ---- state 8: the climb to the circling path ----
  BLOCK(0x80141F74, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80141F7C, 4)
    r.lhu(v0, timer, s2);
    r.nop();
    BEQ(v0, zero, 0x80141FB4, r.addiu(v0, v0, -1));
  BLOCK(0x80141F8C, 4)
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x80141FB4, r.li(v0, 30000));
  BLOCK(0x80141F9C, 4)                                             // the wait is over: trail and sound
    r.sh(v0, trail, s2);
    r.sw(zero, frames, s2);
    JAL(loop_a_start, r.li(a0, 190));
  BLOCK(0x80141FAC, 2)
    JAL(res_play_sound, r.li(a0, 77));
  BLOCK(0x80141FB4, 4)
    r.lbu(v0, anim_new, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141FC4, 6)
    r.lhu(v0, target_y, s2);
    r.lw(v1, frames, s2);
    r.sh(v0, goal_y, s2);
    r.sltiu(v1, v1, 42);
    BEQ(v1, zero, 0x8014201C, r.move(a0, s2));
  BLOCK(0x80141FDC, 4)                                             // the slow climb
    r.li(a1, 5);
    r.li(a2, 5);
    JAL(target_step, r.li(a3, 5));
  BLOCK(0x80141FEC, 9)
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.addiu(v1, v1, 1);
    r.sll(v0, v1, 16);
    BGEZ(v0, 0x80142014, r.sh(v1, vel_y, s2));
  BLOCK(0x80142010, 1)
    r.sh(zero, vel_y, s2);
  BLOCK(0x80142014, 2)
    J(0x8014202C, r.nop());
  BLOCK(0x8014201C, 4)                                      // the fast climb
    r.li(a1, 48);
    r.li(a2, 64);
    JAL(target_step, r.li(a3, 48));
  BLOCK(0x8014202C, 4)                                  // clock 47: the take-off burst
    r.lw(v0, frames, s2);
    r.li(v1, 47);
    BNE(v0, v1, 0x801420B8, r.addiu(a0, sp, 40));
  BLOCK(0x8014203C, 3)
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142048, 22)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_y, s2);
    r.lhu(a0, pos_z, s2);
    r.sh(v0, 40, sp);
    r.addiu(v1, v1, 256);
    r.sh(v1, 42, sp);
    r.sh(a0, 44, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(a0, sp, 32);
    r.lui(a1, hi(sp2_effect_def(0)));
    r.addiu(a1, a1, lo(sp2_effect_def(0)));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x801420A0, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x801420A8, 2)
    JAL(res_play_sound, r.li(a0, 128));
  BLOCK(0x801420B0, 2)
    JAL(res_play_sound, r.li(a0, 121));
  BLOCK(0x801420B8, 3)                                  // at the start point: circle
    r.move(a0, s2);
    JAL(range_test, r.li(a1, 64));
  BLOCK(0x801420C4, 2)
    BEQ(v0, zero, tail, r.li(v0, 9));
  BLOCK(0x801420CC, 15)
    r.sb(v0, state, s2);
    r.li(v0, 56);
    r.sw(v0, turn_rate, s2);
    r.li(a1, 22);
    r.sw(a1, orbit_step, s2);
    r.lui(s1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.andi(v0, v0, 0x100);
    BEQ(v0, zero, 0x80142110, r.li(v0, 1));
  BLOCK(0x80142108, 2)                                             // the other way round
    r.li(a1, -22);
    r.sw(a1, orbit_step, s2);
  BLOCK(0x80142110, 20)
    r.sb(v0, turning, s2);
    r.sh(zero, trail, s2);
    r.sw(zero, frames, s2);
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_z, s2);
    r.subu(v0, v0, a1);                               // first onto the tangent
    r.sh(v0, goal_x, s2);
    r.sh(v1, goal_z, s2);
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);
    r.addiu(v0, v0, 300);                             // 300 .. 427 frames of circling
    r.sh(v0, timer, s2);
    JAL(loop_a_stop, r.li(a0, 190));
  BLOCK(0x80142160, 2)
    J(one_sound, r.li(a0, 186));
  // ---- state 9: circling ----
  BLOCK(0x80142168, 3)
    r.move(a0, s2);
    JAL(anim_start, r.move(a1, zero));
  BLOCK(0x80142174, 4)
    r.lbu(v0, turning, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80142184, 4)
    r.lw(a0, orbit_angle, s2);
    r.li(v0, 1024);
    BNE(a0, v0, 0x8014219C, r.nop());
  BLOCK(0x80142194, 2)                                             // the first placed frame: a short trail
    r.li(v0, 8);
    r.sh(v0, trail, s2);
  BLOCK(0x8014219C, 4)                                       // facing along the travel
    r.lw(v0, orbit_step, s2);
    r.nop();
    BLEZ(v0, 0x801421CC, r.sh(zero, dir_y, s2));
  BLOCK(0x801421AC, 2)
    JAL(res_sin, r.lw(a0, orbit_angle, s2));
  BLOCK(0x801421B4, 4)
    r.negu(v0, v0);
    r.sh(v0, dir_x, s2);
    JAL(res_cos, r.lw(a0, orbit_angle, s2));
  BLOCK(0x801421C4, 2)
    J(0x801421EC, r.sh(v0, dir_z, s2));
  BLOCK(0x801421CC, 3)
    r.lw(a0, orbit_angle, s2);
    JAL(res_sin, r.nop());
  BLOCK(0x801421D8, 3)
    r.sh(v0, dir_x, s2);
    JAL(res_cos, r.lw(a0, orbit_angle, s2));
  BLOCK(0x801421E4, 2)
    r.negu(v0, v0);
    r.sh(v0, dir_z, s2);
  BLOCK(0x801421EC, 3)                                     // on the path at the angle
    r.lw(a0, orbit_angle, s2);
    JAL(res_cos, r.nop());
  BLOCK(0x801421F8, 8)
    r.lw(v1, orbit_radius, s2);
    r.nop();
    r.mult(v0, v1);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sw(v0, pos_x, s2);
    JAL(res_sin, r.lw(a0, orbit_angle, s2));
  BLOCK(0x80142218, 16)
    r.lw(v1, orbit_radius, s2);
    r.nop();
    r.mult(v0, v1);
    r.li(v1, -5248);
    r.sw(v1, pos_y, s2);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addiu(v0, v0, 1024);
    r.sw(v0, pos_z, s2);
    r.lw(v0, orbit_angle, s2);                        // the angle steps on
    r.lw(v1, orbit_step, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 4096);
    BGEZ(v0, 0x8014225C, r.move(v1, v0));
  BLOCK(0x80142258, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8014225C, 18)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sw(v0, orbit_angle, s2);
    r.lw(v0, orbit_radius, s2);                       // the radius eases toward 1400
    r.nop();
    r.sll(v1, v0, 5);
    r.subu(v1, v1, v0);
    r.addiu(v1, v1, 1400);
    r.srl(v1, v1, 5);
    r.sw(v1, orbit_radius, s2);
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x80142910, r.nop());               // time is up: back to the perch
  BLOCK(0x801422A4, 5)
    r.lw(v1, frames, s2);
    r.nop();
    r.sltiu(v1, v1, 71);
    BNE(v1, zero, tail, r.nop());
  BLOCK(0x801422B8, 3)
    r.sltiu(v1, v0, 71);
    BNE(v1, zero, tail, r.nop());
  BLOCK(0x801422C4, 11)                                             // a choice at the multiples of 63
    r.lhu(v0, timer, s2);
    r.lui(a0, 0x8208);
    r.ori(a0, a0, 0x2083);
    r.multu(v0, a0);                                  // timer / 63
    r.mfhi(a0);
    r.srl(a0, a0, 5);
    r.sll(v1, a0, 6);
    r.subu(v1, v1, a0);
    r.subu(v0, v0, v1);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x801422F0, 5)
    r.lbu(v0, phase, s2);
    r.nop();
    r.sltiu(v1, v0, 5);
    BEQ(v1, zero, 0x80142340, r.nop());
  BLOCK(0x80142304, 3)
    r.sltiu(v1, v0, 3);
    BNE(v1, zero, 0x80142358, r.nop());
  BLOCK(0x80142310, 12)                                             // 3 or 4 hits left: 5 chances in 8
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, v1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    r.sltiu(v0, v0, 5);
    BNE(v0, zero, 0x80142358, r.nop());
  BLOCK(0x80142340, 4)                                     // three homing shots
    r.li(v0, 3);
    r.sb(v0, flag_7b, s2);
    JAL(res_play_sound, r.li(a0, 168));
  BLOCK(0x80142350, 2)
    J(one_sound, r.li(a0, 128));
  BLOCK(0x80142358, 5)                                  // the swoop: the nearest waypoint
    r.li(s4, 16384);
    r.li(s5, 2);
    r.li(s3, 4);
    r.lui(s1, hi(gv_sp2_waypoints + 32));
    r.addiu(s1, s1, lo(gv_sp2_waypoints + 32));
  BLOCK(0x8014236C, 14)
    r.lh(v0, 0, s1);
    r.lw(v1, pos_x, s2);
    r.lh(a0, 4, s1);
    r.lw(a1, pos_z, s2);
    r.subu(v0, v1, v0);
    r.mult(v0, v0);
    r.subu(a1, a1, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a1, a1);
    r.mflo(a0);
    JAL(res_sqrt, r.addu(a0, v0, a0));
  BLOCK(0x801423A4, 3)
    r.sltu(v1, v0, s4);
    BEQ(v1, zero, 0x801423B8, r.nop());
  BLOCK(0x801423B0, 2)
    r.move(s4, v0);
    r.move(s5, s3);
  BLOCK(0x801423B8, 3)
    r.addiu(s3, s3, -1);
    BGEZ(s3, 0x8014236C, r.addiu(s1, s1, -8));
  BLOCK(0x801423C4, 40)                                             // state 10 toward it
    r.li(v0, 10);
    r.sb(v0, state, s2);
    r.li(v0, 1);
    r.sb(v0, turning, s2);
    r.li(v0, 10);
    r.sh(v0, timer, s2);
    r.li(v0, 50);
    r.sh(v0, vel_y, s2);
    r.move(v0, s5);
    r.sb(v0, waypoint, s2);
    r.li(v0, 34);
    r.sw(v0, turn_rate, s2);
    r.lbu(v0, waypoint, s2);
    r.nop();
    r.sll(v0, v0, 3);                                 // the target: its x, y, z
    r.lui(at, hi(gv_sp2_waypoints));
    r.addu(at, at, v0);
    r.lhu(a0, lo(gv_sp2_waypoints), at);
    r.nop();
    r.sh(a0, target_x, s2);
    r.lui(at, hi(gv_sp2_waypoints + 2));
    r.addu(at, at, v0);
    r.lhu(a0, lo(gv_sp2_waypoints + 2), at);
    r.nop();
    r.sh(a0, target_y, s2);
    r.lui(at, hi(gv_sp2_waypoints + 4));
    r.addu(at, at, v0);
    r.lhu(a0, lo(gv_sp2_waypoints + 4), at);
    r.nop();
    r.sh(a0, target_z, s2);
    COPY8(target_x, s2, goal_x, s2);
    JAL(res_play_sound, r.li(a0, 186));
  BLOCK(0x80142464, 2)
    J(one_sound, r.li(a0, 172));
  // ---- state 10: the swoop to the waypoint ----
  BLOCK(0x8014246C, 4)
    r.lbu(v0, turning, s2);
    r.nop();
    BEQ(v0, zero, 0x80142490, r.li(v0, 68));
  BLOCK(0x8014247C, 5)                                             // sinks while it turns
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addiu(v0, v0, 6);
    J(tail, r.sw(v0, pos_y, s2));
  BLOCK(0x80142490, 5)
    r.sw(v0, turn_rate, s2);
    r.lhu(v0, trail, s2);
    r.nop();
    BNE(v0, zero, 0x801424B0, r.li(v0, 30000));
  BLOCK(0x801424A4, 3)
    r.sh(v0, trail, s2);
    JAL(loop_a_start, r.li(a0, 188));
  BLOCK(0x801424B0, 4)                                  // the dip
    r.lhu(v0, timer, s2);
    r.nop();
    BEQ(v0, zero, 0x8014258C, r.move(a0, s2));
  BLOCK(0x801424C0, 14)
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.addiu(v1, v1, -10);
    r.sh(v1, vel_y, s2);
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, tail, r.addiu(a0, sp, 40));
  BLOCK(0x801424F8, 3)                                             // the burst upward
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142504, 21)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_y, s2);
    r.lhu(a0, pos_z, s2);
    r.sh(v0, 40, sp);
    r.sh(v1, 42, sp);
    r.sh(a0, 44, sp);
    COPY8(40, sp, 32, sp);
    r.addiu(a0, sp, 32);
    r.lui(a1, hi(sp2_effect_def(0)));
    r.addiu(a1, a1, lo(sp2_effect_def(0)));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x80142558, 5)
    r.lh(a0, 32, sp);
    r.lh(a1, 34, sp);
    r.lh(a2, 36, sp);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x8014256C, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x80142574, 4)
    r.li(v0, -240);
    r.sh(v0, vel_y, s2);
    JAL(loop_a_stop, r.li(a0, 188));
  BLOCK(0x80142584, 2)
    J(two_sounds, r.li(a0, 128));
  BLOCK(0x8014258C, 4)                                    // the flight to the waypoint
    r.li(a1, 64);
    r.li(a2, 32);
    JAL(target_step, r.li(a3, 64));
  BLOCK(0x8014259C, 9)
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.addiu(v1, v1, 20);
    r.sll(v0, v1, 16);
    BLEZ(v0, 0x801425C4, r.sh(v1, vel_y, s2));
  BLOCK(0x801425C0, 1)
    r.sh(zero, vel_y, s2);
  BLOCK(0x801425C4, 3)
    r.move(a0, s2);
    JAL(range_test, r.li(a1, 1524));
  BLOCK(0x801425D0, 2)
    BEQ(v0, zero, 0x801425F4, r.nop());
  BLOCK(0x801425D8, 7)                                             // near: turn to face the player
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a0, lo(player_y), v0);
    r.lhu(a1, lo(player_z), v0);
    r.sh(v1, goal_x, s2);
    r.sh(a0, goal_y, s2);
    r.sh(a1, goal_z, s2);
  BLOCK(0x801425F4, 3)
    r.move(a0, s2);
    JAL(range_test, r.li(a1, 96));
  BLOCK(0x80142600, 2)
    BEQ(v0, zero, tail, r.li(v0, 11));
  BLOCK(0x80142608, 14)                                             // arrived: state 11
    r.sb(v0, state, s2);
    r.li(v0, 1);
    r.sb(v0, turning, s2);
    r.li(v0, 8);
    r.sh(v0, trail, s2);
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a0, lo(player_y), v0);
    r.lhu(a1, lo(player_z), v0);
    r.nop();
    r.sh(v1, target_x, s2);
    r.sh(a0, target_y, s2);
    J(tail, r.sh(a1, target_z, s2));
  // ---- state 11: rises facing the player ----
  BLOCK(0x80142640, 6)
    r.lw(v0, pos_y, s2);
    r.lbu(v1, turning, s2);
    r.addiu(v0, v0, -14);
    r.sw(v0, pos_y, s2);
    BNE(v1, zero, tail, r.li(v0, 12));
  BLOCK(0x80142658, 5)
    r.sb(v0, state, s2);
    r.li(v0, 78);
    r.sh(v0, timer, s2);
    JAL(res_play_sound, r.li(a0, 129));
  BLOCK(0x8014266C, 2)
    J(one_sound, r.li(a0, 128));
  // ---- state 12: hovers before the player ----
  BLOCK(0x80142674, 30)
    r.li(v0, 4);
    r.sw(v0, turn_rate, s2);
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a0, lo(player_y), v0);
    r.lhu(a1, lo(player_z), v0);
    r.addiu(a0, a0, -256);
    r.sh(v1, target_x, s2);
    r.sh(a0, target_y, s2);
    r.sh(a1, target_z, s2);
    COPY8(target_x, s2, goal_x, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addiu(v0, v0, 8);
    r.sw(v0, pos_y, s2);
    r.lhu(v0, timer, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, timer, s2);
    r.andi(v0, v0, 0xFFFF);
    r.li(v1, 46);
    BNE(v0, v1, 0x801426FC, r.move(a0, s2));
  BLOCK(0x801426EC, 2)                                             // the 32nd frame: the mouth burst
    JAL(anim_start, r.li(a1, 8));
  BLOCK(0x801426F4, 2)
    JAL(mouth_burst, r.move(a0, s2));
  BLOCK(0x801426FC, 4)
    r.lhu(v0, timer, s2);
    r.li(v1, 13);
    BNE(v0, zero, tail, r.move(a0, s2));
  BLOCK(0x8014270C, 3)                                             // the leap at the player's point
    r.sb(v1, state, s2);
    JAL(anim_start, r.li(a1, 1));
  BLOCK(0x80142718, 22)
    r.li(v0, -50);
    r.sh(v0, vel_y, s2);
    r.li(v0, 11);
    r.sw(v0, turn_rate, s2);
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a0, lo(player_z), v0);
    r.li(a1, -4696);
    r.sh(v1, target_x, s2);
    r.sh(a1, target_y, s2);
    r.sh(a0, target_z, s2);
    COPY8(target_x, s2, goal_x, s2);
    r.nop();
    J(one_sound, r.li(a0, 140));
  // ---- state 13: the leap ----
  BLOCK(0x80142770, 5)
    r.move(a0, s2);
    r.li(a1, 80);
    r.move(a2, zero);
    JAL(target_step, r.li(a3, 80));
  BLOCK(0x80142784, 12)
    r.li(v0, 11);
    r.sw(v0, turn_rate, s2);
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.addiu(v1, v1, 4);
    r.sh(v1, vel_y, s2);
    r.slti(v0, v0, -4695);
    BNE(v0, zero, 0x8014285C, r.li(v0, 20));          // still in the air: shake
  BLOCK(0x801427B4, 21)                                             // the landing
    r.sh(v0, vel_y, s2);
    r.li(v0, 14);
    r.sb(v0, state, s2);
    r.li(v0, 30000);
    r.sh(v0, trail, s2);
    r.li(v0, -4696);
    r.sw(v0, pos_y, s2);
    r.sh(v0, target_y, s2);
    r.lhu(v0, pos_x, s2);                             // the run goes on 4096 further
    r.lh(v1, 8, s6);
    r.lhu(a0, pos_z, s2);
    r.lh(a1, 12, s6);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, target_x, s2);
    r.addu(a0, a0, a1);
    r.sh(a0, target_z, s2);
    r.addiu(a0, sp, 40);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142808, 16)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_y, s2);
    r.lhu(a0, pos_z, s2);
    r.sh(v0, 40, sp);
    r.sh(v1, 42, sp);
    r.sh(a0, 44, sp);
    COPY8(40, sp, 32, sp);
    JAL(bomb_start, r.addiu(a0, sp, 32));
  BLOCK(0x80142848, 2)
    JAL(res_play_sound, r.li(a0, 128));
  BLOCK(0x80142850, 1)
    r.li(a0, 186);
  BLOCK(0x80142854, 2)                                  // a sound in a0, then a shake
    JAL(res_play_sound, r.nop());
  BLOCK(0x8014285C, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80142864, 2)
    J(tail, r.nop());
  // ---- state 14: the ground run ----
  BLOCK(0x8014286C, 5)
    r.move(a0, s2);
    r.li(a1, 80);
    r.move(a2, zero);
    JAL(target_step, r.li(a3, 80));
  BLOCK(0x80142880, 9)
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.addiu(v1, v1, -4);
    r.sll(a0, v1, 16);
    BGEZ(a0, 0x801428AC, r.sh(v1, vel_y, s2));
  BLOCK(0x801428A4, 2)                                             // the climb begins
    r.li(a0, -5760);
    r.sh(a0, target_y, s2);
  BLOCK(0x801428AC, 13)
    COPY8(target_x, s2, goal_x, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.slti(v1, v0, -4695);
    BNE(v1, zero, 0x801428E4, r.li(v1, -4696));
  BLOCK(0x801428E0, 1)
    r.sw(v1, pos_y, s2);
  BLOCK(0x801428E4, 5)
    r.lw(v0, pos_y, s2);
    r.nop();
    r.slti(v1, v0, -5760);
    BEQ(v1, zero, 0x801428FC, r.li(v1, -5760));
  BLOCK(0x801428F8, 1)
    r.sw(v1, pos_y, s2);
  BLOCK(0x801428FC, 3)
    r.move(a0, s2);
    JAL(range_test, r.li(a1, 128));
  BLOCK(0x80142908, 2)
    BEQ(v0, zero, tail, r.nop());
  BLOCK(0x80142910, 2)                                  // back to the perch (also state 9)
    JAL(enter_return, r.move(a0, s2));
  BLOCK(0x80142918, 2)
    J(tail, r.nop());
  // ---- state 15: back above the perch ----
  BLOCK(0x80142920, 5)
    r.move(a0, s2);
    r.li(a1, 64);
    r.li(a2, 64);
    JAL(target_step, r.li(a3, 64));
  BLOCK(0x80142934, 4)
    r.lbu(v0, anim_new, s2);
    r.nop();
    BNE(v0, zero, 0x8014294C, r.move(a0, s2));
  BLOCK(0x80142944, 2)
    JAL(anim_start, r.move(a1, zero));
  BLOCK(0x8014294C, 3)
    r.move(a0, s2);
    JAL(range_test, r.li(a1, 96));
  BLOCK(0x80142958, 2)
    BEQ(v0, zero, tail, r.li(v0, 5120));
  BLOCK(0x80142960, 27)                                             // arrived: over the perch column
    r.sw(zero, pos_x, s2);
    r.sw(v0, pos_z, s2);
    r.li(v0, 16);
    r.sb(v0, state, s2);
    r.li(v0, -4672);
    r.sh(v0, target_y, s2);
    r.li(v0, 1024);
    r.sh(v0, target_z, s2);
    r.sh(zero, target_x, s2);
    COPY8(target_x, s2, goal_x, s2);
    r.li(v0, 34);
    r.sw(v0, turn_rate, s2);
    r.li(v0, 1);
    r.sb(v0, turning, s2);
    r.li(v0, -30);
    r.sh(v0, vel_y, s2);
    r.li(v0, 6);
    r.sh(v0, trail, s2);
    JAL(res_play_sound, r.li(a0, 129));
  BLOCK(0x801429CC, 2)
    J(one_sound, r.li(a0, 128));
  // ---- state 16: the landing on the perch ----
  BLOCK(0x801429D4, 4)
    r.lbu(v0, turning, s2);
    r.nop();
    BEQ(v0, zero, 0x80142A1C, r.nop());
  BLOCK(0x801429E4, 10)                                             // still turning: rises, then sinks
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.addiu(a0, v1, 2);
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.sll(v1, a0, 16);
    r.sra(v1, v1, 16);
    r.slti(v1, v1, 55);
    BNE(v1, zero, 0x80142A14, r.sh(a0, vel_y, s2));
  BLOCK(0x80142A0C, 2)
    r.li(v0, 54);
    r.sh(v0, vel_y, s2);
  BLOCK(0x80142A14, 2)
    J(0x80142A98, r.nop());
  BLOCK(0x80142A1C, 4)
    r.lhu(v0, trail, s2);
    r.nop();
    BNE(v0, zero, 0x80142A38, r.li(v0, 30000));
  BLOCK(0x80142A2C, 3)                                             // the descent's trail and sound
    r.sh(v0, trail, s2);
    JAL(loop_a_start, r.li(a0, 188));
  BLOCK(0x80142A38, 8)                                  // down at 16 at least
    r.lh(v0, vel_y, s2);
    r.nop();
    r.addiu(v0, v0, -6);
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 16);
    r.slti(v1, v1, 16);
    BEQ(v1, zero, 0x80142A60, r.sh(v0, vel_y, s2));
  BLOCK(0x80142A58, 2)
    r.li(v0, 16);
    r.sh(v0, vel_y, s2);
  BLOCK(0x80142A60, 10)
    r.lh(v1, vel_y, s2);
    r.lw(v0, pos_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, pos_y, s2);
    r.li(v1, -4096);                                  // the push by the height left
    r.subu(a1, v1, v0);
    r.slti(v0, a1, 512);
    BNE(v0, zero, 0x80142A8C, r.move(a0, s2));
  BLOCK(0x80142A88, 1)
    r.li(a1, 511);
  BLOCK(0x80142A8C, 3)
    r.sra(a1, a1, 7);
    JAL(side_bursts, r.move(a2, zero));
  BLOCK(0x80142A98, 5)                                  // landed?
    r.lw(v0, pos_y, s2);
    r.nop();
    r.slti(v0, v0, -4095);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80142AAC, 4)
    r.li(v0, -4096);
    r.sw(v0, pos_y, s2);
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80142ABC, 4)
    r.addiu(a0, sp, 96);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142ACC, 21)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_z, s2);
    r.li(a0, -4128);
    r.sh(v0, 96, sp);
    r.sh(a0, 98, sp);
    r.sh(v1, 100, sp);
    COPY8(96, sp, 88, sp);
    r.addiu(a0, sp, 88);
    r.lui(a1, hi(sp2_effect_def(0)));
    r.addiu(a1, a1, lo(sp2_effect_def(0)));
    r.li(a2, 2);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x80142B20, 6)                                  // on the perch: state 0 in 80
    r.li(v0, 80);
    r.sh(v0, timer, s2);
    r.sb(zero, state, s2);
    r.move(a0, s2);
    JAL(anim_start, r.li(a1, 4));
  BLOCK(0x80142B38, 2)
    JAL(loop_b_stop, r.li(a0, 187));
  BLOCK(0x80142B40, 2)
    JAL(loop_a_stop, r.li(a0, 188));
  BLOCK(0x80142B48, 2)
    JAL(loop_a_start, r.li(a0, 190));
  BLOCK(0x80142B50, 1)
    r.li(a0, 129);
  // ---- the sound exits ----
  BLOCK(0x80142B54, 2)                                  // the sound in a0, then 121
    JAL(res_play_sound, r.nop());
  BLOCK(0x80142B5C, 1)
    r.li(a0, 121);
  BLOCK(0x80142B60, 2)                                  // the sound in a0
    JAL(res_play_sound, r.nop());
  // ---- the common tail: the turn toward the goal ----
  BLOCK(0x80142B68, 1)
    r.lui(v0, 0xFF00);
  BLOCK(0x80142B6C, 6)                                  // not in state 9 once turning is clear
    r.ori(v0, v0, 0xFF00);
    r.lw(v1, word_70, s2);
    r.li(a0, 0x900);
    r.and_(v1, v1, v0);
    BEQ(v1, a0, 0x80142CBC, r.addiu(a0, sp, 96));
  BLOCK(0x80142B84, 3)
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142B90, 20)                                  // v: the way to the goal, level
    r.lhu(v0, goal_x, s2);
    r.lhu(v1, pos_x, s2);
    r.lhu(a0, goal_z, s2);
    r.lhu(a1, pos_z, s2);
    r.subu(v0, v0, v1);
    r.sh(v0, 96, sp);
    r.subu(a0, a0, a1);
    r.sh(a0, 100, sp);
    r.sh(zero, dir_y, s2);
    COPY8(96, sp, 88, sp);
    r.addiu(a0, sp, 88);
    JAL(res_normalize_vector, r.addiu(a1, sp, 88));
  BLOCK(0x80142BE0, 16)                                  // s3 = d, the cosine to the goal
    r.lh(v0, dir_x, s2);
    r.lh(v1, 88, sp);
    r.lh(a0, dir_z, s2);
    r.mult(v0, v1);
    r.lh(a1, 92, sp);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.sra(s3, v0, 12);
    r.lw(a0, turn_rate, s2);
    r.nop();
    JAL(res_cos, r.sll(a0, a0, 1));
  BLOCK(0x80142C20, 3)
    r.slt(v0, v0, s3);
    BEQ(v0, zero, 0x80142C30, r.nop());
  BLOCK(0x80142C2C, 1)                                             // within two steps: turning done
    r.sb(zero, turning, s2);
  BLOCK(0x80142C30, 3)
    r.lw(a0, turn_rate, s2);
    JAL(res_cos, r.nop());
  BLOCK(0x80142C3C, 3)
    r.slt(v0, s3, v0);
    BEQ(v0, zero, 0x80142CBC, r.nop());
  BLOCK(0x80142C48, 15)                                             // more than a step: turn by the rate
    r.lh(v0, 88, sp);
    r.lh(v1, dir_z, s2);
    r.lh(a0, 92, sp);
    r.mult(v0, v1);
    r.lh(a1, dir_x, s2);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(v1);
    r.subu(v0, v0, v1);
    r.sra(s4, v0, 12);                                // c: the side of the goal
    r.lui(a0, hi(turn_matrix));
    JAL(res_make_identity_matrix, r.ori(a0, a0, lo(turn_matrix)));
  BLOCK(0x80142C84, 3)
    r.lw(a0, turn_rate, s2);
    BGEZ(s4, 0x80142C94, r.lui(a1, hi(turn_matrix)));
  BLOCK(0x80142C90, 1)
    r.negu(a0, a0);
  BLOCK(0x80142C94, 2)
    JAL(res_rotate_matrix_y, r.ori(a1, a1, lo(turn_matrix)));
  BLOCK(0x80142C9C, 5)
    r.lui(a0, hi(turn_matrix));
    r.ori(a0, a0, lo(turn_matrix));
    r.addiu(a1, s2, dir_x);
    JAL(res_apply_matrix, r.move(a2, a1));
  BLOCK(0x80142CB0, 3)
    r.addiu(a0, s2, dir_x);
    JAL(res_normalize_vector, r.move(a1, a0));
  // ---- the pitch toward the goal's height (not in state 20) ----
  BLOCK(0x80142CBC, 4)
    r.lbu(v0, state, s2);
    r.li(v1, 20);
    BEQ(v0, v1, 0x80142DD0, r.nop());
  BLOCK(0x80142CCC, 6)
    r.lh(a0, goal_y, s2);
    r.lw(v1, pos_y, s2);
    r.lw(v0, work_a0, s2);
    r.slt(a1, a0, v1);
    BEQ(a1, zero, 0x80142D20, r.nop());
  BLOCK(0x80142CE4, 3)                                             // the goal is higher: up to 3754
    r.addiu(v0, v0, 4085);
    BGEZ(v0, 0x80142CF4, r.move(v1, v0));
  BLOCK(0x80142CF0, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80142CF4, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.slti(v1, v0, 2049);
    BNE(v1, zero, 0x80142DCC, r.slti(v1, v0, 3754));
  BLOCK(0x80142D0C, 2)
    BEQ(v1, zero, 0x80142DCC, r.nop());
  BLOCK(0x80142D14, 1)
    r.li(v0, 3754);
  BLOCK(0x80142D18, 2)
    J(0x80142DCC, r.nop());
  BLOCK(0x80142D20, 3)
    r.slt(a1, v1, a0);
    BEQ(a1, zero, 0x80142D68, r.nop());
  BLOCK(0x80142D2C, 3)                                             // the goal is lower: down to 341
    r.addiu(v0, v0, 4107);
    BGEZ(v0, 0x80142D3C, r.move(v1, v0));
  BLOCK(0x80142D38, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80142D3C, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.slti(v1, v0, 342);
    BNE(v1, zero, 0x80142DCC, r.slti(v1, v0, 2048));
  BLOCK(0x80142D54, 2)
    BEQ(v1, zero, 0x80142DCC, r.nop());
  BLOCK(0x80142D5C, 1)
    r.li(v0, 341);
  BLOCK(0x80142D60, 2)
    J(0x80142DCC, r.nop());
  BLOCK(0x80142D68, 2)                                     // level: back to 0 by 11
    BEQ(v0, zero, 0x80142DD0, r.slti(v1, v0, 2049));
  BLOCK(0x80142D70, 2)
    BEQ(v1, zero, 0x80142D9C, r.nop());
  BLOCK(0x80142D78, 3)
    r.addiu(v0, v0, 4085);
    BGEZ(v0, 0x80142D88, r.move(v1, v0));
  BLOCK(0x80142D84, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80142D88, 5)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    J(0x80142DB8, r.nop());
  BLOCK(0x80142D9C, 3)
    r.addiu(v0, v0, 4107);
    BGEZ(v0, 0x80142DAC, r.move(v1, v0));
  BLOCK(0x80142DA8, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80142DAC, 3)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
  BLOCK(0x80142DB8, 4)
    r.addiu(v1, v0, -22);
    r.sltiu(v1, v1, 4052);
    BNE(v1, zero, 0x80142DCC, r.nop());
  BLOCK(0x80142DC8, 1)
    r.move(v0, zero);
  BLOCK(0x80142DCC, 1)
    r.sw(v0, work_a0, s2);
  BLOCK(0x80142DD0, 3)
    r.lw(a0, work_a0, s2);
    JAL(res_sin, r.nop());
  BLOCK(0x80142DDC, 17)                                  // the bank follows the turn
    r.sh(v0, dir_y, s2);
    r.lh(v0, prev_dir_x, s2);
    r.lh(v1, dir_z, s2);
    r.lh(a0, prev_dir_z, s2);
    r.mult(v0, v1);
    r.lh(a1, dir_x, s2);
    r.mflo(v0);
    r.lw(a3, tilt, s2);
    r.mult(a0, a1);
    r.mflo(v1);
    r.subu(v0, v0, v1);
    r.sra(a2, v0, 12);                                // e
    r.lh(v0, dir_x, s2);
    r.lh(v1, prev_dir_x, s2);
    r.lh(a0, dir_z, s2);
    BNE(v0, v1, 0x80142E28, r.lh(a1, prev_dir_z, s2));
  BLOCK(0x80142E20, 2)
    BEQ(a0, a1, 0x80142E84, r.nop());
  BLOCK(0x80142E28, 2)                                    // leans 11 toward the turn, 227 at most
    BLTZ(a2, 0x80142E34, r.li(v1, -11));
  BLOCK(0x80142E30, 1)
    r.li(v1, 11);
  BLOCK(0x80142E34, 4)
    r.addu(v0, a3, v1);
    r.addiu(v0, v0, 4096);
    BGEZ(v0, 0x80142E48, r.move(a0, v0));
  BLOCK(0x80142E44, 1)
    r.addiu(a0, v0, 4095);
  BLOCK(0x80142E48, 6)
    r.sra(a0, a0, 12);
    r.sll(a0, a0, 12);
    r.subu(v0, v0, a0);
    r.slti(v1, v0, 2048);
    BEQ(v1, zero, 0x80142E70, r.slti(v1, v0, 228));
  BLOCK(0x80142E60, 2)
    BNE(v1, zero, 0x80142EF4, r.nop());
  BLOCK(0x80142E68, 2)
    J(0x80142EF4, r.li(v0, 227));
  BLOCK(0x80142E70, 3)
    r.slti(v1, v0, 3868);
    BEQ(v1, zero, 0x80142EF4, r.nop());
  BLOCK(0x80142E7C, 2)
    J(0x80142EF4, r.li(v0, 3868));
  BLOCK(0x80142E84, 3)                                    // no turn: back to level by 11
    r.move(v0, a3);
    BEQ(a3, zero, 0x80142EF8, r.slti(v1, a3, 2048));
  BLOCK(0x80142E90, 2)
    BEQ(v1, zero, 0x80142EC8, r.nop());
  BLOCK(0x80142E98, 3)
    r.addiu(v0, v0, 4085);
    BGEZ(v0, 0x80142EA8, r.move(v1, v0));
  BLOCK(0x80142EA4, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80142EA8, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.slti(v1, v0, 2049);
    BNE(v1, zero, 0x80142EF4, r.nop());
  BLOCK(0x80142EC0, 2)
    J(0x80142EF4, r.move(v0, zero));
  BLOCK(0x80142EC8, 3)
    r.addiu(v0, v0, 4107);
    BGEZ(v0, 0x80142ED8, r.move(v1, v0));
  BLOCK(0x80142ED4, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x80142ED8, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.slti(v1, v0, 2048);
    BEQ(v1, zero, 0x80142EF4, r.nop());
  BLOCK(0x80142EF0, 1)
    r.move(v0, zero);
  BLOCK(0x80142EF4, 1)
    r.sw(v0, tilt, s2);
  BLOCK(0x80142EF8, 2)
    JAL(model_pass, r.nop());
  BLOCK(0x80142F00, 8)                                  // the clock and the cool-down
    r.lw(v0, frames, s2);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, frames, s2);
    r.lbu(v0, hit_timer, s2);
    r.nop();
    BEQ(v0, zero, 0x80142F24, r.addiu(v0, v0, -1));
  BLOCK(0x80142F20, 1)
    r.sb(v0, hit_timer, s2);
  BLOCK(0x80142F24, 5)                                      // on hold: no effects of its own
    r.lui(v0, hi(ctrl_flag_0c));
    r.lbu(v0, lo(ctrl_flag_0c), v0);
    r.nop();
    BNE(v0, zero, 0x801431D8, r.lbu(v1, flag_7b, s2));
  BLOCK(0x80142F38, 3)                                             // a pending chunk every fourth frame
    r.nop();
    BEQ(v1, zero, 0x80142FB8, r.lw(v0, frames, s2));
  BLOCK(0x80142F44, 4)
    r.nop();
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x80142FB8, r.addiu(a0, sp, 104));
  BLOCK(0x80142F54, 3)
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142F60, 18)
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_y, s2);
    r.lhu(a0, pos_z, s2);
    r.sh(v0, 104, sp);
    r.addiu(v1, v1, -256);
    r.sh(v1, 106, sp);
    r.sh(a0, 108, sp);
    r.sh(zero, 110, sp);
    COPY8(104, sp, 96, sp);
    JAL(chunk_start, r.addiu(a0, sp, 96));
  BLOCK(0x80142FA8, 4)
    r.lbu(v0, flag_7b, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, flag_7b, s2);
  BLOCK(0x80142FB8, 4)                                  // smoke when damaged, not in 23
    r.lbu(v0, state, s2);
    r.li(v1, 23);
    BEQ(v0, v1, 0x80143108, r.nop());
  BLOCK(0x80142FC8, 5)
    r.lbu(v1, phase, s2);
    r.nop();
    r.sltiu(v1, v1, 5);
    BNE(v1, zero, 0x80142FE4, r.li(v1, 20));
  BLOCK(0x80142FDC, 2)
    BNE(v0, v1, 0x80143108, r.nop());
  BLOCK(0x80142FE4, 4)
    r.addiu(a0, sp, 104);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80142FF4, 49)
    r.lui(s1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.lhu(v1, pos_x, s2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 3);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -1024);
    r.sh(v1, 104, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.lhu(v1, pos_y, s2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 2);
    r.addiu(v0, v0, 256);
    r.subu(v1, v1, v0);
    r.sh(v1, 106, sp);
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.lhu(v1, pos_z, s2));
    r.srl(v0, v0, 5);
    r.andi(v0, v0, 0x7F8);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -1024);
    r.sh(v1, 108, sp);
    r.sh(zero, 110, sp);
    COPY8(104, sp, 96, sp);
    r.addiu(a1, sp, 96);
    r.li(a0, 7);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x801430B8, 5)                                  // above 20: a burst as well
    r.lbu(v0, state, s2);
    r.nop();
    r.sltiu(v0, v0, 21);
    BNE(v0, zero, 0x80143100, r.nop());
  BLOCK(0x801430CC, 9)
    SEED_ADVANCE(v0, a0, seed_lo, s1, r.nop());
    r.andi(v0, v0, 0x300);
    BNE(v0, zero, 0x801430F4, r.li(a0, 39));
  BLOCK(0x801430F0, 1)
    r.li(a0, 258);
  BLOCK(0x801430F4, 3)
    r.addiu(a1, sp, 96);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x80143100, 2)
    JAL(res_emit_at_point, r.addiu(a0, sp, 96));
  BLOCK(0x80143108, 4)                                  // the twin trail across the direction
    r.lhu(v1, trail, s2);
    r.nop();
    BEQ(v1, zero, 0x801431D8, r.addiu(v1, v1, -1));
  BLOCK(0x80143118, 5)
    r.sh(v1, trail, s2);
    r.lh(v0, dir_z, s2);
    r.lhu(v1, pos_x, s2);
    BGEZ(v0, 0x80143130, r.nop());
  BLOCK(0x8014312C, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80143130, 11)
    r.sra(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.sh(v1, 104, sp);
    r.lhu(v0, pos_y, s2);
    r.nop();
    r.addiu(v0, v0, -420);
    r.sh(v0, 106, sp);
    r.lh(v0, dir_x, s2);
    r.lhu(v1, pos_z, s2);
    BGEZ(v0, 0x80143160, r.nop());
  BLOCK(0x8014315C, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80143160, 9)
    r.sra(v0, v0, 2);
    r.subu(v1, v1, v0);
    r.sh(v1, 108, sp);
    r.li(a0, 200);
    r.addiu(a1, sp, 104);
    r.lui(a2, hi(sp2_group_params));
    r.addiu(a2, a2, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x80143184, 4)
    r.lh(v0, dir_z, s2);
    r.lhu(v1, pos_x, s2);
    BGEZ(v0, 0x80143198, r.nop());
  BLOCK(0x80143194, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80143198, 7)
    r.sra(v0, v0, 2);
    r.subu(v1, v1, v0);
    r.sh(v1, 104, sp);
    r.lh(v0, dir_x, s2);
    r.lhu(v1, pos_z, s2);
    BGEZ(v0, 0x801431B8, r.li(a0, 200));
  BLOCK(0x801431B4, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x801431B8, 8)
    r.sra(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.sh(v1, 108, sp);
    r.addiu(a1, sp, 104);
    r.lui(a2, hi(sp2_group_params));
    r.addiu(a2, a2, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x801431D8, 10)
    COPY8(dir_x, s2, prev_dir_x, s2);                 // this frame's direction, kept
    JAL(chunks_step, r.move(a0, s2));
  BLOCK(0x80143200, 2)                                  // the other objects' steps
    JAL(particles_step, r.nop());
  BLOCK(0x80143208, 2)
    JAL(sparks_step, r.nop());
  BLOCK(0x80143210, 2)
    JAL(mines_step, r.nop());
  BLOCK(0x80143218, 2)
    JAL(bomb_step, r.nop());
  BLOCK(0x80143220, 2)
    JAL(fragments_step, r.move(a0, s2));
  BLOCK(0x80143228, 10)
    r.lw(ra, 140, sp);
    r.lw(s6, 136, sp);
    r.lw(s5, 132, sp);
    r.lw(s4, 128, sp);
    r.lw(s3, 124, sp);
    r.lw(s2, 120, sp);
    r.lw(s1, 116, sp);
    r.lw(s0, 112, sp);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
