// area04 over real frames of the host's actor library, on a synthetic overlay image (the state
// and step tables the overlay's data holds and the debris records' matrix words, written by the
// test): the scene tasks driving one another; the large actors' group with the follower riding
// on the weight, pool B and the fixed camera; both breakable variants into pool A beside the
// swooping flyer and the side-view camera; a type-0x2C sentry's death beside the gate; the
// platform beside the shot thrower and its shots; the bouncer beside the diving flyer; and the
// whole area at once. Each flow runs the frames its story needs and checks what they left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "guest/area04/bouncer.h"
#include "guest/area04/debris.h"
#include "guest/area04/flyer.h"
#include "guest/area04/large.h"
#include "guest/area04/platform.h"
#include "guest/area04/shots.h"
#include "tests/area04/gimmick_fixture.h"

using namespace psxhost;
using namespace a04test;

namespace {

constexpr uint32_t kSentryCases[sentry_state_count] = {sentry_on_post,  sentry_strike,   sentry_recoil,
                                                      sentry_knocked_up, sentry_hovering, sentry_held,
                                                      sentry_dropping, sentry_dying,    sentry_bursting,
                                                      sentry_departing};
constexpr uint32_t kWeightCases[weight_state_count] = {weight_waiting, weight_parked, weight_falling,
                                                      weight_down,    weight_rising, weight_destroyed};
constexpr uint32_t kPlatformCases[platform_state_count] = {0x8013D5F8, 0x8013D624, 0x8013D688, 0x8013D6B0,
                                                          0x8013D6CC};
constexpr uint32_t kProximityCases[proximity_step_count] = {0x80142460, 0x80142480, 0x80142584, 0x801425C8,
                                                           0x801426BC, 0x80142480, 0x801426BC};
constexpr uint32_t kMatrices = 0x801E0000;   // one matrix_rec per debris record of either pool
constexpr uint32_t kPosY = actor_rec::pos + 4;
constexpr uint32_t kRoute = 0x801C8000;   // the moving platform's route

class Area04Flow : public GimmickTest {
protected:
    // The overlay image's tables and the debris records' matrix words; the resident motion
    // routine moving an actor by its velocity.
    void SetUp() override {
        GimmickTest::SetUp();
        for (uint32_t i = 0; i < sentry_state_count; ++i) h.write32(ov_sentry_state_table + 4 * i, kSentryCases[i]);
        for (uint32_t i = 0; i < weight_state_count; ++i) h.write32(ov_weight_state_table + 4 * i, kWeightCases[i]);
        for (uint32_t i = 0; i < platform_state_count; ++i)
            h.write32(ov_platform_state_table + 4 * i, kPlatformCases[i]);
        for (uint32_t i = 0; i < proximity_step_count; ++i)
            h.write32(ov_proximity_step_table + 4 * i, kProximityCases[i]);
        for (uint32_t i = 0; i < debris_a_count; ++i)
            h.write32(ov_debris_pool_a + debris_a_size * i + debris_rec::matrix, kMatrices + 32 * i);
        for (uint32_t i = 0; i < debris_b_count; ++i)
            h.write32(ov_debris_pool_b + debris_b_size * i + debris_rec::matrix, kMatrices + 32 * (20 + i));
        h.stand_in(
            res_move_actor,
            [](Host& host) {
                const uint32_t a = host.arg(0);
                for (uint32_t k = 0; k < 3; ++k) {
                    const int16_t v = static_cast<int16_t>(host.read16(a + actor_rec::vel + 2 * k));
                    host.write32(a + actor_rec::pos + 4 * k, host.read32(a + actor_rec::pos + 4 * k) + static_cast<uint32_t>(v));
                }
            },
            "res_move_actor");
        h.stand_in(
            res_get_actor_floor,
            [this](Host& host) {
                const auto f = floors.find(host.arg(0));
                host.ret(f == floors.end() ? 0u : f->second);
            },
            "res_get_actor_floor");
    }
    // One frame of the resident program, then the test's look at it.
    void frame() {
        svc->run_frame();
        observe();
    }
    virtual void observe() {}
    // Frames until `done` holds (at most `limit`); returns the frames run.
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what = "") {
        unsigned n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        EXPECT_TRUE(done()) << what << ": not reached in " << limit << " frames";
        return n;
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
    uint32_t place(unsigned slot, uint32_t root, uint8_t state, int32_t x, int32_t y, int32_t z, uint32_t anims,
                   uint8_t type = 0, uint32_t flags = 0) {
        const uint32_t a = svc->place(slot, root, {.state = state, .x = x, .y = y, .z = z, .anim_table = anims,
                                                   .type = type, .flags = flags});
        set16(a + actor_rec::home, x);
        set16(a + actor_rec::home + 2, y);
        set16(a + actor_rec::home + 4, z);
        return a;
    }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }
    int32_t s32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    bool all_in(const std::vector<uint32_t>& as, uint8_t s) {
        for (uint32_t a : as)
            if (state(a) != s) return false;
        return true;
    }
    // Sound ids an actor played (res_play_actor_sound), in order.
    Recorded<uint32_t> sounds_of(uint32_t a) const {
        Recorded<uint32_t> v{selection_name("the sounds played by actor", a)};
        for (const auto& c : svc->of(res_play_actor_sound))
            if (c.args[0] == a) v.push_back(c.args[1]);
        return v;
    }
    size_t draws_of(uint32_t first, uint32_t count, uint32_t size) const {
        size_t n = 0;
        for (const auto& d : svc->model_draws) n += d.record >= first && d.record < first + count * size;
        return n;
    }
    unsigned live_pieces(uint32_t base, uint32_t count, uint32_t size) {
        unsigned n = 0;
        for (uint32_t i = 0; i < count; ++i) n += h.read8(base + size * i + debris_rec::life) != 0;
        return n;
    }
    std::map<uint32_t, uint32_t> floors;   // res_get_actor_floor's answer by actor (else 0)

