// Guest data of the intermission screen. Everything below 0x80154000 is the overlay's own
// data, which follows its code in slot A and comes into guest RAM with it: the tables,
// scripts, strings and text items keep the image's contents, and the words no routine sets
// before their first use (load flag, wait, loop mark, clock, glitch timer) start with the
// image's values. The routines read and write them where they lie; nothing is allocated.
// The variant's data file is loaded to 0x80154000 by the root's file load.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- overlay data, in address order ----
constexpr uint32_t gv_inter_clear_rect = 0x80138880;     // s16 x, y, w, h: VRAM rectangle cleared at start
constexpr uint32_t gv_inter_variant_table = 0x80138888;  // 52 u32: word k = variant block for scene_id k + 2
constexpr uint32_t inter_variant_table_words = 52;
constexpr uint32_t gv_inter_command_table = 0x80138958;  // 20 u32: handler pcs of script class 0x040, by k
constexpr uint32_t inter_command_table_words = 20;
constexpr uint32_t gv_inter_phase = 0x801389B0;          // u16, read as s16: screen phase (inter_phase_*)
constexpr uint32_t gv_inter_file_name = 0x801389B4;      // NUL-terminated name of the variant's data file
constexpr uint32_t gv_inter_file_name_mid = 0x801389BC;  // halfword at name +8 (rewritten by variant 7)
constexpr uint32_t gv_inter_file_name_digit = 0x801389C4;  // halfword at name +16: digit and NUL
constexpr uint32_t gv_inter_script = 0x801389D4;         // u16 script words of every variant but 7
constexpr uint32_t gv_inter_script_v7 = 0x80138A64;      // u16 script words of variant 7
constexpr uint32_t gv_inter_strings = 0x80138AAC;        // NUL-terminated strings stored back to back
constexpr uint32_t gv_inter_text_items = 0x80138B7C;     // inter_text_item list, ended by a negative shown byte
constexpr uint32_t gv_inter_load_pending = 0x80138B8C;   // s16: non-zero while the data file loads (image: 1)
constexpr uint32_t gv_inter_wait = 0x80138B8E;           // u16, compared as s16: set-up wait, +2 a frame (image: 0)
constexpr uint32_t gv_inter_glyph_widths = 0x80138B90;   // 256 bytes: advance of each code in sixteenths of a glyph
constexpr uint32_t gv_inter_glitch_timer = 0x80138C90;   // s32: calls left to the next jitter burst
constexpr uint32_t inter_rec_addr = 0x80138CA0;          // inter_rec
constexpr uint32_t inter_models = 0x80138D00;            // 5 x inter_model_rec (to 0x80138FA8)
constexpr uint32_t inter_model_count = 5;

// Screen phases (gv_inter_phase).
constexpr uint32_t inter_phase_loading = 0;   // the data file is loading; set by the root
constexpr uint32_t inter_phase_opening = 1;   // opening transition; set by the update
constexpr uint32_t inter_phase_running = 2;   // set by the root when the opening transition ends
constexpr uint32_t inter_phase_closing = 3;   // closing transition; set by the update
constexpr uint32_t inter_phase_done = 4;      // set by the root when the closing transition ends

