// area09 over real frames of the host's actor library, on a synthetic overlay image (the state
// tables 0x80140EB0, 0x80140ED0 and 0x80140EE8, written by the test): every kind at once in one
// actor table from its set-up on - the roamer (5-state kind), a bomb thrower on its host with
// the bombs it throws, the charger (8-state kind), the catcher, the leaping burst actor and the
// event-driven actor - with the shot routine a caller registers through the shot module's
// set-up, the scene-entry sound cue task and the anchor camera beside them. The kinds meet
// where area09's words join them: a held bomb suspended on a body of link kind 5 raises
// gv_front_body_hit, and the roamer, placed before the thrower in the table, takes that hit on
// the next frame, three times; the bombs that fly instead rest and burst without touching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "guest/area09/bomb.h"
#include "guest/area09/catcher.h"
#include "guest/area09/charger.h"
#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/frame_stand_ins.h"
#include "tests/area09/kind_tables.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/frames_until.h"

namespace area09test {
namespace {

using namespace psxhost;
using namespace area09;
using V = std::vector<uint32_t>;

constexpr uint32_t kHostRoot = 0x80170000;    // the thrower's host: its animation frame runs 0 .. 29
constexpr uint32_t kOwnerRoot = 0x80170200;   // the shot module's user: does nothing of its own
constexpr uint32_t kCaller = 0x80170100;      // that user's set-up call of the shot module
constexpr uint32_t kRoute = 0x801E0000;       // the charger's route table
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

// Table entries: the bombs land in the first free ones, 3 and 4.
constexpr unsigned kRoamerSlot = 0, kHostSlot = 1, kThrowerSlot = 2, kOwnerSlot = 5, kChargerSlot = 6,
                   kCatcherSlot = 7, kLeapSlot = 8, kEventSlot = 9;

class Area09Flow : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area09");
        write_charger_table(h);
        write_roamer_table(h);
        write_catcher_table(h);
        svc->anim_step = ActorService::AnimStep::Hold;
        stand_in_plain_motion(h);
        svc->otherwise[res_get_actor_floor] = 0;
        svc->stage->floor_height = [](int32_t x, int32_t, int32_t) { return x >= 5000 ? 300 : 30000; };
        stand_ins();
        put3(kPlayerPos, 300, -100, 200);

        std::vector<std::pair<uint16_t, uint16_t>> hundreds, from_100;
        for (unsigned n = 0; n < 10; ++n) hundreds.push_back({first_frame(n), last_frame(n)});
        for (unsigned n = 1; n <= 8; ++n) from_100.push_back({first_frame(n), last_frame(n)});
        hundreds[7].second = first_frame(7) + 60;   // a strike long enough for its one-off sphere
        const uint32_t anims = svc->anim_table(hundreds), catcher_anims = svc->anim_table(from_100);
        const uint32_t bomb_anims = svc->anim_table({{5, 9}, {10, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59},
                                                     {60, 69}, {70, 79}, {80, 89}, {90, 99}});

        roamer = svc->place(kRoamerSlot, roamer_root, {.state = 1, .x = 1000, .y = -500, .z = 2000, .anim_table = anims});
        home(roamer, 1000, -500, 2000);
        set16(roamer + actor_rec::work_vec, 4096);
        set16(roamer + actor_rec::range_b, 700);
        set16(roamer + actor_rec::heading, 1000);

        host = svc->place(kHostSlot, kHostRoot, {.state = 1});
        h.write8(host + actor_rec::hit_timer, 3);
        h.write16(host + actor_rec::anim_frame, 25);
        thrower = svc->place(kThrowerSlot, thrower_update, {.state = 0, .anim_table = bomb_anims});
        h.write8(thrower + actor_rec::offset_ca, kHostSlot);
        svc->object_kinds[bomb_object_kind] = {bomb_update, {.anim_table = bomb_anims}};

        owner = svc->place(kOwnerSlot, kOwnerRoot, {.y = 0});

