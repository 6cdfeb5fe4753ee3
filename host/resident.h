// Stand-ins for the resident program's thread, critical-section and vertical-blank
// services, shared by every test. They act on the host's thread model and guest time.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace psxhost {

// Where the host lays out the BIOS thread model in kernel RAM. The kernel table directory
// itself is at guest 0x100 (word 0x108 -> process record, word 0x110 -> context array).
struct ThreadLayout {
    uint32_t process_rec = 0x8000BF00;
    uint32_t threads = 0x8000C000;   // array of 192-byte thread contexts
    uint32_t count = 4;              // contexts in the array; context 0 is the calling (main) thread
};

// Lays out the thread model (main thread current, every other context free), turns the
// host's thread contexts on and installs stand-ins for
//   res_get_gp          v0 = gp
//   res_enter_critical  interrupts held back until res_exit_critical
//   res_exit_critical
//   res_open_thread     a0 = routine, a1 = stack top, a2 = gp: the first free context is
//                       cleared and set to start at the routine with that sp and gp;
//                       v0 = 0xFF000000 | context index (a fault and v0 = 0xFFFFFFFF when
//                       none is free)
//   res_close_thread    a0 = handle: the context is free again; v0 = 1
//   res_change_thread   a0 = handle: saves the caller's registers with resume pc = ra into
//                       the current context, makes the handle's context current, loads its
//                       registers and continues at its pc (the first time: its routine)
// A handle's low 16 bits index the context array. A handle that names no open thread is a
// fault (the call then returns 0 without switching).
void install_thread_services(Host& h, const ThreadLayout& layout = {});

// Stand-ins for
//   res_set_vsync_callback  a0 = routine run at every vertical blank (0 = none); v0 = the
//                           previous one
//   res_wait_vsync          guest time jumps to the next vertical blank, which is then
//                           delivered before execution continues at ra; v0 = 0. a0 is not
//                           looked at: every call waits for exactly one vertical blank.
void install_vsync_services(Host& h);

// Address of the thread context of a handle (the word at 0x110 + 192 * (handle & 0xFFFF)).
uint32_t thread_context(Host& h, uint32_t handle);

}  // namespace psxhost
