// The card screens' page step 0x8013D238, its two-choice selector 0x8013E30C and its timer
// row 0x8013ED0C, run from the frontend module in the reference host.
//
// The drawers and menu routines the page step calls are recording stand-ins (the two-item
// menu and the confirm test answer what a case scripts); the page entry 0x8013CD1C is a
// recording stand-in too, except in the test that runs a whole transfer through it.
// fe_card_step_table and fe_card_enter_table are laid out by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_pages.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t page_texts = 0x8014016C;
constexpr uint32_t three_line_message = 0x8013FEFC;
constexpr uint32_t comparison_view = 0x8013E290;
constexpr uint32_t menu_step = 0x80139F08;
constexpr uint32_t confirm_test = 0x8013A400;
constexpr uint32_t grey_panel = 0x80136554;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;

constexpr uint32_t ot_entry0(uint32_t buffer) { return gv_main + main_rec::buf + frame_buf_rec::ot + frame_buf_rec::size * buffer; }
constexpr uint32_t value_at(uint32_t i) { return fe_card_value + 2 * i; }
constexpr uint32_t delta_at(uint32_t i) { return fe_card_delta + 2 * i; }
constexpr uint32_t base_at(uint32_t i) { return fe_card_base + 2 * i; }

constexpr uint32_t pad_start = 0x0800;
constexpr uint32_t pad_confirm = 0x0020;

// A guest call as the tests compare it: callee and the arguments that matter to it.
struct Call {
    uint32_t pc;
    std::vector<uint32_t> args;
    bool operator==(const Call&) const = default;
};
std::string text(const std::vector<Call>& calls) {
    std::string s;
    char buf[32];
    for (const Call& c : calls) {
        std::snprintf(buf, sizeof buf, "%08X(", c.pc);
        s += buf;
        for (size_t i = 0; i < c.args.size(); ++i) {
            std::snprintf(buf, sizeof buf, "%s%d", i ? "," : "", static_cast<int32_t>(c.args[i]));
            s += buf;
        }
        s += ") ";
    }
    return s;
}

class CardPageStep : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        for (uint32_t pc : {page_texts, three_line_message, comparison_view, grey_panel, frame_window, backdrop,
                            res_play_sound, fe_card_timer_row, fe_card_page_enter}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in(menu_step, [this](Host& host) { host.ret(menu_answer_); }, "menu step");
        h.stand_in(confirm_test, [this](Host& host) { host.ret(confirm_answer_); }, "confirm test");
        h.stand_in(fe_card_selector, [this](Host& host) { host.ret(selector_answer_); }, "selector");
        // Page 14 + k runs step block k; every other page the plain block.
        for (uint32_t k = 0; k < fe_card_page_count; ++k) {
            h.write32(fe_card_step_table + 4 * k, k < blocks.size() ? blocks[k] : fe_step_plain);
        }
    }

    static inline const std::vector<uint32_t> blocks = {
        fe_step_message, fe_step_leave, fe_step_selector, fe_step_panel_menu, fe_step_panel_confirm,
        fe_step_count_animation, fe_step_status, fe_step_timer, fe_step_confirm, fe_step_menu,
        fe_step_confirmation, fe_step_plain};
    static uint32_t page_of(uint32_t block) {
        for (uint32_t k = 0; k < blocks.size(); ++k) {
            if (blocks[k] == block) return fe_card_first_page + k;
        }
        return 0;
    }

    // One page step on `page`; returns v0.
    uint32_t step(uint32_t page) {
        h.write16(fe_card_page, page);
        h.clear_records();
        h.set_reg(reg::s0, 0x5050A0A0);
        const uint32_t v0 = h.call(fe_card_page_step);
        EXPECT_EQ(h.reg(reg::s0), 0x5050A0A0u) << "s0 comes back from the frame";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        return v0;
    }

    // The calls made, with the arguments each callee reads.
    std::vector<Call> calls() const {
        std::vector<Call> out;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == fe_card_page_step) continue;
            switch (c.pc) {
            case three_line_message:
            case frame_window:
            case res_play_sound:
                out.push_back({c.pc, {c.a[0]}});
                break;
            case grey_panel:
                out.push_back({c.pc, {c.a[0], c.a[1], c.a[2], c.a[3]}});
                break;
            case fe_card_page_enter:
                out.push_back({c.pc, {c.a[0], c.a[1]}});
                break;
            default:
                out.push_back({c.pc, {}});
            }
        }
        return out;
    }

    uint32_t menu_answer_ = 0;
    uint32_t confirm_answer_ = 0;
    uint32_t selector_answer_ = 0;
};

