// setpiece3's converging streaks: the burst (guest 0x8013EEC0), the streak line pass
// (0x8013F06C) that moves them and draws lines or effect groups, and the shield-raise burst
// (0x80140F68).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_fixture.h"

namespace sp3test {
namespace {

using S = sp3_streak_rec;
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t kOt1 = gv_main + main_rec::buf + frame_buf_rec::size * 1 + frame_buf_rec::ot;   // buffer 1's table

class Stage3Streaks : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        for (uint32_t i = 0; i < sp3_streak_count; ++i) h.write8(sp3_streak(i) + S::life, 0);
        set_view();
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(gv_main + main_rec::buf_index, 1);
        for (uint32_t d = 0; d < 4096; d += 1) h.write32(kOt1 + 4 * d, 0xAB0F0000 | d);
    }
    void streak(uint32_t i, const Xyz& p, uint8_t life, uint8_t kind, uint8_t delay, int16_t focus_dy) {
        const uint32_t s = sp3_streak(i);
        put(s + S::pos, p);
        h.write8(s + S::life, life);
        h.write8(s + S::kind, kind);
        h.write8(s + S::delay, delay);
        h.write16(s + S::focus_dy, static_cast<uint16_t>(focus_dy));
    }
    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
};

// A burst fills all 32 records from five draws each.
TEST_F(Stage3Streaks, BurstsScatterAroundTheObject) {
    for (bool wide : {true, false}) {
        const uint16_t start = wide ? 0x4321 : 0x0BAD;
        set_seed(start);
        put_object(0x12345, -2560, -70000);           // low halves 0x2345 and -4464
        for (uint32_t i = 0; i < sp3_streak_count; ++i) h.write8(sp3_streak(i) + 9, 0x77);
        h.call(kStreakBurst, {gv_sp3_obj, wide ? 3u : 0u});
        const int16_t X = 0x2345, Y = -2560, Z = static_cast<int16_t>(-70000);
        uint16_t s = start;
        auto R = [&s] { s = advance(s); return static_cast<int>(s >> 8); };
        for (uint32_t i = 0; i < sp3_streak_count; ++i) {
            const uint32_t a = sp3_streak(i);
            const int kind = R() & 1, delay = R() & 15, rx = R(), ry = R(), rz = R();
            EXPECT_EQ(h.read8(a + S::life), 32u);
            EXPECT_EQ(h.read8(a + S::kind), static_cast<uint32_t>(kind));
            EXPECT_EQ(h.read8(a + S::delay), static_cast<uint32_t>(delay));
            const Xyz expect = wide ? Xyz{static_cast<int16_t>(X + (rx - 128) * 16), static_cast<int16_t>(Y + ry * 16 - 2638),
                                          static_cast<int16_t>(Z + (rz - 128) * 16)}
                                    : Xyz{static_cast<int16_t>(X + (rx - 128) * 8), static_cast<int16_t>(Y - ry * 4),
                                          static_cast<int16_t>(Z + (rz - 128) * 8)};
            EXPECT_EQ(get(a + S::pos), expect) << i;
            EXPECT_EQ(s16(a + S::focus_dy), wide ? -590 : -64);
            EXPECT_EQ(h.read8(a + 9), 0x77u) << "never written";
        }
        EXPECT_EQ(seed(), s) << "160 draws";
    }
}

