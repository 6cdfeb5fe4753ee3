// Guest data of the scenestream overlay's scene models and the handlers that act on them:
// the scene's model block and the instance records the loader builds from it, the
// primitive lists of the models, the payloads of the model, camera and effect records,
// the split-screen slide, the caption block with its palette and the ring mask. The values
// live in guest RAM (the overlay's data image from 0x8013C050); these are their addresses
// and layouts.
#pragma once

#include <cstdint>

#include "guest/scenestream/player.h"

// ---- scene_model_block: the loader's input (word aligned, B = its address) ----
struct scene_model_block {
    static constexpr uint32_t count = 0x00;        // u32: N entries (0 allowed)
    static constexpr uint32_t entries = 0x04;      // N x scene_entry_word; model data at B + 4 x offset
};
// scene_entry_word: kind in bits 24-31.
//   kind 2, 3: bits 0-23 = word offset of the model data from B
//   kind 4:    bits 16-23 = index of an earlier kind-2/3 entry (the source), bits 0-15 = flags
//   other:     no object (the sizing pass counts bits 24-27 only, so 0x12 reserves a record)
constexpr uint32_t scene_kind_model2 = 2;
constexpr uint32_t scene_kind_model3 = 3;
constexpr uint32_t scene_kind_shared = 4;
// Flags of a kind-4 entry.
constexpr uint32_t scene_share_semi = 0x01;        // copied items semi-transparent at the rate of bits 1-2
constexpr uint32_t scene_share_rate_shift = 1;
constexpr uint32_t scene_share_raw_off = 0x08;     // clear the raw-texture bit of the copied items
constexpr uint32_t scene_share_colors = 0x10;      // private copies of the source's colour list

// ---- scene_model_hdr: the model data that scene_inst_rec.model points to ----
struct scene_model_hdr {
    static constexpr uint32_t step = 0x02;         // u16: low 4 bits the ordering-table step of single-matrix draws
    static constexpr uint32_t items3 = 0x02;       // u16 (kind 3): items in the primitive list
    static constexpr uint32_t part_count = 0x04;   // u16
    static constexpr uint32_t elems3 = 0x06;       // u16 (kind 3): element count
    static constexpr uint32_t color_count = 0x08;  // u16 (kind 2: set from +14 when bound)
    static constexpr uint32_t colors3 = 0x0C;      // kind 3: the colour words begin here
    static constexpr uint32_t colors2 = 0x0E;      // u16 (kind 2): colour count
    static constexpr uint32_t elems2 = 0x12;       // u16 (kind 2): element count
    static constexpr uint32_t words2 = 0x16;       // u16 (kind 2): length of the primitive list in words
};

// ---- scene_inst_rec: one instance per model entry (28 bytes) ----
struct scene_inst_rec {
    static constexpr uint32_t size = 28;
    static constexpr uint32_t model = 0x00;        // u32: scene_model_hdr
    static constexpr uint32_t colors = 0x04;       // u32: working colour list (u32 words)
    static constexpr uint32_t work = 0x08;         // u32: primitive list (prim_item)
    static constexpr uint32_t base_colors = 0x18;  // u32: base colour list
};

// ---- prim_item: one item of a primitive list (items follow without gaps) ----
struct prim_item {
    static constexpr uint32_t len = 0x01;          // u8: length in words, counting the first
    static constexpr uint32_t attr = 0x02;         // u8: bits 3-4 blend rate
    static constexpr uint32_t code = 0x03;         // u8: bit 0 raw texture, bit 1 semi-transparent, bit 2 textured
    static constexpr uint32_t tpage = 0x12;        // u16 of a textured item: bits 5-6 blend rate
};
// prim_edit_rec: the parameters of the primitive editor 0x8013B8D0 (4 bytes).
struct prim_edit_rec {
    static constexpr uint32_t semi = 0x00;         // u8: value for the semi-transparency bit
    static constexpr uint32_t raw = 0x01;          // u8: value for the raw-texture bit
    static constexpr uint32_t rate = 0x02;         // u8: blend rate
    static constexpr uint32_t select = 0x03;       // u8: bit 0 apply semi, bit 1 apply rate, bit 2 apply raw
};

// ---- the loader's words ----
constexpr uint32_t gv_ss_entry_words = 0x8013C560;     // u32: block + 4 of the block last loaded
constexpr uint32_t gv_ss_inst_table = 0x8013C564;      // u32: N words (record of entry i), then the records
constexpr uint32_t gv_ss_entry_count = 0x8013C568;     // u32: N
constexpr uint32_t gv_ss_max_elem_count = 0x8013C56C;  // u32: only ever raised
constexpr uint32_t gv_ss_max_color_count = 0x8013C570; // u32: only ever raised
constexpr uint32_t gv_ss_entry_flags = 0x8013C574;     // u32: N flag bytes (bit 0: draw in white)
constexpr uint32_t gv_ss_copy_arena = 0x80193800;      // private copies of the kind-4 instances
constexpr uint32_t gv_ss_copy_arena_end = 0x80196000;  // the VRAM save area begins here