const Call texts{page_texts, {}};
const Call message{three_line_message, {0}};
const Call view{comparison_view, {}};
const Call menu{menu_step, {}};
const Call confirm{confirm_test, {}};
const Call panel{grey_panel, {96, 80, 192, 132}};
const Call window{frame_window, {4}};
const Call back{backdrop, {}};
const Call sound3{res_play_sound, {3}};
Call enter(uint32_t page, uint32_t arg) { return {fe_card_page_enter, {page, arg}}; }

TEST_F(CardPageStep, EachStepBlockDrawsItsPageAndReactsToThePad) {
    struct Case {
        const char* what;
        uint32_t block;
        uint32_t menu, confirm, selector;
        uint32_t kind, confirm_flag;
        std::vector<Call> calls;
        uint32_t v0;
        uint32_t confirm_flag_after;
    };
    const Case cases[] = {
        {"message", fe_step_message, 0, 0, 0, 0, 0, {message, window, back}, 0, 0},
        {"leave", fe_step_leave, 0, 0, 0, 0, 0, {window, back}, 1, 0},
        {"selector, nothing", fe_step_selector, 0, 0, 0, 0, 0, {view, {fe_card_selector, {}}}, 0, 0},
        {"selector, start", fe_step_selector, 0, 0, 1, 0, 0, {view, {fe_card_selector, {}}}, 1, 0},
        {"panel menu, nothing chosen", fe_step_panel_menu, 0, 0, 0, 0, 0, {texts, menu, panel, view}, 0, 0},
        {"panel menu, first item", fe_step_panel_menu, 1, 0, 0, 0, 0, {texts, menu, panel, view, enter(32, 0)}, 0, 0},
        {"panel menu, second item", fe_step_panel_menu, 2, 0, 0, 0, 0, {texts, menu, panel, view, enter(29, 1)}, 0, 0},
        {"panel confirm, no", fe_step_panel_confirm, 0, 0, 0, 0, 0, {texts, panel, view, confirm}, 0, 0},
        {"panel confirm, yes", fe_step_panel_confirm, 0, 1, 0, 0, 0,
         {texts, panel, view, confirm, sound3, enter(29, 1)}, 0, 0},
        {"status of kind 11, no confirm", fe_step_status, 0, 0, 0, 11, 0, {texts, window, back, confirm}, 0, 0},
        {"status of kind 11, confirm", fe_step_status, 0, 1, 0, 11, 0, {texts, window, back, confirm, sound3}, 1, 0},
        {"status of kind 10: the message, no pad", fe_step_status, 0, 1, 0, 10, 0, {message, window, back}, 0, 0},
        {"status of kind 0x010B", fe_step_status, 0, 1, 0, 0x010B, 0, {message, window, back}, 0, 0},
        {"timer", fe_step_timer, 0, 0, 0, 0, 0, {texts, {fe_card_timer_row, {}}, window, back}, 0, 0},
        {"confirm, no", fe_step_confirm, 0, 0, 0, 0, 0, {texts, window, back, confirm}, 0, 0},
        {"confirm, yes", fe_step_confirm, 0, 1, 0, 0, 0, {texts, window, back, confirm, sound3}, 1, 0},
        {"menu, nothing chosen", fe_step_menu, 0, 0, 0, 0, 0, {texts, menu, window, back}, 0, 0},
        {"menu, first item", fe_step_menu, 1, 0, 0, 0, 0, {texts, menu, window, back, enter(25, 0)}, 0, 0},
        {"menu, second item", fe_step_menu, 2, 0, 0, 0, 0, {texts, menu, window, back}, 1, 0},
        {"confirmation, nothing chosen", fe_step_confirmation, 0, 0, 0, 0, 0, {texts, menu, window, back}, 0, 0},
        {"confirmation, first item", fe_step_confirmation, 1, 0, 0, 0, 0, {texts, menu, window, back}, 0, 1},
        {"confirmation, second item", fe_step_confirmation, 2, 0, 0, 0, 0, {texts, menu, window, back}, 1, 0},
        {"confirmation already given, first item", fe_step_confirmation, 1, 0, 0, 0, 7,
         {texts, menu, window, back}, 0, 7},
        {"confirmation already given, second item", fe_step_confirmation, 2, 0, 0, 0, 1,
         {texts, menu, window, back}, 0, 1},
        {"plain", fe_step_plain, 0, 0, 0, 0, 0, {texts, window, back}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu_answer_ = c.menu;
        confirm_answer_ = c.confirm;
        selector_answer_ = c.selector;
        h.write16(card_info, c.kind);
        h.write32(fe_card_confirm, c.confirm_flag);
        EXPECT_EQ(step(page_of(c.block)), c.v0);
        EXPECT_EQ(calls(), c.calls) << text(calls());
        EXPECT_EQ(h.read32(fe_card_confirm), c.confirm_flag_after);
    }
}

TEST_F(CardPageStep, PagesOutsideTheMachineDrawNothing) {
    // The page is read as 16 bits and taken signed after subtracting 14.
    for (uint32_t page : {0u, 13u, 50u, 0x7FFFu, 0x8000u, 0xFFFFu}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(step(page), 0u);
        EXPECT_TRUE(calls().empty()) << text(calls());
        for (const WriteRecord& w : h.writes()) {
            EXPECT_GE(w.norm, kDefaultStackTop - 24) << "only the frame is written";
        }
    }
    // The first and the last page of the machine dispatch through the table.
    h.write32(fe_card_step_table, fe_step_leave);
    h.write32(fe_card_step_table + 4 * 35, fe_step_leave);
    EXPECT_EQ(step(14), 1u);
    EXPECT_EQ(step(49), 1u);
    EXPECT_EQ(calls(), (std::vector<Call>{window, back}));
}

TEST_F(CardPageStep, EntriesAreTheBlockStartsAndTheListedWrappers) {
    const Module& m = *h.modules().front();
    auto has_wrapper = [&](uint32_t pc) {
        return std::find(m.wrappers.begin(), m.wrappers.end(), pc) != m.wrappers.end();
    };
    for (uint32_t pc : {0x8013E344u, 0x8013E37Cu, 0x8013E3C8u, 0x8013E3E0u, 0x8013E424u, 0x8013ED38u}) {
        EXPECT_TRUE(has_wrapper(pc)) << std::hex << pc;
    }
    for (uint32_t pc : m.wrappers) {
        EXPECT_FALSE(pc > fe_card_page_step && pc < 0x8013D688) << "the page step has no wrappers: " << std::hex << pc;
        EXPECT_FALSE(pc > fe_card_page_enter && pc < 0x8013D19C) << "the page entry has no wrappers: " << std::hex << pc;
    }

    // A pc inside a block is refused with the routine's own address.
    struct Foreign {
        uint32_t pc, expected;
    };
    for (const Foreign& f : {Foreign{0x8013D23C, fe_card_page_step}, Foreign{0x8013D284, fe_card_page_step},
                             Foreign{0x8013CD20, fe_card_page_enter}, Foreign{0x8013CD60, fe_card_page_enter},
                             Foreign{0x8013E310, fe_card_selector}, Foreign{0x8013ED10, fe_card_timer_row}}) {
        SCOPED_TRACE(testing::Message() << std::hex << f.pc);
        h.clear_records();
        faults_of([&] {
            h.expect_bad_entries(true);
            h.call(f.pc);
        });
        ASSERT_EQ(h.bad_entries().size(), 1u);
        EXPECT_EQ(h.bad_entries()[0].expected, f.expected);
        EXPECT_EQ(h.bad_entries()[0].received, f.pc);
        EXPECT_TRUE(h.calls().empty());
    }

    // The bodies behind the wrappers refuse their plain routine's address with their first wrapper.
    for (const Foreign& f : {Foreign{fe_card_selector, 0x8013E344}, Foreign{fe_card_timer_row, 0x8013ED38}}) {
        SCOPED_TRACE(testing::Message() << std::hex << f.pc);
        h.clear_records();
        psx_func_fn wrapper = h.export_at(f.expected);
        ASSERT_NE(wrapper, nullptr);
        h.cpu().pc = f.pc;
        faults_of([&] {
            h.expect_bad_entries(true);
            wrapper(&h.cpu());
        });
        ASSERT_EQ(h.bad_entries().size(), 1u);
        EXPECT_EQ(h.bad_entries()[0].expected, f.expected);
        EXPECT_EQ(h.bad_entries()[0].received, f.pc);
        EXPECT_EQ(h.cpu().pc, f.pc);
    }
}

// ---- the count animation ----

// x * n / 90, truncated toward zero, as 16 bits.
uint16_t part(int16_t x, int32_t n) { return static_cast<uint16_t>(static_cast<int32_t>(x) * n / 90); }

TEST_F(CardPageStep, CountAnimationRaisesTheCardsSingleValueForChoiceZero) {
    struct Case {
        int16_t game;
        uint32_t frame_before;
        int16_t shown;
    };
    const Case cases[] = {
        {89, 0, 0}, {89, 44, 44}, {89, 89, 89},   // frames 1, 45 and 90
        {-89, 44, -44},                           // truncated toward zero
        {-1, 44, 0},
        {32767, 89, 32767},
        {-32768, 0, -364},                        // -32768 / 90 = -364.08
    };
    const uint32_t page = page_of(fe_step_count_animation);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " at frame " << c.frame_before + 1);
        h.write32(fe_card_choice, 0);
        h.write32(fe_card_anim_count, c.frame_before);
        for (uint32_t i = 0; i < 12; ++i) h.write16(value_at(i), 0x1111 * (i + 1));
        h.write16(value_at(0), static_cast<uint16_t>(c.game));
        EXPECT_EQ(step(page), 0u);
        EXPECT_EQ(h.read32(fe_card_anim_count), c.frame_before + 1);
        EXPECT_EQ(static_cast<int16_t>(h.read16(value_at(6))), c.shown);
        for (uint32_t i = 1; i < 12; ++i) {
            if (i != 6) {
                EXPECT_EQ(h.read16(value_at(i)), 0x1111 * (i + 1)) << "value " << i;
            }
        }
        EXPECT_EQ(calls(), (std::vector<Call>{texts, panel, view}));
    }
}

