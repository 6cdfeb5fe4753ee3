// area06's breakable moving object (update routine 0x8013DD40) and its debris pool (set-up
// 0x8013D804, burst 0x8013D89C, registered routine 0x8013DB40), run through the host's actor
// library: the exports, the set-up with the pool's registration, the state dispatch, the
// moving frame with its area test and sphere, the burst with its sound and count, the
// fragments thrown by a burst, and their motion, bounce, tumble and draw.
#include <cstdint>
#include <vector>

#include "guest/area06/breakable.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area06;

namespace {

constexpr uint32_t kMatrices = 0x801E0000;     // one matrix_rec per pool record
uint32_t piece(unsigned i) { return gv_debris_pool + debris_size * i; }

class Breakable : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        anims = svc->anim_table({{5, 9}, {20, 29}});
        for (unsigned i = 0; i < debris_count; ++i) h.write32(piece(i) + debris_rec::matrix, kMatrices + 32 * i);
    }
    // An actor at (1000, 2000, 3000); set up already unless `fresh`.
    uint32_t place(uint8_t state, bool fresh = false) {
        actor = svc->place(0, breakable_update, {.state = state, .x = 1000, .y = 2000, .z = 3000, .anim_table = anims});
        h.write8(actor + actor_rec::spawn_param, 3);
        h.write16(actor + actor_rec::radius, 1);
        h.write8(actor + actor_rec::flag_8e, 1);
        h.write8(actor + actor_rec::sound, 0xFF);
        if (!fresh) h.write32(actor + actor_rec::flags, 8);
        return actor;
    }
    void update() {
        forget();
        h.call(breakable_update, {actor});
    }
    int8_t sound_byte() { return static_cast<int8_t>(h.read8(actor + actor_rec::sound)); }
};

TEST_F(Breakable, ExportsThePlainRoutinesAndTheirReturnPoints) {
    const ExportedRoutine routines[] = {
        {debris_setup, {0x8013D828, 0x8013D850, 0x8013D85C}},
        {debris_burst, {}},
        {debris_routine, {0x8013DCA0, 0x8013DCB4, 0x8013DCD4, 0x8013DCE0, 0x8013DCE8, 0x8013DD14}},
        {breakable_update, {0x8013DDD0, 0x8013DDDC, 0x8013DDE4, 0x8013DE0C, 0x8013DE64, 0x8013DEAC, 0x8013DEC8,
                            0x8013DEE4, 0x8013DF1C, 0x8013DF2C, 0x8013DF38, 0x8013DF44, 0x8013DF64}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

TEST_F(Breakable, SetUpFillsTheRecordRegistersThePoolAndRunsTheFrame) {
    place(0, true);
    h.write32(actor + actor_rec::flags, 0x1000 | 0x40 | 0x10);
    h.write8(actor + actor_rec::timer, 9);
    h.write16(actor + actor_rec::heading, 77);
    h.write16(actor + actor_rec::vel + 2, 5);
    h.write8(actor + actor_rec::sound, 3);         // a stale byte: no handle of this object
    h.write16(actor + actor_rec::radius, 9);
    h.set_reg(reg::s0, 0x5151);
    h.set_reg(reg::s1, 0x5252);
    update();
    EXPECT_EQ(h.read16(actor + actor_rec::turn_rate), 91u);
    EXPECT_EQ(h.read16(actor + actor_rec::shadow_size), 400u);
    EXPECT_EQ(h.read16(actor + actor_rec::height), 800u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class), 1u);
    EXPECT_EQ(h.read16(actor + actor_rec::hit_class_b), 0x8103u);
    EXPECT_EQ(h.read16(actor + actor_rec::radius), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::flag_8e), 1u);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::heading), 0u);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(h.read16(actor + actor_rec::vel + 2 * k), 0u);
    EXPECT_EQ(flags(), 0x10u | 8u) << "bits 12 and 6 cleared, bit 3 set";
    EXPECT_EQ(h.read8(actor + actor_rec::anim), 0u);
    EXPECT_EQ(h.read16(actor + actor_rec::anim_frame), 5u);
    EXPECT_EQ(sound_byte(), -1) << "no looping sound yet";
    EXPECT_EQ(state(), 0u) << "the set-up leaves the state alone";
    const auto order = routines();
    ASSERT_GE(order.size(), 3u + 2 * debris_count + 1);
    EXPECT_EQ(std::vector<uint32_t>(order.begin(), order.begin() + 3),
              (std::vector<uint32_t>{res_actor_init_linked, res_actor_init_free, res_register_routine}));
    EXPECT_EQ(order[3 + 2 * debris_count], res_actor_begin_frame) << "the pool's models, then the frame";
    EXPECT_EQ(calls(res_set_object_model), debris_count);
    EXPECT_EQ(svc->of(res_actor_init_linked)[0].args[1], 0u);
    EXPECT_EQ(svc->of(res_actor_init_free)[0].args[1], 2u);
    EXPECT_EQ(calls(debris_setup), 1u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_routine}));
    EXPECT_EQ(args(res_actor_begin_frame, 1), (std::vector<uint32_t>{1}));
    EXPECT_EQ(calls(res_actor_prepare_move), 0u) << "state 0 does nothing after begin-frame";
    EXPECT_EQ(h.reg(reg::s0), 0x5151u);
    EXPECT_EQ(h.reg(reg::s1), 0x5252u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // A second object of the kind finds the routine registered and leaves the pool alone.
    h.write16(piece(4) + debris_rec::model_mode, 0x77);
    place(1, true);
    update();
    EXPECT_EQ(calls(res_set_object_model), 0u);
    EXPECT_EQ(h.read16(piece(4) + debris_rec::model_mode), 0x77u);
    EXPECT_EQ(svc->registered.size(), 1u);
}

