// area10's kinds over real frames from their set-up on, the host's frame driver calling them:
// the filler and the falling sprites (in area10 and its copies in area18 and area11) read back
// as decoded 0x2E packets; the shooter and the follower riding on it through arming, the fire
// signal, a volley, the rest and a destroying hit.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "shared/drip_setup.h"
#include "tests/area10/area10_fixture.h"
#include "tests/area10/fall_sprite_carriers.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area10;
using shared::drip_rec;

namespace {

using Carrier = FallSpriteCarrier;
constexpr uint32_t kBlock = kDripEffectBlock, kOt0 = kDripOt0;


class SpritesFlow : public ActorTest, public ::testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        load_with_actors(GetParam().module);
        set_drip_projection(h);
        h.write32(gv_main + main_rec::buf_index, 0);
        h.write32(gv_main + main_rec::effect_data, kBlock);
        svc->stage->floor_height = [](int32_t, int32_t y, int32_t) { return y - 512 + 300; };   // 300 below each point
    }
    void entry(unsigned i, int16_t x, int16_t y, int16_t z, uint16_t period) { write_drip_point(h, i, x, y, z, period); }
    psxhost::Recorded<GpuPrim> drawn() { return walk_ot(h, kOt0, 2048); }
};

INSTANTIATE_TEST_SUITE_P(Carriers, SpritesFlow, ::testing::ValuesIn(kFallSpriteCarriers),
                         [](const auto& info) { return std::string(info.param.module); });

// Two sprites from the area's effect block: each falls 300 units to its floor, lands, shows
// its landing in three frames, waits its period and falls again; every visible frame is one
// packet, falling or landing by its colour.
TEST_P(SpritesFlow, SpritesFallLandAndFallAgainFromTheFiller) {
    write_drip_block(h, 2);
    entry(0, -200, -100, 2000, 4);
    entry(1, 300, 0, 4000, 30);
    EXPECT_EQ(h.call(GetParam().filler, {}), 0u);
    ASSERT_EQ(h.read8(GetParam().records + 0x400), 2u);
    svc->registered.push_back(GetParam().code);           // the resident program draws them every frame
    std::vector<std::string> first;                      // sprite 0's packets, frame by frame
    std::vector<int> depths;
    for (int f = 0; f < 24; ++f) {
        svc->run_frame();
        const auto prims = drawn();
        std::string what = "-";
        for (const GpuPrim& p : prims) {
            EXPECT_EQ(p.code, 0x2E);
            if (p.ot_entry == 500) what = p.color == 0x5A3728u ? "fall" : p.color == 0x6E4B3Cu ? "land" : "?";
            depths.push_back(p.ot_entry);
        }
        first.push_back(what);
    }
    // 15, 45, 90, 150, 225, 315: the sixth step passes the floor 300 below.
    const std::vector<std::string> want = {"fall", "fall", "fall", "fall", "fall", "land", "land", "land", "-", "-", "-",
                                           "-",    "fall", "fall", "fall", "fall", "fall", "land", "land", "land", "-", "-",
                                           "-",    "-"};
    EXPECT_EQ(first, want);
    EXPECT_TRUE(std::count(depths.begin(), depths.end(), 1000) >= 5) << "the second sprite too";
    const uint32_t r0 = GetParam().records;
    EXPECT_EQ(static_cast<int16_t>(h.read16(r0 + drip_rec::floor_y)), 200);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr) & 0xFFF, 0u) << "no packet in the last frame: none visible";
}

// ---- the shooter and the follower riding on it ----

class ShooterFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        area10test::write_shooter_table(h);
        svc->anim_step = ActorService::AnimStep::Loop;
        ActorService::Placement s;
        s.anim_table = svc->anim_table({{1, 3}, {10, 13}, {20, 22}});
        s.x = 500;
        s.z = -400;
        shooter = svc->place(0, shooter_root, s);
        set16(shooter + actor_rec::work_vec, 4096);
        ActorService::Placement f;
        f.anim_table = svc->anim_table({{1, 2}, {10, 11}, {30, 33}});
        follower = svc->place(1, follower_root, f);
        h.write8(follower + actor_rec::offset_ca, 0);
    }
    uint8_t st(uint32_t a) { return h.read8(a + actor_rec::state); }
    uint32_t shooter = 0, follower = 0;
};

TEST_F(ShooterFlow, TheFollowerSignalsAVolleyAndIsRemovedWithTheWreck) {
    svc->run_frame();                                     // both set up; the shooter arms at once
    EXPECT_EQ(st(shooter), 4u);
    EXPECT_EQ(st(follower), 2u) << "the follower saw the armed state in the same frame";
    EXPECT_EQ(sounds_of(*svc, follower, 82), 1u);
    const uint32_t attached = h.read32(shooter + actor_rec::attach);
    h.write16(attached, 510);
    h.write16(attached + 2, static_cast<uint16_t>(-700));
    frames_until([&] { svc->run_frame(); }, [&] { return st(shooter) == 2; }, 10, "firing");
    EXPECT_EQ(h.read32(area10_fire_signal), 1u);
    EXPECT_EQ(st(follower), 3u);
    EXPECT_EQ(s32(follower + actor_rec::pos + 4), -700) << "riding on the shooter's attached point";
    frames_until([&] { svc->run_frame(); }, [&] { return st(shooter) == 1; }, 40, "the volley's end");
    const auto shots = svc->of(res_actor_emit_particles);
    // The kind steps its animation and the frame driver loops it: two frames a call. The first
    // loop starts a call after its first frame and so passes offset 0 by; the other two shoot.
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].points[0], (ActorService::Point{500 + 360, -190, -400}));
    EXPECT_EQ(sounds_of(*svc, shooter, 88), 5u) << "two shots and three second reports";
    EXPECT_EQ(args(res_run_actor_timer, 1).back(), 90u) << "the rest armed";
    svc->run_frame();
    EXPECT_EQ(st(follower), 1u) << "the firing is over";
    frames_until([&] { svc->run_frame(); }, [&] { return st(shooter) == 4; }, 100, "armed again");
    EXPECT_EQ(h.read32(area10_fire_signal), 0u) << "the old signal dropped";
    // A destroying hit: wreck, blast; the follower removes itself in the next frame.
    svc->stage->named_bodies[9] = 0x80165000;
    h.write8(shooter + actor_rec::hit_timer, 0);
    h.write32(shooter + actor_rec::link, 0xB0000009u);
    svc->run_frame();
    EXPECT_EQ(st(shooter), 3u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{follower}));
    const size_t marks = svc->of(res_spawn_marker).size();
    svc->run_frames(3);
    EXPECT_EQ(svc->of(res_spawn_marker).size(), marks);
    EXPECT_EQ(st(shooter), 3u) << "a wreck stays one";
}

}  // namespace
