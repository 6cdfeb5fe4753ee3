// The copies other modules carry of area05's code, each carrier loaded alone: area11's
// swooping flyer (0x2D9C below area05's, with its own empty sound start, tail and removal)
// and the hopper's proximity cue in area09, area17 and area20 with the distance 0xA00.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kPlayerY = gv_player + actor_rec::pos + 4;
constexpr int16_t kHomeY = -1000;

// area11's flyer and the routines of its own it calls.
constexpr uint32_t a11_climb = 0x8013D85C;
constexpr uint32_t a11_update = 0x8013DA5C;
constexpr uint32_t a11_setup = 0x8013D9C4;
constexpr uint32_t a11_sound_start = 0x8013D7B0;   // empty
constexpr uint32_t a11_removal = 0x8013D7C0;
constexpr uint32_t a11_tail = 0x8013D810;

class Area11Flyer : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area11");
        anims = svc->anim_table({{12, 15}});
    }
    uint32_t place(uint8_t state, bool fresh = false) {
        actor = svc->place(3, a11_update, {.state = state, .x = 100, .y = kHomeY, .z = 200, .anim_table = anims});
        set16(actor + actor_rec::home, 100);
        set16(actor + actor_rec::home + 2, kHomeY);
        set16(actor + actor_rec::home + 4, 200);
        set16(actor + actor_rec::range_b, 64);
        h.write8(actor + actor_rec::sound, 0x33);
        if (!fresh) h.write32(actor + actor_rec::flags, 8);
        return actor;
    }
    void frame() {
        forget();
        svc->run_frame();
    }
};

TEST_F(Area11Flyer, ExportsTheFiveRoutinesWithTheirReturnPoints) {
    const ExportedRoutine routines[] = {
        {0x8013D85C, {0x8013D884, 0x8013D8B8}},
        {0x8013D8E8, {0x8013D900, 0x8013D924, 0x8013D92C}},
        {0x8013D93C, {0x8013D984, 0x8013D990, 0x8013D9AC, 0x8013D9B4}},
        {0x8013D9C4, {0x8013DA2C, 0x8013DA38}},
        {0x8013DA5C, {0x8013DA90, 0x8013DAE4, 0x8013DAF0, 0x8013DB28, 0x8013DB70, 0x8013DB80, 0x8013DB8C,
                      0x8013DBA0, 0x8013DBD4, 0x8013DBE4, 0x8013DBFC, 0x8013DC1C, 0x8013DC78, 0x8013DCC0}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
}

TEST_F(Area11Flyer, SetUpCallsTheEmptyRoutineAndStartsNoSound) {
    uint32_t a = place(1, true);
    h.write32(a + actor_rec::flags, 0x1000);
    h.write32(kPlayerY, static_cast<uint32_t>(kHomeY));
    frame();
    EXPECT_EQ(calls(a11_setup), 1u);
    EXPECT_EQ(calls(a11_sound_start), 1u);
    EXPECT_TRUE(svc->of(res_start_loop_sound).empty());
    EXPECT_EQ(h.read8(a + actor_rec::sound), 0x33u) << "not written";
    EXPECT_EQ(flags(), 8u);
    EXPECT_EQ(h.read16(a + actor_rec::radius), 0x1Eu);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 12u);
    EXPECT_EQ(args(res_init_actor_flight, 1), (std::vector<uint32_t>{0x32}));
    EXPECT_EQ(calls(a11_tail), 1u) << "area11's own tail";
}

TEST_F(Area11Flyer, HoverDiveReturnAndRemovalRunOnArea11sAddresses) {
    uint32_t a = place(1);
    h.write32(kPlayerY, static_cast<uint32_t>(kHomeY + 0x7FF));
    svc->answer(res_test_player_in_view, {1});
    h.write16(gv_rand_seed2, 0);
    frame();
    ASSERT_EQ(state(), 2u);
    EXPECT_EQ(args(res_run_actor_timer, 1), (std::vector<uint32_t>{40}));
    h.write8(a + actor_rec::hit_count, 1);
    frame();                                          // the dive's last frame
    EXPECT_EQ(calls(a11_climb), 1u) << "the dive step calls area11's climb";
    EXPECT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(state(), 3u);
    svc->answer(res_test_within_radius, {1});
    put3(a + actor_rec::pos, 100, kHomeY + 5, 230);
    frame();                                          // home
    EXPECT_EQ(calls(a11_climb), 1u) << "the return step calls area11's climb";
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(pos(1), kHomeY);
    h.write8(a + actor_rec::state, 2);
    svc->touching.insert(h.read32(a + actor_rec::sphere));
    frame();
    EXPECT_EQ(calls(a11_removal), 1u);
    EXPECT_EQ(calls(a11_tail), 0u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
}

// ---- the proximity cue in area09, area17 and area20 ----

struct CueCopy {
    const char* module;
    uint32_t cue;
};

class ProximityCueCopy : public ActorTest, public testing::WithParamInterface<CueCopy> {
protected:
    void SetUp() override { load_with_actors(GetParam().module); }
};

TEST_P(ProximityCueCopy, ExportsTheCueWithItsTwoReturnPoints) {
    const uint32_t c = GetParam().cue;
    expect_exports(*module, {c, {c + 0x28, c + 0x38}});
}

TEST_P(ProximityCueCopy, PlaysTheSoundOnlyWithThePlayerWithin0xA00) {
    for (uint32_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        actor = actor_slot(2);
        put3(actor + actor_rec::pos, -0x12345, 7, 0x54321);
        svc->answers[res_test_player_near] = {near};
        forget();
        const uint32_t s0 = h.reg(reg::s0);
        h.call(GetParam().cue, {actor, 186});
        const auto n = svc->of(res_test_player_near);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(n[0].args[0]), -0x12345);
        EXPECT_EQ(n[0].args[1], 0x54321u);
        EXPECT_EQ(n[0].args[2], 0xA00u);
        EXPECT_EQ(sounds(), near ? std::vector<uint32_t>{186} : std::vector<uint32_t>{});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.reg(reg::s0), s0) << "s0 and s1 restored";
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, ProximityCueCopy,
                         testing::Values(CueCopy{"area09", 0x8013FC44}, CueCopy{"area17", 0x8013E9EC},
                                         CueCopy{"area20", 0x8013DAA0}),
                         [](const testing::TestParamInfo<CueCopy>& i) { return std::string(i.param.module); });

}  // namespace
