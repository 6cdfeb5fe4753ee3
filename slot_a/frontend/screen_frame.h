// Pieces of guest code that the front end's three screen loops (carousel menu, confirmation,
// card menu) share: the copy of fe_screen_rect into the frame, the black clear of both frame
// buffers and the presentation of the current buffer. Each loop carries its own copy of
// this code at its own addresses; the macros write the guest instructions of one copy.
#pragma once

#include "psx_routine.h"
#include "guest/frontend.h"
#include "guest/frontend_screens.h"
#include "guest/records.h"

namespace fe_screen {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint16_t main_hi = psx::hi(gv_main);  // 0x800F: every main_rec word below is reached from it
static_assert(psx::hi(frame_count) == main_hi && psx::hi(buf_index) == main_hi && psx::hi(game_mode) == main_hi);
static_assert(psx::hi(gv_frame_buf1) == main_hi && psx::hi(gv_disp_env0) == main_hi &&
              psx::hi(gv_draw_env0) == main_hi && psx::hi(gv_ot_last0) == main_hi);
static_assert(psx::hi(fe_screen_rect) == psx::hi(fe_fade_phase));
}  // namespace fe_screen

// 10 instructions: the eight bytes of fe_screen_rect to sp+16 with unaligned word moves.
#define FE_COPY_SCREEN_RECT                                          \
    r.la(v0, fe_screen_rect);                                        \
    r.lwl(v1, 3, v0);                                                \
    r.lwr(v1, 0, v0);                                                \
    r.lwl(a0, 7, v0);                                                \
    r.lwr(a0, 4, v0);                                                \
    r.swl(v1, 19, sp);                                               \
    r.swr(v1, 16, sp);                                               \
    r.swl(a0, 23, sp);                                               \
    r.swr(a0, 20, sp)

// 10 instructions: s0 := 0x800F0000; the clear flag of buffer 1, then of buffer 0, := 1;
// the clear colour of buffer 0, then of buffer 1, := black.
#define FE_CLEAR_BOTH_BUFFERS                                                        \
    r.lui(s0, fe_screen::main_hi);                                                   \
    r.li(v0, 1);                                                                     \
    r.sb(v0, lo(gv_frame_buf1 + frame_buf_rec::clear_flag), s0);                     \
    r.sb(v0, lo(gv_frame_buf0 + frame_buf_rec::clear_flag), s0);                     \
    r.sb(zero, lo(gv_frame_buf0 + frame_buf_rec::clear_r), s0);                      \
    r.sb(zero, lo(gv_frame_buf0 + frame_buf_rec::clear_g), s0);                      \
    r.sb(zero, lo(gv_frame_buf0 + frame_buf_rec::clear_b), s0);                      \
    r.sb(zero, lo(gv_frame_buf1 + frame_buf_rec::clear_r), s0);                      \
    r.sb(zero, lo(gv_frame_buf1 + frame_buf_rec::clear_g), s0);                      \
    r.sb(zero, lo(gv_frame_buf1 + frame_buf_rec::clear_b), s0)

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
