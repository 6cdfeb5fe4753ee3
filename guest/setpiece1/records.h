// The set-piece mode of setpiece1 keeps its whole state in the overlay's own data, which
// follows the code from guest 0x80143C48 and comes into guest RAM with it. These are the
// mode's records and tables at their fixed guest addresses, with their fields as byte
// offsets, and the overlay data blocks handed to resident routines. Nothing is allocated:
// the records live as long as the overlay is loaded; a busy byte of 0 marks a free table
// entry, and emptying a table clears only that byte.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- address map of the mode's records, in address order; each area ends where the next begins ----
constexpr uint32_t gv_stage_pack_models = 0x80144410;  // 10 u32: pack base + model_off of pack entry n
constexpr uint32_t gv_stage_pack_anims = 0x80144438;   // 10 u32: pack base + anim_off of pack entry n
constexpr uint32_t stage_pack_slots = 10;              // slots of each pointer table (entries 0..8 are bound)
constexpr uint32_t gv_stage_objs = 0x80144460;         // 7 stage_obj_rec; object i is bound to pack entry i
constexpr uint32_t stage_obj_count = 7;
constexpr uint32_t gv_stage_units = 0x80144888;        // 2 stage_unit_rec; unit k is paired with object 3 + k
constexpr uint32_t stage_unit_count = 2;
constexpr uint32_t sp_core = 0x80144978;               // stage_obj_rec layout: the body of the second part of the fight
constexpr uint32_t sp_core_weakpoint = 0x80144A10;     // stage_obj_rec layout: its weak point (only the embedded body is used)
constexpr uint32_t gv_stage_figures = 0x80144AA8;      // 2 stage_figure_rec (0x80144AA8, 0x80144B48)
constexpr uint32_t stage_figure_count = 2;
constexpr uint32_t seq_ctl = 0x80144BE8;            // the seq_ctl_rec control block (48 bytes)
constexpr uint32_t gv_stage_particles = 0x80144C18;    // 80 stage_particle_rec
constexpr uint32_t stage_particle_count = 80;
constexpr uint32_t gv_stage_effects = 0x80144FD8;      // 32 stage_effect_rec (sparks)
constexpr uint32_t stage_effect_count = 32;
constexpr uint32_t gv_stage_trails = 0x801451D8;       // ring of 16 stage_trail_rec
constexpr uint32_t stage_trail_count = 16;
constexpr uint32_t gv_stage_trail_next = 0x801452D8;   // u8: next ring slot to fill (7 unused bytes follow)
constexpr uint32_t gv_stage_shots = 0x801452E0;        // 4 stage_shot_rec
constexpr uint32_t stage_shot_count = 4;
constexpr uint32_t gv_stage_debris = 0x80145390;       // 8 stage_debris_rec (last byte 0x8014542F)
constexpr uint32_t stage_debris_count = 8;
constexpr uint32_t sp_breakables = 0x80145430;         // 3 sp_breakable_rec, indexed by the sector 0..2
constexpr uint32_t sp_breakable_count = 3;
constexpr uint32_t sp_debris = 0x80145458;             // 12 sp_debris_rec
constexpr uint32_t sp_debris_count = 12;

