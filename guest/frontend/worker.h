// The frontend overlay's worker-thread helpers (guest code from 0x80141A10) and the worker
// scheme's own words. The serial-port driver is in sio.h.
#pragma once

#include <cstdint>

#include "guest/frontend/sio.h"

// ---- routines ----
constexpr uint32_t fe_worker_create = 0x80141A10;      // a0 = thread routine; v0 = 0
constexpr uint32_t fe_worker_close = 0x80141AB4;       // v0 = 0
constexpr uint32_t fe_worker_clear_flag = 0x80141AF0;  // v0 = 0
constexpr uint32_t fe_worker_turn = 0x80141B00;        // per-frame switch to the worker; v0 = 0
constexpr uint32_t fe_worker_turn_return = 0x80141B24; // its return point after res_change_thread
constexpr uint32_t fe_worker_hand_back = 0x80141B34;   // from the vertical-blank callback; v0 = 0

// ---- words of the worker scheme ----
constexpr uint32_t worker_sys_tables = 0x80141B70;  // u32 guest data: the kernel table directory (0x100)
constexpr uint32_t worker_main_ctx = 0x80141B80;    // u32: context of the thread that created the worker
constexpr uint32_t worker_cur_slot = 0x80141B84;    // u32: address of the system's current-thread word
constexpr uint32_t worker_handle = 0x80141B88;      // u32: the worker's thread handle
constexpr uint32_t worker_running = 0x80141B8C;     // 16 bits: 1 while a worker exists
constexpr uint32_t worker_stack_top = 0x801EFFF0;   // the worker's initial stack pointer
constexpr uint32_t worker_status = 0x404;           // status word the worker first resumes with (interrupts on)
