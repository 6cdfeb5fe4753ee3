// The hit meter's state: the reset (0x8010DC54) and the per-frame update (0x8010E390).
// Leaf routines without a frame; all values are halfwords, compared as s16.
//
// Number conversion (inline, four times in each): a record R gets R.value := |v| and, with
// x = (s16)|v|, digit i := the low byte of x / gv_digit_divisors[i] and x := the remainder,
// i = 0..3. The value converted is held below ten times the first divisor (9999 with the
// decimal divisors), so no digit goes past 9: a larger count, or the 32768 that |-32768|
// gives, shows as the largest number the four digits hold.
//
// Reset: the last peak, peak, target, speed, value, last peak's hold, target's hold and hit
// count := 0; the numbers last := 0, hits := the count, best := gv_param16 >> 1,
// best hits := gv_param18; the record flash and its delay := 0. The best values stay.
//
// Update, in this order:
// 1. the target's hold counts down; once it is 0 the target decays: t - 4 - (t >> 3), not
//    below 0;
// 2. the push a from d = target - value: d >= 0: ((d + 15) >> 3) + 8, d < 0: (d >> 3) - 8,
//    its magnitude held within 32..128;
// 3. speed := s - (s >> 3) with s = speed + a;
// 4. with target - value and the speed both within -32..33 the needle settles (speed 0,
//    value := target), else value += speed;
// 5. peak := max(peak, value);
// 6. while a hit is held the last peak rises with the value and its hold restarts at 90;
//    the hold counts down, and once it is out the last peak follows the value;
// 7. a peak above gv_param16 becomes the best, with the record delay 2;
// 8. the record delay counts down; reaching 0 starts the flash (128);
// 9. the flash counts down;
// 10. the numbers: last := last peak >> 1, hits := the count, best := gv_param16 >> 1,
//    best hits := gv_param18.
#include "psx_routine.h"
#include "guest/region/hit_meter.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t delay = gp_rel(gv_record_delay), hits = gp_rel(gv_hit_count), target = gp_rel(gv_meter_target),
                  value = gp_rel(gv_meter_value), hold = gp_rel(gv_meter_hold), flash = gp_rel(gv_record_flash),
                  speed = gp_rel(gv_meter_speed), peak = gp_rel(gv_meter_peak),
                  last_peak = gp_rel(gv_meter_last_peak), last_hold = gp_rel(gv_meter_last_hold),
                  best = gp_rel(gv_param16), best_hits = gp_rel(gv_param18), divisors = gp_rel(gv_digit_divisors);
namespace num = region_hud_number_rec;
constexpr uint32_t decayed = 0x8010E3D0, pushed = 0x8010E448, moved = 0x8010E4C0, last_peak_step = 0x8010E4DC,
                   best_step = 0x8010E538, delay_step = 0x8010E55C, flash_step = 0x8010E588,
                   numbers_step = 0x8010E5A0;
}  // namespace

// The converted value (a0, |v| in 32 bits) held below ten times the first divisor (v1).
PSX_INLINE void hold_shown_value(Cpu& r) {
    const int32_t first = static_cast<int32_t>(static_cast<int16_t>(r.get(v1)));
    const int32_t x = r.sget(a0);
    if (first > 0 && x >= 10 * first) r.set(a0, static_cast<uint32_t>(10 * first - 1));
}

// The number conversion of a0 (sign-extended) into the record REC, from S: three blocks,
// 33 instructions; t0 = the record, t1 = the digit.
#define CONVERT(S, REC)                                   \
  BLOCK(S, 10)                                            \
    r.sra(v1, a0, 31);                                    \
    r.xor_(a0, a0, v1);                                   \
    r.subu(a0, a0, v1);                                   \
    r.la(t0, REC);                                        \
    r.sh(a0, num::value, t0);                             \
    r.lh(v1, divisors, gp);                               \
    hold_shown_value(r);                                  \
    r.sll(a0, a0, 16);                                    \
    r.sra(a0, a0, 16);                                    \
    r.move(t1, zero);                                     \
  BLOCK((S) + 40, 6)                                      \
    r.sll(v0, t1, 1);                                     \
    r.addu(v0, v0, gp);                                   \
    r.lh(v1, divisors, v0);                               \
    r.nop();                                              \
    DIV_CHECKED((S) + 56, a0, v1)                         \
  BLOCK((S) + 92, 10)                                     \
    r.mflo(v0);                                           \
    r.mfhi(a0);                                           \
    r.addu(v1, t0, t1);                                   \
    r.sb(v0, num::digits, v1);                            \
    r.sll(a0, a0, 16);                                    \
    r.sra(a0, a0, 16);                                    \
    r.addiu(t1, t1, 1);                                   \
    r.slti(v0, t1, meter_digit_count);                    \
    BNE(v0, zero, (S) + 40, r.nop());

