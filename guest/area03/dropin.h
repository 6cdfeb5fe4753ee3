// Guest words of area03's drop-in actor: its routines, its state table, the count of awake
// instances and the attach-point slots that the actor's attack effects read. The table's and
// the slots' contents come with the overlay's image; the routines read them at run time.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- the routines (a0 = the actor) ----
constexpr uint32_t dropin_root = 0x8013FD38;        // update routine, once per frame
constexpr uint32_t dropin_setup = 0x8013FBDC;       // one-time set-up (flags bit 3 clear)
constexpr uint32_t dropin_sphere = 0x8013FB24;      // contact sphere, after the state step
constexpr uint32_t dropin_checks = 0x8013F8BC;      // suspend, hit and contact check: v0 1 = end the frame
constexpr uint32_t dropin_remove = 0x8013F800;      // removal; the last awake instance posts event 15
constexpr uint32_t dropin_anim_start = 0x8013F1F4;  // a1 = animation: starts it, writes the selectors
constexpr uint32_t dropin_reach = 0x8013F2A4;       // v0 = ground distance to the player 0..5120, or -1
constexpr uint32_t dropin_choose_attack = 0x8013F318;  // v0 1 = state 9 or 6 entered (toggles timer)
constexpr uint32_t dropin_close_break = 0x8013FAD4;    // v0 1 = player close or out of reach: state 11

// Thirteen u32: word s - 1 is the guest address of the case that runs in state s.
constexpr uint32_t ov_dropin_state_table = 0x80144000;
constexpr uint32_t dropin_state_count = 13;

// u32: instances that have seen the player near their home point. Every set-up clears it,
// a wake adds 1, a removal takes 1 away.
constexpr uint32_t gv_awake_count = 0x80144650;

// The attach-point slots: one 24-byte slot per instance (indexed by gv_spawn_count at
// set-up), each holding two attach_point_rec (first at +0, second at +12).
constexpr uint32_t gv_attach_slots = 0x80144658;
constexpr uint32_t attach_slot_size = 24;
constexpr uint32_t attach_slot_count = 2;
struct attach_point_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t x = 0x00;            // s16 x, y, z: a point on the actor
    static constexpr uint32_t y = 0x02;
    static constexpr uint32_t z = 0x04;
    static constexpr uint32_t select_a = 0x08;     // u16: selector written per animation
    static constexpr uint32_t select_b = 0x0A;     // u16: second selector
};

// Animation numbers of the kind (entries of actor_rec.anim_table).
namespace dropin_anim {
constexpr uint32_t idle = 0, rest = 4, near_a = 5, near_b = 6, near_end = 7, far_attack = 8,
                   windup = 9, main_attack = 10, recovery = 11, drop = 12;
}
