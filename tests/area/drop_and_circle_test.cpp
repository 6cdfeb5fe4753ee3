// The drop-and-circle actor kind in every module that carries it (area01, area10, area19,
// each loaded alone): its five routines by tables of cases, and the whole kind over real
// frames by the actor library's frame driver.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/area_copies.h"

using namespace psxhost;
using namespace areatest;

namespace {

// area01's addresses
constexpr uint32_t kDropTest = 0x80141D64;
constexpr uint32_t kCircleStep = 0x80141DDC;
constexpr uint32_t kReturnTest = 0x80141EB8;
constexpr uint32_t kContactStep = 0x80141F38;
constexpr uint32_t kRoot = 0x80141FDC;

constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr int16_t kHomeX = 1000, kHomeY = -500, kHomeZ = 3000;

class DropAndCircle : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        table = svc->anim_table({{10, 19}, {20, 29}, {30, 39}, {40, 49}});
        actor = svc->place(0, at(kRoot), {.state = 1, .anim_table = table});
        h.write16(actor + actor_rec::home, static_cast<uint16_t>(kHomeX));
        h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(kHomeY));
        h.write16(actor + actor_rec::home + 4, static_cast<uint16_t>(kHomeZ));
    }
    int32_t word(uint32_t off) { return static_cast<int32_t>(h.read32(actor + off)); }
    int16_t half(uint32_t off) { return static_cast<int16_t>(h.read16(actor + off)); }
    uint8_t byte(uint32_t off) { return h.read8(actor + off); }
    uint32_t table = 0, actor = 0;
};

