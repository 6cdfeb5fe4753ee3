// area15's turning scene-model task 0x80140484: the turn and its rate word, the sounds, the
// height band and contact limits of the push body, and the stop with its two end points.
#include "tests/area/task_fixture.h"

namespace {

using psxhost::ActorService;

constexpr uint32_t turning = 0x80140484;

class TurningTask : public areatest::TaskTest {
protected:
    TurningTask() : TaskTest(PSX_MODULE_DIR "/area15.so") {}
    void SetUp() override {
        TaskTest::SetUp();
        t = task(2);
        set16(t + task_rec::entry, 3);
        e = svc->scene_entry(3);
        m = svc->scene_model(4);
        set16(t + task_rec::arg, 4);
        set16(t + task_rec::arg_0a, 16);     // rate
        set16(t + task_rec::arg_0e, 50);     // contact radius
        set16(t + task_rec::arg_10, 301);    // length
        set16(t + task_rec::work_14, 0x21);
        set16(t + task_rec::work_16, 0x22);
        set16(m + scene_model_rec::pos, 1000);
        set16(m + scene_model_rec::pos + 2, -200);
        set16(m + scene_model_rec::pos + 4, 3000);
        place_player(1100, -150, 2900, 100);
    }
    void place_player(int32_t x, int32_t y, int32_t z, int16_t height) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
        set16(gv_player + actor_rec::height, height);
    }
    void contact(uint32_t r, int32_t x, int32_t z, int32_t along) {
        svc->calc_vector = [=](const ActorService::Point&, const ActorService::Point&, int16_t) {
            return ActorService::CalcVector{r, x, z, along};
        };
    }
    void run() {
        h.clear_records();
        svc->calls.clear();
        EXPECT_EQ(h.call(turning, {t}), 0u);
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t t = 0, e = 0, m = 0;
};

TEST_F(TurningTask, NoModelOrAStepOtherThanZeroDoesNothing) {
    struct Case {
        int16_t model, step;
    };
    for (const Case& c : {Case{-1, 0}, Case{4, 1}, Case{4, -1}}) {
        set16(t + task_rec::arg, c.model);
        set16(t + task_rec::step, c.step);
        mark_writes();
        run();
        EXPECT_TRUE(h.call_sequence().empty());
        EXPECT_EQ(writes_outside_stack(), 0u);
    }
}

TEST_F(TurningTask, TheTurnStaysInOneTurnAndSetsTheRateWord) {
    struct Case {
        int16_t rate, timer, timer_after, rate_word;
    };
    const Case cases[] = {
        {16, 4090, 10, -256}, {6, 4090, 4096, -682}, {-10, 5, 4091, 0}, {3, 0, 3, -1365},
        {-3, 100, 97, 0},     {1, 4095, 4096, -4096}, {-1, 0, 4095, 0},
    };
    std::vector<int16_t> angles;
    h.stand_in(res_make_rot_matrix, [&angles](psxhost::Host& host) {
        angles.clear();
        for (uint32_t k = 0; k < 3; ++k) angles.push_back(static_cast<int16_t>(host.read16(host.arg(0) + 2 * k)));
    }, "res_make_rot_matrix");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " timer " << c.timer);
        set16(t + task_rec::arg_0a, c.rate);
        set16(t + task_rec::timer, c.timer);
        run();
        EXPECT_EQ(get16(t + task_rec::timer), c.timer_after);
        EXPECT_EQ(get16(e + 0x2C), c.rate_word);
        ASSERT_EQ(count(res_make_rot_matrix), 1u);
        const auto rot = h.calls_to(res_make_rot_matrix)[0];
        EXPECT_EQ(rot.arg(1), h.read32(m + scene_model_rec::matrix));
        EXPECT_EQ(angles, (std::vector<int16_t>{0, c.timer_after, 0}));
        const auto moves = h.calls_to(res_move_sound);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].arg(0), 0xB1u);
        EXPECT_EQ(moves[0].arg(1), 0x21u);
        EXPECT_EQ(moves[1].arg(0), 0xB2u);
        EXPECT_EQ(moves[1].arg(1), 0x22u);
        EXPECT_EQ(moves[1].arg(2), 0x1800u);
        EXPECT_EQ(moves[1].arg(3), e);
    }
}

