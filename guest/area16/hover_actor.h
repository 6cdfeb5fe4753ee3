// area16's own code: the hovering main actor (update routine 0x8013EDBC) with its set-up,
// motion, contact and damage routines, the registered routine of its effect records and the
// box field task; the guest addresses of the routines, the overlay data they read and write
// and the numbers their code is built from (actor_rec in guest/records.h).
#pragma once

#include <cstdint>

namespace area16 {

// ---- the effect list ----
constexpr uint32_t a16_effect_body = 0x8013DB34;    // body refresh of one record in flight
constexpr uint32_t a16_effect_clear = 0x8013DC3C;   // frees the four records
constexpr uint32_t a16_effect_add = 0x8013DC60;     // takes the first free record
constexpr uint32_t a16_effect_list = 0x8013DCC8;    // the registered per-frame routine

// ---- the main actor ----
constexpr uint32_t a16_model_points = 0x8013E134;   // model matrix, prepare, the five points
constexpr uint32_t a16_point_keys = 0x8013E1C4;     // writes the keys of ov16_model_points
constexpr uint32_t a16_loop_on = 0x8013E22C;        // area03's looping-sound pair (code 0x7065)
constexpr uint32_t a16_loop_off = 0x8013E26C;
constexpr uint32_t a16_side_pair = 0x8013E2B0;      // effect pair beside the model (a1 = definition)
constexpr uint32_t a16_route_choice = 0x8013E494;   // next route index (a1 = keep-away flag)
constexpr uint32_t a16_steer = 0x8013E670;          // travel direction toward the next point
constexpr uint32_t a16_brake = 0x8013E740;          // braking glide
constexpr uint32_t a16_glide = 0x8013E7CC;          // accelerating glide (a1 = limit)
constexpr uint32_t a16_begin_leg = 0x8013E8A0;      // senses the player, steers, state 6
constexpr uint32_t a16_hover = 0x8013E948;          // pos.y from home y and the heading
constexpr uint32_t a16_launch_pair = 0x8013E994;    // two effect records on frame first + 13
constexpr uint32_t a16_enter_launch = 0x8013EB00;   // state 4, animation 2, timer 60
constexpr uint32_t a16_contact = 0x8013EB3C;        // cool-down, kind-0xB contact: state 9 or 10
constexpr uint32_t a16_damage = 0x8013EC44;         // damage effects on odd frames
constexpr uint32_t a16_set_up = 0x8013ECE8;         // the kind's set-up
constexpr uint32_t a16_root = 0x8013EDBC;           // the update routine (a0 = actor)

// The ten state blocks of the root, state n at word n - 1 of ov16_state_table.
constexpr uint32_t a16_wait = 0x8013EE4C;
constexpr uint32_t a16_rise = 0x8013EEBC;
constexpr uint32_t a16_settle = 0x8013EF34;
constexpr uint32_t a16_launch = 0x8013EF90;
constexpr uint32_t a16_prepare = 0x8013F00C;
constexpr uint32_t a16_leg_start = 0x8013F038;
constexpr uint32_t a16_gliding = 0x8013F0C8;
constexpr uint32_t a16_braking = 0x8013F158;
constexpr uint32_t a16_hurt = 0x8013F1AC;
constexpr uint32_t a16_dying = 0x8013F1F4;

// ---- the box field task ----
constexpr uint32_t a16_box_task = 0x8013F370;       // task handler (a0 = task_rec)
constexpr uint32_t a16_box_push = 0x8013F6BC;       // a0 = push kind, a1 = box, a2 = radius
// The push case blocks reached through ov16_push_case_table (no exports), in address order.
constexpr uint32_t a16_push_px = 0x8013F7F4, a16_push_nx = 0x8013F80C, a16_push_pz = 0x8013F824;
constexpr uint32_t a16_push_nz = 0x8013F83C, a16_push_away = 0x8013F854;
constexpr uint32_t a16_push_away_resume = 0x8013F89C;   // after res_normalize_vector
constexpr uint32_t a16_push_alloc = 0x8013F8CC;     // after res_alloc_body: the body's first entry

// ---- overlay data ----
constexpr uint32_t ov16_state_table = 0x8013F950;   // 10 u32
constexpr uint32_t a16_state_count = 10;
constexpr uint32_t ov16_push_case_table = 0x8013F978;   // 5 u32
constexpr uint32_t ov16_trail_table = 0x8013F990;   // handed to res_emit_from_table
constexpr uint32_t ov16_effect_defs = 0x8013F998;   // 84-byte res_emit_effect definitions
constexpr uint32_t ov16_effect_def_size = 84;
constexpr uint32_t ov16_effect_list = 0x8013FB90;   // 4 x ov16_effect_rec
constexpr uint32_t ov16_effect_count = 4;
constexpr uint32_t ov16_model_points = 0x8013FC50;  // 5 x 12 bytes
constexpr uint32_t ov16_model_point_size = 12;
constexpr uint32_t ov16_model_point_count = 5;

// ov16_effect_rec, 48 bytes: a moving effect with a head and a tail.
namespace ov16_effect_rec {
constexpr uint32_t size = 48;
constexpr int16_t body = 0x00;        // u32: body_rec linked in the last flight frame, 0 = none
constexpr int16_t head = 0x04;        // s16 x, y, z + 2 bytes
constexpr int16_t tail = 0x0C;        // s16 x, y, z + 2 bytes
constexpr int16_t owner = 0x14;       // u32: the owning actor_rec
constexpr int16_t state = 0x18;       // u8: 0 free, 1 launch pending, 2 flight, 3 fading
constexpr int16_t size_ = 0x1A;       // s8: size handed to res_emit_from_table
constexpr int16_t fade = 0x1C;        // u16: fading frames left
constexpr int16_t age = 0x1E;         // u16: flight frames so far
constexpr int16_t origin = 0x20;      // u32: address of the 8-byte start point
constexpr int16_t vel = 0x24;         // s16 x, y, z step + 2 bytes
constexpr int16_t sound_id = 0x2C;    // u32
}  // namespace ov16_effect_rec

// Entries of ov16_model_points: s16 x, y, z world point, then the two keys of the point.
namespace ov16_point {
constexpr int16_t key_a = 0x08;
constexpr int16_t key_b = 0x0A;
}  // namespace ov16_point

// ---- the kind's fields and numbers ----
constexpr uint32_t a16_target2 = 0xC2;              // s16 x, y, z: start point of the second record
constexpr uint32_t a16_home_y = 0x9C;               // s16: the base height (actor_rec.home y)
constexpr uint32_t a16_hits = 20;                   // actor_rec.hit_timer after the set-up
constexpr uint32_t a16_effect_sound = 143;          // the records' launch sound
constexpr uint32_t a16_near = 0x800;                // res_test_player_near's distance
constexpr uint32_t a16_glide_limit = 90;
constexpr uint32_t a16_box_sound = 102;

}  // namespace area16
