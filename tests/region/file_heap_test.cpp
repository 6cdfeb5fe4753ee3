// The region heap: the initialise routine, first-fit allocation through its three exports,
// the three frees with their fatal stops, and the last file size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/region/game_services.h"
#include "guest/region/time.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kFrees[] = {rg_heap_free, rg_heap_free_listed, rg_heap_free_listed2};

// The fault stores of the two listed frees: not listed, then the head freed twice.
struct FaultPcs {
    uint32_t routine, not_listed, twice;
};
constexpr FaultPcs kFaultPcs[] = {
    {rg_heap_free, 0x80111DD8 + 0x28, 0x80111DD8 + 0x48},
    {rg_heap_free_listed, 0x80111D0C + 0x28, 0x80111D0C + 0x48},
    {rg_heap_free_listed2, 0x80111E80 + 0x28, 0x80111E80 + 0x48},
};

class RegionHeap : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(reg::gp, region_gp);
        h.call(rg_heap_init);
    }
    uint32_t alloc(uint32_t n) { return h.call(rg_heap_alloc, {n}); }
    // Entries into pc since the records were cleared (the search leaves by jumps, not calls).
    size_t entered(uint32_t pc) const { return static_cast<size_t>(std::count(h.entries().begin(), h.entries().end(), pc)); }
    void free_block(uint32_t p, uint32_t routine = rg_heap_free) { h.call(routine, {p}); }
    uint32_t next_of(uint32_t header) { return h.read32(header + region_block_rec::next); }
    uint32_t size_of(uint32_t header) { return h.read32(header + region_block_rec::size); }
    // The listed blocks from the head: (header, size).
    std::vector<std::pair<uint32_t, uint32_t>> blocks() {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (uint32_t b = h.read32(gv_heap + heap_rec::first); b != 0; b = next_of(b)) v.push_back({b, size_of(b)});
        return v;
    }
    // Runs a free that must end at the fault store; returns the store's pc.
    uint32_t fatal_free(uint32_t routine, uint32_t p) {
        h.expect_address_errors(true);
        const size_t before = h.address_errors().size();
        h.call(routine, {p});
        h.expect_address_errors(false);
        EXPECT_TRUE(h.stopped());
        if (h.address_errors().size() != before + 1) {
            ADD_FAILURE() << "no fault store";
            return 0;
        }
        const AddressError& e = h.address_errors().back();
        EXPECT_EQ(e.addr, fault_store_addr);
        EXPECT_EQ(e.width, 2u);
        EXPECT_EQ(e.value, 0u);
        return e.pc;
    }
};

TEST_F(RegionHeap, ExportsTheRoutinesAndTheLoopHeadWrapper) {
    const Module& m = *h.modules().front();
    const ExportedRoutine routines[] = {
        {rg_heap_init, {}}, {rg_heap_alloc, {rg_heap_alloc_loop}}, {rg_heap_alloc_next, {}},
        {rg_heap_free_listed, {}}, {rg_heap_free, {}}, {rg_last_file_size, {}}, {rg_heap_free_listed2, {}},
    };
    for (const ExportedRoutine& r : routines) {
        expect_exports(m, r);
        expect_refusals(h, r);
    }
    // The body behind the loop head resumes from the loop head on, never at the entry's block.
    expect_body_entry(rg_heap_alloc_loop, 0x80111CCC, true);
    expect_body_entry(rg_heap_alloc_loop, rg_heap_alloc, false);
}

