// area04's falling breakable actor (update routine 0x8013E200) and its sway (0x8013E02C) run
// through the host's actor library: the set-up, the shadow and the cue, the fall with its
// landings (both variants), the rest with its area test, contact wait and sway, the
// destruction that ends the frame, and one flow over real frames into debris pool A.
#include <cstdint>
#include <vector>

#include "guest/area04/debris.h"
#include "guest/area04/flyer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kMatrices = 0x801E0000;     // one matrix_rec per pool A record
constexpr uint16_t kSeedVariant0 = 0x0000;      // 0 * 5 + 1 = 1: bit 8 clear
constexpr uint16_t kSeedVariant1 = 0x0033;      // 0x33 * 5 + 1 = 0x100: bit 8 set

uint32_t piece(unsigned i) { return ov_debris_pool_a + debris_a_size * i; }

class Breakable : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area04.so");
        svc = install_actor_services(h);
        anims = svc->anim_table({{5, 9}, {20, 29}});
        for (unsigned i = 0; i < debris_a_count; ++i) h.write32(piece(i) + debris_rec::matrix, kMatrices + 32 * i);
    }
    // An actor at (1000, y, 3000) launched along +x; set up already unless `fresh`.
    uint32_t place(uint8_t state, uint8_t variant, bool fresh = false, int32_t y = 0) {
        uint32_t a = svc->place(0, breakable_update, {.state = state, .x = 1000, .y = y, .z = 3000, .anim_table = anims});
        h.write16(a + actor_rec::work_vec, 4096);
        h.write8(a + actor_rec::spawn_param, 3);
        h.write16(a + actor_rec::radius, 1);
        h.write16(a + actor_rec::anim_frame, 7);
        h.write8(a + actor_rec::sound, 0xFF);
        if (!fresh) {
            h.write32(a + actor_rec::flags, 8);
            h.write8(a + actor_rec::work_dd, variant);
        } else {
            h.write16(gv_rand_seed, variant ? kSeedVariant1 : kSeedVariant0);
        }
        return a;
    }
    void frame() {
        svc->calls.clear();
        svc->spheres.clear();
        h.clear_records();
        svc->run_frame();
    }
    std::vector<uint32_t> routines() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->calls) v.push_back(c.routine);
        return v;
    }
    int32_t s32(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0;
};

TEST_F(Breakable, SetUpLiftsTheActorDrawsItsVariantAndPreparesPoolA) {
    struct Case {
        uint8_t variant;
        int16_t work_x;
        uint16_t seed_after;
        int16_t vel_x;
    };
    for (const Case& c : {Case{0, 4096, 1, 49}, Case{1, -4096, 0x100, -49}, Case{0, 100, 1, 1}, Case{0, -100, 1, -2}}) {
        SCOPED_TRACE(testing::Message() << "variant " << int(c.variant) << " work x " << c.work_x);
        uint32_t a = place(0, c.variant, true);
        h.write16(a + actor_rec::work_vec, static_cast<uint16_t>(c.work_x));
        h.write16(a + actor_rec::work_vec + 4, static_cast<uint16_t>(-c.work_x));
        h.write32(a + actor_rec::flags, 0x40 | 0x10);
        h.write16(a + actor_rec::radius, 9);
        frame();
        EXPECT_EQ(h.read16(a + actor_rec::height), 800u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class), 1u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0x8103u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), 1u);
        EXPECT_EQ(h.read8(a + actor_rec::flag_8e), 1u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 8u);
        EXPECT_EQ(h.read8(a + actor_rec::timer), 0u);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x10u | 8u) << "bit 6 cleared, bit 3 set";
        EXPECT_EQ(h.read8(a + actor_rec::work_dd), c.variant);
        EXPECT_EQ(h.read16(gv_rand_seed), c.seed_after);
        EXPECT_EQ(static_cast<int8_t>(h.read8(a + actor_rec::sound)), -1);
        EXPECT_EQ(s16(a + actor_rec::vel), c.vel_x);
        EXPECT_EQ(s16(a + actor_rec::vel + 4), static_cast<int16_t>((49 * -c.work_x) >> 12));
        EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 20u);
        EXPECT_EQ(s32(a + actor_rec::pos + 4), -2000);
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), static_cast<uint16_t>(300 + 2000 * 100 / 1024));
        EXPECT_EQ(h.read8(a + actor_rec::state), 0u) << "left as placed";
        const auto linked = svc->of(res_actor_init_linked), free = svc->of(res_actor_init_free);
        ASSERT_EQ(linked.size(), 1u);
        EXPECT_EQ(linked[0].args[1], 0u);
        EXPECT_EQ(free[0].args[1], 1u);
        EXPECT_EQ(h.calls_to(debris_a_setup).size(), 1u);
        const auto begin = svc->of(res_actor_begin_frame);
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].args[1], 1u) << "the radius the set-up wrote";
        frame();
        EXPECT_TRUE(svc->of(res_actor_init_linked).empty()) << "set up once";
        svc->registered.clear();
    }
    EXPECT_TRUE(svc->of(res_set_object_model).empty());
}

