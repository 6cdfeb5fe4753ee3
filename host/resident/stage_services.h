// Stand-ins for the resident routines the set-piece modes call beside the scene library's
// (host/resident/scene_body_services.h, host/resident/scene_draw_services.h): effect
// starters, puffs and trail emitters, camera shake and easing, events, mode codes,
// transitions and scene requests, and the body look-ups on the collision-body pool. Every
// call is recorded with the points it was handed, copied at the call (the guest often reuses
// one scratch point for the next call). res_spawn_effect is install_effect_services'
// (host/resident/effect_services.h), the one-shot sounds install_audio_services' and
// res_init_vram_copy_prim install_gpu_setup's.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/host.h"
#include "host/resident/scene_body_services.h"

namespace psxhost {

struct StageService {
    struct Point {
        int32_t x = 0, y = 0, z = 0;
        bool operator==(const Point& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct Call {
        uint32_t routine = 0;              // the resident routine's guest address
        std::array<uint32_t, 6> args{};    // a0-a3, then the words at sp+16 and sp+20
        std::vector<Point> points;         // the points handed over, as they were at the call
        std::vector<uint32_t> words;       // a record handed over, its words as they were at the call
    };
    Record<Call> calls{"stage service calls"};  // every call of the routines below, in order
    // The calls of one routine, in order.
    Recorded<Call> of(uint32_t routine) const;

    // res_find_body: the class word (+0x24) a body id's pool body is given before it is
    // handed out; ids without an entry keep the body's own class word.
    std::map<uint32_t, uint16_t> body_class;
    // res_find_body: bodies named by id outside the pool (any body_rec, an overlay's own or one
    // embedded in a record); a named id is answered with its body instead of the pool's.
    std::map<uint32_t, uint32_t> named_bodies;
    // The link word (body_rec.link, +0x2C) as the resident collision pass leaves it on `body`
    // (any body, overlay bodies included): bits 28-31 the kind of the body in contact, bits
    // 0-11 its id, bits 12-27 kept as they were. With `toucher` given, res_find_body(id)
    // answers it (named_bodies[id] = toucher); without, the id keeps its answer.
    void set_link(Host& h, uint32_t body, uint32_t kind, uint32_t id, uint32_t toucher = 0);
    // res_test_body_contact: v0 of the next calls in order, then `body_contact(actor, body)`.
    std::deque<uint32_t> contact_results;
    std::function<uint32_t(uint32_t actor, uint32_t body)> body_contact = [](uint32_t, uint32_t) { return 0u; };
    // res_get_body_kind: the kind of a body id.
    std::function<uint32_t(uint32_t id)> body_kind = [](uint32_t) { return 0u; };
    // res_transition_busy: v0 of the next calls in order, then `busy_otherwise`.
    std::deque<uint32_t> busy_results;
    uint32_t busy_otherwise = 0;
    // res_task_test_player_on: whether the player stands on the part of a task's id (the
    // low half of a0, signed); the answer is v0.
    std::function<uint32_t(int16_t id)> player_on = [](int16_t) { return 0u; };
    // res_get_floor_height: the floor y under a point.
    std::function<int32_t(int32_t x, int32_t y, int32_t z)> floor_height = [](int32_t, int32_t, int32_t) { return 0; };
    // res_get_camera_anchor: the anchor's x and z, and its y when one is scripted (else the
    // y is not written).
    int16_t anchor_x = 0, anchor_z = 0;
    std::optional<int16_t> anchor_y;
};

// A guest point as a recording stand-in copies it: three s16 or three s32 words at `at`.
StageService::Point s16_point(Host& h, uint32_t at);
StageService::Point s32_point(Host& h, uint32_t at);

// At most this many points of a res_emit_from_table call are copied.
constexpr uint32_t kMaxTrailPoints = 256;

// Registers stand-ins (v0 = 0 unless given) for
//   res_emit_effect          a0 = point, a1 = definition, a2 = count, a3, sp+16 = vector or 0:
//                            points {a0's s16 x, y, z} and, when sp+16 is not 0, its vector
//   res_emit_effect_ex       a0 = point, a1 = definition, a2, a3, sp+16, sp+20: point a0
//   res_emit_effect_at       a0 = point, a1 = definition: point a0
//   res_emit_at_point        a0 = point: point a0
//   res_spawn_effect_xyz     a0, a1, a2 = x, y, z (s16): that point
//   res_spawn_effect_group   a0 = kind, a1 = point, a2 = parameter block, a3: point a1
//   res_start_point_effect   a0 = point, a1, a2 = strength, a3: point a0
//   res_spawn_puffs          a0 = point, a1 = spread, a2 = count, a3 = colour: point a0
//   res_emit_from_table      a0 = buffer of 8-byte points, a1 = count, a2 = entry, a3 = width:
//                            the count points' s16 x, y, z (at most kMaxTrailPoints)
//   res_draw_shadow          a0 = s32 x, y, z, a1 = floor, a2 = size, a3 = flag: point a0
//   res_ease_camera_target   a0 = camera record, a1..a3 = rates: point gv_sp_look_goal
//   res_ease_camera_eye      a0 = camera record, a1..a3 = rates: point gv_sp_eye_goal
//   res_shake_camera, res_prepare_camera, res_post_event, res_set_mode_code,
//   res_leave_alt_mode, res_start_transition, res_request_scene, res_set_instance_state,
//   res_draw_model_c, res_step_camera, res_offset_view, res_animate_model_part,
//   res_audio_status, res_leave_alt_view, res_begin_final_burst, res_issue_request,
//   res_prepare_draw_e, res_draw_model_e, res_orbit_camera_begin, res_orbit_camera_update,
//   res_orbit_camera_finish, res_begin_view_refresh
//                            arguments only
//   res_get_camera_anchor    a0 = camera record, a1, a2 = buffer: s16 `anchor_x` at a2 + 0,
//                            `anchor_y` (when set) at a2 + 2 and `anchor_z` at a2 + 4 (guest
//                            writes)
//   res_task_test_point      a0 = side code, a1 = test record (six s16, copied as two points:
//                            the position, then the extents), a2 = range: recorded
//   res_start_area_effect    a0 = point, a1, a2, a3 = size: point a0 (s16)
//   res_spawn_vector_effect  a0 = 16-byte record: its four words (`words`)
//   res_get_floor_height     a0, a1, a2 = x, y, z (s16): that point; v0 = `floor_height(x, y, z)`
//   res_add_point_marker     a0 = marker point record: point a0; the record enters the pool's
//                            `markers` (a record already there gets a second entry)
//   res_remove_point_marker  a0 = marker point record: every entry of it leaves `markers`
//   res_transition_busy      v0 = the next scripted result, else `busy_otherwise`
//   res_find_body            a0 = body id: v0 = the body `named_bodies` gives the id, else
//                            the pool's body of that index, its class word set first when
//                            `body_class` names the id; an unnamed id beyond the pool is a
//                            host fault (v0 = 0)
//   res_test_body_contact    a0 = actor, a1 = body: v0 = the next of `contact_results`, else
//                            `body_contact(actor, body)`
//   res_get_body_kind        a0 = body id: v0 = `body_kind(id)`
//   res_task_test_player_on  a0 = id: v0 = `player_on(id)`
//   res_unlink_body          a0 = body: every link of that body leaves the pool's lists (a body
//                            linked twice has two)
std::shared_ptr<StageService> install_stage_services(Host& h, std::shared_ptr<SceneBodyService> bodies);

}  // namespace psxhost
