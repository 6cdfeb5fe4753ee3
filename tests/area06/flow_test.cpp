// area06 over real frames of the host's actor library, on a synthetic overlay image (the state
// tables 0x801417D0, 0x801417E8, 0x80141808, 0x80141820 and the level ramp's 0x80141838 pointing
// at their handlers, the debris pool's matrices and the area's effect block with two drip
// points, written by the test): every kind at once in one actor table from its set-up on - the
// breakable object, the leaper, two shooters, the event-switched object, the swooping flyer, the
// carried machine and the flashing zone guard - with the stroke frame 0x80140AFC, the motion
// model draw 0x8014163C and the drip update 0x80140124 registered beside the debris routine
// 0x8013DB40 the breakable object's set-up registers, and the level ramp and entry box test as
// scene tasks. The kinds share the spawn count, the looping-sound handles, the eight shot
// records (each shooter steps, draws and collides only its own, by its own sphere slot) and the
// frame's packets: the fragments' and shots' model markers and the drops' 0x2E packets are
// decoded from the ordering table every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "guest/area06/breakable.h"
#include "guest/area06/flyer.h"
#include "guest/area06/leaper.h"
#include "guest/area06/shooter.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "tests/area02/player_motion_fixture.h"
#include "tests/area06/debris_view.h"
#include "tests/area06/flyer_fixture.h"
#include "tests/area06/leaper_fixture.h"
#include "tests/area06/scene_fixture.h"
#include "tests/area06/shooter_fixture.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"

using namespace psxhost;
using namespace area06;
using namespace area06test;

namespace {

constexpr uint32_t kMachineRoot = 0x8013ED60;
constexpr uint32_t kStrokeFrame = 0x80140AFC;
constexpr uint32_t kModelDraw = 0x8014163C;
constexpr uint32_t kAnimSteps = 0x80170200;     // the resident animation step, as a task
constexpr uint32_t kDripSetup = 0x8013FFC8, kDripUpdate = 0x80140124;
constexpr uint32_t kEffectBlock = 0x801A4000;   // the area's effect block: the drip points
constexpr uint32_t kSetUp = 8;

// Table entries.
constexpr unsigned kBreakableSlot = 0, kLeaperSlot = 1, kShooterSlot = 2, kShooter2Slot = 3, kSwitchedSlot = 4,
                   kFlyerSlot = 5, kMachineSlot = 6, kGuardSlot = 7;

uint32_t shot(unsigned i) { return gv_shot_pool + shot_rec::size * i; }

class Area06Flow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area06");
        // the state tables as the overlay's image holds them
        // the leaper's idle, rouse, leap, contact and settle handlers
        const uint32_t leaper_words[] = {0x8013D64C, 0x8013D70C, 0x8013D74C, 0x8013D75C, 0x8013D780};
        for (uint32_t i = 0; i < 5; ++i) h.write32(gv_leaper_state_table + 4 * i, leaper_words[i]);
        for (uint32_t i = 0; i < 8; ++i) h.write32(gv_shooter_state_table + 4 * i, a06test::kHandlers[i]);
        const uint32_t flyer_words[] = {area06test::kHoverCase, area06test::kWindUpCase, area06test::kAttackCase,
                                        area06test::kHomewardCase, area06test::kRecoveryCase};
        for (uint32_t i = 0; i < 5; ++i) h.write32(flyer_state_table + 4 * i, flyer_words[i]);
        lay_debris_matrices(h);
        // stale shot records the shooters' set-up empties
        for (unsigned i = 0; i < shot_slots; ++i) h.write16(shot(i) + shot_rec::age, 9);

        area02test::lay_motion_records(h);
        stand_in_plain_motion(h);
        svc->ground_at = [](int32_t, int32_t, int32_t) { return ActorService::Ground{0x1000, 0, 0, 0, 0}; };
        svc->floor_at = [](int32_t, int32_t, int32_t) { return 0x7000u; };
        svc->otherwise[res_get_actor_floor] = 300;
        svc->otherwise[res_finish_actor_frame] = area06test::kFinished;
        // the shooters see by the ground distance to the player; the others as the test says
        h.stand_in(res_test_player_in_view, [this](Host& host) {
            const uint32_t a = host.arg(0);
            if (a == shooter || a == shooter2) return host.ret(a06test::player_within(h, a, host.arg(3)));
            host.ret(in_view.count(a) ? in_view[a] : 0u);
        }, "res_test_player_in_view");
        h.stand_in(res_test_player_in_range,
                   [this](Host& host) { host.ret(a06test::player_within(h, host.arg(0), host.arg(1))); },
                   "res_test_player_in_range");
        // the drips land at 100; the shots and the motion model see the shots' floor
        h.stand_in(res_get_floor_height, [this](Host& host) {
            const uint32_t ra = host.reg(reg::ra);
            host.ret(static_cast<uint32_t>(ra > kDripSetup && ra < entry_box_test ? 100 : shot_floor));
        }, "res_get_floor_height");
        write_guard_table(h);
        svc->otherwise[res_test_player_near_point] = 1;    // the guard's zone: the player outside

