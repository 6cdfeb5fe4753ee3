// The main actor's defeat: the dying entry, the debris burst, the debris step and the
// landing burst, each run alone on the seven records of the debris pool.
#include <cstdint>
#include <vector>

#include "main_actor_fixture.h"

using namespace area01test;

namespace {

constexpr uint32_t dying_entry = 0x8013E17C;
constexpr uint32_t debris_burst = 0x8013DD64;
constexpr uint32_t debris_step = 0x8013DF2C;
constexpr uint32_t landing_burst = 0x8013DC04;
constexpr uint32_t trail_effect = 0x8013DD40;
constexpr uint32_t rec(unsigned i) { return ov_debris_pool + debris_rec::size * i; }

class Debris : public MainActorTest {
protected:
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    int16_t s16at(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    int32_t s32at(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
    // A record in flight at (0, y, 0) with velocity v; the others over.
    void fragment(unsigned i, int32_t y, int16_t vx, int16_t vy, int16_t vz, int16_t bounce = 0) {
        for (unsigned k = 0; k < 7; ++k) h.write16(rec(k) + debris_rec::bounce, 2);
        h.write32(rec(i) + debris_rec::pos, 0);
        h.write32(rec(i) + debris_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(rec(i) + debris_rec::pos + 8, 0);
        h.write16(rec(i) + debris_rec::vel, static_cast<uint16_t>(vx));
        h.write16(rec(i) + debris_rec::vel + 2, static_cast<uint16_t>(vy));
        h.write16(rec(i) + debris_rec::vel + 4, static_cast<uint16_t>(vz));
        h.write16(rec(i) + debris_rec::bounce, static_cast<uint16_t>(bounce));
    }
};

TEST_F(Debris, DyingEntryArmsNinetyFramesAndBursts) {
    uint32_t a = actor(6);
    set_anim(a, 5, 27);
    h.write8(a + actor_rec::res_param2, 11);
    h.call(dying_entry, {a});
    EXPECT_EQ(state(a), 13u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
    EXPECT_EQ(anim(a), 5u) << "the animation stays";
    EXPECT_EQ(frame(a), first_of(5) + 27u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{96});
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 90u);
    const std::vector<uint32_t> order = {res_play_actor_sound, res_run_actor_timer, debris_burst, res_note_actor_defeat,
                                         res_enter_actor_state};
    std::vector<uint32_t> seen;
    for (uint32_t pc : h.call_sequence()) {
        for (uint32_t want : order) {
            if (pc == want) seen.push_back(pc);
        }
    }
    EXPECT_EQ(seen, order);
}

TEST_F(Debris, BurstLaunchesSevenRecordsFromTheActor) {
    uint32_t a = actor(13);
    h.write32(a + actor_rec::pos, 0x11111111);
    h.write32(a + actor_rec::pos + 4, 0xFFFFF000);
    h.write32(a + actor_rec::pos + 8, 0x00333333);
    for (uint32_t k = 0; k < 8; ++k) h.write8(a + actor_rec::work_vec + k, static_cast<uint8_t>(0xA0 + k));
    for (unsigned i = 0; i < 7; ++i) {
        h.write16(rec(i) + debris_rec::frame, 0x5555);
        h.write16(rec(i) + debris_rec::bounce, 2);
    }
    const uint16_t seed0 = 0x1234;
    h.write16(gv_rand_seed, seed0);
    h.call(debris_burst, {a});

    // The draws in order: x, z, y for records 0, 1, y for 2, x, z, y for 3 to 6.
    uint16_t s = seed0;
    psxhost::Recorded<uint16_t> draws{"the random draws"};
    for (int k = 0; k < 19; ++k) draws.push_back(s = next_seed(s));
    EXPECT_EQ(seed(), s) << "19 draws";
    const auto cosines = h.calls_to(res_cos);
    const auto sines = h.calls_to(res_sin);
    ASSERT_EQ(cosines.size(), 6u);
    ASSERT_EQ(sines.size(), 6u);
    const auto models = svc->of(res_set_object_model);
    const auto links = svc->of(res_link_object_model);
    ASSERT_EQ(models.size(), 7u);
    ASSERT_EQ(links.size(), 7u);
    size_t d = 0, trig = 0;
    for (unsigned i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const uint32_t r = rec(i);
        EXPECT_EQ(models[i].args[0], r);
        EXPECT_EQ(models[i].args[1], 121u + i);
        EXPECT_EQ(links[i].args[1], 121u + i);
        EXPECT_EQ(h.read16(r + debris_rec::frame), 0u);
        EXPECT_EQ(h.read16(r + debris_rec::bounce), 0u);
        EXPECT_EQ(h.read32(r + debris_rec::pos), 0x11111111u);
        EXPECT_EQ(h.read32(r + debris_rec::pos + 4), 0xFFFFF000u);
        EXPECT_EQ(h.read32(r + debris_rec::pos + 8), 0x00333333u);
        EXPECT_EQ(h.read32(r + debris_rec::dir), 0xA3A2A1A0u);
        EXPECT_EQ(h.read32(r + debris_rec::dir + 4), 0xA7A6A5A4u);
        if (i == 2) {
            EXPECT_EQ(s16at(r + debris_rec::vel), 0);
            EXPECT_EQ(s16at(r + debris_rec::vel + 4), 0);
        } else {
            EXPECT_EQ(cosines[trig].arg(0), static_cast<uint32_t>(kDebrisAngles[i]));
            EXPECT_EQ(sines[trig].arg(0), static_cast<uint32_t>(kDebrisAngles[i]));
            const int32_t rx = ((draws[d] >> 8) - 128) / 2, rz = ((draws[d + 1] >> 8) - 128) / 2;
            const int32_t c = static_cast<int32_t>(cosines[trig].v0), sn = static_cast<int32_t>(sines[trig].v0);
            EXPECT_EQ(s16at(r + debris_rec::vel), static_cast<int16_t>((c * rx) >> 12));
            EXPECT_EQ(s16at(r + debris_rec::vel + 4), static_cast<int16_t>((sn * rz) >> 12));
            d += 2;
            ++trig;
        }
        EXPECT_EQ(s16at(r + debris_rec::vel + 2), -16 - (draws[d] >> 8) / 6);
        ++d;
    }
}

// The random factors at their edges, by the seed that gives each drawn high byte: record
// 0's x draw is the first (its angle 0, so vel x is the factor itself), record 2's only
// draw the seventh.
TEST_F(Debris, LaunchFactorsAtTheirEdges) {
    struct Case {
        uint8_t high;
        int16_t vy;        // upward speed for that byte
        int16_t factor;    // horizontal factor for that byte
    };
    const Case cases[] = {{0, -16, -64}, {5, -16, -61}, {6, -17, -61}, {127, -37, 0}, {128, -37, 0},
                          {129, -37, 0}, {251, -57, 61}, {252, -58, 62}, {255, -58, 63}};
    auto seed_for = [](uint8_t high, int draw) {
        for (uint32_t s0 = 0; s0 < 0x10000; ++s0) {
            uint16_t s = static_cast<uint16_t>(s0);
            for (int k = 0; k < draw; ++k) s = next_seed(s);
            if ((s >> 8) == high) return static_cast<uint16_t>(s0);
        }
        return uint16_t{0};
    };
    uint32_t a = actor(13);
    ASSERT_EQ(h.call(res_cos, {0}), 4096u);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.high));
        h.write16(gv_rand_seed, seed_for(c.high, 1));
        h.call(debris_burst, {a});
        EXPECT_EQ(s16at(rec(0) + debris_rec::vel), c.factor);
        h.write16(gv_rand_seed, seed_for(c.high, 7));
        h.call(debris_burst, {a});
        EXPECT_EQ(s16at(rec(2) + debris_rec::vel + 2), c.vy);
    }
}

TEST_F(Debris, ARecordOverAfterTwoBouncesStaysAsItIs) {
    uint32_t a = actor(13);
    fragment(0, 10, 3, 4, 5, 2);
    h.call(debris_step, {a});
    EXPECT_EQ(s32at(rec(0) + debris_rec::pos + 4), 10);
    EXPECT_EQ(s16at(rec(0) + debris_rec::vel + 2), 4);
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_EQ(count(res_test_point_culled), 0u);
    EXPECT_EQ(count(landing_burst), 0u);
}

TEST_F(Debris, StepMovesFallsAndLandsBelowTheActorsHeight) {
    struct Case {
        int32_t y;            // before the step; the actor stands at -200
        int16_t vx, vy, vz;
        bool lands;
        int16_t ox, oy, oz;   // velocity after the step
    };
    const Case cases[] = {
        {-300, 5, 100, 0, false, 5, 104, 0},    // new y -200 = the actor's: no landing
        {-300, 5, 101, 0, true, 2, -35, 0},     // -199: lands; (101 + 4) / 3 = 35 upward
        {-210, 7, 16, -7, true, 3, -6, -3},
        {-210, -1, -3, 1, false, -1, 1, 1},     // -213 stays above, speed rises
        {-198, -1, -1, 1, true, 0, -1, 0},      // -199: lands
        {-400, 0, 0x7FFC, 0, true, 0, 10922, 0},   // the gravity step wraps to -32768
    };
    uint32_t a = actor(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.vy);
        h.clear_records();
        svc->calls.clear();
        fragment(4, c.y, c.vx, c.vy, c.vz);
        h.call(debris_step, {a});
        const int32_t moved = c.y + c.vy;
        const bool lands = moved > -200;
        EXPECT_EQ(lands, c.lands);
        EXPECT_EQ(s32at(rec(4) + debris_rec::pos), c.vx);
        EXPECT_EQ(s32at(rec(4) + debris_rec::pos + 4), lands ? -200 : moved);
        EXPECT_EQ(s32at(rec(4) + debris_rec::pos + 8), c.vz);
        EXPECT_EQ(h.read16(rec(4) + debris_rec::bounce), lands ? 1u : 0u);
        EXPECT_EQ(count(landing_burst), lands ? 1u : 0u);
        if (lands) {
            EXPECT_EQ(h.calls_to(landing_burst)[0].arg(0), rec(4) + debris_rec::aux_point);
            EXPECT_EQ(s16at(rec(4) + debris_rec::vel), c.ox);
            EXPECT_EQ(s16at(rec(4) + debris_rec::vel + 2), c.oy);
            EXPECT_EQ(s16at(rec(4) + debris_rec::vel + 4), c.oz);
        } else {
            EXPECT_EQ(s16at(rec(4) + debris_rec::vel + 2), static_cast<int16_t>(c.vy + 4));
        }
    }
}

