// area09's roamer: its exports, the set-up, the frame around the state cases and the five
// states, each case run through the update routine with the kind's own routines for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/roamer_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace area09test;

namespace {

using V = std::vector<uint32_t>;
constexpr uint32_t kRootEnd = 0x8013E7D8;

class Roamer : public RoamerTest {
protected:
    // The roamer set up already in `state` with animation `anim_no` at `f`, three hits left.
    void ready(uint8_t state_no, uint8_t anim_no, uint16_t f) {
        place(state_no, 8);
        h.write8(actor + actor_rec::hit_timer, 3);
        set16(actor + actor_rec::radius, 300);
        h.write32(gv_roam_radius, 1000);
        set_anim(anim_no, f);
    }
    void step() {
        forget();
        svc->effects->spawned.clear();
        h.call(roamer_root, {actor});
    }
    // The update routine's own calls, in order.
    psxhost::Recorded<uint32_t> own_calls() const {
        psxhost::Recorded<uint32_t> v{"the update routine's own calls"};
        for (const auto& c : h.calls())
            if (c.ra > roamer_root && c.ra <= kRootEnd) v.push_back(c.pc);
        return v;
    }
    // The calls the state case made: those between the hit reaction and the end step.
    V case_calls() const {
        V v = own_calls();
        auto from = std::find(v.begin(), v.end(), roamer_hit_reaction);
        if (from == v.end() || v.empty() || v.back() != roamer_place_body) return {0xBAD};
        return V(from + 1, v.end() - 1);
    }
};

TEST_F(Roamer, ExportsTheRoutinesWithTheirCasesAndReturnPoints) {
    const V update = {0x8013E43C, 0x8013E458, 0x8013E460, 0x8013E468, 0x8013E470, 0x8013E478, 0x8013E4C0,
                      0x8013E4C8, 0x8013E518, 0x8013E544, 0x8013E590, 0x8013E598, 0x8013E5B8, 0x8013E5C0,
                      0x8013E5CC, 0x8013E61C, 0x8013E658, 0x8013E698, 0x8013E6C0, 0x8013E6EC, 0x8013E7C8};
    for (uint32_t target : kRoamerTable)
        EXPECT_NE(std::find(update.begin(), update.end(), target), update.end()) << hex8(target);
    const ExportedRoutine routines[] = {
        {roamer_root, update},
        {roamer_setup, {0x8013E388, 0x8013E3C8, 0x8013E3D8, 0x8013E3F8}},
        {roamer_hit_reaction, {0x8013DE84}},
        {roamer_place_body, {0x8013DF2C}},
        {roamer_point_to_world, {}},
        {roamer_dust_puff, {0x8013DFF4, 0x8013E000}},
        {roamer_footfall_dust, {0x8013E098, 0x8013E0C8, 0x8013E0FC, 0x8013E120, 0x8013E134, 0x8013E148, 0x8013E160}},
        {roamer_frame_cue, {0x8013E1B4}},
        {roamer_footsteps, {0x8013E204}},
        {roamer_attack_sphere, {0x8013E22C, 0x8013E270}},
        {roamer_roam_step, {0x8013E2A4, 0x8013E2C8}},
        {roamer_event_reaction, {0x8013E310}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

TEST_F(Roamer, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x8013E4C0, roamer_root, 0x8013E43C},
        {0x8013E4C0, 0x8013E434, 0x8013E43C},      // the set-up call: the plain entry's alone
        {0x8013E0C8, 0x8013E04C, 0x8013E098},
        // The footfall dust's animation tests and the puffs before its first return point: the
        // plain entry's alone (the body holds the code its return points reach).
        {0x8013E0C8, 0x8013E0A4, 0x8013E098},
        {0x8013E0C8, 0x8013E0B0, 0x8013E098},
        {0x8013E0C8, 0x8013E0B8, 0x8013E098},
        {0x8013E0C8, 0x8013E104, 0x8013E098},
        {0x8013E7C8, 0x8013E7CC, 0x8013E43C},      // no block start
        {roamer_root, 0x8013E410, roamer_root},
        {0x8013E388, roamer_setup, 0x8013E388},
        {roamer_footfall_dust, 0x8013E0CC, roamer_footfall_dust},
        {roamer_point_to_world, 0x8013DF40, roamer_point_to_world},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
    // What the footfall dust's return points reach besides themselves: the side chosen for the
    // front foot and the call of its puff.
    for (uint32_t pc : {0x8013E0ECu, 0x8013E0F0u}) expect_body_entry(0x8013E098, pc, true);
}

// ---- the set-up, on the first call ----

TEST_F(Roamer, FirstCallSetsUpTheActorAndTheFrontBody) {
    place(4, 0xFFFFFFF7);
    set16(actor + actor_rec::range_b, -700);
    h.write8(actor + actor_rec::index, 0xFE);
    set16(actor + actor_rec::speed, 33);
    set16(actor + actor_rec::aux_count, 9);
    set_anim(3, 333);
    hit();                                       // pending before the set-up: dropped
    h.write32(gv_turn_heading, 1234);
    h.write32(gv_roam_radius, 5);
    step();
    EXPECT_EQ(own_calls(), (V{roamer_setup, res_actor_begin_frame, roamer_event_reaction, roamer_footsteps,
                              roamer_footfall_dust, roamer_hit_reaction, res_patrol_actor_home, roamer_place_body}))
        << "state 4 ran after the set-up";
    V setup;
    for (const auto& c : h.calls())
        if (c.ra > roamer_setup && c.ra < roamer_root) setup.push_back(c.pc);
    EXPECT_EQ(setup, (V{res_init_actor_range, roamer_place_body, res_link_body, res_spawn_object}));
    const auto range = svc->of(res_init_actor_range);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0].args[0], actor);
    EXPECT_EQ(range[0].args[1], static_cast<uint32_t>(-700));
    ASSERT_EQ(svc->bodies->links.size(), 1u);
    EXPECT_EQ(svc->bodies->links[0].list, 5u);
    EXPECT_EQ(svc->bodies->links[0].body, gv_front_body);
    EXPECT_EQ(svc->bodies->links[0].owner, actor);
    ASSERT_EQ(svc->spawned.size(), 1u);
    EXPECT_EQ(svc->spawned[0].kind, 0x30u);
    EXPECT_EQ(svc->spawned[0].param, -2);
    const auto spawn = svc->of(res_spawn_object);
    EXPECT_EQ(spawn.at(0).args[1], actor + actor_rec::pos);

    EXPECT_EQ(flags(), 0xFFFFEFFFu) << "bit 12 cleared, 9 and then 3 set";
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 300);
    EXPECT_EQ(s16(actor + actor_rec::radius), 300);
    EXPECT_EQ(s16(actor + actor_rec::height), 600);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000u);
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 22);
    EXPECT_EQ(hits_left(), 3u);
    EXPECT_EQ(state(), 4u) << "the set-up leaves the state";
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 9u);
    EXPECT_EQ(svc->of(res_actor_begin_frame).at(0).args[1], 300u) << "the radius the set-up wrote";
    EXPECT_EQ(h.read32(gv_front_body_hit), 0u);
    EXPECT_EQ(h.read32(gv_turn_heading), 1234u);
    EXPECT_EQ(h.read32(gv_roam_radius), 1000u);
    EXPECT_EQ(h.read16(gv_front_body + body_rec::radius), 160u);
    EXPECT_EQ(h.read16(gv_front_body + body_rec::height), 280u);
    EXPECT_EQ(h.read16(gv_front_body + body_rec::class_a), 1u);
    EXPECT_EQ(h.read16(gv_front_body + body_rec::class_b), 0x8103u);
    EXPECT_EQ(body(0), 1460);
    EXPECT_EQ(body(1), -760);
    EXPECT_EQ(body(2), 2000);
    // The set-up started animation 0; state 4 then slowed from speed 0 and, the animation
    // not at its end, stayed.
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), first_frame(0));
    EXPECT_EQ(s16(actor + actor_rec::speed), 0);
    EXPECT_EQ(svc->of(res_patrol_actor_home).at(0).args[4], 0u);
}

