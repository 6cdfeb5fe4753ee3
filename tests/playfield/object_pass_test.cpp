// The object update and draw pass (0x8013A548), the chase targets (0x8013A6CC) and the
// object hit step (0x8013A2C8), run from the playfield module in the reference host with
// the host's GTE doing the hit step's squares. The pass test replaces the passes, the hit
// step and the draws by recording stand-ins to see the order and arguments of its calls
// and the flash states; the hit-step tests run the real step with the module's message
// routine, the effect and sound stand-ins and a recording marker adder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t kPlayerShots = 0x80120000;
constexpr uint32_t kOt = 0x80110000;
constexpr uint32_t kTexts = 0x80121000;   // gv_kind_award's texts, 16 bytes each

// The call blocks of the kind table, in the order of the five passes.
constexpr uint32_t call_blocks[5] = {0x8013A5BC, 0x8013A5CC, 0x8013A5DC, 0x8013A5EC, 0x8013A5FC};
constexpr uint32_t passes[5] = {key_pass_1, key_pass_2, key_pass_3, homing_pass, spinning_pass};
constexpr uint32_t kind_points[5] = {100, 200, 300, 500, 1000};

uint32_t slot_at(uint32_t k) { return gv_obj_slots + obj_slot_rec::size * k; }
uint32_t obj_at(uint32_t k) { return slot_at(k) + obj_slot_rec::obj; }
uint32_t shot_at(uint32_t k) { return kPlayerShots + shot_rec::size * k; }
uint32_t score_of(uint32_t s) { return gv_slots + slot_rec::size * s + slot_rec::score; }

void write_kind_table(Host& h) {
    for (uint32_t k = 0; k < 5; ++k) h.write32(gv_object_kind_table + 4 * k, call_blocks[k]);
}

class ObjectPass : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        write_kind_table(h);
        for (uint32_t pc : passes) h.stand_in_value(pc, 0, "func_" + hex8(pc));
        h.stand_in_value(hit_step, 0, "func_8013A2C8");
        h.stand_in_value(flash_draw, 0, "func_8013A8C0");
        h.stand_in_value(res_draw_model_b, 0, "res_draw_model_b");
        h.stand_in_value(res_draw_model_d, 0, "res_draw_model_d");
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        h.write32(gv_main + main_rec::ot_ptr, kOt);
    }
    // The calls of one pass as {pc, a0} (a0..a3 for the draws).
    psxhost::Recorded<std::vector<uint32_t>> run() {
        h.clear_records();
        h.call(object_pass);
        psxhost::Recorded<std::vector<uint32_t>> out{"the pass's calls"};
        for (const CallRecord& c : h.calls()) {
            if (c.pc == object_pass) continue;
            std::vector<uint32_t> call{c.pc, c.a[0]};
            if (c.pc == flash_draw || c.pc == res_draw_model_b) call.insert(call.end(), {c.a[1], c.a[2]});
            if (c.pc == res_draw_model_d) call.insert(call.end(), {c.a[1], c.a[2], c.a[3]});
            out.push_back(call);
        }
        return out;
    }
};

TEST_F(ObjectPass, FreeSlotsGetNoCallAtAll) {
    EXPECT_TRUE(run().empty());
}