TEST_F(Breakable, ShadowFollowsTheHeightTowardZero) {
    struct Case {
        int32_t d;           // pos y - aux y
        uint16_t shadow;
    };
    const Case cases[] = {{0, 300}, {-10, 300}, {-11, 301}, {11, 299}, {10, 300}, {-2000, 495}, {1024, 200}};
    uint32_t a = place(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(c.d - 40));
        h.write16(a + actor_rec::aux_point + 2, static_cast<uint16_t>(-40));
        frame();
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), c.shadow);
    }
}

TEST_F(Breakable, TheCueOfVariantZeroFiresAtFrameZeroInAnyState) {
    struct Case {
        uint8_t state, variant;
        uint16_t anim_frame;
        bool cue;
    };
    const Case cases[] = {{0, 0, 0, true}, {2, 0, 0, true}, {0, 0, 1, false}, {0, 1, 0, false}, {2, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " variant " << int(c.variant) << " frame " << c.anim_frame);
        uint32_t a = place(c.state, c.variant);
        h.write16(a + actor_rec::anim_frame, c.anim_frame);
        h.write8(a + actor_rec::hit_count, 5);
        frame();
        const auto fx = svc->of(res_spawn_actor_effect);
        ASSERT_EQ(fx.size(), c.cue ? 1u : 0u);
        if (c.cue) {
            EXPECT_EQ(fx[0].args[1], 6u);
            EXPECT_EQ(fx[0].args[2], 0u);
            EXPECT_EQ(fx[0].args[3], 0u);
            EXPECT_EQ(fx[0].args[4], 0u);
            EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[1], 0xAFu);
            EXPECT_EQ(svc->of(res_set_actor_motion_mode)[0].args[1], 0u);
        }
    }
}

TEST_F(Breakable, FallingLandsOnlyBelowTheFloorAndVariantZeroRestsAtOnce) {
    struct Case {
        int16_t floor;       // the actor reaches y 107 this frame (100 + vel 0 + 7)
        bool lands;
    };
    for (const Case& c : {Case{107, false}, Case{106, true}, Case{-500, true}, Case{200, false}}) {
        SCOPED_TRACE(c.floor);
        uint32_t a = place(breakable_falling, 0, false, 100);
        h.write16(a + actor_rec::vel, 3);
        h.stand_in(res_move_actor, [](Host& host) {
            const uint32_t x = host.arg(0);
            host.write32(x + actor_rec::pos + 4, host.read32(x + actor_rec::pos + 4) + host.read16(x + actor_rec::vel + 2));
        }, "res_move_actor");
        h.write32(a + actor_rec::sphere, 0x1234);
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(c.floor);
        frame();
        EXPECT_EQ(h.read8(a + actor_rec::state), c.lands ? breakable_resting : breakable_falling);
        EXPECT_EQ(s32(a + actor_rec::pos + 4), c.lands ? c.floor : 107);
        EXPECT_EQ(h.read8(a + actor_rec::timer), c.lands ? 1u : 0u);
        EXPECT_EQ(s16(a + actor_rec::vel + 2), c.lands ? 0 : 7);
        EXPECT_EQ(s16(a + actor_rec::vel), c.lands ? 0 : 3);
        if (c.lands) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 5u);
        }
        EXPECT_TRUE(svc->of(res_start_loop_sound).empty());
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].class_a, 1u);
        EXPECT_EQ(svc->spheres[0].class_b, 0x201u);
        EXPECT_EQ(svc->spheres[0].radius, 200);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), 0x1234u) << "the falling sphere is not kept";
    }
}

