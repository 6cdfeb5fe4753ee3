// area06's scene task handlers: the entry box test 0x80140738 (the mark, the sound at +0x22 =
// 100, the axis the link picks, the box handed to res_task_test_point) and the cyclic level
// ramp 0x8014090C (its step table, each handler's step, the rounding of apply, the model).
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area06/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area06/scene_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area06;
using namespace area06test;

namespace {

constexpr uint32_t kEntries = 0x80170000;
constexpr uint32_t kModels = 0x80172000;
constexpr uint32_t kTask = 0x80174000;
constexpr uint32_t kEntryIndex = 3;
constexpr uint32_t kEntry = kEntries + 56 * kEntryIndex;
constexpr uint32_t kModelIndex = 2;
constexpr uint32_t kModelLevel = kModels + 32 * kModelIndex + scene_model_level;

class Tasks : public HostTest {
protected:
    const Module* module = nullptr;
    void SetUp() override {
        module = &h.load(std::string(PSX_MODULE_DIR) + "/area06.so");
        h.stand_in_value(res_play_sound_at, 0, "res_play_sound_at");
        h.stand_in_value(res_task_test_point, 0x55, "res_task_test_point");
        h.write32(gv_main + main_rec::scene_entries, kEntries);
        h.write32(gv_scene_models, kModels);
        h.write16(kTask + task_rec::entry, kEntryIndex);
        h.write16(kEntry + scene_entry_rec::model, kModelIndex);
        write_ramp_table(h);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    uint32_t run(uint32_t pc) {
        h.clear_records();
        return h.call(pc, {kTask});
    }
    std::vector<uint32_t> sounds() {
        std::vector<uint32_t> ids;
        for (const CallRecord& c : h.calls_to(res_play_sound_at)) {
            EXPECT_EQ(c.arg(1), kEntry);
            ids.push_back(c.arg(0));
        }
        return ids;
    }
};

TEST_F(Tasks, ExportsBothHandlersWithTheirEntries) {
    const ExportedRoutine routines[] = {
        {entry_box_test, {0x80140798, 0x8014084C}},
        {level_ramp, {0x80140970, 0x801409A4, 0x801409E0, 0x80140A0C, 0x80140A8C, 0x80140AC0, 0x80140AE8}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

// ---- entry box test ----
TEST_F(Tasks, BoxTestMarksTheEntryAndPlaysItsSoundOnlyAt100) {
    struct Case { int16_t gate; size_t sounds; };
    const Case cases[] = {{99, 0}, {100, 1}, {101, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        set16(kEntry + scene_entry_rec::flags, 0x0012);
        set16(kEntry + entry_sound_gate, c.gate);
        set16(kTask + task_rec::link, 0);
        set16(kEntry + scene_entry_rec::base_vec, 10);   // too thin: an early return
        EXPECT_EQ(run(entry_box_test), 0u);
        EXPECT_EQ(h.read16(kEntry + scene_entry_rec::flags), 0x8012u);
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.sounds, 0xB7));
        EXPECT_TRUE(h.calls_to(res_task_test_point).empty());
    }
}

TEST_F(Tasks, BoxTestSoundPlaysAtEveryCall) {
    set16(kEntry + entry_sound_gate, 100);
    for (int i = 0; i < 3; ++i) {
        run(entry_box_test);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{0xB7});
    }
}

TEST_F(Tasks, BoxTestSkipsAnEntryThinAlongTheLinkedAxis) {
    struct Case { int16_t link, x, z; bool tested; };
    const Case cases[] = {
        {0, 63, 200, false}, {1, 63, 200, false}, {1, 64, 0, true}, {2, 0, 63, false},
        {3, 0, 63, false},   {3, 200, 64, true},  {4, 0, 0, true},  {-1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        set16(kTask + task_rec::link, c.link);
        set16(kEntry + scene_entry_rec::base_vec, c.x);
        set16(kEntry + scene_entry_rec::base_vec + 4, c.z);
        EXPECT_EQ(run(entry_box_test), 0u);
        EXPECT_EQ(h.calls_to(res_task_test_point).size(), c.tested ? 1u : 0u);
    }
}

TEST_F(Tasks, BoxTestHandsTheBoxAroundTheEntry) {
    const int16_t e[6] = {100, -200, 300, 64, 5, 70};
    for (unsigned k = 0; k < 6; ++k) set16(kEntry + 2 * k, e[k]);
    set16(kTask + task_rec::link, 1);
    h.set_reg(reg::s1, 0x1111);
    run(entry_box_test);
    EXPECT_EQ(h.reg(reg::s1), 0x1111u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    const auto calls = h.calls_to(res_task_test_point);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg(0), 1u);
    EXPECT_EQ(calls[0].arg(2), 128u);
    const int16_t box[6] = {100, -200 + 32, 300, 64 + 96, 5 + 64, 70 + 96};
    for (unsigned k = 0; k < 6; ++k) EXPECT_EQ(get16(calls[0].arg(1) + 2 * k), box[k]) << k;
}

// ---- cyclic level ramp ----
struct RampCall { int16_t level; int16_t step; int16_t shift; int16_t model; };

class Ramp : public Tasks {
protected:
    void SetUp() override {
        Tasks::SetUp();
        set16(kTask + task_rec::arg_0a, 0x400);
        set16(kTask + task_rec::arg, 2);
        set16(kTask + task_rec::arg_0e, 0x300);
        set16(kTask + task_rec::arg_10, 1);
        set16(kEntry + entry_full_shift, 1000);
    }
    void at(int16_t step, int16_t level) {
        set16(kTask + task_rec::step, step);
        set16(kTask + task_rec::timer, level);
    }
    RampCall call() {
        EXPECT_EQ(run(level_ramp), 0u);
        return {get16(kTask + task_rec::timer), get16(kTask + task_rec::step),
                get16(kEntry + scene_entry_rec::base_vec + 2), get16(kModelLevel)};
    }
    void expect_run(const std::vector<RampCall>& want) {
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            const RampCall got = call();
            EXPECT_EQ(got.level, want[i].level);
            EXPECT_EQ(got.step, want[i].step);
            EXPECT_EQ(got.shift, want[i].shift);
            EXPECT_EQ(got.model, want[i].model);
        }
    }
};

TEST_F(Ramp, RampUpAppliesUpTo0x1000AndEndsPastIt) {
    at(0, 0);
    set16(kEntry + scene_entry_rec::base_vec + 2, 1000);
    set16(kModelLevel, 0);
    expect_run({{0x400, 0, 750, 0x400}, {0x800, 0, 500, 0x800}, {0xC00, 0, 250, 0xC00},
                {0x1000, 0, 0, 0x1000}, {0, 1, 0, 0x1000}});
}

TEST_F(Ramp, HoldCountsThenPlaysItsSoundAtTheFullLevel) {
    at(1, 0);
    expect_run({{1, 1, 0, 0x1000}, {2, 1, 0, 0x1000}});
    EXPECT_TRUE(sounds().empty());
    expect_run({{0x1000, 2, 0, 0x1000}});
    EXPECT_EQ(sounds(), std::vector<uint32_t>{0xB4});
}

TEST_F(Ramp, RampDownAppliesDownTo0AndEndsBelowIt) {
    at(2, 0x1000);
    expect_run({{0xD00, 2, 188, 0xD00}, {0xA00, 2, 375, 0xA00}, {0x700, 2, 563, 0x700},
                {0x400, 2, 750, 0x400}, {0x100, 2, 938, 0x100}, {0, 3, 938, 0x100}});
}

TEST_F(Ramp, HoldOffCountsThenPlaysItsSoundAtLevel0) {
    at(3, 0);
    expect_run({{1, 3, 1000, 0}});
    EXPECT_TRUE(sounds().empty());
    expect_run({{0, 0, 1000, 0}});
    EXPECT_EQ(sounds(), std::vector<uint32_t>{0xB5});
}

// The quotient is rounded toward zero: D x L = -204900 gives -50, not -51.
TEST_F(Ramp, ApplyRoundsTowardZero) {
    struct Case { int16_t d; int16_t level; int16_t shift; };
    const Case cases[] = {{-100, 0x801, -100 + 50}, {100, 0x801, 100 - 50}, {-1, 1, -1}, {-4096, 0x1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        set16(kEntry + entry_full_shift, c.d);
        set16(kTask + task_rec::arg_0a, 0);
        at(0, c.level);
        EXPECT_EQ(call().shift, c.shift);
    }
}

TEST_F(Ramp, StepsOutsideTheTableAndTheIdleWordDoNothing) {
    for (int16_t step : {int16_t{4}, int16_t{5}, int16_t{-1}}) {
        SCOPED_TRACE(step);
        at(step, 0x123);
        set16(kEntry + scene_entry_rec::base_vec + 2, 77);
        set16(kModelLevel, 88);
        EXPECT_EQ(run(level_ramp), 0u);
        EXPECT_TRUE(h.writes_in(kTask, kTask + 24).empty());
        EXPECT_EQ(get16(kEntry + scene_entry_rec::base_vec + 2), 77);
        EXPECT_EQ(get16(kModelLevel), 88);
    }
}

TEST_F(Ramp, ANegativeModelIndexLeavesTheModelsAlone) {
    set16(kEntry + scene_entry_rec::model, -1);
    struct Case { int16_t step, level; int16_t shift; };
    const Case cases[] = {{0, 0x400, 750}, {1, 5, 0}, {2, 0x700, 750}, {3, 5, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        at(c.step, static_cast<int16_t>(c.step == 0 ? 0 : c.level));
        const RampCall got = call();
        EXPECT_EQ(got.shift, c.shift);
        EXPECT_TRUE(h.writes_in(kModels, kModels + 32 * 4).empty());
    }
}

// A table word that names none of the handlers leaves as a guest jump to it.
TEST_F(Ramp, AForeignTableWordLeavesAsAGuestJump) {
    constexpr uint32_t foreign = 0x80150000;
    h.write32(level_ramp_table + 4, foreign);
    h.stand_in(
        foreign,
        [](Host& host) {
            host.ret(9);
            host.end_run();
        },
        "foreign");
    at(1, 0);
    EXPECT_EQ(run(level_ramp), 9u) << "the code at the word ran, and the run ended with it";
}

}  // namespace
