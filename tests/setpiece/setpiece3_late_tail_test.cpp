// setpiece3's late phases (guest 0x80140FFC), the tail every phase 20-25 runs after its case:
// the shield timer and raise, shot starts, the facing's turn, the guard and the hits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_late_fixture.h"

namespace sp3test {
namespace {

class LateTail : public LateFixture {
protected:
    // The player `d` units away along +x (the direction to the player (4096, 0, 0)).
    void player_at(int32_t d) { put_player(-256 + d, -2560, -256); }
    void busy_shots() {
        for (uint32_t n = 0; n < sp3_shot_count; ++n) h.write8(sp3_shot(n) + sp3_shot_rec::state, 2);
    }
    uint32_t shots_started() const { return static_cast<uint32_t>(calls(kShotStart).size()); }
};

// The timer counts in phase 21 only; run out with the shield down it raises the shield, and
// near the player (below 1536) a timer at 0 starts a shot for a shield point.
TEST_F(LateTail, ShieldTimerAndShotStarts) {
    struct Case {
        const char* what;
        uint8_t phase;
        int16_t timer, shield;
        int32_t d;
        int16_t timer_after, shield_after;
        bool raised, shot;
    };
    const Case cases[] = {
        {"counts only in phase 21", 22, 5, 0, 5000, 5, 0, false, false},
        {"counts in 21", 21, 2, 0, 5000, 1, 0, false, false},
        {"runs out, shield down: raised", 21, 1, 0, 1000, 30, 15, true, false},
        {"runs out, shield up, player near", 21, 1, 3, 1535, 20, 2, false, true},
        {"player at 1536", 21, 1, 3, 1536, 0, 3, false, false},
        {"0 already in phase 23", 23, 0, 3, 1000, 20, 2, false, true},
        {"0 already in phase 20", 20, 0, 3, 0, 20, 2, false, true},
        {"not yet 0", 21, 3, 3, 100, 2, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        set_phase(c.phase);
        if (c.phase == 20) put(obj(sp3_obj_rec::vel), {0, -48, 0});
        if (c.phase != 21) set_action(c.phase == 20 ? 0 : 2, 1);
        h.write16(obj(sp3_obj_rec::timer), static_cast<uint16_t>(c.timer));
        h.write16(obj(sp3_obj_rec::shield), static_cast<uint16_t>(c.shield));
        player_at(c.d);
        frame();
        EXPECT_EQ(s16(obj(sp3_obj_rec::timer)), c.timer_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), c.shield_after);
        EXPECT_EQ(calls(kShieldBurst).size(), c.raised ? 1u : 0u);
        if (c.raised) {
            EXPECT_EQ(calls(kShieldBurst)[0].arg(1), gv_sp3_fx_point);
        }
        EXPECT_EQ(shots_started(), c.shot ? 1u : 0u);
    }
}

// A started shot is announced by 16 pairs of effect group 0xCD and effect 0x2E at the effect
// point; with all four shots busy nothing is shown, the timer waits 300 and the next throw is
// cued. Either way a shield point goes; the last one breaks the shield, and the break's 360
// gives way to 16 x hits + 150.
TEST_F(LateTail, ShotStartsCostShieldPoints) {
    struct Case {
        bool busy;
        int16_t shield;
        uint8_t hits;
        int16_t timer_after, shield_after;
        uint8_t cue;
        bool broken;
    };
    const Case cases[] = {
        {false, 5, 5, 20, 4, 0, false},
        {true, 5, 5, 300, 4, 1, false},
        {false, 1, 5, 230, 0, 0, true},
        {true, 1, 2, 182, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "busy " << c.busy << " shield " << c.shield);
        reset();
        h.write16(obj(sp3_obj_rec::timer), 1);
        h.write16(obj(sp3_obj_rec::shield), static_cast<uint16_t>(c.shield));
        h.write8(obj(sp3_obj_rec::hits), c.hits);
        if (c.busy) busy_shots();
        player_at(700);
        frame();
        EXPECT_EQ(s16(obj(sp3_obj_rec::timer)), c.timer_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), c.shield_after);
        EXPECT_EQ(ctl8(sp3_ctl_rec::launch_cue), c.cue);
        EXPECT_EQ(calls(kShieldBreak).size(), c.broken ? 1u : 0u);
        if (c.broken) {
            EXPECT_EQ(calls(kShieldBreak)[0].arg(0), gv_sp3_obj);
            EXPECT_EQ(calls(kShieldBreak)[0].arg(1), gv_sp3_fx_point);
        }
        std::vector<uint32_t> shown;
        for (const CallRecord& r : h.calls()) {
            if (r.pc == res_spawn_effect_group && r.arg(0) == 0xCD) shown.push_back(0xCD);
            if (r.pc == res_spawn_effect && r.arg(0) == 0x2E) shown.push_back(0x2E);
        }
        std::vector<uint32_t> want;
        if (!c.busy)
            for (int i = 0; i < 16; ++i) want.insert(want.end(), {0xCD, 0x2E});
        EXPECT_EQ(shown, want);
        for (const auto& g : groups_of({0xCD})) {
            EXPECT_EQ(g.args[1], gv_sp3_fx_point);
            EXPECT_EQ(g.args[2], gv_sp3_fx_params);
        }
    }
}

// The facing turns 113 toward the velocity when it is more than about 10 degrees off
// (cos below 4034/4096): +113 when facing.z n.x - facing.x n.z is 0 or more, else -113.
TEST_F(LateTail, FacingTurnsTowardTheVelocity) {
    struct Case {
        Xyz facing;
        Xyz vel;
        bool turns;
        int32_t angle;
    };
    const Case cases[] = {
        {{0, 0, 4096}, {0, 0, 5}, false, 0},
        {{700, 0, 4034}, {0, 0, 9}, false, 0},        // c = 4034
        {{-700, 0, 4033}, {0, 0, 9}, true, 113},      // c = 4033, cross 700 x 4096
        {{700, 0, 4033}, {0, 0, 9}, true, -113},
        {{0, 0, 4096}, {0, 0, -5}, true, 113},        // opposite: cross exactly 0
        {{4096, 0, 0}, {0, 0, 30}, true, -113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing << " vel " << c.vel);
        reset();
        set_phase(22);
        set_action(1, 1);
        put(obj(sp3_obj_rec::facing), c.facing);
        h.write16(obj(sp3_obj_rec::facing + 6), 0x7777);
        put(obj(sp3_obj_rec::vel), c.vel);
        frame();
        const auto turns = calls(res_rotate_matrix_y);
        ASSERT_EQ(turns.size(), c.turns ? 1u : 0u);
        if (!c.turns) {
            EXPECT_EQ(get(obj(sp3_obj_rec::facing)), c.facing);
            continue;
        }
        EXPECT_EQ(static_cast<int32_t>(turns[0].arg(0)), c.angle);
        const uint32_t m = turns[0].arg(1);
        EXPECT_EQ(calls(res_make_identity_matrix)[0].arg(0), m);
        const auto apply = calls(res_apply_matrix);
        ASSERT_EQ(apply.size(), 1u);
        EXPECT_EQ(apply[0].arg(0), m);
        EXPECT_EQ(apply[0].arg(2), obj(sp3_obj_rec::facing));
        EXPECT_EQ(h.read16(apply[0].arg(1) + 6), 0x7777u) << "the copy holds all 8 bytes";
        const auto norm = calls(res_normalize_vector);
        EXPECT_EQ(norm.back().arg(0), obj(sp3_obj_rec::facing));
        EXPECT_EQ(norm.back().arg(1), obj(sp3_obj_rec::facing));
        // Turned about y and of length 4096 again: the turn leaves y at 0 and moves x toward
        // the side the angle names.
        const Xyz f = get(obj(sp3_obj_rec::facing));
        EXPECT_EQ(f.y, 0);
        EXPECT_NEAR(int64_t{f.x} * f.x + int64_t{f.z} * f.z, 4096 * 4096, 2 * 4096 * 4);
        EXPECT_NE(f, c.facing);
    }
}

// Contacts: a link of kind 0xB counts once the guard (after its countdown) is 0.
TEST_F(LateTail, GuardAndContactKinds) {
    struct Case {
        uint16_t guard;
        uint32_t link;
        bool hit;
        uint16_t guard_after;
    };
    const Case cases[] = {
        {0, 0xB00FF012u, true, 120},
        {1, 0xB00FF012u, true, 120},     // reaches 0 in the same frame
        {2, 0xB00FF012u, false, 1},
        {0, 0x600FF012u, false, 0},
        {5, 0x600FF012u, false, 4},
        {0, 0xC00FF012u, false, 0},
        {0, 0x0B0FF012u, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.guard << " " << std::hex << c.link);
        reset();
        h.write16(obj(sp3_obj_rec::guard), c.guard);
        h.write32(obj(sp3_obj_rec::link), c.link);
        frame();
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), c.guard_after);
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), c.hit ? 22 : 21);
        const auto find = sp->of(res_find_body);
        ASSERT_EQ(find.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(find[0].args[0], 0x12u);
            ASSERT_EQ(sp->of(res_get_body_kind).size(), 1u);
            EXPECT_EQ(sp->of(res_get_body_kind)[0].args[0], 0x12u);
        }
    }
}

