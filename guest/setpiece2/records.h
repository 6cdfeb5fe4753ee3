// The set-piece mode of setpiece2 keeps its whole state and parameter data in the overlay's
// own data, which follows the code from guest 0x80143250 (to the end of sp2_bombs, 5068
// bytes) and comes into guest RAM with it. These are the mode's records and tables at their
// fixed guest addresses, with their fields as byte offsets, and the overlay data handed to
// resident routines. Nothing is allocated: the records live as long as the overlay is loaded;
// a state byte of 0 marks a free table entry. The main sequencer and the mode's other routines
// share every layout here.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- overlay data that comes with the image (read only), in address order ----
constexpr uint32_t sp2_chunk_scale = 0x80143250;     // four words: s32 4.12 x, y, z scale of the chunk model, a fourth word
constexpr uint32_t sp2_bomb_scale = 0x80143260;      // four words: s32 4.12 x, y, z scale of the bomb model, a fourth word
constexpr uint32_t gv_sp2_state_table = 0x80143270;  // 24 u32: code address of the main sequencer per state 0..23
constexpr uint32_t sp2_states = 24;
constexpr uint32_t sp2_group_params = 0x80143718;    // parameter block of every res_spawn_effect_group of the mode
constexpr uint32_t sp2_effect_defs = 0x80143754;     // ten 84-byte effect definitions for res_emit_effect
constexpr uint32_t sp2_effect_def_size = 84;
constexpr uint32_t sp2_effect_def(uint32_t k) { return sp2_effect_defs + sp2_effect_def_size * k; }
constexpr uint32_t sp2_piece_burst_def = sp2_effect_def(4);  // 0x801438A4: the mine burst
constexpr uint32_t sp2_bomb_defs = sp2_effect_def(8);        // 0x801439F4, 0x80143A48: the bomb burst
constexpr uint32_t sp2_spark_colours = 0x80143A9C;   // 2 u32: GPU colour of a streak per sp2_spark_rec.colour
constexpr uint32_t sp2_fragment_vels = 0x80143AA4;   // 4 x 8 bytes: s16 vx, vy, vz and an unused halfword
constexpr uint32_t sp2_fragment_vel_size = 8;
constexpr uint32_t gv_sp2_waypoints = 0x80143AC4;    // 5 x 8 bytes: the sequencer's attack points, s16 x, y, z, pad
constexpr uint32_t sp2_waypoint_count = 5;
constexpr uint32_t sp2_waypoint_size = 8;

// ---- the mode's working records, in address order ----
constexpr uint32_t sp2_pieces = 0x80143AF0;          // 4 sp2_piece_rec: the hovering mines
constexpr uint32_t sp2_piece_count = 4;
constexpr uint32_t sp2_model_blocks = 0x80143D50;    // 4 u32: address of pack entry i's model block
constexpr uint32_t sp2_anim_blocks = 0x80143D60;     // 4 u32: address of pack entry i's animation block
constexpr uint32_t sp2_objects = 0x80143D70;         // 2 sp2_object_rec: the main object, then its ground shadow
constexpr uint32_t sp2_object_count = 2;
constexpr uint32_t sp2_ctrl = 0x80143EF8;            // the sp2_ctrl_rec control block (16 bytes)
constexpr uint32_t sp2_particles = 0x80143F08;       // 80 sp2_particle_rec of the scene library
constexpr uint32_t sp2_particle_count = 80;
constexpr uint32_t sp2_loop_sound_a = 0x801442C8;    // s32: handle of looping-sound slot A, -1 = none
constexpr uint32_t sp2_loop_sound_b = 0x801442CC;    // s32: handle of looping-sound slot B, -1 = none
constexpr uint32_t sp2_chunks = 0x801442D0;          // 8 sp2_chunk_rec: thrown chunks
constexpr uint32_t sp2_chunk_count = 8;
constexpr uint32_t sp2_sparks = 0x80144370;          // 32 sp2_spark_rec: converging sparks
constexpr uint32_t sp2_spark_count = 32;
constexpr uint32_t sp2_fragments = 0x80144570;       // 2 sp2_fragment_rec: thrown fragments
constexpr uint32_t sp2_fragment_count = 2;
constexpr uint32_t sp2_bombs = 0x80144598;           // 1 sp2_bomb_rec: the dropped bomb (the region ends after it)
constexpr uint32_t sp2_bomb_count = 1;

// The pack entry kind of the mode's main object: only such an entry gets a state, an
// animation and a collision body at initialisation.
constexpr uint16_t sp2_main_kind = 200;

