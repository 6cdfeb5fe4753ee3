// The drive mode's hit points, launches and buttons, in area02 and area12 (each loaded
// alone): the damage effect while the hit points are low, the two rate-limited launches in
// both views, hazard and contact damage, the end of the mode and the view and exit buttons.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "drive_fixture.h"
#include "tests/support/seed_draws.h"

namespace drivetest {
namespace {

using psxhost::CallRecord;

using seeddraws::rewind;

class DriveLaunch : public DriveTest {
protected:
    // The resident calls of the mode's last step, in order.
    std::vector<uint32_t> exits() const {
        const std::set<uint32_t> of{res_set_mode_code, res_exit_player_mode, res_enter_alt_view, res_refresh_view,
                                    res_leave_alt_view};
        std::vector<uint32_t> r;
        for (const CallRecord& c : h.calls()) {
            if (of.count(c.pc)) r.push_back(c.pc);
        }
        return r;
    }
    psxhost::Recorded<ActorService::Call> probes() const { return svc->of(res_player_probe); }
    unsigned count5() { return h.read8(kM + motion_model_rec::probe_count); }
    unsigned count4() { return h.read8(kM + motion_model_rec::probe_count + 1); }
    void set_hazard(uint16_t bits) {
        svc->ground_at = [bits](int32_t, int32_t, int32_t) {
            ActorService::Ground g;
            g.hazard = bits;
            return g;
        };
    }
};

// ---- damage effect ----

TEST_P(DriveLaunch, DamageEffectWhileTheHitPointsAreLow) {
    struct Case {
        int hp;
        uint8_t alt;
        bool effect, emission;
    };
    const Case cases[] = {
        {6, 0, false, false}, {5, 0, false, false}, {4, 0, true, false}, {3, 0, true, false}, {2, 0, true, true},
        {1, 0, true, true},   {0, 0, true, true},   {-1, 0, true, true}, {-128, 0, true, true},
        {4, 1, false, false}, {0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " alt " << int(c.alt));
        h.write8(kM + motion_model_rec::hit_points, static_cast<uint8_t>(c.hp));
        h.write8(gv_alt_mode, c.alt);
        h.write16(gv_rand_seed, 0x1234);
        run();
        EXPECT_EQ(svc->effects->spawned.size(), c.effect ? 1u : 0u);
        EXPECT_EQ(svc->stage->of(res_emit_at_point).size(), c.emission ? 1u : 0u);
        uint16_t s = 0x1234;
        for (int i = 0; i < 3 && c.effect; ++i) s = static_cast<uint16_t>(s * 5u + 1u);
        EXPECT_EQ(h.read16(gv_rand_seed), s) << "three draws per effect";
    }
}

TEST_P(DriveLaunch, DamageEffectPointAroundTheAuxPoint) {
    struct Case {
        uint16_t seed;
        int dx, dy, dz;
    };
    const Case cases[] = {
        {0, -128, 0, -128},                           // seeds 1, 6, 31: all draws 0
        {rewind(0xFF80, 1), 127, 0, 0},               // the first draw 255 (the others follow from it)
        {rewind(0xFF80, 2), 0, -127, 0},              // the second draw from bit 9: 127
        {rewind(0xFF80, 3), 0, 0, 127},
    };
    set_pos(1000, 500, -300);
    set_floor(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        h.write8(kM + motion_model_rec::hit_points, 2);
        h.write16(gv_rand_seed, c.seed);
        run();
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        const auto& e = svc->effects->spawned[0];
        EXPECT_EQ(e.kind, 7u);
        EXPECT_EQ(e.point, kSp + 0x40);
        const Point got{e.x, e.y, e.z};
        // The aux point is (x, y - 0x80, z); r1 and r3 are bits 8-15, r2 bits 9-15.
        uint16_t s = c.seed;
        int r[3];
        for (int i = 0; i < 3; ++i) {
            s = static_cast<uint16_t>(s * 5u + 1u);
            r[i] = i == 1 ? s >> 9 : s >> 8;
        }
        const Point expected{1000 + r[0] - 128, 500 - 0x80 - r[1], -300 + r[2] - 128};
        EXPECT_EQ(got, expected);
        if (c.dx) {
            EXPECT_EQ(got.x, 1000 + c.dx);
        }
        if (c.dy) {
            EXPECT_EQ(got.y, 500 - 0x80 + c.dy);
        }
        if (c.dz) {
            EXPECT_EQ(got.z, -300 + c.dz);
        }
        if (c.seed == 0) {
            EXPECT_EQ(got, (Point{1000 - 128, 500 - 0x80, -300 - 128}));
        }
        const auto emit = svc->stage->of(res_emit_at_point);
        ASSERT_EQ(emit.size(), 1u);
        EXPECT_EQ(emit[0].args[0], kSp + 0x40);
        EXPECT_EQ(emit[0].points.at(0), expected) << "the same point";
    }
}

TEST_P(DriveLaunch, DamageEffectPointWrapsInSixteenBits) {
    set_pos(-32768, 0, 32767);
    h.write8(kM + motion_model_rec::hit_points, 4);
    h.write16(gv_rand_seed, 0);
    run();
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    const auto& e = svc->effects->spawned[0];
    EXPECT_EQ((Point{e.x, e.y, e.z}), (Point{32640, -128, 32639}));
}

// ---- launches ----

TEST_P(DriveLaunch, LaunchesAreRateLimitedByTheirCounts) {
    struct Case {
        const char* what;
        uint8_t alt;
        uint16_t event;
        uint32_t held;
        uint8_t c5, c4;
        std::vector<uint32_t> kinds;
        unsigned after5, after4;
    };
    const Case cases[] = {
        {"R3, count 30: not yet", 0, 0, kR3, 30, 0, {}, 31, 1},
        {"R3, count 31", 0, 0, kR3, 31, 0, {5}, 0, 1},
        {"L3, count 5: not yet", 0, 0, kL3, 0, 5, {}, 1, 6},
        {"L3, count 6", 0, 0, kL3, 0, 6, {4}, 1, 0},
        {"both", 0, 0, kR3 | kL3, 200, 200, {5, 4}, 0, 0},
        {"no button, counts wrap", 0, 0, 0, 255, 255, {}, 0, 0},
        {"R3 after a long pause", 0, 0, kR3, 255, 0, {5}, 0, 1},
        {"event state 11: counts kept", 0, 11, kR3 | kL3, 31, 6, {}, 31, 6},
        {"alternative view, R3 30", 1, 0, kR3, 30, 0, {}, 31, 1},
        {"alternative view, R3", 1, 0, kR3, 31, 0, {5}, 0, 1},
        {"alternative view, L3", 1, 0, kL3, 0, 6, {4}, 1, 0},
        {"alternative view, both", 1, 0, kR3 | kL3, 31, 6, {5, 4}, 0, 0},
        {"alternative view, event state 11", 1, 11, kR3 | kL3, 31, 6, {}, 31, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(gv_alt_mode, c.alt);
        h.write16(kEventState, c.event);
        set_buttons(c.held, 0);
        set_counts(c.c5, c.c4);
        run();
        std::vector<uint32_t> kinds;
        for (const auto& p : probes()) kinds.push_back(p.args[2]);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(count5(), c.after5);
        EXPECT_EQ(count4(), c.after4);
    }
}

TEST_P(DriveLaunch, NormalViewLaunchesFromTheMountsThroughTheMountMatrix) {
    // The mount matrix turned a quarter about y: (x, y, z) -> (z, y, -x), then moved.
    const int16_t turn[9] = {0, 0, 4096, 0, 4096, 0, -4096, 0, 0};
    for (uint32_t i = 0; i < 9; ++i) h.write16(kMountMatrix + 2 * i, static_cast<uint16_t>(turn[i]));
    set_buttons(kR3 | kL3, 0);
    set_counts(31, 6);
    run();
    const auto p = probes();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].args[0], kSp + 0x10);
    EXPECT_EQ(p[0].args[1], kSp + 0x18);
    EXPECT_EQ(p[0].points[0], (Point{30 + 100, -20 + 200, -10 + 300})) << "the first mount point";
    EXPECT_EQ(p[0].points[1], (Point{4096, 0, 0})) << "the aim turned";
    EXPECT_EQ(p[1].points[0], (Point{-60 + 100, 50 + 200, 40 + 300})) << "the second mount point";
    EXPECT_EQ(p[1].points[1], (Point{4096, 0, 0}));
    for (uint32_t routine : {res_load_rotation, res_load_translation}) {
        const auto calls = h.calls_to(routine);
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& c : calls) EXPECT_EQ(c.arg(0), kMountMatrix);
    }
    const auto tp = h.calls_to(res_transform_point);
    ASSERT_EQ(tp.size(), 2u);
    EXPECT_EQ(tp[0].arg(0), GetParam().mount5);
    EXPECT_EQ(tp[1].arg(0), GetParam().mount4);
    for (const auto& c : tp) {
        EXPECT_EQ(c.arg(1), kSp + 0x10);
        EXPECT_EQ(c.arg(2), kSp + 0x50);
    }
    const auto apply = h.calls_to(res_apply_matrix);
    ASSERT_EQ(apply.size(), 4u) << "two of the steering, one per launch";
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(apply[i].arg(0), kMountMatrix);
        EXPECT_EQ(apply[i].arg(1), GetParam().aim);
        EXPECT_EQ(apply[i].arg(2), kSp + 0x18);
    }
}

