#include "host/resident/actor_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/resident.h"

namespace psxhost {

namespace {

using Point = ActorService::Point;
using Call = ActorService::Call;

constexpr uint32_t kHitBit = 1u << 20;   // actor_rec.flags: a hit was reported

constexpr uint32_t kFrameBufs = gv_main + main_rec::buf;

// Scratchpad results of res_query_ground.
constexpr uint32_t kSpGroundTop = gv_sp_ground_top;
constexpr uint32_t kSpGroundBase = gv_sp_ground_base;
constexpr uint32_t kSpGroundHazard = gv_sp_ground_hazard;
constexpr uint32_t kSpGroundWord = gv_sp_ground_word;

// Which points a recording stand-in copies from its call.
enum class Points { None, A0, A1, A2, A3, A0Wide, A1Wide, A0A1, Xyz, Args123, Wide012 };

struct Recorder {
    uint32_t routine;
    const char* name;
    unsigned nargs;
    Points points;
    bool answered;        // v0 from the scripted answers
};

const Recorder kRecorders[] = {
    // answered as scripted
    {res_get_actor_floor, "res_get_actor_floor", 4, Points::None, true},
    {res_check_actor_ground, "res_check_actor_ground", 2, Points::None, true},
    {res_actor_test_area, "res_actor_test_area", 4, Points::A1Wide, true},
    {res_actor_prepare_move, "res_actor_prepare_move", 4, Points::None, true},
    {res_test_player_in_view, "res_test_player_in_view", 4, Points::None, true},
    {res_test_player_in_reach, "res_test_player_in_reach", 2, Points::None, true},
    {res_test_player_near, "res_test_player_near", 3, Points::None, true},
    {res_test_player_near_point, "res_test_player_near_point", 5, Points::None, true},
    {res_test_player_in_cone, "res_test_player_in_cone", 3, Points::None, true},
    {res_test_within_radius, "res_test_within_radius", 3, Points::None, true},
    {res_test_point_culled, "res_test_point_culled", 3, Points::A0Wide, true},
    {res_test_other_in_view, "res_test_other_in_view", 4, Points::None, true},
    {res_pick_actor_target, "res_pick_actor_target", 4, Points::None, true},
    {res_steer_actor_to_point, "res_steer_actor_to_point", 4, Points::None, true},
    {res_ramp_actor_speed, "res_ramp_actor_speed", 4, Points::None, true},
    {res_query_event, "res_query_event", 1, Points::None, true},
    {res_check_actor_clearance, "res_check_actor_clearance", 2, Points::None, true},
    {res_apply_actor_accel, "res_apply_actor_accel", 2, Points::None, true},
    {res_finish_actor_frame, "res_finish_actor_frame", 1, Points::None, true},
    {res_link_object_model, "res_link_object_model", 2, Points::None, true},
    {res_test_actor_landed, "res_test_actor_landed", 1, Points::None, true},
    {res_test_actor_height, "res_test_actor_height", 2, Points::None, true},
    {res_test_actor_trigger, "res_test_actor_trigger", 1, Points::None, true},
    {res_test_player_in_range, "res_test_player_in_range", 2, Points::None, true},
    {res_prime_actor_motion, "res_prime_actor_motion", 2, Points::None, true},
    {res_apply_actor_speed, "res_apply_actor_speed", 3, Points::None, true},
    {res_test_actor_distance, "res_test_actor_distance", 2, Points::None, true},
    {res_task_bind_entry, "res_task_bind_entry", 4, Points::None, true},
    // recorded
    {res_apply_actor_param, "res_apply_actor_param", 1, Points::None, false},
    {res_apply_body_contact, "res_apply_body_contact", 2, Points::A1Wide, false},
    {res_enter_actor_state, "res_enter_actor_state", 1, Points::None, false},
    {res_set_object_model, "res_set_object_model", 2, Points::None, false},
    {res_note_actor_defeat, "res_note_actor_defeat", 1, Points::None, false},
    {res_return_actor_idle, "res_return_actor_idle", 1, Points::None, false},
    {res_reset_actor_action, "res_reset_actor_action", 1, Points::None, false},
    {res_set_actor_motion_mode, "res_set_actor_motion_mode", 2, Points::None, false},
    {res_play_actor_sound, "res_play_actor_sound", 2, Points::None, false},
    {res_apply_actor_velocity, "res_apply_actor_velocity", 1, Points::None, false},
    {res_prime_actor_motion_b, "res_prime_actor_motion_b", 2, Points::None, false},
    {res_move_actor, "res_move_actor", 1, Points::None, false},
    {res_adjust_actor_motion, "res_adjust_actor_motion", 2, Points::None, false},
    {res_apply_actor_rate, "res_apply_actor_rate", 2, Points::None, false},
    {res_set_actor_speed, "res_set_actor_speed", 2, Points::None, false},
    {res_init_actor_flight, "res_init_actor_flight", 2, Points::None, false},
    {res_update_actor_flight, "res_update_actor_flight", 2, Points::None, false},
    {res_update_actor_flight_b, "res_update_actor_flight_b", 2, Points::None, false},
    {res_patrol_actor_home, "res_patrol_actor_home", 5, Points::None, false},
    {res_actor_init_linked, "res_actor_init_linked", 2, Points::None, false},
    {res_actor_init_free, "res_actor_init_free", 2, Points::None, false},
    {res_init_actor_range, "res_init_actor_range", 2, Points::None, false},
    {res_spawn_actor_burst, "res_spawn_actor_burst", 4, Points::Args123, false},
    {res_spawn_actor_burst_b, "res_spawn_actor_burst_b", 4, Points::Args123, false},
    {res_spawn_actor_effect, "res_spawn_actor_effect", 5, Points::None, false},
    {res_mark_point, "res_mark_point", 3, Points::Xyz, false},
    {res_spawn_marker, "res_spawn_marker", 3, Points::A0, false},
    {res_start_area_effect, "res_start_area_effect", 4, Points::A0Wide, false},
    {res_stop_loop_sound, "res_stop_loop_sound", 1, Points::None, false},
    {res_move_sound, "res_move_sound", 4, Points::A3, false},
    {res_play_sound_at, "res_play_sound_at", 2, Points::A1, false},
    {res_run_pool_entry, "res_run_pool_entry", 3, Points::A0A1, false},
    {res_start_script, "res_start_script", 2, Points::None, false},
    {res_task_set_model, "res_task_set_model", 3, Points::A1, false},
    {res_task_update_entry, "res_task_update_entry", 3, Points::None, false},
    {res_emit_at_point_v, "res_emit_at_point_v", 3, Points::A0, false},
    {res_set_actor_velocity, "res_set_actor_velocity", 4, Points::A1, false},
    {res_scale_instance_matrix, "res_scale_instance_matrix", 2, Points::A0, false},
    {res_select_event_item, "res_select_event_item", 1, Points::None, false},
    {res_trigger_table_event, "res_trigger_table_event", 1, Points::None, false},
    {res_audio_status, "res_audio_status", 0, Points::None, false},
    {res_player_end_motion, "res_player_end_motion", 0, Points::None, true},
    {res_player_probe, "res_player_probe", 3, Points::A0A1, false},
    {res_exit_player_mode, "res_exit_player_mode", 0, Points::None, false},
    {res_enter_alt_view, "res_enter_alt_view", 0, Points::None, false},
    {res_refresh_view, "res_refresh_view", 0, Points::None, false},
    {res_refresh_scene_state, "res_refresh_scene_state", 0, Points::None, false},
    {res_draw_volume, "res_draw_volume", 3, Points::A0Wide, false},
    {res_spawn_hit_effect, "res_spawn_hit_effect", 1, Points::A0, false},
    {res_note_player_shift, "res_note_player_shift", 3, Points::None, false},
    {res_start_actor_motion, "res_start_actor_motion", 3, Points::None, false},   // unset row: bound by name
    {res_actor_start_reaction, "res_actor_start_reaction", 3, Points::None, false},
    {res_actor_take_hit, "res_actor_take_hit", 1, Points::None, false},
    {res_start_actor_speed, "res_start_actor_speed", 3, Points::None, false},
    {res_update_scene_entry, "res_update_scene_entry", 1, Points::A0, false},
    {res_task_poll_entry, "res_task_poll_entry", 2, Points::A0, false},
    {res_set_flag, "res_set_flag", 1, Points::None, false},
    {res_test_object_model, "res_test_object_model", 2, Points::None, false},
    {res_link_actor_point, "res_link_actor_point", 3, Points::A1Wide, false},   // unset row: bound by name
    {res_model_at_point, "res_model_at_point", 3, Points::A0, false},
    {res_start_entry_effect, "res_start_entry_effect", 1, Points::A0, false},
};

Call call_of(Host& h, uint32_t routine, unsigned nargs) {
    Call c;
    c.routine = routine;
    for (unsigned i = 0; i < nargs && i < c.args.size(); ++i) c.args[i] = h.arg(i);
    return c;
}

void copy_points(Host& h, Call& c, Points which) {
    switch (which) {
    case Points::None:
        break;
    case Points::A0:
    case Points::A1:
    case Points::A2:
    case Points::A3:
        c.points.push_back(s16_point(h, c.args[static_cast<unsigned>(which) - static_cast<unsigned>(Points::A0)]));
        break;
    case Points::A0Wide:
        c.points.push_back(s32_point(h, c.args[0]));
        break;
    case Points::A1Wide:
        c.points.push_back(s32_point(h, c.args[1]));
        break;
    case Points::A0A1:
        c.points.push_back(s16_point(h, c.args[0]));
        c.points.push_back(s16_point(h, c.args[1]));
        break;
    case Points::Xyz:
        c.points.push_back({static_cast<int16_t>(c.args[0]), static_cast<int16_t>(c.args[1]),
                            static_cast<int16_t>(c.args[2])});
        break;
    case Points::Wide012:
        c.points.push_back({static_cast<int32_t>(c.args[0]), static_cast<int32_t>(c.args[1]),
                            static_cast<int32_t>(c.args[2])});
        break;
    case Points::Args123:
        c.points.push_back({static_cast<int16_t>(c.args[1]), static_cast<int16_t>(c.args[2]),
                            static_cast<int16_t>(c.args[3])});
        break;
    }
}

// Registers `fn` at `routine`: the call is recorded (arguments, points) before fn runs, and
// fn's answer is both v0 and the record's.
void record(Host& h, const std::shared_ptr<ActorService>& s, uint32_t routine, const char* name,
            unsigned nargs, Points points, std::function<uint32_t(Host&, Call&)> fn) {
    h.stand_in(
        routine,
        [s, routine, nargs, points, fn](Host& host) {
            Call c = call_of(host, routine, nargs);
            copy_points(host, c, points);
            c.v0 = fn(host, c);
            host.ret(c.v0);
            s->calls.push_back(std::move(c));
        },
        name);
}

void empty_ot(Host& h, uint32_t buffer) {
    uint32_t ot = kFrameBufs + frame_buf_rec::size * buffer + frame_buf_rec::ot;
    h.write32(ot, 0x00FFFFFF);
    for (uint32_t i = 1; i < frame_buf_rec::ot_entries; ++i) h.write32(ot + 4 * i, (ot + 4 * (i - 1)) & 0x00FFFFFF);
}

}  // namespace

uint32_t ActorService::place(unsigned slot, uint32_t root, const Placement& p) {
    uint32_t a = actor_slot(slot);
    h_.fill(a, actor_rec::size, 0);
    h_.write8(a + actor_rec::state, p.state);
    h_.write32(a + actor_rec::pos, static_cast<uint32_t>(p.x));
    h_.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(p.y));
    h_.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(p.z));
    h_.write32(a + actor_rec::anim_table, p.anim_table);
    h_.write8(a + actor_rec::type, p.type);
    h_.write32(a + actor_rec::flags, p.flags);
    h_.write8(a + actor_rec::index, slot);
    roots_[slot] = root;
    live_[slot] = true;
    return a;
}

