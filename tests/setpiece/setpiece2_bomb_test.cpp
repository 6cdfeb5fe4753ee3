// setpiece2's dropped bomb: its start (guest 0x8013F1B4) and reset (0x8013F190), and its step
// (0x8013F240) over the whole timeline - the fall, the landing, the one bounce, the blinking
// rest, the burst and the spent frames - with every effect, sound, shake and draw it asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kReset = 0x8013F190, kStart = 0x8013F1B4, kStep = 0x8013F240;
constexpr uint32_t kModelDraw = 0x8013E9C8;
constexpr uint32_t kPoint = 0x80181000;
constexpr uint32_t kLandingDef = 0x800B1BD4;
using B = sp2_bomb_rec;
const uint32_t kBomb = sp2_bomb(0);

class Stage2Bomb : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        h.fill(kBomb, B::size, 0);
        for (uint32_t i = 0; i < 4; ++i) h.write32(sp2_bomb_scale + 4 * i, 0x1000 + i);
    }
    uint8_t state() { return h.read8(kBomb + B::state); }
    uint8_t timer() { return h.read8(kBomb + B::timer); }
    int32_t y() { return s32(kBomb + B::pos_y); }
    int16_t vy() { return s16(kBomb + B::vel + 2); }
    void start_at(const Xyz& p) {
        put(kPoint, p);
        h.call(kStart, {kPoint});
    }
    // One step; the calls it made, as short names in order.
    std::vector<std::string> step() {
        h.clear_records();
        sp->calls.clear();
        fx->spawned.clear();
        audio->played.clear();
        h.call(kStep);
        std::vector<std::string> out;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == res_spawn_effect) out.push_back("effect " + std::to_string(c.arg(0)));
            else if (c.pc == res_spawn_effect_group) out.push_back("group " + std::to_string(c.arg(0)));
            else if (c.pc == res_emit_effect) out.push_back("emit");
            else if (c.pc == res_start_point_effect) out.push_back("point " + std::to_string(c.arg(2)));
            else if (c.pc == res_shake_camera) out.push_back("shake " + std::to_string(c.arg(0)));
            else if (c.pc == res_play_sound) out.push_back("sound " + std::to_string(c.arg(0)));
            else if (c.pc == kModelDraw) out.push_back("draw");
            else if (c.pc == res_draw_shadow) out.push_back("shadow");
        }
        return out;
    }
};

TEST_F(Stage2Bomb, AnIdleBombIsNotStepped) {
    h.write8(kBomb + B::timer, 7);
    EXPECT_TRUE(step().empty());
    EXPECT_EQ(timer(), 7u);
    EXPECT_TRUE(h.writes_in(sp2_bombs, sp2_bombs + B::size).empty());
}

TEST_F(Stage2Bomb, AStartFillsAnIdleEntryAndSpawnsAtTheCallersPoint) {
    h.fill(kBomb + B::vel, 6, 0x55);
    h.write8(kBomb + B::timer, 9);
    start_at({-300, -4696, 1200});
    EXPECT_EQ(state(), sp2_bomb_falling);
    EXPECT_EQ(s32(kBomb + B::pos_x), -300);
    EXPECT_EQ(y(), -4696);
    EXPECT_EQ(s32(kBomb + B::pos_z), 1200);
    EXPECT_EQ(get(kBomb + B::vel), (Xyz{0, 0, 0}));
    EXPECT_EQ(timer(), 0u);
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0].kind, 275u);
    EXPECT_EQ(fx->spawned[0].point, kPoint) << "the caller's point itself, not a copy";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Stage2Bomb, AStartOnABusyEntryIsDropped) {
    for (uint8_t busy = sp2_bomb_falling; busy <= sp2_bomb_spent; ++busy) {
        SCOPED_TRACE(busy);
        h.write8(kBomb + B::state, busy);
        h.write32(kBomb + B::pos_y, 77);
        fx->spawned.clear();
        start_at({1, 2, 3});
        EXPECT_EQ(state(), busy);
        EXPECT_EQ(y(), 77);
        EXPECT_TRUE(fx->spawned.empty());
    }
}

