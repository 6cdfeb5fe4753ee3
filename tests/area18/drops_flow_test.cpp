// area18 over real frames: the zone actor from its set-up through the player's visits to its zone,
// the drop field at both splash levels, the effect-group spawner called every frame, and the
// whole module at once with the falling sprites its drip set-up fills.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "tests/area10/fall_sprite_carriers.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area18;

namespace {

class Area18FlowTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area18");
        // The ground distance from the player to the point asked about.
        h.stand_in(res_test_player_near, [](Host& host) {
            const int64_t dx = static_cast<int32_t>(host.read32(gv_player + actor_rec::pos)) - static_cast<int32_t>(host.arg(0));
            const int64_t dz = static_cast<int32_t>(host.read32(gv_player + actor_rec::pos + 8)) - static_cast<int32_t>(host.arg(1));
            const int64_t d = static_cast<int32_t>(host.arg(2));
            host.ret(dx * dx + dz * dz <= d * d ? 1 : 0);
        }, "res_test_player_near");
    }
    void player_at(int32_t x, int32_t y, int32_t z) { put3(gv_player + actor_rec::pos, x, y, z); }

    // The zone actor at x 2000 facing +x, its zone point 150 behind it (x 1850, y 0).
    void place_zone_actor() {
        anims = svc->anim_table({{0, 32}, {100, 130}});
        actor = svc->place(0, zone_actor_update, {.x = 2000, .y = 0, .z = 0, .anim_table = anims});
        h.write16(actor + actor_rec::work_vec, 4096);
        set16(actor + actor_rec::aux_point + 2, 180);
        h.write16(actor + actor_rec::scene_index, 1);
    }
    // The camera the drop field draws for: eye at y kEyeY looking along +z, the anchor 2048
    // ahead in view space; the ground query answers 0x1000 and every drop starts free.
    void view_for_drops() {
        MatrixValue view;
        view.t[1] = -kEyeY;
        view.t[2] = 1024;
        write_matrix(h, gv_view_matrix, view);
        gte_slots::write_ctrl(&h.cpu(), 26, 300);           // H
        gte_slots::write_ctrl(&h.cpu(), 24, 288u << 16);    // OFX
        gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);    // OFY
        for (int k = 0; k < 3; ++k) {
            set16(gv_main + main_rec::view_eye + 2 * k, k == 1 ? kEyeY : 0);
            set16(gv_main + main_rec::view_at + 2 * k, k == 1 ? kEyeY : (k == 2 ? 1000 : 0));
        }
        h.stand_in_value(res_query_ground, 0x1000, "res_query_ground");
        for (unsigned i = 0; i < drop_count; ++i) h.write8(drop_field + drop_rec::size * i + drop_rec::state, 0);
    }
    static constexpr int16_t kEyeY = -3000;
    static constexpr uint32_t kOt = gv_main + main_rec::buf + frame_buf_rec::ot;
};

TEST_F(Area18FlowTest, ZoneActorReactsToEachVisitOfItsZone) {
    svc->anim_step = ActorService::AnimStep::Loop;
    place_zone_actor();
    player_at(-5000, 0, 0);

    psxhost::Recorded<int32_t> values{"the rates handed to res_actor_prepare_move over the frames"};
    for (int f = 0; f < 40; ++f) {
        svc->run_frame();
        values.push_back(static_cast<int32_t>(svc->of(res_actor_prepare_move).back().args[1]));
    }
    EXPECT_EQ(s16(zone_point), 1850);
    EXPECT_EQ(flags() & 0x49, 0x48u) << "set up, outside";
    EXPECT_EQ(values[0], 8);
    EXPECT_EQ(values[16], 20) << "half-way through the 32-frame idle";
    EXPECT_EQ(values[32], 8) << "the next cycle";
    for (int32_t v : values) {
        EXPECT_GE(v, 8);
        EXPECT_LE(v, 20);
    }
    EXPECT_TRUE(sounds().empty());

    // The player walks into the zone: the reaction runs its 30 frames with its sound on the 15th.
    player_at(1850 + 150, 10, 0);
    svc->run_frame();
    EXPECT_EQ(flags() & 1, 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 1);
    svc->run_frames(29);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{173});
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 1);
    svc->run_frame();
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0) << "the last frame brings the idle back";

    // Standing between 200 and 250 away keeps it inside; stepping out reacts again.
    player_at(1850 + 230, 10, 0);
    svc->run_frames(5);
    EXPECT_EQ(flags() & 1, 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0);
    player_at(1850 + 260, 10, 0);
    svc->run_frame();
    EXPECT_EQ(flags() & 1, 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 1);
    svc->run_frames(40);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{173, 173}));
    EXPECT_EQ(svc->of(res_actor_prepare_move).size(), svc->frames);
    EXPECT_EQ(svc->spheres.size(), svc->frames) << "a new sphere every frame when nothing touches it";
}

