// area11's large actor: its action routines - the blow window, the entries of states 4 and 1,
// the suspended frame's bookkeeping, the hit and contact reaction and the watch from home.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area11/large_fixture.h"

namespace area11test {
namespace {

using Point = ActorService::Point;

class Actions : public LargeActorTest {
protected:
    // The body a link id names, with its class word A.
    void body_of(uint32_t id, uint16_t class_a, uint32_t kind) {
        const uint32_t body = 0x801E0400;
        svc->stage->named_bodies[id] = body;
        h.write16(body + body_rec::class_a, class_a);
        svc->stage->body_kind = [kind](uint32_t) { return kind; };
    }
};

TEST_F(Actions, ExportsEachRoutineWithTheReturnPointsOfItsCalls) {
    const ExportedRoutine routines[] = {
        {blow_window, {0x8013E734, 0x8013E7B0, 0x8013E7EC, 0x8013E7F4}},
        {enter_close_attack, {}},
        {note_suspended, {}},
        {hit_reaction, {0x8013E8B0, 0x8013E8C0, 0x8013E8F8, 0x8013E908, 0x8013E954, 0x8013E95C}},
        {enter_idle, {}},
        {watch_player, {0x8013E9C8, 0x8013E9D8, 0x8013E9F8, 0x8013EA24}},
    };
    for (const auto& r : routines) expect_exports(*module, r);
    expect_refused_entry(h, 0x8013E734, 0x8013E72C, 0x8013E734);
    expect_refused_entry(h, 0x8013E8B0, 0x8013E88C, 0x8013E8B0);
    expect_refused_entry(h, 0x8013E9C8, blow_window, 0x8013E9C8);
    expect_refused_entry(h, hit_reaction, 0x8013E84C, hit_reaction);
    expect_refused_entry(h, enter_idle, 0x8013E984, enter_idle);
}

// ---- state entries and the suspended frame ----

TEST_F(Actions, StateEntriesStartTheirAnimationFromItsFirstFrame) {
    struct Case {
        uint32_t routine;
        uint8_t state, anim;
    };
    for (const Case& c : {Case{enter_close_attack, 4, 9}, Case{enter_idle, 1, 0}}) {
        SCOPED_TRACE(hex8(c.routine));
        h.write8(actor + actor_rec::state, 12);
        set_anim(3, 7);
        h.call(c.routine, {actor});
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), first_frame(c.anim));
    }
}

TEST_F(Actions, SuspendedFrameNamesTheAnimationAHitWouldStart) {
    for (auto [timer, prev] : {std::pair<uint8_t, uint8_t>{0, 4}, {1, 9}, {255, 9}}) {
        SCOPED_TRACE(static_cast<int>(timer));
        h.write8(actor + actor_rec::hit_timer, timer);
        set_anim(6, 1234);
        h.call(note_suspended, {actor});
        EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), prev);
        EXPECT_EQ(anim(), 6u);
        EXPECT_EQ(frame(), 1234u);
    }
}

// ---- hit and contact reaction ----

TEST_F(Actions, HitIsAnsweredByTheHitTimerAndSkipsTheContactTest) {
    struct Case {
        uint8_t hit_timer;
        uint8_t state, anim, countdown;
    };
    for (const Case& c : {Case{0, 12, 4, 30}, Case{1, 4, 9, 77}}) {
        SCOPED_TRACE(static_cast<int>(c.hit_timer));
        forget_all();
        h.write8(actor + actor_rec::state, 7);
        set_anim(6, 1300);
        h.write8(actor + actor_rec::hit_timer, c.hit_timer);
        h.write8(actor + actor_rec::hit_count, 77);
        h.write8(actor + actor_rec::rest_on_contact, 1);
        h.write32(actor + actor_rec::link, 0xB0000001);
        h.write32(actor + actor_rec::flags, 0x00100009);
        EXPECT_EQ(h.call(hit_reaction, {actor}), 0u);
        EXPECT_EQ(flags(), 0x00000009u) << "bit 20 consumed";
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), first_frame(c.anim));
        EXPECT_EQ(h.read8(actor + actor_rec::hit_count), c.countdown);
        EXPECT_EQ(args(res_run_actor_timer, 1), c.hit_timer ? std::vector<uint32_t>{} : std::vector<uint32_t>{30});
        EXPECT_TRUE(svc->stage->of(res_find_body).empty()) << "no contact test on a hit's frame";
        EXPECT_EQ(h.read8(actor + actor_rec::rest_on_contact), 1u) << "kept for a later frame";
    }
}

