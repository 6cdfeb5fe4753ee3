// setpiece3's shot step (guest 0x801400F4): the four shots circling the central object,
// thrown at age 129, homing on the player in flight, bursting at the floor or on a contact
// of kind 6, and their tail of puffs and shadow; one call per frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/resident/resident.h"
#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kStep = 0x801400F4;
constexpr uint32_t kRequestBody = 0x8013D310;
constexpr uint32_t kSceneQuery = 0x8013D914;

struct Shot {
    uint8_t state = 0, age = 0;
    int16_t x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0, size = 0;
    int32_t bob = 0, orbit = 0;
    int16_t rate = 0;
    uint8_t shade = 0;
    uint32_t body = 0;
};

class Stage3ShotStep : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        h.fill(gv_sp3_shots, sp3_shot_count * sp3_shot_rec::stride, 0);
        put_object(1000, -2560, -500);
        put_player(0, -2560, 0);
    }
    void put_shot(uint32_t n, const Shot& s) {
        const uint32_t a = sp3_shot(n);
        h.write8(a + sp3_shot_rec::state, s.state);
        h.write8(a + sp3_shot_rec::age, s.age);
        put(a + sp3_shot_rec::pos, {s.x, s.y, s.z});
        put(a + sp3_shot_rec::vel, {s.vx, s.vy, s.vz});
        h.write16(a + sp3_shot_rec::size, static_cast<uint16_t>(s.size));
        h.write32(a + sp3_shot_rec::bob_angle, static_cast<uint32_t>(s.bob));
        h.write32(a + sp3_shot_rec::orbit_angle, static_cast<uint32_t>(s.orbit));
        h.write16(a + sp3_shot_rec::orbit_rate, static_cast<uint16_t>(s.rate));
        h.write8(a + sp3_shot_rec::shade, s.shade);
        h.write32(a + sp3_shot_rec::body, s.body);
    }
    Shot shot(uint32_t n) {
        const uint32_t a = sp3_shot(n);
        Shot s;
        s.state = static_cast<uint8_t>(h.read8(a + sp3_shot_rec::state));
        s.age = static_cast<uint8_t>(h.read8(a + sp3_shot_rec::age));
        s.x = s16(a + sp3_shot_rec::pos_x);
        s.y = s16(a + sp3_shot_rec::pos_y);
        s.z = s16(a + sp3_shot_rec::pos_z);
        s.vx = s16(a + sp3_shot_rec::vel_x);
        s.vy = s16(a + sp3_shot_rec::vel_y);
        s.vz = s16(a + sp3_shot_rec::vel_z);
        s.size = s16(a + sp3_shot_rec::size);
        s.bob = s32(a + sp3_shot_rec::bob_angle);
        s.orbit = s32(a + sp3_shot_rec::orbit_angle);
        s.rate = s16(a + sp3_shot_rec::orbit_rate);
        s.shade = static_cast<uint8_t>(h.read8(a + sp3_shot_rec::shade));
        s.body = h.read32(a + sp3_shot_rec::body);
        return s;
    }
    void step() {
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::fp, 0x6060);
        h.call(kStep);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::fp), 0x6060u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
};

TEST_F(Stage3ShotStep, WithAllShotsFreeNothingIsCalled) {
    step();
    EXPECT_TRUE(h.call_sequence().empty());
}

