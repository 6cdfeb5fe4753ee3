// The card menu screen: the first screen of every visit to the card screens, run by the
// card-screen entry while fe_card_screen is 0. Frame loop 0x8013F630, its per-frame update
// 0x8013F808 and the bobbing pointer 0x8013F9F8.
//
// The loop clears both frame buffers to black, fades in (fe_input_mode 0, fe_fade_count
// 30), puts the cursor on entry 2 and then, once per frame: res_begin_frame(2),
// res_service_frame, the fade step 0x8013A634 (a negative answer ends the loop), the
// update (a non-zero answer is kept in s1 and starts the fade-out), res_wait_gpu_idle(0),
// res_wait_vsync(0), frame counter + 1 and the presentation of buffer main_rec.buf_index.
// At the end it blanks fe_card_menu_rect and waits for the GPU; a negative choice (row 0)
// returns -1, a choice of 1 or 2 goes to fe_card_screen and returns 0.
//
// The list drawer 0x8013FDE4 reads seven show flags, one more than the menu's own
// fe_card_menu_flags holds (the seventh would be the first halfword of the guest code at
// 0x8013FB30). The loop therefore keeps a seven-flag list in its frame - the six flags and
// a 0 that keeps entry 6 hidden - and hands its address to the update in a1, which passes
// it on to the drawer.
//
// Loop frame: 72 bytes; fe_card_menu_rect copied to sp+16, s0..s5 at sp+24..44, ra at
// sp+48, the seven-flag list at sp+56..69. Registers: s0 = gv_main, s1 = the update's last
// non-zero answer, s2 = 0x800F0000, s3 = 0x80140000, s4 = entry 0 of buffer 0's ordering
// table (gv_main + 128), s5 = 2.
#include "card_packets.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/card_view.h"
#include "guest/frontend/screens.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t fade_step = 0x8013A634;
constexpr uint32_t menu_update = 0x8013F808;
constexpr uint32_t menu_pointer = 0x8013F9F8;
constexpr uint32_t card_menu_list = 0x8013FDE4;   // list drawer: a0 = selected entry, a1 = seven s16 flags
constexpr uint32_t icon_sprite = 0x8013946C;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t confirm_pressed = 0x8013A400;
constexpr uint32_t pad_repeat = gv_input + input_rec::repeat;

constexpr uint16_t upper = 0x8014;                // s3 / s0: upper half of the overlay's words
static_assert(hi(fe_fade_phase) == upper && hi(fe_fade_level) == upper && hi(fe_card_menu_cursor) == upper &&
              hi(fe_card_menu_flags) == upper && hi(fe_card_screen) == upper);

// Offsets from gv_main (s0) and from 0x800F0000 (s2).
constexpr int16_t m_off(uint32_t a) { return static_cast<int16_t>(a - gv_main); }
constexpr uint32_t buf0 = gv_main + main_rec::buf;
constexpr uint32_t buf1 = buf0 + frame_buf_rec::size;
constexpr int16_t ot_last_offset = (frame_buf_rec::ot_entries - 1) * 4;   // 16380
constexpr int16_t flags_copy = 56;                 // the seven-flag list in the loop's frame
}  // namespace

