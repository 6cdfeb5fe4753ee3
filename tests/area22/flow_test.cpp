// area22's swing pair over real frames: the library's frame driver calls the step routine
// once per frame after the set-up, as the resident task runner does. The pair opens to 1251
// with its sound, holds, closes, opens to a third of the limit, closes, and opens to 1251
// again; every working frame turns both models and, outside the hold, places a body between
// them.
#include <cstdint>
#include <vector>

#include "tests/area22/area22_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a22test;

namespace {

class Area22Flow : public A22Test {};

TEST_F(Area22Flow, OpensHoldsClosesAndOpensAgain) {
    svc->place_task(1, swing_pair_step);
    set16(t + task_rec::link, 100);                   // opening speed
    set16(t + task_rec::arg_0e, 150);                 // closing speed
    set16(t + task_rec::work, 4);                     // hold length
    svc->bodies->count = 1000;
    EXPECT_EQ(init(), 0u);
    auto frame = [this] { svc->run_frame(); };
    struct Phase {
        const char* what;
        int16_t until_step;
        unsigned frames;
        int16_t angle, limit;
    } phases[] = {
        {"opening to 1251", 6, 13, 1251, 1251},       // 100 .. 1300: clamped at 1251, step 6
        {"holding", 2, 5, 1251, 1251},                // counter 1 .. 5
        {"closing", 5, 9, 0, 417},                    // 1251 - 150 x 9 below 0: limit 1251 / 3
        {"opening to 417", 2, 5, 417, 417},           // 100 .. 500: clamped, 417 below 512: step 2
        {"closing again", 4, 3, 0, 1251},             // 417 - 450 below 0: limit 1251 again
    };
    size_t bodies = 0;
    unsigned frames = 0;
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        const unsigned n = frames_until(frame, [&] { return step_of(t) == p.until_step; }, 40, p.what);
        EXPECT_EQ(n, p.frames);
        EXPECT_EQ(angle(), p.angle);
        EXPECT_EQ(limit(), p.limit);
        frames += n;
        bodies = svc->bodies->links.size();
    }
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 1u) << "only the opening from 0 with 1251 sounds";
    EXPECT_EQ(turns.size(), 2u * frames) << "both models every frame";
    EXPECT_EQ(bodies, frames - 5u) << "no body in the hold's five frames";
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[turns.size() - 2].y, 0);
    // The next opening starts from 0 with 1251 and sounds again.
    svc->run_frame();
    EXPECT_EQ(svc->of(res_play_sound_at).size(), 2u);
    EXPECT_EQ(angle(), 100);
}

}  // namespace
