// The controls demonstration, 0x8010F9C0: four pages, each with a text and an input script that
// moves player 0's four control values (region_player_rec.control); player 0 is stepped and
// drawn, two stick models tilt with the same values, the 3D pass shifted 93 pixels left.
// Left and right turn the pages, a confirm ends the screen; v0 is left as the closing sound
// call returned it.
// Set-up: objects 14 (the stick) and 15 (its base) of the common data block noted at sp+48 and
// copied back to back from 0x80159BF8 (copies noted at sp+56); per buffer a drawing-offset
// primitive at sp+24 + 12 n from the drawing environment's offset, x less 93; both players set
// up and reset, player 0 at z -32; every ordering table cleared; gv_ot2d := buffer 0's table;
// marker, countdown, gv_buffer, gv_screen_counter, gv_frame_count := 0; gv_scene_flags :=
// 0x210; gv_ctrl_flags |= 0xC000; display on; gv_pad_held := all ones; wait for the GPU, then
// for a vertical blank; control values 3..0 := 0; page 0, the cursor 5 bytes before its script.
// Each frame: the music rule (menu_screen.h); the frame end (with 0: digital buttons only),
// gv_ot3d_a cleared, gv_frame_count + 1; image 25 at (8, 12) into entry 0, the backdrop, the
// heading and the page's text; image 32 at (168, 193) 18 wide, its right half while bit 4 of
// gv_frame_count is set; the arrows at (172, 49, 12, 16) while bit 3 is set; the marker (image
// 31 at (45, 144)) while it is on and ((gv_frame_count - marker) & 0x18) is not 0; the view
// (576, 2048 while L1 or R1 is held, else 0, 0) at (0, 80, 4800); the script step: the
// countdown runs down, below 0 the cursor moves to the next record; control records (first
// byte 0) are taken in turn: c >= 0 jumps to the script's byte c, -1 puts the marker off, any
// other value on from this frame (gv_frame_count | 0xFF00), the cursor moving on by 2; the
// countdown := the record's first byte; each control value then eases toward its target
// (a quarter of the distance plus 4 a frame, cut to the target); player 0 stepped and drawn;
// the stick_loop (j = 0 left on values 0, 1; j = 1 right on 2, 3) at (72 j - 36, 144, 3600): the
// base turned (-384, 0, 0) at depth 16, the stick (-384 - 8 c(2j + 1), -8 c(2j), 0) at depth 0;
// into entry 4 the environment packet, gv_ot3d_a and the offset primitive (drawn in the
// reverse order); left, then right, turn the page (wrapping); a new page restarts its script
// with a sound 1; a confirm waits for the GPU and a vertical blank, plays sound 1 and returns.
// Frame 176 bytes: the renderer's two stack words at sp+16, the offset primitives at sp+24 and
// sp+36, the objects at sp+48..+63, the point at sp+64, the RECT at sp+72, the angle vector at
// sp+80, the stick_loop' matrix_rec at sp+88, the marker (s16) at sp+120, the countdown (s16) at
// sp+128, s0..s7 at sp+136..+164, fp at sp+168, ra at sp+172. s0 = page, s1 = cursor, s2 =
// player 0, s3 = k / n / j, s4 = the copy's destination, then the value eased, s5 = the packet
// of image 32, then the old page, s6 = the new page's script.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/console.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/gte.h"
#include "guest/region/main.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screens.h"
#include "guest/region/system.h"
#include "menu_screen.h"

using namespace psx;
using namespace region;