TEST_F(Breakable, PoolSetUpModelsEveryRecordOnlyWhenNewlyRegistered) {
    for (uint32_t answer : {0u, 1u, 2u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(answer);
        for (unsigned i = 0; i < debris_count; ++i) {
            h.write16(piece(i) + debris_rec::anim_frame, 0x1111);
            h.write16(piece(i) + debris_rec::model_mode, 0x2222);
            h.write8(piece(i) + debris_rec::life, 6);
        }
        forget();
        h.stand_in_value(res_register_routine, answer, "res_register_routine");
        const uint32_t v0 = h.call(debris_setup);
        EXPECT_EQ(calls(res_register_routine), 1u);
        EXPECT_EQ(h.calls_to(res_register_routine)[0].a[0], debris_routine);
        const auto models = h.calls_to(res_set_object_model);
        if (answer != 1) {
            EXPECT_TRUE(models.empty());
            EXPECT_EQ(v0, answer);
            EXPECT_TRUE(h.writes_in(gv_debris_pool, piece(debris_count)).empty());
            continue;
        }
        EXPECT_EQ(v0, 0u);
        ASSERT_EQ(models.size(), debris_count);
        const auto links = h.calls_to(res_link_object_model);
        ASSERT_EQ(links.size(), debris_count);
        for (unsigned i = 0; i < debris_count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(models[i].a[0], piece(i));
            EXPECT_EQ(models[i].a[1], debris_model);
            EXPECT_EQ(links[i].a[0], piece(i));
            EXPECT_EQ(links[i].a[1], debris_model);
            EXPECT_EQ(h.read16(piece(i) + debris_rec::anim_frame), 0u);
            EXPECT_EQ(h.read16(piece(i) + debris_rec::dir), 0u);
            EXPECT_EQ(h.read16(piece(i) + debris_rec::dir + 2), 0u);
            EXPECT_EQ(h.read16(piece(i) + debris_rec::dir + 4), 0x1000u);
            EXPECT_EQ(h.read16(piece(i) + debris_rec::model_mode), 3u);
            EXPECT_EQ(h.read8(piece(i) + debris_rec::life), 6u) << "the set-up does not touch the life";
        }
    }
}

TEST_F(Breakable, StatesDispatchByValue) {
    struct Case {
        uint8_t state;
        bool moves, bursts;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, false, true}, {4, false, false}, {255, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        place(c.state);
        h.write32(actor + actor_rec::flags, 8 | 0x100000);   // the hit bit is not read
        h.write8(actor + actor_rec::suspend, 1);              // nor the suspend byte
        update();
        EXPECT_EQ(calls(res_actor_begin_frame), 1u);
        EXPECT_EQ(calls(res_actor_prepare_move) == 1, c.moves);
        EXPECT_EQ(calls(debris_burst) == 1, c.bursts);
        EXPECT_EQ(svc->removed.size() == 1, c.bursts);
        svc->removed.clear();
    }
}

TEST_F(Breakable, TheQuietStateStartsTheLoopSoundOnFlagTwo) {
    struct Case {
        uint8_t state, flag, timer;
        bool starts;
        uint8_t state_after, timer_after;
        uint32_t motion;
    };
    const Case cases[] = {
        {1, 1, 0, false, 1, 0, 110},     // quiet, slow motion; a zero timer stays 0
        {1, 2, 0, true, 2, 16, 40},      // the sound, state 2, timer 17 counted down in the same frame
        {1, 3, 5, false, 1, 4, 40},      // any other flag: no sound, but the fast motion value
        {1, 0, 1, false, 1, 0, 40},
        {2, 1, 200, false, 2, 199, 110}, // state 2 takes the slow value while the flag reads 1
        {2, 2, 0, false, 2, 0, 40},      // no second sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " flag " << int(c.flag) << " timer " << int(c.timer));
        place(c.state);
        h.write8(actor + actor_rec::flag_8e, c.flag);
        h.write8(actor + actor_rec::timer, c.timer);
        update();
        const auto loops = svc->of(res_start_loop_sound);
        ASSERT_EQ(loops.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(loops[0].args[0], 0x707Cu);
            EXPECT_EQ(loops[0].args[1], 0x1000u);
            EXPECT_EQ(loops[0].args[2], actor + actor_rec::pos);
            EXPECT_EQ(h.read8(actor + actor_rec::sound), loops[0].v0 & 0xFF);
        }
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(h.read8(actor + actor_rec::timer), c.timer_after);
        const auto moves = svc->of(res_actor_prepare_move);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].args[0], actor);
        EXPECT_EQ(moves[0].args[1], c.motion);
        EXPECT_EQ(moves[0].args[2], 0u);
        EXPECT_EQ(moves[0].args[3], 1u);
    }
}

