// The main actor's effect records: the adder 0x8013DC60, the clear 0x8013DC3C, the body refresh
// 0x8013DB34 and the registered list routine 0x8013DCC8 (launch, flight, stop, fade, trail).
#include <cstdint>
#include <vector>

#include "tests/area16/hover_fixture.h"

using namespace psxhost;
using namespace a16test;

namespace {

namespace fx = ov16_effect_rec;
uint32_t rec(unsigned i) { return ov16_effect_list + fx::size * i; }
constexpr uint32_t kOrigin = 0x801C9000, kStep = 0x801C9010, kOwner = 0x800E6960;
constexpr uint32_t kDef = 0x800B1C28;

class EffectList : public HoverTest {
protected:
    void SetUp() override {
        HoverTest::SetUp();
        for (unsigned i = 0; i < ov16_effect_count; ++i) h.fill(rec(i), fx::size, 0);
        set_player(0, 0, 0);
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 4000; };   // far below
    }
    // A record in flight (state 2) with head, tail, step, age and size.
    void flying(unsigned i, StageService::Point head, StageService::Point tail, StageService::Point step, uint16_t age,
                int8_t size) {
        const uint32_t r = rec(i);
        h.write8(r + fx::state, 2);
        put_s16(r + fx::head, head);
        put_s16(r + fx::tail, tail);
        put_s16(r + fx::vel, step);
        h.write16(r + fx::age, age);
        h.write8(r + fx::size_, static_cast<uint8_t>(size));
        h.write32(r + fx::owner, kOwner);
    }
    void put_s16(uint32_t at, StageService::Point p) {
        set16(at, p.x);
        set16(at + 2, p.y);
        set16(at + 4, p.z);
    }
    StageService::Point s16p(uint32_t at) { return {s16(at), s16(at + 2), s16(at + 4)}; }
    void list() { h.call(a16_effect_list); }
    uint8_t st(unsigned i) { return h.read8(rec(i) + fx::state); }
    int8_t size(unsigned i) { return static_cast<int8_t>(h.read8(rec(i) + fx::size_)); }
};

