// The whole set-piece mode of setpiece3 over real frames in the reference host. A frame
// driver stands in for the resident loop: it begins the frame (the pool's bodies free again,
// the bodies made last frame out of list 7), runs the task 0x80142B54 on its task_rec, the
// phase machine 0x8013F464 and the camera pass 0x8013E4B4 on a camera_rec, then a collision
// pass that writes the link words of the bodies in contact, presents the ordering table and
// counts the frame. The trigger 0x8013EA24 runs when a test chooses. Every routine of the
// module runs for real; only resident routines are stood in.
//
// The collision pass strikes the object (kind 0xB on its body's link word) after the frames
// a test asks for: in the first form whenever it idles with no guard running, and at chosen
// moments of a teleport, a charge, a hurt and the leap; in the second form, once a shot has
// been thrown, whenever its guard has run out. It touches the body of the first shot it
// finds thrown with a body (kind 6), once.
//
// Each frame leaves a FrameLog: the mode's state before and after it, and what it called,
// played, spawned and drew.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/resident/resident.h"
#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {

constexpr uint32_t kTaskRec = 0x80180000;
constexpr uint32_t kCamRec = 0x80180100;
constexpr uint32_t kStrikerId = 5;                 // the pool body a hit on the object names
constexpr int32_t kGround = -2560;
constexpr int32_t kCentre = -256;                  // the arena centre's x and z
constexpr uint32_t kStreakColour = 0xA05A28;       // a streak line's first colour
constexpr uint32_t kShardColour = 0xEE9628;        // a shard's first vertex colour
constexpr uint32_t kParticleColour = 0x808080;     // a burst particle's first vertex colour

// The mode's state as a frame starts or ends.
struct ModeState {
    uint8_t gate = 0, phase = 0, alive = 0, hits = 0, launch_cue = 0, show_dead = 0, end_seq = 0;
    uint8_t armed = 0, playing = 0, last_spot = 0;
    uint16_t action = 0, guard = 0, wait = 0, radius = 0, height = 0;
    int32_t countdown = 0;
    int16_t shield = 0, timer = 0;
    int32_t x = 0, y = 0, z = 0;                   // the object's position
    int16_t vel[3] = {};
    uint8_t bomb_state = 0, bomb_timer = 0;
    int16_t bomb_x = 0, bomb_y = 0, bomb_z = 0;
    uint32_t bomb_body = 0;
    uint8_t shot_state[4] = {};
    int16_t shot_x[4] = {}, shot_y[4] = {}, shot_z[4] = {};
    int16_t shot_vx[4] = {}, shot_vz[4] = {};
    uint32_t shot_body[4] = {};
    uint32_t shards = 0, particles = 0;            // live records
    uint32_t shown_lines = 0, shown_groups = 0;    // running streaks that show: lines, effect groups
    uint16_t spiral = 0;                           // frames left of the intro spiral
};

struct FrameLog {
    uint32_t n = 0;
    ModeState before, after;
    uint32_t struck = 0;                           // kind the collision pass left on the object's link
    uint32_t touched_shot = 4;                     // the shot whose body was touched (4: none)
    std::vector<StageService::Call> calls;
    std::vector<uint32_t> sounds, loops_on, loops_off;
    std::vector<EffectService::Effect> effects;
    std::vector<SceneBodyService::Vibration> vibrations;
    std::vector<SceneBodyService::Link> links;     // list entries made this frame
    psxhost::Recorded<CallRecord> routines{"the frame's calls into the module"};
    uint32_t lines = 0, particle_tris = 0, shard_tris = 0;
    uint32_t camera_result = 0;
    Xyz eye_goal, look_goal;
    uint16_t step = 0;                             // task_rec.step after the frame

    psxhost::Recorded<StageService::Call> of(uint32_t routine) const {
        psxhost::Recorded<StageService::Call> r{psxhost::selection_name("the frame's stage calls of", routine)};
        for (const auto& c : calls)
            if (c.routine == routine) r.push_back(c);
        return r;
    }
    size_t entered(uint32_t pc) const {
        return static_cast<size_t>(std::count_if(routines.begin(), routines.end(), [pc](const CallRecord& c) { return c.pc == pc; }));
    }
    size_t groups(uint32_t kind) const {
        size_t n = 0;
        for (const auto& c : calls) n += c.routine == res_spawn_effect_group && c.args[0] == kind;
        return n;
    }
    size_t spawned(uint32_t kind) const {
        return static_cast<size_t>(std::count_if(effects.begin(), effects.end(), [kind](const EffectService::Effect& e) { return e.kind == kind; }));
    }
    bool played(std::vector<uint32_t> ids) const {   // the ids in this order among the frame's sounds
        auto it = sounds.begin();
        for (uint32_t id : ids) {
            it = std::find(it, sounds.end(), id);
            if (it == sounds.end()) return false;
            ++it;
        }
        return true;
    }
};

