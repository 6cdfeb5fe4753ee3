// area11 as a whole over real frames, loaded alone on a synthetic overlay image (the large
// actor's state table 0x80141190 and the falling sprites' effect block written by the test):
// the large actor, the swooping flyer of the object family and a placement group of the
// splitting actor in one actor table from their set-ups on, the four mechanisms in the task
// list and the falling sprites drawn by their registered routine, all called by the actor
// library's frame driver in the same frames. While the sprites fall and land and the tasks run
// their courses, the large actor drops from hiding, lands and idles, the splitting actor goes
// from large through its mediums to a small that bursts, the flyer rests on contacts and dives
// to its removing contact, and a hit at hit_timer 0 breaks the large actor into its debris and
// out of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "guest/area11/large_root.h"
#include "guest/area11/splitter.h"
#include "guest/area11/tasks.h"
#include "host/testing/gpu_packets.h"
#include "tests/area11/large_fixture.h"
#include "tests/area11/splitter_fixture.h"
#include "tests/support/drip_draw.h"
#include "tests/support/frames_until.h"

namespace area11test {
namespace {

constexpr int16_t kHomeY = -200;                 // the large actor's home height
constexpr uint32_t kSpritesRoutine = 0x8013D15C, kSpritesFiller = 0x8013D000, kSpriteRecords = 0x801414F0;
constexpr uint32_t kIdle = 0x80170000;           // task 0, never run by the frame driver's list
constexpr unsigned kLargeSlot = 2, kFlyerSlot = 3, kGroupSlot = 4;   // the group in slots 4 .. 8

class Area11Flow : public LargeBase {
protected:
    void SetUp() override {
        load_with_actors("area11");
        place_large();
        place_flyer();
        place_group();
        place_sprites();
        place_tasks();
        svc->set_actor_count(kGroupSlot + 5);
    }
    // The large actor as the resident program places it: home at the placement, not yet set
    // up, the player far above (no drop) and out of every range.
    void place_large() {
        anims = svc->anim_table(kLargeAnims);
        actor = svc->place(kLargeSlot, large_update, {.state = 0, .x = 1000, .y = kHomeY, .z = -3000, .anim_table = anims});
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, kHomeY);
        set16(actor + actor_rec::home + 4, -3000);
        set16(actor + actor_rec::range, 1500);
        for (unsigned i = 0; i < large_state_count; ++i) h.write32(large_state_table + 4 * i, kStateCases[i]);
        set_player(1000, kHomeY - 2000, -1000);
        svc->otherwise[res_test_player_near] = 0;
        svc->otherwise[res_test_within_radius] = 1;        // at home
        svc->otherwise[res_test_player_near_point] = 1;    // the player out of every range
    }
    // The flyer hovering at a home level with the player's later place.
    void place_flyer() {
        const uint32_t a = svc->anim_table({{12, 15}});
        flyer = svc->place(kFlyerSlot, family_update, {.state = 1, .x = 100, .y = kHomeY, .z = 200, .anim_table = a});
        set16(flyer + actor_rec::home, 100);
        set16(flyer + actor_rec::home + 2, kHomeY);
        set16(flyer + actor_rec::home + 4, 200);
        set16(flyer + actor_rec::range_b, 64);
        h.write8(flyer + actor_rec::sound, 0x33);
    }
    // One placement group: a large, two waiting mediums and two waiting smalls; the resident
    // trigger test fires for the actors the test wakes, once each.
    void place_group() {
        using namespace splittertest;
        const uint32_t a = svc->anim_table({{10, 40}, {40, 50}, {60, 70}});
        const uint8_t types[5] = {kLarge, kMedium, kMedium, kSmall, kSmall};
        for (unsigned i = 0; i < 5; ++i)
            group[i] = place_splitter(h, *svc, area11::splitter_root, kGroupSlot + i, types[i], 0, 0, a);
        h.write16(group[0] + actor_rec::work_vec, 4096);
        h.stand_in(res_test_actor_trigger, [this](Host& host) { host.ret(woken.erase(host.arg(0)) ? 1u : 0u); },
                   "res_test_actor_trigger");
    }
    // One falling sprite laid out by the filler, drawn by the routine the frame driver calls.
    void place_sprites() {
        set_drip_projection(h);
        h.write32(gv_main + main_rec::buf_index, 0);
        h.write32(gv_main + main_rec::effect_data, kDripEffectBlock);
        svc->stage->floor_height = [](int32_t, int32_t y, int32_t) { return y - 512 + 300; };
        write_drip_block(h, 1);
        write_drip_point(h, 0, -200, -100, 2000, 4);
        EXPECT_EQ(h.call(kSpritesFiller, {}), 0u);
        ASSERT_EQ(h.read8(kSpriteRecords + 0x400), 1u);
        svc->registered.push_back(kSpritesRoutine);
    }
    // The progress mechanism started, the tipping model with its link fired, the blade and the
    // delayed mode switch.
    void place_tasks() {
        const uint32_t base = svc->place_task(0, kIdle);
        h.stand_in(kIdle, [](Host&) {}, "idle task");
        tp = base + task_rec::size * 1, tt = base + task_rec::size * 2, tb = base + task_rec::size * 4,
        ts = base + task_rec::size * 5;
        set16(tp + task_rec::entry, 2);
        set16(tp + task_rec::arg_0a, 50);
        set16(tp + task_rec::arg_0e, 10);
        set16(tt + task_rec::entry, 1);
        set16(tt + task_rec::work, 6);
        set16(tt + task_rec::link, 0x200);
        set16(tb + task_rec::arg, 2);
        set16(tb + task_rec::arg_0a, 0x100);
        set16(ts + task_rec::entry, 3);
        set16(ts + task_rec::link, 2);
        for (unsigned n : {1u, 2u, 3u}) svc->scene_entry(n);
        set16(svc->scene_entry(3) + scene_entry_rec::target, -1);
        h.call(a11_progress_setup, {tp});
        h.call(a11_tip_setup, {tt});
        set16(tp + task_rec::step, 1);
        set16(base + task_rec::size * 6 + task_rec::timer, 1);   // the tipping model's link has fired
        svc->place_task(1, a11_progress_step);
        svc->place_task(2, a11_tip_step);
        svc->place_task(4, a11_blade_task);
        svc->place_task(5, a11_mode_switch);
    }