TEST_P(DropAndCircle, DropTestNeedsTheFloorNotAboveThePlayerTheActorAboveHimAndThePlayerNear) {
    struct Case {
        int16_t floor;
        int32_t actor_y, player_y;
        uint32_t near;
        uint32_t want;
        bool asks_near;
    };
    const Case cases[] = {
        {100, 0, 100, 1, 1, true},      // floor at the player's y: no block
        {99, 0, 100, 1, 0, false},      // the floor lies above the player
        {200, 100, 100, 1, 0, false},   // the actor at the player's y does not drop
        {200, 99, 100, 1, 1, true},
        {200, 99, 100, 0, 0, true},     // the player is not near
        {200, 99, 100, 7, 1, true},     // any non-zero near answer
        {-1, -70000, -2, 1, 1, true},   // the floor's low half is signed
        {-1, -70000, 16, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor << " actor " << c.actor_y << " player " << c.player_y);
        svc->calls.clear();
        svc->answer(res_get_actor_floor, {0xABCD0000u | static_cast<uint16_t>(c.floor)});
        svc->answer(res_test_player_near, {c.near});
        h.write32(kPlayerY, static_cast<uint32_t>(c.player_y));
        set_pos(actor, 5, c.actor_y, 6);
        EXPECT_EQ(h.call(at(kDropTest), {actor}), c.want);
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), c.asks_near ? 1u : 0u);
        if (c.asks_near) {
            EXPECT_EQ(near[0].args[0], static_cast<uint32_t>(kHomeX));
            EXPECT_EQ(near[0].args[1], static_cast<uint32_t>(kHomeZ));
            EXPECT_EQ(near[0].args[2], 0x600u);
        } else {
            svc->answers[res_test_player_near].clear();
        }
        ASSERT_EQ(svc->of(res_get_actor_floor).size(), 1u);
        EXPECT_EQ(svc->of(res_get_actor_floor)[0].args, (std::array<uint32_t, 7>{actor, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_P(DropAndCircle, CircleStepAdvancesTheHeadingKeepingTheRemaindersSignAndAimsAtTheCirclePoint) {
    h.stand_in(res_cos, [](Host& host) { host.ret(0x800); }, "cos");
    h.stand_in(res_sin, [](Host& host) { host.ret(static_cast<uint32_t>(-0x1000)); }, "sin");
    struct Case {
        int16_t heading, next;
    };
    const Case cases[] = {{4062, 0}, {4061, 4095}, {-100, -66}, {0, 34}, {-4130, -0}, {8190, 4128 - 4096}};
    h.write16(actor + actor_rec::range_b, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        svc->answer(res_apply_actor_accel, {0x55});
        set_pos(actor, 1100, 40000 - 500 * 65536, 2800);   // the low halves are what counts
        h.write16(actor + actor_rec::heading, static_cast<uint16_t>(c.heading));
        EXPECT_EQ(h.call(at(kCircleStep), {actor}), 0x55u) << "answers res_apply_actor_accel's v0";
        EXPECT_EQ(half(actor_rec::heading), c.next);
        EXPECT_EQ(h.calls_to(res_cos).back().a[0], static_cast<uint32_t>(static_cast<int32_t>(c.next)));
        EXPECT_EQ(h.calls_to(res_sin).back().a[0], static_cast<uint32_t>(static_cast<int32_t>(c.next)));
        EXPECT_EQ(half(actor_rec::vel), kHomeX + (0x800 * 600 >> 12) - 1100);
        EXPECT_EQ(half(actor_rec::vel + 2), static_cast<int16_t>(kHomeY - 40000));
        EXPECT_EQ(half(actor_rec::vel + 4), kHomeZ + (-0x1000 * 600 >> 12) - 2800);
    }
    const auto vel = svc->of(res_set_actor_velocity).back();
    EXPECT_EQ(vel.args[0], actor);
    EXPECT_EQ(vel.args[1], actor + actor_rec::vel);
    EXPECT_EQ(vel.args[2], 60u);
    EXPECT_EQ(vel.args[3], 0u);
    const auto accel = svc->of(res_apply_actor_accel).back();
    EXPECT_EQ(accel.args[1], 64u);
}

TEST_P(DropAndCircle, ReturnTestResetsOnlyWhenThePlayerIsFarAndBitTwoIsSet) {
    struct Case {
        uint32_t near, flags;
        bool reset;
    };
    const Case cases[] = {{1, 4, false}, {0, 0, false}, {0, 0xFFFFFFFB, false}, {0, 4, true}, {0, 0xFFFFFFFF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "near " << c.near << " flags " << std::hex << c.flags);
        svc->calls.clear();
        svc->answer(res_test_player_near, {c.near});
        set_pos(actor, 7, 8, 9);
        h.write32(actor + actor_rec::flags, c.flags);
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 33);
        h.write16(actor + actor_rec::vel, 0x1234);
        h.call(at(kReturnTest), {actor});
        const auto near = svc->of(res_test_player_near);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_EQ(near[0].args[2], 0xA00u);
        if (c.reset) {
            EXPECT_EQ(byte(actor_rec::state), 1u);
            EXPECT_EQ(byte(actor_rec::anim), 0u);
            EXPECT_EQ(word(actor_rec::pos), kHomeX);
            EXPECT_EQ(word(actor_rec::pos + 4), kHomeY + 256);
            EXPECT_EQ(word(actor_rec::pos + 8), kHomeZ);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
            EXPECT_EQ(h.reg(reg::v0), static_cast<uint32_t>(kHomeY + 256));
        } else {
            EXPECT_EQ(byte(actor_rec::state), 3u);
            EXPECT_EQ(word(actor_rec::pos), 7);
            EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 33u);
        }
        EXPECT_EQ(h.read16(actor + actor_rec::vel), 0x1234u) << "velocity is left alone";
    }
}

TEST_P(DropAndCircle, ContactStepStrikesOnCodeSixElseTakesANewSphereAtHalfHeight) {
    h.write16(actor + actor_rec::height, 277);      // half of it: 138
    h.write16(actor + actor_rec::hit_class, 1);
    h.write16(actor + actor_rec::hit_class + 2, 0x8203);
    set_pos(actor, -300, 0x12340064, 70000);               // low halves: 100 and 4464
    h.write8(actor + actor_rec::state, 3);
    h.call(at(kContactStep), {actor});              // code 0: a sphere
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& s = svc->spheres[0];
    EXPECT_EQ(s.radius, 150);
    EXPECT_EQ(s.at, (ActorService::Point{-300, 100 - 138, static_cast<int16_t>(70000)}));
    EXPECT_EQ(s.class_a, 1u);
    EXPECT_EQ(s.class_b, 0x8203u);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), s.body);
    EXPECT_EQ(byte(actor_rec::state), 3u);
    EXPECT_TRUE(sounds().empty());

    svc->touching.insert(s.body);                   // the kept sphere touches: a strike
    h.call(at(kContactStep), {actor});
    EXPECT_EQ(svc->spheres.size(), 1u) << "a strike makes no sphere";
    EXPECT_EQ(byte(actor_rec::state), 4u);
    EXPECT_EQ(byte(actor_rec::anim), 3u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 40u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{81}));
    EXPECT_EQ(svc->of(res_actor_sphere_contact).back().args[1], 0u);
}

