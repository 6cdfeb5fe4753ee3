// area11's delayed mode switch task 0x80140ED4 (task_rec T, its scene entry E): step 0
// counts T.timer past the delay T.link, then marks E's scene model and puts E in mode 2;
// step 1 emits the effect 0x801414C8 + 12 x T +0x0A and sounds 0x4D, 0x5F at E on every call
// in which E +0x32 equals 2 x T +0x0C + 1.
#include <cstdint>
#include <vector>

#include "tests/area11/task_fixture.h"

using namespace psxhost;
using namespace a11test;

namespace {

constexpr int16_t kEntry = 6, kModel = 1;

class ModeSwitch : public A11TaskTest {
protected:
    void SetUp() override {
        A11TaskTest::SetUp();
        t = task(4);
        e = entry(kEntry);
        m = model(kModel);
        set16(t + task_rec::entry, kEntry);
        set16(e + scene_entry_rec::model, kModel);
        set16(e + scene_entry_rec::flags, 0x8011);
        set16(m + scene_model_rec::flag_16, 0);
        set16(e + 0, 40);
        set16(e + 2, -60);
        set16(e + 4, 80);
    }
    void start(int16_t step, int16_t counter, int16_t delay) {
        set16(t + task_rec::step, step);
        set16(t + task_rec::timer, counter);
        set16(t + task_rec::link, delay);
    }
    uint32_t t = 0, e = 0, m = 0;
};

TEST_F(ModeSwitch, ExportsItsReturnPoints) {
    const ExportedRoutine mode_switch = {a11_mode_switch, {0x80140FC8, 0x80140FD4, 0x80140FE0}};
    expect_exports(module(), mode_switch);
    expect_refusals(h, mode_switch);
}

// The switch comes in the call whose counter passes the delay; until then only the counter
// moves.
TEST_F(ModeSwitch, SwitchesOnceTheCounterPassesTheDelay) {
    struct Case {
        int16_t counter, delay;
        int calls;                // the call that switches
    };
    for (const Case c : {Case{0, 0, 1}, Case{0, 3, 4}, Case{5, 3, 1}, Case{-2, 0, 3}, Case{0, -1, 1}, Case{32767, 32767, 0}}) {
        SCOPED_TRACE(testing::Message() << c.counter << " / " << c.delay);
        start(0, c.counter, c.delay);
        set16(e + scene_entry_rec::flags, 0x8011);
        set16(m + scene_model_rec::flag_16, 0);
        for (int call = 1; call <= 5; ++call) {
            SCOPED_TRACE(call);
            h.clear_records();
            EXPECT_EQ(h.call(a11_mode_switch, {t}), 0u);
            const bool switched = c.calls > 0 && call >= c.calls;
            EXPECT_EQ(step_of(t), switched ? 1 : 0);
            EXPECT_EQ(h.read16(e + scene_entry_rec::flags), switched ? 0x8012u : 0x8011u) << "only the low four bits";
            EXPECT_EQ(get16(m + scene_model_rec::flag_16), switched ? -1 : 0);
            if (!switched || call == c.calls) {
                EXPECT_EQ(get16(t + task_rec::timer), static_cast<int16_t>(c.counter + call));
            }
            EXPECT_TRUE(h.call_sequence().empty());
            if (switched) break;
        }
    }
}

// Without a scene model only the model write is skipped.
TEST_F(ModeSwitch, NoModelStillSwitches) {
    set16(e + scene_entry_rec::model, -1);
    set16(e + scene_entry_rec::flags, 0xFFFF);
    start(0, 0, 0);
    mark_writes();
    h.call(a11_mode_switch, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xFFF2u);
    EXPECT_EQ(get16(m + scene_model_rec::flag_16), 0);
    EXPECT_EQ(writes_outside_stack(), 3u) << "the counter, the step and the flags";
}

// Step 1: the effect and both sounds, in that order, whenever E +0x32 is 2n + 1.
TEST_F(ModeSwitch, EffectsWhileTheEntryWordMatches) {
    struct Case {
        int16_t n, word;
        bool fires;
    };
    const Case cases[] = {{2, 5, true}, {2, 4, false}, {2, 6, false}, {-1, -1, true}, {0, 1, true}, {0, 0, false}, {-1, 1, false}};
    set16(t + task_rec::arg_0a, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " word " << c.word);
        h.clear_records();
        start(1, 0, 0);
        set16(t + task_rec::arg, c.n);
        set16(e + scene_entry_rec::path_count, c.word);
        mark_writes();
        EXPECT_EQ(h.call(a11_mode_switch, {t}), 0u);
        EXPECT_EQ(writes_outside_stack(), 0u);
        EXPECT_EQ(step_of(t), 1);
        if (c.fires) {
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_emit_effect_at, res_play_sound_at, res_play_sound_at}));
            expect_calls(h.calls_to(res_emit_effect_at), {{res_emit_effect_at, {e, ov_switch_effects + 3 * 12}}});
            expect_calls(h.calls_to(res_play_sound_at), {{res_play_sound_at, {0x4D, e}}, {res_play_sound_at, {0x5F, e}}});
        } else {
            EXPECT_TRUE(h.call_sequence().empty());
        }
    }
    // Every matching call fires again.
    h.clear_records();
    set16(t + task_rec::arg, 2);
    set16(e + scene_entry_rec::path_count, 5);
    for (int i = 0; i < 3; ++i) h.call(a11_mode_switch, {t});
    EXPECT_EQ(h.calls_to(res_emit_effect_at).size(), 3u);
}

// Steps other than 0 and 1 leave everything.
TEST_F(ModeSwitch, OtherStepsDoNothing) {
    for (int16_t step : {2, 3, -1, 0x100}) {
        SCOPED_TRACE(step);
        start(step, 0, 0);
        set16(e + scene_entry_rec::path_count, 1);
        h.clear_records();
        mark_writes();
        EXPECT_EQ(h.call(a11_mode_switch, {t}), 0u);
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

}  // namespace