TEST_F(CardPageStep, CountAnimationMovesTheCountsFromTheBaseByTheAmountsForChoiceOne) {
    const int16_t base[12] = {500, 10, 20, 30, 40, 50, 600, 60, 70, 80, 90, 100};
    const int16_t delta[12] = {7, 40, -1, 89, 90, -90, 7, 40, -1, 89, 90, -90};
    const uint32_t page = page_of(fe_step_count_animation);
    for (uint32_t frame : {1u, 2u, 45u, 89u, 90u}) {
        SCOPED_TRACE(frame);
        h.write32(fe_card_choice, 1);
        h.write32(fe_card_anim_count, frame - 1);
        for (uint32_t i = 0; i < 12; ++i) {
            h.write16(base_at(i), static_cast<uint16_t>(base[i]));
            h.write16(delta_at(i), static_cast<uint16_t>(delta[i]));
            h.write16(value_at(i), 0xEEEE);
        }
        EXPECT_EQ(step(page), 0u);
        EXPECT_EQ(h.read16(value_at(0)), 0xEEEEu) << "the single values stay";
        EXPECT_EQ(h.read16(value_at(6)), 0xEEEEu);
        for (uint32_t i = 1; i <= 5; ++i) {
            EXPECT_EQ(h.read16(value_at(i)), static_cast<uint16_t>(base[i] + static_cast<int16_t>(part(delta[i], frame))))
                << "game count " << i;
            EXPECT_EQ(h.read16(value_at(i + 6)),
                      static_cast<uint16_t>(base[i + 6] - static_cast<int16_t>(part(delta[i + 6], frame))))
                << "card count " << i;
        }
        EXPECT_EQ(calls(), (std::vector<Call>{texts, panel, view}));
    }
    // At frame 90 the values are the final ones exactly.
    EXPECT_EQ(static_cast<int16_t>(h.read16(value_at(1))), 50);
    EXPECT_EQ(static_cast<int16_t>(h.read16(value_at(7))), 20);
    EXPECT_EQ(static_cast<int16_t>(h.read16(value_at(5))), -40);
}