namespace {
namespace pl = region_player_rec;
constexpr int16_t ppt = gp_rel(gv_packet_ptr), ot2d = gp_rel(gv_ot2d), buffer = gp_rel(gv_buffer),
                  counter = gp_rel(gv_screen_counter), frame = gp_rel(gv_frame_count), ot3d = gp_rel(gv_ot3d_a),
                  held = gp_rel(gv_pad_held), pressed = gp_rel(gv_pad_pressed), scene = gp_rel(gv_scene_flags),
                  ctrl = gp_rel(gv_ctrl_flags), camera = gp_rel(gv_camera_vec);
constexpr int16_t render_args = 16, offsets = 24, objs = 48, copies = 56, point = 64, rect = 72, angles = 80,
                  mat = 88, marker = 120, countdown = 128;
constexpr int16_t first_object = 14, shift_x = -93, player_z = -32, demo_scene = 0x210;
constexpr uint16_t humans = 0xC000;
constexpr int16_t control = static_cast<int16_t>(pl::control);
constexpr int16_t pad_x = 168, pad_y = 193, pad_w = 18, marker_x = 45, marker_y = 144;
constexpr uint32_t arrows_xy = (49u << 16) | 172u, arrows_wh = (16u << 16) | 12u;
constexpr int16_t view_x = 576, view_turned = 2048, view_y = 80, view_z = 4800;
constexpr int16_t stick_tilt = -384, stick_y = 144, stick_z = 3600, stick_step = 72, stick_left = -36;
constexpr int16_t base_depth = 16, ease_step = 16, pages = 4, record = 5;
constexpr uint32_t copy_loop = 0x8010FA00, offset_loop = 0x8010FA5C, frame_loop = 0x8010FB68;
constexpr uint32_t arrows = 0x8010FC68, marker_test = 0x8010FCA4, view = 0x8010FCE8, view_y_set = 0x8010FD08;
constexpr uint32_t records = 0x8010FD64, marker_record = 0x8010FDA0, countdown_set = 0x8010FDC0;
constexpr uint32_t ease = 0x8010FDD4, ease_neg = 0x8010FE08, ease_v = 0x8010FE0C, ease_div = 0x8010FE20,
                   ease_next = 0x8010FE48, stick_loop = 0x8010FEBC;
constexpr uint32_t page_right = 0x8011001C, page_cmp = 0x8011003C, confirm = 0x8011006C;
}  // namespace

