// The round loop (guest 0x80115734..0x801162FF): one match from its introduction to the result
// screen, with the knock-out and decision endings.
//
// Opening: the music fades over 60 frames; gv_play_active := 1, the menu state 0; phase 0x500;
// both players' first animations; sides: r = random & 511, d = r - 256, s = d & 1: the start
// scripts' halfwords +8 := r + 1792 (script A) and 2048 - d (script B), record s gets script A
// and record s ^ 1 script B; gv_screen_counter := 0, gv_camera_aux := 0.
// Introduction, at most 480 frames (no pause step): the pictures of both characters and picture
// 20, the introduction frame routine; Start, cross or circle ends it.
// Start of play: both players placed, gv_frame_count := 0, gv_pad_held := all set, drawing and
// a vertical blank waited for, tune 0, gv_round_index := 0.
// Each round r: gv_play_active := 1, the menu state 0; for r > 0 the rest (phase 0x300, first
// animations, 600 counted frames of the rest frame routine, image 11 in the first 240); the
// call (phase 0x600, banner r + 1 for 90 frames, round reset, 120 counted frames, banner 0 for
// 45 at counted frame 112), the bell; the fight (clock 0 and 60, phase 0x200): each pass the
// fight frame routine, the pause step, the round and clock text (drawn paused or not, before
// this pass's clock step), in counted frames the clock step (61 frames a second; past 59 the
// time is up), and a loser bit ends it. Time up: the bell phase (phase 0x600, the round's
// gv_round_score kept in gv_round_results[r], 120 counted frames, bells at 2, 15, 27, 40);
// after the third round the decision. A loser bit: the knock-out ending, or with the pause
// step's last result not 0 (abandoned) its return. Any pause step result not 0 in the rest,
// the call and the bell returns at once: v0 = 1, gv_scene_flags with 0xC800.
//
// Endings (both records' hud values full first):
// Decision: m = results above 0 less those below 0; both loser bits set, then 0x4000 cleared
// for m > 0, 0x8000 for m < 0; round 4, second 0, phase 0xC00 over 0xD0FF; scripts: the winner
// 0x8012EB90, a loser by one round 0x8012EBB0, any other loser 0x8012EBCC or 0x8012EBE8 by
// (i ^ m) & 1; the winner code; the music fades over 240 frames; image 27 for frames 0..104,
// the winner display from 120, the introduction frame routine; a confirm ends it from frame
// 180 on; at most 600 frames; gv_frame_routine := 0x80114AE0.
// Knock-out: gv_ko_count += 1, phase 0x800 over 0xD0FF; at most 240 frames of the fight frame
// routine with bells at 2, 15, 27, 40 and the round and clock text, a record's flag 0x0020 in
// frames 41..119 jumping the count to 121; the music fades over 180 frames; the winner's
// script by its fatigue (0: 0x8012EC04, 1..32: 0x8012EC14, above: 0x8012EC24; record 0
// against the computer with gv_ladder_pos <= 1: 0x8012EC34); the orbiting camera at pitch
// 128; the winner code; the winner display over the orbiting frame routine until a confirm,
// at most 600 frames; gv_frame_routine := 0x80114C80.
// Winner code: gv_scene_flags & 0xC000 = 0x4000 gives 1, 0x8000 gives 0, else 2. Winner
// display: a winner gets the text 0x8012ED18 and the winner's picture at (160 - w / 2, 104),
// w the width of the picture of record (winner & 1); neither gets 0x8012ED2C.
// Closing: against the computer, when record 0 has not won, image 18 from frame 120 over the
// routine in gv_frame_routine (called through the word), Start ending it from frame 240 on,
// at most 600 frames. v0 = 0.
// Frame of 40 bytes: s0 at sp+16 (the counts, i, m), s1 at sp+20 (scripts' page, then the pause
// step's result), s2 at sp+24 (record 0), s3 at sp+28 (gv_digit_text_a), s4 at sp+32 (the
// winner picture's x), ra at sp+36.
#include "match_steps.h"
#include "guest/region/down_state.h"
#include "guest/region/frames.h"
#include "guest/region/match.h"
#include "guest/region/pads.h"
#include "guest/region/services.h"

using namespace region_match;

