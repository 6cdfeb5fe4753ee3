// One frame of the name-entry screen (guest 0x8013BC64), drawn by the front-end menu machine
// before the editor step runs: the cursor box on the selected cell, the page labels, the
// five name characters, the character grid of the page (the selected cell two pixels higher
// in the other palette), five shaded bars under the name (the one under the next input
// position warm, the others cold), two arrow triangles, six button icons that drop by their
// press counters, the draw mode of the icons' texture page, the frame window and the
// backdrop. It keeps no state: everything comes from name_entry_rec and fe_name_chars.
//
// Grid geometry of cell c (signed divisions by reciprocal multiplies): pages 0 and 1 have 15
// columns in three groups of five, x = 16 col + 20 (col / 5) + 50, y = 20 row + 62; the
// other pages 11 columns, x = 16 col + 100, y = 20 row + 82.
//
// The bars and triangles are built field by field at main_rec.packet_ptr, re-read before
// every store, and linked onto ordering-table entry 0 of the current buffer
// (card_packets.h); the bar loop keeps its constants in registers, which the triangles use
// again. Frame 56 bytes: s0 +24 .. s5 +44, ra +48; sp+16 holds a one-character string.
#include "card_packets.h"
#include "guest/frontend/name_entry.h"
#include "guest/frontend/text_lines.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t draw_text = 0x80136000;      // a0 = string, a1 = x, a2 = y, a3 = palette
constexpr uint32_t draw_icon = 0x8013946C;      // a0 = icon, a1 = x, a2 = y
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;

constexpr uint16_t upper = 0x8014;
constexpr int16_t ne_lo(uint32_t field) { return lo(name_entry + field); }
constexpr int16_t press_lo(uint32_t i) { return lo(name_entry + name_entry_rec::press + 2 * i); }
static_assert(hi(name_entry) == upper && hi(name_entry + name_entry_rec::press + 8) == upper &&
              hi(fe_name_chars) == upper && hi(fe_name_labels) == upper);
constexpr int16_t ptr_lo = lo(card_pk::packet_ptr);

constexpr uint8_t gp0_shaded_quad = 0x38;   // four-point Gouraud-shaded polygon, opaque
constexpr uint8_t gp0_shaded_tri = 0x31;    // three-point Gouraud-shaded polygon (raw-texture bit set)
constexpr uint32_t gp0_draw_mode_icons = 0xE1000217;
constexpr int16_t bar_size = 36, tri_size = 28, mode_size = 8;
}  // namespace

// One field store of a constant (the cursor is re-read before every store).
#define NS_STORE_CONST(op, value, off) \
    r.lw(v0, ptr_lo, s1);              \
    r.li(v1, value);                   \
    r.op(v1, off, v0)
// One field store of a register.
#define NS_STORE_REG(op, reg, off) \
    r.lw(v0, ptr_lo, s1);          \
    r.nop();                       \
    r.op(reg, off, v0)
// The 17 field stores of an arrow triangle: tag, command, three vertices, then the
// colours (200, 220, 245), (40, 70, 230), (60, 70, 196) from the bar loop's registers.
#define NS_TRIANGLE(x0, y0, x1, y1, x2, y2)     \
    NS_STORE_CONST(sb, 6, 3);                   \
    NS_STORE_CONST(sb, gp0_shaded_tri, 7);      \
    NS_STORE_CONST(sh, x0, 8);                  \
    NS_STORE_REG(sh, t2, 10); /* y0 = 200 */    \
    NS_STORE_CONST(sh, x1, 16);                 \
    NS_STORE_CONST(sh, y1, 18);                 \
    NS_STORE_CONST(sh, x2, 24);                 \
    NS_STORE_CONST(sh, y2, 26);                 \
    NS_STORE_REG(sb, t2, 4);                    \
    NS_STORE_REG(sb, t1, 5);                    \
    NS_STORE_REG(sb, t0, 6);                    \
    NS_STORE_REG(sb, t5, 12);                   \
    NS_STORE_REG(sb, t4, 13);                   \
    NS_STORE_REG(sb, t3, 14);                   \
    NS_STORE_REG(sb, t7, 20);                   \
    NS_STORE_REG(sb, t4, 21);                   \
    NS_STORE_REG(sb, t6, 22)
// 14 instructions: the packet at the cursor onto entry 0 of the current buffer.
#define NS_LINK                \
    r.lw(a0, ptr_lo, s1);      \
    CARD_LINK_ENTRY0(a0, s1, v0, v1, s5)

// 5 instructions: v1 := name_entry_rec.cursor, sign-extended.
#define NS_CURSOR_TO_V1                                \
    r.lui(v1, upper);                                  \
    r.lhu(v1, ne_lo(name_entry_rec::cursor), v1);      \
    r.nop();                                           \
    r.sll(v1, v1, 16);                                 \
    r.sra(v1, v1, 16)
