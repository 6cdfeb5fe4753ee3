// area09's anchor camera controller: the goals on the line from the anchor through the player,
// the goal distance, the rounding of the look-at goal, the easing calls and the eye pushed out
// to 1400 from the anchor.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "guest/area09/catcher.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area09;

namespace {

constexpr uint32_t player_pos = gv_player + actor_rec::pos;

class AnchorCamera : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area09");
        camera = svc->set_camera(anchor_camera);
    }
    void anchor(int16_t x, int16_t z) {
        svc->stage->anchor_x = x;
        svc->stage->anchor_z = z;
    }
    void player(int32_t x, int32_t y, int32_t z) { put3(player_pos, x, y, z); }
    std::vector<int16_t> goal(uint32_t at) { return {s16(at), s16(at + 2), s16(at + 4)}; }
    void set_eye(int16_t x, int16_t y, int16_t z) {
        set16(camera + camera_rec::eye, x);
        set16(camera + camera_rec::eye + 2, y);
        set16(camera + camera_rec::eye + 4, z);
    }
    // res_normalize_vector answered from a script: the unit vector written in place and v0.
    struct Normalised {
        int16_t x, z;
        uint32_t v0;
    };
    void script_normalise(std::vector<Normalised> answers) {
        auto q = std::make_shared<std::deque<Normalised>>(answers.begin(), answers.end());
        h.stand_in(res_normalize_vector, [q](Host& host) {
            ASSERT_FALSE(q->empty());
            const Normalised n = q->front();
            q->pop_front();
            EXPECT_EQ(host.arg(0), host.arg(1));
            host.write16(host.arg(1), static_cast<uint16_t>(n.x));
            host.write16(host.arg(1) + 2, 0);
            host.write16(host.arg(1) + 4, static_cast<uint16_t>(n.z));
            host.ret(n.v0);
        }, "res_normalize_vector");
    }
    void run() {
        forget();
        h.call(anchor_camera, {camera});
    }
    uint32_t camera = 0;
};

TEST_F(AnchorCamera, ExportsTheControllerWithItsReturnPoints) {
    expect_exports(*module, {anchor_camera, {0x80140B5C, 0x80140B8C, 0x80140BA0, 0x80140C0C, 0x80140CC8, 0x80140CDC,
                                             0x80140CEC, 0x80140D3C}});
}

TEST_F(AnchorCamera, ExportsRefuseThePcsTheyDoNotOwn) {
    struct Case { uint32_t entry, pc, expected; };
    const Case cases[] = {
        {0x80140B5C, 0x80140B0C, 0x80140B5C},      // the plain start: the plain entry's alone
        {0x80140CDC, 0x80140CE0, 0x80140B5C},      // no block start
        {anchor_camera, 0x8013FAB4, anchor_camera},      // another routine's return point
    };
    for (const Case& c : cases) expect_refused_entry(h, c.entry, c.pc, c.expected);
}

TEST_F(AnchorCamera, HandsThePlayersPointToTheAnchorQuery) {
    std::vector<int16_t> focus;
    h.stand_in(res_get_camera_anchor, [&focus](Host& host) {
        for (uint32_t k = 0; k < 3; ++k) focus.push_back(static_cast<int16_t>(host.read16(gv_sp_player_pos + 2 * k)));
        EXPECT_EQ(host.arg(1), 2u);
        host.write16(host.arg(2), 0);
        host.write16(host.arg(2) + 4, 0);
    }, "res_get_camera_anchor");
    player(0x10000 + 1500, -0x20000 - 300, 40);
    run();
    EXPECT_EQ(focus, (std::vector<int16_t>{1500, -300, 40}));
}

TEST_F(AnchorCamera, GoalsOnTheLineFromTheAnchorThroughThePlayer) {
    // anchor (0, 0), the player on the x axis at d: n = (-4096, 0, 0); the eye goal at s, the
    // look-at goal at s / 4 (the quarter rounded toward zero before the shift)
    anchor(0, 0);
    const struct {
        int32_t d;
        int16_t eye, look;
    } cases[] = {{500, 2000, 500}, {1000, 2000, 500}, {1001, 2002, 501}, {1699, 3398, 850}, {1700, 3400, 850},
                 {2500, 3400, 850}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        player(c.d, -300, 0);
        set_eye(5000, 0, 0);                           // far: no correction
        run();
        const auto root = h.calls_to(res_sqrt);
        ASSERT_EQ(root.size(), 1u);
        EXPECT_EQ(root[0].a[0], static_cast<uint32_t>(c.d * c.d));
        EXPECT_EQ(goal(gv_sp_eye_goal), (std::vector<int16_t>{c.eye, -1160, 0}));
        EXPECT_EQ(goal(gv_sp_look_goal), (std::vector<int16_t>{c.look, -430, 0}));
    }
}

