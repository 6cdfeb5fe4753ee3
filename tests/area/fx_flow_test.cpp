// area01's effect pool over real frames: the set-up registers the walker, which the frame
// driver then calls once per frame; records started between frames as the actor routines
// start them (a shade ring, a moving point, a two-segment ribbon) age, draw and free
// themselves; a held owner's records age unseen; a kind word outside the module leaves the
// walker for the host and the walk goes on at its return point; a second set-up frees all.
#include <cstdint>
#include <vector>

#include "fx_fixture.h"

namespace fxtest {
namespace {

constexpr uint32_t kOwnerRoot = 0x80190600;

class FxFlow : public AreaFxTest {
protected:
    void SetUp() override {
        AreaFxTest::SetUp();
        h.log_writes(false);
        h.stand_in(kOwnerRoot, [](Host&) {});
        actors->set_actor_count(3);
        owner = actors->place(0, kOwnerRoot, {.type = 7});
        actors->place(1, kOwnerRoot, {.type = 9});
        actors->place(2, kOwnerRoot, {.type = 9});
        EXPECT_EQ(h.call(fx_pool_setup), 1u);
    }
    psxhost::Recorded<GpuPrim> at_depth(int depth) {
        psxhost::Recorded<GpuPrim> r{"packets drawn at depth " + std::to_string(depth)};
        for (const GpuPrim& p : drawn()) {
            if (p.ot_entry == depth) r.push_back(p);
        }
        return r;
    }
    uint32_t owner = 0;
};

TEST_F(FxFlow, RingPointAndRibbonOverTheirLives) {
    EXPECT_EQ(h.read32(ov_fx_pool), actor_slot(3));
    EXPECT_EQ(h.read32(ov_fx_count), 32u);
    EXPECT_EQ(start(2, 0, {0, 0, 1000}, {0, 0, 1000}, 0), 0u);          // ring at depth 250
    EXPECT_EQ(start(1, 0, {0, 0, 0}, {10, -5, 3}, 0), 1u);              // moving point
    EXPECT_EQ(start(0, 0, {-100, 0, 2000}, {100, 0, 2000}, 0xFF), 2u);  // ribbon head: no partner yet
    for (int frame = 1; frame <= 17; ++frame) {
        SCOPED_TRACE(frame);
        actors->effects->spawned.clear();
        actors->run_frame();
        if (frame == 1) {
            EXPECT_EQ(start(0, 0, {-100, 40, 2000}, {100, 40, 2000}, 2), 3u);   // the next segment
        }
        // the ring: life 16 - frame, radius 16 x that, while it lasts
        const auto ring = at_depth(250);
        if (frame <= 15) {
            ASSERT_EQ(ring.size(), 17u);
            EXPECT_EQ(ring[16].v[0].x, 160 + 16 * (16 - frame));
        } else {
            EXPECT_TRUE(ring.empty());
        }
        // the moving point: one effect per call on its first seven frames
        if (frame <= 7) {
            ASSERT_EQ(actors->effects->spawned.size(), 1u);
            EXPECT_EQ(actors->effects->spawned[0].x, 10 * frame);
            EXPECT_EQ(actors->effects->spawned[0].y, -5 * frame);
            EXPECT_EQ(actors->effects->spawned[0].z, 3 * frame);
        } else {
            EXPECT_TRUE(actors->effects->spawned.empty());
        }
        // the ribbon: the second segment joins the first from frame 2 while both live
        const auto ribbon = at_depth(500);
        if (frame >= 2 && frame <= 7) {
            ASSERT_EQ(ribbon.size(), 2u);
            EXPECT_EQ(ribbon[1].v[1].color, grey(((255 * (8 - frame)) & 0xFF) / 4));
            EXPECT_EQ(ribbon[1].v[3].color, grey(((255 * (7 - frame)) & 0xFF) / 4));
        } else {
            EXPECT_TRUE(ribbon.empty());
        }
    }
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(h.read8(rec(i) + fx_rec::life), 0u) << i;
    EXPECT_EQ(actors->frames, 17u);
}

TEST_F(FxFlow, AHeldOwnersRingAgesUnseen) {
    start(2, 0, {0, 0, 1000}, {0, 0, 1000}, 0);
    actors->run_frames(3);
    EXPECT_EQ(at_depth(250).size(), 17u);
    h.write32(owner + actor_rec::flags, 4);
    actors->run_frames(5);
    EXPECT_TRUE(at_depth(250).empty());
    EXPECT_EQ(h.read8(rec(0) + fx_rec::life), 8u);
    h.write32(owner + actor_rec::flags, 0);
    actors->run_frame();
    const auto ring = at_depth(250);
    ASSERT_EQ(ring.size(), 17u);
    EXPECT_EQ(ring[16].v[0].x, 160 + 16 * 7);
}

TEST_F(FxFlow, AKindOutsideTheModuleLeavesTheWalkerAndTheWalkGoesOn) {
    constexpr uint32_t outside = 0x80190700;
    std::vector<uint32_t> ran;
    h.stand_in(outside, [&ran](Host& host) { ran.push_back(host.arg(0)); });
    h.write32(ov_fx_routines + 4 * 3, outside);
    set(4, {}, {}, 3, 0, 1, 3);                          // kind 3: the word after the three routines
    start(1, 2, {0, 0, 0}, {1, 1, 1}, 0);                // record 0, walked before it
    set(9, {}, {}, 3, 0, 2, 1);                          // a moving point after it
    actors->run_frame();
    EXPECT_EQ(ran, (std::vector<uint32_t>{rec(4)}));
    EXPECT_EQ(actors->effects->spawned.size(), 2u);      // records 0 and 9 both ran
    size_t resumed = 0;
    for (uint32_t e : h.entries()) resumed += e == fx_walker_resume;
    EXPECT_EQ(resumed, 3u);
    EXPECT_EQ(h.read8(rec(4) + fx_rec::life), 2u);
}

TEST_F(FxFlow, ASecondSetUpFreesEveryRecord) {
    for (int k = 0; k < 5; ++k) start(static_cast<uint32_t>(k % 3), 0, {0, 0, 1000}, {0, 0, 1000}, 0);
    actors->run_frame();
    EXPECT_EQ(h.call(fx_pool_setup), 0u);                     // the walker is registered already
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h.read8(rec(i) + fx_rec::life), 0u);
        EXPECT_EQ(h.read8(rec(i) + fx_rec::owner), 0xFFu);
    }
    actors->run_frame();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(actors->registered, (std::vector<uint32_t>{fx_walker}));
}

}  // namespace
}  // namespace fxtest
