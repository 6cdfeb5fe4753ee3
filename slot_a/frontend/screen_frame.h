// Pieces of guest code that the front end's three screen loops (carousel menu, confirmation,
// card menu) share: the opening and closing of the frame, the copy of fe_screen_rect into
// it, the black clear of both frame buffers, the start of a frame and the presentation of
// the current buffer. Each loop carries its own copy of this code at its own addresses; the
// macros write the guest instructions of one copy. The card loops use the rectangle copy
// and the clear as well, the root the rectangle copy and the blanking.
#pragma once

#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"

namespace fe_screen {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint16_t main_hi = psx::hi(gv_main);  // 0x800F: every main_rec word below is reached from it
constexpr uint32_t fade_step = 0x8013A634;      // a negative answer: the fade-out is over
static_assert(psx::hi(frame_count) == main_hi && psx::hi(buf_index) == main_hi && psx::hi(game_mode) == main_hi);
static_assert(psx::hi(gv_frame_buf1) == main_hi && psx::hi(gv_disp_env0) == main_hi &&
              psx::hi(gv_draw_env0) == main_hi && psx::hi(gv_ot_last0) == main_hi);
static_assert(psx::hi(fe_screen_rect) == psx::hi(fe_fade_phase));
}  // namespace fe_screen

// 10 instructions: the eight bytes of the rectangle at RECT (4 x s16) to sp+16 with
// unaligned word moves, through v0, v1 and a0.
#define FE_COPY_RECT(RECT)                                           \
    r.la(v0, RECT);                                                  \
    r.lwl(v1, 3, v0);                                                \
    r.lwr(v1, 0, v0);                                                \
    r.lwl(a0, 7, v0);                                                \
    r.lwr(a0, 4, v0);                                                \
    r.swl(v1, 19, sp);                                               \
    r.swr(v1, 16, sp);                                               \
    r.swl(a0, 23, sp);                                               \
    r.swr(a0, 20, sp)

#define FE_COPY_SCREEN_RECT FE_COPY_RECT(fe_screen_rect)

// 10 instructions: BASE := 0x800F0000, ONE := 1; the clear flag of buffer 1, then of buffer
// 0, := 1; the clear colour of buffer 0, then of buffer 1, := black.
#define FE_CLEAR_BUFFERS_VIA(BASE, ONE)                                              \
    r.lui(BASE, fe_screen::main_hi);                                                 \
    r.li(ONE, 1);                                                                    \
    r.sb(ONE, lo(gv_frame_buf1 + frame_buf_rec::clear_flag), BASE);                  \
    r.sb(ONE, lo(gv_frame_buf0 + frame_buf_rec::clear_flag), BASE);                  \
    r.sb(zero, lo(gv_frame_buf0 + frame_buf_rec::clear_r), BASE);                    \
    r.sb(zero, lo(gv_frame_buf0 + frame_buf_rec::clear_g), BASE);                    \
    r.sb(zero, lo(gv_frame_buf0 + frame_buf_rec::clear_b), BASE);                    \
    r.sb(zero, lo(gv_frame_buf1 + frame_buf_rec::clear_r), BASE);                    \
    r.sb(zero, lo(gv_frame_buf1 + frame_buf_rec::clear_g), BASE);                    \
    r.sb(zero, lo(gv_frame_buf1 + frame_buf_rec::clear_b), BASE)

// The screen loops' form: s0 keeps 0x800F0000 for the loop.
#define FE_CLEAR_BOTH_BUFFERS FE_CLEAR_BUFFERS_VIA(s0, v0)

// The opening of the carousel and confirmation loops: two blocks of 20 and 2 instructions
// from B. A 56-byte frame with fe_screen_rect at sp+16, s0..s5 at sp+24..44 and ra at
// sp+48; res_begin_screen, then res_reset_gpu(1).
#define FE_SCREEN_OPEN(B)                                            \
  BLOCK((B), 20)                                                     \
    r.addiu(sp, sp, -56);                                            \
    FE_COPY_SCREEN_RECT;                                             \
    r.sw(ra, 48, sp);                                                \
    r.sw(s5, 44, sp);                                                \
    r.sw(s4, 40, sp);                                                \
    r.sw(s3, 36, sp);                                                \
    r.sw(s2, 32, sp);                                                \
    r.sw(s1, 28, sp);                                                \
    r.sw(s0, 24, sp);                                                \
    JAL(res_begin_screen, r.nop());                                  \
  BLOCK((B) + 80, 2)                                                 \
    JAL(res_reset_gpu, r.li(a0, 1));