TEST_F(TurningTask, OnlyAPlayerWithinTheHeightBandIsTested) {
    struct Case {
        int32_t py;
        int16_t height;
        bool tested;
    };
    // Model y -200: the band is py - height <= -200 <= py.
    const Case cases[] = {{-200, 100, true}, {-100, 100, true}, {-99, 100, false}, {-201, 100, false}, {-150, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "py " << c.py << " height " << c.height);
        place_player(1100, c.py, 2900, c.height);
        run();
        EXPECT_EQ(count(res_task_calc_vector), c.tested ? 1u : 0u);
    }
}

TEST_F(TurningTask, TheContactLimitsAndTheBody) {
    struct Case {
        const char* what;
        uint32_t r;
        int32_t along;
        bool body;
    };
    const Case cases[] = {
        {"r equal to the length", 301, 49, true},     {"r one above", 302, 49, false},
        {"r with its top bit set", 0x80000000u, 0, false}, {"along equal to the radius", 0, 50, false},
        {"along below the radius", 0, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::timer, 100);
        set16(t + task_rec::arg_0a, 16);
        contact(c.r, 1040, 3000, c.along);
        run();
        ASSERT_EQ(count(res_task_calc_vector), 1u);
        const auto cv = svc->of(res_task_calc_vector)[0];
        EXPECT_EQ(cv.points.at(0), (ActorService::Point{1000, 3000, 0})) << "the model's x, z";
        EXPECT_EQ(cv.points.at(1), (ActorService::Point{1100, 2900, 0})) << "the player's x, z";
        EXPECT_EQ(static_cast<int16_t>(cv.args[2]), -116);
        EXPECT_EQ(count(res_link_body), c.body ? 1u : 0u);
        if (!c.body) continue;
        const auto l = h.calls_to(res_link_body)[0];
        EXPECT_EQ(l.arg(0), 6u);
        EXPECT_EQ(l.arg(2), 0u);
        const uint32_t b = l.arg(1);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos)), 1040);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 4)), -200);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 8)), 3000);
        // The push (1100 - 1040, 0, 2900 - 3000), normalised in place: its eight bytes.
        const auto n = h.calls_to(res_normalize_vector).at(0);
        EXPECT_EQ(n.arg(0), n.arg(1));
        for (uint32_t k = 0; k < 8; k += 2) EXPECT_EQ(h.read16(b + body_rec::push + k), h.read16(n.arg(0) + k)) << k;
        EXPECT_GT(get16(b + body_rec::push), 0);
        EXPECT_LT(get16(b + body_rec::push + 4), 0);
        EXPECT_EQ(get16(b + body_rec::push + 2), 0);
        EXPECT_EQ(get16(b + body_rec::radius), 50);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 1);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x202);
    }
}

TEST_F(TurningTask, TheStopEndsTheSoundsAndMarksBothEnds) {
    struct Case {
        int16_t length, timer;
        int16_t ox, oz;
    };
    const Case cases[] = {{301, 1024, 150, 0}, {-301, 1024, -150, 0}, {300, 0, 0, 150}, {301, 2048, 0, -150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " timer " << c.timer);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::arg_0a, 0);
        set16(t + task_rec::arg_10, c.length);
        set16(t + task_rec::timer, c.timer);
        set16(e + scene_entry_rec::flags, 0x0042);
        set16(m + scene_model_rec::flag_16, 9);
        run();
        const auto stops = h.calls_to(res_stop_sound);
        ASSERT_EQ(stops.size(), 2u);
        EXPECT_EQ(stops[0].arg(0), 0xB1u);
        EXPECT_EQ(stops[0].arg(1), 0x21u);
        EXPECT_EQ(stops[1].arg(0), 0xB2u);
        EXPECT_EQ(stops[1].arg(1), 0x22u);
        EXPECT_EQ(played(), (std::vector<uint32_t>{0xB3, 0xB4}));
        EXPECT_EQ(step_of(t), 1);
        EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8042);
        EXPECT_EQ(get16(m + scene_model_rec::flag_16), 0);
        const auto ends = svc->of(res_model_at_point);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0].points.at(0), (ActorService::Point{1000 + c.ox, -200, 3000 + c.oz}));
        EXPECT_EQ(ends[1].points.at(0), (ActorService::Point{1000 - c.ox, -200, 3000 - c.oz}));
        EXPECT_EQ(ends[1].args[1], 4u);
        EXPECT_EQ(ends[1].args[2], 1u);
        EXPECT_EQ(count(res_refresh_scene_state), 1u);
        EXPECT_EQ(count(res_move_sound), 0u);
        svc->audio->played.clear();
    }
}

}  // namespace
