// The four-digit number records: the split of a value into the record's digits, and the
// placing of its four digit sprites of the current buffer, linked into entry 13 of the 2D
// table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "guest/region/gpu.h"
#include "services_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace num = region_hud_number_rec;
namespace spk = sprite_packet;

constexpr uint32_t kRecord = 0x80180000;   // a record of the test's own
constexpr uint32_t kSteps = 0x80180200;    // four advance bytes
constexpr uint32_t kOt = 0x80180300;       // a 16-entry 2D table

constexpr uint32_t packet(uint32_t buffer, uint32_t i) { return kRecord + num::sprites + num::group_size * buffer + spk::size * i; }

class ServicesNumbers : public ServicesHost {
protected:
    void SetUp() override {
        ServicesHost::SetUp();
        fill_record();
    }
    void fill_record() {
        for (uint32_t o = 0; o < num::size; ++o) h.write8(kRecord + o, static_cast<uint8_t>(0x40 + o));
    }
    std::array<uint8_t, 4> digits() {
        std::array<uint8_t, 4> d{};
        for (uint32_t i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(h.read8(kRecord + num::digits + i));
        return d;
    }
};

TEST_F(ServicesNumbers, ExportsOnePlainRoutineEach) {
    for (uint32_t pc : {rg_number_split, rg_number_place}) {
        expect_exports(main_module(), {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The magnitude of the value's low half is stored and split, each digit dividing what the
// ones before it left; quotients above 9 and the negative ones of -32768 are kept as bytes.
TEST_F(ServicesNumbers, SplitStoresTheMagnitudeAndItsDigits) {
    struct Case {
        uint32_t value;
        int16_t stored;
        std::array<uint8_t, 4> digits;
    };
    const Case cases[] = {
        {1234, 1234, {1, 2, 3, 4}},
        {static_cast<uint32_t>(-1234), 1234, {1, 2, 3, 4}},
        {0, 0, {0, 0, 0, 0}},
        {9999, 9999, {9, 9, 9, 9}},
        {10000, 10000, {10, 0, 0, 0}},           // ten times the first divisor: digit 0 above 9
        {32767, 32767, {32, 7, 6, 7}},
        {0x8000, -32768, {0xE0, 0xF9, 0xFA, 0xF8}},   // -32768 stays negative: -32, -7, -6, -8
        {0x10005, 5, {0, 0, 0, 5}},              // only the low half counts
        {0xFFFF, 1, {0, 0, 0, 1}},               // -1 in the low half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.value);
        h.call(rg_number_split, {kRecord, c.value});
        EXPECT_EQ(s16(kRecord + num::value), c.stored);
        EXPECT_EQ(digits(), c.digits);
        EXPECT_EQ(h.read16(kRecord + 6), 0x4746u) << "bytes +6 and +7 are not the routine's";
        EXPECT_EQ(h.read8(kRecord + num::sprites), 0x48u);
    }
    // Divisors of another base: each digit is the quotient of the remainder left before it.
    const int16_t octal[4] = {512, 64, 8, 1};
    services_image::write_divisors(h, octal);
    h.call(rg_number_split, {kRecord, 1000});
    EXPECT_EQ(digits(), (std::array<uint8_t, 4>{1, 7, 5, 0}));
}

// Packets 0..3 of the current buffer get x (moved on by each advance), y and the font's
// coordinates 12 texels right per unit of the digit (read unsigned, summed in 16 bits); each
// is linked at the head of entry 13, so the entry leads to the last placed. The other
// buffer's packets and packets 4..7 stay as they were.
TEST_F(ServicesNumbers, PlaceLinksTheCurrentBuffersDigits) {
    struct Case {
        uint16_t buffer;
        std::array<uint8_t, 4> digits, steps;
        uint16_t font;
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4}, {12, 12, 12, 12}, services_image::font_uv},
        {1, {0, 9, 10, 5}, {10, 11, 9, 8}, services_image::font_uv},
        {0, {0xFF, 0, 0, 0}, {255, 1, 0, 0}, 0xF800},   // 0xF800 + 12 x 255 wraps in 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.buffer);
        fill_record();
        h.clear_records();
        h.write16(services_image::font_uv_at, c.font);
        for (uint32_t i = 0; i < 4; ++i) {
            h.write8(kRecord + num::digits + i, c.digits[i]);
            h.write8(kSteps + i, c.steps[i]);
        }
        for (uint32_t e = 0; e < 16; ++e) h.write32(kOt + 4 * e, 0x00FFFFFF);
        h.write32(gv_ot2d, kOt);
        h.write16(gv_buffer, c.buffer);
        std::vector<uint8_t> before(num::size);
        for (uint32_t o = 0; o < num::size; ++o) before[o] = static_cast<uint8_t>(h.read8(kRecord + o));
        for (unsigned r = reg::s0; r <= reg::s7; ++r) h.set_reg(r, 0x5000 + r);
        h.set_reg(reg::fp, 0x6000);

        h.call(rg_number_place, {kRecord, 0x10014, 168, kSteps});

        uint32_t x = 20;
        const auto links = h.calls_to(rg_ot_link);
        ASSERT_EQ(links.size(), 4u);
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t p = packet(c.buffer, i);
            EXPECT_EQ(h.read16(p + spk::x), x) << i;
            EXPECT_EQ(h.read16(p + spk::y), 168u) << i;
            EXPECT_EQ(h.read16(p + spk::uv), static_cast<uint16_t>(c.font + 12 * c.digits[i])) << i;
            EXPECT_EQ(links[i].a[0], kOt + ot2d_sprites) << i;
            EXPECT_EQ(links[i].a[1], p) << i;
            x = (x + c.steps[i]) & 0xFFFF;
        }
        // entry 13 -> packet 3 -> 2 -> 1 -> 0 -> the entry's old end
        uint32_t at = kOt + ot2d_sprites;
        for (int i = 3; i >= 0; --i) {
            at = 0x80000000 | (h.read32(at) & 0xFFFFFF);
            EXPECT_EQ(at, packet(c.buffer, static_cast<uint32_t>(i)));
        }
        EXPECT_EQ(h.read32(at) & 0xFFFFFF, 0xFFFFFFu);
        // what no packet of this buffer's first four holds is left alone
        for (uint32_t o = 0; o < num::size; ++o) {
            const uint32_t a = kRecord + o;
            bool placed = false;
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t p = packet(c.buffer, i);
                placed = placed || (a >= p + spk::x && a < p + spk::uv + 2) || (a >= p && a < p + 3);
            }
            if (!placed) {
                EXPECT_EQ(h.read8(a), before[o]) << "+" << o;
            }
        }
        for (unsigned r = reg::s0; r <= reg::s7; ++r) EXPECT_EQ(h.reg(r), 0x5000 + r);
        EXPECT_EQ(h.reg(reg::fp), 0x6000u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
