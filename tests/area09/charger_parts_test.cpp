// The charger's routines one by one: exports, the set-up, the footfall cues, the charge step
// and braking entry, the contact step with its destruction burst, the collision spheres, the
// view test and the sighting reaction.
#include <cstdint>
#include <vector>

#include "tests/area09/charger_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace area09test {
namespace {

using V = std::vector<uint32_t>;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kNone = 0xFFFFFFFF;

class ChargerParts : public ChargerTest {
protected:
    void set_anim_entry(unsigned n, uint16_t first, uint16_t last) {
        h.write16(anims + 4 * n, first);
        h.write16(anims + 4 * n + 2, last);
    }
    uint64_t seq_of_write(uint32_t at) const {
        const auto w = h.writes_in(at, at + 1);
        return w.empty() ? 0 : w.back().seq;
    }
};

TEST_F(ChargerParts, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {charger_burst, {0x8013D0A8, 0x8013D0B8, 0x8013D0C0, 0x8013D160, 0x8013D178, 0x8013D198}},
        {charger_hook, {}},
        {charger_body_sphere, {0x8013D1F4}},
        {charger_horn_sphere, {0x8013D24C}},
        {charger_contact, {0x8013D278, 0x8013D2C0, 0x8013D2E4, 0x8013D308, 0x8013D33C, 0x8013D378, 0x8013D388,
                           0x8013D420, 0x8013D428, 0x8013D448, 0x8013D458}},
        {charger_strike_spheres, {0x8013D4B4, 0x8013D4D4, 0x8013D4FC, 0x8013D534, 0x8013D58C}},
        {charger_cues, {0x8013D5D0, 0x8013D638}},
        {charger_view_test, {0x8013D680, 0x8013D69C}},
        {charger_charge_step, {0x8013D6F4, 0x8013D6FC, 0x8013D714}},
        {charger_turn, {0x8013D7A4}},
        {charger_turn_call, {0x8013D7C4}},
        {charger_alert, {0x8013D7FC}},
        {charger_stop, {0x8013D878, 0x8013D884, 0x8013D890, 0x8013D89C}},
        {charger_sighting, {0x8013D8C8, 0x8013D8E0, 0x8013D93C, 0x8013D94C}},
        {charger_setup, {0x8013D9E8, 0x8013D9FC, 0x8013DA0C, 0x8013DA18}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        if (!r.wrappers.empty()) expect_refused_entry(h, r.wrappers.back(), r.plain, r.wrappers.front());
    }
}

// ---- set-up ----

TEST_F(ChargerParts, SetUpWritesTheBodyTheFlagsAndTheKindsWords) {
    const struct {
        uint32_t before, after;
    } cases[] = {{0x00000000, 0x00002200}, {0xFFFFFFF7, 0xFFFF6FB7}, {0x00009040, 0x00002200}, {0x00000208, 0x00002208}};
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.before));
        h.write32(actor + actor_rec::flags, c.before);
        h.write32(gv_burst_flag, 1);
        h.write32(gv_setup_word, 7);
        h.write8(actor + actor_rec::state, 6);
        set_anim(5, 555);
        forget();
        run(charger_setup);
        EXPECT_EQ(flags(), c.after);
        // Three stores while the word is built: bits 12 and 15, then 6, then bits 9 and 13.
        V stores;
        for (const auto& w : h.writes_in(actor + actor_rec::flags, actor + actor_rec::flags + 4)) stores.push_back(w.value);
        EXPECT_EQ(stores, (V{c.before & ~0x9000u, c.before & ~0x9040u, c.after}));
        EXPECT_EQ(burst_flag(), 0u);
        EXPECT_EQ(h.read32(gv_setup_word), 0u);
        EXPECT_EQ(state(), 6u) << "the state is the resident program's";
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame(), first_frame(0));
    }
    EXPECT_EQ(s16(actor + actor_rec::turn_rate), 45);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0xC000u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 0u);
    EXPECT_EQ(s16(actor + actor_rec::height), 1000);
    EXPECT_EQ(hit_timer(), 4u);
    EXPECT_EQ(s16(actor + actor_rec::shadow_size), 300);
    EXPECT_EQ(s16(actor + actor_rec::radius), 300);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 0u);
    EXPECT_EQ(routines(), (V{res_attach_actor_object, res_attach_actor_object, res_actor_init_linked, res_actor_init_free}));
    EXPECT_EQ(args(res_attach_actor_object, 1), (V{13, 6}));
    EXPECT_EQ(args(res_attach_actor_object, 2), (V{0xFFFFFFFF, 62}));
    EXPECT_EQ(args(res_actor_init_linked, 1), (V{0}));
    EXPECT_EQ(args(res_actor_init_free, 1), (V{1}));
    const auto made = svc->of(res_attach_actor_object);
    EXPECT_EQ(h.read32(actor + actor_rec::attach), made[0].v0);
    EXPECT_EQ(h.read32(actor + actor_rec::attach_b), made[1].v0);
    EXPECT_NE(made[0].v0, made[1].v0);
    EXPECT_EQ(pos(0), 1000);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ---- footfall cues and the empty hook ----

