// The diving flyer's routines that other modules carry for actor routines of their own: the
// state-4 entry (ten modules), the clearance check, the return step and the contact check
// (seven). Each module loaded alone; one table of cases per routine over its instances,
// called as their own actor routines call them.
#include <cstdint>
#include <vector>

#include "tests/area03/flyer_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace area03test {
namespace {

constexpr uint32_t kBit22 = 1u << 22, kBit23 = 1u << 23;

class FlyerEntry : public FlyerHost, public testing::WithParamInterface<FlyerCarrier> {
protected:
    void SetUp() override { load(GetParam()); }
};
class FlyerReturn : public FlyerEntry {};

INSTANTIATE_TEST_SUITE_P(Carriers, FlyerEntry,
                         testing::Values(kArea03, kArea07, kArea11, kArea12, kArea04, kArea10, kArea13, kArea06,
                                         kArea08, kArea15),
                         carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, FlyerReturn,
                         testing::Values(kArea03, kArea07, kArea11, kArea12, kArea04, kArea10, kArea13), carrier_name);

// ---- exports ----
TEST_P(FlyerEntry, ExportsTheStateFourEntryWithItsReturnPoint) {
    expect_exports(*module, {car.at(flyer_enter_return), {car.at(0x8013DCE0)}});
}

TEST_P(FlyerReturn, ExportsTheReturnRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {car.at(flyer_clearance), {car.at(0x8013DD70)}});
    expect_exports(*module, {car.at(flyer_return_step),
                             {car.at(0x8013DDA0), car.at(0x8013DDC4), car.at(0x8013DE04), car.at(0x8013DE1C),
                              car.at(0x8013DE28), car.at(0x8013DE30)}});
    expect_exports(*module, {car.at(flyer_contact), {car.at(0x8013E010), car.at(0x8013E018)}});
}

// ---- the state-4 entry ----
// The angle res_atan2 answers, plus one turn, as a remainder with the sign of that sum.
TEST_P(FlyerEntry, HeadingIsTheAngleHomePlusATurnModuloATurn) {
    const struct {
        int32_t angle;
        int16_t heading;
    } cases[] = {{0, 0},         {4095, 4095}, {4096, 0},      {2048, 2048}, {-1, 4095},
                 {-2048, 2048},  {-4096, 0},   {-4097, -1},    {-8191, -4095}, {-8192, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        h.stand_in_value(res_atan2, static_cast<uint32_t>(c.angle), "res_atan2");
        run(flyer_enter_return);
        EXPECT_EQ(get16(actor + actor_rec::heading), c.heading);
    }
}

TEST_P(FlyerEntry, EntersStateFourFacingHomeFromTheWholePosition) {
    struct Case {
        int16_t home_x, home_z;
        int32_t x, z;
        int32_t dx, dz;
        int16_t heading;   // from the host's res_atan2
    };
    const Case cases[] = {
        {100, 0, 0, 0, 100, 0, 0},          {0, 100, 0, 0, 0, 100, 1024},     {-100, 0, 0, 0, -100, 0, 2048},
        {0, -100, 0, 0, 0, -100, 3072},     {0, 0, 100, 100, -100, -100, 2560},
        {-5, 0x7FFF, 0x10000, -1, -65541, 32768, 1746},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        forget();
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::anim, 2);
        h.write16(actor + actor_rec::anim_frame, 99);
        h.write32(actor + actor_rec::flags, 0xFFFFFFFF);
        set16(actor + actor_rec::home, c.home_x);
        set16(actor + actor_rec::home + 4, c.home_z);
        set_pos(c.x, 7, c.z);
        run(flyer_enter_return);
        const auto atan = h.calls_to(res_atan2);
        ASSERT_EQ(atan.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(atan[0].a[0]), c.dx);
        EXPECT_EQ(static_cast<int32_t>(atan[0].a[1]), c.dz);
        EXPECT_EQ(get16(actor + actor_rec::heading), c.heading);
        EXPECT_EQ(state(), 4u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 10u) << "animation 0's first frame";
        EXPECT_EQ(flags(), ~(kBit22 | kBit23));
    }
}

// ---- the clearance check ----
TEST_P(FlyerReturn, ClearanceHandsBackTheResidentAnswer) {
    for (uint32_t v : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(v);
        forget();
        svc->answer(res_check_actor_clearance, {v});
        EXPECT_EQ(run(flyer_clearance), v);
        EXPECT_EQ(args(res_check_actor_clearance, 1), (std::vector<uint32_t>{20}));
    }
}