TEST_F(ObjectPass, EachUsedSlotRunsItsKindsPassThenTheHitStepThenItsDraw) {
    // Slot i holds kind word kinds[i]; draw kind 0 except where said.
    const uint32_t kinds[] = {1, 0, 2, 3, 4, 5, 6, 0x80000000, 0};
    for (uint32_t i = 0; i < 9; ++i) h.write32(slot_at(i), kinds[i]);
    h.write32(slot_at(15), 3);                        // the last slot is handled
    h.write32(obj_at(4) + obj_rec::draw_kind, 1);
    h.write32(obj_at(5) + obj_rec::draw_kind, 2);     // no model draw
    const uint32_t mv = gv_model_view;
    const std::vector<std::vector<uint32_t>> expected = {
        {key_pass_1, obj_at(0)}, {hit_step, slot_at(0)}, {res_draw_model_b, kOt, mv, obj_at(0)},
        {key_pass_2, obj_at(2)}, {hit_step, slot_at(2)}, {res_draw_model_b, kOt, mv, obj_at(2)},
        {key_pass_3, obj_at(3)}, {hit_step, slot_at(3)}, {res_draw_model_b, kOt, mv, obj_at(3)},
        {homing_pass, obj_at(4)}, {hit_step, slot_at(4)}, {res_draw_model_d, kOt, mv, obj_at(4), 6},
        {spinning_pass, obj_at(5)}, {hit_step, slot_at(5)},
        {hit_step, slot_at(6)}, {res_draw_model_b, kOt, mv, obj_at(6)},     // kind word 6: no pass
        {hit_step, slot_at(7)}, {res_draw_model_b, kOt, mv, obj_at(7)},
        {key_pass_3, obj_at(15)}, {hit_step, slot_at(15)}, {res_draw_model_b, kOt, mv, obj_at(15)},
    };
    EXPECT_EQ(run(), expected);
}

TEST_F(ObjectPass, ADueFlashIsDrawnOnceInARowAndTheModelDrawClearsFlashed) {
    struct Case {
        uint8_t flash, flashed;
        uint32_t draw;
        uint8_t flash_after, flashed_after;
    };
    const Case cases[] = {
        {1, 0, flash_draw, 0, 1},
        {1, 1, res_draw_model_b, 1, 0},               // the flash waits a frame
        {0, 1, res_draw_model_b, 0, 0},
        {0, 0, res_draw_model_b, 0, 0},
    };
    h.write32(slot_at(0), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.flash} << "," << int{c.flashed});
        h.write8(obj_at(0) + obj_rec::flash, c.flash);
        h.write8(obj_at(0) + obj_rec::flashed, c.flashed);
        const auto calls = run();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[2][0], c.draw);
        EXPECT_EQ(h.read8(obj_at(0) + obj_rec::flash), c.flash_after);
        EXPECT_EQ(h.read8(obj_at(0) + obj_rec::flashed), c.flashed_after);
    }
    // A flash draw gets the ordering table, the vertex array and the record.
    h.write8(obj_at(0) + obj_rec::flash, 1);
    h.write8(obj_at(0) + obj_rec::flashed, 0);
    EXPECT_EQ(run()[2], (std::vector<uint32_t>{flash_draw, kOt, gv_model_view, obj_at(0)}));
}

TEST_F(ObjectPass, ASlotFreedByItsHitStepIsStillDrawnWithItsFlash) {
    h.write32(slot_at(2), 2);
    h.stand_in(
        hit_step,
        [](Host& host) {
            host.write32(host.arg(0), 0);
            host.write8(host.arg(0) + obj_slot_rec::obj + obj_rec::flash, 1);
        },
        "func_8013A2C8");
    const auto calls = run();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2][0], flash_draw);
    EXPECT_EQ(h.read32(slot_at(2)), 0u);
}

TEST_F(ObjectPass, AKindTableWordOutsideTheCallBlocksLeavesToTheHostAndResumesAtTheHitStep) {
    constexpr uint32_t kElsewhere = 0x80125000;
    h.write32(gv_object_kind_table + 4, kElsewhere);
    int entered = 0;
    h.stand_in(
        kElsewhere,
        [&entered](Host& host) {
            ++entered;
            host.jump(0x8013A604);
        },
        "elsewhere");
    h.write32(slot_at(1), 2);
    const auto calls = run();
    EXPECT_EQ(entered, 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<uint32_t>{hit_step, slot_at(1)}));
}