// 3 instructions: D := 20 S (the grid's row pitch and its column groups' spacing).
#define NS_TIMES20(D, S)           \
    r.sll(D, S, 2);                \
    r.addu(D, D, S);               \
    r.sll(D, D, 2)
// Signed division by the reciprocal multiply, the reciprocal in v0 (v0 is clobbered).
// 6 instructions: Q := N / 15 (reciprocal 0x88888889, (high word + N) >> 3).
#define NS_QUOT15(N, Q)            \
    r.mult(N, v0);                 \
    r.sra(Q, N, 31);               \
    r.mfhi(v0);                    \
    r.addu(v0, v0, N);             \
    r.sra(v0, v0, 3);              \
    r.subu(Q, v0, Q)
// 5 instructions: Q := N / 5 or N / 11 (reciprocal 0x66666667 or 0x2E8BA2E9, high word >> 1),
// the sign of N through T.
#define NS_QUOT_SHIFT1(N, T, Q)    \
    r.mult(N, v0);                 \
    r.sra(T, N, 31);               \
    r.mfhi(v0);                    \
    r.sra(v0, v0, 1);              \
    r.subu(Q, v0, T)
// 4 instructions: the cursor moved past a packet of SIZE bytes.
#define NS_ADVANCE(size)           \
    r.lw(v0, ptr_lo, s1);          \
    r.nop();                       \
    r.addiu(v0, v0, size);         \
    r.sw(v0, ptr_lo, s1)
// One block of 5 at B: button icon ICON at x X, dropped from y Y by its press counter PRESS
// (read through s4 = 0x80140000).
#define NS_PRESSED_ICON(B, icon, x, y, press)        \
  BLOCK(B, 5)                                        \
    r.lh(v0, press_lo(press), s4);                   \
    r.li(a0, icon);                                  \
    r.li(a1, x);                                     \
    JAL(draw_icon, r.addiu(a2, v0, y));

