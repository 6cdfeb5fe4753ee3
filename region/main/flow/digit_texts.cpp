// The two-digit number texts (guest 0x8011822C..0x80118287, 0x801182A0..0x801182F3).
//
// Each is entered part-way into its guest routine: the five instructions ahead of it belong to
// no module and leave in hi the high word of v x 0x66666667, from which the entry finishes
// v / 10 (q, truncated toward zero) and the units d = v - 10 q. The character codes are stored
// as they come (48 + q, 48 + d), unclamped: 100 gives ':' and '0', -5 gives '0' and '+'.
//
//   0x8011822C  a0 = n, a1 = a3 = v: gv_digit_text_a +8 := 49 + n, +12 := 48 + q,
//               +14 := 48 + d, then the text is drawn (0x80104BA4).
//   0x801182A0  a1 = v0 = v: gv_digit_text_b +6 := 48 + q, +8 := 48 + d, then drawn.
// Frame of 24 bytes each, ra at sp+16.
#include "match_steps.h"

using namespace region_match;

PSX_ROUTINE(8011822C)
  BLOCK(0x8011822C, 20)
    split_by_ten(r, t0, a1, a3, v0);
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(gv_digit_text_a));
    r.addiu(a0, a0, 49);
    r.sh(a0, lo(gv_digit_text_a + digit_text_a::round), v1);
    r.addiu(t0, t0, 48);
    r.sh(t0, lo(gv_digit_text_a + digit_text_a::tens), v1);
    r.addiu(a3, a3, 48);
    r.sh(a3, lo(gv_digit_text_a + digit_text_a::units), v1);
    r.lui(a0, hi(gv_digit_text_a));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_digit_text_a)));
  BLOCK(0x8011827C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(801182A0)
  BLOCK(0x801182A0, 17)
    split_by_ten(r, t0, v0, a1, v0);
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(gv_digit_text_b));
    r.addiu(t0, t0, 48);
    r.sh(t0, lo(gv_digit_text_b + digit_text_b::tens), v1);
    r.addiu(a1, a1, 48);
    r.sh(a1, lo(gv_digit_text_b + digit_text_b::units), v1);
    JAL(rg_text_print, r.addiu(a0, v1, lo(gv_digit_text_b)));
  BLOCK(0x801182E4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
