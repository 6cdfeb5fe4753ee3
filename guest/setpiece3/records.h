// The set-piece mode of setpiece3 keeps its whole state and parameter data in the overlay's
// own data, which follows the code from guest 0x80141C50 (to 0x80142B53) and comes into guest
// RAM with it, with one jump table after the last routine (0x80142CD0). These are the mode's
// records and tables at their fixed guest addresses, with their fields as byte offsets, and the
// overlay data handed to resident routines. Nothing is allocated: the records live as long as
// the overlay is loaded; one byte of 0 marks a free pool slot.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- overlay data and working records, in address order ----
constexpr uint32_t gv_sp3_early_phase_table = 0x80141C50;  // 19 u32: case pc of phases 1..19, by phase - 1
constexpr uint32_t sp3_early_phases = 19;
constexpr uint32_t gv_sp3_phase_table = 0x80141CA0;        // 6 u32: case pc of phases 20..25, by phase - 20
constexpr uint32_t sp3_late_phases = 6;
constexpr uint32_t gv_sp3_spots = 0x80141CC0;              // 8 x {s16 x, y, z, 2 bytes not read}: placement points
constexpr uint32_t sp3_spot_count = 8;
constexpr uint32_t sp3_spot_size = 8;
constexpr uint32_t sp3_spot(uint32_t n) { return gv_sp3_spots + sp3_spot_size * n; }
constexpr uint32_t gv_sp3_pulse_tick = 0x80141D00;         // u32: tint-pulse counter of the model pass
constexpr uint32_t gv_sp3_fx_params = 0x80141F88;          // parameter block of res_spawn_effect_group
constexpr uint32_t gv_sp3_emit_defs = 0x80141FB0;          // ten 84-byte effect definitions for res_emit_effect
constexpr uint32_t sp3_emit_def_size = 84;
constexpr uint32_t sp3_emit_def(uint32_t k) { return gv_sp3_emit_defs + sp3_emit_def_size * k; }
constexpr uint32_t sp3_bomb_impact_def = sp3_emit_def(0);  // 0x80141FB0
constexpr uint32_t sp3_bomb_flare_defs = sp3_emit_def(1);  // 0x80142004, 0x80142058: by sp3_bomb_rec.flare_def
constexpr uint32_t sp3_shot_burst_def = sp3_emit_def(7);   // 0x801421FC
constexpr uint32_t sp3_closing_defs = sp3_emit_def(8);     // 0x80142250, 0x801422A4: the closing bursts
constexpr uint32_t gv_sp3_cut_offsets = 0x801422F8;        // 3 x {s16 x, y, z, 2 bytes}: eye offsets of the cuts
constexpr uint32_t sp3_cut_offset_size = 8;
constexpr uint32_t gv_sp3_target = 0x80142310;             // s16 x, y, z (+ a halfword kept): effect point, phases 1..19
constexpr uint32_t gv_sp3_fx_point = 0x80142318;           // s16 x, y, z (+ a halfword kept): effect point, phases 20..
constexpr uint32_t gv_sp3_ctl = 0x80142320;                // sp3_ctl_rec (16 bytes)
constexpr uint32_t gv_sp3_pack_models = 0x80142330;        // u32 per pack entry: model data of entry n at +4n
constexpr uint32_t gv_sp3_pack_anims = 0x80142334;         // u32 per pack entry: animation block of entry n at +4n
constexpr uint32_t gv_sp3_obj = 0x80142338;                // the central object, one sp3_obj_rec
constexpr uint32_t gv_sp3_particles = 0x801423D8;          // 80 particles of the scene library (12 bytes)
constexpr uint32_t sp3_particle_count = 80;
constexpr uint32_t sp3_particle_size = 12;
constexpr uint32_t sp3_particle_life = 10;                 // u8 within a particle: 0 = free
constexpr uint32_t gv_sp3_sound_handle = 0x80142798;       // s32: handle of the mode's looping sound, -1 = none
constexpr uint32_t gv_sp3_bomb = 0x801427A0;               // one sp3_bomb_rec
constexpr uint32_t gv_sp3_streaks = 0x801427C0;            // 32 sp3_streak_rec
constexpr uint32_t sp3_streak_count = 32;
constexpr uint32_t gv_sp3_shots = 0x80142940;              // 4 sp3_shot_rec
constexpr uint32_t sp3_shot_count = 4;
constexpr uint32_t gv_sp3_shards = 0x801429C0;             // 32 sp3_shard_rec
constexpr uint32_t sp3_shard_count = 32;
constexpr uint32_t gv_sp3_step_table = 0x80142CD0;         // 6 u32: case pc of task steps 0..5

