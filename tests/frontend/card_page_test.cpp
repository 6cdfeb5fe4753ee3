// Card page change (0x8013784C) with the card menu build and its save-slot summaries built
// from card data laid out in guest RAM, and the entry counter (0x801377F8), run from the
// frontend module in the reference host.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "card_menu_fixture.h"
#include "guest/resident.h"

namespace {

using namespace cardmenu;

constexpr uint32_t page_change = 0x8013784C;
constexpr uint32_t count_entries = 0x801377F8;
constexpr uint32_t upload_picture = 0x8013A478;
constexpr uint32_t name_entry_setup = 0x8013B550;

// The page table the tests lay out: which action each page runs.
constexpr uint32_t kBuildPage = 7;
constexpr uint32_t kBuildPage2 = 45;
constexpr uint32_t kMenuIndexPage = 0;
constexpr uint32_t kChoiceSecondPage = 3;
constexpr uint32_t kChoiceFirstPage = 12;
constexpr uint32_t kPollPage = 30;
constexpr uint32_t kNamePage = 16;

constexpr uint32_t slot_rec(uint32_t k) { return gv_card_slots + card_slot_rec::size * k; }
constexpr uint32_t summary(uint32_t k) { return fe_slot_info + slot_info_rec::size * k; }

// What a save slot holds, for one test.
struct Slot {
    int16_t state;
    uint16_t byte_pair;
    uint32_t flags;
    uint8_t totals_shown;
    std::array<uint8_t, 25> tally;
    int entries;           // entries before the 255 that ends the list; 128: no 255 at all
    uint32_t entry_flags;
    uint32_t completion;   // what res_slot_completion answers for the slot
};

class CardPage : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        GuestData table(h, fe_card_page_cases);
        for (uint32_t page = 0; page < fe_card_pages; ++page) {
            uint32_t action = fe_page_none;
            if (page == kBuildPage || page == kBuildPage2) action = fe_page_build_menu;
            if (page == kMenuIndexPage) action = fe_page_reset_menu_index;
            if (page == kChoiceSecondPage) action = fe_page_choice_second;
            if (page == kChoiceFirstPage) action = fe_page_choice_first;
            if (page == kPollPage) action = fe_page_reset_poll;
            if (page == kNamePage) action = fe_page_name_entry;
            table.u32(action);
        }
        // The words the actions write, all set to a value none of them stores.
        for (uint32_t w : {fe_card_page_arg, fe_menu_index, fe_slot_mode, fe_choice_index, fe_card_poll_count})
            h.write16(w, 0x5555);
        for (uint32_t i = 0; i < 5; ++i) h.write16(fe_item_enabled + 2 * i, 0x5555);
        h.write16(fe_entry_mode, 21);
        h.fill(fe_slot_info, 4 * slot_info_rec::size, kMarker);
        h.stand_in(progress_index, [](Host& host) { host.ret(host.arg(0) + 20); }, "progress_index");
        h.stand_in_value(upload_picture, 0, "upload_picture");
        h.stand_in(res_slot_completion, [this](Host& host) {
            const uint32_t k = (host.arg(0) - gv_card_slots) / card_slot_rec::size;
            host.ret(k < 4 ? completion[k] : 0);
        }, "res_slot_completion");
        h.stand_in_value(name_entry_setup, 0, "name_entry_setup");
    }

    void lay_out(uint32_t k, const Slot& s) {
        GuestRecord r(h, slot_rec(k));
        h.fill(slot_rec(k), card_slot_rec::size, 0);
        r.set16(card_slot_rec::state, static_cast<uint16_t>(s.state));
        r.set16(card_slot_rec::byte_pair, s.byte_pair);
        r.set32(card_slot_rec::flags, s.flags);
        r.set8(card_slot_rec::totals_shown, s.totals_shown);
        for (uint32_t i = 0; i < 25; ++i) r.set8(card_slot_rec::tally + i, s.tally[i]);
        for (uint32_t i = 0; i < card_slot_rec::entry_count; ++i) {
            r.set8(card_slot_rec::entries + 2 * i, static_cast<int>(i) < s.entries ? i % 200 : 255);
            r.set8(card_slot_rec::entries + 2 * i + 1, 255);  // only the first byte ends the list
        }
        r.set32(card_slot_rec::entry_flags, s.entry_flags);
        completion[k] = s.completion;
    }

    // The page change with every callee-saved register holding a known value.
    uint32_t change_page(uint32_t page, uint32_t arg) {
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp})
            h.set_reg(r, 0x5A000000u + r);
        const uint32_t v0 = h.call(page_change, {page, arg});
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp})
            EXPECT_EQ(h.reg(r), 0x5A000000u + r) << "register " << r;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        return v0;
    }

    std::vector<uint8_t> text(uint32_t addr, uint32_t n) { return h.read_bytes(addr, n); }
    std::array<int16_t, 5> items() {
        std::array<int16_t, 5> out{};
        for (uint32_t i = 0; i < 5; ++i) out[i] = static_cast<int16_t>(h.read16(fe_item_enabled + 2 * i));
        return out;
    }

    uint32_t completion[4] = {};
};

