// The guardian's helpers over real frames: the host's frame driver calls the guardian's update
// routine once per frame, whose state steps call the helpers - the dying state's circle effect
// and defeat, the defeated state's debris step, the recoil's jump launch - and whose common
// tail runs the body sphere, the damage effects and the hit reaction. The fragments' draws are
// read back from the frame's ordering table as decoded packets.
#include <algorithm>
#include <map>
#include <set>

#include "tests/area07/guardian_fixture.h"
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/actor_fixture.h"

namespace area07test {
namespace {

using namespace area07;

constexpr uint32_t kBody = 0x801E4000;               // the body that hits, id 0x123
constexpr uint32_t kHitLink = 0xB0000123;

class GuardianFxFlow : public GuardianFxTest {
protected:
    void SetUp() override {
        GuardianFxTest::SetUp();
        lay_out_state_table(h);
        guardian = svc->place(3, guardian_root, {.state = 4, .x = 2000, .y = -1000, .z = 3000, .flags = 8});
        // Eleven animations, n from 100 n to 100 n + 10; the dying one (2) from 20 to 30.
        std::vector<std::pair<uint16_t, uint16_t>> anims;
        for (uint16_t n = 0; n < 11; ++n) anims.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 10)});
        anims[2] = {20, 30};
        set_anims(anims);
        set16(guardian + actor_rec::home + 2, -400);
        h.write8(guardian + actor_rec::anim2, 2);
        h.write8(guardian + actor_rec::sound, 0xFF);
        h.write16(guardian + actor_rec::radius, 0xC8);
        h.write32(gv_sphere2_cooldown, 0);
        for (uint32_t i = 0; i < debris_count; ++i) h.write16(gv_debris_pool + debris_rec::size * i + debris_rec::active, 0);
        lay_out_debris_matrices(h);
        svc->stage->named_bodies[0x123] = kBody;
        svc->anim_step = psxhost::ActorService::AnimStep::Hold;
    }
    // One frame of the frame driver; on the frames in link_on_ the collision pass has put a
    // hit by body 0x123 into the guardian's link word first.
    void frame() {
        if (link_on_.count(svc->frames)) h.write32(guardian + actor_rec::link, kHitLink);
        svc->run_frame();
    }
    uint8_t state() { return h.read8(guardian + actor_rec::state); }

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
    EXPECT_EQ(h.call_count(defeat), 1u);
    EXPECT_EQ(h.call_count(circle_effect), 3u) << "hit_count 3, 2, 1: the third frame defeats";
    const auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), 0x4Du), 3) << "frames 15 and 17, then the defeat";
    EXPECT_EQ(svc->of(res_note_actor_defeat).size(), 1u);
    for (uint32_t i = 0; i < debris_count; ++i)
        EXPECT_EQ(h.read16(gv_debris_pool + debris_rec::size * i + debris_rec::active), 2u);

    // Frame by frame in state 21: every fragment in flight is drawn into the frame's table.
    const size_t arcs_before = h.calls_to(arc_effect).size();
    psxhost::Recorded<size_t> drawn_per_frame{"the fragments drawn in each frame"};
    size_t landings = 0;
    for (int f = 0; f < 60 && svc->live(3); ++f) {
        const size_t sounds_before = svc->of(res_play_actor_sound).size();
        svc->run_frame();
        const std::vector<uint32_t> in_flight = debris_in_draw_order();
        if (!svc->live(3)) break;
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
    const size_t steps = h.call_count(debris_step);
    svc->run_frames(3);
    EXPECT_EQ(h.call_count(debris_step), steps);
    EXPECT_EQ(steps, 60u) << "60 frames armed, the last one steps and removes";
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

// Hits over frames: each taken hit recoils the guardian (state 20, then the recoil jump 6,
// in the air, landing, and walking again), the resident program lowering hit_timer as it
// resets the action; the damage effects grow with the lower timer, on odd frames only; the
// hit that finds no hit_timer left makes it die. The collision pass reports each hit on a
// frame the guardian walks.
TEST_F(GuardianFxFlow, HitsRecoilTheGuardianUntilItDies) {
    stand_in_plain_motion(h);
    h.write8(guardian + actor_rec::hit_timer, 20);
    h.write32(gv_main + main_rec::frame_count, 0);
    svc->otherwise[res_test_other_in_view] = 1;
    svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(-1000);
    hits_cost_hit_timer(guardian);
    std::vector<uint32_t> timers_at_recoil;       // hit_timer on each frame that enters state 20
    std::vector<uint32_t> after_recoil;           // the state on the frame after
    bool walked = false;
    for (uint32_t f = 0; f < 600 && state() != 5; ++f) {
        const size_t before = h.calls_to(arc_effect).size() + h.calls_to(arc_emission).size() +
                              h.calls_to(area_effect).size();
        const uint32_t t = h.read8(guardian + actor_rec::hit_timer);
        const uint32_t count = h.read32(gv_main + main_rec::frame_count);
        const uint8_t was = state();
        if (was == 4 && walked) link_on_.insert(svc->frames);
        walked = was == 4;
        frame();
        const size_t made = h.calls_to(arc_effect).size() + h.calls_to(arc_emission).size() +
                            h.calls_to(area_effect).size() - before;
        const size_t want = count % 2 == 0 ? 0 : t < 5 ? 7 : t < 10 ? 4 : t < 15 ? 2 : t < 20 ? 1 : 0;
        EXPECT_EQ(made, want) << "frame " << f << " t " << t;
        if (was == 20) after_recoil.push_back(state());
        if (was != 20 && state() == 20) timers_at_recoil.push_back(h.read8(guardian + actor_rec::hit_timer));
    }
    EXPECT_EQ(timers_at_recoil, (std::vector<uint32_t>{14, 8, 2}));
    EXPECT_EQ(after_recoil, (std::vector<uint32_t>{6, 6, 6})) << "the link cleared, the recoil jump";
    EXPECT_EQ(state(), 5u) << "no hit_timer left: dying";
    EXPECT_EQ(h.read8(guardian + actor_rec::hit_timer), 0u);
    EXPECT_EQ(link_on_.size(), 4u);
    const auto turns = svc->of(res_turn_actor_toward);
    size_t away = 0;
    for (const auto& t : turns) away += t.args[4] == 0x1000;
    EXPECT_EQ(away, 4u) << "one turn away per taken hit";
    EXPECT_EQ(args_of(res_run_actor_timer, 1), (std::vector<uint32_t>{30})) << "the dying timer only";
}

// A body of kind 2 is turned aside on every frame its link still reports the hit.
TEST_F(GuardianFxFlow, TurnedAsideHitsRepeatWhileTheLinkReportsThem) {
    h.write8(guardian + actor_rec::hit_timer, 20);
    svc->stage->body_kind = [](uint32_t) { return 2u; };
    h.write32(kBody + body_rec::pos, 2100);
    h.write32(kBody + body_rec::pos + 4, static_cast<uint32_t>(-1100));
    h.write32(kBody + body_rec::pos + 8, 2900);
    link_on_ = {1};
    for (int f = 0; f < 5; ++f) frame();
    const auto played = svc->audio->played;
    EXPECT_EQ(std::count(played.begin(), played.end(), 0x67u), 4);
    const auto bursts = svc->of(res_spawn_actor_burst_b);
    ASSERT_EQ(bursts.size(), 4u);
    EXPECT_EQ(bursts[0].points.at(0), (psxhost::ActorService::Point{100, 100, -100}));
    EXPECT_EQ(h.read8(guardian + actor_rec::state), 4u);
    EXPECT_EQ(h.read8(guardian + actor_rec::hit_timer), 20u);
}

}  // namespace
}  // namespace area07test