void ActorService::set_actor_count(int16_t n) { h_.write16(kActorCount, static_cast<uint16_t>(n)); }

uint32_t ActorService::anim_table(const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
    uint32_t at = data_next_;
    for (size_t i = 0; i < entries.size(); ++i) {
        h_.write16(at + 4 * static_cast<uint32_t>(i), entries[i].first);
        h_.write16(at + 4 * static_cast<uint32_t>(i) + 2, entries[i].second);
    }
    data_next_ += (4 * static_cast<uint32_t>(entries.size()) + 15) & ~15u;
    return at;
}

uint32_t ActorService::set_camera(uint32_t controller) {
    if (camera_record == 0) {
        camera_record = data_next_;
        h_.fill(camera_record, 0x80, 0);
        data_next_ += 0x80;
    }
    camera_controller = controller;
    return camera_record;
}

uint32_t ActorService::place_task(unsigned n, uint32_t handler) {
    if (!tasks_set_) {
        h_.write32(gv_main + main_rec::tasks, tasks_base);
        tasks_set_ = true;
    }
    uint32_t base = h_.read32(gv_main + main_rec::tasks);
    tasks_[n] = handler;
    return base + task_rec::size * n;
}

uint32_t ActorService::scene_entry(unsigned n) {
    if (!entries_set_) {
        h_.write32(gv_main + main_rec::scene_entries, scene_entries_base);
        entries_set_ = true;
    }
    entry_count_ = std::max(entry_count_, n + 1);
    return h_.read32(gv_main + main_rec::scene_entries) + scene_entry_rec::size * n;
}

