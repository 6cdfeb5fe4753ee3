// The large actor's whole life over real frames of the host's frame driver, which steps
// each live actor's animation after its root: it rests until the player comes near, poses,
// charges, strikes with its attached objects, is struck, waits and is defeated with its
// burst, then removed. The test plays the rest of the resident program's part: it places the
// actor, answers the player and status queries, sets the state of the woken actor and
// reports the hit and the contact. Routines of the overlay's first half run for real where
// the module carries them (the effect pool with its walker drawing the ribbons).
#include <cstdint>
#include <functional>

#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeFlow : public LargeActorTest {
protected:
    void SetUp() override {
        LargeActorTest::SetUp();
        for (uint32_t pc : {fx_start_record, fx_pool_setup, area_status_on, area_status_b, large_note_idle}) {
            if (h.export_at(pc)) h.remove_stand_in(pc);
        }
        svc->runtime->otherwise = 3;   // the area's status: on, and not 5
        // The overlay image's kind routines of the effect pool, the view and the projection
        // for the ribbons the walker draws; the pool lies past the area's three table entries.
        const uint32_t kinds[3] = {0x8013D628, 0x8013D740, 0x8013D794};
        for (uint32_t k = 0; k < 3; ++k) h.write32(ov_fx_routines + 4 * k, kinds[k]);
        write_matrix(h, gv_view_matrix, MatrixValue{});
        gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);
        gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);
        gte_slots::write_ctrl(&h.cpu(), 26, 256);
        svc->set_actor_count(3);
        svc->anim_step = ActorService::AnimStep::Hold;   // the resident step after each root
        h.log_writes(false);
        h.write16(gv_rand_seed, 0x100);
    }
    // Runs frames, `before` acting as the resident program before each, until `done` holds
    // after a frame; returns the frames run.
    unsigned run_until(const std::function<bool()>& done, unsigned max,
                       const std::function<void()>& before = [] {}) {
        for (unsigned n = 1; n <= max; ++n) {
            before();
            svc->run_frame();
            if (done()) return n;
        }
        ADD_FAILURE() << "not reached in " << max << " frames";
        return max;
    }
    uint8_t state() { return static_cast<uint8_t>(h.read8(a_ + actor_rec::state)); }
    uint8_t anim() { return static_cast<uint8_t>(h.read8(a_ + actor_rec::anim)); }

    uint32_t a_ = 0;
};

