// The card screens' page step (guest 0x8013D238), its two-choice selector (0x8013E30C) and
// its timer row (0x8013ED0C).
//
// The page step runs once per frame of a card loop: it dispatches on fe_card_page - 14
// through fe_card_step_table (a page outside 14..49 draws nothing and returns 0); the
// translated code leaves to the host at the table's word, which re-enters here at that
// step block. Each step block draws its page from the front end's drawers and reacts to
// the pad: page changes through the page entry 0x8013CD1C, fe_card_confirm, a sound, or
// v0 = 1 when the player leaves the card screen. Step blocks end in 0x8013D674 (v0 = 0)
// or the common exit 0x8013D678. Frame: 24 bytes, ra at sp+20, s0 at sp+16; s0 keeps the
// answer of the two-item menu across the drawing calls.
//
// The count animation runs frames 1..90 of fe_card_anim_count: with fe_card_choice 0 the
// card's single value climbs from 0 to the game's; otherwise the game's counts climb and the
// card's fall by the amounts in fe_card_delta, from fe_card_base. Each step is
// x * n / 90 truncated toward zero, divided through the reciprocal 0xB60B60B7. Frame 91
// enters page 29 (values kept) and still draws.
#include "card_packets.h"
#include "page_draw.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_pages.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
// Routines of the front end that the page step draws with.
constexpr uint32_t three_line_message = 0x8013FEFC;  // a0 = 0
constexpr uint32_t comparison_view = 0x8013E290;     // the game's values beside the card's
constexpr uint32_t confirm_test = 0x8013A400;        // non-zero: confirm pressed
constexpr uint32_t grey_panel = 0x80136554;          // a0..a3 = x, y, width, height

constexpr uint16_t arr_hi = hi(fe_card_value);
constexpr int16_t val(int i) { return lo(fe_card_value + 2 * static_cast<uint32_t>(i)); }
static_assert(hi(fe_card_value + 22) == arr_hi);

constexpr uint32_t card_kind = gv_card_status + card_status_rec::info;

constexpr uint16_t upper16(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
constexpr uint16_t lower16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFFu); }
// x / 90 as the high word of x * 0xB60B60B7, plus x, shifted right by 6 (then minus the sign).
constexpr uint32_t div90_magic = 0xB60B60B7;
// x / 40 as the high word of x * 0x66666667 shifted right by 4 (then minus the sign).
constexpr uint32_t div40_magic = 0x66666667;

// Pad words.
constexpr uint32_t input_held = gv_input + input_rec::held;
constexpr uint32_t input_edge = gv_input + input_rec::edge;
constexpr uint32_t input_repeat = gv_input + input_rec::repeat;
static_assert(hi(input_held) == hi(gv_input) && hi(input_edge) == hi(gv_input));
constexpr uint32_t pad_start = 0x0800;
constexpr uint32_t pad_confirm = 0x0020;

// Timer row: the packets go onto entry 0 of the current frame buffer's ordering table.
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_entry0 = gv_main + main_rec::buf + frame_buf_rec::ot;  // 0x800EC3D0, buffer 0
constexpr uint16_t stamp_hi = hi(fe_card_page_stamp);
static_assert(hi(fe_card_page) == stamp_hi);
// Texture page at VRAM (576, 0), 4-bit texels, dithering on.
constexpr uint32_t gp0_mode_timer = 0xE1000209;
}  // namespace

// The grey panel behind the comparison (x 96, y 80, 192 x 132), whose call ends the
// current block, then the comparison view in block B.
#define PANEL_THEN_COMPARISON(B)               \
    r.li(a0, 96);                              \
    r.li(a1, 80);                              \
    r.li(a2, 192);                             \
    JAL(grey_panel, r.li(a3, 132));            \
  BLOCK(B, 2)                                  \
    JAL(comparison_view, r.nop());

