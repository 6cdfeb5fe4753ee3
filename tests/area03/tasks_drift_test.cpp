// area03's drifting platform task: the run out on a drawn slant, the obstacle contacts, the
// pause, the run back with its riders and the restarts.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

// The seed that the draw turns into a new seed with high byte `b` (seed * 5 + 1).
uint16_t seed_for(unsigned b) { return static_cast<uint16_t>(((b << 8) - 1u) * 52429u); }

class Drift : public EntryTaskTest {
protected:
    void SetUp() override {
        EntryTaskTest::SetUp();
        o = entry(6);
        set16(task(5) + task_rec::entry, 6);
        set16(t + task_rec::link, -1);
        set16(t + task_rec::arg, 10);
        set16(t + task_rec::arg_0e, 20);
        set16(t + task_rec::arg_10, 200);
        set16(t + task_rec::work_14, 80);
        set_vec(e + scene_entry_rec::leg_start, {1000, 77, 500});
        set_vec(e + scene_entry_rec::pos, {1000, 77, 500});
        set_vec(e + scene_entry_rec::base_vec, {50, 9, 40});
    }
    // The obstacle at (x, z) with half-sizes (hx, hz), linked through task 5.
    void obstacle(int16_t x, int16_t z, int16_t hx, int16_t hz) {
        set16(t + task_rec::link, 5);
        set_vec(o + scene_entry_rec::pos, {x, 0, z});
        set_vec(o + scene_entry_rec::base_vec, {hx, 0, hz});
    }
    // The platform placed at (x, z) on the step-0 call: timer and slant chosen so.
    void out_at(int16_t timer_after, int16_t slant) {
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, static_cast<int16_t>(timer_after - 10));
        set16(t + task_rec::work_14, slant);
    }
    int16_t ex() { return get16(e + scene_entry_rec::pos); }
    int16_t ez() { return get16(e + scene_entry_rec::pos + 4); }
    psxhost::Recorded<ActorService::Call> sounds() { return of(res_play_sound_at); }
    uint32_t o = 0;
};

TEST_F(Drift, Exports) { expect_exports(*h.modules().front(), {a03_drift_platform, {0x801411F8, 0x80141428}}); }

TEST_F(Drift, RunsOutAlongTheSlantAndKeepsTheModelWithIt) {
    struct Case {
        int16_t timer_before, slant;
        int16_t x, z;
    };
    const Case cases[] = {
        {0, 80, 990, 499},              // 10 * 80 / 800 = 1
        {0, 79, 990, 500},              // 790 / 800 truncates to 0
        {0, -85, 990, 501},             // -850 / 800 truncates toward zero to -1
        {790, 80, 200, 420},            // the end of the run: home.z - slant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer_before);
        clear();
        set16(t + task_rec::timer, c.timer_before);
        set16(t + task_rec::work_14, c.slant);
        EXPECT_EQ(h.call(a03_drift_platform, {t}), 0u);
        EXPECT_EQ(get16(t + task_rec::timer), c.timer_before + 10);
        EXPECT_EQ(ex(), c.x);
        EXPECT_EQ(ez(), c.z);
        EXPECT_EQ(get16(e + scene_entry_rec::pos + 2), 77) << "y untouched";
        EXPECT_EQ(vec_at(m + scene_model_rec::pos), (Vec{c.x, 0, c.z}));
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(step_of(t), 0);
    }
}

