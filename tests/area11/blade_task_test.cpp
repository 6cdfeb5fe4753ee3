// area11's rotating blade task 0x80140B84 (task_rec T): the model gv_scene_models[T +0x0C]
// turned by T +0x0A a call about x, two blades a quarter turn apart tested against the player
// through res_task_calc_vector, and a collision body into list 6 at the first blade that hits.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/area11/task_fixture.h"

using namespace psxhost;
using namespace a11test;

namespace {

constexpr int16_t kModel = 3;
constexpr int16_t kMx = 500, kMy = -400, kMz = 2000;
constexpr uint32_t kPlayer = gv_player;
constexpr uint32_t kFrame = kDefaultStackTop - 80;     // the routine's frame
constexpr uint32_t kPush = kFrame + 48;                  // the push vector in it

class Blade : public A11TaskTest {
protected:
    void SetUp() override {
        A11TaskTest::SetUp();
        t = task(2);
        m = model(kModel);
        set16(t + task_rec::arg, kModel);
        set16(t + task_rec::arg_0e, 300);                // reach
        set16(t + task_rec::arg_10, 40);                 // thickness
        set16(t + task_rec::work, 200);                  // half-width along x
        set16(m + scene_model_rec::pos, kMx);
        set16(m + scene_model_rec::pos + 2, kMy);
        set16(m + scene_model_rec::pos + 4, kMz);
        player(kMx + 100, -300, 2100, 120);
        miss();
    }
    void player(int32_t x, int32_t y, int32_t z, int16_t height) {
        h.write32(kPlayer + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(kPlayer + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayer + actor_rec::pos + 8, static_cast<uint32_t>(z));
        h.write16(kPlayer + actor_rec::height, static_cast<uint16_t>(height));
    }
    // res_task_calc_vector answers `v` for every blade.
    void answer(ActorService::CalcVector v) {
        svc->calc_vector = [v](const ActorService::Point&, const ActorService::Point&, int16_t) { return v; };
    }
    void miss() { answer({1000, 0, 0, 0}); }
    void hit() { answer({0, kMz, kMy, 0}); }
    uint32_t run() {
        h.set_reg(reg::s0, 0x5A0);
        h.set_reg(reg::s1, 0x5A1);
        h.set_reg(reg::s2, 0x5A2);
        h.set_reg(reg::s3, 0x5A3);
        const uint32_t v0 = h.call(a11_blade_task, {t});
        EXPECT_EQ(h.reg(reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(reg::s1), 0x5A1u);
        EXPECT_EQ(h.reg(reg::s2), 0x5A2u);
        EXPECT_EQ(h.reg(reg::s3), 0x5A3u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        return v0;
    }
    std::vector<uint32_t> blade_angles() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_task_calc_vector)) v.push_back(c.args[2]);
        return v;
    }
    int16_t angle() { return get16(t + task_rec::timer); }
    uint32_t t = 0, m = 0;
};

TEST_F(Blade, ExportsItsReturnPoints) {
    const ExportedRoutine blade = {a11_blade_task, {0x80140C18, 0x80140D0C, 0x80140D84, 0x80140DB8, 0x80140E28}};
    expect_exports(module(), blade);
    expect_refusals(h, blade);
}

TEST_F(Blade, NoModelNoWork) {
    set16(t + task_rec::arg, -1);
    set16(t + task_rec::timer, 0x100);
    set16(t + task_rec::arg_0a, 0x20);
    hit();
    mark_writes();
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(angle(), 0x100);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(writes_outside_stack(), 0u);
}

// The angle kept in 0..0x1000 (both ends inside), and the model turned to it about x.
TEST_F(Blade, AngleStaysWithinATurn) {
    struct Case {
        int16_t angle, speed, after;
    };
    const Case cases[] = {
        {0xFF0, 0x20, 0x10}, {0x10, -0x20, 0xFF0}, {0xFE0, 0x20, 0x1000}, {0xFE1, 0x20, 0x1},
        {0x10, -0x10, 0}, {0x10, -0x11, 0xFFF}, {0x1000, 0, 0x1000}, {0x7FF0, 0x20, -0x7FF0 + 0x1000},
        {0x7FF0, 0xF, 0x6FFF},             // one turn back is not enough: kept above 0x1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " + " << c.speed);
        set16(t + task_rec::timer, c.angle);
        set16(t + task_rec::arg_0a, c.speed);
        h.clear_records();
        run();
        EXPECT_EQ(angle(), c.after);
        expect_calls(h.calls_to(res_make_rot_matrix), {{res_make_rot_matrix, {kFrame + 16, matrix_of(m)}}});
        EXPECT_EQ(rotation(matrix_of(m)), rotation_of(c.after, 0, 0));
    }
}

// The player is tested while |model x - player x| is at most the half-width, either side.
TEST_F(Blade, TestedOnlyWithinTheHalfWidth) {
    struct Case {
        int32_t dx;              // player x - model x
        bool tested;
    };
    for (const Case c : {Case{200, true}, Case{201, false}, Case{-200, true}, Case{-201, false}, Case{0, true}}) {
        SCOPED_TRACE(c.dx);
        svc->calls.clear();
        player(kMx + c.dx, -300, 2100, 120);
        run();
        EXPECT_EQ(svc->of(res_task_calc_vector).size(), c.tested ? 2u : 0u);
    }
}

// Points A = (model z, model y) and B = (player z, player y - height / 2 toward zero), and
// each blade's angle negated, the second a quarter turn on and one turn back past 0x1000.
TEST_F(Blade, BladesAreTestedAtTheirAngles) {
    struct Case {
        int16_t angle;
        uint32_t first, second;   // a2 of the two calls (the negated blade angles, s16)
    };
    const Case cases[] = {
        {0xE00, 0xFFFFF200, 0xFFFFFE00},   // 0x1200 -> 0x200
        {0x800, 0xFFFFF800, 0xFFFFF400},
        {0xC00, 0xFFFFF400, 0xFFFFF000},   // 0x1000 stays
        {0x0, 0, 0xFFFFFC00},
        {0x6FFF, 0xFFFFB001, 0xFFFFAC01},  // kept at 0x5FFF: both blades a turn back
    };
    set16(t + task_rec::arg_0a, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        svc->calls.clear();
        set16(t + task_rec::timer, c.angle);
        run();
        EXPECT_EQ(blade_angles(), (std::vector<uint32_t>{c.first, c.second}));
    }
    for (int16_t height : {120, -7, 7}) {
        SCOPED_TRACE(height);
        svc->calls.clear();
        player(kMx, 0x10000 - 300, 0x20000 + 2100, height);
        run();
        const auto calls = svc->of(res_task_calc_vector);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].points[0], (ActorService::Point{kMz, kMy, 0}));
        EXPECT_EQ(calls[0].points[1], (ActorService::Point{2100, static_cast<int16_t>(-300 - height / 2), 0}));
        EXPECT_EQ(calls[0].args[3], kFrame + 32);
    }
}

