// area13's spinner task (0x8013FC64): speed-up, hold, slow-down, the sound, the effects,
// the angle, the matrix and the rate word.
#include "tests/area13/task_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

constexpr uint32_t kSpinSound = area13_tasks::spin_sound;
constexpr uint32_t kMatrixWord = 0x801C7000;   // the word M+0x00 points at

class Spinner : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        t = task(5);
        sw_a = task(6);
        sw_b = task(7);
        set16(t + task_rec::entry, 2);
        set16(t + task_rec::link, 6);
        set16(t + task_rec::arg_0a, 7);
        set16(t + task_rec::arg, 4);            // the model
        set16(t + task_rec::arg_0e, 36);        // top speed
        set16(t + task_rec::arg_10, 4);         // ramp length
        set16(t + task_rec::work, 2);           // hold
        set16(t + task_rec::work_16, 100);      // rate at top speed
        e = entry(2);
        m = model(4);
        h.write32(m + 0, kMatrixWord);
        h.write32(kMatrixWord, 0x13);
        h.write32(kSpinSound, 0xFFFFFFFF);
    }
    int16_t angle() { return get16(t + task_rec::work + 2); }
    int16_t rate() { return get16(e + area13_tasks::entry_rate); }
    // One call; the speed it used, read from the angle's change.
    int speed_of_call() {
        const int before = angle();
        run(spinner, t);
        int d = angle() - before;
        if (d < 0) d += 360;
        return d;
    }
    psxhost::Recorded<uint32_t> effect_kinds() const { return args_of(res_spawn_effect_group); }
    uint32_t t = 0, sw_a = 0, sw_b = 0, e = 0, m = 0;
};

TEST_F(Spinner, SpeedsUpHoldsAndSlowsDownWithSoundAndEffects) {
    set16(sw_a + task_rec::step, 1);
    EXPECT_EQ(speed_of_call(), 9);
    set16(sw_a + task_rec::step, 0);
    ASSERT_EQ(count(res_start_sound), 1u);
    EXPECT_EQ(last_arg(res_start_sound, 0), 1u);
    EXPECT_EQ(last_arg(res_start_sound, 1), 0xADu);
    const uint32_t handle = h.calls_to(res_start_sound).back().v0;
    EXPECT_EQ(h.read32(kSpinSound), handle);
    EXPECT_EQ(speed_of_call(), 18);
    EXPECT_EQ(speed_of_call(), 27);
    EXPECT_EQ(speed_of_call(), 36);
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(count(res_move_sound), 4u);
    EXPECT_EQ(speed_of_call(), 36) << "timer 5: full speed, no move or effect";
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(count(res_move_sound), 4u);
    EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>(4, 0xC9)));
    EXPECT_EQ(rate(), 100);
    EXPECT_EQ(speed_of_call(), 36);
    EXPECT_EQ(speed_of_call(), 36);
    EXPECT_EQ(speed_of_call(), 36) << "timer 3 passes the hold of 2";
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(get16(t + task_rec::timer), 4);
    for (int s : {27, 18, 9, 0}) EXPECT_EQ(speed_of_call(), s);
    EXPECT_EQ(count(res_move_sound), 8u) << "timer 0 still moves the sound";
    EXPECT_EQ(count(res_stop_sound), 0u);
    EXPECT_EQ(speed_of_call(), 0);
    EXPECT_EQ(step_of(t), 0);
    ASSERT_EQ(count(res_stop_sound), 1u);
    EXPECT_EQ(last_arg(res_stop_sound, 0), 0xADu);
    EXPECT_EQ(last_arg(res_stop_sound, 1), handle);
    EXPECT_EQ(h.read32(kSpinSound), 0xFFFFFFFFu);
    EXPECT_EQ(effect_kinds().size(), 4u + 3u + 4u);
    EXPECT_EQ(effect_kinds().back(), 0xC8u);
    const CallRecord move = h.calls_to(res_move_sound).back();
    EXPECT_EQ(move.arg(0), 0xADu);
    EXPECT_EQ(move.arg(2), 0x1000u);
    EXPECT_EQ(move.arg(3), m + scene_model_rec::pos);
    EXPECT_EQ(rate(), 0);
    EXPECT_EQ(speed_of_call(), 0) << "stopped";
    EXPECT_EQ(effect_kinds().size(), 11u);
}

TEST_F(Spinner, ASwitchCallHoldsFullSpeedAndTurnsASlowDownBack) {
    set16(t + task_rec::step, 2);
    set16(t + task_rec::timer, 2);
    set16(sw_b + task_rec::step, 1);
    EXPECT_EQ(speed_of_call(), 36);
    EXPECT_EQ(get16(t + task_rec::timer), 1) << "cleared, then counted";
    EXPECT_EQ(count(res_start_sound), 0u);

    for (uint32_t held : {7u, 0u}) {                   // handle 0 is a running sound
        SCOPED_TRACE(held);
        set16(t + task_rec::step, 3);
        set16(t + task_rec::timer, 2);
        h.write32(kSpinSound, held);
        EXPECT_EQ(speed_of_call(), 27);
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(t + task_rec::timer), 3);
        EXPECT_EQ(count(res_start_sound), 0u) << "a handle is held";
        EXPECT_EQ(h.read32(kSpinSound), held);
    }
}

