// The resident actor protocol as the area overlays lean on it: the actor table, a frame
// driver that calls what the resident program calls once per frame (the kind roots of the
// live actors, the routines handed to res_register_routine, the scene tasks' handlers), and
// stand-ins for the resident actor routines, each call recorded with its arguments and the
// points it was handed as they were at the call.
//
// Beside its own stand-ins, install_actor_services installs the host's existing groups the
// actor code calls into: install_effect_services (res_spawn_effect, res_spawn_effect_b), install_audio_services
// (res_play_sound, res_start_sound, res_stop_sound, res_audio_stop), install_stage_services
// (res_emit_effect, res_emit_effect_at, res_spawn_effect_group, res_post_event,
// res_shake_camera, res_start_transition, res_transition_busy, res_request_scene),
// install_scene_body_services and install_scene_math_services (res_alloc_body, res_link_body,
// res_scene_query, res_make_rot_matrix, res_normalize_vector, res_vector_length, res_atan2), install_runtime_services
// (res_query_status, res_memset), install_3d_services (res_sin, res_cos, res_scale_matrix),
// install_scene_draw_services (res_load_rotation, res_load_translation into the GTE,
// res_prepare_model, res_update_model) and install_model_draw_services
// (res_make_model_matrix_b). Their records are reached through the service's pointers.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "guest/records.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/core/host.h"
#include "host/resident/model_draw_services.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/stage_services.h"

namespace psxhost {

constexpr uint32_t kActorTable = gv_actor_table;  // 16 actor_rec of 228 bytes
constexpr uint32_t kActorSlots = actor_table_entries;
constexpr uint32_t kActorCount = gv_area_vars;    // s16: table entries the area's actors occupy
constexpr uint32_t actor_slot(unsigned i) { return kActorTable + 228u * i; }

class ActorService {
public:
    using Point = StageService::Point;     // s32 x, y, z
    struct Call {
        uint32_t routine = 0;              // the resident routine's guest address
        std::array<uint32_t, 7> args{};    // a0-a3, then sp+16, sp+20, sp+24 (as many as it takes)
        std::vector<Point> points;         // points handed over, copied at the call
        uint32_t v0 = 0;                   // the answer given
    };

    // ---- the actor table and the frame driver ----
    struct Placement {
        uint8_t state = 1;                 // actor_rec.state (+0x80)
        int32_t x = 0, y = 0, z = 0;       // actor_rec.pos
        uint32_t anim_table = 0;           // actor_rec.anim_table (+0x88)
        uint8_t type = 0;                  // actor_rec.type (+0x7E)
        uint32_t flags = 0;                // actor_rec.flags (+0xE0)
    };
    // Clears table entry `slot`, writes the placement and the entry's own index (+0xCB), and
    // has the frame driver call `root` with the entry in a0 from the next frame on. Returns
    // the entry's address.
    uint32_t place(unsigned slot, uint32_t root, const Placement& p);
    uint32_t place(unsigned slot, uint32_t root) { return place(slot, root, Placement{}); }
    bool live(unsigned slot) const { return slot < kActorSlots && live_[slot]; }

    // res_spawn_object places an object of a kind mapped here: in the first table entry not
    // live, with the kind's root and placement, its type byte (+0x7E) the kind, its position
    // the point at a1 (three s32) when a1 is not 0, its first +0xCA byte a2 (the spawner's
    // own index it hands over) and +0xCB its own index; the frame driver calls it from the
    // next frame on. Each call is kept in `spawned` (actor 0 when the kind is not mapped).
    struct ObjectKind {
        uint32_t root = 0;
        Placement placement;               // state, position without a point, animation table, flags
    };
    std::map<uint32_t, ObjectKind> object_kinds;   // by object kind (a0)
    struct Spawned {
        uint32_t kind = 0;
        int8_t param = 0;                  // a2
        uint32_t actor = 0;                // the entry placed, 0 = none
    };
    Record<Spawned> spawned{"objects spawned"};
    // The s16 at kActorCount.
    void set_actor_count(int16_t n);

