// The resident heap behind res_reset_heap, res_alloc and res_free: blocks handed out one
// after the other from a fixed area of main RAM, each kept until it is freed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/core/record.h"

namespace psxhost {

struct HeapService {
    uint32_t base = 0x80100000;        // the heap area: [base, end)
    uint32_t end = 0x80136000;
    uint32_t next = 0x80100000;        // where the next block starts

    struct Block {
        uint32_t addr = 0;
        uint32_t size = 0;             // as asked for
        bool freed = false;
    };
    std::vector<Block> blocks;         // every block handed out since the last reset, in order
    uint32_t resets = 0;               // res_reset_heap calls

    // The blocks not freed, in the order handed out.
    Recorded<Block> live() const;
    // The block handed out at addr since the last reset (null: none).
    const Block* block_at(uint32_t addr) const;
};

// Registers stand-ins for
//   res_reset_heap  every block is gone; blocks start again at `base`; v0 = 0
//   res_alloc       a0 = size: a block of that many bytes at `next`, which moves on by the
//                   size rounded up to 8 (at least 8, so that every block has an address of
//                   its own); v0 = its address. A block that would pass `end` is a fault
//                   (v0 = 0). The bytes are left as they are.
//   res_free        a0 = block: the block is freed (its space is not handed out again before
//                   the next reset); a0 that names no block handed out, or one already freed,
//                   is a fault; v0 = 0
std::shared_ptr<HeapService> install_heap(Host& h);

}  // namespace psxhost