TEST_F(LargeFlow, WakeChargeStrikeStruckAndDefeat) {
    h.write16(anims_ + 4 * 2 + 2, first(2) + 90);   // a strike long enough for its window
    a_ = svc->place(2, large_actor_root, {.state = 1, .x = 4000, .y = 0, .z = -3000, .anim_table = anims_});
    h.write16(a_ + actor_rec::home, 4000);
    h.write16(a_ + actor_rec::home + 4, static_cast<uint16_t>(-3000));
    h.write16(a_ + actor_rec::range, 1500);

    // ---- resting until the player comes near: the wake ----
    svc->answer(res_test_player_near, {0, 0, 0});
    svc->otherwise[res_test_player_near] = 1;
    EXPECT_EQ(run_until([&] { return state() == 11; }, 10), 4u);
    EXPECT_EQ(h.read32(a_ + actor_rec::flags) & 0x01202008u, 0x01202008u);
    EXPECT_EQ(h.read32(ov_phase), 2u);
    EXPECT_EQ(h.read32(ov_hit_flag), 1u);
    EXPECT_EQ(sread16(ov_effect_point), 4000);
    EXPECT_EQ(h.read8(a_ + actor_rec::hit_count), 60u);
    EXPECT_EQ(h.calls_to(fx_pool_setup).size(), 1u);
    svc->run_frames(3);
    EXPECT_EQ(state(), 11u) << "the overlay leaves state 11 alone";
    // The resident program keeps the two attached objects' points, in front of the view.
    object(h.read32(a_ + actor_rec::attach), 100, -500, 800);
    object(h.read32(a_ + actor_rec::attach_b), 160, -520, 900);

    // ---- the resident program moves it on: state 6, animation 0, then 6, then the pose ----
    h.write8(a_ + actor_rec::state, 6);
    svc->run_frames(2);
    EXPECT_EQ(anim(), 0u);
    EXPECT_TRUE(h.calls_to(large_reaction).empty()) << "the hit flag of the set-up keeps it off";
    run_until([&] { return anim() == 6; }, 100);
    EXPECT_EQ(state(), 6u);
    run_until([&] { return state() != 6; }, 100);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(anim(), 7u);
    EXPECT_EQ(h.read32(ov_hit_flag), 0u);

    // ---- the pose: 60 frames of form effects, then the charge ----
    const size_t forms_before = h.calls_to(large_form_effects).size();
    unsigned posed = run_until([&] { return state() == 7; }, 80);
    EXPECT_GE(posed, 59u);
    EXPECT_EQ(h.calls_to(large_form_effects).size() - forms_before, posed);
    EXPECT_EQ(anim(), 6u);
    EXPECT_EQ(sread16(a_ + actor_rec::scale), 5741) << "the last form effects saw the count at 1";
    svc->run_frames(3);
    EXPECT_EQ(state(), 7u) << "the tail re-arms the timer: the charge holds";
    EXPECT_EQ(charge(), 239);
    EXPECT_EQ(h.read32(ov_phase), 1u);

    // ---- the strike: a hit while the hit timer is out moves it; the charge runs down ----
    h.write8(a_ + actor_rec::hit_timer, 0);
    svc->report(a_, {.hit = true});
    svc->run_frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(anim(), 4u);
    unsigned moved = run_until([&] { return state() == 5; }, 300);
    EXPECT_EQ(moved, 238u) << "from 239 down to the frame that reads 1";
    EXPECT_EQ(h.read32(ov_charged_flag), 1u);
    EXPECT_EQ(charge(), 0) << "the tail of the strike frame ended the charge";
    EXPECT_EQ(anim(), 2u);

    reset();
    unsigned drawn = 0;   // frames whose ordering table holds the walker's ribbon packets
    unsigned struck = run_until([&] {
        drawn += walk_frame(h, h.read32(gv_main + main_rec::buf_index)).empty() ? 0 : 1;
        return state() == 2;
    }, 400);
    EXPECT_GE(drawn, 28u) << "the trail is drawn while the ribbon records live";
    EXPECT_GT(struck, 48u);
    EXPECT_EQ(svc->spheres.size(), 29u) << "one sphere per frame 48..76";
    unsigned ribbons = 0;
    for (const CallRecord& r : h.calls_to(fx_start_record)) ribbons += r.arg(0) == 0 ? 1 : 0;
    EXPECT_EQ(ribbons, 29u) << "one ribbon record per frame of the window";
    EXPECT_EQ(svc->stage->of(res_emit_effect_at).size(), 1u) << "the strike burst";
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 3u) << "charged";
    EXPECT_EQ(anim(), 0u);

    // ---- struck while waiting: state 8 until its animation ends, then state 2 again ----
    svc->report(a_, {.link_kind = 6});
    svc->report(a_, {.link_kind = 0});   // the contact is over in the next frame
    svc->run_frame();
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(anim(), 10u);
    run_until([&] { return state() == 2; }, 100);
    EXPECT_EQ(h.read8(a_ + actor_rec::hit_count), 120u);

    // ---- the wait runs out: the defeat, its burst at first + 48 and the removal ----
    unsigned waited = run_until([&] { return state() == 10; }, 200);
    EXPECT_GE(waited, 119u);
    EXPECT_EQ(anim(), 6u);
    EXPECT_EQ(h.read32(a_ + actor_rec::flags) & 0x04000000u, 0x04000000u);
    reset();
    unsigned defeat = run_until([&] { return !svc->live(2); }, 200);
    EXPECT_EQ(h.calls_to(large_charge_step).size(), defeat - 1u) << "none in the frame of the removal";
    EXPECT_EQ(svc->effects->spawned.size(), 72u);
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{a_});
    EXPECT_EQ(h.calls_to(large_defeat_event).size(), 1u);
    reset();
    svc->run_frames(2);
    EXPECT_TRUE(svc->of(res_actor_begin_frame).empty()) << "removed: not called again";
}

}  // namespace
