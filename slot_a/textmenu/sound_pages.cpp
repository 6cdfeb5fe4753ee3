// The sound test screen's two sound test pages: the first (guest 0x80136698, page word 1,
// sound ids 0..171, values in gv_sound_info1) and the second (0x8013684C, page word 2, ids
// 172..196 of the file the main page loaded, values in gv_sound_info2). The dispatcher runs
// the current one once per frame; no arguments, v0 = 0.
//
// A call prints the page's fixed lines (res_text_locate, then res_text_printf with no value):
// the title at (130, 70), on the second page a line at (130, 180), then the lines at
// (130, 196) and (130, 210). Then one button acts:
//
// - start (held AND edge): res_play_sound(2), gv_menu_page = 0 (the main page runs from the
//   next frame), on the second page res_audio_stop(1); return 0 without the status line;
// - else the first of these set in input_rec.repeat: up (res_play_sound(0), id - 1, below
//   the page's first id it becomes its last), down (res_play_sound(0), id + 1, past the
//   last it becomes the first), on the second page R1 (res_set_audio_param(127, 48 when
//   gv_sound_flag is set, else 0), then the flag toggles between 0 and 1), square or circle
//   (v0 of res_play_sound(id) kept as the page's play_result), select
//   (res_run_select_hook(0)). The changed id is stored first and the wrap value over it.
//
// Then the status line: res_get_sound_info(id, &value_a, &value_b), res_text_locate(130,
// 130) and res_text_printf(tm_fmt_status, id, value_a, value_b, play_result), all read after
// the values came back; play_result is whatever the page's record holds until its first play.
//
// Frame: 40 bytes; the fifth printf argument at sp+16, s0 at sp+24, s1 at sp+28, s2 at
// sp+32, ra at sp+36. From the status line on s0 = s1 = s2 = 0x80130000. The repeat-word
// tests keep the word in v1, each test's branch delay computing the next test's bit.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/textmenu/records.h"

using namespace psx;

namespace {
constexpr uint16_t tm_hi = 0x8013;
static_assert(hi(gv_sound_id) == tm_hi && hi(gv_sound_flag) == tm_hi && hi(gv_menu_page) == tm_hi &&
              hi(gv_sound_info1) == tm_hi && hi(gv_sound_info2) == tm_hi && hi(tm_fmt_status) == tm_hi &&
              hi(tm_title_sound1) == tm_hi && hi(tm_title_sound2) == tm_hi && hi(tm_line_180) == tm_hi &&
              hi(tm_line_196) == tm_hi && hi(tm_line_210) == tm_hi);
constexpr uint16_t input_hi = 0x800E;
constexpr uint32_t held = gv_input + input_rec::held;
constexpr uint32_t edge = gv_input + input_rec::edge;
constexpr uint32_t repeat = gv_input + input_rec::repeat;
static_assert(hi(held) == input_hi && hi(edge) == input_hi && hi(repeat) == input_hi);
constexpr int16_t line_x = 130;
constexpr uint32_t sound_start = 2;
constexpr uint32_t audio_param = 127, audio_param_on = 48;
constexpr uint32_t info1_a = gv_sound_info1 + sound_info_rec::value_a;
constexpr uint32_t info1_b = gv_sound_info1 + sound_info_rec::value_b;
constexpr uint32_t info1_play = gv_sound_info1 + sound_info_rec::play_result;
constexpr uint32_t info2_a = gv_sound_info2 + sound_info_rec::value_a;
constexpr uint32_t info2_b = gv_sound_info2 + sound_info_rec::value_b;
constexpr uint32_t info2_play = gv_sound_info2 + sound_info_rec::play_result;
}  // namespace

// A fixed line at (130, Y): two blocks of 3 instructions from B.
#define TM_FIXED_LINE(B, Y, TEXT)                         \
  BLOCK((B), 3)                                           \
    r.li(a0, line_x);                                     \
    JAL(res_text_locate, r.li(a1, (Y)));                  \
  BLOCK((B) + 12, 3)                                      \
    r.lui(a0, hi(TEXT));                                  \
    JAL(res_text_printf, r.addiu(a0, a0, lo(TEXT)));

// The start button test at B (9 instructions): on to NEXT when it is not pressed, with
// v1 = the upper half of gv_input there.
#define TM_START_TEST(B, NEXT)                            \
  BLOCK((B), 9)                                           \
    r.lui(v0, input_hi);                                  \
    r.lw(v0, lo(held), v0);                               \
    r.lui(v1, input_hi);                                  \
    r.lw(v1, lo(edge), v1);                               \
    r.nop();                                              \
    r.and_(v0, v0, v1);                                   \
    r.andi(v0, v0, button_start);                            \
    BEQ(v0, zero, (NEXT), r.lui(v1, input_hi));