        charger = svc->place(kChargerSlot, charger_update, {.state = 1, .x = 1000, .y = -300, .z = 2000, .anim_table = anims});
        h.write32(charger + actor_rec::path, kRoute);
        set16(kRoute, 3000);
        set16(kRoute + 4, -1000);
        set16(charger + actor_rec::work_vec, 4096);

        catcher = svc->place(kCatcherSlot, catcher_update, {.state = 1, .x = 0, .y = -500, .z = 0, .anim_table = catcher_anims});
        home(catcher, 0, -1000, 0);
        set16(catcher + actor_rec::range_b, 600);

        leap = svc->place(kLeapSlot, leap_update, {.state = 1, .x = 40, .y = -800, .z = 60, .anim_table = catcher_anims});
        home(leap, 0, -700, 0);
        set16(leap + actor_rec::range_b, 250);

        event_actor = svc->place(kEventSlot, event_actor_update, {.state = 1, .x = -500, .anim_table = catcher_anims});

        camera = svc->set_camera(anchor_camera);
        svc->stage->anchor_x = 0;
        svc->stage->anchor_z = 0;
        set16(camera + camera_rec::eye + 4, 200);
        task = svc->place_task(0, scene_cue_task);
        entry = svc->scene_entry(2);
        h.write16(task + task_rec::entry, 2);
    }
    void stand_ins() {
        // the caller hands its own actor on to the shot module's set-up (a tail call)
        h.stand_in(kCaller, [](Host& host) { host.jump(shot_pool_setup); }, "caller");
        h.stand_in(kOwnerRoot, [](Host&) {}, "owner_kind");
        stand_in_cycling_host(h, kHostRoot);
        // the player in view by actor (the thrower's look and the charger's sighting)
        h.stand_in(res_test_player_in_view, [this](Host& host) { host.ret(in_view.count(host.arg(0)) ? 1 : 0); },
                   "res_test_player_in_view");
        // the player near a point: the catcher's home when the test says so, the leaping
        // actor's place (its cues) all along
        h.stand_in(res_test_player_near, [this](Host& host) {
            host.ret(near.count({static_cast<int16_t>(host.arg(0)), static_cast<int16_t>(host.arg(1))}) ? 1 : 0);
        }, "res_test_player_near");
        // the library's contact codes, and a blow (10) for an actor the test strikes
        h.stand_in(res_actor_sphere_contact, [this](Host& host) {
            const uint32_t a = host.arg(0);
            const uint32_t body = host.read32(a + (host.arg(1) == 1 ? actor_rec::sphere2 : actor_rec::sphere));
            host.ret(blows.count(a) ? 10u : svc->touching.count(body) ? 6u : 0u);
        }, "res_actor_sphere_contact");
        stand_in_turning_patrol(h);     // the roamer's
        stand_in_capped_velocity(h);    // the catcher's
        stand_in_move_toward(h);
        stand_in_eye_easing(h);         // the camera's
    }
    void home(uint32_t a, int16_t x, int16_t y, int16_t z) {
        set16(a + actor_rec::home, x);
        set16(a + actor_rec::home + 2, y);
        set16(a + actor_rec::home + 4, z);
    }

