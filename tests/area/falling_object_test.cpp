// The falling object of area01 (root 0x8013F740) and its shard pool, run through the host's
// actor library: set-up, the fall with its landings (both variants), the rest with its
// contact cool-down, the break-up into 20 shards that fly for 30 frames, and the edge cases
// of the shadow, the bounce, the area-test selector and the shard arithmetic.
#include <cstdint>
#include <vector>

#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;

namespace {

constexpr uint32_t falling_root = 0x8013F740;
constexpr uint32_t shard_setup = 0x8013F124;
constexpr uint32_t shard_burst = 0x8013F1CC;
constexpr uint32_t shard_walker = 0x8013F4B4;
constexpr uint32_t breakup = 0x8013F65C;
constexpr uint32_t contact_sphere = 0x8013F6DC;
constexpr uint32_t kMatrices = 0x801E0000;     // one matrix_rec per shard record
constexpr uint16_t kSeedVariant0 = 0x0000;      // 0 * 5 + 1 = 1: bit 8 clear
constexpr uint16_t kSeedVariant1 = 0x0033;      // 0x33 * 5 + 1 = 0x100: bit 8 set

uint32_t shard(unsigned i) { return ov_shard_pool + shard_rec::size * i; }

class FallingObject : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        svc = install_actor_services(h);
        anims = svc->anim_table({{5, 9}, {20, 29}});
        for (unsigned i = 0; i < shard_count; ++i) h.write32(shard(i) + shard_rec::matrix, kMatrices + 32 * i);
    }
    // An object placed at y 0 over a floor at y 0, drifting along +x.
    uint32_t place(uint16_t seed, uint8_t state = 1) {
        h.write16(gv_rand_seed, seed);
        uint32_t a = svc->place(0, falling_root, {.state = state, .x = 1000, .y = 0, .z = 3000, .anim_table = anims});
        h.write16(a + actor_rec::work_vec, 4096);
        h.write16(a + actor_rec::aux_point + 2, 0);
        h.write8(a + actor_rec::spawn_param, 3);
        return a;
    }
    int32_t pos_y(uint32_t a) { return static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)); }
    int16_t vel_y(uint32_t a) { return static_cast<int16_t>(h.read16(a + actor_rec::vel + 2)); }
    unsigned draws_of_shards() {
        unsigned n = 0;
        for (const auto& d : svc->model_draws) n += (d.record >= ov_shard_pool && d.record < ov_shard_pool + shard_count * shard_rec::size);
        return n;
    }
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0;
};

TEST_F(FallingObject, SetUpLiftsTheObjectDrawsItsVariantAndRegistersTheShards) {
    uint32_t a = place(kSeedVariant1);
    h.write16(a + actor_rec::work_vec + 4, static_cast<uint16_t>(-4096));
    h.write32(a + actor_rec::flags, 0x40 | 0x10);
    svc->otherwise[res_get_actor_floor] = 0;
    svc->run_frame();
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 300u + 2000u * 100 / 1024 - 0u);
    EXPECT_EQ(h.read16(a + actor_rec::height), 800u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 1u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 8u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x10u | 8u) << "bit 6 cleared, bit 3 set, the others kept";
    EXPECT_EQ(h.read8(a + actor_rec::work_dd), 1u);
    EXPECT_EQ(h.read16(gv_rand_seed), 0x100u);
    EXPECT_EQ(static_cast<int8_t>(h.read8(a + actor_rec::sound)), -1);
    EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::vel)), 17) << "(4096 * 35) >> 13";
    EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::vel + 4)), -18) << "(-4096 * 35) >> 13";
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    EXPECT_EQ(pos_y(a), -2000) << "lifted by 2000";
    EXPECT_EQ(vel_y(a), 7) << "the first frame's gravity";
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shard_walker}));
    const auto linked = svc->of(res_actor_init_linked), free = svc->of(res_actor_init_free);
    ASSERT_EQ(linked.size(), 1u);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(linked[0].args[1], 0u);
    EXPECT_EQ(free[0].args[1], 1u);
    for (unsigned i : {0u, 1u, 19u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read16(shard(i) + shard_rec::model_64), 0x1000u);
        EXPECT_EQ(h.read16(shard(i) + shard_rec::model_66), 3u);
    }
    const auto models = svc->of(res_link_object_model);
    ASSERT_EQ(models.size(), 20u);
    EXPECT_EQ(models[0].args[1], 161u);
    EXPECT_EQ(models[1].args[1], 162u);
    EXPECT_EQ(models[19].args[0], shard(19));
}

