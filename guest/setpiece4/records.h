// setpiece4's set-piece mode keeps its whole state in the overlay's own data, which follows
// the code from guest 0x80140274 and comes into guest RAM with it. These are the mode's
// records and tables at their fixed guest addresses, with their fields as byte offsets, and
// the overlay data blocks handed to resident routines. The set-up gives the records their
// starting values each time the mode starts; a zero active byte marks a free table entry.
#pragma once

#include <cstdint>

// ---- overlay data handed to resident routines or copied (contents come with the overlay) ----
constexpr uint32_t sp4_effect_point = 0x80140280;     // 8 bytes: s16 x, y, z (+2 bytes): start of the ring effect
constexpr uint32_t sp4_group_params = 0x80140394;     // parameter block of res_spawn_effect_group
constexpr uint32_t sp4_burst_def = 0x801403A0;        // 84-byte effect definition: a chain's launch and landing
constexpr uint32_t sp4_push_effect_def = 0x801403F4;  // 84-byte effect definition: the push start
constexpr uint32_t sp4_chain_table = 0x80140448;      // table handed to res_emit_from_table with each trail
constexpr uint32_t sp4_screen_sprite = 0x80140450;    // u8 u, v, w, h, s16 x, y of the fixed screen sprite
constexpr uint32_t sp4_draw_scale = 0x80140458;       // 3 x s32 (4.12): scale of entity 7's idle-time draw

// ---- the mode's records, in address order ----
constexpr uint32_t sp4_entities = 0x80140470;         // 8 sp4_entity_rec: entity 0 is struck, entity 7 stands idle
constexpr uint32_t sp4_entity_count = 8;
constexpr uint32_t sp4_pack_first = 0x80140870;       // 10 u32 model pointers filled by the pack resolver
constexpr uint32_t sp4_pack_second = 0x80140898;      // 10 u32 animation-block pointers
constexpr uint32_t sp4_mode = 0x801408C0;             // sp4_mode_rec
constexpr uint32_t sp4_effect = 0x80140900;           // sp4_effect_rec: the ring effect sequence
constexpr uint32_t sp4_chains = 0x80140948;           // 4 sp4_chain_rec
constexpr uint32_t sp4_chain_count = 4;
constexpr uint32_t sp4_particles = 0x80140AB8;        // 16 sp4_particle_rec (a ring)
constexpr uint32_t sp4_particle_count = 16;
constexpr uint32_t sp4_particle_next = 0x80140CF8;    // u8: next slot of the particle ring
constexpr uint32_t sp4_projectiles = 0x80140D00;      // 4 sp4_projectile_rec
constexpr uint32_t sp4_projectile_count = 4;
constexpr uint32_t sp4_panel = 0x80140D30;            // sp4_panel_rec: the typing panel

// ---- sp4_entity_rec: 128 bytes, the resident model-record layout with a body_rec at +0x24 ----
struct sp4_entity_rec {
    static constexpr uint32_t size = 128;
    static constexpr uint32_t part_list = 0x00;    // u32: part header (u16 count +0x08, colour words from +0x0C)
    static constexpr uint32_t draw_word = 0x08;    // u32: handed to res_draw_scene_part
    static constexpr uint32_t pack_tail = 0x18;    // u32: written by the pack resolver
    static constexpr uint32_t body = 0x24;         // the embedded body_rec
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t pos_x = 0x24;
    static constexpr uint32_t pos_y = 0x28;
    static constexpr uint32_t pos_z = 0x2C;
    static constexpr uint32_t radius = 0x44;       // s16
    static constexpr uint32_t height = 0x46;       // s16
    static constexpr uint32_t hit_class = 0x48;    // u16, u16 class words
    static constexpr uint32_t hit_class_b = 0x4A;
    static constexpr uint32_t link = 0x50;         // u32: link word of the collision pass (kind in bits 28-31)
    static constexpr uint32_t anim_frame = 0x5C;   // s16
    static constexpr uint32_t angles = 0x60;       // s16 x, y, z
    static constexpr uint32_t pack_data = 0x70;    // u32: written by the pack resolver
    static constexpr uint32_t work_74 = 0x74;      // u32
};
constexpr uint32_t sp4_entity(uint32_t i) { return sp4_entities + sp4_entity_rec::size * i; }

