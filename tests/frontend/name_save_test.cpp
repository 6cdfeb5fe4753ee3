// The name's save-confirmation step 0x8013B47C and the save-result step 0x8013B400, run
// from the frontend module in the reference host. The routines they call stand in and are
// recorded: the page texts, the two-choice step (each test scripts its answer), the frame
// window, the backdrop, the page change and the resident card request. The edited name,
// the card slots and the result table are laid out in guest RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "guest/frontend/name_entry.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t save_step = 0x8013B47C;
constexpr uint32_t result_step = 0x8013B400;
constexpr uint32_t page_texts = 0x8014016C;
constexpr uint32_t two_choice = 0x80139F08;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t page_change = 0x8013784C;

// Outcome blocks of the save-result step.
constexpr uint32_t to_return_page = 0x8013B444, to_page2 = 0x8013B454, to_page44 = 0x8013B45C, no_change = 0x8013B46C;

constexpr uint32_t ne_name = name_entry + name_entry_rec::name;
constexpr uint32_t ne_return_page = name_entry + name_entry_rec::return_page;

uint32_t slot_name(uint32_t slot) { return gv_card_slots + card_slot_rec::size * slot + card_slot_rec::name; }

class NameSave : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(page_texts, 0x55, "texts");
        h.stand_in(two_choice, [this](Host& host) { host.ret(choice); }, "choice");
        h.stand_in_value(frame_window, 0, "window");
        h.stand_in_value(backdrop, 0, "backdrop");
        h.stand_in_value(page_change, 0, "page");
        h.stand_in_value(res_card_request, 0, "req");
        h.write_bytes(ne_name, "NAME5-EDITOR-BUF", 16);
        for (uint32_t slot = 0; slot < 4; ++slot) h.write_bytes(slot_name(slot), "OLDNAME-OLD-TAIL", 16);
        h.write16(ne_return_page, 6);
    }

    // The calls in order, with the arguments that matter.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const CallRecord& c : h.calls()) {
            std::string s = h.name_of(c.pc);
            char buf[48];
            if (c.pc == page_change || c.pc == res_card_request) {
                std::snprintf(buf, sizeof buf, "(%d,%d)", static_cast<int>(c.a[0]), static_cast<int>(c.a[1]));
                s += buf;
            } else if (c.pc == frame_window) {
                std::snprintf(buf, sizeof buf, "(%u)", c.a[0]);
                s += buf;
            }
            out.push_back(s);
        }
        return out;
    }
    std::string name_of_slot(uint32_t slot) {
        const std::vector<uint8_t> b = h.read_bytes(slot_name(slot), 16);
        return std::string(b.begin(), b.end());
    }

    uint32_t choice = 0;
};

// ---- save-confirmation step -----------------------------------------------------------------