TEST_F(Breakable, VariantOneBouncesAtHalfSpeedAndRestsAtTheFifthLanding) {
    struct Case {
        uint8_t landings;    // before this one
        int16_t vel_y;       // before gravity
        int16_t after;
        bool rests;
    };
    const Case cases[] = {{0, 28, -17, false}, {3, 0, -3, false}, {0, -8, 0, false}, {4, 28, 0, true}, {5, 28, -17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "landings " << int(c.landings) << " vel " << c.vel_y);
        uint32_t a = place(breakable_falling, 1, false, 100);
        h.write8(a + actor_rec::timer, c.landings);
        h.write16(a + actor_rec::vel + 2, static_cast<uint16_t>(c.vel_y));
        h.write16(a + actor_rec::vel, 5);
        svc->otherwise[res_get_actor_floor] = 50;
        frame();
        EXPECT_EQ(h.read8(a + actor_rec::timer), c.landings + 1u);
        EXPECT_EQ(s32(a + actor_rec::pos + 4), 50);
        EXPECT_EQ(s16(a + actor_rec::vel + 2), c.after);
        EXPECT_EQ(h.read8(a + actor_rec::state), c.rests ? breakable_resting : breakable_falling);
        EXPECT_EQ(s16(a + actor_rec::vel), c.rests ? 0 : 5);
        EXPECT_EQ(routines(), c.rests
                                  ? (std::vector<uint32_t>{res_actor_begin_frame, res_move_actor, res_get_actor_floor,
                                                           res_spawn_actor_effect, res_play_actor_sound, res_set_actor_motion_mode,
                                                           res_start_loop_sound, res_actor_add_sphere})
                                  : (std::vector<uint32_t>{res_actor_begin_frame, res_move_actor, res_get_actor_floor,
                                                           res_spawn_actor_effect, res_play_actor_sound, res_set_actor_motion_mode,
                                                           res_actor_add_sphere}));
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].class_a, 0xA01u) << "the landing frame's class";
        if (c.rests) {
            EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
            EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 20u);
            const auto loop = svc->of(res_start_loop_sound);
            EXPECT_EQ(loop[0].args[0], 0x707Cu);
            EXPECT_EQ(loop[0].args[1], 0x1000u);
            EXPECT_EQ(loop[0].args[2], a + actor_rec::pos);
            EXPECT_EQ(h.read8(a + actor_rec::sound), 1u);
        }
        // the next frame in the air: class 1 again
        if (!c.rests) {
            svc->otherwise[res_get_actor_floor] = 0x7FFF;
            frame();
            EXPECT_EQ(svc->spheres[0].class_a, 1u);
        }
    }
}

TEST_F(Breakable, RestTestsItsAreaAndTheDestructionEndsTheFrame) {
    struct Case {
        uint8_t spawn;       // low byte of spawn_param
        uint32_t area;       // res_actor_test_area's answer
        uint8_t variant;
        bool destroyed;
    };
    const Case cases[] = {
        {3, 0, 0, false}, {3, 0x10000, 0, false}, {0, 1, 0, true}, {3, 0x8000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << std::hex << c.area << " variant " << int(c.variant));
        uint32_t a = place(breakable_resting, c.variant, false, 300);
        h.write8(a + actor_rec::spawn_param, c.spawn);
        h.write8(a + actor_rec::sound, c.variant ? 4 : 0xFF);
        h.write8(gv_spawn_count, 3);
        svc->answer(res_actor_test_area, {c.area});
        svc->removed.clear();
        frame();
        svc->answers.clear();
        const auto prep = svc->of(res_actor_prepare_move);
        ASSERT_EQ(prep.size(), 1u);
        EXPECT_EQ(prep[0].args[1], 0x31u);
        EXPECT_EQ(prep[0].args[2], 0u);
        EXPECT_EQ(prep[0].args[3], 1u);
        const auto area = svc->of(res_actor_test_area);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ(area[0].args[1], a + actor_rec::pos);
        EXPECT_EQ(area[0].args[2], 200u);
        EXPECT_EQ(area[0].args[3], (c.spawn - 1u) & 0xFF);
        if (c.destroyed) {
            EXPECT_EQ(h.calls_to(breakable_destroy).size(), 1u);
            EXPECT_EQ(svc->removed, (std::vector<uint32_t>{a}));
            EXPECT_EQ(h.read8(gv_spawn_count), 2u);
            EXPECT_EQ(h.read8(piece(0) + debris_rec::life), 30u);
            EXPECT_EQ(svc->of(res_stop_loop_sound).size(), c.variant ? 1u : 0u);
            // the frame ends with the removal: no contact test, wait or sphere for the record
            EXPECT_TRUE(svc->of(res_actor_sphere_contact).empty());
            EXPECT_TRUE(svc->of(res_run_actor_timer).empty());
            EXPECT_TRUE(h.calls_to(breakable_sphere).empty());
            EXPECT_TRUE(svc->of(res_move_actor).empty());
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        } else {
            EXPECT_TRUE(h.calls_to(breakable_destroy).empty());
            EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
            EXPECT_EQ(svc->of(res_actor_sphere_contact).size(), 1u);
            EXPECT_EQ(h.calls_to(breakable_sphere).size(), 1u);
        }
    }
}