TEST_F(ChargerParts, CuesAtOffsetFiveAndHalfTheSpanOn) {
    const struct {
        uint8_t anim;
        uint16_t first, last, frame;
        bool mode;
        uint32_t sound;
    } cases[] = {
        {0, 10, 30, 15, true, 172},  {0, 10, 30, 25, true, 173},  {0, 10, 30, 16, true, kNone},
        {0, 10, 30, 24, true, kNone}, {0, 10, 30, 26, true, kNone}, {1, 10, 31, 25, true, 173},
        {1, 10, 11, 15, true, 172},  {1, 10, 10, 15, true, 172},  {0, 10, 30, 5, true, kNone},
        {0, 31, 10, 26, true, 173},  {0, 31, 10, 25, true, kNone}, {2, 10, 30, 15, false, kNone},
        {255, 10, 30, 15, false, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.first << ".." << c.last << " at " << c.frame);
        set_anim_entry(c.anim < 10 ? c.anim : 0, c.first, c.last);
        set_anim(c.anim, c.frame);
        forget();
        run(charger_cues);
        EXPECT_EQ(args(res_set_actor_motion_mode, 1), (c.mode ? V{0} : V{}));
        EXPECT_EQ(sounds(), (c.sound == kNone ? V{} : V{c.sound}));
    }
}

TEST_F(ChargerParts, HookChangesNothing) {
    h.set_reg(reg::v0, 0x1234);
    h.set_reg(reg::a1, 0x5678);
    run(charger_hook);
    EXPECT_TRUE(h.writes_in(0x80000000, 0x80200000).empty());
    EXPECT_EQ(h.reg(reg::v0), 0x1234u);
    EXPECT_EQ(h.reg(reg::a1), 0x5678u);
}

// ---- charge step and braking entry ----

