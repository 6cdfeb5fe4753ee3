// The hit meter's state: the per-frame update (0x8010E390) and the reset (0x8010DC54), run
// from region_main, with hits entered through region_main's hit statistics (0x80110534).
// The divisors are decimal (meter_fixture.h).
#include "meter_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace num = region_hud_number_rec;

struct State {
    int16_t target = 0, value = 0, speed = 0, hold = 0, peak = 0, last_peak = 0, last_hold = 0;
    int16_t delay = 0, flash = 0, hits = 0, best = 0, best_hits = 0;
};

class MeterState : public MeterHost {
protected:
    void put(const State& s) {
        const std::pair<uint32_t, int16_t> words[] = {
            {gv_meter_target, s.target}, {gv_meter_value, s.value},     {gv_meter_speed, s.speed},
            {gv_meter_hold, s.hold},     {gv_meter_peak, s.peak},       {gv_meter_last_peak, s.last_peak},
            {gv_meter_last_hold, s.last_hold}, {gv_record_delay, s.delay}, {gv_record_flash, s.flash},
            {gv_hit_count, s.hits},      {gv_param16, s.best},          {gv_param18, s.best_hits}};
        for (const auto& w : words) h.write16(w.first, static_cast<uint16_t>(w.second));
    }
    State get() {
        State s;
        s.target = static_cast<int16_t>(s16_at(gv_meter_target));
        s.value = static_cast<int16_t>(s16_at(gv_meter_value));
        s.speed = static_cast<int16_t>(s16_at(gv_meter_speed));
        s.hold = static_cast<int16_t>(s16_at(gv_meter_hold));
        s.peak = static_cast<int16_t>(s16_at(gv_meter_peak));
        s.last_peak = static_cast<int16_t>(s16_at(gv_meter_last_peak));
        s.last_hold = static_cast<int16_t>(s16_at(gv_meter_last_hold));
        s.delay = static_cast<int16_t>(s16_at(gv_record_delay));
        s.flash = static_cast<int16_t>(s16_at(gv_record_flash));
        s.hits = static_cast<int16_t>(s16_at(gv_hit_count));
        s.best = static_cast<int16_t>(s16_at(gv_param16));
        s.best_hits = static_cast<int16_t>(s16_at(gv_param18));
        return s;
    }
    void update() { h.call(rg_meter_update, {}); }
    void hit(int16_t v) { h.call(rg_hit_statistics, {static_cast<uint16_t>(v)}); }
    struct Number {
        int32_t value;
        std::array<uint32_t, 4> digits;
        bool operator==(const Number&) const = default;
    };
    Number number(uint32_t rec) {
        return {s16_at(rec + num::value),
                {h.read8(rec + 2), h.read8(rec + 3), h.read8(rec + 4), h.read8(rec + 5)}};
    }
};

TEST_F(MeterState, Exports) {
    for (uint32_t pc : {rg_meter_update, rg_meter_reset}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

TEST_F(MeterState, TargetHoldsThenDecays) {
    struct Case {
        int16_t target, hold;
        int16_t target_after, hold_after;
    };
    const Case cases[] = {
        {800, 16, 800, 15},
        {800, 1, 800, 0},      // the hold runs out: the target stays this frame
        {800, 0, 696, 0},      // 800 - 4 - 100
        {12, 0, 7, 0},         // 12 - 4 - 1
        {4, 0, 0, 0},          // 0: the last value the decay reaches by itself
        {3, 0, 0, 0},          // -1 held at 0
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " hold " << c.hold);
        put({.target = c.target, .value = c.target, .hold = c.hold});
        update();
        EXPECT_EQ(get().target, c.target_after);
        EXPECT_EQ(get().hold, c.hold_after);
    }
}

TEST_F(MeterState, PushTowardTheTargetLiesWithin32To128) {
    // From rest (speed 0) with the target held: the push a gives the speed a - (a >> 3).
    struct Case {
        int16_t d;   // target - value
        int16_t push;
    };
    const Case cases[] = {
        {177, 32},    // ((177 + 15) >> 3) + 8 = 32: the smallest push reached by itself
        {176, 32},    // 31: raised to 32
        {952, 128},   // 128: the largest reached by itself
        {953, 128},   // 129: held at 128
        {30000, 128},
        {-185, -32},  // (-185 >> 3) - 8 = -32
        {-184, -32},  // -31: pushed to -32
        {-960, -128},
        {-961, -128}, // -129
        {-30000, -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d);
        put({.target = static_cast<int16_t>(1000 + c.d / 2), .value = static_cast<int16_t>(1000 + c.d / 2 - c.d), .hold = 5});
        update();
        const int16_t speed = static_cast<int16_t>(c.push - (c.push >> 3));
        EXPECT_EQ(get().speed, speed);
        EXPECT_EQ(get().value, static_cast<int16_t>(1000 + c.d / 2 - c.d + speed)) << "not settled: the needle moves";
    }
}

TEST_F(MeterState, NeedleSettlesWhenDifferenceAndSpeedAreWithin32And33) {
    struct Case {
        int16_t d, speed;
        bool settles;
        int16_t speed_after;
    };
    const Case cases[] = {
        {0, 0, true, 0},       // the push of 32 still comes; the speed 28 lies within
        {33, 0, true, 0},
        {34, 0, false, 28},
        {-32, 0, true, 0},
        {-33, 0, false, -28},
        {0, 5, true, 0},       // 37 - 4 = 33
        {0, 6, false, 34},     // 38 - 4 = 34
        {0, -69, true, 0},     // -37 - (-5) = -32
        {0, -70, false, -33},  // -38 - (-5) = -33
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " speed " << c.speed);
        put({.target = 500, .value = static_cast<int16_t>(500 - c.d), .speed = c.speed, .hold = 3});
        update();
        const State s = get();
        EXPECT_EQ(s.speed, c.speed_after);
        EXPECT_EQ(s.value, c.settles ? 500 : static_cast<int16_t>(500 - c.d + c.speed_after));
    }
}

