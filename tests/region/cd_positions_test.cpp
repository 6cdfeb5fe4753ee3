// Disc positions: sector numbers to BCD minute-second-frame records and back, through the
// region program's two leaf routines.
#include <gtest/gtest.h>

#include <array>

#include "guest/region/cdrom.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kSlot = 0x80160000;   // a 4-byte position slot
constexpr uint32_t kOdd = 0x80160011;    // a record at an odd address

class CdPositions : public RegionHost {
protected:
    std::array<uint8_t, 3> to_pos(int32_t sector, uint32_t at = kSlot) {
        EXPECT_EQ(h.call(rg_cd_sector_to_pos, {static_cast<uint32_t>(sector), at}), at);
        return {static_cast<uint8_t>(h.read8(at)), static_cast<uint8_t>(h.read8(at + 1)),
                static_cast<uint8_t>(h.read8(at + 2))};
    }
    int32_t to_sector(std::array<uint8_t, 3> pos, uint32_t at = kSlot) {
        for (uint32_t i = 0; i < 3; ++i) h.write8(at + i, pos[i]);
        return static_cast<int32_t>(h.call(rg_cd_pos_to_sector, {at}));
    }
};

TEST_F(CdPositions, ExportsBothRoutinesAlone) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_cd_sector_to_pos, rg_cd_pos_to_sector}) {
        expect_exports(m, {pc, {}});
        expect_refused_entry(h, pc, pc + 4, pc);
    }
}

TEST_F(CdPositions, SectorNumbersBecomeBcdPositions) {
    struct Case {
        int32_t sector;
        std::array<uint8_t, 3> pos;
    };
    const Case cases[] = {
        {0, {0x00, 0x02, 0x00}},        {-150, {0x00, 0x00, 0x00}},     {16, {0x00, 0x02, 0x16}},
        {74 - 150, {0x00, 0x00, 0x74}}, {75 - 150, {0x00, 0x01, 0x00}}, // a second's last frame, the next second
        {4349, {0x00, 0x59, 0x74}},     {4350, {0x01, 0x00, 0x00}},     // a minute's last frame, the next minute
        {449849, {0x99, 0x59, 0x74}},   {449850, {0xA0, 0x00, 0x00}},   // minute 99, then 100: tens above 9
        {-151, {0x00, 0x00, 0xFF}},     {-225, {0x00, 0xFF, 0x00}},     // negative fields: their low bytes
        {719849, {0xF9, 0x59, 0x74}},   {719850, {0x00, 0x00, 0x00}},   // minute 159, then 160 wraps to 00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        EXPECT_EQ(to_pos(c.sector), c.pos);
    }
}

TEST_F(CdPositions, PositionsBecomeSectorNumbersDigitByDigit) {
    struct Case {
        std::array<uint8_t, 3> pos;
        int32_t sector;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00}, -150}, {{0x00, 0x02, 0x00}, 0},     {{0x00, 0x02, 0x16}, 16},
        {{0x01, 0x00, 0x00}, 4350}, {{0x99, 0x59, 0x74}, 449849}, {{0xA0, 0x00, 0x00}, 449850},
        {{0xFF, 0xFF, 0xFF}, 754890},                           // each nibble at face value: 165 a byte
        {{0x00, 0x00, 0x0A}, -140},                             // a ones digit above 9 is not checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        EXPECT_EQ(to_sector(c.pos), c.sector);
    }
}

TEST_F(CdPositions, RoundTripHoldsUpToMinute159) {
    // Every 997th sector of the range, and its ends: the way back gives the sector again up to
    // 719,849; from 719,850 the minute byte has wrapped.
    for (int32_t s = -150; s <= 719849; s += 997) {
        SCOPED_TRACE(s);
        ASSERT_EQ(to_sector(to_pos(s)), s);
    }
    for (int32_t s : {-150, -1, 719848, 719849}) EXPECT_EQ(to_sector(to_pos(s)), s) << s;
    EXPECT_EQ(to_sector(to_pos(719850)), -150);
}

TEST_F(CdPositions, OnlyTheThreeBytesAreTouched) {
    h.write32(kSlot, 0xA5A5A5A5);
    h.write8(kOdd - 1, 0x5A);
    h.write8(kOdd + 3, 0x5A);
    to_pos(16);
    EXPECT_EQ(h.read8(kSlot + 3), 0xA5u) << "the slot's fourth byte";
    EXPECT_EQ(to_pos(4350, kOdd), (std::array<uint8_t, 3>{0x01, 0x00, 0x00})) << "any alignment";
    EXPECT_EQ(h.read8(kOdd - 1), 0x5Au);
    EXPECT_EQ(h.read8(kOdd + 3), 0x5Au);
    EXPECT_EQ(to_sector({0x00, 0x02, 0x16}, kOdd), 16);
}

TEST_F(CdPositions, HiAndLoHoldTheMinutesDivision) {
    // The last multiplication is the minute's by the reciprocal of 10: for minute 25
    // (sector 25 * 4500 - 150) the 64-bit product 0x66666667 * 25.
    to_pos(25 * 4500 - 150);
    const uint64_t product = 0x66666667ull * 25;
    EXPECT_EQ(h.cpu().hi, static_cast<uint32_t>(product >> 32));
    EXPECT_EQ(h.cpu().lo, static_cast<uint32_t>(product));
    // The way back multiplies nothing.
    h.cpu().hi = 0x1234;
    h.cpu().lo = 0x5678;
    to_sector({0x12, 0x34, 0x56});
    EXPECT_EQ(h.cpu().hi, 0x1234u);
    EXPECT_EQ(h.cpu().lo, 0x5678u);
}

}  // namespace