// ---- overlay data handed to resident routines (contents come with the overlay) ----
constexpr uint32_t gv_stage_figure_flash_scale = 0x80143C50;  // 16-byte scale block of the tinted figure draw
constexpr uint32_t gv_stage_figure_cases = 0x80143C60;        // 7 guest pcs: case blocks of the figure step machine
constexpr uint32_t gv_stage_burst_point = 0x80143C7C;        // 8-byte point: s16 x, y, z and a fourth halfword
constexpr uint32_t gv_stage_seq_cases = 0x80143C88;          // 15 guest pcs: handlers of the main sequencer's states
constexpr uint32_t stage_seq_states = 15;
constexpr uint32_t gv_stage_obj_scale = 0x80143D00;           // three s32 4.12 factors: scale of the object draw
constexpr uint32_t gv_stage_group_params = 0x80143F00;        // parameter block for res_spawn_effect_group
constexpr uint32_t gv_stage_burst_effect = 0x80143F18;        // 84-byte effect definition of the bursts and of the core's opening
constexpr uint32_t gv_stage_effect_defs = 0x80143F6C;         // 84-byte effect definitions for res_emit_effect
constexpr uint32_t stage_effect_def_size = 84;
constexpr uint32_t stage_effect_def(uint32_t n) { return gv_stage_effect_defs + stage_effect_def_size * n; }
constexpr uint32_t gv_stage_blast_mark = 0x8014436C;          // effect definition of res_emit_effect_at (the blast)
constexpr uint32_t gv_stage_glow_mark = 0x80144378;           // effect definition of res_emit_effect_at (the glow)
constexpr uint32_t gv_stage_shot_trails = 0x8014435C;         // 8-byte entries indexed by stage_shot_rec.kind
constexpr uint32_t stage_shot_trail_size = 8;
constexpr uint32_t gv_stage_figure_scale = 0x80144384;        // scale block of the plain figure draw
constexpr uint32_t gv_stage_core_scale = 0x80144394;          // three s32 4.12 factors: scale of the core draw
constexpr uint32_t sp_debris_model_ids = 0x801443A4;          // 12 u8: scene model entry of each fragment
constexpr uint32_t sp_debris_homes = 0x801443B0;              // 12 x 8 bytes: s16 x, y, z and a copied halfword
constexpr uint32_t seq2_state_cases = 0x80143CC8;             // 11 guest pcs: handlers of the second sequencer
constexpr uint32_t gv_stage_core_hit_fx = 0x80144014;         // effect definition: a hit on the weak point
constexpr uint32_t gv_stage_landing_fx = 0x80144068;          // effect definition: a fragment lands (definition 3)
constexpr uint32_t gv_stage_strike_fx = 0x801441B8;           // effect definition: a breakable is struck
constexpr uint32_t gv_stage_final_column_fx = 0x801442B4;     // effect definitions of the final burst
constexpr uint32_t gv_stage_final_burst_fx = 0x80144308;
constexpr uint32_t exit_step_cases = 0x80145960;              // 6 guest pcs: branches of the scene-exit task

// ---- stage_obj_rec: a scene object (resident model_rec layout, a body_rec embedded at +0x24) ----
struct stage_obj_rec {
    static constexpr uint32_t size = 152;
    static constexpr uint32_t color_block = 0x00;  // u32: colour block (u16 count at +0x08, colour words from +0x0C)
    static constexpr uint32_t part_data = 0x08;    // u32: handed to the resident scene-part drawer
    static constexpr uint32_t model_points = 0x10; // u32: model point data (s16 vectors at +0x50, +0x340, +0x480)
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec
    static constexpr uint32_t model = 0x18;        // u32: frame data of the bound pack entry
    static constexpr uint32_t body = 0x24;         // the embedded body_rec, starting with the position
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (+0x24, +0x28, +0x2C)
    static constexpr uint32_t pos_x = 0x24;
    static constexpr uint32_t pos_y = 0x28;
    static constexpr uint32_t pos_z = 0x2C;
    static constexpr uint32_t radius = 0x44;       // s16: body radius
    static constexpr uint32_t height = 0x46;       // s16: body height
    static constexpr uint32_t class_a = 0x48;      // u16: the body's first class word
    static constexpr uint32_t class_b = 0x4A;      // u16: the body's second class word
    static constexpr uint32_t link = 0x50;         // u32: the body's link word (bits 28-31 contact kind, 0-11 its id)
    static constexpr uint32_t anim_frame = 0x5C;   // u16: model animation frame drawn
    static constexpr uint32_t facing = 0x60;       // s16 x, y, z: 4.12 direction the model's rotation is built from
    static constexpr uint32_t facing_x = 0x60;
    static constexpr uint32_t facing_y = 0x62;
    static constexpr uint32_t facing_z = 0x64;
    static constexpr uint32_t anchor_a = 0x74;     // 8-byte point: s16 x, y, z and a fourth halfword
    static constexpr uint32_t anchor_b = 0x7C;     // 8-byte point
    static constexpr uint32_t anim_table = 0x84;   // u32: animation entry 0 of the bound pack entry
    static constexpr uint32_t word_88 = 0x88;      // u32: 0 at start
    static constexpr uint32_t status = 0x8C;       // u8: 1 standing, 2 in flight, 0 down
    static constexpr uint32_t byte_8d = 0x8D;      // u8: 0 at start
    static constexpr uint32_t hits_left = 0x8E;    // u8: hits the object still takes
    static constexpr uint32_t hits_full = 0x8F;    // u8: start value of hits_left
    static constexpr uint32_t fly_vel = 0x90;      // s16 x, y, z (and a fourth halfword): launch velocity
    static constexpr uint32_t fall_time = 0x96;    // u16: frames since the fall started
};
constexpr uint8_t stage_obj_standing = 1;
constexpr uint8_t stage_obj_flying = 2;
constexpr uint8_t stage_obj_down = 0;
constexpr uint32_t stage_obj(uint32_t i) { return gv_stage_objs + stage_obj_rec::size * i; }