TEST_P(DriveLaunch, AlternativeViewLaunchesFromTheAuxPointAlongTheLineOfSight) {
    h.write8(gv_alt_mode, 1);
    set_vec(kM + motion_model_rec::aux_point, 7, -8, 9);   // kept from the last frame drawn
    set_pos(1000, 0, 1000);
    set_buttons(kR3 | kL3, 0);
    set_counts(31, 6);
    run();
    EXPECT_EQ(vec(kM + motion_model_rec::aux_point), (Point{7, -8, 9})) << "not rewritten in this view";
    const auto p = probes();
    ASSERT_EQ(p.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].args[0], kM + motion_model_rec::aux_point);
        EXPECT_EQ(p[i].args[1], kSp + 0x48);
        EXPECT_EQ(p[i].points[0], (Point{7, -8, 9}));
        EXPECT_EQ(p[i].points[1], (Point{2457, 0, 3276})) << "(300, 0, 400) normalised";
    }
    EXPECT_EQ(h.calls_to(res_transform_point).size(), 0u);
}

// ---- hazard and contact ----

TEST_P(DriveLaunch, HazardBitsAtTheFloorEndTheMode) {
    struct Case {
        uint16_t bits;
        int32_t pos_y;        // the floor is at 500
        bool gone;
    };
    const Case cases[] = {
        {0x0001, 500, true}, {0x0011, 500, true}, {0xFFF1, 500, true}, {0x0001, 501, true},
        {0x0003, 500, false}, {0x0009, 500, false}, {0x0000, 500, false}, {0x0001, 499, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bits << " y " << std::dec << c.pos_y);
        h.write8(kM + motion_model_rec::hit_points, 6);
        set_floor(500);
        set_pos(0, c.pos_y, 0);
        set_hazard(c.bits);
        set_buttons(kR1 | kL2, kR1 | kL2);
        run();
        EXPECT_EQ(hp(), c.gone ? 0 : 6);
        const std::vector<uint32_t> ends = c.gone ? std::vector<uint32_t>{res_set_mode_code}
                                                  : std::vector<uint32_t>{res_set_mode_code, res_exit_player_mode};
        EXPECT_EQ(exits(), ends) << "gone: the mode ends in the same frame, the buttons are not looked at";
    }
}

