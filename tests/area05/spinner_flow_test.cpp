// The challenge object over real frames from its set-up on, the frame driver calling its
// update routine and the resident animation step holding at each animation's end: touched,
// it reacts and opens its window; under scripted input levels it is overcome, spins, stays at
// size 0 and grows back at home; left alone in the window it strikes and rests.
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/spinner_fixture.h"

using namespace psxhost;
using namespace area05;

namespace area05test {
namespace {

class SpinnerFlow : public SpinnerTest {
protected:
    void SetUp() override {
        SpinnerTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        svc->otherwise[res_test_player_near] = 1;          // the player stays close
        h.write32(gv_player + actor_rec::pos, 1000);       // at the home point: no idle walk
        h.write32(gv_player + actor_rec::pos + 8, 2000);
        levels(0, 0);
        actor = place(1, true);
    }
    // One frame; the state after it is added to the run lengths.
    void frame_run() {
        svc->run_frame();
        if (!runs.empty() && runs.back().first == state()) {
            ++runs.back().second;
        } else {
            runs.push_back({state(), 1});
        }
    }
    // Frames until the object is in `s` after a frame (at most `limit`); returns how many.
    unsigned until(uint8_t s, unsigned limit = 400) {
        for (unsigned n = 1; n <= limit; ++n) {
            frame_run();
            if (state() == s) return n;
        }
        ADD_FAILURE() << "state " << int(s) << " not reached";
        return limit;
    }
    // The set-up frame, then a touch of the sphere it made: the reaction up to the window.
    void touch_and_react() {
        frame_run();
        ASSERT_EQ(svc->spheres.size(), 1u);
        svc->touching.insert(svc->spheres[0].body);
        frame_run();
        ASSERT_EQ(state(), 2);
        until(3);
    }
    size_t count_sounds(uint32_t id) const {
        size_t n = 0;
        for (uint32_t s : sounds()) n += s == id;
        return n;
    }
    std::vector<std::pair<uint8_t, unsigned>> runs;        // (state, frames), in order
};

TEST_F(SpinnerFlow, OvercomeByTheLevelsItSpinsVanishesAndGrowsBackAtHome) {
    touch_and_react();
    EXPECT_EQ(count_sounds(105), 1u) << "the reaction's cue";
    EXPECT_EQ(frame(), kWindowFirst + 1);
    EXPECT_EQ(count(), 60);

    // a level above 400 ten frames into the window holds the object
    for (int i = 0; i < 10; ++i) frame_run();
    EXPECT_EQ(state(), 3);
    levels(0, 900);
    frame_run();
    EXPECT_EQ(state(), 4);
    const uint8_t window_left = count();
    for (int i = 0; i < 40; ++i) frame_run();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(count(), window_left) << "the window waits while the level is held";
    EXPECT_GE(count_sounds(153), 4u);

    // a level above 1600: the collapse, no sphere while the overcome mark is set
    levels(1700, 0);
    frame_run();
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(flags() & kOvercome, kOvercome);
    const size_t spheres = svc->spheres.size();
    const unsigned collapse = until(7);
    EXPECT_EQ(collapse, unsigned{kStrikeLast - kStrikeFirst}) << "animation 2 from its first frame + 1 up to its last";
    EXPECT_EQ(flags() & kOvercome, 0u);
    EXPECT_EQ(count_sounds(154), 1u);
    levels(0, 0);

    // the spin: 12 frames, the size running 22 .. 0, the shadow 200 .. 80, bursts emitting
    // while 6 or more frames are left
    std::vector<uint8_t> sizes;
    for (int i = 0; i < 12; ++i) {
        frame_run();
        ASSERT_EQ(state(), 7);
        sizes.push_back(size());
    }
    EXPECT_EQ(sizes, (std::vector<uint8_t>{22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(shadow(), 80);
    std::vector<uint32_t> flags_seen;
    for (const auto& c : h.calls_to(spinner_burst)) flags_seen.push_back(c.arg(1));
    EXPECT_EQ(flags_seen, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(svc->stage->of(res_spawn_effect_group).size(), 48u);

    // size 0: the shadow drawn down to 0, five time-outs, then home and growing
    const unsigned at_zero = until(10);
    EXPECT_EQ(at_zero, 1u + 240u + 1u) << "the end of the spin, the first time-out, four periods";
    std::vector<uint32_t> drawn;
    for (const auto& c : svc->stage->of(res_draw_shadow)) drawn.push_back(c.args[2]);
    EXPECT_EQ(drawn, (std::vector<uint32_t>{70, 60, 50, 40, 30, 20, 10, 0}));
    EXPECT_EQ((std::vector<int32_t>{pos(0), pos(1), pos(2)}), (std::vector<int32_t>{1000, 0, 2000}));
    EXPECT_EQ(size(), 0);
    const unsigned growing = until(1);
    EXPECT_EQ(growing, 25u);
    EXPECT_EQ(size(), 25);
    EXPECT_EQ(shadow(), 192);
    EXPECT_EQ(get16(actor + actor_rec::height), 0) << "every later cycle runs with height 0";
    EXPECT_EQ(svc->spheres.size(), spheres) << "states 5 (marked) to 10 build no sphere";

    const std::vector<std::pair<uint8_t, unsigned>> tail(runs.end() - 5, runs.end());
    EXPECT_EQ(tail, (std::vector<std::pair<uint8_t, unsigned>>{{5, collapse}, {7, 13}, {9, 241}, {10, 25}, {1, 1}}));

    // the object is touchable again
    svc->touching.insert(svc->spheres.back().body);
    frame_run();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(get16(actor + actor_rec::height), 0);
}

TEST_F(SpinnerFlow, AWindowThatRunsOutEndsInAStrikeAndARest) {
    touch_and_react();
    const size_t before = svc->spheres.size();
    const unsigned window = until(6);
    EXPECT_EQ(window, 60u);
    EXPECT_EQ(until(5), 2u);
    const unsigned strike = until(8);
    EXPECT_EQ(strike, unsigned{kStrikeLast - kStrikeFirst});
    int strikes = 0;
    for (size_t i = before; i < svc->spheres.size(); ++i) strikes += svc->spheres[i].class_b == 0x203;
    EXPECT_EQ(strikes, 1) << "the strike sphere on frame first + 2 alone";
    EXPECT_EQ(calls(res_apply_actor_param), 1u);
    EXPECT_EQ(until(1), 30u);
    EXPECT_EQ(count_sounds(153), 0u);
    EXPECT_EQ(count_sounds(154), 0u);
    EXPECT_EQ(size(), 25) << "no spin, full size";
}

}  // namespace
}  // namespace area05test
