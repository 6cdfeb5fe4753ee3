// The path stepper (area02 0x8013D94C; area07, area13 and area19 carry it too): one table of
// cases run on every carrier, each loaded alone; and area02's path placement task
// (0x8013D620), which holds its entry and steps it up to a place on its path.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area02/task_fixture.h"

using namespace psxhost;
using namespace a02test;

namespace {

struct Carrier {
    const char* module;
    uint32_t stepper;
};

const Carrier kCarriers[] = {
    {"area02", 0x8013D94C},
    {"area07", 0x80141134},
    {"area13", 0x80140368},
    {"area19", 0x8013E54C},
};

struct Pos {
    int16_t x, y, z;
    bool operator==(const Pos& o) const { return x == o.x && y == o.y && z == o.z; }
};
std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

class PathStepper : public HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        svc = install_actor_services(h);
        e = svc->scene_entry(4);
        m = svc->scene_model(2);
        set16(e + scene_entry_rec::model, 2);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    Pos pos_at(uint32_t at) { return {get16(at), get16(at + 2), get16(at + 4)}; }
    void set_point(unsigned n, Pos p, int16_t duration, int16_t next) {
        const uint32_t a = svc->path_point(n);
        set16(a + path_point_rec::pos, p.x);
        set16(a + path_point_rec::pos + 2, p.y);
        set16(a + path_point_rec::pos + 4, p.z);
        set16(a + path_point_rec::duration, duration);
        set16(a + path_point_rec::next, next);
    }
    void set_leg(int16_t target, Pos start, int16_t leg_step) {
        set16(e + scene_entry_rec::target, target);
        set16(e + scene_entry_rec::leg_start, start.x);
        set16(e + scene_entry_rec::leg_start + 2, start.y);
        set16(e + scene_entry_rec::leg_start + 4, start.z);
        set16(e + scene_entry_rec::leg_step, leg_step);
        set16(e + scene_entry_rec::path_count, 0);
    }
    void step() { EXPECT_EQ(h.call(GetParam().stepper, {e}), 0u); }
    uint32_t e = 0, m = 0;
    std::shared_ptr<ActorService> svc;
};

TEST_P(PathStepper, ALegOfDurationThreeTakesSixStepsAndTheSeventhStartsAtTheTarget) {
    set_point(1, {60, -120, 600}, 3, 2);
    set_point(2, {0, 0, 0}, 5, 1);
    set_leg(1, {0, 0, 0}, 0);
    const std::vector<Pos> want = {{0, 0, 0},      {10, -20, 100}, {20, -40, 200}, {30, -60, 300},
                                   {40, -80, 400}, {50, -100, 500}, {60, -120, 600}};
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        svc->audio->record_results.push_back(0x10000 + k);
        step();
        EXPECT_EQ(pos_at(e + scene_entry_rec::pos), want[k]);
        EXPECT_EQ(pos_at(m + scene_model_rec::pos), want[k]) << "the model follows";
        EXPECT_EQ(get16(e + scene_entry_rec::path_count), static_cast<int16_t>(k + 1));
        EXPECT_EQ(get16(e + scene_entry_rec::sound_word), static_cast<int16_t>(k)) << "the low half of v0";
        EXPECT_EQ(get16(e + scene_entry_rec::leg_step), static_cast<int16_t>(k < 5 ? k + 1 : k == 5 ? 0 : 1));
        EXPECT_EQ(get16(e + scene_entry_rec::target), k < 5 ? 1 : 2);
        if (k == 5) {
            EXPECT_EQ(pos_at(e + scene_entry_rec::leg_start), (Pos{60, -120, 600}));
        }
    }
    EXPECT_EQ(svc->audio->record_sounds, std::vector<uint32_t>(7, e));
}

