// The guardian's helpers over real frames: the host's frame driver calls the guardian's root
// once per frame, and the root's stand-in (the root is built beside these routines) runs the
// state steps that call the helpers - the dying state's circle effect and defeat, the
// defeated state's debris step - and the common tail (body sphere, damage effects, hit
// reaction) as guest calls, one after the other. The fragments' draws are read back from the
// frame's ordering table as decoded packets.
#include <algorithm>
#include <map>
#include <set>

#include "host/testing/gpu_packets.h"
#include "tests/area07/guardian_fx_fixture.h"

namespace area07test {
namespace {

using namespace area07;

constexpr uint32_t kRoot = 0x8013FB34;               // the guardian's update routine
constexpr uint32_t kChain = 0x801FF000;              // where the root's stand-in takes each step back
constexpr uint32_t kMatrices = 0x801E8000;           // the fragments' matrix_rec, 32 bytes apart
constexpr uint32_t kBody = 0x801E4000;               // the body that hits, id 0x123
constexpr uint32_t kHitLink = 0xB0000123;

class GuardianFxFlow : public GuardianFxTest {
protected:
    void SetUp() override {
        GuardianFxTest::SetUp();
        guardian = svc->place(3, kRoot, {.state = 4, .x = 2000, .y = -1000, .z = 3000});
        set_anims({{0, 0}, {0, 10}, {20, 30}});
        set16(guardian + actor_rec::home + 2, -400);
        h.write8(guardian + actor_rec::anim2, 2);
        h.write8(guardian + actor_rec::sound, 0xFF);
        h.write32(gv_sphere2_cooldown, 0);
        for (uint32_t i = 0; i < debris_count; ++i) {
            h.write32(gv_debris_pool + debris_rec::size * i + debris_rec::matrix, kMatrices + 32 * i);
            h.write16(gv_debris_pool + debris_rec::size * i + debris_rec::active, 0);
        }
        svc->stage->named_bodies[0x123] = kBody;
        pending_callees(h);
    }

    // The guardian's root, as far as these helpers need it: per state the steps that call
    // them, then the common tail; the 30- and 60-frame timers polled at their byte, the
    // guardian removed when the defeated state's timer is out, state 20 leaving for 6 with
    // the link cleared and 6 back to 4 when its timer is out.
    void pending_callees(psxhost::Host& host) {
        host.stand_in(kRoot, [this](psxhost::Host& hh) { root_frame(hh); }, "guardian_root");
        host.stand_in(kChain, [this](psxhost::Host& hh) { next_step(hh); }, "guardian_root_step");
    }
    void root_frame(psxhost::Host& hh) {
        back_ = hh.reg(psxhost::reg::ra);
        steps_.clear();
        next_ = 0;
        const uint32_t a = hh.arg(0);
        if (link_on_.count(svc->frames)) hh.write32(a + actor_rec::link, kHitLink);   // the collision pass
        const uint8_t st = hh.read8(a + actor_rec::state);
        uint8_t timer = hh.read8(a + actor_rec::hit_count);
        if (st == 5) {
            steps_.push_back(circle_effect);
            if (timer == 0) steps_.push_back(defeat);
            else hh.write8(a + actor_rec::hit_count, timer - 1);
        } else if (st == 21) {
            steps_.push_back(debris_step);
            if (timer == 0 || --timer == 0) {
                hh.write8(a + actor_rec::hit_count, 0);
                svc->note_removed(a);
                return;                          // removed: no tail
            }
            hh.write8(a + actor_rec::hit_count, timer);
        } else if (st == 20) {
            hh.write32(a + actor_rec::link, 0);
            hh.write8(a + actor_rec::state, 6);
            hh.write8(a + actor_rec::hit_count, 3);
        } else if (st == 6) {
            if (timer == 0 || --timer == 0) hh.write8(a + actor_rec::state, 4);
            hh.write8(a + actor_rec::hit_count, timer);
        }
        steps_.push_back(body_sphere);
        steps_.push_back(damage_effects);
        steps_.push_back(hit_reaction);
        actor_ = a;
        next_step(hh);
    }
    void next_step(psxhost::Host& hh) {
        if (next_ == steps_.size()) {
            hh.set_reg(psxhost::reg::ra, back_);
            hh.jump(back_);
            return;
        }
        hh.set_reg(psxhost::reg::a0, actor_);
        hh.set_reg(psxhost::reg::ra, kChain);
        ++stepped_[steps_[next_]];
        hh.jump(steps_[next_++]);
    }

