// The attract run and its menu (guest 0x801166FC..0x80116B8F): the match the program plays by
// itself while it waits for a player, both records under computer control.
//
//   0x801166FC the menu step, a0 = the state (s16): 0 idle, 1..255 menu n open (its
//              menu_list_rec the word at gv_attract_menus + 4 (n - 1)), a bit of 0xFF00 an
//              exit code. Idle: the prompt text while bit 4 of gv_frame_count is set, a
//              confirm press (0x0860) opens menu 1 (cursor and frames cleared, game sound 3),
//              entry 26 of gv_image_table at (8, 128) in gv_ot2d entry 14. Open: gv_menu_frames
//              += 1; the cursor moves on up and down, held at 0 and then at count - 1 (the
//              count's low half, signed), game sound 1 when it changed; the list drawn (-1 for
//              the frames when the whole count word is 1) and the panel box around it (style
//              15, entry 14); on a confirm press game sound 2 and, with the cursor below the
//              count (unsigned halves), the item's action word a (list + 4 + 4 (count word +
//              cursor)): a >= -16 gives the state a; -4096..-17 inverts bit (a & 31) of
//              gv_options, hands the output option to the sound driver (0x80112070) and
//              clears gv_menu_frames; below -4096 sets the cursor to the second byte of a,
//              clears gv_menu_frames and gives the state a & 0xFF. v0 = the new state,
//              sign-extended from its low half.
//              Frame 40: the menu's rect_rec +16, s0 +24, s1 +28, ra +32; s0 the state, s1
//              the menu list.
//   0x8011693C the run (a0 is not read): gv_cpu_profile_index := 0, gv_frame_count := 0,
//              gv_pad_held := all set, the end of drawing and a vertical blank waited for,
//              the play on with the menu closed, the orbiting camera's pitch 128 and a random
//              yaw, phase 4 (0x400 over the flags' low byte), both players' round state reset,
//              gv_screen_counter := 0. Each attract frame: the frame end (sticks as
//              directions), both 3D tables cleared, bit 0x2000 of the scene flags cleared, the
//              game update, the orbiting camera, the scene in view mode 2, the effects, the 3D
//              table A linked into gv_ot2d entry 4, the menu step. 120 intro frames, then game
//              sound 13, the clock at 0 with 60 frames to its first step, gv_screen_counter :=
//              0 and the phase 0; then timed frames, whose clock runs only while the menu is
//              closed (61 frames a step), up to the step past 59 or a loser bit (0xC000). An
//              exit code after any frame is returned as it is; the clock or a loser bit
//              return 0.
//              Frame 32: s0 +16, s1 +20, s2 +24, ra +28; s0 the menu state, s1 the intro's
//              frames, s2 their number.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t frames = gp_rel(gv_frame_count), pressed = gp_rel(gv_pad_pressed),
                  held = gp_rel(gv_pad_held), cursor = gp_rel(gv_menu_cursor),
                  menu_frames = gp_rel(gv_menu_frames), ot2d = gp_rel(gv_ot2d),
                  ot3d_a = gp_rel(gv_ot3d_a), ot3d_b = gp_rel(gv_ot3d_b),
                  options = gp_rel(gv_options), scene = gp_rel(gv_scene_flags),
                  play = gp_rel(gv_play_active), script = gp_rel(gv_cpu_profile_index),
                  screen_count = gp_rel(gv_screen_counter), clock = gp_rel(gv_clock_seconds),
                  clock_frames = gp_rel(gv_clock_frames);
constexpr int16_t entry_views = 16, entry_menus = 56;       // gv_ot2d entries 4 and 14
constexpr uint32_t prompt_blink = 0x10, prompt_x = 8, prompt_y = 128, menu_style = 15;
constexpr int32_t action_toggles = -16, action_jumps = -4096;
constexpr uint32_t phase_attract_intro = 0x400, intro_frames = 120;
constexpr int16_t ot3d_linked_last = 3068;                  // entries 0..767 of table A
constexpr uint32_t loser_bits = 0xC000, keep_flags = 0xFF, split_view = 0x2000;
constexpr uint32_t exit_bits = 0xFF00;
constexpr uint32_t view_mode = 2;
}  // namespace

