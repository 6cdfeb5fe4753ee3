// The card comparison view, drawn once per frame by the card-screen page step on the pages
// that set the running game's values beside a card record's: the composer 0x8013E290, the
// icons 0x8013E438 with their animation step 0x8013EB14, and the button marks 0x8013EBD0
// of page 29. The value rows (0x8013E604) are in card_compare_rows.cpp.
//
// Every sprite of the view follows one lit/dim rule: lit (count 4, command 0x65, colour
// bytes untouched) when its group equals fe_card_choice and fe_card_page is 29 - the page
// is read only when the group matches - otherwise dimmed (count 4, command 0x64, colour
// 48, 48, 48). Every packet is linked onto ordering-table entry 0 of the current buffer
// (card_packets.h), so the one linked last is drawn first.
#include "card_packets.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/card_view.h"

using namespace psx;

namespace {
constexpr uint32_t card_icons_draw = 0x8013E438;
constexpr uint32_t card_value_rows = 0x8013E604;
constexpr uint32_t card_icon_anim = 0x8013EB14;
constexpr uint32_t card_button_marks = 0x8013EBD0;
constexpr uint32_t card_view_texts = 0x8013FEA0;   // the two fixed text lines of page 29
constexpr uint32_t framed_window = 0x80136160;
constexpr uint32_t backdrop = 0x80139A68;

constexpr uint16_t upper = 0x8014;
static_assert(hi(fe_card_page) == upper && hi(fe_card_choice) == upper && hi(fe_card_icons) == upper &&
              hi(fe_card_icon_anims) == upper);
constexpr uint32_t icons_size = fe_card_icon_count * card_sprite_rec::size;          // 440
constexpr uint32_t anims_size = fe_card_icon_anim_count * card_anim_rec::size;       // 56
}  // namespace

