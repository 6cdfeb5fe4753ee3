// The three game modes that main's mode loop starts from the title menu (guest
// 0x80117828..0x80117CFF). Each first marks both character slots empty (gv_loaded_char :=
// 0xFFFF, slot 1 first) and loads the selection screen's image (0x8011034C), then lets the
// players choose (0x8010CCDC: a negative choice leaves the previous one) and hands each
// match to the match controller 0x80116E08.
//
//   0x80117828 the single-player series: player 1 chooses (flags 7); the ladder is built
//              (0x80117484) and shown with row 5 blinking; gv_ko_count := 0, gv_ladder_pos
//              := 5. Per rung n = gv_ladder_pos: record 1 takes row n - 1's character and
//              the opponent script 7 on the last rung (n <= 1), else that character's
//              gv_char_strength; a match result whose low half is not 0 is returned at
//              once. Then row n's kos := gv_ko_count and the winner's win and the loser's
//              loss are counted (gv_match_winner 0 or 1; 2 counts nothing); a match not won
//              ends the series with 0. A beaten roster character (0..19) is appended to
//              gv_unlocked_chars with the record 1024 while the list has room (fewer than 20
//              entries: a full list is left as it is), and its gv_best_ko is lowered to
//              gv_round_index x 256 + gv_clock_seconds. Rows n - 1 and n are exchanged
//              through the frame's buffer, gv_ladder_pos := n - 1; below the top the ranking
//              is shown with the new row; at the top gv_options gains 0x40000, the display
//              is blanked between two vertical-blank waits (0, then 30) and the ending runs
//              with gv_ko_count. v0 = 0.
//              Frame 48: the exchange buffer +16, s0..s3 +24..+36, ra +40; s1 the strength
//              table, s2 gv_ranking, s3 record 1's character.
//   0x80117BB8 the two-player match: player 1 chooses (flags 9), record 0 takes the
//              choice; player 2 chooses (flags 10), record 1 takes it; then matches with
//              0x1000 while the result is -2 (a rematch, with game sound 3 before it).
//              Frame 32: s0 +16, s1 +20, ra +24; s0 the rematch code, s1 record 1.
//   0x80117C78 the challenge mode: player 1 chooses (flags 3), record 0 takes the choice;
//              then challenge runs (0x800) while the result is -2, as above. The opponent's
//              script is whatever the last writer left in gv_cpu_profile_index.
//              Frame 24: s0 +16, ra +20.
#include "psx_routine.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/player.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t loaded0 = gp_rel(gv_loaded_char), loaded1 = gp_rel(gv_loaded_char + 2),
                  p1 = gp_rel(gv_p1_char), p2 = gp_rel(gv_p2_char), ladder = gp_rel(gv_ladder_pos),
                  kos = gp_rel(gv_ko_count), winner = gp_rel(gv_match_winner),
                  script = gp_rel(gv_cpu_profile_index), count = gp_rel(gv_param30),
                  unlocked = gp_rel(gv_unlocked_chars), best = gp_rel(gv_best_ko),
                  round_no = gp_rel(gv_round_index), clock = gp_rel(gv_clock_seconds),
                  options = gp_rel(gv_options);
constexpr uint32_t char0 = gv_region_players + region_player_rec::mode;
constexpr uint32_t char1 = char0 + region_player_size;
namespace rk = ranking_rec;
constexpr int16_t row = ranking_size;

