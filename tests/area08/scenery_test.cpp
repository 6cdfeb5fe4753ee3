// The falling scenery task: arming by touch, the delay, the fall with its end, the away state
// and its return, and steps outside 0..3.
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

class Scenery : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        task = svc->place_task(0, falling_scenery_task);
        entry = svc->scene_entry(3);
        model = svc->scene_model(5);
        set16(task + task_rec::entry, 3);
        set16(task + task_rec::link, 2);        // delay
        set16(task + task_rec::arg_0a, 10);     // acceleration
        set16(task + task_rec::arg, 45);        // limit
        set16(task + task_rec::arg_0e, 500);    // return distance
        set16(entry, 1000);
        set16(entry + 2, -400);
        set16(entry + 4, 3000);
        set16(entry + scene_entry_rec::model, 5);
        set16(entry + scene_entry_rec::cur_pos + 2, -400);
        h.write16(entry + scene_entry_rec::flags, 0x0123);
        set16(model + scene_model_rec::pos + 2, -400);
        set16(model + scene_model_rec::flag_16, 0x55);
        player(1000, -400, 3000, -1);
    }
    void player(int32_t x, int32_t y, int32_t z, int16_t touch) {
        put3(gv_player + actor_rec::pos, x, y, z);
        set16(gv_player + actor_rec::touch_entry, touch);
    }
    uint32_t step_call() { return h.call(falling_scenery_task, {task}); }
    int16_t step() { return s16(task + task_rec::step); }
    int16_t timer() { return s16(task + task_rec::timer); }
    void set_step(int16_t s, int16_t t = 0) {
        set16(task + task_rec::step, s);
        set16(task + task_rec::timer, t);
    }
    int16_t entry_y() { return s16(entry + 2); }
    int16_t model_y() { return s16(model + scene_model_rec::pos + 2); }
    int16_t mark() { return s16(model + scene_model_rec::flag_16); }
    uint16_t eflags() { return static_cast<uint16_t>(h.read16(entry + scene_entry_rec::flags)); }

    uint32_t task = 0, entry = 0, model = 0;
};

TEST_F(Scenery, ExportsTheHandlerWithItsReturnPoints) {
    expect_exports(*module, {falling_scenery_task, {0x80140800, 0x80140908}});
}

