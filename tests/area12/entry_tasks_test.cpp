// area12's entry-moving task handlers (0x801402A0 sets the position on every call, 0x80140350
// moves once when its entry is released), their guarded instance change (0x80140404) and
// their axis move (0x80140454), and the model-update task (0x80140714), area12 loaded alone.
#include <cstdint>
#include <vector>

#include "guest/area12/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/task_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

class Area12Tasks : public areatest::TaskTest {
protected:
    Area12Tasks() : TaskTest(PSX_MODULE_DIR "/area12.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        t = task(4);
        e = svc->scene_entry(3);
        set16(t + task_rec::entry, 3);
        set16(t + task_rec::link, a12_axis_y);
        set16(t + task_rec::arg, 21);          // the script
        set16(t + task_rec::arg_0e, 5);        // first setting
        set16(t + task_rec::arg_10, 6);        // second setting
        set16(e + scene_entry_rec::model, 2);
        set16(e, 1000);
        set16(e + 2, 2000);
        set16(e + 4, 3000);
    }
    std::vector<int16_t> pos() { return {get16(e), get16(e + 2), get16(e + 4)}; }
    std::vector<uint32_t> scripts() const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(res_start_script)) v.push_back(c.a[0]);
        return v;
    }
    // (instance address, setting) of each res_set_instance_state call.
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> instances() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the instance states set"};
        for (const CallRecord& c : h.calls_to(res_set_instance_state)) v.push_back({c.a[0], c.a[1]});
        return v;
    }
    uint32_t instance(unsigned n) { return h.read32(gv_scene_models) + 32 * n; }
    uint32_t t = 0, e = 0;
};

TEST_F(Area12Tasks, ExportTheirReturnPoints) {
    const Module& m = *h.modules().back();
    const ExportedRoutine routines[] = {
        {a12_entry_setter, {0x80140308, 0x80140324, 0x80140334}},
        {a12_entry_one_shot, {0x801403B4, 0x801403CC, 0x801403D8, 0x801403EC}},
        {a12_instance_change, {0x80140444}},
        {a12_axis_move, {}},
        {a12_model_update, {0x8014078C, 0x8014079C}},
    };
    for (const ExportedRoutine& r : routines) {
        expect_exports(m, r);
        expect_refusals(h, r);
    }
}

