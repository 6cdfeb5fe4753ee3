// The carousel menu: its opening (guest 0x8013730C), the tally total of the status line
// (0x80137424), the per-frame step (0x80137454) and the two-part emblem (0x80139CF0).
//
// Opening: the status line fe_status_text (item 2's caption) gets the value of resident
// 0x800962B0(0) as three glyph codes in bytes 0-2 and, when resident 0x80096580(24)
// answers positive, the tally total as three glyph codes in bytes 4-6 (else 127, 127, 0);
// byte 3 keeps what the guest data holds, byte 7 := 0. Then item 1 is selected, the ring
// angle set to -512, the screen fades in from black, item 0 is withdrawn, card access
// opens (0x80137DA8 with a0 = 1) and the screen's worker thread 0x80138370 starts.
// Frame: 48 bytes; text buffers at sp+16 and sp+24, s0 at sp+32, s1 at sp+36, ra at sp+40;
// s1 holds the answer of 0x80096580, s0 the total.
//
// Frame step: the selected item's texts (0x8013FB30), the emblem, the backdrop and
// carousel (0x80139A68); then, only while fe_fade_phase is 1: cancel (sound 1) answers 3,
// confirm (sound 3) answers the selected item, an exact left or right repeat word moves
// the selection within 1..2 (0..2 while fe_item0_enabled is set) with sound 0; otherwise
// -1. Frame: 24 bytes, s0 at sp+16 (0x80140000, the upper half of the front-end words),
// ra at sp+20.
//
// Emblem: two 40-byte textured four-point polygons linked at the head of ordering-table
// entry 0 of the current buffer, then the packet cursor moves on by 80. The first steps
// through three 64-pixel cells of its texture, one every four frames. Frame: 8 bytes, s0
// at sp+0 (the 24-bit link mask).
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_open = 0x80137DA8;
constexpr uint32_t number_text = 0x80137C84;
constexpr uint32_t status_text_addr = 0x8013FC20;
constexpr uint32_t carousel_texts = 0x8013FB30;
constexpr uint32_t emblem = 0x80139CF0;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t confirm_pressed = 0x8013A400;
constexpr uint32_t cancel_pressed = 0x8013A43C;
constexpr uint32_t tally_total = 0x80137424;
constexpr uint32_t worker_create = 0x80141A10;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t repeat = gv_input + input_rec::repeat;
constexpr uint16_t fe_hi = hi(fe_menu_index);
static_assert(hi(fe_fade_phase) == fe_hi && hi(fe_item0_enabled) == fe_hi);
static_assert(hi(frame_count) == hi(packet_ptr) && hi(gv_ot_first0) == hi(packet_ptr));

// Emblem geometry: x of the left corners / the right corners, y of the top / bottom.
constexpr int16_t emblem_left = 266, emblem_right1 = 314, emblem_right2 = 346;
constexpr int16_t emblem_top = 164, emblem_bottom = 228;
constexpr uint16_t quad_words = 9;
}  // namespace