// One attract frame from B (37 instructions): the frame's steps, then the menu step on s0;
// a new state with an exit bit leaves for the run's end at EXIT.
#define ATTRACT_FRAME(B, EXIT)                                          \
  BLOCK((B), 2)                                                         \
    JAL(rg_frame_end, r.li(a0, 1));                                     \
  BLOCK((B) + 8, 3)                                                     \
    r.lw(a0, ot3d_a, gp);                                               \
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));                           \
  BLOCK((B) + 20, 3)                                                    \
    r.lw(a0, ot3d_b, gp);                                               \
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));                           \
  BLOCK((B) + 32, 6)                                                    \
    r.lhu(v0, scene, gp);                                               \
    r.nop();                                                            \
    r.andi(v0, v0, 0xFFFF & ~split_view);                               \
    r.sh(v0, scene, gp);                                                \
    JAL(rg_game_update, r.nop());                                       \
  BLOCK((B) + 56, 2)                                                    \
    JAL(rg_camera_orbit, r.nop());                                      \
  BLOCK((B) + 64, 3)                                                    \
    r.lh(a0, play, gp);                                                 \
    JAL(rg_scene_pass, r.li(a1, view_mode));                            \
  BLOCK((B) + 76, 3)                                                    \
    r.lh(a0, play, gp);                                                 \
    JAL(rg_effect_sprites, r.nop());                                    \
  BLOCK((B) + 88, 3)                                                    \
    r.lh(a0, play, gp);                                                 \
    JAL(rg_empty_c, r.nop());                                           \
  BLOCK((B) + 100, 5)                                                   \
    r.lw(a0, ot2d, gp);                                                 \
    r.lw(a1, ot3d_a, gp);                                               \
    r.addiu(a0, a0, entry_views);                                       \
    JAL(rg_ot_link_chain, r.addiu(a2, a1, ot3d_linked_last));           \
  BLOCK((B) + 120, 2)                                                   \
    JAL(rg_attract_menu_step, r.move(a0, s0));                          \
  BLOCK((B) + 128, 5)                                                   \
    r.sll(s0, v0, 16);                                                  \
    r.sra(s0, s0, 16);                                                  \
    r.andi(v0, s0, exit_bits);                                          \
    BNE(v0, zero, (EXIT), r.nop());

