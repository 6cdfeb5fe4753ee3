// The whole region program in one run, on every device, with both region modules, the
// synthetic disc and scripted pads on both ports: the start code, the start-up (libraries, the
// alternating loading screen, banks, images and gv_image_table, common data, characters 0 and
// 1), an attract run left through its menu with 0x100, the title, a two-player match (both
// selections, the introduction, the timed phase with a pause, the punches' knock-down, the
// count-out and the knock-out ending) and the menu after it, the series (selection, ranking, a
// rung won by a knock-out and the climb shown, a match abandoned from the pause menu), the
// attract loop again, a negative code from its menu, the shut-down: v0 = 0 at the launcher and
// launch_rec with the changed values and a valid checksum. Each step checks the presented
// frames where they show it (program_flow.h, flow_series.h); the match's knock-down, the
// referee's count and the knock-out ending are checked, and each pad's actuator bytes over the
// match.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "flow_series.h"

namespace {

using namespace region;
using namespace region_test;
using region_launch::Launch;

class MainWholeFlow : public SeriesFlow {};

TEST_F(MainWholeFlow, FromTheStartCodeToTheShutDown) {
    const auto t0 = std::chrono::steady_clock::now();
    // vibration on for both players (gv_options bits 0x100 and 0x200); the roster's first five
    // characters, so that the two-player selections preselect characters 0 and 1
    Launch block;
    block.flags = 0x0300;
    for (uint16_t c = 0; c < 5; ++c) block.chars[c] = c;
    region_launch::write_launch(h, block);

    ASSERT_TRUE(start_up());
    ASSERT_TRUE(attract_left());

    // the two-player match and the menu after it, whose second item leads back to the title
    ASSERT_TRUE(title_to_versus());
    MatchSeen seen;
    ASSERT_TRUE(versus_match(seen));
    EXPECT_GT(seen.paused_sprites, 12u) << "the pause menu's heading and items";
    EXPECT_GE(most_since(seen.fight_mark, &FrameDraw::plain_polys), 2 * region_disc::kCharParts) << "both fighters";
    // record 1 knocked down in the fight and counted out, each pad vibrating with the hits
    expect_knock_out(seen);
    const uint64_t titles = entries_of(rg_title_screen);
    ASSERT_TRUE(after_match_menu(1));
    ASSERT_TRUE(run_until([&] { return entries_of(rg_title_screen) > titles; }, kScreenFrames, "the title"));

    // the series: player 1 takes the second character after the versus choice (0), 2, whose
    // reach lands its punches; the first rung (the image's weakest character, 0) won by play,
    // port 1's punches knocking the computer opponent down and out in round 2 (index 1) at
    // clock second 42; the second rung abandoned; the attract loop again, left with -1: the
    // shut-down writes the block back with the beaten character's record (entry 0 of the list)
    // lowered to that knock-out, 256 x 1 + 42
    ASSERT_TRUE(series_to_shut_down(2, true));
    EXPECT_EQ(p1_, 2);
    EXPECT_EQ(beaten_, 0);
    EXPECT_EQ(beaten_ko_, 256 * 1 + 42);
    Launch expected = block;
    expected.best_ko[0] = 256 * 1 + 42;
    EXPECT_TRUE(shut_down(expected));

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("whole run: %llu frames, %.1f s\n", static_cast<unsigned long long>(h.vblanks()), secs);
}

}  // namespace
