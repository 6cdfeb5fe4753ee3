// area05's linked part: its exports, the set-up (serial, route angle), the placement beside
// the pushing object's attached points, the dispatch on the pushing object's state, the
// strike window with its impact burst and debris trickle, the hit reaction with its quad
// burst, and the removal.
#include <cstdint>
#include <vector>

#include "tests/area05/pusher_fixture.h"
#include "tests/support/export_checks.h"

namespace area05test {
namespace {

constexpr unsigned kPartSlot = 5;

void write_point(Host& h, uint32_t at, int16_t x, int16_t y, int16_t z) {
    h.write16(at, static_cast<uint16_t>(x));
    h.write16(at + 2, static_cast<uint16_t>(y));
    h.write16(at + 4, static_cast<uint16_t>(z));
}

class LinkedPart : public PusherTest {
protected:
    void SetUp() override {
        PusherTest::SetUp();
        place_pusher(false, 0, 0, 0);
        write_point(h, kFirstPoint, 500, -1000, 2000);
        write_point(h, kSecondPoint, -700, -900, 2600);
        part = place_part(kPartSlot, 0);
        set_pos(part, 100, -300, 400);
    }
    void set_pos(uint32_t a, int32_t x, int32_t y, int32_t z) {
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    ActorService::Point pos(uint32_t a) {
        return {static_cast<int32_t>(h.read32(a + actor_rec::pos)), static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)),
                static_cast<int32_t>(h.read32(a + actor_rec::pos + 8))};
    }
    StageService::Point stack_point(uint32_t at) { return s16_point(h, at); }
    uint32_t part = 0;
};

TEST_F(LinkedPart, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {part_impact_burst, {0x8013EEDC, 0x8013EF1C, 0x8013EFAC, 0x8013EFC0}});
    expect_exports(*module, {part_remove, {0x8013EFFC, 0x8013F004, 0x8013F010}});
    expect_exports(*module, {part_hit_reaction, {0x8013F0B0, 0x8013F0B8, 0x8013F0EC, 0x8013F100, 0x8013F150, 0x8013F1CC}});
    expect_exports(*module, {part_debris_trickle, {0x8013F250, 0x8013F29C, 0x8013F338}});
    expect_exports(*module, {part_debris_burst, {0x8013F37C, 0x8013F434}});
    expect_exports(*module, {part_strike_window, {0x8013F50C, 0x8013F548, 0x8013F554}});
    expect_exports(*module, {part_place, {}});
    expect_exports(*module, {part_setup, {0x8013F6C0, 0x8013F6F0, 0x8013F6FC, 0x8013F70C}});
    expect_exports(*module, {part_root, {0x8013F770, 0x8013F78C, 0x8013F798, 0x8013F7CC, 0x8013F7D8, 0x8013F7EC, 0x8013F7F4,
                                         0x8013F808, 0x8013F810, 0x8013F818, 0x8013F820, 0x8013F828, 0x8013F830}});
}