// Colour words of the model drawing: 0 draws plain; the blink of the bomb and the mines; the
// pulse of the main object.
constexpr uint32_t sp2_blink_colour = 0x00141E80;
constexpr uint32_t sp2_pulse_colour = 0x00010000;

// Ground plane of the mode (y grows downward) and the height at which shadows are drawn.
constexpr int32_t sp2_ground_y = -4224;
constexpr int32_t sp2_shadow_y = -0x1010;

// ---- scratchpad vectors of the main sequencer's call (s16 x, y, z each, length 4096) ----
// The same words hold the camera goals (gv_sp_eye_goal, gv_sp_look_goal, gv_sp_player_pos)
// while the camera controller runs.
constexpr uint32_t gv_sp_to_player = 0x1F800000;     // horizontal direction from the main object to the player
constexpr uint32_t gv_sp_to_target = 0x1F800008;     // horizontal direction to sp2_object_rec.target
constexpr uint32_t gv_sp_to_target_y = 0x1F800010;   // vertical direction to the target's height

// ---- model-record head shared by sp2_object_rec, sp2_piece_rec and sp2_bomb_rec ----
// The resident model_rec layout (+0x00..+0x23 belong to the resident model routines), so the
// one model drawing of the mode draws any of them.
struct sp2_model_head {
    static constexpr uint32_t part_block = 0x00;   // u32: the model's part block
    static constexpr uint32_t model_word = 0x08;   // u32: handed to the part drawer
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec (built in place by the model drawing)
    static constexpr uint32_t pack_data = 0x18;    // u32: just past the record's animation table
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (+0x24, +0x28, +0x2C)
    static constexpr uint32_t pos_x = 0x24;
    static constexpr uint32_t pos_y = 0x28;
    static constexpr uint32_t pos_z = 0x2C;
    static constexpr uint32_t anim_frame = 0x5C;   // u16: animation frame
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z: 4.12 direction the rotation is built from; +0x66 pad
    static constexpr uint32_t dir_x = 0x60;
    static constexpr uint32_t dir_y = 0x62;
    static constexpr uint32_t dir_z = 0x64;
};

// ---- sp2_object_rec: the main object (entry 0) and its ground shadow (entry 1), 196 bytes ----
struct sp2_object_rec : sp2_model_head {
    static constexpr uint32_t size = 196;
    static constexpr uint32_t body = 0x24;         // embedded body_rec, entered into list 5 for a kind-200 entry
    static constexpr uint32_t radius = 0x44;       // s16: body radius (1250)
    static constexpr uint32_t height = 0x46;       // s16: body height (768)
    static constexpr uint32_t hit_class = 0x48;    // u16 x2: the body's class words (1, 0x8102)
    static constexpr uint32_t link = 0x50;         // u32: the body's link word; bits 28-31 the kind in contact, 0-11 its id
    static constexpr uint32_t word_70 = 0x70;      // u32 +0x70..+0x73: read whole to test the state and turning together
    static constexpr uint32_t state = 0x71;        // u8: the main sequencer's state 0..23 (8 after the fight starts)
    static constexpr uint32_t waypoint = 0x72;     // u8: index of the chosen waypoint
    static constexpr uint32_t turning = 0x73;      // u8: 1 while the facing has not come round to the goal
    static constexpr uint32_t anim_table = 0x74;   // u32: the 4-byte animation entries {u16 first, u16 last}
    static constexpr uint32_t anim = 0x78;         // u16: current animation number
    static constexpr uint32_t flag_7b = 0x7B;      // u8: homing shots still to launch
    static constexpr uint32_t orbit_angle = 0x7C;  // s32: heading angle of the circling flight, 0..4095
    static constexpr uint32_t orbit_step = 0x80;   // s32: change of orbit_angle per frame
    static constexpr uint32_t orbit_radius = 0x84; // s32: radius of the circling flight
    static constexpr uint32_t target = 0x88;       // s16 x, y, z and a pad: the point the object moves toward
    static constexpr uint32_t goal = 0x90;         // s16 x, y, z and a pad: the point the facing turns toward
    static constexpr uint32_t prev_facing = 0x98;  // 8 bytes: copy of dir made at the end of every sequencer frame
    static constexpr uint32_t work_a0 = 0xA0;      // s32: pitch angle 0..4095
    static constexpr uint32_t tilt = 0xA4;         // s32: roll about the model's x axis (entry 0 only), 4096 per turn
    static constexpr uint32_t turn_rate = 0xA8;    // s32: angle the facing turns per frame
    static constexpr uint32_t flag_ad = 0xAD;      // u8: 1 = the fight is over, the sequencer returns at once
    static constexpr uint32_t hit_timer = 0xAE;    // u8: frames of hit immunity
    static constexpr uint32_t phase = 0xAF;        // u8: hits still to take (6 at initialisation)
    static constexpr uint32_t trail = 0xB0;        // u16: frames of the twin trail still to run
    static constexpr uint32_t timer = 0xB2;        // u16: countdown of the current state (60 at initialisation)
    static constexpr uint32_t vel = 0xB4;          // s16 x, y, z: velocity per frame
    static constexpr uint32_t hidden = 0xBA;       // u8: non-zero = the model pass draws neither entry
    static constexpr uint32_t anim_new = 0xBB;     // u8: 1 while the animation has not come to its last frame
    static constexpr uint32_t frames = 0xBC;       // u32: frames since the current phase began (+1 per model pass)
    static constexpr uint32_t work = 0xC0;         // s32: state-specific word of the sequencer
};
constexpr uint32_t sp2_object(uint32_t i) { return sp2_objects + sp2_object_rec::size * i; }
constexpr uint32_t sp2_main_object = sp2_objects;        // entry 0: the main object
constexpr uint32_t sp2_shadow_object = sp2_object(1);    // entry 1: its ground shadow (0x80143E34)