    // Animation table of 4-byte entries {u16 first frame, u16 last frame}, laid out in the
    // service's data area; returns its address.
    uint32_t anim_table(const std::vector<std::pair<uint16_t, uint16_t>>& entries);

    // Scene tasks: task n at main_rec.tasks + 24 n (main_rec.tasks := `tasks_base` at the
    // first placement), its handler called with the task in a0 every frame. Returns the
    // task's address.
    uint32_t place_task(unsigned n, uint32_t handler);
    // Scene entries (main_rec.scene_entries) and scene models (gv_scene_models): the
    // address of entry n, the table word written at first use; a scene model's matrix word
    // (+0x1C) names a matrix of its own, the identity.
    uint32_t scene_entry(unsigned n);
    uint32_t scene_model(unsigned n);
    // Path points (main_rec.points): the address of point n, the table word written at first
    // use.
    uint32_t path_point(unsigned n);
    // One path step of a scene entry as the resident program makes it for an entry in mode
    // 2 (travel): with a target point P (E.target not negative) the entry and its scene
    // model (when E.model is not negative) move to leg_start + (P.pos - leg_start) x
    // leg_step / (2 x P.duration) on each axis (the guest's division: toward zero; a zero
    // divisor gives -1, or +1 for a negative dividend), res_start_record_sound(E) is called
    // and its low half kept in E.sound_word, leg_step and path_count rise by 1; at the
    // leg's end leg_step := 0 and the next leg starts at P, heading for P.next - or, when
    // that point is a jump point (duration 0 or less), at the jump point, heading for its
    // next point, with path_count 0.
    void step_path(uint32_t entry);

    // One resident frame: main_rec.packet_ptr := the packet area of main_rec.buf_index, that
    // buffer's ordering table emptied; the root of every actor live at the frame's start in
    // table order (an actor removed during the frame is not called again, one spawned during
    // it waits for the next frame), each followed by its animation step
    // (`anim_step`); every routine registered so far, in order of registration; every task's
    // handler in task order; then main_rec.frame_count + 1. Nothing is called for a slot
    // removed before its turn. Between the registered routines and the tasks, every scene
    // entry handed out so far (0 up to the highest index asked for) whose mode
    // (scene_entry_rec.flags bits 0-3) is 2 makes one path step (`step_path`), in entry
    // order. Last, when a camera controller is set, the controller with the camera record in
    // a0.
    void run_frame();
    // The camera: the resident program calls its camera controller through a routine pointer
    // once per frame with the camera record (a camera_rec) in a0. `set_camera` makes
    // `controller` that routine (0: none) and returns the record, 128 zeroed bytes laid out in
    // the service's data area at the first call and kept from then on.
    uint32_t set_camera(uint32_t controller);
    uint32_t camera_controller = 0;        // called last in each frame when set
    uint32_t camera_record = 0;            // a0 of the controller (0 until set_camera)

    // The resident animation step after an actor's root (while it is still live and has an
    // animation table): Off none (the default: the kinds step their own); Hold anim_frame + 1
    // up to the last frame of entry actor_rec.anim, where it stays; Loop the same, then back to
    // the entry's first frame.
    enum class AnimStep { Off, Hold, Loop };
    AnimStep anim_step = AnimStep::Off;
    void run_frames(unsigned n) { for (unsigned i = 0; i < n; ++i) run_frame(); }
    uint32_t frames = 0;                   // run_frame calls

    uint32_t packet_area[2] = {0x80180000, 0x80188000};
    uint32_t tasks_base = 0x801C0000;
    uint32_t scene_entries_base = 0x801C1000;
    uint32_t scene_models_base = 0x801C2000;
    uint32_t points_base = 0x801C3000;

    // ---- scripted answers ----
    // res_actor_begin_frame: per actor, the next frame's report; with none scripted the
    // actor is not suspended and nothing else is written.
    struct Report {
        uint8_t suspend = 0;               // written to actor_rec.suspend (+0x82)
        bool hit = false;                  // sets bit 20 of actor_rec.flags
        int link_kind = -1;                // 0..15: bits 28-31 of actor_rec.link (+0x50)
    };
    std::map<uint32_t, std::deque<Report>> reports;   // by actor address
    void report(uint32_t actor, Report r) { reports[actor].push_back(r); }