// ---- model draws ----
constexpr uint32_t gv_ss_last_model_handler = 0x8013C550;  // u32: handler of the latest model draw
constexpr uint32_t gv_ss_last_model_payload = 0x8013C554;  // u32: its pose or matrix payload
constexpr uint32_t gv_ss_model_draw_params = 0x8013C558;   // 4 x u16, handed to the draw 0x8013B9B0
struct model_draw_params {
    static constexpr uint32_t zero = 0x00;         // u16: always 0
    static constexpr uint32_t lead = 0x02;         // u16: the payload's leading halfword x 64, or 0
    static constexpr uint32_t mode = 0x04;         // u16: 0 single matrix, 2 one matrix per part
    static constexpr uint32_t unused = 0x06;       // u16: 0
};
constexpr uint16_t model_draw_per_part = 2;
// pose_rec (12 bytes): s16 x, y, z, then three s16 angles.
struct pose_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;
    static constexpr uint32_t angles = 0x06;
};
// scaled_pose_rec (18 bytes): three s16 4.12 scale factors, then a pose_rec.
struct scaled_pose_rec {
    static constexpr uint32_t size = 18;
    static constexpr uint32_t scale = 0x00;
    static constexpr uint32_t pos = 0x06;
    static constexpr uint32_t angles = 0x0C;
};

// ---- camera and effect records ----
// camera_payload_rec (36 bytes): s32 projection distance, then the view matrix_rec.
struct camera_payload_rec {
    static constexpr uint32_t distance = 0x00;
    static constexpr uint32_t view = 0x04;
};
constexpr int32_t ss_camera_distance = 328;        // the scaled camera's fixed projection distance
// effect_payload_rec (10 bytes): s16 mode (0: kind from +2, 1: kind 0x106), s16 kind code, s16 x, y, z.
struct effect_payload_rec {
    static constexpr uint32_t mode = 0x00;
    static constexpr uint32_t kind = 0x02;
    static constexpr uint32_t point = 0x04;
};
constexpr uint32_t ss_effect_fixed_kind = 0x106;
constexpr uint32_t ss_effect_kind_base = 4;        // mode 0: kind code + 4
// pool_step_payload_rec (12 bytes): two s16 3-vectors.

// ---- sliding split screen ----
constexpr uint32_t gv_ss_split_step = 0x8013C580;  // u8: pixels added to the opening per call
constexpr uint32_t gv_ss_split_pos = 0x8013C582;   // u16: the opening (seam sides at 208 - pos and pos + 192)

// ---- captions and their palette ----
// caption_block_rec: s32 count, then count x caption_rec, then the texts.
struct caption_block_rec {
    static constexpr uint32_t count = 0x00;
    static constexpr uint32_t entries = 0x04;
};
struct caption_rec {
    static constexpr uint32_t size = 8;
    static constexpr uint32_t first = 0x00;        // u16: first value of the entry's range
    static constexpr uint32_t last = 0x02;         // u16: last value of the range
    static constexpr uint32_t text_ofs = 0x04;     // u16: offset of the text from the block
    static constexpr uint32_t lines = 0x06;        // u16: text length on load; line count after set-up
};
constexpr uint8_t caption_break = 13;              // a line break, ended as a string after a byte >= 16
constexpr uint32_t gv_ss_palette_rect = 0x8013C700;   // 4 x s16: VRAM rectangle of at most 32 pixels
constexpr uint32_t gv_ss_caption_index = 0x8013C710;  // s32
constexpr uint32_t gv_ss_caption_count = 0x8013C714;  // s32
constexpr uint32_t gv_ss_palette_save = 0x8013C718;   // 32 x u16: the rectangle's saved pixels
constexpr uint32_t gv_ss_caption_list = 0x8013C758;   // u32: the block's first caption_rec
constexpr uint16_t ss_caption_ink = 0x0421;        // the replacement palette's grey; entries 0, 4, 8, 12 and 16-19 are 0

// ---- ring mask ----
constexpr uint32_t gv_ss_ring_base = 0x8013C590;   // 15 x 8 bytes: word +0 the inner vertex on screen
constexpr uint32_t gv_ss_ring_inner = 0x8013C608;  // 15 x 8 bytes: s16 x, y, z (0) offsets
constexpr uint32_t gv_ss_ring_outer = 0x8013C680;  // 15 x 8 bytes: likewise
constexpr uint32_t gv_ss_ring_color = 0x8013C6F8;  // r, g, b, command code
constexpr uint32_t gv_ss_ring_ready = 0x8013C6FC;  // u32: the rings are computed
constexpr uint32_t ss_ring_points = 15;
constexpr uint32_t ss_ring_entry_size = 8;
constexpr int32_t ss_ring_turn = 273;              // angle between two ring points (15 x 273 = 4095)

// (words of the stream scene root)
constexpr uint32_t gv_ss_work_colors = 0x8013C544;  // u32: the model work block (both arrays)
constexpr uint32_t gv_ss_work_elems = 0x8013C548;   // u32: inside the same block
