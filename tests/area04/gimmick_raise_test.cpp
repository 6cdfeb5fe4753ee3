// area04's raising scene tasks: the commanded raise (0x80141E44: step 5 raises by 32 a call,
// step 2 lowers), the one-way rise (0x80142164: step 5 only, flag bit 15 at its end) and the
// proximity raise (0x801423F8 with its player box test 0x801426D4: 64 a call, through the
// overlay's step table). Each moves its scene entry's base y and hands a level of 0 to
// 0x2000 to the entry's scene model.
#include <cstdint>
#include <vector>

#include "tests/area04/gimmick_fixture.h"

using namespace psxhost;
using namespace a04test;

namespace {

constexpr int16_t kEntry = 2, kModel = 4;
constexpr int16_t kBaseY = -500;

// What one call leaves: the entry's base y, the level (task and model), the timer, the step.
struct After {
    int16_t y, level, timer, step;
};

class Raising : public GimmickTest {
protected:
    void SetUp() override {
        GimmickTest::SetUp();
        t = task(3);
        e = entry(kEntry);
        m = model(kModel);
        set16(t + task_rec::entry, kEntry);
        set16(e + scene_entry_rec::model, kModel);
        set16(e + scene_entry_rec::base_pos, 100);
        set16(e + scene_entry_rec::base_pos + 2, kBaseY);
        set16(e + scene_entry_rec::base_pos + 4, 300);
        set16(m + scene_model_rec::value_16, 0x55);
        set16(m + scene_model_rec::level, 0x55);
    }
    void set_travel(int16_t d) { set16(e + scene_entry_rec::base_vec + 2, d); }
    int16_t y() { return get16(e + scene_entry_rec::base_pos + 2); }
    int16_t model_level() { return get16(m + scene_model_rec::level); }
    int16_t model_value() { return get16(m + scene_model_rec::value_16); }
    // Runs `handler` once per expected row, checking each call's result; `level_at` is the
    // task word holding the level.
    void expect_calls(uint32_t handler, uint32_t level_at, const std::vector<After>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "call " << i + 1);
            EXPECT_EQ(h.call(handler, {t}), 0u);
            EXPECT_EQ(y(), rows[i].y);
            EXPECT_EQ(get16(t + level_at), rows[i].level);
            if (get16(e + scene_entry_rec::model) >= 0) {
                EXPECT_EQ(model_level(), rows[i].level);
            }
            EXPECT_EQ(get16(t + task_rec::timer), rows[i].timer);
            EXPECT_EQ(step_of(t), rows[i].step);
        }
    }
    void start(int16_t step, int16_t timer, uint32_t level_at, int16_t level) {
        set16(t + task_rec::step, step);
        set16(t + task_rec::timer, timer);
        set16(t + level_at, level);
    }
    // The positional sounds made, as (sound, position) pairs.
    std::vector<std::pair<uint32_t, uint32_t>> sounds_at() const {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const auto& c : h.calls_to(res_play_sound_at)) v.push_back({c.a[0], c.a[1]});
        return v;
    }
    uint32_t t = 0, e = 0, m = 0;
};

// ---- commanded raise ----
class CommandedRaise : public Raising {
protected:
    static constexpr uint32_t kLevel = task_rec::arg_0a;
    void expect(const std::vector<After>& rows) { expect_calls(a04_commanded_raise, kLevel, rows); }
};

TEST_F(CommandedRaise, RaisesTravel256InEightMovesThenRests) {
    set_travel(256);
    start(5, 0, kLevel, 0);
    expect({{-532, 1024, 32, 5},
            {-564, 2048, 64, 5},
            {-596, 3072, 96, 5},
            {-628, 4096, 128, 5},
            {-660, 5120, 160, 5},
            {-692, 6144, 192, 5},
            {-724, 7168, 224, 5},
            {-756, 8192, 256, 5},
            {-756, 8192, 256, 1}});
    EXPECT_EQ(sounds_at(), (std::vector<std::pair<uint32_t, uint32_t>>{{0xAD, e}}));
    EXPECT_EQ(model_value(), 0);
    h.call(a04_commanded_raise, {t});                 // the raised rest
    EXPECT_EQ(y(), -756);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(sounds_at().size(), 1u);
}

