// area17's pool of thrown objects: the records the ambush actor's spawner fills in the actor
// table, the pool words, the shared model record and the routines that set the pool up and
// draw it every frame.
#pragma once

#include <cstdint>

namespace area17 {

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

}  // namespace area17
