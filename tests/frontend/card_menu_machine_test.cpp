// One frame of the memory-card menu's state machine 0x80137E4C, run from the frontend
// module in the reference host. Every routine it calls stands in and is recorded: the
// drawing routines, the menu input steps and the confirm test (each test scripts their
// answer), the page change (it stores the page, as the real one does), the card screens'
// routines and the resident sound and card routines. The page table and the card data are
// laid out in guest RAM.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t machine = 0x80137E4C;
constexpr uint32_t page_change = 0x8013784C;

uint32_t slot_record(unsigned k) { return gv_card_slots + card_slot_rec::size * k; }

// Page -> handler block, as this test's page table has it.
constexpr uint32_t handler_of_page[] = {
    0x80137E88,  // 0 card wait
    0x80137EAC,  // 1 card menu
    0x80137ECC,  // 2 card result, confirm leaves
    0x80137F34,  // 3 card question
    0x80137FD0,  // 4 card result, confirm returns to the menu
    0x80138060,  // 5 question whose first answer leaves
    0x801380B8,  // 6 slot question with picture
    0x80138128,  // 7 question that empties the slot
    0x801381C0,  // 8 page without input
    0x801381E0,  // 9 question that stores into the slot
    0x80138254,  // 10 name entry
    0x80138280,  // 11 name-saving question
};
constexpr uint32_t returns_zero = 0x80138288;

class CardMenuMachine : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        named(0x8014016C, "texts");
        h.stand_in(0x8013FEFC, [](Host& host) { host.ret(0); }, "wait");
        h.stand_in(0x80139A3C, [](Host& host) { host.ret(0); }, "window");
        named(0x80139A68, "backdrop");
        named(0x8013888C, "menu page");
        named(0x801391B0, "panel");
        named(0x8013BC64, "name draw");
        named(0x8013B47C, "name save");
        answering(0x80139FC8, "menu input");
        answering(0x80139F08, "choice");
        answering(0x8013A400, "confirm");
        answering(0x8013B6C4, "name step");
        h.stand_in_value(res_play_sound, 0, "sound");
        h.stand_in_value(res_card_request, 0, "req");
        h.stand_in_value(res_prepare_card_slot, 0, "prep");
        h.stand_in_value(res_card_menu_leave, 0, "leave");
        h.stand_in(page_change, [this](Host& host) {
            host.write16(fe_card_page, host.arg(0));
            if (on_page_change) on_page_change(host);
            host.ret(0);
        }, "page");

        GuestData d(h, fe_card_page_handlers);
        for (uint32_t p = 0; p < 46; ++p) d.u32(p < std::size(handler_of_page) ? handler_of_page[p] : returns_zero);
        GuestData(h, fe_card_page_handlers + 4 * 41).u32(0x80137FD0);  // page 41 shares the result page's handler
        for (unsigned k = 0; k < 4; ++k) {
            GuestRecord(h, slot_record(k)).set16(card_slot_rec::state, k).set8(card_slot_rec::name, 'A' + k);
        }
        GuestRecord(h, gv_card_status).set16(card_status_rec::result, 0).set16(card_status_rec::info, 4)
            .set16(card_status_rec::slot, 3);
        set_word(fe_entry_mode, 21);
        set_word(fe_name_exit_arg, 7);
    }

    void named(uint32_t pc, const char* name) { h.stand_in_value(pc, 0x55, name); }
    void answering(uint32_t pc, const char* name) {
        h.stand_in(pc, [this](Host& host) { host.ret(static_cast<uint32_t>(answer)); }, name);
    }

    // The calls in order: callee name, with the arguments that matter.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const CallRecord& c : h.calls()) {
            std::string s = h.name_of(c.pc);
            char buf[48];
            if (c.pc == page_change || c.pc == res_card_request) {
                std::snprintf(buf, sizeof buf, "(%d,%d)", static_cast<int>(c.a[0]), static_cast<int>(c.a[1]));
                s += buf;
            } else if (c.pc == res_play_sound || c.pc == 0x8013FEFC || c.pc == 0x80139A3C || c.pc == res_card_menu_leave) {
                std::snprintf(buf, sizeof buf, "(%u)", c.a[0]);
                s += buf;
            } else if (c.pc == res_prepare_card_slot) {
                std::snprintf(buf, sizeof buf, "(%08X)", c.a[0]);
                s += buf;
            }
            out.push_back(s);
        }
        return out;
    }
    void set_word(uint32_t addr, int32_t v) { h.write16(addr, static_cast<uint16_t>(v)); }

    int32_t answer = 0;                        // what the scripted step or test returns
    std::function<void(Host&)> on_page_change;
};

