// area13 as a whole over real frames, loaded alone on a synthetic overlay image (the sally
// actor's state table 0x80141150 and the column's tables 0x80141168 and 0x80141180 written by
// the test): the column's base in the actor table spawning its three segments and registering
// the shot routine, the sally actor, the carried blaster and a group of the carried splitting
// actor beside them, and the scene tasks in the task list (quarter-turn, contact, spinner, the
// two entry level tasks, the entry slide, the shuttle with the match-sound task on its entry,
// a vanishing and a staying sinking platform), all called by the actor library's frame driver
// in the same frames. The column wakes, spins, shoots and loses its segments one by one to its
// defeat events while the sally actor sallies, strikes and returns, the blaster's home patrol
// cues its heading jump and it blasts, the splitting actor goes from large through its mediums
// to a small that bursts, and the tasks run their cycles.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "guest/area13/carried_kinds.h"
#include "guest/area13/sally.h"
#include "guest/area13/tasks.h"
#include "tests/area11/splitter_fixture.h"
#include "tests/area13/column_fixture.h"
#include "tests/area13/sally_fixture.h"
#include "tests/area13/task_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a13test;

namespace {

constexpr uint32_t kBody = 0x801E0000;   // the body that strikes the segments
constexpr uint32_t kBodyId = 0x42;
constexpr uint32_t kIdle = 0x80170000;   // task 0 and the spinner's switch task
constexpr unsigned kBaseSlot = 0, kSallySlot = 4, kBlasterSlot = 5, kGroupSlot = 6;   // the group in 6 .. 10

class Area13Flow : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        write_sally_state_table(h);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-500));
        h.write16(kPlayerTouch, static_cast<uint16_t>(-1));
        place_column();
        place_sally();
        place_blaster();
        place_group();
        place_tasks();
        svc->set_actor_count(kGroupSlot + 5);
    }
    void place_column() {
        spawned_segments_struck_by(kBodyId, kBody);
        h.write8(gv_spawn_count, 3);
        base = svc->place(kBaseSlot, base_update, {.state = 0, .x = 500, .y = 0, .z = -700, .anim_table = base_anims});
    }
    void place_sally() {
        const uint32_t anims = svc->anim_table({{kIdleFirst, 13}, {kWalkFirst, kWalkLast}, {kStrikeFirst, kStrikeLast}});
        sally = svc->place(kSallySlot, a13_sally_root, {.state = 1, .x = 1000, .y = -40, .z = 2000, .anim_table = anims});
        h.write32(sally + actor_rec::path, kRoute);
        h.write8(sally + actor_rec::sound, 0xFF);
        set16(sally + actor_rec::home, 1000);
        set16(sally + actor_rec::home + 4, 2000);
        set16(sally + actor_rec::range, 600);
        const int16_t route[] = {1036, -40, 2000, 0, 1200, 0, 2000};   // three steps of 12 away
        for (unsigned i = 0; i < 7; ++i) set16(kRoute + 2 * i, route[i]);
        // the player near the point an actor tests (its home or its position) when the test
        // says so
        h.stand_in(res_test_player_near_point, [this](Host& host) { host.ret(near.count(host.arg(0)) ? 0 : 1); },
                   "res_test_player_near_point");
    }
    void place_blaster() {
        const uint32_t anims = svc->anim_table({{10, 20}, {30, 40}, {50, 60}, {70, 77}});
        blaster = svc->place(kBlasterSlot, area13::blaster_root,
                             {.state = 1, .x = -1200, .y = -50, .z = 3000, .anim_table = anims});
        set16(blaster + actor_rec::home, -1200);
        set16(blaster + actor_rec::home + 4, 3000);
        set16(blaster + actor_rec::radius, 0x3C);
        set16(blaster + actor_rec::range_b, 300);
        set16(blaster + actor_rec::work_d4, 0);
        // the resident patrol turns it as the test scripts it
        h.stand_in(res_patrol_actor_home, [this](Host& host) {
            host.write16(host.arg(0) + actor_rec::heading, next_heading);
        }, "res_patrol_actor_home");
    }
    // One placement group of the carried splitting actor: a large, two waiting mediums and two
    // waiting smalls; the resident trigger test fires for the actors the test wakes, once each.
    void place_group() {
        using namespace splittertest;
        const uint32_t a = svc->anim_table({{10, 40}, {40, 50}, {60, 70}});
        const uint8_t types[5] = {kLarge, kMedium, kMedium, kSmall, kSmall};
        for (unsigned i = 0; i < 5; ++i)
            group[i] = place_splitter(h, *svc, area11::splitter_root - area11::splitter_area13_shift, kGroupSlot + i,
                                      types[i], 0, 0, a);
        h.write16(group[0] + actor_rec::work_vec, 4096);
        h.stand_in(res_test_actor_trigger, [this](Host& host) { host.ret(woken.erase(host.arg(0)) ? 1u : 0u); },
                   "res_test_actor_trigger");
    }
    // The tasks as the scene sets them up: entries 1 .. 4 for the quarter-turn, the contact
    // and the spinner (switched by task 4), entries 5 .. 7 for the level tasks and the slide,
    // entry 9 for the staying platform.
    void place_tasks() {
        tasks = svc->place_task(0, kIdle);
        h.stand_in(kIdle, [](Host&) {}, "idle task");
        bind_entry_answers(*svc);
        eq = set_entry(1, 0, 0, 0x40, 0x100, 0x200, 0x80, 1);
        set_entry(2, 0, 0, 0, 50, 50, 50, 2);
        eb = set_entry(3, 400, 0, 0, 0, 0, 0, -1);
        tq = svc->place_task(2, a13test::quarter_turn);
        tc = svc->place_task(3, contact);
        set16(tq + task_rec::entry, 1);
        set16(tc + task_rec::entry, 2);
        set16(tc + task_rec::arg_0a, 3);
        sw = svc->place_task(4, kIdle);
        ts = svc->place_task(5, spinner);
        const int16_t spin_words[] = {4, 4, -1, 5, 30, 3, 2};
        const uint32_t spin_at[] = {task_rec::entry, task_rec::link, task_rec::arg_0a, task_rec::arg,
                                    task_rec::arg_0e, task_rec::arg_10, task_rec::work};
        for (unsigned i = 0; i < 7; ++i) set16(ts + spin_at[i], spin_words[i]);
        set16(ts + task_rec::work_16, 60);
        svc->scene_entry(4);
        h.write32(svc->scene_model(5), 0x801C7000);
        h.write32(0x801C7000, 3);
        h.write32(area13_tasks::spin_sound, 0xFFFFFFFF);

        ec = set_entry(5, 10, 20, 30, 1, 2, 3, -1);
        ep = set_entry(6, 0, 0, 0, 0, 0, 0, -1);
        ez = set_entry(7, 0, 0, 0, 0, 0, 40, 3);
        set16(ez + scene_entry_rec::cur_pos + 4, 500);
        tcy = tasks + task_rec::size * 6, tp = tasks + task_rec::size * 7;
        tz = svc->place_task(8, slide);
        set16(tcy + task_rec::entry, 5);
        set16(tp + task_rec::entry, 6);
        set16(tz + task_rec::entry, 7);
        for (uint32_t t : {tcy, tp}) {
            set16(t + task_rec::arg_0a, 60);
            set16(t + task_rec::arg, 9);
            set16(t + task_rec::arg_0e, 20);
            set16(t + task_rec::work, 1);
            set16(t + task_rec::work_14, 30);
        }
        set16(tp + task_rec::link, 1);
        set16(tz + task_rec::arg, 4);
        // the resident calls each level task's set-up once, then its step handler every frame
        h.call(cycling_setup, {tcy});
        h.call(pulse_setup, {tp});
        svc->place_task(6, cycling);
        svc->place_task(7, pulse);

        es = set_entry(9, 5000, -100, 0, 64, 40, 64, 4);
        set16(es + scene_entry_rec::cur_pos + 2, -100);
        tk = svc->place_task(9, sinking);
        int16_t sink_words[] = {9, 2, 3, 50, 1000, 1};
        const uint32_t sink_at[] = {task_rec::entry, task_rec::link, task_rec::arg_0a,
                                    task_rec::arg, task_rec::arg_0e, task_rec::arg_10};
        for (unsigned i = 0; i < 6; ++i) set16(tk + sink_at[i], sink_words[i]);
        ev = set_entry(11, -3000, -100, 0, 64, 40, 64, 7);
        set16(ev + scene_entry_rec::cur_pos + 2, -100);
        tv = svc->place_task(12, sinking);
        sink_words[0] = 11, sink_words[5] = 0;   // entry 11, not staying
        for (unsigned i = 0; i < 6; ++i) set16(tv + sink_at[i], sink_words[i]);
        for (unsigned k = 0; k < 8; ++k) h.write8(object_slot(k) + area13_tasks::object_slot_rec::kind, 0);

        // the shuttle on entry 10, out 0 -> 1000 in 10 steps and back in 10, then a jump point
        // that heads out again, with the match-sound task on the same entry
        esh = set_entry(10, 0, 0, 0, 0, 0, 0, 6);
        set16(esh + scene_entry_rec::flags, scene_mode_hold);
        const int16_t points[4][5] = {{1, 0, 5, 2}, {2, 1000, 5, 4}, {4, 0, 5, 5}, {5, 0, 0, 2}};
        for (const auto& p : points) {
            const uint32_t at = svc->path_point(static_cast<unsigned>(p[0]));
            set16(at, p[1]);
            set16(at + path_point_rec::duration, p[2]);
            set16(at + path_point_rec::next, p[3]);
        }
        set16(esh + scene_entry_rec::target, 2);
        tsh = svc->place_task(10, shuttle);
        set16(tsh + task_rec::entry, 10);
        set16(tsh + task_rec::arg, 5);
        tm = svc->place_task(11, match_sound);
        set16(tm + task_rec::entry, 10);
        set16(tm + task_rec::link, 1);
    }
    static uint32_t object_slot(unsigned k) {
        return area13_tasks::gv_object_slots + area13_tasks::object_slot_rec::size * k;
    }
    uint32_t set_entry(unsigned n, int16_t x, int16_t y, int16_t z, int16_t ex, int16_t ey, int16_t ez_, int16_t m) {
        const uint32_t e = svc->scene_entry(n);
        const int16_t w[6] = {x, y, z, ex, ey, ez_};
        for (int i = 0; i < 6; ++i) set16(e + 2 * i, w[i]);
        set16(e + scene_entry_rec::model, m);
        if (m >= 0) svc->scene_model(m);
        return e;
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t step_of(uint32_t t) { return s16(t + task_rec::step); }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }

    // One frame, the spinner's step and the cycling level recorded after it; the spinner's switch on frames 1 and 2 and the quarter
    // turn's trigger on frame 2 of the run; the second entry closing in on the contact's.
    void frame() {
        const unsigned k = svc->frames;
        if (k == 2) set16(eq + area13_tasks::entry_trigger_b, 1);
        if (k == 1) set16(tz + task_rec::step, 1);
        if (k == 2) set16(tp + task_rec::step, 1);
        set16(eb + 0, k < 10 ? 400 - 40 * static_cast<int32_t>(k) : 0);
        set16(sw + task_rec::step, k >= 1 && k <= 2 ? 1 : 0);
        svc->run_frame();
        spin_steps.push_back(step_of(ts));
        levels.push_back(s16(tcy + task_rec::work_16));
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    // A contact of link kind 11 with the body on the segment's begin-frame; `destroy` leaves
    // it no hit_timer and reports the hit bit too.
    void contact_frame(uint32_t segment, bool destroy) {
        h.write32(segment + actor_rec::link, kBodyId);
        if (destroy) h.write8(segment + actor_rec::hit_timer, 0);
        svc->report(segment, {.suspend = 0, .hit = destroy, .link_kind = 11});
        frame();
        h.write32(segment + actor_rec::link, 0);
    }

    uint32_t base = 0, sally = 0, blaster = 0, tasks = 0;
    uint32_t eq = 0, eb = 0, ec = 0, ep = 0, ez = 0, es = 0, ev = 0, esh = 0;
    uint32_t tq = 0, tc = 0, sw = 0, ts = 0, tcy = 0, tp = 0, tz = 0, tk = 0, tv = 0, tsh = 0, tm = 0;
    uint16_t next_heading = 0;
    std::set<uint32_t> near, woken;
    uint32_t group[5] = {};
    std::vector<int16_t> spin_steps, levels;
};

