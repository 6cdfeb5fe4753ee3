// The sound test screen's main page (guest 0x80136244), run by the page dispatcher once per
// frame while gv_menu_page is 0. No arguments; v0 = -1 when the start button is pressed on
// item 0 (the screen ends), else 0.
//
// Each call prints, through res_text_locate_b / res_text_printf_b: the title at (100, 40);
// the three item labels of gv_item_labels at (160, 100 + 20 r); the chosen file entry's
// title at (190, 150) and label at (260, 150) (gv_file_index read afresh for each), the
// strings through the format tm_fmt_string. It then links the highlight bar behind item
// s = gv_menu_item into entry 0 of the current buffer's ordering table: a 36-byte
// semi-transparent four-vertex shaded polygon from (144, 102 + 20 s) to (264, 109 + 20 s),
// built at main_rec.packet_ptr (read again after every byte and halfword store), which
// then moves on by 36. The buttons are read last, so a frame shows the values from before
// its buttons:
//
// - start (held AND edge): res_play_sound(2); item 0 returns -1 and changes nothing; item 1
//   opens the first sound test page with sound id 0; any other item opens the second with
//   sound id 172 and flag 0, after the chosen entry's two-byte code has been put over the
//   first two bytes of gv_file_name and that file loaded: res_start_file_load, then polls
//   until the answer is negative, servicing the loader between polls, inside this call
//   (no frame is presented meanwhile; there is no time-out);
// - else the first of up, down, left, right set in input_rec.repeat: res_play_sound(0),
//   then gv_menu_item - 1 / + 1 over 0..2 or gv_file_index - 1 / + 1 over 0..42, the
//   changed value stored first and the wrap value over it when it left the range.
//
// Frame: 40 bytes, s0 at sp+16, s1 at sp+20, s2 at sp+24, s3 at sp+28, ra at sp+32. Across
// the calls s3 = 0x80130000; in the label loop s0 = y, s1 = the label pointer's address,
// s2 = the row; from the entry texts on s0 = tm_fmt_string (then 0x80130000), s1 =
// 0x80130000 and s2 = gv_file_entries. The repeat-word tests keep the word in v1, each
// test's branch delay computing the next test's bit.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/textmenu/records.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint16_t tm_hi = 0x8013;                  // the upper half of the module's words
static_assert(hi(gv_file_index) == tm_hi && hi(gv_menu_item) == tm_hi && hi(gv_item_labels) == tm_hi &&
              hi(gv_file_entries) == tm_hi && hi(gv_file_name) == tm_hi && hi(tm_fmt_string) == tm_hi &&
              hi(tm_title_main) == tm_hi && hi(gv_menu_page) == tm_hi && hi(gv_sound_id) == tm_hi &&
              hi(gv_sound_flag) == tm_hi);
constexpr uint16_t main_upper = 0x800F;             // a2: the upper half of main_rec
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
static_assert(hi(packet_ptr) == main_upper && hi(buf_index) == main_upper && hi(ot0) == main_upper);
constexpr uint16_t input_hi = 0x800E;
constexpr uint32_t held = gv_input + input_rec::held;
constexpr uint32_t edge = gv_input + input_rec::edge;
constexpr uint32_t repeat = gv_input + input_rec::repeat;
static_assert(hi(held) == input_hi && hi(edge) == input_hi && hi(repeat) == input_hi);

constexpr uint32_t item_count = 3;
constexpr int16_t last_file = static_cast<int16_t>(tm_file_count - 1);
constexpr uint32_t gp0_gouraud_quad = 0x38;         // four-vertex shaded polygon; | 2: semi-transparent
constexpr uint32_t bar_words = 8;                   // words after the link word
constexpr uint32_t sound_start = 2, sound_move = 0;
constexpr uint32_t return_zero = 0x80136678, epilogue = 0x8013667C;
}  // namespace

// Five instructions: v1 := the file index in v0 times 26 (the size of a file_entry_rec):
// ((v0 << 1) + v0) << 2, + v0, << 1.
#define TM_TIMES_ENTRY()     \
    r.sll(v1, v0, 1);        \
    r.addu(v1, v1, v0);      \
    r.sll(v1, v1, 2);        \
    r.addu(v1, v1, v0);      \
    r.sll(v1, v1, 1)

