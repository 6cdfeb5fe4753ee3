// area17's lunging, contact-reacting and leaping actors, its model pool with the model task
// that draws the thrown objects, and its two scene task handlers: their routines and the
// overlay's guest data they name.
#pragma once

#include <cstdint>

namespace area17 {

// ---- lunging actor (a0 = the actor's actor_rec), once per frame ----
constexpr uint32_t lunger_root = 0x8013D368;
constexpr uint32_t lunger_aim = 0x8013D2B0;        // angle2 toward the player, or just past home
constexpr uint32_t ov17_cycle_sounds = 0x8013F7F4; // two u32 sound ids of the walk cycle

// ---- contact-reacting actor ----
constexpr uint32_t reactor_root = 0x8013D04C;
constexpr uint32_t reactor_contact = 0x8013D000;   // link kind 0xB: variant (2, 1) and sound 172

// ---- model pool of thrown objects and its model task ----
constexpr uint32_t ov17_pool_setup = 0x8013D77C;   // places and frees the pool, registers the task
constexpr uint32_t ov17_pool_draw = 0x8013D9C4;    // a0 = owner, a1 = record, a2 = its new life
constexpr uint32_t ov17_model_task = 0x8013DAFC;   // counts, moves and draws every live record
constexpr uint32_t ov17_pool_count = 0x8013F8B0;   // s32: records in the pool, 0..32
constexpr uint32_t ov17_pool_base = 0x8013F8B4;    // u32: guest address of record 0
constexpr uint32_t ov17_pool_model = 0x8013F8B8;   // model_rec every record is drawn through
// ov17_pool_rec: one thrown object, 20 bytes, packed from ov17_pool_base.
struct ov17_pool_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z (and an unread fourth halfword)
    static constexpr uint32_t vel = 0x08;          // s16 x, y, z per frame (and an unread fourth)
    static constexpr uint32_t life = 0x10;         // s8: frames left, 0 = free
    static constexpr uint32_t spare = 0x11;        // u8: cleared by the set-up, read by nothing
    static constexpr uint32_t owner = 0x12;        // s8: the owner's index in the actor table
};
// Fields of ov17_pool_model the pool code touches.
struct ov17_model {
    static constexpr uint32_t matrix = 0x14;       // u32: the model's matrix_rec
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z: the record drawn
    static constexpr uint32_t field_5c = 0x5C;     // s16: 0 from the set-up
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z: the turn's cosine, 0, sine
    static constexpr uint32_t field_66 = 0x66;     // s16: 3 from the set-up
};
constexpr int16_t ov17_pool_model_id = 109;
constexpr uint32_t gv_render_bufs = 0x800EC3D0;    // 16504-byte ordering buffers, by main_rec.buf_index
constexpr uint32_t render_buf_size = 16504;

// ---- leaping actor ----
constexpr uint32_t leaper_root = 0x8013EA38;
constexpr uint32_t leaper_near_sound = 0x8013E9EC; // a1 = sound, played when the player is near
constexpr uint32_t ov17_effect_params = 0x8013F7E8;  // res_spawn_effect_group's block (200, 201, 202)
constexpr uint32_t ov17_burst_effect = 0x8013F6A0;   // 84-byte landing burst definition
constexpr uint32_t landing_effect = 0x800B1F1C;      // the resident program's second landing effect

// ---- scene task handlers (a0 = task_rec), v0 = 0 ----
constexpr uint32_t trigger_task = 0x8013F264;      // fires once on its entry's status halfword
constexpr uint32_t slide_task = 0x8013F400;        // slides its entry and model along x

}  // namespace area17
