// The title and mode selection, 0x8010F230, a0 = the first cursor row (s16). Returns v0 = the
// result (s16): the carousel item 0..2 confirmed on row 0, else gv_title_row_results[row - 1];
// gv_menu_choice keeps the item, gv_title_flag the port of the last confirm.
// Set-up: objects 11, 12 and 13 of the common data block (gv_anim_block, u32 offsets from its
// start: object n from offset n to offset n + 1) noted at sp+16.. and copied back to back
// from 0x80159BF8 (their copies noted at sp+28..); slide := 0; every ordering table cleared;
// zoom := 8 when the row is 0, else 0; choice := gv_menu_choice; gv_ot2d := buffer 0's table;
// gv_buffer, gv_screen_counter, gv_frame_count := 0; gv_scene_flags := 0x100; display on;
// gv_pad_held := all ones; wait for the GPU, then for a vertical blank.
// Each frame: the music rule (menu_screen.h); the frame end (with 1), gv_ot3d_a cleared,
// gv_frame_count + 1; image 24 at (8, 12) into entry 0 and the backdrop; the carousel: for
// k = 0..4 the object at sp+16 + 4 ((choice + k + 4) mod 6) at p = p0 + 128 k (p0 = T[slide]
// - 256, or -256 - T[-slide], T = gv_title_slide_table), turned by (40, -2 p, 0), placed at
// (2 p, 56, 6000 - (7 m22 >> 7)) and scaled by 3072 + 4 zoom (32 - a), a = (|p| - 8) >> 2 held
// to 0..32, drawn at depth offset -2000; gv_ot3d_a into entry 4 behind a drawing area (the
// clip RECT at x 32, w 256), the buffer's environment packet into entry 5; on rows 3 and 4
// the controller message with the port's digit ('1' + (row - 3) & 1) and its panel; rows
// 0..2 (the item's name, the two row texts), the cursor's row in a panel, with the arrows on
// row 0 while bit 3 of gv_frame_count is set; slide one step toward 0; input from
// gv_pad_pressed: up, then down, on rows below 3 (sound 1 each); off row 0 the item shrinks,
// on row 0 it grows and left, then right, turn the carousel (slide -16 / +16, sound 1 each).
// A confirm: gv_title_flag := 1 unless port 1 pressed it; the result; row := 0; for the result
// 1 each port (2 first, then 1) must be ready with an analog controller in analog mode (its
// receive buffer's first halfword & 0xF0FF = 0x7000): a port that fails puts the cursor on
// its message (row 3 + index) with the result -2; sound 0 for a result >= 0, else 1; below -1
// the screen goes on, else it waits for the GPU and a vertical blank and returns.
// Frame 168 bytes: the objects at sp+16..+39, the angle vector at sp+40, the scale vector at
// sp+48, the object's matrix_rec at sp+64, the drawing-area RECT at sp+96, the message's at
// sp+104, the row's at sp+112, the matrix's address at sp+120, s0..s7 at sp+128..+156, fp at
// sp+160, ra at sp+164. s0 = row, s1 = choice, s2 = slide, s3 = zoom, s4 = the result, s5 = k
// (then the row drawn), s6 = p0, s7 = p (then the row's text, then the buttons), fp = the
// object's index.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/console.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/gte.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "guest/region/system.h"
#include "menu_screen.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t ppt = gp_rel(gv_packet_ptr), ot2d = gp_rel(gv_ot2d), buffer = gp_rel(gv_buffer),
                  frame = gp_rel(gv_frame_count), ot3d = gp_rel(gv_ot3d_a),
                  held = gp_rel(gv_pad_held), pressed = gp_rel(gv_pad_pressed), pressed1 = gp_rel(gv_pad_pressed_port),
                  scene = gp_rel(gv_scene_flags), choice_word = gp_rel(gv_menu_choice), flag = gp_rel(gv_title_flag),
                  anim = gp_rel(gv_anim_block), pad_state = gp_rel(gv_pad_state), row_texts = gp_rel(gv_title_row_texts);
constexpr int16_t objs = 16, copies = 28, angles = 40, scale = 48, mat = 64, area = 96, msg_rect = 104,
                  row_rect = 112, mat_ptr = 120;