TEST_F(Breakable, TheAreaTestOnItsLowHalfEndsTheMoveOrLetsTheObjectMove) {
    struct Case {
        uint8_t spawn_byte;
        uint32_t answer;
        uint32_t selector;
        bool hit;
    };
    const Case cases[] = {{3, 0, 2, false}, {3, 0x10000, 2, false}, {1, 0, 0, false}, {0, 0, 255, false},
                          {3, 1, 2, true}, {3, 0x8000, 2, true}, {3, 0xFFFF0000, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << int(c.spawn_byte) << " answer " << hex8(c.answer));
        place(2);
        h.write8(actor + actor_rec::spawn_param, c.spawn_byte);
        h.write8(actor + actor_rec::spawn_param + 1, 0x44);   // the high byte is not read
        h.write16(actor + actor_rec::move_result, 9);
        h.write16(actor + actor_rec::vel, 4);
        h.write16(actor + actor_rec::vel + 2, static_cast<uint16_t>(-8));
        stand_in_plain_motion(h);
        svc->answer(res_actor_test_area, {c.answer});
        update();
        const auto tests = svc->of(res_actor_test_area);
        ASSERT_EQ(tests.size(), 1u);
        EXPECT_EQ(tests[0].args[1], actor + actor_rec::pos);
        EXPECT_EQ(tests[0].args[2], 100u);
        EXPECT_EQ(tests[0].args[3], c.selector);
        EXPECT_EQ(state(), c.hit ? 3u : 2u);
        EXPECT_EQ(calls(res_move_actor), c.hit ? 0u : 1u);
        ASSERT_EQ(svc->spheres.size(), c.hit ? 0u : 1u);
        EXPECT_EQ(h.read16(actor + actor_rec::move_result), c.hit ? 9u : 0u);
        EXPECT_EQ(calls(debris_burst), 0u) << "the burst waits for the next update";
        if (c.hit) continue;
        const auto& s = svc->spheres[0];
        EXPECT_EQ(s.radius, 400);
        EXPECT_EQ(s.at.x, 1004);
        EXPECT_EQ(s.at.y, 1992 - 400) << "400 above the moved position";
        EXPECT_EQ(s.at.z, 3000);
        EXPECT_EQ(s.class_a, 0xA01u);
        EXPECT_EQ(s.class_b, 0x200u);
        EXPECT_EQ(h.read32(actor + actor_rec::sphere), 0u) << "the body is not kept";
    }
}