    // The actors the single-group flows and the whole-area flow place alike, at the given slots.
    uint32_t large_anim_table() {                     // five 30-frame animations, 100 apart
        std::vector<std::pair<uint16_t, uint16_t>> large;
        for (uint16_t n = 0; n < 5; ++n) large.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 30)});
        return svc->anim_table(large);
    }
    void place_breakables(unsigned first_slot, int32_t first_x, uint32_t (&out)[2]) {
        const uint32_t fall_anims = svc->anim_table({{5, 9}, {20, 29}});
        for (unsigned i = 0; i < 2; ++i) {
            const uint32_t a = place(first_slot + i, breakable_update, breakable_falling, first_x + 3000 * i, 0, 3000,
                                     fall_anims);
            h.write16(a + actor_rec::work_vec, 4096);
            h.write8(a + actor_rec::spawn_param, 3);
            h.write16(a + actor_rec::radius, 1);
            h.write16(a + actor_rec::anim_frame, 7);
            h.write8(a + actor_rec::sound, 0xFF);
            set16(a + actor_rec::aux_point + 2, -1000);
            out[i] = a;
        }
    }
    uint32_t place_flyer(unsigned slot) {
        const uint32_t flyer = place(slot, flyer_update, flyer_hover, 100, -1000, 200, svc->anim_table({{12, 15}, {30, 33}}));
        h.write16(flyer + actor_rec::range_b, 64);
        h.write16(flyer + actor_rec::radius, 77);
        h.write16(flyer + actor_rec::hit_class, 1);
        h.write16(flyer + actor_rec::hit_class_b, 0x8103);
        h.write16(flyer + actor_rec::turn_rate, 125);
        h.write8(flyer + actor_rec::sound, 1);
        floors[flyer] = 600;                          // 1600 below its home
        return flyer;
    }
    uint32_t place_gate(unsigned slot) {
        const uint32_t gate = place(slot, gate_update, 1, 1000, -200, 3000, svc->anim_table({{5, 6}, {10, 30}, {40, 50}}));
        set16(gate + actor_rec::work_vec, 4096);
        set16(gate + actor_rec::work_vec + 4, 0);
        return gate;
    }
    uint32_t place_platform(unsigned slot, uint16_t scene) {
        h.write8(gv_platform_start, 0);
        const uint32_t platform = svc->place(slot, platform_update, {.state = 0, .x = 0x12345, .y = 500, .z = -5,
                                                                     .anim_table = svc->anim_table({{100, 126}, {40, 40}})});
        h.write32(platform + actor_rec::path, kRoute);
        h.write16(platform + actor_rec::scene_index, scene);
        entry(scene);
        set16(platform + actor_rec::aux_point + 2, -1000);
        h.write16(platform + actor_rec::spawn_param, 1);
        return platform;
    }
    uint32_t place_thrower(unsigned slot) {
        const uint32_t thrower = svc->place(slot, lobber_update, {.state = lobber_dormant,
                                                                  .anim_table = svc->anim_table({{10, 12}, {20, 23}, {0, 0},
                                                                                                 {30, 50}, {40, 44}, {50, 52}})});
        set16(thrower + actor_rec::home, 0);
        h.write32(thrower + kPosY, 2000);
        return thrower;
    }
    uint32_t place_bouncer(unsigned slot) {
        return svc->place(slot, bouncer_root, {.state = 0, .x = 100, .y = 0, .z = -200,
                                               .anim_table = svc->anim_table({{5, 9}, {20, 30}})});
    }
    uint32_t place_diver(unsigned slot) {
        const uint32_t diver = svc->place(slot, diver_update, {.state = diver_hover,
                                                               .anim_table = svc->anim_table({{10, 14}, {20, 23}, {30, 45},
                                                                                              {50, 53}, {60, 66}})});
        floors[diver] = 0x7FFF;                       // far below: never under the floor
        set16(diver + actor_rec::speed, 0);
        return diver;
    }
};

// ---- the gimmick tasks ----
// A resident counting task beside them (work_16 + 1 each frame); the count trigger sends the
// commanded raise up, whose raised rest fires the step and table triggers; a one-way rise
// runs on its own, a proximity raise follows the player in and out, and an effect column
// sprays every frame.
constexpr uint32_t kCounter = 0x80170100;

class GimmickFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        h.stand_in(
            kCounter,
            [](Host& host) {
                const uint32_t t = host.reg(reg::a0) + task_rec::work_16;
                host.write16(t, static_cast<uint16_t>(host.read16(t) + 1));
            },
            "counting task");
        counter = svc->place_task(1, kCounter);
        count = svc->place_task(2, a04_count_trigger);
        raise = svc->place_task(3, a04_commanded_raise);
        stepper = svc->place_task(4, a04_step_trigger);
        table = svc->place_task(5, a04_table_trigger);
        rising = svc->place_task(6, a04_rising_object);
        near = svc->place_task(7, a04_proximity_raise);
        column = svc->place_task(8, a04_effect_column);
        set16(count + task_rec::link, 1);
        set16(count + task_rec::arg_0a, 5);
        set16(count + task_rec::arg, 4);                  // event item 3
        set16(count + task_rec::arg_0e, 3);
        set16(stepper + task_rec::link, 3);
        set16(stepper + task_rec::arg_0a, 2);             // event item 1
        set16(table + task_rec::link, 3);
        set16(raise + task_rec::step, 4);                 // lowered
        set16(rising + task_rec::step, 5);
        const int16_t travels[] = {0, 128, 64, 256, 0};
        for (unsigned i = 1; i <= 4; ++i) {
            const uint32_t e = entry(i);
            set16(e + scene_entry_rec::base_pos, static_cast<int16_t>(1000 * i));
            set16(e + scene_entry_rec::base_pos + 2, -1000);
            set16(e + scene_entry_rec::base_pos + 4, 0);
            set16(e + scene_entry_rec::base_vec, 200);
            set16(e + scene_entry_rec::base_vec + 2, travels[i]);
            set16(e + scene_entry_rec::base_vec + 4, 100);
            set16(e + scene_entry_rec::model, static_cast<int16_t>(i));
            model(i);
        }
        set16(raise + task_rec::entry, 1);
        set16(rising + task_rec::entry, 2);
        set16(near + task_rec::entry, 3);
        set16(column + task_rec::entry, 4);
        set16(entry(4) + scene_entry_rec::base_pos + 2, -3000);  // the column climbs about 35 a layer
        const uint32_t e3 = entry(3);
        set16(e3 + scene_entry_rec::cur_pos, 3000);
        set16(e3 + scene_entry_rec::cur_pos + 2, -1000);
        set16(e3 + scene_entry_rec::cur_pos + 4, 0);
        set16(near + task_rec::arg_0e, 300);
        set16(near + task_rec::arg_10, 300);
        set_player(0, -1000, 5000);
        h.write16(kEventWord, 8);
        h.write32(kPlayState, 1);
    }
    int16_t y_of(unsigned e) { return get16(entry(e) + scene_entry_rec::base_pos + 2); }
    int16_t level_of(unsigned m) { return get16(model(m) + scene_model_rec::level); }
    size_t sounds_at(uint32_t entry_addr) const {
        size_t n = 0;
        for (const auto& c : h.calls_to(res_play_sound_at)) n += c.a[0] == 0xAD && c.a[1] == entry_addr;
        return n;
    }
    uint32_t counter = 0, count = 0, raise = 0, stepper = 0, table = 0, rising = 0, near = 0, column = 0;
};

