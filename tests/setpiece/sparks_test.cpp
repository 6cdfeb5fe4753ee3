// setpiece1's spark step and drawing (0x8013E22C) in the reference host: delays and lives
// counted down, the heads moved, and the streaks drawn as shaded lines from the head to the
// tail two steps behind, linked at the head's depth on the host's GTE (the view is the
// identity, so a spark's z is its SZ3 and depth z >> 2).
#include <gtest/gtest.h>

#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "host/resident/view_services.h"
#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t step = 0x8013E22C;
constexpr uint32_t spark(uint32_t i) { return gv_stage_effects + stage_effect_rec::size * i; }

class Sparks : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        install_3d_services(h);
        install_frame_services(h);
        install_view_loads(h);
        gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);      // OFX
        gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);      // OFY
        gte_slots::write_ctrl(&h.cpu(), 26, 256);             // H
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, i % 4 == 0 ? 4096 : 0);
        for (uint32_t i = 0; i < 3; ++i) h.write32(gv_view_matrix + matrix_rec::t + 4 * i, 0);
        h.call(res_begin_frame);
        for (uint32_t i = 0; i < stage_effect_count; ++i) h.write8(spark(i) + stage_effect_rec::life, 0);
    }
    void set(uint32_t i, const Xyz& p, uint8_t life, uint8_t delay, const Xyz& v = {}) {
        put(spark(i), p);
        h.write8(spark(i) + stage_effect_rec::life, life);
        h.write8(spark(i) + stage_effect_rec::delay, delay);
        put(spark(i) + stage_effect_rec::vel, v);
    }
    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
    uint32_t ot() { return 0x800EC3D0 + 16504 * h.read32(gv_main + main_rec::buf_index); }
    psxhost::Recorded<GpuPrim> lines() {
        psxhost::Recorded<GpuPrim> r{"the lines drawn"};
        for (const GpuPrim& p : walk_ot(h, ot(), 4096)) {
            if (p.kind == GpuPrim::Kind::ShadedLine) r.push_back(p);
        }
        return r;
    }
};

TEST_F(Sparks, AllFreeWritesNoPacketButLoadsTheView) {
    const uint32_t c = cursor();
    h.clear_records();
    h.call(step);
    EXPECT_EQ(cursor(), c);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_load_rotation, res_load_translation}));
    EXPECT_EQ(h.calls_to(res_load_rotation)[0].a[0], gv_view_matrix);
}

TEST_F(Sparks, DelayedSparkIsDrawnLifeTimesWithItsFadingColour) {
    set(5, {100, 200, 400}, 6, 2, {-3, 5, 0});
    struct Want {
        bool drawn;
        uint32_t c;
        Xyz pos;
    };
    const Want wants[] = {
        {false, 0, {100, 200, 400}},      // delay 2 -> 1
        {true, 80, {100, 200, 400}},      // delay 1 -> 0: drawn where it starts, life 6
        {true, 88, {97, 205, 400}},       // life 5
        {true, 96, {94, 210, 400}},
        {true, 104, {91, 215, 400}},
        {true, 112, {88, 220, 400}},
        {true, 120, {85, 225, 400}},      // life 1
        {false, 0, {82, 230, 400}},       // life 0: moved, not drawn, free
    };
    for (const Want& w : wants) {
        h.call(res_begin_frame);
        h.call(step);
        const auto l = lines();
        ASSERT_EQ(l.size(), w.drawn ? 1u : 0u);
        EXPECT_EQ(get(spark(5)), w.pos);
        if (w.drawn) {
            EXPECT_EQ(h.read32(l[0].packet + 8), 0x52000000u | w.c << 16 | w.c << 7 | w.c);
            EXPECT_EQ(l[0].ot_entry, 100);
            ASSERT_EQ(l[0].v.size(), 2u);
            EXPECT_EQ(l[0].v[1].color, 0u) << "the tail is black";
            // The draw-mode word comes first in the packet.
            EXPECT_EQ(h.read32(l[0].packet + 4), 0xE100023Cu);
            EXPECT_EQ(h.read8(l[0].packet + 3), 5u);
        }
    }
    EXPECT_EQ(h.read8(spark(5) + stage_effect_rec::life), 0u);
}

TEST_F(Sparks, TailIsTwoStepsBehindTheHead) {
    // Projected with the identity view: the tail's screen point is that of pos - 2 vel.
    set(0, {100, 200, 300}, 3, 1, {-3, 5, 0});
    set(1, {106, 190, 300}, 3, 1, {0, 0, 0});                  // a spark standing where the tail is
    h.call(step);
    ASSERT_EQ(lines().size(), 2u);
    // Entry 1 is drawn first (entries 31 down to 0), so its packet lies first at the cursor.
    const uint32_t first = cursor() - 48;
    const uint32_t head_of_1 = h.read32(first + 12);
    const uint32_t tail_of_0 = h.read32(first + 24 + 20);
    EXPECT_EQ(tail_of_0, head_of_1);
}

TEST_F(Sparks, DepthOutsideOneTo4095EndsTheDrawingPass) {
    struct Case {
        int16_t z;
        bool drawn;
        int entry;
    };
    for (const Case& c : {Case{3, false, 0}, Case{4, true, 1}, Case{16383, true, 4095}, Case{16384, false, 0}}) {
        h.call(res_begin_frame);
        for (uint32_t i = 0; i < stage_effect_count; ++i) set(i, {0, 0, 400}, 3, 1);
        set(20, {0, 0, c.z}, 3, 1);
        h.call(step);
        const auto l = lines();
        EXPECT_EQ(l.size(), c.drawn ? 32u : 11u) << "z " << c.z;
        if (c.drawn) {
            int at_entry = 0;
            for (const GpuPrim& p : l) at_entry += p.ot_entry == c.entry;
            EXPECT_EQ(at_entry, 1) << "z " << c.z;
        }
        for (uint32_t i = 0; i < stage_effect_count; ++i) {
            EXPECT_EQ(h.read8(spark(i) + stage_effect_rec::delay), 0u) << "all stepped, z " << c.z;
        }
    }
}

TEST_F(Sparks, SameDepthLinksTheLaterDrawnFirst) {
    set(9, {0, 0, 800}, 3, 1);
    set(4, {10, 0, 800}, 3, 1);
    h.call(step);
    const uint32_t p9 = cursor() - 48, p4 = cursor() - 24;
    const uint32_t entry = ot() + 4 * 200;
    EXPECT_EQ(h.read32(entry) & 0xFFFFFF, p4 & 0xFFFFFF);
    EXPECT_EQ(h.read32(p4) & 0xFFFFFF, p9 & 0xFFFFFF);
}

TEST_F(Sparks, LifeSeventeenIsBright) {
    set(31, {0, 0, 400}, 18, 0);                               // moves, then drawn with life 17
    h.call(step);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(h.read32(lines()[0].packet + 8), 0x52F87CF8u);
    set(30, {0, 0, 400}, 1, 0, {1, 1, 1});
    h.call(res_begin_frame);
    h.call(step);
    EXPECT_EQ(get(spark(30)), (Xyz{1, 1, 401}));
    EXPECT_EQ(h.read8(spark(30) + stage_effect_rec::life), 0u);
}

}  // namespace
