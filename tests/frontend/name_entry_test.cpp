// The name entry's set-up 0x8013B550 and its editor step 0x8013B6C4, run from the frontend
// module in the reference host and driven frame by frame with scripted pad input. The
// character table, the two page tables, the default name's text and the card slots are
// laid out in guest RAM; the default-text routine 0x8013FD44 stands in, the resident
// sound routine is recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/name_entry.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t setup = 0x8013B550;
constexpr uint32_t editor = 0x8013B6C4;
constexpr uint32_t default_text_fn = 0x8013FD44;
constexpr uint32_t default_text = 0x80141800;

constexpr uint32_t start = 0x0800, circle = 0x0020, cross = 0x0040, square = 0x0080, r1 = 0x0008, l1 = 0x0004;

// Page handlers, as the editor's entries.
constexpr uint32_t to_page1_next = 0x8013B88C, to_page2_next = 0x8013B8D0, to_page0_next = 0x8013B91C,
                   to_page4_next = 0x8013B958, to_page1_prev = 0x8013B9D0, to_page2_prev = 0x8013BA14,
                   to_page0_prev = 0x8013BA60, to_page4_prev = 0x8013BAAC, to_page3 = 0x8013BAD8;

uint32_t field(uint32_t f) { return name_entry + f; }
uint32_t slot_name(uint32_t slot) { return gv_card_buf + card_slot_rec::size * slot + card_buf_head_size + card_slot_rec::name; }
uint8_t char_of_cell(uint32_t i) { return static_cast<uint8_t>(0x20 + i); }  // this test's character table

struct Page {
    int16_t page, base, cells, columns;
};

class NameEntry : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(res_play_sound, 0, "res_play_sound");
        h.stand_in_value(default_text_fn, default_text, "default name text");

        GuestData chars(h, fe_name_chars);
        for (uint32_t i = 0; i < fe_name_chars_size; ++i) chars.u8(char_of_cell(i));
        // R1 on pages 0..4 and L1 on pages 0..4.
        GuestData(h, fe_name_next_tab).u32s({to_page1_next, to_page2_next, to_page0_next, to_page4_next, to_page3});
        GuestData(h, fe_name_prev_tab).u32s({to_page2_prev, to_page0_prev, to_page1_prev, to_page4_prev, to_page3});
        h.write_bytes(default_text, "ABCDxFGHIJKLMNOP", 16);
        h.write16(fe_card_page_arg, 0x1234);
    }

    // ---- editor state ----
    int16_t get(uint32_t f) { return static_cast<int16_t>(h.read16(field(f))); }
    void set(uint32_t f, int32_t v) { h.write16(field(f), static_cast<uint16_t>(v)); }
    void on_page(const Page& p, int16_t cursor) {
        set(name_entry_rec::page, p.page);
        set(name_entry_rec::page_base, p.base);
        set(name_entry_rec::cell_count, p.cells);
        set(name_entry_rec::columns, p.columns);
        set(name_entry_rec::cursor, cursor);
    }
    psxhost::Recorded<uint8_t> name() {
        return psxhost::Recorded<uint8_t>("the bytes of the name", h.read_bytes(field(name_entry_rec::name), 16));
    }
    void set_name(std::string_view s) { h.write_bytes(field(name_entry_rec::name), s.data(), 16); }
    std::array<int16_t, 5> counters() {
        std::array<int16_t, 5> out{};
        for (uint32_t i = 0; i < 5; ++i) out[i] = static_cast<int16_t>(h.read16(field(name_entry_rec::press) + 2 * i));
        return out;
    }
    void set_counters(std::array<int16_t, 5> v) {
        for (uint32_t i = 0; i < 5; ++i) h.write16(field(name_entry_rec::press) + 2 * i, static_cast<uint16_t>(v[i]));
    }
    std::array<int16_t, 3> labels() {  // flags 2, 3, 4
        return {static_cast<int16_t>(h.read16(fe_name_labels + 4)), static_cast<int16_t>(h.read16(fe_name_labels + 6)),
                static_cast<int16_t>(h.read16(fe_name_labels + 8))};
    }

    // Runs the editor once per pad frame; its results.
    std::vector<uint32_t> frames(const std::vector<PadFrame>& pad) {
        PadScript script(h, pad, PadScript::Apply::Manual);
        std::vector<uint32_t> out;
        for (size_t i = 0; i < pad.size(); ++i) {
            script.apply_next();
            out.push_back(h.call(editor));
        }
        return out;
    }
    uint32_t frame(PadFrame pad) { return frames({pad}).at(0); }

    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(res_play_sound)) out.push_back(c.a[0]);
        return out;
    }
    bool entered(uint32_t pc) const {
        return std::find(h.entries().begin(), h.entries().end(), pc) != h.entries().end();
    }
};

