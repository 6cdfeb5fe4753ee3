// area05 over real frames of the host's actor library, on a synthetic overlay image (the four
// state tables 0x80142540, 0x80142568, 0x80142590 and 0x801425B0, the quad's corners and the
// view the debris routine draws through, written by the test): every kind at once in one actor
// table from its set-up on - the pushing object with the two parts its set-up spawns through
// res_spawn_object, the challenge object, the two-form object, the home-height flyer, the
// walker, the swooping flyer, the burst mover, the patroller, the hopper and the machine - with
// the stroke mode's frame routine registered beside the debris routine and the plume pool
// routine the set-ups register. The kinds share the spawn count, the looping-sound handles, the
// debris pool (filled by a part's hit and the double strike's trickle, drawn as 0x2D packets on
// every frame) and the plume pool (the walker's sprays, run by its registered routine); the
// stroke frame queries the floor at the player once a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "guest/area03/machine.h"
#include "guest/area05/debris.h"
#include "guest/area05/flyer_kinds.h"
#include "guest/area05/pusher.h"
#include "guest/area05/spinner.h"
#include "guest/area05/two_form.h"
#include "guest/area05/walker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "tests/area02/player_motion_fixture.h"
#include "tests/area05/pusher_fixture.h"
#include "tests/area05/quad_view.h"
#include "tests/area05/spinner_fixture.h"
#include "tests/area05/walker_fixture.h"
#include "tests/support/actor_fixture.h"