// ---- the return step ----
// The ring point (home + R x (cos, sin) of the heading, 16 bits) at the actor's own height,
// speed 20; on arrival state 1 with 30 frames of watching; the flight update and the
// clearance check every call.
TEST_P(FlyerReturn, ReturnStepFliesToTheRingPointAtItsOwnHeight) {
    struct Case {
        int16_t heading, range, home_x, home_z;
        int32_t y;
        bool there;
    };
    const Case cases[] = {
        {0, 300, 1000, -1000, 0, false},   {1024, 300, 1000, -1000, -50, false}, {2048, 300, 1000, -1000, 5, true},
        {512, 300, 0, 0, 0x12345, false},  {0, 0, -7, 9, -1, true},              {0, -300, 1000, 0, 0, false},
        {0, 1, 32767, 0, 0, false},        {2048, 1, 0, -32768, 0, true},        {-1024, 100, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.range << " " << c.home_x);
        forget();
        h.write8(actor + actor_rec::state, 4);
        h.write8(actor + actor_rec::hit_count, 0);
        set16(actor + actor_rec::heading, c.heading);
        set16(actor + actor_rec::range_b, c.range);
        set16(actor + actor_rec::home, c.home_x);
        set16(actor + actor_rec::home + 4, c.home_z);
        const int32_t cos = static_cast<int32_t>(h.call(res_cos, {static_cast<uint32_t>(c.heading)}));
        const int32_t sin = static_cast<int32_t>(h.call(res_sin, {static_cast<uint32_t>(c.heading)}));
        const int16_t x = static_cast<int16_t>(static_cast<uint16_t>(c.home_x) + ((cos * c.range) >> 12));
        const int16_t z = static_cast<int16_t>(static_cast<uint16_t>(c.home_z) + ((sin * c.range) >> 12));
        set_pos(c.there ? x : x + 500, c.y, z);
        run(flyer_return_step);
        const auto move = svc->of(res_move_actor_toward);
        ASSERT_EQ(move.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(move[0].args[1]), x);
        EXPECT_EQ(static_cast<int32_t>(move[0].args[2]), static_cast<int16_t>(c.y));
        EXPECT_EQ(static_cast<int32_t>(move[0].args[3]), z);
        EXPECT_EQ(move[0].args[4], 20u);
        EXPECT_EQ(state(), c.there ? 1u : 4u);
        EXPECT_EQ(args(res_run_actor_timer, 1), c.there ? std::vector<uint32_t>{30} : std::vector<uint32_t>{});
        EXPECT_EQ(args(res_update_actor_flight_b, 1), (std::vector<uint32_t>{8}));
        EXPECT_EQ(h.calls_to(car.at(flyer_clearance)).size(), 1u) << "the carrier's own clearance check";
        EXPECT_EQ(args(res_check_actor_clearance, 1), (std::vector<uint32_t>{20}));
    }
}

// ---- the contact check ----
TEST_P(FlyerReturn, ContactOfLinkKindElevenReturnsToTheRestingAnimation) {
    struct Case {
        uint32_t link;
        bool rests;
    };
    const Case cases[] = {{0xB0000000, true}, {0xBFFFFFFF, true}, {0xAFFFFFFF, false},
                          {0xC0000000, false}, {0x0000000B, false}, {0xF0000000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        forget();
        h.write32(actor + actor_rec::link, c.link);
        h.write32(actor + actor_rec::flags, 0xFFFFFFFF);
        h.write8(actor + actor_rec::state, 3);
        h.write8(actor + actor_rec::anim, 1);
        h.write8(actor + actor_rec::anim2, 2);
        h.write8(actor + actor_rec::anim_prev, 0);
        h.write16(actor + actor_rec::anim_frame, 99);
        EXPECT_EQ(run(flyer_contact), c.rests ? 1u : 0u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim), c.rests ? 2u : 1u);
        EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), c.rests ? 1u : 0u);
        EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), c.rests ? 30u : 99u);
        EXPECT_EQ(flags(), c.rests ? ~(kBit22 | kBit23) : 0xFFFFFFFFu);
        EXPECT_EQ(state(), 3u);
        std::vector<uint32_t> order;
        for (const auto& call : svc->calls)
            if (call.routine == res_return_actor_idle || call.routine == res_reset_actor_action)
                order.push_back(call.routine);
        const std::vector<uint32_t> expected = {res_return_actor_idle, res_reset_actor_action};
        EXPECT_EQ(order, c.rests ? expected : std::vector<uint32_t>{});
    }
}

}  // namespace
}  // namespace area03test
