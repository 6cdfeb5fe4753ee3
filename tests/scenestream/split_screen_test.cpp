// The sliding split-screen handler 0x80139FB8, run from the scenestream module in the
// reference host: the opening it moves, the five packets it links at the head of ordering-
// table entry 0 of the current buffer, and the packet cursor.
#include <gtest/gtest.h>

#include <vector>

#include "host/testing/gpu_packets.h"
#include "scene_fixture.h"

namespace {

using namespace sstest;

constexpr uint32_t kSplit = 0x80139FB8;
constexpr uint32_t kC = 0x80110000;
constexpr uint16_t kPageLeft = 0x1111, kPageRight = 0x2222;
constexpr uint32_t disp_y(uint32_t b) { return gv_main + main_rec::buf + frame_buf_rec::size * b + frame_buf_rec::disp_env + disp_env_rec::y; }

class SplitScreen : public SceneTest {
protected:
    void configure() override {
        SceneTest::configure();
        h.stand_in(res_get_tpage, [](Host& host) { host.ret(host.arg(2) == 0 ? kPageLeft : kPageRight); }, "res_get_tpage");
        for (uint32_t b : {0u, 1u}) {
            h.write32(ot_first(b), 0xFFFFFF);
            h.write32(ot_first(b) + 4, ot_first(b) & 0xFFFFFF);
            h.write16(disp_y(b), b == 0 ? 16 : 256);
        }
        h.write32(packet_ptr, kC);
        h.fill(kC, 640, 0x5A);
    }
    void set(uint32_t step, uint32_t pos) {
        h.write8(gv_ss_split_step, step);
        h.write16(gv_ss_split_pos, pos);
    }
};

TEST_F(SplitScreen, OpeningMovesByTheStepAndStartsAgainPast192) {
    struct Case {
        uint32_t step, pos, after;
    };
    const Case cases[] = {
        {10, 100, 110},
        {10, 182, 192},         // 192 stays
        {10, 183, 10},          // 193: the step
        {0, 100, 100},
        {0, 200, 0},            // above 192 with a step of 0
        {5, 0xFFF0, 0xFFF5},    // negative as s16: stays
        {4, 0xFFFE, 0x0002},    // the halfword wraps
        {255, 0, 255},          // 255 is past 192: the step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " pos " << c.pos);
        configure();
        set(c.step, c.pos);
        h.write32(buf_index, 0);
        EXPECT_EQ(h.call(kSplit, {0x12345678, 0x9ABCDEF0}), kC + 640);
        EXPECT_EQ(h.read16(gv_ss_split_pos), c.after);
        EXPECT_EQ(h.read32(packet_ptr), kC + 640);
    }
}

TEST_F(SplitScreen, FivePacketsDrawTheTwoHalvesFromThePictureOnDisplay) {
    struct Case {
        uint32_t step, pos, buffer;
    };
    for (const Case c : {Case{8, 92, 0}, Case{0, 100, 1}, Case{30, 170, 1}, Case{6, 200, 0}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " pos " << c.pos << " buffer " << c.buffer);
        configure();
        set(c.step, c.pos);
        h.write32(buf_index, c.buffer);
        h.call(kSplit);
        const int S = static_cast<int>(c.step);
        const int P = static_cast<int>(h.read16(gv_ss_split_pos));
        const int L = P & 0xFF;
        const uint32_t Y = c.buffer == 0 ? 16 : 256;

        const auto pages = h.calls_to(res_get_tpage);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ((std::vector<uint32_t>{pages[0].arg(0), pages[0].arg(1), pages[0].arg(2), pages[0].arg(3)}),
                  (std::vector<uint32_t>{2, 0, 0, Y}));
        EXPECT_EQ((std::vector<uint32_t>{pages[1].arg(0), pages[1].arg(1), pages[1].arg(2), pages[1].arg(3)}),
                  (std::vector<uint32_t>{2, 0, 192, Y}));

        const auto prims = walk_ot(h, ot_first(c.buffer), 2);
        ASSERT_EQ(prims.size(), 5u);
        // Drawn in the reverse of the order built: 5, 4, 3, 2, 1.
        const uint32_t at[5] = {kC + 480, kC + 320, kC + 240, kC + 80, kC};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(prims[k].packet, at[k]) << k;
        auto u8 = [](int v) { return static_cast<uint8_t>(v); };
        auto s16 = [](int v) { return static_cast<int16_t>(v); };
        // 1: left half
        const GpuPrim& p1 = prims[4];
        EXPECT_EQ(p1.code, 0x65);
        EXPECT_EQ(p1.v[0].x, 0);
        EXPECT_EQ(p1.v[0].y, 0);
        EXPECT_EQ(p1.v[0].u, u8(S));
        EXPECT_EQ(p1.v[0].v, 0);
        EXPECT_EQ(p1.w, static_cast<uint16_t>(192 - P));
        EXPECT_EQ(p1.h, 240);
        // 2: the tab
        const GpuPrim& p2 = prims[3];
        EXPECT_EQ(p2.code, 0x2D);
        EXPECT_EQ(p2.tpage, kPageLeft);
        const int xs2[4] = {192 - P, 208 - P, 192 - P, 208 - P}, ys2[4] = {85, 95, 155, 145};
        const int us2[4] = {S - L - 64, S - L - 48, S - L - 64, S - L - 48};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(p2.v[k].x, s16(xs2[k])) << k;
            EXPECT_EQ(p2.v[k].y, ys2[k]) << k;
            EXPECT_EQ(p2.v[k].u, u8(us2[k])) << k;
            EXPECT_EQ(p2.v[k].v, ys2[k]) << k;
        }
        // 3: right half
        const GpuPrim& p3 = prims[2];
        EXPECT_EQ(p3.code, 0x65);
        EXPECT_EQ(p3.v[0].x, s16(P + 208));
        EXPECT_EQ(p3.v[0].y, 0);
        EXPECT_EQ(p3.v[0].u, u8(L + 16 - S));
        EXPECT_EQ(p3.v[0].v, 0);
        EXPECT_EQ(p3.w, 176);
        EXPECT_EQ(p3.h, 240);
        // 4 and 5: the notch strip above and below the tab
        const int ys4[4] = {0, 0, 85, 95}, ys5[4] = {155, 145, 240, 240};
        const int xs[4] = {P + 192, P + 208, P + 192, P + 208}, us[4] = {L - S, L - S + 16, L - S, L - S + 16};
        for (int q = 0; q < 2; ++q) {
            const GpuPrim& p = prims[q == 0 ? 1 : 0];
            const int* ys = q == 0 ? ys4 : ys5;
            EXPECT_EQ(p.code, 0x2D);
            EXPECT_EQ(p.tpage, kPageRight);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(p.v[k].x, s16(xs[k])) << q << k;
                EXPECT_EQ(p.v[k].y, ys[k]) << q << k;
                EXPECT_EQ(p.v[k].u, u8(us[k])) << q << k;
                EXPECT_EQ(p.v[k].v, ys[k]) << q << k;
            }
        }
        // Colours and palettes are left as they were; so are the bytes between the packets.
        EXPECT_EQ(h.read32(kC + 4) & 0xFFFFFF, 0x5A5A5Au);
        EXPECT_EQ(h.read16(kC + 14), 0x5A5Au);
        EXPECT_EQ(h.read16(kC + 80 + 14), 0x5A5Au);
        EXPECT_EQ(h.read32(kC + 80 + 4) & 0xFFFFFF, 0x5A5A5Au);
        for (uint32_t gap : {kC + 20, kC + 120, kC + 260, kC + 360, kC + 520}) {
            EXPECT_EQ(h.read32(gap), 0x5A5A5A5Au) << std::hex << gap;
        }
        for (const WriteRecord& w : h.writes()) {
            const bool packets = w.norm >= kC && w.norm < kC + 520;
            const bool entry = w.norm >= ot_first(c.buffer) && w.norm < ot_first(c.buffer) + 4;
            const bool words = w.norm == packet_ptr || w.norm == gv_ss_split_pos;
            const bool frame = w.norm >= kDefaultStackTop - 40 && w.norm < kDefaultStackTop;
            EXPECT_TRUE(packets || entry || words || frame) << std::hex << w.norm;
        }
    }
}

TEST_F(SplitScreen, CursorIsStoredBeforeEachLaterPacket) {
    set(4, 50);
    h.call(kSplit);
    std::vector<uint32_t> cursor;
    for (const WriteRecord& w : h.writes_in(packet_ptr, packet_ptr + 4)) cursor.push_back(w.value);
    EXPECT_EQ(cursor, (std::vector<uint32_t>{kC + 80, kC + 240, kC + 320, kC + 480, kC + 640}));
}

}  // namespace
