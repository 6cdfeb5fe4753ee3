// The menu input steps of the front end, run from the frontend module in the reference
// host and driven by scripted pad input: the two-choice step 0x80139F08 and the card-menu
// input step 0x80139FC8. The confirm and cancel tests they call are the module's own; the
// page change 0x8013784C and the answer drawing 0x8013FFEC stand in, the resident sound
// and card-request routines are recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t two_choice = 0x80139F08;
constexpr uint32_t card_menu_input = 0x80139FC8;
constexpr uint32_t page_change = 0x8013784C;
constexpr uint32_t draw_answers = 0x8013FFEC;

constexpr uint32_t shoulder_l = 0x4, shoulder_r = 0x8;
constexpr uint32_t confirm = 0x20, cancel = 0x10;

uint32_t slot_state(unsigned k) { return gv_card_slots + card_slot_rec::size * k + card_slot_rec::state; }

class MenuInput : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(res_play_sound, 0, "res_play_sound");
        h.stand_in_value(res_card_request, 0, "res_card_request");
        h.stand_in_value(page_change, 0, "page change");
        h.stand_in_value(draw_answers, 0, "draw answers");
        h.write16(fe_fade_phase, 1);
    }

    // Runs `routine` once per pad frame (each written into input_rec first); the results.
    std::vector<int32_t> frames(uint32_t routine, const std::vector<PadFrame>& pad) {
        PadScript script(h, pad, PadScript::Apply::Manual);
        std::vector<int32_t> out;
        for (size_t i = 0; i < pad.size(); ++i) {
            script.apply_next();
            out.push_back(static_cast<int32_t>(h.call(routine)));
        }
        return out;
    }
    int32_t frame(uint32_t routine, PadFrame pad) { return frames(routine, {pad}).at(0); }

    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(res_play_sound)) out.push_back(c.a[0]);
        return out;
    }
    // Page changes as (page, arg) pairs.
    std::vector<std::pair<uint32_t, uint32_t>> pages() const {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const CallRecord& c : h.calls_to(page_change)) out.emplace_back(c.a[0], c.a[1]);
        return out;
    }
    int16_t word(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    void set_word(uint32_t addr, int32_t v) { h.write16(addr, static_cast<uint16_t>(v)); }

    void card_menu(int16_t index, std::vector<int16_t> enabled) {
        set_word(fe_slot_mode, 0);
        set_word(fe_menu_index, index);
        GuestData d(h, fe_item_enabled);
        for (int16_t e : enabled) d.s16(e);
    }
    void slot_choice(int16_t item, int16_t slot) {
        card_menu(item, {1, 1, 1, 1, 1});
        set_word(fe_slot_mode, 1);
        set_word(card_slot, slot);
    }
    // card_slot_rec.state of the four slots.
    void slot_states(std::vector<int16_t> states) {
        for (unsigned k = 0; k < states.size(); ++k) h.write16(slot_state(k), static_cast<uint16_t>(states[k]));
    }
};

// ---- two-choice step -------------------------------------------------------------------

TEST_F(MenuInput, TwoChoiceTogglesWithUpAndDownAndReportsTheConfirmedAnswer) {
    set_word(fe_choice_index, 0);
    const auto results = frames(two_choice, {repeat(pad_down), idle(), repeat(pad_up), repeat(pad_up), press(confirm)});
    EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 2}));
    EXPECT_EQ(word(fe_choice_index), 1);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 0, 0, 3}));
    // The cursor is drawn every frame on the answer held before that frame's input.
    std::vector<uint32_t> drawn;
    for (const CallRecord& c : h.calls_to(draw_answers)) drawn.push_back(c.a[0]);
    EXPECT_EQ(drawn, (std::vector<uint32_t>{0, 1, 1, 0, 1}));
    // Each return from a call came back in through the wrapper of its return point.
    const auto& entries = h.entries();
    for (uint32_t wrapper : {0x80139F24u, 0x80139F58u, 0x80139F80u, 0x80139F98u, 0x80139FA8u}) {
        EXPECT_NE(std::find(entries.begin(), entries.end(), wrapper), entries.end()) << std::hex << wrapper;
    }
}