TEST_F(Debris, LandingVelocityIsHalvedAndAThirdBouncesBack) {
    struct Case {
        int16_t vx, vy, vz;   // after the gravity step
        int16_t ox, oy, oz;
    };
    const Case cases[] = {{7, 20, -7, 3, -6, -3}, {-1, 1, 1, 0, 0, 0}, {-32768, 32767, 32767, -16384, -10922, 16383},
                          {100, -30000, -3, 50, 10000, -1}};
    uint32_t a = actor(13);
    h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(-100000));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << " " << c.vy << " " << c.vz);
        fragment(1, 0, c.vx, static_cast<int16_t>(c.vy - 4), c.vz);
        h.call(debris_step, {a});
        ASSERT_EQ(h.read16(rec(1) + debris_rec::bounce), 1u);
        EXPECT_EQ(s16at(rec(1) + debris_rec::vel), c.ox);
        EXPECT_EQ(s16at(rec(1) + debris_rec::vel + 2), c.oy);
        EXPECT_EQ(s16at(rec(1) + debris_rec::vel + 4), c.oz);
    }
}

TEST_F(Debris, EveryThirdRecordSoundsItsLanding) {
    uint32_t a = actor(13);
    for (unsigned i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        h.clear_records();
        fragment(i, -150, 0, 0, 0);
        h.call(debris_step, {a});
        const bool sounds_ = i % 3 == 0;
        EXPECT_EQ(sounds(), sounds_ ? std::vector<uint32_t>{96} : std::vector<uint32_t>{});
        if (sounds_) {
            EXPECT_EQ(h.calls_to(res_play_actor_sound)[0].arg(0), a);
            EXPECT_LT(h.calls_to(landing_burst)[0].seq, h.calls_to(res_play_actor_sound)[0].seq);
        }
    }
}

