// The script-start step handlers in every module that carries them (area01; area02 twice
// for the first, once at its overlay's first routine; area03), each module loaded alone.
#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/area_copies.h"

using namespace psxhost;
using namespace areatest;

namespace {

constexpr uint32_t kScriptStart = 0x801426B4;       // area01's addresses
constexpr uint32_t kScriptStartArmed = 0x80142740;

constexpr uint32_t kTasks = 0x801C0000;
constexpr uint32_t kTask = kTasks + 24 * 3;
constexpr uint32_t kLinked = kTasks + 24 * 7;
constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
constexpr uint32_t kPlayState = gv_main + main_rec::play_state;

class ScriptTask : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        h.write32(gv_main + main_rec::tasks, kTasks);
        h.write16(kTask + task_rec::link, 7);
        h.write16(kTask + task_rec::arg_0a, 100);       // the limit
        h.write16(kTask + task_rec::arg_0e, 0x21);      // the two scripts
        h.write16(kTask + task_rec::arg_10, static_cast<uint16_t>(-2));
        h.write32(kPlayState, 3);
    }
    void set_progress(int16_t v) { h.write16(kLinked + 0x16, static_cast<uint16_t>(v)); }
    int16_t step() { return static_cast<int16_t>(h.read16(kTask + task_rec::step)); }
    std::vector<uint32_t> scripts() {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_start_script)) {
            EXPECT_EQ(c.args[1], kTask);
            s.push_back(c.args[0]);
        }
        return s;
    }
    std::vector<uint32_t> items() {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_select_event_item)) s.push_back(c.args[0]);
        return s;
    }
};
using ScriptStart = ScriptTask;
using ScriptStartArmed = ScriptTask;

TEST_P(ScriptStart, EveryCallTestsAfreshAndOverwritesTheStep) {
    struct Case {
        int16_t progress;
        int16_t step;
        std::vector<uint32_t> scripts;
    };
    const Case cases[] = {
        {100, 0, {}},                                    // equal to the limit: not passed
        {101, 2, {0x21, 0xFFFFFFFE}},
        {-5, 0, {}},                                     // after 2: back to 0
        {32767, 2, {0x21, 0xFFFFFFFE}},                  // and both scripts again
    };
    h.write16(kTask + task_rec::step, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        svc->calls.clear();
        set_progress(c.progress);
        EXPECT_EQ(h.call(at(kScriptStart), {kTask}), 0u);
        EXPECT_EQ(step(), c.step);
        EXPECT_EQ(scripts(), c.scripts);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(ScriptStart, TheLinkIsAnUnboundedSignedIndex) {
    h.write16(kTask + task_rec::link, static_cast<uint16_t>(-1));
    h.write16(kTasks - 24 + 0x16, 500);
    h.call(at(kScriptStart), {kTask});
    EXPECT_EQ(step(), 2);
}

TEST_P(ScriptStartArmed, ArmsOnTheEventWordEightThenStartsWhenItIsZero) {
    h.write16(kTask + task_rec::arg, 4);                 // event item 3
    set_progress(100);
    h.write16(kEventWord, 8);
    h.call(at(kScriptStartArmed), {kTask});
    EXPECT_EQ(step(), 0) << "the limit is not passed";
    set_progress(101);
    h.write16(kEventWord, 5);
    h.call(at(kScriptStartArmed), {kTask});
    EXPECT_EQ(step(), 0) << "event word 5";
    h.write16(kEventWord, 8);
    h.call(at(kScriptStartArmed), {kTask});
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(scripts().empty());
    h.call(at(kScriptStartArmed), {kTask});
    EXPECT_EQ(step(), 1) << "armed: waits for the event word 0";
    h.write16(kEventWord, 0);
    set_progress(0);                                     // no longer looked at
    EXPECT_EQ(h.call(at(kScriptStartArmed), {kTask}), 0u);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(scripts(), (std::vector<uint32_t>{0x21, 0xFFFFFFFE}));
    EXPECT_EQ(items(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
}

// In step 0 the event word is read only once the linked value has passed the limit.
TEST_P(ScriptStartArmed, ReadsTheEventWordOnlyPastTheLimit) {
    struct Case {
        int16_t progress;
        uint16_t event_word;
        size_t reads;
        int16_t step;
    };
    const Case cases[] = {
        {100, 8, 0, 0},                                  // equal to the limit: not passed
        {101, 5, 1, 0},
        {101, 8, 1, 1},
    };
    h.log_slots(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " event word " << c.event_word);
        h.write16(kTask + task_rec::step, 0);
        set_progress(c.progress);
        h.write16(kEventWord, c.event_word);
        h.clear_slot_log();
        h.call(at(kScriptStartArmed), {kTask});
        size_t reads = 0;
        for (const SlotCall& s : h.slot_log()) {
            if (std::string(s.name).rfind("load", 0) == 0 && s.args[0] == kEventWord) ++reads;
        }
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(step(), c.step);
    }
}

TEST_P(ScriptStartArmed, WithoutAnItemTheCopiesKeepThePlayState) {
    const bool keeps_play_state = std::string(GetParam().module) != "area01";
    for (int16_t item : {0, -1, 1}) {
        SCOPED_TRACE(item);
        svc->calls.clear();
        h.write32(kPlayState, 3);
        h.write16(kTask + task_rec::arg, static_cast<uint16_t>(item));
        h.write16(kTask + task_rec::step, 1);
        h.write16(kEventWord, 0);
        h.call(at(kScriptStartArmed), {kTask});
        EXPECT_EQ(step(), 2);
        EXPECT_EQ(items(), item >= 1 ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
        EXPECT_EQ(h.read32(kPlayState), item < 1 && keeps_play_state ? 3u : 7u);
    }
}

TEST_P(ScriptStartArmed, OtherStepsWriteAndCallNothing) {
    set_progress(1000);
    h.write16(kEventWord, 0);
    for (int16_t s : {2, 3, -1}) {
        SCOPED_TRACE(s);
        h.write16(kTask + task_rec::step, static_cast<uint16_t>(s));
        const size_t calls_before = h.calls().size();
        EXPECT_EQ(h.call(at(kScriptStartArmed), {kTask}), 0u);
        EXPECT_EQ(step(), s);
        EXPECT_EQ(h.calls().size(), calls_before) << "no guest call";
        for (const auto& w : h.writes()) EXPECT_GE(w.addr, kDefaultStackTop - 64) << "only its frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, ScriptStart,
                         testing::Values(Carrier{"area01", 0}, Carrier{"area02", -0x56B4},
                                         Carrier{"area02", -0x3914}, Carrier{"area03", 0x55C}),
                         [](const testing::TestParamInfo<Carrier>& info) {
                             return std::string(info.param.module) + "_" + std::to_string(info.index);
                         });
INSTANTIATE_TEST_SUITE_P(Carriers, ScriptStartArmed,
                         testing::Values(Carrier{"area01", 0}, Carrier{"area02", -0x3914}, Carrier{"area03", 0x55C}),
                         carrier_name);

}  // namespace