PSX_ROUTINE(8013F630, 8013F6EC, 8013F6F4, 8013F6FC, 8013F70C, 8013F724, 8013F72C, 8013F75C, 8013F784,
            8013F7AC, 8013F7C4, 8013F7CC)
  BLOCK(0x8013F630, 45)
    r.addiu(sp, sp, -72);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.sw(ra, 48, sp);
    r.la(v0, fe_card_menu_rect);                   // the rectangle, byte-exact, to sp+16
    r.lwl(v1, 3, v0);
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, 19, sp);
    r.swr(v1, 16, sp);
    r.swl(a0, 23, sp);
    r.swr(a0, 20, sp);
    r.lui(s3, upper);
    r.lw(v0, lo(fe_card_menu_flags), s3);          // the six show flags, then a 0 for entry 6
    r.lw(v1, lo(fe_card_menu_flags + 4), s3);
    r.lw(a0, lo(fe_card_menu_flags + 8), s3);
    r.sw(v0, flags_copy, sp);
    r.sw(v1, flags_copy + 4, sp);
    r.sw(a0, flags_copy + 8, sp);
    r.sw(zero, flags_copy + 12, sp);
    r.la(s0, gv_main);
    r.lui(s2, card_pk::main_hi);
    r.addiu(s4, s0, m_off(buf0 + frame_buf_rec::ot));
    r.li(s5, 2);
    r.li(v0, 1);                                   // clear flags: buffer 1, then buffer 0
    r.sb(v0, lo(buf1 + frame_buf_rec::clear_flag), s2);
    r.sb(v0, m_off(buf0 + frame_buf_rec::clear_flag), s0);
    r.sb(zero, m_off(buf0 + frame_buf_rec::clear_r), s0);   // black: buffer 0, then buffer 1
    r.sb(zero, m_off(buf0 + frame_buf_rec::clear_g), s0);
    r.sb(zero, m_off(buf0 + frame_buf_rec::clear_b), s0);
    r.sb(zero, lo(buf1 + frame_buf_rec::clear_r), s2);
    r.sb(zero, lo(buf1 + frame_buf_rec::clear_g), s2);
    r.sb(zero, lo(buf1 + frame_buf_rec::clear_b), s2);
    r.li(v0, fe_fade_black);
    r.sh(v0, lo(fe_fade_level), s3);
    r.sw(zero, main_rec::buf_index, s0);
    r.sh(zero, lo(fe_fade_phase), s3);
    r.sw(s5, lo(fe_card_menu_cursor), s3);
  // ---- frame ----
  BLOCK(0x8013F6E4, 2)
    JAL(res_begin_frame, r.move(a0, s5));
  BLOCK(0x8013F6EC, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x8013F6F4, 2)
    JAL(fade_step, r.nop());
  BLOCK(0x8013F6FC, 2)                             // the fade-out has ended
    BLTZ(v0, 0x8013F7B4, r.addiu(a0, sp, 16));
  BLOCK(0x8013F704, 2)
    JAL(menu_update, r.addiu(a1, sp, flags_copy));
  BLOCK(0x8013F70C, 2)
    BEQ(v0, zero, 0x8013F71C, r.nop());
  BLOCK(0x8013F714, 2)                             // a choice: keep it, fade out
    r.move(s1, v0);
    r.sh(s5, lo(fe_fade_phase), s3);
  BLOCK(0x8013F71C, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013F724, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x8013F72C, 12)                            // frame counter, display environment
    r.lw(v1, main_rec::buf_index, s0);
    r.lw(v0, main_rec::frame_count, s0);
    FB_TIMES_BUF(a0, v1);
    r.addiu(v0, v0, 1);
    r.addu(a0, a0, s0);
    r.addiu(a0, a0, m_off(buf0 + frame_buf_rec::disp_env));
    JAL(res_put_disp_env, r.sw(v0, main_rec::frame_count, s0));
  BLOCK(0x8013F75C, 10)                            // drawing environment
    r.lw(v1, main_rec::buf_index, s0);
    r.nop();
    FB_TIMES_BUF(a0, v1);
    r.addu(a0, a0, s0);
    JAL(res_put_draw_env, r.addiu(a0, a0, m_off(buf0 + frame_buf_rec::draw_env)));
  BLOCK(0x8013F784, 10)                            // ordering table from its last entry
    r.lw(v1, main_rec::buf_index, s0);
    r.nop();
    FB_TIMES_BUF(a0, v1);
    r.addu(a0, a0, s4);
    JAL(res_draw_ot, r.addiu(a0, a0, ot_last_offset));
  BLOCK(0x8013F7AC, 2)
    J(0x8013F6E4, r.nop());
  // ---- end: blank the screen (a0 = sp+16 from the branch), then the choice ----
  BLOCK(0x8013F7B4, 4)
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x8013F7C4, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013F7CC, 2)
    BGEZ(s1, 0x8013F7DC, r.nop());
  BLOCK(0x8013F7D4, 2)                             // row 0: leave the card screens
    J(0x8013F7E4, r.li(v0, -1));
  BLOCK(0x8013F7DC, 2)                             // a card loop: the entry runs it next
    r.sw(s1, lo(fe_card_screen), s3);
    r.move(v0, zero);
  BLOCK(0x8013F7E4, 9)
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