// Two parts set up one after the other take serials 0 and 1 and leave the count at 2.
TEST_F(LinkedPart, SetUpTakesItsSerialFromTheSpawnCount) {
    h.write8(gv_spawn_count, 0);
    const uint32_t first = place_part(kPartSlot, 9, true);
    const uint32_t second = place_part(kPartSlot + 1, 9, true);
    for (uint32_t a : {first, second}) {
        h.write32(a + actor_rec::flags, 0x1001u);
        h.write16(a + actor_rec::angle2, 0x1234);
        set16(a + actor_rec::work_vec, 77);
        h.write8(a + actor_rec::res_param2, 5);
        h.write8(a + actor_rec::hit_count, 5);
    }
    h.call(part_root, {first});
    h.call(part_root, {second});
    EXPECT_EQ(byte(first, actor_rec::timer), 0u);
    EXPECT_EQ(byte(second, actor_rec::timer), 1u);
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    for (uint32_t a : {first, second}) {
        EXPECT_EQ(get16(a + actor_rec::shadow_size), 100);
        EXPECT_EQ(get16(a + actor_rec::hit_class), 1);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0xC203u);
        EXPECT_EQ(get16(a + actor_rec::radius), 230);
        EXPECT_EQ(get16(a + actor_rec::height), 600);
        EXPECT_EQ(byte(a, actor_rec::res_param3), 7u);
        EXPECT_EQ(byte(a, actor_rec::res_param2), 0u);
        EXPECT_EQ(byte(a, actor_rec::hit_count), 0u);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x0009u);
        EXPECT_EQ(byte(a, actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::angle2), 0x1234u) << "no route: angle and vector untouched";
        EXPECT_EQ(get16(a + actor_rec::work_vec), 77);
    }
    EXPECT_EQ(arg_list(res_enter_actor_state, 0), (std::vector<uint32_t>{first, second}));
    EXPECT_TRUE(h.calls_to(res_atan2).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(LinkedPart, SetUpSkippedWhenFlagsBitThreeIsSet) {
    h.write8(gv_spawn_count, 4);
    h.write8(part + actor_rec::timer, 1);
    set16(part + actor_rec::radius, 55);
    h.call(part_root, {part});
    EXPECT_TRUE(h.calls_to(part_setup).empty());
    EXPECT_EQ(byte(part, actor_rec::timer), 1u);
    EXPECT_EQ(h.read8(gv_spawn_count), 4u);
    expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {part, 55}}});
}

// With a route the set-up faces along it: angle2 = (atan2 + 0x1400) rem 4096, the remainder
// keeping the sign of the sum; work_vec = (cos, 0, sin).
TEST_F(LinkedPart, SetUpAngleFromTheRoute) {
    constexpr uint32_t kRoute = 0x80162000;
    struct Case {
        int32_t angle;
        int16_t angle2;
    };
    for (const Case& c : {Case{0, 1024}, Case{3072, 0}, Case{-1024, 0}, Case{3000, 4024}, Case{-6000, -880},
                          Case{-5120, 0}, Case{-5121, -1}}) {
        SCOPED_TRACE(c.angle);
        h.clear_records();
        h.stand_in_value(res_atan2, static_cast<uint32_t>(c.angle), "res_atan2");
        const uint32_t a = place_part(kPartSlot, 0, true);
        h.write16(a + actor_rec::spawn_param, 1);
        h.write32(a + actor_rec::path, kRoute);
        for (int i = 0; i < 8; ++i) h.write16(kRoute + 2 * i, static_cast<uint16_t>(10 * i - 20));
        set16(a + actor_rec::work_vec + 2, 99);
        h.call(part_root, {a});
        expect_calls(h.calls_to(res_atan2), {{res_atan2, {40, 40}}});
        EXPECT_EQ(get16(a + actor_rec::angle2), c.angle2);
        const auto cos = h.calls_to(res_cos), sin = h.calls_to(res_sin);
        ASSERT_EQ(cos.size(), 1u);
        ASSERT_EQ(sin.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(cos[0].a[0]), c.angle2);
        EXPECT_EQ(static_cast<int32_t>(sin[0].a[0]), c.angle2);
        EXPECT_EQ(h.read16(a + actor_rec::work_vec), cos[0].v0 & 0xFFFF);
        EXPECT_EQ(get16(a + actor_rec::work_vec + 2), 0);
        EXPECT_EQ(h.read16(a + actor_rec::work_vec + 4), sin[0].v0 & 0xFFFF);
        EXPECT_EQ(h.calls_to(res_enter_actor_state).size(), 1u);
    }
}

