// The analog stick reader (guest 0x801389E4), run once per frame by both gameplay loops
// after the input decoder. No arguments, no result.
//
// For slot i = 0 then 1 (S = gv_slots + 56 i, B = slot_rec.pad_buf):
// 1. B[0] = 0xFF (no controller): B[4..7] := 0x80 and the word S.stick := 0. Otherwise
//    stick[j] := B[4 + j] + 0x80 (low byte: the raw value - 128 as s8), j = 0..3.
// 2. Move stick: (stick[2], stick[3], 0) as s16 at sp+0x10 (z stored first), then
//    res_normalize_vector(sp+0x10, S.move_dir); sq = v0, the squared length.
// 3. m = sq / 128; a = m - 21 when m > 20, else 0; mag = 127 a / 106 (multiplied by the
//    reciprocal 0x4D4873ED, high word >> 5, minus the sign), at most 127.
// 4. S.move_mag := mag; stick[2] := mag * move_dir.x / 4096, stick[3] := mag * move_dir.y / 4096
//    (signed, truncated toward zero; low bytes).
// 5. The aim stick the same way: stick[0], stick[1], S.aim_dir, S.aim_mag.
// So the dead zone is a circle of squared deflection below 2688, and the magnitude is 127
// from a squared deflection of 16256 on.
//
// Frame 48: the stick vector at sp+0x10..0x15, s0 +0x18, s1 +0x1C, s2 +0x20, s3 +0x24,
// ra +0x28. Across the calls s0 = S, s1 = i, s2 = 0x80, s3 = 0x4D4873ED.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t mag_divisor_reciprocal = 0x4D4873ED;    // 2^37 / 106, rounded up
constexpr int16_t fr_vec = 0x10;
constexpr int16_t no_controller = 0xFF;
constexpr int16_t stick_centre = 0x80;
constexpr int16_t dead_zone = 21;                           // m below this gives 0
constexpr int16_t mag_max = 127;
constexpr int16_t stick_aim_x = slot_rec::stick + 0, stick_aim_y = slot_rec::stick + 1;
constexpr int16_t stick_move_x = slot_rec::stick + 2, stick_move_y = slot_rec::stick + 3;
}  // namespace

// m = v0 / 128, a0 = the magnitude (s3 the reciprocal of 106), for the blocks at B (v0 >= 0),
// B + 8 (the bias), B + 12 (m), B + 28 (a = m - 21) and B + 32 (the scaling).
#define SR_MAGNITUDE(B)                                        \
  BLOCK(B, 2)                                                  \
    BGEZ(v0, (B) + 12, r.nop());                               \
  BLOCK((B) + 8, 1)                                            \
    r.addiu(v0, v0, 127);                                      \
  BLOCK((B) + 12, 4)                                           \
    r.sra(v0, v0, 7);                                          \
    r.slti(v1, v0, dead_zone);                                 \
    BNE(v1, zero, (B) + 32, r.move(a0, zero));                 \
  BLOCK((B) + 28, 1)                                           \
    r.addiu(a0, v0, -dead_zone);                               \
  BLOCK((B) + 32, 10)                                          \
    r.sll(v0, a0, 7);                                          \
    r.subu(v0, v0, a0);                                        \
    r.mult(v0, s3);                                            \
    r.sra(v1, v0, 31);                                         \
    r.mfhi(a0);                                                \
    r.sra(a0, a0, 5);                                          \
    r.subu(a0, a0, v1);                                        \
    r.slti(v0, a0, mag_max + 1);                               \
    BNE(v0, zero, (B) + 76, r.nop());                          \
  BLOCK((B) + 72, 1)                                           \
    r.li(a0, mag_max)

