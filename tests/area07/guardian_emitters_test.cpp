// The guardian's landing burst, trail emission, twin trail and defeat routine, with their
// exports.
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using namespace area07;
using Point = psxhost::StageService::Point;

class GuardianEmitters : public GuardianFxTest {
protected:
    psxhost::Recorded<psxhost::StageService::Call> emits() const { return svc->stage->of(res_emit_effect); }
    void face(int16_t wx, int16_t wz) {
        set16(guardian + actor_rec::work_vec, wx);
        set16(guardian + actor_rec::work_vec + 4, wz);
    }
    uint8_t state_at_timer = 0;
};

TEST_F(GuardianEmitters, LandingBurstTwoDefinitionsSixtyFourAbove) {
    struct Case {
        int32_t x, y, z;
        Point p;
    };
    const Case cases[] = {
        {100, -200, 300, {100, -264, 300}},
        {0x00012345, 0x00010000, -1, {0x2345, -64, -1}},
        {0, -32768 + 63, 0, {0, 32767, 0}},            // wraps in 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        forget();
        set_pos(c.x, c.y, c.z);
        call_keeping(landing_burst);
        const auto e = emits();
        ASSERT_EQ(e.size(), 2u);
        for (unsigned n = 0; n < 2; ++n) {
            EXPECT_EQ(e[n].args[1], landing_fx + 84 * n);
            EXPECT_EQ(e[n].args[2], 1u);
            EXPECT_EQ(e[n].args[3], 0u);
            EXPECT_EQ(e[n].args[4], 0u) << "no fifth argument";
            EXPECT_EQ(e[n].points.at(0), c.p);
        }
        EXPECT_TRUE(h.writes_in(guardian, guardian + actor_rec::size).empty());
    }
}

// One emission at the caller's point, its fifth argument a stack copy of the record at
// trail_vec (unaligned source halfwords kept).
TEST_F(GuardianEmitters, TrailEmissionCopiesTheVectorRecord) {
    const uint32_t point = 0x801E0002;
    h.write16(point, 11);
    h.write16(point + 2, 22);
    h.write16(point + 4, 33);
    h.write16(trail_vec, 0x0102);
    h.write16(trail_vec + 2, 0xFFFE);
    h.write16(trail_vec + 4, 0x7FFF);
    h.write16(trail_vec + 6, 0x8000);
    h.call(trail_emit, {point});
    const auto e = emits();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].args[0], point);
    EXPECT_EQ(e[0].args[1], trail_fx);
    EXPECT_EQ(e[0].args[2], 1u);
    EXPECT_EQ(e[0].args[3], 0u);
    const uint32_t copy = psxhost::kDefaultStackTop - 40 + 24;
    EXPECT_EQ(e[0].args[4], copy) << "the copy, not the record";
    EXPECT_EQ(e[0].points.at(1), (Point{0x0102, -2, 0x7FFF}));
    EXPECT_EQ(h.read16(copy + 6), 0x8000u) << "all eight bytes";
}

// Even frames: the two points behind the guardian at either side of its facing line.
TEST_F(GuardianEmitters, TwinTrailBehindTheGuardianOnEvenFrames) {
    struct Case {
        int16_t wx, wz;
        Point first, second;                 // relative to (x, y + vel y - 300, z)
    };
    const Case cases[] = {
        {4096, 0, {-280, 0, -130}, {-280, 0, 130}},
        {0, 4096, {130, 0, -280}, {-130, 0, -280}},
        {-1, 0, {1, 0, 0}, {1, 0, 0}},                 // back x = -1; side z = 65 >> 11 = 0
        {1, 0, {0, 0, -1}, {0, 0, 1}},                 // back x = 0; side z = (65 x -1) >> 11 = -1
        {2896, -2896, {-197 - 92, 0, 198 - 92}, {-197 + 92, 0, 198 + 92}},   // shifts round down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << "," << c.wz);
        forget();
        h.write32(gv_main + main_rec::frame_count, 1000);
        set_pos(5000, -100, -7000);
        set16(guardian + actor_rec::vel + 2, -20);
        face(c.wx, c.wz);
        call_keeping(twin_trail);
        const auto e = emits();
        ASSERT_EQ(e.size(), 2u);
        const Point base{5000, -420, -7000};
        EXPECT_EQ(e[0].points.at(0), (Point{base.x + c.first.x, base.y, base.z + c.first.z}));
        EXPECT_EQ(e[1].points.at(0), (Point{base.x + c.second.x, base.y, base.z + c.second.z}));
        EXPECT_EQ(h.calls_to(trail_emit).size(), 2u);
        EXPECT_TRUE(h.writes_in(guardian, guardian + actor_rec::size).empty());
    }
    forget();
    h.write32(gv_main + main_rec::frame_count, 1001);
    call_keeping(twin_trail);
    EXPECT_TRUE(emits().empty()) << "odd frame";
    EXPECT_TRUE(callees().empty());
}

