// Actor A's helpers: the contact check 0x8013D870 and the body release 0x8013D81C (once while
// the body is live), the effect burst 0x8013D6A4, the movement step 0x8013DC58 with its cue
// 0x8013D780 and its vertical ramp 0x8013DBC4.
#include <cstdint>
#include <vector>

#include "tests/area15/actor_a_fixture.h"

using namespace psxhost;
using namespace a15test;

namespace {

using ActorAParts = ActorATest;

TEST_F(ActorAParts, ExportsItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {a15_contact_check, {0x8013D8B4, 0x8013D8C0, 0x8013D8D0, 0x8013D8DC, 0x8013D8E4, 0x8013D8FC, 0x8013D908}},
        {a15_body_release, {0x8013D838, 0x8013D844, 0x8013D850}},
        {a15_effect_burst, {0x8013D72C, 0x8013D744, 0x8013D754, 0x8013D760, 0x8013D76C}},
        {a15_anim_cue, {0x8013D7D8, 0x8013D7FC, 0x8013D808}},
        {a15_move_step, {0x8013DC6C, 0x8013DC80, 0x8013DC88, 0x8013DC90}},
        {a15_vertical_ramp, {}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
    expect_refused_entry(h, 0x8013D908, 0x8013D8A8, 0x8013D8B4);   // the check's body starts at its first return
}

// The check: nothing while the hit timer is 0, nothing for a link kind other than 11; kind 11
// looks its body up by the low 12 bits and asks for the contact: non-zero breaks the actor
// (burst, sound 77, release; the state kept), zero hurts it (state 4, timer 30, sound 106).
TEST_F(ActorAParts, ContactCheckHurtsOrBreaks) {
    struct Case {
        const char* what;
        uint8_t hit_timer;
        uint32_t kind;
        uint32_t contact;
        std::vector<uint32_t> calls;
        uint8_t state;
    };
    const std::vector<uint32_t> hurt = {res_find_body, res_test_body_contact, res_run_actor_timer, res_play_actor_sound};
    const Case cases[] = {
        {"hit timer 0", 0, 11, 1, {}, 1},
        {"kind 10", 10, 10, 1, {}, 1},
        {"kind 12", 1, 12, 1, {}, 1},
        {"kind 0", 10, 0, 1, {}, 1},
        {"kind 15", 10, 15, 1, {}, 1},
        {"kind 11, no contact", 1, 11, 0, hurt, 4},
        {"kind 11, contact", 10, 11, 5, {res_find_body, res_test_body_contact, a15_debris_burst}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        ready(1, 0, kWalkFirst);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        h.write8(actor + actor_rec::hit_count, 0);
        svc->stage->set_link(h, gv_area15_body, c.kind, 0x3FF, 0x801C9100);
        h.write32(gv_area15_body + body_rec::link, h.read32(gv_area15_body + body_rec::link) | 0xF000);
        svc->stage->contact_results = {c.contact};
        run(a15_contact_check);
        auto seq = h.call_sequence();
        if (seq.size() > c.calls.size()) seq.resize(c.calls.size());
        EXPECT_EQ(seq, c.calls);
        EXPECT_EQ(state(), c.state);
        if (c.calls.empty()) {
            EXPECT_TRUE(h.call_sequence().empty());
            continue;
        }
        expect_calls(h.calls_to(res_find_body), {{res_find_body, {0x3FF}}});
        expect_calls(h.calls_to(res_test_body_contact), {{res_test_body_contact, {actor, 0x801C9100}}});
        if (c.contact) {
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{a15_break_sound}));
            EXPECT_EQ(h.calls_to(a15_body_release).size(), 1u);
            EXPECT_LT(h.calls_to(a15_debris_burst)[0].seq, h.calls_to(a15_body_release)[0].seq);
            EXPECT_TRUE(h.calls_to(res_run_actor_timer).empty());
            EXPECT_EQ(h.read32(gv_area15_body_live), 0u);
        } else {
            expect_calls(h.calls_to(res_run_actor_timer), {{res_run_actor_timer, {actor, 30}}});
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{a15_hurt_sound}));
            EXPECT_TRUE(h.calls_to(a15_debris_burst).empty());
            EXPECT_TRUE(h.calls_to(a15_body_release).empty());
        }
    }
}

// The state 4 is in place before the timer is armed.
TEST_F(ActorAParts, HurtStateBeforeTheTimer) {
    ready(1, 0, kWalkFirst);
    body_contact(11);
    svc->stage->contact_results = {0};
    uint8_t seen = 0;
    h.stand_in(res_run_actor_timer, [&](Host& host) { seen = host.read8(actor + actor_rec::state); }, "res_run_actor_timer");
    run(a15_contact_check);
    EXPECT_EQ(seen, 4);
}

