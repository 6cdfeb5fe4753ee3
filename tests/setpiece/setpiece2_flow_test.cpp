// The whole set-piece mode of setpiece2 over real frames in the reference host, from its
// initialisation to the scene request. The mode initialisation runs once on a synthetic
// pack; then a frame driver stands in for the resident loop: it begins the frame, runs the
// scene-exit task (from step 0) on its task_rec, the main sequencer and the camera controller
// on a camera_rec, then a collision pass that writes the link words of the bodies in contact,
// and presents. Every routine of the module runs for real; only resident routines are stood
// in, and the overlay's tables and parameter data are laid out by the test.
//
// The player stands far back for ten frames (the boss is held on its perch, the camera is
// the resident's), then near the perch for the rest of the fight: close enough that the
// seeking mine never finds it farther than 1024 and so lives until the next mine volley
// starts it again while its body and marker are still in. The boss goes through its cycles
// until six damaging hits in its cool-downs (the first cool-down is left alone, so it takes
// off once) bring the crash, the fall and the finale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/model_draw_services.h"
#include "host/resident/resident.h"
#include "tests/setpiece/setpiece2_boss_fixture.h"

namespace sp2test {
namespace {

using P = sp2_piece_rec;

// ---- the overlay image: the sequencer's dispatch words (kStateCases) and parameter data ----
constexpr Xyz kWaypoints[sp2_waypoint_count] = {
    {-1500, -4800, 1500}, {1500, -4800, 1500}, {0, -4800, 2500}, {-1200, -4800, 300}, {1200, -4800, 300}};

// ---- guest data of the run ----
constexpr uint32_t kTasks = 0x80166000;          // main_rec.tasks: the exit task
constexpr uint32_t kExit = kTasks;
constexpr uint32_t kCameraRec = 0x80168000;
constexpr uint32_t kStriker = 4, kShield = 5;    // pool bodies a hit comes from: accepted, refused class
constexpr int32_t kStartZ = -3000;               // the player's z until the fight starts
constexpr uint32_t kFragmentLaunch = 0x8013ED18;
constexpr uint32_t kFlash = 0xE6F0FF;            // colour of the white flash

class Stage2Flow : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        install_3d_services(h);
        install_model_services(h);
        models = install_model_draw_services(h);
        gpu = install_gpu_setup(h);
        frames = install_frame_services(h);
        h.log_writes(false);
        write_overlay_data();
        const uint16_t kinds[kPackEntries] = {sp2_main_kind, 0, 0, 0};
        const Xyz places[kPackEntries] = {{0, -4096, 5120}, {0, -4224, 5120}, {0, 0, 0}, {0, 0, 0}};
        lay_out_pack(kinds, places);
        write_scene();
        sp->body_class[kStriker] = 0x0100;
        sp->body_class[kShield] = 0x0D00;
        sp->busy_results = {1, 1, 1};            // each transition runs polls
    }

    void write_overlay_data() {
        for (uint32_t s = 0; s < sp2_states; ++s) h.write32(gv_sp2_state_table + 4 * s, kStateCases[s]);
        write_exit_steps();
        for (uint32_t k = 0; k < sp2_waypoint_count; ++k) put(gv_sp2_waypoints + sp2_waypoint_size * k, kWaypoints[k]);
        for (uint32_t scale : {sp2_chunk_scale, sp2_bomb_scale})
            for (uint32_t k = 0; k < 4; ++k) h.write32(scale + 4 * k, 0x1000);
        h.write32(sp2_spark_colours, 0x00FF8040);
        h.write32(sp2_spark_colours + 4, 0x004080FF);
        const Xyz vels[4] = {{-40, -60, -30}, {40, -60, -30}, {-20, -70, -40}, {20, -70, -40}};
        for (uint32_t k = 0; k < 4; ++k) put(sp2_fragment_vels + sp2_fragment_vel_size * k, vels[k]);
        // The chunk and spark tables as an earlier run left them: free.
        for (uint32_t k = 0; k < sp2_chunk_count; ++k) h.write8(sp2_chunk(k) + sp2_chunk_rec::state, 0);
        for (uint32_t k = 0; k < sp2_spark_count; ++k) h.write8(sp2_spark(k) + sp2_spark_rec::steps, 0);
    }