TEST_F(FallingObject, ASecondRegistrationLeavesTheShardRecordsAlone) {
    h.call(res_register_routine, {shard_walker});
    h.write16(shard(4) + shard_rec::model_64, 0x1234);
    h.call(shard_setup, {0});
    EXPECT_TRUE(svc->of(res_set_object_model).empty());
    EXPECT_EQ(h.read16(shard(4) + shard_rec::model_64), 0x1234u);
}

TEST_F(FallingObject, ShadowShrinksWithHeightTowardZero) {
    struct Case {
        int32_t d;        // pos y - aux y after the frame
        uint16_t shadow;
    };
    const Case cases[] = {{0, 300}, {1024, 200}, {-1000, 397}, {-10, 300}, {1023, 201}};
    uint32_t a = place(kSeedVariant0, 0);   // no state work: the shadow alone
    svc->run_frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(c.d + 50));
        h.write16(a + actor_rec::aux_point + 2, 50);
        svc->run_frame();
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), c.shadow);
    }
}

TEST_F(FallingObject, LandingsStopVariantZeroAndBounceVariantOneOnce) {
    struct Case {
        uint16_t seed;
        int16_t speed;     // vel y before the landing frame's gravity
        int16_t after;     // vel y after the first landing
        uint8_t state;
        uint16_t sphere_class;
    };
    const Case cases[] = {
        {kSeedVariant0, 43, 0, 2, 1},
        {kSeedVariant1, 43, -12, 1, 0xA01},   // 50 becomes -12
        {kSeedVariant1, -4, 0, 1, 0xA01},     // 3 becomes 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        uint32_t a = place(c.seed);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;   // far below: no landing yet
        svc->run_frame();
        svc->calls.clear();
        svc->spheres.clear();
        h.write32(a + actor_rec::pos + 4, 10);
        h.write16(a + actor_rec::vel + 2, static_cast<uint16_t>(c.speed));
        svc->answer(res_get_actor_floor, {0xABCD0000u | 5});   // the floor at y 5 (low half)
        svc->run_frame();
        EXPECT_EQ(pos_y(a), 5) << "the object sits exactly on the floor";
        EXPECT_EQ(vel_y(a), c.after);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state);
        EXPECT_EQ(h.read8(a + actor_rec::timer), 1u);
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].class_a, c.sphere_class);
        EXPECT_EQ(svc->spheres[0].class_b, 0x201u);
        EXPECT_EQ(svc->spheres[0].radius, 200);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), 0u) << "the falling sphere is not kept";
        EXPECT_EQ(svc->of(res_play_actor_sound).size(), c.seed == kSeedVariant1 ? 1u : 0u);
    }
}

// It lands only on a floor above its new y: a floor exactly at its y leaves it falling.
TEST_F(FallingObject, AFloorExactlyAtItsHeightIsNoLanding) {
    struct Case {
        int16_t floor;
        bool landed;
    };
    for (const Case& c : {Case{10, false}, Case{9, true}}) {
        SCOPED_TRACE(c.floor);
        uint32_t a = place(kSeedVariant0);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;
        svc->run_frame();
        h.write32(a + actor_rec::pos + 4, 10);
        svc->answer(res_get_actor_floor, {static_cast<uint32_t>(c.floor)});
        svc->run_frame();
        EXPECT_EQ(pos_y(a), c.landed ? 9 : 10);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.landed ? 2u : 1u);
        EXPECT_EQ(h.read8(a + actor_rec::timer), c.landed ? 1u : 0u);
    }
}

