#include "host/resident/heap.h"

#include <algorithm>

#include "guest/resident.h"

namespace psxhost {

Recorded<HeapService::Block> HeapService::live() const {
    Recorded<Block> out("live heap blocks");
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(out), [](const Block& b) { return !b.freed; });
    return out;
}

const HeapService::Block* HeapService::block_at(uint32_t addr) const {
    auto it = std::find_if(blocks.begin(), blocks.end(), [addr](const Block& b) { return b.addr == addr; });
    return it == blocks.end() ? nullptr : &*it;
}

std::shared_ptr<HeapService> install_heap(Host& h) {
    auto heap = std::make_shared<HeapService>();
    h.stand_in(
        res_reset_heap,
        [heap](Host& host) {
            ++heap->resets;
            heap->blocks.clear();
            heap->next = heap->base;
            host.ret(0);
        },
        "res_reset_heap");
    h.stand_in(
        res_alloc,
        [heap](Host& host) {
            const uint32_t size = host.arg(0);
            const uint64_t span = std::max<uint64_t>(8, (uint64_t{size} + 7) & ~uint64_t{7});
            if (heap->next + span > heap->end) {
                host.fault("res_alloc: " + std::to_string(size) + " bytes at " + hex8(heap->next) +
                           " pass the heap's end " + hex8(heap->end));
                host.ret(0);
                return;
            }
            heap->blocks.push_back(HeapService::Block{heap->next, size, false});
            host.ret(heap->next);
            heap->next += static_cast<uint32_t>(span);
        },
        "res_alloc");
    h.stand_in(
        res_free,
        [heap](Host& host) {
            const uint32_t addr = host.arg(0);
            host.ret(0);
            auto it = std::find_if(heap->blocks.begin(), heap->blocks.end(),
                                   [addr](const HeapService::Block& b) { return b.addr == addr && !b.freed; });
            if (it == heap->blocks.end()) {
                host.fault("res_free: " + hex8(addr) + (heap->block_at(addr) ? " was freed before" : " is no block of the heap"));
                return;
            }
            it->freed = true;
        },
        "res_free");
    return heap;
}

}  // namespace psxhost
