// The scene's primitive handlers run from the scenestream module in the reference host:
// the frame-select copy (0x8013818C), the scene colour (0x801382FC), the staged copy pair
// (0x80138730) and the drawing-state primitive (0x80138AC8, which the intermission module
// carries from the same source at 0x80137CD4).
#include <gtest/gtest.h>

#include <vector>

#include "prims_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t frame_select = 0x8013818C;
constexpr uint32_t scene_colour = 0x801382FC;
constexpr uint32_t staged_pair = 0x80138730;
constexpr uint32_t kRecord = 0x80120000;

class PrimHandlers : public ScenePrimsTest {
protected:
    // A frame-select record (rectangle, n) at `at`; runs the handler.
    void frame_select_at(uint32_t at, int x, int y, int w, int hgt, int n) {
        const uint32_t payload = record(at, halfwords({x, y, w, hgt, n}));
        h.call(frame_select, {at, payload});
    }
    // A staged-pair record: A, B, B's and A's destinations, S.
    void staged_at(uint32_t at, std::initializer_list<int> a, std::initializer_list<int> b, int bx, int by, int ax,
                   int ay, std::initializer_list<int> s) {
        std::vector<int> v(a);
        v.insert(v.end(), b);
        v.insert(v.end(), {bx, by, ax, ay});
        v.insert(v.end(), s);
        std::vector<uint8_t> bytes;
        for (int x : v) {
            bytes.push_back(static_cast<uint8_t>(x));
            bytes.push_back(static_cast<uint8_t>(x >> 8));
        }
        h.call(staged_pair, {at, record(at, bytes)});
    }
};

TEST_F(PrimHandlers, FrameSelectCopiesRectangleNOfTheRowOntoTheFirstAtEntry4095) {
    struct Case {
        const char* what;
        uint32_t at;      // record address (2 mod 4: the payload is not word-aligned)
        uint32_t buffer;
        int x, y, w, hgt, n;
        int16_t source_x;
    };
    const Case cases[] = {
        {"n 0: the rectangle itself", kRecord, 0, 100, 20, 32, 16, 0, 100},
        {"n 2, width 32", kRecord + 2, 0, 100, 20, 32, 16, 2, 164},
        {"the sum kept to 16 bits", kRecord, 1, 1000, 8, 100, 4, 700, static_cast<int16_t>(71000 - 65536)},
        {"a negative position, sign-extended for the destination", kRecord + 2, 1, -8, -2, 16, 4, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        h.write32(kBufIndex, c.buffer);
        frame_select_at(c.at, c.x, c.y, c.w, c.hgt, c.n);
        const CopyCall want{kPackets,
                            c.source_x,
                            static_cast<int16_t>(c.y),
                            static_cast<int16_t>(c.w),
                            static_cast<int16_t>(c.hgt),
                            c.x,
                            c.y};
        EXPECT_EQ(copies, std::vector<CopyCall>{want});
        EXPECT_EQ(packet_ptr(), kPackets + 24);
        EXPECT_EQ(drawn(c.buffer), (std::vector<Drawn>{{kPackets, 4095}}));
        EXPECT_TRUE(drawn(c.buffer ^ 1).empty());
        EXPECT_EQ(h.read8(kPackets + 3), 5u) << "the packet keeps its count";
    }
}

TEST_F(PrimHandlers, LaterFrameSelectCopyIsDrawnFirst) {
    frame_select_at(kRecord, 0, 0, 16, 16, 1);
    frame_select_at(kRecord + 0x20, 0, 0, 16, 16, 2);
    EXPECT_EQ(drawn(0), (std::vector<Drawn>{{kPackets + 24, 4095}, {kPackets, 4095}}));
    EXPECT_EQ(packet_ptr(), kPackets + 48);
}

TEST_F(PrimHandlers, SceneColourKeepsFourBytesAndSetsThree) {
    struct Case {
        uint32_t at;
        uint8_t r, g, b, x;
    };
    const Case cases[] = {{kRecord, 10, 20, 30, 40}, {kRecord + 2, 200, 0x80, 255, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.r));
        h.clear_records();
        h.stand_in_value(res_set_scene_color, 0, "res_set_scene_color");
        const uint32_t payload = record(c.at, {c.r, c.g, c.b, c.x});
        h.call(scene_colour, {c.at, payload});
        const uint32_t cfg = gv_render_cfg + render_cfg_rec::color;
        EXPECT_EQ(h.read32(cfg), static_cast<uint32_t>(c.r | c.g << 8 | c.b << 16 | c.x << 24));
        const auto set = h.calls_to(res_set_scene_color);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].arg(0), c.r);
        EXPECT_EQ(set[0].arg(1), c.g);
        EXPECT_EQ(set[0].arg(2), c.b);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
    }
}