TEST_F(MeterState, PeaksAndTheBest) {
    struct Case {
        const char* name;
        State before;
        int16_t peak, last_peak, last_hold, best, delay;
    };
    const Case cases[] = {
        // settled at 600 (d = 0, speed 0) so that value = 600 after the update; a hold of 1 runs
        // out in step 1, before the last peak looks at it, and keeps the target this frame
        {"a held hit raises the last peak", {.target = 600, .value = 600, .hold = 4, .peak = 500, .last_peak = 100, .last_hold = 3, .best = 2000},
         600, 600, 89, 2000, 0},
        {"no hit held: the last peak only keeps its hold", {.target = 600, .value = 600, .hold = 1, .peak = 700, .last_peak = 100, .last_hold = 3, .best = 2000},
         700, 100, 2, 2000, 0},
        {"the hold out: the last peak follows", {.target = 600, .value = 600, .hold = 1, .peak = 700, .last_peak = 900, .last_hold = 0, .best = 2000},
         700, 600, 0, 2000, 0},
        {"equal is no rise", {.target = 600, .value = 600, .hold = 2, .peak = 600, .last_peak = 600, .last_hold = 5, .best = 600},
         600, 600, 4, 600, 0},
        {"a new best", {.target = 600, .value = 600, .hold = 2, .peak = 0, .last_peak = 0, .last_hold = 0, .best = 599},
         600, 600, 89, 600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.before);
        update();
        const State s = get();
        EXPECT_EQ(s.value, 600);
        EXPECT_EQ(s.peak, c.peak);
        EXPECT_EQ(s.last_peak, c.last_peak);
        EXPECT_EQ(s.last_hold, c.last_hold);
        EXPECT_EQ(s.best, c.best);
        EXPECT_EQ(s.delay, c.delay);
    }
}

TEST_F(MeterState, RecordFlashStartsAfterItsDelay) {
    struct Case {
        int16_t delay, flash;
        int16_t delay_after, flash_after;
    };
    const Case cases[] = {
        {1, 0, 0, 127},      // a new best count this frame: the flash starts at once
        {2, 0, 1, 0},
        {0, 50, 0, 49},
        {0, 1, 0, 0},
        {0, 0, 0, 0},
        {1, 9, 0, 127},      // a restart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " flash " << c.flash);
        put({.delay = c.delay, .flash = c.flash, .best = 100});
        update();
        EXPECT_EQ(get().delay, c.delay_after);
        EXPECT_EQ(get().flash, c.flash_after);
    }
}

TEST_F(MeterState, ABestPeakRisingOverFramesFlashesOnceItStops) {
    put({.best = 0});
    hit(2000);
    psxhost::Recorded<int16_t> delays{"the delays of the frames"}, flashes{"the flashes of the frames"};
    for (int f = 0; f < 40; ++f) {
        update();
        delays.push_back(get().delay);
        flashes.push_back(get().flash);
        if (get().flash != 0) break;
    }
    ASSERT_GE(delays.size(), 3u);
    for (size_t i = 0; i + 1 < delays.size(); ++i) EXPECT_EQ(delays[i], 1) << i;
    EXPECT_EQ(delays.back(), 0);
    EXPECT_EQ(flashes.back(), 127);
    EXPECT_GT(get().best, 0);
    EXPECT_EQ(get().best, get().peak);
}

