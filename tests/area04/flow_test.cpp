// area04 over real frames of the host's actor library, on a synthetic overlay image (the
// state and step tables the overlay's data holds, written by the test): each flow places its
// actors, tasks or camera, runs the frames its story needs and checks what every frame left.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/area04/gimmick_fixture.h"

using namespace psxhost;
using namespace a04test;

namespace {

class Area04Flow : public GimmickTest {
protected:
    // Frames until `done` holds (at most `limit`); returns the frames run.
    unsigned until(const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0;
        while (!done() && n < limit) {
            svc->run_frame();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    void frames(unsigned n) { svc->run_frames(n); }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
};

// ---- the gimmick tasks ----
// A resident counting task beside them (work_16 + 1 each frame); the count trigger sends the
// commanded raise up, whose raised rest fires the step and table triggers; a one-way rise
// runs on its own, a proximity raise follows the player in and out, and an effect column
// sprays every frame.
constexpr uint32_t kCounter = 0x80170100;
constexpr uint32_t kProximityCases[proximity_step_count] = {0x80142460, 0x80142480, 0x80142584, 0x801425C8,
                                                             0x801426BC, 0x80142480, 0x801426BC};

class GimmickFlow : public Area04Flow {
protected:
    void SetUp() override {
        Area04Flow::SetUp();
        for (uint32_t i = 0; i < proximity_step_count; ++i)
            h.write32(ov_proximity_step_table + 4 * i, kProximityCases[i]);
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

}  // namespace