        // the scene tasks: the level ramp and the entry box test on entry 0
        place_scene_tasks(h, *svc, 0, 1);
        h.stand_in(kAnimSteps, [this](Host&) { step_animations(); }, "resident animation step");
        svc->place_task(2, kAnimSteps);

        // the drip points from the area's effect block: x 0 at depth 100, x 416 at depth 500
        lay_drip_view(h);
        write_effect_block(h, kEffectBlock, {{0, 400, 3}, {512, 2000, 3}});
        h.write8(gv_spawn_count, 3);
        h.write16(gv_rand_seed, 0x0101);
        player_away();

        breakable = svc->place(kBreakableSlot, breakable_update,
                               {.state = 1, .x = -6000, .y = 1000, .z = -400, .anim_table = svc->anim_table({{5, 9}})});
        h.write8(breakable + actor_rec::spawn_param, 1);

        leaper = svc->place(kLeaperSlot, leaper_update, {.state = 1, .anim_table = svc->anim_table(kLeaperAnims)});
        set16(leaper + actor_rec::range, 2000);
        set16(leaper + actor_rec::range_b, 1500);
        set16(leaper + actor_rec::work_vec, 4096);
        loop.insert(leaper);

        // 0 withdraw, 1 wander, 2 watch, 3 shoot, 4 alert, 5 reaction
        const uint32_t shooter_anims = svc->anim_table({{10, 14}, {20, 23}, {30, 33}, {40, 70}, {50, 53}, {60, 62}});
        shooter = svc->place(kShooterSlot, shooter_update,
                             {.state = a06test::kWander, .x = 1000, .y = 1000, .z = 1000, .anim_table = shooter_anims});
        set16(shooter + actor_rec::home, 0);            // the first wait: 60 frames
        shooter2 = svc->place(kShooter2Slot, shooter_update,
                              {.state = a06test::kWander, .x = 1000, .y = 1000, .z = 1600, .anim_table = shooter_anims});
        set16(shooter2 + actor_rec::home, 0);
        hold.insert(shooter), hold.insert(shooter2);

        const uint32_t kind_anims = svc->anim_table({{10, 14}, {20, 23}, {30, 45}, {50, 53}, {60, 66}});
        switched = svc->place(kSwitchedSlot, switched_update, {.state = 1, .anim_table = kind_anims});
        h.write16(switched + actor_rec::spawn_param, 4);
        hold.insert(switched);

        flyer = svc->place(kFlyerSlot, flyer_update, {.state = 1, .x = 0, .y = 0, .z = -3000, .anim_table = kind_anims});
        set16(flyer + actor_rec::range_b, 100);
        hold.insert(flyer);

        machine = svc->place(kMachineSlot, kMachineRoot, {.state = 1, .x = 8000, .z = 8000,
                                                          .anim_table = svc->anim_table({{5, 6}, {10, 14}, {20, 29}, {30, 33}})});
        hold.insert(machine);

        guard = svc->place(kGuardSlot, guard_update, {.state = 1, .x = -7600, .y = 2000, .z = 3000,
                                                      .anim_table = svc->anim_table({{0, 24}})});
        set16(guard + actor_rec::home, -8000);
        set16(guard + actor_rec::home + 2, 2000);
        set16(guard + actor_rec::home + 4, 3000);
        set16(guard + actor_rec::range_b, 2000);
        set16(guard + actor_rec::target, -7600);            // the record's previous position
        set16(guard + actor_rec::target + 4, 3000);