// ---- sp3_ctl_rec: the control block at gv_sp3_ctl ----
struct sp3_ctl_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t gate = 0x00;          // u8: non-zero while the intro holds the phase machine
    static constexpr uint32_t phase = 0x01;         // u8: 1..19 first form, 20..26 second form
    static constexpr uint32_t launch_cue = 0x02;    // u8: 1 = the next throw plays sound 178
    static constexpr uint32_t show_dead = 0x03;     // u8: non-zero = keep animating the fallen object
    static constexpr uint32_t countdown = 0x04;     // s32: frame counter of phases 2, 3, 4, 11, 12, 13
    static constexpr uint32_t end_seq = 0x08;       // u8: non-zero once the closing sequence has started
    static constexpr uint32_t end_stage = 0x09;     // u8: bursts of the closing sequence still to come
    static constexpr uint32_t end_timer = 0x0A;     // u16: frame timer of the closing sequence
    static constexpr uint32_t end_squash = 0x0C;    // u16: frames since the final burst
    static constexpr uint32_t spiral_count = 0x0E;  // u16: frames left of the intro spiral
};

// ---- sp3_obj_rec: the central object (160 bytes), the resident actor layout where resident
// routines see it: the collision body is embedded at +0x24 ----
struct sp3_obj_rec {
    static constexpr uint32_t size = 160;
    static constexpr uint32_t color_block = 0x00;     // u32: colour block of the colour draw route
    static constexpr uint32_t model_data = 0x08;      // u32: model data word of the colour draw route
    static constexpr uint32_t matrix = 0x14;          // u32: the object's matrix_rec
    static constexpr uint32_t anim_table_end = 0x18;  // u32: just past the animation table in the pack
    static constexpr uint32_t body = 0x24;            // embedded body_rec
    static constexpr uint32_t pos = 0x24;             // s32 x, y, z
    static constexpr uint32_t pos_x = 0x24;
    static constexpr uint32_t pos_y = 0x28;
    static constexpr uint32_t pos_z = 0x2C;
    static constexpr uint32_t radius = 0x44;          // s16: collision radius
    static constexpr uint32_t height = 0x46;          // s16: collision height
    static constexpr uint32_t hit_class = 0x48;       // u16 x 2: the body's class words
    static constexpr uint32_t link = 0x50;            // u32: link word; bits 28-31 the kind in contact (0xB hit), 0-11 its id
    static constexpr uint32_t anim_frame = 0x5C;      // u16: current animation frame
    static constexpr uint32_t facing = 0x60;          // s16 x, y, z 4.12: the direction the object faces
    static constexpr uint32_t facing_x = 0x60;
    static constexpr uint32_t facing_y = 0x62;
    static constexpr uint32_t facing_z = 0x64;
    static constexpr uint32_t anim_table = 0x74;      // u32: 4-byte entries {u16 first, u16 last} by action
    static constexpr uint32_t action = 0x78;          // u16: current action
    static constexpr uint32_t anim_playing = 0x7A;    // u8: 1 from an action's start until its last frame
    static constexpr uint32_t anim_hold = 0x7B;       // u8: 1 = stay on the last frame, else wrap
    static constexpr uint32_t alive = 0x7C;           // u8: 1 while the object is in play
    static constexpr uint32_t hits = 0x7E;            // u8: hit points left
    static constexpr uint32_t vel = 0x80;             // s16 x, y, z: velocity per frame
    static constexpr uint32_t vel_x = 0x80;
    static constexpr uint32_t vel_y = 0x82;
    static constexpr uint32_t vel_z = 0x84;
    static constexpr uint32_t bob_angle = 0x86;       // s16: angle of the vertical bob
    static constexpr uint32_t last_spot = 0x88;       // u8: gv_sp3_spots entry last used
    static constexpr uint32_t teleport_armed = 0x89;  // u8: non-zero = the idle phase counts down to a teleport
    static constexpr uint32_t teleport_wait = 0x8A;   // s16: frames before the armed teleport
    static constexpr uint32_t tick = 0x8C;            // u8: frame counter of the roaming phase
    static constexpr uint32_t timer = 0x8E;           // s16: countdown of the late phases
    static constexpr uint32_t guard = 0x90;           // u16: frames during which contacts are ignored
    static constexpr uint32_t shield = 0x92;          // s16: shield points, 0 = none
    static constexpr uint32_t waypoint = 0x94;        // s16 x, y, z: roaming target point
    static constexpr uint32_t waypoint_x = 0x94;
    static constexpr uint32_t waypoint_y = 0x96;
    static constexpr uint32_t waypoint_z = 0x98;
    static constexpr uint32_t push = 0x9C;            // s16 x, z: knock-back velocity
    static constexpr uint32_t push_x = 0x9C;
    static constexpr uint32_t push_z = 0x9E;
};
constexpr uint32_t sp3_obj_body = gv_sp3_obj + sp3_obj_rec::body;              // 0x8014235C
constexpr uint32_t sp3_obj_anim_table = gv_sp3_obj + sp3_obj_rec::anim_table;  // 0x801423AC

