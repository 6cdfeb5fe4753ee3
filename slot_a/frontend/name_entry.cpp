// The name entry's set-up (guest 0x8013B550) and its editor step (guest 0x8013B6C4).
//
// The set-up runs once when the card-data step opens the name-entry page: the cursor on
// cell 0 of page 4 (44 cells in 11 columns, label flag 2 shown, 3 and 4 hidden), the
// return page taken from fe_card_page_arg, and the starting name: the 16 name bytes of
// the selected card slot's record (slot gv_card_status.slot, re-read for every byte), or,
// when that name is empty, the default text that 0x8013FD44 hands out with its byte 4 set
// to the slot's digit (glyph 107 + slot). Then the five press counters are cleared, [4]
// first. Frame 24 bytes: s0 at sp+16, ra at sp+20. s0 holds the slot number across the
// text call and then the copy index.
//
// The editor runs once per frame of the name-entry page (after its drawer): it counts the
// press counters down, acts on the first of start, circle/cross, square, R1, L1 that is
// newly pressed, then moves the cursor on a repeat word of exactly one direction. Start
// returns 1 at once; everything else returns 0. R1 and L1 change the page through the
// guest's own indirect jump through fe_name_next_tab / fe_name_prev_tab (the handlers are
// entries of this unit, the host comes back in at the one chosen). A cell whose index
// page_base + cursor lies outside fe_name_chars enters no character. Frame 24 bytes: s0
// (gv_input) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/name_entry.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t ne_cursor = name_entry + name_entry_rec::cursor;
constexpr uint32_t ne_name_pos = name_entry + name_entry_rec::name_pos;
constexpr uint32_t ne_page = name_entry + name_entry_rec::page;
constexpr uint32_t ne_page_base = name_entry + name_entry_rec::page_base;
constexpr uint32_t ne_cell_count = name_entry + name_entry_rec::cell_count;
constexpr uint32_t ne_columns = name_entry + name_entry_rec::columns;
constexpr uint32_t ne_return_page = name_entry + name_entry_rec::return_page;
constexpr uint32_t ne_name = name_entry + name_entry_rec::name;
constexpr uint32_t ne_press = name_entry + name_entry_rec::press;
constexpr uint32_t press_of(uint32_t i) { return ne_press + 2 * i; }
constexpr uint32_t label(uint32_t i) { return fe_name_labels + 2 * i; }

constexpr uint32_t default_name_text = 0x8013FD44;  // v0 = the default name's text (16 bytes)

// Buttons of the editor (input_rec.edge & input_rec.held).
constexpr uint16_t btn_start = 0x0800;
constexpr uint16_t btn_enter = 0x0060;   // circle or cross
constexpr uint16_t btn_circle = 0x0020;
constexpr uint16_t btn_square = 0x0080;
constexpr uint16_t btn_r1 = 0x0008;
constexpr uint16_t btn_l1 = 0x0004;

// Sounds (res_play_sound).
constexpr int16_t snd_move = 0;
constexpr int16_t snd_erase = 1;
constexpr int16_t snd_start = 2;
constexpr int16_t snd_enter = 3;
constexpr int16_t snd_page = 11;

// The pages' layouts.
constexpr int16_t wide_cells = 90, wide_columns = 15;      // pages 0 and 1
constexpr int16_t narrow_cells = 44, narrow_columns = 11;  // pages 2, 3 and 4
constexpr int16_t page1_base = 90, page2_base = 180, page3_base = 44;
constexpr int16_t start_page = 4;

constexpr uint32_t step3 = 0x8013BB08;       // cursor moves (0x8013BB0C with v0 = 0x1000 already set)
constexpr uint32_t step3_set = 0x8013BB0C;
constexpr uint32_t tail_label3 = 0x8013BB04;  // label flag 3 := v0 (at = its upper half), then the moves
constexpr uint32_t tail_label2 = 0x8013BA98;  // label flag 2 := v0, cursor := 0, then the moves
constexpr uint32_t tail_cursor0 = 0x8013BAA0; // cursor := 0, then the moves
constexpr uint32_t editor_exit = 0x8013BC54;
}  // namespace

// ---- set-up ----------------------------------------------------------------------------