constexpr int16_t first_object = 11, tilt = 40, base_x = -256, spacing_shift = 7, carousel_y = 56, carousel_z = 6000;
constexpr int16_t depth = -2000, unit_scale = 3072, zoom_max = 8, slide_full = 16, items = 3, ring = 6;
constexpr int16_t panel_style = 15, message_row = 3, digit_one = '1';
constexpr uint16_t analog_mask = 0xF0FF, analog_ready = 0x7000;
constexpr int16_t port_ready = 2;
constexpr uint32_t copy_loop = 0x8010F270, frame_loop = 0x8010F330, neg_slide = 0x8010F3F8, have_p0 = 0x8010F418;
constexpr uint32_t object_loop = 0x8010F41C, rows = 0x8010F65C, row_loop = 0x8010F660, row_text = 0x8010F67C;
constexpr uint32_t row_draw = 0x8010F688, next_row = 0x8010F70C, input = 0x8010F738, down = 0x8010F788;
constexpr uint32_t zoom_step = 0x8010F7B8, on_row0 = 0x8010F7D0, left = 0x8010F7E0, right = 0x8010F808;
constexpr uint32_t confirm_test = 0x8010F840, result_ok = 0x8010F880, port0 = 0x8010F8C8, confirm_sound = 0x8010F900;
}  // namespace

// The port of index I (0 or 1) checked: ready, and an analog controller in analog mode; a
// failure puts the cursor on its message and the result -2 (four blocks, 14 instructions from
// B; FAIL the failure's block, PASS where a passing port goes on).
#define PORT_CHECK(B, I, FAIL, PASS)                                        \
  BLOCK(B, 4)                                                               \
    r.lh(v0, pad_state + 2 * (I), gp);                                      \
    r.li(v1, port_ready);                                                   \
    BNE(v0, v1, FAIL, r.nop());                                             \
  BLOCK((B) + 16, 8)                                                        \
    r.la(v1, gv_region_pad_buf + region_pad_buf_size * (I));                       \
    r.lhu(v0, 0, v1);                                                       \
    r.nop();                                                                \
    r.andi(v0, v0, analog_mask);                                            \
    r.li(v1, analog_ready);                                                 \
    BEQ(v0, v1, PASS, r.nop());                                             \
  BLOCK(FAIL, 2)                                                            \
    r.li(s0, message_row + (I));                                            \
    r.li(s4, -2);