// ---- stage_unit_rec: one of the two units beside objects 3 and 4 (a body_rec embedded at +0x24) ----
struct stage_unit_rec {
    static constexpr uint32_t size = 120;
    static constexpr uint32_t body = 0x24;         // the embedded body_rec
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t radius = 0x44;       // s16
    static constexpr uint32_t height = 0x46;       // s16
    static constexpr uint32_t class_a = 0x48;      // u16
    static constexpr uint32_t class_b = 0x4A;      // u16
    static constexpr uint32_t link = 0x50;         // u32: the body's link word; contact kind 0xB = struck
    static constexpr uint32_t point = 0x70;        // s16 x, y, z (+0x70, +0x72, +0x74)
    static constexpr uint32_t point_x = 0x70;
    static constexpr uint32_t point_y = 0x72;
    static constexpr uint32_t point_z = 0x74;
};
constexpr uint32_t stage_unit(uint32_t k) { return gv_stage_units + stage_unit_rec::size * k; }

// ---- stage_figure_rec: one of the two animated figures (model_rec layout in its first part) ----
struct stage_figure_rec {
    static constexpr uint32_t size = 160;
    static constexpr uint32_t matrix = 0x14;       // u32: as stage_obj_rec.matrix
    static constexpr uint32_t model = 0x18;        // u32: frame data of pack entry 8
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t anim_frame = 0x5C;   // u16: current frame
    static constexpr uint32_t facing = 0x60;       // s16 x, y, z: 4.12 unit vector toward the player
    static constexpr uint32_t aim_base = 0x74;     // s16 x, y, z: position copied after the facing update
    static constexpr uint32_t aim_tip = 0x7C;      // s16 x, y, z: aim_base + facing / 64
    static constexpr uint32_t fx_point = 0x84;     // s16 x, y, z: position copied at the start of every step
    static constexpr uint32_t anim_table = 0x8C;   // u32: animation entry 0 of pack entry 8
    static constexpr uint32_t anim = 0x90;         // u16: current animation index
    static constexpr uint32_t state = 0x92;        // u8: state 0..6 of the figure step machine
    static constexpr uint32_t offscreen = 0x93;    // u8: 1 when the last plain draw was culled
    static constexpr uint32_t drift = 0x94;        // s16 x, y, z: drift velocity of the hover state
    static constexpr uint32_t home_x = 0x9A;       // s16: x of the home point (-526 / 526 at start)
    static constexpr uint32_t timer = 0x9C;        // u16: frames in the current state
};
constexpr uint32_t stage_figure(uint32_t k) { return gv_stage_figures + stage_figure_rec::size * k; }