// The body resumed after a slot's draw runs the loop into the next slot and leaves at the jump
// through the kind table with the word read as the next pc, running no call block (ra and a0
// keep what they held); the plain routine resumed there calls the kind's pass.
TEST_F(ObjectPass, TheBodyLeavesAtTheKindTableJumpAndThePlainRoutineRunsTheCallBlock) {
    constexpr uint32_t kSentinel = 0x8012FFF0;
    psx_func_fn after_draw = h.export_at(0x8013A698), plain = h.export_at(object_pass);
    ASSERT_NE(after_draw, nullptr);
    ASSERT_NE(plain, nullptr);
    for (uint32_t kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        h.write32(slot_at(1), kind);
        h.set_reg(reg::s0, obj_at(0));
        h.set_reg(reg::s1, slot_at(0));
        h.set_reg(reg::s2, 0);
        h.set_reg(reg::s3, 0x800E0000);
        h.set_reg(reg::s4, gv_main);
        h.set_reg(reg::s5, gv_object_kind_table);
        h.set_reg(reg::a0, kSentinel);
        h.set_reg(reg::ra, kSentinel);
        h.cpu().pc = 0;
        after_draw(&h.cpu());
        EXPECT_EQ(h.cpu().pc, call_blocks[kind - 1]) << "the jump leaves with the word as the next pc";
        EXPECT_EQ(h.reg(reg::ra), kSentinel) << "no call block ran";
        EXPECT_EQ(h.reg(reg::a0), kSentinel);
        EXPECT_EQ(h.reg(reg::s0), obj_at(1));
        plain(&h.cpu());
        EXPECT_EQ(h.cpu().pc, passes[kind - 1]) << "resumed at the call block, which calls its pass";
        EXPECT_EQ(h.reg(reg::a0), obj_at(1));
        EXPECT_EQ(h.reg(reg::ra), call_blocks[kind - 1] + 8);
    }
}

// ---- chase targets ----

class ChaseTargets : public HostTest {};

TEST_F(ChaseTargets, FollowTheShipsInPlayInSlotOrder) {
    h.load(PSX_MODULE_DIR "/playfield.so");
    const uint32_t ship0 = gv_player_models + obj_rec::pos, ship1 = ship0 + obj_rec::size;
    struct Case {
        uint8_t state0, state1;
        uint32_t entry0, entry1;
    };
    const Case cases[] = {
        {3, 1, ship0, ship1},
        {2, 0, ship0, ship0},
        {0, 3, ship1, ship1},
        {0, 0, gv_default_target, gv_default_target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.state0} << "," << int{c.state1});
        h.write8(gv_slots + slot_rec::state, c.state0);
        h.write8(gv_slots + slot_rec::size + slot_rec::state, c.state1);
        h.write32(gv_chase_targets, 0x11111111);
        h.write32(gv_chase_targets + 4, 0x22222222);
        h.call(aim_chase_targets);
        EXPECT_EQ(h.read32(gv_chase_targets), c.entry0);
        EXPECT_EQ(h.read32(gv_chase_targets + 4), c.entry1);
    }
}

// ---- hit step ----