// The burst's extremes: R = 0 and R = 255 for x, y and z of the first record.
TEST_F(Stage3Streaks, BurstExtremes) {
    struct Case {
        bool wide;
        uint8_t r;
        Xyz expect;                 // with the object at (1000, -2000, 3000)
    };
    for (const Case& c : {Case{true, 0, {-1048, -4638, 952}}, Case{true, 255, {3032, -558, 5032}},
                          Case{false, 0, {-24, -2000, 1976}}, Case{false, 255, {2016, -3020, 4016}}}) {
        put_object(1000, -2000, 3000);
        // Each of the three position draws of record 0 gives R: find a seed whose draws 3..5
        // all have the upper byte r by stepping the record's draws with stand-in seeds.
        uint16_t s = seed_giving(3, c.r);
        set_seed(s);
        // Only x is certain from this seed; y and z follow from it. Check x, then the rest
        // against the seed's own course.
        h.call(kStreakBurst, {gv_sp3_obj, c.wide ? 1u : 0u});
        uint16_t t = s;
        for (int i = 0; i < 3; ++i) t = advance(t);
        const int rx = t >> 8;
        t = advance(t);
        const int ry = t >> 8;
        t = advance(t);
        const int rz = t >> 8;
        EXPECT_EQ(rx, c.r);
        const Xyz got = get(sp3_streak(0) + S::pos);
        EXPECT_EQ(got.x, c.expect.x);
        EXPECT_EQ(got.y, static_cast<int16_t>(c.wide ? -2000 + ry * 16 - 2638 : -2000 - ry * 4));
        EXPECT_EQ(got.z, static_cast<int16_t>(3000 + (rz - 128) * (c.wide ? 16 : 8)));
    }
}

// A record with delay 3 waits three moves, shows unmoved in the third frame, then moves and
// shows while its life lasts.
TEST_F(Stage3Streaks, DelayThenThirtyTwoMoves) {
    put_object(0, 0, 0);
    streak(0, {800, -800, 800}, 32, 0, 3, -64);
    std::vector<unsigned> shown;
    Xyz at3{};
    for (unsigned f = 1; f <= 36; ++f) {
        const uint32_t before = cursor();
        h.call(kStreakPass, {gv_sp3_obj});
        if (cursor() != before) shown.push_back(f);
        if (f <= 2) {
            EXPECT_EQ(h.read8(sp3_streak(0) + S::delay), 3u - f);
        }
        if (f == 3) at3 = get(sp3_streak(0) + S::pos);
    }
    EXPECT_EQ(at3, (Xyz{800, -800, 800})) << "unmoved while waiting";
    std::vector<unsigned> expect;
    for (unsigned f = 3; f <= 34; ++f) expect.push_back(f);
    EXPECT_EQ(shown, expect);
    EXPECT_EQ(h.read8(sp3_streak(0) + S::life), 0u);
}

// One pass over chosen records: the easing, the packets, the groups and the depth limit.
TEST_F(Stage3Streaks, LinesGroupsAndTheDepthLimit) {
    put_object(0, 100, 3000);
    streak(0, {-1, 100, 3000}, 5, 0, 0, -64);       // eases to x 0 (toward zero)
    streak(1, {1, 100 - 64 + 8, 3000}, 5, 0, 0, -64);
    streak(2, {400, 0, 3000}, 5, 1, 0, -64);         // an effect group instead
    streak(3, {0, 0, 0}, 0, 0, 0, 0);                // idle
    h.call(kStreakPass, {gv_sp3_obj});
    EXPECT_EQ(get(sp3_streak(0) + S::pos), (Xyz{0, 92, 3000}));
    EXPECT_EQ(get(sp3_streak(1) + S::pos), (Xyz{0, 43, 3000}));
    EXPECT_EQ(h.read8(sp3_streak(0) + S::life), 4u);
    // Two packets, both at depth (3000 + 1000) / 4 = 1000: the second in front of the first.
    EXPECT_EQ(cursor(), kPackets + 48);
    const uint32_t d = 1000;
    EXPECT_EQ(h.read32(kOt1 + 4 * d), 0xAB000000u | ((kPackets + 24) & 0xFFFFFF)) << "its top byte kept";
    EXPECT_EQ(h.read32(kPackets + 24), 0x05000000u | (kPackets & 0xFFFFFF));
    EXPECT_EQ(h.read32(kPackets), 0x050F0000u | d);
    const uint32_t words[5] = {0xE1000220, 0x52A05A28, 0, 0x001E140A, 0};
    for (uint32_t k : {1u, 2u, 4u}) EXPECT_EQ(h.read32(kPackets + 4 * k), words[k - 1]) << k;
    // Screen words: the streak (0, 92) and the focus (0, 100 - 64) at z 4000 and h 1000.
    EXPECT_EQ(h.read32(kPackets + 12), static_cast<uint32_t>(23 << 16));
    EXPECT_EQ(h.read32(kPackets + 20), static_cast<uint32_t>(9 << 16));
    const auto g = sp->of(res_spawn_effect_group);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].args[0], 0xCFu);
    EXPECT_EQ(g[0].args[1], sp3_streak(2));
    EXPECT_EQ(g[0].args[2], gv_sp3_fx_params);
    EXPECT_EQ(g[0].args[3], 0u);
}