// Three instructions: the packet cursor into v1, then `store` (which uses v1), with `fill`
// in the load's delay.
#define TM_PACKET_STORE(fill, store) \
    r.lw(v1, lo(packet_ptr), a2);    \
    fill;                            \
    store;

// A step back through a choice word, three blocks of 2, 5 and 3 instructions from B:
// res_play_sound(0), WORD - 1 stored, and below 0 it becomes LAST.
#define TM_STEP_BACK(B, WORD, LAST)                       \
  BLOCK((B), 2)                                           \
    JAL(res_play_sound, r.move(a0, zero));                \
  BLOCK((B) + 0x08, 5)                                    \
    r.lw(v0, lo(WORD), s0);                               \
    r.nop();                                              \
    r.addiu(v0, v0, -1);                                  \
    BGEZ(v0, return_zero, r.sw(v0, lo(WORD), s0));        \
  BLOCK((B) + 0x1C, 3)                                    \
    r.li(v0, (LAST));                                     \
    J(return_zero, r.sw(v0, lo(WORD), s0));

// A step on, two blocks of 2 and 7 instructions from B: res_play_sound(0), WORD + 1 stored,
// and while it is below COUNT on to the return; the caller's next block wraps it to 0.
#define TM_STEP_ON(B, WORD, COUNT)                        \
  BLOCK((B), 2)                                           \
    JAL(res_play_sound, r.move(a0, zero));                \
  BLOCK((B) + 0x08, 7)                                    \
    r.lw(v0, lo(WORD), s0);                               \
    r.nop();                                              \
    r.addiu(v0, v0, 1);                                   \
    r.sw(v0, lo(WORD), s0);                               \
    r.slti(v0, v0, (COUNT));                              \
    BNE(v0, zero, return_zero, r.nop());

