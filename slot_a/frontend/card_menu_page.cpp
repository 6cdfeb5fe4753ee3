// Card menu page (guest 0x8013888C): one frame of the memory-card menu. The five-item menu
// with its cursor box, the four save slots (a row for each slot that holds a save, the
// empty-slot texts for the others), the mode texts, four button icons with their draw-mode
// packet, the banner across the selected slot while the cursor is in the slot list, the
// picture of each saved slot, the strip down the right-hand side, the standard window and
// the 3D backdrop. Reads no input; writes only packets and the packet cursor; v0 = 0.
//
// The quads (GP0 0x2D, 40 bytes) and the draw-mode packet go to the head of entry 0 of
// the current frame buffer's ordering table, so within that entry the strip is drawn
// first, then the pictures, the banner, the draw-mode packet and the icons.
//
// Frame: 32 bytes, s0 at sp+16, s1 at sp+20, ra at sp+24. s1 is the slot (and later the
// tile) number; s0 is gv_card_buf + 1952 s in the slot loop, then 0x80140000 (the base of
// the front-end words), then gv_main. The picture and strip loops make no call; the quad
// under construction is re-read from the packet cursor for each group of its fields.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t card_menu_items = 0x8013FC2C;   // a0 = selected item, a1 = five enable flags
constexpr uint32_t slot_row = 0x80138DC0;          // a0 = 0 (list row), a1 = slot
constexpr uint32_t empty_slot_texts = 0x801400F4;  // a0 = slot
constexpr uint32_t mode_texts = 0x80140074;        // a0 = mode
constexpr uint32_t draw_icon = 0x8013946C;         // a0 = icon, a1 = x, a2 = y
constexpr uint32_t slot_banner = 0x80139570;       // a0 = x, a1 = y
constexpr uint32_t standard_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr int16_t ot_entry0 = main_rec::buf + frame_buf_rec::ot;   // from gv_main
constexpr uint32_t card_status_slot = gv_card_status + card_status_rec::slot;
}  // namespace

// 9 instructions: v1 := gv_main + 16504 x main_rec.buf_index, so that ot_entry0(v1) is entry 0
// of the current buffer's ordering table; v0 := that entry. s0 = gv_main.
#define MENU_ENTRY0_OF_BUF                                                            \
    r.lw(v0, main_rec::buf_index, s0);                                                \
    r.nop();                                                                          \
    r.sll(v1, v0, 4);                                                                 \
    r.subu(v1, v1, v0);                                                               \
    r.sll(v1, v1, 3);                                                                 \
    r.sll(v0, v0, 14);                                                                \
    r.addu(v1, v1, v0);                        /* 16504 * buf_index */                \
    r.addu(v1, s0, v1);                                                               \
    r.lw(v0, ot_entry0, v1)