// A circling frame: the angles, the radius from the age, the point on the circle, the
// appearance and the tail. Orbit angles that land on a quarter turn keep the values exact.
TEST_F(Stage3ShotStep, ACirclingShotGoesRoundTheObject) {
    struct Case {
        const char* what;
        uint8_t age;
        int32_t orbit;
        int16_t rate;
        int32_t bob;
        int32_t orbit_after, bob_after;
        int radius;
        int16_t x, y, z;   // relative to the object
        uint8_t shade;
        int16_t size;
    };
    const Case cases[] = {
        {"age 0: radius 256, a quarter turn", 0, 928, 96, 3926, 1024, 0, 256, 0, -256, 256, 24, 144},
        {"age 15: the widest, still growing in", 15, 4000, 96, 0, 0, 170, 376, 376, -256 - ((1028 * 376) >> 13), 0, 39, 24},
        {"age 16: widest, full size", 16, 2080, -32, 1878, 2048, 2048, 376, -376, -256, 0, 40, 32},
        {"age 31: back to 256", 31, 3168, -96, 4010, 3072, 84, 256, 0, -256 - ((526 * 256) >> 13), -256, 55, 47},
        {"a negative sum keeps its sign", 32, 10, -96, 0, -86, 170, 256, 0, 0, 0, 56, 48},
        {"age 73: shade held at 96", 73, 0, 32, 0, 32, 170, 256, 0, 0, 0, 96, 89},
        {"age 81: size held at 96", 81, 0, 32, 0, 32, 170, 256, 0, 0, 0, 96, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        sp->calls.clear();
        put_shot(1, {1, c.age, 0, 0, 0, 0, 0, 0, 0, c.bob, c.orbit, c.rate, 0, 0});
        step();
        const Shot s = shot(1);
        EXPECT_EQ(s.orbit, c.orbit_after);
        EXPECT_EQ(s.bob, c.bob_after);
        ASSERT_EQ(h.calls_to(res_cos).size(), 1u);
        EXPECT_EQ(h.calls_to(res_cos)[0].arg(0), static_cast<uint32_t>(c.orbit_after));
        const auto sines = h.calls_to(res_sin);
        ASSERT_EQ(sines.size(), 2u);
        EXPECT_EQ(sines[0].arg(0), static_cast<uint32_t>(c.bob_after));
        EXPECT_EQ(sines[1].arg(0), static_cast<uint32_t>(c.orbit_after));
        if (c.orbit_after % 1024 == 0) {
            EXPECT_EQ(s.x, 1000 + c.x);
            EXPECT_EQ(s.z, -500 + c.z);
        }
        if (c.bob_after % 1024 == 0) {
            EXPECT_EQ(s.y, -2560 + c.y);
        }
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.age, c.age + 1);
        EXPECT_EQ(s.shade, c.shade);
        EXPECT_EQ(s.size, c.size);
        const auto groups = sp->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args[0], 203u);
        EXPECT_EQ(groups[0].args[1], sp3_shot(1) + sp3_shot_rec::pos);
        EXPECT_EQ(groups[0].args[2], gv_sp3_fx_params);
        const auto puffs = sp->of(res_spawn_puffs);
        ASSERT_EQ(puffs.size(), 2u);
        const uint32_t grey = c.shade * 0x010101u;
        EXPECT_EQ(puffs[0].args[1], static_cast<uint32_t>(c.size));
        EXPECT_EQ(puffs[0].args[2], 3u);
        EXPECT_EQ(puffs[0].args[3], grey);
        EXPECT_EQ(puffs[1].args[1], static_cast<uint32_t>(c.size / 2));
        EXPECT_EQ(puffs[1].args[2], 1u);
        const auto shadows = sp->of(res_draw_shadow);
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_EQ(shadows[0].points.at(0), (StageService::Point{s.x, s.y, s.z}));
        EXPECT_EQ(shadows[0].args[1], static_cast<uint32_t>(-2576));
        EXPECT_EQ(shadows[0].args[2], 64u);
        EXPECT_TRUE(h.calls_to(res_play_sound).empty());
    }
}

// At age 129 the shot is thrown in the same frame it circles: state 2, its velocity from
// the object, sound 143 and, with the launch cue, 178 (the cue cleared); its tail already
// puffs five times. At age 128 it circles on.
TEST_F(Stage3ShotStep, AtAge129TheShotIsThrown) {
    struct Case {
        uint8_t age, cue;
        bool thrown;
        std::vector<uint32_t> sounds;
    };
    for (const Case& c : {Case{128, 1, false, {}}, Case{129, 0, true, {143}}, Case{129, 1, true, {143, 178}},
                          Case{200, 1, true, {143, 178}}}) {
        SCOPED_TRACE(int{c.age} * 10 + c.cue);
        h.clear_records();
        sp->calls.clear();
        audio->played.clear();
        h.write8(gv_sp3_ctl + sp3_ctl_rec::launch_cue, c.cue);
        put_shot(0, {1, c.age, 0, 0, 0, 0, 0, 0, 0, 3926, 928, 96, 0, 0});   // lands at (0, -256, 256) off the object
        step();
        const Shot s = shot(0);
        EXPECT_EQ(s.state, c.thrown ? 2 : 1);
        EXPECT_EQ(audio->played, c.sounds);
        EXPECT_EQ(ctl8(sp3_ctl_rec::launch_cue), c.thrown ? 0 : c.cue);
        EXPECT_EQ(sp->of(res_spawn_puffs).at(0).args[2], c.thrown ? 5u : 3u);
        if (c.thrown) {   // radius 256 + 8 (age & 31 from 0 to 15, back down from 16 to 31)
            const int radius = 256 + 8 * ((c.age & 31) < 16 ? (c.age & 31) : 31 - (c.age & 31));
            EXPECT_EQ(s.vx, 0);
            EXPECT_EQ(s.vy, -256 / 8 - 48);
            EXPECT_EQ(s.vz, radius / 8);
        }
    }
    // Offsets that are not multiples of 8 are divided toward zero.
    h.clear_records();
    put_object(-7, -2560 + 15, 9);
    put_shot(0, {1, 129, 0, 0, 0, 0, 0, 0, 0, 3926, 928, 96, 0, 0});
    step();
    const Shot s = shot(0);
    EXPECT_EQ(s.vx, (s.x + 7) / 8);
    EXPECT_EQ(s.vy, (s.y - (-2560 + 15)) / 8 - 48);
    EXPECT_EQ(s.vz, (s.z - 9) / 8);
}

