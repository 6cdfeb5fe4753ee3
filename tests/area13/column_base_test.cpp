// area13's column base: its exports, the set-up with the segments, the shot pool and the
// column record, the frame's steps, each state block, the drop's landings, and the five
// subroutines (hit signal, spawner, settling, spin step, defeat events), each by a table of
// cases.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area13/column_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a13test;

namespace {

constexpr uint32_t kLoopCode = 0x70B0;

// The seed that advances (seed 5 + 1) to `next`.
constexpr uint16_t seed_before(uint16_t next) { return static_cast<uint16_t>((next - 1u) * 0xCCCDu); }

class ColumnBase : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        svc->object_kinds[segment_kind] = {};
        base = place_base(2, 3);
        h.write8(base + actor_rec::sound, 0xFF);
    }
    void run() {
        forget();
        h.call(base_update, {base});
    }
    uint8_t base_state() { return h.read8(base + actor_rec::state); }
    uint8_t countdown() { return h.read8(base + actor_rec::hit_count); }
    uint32_t base = 0;
};

TEST_F(ColumnBase, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {base_update,
                             {0x8013E8E0, 0x8013E904, 0x8013E91C, 0x8013E94C, 0x8013E970, 0x8013E9C0, 0x8013E9D8,
                              0x8013E9EC, 0x8013EA04, 0x8013EA14, 0x8013EA74, 0x8013EA80, 0x8013EA9C, 0x8013EAB0,
                              0x8013EB1C, 0x8013EB5C, 0x8013EB90, 0x8013E9A4, 0x8013E9E0, 0x8013E9FC, 0x8013EA0C,
                              0x8013EAA4}});
    expect_exports(*module, {base_hit_signal, {0x8013E6E0, 0x8013E6EC, 0x8013E714, 0x8013E71C, 0x8013E72C, 0x8013E734,
                                               0x8013E73C}});
    expect_exports(*module, {segments_spawn, {0x8013E798, 0x8013E7D8}});
    expect_exports(*module, {segments_settle, {}});
    expect_exports(*module, {column_spin_step, {}});
    expect_exports(*module, {column_defeat_events, {0x8013DF20, 0x8013DF30}});
    expect_refused_entry(h, base_update, 0x8013E870, base_update);
    expect_body_entry(0x8013E8E0, 0x8013E8A0, false);      // the set-up's first block: plain entry only
    expect_body_entry(0x8013E8E0, 0x8013EB54, true);
    expect_refused_entry(h, base_hit_signal, 0x8013E684, base_hit_signal);
    expect_body_entry(0x8013E6E0, 0x8013E6A4, false);
    // The destroyed path up to its first call is the plain entry's alone; the body holds the
    // blocks that follow its return points.
    for (uint32_t pc : {0x8013E6F4u, 0x8013E70Cu, 0x8013E724u}) expect_body_entry(0x8013E6E0, pc, false);
    expect_body_entry(0x8013E6E0, 0x8013E73C, true);
    expect_refused_entry(h, segments_spawn, 0x8013E750, segments_spawn);
    expect_body_entry(0x8013E798, 0x8013E74C, false);
    expect_body_entry(0x8013E798, 0x8013E7B0, true);
    expect_refused_entry(h, segments_settle, 0x8013E604, segments_settle);
    expect_refused_entry(h, column_spin_step, 0x8013E814, column_spin_step);
    expect_refused_entry(h, column_defeat_events, 0x8013DF0C, column_defeat_events);
    expect_refused_entry(h, 0x8013DF20, 0x8013DF08, 0x8013DF20);
}