// 4 instructions: both character slots marked empty (slot 1 first), then the selection
// image is loaded; the call's delay slot is the fourth.
#define SLOTS_EMPTY_AND_LOAD                                            \
    r.li(v0, 0xFFFF'FFFF);                                              \
    r.sh(v0, loaded1, gp);                                              \
    r.sh(v0, loaded0, gp);                                              \
    JAL(rg_selection_file_load, r.nop());

// From B (4 + 3 + 1 instructions): player 1 chooses from gv_p1_char with the flags F, and a
// choice that is not negative as a halfword becomes gv_p1_char.
#define P1_CHOICE(B, F)                                                 \
  BLOCK((B), 4)                                                         \
    r.lh(a0, p1, gp);                                                   \
    r.move(a1, zero);                                                   \
    JAL(rg_select_screen, r.li(a2, F));                                 \
    KEEP_CHOICE((B) + 16, p1)

// 3 + 1 instructions at B: a choice that is not negative as a halfword goes to the word W.
#define KEEP_CHOICE(B, W)                                               \
  BLOCK((B), 3)                                                         \
    r.sll(v0, v0, 16);                                                  \
    BLTZ(v0, (B) + 16, r.sra(v0, v0, 16));                              \
  BLOCK((B) + 12, 1)                                                    \
    r.sh(v0, W, gp);

// The rematch loop's end at B: a result other than -2 (s0) is returned (its low half
// sign-extended), a rematch plays game sound 3 and goes back to the loop head L.
#define REMATCH(B, L)                                                   \
  BLOCK((B), 4)                                                         \
    r.sll(v1, v0, 16);                                                  \
    r.sra(v1, v1, 16);                                                  \
    BNE(v1, s0, (B) + 32, r.move(v0, v1));                              \
  BLOCK((B) + 16, 2)                                                    \
    JAL(rg_sound_play, r.li(a0, 3));                                    \
  BLOCK((B) + 24, 2)                                                    \
    J((L), r.nop());

// 4 instructions: one counted result of row n (+ ON) and of row n - 1 (+ OP), row n at v1.
PSX_INLINE void count_pair(Cpu& r, int16_t on, int16_t op) {
    r.lhu(v0, on, v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, on, v1);
    r.lhu(v0, static_cast<int16_t>(op - row), v1);
    r.nop();
    r.addiu(v0, v0, 1);
}

// 8 instructions: the 8-byte ranking row at FROM + OF copied to TO + OT, halfword by
// halfword (the record's alignment is 2).
PSX_INLINE void copy_row(Cpu& r, Reg to, int16_t ot, Reg from, int16_t of) {
    r.lhu(v0, of, from);
    r.lhu(v1, static_cast<int16_t>(of + 2), from);
    r.lhu(a2, static_cast<int16_t>(of + 4), from);
    r.lhu(a3, static_cast<int16_t>(of + 6), from);
    r.sh(v0, ot, to);
    r.sh(v1, static_cast<int16_t>(ot + 2), to);
    r.sh(a2, static_cast<int16_t>(ot + 4), to);
    r.sh(a3, static_cast<int16_t>(ot + 6), to);
}

// 4 instructions: RD := gv_ranking + 8 x gv_ladder_pos (row n).
PSX_INLINE void row_n(Cpu& r, Reg rd) {
    r.lh(v0, ladder, gp);
    r.nop();
    r.sll(v0, v0, 3);
    r.addu(rd, v0, s2);
}
}  // namespace