TEST_F(ChargerParts, ChargeStepPassesItsArgumentsNarrowedAndReturnsTheAreaSignExtended) {
    const struct {
        uint32_t a1, a2, a3, area;
        uint32_t motion, range, flag, v0;
    } cases[] = {
        {62, 300, 0, 1, 62, 300, 0, 1},
        {0x1FFFF, 0x10A00, 0x1FF, 0x10000, 0xFFFFFFFF, 0xA00, 0xFFFFFFFF, 0},
        {0x8000, 0xFFFF, 0x80, 0x8000, 0xFFFF8000, 0xFFFFFFFF, 0xFFFFFF80, 0xFFFF8000},
        {0x7FFF, 0x7FFF, 0x7F, 0xFFFF, 0x7FFF, 0x7FFF, 0x7F, 0xFFFFFFFF},
    };
    h.write8(actor + actor_rec::flag_8e, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.a1));
        area(c.area);
        forget();
        EXPECT_EQ(run(charger_charge_step, {c.a1, c.a2, c.a3}), c.v0);
        EXPECT_EQ(routines(), (V{res_actor_prepare_move, res_move_actor, res_actor_test_area}));
        const auto prep = svc->of(res_actor_prepare_move)[0];
        EXPECT_EQ(prep.args[0], actor);
        EXPECT_EQ(prep.args[1], c.motion);
        EXPECT_EQ(prep.args[2], 0u);
        EXPECT_EQ(prep.args[3], c.flag);
        const auto test = svc->of(res_actor_test_area)[0];
        EXPECT_EQ(test.args[1], actor + actor_rec::pos);
        EXPECT_EQ(test.args[2], c.range);
        EXPECT_EQ(test.args[3], 3u);
    }
}

TEST_F(ChargerParts, StopEntryBrakesWithHalfTheHorizontalSpeed) {
    const struct {
        int16_t in, half;
    } cases[] = {{-1, 0}, {1, 0}, {-7, -3}, {7, 3}, {-32768, -16384}, {32767, 16383}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        set16(actor + actor_rec::vel, c.in);
        set16(actor + kVelY, 1234);
        set16(actor + kVelZ, c.in);
        set_state(3, 1, 150);
        forget();
        run(charger_stop);
        EXPECT_EQ(state(), 4u);
        EXPECT_EQ(anim(), 8u);
        EXPECT_EQ(frame(), first_frame(8));
        EXPECT_EQ(s16(actor + actor_rec::vel), c.half);
        EXPECT_EQ(s16(actor + kVelZ), c.half);
        EXPECT_EQ(s16(actor + kVelY), 1234);
        EXPECT_EQ(routines(), (V{res_set_actor_motion_mode, res_play_actor_sound, res_play_actor_sound, res_run_actor_timer}));
        EXPECT_EQ(args(res_set_actor_motion_mode, 1), (V{1}));
        EXPECT_EQ(sounds(), (V{152, 180}));
        EXPECT_EQ(args(res_run_actor_timer, 1), (V{31}));
    }
}

// ---- view test ----