// A hit without shield: bursts, shake, effect at the point, the reel from phase 22 with
// action 1 held, guard 120, the countdown 30, a push of -dir / 48, two sounds, a hit point
// and the vibration. The last hit point puts the object out of play.
TEST_F(LateTail, HitsWithoutShield) {
    struct Case {
        uint8_t phase;
        uint8_t hits;
        int32_t px, pz;               // the player's offset from the object
        int16_t push_x, push_z;
    };
    const Case cases[] = {
        {21, 5, 1000, 0, -85, 0},
        {24, 3, -1000, 0, 85, 0},
        {22, 2, 0, -300, 0, 85},
        {21, 4, 1000, 1000, -60, -60},
        {23, 1, 1000, 0, -85, 0},
        {20, 1, 0, 2000, 0, -85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << int(c.phase) << " hits " << int(c.hits));
        reset();
        set_phase(c.phase);
        if (c.phase != 21) set_action(c.phase == 20 ? 0 : 2, 1);
        if (c.phase == 20) put(obj(sp3_obj_rec::vel), {0, -48, 0});
        h.write8(obj(sp3_obj_rec::hits), c.hits);
        put_object(0x20000 + 300, -2560, 0x20000 - 400);
        put_player(300 + c.px, -2560, -400 + c.pz);
        h.write32(obj(sp3_obj_rec::link), 0xB0000007u);
        h.write32(gv_sp3_ctl + sp3_ctl_rec::countdown, 7);
        frame();
        const bool last = c.hits == 1;
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), c.hits - 1u);
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), last ? 26 : 22);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), last ? 5u : 1u);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), last ? 0u : 1u);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::alive)), last ? 0u : 1u);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 120u);
        EXPECT_EQ(s32(gv_sp3_ctl + sp3_ctl_rec::countdown), 30);
        EXPECT_EQ(s16(obj(sp3_obj_rec::push_x)), c.push_x);
        EXPECT_EQ(s16(obj(sp3_obj_rec::push_z)), c.push_z);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xB3, 0x6C}));
        ASSERT_EQ(calls(kParticlesBurst).size(), 1u);
        EXPECT_EQ(calls(kParticlesBurst)[0].arg(0), gv_sp3_fx_point);
        ASSERT_EQ(sp->of(res_shake_camera).size(), 1u);
        EXPECT_EQ(sp->of(res_shake_camera)[0].args[0], 0u);
        const Xyz fxp = get(gv_sp3_fx_point);
        ASSERT_EQ(sp->of(res_spawn_effect_xyz).size(), 1u);
        EXPECT_EQ(sp->of(res_spawn_effect_xyz)[0].points[0], (StageService::Point{fxp.x, fxp.y, fxp.z}));
        EXPECT_EQ(calls(kHitVibration).size(), 1u);
        EXPECT_EQ(sp->of(res_unlink_body).size(), last ? 1u : 0u);
        if (last) {
            EXPECT_EQ(sp->of(res_unlink_body)[0].args[0], sp3_obj_body);
            ASSERT_EQ(bodies->links.size(), 1u);
            EXPECT_EQ(bodies->links[0].list, 3u);
            EXPECT_EQ(bodies->links[0].body, sp3_obj_body);
            EXPECT_EQ(bodies->links[0].owner, gv_sp3_obj);
            EXPECT_EQ(h.read16(obj(sp3_obj_rec::hit_class)), 0u);
            EXPECT_EQ(h.read16(obj(sp3_obj_rec::hit_class + 2)), 0x8000u);
            EXPECT_EQ(s16(obj(sp3_obj_rec::radius)), 128);
            EXPECT_EQ(s16(obj(sp3_obj_rec::height)), 256);
            const auto order = order_of({res_spawn_effect_xyz, res_unlink_body, kStartAction, kSetPhase, res_link_body});
            EXPECT_EQ(std::vector<uint32_t>(order.end() - 7, order.end()),
                      (std::vector<uint32_t>{res_spawn_effect_xyz, kSetPhase, kStartAction, res_unlink_body, kStartAction,
                                             kSetPhase, res_link_body}));
            EXPECT_EQ(calls(kSetPhase).back().arg(0), 26u);
        } else {
            EXPECT_TRUE(bodies->links.empty());
        }
        // The frame still ends as every frame does.
        EXPECT_EQ(calls(kShotsStep).size(), 1u);
    }
}