// The four numbers from S, a0 holding the last peak's number: last, hits, best peak >> 1,
// best hits (four conversions and the loads between them, 142 instructions).
#define NUMBERS(S)                                        \
  CONVERT(S, gv_meter_num_last)                           \
  BLOCK((S) + 132, 2)                                     \
    r.lh(a0, hits, gp);                                   \
    r.nop();                                              \
  CONVERT((S) + 140, gv_meter_num_hits)                   \
  BLOCK((S) + 272, 3)                                     \
    r.lh(a0, best, gp);                                   \
    r.nop();                                              \
    r.sra(a0, a0, 1);                                     \
  CONVERT((S) + 284, gv_meter_num_best)                   \
  BLOCK((S) + 416, 2)                                     \
    r.lh(a0, best_hits, gp);                              \
    r.nop();                                              \
  CONVERT((S) + 424, gv_meter_num_best_hits)

PSX_ROUTINE(8010DC54)
  BLOCK(0x8010DC54, 9)
    r.sh(zero, last_peak, gp);
    r.sh(zero, peak, gp);
    r.sh(zero, target, gp);
    r.sh(zero, speed, gp);
    r.sh(zero, value, gp);
    r.sh(zero, last_hold, gp);
    r.sh(zero, hold, gp);
    r.sh(zero, hits, gp);
    r.move(a0, zero);
  NUMBERS(0x8010DC78)
  BLOCK(0x8010DEA4, 3)
    r.sh(zero, flash, gp);
    JR(ra, r.sh(zero, delay, gp));
PSX_END

