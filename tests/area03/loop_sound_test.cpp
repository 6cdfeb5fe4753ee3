// The looping-sound pair in every instance (area03's two, and the copies of area05, area06,
// area07, area11, area12, area13, area14 and area16, each module loaded alone): one table of
// cases for the start and one for the stop over all of them.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area03/machine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Pair {
    const char* name;        // the instance, for the test's name
    const char* module;
    uint32_t start, stop;
    uint32_t code;           // the start's sound code; 0: a1 OR 0x7000
};

constexpr uint32_t kA1 = 0x65;   // what the drop-in actor hands its start

class LoopSound : public HostTest, public testing::WithParamInterface<Pair> {
protected:
    void SetUp() override {
        h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        svc = install_actor_services(h);
        actor = actor_slot(3);
    }
    uint32_t code() const { return GetParam().code ? GetParam().code : (0x7000 | kA1); }
    uint32_t start() { return h.call(GetParam().start, {actor, kA1}); }
    std::shared_ptr<ActorService> svc;
    uint32_t actor = 0;
};

TEST_P(LoopSound, StartStartsTheSoundOnlyWhileNoneRunsAndKeepsTheHandlesLowByte) {
    struct Case {
        uint8_t sound;
        uint32_t handle;     // the resident answer
        bool starts;
        uint8_t after;
    };
    const Case cases[] = {
        {0xFF, 0x1234, true, 0x34},
        {0xFF, 0x80, true, 0x80},
        {0xFF, 0xFF, true, 0xFF},     // a handle 0xFF reads back as none
        {0x00, 1, false, 0x00},
        {0x7F, 1, false, 0x7F},
        {0xFE, 1, false, 0xFE},       // -2 is a handle: only -1 means none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sound));
        svc->calls.clear();
        svc->next_loop_handle = c.handle;
        h.write8(actor + actor_rec::sound, c.sound);
        const uint32_t v0 = start();
        EXPECT_EQ(h.read8(actor + actor_rec::sound), c.after);
        const auto calls = svc->of(res_start_loop_sound);
        if (c.starts) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args[0], code());
            EXPECT_EQ(calls[0].args[1], 0x1000u);
            EXPECT_EQ(calls[0].args[2], actor + actor_rec::pos) << "the sound follows the position";
            EXPECT_EQ(v0, c.handle);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(v0, 0xFFFFFFFFu);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    // the handle 0xFF left by the last starting case is taken for none: a second start starts
    // another sound, and the stop stops nothing
    svc->calls.clear();
    h.write8(actor + actor_rec::sound, 0xFF);
    svc->next_loop_handle = 0xFF;
    start();
    svc->next_loop_handle = 0xFF;
    start();
    EXPECT_EQ(svc->of(res_start_loop_sound).size(), 2u);
    h.call(GetParam().stop, {actor});
    EXPECT_TRUE(svc->of(res_stop_loop_sound).empty());
}

TEST_P(LoopSound, StopStopsAnyHandleButMinusOneAndAlwaysLeavesNone) {
    struct Case {
        uint8_t sound;
        bool stops;
        uint32_t handle;     // a0 of the resident stop: the byte sign-extended
    };
    const Case cases[] = {{0xFF, false, 0}, {0x05, true, 5}, {0x00, true, 0}, {0x7F, true, 0x7F},
                          {0x80, true, 0xFFFFFF80u}, {0xFE, true, 0xFFFFFFFEu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sound));
        svc->calls.clear();
        h.write8(actor + actor_rec::sound, c.sound);
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s1, 0x5151);
        h.set_reg(reg::v0, 0xBEEF);
        const uint32_t v0 = h.call(GetParam().stop, {actor});
        EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
        const auto calls = svc->of(res_stop_loop_sound);
        if (c.stops) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args[0], c.handle);
            EXPECT_EQ(v0, 0u) << "the stop's answer";
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(v0, 0xBEEFu) << "v0 left alone";
        }
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s1), 0x5151u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(LoopSound, BothRoutinesAreExportedWithTheirReturnPoint) {
    const Module& m = *h.modules().front();
    expect_exports(m, {GetParam().start, {GetParam().start + 0x2C}});
    expect_exports(m, {GetParam().stop, {GetParam().stop + 0x2C}});
}

INSTANTIATE_TEST_SUITE_P(
    Instances, LoopSound,
    testing::Values(Pair{"area03", "area03", machine_loop_start, machine_loop_stop, 0x705D},
                    Pair{"area03_dropin", "area03", dropin_loop_start, dropin_loop_stop, 0},
                    Pair{"area05", "area05", 0x80140E9C, 0x80140EDC, 0x705D},
                    Pair{"area06", "area06", 0x8013EC60, 0x8013ECA0, 0x705D},
                    Pair{"area07", "area07", 0x8013E884, 0x8013E8C4, 0x7065},
                    Pair{"area11", "area11", 0x8013E220, 0x8013E260, 0x7066},
                    Pair{"area12", "area12", 0x8013F92C, 0x8013F96C, 0x705D},
                    Pair{"area13", "area13", 0x8013E57C, 0x8013E5BC, 0x70B0},
                    Pair{"area14", "area14", 0x8013D374, 0x8013F490, 0x70AF},
                    Pair{"area16", "area16", 0x8013E22C, 0x8013E26C, 0x7065}),
    [](const testing::TestParamInfo<Pair>& i) { return std::string(i.param.name); });

// The drop-in actor's start takes its code from a1: OR-ed into 0x7000, whatever a1 holds.
TEST(DropInLoopStart, TheCodeIsA1Or0x7000) {
    struct Case {
        uint32_t a1, code;
    };
    const Case cases[] = {{0x65, 0x7065}, {0x5D, 0x705D}, {0, 0x7000}, {0x7123, 0x7123}, {0x18001, 0x1F001}};
    Host h;
    h.load(PSX_MODULE_DIR "/area03.so");
    auto svc = install_actor_services(h);
    const uint32_t actor = actor_slot(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a1);
        svc->calls.clear();
        h.write8(actor + actor_rec::sound, 0xFF);
        h.call(dropin_loop_start, {actor, c.a1});
        const auto calls = svc->of(res_start_loop_sound);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0], c.code);
    }
}

}  // namespace
