// The HUD (0x8013B14C) and its life icon (0x8013B444), run from the playfield module: the
// score limit, the best score raised and shown unsigned, the eight-digit texts with their
// labels, styles and places (recorded through test-side text routines), the life icons
// on guest memory, and one frame with the module's own text routines on the packets.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/playfield/glyph_fixture.h"

namespace pftest {
namespace {

constexpr uint32_t score_max = 99999999;
constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t best = gv_play + play_rec::best_score;

struct Text {
    uint32_t routine;             // draw_text_12 or draw_text_8
    uint32_t style;               // the style selected last
    uint32_t x, y;
    std::string text;             // the string, or the label's address in hex
    bool operator==(const Text& o) const {
        return routine == o.routine && style == o.style && x == o.x && y == o.y && text == o.text;
    }
};
std::ostream& operator<<(std::ostream& os, const Text& t) {
    return os << (t.routine == draw_text_12 ? "big" : "small") << " s" << t.style << " (" << t.x << "," << t.y
              << ") " << t.text;
}

class HudPanel : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        h.fill(gv_slots, slot_rec::size * 2, 0);
        h.write32(best, 0);
    }
    // The text routines as recorders: each drawn string with the style selected before it.
    void record_texts() {
        h.stand_in(set_text_style, [this](Host& host) { style = host.arg(0); }, "func_80138350");
        for (uint32_t pc : {draw_text_12, draw_text_8}) {
            h.stand_in(
                pc,
                [this, pc](Host& host) {
                    EXPECT_EQ(host.arg(3), 0x808080u);
                    const uint32_t a2 = host.arg(2);
                    texts.push_back({pc, style, host.arg(0), host.arg(1),
                                     a2 == 0x1F800000 ? host.read_string(a2) : hex8(a2)});
                },
                "text");
        }
    }
    void set_slot(uint32_t i, uint32_t state, uint32_t lives, uint32_t score) {
        h.write8(slot(i) + slot_rec::state, state);
        h.write16(slot(i) + slot_rec::lives, lives);
        h.write32(slot(i) + slot_rec::score, score);
    }
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (const Text& t : texts)
            if (t.routine == draw_text_12) out.push_back(t.text);
        return out;
    }
    // The life icons hanging from the entry, in building order: their x (y checked 36).
    std::vector<int> icons() {
        std::vector<int> xs;
        auto c = chain();
        for (auto it = c.rbegin(); it != c.rend(); ++it) {
            const uint32_t p = *it;
            if (h.read8(p + 11) != 0x65) continue;
            EXPECT_EQ(h.read8(p + 3), 5u);
            EXPECT_EQ(h.read32(p + 4), 0xE100020Fu);
            EXPECT_EQ(h.read16(p + 14), 36u);
            EXPECT_EQ(h.read32(p + 16), 0x3A7F40A0u);
            EXPECT_EQ(h.read32(p + 20), 0x00200020u);
            xs.push_back(static_cast<int16_t>(h.read16(p + 12)));
        }
        return xs;
    }
    uint32_t style = 0xFFFF;
    std::vector<Text> texts;
};

TEST_F(HudPanel, DrawsBothScoresAndTheBestWithTheirLabelsInTheirStylesAndPlaces) {
    record_texts();
    set_slot(0, 0, 0, 1234);
    set_slot(1, 0, 0, 7);
    h.write32(best, 50000);
    h.call(hud_panel);
    EXPECT_EQ(texts, (std::vector<Text>{{draw_text_12, 0, 16, 26, "00001234"},
                                        {draw_text_8, 1, 34, 18, hex8(gv_score1_label)},
                                        {draw_text_12, 1, 262, 26, "00000007"},
                                        {draw_text_8, 0, 280, 18, hex8(gv_score2_label)},
                                        {draw_text_12, 2, 144, 26, "00050000"},
                                        {draw_text_8, 2, 152, 18, hex8(gv_hud_high_label)}}));
    EXPECT_EQ(h.read8(0x1F800008), 0u);
    EXPECT_EQ(h.read32(kPacketPtr), kPackets) << "no slot in use: no icon";
}