// ---- sp4_mode_rec: the mode state block ----
struct sp4_mode_rec {
    static constexpr uint32_t frame_count = 0x00;  // u32: active frames
    static constexpr uint32_t launch_wait = 0x04;  // u32: frames to the next launch
    static constexpr uint32_t hit_timer = 0x0C;    // u32: 32 on a hit, counted down
    static constexpr uint32_t shake_offset = 0x10; // s32
    static constexpr uint32_t player_sx = 0x14;    // s16: the player's screen point
    static constexpr uint32_t player_sy = 0x16;    // s16
    static constexpr uint32_t impact = 0x18;       // s16: impact strength, x 7/8 per frame
    static constexpr uint32_t push_timer = 0x1A;   // s16: frames left of the push on the player
    static constexpr uint32_t push_vel = 0x1C;     // 3 x s16
    static constexpr uint32_t aim_point = 0x24;    // 3 x s16 (+2 bytes copied with it)
    static constexpr uint32_t player_point = 0x2C; // 3 x s16: player x, y - 128, z
    static constexpr uint32_t player_dist = 0x34;  // s32
    static constexpr uint32_t height_offset = 0x38;// s16: from the viewpoint routine
    static constexpr uint32_t idle = 0x3A;         // u8: 1 = idle
    static constexpr uint32_t hits_left = 0x3B;    // u8: 6 at set-up
    static constexpr uint32_t impact_count = 0x3C; // u8: projectile ends since the ring effect last started
};

// ---- sp4_effect_rec: the ring effect sequence (72 bytes) ----
struct sp4_effect_rec {
    static constexpr uint32_t origin = 0x00;       // s16 x, y, z and a fourth halfword
    static constexpr uint32_t word_08 = 0x08;      // s16: -512 in every ring frame
    static constexpr uint32_t word_0a = 0x0A;      // s16
    static constexpr uint32_t word_0c = 0x0C;      // s16
    static constexpr uint32_t byte_0e = 0x0E;      // u8: 32 at the ring start
    static constexpr uint32_t outer = 0x10;        // s16: outer radius
    static constexpr uint32_t inner = 0x12;        // s16: inner radius
    static constexpr uint32_t word_14 = 0x14;      // s16: 910 at the ring start
    static constexpr uint32_t word_16 = 0x16;      // s16: 31788 at the ring start
    static constexpr uint32_t word_18 = 0x18;      // u32: 0x3F2F0008 at the ring start
    static constexpr uint32_t colour = 0x1C;       // u32
    static constexpr uint32_t table = 0x20;        // 32 bytes: copy of gv_ring_table
    static constexpr uint32_t body = 0x40;         // u32: the ring body of the previous ring frame, 0 = none
    static constexpr uint32_t state = 0x44;        // u8: 0 off, 1 countdown, 2 flames, 3 ring
    static constexpr uint32_t body_flag = 0x45;    // u8
    static constexpr uint32_t counter = 0x46;      // s16
};

// ---- sp4_chain_rec: a homing chain (92 bytes) ----
struct sp4_chain_rec {
    static constexpr uint32_t size = 92;
    static constexpr uint32_t body = 0x00;         // u32: body made for the current flight frame, 0 = none
    static constexpr uint32_t points = 0x04;       // 8 x (s16 x, y, z, w); P0 is the current position
    static constexpr uint32_t point_size = 8;
    static constexpr uint32_t goal = 0x44;         // s16 x, y, z (+ a fourth halfword)
    static constexpr uint32_t vel = 0x4C;          // s16 x, y, z
    static constexpr uint32_t active = 0x54;       // u8: 0 free, 1 launch, 2 flight, 3 landed
    static constexpr uint32_t width = 0x56;        // s8: trail width
    static constexpr uint32_t level = 0x58;        // u16: launch level, then lie time
    static constexpr uint32_t timer = 0x5A;        // u16: frames of flight
};
constexpr uint32_t sp4_chain(uint32_t k) { return sp4_chains + sp4_chain_rec::size * k; }

// ---- sp4_particle_rec: an arc particle (36 bytes) ----
struct sp4_particle_rec {
    static constexpr uint32_t size = 36;
    static constexpr uint32_t live = 0x1C;         // u8: non-zero while the particle runs
};

// ---- sp4_projectile_rec: 12 bytes ----
struct sp4_projectile_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z
    static constexpr uint32_t active = 0x06;       // u8
    static constexpr uint32_t life = 0x07;         // u8: 27 at launch
    static constexpr uint32_t glow = 0x08;         // u8: glow size, 64 at launch
};
constexpr uint32_t sp4_projectile(uint32_t k) { return sp4_projectiles + sp4_projectile_rec::size * k; }

// ---- sp4_panel_rec: the typing panel (44 bytes) ----
struct sp4_panel_rec {
    static constexpr uint32_t row = 0x00;          // u32
    static constexpr uint32_t pause = 0x04;        // u32
    static constexpr uint32_t row_seed = 0x08;     // 18 bytes: each row's glyph seed
    static constexpr uint32_t row_len = 0x1A;      // 18 bytes
    static constexpr uint32_t rows = 18;
};