TEST_F(Breakable, AContactStartsATenFrameWaitWithoutASphere) {
    uint32_t a = place(breakable_resting, 1);
    h.write16(a + actor_rec::aux_point, 11);
    h.write16(a + actor_rec::aux_point + 2, static_cast<uint16_t>(-22));
    h.write16(a + actor_rec::aux_point + 4, 33);
    frame();
    ASSERT_EQ(svc->spheres.size(), 1u) << "no wait running: a new sphere";
    EXPECT_EQ(svc->spheres[0].class_a, 0xA01u);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{11, -22, 33}));
    const uint32_t body = svc->spheres[0].body;
    EXPECT_EQ(h.read32(a + actor_rec::sphere), body);
    svc->touching.insert(body);
    frame();
    std::vector<uint32_t> timers;
    for (const auto& c : svc->of(res_run_actor_timer)) timers.push_back(c.args[1]);
    EXPECT_EQ(timers, (std::vector<uint32_t>{10, 0xFFFFFFFF}));
    EXPECT_TRUE(svc->spheres.empty());
    EXPECT_EQ(h.read32(a + actor_rec::sphere), body) << "kept while waiting";
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 9u);
    svc->touching.clear();
    for (int f = 0; f < 8; ++f) frame();
    EXPECT_TRUE(svc->spheres.empty()) << "one frame of the wait left";
    frame();
    EXPECT_EQ(svc->spheres.size(), 1u);
}

TEST_F(Breakable, OnlyVariantZeroSwaysAtRest) {
    for (uint8_t variant : {0, 1}) {
        SCOPED_TRACE(int(variant));
        place(breakable_resting, variant);
        frame();
        const auto sway = h.calls_to(breakable_sway);
        ASSERT_EQ(sway.size(), variant ? 0u : 1u);
        if (!variant) {
            EXPECT_EQ(sway[0].a[1], 0x10u);
            EXPECT_EQ(sway[0].a[2], 200u);
            EXPECT_EQ(sway[0].a[3], 0u);
        }
    }
}