TEST_F(CardMenuMachine, APageOutsideTheTableRunsNothing) {
    for (int32_t page : {-1, 46, 0x7FFF, -32768, 12}) {
        SCOPED_TRACE(page);
        h.clear_records();
        set_word(fe_card_page, page);
        EXPECT_EQ(h.call(machine), 0u);
        EXPECT_TRUE(events().empty());
    }
}

TEST_F(CardMenuMachine, EachHandlerDrawsItsPageThenActsOnTheInput) {
    struct Case {
        const char* what;
        int32_t page;
        int16_t info, result;    // gv_card_status
        int32_t answer;          // of the choice, confirm, input or name step
        std::vector<std::string> events;
        int32_t v0;
    };
    const std::vector<std::string> draw = {"window(4)", "backdrop"};
    auto with = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
        head.insert(head.end(), draw.begin(), draw.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Case cases[] = {
        {"wait: no card information", 0, 1, 0, 0, with({"wait(1)"}), 0},
        {"wait: other info", 0, 4, 0, 0, with({}), 0},
        {"menu: stays", 1, 4, 0, 0, {"menu page", "menu input"}, 0},
        {"menu: item 0 leaves", 1, 4, 0, -4, {"menu page", "menu input"}, -4},
        {"menu: a positive answer stays", 1, 4, 0, 3, {"menu page", "menu input"}, 0},
        {"result: confirm leaves", 2, 4, 0, 1, with({"texts"}, {"confirm", "sound(3)"}), -4},
        {"result: no confirm", 2, 4, 0, 0, with({"texts"}, {"confirm"}), 0},
        {"result: card not ready, no input", 2, 1, 1, 1, with({"wait(1)"}), 0},
        {"question: no answer", 3, 4, 0, 0, with({"texts", "choice"}), 0},
        {"question: first answer", 3, 4, 0, 1, with({"texts", "choice"}, {"page(10,0)"}), 0},
        {"question: second answer", 3, 4, 0, 2, with({"texts", "choice"}, {"page(1,2)", "req(7,0)"}), 0},
        {"question: card done", 3, 1, 1, 1, with({"texts", "choice"}, {"page(10,0)"}), 0},
        {"question: card not ready", 3, 1, 0, 1, with({"wait(1)"}), 0},
        {"result to menu: confirm", 4, 4, 0, 1, with({"texts", "confirm"}, {"sound(3)", "page(1,2)", "req(7,0)"}), 0},
        {"result to menu: card done", 4, 0, 1, 1, with({"texts", "confirm"}, {"sound(3)", "page(1,2)", "req(7,0)"}), 0},
        {"result to menu on page 41: leaves", 41, 4, 0, 1, with({"texts", "confirm"}, {"sound(3)", "sound(3)"}), -4},
        {"result to menu: no confirm", 4, 4, 0, 0, with({"texts", "confirm"}), 0},
        {"result to menu: card not ready", 4, 2, 0, 1, with({"wait(1)"}), 0},
        {"leaving question: no answer", 5, 4, 0, 0, with({"texts", "choice"}), 0},
        {"leaving question: first answer", 5, 4, 0, 1, with({"texts", "choice"}, {"leave(1)"}), -1},
        {"leaving question: second answer", 5, 4, 0, 2, with({"texts", "choice"}, {"page(1,5)"}), 0},
        {"slot question: no answer", 6, 4, 0, 0, with({"texts", "panel", "choice"}), 0},
        {"slot question: first answer", 6, 4, 0, 1, with({"texts", "panel", "choice"}), -1},
        {"slot question: second answer", 6, 4, 0, 2, with({"texts", "panel", "choice"}), -2},
        {"empty slot: no answer", 7, 4, 0, 0, with({"texts", "choice"}), 0},
        {"empty slot: second answer", 7, 4, 0, 2, with({"texts", "choice"}, {"page(1,5)"}), 0},
        {"empty slot: first answer", 7, 4, 0, 1, with({"texts", "choice"}, {"req(2,0)", "page(12,0)"}), 0},
        {"page without input", 8, 4, 0, 1, with({"texts"}), 0},
        {"store slot: no answer", 9, 4, 0, 0, with({"texts", "choice"}), 0},
        {"store slot: second answer", 9, 4, 0, 2, with({"texts", "choice"}, {"page(1,5)"}), 0},
        {"store slot: first answer", 9, 4, 0, 1,
         with({"texts", "choice"}, {"page(8,0)", "prep(800E30E0)", "req(2,0)"}), 0},
        {"name entry: going on", 10, 4, 0, 0, {"name draw", "name step"}, 0},
        {"name entry: finished", 10, 4, 0, 1, {"name draw", "name step", "page(16,7)"}, 0},
        {"name saving", 11, 4, 0, 1, {"name save"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        set_word(fe_card_page, c.page);
        GuestRecord(h, gv_card_status).set16(card_status_rec::info, c.info).set16(card_status_rec::result, c.result);
        answer = c.answer;
        EXPECT_EQ(static_cast<int32_t>(h.call(machine)), c.v0);
        EXPECT_EQ(events(), c.events);
    }
}

TEST_F(CardMenuMachine, SlotQuestionEnteredFromTheConfirmationScreenLeavesAtOnce) {
    set_word(fe_entry_mode, 35);
    set_word(fe_card_page, 6);
    answer = 0;
    EXPECT_EQ(static_cast<int32_t>(h.call(machine)), -5);
    EXPECT_EQ(events(), (std::vector<std::string>{"window(4)", "backdrop"}));
}

TEST_F(CardMenuMachine, EmptyingTheSelectedSlotClearsItsStateAndNameBeforeTheSave) {
    set_word(fe_card_page, 7);
    answer = 1;
    h.call(machine);
    // Slot record 3 starts at 0x800E30E0.
    EXPECT_EQ(h.read16(0x800E30E0), 0xFFFFu);
    EXPECT_EQ(h.read8(0x800E30F8), 0u);
    const uint64_t save = h.calls_to(res_card_request).at(0).seq;
    for (const WriteRecord& w : h.writes_in(gv_card_buf, gv_card_buf + card_buf_size)) EXPECT_LT(w.seq, save);
    EXPECT_EQ(h.writes_in(gv_card_buf, gv_card_buf + card_buf_size).size(), 2u);
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(h.read16(slot_record(k) + card_slot_rec::state), k);
        EXPECT_EQ(h.read8(slot_record(k) + card_slot_rec::name), 'A' + k);
    }
}

TEST_F(CardMenuMachine, StoringReadsTheSelectedSlotAfterThePageChange) {
    set_word(fe_card_page, 9);
    set_word(card_slot, 1);
    answer = 1;
    on_page_change = [](Host& host) { host.write16(card_slot, 2); };
    h.call(machine);
    EXPECT_EQ(h.calls_to(res_prepare_card_slot).at(0).a[0], slot_record(2));
}

TEST_F(CardMenuMachine, NameEntryHandsTheExitArgumentSignExtended) {
    set_word(fe_card_page, 10);
    set_word(fe_name_exit_arg, -3);
    answer = 1;
    h.call(machine);
    const auto changes = h.calls_to(page_change);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].a[0], 16u);
    EXPECT_EQ(changes[0].a[1], 0xFFFFFFFDu);
}

// The answer lives in s0 across the handler's drawing calls; the caller's s0 comes back on
// every exit, the common one and the one of a page outside the table alike.
TEST_F(CardMenuMachine, RestoresTheCallersS0) {
    for (int32_t page : {3, 6, 50}) {
        SCOPED_TRACE(page);
        set_word(fe_card_page, page);
        answer = 2;
        h.set_reg(reg::s0, 0x1234);
        h.call(machine);
        EXPECT_EQ(h.reg(reg::s0), 0x1234u);
    }
}

}  // namespace
