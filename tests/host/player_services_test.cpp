// The host's resident stand-ins for the scene player's frames and blocks: frames started by
// res_service_frame, the heap, the primitive builders, the drawing and display environment
// set-up, and the byte copy.
#include <gtest/gtest.h>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/heap.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"

namespace psxhost {
namespace {

constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buffer(uint32_t b) { return gv_main + main_rec::buf + frame_buf_rec::size * b; }
constexpr uint32_t entry(uint32_t b, uint32_t k) { return buffer(b) + frame_buf_rec::ot + 4 * k; }

// ---- frames started by res_service_frame ----

using ServiceFrames = HostTest;

TEST_F(ServiceFrames, OneOfTheTwoCallsStartsTheFrames) {
    struct Case {
        bool service_starts;
        std::vector<uint32_t> calls;        // res_begin_frame or res_service_frame, in order
        std::vector<uint32_t> buffers;      // main_rec.buf_index after each
        uint32_t starts, begins;            // frame starts; on_begin runs
    };
    const Case cases[] = {
        // The front end's order: res_begin_frame(2), res_service_frame.
        {false, {res_begin_frame, res_service_frame, res_begin_frame, res_service_frame}, {1, 1, 0, 0}, 2, 2},
        // The stream loops: res_service_frame at the top, res_begin_frame(0) after the presentation.
        {true, {res_service_frame, res_begin_frame, res_service_frame, res_begin_frame}, {1, 1, 0, 0}, 2, 2},
        // The presentation loops: res_service_frame alone.
        {true, {res_service_frame, res_service_frame, res_service_frame}, {1, 0, 1}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service_starts);
        auto frame = install_frame_services(h);
        frame->service_starts_frames = c.service_starts;
        frame->areas_from_buffers = true;
        h.write32(buffer(0) + frame_buf_rec::packet_area, 0x801C6000);
        h.write32(buffer(1) + frame_buf_rec::packet_area, 0x801DF000);
        h.write32(kBufIndex, 0);
        uint32_t begins = 0;
        frame->on_begin = [&](Host&) { ++begins; };
        std::vector<uint32_t> buffers;
        for (uint32_t pc : c.calls) {
            for (uint32_t b : {0u, 1u}) h.write32(entry(b, 9), 0x12345678);   // a frame start empties it
            h.write32(kPacketPtr, 0x80001234);
            const uint32_t before = h.read32(kBufIndex);
            h.call(pc, {0});
            const uint32_t b = h.read32(kBufIndex);
            buffers.push_back(b);
            if (b != before) {
                EXPECT_EQ(h.read32(entry(b, 9)), entry(b, 8) & 0xFFFFFF);
                EXPECT_EQ(h.read32(kPacketPtr), b == 0 ? 0x801C6000u : 0x801DF000u);
            } else {
                EXPECT_EQ(h.read32(entry(b, 9)), 0x12345678u);
                EXPECT_EQ(h.read32(kPacketPtr), 0x80001234u);
            }
        }
        EXPECT_EQ(buffers, c.buffers);
        EXPECT_EQ(frame->begun, c.starts);
        EXPECT_EQ(begins, c.begins);
    }
}

// A frame started by res_service_frame is the one res_draw_ot presents: its packets and the
// extra table of the same buffer, until the next start.
TEST_F(ServiceFrames, APresentedFrameIsTheOneTheLastServiceCallStarted) {
    auto frame = install_frame_services(h);
    frame->service_starts_frames = true;
    frame->areas_from_buffers = true;
    h.write32(buffer(0) + frame_buf_rec::packet_area, 0x801C6000);
    h.write32(buffer(1) + frame_buf_rec::packet_area, 0x801DF000);
    h.write32(kBufIndex, 1);
    for (uint32_t n = 1; n <= 2; ++n) {
        h.call(res_service_frame);
        const uint32_t b = h.read32(kBufIndex), p = h.read32(kPacketPtr);
        h.write32(p, 0x03000000 | (h.read32(entry(b, 0)) & 0xFFFFFF));   // a rectangle of colour n at entry 0
        h.write32(p + 4, 0x60000000 | n);
        h.write32(p + 8, 0);
        h.write32(p + 12, 0x00100010);
        h.write32(entry(b, 0), p & 0xFFFFFF);
        h.write32(kPacketPtr, p + 16);
        h.call(res_begin_frame, {0});                                      // starts nothing
        h.call(res_draw_ot, {buffer(b) + frame_buf_rec::ot_last});
        h.call(res_draw_ot, {buffer(b) + frame_buf_rec::extra_ot});
    }
    ASSERT_EQ(frame->presented.size(), 2u);
    for (uint32_t n = 0; n < 2; ++n) {
        EXPECT_EQ(frame->presented[n].buffer, n);
        EXPECT_EQ(frame->presented[n].begun, n + 1);
        ASSERT_EQ(frame->presented[n].prims.size(), 1u) << "the table was emptied at the frame start";
        EXPECT_EQ(frame->presented[n].prims[0].color, n + 1);
        EXPECT_TRUE(frame->presented[n].extra.empty());
    }
}

// ---- the heap ----

class HeapTest : public HostTest {
protected:
    void SetUp() override { heap = install_heap(h); }
    uint32_t alloc(uint32_t size) { return h.call(res_alloc, {size}); }
    void free_block(uint32_t addr) { h.call(res_free, {addr}); }
    std::shared_ptr<HeapService> heap;
};

TEST_F(HeapTest, BlocksFollowOneAnotherEachOnItsOwnAddress) {
    struct Case {
        uint32_t size, at;
    };
    const Case cases[] = {{100, 0x80100000}, {0, 0x80100068}, {8, 0x80100070}, {9, 0x80100078}, {81920, 0x80100088}};
    for (const Case& c : cases) EXPECT_EQ(alloc(c.size), c.at) << c.size;
    ASSERT_EQ(heap->blocks.size(), 5u);
    EXPECT_EQ(heap->blocks[1].size, 0u);
    free_block(0x80100068);
    EXPECT_TRUE(heap->block_at(0x80100068)->freed);
    EXPECT_EQ(heap->live().size(), 4u);
    EXPECT_EQ(alloc(4), 0x80114088u) << "freed space is not handed out again before a reset";
    h.call(res_reset_heap);
    EXPECT_TRUE(heap->blocks.empty());
    EXPECT_EQ(alloc(4), 0x80100000u);
    EXPECT_EQ(heap->resets, 1u);
}

TEST_F(HeapTest, FreeingTwiceOrNoBlockAndRunningOutAreFaults) {
    const uint32_t block = alloc(16);
    free_block(block);
    EXPECT_EQ(faults_of([&] { free_block(block); }).size(), 1u);
    EXPECT_EQ(faults_of([&] { free_block(0x80100004); }).size(), 1u);
    EXPECT_EQ(faults_of([&] { free_block(0); }).size(), 1u);
    heap->end = heap->next + 64;
    EXPECT_EQ(alloc(64), heap->end - 64) << "the last block fits";
    uint32_t v0 = 1;
    EXPECT_EQ(faults_of([&] { v0 = alloc(1); }).size(), 1u);
    EXPECT_EQ(v0, 0u);
}

// ---- primitive builders and environments ----

class GpuSetupTest : public HostTest {
protected:
    void SetUp() override { gpu = install_gpu_setup(h); }
    std::shared_ptr<GpuSetupService> gpu;
};

TEST_F(GpuSetupTest, CopyAndDrawingStatePrimitivesKeepTheirLinkForTheCaller) {
    constexpr uint32_t kRect = 0x801A0000, kAt = 0x801A0100;
    h.write32(kRect, 0x00200010);        // x 16, y 32
    h.write32(kRect + 4, 0x00080040);    // w 64, h 8
    h.write32(kAt, 0xAA123456);
    h.call(res_init_vram_copy_prim, {kAt, kRect, 880, 0xFFFFFFC0});
    EXPECT_EQ(h.read32(kAt), 0x05123456u) << "the count byte set, the link left";
    const auto p = decode_packet(h, kAt);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x01000000, 0x80000000, 0x00200010, 0xFFC00370, 0x00080040}));
    ASSERT_EQ(gpu->copies.size(), 1u);
    EXPECT_EQ(gpu->copies[0], (VramCopyPrim{kAt, 16, 32, 64, 8, 880, -64}));

    h.write32(kAt + 24, 0x00654321);
    h.call(res_init_flag_prim, {kAt + 24, 1});
    EXPECT_EQ(h.read32(kAt + 24), 0x02654321u);
    EXPECT_EQ(h.read32(kAt + 28), 0x01000000u);
    EXPECT_EQ(h.read32(kAt + 32), 0xE6000001u);
    EXPECT_EQ(gpu->flag_prims, std::vector<uint32_t>{kAt + 24});
}