namespace {
namespace P = region_player_rec;
constexpr int16_t char0 = P::mode, char1 = region_player_size + P::mode;
constexpr int16_t flags1 = region_player_size + P::flags;
constexpr uint32_t intro_loop = 0x80115808, play_start = 0x80115884, round_head = 0x801158B4,
                   rest_loop = 0x80115900, rest_frame = 0x80115928, rest_next = 0x8011595C,
                   call_phase = 0x80115968, call_loop = 0x801159AC, call_count = 0x801159F0,
                   call_next = 0x801159F4, fight_loop = 0x80115A38, clock_tick = 0x80115B00,
                   loser_test = 0x80115B04, loser_set = 0x80115B18, fight_end = 0x80115B28,
                   bell_loop = 0x80115B6C, bell_ring = 0x80115BBC, bell_count = 0x80115BC8,
                   bell_next = 0x80115BCC, ending = 0x80115BFC, decision_loop = 0x80115C3C,
                   decision_less = 0x80115C64, decision_next = 0x80115C78, decision_neg = 0x80115CA8,
                   decision_set = 0x80115CC0, decision_scripts = 0x80115CE4, decision_loser = 0x80115D0C,
                   decision_close = 0x80115D20, decision_parity = 0x80115D2C, decision_even = 0x80115D48,
                   decision_start = 0x80115D50, decision_show = 0x80115E20, decision_after_image = 0x80115E44,
                   decision_frame = 0x80115EB8, decision_done = 0x80115EF0,
                   knockout = 0x80115F04, ko_loop = 0x80115F30, ko_ring = 0x80115F60, ko_frame = 0x80115F6C,
                   ko_jump = 0x80116008, ko_step = 0x80116010, ko_next = 0x80116014,
                   ko_scripts = 0x80116030, ko_tired = 0x8011607C, ko_spent_test = 0x80116084,
                   ko_champion = 0x801160A0, ko_start = 0x801160D8, ko_script_next = 0x801160F8,
                   ko_show = 0x8011619C, ko_frame_orbit = 0x80116204, ko_done = 0x80116230,
                   closing = 0x8011623C, closing_loop = 0x80116268, closing_frame = 0x80116294,
                   done = 0x801162D4, quit = 0x801162DC, leave = 0x801162E0;
constexpr uint16_t rec0_hi = hi(gv_region_players), rec0_lo = lo(gv_region_players);
constexpr int16_t intro_limit = 480, rest_limit = 600, rest_image_limit = 240, call_limit = 120,
                  banner_at = 112, bell_limit = 120, decision_limit = 600, ko_limit = 240,
                  display_limit = 600;
constexpr uint32_t image_rest = 11, image_decision = 27, image_closing = 18, picture_plain = 20;
constexpr uint32_t centre_x = 0x80A0, centre_y = 0x8070;   // centred on (160, 112)
constexpr int16_t fatigue_limit = 33, winner_y = 104;
}  // namespace

// dst := the byte offset of record idx (2088 idx); t is overwritten (it may be idx). 5 instructions.
PSX_INLINE void record_offset(Cpu& r, Reg dst, Reg idx, Reg t) {
    r.sll(dst, idx, 8);
    r.addu(dst, dst, idx);
    r.sll(dst, dst, 3);
    r.sll(t, idx, 5);
    r.addu(dst, dst, t);
}

// The round and clock text into gv_digit_text_a (s3): '1' + round, then the clock's two
// digits. 19 instructions; a0 is left to the caller.
PSX_INLINE void round_clock_text(Cpu& r) {
    r.lh(v0, round_index, gp);
    r.lh(v1, seconds, gp);
    r.addiu(v0, v0, 49);
    r.sh(v0, digit_text_a::round, s3);
    times_tenth(r, v1, v0);
    split_by_ten(r, t0, v1, v1, v0);
    r.addiu(t0, t0, 48);
    r.sh(t0, digit_text_a::tens, s3);
    r.addiu(v1, v1, 48);
    r.sh(v1, digit_text_a::units, s3);
}

// The winner code from S (16 instructions, five blocks), on into S + 0x40.
#define WINNER_CODE(S)                                    \
  BLOCK(S, 6)                                             \
    r.lhu(v0, scene, gp);                                 \
    r.nop();                                              \
    r.andi(v0, v0, scene_losers);                         \
    r.li(v1, scene_lost0);                                \
    BNE(v0, v1, (S) + 0x24, r.nop());                     \
  BLOCK((S) + 0x18, 3)                                    \
    r.li(v0, 1);                                          \
    J((S) + 0x40, r.sh(v0, winner, gp));                  \
  BLOCK((S) + 0x24, 3)                                    \
    r.li(v1, scene_lost1);                                \
    BNE(v0, v1, (S) + 0x38, r.nop());                     \
  BLOCK((S) + 0x30, 2)                                    \
    J((S) + 0x40, r.sh(zero, winner, gp));                \
  BLOCK((S) + 0x38, 2)                                    \
    r.li(v0, 2);                                          \
    r.sh(v0, winner, gp);

