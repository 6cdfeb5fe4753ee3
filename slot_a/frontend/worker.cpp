// The worker-thread helpers: the card and carousel screens run their card work in a second
// guest thread, the worker, beside their frame loops.
//
// The main thread hands the worker the processor once per frame with a thread switch
// (0x80141B00); the worker never hands it back itself. At the next vertical blank the
// front end's callback runs 0x80141B34 last, which stores the main thread's context into
// the system's current-thread word, so that the return from that interrupt resumes the
// main thread right after its switch call. worker_running (a halfword, read signed) says
// whether a worker is open; only create (0x80141A10) writes worker_handle, worker_cur_slot
// and worker_main_ctx, and closing leaves them alone.
//
// worker_sys_tables holds the kernel table directory (0x100): word +8 the process record,
// whose word +0 names the current thread's context; word +16 the array of 192-byte thread
// contexts, indexed by the low 16 bits of a handle.
#include "psx_routine.h"
#include "guest/bios.h"
#include "guest/frontend/worker.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t words_hi = hi(worker_handle);
static_assert(hi(worker_running) == words_hi && hi(worker_sys_tables) == words_hi);
static_assert(hi(worker_cur_slot) == words_hi && hi(worker_main_ctx) == words_hi);
constexpr int16_t dir_process = bios_dir_process - bios_kernel_dir;   // +8
constexpr int16_t dir_threads = bios_dir_threads - bios_kernel_dir;   // +16
}  // namespace

// Create the worker for the routine in a0. Frame 32 bytes: s0 at sp+16, s1 at sp+20, ra
// at sp+24; s1 = the routine, s0 = the gp from res_get_gp, then the upper half of the
// words. The last block (flag, status word, the two records) has no check point inside,
// so the hand-back never sees the flag without the records. Returns 0.
PSX_ROUTINE(80141A10, 80141A28, 80141A30, 80141A44, 80141A50)
  BLOCK(0x80141A10, 6)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    JAL(res_get_gp, r.sw(s0, 16, sp));
  BLOCK(0x80141A28, 2)
    JAL(res_enter_critical, r.move(s0, v0));
  BLOCK(0x80141A30, 5)
    r.move(a0, s1);
    r.lui(a1, hi(worker_stack_top));
    r.addiu(a1, a1, lo(worker_stack_top));
    JAL(res_open_thread, r.move(a2, s0));
  BLOCK(0x80141A44, 3)
    r.lui(s0, words_hi);
    JAL(res_exit_critical, r.sw(v0, lo(worker_handle), s0));
  BLOCK(0x80141A50, 25)
    r.li(v0, 1);
    r.sh(v0, lo(worker_running), s0);                 // a worker is open
    r.lw(v1, lo(worker_sys_tables), s0);               // T
    r.lhu(v0, lo(worker_handle), s0);                  // the handle's index
    r.lw(a0, dir_threads, v1);                         // the context array
    r.nop();
    r.sll(a1, v0, 1);                                  // index * 192 = (3 * index) << 6
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 6);
    r.addu(a0, a0, a1);
    r.li(v0, static_cast<int16_t>(worker_status));
    r.sw(v0, thread_ctx_rec::status, a0);              // the worker resumes with interrupts on
    r.lw(v0, dir_process, v1);                         // the current-thread word
    r.nop();
    r.sw(v0, lo(worker_cur_slot), s0);
    r.lw(v1, 0, v0);                                   // the creating thread's context
    r.nop();
    r.sw(v1, lo(worker_main_ctx), s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Close the worker: the flag is cleared before the critical section opens, so a vertical
// blank during the close leaves the current-thread word alone. Frame 24 bytes, ra at
// sp+16. Returns 0.
PSX_ROUTINE(80141AB4, 80141AC8, 80141AD8, 80141AE0)
  BLOCK(0x80141AB4, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(at, words_hi);
    JAL(res_enter_critical, r.sh(zero, lo(worker_running), at));
  BLOCK(0x80141AC8, 4)
    r.lui(a0, words_hi);
    r.lw(a0, lo(worker_handle), a0);
    JAL(res_close_thread, r.nop());
  BLOCK(0x80141AD8, 2)
    JAL(res_exit_critical, r.nop());
  BLOCK(0x80141AE0, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Clear the flag (the root's start-up). Returns 0.
PSX_ROUTINE(80141AF0)
  BLOCK(0x80141AF0, 4)
    r.lui(at, words_hi);
    r.sh(zero, lo(worker_running), at);
    JR(ra, r.move(v0, zero));
PSX_END

// Per-frame switch: while a worker is open, res_change_thread(worker_handle), which
// returns once a vertical blank has handed the processor back. Frame 24 bytes, ra at
// sp+16, on both paths. Returns 0.
PSX_ROUTINE(80141B00, 80141B24)
  BLOCK(0x80141B00, 5)
    r.lui(v0, words_hi);
    r.lh(v0, lo(worker_running), v0);
    r.addiu(sp, sp, -24);
    BEQ(v0, zero, 0x80141B24, r.sw(ra, 16, sp));
  BLOCK(0x80141B14, 4)
    r.lui(a0, words_hi);
    r.lw(a0, lo(worker_handle), a0);
    JAL(res_change_thread, r.nop());
  BLOCK(0x80141B24, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Vertical-blank hand-back, at interrupt level: while a worker is open the current-thread
// word gets the main thread's context. No frame, no calls. Returns 0.
PSX_ROUTINE(80141B34)
  BLOCK(0x80141B34, 5)
    r.lui(v0, words_hi);
    r.lh(v0, lo(worker_running), v0);
    r.nop();
    BEQ(v0, zero, 0x80141B58, r.lui(v1, words_hi));
  BLOCK(0x80141B48, 4)
    r.lw(v0, lo(worker_cur_slot), v1);
    r.lw(v1, lo(worker_main_ctx), v1);
    r.nop();
    r.sw(v1, 0, v0);
  BLOCK(0x80141B58, 2)
    JR(ra, r.move(v0, zero));
PSX_END
