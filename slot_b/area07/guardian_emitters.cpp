// The guardian's landing burst and twin trail, both through res_emit_effect with the 84-byte
// definitions of the overlay's data; none of the three writes the guardian.
//
// 0x8013E908 (a0 = the guardian, state 7 when its recoil jump comes down): P = (pos x, pos y -
// 64, pos z) as s16, 64 units above the guardian; res_emit_effect (&P, landing_fx, 1, 0, 0),
// then the same with the next definition. Frame 40 bytes: the fifth argument at sp+16, P at
// sp+24, s0 (&P) +32, ra +36.
//
// 0x8013E97C (a0 = a point): one trail emission, res_emit_effect (a0, trail_fx, 1, 0, &C) with
// C a stack copy of the four halfwords at trail_vec (unaligned word halves). Frame 40 bytes:
// the fifth argument at sp+16, C at sp+24, ra +32.
//
// 0x8013E9D8 (a0 = the guardian, states 12, 13, 14 and 15): on even frames only, two trail
// emissions behind the guardian, one to each side of its facing line. With (wx, wz) its
// facing (actor_rec.work_vec x, z in 4.12): back = (35 wx >> 9, 35 wz >> 9), side = (65 wz >>
// 11, 65 (-wx) >> 11) (arithmetic shifts), base = position - back; the points are base + side
// and base - side at y = pos y + vel y - 300, all stored as s16. Frame 48 bytes: P at sp+16,
// s0 (the guardian) +24, s1 base x +28, s2 base z +32, s3 side x +36, s4 side z +40, ra +44.
#include "slot_b/area03/debris.h"
#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/copy8.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t work_x = actor_rec::work_vec, work_z = actor_rec::work_vec + 4;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr int16_t burst_lift = 64;                    // the landing burst above the position
constexpr int16_t trail_lift = 300;                   // the trail above pos y + vel y
}  // namespace

PSX_ROUTINE(8013E908, 8013E954, 8013E96C)
  BLOCK(0x8013E908, 19)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.addiu(s0, sp, 24);
    r.sw(ra, 36, sp);
    area03::point_above(r, burst_lift);              // P: 64 above the guardian
    r.move(a0, s0);
    r.lui(a1, hi(area07::landing_fx));
    r.addiu(a1, a1, lo(area07::landing_fx));
    r.li(a2, 1);
    r.move(a3, zero);
    r.sw(zero, 16, sp);                               // no fifth argument
    JAL(res_emit_effect, r.nop());
  BLOCK(0x8013E954, 6)                                // the second definition at the same P
    r.move(a0, s0);
    r.lui(a1, hi(area07::landing_fx + area07::emit_fx_size));
    r.addiu(a1, a1, lo(area07::landing_fx + area07::emit_fx_size));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013E96C, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013E97C, 8013E9C8)
  BLOCK(0x8013E97C, 19)
    r.addiu(sp, sp, -40);
    r.lui(v0, hi(area07::trail_vec));
    r.addiu(v0, v0, lo(area07::trail_vec));
    r.sw(ra, 32, sp);
    COPY8_VIA(v1, a2, 0, v0, 24, sp);                 // C: the record copied, alignment unknown
    r.lui(a1, hi(area07::trail_fx));
    r.addiu(a1, a1, lo(area07::trail_fx));
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, sp, 24);
    JAL(res_emit_effect, r.sw(v0, 16, sp));
  BLOCK(0x8013E9C8, 4)
    r.lw(ra, 32, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// 5 instructions: RD := 35 W >> 9 (arithmetic), as (9 W x 4 - W) >> 9.
#define TIMES_35_SHR_9(RD, W)           \
    r.sll(RD, W, 3);                    \
    r.addu(RD, RD, W);                  \
    r.sll(RD, RD, 2);                   \
    r.subu(RD, RD, W);                  \
    r.sra(RD, RD, 9)

// P.y := pos y + vel y - 300, both read again from the guardian in s0 (5 instructions after the
// x store in between; a0 is scratch).
#define TRAIL_Y_AND_X(XOP)              \
    r.lw(v0, pos_y, s0);                \
    r.lh(v1, vel_y, s0);                \
    XOP;                                \
    r.addu(v0, v0, v1);                 \
    r.addiu(v0, v0, -trail_lift)

PSX_ROUTINE(8013E9D8, 8013EA90, 8013EABC)
  BLOCK(0x8013E9D8, 14)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.lui(v0, hi(gv_main));
    r.lw(v0, lo(gv_main + main_rec::frame_count), v0);
    r.lh(a1, work_z, s0);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013EABC, r.lh(a0, work_x, s0));  // odd frames emit nothing
  BLOCK(0x8013EA10, 32)
    TIMES_35_SHR_9(v0, a0);                           // back x = 35 wx >> 9
    TIMES_35_SHR_9(v1, a1);                           // back z = 35 wz >> 9
    r.sll(s3, a1, 6);                                 // side x = 65 wz >> 11
    r.addu(s3, s3, a1);
    r.sra(s3, s3, 11);
    r.negu(a0, a0);                                   // side z = 65 (-wx) >> 11
    r.sll(s4, a0, 6);
    r.addu(s4, s4, a0);
    r.sra(s4, s4, 11);
    r.lhu(a2, pos_x, s0);
    r.lhu(a3, pos_z, s0);
    r.subu(s1, a2, v0);                               // base x, base z
    r.subu(s2, a3, v1);
    TRAIL_Y_AND_X(r.addu(a0, s1, s3));
    r.sh(a0, 16, sp);                                 // base + side
    r.sh(v0, 18, sp);
    r.addu(v0, s2, s4);
    r.sh(v0, 20, sp);
    JAL(area07::trail_emit, r.addiu(a0, sp, 16));
  BLOCK(0x8013EA90, 11)
    TRAIL_Y_AND_X(r.subu(a0, s1, s3));
    r.sh(a0, 16, sp);                                 // base - side
    r.sh(v0, 18, sp);
    r.subu(v0, s2, s4);
    r.sh(v0, 20, sp);
    JAL(area07::trail_emit, r.addiu(a0, sp, 16));
  BLOCK(0x8013EABC, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef TRAIL_Y_AND_X
#undef TIMES_35_SHR_9