// ---- inter_rec: the screen's state record (96 bytes) ----
// +0x16, +0x1E, +0x2E and +0x50..+0x57 are used by no routine.
struct inter_rec {
    static constexpr uint32_t size = 0x60;
    static constexpr uint32_t text_x = 0x00;       // s16: pen x of the next text
    static constexpr uint32_t text_y = 0x02;       // s16: top y of the next text
    static constexpr uint32_t text_clut = 0x04;    // u16: colour-table word of the sprite text (0x3FDF)
    static constexpr uint32_t text_tpage = 0x06;   // u16: texture-page word of the sprite text (0x26)
    static constexpr uint32_t text_ot = 0x08;      // u32: ordering-table word the sprite text is linked into
    static constexpr uint32_t glyph_size = 0x0C;   // s32: glyph quad size in pixels (32)
    static constexpr uint32_t eye = 0x10;          // s16 x, y, z: camera eye
    static constexpr uint32_t look_at = 0x18;      // s16 x, y, z: camera target
    static constexpr uint32_t script_ptr = 0x20;   // u32: next script word
    static constexpr uint32_t loop_ptr = 0x24;     // u32: address marked by the mark command
    static constexpr uint32_t trans_step = 0x28;   // u16: transition hand-shake 0 -> 1 (root) -> 2 (update)
    static constexpr uint32_t trans_timer = 0x2A;  // u16, read as s16: transition frame counter
    static constexpr uint32_t held_buf = 0x2C;     // u16: frame buffer held on display during a transition
    static constexpr uint32_t cue_table = 0x30;    // u32: the cue table in the data file
    static constexpr uint32_t eye_goal = 0x34;     // s16 x, y, z
    static constexpr uint32_t eye_steps = 0x3A;    // s16: calls left in the eye ease
    static constexpr uint32_t look_goal = 0x3C;    // s16 x, y, z
    static constexpr uint32_t look_steps = 0x42;   // s16: calls left in the target ease
    static constexpr uint32_t wait = 0x44;         // s32: script wait counter
    static constexpr uint32_t variant = 0x48;      // u32: variant number 2..8
    static constexpr uint32_t variant_arg = 0x4C;  // u32: second variant parameter 24..30
    static constexpr uint32_t clock_flags = 0x58;  // u32: bit 0 cue clock running, bit 1 every cue passed
    static constexpr uint32_t clock = 0x5C;        // s32: cue clock, in calls of the script interpreter
};

// ---- inter_model_rec: a model slot (136 bytes), a model_rec head and the slot's own fields ----
struct inter_model_rec {
    static constexpr uint32_t size = 0x88;
    static constexpr uint32_t matrix = model_rec::matrix;       // u32: the slot's matrix_rec
    static constexpr uint32_t model_data = model_rec::frame_data;  // u32: animation data of the bound model
    static constexpr uint32_t pos = model_rec::pos;             // s32 x, y, z
    static constexpr uint32_t frame = 0x5C;        // u16: current animation frame
    static constexpr uint32_t anim = 0x5E;         // u16: current animation entry
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z: direction the model faces
    static constexpr uint32_t next_anim = 0x70;    // u16: entry that follows when the current one has ended
    static constexpr uint32_t flags = 0x72;        // u16: bit 0 = moved, animated and drawn
    static constexpr uint32_t anim_table = 0x74;   // u32: the slot's animation table (inter_anim_entry)
    static constexpr uint32_t dir_goal = 0x78;     // s16 x, y, z
    static constexpr uint32_t dir_steps = 0x7E;    // s16: moves left toward dir_goal
    static constexpr uint32_t pos_goal = 0x80;     // s16 x, y, z
    static constexpr uint32_t pos_steps = 0x86;    // s16: moves left toward pos_goal
};
constexpr uint32_t inter_model_shown = 1;          // inter_model_rec.flags bit 0
// An animation-table entry: first frame, then the last frame shown.
struct inter_anim_entry {
    static constexpr uint32_t size = 4;
    static constexpr uint32_t first = 0x00;        // u16
    static constexpr uint32_t last = 0x02;         // s16
};

// ---- inter_text_item: one entry of gv_inter_text_items (8 bytes) ----
struct inter_text_item {
    static constexpr uint32_t size = 8;
    static constexpr uint32_t x = 0x00;            // u16 -> inter_rec.text_x
    static constexpr uint32_t y = 0x02;            // u16 -> inter_rec.text_y
    static constexpr uint32_t string = 0x04;       // u16: string number in gv_inter_strings
    static constexpr uint32_t kind = 0x06;         // s8: inter_text_* (any other value draws nothing)
    static constexpr uint32_t shown = 0x07;        // s8: 0 hidden, 1..127 shown, negative ends the list
};
constexpr uint32_t inter_text_sprite = 0;          // sprite text from the glyph page
constexpr uint32_t inter_text_doubled = 1;         // resident text printed twice, one pixel apart
constexpr uint32_t inter_text_object = 2;          // the variant's turning 3D object

