// Three-digit number text (0x80137C84), run from the frontend module in the reference host.
#include <gtest/gtest.h>

#include <vector>

#include "card_menu_fixture.h"

namespace {

using namespace cardmenu;

constexpr uint32_t kDest = 0x80109000;

class NumberText : public FrameTest {
protected:
    // The four bytes written for value v, with the bytes around them checked untouched.
    std::vector<uint8_t> text_of(uint32_t v) {
        h.fill(kDest - 4, 12, 0xEE);
        h.clear_records();
        EXPECT_EQ(h.call(number_text, {v, kDest}), 0u);
        EXPECT_EQ(h.read32(kDest - 4), 0xEEEEEEEEu);
        EXPECT_EQ(h.read32(kDest + 4), 0xEEEEEEEEu);
        EXPECT_TRUE(h.calls().empty());
        for (const WriteRecord& w : h.writes()) {
            EXPECT_GE(w.addr, kDest);
            EXPECT_LT(w.addr, kDest + 4);
        }
        return h.read_bytes(kDest, 4);
    }
};

TEST_F(NumberText, BlanksLeadingZerosButNeverTheUnits) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> text;
    };
    const Case cases[] = {
        {7, codes({kBlank, kBlank, digit(7), 0})},
        {40, codes({kBlank, digit(4), digit(0), 0})},
        {305, codes({digit(3), digit(0), digit(5), 0})},  // a middle zero after a shown hundreds digit stays
        {100, codes({digit(1), digit(0), digit(0), 0})},
        {0, codes({kBlank, kBlank, digit(0), 0})},
        {999, codes({digit(9), digit(9), digit(9), 0})},
        {255, codes({digit(2), digit(5), digit(5), 0})},
        {0xABCD0007, codes({kBlank, kBlank, digit(7), 0})},  // only the low 16 bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(text_of(c.value), c.text);
    }
}

TEST_F(NumberText, BlankingComparesGlyphCodesNotDigits) {
    // A table that gives digit 5 the code 106: that digit is blanked, 0 is not.
    h.write8(fe_digit_glyphs + 0, 120);
    h.write8(fe_digit_glyphs + 5, fe_glyph_zero);
    EXPECT_EQ(text_of(55), codes({120, fe_glyph_zero, fe_glyph_zero, 0}));
    EXPECT_EQ(text_of(505), codes({kBlank, 120, fe_glyph_zero, 0}));
    EXPECT_EQ(text_of(550), codes({kBlank, kBlank, 120, 0}));
}

TEST_F(NumberText, ValuesOutsideThreeDigitsStayInsideTheDigitTable) {
    // Codes around the table would show up if a digit index left 0..9.
    h.fill(fe_digit_glyphs - 16, 16, 0xF1);
    h.fill(fe_digit_glyphs + 10, 2, 0xF2);  // what follows the table (fe_glyph_widths)
    h.fill(fe_glyph_widths, 256, 0xF2);
    const auto top = codes({digit(9), digit(9), digit(9), 0});
    const auto bottom = codes({kBlank, kBlank, digit(0), 0});
    for (uint32_t v : {1000u, 1234u, 6375u, 32767u}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(text_of(v), top);
    }
    for (uint32_t v : {0xFFFFu, 0xFFF6u, 0x8000u, 0xFFFFFC18u}) {  // -1, -10, -32768, -1000
        SCOPED_TRACE(v);
        EXPECT_EQ(text_of(v), bottom);
    }
}

}  // namespace
