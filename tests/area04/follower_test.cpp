// area04's parent-bound follower: the set-up, the mirror of the parent's res_param2, the
// removal that still finishes the frame, the follow and marker points, the hold-off and the
// random choice of the next animation; the marker routine over its carriers (area04, area10);
// and the kind over real frames beside a parent.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area04/bouncer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kSetUp = 8;                  // flags bit 3
constexpr uint32_t kParentRoot = 0x80170000;    // the parent's kind, a host stand-in
constexpr unsigned kParentSlot = 3;
constexpr uint32_t kParentPoint = 0x80160000;   // the parent's attached record
constexpr uint32_t kOwnPoint = 0x80160100;      // the follower's own attached record

// The seed that advances (seed 5 + 1) to `next`.
constexpr uint16_t seed_before(uint16_t next) { return static_cast<uint16_t>((next - 1u) * 0xCCCDu); }

void write_point(Host& h, uint32_t at, int16_t x, int16_t y, int16_t z) {
    h.write16(at, static_cast<uint16_t>(x));
    h.write16(at + 2, static_cast<uint16_t>(y));
    h.write16(at + 4, static_cast<uint16_t>(z));
}

class Follower : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path("area04"));
        svc = install_actor_services(h);
        h.stand_in(kParentRoot, [](Host&) {}, "parent_root");
        anims = svc->anim_table({{1, 4}, {10, 12}, {20, 26}, {30, 33}});
        parent = svc->place(kParentSlot, kParentRoot);
        h.write32(parent + actor_rec::attach, kParentPoint);
        write_point(h, kParentPoint, 100, -500, 300);
    }
    // The follower in slot 0 with the parent's index; its set-up done unless `fresh`.
    uint32_t place(bool fresh = false) {
        ActorService::Placement p;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        a = svc->place(0, follower_root, p);
        h.write8(a + actor_rec::offset_ca, kParentSlot);
        if (!fresh) h.write32(a + actor_rec::attach, kOwnPoint);
        write_point(h, kOwnPoint, -7, 40, 9);
        return a;
    }
    ActorService::Point pos() {
        return {static_cast<int32_t>(h.read32(a + actor_rec::pos)), static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)),
                static_cast<int32_t>(h.read32(a + actor_rec::pos + 8))};
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0, parent = 0, a = 0;
};

TEST_F(Follower, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*mod, {follower_marker, {0x80140224}});
    expect_exports(*mod, {follower_follow, {}});
    expect_exports(*mod, {follower_root, {0x801402E8, 0x80140340, 0x80140348, 0x80140354, 0x8014035C, 0x80140448}});
}

// The set-up frame goes on with the whole frame: the 12 it writes is replaced by the mirror.
TEST_F(Follower, SetUpAttachesItsRecordAndRunsTheFrame) {
    place(true);
    h.write32(a + actor_rec::flags, 0x80000001u);
    h.write16(a + actor_rec::shadow_size, 77);
    h.write8(a + actor_rec::anim, 2);
    h.write8(parent + actor_rec::res_param2, 0);
    h.set_reg(reg::s0, 0x50);
    h.set_reg(reg::s1, 0x51);
    h.call(follower_root, {a});
    const uint32_t attached = svc->attach_base;            // the first record handed out
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_attach_actor_object, res_step_actor_anim, follower_follow,
                                                         follower_marker, res_spawn_marker}));
    expect_calls(h.calls_to(res_attach_actor_object), {{res_attach_actor_object, {a, 6, 69}}});
    EXPECT_EQ(h.read32(a + actor_rec::attach), attached);
    EXPECT_EQ(static_cast<int16_t>(h.read16(a + actor_rec::turn_rate)), 68);
    EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 0u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x80042009u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 2u) << "animation 0's first frame, stepped once";
    std::vector<uint32_t> param;
    for (const WriteRecord& w : h.writes_in(a + actor_rec::res_param2, a + actor_rec::res_param2 + 1)) param.push_back(w.value);
    EXPECT_EQ(param, (std::vector<uint32_t>{12, 0}));
    const auto markers = svc->of(res_spawn_marker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].points[0], (ActorService::Point{0, 220, 0})) << "at the new record's point";
    EXPECT_EQ(h.reg(reg::s0), 0x50u);
    EXPECT_EQ(h.reg(reg::s1), 0x51u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Follower, MirrorsWhetherTheParentsParamIsSet) {
    struct Case {
        uint8_t parent_param, own;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 10}, Case{12, 10}, Case{255, 10}}) {
        SCOPED_TRACE(int(c.parent_param));
        place();
        h.write8(a + actor_rec::res_param2, 33);
        h.write8(parent + actor_rec::res_param2, c.parent_param);
        h.call(follower_root, {a});
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), c.own);
    }
}