// ---- sp2_piece_rec: a hovering mine, 152 bytes ----
struct sp2_piece_rec : sp2_model_head {
    static constexpr uint32_t size = 152;
    static constexpr uint32_t body = 0x24;         // embedded body_rec, entered into list 5 when the mine spawns
    static constexpr uint32_t radius = 0x44;       // s16: body radius (0x80)
    static constexpr uint32_t height = 0x46;       // s16: body height (0x80)
    static constexpr uint32_t hit_class = 0x48;    // u16 x2: the body's class words (1, 0x200)
    static constexpr uint32_t link = 0x50;         // u32: the body's link word; kind 11 in bits 28-31 = hit
    static constexpr uint32_t near_body = 0x70;    // u32: this frame's proximity body, or 0 (a body slot)
    static constexpr uint32_t marker = 0x74;       // s16 x, y, z: low halves of pos; the point marker and body point
    static constexpr uint32_t anim_table = 0x7C;   // u32: the 4-byte animation entries
    static constexpr uint32_t launched = 0x82;     // u8: roamer only, 1 once it has its random velocity
    static constexpr uint32_t kind = 0x83;         // u8: 0 seeker, 1 roamer
    static constexpr uint32_t state = 0x84;        // u8: 0 free, 1 appear, 2 fly, 3 burst, 4 recoil
    static constexpr uint32_t age = 0x85;          // u8: frame counter
    static constexpr uint32_t life = 0x86;         // u8: bursts on a frame beginning with age > life; 255 = never
    static constexpr uint32_t delay = 0x87;        // u8: frames to wait before the mine is stepped
    static constexpr uint32_t vel = 0x88;          // s16 x, y, z: displacement per frame
    static constexpr uint32_t recoil = 0x8E;       // s16: knock-back frames left
    static constexpr uint32_t orbit_angle = 0x90;  // s16: roamer circle phase
    static constexpr uint32_t bob_angle = 0x92;    // s16: bob phase
    static constexpr uint32_t hits = 0x94;         // u8: hit points
};
constexpr uint32_t sp2_piece(uint32_t i) { return sp2_pieces + sp2_piece_rec::size * i; }
constexpr uint8_t sp2_piece_free = 0;
constexpr uint8_t sp2_piece_appear = 1;
constexpr uint8_t sp2_piece_fly = 2;
constexpr uint8_t sp2_piece_burst = 3;
constexpr uint8_t sp2_piece_recoil = 4;

// ---- sp2_bomb_rec: the dropped bomb, 132 bytes ----
struct sp2_bomb_rec : sp2_model_head {
    static constexpr uint32_t size = 132;
    static constexpr uint32_t anim_table = 0x74;   // u32: the animation entries
    static constexpr uint32_t vel = 0x7A;          // s16 x, y, z: displacement per frame
    static constexpr uint32_t state = 0x80;        // u8: 0 idle, 1 falling, 2 bouncing, 3 resting, 4 spent
    static constexpr uint32_t timer = 0x81;        // u8: frame counter of an active bomb
};
constexpr uint32_t sp2_bomb(uint32_t i) { return sp2_bombs + sp2_bomb_rec::size * i; }
constexpr uint8_t sp2_bomb_idle = 0;
constexpr uint8_t sp2_bomb_falling = 1;
constexpr uint8_t sp2_bomb_bouncing = 2;
constexpr uint8_t sp2_bomb_resting = 3;
constexpr uint8_t sp2_bomb_spent = 4;