TEST_F(GpuSetupTest, EnvironmentsAreFilledForTheirArea) {
    constexpr uint32_t kDraw = buffer(1) + frame_buf_rec::draw_env, kDisp = buffer(1) + frame_buf_rec::disp_env;
    h.fill(kDraw, frame_buf_rec::draw_env_size, 0xEE);
    h.fill(kDisp, frame_buf_rec::disp_env_size, 0xEE);
    h.write32(kDefaultStackTop + 16, 180);   // the height, the fifth argument
    EXPECT_EQ(h.call(res_set_draw_env, {kDraw, 0, 286, 384}), kDraw);
    EXPECT_EQ(h.read_bytes(kDraw, 0x1C),
              (std::vector<uint8_t>{0, 0, 0x1E, 0x01, 0x80, 0x01, 180, 0,   // area 0, 286, 384, 180
                                    0, 0, 0x1E, 0x01,                       // offset 0, 286
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,           // no window, page 0
                                    1, 1, 0, 0, 0, 0}));                    // dither, draw on display, no clearing, black
    EXPECT_EQ(h.read8(kDraw + 0x1C), 0xEEu) << "the rest is left";
    h.write32(kDefaultStackTop + 16, 240);
    EXPECT_EQ(h.call(res_set_disp_env, {kDisp, 0, 256, 384}), kDisp);
    EXPECT_EQ(h.read_bytes(kDisp, 20),
              (std::vector<uint8_t>{0, 0, 0, 1, 0x80, 0x01, 240, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(gpu->draw_envs, (std::vector<EnvArea>{{kDraw, 0, 286, 384, 180}}));
    EXPECT_EQ(gpu->disp_envs, (std::vector<EnvArea>{{kDisp, 0, 256, 384, 240}}));
}

// ---- the byte copy ----

TEST(ByteCopy, CopiesItsCountAsGuestWrites) {
    Host h;
    install_runtime_services(h);
    h.write32(0x801A0000, 0x44332211);
    h.write32(0x801A0004, 0x88776655);
    h.fill(0x801B0000, 12, 0xEE);
    EXPECT_EQ(h.call(res_memcpy, {0x801B0002, 0x801A0000, 7}), 0x801B0002u);
    EXPECT_EQ(h.read_bytes(0x801B0000, 12),
              (std::vector<uint8_t>{0xEE, 0xEE, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(h.writes_in(0x801B0000, 0x801B000C).size(), 7u);
}

}  // namespace
}  // namespace psxhost