// The position parameter picks the step, the script, the setting and the direction; the whole
// action repeats on every call.
TEST_F(Area12Tasks, SetterMovesTowardThePositionItsParameterNames) {
    struct Case {
        int16_t position;
        int16_t step_before;
        int16_t step;
        std::vector<uint32_t> scripts;
        uint32_t setting;
        int16_t y;
    };
    const Case cases[] = {
        {0, 1, 0, {}, 5, 2000 - 128},
        {0, 0, 0, {}, 5, 2000 - 128},
        {5, 0, 1, {21}, 6, 2000 + 128},
        {-1, 7, 1, {21}, 6, 2000 + 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        set16(e + 2, 2000);
        set16(t + task_rec::arg_0a, c.position);
        set16(t + task_rec::step, c.step_before);
        h.clear_records();
        h.set_reg(reg::s1, 0x51);
        EXPECT_EQ(h.call(a12_entry_setter, {t}), 0u);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(scripts(), c.scripts);
        if (!c.scripts.empty()) {
            EXPECT_EQ(h.calls_to(res_start_script)[0].a[1], t);
        }
        EXPECT_EQ(instances(), (std::vector<std::pair<uint32_t, uint32_t>>{{instance(2), c.setting}}));
        EXPECT_EQ(pos(), (std::vector<int16_t>{1000, c.y, 3000}));
        EXPECT_EQ(h.reg(reg::s1), 0x51u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    // two calls with the same parameter: the script twice, the entry moved twice
    h.clear_records();
    set16(t + task_rec::arg_0a, 1);
    h.call(a12_entry_setter, {t});
    h.call(a12_entry_setter, {t});
    EXPECT_EQ(scripts(), (std::vector<uint32_t>{21, 21}));
    EXPECT_EQ(get16(e + 2), 2000 + 128 + 128 + 128);
}

// Either guard negative, or the entry without an instance: no instance change, the rest
// happens; axis codes other than 40, 41 and 51 leave the entry where it is.
TEST_F(Area12Tasks, GuardsAndAxesOfBothHandlers) {
    struct Case {
        const char* what;
        int16_t first, second, model, axis;
        bool changes;
        std::vector<int16_t> pos;   // after one call of each handler, +128 then +256
    };
    const Case cases[] = {
        {"x", 5, 6, 2, 41, true, {1000 + 384, 2000, 3000}},
        {"y", 5, 6, 2, 51, true, {1000, 2000 + 384, 3000}},
        {"z", 5, 6, 2, 40, true, {1000, 2000, 3000 + 384}},
        {"axis 42", 5, 6, 2, 42, true, {1000, 2000, 3000}},
        {"axis 39", 5, 6, 2, 39, true, {1000, 2000, 3000}},
        {"axis 0", 5, 6, 2, 0, true, {1000, 2000, 3000}},
        {"first setting -1", -1, 6, 2, 51, false, {1000, 2000 + 384, 3000}},
        {"second setting -1", 5, -1, 2, 51, false, {1000, 2000 + 384, 3000}},
        {"settings 0", 0, 0, 2, 51, true, {1000, 2000 + 384, 3000}},
        {"no instance", 5, 6, -1, 51, false, {1000, 2000 + 384, 3000}},
        {"instance 0", 5, 6, 0, 51, true, {1000, 2000 + 384, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(e, 1000);
        set16(e + 2, 2000);
        set16(e + 4, 3000);
        set16(t + task_rec::arg_0e, c.first);
        set16(t + task_rec::arg_10, c.second);
        set16(e + scene_entry_rec::model, c.model);
        set16(t + task_rec::link, c.axis);
        set16(t + task_rec::arg_0a, 1);
        set16(e + a12_entry_gate, 0);
        h.clear_records();
        h.call(a12_entry_setter, {t});     // step 1: +128
        set16(t + task_rec::step, 0);
        h.call(a12_entry_one_shot, {t});   // +256
        EXPECT_EQ(pos(), c.pos);
        EXPECT_EQ(scripts(), (std::vector<uint32_t>{21, 21}));
        EXPECT_EQ(h.calls_to(res_set_instance_state).size(), c.changes ? 2u : 0u);
        if (c.changes) {
            EXPECT_EQ(instances()[0], (std::pair<uint32_t, uint32_t>{instance(c.model), static_cast<uint32_t>(c.second)}));
            EXPECT_EQ(instances()[1], (std::pair<uint32_t, uint32_t>{instance(c.model), static_cast<uint32_t>(c.second)}))
                << "the one-shot sets the second position's setting";
        }
    }
}

// The component is read as a u16 and its low half stored: the move wraps.
TEST_F(Area12Tasks, AxisMoveWrapsModulo65536) {
    struct Case {
        int16_t start, step, amount, after;
    };
    const Case cases[] = {
        {32700, 1, 128, -32708}, {-32700, 0, 128, 32708}, {0, 0, 256, -256}, {-1, 1, 1, 0}, {5, 2, 0, 5}, {5, -1, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " step " << c.step << " by " << c.amount);
        set16(e + 2, c.start);
        set16(t + task_rec::step, c.step);
        h.clear_records();
        EXPECT_EQ(h.call(a12_axis_move, {t, e, static_cast<uint32_t>(c.amount)}), 0u);
        EXPECT_EQ(get16(e + 2), c.after);
        EXPECT_EQ(get16(e), 1000);
        EXPECT_EQ(get16(e + 4), 3000);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

// The guards and the index are the low halves of their registers, tested in the order a2,
// a3, index; the setting goes on sign-extended.
TEST_F(Area12Tasks, InstanceChangeTakesTheLowHalves) {
    struct Case {
        uint32_t index, setting, guard_a, guard_b;
        bool calls;
        uint32_t at_index, value;
    };
    const Case cases[] = {
        {3, 7, 0, 0, true, 3, 7},
        {0x10003, 0x1FFFF, 0x10000, 0x7FFF, true, 3, 0xFFFFFFFF},
        {3, 7, 0x8000, 0, false, 0, 0},
        {3, 7, 0, 0xFFFF, false, 0, 0},
        {0xFFFF, 7, 0, 0, false, 0, 0},
        {0x7FFF, 0x8000, 0xFFFF0000, 0, true, 0x7FFF, 0xFFFF8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.index << " " << c.guard_a << " " << c.guard_b);
        h.clear_records();
        EXPECT_EQ(h.call(a12_instance_change, {c.index, c.setting, c.guard_a, c.guard_b}), 0u);
        if (c.calls) {
            EXPECT_EQ(instances(), (std::vector<std::pair<uint32_t, uint32_t>>{{instance(c.at_index), c.value}}));
        } else {
            EXPECT_TRUE(h.call_sequence().empty());
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The one-shot waits at step 0 while its entry's +0x1E is negative, then does the whole
// action once: script, step 1, +256, the sound at the moved entry, the instance change.
TEST_F(Area12Tasks, OneShotFiresOnceWhenItsEntryIsReleased) {
    set16(e + a12_entry_gate, -1);
    set16(e + a12_entry_gate - 2, 0x7FFF);   // the word's low half does not count
    for (int i = 0; i < 3; ++i) h.call(a12_entry_one_shot, {t});
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(step_of(t), 0);
    set16(e + a12_entry_gate, 0);
    h.set_reg(reg::s0, 0x50);
    h.set_reg(reg::s1, 0x51);
    std::vector<int16_t> step_during_script;   // the script starts before the step is written
    h.stand_in(res_start_script, [&](Host& host) {
        step_during_script.push_back(static_cast<int16_t>(host.guest_read(host.arg(1) + task_rec::step, 2)));
        host.ret(0);
    }, "res_start_script");
    EXPECT_EQ(h.call(a12_entry_one_shot, {t}), 0u);
    EXPECT_EQ(step_during_script, (std::vector<int16_t>{0}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_start_script, a12_axis_move, res_play_sound_at,
                                                         a12_instance_change, res_set_instance_state}));
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(scripts(), (std::vector<uint32_t>{21}));
    const auto sound = h.calls_to(res_play_sound_at);
    EXPECT_EQ(sound[0].a[0], 0x75u);
    EXPECT_EQ(sound[0].a[1], e);
    ASSERT_EQ(svc->of(res_play_sound_at).size(), 1u);
    EXPECT_EQ(svc->of(res_play_sound_at)[0].points[0], (ActorService::Point{1000, 2256, 3000})) << "the moved position";
    EXPECT_EQ(instances(), (std::vector<std::pair<uint32_t, uint32_t>>{{instance(2), 6}}));
    EXPECT_EQ(h.reg(reg::s0), 0x50u);
    EXPECT_EQ(h.reg(reg::s1), 0x51u);
    // fired: nothing more at step 1 or any other non-zero step
    for (int16_t s : {1, 2, -1}) {
        set16(t + task_rec::step, s);
        h.clear_records();
        h.call(a12_entry_one_shot, {t});
        EXPECT_TRUE(h.call_sequence().empty()) << s;
        EXPECT_EQ(get16(e + 2), 2256);
    }
}

// The model update works only at step 1, on every call: the sound when the entry's vector
// stands at 85 or 189, then res_task_set_model with the task's +0x0A (s16, handed on as its
// sign-extended word) and the address of +0x0E.
TEST_F(Area12Tasks, ModelUpdateAtStepOneWithItsSoundAtTwoValues) {
    struct Case {
        int16_t step, vector;
        std::vector<uint32_t> calls;
        int16_t id = 9;   // task_rec +0x0A
    };
    const Case cases[] = {
        {0, 85, {}},
        {2, 189, {}},
        {-1, 85, {}},
        {1, 86, {res_task_set_model}},
        {1, 84, {res_task_set_model}},
        {1, 85, {res_play_sound_at, res_task_set_model}},
        {1, 189, {res_play_sound_at, res_task_set_model}},
        {1, 188, {res_task_set_model}},
        {1, 190, {res_task_set_model}},
        {1, -85, {res_task_set_model}},
        {1, 86, {res_task_set_model}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " vector " << c.vector << " id " << c.id);
        set16(t + task_rec::step, c.step);
        set16(e + a12_entry_vector, c.vector);
        set16(t + task_rec::arg_0a, c.id);
        h.clear_records();
        EXPECT_EQ(h.call(a12_model_update, {t}), 0u);
        EXPECT_EQ(h.call_sequence(), c.calls);
        EXPECT_EQ(step_of(t), c.step) << "never written";
        if (c.calls.empty()) continue;
        const auto set = h.calls_to(res_task_set_model);
        EXPECT_EQ(set[0].a[0], static_cast<uint32_t>(int32_t{c.id}));
        EXPECT_EQ(set[0].a[1], e);
        EXPECT_EQ(set[0].a[2], t + task_rec::arg_0e);
        if (c.calls.size() == 2) {
            EXPECT_EQ(h.calls_to(res_play_sound_at)[0].a[0], 0x9Cu);
            EXPECT_EQ(h.calls_to(res_play_sound_at)[0].a[1], e);
        }
    }
}

}  // namespace