TEST_F(Drift, RestartsFromHomeWithANewSlantOncePastTheEnd) {
    struct Case {
        unsigned high_byte;
        int16_t slant;
    };
    const Case cases[] = {{0, -1184}, {127, -264}, {128, 512}, {255, 1432}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high_byte);
        clear();
        h.write16(gv_rand_seed, seed_for(c.high_byte));
        set16(t + task_rec::timer, 801);                 // x 189, below the end 200
        EXPECT_EQ(h.call(a03_drift_platform, {t}), 0u);
        EXPECT_EQ(h.read16(gv_rand_seed) >> 8, c.high_byte) << "advanced once";
        EXPECT_EQ(get16(t + task_rec::work_14), c.slant);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(step_of(t), 0);
        const auto s = sounds();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].args[0], a03_drift_restart_sound);
        EXPECT_EQ(s[0].args[1], e + scene_entry_rec::leg_start);
        // The next call places it one step out from home.
        h.call(a03_drift_platform, {t});
        EXPECT_EQ(ex(), 990);
    }
    // Exactly at the end: no restart.
    clear();
    set16(t + task_rec::timer, 790);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ex(), 200);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Drift, ContactNeedsAStrictOverlapAndIsOneSidedInX) {
    // After the call: E at (990, 499), half-sizes (50, 40).
    struct Case {
        const char* what;
        int16_t ox, oz, ohx, ohz;
        bool contact;
    };
    const Case cases[] = {
        {"z overlap from below", 960, 420, 40, 40, true},
        {"z ranges touch from below", 960, 419, 40, 40, false},     // 419 + 40 = 499 - 40
        {"z overlap from above", 960, 578, 40, 40, true},
        {"z ranges touch from above", 960, 579, 40, 40, false},
        {"x overlap", 901, 499, 40, 40, true},                      // 990 - 901 < 50 + 40
        {"x touch", 900, 499, 40, 40, false},
        {"platform already past O", 2000, 499, 10, 40, true},       // one-sided
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::work_14, 80);
        obstacle(c.ox, c.oz, c.ohx, c.ohz);
        h.call(a03_drift_platform, {t});
        EXPECT_EQ(!sounds().empty(), c.contact);
        EXPECT_EQ(step_of(t) != 0, c.contact);
    }
}

TEST_F(Drift, ASquareContactPausesAndAnOffCentreOneSendsItBackSideways) {
    struct Case {
        const char* what;
        int16_t oz, ohz;
        int16_t step, work16, work14;
    };
    // E ends the call at (990, 499); O at x 960, half x 40. Square: k = (1000 - 960) / 20 = 2,
    // z step (500 - 499) / 2 = 0.
    const Case cases[] = {
        {"centred", 499, 40, 1, 20, 0},
        {"19 off, half 20", 480, 40, 1, 20, 0},
        {"20 off, half 20: off-centre", 479, 40, 2, 10, 10},
        {"20 off on the other side", 519, 40, 2, 10, -10},
        {"half 0, equal z: toward +z", 499, 1, 2, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::work_14, 80);
        obstacle(960, c.oz, 40, c.ohz);
        h.call(a03_drift_platform, {t});
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::work_16), c.work16);
        EXPECT_EQ(get16(t + task_rec::work_14), c.work14);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        const auto s = sounds();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].args[0], a03_drift_contact_sound);
        EXPECT_EQ(s[0].args[1], e);
    }
    // A square contact's z step: (home.z - z) / k, truncated; z at 500 - 10 * 300 / 800 = 497.
    clear();
    set16(t + task_rec::step, 0);
    set16(t + task_rec::timer, 0);
    set16(t + task_rec::work_14, 300);
    set_vec(e + scene_entry_rec::leg_start, {1000, 77, 500});
    set16(t + task_rec::arg_0e, 7);                     // k = 40 / 7 = 5
    obstacle(960, 497, 40, 40);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ez(), 497);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::work_16), 7);
    EXPECT_EQ(get16(t + task_rec::work_14), 0);         // 3 / 5
    set16(t + task_rec::step, 0);
    set16(t + task_rec::timer, 0);
    set16(t + task_rec::work_14, 2000);                 // z 475: (500 - 475) / 5 = 5
    obstacle(960, 475, 40, 40);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(get16(t + task_rec::work_14), 5);
}

