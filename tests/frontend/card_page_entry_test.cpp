// The card screens' page entry 0x8013CD1C, run from the frontend module in the reference
// host: the page store, the dispatch through fe_card_enter_table (laid out by the tests,
// page 14 + k running action k of the list below), the small resets, and the transfer of
// counts between the running game and a card record (load, prepare, apply).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_pages.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t work_block = 0x80158000;
constexpr uint32_t work_counts = work_block + card_block_counts;
constexpr uint32_t value_at(uint32_t i) { return fe_card_value + 2 * i; }
constexpr uint32_t delta_at(uint32_t i) { return fe_card_delta + 2 * i; }
constexpr uint32_t base_at(uint32_t i) { return fe_card_base + 2 * i; }
// The game's counts 1..5 in main_rec.
constexpr uint32_t game_count[6] = {0, gv_main + 0x813C, gv_main + 0x8154, gv_main + 0x8156, gv_main + 0x8E71,
                                    gv_main + 0x8E72};
// Count block word of count i (1..5): count 1, 5, 4, 3, 2 in word order.
constexpr uint32_t word_of_count[6] = {0, 0, 4, 3, 2, 1};

const std::vector<uint32_t> actions = {fe_enter_stamp,  fe_enter_prepare,      fe_enter_load_values,
                                       fe_enter_apply,  fe_enter_cursor,       fe_enter_confirmation,
                                       fe_enter_attempts, fe_enter_status_kind, fe_enter_none};
uint32_t page_of(uint32_t action) {
    for (uint32_t k = 0; k < actions.size(); ++k) {
        if (actions[k] == action) return fe_card_first_page + k;
    }
    return 0;
}

struct Write {
    uint32_t addr;
    uint32_t width;
    uint32_t value;
    bool operator==(const Write&) const = default;
};
std::string text(const std::vector<Write>& ws) {
    std::string s;
    char buf[48];
    for (const Write& w : ws) {
        std::snprintf(buf, sizeof buf, "%08X/%u=%X ", w.addr, w.width, w.value);
        s += buf;
    }
    return s;
}

