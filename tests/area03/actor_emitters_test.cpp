// The actor effect emitters of area03 and their copies in area16 (same addresses) and area11
// (the first three, 0x17DC higher), each module loaded alone: the half-circle point around
// the actor with its height draws, the area effect with its sound one call in sixteen, the
// ring effect with its two sounds, and the frame-count gate in front of it.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace psxhost {
namespace {

struct EmitterCarrier {
    const char* module;
    int32_t shift;          // added to area03's routine addresses
    bool all_five;          // else only the first three (effect 7, area effect, emit at point)
};
const EmitterCarrier kAll[] = {{"area03", 0, true}, {"area16", 0, true}, {"area11", 0x17DC, false}};
const EmitterCarrier kFive[] = {{"area03", 0, true}, {"area16", 0, true}};

constexpr uint32_t kActor = 0x800E6960;      // actor 0 of gv_actor_table
constexpr uint32_t kPoint = kDefaultStackTop - 40 + 16;   // the point in a 40-byte frame

using seeddraws::advance;
using seeddraws::rewind;

class Emitters : public HostTest, public testing::WithParamInterface<EmitterCarrier> {
protected:
    void SetUp() override {
        h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        svc = install_actor_services(h);
        h.fill(kActor, actor_rec_size(), 0);
        set_pos(1000, -500, 2000);
        // res_cos and res_sin as the test scripts them: the angle recorded.
        h.stand_in(res_cos, [this](Host& host) { angles.push_back(host.arg(0)); host.ret(static_cast<uint32_t>(cos_v)); }, "res_cos");
        h.stand_in(res_sin, [this](Host& host) { host.ret(static_cast<uint32_t>(sin_v)); }, "res_sin");
    }
    static uint32_t actor_rec_size() { return 228; }
    uint32_t at(uint32_t area03_address) const { return static_cast<uint32_t>(static_cast<int64_t>(area03_address) + GetParam().shift); }
    uint32_t effect7() const { return at(0x8013D73C); }
    uint32_t area() const { return at(0x8013D840); }
    uint32_t emit() const { return at(0x8013D8A8); }
    uint32_t ring() const { return 0x8013D9A8; }
    uint32_t every() const { return 0x8013DAC8; }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(kActor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(kActor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(kActor + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void set_seeds(uint16_t s1, uint16_t s2) {
        h.write16(gv_rand_seed, s1);
        h.write16(gv_rand_seed2, s2);
    }
    uint16_t seed1() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    uint16_t seed2() { return static_cast<uint16_t>(h.read16(gv_rand_seed2)); }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    std::shared_ptr<ActorService> svc;
    psxhost::Recorded<uint32_t> angles{"the angles handed to res_cos"};
    int32_t cos_v = 0, sin_v = 0;
};

using FiveEmitters = Emitters;

TEST_P(Emitters, ExportsTheirRoutinesWithTheirResumes) {
    const Module& m = *h.modules().back();
    expect_exports(m, {effect7(), {at(0x8013D7C0), at(0x8013D80C), at(0x8013D82C)}});
    expect_exports(m, {area(), {at(0x8013D864), at(0x8013D898)}});
    expect_exports(m, {emit(), {at(0x8013D92C), at(0x8013D978), at(0x8013D994)}});
    if (GetParam().all_five) {
        expect_exports(m, {ring(), {0x8013DA30, 0x8013DA78, 0x8013DA98, 0x8013DAA4, 0x8013DAB0}});
        expect_exports(m, {every(), {0x8013DB24}});
    } else {
        EXPECT_EQ(h.export_at(ring()), nullptr);
        EXPECT_EQ(h.export_at(every()), nullptr);
    }
}

// The direction: angle2 + (h8 x 4096) / 510 + 3072, reduced modulo 4096 with the dividend's
// sign; the same for every routine that builds the point.
TEST_P(Emitters, TheDirectionLiesWithinAQuarterTurnOfAngle2) {
    struct Case {
        int16_t angle2;
        int h8;
        int32_t angle;
    };
    const Case cases[] = {
        {0, 0, 3072}, {0, 255, 1024}, {0, 127, 4091}, {0, 128, (3072 + 1028) % 4096},
        {1024, 0, 0},                 // 4096 reduces to 0
        {1023, 0, 4095},
        {-4000, 0, -928},             // a negative sum keeps its sign
        {-3072, 0, 0},
        {-3073, 0, -1},
    };
    std::vector<uint32_t> routines = {effect7(), emit()};
    if (GetParam().all_five) routines.push_back(ring());
    for (uint32_t routine : routines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << routine << std::dec << " angle2 " << c.angle2 << " h8 " << c.h8);
            h.write16(kActor + actor_rec::angle2, static_cast<uint16_t>(c.angle2));
            set_seeds(rewind(static_cast<uint16_t>(c.h8 << 8 | 0x33), 1), 0);
            angles.clear();
            h.call(routine, {kActor});
            ASSERT_EQ(angles.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(angles[0]), c.angle);
            ASSERT_EQ(h.calls_to(res_sin).size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(h.calls_to(res_sin)[0].arg(0)), c.angle) << "kept across res_cos";
            h.clear_records();
        }
    }
}

// The point: x and z from the cosine and sine scaled to 256 (arithmetic shifts), y the
// height drawn per routine; only the low halfwords of the position count.
TEST_P(Emitters, ThePointAroundTheActor) {
    struct Case {
        int32_t cos_v, sin_v;
        int dx, dz;
    };
    const Case cases[] = {{4096, -4096, 256, -256}, {0, 0, 0, 0}, {16, 15, 1, 0}, {-1, -16, -1, -1}, {-17, 2048, -2, 128}};
    set_pos(0x00011000, 0x7FFF0200, -3000);   // low halves 0x1000, 0x0200, -3000
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cos_v << "/" << c.sin_v);
        cos_v = c.cos_v;
        sin_v = c.sin_v;
        set_seeds(0, rewind(0x8000, 1));                  // seed2 draws h8 128, h9 64
        h.call(effect7(), {kActor});
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{7, static_cast<int16_t>(0x1000 + c.dx),
                                                                   static_cast<int16_t>(0x200 - 128 - 300),
                                                                   static_cast<int16_t>(-3000 + c.dz)}));
        EXPECT_EQ(svc->effects->spawned[0].point, kPoint);
        svc->effects->spawned.clear();
        h.clear_records();
    }
}