TEST_F(FallingObject, FrameCueOnlyForVariantZeroAtAnimationFrameZero) {
    struct Case {
        uint8_t variant;
        uint16_t frame;
        bool cue;
    };
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {2, 0, false}};
    uint32_t a = place(kSeedVariant0, 0);
    svc->run_frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " at " << c.frame);
        svc->calls.clear();
        h.write8(a + actor_rec::work_dd, c.variant);
        h.write16(a + actor_rec::anim_frame, c.frame);
        svc->run_frame();
        const auto fx = svc->of(res_spawn_actor_effect);
        const auto snd = svc->of(res_play_actor_sound);
        const auto mode = svc->of(res_set_actor_motion_mode);
        ASSERT_EQ(fx.size(), c.cue ? 1u : 0u);
        ASSERT_EQ(snd.size(), fx.size());
        ASSERT_EQ(mode.size(), fx.size());
        if (c.cue) {
            EXPECT_EQ(fx[0].args[1], 6u);
            EXPECT_EQ(fx[0].args[2], 0u);
            EXPECT_EQ(fx[0].args[3], 0u);
            EXPECT_EQ(fx[0].args[4], 0u);
            EXPECT_EQ(snd[0].args[1], 178u);
            EXPECT_EQ(mode[0].args[1], 0u);
        }
    }
}

TEST_F(FallingObject, AVariantTheSetUpNeverDrawsDoesNotReactToALanding) {
    uint32_t a = place(kSeedVariant0);
    svc->otherwise[res_get_actor_floor] = 0x7FFF;
    svc->run_frame();
    h.write8(a + actor_rec::work_dd, 2);
    h.write16(a + actor_rec::vel + 2, 9);
    svc->spheres.clear();
    svc->answer(res_get_actor_floor, {5});
    h.write32(a + actor_rec::pos + 4, 10);
    svc->run_frame();
    EXPECT_EQ(pos_y(a), 5);
    EXPECT_EQ(h.read8(a + actor_rec::timer), 1u);
    EXPECT_EQ(h.read8(a + actor_rec::state), 1u);
    EXPECT_EQ(vel_y(a), 16);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].class_a, 1u);
}

TEST_F(FallingObject, RestingObjectGuardsItsPlaceWithACooledDownSphere) {
    uint32_t a = place(kSeedVariant0, 2);
    h.write8(a + actor_rec::spawn_param, 0);
    svc->run_frame();
    const auto area = svc->of(res_actor_test_area);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].args[1], a + actor_rec::pos);
    EXPECT_EQ(area[0].args[2], 200u);
    EXPECT_EQ(area[0].args[3], 255u) << "spawn byte 0 selects 255";
    const auto prep = svc->of(res_actor_prepare_move);
    ASSERT_EQ(prep.size(), 1u);
    EXPECT_EQ(prep[0].args[1], 35u);
    uint32_t body = h.read32(a + actor_rec::sphere);
    ASSERT_NE(body, 0u) << "no cool-down running: a sphere";
    svc->touching.insert(body);
    svc->spheres.clear();
    svc->run_frame();
    EXPECT_TRUE(svc->spheres.empty()) << "touched: 10 frames of cool-down";
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 9u);
    svc->touching.clear();
    svc->run_frames(9);
    EXPECT_EQ(svc->spheres.size(), 1u) << "the sphere comes back when the cool-down has run out";
}