TEST_F(RegionHeap, InitialiseEmptiesTheHeap) {
    alloc(100);
    h.write32(heap_start + region_block_rec::size, 0x1234);
    EXPECT_EQ(h.call(rg_heap_init), gv_heap);
    EXPECT_EQ(h.reg(reg::v1), heap_end);
    EXPECT_EQ(h.read32(gv_heap + heap_rec::first), heap_start);
    EXPECT_EQ(h.read32(gv_heap + heap_rec::end), heap_end);
    EXPECT_EQ(h.read32(gv_heap + heap_rec::first_ref), gv_heap);
    EXPECT_EQ(next_of(heap_start), 0u);
    EXPECT_EQ(size_of(heap_start), 0u);
    // The order of the stores: first, end, the head's next and size, first_ref.
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes()) order.push_back(w.addr);
    const std::vector<uint32_t> tail(order.end() - 5, order.end());
    EXPECT_EQ(tail, (std::vector<uint32_t>{gv_heap, gv_heap + 4, heap_start, heap_start + 4, gv_heap + 8}));
}

// The block size of a request on an empty heap (the head's own header is taken), and the
// largest request that fits against the first that does not.
TEST_F(RegionHeap, FirstBlockIsTheHeadSizedByTheRequest) {
    struct Case {
        uint32_t n;
        uint32_t result;   // 0: refused
        uint32_t size;
    };
    const Case cases[] = {
        {0, heap_start + 8, 8}, {1, heap_start + 8, 12}, {4, heap_start + 8, 12}, {5, heap_start + 8, 16},
        {8, heap_start + 8, 16}, {heap_bytes - 8, heap_start + 8, heap_bytes}, {heap_bytes - 7, 0, 0},
        {0x7FFFFFF0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        h.call(rg_heap_init);
        h.clear_records();
        const uint32_t v0 = alloc(c.n);
        EXPECT_EQ(v0, c.result);
        if (c.result == 0) {
            EXPECT_EQ(size_of(heap_start), 0u) << "nothing changed";
            EXPECT_EQ(next_of(heap_start), 0u);
            EXPECT_EQ(entered(rg_heap_alloc_next), 1u);
            EXPECT_EQ(entered(rg_heap_alloc_loop), 0u);
            continue;
        }
        EXPECT_EQ(size_of(heap_start), c.size);
        EXPECT_EQ(next_of(heap_start), 0u);
        EXPECT_EQ(h.reg(reg::a0), c.size) << "a0 left at the block size";
    }
}

// First fit over the spaces between blocks: a space exactly the block size is taken, one 4
// bytes smaller passed over; the lower of two spaces that fit wins; the search walks on
// through the continuation and the loop head.
TEST_F(RegionHeap, FirstFitTakesTheLowestSpaceThatHoldsTheBlock) {
    const uint32_t a = alloc(16), b = alloc(40), c = alloc(16), d = alloc(40), e = alloc(16);
    ASSERT_EQ(a, heap_start + 8);
    EXPECT_EQ(b, a + 24);
    EXPECT_EQ(c, b + 48);
    EXPECT_EQ(d, c + 24);
    EXPECT_EQ(e, d + 48);
    free_block(b);   // a space of 48 bytes after a
    free_block(d);   // and another after c
    struct Case {
        uint32_t n;
        uint32_t result;
        size_t passed;   // blocks whose space was too small
    };
    const Case cases[] = {
        {44, e + 24, 2},   // a 52-byte block fits neither space: after the last block
        {40, b, 0},        // exactly 48: the lower space, right after the head
        {40, d, 2},        // the lower one is taken now: the next that fits
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        h.clear_records();
        EXPECT_EQ(alloc(k.n), k.result);
        EXPECT_EQ(entered(rg_heap_alloc_next), k.passed);
        EXPECT_EQ(entered(rg_heap_alloc_loop), k.passed) << "back to the loop head after each";
    }
    // The list runs in address order.
    std::vector<uint32_t> headers;
    for (auto [hd, sz] : blocks()) headers.push_back(hd);
    EXPECT_EQ(headers, (std::vector<uint32_t>{a - 8, b - 8, c - 8, d - 8, e - 8, e + 16}));
}

// A free head occupies no space: a request that fits in front of the second block rewrites
// the head in place; one that does not is placed further up and leaves the head free.
TEST_F(RegionHeap, FreedHeadIsReusedInPlaceWhenTheRequestFits) {
    const uint32_t a = alloc(24), b = alloc(8);
    free_block(a);
    EXPECT_EQ(size_of(heap_start), 0u);
    EXPECT_EQ(next_of(heap_start), b - 8) << "the head stays listed";
    const uint32_t big = alloc(28);             // 36 bytes: more than the 32 in front of b
    EXPECT_EQ(big, b + 16);
    EXPECT_EQ(size_of(heap_start), 0u);
    const uint32_t fit = alloc(24);             // exactly the 32 bytes
    EXPECT_EQ(fit, heap_start + 8);
    EXPECT_EQ(size_of(heap_start), 32u);
    EXPECT_EQ(next_of(heap_start), b - 8) << "the head's next kept";
}

// The frees unlink the block (the head only marked free), join its space with its
// neighbours' at once, and the sweep takes out every block of size 0 after the head.
TEST_F(RegionHeap, FreeUnlinksAndJoinsTheSpace) {
    for (uint32_t routine : kFrees) {
        SCOPED_TRACE(hex8(routine));
        h.call(rg_heap_init);
        const uint32_t a = alloc(8), b = alloc(8), c = alloc(8), d = alloc(8), e = alloc(8);
        free_block(e, routine);                    // the highest: its predecessor ends the list
        EXPECT_EQ(next_of(d - 8), 0u);
        free_block(b, routine);
        EXPECT_EQ(next_of(a - 8), c - 8);
        free_block(c, routine);                    // b's and c's spaces are one from a's end to d
        EXPECT_EQ(next_of(a - 8), d - 8);
        EXPECT_EQ(alloc(24), b) << "32 bytes at once";
        // A block of size 0 left after it (by a caller) leaves in the same sweep.
        h.write32(d - 8 + region_block_rec::size, 0);
        free_block(b, routine);
        EXPECT_EQ(blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{a - 8, 16}}));
        free_block(a, routine);                    // the head: marked free, kept
        EXPECT_EQ(blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{heap_start, 0}}));
    }
}

