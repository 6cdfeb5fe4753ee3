// area06's shooter with its pooled shots: the guest addresses of its routines, of the routines
// it carries of area02's and area04's actor code, and of the overlay data they share (the
// state table, the eight shot records and the model record every shot is drawn through). The
// data comes into guest RAM with the overlay's image; nothing here is allocated.
#pragma once

#include <cstdint>

namespace area06 {

// ---- overlay data ----
constexpr uint32_t gv_shooter_state_table = 0x801417E8;  // 8 u32 handler pcs, word state - 1
constexpr uint32_t gv_shot_pool = 0x801421D0;            // 8 shot_rec of 20 bytes (slot i at +20 i)
constexpr uint32_t shot_slots = 8;
constexpr uint32_t gv_shot_model = 0x80142270;           // model_rec (112 bytes): entry 0 of the drawn table
constexpr uint32_t shot_model_dir = gv_shot_model + 0x60;

// shot_rec: one slot of the shot pool.
struct shot_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z (y grows downward)
    static constexpr uint32_t vel = 0x06;          // s16 x, y, z per frame; y gains 4 a frame
    static constexpr uint32_t age = 0x0C;          // s16: 0 free, 1 when launched, +1 a frame
    static constexpr uint32_t owner = 0x0E;        // s16: the launcher's s8 at actor_rec +0xCB
};

// ---- the shooter and its shots (a0 = actor unless said otherwise) ----
constexpr uint32_t shot_setup = 0x8013E0E0;       // the shot model from the actor, every slot freed
constexpr uint32_t shot_launcher = 0x8013E164;    // a1 = height, a2 = distance ahead; v0 -1: pool full
constexpr uint32_t shot_floor_test = 0x8013E2A4;  // a0 = shot: v0 = 1 below the floor
constexpr uint32_t shot_frame = 0x8013E360;       // steps, draws and collides the actor's shots
constexpr uint32_t shot_launch = 0x8013E674;      // one shot 70 above and 160 ahead
constexpr uint32_t shooter_setup = 0x8013E698;    // the kind's fields, the first countdown
constexpr uint32_t shooter_update = 0x8013E778;   // the kind's update routine

// The eight state handlers of the update routine (the targets of gv_shooter_state_table).
constexpr uint32_t shooter_wander = 0x8013E83C;
constexpr uint32_t shooter_grow = 0x8013E894;
constexpr uint32_t shooter_watch = 0x8013E8E0;
constexpr uint32_t shooter_play_withdraw = 0x8013E99C;
constexpr uint32_t shooter_play_shoot = 0x8013E9E8;
constexpr uint32_t shooter_shoot = 0x8013EA34;
constexpr uint32_t shooter_hold = 0x8013EAD4;
constexpr uint32_t shooter_shrink = 0x8013EBBC;

// ---- carried of area02's actor library and area04's actors ----
constexpr uint32_t model_slot_setup = 0x8013DF78; // a0 = actor, a1 = model_rec, a2 = model id
constexpr uint32_t shot_find_free = 0x8013E128;   // v0 = a free slot's index (7 first), else -1
constexpr uint32_t shot_trail = 0x8013E2E0;       // a0 = shot: effect 4 there
constexpr uint32_t shot_end = 0x8013E320;         // a0 = shot: effect 0x102 there
constexpr uint32_t model_draw_scaled = 0x8013E018; // a0 = model index, a1 = scale (x 256)
constexpr uint32_t actor_effect = 0x8013E528;     // effect 0x106 at the actor
constexpr uint32_t contact_reaction = 0x8013E554; // link kind 0xB: the reaction animation
constexpr uint32_t face_player = 0x8013E5E4;      // state 3, facing the player
constexpr uint32_t attack_step = 0x8013F278;      // one frame of flight toward actor_rec.target
constexpr uint32_t homeward_start = 0x8013F0EC;   // state 4, heading toward home

// The shooter's states as its handlers write them.
constexpr uint8_t shooter_wandering = 1, shooter_watching = 2, shooter_exposed = 3, shooter_shooting = 4,
                  shooter_withdrawing = 6, shooter_alert = 7, shooter_close = 8;

}  // namespace area06
