// The main actor's set-up 0x8013ECE8 with the point keys 0x8013E1C4, its model points
// 0x8013E134, damage effects 0x8013EC44, launch pair 0x8013E994, state-4 entry 0x8013EB00 and
// contact reaction 0x8013EB3C.
#include <cstdint>
#include <vector>

#include "tests/area16/hover_fixture.h"

using namespace psxhost;
using namespace a16test;

namespace {

using HoverParts = HoverTest;
namespace fx = ov16_effect_rec;
constexpr uint32_t effect7 = 0x8013D73C, emit = 0x8013D8A8, area_effect = 0x8013D840;

TEST_F(HoverParts, ExportsItsReturnPoints) {
    const std::vector<ExportedRoutine> routines = {
        {a16_model_points, {0x8013E170, 0x8013E17C, 0x8013E1A4}},
        {a16_point_keys, {}},
        {a16_launch_pair, {0x8013EA84, 0x8013EADC, 0x8013EAF0}},
        {a16_enter_launch, {0x8013EB2C}},
        {a16_contact, {0x8013EBA0, 0x8013EBC0, 0x8013EBD0, 0x8013EBD8, 0x8013EC20, 0x8013EC2C}},
        {a16_damage, {0x8013EC80, 0x8013EC88, 0x8013EC90, 0x8013EC98, 0x8013ECB0, 0x8013ECB8, 0x8013ECC0, 0x8013ECD8}},
        {a16_set_up, {0x8013ED68, 0x8013ED7C, 0x8013ED98, 0x8013EDA4, 0x8013EDAC}},
    };
    for (const auto& r : routines) {
        expect_exports(*module, r);
        expect_refusals(h, r);
    }
}

// The set-up: the kind's constants, flags bits 12 and 25 cleared and 24 set (bit 3 left to the
// root), the height moved after res_actor_init_linked, state 1 from animation 0, the keys,
// the list freed and its routine registered.
TEST_F(HoverParts, SetUp) {
    h.write32(actor + actor_rec::flags, 0x02001044);
    h.write8(actor + actor_rec::anim, 5);
    h.write8(actor + actor_rec::timer, 9);
    h.write8(actor + actor_rec::res_param2, 9);
    put3(actor + actor_rec::pos, 10, -1000, 30);
    h.write8(actor + actor_rec::sound, 4);
    for (unsigned i = 0; i < 4; ++i) h.write8(ov16_effect_list + fx::size * i + fx::state, 2);
    h.write32(ov16_effect_list + fx::owner, 0x1234);
    // The resident initialisation places the actor: the 696 go onto its position.
    h.stand_in(res_actor_init_linked, [](Host& host) { host.write32(host.arg(0) + actor_rec::pos + 4, 5000); }, "init_linked");
    run(a16_set_up);
    EXPECT_EQ(h.read16(actor + actor_rec::shadow_size), 200u);
    EXPECT_EQ(h.read16(actor + actor_rec::turn_rate), 136u);
    EXPECT_EQ(h.read16(actor + actor_rec::height), 640u);
    EXPECT_EQ(h.read16(actor + actor_rec::radius), 300u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_timer), 20u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param3), 9u);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 0u);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
    EXPECT_EQ(flags(), 0x01000044u);
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
    EXPECT_EQ(pos(1), 5696);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), first_of(0));
    const int16_t keys[5][2] = {{10, 289}, {9, 258}, {4, 137}, {6, 191}, {6, 182}};
    for (unsigned k = 0; k < 5; ++k) {
        EXPECT_EQ(s16(ov16_model_points + 12 * k + 8), keys[k][0]);
        EXPECT_EQ(s16(ov16_model_points + 12 * k + 10), keys[k][1]);
    }
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(h.read8(ov16_effect_list + fx::size * i + fx::state), 0u);
    EXPECT_EQ(h.read32(ov16_effect_list + fx::owner), 0x1234u) << "only the state bytes";
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_actor_init_linked, a16_point_keys, a16_effect_clear, res_register_routine,
                                            res_enter_actor_state}));
    EXPECT_EQ(h.calls_to(res_actor_init_linked).at(0).arg(1), 0u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{a16_effect_list}));
    EXPECT_TRUE(h.calls_to(res_stop_loop_sound).empty()) << "the old handle is dropped, not stopped";
}

