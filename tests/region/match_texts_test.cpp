// The two-digit number texts: entered with hi as the five instructions ahead of them leave it
// (the high word of v x 0x66666667), they finish v / 10, store the character codes into their
// text and draw it.
#include "match_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using psxhost::reg::a0;
using psxhost::reg::a1;
using psxhost::reg::a3;
using psxhost::reg::v0;

uint32_t hi_of_tenth(int32_t v) {
    return static_cast<uint32_t>((static_cast<int64_t>(v) * 0x66666667LL) >> 32);
}

class MatchTexts : public MatchHost {
protected:
    // Runs ROUTINE on v (and n for the round text) with hi preset.
    void enter(uint32_t routine, int32_t v, int32_t n = 0) {
        h.cpu().hi = hi_of_tenth(v);
        const uint32_t uv = static_cast<uint32_t>(v);
        if (routine == rg_round_digits) {
            h.set_reg(a3, uv);
            run(routine, {static_cast<uint32_t>(n), uv});
        } else {
            h.set_reg(v0, uv);
            run(routine, {0, uv});
        }
    }
};

TEST_F(MatchTexts, ExportsBothEntries) {
    for (uint32_t pc : {rg_round_digits, rg_clock_digits}) {
        expect_exports(*h.modules().front(), {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

TEST_F(MatchTexts, TheDigitsOfVAsCharacterCodes) {
    struct Case {
        int32_t v;
        uint16_t tens, units;
    };
    const Case cases[] = {
        {7, '0', '7'}, {42, '4', '2'}, {0, '0', '0'}, {59, '5', '9'}, {99, '9', '9'},
        {100, ':', '0'},   // not clamped
        {-5, '0', '+'},    // q truncates toward zero: 0, and d = -5
        {-15, '/', '+'},   // q = -1, d = -5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        enter(rg_clock_digits, c.v);
        EXPECT_EQ(h.read16(gv_digit_text_b + digit_text_b::tens), c.tens);
        EXPECT_EQ(h.read16(gv_digit_text_b + digit_text_b::units), c.units);
        enter(rg_round_digits, c.v, 1);
        EXPECT_EQ(h.read16(gv_digit_text_a + digit_text_a::round), '2');
        EXPECT_EQ(h.read16(gv_digit_text_a + digit_text_a::tens), c.tens);
        EXPECT_EQ(h.read16(gv_digit_text_a + digit_text_a::units), c.units);
    }
}

TEST_F(MatchTexts, OnlyTheirHalfwordsChangeAndTheTextIsDrawn) {
    struct Case {
        uint32_t routine, text, bytes;
        std::vector<uint32_t> written;
    };
    const Case cases[] = {
        {rg_round_digits, gv_digit_text_a, sizeof(match_image::text_a), {8, 12, 14}},
        {rg_clock_digits, gv_digit_text_b, sizeof(match_image::text_b), {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(psxhost::hex8(c.routine));
        h.clear_records();
        enter(c.routine, 37, 0);
        std::vector<uint32_t> offsets;
        for (const psxhost::WriteRecord& w : h.writes_in(c.text, c.text + c.bytes)) offsets.push_back(w.norm - c.text);
        EXPECT_EQ(offsets, c.written);
        EXPECT_EQ(args0(rg_text_print), std::vector<uint32_t>{c.text});
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
        // the text drawn again without a new call shows the same number
        EXPECT_EQ(h.read16(c.text + c.written.back()), '7');
    }
}

}  // namespace