TEST_F(RegionHeap, FreeOfZeroIsNothingOnlyForTheTestingFree) {
    const uint32_t a = alloc(8);
    h.clear_records();
    free_block(0, rg_heap_free);
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(size_of(a - 8), 16u);
    for (const FaultPcs& f : kFaultPcs) {
        if (f.routine == rg_heap_free) continue;
        SCOPED_TRACE(hex8(f.routine));
        EXPECT_EQ(fatal_free(f.routine, 0), f.not_listed);
    }
}

// A caller's fault ends the program at the fault store: a value that was never a block's
// data address, a block an earlier free unlinked, the head freed twice. The store's
// halfword is not written and nothing of the list changes.
TEST_F(RegionHeap, BadFreeEndsAtTheFaultStore) {
    for (const FaultPcs& f : kFaultPcs) {
        SCOPED_TRACE(hex8(f.routine));
        h.call(rg_heap_init);
        const uint32_t a = alloc(8), b = alloc(8);
        free_block(b);
        EXPECT_EQ(fatal_free(f.routine, b), f.not_listed) << "unlinked before";
        EXPECT_EQ(fatal_free(f.routine, a + 4), f.not_listed) << "inside a block";
        free_block(a);
        EXPECT_EQ(fatal_free(f.routine, a), f.twice) << "the head a second time";
        EXPECT_EQ(blocks(), (std::vector<std::pair<uint32_t, uint32_t>>{{heap_start, 0}}));
        EXPECT_EQ(h.read16(fault_store_addr - 1), 0u);
    }
}

TEST_F(RegionHeap, LastFileSizeIsTheLoadersWord) {
    for (uint32_t v : {0u, 2049u, 0xFFFFFFFFu}) {
        h.write32(gv_last_file_size, v);
        EXPECT_EQ(h.call(rg_last_file_size), v);
    }
}

}  // namespace
