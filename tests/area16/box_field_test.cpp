// The box field task 0x8013F370 and its push 0x8013F6BC: the entry's mark, the six rows of
// pool calls, the looping sound by the listening point's distance, and the push cases reached
// through ov16_push_case_table (the host resumes the push at the case blocks, which have no
// export).
#include <cstdint>
#include <string>
#include <vector>

#include "tests/area16/hover_fixture.h"

using namespace psxhost;
using namespace a16test;

namespace {

constexpr int16_t kEx = 1000, kEy = -2000, kEz = 3000;    // the entry's base point E

class BoxField : public HoverTest {
protected:
    void SetUp() override {
        HoverTest::SetUp();
        task = svc->place_task(0, a16_box_task);
        entry = svc->scene_entry(2);
        set16(task + task_rec::entry, 2);
        set16(entry, kEx);
        set16(entry + 2, kEy);
        set16(entry + 4, kEz);
        box(0, 300, 400, 500);
        set16(task + task_rec::work_16, -1);
        set_player(kEx, kEy - 20000, kEz);             // outside the box, near the sound
    }
    void box(int16_t kind, int16_t hx, int16_t hgt, int16_t hz) {
        set16(task + task_rec::link, kind);
        set16(task + task_rec::arg_0a, hx);
        set16(task + task_rec::arg, hgt);
        set16(task + task_rec::arg_0e, hz);
    }
    uint32_t run_task() {
        h.clear_records();
        svc->calls.clear();
        svc->bodies->reset();
        svc->bodies->links.clear();
        return h.call(a16_box_task, {task});
    }
    uint32_t task = 0, entry = 0;
};

TEST_F(BoxField, ExportsAndTheCaseBlocks) {
    const ExportedRoutine task_routine{a16_box_task, {0x8013F430, 0x8013F514, 0x8013F54C, 0x8013F628, 0x8013F650, 0x8013F664, 0x8013F684}};
    const ExportedRoutine push{a16_box_push, {0x8013F8CC, 0x8013F930}};
    expect_exports(*module, task_routine);
    expect_exports(*module, push);
    expect_refusals(h, task_routine);
    expect_refusals(h, push);
    for (uint32_t pc : {a16_push_px, a16_push_away, a16_push_away_resume, 0x8013F8C4u})
        expect_refused_entry(h, 0x8013F8CC, pc, 0x8013F8CC);   // the body starts at 0x8013F8CC
}

// Every call marks the entry (bit 15) and hands the push the box 256 below E.
TEST_F(BoxField, MarksTheEntryAndPushesTheBox) {
    h.write16(entry + scene_entry_rec::flags, 0x0012);
    std::vector<int16_t> handed;                       // the box as the push gets it
    h.stand_in(a16_box_push, [&handed](Host& host) {
        for (unsigned i = 0; i < 6; ++i) handed.push_back(static_cast<int16_t>(host.read16(host.arg(1) + 2 * i)));
    }, "push");
    EXPECT_EQ(run_task(), 0u);
    EXPECT_EQ(h.read16(entry + scene_entry_rec::flags), 0x8012u);
    const auto push = h.calls_to(a16_box_push).at(0);
    EXPECT_EQ(push.arg(0), 0u);
    EXPECT_EQ(push.arg(2), 128u);
    EXPECT_EQ(handed, (std::vector<int16_t>{kEx, kEy + 256, kEz, 300, 400, 500}));
}

// The rows: dy = (h - 256) i / 6 toward zero; A and C at the x faces; twelve calls.
TEST_F(BoxField, RowsByTheHeight) {
    struct Case {
        int16_t hgt, hx;
        std::vector<int> dy;
    };
    const Case cases[] = {
        {256, 300, {0, 0, 0, 0, 0, 0}},
        {262, 300, {0, 1, 2, 3, 4, 5}},
        {250, 300, {0, -1, -2, -3, -4, -5}},
        {868, 0, {0, 102, 204, 306, 408, 510}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hgt);
        box(0, c.hx, c.hgt, 500);
        run_task();
        const auto pool = svc->of(res_run_pool_entry);
        ASSERT_EQ(pool.size(), 12u);
        for (unsigned i = 0; i < 6; ++i)
            for (unsigned k = 0; k < 2; ++k) {
                const auto& p = pool[2 * i + k];
                EXPECT_EQ(p.points[0], (StageService::Point{kEx - c.hx, kEy - c.dy[i], kEz})) << i;
                EXPECT_EQ(p.points[1], (StageService::Point{kEx + c.hx, kEy - c.dy[i], kEz})) << i;
            }
    }
}

// The phases: (frame count's low byte) x (new seed >> 8), the seed stepped twice per row; a3 of
// a row's first call is the whole seed * 5 + 1.
TEST_F(BoxField, PhasesFromTheSeedAndTheFrame) {
    for (uint32_t frame : {0x1203u, 0x100u}) {
        SCOPED_TRACE(frame);
        h.write32(gv_main + main_rec::frame_count, frame);
        uint16_t seed = 0x4321;
        h.write16(gv_rand_seed, seed);
        run_task();
        const auto pool = svc->of(res_run_pool_entry);
        const auto calls = h.calls_to(res_run_pool_entry);
        for (unsigned n = 0; n < 12; ++n) {
            const uint32_t whole = seed * 5u + 1;
            seed = static_cast<uint16_t>(whole);
            EXPECT_EQ(pool[n].args[2], (frame & 0xFF) * (seed >> 8u)) << n;
            if (n % 2 == 0) {
                EXPECT_EQ(calls[n].arg(3), whole) << n;
            }
        }
        EXPECT_EQ(h.read16(gv_rand_seed), seed);
    }
}

// The sound at S = (E.x, E.y - h / 2, E.z): started below 4096, moved while running, stopped at
// 4096; the camera eye listens with status 24 or the view flag 1. Handle 0 is a running sound.
TEST_F(BoxField, SoundByDistance) {
    box(0, 300, 401, 500);                             // h / 2 toward zero: 200
    const int16_t sy = kEy - 200;
    struct Case {
        int32_t dx;
        int16_t handle_before;
        const char* what;                              // start, move, stop, none
        int16_t handle_after;
    };
    const Case cases[] = {{4095, -1, "start", 1}, {4095, 7, "move", 7}, {4096, 7, "stop", -1}, {4096, -1, "none", -1},
                          {4095, 0, "move", 0},   {4096, 0, "stop", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.handle_before);
        set_player(kEx + c.dx, sy, kEz);
        set16(task + task_rec::work_16, c.handle_before);
        svc->audio->next_handle = 1;
        svc->audio->loops_started.clear();
        svc->audio->loops_stopped.clear();
        run_task();
        EXPECT_EQ(s16(task + task_rec::work_16), c.handle_after);
        const std::string w = c.what;
        EXPECT_EQ(svc->audio->loops_started.size(), w == "start" ? 1u : 0u);
        EXPECT_EQ(svc->audio->loops_stopped.size(), w == "stop" ? 1u : 0u);
        EXPECT_EQ(svc->of(res_move_sound).size(), w == "move" ? 1u : 0u);
        if (w == "start") {
            EXPECT_EQ(svc->audio->loops_started[0].id, 102u);
        }
        if (w == "stop") {
            EXPECT_EQ(svc->audio->loops_stopped[0].handle, static_cast<uint32_t>(c.handle_before));
        }
        if (w == "move") {
            const auto m = svc->of(res_move_sound)[0];
            const uint32_t handle = static_cast<uint32_t>(c.handle_before);
            EXPECT_EQ((std::vector<uint32_t>{m.args[0], m.args[1], m.args[2]}), (std::vector<uint32_t>{102, handle, 4096}));
            EXPECT_EQ(m.points.at(0), (StageService::Point{kEx, sy, kEz}));
        }
    }
}

TEST_F(BoxField, CameraEyeListensInTwoViews) {
    set_player(kEx, kEy, kEz);                         // the player at S: near
    set16(gv_main + main_rec::view_eye, kEx + 5000);
    set16(gv_main + main_rec::view_eye + 2, kEy);
    set16(gv_main + main_rec::view_eye + 4, kEz);
    struct Case {
        uint8_t view_switch, view_flag;
        bool eye;
    };
    const Case cases[] = {{24, 0, true}, {0, 1, true}, {23, 0, false}, {0, 2, false}};
    for (const Case& c : cases) {
        h.write8(gv_main + main_rec::status_812c, c.view_switch);
        h.write8(gv_view_flag, c.view_flag);
        run_task();
        const auto len = h.calls_to(res_vector_length).at(0);
        EXPECT_EQ(static_cast<int32_t>(len.arg(0)), c.eye ? 5000 : 0);
    }
}

// The push: only strictly inside; the case from the kind; a body with its push, point and radius.
class BoxPush : public BoxField {
protected:
    // Runs the push for a box (bx, by, bz) = (0, 0, 0) with half extents 1000 / height 500.
    void push(int16_t kind) {
        const uint32_t b = 0x801C9200;
        const int16_t words[] = {0, 0, 0, 1000, 500, 1000};
        for (unsigned i = 0; i < 6; ++i) set16(b + 2 * i, words[i]);
        h.clear_records();
        svc->bodies->reset();
        svc->bodies->links.clear();
        EXPECT_EQ(h.call(a16_box_push, {static_cast<uint32_t>(static_cast<int32_t>(kind)), b, 128}), 0u);
    }
    struct Body {
        bool linked;
        StageService::Point push, pos;
        int16_t radius;
    };
    Body body() {
        if (svc->bodies->links.empty()) return {false, {}, {}, 0};
        const uint32_t b = svc->bodies->links[0].body;
        EXPECT_EQ(svc->bodies->links[0].list, 6u);
        EXPECT_EQ(svc->bodies->links[0].owner, 0u);
        EXPECT_EQ(h.read16(b + body_rec::class_a), 0x401u);
        EXPECT_EQ(h.read16(b + body_rec::class_b), 0x202u);
        return {true,
                {s16(b + body_rec::push), s16(b + body_rec::push + 2), s16(b + body_rec::push + 4)},
                {s32(b), s32(b + 4), s32(b + 8)},
                s16(b + body_rec::radius)};
    }
};

TEST_F(BoxPush, OnlyStrictlyInside) {
    struct Case {
        int32_t x, y, z;
        bool inside;
    };
    const Case cases[] = {{-1000, -1, 0, false}, {-999, -1, 0, true},  {999, -1, 0, true},    {1000, -1, 0, false},
                          {0, 0, 0, false},      {0, -499, 0, true},   {0, -500, 0, false},   {0, -1, -1000, false},
                          {0, -1, 999, true},    {0, -1, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        set_player(c.x, c.y, c.z);
        push(9);
        EXPECT_EQ(body().linked, c.inside);
    }
}

// Kinds 5 and 6 pick the side; 0..4 are the case itself; the host resumes the push at the case
// block the table word names.
TEST_F(BoxPush, Cases) {
    struct Case {
        int16_t kind;
        int32_t x, z;
        uint32_t block;                                // 0: none
        StageService::Point push, pos;
        int16_t radius;
    };
    const Case cases[] = {
        {5, 0, 7, a16_push_px, {4096, 0, 0}, {-64, -100, 7}, 128},
        {5, -1, 7, a16_push_nx, {-4096, 0, 0}, {63, -100, 7}, 128},
        {6, 7, 0, a16_push_pz, {0, 0, 4096}, {7, -100, -64}, 128},
        {6, 7, -1, a16_push_nz, {0, 0, -4096}, {7, -100, 63}, 128},
        {1, 5, 5, a16_push_nx, {-4096, 0, 0}, {69, -100, 5}, 128},
        {4, 300, 400, a16_push_away, {2414, -804, 3218}, {0, 0, 0}, 1000},   // |(300, -100, 400)| = 509
        {7, 5, 5, 0, {0, 0, 0}, {5, -100, 5}, 128},
        {-1, 5, 5, 0, {0, 0, 0}, {5, -100, 5}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x << "," << c.z);
        set_player(c.x, -100, c.z);
        push(c.kind);
        const Body b = body();
        ASSERT_TRUE(b.linked);
        EXPECT_EQ(b.push, c.push);
        EXPECT_EQ(b.pos, c.pos);
        EXPECT_EQ(b.radius, c.radius);
        EXPECT_EQ(h.calls_to(res_normalize_vector).size(), c.block == a16_push_away ? 1u : 0u);
    }
}

TEST_F(BoxPush, NoFreeBody) {
    set_player(0, -100, 0);
    svc->bodies->count = 0;
    push(0);
    EXPECT_FALSE(body().linked);
}

}  // namespace
