// Two per-frame helpers of the pop-up turret that area11 and area12 carry as well, each a
// template over a layout giving its start (every other code address keeps its distance).
//
//   front_contact_sphere  A::front_sphere. a0 = actor. Nothing while res_param2 (+0xC8) is 0
//                         or the state is 7 (v0 = 7). A non-zero wait counter work_de (+0xDE)
//                         is counted down and ends the call. Else a contact (code 6) of the
//                         sphere in actor_rec.sphere2 sets the counter to 10; without one a
//                         sphere of radius 150 (class words 0, 0x100) goes 250 units ahead
//                         along work_vec x, z ((w 125) >> 11) and 200 above the position (low
//                         16 bits of each sum), kept in actor_rec.sphere2. Frame 40: the stack
//                         arguments at sp+16..24, s0 +32, ra +36.
//   burst_around          A::burst. a0 = actor. On frames (main_rec.frame_count) that are a
//                         multiple of 5 or of 17: effect 0x102 at 256 units from the actor in
//                         the direction angle2 + 0xC00 + (r 4096) / 510 (r the seed's bits 8-15;
//                         reduced by 4096 toward zero, so a negative angle stays negative),
//                         250 + (next seed >> 9) above its position, then sounds 0x4D and 0x6C.
//                         The seed advances twice per burst, not at all otherwise. Frame 40:
//                         the point at sp+16, s0 +24, s1 +28, s2 +32, ra +36.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace extras {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t wreck_state = 7;
constexpr int16_t contact = 6, contact_wait = 10;
constexpr int16_t front_radius = 150, front_class_b = 0x100, front_rise = 200;
constexpr int16_t burst_fx = 0x102, burst_sound_a = 0x4D, burst_sound_b = 0x6C;
constexpr int16_t burst_rise = 250;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
}  // namespace extras

PSX_CODE(front_contact_sphere)
  using namespace extras;
  BLOCK(A::front_sphere, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v1, actor_rec::res_param2, s0);
    r.nop();
    BEQ(v1, zero, A::front_sphere + 0xE8, r.li(v0, wreck_state));
  BLOCK(A::front_sphere + 0x20, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.nop();
    BEQ(v1, v0, A::front_sphere + 0xE8, r.nop());
  BLOCK(A::front_sphere + 0x30, 4)
    r.lbu(v0, actor_rec::work_de, s0);
    r.nop();
    BEQ(v0, zero, A::front_sphere + 0x48, r.addiu(v0, v0, -1));
  BLOCK(A::front_sphere + 0x40, 2)
    J(A::front_sphere + 0xE8, r.sb(v0, actor_rec::work_de, s0));   // still waiting
  BLOCK(A::front_sphere + 0x48, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.li(a1, 1));
  BLOCK(A::front_sphere + 0x54, 3)
    r.li(v1, contact);
    BNE(v0, v1, A::front_sphere + 0x6C, r.lh(a2, actor_rec::work_vec, s0));
  BLOCK(A::front_sphere + 0x60, 3)
    r.li(v0, contact_wait);                            // touched: no sphere for 10 calls
    J(A::front_sphere + 0xE8, r.sb(v0, actor_rec::work_de, s0));
  BLOCK(A::front_sphere + 0x6C, 30)
    r.lh(a0, actor_rec::work_vec + 4, s0);
    r.sll(v1, a2, 5);                                  // dx = (wx 125) >> 11
    r.subu(v1, v1, a2);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a2);
    r.sra(v1, v1, 11);
    r.lw(v0, pos_x, s0);
    r.sll(a1, a0, 5);
    r.addu(v0, v0, v1);
    r.sll(a2, v0, 16);
    r.sra(a2, a2, 16);                                 // x
    r.lw(v0, pos_y, s0);
    r.subu(a1, a1, a0);
    r.addiu(v0, v0, -front_rise);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);                                 // y
    r.sll(a1, a1, 2);
    r.addu(a1, a1, a0);
    r.sra(a1, a1, 11);                                 // dz
    r.lw(v0, pos_z, s0);
    r.li(v1, front_class_b);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                 // z
    r.sw(v0, 16, sp);
    r.sw(zero, 20, sp);
    r.sw(v1, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, front_radius));
  BLOCK(A::front_sphere + 0xE4, 1)
    r.sw(v0, actor_rec::sphere2, s0);
  BLOCK(A::front_sphere + 0xE8, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(burst_around)
  using namespace extras;
  BLOCK(A::burst, 16)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(ra, 36, sp);
    r.sw(s1, 28, sp);
    r.lui(v0, hi(frame_count));
    r.lw(a0, lo(frame_count), v0);                     // f
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    r.multu(a0, v0);
    r.mfhi(v1);
    r.srl(v1, v1, 2);                                  // f / 5
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    BEQ(a0, v0, A::burst + 0x64, r.sw(s0, 24, sp));
  BLOCK(A::burst + 0x40, 9)
    r.lui(v0, 0xF0F0);
    r.ori(v0, v0, 0xF0F1);
    r.multu(a0, v0);
    r.mfhi(v1);
    r.srl(v1, v1, 4);                                  // f / 17
    r.sll(v0, v1, 4);
    r.addu(v0, v0, v1);
    BNE(a0, v0, A::burst + 0x154, r.nop());            // neither: nothing this frame
  BLOCK(A::burst + 0x64, 22)                           // the burst
    r.lui(s1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), s1);
    r.lh(a0, actor_rec::angle2, s2);
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s1);                    // seed 5 + 1
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);                                  // r: 0..255
    r.sll(v0, v0, 12);                                 // k = r 4096
    r.lui(v1, 0x8080);
    r.ori(v1, v1, 0x8081);
    r.mult(v0, v1);
    r.sra(v1, v0, 31);
    r.mfhi(a1);
    r.addu(a1, a1, v0);
    r.sra(a1, a1, 8);
    r.subu(a1, a1, v1);                                // k / 510: 0..2048
    r.addu(a0, a0, a1);
    r.addiu(a0, a0, 0xC00);                            // angle
    BGEZ(a0, A::burst + 0xC0, r.move(v0, a0));
  BLOCK(A::burst + 0xBC, 1)
    r.addiu(v0, a0, 4095);                             // the quotient toward zero
  BLOCK(A::burst + 0xC0, 5)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(s0, a0, v0);                                // reduced, its sign kept
    JAL(res_cos, r.move(a0, s0));
  BLOCK(A::burst + 0xD4, 18)
    r.lhu(v1, pos_x, s2);
    r.sll(v0, v0, 8);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, 16, sp);                                  // x + 256 cos
    r.lhu(v0, lo(gv_rand_seed), s1);
    r.lhu(a0, pos_y, s2);
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);                                  // 0..127
    r.addiu(v0, v0, burst_rise);
    r.subu(a0, a0, v0);
    r.sh(a0, 18, sp);                                  // y - 250..377
    JAL(res_sin, r.move(a0, s0));
  BLOCK(A::burst + 0x11C, 8)
    r.lhu(v1, pos_z, s2);
    r.sll(v0, v0, 8);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, 20, sp);                                  // z + 256 sin
    r.li(a0, burst_fx);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(A::burst + 0x13C, 3)
    r.move(a0, s2);
    JAL(res_play_actor_sound, r.li(a1, burst_sound_a));
  BLOCK(A::burst + 0x148, 3)
    r.move(a0, s2);
    JAL(res_play_actor_sound, r.li(a1, burst_sound_b));
  BLOCK(A::burst + 0x154, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

}  // namespace area02
