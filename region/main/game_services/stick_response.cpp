// The analog stick response: a circular dead zone and a gain chosen by direction, so that the
// edge of the stick's square range (offsets -128..127 on each axis) maps onto the edge of an
// output square of half-width r. Tables and parameters lie in zero-filled data: until the
// builder has run, every conversion yields (0, 0).
//
//   0x80110D64  builder, a0 = dead-zone radius, a1 = full-deflection value (low halves,
//               signed). d := a0, 64 when it is 64 or more (no lower limit); r := a1, 1 when
//               below 2, then 1024 when 1024 or more. gv_stick_dead_zone := d,
//               gv_stick_range := r. Scale table, i = 0..128 (counter compared as s16):
//               t := (S[i] << 7) / S[(i - 256) & 1023] (-128 tan(i/1024 turn)), a := |t|, the
//               length step of (a, 128) before its shift (hypot_step.h: a < 128 divides by
//               128, else 128 << 10 by a), L := (P >> 10) sign-extended from 16 bits,
//               scale[i] := ((L << 4) r) / (L - d), with d and r read back from their words.
//               Circle table, i = 0..1023: (S[i] d / 1024, S[(i + 256) & 1023] d / 1024), each
//               rounded toward zero (1023 added to a negative product before the shift).
//               S = gv_sine_table (1.0 = 1024). A leaf without a frame.
//               The circle loop (0x80110F78 up to 0x80111004) is also the body behind the
//               wrappers 0x80110F78 and 0x80110F98, entries at which the host may resume it.
//               Its registers: a2 = i, v0 = i << 16 at the head, a3 = d, t0 = gv_sine_table,
//               t1 = gv_stick_circle_table; a0 = i, v0 = 4 i and v1 = S[i] d (hi/lo the
//               product) at 0x80110F98; a1 = the entry.
//   0x80111004  conversion, a0 = x, a1 = y offsets (low halves, signed): len := 0 for
//               (0, 0), else the length step of (|x|, |y|) as 0x80111A14 takes it, as s16;
//               i := 0x80110A74(x, y) >> 2, called on every path. len below
//               gv_stick_dead_zone: gv_stick_out y, x := 0 (v0 = 1). Otherwise, with
//               k := i & 255, or 256 - (i & 255) when bit 7 of i is set, (ex, ey) the circle
//               entry i and w the scale entry k: gv_stick_out x := (x - ex) w / 2048, then y
//               := (y - ey) w / 2048, each rounded toward zero (2047 added to a negative
//               product before the shift); v0 = the y result. Frame of 32 bytes: s0 (len) at
//               sp+16, s1 (x) at +20, s2 (y) at +24, ra at +28.
#include "psx_routine.h"
#include "guest/region/services.h"
#include "hypot_step.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t dead_zone = gp_rel(gv_stick_dead_zone), range = gp_rel(gv_stick_range),
                  out_x = gp_rel(gv_stick_out), out_y = gp_rel(gv_stick_out + 2);
constexpr int16_t tangent_shift = 7;                   // t carries 128 tan
constexpr uint32_t scale_pass = 0x80110DC4, scale_join = 0x80110EDC, scale_wide = 0x80110E90;
constexpr uint32_t circle_y = 0x80110FD8, circle_x_done = 0x80110FA4;
constexpr uint32_t response_rest = 0x801110FC, response_y_major = 0x801110B0, response_outside = 0x80111130,
                   response_near = 0x80111144, response_end = 0x801111A8;
constexpr int16_t round_sine = (1 << sine_shift) - 1, round_out = (1 << stick_out_shift) - 1;
constexpr uint16_t direction_half = 128, direction_quarter = 256, direction_low = 255;
}  // namespace

// v0 := 1 when the low half of REG, sign-extended, is below LIMIT (three instructions).
#define LOW_HALF_BELOW(REG, LIMIT)                       \
    r.sll(v0, REG, 16);                                  \
    r.sra(v0, v0, 16);                                   \
    r.slti(v0, v0, LIMIT);

