// The large actor's charge: the charge step with its contact sphere and model, the effect
// point blended toward the first object, the random sound and the model flicker, and the
// charge step resumed at its return entries.
#include <cstdint>

#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeCharge : public LargeActorTest {
protected:
    void SetUp() override {
        LargeActorTest::SetUp();
        object(kObjectP, -3, -50, 10);
        h.write16(gv_rand_seed, 0x100);   // next draw 0x501: no random sound
    }
    uint32_t placed(uint8_t state, int32_t x, int32_t y, int32_t z) {
        uint32_t a = actor(state, 4, first(4) + 3);
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
        return a;
    }
    std::vector<int16_t> point() {
        return {sread16(ov_effect_point), sread16(ov_effect_point + 2), sread16(ov_effect_point + 4)};
    }
    static int16_t blend(int32_t actor, int32_t object, int32_t w) {
        const uint32_t sum = static_cast<uint32_t>(actor) * static_cast<uint32_t>(w) +
                             static_cast<uint32_t>(object) * static_cast<uint32_t>(30 - w);
        return static_cast<int16_t>(static_cast<int32_t>(sum) / 30);
    }
};

TEST_F(LargeCharge, ChargeStepByTimerStateAndContact) {
    struct Case {
        int32_t charge;
        uint8_t state;
        bool contact;
        int32_t charge_after;
        uint8_t state_after;
        bool sphere, plain_model, struck;
    };
    const Case cases[] = {
        {1, 4, false, 0, 4, true, true, false},     // ends in this frame
        {30, 4, false, 29, 4, true, true, false},
        {100, 7, false, 99, 7, true, true, false},
        {240, 7, true, 31, 8, false, false, true},  // contact: struck, then the flicker
        {5, 0, true, 31, 8, false, false, true},
        {5, 3, true, 4, 3, false, false, false},    // state 3 keeps its pose
        {5, 3, false, 4, 3, true, false, false},
        {5, 8, true, 4, 8, false, false, false},    // state 8: no contact test
        {1, 8, false, 0, 8, false, true, false},    // ends: model 30 in state 8 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "charge " << c.charge << " state " << int{c.state}
                                        << " contact " << c.contact);
        svc->calls.clear();
        svc->spheres.clear();
        svc->touching.clear();
        uint32_t a = placed(c.state, 1000, 0x100, -2000);
        const uint32_t old_sphere = 0x801D7000;
        h.write32(a + actor_rec::sphere, old_sphere);
        if (c.contact) svc->touching.insert(old_sphere);
        work(0, c.charge, 0, 0);
        h.write32(gv_main + main_rec::frame_count, 4 * 9 + 2);   // flicker: model 139
        h.call(large_charge_step, {a});

        EXPECT_EQ(charge(), c.charge_after);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.state_after);
        EXPECT_EQ(svc->of(res_actor_sphere_contact).size(), c.state == 8 ? 0u : 1u);
        ASSERT_EQ(svc->spheres.size(), c.sphere ? 1u : 0u);
        if (c.sphere) {
            EXPECT_EQ(svc->spheres[0].radius, 250);
            EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{1000, -94, -2000}));
            EXPECT_EQ(svc->spheres[0].class_a, 0x401u);
            EXPECT_EQ(svc->spheres[0].class_b, 0x203u);
            EXPECT_EQ(h.read32(a + actor_rec::sphere), svc->spheres[0].body);
        } else {
            EXPECT_EQ(h.read32(a + actor_rec::sphere), old_sphere);
        }
        EXPECT_EQ(h.read8(a + actor_rec::anim), c.struck ? 10u : 4u);
        EXPECT_EQ(actor_sounds(), c.struck ? std::vector<uint32_t>{181} : std::vector<uint32_t>{});
        EXPECT_EQ(models(), std::vector<uint32_t>{c.plain_model ? 30u : 139u});
        EXPECT_EQ(timer_calls(), c.plain_model ? std::vector<int32_t>{120} : std::vector<int32_t>{});
        EXPECT_EQ(svc->of(res_start_area_effect).size(), 3u);
    }
}

TEST_F(LargeCharge, NoChargeNoCallAtAll) {
    uint32_t a = placed(4, 1, 2, 3);
    work(7, 0, 1, 1);
    h.clear_records();
    h.call(large_charge_step, {a});
    EXPECT_TRUE(h.calls().empty()) << h.call_trace_text();
    EXPECT_EQ(h.read16(gv_rand_seed), 0x100u);
    EXPECT_EQ(charge(), 0);
}

TEST_F(LargeCharge, EffectPointBlendsTowardTheFirstObjectBelow30) {
    struct Case {
        int32_t x, y, z;
        int32_t w;
    };
    const Case cases[] = {
        {300, 1000, -600, 1}, {300, 1000, -600, 15}, {300, 1000, -600, 29},
        {-31, 350 - 50, 0, 1},                     // x: -31 / 30 rounds to -1
        {0x12345, -8, 0x7FFF0010, 29},             // full words in the products
        {-40000, 40000, 123456, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z << " w " << c.w);
        svc->calls.clear();
        uint32_t a = placed(4, c.x, c.y, c.z);
        work(0, c.w, 0, 0);
        h.call(large_place_effect_point, {a, 1});
        EXPECT_EQ(point(), (std::vector<int16_t>{blend(c.x, -3, c.w), blend(c.y - 350, -50, c.w),
                                                  blend(c.z, 10, c.w)}));
    }
    EXPECT_EQ(blend(-31, 0, 1), -1);

    // Without the blend: the position's low halves, y 350 higher.
    uint32_t a = placed(4, 0x12345, -8, 0x7FFF0010);
    svc->calls.clear();
    h.call(large_place_effect_point, {a, 0});
    EXPECT_EQ(point(), (std::vector<int16_t>{0x2345, -358, 0x0010}));
    auto e = svc->of(res_start_area_effect);
    ASSERT_EQ(e.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(e[i].args[0], ov_effect_point);
        EXPECT_EQ(e[i].args[3], (std::vector<uint32_t>{250, 280, 300}[i]));
    }
}