TEST_F(FallingObject, BreakUpRemovesTheObjectStopsItsSoundAndTouchesNothingMore) {
    struct Case {
        int8_t sound;
        size_t stops;
    };
    for (const Case& c : {Case{-1, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.sound);
        svc->calls.clear();
        svc->spheres.clear();
        uint32_t a = place(kSeedVariant0, 2);
        svc->run_frame();
        h.write8(a + actor_rec::sound, static_cast<uint8_t>(c.sound));
        h.write8(gv_spawn_count, 4);
        svc->touching.insert(h.read32(a + actor_rec::sphere));
        svc->calls.clear();
        svc->spheres.clear();
        svc->answer(res_actor_test_area, {0x10000u | 1});
        svc->run_frame();
        EXPECT_EQ(svc->removed.back(), a);
        EXPECT_EQ(h.read8(gv_spawn_count), 3u);
        const auto stops = svc->of(res_stop_loop_sound);
        ASSERT_EQ(stops.size(), c.stops);
        if (c.stops) {
            EXPECT_EQ(stops[0].args[0], 3u);
        }
        EXPECT_TRUE(svc->of(res_actor_sphere_contact).empty());
        EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
        EXPECT_TRUE(svc->spheres.empty());
        EXPECT_TRUE(svc->of(res_move_actor).empty());
        const auto fx = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].args[1], 6u);
        EXPECT_EQ(fx[0].args[3], 128u);
        ASSERT_EQ(svc->of(res_play_actor_sound).size(), 1u);
        EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[1], 77u);
        svc->touching.clear();
    }
}

TEST_F(FallingObject, AnAreaTestOfZeroInItsLowHalfMovesTheObjectOn) {
    uint32_t a = place(kSeedVariant0, 2);
    svc->answer(res_actor_test_area, {0x10000u});
    svc->run_frame();
    EXPECT_TRUE(svc->removed.empty());
    EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
    EXPECT_NE(h.read32(a + actor_rec::sphere), 0u);
}

TEST_F(FallingObject, BurstSpreadsTheShardsByTheSeedsAndTheRecordNumber) {
    uint32_t a = svc->place(2, 0x80170000, {.x = 1000, .y = -500, .z = 3000});
    h.write16(a + actor_rec::work_vec, 4096);
    h.write16(a + actor_rec::work_vec + 4, static_cast<uint16_t>(-4096));
    h.write16(gv_rand_seed, 0x1234);
    h.write16(gv_rand_seed2, 0xBEEF);
    h.call(shard_burst, {a});
    // The same draws, made here in the routine's order.
    uint16_t s1 = 0x1234, s2 = 0xBEEF;
    auto r1 = [&] { s1 = static_cast<uint16_t>(s1 * 5 + 1); return s1 >> 8; };
    auto r2 = [&] { s2 = static_cast<uint16_t>(s2 * 5 + 1); return s2 >> 8; };
    auto quarter = [](int v) { return v / 4; };
    for (unsigned i = 0; i < shard_count; ++i) {
        SCOPED_TRACE(i);
        int d1 = r1(), d2 = r2(), d3 = r2(), d4 = r2(), d5 = r1(), d6 = r1(), d7 = r1(), d8 = r1(), d9 = r1();
        uint32_t s = shard(i);
        EXPECT_EQ(static_cast<int32_t>(h.read32(s + shard_rec::pos)), 1000 + d2 - 128);
        EXPECT_EQ(static_cast<int32_t>(h.read32(s + shard_rec::pos + 4)), -500 - d3);
        EXPECT_EQ(static_cast<int32_t>(h.read32(s + shard_rec::pos + 8)), 3000 + d4 - 128);
        EXPECT_EQ(static_cast<int16_t>(h.read16(s + shard_rec::vel)), quarter(d1 - 128) + 30);
        EXPECT_EQ(static_cast<int16_t>(h.read16(s + shard_rec::vel + 4)), quarter(d5 - 128) - 30);
        EXPECT_EQ(static_cast<int16_t>(h.read16(s + shard_rec::vel + 2)), quarter(-d6) - 32);
        EXPECT_EQ(h.read16(s + shard_rec::spin), (d7 % 20) * 4096u / 360);
        EXPECT_EQ(h.read16(s + shard_rec::spin + 2), (d8 % 20) * 4096u / 360);
        EXPECT_EQ(h.read16(s + shard_rec::spin + 4), (d9 % 20) * 4096u / 360);
        EXPECT_EQ(h.read16(s + shard_rec::angle), 0u);
        EXPECT_EQ(h.read8(s + shard_rec::life), 30u);
        EXPECT_EQ(h.read8(s + shard_rec::tag), 2u);
        EXPECT_EQ(h.read16(s + shard_rec::scale), (2 + i % 3) * 0x1000u);
        EXPECT_EQ(static_cast<int16_t>(h.read16(s + shard_rec::base_height)), -550);
    }
    EXPECT_EQ(h.read16(gv_rand_seed), s1);
    EXPECT_EQ(h.read16(gv_rand_seed2), s2);
}