Slot empty_slot() { return Slot{-1, 0x0101, 0, 0, {}, 0, 0, 0}; }

TEST_F(CardPage, StoresThePageAndRunsItsEntryAction) {
    struct Case {
        const char* what;
        uint32_t page;
        uint32_t word;     // the word the action writes (0: none)
        uint16_t value;
    };
    const Case cases[] = {
        {"menu index", kMenuIndexPage, fe_menu_index, 0},
        {"second answer", kChoiceSecondPage, fe_choice_index, 1},
        {"first answer", kChoiceFirstPage, fe_choice_index, 0},
        {"poll counter", kPollPage, fe_card_poll_count, 0},
        {"no action", 44, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(fe_choice_index, 0x5555);
        h.clear_records();
        EXPECT_EQ(change_page(c.page, 9), 0u);
        EXPECT_EQ(h.read16(fe_card_page), c.page);
        EXPECT_TRUE(h.calls().empty()) << h.call_trace_text();
        // Nothing but the page, the action's word and the frame is written.
        for (const WriteRecord& w : h.writes()) {
            const bool frame = w.addr >= kDefaultStackTop - 72 && w.addr < kDefaultStackTop;
            EXPECT_TRUE(frame || w.addr == fe_card_page || (c.word != 0 && w.addr == c.word)) << std::hex << w.addr;
        }
        if (c.word != 0) {
            EXPECT_EQ(h.read16(c.word), c.value);
        }
        EXPECT_EQ(h.read16(fe_card_page_arg), 0x5555u);
    }
}

TEST_F(CardPage, APageOutsideTheTableIsStoredButRunsNoAction) {
    // The table's range is tested on the whole a0; the word keeps its low 16 bits.
    for (uint32_t page : {46u, 0xFFFFu, 0xFFFFFFFFu, 0x10000u + kBuildPage}) {
        SCOPED_TRACE(page);
        h.clear_records();
        EXPECT_EQ(change_page(page, 2), 0u);
        EXPECT_EQ(h.read16(fe_card_page), page & 0xFFFF);
        EXPECT_TRUE(h.calls().empty());
        EXPECT_EQ(h.read16(fe_card_page_arg), 0x5555u);
        EXPECT_EQ(h.read8(summary(0)), kMarker);
    }
}

TEST_F(CardPage, NameEntryPageHandsOnItsArgumentsAndS0) {
    uint32_t s0_at_call = 0;
    h.stand_in(name_entry_setup, [&](Host& host) { s0_at_call = host.reg(reg::s0); host.ret(0); }, "name_entry_setup");
    EXPECT_EQ(change_page(kNamePage, 0x1234), 0u);
    const auto calls = h.calls_to(name_entry_setup);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[0], kNamePage);
    EXPECT_EQ(calls[0].a[1], 0x1234u);
    EXPECT_EQ(s0_at_call, 0x5A000000u + reg::s0);
    EXPECT_EQ(h.read16(fe_card_page), kNamePage);
}