class HitStep : public HostTest {
protected:
    std::shared_ptr<EffectService> fx;
    std::shared_ptr<AudioService> audio;

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        fx = install_effect_services(h);
        audio = install_audio_services(h);
        if (!h.export_at(add_marker)) h.stand_in_value(add_marker, 0, "func_8013B8B8");
        h.write32(gv_player_shots, kPlayerShots);
        h.fill(kPlayerShots, shot_rec::size * player_shot_count, 0);
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        h.fill(gv_messages, message_rec::size * message_count, 0);
        for (uint32_t k = 0; k < 5; ++k) {
            h.write32(gv_kind_award + 8 * k, kind_points[k]);
            h.write32(gv_kind_award + 8 * k + 4, kTexts + 16 * k);
        }
        for (uint32_t s : {0u, 1u}) h.write32(score_of(s), 1000 * (s + 1));
        h.write32(gv_destroy_count, 1);
    }
    void object(uint32_t kind, int32_t x, int32_t y, int radius, int hits) {
        h.write32(slot_at(0), kind);
        h.write32(obj_at(0) + obj_rec::pos + 0, static_cast<uint32_t>(x));
        h.write32(obj_at(0) + obj_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(obj_at(0) + obj_rec::pos + 8, play_plane_z);
        h.write32(obj_at(0) + obj_rec::vel + 0, 5);
        h.write32(obj_at(0) + obj_rec::vel + 4, static_cast<uint32_t>(-5));
        h.write16(obj_at(0) + obj_rec::radius, static_cast<uint32_t>(radius));
        h.write16(obj_at(0) + obj_rec::hits, static_cast<uint32_t>(hits));
        h.write8(obj_at(0) + obj_rec::flash, 0);
    }
    void shot(uint32_t k, int x, int y, uint32_t owner, int dx = 0, int dy = 4096) {
        h.write16(shot_at(k) + 0, static_cast<uint32_t>(x));
        h.write16(shot_at(k) + 2, static_cast<uint32_t>(y));
        h.write8(shot_at(k) + shot_rec::owner, owner);
        h.write8(shot_at(k) + shot_rec::active, 1);
        h.write16(shot_at(k) + shot_rec::dir + 0, static_cast<uint32_t>(dx));
        h.write16(shot_at(k) + shot_rec::dir + 2, static_cast<uint32_t>(dy));
    }
    void run() {
        h.clear_records();
        fx->spawned.clear();
        audio->played.clear();
        h.call(hit_step, {slot_at(0)});
        ASSERT_TRUE(h.faults().empty()) << h.faults().front();
    }
    std::vector<uint32_t> callees() const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls())
            if (c.pc != hit_step) out.push_back(c.pc);
        return out;
    }
    bool active(uint32_t k) { return h.read8(shot_at(k) + shot_rec::active) != 0; }
};

TEST_F(HitStep, AnObjectOutsideTheFieldIsFreedBeforeAnyShotIsTested) {
    struct Case {
        int32_t x, y;
        bool freed;
    };
    const Case cases[] = {
        {3072, 0, false}, {3073, 0, true}, {-3072, 0, false}, {-3073, 0, true},
        {0, 1920, false}, {0, 1921, true}, {0, -1920, false}, {0, -1921, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        object(3, c.x, c.y, 10, 5);
        shot(0, 5000, 5000, 1);                       // far from everything
        shot(1, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 1);   // right on it
        run();
        EXPECT_EQ(h.read32(slot_at(0)), c.freed ? 0u : 3u);
        EXPECT_EQ(active(1), c.freed);                // a freed object tests no shot
        EXPECT_TRUE(callees().empty());
        EXPECT_EQ(h.read32(score_of(0)), c.freed ? 1000u : 1001u);
        h.write32(score_of(0), 1000);
    }
}

TEST_F(HitStep, AHitNeedsADistanceBelowTheRadius) {
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{30, 40, false}, {30, 39, true}, {-50, 0, false}, {0, -49, true}, {49, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        object(3, 100, -200, 50, 5);
        shot(0, 100 + c.dx, -200 + c.dy, 1);
        run();
        EXPECT_EQ(active(0), !c.hit);
        EXPECT_EQ(h.read8(obj_at(0) + obj_rec::flash), c.hit ? 1u : 0u);
        EXPECT_EQ(h.read16(obj_at(0) + obj_rec::hits), c.hit ? 4u : 5u);
    }
}

TEST_F(HitStep, AHitScoresOneFlashesAndPushesOnlyKindWordOne) {
    struct Case {
        uint32_t kind;
        int dx, dy;
        int32_t vx, vy;
    };
    const Case cases[] = {
        {1, 4096, -4096, 5 + 8, -5 - 8},
        {1, -1, 511, 5 - 1, -5 + 0},                  // arithmetic shifts
        {2, 4096, 4096, 5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ": " << c.dx << "," << c.dy);
        object(c.kind, 0, 0, 40, 3);
        shot(4, 10, 10, 2, c.dx, c.dy);
        run();
        EXPECT_EQ(h.read32(score_of(1)), 2001u);
        EXPECT_EQ(h.read32(score_of(0)), 1000u);
        EXPECT_EQ(h.read16(obj_at(0) + obj_rec::hits), 2u);
        EXPECT_EQ(h.read8(obj_at(0) + obj_rec::flash), 1u);
        EXPECT_EQ(static_cast<int32_t>(h.read32(obj_at(0) + obj_rec::vel + 0)), c.vx);
        EXPECT_EQ(static_cast<int32_t>(h.read32(obj_at(0) + obj_rec::vel + 4)), c.vy);
        EXPECT_EQ(h.read32(slot_at(0)), c.kind);
        EXPECT_TRUE(callees().empty());
        h.write32(score_of(1), 2000);
    }
}

TEST_F(HitStep, TheLastHitPaysTheKindMessagesBurstsAndStopsTestingShots) {
    for (uint32_t kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        object(kind, 800, -400, 64, 2);
        h.write32(obj_at(0) + obj_rec::pos + 8, static_cast<uint32_t>(-3));
        shot(0, 800, -400, 2);
        shot(3, 790, -410, 2, 100, -200);             // destroys it
        shot(7, 800, -400, 1);                        // stays in flight
        h.write32(gv_destroy_count, 3);
        run();
        EXPECT_FALSE(active(0));
        EXPECT_FALSE(active(3));
        EXPECT_TRUE(active(7));
        EXPECT_EQ(h.read32(slot_at(0)), 0u);
        EXPECT_EQ(h.read32(score_of(1)), 2000u + 2 + kind_points[kind - 1]);
        EXPECT_EQ(h.read32(score_of(0)), 1000u);
        EXPECT_EQ(h.read32(gv_destroy_count), 4u);
        EXPECT_EQ(callees(), (std::vector<uint32_t>{add_message, res_spawn_effect, res_play_sound}));
        const CallRecord m = h.calls_to(add_message).front();
        EXPECT_EQ(m.a[0], 292u);                      // (800 >> 3) + 192
        EXPECT_EQ(m.a[1], 70u);                       // (-400 >> 3) + 120
        EXPECT_EQ(m.a[2], kTexts + 16 * (kind - 1));
        EXPECT_EQ(m.a[3], 1u);                        // player 2's colour
        ASSERT_EQ(fx->spawned.size(), 1u);
        EXPECT_EQ(fx->spawned[0], (EffectService::Effect{0x105, 400, -200, -2, 0}));
        EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x6E}));
        h.write32(score_of(1), 2000);
    }
}