// Once the body is released, the check and the release leave it alone (a check the guest code
// lacks). The link word still names the last contact, yet a second check makes no second
// burst, sound or unlink, and no hurt either; a later release (event 4) unlinks nothing again.
TEST_F(ActorAParts, BodyReleasedOnceWhateverComesAfter) {
    ready(1, 0, kWalkFirst);
    body_contact(11);
    svc->stage->contact_results = {1};
    run(a15_contact_check);
    EXPECT_EQ(h.read32(gv_area15_body_live), 0u);
    EXPECT_EQ(h.calls_to(a15_debris_burst).size(), 1u);
    EXPECT_EQ(h.calls_to(res_unlink_body).size(), 1u);
    h.clear_records();
    svc->calls.clear();
    svc->stage->contact_results = {1};
    run(a15_contact_check);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(state(), 1);
    svc->stage->contact_results = {0};
    run(a15_contact_check);
    EXPECT_TRUE(h.call_sequence().empty()) << "no hurt of a body no longer there";
    run(a15_body_release);
    EXPECT_TRUE(h.calls_to(res_unlink_body).empty());
    EXPECT_TRUE(h.calls_to(res_remove_point_marker).empty());
    EXPECT_TRUE(h.calls_to(res_set_object_model).empty());
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
    EXPECT_EQ(h.read32(gv_area15_body_live), 0u);
}

// The release: body, marker, model 128 in this order, once each; then the count word 1 and
// the live flag 0 (v0 its page).
TEST_F(ActorAParts, ReleaseUnlinksBodyAndMarker) {
    ready(1, 0, kWalkFirst);
    h.write16(actor + actor_rec::aux_count, 9);
    run(a15_body_release);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_unlink_body, res_remove_point_marker, res_set_object_model}));
    expect_calls(h.calls_to(res_unlink_body), {{res_unlink_body, {gv_area15_body}}});
    expect_calls(h.calls_to(res_remove_point_marker), {{res_remove_point_marker, {gv_area15_marker}}});
    expect_calls(h.calls_to(res_set_object_model), {{res_set_object_model, {actor, 128}}});
    EXPECT_EQ(h.read16(actor + actor_rec::aux_count), 1u);
    EXPECT_EQ(h.read32(gv_area15_body_live), 0u);
    EXPECT_EQ(h.reg(reg::v0), 0x80140000u);
}

// The burst's point: 400 ahead along the work vector (25 v >> 8, rounding down) and 64 up,
// from the position's low halves, stored as 16 bits; then the three effects, motion mode 2
// and sound 121.
TEST_F(ActorAParts, EffectBurstPoint) {
    struct Case {
        int32_t x, y, z;
        int16_t vx, vy, vz;
        int16_t px, py, pz;
    };
    const Case cases[] = {
        {1000, 2000, 3000, 4096, 123, 0, 1400, 1936, 3000},
        {1000, 2000, 3000, -4096, -4096, 2896, 600, 1936, 3282},
        {0, 0, 0, -1, 0, 1, -1, -64, 0},
        {0x7F00, 0x10040, 5, 4096, 0, -4096, static_cast<int16_t>(0x8090), 0, -395},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        h.clear_records();
        svc->calls.clear();
        svc->stage->calls.clear();
        ready(3, 2, kStrikeFirst + 65);
        put3(actor + actor_rec::pos, c.x, c.y, c.z);
        set16(actor + actor_rec::work_vec, c.vx);
        set16(actor + actor_rec::work_vec + 2, c.vy);
        set16(actor + actor_rec::work_vec + 4, c.vz);
        run(a15_effect_burst);
        const StageService::Point p{c.px, c.py, c.pz};
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 2u);
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(emits[i].args[1], a15_attack_effects + 84 * i);
            EXPECT_EQ(emits[i].args[2], 1u);
            EXPECT_EQ(emits[i].args[3], 0u);
            EXPECT_EQ(emits[i].args[4], 0u);
            ASSERT_FALSE(emits[i].points.empty());
            EXPECT_EQ(emits[i].points[0], p);
        }
        const auto at = svc->stage->of(res_emit_effect_at);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].args[1], 0x80140A68u);
        EXPECT_EQ(at[0].points[0], p);
        expect_calls(h.calls_to(res_set_actor_motion_mode), {{res_set_actor_motion_mode, {actor, 2}}});
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{a15_burst_sound}));
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_emit_effect, res_emit_effect, res_emit_effect_at,
                                                            res_set_actor_motion_mode, res_play_actor_sound}));
    }
}