uint32_t ActorService::path_point(unsigned n) {
    if (!points_set_) {
        h_.write32(gv_main + main_rec::points, points_base);
        points_set_ = true;
    }
    return h_.read32(gv_main + main_rec::points) + path_point_rec::size * n;
}

uint32_t ActorService::scene_model(unsigned n) {
    if (!models_set_) {
        h_.write32(gv_scene_models, scene_models_base);
        models_set_ = true;
    }
    uint32_t m = h_.read32(gv_scene_models) + 32 * n;
    if (h_.read32(m + 0x1C) == 0) {
        uint32_t mat = data_next_;
        data_next_ += matrix_rec::size;
        write_matrix(h_, mat, MatrixValue{});
        h_.write32(m + 0x1C, mat);
    }
    return m;
}

void ActorService::run_frame() {
    uint32_t buf = h_.read32(gv_main + main_rec::buf_index) & 1;
    h_.write32(gv_main + main_rec::packet_ptr, packet_area[buf]);
    empty_ot(h_, buf);
    const std::array<bool, kActorSlots> at_start = live_;
    for (unsigned i = 0; i < kActorSlots; ++i) {
        if (!at_start[i] || !live_[i]) continue;
        h_.call(roots_[i], {actor_slot(i)});
        if (live_[i]) step_anim(actor_slot(i));
    }
    for (size_t i = 0, n = registered.size(); i < n; ++i) h_.call(registered[i]);
    if (entries_set_) {
        const uint32_t base = h_.read32(gv_main + main_rec::scene_entries);
        for (unsigned i = 0; i < entry_count_; ++i) {
            const uint32_t e = base + scene_entry_rec::size * i;
            if ((h_.read16(e + scene_entry_rec::flags) & scene_mode_mask) == scene_mode_travel) step_path(e);
        }
    }
    if (!tasks_.empty()) {
        uint32_t base = h_.read32(gv_main + main_rec::tasks);
        for (const auto& [n, handler] : tasks_) h_.call(handler, {base + task_rec::size * n});
    }
    if (camera_controller != 0) h_.call(camera_controller, {camera_record});
    h_.write32(gv_main + main_rec::frame_count, h_.read32(gv_main + main_rec::frame_count) + 1);
    ++frames;
}

