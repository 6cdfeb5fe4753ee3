// area03's linked triggers: the chime, the event trigger and the collapse, each firing on a
// watched task found in step 1 and then following its scene entry.
#include <cstdint>
#include <vector>

#include "tests/area03/tasks_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a03test;

namespace {

class Linked : public EntryTaskTest {
protected:
    void SetUp() override {
        EntryTaskTest::SetUp();
        set16(t + task_rec::link, 5);
        set16(t + task_rec::arg_0a, 5);
        h.write16(e + scene_entry_rec::flags, 0xABC1);
        set16(m + scene_model_rec::value_16, 0x55);
        h.write32(kPlayState, 0x1234);
    }
    uint16_t flags() { return h.read16(e + scene_entry_rec::flags); }
    int16_t toggle() { return get16(m + scene_model_rec::value_16); }
};

TEST_F(Linked, Exports) {
    const Module& mod = *h.modules().front();
    expect_exports(mod, {a03_linked_chime, {0x80141C2C}});
    expect_exports(mod, {a03_linked_event, {0x80142100}});
    expect_exports(mod, {a03_linked_collapse, {0x8014227C, 0x80142284, 0x801423B4}});
}

TEST_F(Linked, EachFiresOnlyOnAWatchedStepOfExactlyOne) {
    const uint32_t handlers[] = {a03_linked_chime, a03_linked_event, a03_linked_collapse};
    for (uint32_t handler : handlers) {
        for (int16_t watched : {0, 2, -1, 1}) {
            SCOPED_TRACE(testing::Message() << std::hex << handler << std::dec << " watched " << watched);
            clear();
            set16(t + task_rec::step, 0);
            set16(task(5) + task_rec::step, watched);
            mark_writes();
            EXPECT_EQ(h.call(handler, {t}), 0u);
            if (watched != 1) {
                EXPECT_EQ(step_of(t), 0);
                EXPECT_EQ(writes_outside_stack(), 0u);
                EXPECT_TRUE(h.call_sequence().empty());
            } else {
                EXPECT_EQ(step_of(t), 1);
            }
        }
        // A negative index never fires.
        clear();
        set16(t + task_rec::step, 0);
        set16(t + task_rec::link, -1);
        set16(t + task_rec::arg_0a, -1);
        set16(task(5) + task_rec::step, 1);
        h.call(handler, {t});
        EXPECT_EQ(step_of(t), 0);
        set16(t + task_rec::link, 5);
        set16(t + task_rec::arg_0a, 5);
        // Steps beyond 1 do nothing.
        for (int16_t s : {2, 3, -1}) {
            set16(t + task_rec::step, s);
            set16(e + scene_entry_rec::path_count, 1000);
            mark_writes();
            clear();
            h.call(handler, {t});
            EXPECT_EQ(writes_outside_stack(), 0u);
            EXPECT_TRUE(h.call_sequence().empty());
        }
    }
}

TEST_F(Linked, ChimeSwitchesTheEntryToModeTwoAndChimesAtEveryMatch) {
    set16(task(5) + task_rec::step, 1);
    set16(t + task_rec::link, 9);              // the chime watches arg_0a, not link
    h.call(a03_linked_chime, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(flags(), 0xABC2u);
    EXPECT_EQ(toggle(), -1);
    EXPECT_TRUE(h.call_sequence().empty());
    set16(t + task_rec::arg_0e, 7);
    int chimes = 0;
    for (int16_t progress : {6, 7, 7, 8, -7}) {
        clear();
        set16(e + scene_entry_rec::path_count, progress);
        h.call(a03_linked_chime, {t});
        const auto s = of(res_play_sound_at);
        if (progress == 7) {
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0].args[0], a03_chime_sound);
            EXPECT_EQ(s[0].args[1], e);
            ++chimes;
        } else {
            EXPECT_TRUE(s.empty());
        }
        EXPECT_EQ(step_of(t), 1);
    }
    EXPECT_EQ(chimes, 2);
    // No model: the entry and the task still change.
    set16(e + scene_entry_rec::model, -1);
    set16(m + scene_model_rec::value_16, 0x55);
    set16(t + task_rec::step, 0);
    h.write16(e + scene_entry_rec::flags, 0x8003);
    h.call(a03_linked_chime, {t});
    EXPECT_EQ(toggle(), 0x55);
    EXPECT_EQ(flags(), 0x8002u);
    EXPECT_EQ(step_of(t), 1);
}