// The movement step: the cue, res_actor_prepare_move (A, 10, 0, 0), res_apply_actor_velocity
// with a1 as the resident call left it, then the ramp.
TEST_F(ActorAParts, MoveStepOrderAndStaleArgument) {
    ready(1, 0, kWalkFirst);
    h.stand_in(res_actor_prepare_move, [](Host& host) { host.set_reg(reg::a1, 0x4321); }, "res_actor_prepare_move");
    run(a15_move_step);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{a15_anim_cue, res_test_within_radius, res_actor_prepare_move,
                                                        res_apply_actor_velocity, a15_vertical_ramp}));
    expect_calls(h.calls_to(res_actor_prepare_move), {{res_actor_prepare_move, {actor, 10, 0, 0}}});
    expect_calls(h.calls_to(res_apply_actor_velocity), {{res_apply_actor_velocity, {actor, 0x4321}}});
}

// The cue: the radius test on every call (the offset to the player as words); only a near
// player at frame offset 15 or 49 sets motion mode 1 and plays sound 172.
TEST_F(ActorAParts, CueAtFrameOffsetsFifteenAndFortyNine) {
    struct Case {
        uint32_t near;
        int frame_offset;
        bool cue;
    };
    const Case cases[] = {
        {0, 15, false}, {0, 49, false}, {1, 14, false}, {1, 15, true}, {1, 16, false},
        {1, 48, false}, {1, 49, true},  {1, 50, false}, {1, -1, false},
    };
    h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(-70000));
    h.write32(gv_player + actor_rec::pos + 8, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.near << " " << c.frame_offset);
        h.clear_records();
        svc->calls.clear();
        ready(1, 1, static_cast<uint16_t>(kLongFirst + c.frame_offset));
        put3(actor + actor_rec::pos, 100000, 0, -200);
        svc->answer(res_test_within_radius, {c.near});
        run(a15_anim_cue);
        expect_calls(h.calls_to(res_test_within_radius), {{res_test_within_radius, {170000, static_cast<uint32_t>(-700), 4000}}});
        EXPECT_EQ(h.calls_to(res_set_actor_motion_mode).size(), c.cue ? 1u : 0u);
        if (c.cue) expect_calls(h.calls_to(res_set_actor_motion_mode), {{res_set_actor_motion_mode, {actor, 1}}});
        EXPECT_EQ(sounds(), c.cue ? std::vector<uint32_t>{a15_cue_sound} : std::vector<uint32_t>{});
    }
}

// The ramp: 10 a call away from 0 with the motion up to 120, back by 10 a call standing
// still; flag_8e 5 and 6 count as standing still; the previous y rewritten every call.
TEST_F(ActorAParts, RampFollowsTheVerticalMotion) {
    ready(1, 0, kWalkFirst);
    int32_t y = 100;
    put3(actor + actor_rec::pos, 0, y, 0);
    set16(actor + actor_rec::target + 2, y);
    set16(actor + actor_rec::work_d4, 0);
    std::vector<int16_t> got;
    for (int i = 0; i < 15; ++i) {
        y += 3;
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        run(a15_vertical_ramp);
        got.push_back(get16(actor + actor_rec::work_d4));
    }
    for (int i = 0; i < 13; ++i) {
        run(a15_vertical_ramp);
        got.push_back(get16(actor + actor_rec::work_d4));
    }
    const std::vector<int16_t> want = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 120, 120, 120,
                                       110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0};
    EXPECT_EQ(got, want);
    EXPECT_EQ(h.reg(reg::v0), static_cast<uint32_t>(y & 0xFFFF));
}

TEST_F(ActorAParts, RampCases) {
    struct Case {
        const char* what;
        int32_t y;
        int16_t prev;
        uint8_t flag;
        int16_t ramp, after;
    };
    const Case cases[] = {
        {"rising", 90, 100, 0, 0, -10},
        {"rising at -110", 90, 100, 0, -110, -120},
        {"rising at -112", 90, 100, 0, -112, -122},
        {"rising at -113", 90, 100, 0, -113, -113},
        {"falling at 112", 110, 100, 0, 112, 122},
        {"falling at 113", 110, 100, 0, 113, 113},
        {"reversal", 90, 100, 0, 60, 50},
        {"flag 5", 110, 100, 5, 60, 50},
        {"flag 6", 110, 100, 6, -60, -50},
        {"flag 4", 110, 100, 4, 60, 70},
        {"flag 7", 110, 100, 7, 60, 70},
        {"still at 5", 100, 100, 0, 5, -5},
        {"still at -5", 100, 100, 0, -5, 5},
        {"beyond 16 bits", 0x10064, 100, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready(1, 0, kWalkFirst);
        put3(actor + actor_rec::pos, 0, c.y, 0);
        set16(actor + actor_rec::target + 2, c.prev);
        h.write8(actor + actor_rec::flag_8e, c.flag);
        set16(actor + actor_rec::work_d4, c.ramp);
        run(a15_vertical_ramp);
        EXPECT_EQ(get16(actor + actor_rec::work_d4), c.after);
        EXPECT_EQ(h.read16(actor + actor_rec::target + 2), static_cast<uint16_t>(c.y));
    }
}

}  // namespace