// The first call: the kind's fields, the segments, the column record's six words, the shot
// pool freed and its routine registered, the placement call only with a spawn parameter;
// then the frame, whose watch block finds the player away (answer 0).
TEST_F(ColumnBase, SetUpBuildsTheColumnAndRunsTheFirstFrame) {
    for (uint16_t spawn_param : {0, 7}) {
        SCOPED_TRACE(spawn_param);
        base = place_base(2, 0, false);
        h.write32(base + actor_rec::flags, 0x80001001u);
        h.write16(base + actor_rec::spawn_param, spawn_param);
        h.write8(gv_spawn_count, 2);
        for (int16_t f = 0; f < 0x24; f += 4) set_col(f, 1000 + f);
        for (unsigned i = 0; i < 33; ++i) h.write8(shot(i) + 0x10, 5);
        svc->registered.clear();
        run();
        EXPECT_EQ(s16(base + actor_rec::shadow_size), 50);
        EXPECT_EQ(s16(base + actor_rec::turn_rate), 91);
        EXPECT_EQ(h.read8(base + actor_rec::res_param2), 16u);
        EXPECT_EQ(s16(base + actor_rec::radius), 200);
        EXPECT_EQ(s16(base + actor_rec::height), 300);
        EXPECT_EQ(h.read8(base + actor_rec::sound), 0xFFu);
        EXPECT_EQ(h.read32(base + actor_rec::flags), 0x80000009u);
        EXPECT_EQ(h.read8(base + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(base + actor_rec::anim_frame), 60u);
        for (int16_t f : {column_rec::mode, column_rec::hit_signal, column_rec::hit_wait, column_rec::unused_1c,
                          column_rec::spin, column_rec::spin_boost})
            EXPECT_EQ(col(f), 0) << f;
        EXPECT_EQ(col(column_rec::drop_speed), 1008);
        EXPECT_EQ(col(column_rec::drop_y), 1012);
        EXPECT_EQ(col(column_rec::hit_index), 1016);
        for (unsigned i = 0; i < 32; ++i) EXPECT_EQ(shot_life(i), 0) << i;
        EXPECT_EQ(shot_life(32), 5) << "the byte past the pool is left";
        EXPECT_EQ(svc->registered, std::vector<uint32_t>{column_shot_mover});
        std::vector<uint32_t> want{segments_spawn, res_spawn_object, res_spawn_object, area13_shots::reset,
                                   res_register_routine};
        if (spawn_param) want.push_back(res_actor_init_free);
        for (uint32_t pc : {res_actor_begin_frame, base_hit_signal, res_test_player_near_point, res_run_actor_timer})
            want.push_back(pc);
        EXPECT_EQ(h.call_sequence(), want);
        if (spawn_param) {
            expect_calls(h.calls_to(res_actor_init_free), {{res_actor_init_free, {base, 1}}});
        }
        expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {base, 200}}});
        EXPECT_EQ(base_state(), 2u);
        EXPECT_EQ(countdown(), 30u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Every frame: hit_wait counted down while non-zero.
TEST_F(ColumnBase, EachFrameCountsTheHitWaitDown) {
    const struct {
        int32_t before, after;
    } cases[] = {{2, 1}, {1, 0}, {0, 0}, {-1, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        set_col(column_rec::hit_wait, c.before);
        run();
        EXPECT_EQ(col(column_rec::hit_wait), c.after);
    }
}

// The watch and wake blocks: the player test at the base's position, the 30-frame wait, the
// looping sound once it has run out.
TEST_F(ColumnBase, WatchAndWakeBlocksStartTheSpinAfterThePlayerTest) {
    h.write8(base + actor_rec::state, 1);
    put3(base + actor_rec::pos, 0x12345, -600, 70000);
    svc->answer(res_test_player_near_point, {1});
    run();
    EXPECT_EQ(base_state(), 1u);
    const auto near = h.calls_to(res_test_player_near_point);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].a[0], base);
    EXPECT_EQ(near[0].a[1], 0x12345u);
    EXPECT_EQ(near[0].a[2], static_cast<uint32_t>(-600));
    EXPECT_EQ(near[0].a[3], 70000u);
    EXPECT_EQ(near[0].stack[0], 0x300u);
    run();
    EXPECT_EQ(base_state(), 2u);
    EXPECT_EQ(countdown(), 30u);
    for (unsigned n = 1; n < 30; ++n) run();
    EXPECT_EQ(base_state(), 2u) << "29 frames of the wait";
    EXPECT_TRUE(loops_started(*svc).empty());
    run();
    EXPECT_EQ(base_state(), 3u);
    EXPECT_EQ(args(res_start_loop_sound, 0), std::vector<uint32_t>{kLoopCode});
    // spinning from then on
    run();
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, base_hit_signal, column_spin_step}));
    EXPECT_EQ(col(column_rec::spin), 34);
}