// 190 units across the pushing object's facing, 300 below the attached point; serial 0 on one
// side of the first point, any other serial on the other side of the second.
TEST_F(LinkedPart, PlacementBesideTheAttachedPoint) {
    struct Case {
        int16_t fx, fz;
        uint8_t serial;
        ActorService::Point at;
    };
    for (const Case& c : {Case{4096, 0, 0, {500, -700, 1810}}, Case{4096, 0, 1, {-700, -600, 2790}},
                          Case{0, 4096, 0, {690, -700, 2000}}, Case{0, 4096, 1, {-890, -600, 2600}},
                          Case{-4096, 0, 0, {500, -700, 2190}}, Case{100, -100, 0, {495, -700, 1996}},
                          Case{4096, 0, 2, {-700, -600, 2790}}, Case{4096, 0, 255, {-700, -600, 2790}}}) {
        SCOPED_TRACE(testing::Message() << c.fx << " " << c.fz << " " << int(c.serial));
        set16(pusher + actor_rec::work_vec, c.fx);
        set16(pusher + actor_rec::work_vec + 4, c.fz);
        h.write8(part + actor_rec::timer, c.serial);
        h.call(part_place, {part, pusher});
        EXPECT_EQ(pos(part), c.at);
    }
}

// The case of the pushing object's state: part_state_table[state - 2] for states 2 to 8.
TEST_F(LinkedPart, DispatchFollowsThePushingObjectsState) {
    struct Case {
        uint8_t state;
        bool param, apply, remove;
        int window_first;   // -1: no strike window
        bool hit;
    };
    for (const Case& c : {Case{0, false, false, false, -1, false}, Case{1, false, false, false, -1, false},
                          Case{9, false, false, false, -1, false}, Case{255, false, false, false, -1, false},
                          Case{2, true, false, false, -1, false}, Case{3, false, false, false, -1, false},
                          Case{4, false, false, false, -1, true}, Case{5, false, true, false, -1, true},
                          Case{6, false, false, true, -1, false}, Case{7, false, false, false, 27, true},
                          Case{8, false, false, false, 24, true}}) {
        SCOPED_TRACE(int(c.state));
        h.clear_records();
        h.write8(pusher + actor_rec::state, c.state);
        h.write8(part + actor_rec::res_param2, 0);
        h.call(part_root, {part});
        const auto seq = h.call_sequence();
        ASSERT_GE(seq.size(), 2u);
        EXPECT_EQ(seq[0], res_actor_begin_frame);
        EXPECT_EQ(seq[1], part_place);
        expect_calls(h.calls_to(part_place), {{part_place, {part, pusher}}});
        EXPECT_EQ(byte(part, actor_rec::res_param2), c.param ? 10u : 0u);
        EXPECT_EQ(h.calls_to(res_apply_actor_param).size(), c.apply ? 1u : 0u);
        EXPECT_EQ(h.calls_to(part_remove).size(), c.remove ? 1u : 0u);
        const auto windows = h.calls_to(part_strike_window);
        ASSERT_EQ(windows.size(), c.window_first < 0 ? 0u : 1u);
        if (c.window_first >= 0) {
            EXPECT_EQ(windows[0].a[0], part);
            EXPECT_EQ(windows[0].a[1], pusher);
            EXPECT_EQ(windows[0].a[2], static_cast<uint32_t>(c.window_first));
            EXPECT_EQ(windows[0].a[3], c.window_first == 27 ? 35u : 80u);
        }
        const auto hits = h.calls_to(part_hit_reaction);
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(hits[0].ra, 0x8013F820u);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// A table word that is none of the seven cases leaves to the host at that word.
TEST_F(LinkedPart, ForeignTableWordLeavesToTheHost) {
    constexpr uint32_t kForeign = 0x80170000;
    h.ends_run_at(kForeign, "foreign case");
    h.write32(part_state_table + 4 * 6, kForeign);
    h.write8(pusher + actor_rec::state, 8);
    h.call(part_root, {part});
    EXPECT_EQ(h.calls_to(kForeign).size(), 1u);
    EXPECT_TRUE(h.calls_to(part_strike_window).empty());
}

TEST_F(LinkedPart, RemovalLeavesPlay) {
    h.call(part_remove, {part});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_spawn_actor_burst, res_note_actor_defeat, res_remove_actor}));
    expect_calls(h.calls_to(res_spawn_actor_burst), {{res_spawn_actor_burst, {part, 0, 0, 0}}});
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {part, 1}}});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The strike window: only the selected part; a sphere inside the window; the impact burst at
// the double strike's four offsets; the trickle on every call of the selected part.
TEST_F(LinkedPart, StrikeWindowSpheresBurstsAndTrickle) {
    struct Case {
        uint32_t sel;
        uint8_t state, anim;
        int off, first, last;
        bool sphere, burst, trickle;
    };
    for (const Case& c : {Case{1, 7, 10, 30, 27, 35, false, false, false}, Case{0, 7, 10, 26, 27, 35, false, false, true},
                          Case{0, 7, 10, 27, 27, 35, true, false, true}, Case{0, 7, 10, 35, 27, 35, true, false, true},
                          Case{0, 7, 10, 36, 27, 35, false, false, true}, Case{0, 8, 5, 42, 24, 80, true, true, true},
                          Case{0, 8, 5, 43, 24, 80, true, false, true}, Case{0, 7, 5, 42, 24, 80, true, false, true},
                          Case{0, 8, 5, 27, 30, 35, false, true, true}, Case{0, 8, 5, 59, 24, 35, false, true, true},
                          Case{0, 8, 5, 74, 24, 80, true, true, true}, Case{0, 8, 5, -1, 24, 80, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.sel << " state " << int(c.state) << " offset " << c.off);
        h.clear_records();
        svc->spheres.clear();
        h.write32(gv_part_strike_sel, c.sel);
        h.write8(pusher + actor_rec::state, c.state);
        h.write8(pusher + actor_rec::anim, c.anim);
        set_offset(pusher, c.off);
        set16(part + actor_rec::radius, 230);
        h.call(part_strike_window, {part, pusher, static_cast<uint32_t>(c.first), static_cast<uint32_t>(c.last)});
        ASSERT_EQ(svc->spheres.size(), c.sphere ? 1u : 0u);
        if (c.sphere) {
            const auto& s = svc->spheres[0];
            EXPECT_EQ(s.actor, part);
            EXPECT_EQ(s.radius, 330);
            EXPECT_EQ(s.at, (ActorService::Point{100, -600, 400}));
            EXPECT_EQ(s.class_a, 1u);
            EXPECT_EQ(s.class_b, 0x203u);
            EXPECT_EQ(word(part + actor_rec::sphere), 0u) << "the sphere is not kept";
        }
        EXPECT_EQ(h.calls_to(part_impact_burst).size(), c.burst ? 1u : 0u);
        const auto trickles = h.calls_to(part_debris_trickle);
        ASSERT_EQ(trickles.size(), c.trickle ? 1u : 0u);
        if (c.trickle) {
            EXPECT_EQ(trickles[0].a[0], part);
            EXPECT_EQ(trickles[0].a[1], pusher);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The impact burst: a shake, one emitted effect at the part, 21 effects of kind 22 within
// -128..127 (y 0..63 below) drawn from the seed, sound 81.
TEST_F(LinkedPart, ImpactBurstSpawnsTwentyOneEffects) {
    set_pos(part, 0x7FF0, -300, -5);
    const uint16_t seed0 = 0x1357;
    h.write16(gv_rand_seed, seed0);
    svc->stage->calls.clear();
    h.call(part_impact_burst, {part});
    expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {0}}});
    const auto emits = svc->stage->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 1u);
    EXPECT_EQ(emits[0].args[1], part_impact_effect_def);
    EXPECT_EQ(emits[0].args[2], 1u);
    EXPECT_EQ(emits[0].args[3], 4u);
    EXPECT_EQ(emits[0].args[4], 0u);
    EXPECT_EQ(emits[0].points[0], (StageService::Point{static_cast<int16_t>(0x7FF0), -300, -5}));
    const auto& fx = svc->effects->spawned;
    ASSERT_EQ(fx.size(), 21u);
    uint16_t s = seed0;
    for (const auto& e : fx) {
        EXPECT_EQ(e.kind, 22u);
        s = seeddraws::advance(s);
        EXPECT_EQ(e.x, static_cast<int16_t>(0x7FF0 + (s >> 8) - 128)) << "16-bit sums, unclamped";
        s = seeddraws::advance(s);
        EXPECT_EQ(e.y, static_cast<int16_t>(-300 + (s >> 10)));
        s = seeddraws::advance(s);
        EXPECT_EQ(e.z, static_cast<int16_t>(-5 + (s >> 8) - 128));
    }
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(seed0, 63));
    expect_calls(h.calls_to(res_play_actor_sound), {{res_play_actor_sound, {part, 81}}});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The trickle acts when bits 8 and 9 of the drawn seed are 0: a quad at the part with a