// The defeat: the effects and sound at the guardian, state 21 and its timer, the fragments,
// the report and the state entry, in that order.
TEST_F(GuardianEmitters, DefeatSetsOffTheEffectsAndTheDebris) {
    set_pos(0x00011234, -0x00010010, 77);
    h.write8(guardian + actor_rec::state, 5);
    h.write8(guardian + actor_rec::res_param2, 9);
    h.write8(guardian + actor_rec::anim, 6);
    h.write16(guardian + actor_rec::anim_frame, 44);
    h.stand_in(res_run_actor_timer, [this](psxhost::Host& host) {
        state_at_timer = host.read8(guardian + actor_rec::state);
        host.ret(0);
    }, "res_run_actor_timer");
    call_keeping(defeat);
    EXPECT_EQ(callees(), (std::vector<uint32_t>{res_emit_effect_at, res_emit_effect_at, res_play_actor_sound,
                                                 res_spawn_effect_xyz, res_run_actor_timer, debris_launch,
                                                 res_set_object_model, res_link_object_model, res_set_object_model,
                                                 res_link_object_model, res_set_object_model, res_link_object_model,
                                                 res_set_object_model, res_link_object_model, res_set_object_model,
                                                 res_link_object_model, res_set_object_model, res_link_object_model,
                                                 res_note_actor_defeat, res_enter_actor_state}));
    const auto at = svc->stage->of(res_emit_effect_at);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].args[1], defeat_fx);
    EXPECT_EQ(at[1].args[1], defeat_fx + 12);
    EXPECT_EQ(at[0].args[0], at[1].args[0]) << "one point for both";
    EXPECT_EQ(at[0].points.at(0), (Point{0x1234, -0x10, 77}));
    EXPECT_EQ(at[1].points.at(0), (Point{0x1234, -0x10, 77}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x4D}));
    EXPECT_EQ(svc->stage->of(res_spawn_effect_xyz).at(0).points.at(0), (Point{0x1234, -0x10, 77}));
    EXPECT_EQ(h.calls_to(res_run_actor_timer).at(0).arg(1), 60u);
    EXPECT_EQ(state_at_timer, 21u) << "the state before the timer";
    EXPECT_EQ(h.read8(guardian + actor_rec::state), 21u);
    EXPECT_EQ(h.read8(guardian + actor_rec::res_param2), 0u);
    EXPECT_EQ(h.read16(guardian + actor_rec::aux_count), 1u);
    EXPECT_EQ(h.read8(guardian + actor_rec::anim), 6u) << "left as the dying state set it";
    EXPECT_EQ(h.read16(guardian + actor_rec::anim_frame), 44u);
    for (uint32_t i = 0; i < debris_count; ++i)
        EXPECT_EQ(h.read16(gv_debris_pool + debris_rec::size * i + debris_rec::active), debris_in_flight) << i;
    EXPECT_EQ(pos(0), 0x00011234) << "the guardian does not move";
}

TEST_F(GuardianEmitters, ExportsTheRoutinesWithTheirResumes) {
    using psxhost::expect_exports;
    expect_exports(*module, {landing_burst, {0x8013E954, 0x8013E96C}});
    expect_exports(*module, {trail_emit, {0x8013E9C8}});
    expect_exports(*module, {twin_trail, {0x8013EA90, 0x8013EABC}});
    expect_exports(*module, {defeat, {0x8013EB1C, 0x8013EB28, 0x8013EB34, 0x8013EB48, 0x8013EB68, 0x8013EB70,
                                      0x8013EB78, 0x8013EB80}});
    expect_exports(*module, {debris_step, {0x8013E748, 0x8013E754, 0x8013E7E8, 0x8013E7FC, 0x8013E808, 0x8013E810,
                                           0x8013E83C, 0x8013E848, 0x8013E850}});
}

}  // namespace
}  // namespace area07test