TEST_F(FallingObject, SpinsAreWholeDegreesPerFrameForEveryRemainder) {
    // Draws whose high byte runs through 0..19 give spins of 0..19 degrees, exactly.
    const uint16_t want[20] = {0, 11, 22, 34, 45, 56, 68, 79, 91, 102, 113, 125, 136, 147, 159, 170, 182, 193, 204, 216};
    uint32_t a = svc->place(2, 0x80170000);
    for (unsigned k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        // The seventh draw of record 0 (first seed): find a seed whose seventh draw has k (+ 20 m) in its high byte.
        uint16_t seed = 0;
        for (uint32_t s = 0; s < 0x10000; ++s) {
            uint16_t v = static_cast<uint16_t>(s);
            for (int n = 0; n < 4; ++n) v = static_cast<uint16_t>(v * 5 + 1);   // r1, r5, r6, r7
            if ((v >> 8) == k + 20 * (k % 3)) {
                seed = static_cast<uint16_t>(s);
                break;
            }
        }
        h.write16(gv_rand_seed, seed);
        h.call(shard_burst, {a});
        EXPECT_EQ(h.read16(shard(0) + shard_rec::spin), want[k]);
    }
}

TEST_F(FallingObject, ShardRoutineMovesSpinsAgesAndDrawsLiveShards) {
    struct Case {
        uint8_t life;
        int16_t angle, spin;
        uint32_t culled;
        uint8_t life_after;
        int16_t angle_after;
        bool drawn;
        bool moved;
    };
    const Case cases[] = {
        {1, 4090, 11, 0, 0, 5, true, true},
        {30, 100, 216, 1, 29, 316, false, true},   // culled: moves, turns and ages all the same
        {0, 100, 11, 0, 0, 100, false, false},     // not live: untouched
        {2, -4090, -11, 0, 1, -5, true, true},     // a negative sum keeps its sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        for (unsigned i = 0; i < shard_count; ++i) h.write8(shard(i) + shard_rec::life, 0);
        uint32_t s = shard(7);
        h.write8(s + shard_rec::life, c.life);
        h.write32(s + shard_rec::pos, 10);
        h.write32(s + shard_rec::pos + 4, 20);
        h.write32(s + shard_rec::pos + 8, static_cast<uint32_t>(-30));
        h.write16(s + shard_rec::vel, 3);
        h.write16(s + shard_rec::vel + 2, static_cast<uint16_t>(-40));
        h.write16(s + shard_rec::vel + 4, static_cast<uint16_t>(-5));
        h.write16(s + shard_rec::angle + 2, static_cast<uint16_t>(c.angle));
        h.write16(s + shard_rec::spin + 2, static_cast<uint16_t>(c.spin));
        h.write16(s + shard_rec::scale, 0x3000);
        svc->model_draws.clear();
        svc->answer(res_test_point_culled, {c.culled});
        h.write32(gv_main + main_rec::buf_index, 1);
        h.call(shard_walker);
        svc->answers.clear();
        EXPECT_EQ(h.read8(s + shard_rec::life), c.life_after);
        EXPECT_EQ(static_cast<int16_t>(h.read16(s + shard_rec::angle + 2)), c.angle_after);
        EXPECT_EQ(static_cast<int32_t>(h.read32(s + shard_rec::pos + 4)), c.moved ? -20 : 20);
        EXPECT_EQ(static_cast<int16_t>(h.read16(s + shard_rec::vel + 2)), c.moved ? -33 : -40);
        ASSERT_EQ(svc->model_draws.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(svc->model_draws[0].record, s);
            EXPECT_EQ(svc->model_draws[0].ot, gv_main + 0x80 + 16504u);
            EXPECT_EQ(svc->model_draws[0].view, gv_model_view);
            // the uniform scale reached the record's matrix: the rotation of angle x 0,
            // y c.angle_after, z 0 scaled by 3 (the first element of the diagonal's last row)
            EXPECT_NE(h.read16(kMatrices + 32 * 7 + 16), 0u);
        }
    }
}