// ---- opening ----
PSX_ROUTINE(8013730C, 80137324, 8013732C, 80137338, 80137348, 80137360, 8013737C, 80137400, 8013740C)
  BLOCK(0x8013730C, 6)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.sw(s1, 36, sp);
    r.sw(ra, 40, sp);
    JAL(res_tally_ready, r.li(a0, fe_tally_query));
  BLOCK(0x80137324, 2)
    JAL(tally_total, r.move(s1, v0));
  BLOCK(0x8013732C, 3)
    r.move(s0, v0);                                   // T
    JAL(res_query_value, r.move(a0, zero));
  BLOCK(0x80137338, 4)
    r.sll(v0, v0, 16);                                // N as s16
    r.sra(a0, v0, 16);
    JAL(number_text, r.addiu(a1, sp, 16));
  BLOCK(0x80137348, 2)
    BLEZ(s1, 0x80137368, r.li(v0, fe_no_digit));
  BLOCK(0x80137350, 4)
    r.sll(v0, s0, 16);                                // T as s16
    r.sra(a0, v0, 16);
    JAL(number_text, r.addiu(a1, sp, 24));
  BLOCK(0x80137360, 2)
    J(0x80137374, r.nop());
  BLOCK(0x80137368, 3)
    r.sb(v0, 24, sp);
    r.sb(v0, 25, sp);
    r.sb(zero, 26, sp);
  BLOCK(0x80137374, 2)
    JAL(status_text_addr, r.nop());
  BLOCK(0x8013737C, 33)                               // v0 = fe_status_text
    r.lbu(v1, 16, sp);
    r.nop();
    r.sb(v1, 0, v0);
    r.lbu(v1, 17, sp);
    r.nop();
    r.sb(v1, 1, v0);
    r.lbu(v1, 18, sp);
    r.nop();
    r.sb(v1, 2, v0);
    r.lbu(v1, 24, sp);
    r.nop();
    r.sb(v1, 4, v0);
    r.lbu(v1, 25, sp);
    r.nop();
    r.sb(v1, 5, v0);
    r.lbu(v1, 26, sp);
    r.sb(zero, 7, v0);
    r.sb(v1, 6, v0);
    r.li(v1, 1);
    r.lui(at, hi(fe_menu_index));
    r.sh(v1, lo(fe_menu_index), at);
    r.li(v1, fe_carousel_step);
    r.lui(at, hi(fe_carousel_angle));
    r.sw(v1, lo(fe_carousel_angle), at);
    r.lui(at, hi(fe_fade_phase));
    r.sh(zero, lo(fe_fade_phase), at);
    r.li(v1, fe_fade_black);
    r.lui(at, hi(fe_fade_level));
    r.sh(v1, lo(fe_fade_level), at);
    r.lui(at, hi(fe_item0_enabled));
    r.sh(zero, lo(fe_item0_enabled), at);
    JAL(card_open, r.li(a0, 1));
  BLOCK(0x80137400, 3)
    r.lui(a0, hi(fe_carousel_worker));
    JAL(worker_create, r.addiu(a0, a0, lo(fe_carousel_worker)));
  BLOCK(0x8013740C, 6)
    r.move(v0, zero);
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- tally total: byte +1 of the 30 records of gv_tally_records, added up ----
PSX_ROUTINE(80137424)
  BLOCK(0x80137424, 4)
    r.move(a0, zero);                                 // sum
    r.move(v1, zero);                                 // k
    r.lui(a1, hi(gv_tally_records));
    r.addiu(a1, a1, lo(gv_tally_records));
  BLOCK(0x80137434, 6)
    r.lbu(v0, gv_tally_field, a1);
    r.addiu(v1, v1, 1);
    r.addu(a0, a0, v0);
    r.slti(v0, v1, gv_tally_count);
    BNE(v0, zero, 0x80137434, r.addiu(a1, a1, gv_tally_size));
  BLOCK(0x8013744C, 2)
    JR(ra, r.move(v0, a0));
PSX_END

