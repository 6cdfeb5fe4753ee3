// The looping-sound slots, one source in three places: setpiece2's slots A and B and
// setpiece3's one slot. Each case runs a sequence of resets, starts and stops on one slot and
// checks the resident calls, the results and the handle word, and that the other slot's word
// (in setpiece2) is neither read nor written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "guest/setpiece3/records.h"
#include "host/resident/audio_services.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

struct Slot {
    const char* name;
    const char* module;
    uint32_t reset, start, stop, handle;
    uint32_t other;                       // a word no routine of this slot may touch
};
const Slot kSlots[] = {
    {"Stage2A", "setpiece2", 0x8013DB98, 0x8013DBA8, 0x8013DBD0, sp2_loop_sound_a, sp2_loop_sound_b},
    {"Stage2B", "setpiece2", 0x8013DC00, 0x8013DC10, 0x8013DC38, sp2_loop_sound_b, sp2_loop_sound_a},
    {"Stage3", "setpiece3", 0x8013D9A8, 0x8013D9B8, 0x8013D9E0, gv_sp3_sound_handle, gv_sp3_sound_handle + 4},
};

enum class Op { Reset, Start, Stop };
struct Step {
    Op op;
    uint32_t id = 0;
};
struct Case {
    const char* name;
    uint32_t first_handle;                // what res_start_sound hands out first
    std::vector<Step> steps;
    std::vector<uint32_t> results;        // v0 of each step
    std::vector<AudioService::Loop> stopped;
    uint32_t word;                        // the handle word at the end
};
constexpr uint32_t kNone = 0xFFFFFFFF;
const Case kCases[] = {
    {"StopAfterResetCallsNothing", 7, {{Op::Reset}, {Op::Stop, 0xBC}}, {kNone, kNone}, {}, kNone},
    {"StartThenStopHandsTheHandleBack", 7, {{Op::Reset}, {Op::Start, 0xBC}, {Op::Stop, 0xBC}}, {kNone, 7, 0},
     {{0, 0xBC, 7}}, 7},
    {"ASecondStopRepeatsTheCall", 7, {{Op::Start, 0xBE}, {Op::Stop, 0xBE}, {Op::Stop, 0xBE}}, {7, 0, 0},
     {{0, 0xBE, 7}, {0, 0xBE, 7}}, 7},
    {"ASecondStartKeepsOnlyTheSecondHandle", 7, {{Op::Start, 0xBC}, {Op::Start, 0xBE}, {Op::Stop, 0xBE}},
     {7, 8, 0}, {{0, 0xBE, 8}}, 8},
    {"TheStopPassesTheCallersId", 3, {{Op::Start, 0xBC}, {Op::Stop, 0x55}}, {3, 0}, {{0, 0x55, 3}}, 3},
    {"AHandleOfMinusOneMakesTheStopIdle", kNone, {{Op::Start, 0xBB}, {Op::Stop, 0xBB}}, {kNone, kNone}, {}, kNone},
    // Only -1 itself is a reset slot: the handles on either side of it are stopped.
    {"AHandleOfZeroIsStopped", 0, {{Op::Start, 0xBB}, {Op::Stop, 0xBB}}, {0, 0}, {{0, 0xBB, 0}}, 0},
    {"AHandleOfMinusTwoIsStopped", 0xFFFFFFFE, {{Op::Start, 0xBC}, {Op::Stop, 0xBC}}, {0xFFFFFFFE, 0},
     {{0, 0xBC, 0xFFFFFFFE}}, 0xFFFFFFFE},
    {"AResetAfterAStartForgetsTheHandle", 9, {{Op::Start, 0xBB}, {Op::Reset}, {Op::Stop, 0xBB}},
     {9, kNone, kNone}, {}, kNone},
};

void PrintTo(const Slot& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SoundSlots : public HostTest, public testing::WithParamInterface<std::tuple<Slot, Case>> {};

TEST_P(SoundSlots, RunTheSequence) {
    const auto& [slot, c] = GetParam();
    h.load(std::string(PSX_MODULE_DIR "/") + slot.module + ".so");
    auto audio = install_audio_services(h);
    audio->next_handle = c.first_handle;
    h.write32(slot.handle, 0x12345678);
    h.write32(slot.other, 0x0BADF00D);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& s = c.steps[i];
        const uint32_t pc = s.op == Op::Reset ? slot.reset : s.op == Op::Start ? slot.start : slot.stop;
        EXPECT_EQ(h.call(pc, {s.id}), c.results[i]);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    ASSERT_EQ(audio->loops_stopped.size(), c.stopped.size());
    for (size_t i = 0; i < c.stopped.size(); ++i) {
        EXPECT_EQ(audio->loops_stopped[i].id, c.stopped[i].id);
        EXPECT_EQ(audio->loops_stopped[i].handle, c.stopped[i].handle);
    }
    for (const AudioService::Loop& l : audio->loops_started) EXPECT_EQ(l.mode, 0u);
    EXPECT_EQ(h.read32(slot.handle), c.word);
    EXPECT_EQ(h.read32(slot.other), 0x0BADF00Du);
    EXPECT_TRUE(h.writes_in(slot.other, slot.other + 4).empty());
}

INSTANTIATE_TEST_SUITE_P(Slots, SoundSlots, testing::Combine(testing::ValuesIn(kSlots), testing::ValuesIn(kCases)),
                         [](const testing::TestParamInfo<std::tuple<Slot, Case>>& i) {
                             return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

}  // namespace