TEST_F(Breakable, TheSpheresHeightWrapsInSixteenBits) {
    struct Case {
        int32_t y;
        int16_t sphere_y;
    };
    for (const Case& c : {Case{0x12345, 0x2345 - 400}, Case{100, -300}, Case{-100, -500}, Case{0x8000 + 300, static_cast<int16_t>(0x8000 - 100)}}) {
        SCOPED_TRACE(c.y);
        place(1);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        h.write32(actor + actor_rec::pos, 0xFFFF8001);
        update();
        ASSERT_EQ(svc->spheres.size(), 1u);
        EXPECT_EQ(svc->spheres[0].at.y, c.sphere_y);
        EXPECT_EQ(svc->spheres[0].at.x, -32767);
    }
}

TEST_F(Breakable, TheBurstStopsOnlyItsOwnSoundAndCountsTheObjectOut) {
    struct Case {
        int8_t sound;
        uint8_t count, count_after;
        bool stops;
    };
    const Case cases[] = {
        {4, 5, 4, true},
        {0, 1, 0, true},          // handle 0 is a handle
        {-1, 3, 2, false},        // no sound started: none stopped
        {-2, 3, 2, true},
        {4, 0, 0, true},          // the count stays at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << int(c.sound) << " count " << int(c.count));
        place(3);
        h.write8(actor + actor_rec::sound, static_cast<uint8_t>(c.sound));
        h.write8(gv_spawn_count, c.count);
        update();
        EXPECT_EQ(h.calls_to(debris_burst).size(), 1u);
        EXPECT_EQ(h.calls_to(debris_burst)[0].a[0], actor);
        const auto stops = svc->of(res_stop_loop_sound);
        ASSERT_EQ(stops.size(), c.stops ? 1u : 0u);
        if (!stops.empty()) {
            EXPECT_EQ(stops[0].args[0], static_cast<uint32_t>(static_cast<int32_t>(c.sound)));
        }
        EXPECT_EQ(sound_byte(), -1) << "the handle is forgotten";
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{189}));
        EXPECT_EQ(h.read8(gv_spawn_count), c.count_after);
        EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
        EXPECT_EQ(svc->of(res_remove_actor)[0].args[1], 0u);
        EXPECT_EQ(calls(res_actor_prepare_move), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        svc->removed.clear();
    }
}

// ---- the burst ----

struct Draws {
    uint16_t a, b;
    unsigned high(uint16_t& s) { s = seeddraws::advance(s); return s >> 8; }
};