// Flight: move, slow to 7/8, home on the player (height only while far and young), keep the
// horizontal speed within 48, the flight group, then this frame's body.
TEST_F(Stage3ShotStep, AThrownShotHomesOnThePlayer) {
    struct Case {
        const char* what;
        Shot before;
        int32_t px, py, pz;          // the player
        int16_t x, y, z, vx, vy, vz; // after
    };
    const Case cases[] = {
        // d = (300, 400, 0) -> (2457, 3276, 0); far (300) and young: height homes too.
        {"far and young", {2, 100, 0, -3000, 0, 16, 0, 0, 64, 0, 0, 0, 60, 0}, 316, -2584, 0, 16, -3000, 0, 23, 12, 0},
        {"old: it falls", {2, 181, 0, -3000, 0, 16, 0, 0, 64, 0, 0, 0, 60, 0}, 316, -2584, 0, 16, -3000, 0, 23, 8, 0},
        {"age 180 still homes", {2, 180, 0, -3000, 0, 16, 0, 0, 64, 0, 0, 0, 60, 0}, 316, -2584, 0, 16, -3000, 0, 23, 12, 0},
        // d = (255, 60, 0) -> (3986, 937, 0); 255 squared is not above 0xFFFF.
        {"near: it falls", {2, 100, 0, -3000, 0, 16, 0, 0, 64, 0, 0, 0, 60, 0}, 271, -2924, 0, 16, -3000, 0, 14 + 15, 8, 0},
        {"7/8 of 55 is 48", {2, 100, 0, -3000, 0, 55, 0, -55, 64, 0, 0, 0, 60, 0}, 55, -2000, -55, 55, -3000, -55, 48, 8, -48},
        {"7/8 of 56 is held at 48", {2, 100, 0, -3000, 0, 56, 0, -56, 64, 0, 0, 0, 60, 0}, 56, -2000, -56, 56, -3000, -56, 48, 8, -48},
        {"-7/8 of 9 is -7, toward zero", {2, 100, 0, -3000, 0, -9, -9, 0, 64, 0, 0, 0, 60, 0}, -9, -3009 + 1000 - 16 + 16, 0, -9, -3009, 0, -7, 8 - 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        sp->calls.clear();
        put_player(c.px, c.py, c.pz);
        put_shot(2, c.before);
        step();
        const Shot s = shot(2);
        EXPECT_EQ(s.state, 2);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.z, c.z);
        EXPECT_EQ(s.vx, c.vx);
        EXPECT_EQ(s.vy, c.vy);
        EXPECT_EQ(s.vz, c.vz);
        EXPECT_EQ(sp->of(res_spawn_effect_group).at(0).args[0], 204u);
        const auto req = h.calls_to(kRequestBody);
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0].arg(0), sp3_shot(2));
        EXPECT_EQ(req[0].arg(1), gv_sp3_obj);
        EXPECT_EQ(req[0].arg(2), 80u);
        EXPECT_EQ(req[0].arg(3), 512u);
        EXPECT_EQ(sp->of(res_spawn_puffs).at(0).args[2], 5u);
        EXPECT_TRUE(fx->spawned.empty());
    }
}

