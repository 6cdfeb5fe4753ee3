// area04's words of the dropping bouncer, the parent-bound follower and the scaled model-record
// renderer: overlay data they reach and the routines' guest addresses that tests and other
// routines of the module name.
#pragma once

#include <cstdint>

namespace area04 {

// ---- overlay data ----
constexpr uint32_t ov_bouncer_burst_fx = 0x80142A64;  // effect definition of the bouncer's burst
constexpr uint32_t ov_model_records = 0x80144190;     // 112-byte model_rec table; entry 0 the shot model
constexpr uint32_t model_record_size = 112;

// ---- routines ----
constexpr uint32_t follower_marker = 0x801401E8;      // a0 actor: marker 220 below its attached point
constexpr uint32_t follower_follow = 0x80140234;      // a0 actor, a1 parent: 190 below the parent's point
constexpr uint32_t follower_root = 0x80140264;        // the follower's update routine
constexpr uint32_t bouncer_contact = 0x8014045C;      // a0 actor: link or sphere contact, then a new sphere
constexpr uint32_t bouncer_burst = 0x801404FC;        // a0 actor: effect, loop sound off, sound 77
constexpr uint32_t bouncer_redrop = 0x80140590;       // a0 actor: state 1, start height above the landing
constexpr uint32_t bouncer_root = 0x80140624;         // the bouncer's update routine
constexpr uint32_t scaled_model_draw = 0x80140938;    // a0 entry of ov_model_records, a1 scale (1/16)

// area10's copy of the follower's marker routine.
constexpr uint32_t area10_follower_marker = 0x8013FEF8;

}  // namespace area04
