// The player step (0x80139BF8) and the object slot reset (0x8013A29C), run from the
// playfield module in the reference host: the dispatch on each slot's state, the movement
// with its clamp, the banking through res_approach_value, the blinking of a protected ship
// (with the real collision test counting down), firing, and the separation step through
// the GTE and res_normalize_vector_l. The routines of other parts are test-side stand-ins.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace {

using namespace psxhost;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t kPlayerShots = 0x80120000;
constexpr uint32_t kObjectShots = 0x80120200;
constexpr uint32_t scratch = 0x1F800000;

uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }

class PlayerStep : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_model_services(h);     // res_approach_value
        install_3d_services(h);        // res_normalize_vector_l
        h.stand_in(collision_test, [this](Host& host) { seen_at_tests.push_back(pos(host.arg(0))); }, "func_80139F80");
        h.stand_in(take_markers, [this](Host& host) { seen_at_tests.push_back(pos(host.arg(0))); }, "func_8013BAC0");
        for (uint32_t pc : {lose_ship, fly_in, draw_ship, emit_single, emit_double, emit_three, res_play_sound})
            h.stand_in_value(pc, 0);
        h.fill(gv_slots, slot_rec::size * 2, 0);
        h.fill(gv_player_models, obj_rec::size * 2, 0);
        h.write32(gv_play + play_rec::level, 0);
        h.write16(gv_play + play_rec::variant, play_variant_free);
        h.write32(frame_count, 1);
        // Empty lists and object slots for the real collision test.
        h.write32(gv_player_shots, kPlayerShots);
        h.write32(gv_object_shots, kObjectShots);
        h.fill(kPlayerShots, 0x200 + shot_rec::size * object_shot_count, 0);
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        seen_at_tests.clear();
    }
    psxhost::Recorded<int32_t> pos(uint32_t i) {
        return psxhost::Recorded<int32_t>("the ship's x and y", {static_cast<int32_t>(h.read32(ship(i) + obj_rec::pos)),
                                                                static_cast<int32_t>(h.read32(ship(i) + obj_rec::pos + 4))});
    }
    void set_state(uint32_t i, uint32_t state) { h.write8(slot(i) + slot_rec::state, state); }
    void place(uint32_t i, int32_t x, int32_t y) {
        h.write32(ship(i) + obj_rec::pos, static_cast<uint32_t>(x));
        h.write32(ship(i) + obj_rec::pos + 4, static_cast<uint32_t>(y));
    }
    void move_stick(uint32_t i, int x, int y) {
        h.write8(slot(i) + slot_rec::stick + 2, static_cast<uint32_t>(x) & 0xFF);
        h.write8(slot(i) + slot_rec::stick + 3, static_cast<uint32_t>(y) & 0xFF);
    }
    void run() {
        h.clear_records();
        seen_at_tests.clear();
        h.call(player_step);
    }
    // The callees in order, each with a0.
    std::vector<std::pair<uint32_t, uint32_t>> made() {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const CallRecord& c : h.calls())
            if (c.pc != player_step) out.emplace_back(c.pc, c.a[0]);
        return out;
    }
    std::vector<std::vector<int32_t>> seen_at_tests;
};

using Calls = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(PlayerStep, EachSlotRunsItsStateReadOnce) {
    struct Case {
        uint32_t state;
        bool in_play;
        std::vector<uint32_t> first;  // callees before the movement (all of them when not in play)
    };
    const Case cases[] = {
        {0, false, {}},
        {1, false, {lose_ship, fly_in}},
        {2, false, {fly_in}},
        {3, true, {collision_test, take_markers}},
        {4, true, {collision_test, take_markers}},
        {0xFF, true, {collision_test, take_markers}},
    };
    for (uint32_t i : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << i << " state " << c.state);
            SetUp();
            set_state(i, c.state);
            h.write32(gv_play + play_rec::level, 57);
            // A callee that changes the state does not change the branch taken.
            h.stand_in(lose_ship, [i](Host& host) { host.write8(slot(i) + slot_rec::state, 2); }, "func_8013AE64");
            h.stand_in(collision_test, [i](Host& host) { host.write8(slot(i) + slot_rec::state, 0); }, "func_80139F80");
            run();
            Calls expected;
            for (uint32_t pc : c.first) expected.emplace_back(pc, i);
            if (c.in_play) {
                expected.emplace_back(res_approach_value, 0);
                expected.emplace_back(res_approach_value, 0);
                expected.emplace_back(draw_ship, ship(i));
            }
            EXPECT_EQ(made(), expected);
            EXPECT_EQ(h.read32(slot(i) + slot_rec::level), c.in_play ? 57u : 0u);
            EXPECT_EQ(h.read32(slot(1 - i) + slot_rec::level), 0u);
        }
    }
}