// ---- sp2_chunk_rec and sp2_fragment_rec: one 20-byte layout, two tables ----
// The first six bytes are a body slot of the scene library: the body pointer, then the point
// at which the library places the body.
struct sp2_chunk_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t body = 0x00;         // u32: this frame's collision body, 0 = none
    static constexpr uint32_t pos = 0x04;          // s16 x, y, z: the point handed to the effect routines
    static constexpr uint32_t pos_x = 0x04;
    static constexpr uint32_t pos_y = 0x06;
    static constexpr uint32_t pos_z = 0x08;
    static constexpr uint32_t state = 0x0A;        // u8: 0 free, 1 in use
    static constexpr uint32_t timer = 0x0B;        // u8: frames left in its mode
    static constexpr uint32_t vel = 0x0C;          // s16 x, y, z
    static constexpr uint32_t vel_x = 0x0C;
    static constexpr uint32_t vel_y = 0x0E;
    static constexpr uint32_t vel_z = 0x10;
    static constexpr uint32_t mode = 0x12;         // u8: 0 launch, 1 aim, 2 dash
};
constexpr uint32_t sp2_chunk(uint32_t i) { return sp2_chunks + sp2_chunk_rec::size * i; }
constexpr uint8_t sp2_chunk_launch = 0;
constexpr uint8_t sp2_chunk_aim = 1;
constexpr uint8_t sp2_chunk_dash = 2;

struct sp2_fragment_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t body = 0x00;         // u32: this frame's collision body, 0 = none
    static constexpr uint32_t pos = 0x04;          // s16 x, y, z
    static constexpr uint32_t pos_x = 0x04;
    static constexpr uint32_t pos_y = 0x06;
    static constexpr uint32_t pos_z = 0x08;
    static constexpr uint32_t state = 0x0A;        // u8: 0 free, 1 flying, 2 sliding
    static constexpr uint32_t timer = 0x0B;        // u8: 0 at launch
    static constexpr uint32_t vel = 0x0C;          // s16 x, y, z
    static constexpr uint32_t vel_x = 0x0C;
    static constexpr uint32_t vel_y = 0x0E;
    static constexpr uint32_t vel_z = 0x10;
};
constexpr uint32_t sp2_fragment(uint32_t i) { return sp2_fragments + sp2_fragment_rec::size * i; }
constexpr uint8_t sp2_fragment_flying = 1;
constexpr uint8_t sp2_fragment_sliding = 2;

// ---- sp2_spark_rec: a converging spark, 16 bytes ----
struct sp2_spark_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t pos = 0x0;           // s16 x, y, z
    static constexpr uint32_t steps = 0x6;         // u8: moves left; 0 = dead
    static constexpr uint32_t delay = 0x7;         // u8: passes to wait before the first move
    static constexpr uint32_t vel = 0x8;           // s16 x, y, z: added at each move
    static constexpr uint32_t spawns_group = 0xE;  // u8: 1 = an effect group each drawn frame instead of a streak
    static constexpr uint32_t colour = 0xF;        // u8: 0 or 1, word of sp2_spark_colours; group kind 0xD1 + it
};
constexpr uint32_t sp2_spark(uint32_t i) { return sp2_sparks + sp2_spark_rec::size * i; }

// ---- sp2_ctrl_rec: the mode's control block (16 bytes at sp2_ctrl) ----
struct sp2_ctrl_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t push = 0x00;               // s16: strength of the push on the player
    static constexpr uint32_t count_02 = 0x02;           // u8: frames of push left
    static constexpr uint32_t view_offset_frames = 0x03; // u8: passes left in the view-offset sweep
    static constexpr uint32_t view_offset = 0x04;        // s16: value handed to res_offset_view
    static constexpr uint32_t volley_kind = 0x06;        // u8: 0 mines, 1 fragments
    static constexpr uint32_t volleys_left = 0x07;       // u8: volleys left in the perched attack
    static constexpr uint32_t count_08 = 0x08;           // u16: countdown of the perched attack's phases
    static constexpr uint32_t charge_timer = 0x0A;       // s16: countdown from a volley's start to its release
    static constexpr uint32_t flag_0c = 0x0C;            // u8: 1 until the fight starts
    static constexpr uint32_t query_done = 0x0D;         // u8: 1 once a burst made the random scene query
};

// ---- sp2_particle_rec: a particle of the scene library, 12 bytes ----
struct sp2_particle_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t active = 0x0A;       // u8: 0 = free
};
constexpr uint32_t sp2_particle(uint32_t i) { return sp2_particles + sp2_particle_rec::size * i; }