// ---- seq_ctl_rec: the sequencer control block (seq_ctl, 48 bytes) ----
struct seq_ctl_rec {
    static constexpr uint32_t size = 48;
    static constexpr uint32_t anim = 0x00;         // u16: animation being played (index into anim_table)
    static constexpr uint32_t anim_frame = 0x04;   // u16: current frame of that animation
    static constexpr uint32_t anim_running = 0x06; // u8: 1 from an animation's start until its last frame
    static constexpr uint32_t anim_hold = 0x07;    // u8: 1 = stay on the last frame, else wrap
    static constexpr uint32_t anim_table = 0x08;   // u32: the animation table in use
    static constexpr uint32_t state = 0x0C;        // u8: state of the sequencer that runs
    static constexpr uint32_t hit_cooldown = 0x0D; // u8: frames during which strikes are not taken
    static constexpr uint32_t hold = 0x0E;         // u8: 1 until the fight starts
    static constexpr uint32_t mode = 0x0F;         // u8: 0 first part of the fight, 1 second part
    static constexpr uint32_t timer = 0x10;        // s16: frame timer of the current state
    static constexpr uint32_t frame_tick = 0x12;   // u16: +1 every sequencer frame
    static constexpr uint32_t recoil_step = 0x14;  // s8: displacement of the recoil wave (0 = none)
    static constexpr uint32_t recoil_accel = 0x15; // s8: change of recoil_step per step
    static constexpr uint32_t recoil_axis = 0x16;  // u8: 0 = the wave moves pos z, else pos y
    static constexpr uint32_t active_slot = 0x17;  // u8: which of objects 3 and 4 is active
    static constexpr uint32_t active_part = 0x18;  // u32: address of that object
    static constexpr uint32_t flash_timer = 0x1C;  // u8: frames of hit flash left
    static constexpr uint32_t flash_kind = 0x1D;   // u8: tint formula of the flash (0 or 1)
    static constexpr uint32_t last_pattern = 0x1E; // u8: attack pattern chosen last
    static constexpr uint32_t cue_sent = 0x1F;     // u8: 1 once the scene query was issued in this pattern
    static constexpr uint32_t core_hidden = 0x20;  // u8
    static constexpr uint32_t repeat_left = 0x21;  // u8
    static constexpr uint32_t fade_level = 0x22;   // u16: level of the closing white flash
    static constexpr uint32_t clut_timer = 0x24;   // u16: frames of fast palette cycling left
    static constexpr uint32_t push_timer = 0x26;   // u16: frames of player push-back left
    static constexpr uint32_t push = 0x28;         // s16 x, y, z: per-frame push of the player
};

// ---- stage_particle_rec: one particle of a burst (12 bytes; the scene library steps them) ----
struct stage_particle_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z
    static constexpr uint32_t vel_y = 0x06;        // s16
    static constexpr uint32_t vel_x = 0x08;        // s8
    static constexpr uint32_t vel_z = 0x09;        // s8
    static constexpr uint32_t life = 0x0A;         // u8: frames of life left; 0 = free (busy byte)
};

// ---- stage_effect_rec: a spark (16 bytes) ----
struct stage_effect_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z: head position
    static constexpr uint32_t life = 0x06;         // u8: frames of life left; 0 = free (busy byte)
    static constexpr uint32_t delay = 0x07;        // u8: frames before the spark moves and is drawn
    static constexpr uint32_t vel = 0x08;          // s16 x, y, z: per-frame step of the head
};