TEST_F(EffectList, ExportsItsReturnPoints) {
    const std::vector<ExportedRoutine> routines = {
        {a16_effect_body, {0x8013DBB8, 0x8013DC20}},
        {a16_effect_clear, {}},
        {a16_effect_add, {}},
        {a16_effect_list, {0x8013DDA8, 0x8013DDC4, 0x8013DDE0, 0x8013DDE8, 0x8013DDF8, 0x8013DE6C, 0x8013DF14, 0x8013DF2C,
                           0x8013DF48, 0x8013E0F4, 0x8013E100}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// The adder takes the first free record in address order; a full list writes nothing and
// answers the fourth record's state. a0..a3 come back as they went in.
TEST_F(EffectList, AdderTakesTheFirstFreeRecord) {
    struct Case {
        std::vector<uint8_t> states;
        int taken;                                     // -1: none
        uint32_t v0;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 0}, {{1, 0, 2, 0}, 1, 0}, {{2, 3, 1, 0}, 3, 0}, {{2, 3, 1, 3}, -1, 3}, {{1, 1, 1, 2}, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        for (unsigned i = 0; i < 4; ++i) {
            h.fill(rec(i), fx::size, 0);
            h.write8(rec(i) + fx::state, c.states[i]);
        }
        put_s16(kStep, {-3, 256, 7});
        set16(kStep + 6, 0x1234);
        h.clear_records();
        EXPECT_EQ(h.call(a16_effect_add, {kOrigin, kStep, kOwner, 143}), c.v0);
        EXPECT_EQ(h.reg(reg::a0), kOrigin);
        EXPECT_EQ(h.reg(reg::a1), kStep);
        EXPECT_EQ(h.reg(reg::a2), kOwner);
        EXPECT_EQ(h.reg(reg::a3), 143u);
        if (c.taken < 0) {
            EXPECT_TRUE(h.writes_in(ov16_effect_list, ov16_effect_list + 4 * fx::size).empty());
            continue;
        }
        const uint32_t r = rec(static_cast<unsigned>(c.taken));
        EXPECT_EQ(h.read8(r + fx::state), 1u);
        EXPECT_EQ(h.read32(r + fx::origin), kOrigin);
        EXPECT_EQ(s16p(r + fx::vel), (StageService::Point{-3, 256, 7}));
        EXPECT_EQ(h.read16(r + fx::vel + 6), 0x1234u);
        EXPECT_EQ(h.read32(r + fx::owner), kOwner);
        EXPECT_EQ(h.read32(r + fx::sound_id), 143u);
        EXPECT_EQ(h.writes_in(ov16_effect_list, ov16_effect_list + 4 * fx::size).size(), h.writes_in(r, r + fx::size).size())
            << "no other record is written";
    }
}

TEST_F(EffectList, ClearFreesAllFourAndKeepsTheRest) {
    for (unsigned i = 0; i < 4; ++i) {
        flying(i, {1, 2, 3}, {4, 5, 6}, {0, 1, 0}, 3, 20);
        h.write32(rec(i) + fx::body, 0x801E0000);
    }
    h.call(a16_effect_clear);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(st(i), 0u);
        EXPECT_EQ(s16p(rec(i) + fx::head), (StageService::Point{1, 2, 3}));
        EXPECT_EQ(h.read32(rec(i) + fx::owner), kOwner);
    }
    EXPECT_EQ(h.writes().size(), 4u) << "only the state bytes";
    list();
    EXPECT_TRUE(svc->stage->of(res_emit_from_table).empty()) << "freed records are not drawn";
}

// A launch copies the origin into both ends, starts its effects, shakes the camera and plays
// the owner's sound; it is drawn in the same frame with the whole trail at the origin.
TEST_F(EffectList, LaunchFromTheOrigin) {
    put_s16(kOrigin, {500, -600, 700});
    set16(kOrigin + 6, 0x77);
    put_s16(kStep, {10, 20, -30});
    h.call(a16_effect_add, {kOrigin, kStep, kOwner, 143});
    h.clear_records();
    list();
    const uint32_t r = rec(0);
    EXPECT_EQ(st(0), 2u);
    EXPECT_EQ(h.read16(r + fx::age), 0u);
    EXPECT_EQ(size(0), 12);
    EXPECT_EQ(s16p(r + fx::tail), (StageService::Point{500, -600, 700}));
    EXPECT_EQ(h.read16(r + fx::tail + 6), 0x77u);
    EXPECT_EQ(s16p(r + fx::head), (StageService::Point{500, -600, 700}));
    EXPECT_EQ(h.read16(r + fx::head + 6), 0x77u);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_start_point_effect, res_spawn_effect, res_emit_effect, res_shake_camera,
                                            res_play_actor_sound, res_emit_from_table, res_spawn_effect}));
    const auto start = svc->stage->of(res_start_point_effect).at(0);
    EXPECT_EQ(start.args[0], r + fx::tail);
    EXPECT_EQ((std::vector<uint32_t>{start.args[1], start.args[2], start.args[3]}), (std::vector<uint32_t>{3, 0x300, 0}));
    EXPECT_EQ(svc->effects->spawned.at(0), (EffectService::Effect{276, 500, -600, 700}));
    const auto emit = svc->stage->of(res_emit_effect).at(0);
    EXPECT_EQ((std::vector<uint32_t>{emit.args[0], emit.args[1], emit.args[2], emit.args[3], emit.args[4]}),
              (std::vector<uint32_t>{r + fx::tail, kDef, 1, 0, r + fx::vel}));
    EXPECT_EQ(svc->stage->of(res_shake_camera).at(0).args[0], 0u);
    EXPECT_EQ(args(res_play_actor_sound, 0), (std::vector<uint32_t>{kOwner}));
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{143}));
    const auto trail = svc->stage->of(res_emit_from_table).at(0);
    EXPECT_EQ((std::vector<uint32_t>{trail.args[1], trail.args[2], trail.args[3]}), (std::vector<uint32_t>{16, ov16_trail_table, 12}));
    EXPECT_EQ(trail.points, std::vector<StageService::Point>(16, StageService::Point{500, -600, 700}));
    EXPECT_EQ(svc->effects->spawned.at(1), (EffectService::Effect{47, 500, -600, 700}));
}

// Two records launched in one frame both shake the camera and play the owner's sound.
TEST_F(EffectList, APairLaunchesTwice) {
    h.call(a16_effect_add, {kOrigin, kStep, kOwner, 143});
    h.call(a16_effect_add, {kOrigin, kStep, kOwner, 143});
    list();
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{143, 143}));
    EXPECT_EQ(svc->stage->of(res_shake_camera).size(), 2u);
}

// A launch starts without a body: the address its last flight left is cleared, so the first
// flight frame does not stop on that old body's contact.
TEST_F(EffectList, LaunchForgetsTheLastFlightsBody) {
    const uint32_t old_body = svc->bodies->body(5);
    svc->stage->set_link(h, old_body, 6, 1);
    h.write32(rec(0) + fx::body, old_body);
    put_s16(kStep, {0, 8, 0});
    h.call(a16_effect_add, {kOrigin, kStep, kOwner, 143});
    set_player(1000, 0, 1000);                         // out of reach: no new body
    list();
    EXPECT_EQ(h.read32(rec(0) + fx::body), 0u);
    list();
    EXPECT_EQ(st(0), 2u) << "still in flight";
    EXPECT_EQ(h.read16(rec(0) + fx::age), 1u);
    EXPECT_EQ(h.read32(rec(0) + fx::body), 0u) << "no new body";
}

