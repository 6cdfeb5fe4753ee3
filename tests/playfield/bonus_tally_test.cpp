// The bonus tally (0x8013DF88) with its number formatter (0x8013DEFC) and the prompt line
// (0x8013DAF0): the tally pages to the totals on guest memory, the texts it draws and the
// scratchpad lines it prints them from. The module's text and icon routines are recorded
// stand-ins; the formatter, the prompt line and the number panel run as translated.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "glyph_fixture.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/text_services.h"
#include "tests/support/frames_until.h"

namespace {

using namespace pftest;

constexpr uint32_t kBuffer = 0x80100400;
constexpr uint32_t kScratch = 0x1F800000;
constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t tally(uint32_t f) { return gv_tally + f; }

TEST(NumberFormatter, EightRightAlignedCharacters) {
    Host h;
    h.load(PSX_MODULE_DIR "/playfield.so");
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "       0"},        {5, "       5"},        {9, "       9"},         {10, "      10"},
        {100, "     100"},      {10000, "   10000"},    {12345678, "12345678"}, {99999999, "99999999"},
        {100000000, "00000000"}, {123456789, "23456789"},
        // Negative values (the tally passes none): '0' + a negative remainder.
        {-3, "       -"},       {-123, "     /.-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        h.fill(kBuffer - 4, 16, 0xEE);
        h.call(format_number, {static_cast<uint32_t>(c.value), kBuffer});
        EXPECT_EQ(h.read_string(kBuffer, 16), c.text);
        EXPECT_EQ(h.read8(kBuffer + 8), 0u);
        EXPECT_EQ(h.read32(kBuffer - 4), 0xEEEEEEEEu) << "nothing before the buffer";
        EXPECT_EQ(h.read8(kBuffer + 9), 0xEEu) << "nothing after the terminator";
        EXPECT_EQ(h.reg(reg::a1), kBuffer - 1);
    }
}

class BonusTally : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        audio = install_audio_services(h);
        text = install_text_services(h);
        for (uint32_t pc : {set_text_style, draw_text_12, draw_text_8, draw_life_icon})
            h.stand_in_value(pc, 0, "func_" + hex8(pc));
        h.write16(tally(tally_rec::frame), 0);
    }
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<TextService> text;

    void set_slot(uint32_t i, uint16_t lives, uint32_t count, uint32_t score) {
        h.write16(slot(i) + slot_rec::lives, lives);
        h.write32(slot(i) + slot_rec::level, count);
        h.write32(slot(i) + slot_rec::score, score);
    }
    void set_players(uint32_t bits) { h.write32(gv_play + play_rec::start_slots, bits); }
    // One call with the buttons newly pressed on each pad (held and changed).
    uint32_t step(uint32_t pad1 = 0, uint32_t pad2 = 0, uint32_t frame_count = 0) {
        h.write32(gv_pad1_held, pad1 | 0x1000);    // a held button that did not change
        h.write32(gv_pad1_changed, pad1);
        h.write32(gv_pad2_held, pad2);
        h.write32(gv_pad2_changed, pad2 | 0x0010);  // a release
        h.write32(kFrameCount, frame_count);
        reset_frame();
        return h.call(bonus_tally);
    }
    int16_t frame() { return static_cast<int16_t>(h.read16(tally(tally_rec::frame))); }
    uint32_t score(uint32_t i) { return h.read32(slot(i) + slot_rec::score); }
    std::array<int32_t, 4> bonuses() {
        return {static_cast<int32_t>(h.read32(tally(tally_rec::life_bonus1))),
                static_cast<int32_t>(h.read32(tally(tally_rec::count_bonus1))),
                static_cast<int32_t>(h.read32(tally(tally_rec::life_bonus2))),
                static_cast<int32_t>(h.read32(tally(tally_rec::count_bonus2)))};
    }
    std::string line(uint32_t off) { return h.read_string(kScratch + off, 16); }

    // The text calls of the last step: {pc, a0, a1, a2} (a2 only for the drawers).
    psxhost::Recorded<std::vector<uint32_t>> drawn() {
        psxhost::Recorded<std::vector<uint32_t>> out{"the tally's draw calls"};
        for (const CallRecord& c : h.calls()) {
            if (c.pc == set_text_style) out.push_back({c.pc, c.a[0]});
            if (c.pc == draw_life_icon || c.pc == number_panel) out.push_back({c.pc, c.a[0], c.a[1]});
            if (c.pc == draw_text_12 || c.pc == draw_text_8) {
                EXPECT_EQ(c.a[3], 0x808080u);
                out.push_back({c.pc, c.a[0], c.a[1], c.a[2]});
            }
        }
        return out;
    }
};

