// The console kernel's functions that the region program calls, over the host's kernel
// exceptions (Host::use_kernel_exceptions): the handler chains (C 0x02 install, C 0x03
// remove), the exits (B 0x17 return from exception, B 0x18 default exit, B 0x19 custom
// exit), the automatic acknowledgement of a root counter (C 0x0A), and three whose effect
// lies outside the program: A 0x72 and B 0x5B, recorded, and B 0x35, the write to a file,
// whose bytes for file 1 are kept as console text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct KernelRecord {
    uint32_t a72_calls = 0;
    std::vector<uint32_t> b5b_flags;   // the flag of every B 0x5B call, in order
    std::string console;               // bytes written to file 1
    std::vector<uint32_t> writes;      // the length of every write to file 1, in order
};

// Turns the host's kernel exceptions on and installs the kernel functions.
std::shared_ptr<KernelRecord> install_kernel(Host& h);

}  // namespace psxhost
