// area11's routines around the swooping flyer it shares with area05: the two empty sound
// routines (0x8013D7B0, 0x8013D7B8), the removal (0x8013D7C0) and the release at the end of
// each frame (0x8013D810), called directly.
#include <cstdint>
#include <vector>

#include "guest/area11/large_root.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area11/large_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area11;

namespace {

class ObjectFamily : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area11");
        actor = svc->place(4, family_update, {.state = 2, .flags = 8});
        h.write8(actor + actor_rec::sound, 0x33);
    }
};

TEST_F(ObjectFamily, ExportsTheFourRoutinesWithTheReturnPointsOfTheirCalls) {
    const ExportedRoutine routines[] = {
        {family_sound_start, {}},
        {family_sound_stop, {}},
        {family_removal, {0x8013D7D4, 0x8013D7E8, 0x8013D7F4, 0x8013D800}},
        {family_release, {0x8013D83C, 0x8013D844, 0x8013D84C}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, family_sound_start, 0x8013D7B4, family_sound_start);
    expect_refused_entry(h, family_sound_stop, family_sound_start, family_sound_stop);
    expect_refused_entry(h, 0x8013D83C, 0x8013D834, 0x8013D83C);   // the stop's call: plain entry only
    // each return point as the host re-enters it: on to the routine's return, the frame released
    for (uint32_t pc : {0x8013D7D4u, 0x8013D7E8u, 0x8013D7F4u, 0x8013D800u, 0x8013D83Cu, 0x8013D844u, 0x8013D84Cu}) {
        SCOPED_TRACE(hex8(pc));
        forget();
        area11test::run_from_return_point(h, pc, actor);
        EXPECT_EQ(h.entries().front(), pc);
        EXPECT_EQ(h.reg(reg::s0), 0x5A5Au);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(ObjectFamily, TheEmptyRoutinesChangeNothingButThePc) {
    for (uint32_t pc : {family_sound_start, family_sound_stop}) {
        SCOPED_TRACE(hex8(pc));
        for (unsigned r = 1; r < 32; ++r)
            if (r != reg::sp && r != reg::ra) h.set_reg(r, 0x1000 + r);
        forget();
        h.call(pc, {actor, 0x1005, 0x1006, 0x1007});
        for (unsigned r = 1; r < 32; ++r) {
            if (r == reg::sp || r == reg::ra) continue;
            EXPECT_EQ(h.reg(r), r == reg::a0 ? actor : 0x1000u + r) << r;
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_TRUE(h.writes_in(0x80000000, 0x80200000).empty());
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(ObjectFamily, RemovalBurstsSoundsAndTakesTheObjectOutOfPlayWithoutTouchingItsSoundByte) {
    h.set_reg(reg::s0, 0x5151);
    h.call(family_removal, {actor});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{family_sound_stop, res_spawn_actor_burst, res_play_actor_sound,
                                                        res_remove_actor}));
    EXPECT_EQ(h.calls_to(family_sound_stop)[0].a[0], actor);
    const auto burst = h.calls_to(res_spawn_actor_burst)[0];
    EXPECT_EQ(burst.a[0], actor);
    EXPECT_EQ(burst.a[1] | burst.a[2] | burst.a[3], 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x5F}));
    EXPECT_EQ(h.calls_to(res_remove_actor)[0].a[1], 1u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0x33u);
    EXPECT_EQ(h.reg(reg::s0), 0x5151u);
}

TEST_F(ObjectFamily, ReleaseReturnsTheObjectToRestOnlyOnLinkKindEleven) {
    for (uint32_t kind : {0u, 10u, 11u, 12u, 15u}) {
        SCOPED_TRACE(kind);
        h.write32(actor + actor_rec::link, kind << 28 | 0x0ABCDEF);
        forget();
        h.set_reg(reg::s0, 0x6161);
        h.call(family_release, {actor});
        if (kind == 11) {
            EXPECT_EQ(h.call_sequence(),
                      (std::vector<uint32_t>{family_sound_stop, res_return_actor_idle, res_reset_actor_action}));
            EXPECT_EQ(h.calls_to(family_sound_stop)[0].a[0], actor) << "a0 still the object";
            EXPECT_EQ(h.calls_to(res_return_actor_idle)[0].a[0], actor);
            EXPECT_EQ(h.calls_to(res_reset_actor_action)[0].a[0], actor);
        } else {
            EXPECT_TRUE(h.call_sequence().empty());
        }
        EXPECT_EQ(h.read8(actor + actor_rec::sound), 0x33u);
        EXPECT_EQ(h.reg(reg::s0), 0x6161u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