        h.call(res_register_routine, {kStrokeFrame});   // the player in the stroke mode
        h.call(res_register_routine, {kModelDraw});     // and the motion model beside him
        EXPECT_EQ(h.call(kDripSetup, {}), 0u);
        h.call(res_register_routine, {kDripUpdate});    // the drips, in the resident program's list
    }
    // The resident animation step of the kinds that leave it to the resident program: the leaper
    // loops its animation, the others hold at the last frame.
    void step_animations() {
        for (uint32_t a : all()) {
            if (!loop.count(a) && !hold.count(a)) continue;
            if (!svc->live((a - kActorTable) / 228)) continue;
            const uint32_t entry_at = h.read32(a + actor_rec::anim_table) + 4 * h.read8(a + actor_rec::anim);
            const uint16_t f = h.read16(a + actor_rec::anim_frame);
            if (f < h.read16(entry_at + 2)) h.write16(a + actor_rec::anim_frame, static_cast<uint16_t>(f + 1));
            else if (loop.count(a)) h.write16(a + actor_rec::anim_frame, h.read16(entry_at));
        }
    }
    std::vector<uint32_t> all() const { return {breakable, leaper, shooter, shooter2, switched, flyer, machine, guard}; }
    void player_away() { put3(gv_player + actor_rec::pos, 20000, 1000, 20000); }

    // One frame, then what every frame shows: the frame's packets decoded from the ordering
    // table, the fragments' markers and the shots' apart; the shots live per owner.
    void frame() {
        const size_t floors = stroke_floor_queries();
        svc->run_frame();
        EXPECT_EQ(stroke_floor_queries(), floors + 1) << "the stroke frame once a frame";
        std::set<uint32_t> fragments;
        unsigned shot_markers = 0;
        for (const auto& [record, entry] : drawn_markers(h)) {
            if (is_piece(record)) {
                EXPECT_EQ(entry, 1);
                fragments.insert(record);
            }
            shot_markers += record == gv_shot_model;
        }
        drawn.push_back(fragments);
        std::set<int> drops;
        for (const GpuPrim& p : walk_frame(h, h.read32(gv_main + main_rec::buf_index) & 1))
            if (p.code == 0x2E) drops.insert(p.ot_entry);
        drip_depths.push_back(drops);
        shot_drawn.push_back(shot_markers);
        for (unsigned i = 0; i < shot_slots; ++i) {
            if (s16(shot(i) + shot_rec::age) == 0) continue;
            owners.insert({i, s16(shot(i) + shot_rec::owner)});
        }
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    size_t stroke_floor_queries() const {
        size_t n = 0;
        for (const auto& c : h.calls_to(res_query_floor)) n += c.ra > kStrokeFrame && c.ra < kModelDraw;
        return n;
    }
    uint8_t state_of(uint32_t a) { return h.read8(a + actor_rec::state); }
    uint8_t anim_of(uint32_t a) { return h.read8(a + actor_rec::anim); }
    bool removed(uint32_t a) const { return std::find(svc->removed.begin(), svc->removed.end(), a) != svc->removed.end(); }
    unsigned live_shots() {
        unsigned n = 0;
        for (unsigned i = 0; i < shot_slots; ++i) n += s16(shot(i) + shot_rec::age) != 0;
        return n;
    }
    size_t sounds_of(uint32_t a, uint32_t id) const { return psxhost::sounds_of(*svc, a, id); }
    std::vector<uint32_t> loops_started() const { return psxhost::loops_started(*svc); }
    std::vector<uint32_t> loops_stopped() const { return psxhost::loops_stopped(*svc); }

    int32_t shot_floor = 30000;                        // far below every shot
    std::map<uint32_t, uint32_t> in_view;              // res_test_player_in_view by actor (not the shooters)
    std::set<uint32_t> loop, hold;                     // the animations the resident program steps
    psxhost::Recorded<std::set<uint32_t>> drawn{"the fragments' markers drawn in each frame"};
    psxhost::Recorded<unsigned> shot_drawn{"the shot model's markers drawn in each frame"};
    std::set<std::pair<unsigned, int16_t>> owners;     // every (shot record, owner tag) seen in flight
    psxhost::Recorded<std::set<int>> drip_depths{"the entries of the drops' 0x2E packets in each frame"};
    uint32_t guard = 0, breakable = 0, leaper = 0, shooter = 0, shooter2 = 0, switched = 0, flyer = 0, machine = 0;
};