TEST_F(LargeCharge, ChargeStepBlendsOnlyBelow30) {
    struct Case {
        int32_t charge;
        bool blended;
    };
    for (const Case& c : {Case{29, true}, Case{1, true}, Case{30, false}, Case{240, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.charge);
        uint32_t a = placed(4, 3000, 350, 0);
        work(0, c.charge, 0, 0);
        h.call(large_charge_step, {a});
        EXPECT_EQ(sread16(ov_effect_point), c.blended ? blend(3000, -3, c.charge) : 3000);
    }
}

TEST_F(LargeCharge, RandomSoundWhenTheDrawMeetsTheMask) {
    struct Case {
        uint16_t seed;
        uint32_t mask;
    };
    const Case cases[] = {{0, 15}, {0x100, 15}, {0x3333, 15}, {0x0CCC, 15}, {0x0CCC, 0x10F},
                          {0x100, 0x100}, {0x100, 4}, {0x100, 2}, {0xFFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.seed << " mask " << c.mask);
        svc->calls.clear();
        h.write16(gv_rand_seed, c.seed);
        uint32_t a = placed(4, 0, 0, 0);
        h.call(large_random_sound, {a, c.mask});
        const uint16_t after = static_cast<uint16_t>(c.seed * 5 + 1);
        EXPECT_EQ(h.read16(gv_rand_seed), after);
        const bool sound = ((after >> 8) & (c.mask & 0xFF)) == 0;
        EXPECT_EQ(actor_sounds(), sound ? std::vector<uint32_t>{91} : std::vector<uint32_t>{});
    }
}

TEST_F(LargeCharge, ModelFlickerFollowsTheFrameCounter) {
    const uint32_t models_by_frame[4] = {30, 137, 139, 140};
    for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        svc->calls.clear();
        h.write32(gv_main + main_rec::frame_count, n);
        h.call(large_model_flicker, {0x801E0080});
        auto set = svc->of(res_set_object_model);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].args[0], 0x801E0080u);
        EXPECT_EQ(set[0].args[1], models_by_frame[n & 3]);
    }
}

TEST_F(LargeCharge, ChargeStepResumedAtItsEntries) {
    // The frame: 48 bytes, ra at sp+44; s0 the actor, s1 the work-word page, s2 8.
    auto enter = [&](uint32_t entry, uint32_t a, uint32_t v0) {
        h.set_reg(reg::s0, a);
        h.set_reg(reg::s1, 0x80140000);
        h.set_reg(reg::s2, 8);
        h.set_reg(reg::v0, v0);
        resume(entry, 48, 44);
    };
    uint32_t a = placed(4, 10, 0x100, 20);
    work(0, 3, 0, 0);
    svc->answer(res_actor_sphere_contact, {0});
    enter(0x801407B4, a, 0);
    EXPECT_EQ(charge(), 2);

    struct Case {
        uint8_t state;
        int32_t charge_after;
        uint8_t state_after, anim_after;
    };
    for (const Case& c : {Case{0, 31, 8, 10}, Case{3, 5, 3, 4}, Case{7, 31, 8, 10}}) {
        SCOPED_TRACE(int{c.state});
        uint32_t b = placed(c.state, 10, 0x100, 20);
        work(0, 5, 0, 0);
        enter(0x801407DC, b, 6);
        EXPECT_EQ(charge(), c.charge_after);
        EXPECT_EQ(h.read8(b + actor_rec::state), c.state_after);
        EXPECT_EQ(h.read8(b + actor_rec::anim), c.anim_after);
    }

    svc->spheres.clear();
    enter(0x801407DC, a, 0);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].at.y, -94);

    // The countdown test, entered at its one-instruction block.
    svc->calls.clear();
    work(0, 0, 0, 0);
    uint32_t s8 = placed(8, 0, 0, 0);
    enter(0x8014085C, s8, 0);
    EXPECT_EQ(models(), std::vector<uint32_t>{30});
    svc->calls.clear();
    work(0, 2, 0, 0);
    h.write32(gv_main + main_rec::frame_count, 1);
    enter(0x80140858, s8, 0x801D1230);
    EXPECT_EQ(h.read32(s8 + actor_rec::sphere), 0x801D1230u);
    EXPECT_EQ(models(), std::vector<uint32_t>{137}) << "state 8 flickers";

    expect_refused(0x801407A4, 0x8014079C, 0x801407A4);
    expect_refused(0x801408B0, 0x80140778, 0x801407A4);
    expect_refused(0x80140750, 0x80140624, 0x80140750);
    expect_refused(0x80140750, 0x80140714, 0x80140750);
    expect_refused(0x80140600, 0x801405F8, 0x80140600);
    expect_refused(0x801405AC, 0x80140590, 0x801405AC);
}

}  // namespace
