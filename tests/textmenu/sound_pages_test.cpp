// The sound test screen's two sound test pages (0x80136698 and 0x8013684C): their fixed
// lines, the start button back to the main page, the sound id stepped with its wraps, the
// second page's audio parameter toggle, the plays whose results are kept, the select hook,
// and the status line printed from the values res_get_sound_info gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textmenu_fixture.h"

namespace tmtest {
namespace {

struct Page {
    uint32_t pc;
    uint32_t info;               // its sound_info_rec
    int32_t first, last;         // its sound ids
    uint32_t play_image;         // play_result as the guest image holds it
    std::vector<std::string> fixed;   // its fixed lines as printed
};
const Page kPages[2] = {
    {kSoundPage1, gv_sound_info1, 0, 171, kPlayImage1,
     {"130,70 SOUND TEST 1", "130,196 UP DOWN: ID", "130,210 START: MENU"}},
    {kSoundPage2, gv_sound_info2, 172, 196, kPlayImage2,
     {"130,70 SOUND TEST 2", "130,180 R1: REVERB", "130,196 UP DOWN: ID", "130,210 START: MENU"}},
};

std::string status_text(uint32_t id, uint32_t a, uint32_t b, uint32_t play) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "130,130 %d %x %x %d", static_cast<int>(id), a, b, static_cast<int>(play));
    return buf;
}

class SoundPages : public TextMenuTest {
protected:
    // One call of page p with the id and pads given; the status line's values come from
    // res_get_sound_info as (id * 3, id + 0x700).
    uint32_t run_page(const Page& p, uint32_t id, uint32_t held, uint32_t edge, uint32_t repeat) {
        h.write32(gv_menu_page, p.pc == kSoundPage1 ? 1 : 2);
        h.write32(gv_sound_id, id);
        audio->sound_info = [](uint32_t i) { return AudioService::SoundInfo{i * 3, i + 0x700}; };
        pad(held, edge, repeat);
        return h.call(p.pc);
    }
};