TEST_F(Spinner, ANegativeSwitchIndexComparesTheRegisterLeftByTheCaller) {
    set16(t + task_rec::link, -1);
    set16(t + task_rec::arg_0a, -1);
    h.set_reg(reg::a2, 1);
    h.set_reg(reg::a3, 0);
    EXPECT_EQ(speed_of_call(), 9);
    h.set_reg(reg::a2, 0);
    h.set_reg(reg::a3, 1);
    EXPECT_EQ(speed_of_call(), 18);
    h.set_reg(reg::a3, 2);
    EXPECT_EQ(speed_of_call(), 27) << "no switch call: the speed-up goes on";
}

TEST_F(Spinner, TheEffectPointComesFromTwoDrawsOnEveryCall) {
    const uint16_t seeds[] = {0, 0xFFFF, 0x1234};
    for (uint16_t seed : seeds) {
        SCOPED_TRACE(seed);
        h.write16(gv_rand_seed, seed);
        set16(t + task_rec::step, 2);
        set16(t + task_rec::timer, 0);
        run(spinner, t);
        const uint16_t p = static_cast<uint16_t>(seed * 5 + 1), q = static_cast<uint16_t>(p * 5 + 1);
        EXPECT_EQ(h.read16(gv_rand_seed), q);
        const auto call = svc->stage->of(res_spawn_effect_group).back();
        EXPECT_EQ(call.points.at(0), (StageService::Point{3 * ((p >> 8) - 0x80) - 0x300, 3 * ((q >> 8) - 0x80) - 0xC00, 0x1400}));
        EXPECT_EQ(call.args[2], area13_tasks::spin_effect_params);
        EXPECT_EQ(call.args[3], 0u);
    }
    h.write16(gv_rand_seed, 9);
    set16(t + task_rec::step, 0);
    run(spinner, t);
    EXPECT_EQ(h.read16(gv_rand_seed), static_cast<uint16_t>((9 * 5 + 1) * 5 + 1)) << "stopped too";
}

TEST_F(Spinner, TheAngleWrapsAbove360AndBuildsTheMatrixForMode3) {
    struct Case {
        int16_t angle, speed_top;
        int16_t after;
        int16_t z;   // the matrix angle
    };
    const Case cases[] = {{350, 20, 10, 113}, {340, 20, 360, 4096}, {0, 90, 90, 1024}, {300, 61, 1, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        set16(t + task_rec::step, 2);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::arg_0e, c.speed_top);
        set16(t + task_rec::work + 2, c.angle);
        run(spinner, t);
        EXPECT_EQ(angle(), c.after);
        const CallRecord mat = h.calls_to(res_make_rot_matrix).back();
        EXPECT_EQ(mat.arg(1), h.read32(m + scene_model_rec::matrix));
        EXPECT_EQ(static_cast<int16_t>(h.read16(mat.arg(0) + 4)), c.z);
        EXPECT_EQ(h.read16(mat.arg(0)), 0u);
        EXPECT_EQ(h.read16(mat.arg(0) + 2), 0u);
    }
    const size_t built = count(res_make_rot_matrix);
    h.write32(kMatrixWord, 0x14);
    run(spinner, t);
    EXPECT_EQ(count(res_make_rot_matrix), built) << "mode 4: no matrix";
}

TEST_F(Spinner, TheRateWordScalesTheSpeedAndAZeroTopSpeedDividesByZero) {
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 1);
    run(spinner, t);
    EXPECT_EQ(rate(), 18 * 100 / 36);
    set16(t + task_rec::arg_0e, 0);
    set16(t + task_rec::step, 2);
    run(spinner, t);
    EXPECT_EQ(rate(), -1) << "0 / 0 gives the divide's -1";
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    set16(t + task_rec::arg_10, 0);
    set16(t + task_rec::arg_0e, 8);
    run(spinner, t);
    EXPECT_EQ(step_of(t), 2) << "timer 1 passes a ramp of 0";
}

TEST_F(Spinner, AStepOutsideZeroToThreeLeavesTheSpeedTheCallerHadInS2) {
    set16(t + task_rec::step, 4);
    h.set_reg(reg::s2, 5);
    EXPECT_EQ(speed_of_call(), 5);
    EXPECT_EQ(h.reg(reg::s2), 5u);
    EXPECT_EQ(count(res_spawn_effect_group), 0u);
    set16(t + task_rec::step, -1);
    h.set_reg(reg::s2, 7);
    EXPECT_EQ(speed_of_call(), 7);
}

}  // namespace
