// area05's home-height flyer: the height pull 0x8013DE24 (vel y toward a target, clamped to a
// limit) and the update routine 0x8013DE78 (set-up, flight step, pull and move in state 1),
// with the entries the host resumes it at.
#include <cstdint>
#include <vector>

#include "guest/area05/two_form.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/object_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t height_pull = area05::home_flyer_pull;
constexpr uint32_t update = area05::home_flyer_root;

class HomeFlyer : public area05test::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        place(update, {{7, 12}, {20, 30}});
        set16(actor + actor_rec::radius, 220);
    }
    int16_t vel_y() { return get16(actor + actor_rec::vel + 2); }
};

TEST_F(HomeFlyer, ExportsThePullAloneAndTheRoutineWithItsReturnPoints) {
    expect_exports(*module, {height_pull, {}});
    expect_exports(*module, {update, {0x8013DEDC, 0x8013DF04, 0x8013DF20, 0x8013DF30, 0x8013DF38}});
}

TEST_F(HomeFlyer, PullTakesTheDifferenceWithinTheLimitElseTheLimit) {
    struct Case { int32_t target; int32_t pos_y; uint32_t limit; int16_t vel; };
    const Case cases[] = {
        {128, 100, 28, 28},            // exactly the limit: whole
        {129, 100, 28, 28},            // one over: clamped
        {72, 100, 28, -28},
        {71, 100, 28, -28},
        {100, 100, 28, 0},
        {105, 100, 28, 5},
        {-5000, 3000, 28, -28},
        {0, 0x12340000, 28, 0},        // only the low half of pos y counts
        {-30000, 30000, 28, 28},       // 16-bit difference: -60000 wraps to +5536
        {500, 100, 0x10000 | 50, 50},  // the limit as s16
        {100, 500, 0xFFFF, 1},         // a limit of -1 is below every |d|: -limit upward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " from " << c.pos_y);
        set16(actor + actor_rec::vel + 2, 0x5555);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.pos_y));
        h.call(height_pull, {actor, static_cast<uint32_t>(c.target), c.limit});
        EXPECT_EQ(vel_y(), c.vel);
        EXPECT_EQ(h.read32(actor + actor_rec::pos + 4), static_cast<uint32_t>(c.pos_y));
    }
}

TEST_F(HomeFlyer, FirstFrameSetsUpBeforeTheFrameAndFliesInStateOne) {
    h.write32(actor + actor_rec::flags, 0x40000001);
    set16(actor + actor_rec::home + 2, -200);
    h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(-150));
    h.set_reg(reg::s0, 0x5050);
    h.call(update, {actor});
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 50);
    EXPECT_EQ(get16(actor + actor_rec::turn_rate), 0x16);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 2u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x103u);
    EXPECT_EQ(get16(actor + actor_rec::radius), 220);
    EXPECT_EQ(get16(actor + actor_rec::height), 160);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), 7u);
    EXPECT_EQ(flags(), 0x40000009u);
    EXPECT_EQ(routines(), (std::vector<uint32_t>{res_init_actor_flight, res_actor_begin_frame, res_update_actor_flight,
                                                 res_move_actor}));
    EXPECT_EQ(args(res_init_actor_flight, 1), std::vector<uint32_t>{19});
    EXPECT_EQ(args(res_update_actor_flight, 1), std::vector<uint32_t>{19});
    EXPECT_EQ(args(res_actor_begin_frame, 1), std::vector<uint32_t>{220});
    const auto pulls = h.calls_to(height_pull);
    ASSERT_EQ(pulls.size(), 1u);
    EXPECT_EQ(pulls[0].arg(1), static_cast<uint32_t>(-200)) << "home y sign-extended";
    EXPECT_EQ(pulls[0].arg(2), 28u);
    EXPECT_EQ(vel_y(), -28);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(HomeFlyer, OtherStatesOnlyBeginTheFrame) {
    for (uint8_t st : {0, 2, 255}) {
        SCOPED_TRACE(int{st});
        forget();
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, st);
        set16(actor + actor_rec::vel + 2, 9);
        h.call(update, {actor});
        EXPECT_EQ(routines(), std::vector<uint32_t>{res_actor_begin_frame});
        EXPECT_TRUE(h.calls_to(height_pull).empty());
        EXPECT_EQ(vel_y(), 9);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(HomeFlyer, SetUpReturnPointStartsAnimationZeroAndBeginsTheFrame) {
    h.write32(actor + actor_rec::flags, 0x80000000);
    h.write8(actor + actor_rec::anim, 1);
    h.set_reg(reg::s0, actor);
    const uint32_t sp = kDefaultStackTop - 24;
    enter(0x8013DEDC, 0, sp);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), 7u);
    EXPECT_EQ(flags(), 0x80000008u);
    EXPECT_EQ(h.cpu().pc, res_actor_begin_frame);
    EXPECT_EQ(h.reg(reg::ra), 0x8013DF04u);
    EXPECT_EQ(h.reg(reg::a0), actor);
    EXPECT_EQ(h.reg(reg::a1), 220u);
    EXPECT_EQ(h.entries(), std::vector<uint32_t>{0x8013DEDC});
}