// 10 instructions: the return of the carousel and confirmation loops, v0 = 0, the frame of
// FE_SCREEN_OPEN restored.
#define FE_SCREEN_CLOSE                                              \
    r.move(v0, zero);                                                \
    r.lw(ra, 48, sp);                                                \
    r.lw(s5, 44, sp);                                                \
    r.lw(s4, 40, sp);                                                \
    r.lw(s3, 36, sp);                                                \
    r.lw(s2, 32, sp);                                                \
    r.lw(s1, 28, sp);                                                \
    r.lw(s0, 24, sp);                                                \
    JR(ra, r.addiu(sp, sp, 56));

// The end of a screen: two blocks of 5 and 2 instructions from B. The rectangle copied to
// sp+16 is cleared to black in VRAM (res_clear_vram_rect with colour 0, 0, 0), then
// res_wait_gpu_idle(0).
#define FE_BLANK_RECT_AND_WAIT(B)                                    \
  BLOCK((B), 5)                                                      \
    r.addiu(a0, sp, 16);                                             \
    r.move(a1, zero);                                                \
    r.move(a2, zero);                                                \
    JAL(res_clear_vram_rect, r.move(a3, zero));                      \
  BLOCK((B) + 20, 2)                                                 \
    JAL(res_wait_gpu_idle, r.move(a0, zero));

// The head of a frame: four blocks of 2 instructions from B (the loop head).
// res_begin_frame(2), res_service_frame, the fade step; a negative answer (the fade-out is
// over) leaves the loop for END.
#define FE_FRAME_START(B, END)                                       \
  BLOCK((B), 2)                                                      \
    JAL(res_begin_frame, r.li(a0, 2));                               \
  BLOCK((B) + 8, 2)                                                  \
    JAL(res_service_frame, r.nop());                                 \
  BLOCK((B) + 16, 2)                                                 \
    JAL(fe_screen::fade_step, r.nop());                              \
  BLOCK((B) + 24, 2)                                                 \
    BLTZ(v0, END, r.nop());

// 5 instructions: a0 := the buffer index in X times 16504 (the size of a frame_buf_rec).
#define FE_TIMES_FRAME_BUF(X)                                        \
    r.sll(a0, X, 7);                                                 \
    r.addu(a0, a0, X);                                               \
    r.sll(a0, a0, 4);                                                \
    r.subu(a0, a0, X);                                               \
    r.sll(a0, a0, 3)

// The presentation: three blocks of 12, 10 and 10 instructions starting at B. The frame
// counter goes up by one in the delay slot of the display call; each call reads the
// buffer index anew (through IDX + offset). s0 = 0x800F0000; DISP, DRAW, OT: registers
// holding the display environment, drawing environment and last ordering-table entry of
// buffer 0.
#define FE_PRESENT(B, IDX, IDX_OFF, DISP, DRAW, OT)                  \
  BLOCK((B), 12)                                                     \
    r.lw(v1, (IDX_OFF), IDX);                                        \
    r.nop();                                                         \
    FE_TIMES_FRAME_BUF(v1);                                          \
    r.lw(v0, lo(fe_screen::frame_count), s0);                        \
    r.addu(a0, a0, DISP);                                            \
    r.addiu(v0, v0, 1);                                              \
    JAL(res_put_disp_env, r.sw(v0, lo(fe_screen::frame_count), s0)); \
  BLOCK((B) + 48, 10)                                                \
    r.lw(v1, (IDX_OFF), IDX);                                        \
    r.nop();                                                         \
    FE_TIMES_FRAME_BUF(v1);                                          \
    r.addu(a0, a0, DRAW);                                            \
    JAL(res_put_draw_env, r.nop());                                  \
  BLOCK((B) + 88, 10)                                                \
    r.lw(v1, (IDX_OFF), IDX);                                        \
    r.nop();                                                         \
    FE_TIMES_FRAME_BUF(v1);                                          \
    r.addu(a0, a0, OT);                                              \
    JAL(res_draw_ot, r.nop());

// 3 instructions: v0 := the next mode held in REG as the unsigned 16-bit game mode.
#define FE_MODE_HALF(REG)                                            \
    r.sll(v0, REG, 16);                                              \
    r.sra(v0, v0, 16);                                               \
    r.andi(v0, v0, 0xFFFF)