TEST_F(FallingObject, WholeFlowFallsRestsAndBreaksIntoTwentyShardsForThirtyFrames) {
    for (uint16_t seed : {kSeedVariant0, kSeedVariant1}) {
        SCOPED_TRACE(seed);
        h.log_writes(false);
        h.log_calls(false);
        svc->otherwise[res_get_actor_floor] = 0;
        stand_in_plain_motion(h);   // the frame's motion: pos += vel
        uint32_t a = place(seed);
        unsigned frames = 0;
        while (h.read8(a + actor_rec::state) == 1 && frames < 200) {
            svc->run_frame();
            ++frames;
        }
        ASSERT_EQ(h.read8(a + actor_rec::state), 2u);
        EXPECT_EQ(pos_y(a), 0);
        EXPECT_EQ(h.read8(a + actor_rec::timer), seed == kSeedVariant0 ? 1u : 2u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), seed == kSeedVariant0 ? 0u : 1u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), seed == kSeedVariant0 ? 5u : 20u);
        const auto loops = svc->of(res_start_loop_sound);
        ASSERT_EQ(loops.size(), seed == kSeedVariant0 ? 0u : 1u);
        if (!loops.empty()) {
            EXPECT_EQ(loops[0].args[0], 0x707Cu);
            EXPECT_EQ(loops[0].args[1], 0x1000u);
            EXPECT_EQ(loops[0].args[2], a + actor_rec::pos);
            EXPECT_EQ(h.read8(a + actor_rec::sound), 1u);
        }
        svc->run_frames(3);
        EXPECT_TRUE(svc->removed.empty());
        svc->answer(res_actor_test_area, {1});
        svc->model_draws.clear();
        std::vector<unsigned> per_frame;
        for (int f = 0; f < 32; ++f) {
            const size_t before = draws_of_shards();
            svc->run_frame();
            per_frame.push_back(draws_of_shards() - static_cast<unsigned>(before));
        }
        ASSERT_EQ(svc->removed.size(), 1u);
        EXPECT_EQ(svc->of(res_stop_loop_sound).size(), seed == kSeedVariant0 ? 0u : 1u);
        std::vector<unsigned> want(30, 20u);
        want.push_back(0);
        want.push_back(0);
        EXPECT_EQ(per_frame, want);
        for (unsigned i = 0; i < shard_count; ++i) EXPECT_EQ(h.read8(shard(i) + shard_rec::life), 0u);
        // the next object: the pool is registered already
        svc->calls.clear();
        svc->removed.clear();
        svc->answers.clear();
    }
}

TEST_F(FallingObject, ResumeEntriesContinueAsTheFlowDoes) {
    // The body refuses the start and the set-up block, and takes the block before the epilogue.
    expect_body_entry(0x8013F7B4, falling_root, false);
    expect_body_entry(0x8013F7B4, 0x8013F774, false);
    expect_body_entry(0x8013F7B4, 0x8013F918, true);
    expect_body_entry(0x8013F14C, 0x8013F158, true);
    expect_body_entry(0x8013F14C, shard_setup, false);
    expect_body_entry(0x8013F72C, contact_sphere + 0x20, false);
    expect_body_entry(0x8013F680, breakup, false);
    expect_body_entry(0x8013F5BC, shard_walker, false);
}

}  // namespace