TEST_F(GimmickFlow, TasksDriveEachOtherFrameByFrame) {
    // ---- the count reaches 5 with event word 8: armed; nothing fires before event word 0 ----
    EXPECT_EQ(until([&] { return step_of(count) == 1; }, 10), 5u);
    EXPECT_EQ(get16(counter + task_rec::work_16), 5);
    frames(3);
    EXPECT_EQ(step_of(raise), 4);
    EXPECT_TRUE(items().empty());
    // the one-way rise ran meanwhile: two lifts, then its end with flag bit 15
    EXPECT_EQ(step_of(rising), 1);
    EXPECT_EQ(y_of(2), -1064);
    EXPECT_EQ(level_of(2), 0x2000);
    EXPECT_EQ(h.read16(entry(2) + scene_entry_rec::flags) & 0x8000, 0x8000);
    EXPECT_EQ(get16(model(2) + scene_model_rec::value_16), 0);

    // ---- event word 0: the trigger sends the raise up the same frame ----
    h.write16(kEventWord, 0);
    frames(1);
    EXPECT_EQ(step_of(count), 2);
    EXPECT_EQ(items(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(h.read32(kPlayState), 7u);
    EXPECT_EQ(played(), (std::vector<uint32_t>{0xAD, 0x80})) << "the one-way rise's start, then the trigger's";
    EXPECT_EQ(step_of(raise), 5);
    EXPECT_EQ(y_of(1), -1032) << "the raise ran after the trigger in that frame";
    EXPECT_EQ(sounds_at(entry(1)), 1u);
    // three more lifts, the completion; the triggers watching it fire in the completing frame
    EXPECT_EQ(until([&] { return step_of(raise) == 1; }, 10), 4u);
    EXPECT_EQ(y_of(1), -1128);
    EXPECT_EQ(level_of(1), 0x2000);
    EXPECT_EQ(step_of(stepper), 1);
    EXPECT_EQ(items(), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(h.read32(kPlayState), 3u);
    EXPECT_EQ(played(), (std::vector<uint32_t>{0xAD, 0x80, 0x74}));
    ASSERT_EQ(svc->audio->loops_started.size(), 1u);
    EXPECT_EQ(svc->audio->loops_started[0].id, 0x7Cu);
    EXPECT_EQ(step_of(table), 1);
    EXPECT_EQ(firsts(res_trigger_table_event), (std::vector<uint32_t>{1}));

    // ---- the continuing sound runs 89 frames; meanwhile the raise is commanded down ----
    set16(raise + task_rec::step, 2);
    EXPECT_EQ(until([&] { return step_of(raise) == 4; }, 10), 5u);
    EXPECT_EQ(y_of(1), -1000);
    EXPECT_EQ(level_of(1), 0);
    EXPECT_EQ(sounds_at(entry(1)), 2u);
    EXPECT_EQ(step_of(stepper), 1) << "the triggers do not look back";
    EXPECT_EQ(until([&] { return step_of(stepper) == 2; }, 100), 84u);
    EXPECT_TRUE(svc->audio->running().empty());
    EXPECT_EQ(firsts(res_trigger_table_event).size(), 1u);

    // ---- the player walks into the proximity box: up, wait, out, down ----
    EXPECT_EQ(step_of(near), 0);
    set_player(3100, -1000, 100);
    frames(1);
    EXPECT_EQ(step_of(near), 1);
    EXPECT_EQ(until([&] { return step_of(near) == 2; }, 10), 5u);
    EXPECT_EQ(y_of(3), -1256);
    EXPECT_EQ(level_of(3), 0x2000);
    frames(5);
    EXPECT_EQ(step_of(near), 2) << "held while the player stays";
    set_player(3100, -1000, 400);                     // beyond the base z
    frames(1);
    EXPECT_EQ(step_of(near), 3);
    EXPECT_EQ(get16(model(3) + scene_model_rec::value_16), -1);
    EXPECT_EQ(until([&] { return step_of(near) != 3; }, 10), 5u);
    EXPECT_EQ(step_of(near), 4);
    EXPECT_EQ(y_of(3), -1000);
    EXPECT_EQ(sounds_at(entry(3)), 2u);

    // ---- the column sprayed 20 effects of kind 5 every frame ----
    EXPECT_EQ(svc->effects->spawned.size(), 20u * svc->frames);
    for (const auto& f : svc->effects->spawned) {
        EXPECT_EQ(f.kind, 5u);
        EXPECT_GE(f.x, 4000 - 100);
        EXPECT_LE(f.x, 4000 + 100);
        EXPECT_LE(f.y, -2336);
    }
}


// ---- the large actors, the follower on the weight and the fixed camera ----
// The weight's set-up spawns its four sentries and, as the object of kind 0x30, the follower
// riding on it; the group rule holds the sentries aloft until the weight has risen, drops
// them, and the fourth knocked up again lets the weight fall; a hit on the lying weight
// throws pool B and destroys it, and the follower leaves with it. The fixed camera runs last
// in every frame.
constexpr uint32_t kFollowerKind = weight_extra_kind;
constexpr int16_t kCamX = 1220, kCamZ = 2639;

class LargeGroupFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        large_anims = large_anim_table();
        follower_anims = svc->anim_table({{1, 4}, {10, 12}, {20, 26}, {30, 33}});
        svc->object_kinds[sentry_kind] = {.root = sentry_root, .placement = {.state = 0, .anim_table = large_anims}};
        svc->object_kinds[kFollowerKind] = {.root = follower_root, .placement = {.state = 0, .anim_table = follower_anims}};
        svc->stage->body_contact = [](uint32_t, uint32_t) { return 1u; };
        svc->otherwise[res_test_player_near] = 0;
        cam = svc->set_camera(fixed_camera);
        set16(cam + camera_rec::eye_y, -4438);
        set16(cam + camera_rec::look_at + 2, -4694);
        set_player(1220, 0, 4000);
        weight = place(0, weight_root, 0, 1000, -500, 2000, large_anims, 0x30);
    }
    static constexpr uint32_t body_slot(uint32_t n) { return ov_large_body_slots + 56 * n; }
    uint32_t large_anims = 0, follower_anims = 0, cam = 0, weight = 0;
};

TEST_F(LargeGroupFlow, WeightSentriesFollowerPoolBAndTheFixedCamera) {
    frames(1);                                        // the weight's set-up spawns its group
    ASSERT_EQ(svc->spawned.size(), 5u);
    psxhost::Recorded<uint32_t> sentries{"the sentries"};
    for (unsigned i = 0; i < 4; ++i) sentries.push_back(actor_slot(1 + i));
    const uint32_t follower = actor_slot(5);
    EXPECT_EQ(svc->spawned[4].actor, follower);
    EXPECT_EQ(h.read8(follower + actor_rec::offset_ca), 0u) << "the weight's entry";
    EXPECT_EQ(h.read32(ov_sentry_hold), 1u);
    EXPECT_EQ(h.read32(ov_sentries_aloft), 4u);
    const uint32_t point = h.read32(weight + actor_rec::attach);
    ASSERT_NE(point, 0u);
    set16(point, 1000);
    set16(point + 2, -900);
    set16(point + 4, 2000);

    frames(1);                                        // the group sets up, held aloft
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read32(sentries[i] + actor_rec::sphere), body_slot(1 + i));
        EXPECT_EQ(state(sentries[i]), 6u);
    }
    EXPECT_EQ(s32(follower + kPosY), -900 + 190) << "the follower hangs below the weight's point";
    EXPECT_EQ(h.read32(ov_weight_unparked), 0u);

    // ---- the weight sees the player and rises; the hold goes, the sentries drop onto their posts ----
    svc->answer(res_test_player_near, {1});
    frames(1);
    EXPECT_EQ(state(weight), 5u);
    EXPECT_EQ(h.read32(ov_weight_unparked), 1u);
    EXPECT_EQ(until([&] { return state(weight) == 2; }, 100), 45u);
    EXPECT_EQ(h.read32(ov_sentry_hold), 0u);
    EXPECT_EQ(h.read32(ov_weight_unparked), 0u);
    until([&] { return all_in(sentries, 1); }, 200);
    EXPECT_EQ(h.read32(ov_sentries_aloft), 0u);
    for (uint32_t s : sentries) EXPECT_EQ(s32(s + kPosY), -650);

    // ---- four knock-ups: the fourth sets the hold, the weight falls and lies down ----
    for (unsigned i = 0; i < 4; ++i) {
        svc->stage->set_link(h, body_slot(1 + i), 11, 1);
        frames(1);
        svc->stage->set_link(h, body_slot(1 + i), 0, 0);
        EXPECT_EQ(state(sentries[i]), 4u);
        EXPECT_EQ(h.read32(ov_sentries_aloft), i + 1);
        EXPECT_EQ(h.read32(ov_sentry_hold), i == 3 ? 1u : 0u);
    }
    until([&] { return state(weight) == 4; }, 200);
    EXPECT_EQ(s32(weight + kPosY), -1000);
    EXPECT_EQ(svc->stage->of(res_shake_camera).size(), 1u);
    until([&] { return all_in(sentries, 6); }, 100);

    // ---- a hit on the lying weight: pool B thrown and walked, the weight destroyed ----
    EXPECT_TRUE(svc->registered.empty());
    svc->stage->set_link(h, body_slot(0), 11, 2);
    frames(1);
    EXPECT_EQ(state(weight), 6u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_b_walker}));
    EXPECT_EQ(live_pieces(ov_debris_pool_b, debris_b_count, debris_b_size), debris_b_count);
    EXPECT_EQ(sounds_of(weight).back(), 182u);
    svc->model_draws.clear();
    frames(1);                                        // the follower leaves with its parent
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{follower}));
    EXPECT_EQ(svc->stage->of(res_post_event).size(), 1u);
    EXPECT_EQ(draws_of(ov_debris_pool_b, debris_b_count, debris_b_size), debris_b_count) << "pool B drawn";
    until([&] { return live_pieces(ov_debris_pool_b, debris_b_count, debris_b_size) == 0; }, 100);
    EXPECT_TRUE(all_in(sentries, 6)) << "the weight never parks again: held for good";

    // ---- the fixed camera ran last in every frame, its eye fixed in x and z ----
    EXPECT_EQ(h.calls_to(res_normalize_vector).size(), svc->frames);
    EXPECT_EQ(get16(cam + camera_rec::eye), kCamX);
    EXPECT_EQ(get16(cam + camera_rec::eye + 4), kCamZ);
}