PSX_ROUTINE(80136244, 80136268, 80136274, 80136294, 801362AC, 801362C4, 801362FC, 80136308, 80136330,
            8013650C, 80136588, 80136590, 801365A0, 801365C4, 801365F4, 80136628, 80136658)
  BLOCK(0x80136244, 9)
    r.addiu(sp, sp, -40);
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.li(a1, 40);
    JAL(res_text_locate_b, r.li(a0, 100));
  BLOCK(0x80136268, 3)
    r.lui(a0, hi(tm_title_main));
    JAL(res_text_printf_b, r.addiu(a0, a0, lo(tm_title_main)));
  // ---- the three item labels ----
  BLOCK(0x80136274, 4)
    r.lui(s3, tm_hi);
    r.addiu(s1, s3, lo(gv_item_labels));
    r.move(s2, zero);
    r.li(s0, 100);
  BLOCK(0x80136284, 4)
    r.li(a0, 160);
    r.move(a1, s0);
    JAL(res_text_locate_b, r.nop());
  BLOCK(0x80136294, 6)
    r.lw(a1, 0, s1);
    r.addiu(s1, s1, 4);
    r.addiu(s2, s2, 1);
    r.addiu(s0, s0, 20);
    JAL(res_text_printf_b, r.addiu(a0, s3, lo(tm_fmt_string)));
  BLOCK(0x801362AC, 3)
    r.slti(v0, s2, item_count);
    BNE(v0, zero, 0x80136284, r.nop());
  // ---- the chosen file entry: title, then label ----
  BLOCK(0x801362B8, 3)
    r.li(a1, 150);
    JAL(res_text_locate_b, r.li(a0, 190));
  BLOCK(0x801362C4, 14)
    r.lui(s1, tm_hi);
    r.lw(v0, lo(gv_file_index), s1);
    r.lui(s0, hi(tm_fmt_string));
    r.addiu(s0, s0, lo(tm_fmt_string));
    r.lui(s2, hi(gv_file_entries));
    r.addiu(s2, s2, lo(gv_file_entries));
    TM_TIMES_ENTRY();                                 // index * 26
    r.addu(a1, v1, s2);                               // file_entry_rec.title
    JAL(res_text_printf_b, r.move(a0, s0));
  BLOCK(0x801362FC, 3)
    r.li(a0, 260);
    JAL(res_text_locate_b, r.li(a1, 150));
  BLOCK(0x80136308, 10)
    r.lw(v0, lo(gv_file_index), s1);
    r.move(a0, s0);
    TM_TIMES_ENTRY();
    r.addu(v1, v1, s2);
    JAL(res_text_printf_b, r.addiu(a1, v1, file_entry_rec::label));
  // ---- the highlight bar, linked into entry 0 of the current table; then the start button ----
  BLOCK(0x80136330, 117)
    r.lui(s0, tm_hi);
    r.lui(a2, main_upper);
    r.lw(a3, lo(gv_menu_item), s0);                   // s
    r.lw(v1, lo(packet_ptr), a2);
    r.sll(t0, a3, 2);
    r.addu(t0, t0, a3);
    r.li(v0, bar_words);
    r.sb(v0, 3, v1);
    r.sll(t0, t0, 2);                                 // 20 s
    TM_PACKET_STORE(r.li(v0, gp0_gouraud_quad), r.sb(v0, 7, v1))
    r.addiu(t1, t0, tm_bar_top);                      // t1: top y, t0: bottom y
    r.addiu(t0, t0, tm_bar_bottom);
    TM_PACKET_STORE(r.li(v0, 245), r.sb(v0, 4, v1))   // vertex 0: 245, 220, 200
    TM_PACKET_STORE(r.li(v0, 220), r.sb(v0, 5, v1))
    TM_PACKET_STORE(r.li(v0, 200), r.sb(v0, 6, v1))
    TM_PACKET_STORE(r.li(v0, 230), r.sb(v0, 12, v1))  // vertex 1: 230, 70, 40
    TM_PACKET_STORE(r.li(a0, 70), r.sb(a0, 13, v1))
    TM_PACKET_STORE(r.li(v0, 40), r.sb(v0, 14, v1))
    TM_PACKET_STORE(r.li(v0, 196), r.sb(v0, 20, v1))  // vertex 2: 196, 70, 60
    TM_PACKET_STORE(r.nop(), r.sb(a0, 21, v1))
    TM_PACKET_STORE(r.li(v0, 60), r.sb(v0, 22, v1))
    TM_PACKET_STORE(r.li(v0, 95), r.sb(v0, 28, v1))   // vertex 3: 95, 10, 8
    TM_PACKET_STORE(r.li(v0, 10), r.sb(v0, 29, v1))
    TM_PACKET_STORE(r.li(v0, 8), r.sb(v0, 30, v1))
    TM_PACKET_STORE(r.li(a0, tm_bar_left), r.sh(a0, 8, v1))    // (144, top) (264, top)
    TM_PACKET_STORE(r.nop(), r.sh(t1, 10, v1))
    TM_PACKET_STORE(r.li(a1, tm_bar_right), r.sh(a1, 16, v1))
    TM_PACKET_STORE(r.nop(), r.sh(t1, 18, v1))
    TM_PACKET_STORE(r.nop(), r.sh(a0, 24, v1))                 // (144, bottom) (264, bottom)
    TM_PACKET_STORE(r.nop(), r.sh(t0, 26, v1))
    TM_PACKET_STORE(r.nop(), r.sh(a1, 32, v1))
    TM_PACKET_STORE(r.nop(), r.sh(t0, 34, v1))
    r.lw(v1, lo(packet_ptr), a2);                     // semi-transparent
    r.nop();
    r.lbu(v0, 7, v1);
    r.nop();
    r.ori(v0, v0, 2);
    r.sb(v0, 7, v1);
    r.lw(v0, lo(buf_index), a2);                      // a0: entry 0 of the current table
    r.addiu(t2, a2, lo(ot0));
    FB_TIMES_BUF(v1, v0);
    r.addu(a0, v1, t2);
    r.lw(a1, lo(packet_ptr), a2);
    r.lui(t3, 0xFF00);
    r.lw(v0, 0, a1);
    r.lui(t4, 0x00FF);
    r.ori(t4, t4, 0xFFFF);
    r.lw(v1, 0, a0);
    r.and_(v0, v0, t3);                               // link word: its length, the entry's link
    r.and_(v1, v1, t4);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, a1);
    r.lw(v0, 0, a0);                                  // entry: its top byte, the packet
    r.lw(a1, lo(packet_ptr), a2);
    r.and_(v0, v0, t3);
    r.and_(v1, a1, t4);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, a0);
    r.lw(v0, lo(packet_ptr), a2);
    r.nop();
    r.addiu(v0, v0, static_cast<int16_t>(tm_bar_size));
    r.sw(v0, lo(packet_ptr), a2);
    r.lui(v0, input_hi);                              // start: held AND edge
    r.lw(v0, lo(held), v0);
    r.lui(v1, input_hi);
    r.lw(v1, lo(edge), v1);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, button_start);
    BEQ(v0, zero, 0x801365A8, r.lui(v1, input_hi));
  // ---- start: carry out the item ----
  BLOCK(0x80136504, 2)
    JAL(res_play_sound, r.li(a0, sound_start));
  BLOCK(0x8013650C, 4)
    r.lw(v0, lo(gv_menu_item), s0);
    r.nop();
    BNE(v0, zero, 0x80136524, r.li(v1, 1));
  BLOCK(0x8013651C, 2)                                // item 0: leave the screen
    J(epilogue, r.li(v0, -1));
  BLOCK(0x80136524, 2)
    BNE(v0, v1, 0x8013653C, r.li(v0, 2));
  BLOCK(0x8013652C, 4)                                // item 1: the first sound test page
    r.sw(v1, lo(gv_menu_page), s0);
    r.sw(zero, lo(gv_sound_id), s0);
    J(return_zero, r.nop());
  BLOCK(0x8013653C, 19)                               // item 2: load the file, then the second page
    r.sw(v0, lo(gv_menu_page), s0);
    r.li(v0, tm_sound2_first);
    r.sw(v0, lo(gv_sound_id), s0);
    r.sw(zero, lo(gv_sound_flag), s0);
    r.lw(v0, lo(gv_file_index), s1);
    r.nop();
    TM_TIMES_ENTRY();
    r.addu(v1, v1, s2);
    r.lhu(v0, file_entry_rec::code, v1);
    r.nop();
    r.sh(v0, lo(gv_file_name), s1);
    r.lui(a0, hi(gv_file_name));
    r.addiu(a0, a0, lo(gv_file_name));
    JAL(res_start_file_load, r.nop());
  BLOCK(0x80136588, 2)                                // wait for the load, no time-out
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x80136590, 2)
    BLTZ(v0, return_zero, r.nop());
  BLOCK(0x80136598, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x801365A0, 2)
    J(0x80136588, r.nop());
  // ---- no start: the first direction of input_rec.repeat ----
  BLOCK(0x801365A8, 5)
    r.lw(v1, lo(repeat), v1);
    r.nop();
    r.andi(v0, v1, pad_up);
    BEQ(v0, zero, 0x801365E4, r.andi(v0, v1, pad_down));
  TM_STEP_BACK(0x801365BC, gv_menu_item, item_count - 1)  // up
  BLOCK(0x801365E4, 2)
    BEQ(v0, zero, 0x80136618, r.andi(v0, v1, pad_left));
  TM_STEP_ON(0x801365EC, gv_menu_item, item_count)    // down
  BLOCK(0x80136610, 2)
    J(return_zero, r.sw(zero, lo(gv_menu_item), s0));
  BLOCK(0x80136618, 2)
    BEQ(v0, zero, 0x80136648, r.andi(v0, v1, pad_right));
  TM_STEP_BACK(0x80136620, gv_file_index, last_file)  // left
  BLOCK(0x80136648, 2)
    BEQ(v0, zero, return_zero, r.nop());
  TM_STEP_ON(0x80136650, gv_file_index, static_cast<int16_t>(tm_file_count))  // right
  BLOCK(0x80136674, 1)
    r.sw(zero, lo(gv_file_index), s0);
  BLOCK(0x80136678, 1)
    r.move(v0, zero);
  BLOCK(0x8013667C, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef TM_TIMES_ENTRY
#undef TM_PACKET_STORE
#undef TM_STEP_BACK
#undef TM_STEP_ON