// ---- what the checks look for in a frame's log ----
inline uint32_t as_u32(int32_t v) { return static_cast<uint32_t>(v); }

// The effect points: 590 above the object in the first form, 128 above it in the second.
inline Xyz target_of(const ModeState& s) {
    return {static_cast<int16_t>(s.x), static_cast<int16_t>(s.y - 590), static_cast<int16_t>(s.z)};
}
inline Xyz fx_point_of(const ModeState& s) {
    return {static_cast<int16_t>(s.x), static_cast<int16_t>(s.y - 128), static_cast<int16_t>(s.z)};
}
inline StageService::Point point_of(const Xyz& p) { return {p.x, p.y, p.z}; }

// The calls of `routine` with a1..a3 as given, at `at`.
inline size_t count_calls(const FrameLog& l, uint32_t routine, uint32_t a1, uint32_t a2, uint32_t a3, const Xyz& at) {
    size_t n = 0;
    for (const auto& c : l.of(routine))
        n += c.args[1] == a1 && c.args[2] == a2 && c.args[3] == a3 && !c.points.empty() && c.points[0] == point_of(at);
    return n;
}
// res_emit_effect with definition `def`, count and a3, at `at`, in order.
inline std::vector<uint32_t> emits(const FrameLog& l, uint32_t def, uint32_t count, const Xyz& at) {
    std::vector<uint32_t> a3s;
    for (const auto& c : l.of(res_emit_effect))
        if (c.args[1] == def && c.args[2] == count && !c.points.empty() && c.points[0] == point_of(at)) a3s.push_back(c.args[3]);
    return a3s;
}
inline bool vibrated(const FrameLog& l, uint32_t strength, uint32_t duration) {
    for (const auto& v : l.vibrations)
        if (v.port == 1 && v.strength == strength && v.duration == duration) return true;
    return false;
}
inline bool shook(const FrameLog& l, uint32_t strength) {
    for (const auto& c : l.of(res_shake_camera))
        if (c.args[0] == strength) return true;
    return false;
}
// The 32 groups of a volley, alternating kinds 0xC9 and 0xCA, at `at`.
inline bool volley_at(const FrameLog& l, const Xyz& at) {
    psxhost::Recorded<uint32_t> kinds{"the volley's group kinds"};
    for (const auto& c : l.of(res_spawn_effect_group))
        if ((c.args[0] == 0xC9 || c.args[0] == 0xCA) && c.points[0] == point_of(at)) kinds.push_back(c.args[0]);
    if (kinds.size() != 32) return false;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] != (i % 2 == 0 ? 0xC9u : 0xCAu)) return false;
    return true;
}