// Met by nothing (the player out of reach: no body in any frame), a record flies 16 frames
// and fades 16; the size grows by 4 to 36 in flight and shrinks by 8 to 4 while fading; the
// tail ends where the head stopped.
TEST_F(EffectList, FlightAndFadeRunTheirCourse) {
    set_player(1000, 0, 1000);
    flying(1, {0, 0, 0}, {0, 0, 0}, {10, -5, 3}, 0, 12);
    std::vector<int> sizes, states;
    for (int f = 0; f < 33; ++f) {
        list();
        sizes.push_back(size(1));
        states.push_back(st(1));
    }
    const std::vector<int> want_sizes = {16, 20, 24, 28, 32, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36, 36,
                                         28, 20, 12, 4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4, 4};
    EXPECT_EQ(sizes, want_sizes);
    std::vector<int> want_states(15, 2);
    want_states.resize(31, 3);
    want_states.push_back(0);
    want_states.push_back(0);
    EXPECT_EQ(states, want_states);
    EXPECT_EQ(s16p(rec(1) + fx::head), (StageService::Point{160, -80, 48}));
    EXPECT_EQ(s16p(rec(1) + fx::tail), (StageService::Point{160, -80, 48}));
    EXPECT_EQ(svc->stage->of(res_emit_from_table).size(), 31u) << "not drawn in the frame it is freed";
    EXPECT_TRUE(svc->bodies->links.empty());
}

// The stop tests: age 16, the head below the floor (one unit; equal does not), a body with a
// kind-6 contact. At the stop a head within 255 of the floor is set 32 above it.
TEST_F(EffectList, StopTests) {
    struct Case {
        const char* what;
        int16_t head_y;                                // before the step of +1
        uint16_t age;
        int32_t floor;
        int link_kind;                                 // -1: no body
        bool stops;
        int16_t head_y_after;
    };
    const Case cases[] = {
        {"floor at the head", 99, 3, 100, -1, false, 100},
        {"one below the floor", 100, 3, 100, -1, true, 68},
        {"age 15 flies on", 0, 14, 4000, -1, false, 1},
        {"age 16, floor 255 below", 0, 15, 256, -1, true, 224},
        {"age 16, floor 256 below", 0, 15, 257, -1, true, 1},
        {"age 16, floor 255 above", 299, 15, 45, -1, true, 13},
        {"age 16, floor 256 above", 300, 15, 45, -1, true, 301},
        {"contact of kind 6", 0, 3, 4000, 6, true, 1},
        {"contact of kind 5", 0, 3, 4000, 5, false, 1},
        {"body without contact", 0, 3, 4000, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flying(0, {0, c.head_y, 0}, {0, 0, 0}, {0, 1, 0}, c.age, 36);
        h.write32(rec(0) + fx::body, 0);
        if (c.link_kind >= 0) {
            const uint32_t b = svc->bodies->body(9);
            h.write32(b + body_rec::link, 0);
            if (c.link_kind > 0) svc->stage->set_link(h, b, static_cast<uint32_t>(c.link_kind), 2);
            h.write32(rec(0) + fx::body, b);
        }
        svc->stage->floor_height = [f = c.floor](int32_t, int32_t, int32_t) { return f; };
        set_player(100000, 0, 100000);
        svc->effects->spawned.clear();
        svc->stage->calls.clear();
        list();
        EXPECT_EQ(st(0), c.stops ? 3u : 2u);
        EXPECT_EQ(s16(rec(0) + fx::head + 2), c.head_y_after);
        if (!c.stops) continue;
        EXPECT_EQ(h.read16(rec(0) + fx::fade), c.age + 1u);
        EXPECT_EQ(svc->effects->spawned.at(0), (EffectService::Effect{276, 0, c.head_y_after, 0}));
        const auto emit = svc->stage->of(res_emit_effect).at(0);
        EXPECT_EQ((std::vector<uint32_t>{emit.args[0], emit.args[1], emit.args[2], emit.args[3], emit.args[4]}),
                  (std::vector<uint32_t>{rec(0) + fx::head, kDef, 1, 0, 0}));
    }
}

// The floor call gets the head's new position, each coordinate sign-extended.
TEST_F(EffectList, FloorAtTheMovedHead) {
    flying(2, {-5, 10, 7}, {0, 0, 0}, {-3, 2, -20}, 0, 12);
    set_player(100000, 0, 100000);
    list();
    const auto floor = svc->stage->of(res_get_floor_height).at(0);
    EXPECT_EQ((std::vector<int32_t>{static_cast<int32_t>(floor.args[0]), static_cast<int32_t>(floor.args[1]),
                                    static_cast<int32_t>(floor.args[2])}),
              (std::vector<int32_t>{-8, 12, -13}));
}

// The body refresh links a body at the head while the player is within 384 units
// horizontally (q = 0x24000 still does), else it leaves record.body 0; q is a wrapping 32-bit
// sum compared signed.
TEST_F(EffectList, BodyRefreshByTheSquaredDistance) {
    struct Case {
        int32_t px, pz;
        bool body;
    };
    // head at (100, -50, 200): dx^2 + dz^2 = 0x24000 at dx = 384, dz = 0; at dx = 50000 the
    // sum, 2500000000, is negative as a word: the player counts as near
    const Case cases[] = {{484, 200, true},  {485, 200, false},   {100, 584, true},
                          {100, -185, false}, {-284, 200, true}, {50100, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px * 10000 + c.pz);
        set_player(c.px, -999, c.pz);
        h.write32(rec(0) + fx::body, 0xDEAD);
        put_s16(rec(0) + fx::head, {100, -50, 200});
        svc->bodies->reset();
        svc->bodies->links.clear();
        h.call(a16_effect_body, {rec(0), kOwner, 128, 512});
        if (!c.body) {
            EXPECT_EQ(h.read32(rec(0) + fx::body), 0u);
            EXPECT_TRUE(svc->bodies->links.empty());
            continue;
        }
        const uint32_t b = svc->bodies->body(0);
        EXPECT_EQ(h.read32(rec(0) + fx::body), b);
        EXPECT_EQ(s32(b + body_rec::pos), 100);
        EXPECT_EQ(s32(b + body_rec::pos + 4), -50);
        EXPECT_EQ(s32(b + body_rec::pos + 8), 200);
        EXPECT_EQ(h.read16(b + body_rec::radius), 128u);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 1u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 512u);
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        EXPECT_EQ(svc->bodies->links[0].list, 7u);
        EXPECT_EQ(svc->bodies->links[0].body, b);
        EXPECT_EQ(svc->bodies->links[0].owner, kOwner);
    }
}