    // One frame, and the resident's part around it: the dropping large actor moved by its
    // velocity and landed at home height; the sprite's look on the frame recorded.
    void tick() {
        svc->run_frame();
        std::string what = "-";
        for (const GpuPrim& p : walk_ot(h, kDripOt0, 2048))
            if (p.code == 0x2E) what = p.color == 0x5A3728u ? "fall" : p.color == 0x6E4B3Cu ? "land" : "?";
        sprite.push_back(what);
        if (state() == large_drop) {
            put3(actor + actor_rec::pos, pos(0), pos(1) + get16(actor + actor_rec::vel + 2), pos(2));
            svc->otherwise[res_test_actor_landed] = pos(1) >= kHomeY;
        }
        EXPECT_EQ(h.read8(flyer + actor_rec::sound), 0x33u) << "the flyer's sound byte is never touched";
    }
    unsigned until(const std::function<bool()>& done, unsigned limit, const char* what) {
        return frames_until([this] { tick(); }, done, limit, what);
    }
    uint8_t state_of(uint32_t a) { return h.read8(a + actor_rec::state); }
    int16_t step_of_task(uint32_t t) { return get16(t + task_rec::step); }
    uint8_t type_of(uint32_t a) { return h.read8(a + actor_rec::type); }
    size_t removals(uint32_t a) const { return std::count(svc->removed.begin(), svc->removed.end(), a); }

