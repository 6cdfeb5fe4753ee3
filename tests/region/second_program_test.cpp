// region_other's fragments of the second program in the reference host: its start code
// and its angle-lookup fragment. The second program's main (0x80120048) and the lookup's
// head (0x8011DD78) lie in no module; stand-ins here record how control reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/region/time.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
using namespace region;

struct Arrival {
    uint32_t v0 = 0, v1 = 0, at = 0, gp = 0, ra = 0, sp = 0, a0 = 0, a1 = 0;
    bool came = false;
};

class SecondProgram : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_other.so");
        h.log_writes(false);
        auto record = [this](Arrival& where) {
            return [this, &where](Host& host) {
                where = {host.reg(reg::v0), host.reg(reg::v1), host.reg(reg::at), host.reg(reg::gp),
                         host.reg(reg::ra), host.reg(reg::sp), host.reg(reg::a0), host.reg(reg::a1), true};
            };
        };
        h.stand_in(alt_main, record(main_arrival), "alt_main");
        h.stand_in(alt_lookup_head, record(head_arrival), "alt_lookup_head");
    }
    Arrival main_arrival, head_arrival;
};

TEST_F(SecondProgram, StartClearsItsDataAndJumpsToMain) {
    h.fill(alt_bss - 8, alt_bss_end - alt_bss + 16, 0x5A);
    h.set_reg(reg::gp, 0);
    h.changes_saved_registers(alt_start, {reg::gp});   // the launcher gets the program's gp back
    h.call(alt_start, {0x11, 0x22});
    ASSERT_TRUE(main_arrival.came);
    const std::vector<uint8_t> data = h.read_bytes(alt_bss, alt_bss_end - alt_bss);
    EXPECT_EQ(std::count(data.begin(), data.end(), 0), static_cast<std::ptrdiff_t>(data.size()));
    EXPECT_EQ(h.read32(alt_bss - 4), 0x5A5A5A5Au);
    EXPECT_EQ(h.read32(alt_bss_end), 0x5A5A5A5Au) << "the end is not cleared";
    EXPECT_EQ(main_arrival.gp, alt_gp);
    EXPECT_EQ(main_arrival.v0, alt_bss_end);
    EXPECT_EQ(main_arrival.v1, alt_bss_end);
    EXPECT_EQ(main_arrival.at, 0u);
    EXPECT_EQ(main_arrival.ra, kReturnSentinel) << "a jump, not a call";
    EXPECT_EQ(main_arrival.sp, kDefaultStackTop);
    EXPECT_EQ(main_arrival.a0, 0x11u);
    EXPECT_EQ(main_arrival.a1, 0x22u);
}

// T[i] = 0x8000 + 3 i: negative as a signed halfword, so the two reads differ.
uint16_t table(uint32_t i) { return static_cast<uint16_t>(0x8000 + 3 * i); }

TEST_F(SecondProgram, AngleFragmentLooksUpTheRatioOfTheSmallerComponent) {
    for (uint32_t i = 0; i <= 1536; ++i) h.write16(alt_atan_table + 2 * i, table(i));
    h.write16(alt_atan_table - 2, 0x0123);
    struct Case {
        int32_t a0, a1;
        bool returns;      // true: v0 = T[r] signed, back at ra; false: 0x400 - T[r], on at the head
        int32_t r;
    };
    const Case cases[] = {
        {0, -5, true, 0},
        {3, -7, true, 438},          // 3072 / 7
        {4, -5, true, 819},
        {1, -1, false, 1024},        // equal: the second case
        {5, -1, false, 204},
        {1000, -1000, false, 1024},
        {-1, 0, true, 1},            // divide by zero: the quotient the hardware leaves (+1)
        {0, 0, false, -1},           //   (-1 for a dividend of 0)
        {-0x200000, 1, true, 0},     // 0x80000000 / -1: the quotient overflows to 0x80000000
        {-1, 0x200000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a0 " << c.a0 << " a1 " << c.a1);
        main_arrival = head_arrival = {};
        const uint32_t v0 = h.call(alt_angle, {static_cast<uint32_t>(c.a0), static_cast<uint32_t>(c.a1)});
        const uint16_t t = h.read16(alt_atan_table + 2 * static_cast<uint32_t>(c.r));
        EXPECT_EQ(h.reg(reg::a1), static_cast<uint32_t>(-c.a1)) << "a1 is negated";
        if (c.returns) {
            EXPECT_FALSE(head_arrival.came);
            EXPECT_EQ(v0, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(t))));
        } else {
            ASSERT_TRUE(head_arrival.came);
            EXPECT_EQ(head_arrival.v0, 0x400u - t);
            EXPECT_EQ(head_arrival.ra, kReturnSentinel);
        }
    }
}

}  // namespace