TEST_F(PlayerStep, MovesByAQuarterOfTheStickInsideTheField) {
    struct Case {
        int16_t variant;
        int32_t x, y;
        int sx, sy;
        int32_t to_x, to_y;
        int dx, dy;  // the banking goals are -128 dx and -128 dy
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0, 0, 0, 0, 0},
        {2, 0, 0, -1, 1, -1, 0, -1, 0},
        {2, 0, 0, -4, 3, -1, 0, -1, 0},
        {2, 0, 0, -5, 4, -2, 1, -2, 1},
        {2, 0, 0, 127, -128, 31, -32, 31, -32},
        {2, 0x530, 0x3B0, 127, 127, 0x540, 0x3C0, 31, 31},        // stops at the edges
        {2, -0x530, -0x3B0, -128, -128, -0x540, -0x3C0, -32, -32},
        {2, 0x540, 0x3C0, 127, 127, 0x540, 0x3C0, 31, 31},        // pressed against the edge
        {2, 0x540 - 31, -0x3C0 + 32, 127, -128, 0x540, -0x3C0, 31, -32},  // exactly onto the bounds
        {2, 0x541, -0x3C1, 0, 0, 0x540, -0x3C0, 0, 0},           // outside already: clamped
        {3, -0x541, 0x3C1, 0, 0, -0x540, 0x3C0, 0, 0},
        {1, 0x540, 0x3C0, 127, 127, 0x540 + 31, 0x3C0 + 31, 31, 31},  // loop B: no clamp
        {1, -0x541, 0, 0, 0, -0x541, 0, 0, 0},
    };
    for (uint32_t i : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << i << " variant " << c.variant << " from " << c.x << ", " << c.y
                                            << " stick " << c.sx << ", " << c.sy);
            SetUp();
            set_state(i, 3);
            h.write16(gv_play + play_rec::variant, static_cast<uint32_t>(c.variant));
            place(i, c.x, c.y);
            move_stick(i, c.sx, c.sy);
            h.write16(ship(i) + obj_rec::up, 0xFF00);        // -256: handed over sign-extended
            h.write16(ship(i) + obj_rec::up + 2, 300);
            h.write16(ship(i) + obj_rec::up + 4, 0x1234);
            run();
            EXPECT_EQ(pos(i), (std::vector<int32_t>{c.to_x, c.to_y}));
            // The collision and pick-up tests saw the position from before the move.
            EXPECT_EQ(seen_at_tests, (std::vector<std::vector<int32_t>>{{c.x, c.y}, {c.x, c.y}}));
            const auto ease = h.calls_to(res_approach_value);
            ASSERT_EQ(ease.size(), 2u);
            EXPECT_EQ(ease[0].a[0], 0xFFFFFF00u);
            EXPECT_EQ(static_cast<int32_t>(ease[0].a[1]), -128 * c.dx);
            EXPECT_EQ(ease[0].a[2], 0x80u);
            EXPECT_EQ(ease[1].a[0], 300u);
            EXPECT_EQ(static_cast<int32_t>(ease[1].a[1]), -128 * c.dy);
            EXPECT_EQ(ease[1].a[2], 0x80u);
            EXPECT_EQ(h.read16(ship(i) + obj_rec::up), ease[0].v0 & 0xFFFF);
            EXPECT_EQ(h.read16(ship(i) + obj_rec::up + 2), ease[1].v0 & 0xFFFF);
            EXPECT_EQ(h.read16(ship(i) + obj_rec::up + 4), 0x1234u);
        }
    }
}

