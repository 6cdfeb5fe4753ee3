// The match controller (guest 0x80116E08..0x801172A7): one match from the loading of both
// characters to the blanked screen at its end. a0 = flags (the low 16 bits count); v0 = the
// result sign-extended from 16 bits.
//
// 1. Flags bit 0x0800 makes record 1's character 20 (the challenge opponent); without it a
//    character above 19 there becomes 1.
// 2. For slot i = 0, 1: the archive entry n = 2 c + i for character c <= 19, else 40; when the
//    slot's gv_loaded_char (s16) is not n: gv_loaded_char := n, the file name's bytes 0 and 1
//    := 0 and n, and the file loaded into the slot's file block; the file block is then copied
//    into the slot's working block (29696 bytes) either way.
// 3. m = flags & 0x3800: 0x0800 (challenge) control 0x5000, scene 0x0210; 0x1000 (two players)
//    0xF000, 0x1200; 0x2000 (attract) 0, 0; 0x3000 0, 0x1000; any other (the series) 0x5000,
//    0x0200.
// 4. The display area cleared and shown; the random seed reset and stepped (char0 + char1) &
//    0xFFFF times.
// 5. Camera reset, both players set up, the meter's packets, the effect list emptied, the six
//    vibration requests cleared, the two empty routines, the banner stopped, the timed event
//    sounds reset.
// 6. Both buffers' ordering tables cleared (the 2D table, then the two 3D tables); buffer 0's
//    named; gv_buffer, gv_screen_counter, gv_frame_count := 0; gv_scene_flags &= 0x1210.
// 7. The run: 0x1000 the round loop, then (result 0) the menu of list 0x8012E9CC over the frame
//    routine the round loop left in gv_frame_routine; 0x0800 the challenge run, then the menu of
//    list 0x8012E9C0 over the fight frame routine; a non-zero run result (low 16 bits) is -1
//    without the menu; the menu's item 0 gives -2, any other 0. 0x2000 and 0x3000 the attract
//    run's result; any other m the round loop's. The round loop and the attract run get a0 =
//    the flags sign-extended.
// 8. The menu, once per frame: the frame; menu frames += 1; up takes one from the cursor, then
//    down adds one; held within 0..count - 1; sound 1 when it moved; the items (blink -1 for a
//    list of one item, else the menu frames) into the rect_rec at sp+16, the panel behind them
//    into gv_ot2d + 56; a confirm plays sound 2 and ends it.
// 9. The timed event sounds stopped, drawing and a vertical blank waited for, the display off.
// Frame of 56 bytes: the rect_rec at sp+16, s0..s5 at sp+24..sp+44, ra at sp+48.
#include "match_steps.h"
#include "guest/region/console.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/hit_meter.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/services.h"

using namespace region_match;

namespace {
namespace P = region_player_rec;
constexpr int16_t char1 = region_player_size + P::mode;
constexpr uint32_t not_challenge = 0x80116E50, characters = 0x80116E68, char_loop = 0x80116E78,
                   char_entry = 0x80116E94, char_copy = 0x80116EC0, kind_challenge = 0x80116F2C,
                   kind_two = 0x80116F40, kind_attract = 0x80116F54, kind_attract_two = 0x80116F60,
                   flags_set = 0x80116F6C, rand_loop = 0x80116FA8, set_up = 0x80116FB8,
                   ot_loop = 0x80117024, run_two = 0x801170D8, run_challenge = 0x801170F8,
                   menu_head = 0x80117114, menu_loop = 0x8011711C, menu_fight = 0x80117144,
                   menu_step = 0x8011714C, menu_down = 0x8011717C, menu_clamp = 0x80117198,
                   menu_top = 0x801171AC, menu_compare = 0x801171C8, menu_draw = 0x801171E0,
                   menu_list = 0x801171F4, quit_result = 0x80117248, run_attract = 0x80117250,
                   end = 0x8011725C;
constexpr uint32_t ot2d_first = 0x80147028, ot3d_first = 0x801473F8;
constexpr int16_t ot3d_pair = 8192;
constexpr uint32_t kind_mask = 0x3800;
constexpr int16_t challenger = 20, file_of_challenger = 40, working_offset = 2 * char_area_size;
constexpr int16_t rect = 16, panel_shade = 15, blink_steady = -1;
}  // namespace

