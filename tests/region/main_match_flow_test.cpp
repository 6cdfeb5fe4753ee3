// The region program from its start code through the start-up, an attract run left through
// its menu, the title and a two-player match to its knock-out ending and the menu after it, on
// every device (program_flow.h): each step's frames decoded where they show it, the pads'
// actuator bytes during the match.
#include <gtest/gtest.h>

#include <chrono>

#include "program_flow.h"

namespace {

using namespace region;
using namespace region_test;

class MainMatchFlow : public ProgramFlow {
protected:

    // A valid block: vibration on for both players (gv_options bits 0x100 and 0x200), the
    // roster's first five characters, so that the selections preselect characters 0 and 1.
    void SetUp() override {
        ProgramFlow::SetUp();
        region_launch::Launch l;
        l.flags = 0x0300;
        for (uint16_t c = 0; c < 5; ++c) l.chars[c] = c;
        region_launch::write_launch(h, l);
    }
};

TEST_F(MainMatchFlow, StartUpLoadsTheDiscAndShowsTheLoadingScreen) {
    EXPECT_TRUE(start_up());
}

TEST_F(MainMatchFlow, TwoPlayersFightToAKnockOutAndLeaveThroughTheMenu) {
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(start_up());
    ASSERT_TRUE(attract_left());
    ASSERT_TRUE(title_to_versus());
    MatchSeen seen;
    ASSERT_TRUE(versus_match(seen));
    // the pause menu's heading and items drawn over the match
    EXPECT_GT(seen.paused_sprites, 12u);
    // the timed phase: both fighters' models as the archive holds them (entry 0 for record 0's
    // character 0, entry 3 for record 1's character 1), the head-up display's tiles
    EXPECT_GE(most_since(seen.fight_mark, &FrameDraw::plain_polys), 2 * region_disc::kCharParts);
    EXPECT_GT(quads_of(seen.fight_mark, region_disc::char_colour(0)), 0u);
    EXPECT_GT(quads_of(seen.fight_mark, region_disc::char_colour(3)), 0u);
    EXPECT_GT(most_since(seen.fight_mark, &FrameDraw::rects), 0u);
    // the punches knock record 1 down in round 1's fight, the pads felt the hits, the referee
    // counts it out: the knock-out ending; in this run a glove lands on the lying record at 3
    // (its health falls, its frame is set again) and the count begins again
    expect_knock_out(seen);
    std::printf("knock-down at frame %llu, ending at %llu\n", static_cast<unsigned long long>(seen.down_frame),
                static_cast<unsigned long long>(seen.ending_frame));
    watch(rg_title_screen);
    const uint64_t titles = entries_of(rg_title_screen);
    ASSERT_TRUE(after_match_menu(1));
    // item 1 ends the two-player mode: the title again
    EXPECT_TRUE(run_until([&] { return entries_of(rg_title_screen) > titles; }, kScreenFrames, "the title"));
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("whole run: %llu frames, %.1f s\n", static_cast<unsigned long long>(h.vblanks()), secs);
}

}  // namespace