TEST_F(Roamer, SetUpRunsOncePerActor) {
    place(1, 0);
    step();
    step();
    EXPECT_EQ(h.calls_to(roamer_setup).size(), 0u) << "forgotten: only the second frame's calls";
    EXPECT_EQ(own_calls().front(), res_actor_begin_frame);
}

// ---- the frame around the cases ----

TEST_F(Roamer, StatesOutsideOneToFiveRunNoCase) {
    for (uint8_t s : {0, 6, 255}) {
        SCOPED_TRACE(int(s));
        ready(s, 3, 300);
        step();
        EXPECT_EQ(own_calls(), (V{res_actor_begin_frame, roamer_event_reaction, roamer_footsteps, roamer_footfall_dust,
                                  roamer_hit_reaction, roamer_place_body}));
        EXPECT_EQ(state(), s);
    }
    ready(0, 3, 300);
    hit();
    step();
    EXPECT_EQ(state(), 2u) << "the hit reaction still runs";
}

// A word of the state table that is none of the five cases: the dispatch leaves for it, and
// nothing of the frame's end (no body placed) runs after.
TEST_F(Roamer, ForeignTableWordLeavesToThatPc) {
    constexpr uint32_t kForeign = 0x80170000;
    h.ends_run_at(kForeign, "foreign case");
    h.write32(roamer_state_table + 4 * 2, kForeign);
    ready(3, 3, 300);
    step();
    EXPECT_EQ(h.calls_to(kForeign).size(), 1u);
    EXPECT_EQ(h.calls_to(roamer_hit_reaction).size(), 1u);
    EXPECT_TRUE(h.calls_to(roamer_place_body).empty()) << "no end step after it";
}