// The circle loop's entries: its head, the x product read, and every block start after them.
// "Resumed with a pc, the body accepts 0x80110F78, 0x80110F98, 0x80110FA0, 0x80110FA4, 0x80110FD4, 0x80110FD8 and
// 0x80110FFC (its block starts)".
PSX_BODY_ACCEPTS(80110D64, 80110F78, 80110F98, 80110FA0, 80110FA4, 80110FD4, 80110FD8, 80110FFC)
PSX_ROUTINE(80110D64, 80110F78, 80110F98)
  // d, then r, clamped; both stored
  BLOCK(0x80110D64, 5)
    LOW_HALF_BELOW(a0, stick_dead_zone_max)
    BNE(v0, zero, 0x80110D7C, r.nop());
  BLOCK(0x80110D78, 1)
    r.li(a0, stick_dead_zone_max);
  BLOCK(0x80110D7C, 5)
    LOW_HALF_BELOW(a1, stick_range_min)
    BEQ(v0, zero, 0x80110D94, r.nop());
  BLOCK(0x80110D90, 1)
    r.li(a1, 1);
  BLOCK(0x80110D94, 5)
    LOW_HALF_BELOW(a1, stick_range_max)
    BNE(v0, zero, 0x80110DAC, r.nop());
  BLOCK(0x80110DA8, 1)
    r.li(a1, stick_range_max);
  BLOCK(0x80110DAC, 6)
    r.sh(a0, dead_zone, gp);
    r.sh(a1, range, gp);
    r.sll(a3, a0, 16);                                  // d, for the circle loop
    r.sra(a3, a3, 16);
    r.move(a2, zero);                                   // i
    r.move(v0, zero);
  // the scale table: t, then |t|
  BLOCK(scale_pass, 16)
    r.sra(a0, v0, 16);
    r.sll(v1, a0, 1);
    r.lui(at, hi(gv_sine_table));
    r.addu(at, at, v1);
    r.lh(v1, lo(gv_sine_table), at);
    r.nop();
    r.sll(v1, v1, tangent_shift);
    r.addiu(v0, a0, -sine_quarter);                     // minus the cosine
    r.andi(v0, v0, sine_mask);
    r.sll(v0, v0, 1);
    r.lui(at, hi(gv_sine_table));
    r.addu(at, at, v0);
    r.lh(v0, lo(gv_sine_table), at);
    r.nop();
    DIV_CHECKED(0x80110DFC, v1, v0)
  BLOCK(0x80110E20, 1)
    r.mflo(a1);
  ABS_IN_PLACE(0x80110E24, a1)
  BLOCK(0x80110E30, 3)
    r.slti(v0, a1, stick_edge);
    BEQ(v0, zero, scale_wide, r.nop());
  BLOCK(0x80110E3C, 4)                                  // a < 128: (a << 10) / 128
    r.li(t3, stick_edge);
    HYPOT_STEP(0x80110E40, t3, a1, 2)
    J(scale_join, r.nop());
  BLOCK(scale_wide, 4)                                  // a >= 128: (128 << 10) / a
    r.li(t3, stick_edge);
    HYPOT_STEP(0x80110E94, a1, t3, 0)
  BLOCK(scale_join, 13)                                 // L, then the scale
    r.sra(v1, v1, ratio_shift);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.lh(v0, range, gp);
    r.nop();
    r.sll(a0, v1, stick_scale_shift);
    r.mult(a0, v0);
    r.lh(v0, dead_zone, gp);
    r.nop();
    r.subu(v1, v1, v0);
    r.mflo(a0);
    DIV_CHECKED(0x80110F08, a0, v1)
  BLOCK(0x80110F2C, 13)
    r.mflo(v0);
    r.lui(v1, hi(gv_stick_scale_table));
    r.addiu(v1, v1, lo(gv_stick_scale_table));
    r.sll(a0, a2, 2);
    r.addu(v1, v1, a0);
    r.sw(v0, 0, v1);
    r.addiu(a2, a2, 1);
    r.sll(v0, a2, 16);
    r.sra(v0, v0, 16);
    r.li(v1, stick_scale_entries);
    r.slt(v0, v0, v1);
    BNE(v0, zero, scale_pass, r.sll(v0, a2, 16));
  BLOCK(0x80110F60, 6)                                  // the circle table
    r.lui(t0, hi(gv_sine_table));
    r.addiu(t0, t0, lo(gv_sine_table));
    r.lui(t1, hi(gv_stick_circle_table));
    r.addiu(t1, t1, lo(gv_stick_circle_table));
    r.move(a2, zero);
    r.move(v0, zero);
  BLOCK(rg_stick_tables_pass, 8)                        // x: S[i] d / 1024
    r.sra(a0, v0, 16);
    r.sll(v0, a0, 1);
    r.addu(v0, v0, t0);
    r.lh(v1, 0, v0);
    r.nop();
    r.mult(v1, a3);
    r.sll(v0, a0, 2);
    r.mflo(v1);
  BLOCK(rg_stick_tables_x, 2)
    BGEZ(v1, circle_x_done, r.addu(a1, v0, t1));
  BLOCK(0x80110FA0, 1)
    r.addiu(v1, v1, round_sine);
  BLOCK(circle_x_done, 12)                              // y: S[(i + 256) & 1023] d / 1024
    r.sra(v1, v1, sine_shift);
    r.sh(v1, 0, a1);
    r.addiu(v0, a0, sine_quarter);
    r.andi(v0, v0, sine_mask);
    r.sll(v0, v0, 1);
    r.addu(v0, v0, t0);
    r.lh(v0, 0, v0);
    r.nop();
    r.mult(v0, a3);
    r.mflo(v1);
    BGEZ(v1, circle_y, r.nop());
  BLOCK(0x80110FD4, 1)
    r.addiu(v1, v1, round_sine);
  BLOCK(circle_y, 9)
    r.sra(v1, v1, sine_shift);
    r.sh(v1, 2, a1);
    r.addiu(a2, a2, 1);
    r.sll(v0, a2, 16);
    r.sra(v0, v0, 16);
    r.li(v1, stick_circle_entries);
    r.slt(v0, v0, v1);
    BNE(v0, zero, rg_stick_tables_pass, r.sll(v0, a2, 16));
  BLOCK(0x80110FFC, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80111004)
  BLOCK(0x80111004, 12)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, s2, ra);
    r.sll(s1, a0, 16);
    r.sra(s1, s1, 16);                                  // x
    r.sll(s2, a1, 16);
    r.sra(s2, s2, 16);                                  // y
    r.or_(v0, s1, s2);
    BEQ(v0, zero, response_rest, r.move(s0, zero));     // (0, 0): len 0
  BLOCK(0x80111034, 2)
    r.move(a0, s1);
    r.move(a1, s2);
  ABS_IN_PLACE(0x8011103C, a0)
  ABS_IN_PLACE(0x80111048, a1)
  BLOCK(0x80111054, 3)
    r.slt(v0, a0, a1);
    BNE(v0, zero, response_y_major, r.nop());
  BLOCK(0x80111060, 3)                                  // |x| >= |y|
    HYPOT_STEP(0x80111060, a0, a1, 2)
    J(response_rest, r.sra(s0, v1, ratio_shift));
  BLOCK(response_y_major, 3)                            // |x| < |y|
    HYPOT_STEP(response_y_major, a1, a0, 1)
    r.sra(s0, v1, ratio_shift);
  BLOCK(response_rest, 5)                               // len as s16; the direction
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
    r.move(a0, s1);
    JAL(rg_vec_angle, r.move(a1, s2));
  BLOCK(stick_response_after_angle, 5)
    r.lh(v1, dead_zone, gp);
    r.sra(a0, v0, 2);                                   // i
    r.slt(v0, s0, v1);
    BEQ(v0, zero, response_outside, r.andi(v1, a0, direction_low));
  BLOCK(0x80111124, 3)                                  // inside the dead zone
    r.sh(zero, out_y, gp);
    J(response_end, r.sh(zero, out_x, gp));
  BLOCK(response_outside, 3)                            // k: the distance from the nearest axis
    r.andi(v0, a0, direction_half);
    BEQ(v0, zero, response_near, r.nop());
  BLOCK(0x8011113C, 2)
    r.li(v0, direction_quarter);
    r.subu(v1, v0, v1);
  BLOCK(response_near, 14)                              // x: (x - ex) w / 2048
    r.sll(v0, a0, 2);
    r.lui(at, hi(gv_stick_circle_table));
    r.addu(at, at, v0);
    r.lh(a1, lo(gv_stick_circle_table), at);
    r.lh(a2, lo(gv_stick_circle_table + 2), at);
    r.sll(v1, v1, 2);
    r.lui(at, hi(gv_stick_scale_table));
    r.addu(at, at, v1);
    r.lw(a3, lo(gv_stick_scale_table), at);
    r.subu(v0, s1, a1);
    r.mult(v0, a3);
    r.mflo(v0);
    BGEZ(v0, 0x80111180, r.nop());
  BLOCK(0x8011117C, 1)
    r.addiu(v0, v0, round_out);
  BLOCK(0x80111180, 7)                                  // y: (y - ey) w / 2048
    r.sra(v0, v0, stick_out_shift);
    r.sh(v0, out_x, gp);
    r.subu(v0, s2, a2);
    r.mult(v0, a3);
    r.mflo(v0);
    BGEZ(v0, 0x801111A0, r.nop());
  BLOCK(0x8011119C, 1)
    r.addiu(v0, v0, round_out);
  BLOCK(0x801111A0, 2)
    r.sra(v0, v0, stick_out_shift);
    r.sh(v0, out_y, gp);
  BLOCK(response_end, 6)
    r.restore(16, s0, s1, s2, ra);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