PSX_ROUTINE(8013BC64, 8013BDA4, 8013BDB0, 8013BDEC, 8013BF2C, 8013C3DC, 8013C3F0, 8013C404, 8013C418, 8013C42C,
            8013C43C, 8013C4AC, 8013C4B4)
  BLOCK(0x8013BC64, 12)
    r.lui(v0, upper);
    r.lh(v0, ne_lo(name_entry_rec::page), v0);
    r.addiu(sp, sp, -56);
    r.sw(ra, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.slti(v0, v0, 2);
    BEQ(v0, zero, 0x8013BD30, r.sw(s0, 24, sp));
  BLOCK(0x8013BC94, 39)                          // box cell, 15 columns: v1 = x, v0 = y
    NS_CURSOR_TO_V1;
    r.lui(v0, 0x8888);                           // row = cursor / 15
    r.ori(v0, v0, 0x8889);
    NS_QUOT15(v1, a0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(v0, a0, 4);                            // column = cursor - 15 row
    r.subu(v0, v0, a0);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.lui(v0, 0x6666);                           // group = column / 5
    r.ori(v0, v0, 0x6667);
    NS_QUOT_SHIFT1(v1, a1, v0);
    r.sll(v1, v1, 4);                            // x = 16 column + 20 group + 50
    NS_TIMES20(a1, v0);
    r.addu(v1, v1, a1);
    r.addiu(v1, v1, 50);
    NS_TIMES20(v0, a0);                          // y = 20 row + 62
    r.addiu(v0, v0, 62);
    J(0x8013BD94, r.nop());
  BLOCK(0x8013BD30, 25)                          // box cell, 11 columns
    NS_CURSOR_TO_V1;
    r.lui(v0, 0x2E8B);                           // row = cursor / 11
    r.ori(v0, v0, 0xA2E9);
    NS_QUOT_SHIFT1(v1, a0, a0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(v0, a0, 1);                            // column = cursor - 11 row
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, a0);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 4);                            // x = 16 column + 100
    r.addiu(v1, v1, 100);
    NS_TIMES20(v0, a0);                          // y = 20 row + 82
    r.addiu(v0, v0, 82);
  BLOCK(0x8013BD94, 4)
    r.addiu(a0, v1, 8);
    r.addiu(a1, v0, -2);
    JAL(res_draw_cursor_box, r.li(a2, 32));
  BLOCK(0x8013BDA4, 3)                           // the page labels
    r.lui(a0, upper);
    JAL(fe_draw_name_labels, r.addiu(a0, a0, lo(fe_name_labels)));
  BLOCK(0x8013BDB0, 5)                           // the name: s0 = i, s1 = the name, s2 = sp+16, s3 = x
    r.move(s0, zero);
    r.li(s3, 174);
    r.lui(s1, upper);
    r.addiu(s1, s1, ne_lo(name_entry_rec::name));
    r.addiu(s2, sp, 16);
  BLOCK(0x8013BDC4, 10)
    r.addu(v0, s1, s0);
    r.lbu(v0, 0, v0);
    r.sb(zero, 17, sp);
    r.sb(v0, 16, sp);
    r.move(a0, s2);
    r.move(a1, s3);
    r.li(a2, 32);
    r.li(a3, 1);
    JAL(draw_text, r.addiu(s0, s0, 1));
  BLOCK(0x8013BDEC, 3)
    r.slti(v0, s0, name_entry_rec::name_typed);
    BNE(v0, zero, 0x8013BDC4, r.addiu(s3, s3, 16));
  BLOCK(0x8013BDF8, 5)                           // the grid, when the page has cells
    r.lui(v0, upper);
    r.lh(v0, ne_lo(name_entry_rec::cell_count), v0);
    r.nop();
    BLEZ(v0, 0x8013BF44, r.move(s0, zero));
  BLOCK(0x8013BE0C, 3)                           // s4 = 0x80140000, s1 = fe_name_chars + i
    r.lui(s4, upper);
    r.lui(s1, upper);
    r.addiu(s1, s1, lo(fe_name_chars));
  BLOCK(0x8013BE18, 5)                           // cell i: s3 = x, s5 = y
    r.lh(v0, ne_lo(name_entry_rec::page), s4);
    r.nop();
    r.slti(v0, v0, 2);
    BEQ(v0, zero, 0x8013BE9C, r.lui(v0, 0x8888));
  BLOCK(0x8013BE2C, 28)                          // 15 columns
    r.ori(v0, v0, 0x8889);
    NS_QUOT15(s0, v1);
    r.sll(v0, v1, 4);
    r.subu(v0, v0, v1);
    r.subu(a0, s0, v0);
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);
    NS_QUOT_SHIFT1(a0, a1, v0);
    r.sll(a0, a0, 4);
    NS_TIMES20(a1, v0);
    r.addu(a0, a0, a1);
    r.addiu(s3, a0, 50);
    NS_TIMES20(v0, v1);
    J(0x8013BEE4, r.addiu(s5, v0, 62));
  BLOCK(0x8013BE9C, 18)                          // 11 columns
    r.lui(v0, 0x2E8B);
    r.ori(v0, v0, 0xA2E9);
    NS_QUOT_SHIFT1(s0, v1, v1);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, v1);
    r.subu(a0, s0, v0);
    r.sll(a0, a0, 4);
    r.addiu(s3, a0, 100);
    NS_TIMES20(v0, v1);
    r.addiu(s5, v0, 82);
  BLOCK(0x8013BEE4, 10)                          // its character; raised when it is the cursor's
    r.lh(v1, ne_lo(name_entry_rec::page_base), s4);
    r.nop();
    r.addu(v1, v1, s1);
    // A cell whose page_base + i lies outside fe_name_chars has no character: it shows an
    // empty string instead of the bytes after the table, as the editor enters nothing there.
    if (r.get(v1) - fe_name_chars < fe_name_chars_size) {
        r.lbu(v1, 0, v1);
    } else {
        r.line();
        r.set(v1, 0);
        r.next();
    }
    r.sb(zero, 17, sp);
    r.sb(v1, 16, sp);
    r.lh(v0, ne_lo(name_entry_rec::cursor), s4);
    r.nop();
    BNE(s0, v0, 0x8013BF1C, r.move(a1, s3));
  BLOCK(0x8013BF0C, 4)
    r.addiu(a2, s5, -2);
    r.move(a3, zero);
    J(0x8013BF24, r.nop());
  BLOCK(0x8013BF1C, 2)
    r.move(a2, s5);
    r.li(a3, 1);
  BLOCK(0x8013BF24, 2)
    JAL(draw_text, r.move(a0, s2));
  BLOCK(0x8013BF2C, 6)                           // while i < cell_count (re-read)
    r.addiu(s0, s0, 1);
    r.lh(v0, ne_lo(name_entry_rec::cell_count), s4);
    r.addiu(s1, s1, 1);
    r.slt(v0, s0, v0);
    BNE(v0, zero, 0x8013BE18, r.nop());
  BLOCK(0x8013BF44, 18)                          // the bars: s0 = i, s1 = 0x800F0000, s2/s3 = left/right x
    r.move(s0, zero);
    r.lui(s1, card_pk::main_hi);
    r.li(s2, 176);
    r.li(s3, 188);
    r.lui(s4, upper);
    r.li(a1, 8);
    r.li(a2, 48);
    r.li(a3, 52);
    r.li(t0, 245);
    r.li(t1, 220);
    r.li(t2, 200);
    r.li(t3, 230);
    r.li(t4, 70);
    r.li(t5, 40);
    r.li(t6, 196);
    r.li(t7, 60);
    r.li(t8, 95);
    r.li(t9, 10);
  BLOCK(0x8013BF8C, 33)                          // tag, command and corners of bar i
    NS_STORE_REG(sb, a1, 3);
    NS_STORE_CONST(sb, gp0_shaded_quad, 7);
    NS_STORE_REG(sh, s2, 8);
    NS_STORE_REG(sh, a2, 10);
    NS_STORE_REG(sh, s3, 16);
    NS_STORE_REG(sh, a2, 18);
    NS_STORE_REG(sh, s2, 24);
    NS_STORE_REG(sh, a3, 26);
    NS_STORE_REG(sh, s3, 32);
    r.lh(v1, ne_lo(name_entry_rec::name_pos), s4);
    NS_STORE_REG(sh, a3, 34);
    BNE(s0, v1, 0x8013C0A0, r.lw(v0, ptr_lo, s1));
  BLOCK(0x8013C010, 36)                          // under the next input position: warm
    r.nop();
    r.sb(t0, 4, v0);
    NS_STORE_REG(sb, t1, 5);
    NS_STORE_REG(sb, t2, 6);
    NS_STORE_REG(sb, t3, 12);
    NS_STORE_REG(sb, t4, 13);
    NS_STORE_REG(sb, t5, 14);
    NS_STORE_REG(sb, t6, 20);
    NS_STORE_REG(sb, t4, 21);
    NS_STORE_REG(sb, t7, 22);
    NS_STORE_REG(sb, t8, 28);
    NS_STORE_REG(sb, t9, 29);
    r.lw(v0, ptr_lo, s1);
    r.nop();
    J(0x8013C130, r.sb(a1, 30, v0));
  BLOCK(0x8013C0A0, 36)                          // the others: cold (red and blue exchanged)
    NS_STORE_REG(sb, t2, 4);
    NS_STORE_REG(sb, t1, 5);
    NS_STORE_REG(sb, t0, 6);
    NS_STORE_REG(sb, t5, 12);
    NS_STORE_REG(sb, t4, 13);
    NS_STORE_REG(sb, t3, 14);
    NS_STORE_REG(sb, t7, 20);
    NS_STORE_REG(sb, t4, 21);
    NS_STORE_REG(sb, t6, 22);
    NS_STORE_REG(sb, a1, 28);
    NS_STORE_REG(sb, t9, 29);
    NS_STORE_REG(sb, t8, 30);
  BLOCK(0x8013C130, 24)                          // link, advance, next bar
    NS_LINK;
    NS_ADVANCE(bar_size);
    r.addiu(s0, s0, 1);
    r.addiu(s2, s2, 16);
    r.addiu(s3, s3, 16);
    r.slti(v0, s0, 5);
    BNE(v0, zero, 0x8013BF8C, r.nop());
  BLOCK(0x8013C190, 147)                         // the arrows, then icon 0
    NS_TRIANGLE(55, 200, 63, 192, 63, 208);
    NS_LINK;
    NS_ADVANCE(tri_size);
    NS_TRIANGLE(155, 200, 147, 208, 147, 192);
    NS_LINK;
    r.lw(v0, ptr_lo, s1);
    r.nop();
    r.addiu(v0, v0, tri_size);
    r.lui(v1, upper);
    r.lhu(v1, press_lo(name_press_cross), v1);
    r.nop();
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.move(a0, zero);
    r.li(a1, 268);
    r.addiu(a2, v1, 32);
    JAL(draw_icon, r.sw(v0, ptr_lo, s1));
  NS_PRESSED_ICON(0x8013C3DC, 1, 288, 32, name_press_circle)
  NS_PRESSED_ICON(0x8013C3F0, 3, 194, 192, name_press_square)
  NS_PRESSED_ICON(0x8013C404, 4, 34, 192, name_press_l1)
  NS_PRESSED_ICON(0x8013C418, 5, 156, 192, name_press_r1)
  BLOCK(0x8013C42C, 4)                           // icon 6
    r.li(a0, 6);
    r.li(a1, 271);
    JAL(draw_icon, r.li(a2, 192));
  BLOCK(0x8013C43C, 28)                          // the icons' draw mode, then the frame window
    r.li(v1, 1);
    r.lw(v0, ptr_lo, s1);
    r.nop();
    r.sb(v1, 3, v0);
    r.lw(v0, ptr_lo, s1);
    r.lui(v1, gp0_draw_mode_icons >> 16);
    r.ori(v1, v1, gp0_draw_mode_icons & 0xFFFF);
    r.sw(v1, 4, v0);
    NS_LINK;
    NS_ADVANCE(mode_size);
    JAL(frame_window, r.li(a0, 3));
  BLOCK(0x8013C4AC, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x8013C4B4, 10)
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