TEST_F(Linked, EventTriggerStartsItemZeroAndEndsAtTwiceItsParameter) {
    set16(task(5) + task_rec::step, 1);
    h.call(a03_linked_event, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(flags(), 0xABC2u);
    EXPECT_EQ(items(), std::vector<uint32_t>{0});
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(toggle(), 0x55);
    struct Case {
        int16_t half, progress;
        bool ends;
    };
    const Case cases[] = {{3, 5, false}, {3, 6, true}, {3, 7, true}, {-2, -5, false}, {-2, -4, true}, {0, 0, true}, {0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.half << " " << c.progress);
        set16(t + task_rec::step, 1);
        h.write16(e + scene_entry_rec::flags, 0xABC2);
        set16(t + task_rec::arg, c.half);
        set16(e + scene_entry_rec::path_count, c.progress);
        clear();
        h.call(a03_linked_event, {t});
        EXPECT_EQ(step_of(t), c.ends ? 2 : 1);
        EXPECT_EQ(flags(), c.ends ? 0xABC1u : 0xABC2u);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(Linked, CollapseSquashesTheModelOverItsCallsThenSetsBitFifteen) {
    set16(task(5) + task_rec::step, 1);
    set16(t + task_rec::arg, 4);                // C
    set16(t + task_rec::timer, 9);
    set16(e + scene_entry_rec::path_count + 2, 100);
    set16(e + scene_entry_rec::base_vec + 2, 555);
    h.call(a03_linked_collapse, {t});
    EXPECT_EQ(step_of(t), 1);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(svc->audio->played, std::vector<uint32_t>{a03_collapse_sound});
    EXPECT_EQ(items(), std::vector<uint32_t>{0});
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_play_sound, res_select_event_item}));
    // k = 3, 2, 1: y factors 3072, 2048, 1024 and heights 75, 50, 25; the fourth call ends.
    const int16_t factors[] = {3072, 2048, 1024};
    const int16_t heights[] = {75, 50, 25};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        clear();
        h.call(a03_linked_collapse, {t});
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 2), heights[i]);
        const auto sc = of(res_scale_instance_matrix);
        ASSERT_EQ(sc.size(), 1u);
        EXPECT_EQ(sc[0].points[0], (ActorService::Point{4096, factors[i], 4096}));
        EXPECT_EQ(sc[0].args[1], h.read32(m + scene_model_rec::matrix));
    }
    clear();
    h.call(a03_linked_collapse, {t});
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(toggle(), 0);
    EXPECT_EQ(flags(), 0xABC1u | 0x8000u);
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 2), 25) << "not rewritten by the last call";
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(Linked, CollapseOfOneCallOrLessAndWithoutAModel) {
    for (int16_t c : {1, 0, -3}) {
        SCOPED_TRACE(c);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::arg, c);
        set16(e + scene_entry_rec::base_vec + 2, 555);
        h.write16(e + scene_entry_rec::flags, 0x0001);
        clear();
        h.call(a03_linked_collapse, {t});
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(flags(), 0x8001u);
        EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 2), 555);
        EXPECT_TRUE(h.call_sequence().empty());
    }
    // Without a model the height still shrinks, negative values toward zero.
    set16(e + scene_entry_rec::model, -1);
    set16(m + scene_model_rec::value_16, 0x55);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 0);
    set16(t + task_rec::arg, 3);
    set16(e + scene_entry_rec::path_count + 2, -100);
    clear();
    h.call(a03_linked_collapse, {t});
    EXPECT_EQ(get16(e + scene_entry_rec::base_vec + 2), -66);
    EXPECT_TRUE(of(res_scale_instance_matrix).empty());
    h.call(a03_linked_collapse, {t});
    h.call(a03_linked_collapse, {t});
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(toggle(), 0x55);
}

}  // namespace