TEST_F(ChargerParts, ViewTestComposesBothAnswers) {
    const struct {
        uint32_t a1, a2, p, o;
        uint32_t v0, distance;
        bool second;
    } cases[] = {
        {2560, 0, 1, 1, 1, 2560, false},        {2560, 0, 0, 1, 0, 2560, false},
        {1536, 1, 1, 1, 3, 1536, true},         {1536, 1, 0, 1, 2, 1536, true},
        {1536, 5, 1, 0, 1, 1536, true},         {1536, 1, 0, 0, 0, 1536, true},
        {0x10A00, 0, 1, 0, 1, 0xA00, false},    {0xFFFF, 1, 0, 0, 0, 0xFFFFFFFF, true},
        {0x600, 1, 2, 1, 2, 0x600, true},       {0x600, 1, 1, 2, 5, 0x600, true},
        {0x600, 0, 7, 1, 7, 0x600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.a1) << " " << c.a2 << " " << c.p << " " << c.o);
        in_view(c.p, c.o);
        h.set_reg(reg::s0, 0x1010);
        h.set_reg(reg::s1, 0x1111);
        h.set_reg(reg::s2, 0x1212);
        h.set_reg(reg::s3, 0x1313);
        forget();
        EXPECT_EQ(run(charger_view_test, {c.a1, c.a2}), c.v0);
        EXPECT_EQ(routines(), (c.second ? V{res_test_player_in_view, res_test_other_in_view} : V{res_test_player_in_view}));
        for (const auto& call : svc->calls) {
            EXPECT_EQ(call.args[0], actor);
            EXPECT_EQ(call.args[1], 90u);
            EXPECT_EQ(call.args[2], 2896u);
            EXPECT_EQ(call.args[3], c.distance);
        }
        EXPECT_EQ(h.reg(reg::s0), 0x1010u);
        EXPECT_EQ(h.reg(reg::s1), 0x1111u);
        EXPECT_EQ(h.reg(reg::s2), 0x1212u);
        EXPECT_EQ(h.reg(reg::s3), 0x1313u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- sighting reaction, alert and turn ----

TEST_F(ChargerParts, SightingAlertsOrTurnsAboutByTheTwoBits) {
    const struct {
        uint32_t p, o;
        uint8_t state, anim;
        uint32_t away;        // the turn's flag, kNone: no turn
        bool reaction;
    } cases[] = {
        {1, 1, 2, 2, 0, false}, {1, 0, 2, 2, 0, false}, {0, 1, 6, 4, 1, true}, {0, 0, 1, 9, kNone, false},
    };
    route_point(0, 3000, -1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " " << c.o);
        in_view(c.p, c.o);
        set_state(1, 9, 950);
        h.write32(actor + actor_rec::flags, 0x48);
        forget();
        run(charger_sighting);
        EXPECT_EQ(args_of(charger_view_test, 1), (V{0x600}));
        EXPECT_EQ(args_of(charger_view_test, 2), (V{1}));
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.state == 1 ? 950 : first_frame(c.anim));
        EXPECT_EQ(flags(), c.reaction ? 0x08u : 0x48u);
        EXPECT_EQ(sounds(), (c.state == 2 ? V{174} : V{}));
        EXPECT_EQ(args_of(charger_turn_call, 1), (c.away == kNone ? V{} : V{c.away}));
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), c.away == kNone ? 0u : 1u);
        if (c.away != kNone) {
            const int32_t sign = c.away ? -1 : 1;
            EXPECT_EQ(static_cast<int32_t>(turns[0].args[1]), sign * 2000);
            EXPECT_EQ(static_cast<int32_t>(turns[0].args[2]), sign * -3000);
        }
        const auto reactions = svc->of(res_actor_start_reaction);
        ASSERT_EQ(reactions.size(), c.reaction ? 1u : 0u);
        if (c.reaction) {
            EXPECT_EQ(reactions[0].args[0], actor);
            EXPECT_EQ(reactions[0].args[1], 0u);
            EXPECT_EQ(reactions[0].args[2], first_frame(4)) << "a2 still the frame just stored";
            const uint64_t at = h.calls_to(res_actor_start_reaction)[0].seq;
            for (uint32_t field : {actor_rec::state, actor_rec::anim, actor_rec::flags, actor_rec::anim_frame})
                EXPECT_LT(seq_of_write(actor + field), at) << field;
        }
    }
}

TEST_F(ChargerParts, TwoAboutTurnsLeaveBitSixAsItWas) {
    in_view(0, 1);
    for (uint32_t before : {0x00u, 0x40u}) {
        h.write32(actor + actor_rec::flags, 0xFF00FF00u | before);
        run(charger_sighting);
        EXPECT_EQ(flags(), 0xFF00FF00u | (before ^ 0x40u));
        run(charger_sighting);
        EXPECT_EQ(flags(), 0xFF00FF00u | before);
    }
}

