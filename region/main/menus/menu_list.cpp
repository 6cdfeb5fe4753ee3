// The menu list drawer (guest 0x80115328..0x80115563) and the one-frame menu step
// (0x801180F4..0x80118217).
//
// 0x80115328, a0 = menu_list_rec, a1 = flags, a2 = rect_rec out. For each item i from 0 to
// (s16) count - 1 (none for a count of 0 or less: the out rectangle stays as it was): its
// first text is measured (0x80104CB4) into the local rect_rec at sp+16, which item 0 copies
// into the out rectangle and every later item widens it to enclose (fields s16, sums in 32
// bits); then, unless i is gv_menu_cursor and flag bit 3 is clear, the item is drawn
// (0x80104BA4) - from the halfword after its first end code when its selector word (after
// the count's text pointers) lies in -4096..-1 and names a set bit of gv_options. The
// count is read again after each item. Frame 56: the measured rectangle at sp+16, s0..s5
// at sp+24..+44, ra at sp+48. s0 = the list, s1 = i, s2 = the flags, s3 = the out
// rectangle, s4 = the list + 4 i, s5 = the text drawn.
//
// 0x801180F4, a0 = menu_list_rec, a1 = box flag. gv_menu_frames += 1; with old the cursor
// and n the count's low half (s16): up (0x1000) makes the cursor old - 1, down (0x4000)
// adds 1, then it is held to 0 .. n - 1 (no wrap); a cursor that moved plays game sound 1.
// The list is drawn with flags -1 for a count word of 1, else (s16) gv_menu_frames, into
// the rectangle at sp+16, and with a box flag whose low half is not 0 the full panel box
// goes around it (gv_ot2d entry 14). A confirm (0x0860) plays game sound 2: v0 = -1, else
// 0. Frame 40: the rectangle at sp+16, s0 at sp+24, s1 at sp+28, ra at sp+32.
#include "psx_routine.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/screen.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {

constexpr int16_t cursor = gp_rel(gv_menu_cursor), frames = gp_rel(gv_menu_frames),
                  pressed = gp_rel(gv_pad_pressed), options = gp_rel(gv_options);
constexpr int16_t measured = 16;                      // the local rect_rec of both routines
constexpr int16_t rect_x = 0, rect_y = 2, rect_w = 4, rect_h = 6;
constexpr int16_t count = menu_list_rec::count, text = menu_list_rec::text;

constexpr uint32_t item_loop = 0x80115364, next_item = 0x80115524, list_done = 0x80115540;

// 6 + 9 + 9 + 6 instructions in blocks at B, B + 0x18, B + 0x3C and B + 0x60, on at B +
// 0x78: the out rectangle at s3 widened along one axis (position field POS, size field
// SIZE) to take in the measured one: a lower start moves its start and grows its size by
// the difference, a farther end grows its size to reach it.
#define WIDEN(B, pos, size)                                             \
  BLOCK((B), 6)                                                         \
    r.lh(v1, measured + (pos), sp);                                     \
    r.lh(v0, (pos), s3);                                                \
    r.nop();                                                            \
    r.slt(v0, v1, v0);                                                  \
    BEQ(v0, zero, (B) + 0x3C, r.nop());                                 \
  BLOCK((B) + 0x18, 9)                                                  \
    r.lhu(v0, (size), s3);                                              \
    r.lhu(v1, (pos), s3);                                               \
    r.lhu(a0, measured + (pos), sp);                                    \
    r.addu(v0, v0, v1);                                                 \
    r.subu(v0, v0, a0);                                                 \
    r.sh(v0, (size), s3);                                               \
    r.lhu(v0, measured + (pos), sp);                                    \
    r.nop();                                                            \
    r.sh(v0, (pos), s3);                                                \
  BLOCK((B) + 0x3C, 9)                                                  \
    r.lh(v0, (pos), s3);                                                \
    r.lh(v1, (size), s3);                                               \
    r.lh(a0, measured + (pos), sp);                                     \
    r.lh(a1, measured + (size), sp);                                    \
    r.addu(v0, v0, v1);                                                 \
    r.addu(a0, a0, a1);                                                 \
    r.slt(v0, v0, a0);                                                  \
    BEQ(v0, zero, (B) + 0x78, r.nop());                                 \
  BLOCK((B) + 0x60, 6)                                                  \
    r.lhu(v0, measured + (pos), sp);                                    \
    r.lhu(v1, measured + (size), sp);                                   \
    r.lhu(a0, (pos), s3);                                               \
    r.addu(v0, v0, v1);                                                 \
    r.subu(v0, v0, a0);                                                 \
    r.sh(v0, (size), s3);

}  // namespace