TEST_F(NameSave, WithoutAChoiceTheStepOnlyDraws) {
    h.set_reg(reg::s0, 0x1234);
    EXPECT_EQ(h.call(save_step), 0u);
    EXPECT_EQ(events(), (std::vector<std::string>{"texts", "choice", "window(4)", "backdrop"}));
    EXPECT_TRUE(h.writes_in(gv_card_buf, gv_card_buf + card_buf_size).empty());
    EXPECT_EQ(h.reg(reg::s0), 0x1234u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The first answer saves the five typed characters as the slot's name, ended after them:
// the field's other bytes become zero instead of keeping the old name's or the editor
// buffer's tail.
TEST_F(NameSave, FirstChoiceWritesTheTypedNameIntoTheSlotThenRequestsTheSave) {
    for (uint32_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        h.clear_records();
        h.write16(gv_card_status + card_status_rec::slot, slot);
        choice = 1;
        h.set_reg(reg::s0, 0x1234);
        EXPECT_EQ(h.call(save_step), 0u);

        EXPECT_EQ(events(), (std::vector<std::string>{"texts", "choice", "window(4)", "backdrop", "req(2,0)",
                                                      "page(17,0)"}));
        EXPECT_EQ(name_of_slot(slot), std::string("NAME5") + std::string(11, '\0'));
        for (uint32_t other = 0; other < 4; ++other) {
            if (other != slot) {
                EXPECT_EQ(name_of_slot(other), "OLDNAME-OLD-TAIL") << other;
            }
        }
        // Sixteen byte writes into the name field, all before the request, and nothing else
        // in the card block.
        const auto card_writes = h.writes_in(gv_card_buf, gv_card_buf + card_buf_size);
        ASSERT_EQ(card_writes.size(), 16u);
        const auto field_writes = h.writes_in(slot_name(slot), slot_name(slot) + 16);
        EXPECT_EQ(field_writes.size(), 16u);
        const CallRecord req = h.calls_to(res_card_request).at(0);
        EXPECT_LT(card_writes.back().seq, req.seq);
        EXPECT_EQ(req.a[2], gv_card_status);
        EXPECT_EQ(req.a[3], gv_card_buf);
        const std::vector<uint8_t> buffer = h.read_bytes(ne_name, 16);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "NAME5-EDITOR-BUF") << "the editor's buffer stays";
        EXPECT_EQ(h.reg(reg::s0), 0x1234u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        h.write_bytes(slot_name(slot), "OLDNAME-OLD-TAIL", 16);
    }
}

TEST_F(NameSave, OtherChoicesGoBackWithTheReturnPageAndTouchNoCardData) {
    struct Case {
        uint32_t choice;
        uint16_t return_page;
        int32_t a1;
    };
    for (const Case& c : {Case{2, 6, 6}, Case{3, 6, 6}, Case{0xFFFFFFFF, 6, 6}, Case{2, 0x8001, -32767},
                          Case{2, 0xFFFF, -1}}) {
        SCOPED_TRACE(testing::Message() << c.choice << " " << c.return_page);
        h.clear_records();
        choice = c.choice;
        h.write16(ne_return_page, c.return_page);
        EXPECT_EQ(h.call(save_step), 0u);
        char page[32];
        std::snprintf(page, sizeof page, "page(1,%d)", c.a1);
        EXPECT_EQ(events(), (std::vector<std::string>{"texts", "choice", "window(4)", "backdrop", page}));
        EXPECT_TRUE(h.writes_in(gv_card_buf, gv_card_buf + card_buf_size).empty());
    }
}

TEST_F(NameSave, EachCallResumesThroughTheWrapperOfItsReturnPoint) {
    choice = 1;
    h.call(save_step);
    std::vector<uint32_t> wrappers;
    for (uint32_t pc : h.entries()) {
        if (pc != save_step) wrappers.push_back(pc);
    }
    EXPECT_EQ(wrappers,
              (std::vector<uint32_t>{0x8013B48C, 0x8013B494, 0x8013B4A0, 0x8013B4A8, 0x8013B520, 0x8013B53C}));
}

// ---- save-result step -----------------------------------------------------------------------

TEST_F(NameSave, ResultStepTakesTheOutcomeItsTableNamesForTheResult) {
    // Results -8..1 -> table entries 0..9.
    GuestData(h, fe_save_result_tab)
        .u32s({to_page2, no_change, to_page44, to_page44, no_change, to_page2, no_change, to_page2, to_return_page,
               no_change});
    h.write16(ne_return_page, 0x8005);
    struct Case {
        int16_t result;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {-8, {"page(2,0)"}},           // entry 0
        {-7, {}},                      // no change
        {-6, {"page(44,0)"}},
        {0, {"page(1,-32763)"}},       // the return page, sign-extended
        {1, {}},                       // entry 9
        {2, {}},                       // outside -8..1: nothing
        {-9, {}},
        {0x7FFF, {}},
        {-32768, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        h.clear_records();
        h.write16(gv_card_status + card_status_rec::result, static_cast<uint16_t>(c.result));
        EXPECT_EQ(h.call(result_step), 0u);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