TEST_F(Debris, DrawnUnlessCulledWithItsTrail) {
    uint32_t a = actor(13);
    h.write32(gv_main + main_rec::buf_index, 1);
    for (uint32_t culled : {0u, 1u}) {
        SCOPED_TRACE(culled);
        h.clear_records();
        svc->calls.clear();
        svc->model_draws.clear();
        svc->answers.clear();
        svc->answer(res_test_point_culled, {culled});
        fragment(5, -150, 2, 0, 0);
        h.write32(rec(5) + debris_rec::matrix, 0x801E4000);
        h.call(debris_step, {a});
        EXPECT_EQ(count(landing_burst), 1u) << "moves and lands whatever the test";
        const auto culls = h.calls_to(res_test_point_culled);
        ASSERT_EQ(culls.size(), 1u);
        EXPECT_EQ(culls[0].arg(0), rec(5) + debris_rec::pos);
        EXPECT_EQ(culls[0].arg(1), 0u);
        EXPECT_EQ(culls[0].arg(2), 0u);
        if (culled) {
            EXPECT_EQ(count(res_make_model_matrix_b), 0u);
            EXPECT_TRUE(svc->model_draws.empty());
            EXPECT_EQ(count(trail_effect), 0u);
            continue;
        }
        const auto matrix = h.calls_to(res_make_model_matrix_b);
        ASSERT_EQ(matrix.size(), 1u);
        EXPECT_EQ(matrix[0].arg(0), rec(5) + debris_rec::dir);
        EXPECT_EQ(matrix[0].arg(1), 0x801E4000u);
        EXPECT_EQ(h.calls_to(res_prepare_model).at(0).arg(1), 3u);
        ASSERT_EQ(svc->model_draws.size(), 1u);
        EXPECT_EQ(svc->model_draws[0].ot, gv_main + 0x80 + 16504u);
        EXPECT_EQ(svc->model_draws[0].view, gv_model_view);
        EXPECT_EQ(svc->model_draws[0].record, rec(5));
        const auto trail = h.calls_to(res_spawn_effect);
        ASSERT_FALSE(trail.empty());
        EXPECT_EQ(trail.back().arg(0), 4u);
        EXPECT_EQ(trail.back().arg(1), rec(5) + debris_rec::aux_point);
        const std::vector<uint32_t> order = {res_make_model_matrix_b, res_prepare_model, res_update_model,
                                             res_draw_model, trail_effect};
        std::vector<uint32_t> seen;
        for (uint32_t pc : h.call_sequence()) {
            for (uint32_t want : order) {
                if (pc == want) seen.push_back(pc);
            }
        }
        EXPECT_EQ(seen, order);
    }
}