// The first call works out both slots' bonuses whether they took part or not, in the order
// life 1, life 2, count 1, count 2.
TEST_F(BonusTally, TheFirstFrameWorksOutTheBonuses) {
    set_slot(0, 3, 12, 500);
    set_slot(1, 2, 7, 0);
    set_players(1);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(bonuses(), (std::array<int32_t, 4>{30000, 12000, 20000, 7000}));
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(tally(4), tally(tally_rec::size))) order.push_back(w.addr);
    EXPECT_EQ(order, (std::vector<uint32_t>{tally(4), tally(12), tally(8), tally(16)}));
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(score(0), 500u) << "nothing paid on the first frame";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(BonusTally, TheTallyPageDrawsEachSlotThatTookPart) {
    set_slot(0, 3, 12, 0);
    set_slot(1, 2, 7, 0);
    set_players(3);
    step();
    h.clear_records();
    step();
    const uint32_t lbl1 = gv_player1_label, lbl2 = gv_player2_label;
    const std::vector<std::vector<uint32_t>> want = {
        {set_text_style, 2},
        {draw_text_12, 162, 52, gv_tally_title},
        {set_text_style, 0},
        {draw_text_12, 180, 74, lbl1},
        {set_text_style, 2},
        {draw_life_icon, 80, 84},
        {draw_text_8, 112, 100, gv_lives_mark},
        {draw_text_12, 80, 118, gv_count_label},
        {draw_text_12, 128, 96, kScratch + 10},
        {draw_text_12, 152, 118, kScratch + 0},
        {draw_text_12, 220, 96, kScratch + 30},
        {draw_text_12, 220, 118, kScratch + 50},
        {set_text_style, 1},
        {draw_text_12, 180, 140, lbl2},
        {set_text_style, 2},
        {draw_life_icon, 80, 150},
        {draw_text_8, 112, 166, gv_lives_mark},
        {draw_text_12, 80, 184, gv_count_label},
        {draw_text_12, 128, 162, kScratch + 20},
        {draw_text_12, 152, 184, kScratch + 5},
        {draw_text_12, 220, 162, kScratch + 40},
        {draw_text_12, 220, 184, kScratch + 60},
    };
    EXPECT_EQ(drawn(), want);
    const std::pair<uint32_t, const char*> lines[] = {{0, "12"},        {5, "7"},         {10, "3"},
                                                      {20, "2"},        {30, "   30000"}, {40, "   20000"},
                                                      {50, "   12000"}, {60, "    7000"}};
    for (const auto& [off, s] : lines) EXPECT_EQ(line(off), s) << off;
    EXPECT_TRUE(h.calls_to(prompt_line).empty()) << "bit 5 of the frame counter clear";

    // Only slot 1 took part: its block alone; the buffers are still rebuilt for both.
    set_players(2);
    set_slot(0, 4, 9, 0);
    h.clear_records();
    step();
    const auto d = drawn();
    ASSERT_EQ(d.size(), 12u);
    EXPECT_EQ(d[2], (std::vector<uint32_t>{set_text_style, 1}));
    EXPECT_EQ(line(0), "9");
    EXPECT_EQ(line(10), "4");
}