class CardPageEntry : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(res_wait_vsync, 0x00123456, "res_wait_vsync");
        for (uint32_t k = 0; k < fe_card_page_count; ++k) {
            h.write32(fe_card_enter_table + 4 * k, k < actions.size() ? actions[k] : fe_enter_none);
        }
        h.write32(gv_card_status + card_status_rec::data_ptr, work_block);
    }

    // Enters a page; the page entry returns 0 and restores s0 and sp.
    void enter(uint32_t page, uint32_t arg) {
        h.clear_records();
        h.set_reg(reg::s0, 0x5050A0A0);
        EXPECT_EQ(h.call(fe_card_page_enter, {page, arg}), 0u);
        EXPECT_EQ(h.reg(reg::s0), 0x5050A0A0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    // The guest writes of the last call outside its stack frame, in order.
    std::vector<Write> writes() const {
        std::vector<Write> out;
        for (const WriteRecord& w : h.writes()) {
            if (w.norm >= kDefaultStackTop - 24 && w.norm < kDefaultStackTop) continue;
            out.push_back({w.norm, w.width, w.value});
        }
        return out;
    }
    std::vector<Write> writes_in(uint32_t lo, uint32_t hi) const {
        std::vector<Write> out;
        for (const WriteRecord& w : h.writes_in(lo, hi)) out.push_back({w.norm, w.width, w.value});
        return out;
    }

    void set_values(std::initializer_list<int32_t> vs) {
        uint32_t i = 0;
        for (int32_t v : vs) h.write16(value_at(i++), static_cast<uint16_t>(v));
    }
    int16_t value(uint32_t i) { return static_cast<int16_t>(h.read16(value_at(i))); }
    int16_t delta(uint32_t i) { return static_cast<int16_t>(h.read16(delta_at(i))); }
    int32_t word(uint32_t block, uint32_t w) { return static_cast<int32_t>(h.read32(block + 4 * w)); }
};

TEST_F(CardPageEntry, StoresThePageAndRunsItsEntryAction) {
    struct Case {
        const char* what;
        uint32_t action;
        std::vector<Write> after_page;  // the writes after the page store
    };
    const Case cases[] = {
        {"time stamp", fe_enter_stamp, {{fe_card_page_stamp, 4, 0x00123456}}},
        {"cursor", fe_enter_cursor, {{fe_choice_index, 2, 1}}},
        {"confirmation", fe_enter_confirmation, {{fe_card_confirm, 4, 0}, {fe_choice_index, 2, 1}}},
        {"attempts", fe_enter_attempts, {{fe_card_attempts, 2, 0}}},
        {"status kind", fe_enter_status_kind, {{card_info, 2, 11}}},
        {"no action", fe_enter_none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t page = page_of(c.action);
        h.write32(fe_card_confirm, 5);
        h.write16(fe_choice_index, 0);
        h.write16(fe_card_attempts, 7);
        h.write16(card_info, 10);
        enter(page, 0);
        std::vector<Write> expected{{fe_card_page, 2, page}};
        expected.insert(expected.end(), c.after_page.begin(), c.after_page.end());
        EXPECT_EQ(writes(), expected) << text(writes());
        const auto vsync = h.calls_to(res_wait_vsync);
        if (c.action == fe_enter_stamp) {
            ASSERT_EQ(vsync.size(), 1u);
            EXPECT_EQ(vsync[0].a[0], 0xFFFFFFFFu) << "asks for the count without waiting";
        } else {
            EXPECT_TRUE(vsync.empty());
        }
    }
}

TEST_F(CardPageEntry, PagesOutsideTheTableAreStoredAndGetNoAction) {
    // Page 20 runs the attempts reset; 0x10014 stores 20 but lies outside the table.
    for (uint32_t page : {13u, 50u, 0u, 0xFFFFFFFFu, 0x10014u, 0x8000000Eu}) {
        SCOPED_TRACE(page);
        h.write16(fe_card_attempts, 7);
        enter(page, 0);
        EXPECT_EQ(writes(), (std::vector<Write>{{fe_card_page, 2, page & 0xFFFF}})) << text(writes());
        EXPECT_TRUE(h.calls().empty());
    }
    // The ends of the table.
    h.write32(fe_card_enter_table, fe_enter_attempts);
    h.write32(fe_card_enter_table + 4 * 35, fe_enter_attempts);
    for (uint32_t page : {14u, 49u}) {
        h.write16(fe_card_attempts, 7);
        enter(page, 0);
        EXPECT_EQ(h.read16(fe_card_attempts), 0u) << page;
    }
}

// ---- the card's values ----

TEST_F(CardPageEntry, LoadsTheCardsValuesUnlessAskedToKeepThem) {
    const uint32_t page = page_of(fe_enter_load_values);
    // Count block words: count 1, 5, 4, 3, 2, the kept word, the single value; the shown
    // values are their low halves.
    const uint32_t words[7] = {0x00010005, 0x00000009, 0xFFFF0008, 0x00000007, 0x00000006, 0x55555555, 0x8000FFFE};
    for (uint32_t w = 0; w < 7; ++w) h.write32(gv_card_counts + 4 * w, words[w]);

    for (uint32_t keep : {1u, 2u}) {
        set_values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        h.write32(fe_card_choice, 1);
        enter(page, keep);
        EXPECT_EQ(writes(), (std::vector<Write>{{fe_card_page, 2, page}})) << "a1 = " << keep;
    }

    enter(page, 0);
    EXPECT_EQ(writes(), (std::vector<Write>{{fe_card_page, 2, page},
                                            {value_at(6), 2, 0xFFFE},
                                            {value_at(7), 2, 5},
                                            {value_at(8), 2, 6},
                                            {value_at(9), 2, 7},
                                            {value_at(10), 2, 8},
                                            {fe_card_choice, 4, 0},
                                            {value_at(11), 2, 9}}))
        << text(writes());
}

// ---- preparing the transfer ----

TEST_F(CardPageEntry, ChoiceZeroPreparesTheGamesSingleValueForTheCard) {
    const uint32_t page = page_of(fe_enter_prepare);
    for (int32_t game : {300, -1, 0}) {
        SCOPED_TRACE(game);
        for (uint32_t w = 0; w < 8; ++w) {
            h.write32(gv_card_counts + 4 * w, 0x100 + w);
            h.write32(work_counts + 4 * w, 0xDEAD0000 + w);
        }
        set_values({game, 1, 2, 3, 4, 5, 66, 7, 8, 9, 10, 11});
        h.write32(fe_card_choice, 0);
        enter(page, 0);
        std::vector<Write> expected{{fe_card_page, 2, page}, {value_at(6), 2, 0}};
        for (uint32_t w = 0; w < 6; ++w) expected.push_back({work_counts + 4 * w, 4, 0x100 + w});
        expected.push_back({work_counts + 24, 4, static_cast<uint32_t>(game)});
        EXPECT_EQ(writes(), expected) << text(writes());
    }
}

TEST_F(CardPageEntry, ChoiceOneTakesWhatFitsUnderTheCapsAndTheCardGivesItsCounts) {
    // The card gives what the game takes of counts 1, 4 and 5, and its whole count of counts
    // 2 and 3; a negative card count offers and gives nothing.
    struct Case {
        const char* what;
        int16_t game[5];     // counts 1..5 (fe_card_value[1..5])
        int16_t card[5];     // the card's counts 1..5 (fe_card_value[7..11])
        int16_t amount[5];   // fe_card_delta[1..5]: what the game takes
        int16_t gives[5];    // fe_card_delta[7..11]: what the card gives
    };
    const Case cases[] = {
        {"within and over the caps", {60, 90, 10, 45, 20}, {40, 20, 30, 10, 20}, {40, 9, 30, 10, 20},
         {40, 20, 30, 10, 20}},
        {"count 1 over 100; counts 4 and 5 capped by the new totals of counts 2 and 3",
         {60, 30, 10, 45, 5}, {50, 20, 0, 10, 20}, {40, 20, 0, 5, 5}, {40, 20, 0, 5, 5}},
        {"count 2 over 99: the game takes 9, the card gives all 20", {0, 90, 0, 0, 0}, {0, 20, 0, 0, 0},
         {0, 9, 0, 0, 0}, {0, 20, 0, 0, 0}},
        {"count 3 exactly at 99", {0, 0, 98, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
        {"count 3 one over 99", {0, 0, 98, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 2, 0, 0}},
        {"large card counts", {0, 0, 0, 0, 0}, {32767, 1000, 99, 500, 500}, {100, 99, 99, 99, 99},
         {100, 1000, 99, 99, 99}},
        {"negative card counts offer nothing", {10, 10, 10, 10, 10}, {-5, -1, 30, -3, -32768}, {0, 0, 30, 0, 0},
         {0, 0, 30, 0, 0}},
        {"negative card counts 3 and 5", {10, 10, 10, 10, 10}, {0, 0, -7, 0, -1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"game counts above their caps come down to them", {120, 120, 99, 200, 0}, {10, 5, 0, 0, 7},
         {-20, -21, 0, -101, 7}, {-20, 5, 0, -101, 7}},
    };
    const uint32_t page = page_of(fe_enter_prepare);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The card data block's count block holds other values than the shown ones: the
        // remaining counts come from the shown values, words 5 and 6 from the block.
        for (uint32_t w = 0; w < 8; ++w) {
            h.write32(gv_card_counts + 4 * w, 0x7000 + w);
            h.write32(work_counts + 4 * w, 0xDEAD0000 + w);
        }
        h.write16(value_at(0), 300);
        h.write16(value_at(6), 444);
        for (uint32_t i = 1; i <= 5; ++i) {
            h.write16(value_at(i), static_cast<uint16_t>(c.game[i - 1]));
            h.write16(value_at(i + 6), static_cast<uint16_t>(c.card[i - 1]));
        }
        h.fill(fe_card_delta, 24, 0xEE);
        h.write32(fe_card_choice, 1);
        const std::vector<uint8_t> shown = h.read_bytes(fe_card_value, 24);
        enter(page, 0);

        EXPECT_EQ(h.read_bytes(fe_card_base, 24), shown) << "the base is the shown values";
        EXPECT_EQ(h.read_bytes(fe_card_value, 24), shown) << "the shown values stay";
        for (uint32_t i = 1; i <= 5; ++i) {
            EXPECT_EQ(delta(i), c.amount[i - 1]) << "count " << i;
            EXPECT_EQ(delta(i + 6), c.gives[i - 1]) << "what the card gives of count " << i;
        }
        EXPECT_EQ(h.read16(delta_at(0)), 0xEEEEu);
        EXPECT_EQ(h.read16(delta_at(6)), 0xEEEEu);
        // The work block: the card's counts less what it gives (count 1, 5, 4, 3, 2), then
        // words 5 and 6 of the card data block, in word order.
        std::vector<Write> expected;
        for (uint32_t w = 0; w < 5; ++w) {
            uint32_t i = 1;
            while (word_of_count[i] != w) ++i;
            expected.push_back({work_counts + 4 * w, 4, static_cast<uint32_t>(c.card[i - 1] - c.gives[i - 1])});
        }
        expected.push_back({work_counts + 20, 4, 0x7005});
        expected.push_back({work_counts + 24, 4, 0x7006});
        EXPECT_EQ(writes_in(work_block, work_block + 0x200), expected) << text(writes_in(work_block, work_block + 0x200));
        EXPECT_EQ(h.read32(work_counts + 28), 0xDEAD0007u);
        EXPECT_TRUE(writes_in(gv_card_buf, gv_card_buf + card_buf_size).empty());
        EXPECT_TRUE(writes_in(gv_main, gv_main + 0x9000).empty());
    }
}

// ---- applying the transfer ----

TEST_F(CardPageEntry, ApplyRaisesTheGamesCountsAndStoresTheWorkBlockOnTheCard) {
    struct Case {
        const char* what;
        uint32_t choice;
        uint32_t game[5];
        int16_t amount[5];
        uint32_t after[5];
    };
    const Case cases[] = {
        {"counts taken", 1, {60, 90, 10, 45, 20}, {40, 9, 30, 10, 20}, {100, 99, 40, 55, 40}},
        {"negative amounts bring counts down (16- and 8-bit sums)", 1, {120, 99, 99, 200, 0}, {-20, 0, 0, -101, 7},
         {100, 99, 99, 99, 7}},
        {"halfword sums wrap at 65536, byte sums at 256", 1, {65535, 0, 0, 250, 255}, {2, 0, 0, 10, 1},
         {1, 0, 0, 4, 0}},
        {"choice 0 leaves the game's counts", 0, {60, 90, 10, 45, 20}, {40, 9, 30, 10, 20}, {60, 90, 10, 45, 20}},
    };
    const uint32_t page = page_of(fe_enter_apply);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuestRecord main(h, gv_main);
        h.fill(gv_main + 0x813A, 0x20, 0xAB);
        h.fill(gv_main + 0x8E70, 4, 0xAB);
        for (uint32_t i = 1; i <= 3; ++i) h.write16(game_count[i], c.game[i - 1]);
        for (uint32_t i = 4; i <= 5; ++i) h.write8(game_count[i], c.game[i - 1]);
        for (uint32_t i = 1; i <= 5; ++i) h.write16(delta_at(i), static_cast<uint16_t>(c.amount[i - 1]));
        for (uint32_t w = 0; w < 8; ++w) {
            h.write32(work_counts + 4 * w, 0x900 + w);
            h.write32(gv_card_counts + 4 * w, 0xC00 + w);
        }
        h.write32(fe_card_choice, c.choice);
        h.write32(fe_card_anim_count, 91);
        enter(page, 0);

        EXPECT_EQ(h.read32(fe_card_anim_count), 0u);
        for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(h.read16(game_count[i]), c.after[i - 1]) << "count " << i;
        for (uint32_t i = 4; i <= 5; ++i) EXPECT_EQ(h.read8(game_count[i]), c.after[i - 1]) << "count " << i;
        EXPECT_EQ(main.u16(0x813A), 0xABABu) << "neighbours untouched";
        EXPECT_EQ(main.u16(0x813E), 0xABABu);
        EXPECT_EQ(main.u16(0x8152), 0xABABu);
        EXPECT_EQ(main.u8(0x8E70), 0xABu);
        EXPECT_EQ(main.u8(0x8E73), 0xABu);
        std::vector<Write> copied;
        for (uint32_t w = 0; w < 7; ++w) copied.push_back({gv_card_counts + 4 * w, 4, 0x900 + w});
        EXPECT_EQ(writes_in(gv_card_buf, gv_card_buf + card_buf_size), copied);
        EXPECT_EQ(h.read32(gv_card_counts + 28), 0xC07u) << "seven words only";
        EXPECT_TRUE(writes_in(work_block, work_block + 0x200).empty());
    }
}

TEST_F(CardPageEntry, LoadPrepareAndApplyLeaveTheCardWithWhatTheScreenShows) {
    // The whole transfer: the card's values loaded, the amounts prepared, the transfer
    // applied. The card ends with what the count animation shows at its end, fe_card_base
    // less fe_card_delta of the card's side, and the game with its counts plus the amounts.
    struct Case {
        const char* what;
        uint32_t game[5];        // counts 1..5
        int32_t words[7];        // the card's count block: counts 1, 5, 4, 3, 2, kept, single
        uint32_t game_after[5];
        int32_t words_after[7];
    };
    const Case cases[] = {
        {"a negative card count leaves game and card as they were", {3, 0, 0, 0, 0}, {-5, 0, 0, 0, 0, 1, 2},
         {3, 0, 0, 0, 0}, {-5, 0, 0, 0, 0, 1, 2}},
        {"count 2 over the cap: the game takes 9, the card empties", {0, 90, 0, 0, 0}, {0, 0, 0, 0, 20, 1, 2},
         {0, 99, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 2}},
        {"count 1 over the cap keeps the rest on the card", {60, 0, 0, 0, 0}, {50, 0, 0, 0, 0, 1, 2},
         {100, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t i = 1; i <= 3; ++i) h.write16(game_count[i], c.game[i - 1]);
        for (uint32_t i = 4; i <= 5; ++i) h.write8(game_count[i], c.game[i - 1]);
        set_values({0, static_cast<int32_t>(c.game[0]), static_cast<int32_t>(c.game[1]),
                    static_cast<int32_t>(c.game[2]), static_cast<int32_t>(c.game[3]),
                    static_cast<int32_t>(c.game[4])});
        for (uint32_t w = 0; w < 7; ++w) h.write32(gv_card_counts + 4 * w, static_cast<uint32_t>(c.words[w]));
        enter(page_of(fe_enter_load_values), 0);
        h.write32(fe_card_choice, 1);
        enter(page_of(fe_enter_prepare), 0);
        enter(page_of(fe_enter_apply), 0);
        for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(h.read16(game_count[i]), c.game_after[i - 1]) << "count " << i;
        for (uint32_t i = 4; i <= 5; ++i) EXPECT_EQ(h.read8(game_count[i]), c.game_after[i - 1]) << "count " << i;
        for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(word(gv_card_counts, w), c.words_after[w]) << "word " << w;
        for (uint32_t i = 1; i <= 5; ++i) {
            const int16_t shown_at_end = static_cast<int16_t>(h.read16(base_at(i + 6)) - delta(i + 6));
            EXPECT_EQ(shown_at_end, c.words_after[word_of_count[i]]) << "count " << i;
        }
    }
}

}  // namespace