// A first streak outside depths 1..4095 ends the drawing; at 4095 it and the rest are drawn.
TEST_F(Stage3Streaks, AStreakOutsideTheTableEndsTheDrawing) {
    struct Case {
        const char* what;
        int16_t z;                // eased to 7/8 of it toward the object at z 0; the view adds 1000
        bool drawn;
    };
    const Case cases[] = {
        {"behind the view: depth 0", -2000, false},
        {"depth 4095, the table's last entry", 17578, true},    // eased 15380: SZ3 16380
        {"depth 4096", 17582, false},                           // eased 15384: SZ3 16384
    };
    put_object(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        sp->calls.clear();
        streak(0, {0, 0, c.z}, 5, 0, 0, 0);
        streak(1, {0, 0, 3000}, 5, 0, 0, 0);
        streak(2, {0, 0, 3000}, 5, 1, 0, 0);
        h.call(kStreakPass, {gv_sp3_obj});
        if (c.drawn) {
            EXPECT_EQ(cursor(), kPackets + 48) << "the lines of records 0 and 1";
            EXPECT_EQ(h.read32(kOt1 + 4 * 4095), 0xAB000000u | (kPackets & 0xFFFFFF));
            EXPECT_EQ(sp->of(res_spawn_effect_group).size(), 1u);
        } else {
            EXPECT_EQ(cursor(), kPackets) << "written back unchanged";
            EXPECT_TRUE(sp->of(res_spawn_effect_group).empty());
        }
        EXPECT_EQ(h.read8(sp3_streak(2) + S::life), 4u) << "every record was moved";
        EXPECT_EQ(get(sp3_streak(1) + S::pos).z, 2625);
    }
}

// The shield-raise burst: area effects, the volley, shield and timer before the small burst,
// the shake and the sounds.
TEST_F(Stage3Streaks, ShieldRaiseBurst) {
    put(gv_sp3_fx_point, {10, -200, 30});
    put_object(10, -72, 30);
    h.write16(obj(sp3_obj_rec::shield), 0);
    h.write16(obj(sp3_obj_rec::timer), 0xFFFF);
    h.call(kShieldBurst, {gv_sp3_obj, gv_sp3_fx_point});
    const auto areas = sp->of(res_start_area_effect);
    ASSERT_EQ(areas.size(), 3u);
    for (const auto& a : areas) {
        EXPECT_EQ(std::vector<uint32_t>(a.args.begin(), a.args.begin() + 4), (std::vector<uint32_t>{gv_sp3_fx_point, 0, 0x101, 0x800}));
    }
    EXPECT_EQ(calls(kVolley).at(0).arg(0), gv_sp3_fx_point);
    EXPECT_EQ(sp->of(res_spawn_effect_group).size(), 32u);
    EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), 15);
    EXPECT_EQ(s16(obj(sp3_obj_rec::timer)), 30);
    const auto b = calls(kStreakBurst);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].arg(0), gv_sp3_obj);
    EXPECT_EQ(b[0].arg(1), 0u);
    EXPECT_EQ(s16(sp3_streak(0) + S::focus_dy), -64);
    for (const WriteRecord& w : h.writes_in(obj(sp3_obj_rec::timer), obj(sp3_obj_rec::shield) + 2)) EXPECT_LT(w.seq, b[0].seq);
    EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x27, 0x92}));
    EXPECT_EQ(order_of({kVolley, kStreakBurst, res_shake_camera, res_play_sound}),
              (std::vector<uint32_t>{kVolley, kStreakBurst, res_shake_camera, res_play_sound, res_play_sound}));
}

}  // namespace
}  // namespace sp3test