TEST_P(Emitters, HeightsAndSeedsPerRoutine) {
    struct Case {
        const char* what;
        int routine;        // 0 effect7, 1 emit, 2 ring
        uint16_t drawn;     // the height draw's new seed
        int rise;           // above the actor
    };
    const Case cases[] = {
        {"effect7 h8 0", 0, 0x0000, 300}, {"effect7 h8 255", 0, 0xFF00, 555}, {"effect7 bits 0-7 unused", 0, 0x01FF, 301},
        {"emit h9 0", 1, 0x01FF, 200}, {"emit h9 127", 1, 0xFE00, 327}, {"emit h9 1", 1, 0x0200, 201},
        {"ring h9 0", 2, 0x0100, 250}, {"ring h9 127", 2, 0xFFFF, 377},
    };
    for (const Case& c : cases) {
        if (c.routine == 2 && !GetParam().all_five) continue;
        SCOPED_TRACE(c.what);
        const uint16_t s1 = 0x1357, s2 = 0x2468;
        if (c.routine == 2) {
            set_seeds(rewind(c.drawn, 2), s2);            // the second draw of gv_rand_seed
        } else {
            set_seeds(s1, rewind(c.drawn, 1));
        }
        const uint16_t before1 = seed1(), before2 = seed2();
        h.call(c.routine == 0 ? effect7() : c.routine == 1 ? emit() : ring(), {kActor});
        int16_t y = 0;
        if (c.routine == 1) {
            const auto calls = svc->stage->of(res_emit_at_point);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args[0], kPoint);
            y = static_cast<int16_t>(calls[0].points.at(0).y);
        } else {
            ASSERT_EQ(svc->effects->spawned.size(), 1u);
            EXPECT_EQ(svc->effects->spawned[0].kind, c.routine == 0 ? 7u : 258u);
            y = svc->effects->spawned[0].y;
        }
        EXPECT_EQ(y, -500 - c.rise);
        EXPECT_EQ(seed1(), advance(before1, c.routine == 2 ? 2 : 1));
        EXPECT_EQ(seed2(), advance(before2, c.routine == 2 ? 0 : 1));
        svc->effects->spawned.clear();
        svc->stage->calls.clear();
        h.clear_records();
    }
}

