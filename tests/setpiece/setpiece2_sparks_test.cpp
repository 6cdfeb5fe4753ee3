// setpiece2's spark pass (guest 0x8013E6E4) in the reference host: delays and steps counted
// down, the sparks moved, the streaks drawn as shaded lines from the spark to the tail eight
// steps behind and linked at the spark's depth on the host's GTE (the view is the identity,
// so a spark's z is its SZ3 and its depth z >> 2), and flagged sparks turned into effect
// groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "host/resident/view_services.h"
#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kPass = 0x8013E6E4;
constexpr uint32_t kColour0 = 0x00102030, kColour1 = 0x00A0B0C0;
using S = sp2_spark_rec;

class Stage2Sparks : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        install_3d_services(h);
        install_frame_services(h);
        install_view_loads(h);
        gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);      // OFX
        gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);      // OFY
        gte_slots::write_ctrl(&h.cpu(), 26, 256);             // H
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, i % 4 == 0 ? 4096 : 0);
        for (uint32_t i = 0; i < 3; ++i) h.write32(gv_view_matrix + matrix_rec::t + 4 * i, 0);
        h.write32(sp2_spark_colours, kColour0);
        h.write32(sp2_spark_colours + 4, kColour1);
        h.call(res_begin_frame);
        for (uint32_t i = 0; i < sp2_spark_count; ++i) h.fill(sp2_spark(i), S::size, 0);
    }
    void set(uint32_t i, const Xyz& p, uint8_t steps, uint8_t delay, const Xyz& v = {}, uint8_t flag = 0,
             uint8_t colour = 0) {
        put(sp2_spark(i), p);
        h.write8(sp2_spark(i) + S::steps, steps);
        h.write8(sp2_spark(i) + S::delay, delay);
        put(sp2_spark(i) + S::vel, v);
        h.write8(sp2_spark(i) + S::spawns_group, flag);
        h.write8(sp2_spark(i) + S::colour, colour);
    }
    void frame() {
        h.call(res_begin_frame);
        h.call(kPass);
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

TEST_F(Stage2Sparks, DeadSparksWriteNoPacketButTheViewIsLoaded) {
    const uint32_t c = cursor();
    h.clear_records();
    h.call(kPass);
    EXPECT_EQ(cursor(), c);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_load_rotation, res_load_translation}));
    EXPECT_EQ(h.calls_to(res_load_rotation)[0].arg(0), gv_view_matrix);
    EXPECT_EQ(h.calls_to(res_load_translation)[0].arg(0), gv_view_matrix);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A spark started with delay d: d = 0 is drawn on 15 calls, d >= 1 on 16, the first of them
// at its start position.
TEST_F(Stage2Sparks, ASparkIsDrawnOnFifteenOrSixteenCalls) {
    struct Life {
        uint8_t delay;
        int drawn;
        int first;                 // call on which it is first drawn (1 = the first)
        Xyz first_pos;
    };
    for (const Life& l : {Life{0, 15, 1, {102, 201, 400}}, Life{1, 16, 1, {100, 200, 400}},
                          Life{3, 16, 3, {100, 200, 400}}}) {
        SCOPED_TRACE(int{l.delay});
        set(5, {100, 200, 400}, 16, l.delay, {2, 1, 0});
        int drawn = 0, first = 0;
        for (int call = 1; call <= 25; ++call) {
            frame();
            const auto got = lines();
            ASSERT_LE(got.size(), 1u);
            if (!got.empty()) {
                ++drawn;
                if (first == 0) {
                    first = call;
                    const Xyz at = get(sp2_spark(5));
                    EXPECT_EQ(at, l.first_pos);
                }
            }
        }
        EXPECT_EQ(drawn, l.drawn);
        EXPECT_EQ(first, l.first);
        EXPECT_EQ(h.read8(sp2_spark(5) + S::steps), 0u);
        EXPECT_EQ(get(sp2_spark(5)), (Xyz{132, 216, 400})) << "16 moves";
    }
}

TEST_F(Stage2Sparks, TheStreakRunsFromTheSparksColourToBlackEightStepsBack) {
    set(0, {100, 200, 800}, 3, 1, {-3, 5, 0}, 0, 1);
    set(1, {124, 160, 800}, 3, 1);                              // standing where the tail is
    h.call(kPass);
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    const uint32_t p0 = cursor() - 48, p1 = cursor() - 24;      // drawn in entry order
    EXPECT_EQ(h.read8(p0 + 3), 5u);
    EXPECT_EQ(h.read32(p0 + 4), 0xE100023Cu);
    EXPECT_EQ(h.read32(p0 + 8), 0x52000000u | kColour1);
    EXPECT_EQ(h.read32(p1 + 8), 0x52000000u | kColour0);
    EXPECT_EQ(h.read32(p0 + 16), 0u) << "the tail is black";
    EXPECT_EQ(h.read32(p0 + 20), h.read32(p1 + 12)) << "the tail 8 steps back";
    for (const GpuPrim& p : got) EXPECT_EQ(p.ot_entry, 200);
    // Of two sparks at one depth, the later one heads the list.
    EXPECT_EQ(h.read32(ot() + 4 * 200) & 0xFFFFFF, p1 & 0xFFFFFF);
    EXPECT_EQ(h.read32(p1) & 0xFFFFFF, p0 & 0xFFFFFF);
}

