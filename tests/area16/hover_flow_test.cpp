// area16 over real frames, loaded alone: the main actor from its set-up through waiting, the
// rise, launches, route legs, a hurt and its death, with the effect list the set-up registers
// working its records frame by frame; the box field task through each push case and its sound
// near and far.
#include <cstdint>
#include <set>
#include <vector>

#include "tests/area16/hover_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace a16test;

namespace {

namespace fx = ov16_effect_rec;

class HoverFlow : public HoverTest {
protected:
    void SetUp() override {
        HoverTest::SetUp();
        ActorService::Placement p;
        p.y = -1000;
        p.anim_table = anims;
        actor = svc->place(0, a16_root, p);
        h.write32(actor + actor_rec::path, kRoute);
        h.write8(actor + actor_rec::sound, 0xFF);
        h.write16(actor + actor_rec::spawn_param, 3);
        h.write8(actor + actor_rec::flag_8e, 1);
        set16(actor + a16_home_y, -1000);
        for (unsigned i = 0; i < 3; ++i) route_point(i, static_cast<int16_t>(3000 * i), -1000, 0);
        set_player(0, 0, 9000);
        svc->otherwise[res_test_player_near] = 0;
        h.write32(gv_main + main_rec::frame_count, 1);
        h.log_calls(true);
    }
    // One resident frame; from the legs on the resident program advances the animation.
    void frame() {
        svc->run_frame();
        if (svc->live(0) && state() >= 6) step_anim_held(h, actor);
        for (unsigned i = 0; i < ov16_effect_count; ++i) {
            const uint8_t s = h.read8(ov16_effect_list + fx::size * i + fx::state);
            states_seen.insert(s);
            if (s >= 2) drawn_records.insert(i);
        }
    }
    unsigned until(uint8_t st, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, [this, st] { return state() == st; }, limit, what);
    }
    std::set<uint8_t> states_seen;
    std::set<unsigned> drawn_records;
};

TEST_F(HoverFlow, FromWaitingToDeath) {
    frame();
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{a16_effect_list}));
    EXPECT_EQ(pos(1), -304) << "placed 696 lower";
    EXPECT_EQ(flags() & 0x8, 0x8u);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(state(), 1u) << "the player is far";

    // near and higher: the rise, 16 frames
    svc->otherwise[res_test_player_near] = 1;
    set_player(0, -5000, 500);
    until(2, 3, "the rise");
    EXPECT_EQ(loops_started(*svc).size(), 1u);
    EXPECT_EQ(until(3, 20, "settling"), 16u);
    EXPECT_EQ(pos(1), -304 - 952);
    until(4, 40, "launching");

    // launching: a pair of records on frame first + 13, launched with the owner's sound
    const size_t sounds_before = sounds_of(*svc, actor, 143);
    until(5, 80, "preparing a leg");
    EXPECT_EQ(sounds_of(*svc, actor, 143) - sounds_before, 2u);
    EXPECT_TRUE(states_seen.count(2));
    // the leg begins in the same frame: keep-away (the player is near)
    frame();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 7u);
    EXPECT_EQ(flags() & 0x40, 0x40u);
    until(7, 30, "gliding");
    EXPECT_EQ(anim(), 8u);
    const int32_t x0 = pos(0);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_NE(pos(0), x0) << "the glide moves it";
    svc->otherwise[res_actor_test_area] = 1;
    until(8, 3, "braking");
    EXPECT_EQ(anim(), 9u);
    svc->otherwise[res_actor_test_area] = 0;
    until(4, 30, "back to launching");

    // the records fly and fade out meanwhile, each drawn while it lives
    frames_until([this] { frame(); },
                 [this] {
                     for (unsigned i = 0; i < ov16_effect_count; ++i)
                         if (h.read8(ov16_effect_list + fx::size * i + fx::state)) return false;
                     return true;
                 },
                 60, "records freed");
    EXPECT_TRUE(states_seen.count(3));
    EXPECT_GE(svc->stage->of(res_emit_from_table).size(), 2u);

    // a kind-0xB contact: hurt
    const uint32_t hitter = svc->bodies->body(20);
    h.write16(hitter + body_rec::class_a, 0x0C00);
    svc->stage->named_bodies[0x42] = hitter;
    h.write32(actor + actor_rec::link, 0x42);
    svc->report(actor, {0, false, 11});
    until(9, 2, "hurt");
    EXPECT_EQ(h.read8(actor + actor_rec::hit_mark), 20u);
    svc->report(actor, {0, false, 0});
    until(6, 40, "a new leg");
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 60u);
    // immune for 60 frames: a contact now is ignored
    svc->report(actor, {0, false, 11});
    frame();
    EXPECT_NE(state(), 9u);

    // the last hit: the resident program has counted the hits down
    h.write8(actor + actor_rec::hit_timer, 0);
    for (int i = 0; i < 60; ++i) svc->report(actor, {0, false, 11});
    until(10, 70, "dying");
    svc->reports.clear();
    svc->report(actor, {0, false, 0});                 // no contact from here on (one would re-arm the timer)
    EXPECT_EQ(anim(), 1u);
    frames_until([this] { frame(); }, [this] { return !svc->live(0); }, 70, "removed");
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
    EXPECT_EQ(sounds_of(*svc, actor, 110), 1u);
    EXPECT_EQ(h.calls_to(res_note_actor_defeat).size(), 1u);
    // The particle routines area16 carries, reached from the damage effects and the dying state.
    for (uint32_t carried : {0x8013D73Cu, 0x8013D8A8u, 0x8013D840u, 0x8013DAC8u, 0x8013D9A8u})
        EXPECT_FALSE(h.calls_to(carried).empty()) << std::hex << carried;
    EXPECT_FALSE(h.calls_to(a16_loop_off).empty());
    const size_t roots = h.call_count(a16_root);
    frame();
    EXPECT_EQ(h.call_count(a16_root), roots) << "out of play";
}