// ---- the breakable actors, the swooping flyer and the side-view camera ----
// Two breakable actors drawn as variants 0 and 1 fall, rest and are destroyed one after the
// other into pool A; the swooping flyer hovers, swoops, returns and is removed on contact; the
// side-view camera eases toward its goals every frame.
class OpenAirFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        svc->set_camera(side_camera);
        set_player(100, 500, 200);
        h.write16(gv_rand_seed, 0x000A);              // the two set-ups draw 0x33, then 0x100: variants 0, 1
        place_breakables(0, 1000, breakable);
        flyer = place_flyer(2);
        svc->otherwise[res_test_player_in_view] = 1;
        svc->otherwise[res_test_within_radius] = 1;
        h.write16(gv_rand_seed2, 0);
    }
    uint32_t breakable[2] = {}, flyer = 0;
};

TEST_F(OpenAirFlow, BreakablesFallAndShatterWhileTheFlyerSwoops) {
    frames(1);
    EXPECT_EQ(h.read8(breakable[0] + actor_rec::work_dd), 0u);
    EXPECT_EQ(h.read8(breakable[1] + actor_rec::work_dd), 1u);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_a_walker}));
    psxhost::Recorded<uint8_t> flyer_states{"the flyer's states as they change", {state(flyer)}};
    auto note = [&] {
        if (svc->live(2) && flyer_states.back() != state(flyer)) flyer_states.push_back(state(flyer));
    };
    unsigned n = 1;
    while ((state(breakable[0]) == breakable_falling || state(breakable[1]) == breakable_falling) && n < 400) {
        frames(1);
        note();
        ++n;
    }
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(state(breakable[i]), breakable_resting);
        EXPECT_EQ(s32(breakable[i] + kPosY), 0) << "on the floor the resident program reports";
        EXPECT_EQ(h.read8(breakable[i] + actor_rec::timer), i ? 5u : 1u);
    }
    EXPECT_EQ(h.read8(breakable[0] + actor_rec::sound), 0xFFu);
    EXPECT_NE(h.read8(breakable[1] + actor_rec::sound), 0xFFu) << "variant 1 alone loops a sound";

    // ---- the first breakable's area test fires: twenty pieces fly thirty frames ----
    svc->answer(res_actor_test_area, {1});
    frames(1);
    note();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{breakable[0]}));
    EXPECT_EQ(live_pieces(ov_debris_pool_a, debris_a_count, debris_a_size), debris_a_count);
    svc->model_draws.clear();
    for (int f = 0; f < 30; ++f) {
        frames(1);
        note();
    }
    EXPECT_EQ(draws_of(ov_debris_pool_a, debris_a_count, debris_a_size), 20u * 29u)
        << "every piece drawn in each of the 29 frames left of its life";
    EXPECT_EQ(live_pieces(ov_debris_pool_a, debris_a_count, debris_a_size), 0u);

    // ---- then the second, stopping its looping sound ----
    svc->answer(res_actor_test_area, {1});
    frames(1);
    note();
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{breakable[0], breakable[1]}));
    EXPECT_EQ(svc->of(res_stop_loop_sound).back().args[0], h.read8(breakable[1] + actor_rec::sound));
    EXPECT_EQ(live_pieces(ov_debris_pool_a, debris_a_count, debris_a_size), debris_a_count);

    // ---- the flyer went on swooping meanwhile; it is removed once its sphere is touched ----
    n = 0;
    while (flyer_states.size() < 4 && n < 300) {
        frames(1);
        note();
        ++n;
    }
    EXPECT_EQ(flyer_states, (std::vector<uint8_t>{flyer_swoop, flyer_return, flyer_hover, flyer_swoop}))
        << "the set-up frame already swoops";
    frames(1);
    svc->touching.insert(h.read32(flyer + actor_rec::sphere));
    frames(1);
    EXPECT_EQ(svc->removed.back(), flyer);
    EXPECT_EQ(static_cast<int8_t>(h.read8(flyer + actor_rec::sound)), -1);

    // ---- the side-view camera eased every frame ----
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), svc->frames);
    EXPECT_EQ(svc->stage->of(res_ease_camera_target).size(), svc->frames);
}