// ---- the single-player series ----
PSX_ROUTINE(80117828)
  BLOCK(0x80117828, 11)
    r.addiu(sp, sp, -48);
    r.save(24, s0, s1, s2, s3, ra);
    SLOTS_EMPTY_AND_LOAD
    P1_CHOICE(0x80117854, select_series)
  BLOCK(0x80117874, 9)                  // record 0 takes the choice; the ladder is built
    r.lhu(v0, p1, gp);
    r.lui(v1, hi(char0));
    r.sh(v0, lo(char0), v1);
    r.la(s2, gv_ranking);
    r.lui(s3, hi(char1));
    r.lh(a0, p1, gp);
    JAL(rg_series_ladder, r.addiu(s3, s3, lo(char1)));
  BLOCK(0x80117898, 6)
    r.sh(zero, kos, gp);
    r.li(v0, 5);
    r.sh(v0, ladder, gp);
    r.lui(s1, hi(gv_char_strength));
    JAL(rg_ranking_screen, r.li(a0, 5));
  BLOCK(0x801178B0, 1)
    r.addiu(s1, s1, lo(gv_char_strength));
  BLOCK(0x801178B4, 12)                 // a rung: row n - 1's character is the opponent
    r.lh(v0, ladder, gp);
    r.nop();
    r.sll(v0, v0, 3);
    r.addu(v0, v0, s2);
    r.lhu(v1, -row + rk::character, v0);
    r.nop();
    r.sh(v1, 0, s3);
    r.lh(v0, ladder, gp);
    r.nop();
    r.slti(v0, v0, 2);
    BEQ(v0, zero, 0x801178EC, r.nop());
  BLOCK(0x801178E4, 2)                  // the last rung
    J(0x80117904, r.li(v0, last_rung_script));
  BLOCK(0x801178EC, 6)                  // the character's strength
    r.lh(v0, 0, s3);
    r.nop();
    r.sll(v0, v0, 1);
    r.addu(v0, v0, s1);
    r.lhu(v0, 0, v0);
    r.nop();
  BLOCK(0x80117904, 3)
    r.sh(v0, script, gp);
    JAL(rg_match, r.move(a0, zero));
  BLOCK(0x80117910, 3)
    r.sll(v1, v0, 16);
    BEQ(v1, zero, 0x80117924, r.sra(v0, v1, 16));
  BLOCK(0x8011791C, 2)                  // abandoned: the result as it came
    J(0x80117B94, r.nop());
  BLOCK(0x80117924, 11)                 // played out: row n's knock-outs, then the winner
    row_n(r, v1);
    r.lhu(v0, kos, gp);
    r.nop();
    r.sh(v0, rk::kos, v1);
    r.lh(v1, winner, gp);
    r.nop();
    BEQ(v1, zero, 0x80117960, r.li(v0, 1));
  BLOCK(0x80117950, 2)
    BEQ(v1, v0, 0x80117994, r.nop());
  BLOCK(0x80117958, 2)                  // neither: nothing counted
    J(0x801179C8, r.nop());
  BLOCK(0x80117960, 13)                 // player 1 won: row n's win, row n - 1's loss
    row_n(r, v1);
    count_pair(r, rk::wins, rk::losses);
    J(0x801179C8, r.sh(v0, -row + rk::losses, v1));
  BLOCK(0x80117994, 13)                 // player 2 won: row n's loss, row n - 1's win
    row_n(r, v1);
    count_pair(r, rk::losses, rk::wins);
    J(0x801179C8, r.sh(v0, -row + rk::wins, v1));
  BLOCK(0x801179C8, 4)                  // a match not won ends the series
    r.lh(v0, winner, gp);
    r.nop();
    BNE(v0, zero, 0x80117B90, r.nop());
  BLOCK(0x801179D8, 6)                  // a beaten roster character: its entry i
    r.lui(v0, hi(char1));
    r.lhu(a0, lo(char1), v0);
    r.nop();
    r.sltiu(v0, a0, roster_size);
    BEQ(v0, zero, 0x80117AA4, r.move(v1, zero));
  BLOCK(0x801179F0, 4)
    r.lh(a1, count, gp);
    r.nop();
    BLEZ(a1, 0x80117A2C, r.nop());
  BLOCK(0x80117A00, 6)
    r.sll(v0, v1, 1);
    r.addu(v0, v0, gp);
    r.lhu(v0, unlocked, v0);
    r.nop();
    BEQ(v0, a0, 0x80117A2C, r.nop());
  BLOCK(0x80117A18, 5)
    r.lh(a1, count, gp);
    r.addiu(v1, v1, 1);
    r.slt(v0, v1, a1);
    BNE(v0, zero, 0x80117A00, r.nop());
  BLOCK(0x80117A2C, 2)                  // not in the list: appended while there is room
    BNE(v1, a1, 0x80117A64, r.slti(v0, a1, unlocked_max));
  BLOCK(0x80117A34, 2)
    BEQ(v0, zero, 0x80117AA4, r.sll(v0, v1, 1));
  BLOCK(0x80117A3C, 10)
    r.addu(v0, v0, gp);
    r.sh(a0, unlocked, v0);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, gp);
    r.li(a2, best_ko_none);
    r.sh(a2, best, v0);
    r.lh(a1, count, gp);
    r.nop();
    r.addiu(a1, a1, 1);
    r.sh(a1, count, gp);
  BLOCK(0x80117A64, 13)                 // the knock-out record, if lower
    r.lhu(v0, round_no, gp);
    r.lhu(a2, clock, gp);
    r.sll(v0, v0, 8);
    r.addu(a2, v0, a2);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, gp);
    r.lh(a3, best, v0);
    r.nop();
    r.slt(a3, a2, a3);
    BEQ(a3, zero, 0x80117AA4, r.nop());
  BLOCK(0x80117A98, 3)
    r.sll(v0, v1, 1);
    r.addu(v0, v0, gp);
    r.sh(a2, best, v0);
  BLOCK(0x80117AA4, 41)                 // player 1 climbs: rows n - 1 and n exchanged
    r.lh(v0, ladder, gp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sll(v0, v0, 3);
    r.addu(a0, v0, s2);
    row_n(r, a1);
    copy_row(r, sp, 16, a0, 0);
    copy_row(r, a0, 0, a1, 0);
    copy_row(r, a1, 0, sp, 16);
    r.lhu(v0, ladder, gp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, ladder, gp);
    r.lh(v0, ladder, gp);
    r.nop();
    BEQ(v0, zero, 0x80117B5C, r.nop());
  BLOCK(0x80117B48, 3)                  // the ranking with the new row
    r.lh(a0, ladder, gp);
    JAL(rg_ranking_screen, r.nop());
  BLOCK(0x80117B54, 2)
    J(0x801178B4, r.nop());
  BLOCK(0x80117B5C, 6)                  // the top: completed, the ending
    r.lw(v0, options, gp);
    r.lui(v1, options_series_done >> 16);
    r.or_(v0, v0, v1);
    r.sw(v0, options, gp);
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80117B74, 2)
    JAL(rg_clear_display, r.nop());
  BLOCK(0x80117B7C, 2)
    JAL(rg_frame_sync, r.li(a0, 30));
  BLOCK(0x80117B84, 3)
    r.lh(a0, kos, gp);
    JAL(rg_series_ending, r.nop());
  BLOCK(0x80117B90, 1)
    r.move(v0, zero);
  BLOCK(0x80117B94, 9)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.restore(24, s0, s1, s2, s3, ra);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the two-player match ----