TEST_F(Stage2Sparks, ThirtyTwoStreaksFillSevenHundredSixtyEightBytes) {
    for (uint32_t i = 0; i < sp2_spark_count; ++i) set(i, {static_cast<int16_t>(i), 0, static_cast<int16_t>(400 + 4 * i)}, 3, 1);
    const uint32_t c = cursor();
    h.clear_records();
    h.call(kPass);
    EXPECT_EQ(cursor(), c + 768);
    EXPECT_EQ(lines().size(), 32u);
    for (uint32_t i = 0; i < sp2_spark_count; ++i) EXPECT_EQ(h.read32(ot() + 4 * (100 + i)) & 0xFFFFFF, (c + 24 * i) & 0xFFFFFF);
    const auto stores = h.writes_in(gv_main + main_rec::packet_ptr, gv_main + main_rec::packet_ptr + 4);
    EXPECT_EQ(stores.size(), 1u) << "the cursor is stored once";
}

// A flagged spark asks for an effect group 0xD1 + colour at itself and writes no packet; the
// cursor in main_rec is not yet advanced while the group is made.
TEST_F(Stage2Sparks, FlaggedSparksSpawnGroupsInstead) {
    set(2, {0, 0, 400}, 3, 1);
    set(3, {0, 0, 400}, 3, 1, {}, 1, 1);
    set(4, {0, 0, 400}, 3, 1, {}, 1, 0);
    const uint32_t c = cursor();
    std::vector<uint32_t> seen;
    h.stand_in(
        res_spawn_effect_group,
        [&](Host& host) {
            seen.push_back(host.read32(gv_main + main_rec::packet_ptr));
            host.ret(0);
        },
        "res_spawn_effect_group");
    h.call(kPass);
    const auto groups = h.calls_to(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ((std::vector<uint32_t>{groups[0].arg(0), groups[0].arg(1), groups[0].arg(2), groups[0].arg(3)}),
              (std::vector<uint32_t>{0xD2, sp2_spark(3), sp2_group_params, 0}));
    EXPECT_EQ(groups[1].arg(0), 0xD1u);
    EXPECT_EQ(groups[1].arg(1), sp2_spark(4));
    EXPECT_EQ(seen, (std::vector<uint32_t>{c, c}));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(cursor(), c + 24);
}

// A drawable spark out of depth range ends the drawing for the call: the sparks after it give
// nothing, whatever their own depth; all of them were still moved.
TEST_F(Stage2Sparks, ADepthOutsideOneTo4095EndsTheDrawing) {
    struct Depth {
        int16_t z;
        bool in_range;
        int entry;
    };
    for (const Depth& d : {Depth{3, false, 0}, Depth{4, true, 1}, Depth{16383, true, 4095}, Depth{16384, false, 0},
                           Depth{-400, false, 0}}) {
        SCOPED_TRACE(d.z);
        h.call(res_begin_frame);
        for (uint32_t i = 0; i < sp2_spark_count; ++i) set(i, {0, 0, 400}, 3, 1, {}, i == 25 ? 1 : 0);
        set(20, {0, 0, d.z}, 3, 1);
        h.clear_records();
        h.call(kPass);
        const auto got = lines();
        EXPECT_EQ(got.size(), d.in_range ? 31u : 20u);
        EXPECT_EQ(h.calls_to(res_spawn_effect_group).size(), d.in_range ? 1u : 0u);
        if (d.in_range) {
            int at_entry = 0;
            for (const GpuPrim& p : got) at_entry += p.ot_entry == d.entry;
            EXPECT_EQ(at_entry, 1);
        }
        for (uint32_t i = 0; i < sp2_spark_count; ++i) EXPECT_EQ(h.read8(sp2_spark(i) + S::delay), 0u);
    }
}

TEST_F(Stage2Sparks, DelaysCountDownWithoutMoving) {
    set(7, {10, 20, 400}, 5, 2, {1, 1, 1});
    set(8, {10, 20, 400}, 0, 2, {1, 1, 1});                    // dead: nothing at all
    h.call(kPass);
    EXPECT_EQ(h.read8(sp2_spark(7) + S::delay), 1u);
    EXPECT_EQ(h.read8(sp2_spark(7) + S::steps), 5u);
    EXPECT_EQ(get(sp2_spark(7)), (Xyz{10, 20, 400}));
    EXPECT_EQ(h.read8(sp2_spark(8) + S::delay), 2u);
    EXPECT_TRUE(lines().empty());
    // Positions wrap at 16 bits.
    set(9, {32767, -32768, 400}, 2, 0, {1, -1, 0});
    h.call(kPass);
    EXPECT_EQ(get(sp2_spark(9)), (Xyz{-32768, 32767, 400}));
}

}  // namespace
}  // namespace sp2test