// velocity of ((r >> 8) & 15) - 7, ((r >> 8) & 31) - 16, ((r >> 8) & 15) - 7.
TEST_F(LinkedPart, TrickleFillsOneQuadOnOneCallInFour) {
    constexpr uint32_t kFrame = kDefaultStackTop - 64;
    set16(pusher + actor_rec::pos + 4, -300);
    mark_debris_pool(h, 1);
    struct Case {
        uint16_t first;   // the first draw
        bool fills;
    };
    for (const Case& c : {Case{0x0000, true}, Case{0x00FF, true}, Case{0x0100, false}, Case{0x0200, false},
                          Case{0x0300, false}, Case{0xFCFF, true}}) {
        SCOPED_TRACE(c.first);
        h.clear_records();
        h.write16(gv_rand_seed, seeddraws::rewind(c.first, 1));
        h.call(part_debris_trickle, {part, pusher});
        const auto fills = h.calls_to(debris_add);
        ASSERT_EQ(fills.size(), c.fills ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(c.first, c.fills ? 3 : 0));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (!c.fills) continue;
        EXPECT_EQ(fills[0].a[0], kFrame + 16);
        EXPECT_EQ(fills[0].a[1], kFrame + 24);
        EXPECT_EQ(static_cast<int32_t>(fills[0].a[2]), -300) << "the floor: the object's height";
        EXPECT_EQ(stack_point(kFrame + 16), (StageService::Point{100, -300, 400}));
        EXPECT_EQ(h.read16(kFrame + 22), 0u);
        uint16_t s = c.first;
        int16_t v[3];
        const int masks[3] = {15, 31, 15}, bias[3] = {7, 16, 7};
        for (int i = 0; i < 3; ++i) {
            s = seeddraws::advance(s);
            v[i] = static_cast<int16_t>(((s >> 8) & masks[i]) - bias[i]);
        }
        EXPECT_EQ(stack_point(kFrame + 24), (StageService::Point{v[0], v[1], v[2]}));
        EXPECT_EQ(h.read16(kFrame + 30), 0u);
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(h.read8(kFrame + 32 + i), h.read8(kFrame + 24 + i)) << "the velocity's copy, byte " << i;
    }
}