TEST_F(CardPage, BuildOffersTheItemsTheEntryModeAllows) {
    struct Case {
        const char* what;
        int16_t entry_mode;
        uint32_t arg;
        std::array<int16_t, 5> items;
    };
    const Case cases[] = {
        {"no entry mode", -1, 2, {1, -1, 1, -1, -1}},
        {"entry mode 35", 35, 5, {1, 1, -1, -1, -1}},
        {"argument 2", 21, 2, {1, 1, -1, -1, -1}},
        {"carousel entry", 21, 5, {1, 1, 1, 1, 1}},
        {"argument 2 in a wider word", 21, 0x10002, {1, 1, 1, 1, 1}},
    };
    for (int k = 0; k < 4; ++k) lay_out(k, empty_slot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(fe_entry_mode, static_cast<uint16_t>(c.entry_mode));
        EXPECT_EQ(change_page(kBuildPage, c.arg), 0u);
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(h.read16(fe_card_page), kBuildPage);
        EXPECT_EQ(h.read16(fe_card_page_arg), c.arg & 0xFFFF);
        EXPECT_EQ(h.read16(fe_slot_mode), 0u);
        EXPECT_EQ(h.read16(fe_choice_index), 0u);
        EXPECT_EQ(h.read16(fe_menu_index), 0u);
    }
}