void ActorService::step_path(uint32_t e) {
    auto s16 = [this](uint32_t at) { return static_cast<int16_t>(h_.read16(at)); };
    const int16_t t = s16(e + scene_entry_rec::target);
    if (t < 0) return;
    const uint32_t points = h_.read32(gv_main + main_rec::points);
    const uint32_t p = points + path_point_rec::size * static_cast<uint32_t>(static_cast<int32_t>(t));
    const int32_t n = s16(e + scene_entry_rec::leg_step);
    const int32_t d = 2 * static_cast<int32_t>(s16(p + path_point_rec::duration));
    uint16_t at[3];
    for (uint32_t k = 0; k < 3; ++k) {
        const int16_t start = s16(e + scene_entry_rec::leg_start + 2 * k);
        const int32_t num = static_cast<int32_t>(static_cast<uint32_t>(s16(p + path_point_rec::pos + 2 * k) - start) *
                                                 static_cast<uint32_t>(n));
        // The guest's divide: a zero divisor gives -1 for a dividend of 0 or more, else +1.
        const int32_t q = d != 0 ? static_cast<int32_t>(static_cast<int64_t>(num) / d) : (num >= 0 ? -1 : 1);
        at[k] = static_cast<uint16_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(q));
    }
    const int16_t model = s16(e + scene_entry_rec::model);
    if (model >= 0) {
        const uint32_t m = h_.read32(gv_scene_models) + 32u * static_cast<uint32_t>(static_cast<int32_t>(model));
        for (uint32_t k = 0; k < 3; ++k) h_.write16(m + scene_model_rec::pos + 2 * k, at[k]);
    }
    for (uint32_t k = 0; k < 3; ++k) h_.write16(e + scene_entry_rec::pos + 2 * k, at[k]);
    h_.write16(e + scene_entry_rec::sound_word, static_cast<uint16_t>(h_.call(res_start_record_sound, {e})));
    const int16_t step = static_cast<int16_t>(n + 1);
    h_.write16(e + scene_entry_rec::leg_step, static_cast<uint16_t>(step));
    h_.write16(e + scene_entry_rec::path_count, static_cast<uint16_t>(h_.read16(e + scene_entry_rec::path_count) + 1));
    if (step < d) return;
    h_.write16(e + scene_entry_rec::leg_step, 0);
    const int16_t next = s16(p + path_point_rec::next);
    h_.write16(e + scene_entry_rec::target, static_cast<uint16_t>(next));
    const uint32_t np = points + path_point_rec::size * static_cast<uint32_t>(static_cast<int32_t>(next));
    const bool jump = s16(np + path_point_rec::duration) <= 0;
    const uint32_t from = jump ? np : p;
    for (uint32_t k = 0; k < 3; ++k)
        h_.write16(e + scene_entry_rec::leg_start + 2 * k, h_.read16(from + path_point_rec::pos + 2 * k));
    if (jump) {
        h_.write16(e + scene_entry_rec::path_count, 0);
        h_.write16(e + scene_entry_rec::target, h_.read16(np + path_point_rec::next));
    }
}