TEST_F(Roamer, AuxCountIsOneOnceNoHitIsLeft) {
    const struct {
        uint8_t hits;
        bool pending;
        uint32_t aux;
    } cases[] = {{0, false, 1}, {2, false, 9}, {1, true, 1}, {2, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hits) << " " << c.pending);
        ready(1, 0, 0);
        h.write8(actor + actor_rec::hit_timer, c.hits);
        set16(actor + actor_rec::aux_count, 9);
        set16(actor + actor_rec::heading, 1000);
        h.write32(gv_turn_heading, 0);
        if (c.pending) hit();
        step();
        EXPECT_EQ(h.read16(actor + actor_rec::aux_count), c.aux);
    }
}

TEST_F(Roamer, ThirdHitFixesTheTurnHeadingOnItsFrame) {
    ready(1, 0, 0);
    h.write8(actor + actor_rec::hit_timer, 1);
    set16(actor + actor_rec::heading, 300);
    hit();
    step();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(hits_left(), 0u);
    EXPECT_EQ(h.read32(gv_turn_heading), 2348u);
    EXPECT_EQ(sounds(), (V{78}));
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u) << "step 4 overwrites the hit's 2";
}

TEST_F(Roamer, EventFourBeforeAHitOfTheSameFrame) {
    ready(3, 1, 120);
    h.write8(actor + actor_rec::event, 4);
    h.write32(gv_turn_heading, 77);
    hit();
    step();
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(hits_left(), 0u);
    EXPECT_TRUE(sounds().empty()) << "no hit was left for the last-hit sound";
    EXPECT_EQ(h.read32(gv_turn_heading), 77u);
    EXPECT_EQ(h.read8(actor + actor_rec::event), 0u);
}

// ---- the states ----

TEST_F(Roamer, RoamEndsInTheFinalLoopNearTheTurnHeading) {
    const struct {
        uint8_t hits;
        int16_t heading;
        int32_t turn;
        uint8_t after;
    } cases[] = {
        {1, 100, 100, 1}, {0, 100, 100, 5}, {0, 104, 100, 5}, {0, 105, 100, 1}, {0, 96, 100, 5},
        {0, 95, 100, 1}, {0, 4095, 0, 1}, {0, 0, 4095, 1}, {0, -4, 0, 5}, {0, 0, -4, 5}, {0, -5, 0, 1},
        {0, -32768, 0x7FFFFFFF, 1}, {0, 2047, -952 + 4096, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hits) << " " << c.heading << " " << c.turn);
        ready(1, 0, 0);
        h.write8(actor + actor_rec::hit_timer, c.hits);
        set16(actor + actor_rec::heading, c.heading);
        h.write32(gv_turn_heading, static_cast<uint32_t>(c.turn));
        step();
        EXPECT_EQ(case_calls(), (V{roamer_roam_step}));
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(anim(), 0u) << "the animation kept";
    }
}