TEST_F(HomeFlyer, WrappersResumeAtThePcTheyAreGiven) {
    // each entry with pc 0, then a wrapper handed another resume pc: the next pc it leaves at
    struct Case { uint32_t wrapper, pc, next, ra; };
    const Case cases[] = {
        {0x8013DF04, 0, res_update_actor_flight, 0x8013DF20},
        {0x8013DF20, 0, height_pull, 0x8013DF30},
        {0x8013DF30, 0, res_move_actor, 0x8013DF38},
        {0x8013DF38, 0, kReturnSentinel, kReturnSentinel},
        {0x8013DF38, 0x8013DF14, res_update_actor_flight, 0x8013DF20},
        {0x8013DF30, 0x8013DEF8, res_actor_begin_frame, 0x8013DF04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " pc " << c.pc);
        h.clear_records();
        h.write8(actor + actor_rec::state, 1);
        set16(actor + actor_rec::home + 2, static_cast<int16_t>(0xFF38));
        h.set_reg(reg::s0, actor);
        h.set_reg(reg::ra, 0);
        const uint32_t sp = kDefaultStackTop - 24;
        h.write32(sp + 16, actor);
        h.write32(sp + 20, kReturnSentinel);
        enter(c.wrapper, c.pc, sp);
        EXPECT_EQ(h.cpu().pc, c.next);
        if (c.ra != kReturnSentinel) {
            EXPECT_EQ(h.reg(reg::ra), c.ra);
        }
        EXPECT_EQ(h.entries(), std::vector<uint32_t>{c.wrapper});
        if (c.next == height_pull) {
            EXPECT_EQ(h.reg(reg::a1), static_cast<uint32_t>(-200));
            EXPECT_EQ(h.reg(reg::a2), 28u);
        }
        if (c.next == kReturnSentinel) {
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
    }
}

TEST_F(HomeFlyer, StateOtherThanOneLeavesThroughTheEpilogueFromTheFrameReturnPoint) {
    h.write8(actor + actor_rec::state, 2);
    h.set_reg(reg::s0, actor);
    const uint32_t sp = kDefaultStackTop - 24;
    h.write32(sp + 16, 0x1234);
    h.write32(sp + 20, kReturnSentinel);
    enter(0x8013DF04, 0, sp);
    EXPECT_EQ(h.cpu().pc, kReturnSentinel);
    EXPECT_EQ(h.reg(reg::s0), 0x1234u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(HomeFlyer, BodyRefusesTheStartAndTheSetUpBlock) {
    expect_refused(0x8013DEDC, update, 0x8013DEDC);
    expect_refused(0x8013DF38, 0x8013DEA0, 0x8013DEDC);
    expect_refused(0x8013DF04, 0x8013DF08, 0x8013DEDC);
}

}  // namespace