// ---- the script: u16 words; class = word & 0x3FC0, k = word & 0x3F ----
constexpr uint32_t inter_script_class_mask = 0x3FC0;
constexpr uint32_t inter_script_index_mask = 0x003F;
constexpr uint32_t inter_script_end = 0x3FC0;      // the end marker, as a whole word
constexpr uint32_t inter_cmd_slot_flags = 0x000;   // 1 operand
constexpr uint32_t inter_cmd_table = 0x040;        // handler k of gv_inter_command_table
constexpr uint32_t inter_cmd_slot_dir = 0x080;     // 4 operands
constexpr uint32_t inter_cmd_show_item = 0x0C0;    // 1 operand: item number
constexpr uint32_t inter_cmd_hide_item = 0x100;    // 1 operand: item number
constexpr uint32_t inter_cmd_slot_next_anim = 0x140;  // 1 operand
constexpr uint32_t inter_cmd_slot_anim = 0x180;    // 1 operand
constexpr uint32_t inter_cmd_set_wait = 0x1C0;     // 1 operand
constexpr uint32_t inter_cmd_wait = 0x200;
constexpr uint32_t inter_cmd_mark = 0x240;
constexpr uint32_t inter_cmd_loop = 0x280;
constexpr uint32_t inter_cmd_strip = 0x2C0;        // 1 operand: strip number
constexpr uint32_t inter_cmd_clock_start = 0x300;
constexpr uint32_t inter_cmd_clock_wait = 0x340;
constexpr uint32_t inter_cmd_variant_request = 0x3C0;
// Handlers gv_inter_command_table points to (code of the interpreter).
constexpr uint32_t inter_handler_slot_pos = 0x801376F8;   // 4 operands
constexpr uint32_t inter_handler_eye = 0x8013773C;        // 3 operands
constexpr uint32_t inter_handler_look_at = 0x80137764;    // 3 operands
constexpr uint32_t inter_handler_eye_ease = 0x8013778C;   // 4 operands
constexpr uint32_t inter_handler_look_ease = 0x801377C0;  // 4 operands

// ---- the variant data file (gv_inter_data) ----
// inter_data_rec: u32 header words; the low 16 bits of each count 32-bit words from the
// start of the file.
constexpr uint32_t gv_inter_data = 0x80154000;
struct inter_data_rec {
    static constexpr uint32_t model_data_0 = 0x04;   // data of model slot 0 (res_bind_model_data)
    static constexpr uint32_t model_data_1 = 0x08;   // data of model slot 1
    static constexpr uint32_t anim_block_0 = 0x0C;   // u32 n, n inter_anim_entry, then the animation data
    static constexpr uint32_t anim_block_1 = 0x10;
    static constexpr uint32_t model_table = 0x14;    // word m + 1: model m's data, in words from the table
    static constexpr uint32_t instances = 0x18;      // u32 count, then scene_instance_def records
    static constexpr uint32_t cue_table = 0x1C;      // u32 count, then 8-byte cue entries
};
// scene_instance_def: one placed model of the instance list (12 bytes).
struct scene_instance_def {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t model = 0x00;          // u16: index into the model table
    static constexpr uint32_t word_1c = 0x02;        // u16 -> word +0x1C of the scene model entry
    static constexpr uint32_t x = 0x04;              // u16
    static constexpr uint32_t y = 0x06;              // u16
    static constexpr uint32_t z = 0x08;              // u16
};
// An entry of the gv_scene_models table the set-up fills (32 bytes).
struct scene_model_entry {
    static constexpr uint32_t size = 32;
    static constexpr uint32_t bound = 0x00;          // u32: filled by res_bind_instance_model
    static constexpr uint32_t x = 0x10;              // 16-bit x, y, z
    static constexpr uint32_t y = 0x12;
    static constexpr uint32_t z = 0x14;
    static constexpr uint32_t state = 0x16;          // 16 bits: 0 before the bind, 0xFFFF after
    static constexpr uint32_t word_1c = 0x1C;        // u32
};
// A cue-table entry (8 bytes, after the u32 count); only the cue frame is read.
struct inter_cue_entry {
    static constexpr uint32_t size = 8;
    static constexpr uint32_t frame = 0x02;          // s16
};
