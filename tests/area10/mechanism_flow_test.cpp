// area10's two-position scenery mechanism over real frames: placed at A, triggered, moved to
// B in 33 frames with its progress values, triggered there and moved back.
#include <cstdint>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area10/mechanism_fixture.h"

using namespace psxhost;
using namespace area10;

namespace {

// Over real frames: placed at A, triggered, 33 frames to B (progress 0..1024), then back.
TEST_F(Mechanism, MovesToBAndBackOverRealFrames) {
    set16(task + 0x0A, 0);
    h.call(mechanism_place, {task});
    svc->run_frames(3);
    EXPECT_EQ(step(), 0) << "waiting for the trigger";
    set16(e[3] + scene_entry_rec::gate, 0);
    svc->run_frame();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(flags(1) & 0x8000, 0x8000);
    forget();
    svc->run_frames(33);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(timer(), 1056);
    const auto up = updates();
    ASSERT_EQ(up.size(), 66u);
    for (int k = 0; k < 33; ++k) {
        EXPECT_EQ(up[2 * k].second, 32 * k);
        EXPECT_EQ(up[2 * k + 1].first, 22);
    }
    EXPECT_EQ(flags(2) & 0x8000, 0);
    EXPECT_EQ(flags(4) & 0x8000, 0);
    EXPECT_EQ(flags(1) & 0x8000, 0x8000) << "pair A marked at B";
    set16(e[3] + scene_entry_rec::gate, -1);
    set16(e[4] + scene_entry_rec::gate, 5);
    forget();
    svc->run_frames(34);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(timer(), -32);
    const auto back = updates();
    ASSERT_EQ(back.size(), 66u);
    EXPECT_EQ(back.front().second, 1024);
    EXPECT_EQ(back.back().second, 0);
    EXPECT_EQ(h.calls_to(res_play_sound).size(), 1u);
    EXPECT_EQ(flags(1) & 0x8000, 0);
    EXPECT_EQ(flags(3) & 0x8000, 0);
    EXPECT_EQ(flags(2) & 0x8000, 0x8000);
}

}  // namespace