// ---- a lone sentry of type 0x2C and the contact-opened gate ----
// The resident program plays the animations out (each holds on its last frame). The sentry
// stands on its post until a hit kills it: it plays its death, bursts while its hit count
// lasts, rises away and is removed with an event; then the gate opens on a link-kind-11
// contact, stays open while the player is near and closes again. Whether the player is near
// is answered by the range asked about (the gate's 0x600, the sentry's 0x400).
class PostAndGateFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        h.stand_in(
            res_test_player_near,
            [this](Host& host) {
                const auto f = near.find(host.arg(2));
                host.ret(f == near.end() ? 0u : f->second);
            },
            "res_test_player_near");
        svc->stage->body_contact = [](uint32_t, uint32_t) { return 1u; };
        h.write32(ov_next_body_slot, 3);              // the overlay image: slots 0 to 2 taken
        sentry = place(0, sentry_root, 0, 1000, -500, 2000, large_anim_table(), sentry_lone_type);
        gate = place_gate(1);
        near[gate_keep_range] = 1;
    }
    bool gate_listed() {
        const auto l = svc->bodies->list(gate_body_list);
        return std::find(l.begin(), l.end(), ov_gate_body) != l.end();
    }
    void gate_contact(uint32_t kind) { h.write32(ov_gate_body + body_rec::link, (kind << 28) | 0x0ABCDEF); }
    std::map<uint32_t, uint32_t> near;                // by range
    uint32_t sentry = 0, gate = 0;
};

TEST_F(PostAndGateFlow, TheSentryDiesAndDepartsThenTheGateOpensAndCloses) {
    const uint32_t body = ov_large_body_slots + 56 * 3;
    frames(1);
    EXPECT_EQ(state(sentry), 1u);
    EXPECT_EQ(h.read32(sentry + actor_rec::sphere), body);
    EXPECT_EQ(s32(sentry + kPosY), -500 - 650) << "standing on its post";
    EXPECT_TRUE(gate_listed());

    // ---- a real hit: death, bursts, departure ----
    svc->stage->set_link(h, body, 11, 1);
    frames(1);
    svc->stage->set_link(h, body, 0, 0);
    EXPECT_EQ(state(sentry), 8u);
    const uint32_t at_hit = h.read16(sentry + actor_rec::anim_frame);
    EXPECT_EQ(until([&] { return state(sentry) == 9; }, 100), 30u - at_hit + 1);
    const size_t effects = svc->of(res_spawn_actor_effect).size() + svc->effects->spawned.size();
    EXPECT_EQ(until([&] { return state(sentry) == 10; }, 100), 40u);
    EXPECT_GT(svc->of(res_spawn_actor_effect).size() + svc->effects->spawned.size(), effects) << "bursts meanwhile";
    EXPECT_EQ(until([&] { return !svc->removed.empty(); }, 100), 56u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{sentry}));
    EXPECT_EQ(svc->stage->of(res_post_event).size(), 1u);
    EXPECT_EQ(state(gate), 1u) << "the gate stayed shut through it all";

    // ---- the gate: a contact of kind 6 does nothing, kind 11 opens it ----
    gate_contact(6);
    frames(1);
    EXPECT_EQ(state(gate), 1u);
    gate_contact(11);
    frames(1);
    EXPECT_EQ(state(gate), 2u);
    EXPECT_FALSE(gate_listed());
    h.write32(ov_gate_body + body_rec::link, 0);
    EXPECT_EQ(until([&] { return state(gate) == 3; }, 100), 20u);
    frames(250);
    EXPECT_EQ(state(gate), 3u) << "open 240 frames, then while the player is near";
    near[gate_keep_range] = 0;
    frames(1);
    EXPECT_EQ(state(gate), 4u);
    EXPECT_TRUE(gate_listed());
    EXPECT_EQ(until([&] { return state(gate) == 1; }, 100), 18u);
    EXPECT_EQ(svc->removed.size(), 1u);
}