TEST_P(Emitters, AreaEffectWithItsSoundOneCallInSixteen) {
    struct Case {
        uint16_t drawn;
        bool sound;
    };
    const Case cases[] = {{0x0000, true}, {0xF0FF, true}, {0x0100, false}, {0x0F00, false}, {0x1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        set_seeds(rewind(c.drawn, 1), 0x7777);
        h.set_reg(reg::s0, 0x5050);
        h.call(area(), {kActor});
        const auto ae = svc->of(res_start_area_effect);
        ASSERT_EQ(ae.size(), 1u);
        EXPECT_EQ(ae[0].args[0], kActor + actor_rec::pos);
        EXPECT_EQ(ae[0].args[1], 1u);
        EXPECT_EQ(ae[0].args[2], 0u);
        EXPECT_EQ(ae[0].args[3], 300u);
        const auto snd = h.calls_to(res_play_actor_sound);
        ASSERT_EQ(snd.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(snd[0].arg(0), kActor);
            EXPECT_EQ(snd[0].arg(1), 91u);
        }
        EXPECT_EQ(seed1(), c.drawn) << "one draw whether or not the sound plays";
        EXPECT_EQ(seed2(), 0x7777u);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        svc->calls.clear();
        h.clear_records();
    }
}

TEST_P(FiveEmitters, RingEffectThenItsTwoSounds) {
    cos_v = 4096;
    sin_v = 0;
    h.set_reg(reg::s2, 0x5252);
    h.call(ring(), {kActor});
    std::vector<uint32_t> order;
    for (const CallRecord& c : h.calls()) order.push_back(c.pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{res_cos, res_sin, res_spawn_effect, res_play_actor_sound, res_play_actor_sound}));
    const auto snd = h.calls_to(res_play_actor_sound);
    EXPECT_EQ(snd[0].arg(0), kActor);
    EXPECT_EQ(snd[0].arg(1), 108u);
    EXPECT_EQ(snd[1].arg(0), kActor);
    EXPECT_EQ(snd[1].arg(1), 77u);
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    EXPECT_EQ(svc->effects->spawned[0].x, 1000 + 256);
    EXPECT_EQ(svc->effects->spawned[0].z, 2000);
    EXPECT_EQ(h.reg(reg::s2), 0x5252u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(FiveEmitters, FrameGateCallsTheRingOnMultiplesOfFiveOrSeventeen) {
    struct Case {
        uint32_t frame;
        bool ring;
    };
    const Case cases[] = {{0, true},  {5, true},  {17, true}, {34, true}, {85, true}, {1, false}, {4, false},
                          {16, false}, {18, false}, {0xFFFFFFFF, true}, {0xFFFFFFFE, false}, {0xFFFFFFFB, false},
                          {0xFFFFFFFA, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        h.call(every(), {kActor});
        const auto calls = h.calls_to(ring());
        ASSERT_EQ(calls.size(), c.ring ? 1u : 0u);
        if (c.ring) {
            EXPECT_EQ(calls[0].arg(0), kActor) << "the actor handed on";
            EXPECT_EQ(h.calls_to(res_play_actor_sound).size(), 2u);
        } else {
            EXPECT_TRUE(h.calls().empty());
            EXPECT_EQ(h.reg(reg::a1), c.frame);
            EXPECT_EQ(h.reg(reg::a2), c.frame / 17) << "the last quotient left in a2";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        h.clear_records();
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, Emitters, testing::ValuesIn(kAll),
                         [](const testing::TestParamInfo<EmitterCarrier>& i) { return std::string(i.param.module); });
INSTANTIATE_TEST_SUITE_P(Carriers, FiveEmitters, testing::ValuesIn(kFive),
                         [](const testing::TestParamInfo<EmitterCarrier>& i) { return std::string(i.param.module); });

}  // namespace
}  // namespace psxhost
