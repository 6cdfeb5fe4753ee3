// area14 loaded alone with the actor library, for its leaping stomper, escort fliers, type 34
// removal and scene tasks: the state and step tables as the overlay's data image brings them,
// a stomper in table entry 1 with its animation table; the area's status check and event post
// run as the module brings them.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "guest/area14/stomper.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace a14test {

using namespace area14;
using psxhost::Host;

// The area status check 0x8013D280 answers 1 for each entry of `levels` that is 4 or more (the
// status level it asks of res_query_status (4)), then 0: the levels are that query's answers,
// followed by a level of 0 that repeats; the event query it asks below 4 answers 0.
inline void answer_status(psxhost::ActorService& svc, std::vector<uint32_t> levels) {
    levels.push_back(0);
    svc.runtime->answers[4] = std::deque<uint32_t>(levels.begin(), levels.end());
}

// The tables' words as the image holds them: the stomper's blocks in the order of states 1 to
// 6, the transition task's steps 0 to 5 in image order.
inline void write_area14_tables(Host& h) {
    const uint32_t states[] = {a14_stomper_waiting, a14_stomper_resting, a14_stomper_turning,
                               a14_stomper_leaping, a14_stomper_landing, a14_stomper_dying};
    for (uint32_t i = 0; i < a14_stomper_states; ++i) h.write32(a14_stomper_state_table + 4 * i, states[i]);
    const uint32_t steps[] = {a14_transition_start, a14_transition_first_wait, a14_transition_direct,
                              a14_transition_signal_wait, a14_transition_second_wait, a14_transition_rest};
    for (uint32_t i = 0; i < a14_transition_steps; ++i) h.write32(a14_transition_step_table + 4 * i, steps[i]);
}

// The stomper's animations: {first, last} of the leap start, flight, landing, wait, turn, death.
constexpr uint16_t kLeap = 10, kLeapLast = 14, kAir = 20, kAirLast = 40, kLand = 50, kLandLast = 53, kWait = 60,
                   kWaitLast = 69, kTurn = 70, kTurnLast = 74, kDeath = 80, kDeathLast = 99;
// The flier's: wait, launch, fly, take-off.
constexpr uint16_t kFWait = 100, kFLaunch = 110, kFFly = 120, kFTakeOff = 130;

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

class A14Test : public psxhost::ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area14");
        write_area14_tables(h);
        anims = svc->anim_table({{kLeap, kLeapLast}, {kAir, kAirLast}, {kLand, kLandLast}, {kWait, kWaitLast},
                                 {kTurn, kTurnLast}, {kDeath, kDeathLast}});
        flier_anims = svc->anim_table({{kFWait, 105}, {kFLaunch, 115}, {kFFly, 125}, {kFTakeOff, 135}});
        actor = psxhost::actor_slot(1);
        blank(actor, anims);
    }
    void blank(uint32_t a, uint32_t table) {
        h.fill(a, actor_rec::size, 0);
        h.write32(a + actor_rec::anim_table, table);
        h.write8(a + actor_rec::sound, 0xFF);
    }
    // The stomper past its set-up in `st` with animation `anim` at `frame`.
    void ready(uint8_t st, uint8_t anim, uint16_t frame) {
        h.write32(actor + actor_rec::flags, 0x8);
        h.write8(actor + actor_rec::state, st);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        set16(actor + actor_rec::radius, stomper_radius);
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerPos, x, y, z); }
    uint8_t anim_of(uint32_t a) { return h.read8(a + actor_rec::anim); }
    uint16_t frame_of(uint32_t a) { return h.read16(a + actor_rec::anim_frame); }
    // Runs `routine` with the actor in a0; s0-s2 and sp come back as they were.
    void run(uint32_t routine, uint32_t a) {
        h.set_reg(psxhost::reg::s0, 0x5A0);
        h.set_reg(psxhost::reg::s1, 0x5A1);
        h.set_reg(psxhost::reg::s2, 0x5A2);
        h.call(routine, {a});
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0x5A1u);
        EXPECT_EQ(h.reg(psxhost::reg::s2), 0x5A2u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
    // Every record of the calls so far dropped, the effect, sound, stage and removal lists too.
    void reset() {
        forget();
        svc->effects->spawned.clear();
        svc->audio->played.clear();
        svc->stage->calls.clear();
        svc->removed.clear();
        svc->answers.clear();
    }
    psxhost::Recorded<psxhost::EffectService::Effect> effects() const { return svc->effects->spawned; }
    size_t effects_of(uint32_t kind) const {
        size_t n = 0;
        for (const auto& e : svc->effects->spawned) n += e.kind == kind;
        return n;
    }

    uint32_t flier_anims = 0;
};

}  // namespace a14test