// The winner display from S, then the frame routine at S + 0x68 (its jal block is the
// caller's): a winner's text and picture at (s4, 104), or the text for neither.
#define WINNER_DISPLAY(S)                                 \
  BLOCK(S, 5)                                             \
    r.lh(v0, winner, gp);                                 \
    r.nop();                                              \
    r.slti(v0, v0, 2);                                    \
    BEQ(v0, zero, (S) + 0x60, r.lui(a0, hi(gv_winner_text))); \
  BLOCK((S) + 0x14, 3)                                    \
    r.addiu(a0, a0, lo(gv_winner_text));                  \
    JAL(rg_text_print, r.nop());                          \
  BLOCK((S) + 0x20, 14)                                   \
    r.lh(v0, winner, gp);                                 \
    r.lw(a0, ot2d, gp);                                   \
    record_offset(r, v1, v0, v0);                         \
    r.addu(v1, s2, v1);                                   \
    r.lh(a3, P::mode, v1);                                \
    r.addiu(a0, a0, ot2d_text);                           \
    r.move(a1, s4);                                       \
    r.li(a2, winner_y);                                   \
    JAL(rg_group_draw, r.nop());                          \
  BLOCK((S) + 0x58, 2)                                    \
    J((S) + 0x68, r.nop());                               \
  BLOCK((S) + 0x60, 2)                                    \
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_no_winner_text)));

// The tail of a display loop from S: from frame FROM on (c in s0) a press of MASK goes to DONE;
// then c += 1 and the loop repeats at HEAD while c is below LIMIT. 12 instructions, three blocks.
#define PRESS_FROM(S, FROM, MASK, DONE, HEAD, LIMIT)      \
  BLOCK(S, 3)                                             \
    r.slti(v0, s0, FROM);                                 \
    BNE(v0, zero, (S) + 32, r.nop());                     \
  BLOCK((S) + 12, 5)                                      \
    r.lw(v0, pressed, gp);                                \
    r.nop();                                              \
    r.andi(v0, v0, MASK);                                 \
    BNE(v0, zero, DONE, r.nop());                         \
  BLOCK((S) + 32, 4)                                      \
    r.addiu(s0, s0, 1);                                   \
    r.slti(v0, s0, LIMIT);                                \
    BNE(v0, zero, HEAD, r.nop());

// x of the winner display from the picture width in v0: s4 := 160 - w / 2. 5 instructions.
PSX_INLINE void winner_x(Cpu& r) {
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.li(v1, 160);
    r.subu(s4, v1, v0);
}

