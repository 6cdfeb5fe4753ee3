// The drive mode over real frames, run by the frame driver as the resident program runs it
// while the mode lasts, with scripted sticks and buttons, in area02 and area12 (each loaded
// alone). Between frames the test does what the resident motion does with the result: the
// displacement is added to the player's position, and the player, standing on its floor
// at y 0, keeps no vertical speed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "drive_fixture.h"
#include "host/testing/pad_script.h"

namespace drivetest {
namespace {

using psxhost::PadFrame;
using psxhost::PadScript;

class DriveFlow : public DriveTest {
protected:
    // Runs the frames: input, the resident frame (the drive mode), the resident motion.
    void frames(PadScript& pads, unsigned n, const std::function<void(unsigned)>& after = {}) {
        if (svc->registered.empty()) svc->registered.push_back(drive());
        for (unsigned f = 0; f < n; ++f) {
            pads.apply_next();
            svc->run_frame();
            const Point p = words(kP + actor_rec::pos), d = words(kP + actor_rec::delta);
            set_pos(p.x + d.x, 0, p.z + d.z);
            h.write32(kP + actor_rec::delta + 4, 0);
            h.write32(kP + player_rec::accum + 4, 0);
            if (after) after(f + 1);
        }
    }
    std::vector<PadFrame> repeat(const PadFrame& f, unsigned n) { return std::vector<PadFrame>(n, f); }
};

TEST_P(DriveFlow, CircleDriveComesBackToItsStart) {
    // Sticks 127 and 63: a turn of 16 a frame (256 frames a circle) and a push of 95 / 4
    // units along the heading. Each frame's step is truncated toward zero per axis and its
    // remainder dropped (no horizontal momentum), so the circle comes out a little small.
    PadScript pads(h, repeat(psxhost::sticks(0, 127, 0, 63), 256), PadScript::Apply::Manual);
    double far = 0;
    frames(pads, 256, [&](unsigned) {
        const Point p = words(kP + actor_rec::pos);
        far = std::max(far, std::hypot(double(p.x), double(p.z)));
    });
    const double ideal = 256 * 95 / 4.0 / 3.14159265;   // the diameter without truncation
    EXPECT_LE(far, ideal);
    EXPECT_GT(far, 0.9 * ideal);
    const Point p = words(kP + actor_rec::pos);
    EXPECT_LT(std::hypot(double(p.x), double(p.z)), 0.06 * far) << p.x << ", " << p.z;
    const Point w = vec(kP + actor_rec::work_vec);
    EXPECT_GT(w.z, 3900) << "the heading back along +z";
    EXPECT_EQ(svc->model_draw->draws.size(), 2u * 256) << "the model and its sub-model every frame";
    EXPECT_EQ(svc->frames, 256u);
}

TEST_P(DriveFlow, DrivesOutAndBackToThePointItStarted) {
    std::vector<PadFrame> script = repeat(psxhost::sticks(0, -60, 0, -60), 50);
    const auto back = repeat(psxhost::sticks(0, 60, 0, 60), 50);
    script.insert(script.end(), back.begin(), back.end());
    PadScript pads(h, script, PadScript::Apply::Manual);
    set_pos(100, 0, -200);
    frames(pads, 50);
    EXPECT_EQ(words(kP + actor_rec::pos), (Point{100, 0, -200 + 50 * 15})) << "15 units a frame along +z";
    frames(pads, 50);
    EXPECT_EQ(words(kP + actor_rec::pos), (Point{100, 0, -200}));
    EXPECT_EQ(vec(kP + actor_rec::work_vec), (Point{0, 0, 4096})) << "no turn";
}

TEST_P(DriveFlow, HeldLaunchButtonsFireEvery32ndAnd7thFrame) {
    set_counts(31, 6);
    PadFrame f = psxhost::hold(kR3 | kL3);
    PadScript pads(h, repeat(f, 70), PadScript::Apply::Manual);
    std::vector<unsigned> k5, k4;
    size_t seen = 0;
    frames(pads, 70, [&](unsigned frame) {
        const auto p = svc->of(res_player_probe);
        for (; seen < p.size(); ++seen) (p[seen].args[2] == 5 ? k5 : k4).push_back(frame);
    });
    EXPECT_EQ(k5, (std::vector<unsigned>{1, 33, 65}));
    EXPECT_EQ(k4, (std::vector<unsigned>{1, 8, 15, 22, 29, 36, 43, 50, 57, 64}));
}

TEST_P(DriveFlow, ContactDamageShowsAndEndsTheMode) {
    h.write32(kP + actor_rec::link, 0xB0000004);
    svc->stage->body_class[4] = 0x0002;
    PadScript pads(h, repeat(psxhost::idle(), 4), PadScript::Apply::Manual);
    struct Expect {
        int hp;
        size_t effects, emissions, ends;
    };
    const Expect per_frame[] = {{4, 0, 0, 0}, {2, 1, 0, 0}, {0, 2, 1, 1}, {-2, 3, 2, 2}};
    frames(pads, 4, [&](unsigned frame) {
        SCOPED_TRACE(frame);
        const Expect& e = per_frame[frame - 1];
        EXPECT_EQ(hp(), e.hp);
        EXPECT_EQ(svc->effects->spawned.size(), e.effects);
        EXPECT_EQ(svc->stage->of(res_emit_at_point).size(), e.emissions);
        EXPECT_EQ(svc->stage->of(res_set_mode_code).size(), e.ends);
        EXPECT_EQ(h.calls_to(res_play_sound).size(), frame) << "sound 120 in every frame of contact";
    });
}

TEST_P(DriveFlow, ViewButtonIntoTheAlternativeViewAndOutThenExit) {
    const std::vector<PadFrame> script = {psxhost::press(kL2), psxhost::hold(kL2), psxhost::press(kR3 | kL2),
                                          psxhost::idle(), psxhost::press(kR1)};
    PadScript pads(h, script, PadScript::Apply::Manual);
    set_counts(31, 0);
    std::vector<std::vector<uint32_t>> seen;
    size_t from = 0;
    const std::set<uint32_t> of{res_set_mode_code, res_exit_player_mode, res_enter_alt_view, res_refresh_view,
                                res_leave_alt_view, res_player_probe};
    frames(pads, 5, [&](unsigned frame) {
        std::vector<uint32_t> now;
        const auto& calls = h.calls();
        for (; from < calls.size(); ++from) {
            if (of.count(calls[from].pc)) now.push_back(calls[from].pc);
        }
        seen.push_back(now);
        // The resident program switches the view on the requests.
        if (frame == 1) h.write8(gv_alt_mode, 1);
        if (frame == 3) h.write8(gv_alt_mode, 0);
    });
    const std::vector<std::vector<uint32_t>> expected = {
        {res_enter_alt_view, res_refresh_view},
        {},                                           // held, not newly pressed
        {res_player_probe, res_leave_alt_view},       // R3 launches from the aux point
        {},
        {res_set_mode_code, res_exit_player_mode},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(svc->model_draw->draws.size(), 2u * 3) << "frames 2 and 3 draw nothing";
    EXPECT_EQ(svc->of(res_player_probe).at(0).args[0], kM + motion_model_rec::aux_point);
}

INSTANTIATE_TEST_SUITE_P(Carriers, DriveFlow, testing::ValuesIn(kDriveCarriers), carrier_name);

}  // namespace
}  // namespace drivetest