TEST_F(ChargerParts, TurnTakesTheRoutePointsDifferencesInSixteenBits) {
    const struct {
        unsigned point;
        int16_t px, pz, ax, az;
        uint32_t away;
        int32_t dx, dz;
    } cases[] = {
        {0, 3000, -1000, 1000, 2000, 0, 2000, -3000},
        {0, 3000, -1000, 1000, 2000, 1, -2000, 3000},
        {0, 3000, -1000, 1000, 2000, 5, -2000, 3000},
        {2, 30000, 100, -10000, 0, 0, -25536, 100},
        {2, 30000, 100, -10000, 0, 1, 25536, -100},
        {7, -32768, 32767, 0, -1, 0, -32768, -32768},
    };
    set16(actor + actor_rec::turn_rate, -7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point << " " << c.away);
        route_point(c.point, c.px, c.pz);
        h.write8(actor + actor_rec::flag_8e, static_cast<uint8_t>(c.point));
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(0x12340000 | static_cast<uint16_t>(c.ax)));
        h.write32(actor + kPosZ, static_cast<uint32_t>(0x56780000 | static_cast<uint16_t>(c.az)));
        forget();
        run(charger_turn_call, {c.away});
        const auto turns = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_EQ(turns[0].args[0], actor);
        EXPECT_EQ(static_cast<int32_t>(turns[0].args[1]), c.dx);
        EXPECT_EQ(static_cast<int32_t>(turns[0].args[2]), c.dz);
        EXPECT_EQ(turns[0].args[3], 0u);
        EXPECT_EQ(turns[0].args[4], 0xFFFFFFF9u) << "the rate, sign-extended";
        EXPECT_EQ(args_of(charger_turn, 1), (V{c.away}));
    }
}

// ---- contact step ----

TEST_F(ChargerParts, ContactStepByCodeAreaAndState) {
    enum Sphere { None, Horn, Body };
    const struct {
        uint32_t code, area;
        uint8_t state;
        uint8_t new_state, new_anim;
        bool burst;
        Sphere sphere;
        bool strike;
    } cases[] = {
        {6, 1, 3, 5, 5, true, None, false},       {6, 0x18000, 4, 5, 5, true, None, false},
        {6, 1, 5, 5, 5, true, None, false},       {6, 0, 3, 8, 7, false, Horn, true},
        {6, 0x10000, 3, 8, 7, false, Horn, true}, {6, 0, 4, 4, 9, false, None, false},
        {6, 0, 5, 5, 9, false, None, false},      {10, 0, 3, 5, 6, true, None, false},
        {10, 1, 4, 5, 6, true, None, false},      {0, 1, 3, 3, 9, false, Horn, false},
        {0, 0, 4, 4, 9, false, Body, false},      {7, 0, 5, 5, 9, false, Body, false},
        {0x106, 0, 3, 3, 9, false, Horn, false},  {11, 0, 4, 4, 9, false, Body, false},
    };
    std::vector<PointCall> effects;
    record_points(res_spawn_effect, 1, &effects);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << hex8(c.area) << " " << int(c.state));
        contact_code(c.code);
        area(c.area);
        set_state(c.state, 9, 920);
        h.write32(gv_burst_flag, 0);
        h.write32(actor + actor_rec::sphere, 0x801E2000);
        set16(actor + actor_rec::vel, 5);
        effects.clear();
        forget();
        run(charger_contact);
        EXPECT_EQ(args_of(res_actor_sphere_contact, 1), (V{0}));
        EXPECT_EQ(state(), c.new_state);
        EXPECT_EQ(anim(), c.new_anim);
        EXPECT_EQ(frame(), c.new_anim == 9 ? 920 : first_frame(c.new_anim));
        EXPECT_EQ(calls(charger_burst), c.burst ? 1u : 0u);
        EXPECT_EQ(burst_flag(), c.burst ? 1u : 0u);
        EXPECT_EQ(calls(res_actor_test_area), c.code == 6 ? 1u : 0u);
        EXPECT_EQ(args_of(charger_horn_sphere, 1), (c.sphere == Horn ? V{120} : V{}));
        EXPECT_EQ(calls(charger_body_sphere), c.sphere == Body ? 1u : 0u);
        const uint32_t kept = c.sphere == None ? 0x801E2000u : (svc->spheres.empty() ? 0u : svc->spheres.back().body);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), kept);
        EXPECT_EQ(calls(res_play_sound), c.strike ? 1u : 0u);
        EXPECT_EQ(s16(actor + actor_rec::vel), c.code == 10 ? 0 : 5);
        if (c.code == 6) {
            const auto test = svc->of(res_actor_test_area)[0];
            EXPECT_EQ(test.args[1], actor + actor_rec::pos);
            EXPECT_EQ(test.args[2], 700u);
            EXPECT_EQ(test.args[3], 0u);
        }
        if (c.code == 6 && !c.burst && c.state != 3) {
            EXPECT_EQ(h.call_sequence(), (V{res_actor_sphere_contact, res_actor_test_area}));
        }
    }
}