TEST_F(Stage2Bomb, AResetIdlesTheBombAndLeavesTheRest) {
    start_at({10, -5000, 20});
    h.write16(kBomb + B::vel + 2, 9);
    h.write8(kBomb + B::timer, 12);
    h.call(kReset);
    EXPECT_EQ(state(), sp2_bomb_idle);
    EXPECT_EQ(y(), -5000);
    EXPECT_EQ(vy(), 9);
    EXPECT_EQ(timer(), 12u);
    EXPECT_TRUE(step().empty()) << "it vanishes without a burst";
    start_at({4, 5, 6});
    EXPECT_EQ(state(), sp2_bomb_falling) << "a start right after a reset succeeds";
}

TEST_F(Stage2Bomb, TheFirstLandingComesWhenTheFallReachesTheFloor) {
    struct Case {
        int16_t start_y;
        int steps;          // falling steps up to and including the landing
    };
    const Case cases[] = {{-4696, 19}, {-4224, 2}, {-4223, 1}, {-100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_y);
        h.write8(kBomb + B::state, 0);
        start_at({0, c.start_y, 0});
        int steps = 0;
        while (state() == sp2_bomb_falling && steps < 100) {
            step();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(state(), sp2_bomb_bouncing);
        EXPECT_EQ(y(), -4224);
        EXPECT_EQ(vy(), -25) << "the rebound speed does not depend on the fall";
    }
}

TEST_F(Stage2Bomb, FallingStepsTrailAndTheLandingBurstsInOrder) {
    start_at({-300, -4696, 1200});
    const auto first = step();
    EXPECT_EQ(first, (std::vector<std::string>{"effect 5", "draw", "shadow"}));
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{5, -300, -4696, 1200}));
    EXPECT_EQ(vy(), 3);
    for (int i = 0; i < 17; ++i) step();
    const auto landing = step();
    std::vector<std::string> want{"effect 5"};
    for (int i = 0; i < 30; ++i) want.push_back("group 214");
    want.insert(want.end(), {"emit", "shake 1", "sound 156", "draw", "shadow"});
    EXPECT_EQ(landing, want);
    for (const auto& g : sp->of(res_spawn_effect_group)) {
        EXPECT_EQ(g.points[0], (StageService::Point{-300, -4096, 1200}));
        EXPECT_EQ(g.args[2], sp2_group_params);
        EXPECT_EQ(g.args[3], 0u);
    }
    const auto emit = sp->of(res_emit_effect);
    ASSERT_EQ(emit.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{emit[0].args[1], emit[0].args[2], emit[0].args[3], emit[0].args[4]}),
              (std::vector<uint32_t>{kLandingDef, 1, 4, 0}));
}

TEST_F(Stage2Bomb, OneBounceThenARestThatBlinksThenTheBurstAndTheSpentFrames) {
    start_at({64, -4224, -64});
    step();
    step();                                            // lands
    ASSERT_EQ(state(), sp2_bomb_bouncing);
    int bounce = 0;
    std::vector<std::string> second;
    while (state() == sp2_bomb_bouncing && bounce < 50) {
        second = step();
        ++bounce;
    }
    EXPECT_EQ(bounce, 12);
    EXPECT_EQ(vy(), -11) << "35 / 3 rebound, too slow for another bounce";
    EXPECT_EQ(std::count(second.begin(), second.end(), "group 214"), 16);
    ASSERT_EQ(state(), sp2_bomb_resting);
    EXPECT_EQ(timer(), 1u);
    // Resting: drawn 46 times, tinted on odd timers (the first step of rest included).
    psxhost::Recorded<uint32_t> colours{"the resting bomb's colours", {h.calls_to(kModelDraw).back().arg(2)}};
    int rest = 1;
    while (state() == sp2_bomb_resting && rest < 100) {
        const auto calls = step();
        if (state() != sp2_bomb_resting) break;
        colours.push_back(h.calls_to(kModelDraw).back().arg(2));
        ++rest;
    }
    EXPECT_EQ(rest, 46);
    for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(colours[i], i % 2 == 0 ? sp2_blink_colour : 0u) << i;
    // The burst step (just run by the loop): its effects, nothing drawn.
    EXPECT_EQ(state(), sp2_bomb_spent);
    EXPECT_EQ(timer(), 1u);
    int spent = 0;
    while (state() != sp2_bomb_idle && spent < 100) {
        EXPECT_TRUE(step().empty());
        ++spent;
    }
    EXPECT_EQ(spent, 41);
    EXPECT_EQ(s32(kBomb + B::pos_x), 64);
    EXPECT_EQ(s32(kBomb + B::pos_z), -64);
}