TEST_P(DropAndCircle, RootSetsUpOnceAndDoesNothingForOtherStates) {
    h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(-100));
    for (uint8_t state : {0, 5, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(state));
        h.write8(actor + actor_rec::state, state);
        h.write32(actor + actor_rec::flags, 0);
        h.call(at(kRoot), {actor});
        EXPECT_EQ(byte(actor_rec::state), 1u) << "the set-up puts it in state 1";
        EXPECT_EQ(half(actor_rec::shadow_size), 50);
        EXPECT_EQ(half(actor_rec::turn_rate), 91);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 1u);
        EXPECT_EQ(h.read16(actor + actor_rec::hit_class + 2), 0x8203u);
        EXPECT_EQ(half(actor_rec::radius), 88);
        EXPECT_EQ(half(actor_rec::height), 276);
        EXPECT_EQ(byte(actor_rec::anim2), 4u);
        EXPECT_EQ(word(actor_rec::pos + 4), 156);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), 8u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u);
        // now set up: the state byte alone decides, and these do nothing after begin-frame
        h.write8(actor + actor_rec::state, state);
        h.write16(actor + actor_rec::shadow_size, 7);
        svc->calls.clear();
        h.call(at(kRoot), {actor});
        EXPECT_EQ(half(actor_rec::shadow_size), 7);
        EXPECT_EQ(byte(actor_rec::state), state);
        ASSERT_EQ(svc->calls.size(), 1u);
        EXPECT_EQ(svc->calls[0].routine, res_actor_begin_frame);
        EXPECT_EQ(svc->calls[0].args[1], 88u);
    }
}

TEST_P(DropAndCircle, DroppingLandsOnAZeroLowHalfAndSwitchesAnimationAtTheDropsLastFrame) {
    struct Case {
        uint32_t clearance;
        uint8_t anim;
        uint16_t frame;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
        bool lands;
    };
    const Case cases[] = {
        {1, 1, 25, 2, 1, 25, false},
        {0x10000, 1, 25, 3, 2, 30, true},           // low half 0: landed, animation 2
        {0, 1, 29, 3, 2, 30, true},                 // landing frame: the drop test sees animation 2
        {5, 1, 29, 2, 2, 30, false},                // animation 1 over while still dropping
        {5, 2, 29, 2, 2, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clearance " << c.clearance << " frame " << c.frame);
        svc->calls.clear();
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, 2);
        h.write8(actor + actor_rec::anim, c.anim);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        h.write16(actor + actor_rec::vel + 2, 10);
        svc->answer(res_check_actor_clearance, {c.clearance});
        h.call(at(kRoot), {actor});
        EXPECT_EQ(byte(actor_rec::state), c.state_after);
        EXPECT_EQ(byte(actor_rec::anim), c.anim_after);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.frame_after);
        EXPECT_EQ(half(actor_rec::vel + 2), 16) << "gravity in every dropping frame";
        EXPECT_EQ(sounds(), c.lands ? std::vector<uint32_t>{162} : std::vector<uint32_t>{});
    }
}