TEST_F(PrimHandlers, StagedPairTakesAAndBFromTheStagedRegion) {
    struct Case {
        const char* what;
        std::vector<int> s;     // S: x, y, w, h
        std::vector<int> a, b;  // A, B
        std::vector<CopyCall> copies;
    };
    const Case cases[] = {
        {"S staged, then A and B",
         {96, 16, 64, 32},
         {100, 20, 16, 16},
         {120, 40, 8, 4},
         {{kPackets, 96, 16, 64, 32, 880, 64},
          {kPackets + 24, 884, 68, 16, 16, 200, 100},
          {kPackets + 48, 904, 88, 8, 4, 300, 400}}},
        {"S.w 0: from what the staging area holds",
         {96, 16, 0, 32},
         {100, 20, 16, 16},
         {120, 40, 8, 4},
         {{kPackets, 884, 68, 16, 16, 200, 100}, {kPackets + 24, 904, 88, 8, 4, 300, 400}}},
        {"sums kept to 16 bits",
         {0, 0, 0, 0},
         {32000, -100, 2, 2},
         {0, 0, 1, 1},
         {{kPackets, static_cast<int16_t>(32880), -36, 2, 2, 200, 100}, {kPackets + 24, 880, 64, 1, 1, 300, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        h.write32(kFrameCount, 3);
        h.write32(gv_ss_copy_chain_frame, 2);
        staged_at(kRecord + 2, {c.a[0], c.a[1], c.a[2], c.a[3]}, {c.b[0], c.b[1], c.b[2], c.b[3]}, 300, 400, 200, 100,
                  {c.s[0], c.s[1], c.s[2], c.s[3]});
        EXPECT_EQ(copies, c.copies);
        EXPECT_EQ(packet_ptr(), kPackets + 24 * c.copies.size());
        std::vector<Drawn> order;
        for (const CopyCall& k : c.copies) order.push_back({k.at, 4095});
        EXPECT_EQ(drawn(0), order) << "copies run in the order they were built";
        EXPECT_EQ(h.read32(gv_ss_copy_chain_frame), 3u);
        EXPECT_EQ(h.read32(gv_ss_copy_chain_tail), c.copies.back().at);
    }
}

TEST_F(PrimHandlers, StagedCopiesOfAFrameRunInRecordOrderBetweenTheFrameSelectCopies) {
    h.write32(kFrameCount, 5);
    h.write32(gv_ss_copy_chain_frame, 4);
    frame_select_at(kRecord + 0x100, 0, 0, 8, 8, 0);                                       // F1 at kPackets
    staged_at(kRecord, {0, 0, 4, 4}, {4, 4, 4, 4}, 0, 0, 10, 10, {0, 0, 16, 16});           // +24, +48, +72
    staged_at(kRecord + 0x40, {0, 0, 4, 4}, {4, 4, 4, 4}, 0, 0, 10, 10, {32, 0, 16, 16});   // +96, +120, +144
    frame_select_at(kRecord + 0x140, 0, 0, 8, 8, 0);                                       // F2 at +168
    std::vector<Drawn> want{{kPackets + 168, 4095}};
    for (uint32_t k = 1; k <= 6; ++k) want.push_back({kPackets + 24 * k, 4095});
    want.push_back({kPackets, 4095});
    EXPECT_EQ(drawn(0), want);
}

TEST_F(PrimHandlers, StagedChainRestartsInEachNewFrameAtThatFramesBuffer) {
    h.write32(gv_ss_copy_chain_frame, 0);
    struct Frame {
        uint32_t count, buffer, packets;
    };
    for (const Frame& f : {Frame{1, 0, kPackets}, Frame{2, 1, kPackets + 0x1000}}) {
        SCOPED_TRACE(f.count);
        h.write32(kFrameCount, f.count);
        h.write32(kBufIndex, f.buffer);
        h.write32(kPacketPtr, f.packets);
        staged_at(kRecord, {0, 0, 4, 4}, {4, 4, 4, 4}, 0, 0, 10, 10, {0, 0, 0, 0});
        EXPECT_EQ(drawn(f.buffer), (std::vector<Drawn>{{f.packets, 4095}, {f.packets + 24, 4095}}));
        EXPECT_EQ(h.read32(gv_ss_copy_chain_frame), f.count);
    }
    EXPECT_EQ(drawn(0).size(), 2u) << "the first frame's chain stays in its own table";
}

// The drawing-state primitive, in both modules: built at the cursor from the flag 1, linked
// at the head of entry 4095 of the current buffer, the cursor advanced by 12.
TEST_F(PrimHandlers, DrawingStatePrimitiveInBothModules) {
    h.load(PSX_MODULE_DIR "/intermission.so");
    struct Case {
        const char* module;
        uint32_t entry;
        uint32_t buffer;
    };
    const Case cases[] = {
        {"scenestream", 0x80138AC8, 0},
        {"scenestream", 0x80138AC8, 1},
        {"intermission", 0x80137CD4, 0},
        {"intermission", 0x80137CD4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << " buffer " << c.buffer);
        reset();
        h.write32(kBufIndex, c.buffer);
        const uint32_t last = ot_entry(c.buffer, 4095);
        h.write8(last + 3, 0xAB);                           // the entry's top byte stays
        h.set_reg(psxhost::reg::s0, 0x5050);
        h.set_reg(psxhost::reg::s1, 0x6060);
        h.call(c.entry, {0x12345678, 0x9ABCDEF0});          // a0 and a1 are not read
        const auto built = h.calls_to(res_init_flag_prim);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].arg(0), kPackets);
        EXPECT_EQ(built[0].arg(1), 1u);
        EXPECT_EQ(h.read32(last), 0xAB000000u | (kPackets & 0xFFFFFF));
        EXPECT_EQ(h.read32(kPackets), 0x02000000u | (ot_entry(c.buffer, 4094) & 0xFFFFFF));
        EXPECT_EQ(packet_ptr(), kPackets + 12);
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0x6060u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), kDefaultStackTop);
        for (const WriteRecord& w : h.writes()) {
            const bool packet = w.norm >= kPackets && w.norm < kPackets + 12;
            const bool link = w.norm >= last && w.norm < last + 3;
            const bool cursor = w.norm == kPacketPtr;
            const bool frame = w.norm >= kDefaultStackTop - 32 && w.norm < kDefaultStackTop;
            EXPECT_TRUE(packet || link || cursor || frame) << std::hex << w.norm;
        }
    }
}

}  // namespace