TEST_P(PathStepper, ALegEndingBeforeAJumpPointStartsTheNextAtTheJumpPointWithTheCountReset) {
    set_point(1, {60, 0, 0}, 3, 2);
    set_point(2, {-500, 70, 9}, 0, 3);           // jump point
    set_point(3, {-500, 70, 109}, 1, 1);
    set_leg(1, {0, 0, 0}, 0);
    for (int k = 0; k < 6; ++k) step();
    EXPECT_EQ(pos_at(e + scene_entry_rec::pos), (Pos{50, 0, 0})) << "5/6 of the way to the reached point";
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 0);
    EXPECT_EQ(get16(e + scene_entry_rec::target), 3);
    EXPECT_EQ(pos_at(e + scene_entry_rec::leg_start), (Pos{-500, 70, 9}));
    step();
    EXPECT_EQ(pos_at(e + scene_entry_rec::pos), (Pos{-500, 70, 9})) << "on the jump point";
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 1);
    step();
    EXPECT_EQ(pos_at(e + scene_entry_rec::pos), (Pos{-500, 70, 59}));
    step();
    EXPECT_EQ(get16(e + scene_entry_rec::target), 1) << "point 3 reached, next point 1 is no jump point";
    EXPECT_EQ(pos_at(e + scene_entry_rec::leg_start), (Pos{-500, 70, 109}));
    EXPECT_EQ(get16(e + scene_entry_rec::path_count), 3);
}

