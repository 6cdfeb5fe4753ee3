// The blocks of a unit's body, derived from the unit's flow records (psx_flow.h): those
// reachable from its extra entries by branches, jumps and GOTO_BLOCK to blocks of the unit
// and by running on into the next block in the source from a block that does not end with an
// unconditional transfer. A call's return address, a jump-table case and a pc that code
// outside jumps to belong to the body only where they are themselves an extra entry or are
// reached that way. A body written as a run function of its own (PSX_BODY_RUN) holds just
// its code and owns every block of it. Used by the bridge at a body's entry and by the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "psx_flow.h"

namespace psx {

// The records of `unit` among [begin, end), in source order.
inline std::vector<FlowRecord> unit_flow(const FlowRecord* begin, const FlowRecord* end, uint32_t unit) {
    std::vector<FlowRecord> v;
    for (const FlowRecord* f = begin; f != end; ++f) {
        if (f->unit == unit) v.push_back(*f);
    }
    std::sort(v.begin(), v.end(), [](const FlowRecord& a, const FlowRecord& b) { return a.order < b.order; });
    return v;
}

// The block starts that the unit's body resumes at (ascending, without the unit's own
// address): its extra entries and every block they reach. `flow` is one unit's records in
// source order.
inline std::vector<uint32_t> body_blocks(const std::vector<FlowRecord>& flow) {
    std::vector<uint32_t> starts;  // block starts in source order
    std::vector<std::vector<uint32_t>> edges;
    std::vector<uint32_t> roots;
    bool open = false;   // the current block has not ended unconditionally
    bool whole = false;  // the body is a run function of its own: every block of it
    for (const FlowRecord& f : flow) {
        switch (f.kind()) {
        case flow_entry:
            roots.push_back(f.address);
            break;
        case flow_block:
            if (open) edges.back().push_back(f.address);
            starts.push_back(f.address);
            edges.emplace_back();
            open = true;
            break;
        case flow_branch:
        case flow_goto:
            if (!edges.empty()) edges.back().push_back(f.address);
            break;
        case flow_jump:
            if (!edges.empty()) edges.back().push_back(f.address);
            open = false;
            break;
        case flow_exit:
        case flow_table:
            open = false;
            break;
        case flow_case:
            break;
        case flow_whole:
            whole = true;
            break;
        }
    }
    if (whole) roots.insert(roots.end(), starts.begin(), starts.end());
    std::vector<char> reached(starts.size(), 0);
    std::vector<uint32_t> work = roots;
    while (!work.empty()) {
        const uint32_t pc = work.back();
        work.pop_back();
        for (size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] != pc || reached[i]) continue;
            reached[i] = 1;
            work.insert(work.end(), edges[i].begin(), edges[i].end());
        }
    }
    const uint32_t unit = flow.empty() ? 0 : flow.front().unit;
    std::vector<uint32_t> out;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (reached[i] && starts[i] != unit) out.push_back(starts[i]);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace psx
