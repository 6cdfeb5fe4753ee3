// area05's pushing object and its two linked parts: their routines, the two state tables in
// the overlay's data and the three words they share. The tables come into guest RAM with the
// overlay's image; the update routines read their words at run time. The debris pool the
// parts fill and its routines are in guest/area05/debris.h.
#pragma once

#include <cstdint>

#include "guest/area05/debris.h"
#include "guest/area05/effect_groups.h"

namespace area05 {

// ---- the pushing object (a0 = the actor each) ----
constexpr uint32_t push_root = 0x8013E9D8;            // update routine
constexpr uint32_t push_setup = 0x8013E8A8;           // one-time set-up, spawns the two parts
constexpr uint32_t push_blast = 0x8013E560;           // effect groups and the push of the player
constexpr uint32_t push_contact = 0x8013E688;         // reaction to a contact of link kind 11
constexpr uint32_t push_part_hit_check = 0x8013E768;  // v0 1 when a part's hit starts a flinch
constexpr uint32_t push_idle_entry = 0x8013E7EC;      // state 4 with a random countdown
constexpr uint32_t push_flinch_end = 0x8013E848;      // end of a flinch animation

// ---- the linked part (a0 = the part; a1 = its pushing object where named) ----
constexpr uint32_t part_root = 0x8013F71C;            // update routine
constexpr uint32_t part_setup = 0x8013F608;           // one-time set-up: serial from gv_spawn_count
constexpr uint32_t part_place = 0x8013F56C;           // beside the pushing object's attach point
constexpr uint32_t part_remove = 0x8013EFDC;          // burst, defeat note, out of play
constexpr uint32_t part_strike_window = 0x8013F448;   // a2, a3 = the window's frame offsets
constexpr uint32_t part_impact_burst = 0x8013EEB8;    // camera shake, 1 + 21 effects, sound 81
constexpr uint32_t part_debris_trickle = 0x8013F1F8;  // one spinning quad on one call in four
constexpr uint32_t part_hit_reaction = 0x8013F020;    // a hit of link kind 11 reported to the parent
constexpr uint32_t part_debris_burst = 0x8013F354;    // up to 20 spinning quads above the part

// ---- overlay data ----
// push_state_table: nine words, the case run in state s is word s - 1.
constexpr uint32_t push_state_table = 0x80142568;
constexpr uint32_t push_state_count = 9;
// part_state_table: seven words, the case run while the pushing object is in state s is word
// s - 2.
constexpr uint32_t part_state_table = 0x80142590;
constexpr uint32_t part_state_count = 7;
// u32 words shared by the pushing object and its parts.
constexpr uint32_t gv_part_hit_mask = 0x80143160;     // bit 0 part 0 hit, bit 1 part 1 hit
constexpr uint32_t gv_part_strike_sel = 0x80143164;   // serial of the part striking now
constexpr uint32_t gv_part_hit_wait = 0x80143168;     // frames before a part takes another hit

// Case blocks of push_root, in the order of the table's load-time words (states 1 to 9).
constexpr uint32_t push_case_asleep = 0x8013EB28;
constexpr uint32_t push_case_waking = 0x8013EB7C;
constexpr uint32_t push_case_awake = 0x8013EBBC;
constexpr uint32_t push_case_idle = 0x8013EBF4;       // blasts, then the double strike
constexpr uint32_t push_case_flinch = 0x8013EC3C;
constexpr uint32_t push_case_contact = 0x8013ED04;    // contact reaction, then the single strike
constexpr uint32_t push_case_single = 0x8013ED74;
constexpr uint32_t push_case_double = 0x8013EE08;
constexpr uint32_t push_case_finished = 0x8013EE80;

// Case blocks of part_root.
constexpr uint32_t part_case_param = 0x8013F7CC;      // res_param2 := 10
constexpr uint32_t part_case_single = 0x8013F7D8;     // strike window 27..35, hit reaction
constexpr uint32_t part_case_double = 0x8013F7F4;     // strike window 24..80, hit reaction
constexpr uint32_t part_case_apply = 0x8013F810;      // res_apply_actor_param, hit reaction
constexpr uint32_t part_case_hit = 0x8013F818;        // hit reaction
constexpr uint32_t part_case_remove = 0x8013F828;     // removal
constexpr uint32_t part_case_none = 0x8013F830;       // nothing

// Resident effect definitions handed to res_emit_effect.
constexpr uint32_t part_impact_effect_def = 0x800B1BD4;
constexpr uint32_t part_hit_effect_def = 0x800B1C28;

}  // namespace area05
