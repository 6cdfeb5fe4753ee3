// The card-screen entry 0x8013C7F0 and its snapshot 0x8013C8E8, run from the frontend
// module in the reference host. The card menu screen and the two card loops stand in
// here (each test scripts what the menu chooses); the resident routines are recorded.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "frontend_routines.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t card_snapshot = 0x8013C8E8;
constexpr uint32_t card_loop_first = 0x8013C954;
constexpr uint32_t card_loop_second = 0x8013CB30;

// One run of the card menu screen: the value it stores in fe_card_screen (none: it
// leaves the word alone) and its result.
struct MenuRun {
    std::optional<uint32_t> screen;
    int32_t result;
};
MenuRun choose(uint32_t screen) { return MenuRun{screen, 0}; }
MenuRun leave() { return MenuRun{std::nullopt, -1}; }

class CardEntry : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(res_begin_screen, 0, "res_begin_screen");
        h.stand_in_value(res_reset_gpu, 0, "res_reset_gpu");
        h.stand_in_value(res_query_value, 0, "res_query_value");
        // A card loop ends by sending the dispatcher back to the card menu screen.
        for (uint32_t loop : {card_loop_first, card_loop_second}) {
            h.stand_in(loop, [](Host& host) {
                host.write32(fe_card_screen, 0);
                host.ret(0);
            }, host_name(loop));
        }
        // Leftovers of an earlier visit.
        h.write16(fe_card_page, 33);
        h.write16(fe_card_req_failed, 0);
        h.write32(fe_card_screen, 2);
        h.write32(fe_card_choice, 1);
        h.write16(game_mode, 7);
    }

    static const char* host_name(uint32_t pc) { return pc == card_loop_first ? "card loop 1" : "card loop 2"; }

    // The card menu screen runs the given script, then leaves on every further run.
    void script_menu(std::vector<MenuRun> runs) {
        auto next = std::make_shared<size_t>(0);
        h.stand_in(card_menu_screen, [runs, next](Host& host) {
            const MenuRun run = *next < runs.size() ? runs[*next] : leave();
            ++*next;
            if (run.screen) host.write32(fe_card_screen, *run.screen);
            host.ret(static_cast<uint32_t>(run.result));
        }, "card menu screen");
    }

    // The screens the dispatcher ran, in order.
    std::vector<uint32_t> screens() const {
        std::vector<uint32_t> out;
        for (uint32_t pc : h.call_sequence()) {
            if (pc == card_menu_screen || pc == card_loop_first || pc == card_loop_second) out.push_back(pc);
        }
        return out;
    }
};

TEST_F(CardEntry, LeavingAtOnceStillResetsTheWordsTakesTheSnapshotAndSetsMode21) {
    script_menu({leave()});
    EXPECT_EQ(h.call(card_entry), 0u);
    ASSERT_TRUE(h.faults().empty());

    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_begin_screen, res_reset_gpu, card_snapshot,
                                                        res_query_value, card_menu_screen}));
    EXPECT_EQ(h.calls_to(res_reset_gpu).at(0).a[0], 1u);
    EXPECT_EQ(h.read16(fe_card_page), 14u);
    EXPECT_EQ(h.read16(fe_card_req_failed), 1u);
    EXPECT_EQ(h.read32(fe_card_screen), 0u);
    EXPECT_EQ(h.read32(fe_card_choice), 0u);
    EXPECT_EQ(h.read16(game_mode), 21u);
}

TEST_F(CardEntry, ResetsTheCardWordsInOrderBeforeTheSnapshot) {
    script_menu({leave()});
    h.call(card_entry);
    const uint64_t snapshot_seq = h.calls_to(card_snapshot).at(0).seq;
    std::vector<uint32_t> written;
    for (const WriteRecord& w : h.writes()) {
        if (w.norm >= 0x80136000 && w.norm < 0x80146000 && w.seq < snapshot_seq) written.push_back(w.norm);
    }
    EXPECT_EQ(written, (std::vector<uint32_t>{fe_card_page, fe_card_req_failed, fe_card_screen, fe_card_choice}));
    // Nothing of the overlay's data is written after the snapshot, and game_mode only at the end.
    for (const WriteRecord& w : h.writes_in(game_mode, game_mode + 2)) {
        EXPECT_GT(w.seq, h.calls_to(card_menu_screen).back().seq);
    }
}

