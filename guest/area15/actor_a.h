// area15's camera controller and its first actor kind (actor A): the guest addresses of their
// routines, the overlay data they keep (the carried collision body, its point marker and live
// flag, the debris pool of the actor's break, the attack's effect definitions) and the numbers
// their code is built from (actor_rec in guest/records.h).
#pragma once

#include <cstdint>

namespace area15 {

// ---- the routines ----
constexpr uint32_t a15_camera = 0x8013D000;           // camera controller (a0 = camera_rec)
constexpr uint32_t a15_debris_burst = 0x8013D16C;     // a0 = actor: fills the pool, registers the flight
constexpr uint32_t a15_debris_flight = 0x8013D488;    // registered: moves and draws the fragments
constexpr uint32_t a15_effect_burst = 0x8013D6A4;     // a0 = actor: the attack's three effects
constexpr uint32_t a15_anim_cue = 0x8013D780;         // a0 = actor: motion mode 1 and sound 172 at frames 15, 49
constexpr uint32_t a15_body_release = 0x8013D81C;     // a0 = actor: body and marker out of the lists
constexpr uint32_t a15_contact_check = 0x8013D870;    // a0 = actor: hurt (state 4) or break
constexpr uint32_t a15_body_place = 0x8013D918;       // a0 = actor: body and marker at the objects' midpoint
constexpr uint32_t a15_actor_setup = 0x8013DA40;      // a0 = actor: the kind's set-up
constexpr uint32_t a15_vertical_ramp = 0x8013DBC4;    // a0 = actor: actor_rec.work_d4 by the y motion
constexpr uint32_t a15_move_step = 0x8013DC58;        // a0 = actor: cue, resident motion, ramp
constexpr uint32_t a15_actor_a = 0x8013DCA0;          // the update routine (a0 = actor)

// ---- overlay data ----
// The actor's carried collision body (a body_rec), linked with list kind 4 at set-up.
constexpr uint32_t gv_area15_body = 0x80140B80;
// s16 x, y, z: the point marker kept at the body's centre.
constexpr uint32_t gv_area15_marker = 0x80140BB8;
// u32: 1 while the body is linked and the marker registered.
constexpr uint32_t gv_area15_body_live = 0x80140BC0;
// The attack's three consecutive 84-byte effect definitions (the third holds the carried
// leaper's landing effect 0x80140A74 twelve bytes in: both names stand, only addresses pass).
constexpr uint32_t a15_attack_effects = 0x801409C0;
constexpr uint32_t effect_def_size = 84;

// The debris pool: 16 area15_debris_rec of 132 bytes, model instances with the fragment's
// motion words behind them.
constexpr uint32_t gv_area15_debris = 0x80140BC8;
constexpr uint32_t debris_count = 16;
struct area15_debris_rec {
    static constexpr uint32_t size = 132;
    static constexpr uint32_t matrix = 0x14;       // u32: the fragment's matrix_rec (read only)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t anim_frame = 0x5C;   // s16 model word: 0
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z model words: 0, 0, 4096
    static constexpr uint32_t model_mode = 0x66;   // s16 model word: 3
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z per frame
    static constexpr uint32_t spin = 0x76;         // s16 x, y, z: added to the angles each frame
    static constexpr uint32_t angles = 0x7C;       // s16 x, y, z (4096 a turn)
    static constexpr uint32_t landing = 0x82;      // u8: actor-table index whose home y is the floor
    static constexpr uint32_t life = 0x83;         // u8: frames left, 0 = idle
};

// ---- numbers ----
constexpr uint32_t a15_radius = 500, a15_height = 1100, a15_shadow = 600, a15_turn_rate = 11, a15_hit_timer = 10;
constexpr uint32_t a15_body_radius = 150, a15_body_height = 300, a15_body_class_b = 0x8103;
constexpr uint32_t a15_body_rise = 1200;              // the set-up's body 1200 above the actor
constexpr uint32_t a15_body_list = 4;                 // res_link_body list kind
constexpr uint32_t a15_attach_kind = 3, a15_attach_first = 42, a15_attach_second = 45;
constexpr uint32_t a15_spawn_kind = 27;               // res_spawn_object's object kind
constexpr uint32_t a15_model = 7, a15_hurt_model = 129, a15_broken_model = 128;
constexpr uint32_t a15_break_sound = 77, a15_hurt_sound = 106, a15_hurt_frames = 30;
constexpr uint32_t a15_attack_sound = 174, a15_burst_sound = 121, a15_cue_sound = 172;
constexpr uint32_t a15_attack_kind = 0xB;             // link kind that starts the attack
constexpr uint32_t a15_contact_kind = 11;             // link kind of the body's contact check
constexpr uint32_t a15_cue_radius = 4000;
constexpr uint32_t debris_first_model = 161;          // 161 for even records, 162 for odd
constexpr uint32_t debris_life = 60;
constexpr uint32_t a15_volume_byte = 0x800E77E5;      // u8 of gv_area_vars: 2 or more shows the volume

}  // namespace area15