TEST_F(CommandedRaise, LowersFromTheRaisedRestTheSameNumberOfMoves) {
    set_travel(256);
    set16(e + scene_entry_rec::base_pos + 2, -756);
    start(2, 256, kLevel, 8192);
    expect({{-724, 6656, 224, 2},
            {-692, 5120, 192, 2},
            {-660, 3584, 160, 2},
            {-628, 2048, 128, 2},
            {-596, 512, 96, 2},
            {-564, 0, 64, 2},
            {-532, 0, 32, 2},
            {-500, 0, 0, 2},
            {-500, 0, 0, 4}});
    EXPECT_EQ(sounds_at(), (std::vector<std::pair<uint32_t, uint32_t>>{{0xAD, e}}));
    EXPECT_EQ(model_value(), 0x55) << "the lowering leaves value_16";
}

TEST_F(CommandedRaise, TravelOfAHundredRoundsTheRampAndTheMoves) {
    set_travel(100);
    start(5, 0, kLevel, 0);
    expect({{-532, 2730, 32, 5}, {-564, 5460, 64, 5}, {-596, 8190, 96, 5}, {-596, 8192, 100, 1}});
    set16(t + task_rec::step, 2);
    expect({{-564, 4096, 68, 2}, {-532, 0, 36, 2}, {-500, 0, 4, 2}, {-500, 0, 0, 4}});
    EXPECT_EQ(sounds_at().size(), 2u);
}

TEST_F(CommandedRaise, ShortOrNegativeTravelCompletesAtOnce) {
    for (int16_t d : {31, 0, -40}) {
        SCOPED_TRACE(d);
        h.clear_records();
        set_travel(d);
        set16(e + scene_entry_rec::base_pos + 2, kBaseY);
        start(5, 0, kLevel, 0);
        expect({{kBaseY, 8192, d, 1}});
        EXPECT_EQ(sounds_at().size(), 1u);
        EXPECT_EQ(model_value(), 0);
    }
    set_travel(32);                                   // the last travel that moves
    start(5, 0, kLevel, 0);
    expect({{kBaseY - 32, 8192, 32, 5}, {kBaseY - 32, 8192, 32, 1}});
}

TEST_F(CommandedRaise, ACommandMidMovementGoesOnFromTheTimer) {
    set_travel(256);
    set16(e + scene_entry_rec::base_pos + 2, -628);
    start(5, 128, kLevel, 2048);                      // raised again from half-way down
    expect({{-660, 3072, 160, 5}});
    set16(t + task_rec::step, 2);                     // lowered again from there
    expect({{-628, 1536, 128, 2}});
    start(5, 256, kLevel, 8192);                      // a raise at the raised rest
    expect({{-628, 8192, 256, 1}});
    start(2, 0, kLevel, 0);                           // a lowering at the lowered rest
    expect({{-628, 0, 0, 4}});
    EXPECT_TRUE(sounds_at().empty());
    // A zero divisor (a rise resumed below the floor with a travel under 32) divides as the
    // guest's div does: 0x2000 / 0 gives -1.
    set_travel(20);
    start(5, -64, kLevel, 100);
    expect({{-660, 99, -32, 5}});
}

TEST_F(CommandedRaise, NegativeTravelDividesByItsQuotientTowardZero) {
    set_travel(-40);                                  // -40 / 32 = -1
    start(5, -100, kLevel, 0);
    expect({{-532, -8192, -68, 5}});
    start(2, 100, kLevel, 0);
    expect({{-500, 12288, 68, 2}});
}