TEST_F(CardEntry, DispatchesOnTheScreenTheMenuStores) {
    struct Case {
        const char* name;
        std::vector<MenuRun> menu;
        std::vector<uint32_t> screens;
    };
    const uint32_t M = card_menu_screen, L1 = card_loop_first, L2 = card_loop_second;
    const Case cases[] = {
        {"first loop", {choose(1)}, {M, L1, M}},
        {"second loop", {choose(2)}, {M, L2, M}},
        {"both, twice", {choose(2), choose(1), choose(1), choose(2)}, {M, L2, M, L1, M, L1, M, L2, M}},
        // A result of 0 that chose nothing (the word still 0) runs the menu again.
        {"menu again", {MenuRun{std::nullopt, 0}, choose(1)}, {M, M, L1, M}},
        // A non-negative result other than 0 is not a leave request either.
        {"positive result", {MenuRun{2, 5}}, {M, L2, M}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.write16(game_mode, 7);
        script_menu(c.menu);
        EXPECT_EQ(h.call(card_entry), 0u);
        EXPECT_EQ(screens(), c.screens);
        EXPECT_EQ(h.calls_to(card_snapshot).size(), 1u);  // once per visit
        EXPECT_EQ(h.read16(game_mode), 21u);
        EXPECT_EQ(h.read32(fe_card_screen), 0u);
    }
}

TEST_F(CardEntry, AScreenNumberOutsideZeroToTwoRunsTheCardMenuAgain) {
    // The card screens never store such a value; the dispatcher must not hang on one.
    for (uint32_t bad : {3u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(bad);
        h.clear_records();
        script_menu({choose(bad), choose(2)});
        EXPECT_EQ(h.call(card_entry), 0u);
        EXPECT_EQ(screens(), (std::vector<uint32_t>{card_menu_screen, card_menu_screen, card_loop_second,
                                                    card_menu_screen}));
        EXPECT_EQ(h.read16(game_mode), 21u);
    }
}

TEST_F(CardEntry, ScreenWordIsReadAfreshAfterEveryLoop) {
    // The first loop leaves 2 behind instead of 0: the second loop follows without the menu.
    h.stand_in(card_loop_first, [](Host& host) {
        host.write32(fe_card_screen, 2);
        host.ret(0);
    }, "card loop 1");
    script_menu({choose(1)});
    h.call(card_entry);
    EXPECT_EQ(screens(), (std::vector<uint32_t>{card_menu_screen, card_loop_first, card_loop_second,
                                                card_menu_screen}));
}

TEST_F(CardEntry, SnapshotFillsWordsZeroToFiveFromTheQueryAndMainRec) {
    const GuestRecord main(h, gv_main);
    main.set16(card_snapshot_src1, 0xA001).set16(card_snapshot_src2, 0x0102).set16(card_snapshot_src3, 0xFFFF);
    main.set8(card_snapshot_src4, 0xC3).set8(card_snapshot_src5, 0x7E);
    // Neighbours of the two bytes: the snapshot must not take them in.
    main.set8(card_snapshot_src4 - 1, 0x99).set8(card_snapshot_src5 + 1, 0x88);
    h.stand_in_value(res_query_value, 0x12348765, "res_query_value");
    h.fill(fe_card_value, 24, 0xEE);

    EXPECT_EQ(h.call(card_snapshot), 0u);
    ASSERT_TRUE(h.faults().empty());
    EXPECT_EQ(h.calls_to(res_query_value).at(0).a[0], 0u);
    const GuestRecord v(h, fe_card_value);
    EXPECT_EQ(v.u16(0), 0x8765u);
    EXPECT_EQ(v.u16(2), 0xA001u);
    EXPECT_EQ(v.u16(4), 0x0102u);
    EXPECT_EQ(v.u16(6), 0xFFFFu);
    EXPECT_EQ(v.u16(8), 0x00C3u);
    EXPECT_EQ(v.u16(10), 0x007Eu);
    for (uint32_t w = 6; w < fe_card_value_count; ++w) EXPECT_EQ(v.u16(2 * w), 0xEEEEu) << "word " << w;
    // Words 1..5 are read after the call.
    for (const WriteRecord& w : h.writes_in(fe_card_value, fe_card_value + 12)) {
        EXPECT_GT(w.seq, h.calls_to(res_query_value).at(0).seq);
    }
}

TEST_F(CardEntry, ResumesAfterTheMenuThroughItsWrapper) {
    // The entry suspended at its call of the card menu screen: its frame is on the stack
    // with the caller's s0..s2 and ra; the menu has answered -1.
    const uint32_t sp = kDefaultStackTop - 32;
    GuestData(h, sp + 16).u32s({0x80140000, 1, 2, kReturnSentinel});
    h.set_reg(reg::s0, 0x80140000);
    h.set_reg(reg::s1, 1);
    h.set_reg(reg::s2, 2);
    h.set_reg(reg::v0, 0xFFFFFFFF);
    h.start(0x8013C888);
    h.set_reg(reg::sp, sp);
    EXPECT_EQ(h.run(), Outcome::Returned);
    EXPECT_EQ(h.reg(reg::v0), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.read16(game_mode), 21u);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x8013C888}));  // the wrapper, not the plain entry
}

}  // namespace