TEST_F(CardPageStep, CountAnimationEntersPage29FromFrame91AndStillDraws) {
    const uint32_t page = page_of(fe_step_count_animation);
    for (uint32_t before : {90u, 200u}) {
        SCOPED_TRACE(before);
        h.write32(fe_card_choice, 1);
        h.write32(fe_card_anim_count, before);
        for (uint32_t i = 0; i < 12; ++i) h.write16(value_at(i), 0x2222);
        EXPECT_EQ(step(page), 0u);
        EXPECT_EQ(h.read32(fe_card_anim_count), before + 1);
        EXPECT_EQ(calls(), (std::vector<Call>{enter(29, 1), texts, panel, view}));
        for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(h.read16(value_at(i)), 0x2222u);
    }
}

// ---- the two-choice selector ----

class CardSelector : public CardPageStep {
protected:
    void SetUp() override {
        CardPageStep::SetUp();
        h.remove_stand_in(fe_card_selector);
    }
    void pad(uint32_t phase, uint32_t repeat, uint32_t pressed, uint32_t held_only = 0) {
        h.write16(fe_fade_phase, phase);
        GuestRecord(h, gv_input)
            .set32(input_rec::repeat, repeat)
            .set32(input_rec::edge, pressed)
            .set32(input_rec::held, pressed | held_only);
    }
    uint32_t run() {
        h.clear_records();
        h.set_reg(reg::s0, 0x12345678);
        const uint32_t v0 = h.call(fe_card_selector);
        EXPECT_EQ(h.reg(reg::s0), 0x12345678u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        return v0;
    }
};

TEST_F(CardSelector, UpAndDownToggleTheChoiceWithASound) {
    struct Case {
        const char* what;
        uint32_t choice, repeat;
        uint32_t choice_after;
        bool sound;
    };
    const Case cases[] = {
        {"up from 0 wraps to 1", 0, pad_up, 1, true},
        {"up from 1", 1, pad_up, 0, true},
        {"down from 0", 0, pad_down, 1, true},
        {"down from 1 wraps to 0", 1, pad_down, 0, true},
        {"up and right together", 0, pad_up | pad_right, 0, false},
        {"up and down together", 1, pad_up | pad_down, 1, false},
        {"left", 0, pad_left, 0, false},
        {"nothing", 1, 0, 1, false},
        {"down from 5", 5, pad_down, 0, true},
        {"up from 5", 5, pad_up, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(fe_card_choice, c.choice);
        pad(1, c.repeat, 0);
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(h.read32(fe_card_choice), c.choice_after);
        const std::vector<Call> sound{{res_play_sound, {0}}};
        EXPECT_EQ(calls(), c.sound ? sound : std::vector<Call>{}) << text(calls());
        if (c.sound) {
            // The selector resumed after the sound through the wrapper of that return address.
            const uint32_t resume = c.repeat == pad_up ? 0x8013E344 : 0x8013E37C;
            EXPECT_NE(std::find(h.entries().begin(), h.entries().end(), resume), h.entries().end());
        }
    }
}

TEST_F(CardSelector, StartLeavesAndTheConfirmButtonPicksTheNextPage) {
    struct Case {
        const char* what;
        uint32_t choice;
        int16_t game, card;  // fe_card_value[0] and [6]
        uint32_t repeat, pressed, held_only;
        uint32_t v0;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"start", 0, 5, 5, 0, pad_start, 0, 1, {{res_play_sound, {1}}}},
        {"start and confirm together: start only", 1, 5, 5, 0, pad_start | pad_confirm, 0, 1, {{res_play_sound, {1}}}},
        {"confirm, choice 1", 1, 5, 9, 0, pad_confirm, 0, 0, {sound3, enter(40, 0)}},
        {"confirm, choice 0, card below game", 0, 5, 4, 0, pad_confirm, 0, 0, {sound3, enter(31, 0)}},
        {"confirm, choice 0, equal values", 0, 5, 5, 0, pad_confirm, 0, 0, {sound3, enter(49, 0)}},
        {"confirm, choice 0, card above game", 0, 5, 6, 0, pad_confirm, 0, 0, {sound3, enter(49, 0)}},
        {"confirm, choice 0, signed compare", 0, 5, -1, 0, pad_confirm, 0, 0, {sound3, enter(31, 0)}},
        {"up, then confirm with the new choice", 0, 5, 9, pad_up, pad_confirm, 0, 0,
         {{res_play_sound, {0}}, sound3, enter(40, 0)}},
        {"the other confirm button", 0, 5, 5, 0, 0x0040, 0, 0, {}},
        {"confirm held, not new", 0, 5, 5, 0, 0, pad_confirm | pad_start, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(fe_card_choice, c.choice);
        h.write16(value_at(0), static_cast<uint16_t>(c.game));
        h.write16(value_at(6), static_cast<uint16_t>(c.card));
        pad(1, c.repeat, c.pressed, c.held_only);
        EXPECT_EQ(run(), c.v0);
        EXPECT_EQ(calls(), c.calls) << text(calls());
    }
}

TEST_F(CardSelector, ReadsNoPadUnlessTheScreenIsSteady) {
    for (uint32_t phase : {0u, 2u, 0xFFFFu, 0x101u}) {
        SCOPED_TRACE(phase);
        h.write32(fe_card_choice, 0);
        pad(phase, pad_up, pad_start | pad_confirm);
        h.log_slots(true);
        EXPECT_EQ(run(), 0u);
        h.log_slots(false);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(h.read32(fe_card_choice), 0u);
        // Loads: only fe_fade_phase, no word of input_rec.
        for (const SlotCall& s : h.slot_log()) {
            if (std::string(s.name).rfind("load", 0) == 0) {
                EXPECT_FALSE(s.args[0] >= gv_input && s.args[0] < gv_input + 0x200) << s.text();
            }
        }
    }
}

// ---- the timer row ----

class CardTimerRow : public CardPageStep {
protected:
    static constexpr uint32_t kPackets = 0x80110000;
    static constexpr uint8_t kMarker = 0xCC;

    void SetUp() override {
        CardPageStep::SetUp();
        h.remove_stand_in(fe_card_timer_row);
        h.stand_in(res_wait_vsync, [this](Host& host) { host.ret(vsync_); }, "res_wait_vsync");
    }
    // Runs the timer row into buffer `buffer` with the vertical-blank count t.
    psxhost::Recorded<GpuPrim> run(uint32_t t, uint32_t stamp, uint32_t page, uint32_t buffer = 0) {
        vsync_ = t;
        h.write32(fe_card_page_stamp, stamp);
        h.write16(fe_card_page, page);
        h.write32(buf_index, buffer);
        h.fill(kPackets, 0x200, kMarker);
        h.write32(packet_ptr, kPackets);
        for (uint32_t b : {0u, 1u}) h.write32(ot_entry0(b), 0x00FFFFFF);
        h.clear_records();
        EXPECT_EQ(h.call(fe_card_timer_row), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 280);
        EXPECT_EQ(h.read32(ot_entry0(buffer ^ 1)), 0x00FFFFFFu) << "the other buffer is left alone";
        return walk_ot(h, ot_entry0(buffer), 1);
    }
    uint32_t vsync_ = 0;
};

// Which segments are lit (bit k) and their texture row.
struct Row {
    uint32_t lit = 0;
    uint8_t v = 0;
};
Row check_row(Host& h, const std::vector<GpuPrim>& prims) {
    Row row;
    EXPECT_EQ(prims.size(), 20u);
    if (prims.size() != 20) return row;
    for (uint32_t k = 0; k < 10; ++k) {
        // Drawn from the last segment down; each draw mode just before its sprite.
        const GpuPrim& mode = prims[2 * (9 - k)];
        const GpuPrim& sprite = prims[2 * (9 - k) + 1];
        const uint32_t p = 0x80110000 + 28 * k;
        SCOPED_TRACE(k);
        EXPECT_EQ(mode.kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(mode.packet, p + 20);
        EXPECT_EQ(mode.mode, 0x000209u);
        EXPECT_EQ(h.read8(p + 23), 1u);
        EXPECT_EQ(sprite.kind, GpuPrim::Kind::Sprite);
        EXPECT_EQ(sprite.packet, p);
        EXPECT_EQ(h.read8(p + 3), 4u);
        if (sprite.v.size() != 1) {
            ADD_FAILURE() << "sprite without its corner";
            continue;
        }
        EXPECT_EQ(sprite.v[0].x, static_cast<int16_t>(42 + 30 * k));
        EXPECT_EQ(sprite.v[0].y, 190);
        EXPECT_EQ(sprite.v[0].u, 120);
        EXPECT_EQ(sprite.w, 32);
        EXPECT_EQ(sprite.h, 32);
        EXPECT_EQ(sprite.clut, 0x3E27);
        if (sprite.code == 0x65) {
            row.lit |= 1u << k;
            EXPECT_EQ(h.read_bytes(p + 4, 3), (std::vector<uint8_t>{0xCC, 0xCC, 0xCC})) << "colour not written";
            if (row.lit == 1u << k) row.v = sprite.v[0].v;
            EXPECT_EQ(sprite.v[0].v, row.v);
        } else {
            EXPECT_EQ(sprite.code, 0x64);
            EXPECT_EQ(h.read_bytes(p + 4, 3), (std::vector<uint8_t>{48, 48, 48}));
            EXPECT_EQ(sprite.v[0].v, 0);
        }
    }
    return row;
}

TEST_F(CardTimerRow, SegmentKLightsOnPage21OnceMoreThan150TimesKPlusOneBlanksHavePassed) {
    struct Case {
        const char* what;
        uint32_t t, stamp, page;
        uint32_t lit;
    };
    const Case cases[] = {
        {"150 passed: still dim", 1000 + 150, 1000, 21, 0x000},
        {"151 passed", 1000 + 151, 1000, 21, 0x001},
        {"301 passed", 1000 + 301, 1000, 21, 0x003},
        {"1500 passed", 1000 + 1500, 1000, 21, 0x1FF},
        {"1501 passed", 1000 + 1501, 1000, 21, 0x3FF},
        {"another page", 1000 + 1501, 1000, 22, 0x000},
        {"page 21 in the high byte", 1000 + 1501, 1000, 0x1500, 0x000},
        {"stamp in the future", 1000, 2000, 21, 0x000},
        {"count wrapped past the sign", 0x80000100u, 0x7FFFFF00u, 21, 0x007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Row row = check_row(h, run(c.t, c.stamp, c.page));
        EXPECT_EQ(row.lit, c.lit);
        if (row.lit) {
            const int32_t r = static_cast<int32_t>(c.t) % 40;
            EXPECT_EQ(row.v, r >= 21 ? 32 : 0);
        }
    }
    EXPECT_EQ(calls(), (std::vector<Call>{{res_wait_vsync, {}}}));
    EXPECT_EQ(h.calls_to(res_wait_vsync).at(0).a[0], 0xFFFFFFFFu) << "asks for the count without waiting";
}

TEST_F(CardTimerRow, LitSegmentsBlinkBetweenTextureRowsEvery40Blanks) {
    struct Case {
        int32_t t;
        uint8_t v;
    };
    // r = t - 40 * trunc(t / 40): row 32 from r = 21 on.
    const Case cases[] = {{4000, 0}, {4020, 0}, {4021, 32}, {4039, 32}, {4040, 0}, {-19, 0}, {-1, 0}, {-21, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Row row = check_row(h, run(static_cast<uint32_t>(c.t), static_cast<uint32_t>(c.t - 2000), 21));
        EXPECT_EQ(row.lit, 0x3FFu);
        EXPECT_EQ(row.v, c.v);
    }
}

TEST_F(CardTimerRow, LinksIntoTheCurrentBuffersEntryZeroAndWritesTheFieldsInOrder) {
    // Something already linked at entry 0 of buffer 1 stays behind the row.
    GuestData(h, 0x80112000).u32(0x00FFFFFF | (1u << 24)).u32(0xE1000123);
    vsync_ = 5000;
    h.write32(fe_card_page_stamp, 0);
    h.write16(fe_card_page, 21);
    h.write32(buf_index, 1);
    h.fill(kPackets, 0x200, kMarker);
    h.write32(packet_ptr, kPackets);
    h.write32(ot_entry0(1), 0x00112000);
    h.write32(ot_entry0(0), 0x00FFFFFF);
    h.clear_records();
    h.call(fe_card_timer_row);
    const auto prims = walk_ot(h, ot_entry0(1), 1);
    ASSERT_EQ(prims.size(), 21u);
    EXPECT_EQ(prims.back().mode, 0x000123u);
    check_row(h, std::vector<GpuPrim>(prims.begin(), prims.end() - 1));
    EXPECT_EQ(h.read32(ot_entry0(0)), 0x00FFFFFFu);

    // The sprite's fields of the first segment, in the order written (the link words aside).
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(kPackets, kPackets + 20)) {
        if ((w.norm & 3) == 0 && w.width == 4) continue;  // the link (unaligned store of the tag)
        order.push_back(w.norm - kPackets);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 7, 14, 10, 8, 16, 18, 12, 13}));
}

// ---- a whole transfer through the real page entry ----

class CardTransfer : public CardPageStep {
protected:
    void SetUp() override {
        CardPageStep::SetUp();
        h.remove_stand_in(fe_card_page_enter);
        for (uint32_t k = 0; k < fe_card_page_count; ++k) h.write32(fe_card_enter_table + 4 * k, fe_enter_none);
        // Page 40 prepares the transfer and animates; 41 applies it; 29 loads the card's values.
        h.write32(fe_card_enter_table + 4 * (40 - 14), fe_enter_prepare);
        h.write32(fe_card_step_table + 4 * (40 - 14), fe_step_count_animation);
        h.write32(fe_card_enter_table + 4 * (41 - 14), fe_enter_apply);
        h.write32(fe_card_enter_table + 4 * (29 - 14), fe_enter_load_values);
        h.write32(gv_card_status + card_status_rec::data_ptr, 0x80158000);
    }
};

TEST_F(CardTransfer, TheGameTakesWhatFitsAndTheCardKeepsWhatTheScreenShows) {
    // Game counts 1..5 and the card's count block (count 1, 5, 4, 3, 2, kept, single).
    const uint16_t game[6] = {0, 60, 90, 10, 45, 20};
    const int32_t card_words[7] = {50, 30, 10, 30, 20, 0x1234, 777};
    GuestRecord main(h, gv_main);
    main.set16(0x813C, game[1]).set16(0x8154, game[2]).set16(0x8156, game[3]).set8(0x8E71, game[4]).set8(0x8E72, game[5]);
    h.write16(value_at(0), 300);
    for (uint32_t i = 1; i <= 5; ++i) h.write16(value_at(i), game[i]);
    for (uint32_t w = 0; w < 7; ++w) h.write32(gv_card_counts + 4 * w, static_cast<uint32_t>(card_words[w]));

    h.call(fe_card_page_enter, {29, 0});  // the card's values are shown
    h.write32(fe_card_choice, 1);         // the player takes the counts
    h.call(fe_card_page_enter, {40, 0});
    for (int frame = 1; frame <= 91; ++frame) step(40);
    EXPECT_EQ(h.read16(fe_card_page), 29u) << "frame 91 entered page 29";
    h.call(fe_card_page_enter, {41, 0});

    // Count 1: 60 + 50 > 100, takes 40; count 2: 90 + 20 > 99, takes 9 while the card gives
    // all 20; count 3: takes 30; count 4: capped by count 2's total 99, takes 10; count 5: by
    // count 3's total 40, takes 20.
    EXPECT_EQ(main.u16(0x813C), 100);
    EXPECT_EQ(main.u16(0x8154), 99);
    EXPECT_EQ(main.u16(0x8156), 40);
    EXPECT_EQ(main.u8(0x8E71), 55);
    EXPECT_EQ(main.u8(0x8E72), 40);
    const int32_t kept[7] = {10, 10, 0, 0, 0, 0x1234, 777};
    for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(static_cast<int32_t>(h.read32(gv_card_counts + 4 * w)), kept[w]) << w;
    // The shown values ended where the transfer left them, and page 29 kept them.
    const int16_t shown[12] = {300, 100, 99, 40, 55, 40, 777, 10, 0, 0, 0, 10};
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(static_cast<int16_t>(h.read16(value_at(i))), shown[i]) << i;
    EXPECT_EQ(h.read32(fe_card_anim_count), 0u);
}

}  // namespace
