// The firing emplacement over real frames, area03 loaded alone with the actor library's frame
// driver (the registered plume routine called after the actors, the animations held at their
// last frame): it sets itself up closed, opens when the player comes into range, charges with
// plumes and then puffs as the timer's byte +0xC9 runs down, fires, pauses and charges again
// while the player stays, closes when the player has left; contacts while closed and while
// open.
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area03/emplacement_fixture.h"

namespace emplacetest {
namespace {

class EmplacementFlow : public EmplacementTest {
protected:
    void SetUp() override {
        EmplacementTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        out_of_range();
    }
    void in_range() { svc->otherwise[res_test_player_near_point] = 0; }
    void out_of_range() { svc->otherwise[res_test_player_near_point] = 1; }
    // Runs frames until `done` holds, at most `limit`; returns the frames run.
    unsigned run_until(const std::function<bool()>& done, unsigned limit = 400) {
        unsigned n = 0;
        while (!done() && n < limit) {
            svc->run_frame();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    // One frame whose begin-frame reports a contact of `kind`; none is reported after it.
    void contact_frame(int kind) {
        svc->reports[a].clear();
        svc->report(a, {.link_kind = kind});
        svc->run_frame();
        svc->report(a, {.link_kind = 0});
    }
    size_t shots() const { return h.calls_to(emplacement_shot).size(); }
    std::vector<uint32_t> puff_spreads() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->stage->of(res_spawn_puffs)) v.push_back(c.args[1]);
        return v;
    }
    size_t count_of(uint32_t sound) const {
        size_t n = 0;
        for (uint32_t s : sounds()) n += s == sound;
        return n;
    }
};

TEST_F(EmplacementFlow, OpensChargesFiresChargesAgainAndClosesWhenThePlayerLeaves) {
    // ---- set up on the first frame, closed while the player is out of range ----
    svc->run_frames(3);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x02800008u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{plume_routine}));
    EXPECT_EQ(h.calls_to(plume_setup).size(), 1u);
    EXPECT_TRUE(sounds().empty());

    // ---- the player comes near: opening, then charging ----
    in_range();
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{92}));
    const unsigned opening = run_until([this] { return state() == 3; });
    EXPECT_EQ(opening, static_cast<unsigned>(last(1) - first(1)));
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 144u);

    // ---- the charge: 80 frames of plumes (every fourth level from 144 to 68) while the
    // timer runs from 144 to 65, then puffs from 64 as the level decays into it ----
    const size_t runs_before = svc->of(res_run_pool_entry).size();
    const unsigned charge = run_until([this] { return shots() == 1; });
    EXPECT_EQ(charge, 89u);
    EXPECT_EQ(h.calls_to(plume_start).size(), 20u);
    EXPECT_EQ(svc->of(res_run_pool_entry).size() - runs_before, 60u) << "three frames per plume";
    EXPECT_EQ(puff_spreads(), (std::vector<uint32_t>{1536, 1128, 816, 576, 408, 264, 168, 96, 48}));
    EXPECT_EQ(count_of(142), 1u);
    EXPECT_EQ(count_of(160), 1u);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 30u);
    const auto particles = svc->of(res_actor_emit_particles);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0].points[0].z, 3000 + 162) << "from the muzzle point toward the player";
    EXPECT_GT(particles[0].points[1].z, 0);

    // ---- the pause; the player stays: charging again at once, no sound, same animation ----
    const size_t sounds_before = sounds().size();
    const unsigned pause = run_until([this] { return state() == 3; });
    EXPECT_EQ(pause, 30u);
    EXPECT_EQ(sounds().size(), sounds_before) << "no sound on charging again";
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 144u);

    // ---- the second shot; the player leaves during the pause: closing, then closed ----
    run_until([this] { return shots() == 2; });
    out_of_range();
    const unsigned pause2 = run_until([this] { return state() == 5; });
    EXPECT_EQ(pause2, 30u);
    EXPECT_EQ(anim(), 3u);
    EXPECT_EQ(sounds().back(), 92u);
    const size_t sounds_closing = sounds().size();
    const unsigned closing = run_until([this] { return state() == 1; });
    EXPECT_EQ(closing, static_cast<unsigned>(last(3) - first(3)));
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(sounds().size(), sounds_closing) << "closed without a sound";
    svc->run_frames(5);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(h.calls_to(plume_setup).size(), 1u) << "set up once";
}

// A contact of kind 11 reported by the begin-frame: while closed a burst toward the body and
// the frame goes on; while open the actor is sent back to idle and the frame ends there.
TEST_F(EmplacementFlow, ContactsWhileClosedBurstAndWhileOpenEndTheFrame) {
    set_body(1000, -500, 3400, 0x0101);
    svc->run_frame();   // the set-up
    // closed
    set_player(1000, -200, 3100);
    contact_frame(11);
    EXPECT_EQ(svc->of(res_spawn_actor_burst_b).size(), 1u);
    EXPECT_EQ(svc->of(res_spawn_actor_burst_b)[0].points[0], (ActorService::Point{0, 300, 400}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{103}));
    EXPECT_EQ(h.read16(a + actor_rec::work_vec + 4), 4096u) << "aimed in the same frame";
    EXPECT_EQ(h.calls_to(emplacement_range_test).size(), 2u) << "and the range test ran";
    // the body of class 0x08xx while closed: idle, nothing else that frame
    svc->stage->body_class[kBodyId] = 0x0803;
    set_player(1100, -200, 3000);
    contact_frame(11);
    EXPECT_EQ(svc->of(res_return_actor_idle).size(), 1u);
    EXPECT_EQ(svc->of(res_reset_actor_action).size(), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::work_vec), 0u) << "no aim";
    EXPECT_EQ(h.calls_to(emplacement_range_test).size(), 2u);
    // open and charging: the contact ends the frame before the timer is polled
    svc->stage->body_class[kBodyId] = 0x0101;
    in_range();
    run_until([this] { return state() == 3; });
    svc->run_frames(4);
    const uint8_t level = h.read8(a + actor_rec::hit_count);
    const size_t muzzles = h.calls_to(muzzle_step).size();
    contact_frame(11);
    EXPECT_EQ(svc->of(res_return_actor_idle).size(), 2u);
    EXPECT_EQ(svc->of(res_spawn_actor_burst_b).size(), 1u) << "no burst while open";
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), level) << "no poll that frame";
    EXPECT_EQ(h.calls_to(muzzle_step).size(), muzzles);
    EXPECT_EQ(state(), 3u) << "the state is left to the resident program";
    svc->run_frame();
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), level - 1) << "the charge goes on";
    // a contact of another kind is not looked at
    contact_frame(10);
    EXPECT_EQ(h.calls_to(res_find_body).size(), 3u);
}

}  // namespace
}  // namespace emplacetest