// 87 instructions: the rest of a picture or strip tile once its corners are in registers
// (x t0 left, t1 right; y t2 top, t3 bottom) and a2 points at its texture descriptor (+0
// colour table, +2 u, +3 v). The quad at the packet cursor (re-read into a3 for each group
// of fields) gets its tag count and command, its corners, texture coordinates spanning DU
// x DV texels from the descriptor's corner, the colour table and texture page TPAGE; it is
// linked at the head of entry 0 of the current buffer, and the cursor moves past it.
// s0 = gv_main.
#define MENU_TEX_QUAD(DU, DV, TPAGE)                                                  \
    r.li(v0, 9);                                                                      \
    r.sb(v0, 3, a3);                           /* nine words follow the tag */        \
    r.li(v0, gp0_quad_tex_raw);                                                       \
    r.sb(v0, 7, a3);                                                                  \
    r.lw(a3, main_rec::packet_ptr, s0);                                               \
    r.nop();                                                                          \
    r.sh(t0, 8, a3);                           /* left, top */                        \
    r.sh(t2, 10, a3);                                                                 \
    r.sh(t1, 16, a3);                          /* right, top */                       \
    r.sh(t2, 18, a3);                                                                 \
    r.sh(t0, 24, a3);                          /* left, bottom */                     \
    r.sh(t3, 26, a3);                                                                 \
    r.sh(t1, 32, a3);                          /* right, bottom */                    \
    r.sh(t3, 34, a3);                                                                 \
    r.lw(a3, main_rec::packet_ptr, s0);                                               \
    r.nop();                                                                          \
    r.lbu(v0, 2, a2);                                                                 \
    r.nop();                                                                          \
    r.sb(v0, 12, a3);                                                                 \
    r.lbu(v0, 3, a2);                                                                 \
    r.nop();                                                                          \
    r.sb(v0, 13, a3);                                                                 \
    r.lbu(v0, 2, a2);                                                                 \
    r.nop();                                                                          \
    r.addiu(v0, v0, DU);                                                              \
    r.sb(v0, 20, a3);                                                                 \
    r.lbu(v0, 3, a2);                                                                 \
    r.nop();                                                                          \
    r.sb(v0, 21, a3);                                                                 \
    r.lbu(v0, 2, a2);                                                                 \
    r.nop();                                                                          \
    r.sb(v0, 28, a3);                                                                 \
    r.lbu(v0, 3, a2);                                                                 \
    r.nop();                                                                          \
    r.addiu(v0, v0, DV);                                                              \
    r.sb(v0, 29, a3);                                                                 \
    r.lbu(v0, 2, a2);                                                                 \
    r.nop();                                                                          \
    r.addiu(v0, v0, DU);                                                              \
    r.sb(v0, 36, a3);                                                                 \
    r.lbu(v0, 3, a2);                                                                 \
    r.nop();                                                                          \
    r.addiu(v0, v0, DV);                                                              \
    r.sb(v0, 37, a3);                                                                 \
    r.lw(a3, main_rec::packet_ptr, s0);                                               \
    r.nop();                                                                          \
    r.lhu(v0, 0, a2);                                                                 \
    r.nop();                                                                          \
    r.sh(v0, 14, a3);                          /* colour table */                     \
    r.li(v0, TPAGE);                                                                  \
    r.sh(v0, 22, a3);                          /* texture page */                     \
    r.lw(a3, main_rec::packet_ptr, s0);                                               \
    r.nop();                                                                          \
    MENU_ENTRY0_OF_BUF;                                                               \
    r.lui(a0, 0x00FF);                                                                \
    r.ori(a0, a0, 0xFFFF);                                                            \
    r.and_(v0, v0, a0);                                                               \
    r.lw(a1, 0, a3);                                                                  \
    r.lui(at, 0xFF00);                                                                \
    r.and_(a1, a1, at);                                                               \
    r.or_(a1, a1, v0);                                                                \
    r.sw(a1, 0, a3);                           /* the quad takes the entry's link */  \
    MENU_ENTRY0_OF_BUF;                                                               \
    r.and_(a1, a3, a0);                                                               \
    r.and_(v0, v0, at);                                                               \
    r.or_(v0, v0, a1);                                                                \
    r.sw(v0, ot_entry0, v1);                   /* the entry points at the quad */     \
    r.lw(v0, main_rec::packet_ptr, s0);                                               \
    r.nop();                                                                          \
    r.addiu(v0, v0, fe_quad_packet_size);                                             \
    r.sw(v0, main_rec::packet_ptr, s0)