TEST_F(Breakable, TheBurstThrowsEveryRecordAroundTheActor) {
    struct Case {
        uint16_t seed, seed2;
        int32_t x, y, z;
    };
    const Case cases[] = {
        {0x1234, 0xBEEF, 1000, 2000, 3000},
        {0, 0, -5, 0, 7},
        {0xFFFF, 0x8000, 40000, 40000, -1},      // the floor level wraps in 16 bits: -25586
        {0x00FF, 0x0101, 0, -32760, 0},          // and the other way: 32726
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hex8(c.seed) << " " << hex8(c.seed2));
        place(3);
        put3(actor + actor_rec::pos, c.x, c.y, c.z);
        h.write8(actor + actor_rec::index, 0xA5);
        h.write16(gv_rand_seed, c.seed);
        h.write16(gv_rand_seed2, c.seed2);
        for (unsigned i = 0; i < debris_count; ++i) {
            h.write16(piece(i) + debris_rec::angle + 2, 99);
            h.write16(piece(i) + debris_rec::model_mode, 3);
        }
        h.set_reg(reg::s2, 0x2222);
        EXPECT_EQ(h.call(debris_burst, {actor}), 0u);
        EXPECT_EQ(h.reg(reg::s2), 0x2222u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        Draws d{c.seed, c.seed2};
        for (unsigned i = 0; i < debris_count; ++i) {
            SCOPED_TRACE(i);
            const uint32_t p = piece(i);
            const int px = static_cast<int>(d.high(d.b)) - 128;
            const int vx = (static_cast<int>(d.high(d.a)) - 128) / 3;
            const int py = static_cast<int>(d.high(d.b));
            const int vz = (static_cast<int>(d.high(d.a)) - 128) / 3;
            const int vy = -static_cast<int>(d.high(d.a)) / 3 - 32;
            const int pz = static_cast<int>(d.high(d.b)) - 128;
            int spin[3];
            for (int& s : spin) s = static_cast<int>(((d.high(d.a) & 3) * 4096) / 360);
            EXPECT_EQ(s32(p + debris_rec::pos), c.x + px);
            EXPECT_EQ(s32(p + debris_rec::pos + 4), c.y - py);
            EXPECT_EQ(s32(p + debris_rec::pos + 8), c.z + pz);
            EXPECT_EQ(s16(p + debris_rec::vel), vx);
            EXPECT_EQ(s16(p + debris_rec::vel + 2), vy);
            EXPECT_EQ(s16(p + debris_rec::vel + 4), vz);
            for (unsigned k = 0; k < 3; ++k) {
                EXPECT_EQ(s16(p + debris_rec::spin + 2 * k), spin[k]);
                EXPECT_EQ(s16(p + debris_rec::angle + 2 * k), 0);
            }
            EXPECT_EQ(h.read8(p + debris_rec::life), 30u);
            EXPECT_EQ(h.read8(p + debris_rec::tag), 0xA5u);
            EXPECT_EQ(s16(p + debris_rec::floor_y), static_cast<int16_t>(c.y - 50));
            EXPECT_EQ(h.read16(p + debris_rec::model_mode), 3u) << "model words are left alone";
        }
        EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(c.seed, 96));
        EXPECT_EQ(h.read16(gv_rand_seed2), seeddraws::advance(c.seed2, 48));
    }
}

TEST_F(Breakable, TheBurstsScaleFollowsTheRecordNumber) {
    place(3);
    h.call(debris_burst, {actor});
    const int16_t scales[3] = {1024, 819, 682};
    for (unsigned i = 0; i < debris_count; ++i) EXPECT_EQ(s16(piece(i) + debris_rec::scale), scales[i % 3]) << i;
}

TEST_F(Breakable, TheSpinsTakeFourValues) {
    // Bits 8 and 9 of the new seed pick 0, 11, 22 or 34: gv_rand_seed chosen so that record 0's
    // spin x draw (its fourth draw of that seed) leaves each pair of bits.
    const int16_t expect[4] = {0, 11, 22, 34};
    for (unsigned bits = 0; bits < 4; ++bits) {
        SCOPED_TRACE(bits);
        place(3);
        h.write16(gv_rand_seed, seeddraws::rewind(static_cast<uint16_t>(bits << 8), 4));
        h.call(debris_burst, {actor});
        EXPECT_EQ(s16(piece(0) + debris_rec::spin), expect[bits]);
    }
}

// ---- the registered routine ----