PSX_ROUTINE(80115734)
  // ---- opening ----
  BLOCK(0x80115734, 9)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 36, sp);
    JAL(rg_music_fade, r.li(a0, 60));
  BLOCK(0x80115758, 10)
    r.li(v0, 1);
    r.sh(v0, play, gp);
    r.sh(zero, cursor, gp);
    r.sh(zero, menu_frames, gp);
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, phase_keep);
    r.ori(v0, v0, phase_intro);
    JAL(rg_players_first_anim, r.sh(v0, scene, gp));
  BLOCK(0x80115780, 2)
    JAL(rg_rand_next, r.nop());
  // sides: s0 = s, s1 = the scripts' page, s2 = record 0
  BLOCK(0x80115788, 20)
    r.andi(v0, v0, 511);
    r.addiu(v1, v0, -256);
    r.andi(s0, v1, 1);
    r.addiu(v0, v0, 1792);
    r.lui(s1, hi(script_start_a));
    r.sh(v0, lo(script_start_a + 8), s1);
    r.li(v0, 2048);
    r.subu(v0, v0, v1);
    r.sh(v0, lo(script_start_b + 8), s1);
    r.lui(s2, rec0_hi);
    r.addiu(s2, s2, static_cast<int16_t>(rec0_lo));
    record_offset(r, v0, s0, v1);
    r.addu(a0, s2, v0);
    r.addiu(a1, s1, lo(script_start_a));
    JAL(rg_script_start, r.nop());
  BLOCK(0x801157D8, 9)
    r.xori(v0, s0, 1);
    record_offset(r, v1, v0, v0);
    r.addu(a0, s2, v1);
    JAL(rg_script_start, r.addiu(a1, s1, lo(script_start_b)));
  BLOCK(0x801157FC, 3)
    r.sh(zero, screen, gp);
    JAL(rg_camera_aux_reset, r.move(s0, zero));
  // ---- introduction: f in s0 ----
  BLOCK(intro_loop, 6)
    r.lw(a0, ot2d, gp);
    r.lh(a3, char0, s2);
    r.addiu(a0, a0, ot2d_text);
    r.li(a1, 16);
    JAL(rg_group_draw, r.li(a2, 56));
  BLOCK(0x80115820, 6)
    r.lw(a0, ot2d, gp);
    r.lh(a3, char1, s2);
    r.addiu(a0, a0, ot2d_text);
    r.li(a1, 160);
    JAL(rg_group_draw, r.li(a2, 132));
  BLOCK(0x80115838, 6)
    r.lw(a0, ot2d, gp);
    r.li(a3, picture_plain);
    r.addiu(a0, a0, ot2d_text);
    r.li(a1, 140);
    JAL(rg_group_draw, r.li(a2, 92));
  BLOCK(0x80115850, 2)
    JAL(rg_frame_decision, r.nop());
  BLOCK(0x80115858, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BNE(v0, zero, play_start, r.nop());
  BLOCK(0x8011586C, 6)
    r.addiu(s0, s0, 1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
    r.slti(v0, s0, intro_limit);
    BNE(v0, zero, intro_loop, r.nop());
  // ---- start of play ----
  BLOCK(play_start, 2)
    JAL(rg_players_place, r.nop());
  BLOCK(0x8011588C, 5)
    r.sh(zero, frames, gp);
    r.li(v0, -1);
    r.sw(v0, held, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x801158A0, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x801158A8, 2)
    JAL(rg_music_play, r.move(a0, zero));
  BLOCK(0x801158B0, 1)
    r.sh(zero, round_index, gp);
  // ---- each round ----
  BLOCK(round_head, 8)
    r.li(v0, 1);
    r.sh(v0, play, gp);
    r.sh(zero, cursor, gp);
    r.sh(zero, menu_frames, gp);
    r.lh(v0, round_index, gp);
    r.nop();
    BEQ(v0, zero, call_phase, r.nop());
  // the rest: c in s0
  BLOCK(0x801158D4, 8)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, phase_keep);
    r.ori(v0, v0, phase_rest);
    r.sh(v0, scene, gp);
    r.move(s0, zero);
    JAL(rg_players_first_anim, r.nop());
  BLOCK(0x801158F4, 3)
    r.sh(zero, screen, gp);
    JAL(rg_camera_aux_reset, r.nop());
  BLOCK(rest_loop, 3)
    r.slti(v0, s0, rest_image_limit);
    BEQ(v0, zero, rest_frame, r.nop());
  BLOCK(0x8011590C, 7)
    r.lw(a0, ot2d, gp);
    r.li(a1, centre_x);
    r.li(a2, centre_y);
    r.addiu(a0, a0, ot2d_sprites);
    r.li(a3, image_rest);
    JAL(rg_sprite_draw, r.nop());
  BLOCK(rest_frame, 2)
    JAL(rg_frame_rest, r.nop());
  BLOCK(0x80115930, 2)
    JAL(rg_pause_step, r.nop());
  BLOCK(0x80115938, 4)
    r.sll(v0, v0, 16);
    r.sra(s1, v0, 16);
    BNE(s1, zero, quit, r.nop());
  BLOCK(0x80115948, 4)
    r.lh(v0, play, gp);
    r.nop();
    BEQ(v0, zero, rest_next, r.nop());
  BLOCK(0x80115958, 1)
    r.addiu(s0, s0, 1);
  BLOCK(rest_next, 3)
    r.slti(v0, s0, rest_limit);
    BNE(v0, zero, rest_loop, r.nop());
  // the call: banner r + 1, the round reset, 120 counted frames
  BLOCK(call_phase, 14)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, phase_keep);
    r.ori(v0, v0, phase_call);
    r.sh(v0, scene, gp);
    r.lh(a0, round_index, gp);
    r.move(s0, zero);
    r.addiu(a0, a0, 1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.move(s1, zero);
    r.li(a1, 90);
    JAL(rg_banner_start, r.nop());
  BLOCK(0x801159A0, 2)
    JAL(rg_round_reset, r.nop());
  BLOCK(0x801159A8, 1)
    r.sh(zero, screen, gp);
  BLOCK(call_loop, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(0x801159B4, 2)
    JAL(rg_pause_step, r.nop());
  BLOCK(0x801159BC, 4)
    r.sll(v0, v0, 16);
    r.sra(s1, v0, 16);
    BNE(s1, zero, quit, r.nop());
  BLOCK(0x801159CC, 4)
    r.lh(v0, play, gp);
    r.nop();
    BEQ(v0, zero, call_next, r.li(v0, banner_at));
  BLOCK(0x801159DC, 2)
    BNE(s0, v0, call_count, r.move(a0, zero));
  BLOCK(0x801159E4, 3)
    r.li(a1, 45);
    JAL(rg_banner_start, r.nop());
  BLOCK(call_count, 1)
    r.addiu(s0, s0, 1);
  BLOCK(call_next, 3)
    r.slti(v0, s0, call_limit);
    BNE(v0, zero, call_loop, r.nop());
  // the bell; s3 = the round and clock text; no pause result yet
  BLOCK(0x80115A00, 6)
    r.lui(s3, hi(gv_digit_text_a));
    r.addiu(s3, s3, lo(gv_digit_text_a));
    r.move(s1, zero);
    r.li(a0, sound_bell);
    JAL(rg_sound_play, r.nop());
  // ---- the fight ----
  BLOCK(0x80115A18, 8)
    r.lhu(v0, scene, gp);
    r.li(v1, clock_reload);
    r.sh(zero, seconds, gp);
    r.andi(v0, v0, phase_keep);
    r.ori(v0, v0, phase_fight);
    r.sh(v1, clock, gp);
    r.sh(zero, screen, gp);
    r.sh(v0, scene, gp);
  BLOCK(fight_loop, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(0x80115A40, 3)
    r.sll(v0, v0, 16);
    BNE(v0, zero, fight_end, r.nop());
  BLOCK(0x80115A4C, 3)
    r.lh(a0, play, gp);
    JAL(rg_pause_step, r.nop());
  BLOCK(0x80115A58, 4)
    r.sll(v0, v0, 16);
    r.sra(s1, v0, 16);
    BNE(s1, zero, fight_end, r.nop());
  // the round and clock text, paused or not
  BLOCK(0x80115A68, 22)
    round_clock_text(r);
    r.move(a0, s3);
    JAL(rg_text_print, r.nop());
  // the clock step, in counted frames
  BLOCK(0x80115AC0, 4)
    r.lh(v0, play, gp);
    r.lh(v1, clock, gp);
    BEQ(v0, zero, loser_test, r.nop());
  BLOCK(0x80115AD0, 2)
    BNE(v1, zero, clock_tick, r.addiu(v1, v1, -1));
  BLOCK(0x80115AD8, 8)
    r.lh(v0, seconds, gp);
    r.li(a0, clock_reload);
    r.sh(a0, clock, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, seconds, gp);
    r.slti(v0, v0, clock_last + 1);
    BEQ(v0, zero, fight_end, r.nop());
  BLOCK(0x80115AF8, 2)
    J(loser_test, r.nop());
  BLOCK(clock_tick, 1)
    r.sh(v1, clock, gp);
  BLOCK(loser_test, 5)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, scene_losers);
    BEQ(v0, zero, fight_loop, r.nop());
  // a loser bit: abandoned (the pause step's result) or knocked out
  BLOCK(loser_set, 2)
    BNE(s1, zero, quit, r.nop());
  BLOCK(0x80115B20, 2)
    J(ending, r.nop());
  BLOCK(fight_end, 5)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, scene_losers);
    BNE(v0, zero, loser_set, r.nop());
  // ---- the bell phase: the round's result kept, c in s0 ----
  BLOCK(0x80115B3C, 12)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, phase_keep);
    r.ori(v0, v0, phase_call);
    r.sh(v0, scene, gp);
    r.lh(v1, round_index, gp);
    r.lh(v0, score, gp);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, gp);
    r.sh(v0, results, v1);
    JAL(rg_players_empty_b, r.move(s0, zero));
  BLOCK(bell_loop, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(0x80115B74, 2)
    JAL(rg_pause_step, r.nop());
  BLOCK(0x80115B7C, 4)
    r.sll(v0, v0, 16);
    r.sra(s1, v0, 16);
    BNE(s1, zero, quit, r.nop());
  BLOCK(0x80115B8C, 4)
    r.lh(v0, play, gp);
    r.nop();
    BEQ(v0, zero, bell_next, r.li(v0, 2));
  BLOCK(0x80115B9C, 2)
    BEQ(s0, v0, bell_ring, r.li(v0, 15));
  BLOCK(0x80115BA4, 2)
    BEQ(s0, v0, bell_ring, r.li(v0, 27));
  BLOCK(0x80115BAC, 2)
    BEQ(s0, v0, bell_ring, r.li(v0, 40));
  BLOCK(0x80115BB4, 2)
    BNE(s0, v0, bell_count, r.nop());
  BLOCK(bell_ring, 3)
    r.li(a0, sound_bell);
    JAL(rg_sound_play, r.nop());
  BLOCK(bell_count, 1)
    r.addiu(s0, s0, 1);
  BLOCK(bell_next, 3)
    r.slti(v0, s0, bell_limit);
    BNE(v0, zero, bell_loop, r.nop());
  BLOCK(0x80115BD8, 9)
    r.lhu(v0, round_index, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, round_index, gp);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 3);
    BNE(v0, zero, round_head, r.nop());
  // ---- the endings ----
  BLOCK(ending, 9)
    r.lui(s2, rec0_hi);
    r.addiu(s2, s2, static_cast<int16_t>(rec0_lo));
    r.lui(s3, hi(gv_digit_text_a));
    r.addiu(s3, s3, lo(gv_digit_text_a));
    r.move(s4, zero);
    r.move(s1, zero);
    r.move(s0, zero);
    JAL(rg_players_refill, r.nop());
  BLOCK(0x80115C20, 5)
    r.lh(v0, round_index, gp);
    r.nop();
    r.slti(v0, v0, 3);
    BNE(v0, zero, knockout, r.nop());
  // decision: m in s0 (k in v1)
  BLOCK(0x80115C34, 2)
    r.move(s0, zero);
    r.move(v1, zero);
  BLOCK(decision_loop, 6)
    r.sll(v0, v1, 1);
    r.addu(v0, v0, gp);
    r.lh(v0, results, v0);
    r.nop();
    BLEZ(v0, decision_less, r.nop());
  BLOCK(0x80115C54, 4)
    r.addiu(s0, s0, 1);
    r.sll(s0, s0, 16);
    J(decision_next, r.sra(s0, s0, 16));
  BLOCK(decision_less, 2)
    BGEZ(v0, decision_next, r.nop());
  BLOCK(0x80115C6C, 3)
    r.addiu(s0, s0, -1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
  BLOCK(decision_next, 4)
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, 3);
    BNE(v0, zero, decision_loop, r.nop());
  BLOCK(0x80115C88, 6)
    r.lhu(v0, scene, gp);
    r.nop();
    r.ori(v0, v0, scene_losers);
    r.sh(v0, scene, gp);
    BLEZ(s0, decision_neg, r.nop());
  BLOCK(0x80115CA0, 2)
    r.andi(v0, v0, static_cast<uint16_t>(~scene_lost0));
    r.sh(v0, scene, gp);
  BLOCK(decision_neg, 2)
    BGEZ(s0, decision_set, r.nop());
  BLOCK(0x80115CB0, 4)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, static_cast<uint16_t>(~scene_lost1));
    r.sh(v0, scene, gp);
  BLOCK(decision_set, 9)
    r.li(v0, 4);
    r.sh(v0, round_index, gp);
    r.sh(zero, seconds, gp);
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, phase_keep_losers);
    r.ori(v0, v0, phase_decision);
    r.sh(v0, scene, gp);
    r.move(s1, zero);
  // the scripts, record i = s1
  BLOCK(decision_scripts, 7)
    r.lhu(v0, scene, gp);
    r.nop();
    r.li(v1, scene_lost0);
    r.sllv(v1, v1, s1);
    r.and_(v0, v0, v1);
    BNE(v0, zero, decision_loser, r.nop());
  BLOCK(0x80115D00, 3)
    r.lui(a1, hi(script_decision_win));
    J(decision_start, r.addiu(a1, a1, lo(script_decision_win)));
  BLOCK(decision_loser, 3)
    r.li(v0, 1);
    BEQ(s0, v0, decision_close, r.li(v0, -1));
  BLOCK(0x80115D18, 2)
    BNE(s0, v0, decision_parity, r.nop());
  BLOCK(decision_close, 3)
    r.lui(a1, hi(script_decision_close));
    J(decision_start, r.addiu(a1, a1, lo(script_decision_close)));
  BLOCK(decision_parity, 4)
    r.xor_(v0, s1, s0);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, decision_even, r.nop());
  BLOCK(0x80115D3C, 3)
    r.lui(a1, hi(script_decision_odd));
    J(decision_start, r.addiu(a1, a1, lo(script_decision_odd)));
  BLOCK(decision_even, 2)
    r.lui(a1, hi(script_decision_even));
    r.addiu(a1, a1, lo(script_decision_even));
  BLOCK(decision_start, 8)
    record_offset(r, v0, s1, v1);
    r.addu(a0, s2, v0);
    JAL(rg_script_start, r.nop());
  BLOCK(0x80115D70, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, 2);
    BNE(v0, zero, decision_scripts, r.nop());
  WINNER_CODE(0x80115D80)
  BLOCK(0x80115DC0, 2)
    JAL(rg_music_fade, r.li(a0, 240));
  // x of the winner display: the width of the picture of record (winner & 1)
  BLOCK(0x80115DC8, 14)
    r.lh(v0, winner, gp);
    r.nop();
    r.andi(v0, v0, 1);
    record_offset(r, v1, v0, v0);
    r.lui(v0, rec0_hi);
    r.addiu(v0, v0, static_cast<int16_t>(rec0_lo));
    r.addu(v1, v1, v0);
    r.lh(a0, P::mode, v1);
    JAL(rg_group_width, r.nop());
  BLOCK(0x80115E00, 7)
    winner_x(r);
    JAL(rg_camera_aux_reset, r.sh(zero, screen, gp));
  BLOCK(0x80115E1C, 1)
    r.move(s0, zero);
  // the decision's display: c in s0
  BLOCK(decision_show, 3)
    r.slti(v0, s0, 105);
    BEQ(v0, zero, decision_after_image, r.nop());
  BLOCK(0x80115E2C, 6)
    r.lw(a0, ot2d, gp);
    r.li(a1, centre_x);
    r.li(a2, centre_y);
    r.addiu(a0, a0, ot2d_text);
    JAL(rg_sprite_draw, r.li(a3, image_decision));
  BLOCK(decision_after_image, 3)
    r.slti(v0, s0, 120);
    BNE(v0, zero, decision_frame, r.nop());
  WINNER_DISPLAY(0x80115E50)
  BLOCK(decision_frame, 2)
    JAL(rg_frame_decision, r.nop());
  PRESS_FROM(0x80115EC0, 180, btn_confirm, decision_done, decision_show, decision_limit)
  BLOCK(decision_done, 5)
    r.lui(v0, hi(rg_frame_decision));
    r.addiu(v0, v0, lo(rg_frame_decision));
    r.sw(v0, frame_routine, gp);
    J(closing, r.nop());
  // knock-out: c in s0
  BLOCK(knockout, 11)
    r.lhu(v0, ko_count, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, ko_count, gp);
    r.sh(zero, screen, gp);
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, phase_keep_losers);
    r.ori(v0, v0, phase_ko);
    r.sh(v0, scene, gp);
    r.move(s0, zero);
  BLOCK(ko_loop, 3)
    r.li(v0, 2);
    BEQ(s0, v0, ko_ring, r.nop());
  BLOCK(0x80115F3C, 3)
    r.li(v0, 15);
    BEQ(s0, v0, ko_ring, r.nop());
  BLOCK(0x80115F48, 3)
    r.li(v0, 27);
    BEQ(s0, v0, ko_ring, r.nop());
  BLOCK(0x80115F54, 3)
    r.li(v0, 40);
    BNE(s0, v0, ko_frame, r.nop());
  BLOCK(ko_ring, 3)
    r.li(a0, sound_bell);
    JAL(rg_sound_play, r.nop());
  BLOCK(ko_frame, 2)
    JAL(rg_frame_play, r.nop());
  BLOCK(0x80115F74, 23)
    round_clock_text(r);
    r.lui(a0, hi(gv_digit_text_a));
    r.addiu(a0, a0, lo(gv_digit_text_a));
    JAL(rg_text_print, r.nop());
  // frames 41..119: a record whose collapse has sounded (counted out) jumps the count to 121
  BLOCK(0x80115FD0, 4)
    r.addiu(v0, s0, -41);
    r.sltiu(v0, v0, 79);
    BEQ(v0, zero, ko_step, r.nop());
  BLOCK(0x80115FE0, 5)
    r.lhu(v0, P::flags, s2);
    r.nop();
    r.andi(v0, v0, down_flag::collapse_sounded);
    BNE(v0, zero, ko_jump, r.nop());
  BLOCK(0x80115FF4, 5)
    r.lhu(v0, flags1, s2);
    r.nop();
    r.andi(v0, v0, down_flag::collapse_sounded);
    BEQ(v0, zero, ko_step, r.nop());
  BLOCK(ko_jump, 2)
    J(ko_next, r.li(s0, 121));
  BLOCK(ko_step, 1)
    r.addiu(s0, s0, 1);
  BLOCK(ko_next, 3)
    r.slti(v0, s0, ko_limit);
    BNE(v0, zero, ko_loop, r.nop());
  BLOCK(0x80116020, 4)
    r.move(s0, zero);
    r.move(s1, s2);
    JAL(rg_music_fade, r.li(a0, 180));
  // the winner's script, record i = s0 (s1 the record)
  BLOCK(ko_scripts, 6)
    r.lhu(v0, scene, gp);
    r.li(v1, scene_lost0);
    r.sllv(v1, v1, s0);
    r.and_(v0, v0, v1);
    BNE(v0, zero, ko_script_next, r.nop());
  BLOCK(0x80116048, 10)
    record_offset(r, v0, s0, v1);
    r.addu(s1, s2, v0);
    r.lh(v0, P::fatigue, s1);
    r.nop();
    BNE(v0, zero, ko_tired, r.nop());
  BLOCK(0x80116070, 3)
    r.lui(a1, hi(script_ko_fresh));
    J(ko_spent_test, r.addiu(a1, a1, lo(script_ko_fresh)));
  BLOCK(ko_tired, 2)
    r.lui(a1, hi(script_ko_tired));
    r.addiu(a1, a1, lo(script_ko_tired));
  BLOCK(ko_spent_test, 5)
    r.lh(v0, P::fatigue, s1);
    r.nop();
    r.slti(v0, v0, fatigue_limit);
    BNE(v0, zero, ko_champion, r.nop());
  BLOCK(0x80116098, 2)
    r.lui(a1, hi(script_ko_spent));
    r.addiu(a1, a1, lo(script_ko_spent));
  BLOCK(ko_champion, 5)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, scene_two_players);
    BNE(v0, zero, ko_start, r.nop());
  BLOCK(0x801160B4, 2)
    BNE(s0, zero, ko_start, r.nop());
  BLOCK(0x801160BC, 5)
    r.lh(v0, ladder, gp);
    r.nop();
    r.slti(v0, v0, 2);
    BEQ(v0, zero, ko_start, r.nop());
  BLOCK(0x801160D0, 2)
    r.lui(a1, hi(script_ko_champion));
    r.addiu(a1, a1, lo(script_ko_champion));
  BLOCK(ko_start, 8)
    record_offset(r, v0, s0, v1);
    r.addu(a0, s2, v0);
    JAL(rg_script_start, r.nop());
  BLOCK(ko_script_next, 6)
    r.addiu(s0, s0, 1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
    r.slti(v0, s0, 2);
    BNE(v0, zero, ko_scripts, r.nop());
  BLOCK(0x80116110, 3)
    r.move(s0, zero);
    JAL(rg_orbit_start, r.li(a0, 128));
  WINNER_CODE(0x8011611C)
  BLOCK(0x8011615C, 11)
    r.lh(v0, winner, gp);
    r.nop();
    r.andi(v0, v0, 1);
    record_offset(r, v1, v0, v0);
    r.addu(v1, s2, v1);
    JAL(rg_group_width, r.lh(a0, P::mode, v1));
  BLOCK(0x80116188, 5)
    winner_x(r);
  // the knock-out winner display over the orbiting camera: c in s0
  WINNER_DISPLAY(ko_show)
  BLOCK(ko_frame_orbit, 2)
    JAL(rg_frame_winner, r.nop());
  BLOCK(0x8011620C, 5)
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_confirm);
    BNE(v0, zero, ko_done, r.nop());
  BLOCK(0x80116220, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, display_limit);
    BNE(v0, zero, ko_show, r.nop());
  BLOCK(ko_done, 3)
    r.lui(v0, hi(rg_frame_winner));
    r.addiu(v0, v0, lo(rg_frame_winner));
    r.sw(v0, frame_routine, gp);
  // ---- closing: against the computer, record 0 not the winner ----
  BLOCK(closing, 5)
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, scene_two_players);
    BNE(v0, zero, done, r.nop());
  BLOCK(0x80116250, 5)
    r.lh(v0, winner, gp);
    r.nop();
    r.slti(v0, v0, 1);
    BNE(v0, zero, done, r.nop());
  BLOCK(0x80116264, 1)
    r.move(s0, zero);
  BLOCK(closing_loop, 3)
    r.slti(v0, s0, 120);
    BNE(v0, zero, closing_frame, r.nop());
  BLOCK(0x80116274, 8)
    r.lw(v0, ot2d, gp);
    r.nop();
    r.addiu(a0, v0, ot2d_sprites);
    r.li(a1, centre_x);
    r.li(a2, centre_y);
    r.li(a3, image_closing);
    JAL(rg_sprite_draw, r.nop());
  BLOCK(closing_frame, 4)
    r.lw(v0, frame_routine, gp);
    r.nop();
    JALR(ra, v0, r.nop());
  PRESS_FROM(0x801162A4, 240, btn_start, done, closing_loop, display_limit)
  BLOCK(done, 2)
    J(leave, r.move(v0, zero));
  BLOCK(quit, 1)
    r.move(v0, s1);
  BLOCK(leave, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