TEST_F(Scenery, ArmedUntilThePlayerTouchesTheEntry) {
    const struct {
        int16_t touch;
        int16_t step;
    } cases[] = {{-1, 0}, {2, 0}, {4, 0}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touch);
        set_step(0, 7);
        player(1000, -400, 3000, c.touch);
        h.clear_records();
        EXPECT_EQ(step_call(), 0u);
        EXPECT_EQ(step(), c.step);
        EXPECT_EQ(timer(), c.step ? 0 : 7);
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

TEST_F(Scenery, DelayCountsPastTheLinkThenDropsWithTheSound) {
    const struct {
        int16_t delay;
        unsigned calls;   // delay calls up to and with the drop
    } cases[] = {{0, 1}, {2, 3}, {5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        set16(task + task_rec::link, c.delay);
        set_step(1, 0);
        h.clear_records();
        for (unsigned i = 1; i < c.calls; ++i) {
            step_call();
            EXPECT_EQ(step(), 1);
            EXPECT_EQ(timer(), static_cast<int16_t>(i));
        }
        EXPECT_TRUE(h.calls_to(res_play_sound_at).empty());
        step_call();
        EXPECT_EQ(step(), 2);
        EXPECT_EQ(timer(), 0);
        const auto snd = h.calls_to(res_play_sound_at);
        ASSERT_EQ(snd.size(), 1u);
        EXPECT_EQ(snd[0].arg(0), 0xB1u);
        EXPECT_EQ(snd[0].arg(1), entry);
    }
}

// Speeds 10, 20, 30, 40 move the fixture 100 down in all; the speed 50 ends the fall.
TEST_F(Scenery, FallsFasterUntilTheLimitThenComesBackMarkedAway) {
    set_step(2, 0);
    std::vector<int16_t> ys;
    for (int i = 0; i < 4; ++i) {
        step_call();
        ys.push_back(entry_y());
        EXPECT_EQ(model_y(), entry_y());
        EXPECT_EQ(step(), 2);
    }
    EXPECT_EQ(ys, (std::vector<int16_t>{-390, -370, -340, -300}));
    EXPECT_EQ(timer(), 40);
    set16(entry + scene_entry_rec::cur_pos + 2, -450);
    step_call();
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(timer(), 0);
    EXPECT_EQ(entry_y(), -450) << "put to its saved height";
    EXPECT_EQ(model_y(), -450);
    EXPECT_EQ(mark(), 0);
    EXPECT_EQ(eflags(), 0x8123u);
}

// The fall ends only on a speed above the limit: a speed equal to it still moves the fixture.
TEST_F(Scenery, TheFirstFallingCallEndsOnlyPastTheLimit) {
    const struct {
        int16_t limit;
        int16_t step, y, mark;
        uint16_t flags;
    } cases[] = {{9, 3, -400, 0, 0x8123}, {10, 2, -390, 0x55, 0x0123}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        set16(task + task_rec::arg, c.limit);
        set16(entry + 2, -400);
        h.write16(entry + scene_entry_rec::flags, 0x0123);
        set16(model + scene_model_rec::flag_16, 0x55);
        set_step(2, 0);
        step_call();
        EXPECT_EQ(step(), c.step);
        EXPECT_EQ(entry_y(), c.y);
        EXPECT_EQ(mark(), c.mark);
        EXPECT_EQ(eflags(), c.flags);
    }
}

TEST_F(Scenery, NegativeModelSkipsTheInstance) {
    set16(entry + scene_entry_rec::model, -1);
    set_step(2, 0);
    step_call();
    EXPECT_EQ(entry_y(), -390);
    EXPECT_EQ(model_y(), -400);
    set_step(2, 40);
    step_call();
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(mark(), 0x55);
    player(5000, 0, 0, -1);
    step_call();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(mark(), 0x55);
    EXPECT_EQ(eflags(), 0x0123u);
}

// Away until the player is farther than the return distance in three dimensions.
TEST_F(Scenery, AwayUntilThePlayerIsFartherThanTheReturnDistance) {
    const struct {
        int32_t x, y, z;
        int16_t dist;
        bool back;
        int16_t entry_x = 1000;
    } cases[] = {
        {1000, -400, 3000, 0, false},  {1000, -400, 3000, -1, true},  {1300, 0, 3000, 500, false},
        {1300, 2, 3000, 500, true},    {1000, -400, 2499, 500, true}, {1000, -400, 2500, 500, false},
        {1000 + 65536, -400, 3000, 500, false},   // the square wraps to 0 in 32 bits
        {-700, -400, 3000, 500, false, -1000},    // an entry at negative x, 300 from the player
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z << " " << c.dist);
        set_step(3, 0);
        set16(task + task_rec::arg_0e, c.dist);
        set16(entry, c.entry_x);
        h.write16(entry + scene_entry_rec::flags, 0x8123);
        set16(model + scene_model_rec::flag_16, 0);
        player(c.x, c.y, c.z, 3);
        h.clear_records();
        step_call();
        EXPECT_EQ(step(), c.back ? 0 : 3) << "touching it again does not re-arm";
        EXPECT_EQ(eflags(), c.back ? 0x0123u : 0x8123u);
        EXPECT_EQ(mark(), c.back ? -1 : 0);
        ASSERT_EQ(h.calls_to(res_sqrt).size(), 1u);
    }
}

TEST_F(Scenery, OtherStepsChangeNothing) {
    for (int16_t s : {4, -1, 5, 0x7FFF, -32768}) {
        SCOPED_TRACE(s);
        set_step(s, 3);
        player(1000, -400, 3000, 3);
        h.clear_records();
        EXPECT_EQ(step_call(), 0u);
        EXPECT_TRUE(h.writes_in(task, task + task_rec::size).empty());
        EXPECT_TRUE(h.writes_in(entry, entry + scene_entry_rec::size).empty());
        EXPECT_TRUE(h.call_sequence().empty());
    }
}

}  // namespace
