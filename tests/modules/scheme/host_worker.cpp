// The worker-thread helpers of the front end at their guest addresses: create, close,
// clear the running flag, the per-frame switch and the vertical-blank hand-back. Their
// words: worker_sys_tables 0x80141B70 (guest data: the kernel table directory, 0x100),
// worker_main_ctx 0x80141B80, worker_cur_slot 0x80141B84, worker_handle 0x80141B88 and
// worker_running 0x80141B8C (16 bits).
#include "guest/resident.h"
#include "psx_routine.h"
using namespace psx;

// Create: a0 = the worker's routine. Returns 0.
PSX_ROUTINE(80141A10, 80141A28, 80141A30, 80141A44, 80141A50)
  BLOCK(0x80141A10, 6)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    JAL(res_get_gp, r.move(s1, a0));
  BLOCK(0x80141A28, 2)
    JAL(res_enter_critical, r.move(s0, v0));
  BLOCK(0x80141A30, 5)
    r.move(a0, s1);
    r.lui(a1, 0x801F);
    r.addiu(a1, a1, -16);
    JAL(res_open_thread, r.move(a2, s0));
  BLOCK(0x80141A44, 3)
    r.lui(s0, 0x8014);
    JAL(res_exit_critical, r.sw(v0, 0x1B88, s0));
  BLOCK(0x80141A50, 23)
    r.li(v0, 1);
    r.sh(v0, 0x1B8C, s0);
    r.lw(v1, 0x1B70, s0);
    r.lhu(a0, 0x1B88, s0);
    r.lw(v0, 16, v1);
    r.sll(a1, a0, 1);
    r.addu(a1, a1, a0);
    r.sll(a1, a1, 6);
    r.addu(v0, v0, a1);
    r.li(a0, 0x404);
    r.sw(a0, 0x94, v0);
    r.lw(v0, 8, v1);
    r.nop();
    r.sw(v0, 0x1B84, s0);
    r.lw(v1, 0, v0);
    r.nop();
    r.sw(v1, 0x1B80, s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Close: clears the running flag, then closes the worker inside a critical section.
PSX_ROUTINE(80141AB4, 80141AC8, 80141AD8, 80141AE0)
  BLOCK(0x80141AB4, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, 0x8014);
    JAL(res_enter_critical, r.sh(zero, 0x1B8C, v0));
  BLOCK(0x80141AC8, 4)
    r.lui(a0, 0x8014);
    r.lw(a0, 0x1B88, a0);
    JAL(res_close_thread, r.nop());
  BLOCK(0x80141AD8, 2)
    JAL(res_exit_critical, r.nop());
  BLOCK(0x80141AE0, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Clear the running flag.
PSX_ROUTINE(80141AF0)
  BLOCK(0x80141AF0, 4)
    r.lui(v0, 0x8014);
    r.sh(zero, 0x1B8C, v0);
    JR(ra, r.move(v0, zero));
PSX_END

// Per-frame switch: while the worker runs, res_change_thread(worker_handle).
PSX_ROUTINE(80141B00, 80141B24)
  BLOCK(0x80141B00, 5)
    r.lui(v0, 0x8014);
    r.lh(v0, 0x1B8C, v0);
    r.addiu(sp, sp, -24);
    BEQ(v0, zero, 0x80141B24, r.sw(ra, 16, sp));
  BLOCK(0x80141B14, 4)
    r.lui(a0, 0x8014);
    r.lw(a0, 0x1B88, a0);
    JAL(res_change_thread, r.nop());
  BLOCK(0x80141B24, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Vertical-blank hand-back: while the worker runs, the current-thread word gets the
// creating thread's context back.
PSX_ROUTINE(80141B34)
  BLOCK(0x80141B34, 5)
    r.lui(v0, 0x8014);
    r.lh(v0, 0x1B8C, v0);
    r.nop();
    BEQ(v0, zero, 0x80141B5C, r.lui(v1, 0x8014));
  BLOCK(0x80141B48, 5)
    r.lw(v1, 0x1B84, v1);
    r.lui(v0, 0x8014);
    r.lw(v0, 0x1B80, v0);
    r.nop();
    r.sw(v0, 0, v1);
  BLOCK(0x80141B5C, 2)
    JR(ra, r.move(v0, zero));
PSX_END