TEST_F(Actions, ContactWithALinkKindBBodyReturnsToRestOnce) {
    struct Case {
        const char* name;
        uint8_t rest;
        uint32_t link;
        uint16_t class_a;
        uint32_t kind;
        bool looked_up, reacts;
    };
    const Case cases[] = {
        {"not armed", 0, 0xB0000123, 0, 0, false, false},
        {"link kind A", 1, 0xA0000123, 0, 0, false, false},
        {"class high byte 0x0D", 1, 0xB0005123, 0x0DFF, 0, true, false},
        {"kind 2", 1, 0xB0005123, 0x0C00, 2, true, false},
        {"reacts", 1, 0xB0005123, 0x0E00, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        h.write8(actor + actor_rec::state, 2);
        set_anim(5, 1234);
        h.write8(actor + actor_rec::anim2, 4);
        h.write8(actor + actor_rec::anim_prev, 0xEE);
        h.write8(actor + actor_rec::rest_on_contact, c.rest);
        h.write32(actor + actor_rec::link, c.link);
        h.write32(actor + actor_rec::flags, 8);
        body_of(0x123, c.class_a, c.kind);
        h.set_reg(reg::s1, 0x5151);
        EXPECT_EQ(h.call(hit_reaction, {actor}), c.reacts ? 1u : 0u);
        EXPECT_EQ(h.reg(reg::s1), 0x5151u);
        const auto find = svc->stage->of(res_find_body);
        const auto kind = svc->stage->of(res_get_body_kind);
        if (c.looked_up) {
            ASSERT_EQ(find.size(), 1u);
            ASSERT_EQ(kind.size(), 1u);
            EXPECT_EQ(find[0].args[0], 0x123u) << "the link's low 12 bits";
            EXPECT_EQ(kind[0].args[0], 0x123u);
        } else {
            EXPECT_TRUE(find.empty());
            EXPECT_TRUE(kind.empty());
        }
        EXPECT_EQ(state(), 2u) << "the state is left as it was";
        if (c.reacts) {
            EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), 5u);
            EXPECT_EQ(anim(), 4u);
            EXPECT_EQ(frame(), first_frame(4));
            EXPECT_EQ(args(res_return_actor_idle, 0), (std::vector<uint32_t>{actor}));
            EXPECT_EQ(args(res_reset_actor_action, 0), (std::vector<uint32_t>{actor}));
            EXPECT_EQ(h.read8(actor + actor_rec::rest_on_contact), 0u);
        } else {
            EXPECT_EQ(anim(), 5u);
            EXPECT_EQ(frame(), 1234u);
            EXPECT_EQ(h.read8(actor + actor_rec::anim_prev), 0xEEu);
            EXPECT_TRUE(svc->of(res_return_actor_idle).empty());
            EXPECT_EQ(h.read8(actor + actor_rec::rest_on_contact), c.rest);
        }
    }
}

// ---- watch from home ----