TEST_F(CardPage, BuildSummarisesEverySlotFromTheCardData) {
    std::array<uint8_t, 25> ones{};
    for (uint32_t i = 0; i < 25; ++i) ones[i] = static_cast<uint8_t>(i + 1);  // 325 in all
    std::array<uint8_t, 25> full{};
    full.fill(255);                                                            // 6375 in all
    lay_out(0, {0, 0x0301, 0x000000A5, 1, ones, 10, 0x10, 456});
    lay_out(1, {-1, 0x0300, 0x12345678, 0, {}, 128, 0x1010, 1000});
    lay_out(2, {3, 0xFF00, 0, 2, full, 0, 0, 0});
    lay_out(3, {0x7FFF, 0x0A0B, 0xFFFFFFFF, 0, ones, 127, 0x1000, 0x00123456});
    EXPECT_EQ(change_page(kBuildPage2, 5), 0u);

    // Counts, totals, completion, picture and flag word.
    struct Fields {
        uint16_t count1, count2, completion;
        int16_t picture;
        uint32_t flags;
    };
    const Fields fields[4] = {
        {325, 15, 456, 20, 0x000000A5},
        {0, 138, 1000, -1, 0x12345678},
        {6375, 0, 0, 22, 0},
        {325, 132, 0x3456, 23, 0xFFFFFFFF},
    };
    for (uint32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        GuestRecord s(h, summary(k));
        EXPECT_EQ(s.u16(slot_info_rec::count1), fields[k].count1);
        EXPECT_EQ(s.u16(slot_info_rec::count2), fields[k].count2);
        EXPECT_EQ(s.u16(slot_info_rec::total1), fe_slot_total1);
        EXPECT_EQ(s.u16(slot_info_rec::total2), fe_slot_total2);
        EXPECT_EQ(s.u16(slot_info_rec::completion), fields[k].completion);
        EXPECT_EQ(s.s16(slot_info_rec::picture), fields[k].picture);
        EXPECT_EQ(s.u32(slot_info_rec::flags), fields[k].flags);
        EXPECT_EQ(text(s.addr(slot_info_rec::digits_total1), 4), codes({digit(2), digit(0), digit(4), 0}));
        EXPECT_EQ(text(s.addr(slot_info_rec::digits_total2), 4), codes({kBlank, digit(6), digit(0), 0}));
    }

    const uint8_t no = fe_glyph_no_total, sl = fe_glyph_slash, nr = fe_glyph_number;
    const uint8_t pt = fe_glyph_point, pc = fe_glyph_percent;
    // Slot 0: totals shown, 45.6 percent, pair 0x0301 gives 3 and 0.
    GuestRecord s0(h, summary(0));
    EXPECT_EQ(text(s0.addr(slot_info_rec::text_count1), 8), codes({digit(3), digit(2), digit(5), sl, digit(2), digit(0), digit(4), 0}));
    EXPECT_EQ(text(s0.addr(slot_info_rec::text_count2), 8), codes({kBlank, digit(1), digit(5), sl, kBlank, digit(6), digit(0), 0}));
    EXPECT_EQ(text(s0.addr(slot_info_rec::text_high), 4), codes({nr, kBlank, digit(3), 0}));
    EXPECT_EQ(text(s0.addr(slot_info_rec::text_low), 4), codes({nr, kBlank, digit(0), 0}));
    EXPECT_EQ(text(s0.addr(slot_info_rec::digits_count1), 4), codes({digit(3), digit(2), digit(5), 0}));
    EXPECT_EQ(text(s0.addr(slot_info_rec::digits_count2), 4), codes({kBlank, digit(1), digit(5), 0}));
    EXPECT_EQ(text(s0.addr(slot_info_rec::text_percent), 6), codes({digit(4), digit(5), pt, digit(6), pc, 0}));
    // Slot 1: empty, totals hidden, one hundred percent, low byte 0 - 1 shows as 55.
    GuestRecord s1(h, summary(1));
    EXPECT_EQ(text(s1.addr(slot_info_rec::text_count1), 8), codes({kBlank, kBlank, digit(0), sl, no, no, no, 0}));
    EXPECT_EQ(text(s1.addr(slot_info_rec::text_count2), 8), codes({digit(1), digit(3), digit(8), sl, no, no, no, 0}));
    EXPECT_EQ(text(s1.addr(slot_info_rec::text_high), 4), codes({nr, kBlank, digit(3), 0}));
    EXPECT_EQ(text(s1.addr(slot_info_rec::text_low), 4), codes({nr, digit(5), digit(5), 0}));
    EXPECT_EQ(text(s1.addr(slot_info_rec::text_percent), 6), codes({fe_glyph_one, fe_glyph_zero, fe_glyph_zero, pc, 0, kMarker}));
    // Slot 2: a tally over three digits shows 999; 0 percent; high byte 255 shows as 55.
    GuestRecord s2(h, summary(2));
    EXPECT_EQ(text(s2.addr(slot_info_rec::text_count1), 8), codes({digit(9), digit(9), digit(9), sl, digit(2), digit(0), digit(4), 0}));
    EXPECT_EQ(text(s2.addr(slot_info_rec::text_count2), 8), codes({kBlank, kBlank, digit(0), sl, kBlank, digit(6), digit(0), 0}));
    EXPECT_EQ(text(s2.addr(slot_info_rec::text_high), 4), codes({nr, digit(5), digit(5), 0}));
    EXPECT_EQ(text(s2.addr(slot_info_rec::text_low), 4), codes({nr, digit(5), digit(5), 0}));
    EXPECT_EQ(text(s2.addr(slot_info_rec::text_percent), 6), codes({kBlank, kBlank, pt, digit(0), pc, 0}));
    // Slot 3: a completion past 1000 shows 99.9; pair 0x0A0B gives 10 and 10.
    GuestRecord s3(h, summary(3));
    EXPECT_EQ(text(s3.addr(slot_info_rec::text_high), 4), codes({nr, digit(1), digit(0), 0}));
    EXPECT_EQ(text(s3.addr(slot_info_rec::text_low), 4), codes({nr, digit(1), digit(0), 0}));
    EXPECT_EQ(text(s3.addr(slot_info_rec::text_percent), 6), codes({digit(9), digit(9), pt, digit(9), pc, 0}));

    // Bytes no step writes keep what they held.
    for (uint32_t k = 0; k < 4; ++k) {
        for (uint32_t off : {24u, 31u, 40u, 47u, 53u, 63u, 69u, 79u, 84u, 87u, 92u, 95u, 100u, 103u, 108u, 111u, 118u, 119u})
            EXPECT_EQ(h.read8(summary(k) + off), kMarker) << "summary " << k << " +" << off;
    }
}