// A hit on the shield: effects 0x112 and 0x109 and the point effect at the effect point,
// guard 24, a push of -dir / 32, sounds 0x60 and 0x69, 32 shards, 2 shield points (a shield
// at 0 or below breaks: shield 0, timer 360) and the weaker vibration. The phase stays.
TEST_F(LateTail, HitsOnTheShield) {
    struct Case {
        int16_t shield;
        int32_t px, pz;
        int16_t shield_after, timer_after, push_x, push_z;
        bool broken;
    };
    const Case cases[] = {
        {5, 1000, 0, 3, kTimer - 1, -128, 0, false},
        {3, 0, -1000, 1, kTimer - 1, 0, 128, false},
        {2, 1000, 1000, 0, 360, -90, -90, true},
        {1, -1000, 1000, 0, 360, 90, -90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shield);
        reset();
        h.write16(obj(sp3_obj_rec::shield), static_cast<uint16_t>(c.shield));
        put_player(-256 + c.px, -2560, -256 + c.pz);
        h.write32(obj(sp3_obj_rec::link), 0xB0000002u);
        bool shards_seen = false;
        int16_t shield_at_shards = 0;
        h.stand_in(
            kSpawnShards,
            [&](Host& host) {
                if (!shards_seen)
                    shield_at_shards = static_cast<int16_t>(host.read16(obj(sp3_obj_rec::shield)));
                shards_seen = true;
                host.ret(0);
            },
            "shards");
        frame();
        EXPECT_EQ(s16(obj(sp3_obj_rec::shield)), c.shield_after);
        EXPECT_EQ(s16(obj(sp3_obj_rec::timer)), c.timer_after);
        EXPECT_EQ(h.read16(obj(sp3_obj_rec::guard)), 24u);
        EXPECT_EQ(s16(obj(sp3_obj_rec::push_x)), c.push_x);
        EXPECT_EQ(s16(obj(sp3_obj_rec::push_z)), c.push_z);
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 21);
        EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), 5u);
        EXPECT_EQ(calls(kShieldBreak).size(), c.broken ? 1u : 0u);
        EXPECT_TRUE(calls(kParticlesBurst).empty());
        ASSERT_GE(fx->spawned.size(), 2u);
        EXPECT_EQ(fx->spawned[0].kind, 0x112u);
        EXPECT_EQ(fx->spawned[1].kind, 0x109u);
        EXPECT_EQ(fx->spawned[0].point, gv_sp3_fx_point);
        const auto pe = sp->of(res_start_point_effect);
        ASSERT_EQ(pe.size(), 1u);
        EXPECT_EQ((std::vector<uint32_t>{pe[0].args[0], pe[0].args[1], pe[0].args[2], pe[0].args[3]}),
                  (std::vector<uint32_t>{gv_sp3_fx_point, 1, 0x200, 0}));
        const auto shards = calls(kSpawnShards);
        ASSERT_EQ(shards.size(), c.broken ? 2u : 1u);
        EXPECT_EQ(shards[0].arg(0), gv_sp3_fx_point);
        EXPECT_EQ(shards[0].arg(1), 32u);
        EXPECT_TRUE(shards_seen);
        EXPECT_EQ(shield_at_shards, c.shield) << "the shards come before the shield points go";
        std::vector<uint32_t> want_sounds = {0x60, 0x69};
        if (c.broken) want_sounds.push_back(0x92);
        EXPECT_EQ(audio->played, want_sounds);
        EXPECT_EQ(calls(kVibrate).size(), 1u);
        EXPECT_TRUE(calls(kHitVibration).empty());
    }
}

}  // namespace
}  // namespace sp3test
