// Stand-ins for the frontend overlay's worker-thread helpers and serial-port driver entries
// (guest 0x80141A10 .. 0x80141C00), for tests of the front-end screens that start a card
// worker. They act on the host's thread model (install_thread_services first) the way the
// guest routines act on the console's:
//
//   0x80141A10 create (a0 = routine): takes a thread context for the worker (sp =
//              0x801EFFF0, gp = the caller's gp, first pc = the routine), worker_handle :=
//              its handle, worker_running := 1, word +0x94 of its context := 0x404,
//              worker_cur_slot := the process record's current-thread word, worker_main_ctx
//              := the context it holds (the creating thread); v0 = 0.
//   0x80141AB4 close: worker_running := 0, the worker's context is given up; v0 = 0.
//   0x80141AF0 clear the flag: worker_running := 0; v0 = 0.
//   0x80141B00 per-frame switch: v0 = 0; while worker_running is set, the caller's registers
//              go into the current context (resuming at ra) and the worker's context becomes
//              current and runs (the first time: from its routine).
//   0x80141B34 vertical-blank hand-back: while worker_running is set, the current-thread
//              word := worker_main_ctx, so that the return from the interrupt resumes the
//              creating thread; v0 = 0.
//   0x80141B90 / 0x80141C00 install / remove the serial-port driver: the installation
//              acknowledges interrupt bit 0 (status register := 0xFFFFFFFE) and unmasks it;
//              both are counted.
//
// Their memory effects are guest writes (logged like the guest code's). The worker takes
// the last context of the thread layout; res_open_thread hands out contexts from the first
// free one upward, so the two meet only when every other context is open. The worker's own
// routine is guest code the test provides (a stand-in or a module routine).
#pragma once

#include <cstdint>
#include <memory>

#include "host/host.h"
#include "host/resident.h"

namespace psxhost {

struct FrontendWorker {
    uint32_t routine = 0;          // routine of the open worker (0: none open)
    uint32_t handle = 0;           // its handle
    uint32_t creates = 0;          // calls of create
    uint32_t closes = 0;           // calls of close
    uint32_t switches = 0;         // switches to the worker
    uint32_t hand_backs = 0;       // hand-backs made while the flag was set
    uint32_t serial_installs = 0;
    uint32_t serial_removes = 0;
    bool serial_installed = false;
};

// Installs the seven stand-ins and writes worker_sys_tables = 0x100 (the value the
// overlay's guest data holds). `layout` must be the one given to install_thread_services.
// The returned record follows the stand-ins for assertions.
std::shared_ptr<FrontendWorker> install_frontend_worker(Host& h, const ThreadLayout& layout = {});

}  // namespace psxhost
