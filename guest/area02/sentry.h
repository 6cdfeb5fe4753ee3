// Guest words of area02's scanning sentry and ramped mover: their routines, the sentry's
// state table in the overlay's data, and the resident bytes they read. The table's
// contents come with the overlay's image; the routines read its words at run time.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the ramped mover ----
constexpr uint32_t ramped_mover_root = 0x80140E94;     // update routine (a0 = actor)
constexpr uint32_t ramped_mover_contact = 0x80140DAC;  // contact reaction (a0 = actor)

// ---- the scanning sentry ----
constexpr uint32_t sentry_root = 0x801412FC;           // update routine (a0 = actor)
constexpr uint32_t sentry_range_test = 0x80140FA0;     // area01's range test, area02's copy
constexpr uint32_t sentry_range_exit = 0x80140FD4;     // range test non-zero: state 3
constexpr uint32_t sentry_model_select = 0x8014102C;   // a1 != 0: model 12, else model 6
constexpr uint32_t sentry_particles = 0x8014105C;      // (actor, lift, forward distance)
constexpr uint32_t sentry_shot = 0x80141214;           // the particle shot and its sound
constexpr uint32_t sentry_contact_reset = 0x8014124C;  // link kind 0xB: idle and action reset
constexpr uint32_t sentry_model_reset = 0x80141290;    // model 6, blink toggle 0
constexpr uint32_t sentry_range_return = 0x801412BC;   // range test zero: state 1

// Seven u32: word s - 1 is the guest address of the case that runs in state s.
constexpr uint32_t ov_sentry_state_table = 0x80144100;
constexpr uint32_t sentry_state_count = 7;

// s8 of gv_area_vars: divisor of the particle velocity, 0 = the default 32.
constexpr uint32_t gv_particle_divisor = gv_area_vars + 0x0C;
