// The two stand-alone services of the head-up display's number records
// (region_hud_number_rec): the same steps as the meter's inline conversion and digit rows,
// on any record.
//
//   0x8011046C  split: a0 = record, a1 = value. v := a1, or -a1 when a1's low half is
//               negative; value := v (16 bits); then for i = 0..3, with v taken as s16:
//               digit i := the low byte of v / gv_digit_divisors[i] (signed, toward zero)
//               and v := the remainder. A value of ten times the first divisor or more
//               leaves a quotient above 9 in digit 0, and -32768 stays -32768 and splits
//               into negative quotients: callers keep to four digits. A leaf.
//   0x80110588  place: a0 = record, a1 = x, a2 = y, a3 -> four x advances (u8). For
//               i = 0..3 the packet i of the current buffer's block (+8 + 160 gv_buffer +
//               20 i) gets x, y and the texture coordinates of the digit font's top left
//               (the halfword u, v of gv_image_table entry 15) moved 12 texels right per unit
//               of digit i, and is linked into entry 13 of gv_ot2d by 0x8011C204 (each at the
//               head, so drawn last-placed first); x then moves on by advance i. Frame of 56
//               bytes: s0..s7 at sp+16..+44, fp at +48, ra at +52; s0 the record, s1 x, s2 y,
//               s3 the advances, s4 i, s6 the packet.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/services.h"

using namespace psx;
using namespace region;

namespace {
namespace num = region_hud_number_rec;
namespace spk = sprite_packet;
constexpr int16_t divisors = gp_rel(gv_digit_divisors), buffer = gp_rel(gv_buffer), ot2d = gp_rel(gv_ot2d);
constexpr uint32_t font_uv = gv_image_table + image_rec::size * meter_font_image + image_rec::u;
}  // namespace

PSX_ROUTINE(8011046C)
  BLOCK(0x8011046C, 3)
    r.sll(v0, a1, 16);
    BGEZ(v0, 0x8011047C, r.move(v1, a1));
  BLOCK(0x80110478, 1)
    r.negu(v1, a1);                                     // the magnitude of a negative value
  BLOCK(0x8011047C, 4)
    r.sh(v1, num::value, a0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.move(t0, zero);                                   // i
  BLOCK(0x8011048C, 6)                                  // digit i
    r.sll(v0, t0, 1);
    r.addu(v0, v0, gp);
    r.lh(a1, divisors, v0);
    r.nop();
    DIV_CHECKED(0x8011049C, v1, a1)
  BLOCK(0x801104C0, 10)
    r.mflo(v0);
    r.mfhi(v1);                                         // what the later digits divide
    r.addu(a2, a0, t0);
    r.sb(v0, num::digits, a2);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.addiu(t0, t0, 1);
    r.slti(v0, t0, meter_digit_count);
    BNE(v0, zero, 0x8011048C, r.nop());
  BLOCK(0x801104E8, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110588)
  BLOCK(0x80110588, 22)
    r.addiu(sp, sp, -56);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    r.move(s2, a2);
    r.move(s3, a3);
    r.lh(v0, buffer, gp);
    r.move(s4, zero);                                   // i
    r.sll(v1, v0, 2);                                   // the buffer's block: 160 b
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 5);
    r.addu(v1, s0, v1);
    r.addiu(s6, v1, num::sprites);
  BLOCK(0x801105E0, 17)                                 // packet i placed and linked
    r.sh(s1, spk::x, s6);
    r.sh(s2, spk::y, s6);
    r.lui(v0, hi(font_uv));
    r.lhu(v0, lo(font_uv), v0);
    r.addu(v1, s0, s4);
    r.lbu(v1, num::digits, v1);
    r.nop();
    r.sll(a0, v1, 1);                                   // 12 x the digit
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 2);
    r.addu(v0, v0, a0);
    r.sh(v0, spk::uv, s6);
    r.lw(a0, ot2d, gp);
    r.nop();
    r.addiu(a0, a0, ot2d_sprites);
    JAL(rg_ot_link, r.move(a1, s6));
  BLOCK(0x80110624, 9)                                  // x moves on by advance i
    r.addu(v0, s3, s4);
    r.lbu(v0, 0, v0);
    r.nop();
    r.addu(s1, s1, v0);
    r.addiu(s4, s4, 1);
    r.addiu(s6, s6, spk::size);
    r.slti(v0, s4, meter_digit_count);
    BNE(v0, zero, 0x801105E0, r.nop());
  BLOCK(0x80110648, 12)
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