class DebrisRoutine : public Breakable {
protected:
    // Record 5 live at (10, y, -30) moving by (3, vy, -5), floor `floor`.
    uint32_t fragment(uint8_t life, int32_t y, int16_t vy, int16_t floor) {
        const uint32_t r = piece(5);
        h.write8(r + debris_rec::life, life);
        put3(r + debris_rec::pos, 10, y, -30);
        set16(r + debris_rec::vel, 3);
        set16(r + debris_rec::vel + 2, vy);
        set16(r + debris_rec::vel + 4, -5);
        set16(r + debris_rec::floor_y, floor);
        set16(r + debris_rec::scale, 819);
        return r;
    }
};

TEST_F(DebrisRoutine, AnIdlePoolMakesNoCallAndWritesNoRecord) {
    fragment(0, 100, 40, 0);
    forget();
    h.set_reg(reg::s3, 0x3333);
    EXPECT_EQ(h.call(debris_routine), 0u);
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_TRUE(h.calls_to(res_test_point_culled).empty());
    EXPECT_TRUE(h.writes_in(gv_debris_pool, piece(debris_count)).empty());
    EXPECT_EQ(h.reg(reg::s3), 0x3333u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(DebrisRoutine, MoveGravityAndFloorBounce) {
    struct Case {
        int32_t y;
        int16_t vy, floor;
        int32_t y_after;
        int16_t vy_after;
    };
    const Case cases[] = {
        {1000, 20, 1010, 1010, -13},     // 1020 below 1010: onto it, -(27 / 2)
        {990, 20, 1010, 1010, 27},       // exactly on the floor: no bounce
        {991, 20, 1010, 1010, -13},      // one below: bounce
        {2000, -32, 1950, 1950, 12},     // a burst's lowest fragment: v -25 turned down to 12
        {1950, 12, 1950, 1950, -9},      // and back up: -((12 + 7) / 2)
        {1100, -6, 1000, 1000, 0},       // v 1 halves to 0
        {1100, -8, 1000, 1000, 0},       // v -1 halves to 0
        {500, 20, -100, -100, -13},      // a negative floor, sign-extended
        {0, 20, 1000, 20, 27},           // above it: gravity only
        {0, 32767, 0x7FFE, 0x7FFE, 16381},   // vel y wraps to -32762 in 16 bits: v / 2 = -16381
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " vy " << c.vy << " floor " << c.floor);
        const uint32_t r = fragment(9, c.y, c.vy, c.floor);
        h.call(debris_routine);
        EXPECT_EQ(h.read8(r + debris_rec::life), 8u);
        EXPECT_EQ(s32(r + debris_rec::pos), 13);
        EXPECT_EQ(s32(r + debris_rec::pos + 4), c.y_after);
        EXPECT_EQ(s32(r + debris_rec::pos + 8), -35);
        EXPECT_EQ(s16(r + debris_rec::vel + 2), c.vy_after);
        EXPECT_EQ(s16(r + debris_rec::vel), 3);
        EXPECT_EQ(s16(r + debris_rec::vel + 4), -5);
    }
}

TEST_F(DebrisRoutine, AnglesTurnByTheirSpinsWithARemainderThatKeepsTheSign) {
    struct Case {
        int16_t angle, spin, after;
    };
    const Case cases[] = {{4090, 10, 4}, {-4090, -10, -4}, {-1, 0, -1}, {4095, 1, 0}, {4094, 1, 4095}, {0, 34, 34}};
    for (unsigned axis = 0; axis < 3; ++axis) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " angle " << c.angle << " spin " << c.spin);
            const uint32_t r = fragment(2, -5000, 0, 0);
            for (unsigned k = 0; k < 3; ++k) {
                set16(r + debris_rec::angle + 2 * k, 0);
                set16(r + debris_rec::spin + 2 * k, 0);
            }
            set16(r + debris_rec::angle + 2 * axis, c.angle);
            set16(r + debris_rec::spin + 2 * axis, c.spin);
            h.call(debris_routine);
            for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(s16(r + debris_rec::angle + 2 * k), k == axis ? c.after : 0);
        }
    }
}