// ---- the menu step ----
PSX_ROUTINE(801166FC)
  BLOCK(0x801166FC, 7)
    r.addiu(sp, sp, -40);
    r.save(24, s0, s1, ra);
    r.sll(s0, a0, 16);
    BNE(s0, zero, 0x80116780, r.sra(s0, s0, 16));
  BLOCK(0x80116718, 5)                  // idle: the prompt blinks
    r.lhu(v0, frames, gp);
    r.nop();
    r.andi(v0, v0, prompt_blink);
    BEQ(v0, zero, 0x80116738, r.nop());
  BLOCK(0x8011672C, 3)
    r.lui(a0, hi(gv_attract_prompt));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_attract_prompt)));
  BLOCK(0x80116738, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BEQ(v0, zero, 0x80116760, r.nop());
  BLOCK(0x8011674C, 5)                  // a confirm opens menu 1
    r.li(s0, 1);
    r.sh(zero, menu_frames, gp);
    r.sh(zero, cursor, gp);
    JAL(rg_sound_play, r.li(a0, 3));
  BLOCK(0x80116760, 6)                  // the picture
    r.lw(a0, ot2d, gp);
    r.li(a1, prompt_x);
    r.li(a2, prompt_y);
    r.li(a3, image_attract);
    JAL(rg_sprite_draw, r.addiu(a0, a0, entry_menus));
  BLOCK(0x80116778, 2)
    J(0x801168F0, r.move(v0, s0));
  BLOCK(0x80116780, 13)                 // menu s open: its list, the cursor step
    r.lhu(v0, menu_frames, gp);
    r.addiu(v1, s0, -1);
    r.sll(v1, v1, 2);
    r.lui(a0, hi(gv_attract_menus));
    r.addu(a0, a0, v1);
    r.lw(s1, lo(gv_attract_menus), a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, menu_frames, gp);
    r.lw(v1, pressed, gp);
    r.lh(a1, cursor, gp);
    r.andi(v0, v1, btn_up);
    BEQ(v0, zero, 0x801167B8, r.move(a0, a1));
  BLOCK(0x801167B4, 1)
    r.addiu(a0, a1, -1);
  BLOCK(0x801167B8, 3)
    r.andi(v0, v1, btn_down);
    BEQ(v0, zero, 0x801167C8, r.nop());
  BLOCK(0x801167C4, 1)
    r.addiu(a0, a0, 1);
  BLOCK(0x801167C8, 2)                  // held at 0, then at count - 1
    BGEZ(a0, 0x801167D4, r.nop());
  BLOCK(0x801167D0, 1)
    r.move(a0, zero);
  BLOCK(0x801167D4, 6)
    r.lh(v0, 0, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.slt(v1, v0, a0);
    BEQ(v1, zero, 0x801167F0, r.nop());
  BLOCK(0x801167EC, 1)
    r.move(a0, v0);
  BLOCK(0x801167F0, 3)
    r.sh(a0, cursor, gp);
    BEQ(a0, a1, 0x80116804, r.nop());
  BLOCK(0x801167FC, 2)
    JAL(rg_sound_play, r.li(a0, 1));
  BLOCK(0x80116804, 4)                  // the list and its box
    r.lw(v0, 0, s1);
    r.li(v1, 1);
    BEQ(v0, v1, 0x80116818, r.li(a1, 0xFFFF'FFFF));
  BLOCK(0x80116814, 1)
    r.lh(a1, menu_frames, gp);
  BLOCK(0x80116818, 3)
    r.move(a0, s1);
    JAL(rg_menu_list_draw, r.addiu(a2, sp, 16));
  BLOCK(0x80116824, 5)
    r.lw(a1, ot2d, gp);
    r.addiu(a0, sp, 16);
    r.addiu(a1, a1, entry_menus);
    JAL(rg_panel_draw, r.li(a2, menu_style));
  BLOCK(0x80116838, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BEQ(v0, zero, 0x801168EC, r.nop());
  BLOCK(0x8011684C, 2)
    JAL(rg_sound_play, r.li(a0, 2));
  BLOCK(0x80116854, 6)
    r.lhu(v1, cursor, gp);
    r.lhu(v0, 0, s1);
    r.nop();
    r.sltu(v0, v1, v0);
    BEQ(v0, zero, 0x801168EC, r.nop());
  BLOCK(0x8011686C, 11)                 // the chosen item's action word
    r.lw(v0, 0, s1);
    r.lh(v1, cursor, gp);
    r.nop();
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s1);
    r.lw(a0, 4, v0);
    r.nop();
    r.slti(v0, a0, action_toggles);
    BEQ(v0, zero, 0x801168E4, r.nop());
  BLOCK(0x80116898, 3)
    r.slti(v0, a0, action_jumps);
    BNE(v0, zero, 0x801168CC, r.nop());
  BLOCK(0x801168A4, 8)                  // an option bit inverted
    r.andi(v1, a0, 31);
    r.li(v0, 1);
    r.sllv(v0, v0, v1);
    r.lw(v1, options, gp);
    r.nop();
    r.xor_(v1, v1, v0);
    JAL(rg_sound_apply_output, r.sw(v1, options, gp));
  BLOCK(0x801168C4, 2)
    J(0x801168EC, r.sh(zero, menu_frames, gp));
  BLOCK(0x801168CC, 6)                  // another menu, with its cursor
    r.sra(v0, a0, 8);
    r.andi(v0, v0, 0xFF);
    r.sh(v0, cursor, gp);
    r.sh(zero, menu_frames, gp);
    J(0x801168F0, r.andi(v0, a0, 0xFF));
  BLOCK(0x801168E4, 2)                  // the word itself
    J(0x801168F0, r.move(v0, a0));
  BLOCK(0x801168EC, 1)
    r.move(v0, s0);
  BLOCK(0x801168F0, 7)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.restore(24, s0, s1, ra);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the run ----
PSX_ROUTINE(8011693C)
  BLOCK(0x8011693C, 11)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, s2, ra);
    r.sh(zero, script, gp);
    r.sh(zero, frames, gp);
    r.li(v0, 0xFFFF'FFFF);
    r.sw(v0, held, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x80116968, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80116970, 7)
    r.move(s0, zero);
    r.li(v0, 1);
    r.sh(v0, play, gp);
    r.sh(zero, cursor, gp);
    r.sh(zero, menu_frames, gp);
    JAL(rg_orbit_start, r.li(a0, 128));
  BLOCK(0x8011698C, 7)                  // the intro's phase
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, keep_flags);
    r.ori(v0, v0, phase_attract_intro);
    r.sh(v0, scene, gp);
    JAL(rg_round_reset, r.nop());
  BLOCK(0x801169A8, 3)
    r.sh(zero, screen_count, gp);
    r.move(s1, zero);
    r.li(s2, intro_frames);
    ATTRACT_FRAME(0x801169B4, 0x80116B74)
  BLOCK(0x80116A48, 4)
    r.addiu(s1, s1, 1);
    r.slt(v0, s1, s2);
    BNE(v0, zero, 0x801169B4, r.nop());
  BLOCK(0x80116A58, 2)                  // the timed phase
    JAL(rg_sound_play, r.li(a0, 13));
  BLOCK(0x80116A60, 8)
    r.sh(zero, clock, gp);
    r.li(v0, clock_reload);
    r.sh(v0, clock_frames, gp);
    r.sh(zero, screen_count, gp);
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, keep_flags);
    r.sh(v0, scene, gp);
    ATTRACT_FRAME(0x80116A80, 0x80116B74)
  BLOCK(0x80116B14, 2)                  // the clock, while the menu is closed
    BNE(s0, zero, 0x80116B5C, r.nop());
  BLOCK(0x80116B1C, 4)
    r.lhu(v0, clock_frames, gp);
    r.nop();
    BEQ(v0, zero, 0x80116B34, r.addiu(v0, v0, -1));
  BLOCK(0x80116B2C, 2)
    J(0x80116B5C, r.sh(v0, clock_frames, gp));
  BLOCK(0x80116B34, 10)
    r.li(v0, clock_reload);
    r.sh(v0, clock_frames, gp);
    r.lhu(v0, clock, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, clock, gp);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, clock_last + 1);
    BEQ(v0, zero, 0x80116B70, r.nop());
  BLOCK(0x80116B5C, 5)                  // a loser bit ends it
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, loser_bits);
    BEQ(v0, zero, 0x80116A80, r.nop());
  BLOCK(0x80116B70, 1)
    r.move(s0, zero);
  BLOCK(0x80116B74, 7)
    r.move(v0, s0);
    r.restore(16, s0, s1, s2, ra);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