void ActorService::step_anim(uint32_t a) {
    const uint32_t table = h_.read32(a + actor_rec::anim_table);
    if (anim_step == AnimStep::Off || table == 0) return;
    const uint32_t entry = table + 4 * h_.read8(a + actor_rec::anim);
    const uint32_t first = h_.read16(entry), last = h_.read16(entry + 2);
    const uint32_t f = h_.read16(a + actor_rec::anim_frame);
    if (f < last) {
        h_.write16(a + actor_rec::anim_frame, f + 1);
    } else if (anim_step == AnimStep::Loop) {
        h_.write16(a + actor_rec::anim_frame, first);
    }
}

void ActorService::answer(uint32_t routine, std::vector<uint32_t> v0s) {
    auto& q = answers[routine];
    q.insert(q.end(), v0s.begin(), v0s.end());
}

uint32_t ActorService::next_answer(uint32_t routine) {
    auto it = answers.find(routine);
    if (it != answers.end() && !it->second.empty()) {
        uint32_t v = it->second.front();
        it->second.pop_front();
        return v;
    }
    auto o = otherwise.find(routine);
    if (o != otherwise.end()) return o->second;
    return 0u;
}

uint32_t ActorService::find_live(uint32_t type) const {
    for (unsigned i = 0; i < kActorSlots; ++i)
        if (live_[i] && h_.read8(actor_slot(i) + actor_rec::type) == (type & 0xFF)) return i;
    return 0xFFFFFFFFu;
}

void ActorService::note_removed(uint32_t actor) {
    removed.push_back(actor);
    for (unsigned i = 0; i < kActorSlots; ++i)
        if (actor_slot(i) == actor) live_[i] = false;
}

Recorded<Call> ActorService::of(uint32_t routine) const {
    Recorded<Call> r{selection_name("actor service calls to", routine)};
    for (const Call& c : calls)
        if (c.routine == routine) r.push_back(c);
    return r;
}