TEST_P(DriveLaunch, ContactWithALinkOfKind11) {
    struct Case {
        uint32_t link;
        uint16_t body_class;
        int hp, after;
        bool sound;
    };
    const Case cases[] = {
        {0xB0000005, 0x0005, 3, -2, true},            // more than left: 0xFE, gone
        {0xB0000005, 0x0005, 5, 0, true},             // exactly what is left
        {0xB1234005, 0x0005, 6, 1, true},             // id from the low 12 bits
        {0xB0000003, 0xFFF0, 3, 3, true},             // class low bits 0: the sound alone
        {0xB000001F, 0x000F, 6, -9, true},
        {0xB0000005, 0x0005, 0, -5, true},            // none left: 0xFB
        {0xB0000005, 0x0005, 127, 122, true},         // the highest count
        {0xB0000005, 0x0005, -123, -128, true},       // the lowest byte reached as it is
        {0xB0000005, 0x0005, -124, -128, true},       // one further would wrap: -128
        {0xB0000005, 0x0005, -125, -128, true},
        {0xB000000F, 0x000F, -128, -128, true},       // at -128 it stays
        {0xA0000005, 0x0005, 6, 6, false},            // another kind
        {0x60000005, 0x0005, 6, 6, false},
        {0xC0000005, 0x0005, 6, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link);
        h.write32(kP + actor_rec::link, c.link);
        svc->stage->body_class[c.link & 0xFFF] = c.body_class;
        h.write8(kM + motion_model_rec::hit_points, static_cast<uint8_t>(c.hp));
        run();
        EXPECT_EQ(hp(), c.after);
        const auto find = h.calls_to(res_find_body);
        ASSERT_EQ(find.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(find[0].arg(0), c.link & 0xFFF);
        }
        const auto sounds = h.calls_to(res_play_sound);
        ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(sounds[0].arg(0), 120u);
        }
        const std::vector<uint32_t> ends = c.after <= 0 ? std::vector<uint32_t>{res_set_mode_code} : std::vector<uint32_t>{};
        EXPECT_EQ(exits(), ends);
    }
}