TEST_F(LinkedPart, TrickleVelocityAtItsLowestDraws) {
    constexpr uint32_t kFrame = kDefaultStackTop - 64;
    // First draw 0 (acts), then three draws whose bits 8 and up are 0.
    const uint16_t draws[4] = {0x0000, 0x0001, 0x0006, 0x001F};
    ASSERT_EQ(seeddraws::advance(draws[0]), draws[1]);
    ASSERT_EQ(seeddraws::advance(draws[1]), draws[2]);
    ASSERT_EQ(seeddraws::advance(draws[2]), draws[3]);
    h.write16(gv_rand_seed, seeddraws::rewind(draws[0], 1));
    h.call(part_debris_trickle, {part, pusher});
    EXPECT_EQ(stack_point(kFrame + 24), (StageService::Point{-7, -16, -7}));
}

// The hit reaction: kind 11 with no hold-off only; the part's bit, hit mark 20, hold-off 10,
// sound 183, the state entry, the quad burst, one effect 128 up, three emissions.
TEST_F(LinkedPart, HitReactionReportsTheHitToThePushingObject) {
    struct Case {
        uint32_t kind, wait, mask;
        uint8_t serial;
        bool hit;
        uint32_t mask_after;
    };
    for (const Case& c : {Case{11, 0, 0, 0, true, 1}, Case{11, 0, 0, 1, true, 2}, Case{11, 0, 1, 1, true, 3},
                          Case{11, 0, 0, 7, true, 2}, Case{11, 1, 0, 0, false, 0}, Case{6, 0, 0, 0, false, 0},
                          Case{12, 0, 2, 0, false, 2}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " wait " << c.wait << " serial " << int(c.serial));
        h.clear_records();
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
        h.write32(gv_part_hit_wait, c.wait);
        h.write32(gv_part_hit_mask, c.mask);
        h.write8(part + actor_rec::timer, c.serial);
        h.write8(part + actor_rec::hit_mark, 0);
        h.write32(part + actor_rec::link, c.kind << 28 | 0x042);
        h.call(part_hit_reaction, {part});
        EXPECT_EQ(word(gv_part_hit_mask), c.mask_after);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        if (!c.hit) {
            EXPECT_TRUE(h.call_sequence().empty());
            EXPECT_EQ(word(gv_part_hit_wait), c.wait);
            continue;
        }
        EXPECT_EQ(byte(part, actor_rec::hit_mark), 20u);
        EXPECT_EQ(word(gv_part_hit_wait), 10u);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_play_actor_sound, res_enter_actor_state, part_debris_burst,
                                                             res_memset, debris_add_burst, res_memset, res_spawn_effect, res_emit_effect, res_emit_effect,
                                                             res_emit_effect}));
        expect_calls(h.calls_to(res_play_actor_sound), {{res_play_actor_sound, {part, 183}}});
        expect_calls(h.calls_to(part_debris_burst), {{part_debris_burst, {part, pusher}}});
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        EXPECT_EQ(svc->effects->spawned[0], (EffectService::Effect{0x113, 100, -428, 400}));
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 3u);
        for (uint32_t n = 0; n < 3; ++n) {
            EXPECT_EQ(emits[n].args[1], part_hit_effect_def);
            EXPECT_EQ(emits[n].args[2], 1u);
            EXPECT_EQ(emits[n].args[3], n);
            EXPECT_EQ(emits[n].points[0], (StageService::Point{100, -428, 400}));
        }
    }
}

