// The pop-up turret over real frames, in each carrier loaded alone (area02, and area12 with
// its home-point effects stood in for by the host) with the actor library's frame
// driver and everything the turret calls as the module holds it (model slots, the shot pool
// and its registered per-frame routine, the launch, the front sphere and the burst): it lies
// lowered, rises on event 1, watches, lobs shells that end on the floor, on contact and far
// below it, recoils under hits, is destroyed by the fifth, falls and smokes as a wreck.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/area02/turret_fixture.h"

namespace turrettest {
namespace {

class TurretFlow : public TurretTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        load(GetParam(), true);
        svc->anim_step = ActorService::AnimStep::Hold;
        svc->stage->floor_height = [this](int32_t, int32_t, int32_t) { return floor_y; };
        svc->otherwise[res_test_player_in_view] = 1;
        svc->otherwise[res_test_player_near] = 1;
        svc->stage->body_class[3] = 0x0801;
        set_player(2000, 1000, 0);
        a = svc->place(0, at(turret_root), {.state = 0, .x = 0, .y = 1000, .z = 0, .anim_table = anims_});
        h.write16(a + actor_rec::home + 2, 1000);
        h.write16(a + actor_rec::link, 3);   // the body a reported contact names
        h.write8(a + actor_rec::sound, 0xFF);
    }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    // The carrier's shot records (right before its extra model records) and shot routine.
    uint32_t shots() const { return carrier.models - (gv_extra_models - gv_shots); }
    uint32_t shot_routine_at() const { return carrier.shift == 0 ? shot_routine : 0x8013DA0C; }
    // Runs frames until `done` holds, at most `limit`; returns the frames run.
    unsigned run_until(const std::function<bool()>& done, unsigned limit = 400) {
        unsigned n = 0;
        while (!done() && n < limit) {
            svc->run_frame();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    // The shells in flight (records with a non-zero age).
    unsigned shells() {
        unsigned n = 0;
        for (unsigned i = 0; i < shot_count; ++i) n += h.read16(shots() + shot_rec::size * i + shot_rec::age) != 0;
        return n;
    }
    // Raises the turret with event 1 and runs its rise to the end (state 3).
    void raise() {
        h.write8(a + actor_rec::event, 1);
        run_until([this] { return state() == 3; });
    }
    // One counted hit reported by the next begin-frame, none on the frame after.
    void hit() {
        svc->report(a, {.link_kind = 0xB});
        svc->report(a, {.link_kind = 0});
        svc->run_frames(2);
    }
    size_t draws_of(uint32_t record) const {
        size_t n = 0;
        for (const auto& d : svc->model_draws) n += d.record == record;
        return n;
    }
    std::vector<uint32_t> stops() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_stop_loop_sound)) v.push_back(c.args[0]);
        return v;
    }

    uint32_t a = 0;
    int32_t floor_y = 1000;
};