PSX_ROUTINE(8010F230)
  BLOCK(0x8010F230, 16)
    r.addiu(sp, sp, -168);
    r.save(128, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.sll(s0, a0, 16);
    r.sra(s0, s0, 16);
    r.la(s7, char_block0);
    r.move(s5, zero);
  BLOCK(copy_loop, 19)                                 // object 11 + k noted and copied
    OBJECT_NOTE_COPY(s5, s7, first_object, objs, copies)
    PAD(3)
    JAL(rg_copy, r.addu(s7, s7, a2));
  BLOCK(0x8010F2BC, 4)
    r.addiu(s5, s5, 1);
    r.slti(v0, s5, items);
    BNE(v0, zero, copy_loop, r.nop());
  BLOCK(0x8010F2CC, 5)
    r.move(s2, zero);
    r.addiu(v0, sp, mat);
    r.sw(v0, mat_ptr, sp);
    JAL(rg_ot_reset, r.nop());
  BLOCK(0x8010F2E0, 14)                                // zoom by the first row, the kept choice
    r.andi(v0, s0, 0xFFFF);
    r.sltiu(v0, v0, 1);
    r.sll(s3, v0, 3);
    r.lhu(s1, choice_word, gp);
    RESET_SCREEN_WORDS()
    r.li(v0, 0x100);
    r.sh(v0, scene, gp);
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x8010F318, 4)
    r.li(v0, -1);
    r.sw(v0, held, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010F328, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  MUSIC_RULE(frame_loop)
  BLOCK(0x8010F388, 2)
    JAL(rg_frame_end, r.li(a0, 1));
  BLOCK(0x8010F390, 4)
    r.lw(a0, ot3d, gp);
    r.li(a1, 1024);
    JAL(rg_ot_clear, r.nop());
  BLOCK(0x8010F3A0, 8)                                 // the banner into entry 0
    r.lhu(v0, frame, gp);
    r.lw(a0, ot2d, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, frame, gp);
    r.li(a1, 8);
    r.li(a2, 12);
    JAL(rg_sprite_draw, r.li(a3, title_banner));
  BLOCK(0x8010F3C0, 2)
    JAL(rg_backdrop_draw, r.nop());
  BLOCK(0x8010F3C8, 5)                                 // the carousel's first place p0
    r.li(v0, tilt);
    r.sh(v0, angles + 0, sp);
    r.sh(zero, angles + 4, sp);
    BLTZ(s2, neg_slide, r.sll(v0, s2, 1));
  BLOCK(0x8010F3DC, 7)
    r.la(v1, gv_title_slide_table);
    r.addu(v1, v1, v0);
    r.lhu(v0, 0, v1);
    r.nop();
    J(have_p0, r.addiu(s6, v0, base_x));
  BLOCK(neg_slide, 8)
    r.negu(v0, s2);
    r.sll(v0, v0, 1);
    r.la(v1, gv_title_slide_table);
    r.addu(v1, v1, v0);
    r.lhu(v0, 0, v1);
    r.li(v1, base_x);
    r.subu(s6, v1, v0);
  BLOCK(have_p0, 1)
    r.move(s5, zero);
  BLOCK(object_loop, 24)                               // object (choice + k + 4) mod 6 at p
    r.addu(v0, s1, s5);
    r.addiu(v0, v0, 4);
    r.li(v1, ring);
    r.div(v0, v1);
    r.sll(v0, s5, spacing_shift);
    r.addu(s7, s6, v0);
    r.sll(s7, s7, 16);
    r.sra(s7, s7, 16);
    r.sll(v0, s7, 1);
    r.negu(v0, v0);
    r.sh(v0, angles + 2, sp);
    r.mfhi(fp);
    r.addiu(a0, sp, angles);
    PAD(9)
    JAL(rg_rotation_xyz, r.lw(a1, mat_ptr, sp));
  BLOCK(0x8010F47C, 3)                                 // a = (|p| - 8) >> 2, held to 0..32
    r.move(v0, s7);
    BGEZ(v0, 0x8010F48C, r.nop());
  BLOCK(0x8010F488, 1)
    r.negu(v0, v0);
  BLOCK(0x8010F48C, 4)
    r.addiu(v0, v0, -8);
    r.sra(v0, v0, 2);
    BGEZ(v0, 0x8010F4A0, r.nop());
  BLOCK(0x8010F49C, 1)
    r.move(v0, zero);
  BLOCK(0x8010F4A0, 3)
    r.slti(v1, v0, 33);
    BNE(v1, zero, 0x8010F4B0, r.nop());
  BLOCK(0x8010F4AC, 1)
    r.li(v0, 32);
  BLOCK(0x8010F4B0, 30)                                // place and scale
    r.sll(v1, s7, 1);
    r.sw(v1, mat + matrix_rec::t + 0, sp);
    r.li(v1, carousel_y);
    r.sw(v1, mat + matrix_rec::t + 4, sp);
    r.lh(v1, mat + matrix_rec::element(2, 2), sp);
    r.nop();
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sra(a0, a0, 7);
    r.li(v1, carousel_z);
    r.subu(v1, v1, a0);
    r.sw(v1, mat + matrix_rec::t + 8, sp);
    r.li(v1, 32);
    r.subu(v1, v1, v0);
    r.mult(s3, v1);
    r.mflo(v1);
    r.sll(v1, v1, 2);
    r.addiu(v1, v1, unit_scale);
    r.sw(v1, scale + 0, sp);
    r.sw(v1, scale + 4, sp);
    r.sw(v1, scale + 8, sp);
    r.lw(a0, mat_ptr, sp);
    PAD(6)
    JAL(rg_scale_columns, r.addiu(a1, sp, scale));
  BLOCK(0x8010F528, 8)
    r.sll(v0, fp, 2);
    r.addu(v0, sp, v0);
    r.lw(a0, objs, v0);
    r.lw(a2, ot3d, gp);
    r.lw(a1, mat_ptr, sp);
    r.li(a3, depth);
    JAL(rg_draw_sorted, r.nop());
  BLOCK(0x8010F548, 4)
    r.addiu(s5, s5, 1);
    r.slti(v0, s5, 5);
    BNE(v0, zero, object_loop, r.nop());
  BLOCK(0x8010F558, 8)                                 // the carousel inside x 32..287
    PAD(3)
    LINK_3D_TABLE()
  BLOCK(0x8010F578, 23)
    CLIP_RECT_AT(area)
    PAD(2)
    JAL(rg_area_packet, r.addiu(a1, sp, area));
  BLOCK(0x8010F5D4, 4)
    LINK_AREA_PACKET()
  BLOCK(0x8010F5E4, 11)
    LINK_ENV_PACKET()
  BLOCK(0x8010F610, 3)                                 // the controller message on rows 3 and 4
    r.slti(v0, s0, message_row);
    BNE(v0, zero, rows, r.nop());
  BLOCK(0x8010F61C, 10)
    r.addiu(v0, s0, -message_row);
    r.andi(v0, v0, 1);
    r.addiu(v0, v0, digit_one);
    r.lui(a0, hi(gv_title_pad_message));
    r.addiu(a0, a0, lo(gv_title_pad_message));
    r.sh(v0, 2, a0);
    PAD(2)
    JAL(rg_text_print, r.nop());
  BLOCK(0x8010F644, 4)
    r.lui(a0, hi(gv_title_pad_message));
    r.addiu(a0, a0, lo(gv_title_pad_message));
    JAL(rg_text_rect, r.addiu(a1, sp, msg_rect));
  BLOCK(0x8010F654, 2)
    JAL(rg_panel_draw_text, r.addiu(a0, sp, msg_rect));
  BLOCK(rows, 1)
    r.move(s5, zero);
  BLOCK(row_loop, 2)                                   // row r's text
    BNE(s5, zero, row_text, r.sll(v0, s1, 2));
  BLOCK(0x8010F668, 5)
    r.lui(v1, hi(gv_title_item_texts));
    r.addu(v1, v1, v0);
    r.lw(s7, lo(gv_title_item_texts), v1);
    J(row_draw, r.nop());
  BLOCK(row_text, 3)
    r.sll(v0, s5, 2);
    r.addu(v0, v0, gp);
    r.lw(s7, row_texts - 4, v0);
  BLOCK(row_draw, 9)
    r.move(a0, s7);
    PAD(6)
    JAL(rg_text_print, r.nop());
  BLOCK(0x8010F6AC, 2)                                 // the cursor's row in its panel
    BNE(s5, s0, next_row, r.nop());
  BLOCK(0x8010F6B4, 5)
    r.move(a0, s7);
    PAD(2)
    JAL(rg_text_rect, r.addiu(a1, sp, row_rect));
  BLOCK(0x8010F6C8, 5)
    r.lw(a1, ot2d, gp);
    r.addiu(a0, sp, row_rect);
    r.li(a2, panel_style);
    JAL(rg_panel_draw, r.addiu(a1, a1, ot2d_sprites));
  BLOCK(0x8010F6DC, 2)                                 // on row 0 the arrows blink
    BNE(s5, zero, next_row, r.nop());
  BLOCK(0x8010F6E4, 5)
    r.lhu(v0, frame, gp);
    r.nop();
    r.andi(v0, v0, 8);
    BEQ(v0, zero, next_row, r.nop());
  BLOCK(0x8010F6F8, 5)
    r.lw(a1, ot2d, gp);
    r.addiu(a0, sp, row_rect);
    r.li(a2, 3);
    JAL(rg_arrows_draw, r.addiu(a1, a1, ot2d_sprites));
  BLOCK(next_row, 4)
    r.addiu(s5, s5, 1);
    r.slti(v0, s5, 3);
    BNE(v0, zero, row_loop, r.nop());
  BLOCK(0x8010F71C, 2)                                 // slide one step toward 0
    BEQ(s2, zero, input, r.nop());
  BLOCK(0x8010F724, 2)
    BLEZ(s2, 0x8010F734, r.nop());
  BLOCK(0x8010F72C, 2)
    J(input, r.addiu(s2, s2, -1));
  BLOCK(0x8010F734, 1)
    r.addiu(s2, s2, 1);
  BLOCK(input, 4)                                      // up and down on rows 0..2
    r.lw(s7, pressed, gp);
    r.slti(v0, s0, message_row);
    BEQ(v0, zero, zoom_step, r.nop());
  BLOCK(0x8010F748, 3)
    r.andi(v0, s7, btn_up);
    BEQ(v0, zero, down, r.nop());
  BLOCK(0x8010F754, 2)
    BLEZ(s0, down, r.nop());
  BLOCK(0x8010F75C, 11)
    r.addiu(s0, s0, -1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
    PAD(6)
    JAL(rg_sound_play, r.li(a0, 1));
  BLOCK(down, 3)
    r.andi(v0, s7, btn_down);
    BEQ(v0, zero, zoom_step, r.nop());
  BLOCK(0x8010F794, 3)
    r.slti(v0, s0, 2);
    BEQ(v0, zero, zoom_step, r.nop());
  BLOCK(0x8010F7A0, 6)
    r.addiu(s0, s0, 1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
    r.nop();
    JAL(rg_sound_play, r.li(a0, 1));
  BLOCK(zoom_step, 2)                                  // off row 0 the item shrinks
    BEQ(s0, zero, on_row0, r.nop());
  BLOCK(0x8010F7C0, 2)
    BLEZ(s3, confirm_test, r.nop());
  BLOCK(0x8010F7C8, 2)
    J(confirm_test, r.addiu(s3, s3, -1));
  BLOCK(on_row0, 3)                                    // on row 0 it grows; left, then right
    r.slti(v0, s3, zoom_max);
    BEQ(v0, zero, left, r.nop());
  BLOCK(0x8010F7DC, 1)
    r.addiu(s3, s3, 1);
  BLOCK(left, 3)
    r.andi(v0, s7, btn_left);
    BEQ(v0, zero, right, r.nop());
  BLOCK(0x8010F7EC, 3)
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8010F7FC, r.li(s2, -slide_full));
  BLOCK(0x8010F7F8, 1)
    r.li(s1, items - 1);
  BLOCK(0x8010F7FC, 3)
    r.li(a0, 1);
    JAL(rg_sound_play, r.nop());
  BLOCK(right, 3)
    r.andi(v0, s7, btn_right);
    BEQ(v0, zero, confirm_test, r.nop());
  BLOCK(0x8010F814, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, items);
    BNE(v0, zero, 0x8010F828, r.li(s2, slide_full));
  BLOCK(0x8010F824, 1)
    r.move(s1, zero);
  BLOCK(0x8010F828, 6)
    r.li(a0, 1);
    PAD(3)
    JAL(rg_sound_play, r.nop());
  BLOCK(confirm_test, 3)                               // only a confirm ends the screen
    r.andi(v0, s7, btn_confirm);
    BEQ(v0, zero, frame_loop, r.nop());
  BLOCK(0x8010F84C, 7)                                 // the confirm's port, its result
    r.lw(v0, pressed1, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    r.sltiu(v0, v0, 1);
    r.sh(v0, flag, gp);
    BNE(s0, zero, 0x8010F870, r.nop());
  BLOCK(0x8010F868, 2)
    J(result_ok, r.move(s4, s1));
  BLOCK(0x8010F870, 4)
    r.sll(v0, s0, 1);
    r.lui(v1, hi(gv_title_row_results - 2));
    r.addu(v1, v1, v0);
    r.lh(s4, lo(gv_title_row_results - 2), v1);
  BLOCK(result_ok, 4)                                  // result 1 needs analog controllers
    r.move(s0, zero);
    r.li(v0, 1);
    BNE(s4, v0, confirm_sound, r.nop());
  PORT_CHECK(0x8010F890, 1, 0x8010F8C0, port0)
  PORT_CHECK(port0, 0, 0x8010F8F8, confirm_sound)
  BLOCK(confirm_sound, 25)
    r.slt(a0, s4, zero);
    PAD(22)
    JAL(rg_sound_play, r.nop());
  BLOCK(0x8010F964, 3)                                 // -2 and below: the menu goes on
    r.slti(v0, s4, -1);
    BNE(v0, zero, frame_loop, r.nop());
  BLOCK(0x8010F970, 4)
    PAD(2)
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010F980, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8010F988, 14)
    r.sh(s1, choice_word, gp);
    r.move(v0, s4);
    r.restore(128, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 168));
PSX_END