TEST_F(CardPage, BuildCallsPerSlotInOrder) {
    lay_out(0, {0, 0x0101, 0, 1, {}, 0, 0, 1000});
    lay_out(1, empty_slot());
    lay_out(2, {-2, 0x0101, 0, 1, {}, 0, 0, 5});
    lay_out(3, {0x0123, 0x0101, 0, 1, {}, 0, 0, 1000});
    change_page(kBuildPage, 0);

    std::vector<uint32_t> expect;
    for (uint32_t k = 0; k < 4; ++k) {
        const bool saved = k == 0 || k == 3;
        if (saved) {
            expect.push_back(progress_index);
            expect.push_back(upload_picture);
        }
        expect.push_back(count_entries);
        expect.push_back(res_slot_completion);
        for (int i = 0; i < (completion[k] == 1000 ? 8 : 9); ++i) expect.push_back(number_text);
    }
    EXPECT_EQ(h.call_sequence(), expect) << h.call_trace_text();

    const auto pictures = h.calls_to(upload_picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].a[0], 0u);
    EXPECT_EQ(pictures[0].a[1], 0u);
    EXPECT_EQ(pictures[1].a[0], 3u);
    EXPECT_EQ(pictures[1].a[1], 0x0123u);
    const auto index = h.calls_to(progress_index);
    EXPECT_EQ(index[1].a[0], 3u);
    const auto completions = h.calls_to(res_slot_completion);
    ASSERT_EQ(completions.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(completions[k].a[0], slot_rec(k));
    const auto counts = h.calls_to(count_entries);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(counts[k].a[0], slot_rec(k) + card_slot_rec::entries);
}

TEST_F(CardPage, BuildCutByTimeSlicesGivesTheSameSummaries) {
    std::array<uint8_t, 25> some{};
    some[3] = 9;
    some[24] = 200;
    for (uint32_t k = 0; k < 4; ++k) lay_out(k, {static_cast<int16_t>(k == 2 ? -1 : 0), 0x0405, k, 1, some, 3, 0, 500 + k});
    change_page(kBuildPage, 0);
    const std::vector<uint8_t> whole = h.read_bytes(fe_slot_info, 4 * slot_info_rec::size);

    h.fill(fe_slot_info, 4 * slot_info_rec::size, kMarker);
    // Stops before the tally loop, the second count text and the loop's last block.
    for (uint32_t pc : {0x801379D8u, 0x80137B1Cu, 0x80137BDCu, 0x80137974u}) h.stop_at_block(pc, true);
    h.clear_records();
    change_page(kBuildPage, 0);
    EXPECT_GT(h.counters().slices, 0u);
    EXPECT_EQ(h.read_bytes(fe_slot_info, 4 * slot_info_rec::size), whole);
}

TEST_F(CardPage, EntryCounterStopsAtTheFirst255AndAddsTheFlagBonuses) {
    constexpr uint32_t kList = 0x80109000;
    struct Case {
        int entries;
        uint32_t flags;
        uint32_t count;
    };
    const Case cases[] = {
        {0, 0, 0},     {1, 0, 1},         {57, 0, 57},          {128, 0, 128},
        {0, 0x10, 5},  {3, 0x1000, 8},    {128, 0x1010, 138},   {2, 0xFFFFEFEF, 2},
        {5, 0xFFFFFFFF, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        SCOPED_TRACE(c.flags);
        for (uint32_t i = 0; i < 130; ++i) {
            h.write8(kList + 2 * i, static_cast<int>(i) < c.entries ? 254 : 255);
            h.write8(kList + 2 * i + 1, 255);
        }
        h.clear_records();
        EXPECT_EQ(h.call(count_entries, {kList, c.flags}), c.count);
        EXPECT_TRUE(h.writes().empty());
    }
}

}  // namespace
