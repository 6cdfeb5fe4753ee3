// The LZ unpacker: literals and both reference forms through the 256-byte window, the end
// at the size, the heap block it takes for a destination of 0, and its two fatal stops.
#include <gtest/gtest.h>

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

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBlock = 0x80180000, kDest = 0x80190000;
constexpr uint32_t kFaultPc = 0x80111638;                       // the unpacker's fault store
constexpr uint32_t kWindow = kDefaultStackTop - lz_frame::bytes + lz_frame::window;

Bytes literals(const Bytes& b) {   // groups of eight literals
    Bytes s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % 8 == 0) s.push_back(0x00);
        s.push_back(b[i]);
    }
    return s;
}
Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RegionLz : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(reg::gp, region_gp);
        h.call(rg_heap_init);
    }
    void put_block(int32_t size, const Bytes& stream) {
        h.write32(kBlock + lz_block::size, static_cast<uint32_t>(size));
        h.write32(kBlock + 4, 0xDEADBEEF);
        h.write_bytes(kBlock + lz_block::stream, stream.data(), stream.size());
    }
    uint32_t unpack(uint32_t dest) { return h.call(rg_lz_unpack, {kBlock, dest}); }
    Bytes out(uint32_t at, size_t n) { return h.read_bytes(at, n); }
};

TEST_F(RegionLz, ExportsOnePlainRoutine) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_lz_unpack, {}});
    expect_refusals(h, {rg_lz_unpack, {}});
}

// Decoded blocks into a given destination: exactly the size is written, the byte after it
// stays as it was.
TEST_F(RegionLz, TokensUnpackThroughTheWindow) {
    Bytes run256;
    for (int i = 0; i < 256; ++i) run256.push_back(static_cast<uint8_t>(i * 7 + 3));
    struct Case {
        const char* what;
        Bytes stream;
        Bytes want;
    };
    const Case cases[] = {
        {"literals then a short reference 3 back", {0x10, 'a', 'b', 'c', 0xFD, 0x02}, Bytes{'a', 'b', 'c', 'a', 'b', 'c'}},
        {"back 255 repeats the last byte", {0x40, 'x', 0xFF, 0x09}, Bytes(11, 'x')},
        {"the long form: a u16 count", {0x10, 'a', 'b', 'c', 0xFD, 0x00, 0x03, 0x00}, Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a'}},
        {"a long-form count of 0 copies one byte", {0x40, 'q', 0xFF, 0x00, 0x00, 0x00}, Bytes{'q', 'q'}},
        {"a long-form count above 255", cat({0x40, 'z', 0xFF, 0x00, 0x2B, 0x01}, {}), Bytes(301, 'z')},
        {"back 0, length 256: the last 256 bytes once more", cat(literals(run256), {0x80, 0x00, 0xFF}), cat(run256, run256)},
        {"the size reached inside a group", {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00, 'i', 'j'}, Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}},
        {"a reference ending exactly at the size", {0x20, 'm', 'n', 0xFE, 0x03}, Bytes{'m', 'n', 'm', 'n', 'm', 'n'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.fill(kDest, c.want.size() + 16, 0xEE);
        put_block(static_cast<int32_t>(c.want.size()), c.stream);
        EXPECT_EQ(unpack(kDest), kDest);
        EXPECT_EQ(out(kDest, c.want.size()), c.want);
        EXPECT_EQ(h.read8(kDest + static_cast<uint32_t>(c.want.size())), 0xEEu) << "nothing past the size";
    }
}

// The window starts zeroed: a reference from before the output's start gives zeros whatever
// the stack held there.
TEST_F(RegionLz, ReferenceBeforeTheStartGivesZeros) {
    h.fill(kWindow, 256, 0x5A);
    put_block(6, {0x40, 'k', 0xF0, 0x04});   // 16 back: before the start
    h.fill(kDest, 8, 0xEE);
    unpack(kDest);
    EXPECT_EQ(out(kDest, 6), (Bytes{'k', 0, 0, 0, 0, 0}));
}

// A size of 0 or less decodes nothing: a1 comes back, or an empty heap block's payload.
TEST_F(RegionLz, EmptyBlockReadsNoStream) {
    struct Case {
        int32_t size;
        uint32_t dest;
        uint32_t result;
        uint32_t heap_block;   // size of the head block afterwards
    };
    const Case cases[] = {
        {0, kDest, kDest, 0},
        {-5, kDest, kDest, 0},
        {0, 0, heap_start + 8, 8},
        {1, 0, heap_start + 8, 12},
        {6, 0, heap_start + 8, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        h.call(rg_heap_init);
        h.fill(kDest, 8, 0xEE);
        put_block(c.size, {0x40, 'a', 0xFF, 0x04});
        EXPECT_EQ(unpack(c.dest), c.result);
        EXPECT_EQ(h.read32(heap_start + region_block_rec::size), c.heap_block);
        if (c.size <= 0) EXPECT_EQ(h.read8(kDest), 0xEEu);
        else EXPECT_EQ(out(c.result, static_cast<size_t>(c.size)), Bytes(static_cast<size_t>(c.size), 'a'));
    }
}

// A heap block is taken by first fit after the blocks in use, in the list.
TEST_F(RegionLz, HeapBlockGoesIntoTheList) {
    const uint32_t first = h.call(rg_heap_alloc, {20});
    put_block(3, {0x00, 'x', 'y', 'z'});
    const uint32_t v0 = unpack(0);
    EXPECT_EQ(v0, first + 28);
    EXPECT_EQ(h.read32(heap_start + region_block_rec::next), v0 - 8);
    EXPECT_EQ(h.read32(v0 - 8 + region_block_rec::size), 12u);   // (3 + 11) & ~3
    EXPECT_EQ(out(v0, 3), (Bytes{'x', 'y', 'z'}));
}

// The fatal stops: a heap with no room, a reference that would run past the size (nothing of
// it written).
TEST_F(RegionLz, FatalStopsEndTheProgram) {
    struct Case {
        const char* what;
        int32_t size;
        Bytes stream;
        uint32_t dest;
        Bytes written;   // at kDest
    };
    const Case cases[] = {
        {"one byte past the size", 5, {0x20, 'm', 'n', 0xFE, 0x03}, kDest, {'m', 'n', 0xEE, 0xEE, 0xEE}},
        {"the long form past the size", 5, {0x40, 'p', 0xFF, 0x00, 0x04, 0x00}, kDest, {'p', 0xEE, 0xEE, 0xEE, 0xEE}},
        {"no room in the heap", 4, {0x00, 'a', 'b', 'c', 'd'}, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.call(rg_heap_init);
        if (c.dest == 0) h.call(rg_heap_alloc, {heap_bytes - 12});   // 4 bytes left
        h.fill(kDest, 8, 0xEE);
        put_block(c.size, c.stream);
        h.expect_address_errors(true);
        unpack(c.dest);
        h.expect_address_errors(false);
        EXPECT_TRUE(h.stopped());
        ASSERT_FALSE(h.address_errors().empty());
        EXPECT_EQ(h.address_errors().back().addr, fault_store_addr);
        EXPECT_EQ(h.address_errors().back().pc, kFaultPc);
        EXPECT_EQ(out(kDest, 5), c.written);
    }
}

}  // namespace
