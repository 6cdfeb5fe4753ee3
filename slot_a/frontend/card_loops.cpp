// The two card loops (guest 0x8013C954 and 0x8013CB30), the card-loop start (0x8013D19C)
// and the loops' updates (0x8013D1F8 and 0x8013D218, one guest code at two addresses).
//
// A card loop prepares both frame buffers, opens card access (requests 8 and 10), starts
// its worker thread and fades in; then, once per frame: res_begin_frame(2),
// res_service_frame, the fade step 0x8013A634 (a negative result ends the loop at once),
// the update (a leave request sets fe_fade_phase to 2, the fade-out), the worker's turn
// 0x80141B00, res_wait_gpu_idle(0), res_wait_vsync(0), frame counter + 1 and the
// presentation of buffer main_rec.buf_index. At the end it closes the worker, ends card
// access (request 9), blanks fe_card_clear_rect, waits for the GPU and sets
// fe_card_screen back to 0 (the card menu screen runs next).
//
// Registers of a loop: s0 = 2, s1 = 16504 (frame_buf_rec size), s2 = display environment
// of buffer 0, s3 = 0x80140000 (upper half of fe_fade_phase), s4 = sp+16 (the stack copy
// of fe_card_clear_rect). Frame: 48 bytes, s0..s4 at sp+24..40, ra at sp+44.
#include "screen_frame.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_loop_start = 0x8013D19C;
constexpr uint32_t card_page_step = 0x8013D238;
constexpr uint32_t fade_step = 0x8013A634;
constexpr uint32_t worker_create = 0x80141A10;
constexpr uint32_t worker_turn = 0x80141B00;
constexpr uint32_t worker_close = 0x80141AB4;
constexpr uint32_t card_thread_first = 0x8013D688;   // thread body of the first loop
constexpr uint32_t card_thread_second = 0x8013D764;  // untranslated thread routine of the second loop

// main_rec words and the frame buffers' parts.
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t buf0 = gv_main + main_rec::buf;
constexpr uint32_t buf0_disp = buf0 + frame_buf_rec::disp_env;
constexpr uint32_t buf0_ot = buf0 + frame_buf_rec::ot;
constexpr uint32_t ot_last_offset = (frame_buf_rec::ot_entries - 1) * 4;  // 16380
constexpr uint16_t main_hi = hi(gv_main);

static_assert(hi(buf_index) == main_hi && hi(frame_count) == main_hi);
static_assert(hi(fe_fade_phase) == hi(fe_fade_level) && hi(fe_fade_phase) == hi(fe_card_choice));
}  // namespace

// ---- loop start shared by both loops (up to the worker thread), written out per loop ----
// Open the frame, copy fe_card_clear_rect to sp+16 (two unaligned words), set the clear
// flag and black clear colour of both buffers, buf_index := 0, then the card-loop start.
#define CARD_LOOP_PROLOGUE                                      \
    r.addiu(sp, sp, -48);                                       \
    r.sw(s1, 28, sp);                                           \
    r.sw(s0, 24, sp);                                           \
    r.sw(ra, 44, sp);                                           \
    r.sw(s4, 40, sp);                                           \
    r.sw(s3, 36, sp);                                           \
    r.sw(s2, 32, sp);                                           \
    FE_COPY_RECT(fe_card_clear_rect);                           \
    FE_CLEAR_BUFFERS_VIA(v0, v1);                               \
    r.sw(zero, lo(buf_index), v0);                              \
    r.li(s1, frame_buf_rec::size);                              \
    r.li(s0, 2);                                                \
    JAL(card_loop_start, r.nop())