// ---- the moving platform and the shot thrower with its shots ----
// The resident program loops the animations. The platform waits for the start word, travels
// its route, waits at the far end for the player on top, pauses and travels back, publishing
// its point every frame; meanwhile the thrower, woken by its countdown each time, emerges,
// lobs a shot that flies on under the registered shot routine, retreats and lies dormant
// again, as long as the player is not near it.
class PlatformAndThrowerFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        svc->anim_step = ActorService::AnimStep::Loop;
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 30000; };
        svc->otherwise[res_actor_prepare_move] = 1;
        svc->otherwise[res_test_player_near_point] = 0;
        platform = place_platform(0, 3);
        thrower = place_thrower(3);
        set_player(500, 0, 0);
    }
    // The thrower's states as they change, and the oldest age each shot record reached.
    void observe() override {
        if (thrower_states.empty() || thrower_states.back() != state(thrower)) thrower_states.push_back(state(thrower));
        for (unsigned i = 0; i < shot_count; ++i)
            oldest[i] = std::max<uint32_t>(oldest[i], h.read16(shot(i) + shot_rec::age));
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    static uint32_t shot(unsigned i) { return ov_shots + shot_rec::size * i; }
    uint32_t platform = 0, thrower = 0;
    psxhost::Recorded<uint8_t> thrower_states{"the thrower's states as they change", {lobber_dormant}};   // as placed
    uint32_t oldest[shot_count] = {};
};

TEST_F(PlatformAndThrowerFlow, ThePlatformRoundTripsWhileTheThrowerLobsShots) {
    frames(3);
    EXPECT_EQ(state(platform), 1u);
    EXPECT_EQ(s32(platform + kPosY), 400);
    EXPECT_EQ(get16(gv_platform_point + 2), -1170);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{shot_routine}));

    // ---- the start: travel after a 40-frame wait; the far end waits for the player on top ----
    h.write8(gv_platform_start, 1);
    frames(1);
    EXPECT_EQ(state(platform), 2u);
    frames(39);
    EXPECT_EQ(count(res_move_actor), 0u);
    frames(1);
    EXPECT_EQ(count(res_move_actor), 1u);
    h.write8(platform + actor_rec::flag_8e, platform_arrived);
    frames(1);
    EXPECT_EQ(state(platform), 3u);
    frames(5);
    EXPECT_EQ(state(platform), 3u) << "no player on top";
    set_player(500, -1170 - 20, 0);
    frames(1);
    EXPECT_EQ(state(platform), 4u);
    EXPECT_EQ(until([&] { return state(platform) == 5; }, 100), 30u);
    h.write8(platform + actor_rec::flag_8e, platform_returned);
    frames(1);
    EXPECT_EQ(state(platform), 2u);
    EXPECT_EQ(count(platform_publish), svc->frames) << "its point every frame";

    // ---- the thrower's cycles meanwhile: one shot each, flying on after the throw ----
    until([&] { return state(thrower) == lobber_dormant && thrower_states.size() > 5; }, 300);
    const std::vector<uint8_t> cycle{lobber_emerging, lobber_throwing, lobber_retreating, lobber_dormant};
    ASSERT_GE(thrower_states.size(), 5u);
    EXPECT_EQ(thrower_states.front(), lobber_dormant);
    const size_t cycles = (thrower_states.size() - 1) / cycle.size();
    for (size_t i = 1; i < thrower_states.size(); ++i) EXPECT_EQ(thrower_states[i], cycle[(i - 1) % cycle.size()]) << i;
    std::vector<uint32_t> want;
    for (size_t c = 0; c < cycles; ++c) want.insert(want.end(), {75, 72, 72});
    EXPECT_EQ(sounds_of(thrower), want);
    EXPECT_EQ(count(lobber_launch), cycles);
    EXPECT_GT(oldest[7], 10u) << "the first shot flew on under the registered routine";
    EXPECT_EQ(get16(shot(7) + shot_rec::owner), 3);

    // ---- the player near: it stays dormant ----
    svc->otherwise[res_test_player_near_point] = 1;
    const size_t launches = count(lobber_launch);
    frames(100);
    EXPECT_EQ(state(thrower), lobber_dormant);
    EXPECT_EQ(count(lobber_launch), launches);
}

// ---- the dropping bouncer and the diving flyer ----
// The resident program plays the animations out. The bouncer drops from high above its level,
// bounces three times and rests at the fourth landing, moves with its looping sound and a
// sphere every frame, bursts on contact and drops anew 240 frames later onto the level it now
// stands on; the diving flyer winds up at the player in view, dives, is sent home by the touch
// of its sphere and flies home.
constexpr uint16_t seed_before(uint16_t next) { return static_cast<uint16_t>((next - 1u) * 0xCCCDu); }

class BouncerAndDiverFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        svc->anim_step = ActorService::AnimStep::Hold;
        svc->otherwise[res_finish_actor_frame] = 0x55;
        bouncer = place_bouncer(0);
        diver = place_diver(1);
        set_player(80, 400, 0);
        svc->otherwise[res_test_player_in_view] = 1;
        h.write16(gv_rand_seed, seed_before(0));
        h.write8(gv_spawn_count, 3);
    }
    int32_t bouncer_y() { return s32(bouncer + kPosY); }
    uint32_t bouncer = 0, diver = 0;
};