namespace area05test {
namespace {

constexpr uint32_t kMachineRoot = machine_root + 0x2828;   // area03's machine, carried 0x2828 higher
constexpr uint32_t kStrokeFrame = 0x8014186C;
constexpr uint32_t kAnimSteps = 0x80170200;                 // the resident animation step, as a task

// Table entries: the parts land in the first two, free at the start.
constexpr unsigned kSpinnerSlot = 3, kVariantSlot = 4, kHomeFlyerSlot = 5, kWalkerSlot = 6, kSwoopSlot = 7,
                   kBurstSlot = 8, kPatrollerSlot = 9, kHopperSlot = 10, kMachineSlot = 11;

class Area05Flow : public Area05Test {
protected:
    void SetUp() override {
        Area05Test::SetUp();
        write_spinner_table(h);
        write_pusher_tables(h);
        write_walker_table(h);
        lay_quad_view(h, 2000);
        area02test::lay_motion_records(h);
        stand_in_plain_motion(h);
        // The player near a ground point: as the test says for that point, else near.
        h.stand_in(res_test_player_near, [this](Host& host) {
            const auto f = near_at.find({static_cast<int16_t>(host.arg(0)), static_cast<int16_t>(host.arg(1))});
            host.ret(f == near_at.end() ? 1u : f->second);
        }, "res_test_player_near");
        answer_by_actor(res_test_player_in_view, in_view);
        answer_by_actor(res_test_player_in_reach, in_reach);
        answer_by_actor(res_pick_actor_target, picks);
        stand_in_walk_velocity(h);
        h.stand_in(kAnimSteps, [this](Host&) { step_animations(); }, "resident animation step");
        svc->place_task(0, kAnimSteps);
        svc->otherwise[res_test_within_radius] = 1;
        svc->ground_at = [](int32_t, int32_t, int32_t) { return ActorService::Ground{0x1000, 0, 0, 0, 0}; };
        svc->floor_at = [](int32_t, int32_t, int32_t) { return 0x7000u; };
        h.write8(gv_spawn_count, 0);
        set_player(4640, 0, 0);

        const uint32_t push_anims = pusher_anims(*svc);
        map_part_kind(*svc, push_anims);
        pusher = place(kPushSlot, push_root, 0, 1000, -200, 3000, push_anims);
        h.write8(pusher + actor_rec::sound, 0xFF);
        hold.push_back(pusher);

        spinner = place(kSpinnerSlot, spinner_root, 1, 4640, -50, 0, spinner_anims(*svc));
        set16(spinner + actor_rec::home + 2, 0);
        hold.push_back(spinner);

        std::vector<std::pair<uint16_t, uint16_t>> forms;   // animation k: frames 10k .. 10k + 4
        for (uint16_t k = 0; k < 8; ++k) forms.push_back({static_cast<uint16_t>(10 * k), static_cast<uint16_t>(10 * k + 4)});
        variant = place(kVariantSlot, variant_root, 1, 400, 0, 800, svc->anim_table(forms));
        h.write32(variant + actor_rec::flags, 1);
        hold.push_back(variant);

        home_flyer = place(kHomeFlyerSlot, home_flyer_root, 1, -2000, 0, 0, svc->anim_table({{3, 9}}));
        set16(home_flyer + actor_rec::home + 2, -100);

        walker = place(kWalkerSlot, walker_root, 0, 0, -50, 0, walker_anims(*svc));
        h.write32(walker + actor_rec::path, kRoute);
        set16(kRoute + 0, 0);
        set16(kRoute + 4, 0);
        set16(kRoute + 8, 3000);
        set16(kRoute + 12, 0);
        set16(walker + actor_rec::range, 6000);
        set16(walker + actor_rec::angle2, 0x400);
        set16(walker + actor_rec::work_vec, 4096);
        hold.push_back(walker);

        swoop = place(kSwoopSlot, flyer_update, flyer_hover, 100, -600, 200, svc->anim_table({{12, 15}}));
        set16(swoop + actor_rec::range_b, 80);

        burst = place(kBurstSlot, burst_update, burst_quiet, 0, -100, 5000, svc->anim_table({{0, 5}, {6, 9}}));
        hold.push_back(burst);

        patroller = place(kPatrollerSlot, patroller_update, patroller_watch, 50, 0, 60, svc->anim_table({{0, 3}}));

        hopper = place(kHopperSlot, hopper_update, 0, 400, -50, 400, svc->anim_table({{0, 20}, {0, 0}, {30, 70}}));
        set16(hopper + actor_rec::range_b, 500);
        set16(hopper + actor_rec::work_vec, 4096);

        machine = place(kMachineSlot, kMachineRoot, 1, 8000, 0, 8000, svc->anim_table({{5, 6}, {10, 14}, {20, 29}, {30, 33}}));
        hold.push_back(machine);

        h.call(res_register_routine, {kStrokeFrame});   // the player in the stroke mode
    }
    void answer_by_actor(uint32_t routine, std::map<uint32_t, uint32_t>& by_actor) {
        h.stand_in(routine, [&by_actor](Host& host) {
            const auto f = by_actor.find(host.arg(0));
            host.ret(f == by_actor.end() ? 0u : f->second);
        }, "per actor");
    }
    uint32_t place(unsigned slot, uint32_t root, uint8_t state, int32_t x, int32_t y, int32_t z, uint32_t anims) {
        const uint32_t a = svc->place(slot, root, {.state = state, .x = x, .y = y, .z = z, .anim_table = anims});
        set16(a + actor_rec::home, x);
        set16(a + actor_rec::home + 2, y);
        set16(a + actor_rec::home + 4, z);
        return a;
    }
    // anim_frame + 1 up to the last frame of the actor's animation, for the kinds the resident
    // program steps.
    void step_animations() {
        for (uint32_t a : hold) {
            if (!svc->live((a - kActorTable) / 228)) continue;
            const uint32_t entry_at = h.read32(a + actor_rec::anim_table) + 4 * h.read8(a + actor_rec::anim);
            const uint16_t f = h.read16(a + actor_rec::anim_frame);
            if (f < h.read16(entry_at + 2)) h.write16(a + actor_rec::anim_frame, static_cast<uint16_t>(f + 1));
        }
    }
    // One frame, then what every frame shows: the stroke frame queried the floor at the player
    // once; the debris routine drew every live quad of the pool as a 0x2D packet.
    void frame() {
        const size_t floors = stroke_floor_queries();
        svc->run_frame();
        EXPECT_EQ(stroke_floor_queries(), floors + 1);
        unsigned quads = 0;
        for (const GpuPrim& p : walk_frame(h, h.read32(gv_main + main_rec::buf_index) & 1)) {
            if (p.code != 0x2D) continue;
            ++quads;
            EXPECT_NEAR(p.ot_entry, 500, 3) << "2000 ahead, turned by its spin";
        }
        drawn.push_back(quads);
        live_quads.push_back(live_debris());
        if (!removed(swoop) && (swoop_states.empty() || swoop_states.back() != state(swoop)))
            swoop_states.push_back(state(swoop));
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    size_t stroke_floor_queries() const {
        size_t n = 0;
        for (const auto& c : h.calls_to(res_query_floor)) n += c.ra > kStrokeFrame && c.ra < kStrokeFrame + 0xB40;
        return n;
    }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }
    uint8_t anim(uint32_t a) { return h.read8(a + actor_rec::anim); }
    bool removed(uint32_t a) const { return std::find(svc->removed.begin(), svc->removed.end(), a) != svc->removed.end(); }
    unsigned live_debris() {
        unsigned n = 0;
        for (uint32_t i = 0; i < debris_count; ++i) n += h.read8(gv_debris_pool + debris_size * i + debris_rec::active);
        return n;
    }
    unsigned live_plumes() {
        unsigned n = 0;
        for (uint32_t i = 0; i < two_point_effect_count; ++i)
            n += h.read32(two_point_effect_pool + two_point_effect_size * i + two_point_effect_left) != 0;
        return n;
    }
    size_t sounds_of(uint32_t a, uint32_t id) const { return psxhost::sounds_of(*svc, a, id); }
    std::vector<uint32_t> loops_started() const { return psxhost::loops_started(*svc); }
    std::vector<uint32_t> loops_stopped() const { return psxhost::loops_stopped(*svc); }

