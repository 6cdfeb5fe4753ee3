// The set-piece mode of setpiece3 over real frames in the reference host, from its
// initialisation to the scene request. A frame driver stands in for the resident loop: it
// begins the frame (the frame-service stand-in), runs the task 0x80142B54 on its task_rec,
// the phase machine 0x8013F464 (while the module carries it), the camera pass 0x8013E4B4 on a
// camera_rec, then a collision pass that writes the link words, and presents; the trigger
// 0x8013EA24 runs when the test chooses. Every routine of the module runs for real; only
// resident routines are stood in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "host/gpu_packets.h"
#include "host/resident.h"
#include "tests/stage/stage3_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kTask = 0x80142B54;
constexpr uint32_t kPhaseMachine = 0x8013F464;
constexpr uint32_t kTaskRec = 0x80180000;
constexpr uint32_t kCamRec = 0x80180100;
// The task's step table as the image holds it: steps 0..5.
constexpr uint32_t kStepCases[6] = {0x80142BB0, 0x80142C14, 0x80142C2C, 0x80142C94, 0x80142CB0, 0x80142CB0};

class Stage3Flow : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        frames = install_frame_services(h);
        set_view();
        h.log_writes(false);
        lay_out_pack();
        for (uint32_t i = 0; i < 6; ++i) h.write32(gv_sp3_step_table + 4 * i, kStepCases[i]);
        h.fill(kTaskRec, task_rec::size, 0);
        h.write16(gv_main + main_rec::game_mode, 0);
        h.write8(gv_main + main_rec::status_812c, 3);
        h.write32(gv_player + player_rec::motion, 0x10);
        h.write16(gv_main + main_rec::scene_id, 0x21);
        h.write16(gv_main + main_rec::scene_sub, 2);
        h.write8(gv_player + player_rec::status_f2, 0);
        h.write8(gv_alt_mode, 0);
        h.write32(gv_player + player_rec::data_ptr, 0x80181000);
        h.write32(obj(sp3_obj_rec::matrix), kObjMatrix);
        put_player(-256, -3200, 1800);              // above the arena: the spiral runs
        put32(gv_player + actor_rec::work_vec, 0, 0, 0);
        h.write16(gv_player + actor_rec::work_vec + 4, 4096);
        sp->busy_results = {1, 1, 1};               // the transition runs three polls
        set_seed(0x3C5A);
    }
    bool carries(uint32_t pc) const {
        const auto& m = *h.modules().front();
        return std::binary_search(m.plain.begin(), m.plain.end(), pc);
    }
    // The collision pass writes the object's link word every frame (no contact here).
    void collide() { h.write32(obj(sp3_obj_rec::link), 0); }
    void frame() {
        ++frame_no;
        h.call(res_begin_frame, {0});
        h.call(kTask, {kTaskRec});
        if (carries(kPhaseMachine)) h.call(kPhaseMachine);
        camera_result = h.call(kCamera, {kCamRec});
        collide();
        const uint32_t buffer = h.read32(gv_main + main_rec::buf_index);
        h.call(res_draw_ot, {gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot_last});
    }
    int16_t step() { return s16(kTaskRec + task_rec::step); }

    std::shared_ptr<FrameService> frames;
    uint32_t frame_no = 0;
    uint32_t camera_result = 0;
};

TEST_F(Stage3Flow, VetoedStartLeavesTheModeAsTheImageHasIt) {
    rt->answers[0xC] = {5};
    h.write8(gv_sp3_ctl + sp3_ctl_rec::gate, 0x77);
    h.call(kModeInit);
    EXPECT_EQ(h.read8(gv_setpiece_flag), 1u);
    EXPECT_EQ(h.read16(gv_mode_done), 0u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::gate), 0x77u);
    EXPECT_TRUE(draw->bindings.empty());
}