PSX_ROUTINE(801389E4, 80138AB4, 80138B74)
  BLOCK(0x801389E4, 10)
    r.addiu(sp, sp, -48);
    r.sw(s3, 0x24, sp);
    r.lui(s3, static_cast<uint16_t>(mag_divisor_reciprocal >> 16));
    r.ori(s3, s3, static_cast<uint16_t>(mag_divisor_reciprocal));
    r.sw(s2, 0x20, sp);
    r.li(s2, stick_centre);
    r.sw(s1, 0x1C, sp);
    r.move(s1, zero);
    r.sw(ra, 0x28, sp);
    r.sw(s0, 0x18, sp);
  BLOCK(0x80138A0C, 12)                               // per slot: S = gv_slots + 56 i
    r.sll(v0, s1, 3);
    r.subu(v0, v0, s1);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(gv_slots));
    r.addiu(v1, v1, lo(gv_slots));
    r.addu(s0, v0, v1);
    r.lw(v1, slot_rec::pad_buf, s0);
    r.li(v0, no_controller);
    r.lbu(a0, 0, v1);
    r.nop();
    BNE(a0, v0, 0x80138A54, r.nop());
  BLOCK(0x80138A3C, 6)                                // no controller: a centred stick
    r.sb(s2, 4, v1);
    r.sb(s2, 5, v1);
    r.sb(s2, 6, v1);
    r.sb(s2, 7, v1);
    J(0x80138A94, r.sw(zero, slot_rec::stick, s0));
  BLOCK(0x80138A54, 16)                               // the four axes, centred
    r.lbu(v0, 4, v1);
    r.nop();
    r.addu(v0, v0, s2);
    r.sb(v0, stick_aim_x, s0);
    r.lbu(v0, 5, v1);
    r.nop();
    r.addu(v0, v0, s2);
    r.sb(v0, stick_aim_y, s0);
    r.lbu(v0, 6, v1);
    r.nop();
    r.addu(v0, v0, s2);
    r.sb(v0, stick_move_x, s0);
    r.lbu(v0, 7, v1);
    r.nop();
    r.addu(v0, v0, s2);
    r.sb(v0, stick_move_y, s0);
  BLOCK(0x80138A94, 8)                                // the move stick's direction
    r.lb(v0, stick_move_x, s0);
    r.lb(v1, stick_move_y, s0);
    r.sh(zero, fr_vec + 4, sp);
    r.sh(v0, fr_vec + 0, sp);
    r.sh(v1, fr_vec + 2, sp);
    r.addiu(a0, sp, fr_vec);
    JAL(res_normalize_vector, r.addiu(a1, s0, slot_rec::move_dir));
  // ---- move stick: v0 = its squared length ----
  SR_MAGNITUDE(0x80138AB4);
  BLOCK(0x80138B00, 7)
    r.sh(a0, slot_rec::move_mag, s0);
    r.lh(v0, slot_rec::move_dir + 0, s0);
    r.nop();
    r.mult(a0, v0);
    r.mflo(v0);
    BGEZ(v0, 0x80138B20, r.nop());
  BLOCK(0x80138B1C, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80138B20, 8)
    r.sra(v0, v0, 12);
    r.sb(v0, stick_move_x, s0);
    r.lh(v0, slot_rec::move_dir + 2, s0);
    r.nop();
    r.mult(a0, v0);
    r.mflo(v0);
    BGEZ(v0, 0x80138B44, r.nop());
  BLOCK(0x80138B40, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80138B44, 12)
    r.sra(v0, v0, 12);
    r.sb(v0, stick_move_y, s0);
    r.sh(zero, fr_vec + 4, sp);                       // the aim stick's direction
    r.lb(v0, stick_aim_x, s0);
    r.nop();
    r.sh(v0, fr_vec + 0, sp);
    r.lb(v0, stick_aim_y, s0);
    r.nop();
    r.sh(v0, fr_vec + 2, sp);
    r.addiu(a0, sp, fr_vec);
    JAL(res_normalize_vector, r.addiu(a1, s0, slot_rec::aim_dir));
  // ---- aim stick ----
  SR_MAGNITUDE(0x80138B74);
  BLOCK(0x80138BC0, 6)
    r.lh(v0, slot_rec::aim_dir + 0, s0);
    r.sh(a0, slot_rec::aim_mag, s0);
    r.mult(a0, v0);
    r.mflo(v0);
    BGEZ(v0, 0x80138BDC, r.nop());
  BLOCK(0x80138BD8, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80138BDC, 7)
    r.sra(v0, v0, 12);
    r.lh(v1, slot_rec::aim_dir + 2, s0);
    r.sb(v0, stick_aim_x, s0);
    r.mult(a0, v1);
    r.mflo(v0);
    BGEZ(v0, 0x80138BFC, r.nop());
  BLOCK(0x80138BF8, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80138BFC, 6)
    r.sra(v0, v0, 12);
    r.sb(v0, stick_aim_y, s0);
    r.addiu(s1, s1, 1);                               // the next slot
    r.slti(v0, s1, 2);
    BNE(v0, zero, 0x80138A0C, r.nop());
  BLOCK(0x80138C14, 7)
    r.lw(ra, 0x28, sp);
    r.lw(s3, 0x24, sp);
    r.lw(s2, 0x20, sp);
    r.lw(s1, 0x1C, sp);
    r.lw(s0, 0x18, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