PSX_ROUTINE(8010F9C0)
  BLOCK(0x8010F9C0, 16)
    r.addiu(sp, sp, -176);
    r.save(136, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.la(s2, gv_region_players);
    r.move(s3, zero);
    r.la(s4, char_block0);
  BLOCK(copy_loop, 18)                                 // objects 14 and 15 noted and copied
    OBJECT_NOTE_COPY(s3, s4, first_object, objs, copies)
    PAD(2)
    JAL(rg_copy, r.addu(s4, s4, a2));
  BLOCK(0x8010FA48, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, 2);
    BNE(v0, zero, copy_loop, r.nop());
  BLOCK(0x8010FA58, 1)
    r.move(s3, zero);
  BLOCK(offset_loop, 23)                               // buffer n's offset, 93 pixels left
    r.sll(v1, s3, 1);
    r.addu(v1, v1, s3);
    r.sll(v1, v1, 3);
    r.subu(v1, v1, s3);
    r.sll(v1, v1, 2);
    r.la(a0, gv_region_draw_envs);
    r.addu(a0, a0, v1);
    r.lhu(v0, 8, a0);
    r.lhu(v1, 10, a0);
    r.addiu(v0, v0, shift_x);
    r.sh(v0, point, sp);
    r.sh(v1, point + 2, sp);
    r.sll(v0, s3, 1);
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 2);
    r.addu(a0, sp, v0);
    r.addiu(a0, a0, offsets);
    PAD(3)
    JAL(rg_offset_packet, r.addiu(a1, sp, point));
  BLOCK(0x8010FAB8, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, 2);
    BNE(v0, zero, offset_loop, r.nop());
  BLOCK(0x8010FAC8, 5)                                 // both players, player 0 nearer
    PAD(3)
    JAL(rg_players_setup, r.nop());
  BLOCK(0x8010FADC, 2)
    JAL(rg_round_reset, r.nop());
  BLOCK(0x8010FAE4, 3)
    r.li(v0, player_z);
    JAL(rg_ot_reset, r.sh(v0, pl::place + 4, s2));
  BLOCK(0x8010FAF0, 16)
    r.la(v0, region_screens::ot2d_first);
    r.sw(v0, ot2d, gp);
    r.sh(zero, marker, sp);
    r.sh(zero, countdown, sp);
    r.sh(zero, buffer, gp);
    r.sh(zero, counter, gp);
    r.sh(zero, frame, gp);
    r.li(v0, demo_scene);
    r.sh(v0, scene, gp);
    r.lhu(v0, ctrl, gp);
    r.nop();
    r.ori(v0, v0, humans);
    r.sh(v0, ctrl, gp);
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x8010FB30, 4)
    r.li(v0, -1);
    r.sw(v0, held, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010FB40, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8010FB48, 8)                                 // the controls at rest, page 0
    r.sh(zero, control + 6, s2);
    r.sh(zero, control + 4, s2);
    r.sh(zero, control + 2, s2);
    r.sh(zero, control + 0, s2);
    r.move(s0, zero);
    r.lui(v0, hi(gv_demo_scripts));
    r.lw(v0, lo(gv_demo_scripts), v0);
    r.addiu(s1, v0, -record);
  MUSIC_RULE_TIGHT(frame_loop)
  BLOCK(0x8010FBB8, 2)
    JAL(rg_frame_end, r.move(a0, zero));
  BLOCK(0x8010FBC0, 3)
    r.lw(a0, ot3d, gp);
    JAL(rg_ot_clear, r.li(a1, 1024));
  BLOCK(0x8010FBCC, 8)                                 // banner, backdrop, texts
    r.lhu(v0, frame, gp);
    r.lw(a0, ot2d, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, frame, gp);
    r.li(a1, 8);
    r.li(a2, 12);
    JAL(rg_sprite_draw, r.li(a3, demo_banner));
  BLOCK(0x8010FBEC, 2)
    JAL(rg_backdrop_draw, r.nop());
  BLOCK(0x8010FBF4, 3)
    r.lui(a0, hi(gv_demo_heading));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_demo_heading)));
  BLOCK(0x8010FC00, 8)
    r.sll(v0, s0, 2);
    r.lui(a0, hi(gv_demo_page_texts));
    r.addu(a0, a0, v0);
    r.lw(a0, lo(gv_demo_page_texts), a0);
    PAD(2)
    JAL(rg_text_print, r.nop());
  BLOCK(0x8010FC20, 7)                                 // the pad picture, one of two frames
    r.lw(s5, ppt, gp);
    r.lw(a0, ot2d, gp);
    r.li(a1, pad_x);
    r.li(a2, pad_y);
    r.li(a3, demo_pad_image);
    JAL(rg_sprite_draw, r.addiu(a0, a0, ot2d_sprites));
  BLOCK(0x8010FC3C, 7)
    r.lhu(v1, frame, gp);
    r.nop();
    r.li(v0, pad_w);
    r.sh(v0, sprite_packet::w, s5);
    r.andi(v1, v1, 0x10);
    BEQ(v1, zero, arrows, r.nop());
  BLOCK(0x8010FC58, 4)
    r.lbu(v0, sprite_packet::u, s5);
    r.nop();
    r.addiu(v0, v0, pad_w);
    r.sb(v0, sprite_packet::u, s5);
  BLOCK(arrows, 5)                                     // the arrows blink
    r.lhu(v0, frame, gp);
    r.nop();
    r.andi(v0, v0, 8);
    BEQ(v0, zero, marker_test, r.addiu(a0, sp, rect));
  BLOCK(0x8010FC7C, 10)
    r.lui(v0, arrows_xy >> 16);
    r.ori(v0, v0, arrows_xy & 0xFFFF);
    r.sw(v0, rect, sp);
    r.lui(v0, arrows_wh >> 16);
    r.ori(v0, v0, arrows_wh & 0xFFFF);
    r.sw(v0, rect + 4, sp);
    r.lw(a1, ot2d, gp);
    r.li(a2, 3);
    JAL(rg_arrows_draw, r.addiu(a1, a1, ot2d_sprites));
  BLOCK(marker_test, 4)                                // the marker, on and in its phase
    r.lh(v0, marker, sp);
    r.nop();
    BEQ(v0, zero, view, r.nop());
  BLOCK(0x8010FCB4, 6)
    r.lhu(v1, frame, gp);
    r.nop();
    r.subu(v1, v1, v0);
    r.andi(v1, v1, 0x18);
    BEQ(v1, zero, view, r.nop());
  BLOCK(0x8010FCCC, 7)
    r.lw(a0, ot2d, gp);
    r.li(a1, marker_x);
    r.li(a2, marker_y);
    r.li(a3, demo_marker);
    r.addiu(a0, a0, ot2d_sprites);
    JAL(rg_sprite_draw, r.nop());
  BLOCK(view, 7)                                       // the view, turned while L1 or R1 is held
    r.li(v0, view_x);
    r.sh(v0, camera, gp);
    r.lw(v0, held, gp);
    r.addiu(a0, gp, camera);
    r.andi(v0, v0, pad_shoulders);
    BEQ(v0, zero, view_y_set, r.move(v1, zero));
  BLOCK(0x8010FD04, 1)
    r.li(v1, view_turned);
  BLOCK(view_y_set, 5)
    r.sh(v1, camera + 2, gp);
    r.sh(zero, camera + 4, gp);
    r.lui(a1, hi(gv_region_view_matrix));
    JAL(rg_rotation_xyz, r.addiu(a1, a1, lo(gv_region_view_matrix)));
  BLOCK(0x8010FD1C, 14)                                // its place; the countdown
    r.la(v1, gv_region_view_matrix);
    r.sw(zero, matrix_rec::t + 0, v1);
    r.li(v0, view_y);
    r.sw(v0, matrix_rec::t + 4, v1);
    r.li(v0, view_z);
    r.sw(v0, matrix_rec::t + 8, v1);
    r.lhu(v0, countdown, sp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, countdown, sp);
    r.sll(v0, v0, 16);
    BGEZ(v0, records, r.nop());
  BLOCK(0x8010FD54, 4)                                 // the next record
    r.addiu(s1, s1, record);
    r.lb(v0, 0, s1);
    r.nop();
    r.sh(v0, countdown, sp);
  BLOCK(records, 4)                                    // control records, in turn
    r.lb(v0, 0, s1);
    r.nop();
    BNE(v0, zero, ease - 4, r.nop());
  BLOCK(0x8010FD74, 4)
    r.lb(v0, 1, s1);
    r.nop();
    BLTZ(v0, marker_record, r.nop());
  BLOCK(0x8010FD84, 7)                                 // a jump in the page's script
    r.sll(v1, s0, 2);
    r.lui(a0, hi(gv_demo_scripts));
    r.addu(a0, a0, v1);
    r.lw(a0, lo(gv_demo_scripts), a0);
    r.nop();
    J(countdown_set, r.addu(s1, a0, v0));
  BLOCK(marker_record, 4)                              // the marker off, or on from now
    r.sh(zero, marker, sp);
    r.li(v1, -1);
    BEQ(v0, v1, countdown_set, r.addiu(s1, s1, 2));
  BLOCK(0x8010FDB0, 4)
    r.lhu(v0, frame, gp);
    r.nop();
    r.ori(v0, v0, 0xFF00);
    r.sh(v0, marker, sp);
  BLOCK(countdown_set, 4)
    r.lb(v0, 0, s1);
    r.nop();
    J(records, r.sh(v0, countdown, sp));
  BLOCK(ease - 4, 1)
    r.move(s3, zero);
  BLOCK(ease, 11)                                      // value n eases toward its target
    r.addu(v0, s1, s3);
    r.lb(a0, 1, v0);
    r.sll(v1, s3, 1);
    r.addu(v1, s2, v1);
    r.lh(a1, control, v1);
    r.nop();
    r.subu(v0, a0, a1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BLTZ(v0, ease_neg, r.addiu(a2, v0, ease_step));
  BLOCK(0x8010FE00, 2)
    J(ease_v, r.nop());
  BLOCK(ease_neg, 1)
    r.addiu(a2, v0, -ease_step);
  BLOCK(ease_v, 4)
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    BGEZ(a2, ease_div, r.move(v0, a2));
  BLOCK(0x8010FE1C, 1)
    r.addiu(v0, a2, 3);
  BLOCK(ease_div, 9)                                   // a quarter, then cut to the target
    r.sra(v0, v0, 2);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sh(a1, control, v1);
    r.subu(v0, a0, a1);
    r.xor_(v0, v0, a2);
    BGEZ(v0, ease_next, r.nop());
  BLOCK(0x8010FE44, 1)
    r.sh(a0, control, v1);
  BLOCK(ease_next, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, 4);
    BNE(v0, zero, ease, r.nop());
  BLOCK(0x8010FE58, 12)                                // player 0 stepped and drawn
    PAD(10)
    JAL(rg_player_step, r.move(a0, s2));
  BLOCK(0x8010FE88, 12)
    r.sw(zero, render_args + 0, sp);
    r.sw(zero, render_args + 4, sp);
    r.move(a0, s2);
    r.move(a1, zero);
    r.la(a2, gv_region_view_matrix);
    r.lw(a3, ot3d, gp);
    PAD(3)
    JAL(rg_char_render, r.nop());
  BLOCK(0x8010FEB8, 1)
    r.move(s3, zero);
  BLOCK(stick_loop, 17)                                    // stick j's base
    r.sll(v0, s3, 3);
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 3);
    r.addiu(v0, v0, stick_left);
    r.sw(v0, mat + matrix_rec::t + 0, sp);
    r.li(v0, stick_y);
    r.sw(v0, mat + matrix_rec::t + 4, sp);
    r.li(v0, stick_z);
    r.sw(v0, mat + matrix_rec::t + 8, sp);
    r.li(v0, stick_tilt);
    r.sh(v0, angles + 0, sp);
    r.sh(zero, angles + 2, sp);
    r.sh(zero, angles + 4, sp);
    r.addiu(a0, sp, angles);
    PAD(1)
    JAL(rg_rotation_xyz, r.addiu(a1, sp, mat));
  BLOCK(0x8010FF00, 8)
    r.sll(v0, s3, 3);
    r.addu(v0, sp, v0);
    r.lw(a0, objs + 4, v0);
    r.addiu(a1, sp, mat);
    r.lw(a2, ot3d, gp);
    r.li(a3, base_depth);
    JAL(rg_draw_sorted, r.nop());
  BLOCK(0x8010FF20, 17)                                // the stick, tilted by the two values
    r.sll(v0, s3, 2);
    r.addu(v0, s2, v0);
    r.lh(v1, control + 2, v0);
    r.lh(a0, control + 0, v0);
    r.sll(v1, v1, 3);
    r.li(a1, stick_tilt);
    r.subu(v1, a1, v1);
    r.sh(v1, angles + 0, sp);
    r.sll(a0, a0, 3);
    r.negu(a0, a0);
    r.sh(a0, angles + 2, sp);
    r.addiu(a0, sp, angles);
    PAD(3)
    JAL(rg_rotation_xyz, r.addiu(a1, sp, mat));
  BLOCK(0x8010FF64, 7)
    r.sll(v0, s3, 3);
    r.addu(v0, sp, v0);
    r.lw(a0, objs, v0);
    r.addiu(a1, sp, mat);
    r.lw(a2, ot3d, gp);
    JAL(rg_draw_sorted, r.move(a3, zero));
  BLOCK(0x8010FF80, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, 2);
    BNE(v0, zero, stick_loop, r.nop());
  BLOCK(0x8010FF90, 11)                                // entry 4: offset, 3D objects, environment
    r.lw(a0, ot2d, gp);
    r.lh(v0, buffer, gp);
    r.nop();
    r.sll(v0, v0, 6);
    r.la(a1, gv_env_packet);
    r.addu(a1, a1, v0);
    PAD(1)
    r.addiu(a0, a0, ot2d_area);
    JAL(rg_ot_link, r.nop());
  BLOCK(0x8010FFBC, 5)
    LINK_3D_TABLE()
  BLOCK(0x8010FFD0, 9)
    r.lh(v0, buffer, gp);
    r.lw(a0, ot2d, gp);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addu(v1, sp, v1);
    r.addiu(a1, v1, offsets);
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_area));
  BLOCK(0x8010FFF4, 6)                                 // pages: left, then right
    r.move(s5, s0);
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v1, v0, btn_left);
    BEQ(v1, zero, page_right, r.nop());
  BLOCK(0x8011000C, 3)
    r.addiu(s0, s0, -1);
    BGEZ(s0, page_right, r.nop());
  BLOCK(0x80110018, 1)
    r.li(s0, pages - 1);
  BLOCK(page_right, 3)
    r.andi(v1, v0, btn_right);
    BEQ(v1, zero, page_cmp, r.nop());
  BLOCK(0x80110028, 4)
    r.addiu(s0, s0, 1);
    r.slti(v1, s0, pages);
    BNE(v1, zero, page_cmp, r.nop());
  BLOCK(0x80110038, 1)
    r.move(s0, zero);
  BLOCK(page_cmp, 2)
    BEQ(s0, s5, confirm, r.nop());
  BLOCK(0x80110044, 9)                                 // a new page: its script from the start
    r.sh(zero, countdown, sp);
    r.sh(zero, marker, sp);
    r.sll(v0, s0, 2);
    r.lui(v1, hi(gv_demo_scripts));
    r.addu(v1, v1, v0);
    r.lw(s6, lo(gv_demo_scripts), v1);
    PAD(1)
    JAL(rg_sound_play, r.li(a0, 1));
  BLOCK(0x80110068, 1)
    r.addiu(s1, s6, -record);
  BLOCK(confirm, 5)                                    // only a confirm ends the screen
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BEQ(v0, zero, frame_loop, r.nop());
  BLOCK(0x80110080, 9)
    PAD(7)
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x801100A4, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x801100AC, 2)
    JAL(rg_sound_play, r.li(a0, 1));
  BLOCK(0x801100B4, 12)
    r.restore(136, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 176));
PSX_END