TEST_F(HoverParts, KeysLeaveA0AtSix) {
    h.call(a16_point_keys, {0x99});
    EXPECT_EQ(h.reg(reg::a0), 6u);
}

// The model points: matrix, preparation and the five points from entry 4 down; nothing with
// flags bit 2.
TEST_F(HoverParts, ModelPoints) {
    h.call(a16_point_keys);
    h.write32(actor + model_rec::matrix, 0x801C9100);
    h.write32(actor + actor_rec::flags, 0x8);
    svc->model_point = [](uint32_t, int16_t a, int16_t b) { return StageService::Point{a, b, -a}; };
    set16(ov16_model_points + 8, -3);                  // keys read signed
    run(a16_model_points);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_make_model_matrix_b, res_prepare_model, res_get_model_point,
                                            res_get_model_point, res_get_model_point, res_get_model_point,
                                            res_get_model_point}));
    const auto mm = h.calls_to(res_make_model_matrix_b).at(0);
    EXPECT_EQ(mm.arg(0), actor + actor_rec::work_vec);
    EXPECT_EQ(mm.arg(1), 0x801C9100u);
    EXPECT_EQ(h.calls_to(res_prepare_model).at(0).arg(1), 3u);
    const auto pts = h.calls_to(res_get_model_point);
    for (unsigned n = 0; n < 5; ++n) {
        const uint32_t e = ov16_model_points + 12 * (4 - n);
        EXPECT_EQ(pts[n].arg(0), actor);
        EXPECT_EQ(pts[n].arg(1), static_cast<uint32_t>(static_cast<int32_t>(s16(e + 8))));
        EXPECT_EQ(pts[n].arg(2), static_cast<uint32_t>(static_cast<int32_t>(s16(e + 10))));
        EXPECT_EQ(pts[n].arg(3), e);
        EXPECT_EQ(s16(e), s16(e + 8));
        EXPECT_EQ(s16(e + 2), s16(e + 10));
    }
    EXPECT_EQ(s16(ov16_model_points + 4), 3);
    h.clear_records();
    h.write32(actor + actor_rec::flags, 0xC);
    run(a16_model_points);
    EXPECT_TRUE(seq().empty());
}

// The damage effects on odd frames by the hits left, at each group's edges.
TEST_F(HoverParts, DamageByHitsLeft) {
    struct Case {
        uint8_t hits;
        uint32_t frame;
        std::vector<uint32_t> calls;
    };
    const std::vector<uint32_t> five = {effect7, effect7, emit, emit, area_effect};
    const std::vector<uint32_t> three = {effect7, effect7, area_effect};
    const Case cases[] = {
        {0, 1, five}, {4, 3, five}, {5, 1, three}, {9, 1, three}, {10, 1, {effect7}}, {14, 1, {effect7}},
        {15, 1, {}},  {20, 1, {}},  {0, 2, {}},    {14, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hits) << " frame " << c.frame);
        h.write8(actor + actor_rec::hit_timer, c.hits);
        h.write32(gv_main + main_rec::frame_count, c.frame);
        h.clear_records();
        run(a16_damage);
        std::vector<uint32_t> own;
        for (uint32_t pc : seq())
            if (pc >= 0x8013D000 && pc < 0x80140000) own.push_back(pc);
        EXPECT_EQ(own, c.calls);
    }
}

// The launch pair: only on frame first + 13 without flags bit 2; the start points beside model
// points 0 and 1, the step d / 16 toward zero, two records with sound 143.
class LaunchPair : public HoverTest {
protected:
    void SetUp() override {
        HoverTest::SetUp();
        for (unsigned i = 0; i < 4; ++i) h.write8(ov16_effect_list + fx::size * i + fx::state, 0);
        model_point(0, 1000, -500, 2000);
        model_point(1, -1000, -400, 3000);
        ready(4, 2, first_of(2) + 13);
    }
};