// A parent in state 6 removes the follower, whose frame still steps, follows and marks.
TEST_F(Follower, LeavesWithItsParentAndStillFinishesTheFrame) {
    struct Case {
        uint8_t parent_state;
        bool removed;
    };
    for (const Case& c : {Case{5, false}, Case{6, true}, Case{7, false}, Case{0, false}}) {
        SCOPED_TRACE(int(c.parent_state));
        h.clear_records();
        svc->removed.clear();
        place();
        h.write8(parent + actor_rec::state, c.parent_state);
        h.call(follower_root, {a});
        std::vector<uint32_t> want;
        if (c.removed) want.push_back(res_remove_actor);
        for (uint32_t pc : {res_step_actor_anim, follower_follow, follower_marker, res_spawn_marker}) want.push_back(pc);
        EXPECT_EQ(h.call_sequence(), want);
        if (c.removed) expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {a, 0}}});
        EXPECT_EQ(pos(), (ActorService::Point{100, -310, 300}));
    }
}

// The follow point: the parent's s16 point as words, 190 lower (a 32-bit sum).
TEST_F(Follower, FollowsTheParentsAttachedPoint) {
    struct Case {
        int16_t x, y, z;
        ActorService::Point pos;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 190, 0}},
        {-32768, 32752, -1, {-32768, 32942, -1}},
        {32767, -32768, 5, {32767, -32578, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        place();
        write_point(h, kParentPoint, c.x, c.y, c.z);
        h.call(follower_follow, {a, parent});
        EXPECT_EQ(pos(), c.pos);
        std::vector<uint32_t> order;
        for (const WriteRecord& w : h.writes_in(a + actor_rec::pos, a + actor_rec::pos + 12)) order.push_back(w.addr);
        EXPECT_EQ(order, (std::vector<uint32_t>{a + actor_rec::pos, a + actor_rec::pos + 4, a + actor_rec::pos + 8}));
        h.clear_records();
    }
}

// The hold-off: while hit_count is non-zero it counts down and the end test waits; with 0 the
// end test is an equality with the animation's last frame (frames step up to it).
TEST_F(Follower, AHoldOffAndTheLastFrameGateTheNextAnimation) {
    struct Case {
        const char* what;
        uint8_t hold;
        uint16_t frame;                 // before the frame's step (animation 1: 10..12)
        uint8_t hold_after;
        bool starts;
    };
    const Case cases[] = {
        {"held: no test even at the last frame", 2, 12, 1, false},
        {"the last held frame", 1, 12, 0, false},
        {"stepped onto the last frame", 0, 11, 20, true},
        {"at the last frame", 0, 12, 20, true},
        {"short of it", 0, 10, 0, false},
        {"past it: never equal", 0, 13, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        place();
        h.write8(a + actor_rec::anim, 1);
        h.write16(a + actor_rec::anim_frame, c.frame);
        h.write8(a + actor_rec::hit_count, c.hold);
        h.write16(gv_rand_seed, seed_before(0x0300));      // r = 3: animation 3
        h.call(follower_root, {a});
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), c.hold_after);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.starts ? 3u : 1u);
        EXPECT_EQ(h.calls_to(res_run_actor_timer).size(), c.starts ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_rand_seed), c.starts ? 0x0300u : seed_before(0x0300));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Follower, BitsEightAndNineOfTheSeedPickTheAnimation) {
    struct Case {
        uint16_t next_seed;
        uint8_t anim;
        uint16_t first;
    };
    const Case cases[] = {
        {0x0000, 2, 20}, {0x00FF, 2, 20}, {0x0100, 0, 1}, {0x0200, 1, 10}, {0x0300, 3, 30}, {0xFCFF, 2, 20}, {0xFFFF, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next_seed);
        h.clear_records();
        place();
        h.write8(a + actor_rec::anim, 0);
        h.write16(a + actor_rec::anim_frame, 4);
        h.write16(gv_rand_seed, seed_before(c.next_seed));
        h.call(follower_root, {a});
        EXPECT_EQ(h.read16(gv_rand_seed), c.next_seed);
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.anim);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.first);
        expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {a, 20}}});
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), 20u) << "the countdown the stand-in keeps";
    }
}