TEST_F(Drift, ZeroDivisorsGiveTheGuestQuotients) {
    // home.x equal to the end: timer * slant / 0 is -1 (non-negative) or +1 (negative).
    set16(t + task_rec::arg_10, 1000);
    set16(t + task_rec::work_14, 80);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ez(), 501);
    set16(t + task_rec::work_14, -80);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ez(), 499);
    // Speed back 0 at a square contact: k = -1, the z step (500 - 499) / -1.
    set16(t + task_rec::arg_10, 200);
    set16(t + task_rec::timer, 0);
    set16(t + task_rec::work_14, 80);
    set16(t + task_rec::arg_0e, 0);
    obstacle(960, 499, 40, 40);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::work_14), -1);
}

TEST_F(Drift, PausesThirtyOneCalls) {
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    set16(t + task_rec::work_16, 5);
    for (int i = 1; i <= 30; ++i) {
        h.call(a03_drift_platform, {t});
        ASSERT_EQ(step_of(t), 1) << i;
        ASSERT_EQ(get16(t + task_rec::timer), i);
    }
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(ex(), 1000) << "stood still";
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ex(), 1005);
}

TEST_F(Drift, RunsBackCarryingItsRidersAndRestartsBeyondHome) {
    set16(t + task_rec::step, 2);
    set_vec(e + scene_entry_rec::leg_start, {1010, 77, 500});
    set_vec(e + scene_entry_rec::pos, {980, 77, 499});
    set16(t + task_rec::work_16, 7);
    set16(t + task_rec::work_14, -3);
    h.write32(gv_player + actor_rec::pos, 100);
    h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(-200));
    h.write32(gv_rider2 + actor_rec::pos, 300);
    h.write32(gv_rider2 + actor_rec::pos + 8, 400);
    struct Case {
        int16_t player_touch, rider_touch;
        bool player, rider;
    };
    const Case cases[] = {{3, -1, true, false}, {-1, 3, false, true}, {3, 3, true, true}, {2, 4, false, false}};
    int32_t px = 100, pz = -200, rx = 300, rz = 400;
    int16_t x = 980, z = 499;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player_touch << " " << c.rider_touch);
        set16(kPlayerTouch, c.player_touch);
        set16(kRider2Touch, c.rider_touch);
        h.call(a03_drift_platform, {t});
        x += 7;
        z -= 3;
        EXPECT_EQ(ex(), x);
        EXPECT_EQ(ez(), z);
        EXPECT_EQ(vec_at(m + scene_model_rec::pos), (Vec{x, 0, z}));
        if (c.player) px += 7, pz -= 3;
        if (c.rider) rx += 7, rz -= 3;
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_player + actor_rec::pos)), px);
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_player + actor_rec::pos + 8)), pz);
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_rider2 + actor_rec::pos)), rx);
        EXPECT_EQ(static_cast<int32_t>(h.read32(gv_rider2 + actor_rec::pos + 8)), rz);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(h.read16(kPlayerTouch), static_cast<uint16_t>(c.player_touch)) << "touch left alone";
    }
    // Home x reached exactly: still on its way; one beyond: step 0 from home, sound 181.
    set_vec(e + scene_entry_rec::pos, {1003, 77, 499});
    clear();
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ex(), 1010);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_TRUE(sounds().empty());
    set16(t + task_rec::timer, 9);
    h.write16(gv_rand_seed, seed_for(128));
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ex(), 1017);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(get16(t + task_rec::work_14), 512);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].args[1], e + scene_entry_rec::leg_start);
}

TEST_F(Drift, WithoutAModelOrInAnotherStepItLeavesTheModelAlone) {
    set16(e + scene_entry_rec::model, -1);
    set_vec(m + scene_model_rec::pos, {1, 2, 3});
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ex(), 990);
    set16(t + task_rec::step, 2);
    set16(t + task_rec::work_16, 4);
    h.call(a03_drift_platform, {t});
    EXPECT_EQ(ex(), 994);
    EXPECT_EQ(vec_at(m + scene_model_rec::pos), (Vec{1, 2, 3}));
    for (int16_t s : {3, -1}) {
        set16(t + task_rec::step, s);
        mark_writes();
        clear();
        h.call(a03_drift_platform, {t});
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

}  // namespace
