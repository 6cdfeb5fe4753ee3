// The sound test screen run as a whole from its root over real frames, with the pads
// scripted frame by frame: the main page to the first sound test page (ids wrapping both
// ways, a play) and back, the file list stepped and the second sound test page opened after
// its file load (R1 toggling the audio parameter, ids wrapping both ways), back with the
// audio stopped, and out with start on item 0 (game mode 3, that frame not presented).
// Every routine is the module's own; the resident program is the host library's.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/testing/pad_script.h"
#include "textmenu_fixture.h"

namespace tmtest {
namespace {

std::string status_text(uint32_t id, uint32_t play) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "130,130 %d %x %x %d", static_cast<int>(id), 0x1000 + id, 0x2000 + id,
                  static_cast<int>(play));
    return buf;
}

using ScreenFlow = TextMenuTest;

TEST_F(ScreenFlow, FromTheMainPageThroughBothSoundTestPagesAndOut) {
    constexpr uint32_t kPlayed = 0x21;
    audio->play_results = {0, 0, 0, 0, kPlayed};   // the fifth sound is the play of frame 7
    PadScript pads(h,
                   {
                       idle(),                    // 1  main page, item 0
                       repeat(pad_down),          // 2  item 1
                       press(button_start),       // 3  the first sound test page
                       idle(),                    // 4  id 0
                       repeat(pad_up),            // 5  171
                       repeat(pad_down),          // 6  0
                       repeat(button_square),     // 7  play 0
                       press(button_start),       // 8  back
                       repeat(pad_down),          // 9  item 2
                       repeat(pad_right),         // 10 file entry 1
                       press(button_start),       // 11 load, then the second sound test page
                       repeat(button_r1),         // 12 parameter 0, flag 1
                       repeat(button_r1),         // 13 parameter 48, flag 0
                       repeat(button_r1),         // 14 parameter 0, flag 1
                       repeat(pad_up),            // 15 196
                       repeat(pad_down),          // 16 172
                       press(button_start),       // 17 back, audio stopped
                       repeat(pad_up),            // 18 item 1
                       repeat(pad_up),            // 19 item 0
                       press(button_start),       // 20 leave
                   },
                   PadScript::Apply::Manual);
    frames->on_begin = [&pads](Host&) { pads.apply_next(); };
    h.start(kRoot);
    EXPECT_EQ(h.run(), Outcome::Returned);
    EXPECT_EQ(h.reg(reg::v0), 0u);

    // The end: game mode 3; the frame that asked to leave was not presented.
    EXPECT_EQ(h.read16(kGameMode), 3u);
    EXPECT_EQ(h.read16(kScreenFlags), kOldScreenFlags | 2u);
    EXPECT_EQ(frames->begun, 20u);
    ASSERT_EQ(frames->presented.size(), 19u);
    EXPECT_EQ(h.read32(kFrameCount), kStartFrameCount + 19);
    EXPECT_EQ(h.calls_to(res_wait_vsync).size(), 19u);

    // The page each frame ran, read from its texts, and the highlight bar of main page frames.
    std::map<uint32_t, std::vector<std::string>> by_frame;
    for (const TextService::Line& l : text->lines) by_frame[l.frame].push_back(l.text);
    const std::map<uint32_t, int> bar_item{{1, 0}, {2, 0}, {3, 1}, {9, 1}, {10, 2}, {11, 2}, {18, 2}, {19, 1}, {20, 0}};
    const std::map<uint32_t, std::string> status{
        {4, status_text(0, kPlayImage1)},   {5, status_text(171, kPlayImage1)}, {6, status_text(0, kPlayImage1)},
        {7, status_text(0, kPlayed)},       {12, status_text(172, kPlayImage2)}, {13, status_text(172, kPlayImage2)},
        {14, status_text(172, kPlayImage2)}, {15, status_text(196, kPlayImage2)}, {16, status_text(172, kPlayImage2)}};
    for (uint32_t f = 1; f <= 20; ++f) {
        SCOPED_TRACE(f);
        const std::vector<std::string>& lines = by_frame[f];
        ASSERT_FALSE(lines.empty());
        auto bar = bar_item.find(f);
        if (bar != bar_item.end()) {
            EXPECT_EQ(lines.front(), "SOUND MENU");
            ASSERT_EQ(lines.size(), 6u);
            EXPECT_EQ(lines[4], entry_title(f <= 10 ? 0 : 1));   // the values from before the frame's buttons
        } else {
            EXPECT_EQ(lines.front(), f < 12 ? "SOUND TEST 1" : "SOUND TEST 2");
            auto s = status.find(f);
            EXPECT_EQ(lines.back(), s == status.end() ? "START: MENU" : s->second.substr(8));
        }
        if (f == 20) continue;
        const auto& prims = frames->presented[f - 1].prims;
        if (bar == bar_item.end()) {
            EXPECT_TRUE(prims.empty());
            continue;
        }
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].ot_entry, 0);
        expect_bar(prims[0], static_cast<uint32_t>(bar->second));
    }

    // Sounds, the file load, the audio parameter and the audio stop.
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0, 2, 0, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0, 2}));
    EXPECT_EQ(file_loads(), std::vector<std::string>{"BbSOUND.BIN"});
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0].polls, 4u);
    std::vector<uint32_t> params;
    for (const AudioService::Param& p : audio->params) {
        EXPECT_EQ(p.a0, 127u);
        params.push_back(p.a1);
    }
    EXPECT_EQ(params, (std::vector<uint32_t>{0, 48, 0}));
    EXPECT_EQ(audio->stops, std::vector<uint32_t>{1});
    const uint64_t stop_seq = h.calls_to(res_audio_stop).at(0).seq;
    EXPECT_GT(stop_seq, h.calls_to(res_set_audio_param).back().seq);
    EXPECT_EQ(h.read32(gv_sound_flag), 1u);
    EXPECT_EQ(h.read32(gv_sound_info1 + sound_info_rec::play_result), kPlayed);
    EXPECT_EQ(h.read32(gv_menu_page), 0u);
    EXPECT_EQ(h.read32(gv_menu_item), 0u);
    EXPECT_EQ(h.read32(gv_file_index), 1u);
}

}  // namespace
}  // namespace tmtest