// One loop of the count animation, a single block of 30 instructions at B that loops on
// itself: for i = a3 up to LIMIT - 1, value[i] := base[i] OP delta[i] * n / 90 (OP addu
// for the counts that climb, subu for those that fall); a1 = n, a2 = the reciprocal of 90.
#define COUNT_STEP_LOOP(B, OP, LIMIT)          \
  BLOCK(B, 30)                                 \
    r.sll(t1, a3, 1);                          \
    r.lui(v0, hi(fe_card_delta));              \
    r.addiu(v0, v0, lo(fe_card_delta));        \
    r.addu(v0, t1, v0);                        \
    r.lh(v0, 0, v0);                           \
    r.nop();                                   \
    r.mult(v0, a1);                            \
    r.lui(v1, hi(fe_card_base));               \
    r.addiu(v1, v1, lo(fe_card_base));         \
    r.addu(v1, t1, v1);                        \
    r.mflo(v0);                                \
    r.lhu(t0, 0, v1);                          \
    r.nop();                                   \
    r.mult(v0, a2);                            \
    r.lui(v1, hi(fe_card_value));              \
    r.addiu(v1, v1, lo(fe_card_value));        \
    r.addu(v1, t1, v1);                        \
    r.mfhi(t2);                                \
    r.addu(t2, t2, v0);                        \
    r.sra(t2, t2, 6);                          \
    r.sra(v0, v0, 31);                         \
    r.subu(t2, t2, v0);                        \
    r.OP(t0, t0, t2);                          \
    r.sh(t0, 0, v1);                           \
    r.addiu(a3, a3, 1);                        \
    r.sll(a3, a3, 16);                         \
    r.sra(a3, a3, 16);                         \
    r.slti(v0, a3, LIMIT);                     \
    BNE(v0, zero, B, r.nop());

