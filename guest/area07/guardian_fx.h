// area07's guardian helpers: the overlay data they address (the debris pool, the body
// sphere's cool-down word, the effect definitions) and the guest addresses of the routines
// the guardian's state steps and common tail call. The data comes into guest RAM with the
// overlay image; the routines only read and write it at these fixed addresses.
#pragma once

#include <cstdint>

#include "guest/area03/debris.h"
#include "guest/area07/shots.h"

namespace area07 {

// ---- the debris pool: one for the whole module, no owner field ----
constexpr uint32_t gv_debris_pool = 0x80142008;     // 6 debris_rec, record i at +132 i
constexpr uint32_t debris_count = 6;
constexpr uint32_t debris_first_model = 0x72;       // fragment i shows model 0x72 + i
constexpr uint32_t debris_in_flight = 2;            // debris_rec.active of a launched fragment

// A fragment: the model_rec the resident model routines draw, its motion words behind.
struct debris_rec {
    static constexpr uint32_t size = 132;
    static constexpr uint32_t matrix = 0x14;       // u32: the fragment's matrix_rec (model word, read only)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (y grows downward)
    static constexpr uint32_t vel = 0x70;          // s16 x, y, z per frame
    static constexpr uint32_t spin = 0x76;         // s16 x, y, z: per-frame steps of the angles (4096 a turn)
    static constexpr uint32_t angles = 0x7C;       // s16 x, y, z rotation angles
    static constexpr uint32_t active = 0x82;       // s16: 0 free, non-zero in flight
};
// The launcher and the step are area03's guest source: the record is laid out as area03's.
static_assert(debris_rec::size == area03::debris_rec::size && debris_rec::matrix == area03::debris_rec::matrix &&
              debris_rec::pos == area03::debris_rec::pos && debris_rec::vel == area03::debris_rec::vel &&
              debris_rec::spin == area03::debris_rec::spin && debris_rec::angles == area03::debris_rec::angles &&
              debris_rec::active == area03::debris_rec::active);
static_assert(gv_debris_pool + debris_count * debris_rec::size == 0x80142320);

// ---- module words ----
constexpr uint32_t gv_sphere2_cooldown = 0x80142000; // u32: frames left without a body sphere, every guardian's
constexpr uint32_t trail_vec = 0x801419E0;          // four s16: the trail emission's fifth argument (copied)
constexpr uint32_t defeat_fx = 0x80141AF8;          // two 12-byte res_emit_effect_at definitions
constexpr uint32_t defeat_fx_size = 12;
constexpr uint32_t landing_fx = 0x80141B10;         // two 84-byte res_emit_effect definitions
constexpr uint32_t emit_fx_size = 84;
constexpr uint32_t trail_fx = 0x80141BB8;           // the trail's 84-byte definition

// ---- the guardian's helper routines ----
constexpr uint32_t debris_launch = 0x8013E388;      // a0 guardian: all six fragments thrown from it
constexpr uint32_t debris_step = 0x8013E674;        // a0 guardian: moves, lands and draws the fragments
constexpr uint32_t loop_sound_start = 0x8013E884;   // a0 guardian: its looping sound
constexpr uint32_t loop_sound_stop = 0x8013E8C4;
constexpr uint32_t landing_burst = 0x8013E908;      // a0 guardian: the two-part burst 64 above it
constexpr uint32_t trail_emit = 0x8013E97C;         // a0 point: one trail emission
constexpr uint32_t twin_trail = 0x8013E9D8;         // a0 guardian: the twin trail (even frames)
constexpr uint32_t defeat = 0x8013EADC;             // a0 guardian: effects, state 21, the debris
constexpr uint32_t jump_launch = 0x8013EB94;        // a0 guardian, a1 gravity: animation 3, vel y
constexpr uint32_t offset_point = 0x8013EBF4;       // a0 guardian, a1 offset record: to a point beside it
constexpr uint32_t effect_pair = 0x8013EC78;        // a0 guardian, a1-a3 offset, sp+16 kind: mirrored pair
constexpr uint32_t step_pair = 0x8013ED10;          // a0 guardian, a1 step: widening, sinking pair
constexpr uint32_t anim_start_pair = 0x8013ED7C;    // a0 guardian: pairs in an animation's first frames
constexpr uint32_t twin_shot = 0x8013EE38;          // a0 guardian, a1 rise: two shots at the player
constexpr uint32_t attack_sphere = 0x8013EEA8;      // a0 guardian: slot 0, latched in flags bit 0
constexpr uint32_t body_sphere = 0x8013EF34;        // a0 guardian: slot 1 with the shared cool-down
constexpr uint32_t suspended_blink = 0x8013F010;    // a0 guardian: models 0x3F / 0x8E by the timer
constexpr uint32_t arc_effect = 0x8013F058;         // a0 guardian, a1 arc: effect 7 on an arc
constexpr uint32_t area_effect = 0x8013F1C0;        // a0 guardian: area effect, 1 in 16 sound 0x5B
constexpr uint32_t arc_emission = 0x8013F240;       // a0 guardian, a1 arc: point emission on an arc
constexpr uint32_t damage_effects = 0x8013F3A4;     // a0 guardian: effects by hit_timer
constexpr uint32_t hit_reaction = 0x8013F4B4;       // a0 guardian: recoil, dying or turning aside
constexpr uint32_t second_entry = 0x8013F660;       // a0 guardian: state 15, rising from below home
constexpr uint32_t charge_speed = 0x8013F724;       // a0 guardian, a1 speed: speed field, sound 0xA8
constexpr uint32_t target_step = 0x8013F760;        // a0 guardian, a1 target: run toward the target
constexpr uint32_t attach_puffs = 0x8013F80C;       // a0 guardian: puffs and a sphere at the attached object
constexpr uint32_t circle_effect = 0x8013F860;      // a0 guardian: effect 0x102 on frames of 5 or 17
constexpr uint32_t near_home = 0x8013F9C0;          // a0 guardian, a1 distance: player near home?

}  // namespace area07
