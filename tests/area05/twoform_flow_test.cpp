// area05's variant-switching object, home-height flyer and debris pool over real frames: the
// host's frame driver calls each object's root and the registered debris routine once per
// frame, the actor library stepping the animations, from the set-up on.
#include <cstdint>
#include <vector>

#include "guest/area05/debris.h"
#include "guest/area05/two_form.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "tests/area05/object_fixture.h"
#include "tests/area05/quad_view.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area05;

namespace {

class TwoformFlow : public area05test::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
    }
    int16_t height() { return get16(actor + actor_rec::height); }
    int16_t radius() { return get16(actor + actor_rec::radius); }
    // Frames until the running animation has ended and the object is back in state 1.
    unsigned frames_to_idle(unsigned limit) {
        for (unsigned n = 1; n <= limit; ++n) {
            svc->run_frame();
            if (state() == 1) return n;
        }
        return 0;
    }
};

TEST_F(TwoformFlow, VariantObjectRaisesLowersAndRisesWhenThePlayerLeaves) {
    // animation k: frames 10k .. 10k + 4
    std::vector<std::pair<uint16_t, uint16_t>> t;
    for (uint16_t k = 0; k < 8; ++k) t.push_back({static_cast<uint16_t>(10 * k), static_cast<uint16_t>(10 * k + 4)});
    place(variant_root, t);
    h.write32(actor + actor_rec::flags, 1);            // bit 0 as the placement left it: cleared by the set-up
    set16(actor + actor_rec::home, 400);
    set16(actor + actor_rec::home + 4, 800);
    svc->otherwise[res_test_player_near] = 1;          // the player stays near

    svc->run_frame();                                  // set-up: tall, idle in animation 2
    EXPECT_EQ(flags() & 9u, 8u);
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(height(), -330);
    EXPECT_EQ(radius(), 160);

    h.write8(actor + actor_rec::event, 1);             // event 1, unmarked: raise (animation 1)
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
    EXPECT_EQ(frames_to_idle(10), 4u) << "frames 11 .. 14, the end seen at the last";
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(frame(), 21u) << "animation 2 from its first frame, stepped once after the root";

    h.write8(actor + actor_rec::event, 1);             // event 1, marked, in animation 2: lower
    svc->run_frame();
    EXPECT_EQ(anim(), 5u);
    EXPECT_EQ(height(), -160);
    EXPECT_EQ(radius(), 120);
    EXPECT_EQ(flags() & 1u, 0u);
    EXPECT_GT(frames_to_idle(10), 0u);
    EXPECT_EQ(anim(), 0u) << "low idle";
    EXPECT_EQ(frame(), 1u);

    // idle low: the range test every frame while the player is near, a rise once he has left
    forget();
    svc->run_frames(3);
    EXPECT_EQ(svc->of(res_test_player_near).size(), 3u);
    EXPECT_EQ(state(), 1u);
    svc->answer(res_test_player_near, {0});
    svc->run_frame();
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(height(), -330);
    EXPECT_EQ(radius(), 160);
    EXPECT_GT(frames_to_idle(10), 0u);
    EXPECT_EQ(anim(), 2u);

    // a lowering cause: variant 5 with its sound, then the low idle again
    forget();
    h.write16(actor + actor_rec::aux_count, 2);
    svc->run_frame();
    h.write16(actor + actor_rec::aux_count, 0);
    EXPECT_EQ(anim(), 5u);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{0xB9});
    EXPECT_GT(frames_to_idle(10), 0u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(height(), -160);
}