TEST_F(PlayerStep, AProtectedShipBlinksAsTheCollisionTestCountsDown) {
    h.remove_stand_in(collision_test);                // the module's own test counts down
    struct Case {
        uint32_t guard, after;
        bool drawn;
    };
    const Case cases[] = {
        {180, 179, true}, {179, 178, false}, {178, 177, true}, {3, 2, false}, {2, 1, true}, {1, 0, true}, {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guard);
        set_state(1, 3);
        h.write16(ship(1) + obj_rec::guard, c.guard);
        run();
        EXPECT_EQ(h.read16(ship(1) + obj_rec::guard), c.after);
        EXPECT_EQ(h.calls_to(draw_ship).size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(PlayerStep, FiresOnEveryFourthFrameWhileTheAimStickIsOut) {
    struct Case {
        int16_t aim;
        uint32_t frame;
        int32_t weapon;
        uint32_t emitter;  // 0: none
        bool sound;
    };
    const Case cases[] = {
        {0x78, 0, 0, 0, false},
        {0x79, 0, 0, emit_single, true},
        {0x7F, 4, 1, emit_double, true},
        {0x79, 8, 2, emit_three, true},
        {0x79, 0x100, 0, emit_single, true},
        {0x79, 1, 0, 0, false},
        {0x79, 2, 0, 0, false},
        {0x79, 3, 0, 0, false},
        {0x79, 0, 3, 0, true},        // no emitter for this level, but the sound
        {0x79, 0, -1, 0, true},
        {-1, 0, 0, 0, false},
    };
    for (uint32_t i : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << i << " aim " << c.aim << " frame " << c.frame << " level " << c.weapon);
            SetUp();
            set_state(i, 3);
            h.write16(slot(i) + slot_rec::aim_mag, static_cast<uint32_t>(c.aim));
            h.write32(frame_count, c.frame);
            h.write32(ship(i) + obj_rec::weapon, static_cast<uint32_t>(c.weapon));
            run();
            std::vector<uint32_t> emitted;
            for (const CallRecord& call : h.calls()) {
                if (call.pc != emit_single && call.pc != emit_double && call.pc != emit_three) continue;
                emitted.push_back(call.pc);
                EXPECT_EQ(call.a[0], ship(i) + obj_rec::pos);
                EXPECT_EQ(call.a[1], slot(i) + slot_rec::aim_dir);
                EXPECT_EQ(call.a[2], i + 1);                 // the owner number
            }
            EXPECT_EQ(emitted, c.emitter ? std::vector<uint32_t>{c.emitter} : std::vector<uint32_t>{});
            const auto sounds = h.calls_to(res_play_sound);
            ASSERT_EQ(sounds.size(), c.sound ? 1u : 0u);
            if (c.sound) {
                EXPECT_EQ(sounds[0].a[0], 0x4Fu);
                EXPECT_EQ(h.call_sequence().back(), res_play_sound);
            }
        }
    }
}

TEST_F(PlayerStep, SlotZeroIsSteppedCompletelyBeforeSlotOne) {
    for (uint32_t i : {0u, 1u}) {
        set_state(i, 3);
        h.write16(slot(i) + slot_rec::aim_mag, 127);
        place(i, -1000 + 2000 * static_cast<int32_t>(i), 0);
    }
    h.write32(frame_count, 0);
    run();
    const Calls expected = {
        {collision_test, 0}, {take_markers, 0}, {res_approach_value, 0}, {res_approach_value, 0},
        {draw_ship, ship(0)}, {emit_single, ship(0) + obj_rec::pos}, {res_play_sound, 0x4F},
        {collision_test, 1}, {take_markers, 1}, {res_approach_value, 0}, {res_approach_value, 0},
        {draw_ship, ship(1)}, {emit_single, ship(1) + obj_rec::pos}, {res_play_sound, 0x4F},
    };
    EXPECT_EQ(made(), expected);
}

TEST_F(PlayerStep, PlayersCloserThan384UnitsArePushedApart) {
    struct Case {
        uint32_t state0, state1;
        int32_t x0, y0, x1, y1;
        std::vector<int32_t> after;  // x0, y0, x1, y1
    };
    const Case cases[] = {
        {3, 3, 0, 0, 100, 0, {-142, 0, 242, 0}},
        {3, 3, 50, 60, 50, 60, {242, 60, -142, 60}},       // on one point: apart along x
        {3, 3, 0, 0, -30, -40, {100, 133, -130, -173}},   // unit (2457, 3276)
        {3, 3, 0, 0, -31, 0, {176, 0, -208, 0}},          // the midpoint -15.5 shifts to -16
        {3, 3, 0, 0, 383, 27, {-1, -1, 383, 27}},         // q = 147418: still pushed (oy = -288 * 192 >> 12 = -14)
        {3, 3, 0, 0, 384, 0, {0, 0, 384, 0}},             // q = 0x24000: left alone
        {4, 0xFF, 0, 0, 10, 0, {-187, 0, 197, 0}},
        {3, 2, 0, 0, 10, 0, {0, 0, 10, 0}},
        {2, 3, 0, 0, 10, 0, {0, 0, 10, 0}},
        {0, 1, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "states " << c.state0 << ", " << c.state1 << " at " << c.x0 << ", " << c.y0
                                        << " and " << c.x1 << ", " << c.y1);
        SetUp();
        set_state(0, c.state0);
        set_state(1, c.state1);
        place(0, c.x0, c.y0);
        place(1, c.x1, c.y1);
        run();
        EXPECT_EQ((std::vector<int32_t>{pos(0)[0], pos(0)[1], pos(1)[0], pos(1)[1]}), c.after);
        const auto normal = h.calls_to(res_normalize_vector_l);
        const bool near = c.after != std::vector<int32_t>{c.x0, c.y0, c.x1, c.y1};
        ASSERT_EQ(normal.size(), near ? 1u : 0u);
        if (near) {
            EXPECT_EQ(normal[0].a[0], scratch);
            EXPECT_EQ(normal[0].a[1], scratch);
            EXPECT_EQ(h.read32(scratch + 8), 0u);
        }
    }
}

TEST_F(PlayerStep, TheSeparationVectorIsTheFullDifference) {
    std::vector<int32_t> handed;
    h.stand_in(res_normalize_vector_l, [&handed](Host& host) {
        for (uint32_t k = 0; k < 3; ++k) handed.push_back(static_cast<int32_t>(host.read32(host.arg(0) + 4 * k)));
        host.write32(host.arg(1) + 0, 0);                  // a unit vector of the test's choosing
        host.write32(host.arg(1) + 4, static_cast<uint32_t>(-4096));
    });
    h.write32(scratch + 8, 0x55555555);
    for (uint32_t i : {0u, 1u}) set_state(i, 3);
    h.write16(gv_play + play_rec::variant, 1);            // no clamp, so the ships can stand far out
    place(0, 70000, 5);
    place(1, 70000 - 65536 * 3, 6);                       // 196608 apart: 0 once cut to 16 bits
    run();
    EXPECT_EQ(handed, (std::vector<int32_t>{65536 * 3, -1, 0}));
    const int32_t mid_x = (70000 + 70000 - 65536 * 3) >> 1;
    EXPECT_EQ((std::vector<int32_t>{pos(0)[0], pos(0)[1], pos(1)[0], pos(1)[1]}),
              (std::vector<int32_t>{mid_x, 5 - 192, mid_x, 5 + 192}));
}

TEST_F(PlayerStep, KeepsTheCallersRegisters) {
    for (uint32_t i : {0u, 1u}) set_state(i, 3);
    place(1, 50, 0);
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (unsigned r : saved) h.set_reg(r, 0xC0DE0000 + r);
    run();
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0xC0DE0000 + r);
    EXPECT_EQ(h.reg(reg::sp), 0x801FFF00u);
}