// The box field over frames: the player walked through the box hits each push case; the host
// resumes the push at the case blocks; the sound starts near, follows and stops far.
class BoxFlow : public HoverTest {
protected:
    void SetUp() override {
        HoverTest::SetUp();
        task = svc->place_task(0, a16_box_task);
        const uint32_t e = svc->scene_entry(0);
        set16(task + task_rec::entry, 0);
        set16(e, 0);
        set16(e + 2, 0);
        set16(e + 4, 0);
        set16(task + task_rec::arg_0a, 1000);
        set16(task + task_rec::arg, 600);
        set16(task + task_rec::arg_0e, 1000);
        set16(task + task_rec::work_16, -1);
    }
    uint32_t task = 0;
};

TEST_F(BoxFlow, PushCasesAndSound) {
    struct Step {
        int16_t kind;
        int32_t x, z;
        uint32_t block;
        int16_t push_x, push_z;
    };
    const Step steps[] = {
        {5, 300, 0, a16_push_px, 4096, 0}, {5, -300, 0, a16_push_nx, -4096, 0}, {6, 0, 300, a16_push_pz, 0, 4096},
        {6, 0, -300, a16_push_nz, 0, -4096}, {4, 0, 0, a16_push_away, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind * 1000 + s.x + s.z);
        set16(task + task_rec::link, s.kind);
        set_player(s.x, 100, s.z);                     // inside: y between 256 - 600 and 256
        svc->bodies->links.clear();
        svc->bodies->reset();
        h.clear_records();
        svc->run_frame();
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        const uint32_t b = svc->bodies->links[0].body;
        if (s.block != a16_push_away) {
            EXPECT_EQ(s16(b + body_rec::push), s.push_x);
            EXPECT_EQ(s16(b + body_rec::push + 4), s.push_z);
        } else {
            EXPECT_EQ(s16(b + body_rec::push + 2), -4096) << "away from the base point 256 below";
            EXPECT_EQ(s16(b + body_rec::radius), 1000);
        }
    }
    EXPECT_EQ(svc->audio->loops_started.size(), 1u) << "started once, then moved";
    EXPECT_GE(svc->of(res_move_sound).size(), 4u);
    set_player(0, 0, 5000);                            // 5000 from S: far
    svc->run_frame();
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u);
    EXPECT_EQ(s16(task + task_rec::work_16), -1);
    svc->run_frame();
    EXPECT_EQ(svc->audio->loops_stopped.size(), 1u) << "stopped once";
    set_player(0, 0, 4000);
    svc->run_frame();
    EXPECT_EQ(svc->audio->loops_started.size(), 2u) << "near again";
}

}  // namespace