TEST_F(Area18FlowTest, ZoneActorCoolsDownAfterEachTouch) {
    anims = svc->anim_table({{0, 32}, {100, 130}});
    actor = svc->place(0, zone_actor_update, {.anim_table = anims});
    player_at(-5000, 0, 0);
    svc->run_frame();
    for (uint32_t b = svc->sphere_base; b < svc->sphere_base + 0x40 * 64; b += 0x40) svc->touching.insert(b);
    svc->run_frames(23);
    // Asked on frame 1 (no touch: its sphere made), then touched on frames 2, 13 and 24 with ten
    // quiet frames between.
    EXPECT_EQ(svc->of(res_actor_sphere_contact).size(), 4u);
    EXPECT_EQ(svc->spheres.size(), 1u);
}

TEST_F(Area18FlowTest, SpawnerRequestsOneGroupAFrameNearThePlayer) {
    svc->registered.push_back(group_spawner);
    h.write16(gv_rand_seed, 0x1111);
    h.write16(gv_rand_seed2, 0x2222);
    for (int f = 0; f < 30; ++f) {
        player_at(100 * f, -50, -40 * f);
        svc->run_frame();
        const auto groups = svc->stage->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), static_cast<size_t>(f + 1));
        const auto p = groups.back().points.at(0);
        EXPECT_GE(p.x - 100 * f, -64);
        EXPECT_LE(p.x - 100 * f, 63);
        EXPECT_EQ(p.y, -50);
        EXPECT_GE(p.z + 40 * f, -64);
        EXPECT_LE(p.z + 40 * f, 63);
    }
}

// The drop field called every frame from its image's first state (every drop free): streaks
// while the drops fall, splashes of three frames where they land, landings clamped to the level
// the ground query and the player's motion class give.
TEST_F(Area18FlowTest, DropFieldRainsAndSplashesAtBothLevels) {
    view_for_drops();
    h.write16(gv_rand_seed, 0x1357);
    h.write16(gv_rand_seed2, 0x2468);
    svc->registered.push_back(drop_renderer);

    auto run_level = [&](uint32_t motion, int16_t level) {
        h.write32(gv_player + player_rec::motion, motion);
        size_t streaks = 0, splashes = 0;
        std::vector<bool> splash_frames(6, false);
        for (int f = 0; f < 60; ++f) {
            svc->run_frame();
            for (const GpuPrim& p : walk_ot(h, kOt, 4096)) {
                streaks += p.kind == GpuPrim::Kind::ShadedLine;
                if (p.kind == GpuPrim::Kind::TexturedQuad) {
                    ++splashes;
                    const unsigned s = (p.v[0].v - 8) / 8;
                    ASSERT_GE(s, 3u);
                    ASSERT_LE(s, 5u);
                    splash_frames[s] = true;
                }
            }
            for (unsigned i = 0; i < drop_count; ++i) {
                const uint32_t d = drop_field + drop_rec::size * i;
                const int8_t st = static_cast<int8_t>(h.read8(d + drop_rec::state));
                ASSERT_GE(st, 0);
                ASSERT_LE(st, 5);
                if (st >= 3 && f >= 3) {                 // splashes of the last level end within 3 frames
                    ASSERT_EQ(static_cast<int16_t>(h.read16(d + drop_rec::y)), level - kEyeY) << "frame " << f;
                }
                if (st == 1) {
                    ASSERT_LE(static_cast<int16_t>(h.read16(d + drop_rec::y)) + kEyeY, level);
                }
            }
        }
        EXPECT_GT(streaks, 1000u);
        EXPECT_GT(splashes, 30u);
        EXPECT_TRUE(splash_frames[3] && splash_frames[4] && splash_frames[5]);
    };
    run_level(0x00, -2573);
    EXPECT_EQ(static_cast<int16_t>(h.read16(drop_drift)), -3);
    run_level(0xC0, -2061);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr) - svc->packet_area[0] <= 230u * 40u, true);
}

