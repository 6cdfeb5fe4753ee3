// Display clearing on the GPU library and the host's GPU, the textured quad's corners, and
// the fatal stop with its message.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gpu_env_host.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace gpu_env_test;
using namespace psxhost;

constexpr uint32_t kPacket = 0x80180000;

class RegionClear : public GpuEnvHost {
protected:
    void SetUp() override {
        GpuEnvHost::SetUp();
        h.set_reg(reg::gp, region_gp);
    }
};

TEST_F(RegionClear, ExportsOnePlainRoutineEach) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_clear_vram, rg_clear_display, rg_quad_corners, rg_stop_with_message}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// Both clear to black the whole height of their width and then the bottom line once more,
// after a vertical blank and with the display switched off; only the display clear waits
// for the fills to be drawn and for one more blank.
TEST_F(RegionClear, ClearsFillTheirAreaAndLeaveTheDisplayOff) {
    struct Case {
        uint32_t routine, end;
        int width;
        std::vector<uint32_t> sequence;
    };
    const Case cases[] = {
        {rg_clear_vram, rg_clear_display, 1024, {rg_frame_sync, rg_gpu_blank, rg_vram_fill, rg_vram_fill}},
        {rg_clear_display, rg_quad_corners, 320,
         {rg_frame_sync, rg_gpu_blank, rg_vram_fill, rg_vram_fill, rg_gpu_sync, rg_frame_sync}},
    };
    const int xs[] = {0, 319, 320, 1022};   // (the library's fill of the full width stops at 1023)
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.routine));
        h.clear_records();
        for (int y : {0, 255, 511})
            for (int x : xs) gpu->vram->set(x, y, 0x7FFF);
        gpu->display_off = false;
        h.call(c.routine);
        psxhost::Recorded<uint32_t> seq{"the routine's callees"};   // the routine's own calls
        psxhost::Recorded<CallRecord> fills{"the routine's fill calls"};
        for (const CallRecord& r : h.calls()) {
            if (r.ra < c.routine || r.ra >= c.end) continue;
            seq.push_back(r.pc);
            if (r.pc == rg_vram_fill) {
                fills.push_back(r);
                EXPECT_EQ(r.a[1], 0u);
                EXPECT_EQ(r.a[2], 0u);
                EXPECT_EQ(r.a[3], 0u);
            } else {
                EXPECT_EQ(r.a[0], 0u) << hex8(r.pc);
            }
        }
        EXPECT_EQ(seq, c.sequence);
        ASSERT_EQ(fills.size(), 2u);
        const uint32_t rect = fills[0].a[0];
        EXPECT_EQ(fills[1].a[0], rect) << "one rectangle, rewritten";
        EXPECT_EQ(rect, kDefaultStackTop - 32 + 16);
        // The rectangle as the routine stored it before each fill (the fill itself clips
        // it in place): (0, 0, W, 512), then (0, 511, W, 1).
        std::vector<std::pair<uint32_t, uint32_t>> stores;
        for (const WriteRecord& w : h.writes_in(rect, rect + 8)) {
            const bool before_first = w.seq < fills[0].seq;
            const bool before_second = w.seq > fills[0].return_seq && w.seq < fills[1].seq;
            if (before_first || before_second) stores.push_back({w.addr - rect, w.value});
        }
        const uint32_t W = static_cast<uint32_t>(c.width);
        EXPECT_EQ(stores, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {2, 0}, {4, W}, {6, 512}, {0, 0}, {2, 511}, {6, 1}}));
        EXPECT_TRUE(gpu->display_off);
        if (c.routine == rg_clear_vram) h.call(rg_gpu_sync, {0});   // its fills may still be queued
        for (int y : {0, 255, 511})
            for (int x : xs) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_EQ(gpu->vram->at(x, y), x < c.width ? 0 : 0x7FFF);
            }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The corners from x, y, w, h and the texture position u, v; flags bit 0 mirrors the screen
// x, bit 1 the y; the texture coordinates keep their low 8 bits; nothing else of the packet
// is written.
TEST_F(RegionClear, QuadCornersFollowTheRectangleAndTheMirrorFlags) {
    struct Case {
        uint32_t flags;
        int16_t x[4], y[4];
    };
    const int16_t L = 10, R = 10 + 30, T = 20, B = 20 + 40;
    const Case cases[] = {
        {0, {L, R, L, R}, {T, T, B, B}},
        {1, {R, L, R, L}, {T, T, B, B}},
        {2, {L, R, L, R}, {B, B, T, T}},
        {3, {R, L, R, L}, {B, B, T, T}},
        {0xFFFFFFFC, {L, R, L, R}, {T, T, B, B}},   // other bits are not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        h.fill(kPacket, 40, 0xCC);
        h.clear_records();
        h.call(rg_quad_corners, {kPacket, 10, 20, 30, 40, 240, 5, c.flags});
        const uint32_t xy[4] = {quad_packet::xy0, quad_packet::xy1, quad_packet::xy2, quad_packet::xy3};
        const uint32_t uv[4] = {quad_packet::uv0, quad_packet::uv1, quad_packet::uv2, quad_packet::uv3};
        const uint8_t u[4] = {240, 270 & 0xFF, 240, 270 & 0xFF}, v[4] = {5, 5, 45, 45};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(static_cast<int16_t>(h.read16(kPacket + xy[k])), c.x[k]);
            EXPECT_EQ(static_cast<int16_t>(h.read16(kPacket + xy[k] + 2)), c.y[k]);
            EXPECT_EQ(h.read8(kPacket + uv[k]), u[k]);
            EXPECT_EQ(h.read8(kPacket + uv[k] + 1), v[k]);
        }
        for (uint32_t off : {0u, 4u, 14u, 15u, 22u, 23u, 30u, 31u, 38u, 39u}) EXPECT_EQ(h.read8(kPacket + off), 0xCCu) << off;
    }
}

// The message of the fatal stop is printed with the string when there is one; the stop
// follows in both cases, and the run ends there.
TEST_F(RegionClear, StopPrintsItsMessageAndEndsAtTheFaultStore) {
    h.write_string(gv_stop_format, "stop: %s\n");
    h.write_string(0x80181000, "no heap");
    for (uint32_t text : {0x80181000u, 0u}) {
        SCOPED_TRACE(text);
        h.clear_records();
        h.stand_in_value(rg_print, 0, "print");
        h.expect_address_errors(true);
        h.call(rg_stop_with_message, {text});
        h.expect_address_errors(false);
        EXPECT_TRUE(h.stopped());
        const auto prints = h.calls_to(rg_print);
        if (text != 0) {
            ASSERT_EQ(prints.size(), 1u);
            EXPECT_EQ(prints[0].a[0], gv_stop_format);
            EXPECT_EQ(prints[0].a[1], text);
        } else {
            EXPECT_TRUE(prints.empty());
        }
        ASSERT_FALSE(h.address_errors().empty());
        EXPECT_EQ(h.address_errors().back().addr, fault_store_addr);
        EXPECT_EQ(h.address_errors().back().width, 2u);
        EXPECT_EQ(h.address_errors().back().pc, 0x801121C4u);
    }
}

}  // namespace