    // One frame, and what every frame shows: the scene entry's count rises by one a frame and
    // the cue task plays at its four values; the camera asks for its anchor once and keeps the
    // eye at least 1400 from it; the catcher's attached object rides with it.
    void frame() {
        const uint32_t grip = h.read32(catcher + actor_rec::attach);
        if (grip) {
            set16(grip, s32(catcher + actor_rec::pos));
            set16(grip + 4, s32(catcher + actor_rec::pos + 8));
        }
        const uint16_t count = static_cast<uint16_t>(svc->frames);
        h.write16(entry + scene_entry_rec::path_count, count);
        const size_t cues = h.calls_to(res_play_sound_at).size(), anchors = h.calls_to(res_get_camera_anchor).size();
        svc->run_frame();
        if (h.calls_to(res_play_sound_at).size() > cues) cued.push_back(count);
        EXPECT_EQ(h.calls_to(res_get_camera_anchor).size(), anchors + 1);
        const int32_t x = s16(camera + camera_rec::eye), z = s16(camera + camera_rec::eye + 4);
        EXPECT_GE(x * x + z * z, 1399 * 1399) << "frame " << svc->frames;
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { frame(); }, done, limit, what);
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    uint8_t state(uint32_t a) { return h.read8(a + actor_rec::state); }
    uint8_t anim(uint32_t a) { return h.read8(a + actor_rec::anim); }
    // How often the entry at `a` was removed (the bombs take turns in one entry).
    long removals(uint32_t a) const { return std::count(svc->removed.begin(), svc->removed.end(), a); }
    psxhost::Recorded<uint32_t> bombs() const {
        psxhost::Recorded<uint32_t> v{"the bombs spawned"};
        for (const auto& s : svc->spawned)
            if (s.kind == bomb_object_kind) v.push_back(s.actor);
        return v;
    }
    // Runs frames until the thrower has thrown its `n`th bomb, the player in its view meanwhile;
    // returns that bomb.
    uint32_t throw_bomb(size_t n) {
        in_view.insert(thrower);
        until([&] { return bombs().size() >= n; }, 60, "a throw");
        in_view.erase(thrower);
        EXPECT_EQ(h.read16(host + actor_rec::anim_frame), 0u) << "thrown on the host's frame 0";
        EXPECT_EQ(h.read8(bombs().back() + actor_rec::offset_ca), kThrowerSlot) << "the bomb names its thrower";
        return bombs().back();
    }
    // A held bomb suspended on a body of link kind 5: its frame raises gv_front_body_hit and
    // removes it in its blast; the roamer takes the hit on the next frame.
    void blast_on_front_body(uint32_t bomb, uint8_t hits_after) {
        const long removed_before = removals(bomb);
        frame();   // held
        svc->report(bomb, {.suspend = 1, .link_kind = 5});
        frame();
        EXPECT_EQ(removals(bomb), removed_before + 1);
        EXPECT_EQ(h.read32(gv_front_body_hit), 1u);
        EXPECT_EQ(state(roamer), 1u) << "the roamer, earlier in the table, has had its frame";
        frame();
        EXPECT_EQ(state(roamer), 2u) << "the flinch";
        EXPECT_EQ(h.read8(roamer + actor_rec::hit_timer), hits_after);
        EXPECT_EQ(h.read32(gv_front_body_hit), 0u);
    }
    size_t bursts_at(int16_t x) const { return shot_bursts_at(*svc, x); }
    void launch(unsigned i, int16_t x, int16_t y, int16_t vx, int16_t vy) { launch_shot(h, i, kOwnerSlot, x, y, vx, vy); }
    uint16_t age(unsigned i) { return shot_age(h, i); }

    std::set<uint32_t> in_view, blows;
    std::set<std::pair<int16_t, int16_t>> near = {{40, 60}};
    std::vector<uint16_t> cued;
    uint32_t roamer = 0, host = 0, thrower = 0, owner = 0, charger = 0, catcher = 0, leap = 0, event_actor = 0;
    uint32_t camera = 0, task = 0, entry = 0;
};