TEST_F(Debris, LandingBurstSevenGroupsAroundThePoint) {
    const uint32_t p = 0x801E2000;
    h.write16(p, 0xFFF0);
    h.write16(p + 2, 100);
    h.write16(p + 4, 0x7FF0);
    const uint16_t seed0 = 0xBEEF;
    h.write16(gv_rand_seed, seed0);
    h.call(landing_burst, {p});
    const auto groups = svc->stage->of(res_spawn_effect_group);
    const auto effects = h.calls_to(res_spawn_effect);
    ASSERT_EQ(groups.size(), 7u);
    ASSERT_EQ(effects.size(), 7u);
    uint16_t s = seed0;
    for (size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(groups[k].args[0], 200u);
        EXPECT_EQ(groups[k].args[2], ov_debris_burst_params);
        EXPECT_EQ(groups[k].args[3], 0u);
        EXPECT_EQ(effects[k].arg(0), 42u);
        int16_t want[3] = {-16, 100, 0x7FF0};
        if (k > 0) {
            for (int axis = 0; axis < 3; ++axis) {
                s = next_seed(s);
                const int off = ((s >> 8) - 128) / 4;
                EXPECT_GE(off, -32);
                EXPECT_LE(off, 31);
                want[axis] = static_cast<int16_t>(want[axis] + off);
            }
        }
        ASSERT_EQ(groups[k].points.size(), 1u);
        EXPECT_EQ(groups[k].points[0], (StageService::Point{want[0], want[1], want[2]}));
    }
    EXPECT_EQ(h.read16(gv_rand_seed), s) << "eighteen draws";
}

}  // namespace