TEST_P(TurretFlow, LiesLoweredRisesWatchesFiresRecoilsFallsAndSmokes) {
    // ---- lowered and inert ----
    svc->run_frames(3);
    EXPECT_EQ(pos_y(a), 1000);
    EXPECT_EQ(home_y(a), 896);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_routine_at()})) << "the set-up registers the shot routine";
    EXPECT_EQ(draws_of(carrier.models), 3u);
    EXPECT_EQ(draws_of(carrier.models + 112), 3u);
    EXPECT_EQ(draws_of(carrier.models + 224), 0u) << "the top only while raised";
    EXPECT_TRUE(svc->of(res_turn_actor_toward).empty());

    // ---- event 1: the rise, 104 units in 69 frames ----
    h.write8(a + actor_rec::event, 1);
    const unsigned rise_frames = run_until([this] { return state() == 3; });
    EXPECT_EQ(rise_frames, 69u);
    EXPECT_EQ(pos_y(a), 896) << "at its home point";
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 10u);
    EXPECT_EQ(h.read8(a + actor_rec::event), 0u);
    EXPECT_EQ(svc->of(res_start_loop_sound).size(), 2u);
    EXPECT_EQ(stops(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu);
    EXPECT_GT(draws_of(carrier.models + 224), 0u) << "the top is drawn once the climb begins";
    if (home_fx) {   // area12: the rise reached its home-point effects, variant 0 first
        ASSERT_FALSE(home_fx->calls.empty());
        EXPECT_EQ(home_fx->calls.front().actor, a);
        EXPECT_EQ(home_fx->calls.front().variant, 0u);
        EXPECT_EQ(home_fx->calls.back().variant, 1u);
    }

    // ---- watching, then firing: one shell per firing, each to one of its three ends ----
    struct Shell {
        const char* end;
        std::function<void()> arrange;
        uint32_t effect_at_end;
    };
    auto fire_one = [this]() {
        const size_t lobs = h.calls_to(carrier.launch).size();
        run_until([&] { return h.calls_to(carrier.launch).size() > lobs; });
        EXPECT_EQ(state(), 4u);
        EXPECT_EQ(shells(), 1u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(3) + 15 + 1) << "the lob on frame first + 15";
    };
    // on the floor
    fire_one();
    run_until([this] { return shells() == 0; });
    EXPECT_EQ(svc->effects->spawned.back().kind, 0x102u);
    EXPECT_GE(svc->effects->spawned.back().y, 1000) << "ended at the floor";
    // on contact: the sphere it gave its owner is touched
    run_until([this] { return state() == 3; });
    EXPECT_EQ(svc->of(res_run_actor_timer).back().args[1], 27u) << "the re-fire delay for 2000 units";
    floor_y = 30000;   // far below (the floor test reads the low half)
    fire_one();
    svc->run_frame();
    ASSERT_EQ(shells(), 1u);
    const uint32_t body = h.read32(a + actor_rec::sphere);
    svc->touching.insert(body);
    svc->run_frame();
    EXPECT_EQ(shells(), 0u) << "ended on the contact of its sphere";
    svc->touching.clear();
    // far below its thrower: the floor is far away
    run_until([this] { return state() == 3; });
    fire_one();
    run_until([this] { return shells() == 0; });
    EXPECT_GT(svc->effects->spawned.back().y, 896 + 0x600) << "more than 1536 below the turret";
    floor_y = 1000;

    // ---- four counted hits: four recoils ----
    for (int left = 4; left >= 1; --left) {
        SCOPED_TRACE(left);
        run_until([this] { return state() == 3; });
        hit();
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), left);
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(sounds().back(), 0x78u);
    }
    // ---- the fifth destroys it: thrown up, falling, bursting, landing 4 above its lowered level
    run_until([this] { return state() == 3; });
    svc->report(a, {.link_kind = 0xB});
    svc->report(a, {.link_kind = 0});
    svc->run_frame();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 0u);
    EXPECT_EQ(svc->of(res_set_object_model).back().args[1], 0x8Du);
    int32_t y = pos_y(a);
    svc->run_frame();
    EXPECT_EQ(pos_y(a), y - 83) << "thrown up at 90, gravity 7";
    svc->calls.clear();
    run_until([this] { return state() == 7; });
    EXPECT_EQ(pos_y(a), 996);
    const auto fall_sounds = sounds();
    EXPECT_EQ(fall_sounds.back(), 77u) << "the landing, the last sound of its frame";
    ASSERT_FALSE(svc->stage->of(res_spawn_effect_xyz).empty());
    EXPECT_EQ(static_cast<int32_t>(svc->stage->of(res_spawn_effect_xyz).back().args[1]), 996);
    EXPECT_GT(std::count(fall_sounds.begin(), fall_sounds.end(), 0x6Cu), 0) << "bursts while falling";

    // ---- the wreck: smoke on 5 frames of every 20, for ever ----
    svc->calls.clear();
    svc->effects->spawned.clear();
    svc->run_frames(40);
    EXPECT_EQ(state(), 7u);
    size_t smoke = 0;
    for (const auto& e : svc->effects->spawned) smoke += e.kind == 7;
    EXPECT_EQ(smoke, 10u);
    EXPECT_EQ(svc->of(res_start_area_effect).size(), 10u);
    EXPECT_EQ(pos_y(a), 996);
    // event 1 no longer moves it
    h.write8(a + actor_rec::event, 1);
    svc->run_frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(h.read16(a + actor_rec::aux_count), 2u);
}

// Raised and lowered again: the lowering finds the rise's handle dropped and stops nothing,
// and the turret is back at its lowered level with the top hidden.
TEST_P(TurretFlow, LoweringAfterTheRiseStopsNoStaleHandle) {
    svc->run_frame();
    raise();
    ASSERT_EQ(stops(), (std::vector<uint32_t>{1, 2}));
    h.write8(a + actor_rec::event, 1);
    svc->run_frames(2);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.read8(a + actor_rec::anim), 1u);
    EXPECT_EQ(stops(), (std::vector<uint32_t>{1, 2})) << "no stop of handle 2 again";
    EXPECT_EQ(pos_y(a), 1000);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
    // raised again: the rise starts from its phase 0 and clock 0
    h.write8(a + actor_rec::event, 1);
    EXPECT_EQ(run_until([this] { return state() == 3; }), 69u);
    EXPECT_EQ(pos_y(a), 896);
}

// A counted hit while lowered destroys the turret at once; a hit on the falling wreck stops
// its fall for that frame.
TEST_P(TurretFlow, HitWhileLoweredDestroysAndHitsHaltTheFall) {
    svc->run_frame();
    h.write8(a + actor_rec::state, 3);   // a state in which hits are tested, still lowered
    svc->report(a, {.link_kind = 0xB});
    svc->report(a, {.link_kind = 0});
    svc->run_frame();
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 0u);
    svc->run_frame();
    const int32_t y = pos_y(a);
    svc->report(a, {.link_kind = 0xB});
    svc->report(a, {.link_kind = 0});
    svc->run_frame();
    EXPECT_EQ(pos_y(a), y) << "the hit frame skips the fall";
    EXPECT_EQ(sounds().back(), 0x60u);
    svc->run_frame();
    EXPECT_NE(pos_y(a), y);
}

std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }
INSTANTIATE_TEST_SUITE_P(Carriers, TurretFlow, testing::ValuesIn(kCarriers), carrier_name);

}  // namespace
}  // namespace turrettest
