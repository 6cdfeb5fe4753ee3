// The translated control flow of each unit, recorded at compile time as constant data.
//
// Every BLOCK, control transfer, GOTO_BLOCK and extra-entry list of a unit leaves one
// FlowRecord in the read-only section `psx_flow` (no code reads them in the routines'
// paths). Records carry the unit's address and their place in the unit's source
// (__COUNTER__), which gives each transfer its block: the last block recorded before it. A
// block that does not end with an unconditional transfer runs on into the block at its
// address plus 4 times its count (not the next block recorded: a macro's arguments are
// expanded, and their records counted, before the macro's own code). From them the body of a
// unit with extra entries gets its blocks: those reachable from the extra entries by
// branches, jumps and GOTO_BLOCK to blocks of the unit and by running on
// (psx_flow_reach.h). Code that passes a transfer to a macro as an argument ahead of the
// macro's own blocks would give it to the wrong block: body_sets_test finds such a unit.
#pragma once

#include <cstdint>

namespace psx {

enum FlowKind : uint32_t {
    flow_entry = 1,  // an extra entry of the unit (address)
    flow_block,      // a block start (address, count)
    flow_branch,     // conditional branch (target): the block runs on when not taken
    flow_jump,       // unconditional jump or branch (target): an edge when it is a block of the unit
    flow_goto,       // GOTO_BLOCK mid-block (target): an edge; the block goes on
    flow_exit,       // a call, return, indirect jump or fall-through out: the block ends
    flow_table,      // a resolved jump table (count = number of cases): the block ends
    flow_case,       // one target of the preceding jump table (address)
    flow_whole,      // a body run function of its own (PSX_BODY_RUN): all of its blocks are the body's
    flow_goto_always,  // GOTO_BLOCK_ALWAYS (target): an edge; the block ends, its guest code after it
                       // (recorded too) never runs
};

struct alignas(16) FlowRecord {
    uint32_t unit;
    uint32_t order;
    uint32_t address;
    uint32_t kind_count;  // kind << 24 | count

    constexpr FlowKind kind() const { return static_cast<FlowKind>(kind_count >> 24); }
    constexpr uint32_t count() const { return kind_count & 0xFFFFFFu; }
};
static_assert(sizeof(FlowRecord) == 16, "records lie in the section without padding");

// The key under which a plain run function records its flow when its unit's body is a run
// function of its own (PSX_PLAIN_RUN): apart from the body's, which the unit's address keys.
constexpr uint32_t plain_flow(uint32_t unit) { return unit | 2u; }

constexpr uint32_t flow_word(FlowKind kind, uint32_t count) { return static_cast<uint32_t>(kind) << 24 | count; }

}  // namespace psx
