// area13's column over real frames of the host's actor library, the module loaded alone: the
// base set up in the actor table spawns its three segments and registers the shot routine;
// the column wakes when the player test answers 0, spins and fires shots that the routine
// moves and tests against the player; a strike, two drops and the defeat events follow from
// scripted contacts, each destroyed segment leaving play through its defeat. A second column,
// whose segment count the resident program left at 0, reaches its defeat events too.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area13/column_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

constexpr uint32_t kBody = 0x801E0000;                 // the body that strikes the segments
constexpr uint32_t kBodyId = 0x42;

class ColumnFlow : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        spawned_segments_struck_by(kBodyId, kBody);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-500));
    }
    void frame() { svc->run_frame(); }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        unsigned n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        EXPECT_TRUE(done()) << what << ": not reached in " << limit << " frames";
        return n + 1;
    }
    // One frame in which the resident collision pass reports a contact of link kind 11 with
    // the body on the segment's begin-frame; `destroy` leaves it no hit_timer and reports the
    // hit bit too. The pass clears the link word again after the frame.
    void contact_frame(uint32_t segment, bool destroy) {
        h.write32(segment + actor_rec::link, kBodyId);
        if (destroy) h.write8(segment + actor_rec::hit_timer, 0);
        svc->report(segment, {.suspend = 0, .hit = destroy, .link_kind = 11});
        frame();
        h.write32(segment + actor_rec::link, 0);
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }
    size_t live_shots() {
        size_t n = 0;
        for (unsigned i = 0; i < 32; ++i) n += shot_life(i) != 0;
        return n;
    }
    uint32_t base = 0;
};

