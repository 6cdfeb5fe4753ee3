// The playfield's typing text box (open 0x801380E0, step and draw 0x80138110) and its
// on-screen messages (add 0x8013825C, draw 0x801382C0, reset 0x801380B4), run with the
// module's real string drawers and the host's one-shot sound stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/playfield/routines.h"
#include "glyph_fixture.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"

namespace {

using namespace pftest;
constexpr uint32_t kLine = 0x1F800000;
constexpr uint32_t kText = 0x80100200, kText2 = 0x80100240;
constexpr uint32_t box(uint32_t f) { return gv_text_box + f; }
constexpr uint32_t message(uint32_t i, uint32_t f) { return gv_messages + message_rec::size * i + f; }

class TextBox : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        audio = install_audio_services(h);
    }
    std::shared_ptr<AudioService> audio;

    // What one step of the box did.
    struct Step {
        std::string line;        // the scratchpad line drawn ("" when nothing was drawn)
        bool drawn = false;
        bool sound = false;
        int16_t state = 0;
    };
    Step step(uint32_t frame) {
        h.write32(kFrameCount, frame);
        reset_frame();
        h.fill(kLine, 32, 0xEE);
        const size_t sounds = audio->played.size();
        const size_t draws = h.calls_to(draw_text_12).size();
        h.call(step_text_box);
        Step s;
        s.drawn = h.calls_to(draw_text_12).size() > draws;
        if (s.drawn) s.line = h.read_string(kLine, 64);
        s.sound = audio->played.size() > sounds;
        if (s.sound) {
            EXPECT_EQ(audio->played.back(), 0xA4u);
        }
        s.state = static_cast<int16_t>(h.read16(box(text_box_rec::state)));
        return s;
    }
    void open(const std::string& text, int hold, uint32_t style_index = 2, uint32_t at = kText) {
        h.write_string(at, text);
        h.call(set_text_style, {style_index});
        h.call(open_text_box, {0x9C, 0x70, at, static_cast<uint32_t>(hold)});
    }
};

// A 7-character text held 100 steps, counted in calls from the opening one; the frame
// counter follows the calls, so the cursor shows in calls whose bit 2 is set.
TEST_F(TextBox, TypesHoldsAndErasesASevenCharacterText) {
    open("ABCDEFG", 100);
    psxhost::Recorded<Step> steps{"the steps of the box"};
    for (uint32_t call = 0; call <= 130; ++call) steps.push_back(step(call));
    for (uint32_t call = 0; call <= 130; ++call) {
        SCOPED_TRACE(call);
        const Step& s = steps[call];
        size_t shown = 0;
        if (call <= 100) shown = std::min<size_t>(call / 8, 7);
        else if (call <= 127) {
            const int count = 101 - 4 * static_cast<int>(call - 101);   // 101, 97, ... -3
            shown = count > 0 ? std::min<size_t>(static_cast<size_t>(count) / 8, 7) : 0;
        }
        if (call > 127) {
            EXPECT_FALSE(s.drawn);
            EXPECT_EQ(s.state, 0);
            continue;
        }
        ASSERT_TRUE(s.drawn);
        std::string expected = std::string("ABCDEFG").substr(0, shown);
        if (call & 4) expected += 'c';
        EXPECT_EQ(s.line, expected);
        EXPECT_EQ(s.sound, call <= 56 && call % 8 == 0);
        EXPECT_EQ(s.state, call < 100 ? 1 : call < 127 ? -1 : 0);
    }
    EXPECT_EQ(audio->played.size(), 8u);
    // The box's style stays selected for whatever draws next; the drawer got the box's place.
    EXPECT_EQ(h.read16(gv_text_style), 0x3CB7u);
    const auto draws = h.calls_to(draw_text_12);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().a[0], 0x9Cu);
    EXPECT_EQ(draws.back().a[1], 0x70u);
    EXPECT_EQ(draws.back().a[2], kLine);
    EXPECT_EQ(draws.back().a[3], 0x808080u);
}

TEST_F(TextBox, ABoxHeldZeroStepsOrLessClosesInItsThirdCall) {
    for (int hold : {0, -5}) {
        SCOPED_TRACE(hold);
        audio->played.clear();
        open("AB", hold);
        const Step first = step(4);
        EXPECT_EQ(first.line, "c");
        EXPECT_TRUE(first.sound);
        EXPECT_EQ(first.state, -1);
        const Step second = step(5);
        EXPECT_EQ(second.line, "c");
        EXPECT_FALSE(second.sound);
        EXPECT_EQ(second.state, -1);
        const Step third = step(0);
        EXPECT_EQ(third.line, "");
        EXPECT_TRUE(third.drawn);
        EXPECT_EQ(third.state, 0);
        EXPECT_FALSE(step(4).drawn);
    }
}

TEST_F(TextBox, OpeningAgainWhileErasingRestartsWithTheNewTextAndStyle) {
    open("ABCDEFG", 20, 2);
    for (uint32_t call = 0; call < 25; ++call) step(0);
    ASSERT_EQ(static_cast<int16_t>(h.read16(box(text_box_rec::state))), -1);
    open("XY", 100, 0, kText2);
    EXPECT_EQ(h.read16(box(text_box_rec::steps)), 0u);
    EXPECT_EQ(h.read16(box(text_box_rec::style)), 0x3C37u);
    for (uint32_t call = 0; call < 8; ++call) EXPECT_EQ(step(0).line, "");
    EXPECT_EQ(step(0).line, "X");
    EXPECT_EQ(glyphs_built().at(0).clut, 0x3C37u);
}

