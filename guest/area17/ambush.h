// area17's ambush actor: a large actor that waits at its home point, drops near the player,
// strikes, throws objects into the overlay's model pool, runs, flies and lands, plays a chain
// of animations and vanishes. Its update routine, the state table in the overlay's data (11
// words, loaded with the overlay's image) and the module routines its states call.
#pragma once

#include <cstdint>

#include "guest/area17/model_pool.h"
#include "guest/records.h"

namespace area17 {

// ---- the update routine (a0 = the actor's actor_rec), once per frame ----
constexpr uint32_t ambush_root = 0x8013E134;
constexpr uint32_t ambush_setup = 0x8013E15C;      // the kind set-up, once per actor (flags bit 3)
constexpr uint32_t ambush_frame = 0x8013E1DC;      // res_actor_begin_frame, then the hooks
constexpr uint32_t ambush_suspend = 0x8013E1F8;    // frames the resident program suspends
constexpr uint32_t ambush_contact = 0x8013E260;    // the contact hook's call
constexpr uint32_t ambush_dispatch = 0x8013E270;
constexpr uint32_t ambush_tail = 0x8013E7E0;       // the timer armed with 30, then the epilogue
constexpr uint32_t ambush_epilogue = 0x8013E9DC;

// ov17_ambush_state_table: word state - 1 is the block of states 1..11; state 10's is the epilogue.
constexpr uint32_t ov17_ambush_state_table = 0x8013F670;
constexpr uint32_t ambush_state_count = 11;
constexpr uint32_t ambush_wait = 0x8013E2A4;       // 1: at home until the player comes near it
constexpr uint32_t ambush_drop = 0x8013E324;       // 2: falling from its drop point
constexpr uint32_t ambush_strike = 0x8013E3B4;     // 3: animations 4 and 5, or 7
constexpr uint32_t ambush_throw = 0x8013E4C4;      // 4: up to three throws
constexpr uint32_t ambush_run = 0x8013E594;        // 5: moving, or turning home
constexpr uint32_t ambush_airborne = 0x8013E670;   // 6: moving until it lands
constexpr uint32_t ambush_chain = 0x8013E740;      // 7: animations 2 to 14
constexpr uint32_t ambush_watch = 0x8013E7F4;      // 8: the attack test while its animation plays
constexpr uint32_t ambush_vanish = 0x8013E870;     // 9: the burst near the animation's end
constexpr uint32_t ambush_knocked = 0x8013E8C8;    // 11: falling back after the knock-up

// ---- module routines the update routine calls (a0 = the actor unless said) ----
constexpr uint32_t pool_search = 0x8013D8A4;       // v0 = a free pool record's index, or -1
constexpr uint32_t pool_spawn = 0x8013D8F8;        // a0 = owner, a1 = position, a2 = velocity (8 bytes each)
constexpr uint32_t attack_test = 0x8013DBF4;       // v0 = 1: state 3 with animation 4 started
constexpr uint32_t effect_burst = 0x8013DC70;      // a0, a1, a2 = x, y, z: four effects of kind 6
constexpr uint32_t drop_position = 0x8013DD94;     // 1024 from the player towards home, 1024 up
constexpr uint32_t link_test = 0x8013DE4C;         // link kind 6: state 3 with animation 7
constexpr uint32_t thrower = 0x8013DE84;           // one throw while actor_rec.timer < 3
constexpr uint32_t knock_up = 0x8013DF60;          // state 11, model 110, 500 up
constexpr uint32_t step_sound = 0x8013E004;        // sound 180 at frames first + 2 and + 8
constexpr uint32_t contact_hook = 0x8013E058;      // v0 != 0 ends the root's frame

// The model pool its throws go into (ov17_pool_setup, ov17_pool_count, ov17_pool_base,
// ov17_pool_model, ov17_pool_rec) has its words in guest/area17/model_pool.h.

// ---- values the routines share ----
constexpr int16_t burst_effect = 6;                // res_spawn_effect kind of the bursts
constexpr int16_t knock_model = 0x6E;              // object model of the knocked-up actor
constexpr int16_t rest_model = 22;                 // object model once it waits again
constexpr int16_t land_sound = 180;                // landing and the step sound

}  // namespace area17
