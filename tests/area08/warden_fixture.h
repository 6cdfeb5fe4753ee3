// area08's warden in the reference host: the module loaded alone on the host's actor library,
// warden_state_table laid out as the tests choose it where the kind's transitions leave room,
// an animation table of sixteen entries, the warden's own helper routines running for real
// (the tests set what they test: the player in view for the sight trigger, link kind 11 for
// the leap-away reaction, the player in range through the actor library's answers).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area08/warden.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"

namespace area08test {

using namespace psxhost;
using namespace area08;

// The table's words for states 1..20. The transitions tie 1, 2, 3, 4, 5, 6, 11, 13, 19 and 20;
// the rest is the tests' choice: 18 (stored with animation 15 near the player) leads into the
// pursuit, 14 (after the strike) back to the walk, 7 (the landing) runs the burst step, 8 (the
// burst) slides and restores the radius, 9 rises into 10, 10 arms the countdown and 17 (after
// it) walks again; 15 holds the remaining handler, 12 and 16 the end step.
constexpr uint32_t kWardenTable[20] = {
    warden_sleep,       warden_wake,          warden_walk,       warden_pursuit,      warden_strike,
    warden_airborne,    warden_burst,         warden_slide,      warden_to_10,        warden_arm_countdown,
    warden_return_home, warden_end_step,      warden_countdown,  warden_strike_over,  warden_to_9,
    warden_end_step,    warden_to_walk,       warden_approach,   warden_fall_asleep,  warden_at_home};

// Link kind 11 in bits 28-31 of actor_rec.link: the leap-away reaction answers 1 (state 6).
constexpr uint32_t kLeapLink = leap_link_kind << 28;

constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kHomeZ = actor_rec::home + 4;
constexpr uint32_t kFacingZ = actor_rec::work_vec + 4;

// Animation n runs from frame 100 n to 100 n + 40.
constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

// Whether a call was made by the warden's own code: the set-up and update routine, the home
// check and its home-range test (what the helper routines call in turn is theirs). The
// update routine's code ends with the epilogue's five instructions.
inline bool from_warden(const CallRecord& c) {
    return (c.ra > warden_home_test && c.ra < burst_step) || (c.ra > warden_setup && c.ra <= warden_epilogue + 20);
}

class WardenTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area08");
        for (uint32_t i = 0; i < 20; ++i) h.write32(warden_state_table + 4 * i, kWardenTable[i]);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 16; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
    }
    // A set-up warden in table entry 0 at (1000, -500, 2000), its home there with range 300
    // and wake range 800, facing +x, in `state` with animation `anim` at `frame`.
    uint32_t warden(uint8_t state, uint8_t anim, uint16_t frame) {
        svc->answers.clear();
        svc->otherwise.clear();
        place_at_home(state, 8);
        set16(actor + actor_rec::radius, 280);
        set16(actor + actor_rec::height, 400);
        set16(actor + actor_rec::work_vec, 4096);
        h.write8(actor + actor_rec::sound, 0xFF);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        set_player(1000, -500, 2000);
        return actor;
    }
    // A warden in table entry 0 at its home (1000, -500, 2000) with range 300 and wake range
    // 800, in `state` with `flags`.
    void place_at_home(uint8_t state, uint32_t flags) {
        actor = svc->place(0, warden_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                            .anim_table = anims, .flags = flags});
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, -500);
        set16(actor + kHomeZ, 2000);
        set16(actor + actor_rec::range, 300);
        set16(actor + actor_rec::range_b, 800);
    }
    // One call of the update routine, the records so far forgotten.
    void step() {
        forget();
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
        h.call(warden_root, {actor});
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        put3(gv_player + actor_rec::pos, x, y, z);
    }
    // The guest calls of the warden's own code, in order.
    psxhost::Recorded<uint32_t> callees() const {
        psxhost::Recorded<uint32_t> pcs{"the warden's calls"};
        for (const CallRecord& c : h.calls())
            if (from_warden(c)) pcs.push_back(c.pc);
        return pcs;
    }
    // The warden's own calls of the frame between the effect emitter and the model selection:
    // the state's.
    psxhost::Recorded<uint32_t> state_calls() const {
        const psxhost::Recorded<uint32_t> c = callees();
        psxhost::Recorded<uint32_t> state{"the warden state's calls"};
        auto from = std::find(c.begin(), c.end(), effect_emitter);
        auto to = std::find(c.begin(), c.end(), model_select);
        if (from != c.end() && to != c.end()) state.assign(from + 1, to);
        return state;
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    // The calls of `pc` that the warden's own code made.
    psxhost::Recorded<CallRecord> own_calls_to(uint32_t pc) const {
        psxhost::Recorded<CallRecord> own{psxhost::selection_name("the warden's calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc))
            if (from_warden(c)) own.push_back(c);
        return own;
    }
    uint32_t arg_of(uint32_t pc, unsigned i, size_t n = 0) const { return h.calls_to(pc).at(n).arg(i); }
    uint32_t anim() { return h.read8(actor + actor_rec::anim); }
    uint32_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void set_frame(uint16_t f) { h.write16(actor + actor_rec::anim_frame, f); }
    // The player in the range res_test_player_in_range is asked about, or not.
    void in_range(uint32_t v) { svc->otherwise[res_test_player_in_range] = v; }
    // The player in view (the sight trigger's res_test_player_in_view) or not.
    void sighted(uint32_t v) { svc->otherwise[res_test_player_in_view] = v; }
    // The body reports link kind 11 (the leap-away reaction) or none.
    void reacting(uint32_t v) { h.write32(actor + actor_rec::link, v ? kLeapLink : 0); }
};

// The warden over real frames of the actor library's frame driver, from its set-up on: placed
// asleep (state 1, flags 0) at its home (1000, -500, 2000) with range 300 and wake range 800,
// the player 200 off in +x and out of view, the plain motion and the animations held at
// their last frame.
class WardenFrames : public WardenTest {
protected:
    void SetUp() override {
        WardenTest::SetUp();
        stand_in_plain_motion(h);
        svc->anim_step = ActorService::AnimStep::Hold;
        place_at_home(1, 0);
        set_player(1200, -500, 2000);
        sighted(0);
    }
    // One frame: the set-up on the first only, the emitter and the end step's model selection
    // on every one.
    void next_frame() {
        forget();
        svc->effects->spawned.clear();
        svc->run_frame();
        ++frames;
        ASSERT_EQ(count(model_select), 1u) << "every frame ends in the end step";
        ASSERT_EQ(count(effect_emitter), 1u);
        ASSERT_EQ(count(warden_setup), frames == 1 ? 1u : 0u);
    }
    // Runs frames until the warden is in state `s`, at most `limit`; returns the frames run.
    unsigned until_state(uint32_t s, unsigned limit = 300) {
        const unsigned n = run_until([&] { return state() == s; }, limit);
        EXPECT_EQ(state(), s);
        return n;
    }
    // Runs frames until animation `a` plays, at most `limit`; returns the frames run.
    unsigned until_anim(uint32_t a, unsigned limit = 60) {
        const unsigned n = run_until([&] { return anim() == a; }, limit);
        EXPECT_EQ(anim(), a);
        return n;
    }
    // What the frames of a strike did.
    struct Strike {
        unsigned sounds = 0, spheres = 0, hits = 0;   // res_play_actor_sound, res_actor_add_sphere, res_emit_effect
    };
    // The strike in animation 3 with the body reporting link kind 6 on every frame and the
    // library's animation step off (the strike steps its animation itself), until the state
    // changes (at most `limit` frames); the animations are held again afterwards.
    Strike strike_through(unsigned limit = 200) {
        svc->anim_step = ActorService::AnimStep::Off;
        h.write32(actor + actor_rec::link, 0x60000000);
        Strike n;
        for (unsigned i = 0; state() == 5 && i < limit; ++i) {
            next_frame();
            n.sounds += static_cast<unsigned>(count(res_play_actor_sound));
            n.spheres += static_cast<unsigned>(count(res_actor_add_sphere));
            n.hits += static_cast<unsigned>(count(res_emit_effect));
        }
        svc->anim_step = ActorService::AnimStep::Hold;
        return n;
    }
    unsigned frames = 0;

private:
    template <typename Done>
    unsigned run_until(Done done, unsigned limit) {
        unsigned n = 0;
        for (; !done() && n < limit; ++n) next_frame();
        return n;
    }
};

}  // namespace area08test
