// The patrolling actor, which area01 and area10 carry from one source: each module loaded
// alone and run through the host's actor library, every table over both instances.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

struct Instance {
    const char* module;
    uint32_t root;
};
const Instance kInstances[] = {
    {PSX_MODULE_DIR "/area01.so", 0x8013FF2C},
    {PSX_MODULE_DIR "/area10.so", 0x8013EAF8},
};
constexpr uint32_t pick_byte1 = gv_area_vars + 0x0A;
constexpr uint32_t pick_byte2 = gv_area_vars + 0x0C;

class Patroller : public HostTest {
protected:
    uint32_t load(const Instance& in) {
        h.load(in.module);
        svc = install_actor_services(h);
        uint32_t anims = svc->anim_table({{7, 9}});
        uint32_t a = svc->place(1, in.root, {.state = 1, .anim_table = anims, .flags = 0x20});
        h.write16(a + actor_rec::home, 100);
        h.write16(a + actor_rec::home + 4, static_cast<uint16_t>(-200));
        h.write16(a + actor_rec::range_b, 900);
        return a;
    }
    std::shared_ptr<ActorService> svc;
};

TEST_F(Patroller, SetUpAndThePatrolOfEveryFrame) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.module);
        uint32_t a = load(in);
        h.write16(a + actor_rec::speed, 0x40);
        h.write8(a + actor_rec::anim, 3);
        svc->run_frame();
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x20u | 0x10000u | 8u);
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 50u);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read16(a + actor_rec::speed), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 7u);
        EXPECT_TRUE(svc->of(res_actor_init_linked).empty());
        const auto patrol = svc->of(res_patrol_actor_home);
        ASSERT_EQ(patrol.size(), 1u);
        EXPECT_EQ(patrol[0].args[1], 100u);
        EXPECT_EQ(patrol[0].args[2], static_cast<uint32_t>(-200));
        EXPECT_EQ(patrol[0].args[3], 900u);
        EXPECT_EQ(patrol[0].args[4], 4u);
    }
}

TEST_F(Patroller, PatrolSpeedArgumentIsTheSpeedShiftedArithmeticallyPlusFour) {
    struct Case {
        int16_t speed;
        int32_t arg;
    };
    const Case cases[] = {{0, 4}, {7, 4}, {8, 5}, {-1, 3}, {0x40, 12}, {-0x8000, -4092}};
    for (const Instance& in : kInstances) {
        uint32_t a = load(in);
        svc->run_frame();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << in.module << " speed " << c.speed);
            svc->calls.clear();
            h.write8(a + actor_rec::state, 3);   // only the patrol
            h.write16(a + actor_rec::speed, static_cast<uint16_t>(c.speed));
            svc->run_frame();
            const auto patrol = svc->of(res_patrol_actor_home);
            ASSERT_EQ(patrol.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(patrol[0].args[4]), c.arg);
            EXPECT_EQ(svc->calls.size(), 2u) << "begin-frame and the patrol, nothing else";
        }
    }
}

TEST_F(Patroller, TargetPickTakesItsSpreadFromTheTwoSignedAreaBytes) {
    struct Case {
        uint8_t b1, b2;
        int32_t a2, a3;
    };
    const Case cases[] = {{0xFF, 0x80, 79, 122}, {0x7F, 0x7F, 207, -133}, {0x80, 0x00, -48, -6}, {0, 0, 80, -6}};
    for (const Instance& in : kInstances) {
        uint32_t a = load(in);
        svc->run_frame();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << in.module << " " << int(c.b1) << " " << int(c.b2));
            h.write8(a + actor_rec::state, 2);
            h.write8(pick_byte1, c.b1);
            h.write8(pick_byte2, c.b2);
            svc->calls.clear();
            svc->run_frame();
            const auto pick = svc->of(res_pick_actor_target);
            ASSERT_EQ(pick.size(), 1u);
            EXPECT_EQ(pick[0].args[1], 20u);
            EXPECT_EQ(static_cast<int32_t>(pick[0].args[2]), c.a2);
            EXPECT_EQ(static_cast<int32_t>(pick[0].args[3]), c.a3);
            EXPECT_EQ(h.read8(a + actor_rec::state), 2u) << "no target picked: still picking";
        }
    }
}

TEST_F(Patroller, WholeFlowWatchesPicksAndResetsTheSpeed) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.module);
        uint32_t a = load(in);
        svc->answer(res_test_player_in_reach, {0, 0, 1});
        svc->run_frames(3);
        EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
        const auto reach = svc->of(res_test_player_in_reach);
        ASSERT_EQ(reach.size(), 3u);
        EXPECT_EQ(reach[0].args[1], 350u);
        h.write16(a + actor_rec::speed, 80);   // as the resident patrol ramps it
        svc->answer(res_pick_actor_target, {0, 1});
        svc->run_frame();
        EXPECT_EQ(h.read8(a + actor_rec::state), 2u);
        svc->calls.clear();
        svc->run_frame();
        EXPECT_EQ(h.read8(a + actor_rec::state), 1u);
        EXPECT_EQ(h.read16(a + actor_rec::speed), 0u);
        EXPECT_EQ(svc->of(res_patrol_actor_home)[0].args[4], 14u) << "the patrol ran before the pick";
        svc->calls.clear();
        svc->run_frame();
        EXPECT_EQ(svc->of(res_patrol_actor_home)[0].args[4], 4u) << "the reset speed in the next frame";
        EXPECT_EQ(svc->of(res_test_player_in_reach).size(), 1u);
    }
}

TEST_F(Patroller, BodyRefusesTheStartTheSetUpAndTheBeginFrameCall) {
    struct Case {
        uint32_t offset;
        bool accepted;
    };
    const Case cases[] = {{0x00, false}, {0x2C, false}, {0x68, false}, {0x74, true}, {0xB4, true}, {0x12C, true}};
    for (const Instance& in : kInstances) {
        load(in);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << in.module << " +" << std::hex << c.offset);
            expect_body_entry(in.root + 0x74, in.root + c.offset, c.accepted);
        }
    }
}

}  // namespace
