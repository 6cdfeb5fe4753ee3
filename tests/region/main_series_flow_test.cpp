// The single-player series over the whole region program (flow_series.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "flow_series.h"

namespace {

using namespace region;
using namespace region_test;

class MainSeriesFlow : public SeriesFlow {
protected:
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    void mark(const char* what) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-24s vblank %llu  %.2f s\n", what, static_cast<unsigned long long>(h.vblanks()), s);
    }
};

TEST_F(MainSeriesFlow, Explore) {
    region_launch::Launch l;
    region_launch::write_launch(h, l);
    ASSERT_TRUE(run_until_entry(rg_attract_run, 2000));
    mark("attract run");
    ASSERT_TRUE(pads_ready());
    press(0, btn_start);
    press(0, btn_start, 8);
    take_entries();
    ASSERT_TRUE(title_to_series());
    mark("series");
    ASSERT_TRUE(series_selection(1));
    mark("ranking");
    ASSERT_TRUE(ladder_shown());
    mark("ranking left");
    ASSERT_TRUE(rung_match_fights());
    mark("fight");
    ASSERT_TRUE(quit_from_pause());
    mark("title");
    ASSERT_TRUE(title_to_attract());
    mark("attract");
    ASSERT_TRUE(attract_quits());
    mark("quit");
    region_launch::Launch want = l;
    ASSERT_TRUE(shut_down(want));
    mark("end");
}

}  // namespace
