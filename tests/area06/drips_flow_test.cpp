// area06's drip points and scene tasks over real frames: the area's effect block is read by
// the drip set-up, then the host's actor library runs frame after frame, calling the drip
// update (a routine of the resident program's per-frame list) and the two task handlers;
// the packets of each frame are read back from its ordering table.
#include <cstdint>
#include <set>
#include <vector>

#include "guest/area06/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "shared/drip_setup.h"
#include "tests/area06/scene_fixture.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area06;
using namespace area06test;

namespace {

constexpr uint32_t kSetup = 0x8013FFC8, kUpdate = 0x80140124;
constexpr uint32_t kRecords = 0x801422E8;
constexpr uint32_t kBlock = 0x80190000;

class DripsFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        h.stand_in_value(res_get_floor_height, 100, "res_get_floor_height");
        lay_drip_view(h);
    }
    void effect_block(const std::vector<DripPoint>& pts) { write_effect_block(h, kBlock, pts); }
    // The packets of the frame just run, from its ordering table.
    psxhost::Recorded<GpuPrim> frame_prims() { return walk_frame(h, h.read32(gv_main + main_rec::buf_index)); }
    size_t sounds(uint32_t id) {
        size_t n = 0;
        for (const auto& c : svc->of(res_play_sound_at)) n += c.args[0] == id;
        return n;
    }
};

TEST_F(DripsFlow, DropsFormFallSplashAndComeAgain) {
    // depths 1, 2047, 0 and 2048 at the screen's centre; x 416 and 417 at depth 500
    effect_block({{0, 4, 3}, {0, 8188, 3}, {0, 3, 3}, {0, 8192, 3}, {512, 2000, 3}, {514, 2000, 3}});
    ASSERT_EQ(h.call(kSetup, {}), 0u);
    svc->registered.push_back(kUpdate);
    svc->run_frame();
    const auto first = frame_prims();
    std::set<int> depths;
    std::set<int> xs;
    for (const GpuPrim& p : first) {
        EXPECT_EQ(p.code, 0x2E);
        depths.insert(p.ot_entry);
        xs.insert((p.v[0].x + p.v[3].x) / 2);
    }
    EXPECT_EQ(depths, (std::set<int>{1, 2047, 500})) << "depth 0 and 2048 are not drawn";
    EXPECT_EQ(first.size(), 3u) << "x 417 is not drawn";
    EXPECT_EQ(xs.count(416), 1u);
    // hanging for 34 frames, then 15 + 30 + 45 + 60 > 100: the landing in the fourth step
    svc->run_frames(33);
    EXPECT_EQ(sounds(0xB3), 0u);
    EXPECT_EQ(static_cast<int16_t>(h.read16(kRecords + shared::drip_rec::pos + 2)), 0);
    svc->run_frames(4);
    EXPECT_EQ(sounds(0xB3), 6u) << "every drop, drawn or not, splashes with its sound";
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(h.read8(kRecords + 32 * i + shared::drip_rec::stage), 1u);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kRecords + 32 * i + shared::drip_rec::pos + 2)), 100);
    }
    for (const GpuPrim& p : frame_prims()) EXPECT_EQ(p.color, 0x6E4B3Cu);
    svc->run_frames(3);                               // the splash's frames, then over
    EXPECT_EQ(h.read8(kRecords + shared::drip_rec::active), 0u);
    EXPECT_TRUE(frame_prims().empty());
    svc->run_frames(3);                               // interval 3: the next drop
    EXPECT_EQ(h.read8(kRecords + shared::drip_rec::active), 1u);
    EXPECT_EQ(frame_prims().size(), 3u);
}

TEST_F(DripsFlow, BothTasksRunAFullRampCycle) {
    const auto [ramp, box, entry, model] = place_scene_tasks(h, *svc, 0, 1);
    struct Seen { int16_t step, shift, level; };
    psxhost::Recorded<Seen> seen{"the tasks' values in each frame"};
    for (int f = 0; f < 10; ++f) {
        svc->run_frame();
        seen.push_back({get16(ramp + task_rec::step), get16(entry + 8), get16(model + scene_model_level)});
    }
    const Seen want[] = {{0, 200, 0x800}, {0, 0, 0x1000}, {1, 0, 0x1000}, {1, 0, 0x1000}, {2, 0, 0x1000},
                         {2, 200, 0x800}, {2, 400, 0}, {3, 400, 0}, {3, 400, 0}, {0, 400, 0}};
    for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(seen[f].step, want[f].step);
        EXPECT_EQ(seen[f].shift, want[f].shift);
        EXPECT_EQ(seen[f].level, want[f].level);
    }
    EXPECT_EQ(sounds(0xB4), 1u);
    EXPECT_EQ(sounds(0xB5), 1u);
    EXPECT_EQ(sounds(0xB7), 10u) << "the box test's sound in every frame";
    EXPECT_EQ(h.calls_to(res_task_test_point).size(), 10u) << "the entry is 100 wide along x";
    EXPECT_NE(h.read16(entry + scene_entry_rec::flags) & 0x8000, 0u);
}

}  // namespace