TEST_F(LaunchPair, OnlyOnFrameThirteen) {
    struct Case {
        int frame;
        uint32_t flags;
        uint32_t v0;
    };
    const Case cases[] = {{first_of(2) + 12, 8, first_of(2) + 13u}, {first_of(2) + 14, 8, first_of(2) + 13u}, {first_of(2) + 13, 0xC, 1}};
    for (const Case& c : cases) {
        h.write16(actor + actor_rec::anim_frame, static_cast<uint16_t>(c.frame));
        h.write32(actor + actor_rec::flags, c.flags);
        h.clear_records();
        EXPECT_EQ(run(a16_launch_pair), c.v0);
        EXPECT_TRUE(seq().empty());
        EXPECT_TRUE(h.writes_in(actor, actor + actor_rec::size).empty());
    }
}

TEST_F(LaunchPair, StartPointsAndStep) {
    set16(actor + actor_rec::work_vec, 4096);          // facing +x
    set16(actor + actor_rec::work_vec + 4, -2000);
    EXPECT_EQ(run(a16_launch_pair), 0u);
    const int kz = (55 * -2000) >> 11, kx = (55 * 4096) >> 11;   // -54, 110
    EXPECT_EQ(s16(actor + actor_rec::target), 1000 + kz);
    EXPECT_EQ(s16(actor + actor_rec::target + 2), -500);
    EXPECT_EQ(s16(actor + actor_rec::target + 4), 2000 - kx);
    EXPECT_EQ(s16(actor + a16_target2), -1000 - kz);
    EXPECT_EQ(s16(actor + a16_target2 + 2), -400);
    EXPECT_EQ(s16(actor + a16_target2 + 4), 3000 + kx);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_normalize_vector, a16_effect_add, a16_effect_add}));
    // d = (4096, 1400, -2000) normalised (|d| = 4768): (3518, 1202, -1718); / 16 toward zero
    const uint32_t r0 = ov16_effect_list, r1 = ov16_effect_list + fx::size;
    EXPECT_EQ(s16(r0 + fx::vel), 3518 / 16);
    EXPECT_EQ(s16(r0 + fx::vel + 2), 1202 / 16);
    EXPECT_EQ(s16(r0 + fx::vel + 4), -1718 / 16);
    EXPECT_EQ(h.read32(r0 + fx::origin), actor + actor_rec::target);
    EXPECT_EQ(h.read32(r1 + fx::origin), actor + a16_target2);
    EXPECT_EQ(h.read32(r1 + fx::owner), actor);
    EXPECT_EQ(h.read32(r1 + fx::sound_id), 143u);
    EXPECT_EQ(s16(r1 + fx::vel + 4), -1718 / 16);
}

// Negative step components divide toward zero; a zero facing gives the step (0, 256, 0).
TEST_F(LaunchPair, StepDividesTowardZero) {
    struct Case {
        int16_t wx, wz;
        int16_t sx, sy, sz;
    };
    // res_normalize_vector's answer is scripted to the component values of the cases
    const Case cases[] = {{0, 0, 0, 256, 0}, {-17, 16, -1, 1, 1}, {-15, -16, 0, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wx);
        for (unsigned i = 0; i < 4; ++i) h.write8(ov16_effect_list + fx::size * i + fx::state, 0);
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 4, c.wz);
        if (c.wx != 0)
            h.stand_in(res_normalize_vector, [c](Host& host) {
                const uint32_t v = host.arg(0);
                host.write16(v, static_cast<uint16_t>(c.wx));
                host.write16(v + 2, static_cast<uint16_t>(c.wz));
                host.write16(v + 4, static_cast<uint16_t>(c.wz));
            }, "normalize");
        run(a16_launch_pair);
        EXPECT_EQ(s16(ov16_effect_list + fx::vel), c.sx);
        EXPECT_EQ(s16(ov16_effect_list + fx::vel + 2), c.sy);
        EXPECT_EQ(s16(ov16_effect_list + fx::vel + 4), c.sz);
    }
}

