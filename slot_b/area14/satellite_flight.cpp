// What ends a satellite's life (a0 = its a14_satellite_rec unless said otherwise):
//   0x8013E098  the turn (a1 = dx, a2 = dz): cur = res_atan2 (dir x, dir z), target =
//               res_atan2 (dx, dz) (their low halves); diff = (target - cur + 0x3000) % 4096;
//               0: nothing written; up to 2048: + min (diff, 91), else - min (4096 - diff, 91);
//               new = (cur + turn + 4096) % 4096; dir x := res_cos (new), dir z := res_sin
//               (new). Frame 40: s0 rec +16, s1 dx then new +20, s2 dz +24, s3 cur +28,
//               ra +32.
//   0x8013E1A4  the flight step: the height step toward 50 above the player, the turn
//               toward him, then x, z += (5 dir x, z) >> 9 (40 a frame). Frame 24.
//   0x8013E310  the hand-over (a0 = the destroyed slot k, its low byte): nothing for the last
//               slot in use; otherwise the slots above k from a14_satellite_aimed (when it
//               lies above k) or k + 1, wrapping back to k + 1, at most count - 1 - k of
//               them: the first present one in the orbit state gets timer 0. A leaf.
//   0x8013E3B8  the detonation: res_spawn_effect (0x102, the position's low halves), sound
//               0x6E, the blast sphere (300 at the marker, 100 higher, 0x201, 0x201), the
//               removal, the looping-sound stop. Frame 48.
//   0x8013E44C  the contact dispatch by link kind: 0xB: res_spawn_actor_burst (rec, 0, 0, 0),
//               sounds 0x5F and 0x15, the removal, the hand-over (index), the scene query at
//               the position, the looping-sound stop; 1: the detonation; else nothing.
//               Frame 24.
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area14/homing_steps.h"

using namespace psx;
using namespace area14;
namespace sat = area14::a14_satellite_rec;