// ---- sp3_bomb_rec: the bomb (28 bytes) ----
struct sp3_bomb_rec {
    static constexpr uint32_t size = 28;
    static constexpr uint32_t body = 0x00;         // u32: this frame's collision body, 0 = none
    static constexpr uint32_t pos = 0x04;          // s16 x, y, z
    static constexpr uint32_t pos_x = 0x04;
    static constexpr uint32_t pos_y = 0x06;
    static constexpr uint32_t pos_z = 0x08;
    static constexpr uint32_t state = 0x0A;        // u8: 0 free
    static constexpr uint32_t timer = 0x0B;        // u8
    static constexpr uint32_t launch_pt = 0x0C;    // 8 bytes: s16 x, y, z and a fourth halfword
    static constexpr uint32_t dir = 0x14;          // s16 x, y, z
    static constexpr uint32_t flare_def = 0x1A;    // u8: which flare definition
};

// ---- sp3_streak_rec: a converging streak (12 bytes) ----
struct sp3_streak_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z
    static constexpr uint32_t life = 0x06;         // u8: 0 = idle
    static constexpr uint32_t kind = 0x07;         // u8
    static constexpr uint32_t delay = 0x08;        // u8
    static constexpr uint32_t focus_dy = 0x0A;     // s16
};
constexpr uint32_t sp3_streak(uint32_t n) { return gv_sp3_streaks + sp3_streak_rec::size * n; }

// ---- sp3_shot_rec: a shot (32 bytes) ----
struct sp3_shot_rec {
    static constexpr uint32_t stride = 32;         // bytes per shot (`size` is a field)
    static constexpr uint32_t body = 0x00;         // u32: this frame's collision body, 0 = none
    static constexpr uint32_t pos = 0x04;          // s16 x, y, z
    static constexpr uint32_t pos_x = 0x04;
    static constexpr uint32_t pos_y = 0x06;
    static constexpr uint32_t pos_z = 0x08;
    static constexpr uint32_t age = 0x0A;          // u8
    static constexpr uint32_t state = 0x0B;        // u8: 0 free
    static constexpr uint32_t vel = 0x0C;          // s16 x, y, z
    static constexpr uint32_t vel_x = 0x0C;
    static constexpr uint32_t vel_y = 0x0E;
    static constexpr uint32_t vel_z = 0x10;
    static constexpr uint32_t size = 0x12;         // s16: drawn size
    static constexpr uint32_t bob_angle = 0x14;    // s32
    static constexpr uint32_t orbit_angle = 0x18;  // s32
    static constexpr uint32_t orbit_rate = 0x1C;   // s16
    static constexpr uint32_t shade = 0x1E;        // u8
};
constexpr uint32_t sp3_shot(uint32_t n) { return gv_sp3_shots + sp3_shot_rec::stride * n; }

// ---- sp3_shard_rec: a shield shard (12 bytes) ----
struct sp3_shard_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z
    static constexpr uint32_t pos_x = 0x00;
    static constexpr uint32_t pos_y = 0x02;
    static constexpr uint32_t pos_z = 0x04;
    static constexpr uint32_t floor_y = 0x06;      // s16
    static constexpr uint32_t vel = 0x08;          // s8 x, y, z
    static constexpr uint32_t life = 0x0B;         // u8: 0 = free
};
constexpr uint32_t sp3_shard(uint32_t n) { return gv_sp3_shards + sp3_shard_rec::size * n; }