TEST_F(Stage2Bomb, TheBurstAsksForItsEffectsInOrderAtTheFloorPoint) {
    start_at({64, -4224, -64});
    h.write8(kBomb + B::state, sp2_bomb_resting);
    h.write8(kBomb + B::timer, 46);
    h.write32(kBomb + B::pos_y, -4000);
    const auto calls = step();
    std::vector<std::string> want;
    for (int i = 0; i < 60; ++i) want.push_back("group 213");
    want.insert(want.end(), {"point 1400", "point 900", "emit", "emit", "effect 265", "sound 128", "sound 108",
                             "sound 149", "shake 2"});
    EXPECT_EQ(calls, want);
    for (const auto& c : sp->calls) {
        if (!c.points.empty()) {
            EXPECT_EQ(c.points[0], (StageService::Point{64, -4224, -64}));
        }
    }
    const auto points = sp->of(res_start_point_effect);
    EXPECT_EQ((std::vector<uint32_t>{points[0].args[1], points[0].args[3], points[1].args[1], points[1].args[3]}),
              (std::vector<uint32_t>{0, 0, 0, 4}));
    const auto emits = sp->of(res_emit_effect);
    EXPECT_EQ((std::vector<uint32_t>{emits[0].args[1], emits[0].args[3], emits[1].args[1], emits[1].args[3]}),
              (std::vector<uint32_t>{sp2_bomb_defs, 6, sp2_bomb_defs + 84, 0}));
    EXPECT_EQ(state(), sp2_bomb_spent);
    EXPECT_EQ(timer(), 1u);
}

TEST_F(Stage2Bomb, TheDrawFacesPlusZWithTheScaleCopyAndAShadow) {
    start_at({64, -5000, -64});
    h.write16(kBomb + B::anim_frame, 5);
    step();
    EXPECT_EQ(h.read16(kBomb + B::anim_frame), 0u);
    EXPECT_EQ(get(kBomb + B::dir), (Xyz{0, 0, 4096}));
    const CallRecord d = h.calls_to(kModelDraw)[0];
    EXPECT_EQ(d.arg(0), kBomb);
    EXPECT_EQ(d.arg(1), d.sp + 32);
    EXPECT_EQ(d.arg(3), 0u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read32(d.sp + 32 + 4 * i), 0x1000 + i);
    const auto shadow = sp->of(res_draw_shadow);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{shadow[0].args[0], shadow[0].args[1], shadow[0].args[2], shadow[0].args[3]}),
              (std::vector<uint32_t>{kBomb + B::pos, static_cast<uint32_t>(-4112), 256, 0}));
}

TEST_F(Stage2Bomb, AnUnknownStateOnlyCountsAndIsNotDrawn) {
    h.write8(kBomb + B::state, 9);
    h.write8(kBomb + B::timer, 255);
    EXPECT_TRUE(step().empty());
    EXPECT_EQ(timer(), 0u);
    EXPECT_EQ(state(), 9u);
}

TEST_F(Stage2Bomb, ResumesAfterTheStartsEffect) {
    h.write8(kBomb + B::state, sp2_bomb_falling);
    resume(0x8013F220, 24, 16);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace sp2test
