// area14's data words that several of its actor kinds share (guest data of the overlay; the
// initial contents come with its image). The satellite carrier (owner actor, update routine
// 0x8013EE4C) grows and launches the five satellites; the leaping stomper and the escort
// fliers meet the carrier only through the words from 0x80140D40 on.
#pragma once

#include <cstdint>

namespace area14 {

// ---- read-only data ----
constexpr uint32_t a14_spin_matrix = 0x80140850;         // matrix_rec: a flashing satellite's rotation template
constexpr uint32_t a14_carrier_state_table = 0x80140870; // 9 words: the satellite carrier's state blocks
constexpr uint32_t a14_stomper_state_table = 0x80140898; // 6 words: the leaping stomper's state blocks
constexpr uint32_t a14_transition_step_table = 0x801408B0; // 6 words: the transition task's step blocks
constexpr uint32_t a14_effect_params = 0x801409FC;       // parameter block of the effect groups 0xCA/0xCB

// ---- the satellites ----
constexpr uint32_t a14_satellites = 0x80140A60;          // 5 x a14_satellite_rec
constexpr uint32_t a14_satellite_slots = 5;
constexpr uint32_t a14_satellite_count = 0x80140CF4;     // u32: slots in use from slot 0 (3, later 5)
constexpr uint32_t a14_satellite_aimed = 0x80140CF8;     // u32: slot last found ahead of the owner

// a14_satellite_rec, 132 bytes: the head of a model record, with an embedded body_rec at +0x24,
// so the resident model, collision, effect and sound routines take it like an actor.
namespace a14_satellite_rec {
constexpr int16_t model = 0x10;        // u32 -> model data (read by the sparks)
constexpr int16_t matrix = 0x14;       // u32 -> its matrix_rec (the model draw)
constexpr int16_t marker = 0x1C;       // s16 x3: point registered while the body is linked
constexpr int16_t body = 0x24;         // embedded body_rec
constexpr int16_t pos = 0x24;          // s32 x3: world position (the body's first words)
constexpr int16_t radius = 0x44;       // s16: 80
constexpr int16_t height = 0x46;       // s16: 130
constexpr int16_t class_a = 0x48;      // u16: 1
constexpr int16_t class_b = 0x4A;      // u16: 0x8103
constexpr int16_t link = 0x50;         // u32: bits 28-31 = kind of the body in contact
constexpr int16_t anim_frame = 0x5C;   // u16
constexpr int16_t dir = 0x60;          // s16 x3 (4.12), then the s16 at +0x66
constexpr int16_t index = 0x70;        // u8: slot 0..4
constexpr int16_t anim = 0x71;         // u8
constexpr int16_t state = 0x72;        // u8: 1 orbit, 2 flight
constexpr int16_t stage = 0x73;        // u8: 0 absent, 1..5 growth stage (5 full grown)
constexpr int16_t anim_table = 0x74;   // u32 -> {u16 first, u16 last} per animation
constexpr int16_t body_linked = 0x7A;  // u8 (tested signed): 1 while linked and marked
constexpr int16_t flash = 0x7C;        // u8: countdown of the model draw's flash
constexpr int16_t timer = 0x7D;        // u8: launch delay (orbit), fuse (flight)
constexpr int16_t sound = 0x7E;        // s8: looping sound handle, -1 = none
constexpr uint32_t size = 0x84;
}  // namespace a14_satellite_rec

// ---- the owner's second body and the words the stomper shares ----
constexpr uint32_t a14_head_body = 0x80140D00;           // body_rec: the owner's head (upper) body
constexpr uint32_t a14_head_body_link = 0x80140D2C;      // its link word
constexpr uint32_t a14_head_marker = 0x80140D38;         // s16 x3: the owner's marker point
constexpr uint32_t a14_head_armed = 0x80140D40;          // u32: 1 = the head / touch reaction is armed
                                                         // (a14_touch_armed by the stomper's name)
constexpr uint32_t a14_rearm_count = 0x80140D44;         // u32: frames until a14_head_armed is set again
constexpr uint32_t a14_stomper_present = 0x80140D48;     // u32: 1 = a leaping stomper is set up
constexpr uint32_t a14_stomper_actor = 0x80140D4C;       // u32 -> the leaping stomper's actor_rec
constexpr uint32_t a14_stomper_landed = 0x80140D50;      // u32: the stomper's landing signal to the fliers

// ---- routines several kinds call ----
constexpr uint32_t a14_status_check = 0x8013D280;        // v0 = 1 when a status query reports 4 or more:
                                                         // the area's actors leave
constexpr uint32_t a14_actor_burst = 0x8013D180;         // area08's effect burst, carried (a0 actor, a1-a3 offsets)
constexpr uint32_t a14_stomper_event = 0x8013E7A0;       // res_post_event(6, 0, 0): the stomper's event, in the
                                                         // carrier's unit

// The looping sound of the homing objects (chaser and satellites) at the object's position.
constexpr uint32_t a14_homing_sound = 0x70AF;
constexpr uint32_t a14_homing_sound_range = 0x1000;

}  // namespace area14