TEST_F(Area13Flow, ColumnSallyBlasterAndTasksLiveTogether) {
    // ---- the first frame: the base spawns three segments and registers the shot routine ----
    frame();
    ASSERT_EQ(svc->spawned.size(), 3u);
    const uint32_t seg[3] = {svc->spawned[0].actor, svc->spawned[1].actor, svc->spawned[2].actor};
    EXPECT_EQ(seg[0], actor_slot(1)) << "the segments take the free entries";
    EXPECT_EQ(svc->registered, std::vector<uint32_t>{column_shot_mover});
    EXPECT_EQ(h.read8(sally + actor_rec::hit_timer), 3u);
    for (uint32_t a : {base, sally, blaster}) EXPECT_EQ(h.read32(a + actor_rec::flags) & kSetUpDone, kSetUpDone);

    // ---- the blaster's home patrol: a heading jump of more than half a turn is cued ----
    next_heading = 3000;
    frame();
    EXPECT_EQ(sounds_of(*svc, blaster, area13::home_patrol_cue), 1u);
    EXPECT_EQ(s16(blaster + actor_rec::work_d4), 3000);

    // ---- the player near the column: it wakes, the segments follow; it spins and fires ----
    near.insert(base);
    until([&] { return state(base) == 2; }, 10, "the wake");
    until([&] { return state(base) == 3; }, 40, "the spin");
    frames(8);
    size_t live = 0;
    for (unsigned i = 0; i < 32; ++i) live += shot_life(i) != 0;
    EXPECT_EQ(live, 15u);

    // ---- the sally actor sallies (the player near its home), strikes on touch and goes back ----
    near.insert(sally);
    frame();
    near.erase(sally);
    EXPECT_EQ(state(sally), 2u);
    frame();
    uint32_t sally_sphere = 0;
    for (const auto& sp : svc->spheres)
        if (sp.actor == sally) sally_sphere = sp.body;
    ASSERT_NE(sally_sphere, 0u);
    svc->touching = {sally_sphere};
    frame();
    svc->touching.clear();
    EXPECT_EQ(state(sally), 3u);
    EXPECT_EQ(sounds_of(*svc, sally, sally_cry), 1u);
    until([&] { return state(sally) == 5; }, 30, "the route point");
    EXPECT_EQ(s32(sally + actor_rec::pos), 1036);

    // ---- the blaster, held while moving down, blasts and is removed ----
    h.write16(blaster + actor_rec::vel + 2, 4);
    svc->report(blaster, {1, false, -1});
    frame();
    EXPECT_EQ(state(blaster), 2u);
    until([&] { return !svc->live(kBlasterSlot); }, 40, "the blast's end");
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{blaster});

    // ---- the splitting actor's large hit: two mediums; the first, woken, hit again: a small
    // with a small of the group; the small woken touches something: its burst and removal ----
    svc->report(group[0], {0, true, -1});
    frame();
    EXPECT_EQ(h.read8(group[0] + actor_rec::type), splittertest::kMedium);
    woken = {group[0], group[1]};
    frames(2);
    EXPECT_EQ(state(group[0]), 1u);
    EXPECT_EQ(state(group[1]), 1u);
    h.write16(group[0] + actor_rec::work_vec, 0);
    h.write16(group[0] + actor_rec::work_vec + 4, 4096);
    svc->report(group[0], {0, true, -1});
    frame();
    EXPECT_EQ(h.read8(group[0] + actor_rec::type), splittertest::kSmall);
    EXPECT_EQ(args(res_link_actor_point, 0), (std::vector<uint32_t>{group[1], group[3]}));
    woken = {group[0]};
    frames(2);
    svc->touching = {h.read32(group[0] + actor_rec::sphere)};
    frame();
    svc->touching.clear();
    EXPECT_FALSE(svc->live(kGroupSlot));
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{blaster, group[0]}));

    // ---- the player touches the shuttle's entry: one trip out and back, with its sounds ----
    const size_t starts = h.calls_to(res_start_sound).size(), stops = h.calls_to(res_stop_sound).size();
    set16(kPlayerTouch, 10);
    frame();
    EXPECT_EQ(step_of(tsh), 3);
    EXPECT_EQ(h.read16(esh + scene_entry_rec::flags) & scene_mode_mask, 2u) << "travelling";
    until([&] { return step_of(tsh) == 0; }, 40, "the trip's end");
    EXPECT_EQ(h.calls_to(res_start_sound).size(), starts + 1);
    EXPECT_EQ(h.calls_to(res_stop_sound).size(), stops + 1);
    std::vector<uint32_t> at_entry;
    for (const CallRecord& c : h.calls_to(res_play_sound_at))
        if (c.a[1] == esh) at_entry.push_back(c.a[0]);
    EXPECT_EQ(at_entry, (std::vector<uint32_t>{area13_tasks::shuttle_stop_sound, area13_tasks::shuttle_stop_sound,
                                               area13_tasks::match_sound}))
        << "start, end, then the match task (later in the list) at the count of 1 the trip ends with";
    set16(kPlayerTouch, -1);

    // ---- an object of kind 4 comes to lie on the vanishing platform: it sinks and vanishes ----
    h.write8(object_slot(6) + area13_tasks::object_slot_rec::kind, 4);
    put3(object_slot(6) + area13_tasks::object_slot_rec::pos, -2990, -120, -20);
    until([&] { return step_of(tv) == 1; }, 2, "the object on the platform");
    until([&] { return step_of(tv) == 3; }, 30, "the platform gone");
    EXPECT_EQ(h.read16(ev + scene_entry_rec::flags) & 0x8000, 0x8000u) << "hidden";
    h.write8(object_slot(6) + area13_tasks::object_slot_rec::kind, 0);

    // ---- the player steps onto the staying platform; it sinks with its effects and stays ----
    h.write32(gv_player + actor_rec::pos, 5000);
    h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-100));
    h.write32(gv_player + actor_rec::pos + 8, 0);
    set16(kPlayerTouch, 9);
    until([&] { return step_of(tk) == 3; }, 30, "the platform down");
    EXPECT_EQ(s16(es + 2), -50) << "rest + depth";
    set16(kPlayerTouch, -1);

    // ---- the segments destroyed one by one: the column's defeat events ----
    for (uint32_t s : {seg[1], seg[0], seg[2]}) {
        until([&] { return col(column_rec::hit_wait) == 0 && col(column_rec::mode) == 0 && state(base) == 3; }, 120,
              "ready for a hit");
        contact_frame(s, true);
        frame();
        EXPECT_EQ(state(base), 5u);
    }
    until([&] { return state(base) == 3; }, 120, "the column idle again");
    EXPECT_EQ(spawn_count(), 0u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{blaster, group[0], seg[1], seg[0], seg[2]}));
    EXPECT_EQ(events(), (std::vector<uint32_t>{4, 3, 0, 7, 0x11, 0}));

    // ---- what the tasks did meanwhile ----
    EXPECT_EQ(step_of(tq), 2) << "the quarter turn done";
    EXPECT_EQ(s16(eq + 0x0A), 0x100);
    EXPECT_EQ(step_of(tc), 1);
    EXPECT_EQ(h.calls_to(res_model_at_point).size(), 2u) << "the contact once, both entries";
    EXPECT_EQ(h.calls_to(res_shake_camera).size(), 1u);
    EXPECT_EQ((std::vector<int16_t>(spin_steps.begin(), spin_steps.begin() + 12)),
              (std::vector<int16_t>{0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 0}));
    EXPECT_EQ((std::vector<int16_t>(levels.begin(), levels.begin() + 12)),
              (std::vector<int16_t>{30, 0, 0, 0, 0, 20, 40, 60, 60, 30, 0, 0}));
    EXPECT_EQ(step_of(tz), 2) << "the slide at its end";
    EXPECT_EQ(s16(ez + 4), 580);
    EXPECT_EQ(step_of(tp), 0) << "the pulse up and back down to idle";
    EXPECT_EQ(step_of(tk), 3) << "the platform stays";
    EXPECT_FALSE(svc->live(kBlasterSlot));
    EXPECT_TRUE(svc->live(kSallySlot));
    for (unsigned i = 1; i < 5; ++i) EXPECT_TRUE(svc->live(kGroupSlot + i)) << "the rest of the group lives on";
}

}  // namespace