TEST_F(LinkedPart, HitReactionAnglesFromTheSeed) {
    mark_debris_pool(h, 1);
    const uint16_t seed0 = 0xBEEF;
    h.write16(gv_rand_seed, seed0);
    h.write32(part + actor_rec::link, 11u << 28);
    h.call(part_hit_reaction, {part});
    const auto emits = svc->stage->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 3u);
    uint16_t s = seeddraws::advance(seed0, 3);   // after the quad burst's point
    for (const auto& e : emits) {
        ASSERT_EQ(e.points.size(), 2u);
        int32_t angle[3];
        for (int i = 0; i < 3; ++i) {
            s = seeddraws::advance(s);
            angle[i] = 16 * (s >> 8);
        }
        EXPECT_EQ(e.points[1], (StageService::Point{angle[0], angle[1], angle[2]}));
    }
    EXPECT_EQ(h.read16(gv_rand_seed), s);
}

// The quad burst: a point 64..319 above the part within -128..127 across, the floor the
// pushing object's height.
TEST_F(LinkedPart, QuadBurstFromARandomPointAboveThePart) {
    constexpr uint32_t kFrame = kDefaultStackTop - 48;
    set16(pusher + actor_rec::pos + 4, -300);
    mark_debris_pool(h, 1);
    const uint16_t seed0 = 0x4242;
    h.write16(gv_rand_seed, seed0);
    h.call(part_debris_burst, {part, pusher});
    const auto fills = h.calls_to(debris_add_burst);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].a[0], kFrame + 16);
    EXPECT_EQ(static_cast<int32_t>(fills[0].a[1]), -300);
    const uint16_t r1 = seeddraws::advance(seed0), r2 = seeddraws::advance(r1), r3 = seeddraws::advance(r2);
    EXPECT_EQ(stack_point(kFrame + 16), (StageService::Point{100 + (r1 >> 8) - 128, -300 - (r2 >> 8) - 64,
                                                             400 + (r3 >> 8) - 128}));
    EXPECT_EQ(h.read16(kFrame + 22), 0u);
    EXPECT_EQ(h.read16(gv_rand_seed), r3);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A body refuses the blocks only the plain routine runs and pcs that start no block,