// ---- one frame, from the return of res_begin_frame (B = its return address) ----
// The blocks sit at the same offsets from B in both loops.
#define CARD_LOOP_FRAME(B, head, update, end)                            \
  BLOCK(B, 2)                                                            \
    JAL(res_service_frame, r.nop());                                     \
  BLOCK(B + 0x08, 2)                                                     \
    JAL(fade_step, r.nop());                                             \
  BLOCK(B + 0x10, 2)                 /* the fade-out has ended */        \
    BLTZ(v0, end, r.nop());                                              \
  BLOCK(B + 0x18, 2)                                                     \
    JAL(update, r.nop());                                                \
  BLOCK(B + 0x20, 2)                                                     \
    BEQ(v0, zero, B + 0x2C, r.nop());                                    \
  BLOCK(B + 0x28, 1)                 /* leave: fade out */               \
    r.sh(s0, lo(fe_fade_phase), s3);                                     \
  BLOCK(B + 0x2C, 2)                                                     \
    JAL(worker_turn, r.nop());                                           \
  BLOCK(B + 0x34, 2)                                                     \
    JAL(res_wait_gpu_idle, r.move(a0, zero));                            \
  BLOCK(B + 0x3C, 2)                                                     \
    JAL(res_wait_vsync, r.move(a0, zero));                               \
  BLOCK(B + 0x44, 12)                /* frame counter, display env */    \
    r.lui(v1, main_hi);                                                  \
    r.lw(v0, lo(frame_count), v1);                                       \
    r.nop();                                                             \
    r.addiu(v0, v0, 1);                                                  \
    r.sw(v0, lo(frame_count), v1);                                       \
    r.lui(v0, main_hi);                                                  \
    r.lw(v0, lo(buf_index), v0);                                         \
    r.nop();                                                             \
    r.mult(v0, s1);                                                      \
    r.mflo(v0);                                                          \
    JAL(res_put_disp_env, r.addu(a0, v0, s2));                           \
  BLOCK(B + 0x74, 10)                /* drawing environment */           \
    r.lui(v0, main_hi);                                                  \
    r.lw(v0, lo(buf_index), v0);                                         \
    r.nop();                                                             \
    r.mult(v0, s1);                                                      \
    r.mflo(v0);                                                          \
    r.la(a0, buf0);                                                      \
    r.addu(a0, a0, v0);                                                  \
    JAL(res_put_draw_env, r.nop());                                      \
  BLOCK(B + 0x9C, 10)                /* ordering table, last entry */    \
    r.lui(v0, main_hi);                                                  \
    r.lw(v0, lo(buf_index), v0);                                         \
    r.nop();                                                             \
    r.mult(v0, s1);                                                      \
    r.mflo(v0);                                                          \
    r.la(a0, buf0_ot);                                                   \
    r.addu(a0, a0, v0);                                                  \
    JAL(res_draw_ot, r.addiu(a0, a0, ot_last_offset));                   \
  BLOCK(B + 0xC4, 2)                                                     \
    J(head, r.nop());                                                    \
  /* loop end */                                                         \
  BLOCK(end, 2)                                                          \
    JAL(worker_close, r.nop());                                          \
  BLOCK(end + 0x08, 3)                                                   \
    r.li(a0, 9);                                                         \
    JAL(res_card_request, r.move(a1, zero));                             \
  BLOCK(end + 0x14, 5)                                                   \
    r.move(a0, s4);                                                      \
    r.move(a1, zero);                                                    \
    r.move(a2, zero);                                                    \
    JAL(res_clear_vram_rect, r.move(a3, zero));                          \
  BLOCK(end + 0x28, 2)                                                   \
    JAL(res_wait_gpu_idle, r.move(a0, zero));

// Restore, fe_card_screen := 0 (back to the card menu screen), return 0.
#define CARD_LOOP_EPILOGUE                       \
    r.lw(ra, 44, sp);                            \
    r.lw(s4, 40, sp);                            \
    r.lw(s3, 36, sp);                            \
    r.lw(s2, 32, sp);                            \
    r.lw(s1, 28, sp);                            \
    r.lw(s0, 24, sp);                            \
    r.lui(at, hi(fe_card_screen));               \
    r.sw(zero, lo(fe_card_screen), at);          \
    r.move(v0, zero);                            \
    JR(ra, r.addiu(sp, sp, 48))