    std::map<std::pair<int16_t, int16_t>, uint32_t> near_at;   // res_test_player_near by (x, z)
    std::map<uint32_t, uint32_t> in_view, in_reach, picks;    // answers by actor (else 0)
    std::vector<uint32_t> hold;                               // animations the resident program steps
    psxhost::Recorded<unsigned> drawn{"the 0x2D packets drawn in each frame"};
    psxhost::Recorded<unsigned> live_quads{"the live debris in each frame"};
    std::vector<uint8_t> swoop_states;                        // the swooping flyer's, each change once
    uint32_t pusher = 0, spinner = 0, variant = 0, home_flyer = 0, walker = 0, swoop = 0, burst = 0,
             patroller = 0, hopper = 0, machine = 0;
};

TEST_F(Area05Flow, EveryKindLivesBesideTheOthersInOneActorTable) {
    // ---- the first frame: every set-up; the pushing object spawns its parts ----
    frame();
    for (uint32_t a : {pusher, spinner, variant, home_flyer, walker, swoop, burst, patroller, hopper, machine})
        EXPECT_EQ(h.read32(a + actor_rec::flags) & kSetUp, kSetUp) << std::hex << a;
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{kStrokeFrame, debris_routine, two_point_effect_routine}))
        << "the stroke frame, then the routines the set-ups registered";
    ASSERT_EQ(svc->spawned.size(), 2u);
    const uint32_t part0 = svc->spawned[0].actor, part1 = svc->spawned[1].actor;
    EXPECT_EQ(part0, actor_slot(0));
    EXPECT_EQ(part1, actor_slot(1));
    for (const auto& sp : svc->spawned) EXPECT_EQ(sp.kind, kPartKind);
    for (uint32_t p : {part0, part1}) {
        EXPECT_EQ(h.read8(p + actor_rec::offset_ca), kPushSlot) << "the pushing object's entry";
        hold.push_back(p);
    }
    EXPECT_EQ(h.read8(swoop + actor_rec::sound), 1u) << "the swooping flyer's loop: the first handle";
    const uint32_t first = h.read32(pusher + actor_rec::attach), second = h.read32(pusher + actor_rec::attach_b);
    set16(first, 1000), set16(first + 2, -780), set16(first + 4, 3000);
    set16(second, 1100), set16(second + 2, -700), set16(second + 4, 3100);
    set16(pusher + actor_rec::work_vec, 4096);

    // ---- the parts' set-ups count the spawns; the walker sets out along its leg ----
    frame();
    EXPECT_EQ(h.read8(part0 + actor_rec::timer), 0u);
    EXPECT_EQ(h.read8(part1 + actor_rec::timer), 1u);
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    EXPECT_EQ(state(walker), 2u);

    // ---- events: the two-form object rises, the pushing object wakes, the machine starts;
    // the challenge object is touched; the burst mover sounds; the flyer sees the player ----
    h.write8(variant + actor_rec::event, 1);
    h.write8(pusher + actor_rec::event, 1);
    h.write8(machine + actor_rec::event, 1);
    ASSERT_FALSE(svc->spheres.empty());
    for (const auto& s : svc->spheres)
        if (s.actor == spinner) svc->touching.insert(s.body);
    h.write8(burst + actor_rec::flag_8e, 2);
    in_view[swoop] = 1;
    h.write16(gv_rand_seed2, 0);
    frame();
    svc->touching.clear();
    in_view[swoop] = 0;
    EXPECT_EQ(state(variant), 2u);
    EXPECT_EQ(anim(variant), 1u);
    EXPECT_EQ(state(pusher), 2u);
    EXPECT_EQ(state(machine), 2u);
    EXPECT_EQ(state(spinner), 2u);
    EXPECT_EQ(state(burst), burst_sounding);
    EXPECT_EQ(state(swoop), flyer_dive);