// From the initialisation through the intro, the release, the closing sequence and the exit.
TEST_F(Stage3Flow, FromTheStartToTheNextScene) {
    rt->answers[0xC] = {0};
    h.write16(gv_mode_done, 1);
    h.call(kModeInit);
    ASSERT_EQ(ctl8(sp3_ctl_rec::gate), 1u);
    ASSERT_EQ(ctl8(sp3_ctl_rec::phase), 1u);
    ASSERT_EQ(h.read16(gv_mode_done), 0u);

    // The intro: the task starts transition 0xD and polls it; the camera spirals meanwhile.
    std::vector<uint16_t> spiral;
    uint32_t released_at = 0;
    for (int f = 0; f < 6; ++f) {
        sp->calls.clear();
        frame();
        EXPECT_EQ(camera_result, 1u);
        if (ctl8(sp3_ctl_rec::gate) != 0) {
            spiral.push_back(ctl16(sp3_ctl_rec::spiral_count));
            const auto eye = sp->of(res_ease_camera_eye);
            ASSERT_EQ(eye.size(), 1u);
            EXPECT_EQ(eye[0].args[1], 2u) << "the spiral's rates";
        } else if (released_at == 0) {
            released_at = frame_no;
        }
        if (frame_no == 1) {
            EXPECT_EQ(step(), 1);
            const auto tr = sp->of(res_start_transition);
            ASSERT_EQ(tr.size(), 1u);
            EXPECT_EQ(tr[0].args[0], 0xDu);
        }
    }
    EXPECT_EQ(spiral, (std::vector<uint16_t>{99, 98, 97, 96}));
    EXPECT_EQ(released_at, 5u) << "the start, three busy polls, then the release";
    EXPECT_EQ(step(), 3);
    if (!carries(kPhaseMachine)) {
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 1u);
    }

    // The follow camera once released (the phase machine keeps the object in its first form).
    sp->calls.clear();
    frame();
    if (ctl8(sp3_ctl_rec::phase) < 20) {
        const auto eye = sp->of(res_ease_camera_eye);
        ASSERT_EQ(eye.size(), 1u);
        EXPECT_EQ(eye[0].args[1], 8u);
        EXPECT_EQ(ctl16(sp3_ctl_rec::spiral_count), 96u) << "the count keeps its value";
    }

    // The end: the object out of play in phase 26, then the trigger and the closing sequence.
    h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, 26);
    h.write8(obj(sp3_obj_rec::alive), 0);
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_squash, 60);
    h.call(kTrigger);
    ASSERT_EQ(ctl8(sp3_ctl_rec::end_seq), 1u);
    std::vector<uint32_t> burst_frames;
    uint32_t hidden_at = 0, done_at = 0, step5_at = 0, request_at = 0;
    const uint32_t start = frame_no;
    for (int f = 0; f < 90 && request_at == 0; ++f) {
        sp->calls.clear();
        fx->spawned.clear();
        frame();
        const uint32_t n = frame_no - start;
        EXPECT_EQ(camera_result, 1u);
        EXPECT_TRUE(sp->of(res_ease_camera_eye).empty());
        if (!fx->spawned.empty() && fx->spawned[0].kind == 0x113) burst_frames.push_back(n);
        if (hidden_at == 0 && ctl8(sp3_ctl_rec::show_dead) == 0) hidden_at = n;
        if (done_at == 0 && h.read16(gv_mode_done) == 1) done_at = n;
        if (step5_at == 0 && step() == 5) step5_at = n;
        if (!sp->of(res_request_scene).empty()) {
            request_at = n;
            const auto req = sp->of(res_request_scene)[0];
            EXPECT_EQ(req.args[0], 0x1Du);
            EXPECT_EQ(req.args[1], 0x21u);
            EXPECT_EQ(req.args[2], 2u);
        }
    }
    EXPECT_EQ(burst_frames, (std::vector<uint32_t>{1, 17}));
    EXPECT_EQ(hidden_at, 64u);
    EXPECT_EQ(done_at, 74u);
    EXPECT_EQ(step5_at, 75u) << "the task sees the flag in the next frame";
    EXPECT_EQ(request_at, 76u) << "two frames after the flag";
    // The camera record was set by the cuts and glided toward the object.
    const Xyz look = get(kCamRec + camera_rec::look_at);
    EXPECT_EQ(look.x, s16(obj(sp3_obj_rec::pos_x)));
    EXPECT_EQ(look.y, static_cast<int16_t>(s16(obj(sp3_obj_rec::pos_y)) - 128));
}

}  // namespace
}  // namespace sp3test