TEST_F(Roamer, FlinchCriesAtThirtyAndChargesAtItsEnd) {
    const struct {
        uint16_t frame;
        bool cry;
        bool charge;
    } cases[] = {
        {200, false, false}, {229, false, false}, {230, true, false}, {231, false, false},
        {239, false, false}, {240, false, true}, {241, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        ready(2, 2, c.frame);
        step();
        EXPECT_EQ(sounds(), c.cry ? V{175} : V{});
        EXPECT_EQ(state(), c.charge ? 3u : 2u);
        EXPECT_EQ(anim(), c.charge ? 1u : 2u);
        if (c.charge) {
            EXPECT_EQ(frame(), first_frame(1));
            const auto t = svc->of(res_run_actor_timer);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(t[0].args[0], actor);
            EXPECT_EQ(t[0].args[1], 180u);
        }
        EXPECT_EQ(case_calls(), c.charge ? V{res_run_actor_timer} : (c.cry ? V{res_play_actor_sound} : V{}));
    }
}

TEST_F(Roamer, ChargeHoldsWhileTheTimerRuns) {
    const struct {
        uint8_t timer;             // the library's countdown before the frame
        uint16_t frame;
        bool slow;
    } cases[] = {{2, 140, false}, {1, 140, true}, {1, 139, false}, {0, 141, true}, {50, 141, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.timer) << " " << c.frame);
        ready(3, 1, c.frame);
        h.write8(actor + actor_rec::hit_count, c.timer);
        set16(actor + actor_rec::speed, 3);
        step();
        EXPECT_EQ(case_calls(), (V{res_patrol_actor_home, roamer_attack_sphere, res_run_actor_timer}));
        const auto p = svc->of(res_patrol_actor_home);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].args[1], 1000u);
        EXPECT_EQ(p[0].args[2], 2000u);
        EXPECT_EQ(p[0].args[3], 1000u);
        EXPECT_EQ(p[0].args[4], 7u);
        EXPECT_EQ(svc->of(res_run_actor_timer).at(0).args[1], 0xFFFFFFFFu);
        EXPECT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(state(), c.slow ? 4u : 3u);
        EXPECT_EQ(anim(), c.slow ? 4u : 1u);
        EXPECT_EQ(s16(actor + actor_rec::speed), c.slow ? 56 : 3);
        if (c.slow) {
            EXPECT_EQ(frame(), first_frame(4));
        }
    }
}

TEST_F(Roamer, SlowDownCountsTheSpeedToZero) {
    const struct {
        int16_t speed;
        int16_t after;
        int32_t passed;
    } cases[] = {{56, 55, 6}, {49, 48, 6}, {48, 47, 5}, {9, 8, 1}, {8, 7, 0}, {1, 0, 0}, {0, 0, 0}, {-8, -9, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        ready(4, 4, 400);
        set16(actor + actor_rec::speed, c.speed);
        step();
        EXPECT_EQ(s16(actor + actor_rec::speed), c.after);
        const auto p = svc->of(res_patrol_actor_home);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(p[0].args[4]), c.passed);
        EXPECT_EQ(state(), 4u);
    }
    ready(4, 4, 440);
    step();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), first_frame(0));
}

TEST_F(Roamer, FinalLoopStepsThroughItsAnimations) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        uint8_t anim_after;
        uint16_t frame_after;
        V calls;
    } cases[] = {
        {0, 20, 0, 20, {roamer_roam_step}},
        {0, 40, 6, first_frame(6), {roamer_roam_step}},
        {6, 640, 5, first_frame(5), {}},
        {6, 639, 6, 639, {}},
        {7, 710, 7, 710, {res_play_actor_sound}},
        {7, 711, 7, 711, {}},
        {3, 300, 3, 300, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        ready(5, c.anim, c.frame);
        h.write16(gv_rand_seed, 0x1234);
        step();
        EXPECT_EQ(case_calls(), c.calls);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(h.read16(gv_rand_seed), 0x1234u) << "no draw";
        if (!sounds().empty()) {
            EXPECT_EQ(sounds(), (V{175}));
        }
    }
}

TEST_F(Roamer, FinalLoopDrawsTheNextAnimation) {
    // s = the seed after the draw; (s >> 8) mod 10 below 4 chooses animation 7.
    const struct {
        uint16_t s;
        uint8_t anim;
    } cases[] = {{0x0000, 7}, {0x03FF, 7}, {0x0400, 5}, {0x0D00, 7}, {0x0E00, 5}, {0xFA00, 7}, {0xFF00, 5}, {0xFDFF, 7}};
    for (const auto& c : cases) {
        for (uint8_t ended : {5, 7, 3}) {
            SCOPED_TRACE(testing::Message() << c.s << " after " << int(ended));
            ready(5, ended, last_frame(ended));
            h.write16(gv_rand_seed, seeddraws::rewind(c.s, 1));
            step();
            EXPECT_EQ(h.read16(gv_rand_seed), c.s);
            EXPECT_EQ(anim(), c.anim);
            EXPECT_EQ(frame(), first_frame(c.anim));
            EXPECT_EQ(state(), 5u);
        }
    }
}

}  // namespace