TEST_P(PathStepper, OneStepByTargetAndLegStep) {
    struct Case {
        const char* what;
        Pos start, target;
        int16_t duration, leg_step;
        Pos at;
        int16_t leg_step_after;
        int16_t target_after;
    };
    const Case cases[] = {
        {"toward zero, negative", {0, 0, 0}, {-5, 5, -7}, 1, 1, {-2, 2, -3}, 0, 9},
        {"s16 difference in 32 bits", {-30000, 30000, 0}, {30000, -30000, 0}, 2, 1, {-15000, 15000, 0}, 2, 1},
        {"last step inside the leg", {0, 0, 0}, {100, 200, 300}, 50, 99, {99, 198, 297}, 0, 9},
        {"the first step of a leg", {7, 8, 9}, {100, 200, 300}, 50, 0, {7, 8, 9}, 1, 1},
        // A zero divisor: the divide's quotient, -1 for a dividend of 0 or more, +1 below.
        {"zero duration at leg step 0", {10, 20, 30}, {5, 20, 40}, 0, 0, {9, 19, 29}, 0, 9},
        {"zero duration at leg step 1", {10, 20, 30}, {5, 20, 40}, 0, 1, {11, 19, 29}, 0, 9},
        {"negative duration", {10, 20, 30}, {50, 60, 70}, -2, 2, {-10, 0, 10}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_point(1, c.target, c.duration, 9);
        set_point(9, {1, 1, 1}, 4, 1);
        set_leg(1, c.start, c.leg_step);
        step();
        EXPECT_EQ(pos_at(e + scene_entry_rec::pos), c.at);
        EXPECT_EQ(get16(e + scene_entry_rec::leg_step), c.leg_step_after);
        EXPECT_EQ(get16(e + scene_entry_rec::target), c.target_after);
        EXPECT_EQ(get16(e + scene_entry_rec::path_count), 1);
    }
}

TEST_P(PathStepper, WithoutModelOnlyTheEntryMovesAndWithoutPathNothingIsWritten) {
    set_point(1, {60, 60, 60}, 1, 1);
    set16(m + scene_model_rec::pos, 0x1111);
    set16(e + scene_entry_rec::model, -1);
    set_leg(1, {0, 0, 0}, 1);
    step();
    EXPECT_EQ(pos_at(e + scene_entry_rec::pos), (Pos{30, 30, 30}));
    EXPECT_EQ(get16(m + scene_model_rec::pos), 0x1111);

    for (int16_t target : {-1, -32768}) {
        set16(e + scene_entry_rec::target, target);
        const size_t writes = h.writes().size();
        h.set_reg(reg::s0, 0x5000);
        h.set_reg(reg::s1, 0x5001);
        h.set_reg(reg::s2, 0x5002);
        step();
        size_t outside = 0;
        for (size_t i = writes; i < h.writes().size(); ++i) outside += h.writes()[i].addr < kDefaultStackTop - 0x40;
        EXPECT_EQ(outside, 0u) << target;
        EXPECT_EQ(h.reg(reg::s0), 0x5000u);
        EXPECT_EQ(h.reg(reg::s1), 0x5001u);
        EXPECT_EQ(h.reg(reg::s2), 0x5002u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    EXPECT_EQ(svc->audio->record_sounds.size(), 1u);
}

TEST_P(PathStepper, KeepsTheCallersSavedRegisters) {
    set_point(1, {60, 60, 60}, 1, 2);
    set_point(2, {0, 0, 0}, 0, 1);
    set_leg(1, {0, 0, 0}, 1);                    // the leg ends before a jump point
    h.set_reg(reg::s0, 0x6000);
    h.set_reg(reg::s1, 0x6001);
    h.set_reg(reg::s2, 0x6002);
    step();
    EXPECT_EQ(get16(e + scene_entry_rec::target), 1);
    EXPECT_EQ(h.reg(reg::s0), 0x6000u);
    EXPECT_EQ(h.reg(reg::s1), 0x6001u);
    EXPECT_EQ(h.reg(reg::s2), 0x6002u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(Carriers, PathStepper, testing::ValuesIn(kCarriers),
                         [](const testing::TestParamInfo<Carrier>& info) { return std::string(info.param.module); });

// ---- the path placement task ----

class PathPlacement : public A02TaskTest {
protected:
    void SetUp() override {
        A02TaskTest::SetUp();
        t = task(5);
        set16(t + task_rec::entry, 3);
        e = entry(3);
        set16(e + scene_entry_rec::model, -1);
        set16(e + scene_entry_rec::flags, 0xABC2);
        set_point(1, 100, 0, 0, 1, 2);          // legs of two steps
        set_point(2, 200, 0, 0, 1, 1);
        set_leg(e, 1, 0, 0, 0);
    }
    void run(int16_t limit) {
        set16(t + task_rec::param_0a, limit);
        set16(t + task_rec::step, 7);
        set16(t + task_rec::timer, 9);
        EXPECT_EQ(h.call(a02_path_placement, {t}), 0u);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0xABC1u) << "mode 1, the other bits kept";
        EXPECT_EQ(step_of(t), 0);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
    }
    size_t steps() const { return svc->audio->record_sounds.size(); }
    uint32_t t = 0, e = 0;
};

TEST_F(PathPlacement, StepsUntilThePathCountReachesTwiceTheParameterPlusOne) {
    struct Case {
        int16_t count, limit;
        size_t steps;
    };
    const Case cases[] = {
        {0, 0, 1}, {0, 2, 5}, {3, 2, 2}, {4, 2, 1},
        {5, 2, 0}, {6, 2, 0},               // at or above the limit: no step
        {0, -1, 0}, {-3, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.limit);
        set_leg(e, 1, 0, 0, 0);
        set16(e + scene_entry_rec::path_count, c.count);
        svc->audio->record_sounds.clear();
        run(c.limit);
        EXPECT_EQ(steps(), c.steps);
        EXPECT_EQ(get16(e + scene_entry_rec::path_count), static_cast<int16_t>(c.count + c.steps));
    }
}

TEST_F(PathPlacement, LaterCallsOnlyRewriteModeStepAndTimer) {
    run(3);
    EXPECT_EQ(steps(), 7u);
    EXPECT_EQ(get16(e + scene_entry_rec::pos), 100) << "the start of the fourth leg";
    set16(e + scene_entry_rec::flags, 0xABC2);
    run(3);
    EXPECT_EQ(steps(), 7u);
    EXPECT_EQ(h.calls_to(a02_path_stepper).size(), 7u);
}

// The guest loop ends only at the limit; it also ends when the entry has no path (the
// stepper would make no step) and after 65536 steps in one call.
TEST_F(PathPlacement, EndsWithoutAPathAndAfter65536StepsInOneCall) {
    set16(e + scene_entry_rec::target, -1);
    run(3);
    EXPECT_EQ(steps(), 0u);
    EXPECT_TRUE(h.calls_to(a02_path_stepper).empty());

    struct Case {
        const char* what;
        int16_t limit;
        bool jump;               // point 2 a jump point: the count restarts every leg
    };
    const Case cases[] = {{"a jump point before the limit", 5, true}, {"a limit above 32767", 20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_point(2, 200, 0, 0, c.jump ? 0 : 1, 1);
        set_leg(e, 1, 0, 0, 0);
        svc->audio->record_sounds.clear();
        run(c.limit);
        EXPECT_EQ(steps(), 65536u);
    }
    // The bound is per call: the next call steps again.
    set_point(2, 200, 0, 0, 0, 1);
    svc->audio->record_sounds.clear();
    run(5);
    EXPECT_EQ(steps(), 65536u);
}

}  // namespace

// ---- the frame driver's path steps ----

// The actor library's frame driver moves every scene entry in mode 2 one path step per
// frame, as the stepper computes it: an entry driven by the frames and a twin stepped by
// the guest stepper stay equal field by field, through jump points, a zero and a negative
// duration; entries in another mode stand still.
TEST_F(PathPlacement, TheFrameDriverStepsTravellingEntriesAsTheStepperDoes) {
    set_point(1, 100, -50, 7, 3, 2);
    set_point(2, -300, 20, 0, 0, 3);              // jump point
    set_point(3, -300, 20, 90, 0, 4);             // zero duration: one step, the divide's quotient
    set_point(4, 5, 5, 5, -2, 5);                 // negative duration: one step
    set_point(5, -5, 33, -1, 1, 1);
    const uint32_t driven = entry(1), twin = entry(2), held = entry(8), other = entry(9);
    set16(e + scene_entry_rec::flags, 0);        // the placement's entry stays out of it
    for (uint32_t x : {driven, twin, held, other}) set_leg(x, 1, 10, 20, 30);
    set16(driven + scene_entry_rec::model, 1);
    set16(twin + scene_entry_rec::model, 2);
    model(1);
    model(2);
    set16(driven + scene_entry_rec::flags, 0x7772);
    set16(twin + scene_entry_rec::flags, 0x0001);
    set16(held + scene_entry_rec::flags, 0x0001);
    set16(other + scene_entry_rec::flags, 0x0003);
    set16(held + scene_entry_rec::model, -1);
    set16(other + scene_entry_rec::model, -1);
    svc->audio->record_otherwise = 0x4321;
    for (int f = 0; f < 30; ++f) {
        SCOPED_TRACE(f);
        svc->run_frame();
        h.call(a02_path_stepper, {twin});
        for (uint32_t off = 0; off < scene_entry_rec::size; off += 2) {
            if (off == scene_entry_rec::model || off == scene_entry_rec::flags) continue;
            EXPECT_EQ(h.read16(driven + off), h.read16(twin + off)) << "+" << off;
        }
        for (uint32_t off = 0; off < 6; off += 2)
            EXPECT_EQ(h.read16(model(1) + scene_model_rec::pos + off), h.read16(model(2) + scene_model_rec::pos + off));
    }
    EXPECT_EQ(svc->audio->record_sounds.size(), 60u);
    for (uint32_t x : {held, other}) {
        EXPECT_EQ(get16(x + scene_entry_rec::path_count), 0);
        EXPECT_EQ(get16(x + scene_entry_rec::pos), 0);
    }
    EXPECT_EQ(h.read16(driven + scene_entry_rec::flags), 0x7772u);
}
