// area08's warden in the reference host: the module loaded alone on the host's actor library,
// warden_state_table laid out as the tests choose it where the kind's transitions leave room,
// an animation table of sixteen entries, and stand-ins for the module and resident routines
// the warden calls that are not in this tree yet (pending_callees).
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

// Answers of the pending stand-ins, read from guest words the tests write (0 unless set).
constexpr uint32_t kInRange = 0x801D6000;      // v0 of res_test_player_in_range
constexpr uint32_t kSighted = 0x801D6004;      // v0 of the sight trigger (non-zero: state 5, animation 3)
constexpr uint32_t kReacted = 0x801D6008;      // v0 of the reaction test (non-zero: state 6, animation 6)
constexpr uint32_t kLands = 0x801D600C;        // the airborne step lands (state 7, animation 7)

constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kHomeZ = actor_rec::home + 4;
constexpr uint32_t kFacingZ = actor_rec::work_vec + 4;

// Animation n runs from frame 100 n to 100 n + 40.
constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

// A transition as the warden's own routines store it: state, animation, its first frame.
inline void start_state(Host& host, uint32_t a, uint8_t state, uint8_t anim) {
    host.write8(a + actor_rec::state, state);
    host.write8(a + actor_rec::anim, anim);
    host.write16(a + actor_rec::anim_frame, host.read16(host.read32(a + actor_rec::anim_table) + 4 * anim));
}

// The warden's callees that other helpers' routines provide, as stand-ins: each call is
// recorded; the three tests answer from the words above and, answering non-zero, make the
// transition their routine makes.
inline void pending_callees(Host& h) {
    h.stand_in(res_test_player_in_range, [](Host& host) { host.ret(host.read32(kInRange)); }, "res_test_player_in_range");
    h.stand_in(warden_sight_trigger, [](Host& host) {
        const uint32_t v = host.read32(kSighted);
        if (v != 0) start_state(host, host.arg(0), 5, 3);
        host.ret(v);
    }, "warden_sight_trigger");
    h.stand_in(warden_reaction_test, [](Host& host) {
        const uint32_t v = host.read32(kReacted);
        if (v != 0) start_state(host, host.arg(0), 6, 6);
        host.ret(v);
    }, "warden_reaction_test");
    h.stand_in(warden_airborne_step, [](Host& host) {
        if (host.read32(kLands) != 0) start_state(host, host.arg(0), 7, 7);
    }, "warden_airborne_step");
    h.stand_in(warden_burst_step, [](Host& host) {
        host.write16(host.arg(0) + actor_rec::radius, 1);
        start_state(host, host.arg(0), 8, 8);
    }, "warden_burst_step");
    for (uint32_t pc : {warden_motion_step, warden_emitter, warden_model_select, warden_anim_unwind, warden_frame_cue})
        h.stand_in_value(pc, 0);
}

class WardenTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area08");
        pending_callees(h);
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
        actor = svc->place(0, warden_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                            .anim_table = anims, .flags = 8});
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, -500);
        set16(actor + kHomeZ, 2000);
        set16(actor + actor_rec::range, 300);
        set16(actor + actor_rec::range_b, 800);
        set16(actor + actor_rec::radius, 280);
        set16(actor + actor_rec::height, 400);
        set16(actor + actor_rec::work_vec, 4096);
        h.write8(actor + actor_rec::sound, 0xFF);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        set_player(1000, -500, 2000);
        return actor;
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
    std::vector<uint32_t> callees() const { return h.call_sequence(); }
    // The guest calls of the frame between the effect emitter and the model selection: the
    // state's own.
    std::vector<uint32_t> state_calls() const {
        std::vector<uint32_t> c = callees();
        auto from = std::find(c.begin(), c.end(), warden_emitter);
        auto to = std::find(c.begin(), c.end(), warden_model_select);
        if (from == c.end() || to == c.end()) return {};
        return std::vector<uint32_t>(from + 1, to);
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t arg_of(uint32_t pc, unsigned i, size_t n = 0) const { return h.calls_to(pc).at(n).arg(i); }
    uint32_t anim() { return h.read8(actor + actor_rec::anim); }
    uint32_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void set_frame(uint16_t f) { h.write16(actor + actor_rec::anim_frame, f); }
    void answer(uint32_t word, uint32_t v) { h.write32(word, v); }
};

}  // namespace area08test
