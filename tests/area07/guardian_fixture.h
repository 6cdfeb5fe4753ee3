// area07's guardian in the reference host: the module loaded alone on the host's actor
// library, guardian_state_table laid out as the overlay's image holds it and an animation
// table of eleven entries. Every routine the guardian calls is the module's own; their answers
// come from the library's scripted answers (the target pick, the player-near test, the
// spheres it hands out).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "guest/area07/guardian.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area07/area07_fixture.h"
#include "tests/support/actor_fixture.h"

namespace area07test {

using namespace psxhost;
using namespace area07;

constexpr uint32_t kGuardianCases[23] = {
    guardian_wait_home,    guardian_opening_charge, guardian_opening_recover, guardian_walk,
    guardian_dying,        guardian_recoil_jump,    guardian_recoil_air,      guardian_land,
    guardian_swipe,        guardian_swipe_hold,     guardian_swipe_slam,      guardian_leap_jump,
    guardian_leap_hover,   guardian_leap_rise,      guardian_emerge_rise,     guardian_emerge_fall,
    guardian_charge,       guardian_charge_end,     guardian_charge_windup,   guardian_recoil_start,
    guardian_defeated,     guardian_wait_here,      guardian_stop_walk};

// guardian_state_table as the overlay's image holds it.
inline void lay_out_state_table(Host& h) {
    for (uint32_t i = 0; i < guardian_state_count; ++i) h.write32(guardian_state_table + 4 * i, kGuardianCases[i]);
}

// The debris pool's matrix words as the image holds them: fragment i's matrix_rec at
// 0x801E8000 + 32 i.
inline void lay_out_debris_matrices(Host& h) {
    for (uint32_t i = 0; i < debris_count; ++i)
        h.write32(gv_debris_pool + debris_rec::size * i + debris_rec::matrix, 0x801E8000 + 32 * i);
}

constexpr uint32_t kRootFrame = 48;          // the update routine's stack frame
constexpr uint32_t kNoBodySphere = 100000;   // a body-sphere cool-down no test runs out

constexpr uint32_t kPlayerX = gv_player_x, kPlayerY = gv_player_y, kPlayerZ = gv_player_z;
constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;
constexpr uint32_t kHomeY = actor_rec::home + 2, kHomeZ = actor_rec::home + 4;

// Animation n runs from frame 100 n to 100 n + 40.
constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

class GuardianTest : public Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        lay_out_state_table(h);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 11; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
    }
    // A set-up guardian in table entry 0 at (1000, -500, 2000), its home there, in `state`
    // with animation `anim` at `frame`.
    // Scripted answers of earlier placements are dropped.
    uint32_t guardian(uint8_t state, uint8_t anim, uint16_t frame) {
        svc->answers.clear();
        svc->otherwise.clear();
        a = svc->place(0, guardian_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                          .anim_table = anims, .flags = 8});
        set16(a + actor_rec::home, 1000);
        set16(a + kHomeY, -500);
        set16(a + kHomeZ, 2000);
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
        h.write16(a + actor_rec::radius, 0xC8);
        h.write8(a + actor_rec::hit_timer, 20);
        h.write8(a + actor_rec::sound, 0xFF);
        h.write8(a + actor_rec::anim2, 1);
        h.write16(a + actor_rec::turn_rate, 0x5B);
        set16(a + actor_rec::range_b, 0x600);
        h.write32(gv_sphere2_cooldown, kNoBodySphere);   // the body sphere only counts down
        return a;
    }
    // The charge step's run is over (res_pick_actor_target settles) / the player is in the
    // home range (res_test_player_near), from now on.
    void charge_over(uint32_t v) { svc->otherwise[res_pick_actor_target] = v; }
    void in_home_range(uint32_t v) { svc->otherwise[res_test_player_near] = v; }
    // The body of the sphere the attached object's puffs made last (res_actor_add_sphere_at).
    uint32_t swipe_body() const {
        for (auto it = svc->spheres.rbegin(); it != svc->spheres.rend(); ++it)
            if (it->routine == res_actor_add_sphere_at) return it->body;
        return 0;
    }
    // A guardian not set up yet in table entry 0 at (1000, -500, 2000), its home there, its
    // range 0x600 and anim2 1.
    uint32_t unset_guardian() {
        a = svc->place(0, guardian_root, {.state = 0, .x = 1000, .y = -500, .z = 2000, .anim_table = anims, .flags = 0});
        set16(a + actor_rec::home, 1000);
        set16(a + kHomeY, -500);
        set16(a + kHomeZ, 2000);
        set16(a + actor_rec::range_b, 0x600);
        h.write8(a + actor_rec::anim2, 1);
        return a;
    }
    // One call of the update routine, the records so far forgotten.
    void step() {
        svc->calls.clear();
        svc->spheres.clear();
        h.clear_records();
        h.call(guardian_root, {a});
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    // The guest calls the update routine itself made (not those of its callees), in order.
    psxhost::Recorded<uint32_t> callees() const {
        psxhost::Recorded<uint32_t> v{"the root's callees"};
        for (const auto& c : h.calls())
            if (c.sp == kDefaultStackTop - kRootFrame) v.push_back(c.pc);
        return v;
    }
    // The guest calls of the frame but the common tail.
    psxhost::Recorded<uint32_t> calls_before_tail() const {
        auto c = callees();
        if (c.size() >= 3 && c[c.size() - 3] == body_sphere) c.resize(c.size() - 3);
        return c;
    }
    bool tail_ran() const {
        const auto c = callees();
        return c.size() >= 3 && c[c.size() - 3] == body_sphere && c[c.size() - 2] == damage_effects &&
               c.back() == hit_reaction;
    }
    uint32_t state() { return h.read8(a + actor_rec::state); }
    uint32_t anim() { return h.read8(a + actor_rec::anim); }
    uint32_t frame() { return h.read16(a + actor_rec::anim_frame); }
    int32_t y() { return static_cast<int32_t>(h.read32(a + kPosY)); }
    int32_t vel_y() { return get16(a + kVelY); }
    uint32_t flags() { return h.read32(a + actor_rec::flags); }
    // Animation n started at its first frame, with the frame's one actor sound `sound`.
    void expect_started_with_sound(unsigned n, uint32_t sound) {
        EXPECT_EQ(anim(), n);
        EXPECT_EQ(frame(), first_frame(n));
        EXPECT_EQ(args_of(res_play_actor_sound, 1), (std::vector<uint32_t>{sound}));
    }

    uint32_t anims = 0;
    uint32_t a = 0;
};