TEST_P(DropAndCircle, StrikeEndsOnceTheFrameIsNoLongerBelowTheAnimationsLast) {
    for (uint16_t frame : {48, 49, 50}) {
        SCOPED_TRACE(frame);
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, 4);
        h.write8(actor + actor_rec::anim, 3);
        h.write16(actor + actor_rec::anim_frame, frame);
        h.call(at(kRoot), {actor});
        const bool over = frame >= 49;
        EXPECT_EQ(byte(actor_rec::state), over ? 3u : 4u);
        EXPECT_EQ(byte(actor_rec::anim), over ? 2u : 3u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), over ? 30u : frame);
    }
}

// The whole kind over real frames: it waits, drops when the player passes beneath, lands,
// circles with a sphere, strikes on contact, circles again and returns to its hanging point.
TEST_P(DropAndCircle, WholeKindFromWaitingThroughTheDropTheCircleAndAStrikeBackToWaiting) {
    h.log_writes(false);
    h.write16(actor + actor_rec::range_b, 400);
    h.write32(kPlayerY, 5000);
    svc->otherwise[res_get_actor_floor] = 6000;
    svc->otherwise[res_test_player_near] = 0;
    svc->otherwise[res_check_actor_clearance] = 1;
    h.write8(actor + actor_rec::state, 9);        // the set-up overrides the resident's state

    svc->run_frames(3);
    EXPECT_EQ(byte(actor_rec::state), 1u);
    EXPECT_EQ(word(actor_rec::pos + 4), kHomeY + 256);
    EXPECT_TRUE(svc->spheres.empty());

    svc->answer(res_test_player_near, {1});         // the player passes beneath
    svc->run_frame();
    EXPECT_EQ(byte(actor_rec::state), 2u);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].radius, 1);
    EXPECT_EQ(half(actor_rec::vel + 2), 4);

    svc->run_frames(2);                             // falling
    EXPECT_EQ(half(actor_rec::vel + 2), 16);
    svc->answer(res_check_actor_clearance, {0});    // the ground
    svc->run_frame();
    EXPECT_EQ(byte(actor_rec::state), 3u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{162}));

    svc->run_frames(4);                             // circling: a strike sphere each frame
    EXPECT_EQ(svc->spheres.size(), 5u);
    EXPECT_EQ(svc->spheres.back().radius, 150);
    EXPECT_EQ(half(actor_rec::heading), 4 * 34);
    EXPECT_EQ(svc->of(res_set_actor_velocity).size(), 4u);

    svc->touching.insert(svc->spheres.back().body);
    svc->run_frame();                               // contact: a strike, and the circle step still runs
    EXPECT_EQ(byte(actor_rec::state), 4u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{162, 81}));
    EXPECT_EQ(half(actor_rec::heading), 5 * 34);
    svc->touching.clear();
    svc->run_frame();                               // striking until the animation is over
    EXPECT_EQ(byte(actor_rec::state), 4u);
    h.write16(actor + actor_rec::anim_frame, 49);
    svc->run_frame();
    EXPECT_EQ(byte(actor_rec::state), 3u);

    h.write32(actor + actor_rec::flags, h.read32(actor + actor_rec::flags) | 4);
    svc->run_frame();                               // the player is far and bit 2 is set: back
    EXPECT_EQ(byte(actor_rec::state), 1u);
    EXPECT_EQ(word(actor_rec::pos), kHomeX);
    EXPECT_EQ(word(actor_rec::pos + 4), kHomeY + 256);
    EXPECT_EQ(word(actor_rec::pos + 8), kHomeZ);
    EXPECT_TRUE(svc->removed.empty()) << "the kind never removes itself";
}

INSTANTIATE_TEST_SUITE_P(Carriers, DropAndCircle,
                         testing::Values(Carrier{"area01", 0}, Carrier{"area10", -0x1BFC}, Carrier{"area19", -0x48C8}),
                         carrier_name);

}  // namespace