TEST_F(AnchorCamera, TheGoalsFollowTheAnchorOnBothAxes) {
    anchor(1000, -2000);
    player(1000, 100, -1400);                          // 600 toward +z from the anchor
    set_eye(5000, 0, 5000);
    run();
    EXPECT_EQ(goal(gv_sp_eye_goal), (std::vector<int16_t>{1000, -760, 0}));
    EXPECT_EQ(goal(gv_sp_look_goal), (std::vector<int16_t>{1000, -30, -1500}));
}

TEST_F(AnchorCamera, OnlyTheLookAtQuarterRoundsTowardZero) {
    // s = 2002 and nx = -1113: p = -2228226; p / 4 toward zero, >> 12 = -136, p >> 14 would be
    // -137; the eye's p >> 12 = -545
    h.stand_in_value(res_sqrt, 1001, "res_sqrt");
    script_normalise({{-1113, 1113, 1}, {0, 0, 5000000}});
    anchor(0, 0);
    player(0, 0, 0);
    run();
    EXPECT_EQ(goal(gv_sp_look_goal), (std::vector<int16_t>{136, -130, -136}));
    EXPECT_EQ(goal(gv_sp_eye_goal), (std::vector<int16_t>{545, -860, -544}));   // +p >> 12 = 544
}

TEST_F(AnchorCamera, EasesTheLookAtThenTheEye) {
    anchor(0, 0);
    player(1000, 0, 0);
    set_eye(5000, 0, 0);
    run();
    const auto target = h.calls_to(res_ease_camera_target);
    const auto eye = h.calls_to(res_ease_camera_eye);
    ASSERT_EQ(target.size(), 1u);
    ASSERT_EQ(eye.size(), 1u);
    EXPECT_LT(target[0].seq, eye[0].seq);
    EXPECT_EQ((std::vector<uint32_t>{target[0].a[0], target[0].a[1], target[0].a[2], target[0].a[3]}),
              (std::vector<uint32_t>{camera, 8, 8, 8}));
    EXPECT_EQ((std::vector<uint32_t>{eye[0].a[0], eye[0].a[1], eye[0].a[2], eye[0].a[3]}),
              (std::vector<uint32_t>{camera, 8, 16, 8}));
    const auto clear = h.calls_to(res_memset);
    ASSERT_EQ(clear.size(), 2u);
    EXPECT_EQ(clear[0].a[2], 8u);
    EXPECT_EQ(clear[0].a[0], clear[1].a[0]);
}

TEST_F(AnchorCamera, EyeNearerThan1400IsPushedOutAlongItsDirection) {
    // the eye as the easing leaves it, from the anchor (100, -50)
    anchor(100, -50);
    player(100, 0, 950);
    const struct {
        uint32_t len2;
        bool pushed;
    } cases[] = {{1959999, true}, {1960000, false}, {0, true}, {0x80000000u, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len2);
        set_eye(700, -77, 300);
        set16(camera + camera_rec::look_at, 11);
        set16(camera + camera_rec::look_at + 2, 22);
        set16(camera + camera_rec::look_at + 4, 33);
        psxhost::Recorded<std::vector<int16_t>> handed{"the vectors handed to res_normalize_vector"};
        h.stand_in(res_normalize_vector, [&handed, c](Host& host) {
            const uint32_t v = host.arg(0);
            std::vector<int16_t> in;
            for (uint32_t k = 0; k < 4; ++k) in.push_back(static_cast<int16_t>(host.read16(v + 2 * k)));
            handed.push_back(in);
            host.write16(v, 2896);
            host.write16(v + 4, static_cast<uint16_t>(-2896));
            host.ret(handed.size() == 2 ? c.len2 : 1);
        }, "res_normalize_vector");
        run();
        ASSERT_EQ(handed.size(), 2u);
        EXPECT_EQ(handed[1], (std::vector<int16_t>{600, 0, 350, 0})) << "eye - anchor in the cleared vector";
        if (c.pushed) {
            EXPECT_EQ(goal(camera + camera_rec::look_at), (std::vector<int16_t>{347, 22, -298}));
            EXPECT_EQ(goal(camera + camera_rec::eye), (std::vector<int16_t>{1089, -77, -1040}));
        } else {
            EXPECT_EQ(goal(camera + camera_rec::look_at), (std::vector<int16_t>{11, 22, 33}));
            EXPECT_EQ(goal(camera + camera_rec::eye), (std::vector<int16_t>{700, -77, 300}));
        }
    }
}

TEST_F(AnchorCamera, KeepsItsSavedRegisters) {
    anchor(0, 0);
    player(1000, 0, 0);
    for (unsigned r = reg::s0; r <= reg::s4; ++r) h.set_reg(r, 0x1000 + r);
    run();
    for (unsigned r = reg::s0; r <= reg::s4; ++r) EXPECT_EQ(h.reg(r), 0x1000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