// Composer: icons, value rows, on page 29 the button marks and two text lines, the two
// framed windows (12, 20, 352, 94) and (12, 110, 352, 106), the backdrop. Frame: 24 bytes,
// ra at sp+16.
PSX_ROUTINE(8013E290, 8013E2A0, 8013E2A8, 8013E2C4, 8013E2CC, 8013E2E0, 8013E2F4, 8013E2FC)
  BLOCK(0x8013E290, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(card_icons_draw, r.nop());
  BLOCK(0x8013E2A0, 2)
    JAL(card_value_rows, r.nop());
  BLOCK(0x8013E2A8, 5)
    r.lui(v0, upper);
    r.lh(v1, lo(fe_card_page), v0);
    r.li(v0, fe_card_lit_page);
    BNE(v1, v0, 0x8013E2D0, r.li(a0, 12));
  BLOCK(0x8013E2BC, 2)
    JAL(card_button_marks, r.nop());
  BLOCK(0x8013E2C4, 2)
    JAL(card_view_texts, r.nop());
  BLOCK(0x8013E2CC, 1)
    r.li(a0, 12);
  BLOCK(0x8013E2D0, 4)
    r.li(a1, 20);
    r.li(a2, 352);
    JAL(framed_window, r.li(a3, 94));
  BLOCK(0x8013E2E0, 5)
    r.li(a0, 12);
    r.li(a1, 110);
    r.li(a2, 352);
    JAL(framed_window, r.li(a3, 106));
  BLOCK(0x8013E2F4, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x8013E2FC, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Icons: for each of the 20 fe_card_icons records, a sprite (lit/dim, palette, x, y, w, h,
// u, low byte of v) and behind it a draw-mode packet with the icon's texture page, both
// onto entry 0 - 28 bytes per icon; then the cursor is stored and the animation stepped.
// Frame: 24 bytes, ra at sp+16. In the loop: a1 = packet, t0 = record, t1 = end of the
// records, t2 = 0x80140000, t3 = 4, t4 = 0x64, t5 = 48, t6 = 0x800F0000, t7 = 29, t8 = 1,
// t9 = 0xE1000200.
PSX_ROUTINE(8013E438, 8013E5F4)
  BLOCK(0x8013E438, 15)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(t6, card_pk::main_hi);
    r.lw(a1, lo(card_pk::packet_ptr), t6);
    r.la(t0, fe_card_icons);
    r.addiu(t1, t0, icons_size);
    r.lui(t2, upper);
    r.li(t3, 4);
    r.li(t4, gp0_sprite_modulated);
    r.li(t5, fe_card_dim);
    r.li(t7, fe_card_lit_page);
    r.li(t8, 1);
    r.li(t9, gp0_draw_mode_card_icons);
  BLOCK(0x8013E474, 5)                             // lit or dimmed
    r.lh(v0, card_sprite_rec::group, t0);
    r.lw(v1, lo(fe_card_choice), t2);
    r.nop();
    BNE(v0, v1, 0x8013E4A8, r.nop());
  BLOCK(0x8013E488, 4)
    r.lh(v0, lo(fe_card_page), t2);
    r.nop();
    BNE(v0, t7, 0x8013E4A8, r.nop());
  BLOCK(0x8013E498, 4)
    r.li(v0, gp0_sprite_raw);
    r.sb(t3, 3, a1);
    J(0x8013E4BC, r.sb(v0, 7, a1));
  BLOCK(0x8013E4A8, 5)
    r.sb(t3, 3, a1);
    r.sb(t4, 7, a1);
    r.sb(t5, 4, a1);
    r.sb(t5, 5, a1);
    r.sb(t5, 6, a1);
  BLOCK(0x8013E4BC, 74)
    r.lhu(v0, card_sprite_rec::clut_y, t0);
    r.lhu(v1, card_sprite_rec::clut_x, t0);
    r.sll(v0, v0, 6);
    r.srl(v1, v1, 4);
    r.andi(v1, v1, 0x3F);
    r.or_(v0, v0, v1);
    r.sh(v0, 14, a1);
    r.lhu(v0, card_sprite_rec::x, t0);
    r.nop();
    r.sh(v0, 8, a1);
    r.lhu(v0, card_sprite_rec::y, t0);
    r.nop();
    r.sh(v0, 10, a1);
    r.lhu(v0, card_sprite_rec::w, t0);
    r.nop();
    r.sh(v0, 16, a1);
    r.lhu(v0, card_sprite_rec::h, t0);
    r.nop();
    r.sh(v0, 18, a1);
    r.lbu(v0, card_sprite_rec::u, t0);
    r.nop();
    r.sb(v0, 12, a1);
    r.lbu(v0, card_sprite_rec::v, t0);
    r.nop();
    r.sb(v0, 13, a1);
    CARD_LINK_ENTRY0(a1, t6, v0, v1, a2);
    r.addiu(a0, a1, 20);                           // the icon's draw mode
    r.sb(t8, 3, a0);
    r.lhu(v0, card_sprite_rec::tpage_x, t0);
    r.lhu(v1, card_sprite_rec::tpage_y, t0);
    r.nop();
    r.andi(v0, v0, 0x3FF);
    r.srl(v0, v0, 6);
    r.andi(a2, v1, 0x100);
    r.srl(a2, a2, 4);
    r.or_(v0, v0, a2);
    r.andi(v1, v1, 0x200);
    r.sll(v1, v1, 2);
    r.or_(v0, v0, v1);
    r.or_(v0, v0, t9);
    r.sw(v0, 4, a0);
    CARD_LINK_ENTRY0(a0, t6, v0, v1, a2);
    r.addiu(a1, a1, 28);
    r.addiu(t0, t0, card_sprite_rec::size);
    r.slt(v0, t0, t1);
    r.nop();
    r.nop();
    r.nop();
    BNE(v0, zero, 0x8013E474, r.nop());
  BLOCK(0x8013E5E4, 4)
    r.lui(v0, card_pk::main_hi);
    r.sw(a1, lo(card_pk::packet_ptr), v0);
    JAL(card_icon_anim, r.li(a0, 1));
  BLOCK(0x8013E5F4, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Animation step: for each of the four fe_card_icon_anims records, tick + 1; once tick
// (s16) passes delay, tick := 0 and the frame advances (wrapping to 0 at frames), and the
// icon's v := v_base + v_step x frame. a0 is not an input.
PSX_ROUTINE(8013EB14)
  BLOCK(0x8013EB14, 5)
    r.la(a0, fe_card_icon_anims);
    r.addiu(a3, a0, anims_size);
    r.la(t0, fe_card_icons);
  BLOCK(0x8013EB28, 9)
    r.lhu(v0, card_anim_rec::tick, a0);
    r.lh(v1, card_anim_rec::delay, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, card_anim_rec::tick, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013EBB8, r.nop());
  BLOCK(0x8013EB4C, 10)                            // next frame
    r.sh(zero, card_anim_rec::tick, a0);
    r.lhu(v0, card_anim_rec::frame, a0);
    r.lh(v1, card_anim_rec::frames, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, card_anim_rec::frame, a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8013EB78, r.nop());
  BLOCK(0x8013EB74, 1)
    r.sh(zero, card_anim_rec::frame, a0);
  BLOCK(0x8013EB78, 16)                            // the icon's texture v of that frame
    r.lhu(v0, card_anim_rec::v_step, a0);
    r.lhu(v1, card_anim_rec::frame, a0);
    r.nop();
    r.mult(v0, v1);
    r.lhu(a1, card_anim_rec::v_base, a0);
    r.lh(a2, card_anim_rec::sprite, a0);
    r.mflo(v0);
    r.addu(v0, a1, v0);
    r.sll(v1, a2, 2);
    r.addu(v1, v1, a2);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, a2);
    r.sll(v1, v1, 1);                              // 22 x sprite
    r.addu(v1, v1, t0);
    r.sh(v0, card_sprite_rec::v, v1);
    r.nop();
  BLOCK(0x8013EBB8, 4)
    r.addiu(a0, a0, card_anim_rec::size);
    r.slt(v0, a0, a3);
    BNE(v0, zero, 0x8013EB28, r.nop());
  BLOCK(0x8013EBC8, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// Button marks of page 29: two raw-texture 19 x 17 sprites at (100, 216) and (220, 216),
// then a draw mode (page x 448, y 256) that the GPU meets before both; 48 bytes.
PSX_ROUTINE(8013EBD0)
  BLOCK(0x8013EBD0, 79)
    r.lui(t6, card_pk::main_hi);
    r.lw(a1, lo(card_pk::packet_ptr), t6);
    r.li(v0, fe_button_mark_clut0);
    r.sh(v0, 14, a1);
    r.li(v0, 100);
    r.sh(v0, 8, a1);
    r.li(v1, 216);
    r.sh(v1, 10, a1);
    r.li(t0, 4);
    r.sb(t0, 3, a1);
    r.li(t1, gp0_sprite_raw);
    r.sb(t1, 7, a1);
    r.li(t2, 19);
    r.sh(t2, 16, a1);
    r.li(t3, 17);
    r.sh(t3, 18, a1);
    r.sb(zero, 12, a1);
    r.li(v0, 152);
    r.sb(v0, 13, a1);
    r.lw(a2, lo(card_pk::buf_index), t6);
    r.nop();
    FB_TIMES_BUF(t4, a2);
    r.addiu(a3, t6, lo(card_pk::ot_entry0));
    r.addu(t4, t4, a3);
    OT_LINK(a1, t4, t5, a2);
    r.addiu(a0, a1, 20);                           // second mark
    r.li(v0, fe_button_mark_clut1);
    r.sh(v0, 14, a0);
    r.li(v0, 220);
    r.sh(v0, 8, a0);
    r.sh(v1, 10, a0);
    r.sb(t0, 3, a0);
    r.sb(t1, 7, a0);
    r.sh(t2, 16, a0);
    r.sh(t3, 18, a0);
    r.sb(zero, 12, a0);
    r.li(v0, 128);
    r.sb(v0, 13, a0);
    r.lw(a2, lo(card_pk::buf_index), t6);
    r.nop();
    FB_TIMES_BUF(t4, a2);
    r.addu(t4, t4, a3);
    OT_LINK(a0, t4, t5, a2);
    r.addiu(a0, a1, 40);                           // draw mode for both
    r.li(v0, 1);
    r.sb(v0, 3, a0);
    r.li(v0, gp0_draw_mode_button_marks);
    r.sw(v0, 4, a0);
    r.lw(a2, lo(card_pk::buf_index), t6);
    r.nop();
    FB_TIMES_BUF(t4, a2);
    r.addu(t4, t4, a3);
    OT_LINK(a0, t4, t5, a2);
    r.addiu(a1, a1, 48);
    r.sw(a1, lo(card_pk::packet_ptr), t6);
    JR(ra, r.move(v0, zero));
PSX_END