TEST_F(Breakable, SwayMovesAcrossTheLaunchOrSetsTheVerticalSpeed) {
    struct Case {
        int16_t heading;
        int32_t step;
        int16_t amplitude;
        uint32_t mode;
    };
    const Case cases[] = {
        {0, 0x10, 200, 0}, {1000, 0x10, 200, 0}, {4090, 0x10, 200, 0},
        {300, 0, 200, 0},            // the heading stays: no change
        {0, 0x10010, 200, 0},        // only the step's low half counts
        {1000, 0x10, 200, 1}, {1000, 0x10, -300, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " step " << c.step << " mode " << c.mode);
        uint32_t a = place(0, 0);
        h.write16(a + actor_rec::heading, static_cast<uint16_t>(c.heading));
        h.write16(a + actor_rec::work_vec, 3000);
        h.write16(a + actor_rec::work_vec + 4, static_cast<uint16_t>(-2000));
        h.write16(a + actor_rec::vel, 40);
        h.write16(a + actor_rec::vel + 2, static_cast<uint16_t>(-7));
        h.write16(a + actor_rec::vel + 4, static_cast<uint16_t>(-40));
        h.clear_records();
        h.set_reg(reg::s4, 0x4444);
        h.call(breakable_sway, {a, static_cast<uint32_t>(c.step), static_cast<uint32_t>(c.amplitude), c.mode});
        const auto sines = h.calls_to(res_sin);
        ASSERT_EQ(sines.size(), 2u);
        EXPECT_EQ(static_cast<int16_t>(sines[0].a[0]), c.heading);
        EXPECT_EQ(static_cast<int16_t>(sines[1].a[0]), static_cast<int16_t>((c.heading + (c.step & 0xFFFF)) & 0xFFF));
        const auto step = h.calls_to(res_apply_actor_step);
        ASSERT_EQ(step.size(), 1u);
        EXPECT_EQ(step[0].a[1], static_cast<uint32_t>(static_cast<int16_t>(c.step)));
        const int32_t b = (static_cast<int32_t>(sines[0].v0) * c.amplitude) >> 12;
        const int32_t aa = (static_cast<int32_t>(sines[1].v0) * c.amplitude) >> 12;
        if (c.mode == 0) {
            const int32_t d = aa - b;
            EXPECT_EQ(s16(a + actor_rec::vel), static_cast<int16_t>(40 + ((-2000 * d) >> 12)));
            EXPECT_EQ(s16(a + actor_rec::vel + 4), static_cast<int16_t>(-40 - ((3000 * d) >> 12)));
            EXPECT_EQ(s16(a + actor_rec::vel + 2), -7);
            if (c.step == 0) {
                EXPECT_EQ(s16(a + actor_rec::vel), 40);
            }
        } else {
            EXPECT_EQ(s16(a + actor_rec::vel + 2), static_cast<int16_t>(aa));
            EXPECT_EQ(s16(a + actor_rec::vel), 40);
            EXPECT_EQ(s16(a + actor_rec::vel + 4), -40);
        }
        EXPECT_EQ(h.reg(reg::s4), 0x4444u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Breakable, WholeFlowFallsRestsAndBreaksIntoTwentyPiecesForThirtyFrames) {
    for (uint16_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        h.log_writes(false);
        h.log_calls(false);
        svc->otherwise[res_get_actor_floor] = 0;
        h.stand_in(res_move_actor, [](Host& host) {   // the frame's motion: pos += vel
            const uint32_t actor = host.arg(0);
            for (uint32_t k = 0; k < 3; ++k) {
                const int16_t v = static_cast<int16_t>(host.read16(actor + actor_rec::vel + 2 * k));
                host.write32(actor + actor_rec::pos + 4 * k, host.read32(actor + actor_rec::pos + 4 * k) + static_cast<uint32_t>(v));
            }
        }, "res_move_actor");
        uint32_t a = place(breakable_falling, static_cast<uint8_t>(variant), true);
        h.write16(a + actor_rec::aux_point + 2, static_cast<uint16_t>(-1000));
        unsigned frames = 0;
        while (h.read8(a + actor_rec::state) == breakable_falling && frames < 400) {
            svc->run_frame();
            ++frames;
        }
        ASSERT_EQ(h.read8(a + actor_rec::state), breakable_resting);
        EXPECT_EQ(s32(a + actor_rec::pos + 4), 0);
        EXPECT_EQ(h.read8(a + actor_rec::timer), variant ? 5u : 1u);
        EXPECT_EQ(svc->of(res_start_loop_sound).size(), variant ? 1u : 0u);
        svc->run_frames(3);
        EXPECT_TRUE(svc->removed.empty());
        svc->answer(res_actor_test_area, {1});
        std::vector<unsigned> per_frame;
        for (int f = 0; f < 32; ++f) {
            const size_t before = svc->model_draws.size();
            svc->run_frame();
            per_frame.push_back(static_cast<unsigned>(svc->model_draws.size() - before));
        }
        ASSERT_EQ(svc->removed.size(), 1u);
        EXPECT_EQ(svc->of(res_stop_loop_sound).size(), variant ? 1u : 0u);
        std::vector<unsigned> want(30, 20u);
        want.push_back(0);
        want.push_back(0);
        EXPECT_EQ(per_frame, want);
        for (unsigned i = 0; i < debris_a_count; ++i) EXPECT_EQ(h.read8(piece(i) + debris_rec::life), 0u);
        EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_a_walker}));
        svc->calls.clear();
        svc->removed.clear();
        svc->answers.clear();
        svc->model_draws.clear();
    }
}

TEST_F(Breakable, ResumeEntriesAreExported) {
    const Module& m = *h.modules().back();
    expect_exports(m, {breakable_update, {0x8013E274, 0x8013E280, 0x8013E310, 0x8013E338, 0x8013E3A4, 0x8013E3B0,
                                          0x8013E3BC, 0x8013E3F4, 0x8013E408, 0x8013E480, 0x8013E48C, 0x8013E498,
                                          0x8013E4D8, 0x8013E52C, 0x8013E544, 0x8013E560, 0x8013E574, 0x8013E59C,
                                          0x8013E5A4, 0x8013E5B0, 0x8013E5C4, 0x8013E5D0, 0x8013E5E0}});
    expect_exports(m, {breakable_sway, {0x8013E060, 0x8013E07C, 0x8013E090, 0x8013E0EC}});
}

}  // namespace