    // The fragments drawn in this frame's ordering table: the records of the model markers.
    std::vector<uint32_t> drawn_records() {
        std::vector<uint32_t> v;
        const uint32_t buffer = h.read32(gv_main + main_rec::buf_index);
        for (const auto& p : psxhost::walk_frame(h, buffer))
            if (!p.words.empty()) v.push_back(0x80000000u | p.words.back());
        return v;
    }

    uint32_t back_ = 0, actor_ = 0;
    std::vector<uint32_t> steps_;
    size_t next_ = 0;
    std::map<uint32_t, size_t> stepped_;     // the root's steps run, by routine
    std::set<uint32_t> link_on_;             // frames on which the collision pass reports a hit
};

// Dying to removal: the circle effect while dying, the defeat when the timer is out, the six
// fragments drawn frame by frame until each lands below the home height, the damage effects
// suppressed while defeated, and nothing stepped after the removal.
TEST_F(GuardianFxFlow, DyingGuardianBreaksIntoDebrisUntilItIsRemoved) {
    h.write8(guardian + actor_rec::state, 5);
    h.write8(guardian + actor_rec::hit_count, 3);
    h.write8(guardian + actor_rec::hit_timer, 0);
    h.write32(gv_main + main_rec::frame_count, 15);   // a frame of 5: the first dying frame acts
    h.write32(gv_main + main_rec::buf_index, 1);
    svc->run_frames(4);
    EXPECT_EQ(h.read8(guardian + actor_rec::state), 21u) << "defeated on the frame the timer is out";
    EXPECT_EQ(stepped_[defeat], 1u);
    EXPECT_EQ(stepped_[circle_effect], 4u);
    const auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), 0x4Du), 3) << "frames 15 and 17, then the defeat";
    EXPECT_EQ(svc->of(res_note_actor_defeat).size(), 1u);
    for (uint32_t i = 0; i < debris_count; ++i)
        EXPECT_EQ(h.read16(gv_debris_pool + debris_rec::size * i + debris_rec::active), 2u);

    // Frame by frame in state 21: every fragment in flight is drawn into the frame's table.
    const size_t arcs_before = h.calls_to(arc_effect).size();
    std::vector<size_t> drawn_per_frame;
    size_t landings = 0;
    for (int f = 0; f < 60 && svc->live(3); ++f) {
        const size_t sounds_before = svc->of(res_play_actor_sound).size();
        svc->run_frame();
        std::vector<uint32_t> in_flight;
        for (uint32_t i = 0; i < debris_count; ++i) {
            const uint32_t rec = gv_debris_pool + debris_rec::size * i;
            if (h.read16(rec + debris_rec::active) != 0) in_flight.push_back(rec);
        }
        if (!svc->live(3)) break;
        std::reverse(in_flight.begin(), in_flight.end());   // linked at one entry: the last drawn first
        EXPECT_EQ(drawn_records(), in_flight) << "frame " << f;
        drawn_per_frame.push_back(in_flight.size());
        for (size_t n = sounds_before; n < svc->of(res_play_actor_sound).size(); ++n)
            if (svc->of(res_play_actor_sound)[n].args[1] == 0x6E) ++landings;
    }
    EXPECT_EQ(landings, debris_count) << "each fragment lands once, with its sound";
    EXPECT_EQ(drawn_per_frame.front(), debris_count);
    EXPECT_EQ(drawn_per_frame.back(), 0u);
    EXPECT_EQ(h.calls_to(arc_effect).size(), arcs_before) << "no damage effects while defeated";

    // Removed when the 60-frame timer is out; the pool is no longer stepped.
    svc->run_frames(70);
    EXPECT_FALSE(svc->live(3));
    ASSERT_EQ(svc->removed.size(), 1u);
    const size_t steps = stepped_[debris_step];
    svc->run_frames(3);
    EXPECT_EQ(stepped_[debris_step], steps);
    EXPECT_EQ(steps, 59u) << "60 frames armed, the last one removes";
}

