// The area03 overlay's firing emplacement with its muzzle effects, and the plume pool they
// feed: the routines (area03's addresses) and the overlay data they address, which comes into
// guest RAM with the code.
#pragma once

#include <cstdint>

// ---- overlay data ----
// Five words, the guest addresses of the emplacement's state cases (word state - 1).
constexpr uint32_t gv_emplacement_state_table = 0x80144038;
constexpr uint32_t emplacement_state_count = 5;
// The 84-byte effect definition (the format of res_emit_effect) of the emplacement's shot.
constexpr uint32_t gv_emplacement_shot_effect = 0x8014416C;

// gv_plumes: six plume_rec, record i at gv_plumes + 20 i; life 0 = free.
constexpr uint32_t gv_plumes = 0x80144AD0;
constexpr uint32_t plume_count = 6;
struct plume_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t origin = 0x00;   // 8 bytes: s16 x, y, z and a fourth halfword
    static constexpr uint32_t target = 0x08;   // 8 bytes, likewise; its address is origin's + 8
    static constexpr uint32_t life = 0x10;     // u32: frames left, 3 when started
};
constexpr uint32_t plume_start_life = 3;

// ---- the plume pool ----
constexpr uint32_t plume_setup = 0x801401F4;    // no argument: frees every record, registers plume_routine
constexpr uint32_t plume_search = 0x80140238;   // no argument: v0 = highest free index, or -1
constexpr uint32_t plume_start = 0x80140274;    // a0 = origin, a1 = target (8 bytes each): v0 = 3, or -1
constexpr uint32_t plume_routine = 0x80140310;  // registered: each live record aged and run

// ---- the firing emplacement ----
constexpr uint32_t point_ahead = 0x80140380;            // a0 actor, a1 = out (three s16), a2 = distance
constexpr uint32_t muzzle_step = 0x801403E8;            // a0 actor: puffs or plumes by actor_rec.hit_count
constexpr uint32_t emplacement_shot = 0x80140598;       // a0 actor: the shot at the player
constexpr uint32_t emplacement_aim = 0x80140694;        // a0 actor: work_vec := unit vector to the player
constexpr uint32_t emplacement_range_test = 0x801406FC; // a0 actor: v0 = 1 while the player is in range
constexpr uint32_t emplacement_contact = 0x80140730;    // a0 actor: v0 = 1 when a contact ended the frame
constexpr uint32_t emplacement_root = 0x80140800;       // a0 actor: the kind's update routine

// The cases of the update routine, by state.
constexpr uint32_t emplacement_case_closed = 0x80140910;    // 1
constexpr uint32_t emplacement_case_opening = 0x80140940;   // 2
constexpr uint32_t emplacement_case_charging = 0x80140994;  // 3
constexpr uint32_t emplacement_case_pause = 0x801409E4;     // 4
constexpr uint32_t emplacement_case_closing = 0x80140A50;   // 5
