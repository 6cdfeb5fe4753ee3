// The console kernel's functions that the region program calls, over the host's kernel
// exceptions (Host::use_kernel_exceptions): the handler chains (C 0x02 install, C 0x03
// remove), the exits (B 0x17 return from exception, B 0x18 default exit, B 0x19 custom
// exit), the automatic acknowledgement of a root counter (C 0x0A), and those whose effect
// lies outside the program: A 0x72, A 0x44, A 0x49 (its argument) and B 0x5B, recorded, and
// B 0x35, the write to a file, whose bytes for file 1 are kept as console text. B 0x56
// answers the address of a kernel table of routine addresses (`b56_table`, in the kernel's
// low memory) whose word +24 points at writable kernel words (`b56_code`, 64 bytes, zero at
// the start; a test sets the six at +40 that a program may compare and patch). The events:
// B 0x08 opens one (a0 class, a1 kind, a2 mode, a3 routine; answers its handle, kept with
// those words), B 0x0C enables it and B 0x09 closes it (both answer 1, or 0 for a handle
// that is not open); B 0x07 delivers one (a0 class, a1 kind), recorded with both words and
// answered 0, whether or not an event of that class is open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct KernelEvent {
    uint32_t handle = 0;
    uint32_t cls = 0, kind = 0, mode = 0, routine = 0;   // kind: the event within its class
    bool enabled = false, closed = false;
};

// An event delivered with B 0x07.
struct KernelDelivery {
    uint32_t cls = 0, kind = 0;
    bool operator==(const KernelDelivery& o) const { return cls == o.cls && kind == o.kind; }
};

struct KernelRecord {
    static constexpr uint32_t first_event = 0xF1000000;   // handle of the first event opened
    static constexpr uint32_t b56_table = 0x00000C80;   // 32 words
    static constexpr uint32_t b56_code = 0x00000D00;    // 64 bytes
    uint32_t a72_calls = 0;
    uint32_t a44_calls = 0;
    Record<uint32_t> a49_args{"kernel A 0x49 calls"};  // the argument of every A 0x49 call, in order
    uint32_t b56_calls = 0;
    Record<uint32_t> b5b_flags{"kernel B 0x5B calls"};             // the flag of every B 0x5B call, in order
    std::string console;                                           // bytes written to file 1
    Record<uint32_t> writes{"kernel file writes"};                 // the length of every write to file 1, in order
    Record<KernelEvent> events{"kernel events opened"};            // every event opened, in order
    Record<uint32_t> enables{"kernel event enables"};              // the handle of every B 0x0C call
    Record<uint32_t> closes{"kernel event closes"};                // the handle of every B 0x09 call
    Record<KernelDelivery> deliveries{"kernel event deliveries"};  // every B 0x07 call, in order

    KernelEvent* event(uint32_t handle);
};

// Turns the host's kernel exceptions on and installs the kernel functions.
std::shared_ptr<KernelRecord> install_kernel(Host& h);

}  // namespace psxhost