// ---- frame step ----
PSX_ROUTINE(80137454, 80137470, 80137478, 80137480, 8013749C, 801374AC, 801374BC, 801374CC, 8013752C,
            80137578)
  BLOCK(0x80137454, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, fe_hi);
    r.sw(ra, 20, sp);
    r.lh(a0, lo(fe_menu_index), s0);
    JAL(carousel_texts, r.nop());
  BLOCK(0x80137470, 2)
    JAL(emblem, r.nop());
  BLOCK(0x80137478, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x80137480, 5)                                // input only while steady
    r.li(v1, fe_phase_steady);
    r.lh(v0, lo(fe_fade_phase), s0);
    r.nop();
    BNE(v0, v1, 0x80137578, r.li(v0, -1));
  BLOCK(0x80137494, 2)
    JAL(cancel_pressed, r.nop());
  BLOCK(0x8013749C, 2)
    BEQ(v0, zero, 0x801374B4, r.nop());
  BLOCK(0x801374A4, 2)
    JAL(res_play_sound, r.li(a0, snd_cancel));
  BLOCK(0x801374AC, 2)
    J(0x8013757C, r.li(v0, 3));
  BLOCK(0x801374B4, 2)
    JAL(confirm_pressed, r.nop());
  BLOCK(0x801374BC, 2)
    BEQ(v0, zero, 0x801374D4, r.nop());
  BLOCK(0x801374C4, 2)
    JAL(res_play_sound, r.li(a0, snd_confirm));
  BLOCK(0x801374CC, 2)
    J(0x8013757C, r.lh(v0, lo(fe_menu_index), s0));
  // Left: the lowest selectable item is 1 while item 0 is withdrawn.
  BLOCK(0x801374D4, 8)
    r.lh(v0, lo(fe_item0_enabled), s0);
    r.lui(v1, hi(repeat));
    r.lw(v1, lo(repeat), v1);
    r.sltu(a1, zero, v0);
    r.xori(a1, a1, 1);                                // lowest
    r.ori(v0, zero, pad_left);
    BNE(v1, v0, 0x8013752C, r.nop());
  BLOCK(0x801374F4, 9)
    r.lhu(v0, lo(fe_menu_index), s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(fe_menu_index), s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, a1);
    BEQ(v0, zero, 0x80137520, r.nop());
  BLOCK(0x80137518, 2)                                // below the lowest: stays there, silently
    J(0x8013752C, r.sh(a1, lo(fe_menu_index), s0));
  BLOCK(0x80137520, 3)
    r.move(a0, zero);
    JAL(res_play_sound, r.nop());
  // Right.
  BLOCK(0x8013752C, 5)
    r.lui(v0, hi(repeat));
    r.lw(v0, lo(repeat), v0);
    r.li(v1, pad_right);
    BNE(v0, v1, 0x80137578, r.nop());
  BLOCK(0x80137540, 9)
    r.lhu(v0, lo(fe_menu_index), s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(fe_menu_index), s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, fe_carousel_items);
    BNE(v0, zero, 0x8013756C, r.li(v0, fe_carousel_items - 1));
  BLOCK(0x80137564, 2)                                // past the last: stays there, silently
    J(0x80137578, r.sh(v0, lo(fe_menu_index), s0));
  BLOCK(0x8013756C, 3)
    r.move(a0, zero);
    JAL(res_play_sound, r.nop());
  BLOCK(0x80137578, 1)
    r.li(v0, -1);
  BLOCK(0x8013757C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- emblem: one straight block ----
// Linking packet P at the head of entry E (T a scratch register): P's tag keeps its count byte and takes E's
// 24-bit link; E keeps its top byte and takes P's low 24 address bits.
#define FE_EMBLEM_LINK(E, P, T)                                      \
    r.lw(t3, 0, E);                                                  \
    r.lw(t9, 0, P);                                                  \
    r.and_(T, t3, s0);                                               \
    r.and_(t9, t9, t8);                                              \
    r.or_(t9, t9, T);                                                \
    r.sw(t9, 0, P);                                                  \
    r.lw(t3, 0, E);                                                  \
    r.nop();                                                         \
    r.and_(t3, t3, t8);                                              \
    r.and_(T, P, s0);                                                \
    r.or_(t3, t3, T);                                                \
    r.sw(t3, 0, E)

// E := entry 0 of the current buffer's ordering table (a3 = 0x800F0000), and the masks:
// s0 = 0x00FFFFFF, t8 = 0xFF000000.
#define FE_EMBLEM_ENTRY(E)                                           \
    r.lui(t3, hi(buf_index));                                        \
    r.lw(t3, lo(buf_index), t3);                                     \
    r.lui(s0, 0x00FF);                                               \
    r.sll(E, t3, 7);                                                 \
    r.addu(E, E, t3);                                                \
    r.sll(E, E, 4);                                                  \
    r.subu(E, E, t3);                                                \
    r.sll(E, E, 3);                                                  \
    r.addu(E, E, a3);                                                \
    r.addiu(E, E, lo(gv_ot_first0));                                \
    r.ori(s0, s0, 0xFFFF);                                           \
    r.lui(t8, 0xFF00)

PSX_ROUTINE(80139CF0)
  BLOCK(0x80139CF0, 134)
    r.addiu(sp, sp, -8);
    r.sw(s0, 0, sp);
    r.lui(a3, hi(packet_ptr));
    r.lw(t0, lo(packet_ptr), a3);                     // P
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    // packet 1: the animated cell
    r.li(t1, quad_words);
    r.sb(t1, 3, t0);
    r.li(t2, gp0_quad_tex_raw);
    r.sb(t2, 7, t0);
    r.li(v1, emblem_left);
    r.sh(v1, 8, t0);                                  // A
    r.li(a0, emblem_top);
    r.sh(a0, 10, t0);
    r.li(a1, emblem_right1);
    r.sh(a1, 16, t0);                                 // B
    r.sh(a0, 18, t0);
    r.sh(v1, 24, t0);                                 // C
    r.li(a2, emblem_bottom);
    r.sh(a2, 26, t0);
    r.sh(a1, 32, t0);                                 // D
    r.sh(a2, 34, t0);
    r.srl(v0, v0, 2);                                 // (frame_count >> 2) % 3
    r.lui(t3, 0xAAAA);
    r.ori(t3, t3, 0xAAAB);
    r.multu(v0, t3);
    r.li(t4, 208);
    r.sb(t4, 12, t0);
    r.li(t5, 255);
    r.sb(t5, 20, t0);
    r.sb(t4, 28, t0);
    r.sb(t5, 36, t0);
    r.li(t6, fe_emblem_clut1);
    r.sh(t6, 14, t0);
    r.li(t7, fe_emblem_tpage);
    r.sh(t7, 22, t0);
    r.mfhi(t3);
    r.srl(t3, t3, 1);
    r.sll(t6, t3, 1);
    r.addu(t6, t6, t3);
    r.subu(v0, v0, t6);                               // the cell
    r.sll(v0, v0, 6);
    r.sb(v0, 13, t0);
    r.sb(v0, 21, t0);
    r.addiu(v0, v0, 63);
    r.sb(v0, 29, t0);
    r.sb(v0, 37, t0);
    FE_EMBLEM_ENTRY(t6);
    FE_EMBLEM_LINK(t6, t0, v0);
    // packet 2 at P + 40: the still part
    r.addiu(t6, t0, static_cast<int16_t>(fe_emblem_packet));
    r.li(t1, quad_words);
    r.sb(t1, 3, t6);
    r.li(t2, gp0_quad_tex_raw);
    r.sb(t2, 7, t6);
    r.li(v1, emblem_left);
    r.sh(v1, 8, t6);
    r.li(a0, emblem_top);
    r.sh(a0, 10, t6);
    r.li(a1, emblem_right2);
    r.sh(a1, 16, t6);
    r.sh(a0, 18, t6);
    r.sh(v1, 24, t6);
    r.li(a2, emblem_bottom);
    r.sh(a2, 26, t6);
    r.sh(a1, 32, t6);
    r.sh(a2, 34, t6);
    r.sb(zero, 12, t6);
    r.li(t4, 80);
    r.sb(t4, 20, t6);
    r.sb(zero, 28, t6);
    r.sb(t4, 36, t6);
    r.li(t5, 128);
    r.sb(t5, 13, t6);
    r.sb(t5, 21, t6);
    r.li(t5, 191);
    r.sb(t5, 29, t6);
    r.sb(t5, 37, t6);
    r.li(t4, fe_emblem_clut2);
    r.sh(t4, 14, t6);
    r.li(t7, fe_emblem_tpage);
    r.sh(t7, 22, t6);
    FE_EMBLEM_ENTRY(v0);
    FE_EMBLEM_LINK(v0, t6, t4);
    r.addiu(t0, t0, static_cast<int16_t>(2 * fe_emblem_packet));
    r.lui(at, hi(packet_ptr));
    r.sw(t0, lo(packet_ptr), at);
    r.lw(s0, 0, sp);
    r.addiu(sp, sp, 8);
    JR(ra, r.move(v0, zero));
PSX_END