TEST_F(HudPanel, ScoresAreKeptBelowTheLimitAndTheBestRisesToTheLargerScore) {
    record_texts();
    struct Case {
        uint32_t score0, score1, best_before;
        uint32_t stored0, stored1, best_after;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, score_max, 5000, 0, score_max, score_max, {"00000000", "99999999", "99999999"}},
        {score_max + 1, 0xFFFFFFFF, 0, score_max, score_max, score_max, {"99999999", "99999999", "99999999"}},
        {0x90000000, 3, 0, score_max, 3, score_max, {"99999999", "00000003", "99999999"}},
        {500, 900, 700, 500, 900, 900, {"00000500", "00000900", "00000900"}},
        {1234, 0, 5000, 1234, 0, 5000, {"00001234", "00000000", "00005000"}},
        // A best above the limit (never stored by play) shows its low eight digits, unsigned.
        {1, 2, 0x80000000, 1, 2, 0x80000000, {"00000001", "00000002", "47483648"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score0) + " " + std::to_string(c.score1) + " " + std::to_string(c.best_before));
        texts.clear();
        set_slot(0, 1, 0, c.score0);
        set_slot(1, 1, 0, c.score1);
        h.write32(best, c.best_before);
        h.call(hud_panel);
        EXPECT_EQ(h.read32(slot(0) + slot_rec::score), c.stored0);
        EXPECT_EQ(h.read32(slot(1) + slot_rec::score), c.stored1);
        EXPECT_EQ(h.read32(best), c.best_after);
        EXPECT_EQ(numbers(), c.shown);
    }
}

TEST_F(HudPanel, LifeIconsForEachSlotInUseUpToItsSpareShips) {
    record_texts();
    struct Case {
        uint32_t state0, lives0, state1, lives1;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {3, 3, 2, 2, {16, 40, 64, 336, 312}},
        {1, 1, 3, 3, {16, 336, 312, 288}},
        {0, 3, 3, 0, {}},                          // slot 0 out of play, slot 1 no spare ship
        {3, 0xFFFF, 3, 0x8000, {}},                // negative counts
        {3, 5, 0, 5, {16, 40, 64, 88, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xs.size());
        reset_frame();
        set_slot(0, c.state0, c.lives0, 0);
        set_slot(1, c.state1, c.lives1, 0);
        h.call(hud_panel);
        EXPECT_EQ(icons(), c.xs);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 24 * static_cast<uint32_t>(c.xs.size()));
        EXPECT_EQ(h.read32(kOtWord) & 0xFF000000u, kOtWordTop);
    }
}

TEST_F(HudPanel, ALifeIconIsOnePacketLinkedAtTheHeadOfTheEntry) {
    h.write32(kOtWord, kOtWordTop | 0x123456);
    h.call(draw_life_icon, {0x1234, static_cast<uint32_t>(-5)});
    EXPECT_EQ(h.read32(kPackets), 0x05123456u) << "five words, then the entry's old link";
    EXPECT_EQ(h.read32(kOtWord), kOtWordTop | (kPackets & 0xFFFFFF));
    EXPECT_EQ(h.read_bytes(kPackets + 4, 20),
              (std::vector<uint8_t>{0x0F, 0x02, 0x00, 0xE1, 0xCC, 0xCC, 0xCC, 0x65, 0x34, 0x12, 0xFB, 0xFF, 0xA0,
                                    0x40, 0x7F, 0x3A, 0x20, 0x00, 0x20, 0x00}))
        << "the colour bytes are not written";
    EXPECT_EQ(h.read32(kPacketPtr), kPackets + 24);
}

TEST_F(HudPanel, AFrameWithTheModulesTextRoutinesLinksEveryGlyphAndIconIntoTheEntry) {
    h.write_string(gv_score1_label, "P1");
    h.write_string(gv_score2_label, "P2");
    h.write_string(gv_hud_high_label, "HI");
    set_slot(0, 3, 2, 120);
    set_slot(1, 0, 3, 0);
    h.write32(best, 90);
    h.call(hud_panel);
    const auto prims = walk_ot(h, kOtWord, 1);
    size_t digits = 0, letters = 0, icons_drawn = 0;
    psxhost::Recorded<int> big_xs{"the big digits' x"};
    for (const GpuPrim& p : prims) {
        if (p.kind != GpuPrim::Kind::Sprite) continue;
        if (p.code == 0x65) {
            ++icons_drawn;
        } else if (p.w == 12) {
            ++digits;
            if (p.v[0].y == 26) big_xs.push_back(p.v[0].x);
        } else {
            ++letters;
        }
    }
    EXPECT_EQ(digits, 24u);
    EXPECT_EQ(letters, 6u);
    EXPECT_EQ(icons_drawn, 2u);
    EXPECT_EQ(h.read32(best), 120u);
    ASSERT_EQ(big_xs.size(), 24u);
    std::sort(big_xs.begin(), big_xs.end());
    EXPECT_EQ(big_xs.front(), 16);
    EXPECT_EQ(big_xs.back(), 262 + 7 * 12);
    EXPECT_EQ(h.read32(kPacketPtr), kPackets + 24u * (24 + 6 + 2));
}

}  // namespace
}  // namespace pftest