// ---- stage_trail_rec: a trail of the ring gv_stage_trails (16 bytes) ----
struct stage_trail_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t point = 0x00;        // 8-byte point: the fixed end
    static constexpr uint32_t target = 0x08;       // u32: address of the moving end point (8 bytes)
    static constexpr uint32_t count = 0x0C;        // u8: points of the next step; 0 = free (busy byte)
    static constexpr uint32_t filled = 0x0D;       // u8: 1 when filled; not read
    static constexpr uint32_t seed = 0x0E;         // u16: start of the jitter sequence
};

// ---- stage_shot_rec: a shot (44 bytes) ----
struct stage_shot_rec {
    static constexpr uint32_t size = 44;
    static constexpr uint32_t body = 0x00;         // u32: collision body of the last flight step (0 = none)
    static constexpr uint32_t head = 0x04;         // 8-byte point
    static constexpr uint32_t tail = 0x0C;         // 8-byte point
    static constexpr uint32_t state = 0x14;        // u8: 0 free (busy byte), 1 flash, 2 flight, 3 fade-out
    static constexpr uint32_t kind = 0x15;         // u8: 0 the sequencers' shots, 1 the figures'
    static constexpr uint32_t width = 0x16;        // s8: trail width
    static constexpr uint32_t timer = 0x18;        // u16
    static constexpr uint32_t flight_time = 0x1A;  // u16: +1 per flight step; the flight ends at 32
    static constexpr uint32_t rear = 0x1C;         // u32: address of the launching object's anchor_a
    static constexpr uint32_t origin = 0x20;       // u32: address of the launching object's anchor_b
    static constexpr uint32_t vel = 0x24;          // s16 x, y, z: per-step velocity
};

// ---- stage_debris_rec: a piece of debris (20 bytes) ----
struct stage_debris_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t body = 0x00;         // u32: collision body of the current frame (0 = none)
    static constexpr uint32_t pos = 0x04;          // s16 x, y, z
    static constexpr uint32_t state = 0x0A;        // u8: 0 free (busy byte), 1 rising, 2 falling, 3 landed
    static constexpr uint32_t vel = 0x0C;          // s16 x, y, z: per-frame velocity
    static constexpr uint32_t timer = 0x12;        // u16: frames left in the landed state
};

// ---- sp_breakable_rec: one of the three breakable objects of the second part (12 bytes) ----
struct sp_breakable_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z: centre of its effects
    static constexpr uint32_t pos_x = 0x00;
    static constexpr uint32_t pos_y = 0x02;
    static constexpr uint32_t pos_z = 0x04;
    static constexpr uint32_t state = 0x08;        // u8: 0 broken, 1 ready, 2 hit, 3 returning
    static constexpr uint32_t count = 0x09;        // u8: frames left in states 2 and 3
    static constexpr uint32_t wait = 0x0A;         // u8: frames left in state 0
};
constexpr uint8_t sp_breakable_broken = 0;
constexpr uint8_t sp_breakable_ready = 1;
constexpr uint8_t sp_breakable_hit = 2;
constexpr uint8_t sp_breakable_returning = 3;
constexpr uint32_t sp_breakable(uint32_t i) { return sp_breakables + sp_breakable_rec::size * i; }

// ---- sp_debris_rec: a debris fragment of a breakable object (44 bytes) ----
struct sp_debris_rec {
    static constexpr uint32_t size = 44;
    static constexpr uint32_t model = 0x00;        // u32: the fragment's gv_scene_models entry
    static constexpr uint32_t pos = 0x04;          // s16 x, y, z
    static constexpr uint32_t active = 0x0A;       // u8: non-zero while it flies
    static constexpr uint32_t vel = 0x0C;          // s16 x, y, z
    static constexpr uint32_t rot = 0x14;          // s16 x, y, z: angles, 4096 per turn
    static constexpr uint32_t spin = 0x1C;         // s16 x, y, z: added to rot every frame
    static constexpr uint32_t home = 0x24;         // s16 x, y, z and a copied halfword: launch point
};
constexpr uint32_t sp_debris_frag(uint32_t k) { return sp_debris + sp_debris_rec::size * k; }