TEST_F(DebrisRoutine, ALiveRecordIsDrawnUnlessCulled) {
    for (bool culled : {false, true}) {
        SCOPED_TRACE(culled);
        for (uint32_t buf : {0u, 1u}) {
            SCOPED_TRACE(buf);
            const uint32_t r = fragment(1, -5000, 0, 0);
            h.write32(gv_main + main_rec::buf_index, buf);
            forget();
            svc->answer(res_test_point_culled, {culled ? 1u : 0u});
            h.call(debris_routine);
            EXPECT_EQ(h.read8(r + debris_rec::life), 0u) << "life 1 is the last step";
            EXPECT_EQ(s32(r + debris_rec::pos), 13) << "moved whether drawn or not";
            const auto cull = svc->of(res_test_point_culled);
            ASSERT_EQ(cull.size(), 1u);
            EXPECT_EQ(cull[0].args[0], r + debris_rec::pos);
            EXPECT_EQ(cull[0].args[1], 0u);
            EXPECT_EQ(cull[0].args[2], 0u);
            if (culled) {
                EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled}));
                continue;
            }
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_test_point_culled, res_make_rot_matrix_d,
                                                                res_scale_matrix, res_prepare_model, res_update_model,
                                                                res_draw_model}));
            EXPECT_EQ(h.calls_to(res_make_rot_matrix_d)[0].a[0], r + debris_rec::angle);
            EXPECT_EQ(h.calls_to(res_make_rot_matrix_d)[0].a[1], kMatrices + 32 * 5);
            const auto scale = h.calls_to(res_scale_matrix);
            EXPECT_EQ(scale[0].a[0], kMatrices + 32 * 5);
            const uint32_t v = scale[0].a[1];
            for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(h.read32(v + 4 * k), 819u);
            EXPECT_EQ(h.calls_to(res_prepare_model)[0].a[0], r);
            EXPECT_EQ(h.calls_to(res_prepare_model)[0].a[1], 3u);
            EXPECT_EQ(h.calls_to(res_update_model)[0].a[0], r);
            const auto draw = h.calls_to(res_draw_model);
            EXPECT_EQ(draw[0].a[0], 0x800EC3D0u + 16504u * buf);
            EXPECT_EQ(draw[0].a[1], gv_model_view);
            EXPECT_EQ(draw[0].a[2], r);
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
    }
}

TEST_F(DebrisRoutine, EveryRecordOfThePoolIsWalked) {
    for (unsigned i = 0; i < debris_count; ++i) {
        h.write8(piece(i) + debris_rec::life, i % 2 ? 0 : 3);
        put3(piece(i) + debris_rec::pos, 0, -9000, 0);
    }
    forget();
    h.call(debris_routine);
    std::vector<uint32_t> drawn;
    for (const auto& c : h.calls_to(res_draw_model)) drawn.push_back(c.a[2]);
    std::vector<uint32_t> even;
    for (unsigned i = 0; i < debris_count; i += 2) even.push_back(piece(i));
    EXPECT_EQ(drawn, even);
}

// ---- time-slice stops and entries ----

// What a run leaves: the actor's record, the pool, the count and the calls made.
struct Outcome {
    std::vector<uint8_t> memory;
    std::vector<uint32_t> calls;
    bool operator==(const Outcome&) const = default;
};