// The burst flag is set before the burst for an area contact, after it for a code-10 blow.
TEST_F(ChargerParts, BurstFlagBeforeOrAfterTheBurst) {
    for (uint32_t code : {6u, 10u}) {
        SCOPED_TRACE(code);
        contact_code(code);
        area(1);
        set_state(3, 1, 100);
        h.write32(gv_burst_flag, 0);
        forget();
        run(charger_contact);
        const auto burst = h.calls_to(charger_burst);
        ASSERT_EQ(burst.size(), 1u);
        const uint64_t flag_at = seq_of_write(gv_burst_flag);
        const uint64_t frame_at = seq_of_write(actor + actor_rec::anim_frame);
        EXPECT_LT(frame_at, burst[0].seq);
        if (code == 6) EXPECT_LT(flag_at, burst[0].seq);
        else EXPECT_GT(flag_at, burst[0].return_seq);
    }
}

TEST_F(ChargerParts, BlowCountsHitTimerDownToZero) {
    const struct {
        uint8_t before, after;
        bool sound78;
    } cases[] = {{0, 0, false}, {1, 0, true}, {2, 1, false}, {4, 3, false}, {255, 254, false}};
    contact_code(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.before));
        h.write8(actor + actor_rec::hit_timer, c.before);
        set16(actor + kVelY, 9);
        set16(actor + kVelZ, -9);
        set_state(4, 8, 800);
        forget();
        run(charger_contact);
        EXPECT_EQ(hit_timer(), c.after);
        EXPECT_EQ(sounds(), c.sound78 ? (V{78, 77}) : (V{77}));
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(anim(), 6u);
        EXPECT_EQ(s16(actor + kVelY), 0);
        EXPECT_EQ(s16(actor + kVelZ), 0);
        EXPECT_EQ(calls(charger_burst), 1u);
    }
}

// The strike in the charge: the new sphere before effect 0x114 a sixth of work_vec ahead and
// 256 up, then sound 95.
TEST_F(ChargerParts, StrikeEffectASixthAheadAfterTheNewSphere) {
    const struct {
        int16_t wx, wz;
        int16_t x, z;
    } cases[] = {{4096, 0, 1682, 2000}, {-1, -7, 1000, 1999}, {-4096, 6, 318, 2001}, {5, -6, 1000, 1999}, {32767, -32768, 6461, -3461}};
    psxhost::Recorded<PointCall> effects{"the calls of res_spawn_effect"};
    record_points(res_spawn_effect, 1, &effects);
    contact_code(6);
    area(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + kFacingZ, c.wz);
        set_state(3, 1, 100);
        h.fill(kDefaultStackTop - 64, 64, 0xEE);
        effects.clear();
        forget();
        run(charger_contact);
        EXPECT_EQ(h.call_sequence(), (V{res_actor_sphere_contact, res_actor_test_area, charger_horn_sphere, res_actor_add_sphere_at,
                                        res_memset, res_spawn_effect, res_play_sound}));
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].args[0], 0x114u);
        EXPECT_EQ(effects[0].x, c.x);
        EXPECT_EQ(effects[0].y, -300 - 256);
        EXPECT_EQ(effects[0].z, c.z);
        EXPECT_EQ(effects[0].pad, 0u) << "the record zeroed first";
        EXPECT_EQ(args_of(res_play_sound, 0), (V{95}));
        EXPECT_EQ(state(), 8u);
        EXPECT_EQ(anim(), 7u);
    }
}

