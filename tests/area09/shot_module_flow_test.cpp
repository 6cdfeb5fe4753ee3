// area09's shot module over real frames: set up by a caller as the module's users do (the shot
// model from the caller, every record freed, the shot routine registered), shots placed in the
// records as its launcher places them, then frame by frame each flies and ends its own way - on
// contact with its owner's sphere, below the floor, far below its owner - in the module's
// 26-effect burst.
#include <cstdint>
#include <vector>

#include "guest/area09/bomb.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/frame_stand_ins.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area09;

namespace {

constexpr uint32_t kCaller = 0x80170100;   // the module's user: a stand-in that sets it up

class ShotModuleFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area09");
        svc->stage->floor_height = [](int32_t x, int32_t, int32_t) { return x >= 5000 ? 300 : 30000; };
        for (unsigned i = 0; i < 3; ++i) owners[i] = svc->place(i + 3, 0x80170200, {.y = 0});
        h.stand_in(0x80170200, [](Host&) {}, "owner_kind");
        // the caller hands its own actor on to the set-up (a tail call: ra left for the set-up's return)
        h.stand_in(kCaller, [](Host& host) { host.jump(shot_pool_setup); }, "caller");
    }
    static uint32_t rec(unsigned i) { return area09test::shot_record(i); }
    void launch(unsigned i, unsigned owner, int16_t x, int16_t y, int16_t vx, int16_t vy) {
        area09test::launch_shot(h, i, h.read8(owners[owner] + actor_rec::index), x, y, vx, vy);
    }
    uint16_t age(unsigned i) { return area09test::shot_age(h, i); }
    size_t bursts_at(int16_t x) const { return area09test::shot_bursts_at(*svc, x); }
    uint32_t owners[3] = {};
};

TEST_F(ShotModuleFlow, ShotsFlyAndEndOnContactBelowTheFloorAndFarBelowTheirOwner) {
    for (unsigned i = 0; i < 8; ++i) h.write16(rec(i) + 12, 77);   // stale records
    h.call(kCaller, {owners[0]});
    EXPECT_EQ(svc->registered, std::vector<uint32_t>{shot_routine});
    expect_calls(h.calls_to(shot_model_setup), {{shot_model_setup, {owners[0], ov_shot_model, 131}}});
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(age(i), 0u) << i;

    launch(7, 0, 100, -200, 3, -20);      // will be struck
    launch(5, 1, 5000, -100, 0, 0);       // falls below the floor at 300
    launch(2, 2, 200, 1000, 0, 30);       // falls past 1536 below its owner
    svc->run_frame();
    for (unsigned i : {7u, 5u, 2u}) EXPECT_EQ(age(i), 2u) << i;
    EXPECT_EQ(svc->model_draws.size(), 3u);
    EXPECT_EQ(calls(model_draw_scaled), 3u);
    EXPECT_EQ(calls(shot_trail), 3u);
    for (unsigned k = 0; k < 3; ++k) EXPECT_NE(h.read32(owners[k] + actor_rec::sphere), 0u) << k;

    // the first owner's sphere is struck: its shot ends with the owner's sound 107
    svc->touching.insert(h.read32(owners[0] + actor_rec::sphere));
    svc->run_frame();
    EXPECT_EQ(age(7), 0u);
    EXPECT_EQ(sounds_of(*svc, owners[0], 107), 1u);
    EXPECT_EQ(bursts_at(106), 1u);

    const unsigned floor_frames =
        frames_until([this] { svc->run_frame(); }, [this] { return age(5) == 0; }, 40, "the floor");
    EXPECT_EQ(bursts_at(5000), 1u);
    EXPECT_GT(floor_frames, 5u);
    frames_until([this] { svc->run_frame(); }, [this] { return age(2) == 0; }, 40, "the depth");
    EXPECT_EQ(bursts_at(200), 1u);
    EXPECT_GT(static_cast<int16_t>(h.read16(rec(2) + 2)), 1536);
    EXPECT_EQ(sounds_of(*svc, owners[1], 107) + sounds_of(*svc, owners[2], 107), 0u) << "the other ends are silent";

    // each end's burst: 26 effects at the point the shot ended at
    EXPECT_EQ(calls(shot_burst), 3u);
    size_t burst_effects = 0;
    for (const auto& e : svc->effects->spawned) burst_effects += e.kind != 4;
    EXPECT_EQ(burst_effects, 3u * 26u);
    const size_t draws = svc->model_draws.size();
    svc->run_frame();
    EXPECT_EQ(svc->model_draws.size(), draws) << "every record free again";
}

}  // namespace