    void write_scene() {
        h.write32(gv_main + main_rec::tasks, kTasks);
        h.fill(kTasks, task_rec::size, 0);
        h.write16(gv_main + main_rec::scene_id, 0x22);
        h.write16(gv_main + main_rec::scene_sub, 0x4);
        h.write16(gv_main + main_rec::game_mode, 0);
        MatrixValue view;
        view.t[1] = 0x1000;
        view.t[2] = 0x1800;
        write_matrix(h, gv_view_matrix, view);
        gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);      // OFX
        gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);      // OFY
        gte_slots::write_ctrl(&h.cpu(), 26, 256);             // H
        put_player(0, -4096, kStartZ);
        h.write8(gv_player + player_rec::status_f2, 0);
        h.write8(gv_alt_mode, 0);
        set_seed(0x3C5A);
    }

    uint8_t state() { return static_cast<uint8_t>(h.read8(sp2_main_object + O::state)); }
    uint8_t ctrl8(uint32_t field) { return static_cast<uint8_t>(h.read8(sp2_ctrl + field)); }

    // The collision pass: the resident program writes the link words of the bodies in contact.
    // From its second cool-down (state 3) on, the boss is struck on every frame on which it
    // takes hits, by a shielded body and a striker in turn, and once on its perch while the
    // hold is set; mine 1 is hit on every fly frame whose age is 20 modulo 40; the proximity
    // body of mine 2 and the bodies of the chunks made this frame are touched on every 5th
    // frame. Mines 0 and 3 are left to their lives.
    void collide() {
        h.write32(sp2_main_object + O::link, 0);
        for (uint32_t k = 0; k < sp2_piece_count; ++k) h.write32(sp2_piece(k) + P::link, 0);
        const uint8_t s = state();
        if (s == 3 && prev_collided != 3) ++cool_downs;
        prev_collided = s;
        if (s == 3 && cool_downs > 1 && h.read8(sp2_main_object + O::hit_timer) == 0) {
            h.write32(sp2_main_object + O::link, 0xBu << 28 | (shield_next ? kShield : kStriker));
            shield_next = !shield_next;
            struck = true;
        }
        if (frame_no == 5) {
            h.write32(sp2_main_object + O::link, 0xBu << 28 | kStriker);   // on the perch, animation 2
            struck = true;
        }
        for (uint32_t k = 0; k < sp2_piece_count; ++k) {
            const uint32_t m = sp2_piece(k);
            if (k == 1 && h.read8(m + P::state) == sp2_piece_fly && h.read8(m + P::age) % 40 == 20)
                h.write32(m + P::link, 0xBu << 28);
            const uint32_t near = h.read32(m + P::near_body);
            if (k == 2 && near != 0 && frame_no % 5 == 0) h.write32(near + body_rec::link, 6u << 28);
        }
        for (uint32_t k = 0; k < sp2_chunk_count; ++k) {
            const uint32_t body = h.read32(sp2_chunk(k) + sp2_chunk_rec::body);
            if (body != 0 && h.read8(sp2_chunk(k) + sp2_chunk_rec::state) != 0 && frame_no % 5 == 0)
                h.write32(body + body_rec::link, 6u << 28);
        }
    }

    void frame() {
        ++frame_no;
        // A new resident frame: the pool's bodies free again, the bodies made last frame
        // out of list 7; the embedded bodies and the markers stay where they are.
        bodies->handed_out = 0;
        auto& l = bodies->links;
        l.erase(std::remove_if(l.begin(), l.end(), [](const SceneBodyService::Link& k) { return k.list == 7; }), l.end());
        h.call(res_begin_frame, {0});
        h.call(kExitTask, {kExit});
        h.call(kSequencer);
        h.call(kCamera, {kCameraRec});
        collide();
        const uint32_t buffer = h.read32(gv_main + main_rec::buf_index);
        h.call(res_draw_ot, {gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot_last});
    }

    std::shared_ptr<ModelDrawService> models;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<FrameService> frames;
    uint32_t frame_no = 0;
    bool shield_next = true;
    bool struck = false;           // the last collision pass struck the boss
    uint32_t cool_downs = 0;       // cool-downs begun
    uint8_t prev_collided = 0;
};

