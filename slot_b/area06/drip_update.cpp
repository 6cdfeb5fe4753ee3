// area06's drip point update and draw (0x80140124, no arguments, v0 = 0), called once per
// frame through a routine pointer of the resident program after the set-up (0x8013FFC8) built
// gv_drip_count records at 0x801422E8 (shared/drip_setup.h). No records: nothing at all.
// Otherwise three passes over the records, the count read again after every record:
//   1  a waiting record counts its countdown down (16 bits); at 0 a drop starts at the
//      origin: frame 0, active, countdown := interval, speed and the halfwords +16, +20 0,
//      stage 0, texture word 0x170F60C0 (u 0xC0, v 0x60).
//   2  an active drop in stage 0 steps u by 16 at frames 10 and 34 and hangs below frame
//      34; then speed + 15 (at most 96) is added to y, and a y below the floor (greater than
//      floor_y) puts it on the floor: frame 0, texture word 0x070F20B0, stage + 1 and sound
//      0xB3 at the record. Stage 1 steps v by 8 and ends the drop (active 0) from frame 3 on.
//      Every active drop's frame then counts on by one; a drop still falling stops at 255,
//      so that a long fall never takes its frame back below 34 (where it would hang in the
//      air and step its u past 0xE0).
//   3  res_load_rotation and res_load_translation (gv_view_matrix); each active drop is
//      projected (RTPS on the words at +0 and +4; SXY2 to 0x1F800004, SZ3 >> 2 to 0x1F800000)
//      and drawn when its depth is 1..2047, x -32..416 (u16) and y -32..272 (s16): a GP0 0x2E
//      packet of 40 bytes at main_rec.packet_ptr, W = 3280 / depth and H = 3116 / depth
//      around the point, linked at the head of ordering-table entry depth of the frame built.
//      Stage 1 draws colour 0x2E6E4B3C with texture height 7, stage 0 0x2E5A3728 with 23,
//      another stage nothing. The cursor is stored back at the end. No room check.
//
// Frame 40 bytes: s0 at sp+16 (the record + 15 in passes 1 and 2, the matrix for the loads),
// s1 (the record) at +20, s2 (the index) at +24, s3 (0x1F800000) at +28, ra at +32. In the
// draw t4 is the cursor and t5 the ordering table. Passes 1 and 3 are the guest code the
// falling-sprite renderers share (shared/drip_passes.h).
#include "psx_routine.h"
#include "shared/drip_passes.h"
#include "shared/drip_setup.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using shared::drip_rec;
using shared::drip::active_of;
using shared::drip::splash_tex;

namespace {
constexpr uint32_t records = 0x801422E8;
constexpr uint32_t count = 0x801426E8;
constexpr int16_t u_step_1 = 10, u_step_2 = 34, hang_frames = 34;
constexpr int16_t u_step = 16, v_step = 8, splash_frames = 3;
constexpr int16_t speed_step = 15, speed_max = 96;
constexpr int16_t splash_sound = 0xB3;
constexpr uint32_t pass_3 = 0x80140378;
constexpr uint32_t next_2 = 0x80140358, frame_on = 0x80140348;
}  // namespace