// ---- destruction burst ----

TEST_F(ChargerParts, BurstSoundEmitsShakeSprayAndCentre) {
    const struct {
        int32_t px;
        int16_t wx, wz;
        int16_t x, z;
    } cases[] = {
        {1000, 4096, 0, 1640, 2000}, {1000, -1, 1, 999, 2000}, {1000, -4096, 4096, 360, 2640},
        {32700, 4096, -7, -32196, 1998}, {0x00010000 + 1000, 0, 0, 1000, 2000},
    };
    psxhost::Recorded<PointCall> spawned{"the calls of res_spawn_effect"}, emitted_at{"the calls of res_emit_effect_at"},
        emitted{"the calls of res_emit_effect"};
    record_points(res_spawn_effect, 1, &spawned);
    record_points(res_emit_effect_at, 0, &emitted_at);
    record_points(res_emit_effect, 0, &emitted);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " " << c.wx << " " << c.wz);
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(c.px));
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + kFacingZ, c.wz);
        h.write16(gv_rand_seed, 0x1234);
        spawned.clear();
        emitted_at.clear();
        emitted.clear();
        forget();
        run(charger_burst);
        EXPECT_EQ(sounds(), (V{77}));
        ASSERT_EQ(emitted_at.size(), 1u);
        EXPECT_EQ(emitted_at[0].args[1], charger_burst_effect);
        EXPECT_EQ(emitted_at[0].x, c.x);
        EXPECT_EQ(emitted_at[0].y, -300);
        EXPECT_EQ(emitted_at[0].z, c.z);
        EXPECT_EQ(args_of(res_shake_camera, 0), (V{2}));
        ASSERT_EQ(spawned.size(), 33u);
        uint16_t s = 0x1234;
        for (unsigned i = 0; i < 32; ++i) {
            SCOPED_TRACE(i);
            int16_t q[3];
            const int16_t p[3] = {c.x, -300, c.z};
            for (unsigned k = 0; k < 3; ++k) {
                s = seeddraws::advance(s);
                q[k] = static_cast<int16_t>(p[k] + ((s >> 8) - 128) * 4);
            }
            EXPECT_EQ(spawned[i].args[0], 6u);
            EXPECT_EQ(spawned[i].x, q[0]);
            EXPECT_EQ(spawned[i].y, q[1]);
            EXPECT_EQ(spawned[i].z, q[2]);
        }
        EXPECT_EQ(seed(), seeddraws::advance(0x1234, 96));
        EXPECT_EQ(spawned[32].args[0], 0x113u);
        EXPECT_EQ(spawned[32].x, c.x);
        EXPECT_EQ(spawned[32].z, c.z);
        ASSERT_EQ(emitted.size(), 1u);
        EXPECT_EQ(emitted[0].args[1], charger_spray_effect);
        EXPECT_EQ(emitted[0].args[2], 2u);
        EXPECT_EQ(emitted[0].args[3], 0u);
        EXPECT_EQ(emitted[0].args[4], actor + actor_rec::work_vec);
        EXPECT_EQ(emitted[0].x, c.x);
        const auto order = h.call_sequence();
        EXPECT_EQ(order.front(), res_play_actor_sound);
        EXPECT_EQ(order[1], res_emit_effect_at);
        EXPECT_EQ(order[2], res_shake_camera);
        EXPECT_EQ(order.back(), res_emit_effect);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- collision spheres ----

TEST_F(ChargerParts, BodySphereAtTheFirstAttachedObject) {
    put_point(kBodyObject, -5, 0x7FFF, -32768);
    run(charger_body_sphere);
    ASSERT_EQ(svc->spheres.size(), 1u);
    const auto& sp = svc->spheres[0];
    EXPECT_EQ(sp.radius, 300);
    EXPECT_EQ(sp.at, (ActorService::Point{-5, 0x7FFF, -32768}));
    EXPECT_EQ(sp.class_a, 1u);
    EXPECT_EQ(sp.class_b, 0x202u);
    EXPECT_TRUE(sp.alt);
    EXPECT_EQ(h.read32(actor + actor_rec::sphere), sp.body);
}

