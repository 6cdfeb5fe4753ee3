// The blaster over real frames in each module that carries it (area12, area13, area17), loaded
// alone: placed new, its update routine called by the actor library's frame driver from the
// set-up on, the animation stepped by the resident step (held at the last frame): the patrol as
// the player comes nearer (area13's step also cueing a heading that jumps by more than half a
// turn), the suspension while moving down, the blast's eight steps and the removal.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area12/blaster_fixture.h"

using namespace psxhost;
using namespace blastertest;

namespace {

class BlasterFlow : public BlasterTest {
protected:
    void SetUp() override {
        BlasterTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        // The resident patrol turns the actor as the test scripts it.
        h.stand_in(res_patrol_actor_home, [this](Host& host) {
            speeds.push_back(static_cast<int16_t>(host.read16(host.reg(reg::sp) + 16)));
            host.write16(host.arg(0) + actor_rec::heading, next_heading);
        }, "res_patrol_actor_home");
    }
    void frame() { svc->run_frame(); }
    std::vector<int16_t> blast_radii() const {
        std::vector<int16_t> v;
        for (const auto& s : svc->spheres)
            if (s.radius != 110) v.push_back(s.radius);
        return v;
    }
    std::vector<int16_t> speeds;
    uint16_t next_heading = 0;
};

TEST_P(BlasterFlow, PatrolThenSuspendedBlastToRemoval) {
    place(1, true);
    h.write16(actor + actor_rec::work_d4, 0);
    h.write16(actor + actor_rec::range_b, 300);

    // the patrol: far, in the band, within the range; the heading swings once by 3000
    player_at(0, 2000);
    frame();
    EXPECT_EQ(h.read8(actor + actor_rec::state), 1u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags) & kSetUp, kSetUp);
    player_at(1000, 0);
    next_heading = 3000;
    frame();
    player_at(0, 100);
    next_heading = 2000;
    frame();
    EXPECT_EQ(speeds, (std::vector<int16_t>{8, 16, 32}));
    EXPECT_EQ(svc->spheres.size(), 3u) << "a contact sphere every frame";
    EXPECT_EQ(sounds(), c().heading_cue ? std::vector<uint32_t>{0x2B} : std::vector<uint32_t>{})
        << "only area13's step cues a heading jump (0 -> 3000), not 3000 -> 2000";
    if (c().heading_cue) {
        EXPECT_EQ(s16(actor + actor_rec::work_d4), 2000);
    }

    // held by the resident program while moving up: nothing happens; then moving down
    forget();
    h.write16(actor + actor_rec::vel + 2, static_cast<uint16_t>(-3));
    svc->report(actor, {1, false, -1});
    frame();
    EXPECT_EQ(h.read8(actor + actor_rec::state), 1u);
    EXPECT_TRUE(speeds.size() == 3u);
    h.write16(actor + actor_rec::vel + 2, 4);
    svc->report(actor, {1, false, -1});
    frame();
    EXPECT_EQ(h.read8(actor + actor_rec::state), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 3u);
    EXPECT_EQ(h.calls_to(res_turn_actor_toward).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_start_point_effect).size(), 1u);
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 1u);

    // animation 3 runs 70..77, then one blast step a frame, each putting the frame back
    forget();
    unsigned frames = 0;
    while (svc->live(0) && frames < 40) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(svc->live(0));
    EXPECT_EQ(frames, 14u) << "6 more frames to the last frame (the start frame stepped once), then 8 steps";
    EXPECT_EQ(blast_radii(), (std::vector<int16_t>{35, 70, 105, 140, 175, 210, 245, 280}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x79}));
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    expect_calls(h.calls_to(res_note_actor_defeat), {{res_note_actor_defeat, {actor}}});
    EXPECT_EQ(speeds.size(), 3u) << "no patrol during the blast";
    const size_t roots = h.calls_to(c().root).size();
    frame();
    EXPECT_EQ(h.calls_to(c().root).size(), roots) << "out of play";
}

INSTANTIATE_TEST_SUITE_P(Carriers, BlasterFlow, testing::ValuesIn(kBlasterCarriers), areatest::module_name<BlasterCarrier>);

}  // namespace