    // Body addresses in contact: res_actor_sphere_contact answers 6 when the body the actor's
    // actor_rec.sphere (+0xB4, a1 = 0) or actor_rec.sphere2 (+0xB8, a1 = 1) holds is in
    // `touching`, else 0.
    std::set<uint32_t> touching;

    // Answers of the routines below, by routine: the next scripted value, then `otherwise`
    // of that routine (0 when not set). res_get_actor_floor answers the floor y in the low
    // 16 bits. res_find_actor_by_type with nothing scripted answers from the table: the
    // first live actor of the type (a0), else -1.
    std::map<uint32_t, std::deque<uint32_t>> answers;
    std::map<uint32_t, uint32_t> otherwise;
    void answer(uint32_t routine, std::vector<uint32_t> v0s);

    // res_task_calc_vector (a0 = point A, a1 = point B, two s16 each: first coordinate z,
    // second y; a2 = the blade angle, s16; a3 = the three-word output): `calc_vector` with the
    // two points (z in x, y in y) and the angle gives v0 and the output words.
    struct CalcVector {
        uint32_t distance = 0;             // v0: B's distance from the blade
        int32_t near_first = 0;            // output +0: the blade point nearest B, z
        int32_t near_second = 0;           // output +4: its y
        int32_t along = 0;                 // output +8: B's distance along the blade
    };
    std::function<CalcVector(const Point& a, const Point& b, int16_t angle)> calc_vector;

    // res_get_model_point (a0 = actor, a1 and a2 = the point's two keys, s16; a3 = the entry
    // to fill): `model_point` with the actor and the keys gives the s16 x, y, z written at a3,
    // +2, +4; unset, the actor's position (the low halves of its actor_rec.pos words).
    std::function<Point(uint32_t actor, int16_t key_a, int16_t key_b)> model_point;

    // ---- records ----
    Record<Call> calls{"actor service calls"};  // every call of the service's own stand-ins, in order
    Recorded<Call> of(uint32_t routine) const;
    Record<uint32_t> registered{"routines registered"};  // res_register_routine: routines, in order
    Record<uint32_t> removed{"actors removed"};          // res_remove_actor: actors, in order
    struct Sphere {
        uint32_t actor = 0, body = 0;
        int16_t radius = 0;
        Point at;                          // a2, a3, sp+16 (s16 each)
        uint16_t class_a = 0, class_b = 0;
        bool alt = false;                  // made by res_actor_add_sphere_alt
        uint32_t routine = 0;              // the sphere routine that made it
    };
    Record<Sphere> spheres{"actor spheres"};  // every sphere routine's, with the body handed out
    // Bodies of the sphere routines: base + 0x40 n, in a ring of sphere_slots below the attach
    // records (the collision list is rebuilt every frame, so a body is reused only after
    // sphere_slots later spheres).
    uint32_t sphere_base = 0x801D0000;
    static constexpr uint32_t sphere_slots = 512;
    uint32_t next_sphere_body() const {
        return sphere_base + 0x40 * (static_cast<uint32_t>(spheres.size()) % sphere_slots);
    }
    // Records of res_attach_actor_object: base + 0x80 n, at most attach_slots (one more is a
    // fault: the records below the animation tables are full).
    uint32_t attach_base = 0x801D8000;
    static constexpr uint32_t attach_slots = 128;
    uint32_t next_loop_handle = 1;         // res_start_loop_sound hands out 1, 2, ...
    uint32_t model_depth = 1;              // ordering-table entry of a res_draw_model marker
    struct ModelDraw {
        uint32_t ot = 0, view = 0, record = 0, packet = 0;
        uint32_t level = 0;                // res_draw_model_ex's flash level (a3); 0 for res_draw_model
        bool ex = false;                   // drawn by res_draw_model_ex
    };
    Record<ModelDraw> model_draws{"actor model draws"};  // res_draw_model(_ex): each linked a marker packet