// The burst: at y -2592 or lower down, or when last frame's body touched a body of kind 6;
// state 0, y -2592, its effects and sound, no tail; one burst in eight asks the scene query.
TEST_F(Stage3ShotStep, AShotBurstsAtTheFloorOrOnAContactOfKind6) {
    const uint32_t body = bodies->body(3);
    struct Case {
        const char* what;
        int16_t y;        // before the move (vel y 0)
        uint32_t body, link;
        bool bursts;
    };
    const Case cases[] = {
        {"one above the floor", -2593, 0, 0, false},
        {"at the floor", -2592, 0, 0, true},
        {"below it", -2000, 0, 0, true},
        {"contact of kind 6 up high", -3000, body, 0x60000123, true},
        {"contact of kind 5", -3000, body, 0x50000123, false},
        {"kind 6 but no body", -3000, 0, 0x60000123, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        sp->calls.clear();
        fx->spawned.clear();
        audio->played.clear();
        h.write32(body + body_rec::link, c.link);
        put_player(0, -2560, 0);
        put_shot(3, {2, 100, 0, c.y, 0, 0, 0, 0, 64, 0, 0, 0, 60, c.body});
        set_seed(seed_giving(1, 0x01));   // (b & 7) = 1: no query
        step();
        const Shot s = shot(3);
        if (!c.bursts) {
            EXPECT_EQ(s.state, 2);
            EXPECT_EQ(h.calls_to(kRequestBody).size(), 1u);
            continue;
        }
        EXPECT_EQ(s.state, 0);
        EXPECT_EQ(s.y, -2592);
        EXPECT_EQ(s.body, c.body) << "kept";
        const std::vector<uint32_t> want = {res_spawn_effect_group, res_shake_camera,       res_spawn_effect,
                                            res_start_point_effect, res_emit_effect,        res_play_sound};
        std::vector<uint32_t> got;
        for (uint32_t pc : h.call_sequence()) {
            if (pc != res_normalize_vector) got.push_back(pc);
        }
        EXPECT_EQ(got, want) << "no body request, no tail";
        EXPECT_EQ(h.calls_to(res_shake_camera).at(0).arg(0), 0u);
        ASSERT_EQ(fx->spawned.size(), 1u);
        EXPECT_EQ(fx->spawned[0], (EffectService::Effect{274, 0, -2592, 0, 0}));
        const auto point = sp->of(res_start_point_effect).at(0);
        EXPECT_EQ(point.args[1], 5u);
        EXPECT_EQ(point.args[2], 300u);
        const auto emit = sp->of(res_emit_effect).at(0);
        EXPECT_EQ(emit.args[1], 0x801421FCu);
        EXPECT_EQ(emit.args[2], 1u);
        EXPECT_EQ(emit.args[4], 0u);
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{147}));
        EXPECT_EQ(seed(), advance(seed_giving(1, 0x01)));
    }
    // With (b & 7) = 0 the burst asks the scene query at the shot.
    for (uint8_t b : {uint8_t{0x08}, uint8_t{0x0F}}) {
        SCOPED_TRACE(int{b});
        h.clear_records();
        sp->calls.clear();
        put_shot(3, {2, 100, 0, -2000, 0, 0, 0, 0, 64, 0, 0, 0, 60, 0});
        set_seed(seed_giving(1, b));
        step();
        const auto q = h.calls_to(kSceneQuery);
        ASSERT_EQ(q.size(), (b & 7) == 0 ? 1u : 0u);
        if (!q.empty()) {
            EXPECT_EQ(q[0].arg(0), sp3_shot(3) + sp3_shot_rec::pos);
        }
    }
}

// The age counts up to 255 and stays; a state other than 0, 1 and 2 gets the tail only.
TEST_F(Stage3ShotStep, TheAgeStopsAt255AndOtherStatesOnlyGetTheTail) {
    put_shot(0, {7, 254, 5, -3000, 5, 0, 0, 0, 20, 0, 0, 0, 10, 0});
    step();
    EXPECT_EQ(shot(0).age, 255);
    step();
    EXPECT_EQ(shot(0).age, 255);
    std::vector<uint32_t> want;
    for (int i = 0; i < 2; ++i) {
        for (uint32_t pc : {res_spawn_puffs, res_spawn_puffs, res_memset, res_draw_shadow}) want.push_back(pc);
    }
    EXPECT_EQ(h.call_sequence(), want);
    EXPECT_EQ(sp->of(res_spawn_puffs).at(0).args[2], 3u);
    EXPECT_EQ(shot(0).x, 5) << "not moved";
}

}  // namespace
}  // namespace sp3test