TEST_F(Area06Flow, EveryKindLivesBesideTheOthersInOneActorTable) {
    // ---- the first frame: every set-up ----
    svc->otherwise[res_test_player_near] = 0;
    frame();
    for (uint32_t a : all()) EXPECT_EQ(h.read32(a + actor_rec::flags) & kSetUp, kSetUp) << std::hex << a;
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{kStrokeFrame, kModelDraw, kDripUpdate, debris_routine}));
    EXPECT_EQ(s32(gv_zone_top_y), -1892);
    EXPECT_EQ(drip_depths.back(), (std::set<int>{100, 500})) << "both drops hang, drawn at their depths";
    EXPECT_EQ(live_shots(), 0u) << "the shooters' set-up empties the shared records";
    EXPECT_EQ(h.calls_to(debris_setup).size(), 1u);

    // ---- the events of one frame: the breakable object moves on flag 2 with its loop sound,
    // the machine starts, the switched object plays variant 1, the flyer sees the player, the
    // leaper finds him near ----
    h.write16(breakable + actor_rec::vel, 10);
    h.write8(breakable + actor_rec::flag_8e, 2);
    h.write8(machine + actor_rec::event, 1);
    h.write8(switched + actor_rec::event, 1);
    in_view[flyer] = 1;
    svc->otherwise[res_test_player_near] = 1;
    frame();
    EXPECT_EQ(state_of(breakable), 2u);
    EXPECT_EQ(state_of(machine), 2u);
    EXPECT_EQ(state_of(switched), 2u);
    EXPECT_EQ(state_of(flyer), flyer_winding);
    EXPECT_EQ(state_of(leaper), 2u) << "roused";
    EXPECT_EQ(sounds_of(flyer, 98), 1u);
    EXPECT_EQ(h.read8(breakable + actor_rec::sound), 1u) << "the first loop handle";

    // ---- the flyer's run, ended by a contact of its sphere: homeward ----
    until([&] { return state_of(flyer) == flyer_attack; }, 10, "the flyer's run");
    in_view[flyer] = 0;
    frames(2);
    svc->touching.insert(h.read32(flyer + actor_rec::sphere));
    frame();
    svc->touching.clear();
    EXPECT_EQ(state_of(flyer), flyer_homeward);

    // ---- the leaper leaps: the launch cry, then the landing effect and cry ----
    until([&] { return sounds_of(leaper, 75) == 1; }, 60, "the leaper's landing");
    ASSERT_FALSE(svc->stage->of(res_emit_effect).empty());
    EXPECT_EQ(svc->stage->of(res_emit_effect).back().args[1], gv_leaper_landing_effect);
    EXPECT_EQ(sounds_of(leaper, 104), 1u);
    svc->otherwise[res_test_player_near] = 0;

    // ---- the area test hits the moving breakable object: it bursts into the shared pool ----
    ASSERT_EQ(live_debris(h), 0u);
    svc->answer(res_actor_test_area, {1});
    until([&] { return removed(breakable); }, 3, "the burst");
    const size_t burst_frame = drawn.size() - 1;
    const size_t breakable_runs = h.calls_to(breakable_update).size();
    EXPECT_EQ(live_debris(h), debris_count);
    EXPECT_EQ(drawn.back(), all_pieces()) << "drawn in the burst's frame";
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);

    // ---- the shooters' first wait ends; the player at middle distance of both: each shoots a
    // shot from the shared records (the highest free one first), tagged with its own entry ----
    until([&] { return state_of(shooter) == a06test::kGrow; }, 80, "the first exposure");
    until([&] { return state_of(shooter) == a06test::kWatch; }, 20, "watching");
    put3(gv_player + actor_rec::pos, 2200, 1000, 1000);
    until([&] { return live_shots() == 2; }, 40, "a shot of each");
    EXPECT_EQ(owners, (std::set<std::pair<unsigned, int16_t>>{{7, kShooterSlot}, {6, kShooter2Slot}}));
    EXPECT_EQ(shot_drawn.back(), 2u) << "each shooter draws its own shot through the one shot model";
    // the first shooter's sphere reports contact: its shot ends, the other's flies on
    frame();
    const uint32_t sphere = h.read32(shooter + actor_rec::sphere);
    EXPECT_NE(sphere, h.read32(shooter2 + actor_rec::sphere)) << "each shooter's own sphere slot";
    svc->touching.insert(sphere);
    frame();
    svc->touching.clear();
    EXPECT_EQ(s16(shot(7) + shot_rec::age), 0) << "ended on contact";
    EXPECT_NE(s16(shot(6) + shot_rec::age), 0);
    EXPECT_EQ(shot_drawn.back(), 1u);
    EXPECT_EQ(sounds_of(shooter, 0x4D), 1u);
    EXPECT_EQ(sounds_of(shooter2, 0x4D), 0u);
    // the floor raised: the second shot ends below it
    shot_floor = 1100;
    until([&] { return live_shots() == 0; }, 60, "the second shot's end below the floor");
    EXPECT_EQ(sounds_of(shooter2, 0x4D), 1u);
    player_away();

    // ---- the debris runs out; the machine's run ends; the flyer is home ----
    until([&] { return live_debris(h) == 0; }, 40, "the fragments' end");
    until([&] { return state_of(machine) == 1; }, 300, "the machine's run over");
    until([&] { return state_of(flyer) == flyer_hover; }, 100, "the flyer home");

    // ---- the guard at home sees the player enter its zone near it: the chase, the attack with
    // its sphere until a contact, the hold, and idle again once he has left ----
    until([&] { return state_of(guard) == 1; }, 40, "the guard idle");
    EXPECT_EQ(s32(guard + actor_rec::pos), -8000) << "walked home";
    svc->otherwise[res_test_player_near_point] = 0;
    put3(gv_player + actor_rec::pos, -8000 + 100, 2000 - 215 - 100, 3000 - 149);
    until([&] { return state_of(guard) == 4; }, 3, "the guard's attack");
    frame();
    uint32_t guard_sphere = 0;
    for (const auto& sp : svc->spheres)
        if (sp.actor == guard) guard_sphere = sp.body;
    ASSERT_NE(guard_sphere, 0u);
    svc->touching.insert(guard_sphere);
    frame();
    svc->touching.clear();
    until([&] { return state_of(guard) == 5; }, 40, "the guard's hold");
    svc->otherwise[res_test_player_near_point] = 1;
    player_away();
    EXPECT_EQ(until([&] { return state_of(guard) == 1; }, 80, "the guard idle again"), 60u);
    std::set<uint32_t> guard_models;
    for (const auto& c : svc->of(res_set_object_model))
        if (c.args[0] == guard) guard_models.insert(c.args[1]);
    EXPECT_EQ(guard_models, (std::set<uint32_t>{18, 167})) << "its flashes";

    // ---- the drips and the scene tasks ran every frame beside the actors ----
    std::map<uint32_t, size_t> scene_sounds;
    for (const auto& c : svc->of(res_play_sound_at)) scene_sounds[c.args[0]]++;
    EXPECT_EQ(scene_sounds[0xB7], svc->frames) << "the box test's sound in every frame";
    EXPECT_GE(scene_sounds[0xB4], 1u) << "the level ramp's cycle";
    EXPECT_GE(scene_sounds[0xB5], 1u);
    EXPECT_GE(scene_sounds[0xB3], 4u) << "the drops splash again and again";
    size_t dry = 0;
    for (const auto& d : drip_depths) {
        for (int e : d) EXPECT_TRUE(e == 100 || e == 500) << "a drop at its own depth, falling or splashing: " << e;
        dry += d.empty();
    }
    EXPECT_GT(dry, 0u) << "between a splash and the next drop";

    // ---- what every frame showed ----
    // the debris routine drew all 16 fragments in the burst's frame and the 29 after it, and
    // nothing on any other frame
    ASSERT_EQ(drawn.size(), svc->frames);
    for (size_t f = 0; f < drawn.size(); ++f) {
        const bool bursting = f >= burst_frame && f < burst_frame + debris_life;
        EXPECT_EQ(drawn[f], bursting ? all_pieces() : std::set<uint32_t>{}) << "frame " << f;
    }
    // one looping-sound handle each, stopped by its own owner: the breakable object's at its
    // burst, the machine's at the end of its run
    EXPECT_EQ(loops_started(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(loops_stopped(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(args(res_pick_actor_variant, 2), (std::vector<uint32_t>{1, 3})) << "variant 1, then the countdown's 3";
    EXPECT_EQ(state_of(switched), 1u);
    EXPECT_EQ(state_of(leaper), 1u) << "home and resting";
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.calls_to(breakable_update).size(), breakable_runs) << "the removed object is not run again";
}

}  // namespace