TEST_F(Area09Flow, EveryKindLivesBesideTheOthersInOneActorTable) {
    // ---- the module's user sets up the shot module; the first frame runs every set-up ----
    h.call(kCaller, {owner});
    EXPECT_EQ(svc->registered, V{shot_routine});
    frame();
    for (uint32_t a : {roamer, thrower, charger, catcher, leap, event_actor})
        EXPECT_EQ(h.read32(a + actor_rec::flags) & 8u, 8u) << std::hex << a;
    ASSERT_EQ(svc->bodies->links.size(), 1u);
    EXPECT_EQ(svc->bodies->links[0].body, gv_front_body) << "the roamer's front body";
    EXPECT_EQ(h.read8(roamer + actor_rec::hit_timer), 3u);
    EXPECT_EQ(state(thrower), 1u);
    const uint32_t hold = h.read32(thrower + actor_rec::attach);
    ASSERT_NE(hold, 0u);
    set16(hold, 1000), set16(hold + 2, -400), set16(hold + 4, 2000);

    // ---- three shots, each to end its own way in the module's burst ----
    launch(7, 100, -200, 3, -20);      // struck on its owner's sphere
    launch(5, 5000, -100, 0, 0);       // falls below the floor at 300
    launch(2, 200, 1000, 0, 30);       // falls past 1536 below its owner
    frame();
    svc->touching.insert(h.read32(owner + actor_rec::sphere));
    frame();
    svc->touching.clear();
    EXPECT_EQ(age(7), 0u);
    EXPECT_EQ(bursts_at(106), 1u);

    // ---- the first bomb, held and suspended on the roamer's front body: its first hit ----
    const uint32_t first = throw_bomb(1);
    EXPECT_EQ(first, actor_slot(3));
    EXPECT_EQ(state(thrower), 2u);
    blast_on_front_body(first, 2);
    EXPECT_EQ(removals(first), 1);

    // ---- the charger, walking its route every frame so far, sights the player, is alerted,
    // charges and strikes ----
    size_t walked = 0;
    for (const auto& c : svc->of(res_actor_prepare_move)) walked += c.args[0] == charger;
    EXPECT_EQ(walked, svc->frames);
    in_view.insert(charger);
    frame();
    EXPECT_EQ(state(charger), 2u);
    const auto turns = svc->of(res_turn_actor_toward);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(turns[0].args[1]), 3000 - 1000) << "toward its route point";
    EXPECT_EQ(static_cast<int32_t>(turns[0].args[2]), -1000 - 2000);
    until([&] { return state(charger) == 3; }, 41, "the charge");
    frames(3);
    const size_t sounds_before = h.calls_to(res_play_sound).size();
    svc->touching.insert(h.read32(charger + actor_rec::sphere));
    frame();
    svc->touching.clear();
    EXPECT_EQ(state(charger), 8u) << "the strike";
    ASSERT_EQ(h.calls_to(res_play_sound).size(), sounds_before + 1);
    EXPECT_EQ(h.calls_to(res_play_sound).back().a[0], 95u);
    until([&] { return state(charger) == 1; }, 61, "walking again");

    // ---- a second bomb thrown with nobody on it: launched, it bounces, rests and bursts ----
    const uint32_t second = throw_bomb(2);
    EXPECT_EQ(second, actor_slot(3)) << "the first bomb's entry, free again";
    until([&] { return s16(second + actor_rec::vel + 2) == -56; }, 40, "the launch");
    const unsigned flight = until([&] { return state(second) == 2; }, 200, "at rest");
    EXPECT_EQ(sounds_of(*svc, second, 81), 2u) << "two bounces";
    EXPECT_EQ(s32(second + actor_rec::pos + 4), 0) << "on the floor";
    EXPECT_GT(flight, 10u);
    EXPECT_EQ(until([&] { return removals(second) == 2; }, 60, "its blast at rest"), 40u);
    EXPECT_EQ(sounds_of(*svc, second, 110), 2u) << "its blast's sound, after the first bomb's";
    EXPECT_EQ(h.read32(gv_front_body_hit), 0u) << "a blast at rest leaves the front body alone";

    // ---- the charger charges again and takes a blow: its destruction burst, then the recovery
    // takes the waiting burst and arms the countdown ----
    until([&] { return state(charger) == 3; }, 60, "the second charge");
    blows.insert(charger);
    frame();
    blows.clear();
    EXPECT_EQ(state(charger), 5u);
    EXPECT_EQ(anim(charger), 6u);
    EXPECT_EQ(h.read8(charger + actor_rec::hit_timer), 3u) << "one of its four hits";
    EXPECT_EQ(h.read32(gv_burst_flag), 1u);
    EXPECT_EQ(sounds_of(*svc, charger, 77), 1u) << "the burst's sound";
    in_view.erase(charger);
    until([&] { return state(charger) == 1; }, 41, "the recovery's end");
    EXPECT_EQ(h.read32(gv_burst_flag), 0u) << "the waiting burst taken";
    std::vector<uint32_t> armed;
    for (const auto& c : svc->of(res_run_actor_timer))
        if (c.args[0] == charger && c.args[1] != 0xFFFFFFFFu) armed.push_back(c.args[1]);
    EXPECT_EQ(armed, V{90}) << "the countdown before it looks again, armed once";

    // ---- the roamer roams again; the catcher sees the player near its home and swoops ----
    until([&] { return state(roamer) == 1; }, 300, "the roamer roaming");
    EXPECT_EQ(h.read8(roamer + actor_rec::hit_timer), 2u) << "the bomb at rest did not hit it";
    near.insert({0, 0});
    frame();
    near.erase({0, 0});
    EXPECT_EQ(state(catcher), 2u);
    EXPECT_EQ(sounds_of(*svc, catcher, 179), 1u);

    // ---- the third bomb: the roamer's second hit; the catcher catches meanwhile ----
    blast_on_front_body(throw_bomb(3), 1);
    until([&] { return state(catcher) == 4; }, 120, "the catch");
    EXPECT_EQ(h.read32(catcher + actor_rec::flags) & 1u, 1u) << "caught, not a miss";
    until([&] { return state(catcher) == 7; }, 120, "the carry");
    until([&] { return state(catcher) == 8; }, 200, "the drop point");
    EXPECT_EQ(h.read32(catcher + actor_rec::flags) & 1u, 0u) << "let go";
    until([&] { return state(catcher) == 1; }, 60, "circling again");

    // ---- the event-driven actor plays the animation an event asks for ----
    h.write8(event_actor + actor_rec::event, 1);
    frame();
    EXPECT_EQ(state(event_actor), 2u);
    EXPECT_EQ(anim(event_actor), 6u);
    until([&] { return state(event_actor) == 1; }, 60, "the event actor idle");
    EXPECT_EQ(anim(event_actor), 0u);

    // ---- the fourth bomb: the roamer's last hit fixes the heading it turns to ----
    until([&] { return state(roamer) == 1; }, 300, "the roamer roaming");
    blast_on_front_body(throw_bomb(4), 0);
    EXPECT_EQ(sounds_of(*svc, roamer, 78), 1u);
    const int32_t heading = s16(roamer + actor_rec::heading);
    EXPECT_EQ(s32(gv_turn_heading), (heading + 2048) % 4096);
    EXPECT_EQ(h.read16(roamer + actor_rec::aux_count), 1u);
    until([&] { return state(roamer) == 5; }, 1100, "the roamer's final loop");
    EXPECT_LE(std::abs(s16(roamer + actor_rec::heading) - s32(gv_turn_heading)), 4) << "turned half a turn";

    // ---- what ran meanwhile ----
    EXPECT_EQ(h.calls_to(bomb_suspend).size(), 3u);
    EXPECT_EQ(removals(actor_slot(3)), 4) << "each bomb removed once";
    EXPECT_EQ(age(5), 0u);
    EXPECT_EQ(age(2), 0u);
    EXPECT_EQ(bursts_at(5000), 1u);
    EXPECT_EQ(bursts_at(200), 1u);
    EXPECT_EQ(h.calls_to(shot_burst).size(), 3u);
    EXPECT_GE(sounds_of(*svc, leap, 148), 3u) << "the leaping actor's bursts";
    EXPECT_EQ(cued, (std::vector<uint16_t>{1, 61, 161, 221})) << "the cue task at the rising count";
    EXPECT_EQ(s16(gv_sp_player_pos + 4), 200) << "the camera follows the player";
}

}  // namespace
}  // namespace area09test