TEST_F(SoundPages, OneButtonActsThenTheStatusLine) {
    constexpr uint32_t U = pad_up, D = pad_down, Q = button_square, C = button_circle, SEL = button_select;
    struct Case {
        const char* name;
        int page;                 // 0: first, 1: second
        uint32_t id;
        uint32_t repeat;
        uint32_t id_after;
        std::vector<uint32_t> sounds;
        bool plays;               // play_result takes the last sound's result
        bool hook;
    };
    const Case cases[] = {
        {"first: nothing", 0, 40, 0, 40, {}, false, false},
        {"first: up on 0 wraps", 0, 0, U, 171, {0}, false, false},
        {"first: up on 1", 0, 1, U, 0, {0}, false, false},
        {"first: down on 171 wraps", 0, 171, D, 0, {0}, false, false},
        {"first: down on 170", 0, 170, D, 171, {0}, false, false},
        {"first: square plays the id", 0, 40, Q, 40, {40}, true, false},
        {"first: circle plays the id", 0, 41, C, 41, {41}, true, false},
        {"first: up and square: only up", 0, 40, U | Q, 39, {0}, false, false},
        {"first: down and circle: only down", 0, 40, D | C, 41, {0}, false, false},
        {"first: square and select: only the play", 0, 40, Q | SEL, 40, {40}, true, false},
        {"first: select", 0, 40, SEL, 40, {}, false, true},
        {"first: R1 does nothing", 0, 40, button_r1, 40, {}, false, false},
        {"second: up on 172 wraps", 1, 172, U, 196, {0}, false, false},
        {"second: up on 173", 1, 173, U, 172, {0}, false, false},
        {"second: down on 196 wraps", 1, 196, D, 172, {0}, false, false},
        {"second: down on 195", 1, 195, D, 196, {0}, false, false},
        {"second: circle plays the id", 1, 180, C, 180, {180}, true, false},
        {"second: select", 1, 180, SEL, 180, {}, false, true},
        {"second: R1 and square: only R1", 1, 180, button_r1 | Q, 180, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const Page& p = kPages[c.page];
        audio->play_results = {0xFFFFFFF3};
        EXPECT_EQ(run_page(p, c.id, 0, 0, c.repeat), 0u);
        EXPECT_EQ(h.read32(gv_sound_id), c.id_after);
        EXPECT_EQ(audio->played, c.sounds);
        const uint32_t play = c.plays ? 0xFFFFFFF3 : p.play_image;
        EXPECT_EQ(h.read32(p.info + sound_info_rec::play_result), play);
        EXPECT_EQ(audio->select_hooks, c.hook ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
        EXPECT_EQ(h.read32(gv_menu_page), c.page == 0 ? 1u : 2u);
        EXPECT_TRUE(audio->stops.empty());
        // The status line: the values of the id as it is after the button.
        EXPECT_EQ(audio->info_ids, std::vector<uint32_t>{c.id_after});
        std::vector<std::string> want = p.fixed;
        want.push_back(status_text(c.id_after, c.id_after * 3, c.id_after + 0x700, play));
        EXPECT_EQ(printed(TextService::Output::Printf), want);
        const auto lines = text->printed(TextService::Output::Printf);
        EXPECT_EQ(lines.back().format, tm_fmt_status);
        const CallRecord info = h.calls_to(res_get_sound_info).at(0);
        EXPECT_EQ(info.a[1], p.info + sound_info_rec::value_a);
        EXPECT_EQ(info.a[2], p.info + sound_info_rec::value_b);
        EXPECT_EQ(h.read32(p.info + sound_info_rec::value_a), c.id_after * 3);
        EXPECT_EQ(h.read32(p.info + sound_info_rec::value_b), c.id_after + 0x700);
        // The other page's record is left alone.
        const uint32_t other = kPages[1 - c.page].info;
        EXPECT_EQ(h.read32(other + sound_info_rec::value_a), 0xEEEE0000u);
        EXPECT_EQ(h.read32(other + sound_info_rec::play_result), kPages[1 - c.page].play_image);
        EXPECT_EQ(audio->params.size(), c.page == 1 && (c.repeat & button_r1) != 0 ? 1u : 0u);
    }
}

TEST_F(SoundPages, StartGoesBackToTheMainPageWithoutTheStatusLine) {
    struct Case {
        int page;
        uint32_t held, edge, repeat;
        bool leaves;
    };
    const Case cases[] = {
        {0, button_start, button_start, pad_up, true},
        {1, button_start, button_start, button_r1, true},
        {0, button_start, 0, 0, false},
        {1, 0, button_start, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.held << " " << c.edge);
        fresh();
        const Page& p = kPages[c.page];
        h.write32(gv_sound_flag, 1);
        EXPECT_EQ(run_page(p, 180, c.held, c.edge, c.repeat), 0u);
        if (!c.leaves) {
            EXPECT_EQ(h.read32(gv_menu_page), c.page == 0 ? 1u : 2u);
            EXPECT_EQ(text->lines.size(), p.fixed.size() + 1);
            continue;
        }
        EXPECT_EQ(h.read32(gv_menu_page), 0u);
        EXPECT_EQ(audio->played, std::vector<uint32_t>{2});
        EXPECT_EQ(audio->stops, c.page == 1 ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        EXPECT_TRUE(audio->params.empty()) << "leaving with the flag set sets no parameter";
        EXPECT_EQ(h.read32(gv_sound_id), 180u);
        EXPECT_EQ(h.read32(gv_sound_flag), 1u);
        EXPECT_EQ(printed(TextService::Output::Printf), p.fixed);
        EXPECT_TRUE(audio->info_ids.empty());
    }
}

TEST_F(SoundPages, R1SetsTheAudioParameterByTheFlagThenTogglesIt) {
    struct Case {
        uint32_t flag, param, flag_after;
    };
    const Case cases[] = {{0, 0, 1}, {1, 48, 0}, {5, 48, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        fresh();
        h.write32(gv_sound_flag, c.flag);
        EXPECT_EQ(run_page(kPages[1], 180, 0, 0, button_r1), 0u);
        ASSERT_EQ(audio->params.size(), 1u);
        EXPECT_EQ(audio->params[0].a0, 127u);
        EXPECT_EQ(audio->params[0].a1, c.param);
        EXPECT_EQ(h.read32(gv_sound_flag), c.flag_after);
        EXPECT_TRUE(audio->played.empty());
        EXPECT_EQ(audio->info_ids, std::vector<uint32_t>{180}) << "then the status line";
    }
}

}  // namespace
}  // namespace tmtest