// A closed box neither draws nor sounds nor counts.
TEST_F(TextBox, AClosedBoxDoesNothing) {
    h.call(reset_texts);
    h.write16(box(text_box_rec::steps), 0x1234);
    h.write16(gv_text_style, 0x3C77);
    const Step s = step(4);
    EXPECT_FALSE(s.drawn);
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(h.read16(box(text_box_rec::steps)), 0x1234u);
    EXPECT_EQ(h.read16(gv_text_style), 0x3C77u);
}

class Messages : public TextBox {
protected:
    void add(int x, int y, uint32_t text, uint32_t k) {
        h.call(add_message, {static_cast<uint32_t>(x), static_cast<uint32_t>(y), text, k});
    }
    int16_t frames(uint32_t i) { return static_cast<int16_t>(h.read16(message(i, message_rec::frames))); }
    // Messages drawn by one call of the draw: their x in drawing-call order.
    psxhost::Recorded<int> draw() {
        reset_frame();
        const size_t before = h.calls_to(draw_text_8).size();
        h.call(draw_messages);
        psxhost::Recorded<int> xs{"the x of each message drawn"};
        const auto calls = h.calls_to(draw_text_8);
        for (size_t i = before; i < calls.size(); ++i) xs.push_back(static_cast<int>(calls[i].a[0]));
        return xs;
    }
};

TEST_F(Messages, ResetFreesEveryEntryAndClosesTheBox) {
    h.write_string(kText, "A");
    for (uint32_t i = 0; i < 6; ++i) {
        h.write16(message(i, message_rec::frames), 60 - i);
        h.write16(message(i, message_rec::x), 10 * i);
    }
    h.write16(box(text_box_rec::state), 1);
    h.write16(box(text_box_rec::steps), 33);
    h.clear_records();
    h.call(reset_texts);
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(frames(i), 0);
        EXPECT_EQ(h.read16(message(i, message_rec::x)), 10 * i);
    }
    EXPECT_EQ(h.read16(box(text_box_rec::state)), 0u);
    EXPECT_EQ(h.read16(box(text_box_rec::steps)), 33u);
    // The box first, then the entries from the last to the first.
    const auto w = h.writes();
    ASSERT_EQ(w.size(), 7u);
    EXPECT_EQ(w[0].addr, box(text_box_rec::state));
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(w[1 + i].addr, message(5 - i, message_rec::frames));
}

TEST_F(Messages, AddTakesTheFirstFreeEntryOrDropsTheMessage) {
    h.call(reset_texts);
    h.write_string(kText, "AB");
    for (int i = 0; i < 6; ++i) add(10 * i, 20, kText, static_cast<uint32_t>(i & 1));
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames(i), 60);
        EXPECT_EQ(h.read16(message(i, message_rec::x)), 10 * i);
        EXPECT_EQ(h.read16(message(i, message_rec::y)), 20u);
        EXPECT_EQ(h.read32(message(i, message_rec::text)), kText);
        EXPECT_EQ(h.read16(message(i, message_rec::style)), (i & 1) ? 0x3C37u : 0x3C77u);
    }
    h.clear_records();
    add(99, 99, kText2, 0);                           // a seventh: dropped
    EXPECT_TRUE(h.writes().empty());
    // Entry 0 ran out while the others still show (0 or below is free): the next goes there.
    for (int16_t left : {0, -3}) {
        h.write16(message(0, message_rec::frames), static_cast<uint16_t>(left));
        add(77, 5, kText2, 1);
        EXPECT_EQ(frames(0), 60);
        EXPECT_EQ(h.read16(message(0, message_rec::x)), 77u);
        EXPECT_EQ(h.read32(message(0, message_rec::text)), kText2);
    }
}

TEST_F(Messages, AMessageIsDrawnOnSixtyConsecutiveCalls) {
    h.call(reset_texts);
    h.write_string(kText, "AB");
    h.write_string(kText2, "7");
    EXPECT_TRUE(draw().empty());
    add(40, 50, kText, 0);
    int shown = 0;
    for (int call = 0; call < 70; ++call) {
        if (call == 30) add(80, 90, kText2, 1);       // added between two draws
        const auto xs = draw();
        if (call < 60) {
            ASSERT_FALSE(xs.empty()) << call;
            EXPECT_EQ(xs.front(), 40) << call;
            ++shown;
        }
        const bool second = call >= 30 && call < 90;
        EXPECT_EQ(xs.size(), (call < 60 ? 1u : 0u) + (second ? 1u : 0u)) << call;
    }
    EXPECT_EQ(shown, 60);
    // The draw put the entry's place, text and colour into the drawer's call and left the
    // last entry's style selected.
    const auto last = h.calls_to(draw_text_8).back();
    EXPECT_EQ(last.a[0], 80u);
    EXPECT_EQ(last.a[1], 90u);
    EXPECT_EQ(last.a[2], kText2);
    EXPECT_EQ(last.a[3], 0x808080u);
    EXPECT_EQ(h.read16(gv_text_style), 0x3C37u);
    EXPECT_EQ(glyphs_built().at(0).clut, 0x3C37u);
}

// The entries' places are signed halfwords; both messages' glyphs go to the one entry, the
// later entry's first.
TEST_F(Messages, EntriesAreDrawnInIndexOrderAtSignedPlaces) {
    h.call(reset_texts);
    h.write_string(kText, "A");
    h.write_string(kText2, "B");
    add(-8, -2, kText, 0);
    add(200, 30, kText2, 1);
    reset_frame();
    h.call(draw_messages);
    const auto g = glyphs_built();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].x, -8);
    EXPECT_EQ(g[0].y, -2);
    EXPECT_EQ(g[0].clut, 0x3C77u);
    EXPECT_EQ(g[1].x, 200);
    EXPECT_EQ(g[1].clut, 0x3C37u);
    EXPECT_EQ(chain().front(), kPackets + 24);
}

}  // namespace