PSX_ROUTINE(8010E390)
  // 1. the target's hold, then its decay
  BLOCK(0x8010E390, 4)
    r.lh(v0, hold, gp);
    r.nop();
    BEQ(v0, zero, 0x8010E3AC, r.nop());
  BLOCK(0x8010E3A0, 3)
    r.addiu(v0, v0, -1);
    J(decayed, r.sh(v0, hold, gp));
  BLOCK(0x8010E3AC, 8)
    r.lh(v0, target, gp);
    r.nop();
    r.sra(v1, v0, 3);
    r.subu(v0, v0, v1);
    r.addiu(v0, v0, -meter_decay);
    r.sll(v1, v0, 16);
    BGEZ(v1, decayed, r.sh(v0, target, gp));
  BLOCK(0x8010E3CC, 1)
    r.sh(zero, target, gp);
  // 2. the push toward the target
  BLOCK(decayed, 8)
    r.lh(v0, target, gp);
    r.lh(v1, value, gp);
    r.nop();
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BLTZ(v0, 0x8010E420, r.nop());
  BLOCK(0x8010E3F0, 6)
    r.addiu(v0, v0, 15);
    r.sra(v0, v0, 3);
    r.addiu(a0, v0, meter_push_bias);
    r.slti(v0, a0, meter_push_max + 1);
    BNE(v0, zero, 0x8010E40C, r.nop());
  BLOCK(0x8010E408, 1)
    r.li(a0, meter_push_max);
  BLOCK(0x8010E40C, 3)
    r.slti(v0, a0, meter_push_min);
    BEQ(v0, zero, pushed, r.nop());
  BLOCK(0x8010E418, 2)
    J(pushed, r.li(a0, meter_push_min));
  BLOCK(0x8010E420, 5)
    r.sra(v0, v0, 3);
    r.addiu(a0, v0, -meter_push_bias);
    r.slti(v0, a0, -meter_push_max);
    BEQ(v0, zero, 0x8010E438, r.nop());
  BLOCK(0x8010E434, 1)
    r.li(a0, -meter_push_max);
  BLOCK(0x8010E438, 3)
    r.slti(v0, a0, -meter_push_min + 1);
    BNE(v0, zero, pushed, r.nop());
  BLOCK(0x8010E444, 1)
    r.li(a0, -meter_push_min);
  // 3. the speed, less an eighth; 4. settle or move
  BLOCK(pushed, 16)
    r.lhu(v0, speed, gp);
    r.lh(v1, target, gp);
    r.addu(v0, v0, a0);
    r.lh(a0, value, gp);
    r.nop();
    r.sll(t0, v0, 16);
    r.sra(t0, t0, 16);
    r.sra(t0, t0, 3);
    r.subu(v0, v0, t0);
    r.sh(v0, speed, gp);
    r.subu(v1, v1, a0);                               // settled: target - value and the speed
    r.addiu(v1, v1, 32);                              // both within -32 .. 33
    r.andi(v1, v1, 0xFFFF);
    r.sltiu(v1, v1, meter_settle_window);
    BEQ(v1, zero, 0x8010E4AC, r.addiu(v0, v0, 32));
  BLOCK(0x8010E488, 4)
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, meter_settle_window);
    BEQ(v0, zero, 0x8010E4AC, r.nop());
  BLOCK(0x8010E498, 5)                                // settled on the target
    r.sh(zero, speed, gp);
    r.lhu(v0, target, gp);
    r.nop();
    J(moved, r.sh(v0, value, gp));
  BLOCK(0x8010E4AC, 5)
    r.lhu(v0, value, gp);
    r.lhu(v1, speed, gp);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, value, gp);
  // 5. the peak
  BLOCK(moved, 6)
    r.lh(v0, value, gp);
    r.lh(v1, peak, gp);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, last_peak_step, r.nop());
  BLOCK(0x8010E4D8, 1)
    r.sh(v0, peak, gp);
  // 6. the last peak while a hit is held, then its hold
  BLOCK(last_peak_step, 6)
    r.lh(v0, value, gp);
    r.lh(v1, last_peak, gp);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8010E510, r.nop());
  BLOCK(0x8010E4F4, 4)
    r.lh(v1, hold, gp);
    r.nop();
    BEQ(v1, zero, 0x8010E510, r.nop());
  BLOCK(0x8010E504, 3)
    r.sh(v0, last_peak, gp);
    r.li(v1, meter_last_hold_frames);
    r.sh(v1, last_hold, gp);
  BLOCK(0x8010E510, 4)
    r.lh(v0, last_hold, gp);
    r.nop();
    BEQ(v0, zero, 0x8010E52C, r.nop());
  BLOCK(0x8010E520, 3)
    r.addiu(v0, v0, -1);
    J(best_step, r.sh(v0, last_hold, gp));
  BLOCK(0x8010E52C, 3)                                // out: the last peak follows the needle
    r.lhu(v0, value, gp);
    r.nop();
    r.sh(v0, last_peak, gp);
  // 7. a new best peak
  BLOCK(best_step, 6)
    r.lh(v0, peak, gp);
    r.lh(v1, best, gp);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, delay_step, r.nop());
  BLOCK(0x8010E550, 3)
    r.sh(v0, best, gp);
    r.li(v0, 2);
    r.sh(v0, delay, gp);
  // 8. the record delay, 9. the record flash
  BLOCK(delay_step, 4)
    r.lh(v0, delay, gp);
    r.nop();
    BEQ(v0, zero, flash_step, r.nop());
  BLOCK(0x8010E56C, 5)
    r.addiu(v0, v0, -1);
    r.sh(v0, delay, gp);
    r.sll(v0, v0, 16);
    BNE(v0, zero, flash_step, r.nop());
  BLOCK(0x8010E580, 2)
    r.li(v0, meter_flash_frames);
    r.sh(v0, flash, gp);
  BLOCK(flash_step, 4)
    r.lh(v0, flash, gp);
    r.nop();
    BEQ(v0, zero, numbers_step, r.nop());
  BLOCK(0x8010E598, 2)
    r.addiu(v0, v0, -1);
    r.sh(v0, flash, gp);
  // 10. the numbers
  BLOCK(numbers_step, 3)
    r.lh(a0, last_peak, gp);
    r.nop();
    r.sra(a0, a0, 1);
  NUMBERS(0x8010E5AC)
  BLOCK(0x8010E7D8, 2)
    JR(ra, r.nop());
PSX_END