// The strike block: the spin, sound 177 on frames counted in fives when the advanced seed's
// bit 8 is set, and the end of the 20-frame timer.
TEST_F(ColumnBase, StrikeBlockSpinsPlaysOnRandomFifthFramesAndEnds) {
    struct Case {
        uint32_t frame;
        uint16_t next_seed;             // the seed after an advance
        bool advances, sound;
        uint8_t countdown;              // before the frame
        bool ends;
    };
    const Case cases[] = {
        {10, 0x0100, true, true, 5, false},
        {10, 0x00FF, true, false, 5, false},
        {10, 0xFEFF, true, false, 5, false},
        {0, 0x0300, true, true, 5, false},
        {11, 0x0100, false, false, 5, false},
        {0xFFFFFFFE, 0x0100, false, false, 5, false},   // the whole word counts, unsigned
        {0xFFFFFFFF, 0x0100, true, true, 5, false},
        {12, 0x0100, false, false, 1, true},
        {12, 0x0100, false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " seed " << c.next_seed);
        h.write8(base + actor_rec::state, 4);
        h.write8(base + actor_rec::sound, 0xFF);
        h.write8(base + actor_rec::hit_count, c.countdown);
        set_col(column_rec::mode, 1);
        set_col(column_rec::spin, 0);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        const uint16_t before = seed_before(c.next_seed);
        h.write16(gv_rand_seed, before);
        run();
        EXPECT_EQ(col(column_rec::spin), 34);
        EXPECT_EQ(h.read16(gv_rand_seed), c.advances ? c.next_seed : before);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{177} : std::vector<uint32_t>{});
        EXPECT_EQ(base_state(), c.ends ? 3u : 4u);
        EXPECT_EQ(col(column_rec::mode), c.ends ? 0 : 1);
        EXPECT_EQ(loops_started(*svc).size(), c.ends ? 1u : 0u);
    }
}

// A drop from speed 0 and fall 0: landings on the 12th, 17th, 18th and 19th frame after the
// timer ran out, at speeds 48, 8, 2 and 4; bounces -12, -2 and 0; the fourth ends the drop.
TEST_F(ColumnBase, DropLandsFourTimesAndEndsWithAFasterSpin) {
    h.write8(base + actor_rec::state, 5);
    h.write8(base + actor_rec::timer, 0);
    h.write8(base + actor_rec::hit_count, 2);
    h.write8(gv_spawn_count, 2);
    set_col(column_rec::mode, 2);
    set_col(column_rec::drop_speed, 0);
    set_col(column_rec::drop_y, 0);
    set_col(column_rec::spin_boost, 4);
    set_col(column_rec::hit_wait, 0);
    run();
    EXPECT_EQ(col(column_rec::drop_speed), 0) << "the timer still running";
    h.write8(base + actor_rec::hit_count, 0);
    struct Landing {
        unsigned frame;
        int32_t speed_at, bounce;
    };
    const Landing landings[] = {{12, 48, -12}, {17, 8, -2}, {18, 2, 0}, {19, 4, 4}};
    unsigned frame = 0;
    for (unsigned k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Landing& l = landings[k];
        while (frame + 1 < l.frame) {
            run();
            ++frame;
            EXPECT_LT(col(column_rec::drop_y), 280);
            EXPECT_TRUE(sounds().empty());
        }
        run();
        ++frame;
        EXPECT_EQ(col(column_rec::drop_y), 280);
        EXPECT_EQ(h.read8(base + actor_rec::timer), k + 1);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{177});
        EXPECT_EQ(col(column_rec::drop_speed), l.bounce) << "speed " << l.speed_at;
    }
    EXPECT_EQ(base_state(), 3u);
    EXPECT_EQ(col(column_rec::mode), 0);
    EXPECT_EQ(col(column_rec::hit_wait), 2);
    EXPECT_EQ(col(column_rec::spin_boost), 6);
    EXPECT_EQ(args(res_start_loop_sound, 0), std::vector<uint32_t>{kLoopCode});
    // the wait set at the end counts down on the next two frames
    run();
    EXPECT_EQ(col(column_rec::hit_wait), 1);
    run();
    EXPECT_EQ(col(column_rec::hit_wait), 0);
}

// A bounce divides toward zero; a fall that stays at 279 is no landing.
TEST_F(ColumnBase, BounceSpeedsDivideTowardZero) {
    const struct {
        int32_t speed;                  // before the frame's + 4
        int32_t bounce;
        int32_t drop_y = 279;
    } cases[] = {{-2, 0}, {-1, 0}, {0, -1}, {3, -1}, {4, -2}, {276, -70},
                 {-11, 1, 300}, {-12, 2, 300}, {-7, 0, 300}, {-4, 0, 279}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        h.write8(base + actor_rec::state, 5);
        h.write8(base + actor_rec::timer, 1);
        h.write8(base + actor_rec::hit_count, 0);
        h.write8(gv_spawn_count, 1);
        set_col(column_rec::drop_speed, c.speed);
        set_col(column_rec::drop_y, c.drop_y);
        run();
        const bool lands = c.speed + 4 + c.drop_y >= 280;
        EXPECT_EQ(col(column_rec::drop_speed), c.bounce);
        EXPECT_EQ(col(column_rec::drop_y), lands ? 280 : 279);
        EXPECT_EQ(h.read8(base + actor_rec::timer), lands ? 2u : 1u);
        EXPECT_EQ(sounds().size(), lands ? 1u : 0u);
    }
}