// A hit: the distance from the blade at most the thickness (unsigned, the limit sign-extended)
// and the distance along it below the reach.
TEST_F(Blade, HitNeedsTheThicknessAndTheReach) {
    struct Case {
        const char* what;
        int16_t thickness;
        uint32_t distance;
        int32_t along;
        bool hit;
    };
    const Case cases[] = {
        {"at the thickness", 40, 40, 0, true},
        {"one past it", 40, 41, 0, false},
        {"a negative limit takes any distance", -1, 0xFFFFFFF0u, 0, true},
        {"a negative distance is far", 40, 0xFFFFFFFFu, 0, false},
        {"at the reach", 40, 0, 300, false},
        {"one inside it", 40, 0, 299, true},
        {"behind the centre", 40, 0, -5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->calls.clear();
        svc->bodies->links.clear();
        set16(t + task_rec::arg_10, c.thickness);
        answer({c.distance, kMz, kMy, c.along});
        run();
        EXPECT_EQ(svc->bodies->links.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(svc->of(res_task_calc_vector).size(), c.hit ? 1u : 2u) << "a hit at blade 0 ends the search";
    }
    // Only blade 1 hits: its body.
    svc->calls.clear();
    svc->bodies->links.clear();
    set16(t + task_rec::arg_10, 40);
    int n = 0;
    svc->calc_vector = [&n](const ActorService::Point&, const ActorService::Point&, int16_t) {
        return ++n == 2 ? ActorService::CalcVector{0, kMz, kMy, 0} : ActorService::CalcVector{1000, 0, 0, 0};
    };
    run();
    EXPECT_EQ(svc->of(res_task_calc_vector).size(), 2u);
    EXPECT_EQ(svc->bodies->links.size(), 1u);
}

// The body: the push vector (player less the blade's nearest point, x from the model's x),
// normalised, its fourth halfword whatever the frame held; the player's position with x 64
// toward the model; class words 1 and 0x203, the reach as radius; linked into list 6.
TEST_F(Blade, TheBodyPushesAwayFromTheBlade) {
    struct Case {
        const char* what;
        int32_t px;
        int32_t body_x;
    };
    const Case cases[] = {
        {"model x below the player's", kMx + 30, kMx + 30 - 64},
        {"the same x", kMx, kMx + 64},
        {"model x above", kMx - 30, kMx - 30 + 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        svc->bodies->links.clear();
        svc->calls.clear();
        h.clear_records();
        player(c.px, 100, 2500, 120);
        // The nearest blade point (z 2200, y -300): the push vector is (dx, 400, 300).
        answer({0, 2500 - 300, 100 - 400, 0});
        h.write16(kPush + 6, 0xBEEF);
        run();
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        const auto link = svc->bodies->links[0];
        EXPECT_EQ(link.list, 6u);
        EXPECT_EQ(link.owner, 0u);
        const uint32_t b = link.body;
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos)), c.body_x);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 4)), 100);
        EXPECT_EQ(static_cast<int32_t>(h.read32(b + body_rec::pos + 8)), 2500);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 1u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x203u);
        EXPECT_EQ(h.read16(b + body_rec::radius), 300u);
        EXPECT_EQ(h.read16(b + body_rec::push + 6), 0xBEEFu) << "the fourth halfword as the frame held it";
        // res_normalize_vector in place on (dx, 400, 300): length sqrt(dx^2 + 250000).
        const int32_t dx = c.px - kMx;
        const int32_t len = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + 400 * 400 + 300 * 300)));
        EXPECT_EQ(static_cast<int16_t>(h.read16(b + body_rec::push)), dx * 4096 / len);
        EXPECT_EQ(static_cast<int16_t>(h.read16(b + body_rec::push + 2)), 400 * 4096 / len);
        EXPECT_EQ(static_cast<int16_t>(h.read16(b + body_rec::push + 4)), 300 * 4096 / len);
        expect_calls(h.calls_to(res_normalize_vector), {{res_normalize_vector, {kPush, kPush}}});
    }
}

// No free body: the hit is dropped; the angle and the matrix have moved.
TEST_F(Blade, NoFreeBodyDropsTheHit) {
    svc->bodies->count = 0;
    hit();
    set16(t + task_rec::timer, 0x100);
    set16(t + task_rec::arg_0a, 0x40);
    run();
    EXPECT_EQ(angle(), 0x140);
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 1u);
    EXPECT_TRUE(h.calls_to(res_link_body).empty());
    EXPECT_EQ(rotation(matrix_of(m)), rotation_of(0x140, 0, 0));
}

}  // namespace