TEST_F(BouncerAndDiverFlow, TheBouncerCyclesWhileTheDiverDivesAndFliesHome) {
    frames(1);
    EXPECT_EQ(bouncer_y(), -3000 + 14);
    EXPECT_EQ(s32(diver + kPosY), -200) << "the diver's set-up lifts it";
    EXPECT_EQ(state(diver), diver_winding);
    EXPECT_EQ(sounds_of(diver), (std::vector<uint32_t>{98}));

    // ---- the diver dives; its sphere touches; it flies home ----
    until([&] { return state(diver) == diver_diving; }, 40);
    EXPECT_EQ(get16(diver + actor_rec::target + 2), 200) << "aimed 200 above the player";
    frames(3);
    EXPECT_EQ(sounds_of(diver), (std::vector<uint32_t>{98, 166}));
    svc->touching.insert(h.read32(diver + actor_rec::sphere));
    frames(1);
    svc->touching.clear();
    EXPECT_EQ(state(diver), diver_homing);
    EXPECT_EQ(sounds_of(diver), (std::vector<uint32_t>{98, 166, 95}));
    h.write32(diver + actor_rec::pos, 100);           // 100 off home: five frames at 20
    svc->otherwise[res_test_player_in_view] = 0;
    EXPECT_EQ(until([&] { return state(diver) == diver_hover; }, 40), 5u);
    EXPECT_EQ(s32(diver + actor_rec::pos), 0);
    EXPECT_EQ(s32(diver + kPosY), -200);

    // ---- the bouncer lands four times, a sound each, and moves ----
    until([&] { return state(bouncer) == 2; }, 400);
    EXPECT_EQ(bouncer_y(), 0);
    EXPECT_EQ(sounds_of(bouncer), (std::vector<uint32_t>(4, 77)));
    const uint8_t handle = h.read8(bouncer + actor_rec::sound);
    const size_t spheres = svc->spheres.size();
    frames(3);
    EXPECT_GE(svc->spheres.size(), spheres + 3) << "a sphere every moving frame";
    h.write32(bouncer + kPosY, 640);                  // moved by the resident routines
    svc->touching.insert(h.read32(bouncer + actor_rec::sphere));
    frames(1);
    EXPECT_EQ(state(bouncer), 3u);
    frames(1);
    EXPECT_EQ(state(bouncer), 4u);
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    EXPECT_EQ(svc->of(res_stop_loop_sound).back().args[0], handle);
    frames(239);
    EXPECT_EQ(state(bouncer), 4u);
    const int32_t level = bouncer_y();                // where the resident motion left it
    frames(1);
    EXPECT_EQ(state(bouncer), 1u);
    EXPECT_EQ(get16(bouncer + actor_rec::home + 2), level) << "the level it now stands on";
    EXPECT_LE(bouncer_y(), level - 3000);
    EXPECT_EQ(state(diver), diver_hover) << "the diver, not in view, hovers at home";
}

// ---- the whole area at once ----
// Every kind in one actor table beside the scene tasks, both debris pools, the shot routine and
// a camera, over one run of frames: the weight with its sentries and the follower riding on
// it, both breakable variants, the swooping and the diving flyer, the gate, the platform, the
// thrower and the bouncer. The resident program answers its tests per actor (the proximity
// test by the range asked about) and steps each kind's animation the way that kind's own flow
// has it, in a task after the actors: held on the last frame, looped, or left to the kind.
constexpr uint32_t kAnimSteps = 0x80170200;

class WholeAreaFlow : public GimmickFlow {
protected:
    void SetUp() override {
        GimmickFlow::SetUp();
        answer_by_actor(res_test_player_in_view, in_view);
        answer_by_actor(res_test_player_near_point, near_point);
        answer_by_actor(res_actor_prepare_move, prepare_move);
        h.stand_in(
            res_test_player_near,
            [this](Host& host) {
                const auto f = near_by_range.find(host.arg(2));
                host.ret(f == near_by_range.end() ? 0u : f->second);
            },
            "res_test_player_near");
        h.stand_in(kAnimSteps, [this](Host&) { step_animations(); }, "resident animation step");
        svc->place_task(9, kAnimSteps);
        svc->stage->body_contact = [](uint32_t, uint32_t) { return 1u; };
        svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 30000; };
        svc->otherwise[res_finish_actor_frame] = 0x55;

        const uint32_t large_anims = large_anim_table();
        svc->object_kinds[sentry_kind] = {.root = sentry_root, .placement = {.state = 0, .anim_table = large_anims}};
        svc->object_kinds[kFollowerKind] = {
            .root = follower_root,
            .placement = {.state = 0, .anim_table = svc->anim_table({{1, 4}, {10, 12}, {20, 26}, {30, 33}})}};
        weight = place(0, weight_root, 0, 1000, -500, 2000, large_anims, 0x30);
        h.write16(gv_rand_seed, 0x000A);              // the breakables' set-ups draw 0x33, then 0x100

        place_breakables(6, 5000, breakable);
        flyer = place_flyer(8);
        in_view[flyer] = 1;
        svc->otherwise[res_test_within_radius] = 1;

        gate = place_gate(9);
        near_by_range[gate_keep_range] = 1;
        hold.push_back(gate);

        platform = place_platform(10, 6);
        prepare_move[platform] = 1;
        loop.push_back(platform);

        thrower = place_thrower(11);
        loop.push_back(thrower);

        bouncer = place_bouncer(12);
        hold.push_back(bouncer);
        h.write8(gv_spawn_count, 3);

        diver = place_diver(13);
        in_view[diver] = 1;
        hold.push_back(diver);

        cam = svc->set_camera(fixed_camera);
        set16(cam + camera_rec::eye_y, -4438);
        set16(cam + camera_rec::look_at + 2, -4694);
        set_player(100, 500, 200);
    }
    void answer_by_actor(uint32_t routine, std::map<uint32_t, uint32_t>& by_actor) {
        h.stand_in(
            routine,
            [&by_actor](Host& host) {
                const auto f = by_actor.find(host.arg(0));
                host.ret(f == by_actor.end() ? 0u : f->second);
            },
            "per actor");
    }
    // anim_frame + 1 up to the last frame of the actor's animation, held there or back to its
    // first frame.
    void step_animations() {
        auto step = [this](uint32_t a, bool wrap) {
            if (!svc->live((a - kActorTable) / 228)) return;
            const uint32_t entry_at = h.read32(a + actor_rec::anim_table) + 4 * h.read8(a + actor_rec::anim);
            const uint16_t first = h.read16(entry_at), last = h.read16(entry_at + 2);
            const uint16_t f = h.read16(a + actor_rec::anim_frame);
            if (f < last) h.write16(a + actor_rec::anim_frame, static_cast<uint16_t>(f + 1));
            else if (wrap) h.write16(a + actor_rec::anim_frame, first);
        };
        for (uint32_t a : hold) step(a, false);
        for (uint32_t a : loop) step(a, true);
    }
    static constexpr uint32_t body_slot(uint32_t n) { return ov_large_body_slots + 56 * n; }
    std::map<uint32_t, uint32_t> in_view, near_point, prepare_move, near_by_range;
    std::vector<uint32_t> hold, loop;
    uint32_t weight = 0, breakable[2] = {}, flyer = 0, gate = 0, platform = 0, thrower = 0, bouncer = 0, diver = 0,
             cam = 0;
};