// Three records taken: the pair's first takes the last free one, the second finds none.
TEST_F(LaunchPair, AFullListDropsTheRest) {
    for (unsigned i = 0; i < 3; ++i) h.write8(ov16_effect_list + fx::size * i + fx::state, 2);
    EXPECT_NE(run(a16_launch_pair), 0u);
    EXPECT_EQ(h.read32(ov16_effect_list + 3 * fx::size + fx::origin), actor + actor_rec::target);
    EXPECT_EQ(h.writes_in(ov16_effect_list, ov16_effect_list + 3 * fx::size).size(), 0u);
}

TEST_F(HoverParts, EnterStateFour) {
    ready(3, 1, 0);
    run(a16_enter_launch);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(anim(), 2u);
    EXPECT_EQ(frame(), first_of(2));
    EXPECT_EQ(h.calls_to(res_run_actor_timer).at(0).arg(1), 60u);
    EXPECT_EQ(h.read8(actor + actor_rec::hit_count), 60u);
}

// The contact reaction: the cool-down, state 9, the link kind and the body's class word decide;
// a reaction stops the sound, marks the hit and enters state 9 or, without hits, 10.
TEST_F(HoverParts, ContactReaction) {
    struct Case {
        const char* what;
        uint8_t timer, st, hits;
        uint32_t kind;
        uint16_t class_a;
        int reaction;                                  // 0 none, 9, 10
    };
    const Case cases[] = {
        {"cool-down 1", 1, 4, 20, 11, 0x0C00, 0},
        {"in state 9", 0, 9, 20, 11, 0x0C00, 0},
        {"kind 6", 0, 4, 20, 6, 0x0C00, 0},
        {"class 0x0D00", 0, 4, 20, 11, 0x0D00, 0},
        {"class 0x0DFF", 0, 4, 20, 11, 0x0DFF, 0},
        {"class 0x0C00", 0, 4, 20, 11, 0x0C00, 9},
        {"class 0x0E00", 0, 7, 1, 11, 0x0E00, 9},
        {"no hits left", 0, 4, 0, 11, 0x0E00, 10},
        {"dying again", 0, 10, 0, 11, 0x0C00, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ready(c.st, 2, 0, c.hits);
        h.write8(actor + actor_rec::timer, c.timer);
        h.write8(actor + actor_rec::hit_mark, 0);
        h.write8(actor + actor_rec::sound, 3);
        const uint32_t body = svc->bodies->body(4);
        h.write16(body + body_rec::class_a, c.class_a);
        svc->stage->named_bodies[0x123] = body;
        h.write32(actor + actor_rec::link, (c.kind << 28) | 0x5123);
        h.clear_records();
        run(a16_contact);
        if (c.timer) {
            EXPECT_EQ(h.read8(actor + actor_rec::timer), c.timer - 1u);
        }
        if (c.reaction == 0) {
            EXPECT_EQ(state(), c.st);
            EXPECT_TRUE(h.calls_to(res_test_body_contact).empty());
            EXPECT_EQ(h.read8(actor + actor_rec::hit_mark), 0u);
            continue;
        }
        EXPECT_EQ(h.calls_to(res_find_body).at(0).arg(0), 0x123u);
        EXPECT_EQ(h.calls_to(res_test_body_contact).at(0).arg(1), body);
        EXPECT_EQ(h.read8(actor + actor_rec::hit_mark), 20u);
        EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFFu);
        EXPECT_EQ(h.calls_to(res_stop_loop_sound).at(0).arg(0), 3u);
        EXPECT_EQ(h.calls_to(res_reset_actor_action).size(), 1u);
        EXPECT_EQ(state(), c.reaction);
        if (c.reaction == 9) {
            EXPECT_EQ(anim(), 11u);
            EXPECT_EQ(frame(), first_of(11));
            EXPECT_TRUE(h.calls_to(res_run_actor_timer).empty());
            EXPECT_TRUE(h.calls_to(res_enter_actor_state).empty());
        } else {
            EXPECT_EQ(anim(), 1u);
            EXPECT_EQ(frame(), first_of(1));
            EXPECT_EQ(h.calls_to(res_enter_actor_state).size(), 1u);
            EXPECT_EQ(h.calls_to(res_run_actor_timer).at(0).arg(1), 60u);
        }
    }
}

}  // namespace