    // ---- the pushing object comes to its idle; the others go on meanwhile ----
    until([&] { return state(pusher) == 4; }, 150, "the pushing object awake");
    EXPECT_EQ(state(variant), 1u) << "back at rest, tall";
    EXPECT_EQ(state(machine), 3u) << "running";
    until([&] { return state(walker) == 5; }, 100, "the walker's action");

    // ---- a hit on part 1: its burst fills the shared debris pool, drawn every frame ----
    ASSERT_EQ(live_debris(), 0u);
    svc->report(part1, {.link_kind = 11});
    svc->report(part1, {.link_kind = 0});
    frame();
    EXPECT_EQ(state(pusher), 5u);
    EXPECT_EQ(h.read32(gv_part_hit_mask), 2u);
    EXPECT_GE(live_debris(), 20u);
    frames(5);
    EXPECT_GE(live_plumes(), 8u) << "the walker's sprays in the plume pool";
    for (uint32_t i = 0; i < two_point_effect_count; ++i) {
        const uint32_t r = two_point_effect_pool + two_point_effect_size * i;
        if (h.read32(r + two_point_effect_left) == 0) continue;
        EXPECT_EQ(get16(r), 4600) << "every spray starts at the point ahead of the walker";
        EXPECT_EQ(get16(r + 2), -150);
    }
    EXPECT_FALSE(svc->of(res_run_pool_entry).empty()) << "the plume pool's routine runs them";

    // ---- the burst mover bursts and leaves: the spawn count drops by one ----
    h.write8(burst + actor_rec::flag_8e, 0);
    until([&] { return removed(burst); }, 3, "the burst mover's removal");
    EXPECT_EQ(h.read8(gv_spawn_count), 1u);

    // ---- the swooping flyer, home again, dives and is touched away ----
    until([&] { return state(swoop) == flyer_hover; }, 400, "the flyer home");
    in_view[swoop] = 1;
    until([&] { return state(swoop) == flyer_dive; }, 3, "the second dive");
    in_view[swoop] = 0;
    until([&] {
        if (removed(swoop)) return true;
        svc->touching.insert(h.read32(swoop + actor_rec::sphere));
        return false;
    }, 5, "the flyer's removal");
    svc->touching.clear();
    EXPECT_EQ(swoop_states, (std::vector<uint8_t>{flyer_hover, flyer_dive, flyer_return, flyer_hover, flyer_dive}));

