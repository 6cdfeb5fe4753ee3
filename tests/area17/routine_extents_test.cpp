// The address plan of area17, loaded alone: no routine of the module runs a block at or past
// the start of the next one, so every pc belongs to the greatest plain routine start at or
// below it. The carried blaster (0x8013ED30 up to its update routine 0x8013F08C) ends before
// the trigger task 0x8013F264, the first routine after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "guest/area17/blaster.h"
#include "guest/area17/kinds.h"
#include "tests/support/actor_fixture.h"

namespace {

using namespace psxhost;
using namespace area17;

class RoutineExtents : public ActorTest {
protected:
    void SetUp() override { load_with_actors("area17"); }
};

TEST_F(RoutineExtents, EveryPcBelongsToTheGreatestStartAtOrBelowIt) {
    const auto& plain = module->plain;
    ASSERT_FALSE(plain.empty());
    unsigned wrong = 0;
    for (uint32_t pc = plain.front(); pc < plain.back() + 0x400; pc += 4) {
        const uint32_t start = *(std::upper_bound(plain.begin(), plain.end(), pc) - 1);
        const uint32_t owner = h.owner_of(pc);
        if (owner != start && ++wrong <= 10) {
            ADD_FAILURE() << std::hex << "pc 0x" << pc << " runs in 0x" << owner << ", not 0x" << start;
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(RoutineExtents, TheCarriedBlasterEndsBeforeTheTriggerTask) {
    const auto& plain = module->plain;
    const auto next = std::upper_bound(plain.begin(), plain.end(), blaster_root);
    ASSERT_NE(next, plain.end());
    EXPECT_EQ(*next, trigger_task) << "nothing translated between the blaster and the trigger task";
    // The last return point below the trigger task is the blaster update routine's, whose
    // closing block of four instructions follows it.
    const auto& wrappers = module->wrappers;
    const auto last = std::lower_bound(wrappers.begin(), wrappers.end(), trigger_task) - 1;
    EXPECT_EQ(*last, 0x8013F1C8u);
    EXPECT_EQ(h.owner_of(*last), blaster_root);
    EXPECT_LE(*last + 4 * 4, trigger_task);
}

}  // namespace
