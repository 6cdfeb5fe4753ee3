// area09's scene-entry sound cue task: sound 156 at the entry whenever its value is a cue value.
#include <cstdint>
#include <vector>

#include "guest/area09/catcher.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;

namespace {

class SceneCue : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area09");
        task = svc->place_task(0, scene_cue_task);
        entry = svc->scene_entry(3);
        h.write16(task + task_rec::entry, 3);
    }
    uint32_t task = 0, entry = 0;
};

TEST_F(SceneCue, ExportsTheHandlerWithItsReturnPoint) {
    expect_exports(*module, {scene_cue_task, {0x80140EA0}});
}

TEST_F(SceneCue, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x80140EA0, scene_cue_task, 0x80140EA0},      // the plain start: the plain entry's alone
        {scene_cue_task, 0x8013FAB4, scene_cue_task},      // another routine's return point
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

TEST_F(SceneCue, PlaysOnTheFourCueValuesOnly) {
    const struct {
        int16_t value;
        bool cue;
    } cases[] = {{1, true}, {61, true}, {161, true}, {221, true}, {0, false}, {2, false}, {60, false}, {62, false},
                 {160, false}, {162, false}, {220, false}, {222, false}, {-1, false}, {-221, false},
                 {static_cast<int16_t>(0x8001), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        h.write16(entry + scene_entry_rec::path_count, static_cast<uint16_t>(c.value));
        h.write16(task + task_rec::step, 0x7777);
        forget();
        EXPECT_EQ(h.call(scene_cue_task, {task}), 0u);
        const auto played = h.calls_to(res_play_sound_at);
        ASSERT_EQ(played.size(), c.cue ? 1u : 0u);
        if (c.cue) {
            EXPECT_EQ(played[0].a[0], 156u);
            EXPECT_EQ(played[0].a[1], entry);
        }
        EXPECT_TRUE(h.writes_in(0x80000000, 0x801FF000).empty()) << "writes nothing of its own";
    }
}

TEST_F(SceneCue, TheEntryIndexIsSigned) {
    const uint32_t table = h.read32(gv_main + main_rec::scene_entries);
    const uint32_t below = table - 2 * scene_entry_rec::size;
    h.write16(task + task_rec::entry, static_cast<uint16_t>(-2));
    h.write16(below + scene_entry_rec::path_count, 61);
    h.call(scene_cue_task, {task});
    const auto played = h.calls_to(res_play_sound_at);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].a[1], below);
}

}  // namespace