    // ---- the pushing object's flinch ends; idle with the player in view, its blast pushes him
    // for twelve frames, and the countdown ends in the double strike ----
    until([&] { return state(pusher) == 4; }, 100, "the flinch's end");
    EXPECT_EQ(h.read32(gv_part_hit_mask), 0u);
    in_view[pusher] = 1;
    std::vector<int32_t> pushes;
    for (unsigned n = 0; n < 200 && (state(pusher) != 8 || pushes.size() < 13); ++n) {
        frame();
        if (get16(pusher + actor_rec::speed) || !pushes.empty()) pushes.push_back(get16(pusher + actor_rec::speed));
    }
    in_view[pusher] = 0;
    EXPECT_EQ(state(pusher), 8u) << "the double strike";
    ASSERT_GE(pushes.size(), 13u);
    EXPECT_EQ(std::vector<int32_t>(pushes.begin(), pushes.begin() + 13),
              (std::vector<int32_t>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 120}))
        << "the idle's blast starts the next push as the last one ends";

    // ---- the patroller finds the player in reach, picks a target and watches again ----
    in_reach[patroller] = 1;
    until([&] { return state(patroller) == patroller_pick; }, 3, "the patroller's pick");
    in_reach[patroller] = 0;
    picks[patroller] = 1;
    until([&] { return state(patroller) == patroller_watch; }, 3, "the patroller's watch");
    picks[patroller] = 0;

    // ---- the hopper hops: the resident program steps it in the air, a trigger lands it ----
    until([&] { return state(hopper) == hopper_airborne; }, 100, "the hop");
    hold.push_back(hopper);
    until([&] { return h.read16(hopper + actor_rec::anim_frame) == 61; }, 40, "the hop's frame 61");
    svc->answer(res_test_actor_trigger, {1});
    until([&] { return state(hopper) == hopper_landing; }, 1, "the landing");
    until([&] { return state(hopper) == hopper_idle; }, 40, "the hopper idle again");
    hold.pop_back();

    // ---- the walker's sphere is touched: it settles, and walks back once the player has left
    // its home range ----
    svc->touching.insert(h.read32(walker + actor_rec::sphere));
    frame();
    svc->touching.clear();
    until([&] { return state(walker) == 6; }, 40, "the end of the action");
    until([&] { return state(walker) == 3; }, 10, "the settle");
    near_at[{0, 0}] = 0;
    until([&] { return state(walker) == 7; }, 3, "the walk back");
    until([&] { return state(walker) == 1; }, 40, "the leg's start");
    EXPECT_EQ(s32(walker + actor_rec::pos), 0);

    // ---- the two-form object lowers on an event, and rises once the player leaves ----
    h.write8(variant + actor_rec::event, 1);
    frame();
    EXPECT_EQ(anim(variant), 5u);
    until([&] { return state(variant) == 1; }, 10, "the low form");
    near_at[{400, 800}] = 0;
    frame();
    EXPECT_EQ(anim(variant), 1u) << "rising";
    until([&] { return state(variant) == 1 && anim(variant) == 2; }, 10, "the tall form");

    // ---- the challenge object, at rest again, touched and overcome by the input levels:
    // it spins down to size 0 and grows back at home; the machine's run ends meanwhile ----
    until([&] { return state(spinner) == 1; }, 100, "the challenge object at rest");
    for (const auto& s : svc->spheres)
        if (s.actor == spinner) svc->touching.insert(s.body);
    until([&] { return state(spinner) == 2; }, 2, "the reaction");
    svc->touching.clear();
    until([&] { return state(spinner) == 3; }, 40, "the window");
    set16(kLevel1, 0);
    set16(kLevel2, 900);
    until([&] { return state(spinner) == 4; }, 1, "held by a level above 400");
    set16(kLevel1, 1700);
    set16(kLevel2, 0);
    until([&] { return state(spinner) == 5; }, 1, "the collapse");
    until([&] { return state(spinner) == 7; }, 20, "the spin");
    set16(kLevel1, 0);
    until([&] { return state(spinner) == 10; }, 300, "size 0 and the time-outs");
    EXPECT_EQ(h.read8(spinner + actor_rec::res_param2), 0u);
    until([&] { return state(spinner) == 1; }, 30, "grown back");
    EXPECT_EQ(h.read8(spinner + actor_rec::res_param2), 25u);
    EXPECT_EQ(s32(spinner + actor_rec::pos), 4640);
    until([&] { return state(machine) == 1; }, 300, "the machine's run over");

    // ---- the sounds: one handle per looping sound, each stopped by its own owner ----
    // (the flyer's set-up, the burst mover's sounding, the machine's run, then the pushes)
    const auto started = loops_started();
    ASSERT_GE(started.size(), 4u);
    std::vector<uint32_t> handles, stops = {2, 1};
    for (uint32_t n = 1; n <= started.size(); ++n) {
        handles.push_back(n);
        if (n >= 4) stops.push_back(n);
    }
    stops.push_back(3);
    EXPECT_EQ(started, handles);
    EXPECT_EQ(loops_stopped(), stops) << "the burst mover's, the flyer's, each push's, then the machine's";

    // ---- what ran meanwhile ----
    EXPECT_EQ(state(home_flyer), 1u);
    EXPECT_EQ(static_cast<int32_t>(h.read32(home_flyer + actor_rec::pos + 4)), -100) << "at its home height";
    EXPECT_EQ(svc->of(res_patrol_actor_home).size(), svc->frames) << "the patroller patrols every frame";
    // every frame the debris routine drew each quad live after its step, and only those
    ASSERT_EQ(drawn.size(), svc->frames);
    for (size_t f = 0; f < drawn.size(); ++f) EXPECT_EQ(drawn[f], live_quads[f]) << "frame " << f;
    EXPECT_GE(*std::max_element(drawn.begin(), drawn.end()), 20u) << "the hit's burst";
    EXPECT_GT(h.calls_to(debris_add).size(), 0u) << "the double strike's trickle";
    EXPECT_GE(h.calls_to(hopper_idle_step).size(), 1u);
}

}  // namespace
}  // namespace area05test
