// area12 as a whole over real frames, loaded alone on a synthetic overlay image (the turret's
// state table 0x80141370 written by the test): the pop-up turret and the blaster in one actor
// table from their set-ups on, the shot routine the turret's set-up registers, the orbit view
// as the camera controller and the four task handlers in the task list, all called by the
// actor library's frame driver in the same frames. The turret rises, lobs a shell that ends on
// the floor and is destroyed by its fifth hit while the blaster patrols, is held, blasts and
// is removed; the view and the tasks keep their own pace beside them.
#include <cstdint>
#include <functional>
#include <vector>

#include "guest/area12/blaster.h"
#include "guest/area12/tasks.h"
#include "tests/area02/turret_fixture.h"
#include "tests/support/frames_until.h"

namespace turrettest {
namespace {

constexpr uint32_t kOrbit = 0x8013D148;
constexpr uint32_t kShotRoutine = 0x8013DA0C;
constexpr uint32_t kIdle = 0x80170000;   // task 0, never run by the frame driver's list
constexpr unsigned kTurretSlot = 0, kBlasterSlot = 3;
constexpr uint32_t kPlayState = gv_main + main_rec::play_state;
constexpr uint32_t kEventWord = gv_main + main_rec::event_word;

class Area12Flow : public TurretTest {
protected:
    void SetUp() override {
        load(kArea12, true);
        svc->anim_step = ActorService::AnimStep::Hold;
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 1000; };
        svc->otherwise[res_test_player_in_view] = 1;
        svc->otherwise[res_test_player_near] = 1;
        svc->stage->body_class[3] = 0x0801;
        set_player(2000, 1000, 0);
        // the player's matrix the view reads: forward (0, 0, 1), up (0, 1, 0)
        h.write16(gv_player + actor_rec::work_vec + 4, 4096);
        h.write16(gv_player + 0x68 + 2, 4096);

        turret_ = svc->place(kTurretSlot, at(turret_root), {.state = 0, .x = 0, .y = 1000, .z = 0, .anim_table = anims_});
        h.write16(turret_ + actor_rec::home + 2, 1000);
        h.write16(turret_ + actor_rec::link, 3);
        h.write8(turret_ + actor_rec::sound, 0xFF);

        const uint32_t blaster_anims = svc->anim_table({{10, 20}, {30, 40}, {50, 60}, {70, 77}});
        blaster = svc->place(kBlasterSlot, area12::blaster_root,
                             {.state = 1, .x = -1200, .y = -50, .z = 3000, .anim_table = blaster_anims});
        h.write16(blaster + actor_rec::home, static_cast<uint16_t>(-1200));
        h.write16(blaster + actor_rec::home + 4, 3000);
        h.write16(blaster + actor_rec::radius, 0x3C);
        h.write16(blaster + actor_rec::range_b, 300);
        h.stand_in(res_patrol_actor_home, [this](Host&) { ++patrols; }, "res_patrol_actor_home");

        camera = svc->set_camera(kOrbit);
        h.write32(camera + camera_rec::angle_offset, 100);

        tasks = svc->place_task(0, kIdle);
        h.stand_in(kIdle, [](Host&) {}, "idle task");
        place_tasks();
    }
    // The four tasks as the scene sets them: the setter moving entry 1 along z every frame,
    // the one-shot on entry 2 held back by its gate, the event trigger on task 5's counter and
    // the model update on entry 4, started from outside.
    void place_tasks() {
        setter = svc->place_task(1, a12_entry_setter);
        one_shot = svc->place_task(2, a12_entry_one_shot);
        trigger = svc->place_task(3, a12_event_trigger);
        model = svc->place_task(4, a12_model_update);
        e1 = svc->scene_entry(1), e2 = svc->scene_entry(2), e4 = svc->scene_entry(4);
        set16(setter + task_rec::entry, 1);
        set16(setter + task_rec::link, a12_axis_z);
        set16(setter + task_rec::arg_0a, 1);
        set16(setter + task_rec::arg, 30);
        set16(setter + task_rec::arg_10, 2);
        set16(e1 + scene_entry_rec::model, -1);
        set16(one_shot + task_rec::entry, 2);
        set16(one_shot + task_rec::link, a12_axis_x);
        set16(one_shot + task_rec::arg, 31);
        set16(one_shot + task_rec::arg_10, 3);
        set16(e2 + scene_entry_rec::model, 1);
        set16(e2 + a12_entry_gate, -1);
        set16(trigger + task_rec::link, 5);
        set16(trigger + task_rec::arg_0a, 2);
        set16(trigger + task_rec::arg, 2);
        set16(trigger + task_rec::arg_0e, 40);
        set16(trigger + task_rec::arg_10, 41);
        set16(model + task_rec::entry, 4);
        set16(model + task_rec::arg_0a, 7);
        h.write32(kPlayState, 1);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }

    // One frame and what every frame shows: the setter moves entry 1 by 128 and the view is
    // called once with its record.
    void frame() {
        const int16_t z = get16(e1 + 4);
        const size_t views = h.calls_to(res_orbit_camera_begin).size();
        svc->run_frame();
        EXPECT_EQ(get16(e1 + 4), static_cast<int16_t>(z + a12_setter_amount)) << "frame " << svc->frames;
        EXPECT_EQ(h.calls_to(res_orbit_camera_begin).size(), views + 1);
        distance.push_back(static_cast<int32_t>(h.read32(camera + camera_rec::distance)));
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    unsigned shells() {
        unsigned n = 0;
        const uint32_t shots = carrier.models - (gv_extra_models - gv_shots);
        for (unsigned i = 0; i < shot_count; ++i) n += h.read16(shots + shot_rec::size * i + shot_rec::age) != 0;
        return n;
    }
    void hit_turret(unsigned frames) {
        svc->report(turret_, {.link_kind = 0xB});
        svc->report(turret_, {.link_kind = 0});
        for (unsigned i = 0; i < frames; ++i) frame();
    }

    uint32_t turret_ = 0, blaster = 0, camera = 0, tasks = 0;
    uint32_t setter = 0, one_shot = 0, trigger = 0, model = 0, e1 = 0, e2 = 0, e4 = 0;
    unsigned patrols = 0;
    psxhost::Recorded<int32_t> distance{"the view distances after each frame"};
};

TEST_F(Area12Flow, TurretBlasterViewAndTasksInTheSameFrames) {
    // ---- the first frame: every set-up; the turret registers the shot routine ----
    frame();
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{kShotRoutine}));
    EXPECT_EQ(h.read32(blaster + actor_rec::flags) & 8u, 8u);
    EXPECT_EQ(state(turret_), 0u);
    EXPECT_EQ(state(blaster), 1u);
    EXPECT_EQ(get16(e2), 0) << "the one-shot held back";

    // ---- event 1 raises the turret in 69 frames; the blaster patrols every frame meanwhile ----
    h.write8(turret_ + actor_rec::event, 1);
    EXPECT_EQ(until([this] { return state(turret_) == 3; }, 100, "the rise"), 69u);
    EXPECT_EQ(patrols, svc->frames) << "one patrol step a frame";
    EXPECT_EQ(distance.back(), 1021) << "the view settled meanwhile";
    ASSERT_FALSE(home_fx->calls.empty());
    EXPECT_EQ(home_fx->calls.front().actor, turret_);

    // ---- the one-shot released and the model task started while the turret lobs a shell ----
    set16(e2 + a12_entry_gate, 0);
    set16(model + task_rec::step, 1);
    set16(e4 + a12_entry_vector, a12_model_sound_at_a);
    const size_t lobs = h.calls_to(carrier.launch).size();
    until([&] { return h.calls_to(carrier.launch).size() > lobs; }, 200, "a lob");
    EXPECT_EQ(state(turret_), 4u);
    EXPECT_EQ(shells(), 1u);
    EXPECT_EQ(get16(e2), a12_one_shot_amount) << "moved once";
    until([this] { return shells() == 0; }, 200, "the shell's end");
    EXPECT_EQ(svc->effects->spawned.back().kind, 0x102u) << "the shell's burst on the floor";
    EXPECT_GE(svc->effects->spawned.back().y, 1000);

    // ---- the blaster, held while moving down, blasts in its eight steps and is removed ----
    h.write16(blaster + actor_rec::vel + 2, 4);
    svc->report(blaster, {1, false, -1});
    frame();
    EXPECT_EQ(state(blaster), 2u);
    until([this] { return !svc->live(kBlasterSlot); }, 40, "the blaster's removal");
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{blaster}));
    expect_calls(h.calls_to(res_note_actor_defeat), {{res_note_actor_defeat, {blaster}}});
    const size_t contacts = h.calls_to(area12::blaster_contact).size();

    // ---- five counted hits on the turret: four recoils, then its fall to the wreck ----
    for (int left = 4; left >= 1; --left) {
        SCOPED_TRACE(left);
        until([this] { return state(turret_) == 3; }, 200, "watching");
        hit_turret(2);
        EXPECT_EQ(h.read8(turret_ + actor_rec::hit_timer), left);
    }
    until([this] { return state(turret_) == 3; }, 200, "watching");
    hit_turret(1);
    EXPECT_EQ(state(turret_), 6u);
    until([this] { return state(turret_) == 7; }, 200, "the wreck");
    EXPECT_EQ(pos_y(turret_), 996) << "the wreck 4 above its lowered level";

    // ---- the counter past the trigger's limit with event word 8, then 0: the play state ----
    set16(tasks + task_rec::size * 5 + task_rec::work_16, 3);
    h.write16(kEventWord, 8);
    frame();
    h.write16(kEventWord, 0);
    frame();
    EXPECT_EQ(get16(trigger + task_rec::step), 2);
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(state(turret_), 7u) << "the wreck stays";

    // ---- what ran meanwhile ----
    EXPECT_EQ(get16(e2), a12_one_shot_amount) << "the one-shot moved its entry once";
    EXPECT_EQ(h.calls_to(res_task_set_model).size(), svc->frames - 70) << "the model task every frame from its start";
    EXPECT_FALSE(svc->live(kBlasterSlot));
    EXPECT_EQ(h.calls_to(area12::blaster_contact).size(), contacts) << "no frame of the blaster after its removal";
}

}  // namespace
}  // namespace turrettest