PSX_ROUTINE(80117BB8)
  BLOCK(0x80117BB8, 9)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, ra);
    SLOTS_EMPTY_AND_LOAD
    P1_CHOICE(0x80117BDC, select_versus_p1)
  BLOCK(0x80117BFC, 8)                  // record 0 takes it before player 2 chooses
    r.lhu(v0, p1, gp);
    r.lui(v1, hi(char0));
    r.sh(v0, lo(char0), v1);
    r.lh(a0, p2, gp);
    r.li(a1, 1);
    r.lui(s1, hi(char1));
    JAL(rg_select_screen, r.li(a2, select_versus_p2));
    KEEP_CHOICE(0x80117C1C, p2)
  BLOCK(0x80117C2C, 3)
    r.lhu(v0, p2, gp);
    r.li(s0, static_cast<uint32_t>(match_rematch));
    r.sh(v0, lo(char1), s1);
  BLOCK(0x80117C38, 3)                  // a match
    r.li(a0, match_versus);
    JAL(rg_match, r.nop());
    REMATCH(0x80117C44, 0x80117C38)
  BLOCK(0x80117C64, 5)
    r.restore(16, s0, s1, ra);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the challenge mode ----
PSX_ROUTINE(80117C78)
  BLOCK(0x80117C78, 8)
    r.addiu(sp, sp, -24);
    r.save(16, s0, ra);
    SLOTS_EMPTY_AND_LOAD
    P1_CHOICE(0x80117C98, select_challenge)
  BLOCK(0x80117CB8, 4)
    r.lhu(v0, p1, gp);
    r.lui(v1, hi(char0));
    r.sh(v0, lo(char0), v1);
    r.li(s0, static_cast<uint32_t>(match_rematch));
  BLOCK(0x80117CC8, 2)                  // a challenge run
    JAL(rg_match, r.li(a0, match_challenge));
    REMATCH(0x80117CD0, 0x80117CC8)
  BLOCK(0x80117CF0, 4)
    r.restore(16, s0, ra);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