// Over real frames beside its parent: set-up, animation 0 played to its end, a new one and
// the 20-frame hold-off the timer leaves in hit_count; then the parent's state 6 removes it.
TEST_F(Follower, FollowsItsParentOverRealFrames) {
    place(true);
    h.write8(parent + actor_rec::res_param2, 4);
    h.write16(gv_rand_seed, seed_before(0x0200));          // the first new animation: 1
    svc->run_frame();
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 10u);
    EXPECT_EQ(pos(), (ActorService::Point{100, -310, 300}));
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 2u);
    svc->run_frames(2);                                    // frames 3 and 4: the end
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 10u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 20u);
    write_point(h, kParentPoint, -50, 0, 60);
    h.write8(parent + actor_rec::res_param2, 0);
    svc->run_frames(20);                                   // held 20 frames: the animation ends meanwhile
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
    EXPECT_EQ(pos(), (ActorService::Point{-50, 190, 60}));
    const size_t marks = svc->of(res_spawn_marker).size();
    EXPECT_EQ(marks, 23u) << "a marker every frame";
    svc->run_frame();
    EXPECT_EQ(h.calls_to(res_run_actor_timer).size(), 2u) << "the first frame after the hold-off tests the end";
    EXPECT_EQ(h.read16(gv_rand_seed), 0x0A01u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u) << "bits 8-9 of 0x0A01: animation 1 again";
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 10u);
    h.write8(parent + actor_rec::state, 6);
    svc->run_frame();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
    EXPECT_EQ(svc->of(res_spawn_marker).size(), marks + 2) << "the removal frame still marks";
    svc->run_frame();
    EXPECT_EQ(svc->of(res_spawn_marker).size(), marks + 2) << "not called again";
}

// ---- the marker routine in every carrier ----

struct MarkerCarrier {
    const char* module;
    uint32_t marker;
};
const MarkerCarrier kMarkers[] = {{"area04", follower_marker}, {"area10", area10_follower_marker}};
void PrintTo(const MarkerCarrier& c, std::ostream* os) { *os << c.module; }
std::string marker_name(const testing::TestParamInfo<MarkerCarrier>& info) { return info.param.module; }

class FollowerMarker : public HostTest, public testing::WithParamInterface<MarkerCarrier> {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path(GetParam().module));
        svc = install_actor_services(h);
    }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

INSTANTIATE_TEST_SUITE_P(Carriers, FollowerMarker, testing::ValuesIn(kMarkers), marker_name);

TEST_P(FollowerMarker, ExportsItsResumePoint) { expect_exports(*mod, {GetParam().marker, {GetParam().marker + 0x3C}}); }

// The marker 220 below the actor's own attached point, y a 16-bit sum that wraps.
TEST_P(FollowerMarker, MarksTwoHundredTwentyBelowTheAttachedPoint) {
    struct Case {
        int16_t x, y, z;
        uint16_t marker_y;
    };
    const Case cases[] = {{-7, 40, 9, 260}, {32767, 32547, -32768, 32767}, {1, 32548, 2, 0x8000}, {0, 32752, 0, 0x80CC}};
    const uint32_t actor = 0x80150000, point = 0x80150200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        h.clear_records();
        svc->calls.clear();
        h.write32(actor + actor_rec::attach, point);
        write_point(h, point, c.x, c.y, c.z);
        h.call(GetParam().marker, {actor});
        const auto calls = h.calls_to(res_spawn_marker);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].a[0], kDefaultStackTop - 32 + 16);
        EXPECT_EQ(calls[0].a[1], 2u);
        EXPECT_EQ(calls[0].a[2], 0u);
        EXPECT_EQ(svc->of(res_spawn_marker)[0].points[0],
                  (ActorService::Point{c.x, static_cast<int16_t>(c.marker_y), c.z}));
        EXPECT_EQ(h.read16(point + 2), static_cast<uint16_t>(c.y)) << "the attached record is only read";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(FollowerMarker, AnswersWhatTheMarkerCallLeft) {
    h.stand_in_value(res_spawn_marker, 0x1234, "res_spawn_marker");
    h.write32(0x80150000 + actor_rec::attach, 0x80150200);
    EXPECT_EQ(h.call(GetParam().marker, {0x80150000}), 0x1234u);
}

}  // namespace