// ---- the list drawer ----
PSX_ROUTINE(80115328)
  BLOCK(0x80115328, 15)
    r.addiu(sp, sp, -56);
    r.sw(s3, 36, sp);
    r.move(s3, a2);                                   // the out rectangle
    r.sw(s0, 24, sp);
    r.move(s0, a0);                                   // the list
    r.sw(s2, 32, sp);
    r.move(s2, a1);                                   // the flags
    r.sw(ra, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s1, 28, sp);
    r.lh(v0, count, s0);
    r.nop();
    BLEZ(v0, list_done, r.move(s1, zero));            // no items: nothing drawn or measured
  BLOCK(0x80115364, 7)                                // item i: measure its first text
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 14);
    r.addu(s4, s0, v0);
    r.lw(a0, text, s4);
    r.addiu(a1, sp, measured);
    JAL(rg_text_rect, r.nop());
  BLOCK(0x80115380, 4)
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    BNE(v0, zero, 0x801153B4, r.nop());
  BLOCK(0x80115390, 9)                                // item 0: the rectangle as measured
    r.lhu(v0, measured + rect_x, sp);
    r.lhu(v1, measured + rect_y, sp);
    r.lhu(a0, measured + rect_w, sp);
    r.lhu(a1, measured + rect_h, sp);
    r.sh(v0, rect_x, s3);
    r.sh(v1, rect_y, s3);
    r.sh(a0, rect_w, s3);
    J(0x801154A4, r.sh(a1, rect_h, s3));
  WIDEN(0x801153B4, rect_x, rect_w)
  WIDEN(0x8011542C, rect_y, rect_h)
  BLOCK(0x801154A4, 5)                                // the cursor's item only in the shown phase
    r.lh(v0, cursor, gp);
    r.sll(v1, s1, 16);
    r.sra(v1, v1, 16);
    BNE(v1, v0, 0x801154C0, r.andi(v0, s2, menu::flag_show_cursor));
  BLOCK(0x801154B8, 2)
    BEQ(v0, zero, next_item, r.nop());
  BLOCK(0x801154C0, 11)                               // its selector word, after the text pointers
    r.lw(s5, text, s4);
    r.lw(v0, count, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, s4, v0);
    r.lw(v0, text, v0);
    r.nop();
    r.sra(v1, v0, 12);
    r.li(a0, -1);
    BNE(v1, a0, 0x80115518, r.andi(v0, v0, 31));      // not an option's bit
  BLOCK(0x801154EC, 7)
    r.li(v1, 1);
    r.sllv(v1, v1, v0);
    r.lw(a0, options, gp);
    r.nop();
    r.and_(v1, a0, v1);
    BEQ(v1, zero, 0x80115518, r.li(v0, text_code::end));
  BLOCK(0x80115508, 4)                                // the alternative: past the first end code
    r.lhu(v1, 0, s5);
    r.nop();
    BNE(v1, v0, 0x80115508, r.addiu(s5, s5, 2));
  BLOCK(0x80115518, 3)
    r.move(a0, s5);
    JAL(rg_text_print, r.nop());
  BLOCK(0x80115524, 7)
    r.addiu(s1, s1, 1);
    r.sll(v0, s1, 16);
    r.lh(v1, count, s0);                              // read again: the callees may change the list
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BNE(v0, zero, item_loop, r.nop());
  BLOCK(0x80115540, 9)
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- the menu step ----
PSX_ROUTINE(801180F4)
  BLOCK(0x801180F4, 17)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);                                   // the list
    r.sw(s1, 28, sp);
    r.move(s1, a1);                                   // the box flag
    r.sw(ra, 32, sp);
    r.lhu(v0, frames, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, frames, gp);
    r.lh(a0, cursor, gp);                             // old
    r.lh(a1, count, s0);                              // n
    r.lw(v1, pressed, gp);
    r.nop();
    r.andi(v0, v1, menu::pad_up);
    BEQ(v0, zero, 0x80118140, r.nop());
  BLOCK(0x80118138, 2)
    r.addiu(v0, a0, -1);
    r.sh(v0, cursor, gp);
  BLOCK(0x80118140, 3)
    r.andi(v0, v1, menu::pad_down);
    BEQ(v0, zero, 0x8011815C, r.nop());
  BLOCK(0x8011814C, 4)
    r.lhu(v0, cursor, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, cursor, gp);
  BLOCK(0x8011815C, 4)                                // held to 0 .. n - 1
    r.lh(v0, cursor, gp);
    r.nop();
    BGEZ(v0, 0x80118170, r.nop());
  BLOCK(0x8011816C, 1)
    r.sh(zero, cursor, gp);
  BLOCK(0x80118170, 5)
    r.lh(v0, cursor, gp);
    r.nop();
    r.slt(v0, v0, a1);
    BNE(v0, zero, 0x80118188, r.addiu(v0, a1, -1));
  BLOCK(0x80118184, 1)
    r.sh(v0, cursor, gp);
  BLOCK(0x80118188, 4)
    r.lh(v0, cursor, gp);
    r.nop();
    BEQ(v0, a0, 0x801181A0, r.nop());
  BLOCK(0x80118198, 2)
    JAL(rg_sound_play, r.li(a0, menu::sound_move));
  BLOCK(0x801181A0, 4)                                // a one-item list never blinks
    r.lw(v1, count, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x801181B8, r.nop());
  BLOCK(0x801181B0, 2)
    J(0x801181BC, r.li(a1, -1));
  BLOCK(0x801181B8, 1)
    r.lh(a1, frames, gp);
  BLOCK(0x801181BC, 3)
    r.move(a0, s0);
    JAL(rg_menu_list_draw, r.addiu(a2, sp, measured));
  BLOCK(0x801181C8, 3)
    r.andi(v0, s1, 0xFFFF);
    BEQ(v0, zero, 0x801181E4, r.lw(a1, gp_rel(gv_ot2d), gp));
  BLOCK(0x801181D4, 4)                                // the box behind the texts
    r.addiu(a0, sp, measured);
    r.addiu(a1, a1, ot2d_text);
    JAL(rg_panel_draw, r.li(a2, menu::style_full));
  BLOCK(0x801181E4, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, menu::pad_confirm);
    BEQ(v0, zero, 0x80118204, r.move(v0, zero));
  BLOCK(0x801181F8, 2)
    JAL(rg_sound_play, r.li(a0, menu::sound_choose));
  BLOCK(0x80118200, 1)
    r.li(v0, -1);
  BLOCK(0x80118204, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