TEST_F(ChargerParts, HornSphereHundredBelowTheSecondObjectWithTheCallersRadius) {
    const struct {
        uint32_t a1;
        int16_t radius;
        int16_t y, sphere_y;
    } cases[] = {{120, 120, -500, -400}, {0x10078, 120, -500, -400}, {0xFFFF, -1, 0, 100}, {300, 300, 0x7FC0, -32732}};
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.a1));
        put_point(kHornObject, 1200, c.y, 2200);
        forget();
        run(charger_horn_sphere, {c.a1});
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].radius, c.radius);
        EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{1200, c.sphere_y, 2200}));
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), svc->spheres[0].body);
    }
}

TEST_F(ChargerParts, StrikeSpheresRenewUntilFortyFourThenOneOffAtFortyFive) {
    h.stand_in_value(res_atan2, 0, "res_atan2");
    set_anim(7, 0);
    for (unsigned off = 0; off <= 50; ++off) {
        SCOPED_TRACE(off);
        h.write16(actor + actor_rec::anim_frame, static_cast<uint16_t>(first_frame(7) + off));
        forget();
        run(charger_strike_spheres);
        EXPECT_EQ(args_of(charger_horn_sphere, 1), (off < 44 ? V{300} : V{}));
        EXPECT_EQ(calls(res_atan2), off == 45 ? 1u : 0u);
        EXPECT_EQ(calls(res_actor_add_sphere_alt), off == 45 ? 1u : 0u);
    }
}

TEST_F(ChargerParts, OneOffSphereHundredFromThePlayerAgainstTheTurnedDirection) {
    const struct {
        uint32_t angle;
        int32_t a;
        uint32_t cos, sin;
        int16_t x, z;
    } cases[] = {
        {0, 1592, 4096, 0, 400, 600},
        {static_cast<uint32_t>(-5689), -1, 4096, 0xFFFFF800, 400, 650},
        {100, 1692, 0xFFFFFFFF, 1, 501, 600},
        {static_cast<uint32_t>(-9000), -3312, 0xFFFFF000, 2048, 600, 550},
        {2048, 3640, 0, 4096, 500, 500},
    };
    put3(kPlayerX, 0x00010000 + 500, -200, 600);
    set16(actor + actor_rec::work_vec, 123);
    set16(actor + kFacingZ, -456);
    h.write32(actor + actor_rec::sphere, 0x801E2000);
    set_anim(7, first_frame(7) + 45);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.angle));
        h.stand_in_value(res_atan2, c.angle, "res_atan2");
        h.stand_in_value(res_cos, c.cos, "res_cos");
        h.stand_in_value(res_sin, c.sin, "res_sin");
        forget();
        run(charger_strike_spheres);
        EXPECT_EQ(args_of(res_atan2, 0), (V{123}));
        EXPECT_EQ(args_of(res_atan2, 1), (V{static_cast<uint32_t>(-456)}));
        EXPECT_EQ(args_of(res_cos, 0), (V{static_cast<uint32_t>(c.a)}));
        EXPECT_EQ(args_of(res_sin, 0), (V{static_cast<uint32_t>(c.a)}));
        ASSERT_EQ(svc->spheres.size(), 1u);
        const auto& sp = svc->spheres[0];
        EXPECT_EQ(sp.radius, 300);
        EXPECT_EQ(sp.at, (ActorService::Point{c.x, -100, c.z}));
        EXPECT_EQ(sp.class_a, 0u);
        EXPECT_EQ(sp.class_b, 0x100u);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0x801E2000u) << "the one-off body is not kept";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
}  // namespace area09test