class BreakableResume : public DebrisRoutine {
protected:
    Outcome outcome() {
        Outcome o;
        for (uint32_t a = actor; a < actor + actor_rec::size; ++a) o.memory.push_back(h.read8(a));
        for (uint32_t a = gv_debris_pool; a < piece(debris_count); ++a) o.memory.push_back(h.read8(a));
        o.memory.push_back(h.read8(gv_spawn_count));
        o.calls = h.call_sequence();
        return o;
    }
    // The object through the set-up into its loop sound, an area hit, the burst, then the
    // pool's routine with a bouncing, a culled and a drawn fragment.
    Outcome object_run(uint32_t stop) {
        svc->next_loop_handle = 1;
        svc->registered.clear();
        h.write16(gv_rand_seed, 0x4321);
        h.write16(gv_rand_seed2, 0x1357);
        h.write8(gv_spawn_count, 4);
        for (unsigned i = 0; i < debris_count; ++i) h.write8(piece(i) + debris_rec::life, 0);
        place(1, true);
        h.write8(actor + actor_rec::flag_8e, 2);
        forget();
        if (stop) h.stop_at_block(stop, true);
        h.call(breakable_update, {actor});             // set-up, loop sound, moving frame
        h.write8(actor + actor_rec::flag_8e, 1);
        svc->answer(res_actor_test_area, {0x10001});
        h.call(breakable_update, {actor});             // slow motion, the area hit
        h.write8(actor + actor_rec::state, 0);
        h.call(breakable_update, {actor});             // state 0
        h.write8(actor + actor_rec::state, 7);
        h.call(breakable_update, {actor});             // state 7
        h.write8(actor + actor_rec::state, 3);
        h.call(breakable_update, {actor});             // the burst
        for (unsigned i = 3; i < debris_count; ++i) h.write8(piece(i) + debris_rec::life, 0);
        h.write32(piece(0) + debris_rec::pos + 4, 5000);   // below its floor
        svc->answer(res_test_point_culled, {0, 1, 0});
        h.call(debris_routine);
        Outcome o = outcome();
        h.stop_at_block(stop ? stop : 1, false);
        return o;
    }
};

TEST_F(BreakableResume, ATimeSliceStopAtAnyBlockEndsInTheSameState) {
    const Outcome plain = object_run(0);
    const uint32_t blocks[] = {
        // the object
        0x8013DD40, 0x8013DD6C, 0x8013DDD0, 0x8013DDDC, 0x8013DDE4, 0x8013DE00, 0x8013DE0C, 0x8013DE1C, 0x8013DE24,
        0x8013DE2C, 0x8013DE34, 0x8013DE40, 0x8013DE48, 0x8013DE58, 0x8013DE64, 0x8013DE74, 0x8013DE84, 0x8013DE88,
        0x8013DE98, 0x8013DE9C, 0x8013DEAC, 0x8013DEC8, 0x8013DED4, 0x8013DEDC, 0x8013DEE4, 0x8013DF1C, 0x8013DF24,
        0x8013DF2C, 0x8013DF38, 0x8013DF44, 0x8013DF64,
        // the pool's set-up and the burst
        0x8013D804, 0x8013D828, 0x8013D834, 0x8013D844, 0x8013D850, 0x8013D85C, 0x8013D880, 0x8013D89C, 0x8013D8DC,
        0x8013D910, 0x8013D91C, 0x8013D928, 0x8013DB24,
        // the registered routine
        0x8013DB40, 0x8013DB70, 0x8013DB80, 0x8013DBD0, 0x8013DC14, 0x8013DC2C, 0x8013DC30, 0x8013DC54, 0x8013DC58,
        0x8013DC7C, 0x8013DC80, 0x8013DCA0, 0x8013DCA8, 0x8013DCB4, 0x8013DCD4, 0x8013DCE0, 0x8013DCE8, 0x8013DD14,
        0x8013DD24,
    };
    for (uint32_t pc : blocks) {
        SCOPED_TRACE(hex8(pc));
        const Outcome o = object_run(pc);
        EXPECT_EQ(o.memory, plain.memory);
        EXPECT_EQ(o.calls, plain.calls);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(BreakableResume, BodiesRefuseTheirStartsAndPcsThatAreNoBlockStarts) {
    struct Case {
        uint32_t wrapper, pc, expected;
    };
    const Case cases[] = {
        {0x8013DDD0, breakable_update, 0x8013DDD0}, {0x8013DF64, 0x8013DD6C, 0x8013DDD0}, {0x8013DE0C, 0x8013DE10, 0x8013DDD0},
        {0x8013D828, debris_setup, 0x8013D828},     {0x8013D85C, 0x8013D830, 0x8013D828}, {0x8013D850, 0x8013D848, 0x8013D828},
        {0x8013DCA0, debris_routine, 0x8013DCA0},   {0x8013DD14, 0x8013DB50, 0x8013DCA0},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.wrapper, c.pc, c.expected);
}


}  // namespace