TEST_F(CommandedRaise, WithoutAModelOnlyTheEntryAndTaskMove) {
    set16(e + scene_entry_rec::model, -1);
    set_travel(64);
    start(5, 0, kLevel, 0);
    h.clear_records();
    for (int i = 0; i < 3; ++i) h.call(a04_commanded_raise, {t});
    EXPECT_EQ(y(), kBaseY - 64);
    EXPECT_EQ(get16(t + kLevel), 8192);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(model_level(), 0x55);
    EXPECT_EQ(model_value(), 0x55);
    EXPECT_TRUE(h.writes_in(svc->scene_models_base, svc->scene_models_base + 0x400).empty());
}

TEST_F(CommandedRaise, RestStepsDoNothing) {
    set_travel(256);
    for (int16_t s : {0, 1, 3, 4, 6, -1, 0x7FFF}) {
        start(s, 0, kLevel, 0);
        mark_writes();
        EXPECT_EQ(h.call(a04_commanded_raise, {t}), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

// ---- one-way rise ----
class RisingObject : public Raising {
protected:
    static constexpr uint32_t kLevel = task_rec::arg_0a;
    void expect(const std::vector<After>& rows) { expect_calls(a04_rising_object, kLevel, rows); }
    uint16_t flags() { return h.read16(e + scene_entry_rec::flags); }
    std::vector<std::pair<uint32_t, uint32_t>> sounds() const {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const auto& c : h.calls_to(res_play_sound)) v.push_back({c.a[0], c.a[1]});
        return v;
    }
};

TEST_F(RisingObject, RisesSixtyFourInTwoMovesAndFlagsTheEnd) {
    set_travel(64);
    h.write16(e + scene_entry_rec::flags, 0x1234);
    start(5, 0, kLevel, 0);
    expect({{-532, 4096, 32, 5}, {-564, 8192, 64, 5}});
    EXPECT_EQ(flags(), 0x1234);
    EXPECT_EQ(model_value(), 0x55);
    expect({{-564, 8192, 64, 1}});
    EXPECT_EQ(flags(), 0x9234) << "bit 15 beside the others";
    EXPECT_EQ(model_value(), 0);
    EXPECT_EQ(sounds(), (std::vector<std::pair<uint32_t, uint32_t>>{{0xAD, e}}));
    mark_writes();
    h.call(a04_rising_object, {t});                   // step 1: nothing
    EXPECT_EQ(writes_outside_stack(), 0u);
}

TEST_F(RisingObject, TheLevelClampIsASignedCompare) {
    set_travel(64);
    struct Case {
        int16_t from, to;
    };
    const Case cases[] = {{0, 4096}, {4096, 8192}, {4097, 8192}, {6000, 8192}, {0x7000, -32768}, {-8192, -4096}};
    for (const Case& c : cases) {
        set16(e + scene_entry_rec::base_pos + 2, kBaseY);
        start(5, 32, kLevel, c.from);                 // mid-rise: no sound
        h.call(a04_rising_object, {t});
        EXPECT_EQ(get16(t + kLevel), c.to) << c.from;
        EXPECT_EQ(model_level(), c.to);
    }
    EXPECT_TRUE(sounds().empty());
}

TEST_F(RisingObject, NegativeTravelDividesByItsQuotientTowardZero) {
    set_travel(-40);
    start(5, -100, kLevel, 0);
    expect({{-532, -8192, -68, 5}});
}

TEST_F(RisingObject, ShortTravelEndsAtOnceAndNoModelMeansNoModelWrites) {
    set16(e + scene_entry_rec::model, -2);
    for (int16_t d : {31, 0, -7}) {
        set_travel(d);
        h.write16(e + scene_entry_rec::flags, 0);
        start(5, 0, kLevel, 0);
        h.clear_records();
        expect({{kBaseY, 8192, d, 1}});
        EXPECT_EQ(flags(), 0x8000);
        EXPECT_TRUE(h.writes_in(svc->scene_models_base, svc->scene_models_base + 0x400).empty());
        EXPECT_EQ(sounds().size(), 1u) << d;
    }
}

TEST_F(RisingObject, EveryStepButFiveDoesNothing) {
    set_travel(64);
    for (int16_t s : {0, 1, 2, 3, 4, 6, -5, 0x7FFF}) {
        start(s, 0, kLevel, 0);
        mark_writes();
        EXPECT_EQ(h.call(a04_rising_object, {t}), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

// ---- proximity raise ----
constexpr uint32_t kWaitFor = 0x80142460, kRaise = 0x80142480, kWaitWhile = 0x80142584, kLower = 0x801425C8,
                   kIdleCase = 0x801426BC;
constexpr int16_t kHalfX = 40, kHalfZ = 60;
constexpr int16_t kCurX = 1000, kCurY = -200, kCurZ = 2000;

class ProximityRaise : public Raising {
protected:
    static constexpr uint32_t kLevel = task_rec::link;
    void SetUp() override {
        Raising::SetUp();
        // The overlay image's table: steps 0-3 cycle, 4 and 6 rest, 5 raises.
        const uint32_t table[proximity_step_count] = {kWaitFor, kRaise, kWaitWhile, kLower, kIdleCase, kRaise, kIdleCase};
        for (uint32_t i = 0; i < proximity_step_count; ++i) h.write32(ov_proximity_step_table + 4 * i, table[i]);
        set16(t + task_rec::arg_0e, kHalfX);
        set16(t + task_rec::arg_10, kHalfZ);
        set16(e + scene_entry_rec::cur_pos, kCurX);
        set16(e + scene_entry_rec::cur_pos + 2, kCurY);
        set16(e + scene_entry_rec::cur_pos + 4, kCurZ);
        set_travel(256);
        player(500, 500, 500);
    }
    void expect(const std::vector<After>& rows) { expect_calls(a04_proximity_raise, kLevel, rows); }
    void player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
    uint32_t inside() { return h.call(a04_player_box_test, {e, t + task_rec::arg_0e}); }
};

TEST_F(ProximityRaise, BoxTestIsStrictOnEveryAxis) {
    struct Case {
        int32_t dx, dy, dz;
        uint32_t in;
    };
    const Case cases[] = {
        {0, 0, 0, 1},
        {39, 0, 0, 1}, {40, 0, 0, 0}, {-39, 0, 0, 1}, {-40, 0, 0, 0},
        {0, 0, 59, 1}, {0, 0, 60, 0}, {0, 0, -59, 1}, {0, 0, -60, 0},
        {0, 255, 0, 1}, {0, 256, 0, 0}, {0, -255, 0, 1}, {0, -256, 0, 0},
        {39, -255, -59, 1},
        {0x10000, 0, 0, 0},   // the player's words are s32
    };
    for (const Case& c : cases) {
        player(kCurX + c.dx, kCurY + c.dy, kCurZ + c.dz);
        EXPECT_EQ(inside(), c.in) << c.dx << " " << c.dy << " " << c.dz;
    }
    set_travel(0);
    player(kCurX, kCurY, kCurZ);
    EXPECT_EQ(inside(), 0u) << "travel 0: no height inside";
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(ProximityRaise, PlayerInTheBoxStartsTheRiseAndLeavingLowersIt) {
    set16(m + scene_model_rec::level, 0);
    start(0, 77, kLevel, 0);
    expect({{kBaseY, 0, 77, 0}});                     // nobody there
    player(kCurX, kCurY, kCurZ);
    expect({{kBaseY, 0, 0, 1}});
    EXPECT_TRUE(sounds_at().empty());
    expect({{-564, 2048, 64, 1}, {-628, 4096, 128, 1}, {-692, 6144, 192, 1}, {-756, 8192, 256, 1},
            {-756, 8192, 256, 2}});
    EXPECT_EQ(sounds_at(), (std::vector<std::pair<uint32_t, uint32_t>>{{0xAD, e}}));
    EXPECT_EQ(model_value(), 0);
    expect({{-756, 8192, 256, 2}});                   // the player stays
    player(kCurX, kCurY, kCurZ + kHalfZ);
    h.clear_records();
    expect({{-756, 8192, 256, 3}});
    EXPECT_EQ(model_value(), -1);
    EXPECT_LT(write_seq(m + scene_model_rec::value_16), write_seq(t + task_rec::step));
    expect({{-692, 6144, 192, 3}, {-628, 4096, 128, 3}, {-564, 2048, 64, 3}, {-500, 0, 0, 3},
            {-500, 0, 0, 4}});                        // the player stands beyond the base z
    EXPECT_EQ(sounds_at(), (std::vector<std::pair<uint32_t, uint32_t>>{{0xAD, e}}));
}

TEST_F(ProximityRaise, TravelOfTwoHundredLeavesTheLevelAtTwo) {
    set_travel(200);
    start(1, 0, kLevel, 0);
    expect({{-564, 2730, 64, 1}, {-628, 5460, 128, 1}, {-692, 8190, 192, 1}, {-692, 8192, 200, 2}});
    set16(t + task_rec::step, 3);
    expect({{-628, 5462, 136, 3}, {-564, 2732, 72, 3}, {-500, 2, 8, 3}, {-500, 2, 0, 4}});
}

TEST_F(ProximityRaise, RaiseFromStepFiveEndsInSixAndLoweringPicksTheSideByZ) {
    start(5, 256, kLevel, 8192);
    expect({{kBaseY, 8192, 256, 6}});
    expect({{kBaseY, 8192, 256, 6}});                 // step 6 rests
    struct Case {
        int32_t player_z;
        int16_t step;
    };
    const Case cases[] = {{301, 4}, {300, 0}, {299, 0}, {-70000, 0}, {70000, 4}};  // base z 300
    for (const Case& c : cases) {
        player(0, 0, c.player_z);
        start(3, 0, kLevel, 0);
        h.call(a04_proximity_raise, {t});
        EXPECT_EQ(step_of(t), c.step) << c.player_z;
        EXPECT_EQ(get16(t + task_rec::timer), 0);
    }
}

TEST_F(ProximityRaise, NegativeTravelDividesByItsQuotientTowardZero) {
    set_travel(-70);                                  // -70 / 64 = -1
    start(1, -200, kLevel, 0);
    expect({{-564, -8192, -136, 1}});
    start(3, 100, kLevel, 0);
    expect({{-500, 8192, 36, 3}});
}

TEST_F(ProximityRaise, WithoutAModelTheLeavingWritesOnlyTheStep) {
    set16(e + scene_entry_rec::model, -1);
    start(2, 256, kLevel, 8192);
    mark_writes();
    h.call(a04_proximity_raise, {t});
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(writes_outside_stack(), 1u);
    EXPECT_EQ(model_value(), 0x55);
}

TEST_F(ProximityRaise, StepsOutsideTheTableAndTheIdleWordDoNothing) {
    player(kCurX, kCurY, kCurZ);
    for (int16_t s : {4, 6, 7, 8, -1, 0x7FFF}) {
        start(s, 0, kLevel, 0);
        mark_writes();
        EXPECT_EQ(h.call(a04_proximity_raise, {t}), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u) << s;
    }
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(ProximityRaise, ATableWordOutsideTheCasesLeavesForIt) {
    constexpr uint32_t kElsewhere = 0x80150000;
    h.write32(ov_proximity_step_table + 4 * 4, kElsewhere);
    bool reached = false;
    h.stand_in(
        kElsewhere,
        [&](Host& host) {
            reached = true;
            host.jump(kIdleCase);                         // back into the handler's return
        },
        "elsewhere");
    start(4, 0, kLevel, 0);
    h.call(a04_proximity_raise, {t});
    EXPECT_TRUE(reached);
}

}  // namespace