    uint32_t flyer = 0, group[5] = {}, tp = 0, tt = 0, tb = 0, ts = 0;
    std::set<uint32_t> woken;
    std::vector<std::string> sprite;
};

TEST_F(Area11Flow, EveryKindAndTaskInTheSameFrames) {
    // ---- the first frame: every set-up ----
    tick();
    EXPECT_EQ(calls(large_setup), 1u);
    EXPECT_EQ(state(), large_hidden);
    EXPECT_EQ(pos(1), kHomeY - 3000) << "hiding 3000 above home";
    EXPECT_EQ(calls(family_setup), 1u);
    EXPECT_EQ(state_of(group[0]), 1u);
    for (unsigned i = 1; i < 5; ++i) EXPECT_EQ(state_of(group[i]), 2u) << "waiting";
    for (uint32_t a : {actor, flyer, group[0]}) EXPECT_EQ(h.read32(a + actor_rec::flags) & 8u, 8u);
    const uint32_t first = h.read32(actor + actor_rec::attach), second = h.read32(actor + actor_rec::attach_b);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    set_object(first, 900, -500, -3000);      // where the resident program poses the objects
    set_object(second, 1100, -500, -3000);

    // ---- the drop: the player near and level with home; the group's large is hit meanwhile
    // and splits into two mediums ----
    set_player(1000, kHomeY, -2000);
    svc->otherwise[res_test_player_near] = 1;
    tick();
    EXPECT_EQ(state(), large_drop);
    svc->report(group[0], {0, true, -1});
    tick();
    EXPECT_EQ(type_of(group[0]), splittertest::kMedium);
    EXPECT_EQ(state_of(group[0]), 2u);
    EXPECT_EQ(args(res_link_actor_point, 0), (std::vector<uint32_t>{group[1]})) << "the group's first medium";
    EXPECT_GT(until([this] { return state() != large_drop; }, 60, "the landing"), 20u);
    EXPECT_EQ(state(), large_finish);
    EXPECT_EQ(calls(large_landing_dust), 1u);
    EXPECT_EQ(sounds_of(*svc, actor, 0x4B) + sounds_of(*svc, actor, 0x8D), 2u);
    svc->otherwise[res_test_actor_landed] = 0;
    put3(actor + actor_rec::pos, 1000, kHomeY, -3000);   // the resident sets it on the ground

    // ---- the flyer rests on a contact of link kind 11 while the large one lands ----
    h.write32(flyer + actor_rec::link, 0xBu << 28);
    const size_t idles = svc->of(res_return_actor_idle).size();
    tick();
    EXPECT_EQ(svc->of(res_return_actor_idle).size(), idles + 1);
    h.write32(flyer + actor_rec::link, 0);
    until([this] { return state() == large_idle; }, 80, "idle at home");

    // ---- both mediums woken; the first hit again: a small, with a small of the group ----
    woken = {group[0], group[1]};
    tick();
    tick();
    EXPECT_EQ(state_of(group[0]), 1u);
    EXPECT_EQ(state_of(group[1]), 1u);
    h.write16(group[0] + actor_rec::work_vec, 0);
    h.write16(group[0] + actor_rec::work_vec + 4, 4096);
    svc->report(group[0], {0, true, -1});
    tick();
    EXPECT_EQ(type_of(group[0]), splittertest::kSmall);
    EXPECT_EQ(args(res_link_actor_point, 0), (std::vector<uint32_t>{group[1], group[3]}));

    // ---- the small woken touches something: its burst and removal ----
    woken = {group[0]};
    tick();
    tick();
    EXPECT_EQ(state_of(group[0]), 1u);
    svc->touching = {h.read32(group[0] + actor_rec::sphere)};
    tick();
    svc->touching.clear();
    EXPECT_EQ(removals(group[0]), 1u);
    EXPECT_FALSE(svc->live(kGroupSlot));
    EXPECT_EQ(args(res_spawn_actor_burst, 0), (std::vector<uint32_t>(3, group[0]))) << "at both splits and the touch";

    // ---- the flyer dives (the player below its home, in view) to its removing contact ----
    set_player(1000, kHomeY + 0x100, -2000);
    svc->answer(res_test_player_in_view, {1});
    tick();
    EXPECT_EQ(state_of(flyer), 2u);
    tick();
    svc->touching.insert(h.read32(flyer + actor_rec::sphere));
    tick();
    svc->touching.clear();
    EXPECT_EQ(calls(family_removal), 1u);
    EXPECT_EQ(removals(flyer), 1u);
    EXPECT_FALSE(svc->live(kFlyerSlot));
    set_player(1000, kHomeY, -2000);

    // ---- a hit at hit_timer 0: the large actor breaks, bursts into its debris and leaves ----
    EXPECT_EQ(state(), large_idle);
    h.write8(actor + actor_rec::hit_timer, 0);
    svc->report(actor, {.hit = true});
    tick();
    EXPECT_EQ(state(), large_breaking);
    until([this] { return state() != large_breaking; }, 40, "the debris");
    EXPECT_EQ(state(), large_debris);
    const std::vector<uint32_t> models = args(res_set_object_model, 1);
    ASSERT_GE(models.size(), 7u);
    EXPECT_EQ((std::vector<uint32_t>(models.end() - 7, models.end())),
              (std::vector<uint32_t>{143, 144, 145, 146, 147, 148, 149})) << "the seven debris pieces";
    EXPECT_EQ(calls(res_note_actor_defeat), 1u);
    until([this] { return removals(actor) == 1; }, 70, "the large actor's removal");
    EXPECT_FALSE(svc->live(kLargeSlot));

    // ---- what ran meanwhile: the sprite fell and landed in the first frames, the tasks ran
    // their courses, the rest of the group lives on ----
    ASSERT_GE(sprite.size(), 12u);
    EXPECT_EQ((std::vector<std::string>(sprite.begin(), sprite.begin() + 12)),
              (std::vector<std::string>{"fall", "fall", "fall", "fall", "fall", "land", "land", "land", "-", "-", "-",
                                        "-"}));
    EXPECT_EQ(step_of_task(tp), 2) << "the progress at its limit";
    EXPECT_EQ(get16(tp + task_rec::work_16), 50);
    EXPECT_EQ(step_of_task(tt), a11_tip_rest_step);
    EXPECT_EQ(step_of_task(ts), 1) << "the mode switched";
    EXPECT_EQ(get16(tb + task_rec::timer) % 0x1000, (0x100 * static_cast<int32_t>(svc->frames)) % 0x1000)
        << "the blade turned 0x100 every frame";
    for (unsigned i = 1; i < 5; ++i) EXPECT_TRUE(svc->live(kGroupSlot + i)) << i;
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{group[0], flyer, actor}));
}

}  // namespace
}  // namespace area11test
