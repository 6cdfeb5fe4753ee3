// The whole set-piece mode of setpiece1 over real frames in the reference host, from its
// initialisation to the scene request. A frame driver stands in for the resident loop:
// it begins the frame (the frame-service stand-in), runs the two scene tasks on their
// task_recs, the mode's frame routine 0x80140A60 and the camera routine on a camera_rec,
// then a collision pass that writes the link words of the struck bodies, and presents.
// Every routine of the module runs for real; only resident routines are stood in.
#include "tests/setpiece/main_sequencer_fixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_draw_services.h"

namespace {

using namespace sp1test;
using C = seq_ctl_rec;
using O = stage_obj_rec;

constexpr uint32_t mode_init = 0x8013DAE8;
constexpr uint32_t frame_routine = main_sequencer;
constexpr uint32_t camera = 0x80143854;
constexpr uint32_t scene_exit = 0x80145684;
constexpr uint32_t instance_task = 0x80145778;
constexpr uint32_t breakable_strike = 0x80142528;

// ---- guest data of the run ----
constexpr uint32_t kPack = 0x80170000;
constexpr uint32_t kTableOff = 0x40;
constexpr uint32_t kEntries = 9;
constexpr uint16_t kKind[kEntries] = {212, 0, 0, 212, 212, 0, 0, 212, 0};
constexpr uint32_t kAnimCount = 16;
constexpr uint32_t model_off(uint32_t n) { return 0x1000 + 0x100 * n; }
constexpr uint32_t anim_off(uint32_t n) { return 0x3000 + 0x100 * n; }
constexpr uint32_t kTasks = 0x80166000;          // main_rec.tasks: the exit task 0, the instance task 1
constexpr uint32_t kExitTask = kTasks, kInstanceTask = kTasks + task_rec::size;
constexpr uint32_t kModels = 0x80167000;         // gv_scene_models
constexpr uint32_t kCamera = 0x80168000;

// Bodies of the pool a strike comes from: one of an accepted class, one refused.
constexpr uint32_t kStriker = 4, kShield = 5;

class Stage1Flow : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        install_3d_services(h);
        install_model_services(h);
        draw = install_scene_draw_services(h);
        gpu = install_gpu_setup(h);
        frames = install_frame_services(h);
        h.log_writes(false);
        write_overlay_data();
        write_pack();
        write_scene();
        sp->body_class[kStriker] = 0x0100;
        sp->body_class[kShield] = 0x0D00;
        sp->body_kind = [](uint32_t) { return 1u; };
        sp->busy_results = {1, 1, 1};                 // the transition runs three polls
    }

    // The overlay image: jump tables, parameter blocks, scale vectors, debris ids and homes.
    void write_overlay_data() {
        write_cases(gv_stage_seq_cases, kSeqCases);
        write_cases(seq2_state_cases, kSeq2Cases);
        write_cases(exit_step_cases, kExitCases);
        write_cases(gv_stage_figure_cases, kFigureCases);
        for (uint32_t scale : {gv_stage_obj_scale, gv_stage_core_scale, gv_stage_figure_scale, gv_stage_figure_flash_scale})
            for (uint32_t k = 0; k < 3; ++k) h.write32(scale + 4 * k, 0x1000);
        for (uint32_t k = 0; k < sp_debris_count; ++k) {
            h.write8(sp_debris_model_ids + k, static_cast<uint8_t>(k));
            const int16_t x = static_cast<int16_t>(k < 3 ? -0x708 : k < 6 ? 0x708 : 0);
            put(sp_debris_homes + 8 * k, {x, -0x3000, static_cast<int16_t>(0xCD0 - 0x10 * k)});
        }
    }

    void write_pack() {
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kTableOff);
        for (uint32_t n = 0; n < kEntries; ++n) {
            const uint32_t e = kPack + kTableOff + stage_pack_entry::size * n;
            h.fill(e, stage_pack_entry::size, 0);
            h.write16(e + stage_pack_entry::kind, kKind[n]);
            h.write32(e + stage_pack_entry::model_off, model_off(n));
            h.write32(e + stage_pack_entry::anim_off, anim_off(n));
            const uint32_t block = kPack + anim_off(n);
            h.write16(block + stage_anim_block::count, kAnimCount);
            for (uint32_t k = 0; k < kAnimCount; ++k) {
                const uint32_t entry = block + stage_anim_block::entries + stage_anim_block::entry_size * k;
                h.write16(entry + stage_anim_block::first_frame, static_cast<uint16_t>(20 * k));
                h.write16(entry + stage_anim_block::last_frame, static_cast<uint16_t>(20 * k + 11));
            }
        }
    }

    void write_scene() {
        h.write32(gv_main + main_rec::tasks, kTasks);
        h.fill(kTasks, 3 * task_rec::size, 0);
        h.write16(kInstanceTask + task_rec::link, 0);          // watches the exit task
        h.write16(kInstanceTask + task_rec::arg, 2);           // scene model entry 2
        h.write16(kInstanceTask + task_rec::arg + 2, 1);
        h.write16(kInstanceTask + task_rec::arg + 4, 0xFFFF);  // no second setting
        h.write32(gv_scene_models, kModels);
        h.write16(gv_main + main_rec::scene_id, 0x21);
        h.write16(gv_main + main_rec::scene_sub, 0x3);
        h.write32(kCamera + camera_rec::distance, 0x800);
        // The view: looking along +z from y = -0x3000, so the scene lies in front.
        MatrixValue view;
        view.t[1] = 0x3000;
        view.t[2] = 0x400;
        write_matrix(h, gv_view_matrix, view);
        h.write32(gv_player + actor_rec::pos, 0);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-0x3000));
        h.write32(gv_player + actor_rec::pos + 8, 0x600);
        h.write8(gv_player + player_rec::status_f2, 0);
        h.write8(gv_alt_mode, 0);
        set_seed(0x3C5A);
    }

    uint8_t ctl8(uint32_t field) { return static_cast<uint8_t>(h.read8(seq_ctl + field)); }

    // The collision pass: the resident program writes every body's link word each frame.
    void collide() {
        const uint8_t mode = ctl8(C::mode), state = ctl8(C::state);
        for (uint32_t u = 0; u < stage_unit_count; ++u) h.write32(stage_unit(u) + stage_unit_rec::link, 0);
        h.write32(sp_core_weakpoint + O::link, 0);
        if (mode == 0) {
            // Every 16th frame a strike on both weak points: the active one counts in states 10
            // and 11, every other strike is deflected.
            if (frame_no % 16 == 5) {
                for (uint32_t u = 0; u < stage_unit_count; ++u)
                    h.write32(stage_unit(u) + stage_unit_rec::link, 0xBu << 28 | kStriker);
                struck_in = state;
            }
        } else if (state == 5) {
            // The first strike in the open window comes from a shielded body.
            h.write32(sp_core_weakpoint + O::link, 0xBu << 28 | (refused_done ? kStriker : kShield));
            refused_done = true;
        }
    }

    void frame() {
        ++frame_no;
        h.call(res_begin_frame, {0});
        h.call(scene_exit, {kExitTask});
        h.call(instance_task, {kInstanceTask});
        h.call(frame_routine);
        camera_result = h.call(camera, {kCamera});
        collide();
        const uint32_t buffer = h.read32(gv_main + main_rec::buf_index);
        h.call(res_draw_ot, {gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot_last});
    }

    std::shared_ptr<SceneDrawService> draw;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<FrameService> frames;
    uint32_t frame_no = 0;
    uint32_t camera_result = 0;
    bool refused_done = false;
    int struck_in = -1;   // the main sequencer's state when the last strike was written
};