TEST_F(BonusTally, CountsShowOneTwoOrThreeDigits) {
    const struct {
        uint32_t count;
        const char* text;
    } cases[] = {{0, "0"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {101, "101"}};
    set_players(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        set_slot(0, 1, c.count, 0);
        set_slot(1, 1, c.count, 0);
        h.fill(kScratch, 10, 0xEE);
        h.write16(tally(tally_rec::frame), 1);
        step();
        EXPECT_EQ(line(0), c.text);
        EXPECT_EQ(line(5), c.text);
        EXPECT_EQ(h.read8(kScratch + 4), 0xEEu) << "the buffer is not overrun";
    }
}

// The lives digit is '0' plus the low byte of the lives (an 8-bit sum), also past 9.
TEST_F(BonusTally, TheLivesDigitIsZeroPlusTheLowByte) {
    const struct {
        uint16_t lives;
        const char* text;
    } cases[] = {{9, "9"}, {10, ":"}, {16, "@"}, {0xD0, ""}, {0x0105, "5"}};
    set_players(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        set_slot(0, c.lives, 1, 0);
        set_slot(1, c.lives, 1, 0);
        h.write16(tally(tally_rec::frame), 1);
        step();
        EXPECT_EQ(line(10), c.text);
        EXPECT_EQ(line(20), c.text);
    }
}

// Slot 0 alone with 3 lives and a count of 12: 30000 and 12000 paid 100 each per frame from
// frame 181; the count bonus is used up after 120 frames, the life bonus after 300; the call
// at 481 finds nothing left and jumps to 1800; from there the frame runs to 1980 unless cross
// or circle ends it, and the totals page answers 1 on cross or circle only.
TEST_F(BonusTally, PagesFromTheBonusesToTheTotals) {
    set_slot(0, 3, 12, 1000);
    set_slot(1, 2, 5, 77);
    set_players(1);
    for (int16_t f = 0; f <= 180; ++f) {
        ASSERT_EQ(step(button_cross), 0u);   // a press before frame 181 pays nothing
    }
    EXPECT_EQ(frame(), 181);
    EXPECT_EQ(score(0), 1000u);
    EXPECT_TRUE(audio->played.empty());
    for (int16_t f = 181; f <= 480; ++f) step();
    EXPECT_EQ(score(0), 43000u);
    EXPECT_EQ(bonuses(), (std::array<int32_t, 4>{0, 0, 20000, 5000})) << "slot 1 took no part";
    EXPECT_EQ(audio->played, std::vector<uint32_t>(150, 1)) << "a tick on every odd paying frame";
    EXPECT_EQ(frame(), 481);
    step();
    EXPECT_EQ(frame(), 1801) << "nothing left: on to 1800, then one more";
    uint32_t answer = 0;
    frames_until([&] { answer = step(button_start); }, [&] { return answer != 0 || frame() >= 1980; }, 200,
                 "the tally's frame 1980");
    ASSERT_EQ(answer, 0u);
    EXPECT_EQ(score(1), 77u);
    // The totals page: the frame stays; start does not end it, cross or circle on either pad does.
    h.clear_records();
    EXPECT_EQ(step(button_start), 0u);
    EXPECT_EQ(frame(), 1980);
    EXPECT_EQ(drawn(), (std::vector<std::vector<uint32_t>>{{set_text_style, 2},
                                                          {draw_text_12, 162, 52, gv_totals_title},
                                                          {set_text_style, 0},
                                                          {draw_text_12, 180, 74, gv_player1_label},
                                                          {number_panel, 102, 98}}));
    EXPECT_EQ(h.calls_to(number_panel)[0].a[2], 43000u);
    EXPECT_EQ(step(0, button_circle), 1u);
    EXPECT_EQ(step(button_cross), 1u);
    EXPECT_EQ(frame(), 1980);
}

// From frame 181 a skip press pays at once: start only slot 0's bonuses, cross or circle
// both slots'; then the 100 steps of what is left follow in the same frame. A frame that
// paid nothing in steps finds nothing left and jumps to 1800 (stored 1801).
TEST_F(BonusTally, SkipPressesPayAtOnce) {
    const struct {
        const char* what;
        int16_t frame;
        uint32_t pad1, pad2;
        uint32_t score0, score1;
        int16_t after;
    } cases[] = {
        {"start, slot 0 only", 181, button_start, 0, 42000, 200, 182},
        {"cross on pad 2", 181, 0, button_cross, 42000, 25000, 1801},
        {"circle on pad 1", 1500, button_circle, 0, 42000, 25000, 1801},
        {"start on either pad", 181, 0, button_start, 42000, 200, 182},
        {"before frame 181", 180, button_cross, button_cross, 0, 0, 181},
    };
    set_players(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_slot(0, 3, 12, 0);
        set_slot(1, 2, 5, 0);
        h.write16(tally(tally_rec::frame), 0);
        step();
        h.write16(tally(tally_rec::frame), static_cast<uint16_t>(c.frame));
        step(c.pad1, c.pad2);
        EXPECT_EQ(score(0), c.score0);
        EXPECT_EQ(score(1), c.score1);
        EXPECT_EQ(frame(), c.after);
    }
}

// From 1801 the taking-part slots' bonuses are paid at once in every frame, and cross or
// circle moves to the totals page; without players the first call jumps there.
TEST_F(BonusTally, AfterThePaymentsThePauseRunsToTheTotals) {
    set_players(0);
    set_slot(0, 3, 12, 0);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(frame(), 1801) << "nobody took part: nothing left to pay";
    EXPECT_EQ(drawn(), (std::vector<std::vector<uint32_t>>{{set_text_style, 2}, {draw_text_12, 162, 52, gv_tally_title}}));
    EXPECT_EQ(step(0, button_cross), 0u);
    EXPECT_EQ(frame(), 1980);
    h.clear_records();
    EXPECT_EQ(step(), 0u) << "the press that ended the pause does not end the totals";
    EXPECT_EQ(drawn(), (std::vector<std::vector<uint32_t>>{{set_text_style, 2}, {draw_text_12, 162, 52, gv_totals_title}}));
    EXPECT_EQ(step(button_circle), 1u);

    // Slot 1 took part: at 1801 its bonuses still left are paid at once, slot 0's are not.
    set_players(2);
    set_slot(1, 1, 3, 10);
    h.write16(tally(tally_rec::frame), 0);
    step();
    h.write16(tally(tally_rec::frame), 1801);
    h.write32(tally(tally_rec::count_bonus1), 700);
    step();
    EXPECT_EQ(score(1), 13010u);
    EXPECT_EQ(bonuses(), (std::array<int32_t, 4>{30000, 700, 0, 0}));
    EXPECT_EQ(frame(), 1802);
}

// Bit 5 of main_rec.frame_count shows the prompt line at (200, 202) on both pages.
TEST_F(BonusTally, ThePromptBlinks) {
    set_players(0);
    for (uint32_t fc : {0x1Fu, 0x20u, 0x3Fu, 0x40u}) {
        for (int16_t f : {int16_t{5}, int16_t{1980}}) {
            SCOPED_TRACE(fc);
            h.clear_records();
            h.write16(tally(tally_rec::frame), static_cast<uint16_t>(f));
            step(0, 0, fc);
            const auto p = h.calls_to(prompt_line);
            ASSERT_EQ(p.size(), (fc & 0x20) ? 1u : 0u);
            if (!p.empty()) {
                EXPECT_EQ(p[0].a[0], 200u);
                EXPECT_EQ(p[0].a[1], 202u);
            }
        }
    }
}

TEST_F(BonusTally, ThePromptLinePlacesTheResidentItemsRightOfItsText) {
    const struct {
        int32_t x, y;
        int32_t item_x, item_y;
    } cases[] = {{200, 26, 240, 22}, {200, 202, 240, 198}, {32760, 2, -32736, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        h.clear_records();
        text->chars.clear();
        h.set_reg(reg::s0, 0x1234);
        h.set_reg(reg::s1, 0x5678);
        h.call(prompt_line, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y)});
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{set_text_style, draw_text_8, res_text_at, res_text_end, res_text_end}));
        EXPECT_EQ(h.calls_to(set_text_style)[0].a[0], 2u);
        const CallRecord t = h.calls_to(draw_text_8)[0];
        EXPECT_EQ(static_cast<int32_t>(t.a[0]), c.x - 8);
        EXPECT_EQ(static_cast<int32_t>(t.a[1]), c.y);
        EXPECT_EQ(t.a[2], gv_prompt_text);
        EXPECT_EQ(t.a[3], 0x808080u);
        ASSERT_EQ(text->chars.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(text->chars[i].code, i == 0 ? 0x101u : 0x104u);
            EXPECT_EQ(text->chars[i].attribute, 0x1F0u);
            EXPECT_EQ(text->chars[i].at.x, c.item_x);
            EXPECT_EQ(text->chars[i].at.y, c.item_y);
        }
        for (const CallRecord& e : h.calls_to(res_text_end)) EXPECT_EQ(e.a[2], 0u);
        EXPECT_EQ(h.reg(reg::s0), 0x1234u);
        EXPECT_EQ(h.reg(reg::s1), 0x5678u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