TEST_F(MeterState, AHitNotAboveTheTargetOnlyCounts) {
    put({.target = 900, .hold = 7, .hits = 4, .best_hits = 10});
    hit(900);
    EXPECT_EQ(get().target, 900);
    EXPECT_EQ(get().hold, 7);
    EXPECT_EQ(get().hits, 5);
    hit(901);
    EXPECT_EQ(get().target, 901);
    EXPECT_EQ(get().hold, 16);
}

TEST_F(MeterState, NumbersShowHalvedPeaksAndWholeCounts) {
    struct Case {
        int16_t last_peak;
        Number last;
    };
    const Case cases[] = {
        {1999, {999, {0, 9, 9, 9}}},
        // The needle swings below 0 once a hit's target has decayed (a hit of 3000, then one
        // of 500 80 frames later, reach -79 at the 116th update) and the last peak, out of
        // its hold, follows it: -79 >> 1 = -40, shown as 40.
        {-79, {40, {0, 0, 4, 0}}},
        {0, {0, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_peak);
        put({.target = 0, .value = 0, .hold = 0, .last_peak = c.last_peak, .last_hold = 5, .hits = 42, .best = 2000,
             .best_hits = 317});
        update();
        EXPECT_EQ(number(gv_meter_num_last), c.last);
        EXPECT_EQ(number(gv_meter_num_hits), (Number{42, {0, 0, 4, 2}}));
        EXPECT_EQ(number(gv_meter_num_best), (Number{1000, {1, 0, 0, 0}}));
        EXPECT_EQ(number(gv_meter_num_best_hits), (Number{317, {0, 3, 1, 7}}));
    }
}

TEST_F(MeterState, NumberConversionShowsAtMost9999) {
    // The hit count as it is converted: its absolute value, held below ten times the first
    // divisor, so that no digit goes past 9.
    struct Case {
        int16_t count;
        int32_t value;
        std::array<uint32_t, 4> digits;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0}},
        {9999, 9999, {9, 9, 9, 9}},       // the largest number the digits hold
        {10000, 10000, {9, 9, 9, 9}},     // held
        {12345, 12345, {9, 9, 9, 9}},
        {32767, 32767, {9, 9, 9, 9}},
        {-32768, -32768, {9, 9, 9, 9}},   // a count past 32767: |-32768| = 32768
        {-1234, 1234, {1, 2, 3, 4}},
        {-9999, 9999, {9, 9, 9, 9}},
        {-10000, 10000, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        put({.hits = c.count});
        update();
        EXPECT_EQ(number(gv_meter_num_hits), (Number{c.value, c.digits}));
    }
}

TEST_F(MeterState, ResetClearsTheMatchAndKeepsTheBest) {
    put({.target = 5, .value = 6, .speed = 7, .hold = 8, .peak = 9, .last_peak = 10, .last_hold = 11, .delay = 1, .flash = 99, .hits = 13,
         .best = 2469, .best_hits = 12});
    h.call(rg_meter_reset, {});
    const State s = get();
    for (int16_t v : {s.target, s.value, s.speed, s.hold, s.peak, s.last_peak, s.last_hold, s.delay, s.flash, s.hits}) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.best, 2469);
    EXPECT_EQ(s.best_hits, 12);
    EXPECT_EQ(number(gv_meter_num_last), (Number{0, {0, 0, 0, 0}}));
    EXPECT_EQ(number(gv_meter_num_hits), (Number{0, {0, 0, 0, 0}}));
    EXPECT_EQ(number(gv_meter_num_best), (Number{1234, {1, 2, 3, 4}}));
    EXPECT_EQ(number(gv_meter_num_best_hits), (Number{12, {0, 0, 1, 2}}));
    // the reset's conversions hold their values too
    h.write16(gv_param18, 20000);
    h.call(rg_meter_reset, {});
    EXPECT_EQ(number(gv_meter_num_best_hits), (Number{20000, {9, 9, 9, 9}}));
}

TEST_F(MeterState, UpdateTouchesOnlyTheMeterAndItsNumbers) {
    put({.target = 300, .value = 10, .hold = 3, .hits = 2, .best = 50, .best_hits = 9});
    h.clear_records();
    update();
    for (const WriteRecord& w : h.writes_in(0x80000000, 0x80200000)) {
        const bool meter = w.addr >= gv_record_delay && w.addr < gv_meter_last_hold + 2;
        const bool best = w.addr == gv_param16 || w.addr == gv_param18;
        const bool numbers = (w.addr >= gv_meter_num_best && w.addr < gv_meter_num_best + 6) ||
                             (w.addr >= gv_meter_num_hits && w.addr < gv_meter_num_hits + 6) ||
                             (w.addr >= gv_meter_num_last && w.addr < gv_meter_num_last + 6) ||
                             (w.addr >= gv_meter_num_best_hits && w.addr < gv_meter_num_best_hits + 6);
        EXPECT_TRUE(meter || best || numbers) << std::hex << w.addr;
    }
}

}  // namespace