// Contact that goes on while the mode still runs takes the hit points down by the damage
// each frame and holds them at -128: the mode asks to leave in every frame, however long the
// resident program takes to end it.
TEST_P(DriveLaunch, ContactGoingOnKeepsTheModeAskingToLeave) {
    h.write32(kP + actor_rec::link, 0xB0000005);
    svc->stage->body_class[5] = 0x000F;
    h.write8(kM + motion_model_rec::hit_points, 6);
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        run();
        EXPECT_EQ(hp(), std::max(6 - 15 * frame, -128));
        EXPECT_EQ(exits(), std::vector<uint32_t>{res_set_mode_code});
    }
}

// ---- the end of the mode and the buttons ----

TEST_P(DriveLaunch, ViewAndExitButtons) {
    struct Case {
        const char* what;
        uint8_t alt;
        uint16_t event;
        uint32_t held, edge;
        std::vector<uint32_t> calls;
        int64_t v0;           // -1: the resident's
    };
    const Case cases[] = {
        {"exit and view together: exit wins", 0, 0, kR1 | kL2, kR1 | kL2, {res_set_mode_code, res_exit_player_mode}, -1},
        {"R2", 0, 0, kR2, kR2, {res_set_mode_code, res_exit_player_mode}, -1},
        {"view", 0, 0, kL2, kL2, {res_enter_alt_view, res_refresh_view}, -1},
        {"view held, not new", 0, 0, kL2, 0, {}, 0},
        {"edge without held", 0, 0, 0, kL2 | kR1, {}, 0},
        {"other buttons", 0, 0, 0xFFF4, 0xFFF4, {}, 0},
        {"alternative view: exit ignored", 1, 0, kR1 | kR2, kR1 | kR2, {}, kR1 | kR2},
        {"alternative view: view", 1, 0, kL2 | kR2, kL2 | kR2, {res_leave_alt_view}, -1},
        {"event state 11: view", 0, 11, kL2, kL2, {res_leave_alt_view}, -1},
        {"event state 11: exit ignored", 0, 11, kR1, kR1 | 0x100, {}, kR1 | 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(gv_alt_mode, c.alt);
        h.write16(kEventState, c.event);
        set_buttons(c.held, c.edge);
        const uint32_t v0 = run();
        EXPECT_EQ(exits(), c.calls);
        for (const CallRecord& k : h.calls()) {
            if (k.pc == res_set_mode_code) {
                EXPECT_EQ(k.arg(0), 0u);
            }
        }
        if (c.v0 >= 0) {
            EXPECT_EQ(v0, static_cast<uint32_t>(c.v0));
        }
    }
}

TEST_P(DriveLaunch, HitPointsGoneEveryFrameTheModeStillRuns) {
    h.write8(kM + motion_model_rec::hit_points, 0);
    for (int f = 0; f < 3; ++f) {
        set_buttons(kL2, kL2);
        run();
        EXPECT_EQ(exits(), std::vector<uint32_t>{res_set_mode_code});
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, DriveLaunch, testing::ValuesIn(kDriveCarriers), carrier_name);

}  // namespace
}  // namespace drivetest
