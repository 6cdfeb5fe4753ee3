// The challenge run (guest 0x80116BB0..0x80116DF3): the single timed round of the challenge
// mode, record 0 against the challenge opponent.
//
// Start: the music of the screen before fades over 60 frames; gv_frame_count := 0, gv_pad_held
// := all set; drawing and a vertical blank waited for; gv_play_active := 1, the menu state 0;
// tune 0; the phase 0x600 over the low byte of gv_scene_flags; the round reset; gv_screen_counter
// := 0. Intro: 120 counted frames of the fight frame routine and the pause step, banner 0 for 45
// frames started in the 113th. Timed phase: bell; the clock from 0 with 60 frames to its first
// step, the phase 0x200; each frame the fight frame routine, the pause step, the clock's two
// digits drawn (gv_digit_text_b +6, +8: shown before this frame's step), then in counted frames
// the clock step (61 frames a step; past 59 the phase ends); a loser bit ends it too. Outro: the
// phase 0x600, bell, the music fades over 180 frames, the empty round-end routine, 180 frames of
// the fight frame routine without the pause step; v0 = 0.
// A non-zero pause step result (its low 16 bits: quit from the pause menu) is returned at once,
// sign-extended, from the intro or the timed phase.
// Frame of 32 bytes: s0 at sp+16 (the intro and outro counters), s1 at sp+20 (the pause step's
// result), s2 at sp+24 (gv_digit_text_b), ra at sp+28.
#include "match_steps.h"

using namespace region_match;

namespace {
constexpr uint32_t intro = 0x80116C24, intro_count = 0x80116C64, intro_next = 0x80116C70,
                   timed = 0x80116CB0, reload = 0x80116D50, loser_test = 0x80116D7C, outro = 0x80116D90,
                   outro_loop = 0x80116DBC, quit = 0x80116DD8, leave = 0x80116DDC;
constexpr int16_t intro_frames = 120, banner_frame = 112, banner_time = 45, outro_frames = 180,
                  music_fade_in = 60, music_fade_out = 180;
}  // namespace

PSX_ROUTINE(80116BB0)
  // start
  BLOCK(0x80116BB0, 7)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 28, sp);
    JAL(rg_music_fade, r.li(a0, music_fade_in));
  BLOCK(0x80116BCC, 5)
    r.sh(zero, frames, gp);
    r.li(v0, -1);
    r.sw(v0, held, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x80116BE0, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80116BE8, 6)
    r.li(v0, 1);
    r.sh(v0, play, gp);
    r.sh(zero, cursor, gp);
    r.sh(zero, menu_frames, gp);
    JAL(rg_music_play, r.move(a0, zero));
  BLOCK(0x80116C00, 8)
    r.move(s0, zero);
    set_phase(r, 0x00FF, phase_call);
    JAL(rg_round_reset, r.nop());
  BLOCK(0x80116C20, 1)
    r.sh(zero, screen, gp);
  // intro: 120 counted frames
  BLOCK(intro, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(0x80116C2C, 2)
    JAL(rg_pause_step, r.nop());
  BLOCK(0x80116C34, 4)
    r.sll(s1, v0, 16);
    r.sra(s1, s1, 16);
    BNE(s1, zero, quit, r.nop());
  BLOCK(0x80116C44, 4)
    r.lh(v0, play, gp);
    r.nop();
    BEQ(v0, zero, intro_next, r.li(v0, banner_frame));
  BLOCK(0x80116C54, 2)
    BNE(s0, v0, intro_count, r.move(a0, zero));
  BLOCK(0x80116C5C, 2)
    JAL(rg_banner_start, r.li(a1, banner_time));
  BLOCK(intro_count, 3)
    r.addiu(s0, s0, 1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
  BLOCK(intro_next, 3)
    r.slti(v0, s0, intro_frames);
    BNE(v0, zero, intro, r.nop());
  // the timed phase
  BLOCK(0x80116C7C, 2)
    JAL(rg_sound_play, r.li(a0, sound_bell));
  BLOCK(0x80116C84, 11)
    r.sh(zero, seconds, gp);
    r.li(v0, clock_reload);
    r.sh(v0, clock, gp);
    r.sh(zero, screen, gp);
    set_phase(r, 0x00FF, phase_fight);
    r.lui(s2, hi(gv_digit_text_b));
    r.addiu(s2, s2, lo(gv_digit_text_b));
  BLOCK(timed, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(0x80116CB8, 3)
    r.sll(v0, v0, 16);
    BNE(v0, zero, outro, r.nop());
  BLOCK(0x80116CC4, 3)
    r.lh(a0, play, gp);
    JAL(rg_pause_step, r.nop());
  BLOCK(0x80116CD0, 4)
    r.sll(s1, v0, 16);
    r.sra(s1, s1, 16);
    BNE(s1, zero, quit, r.nop());
  // the clock's digits, before its step
  BLOCK(0x80116CE0, 18)
    r.lh(v1, seconds, gp);
    times_tenth(r, v1, v0);
    split_by_ten(r, t0, v1, v1, v0);
    r.addiu(t0, t0, 48);
    r.sh(t0, digit_text_b::tens, s2);
    r.addiu(v1, v1, 48);
    r.sh(v1, digit_text_b::units, s2);
    JAL(rg_text_print, r.move(a0, s2));
  // the clock step, in counted frames
  BLOCK(0x80116D28, 4)
    r.lh(v0, play, gp);
    r.nop();
    BEQ(v0, zero, loser_test, r.nop());
  BLOCK(0x80116D38, 4)
    r.lh(v0, clock, gp);
    r.nop();
    BEQ(v0, zero, reload, r.addiu(v0, v0, -1));
  BLOCK(0x80116D48, 2)
    J(loser_test, r.sh(v0, clock, gp));
  BLOCK(reload, 11)
    r.li(v0, clock_reload);
    r.sh(v0, clock, gp);
    r.lhu(v0, seconds, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, seconds, gp);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, clock_last + 1);
    BEQ(v0, zero, outro, r.nop());
  BLOCK(loser_test, 5)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, scene_losers);
    BEQ(v0, zero, timed, r.nop());
  // the outro: 180 frames without the pause step
  BLOCK(outro, 7)
    set_phase(r, 0x00FF, phase_call);
    JAL(rg_sound_play, r.li(a0, sound_bell));
  BLOCK(0x80116DAC, 2)
    JAL(rg_music_fade, r.li(a0, music_fade_out));
  BLOCK(0x80116DB4, 2)
    JAL(rg_players_empty_b, r.move(s0, zero));
  BLOCK(outro_loop, 2)
    JAL(rg_frame_play, r.addiu(s0, s0, 1));
  BLOCK(0x80116DC4, 3)
    r.slti(v0, s0, outro_frames);
    BNE(v0, zero, outro_loop, r.nop());
  BLOCK(0x80116DD0, 2)
    J(leave, r.move(v0, zero));
  BLOCK(quit, 1)
    r.move(v0, s1);
  BLOCK(leave, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