TEST_F(HitStep, EveryEighthDestructionDropsAMarkerAgainstTheShot) {
    struct Case {
        uint32_t count_before;
        bool marker;
    };
    const Case cases[] = {{0, true}, {1, false}, {7, false}, {8, true}, {16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count_before);
        object(4, 8, 8, 20, 1);
        shot(5, 8, 8, 1, 300, 400);
        h.write32(gv_destroy_count, c.count_before);
        run();
        EXPECT_EQ(h.read32(gv_destroy_count), c.count_before + 1);
        const auto markers = h.calls_to(add_marker);
        ASSERT_EQ(markers.size(), c.marker ? 1u : 0u);
        if (c.marker) {
            EXPECT_EQ(markers[0].a[0], 1u);
            EXPECT_EQ(markers[0].a[1], obj_at(0) + obj_rec::pos);
            EXPECT_EQ(markers[0].a[2], shot_at(5) + shot_rec::dir);
            EXPECT_EQ(callees(), (std::vector<uint32_t>{add_message, res_spawn_effect, add_marker, res_play_sound}));
        }
        EXPECT_EQ(h.calls_to(add_message).front().a[3], 0u);   // player 1's colour
    }
}

TEST_F(HitStep, ATemplateWithNoHitsLeftGoesOnTheFirstHit) {
    object(2, 0, 0, 30, 0);
    shot(2, 0, 0, 1);
    run();
    EXPECT_EQ(h.read32(slot_at(0)), 0u);
    EXPECT_EQ(h.read16(obj_at(0) + obj_rec::hits), 0xFFFFu);
    EXPECT_EQ(h.read32(score_of(0)), 1000u + 1 + kind_points[1]);
}

}  // namespace