PadFrame with(PadFrame f, uint32_t buttons) {
    f.held |= buttons;
    f.edge |= buttons;
    return f;
}

constexpr Page page4{4, 0, 44, 11};
constexpr Page page3{3, 44, 44, 11};

// ---- set-up ------------------------------------------------------------------------------

TEST_F(NameEntry, SetUpStartsOnPageFourWithTheSlotsNameAndClearedCounters) {
    h.write16(gv_card_status + card_status_rec::slot, 2);
    h.write_bytes(slot_name(2), "SAVEGAME-NAME!!!", 16);
    h.write_bytes(slot_name(1), "WRONG-SLOT-NAME!", 16);
    on_page({1, 90, 90, 15}, 33);
    set(name_entry_rec::name_pos, 3);
    set_counters({4, -2, 3, 1, 7});
    GuestData(h, fe_name_labels).s16s({9, 9, -1, 1, 1, 9, 9});
    h.set_reg(reg::s0, 0xCAFE);

    EXPECT_EQ(h.call(setup), 0u);

    EXPECT_EQ(get(name_entry_rec::cursor), 0);
    EXPECT_EQ(get(name_entry_rec::name_pos), 0);
    EXPECT_EQ(get(name_entry_rec::page), 4);
    EXPECT_EQ(get(name_entry_rec::page_base), 0);
    EXPECT_EQ(get(name_entry_rec::cell_count), 44);
    EXPECT_EQ(get(name_entry_rec::columns), 11);
    EXPECT_EQ(h.read16(field(name_entry_rec::return_page)), 0x1234u);
    EXPECT_EQ(labels(), (std::array<int16_t, 3>{1, -1, -1}));
    EXPECT_EQ(h.read16(fe_name_labels), 9u) << "only flags 2..4 are written";
    const std::vector<uint8_t> want(std::begin("SAVEGAME-NAME!!!"), std::begin("SAVEGAME-NAME!!!") + 16);
    EXPECT_EQ(name(), want);
    EXPECT_EQ(counters(), (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
    // The counters are cleared from [4] down to [0].
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(field(name_entry_rec::press), field(name_entry_rec::press) + 10)) {
        order.push_back((w.norm - field(name_entry_rec::press)) / 2);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(h.calls_to(default_text_fn).empty());
    EXPECT_EQ(h.reg(reg::s0), 0xCAFEu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(NameEntry, SetUpForASlotWithoutANameTakesTheDefaultTextWithTheSlotsDigit) {
    for (uint32_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        h.clear_records();
        h.write16(gv_card_status + card_status_rec::slot, slot);
        h.write_bytes(slot_name(slot), "\0LD-NAME-BYTES!!", 16);
        // s0 holds some caller's value on entry; the digit must not depend on it.
        h.set_reg(reg::s0, 0x80 + slot * 7);

        EXPECT_EQ(h.call(setup), 0u);

        const uint8_t digit = static_cast<uint8_t>(107 + slot);
        EXPECT_EQ(h.read8(default_text + 4), digit);
        std::vector<uint8_t> want(std::begin("ABCDxFGHIJKLMNOP"), std::begin("ABCDxFGHIJKLMNOP") + 16);
        want[4] = digit;
        EXPECT_EQ(name(), want);
        ASSERT_EQ(h.calls_to(default_text_fn).size(), 1u);
        EXPECT_EQ(h.calls_to(default_text_fn)[0].a[0], gv_card_buf);
        EXPECT_EQ(h.calls_to(default_text_fn)[0].a[1], gv_card_status);
        EXPECT_TRUE(entered(0x8013B608)) << "resumed through the wrapper of the call's return point";
        EXPECT_EQ(h.reg(reg::s0), 0x80 + slot * 7);
        EXPECT_EQ(counters(), (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
    }
}

// ---- editor: buttons -------------------------------------------------------------------------

TEST_F(NameEntry, SixCharactersFillBytesZeroToFourAndTheLastTwoShareByteFour) {
    h.write16(gv_card_status + card_status_rec::slot, 0);
    h.write_bytes(slot_name(0), "abcdefghijklmnop", 16);
    h.call(setup);
    h.clear_records();

    // Cells 0, 1, 2, 3, 4, 5: enter, step right, enter, ... (the move runs after the entry).
    std::vector<PadFrame> pad;
    for (int i = 0; i < 6; ++i) pad.push_back(with(repeat(0x2000), i % 2 ? cross : circle));
    EXPECT_EQ(frames(pad), (std::vector<uint32_t>(6, 0)));

    const std::vector<uint8_t> n = name();
    EXPECT_EQ(std::vector<uint8_t>(n.begin(), n.begin() + 5),
              (std::vector<uint8_t>{char_of_cell(0), char_of_cell(1), char_of_cell(2), char_of_cell(3), char_of_cell(5)}));
    EXPECT_EQ(std::string(n.begin() + 5, n.end()), "fghijklmnop") << "the editor writes only bytes 0..4";
    EXPECT_EQ(get(name_entry_rec::name_pos), 4);
    EXPECT_EQ(get(name_entry_rec::cursor), 6);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0}));
}

TEST_F(NameEntry, EnterSetsTheCounterOfTheButtonThatActed) {
    struct Case {
        const char* what;
        uint32_t buttons;
        std::array<int16_t, 5> press;
    };
    const Case cases[] = {
        {"circle", circle, {0, 4, 0, 0, 0}},
        {"cross", cross, {4, 0, 0, 0, 0}},
        {"both", circle | cross, {0, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        on_page(page4, 7);
        set(name_entry_rec::name_pos, 1);
        set_name("................");
        set_counters({0, 0, 0, 0, 0});
        EXPECT_EQ(frame(press(c.buttons)), 0u);
        EXPECT_EQ(name()[1], char_of_cell(7));
        EXPECT_EQ(get(name_entry_rec::name_pos), 2);
        EXPECT_EQ(counters(), c.press);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{3}));
        EXPECT_TRUE(entered(0x8013B74C));
    }
}

TEST_F(NameEntry, EraseBlanksTheCharacterAtTheInputPositionAndStepsBack) {
    struct Case {
        int16_t pos, pos_after;
        uint32_t blanked;
    };
    for (const Case& c : {Case{2, 1, 2}, Case{0, 0, 0}, Case{4, 3, 4}}) {
        SCOPED_TRACE(c.pos);
        h.clear_records();
        on_page(page4, 0);
        set_name("ABCDEFGHIJKLMNOP");
        set(name_entry_rec::name_pos, c.pos);
        set_counters({0, 0, 0, 0, 0});
        EXPECT_EQ(frame(press(square)), 0u);
        std::vector<uint8_t> want(std::begin("ABCDEFGHIJKLMNOP"), std::begin("ABCDEFGHIJKLMNOP") + 16);
        want[c.blanked] = fe_name_blank;
        EXPECT_EQ(name(), want);
        EXPECT_EQ(get(name_entry_rec::name_pos), c.pos_after);
        EXPECT_EQ(counters(), (std::array<int16_t, 5>{0, 0, 0, 0, 4}));
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{1}));
        EXPECT_TRUE(entered(0x8013B7F8));
    }
}

TEST_F(NameEntry, TwoCharactersThenTwoErasesBlankTheStartingNamesThirdByteFirst) {
    h.write16(gv_card_status + card_status_rec::slot, 3);
    h.write_bytes(slot_name(3), "WXYZ............", 16);
    h.call(setup);
    frames({press(circle), press(circle), press(square)});
    const std::vector<uint8_t> n = name();
    EXPECT_EQ(std::vector<uint8_t>(n.begin(), n.begin() + 4),
              (std::vector<uint8_t>{char_of_cell(0), char_of_cell(0), fe_name_blank, 'Z'}));
    EXPECT_EQ(get(name_entry_rec::name_pos), 1);
    frame(press(square));
    EXPECT_EQ(name()[1], fe_name_blank);
    EXPECT_EQ(get(name_entry_rec::name_pos), 0);
}

TEST_F(NameEntry, StartFinishesTheEntryAndNothingElseHappensInThatCall) {
    on_page(page4, 5);
    set(name_entry_rec::name_pos, 2);
    set_name("ABCDEFGHIJKLMNOP");
    set_counters({0, 0, 0, 0, 0});
    PadFrame f = with(repeat(0x2000), start | circle | square | r1);
    EXPECT_EQ(frame(f), 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{2}));
    const std::vector<uint8_t> n = name();
    EXPECT_EQ(std::string(n.begin(), n.end()), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(get(name_entry_rec::cursor), 5);
    EXPECT_EQ(get(name_entry_rec::name_pos), 2);
    EXPECT_EQ(get(name_entry_rec::page), 4);
    EXPECT_EQ(counters(), (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(entered(0x8013B734)) << "resumed after the start sound through its wrapper";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(NameEntry, ANewPressIsNeededAndTheFirstMatchingButtonActs) {
    on_page(page4, 2);
    set(name_entry_rec::name_pos, 0);
    set_name("ABCDEFGHIJKLMNOP");
    // Held without a new press: nothing.
    EXPECT_EQ(frame(hold(start | circle | square)), 0u);
    EXPECT_TRUE(sounds().empty());
    // Square and R1 together: only the erase.
    EXPECT_EQ(frame(press(square | r1)), 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(get(name_entry_rec::page), 4);
}

TEST_F(NameEntry, PressCountersCountDownToZeroOnePerCall) {
    on_page(page4, 0);
    set_counters({4, -3, 1, 0, 2});
    const std::array<int16_t, 5> want[] = {
        {3, 0, 0, 0, 1}, {2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    for (const auto& w : want) {
        frame(idle());
        EXPECT_EQ(counters(), w);
    }
    EXPECT_TRUE(sounds().empty());
}

// ---- editor: cursor moves ----------------------------------------------------------------------

TEST_F(NameEntry, CursorMovesWrapByTheCellCount) {
    struct Case {
        Page page;
        uint32_t direction;
        int16_t from, to;
    };
    constexpr Page page0{0, 0, 90, 15};
    const Case cases[] = {
        {page4, 0x1000, 3, 36},  {page4, 0x1000, 20, 9},  {page4, 0x4000, 40, 7}, {page4, 0x4000, 3, 14},
        {page4, 0x2000, 43, 0},  {page4, 0x2000, 5, 6},   {page4, 0x8000, 0, 43}, {page4, 0x8000, 5, 4},
        {page0, 0x1000, 3, 78},  {page0, 0x4000, 80, 5},  {page0, 0x2000, 89, 0}, {page0, 0x8000, 0, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page.page << " dir " << std::hex << c.direction << std::dec
                                        << " from " << c.from);
        h.clear_records();
        on_page(c.page, c.from);
        EXPECT_EQ(frame(repeat(c.direction)), 0u);
        EXPECT_EQ(get(name_entry_rec::cursor), c.to);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{0}));
    }
}

TEST_F(NameEntry, ARepeatWordWithMoreThanOneDirectionMovesNothing) {
    for (uint32_t word : {0x1000u | 0x2000u, 0x4000u | 0x8000u, 0xF000u, 0x1001u, 0u}) {
        SCOPED_TRACE(word);
        h.clear_records();
        on_page(page4, 12);
        EXPECT_EQ(frame(PadFrame{word, 0, word}), 0u);
        EXPECT_EQ(get(name_entry_rec::cursor), 12);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(NameEntry, EnterThenMoveInTheSameFrame) {
    on_page(page4, 10);
    set(name_entry_rec::name_pos, 0);
    EXPECT_EQ(frame(with(repeat(0x2000), circle)), 0u);
    EXPECT_EQ(name()[0], char_of_cell(10));
    EXPECT_EQ(get(name_entry_rec::cursor), 11);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{3, 0}));
    EXPECT_TRUE(entered(0x8013BBD4));
}

TEST_F(NameEntry, EachMoveResumesThroughTheWrapperOfItsSound) {
    const std::pair<uint32_t, uint32_t> moves[] = {
        {0x1000, 0x8013BB24}, {0x4000, 0x8013BB78}, {0x2000, 0x8013BBD4}, {0x8000, 0x8013BC1C}};
    for (const auto& [direction, wrapper] : moves) {
        h.clear_records();
        on_page(page4, 20);
        frame(repeat(direction));
        EXPECT_TRUE(entered(wrapper)) << std::hex << wrapper;
    }
}

// ---- editor: pages ----------------------------------------------------------------------------------

TEST_F(NameEntry, PageButtonsRunTheHandlerTheirTableNamesForThePage) {
    struct Case {
        const char* what;
        uint32_t button;
        Page from;
        uint32_t handler;
        Page to;
        int16_t cursor;                    // after the call
        std::array<int16_t, 3> labels;     // flags 2, 3, 4
        int16_t counter;                   // press index set to 4
    };
    constexpr Page p0{0, 0, 90, 15}, p1{1, 90, 90, 15}, p2{2, 180, 44, 11};
    // Pages 3 and 4 as a handler that keeps the layout would leave them: with page 0's.
    constexpr Page p3{3, 44, 90, 15}, p4{4, 0, 90, 15};
    const Case cases[] = {
        {"R1 0 -> 1", r1, p0, to_page1_next, p1, 0, {-1, 1, 7}, 3},
        {"R1 1 -> 2", r1, p1, to_page2_next, p2, 0, {7, -1, 1}, 3},
        {"R1 2 -> 0", r1, p2, to_page0_next, p0, 0, {1, 7, -1}, 3},
        {"R1 3 -> 4", r1, p3, to_page4_next, p4, 17, {1, -1, 7}, 3},
        {"R1 4 -> 3", r1, p4, to_page3, p3, 17, {-1, 1, 7}, 3},
        {"L1 0 -> 2", l1, p0, to_page2_prev, p2, 0, {-1, 7, 1}, 2},
        {"L1 1 -> 0", l1, p1, to_page0_prev, p0, 0, {1, -1, 7}, 2},
        {"L1 2 -> 1", l1, p2, to_page1_prev, p1, 0, {7, 1, -1}, 2},
        {"L1 3 -> 4", l1, p3, to_page4_prev, p4, 17, {1, -1, 7}, 2},
        {"L1 4 -> 3", l1, p4, to_page3, p3, 17, {-1, 1, 7}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        on_page(c.from, 17);
        set_counters({0, 0, 0, 0, 0});
        GuestData(h, fe_name_labels + 4).s16s({7, 7, 7});
        EXPECT_EQ(frame(press(c.button)), 0u);
        EXPECT_EQ(get(name_entry_rec::page), c.to.page);
        EXPECT_EQ(get(name_entry_rec::page_base), c.to.base);
        EXPECT_EQ(get(name_entry_rec::cell_count), c.to.cells);
        EXPECT_EQ(get(name_entry_rec::columns), c.to.columns);
        EXPECT_EQ(get(name_entry_rec::cursor), c.cursor);
        EXPECT_EQ(labels(), c.labels);
        std::array<int16_t, 5> want{};
        want[c.counter] = 4;
        EXPECT_EQ(counters(), want);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{11}));
        EXPECT_TRUE(entered(c.handler)) << "the table's target runs as the unit's own entry";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(NameEntry, APageHandlerGoesOnToTheCursorMove) {
    on_page({2, 180, 44, 11}, 30);
    EXPECT_EQ(frame(with(repeat(0x8000), r1)), 0u);
    EXPECT_EQ(get(name_entry_rec::page), 0);
    EXPECT_EQ(get(name_entry_rec::cursor), 89) << "cursor 0 of the new page, then left wraps by its 90 cells";
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{11, 0}));
}

TEST_F(NameEntry, APageOutsideZeroToFourChangesNoPage) {
    for (int16_t page : {5, -1, 0x7FFF}) {
        SCOPED_TRACE(page);
        h.clear_records();
        on_page({page, 3, 44, 11}, 12);
        set_counters({0, 0, 0, 0, 0});
        EXPECT_EQ(frame(with(repeat(0x1000), l1)), 0u);
        EXPECT_EQ(get(name_entry_rec::page), page);
        EXPECT_EQ(get(name_entry_rec::page_base), 3);
        EXPECT_EQ(counters(), (std::array<int16_t, 5>{0, 0, 4, 0, 0}));
        EXPECT_EQ(get(name_entry_rec::cursor), 1) << "the cursor move still runs";
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{11, 0}));
    }
}

TEST_F(NameEntry, PageThreeKeepsTheCursorSoTheNextEntryReadsTheTablesSecondHalf) {
    on_page(page4, 40);
    set(name_entry_rec::name_pos, 0);
    frames({press(r1), press(circle)});
    EXPECT_EQ(get(name_entry_rec::page), 3);
    EXPECT_EQ(get(name_entry_rec::cursor), 40);
    EXPECT_EQ(name()[0], char_of_cell(84));
}

// The character table holds 88 cells; the three-page set's pages reach past it. A cell
// whose index lies outside the table enters no character: the sound and the counter still
// mark the press, the name and the input position stay.
TEST_F(NameEntry, ACellOutsideTheCharacterTableEntersNothing) {
    struct Case {
        Page page;
        int16_t cursor;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 90, 15}, 87, true},
        {{0, 0, 90, 15}, 88, false},
        {{1, 90, 90, 15}, 0, false},
        {{2, 180, 44, 11}, 43, false},
        {page3, 43, true},
        {{3, -1, 44, 11}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page.page << " base " << c.page.base << " cursor " << c.cursor);
        h.clear_records();
        on_page(c.page, c.cursor);
        set(name_entry_rec::name_pos, 1);
        set_name("ABCDEFGHIJKLMNOP");
        set_counters({0, 0, 0, 0, 0});
        EXPECT_EQ(frame(press(cross)), 0u);
        const uint32_t index = static_cast<uint32_t>(c.page.base + c.cursor);
        EXPECT_EQ(name()[1], c.inside ? char_of_cell(index) : 'B');
        EXPECT_EQ(get(name_entry_rec::name_pos), c.inside ? 2 : 1);
        EXPECT_EQ(counters(), (std::array<int16_t, 5>{4, 0, 0, 0, 0}));
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{3}));
        // The name is written only for a cell inside the table.
        EXPECT_TRUE(h.writes_in(field(name_entry_rec::name), field(name_entry_rec::name) + 16).size() == (c.inside ? 1u : 0u));
    }
}

// The bodies behind the wrappers resume only at the blocks reachable from their entries:
// a block that only the plain entry reaches is refused with the unit's first wrapper, and
// nothing runs.
TEST_F(NameEntry, BodiesRefuseBlocksOnlyThePlainEntryReaches) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x8013B608, 0x8013B600, false},  // set-up: the name look-up's call
        {0x8013B608, 0x8013B624, true},
        {0x8013B608, 0x8013B6B0, true},
        {0x8013B734, 0x8013B6DC, false},  // editor: the press counters, before the first wrapper
        {0x8013B734, 0x8013B73C, false},  // editor: a button test
        {0x8013B734, 0x8013B98C, false},
        {0x8013B734, 0x8013BC54, true},   // the editor's exit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
