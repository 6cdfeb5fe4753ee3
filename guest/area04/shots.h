// area04's shot-lobbing actor with its shot pool, and its diving flyer: the guest addresses
// of their routines and of the overlay data they share (the eight shot records and the model
// record every shot is drawn through). The data comes into guest RAM with the overlay's
// image; nothing here is allocated.
#pragma once

#include <cstdint>

namespace area04 {

// ---- overlay data ----
constexpr uint32_t ov_shots = 0x801440F0;          // 8 shot_rec of 20 bytes (record i at +20 i)
constexpr uint32_t shot_count = 8;
constexpr uint32_t ov_shot_model = 0x80144190;     // model_rec (112 bytes): entry 0 of the drawn table

// shot_rec: one lobbed shot.
struct shot_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z (y grows downward)
    static constexpr uint32_t vel = 0x06;          // s16 x, y, z per frame; y gains 4 a frame
    static constexpr uint32_t age = 0x0C;          // u16: 0 free, 1 when thrown, +1 a frame
    static constexpr uint32_t owner = 0x0E;        // s16: the thrower's index in gv_actor_table
};

// ---- routines of other stretches that these call ----
constexpr uint32_t shot_model_setup = 0x80140898;  // a0 = actor, a1 = model_rec, a2 = model id
constexpr uint32_t shot_find_free = 0x80140A54;    // v0 = a free record's index (7 first), else -1
constexpr uint32_t shot_floor_test = 0x80140BC8;   // a0 = point: v0 = 1 below the floor
constexpr uint32_t shot_trail = 0x80140C0C;        // a0 = point: effect 4 there
constexpr uint32_t model_draw_scaled = 0x80140938; // a0 = model index, a1 = scale (x 256)

// ---- the shot pool ----
constexpr uint32_t shot_burst = 0x80140C4C;        // a0 = shot: 32 effects of kind 10 there
constexpr uint32_t shot_routine = 0x80140CAC;      // registered: steps every shot once

// ---- the shot-lobbing actor (a0 = actor each) ----
constexpr uint32_t lobber_pool_setup = 0x80140A00; // shot model, all records freed, registration
constexpr uint32_t lobber_launch = 0x80140A90;     // a1 = height, a2 = distance ahead
constexpr uint32_t lobber_effect = 0x80140E88;     // effect 0x106 at the actor
constexpr uint32_t lobber_flinch = 0x80140EB4;     // link kind 0xB: the flinch animation
constexpr uint32_t lobber_wake = 0x80140F44;       // state 3, facing the player
constexpr uint32_t lobber_cue = 0x80140FD4;        // a throw cue: launch on the first
constexpr uint32_t lobber_setup = 0x80141038;      // the kind's fields, the first countdown
constexpr uint32_t lobber_throw_step = 0x80141110; // v0 = 1: sent to retreat by link kind 6
constexpr uint32_t lobber_update = 0x8014116C;     // the kind's update routine

// The shot-lobbing actor's states (actor_rec.state).
constexpr uint8_t lobber_dormant = 1, lobber_emerging = 3, lobber_throwing = 4, lobber_retreating = 6;

// ---- the diving flyer (a0 = actor each) ----
constexpr uint32_t diver_enter_return = 0x801413F8;  // state 4, heading toward home
constexpr uint32_t diver_wind_up = 0x80141484;       // state 2: animation 2, sound 98
constexpr uint32_t diver_clearance = 0x801414D4;
constexpr uint32_t diver_return_step = 0x801414F4;
constexpr uint32_t diver_dive_step = 0x801415B8;     // one frame of the dive
constexpr uint32_t diver_contact = 0x801416DC;       // v0 = 1: link kind 11, back to rest
constexpr uint32_t diver_update = 0x80141760;        // the kind's update routine

// The diving flyer's states (actor_rec.state).
constexpr uint8_t diver_hover = 1, diver_winding = 2, diver_diving = 3, diver_homing = 4;

}  // namespace area04