// The entry wrappers share one body, which resumes at the step's block starts and names
// 0x80139C8C, its lowest extra entry, when it refuses a pc.
TEST_F(PlayerStep, BodyResumesAtBlockStartsAndRefusesOthers) {
    expect_body_entry(0x80139C8C, 0x80139D54, true);
    expect_body_entry(0x80139C8C, 0x80139E4C, true);
    expect_body_entry(0x80139C8C, 0x80139BF8, false);   // the plain routine's own
    expect_body_entry(0x80139C8C, 0x80139C50, false);   // inside a block
}

TEST(ObjectSlotReset, FreesEverySlotAndClearsTheDestroyCount) {
    Host h;
    h.load(PSX_MODULE_DIR "/playfield.so");
    const uint32_t from = gv_obj_slots - 4, size = obj_slot_rec::size * obj_slot_count + 8;
    std::vector<uint8_t> before(size);
    for (uint32_t k = 0; k < size; ++k) before[k] = static_cast<uint8_t>(0x5A + k);
    h.write_bytes(from, before.data(), size);
    h.write32(gv_destroy_count, 77);
    h.call(obj_slots_free);
    std::vector<uint8_t> expected = before;
    for (uint32_t k = 0; k < obj_slot_count; ++k)
        for (uint32_t b = 0; b < 4; ++b) expected[4 + obj_slot_rec::size * k + b] = 0;
    EXPECT_EQ(h.read_bytes(from, size), expected);
    EXPECT_EQ(h.read32(gv_destroy_count), 0u);
    EXPECT_TRUE(h.faults().empty());
}

}  // namespace