    // ---- the player's motion services (res_query_floor, res_query_ground, ...) ----
    // The ground under a point as res_query_ground reports it: the 16-bit code (class in bits
    // 12-15) and the scratchpad results it leaves (written at every call).
    struct Ground {
        uint16_t code = 0;
        uint16_t top = 0;                  // halfword 0x1F8003DE
        uint16_t base = 0;                 // halfword 0x1F8003E4 (top - base = surface level)
        uint16_t hazard = 0;               // halfword 0x1F8003F8: hazard bits
        uint32_t word_fc = 0;              // word 0x1F8003FC
    };
    // v0 of res_query_floor for a point (the whole word; callers keep its low 16 bits or all).
    std::function<uint32_t(int32_t x, int32_t y, int32_t z)> floor_at = [](int32_t, int32_t, int32_t) { return 0u; };
    // The two halfwords res_query_floor writes at the start of its output area (a3): the
    // floor's slope in x and z.
    std::array<uint16_t, 2> floor_slope{};
    std::function<Ground(int32_t x, int32_t y, int32_t z)> ground_at = [](int32_t, int32_t, int32_t) { return Ground{}; };
    // res_player_calc_speed: called with the player record after the call was recorded; may
    // change player_rec.velocity (left alone when unset).
    std::function<void(Host&, uint32_t player)> calc_speed;
    struct SpeedCall {
        uint32_t thrust = 0;               // a0
        int32_t vel_x = 0;                 // a1
        uint32_t player = 0;               // a2
        uint32_t flag = 0;                 // a3
        Point velocity;                    // player_rec.velocity as it was at the call
    };
    Record<SpeedCall> speed_calls{"speed calls"};

    // The groups installed beside.
    std::shared_ptr<EffectService> effects;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<StageService> stage;
    std::shared_ptr<RuntimeServices> runtime;
    std::shared_ptr<SceneDrawService> scene_draw;
    std::shared_ptr<ModelDrawService> model_draw;

