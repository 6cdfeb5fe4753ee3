// The single-player series over the whole region program, on every device (flow_series.h):
// from the start code through the start-up and an attract run left for the title, the series -
// the selection, the new ladder on the ranking screen, the first rung won by a knock-out and
// the climb shown, the next rung's match abandoned from the pause menu - then the title left
// back to the attract loop, an attract run ended through its menu with -1, the shut-down and
// launch_rec as the launcher reads it back. The runs differ by the launch block: where the
// beaten character stands in the selection's list, and whether the list has room, decides
// what the series writes back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "flow_series.h"

namespace {

using namespace region;
using namespace region_test;
using region_launch::Launch;

struct SeriesCase {
    std::string name;
    Launch block;      // written before the run
    unsigned moves;    // the selection's steps to the right: player 1's character
    Launch expected;   // read back after it
};
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

// Player 1 takes the character after the preselected one (gv_p1_char 0, or the list's first
// entry when 0 is not listed): 7, or 2 in the full list. The image's strengths make character
// 0 the weakest, so it stands in row 4, the first rung; the cases give its count-out after two
// seconds of the fight (rung_won's table form; the whole run wins its rung by play), so its
// knock-out comes in round 1 (index 0) after two clock steps: 2.
Launch listed(uint16_t best) {
    Launch l;
    const uint16_t chars[5] = {3, 0, 7, 11, 2};
    for (uint32_t i = 0; i < 5; ++i) l.chars[i] = chars[i];
    l.best_ko[1] = best;
    l.flags = 0x0002;
    l.values = 0x0001;
    return l;
}
std::vector<SeriesCase> cases() {
    std::vector<SeriesCase> v;
    {
        SeriesCase c{"NewCharacterJoinsTheList", Launch{}, 1, Launch{}};
        c.expected.param30 = 6;
        c.expected.chars[5] = 0;
        c.expected.best_ko[5] = 2;
        v.push_back(c);
    }
    {
        SeriesCase c{"ListedCharacterHasItsRecordLowered", listed(1024), 1, listed(2)};
        v.push_back(c);
    }
    {
        SeriesCase c{"BetterRecordIsKept", listed(1), 1, listed(1)};
        v.push_back(c);
    }
    {
        // twenty entries without character 0: player 1 takes the second, 2
        Launch full;
        full.param30 = 20;
        for (uint32_t i = 0; i < 20; ++i) full.chars[i] = static_cast<uint16_t>(1 + i % 19);
        SeriesCase c{"FullListTakesNoMore", full, 1, full};
        v.push_back(c);
    }
    return v;
}

class MainSeriesFlow : public SeriesFlow, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(MainSeriesFlow, FromTheTitleThroughTheSeriesToTheShutDown) {
    const SeriesCase& c = GetParam();
    const auto t0 = std::chrono::steady_clock::now();
    region_launch::write_launch(h, c.block);
    ASSERT_TRUE(start_up());
    ASSERT_TRUE(attract_left());
    ASSERT_TRUE(series_to_shut_down(c.moves));
    EXPECT_EQ(beaten_, 0);
    EXPECT_EQ(beaten_ko_, 2);
    EXPECT_TRUE(shut_down(c.expected));
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("series run: %llu frames, %.1f s\n", static_cast<unsigned long long>(h.vblanks()), secs);
}

INSTANTIATE_TEST_SUITE_P(Blocks, MainSeriesFlow, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SeriesCase>& i) { return i.param.name; });

}  // namespace