// First card loop: worker thread 0x8013D688, update 0x8013D1F8.
PSX_ROUTINE(8013C954, 8013C9D4, 8013C9E0, 8013CA08, 8013CA10, 8013CA18, 8013CA28, 8013CA3C,
            8013CA44, 8013CA4C, 8013CA7C, 8013CAA4, 8013CACC, 8013CADC, 8013CAE8, 8013CAFC,
            8013CB04)
  BLOCK(0x8013C954, 32)
    CARD_LOOP_PROLOGUE;
  BLOCK(0x8013C9D4, 3)
    r.lui(a0, hi(card_thread_first));
    JAL(worker_create, r.addiu(a0, a0, lo(card_thread_first)));
  BLOCK(0x8013C9E0, 8)                     // fade in: phase 0, level 30
    r.lui(v0, hi(fe_fade_phase));
    r.sh(zero, lo(fe_fade_phase), v0);
    r.li(v1, 30);
    r.sh(v1, lo(fe_fade_level), v0);
    r.lui(s3, hi(fe_fade_phase));
    r.la(s2, buf0_disp);
    r.addiu(s4, sp, 16);
  BLOCK(0x8013CA00, 2)                     // frame loop head
    JAL(res_begin_frame, r.li(a0, 2));
  CARD_LOOP_FRAME(0x8013CA08, 0x8013CA00, 0x8013D1F8, 0x8013CAD4)
  BLOCK(0x8013CB04, 11)
    CARD_LOOP_EPILOGUE;
PSX_END

// Second card loop: worker thread 0x8013D764 (guest code the host runs), update
// 0x8013D218; it also clears fe_card_choice and ends with res_finish_card_screen.
PSX_ROUTINE(8013CB30, 8013CBB0, 8013CBBC, 8013CBEC, 8013CBF4, 8013CBFC, 8013CC0C, 8013CC20,
            8013CC28, 8013CC30, 8013CC60, 8013CC88, 8013CCB0, 8013CCC0, 8013CCCC, 8013CCE0,
            8013CCE8, 8013CCF0)
  BLOCK(0x8013CB30, 32)
    CARD_LOOP_PROLOGUE;
  BLOCK(0x8013CBB0, 3)
    r.lui(a0, hi(card_thread_second));
    JAL(worker_create, r.addiu(a0, a0, lo(card_thread_second)));
  BLOCK(0x8013CBBC, 10)                    // fade in: level 30, phase 0; choice 0
    r.lui(v0, hi(fe_fade_level));
    r.li(v1, 30);
    r.sh(v1, lo(fe_fade_level), v0);
    r.sh(zero, lo(fe_fade_phase), v0);
    r.lui(v0, hi(fe_card_choice));
    r.sw(zero, lo(fe_card_choice), v0);
    r.lui(s3, hi(fe_fade_phase));
    r.la(s2, buf0_disp);
    r.addiu(s4, sp, 16);
  BLOCK(0x8013CBE4, 2)                     // frame loop head
    JAL(res_begin_frame, r.li(a0, 2));
  CARD_LOOP_FRAME(0x8013CBEC, 0x8013CBE4, 0x8013D218, 0x8013CCB8)
  BLOCK(0x8013CCE8, 2)
    JAL(res_finish_card_screen, r.nop());
  BLOCK(0x8013CCF0, 11)
    CARD_LOOP_EPILOGUE;
PSX_END

// Card-loop start: page 19, card request 8, then the card status record prepared for
// request 10 (work block 0x80158000, result 1, aux 0) and request 10 on it.
PSX_ROUTINE(8013D19C, 8013D1BC, 8013D1E8)
  BLOCK(0x8013D19C, 8)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 19);
    r.lui(at, hi(fe_card_page));
    r.sh(v0, lo(fe_card_page), at);
    r.li(a0, 8);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013D1BC, 11)
    r.la(a2, gv_card_status);
    r.li(v0, card_work_block);
    r.sw(v0, card_status_rec::data_ptr, a2);
    r.li(v0, 1);
    r.sh(v0, card_status_rec::result, a2);
    r.sh(zero, card_status_rec::aux, a2);
    r.li(a0, 10);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013D1E8, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Update of a card loop: runs the card-screen page step and reduces its result to a
// leave flag (1 when non-zero). The same guest code sits at 0x8013D1F8 (first loop) and
// 0x8013D218 (second loop); A::code is its address.
namespace {
PSX_CODE(card_loop_update)
  BLOCK(A::code, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(card_page_step, r.nop());
  BLOCK(A::code + 0x10, 4)
    r.sltu(v0, zero, v0);
    r.lw(ra, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

struct UpdateOfFirstLoop {
    static constexpr uint32_t code = 0x8013D1F8;
};
struct UpdateOfSecondLoop {
    static constexpr uint32_t code = 0x8013D218;
};
}  // namespace

PSX_ROUTINE_USING(8013D1F8, card_loop_update<UpdateOfFirstLoop>, 8013D208)
PSX_ROUTINE_USING(8013D218, card_loop_update<UpdateOfSecondLoop>, 8013D228)