// The status line from B: the values, the position, the line (7, 3, 9 instructions); then
// the return (7).
#define TM_STATUS_LINE(B, INFO_A, INFO_B, INFO_PLAY)      \
  BLOCK((B), 7)                                           \
    r.lui(s0, tm_hi);                                     \
    r.lw(a0, lo(gv_sound_id), s0);                        \
    r.lui(s1, tm_hi);                                     \
    r.addiu(a1, s1, lo(INFO_A));                          \
    r.lui(s2, tm_hi);                                     \
    JAL(res_get_sound_info, r.addiu(a2, s2, lo(INFO_B))); \
  BLOCK((B) + 28, 3)                                      \
    r.li(a0, line_x);                                     \
    JAL(res_text_locate, r.li(a1, 130));                  \
  BLOCK((B) + 40, 9)                                      \
    r.lw(v0, lo(INFO_PLAY), s2);                          \
    r.lui(a0, hi(tm_fmt_status));                         \
    r.lw(a1, lo(gv_sound_id), s0);                        \
    r.lw(a2, lo(INFO_A), s1);                             \
    r.lw(a3, lo(INFO_B), s2);                             \
    r.addiu(a0, a0, lo(tm_fmt_status));                   \
    r.sw(v0, 16, sp);                                     \
    JAL(res_text_printf, r.nop());                        \
  BLOCK((B) + 76, 7)                                      \
    r.move(v0, zero);                                     \
    r.lw(ra, 36, sp);                                     \
    r.lw(s2, 32, sp);                                     \
    r.lw(s1, 28, sp);                                     \
    r.lw(s0, 24, sp);                                     \
    JR(ra, r.addiu(sp, sp, 40));

// With v0 = the square bit of the repeat word in v1 (B, 2 + 2 + 4 + 3 + 3 + 2 instructions):
// square or circle plays the id (v0 kept in INFO_PLAY), else select runs the select hook;
// every way leads on to the status line at B + 0x40.
#define TM_PLAY_OR_SELECT(B, INFO_PLAY)                   \
  BLOCK((B), 2)                                           \
    BNE(v0, zero, (B) + 0x10, r.andi(v0, v1, button_circle)); \
  BLOCK((B) + 0x08, 2)                                    \
    BEQ(v0, zero, (B) + 0x2C, r.nop());                   \
  BLOCK((B) + 0x10, 4)                                    \
    r.lui(v0, tm_hi);                                     \
    r.lw(a0, lo(gv_sound_id), v0);                        \
    JAL(res_play_sound, r.nop());                         \
  BLOCK((B) + 0x20, 3)                                    \
    r.lui(v1, tm_hi);                                     \
    J((B) + 0x40, r.sw(v0, lo(INFO_PLAY), v1));           \
  BLOCK((B) + 0x2C, 3)                                    \
    r.andi(v0, v1, button_select);                        \
    BEQ(v0, zero, (B) + 0x40, r.nop());                   \
  BLOCK((B) + 0x38, 2)                                    \
    JAL(res_run_select_hook, r.move(a0, zero));

// The prologue with the title's position (8 instructions).
#define TM_PAGE_PROLOGUE(B)                               \
  BLOCK((B), 8)                                           \
    r.addiu(sp, sp, -40);                                 \
    r.sw(ra, 36, sp);                                     \
    r.sw(s2, 32, sp);                                     \
    r.sw(s1, 28, sp);                                     \
    r.sw(s0, 24, sp);                                     \
    r.li(a0, line_x);                                     \
    JAL(res_text_locate, r.li(a1, 70));

// ---- the first sound test page ----
PSX_ROUTINE(80136698, 801366B8, 801366C4, 801366D0, 801366DC, 801366E8, 801366F4, 80136720, 80136748,
            8013677C, 801367C4, 801367E4, 80136800, 8013680C, 80136830)
  TM_PAGE_PROLOGUE(0x80136698)
  BLOCK(0x801366B8, 3)
    r.lui(a0, hi(tm_title_sound1));
    JAL(res_text_printf, r.addiu(a0, a0, lo(tm_title_sound1)));
  TM_FIXED_LINE(0x801366C4, 196, tm_line_196)
  TM_FIXED_LINE(0x801366DC, 210, tm_line_210)
  TM_START_TEST(0x801366F4, 0x8013672C)
  BLOCK(0x80136718, 2)                                // start: back to the main page
    JAL(res_play_sound, r.li(a0, sound_start));
  BLOCK(0x80136720, 3)
    r.lui(v0, hi(gv_menu_page));
    J(0x80136830, r.sw(zero, lo(gv_menu_page), v0));
  BLOCK(0x8013672C, 5)
    r.lw(v1, lo(repeat), v1);
    r.nop();
    r.andi(v0, v1, pad_up);
    BEQ(v0, zero, 0x8013676C, r.andi(v0, v1, pad_down));
  BLOCK(0x80136740, 2)                                // up
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136748, 6)
    r.lui(v1, tm_hi);
    r.lw(v0, lo(gv_sound_id), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    BGEZ(v0, 0x801367E4, r.sw(v0, lo(gv_sound_id), v1));
  BLOCK(0x80136760, 3)
    r.li(v0, tm_sound1_last);
    J(0x801367E4, r.sw(v0, lo(gv_sound_id), v1));
  BLOCK(0x8013676C, 2)
    BEQ(v0, zero, 0x801367A4, r.andi(v0, v1, button_square));
  BLOCK(0x80136774, 2)                                // down
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013677C, 8)
    r.lui(v1, tm_hi);
    r.lw(v0, lo(gv_sound_id), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(gv_sound_id), v1);
    r.slti(v0, v0, tm_sound1_last + 1);
    BNE(v0, zero, 0x801367E4, r.nop());
  BLOCK(0x8013679C, 2)
    J(0x801367E4, r.sw(zero, lo(gv_sound_id), v1));
  TM_PLAY_OR_SELECT(0x801367A4, info1_play)
  TM_STATUS_LINE(0x801367E4, info1_a, info1_b, info1_play)