TEST_F(TwoformFlow, HomeFlyerClosesOnItsHomeHeightAtTwentyEightAFrame) {
    stand_in_plain_motion(h);
    place(home_flyer_root, {{3, 9}});
    set16(actor + actor_rec::home + 2, -100);
    h.write32(actor + actor_rec::pos + 4, 0);
    std::vector<int32_t> ys;
    for (int f = 0; f < 6; ++f) {
        svc->run_frame();
        ys.push_back(static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4)));
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{-28, -56, -84, -100, -100, -100}));
    EXPECT_EQ(svc->of(res_init_actor_flight).size(), 1u) << "the set-up once";
    EXPECT_EQ(svc->of(res_update_actor_flight).size(), 6u);
    EXPECT_EQ(anim(), 0u);
    // out of state 1 it only begins its frames
    h.write8(actor + actor_rec::state, 3);
    h.write32(actor + actor_rec::pos + 4, 500);
    forget();
    svc->run_frames(2);
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_actor_begin_frame, res_actor_begin_frame}));
    EXPECT_EQ(h.read32(actor + actor_rec::pos + 4), 500u);
}

TEST_F(TwoformFlow, DebrisBurstFallsSpinsAndEndsBelowItsFloor) {
    area05test::lay_quad_view(h, 2000);                // the composed translation: 2000 ahead
    h.fill(gv_debris_pool, debris_count * debris_size, 0xEE);   // stale records
    h.call(debris_clear, {});
    h.call(res_register_routine, {debris_routine});
    const uint32_t point = 0x80100000;
    set16(point, 100);
    set16(point + 2, -400);
    set16(point + 4, 50);
    h.write16(point + 6, 0);
    h.write16(gv_rand_seed, 0x2468);
    h.call(debris_add_burst, {point, 0});              // 20 pieces thrown up, floor y 0
    const uint32_t velocity = 0x80100010;
    set16(velocity, 3);
    set16(velocity + 2, 5);
    set16(velocity + 4, -2);
    h.write16(velocity + 6, 0);
    h.call(debris_add, {point, velocity, static_cast<uint32_t>(-300)});   // one more, falling already

    auto live = [&] {
        unsigned n = 0;
        for (unsigned i = 0; i < debris_count; ++i) n += h.read8(gv_debris_pool + debris_size * i) != 0;
        return n;
    };
    ASSERT_EQ(live(), 21u);
    psxhost::Recorded<unsigned> drawn_per_frame{"the pieces drawn in each frame"}, live_per_frame{"the live pieces in each frame"};
    for (int f = 0; f < 400 && live() != 0; ++f) {
        svc->run_frame();
        const uint32_t buf = h.read32(gv_main + main_rec::buf_index) & 1;
        const auto prims = walk_frame(h, buf);
        for (const GpuPrim& p : prims) {
            EXPECT_EQ(p.code, 0x2D);
            EXPECT_NEAR(p.ot_entry, 500, 3) << "2000 ahead, turned by its spin";
        }
        drawn_per_frame.push_back(static_cast<unsigned>(prims.size()));
        live_per_frame.push_back(live());
    }
    ASSERT_FALSE(live_per_frame.empty());
    EXPECT_EQ(live_per_frame.back(), 0u) << "every piece ends below its floor";
    // a piece is drawn on each frame it is still live after its step
    for (size_t f = 0; f < drawn_per_frame.size(); ++f) EXPECT_EQ(drawn_per_frame[f], live_per_frame[f]) << f;
    EXPECT_EQ(live_per_frame.front(), 21u);
    EXPECT_EQ(live_per_frame.at(12), 20u) << "the falling piece has passed -300 (5, 6, ... 12 a frame)";
    // the ended records stay free: further frames draw nothing and step nothing
    for (unsigned i = 0; i < debris_count; ++i) h.write8(gv_debris_pool + debris_size * i + debris_rec::age, 0);
    svc->run_frames(3);
    EXPECT_TRUE(walk_frame(h, h.read32(gv_main + main_rec::buf_index) & 1).empty());
    for (unsigned i = 0; i < debris_count; ++i) EXPECT_EQ(h.read8(gv_debris_pool + debris_size * i + debris_rec::age), 0u) << i;
}

}  // namespace