PSX_ROUTINE(8013E098, 8013E0C8, 8013E0E0, 8013E178, 8013E184)
  BLOCK(0x8013E098, 12)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    r.lh(a0, sat::dir, a0);
    JAL(res_atan2, r.lh(a1, sat::dir + 4, s0));
  BLOCK(0x8013E0C8, 6)
    r.sll(a0, s1, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, s2, 16);
    r.sra(a1, a1, 16);
    JAL(res_atan2, r.move(s3, v0));
  BLOCK(0x8013E0E0, 4)                                // the difference, 0..4095
    r.subu(v0, v0, s3);
    r.addiu(v0, v0, 0x3000);
    BGEZ(v0, 0x8013E0F4, r.move(v1, v0));
  BLOCK(0x8013E0F0, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013E0F4, 5)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v1, v0, v1);
    BNE(v1, zero, 0x8013E110, r.slti(v0, v1, 2049));
  BLOCK(0x8013E108, 2)                                // already toward the target
    J(0x8013E188, r.nop());
  BLOCK(0x8013E110, 2)
    BEQ(v0, zero, 0x8013E130, r.nop());
  BLOCK(0x8013E118, 3)                                // the positive way, at most 91
    r.slti(v0, v1, sat_max_turn + 1);
    BNE(v0, zero, 0x8013E128, r.nop());
  BLOCK(0x8013E124, 1)
    r.li(v1, sat_max_turn);
  BLOCK(0x8013E128, 2)
    J(0x8013E14C, r.move(a0, v1));
  BLOCK(0x8013E130, 5)                                // the negative way, at most 91
    r.li(v0, 4096);
    r.subu(v1, v0, v1);
    r.slti(v0, v1, sat_max_turn + 1);
    BNE(v0, zero, 0x8013E148, r.nop());
  BLOCK(0x8013E144, 1)
    r.li(v1, sat_max_turn);
  BLOCK(0x8013E148, 1)
    r.negu(a0, v1);
  BLOCK(0x8013E14C, 4)                                // the new angle, 0..4095
    r.addu(a0, s3, a0);
    r.addiu(a0, a0, 4096);
    BGEZ(a0, 0x8013E160, r.move(v0, a0));
  BLOCK(0x8013E15C, 1)
    r.addiu(v0, a0, 4095);
  BLOCK(0x8013E160, 6)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(s1, a0, v0);
    r.move(a0, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x8013E178, 3)
    r.sh(v0, sat::dir, s0);
    JAL(res_sin, r.move(a0, s1));
  BLOCK(0x8013E184, 1)
    r.sh(v0, sat::dir + 4, s0);
  BLOCK(0x8013E188, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013E1A4, 0x8013E1D4,
// 0x8013E1D8, 0x8013E1E4, 0x8013E1EC, 0x8013E1F4, 0x8013E1F8, 0x8013E200.
PSX_BODY_FROM(8013E1A4, 0x8013E234)
PSX_ROUTINE(8013E1A4, 8013E234)
  HOMING_HEIGHT_STEP(0x8013E1A4, 24, 16, 20);
  BLOCK(0x8013E200, 13)                               // turned toward the player
    HOMING_TARGET_DIFF();
    JAL(sat_turn, r.move(a0, s0));
  BLOCK(0x8013E234, 18)                               // 40 a frame along the direction
    r.lh(v0, sat::dir, s0);
    r.lh(v1, sat::dir + 4, s0);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    r.sra(a0, a0, 9);
    r.lw(a1, sat::pos, s0);
    r.sll(a2, v1, 2);
    r.addu(a2, a2, v1);
    r.sra(a2, a2, 9);
    r.lw(a3, sat::pos + 8, s0);
    r.addu(a1, a1, a0);
    r.addu(a3, a3, a2);
    r.sw(a1, sat::pos, s0);
    r.sw(a3, sat::pos + 8, s0);
    RETURN_S0(24, 16, 20);
PSX_END

PSX_ROUTINE(8013E310)
  BLOCK(0x8013E310, 8)
    r.andi(a0, a0, 0xFF);
    r.lui(v0, hi(a14_satellite_count));
    r.lw(a2, lo(a14_satellite_count), v0);            // n
    r.lw(a3, lo(a14_satellite_aimed), v0);            // the slot last on the aim line
    r.nop();
    r.addiu(v1, a2, -1);
    BNE(a0, v1, 0x8013E338, r.slt(v0, a0, a3));
  BLOCK(0x8013E330, 2)                                // the last slot in use: nothing
    JR(ra, r.nop());
  BLOCK(0x8013E338, 2)
    BNE(v0, zero, 0x8013E344, r.move(t0, a3));
  BLOCK(0x8013E340, 1)
    r.addiu(t0, a0, 1);
  BLOCK(0x8013E344, 5)
    r.lui(t2, hi(a14_satellites));
    r.addiu(t2, t2, lo(a14_satellites));
    r.subu(t1, v1, a0);                               // the slots above k
    BLEZ(t1, 0x8013E3B0, r.nop());
  BLOCK(0x8013E358, 8)
    r.sll(v0, t0, 5);
    r.addu(v0, v0, t0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, t2);                               // slot j
    r.lbu(v1, sat::stage, v0);
    r.nop();
    BEQ(v1, zero, 0x8013E390, r.li(a1, sat_orbit));
  BLOCK(0x8013E378, 4)
    r.lbu(v1, sat::state, v0);
    r.nop();
    BNE(v1, a1, 0x8013E390, r.nop());
  BLOCK(0x8013E388, 2)                                // circling: launched as soon as it can
    JR(ra, r.sb(zero, sat::timer, v0));
  BLOCK(0x8013E390, 4)
    r.addiu(t0, t0, 1);
    r.slt(v1, t0, a2);
    BNE(v1, zero, 0x8013E3A4, r.nop());
  BLOCK(0x8013E3A0, 1)
    r.addiu(t0, a0, 1);                               // back to the slot above k
  BLOCK(0x8013E3A4, 3)
    r.addiu(t1, t1, -1);
    BGTZ(t1, 0x8013E358, r.nop());
  BLOCK(0x8013E3B0, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013E3B8, 8013E3F0, 8013E3F8, 8013E42C, 8013E434, 8013E43C)
  BLOCK(0x8013E3B8, 14)
    BLAST_EFFECT_BLOCK();
  BLOCK(0x8013E3F0, 2)
    JAL(res_play_sound, r.li(a0, blast_sound));
  BLOCK(0x8013E3F8, 13)
    BLAST_SPHERE_CALL();
  BLOCK(0x8013E42C, 2)
    JAL(sat_removal, r.move(a0, s0));
  BLOCK(0x8013E434, 2)
    JAL(sat_loop_stop, r.move(a0, s0));
  BLOCK(0x8013E43C, 4)
    RETURN_S0(48, 40, 44);
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013E44C, 0x8013E474,
// 0x8013E4C0, 0x8013E4C8.
PSX_BODY_ACCEPTS(8013E44C, 8013E484, 8013E48C, 8013E494, 8013E49C, 8013E4A8, 8013E4B0, 8013E4B8, 8013E4D0)
PSX_ROUTINE(8013E44C, 8013E484, 8013E48C, 8013E494, 8013E49C, 8013E4A8, 8013E4B0, 8013E4B8, 8013E4D0)
  BLOCK(0x8013E44C, 10)
    CONTACT_KIND_TEST(0x8013E4C0);
  BLOCK(0x8013E474, 4)                                // kind 0xB: destroyed
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_spawn_actor_burst, r.move(a3, zero));
  BLOCK(0x8013E484, 2)
    JAL(res_play_sound, r.li(a0, wreck_sound));
  BLOCK(0x8013E48C, 2)
    JAL(res_play_sound, r.li(a0, wreck_sound_b));
  BLOCK(0x8013E494, 2)
    JAL(sat_removal, r.move(a0, s0));
  BLOCK(0x8013E49C, 3)
    r.lbu(a0, sat::index, s0);
    JAL(sat_hand_over, r.nop());
  BLOCK(0x8013E4A8, 2)
    JAL(a14_scene_query, r.addiu(a0, s0, sat::pos));
  BLOCK(0x8013E4B0, 2)
    JAL(sat_loop_stop, r.move(a0, s0));
  BLOCK(0x8013E4B8, 2)
    J(0x8013E4D0, r.nop());
  BLOCK(0x8013E4C0, 2)
    BNE(v0, v1, 0x8013E4D0, r.nop());                 // any other kind: nothing
  BLOCK(0x8013E4C8, 2)
    JAL(sat_detonate, r.move(a0, s0));
  BLOCK(0x8013E4D0, 4)
    RETURN_S0(24, 16, 20);
PSX_END
