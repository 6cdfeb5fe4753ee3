// area10's follower: the set-up frame, the place routine (position, vector, angle; unaligned
// records), the three states keyed to the followed actor's state, and the removal when the
// followed actor is a wreck, after which nothing more runs on the follower that frame.
#include <cstdint>
#include <vector>

#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area10;

namespace {

constexpr uint32_t kSetUp = 8;
constexpr uint32_t kFollowedRoot = 0x80170000;  // the followed actor's kind, a host stand-in
constexpr unsigned kFollowedSlot = 5;
constexpr uint32_t kFollowedPoint = 0x80160000; // the followed actor's attached record

void write_point(Host& h, uint32_t at, int16_t x, int16_t y, int16_t z) {
    h.write16(at, static_cast<uint16_t>(x));
    h.write16(at + 2, static_cast<uint16_t>(y));
    h.write16(at + 4, static_cast<uint16_t>(z));
}

class Follower : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        h.stand_in(kFollowedRoot, [](Host&) {}, "followed_root");
        anims = svc->anim_table({{1, 4}, {10, 12}, {20, 26}});
        followed = svc->place(kFollowedSlot, kFollowedRoot);
        h.write32(followed + actor_rec::attach, kFollowedPoint);
        write_point(h, kFollowedPoint, 100, -500, 300);
        for (unsigned i = 0; i < 8; ++i) h.write8(followed + actor_rec::work_vec + i, 0xA0 + i);
        h.write16(followed + actor_rec::angle2, 0x0123);
    }
    void place(uint8_t st = 1, bool fresh = false) {
        ActorService::Placement p;
        p.state = st;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        actor = svc->place(0, follower_root, p);
        h.write8(actor + actor_rec::offset_ca, kFollowedSlot);
        h.write32(actor + actor_rec::attach, 0x80160100);
    }
    void followed_state(uint8_t s) { h.write8(followed + actor_rec::state, s); }
    uint32_t followed = 0;
};

TEST_F(Follower, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {follower_root, {0x8014001C, 0x80140060, 0x8014006C, 0x80140074, 0x801400D8}});
    expect_exports(*module, {follower_take_place, {}});
}

TEST_F(Follower, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x8014001C, follower_root, 0x8014001C},      // the plain start: the plain entry's alone
        {follower_root, follower_take_place, follower_root},
        {follower_take_place, 0x8014001C, follower_take_place},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

// The first call sets up and, with the followed actor armed, already starts state 2.
TEST_F(Follower, TheFirstCallSetsUpAndRunsTheFrame) {
    place(0, true);
    h.write32(actor + actor_rec::flags, 0x80000001u);
    h.write16(actor + actor_rec::shadow_size, 9);
    followed_state(4);
    h.set_reg(reg::s2, 0x2222);
    h.call(follower_root, {actor});
    EXPECT_EQ(h.reg(reg::s2), 0x2222u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    expect_calls(h.calls_to(res_attach_actor_object), {{res_attach_actor_object, {actor, 6, 69}}});
    EXPECT_EQ(h.read32(actor + actor_rec::attach), svc->attach_base);
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 68);
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 0);
    EXPECT_EQ(flags(), 0x80042009u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_attach_actor_object, follower_take_place, follower_marker,
                                                         res_spawn_marker, res_play_actor_sound}));
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 2u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 20u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{82}));
}

// The place routine: the attached point as words, the 8 bytes after +0x60 and the angle,
// whatever the followed actor's alignment (the follower's record is word aligned: its word
// stores end the program at an address error at any other alignment).
TEST_F(Follower, TakesThePlaceOfTheFollowedActor) {
    struct Case { uint32_t to, from; int16_t x, y, z; };
    const Case cases[] = {{0x80150000, 0x80151000, 100, -500, 300}, {0x80150004, 0x80151003, -32768, 32767, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        h.fill(c.to, actor_rec::size, 0x55);
        h.write32(c.from + actor_rec::attach, kFollowedPoint);
        write_point(h, kFollowedPoint, c.x, c.y, c.z);
        for (unsigned i = 0; i < 8; ++i) h.write8(c.from + actor_rec::work_vec + i, 0x10 + i);
        h.write16(c.from + actor_rec::angle2, 0xBEEF);
        h.call(follower_take_place, {c.to, c.from});
        EXPECT_EQ(s32(c.to + actor_rec::pos), c.x);
        EXPECT_EQ(s32(c.to + actor_rec::pos + 4), c.y);
        EXPECT_EQ(s32(c.to + actor_rec::pos + 8), c.z);
        for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(h.read8(c.to + actor_rec::work_vec + i), 0x10 + i) << i;
        EXPECT_EQ(h.read8(c.to + actor_rec::work_vec + 8), 0x55u) << "nothing past +0x67";
        EXPECT_EQ(h.read16(c.to + actor_rec::angle2), 0xBEEFu);
    }
}

// The states: 1 waits for the followed actor's state 4; 2 raises the signal at or past the
// last frame of animation 2; 3 waits until the followed actor leaves its state 2.
TEST_F(Follower, StepsItsStatesByTheFollowedActorsState) {
    struct Case { uint8_t own; uint8_t anim; uint16_t frame; uint8_t followed; uint8_t st_after; bool signal; };
    const Case cases[] = {
        {1, 0, 1, 3 + 1, 2, false}, {1, 0, 1, 2, 1, false}, {1, 0, 1, 5, 1, false},
        {2, 2, 25, 4, 2, false}, {2, 2, 26, 4, 3, true}, {2, 2, 27, 1, 3, true},
        {3, 1, 10, 2, 3, false}, {3, 1, 10, 4, 1, false}, {3, 1, 10, 1, 1, false},
        {0, 0, 1, 4, 0, false}, {7, 0, 1, 4, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.own) << " " << c.frame << " " << int(c.followed));
        forget();
        place(c.own);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        followed_state(c.followed);
        h.write32(area10_fire_signal, 0);
        h.call(follower_root, {actor});
        EXPECT_EQ(state(), c.st_after);
        EXPECT_EQ(h.read32(area10_fire_signal), c.signal ? 1u : 0u);
        if (c.st_after == 3 && c.own == 2) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 1u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        }
        if (c.st_after == 1 && c.own == 3) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 1u);
        }
        EXPECT_TRUE(svc->removed.empty());
    }
}

// An animation whose last frame is its first ends in the first state-2 call after its start.
TEST_F(Follower, AOneFrameAnimationEndsInTheNextCall) {
    anims = svc->anim_table({{1, 4}, {10, 12}, {30, 30}});
    place(1);
    followed_state(4);
    h.call(follower_root, {actor});
    ASSERT_EQ(state(), 2u);
    EXPECT_EQ(h.read32(area10_fire_signal), 0u);
    h.call(follower_root, {actor});
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(h.read32(area10_fire_signal), 1u);
}

// The followed actor a wreck: the removal is requested and nothing more runs on the follower
// in that frame (no place, no marker, no state step).
TEST_F(Follower, AWreckedFollowedActorRemovesItAndEndsItsFrame) {
    place(2);
    h.write8(actor + actor_rec::anim, 2);
    h.write16(actor + actor_rec::anim_frame, 26);
    followed_state(3);
    h.call(follower_root, {actor});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_remove_actor}));
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {actor, 0}}});
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read32(area10_fire_signal), 0u);
    EXPECT_EQ(s32(actor + actor_rec::pos), 0);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