// ---- page step ----
PSX_ROUTINE(8013D238)
  // ---- dispatch on fe_card_page - 14 through fe_card_step_table ----
  BLOCK(0x8013D238, 11)
    r.lui(v0, hi(fe_card_page));
    r.lhu(v0, lo(fe_card_page), v0);
    r.addiu(sp, sp, -24);
    r.addiu(v0, v0, -14);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.sltiu(v0, v1, 36);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    BEQ(v0, zero, 0x8013D674, r.sll(v0, v1, 2));
  BLOCK(0x8013D264, 7)
    r.lui(v1, hi(fe_card_step_table));
    r.addiu(v1, v1, lo(fe_card_step_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR(v0, r.nop());
  // ---- message: three-line message, window, backdrop ----
  BLOCK(0x8013D280, 2)
    JAL(three_line_message, r.move(a0, zero));
  BLOCK(0x8013D288, 2)
    J(0x8013D664, r.nop());
  // ---- leave: window, backdrop, v0 = 1 ----
  PAGE_WINDOW_AND_BACKDROP(0x8013D290)
  BLOCK(0x8013D2A0, 2)
    J(0x8013D678, r.li(v0, 1));
  // ---- selector: comparison view, two-choice selector; v0 = 1 when it says start ----
  BLOCK(0x8013D2A8, 2)
    JAL(comparison_view, r.nop());
  BLOCK(0x8013D2B0, 2)
    JAL(fe_card_selector, r.nop());
  BLOCK(0x8013D2B8, 2)
    BEQ(v0, zero, 0x8013D674, r.nop());
  BLOCK(0x8013D2C0, 2)
    J(0x8013D678, r.li(v0, 1));
  // ---- menu on panel: s0 = the menu's answer ----
  BLOCK(0x8013D2C8, 2)
    JAL(page_draw::page_texts, r.nop());
  BLOCK(0x8013D2D0, 2)
    JAL(page_draw::two_choice, r.nop());
  BLOCK(0x8013D2D8, 6)
    r.move(s0, v0);
    PANEL_THEN_COMPARISON(0x8013D2F0)
  BLOCK(0x8013D2F8, 2)
    BEQ(s0, zero, 0x8013D674, r.li(v0, 1));
  BLOCK(0x8013D300, 2)
    BNE(s0, v0, 0x8013D354, r.li(a0, 32));
  // page a0 with a1 = 0 (also the menu step's first item, page 25)
  BLOCK(0x8013D308, 2)
    JAL(fe_card_page_enter, r.move(a1, zero));
  BLOCK(0x8013D310, 2)
    J(0x8013D674, r.nop());
  // ---- confirm on panel ----
  BLOCK(0x8013D318, 2)
    JAL(page_draw::page_texts, r.nop());
  BLOCK(0x8013D320, 5)
    PANEL_THEN_COMPARISON(0x8013D334)
  BLOCK(0x8013D33C, 2)
    JAL(confirm_test, r.nop());
  BLOCK(0x8013D344, 2)
    BEQ(v0, zero, 0x8013D674, r.nop());
  BLOCK(0x8013D34C, 2)
    JAL(res_play_sound, r.li(a0, 3));
  // page 29, keeping the shown values
  BLOCK(0x8013D354, 3)
    r.li(a0, 29);
    JAL(fe_card_page_enter, r.li(a1, 1));
  BLOCK(0x8013D360, 2)
    J(0x8013D674, r.nop());
  // ---- count animation: a1 = n, the animation's frame number ----
  BLOCK(0x8013D368, 7)
    r.lui(v1, hi(fe_card_anim_count));
    r.lw(v0, lo(fe_card_anim_count), v1);
    r.nop();
    r.addiu(a1, v0, 1);
    r.slti(v0, a1, 91);
    BNE(v0, zero, 0x8013D398, r.sw(a1, lo(fe_card_anim_count), v1));
  // frame 91 on: page 29, then this frame is still drawn
  BLOCK(0x8013D384, 3)
    r.li(a0, 29);
    JAL(fe_card_page_enter, r.li(a1, 1));
  BLOCK(0x8013D390, 2)
    J(0x8013D4FC, r.nop());
  BLOCK(0x8013D398, 5)
    r.lui(v0, hi(fe_card_choice));
    r.lw(v0, lo(fe_card_choice), v0);
    r.nop();
    BNE(v0, zero, 0x8013D3F4, r.nop());
  // choice 0: the card's single value climbs to the game's, value[6] := value[0] * n / 90
  BLOCK(0x8013D3AC, 18)
    r.lui(a2, upper16(div90_magic));
    r.ori(a2, a2, lower16(div90_magic));
    r.lui(a0, arr_hi);
    r.lh(v0, val(0), a0);
    r.nop();
    r.mult(v0, a1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(v0, a2);
    r.mfhi(v1);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 6);
    r.sra(v0, v0, 31);
    r.subu(v1, v1, v0);
    r.lui(at, arr_hi);
    J(0x8013D4FC, r.sh(v1, val(6), at));
  // choice 1: value[i] := base[i] + delta[i] * n / 90 for the game's counts (a3 = i, a short)
  BLOCK(0x8013D3F4, 3)
    r.lui(a2, upper16(div90_magic));
    r.ori(a2, a2, lower16(div90_magic));
    r.li(a3, 1);
  COUNT_STEP_LOOP(0x8013D400, addu, 6)
  // then value[i] := base[i] - delta[i] * n / 90 for the card's counts, n read afresh
  BLOCK(0x8013D478, 3)
    r.lui(v0, hi(fe_card_anim_count));
    r.lw(a1, lo(fe_card_anim_count), v0);
    r.li(a3, 7);
  COUNT_STEP_LOOP(0x8013D484, subu, 12)
  BLOCK(0x8013D4FC, 2)
    JAL(page_draw::page_texts, r.nop());
  BLOCK(0x8013D504, 5)
    PANEL_THEN_COMPARISON(0x8013D518)
  BLOCK(0x8013D520, 2)
    J(0x8013D674, r.nop());
  // ---- status message: the page texts once the card is of kind 11, else the message ----
  BLOCK(0x8013D528, 5)
    r.lui(v0, hi(card_kind));
    r.lh(v0, lo(card_kind), v0);
    r.li(v1, 11);
    BNE(v0, v1, 0x8013D54C, r.nop());
  BLOCK(0x8013D53C, 2)
    JAL(page_draw::page_texts, r.nop());
  BLOCK(0x8013D544, 2)
    J(0x8013D554, r.nop());
  BLOCK(0x8013D54C, 2)
    JAL(three_line_message, r.move(a0, zero));
  PAGE_WINDOW_AND_BACKDROP(0x8013D554)
  // the pad counts only on kind 11
  BLOCK(0x8013D564, 5)
    r.lui(v0, hi(card_kind));
    r.lh(v0, lo(card_kind), v0);
    r.li(v1, 11);
    BEQ(v0, v1, 0x8013D5B0, r.nop());
  BLOCK(0x8013D578, 2)
    J(0x8013D674, r.nop());
  // ---- timer: page texts, timer row, window, backdrop ----
  BLOCK(0x8013D580, 2)
    JAL(page_draw::page_texts, r.nop());
  BLOCK(0x8013D588, 2)
    JAL(fe_card_timer_row, r.nop());
  BLOCK(0x8013D590, 2)
    J(0x8013D664, r.nop());
  // ---- confirm: page texts, window, backdrop; v0 = 1 after a confirm ----
  BLOCK(0x8013D598, 2)
    JAL(page_draw::page_texts, r.nop());
  PAGE_WINDOW_AND_BACKDROP(0x8013D5A0)
  BLOCK(0x8013D5B0, 2)
    JAL(confirm_test, r.nop());
  BLOCK(0x8013D5B8, 2)
    BEQ(v0, zero, 0x8013D674, r.nop());
  BLOCK(0x8013D5C0, 2)
    JAL(res_play_sound, r.li(a0, 3));
  BLOCK(0x8013D5C8, 2)
    J(0x8013D678, r.li(v0, 1));
  // ---- menu: first item page 25, second item leaves ----
  PAGE_QUESTION(0x8013D5D0)
  BLOCK(0x8013D5F4, 3)
    r.li(v0, 1);
    BEQ(s0, v0, 0x8013D308, r.li(a0, 25));
  BLOCK(0x8013D600, 3)
    r.xori(v0, s0, 2);
    J(0x8013D678, r.sltiu(v0, v0, 1));
  // ---- confirmation: once per visit, the first item sets fe_card_confirm, the second leaves ----
  PAGE_QUESTION(0x8013D60C)
  BLOCK(0x8013D630, 2)
    BEQ(s0, zero, 0x8013D674, r.nop());
  BLOCK(0x8013D638, 5)
    r.lui(v1, hi(fe_card_confirm));
    r.lw(v0, lo(fe_card_confirm), v1);
    r.nop();
    BNE(v0, zero, 0x8013D674, r.li(v0, 2));
  BLOCK(0x8013D64C, 2)
    BEQ(s0, v0, 0x8013D678, r.li(v0, 1));
  BLOCK(0x8013D654, 2)
    J(0x8013D674, r.sw(v0, lo(fe_card_confirm), v1));
  // ---- plain: page texts, window, backdrop ----
  BLOCK(0x8013D65C, 2)
    JAL(page_draw::page_texts, r.nop());
  PAGE_WINDOW_AND_BACKDROP(0x8013D664)
  BLOCK(0x8013D674, 1)
    r.move(v0, zero);
  BLOCK(0x8013D678, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));

PSX_END

// ---- two-choice selector ----
// Only while fe_fade_phase is 1: up and down (the repeat word exactly 0x1000 or 0x4000)
// move fe_card_choice between 0 and 1 with sound 0; then, of the newly pressed buttons,
// start plays sound 1 and returns 1; the button 0x20 plays sound 3 and enters page 40
// (choice 1), 31 (choice 0, the card's single value below the game's) or 49. v0 = 0
// otherwise. Frame: 24 bytes, ra at sp+20, s0 at sp+16.
PSX_ROUTINE(8013E30C, 8013E344, 8013E37C, 8013E3C8, 8013E3E0, 8013E424)
  // s0 = fe_fade_phase: the selector acts only while it is 1, and then s0 serves as the 1
  BLOCK(0x8013E30C, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(fe_fade_phase));
    r.lh(s0, lo(fe_fade_phase), s0);
    r.li(v0, 1);
    BNE(s0, v0, 0x8013E424, r.sw(ra, 20, sp));
  // up: choice - 1, wrapping from 0 to 1
  BLOCK(0x8013E328, 5)
    r.lui(v0, hi(input_repeat));
    r.lw(v1, lo(input_repeat), v0);
    r.li(v0, pad_up);
    BNE(v1, v0, 0x8013E364, r.lui(a0, hi(input_repeat)));
  BLOCK(0x8013E33C, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013E344, 6)
    r.lui(v1, hi(fe_card_choice));
    r.lw(v0, lo(fe_card_choice), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    BGEZ(v0, 0x8013E360, r.sw(v0, lo(fe_card_choice), v1));
  BLOCK(0x8013E35C, 1)
    r.sw(s0, lo(fe_card_choice), v1);
  BLOCK(0x8013E360, 1)
    r.lui(a0, hi(input_repeat));
  // down: choice + 1, wrapping from 1 to 0
  BLOCK(0x8013E364, 4)
    r.lw(v1, lo(input_repeat), a0);
    r.li(v0, pad_down);
    BNE(v1, v0, 0x8013E3A0, r.nop());
  BLOCK(0x8013E374, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013E37C, 8)
    r.lui(v1, hi(fe_card_choice));
    r.lw(v0, lo(fe_card_choice), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(fe_card_choice), v1);
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8013E3A0, r.nop());
  BLOCK(0x8013E39C, 1)
    r.sw(zero, lo(fe_card_choice), v1);
  // newly pressed buttons: start first, then the confirm button 0x20
  BLOCK(0x8013E3A0, 8)
    r.lui(v0, hi(gv_input));
    r.lw(v1, lo(input_edge), v0);
    r.lw(v0, lo(input_held), v0);
    r.nop();
    r.and_(v1, v1, v0);
    r.andi(v0, v1, pad_start);
    BEQ(v0, zero, 0x8013E3D0, r.andi(v0, v1, pad_confirm));
  BLOCK(0x8013E3C0, 2)
    JAL(res_play_sound, r.li(a0, 1));
  BLOCK(0x8013E3C8, 2)
    J(0x8013E428, r.li(v0, 1));
  BLOCK(0x8013E3D0, 2)
    BEQ(v0, zero, 0x8013E424, r.nop());
  BLOCK(0x8013E3D8, 2)
    JAL(res_play_sound, r.li(a0, 3));
  // next page: 40 for the counts, else 31 when the card's single value is below the game's, else 49
  BLOCK(0x8013E3E0, 5)
    r.lui(v0, hi(fe_card_choice));
    r.lw(v0, lo(fe_card_choice), v0);
    r.nop();
    BNE(v0, zero, 0x8013E41C, r.li(a0, 40));
  BLOCK(0x8013E3F4, 7)
    r.lui(v1, arr_hi);
    r.lh(v0, val(6), v1);
    r.lh(v1, val(0), v1);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013E418, r.nop());
  BLOCK(0x8013E410, 2)
    J(0x8013E41C, r.li(a0, 31));
  BLOCK(0x8013E418, 1)
    r.li(a0, 49);
  BLOCK(0x8013E41C, 2)
    JAL(fe_card_page_enter, r.move(a1, zero));
  BLOCK(0x8013E424, 1)
    r.move(v0, zero);
  BLOCK(0x8013E428, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));