// Landing effects stand 50 above the home height, one effect and one sound per fragment.
TEST_F(GuardianFxFlow, FragmentsLandFiftyAboveTheHome) {
    h.write8(guardian + actor_rec::state, 5);
    h.write8(guardian + actor_rec::hit_count, 0);
    h.write32(gv_main + main_rec::frame_count, 1);
    svc->run_frames(61);
    std::vector<psxhost::EffectService::Effect> landed;
    for (const auto& e : svc->effects->spawned)
        if (e.kind == 0x102 && e.y == -450) landed.push_back(e);
    EXPECT_EQ(landed.size(), debris_count);
    size_t sounds = 0;
    for (uint32_t s : this->sounds()) sounds += s == 0x6E;
    EXPECT_EQ(sounds, debris_count);
}

// Hits over frames: each taken hit recoils the guardian (state 20, then 6, then back to 4),
// the resident program lowering hit_timer as it resets the action; the damage effects grow
// with the lower timer, on odd frames only; the last hit makes it die.
TEST_F(GuardianFxFlow, HitsRecoilTheGuardianUntilItDies) {
    h.write8(guardian + actor_rec::hit_timer, 20);
    h.write32(gv_main + main_rec::frame_count, 0);
    svc->answer(res_test_other_in_view, {});
    svc->otherwise[res_test_other_in_view] = 1;
    h.stand_in(res_reset_actor_action, [this](psxhost::Host& hh) {
        const uint8_t t = hh.read8(guardian + actor_rec::hit_timer);
        hh.write8(guardian + actor_rec::hit_timer, t > 6 ? t - 6 : 0);
        hh.ret(0);
    }, "res_reset_actor_action");
    link_on_ = {2, 12, 22, 32};
    struct Seen {
        uint32_t frame;
        uint32_t state, hit_timer;
        size_t effects;
    };
    std::vector<Seen> seen;
    for (uint32_t f = 0; f < 40; ++f) {
        const size_t before = h.calls_to(arc_effect).size() + h.calls_to(arc_emission).size() +
                              h.calls_to(area_effect).size();
        const uint32_t t = h.read8(guardian + actor_rec::hit_timer);
        const uint32_t count = h.read32(gv_main + main_rec::frame_count);
        svc->run_frame();
        const size_t made = h.calls_to(arc_effect).size() + h.calls_to(arc_emission).size() +
                            h.calls_to(area_effect).size() - before;
        const size_t want = count % 2 == 0 ? 0 : t < 5 ? 7 : t < 10 ? 4 : t < 15 ? 2 : t < 20 ? 1 : 0;
        EXPECT_EQ(made, want) << "frame " << f << " t " << t;
        seen.push_back({f, h.read8(guardian + actor_rec::state), h.read8(guardian + actor_rec::hit_timer), made});
    }
    EXPECT_EQ(seen[2].state, 20u);
    EXPECT_EQ(seen[2].hit_timer, 14u);
    EXPECT_EQ(seen[3].state, 6u) << "the link cleared, the recoil jump";
    EXPECT_EQ(seen[7].state, 4u);
    EXPECT_EQ(seen[12].state, 20u);
    EXPECT_EQ(seen[22].hit_timer, 2u);
    EXPECT_EQ(seen[32].state, 5u) << "no hit_timer left: dying";
    EXPECT_EQ(seen[32].hit_timer, 0u);
    const auto turns = svc->of(res_turn_actor_toward);
    EXPECT_EQ(turns.size(), 4u) << "one turn away per taken hit";
    EXPECT_EQ(h.calls_to(res_run_actor_timer).size(), 1u) << "the dying timer only";
}

// A body of kind 2 is turned aside on every frame its link still reports the hit.
TEST_F(GuardianFxFlow, TurnedAsideHitsRepeatWhileTheLinkReportsThem) {
    h.write8(guardian + actor_rec::hit_timer, 20);
    svc->stage->body_kind = [](uint32_t) { return 2u; };
    h.write32(kBody + body_rec::pos, 2100);
    h.write32(kBody + body_rec::pos + 4, static_cast<uint32_t>(-1100));
    h.write32(kBody + body_rec::pos + 8, 2900);
    link_on_ = {1};
    svc->run_frames(5);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{0x67, 0x67, 0x67, 0x67}));
    const auto bursts = svc->of(res_spawn_actor_burst_b);
    ASSERT_EQ(bursts.size(), 4u);
    EXPECT_EQ(bursts[0].points.at(0), (psxhost::ActorService::Point{100, 100, -100}));
    EXPECT_EQ(h.read8(guardian + actor_rec::state), 4u);
    EXPECT_EQ(h.read8(guardian + actor_rec::hit_timer), 20u);
}

}  // namespace
}  // namespace area07test