TEST_F(WholeAreaFlow, EveryKindTaskPoolAndCameraInOneRun) {
    frames(1);                                        // every set-up
    ASSERT_EQ(svc->spawned.size(), 5u);
    psxhost::Recorded<uint32_t> sentries{"the sentries"};
    for (unsigned i = 0; i < 4; ++i) sentries.push_back(actor_slot(1 + i));
    const uint32_t follower = actor_slot(5);
    EXPECT_EQ(h.read8(breakable[0] + actor_rec::work_dd) + h.read8(breakable[1] + actor_rec::work_dd), 1u)
        << "one of each variant";
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_a_walker, shot_routine}));
    frames(1);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(h.read32(sentries[i] + actor_rec::sphere), body_slot(1 + i));
    EXPECT_TRUE(all_in(sentries, 6)) << "held aloft";

    // ---- the flyers: the swooper swoops and is touched away; the diver dives and flies home ----
    until([&] { return state(flyer) == flyer_return; }, 300, "flyer returns");
    until([&] { return state(diver) == diver_diving; }, 100, "diver dives");
    EXPECT_EQ(get16(diver + actor_rec::target + 2), 500 - 200) << "aimed 200 above the player";
    frames(3);
    svc->touching.insert(h.read32(diver + actor_rec::sphere));
    frames(1);
    svc->touching.clear();
    EXPECT_EQ(state(diver), diver_homing);
    in_view[diver] = 0;
    until([&] { return state(diver) == diver_hover; }, 100, "diver home");
    // the swooper's sphere is made anew every frame: the one it holds is the one touched
    until([&] {
        if (std::find(svc->removed.begin(), svc->removed.end(), flyer) != svc->removed.end()) return true;
        svc->touching.insert(h.read32(flyer + actor_rec::sphere));
        return false;
    }, 300, "flyer removed");
    svc->touching.clear();

    // ---- the breakables rest; the bouncer rests at its fourth landing and moves ----
    until([&] { return state(breakable[0]) == breakable_resting && state(breakable[1]) == breakable_resting; }, 400, "breakables rest");
    until([&] { return state(bouncer) == 2; }, 400, "bouncer moves");
    EXPECT_EQ(sounds_of(bouncer), (std::vector<uint32_t>(4, 77)));

    // ---- the weight rises, releasing its sentries onto their posts ----
    near_by_range[0x800] = 1;
    frames(1);
    near_by_range[0x800] = 0;
    EXPECT_EQ(state(weight), 5u);
    until([&] { return state(weight) == 2; }, 100, "weight parked");
    until([&] { return all_in(sentries, 1); }, 200, "sentries on posts");
    for (unsigned i = 0; i < 4; ++i) {
        svc->stage->set_link(h, body_slot(1 + i), 11, 1);
        frames(1);
        svc->stage->set_link(h, body_slot(1 + i), 0, 0);
    }
    EXPECT_EQ(h.read32(ov_sentry_hold), 1u);
    until([&] { return state(weight) == 4; }, 200, "weight down");

    // ---- hits everywhere: the weight into pool B, a breakable into pool A, the bouncer bursts ----
    svc->stage->set_link(h, body_slot(0), 11, 2);
    svc->answer(res_actor_test_area, {1});
    svc->touching.insert(h.read32(bouncer + actor_rec::sphere));
    frames(1);
    svc->touching.clear();
    svc->stage->set_link(h, body_slot(0), 0, 0);
    EXPECT_EQ(state(weight), 6u);
    EXPECT_EQ(state(bouncer), 3u);
    EXPECT_EQ(live_pieces(ov_debris_pool_b, debris_b_count, debris_b_size), debris_b_count);
    EXPECT_EQ(live_pieces(ov_debris_pool_a, debris_a_count, debris_a_size), debris_a_count);
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{debris_a_walker, shot_routine, debris_b_walker}));
    frames(1);
    EXPECT_NE(std::find(svc->removed.begin(), svc->removed.end(), follower), svc->removed.end())
        << "the follower leaves with the weight";
    EXPECT_EQ(state(bouncer), 4u);

    // ---- the gate opens on a contact; the platform starts and carries the player ----
    h.write32(ov_gate_body + body_rec::link, (11u << 28) | 1);
    frames(1);
    h.write32(ov_gate_body + body_rec::link, 0);
    EXPECT_EQ(state(gate), 2u);
    until([&] { return state(gate) == 3; }, 100, "gate open");
    h.write8(gv_platform_start, 1);
    until([&] { return state(platform) == 2; }, 100, "platform travels");
    frames(40);
    h.write8(platform + actor_rec::flag_8e, platform_arrived);
    frames(1);
    EXPECT_EQ(state(platform), 3u);
    set_player(100, -1170 - 20, 200);
    frames(1);
    EXPECT_EQ(state(platform), 4u);

    // ---- the tasks: event word 0 sends the raise up; its rest fires the other triggers ----
    h.write16(kEventWord, 0);
    until([&] { return step_of(stepper) == 1; }, 20, "step trigger fires");
    EXPECT_EQ(step_of(table), 1);
    EXPECT_EQ(y_of(1), -1128);

    // ---- the camera: fixed until now, then the side view ----
    EXPECT_GE(h.calls_to(res_normalize_vector).size(), svc->frames);
    EXPECT_EQ(get16(cam + camera_rec::eye), kCamX);
    EXPECT_EQ(get16(cam + camera_rec::eye + 4), kCamZ);
    svc->set_camera(side_camera);
    const size_t eased = svc->stage->of(res_ease_camera_eye).size();
    frames(10);
    EXPECT_EQ(svc->stage->of(res_ease_camera_eye).size(), eased + 10);

    // ---- what ran meanwhile: the thrower's throws with their shots, the column, pool A's end ----
    EXPECT_GE(h.calls_to(lobber_launch).size(), 1u);
    EXPECT_EQ(get16(ov_shots + shot_rec::size * 7 + shot_rec::owner), 11) << "the first shot's thrower";
    EXPECT_EQ(live_pieces(ov_debris_pool_a, debris_a_count, debris_a_size), 0u);
    EXPECT_GE(svc->effects->spawned.size(), 20u * svc->frames) << "the column's twenty every frame";
}
}  // namespace
