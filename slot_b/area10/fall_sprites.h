// The falling-sprite renderer that area10, area11 (both at 0x8013D15C) and area18 (0x8013E33C)
// carry as the same guest code over their own 32 records (A::records; the count byte right
// after them), filled by each module's copy of the drip set-up (shared/drip_setup.h). No
// arguments, v0 = 0; entered by the resident program once per frame. No records: nothing at
// all (no matrix load, the packet cursor neither read nor written).
//
//   start    a waiting record counts its timer down; at 0 it starts again from its start
//            point (shared/drip_passes.h).
//   motion   an active record in phase 0 steps u by 16 at ages 10 and 34 and, while its age
//            is below 34, falls: speed + 15 (at most 96) added to y, and a y below floor_y
//            lands it there (age 0, texture word 0x070F20B0, phase + 1). From age 34 on it
//            stays where it is; its age stops at 255, so that it stays frozen and drawn with
//            u 0xE0 until the records are filled again. Phase 1 steps v by 8 and switches the
//            record off from age 3 on. Every active record's age then counts on by one.
//   draw     res_load_rotation and res_load_translation with gv_view_matrix (returning to
//            A::code + 0x264 and + 0x26C), then one GP0 0x2E packet per visible active
//            record (shared/drip_passes.h).
//
// Frame 40 bytes: s0 +16 (the record + 15 in the start and motion passes, gv_view_matrix
// across the two loads), s1 +20 (the record in the start pass, the scratchpad base 0x1F800000
// from the motion pass on), s2 (the index) +24, s3 +28 (the record in the motion pass and the
// draw), ra +32.
#pragma once

#include "psx_routine.h"
#include "shared/drip_passes.h"
#include "shared/drip_setup.h"

namespace area10 {
using namespace psx;

namespace fall {
constexpr int16_t u_step_1 = 10, u_step_2 = 34, move_frames = 34;
constexpr int16_t u_step = 16, v_step = 8, landing_frames = 3;
constexpr int16_t speed_step = 15, speed_max = 96;
}  // namespace fall

PSX_CODE(fall_sprites)
  static constexpr uint32_t S = A::code;
  static constexpr uint32_t count = A::records + shared::drip_rec::size * shared::drip_records;
  static constexpr uint32_t draw = S + shared::drip::draw_pass;
  static constexpr uint32_t next = S + 0x234, age_on = S + 0x224;
  DRIP_START_PASS(S, A::records, count);
  // ---- the motion pass: falling and landing ----
  BLOCK(S + 0xE0, 7)
    r.lui(v0, hi(count));
    r.lbu(v0, lo(count), v0);
    r.move(s2, zero);
    r.lui(s3, hi(A::records));
    r.addiu(s3, s3, lo(A::records));
    BEQ(v0, zero, draw, r.lui(s1, hi(shared::drip::scratch)));
  BLOCK(S + 0xFC, 1)
    r.addiu(s0, s3, shared::drip_rec::frame);
  BLOCK(S + 0x100, 4)
    r.lbu(v0, shared::drip::active_of, s0);
    r.nop();
    BEQ(v0, zero, next, r.nop());
  BLOCK(S + 0x110, 4)
    r.lbu(v1, shared::drip_rec::stage, s3);
    r.li(v0, 1);
    BEQ(v1, zero, S + 0x130, r.nop());
  BLOCK(S + 0x120, 2)
    BNE(v1, v0, age_on, r.nop());                     // neither falling nor landing
  BLOCK(S + 0x128, 2)
    J(S + 0x208, r.nop());
  // ---- phase 0: falling ----
  BLOCK(S + 0x130, 4)
    r.lbu(v1, 0, s0);
    r.li(v0, fall::u_step_1);
    BNE(v1, v0, S + 0x158, r.li(v0, fall::u_step_2));
  BLOCK(S + 0x140, 6)
    r.lbu(v0, shared::drip_rec::tex, s3);
    r.nop();
    r.addiu(v0, v0, fall::u_step);
    r.sb(v0, shared::drip_rec::tex, s3);
    r.lbu(v1, 0, s0);
    r.li(v0, fall::u_step_2);
  BLOCK(S + 0x158, 2)
    BNE(v1, v0, S + 0x170, r.nop());
  BLOCK(S + 0x160, 4)
    r.lbu(v0, shared::drip_rec::tex, s3);
    r.nop();
    r.addiu(v0, v0, fall::u_step);
    r.sb(v0, shared::drip_rec::tex, s3);
  BLOCK(S + 0x170, 5)
    r.lbu(v0, 0, s0);
    r.nop();
    r.sltiu(v0, v0, fall::move_frames);
    BEQ(v0, zero, age_on, r.li(t1, fall::speed_max)); // from age 34 on: frozen
  BLOCK(S + 0x184, 9)
    r.lhu(v0, shared::drip_rec::fall_speed, s3);
    r.nop();
    r.addiu(v0, v0, fall::speed_step);
    r.sh(v0, shared::drip_rec::fall_speed, s3);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, fall::speed_max + 1);
    BNE(v0, zero, S + 0x1AC, r.nop());
  BLOCK(S + 0x1A8, 1)
    r.sh(t1, shared::drip_rec::fall_speed, s3);
  BLOCK(S + 0x1AC, 11)
    r.lhu(v0, shared::drip_rec::pos + 2, s3);
    r.lhu(v1, shared::drip_rec::fall_speed, s3);
    r.lbu(t2, shared::drip_rec::stage, s3);
    r.addu(v0, v0, v1);
    r.sh(v0, shared::drip_rec::pos + 2, s3);
    r.lh(a0, shared::drip_rec::floor_y, s3);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, a0, v0);
    BEQ(v0, zero, age_on, r.nop());                   // not below the floor yet
  BLOCK(S + 0x1D8, 10)                                // on the floor: the landing
    r.sh(a0, shared::drip_rec::pos + 2, s3);
    r.sb(zero, 0, s0);
    r.lui(v0, hi(shared::drip::splash_tex));
    r.ori(v0, v0, shared::drip::splash_tex & 0xFFFF);
    r.sw(v0, shared::drip_rec::tex, s3);
    r.addiu(t2, t2, 1);
    r.sb(t2, shared::drip_rec::stage, s3);
    r.nop();
    r.nop();
    r.nop();
  BLOCK(S + 0x200, 2)
    J(age_on, r.nop());
  // ---- phase 1: landing ----
  BLOCK(S + 0x208, 6)
    r.lbu(v0, shared::drip_rec::tex + 1, s3);
    r.lbu(v1, 0, s0);
    r.addiu(v0, v0, fall::v_step);
    r.sltiu(v1, v1, fall::landing_frames);
    BNE(v1, zero, age_on, r.sb(v0, shared::drip_rec::tex + 1, s3));
  BLOCK(S + 0x220, 1)
    r.sb(zero, shared::drip_rec::active, s3);         // over: waiting again
  BLOCK(S + 0x224, 4)
    r.lbu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    shared::falling_frame_stops_at_255(r, s3);
    r.sb(v0, 0, s0);
  DRIP_NEXT_RECORD(S + 0x234, S + 0x100, count, s3);
  // ---- the draw ----
  DRIP_DRAW_PASS(S, A::records, count, s1, s3)
PSX_END

}  // namespace area10
