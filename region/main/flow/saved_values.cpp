// The saved values' defaults (guest 0x801137F0): gv_param30 := 5, the five characters of
// gv_default_chars in gv_unlocked_chars 0..4 and 0 in 5..19, 1024 (no knock-out) in all 20
// entries of gv_best_ko, gv_param16 := 2000 and gv_param18 := 50. gv_options is left alone.
// Main calls it at start-up before it reads launch_rec, and again for the attract run's exit
// code 0x400. A leaf without a frame.
#include "psx_routine.h"
#include "guest/region/hit_meter.h"
#include "guest/region/main.h"

using namespace psx;
using namespace region;

PSX_ROUTINE(801137F0)
  BLOCK(0x801137F0, 10)
    r.li(v0, default_char_count);
    r.sh(v0, gp_rel(gv_param30), gp);
    r.move(v1, zero);                                     // i
    r.lui(a0, hi(gv_default_chars));
    r.addiu(a0, a0, lo(gv_default_chars));
    r.lui(a1, hi(gv_unlocked_chars));
    r.addiu(a1, a1, lo(gv_unlocked_chars));
    r.lui(a2, hi(gv_best_ko));
    r.addiu(a2, a2, lo(gv_best_ko));
    r.li(a3, best_ko_none);
  BLOCK(0x80113818, 9)  // entries 0..4: the default characters
    r.lhu(v0, 0, a0);
    r.addiu(a0, a0, 2);
    r.sh(v0, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(a3, 0, a2);
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, default_char_count);
    BNE(v0, zero, 0x80113818, r.addiu(a2, a2, 2));
  BLOCK(0x8011383C, 7)  // entries 5..19: no character
    r.sh(zero, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(a3, 0, a2);
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, saved_chars);
    BNE(v0, zero, 0x8011383C, r.addiu(a2, a2, 2));
  BLOCK(0x80113858, 5)
    r.li(v0, param16_default);
    r.sh(v0, gp_rel(gv_param16), gp);
    r.li(v0, param18_default);
    JR(ra, r.sh(v0, gp_rel(gv_param18), gp));
PSX_END
