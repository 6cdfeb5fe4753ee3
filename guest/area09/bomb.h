// area09's thrown bomb and its thrower, and the shot module area09 carries of area04's: the
// guest addresses of their routines and of the overlay words and records they use. The data
// comes into guest RAM with the overlay's image; nothing here is allocated.
#pragma once

#include <cstdint>

// gv_front_body_hit: the 5-state kind's word that the bomb's suspend step raises when its actor
// touches a body of link kind 5.
#include "guest/area09/roamer.h"

namespace area09 {

// ---- overlay data ----
constexpr uint32_t ov_shots = 0x801411A0;          // 8 shot records of 20 bytes (area04's shot_rec)
constexpr uint32_t shot_count = 8;
constexpr uint32_t ov_shot_model = 0x80141240;     // model_rec every shot is drawn through

// ---- the thrown bomb (a0 = bomb each) ----
constexpr uint32_t bomb_spark = 0x8013E7D8;        // effect 267 above the bomb while res_param2 is set
constexpr uint32_t bomb_flight = 0x8013E82C;       // gravity, move, bounces, rest on the third touchdown
constexpr uint32_t hold_point_place = 0x8013E934;  // a0 = object, a1 = carrier: 40 to the side of its hold point
constexpr uint32_t bomb_explode = 0x8013E994;      // effect 0x102, removal, sound 110, blast sphere
constexpr uint32_t bomb_suspend = 0x8013EA38;      // link kind 5: gv_front_body_hit and the explosion
constexpr uint32_t bomb_setup = 0x8013EA8C;        // the kind's fields, the 35-frame count
constexpr uint32_t bomb_contact = 0x8013EB8C;      // link kind 11: the body's contact, sounds 95, 21
constexpr uint32_t bomb_host_check = 0x8013EBE8;   // a1 = thrower: v0 = 1 when removed
constexpr uint32_t bomb_update = 0x8013EC54;       // the kind's update routine

// ---- the bomb thrower ----
constexpr uint32_t thrower_marker = 0x8013EE34;    // a0 = thrower: marker 220 below its second record
constexpr uint32_t thrower_follow = 0x8013EE80;    // a0 = thrower, a1 = host: position and direction
constexpr uint32_t thrower_update = 0x8013EED0;    // the kind's update routine

constexpr uint32_t bomb_object_kind = 79;          // res_spawn_object kind of a thrown bomb

// ---- the shot module (area04's at -0x914, its routine at -0x8EC) ----
constexpr uint32_t shot_model_setup = 0x8013FF84;  // a0 = actor, a1 = model_rec, a2 = model id
constexpr uint32_t model_draw_scaled = 0x80140024; // a0 = model index, a1 = scale (x 256)
constexpr uint32_t shot_pool_setup = 0x801400EC;   // shot model, all records freed, registration
constexpr uint32_t shot_find_free = 0x80140140;    // v0 = a free record's index (7 first), else -1
constexpr uint32_t shot_launch = 0x8014017C;       // left to the host: no routine here calls it
constexpr uint32_t shot_floor_test = 0x801402B4;   // a0 = point: v0 = 1 below the floor
constexpr uint32_t shot_trail = 0x801402F8;        // a0 = point: effect 4 there
constexpr uint32_t shot_burst = 0x80140338;        // a0 = point: the 26-effect burst
constexpr uint32_t shot_routine = 0x801403C0;      // registered: steps every shot once

}  // namespace area09
