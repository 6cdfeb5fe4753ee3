// The blocks of a unit's body, derived from the unit's flow records (psx_flow.h): those
// reachable from its extra entries by branches, jumps and GOTO_BLOCK to blocks of the unit
// and by running on, from a block that does not end with an unconditional transfer, into the
// block at its address plus 4 times its count. A transfer counts for the last block recorded
// before it; in a block, what follows an unconditional transfer never runs and counts for
// nothing. A call's return address, a jump-table case and a pc that code outside jumps to
// belong to the body only where they are themselves an extra entry or are reached that way. A
// body written as a run function of its own (PSX_BODY_RUN) holds just its code and owns every
// block of it. Used by the bridge at a body's entry and by the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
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
// source order. A block that runs on where no block of the unit starts has no successor here
// (body_sets_test finds such a unit).
inline std::vector<uint32_t> body_blocks(const std::vector<FlowRecord>& flow) {
    struct Block {
        uint32_t end = 0;             // the pc after its last instruction
        bool ended = false;           // it ends with an unconditional transfer
        bool reached = false;
        std::vector<uint32_t> edges;  // targets of its branches, jumps and GOTO_BLOCKs
    };
    std::map<uint32_t, Block> blocks;
    std::vector<uint32_t> work;  // the extra entries, then what they reach
    bool whole = false;          // the body is a run function of its own: every block of it
    Block* at = nullptr;         // the block the next transfer belongs to
    for (const FlowRecord& f : flow) {
        switch (f.kind()) {
        case flow_entry:
            work.push_back(f.address);
            break;
        case flow_whole:
            whole = true;
            break;
        case flow_block:
            at = &blocks[f.address];
            at->end = f.address + 4 * f.count();
            break;
        case flow_branch:
        case flow_goto:
            if (at != nullptr && !at->ended) at->edges.push_back(f.address);
            break;
        case flow_jump:
        case flow_goto_always:
            if (at != nullptr && !at->ended) {
                at->edges.push_back(f.address);
                at->ended = true;
            }
            break;
        case flow_exit:
        case flow_table:
            if (at != nullptr) at->ended = true;
            break;
        case flow_case:
            break;
        }
    }
    for (auto& [start, b] : blocks) {
        if (!b.ended) b.edges.push_back(b.end);
        if (whole) work.push_back(start);
    }
    std::vector<uint32_t> out;
    while (!work.empty()) {
        const uint32_t pc = work.back();
        work.pop_back();
        const auto b = blocks.find(pc);
        if (b == blocks.end() || b->second.reached) continue;
        b->second.reached = true;
        out.push_back(pc);
        work.insert(work.end(), b->second.edges.begin(), b->second.edges.end());
    }
    const uint32_t unit = flow.empty() ? 0 : flow.front().unit;
    out.erase(std::remove(out.begin(), out.end(), unit), out.end());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace psx