// The drop block with no segment left: the defeat events, mode 0, state 3, no looping sound.
TEST_F(ColumnBase, DropWithNoSegmentLeftPostsTheDefeatEvents) {
    h.write8(base + actor_rec::state, 5);
    h.write8(base + actor_rec::hit_count, 0);
    h.write8(gv_spawn_count, 0);
    set_col(column_rec::mode, 2);
    set_col(column_rec::drop_y, 100);
    run();
    EXPECT_EQ(events(), (std::vector<uint32_t>{4, 3, 0, 7, 0x11, 0}));
    EXPECT_EQ(base_state(), 3u);
    EXPECT_EQ(col(column_rec::mode), 0);
    EXPECT_EQ(col(column_rec::drop_y), 100);
    EXPECT_TRUE(loops_started(*svc).empty());
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, base_hit_signal, res_run_actor_timer,
                                                        column_defeat_events, res_post_event, res_post_event}));
    // the timer still running: nothing
    h.write8(base + actor_rec::state, 5);
    h.write8(base + actor_rec::hit_count, 3);
    run();
    EXPECT_TRUE(svc->stage->of(res_post_event).empty());
}

// States outside the table run no block; a foreign table word leaves to the host.
TEST_F(ColumnBase, StatesOutsideTheTableRunNoBlockAndForeignWordsLeave) {
    for (uint8_t st : {0, 6}) {
        h.write8(base + actor_rec::state, st);
        run();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, base_hit_signal}));
    }
    constexpr uint32_t kForeign = 0x80170000;
    h.ends_run_at(kForeign, "foreign case");
    h.write32(base_state_table + 4 * 2, kForeign);
    h.write8(base + actor_rec::state, 3);
    run();
    EXPECT_EQ(h.calls_to(kForeign).size(), 1u);
    EXPECT_TRUE(h.calls_to(column_spin_step).empty());
}