class Stage3Flow : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        frames = install_frame_services(h);
        h.log_writes(false);
        lay_out_pack();
        write_step_table(h);
        write_phase_tables(h);
        // The view: no rotation, the arena 8000 units ahead and its ground at the window's
        // middle, projection distance 250: the whole arena is on screen and within depth.
        set_view(256, 2600, 8000, 250);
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
        put_player(kCentre, -3200, kCentre);        // above the arena: the intro spirals
        put32(gv_player + actor_rec::work_vec, 0, 0, 0);
        h.write16(gv_player + actor_rec::work_vec + 4, 4096);
        sp->busy_results = {1, 1, 1};               // the transition runs three polls
        sp->floor_height = [](int32_t, int32_t, int32_t) { return kGround; };
        set_seed(0x3C5A);
    }

    ModeState state() {
        ModeState s;
        s.gate = ctl8(sp3_ctl_rec::gate);
        s.phase = ctl8(sp3_ctl_rec::phase);
        s.launch_cue = ctl8(sp3_ctl_rec::launch_cue);
        s.show_dead = ctl8(sp3_ctl_rec::show_dead);
        s.end_seq = ctl8(sp3_ctl_rec::end_seq);
        s.countdown = s32(gv_sp3_ctl + sp3_ctl_rec::countdown);
        s.spiral = ctl16(sp3_ctl_rec::spiral_count);
        s.alive = static_cast<uint8_t>(h.read8(obj(sp3_obj_rec::alive)));
        s.hits = static_cast<uint8_t>(h.read8(obj(sp3_obj_rec::hits)));
        s.armed = static_cast<uint8_t>(h.read8(obj(sp3_obj_rec::teleport_armed)));
        s.playing = static_cast<uint8_t>(h.read8(obj(sp3_obj_rec::anim_playing)));
        s.last_spot = static_cast<uint8_t>(h.read8(obj(sp3_obj_rec::last_spot)));
        s.action = static_cast<uint16_t>(h.read16(obj(sp3_obj_rec::action)));
        s.guard = static_cast<uint16_t>(h.read16(obj(sp3_obj_rec::guard)));
        s.wait = static_cast<uint16_t>(h.read16(obj(sp3_obj_rec::teleport_wait)));
        s.radius = static_cast<uint16_t>(h.read16(obj(sp3_obj_rec::radius)));
        s.height = static_cast<uint16_t>(h.read16(obj(sp3_obj_rec::height)));
        s.shield = s16(obj(sp3_obj_rec::shield));
        s.timer = s16(obj(sp3_obj_rec::timer));
        s.x = s32(obj(sp3_obj_rec::pos_x));
        s.y = s32(obj(sp3_obj_rec::pos_y));
        s.z = s32(obj(sp3_obj_rec::pos_z));
        for (uint32_t i = 0; i < 3; ++i) s.vel[i] = s16(obj(sp3_obj_rec::vel + 2 * i));
        s.bomb_state = static_cast<uint8_t>(h.read8(gv_sp3_bomb + sp3_bomb_rec::state));
        s.bomb_timer = static_cast<uint8_t>(h.read8(gv_sp3_bomb + sp3_bomb_rec::timer));
        s.bomb_x = s16(gv_sp3_bomb + sp3_bomb_rec::pos_x);
        s.bomb_y = s16(gv_sp3_bomb + sp3_bomb_rec::pos_y);
        s.bomb_z = s16(gv_sp3_bomb + sp3_bomb_rec::pos_z);
        s.bomb_body = h.read32(gv_sp3_bomb + sp3_bomb_rec::body);
        for (uint32_t k = 0; k < sp3_shot_count; ++k) {
            s.shot_state[k] = static_cast<uint8_t>(h.read8(sp3_shot(k) + sp3_shot_rec::state));
            s.shot_x[k] = s16(sp3_shot(k) + sp3_shot_rec::pos_x);
            s.shot_y[k] = s16(sp3_shot(k) + sp3_shot_rec::pos_y);
            s.shot_z[k] = s16(sp3_shot(k) + sp3_shot_rec::pos_z);
            s.shot_vx[k] = s16(sp3_shot(k) + sp3_shot_rec::vel_x);
            s.shot_vz[k] = s16(sp3_shot(k) + sp3_shot_rec::vel_z);
            s.shot_body[k] = h.read32(sp3_shot(k) + sp3_shot_rec::body);
        }
        for (uint32_t k = 0; k < sp3_shard_count; ++k) s.shards += h.read8(sp3_shard(k) + sp3_shard_rec::life) != 0;
        for (uint32_t k = 0; k < sp3_particle_count; ++k)
            s.particles += h.read8(gv_sp3_particles + sp3_particle_size * k + sp3_particle_life) != 0;
        for (uint32_t k = 0; k < sp3_streak_count; ++k) {
            const uint32_t r = sp3_streak(k);
            if (h.read8(r + sp3_streak_rec::life) == 0 || h.read8(r + sp3_streak_rec::delay) != 0) continue;
            (h.read8(r + sp3_streak_rec::kind) == 0 ? s.shown_lines : s.shown_groups) += 1;
        }
        return s;
    }

    // The collision pass after a frame: the object's link word, and the body of the shot
    // chosen for a contact.
    void collide(const FrameLog& l) {
        const ModeState& s = l.after;
        bool strike = false;
        if (s.gate == 0 && s.alive != 0) {
            if (s.phase < 20) {
                strike = (s.phase == 1 && s.guard == 0) ||                       // idle, no guard: the hit lands
                         (s.phase == 1 && l.before.phase == 18) ||              // right after a hurt
                         (s.phase == 11 && s.countdown == 30) ||                // charging
                         (s.phase == 3 && s.countdown == 10) ||                 // hidden in a teleport
                         (s.phase == 19 && l.before.phase != 19);               // taking off
            } else {
                strike = late_strikes && s.guard <= 1;
            }
        }
        h.write32(obj(sp3_obj_rec::link), strike ? (0xBu << 28 | kStrikerId) : 0);
        touched = 4;
        for (uint32_t k = 0; k < sp3_shot_count && !shot_touched; ++k) {
            if (s.shot_state[k] == 2 && s.shot_body[k] != 0) {
                h.write32(s.shot_body[k] + body_rec::link, 6u << 28);
                shot_touched = true;
                touched = k;
            }
        }
    }

    FrameLog& frame() {
        h.clear_records();
        sp->calls.clear();
        audio->played.clear();
        fx->spawned.clear();
        frames->presented.clear();
        const size_t on0 = audio->loops_started.size(), off0 = audio->loops_stopped.size();
        const size_t vib0 = bodies->vibrations.size();
        FrameLog l;
        l.n = ++frame_no;
        l.before = state();
        l.struck = h.read32(obj(sp3_obj_rec::link)) >> 28;
        l.touched_shot = touched;
        // A new resident frame: the pool's bodies free again, last frame's bodies out of list 7.
        bodies->handed_out = 0;
        auto& links = bodies->links;
        links.erase(std::remove_if(links.begin(), links.end(), [](const SceneBodyService::Link& k) { return k.list == 7; }), links.end());
        const std::vector<SceneBodyService::Link> links0 = links;
        h.call(res_begin_frame, {0});
        h.call(kTask, {kTaskRec});
        h.call(kPhaseMachine);
        l.camera_result = h.call(kCamera, {kCamRec});
        const uint32_t buffer = h.read32(gv_main + main_rec::buf_index);
        h.call(res_draw_ot, {gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot_last});
        h.write32(gv_main + main_rec::frame_count, h.read32(gv_main + main_rec::frame_count) + 1);

        l.after = state();
        l.step = static_cast<uint16_t>(h.read16(kTaskRec + task_rec::step));
        l.eye_goal = get(gv_sp_eye_goal);
        l.look_goal = get(gv_sp_look_goal);
        if (keep_calls) {
            l.calls = sp->calls;
            for (const CallRecord& c : h.calls())
                if (c.pc >= 0x8013D000 && c.pc < 0x80142D00) l.routines.push_back(c);
        }
        l.sounds = audio->played;
        for (size_t i = on0; i < audio->loops_started.size(); ++i) l.loops_on.push_back(audio->loops_started[i].id);
        for (size_t i = off0; i < audio->loops_stopped.size(); ++i) l.loops_off.push_back(audio->loops_stopped[i].id);
        l.effects = fx->spawned;
        l.vibrations.assign(bodies->vibrations.begin() + static_cast<std::ptrdiff_t>(vib0), bodies->vibrations.end());
        // The entries made this frame: those beyond the entries the frame started with (an
        // unlink may have taken some of those out).
        std::vector<SceneBodyService::Link> old = links0;
        for (const auto& k : links) {
            const auto it = std::find_if(old.begin(), old.end(), [&k](const SceneBodyService::Link& o) {
                return o.list == k.list && o.body == k.body && o.owner == k.owner;
            });
            if (it != old.end()) {
                old.erase(it);
            } else {
                l.links.push_back(k);
            }
        }
        if (!frames->presented.empty()) {
            for (const GpuPrim& p : frames->presented.back().prims) {
                if (p.kind == GpuPrim::Kind::ShadedLine && p.semi_transparent && p.v.size() == 2 && p.v[0].color == kStreakColour) ++l.lines;
                if (p.kind == GpuPrim::Kind::ShadedTriangle && p.v.size() == 3) {
                    l.particle_tris += p.v[0].color == kParticleColour;
                    l.shard_tris += p.v[0].color == kShardColour;
                }
            }
        }
        collide(l);
        logs.push_back(std::move(l));
        return logs.back();
    }

    // The mode's start: the initialisation, then frames until the task has released the
    // phase machine and the player has come down onto the arena's ground at its centre.
    void start() {
        rt->answers[0xC] = {0};
        h.write16(gv_mode_done, 1);
        h.call(kModeInit);
        while (frame_no < 5) frame();
        put_player(kCentre, kGround, kCentre);
    }

    // Frames until the phase is `phase` after a frame (at most `limit` frames).
    void run_until_phase(uint8_t phase, uint32_t limit) {
        for (uint32_t i = 0; i < limit; ++i) {
            if (frame().after.phase == phase) return;
        }
        FAIL() << "phase " << int(phase) << " not reached within " << limit << " frames";
    }

    // The logs of frames first..last (1-based frame numbers).
    const FrameLog& at(uint32_t n) const { return logs.at(n - 1); }

    std::shared_ptr<FrameService> frames;
    std::vector<FrameLog> logs;
    uint32_t frame_no = 0;
    bool keep_calls = true;
    bool late_strikes = false;      // the second form is struck whenever its guard runs out
    bool shot_touched = false;      // a shot's body has been touched
    uint32_t touched = 4;           // the shot touched by the last collision pass (4: none)
};

}  // namespace sp3test
