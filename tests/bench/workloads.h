// The routines the speed benchmark runs: real translated routines of three kinds of module
// (the four front-end routines, an area module's record search, the region's unpacker),
// each with the guest memory it expects and one round of calls that varies its inputs a
// little from round to round. A round runs on any host behind Guest: the flat host of
// flat_host.h or the reference host (reference_guest.h).
#pragma once

#include <cstdint>

namespace psxbench {

// What a round needs of a host: guest RAM writes and calls of guest code by pc.
class Guest {
public:
    virtual ~Guest() = default;
    virtual void w8(uint32_t a, uint8_t v) = 0;
    virtual void w32(uint32_t a, uint32_t v) = 0;
    // Runs guest code from pc with a0..a3 = args until it returns.
    virtual void call(uint32_t pc, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) = 0;
};

struct Workload {
    const char* name;
    const char* module;               // file name in the module folder
    void (*setup)(Guest&);            // guest memory the rounds expect
    void (*round)(Guest&, uint32_t i);
};

extern const Workload kWorkloads[];
extern const unsigned kWorkloadCount;
// The workload of that name, or null.
const Workload* find_workload(const char* name);

}  // namespace psxbench