std::shared_ptr<ActorService> install_actor_services(Host& h) {
    auto s = std::make_shared<ActorService>(h);
    s->effects = install_effect_services(h);
    s->audio = install_audio_services(h);
    s->bodies = install_scene_body_services(h);
    install_scene_math_services(h);
    s->stage = install_stage_services(h, s->bodies);
    s->runtime = install_runtime_services(h);
    install_3d_services(h);
    s->scene_draw = install_scene_draw_services(h);
    s->model_draw = install_model_draw_services(h);

    const std::shared_ptr<ActorService>& svc = s;

    for (const Recorder& r : kRecorders) {
        bool answered = r.answered;
        uint32_t routine = r.routine;
        record(
            h, s, r.routine, r.name, r.nargs, r.points,
            [svc, answered, routine](Host&, Call&) { return answered ? svc->next_answer(routine) : 0u; });
    }

    record(h, s, res_actor_begin_frame, "res_actor_begin_frame", 2, Points::None, [svc](Host& host, Call& c) {
        uint32_t a = c.args[0];
        ActorService::Report r;
        auto it = svc->reports.find(a);
        if (it != svc->reports.end() && !it->second.empty()) {
            r = it->second.front();
            it->second.pop_front();
        }
        host.write8(a + actor_rec::suspend, r.suspend);
        if (r.hit) host.write32(a + actor_rec::flags, host.read32(a + actor_rec::flags) | kHitBit);
        if (r.link_kind >= 0)
            host.write32(a + actor_rec::link, (host.read32(a + actor_rec::link) & 0x0FFFFFFFu) | (static_cast<uint32_t>(r.link_kind & 15) << 28));
        return 0u;
    });

    record(h, s, res_run_actor_timer, "res_run_actor_timer", 2, Points::None, [](Host& host, Call& c) {
        uint32_t a = c.args[0];
        if (static_cast<int32_t>(c.args[1]) >= 0) {
            host.write8(a + actor_rec::hit_count, c.args[1] & 0xFF);
        } else {
            uint32_t t = host.read8(a + actor_rec::hit_count);
            if (t != 0) host.write8(a + actor_rec::hit_count, t - 1);
        }
        return host.read8(a + actor_rec::hit_count);
    });

    record(h, s, res_step_actor_anim, "res_step_actor_anim", 1, Points::None, [](Host& host, Call& c) {
        uint32_t a = c.args[0];
        uint32_t table = host.read32(a + actor_rec::anim_table);
        uint32_t last = table ? host.read16(table + 4 * host.read8(a + actor_rec::anim) + 2) : 0xFFFF;
        uint32_t f = host.read16(a + actor_rec::anim_frame);
        if (f < last) host.write16(a + actor_rec::anim_frame, f + 1);
        return 0u;
    });

    record(h, s, res_pick_actor_variant, "res_pick_actor_variant", 3, Points::None, [](Host& host, Call& c) {
        uint32_t a = c.args[0], n = c.args[2] & 0xFF;
        uint32_t table = host.read32(a + actor_rec::anim_table);
        host.write8(a + actor_rec::anim, n);
        if (table) host.write16(a + actor_rec::anim_frame, host.read16(table + 4 * n));
        host.write8(a + actor_rec::state, 2);
        return 0u;
    });

    record(h, s, res_step_actor_anim_to, "res_step_actor_anim_to", 2, Points::None, [](Host& host, Call& c) {
        uint32_t a = c.args[0];
        uint32_t f = host.read16(a + actor_rec::anim_frame);
        if (f < (c.args[1] & 0xFFFF)) host.write16(a + actor_rec::anim_frame, f + 1);
        return 0u;
    });

    record(h, s, res_find_actor_by_type, "res_find_actor_by_type", 2, Points::None, [svc](Host&, Call& c) {
        auto& q = svc->answers[res_find_actor_by_type];
        if (!q.empty() || svc->otherwise.count(res_find_actor_by_type)) return svc->next_answer(res_find_actor_by_type);
        return svc->find_live(c.args[0]);
    });

    record(h, s, res_register_routine, "res_register_routine", 1, Points::None, [svc](Host&, Call& c) {
        auto& r = svc->registered;
        if (std::find(r.begin(), r.end(), c.args[0]) != r.end()) return 0u;
        r.push_back(c.args[0]);
        return 1u;
    });

    record(h, s, res_remove_actor, "res_remove_actor", 2, Points::None, [svc](Host&, Call& c) {
        svc->note_removed(c.args[0]);
        return 0u;
    });

    // The two sphere routines take the same arguments; each hands out the next body.
    auto add_sphere = [svc](bool alt) {
        return [svc, alt](Host& host, Call& c) {
            ActorService::Sphere sp;
            sp.alt = alt;
            sp.actor = c.args[0];
            sp.body = svc->next_sphere_body();
            sp.radius = static_cast<int16_t>(c.args[1]);
            sp.at = {static_cast<int16_t>(c.args[2]), static_cast<int16_t>(c.args[3]), static_cast<int16_t>(c.args[4])};
            sp.class_a = static_cast<uint16_t>(c.args[5]);
            sp.class_b = static_cast<uint16_t>(c.args[6]);
            host.fill(sp.body, 0x40, 0);
            host.write32(sp.body + body_rec::pos, static_cast<uint32_t>(sp.at.x));
            host.write32(sp.body + body_rec::pos + 4, static_cast<uint32_t>(sp.at.y));
            host.write32(sp.body + body_rec::pos + 8, static_cast<uint32_t>(sp.at.z));
            host.write16(sp.body + body_rec::radius, static_cast<uint16_t>(sp.radius));
            host.write16(sp.body + body_rec::class_a, sp.class_a);
            host.write16(sp.body + body_rec::class_b, sp.class_b);
            c.points.push_back(sp.at);
            sp.routine = c.routine;
            svc->spheres.push_back(sp);
            return sp.body;
        };
    };
    record(h, s, res_actor_add_sphere, "res_actor_add_sphere", 7, Points::None, add_sphere(false));
    record(h, s, res_actor_add_sphere_alt, "res_actor_add_sphere_alt", 7, Points::None, add_sphere(true));
    // The two sphere routines that take their centre from a point record (three s16 at a1,
    // copied at the call): _at with a2 = radius, _atc with a2 = radius and a3 = one class word.
    auto add_sphere_at = [svc](bool with_class) {
        return [svc, with_class](Host& host, Call& c) {
            ActorService::Sphere sp;
            sp.actor = c.args[0];
            sp.routine = c.routine;
            sp.body = svc->next_sphere_body();
            sp.radius = static_cast<int16_t>(c.args[2]);
            sp.at = s16_point(host, c.args[1]);
            sp.class_a = with_class ? static_cast<uint16_t>(c.args[3]) : 0;
            host.fill(sp.body, 0x40, 0);
            host.write32(sp.body + body_rec::pos, static_cast<uint32_t>(sp.at.x));
            host.write32(sp.body + body_rec::pos + 4, static_cast<uint32_t>(sp.at.y));
            host.write32(sp.body + body_rec::pos + 8, static_cast<uint32_t>(sp.at.z));
            host.write16(sp.body + body_rec::radius, static_cast<uint16_t>(sp.radius));
            host.write16(sp.body + body_rec::class_a, sp.class_a);
            c.points.push_back(sp.at);
            svc->spheres.push_back(sp);
            return sp.body;
        };
    };
    record(h, s, res_actor_add_sphere_at, "res_actor_add_sphere_at", 3, Points::None, add_sphere_at(false));
    record(h, s, res_actor_add_sphere_atc, "res_actor_add_sphere_atc", 4, Points::None, add_sphere_at(true));

    record(h, s, res_actor_sphere_contact, "res_actor_sphere_contact", 2, Points::None, [svc](Host& host, Call& c) {
        uint32_t body = host.read32(c.args[0] + (c.args[1] == 1 ? actor_rec::sphere2 : actor_rec::sphere));
        return svc->touching.count(body) ? 6u : 0u;
    });

    record(h, s, res_attach_actor_object, "res_attach_actor_object", 3, Points::None, [svc](Host& host, Call&) {
        const uint32_t n = static_cast<uint32_t>(svc->of(res_attach_actor_object).size());   // calls before this one
        if (n >= ActorService::attach_slots) {
            host.fault("res_attach_actor_object: more than " + std::to_string(ActorService::attach_slots) +
                       " attach records");
            return 0u;
        }
        uint32_t rec = svc->attach_base + 0x80 * n;
        host.fill(rec, 0x80, 0);
        return rec;
    });

    record(h, s, res_spawn_object, "res_spawn_object", 3, Points::None, [svc](Host& host, Call& c) {
        ActorService::Spawned sp;
        sp.kind = c.args[0];
        sp.param = static_cast<int8_t>(c.args[2]);
        if (c.args[1] != 0) c.points.push_back(s32_point(host, c.args[1]));
        auto kind = svc->object_kinds.find(sp.kind);
        if (kind != svc->object_kinds.end()) {
            unsigned slot = 0;
            while (slot < kActorSlots && svc->live(slot)) ++slot;
            if (slot == kActorSlots) {
                host.fault("res_spawn_object: no free actor-table entry for kind " + std::to_string(sp.kind));
            } else {
                ActorService::Placement p = kind->second.placement;
                p.type = static_cast<uint8_t>(sp.kind);
                if (!c.points.empty()) {
                    p.x = c.points[0].x;
                    p.y = c.points[0].y;
                    p.z = c.points[0].z;
                }
                sp.actor = svc->place(slot, kind->second.root, p);
                host.write8(sp.actor + actor_rec::offset_ca, static_cast<uint8_t>(sp.param));
            }
        }
        svc->spawned.push_back(sp);
        return sp.actor;
    });

    record(h, s, res_start_loop_sound, "res_start_loop_sound", 3, Points::A2, [svc](Host&, Call&) {
        return svc->next_loop_handle++;
    });

    // res_draw_model and res_draw_model_ex: a marker packet naming the record, linked into
    // the table; the second also keeps its flash level (a3).
    const auto draw_model = [svc](Host& host, Call& c, bool ex) {
        uint32_t p = host.read32(gv_main + main_rec::packet_ptr);
        uint32_t entry = c.args[0] + 4 * svc->model_depth;
        uint32_t e = host.read32(entry);
        host.write32(p, 0x01000000u | (e & 0x00FFFFFFu));
        host.write32(p + 4, c.args[2] & 0x00FFFFFFu);
        host.write32(entry, (e & 0xFF000000u) | (p & 0x00FFFFFFu));
        host.write32(gv_main + main_rec::packet_ptr, p + 8);
        svc->model_draws.push_back({c.args[0], c.args[1], c.args[2], p, ex ? c.args[3] : 0u, ex});
        return 0u;
    };
    record(h, s, res_draw_model, "res_draw_model", 3, Points::None,
           [draw_model](Host& host, Call& c) { return draw_model(host, c, false); });
    record(h, s, res_draw_model_ex, "res_draw_model_ex", 4, Points::None,
           [draw_model](Host& host, Call& c) { return draw_model(host, c, true); });

    record(h, s, res_turn_actor_toward, "res_turn_actor_toward", 5, Points::None, [svc](Host& host, Call& c) {
        host.write16(c.args[0] + actor_rec::move_result, svc->next_answer(res_turn_actor_toward) & 0xFFFF);
        return 0u;
    });

    record(h, s, res_apply_actor_step, "res_apply_actor_step", 2, Points::None, [](Host& host, Call& c) {
        const uint32_t heading = c.args[0] + actor_rec::heading;
        host.write16(heading, (host.read16(heading) + c.args[1]) & 0xFFF);
        return 0u;
    });

    record(h, s, res_square_root, "res_square_root", 1, Points::None, [](Host&, Call& c) {
        // a0: a sum of three squares, taken unsigned (three s16 squares stay below 2^32)
        return static_cast<uint32_t>(isqrt64(c.args[0]));
    });

    record(h, s, res_actor_emit_particles, "res_actor_emit_particles", 4, Points::A0, [svc](Host& host, Call& c) {
        // a3 is a velocity record's address for some callers, a plain value for others.
        const uint32_t v = c.args[3];
        if (v >= 0x80000000u && v + 6 <= 0x80200000u) c.points.push_back(s16_point(host, v));
        return svc->next_answer(res_actor_emit_particles);
    });

    record(h, s, res_move_actor_toward, "res_move_actor_toward", 5, Points::Args123, [](Host& host, Call& c) {
        const uint32_t a = c.args[0];
        const int32_t step = std::abs(static_cast<int32_t>(static_cast<int16_t>(c.args[4])));
        bool there = true;
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t at = a + actor_rec::pos + 4 * i;
            const int32_t p = static_cast<int32_t>(host.read32(at));
            const int32_t to = static_cast<int16_t>(c.args[1 + i]);
            const int32_t next = p < to ? std::min(p + step, to) : std::max(p - step, to);
            host.write32(at, static_cast<uint32_t>(next));
            there = there && next == to;
        }
        return there ? 1u : 0u;
    });

    record(h, s, res_task_calc_vector, "res_task_calc_vector", 4, Points::None, [svc](Host& host, Call& c) {
        // Points A and B: two s16 each (first coordinate z, second y), kept as x and y.
        const Point a{static_cast<int16_t>(host.read16(c.args[0])), static_cast<int16_t>(host.read16(c.args[0] + 2)), 0};
        const Point b{static_cast<int16_t>(host.read16(c.args[1])), static_cast<int16_t>(host.read16(c.args[1] + 2)), 0};
        c.points = {a, b};
        const ActorService::CalcVector v =
            svc->calc_vector ? svc->calc_vector(a, b, static_cast<int16_t>(c.args[2])) : ActorService::CalcVector{};
        host.write32(c.args[3], static_cast<uint32_t>(v.near_first));
        host.write32(c.args[3] + 4, static_cast<uint32_t>(v.near_second));
        host.write32(c.args[3] + 8, static_cast<uint32_t>(v.along));
        return v.distance;
    });

    record(h, s, res_get_model_point, "res_get_model_point", 4, Points::None, [svc](Host& host, Call& c) {
        const uint32_t a = c.args[0];
        const Point p = svc->model_point
                            ? svc->model_point(a, static_cast<int16_t>(c.args[1]), static_cast<int16_t>(c.args[2]))
                            : Point{static_cast<int16_t>(host.read16(a + actor_rec::pos)),
                                    static_cast<int16_t>(host.read16(a + actor_rec::pos + 4)),
                                    static_cast<int16_t>(host.read16(a + actor_rec::pos + 8))};
        host.write16(c.args[3], static_cast<uint16_t>(p.x));
        host.write16(c.args[3] + 2, static_cast<uint16_t>(p.y));
        host.write16(c.args[3] + 4, static_cast<uint16_t>(p.z));
        c.points.push_back(s16_point(host, c.args[3]));
        return 0u;
    });

    record(h, s, res_make_rot_matrix_d, "res_make_rot_matrix_d", 2, Points::A0, [](Host& host, Call& c) {
        rotate_matrix_by_angles(host);
        return c.args[1];
    });

    record(h, s, res_query_floor, "res_query_floor", 4, Points::Wide012, [svc](Host& host, Call& c) {
        host.write16(c.args[3], svc->floor_slope[0]);
        host.write16(c.args[3] + 2, svc->floor_slope[1]);
        return svc->floor_at(static_cast<int32_t>(c.args[0]), static_cast<int32_t>(c.args[1]), static_cast<int32_t>(c.args[2]));
    });

    record(h, s, res_query_ground, "res_query_ground", 4, Points::Wide012, [svc](Host& host, Call& c) {
        const ActorService::Ground g =
            svc->ground_at(static_cast<int32_t>(c.args[0]), static_cast<int32_t>(c.args[1]), static_cast<int32_t>(c.args[2]));
        host.write16(kSpGroundTop, g.top);
        host.write16(kSpGroundBase, g.base);
        host.write16(kSpGroundHazard, g.hazard);
        host.write32(kSpGroundWord, g.word_fc);
        return static_cast<uint32_t>(g.code);
    });

    record(h, s, res_player_calc_speed, "res_player_calc_speed", 4, Points::None, [svc](Host& host, Call& c) {
        ActorService::SpeedCall sc;
        sc.thrust = c.args[0];
        sc.vel_x = static_cast<int32_t>(c.args[1]);
        sc.player = c.args[2];
        sc.flag = c.args[3];
        sc.velocity = s32_point(host, c.args[2] + player_rec::velocity);
        svc->speed_calls.push_back(sc);
        if (svc->calc_speed) svc->calc_speed(host, c.args[2]);
        return 0u;
    });

    return s;
}

}  // namespace psxhost
