// The pause menu step (guest 0x80115564..0x80115733), once per frame of the timed phases.
//
//   0x80115564  v0 := gv_play_active (s16), running on into the body.
//   0x80115568  the body, on v0 = a:
//     a != 0 (running): Start opens the menu: cursor and menu frames := 0, sound 2,
//                       gv_play_active ^= 1 (0).
//     a == 0 (paused):  a confirm (Start, cross, circle) plays sound 2; on item 1 the match is
//                       abandoned: gv_scene_flags |= 0xC800, v0 = 1, still paused; on any other
//                       item gv_play_active ^= 1 (1).
//     Then, with gv_play_active (s16) still 0, the menu frame: menu frames += 1; the list by
//     gv_scene_flags & 0x1010 (0x0010 the challenge run's, 0x1000 the two-player match's, else
//     the match against the computer's); up takes one from the cursor, then down adds one to
//     the stored value; the cursor held within 0..n - 1 (n = the list's count, its low 16 bits
//     signed); sound 1 when it moved; the heading text, the items (the blink from the menu
//     frames, the items' rectangle into sp+16) and the panel box behind them at y 72, height
//     62, into gv_ot2d + 56. v0 = 0.
// Frame of 32 bytes: the rect_rec at sp+16, s0 (the list) at sp+24, ra at sp+28.
#include "match_steps.h"

using namespace region_match;

namespace {
constexpr uint32_t paused = 0x801155A4, abandon_test = 0x801155C0, toggle = 0x801155E8,
                   after_toggle = 0x801155F8, list_challenge = 0x80115644, list_two = 0x80115650,
                   have_list = 0x80115658, down = 0x8011567C, clamp = 0x801156A0, clamp_top = 0x801156B4,
                   compare = 0x801156D0, heading = 0x801156E0, done = 0x80115720, leave = 0x80115724;
constexpr int16_t rect = 16, rect_y = 18, rect_h = 22;
constexpr int16_t panel_y = 72, panel_h = 62, panel_shade = 15;
}  // namespace

PSX_DECLARE(80115568)

PSX_ROUTINE(80115564)
  BLOCK(0x80115564, 1)
    r.lh(v0, play, gp);
    FALLTHROUGH(80115568);
PSX_END

PSX_ROUTINE(80115568)
  // running: Start pauses
  BLOCK(0x80115568, 4)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    BEQ(v0, zero, paused, r.sw(ra, 28, sp));
  BLOCK(0x80115578, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_start);
    BEQ(v0, zero, after_toggle, r.nop());
  BLOCK(0x8011558C, 4)
    r.sh(zero, cursor, gp);
    r.sh(zero, menu_frames, gp);
    JAL(rg_sound_play, r.li(a0, sound_choose));
  BLOCK(0x8011559C, 2)
    J(toggle, r.nop());
  // paused: a confirm resumes, or abandons on item 1
  BLOCK(paused, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BEQ(v0, zero, after_toggle, r.nop());
  BLOCK(0x801155B8, 2)
    JAL(rg_sound_play, r.li(a0, sound_choose));
  BLOCK(abandon_test, 4)
    r.lh(v1, cursor, gp);
    r.li(v0, 1);
    BNE(v1, v0, toggle, r.nop());
  BLOCK(0x801155D0, 6)
    r.lhu(v0, scene, gp);
    r.nop();
    r.ori(v0, v0, scene_abandoned);
    r.sh(v0, scene, gp);
    J(leave, r.li(v0, 1));
  BLOCK(toggle, 4)
    r.lhu(v0, play, gp);
    r.nop();
    r.xori(v0, v0, 1);
    r.sh(v0, play, gp);
  // no menu in a frame in which play runs
  BLOCK(after_toggle, 4)
    r.lh(v0, play, gp);
    r.nop();
    BNE(v0, zero, done, r.nop());
  // the menu frame: t0 = the cursor before the step
  BLOCK(0x80115608, 10)
    r.lhu(v0, menu_frames, gp);
    r.lh(t0, cursor, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, menu_frames, gp);
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, scene_two_players | scene_challenge);
    r.li(v1, scene_challenge);
    BEQ(v0, v1, list_challenge, r.li(v1, scene_two_players));
  BLOCK(0x80115630, 2)
    BEQ(v0, v1, list_two, r.nop());
  BLOCK(0x80115638, 3)
    r.lui(s0, hi(menu_pause_cpu));
    J(have_list, r.addiu(s0, s0, lo(menu_pause_cpu)));
  BLOCK(list_challenge, 3)
    r.lui(s0, hi(menu_pause_challenge));
    J(have_list, r.addiu(s0, s0, lo(menu_pause_challenge)));
  BLOCK(list_two, 2)
    r.lui(s0, hi(menu_pause_two));
    r.addiu(s0, s0, lo(menu_pause_two));
  // the cursor step; v1 = n
  BLOCK(have_list, 5)
    r.lw(v0, pressed, gp);
    r.lh(v1, menu_list_rec::count, s0);
    r.andi(v0, v0, btn_up);
    BEQ(v0, zero, down, r.nop());
  BLOCK(0x8011566C, 4)
    r.lhu(v0, cursor, gp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, cursor, gp);
  BLOCK(down, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_down);
    BEQ(v0, zero, clamp, r.nop());
  BLOCK(0x80115690, 4)
    r.lhu(v0, cursor, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, cursor, gp);
  BLOCK(clamp, 4)
    r.lh(v0, cursor, gp);
    r.nop();
    BGEZ(v0, clamp_top, r.nop());
  BLOCK(0x801156B0, 1)
    r.sh(zero, cursor, gp);
  BLOCK(clamp_top, 5)
    r.lh(v0, cursor, gp);
    r.nop();
    r.slt(a0, v0, v1);
    BNE(a0, zero, compare, r.nop());
  BLOCK(0x801156C8, 2)
    r.addiu(v0, v1, -1);
    r.sh(v0, cursor, gp);
  BLOCK(compare, 2)
    BEQ(v0, t0, heading, r.nop());
  BLOCK(0x801156D8, 2)
    JAL(rg_sound_play, r.li(a0, sound_cursor));
  // heading, items, panel
  BLOCK(heading, 3)
    r.lui(a0, hi(gv_pause_heading));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_pause_heading)));
  BLOCK(0x801156EC, 4)
    r.lh(a1, menu_frames, gp);
    r.move(a0, s0);
    JAL(rg_menu_list_draw, r.addiu(a2, sp, rect));
  BLOCK(0x801156FC, 9)
    r.li(v0, panel_y);
    r.sh(v0, rect_y, sp);
    r.li(v0, panel_h);
    r.sh(v0, rect_h, sp);
    r.lw(a1, ot2d, gp);
    r.addiu(a0, sp, rect);
    r.addiu(a1, a1, ot2d_text);
    JAL(rg_panel_draw, r.li(a2, panel_shade));
  BLOCK(done, 1)
    r.move(v0, zero);
  BLOCK(leave, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
