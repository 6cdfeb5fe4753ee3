// A host callback table whose every slot records its call, over a small flat guest
// memory. Used by the tests of the bridge and of the routine-writing helpers, which
// need the exact order of host calls rather than a running game.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/core/record.h"
#include "psx_abi.h"

namespace psxtest {

struct Event {
    Event(std::string n, std::vector<uint64_t> a = {})
        : name(std::move(n)), args("the arguments of " + name, std::move(a)) {}
    std::string name;                   // slot name as in psx_host_callbacks, or a memory function
    psxhost::Recorded<uint64_t> args;   // arguments after ctx
    bool operator==(const Event&) const = default;
};

std::string to_string(const Event& e);
std::string to_string(const std::vector<Event>& events);

// One recorder is active at a time (the memory functions and slots take no recorder
// argument). Memory: 2 MiB of RAM at 0x80000000 (also seen at 0 and 0xA0000000) and the
// scratchpad at 0x1F800000; other addresses read as 0 and are recorded.
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    psx_host_callbacks table{};   // every slot set; tests null single slots for fallbacks
    psx_cpu_ctx ctx{};            // memory functions bound, no load pending
    psxhost::Recorded<Event> events{"events"};   // at most kEventLimit (record())
    bool record_memory = true;    // record reads and writes of the memory functions too
    uint64_t cycles = 0;          // sum of add_cycles

    // Scripted answers.
    uint32_t slice_stop_pc = 0;   // slice_block returns 1 for this block pc ...
    int slice_stops = 0;          // ... this many times
    int native_ok = 0;            // answer of game_text_native_ok
    uint32_t load_credit = 0;     // pend_load_slack the load slots set
    uint32_t mult_latency = 0;

    uint32_t r32(uint32_t a) const;
    uint16_t r16(uint32_t a) const;
    uint8_t r8(uint32_t a) const;
    void w32(uint32_t a, uint32_t v);
    void w16(uint32_t a, uint16_t v);
    void w8(uint32_t a, uint8_t v);

    // Events of one slot name, in order.
    psxhost::Recorded<Event> of(const std::string& name) const;
    // Events without the memory functions.
    psxhost::Recorded<Event> slots() const;

    // Events kept at most. The one after them fails the test as a runaway and is dropped, and
    // from then on every slice_block stops the routine (a routine that never ends returns).
    static constexpr size_t kEventLimit = size_t{1} << 20;
    bool runaway = false;
    void record(const char* name, std::vector<uint64_t> args);
    uint8_t* host_ptr(uint32_t a);
    static Recorder* current;

private:
    std::vector<uint8_t> ram_;
    std::vector<uint8_t> scratch_;
};

}  // namespace psxtest