TEST_F(Actions, WatchStartsTheCloseAttackOrTheReachByDistance) {
    struct Case {
        const char* name;
        std::vector<uint32_t> answers;      // res_test_player_near_point: 0 = within
        uint8_t state, anim;
        std::vector<uint32_t> ranges;
    };
    const Case cases[] = {
        {"within 0x400", {0}, 4, 9, {0x400}},
        {"within 0x800", {1, 0}, 5, 6, {0x400, 0x800}},
        {"farther", {1, 7}, 1, 0, {0x400, 0x800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        h.write8(actor + actor_rec::state, 1);
        set_anim(0, first_frame(0) + 3);
        set16(actor + actor_rec::move_result, 9);
        h.write16(kFirstObject + attach_rec::kind, 16);
        h.write16(kFirstObject + attach_rec::id, 202);
        svc->answer(res_test_player_near_point, c.answers);
        h.call(watch_player, {actor});
        const auto near = svc->of(res_test_player_near_point);
        ASSERT_EQ(near.size(), c.ranges.size());
        for (size_t i = 0; i < near.size(); ++i) {
            EXPECT_EQ(near[i].args[4], c.ranges[i]);
            EXPECT_EQ(near[i].args[1], 4000u);
            EXPECT_EQ(static_cast<int32_t>(near[i].args[2]), -600) << "whole position words";
            EXPECT_EQ(static_cast<int32_t>(near[i].args[3]), -2000);
        }
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        const bool reach = c.state == 5;
        EXPECT_EQ(frame(), c.state == 1 ? first_frame(0) + 3 : first_frame(c.anim));
        EXPECT_EQ(s16(actor + actor_rec::move_result), reach ? 0 : 9);
        EXPECT_EQ(h.read16(kFirstObject + attach_rec::kind), reach ? 17u : 16u) << "the set-up's pose for the reach";
        EXPECT_EQ(h.read16(kFirstObject + attach_rec::id), reach ? 215u : 202u);
    }
}

// ---- blow window ----

TEST_F(Actions, BlowWindowRequestsTheBigSphereAndCuesOnce) {
    struct Case {
        const char* name;
        uint16_t span;          // last - first of animation 3
        int offset;             // the frame, from first (>= 0) or from last (< 0)
        bool stepped, sphere, cue;
    };
    const Case cases[] = {
        {"first + 62: the step only", 150, 62, true, false, false},
        {"first + 63: the window opens", 150, 63, false, true, false},
        {"last - 22: the cue", 150, -22, false, true, true},
        {"last - 21: the window's last frame", 150, -21, false, true, false},
        {"last - 20: closed", 150, -20, false, false, false},
        {"span 85: the cue on the window's first frame", 85, 63, false, true, true},
        {"span 84: one frame, no cue", 84, 63, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_all();
        const uint32_t table = svc->anim_table({{0, 0}, {0, 0}, {0, 0}, {2000, static_cast<uint16_t>(2000 + c.span)}});
        h.write32(actor + actor_rec::anim_table, table);
        const uint16_t f = static_cast<uint16_t>(c.offset >= 0 ? 2000 + c.offset : 2000 + c.span + c.offset);
        set_anim(3, f);
        put3(actor + actor_rec::pos, 0x12345, -0x10010, 77);
        h.write32(actor + actor_rec::flags, 0x00000109);
        h.call(blow_window, {actor});
        EXPECT_EQ(calls(res_step_actor_anim), c.stepped ? 1u : 0u);
        EXPECT_EQ(frame(), c.stepped ? f + 1 : f);
        ASSERT_EQ(svc->spheres.size(), c.sphere ? 1u : 0u);
        EXPECT_EQ(flags(), c.sphere ? 0x00000108u : 0x00000109u);
        if (c.sphere) {
            const auto& s = svc->spheres[0];
            EXPECT_EQ(s.routine, res_actor_add_sphere);
            EXPECT_EQ(s.radius, 600);
            EXPECT_EQ(s.at, (Point{0x2345, -16, 77})) << "the position's low halves, sign-extended";
            EXPECT_EQ(s.class_a, 1u);
            EXPECT_EQ(s.class_b, 0x203u);
            EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the body is not kept";
        }
        const auto& fx = svc->effects->spawned;
        ASSERT_EQ(fx.size(), c.cue ? 1u : 0u);
        const auto sounds = h.calls_to(res_play_sound);
        ASSERT_EQ(sounds.size(), c.cue ? 1u : 0u);
        if (c.cue) {
            EXPECT_EQ(fx[0].kind, 0x117u);
            EXPECT_EQ(fx[0].x, 0x2345);
            EXPECT_EQ(fx[0].y, -16 + 80);
            EXPECT_EQ(fx[0].z, 77);
            EXPECT_EQ(sounds[0].arg(0), 0x67u);
            EXPECT_GT(sounds[0].seq, h.calls_to(res_spawn_effect).at(0).seq) << "the sound after the effect";
        }
    }
}

}  // namespace
}  // namespace area11test