PSX_END

// 16 instructions of the timer row: link the packet at P at the head of entry 0 of the
// current buffer's ordering table (the index re-read, times 16504), through v0, v1 and a0.
#define TIMER_LINK(P)                                      \
    r.lui(v0, hi(buf_index));                              \
    r.lw(v0, lo(buf_index), v0);                           \
    r.nop();                                               \
    FB_TIMES_BUF(v1, v0);                                \
    r.lui(a0, hi(ot_entry0));                              \
    r.addiu(a0, a0, lo(ot_entry0));                        \
    r.addu(v1, v1, a0);                                    \
    OT_LINK(P, v1, v0, a0)

// ---- timer row ----
// Ten 32 x 32 segments at x = 42 + 30k, y 190, each a sprite (clut 0x3E27, u 120) with a
// draw-mode packet behind it, linked at the head of entry 0 of the current frame buffer's
// ordering table: 28 bytes per segment, 280 per call. Segment k is lit (raw texture, texture
// row v = 0 or 32 by the blink phase of the vertical-blank count) once more than
// 150 (k + 1) vertical blanks have passed since fe_card_page_stamp and only on page 21; else
// dimmed (colour 48, 48, 48, row 0). Frame: 40 bytes, s0..s3 at sp+16..28, ra at sp+32.
PSX_ROUTINE(8013ED0C, 8013ED38)
  // s0 = gv_main, s1 = the packet cursor P
  BLOCK(0x8013ED0C, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_main));
    r.addiu(s0, s0, lo(gv_main));
    r.sw(ra, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(s1, main_rec::packet_ptr, s0);
    JAL(res_wait_vsync, r.li(a0, -1));
  // s2 = t, the vertical-blank count; t2 = the blink row: 0x20 when t mod 40 is 21 or more
  BLOCK(0x8013ED38, 27)
    r.move(s2, v0);
    r.lui(v1, upper16(div40_magic));
    r.ori(v1, v1, lower16(div40_magic));
    r.mult(s2, v1);
    r.sra(v1, s2, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.subu(v1, s2, v1);
    r.slti(v1, v1, 21);
    r.xori(v1, v1, 1);
    r.sll(t2, v1, 5);
    // t1 = k, t0 = x, s3 = the segment's limit; constants of the packets
    r.move(t1, zero);
    r.li(t0, 42);
    r.li(s3, 150);
    r.lui(a3, stamp_hi);
    r.li(t4, 21);
    r.li(t5, 4);
    r.li(t7, 1);
    r.lui(t8, upper16(gp0_mode_timer));
    r.ori(t8, t8, lower16(gp0_mode_timer));
    r.li(t9, 32);
    r.li(a1, 190);
    r.li(a2, 120);
  // lit once more than the limit has passed since the page's stamp, and only on page 21
  BLOCK(0x8013EDA4, 6)
    r.lw(v0, lo(fe_card_page_stamp), a3);
    r.sb(t5, 3, s1);
    r.subu(v0, s2, v0);
    r.slt(v0, s3, v0);
    BEQ(v0, zero, 0x8013EDDC, r.move(t3, zero));
  BLOCK(0x8013EDBC, 4)
    r.lh(v0, lo(fe_card_page), a3);
    r.nop();
    BNE(v0, t4, 0x8013EDE0, r.li(v0, 48));
  BLOCK(0x8013EDCC, 4)
    r.li(v0, 0x65);
    r.sb(v0, 7, s1);
    J(0x8013EDF4, r.move(t3, t2));
  BLOCK(0x8013EDDC, 1)
    r.li(v0, 48);
  BLOCK(0x8013EDE0, 5)
    r.sb(v0, 4, s1);
    r.sb(v0, 5, s1);
    r.sb(v0, 6, s1);
    r.li(v0, 0x64);
    r.sb(v0, 7, s1);
  BLOCK(0x8013EDF4, 47)
    r.li(v0, 0x3E27);
    r.sh(v0, 14, s1);
    r.sh(a1, 10, s1);
    r.sh(t0, 8, s1);
    r.sh(t9, 16, s1);
    r.sh(t9, 18, s1);
    r.sb(a2, 12, s1);
    r.sb(t3, 13, s1);
    // link the sprite at the head of entry 0 of the current buffer's table
    TIMER_LINK(s1);
    // the draw-mode packet behind it (t6 = P + 20), linked the same way
    r.addiu(t6, s1, 20);
    r.sb(t7, 23, s1);
    r.sw(t8, 24, s1);
    TIMER_LINK(t6);
    r.addiu(t0, t0, 30);
    r.addiu(s3, s3, 150);
    r.addiu(t1, t1, 1);
    r.slti(v0, t1, 10);
    BNE(v0, zero, 0x8013EDA4, r.addiu(s1, s1, 28));
  BLOCK(0x8013EEB0, 9)
    r.sw(s1, main_rec::packet_ptr, s0);
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));

PSX_END