// The body "accepts 0x8013B608, 0x8013B624, 0x8013B640, 0x8013B694, 0x8013B6A0 and 0x8013B6B0":
// the copy of a slot's own name (0x8013B648, 0x8013B654, 0x8013B690) is the plain entry's alone.
PSX_BODY_ACCEPTS(8013B550, 8013B608, 8013B624, 8013B640, 8013B694, 8013B6A0, 8013B6B0)
PSX_ROUTINE(8013B550, 8013B608)
  BLOCK(0x8013B550, 44)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(at, hi(ne_cursor));
    r.sh(zero, lo(ne_cursor), at);
    r.lui(at, hi(ne_name_pos));
    r.sh(zero, lo(ne_name_pos), at);
    r.lui(at, hi(ne_page_base));
    r.sh(zero, lo(ne_page_base), at);
    r.li(v0, start_page);
    r.lui(at, hi(ne_page));
    r.sh(v0, lo(ne_page), at);
    r.li(v0, narrow_columns);
    r.lui(at, hi(ne_columns));
    r.sh(v0, lo(ne_columns), at);
    r.li(v0, narrow_cells);
    r.lui(at, hi(ne_cell_count));
    r.sh(v0, lo(ne_cell_count), at);
    r.li(v0, 1);                                 // page 4's label shown, 3 and 4 hidden
    r.lui(at, hi(label(2)));
    r.sh(v0, lo(label(2)), at);
    r.li(v0, -1);
    r.lui(at, hi(label(3)));
    r.sh(v0, lo(label(3)), at);
    r.sh(v0, lo(label(4)), at);
    r.lui(v0, hi(fe_card_page_arg));
    r.lhu(v0, lo(fe_card_page_arg), v0);
    r.lui(at, hi(ne_return_page));
    r.sh(v0, lo(ne_return_page), at);
    r.lui(a1, hi(gv_card_status));
    r.addiu(a1, a1, lo(gv_card_status));
    r.lh(s0, card_status_rec::slot, a1);         // the slot, kept for the default name's digit
    r.lui(a0, hi(gv_card_buf));
    r.sll(v1, s0, 1);                            // slot * 1952 = (slot * 64 - slot * 3) * 32
    r.addu(v1, v1, s0);
    r.sll(v0, s0, 6);
    r.subu(v1, v0, v1);
    r.sll(v1, v1, 5);
    r.addiu(a0, a0, lo(gv_card_buf));
    r.addu(v1, v1, a0);
    r.lbu(v0, card_slot_rec::name + card_buf_head_size, v1);
    r.nop();
    BNE(v0, zero, 0x8013B648, r.nop());         // the slot has a name: copy it
  BLOCK(0x8013B600, 2)                           // no name: the default text
    JAL(default_name_text, r.nop());
  BLOCK(0x8013B608, 7)
    r.addiu(v1, s0, fe_glyph_one);               // byte 4: the slot's digit
    r.andi(v1, v1, 0xFF);
    r.move(a0, v0);
    r.sb(v1, 4, a0);
    r.move(s0, zero);
    r.lui(a2, hi(ne_name));
    r.addiu(a2, a2, lo(ne_name));
  BLOCK(0x8013B624, 7)                           // name[i] := text[i], i = 0..15
    r.addu(v1, a0, s0);
    r.lbu(v1, 0, v1);
    r.addu(v0, a2, s0);
    r.addiu(s0, s0, 1);
    r.slti(a1, s0, name_entry_rec::name_size);
    BNE(a1, zero, 0x8013B624, r.sb(v1, 0, v0));
  BLOCK(0x8013B640, 2)
    J(0x8013B694, r.li(v1, name_entry_rec::press_count - 1));
  BLOCK(0x8013B648, 3)                           // the slot's name
    r.move(s0, zero);
    r.lui(a2, hi(ne_name));
    r.addiu(a2, a2, lo(ne_name));
  BLOCK(0x8013B654, 15)                          // name[i] := slot name[i], the slot re-read each byte
    r.lh(v0, card_status_rec::slot, a1);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v0, v0, 6);
    r.subu(v1, v0, v1);
    r.sll(v1, v1, 5);
    r.addu(v1, v1, s0);
    r.addu(v1, v1, a0);
    r.lbu(v1, card_slot_rec::name + card_buf_head_size, v1);
    r.addu(v0, a2, s0);
    r.addiu(s0, s0, 1);
    r.slti(a3, s0, name_entry_rec::name_size);
    BNE(a3, zero, 0x8013B654, r.sb(v1, 0, v0));
  BLOCK(0x8013B690, 1)
    r.li(v1, name_entry_rec::press_count - 1);
  BLOCK(0x8013B694, 3)                           // press counters [4] down to [0] := 0
    r.lui(a0, hi(ne_press));
    r.addiu(a0, a0, lo(ne_press));
    r.addiu(a0, a0, 2 * (name_entry_rec::press_count - 1));
  BLOCK(0x8013B6A0, 4)
    r.sh(zero, 0, a0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013B6A0, r.addiu(a0, a0, -2));
  BLOCK(0x8013B6B0, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- editor step -------------------------------------------------------------------------

// A page handler's stores: page, page_base, cell_count, columns (the handlers to pages 0-2).
#define NE_STORE(reg, addr)         \
    r.lui(at, hi(addr));            \
    r.sh(reg, lo(addr), at)
#define NE_SET(value, addr)         \
    r.li(v0, value);                \
    NE_STORE(v0, addr)

// The page-change button: its press counter, then the page table's handler for the page.
#define NE_PAGE_BUTTON(test_blk, counter, jump_blk, table)   \
  BLOCK(test_blk, 8)                                         \
    r.lui(v1, hi(ne_page));                                  \
    r.lh(v1, lo(ne_page), v1);                               \
    r.li(v0, name_press_start);                              \
    NE_STORE(v0, press_of(counter));                         \
    r.sltiu(v0, v1, fe_name_pages);                          \
    BEQ(v0, zero, step3_set, r.li(v0, pad_up));              \
  BLOCK(jump_blk, 7)                                         \
    r.sll(v0, v1, 2);                                        \
    r.lui(at, hi(table));                                    \
    r.addu(at, at, v0);                                      \
    r.lw(v0, lo(table), at);                                 \
    r.nop();                                                 \
    JR(v0, r.nop());

// Page handlers that R1's and L1's page tables both carry; the one left hides its label
// flag HIDE. Each goes on with the cursor moves. To page 1: 17 instructions at B (the
// page base 90 serves as the cell count too).
#define NE_TO_PAGE1(B, HIDE)                                 \
  BLOCK(B, 17)                                               \
    r.li(v1, 1);                                             \
    NE_STORE(v1, ne_page);                                   \
    NE_SET(page1_base, ne_page_base);                        \
    NE_STORE(v0, ne_cell_count);                             \
    NE_SET(wide_columns, ne_columns);                        \
    NE_SET(-1, label(HIDE));                                 \
    r.lui(at, hi(label(3)));                                 \
    J(tail_cursor0, r.sh(v1, lo(label(3)), at));

// To page 2: 19 instructions at B.
#define NE_TO_PAGE2(B, HIDE)                                 \
  BLOCK(B, 19)                                               \
    NE_SET(2, ne_page);                                      \
    NE_SET(page2_base, ne_page_base);                        \
    NE_SET(narrow_cells, ne_cell_count);                     \
    NE_SET(narrow_columns, ne_columns);                      \
    NE_SET(-1, label(HIDE));                                 \
    r.li(v0, 1);                                             \
    r.lui(at, hi(label(4)));                                 \
    J(tail_cursor0, r.sh(v0, lo(label(4)), at));

// To page 4: 11 instructions at B; label flag 2 shown, 3 hidden.
#define NE_TO_PAGE4(B)                                       \
  BLOCK(B, 11)                                               \
    NE_SET(4, ne_page);                                      \
    NE_STORE(zero, ne_page_base);                            \
    NE_SET(1, label(2));                                     \
    r.li(v0, -1);                                            \
    J(tail_label3, r.lui(at, hi(label(3))));

// The body "accepts the same list from 0x8013B734 on, without the button-test blocks
// 0x8013B73C, 0x8013B744, 0x8013B7E8, 0x8013B7F0, 0x8013B840, 0x8013B848, 0x8013B984 and
// 0x8013B98C, which only the plain entry reaches".
PSX_BODY_ACCEPTS(8013B6C4,
                 8013B734, 8013B74C, 8013B770, 8013B7AC, 8013B7B0, 8013B7CC, 8013B7D8, 8013B7F8, 8013B830,
                 8013B834, 8013B850, 8013B870, 8013B88C, 8013B8D0, 8013B91C, 8013B958, 8013B994, 8013B9B4,
                 8013B9D0, 8013BA14, 8013BA60, 8013BA98, 8013BAA0, 8013BAAC, 8013BAD8, 8013BB04, 8013BB08,
                 8013BB0C, 8013BB1C, 8013BB24, 8013BB48, 8013BB5C, 8013BB60, 8013BB70, 8013BB78, 8013BBB0,
                 8013BBBC, 8013BBCC, 8013BBD4, 8013BC00, 8013BC04, 8013BC14, 8013BC1C, 8013BC3C, 8013BC54)
PSX_ROUTINE(8013B6C4,
            8013B734, 8013B74C, 8013B7F8, 8013B850, 8013B994, 8013BB24, 8013BB78, 8013BBD4, 8013BC1C,
            8013B88C, 8013B8D0, 8013B91C, 8013B958, 8013B9D0, 8013BA14, 8013BA60, 8013BAAC, 8013BAD8)
  BLOCK(0x8013B6C4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    r.move(a1, zero);
    r.lui(a0, hi(ne_press));
    r.addiu(a0, a0, lo(ne_press));
  BLOCK(0x8013B6DC, 4)                           // each press counter: > 0 counts down, else 0
    r.lh(v1, 0, a0);
    r.addiu(a1, a1, 1);
    BLEZ(v1, 0x8013B6F4, r.addiu(a0, a0, 2));
  BLOCK(0x8013B6EC, 2)
    J(0x8013B6F8, r.addiu(v0, v1, -1));
  BLOCK(0x8013B6F4, 1)
    r.move(v0, zero);
  BLOCK(0x8013B6F8, 4)
    r.sh(v0, -2, a0);
    r.slti(v1, a1, name_entry_rec::press_count);
    BNE(v1, zero, 0x8013B6DC, r.nop());
  BLOCK(0x8013B708, 9)                           // v1 = the buttons newly pressed
    r.lui(s0, hi(gv_input));
    r.addiu(s0, s0, lo(gv_input));
    r.lw(v0, input_rec::edge, s0);
    r.lw(v1, input_rec::held, s0);
    r.nop();
    r.and_(v1, v0, v1);
    r.andi(v0, v1, btn_start);
    BEQ(v0, zero, 0x8013B73C, r.andi(v0, v1, btn_enter));
  BLOCK(0x8013B72C, 2)                           // start: the name is finished
    JAL(res_play_sound, r.li(a0, snd_start));
  BLOCK(0x8013B734, 2)
    J(editor_exit, r.li(v0, 1));
  BLOCK(0x8013B73C, 2)
    BEQ(v0, zero, 0x8013B7E8, r.andi(v0, v1, btn_square));
  BLOCK(0x8013B744, 2)                           // circle or cross: enter the highlighted character
    JAL(res_play_sound, r.li(a0, snd_enter));
  BLOCK(0x8013B74C, 9)
    r.lui(v0, hi(ne_page_base));
    r.lh(v0, lo(ne_page_base), v0);
    r.lui(v1, hi(ne_cursor));
    r.lh(v1, lo(ne_cursor), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sltiu(v1, v0, fe_name_chars_size);       // a cell outside the table enters nothing
    BEQ(v1, zero, 0x8013B7B0, r.lui(a0, hi(ne_name_pos)));
  BLOCK(0x8013B770, 15)
    r.lh(a0, lo(ne_name_pos), a0);
    r.lui(at, hi(fe_name_chars));
    r.addu(at, at, v0);
    r.lbu(v0, lo(fe_name_chars), at);
    r.lui(at, hi(ne_name));
    r.addu(at, at, a0);
    r.sb(v0, lo(ne_name), at);
    r.addiu(a0, a0, 1);
    r.lui(v1, hi(ne_name_pos));
    r.sh(a0, lo(ne_name_pos), v1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.slti(a0, a0, name_entry_rec::name_typed);
    BNE(a0, zero, 0x8013B7B0, r.li(v0, name_entry_rec::name_typed - 1));
  BLOCK(0x8013B7AC, 1)                           // past the fifth: further characters overwrite it
    r.sh(v0, lo(ne_name_pos), v1);
  BLOCK(0x8013B7B0, 7)                           // the circle's or the cross's counter
    r.lw(v0, input_rec::edge, s0);
    r.lw(v1, input_rec::held, s0);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, btn_circle);
    BEQ(v0, zero, 0x8013B7D8, r.li(v0, name_press_start));
  BLOCK(0x8013B7CC, 3)
    r.lui(at, hi(press_of(name_press_circle)));
    J(step3, r.sh(v0, lo(press_of(name_press_circle)), at));
  BLOCK(0x8013B7D8, 4)
    NE_STORE(v0, press_of(name_press_cross));
    J(step3_set, r.li(v0, pad_up));
  BLOCK(0x8013B7E8, 2)
    BEQ(v0, zero, 0x8013B840, r.andi(v0, v1, btn_r1));
  BLOCK(0x8013B7F0, 2)                           // square: blank the character at name_pos, step back
    JAL(res_play_sound, r.li(a0, snd_erase));
  BLOCK(0x8013B7F8, 14)
    r.lui(v0, hi(ne_name_pos));
    r.lh(v0, lo(ne_name_pos), v0);
    r.li(v1, fe_name_blank);
    r.lui(at, hi(ne_name));
    r.addu(at, at, v0);
    r.sb(v1, lo(ne_name), at);
    r.lui(v1, hi(ne_name_pos));
    r.lhu(v0, lo(ne_name_pos), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(ne_name_pos), v1);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013B834, r.li(v0, name_press_start));
  BLOCK(0x8013B830, 1)
    r.sh(zero, lo(ne_name_pos), v1);
  BLOCK(0x8013B834, 3)
    r.lui(at, hi(press_of(name_press_square)));
    J(step3, r.sh(v0, lo(press_of(name_press_square)), at));
  BLOCK(0x8013B840, 2)
    BEQ(v0, zero, 0x8013B984, r.andi(v0, v1, btn_l1));
  BLOCK(0x8013B848, 2)                           // R1: next page
    JAL(res_play_sound, r.li(a0, snd_page));
  NE_PAGE_BUTTON(0x8013B850, name_press_r1, 0x8013B870, fe_name_next_tab)

  // ---- page handlers (targets of the two page tables) ----
  NE_TO_PAGE1(0x8013B88C, 2)
  NE_TO_PAGE2(0x8013B8D0, 3)
  BLOCK(0x8013B91C, 15)                          // to page 0
    NE_STORE(zero, ne_page);
    NE_STORE(zero, ne_page_base);
    NE_SET(wide_cells, ne_cell_count);
    NE_SET(wide_columns, ne_columns);
    NE_SET(-1, label(4));
    J(tail_label2, r.li(v0, 1));
  NE_TO_PAGE4(0x8013B958)
  BLOCK(0x8013B984, 2)
    BEQ(v0, zero, step3_set, r.li(v0, pad_up));
  BLOCK(0x8013B98C, 2)                           // L1: previous page
    JAL(res_play_sound, r.li(a0, snd_page));
  NE_PAGE_BUTTON(0x8013B994, name_press_l1, 0x8013B9B4, fe_name_prev_tab)
  NE_TO_PAGE1(0x8013B9D0, 4)
  NE_TO_PAGE2(0x8013BA14, 2)
  BLOCK(0x8013BA60, 14)                          // to page 0
    NE_STORE(zero, ne_page);
    NE_STORE(zero, ne_page_base);
    NE_SET(wide_cells, ne_cell_count);
    NE_SET(wide_columns, ne_columns);
    NE_SET(-1, label(3));
    r.li(v0, 1);
  BLOCK(0x8013BA98, 2)
    NE_STORE(v0, label(2));
  BLOCK(0x8013BAA0, 3)
    r.lui(at, hi(ne_cursor));
    J(step3, r.sh(zero, lo(ne_cursor), at));
  NE_TO_PAGE4(0x8013BAAC)
  BLOCK(0x8013BAD8, 11)                          // to page 3 (both tables)
    NE_SET(3, ne_page);
    NE_SET(page3_base, ne_page_base);
    NE_SET(-1, label(2));
    r.li(v0, 1);
    r.lui(at, hi(label(3)));
  BLOCK(0x8013BB04, 1)
    r.sh(v0, lo(label(3)), at);

  // ---- cursor moves: the repeat word, read afresh for each direction ----
  BLOCK(0x8013BB08, 1)
    r.li(v0, pad_up);
  BLOCK(0x8013BB0C, 4)
    r.lw(v1, input_rec::repeat, s0);
    r.nop();
    BNE(v1, v0, 0x8013BB60, r.nop());
  BLOCK(0x8013BB1C, 2)                           // up: one row back, wrapping by the cell count
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013BB24, 9)
    r.lui(v1, hi(ne_cursor));
    r.lhu(v0, lo(ne_cursor), v1);
    r.lui(a0, hi(ne_columns));
    r.lhu(a0, lo(ne_columns), a0);
    r.nop();
    r.subu(v0, v0, a0);
    r.sll(a0, v0, 16);
    BGEZ(a0, 0x8013BB60, r.sh(v0, lo(ne_cursor), v1));
  BLOCK(0x8013BB48, 5)
    r.lhu(v0, lo(ne_cursor), v1);
    r.lui(a0, hi(ne_cell_count));
    r.lhu(a0, lo(ne_cell_count), a0);
    r.nop();
    r.addu(v0, v0, a0);
  BLOCK(0x8013BB5C, 1)
    r.sh(v0, lo(ne_cursor), v1);
  BLOCK(0x8013BB60, 4)
    r.lw(v1, input_rec::repeat, s0);
    r.li(v0, pad_down);
    BNE(v1, v0, 0x8013BBBC, r.nop());
  BLOCK(0x8013BB70, 2)                           // down: one row on, wrapping by the cell count
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013BB78, 14)
    r.lui(v1, hi(ne_cursor));
    r.lhu(v0, lo(ne_cursor), v1);
    r.lui(a0, hi(ne_columns));
    r.lhu(a0, lo(ne_columns), a0);
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, lo(ne_cursor), v1);
    r.lui(a0, hi(ne_cell_count));
    r.lh(a0, lo(ne_cell_count), a0);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.slt(a1, a1, a0);
    BNE(a1, zero, 0x8013BBBC, r.nop());
  BLOCK(0x8013BBB0, 3)
    r.lui(v1, hi(ne_cursor));
    r.subu(v0, v0, a0);
    r.sh(v0, lo(ne_cursor), v1);
  BLOCK(0x8013BBBC, 4)
    r.lw(v1, input_rec::repeat, s0);
    r.li(v0, pad_right);
    BNE(v1, v0, 0x8013BC04, r.nop());
  BLOCK(0x8013BBCC, 2)                           // right: the next cell, 0 after the last
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013BBD4, 11)
    r.lui(v1, hi(ne_cursor));
    r.lhu(v0, lo(ne_cursor), v1);
    r.lui(a0, hi(ne_cell_count));
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(ne_cursor), v1);
    r.lh(a0, lo(ne_cell_count), a0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, a0);
    BNE(v0, zero, 0x8013BC04, r.nop());
  BLOCK(0x8013BC00, 1)
    r.sh(zero, lo(ne_cursor), v1);
  BLOCK(0x8013BC04, 4)
    r.lw(v1, input_rec::repeat, s0);
    r.li(v0, pad_left);
    BNE(v1, v0, editor_exit, r.move(v0, zero));
  BLOCK(0x8013BC14, 2)                           // left: the previous cell, the last before 0
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013BC1C, 8)
    r.lui(v1, hi(ne_cursor));
    r.lhu(v0, lo(ne_cursor), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(ne_cursor), v1);
    r.sll(v0, v0, 16);
    BGEZ(v0, editor_exit, r.move(v0, zero));
  BLOCK(0x8013BC3C, 6)
    r.lui(v1, hi(ne_cell_count));
    r.lhu(v0, lo(ne_cell_count), v1);
    r.lui(at, hi(ne_cursor));
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(ne_cursor), at);
    r.move(v0, zero);
  BLOCK(0x8013BC54, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef NE_PAGE_BUTTON
#undef NE_SET
#undef NE_STORE