// The hit signal: cleared, then by the mode a strike, a drop or the defeat's timer, each
// stopping the looping sound.
TEST_F(ColumnBase, HitSignalStartsTheStrikeTheDropOrTheDefeat) {
    struct Case {
        const char* what;
        int32_t signal, mode;
        uint8_t count;
        uint8_t state_after, countdown_after;
        std::vector<uint32_t> calls;
    };
    const Case cases[] = {
        {"no signal", 0, 1, 2, 3, 9, {}},
        {"mode 0", 1, 0, 2, 3, 9, {}},
        {"mode 3", 1, 3, 2, 3, 9, {}},
        {"struck", 1, 1, 2, 4, 20, {res_run_actor_timer, res_play_actor_sound, base_loop_stop, res_stop_loop_sound}},
        {"destroyed", 1, 2, 2, 5, 5, {res_run_actor_timer, segments_settle, base_loop_stop, res_stop_loop_sound}},
        {"the last destroyed", 1, 2, 0, 5, 80,
         {res_run_actor_timer, res_enter_actor_state, base_loop_stop, res_stop_loop_sound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(base + actor_rec::state, 3);
        h.write8(base + actor_rec::hit_count, 9);
        h.write8(base + actor_rec::timer, 3);
        h.write8(base + actor_rec::sound, 6);
        h.write8(gv_spawn_count, c.count);
        svc->set_actor_count(0);
        set_col(column_rec::hit_signal, c.signal);
        set_col(column_rec::mode, c.mode);
        forget();
        h.call(base_hit_signal, {base});
        EXPECT_EQ(col(column_rec::hit_signal), 0);
        EXPECT_EQ(col(column_rec::mode), c.mode);
        EXPECT_EQ(base_state(), c.state_after);
        EXPECT_EQ(countdown(), c.countdown_after);
        EXPECT_EQ(h.call_sequence(), c.calls);
        EXPECT_EQ(h.read8(base + actor_rec::timer), c.mode == 2 && c.count ? 0u : 3u) << "the landing count";
        if (!c.calls.empty()) {
            EXPECT_EQ(h.read8(base + actor_rec::sound), 0xFFu);
            expect_calls(h.calls_to(res_stop_loop_sound), {{res_stop_loop_sound, {6}}});
        }
        EXPECT_EQ(sounds(), c.state_after == 4 ? std::vector<uint32_t>{177} : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The spawner: one segment for a count of 0 or 1, else as many as the count, 280 apart from
// 170 above the base, numbered from the bottom, the base's own index handed over.
TEST_F(ColumnBase, SpawnerStacksTheSegmentsAboveTheBase) {
    for (uint8_t count : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(int(count));
        for (unsigned s = 3; s < 16; ++s) h.write8(actor_slot(s) + actor_rec::timer, 0xEE);
        svc->spawned.clear();
        h.write8(gv_spawn_count, count);
        put3(base + actor_rec::pos, 500, -100, 700);
        forget();
        h.call(segments_spawn, {base});
        const unsigned n = count < 2 ? 1 : count;
        const auto spawns = svc->of(res_spawn_object);
        ASSERT_EQ(spawns.size(), n);
        ASSERT_EQ(svc->spawned.size(), n);
        for (unsigned i = 0; i < n; ++i) {
            EXPECT_EQ(spawns[i].args[0], segment_kind);
            EXPECT_EQ(spawns[i].points.at(0), (ActorService::Point{500, -270 - 280 * static_cast<int32_t>(i), 700}));
            EXPECT_EQ(svc->spawned[i].param, 2);
            EXPECT_EQ(h.read8(svc->spawned[i].actor + actor_rec::timer), i);
            EXPECT_EQ(h.read8(svc->spawned[i].actor + actor_rec::offset_ca), 2u);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        for (unsigned s = 0; s < 16; ++s)
            if (s != 2 && svc->live(s)) svc->place(s, 0);   // the table's entries freed again
        for (unsigned s = 0; s < 16; ++s)
            if (s != 2) h.write8(actor_slot(s) + actor_rec::type, 0);
    }
}

// The settling: standing segments among the area's entries take their height as home y.
TEST_F(ColumnBase, SettlingSetsEachStandingSegmentsHomeToItsHeight) {
    struct Entry {
        uint8_t type;
        uint32_t flags;
        bool settles;
    };
    const Entry entries[] = {{0x1A, 0x10, true}, {0x1A, 0x00, false}, {0x1B, 0x10, false}, {0x1A, 0xFFFFFFFF, true},
                             {0x1A, 0x10, true}};
    for (int16_t n : {5, 4, 0, -1}) {
        SCOPED_TRACE(n);
        for (unsigned i = 0; i < 5; ++i) {
            const uint32_t e = actor_slot(i);
            h.write8(e + actor_rec::type, entries[i].type);
            h.write32(e + actor_rec::flags, entries[i].flags);
            h.write32(e + kPosY, 0x10000u * i + 0x8000u + i);
            set16(e + kHomeY, -1);
        }
        svc->set_actor_count(n);
        h.call(segments_settle);
        for (unsigned i = 0; i < 5; ++i)
            EXPECT_EQ(h.read16(actor_slot(i) + kHomeY), entries[i].settles && static_cast<int>(i) < n ? 0x8000u + i : 0xFFFFu)
                << i;
    }
}

// The spin step: (boost + 3) degrees in 1/4096 turns, the sum's remainder keeping its sign.
TEST_F(ColumnBase, SpinStepAdvancesByThreePlusTheBoostInDegrees) {
    const struct {
        int32_t spin, boost, after;
    } cases[] = {{0, 0, 34},       {0, 2, 56},     {0, 4, 79},        {0, 6, 102},     {4090, 0, 28},
                 {4061, 0, 4095},  {4062, 0, 0},   {-44, 0, -10},     {-5000, 0, -870}, {0, -3, 0},
                 {0, -4, -11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spin << " boost " << c.boost);
        set_col(column_rec::spin, c.spin);
        set_col(column_rec::spin_boost, c.boost);
        EXPECT_EQ(static_cast<int32_t>(h.call(column_spin_step)), c.after);
        EXPECT_EQ(col(column_rec::spin), c.after);
    }
}

TEST_F(ColumnBase, DefeatEventsPostBothEvents) {
    h.call(column_defeat_events);
    EXPECT_EQ(events(), (std::vector<uint32_t>{4, 3, 0, 7, 0x11, 0}));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