// The whole module at once, as a scene runs it: the zone actor updated by the library, the
// drop field, the spawner and the falling-sprite renderer registered after the drip set-up
// filled its records from the area's effect block. The player waits far off over the low
// splash level, then walks into the zone over the high one. Each kind keeps its own course:
// the reaction and its sound, a group a frame, splashes at each level, sprites falling and
// landing, all in the one ordering table.
TEST_F(Area18FlowTest, EveryKindRunsTogetherFromItsSetUp) {
    const FallSpriteCarrier& sprites = kFallSpriteCarriers[2];
    ASSERT_EQ(std::string(sprites.module), "area18");
    view_for_drops();
    svc->anim_step = ActorService::AnimStep::Loop;
    place_zone_actor();
    h.write16(gv_rand_seed, 0x1357);
    h.write16(gv_rand_seed2, 0x2468);
    // Two sprites in front of the camera, each with its floor 300 below it.
    h.write32(gv_main + main_rec::buf_index, 0);
    h.write32(gv_main + main_rec::effect_data, kDripEffectBlock);
    svc->stage->floor_height = [](int32_t, int32_t y, int32_t) { return y - 512 + 300; };
    write_drip_block(h, 2);
    write_drip_point(h, 0, -200, kEyeY - 100, 976, 4);
    write_drip_point(h, 1, 300, kEyeY, 2976, 30);
    EXPECT_EQ(h.call(sprites.filler, {}), 0u);
    ASSERT_EQ(h.read8(sprites.records + 0x400), 2u);
    svc->registered = {drop_renderer, group_spawner, sprites.code};

    struct Half {
        const char* what;
        int32_t player_x;
        uint32_t motion;
        int16_t level;
    } halves[] = {{"far off, low level", -5000, 0x00, splash_low}, {"in the zone, high level", 1850 + 150, 0xC0, splash_high}};
    for (const Half& half : halves) {
        SCOPED_TRACE(half.what);
        player_at(half.player_x, 10, 0);
        h.write32(gv_player + player_rec::motion, half.motion);
        size_t streaks = 0, splashes = 0, falling = 0, landing = 0;
        for (int f = 0; f < 30; ++f) {
            svc->run_frame();
            for (const GpuPrim& p : walk_ot(h, kOt, 4096)) {
                streaks += p.kind == GpuPrim::Kind::ShadedLine;
                splashes += p.code == 0x2F;
                falling += p.code == 0x2E && p.color == 0x5A3728u;
                landing += p.code == 0x2E && p.color == 0x6E4B3Cu;
            }
            for (unsigned i = 0; i < drop_count && f >= 3; ++i) {
                const uint32_t d = drop_field + drop_rec::size * i;
                if (static_cast<int8_t>(h.read8(d + drop_rec::state)) >= 3) {
                    ASSERT_EQ(static_cast<int16_t>(h.read16(d + drop_rec::y)) + kEyeY, half.level) << "frame " << f;
                }
            }
            const auto groups = svc->stage->of(res_spawn_effect_group);
            ASSERT_EQ(groups.size(), svc->frames) << "a group every frame";
            EXPECT_LE(std::abs(groups.back().points.at(0).x - half.player_x), 64);
        }
        EXPECT_GT(streaks, 500u);
        EXPECT_GT(splashes, 10u);
        EXPECT_GT(falling, 10u) << "both sprites fall";
        EXPECT_GT(landing, 2u) << "and land";
    }
    // The zone actor set up, stayed outside while the player was far, reacted to the visit and
    // sounded on the reaction's 15th frame.
    EXPECT_EQ(flags() & 0x49, 0x49u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{zone_reaction_sound});
    EXPECT_EQ(svc->of(res_actor_prepare_move).size(), svc->frames);
    EXPECT_EQ(s16(zone_point), 1850);
}

}  // namespace