    explicit ActorService(Host& h) : h_(h) {}
    Host& host() { return h_; }
    // Internal: the next answer of a routine.
    uint32_t next_answer(uint32_t routine);
    // The table index of the first live actor whose type byte (+0x7E) is `type`, else -1.
    uint32_t find_live(uint32_t type) const;
    void note_removed(uint32_t actor);
    void step_anim(uint32_t actor);

private:
    Host& h_;
    std::array<uint32_t, kActorSlots> roots_{};
    std::array<bool, kActorSlots> live_{};
    std::map<unsigned, uint32_t> tasks_;   // task index -> handler
    uint32_t data_next_ = 0x801DC000;      // anim tables and scene model matrices
    bool tasks_set_ = false, entries_set_ = false, models_set_ = false, points_set_ = false;
    unsigned entry_count_ = 0;             // scene entries 0 .. entry_count_ - 1 handed out
};

// Registers the stand-ins (v0 = 0 unless given; every call recorded in `calls`):
//   res_actor_begin_frame    a0 = actor, a1 = radius: the actor's next Report applied:
//                            suspend byte written, bit 20 set when `hit`, the link kind
//                            written into bits 28-31 of actor_rec.link when given
//   res_run_actor_timer      a0 = actor, a1 = n >= 0: byte +0xC9 := n; a1 = -1 (any
//                            negative): the byte counted down by 1 unless 0; v0 = the byte after
//   res_step_actor_anim      a0 = actor: actor_rec.anim_frame + 1 while below the last frame of
//                            entry actor_rec.anim of actor_rec.anim_table
//   res_step_actor_anim_to   a0 = actor, a1 = limit: anim_frame + 1 while below the limit
//   res_pick_actor_variant   a0 = actor, a1 = 2, a2 = n: animation n started (actor_rec.anim
//                            := n, anim_frame := entry n's first frame when the actor has an
//                            animation table) and actor_rec.state := 2
//   res_register_routine     a0 = routine: v0 = 1 and the frame driver calls it from then on
//                            when new, else v0 = 0
//   res_remove_actor         a0 = actor, a1: recorded; the actor's root is not called again
//   res_actor_add_sphere, res_actor_add_sphere_alt
//                            a0 = actor, a1 = radius, a2, a3, sp+16 = x, y, z, sp+20, sp+24 =
//                            class words: the next body (position, radius, class words
//                            written; `alt` tells the second routine's); v0 = the body
//   res_actor_add_sphere_at, res_actor_add_sphere_atc
//                            a0 = actor, a1 = centre record (s16 x, y, z, copied), a2 = radius,
//                            a3 = class word (_atc only, kept as class A): the next body, as
//                            above; v0 = the body
//   res_actor_sphere_contact a0 = actor, a1 = 0 or 1: v0 = 6 while the body address in
//                            actor_rec.sphere (a1 0) or sphere2 (a1 1) is in `touching`, else 0
//   res_find_actor_by_type   a0 = type, a1: the scripted answer, else the first live actor of
//                            that type, else -1
//   res_attach_actor_object  a0 = actor, a1 = kind, a2 = id: v0 = the next attach record
//   res_spawn_object         a0 = object kind, a1 = point (three s32, copied) or 0, a2 = s8:
//                            an actor of a kind in `object_kinds` placed (see there); v0 = its
//                            actor_rec; v0 = 0 for a kind not mapped; a full table is a host
//                            fault (v0 = 0)
//   res_draw_volume          a0 = point (s32 x, y, z, copied), a1 = radius, a2 = height: recorded
//   res_spawn_hit_effect     a0 = point (s16 x, y, z, copied): recorded
//   res_start_loop_sound     a0 = code, a1, a2 = position (s16 x, y, z copied): v0 = the next
//                            handle
//   res_draw_model           a0 = ordering table, a1 = model view, a2 = record: a marker
//                            packet (tag with one word, the word 0x00 << 24 | the record's low
//                            24 bits) at main_rec.packet_ptr, linked at entry `model_depth` of
//                            the table at a0; packet_ptr advanced by 8
//   res_draw_model_ex        as res_draw_model, a3 = the flash level, kept in the draw's record
//   res_turn_actor_toward    a0 = actor, a1 = dx, a2 = dz, a3, sp+16 = rate:
//                            actor_rec.move_result := the next scripted answer (0: turn done)
//   res_apply_actor_step     a0 = actor, a1 = step: actor_rec.heading := (heading + step) & 0xFFF
//                            (the step's turn of the heading, which its callers read after)
//   res_square_root          a0 = a sum of squares (unsigned): v0 = floor of its square root
//   res_make_rot_matrix_d    a0 = three s16 angles, a1 = matrix: as res_rotate_matrix_by_angles
//   res_actor_emit_particles a0 = start point, a1 = actor, a2 = count/kind, a3 = velocity:
//                            points {a0's s16 x, y, z} and, when a3 is a main-RAM address
//                            (0x80000000 up), the s16 x, y, z there; v0 the scripted answer
//   res_spawn_actor_burst, res_spawn_actor_burst_b
//                            a0 = actor, a1..a3 = dx, dy, dz: point {a1, a2, a3} (s16)
//   res_move_actor_toward    a0 = actor, a1..a3 = point (s16 x, y, z, recorded as the call's
//                            point), sp+16 = step (s16): each actor_rec.pos word moves toward
//                            the point's coordinate by at most |step|; v0 = 1 once all three
//                            are there, else 0
//   res_query_floor          a0, a1, a2 = point x, y, z (s32), a3 = output area: `floor_slope`
//                            written at a3 and a3 + 2; v0 = floor_at(x, y, z); the point is
//                            recorded
//   res_query_ground         a0, a1, a2 = point x, y, z (s32), a3 = previous code (recorded,
//                            not used): g = ground_at(x, y, z); the halfwords g.top, g.base and
//                            g.hazard at scratchpad 0x1F8003DE, 0x1F8003E4 and 0x1F8003F8 and
//                            the word g.word_fc at 0x1F8003FC; v0 = g.code
//   res_player_calc_speed    a0 = thrust, a1 = velocity x, a2 = player, a3 = flag: recorded in
//                            `speed_calls` with player_rec.velocity as it is; then `calc_speed`
//                            (when set) with the player
//   res_player_end_motion    the scripted answers
//   res_player_probe         a0 = point, a1 = direction (s16 x, y, z each, copied), a2 = kind:
//                            recorded
//   res_exit_player_mode, res_enter_alt_view, res_refresh_view
//                            recorded; v0 = 0
//   res_note_player_shift    a0 = 0, a1 = the player's vertical displacement (s16), a2 = 0:
//                            recorded; v0 = 0
//   res_apply_body_contact   a0 = actor, a1 = the body_rec it touches: recorded with the
//                            body's position (s32 x, y, z) as it was at the call; v0 = 0
//   res_get_actor_floor, res_check_actor_ground, res_actor_test_area, res_actor_prepare_move,
//   res_test_player_in_view, res_test_player_in_reach, res_test_player_near,
//   res_test_player_near_point, res_test_player_in_cone, res_test_within_radius,
//   res_test_other_in_view,
//   res_test_point_culled,
//   res_pick_actor_target, res_steer_actor_to_point, res_ramp_actor_speed,
//   res_query_event, res_check_actor_clearance,
//   res_apply_actor_accel, res_finish_actor_frame,
//   res_test_actor_landed (a0 = actor), res_test_actor_height (a0 = actor, a1 = its pos y),
//   res_test_player_in_range (a0 = actor, a1 = range), res_prime_actor_motion (a0 = actor,
//   a1 = 50 or 60),
//   res_apply_actor_speed (a0 = actor, a1 = speed, a2 = turn), res_test_actor_distance
//   (a0 = actor, a1 = distance),
//   res_test_actor_trigger (a0 = actor; its address not yet known, called at its placeholder),
//   res_task_bind_entry (a0 = task, a1 = its scene entry, a2, a3 as the caller left them)
//                            the scripted answers
//   res_get_model_point      a0 = actor, a1, a2 = keys (s16), a3 = entry: `model_point`'s
//                            answer (else the actor's position) written as three s16 at a3;
//                            the point written is the call's point
//   res_task_calc_vector     a0, a1 = points A, B (two s16 each, copied as the call's points),
//                            a2 = angle, a3 = output: `calc_vector`'s answer written as three
//                            words at a3; v0 = its distance (all 0 when unset)
//   the other actor routines (motion, states, models, effects, sounds at a point, the
//   flight set-up and the two flight updates res_update_actor_flight(_b) (a0 = actor, a1),
//   res_set_actor_speed (a0 = actor, a1 = speed),
//   res_init_actor_range (a0 = actor, a1 = range),
//   res_actor_take_hit (a0 = actor), res_start_actor_speed (a0 = actor, a1 = speed, a2 = turn),
//   res_prime_actor_motion_b (a0 = actor, a1 = rate; bound to its unset row by name),
//   res_mark_point, res_spawn_marker (a0 = s16 point), res_start_area_effect, res_move_sound,
//   res_stop_loop_sound, res_play_actor_sound, res_play_sound_at, res_run_pool_entry,
//   res_start_script, res_task_set_model (a0 = id, a1 = scene entry: its position copied, a2),
//   res_task_update_entry (a0 = code or link, a1 = value, a2 = progress),
//   res_refresh_scene_state, res_start_actor_motion (a0 = actor, a1, a2),
//   res_actor_start_reaction (a0 = actor, a1 = reaction, a2),
//   res_update_scene_entry (a0 = scene entry: its s16 position copied), res_task_poll_entry
//   (a0 = scene entry: its position copied, a1 = task), res_set_flag (a0 = 0 or 1),
//   res_test_object_model (a0 = actor, a1 = model id), res_link_actor_point (a0 = partner
//   actor, a1 = a position of three s32, copied, a2 = the handing actor's s8 index; bound to
//   its unset row by name),
//   res_model_at_point (a0 = scene entry or point: its s16 x, y, z copied, a1 = model index,
//   a2), res_start_entry_effect (a0 = scene entry: its position copied), ...)
//                            recorded with their points; v0 = 0
// The stand-ins read only the arguments their routine takes.
std::shared_ptr<ActorService> install_actor_services(Host& h);

}  // namespace psxhost