TEST_F(Stage1Flow, TheWholeModeFromItsStartToTheNextScene) {
    rt->answers[3] = {0};
    h.call(mode_init);
    ASSERT_EQ(ctl8(C::hold), 1u);
    ASSERT_EQ(h.read16(gv_mode_done), 0u);

    std::set<uint32_t> main_states, second_states;
    std::map<uint32_t, uint32_t> sounds, effects, events;
    uint32_t strikes_taken = 0, strikes_deflected = 0, weak_hits = 0, debris_flying_max = 0, debris_landings = 0;
    uint32_t palette_prims = 0, breakables_struck = 0, flash_frames = 0, palette_copies = 0, particle_frames = 0, line_frames = 0;
    uint32_t requests = 0, frames_to_handover = 0, camera_frames = 0, last_frame = 0;
    bool parts_down_at_handover = false;
    uint8_t prev_main = 0xFF, prev_second = 0xFF, prev_mode = 0;
    int32_t last_distance = 0;

    const uint32_t kMaxFrames = 9000;
    while (frame_no < kMaxFrames) {
        h.clear_records();
        sp->calls.clear();
        audio->played.clear();
        fx->spawned.clear();
        gpu->copies.clear();
        frames->presented.clear();
        const int struck_before = struck_in;   // written by the last frame's collision pass
        struck_in = -1;
        frame();
        if (frame_no == 1) {
            EXPECT_EQ(ctl8(C::hold), 0u) << "the exit task's start branch clears the hold";
            EXPECT_EQ(h.read16(kExitTask + task_rec::step), 3u);
        }
        const uint8_t mode = ctl8(C::mode), state = ctl8(C::state);
        if (mode == 0) {
            if (state == 12 && prev_main != 12) {
                ++strikes_taken;
                EXPECT_NE(struck_before, -1) << "a hit follows a strike of the frame before";
            } else if (struck_before >= 0) {
                ++strikes_deflected;
            }
            main_states.insert(state);
            prev_main = state;
        } else {
            if (prev_mode == 0) {
                frames_to_handover = frame_no;
                parts_down_at_handover = h.read8(stage_obj(3) + O::status) == stage_obj_down &&
                                         h.read8(stage_obj(4) + O::status) == stage_obj_down;
            }
            second_states.insert(state);
            if (state == 7 && prev_second != 7) ++weak_hits;
            if (state == 8 && prev_second != 8) ++weak_hits;
            prev_second = state;
        }
        prev_mode = mode;
        for (uint32_t s : audio->played) ++sounds[s];
        for (const auto& e : fx->spawned) ++effects[e.kind];
        for (const auto& c : sp->of(res_post_event)) {
            EXPECT_EQ(c.args[0], 9u);
            ++events[c.args[2]];
        }
        breakables_struck += static_cast<uint32_t>(h.calls_to(breakable_strike).size());
        uint32_t flying = 0;
        for (uint32_t k = 0; k < sp_debris_count; ++k) flying += h.read8(sp_debris_frag(k) + sp_debris_rec::active) != 0;
        debris_flying_max = std::max(debris_flying_max, flying);
        debris_landings += static_cast<uint32_t>(h.calls_to(0x8013D9DC).size());
        palette_copies += static_cast<uint32_t>(gpu->copies.size());
        requests += static_cast<uint32_t>(sp->of(res_request_scene).size());
        if (camera_result == 1) {
            ++camera_frames;
            last_distance = static_cast<int32_t>(h.read32(kCamera + camera_rec::distance));
        }
        ASSERT_EQ(frames->presented.size(), 1u);
        bool flashed = false, particles = false, lines = false;
        for (const GpuPrim& p : frames->presented[0].prims) {
            if (p.code == 0x01 && p.words.size() > 1 && p.words[1] == 0x80000000) {   // a VRAM copy
                EXPECT_EQ(p.ot_entry, 4095) << "palette rows are copied at the table's last entry";
                ++palette_prims;
            }
            if (p.kind == GpuPrim::Kind::Rect && p.semi_transparent && p.w == 0x180 && p.ot_entry == 0) flashed = true;
            if (p.kind == GpuPrim::Kind::ShadedTriangle) particles = true;
            if (p.kind == GpuPrim::Kind::ShadedLine) lines = true;
        }
        flash_frames += flashed;
        particle_frames += particles;
        line_frames += lines;
        if (mode == 1 && state >= 8) {
            EXPECT_LE(static_cast<int32_t>(h.read32(gv_player + actor_rec::pos + 4)), -0x3000);
        }
        if (h.read16(kExitTask + task_rec::step) == 5) {
            last_frame = frame_no;
            // A few frames more: the request is not repeated.
            for (int extra = 0; extra < 3; ++extra) {
                sp->calls.clear();
                frames->presented.clear();
                frame();
                requests += static_cast<uint32_t>(sp->of(res_request_scene).size());
            }
            break;
        }
    }

    ASSERT_LT(frame_no, kMaxFrames) << "the mode ended";
    // The first part: all four patterns, strikes taken on the active part, the break-up.
    for (uint32_t s : {0u, 1u, 2u, 3u, 4u, 6u, 10u, 12u, 13u, 14u}) EXPECT_EQ(main_states.count(s), 1u) << "state " << s;
    EXPECT_GE(strikes_taken, 4u) << "both weak parts take their hits";
    EXPECT_GT(strikes_deflected, strikes_taken);
    EXPECT_GT(frames_to_handover, 0u);
    EXPECT_TRUE(parts_down_at_handover) << "parts 3 and 4 broke off, fell and landed";
    // The second part: strikes at the breakables, debris, three hits, the closing sequence.
    for (uint32_t s : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 10u}) EXPECT_EQ(second_states.count(s), 1u) << "state " << s;
    EXPECT_EQ(weak_hits, 3u);
    EXPECT_EQ(h.read8(sp_core + O::hits_left), 0u);
    EXPECT_GE(breakables_struck, 1u);
    EXPECT_GE(debris_flying_max, 3u);
    EXPECT_GE(events[3], 1u) << "a breakable broke";
    EXPECT_GE(events[0], 6u) << "two resets of the three breakables";
    EXPECT_EQ(h.read16(gv_mode_done), 1u);
    EXPECT_EQ(ctl8(C::state), 10u);
    EXPECT_EQ(requests, 1u);
    EXPECT_EQ(audio->stops, (std::vector<uint32_t>{2}));
    EXPECT_TRUE(sp->busy_results.empty()) << "the task waited out the three busy polls";
    // What the frames drew and played.
    EXPECT_GE(flash_frames, 6u) << "the white flash and the fade at entry 0";
    EXPECT_GT(palette_copies, 0u);
    EXPECT_EQ(palette_prims, palette_copies);
    EXPECT_GT(particle_frames, 0u);
    EXPECT_GT(line_frames, 0u);
    EXPECT_GE(sounds[0x6C], 3u);
    EXPECT_GE(sounds[0x94], 1u);
    EXPECT_GE(effects[0x105], 3u);
    EXPECT_GE(debris_landings, 3u);
    // The camera: driven from the first frame on, the distance eased toward its framing.
    EXPECT_EQ(camera_frames, last_frame);
    EXPECT_GT(last_distance, 0);
    EXPECT_LT(last_distance, 0xAF0);
    EXPECT_LE(static_cast<int16_t>(h.read16(gv_sp_eye_goal + 4)), 0x9C4);
    EXPECT_EQ(static_cast<int16_t>(h.read16(gv_sp_look_goal)), static_cast<int16_t>(h.read32(stage_obj(0) + O::pos_x)));
}

}  // namespace