TEST_F(MenuInput, TwoChoiceConfirmInTheFrameOfAMoveReturnsTheNewAnswerButDrawsTheOld) {
    set_word(fe_choice_index, 0);
    PadFrame f = repeat(pad_up);
    f.held |= confirm;
    f.edge |= confirm;
    EXPECT_EQ(frame(two_choice, f), 2);
    EXPECT_EQ(h.calls_to(draw_answers).at(0).a[0], 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 3}));
    // The sound of the move comes before the answer is stored.
    EXPECT_LT(h.calls_to(res_play_sound).at(0).seq, h.writes_in(fe_choice_index, fe_choice_index + 2).at(0).seq);
}

TEST_F(MenuInput, TwoChoiceTakesNoInputWhileFadingOrOnARepeatWordWithAnotherBit) {
    struct Case {
        const char* what;
        int16_t phase;
        PadFrame pad;
    };
    PadFrame up_and_other = repeat(pad_up);
    up_and_other.repeat |= 0x0040;
    PadFrame all = press(confirm);
    all.repeat = pad_down;
    const Case cases[] = {
        {"fading in", 0, all},
        {"fading out", 2, all},
        {"up with another bit", 1, up_and_other},
        {"right", 1, repeat(pad_right)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        set_word(fe_fade_phase, c.phase);
        set_word(fe_choice_index, 1);
        EXPECT_EQ(frame(two_choice, c.pad), 0);
        EXPECT_EQ(word(fe_choice_index), 1);
        EXPECT_TRUE(sounds().empty());
        ASSERT_EQ(h.calls_to(draw_answers).size(), 1u);  // still drawn
        EXPECT_EQ(h.calls_to(draw_answers)[0].a[0], 1u);
    }
}

// ---- card-menu input step: shoulder indicator --------------------------------------------

TEST_F(MenuInput, CardMenuKeepsTheShoulderIndicatorAndSoundsANewPress) {
    struct Case {
        const char* what;
        uint32_t held, edge;
        int16_t shoulder;
        bool sound;
    };
    const Case cases[] = {
        {"none", 0, 0, 0, false},
        {"0x4 newly pressed", shoulder_l, shoulder_l, 1, true},
        {"0x4 held", shoulder_l, 0, 1, false},
        {"0x8 newly pressed", shoulder_r, shoulder_r, 2, true},
        {"0x8 held", shoulder_r, 0, 2, false},
        {"both newly pressed", shoulder_l | shoulder_r, shoulder_l | shoulder_r, 1, true},
        {"both held, 0x8 newly pressed", shoulder_l | shoulder_r, shoulder_r, 1, false},
        {"edge without held", 0, shoulder_l, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        card_menu(1, {1, 1, 1, 1, 1});
        set_word(fe_shoulder_held, 7);
        EXPECT_EQ(frame(card_menu_input, PadFrame{c.held, c.edge, 0}), 0);
        EXPECT_EQ(word(fe_shoulder_held), c.shoulder);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{11} : std::vector<uint32_t>{});
    }
}

TEST_F(MenuInput, CardMenuTouchesNothingWhileFading) {
    for (int16_t phase : {0, 2, -1}) {
        SCOPED_TRACE(phase);
        h.clear_records();
        set_word(fe_fade_phase, phase);
        card_menu(0, {1, 1, 1, 1, 1});
        set_word(fe_shoulder_held, 2);
        PadFrame f = press(confirm | shoulder_l);
        f.repeat = pad_down;
        EXPECT_EQ(frame(card_menu_input, f), 0);
        EXPECT_TRUE(h.writes_in(0x80010000, 0x801F0000).empty());  // only the routine's own frame
        EXPECT_TRUE(h.calls().empty());
        EXPECT_EQ(word(fe_shoulder_held), 2);
    }
}

// ---- card-menu input step: item list -------------------------------------------------------

TEST_F(MenuInput, CardMenuCursorSkipsItemsThatAreNotEnabled) {
    struct Case {
        const char* what;
        std::vector<int16_t> enabled;
        int16_t from;
        uint32_t direction;
        int16_t to;
        std::vector<uint16_t> stored;  // every value written to fe_menu_index
    };
    const Case cases[] = {
        {"up wraps past the top", {1, -1, 1, -1, -1}, 0, pad_up, 2, {0xFFFF, 4, 3, 2}},
        {"down wraps past the bottom", {1, -1, 1, -1, -1}, 2, pad_down, 0, {3, 4, 5, 0}},
        {"up to the neighbour", {1, 1, 1, 1, 1}, 3, pad_up, 2, {2}},
        {"down to the neighbour", {1, 1, 1, 1, 1}, 3, pad_down, 4, {4}},
        {"only item 0: a full turn up", {1, -1, -1, -1, -1}, 0, pad_up, 0, {0xFFFF, 4, 3, 2, 1, 0}},
        {"a flag of 2 is not enabled", {1, 2, -1, -1, -1}, 0, pad_down, 0, {1, 2, 3, 4, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        card_menu(c.from, c.enabled);
        EXPECT_EQ(frame(card_menu_input, repeat(c.direction)), 0);
        EXPECT_EQ(word(fe_menu_index), c.to);
        std::vector<uint16_t> stored;
        for (const WriteRecord& w : h.writes_in(fe_menu_index, fe_menu_index + 2)) stored.push_back(static_cast<uint16_t>(w.value));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{0});
    }
}

// With no enabled item the search stops after one full turn of the list (the guest code
// searched for ever) and leaves the cursor where it was.
TEST_F(MenuInput, CardMenuSearchWithNoEnabledItemEndsAfterOneTurn) {
    for (uint32_t direction : {pad_up, pad_down}) {
        for (int16_t from : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << " from " << from);
            h.clear_records();
            card_menu(from, {-1, -1, -1, -1, -1});
            EXPECT_EQ(frame(card_menu_input, repeat(direction)), 0);
            EXPECT_FALSE(h.stopped()) << h.stop_reason();
            EXPECT_EQ(word(fe_menu_index), from);
            // Five steps, one of them past the end of the list with its extra store.
            EXPECT_EQ(h.writes_in(fe_menu_index, fe_menu_index + 2).size(), 6u);
            EXPECT_EQ(sounds(), std::vector<uint32_t>{0});
        }
    }
}

TEST_F(MenuInput, CardMenuMovesOnlyOnARepeatWordOfExactlyOneDirection) {
    for (uint32_t word_ : {pad_up | 0x0040u, pad_down | pad_up, pad_right, pad_left, 0u}) {
        SCOPED_TRACE(word_);
        h.clear_records();
        card_menu(2, {1, 1, 1, 1, 1});
        EXPECT_EQ(frame(card_menu_input, PadFrame{word_, 0, word_}), 0);
        EXPECT_EQ(word(fe_menu_index), 2);
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(MenuInput, CardMenuItemZeroConfirmedLeavesWithMinusFour) {
    card_menu(0, {1, 1, 1, 1, 1});
    EXPECT_EQ(frames(card_menu_input, {idle(), press(confirm)}), (std::vector<int32_t>{0, -4}));
    EXPECT_EQ(sounds(), std::vector<uint32_t>{3});
    EXPECT_EQ(word(fe_slot_mode), 0);
    EXPECT_TRUE(pages().empty());
}

TEST_F(MenuInput, CardMenuItemsOneToFourConfirmedOpenTheSlotChoiceOnSlotZero) {
    for (int16_t item : {1, 2, 3, 4}) {
        SCOPED_TRACE(item);
        h.clear_records();
        card_menu(item, {1, 1, 1, 1, 1});
        set_word(card_slot, 2);
        EXPECT_EQ(frame(card_menu_input, press(confirm)), 0);
        EXPECT_EQ(word(fe_slot_mode), 1);
        EXPECT_EQ(word(card_slot), 0);
        ASSERT_EQ(sounds(), std::vector<uint32_t>{3});
        // The slot mode is set before the sound, the slot after it.
        const uint64_t sound = h.calls_to(res_play_sound).at(0).seq;
        EXPECT_LT(h.writes_in(fe_slot_mode, fe_slot_mode + 2).at(0).seq, sound);
        EXPECT_GT(h.writes_in(card_slot, card_slot + 2).at(0).seq, sound);
    }
}

TEST_F(MenuInput, CardMenuIgnoresAConfirmOnAnIndexOutsideTheList) {
    for (int16_t index : {5, 9, -1}) {
        SCOPED_TRACE(index);
        h.clear_records();
        card_menu(index, {1, 1, 1, 1, 1});
        EXPECT_EQ(frame(card_menu_input, press(confirm)), 0);
        EXPECT_EQ(word(fe_slot_mode), 0);
        EXPECT_TRUE(sounds().empty());
    }
}

// ---- card-menu input step: slot choice -----------------------------------------------------

TEST_F(MenuInput, SlotChoiceMovesOverTheFourSlotsWithWrapAround) {
    struct Case {
        int16_t from;
        uint32_t direction;
        int16_t to;
    };
    for (const Case& c : {Case{0, pad_up, 3}, Case{3, pad_down, 0}, Case{2, pad_up, 1}, Case{1, pad_down, 2}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.direction);
        h.clear_records();
        slot_choice(2, c.from);
        EXPECT_EQ(frame(card_menu_input, repeat(c.direction)), 0);
        EXPECT_EQ(word(card_slot), c.to);
        EXPECT_EQ(sounds(), std::vector<uint32_t>{0});
        EXPECT_EQ(word(fe_slot_mode), 1);
    }
}

TEST_F(MenuInput, SlotChoiceCancelLeavesItAndWinsOverAConfirm) {
    slot_choice(2, 1);
    slot_states({0, 0, 0, 0});
    EXPECT_EQ(frame(card_menu_input, press(cancel | confirm)), 0);
    EXPECT_EQ(word(fe_slot_mode), 0);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{1});
    EXPECT_TRUE(pages().empty());
}

TEST_F(MenuInput, SlotChoiceConfirmActsOnTheItemForTheSelectedSlot) {
    struct Case {
        const char* what;
        int16_t item;
        int16_t state;     // card_slot_rec.state of the selected slot 3
        int16_t flag;      // fe_card_flag
        std::vector<uint32_t> sounds;
        std::vector<uint32_t> pages;
        bool request0;
    };
    const Case cases[] = {
        {"item 1 on a save", 1, 0, 0, {3}, {13}, false},
        {"item 1 on an empty slot, flag set", 1, -1, 1, {3}, {4}, false},
        {"item 1 on an empty slot, flag clear", 1, -1, 0, {3}, {6}, true},
        {"item 2 on a save", 2, 5, 0, {3}, {5}, false},
        {"item 2 on an empty slot", 2, -1, 0, {48}, {}, false},
        {"item 3 on a save", 3, 0, 0, {3}, {15}, false},
        {"item 3 on an empty slot", 3, -2, 1, {48}, {}, false},
        {"item 4 on a save", 4, 0x7FFF, 0, {3}, {7}, false},
        {"item 4 on an empty slot", 4, -1, 0, {48}, {}, false},
        {"item 0 in the slot choice", 0, 0, 0, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        slot_choice(c.item, 3);
        // The other slots say the opposite, so a wrong record would show.
        const int16_t other = c.state < 0 ? 0 : -1;
        slot_states({other, other, other, c.state});
        set_word(fe_card_flag, c.flag);
        EXPECT_EQ(frame(card_menu_input, press(confirm)), 0);
        EXPECT_EQ(sounds(), c.sounds);
        std::vector<uint32_t> got;
        for (auto [page, arg] : pages()) {
            got.push_back(page);
            EXPECT_EQ(arg, 0u);
        }
        EXPECT_EQ(got, c.pages);
        const auto requests = h.calls_to(res_card_request);
        ASSERT_EQ(requests.size(), c.request0 ? 1u : 0u);
        if (c.request0) {
            EXPECT_EQ(requests[0].a[0], 0u);
            EXPECT_EQ(requests[0].a[1], 0u);
            EXPECT_LT(requests[0].seq, h.calls_to(page_change).at(0).seq);
        }
        if (!c.sounds.empty() && !c.pages.empty()) {
            EXPECT_LT(h.calls_to(res_play_sound)[0].seq, h.calls_to(page_change)[0].seq);
        }
        EXPECT_EQ(word(fe_slot_mode), 1);  // a refusal keeps the choice open; a page change rebuilds the menu
        EXPECT_EQ(word(card_slot), 3);
    }
}

// A whole choice, frame by frame: down to item 2, open the slot choice, down to slot 1,
// confirm; the slot holds a save, so the card moves to page 5.
TEST_F(MenuInput, CardMenuScriptedFromItemListToPageChange) {
    card_menu(0, {1, -1, 1, -1, -1});
    slot_states({-1, 0, -1, -1});
    set_word(fe_shoulder_held, 0);
    const auto results = frames(card_menu_input,
                                {repeat(pad_down), hold(shoulder_r), press(confirm), idle(), repeat(pad_down),
                                 press(confirm)});
    EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 3, 0, 3}));
    EXPECT_EQ(pages(), (std::vector<std::pair<uint32_t, uint32_t>>{{5, 0}}));
    EXPECT_EQ(word(fe_menu_index), 2);
    EXPECT_EQ(word(card_slot), 1);
    EXPECT_EQ(word(fe_shoulder_held), 0);  // the last frame holds no shoulder button
}

}  // namespace