// The guardian over real frames: the library's frame driver with its looping animation step
// and plain motion, the call records of each frame only.
class GuardianFrames : public GuardianTest {
protected:
    void SetUp() override {
        GuardianTest::SetUp();
        stand_in_plain_motion(h);
        svc->anim_step = ActorService::AnimStep::Loop;
    }
    virtual void next_frame() {
        svc->calls.clear();
        svc->spheres.clear();
        h.clear_records();
        svc->run_frame();
    }
    // Runs frames until `done` holds or `limit` frames have run; returns the frames run.
    unsigned run_until(const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0;
        while (!done() && n < limit) {
            next_frame();
            ++n;
        }
        return n;
    }
    unsigned until_state(uint32_t s, unsigned limit = 400) { return run_until([&] { return state() == s; }, limit); }
    // The charge (state 17) runs `frames` frames, then the target pick settles it: the charge's
    // end (18); from then on the player is in the home range, for the leap.
    void end_the_charge(unsigned frames) {
        for (unsigned n = 0; n < frames; ++n) next_frame();
        charge_over(1);
        next_frame();
        EXPECT_EQ(state(), 18u);
        charge_over(0);
        in_home_range(1);
    }
    // Counts of calls over a run of frames.
    unsigned run_counting(uint32_t pc, const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0, calls = 0;
        while (!done() && n < limit) {
            next_frame();
            calls += static_cast<unsigned>(count(pc));
            ++n;
        }
        return calls;
    }
};

}  // namespace area07test
