// The sound driver's level arithmetic, three leaves:
//
//   0x80126C3C  v0 = the larger of (s16) a0 and (s16) a1 (equal: a1); a1 is left holding
//               (s16) a1 and v1 = ((s16) a1 < (s16) a0). The mono levels.
//   0x80126C64  a0 = limit, a1 = signed volume: the volume factor, sign-magnitude. A volume
//               with bit 15 clear gives min(limit, volume) (signed halves); one with bit 15
//               set gives min(limit, -volume) | 0x8000, the negation taken on the whole
//               register (-32768 gives 0x8000). v0 sign-extended from 16 bits; v1, a2 scratch.
//   0x80126CC4  a0 = level, a1 = factor: v0 = (L x (factor & 0x7FFF)) >> 12, L the level or,
//               for the sweep form (bit 15 set), its bits 0..6 << 7; an inverted factor
//               (bit 15) gives 0x7FFF minus that. No saturation; v0 sign-extended from 16
//               bits, hi / lo keep the product.
#include "psx_routine.h"
#include "region/main/sound/volume_steps.h"

using namespace psx;
using namespace region_sound;

namespace {
constexpr uint32_t larger_done = 0x80126C5C;
constexpr uint32_t factor_plain_volume = 0x80126C90, factor_negative = 0x80126C98,
                   factor_magnitude = 0x80126CB4, factor_done = 0x80126CB8;
constexpr uint32_t scale_plain = 0x80126CE0, scale_product = 0x80126CE4, scale_done = 0x80126D04;
constexpr uint16_t sign_bit = 0x8000, magnitude_mask = 0x7FFF, sweep_level_mask = 0x7F;
}  // namespace

// ---- the larger of two levels ----
PSX_ROUTINE(80126C3C)
  BLOCK(0x80126C3C, 7)
    sign_extend_half(r, a0, a0);
    sign_extend_half(r, a1, a1);
    r.slt(v1, a1, a0);
    BEQ(v1, zero, larger_done, r.move(v0, a1));
  BLOCK(0x80126C58, 1)
    r.move(v0, a0);
  BLOCK(0x80126C5C, 2)
    JR(ra, r.nop());
PSX_END

// ---- a signed volume as a volume factor ----
PSX_ROUTINE(80126C64)
  BLOCK(0x80126C64, 5)
    sign_extend_half(r, a0, a0);                      // limit
    r.andi(v0, a1, sign_bit);
    BNE(v0, zero, factor_negative, r.sll(v1, a1, 16));
  BLOCK(0x80126C78, 4)                                // 0 or more: the smaller
    r.sra(v1, v1, 16);
    r.slt(v0, a0, v1);
    BEQ(v0, zero, factor_plain_volume, r.nop());
  BLOCK(0x80126C88, 2)
    J(factor_done, r.move(v0, a0));
  BLOCK(0x80126C90, 2)
    J(factor_done, r.move(v0, a1));
  BLOCK(0x80126C98, 6)                                // negative: the smaller magnitude, inverted
    r.negu(a2, a1);
    sign_extend_half(r, v1, a2);
    r.slt(v0, a0, v1);
    BEQ(v0, zero, factor_magnitude, r.move(v0, a2));
  BLOCK(0x80126CB0, 1)
    r.move(v0, a0);
  BLOCK(0x80126CB4, 1)
    r.ori(v0, v0, sign_bit);
  BLOCK(0x80126CB8, 3)
    r.sll(v0, v0, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END

// ---- a level scaled by a volume factor ----
PSX_ROUTINE(80126CC4)
  BLOCK(0x80126CC4, 4)
    r.andi(a0, a0, 0xFFFF);
    r.andi(v0, a0, sign_bit);
    BEQ(v0, zero, scale_plain, r.nop());
  BLOCK(0x80126CD4, 3)                                // the sweep form's level
    r.andi(v0, a0, sweep_level_mask);
    J(scale_product, r.sll(v1, v0, 7));
  BLOCK(0x80126CE0, 1)
    r.move(v1, a0);
  BLOCK(0x80126CE4, 6)
    r.andi(a2, a1, magnitude_mask);
    r.mult(v1, a2);
    r.andi(a0, a1, sign_bit);
    r.mflo(v0);
    BEQ(a0, zero, scale_done, r.sra(v0, v0, 12));
  BLOCK(0x80126CFC, 2)                                // inverted
    r.li(v1, magnitude_mask);
    r.subu(v0, v1, v0);
  BLOCK(0x80126D04, 4)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    JR(ra, r.nop());
PSX_END