PSX_END

// ---- the second sound test page ----
PSX_ROUTINE(8013684C, 8013686C, 80136878, 80136884, 80136890, 8013689C, 801368A8, 801368B4, 801368C0,
            801368EC, 801368FC, 80136920, 80136958, 801369B0, 801369EC, 80136A0C, 80136A28, 80136A34,
            80136A58)
  TM_PAGE_PROLOGUE(0x8013684C)
  BLOCK(0x8013686C, 3)
    r.lui(a0, hi(tm_title_sound2));
    JAL(res_text_printf, r.addiu(a0, a0, lo(tm_title_sound2)));
  TM_FIXED_LINE(0x80136878, 180, tm_line_180)
  TM_FIXED_LINE(0x80136890, 196, tm_line_196)
  TM_FIXED_LINE(0x801368A8, 210, tm_line_210)
  TM_START_TEST(0x801368C0, 0x80136904)
  BLOCK(0x801368E4, 2)                                // start: back to the main page, audio stopped
    JAL(res_play_sound, r.li(a0, sound_start));
  BLOCK(0x801368EC, 4)
    r.lui(v0, hi(gv_menu_page));
    r.sw(zero, lo(gv_menu_page), v0);
    JAL(res_audio_stop, r.li(a0, 1));
  BLOCK(0x801368FC, 2)
    J(0x80136A58, r.nop());
  BLOCK(0x80136904, 5)
    r.lw(v1, lo(repeat), v1);
    r.nop();
    r.andi(v0, v1, pad_up);
    BEQ(v0, zero, 0x80136948, r.andi(v0, v1, pad_down));
  BLOCK(0x80136918, 2)                                // up
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136920, 8)
    r.lui(v1, tm_hi);
    r.lw(v0, lo(gv_sound_id), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(gv_sound_id), v1);
    r.slti(v0, v0, tm_sound2_first);
    BEQ(v0, zero, 0x80136A0C, r.li(v0, tm_sound2_last));
  BLOCK(0x80136940, 2)
    J(0x80136A0C, r.sw(v0, lo(gv_sound_id), v1));
  BLOCK(0x80136948, 2)
    BEQ(v0, zero, 0x80136980, r.andi(v0, v1, button_r1));
  BLOCK(0x80136950, 2)                                // down
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x80136958, 8)
    r.lui(v1, tm_hi);
    r.lw(v0, lo(gv_sound_id), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(gv_sound_id), v1);
    r.slti(v0, v0, tm_sound2_last + 1);
    BNE(v0, zero, 0x80136A0C, r.li(v0, tm_sound2_first));
  BLOCK(0x80136978, 2)
    J(0x80136A0C, r.sw(v0, lo(gv_sound_id), v1));
  BLOCK(0x80136980, 2)
    BEQ(v0, zero, 0x801369CC, r.andi(v0, v1, button_square));
  BLOCK(0x80136988, 5)                                // R1: the audio parameter by the flag
    r.lui(v0, hi(gv_sound_flag));
    r.lw(v0, lo(gv_sound_flag), v0);
    r.nop();
    BEQ(v0, zero, 0x801369A4, r.li(a0, audio_param));
  BLOCK(0x8013699C, 2)
    J(0x801369A8, r.li(a1, audio_param_on));
  BLOCK(0x801369A4, 1)
    r.move(a1, zero);
  BLOCK(0x801369A8, 2)
    JAL(res_set_audio_param, r.nop());
  BLOCK(0x801369B0, 7)                                // then the flag toggles
    r.lui(v1, hi(gv_sound_flag));
    r.lw(v0, lo(gv_sound_flag), v1);
    r.nop();
    r.sltiu(v0, v0, 1);
    r.sw(v0, lo(gv_sound_flag), v1);
    J(0x80136A0C, r.nop());
  TM_PLAY_OR_SELECT(0x801369CC, info2_play)
  TM_STATUS_LINE(0x80136A0C, info2_a, info2_b, info2_play)
PSX_END

#undef TM_FIXED_LINE
#undef TM_START_TEST
#undef TM_STATUS_LINE
#undef TM_PAGE_PROLOGUE
#undef TM_PLAY_OR_SELECT