TEST_F(EffectList, NoFreeBodyLinksNothing) {
    set_player(0, 0, 0);
    svc->bodies->count = 0;
    h.write32(rec(0) + fx::body, 0xDEAD);
    h.call(a16_effect_body, {rec(0), kOwner, 128, 512});
    EXPECT_EQ(h.read32(rec(0) + fx::body), 0u);
    EXPECT_TRUE(svc->bodies->links.empty());
}

// The trail: entry j = ((16 - j) tail + j head) / 16, toward zero, from the tail; the head
// point gets kind 47. A state above 3 is not moved, but the pass draws every state from 2 up.
TEST_F(EffectList, TrailFromTailTowardHead) {
    set_player(100000, 0, 100000);
    h.write8(rec(0) + fx::state, 7);
    h.write8(rec(1) + fx::state, 3);
    put_s16(rec(1) + fx::head, {-160, 33, 1600});
    put_s16(rec(1) + fx::tail, {0, -17, 0});
    put_s16(rec(1) + fx::vel, {0, 0, 0});
    h.write16(rec(1) + fx::fade, 5);
    h.write8(rec(1) + fx::size_, 20);
    list();
    ASSERT_EQ(svc->stage->of(res_emit_from_table).size(), 2u);
    EXPECT_EQ(svc->effects->spawned.at(0).point, rec(0) + fx::head);
    const auto trail = svc->stage->of(res_emit_from_table)[1];
    EXPECT_EQ(trail.args[3], 12u);
    ASSERT_EQ(trail.points.size(), 16u);
    for (int j = 0; j < 16; ++j) {
        SCOPED_TRACE(j);
        const auto div16 = [](int v) { return v / 16; };
        EXPECT_EQ(trail.points[j].x, div16(j * -160));
        EXPECT_EQ(trail.points[j].y, div16((16 - j) * -17 + j * 33));
        EXPECT_EQ(trail.points[j].z, div16(j * 1600));
    }
    EXPECT_EQ(svc->effects->spawned.back(), (EffectService::Effect{47, -160, 33, 1600}));
    EXPECT_EQ(st(0), 7u);
}

}  // namespace
