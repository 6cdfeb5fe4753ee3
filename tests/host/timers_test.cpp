// Root counters 0 and 1 and the display status of host/hardware/timers.h, through guest-width
// accesses from the test side.
#include <gtest/gtest.h>

#include "host/testing/psxhost_gtest.h"
#include "host/hardware/timers.h"

namespace psxhost {
namespace {

class Timers01 : public HostTest {
protected:
    void SetUp() override { t = install_timers(h); }
    std::shared_ptr<Timers> t;
};

TEST_F(Timers01, CountersCountAtTheirRateAndWrapAtTheHalfword) {
    t->set_rate(h, 0, 10);
    t->set_count(h, 1, 0xFFFE);
    t->set_rate(h, 1, 4);
    h.add_cycles(25);
    EXPECT_EQ(h.read16(kRootCounter0), 2u);
    EXPECT_EQ(h.read32(kRootCounter0 + 0x10), 0x0004u) << "0xFFFE + 6, wrapped";
    h.write16(kRootCounter0, 0x100);               // a count written: on from there
    h.add_cycles(10);
    EXPECT_EQ(h.read16(kRootCounter0), 0x101u);
    t->set_rate(h, 0, 0);                          // stopped
    h.add_cycles(1000);
    EXPECT_EQ(h.read16(kRootCounter0), 0x101u);
}

TEST_F(Timers01, ModeAndTargetAreKeptAndLoggedAndTheModeRestartsTheCount) {
    t->set_count(h, 1, 0x700);
    h.add_cycles(7);
    h.write16(kRootCounter0 + 0x18, 0x1234);
    h.write16(kRootCounter0 + 0x14, 0x0158);
    EXPECT_EQ(h.read16(kRootCounter0 + 0x18), 0x1234u);
    EXPECT_EQ(h.read16(kRootCounter0 + 0x14), 0x0158u);
    EXPECT_EQ(h.read16(kRootCounter0 + 0x10), 0u);
    ASSERT_EQ(t->log.size(), 2u);
    EXPECT_EQ(t->log[0].counter, 1u);
    EXPECT_EQ(t->log[0].reg, 8u);
    EXPECT_EQ(t->log[0].value, 0x1234u);
    EXPECT_EQ(t->log[0].cycle, 7u);
    EXPECT_EQ(t->log[1].reg, 4u);
    EXPECT_EQ(t->counter[0].mode, 0u);
}

}  // namespace
}  // namespace psxhost