PSX_ROUTINE(8013888C, 801388B4, 801388D4, 801388E4, 80138908, 80138918, 80138928, 80138948,
            80138960, 80138970, 80138A1C, 80138DA0, 80138DA8)
  BLOCK(0x8013888C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    r.lui(a1, hi(fe_menu_index));
    r.lh(a0, lo(fe_menu_index), a1);
    r.move(s1, zero);
    r.lui(s0, hi(gv_card_buf));
    JAL(card_menu_items, r.addiu(a1, a1, lo(fe_item_enabled)));
  BLOCK(0x801388B4, 1)
    r.addiu(s0, s0, lo(gv_card_buf));
  BLOCK(0x801388B8, 4)                     // slot s: its row, or the empty-slot texts
    r.lh(v0, card_buf_head_size + card_slot_rec::state, s0);
    r.nop();
    BGEZ(v0, 0x801388DC, r.move(a1, s1));
  BLOCK(0x801388C8, 3)
    r.sll(a0, s1, 16);
    JAL(empty_slot_texts, r.sra(a0, a0, 16));
  BLOCK(0x801388D4, 2)
    J(0x801388E4, r.nop());
  BLOCK(0x801388DC, 2)
    JAL(slot_row, r.move(a0, zero));
  BLOCK(0x801388E4, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, 4);
    BNE(v0, zero, 0x801388B8, r.addiu(s0, s0, card_slot_rec::size));
  BLOCK(0x801388F4, 5)                     // mode texts
    r.lui(s0, hi(fe_slot_mode));
    r.lh(a0, lo(fe_slot_mode), s0);
    r.nop();
    JAL(mode_texts, r.nop());
  BLOCK(0x80138908, 4)                     // button icons 0 and 1
    r.move(a0, zero);
    r.li(a1, 25);
    JAL(draw_icon, r.li(a2, 124));
  BLOCK(0x80138918, 4)
    r.li(a0, 1);
    r.li(a1, 45);
    JAL(draw_icon, r.li(a2, 124));
  BLOCK(0x80138928, 4)                     // icons 2 and 3 in the slot list, else 4 and 5
    r.lh(v0, lo(fe_slot_mode), s0);
    r.li(v1, 1);
    BNE(v0, v1, 0x80138954, r.li(a1, 25));
  BLOCK(0x80138938, 4)
    r.li(a0, 2);
    r.li(a2, 170);
    JAL(draw_icon, r.nop());
  BLOCK(0x80138948, 3)
    r.li(a0, 3);
    J(0x80138968, r.li(a1, 45));
  BLOCK(0x80138954, 3)
    r.li(a0, 4);
    JAL(draw_icon, r.li(a2, 170));
  BLOCK(0x80138960, 2)
    r.li(a0, 5);
    r.li(a1, 50);
  BLOCK(0x80138968, 2)
    JAL(draw_icon, r.li(a2, 170));
  BLOCK(0x80138970, 35)                    // the icons' draw-mode packet
    r.lui(s0, hi(gv_main));
    r.addiu(s0, s0, lo(gv_main));
    r.lw(a0, main_rec::packet_ptr, s0);
    r.li(v0, 1);
    r.sb(v0, 3, a0);                       // one word follows the tag
    r.lui(v0, hi(gp0_draw_mode_card_page));
    r.ori(v0, v0, lo(gp0_draw_mode_card_page));
    r.sw(v0, 4, a0);
    r.lw(v0, main_rec::buf_index, s0);
    r.ori(v1, zero, frame_buf_rec::size);
    r.mult(v0, v1);
    r.lui(t0, 0x00FF);
    r.ori(t0, t0, 0xFFFF);
    r.move(v1, s0);
    r.mflo(v0);
    r.addu(v1, v1, v0);
    r.lw(v0, ot_entry0, v1);
    r.lw(a1, 0, a0);
    r.and_(v0, v0, t0);
    r.lui(at, 0xFF00);
    r.and_(a1, a1, at);
    r.or_(a1, a1, v0);
    r.sw(a1, 0, a0);
    r.lw(v0, ot_entry0, v1);
    r.and_(a2, a0, t0);
    r.and_(v0, v0, at);
    r.or_(v0, v0, a2);
    r.sw(v0, ot_entry0, v1);
    r.addiu(a0, a0, 8);
    r.sw(a0, main_rec::packet_ptr, s0);
    r.lui(v0, hi(fe_slot_mode));           // the banner only in the slot list
    r.lh(v1, lo(fe_slot_mode), v0);
    r.li(v0, 1);
    BNE(v1, v0, 0x80138A1C, r.nop());
  BLOCK(0x801389FC, 8)                     // banner at (96, 24 + 48 slot)
    r.lui(v0, hi(card_status_slot));
    r.lh(v0, lo(card_status_slot), v0);
    r.li(a0, 96);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 4);
    JAL(slot_banner, r.addiu(a1, v1, 24));
  BLOCK(0x80138A1C, 1)                     // the pictures of the saved slots
    r.move(s1, zero);
  BLOCK(0x80138A20, 9)
    r.sll(v0, s1, 4);
    r.subu(v0, v0, s1);
    r.sll(v0, v0, 3);                      // 120 s
    r.lui(at, hi(fe_slot_info + slot_info_rec::picture));
    r.addu(at, at, v0);
    r.lh(v0, lo(fe_slot_info + slot_info_rec::picture), at);
    r.nop();
    BLTZ(v0, 0x80138BFC, r.nop());
  BLOCK(0x80138A44, 11)
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 5);
    r.sll(v1, s1, 11);
    r.subu(v0, v1, v0);                    // 1952 s
    r.lui(at, hi(gv_card_slots + card_slot_rec::state));
    r.addu(at, at, v0);
    r.lh(v0, lo(gv_card_slots + card_slot_rec::state), at);
    r.nop();
    BLTZ(v0, 0x80138BFC, r.nop());
  BLOCK(0x80138A70, 99)                    // picture s: 64 x 32 at (288, 32 + 48 s), page 0x87
    r.lw(a3, main_rec::packet_ptr, s0);          // q
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 4);                          // 48 s
    r.addiu(t2, v0, 32);                       // top
    r.addiu(t3, v0, 64);                       // bottom
    r.li(t0, 288);
    r.li(t1, 352);
    r.sll(v0, s1, 2);
    r.lui(a2, hi(fe_bar_tex_pictures));
    r.addiu(a2, a2, lo(fe_bar_tex_pictures));
    r.addu(a2, a2, v0);                        // descriptor 11 + s
    MENU_TEX_QUAD(63, 31, fe_tpage_pictures);
  BLOCK(0x80138BFC, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, 4);
    BNE(v0, zero, 0x80138A20, r.nop());
  BLOCK(0x80138C0C, 1)                     // the strip: fifteen 80 x 16 tiles at x 280
    r.move(s1, zero);
  BLOCK(0x80138C10, 98)
    r.lw(a3, main_rec::packet_ptr, s0);          // q
    r.sll(t2, s1, 4);                          // top
    r.addiu(t3, t2, 16);                       // bottom
    r.li(t0, 280);
    r.li(t1, 360);
    r.lui(a2, hi(fe_bar_tex_strip));
    r.addiu(a2, a2, lo(fe_bar_tex_strip));
    MENU_TEX_QUAD(79, 15, fe_tpage_strip);
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, 15);
    BNE(v0, zero, 0x80138C10, r.nop());
  BLOCK(0x80138D98, 2)
    JAL(standard_window, r.move(a0, zero));
  BLOCK(0x80138DA0, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x80138DA8, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
