// area04's two large actors, the dropping sentry and the falling weight: their routines, the
// two state tables in the overlay's data with the case entries they hold, and the resident
// byte their body upkeeps read. The tables come into guest RAM with the overlay's image; the
// update routines read their words at run time. The shared words of the group rule and the
// body slots are in guest/area04/records.h.
#pragma once

#include <cstdint>

#include "guest/area04/records.h"
#include "guest/records.h"

namespace area04 {

// ---- the dropping sentry (a0 = the actor each) ----
constexpr uint32_t sentry_root = 0x8013F2CC;          // update routine
constexpr uint32_t sentry_setup = 0x8013F1D0;         // one-time set-up
constexpr uint32_t sentry_release = 0x8013F138;       // release check, every frame
constexpr uint32_t sentry_heading = 0x8013F010;       // random heading and animation phase
constexpr uint32_t sentry_bursts = 0x8013EB6C;        // eight effects around the attached point
constexpr uint32_t sentry_hit = 0x8013EE1C;           // hit response: v0 20 when hit, else 0
constexpr uint32_t sentry_upkeep = 0x8013ECF8;        // body upkeep, every frame

// ---- shared by both (a0 = the actor, a1 = slot / a0 = point, a1 = size) ----
constexpr uint32_t large_link_body = 0x8013EF98;      // fills and links body slot a1
constexpr uint32_t large_shadow = 0x8013EC9C;         // shadow under an s32 point at floor height

// ---- the falling weight ----
constexpr uint32_t weight_root = 0x8013FFA8;          // update routine
constexpr uint32_t weight_setup = 0x8013FE88;         // one-time set-up, spawns the sentries
constexpr uint32_t weight_teardown = 0x8013FCB4;      // model 0x82, body and marker out, state 6
constexpr uint32_t weight_hit = 0x8013FD00;           // hit response: v0 1 when hit, else 0
constexpr uint32_t weight_upkeep = 0x8013FDD0;        // body upkeep and the weight's point
constexpr uint32_t weight_debris_burst = 0x8013FC78;  // debris pool B's burst with its sound
constexpr uint32_t weight_mark_rest = 0x8013D0A0;     // ov_weight_unparked := 0 (first frame)
constexpr uint32_t weight_mark_unparked = 0x8013D0AC; // ov_weight_unparked := 1
constexpr uint32_t weight_mark_parked = 0x8013D0BC;   // ov_weight_unparked := 0 (parked)

// ---- state tables: word s - 1 is the guest address of the case run in state s ----
constexpr uint32_t ov_sentry_state_table = 0x801429F8;
constexpr uint32_t sentry_state_count = 10;
constexpr uint32_t ov_weight_state_table = 0x80142A20;
constexpr uint32_t weight_state_count = 6;

// The sentry's cases, in the order of the table's load-time words (states 1 to 10).
constexpr uint32_t sentry_on_post = 0x8013F340;
constexpr uint32_t sentry_strike = 0x8013F388;
constexpr uint32_t sentry_recoil = 0x8013F460;
constexpr uint32_t sentry_knocked_up = 0x8013F4A0;
constexpr uint32_t sentry_hovering = 0x8013F4FC;
constexpr uint32_t sentry_held = 0x8013F578;
constexpr uint32_t sentry_dropping = 0x8013F5E4;
constexpr uint32_t sentry_dying = 0x8013F640;
constexpr uint32_t sentry_bursting = 0x8013F6AC;
constexpr uint32_t sentry_departing = 0x8013F704;

// The weight's cases (states 1 to 6).
constexpr uint32_t weight_waiting = 0x8014004C;
constexpr uint32_t weight_parked = 0x80140074;
constexpr uint32_t weight_falling = 0x80140098;
constexpr uint32_t weight_down = 0x80140104;
constexpr uint32_t weight_rising = 0x8014012C;
constexpr uint32_t weight_destroyed = 0x80140180;

// ---- resident ----
// u8 of gv_area_vars: the debug display level; 2 or more draws the large actors' bodies.
constexpr uint32_t gv_volume_level = gv_area_vars + 5;

// Object kinds the weight's set-up spawns, and the type the sentry's release check singles out.
constexpr uint32_t sentry_kind = 0x70;
constexpr uint32_t weight_extra_kind = 0x30;
constexpr uint32_t sentry_lone_type = 0x2C;         // stands on its post and dies of a hit

}  // namespace area04
