// Resident routines whose address is unset: the module built from the table calls them at
// a placeholder address that no guest memory holds, so without a stand-in the host stops
// there as at any unknown pc, and a stand-in bound through the routine's name serves the
// call as it would at a real address. Built against the tests' own table, in which
// res_test_unknown has no address.
#include <gtest/gtest.h>

#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kCaller = 0x80120000;

class UnsetResidentTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_TEST_MODULE_DIR "/test_unset.so");
        h.stand_in_value(res_test_known, 0, "res_test_known");
    }
};

TEST_F(UnsetResidentTest, PlaceholderIsOutsideGuestMemoryAndDistinct) {
    EXPECT_EQ(res_test_unknown, 0x7FF00004u) << "row 1 of the table";
    EXPECT_NE(res_test_unknown, res_test_known);
    const auto faults = faults_of([&] { h.read32(res_test_unknown); });
    EXPECT_EQ(faults.size(), 1u) << "no guest memory holds the placeholder";
}

TEST_F(UnsetResidentTest, CallWithoutStandInStopsAtThePlaceholder) {
    const auto faults = faults_of([&] { h.call(kCaller); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("no code for pc 7FF00004"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("ra 80120018"), std::string::npos) << faults[0];
    EXPECT_EQ(h.calls_to(res_test_known).size(), 1u) << "the routine ran up to the unset call";
}

TEST_F(UnsetResidentTest, StandInBoundByNameServesTheCall) {
    h.stand_in_value(res_test_unknown, 0, "res_test_unknown");
    h.call(kCaller);
    EXPECT_FALSE(h.stopped());
    ASSERT_EQ(h.calls_to(res_test_unknown).size(), 1u);
    EXPECT_EQ(h.calls_to(res_test_unknown)[0].ra, 0x80120018u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace psxhost