TEST_F(ColumnFlow, ColumnSpinsShootsDropsSegmentBySegmentAndIsDefeated) {
    h.write8(gv_spawn_count, 3);
    svc->set_actor_count(4);
    base = svc->place(0, base_update, {.state = 0, .x = 500, .y = 0, .z = -700, .anim_table = base_anims});
    svc->answer(res_test_player_near_point, {1, 1, 1});

    // set-up: three segments 280 apart above the base, the shot routine registered
    frame();
    ASSERT_EQ(svc->spawned.size(), 3u);
    const uint32_t seg[3] = {svc->spawned[0].actor, svc->spawned[1].actor, svc->spawned[2].actor};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(s32(seg[i] + kPosY), -170 - 280 * static_cast<int32_t>(i));
        EXPECT_EQ(h.read8(seg[i] + actor_rec::timer), i);
    }
    EXPECT_EQ(svc->registered, std::vector<uint32_t>{column_shot_mover});
    EXPECT_EQ(state(base), 1u);

    // the player test answers 0 on the fourth frame: the wake, 30 frames, the segments follow
    until([&] { return state(base) == 2; }, 10, "the wake");
    for (uint32_t s : seg) EXPECT_EQ(state(s), 2u);
    until([&] { return state(base) == 3; }, 40, "the spin");
    EXPECT_EQ(loops_started(*svc).size(), 1u);
    frame();
    for (uint32_t s : seg) EXPECT_EQ(state(s), 3u);
    // the odd segment turns the other way
    EXPECT_NE(s16(seg[1] + actor_rec::angle2), s16(seg[0] + actor_rec::angle2));

    // shots: three a frame, six frames each; the owners get spheres near the player
    frames(8);
    EXPECT_EQ(live_shots(), 15u) << "each shot is moved on the frame it starts";
    EXPECT_FALSE(svc->spheres.empty());
    for (const auto& sp : svc->spheres) EXPECT_TRUE(sp.actor == seg[0] || sp.actor == seg[1] || sp.actor == seg[2]);
    EXPECT_FALSE(svc->stage->of(res_emit_at_point).empty());

    // a strike on the top segment: mode 1, the base's 20-frame strike, back to spinning
    contact_frame(seg[2], false);
    EXPECT_EQ(col(column_rec::mode), 1);
    EXPECT_EQ(col(column_rec::hit_index), 2);
    EXPECT_EQ(state(seg[2]), 4u);
    EXPECT_EQ(h.read8(seg[2] + actor_rec::hit_timer), 6u);
    frame();
    EXPECT_EQ(state(base), 4u);
    for (uint32_t s : seg) EXPECT_EQ(state(s), 4u);
    EXPECT_EQ(loops_stopped(*svc).size(), 1u);
    until([&] { return state(base) == 3; }, 25, "the strike's end");
    frame();
    for (uint32_t s : seg) EXPECT_EQ(state(s), 3u);
    until([&] { return col(column_rec::hit_wait) == 0; }, 25, "the hit wait");

    // the middle segment destroyed: it leaves play, the top one drops one segment height
    contact_frame(seg[1], true);
    EXPECT_EQ(col(column_rec::mode), 2);
    EXPECT_EQ(spawn_count(), 2u);
    frame();
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{seg[1]});
    EXPECT_FALSE(svc->live(2));
    EXPECT_EQ(state(base), 5u);
    EXPECT_EQ(state(seg[2]), 5u);
    EXPECT_EQ(s16(seg[2] + kHomeY), -730) << "settled at its height";
    const int32_t top_y = s32(seg[2] + kPosY);
    until([&] { return state(base) == 3; }, 40, "the drop's end");
    EXPECT_EQ(col(column_rec::drop_y), 280);
    frame();
    EXPECT_EQ(s32(seg[2] + kPosY), top_y + 280);
    EXPECT_EQ(s32(seg[0] + kPosY), -170) << "below the destroyed one: not moved";
    EXPECT_EQ(state(seg[2]), 3u);
    EXPECT_EQ(col(column_rec::spin_boost), 2);
    EXPECT_EQ(loops_started(*svc).size(), 3u);

    // the two left destroyed: the second ends the column with the defeat events
    for (uint32_t s : {seg[0], seg[2]}) {
        until([&] { return col(column_rec::hit_wait) == 0 && col(column_rec::mode) == 0; }, 60, "ready for a hit");
        contact_frame(s, true);
        frame();
        EXPECT_EQ(state(base), 5u);
        until([&] { return state(base) == 3; }, 120, "the column idle again");
    }
    EXPECT_EQ(spawn_count(), 0u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{seg[1], seg[0], seg[2]}));
    EXPECT_EQ(events(), (std::vector<uint32_t>{4, 3, 0, 7, 0x11, 0}));
    EXPECT_EQ(svc->of(res_enter_actor_state).size(), 1u);
    const size_t loops = loops_started(*svc).size();
    frames(10);
    EXPECT_EQ(loops_started(*svc).size(), loops) << "spinning on without its sound";
    EXPECT_EQ(state(base), 3u);
    EXPECT_EQ(live_shots(), 0u) << "the shots ran out with no segment left to fire";
}

// A column whose count the resident program left at 0: one segment; its destroying hit keeps
// the count at 0, so the base takes the defeat's road and posts the events.
TEST_F(ColumnFlow, AColumnCountedAtZeroStillPostsItsDefeatEvents) {
    h.write8(gv_spawn_count, 0);
    svc->set_actor_count(2);
    base = svc->place(0, base_update, {.state = 0, .x = 500, .y = 0, .z = -700, .anim_table = base_anims});
    frame();
    ASSERT_EQ(svc->spawned.size(), 1u);
    const uint32_t seg = svc->spawned[0].actor;
    until([&] { return state(seg) == 3; }, 40, "the spin");
    contact_frame(seg, true);
    EXPECT_EQ(spawn_count(), 0u);
    until([&] { return !events().empty(); }, 100, "the defeat events");
    EXPECT_EQ(events(), (std::vector<uint32_t>{4, 3, 0, 7, 0x11, 0}));
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{seg});
}

}  // namespace