TEST_F(Stage2Flow, TheWholeModeFromItsStartToTheNextScene) {
    rt->answers[0] = {0};
    h.call(kModeInit);
    ASSERT_EQ(ctrl8(sp2_ctrl_rec::flag_0c), 1u);

    std::set<uint32_t> states, chunk_modes, bomb_states, piece_states, fragment_states, volley_kinds, kinds_flying;
    std::map<uint32_t, uint32_t> sounds, groups, spawned, loops_started, loops_stopped;
    uint32_t damaging = 0, deflected = 0, chunk_bursts = 0, piece_bursts = 0, knock_backs = 0, relinked = 0, remarked = 0;
    uint32_t queries = 0, queries_since_clear = 0, max_queries_per_volley = 0, offsets = 0, launches = 0;
    uint32_t streak_frames = 0, particle_frames = 0, flash_frames = 0, glow_frames = 0, step_camera_frames = 0;
    uint32_t requests = 0, second_transitions = 0, done_timer = 0, finished_frame = 0, start_frame = 0;
    uint8_t prev_state = state(), prev_query_done = 1;
    psxhost::Recorded<int32_t> offsets_seen{"the view offsets"};
    uint32_t bomb_frames = 0;
    std::vector<uint8_t> prev_chunks(sp2_chunk_count, 0), prev_pieces(sp2_piece_count, 0);

    const uint32_t kMaxFrames = 12000;
    while (frame_no < kMaxFrames) {
        h.clear_records();
        sp->calls.clear();
        audio->played.clear();
        fx->spawned.clear();
        frames->presented.clear();
        const size_t started_before = audio->loops_started.size(), stopped_before = audio->loops_stopped.size();
        const size_t queries_before = bodies->queries.size();
        const bool struck_before = struck;
        struck = false;
        if (frame_no == 10) put_player(200, -4096, 4300);      // the player comes forward, near the perch
        frame();
        const uint8_t s = state();

        // Until the fight starts the boss is held on its perch.
        if (frame_no < 15) {
            EXPECT_EQ(s, 0u);
            EXPECT_EQ(ctrl8(sp2_ctrl_rec::flag_0c), 1u);
            EXPECT_EQ(h.read16(kExit + task_rec::step), frame_no <= 10 ? 0u : 1u);
        }
        if (s == 8 && start_frame == 0) {
            start_frame = frame_no;
            EXPECT_EQ(ctrl8(sp2_ctrl_rec::flag_0c), 0u);
            EXPECT_EQ(h.read16(kExit + task_rec::step), 3u);
        }
        states.insert(s);
        if (struck_before && prev_state <= 19) {
            if (s == 20 && prev_state != 20) {
                ++damaging;
            } else {
                ++deflected;
            }
        }
        prev_state = s;

        // The mode's objects.
        for (uint32_t k = 0; k < sp2_chunk_count; ++k) {
            const uint8_t st = static_cast<uint8_t>(h.read8(sp2_chunk(k) + sp2_chunk_rec::state));
            if (st != 0) chunk_modes.insert(h.read8(sp2_chunk(k) + sp2_chunk_rec::mode));
            if (st == 0 && prev_chunks[k] != 0) ++chunk_bursts;
            prev_chunks[k] = st;
        }
        bomb_states.insert(h.read8(sp2_bombs + sp2_bomb_rec::state));
        for (uint32_t k = 0; k < sp2_piece_count; ++k) {
            const uint8_t st = static_cast<uint8_t>(h.read8(sp2_piece(k) + P::state));
            piece_states.insert(st);
            if (st == sp2_piece_fly) kinds_flying.insert(h.read8(sp2_piece(k) + P::kind));
            if (st == sp2_piece_burst && prev_pieces[k] != sp2_piece_burst) ++piece_bursts;
            if (st == sp2_piece_recoil && prev_pieces[k] != sp2_piece_recoil) ++knock_backs;
            prev_pieces[k] = st;
        }
        for (uint32_t k = 0; k < sp2_fragment_count; ++k) fragment_states.insert(h.read8(sp2_fragment(k) + sp2_fragment_rec::state));
        if (s == 2) volley_kinds.insert(ctrl8(sp2_ctrl_rec::volley_kind));
        // A body or a marker entered again while it is still in.
        const auto list5 = bodies->list(5);
        for (uint32_t k = 0; k < sp2_piece_count; ++k) {
            relinked += std::count(list5.begin(), list5.end(), sp2_piece(k) + P::body) > 1;
            remarked += std::count(bodies->markers.begin(), bodies->markers.end(), sp2_piece(k) + P::marker) > 1;
        }

        // At most one scene query between two clears of the flag.
        const uint8_t query_done = ctrl8(sp2_ctrl_rec::query_done);
        if (query_done == 0 && prev_query_done != 0) queries_since_clear = 0;
        queries_since_clear += static_cast<uint32_t>(bodies->queries.size() - queries_before);
        queries += static_cast<uint32_t>(bodies->queries.size() - queries_before);
        max_queries_per_volley = std::max(max_queries_per_volley, queries_since_clear);
        prev_query_done = query_done;

        // What the frame played, spawned and drew.
        for (uint32_t id : audio->played) ++sounds[id];
        for (size_t i = started_before; i < audio->loops_started.size(); ++i) ++loops_started[audio->loops_started[i].id];
        for (size_t i = stopped_before; i < audio->loops_stopped.size(); ++i) ++loops_stopped[audio->loops_stopped[i].id];
        for (const auto& g : sp->of(res_spawn_effect_group)) ++groups[g.args[0]];
        for (const auto& e : fx->spawned) ++spawned[e.kind];
        offsets += static_cast<uint32_t>(sp->of(res_offset_view).size());
        step_camera_frames += !sp->of(res_step_camera).empty();
        requests += static_cast<uint32_t>(sp->of(res_request_scene).size());
        for (const auto& t : sp->of(res_start_transition)) second_transitions += t.args[0] == 1;
        ASSERT_EQ(frames->presented.size(), 1u);
        bool streak = false, particle = false, flash = false, glow = false;
        for (const GpuPrim& p : frames->presented[0].prims) {
            if (p.kind == GpuPrim::Kind::ShadedLine && p.semi_transparent) streak = true;
            if (p.kind == GpuPrim::Kind::ShadedTriangle) particle = true;
            if (p.kind == GpuPrim::Kind::Rect && p.ot_entry == 0) (p.color == kFlash ? flash : glow) = true;
        }
        streak_frames += streak;
        particle_frames += particle;
        flash_frames += flash;
        glow_frames += glow;
        if (done_timer == 0 && h.read16(gv_mode_done) == 1) done_timer = h.read16(sp2_main_object + O::timer);
        if (finished_frame == 0 && h.read8(sp2_main_object + O::flag_ad) == 1) finished_frame = frame_no;
        launches += static_cast<uint32_t>(h.calls_to(kFragmentLaunch).size());
        if (offsets_seen.size() < 15) {
            for (const auto& o : sp->of(res_offset_view)) offsets_seen.push_back(static_cast<int32_t>(o.args[2]));
        }
        if (h.read8(sp2_bombs + sp2_bomb_rec::state) != 0) {
            ++bomb_frames;
            EXPECT_EQ(s16(gv_sp_look_goal), s16(sp2_bombs + sp2_bomb_rec::pos_x)) << "the camera frames the bomb";
            EXPECT_EQ(s16(gv_sp_look_goal + 4), s16(sp2_bombs + sp2_bomb_rec::pos_z));
        }
        if (finished_frame != 0) break;
    }
    ASSERT_LT(frame_no, kMaxFrames) << "the mode ended";
    // After the finale's last frame the sequencer returns at once.
    h.clear_records();
    frame();
    EXPECT_EQ(h.calls_to(0x8013EBC8).size(), 0u) << "a finished sequencer runs no model pass";
    EXPECT_EQ(h.read16(kExit + task_rec::step), 5u);

    // The start: held on the perch, then the climb as soon as the player has come forward
    // (the first transition polls busy three times).
    EXPECT_EQ(start_frame, 15u);
    EXPECT_EQ(step_camera_frames, 10u) << "the camera is the resident's while the player is far back";
    // The boss's cycles, its hits and its end.
    for (uint32_t st : {0u, 2u, 3u, 4u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 20u, 21u, 22u, 23u})
        EXPECT_EQ(states.count(st), 1u) << "state " << st;
    for (uint32_t st : {1u, 5u, 6u, 7u, 17u, 18u, 19u}) EXPECT_EQ(states.count(st), 0u) << "state " << st;
    EXPECT_EQ(damaging, 6u);
    EXPECT_GE(deflected, 6u) << "the perch strike and a shielded strike in every cool-down with hits";
    EXPECT_EQ(h.read8(sp2_main_object + O::phase), 0u);
    EXPECT_EQ(done_timer, 30u) << "gv_mode_done 30 frames before the end";
    EXPECT_EQ(h.read16(gv_mode_done), 1u);
    EXPECT_EQ(h.read8(sp2_main_object + O::hidden), 1u);
    EXPECT_EQ(second_transitions, 1u);
    EXPECT_EQ(requests, 1u);
    EXPECT_GE(sounds[149], 6u);
    EXPECT_GE(sounds[34], deflected);
    // Homing shots: launched, aiming, dashing and bursting.
    EXPECT_EQ(chunk_modes, (std::set<uint32_t>{0, 1, 2}));
    EXPECT_GT(chunk_bursts, 0u);
    EXPECT_GT(spawned[258], 0u);
    // The bomb of the leap: falling, bouncing, resting, spent; the camera framed it.
    EXPECT_EQ(bomb_states, (std::set<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_GT(bomb_frames, 0u);
    // Volleys of both kinds: mines seeking and roaming, hit, knocked back, bursting, started
    // again while still linked; fragments flying and sliding; a scene query at most once a volley.
    EXPECT_EQ(volley_kinds, (std::set<uint32_t>{0, 1}));
    EXPECT_EQ(piece_states, (std::set<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(kinds_flying, (std::set<uint32_t>{0, 1}));
    EXPECT_GT(piece_bursts, 0u);
    EXPECT_GT(knock_backs, 0u);
    EXPECT_GT(relinked, 0u) << "a mine's body entered again while linked";
    EXPECT_GT(remarked, 0u) << "a mine's marker added again while registered";
    EXPECT_GT(groups[0xD3], 0u) << "the mines' trails";
    EXPECT_EQ(fragment_states, (std::set<uint32_t>{0, 1, 2}));
    EXPECT_GT(queries, 0u);
    EXPECT_LE(max_queries_per_volley, 1u);
    // The view-offset sweep of every fragment launch.
    EXPECT_GT(launches, 0u);
    EXPECT_EQ(offsets, 15 * launches);
    ASSERT_EQ(offsets_seen.size(), 15u);
    for (size_t i = 0; i < offsets_seen.size(); ++i) EXPECT_EQ(offsets_seen[i], -190 + 24 * static_cast<int32_t>(i));
    // The looping sounds of both slots: slot B's 187 stopped again with its old handle.
    EXPECT_GT(loops_started[187], 0u);
    EXPECT_GT(loops_started[188], 0u);
    EXPECT_GT(loops_started[190], 0u);
    EXPECT_GT(loops_stopped[187], loops_started[187]);
    // Effects and packets: bursts, sparks, streaks, particles, the white flash and the glow.
    EXPECT_GT(groups[0xCE], 0u);
    EXPECT_GT(groups[0xD1] + groups[0xD2], 0u);
    EXPECT_GT(streak_frames, 0u);
    EXPECT_GT(particle_frames, 0u);
    EXPECT_EQ(flash_frames, 4u);
    EXPECT_EQ(glow_frames, 160u) << "from t = 173 down to t = 14";
}

}  // namespace
}  // namespace sp2test