PSX_ROUTINE(80116E08)
  // 1. record 1's character
  BLOCK(0x80116E08, 15)
    r.addiu(sp, sp, -56);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.sw(ra, 48, sp);
    r.sll(s4, a0, 16);
    r.sra(s4, s4, 16);
    r.andi(v0, a0, 0x0800);
    r.lui(s1, hi(gv_region_players));
    r.addiu(s1, s1, lo(gv_region_players));
    BEQ(v0, zero, not_challenge, r.nop());
  BLOCK(0x80116E44, 3)
    r.li(v0, challenger);
    J(characters, r.sh(v0, char1, s1));
  BLOCK(not_challenge, 5)
    r.lh(v0, char1, s1);
    r.nop();
    r.slti(v0, v0, challenger);
    BNE(v0, zero, characters, r.li(v0, 1));
  BLOCK(0x80116E64, 1)
    r.sh(v0, char1, s1);
  // 2. the character files: s2 = slot, s3 = its gv_loaded_char, s5 = its file block, s1 = record
  BLOCK(characters, 4)
    r.move(s2, zero);
    r.addiu(s3, gp, loaded);
    r.lui(s5, hi(gv_char_data));
    r.addiu(s5, s5, lo(gv_char_data));
  BLOCK(char_loop, 5)
    r.lh(v1, P::mode, s1);
    r.nop();
    r.slti(v0, v1, challenger);
    BEQ(v0, zero, char_entry, r.li(a0, file_of_challenger));
  BLOCK(0x80116E8C, 2)
    r.sll(a0, v1, 1);
    r.addu(a0, a0, s2);
  BLOCK(char_entry, 4)
    r.lh(v0, 0, s3);
    r.nop();
    BEQ(v0, a0, char_copy, r.nop());
  BLOCK(0x80116EA4, 7)
    r.sh(a0, 0, s3);
    r.lui(v1, hi(gv_char_file_name));
    r.sb(zero, lo(gv_char_file_name), v1);
    r.sb(a0, lo(gv_char_file_name + 1), v1);
    r.addiu(a0, v1, lo(gv_char_file_name));
    JAL(rg_load_file, r.move(a1, s5));
  BLOCK(char_copy, 5)
    r.move(a0, s5);
    r.ori(a1, zero, static_cast<uint16_t>(working_offset));
    r.addu(a1, s5, a1);
    JAL(rg_copy_from, r.li(a2, static_cast<int32_t>(char_area_size)));
  BLOCK(0x80116ED4, 8)
    r.addiu(s2, s2, 1);
    r.addiu(s3, s3, 2);
    r.addiu(s1, s1, region_player_size);
    r.li(v0, static_cast<int32_t>(char_area_size));
    r.addu(s5, s5, v0);
    r.slti(v0, s2, 2);
    BNE(v0, zero, char_loop, r.nop());
  // 3. control and scene flags by the kind, s0 = m
  BLOCK(0x80116EF4, 4)
    r.andi(s0, s4, kind_mask);
    r.li(v0, 0x0800);
    BEQ(s0, v0, kind_challenge, r.li(v0, 0x1000));
  BLOCK(0x80116F04, 2)
    BEQ(s0, v0, kind_two, r.li(v0, 0x2000));
  BLOCK(0x80116F0C, 2)
    BEQ(s0, v0, kind_attract, r.li(v0, 0x3000));
  BLOCK(0x80116F14, 2)
    BEQ(s0, v0, kind_attract_two, r.li(v0, 0x5000));
  BLOCK(0x80116F1C, 4)
    r.sh(v0, ctrl, gp);
    r.li(v0, 0x0200);
    J(flags_set, r.sh(v0, scene, gp));
  BLOCK(kind_challenge, 5)
    r.li(v0, 0x5000);
    r.sh(v0, ctrl, gp);
    r.li(v0, 0x0210);
    J(flags_set, r.sh(v0, scene, gp));
  BLOCK(kind_two, 5)
    r.li(v0, 0xF000);
    r.sh(v0, ctrl, gp);
    r.li(v0, 0x1200);
    J(flags_set, r.sh(v0, scene, gp));
  BLOCK(kind_attract, 3)
    r.sh(zero, ctrl, gp);
    J(flags_set, r.sh(zero, scene, gp));
  BLOCK(kind_attract_two, 3)
    r.sh(zero, ctrl, gp);
    r.li(v0, 0x1000);
    r.sh(v0, scene, gp);
  // 4. the screen and the random state
  BLOCK(flags_set, 2)
    JAL(rg_clear_display, r.nop());
  BLOCK(0x80116F74, 2)
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x80116F7C, 2)
    JAL(rg_rand_reseed, r.nop());
  BLOCK(0x80116F84, 9)
    r.lui(v0, hi(gv_region_players));
    r.addiu(v0, v0, lo(gv_region_players));
    r.lhu(v1, P::mode, v0);
    r.lhu(v0, char1, v0);
    r.nop();
    r.addu(s1, v1, v0);
    r.andi(s1, s1, 0xFFFF);
    BEQ(s1, zero, set_up, r.nop());
  BLOCK(rand_loop, 2)
    JAL(rg_rand_next, r.addiu(s1, s1, -1));
  BLOCK(0x80116FB0, 2)
    BNE(s1, zero, rand_loop, r.nop());
  // 5. the set-up calls
  BLOCK(set_up, 2)
    JAL(rg_camera_reset, r.nop());
  BLOCK(0x80116FC0, 2)
    JAL(rg_players_setup, r.nop());
  BLOCK(0x80116FC8, 2)
    JAL(rg_meter_setup, r.nop());
  BLOCK(0x80116FD0, 2)
    JAL(rg_effect_clear, r.nop());
  BLOCK(0x80116FD8, 8)
    r.sh(zero, vib, gp);
    r.sh(zero, vib + 2, gp);
    r.sh(zero, vib + 4, gp);
    r.sh(zero, vib + 6, gp);
    r.sh(zero, vib + 8, gp);
    r.sh(zero, vib + 10, gp);
    JAL(rg_empty_a, r.nop());
  BLOCK(0x80116FF8, 2)
    JAL(rg_empty_b, r.nop());
  BLOCK(0x80117000, 2)
    JAL(rg_banner_stop, r.nop());
  BLOCK(0x80117008, 2)
    JAL(rg_event_slots_reset, r.nop());
  // 6. the ordering tables of both buffers: s1 = the 2D table, s2 = the first 3D table, s3 = b
  BLOCK(0x80117010, 5)
    r.lui(s1, hi(ot2d_first));
    r.addiu(s1, s1, lo(ot2d_first));
    r.lui(s2, hi(ot3d_first));
    r.addiu(s2, s2, lo(ot3d_first));
    r.move(s3, zero);
  BLOCK(ot_loop, 3)
    r.move(a0, s1);
    JAL(rg_ot_clear, r.li(a1, 16));
  BLOCK(0x80117030, 3)
    r.move(a0, s2);
    JAL(rg_ot_clear, r.li(a1, 1024));
  BLOCK(0x8011703C, 3)
    r.addiu(a0, s2, ot3d_size);
    JAL(rg_ot_clear, r.li(a1, 1024));
  BLOCK(0x80117048, 6)
    r.addiu(s3, s3, 1);
    r.addiu(s1, s1, ot2d_size);
    r.addiu(s2, s2, ot3d_pair);
    r.slti(v0, s3, 2);
    BNE(v0, zero, ot_loop, r.nop());
  BLOCK(0x80117060, 20)
    r.lui(v0, hi(ot2d_first));
    r.addiu(v0, v0, lo(ot2d_first));
    r.sw(v0, ot2d, gp);
    r.lui(v0, hi(ot3d_first));
    r.addiu(v0, v0, lo(ot3d_first));
    r.sw(v0, ot3d_a, gp);
    r.lui(v0, hi(ot3d_first + ot3d_size));
    r.addiu(v0, v0, lo(ot3d_first + ot3d_size));
    r.sw(v0, ot3d_b, gp);
    r.sh(zero, buffer, gp);
    r.sh(zero, screen, gp);
    r.sh(zero, frames, gp);
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, 0x1210);
    r.sh(v0, scene, gp);
    r.move(s1, zero);
    r.li(v0, 0x1000);
    BEQ(s0, v0, run_two, r.li(v0, 0x0800));
  // 7. the run; s1 = the result
  BLOCK(0x801170B0, 2)
    BEQ(s0, v0, run_challenge, r.li(v0, 0x2000));
  BLOCK(0x801170B8, 2)
    BEQ(s0, v0, run_attract, r.li(v0, 0x3000));
  BLOCK(0x801170C0, 2)
    BEQ(s0, v0, run_attract, r.nop());
  BLOCK(0x801170C8, 2)
    JAL(rg_round_loop, r.move(a0, s4));
  BLOCK(0x801170D0, 2)
    J(end, r.move(s1, v0));
  BLOCK(run_two, 2)
    JAL(rg_round_loop, r.move(a0, s4));
  BLOCK(0x801170E0, 3)
    r.sll(v0, v0, 16);
    BNE(v0, zero, quit_result, r.nop());
  BLOCK(0x801170EC, 3)
    r.lui(s0, hi(menu_after_two));
    J(menu_head, r.addiu(s0, s0, lo(menu_after_two)));
  BLOCK(run_challenge, 2)
    JAL(rg_challenge_run, r.nop());
  BLOCK(0x80117100, 3)
    r.sll(v0, v0, 16);
    BNE(v0, zero, quit_result, r.nop());
  BLOCK(0x8011710C, 2)
    r.lui(s0, hi(menu_after_challenge));
    r.addiu(s0, s0, lo(menu_after_challenge));
  // 8. the post-match menu of list s0; s2 = the cursor before the step
  BLOCK(menu_head, 2)
    r.sh(zero, menu_frames, gp);
    r.sh(zero, cursor, gp);
  BLOCK(menu_loop, 4)
    r.lui(v0, hi(menu_after_two));
    r.addiu(v0, v0, lo(menu_after_two));
    BNE(s0, v0, menu_fight, r.nop());
  BLOCK(0x8011712C, 4)
    r.lw(v0, frame_routine, gp);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8011713C, 2)
    J(menu_step, r.nop());
  BLOCK(menu_fight, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(menu_step, 8)
    r.lhu(v0, menu_frames, gp);
    r.lw(v1, pressed, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, menu_frames, gp);
    r.lh(s2, cursor, gp);
    r.andi(v0, v1, btn_up);
    BEQ(v0, zero, menu_down, r.nop());
  BLOCK(0x8011716C, 4)
    r.lhu(v0, cursor, gp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, cursor, gp);
  BLOCK(menu_down, 3)
    r.andi(v0, v1, btn_down);
    BEQ(v0, zero, menu_clamp, r.nop());
  BLOCK(0x80117188, 4)
    r.lhu(v0, cursor, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, cursor, gp);
  BLOCK(menu_clamp, 4)
    r.lh(v0, cursor, gp);
    r.nop();
    BGEZ(v0, menu_top, r.nop());
  BLOCK(0x801171A8, 1)
    r.sh(zero, cursor, gp);
  BLOCK(menu_top, 6)
    r.lh(v0, cursor, gp);
    r.lh(v1, menu_list_rec::count, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, menu_compare, r.addiu(v1, v1, -1));
  BLOCK(0x801171C4, 1)
    r.sh(v1, cursor, gp);
  BLOCK(menu_compare, 4)
    r.lh(v0, cursor, gp);
    r.nop();
    BEQ(v0, s2, menu_draw, r.nop());
  BLOCK(0x801171D8, 2)
    JAL(rg_sound_play, r.li(a0, sound_cursor));
  BLOCK(menu_draw, 4)
    r.lw(v1, menu_list_rec::count, s0);
    r.li(v0, 1);
    BEQ(v1, v0, menu_list, r.li(a1, blink_steady));
  BLOCK(0x801171F0, 1)
    r.lh(a1, menu_frames, gp);
  BLOCK(menu_list, 3)
    r.move(a0, s0);
    JAL(rg_menu_list_draw, r.addiu(a2, sp, rect));
  BLOCK(0x80117200, 5)
    r.lw(a1, ot2d, gp);
    r.addiu(a0, sp, rect);
    r.addiu(a1, a1, ot2d_text);
    JAL(rg_panel_draw, r.li(a2, panel_shade));
  BLOCK(0x80117214, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BEQ(v0, zero, menu_loop, r.nop());
  BLOCK(0x80117228, 2)
    JAL(rg_sound_play, r.li(a0, sound_choose));
  BLOCK(0x80117230, 4)
    r.lh(v0, cursor, gp);
    r.nop();
    BNE(v0, zero, end, r.nop());
  BLOCK(0x80117240, 2)
    J(end, r.li(s1, -2));
  BLOCK(quit_result, 2)
    J(end, r.li(s1, -1));
  BLOCK(run_attract, 2)
    JAL(rg_attract_run, r.move(a0, s4));
  BLOCK(0x80117258, 1)
    r.move(s1, v0);
  // 9. the end, on every path
  BLOCK(end, 2)
    JAL(rg_event_slots_stop, r.nop());
  BLOCK(0x80117264, 2)
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8011726C, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80117274, 2)
    JAL(rg_gpu_blank, r.move(a0, zero));
  BLOCK(0x8011727C, 11)
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
