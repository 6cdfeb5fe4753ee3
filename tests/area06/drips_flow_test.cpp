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
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/view_services.h"
#include "host/testing/gpu_packets.h"
#include "shared/drip_setup.h"
#include "tests/support/actor_fixture.h"

using namespace psxhost;
using namespace area06;

namespace {

constexpr uint32_t kSetup = 0x8013FFC8, kUpdate = 0x80140124;
constexpr uint32_t kRecords = 0x801422E8;
constexpr uint32_t kBlock = 0x80190000;
constexpr uint8_t kOfx = 24, kOfy = 25, kH = 26;

class DripsFlow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        h.stand_in_value(res_get_floor_height, 100, "res_get_floor_height");
        install_view_loads(h);
        write_matrix(h, gv_view_matrix, MatrixValue{});
        gte_slots::write_ctrl(&h.cpu(), kH, 1000);
        gte_slots::write_ctrl(&h.cpu(), kOfx, 160u << 16);
        gte_slots::write_ctrl(&h.cpu(), kOfy, 120u << 16);
        h.write32(gv_main + main_rec::effect_data, kBlock);
    }
    // The effect block's points: x, z (y 0), interval.
    struct Point3 { int16_t x, z; uint16_t interval; };
    void effect_block(const std::vector<Point3>& pts) {
        h.write16(kBlock, 0x452E);
        h.write8(kBlock + 2, 0x46);
        h.write8(kBlock + 4, static_cast<uint8_t>(pts.size()));
        for (size_t i = 0; i < pts.size(); ++i) {
            const uint32_t e = kBlock + 8 + 16 * static_cast<uint32_t>(i);
            set16(e + 2, pts[i].x);
            set16(e + 4, 0);
            set16(e + 6, pts[i].z);
            h.write16(e + 10, pts[i].interval);
        }
    }
    // The packets of the frame just run, from its ordering table.
    std::vector<GpuPrim> frame_prims() { return walk_frame(h, h.read32(gv_main + main_rec::buf_index)); }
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
    const uint32_t ramp = svc->place_task(0, level_ramp);
    const uint32_t box = svc->place_task(1, entry_box_test);
    const uint32_t entry = svc->scene_entry(0);
    const uint32_t model = svc->scene_model(0);
    for (uint32_t i = 0; i < 5; ++i) {
        const uint32_t t[] = {ramp_up, ramp_hold, ramp_down, ramp_hold_off, ramp_idle};
        h.write32(level_ramp_table + 4 * i, t[i]);
    }
    set16(entry + scene_entry_rec::model, 0);
    set16(entry + entry_full_shift, 400);
    set16(entry + entry_sound_gate, 100);
    set16(entry + scene_entry_rec::base_vec, 100);
    set16(box + task_rec::link, 0);
    set16(ramp + task_rec::arg_0a, 0x800);
    set16(ramp + task_rec::arg, 1);
    set16(ramp + task_rec::arg_0e, 0x800);
    set16(ramp + task_rec::arg_10, 1);
    struct Seen { int16_t step, shift, level; };
    std::vector<Seen> seen;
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