// Update, one frame: the list (a1 = the seven show flags the loop hands over), the two
// icons, draw mode A, the pointer, the frame window and the backdrop; then, while
// fe_input_mode is 1, the cursor moves (an exact repeat word of up or down, wrapping
// between entries 2 and 4) and a confirm returns the choice: entry 2 -> -1, 3 -> 1, 4 -> 2.
// Frame: 24 bytes; s0 (0x80140000) at sp+16, ra at sp+20.
PSX_ROUTINE(8013F808, 8013F828, 8013F838, 8013F848, 8013F8C8, 8013F8D0, 8013F8D8, 8013F908, 8013F944,
            8013F970, 8013F9BC, 8013F9CC, 8013F9DC)
  BLOCK(0x8013F808, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, upper);
    r.sw(ra, 20, sp);
    r.lw(a0, lo(fe_card_menu_cursor), s0);
    r.nop();
    JAL(card_menu_list, r.nop());                  // a1 as the loop handed it over
  BLOCK(0x8013F828, 4)
    r.move(a0, zero);
    r.li(a1, fe_card_menu_icon0_x);
    JAL(icon_sprite, r.li(a2, fe_card_menu_icon_y));
  BLOCK(0x8013F838, 4)
    r.li(a0, 1);
    r.li(a1, fe_card_menu_icon1_x);
    JAL(icon_sprite, r.li(a2, fe_card_menu_icon_y));
  BLOCK(0x8013F848, 32)                            // draw mode A at the packet cursor
    r.lui(v1, card_pk::main_hi);
    r.lw(a1, lo(card_pk::packet_ptr), v1);
    r.li(v0, 1);
    r.sb(v0, 3, a1);
    r.li(v0, gp0_draw_mode_card_menu);
    r.sw(v0, 4, a1);
    r.lw(a0, lo(card_pk::buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, a0);
    r.la(a0, gv_main);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, main_rec::buf + frame_buf_rec::ot);
    OT_LINK(a1, v0, a2, a3);
    r.lw(v0, lo(card_pk::packet_ptr), v1);
    r.nop();
    r.addiu(v0, v0, 8);
    r.sw(v0, lo(card_pk::packet_ptr), v1);
    r.lui(v0, upper);
    r.lw(a0, lo(fe_card_menu_cursor), v0);
    r.nop();
    r.addiu(a0, a0, -2);
    JAL(menu_pointer, r.nop());
  BLOCK(0x8013F8C8, 2)
    JAL(frame_window, r.nop());
  BLOCK(0x8013F8D0, 2)
    JAL(backdrop, r.nop());
  BLOCK(0x8013F8D8, 5)                             // the pad only while steady
    r.lui(v0, upper);
    r.lh(v0, lo(fe_fade_phase), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013F9E4, r.nop());
  BLOCK(0x8013F8EC, 5)
    r.lui(v0, hi(pad_repeat));
    r.lw(v0, lo(pad_repeat), v0);
    r.li(v1, pad_up);
    BNE(v0, v1, 0x8013F928, r.nop());
  BLOCK(0x8013F900, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013F908, 6)                             // up: 2 wraps to 4
    r.lw(v0, lo(fe_card_menu_cursor), s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.slti(v1, v0, fe_card_menu_first);
    BEQ(v1, zero, 0x8013F928, r.sw(v0, lo(fe_card_menu_cursor), s0));
  BLOCK(0x8013F920, 2)
    r.li(v0, fe_card_menu_last);
    r.sw(v0, lo(fe_card_menu_cursor), s0);
  BLOCK(0x8013F928, 5)
    r.lui(v0, hi(pad_repeat));
    r.lw(v0, lo(pad_repeat), v0);
    r.li(v1, pad_down);
    BNE(v0, v1, 0x8013F968, r.nop());
  BLOCK(0x8013F93C, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013F944, 7)                             // down: 4 wraps to 2
    r.lw(v0, lo(fe_card_menu_cursor), s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(fe_card_menu_cursor), s0);
    r.slti(v0, v0, fe_card_menu_last + 1);
    BNE(v0, zero, 0x8013F968, r.nop());
  BLOCK(0x8013F960, 2)
    r.li(v0, fe_card_menu_first);
    r.sw(v0, lo(fe_card_menu_cursor), s0);
  BLOCK(0x8013F968, 2)
    JAL(confirm_pressed, r.nop());
  BLOCK(0x8013F970, 2)
    BEQ(v0, zero, 0x8013F9E4, r.nop());
  BLOCK(0x8013F978, 4)                             // the choice, by the moved cursor
    r.lw(v1, lo(fe_card_menu_cursor), s0);
    r.li(v0, 3);
    BEQ(v1, v0, 0x8013F9C4, r.slti(v0, v1, 4));
  BLOCK(0x8013F988, 2)
    BEQ(v0, zero, 0x8013F9A0, r.li(v0, 2));
  BLOCK(0x8013F990, 2)
    BEQ(v1, v0, 0x8013F9B4, r.nop());
  BLOCK(0x8013F998, 2)
    J(0x8013F9E4, r.nop());
  BLOCK(0x8013F9A0, 3)
    r.li(v0, 4);
    BEQ(v1, v0, 0x8013F9D4, r.nop());
  BLOCK(0x8013F9AC, 2)
    J(0x8013F9E4, r.nop());
  BLOCK(0x8013F9B4, 2)                             // entry 2: leave
    JAL(res_play_sound, r.li(a0, snd_confirm));
  BLOCK(0x8013F9BC, 2)
    J(0x8013F9E8, r.li(v0, -1));
  BLOCK(0x8013F9C4, 2)                             // entry 3: first card loop
    JAL(res_play_sound, r.li(a0, snd_confirm));
  BLOCK(0x8013F9CC, 2)
    J(0x8013F9E8, r.li(v0, 1));
  BLOCK(0x8013F9D4, 2)                             // entry 4: second card loop
    JAL(res_play_sound, r.li(a0, snd_confirm));
  BLOCK(0x8013F9DC, 2)
    J(0x8013F9E8, r.li(v0, 2));
  BLOCK(0x8013F9E4, 1)
    r.move(v0, zero);
  BLOCK(0x8013F9E8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Pointer at row a0: a raw-texture 32 x 32 sprite at x 76, y 81 + 25 x row, raised by
// (frame_count >> 2) mod 3 pixels, then draw mode B, both linked onto entry 0 (the draw
// mode linked last, so the GPU meets it first). No frame, no calls.
PSX_ROUTINE(8013F9F8)
  BLOCK(0x8013F9F8, 68)
    r.lui(v1, card_pk::main_hi);
    r.lw(a1, lo(card_pk::packet_ptr), v1);
    r.lw(v0, lo(card_pk::frame_count), v1);
    r.li(t0, 4);
    r.sb(t0, 3, a1);
    r.li(t0, gp0_sprite_raw);
    r.sb(t0, 7, a1);
    r.li(t0, fe_card_pointer_x);
    r.sh(t0, 8, a1);
    r.li(t0, fe_card_pointer_clut);
    r.sh(t0, 14, a1);
    r.li(t0, fe_card_pointer_uv);
    r.sb(t0, 12, a1);
    r.sb(t0, 13, a1);
    r.li(t0, fe_card_pointer_size);
    r.sh(t0, 16, a1);
    r.sh(t0, 18, a1);
    r.srl(v0, v0, 2);                              // bob phase t
    r.li(t1, 0xAAAAAAABu);
    r.multu(v0, t1);
    r.mfhi(t1);
    r.srl(t1, t1, 1);                              // t / 3
    r.sll(t2, t1, 1);
    r.addu(t2, t2, t1);
    r.subu(v0, v0, t2);                            // t mod 3
    r.sll(t2, a0, 1);
    r.addu(t2, t2, a0);
    r.sll(t2, t2, 3);
    r.addu(t2, t2, a0);                            // 25 x row
    r.addiu(t2, t2, fe_card_pointer_y);
    r.subu(t2, t2, v0);
    r.sh(t2, 10, a1);
    r.lw(a2, lo(card_pk::buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, a2);
    r.addiu(a3, v1, lo(card_pk::ot_entry0));
    r.addu(v0, v0, a3);
    OT_LINK(a1, v0, t0, t1);
    r.addiu(a1, a1, 20);                           // draw mode B
    r.li(t0, 1);
    r.sb(t0, 3, a1);
    r.li(t0, gp0_draw_mode_card_pointer);
    r.sw(t0, 4, a1);
    r.lw(a2, lo(card_pk::buf_index), v1);
    r.nop();
    FB_TIMES_BUF(v0, a2);
    r.addu(v0, v0, a3);
    OT_LINK(a1, v0, t0, t1);
    r.addiu(a1, a1, 8);
    r.sw(a1, lo(card_pk::packet_ptr), v1);
    JR(ra, r.move(v0, zero));
PSX_END
