#include "host/resident/stage_services.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/resident.h"

namespace psxhost {

namespace {

using Point = StageService::Point;
using Call = StageService::Call;

// The call's a0-a3, and the two stack words when the routine takes them.
Call call_of(Host& h, uint32_t routine, unsigned nargs) {
    Call c;
    c.routine = routine;
    for (unsigned i = 0; i < nargs && i < c.args.size(); ++i) c.args[i] = h.arg(i);
    return c;
}

// Which points a recording stand-in copies from its call.
enum class Points { None, A0, A1, Xyz, Shadow, Trail, EmitWithVector };

struct Recorder {
    uint32_t routine;
    const char* name;
    unsigned nargs;
    Points points;
};

const Recorder kRecorders[] = {
    {res_emit_effect, "res_emit_effect", 5, Points::EmitWithVector},
    {res_emit_effect_ex, "res_emit_effect_ex", 6, Points::A0},
    {res_emit_effect_at, "res_emit_effect_at", 2, Points::A0},
    {res_emit_at_point, "res_emit_at_point", 1, Points::A0},
    {res_spawn_effect_xyz, "res_spawn_effect_xyz", 3, Points::Xyz},
    {res_spawn_effect_group, "res_spawn_effect_group", 4, Points::A1},
    {res_start_point_effect, "res_start_point_effect", 4, Points::A0},
    {res_spawn_puffs, "res_spawn_puffs", 4, Points::A0},
    {res_emit_from_table, "res_emit_from_table", 4, Points::Trail},
    {res_draw_shadow, "res_draw_shadow", 4, Points::Shadow},
    {res_shake_camera, "res_shake_camera", 1, Points::None},
    {res_prepare_camera, "res_prepare_camera", 2, Points::None},
    {res_post_event, "res_post_event", 3, Points::None},
    {res_set_mode_code, "res_set_mode_code", 1, Points::None},
    {res_leave_alt_mode, "res_leave_alt_mode", 0, Points::None},
    {res_start_transition, "res_start_transition", 1, Points::None},
    {res_request_scene, "res_request_scene", 3, Points::None},
    {res_set_instance_state, "res_set_instance_state", 2, Points::None},
    {res_draw_model_c, "res_draw_model_c", 3, Points::None},
    {res_step_camera, "res_step_camera", 2, Points::None},
    {res_offset_view, "res_offset_view", 3, Points::None},
    {res_animate_model_part, "res_animate_model_part", 2, Points::None},
    {res_audio_status, "res_audio_status", 0, Points::None},
    {res_leave_alt_view, "res_leave_alt_view", 0, Points::None},
    {res_start_area_effect, "res_start_area_effect", 4, Points::A0},
    {res_begin_final_burst, "res_begin_final_burst", 0, Points::None},
    {res_issue_request, "res_issue_request", 1, Points::None},
    {res_prepare_draw_e, "res_prepare_draw_e", 2, Points::None},
    {res_draw_model_e, "res_draw_model_e", 3, Points::None},
    {res_orbit_camera_begin, "res_orbit_camera_begin", 1, Points::None},
    {res_orbit_camera_update, "res_orbit_camera_update", 1, Points::None},
    {res_orbit_camera_finish, "res_orbit_camera_finish", 1, Points::None},
    {res_begin_view_refresh, "res_begin_view_refresh", 0, Points::None},
};

void copy_points(Host& h, Call& c, Points which) {
    switch (which) {
    case Points::None:
        break;
    case Points::A0:
        c.points.push_back(s16_point(h, c.args[0]));
        break;
    case Points::A1:
        c.points.push_back(s16_point(h, c.args[1]));
        break;
    case Points::Xyz:
        c.points.push_back({static_cast<int16_t>(c.args[0]), static_cast<int16_t>(c.args[1]),
                            static_cast<int16_t>(c.args[2])});
        break;
    case Points::Shadow:
        c.points.push_back(s32_point(h, c.args[0]));
        break;
    case Points::Trail:
        for (uint32_t i = 0; i < std::min(c.args[1], kMaxTrailPoints); ++i) c.points.push_back(s16_point(h, c.args[0] + 8 * i));
        break;
    case Points::EmitWithVector:
        c.points.push_back(s16_point(h, c.args[0]));
        if (c.args[4] != 0) c.points.push_back(s16_point(h, c.args[4]));
        break;
    }
}

}  // namespace

StageService::Point s16_point(Host& h, uint32_t at) {
    return {static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(h.read16(at + 2)),
            static_cast<int16_t>(h.read16(at + 4))};
}

StageService::Point s32_point(Host& h, uint32_t at) {
    return {static_cast<int32_t>(h.read32(at)), static_cast<int32_t>(h.read32(at + 4)),
            static_cast<int32_t>(h.read32(at + 8))};
}

Recorded<StageService::Call> StageService::of(uint32_t routine) const {
    Recorded<Call> r{selection_name("stage service calls to", routine)};
    for (const Call& c : calls) {
        if (c.routine == routine) r.push_back(c);
    }
    return r;
}

void StageService::set_link(Host& h, uint32_t body, uint32_t kind, uint32_t id, uint32_t toucher) {
    const uint32_t keep = h.read32(body + body_rec::link) & 0x0FFFF000u;
    h.write32(body + body_rec::link, ((kind & 15u) << 28) | keep | (id & 0xFFFu));
    if (toucher != 0) named_bodies[id & 0xFFFu] = toucher;
}

std::shared_ptr<StageService> install_stage_services(Host& h, std::shared_ptr<SceneBodyService> bodies) {
    auto s = std::make_shared<StageService>();
    for (const Recorder& r : kRecorders) {
        h.stand_in(
            r.routine,
            [s, r](Host& host) {
                Call c = call_of(host, r.routine, r.nargs);
                copy_points(host, c, r.points);
                s->calls.push_back(std::move(c));
                host.ret(0);
            },
            r.name);
    }
    // The easing routines move the camera toward the goals on the scratchpad.
    const std::pair<uint32_t, uint32_t> easings[] = {{res_ease_camera_target, gv_sp_look_goal},
                                                     {res_ease_camera_eye, gv_sp_eye_goal}};
    for (const auto& [routine, goal] : easings) {
        h.stand_in(
            routine,
            [s, routine, goal](Host& host) {
                Call c = call_of(host, routine, 4);
                c.points.push_back(s16_point(host, goal));
                s->calls.push_back(std::move(c));
                host.ret(0);
            },
            routine == res_ease_camera_eye ? "res_ease_camera_eye" : "res_ease_camera_target");
    }
    // The record is copied whole at the call: the guest hands a stack copy.
    h.stand_in(
        res_spawn_vector_effect,
        [s](Host& host) {
            Call c = call_of(host, res_spawn_vector_effect, 1);
            for (uint32_t i = 0; i < 4; ++i) c.words.push_back(host.read32(c.args[0] + 4 * i));
            s->calls.push_back(std::move(c));
            host.ret(0);
        },
        "res_spawn_vector_effect");
    h.stand_in(
        res_get_floor_height,
        [s](Host& host) {
            Call c = call_of(host, res_get_floor_height, 3);
            copy_points(host, c, Points::Xyz);
            const Point p = c.points.front();
            s->calls.push_back(std::move(c));
            host.ret(static_cast<uint32_t>(s->floor_height(p.x, p.y, p.z)));
        },
        "res_get_floor_height");
    h.stand_in(
        res_get_camera_anchor,
        [s](Host& host) {
            Call c = call_of(host, res_get_camera_anchor, 3);
            host.write16(c.args[2], static_cast<uint16_t>(s->anchor_x));
            if (s->anchor_y) host.write16(c.args[2] + 2, static_cast<uint16_t>(*s->anchor_y));
            host.write16(c.args[2] + 4, static_cast<uint16_t>(s->anchor_z));
            s->calls.push_back(std::move(c));
            host.ret(0);
        },
        "res_get_camera_anchor");
    // The test record is copied at the call: the guest builds it on its stack.
    h.stand_in(
        res_task_test_point,
        [s](Host& host) {
            Call c = call_of(host, res_task_test_point, 3);
            c.points.push_back(s16_point(host, c.args[1]));
            c.points.push_back(s16_point(host, c.args[1] + 6));
            s->calls.push_back(std::move(c));
            host.ret(0);
        },
        "res_task_test_point");
    h.stand_in(
        res_transition_busy,
        [s](Host& host) {
            s->calls.push_back(call_of(host, res_transition_busy, 0));
            host.ret(next_scripted(s->busy_results, s->busy_otherwise));
        },
        "res_transition_busy");
    h.stand_in(
        res_find_body,
        [s, bodies](Host& host) {
            s->calls.push_back(call_of(host, res_find_body, 1));
            const uint32_t id = host.arg(0);
            if (auto named = s->named_bodies.find(id); named != s->named_bodies.end()) {
                host.ret(named->second);
                return;
            }
            if (id >= bodies->count) {
                host.fault("res_find_body: body id " + std::to_string(id) + " beyond the pool");
                host.ret(0);
                return;
            }
            const uint32_t body = bodies->body(id);
            auto it = s->body_class.find(id);
            if (it != s->body_class.end()) host.write16(body + body_rec::class_a, it->second);
            host.ret(body);
        },
        "res_find_body");
    h.stand_in(
        res_test_body_contact,
        [s](Host& host) {
            s->calls.push_back(call_of(host, res_test_body_contact, 2));
            uint32_t v0;
            if (!s->contact_results.empty()) {
                v0 = s->contact_results.front();
                s->contact_results.pop_front();
            } else {
                v0 = s->body_contact(host.arg(0), host.arg(1));
            }
            host.ret(v0);
        },
        "res_test_body_contact");
    h.stand_in(
        res_get_body_kind,
        [s](Host& host) {
            s->calls.push_back(call_of(host, res_get_body_kind, 1));
            host.ret(s->body_kind(host.arg(0)));
        },
        "res_get_body_kind");
    h.stand_in(
        res_task_test_player_on,
        [s](Host& host) {
            s->calls.push_back(call_of(host, res_task_test_player_on, 1));
            host.ret(s->player_on(static_cast<int16_t>(host.arg(0))));
        },
        "res_task_test_player_on");
    h.stand_in(
        res_unlink_body,
        [s, bodies](Host& host) {
            s->calls.push_back(call_of(host, res_unlink_body, 1));
            const uint32_t body = host.arg(0);
            auto& links = bodies->links;
            links.erase(std::remove_if(links.begin(), links.end(),
                                       [body](const SceneBodyService::Link& l) { return l.body == body; }),
                        links.end());
            host.ret(0);
        },
        "res_unlink_body");
    // Point markers: a record stays registered until it is removed; adding one that is
    // already registered gives it a second entry, and removing it takes out every entry.
    h.stand_in(
        res_add_point_marker,
        [s, bodies](Host& host) {
            Call c = call_of(host, res_add_point_marker, 1);
            copy_points(host, c, Points::A0);
            s->calls.push_back(std::move(c));
            bodies->markers.push_back(host.arg(0));
            host.ret(0);
        },
        "res_add_point_marker");
    h.stand_in(
        res_remove_point_marker,
        [s, bodies](Host& host) {
            s->calls.push_back(call_of(host, res_remove_point_marker, 1));
            auto& m = bodies->markers;
            m.erase(std::remove(m.begin(), m.end(), host.arg(0)), m.end());
            host.ret(0);
        },
        "res_remove_point_marker");
    return s;
}

}  // namespace psxhost
