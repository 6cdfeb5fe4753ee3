// area04's dive step in area04 and in the copies area06, area08 and area15 carry as their
// swooping flyers' attack steps (0x2340, 0x1458 and 0x24C0 bytes below it), each carrier
// loaded alone: its exports, the end on contact,
// the flight at an eighth of the speed with the attack sphere, and the end on arrival, each
// through the carrier's own homeward start.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/dive_checks.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kDiving = 1u << 16;
constexpr uint32_t kBit22 = 1u << 22, kBit23 = 1u << 23;

struct DiveCarrier {
    const char* module;
    uint32_t dive_step;     // the dive step's start there
    uint32_t home_start;    // the state-4 entry it calls
};
void PrintTo(const DiveCarrier& c, std::ostream* os) { *os << c.module; }
const DiveCarrier kDiveCarriers[] = {
    {"area04", 0x801415B8, 0x801413F8},
    {"area06", 0x801415B8 - 0x2340, 0x8013F0EC},
    {"area08", 0x801415B8 - 0x1458, 0x8013FFD4},
    {"area15", 0x801415B8 - 0x24C0, 0x8013EF6C},
};

class DiveStep : public ActorTest, public testing::WithParamInterface<DiveCarrier> {
protected:
    void SetUp() override {
        load_with_actors(GetParam().module);
        svc->otherwise[res_get_actor_floor] = 0x7FFF;
        anims = svc->anim_table({{10, 14}, {20, 23}, {30, 45}, {50, 53}, {60, 66}});
        actor = svc->place(1, 0, {.state = 3, .anim_table = anims});
        h.write32(actor + actor_rec::flags, 8);
    }
    uint32_t step() const { return GetParam().dive_step; }
    void dive() {
        forget();
        h.call(step(), {actor});
    }
};

TEST_P(DiveStep, ExportsTheStepWithItsSevenReturnPoints) {
    const uint32_t d = step();
    expect_exports(*module, {d, {d + 0x18, d + 0x2C, d + 0x54, d + 0x78, d + 0x88, d + 0xCC, d + 0x110}});
    expect_body_entry(d + 0x18, d, false);
    expect_body_entry(d + 0x18, d + 0x90, true);
}

TEST_P(DiveStep, ContactEndsTheRunWithTheSoundAndNoMove) {
    h.write32(actor + actor_rec::sphere, 0x801D0040);
    svc->touching.insert(0x801D0040);
    h.write32(actor + actor_rec::flags, 8 | kDiving);
    dive();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{95}));
    EXPECT_EQ(calls(GetParam().home_start), 1u);
    EXPECT_EQ(state(), 4u);
    EXPECT_TRUE(svc->of(res_pick_actor_target).empty());
    EXPECT_TRUE(svc->of(res_move_actor_toward).empty());
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(DiveStep, FliesAtAnEighthOfTheSpeedAndStrikesWithASphere) {
    for (const auto& c : kFlyerDiveSpeeds) {
        SCOPED_TRACE(c.speed);
        set16(actor + actor_rec::speed, c.speed);
        h.write32(actor + actor_rec::flags, 8 | (c.picks ? kDiving : 0) | kBit22);
        h.write8(actor + actor_rec::state, 3);
        put3(actor + actor_rec::pos, 0x10010, -0x7FF0, 0x20);
        set16(actor + actor_rec::radius, 0x7FF0);
        set16(actor + actor_rec::target, 3000);
        set16(actor + actor_rec::target + 2, -5);
        set16(actor + actor_rec::target + 4, 7);
        set16(actor + actor_rec::vel, 11);
        set16(actor + actor_rec::vel + 2, -300);
        set16(actor + actor_rec::vel + 4, 400);
        dive();
        expect_dive_toward(*svc, c.picks, 3000, -5, 7, c.step);
        EXPECT_EQ(get16(actor + actor_rec::work_vec), 11);
        EXPECT_EQ(get16(actor + actor_rec::work_vec + 2), -300);
        EXPECT_EQ(get16(actor + actor_rec::work_vec + 4), 400);
        EXPECT_EQ(flags() & (kBit22 | kBit23), kBit23);
        EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
        expect_attack_sphere(h, *svc, actor, static_cast<int16_t>(0x7FF0 + 50), 1);   // the radius wrapped
        EXPECT_FALSE(svc->spheres[0].alt);
        EXPECT_EQ(state(), 3u);
        EXPECT_EQ(calls(GetParam().home_start), 0u);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_P(DiveStep, ArrivalEndsTheRunSilently) {
    put3(actor + actor_rec::pos, 5, 6, 7);
    set16(actor + actor_rec::target, 5);
    set16(actor + actor_rec::target + 2, 6);
    set16(actor + actor_rec::target + 4, 7);
    dive();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(calls(GetParam().home_start), 1u);
    EXPECT_TRUE(svc->of(res_move_actor).empty());
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_TRUE(sounds().empty());
}

INSTANTIATE_TEST_SUITE_P(Carriers, DiveStep, testing::ValuesIn(kDiveCarriers),
                         [](const testing::TestParamInfo<DiveCarrier>& i) { return std::string(i.param.module); });

}  // namespace