PSX_ROUTINE(80140124, 80140324, 80140388, 80140390)
  // ---- pass 1: waiting points count down and start their drops ----
  DRIP_START_PASS(0x80140124, records, count);
  // ---- pass 2: the drops form, fall and splash ----
  BLOCK(0x80140204, 7)
    r.lui(v0, hi(count));
    r.lbu(v0, lo(count), v0);
    r.move(s2, zero);
    r.lui(s1, hi(records));
    r.addiu(s1, s1, lo(records));
    BEQ(v0, zero, pass_3, r.nop());
  BLOCK(0x80140220, 1)
    r.addiu(s0, s1, drip_rec::frame);
  BLOCK(0x80140224, 4)
    r.lbu(v0, active_of, s0);
    r.nop();
    BEQ(v0, zero, next_2, r.nop());
  BLOCK(0x80140234, 4)
    r.lbu(v1, drip_rec::stage, s1);
    r.li(v0, 1);
    BEQ(v1, zero, 0x80140254, r.nop());
  BLOCK(0x80140244, 2)
    BNE(v1, v0, frame_on, r.nop());                   // neither forming nor splashing
  BLOCK(0x8014024C, 2)
    J(0x8014032C, r.nop());
  // ---- stage 0: forming at the origin, then falling ----
  BLOCK(0x80140254, 4)
    r.lbu(v1, 0, s0);
    r.li(v0, u_step_1);
    BNE(v1, v0, 0x8014027C, r.li(v0, u_step_2));
  BLOCK(0x80140264, 6)
    r.lbu(v0, drip_rec::tex, s1);
    r.nop();
    r.addiu(v0, v0, u_step);
    r.sb(v0, drip_rec::tex, s1);
    r.lbu(v1, 0, s0);
    r.li(v0, u_step_2);
  BLOCK(0x8014027C, 2)
    BNE(v1, v0, 0x80140294, r.nop());
  BLOCK(0x80140284, 4)
    r.lbu(v0, drip_rec::tex, s1);
    r.nop();
    r.addiu(v0, v0, u_step);
    r.sb(v0, drip_rec::tex, s1);
  BLOCK(0x80140294, 5)
    r.lbu(v0, 0, s0);
    r.nop();
    r.sltiu(v0, v0, hang_frames);
    BNE(v0, zero, frame_on, r.li(t1, speed_max));     // still hanging
  BLOCK(0x801402A8, 9)
    r.lhu(v0, drip_rec::fall_speed, s1);
    r.nop();
    r.addiu(v0, v0, speed_step);
    r.sh(v0, drip_rec::fall_speed, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, speed_max + 1);
    BNE(v0, zero, 0x801402D0, r.nop());
  BLOCK(0x801402CC, 1)
    r.sh(t1, drip_rec::fall_speed, s1);
  BLOCK(0x801402D0, 11)
    r.lhu(v0, drip_rec::pos + 2, s1);
    r.lhu(v1, drip_rec::fall_speed, s1);
    r.lbu(t2, drip_rec::stage, s1);
    r.addu(v0, v0, v1);
    r.sh(v0, drip_rec::pos + 2, s1);
    r.lh(a0, drip_rec::floor_y, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, a0, v0);
    BEQ(v0, zero, frame_on, r.nop());                 // not below the floor yet
  BLOCK(0x801402FC, 10)                               // on the floor: the splash
    r.sh(a0, drip_rec::pos + 2, s1);
    r.sb(zero, 0, s0);
    r.lui(v0, hi(splash_tex));
    r.ori(v0, v0, splash_tex & 0xFFFF);
    r.sw(v0, drip_rec::tex, s1);
    r.addiu(t2, t2, 1);
    r.sb(t2, drip_rec::stage, s1);
    r.li(a0, splash_sound);
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x80140324, 2)
    J(frame_on, r.nop());
  // ---- stage 1: the splash ----
  BLOCK(0x8014032C, 6)
    r.lbu(v0, drip_rec::tex + 1, s1);
    r.lbu(v1, 0, s0);
    r.addiu(v0, v0, v_step);
    r.sltiu(v1, v1, splash_frames);
    BNE(v1, zero, frame_on, r.sb(v0, drip_rec::tex + 1, s1));
  BLOCK(0x80140344, 1)
    r.sb(zero, drip_rec::active, s1);                 // the drop is over
  BLOCK(0x80140348, 4)
    r.lbu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    shared::falling_frame_stops_at_255(r, s1);
    r.sb(v0, 0, s0);
  DRIP_NEXT_RECORD(0x80140358, 0x80140224, count, s1);
  // ---- pass 3: the draw ----
  DRIP_DRAW_PASS(0x80140124, records, count, s3, s1)
PSX_END