// naming its lowest extra entry; the pc stays in the context.
TEST_F(LinkedPart, BodiesRefuseWhatTheyDoNotOwn) {
    struct Case {
        uint32_t entry, pc, expected;
    };
    for (const Case& c : {Case{0x8013EA28, push_root, 0x8013EA0C}, Case{0x8013EA28, 0x8013EA04, 0x8013EA0C},
                          Case{0x8013EA28, 0x8013EA2C, 0x8013EA0C}, Case{0x8013E590, 0x8013E584, 0x8013E590},
                          Case{0x8013E6E0, 0x8013E6B0, 0x8013E6B8}, Case{0x8013E870, 0x8013E878, 0x8013E870},
                          Case{0x8013E920, 0x8013E8A8, 0x8013E920}, Case{0x8013F770, 0x8013F768, 0x8013F770},
                          Case{0x8013F6C0, 0x8013F69C, 0x8013F6C0}, Case{0x8013F0B0, 0x8013F054, 0x8013F0B0},
                          Case{0x8013F50C, 0x8013F498, 0x8013F50C}, Case{0x8013F250, 0x8013F23C, 0x8013F250},
                          Case{0x8013EEDC, 0x8013EEB8, 0x8013EEDC}, Case{0x8013EFFC, 0x8013EFDC, 0x8013EFFC},
                          Case{0x8013F37C, 0x8013F354, 0x8013F37C}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.pc);
        h.expect_bad_entries(true);
        const size_t before = h.bad_entries().size();
        enter(c.entry, c.pc);
        ASSERT_EQ(h.bad_entries().size(), before + 1);
        EXPECT_EQ(h.bad_entries().back().expected, c.expected);
        EXPECT_EQ(h.bad_entries().back().received, c.pc);
        EXPECT_EQ(h.cpu().pc, c.pc);
        h.expect_bad_entries(false);
    }
}

// Resumed at its dispatch (after a time-slice stop there) the update routine jumps on the
// registers as they stand: v1 = state - 2, v0 = the table's page.
TEST_F(LinkedPart, DispatchResumesOnTheRegistersAsTheyStand) {
    h.write8(pusher + actor_rec::state, 2);                // not read again
    h.set_reg(reg::v1, 6);
    h.set_reg(reg::v0, 0x80140000);
    h.set_reg(reg::s0, part);
    h.set_reg(reg::s1, pusher);
    h.set_reg(reg::sp, kDefaultStackTop - 32);
    enter(0x8013F770, 0x8013F7B0);
    EXPECT_EQ(h.cpu().pc, part_strike_window);
    EXPECT_EQ(h.reg(reg::a0), part);
    EXPECT_EQ(h.reg(reg::a1), pusher);
    EXPECT_EQ(h.reg(reg::a2), 24u);
    EXPECT_EQ(h.reg(reg::a3), 80u);
    EXPECT_EQ(h.reg(reg::ra), 0x8013F808u);
}

}  // namespace
}  // namespace area05test
