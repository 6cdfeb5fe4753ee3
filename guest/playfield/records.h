// Guest data of the playfield module (slot A, code from 0x80136000, data from 0x8013EA90).
// Everything below 0x80140000 is the overlay's own data, which follows its code in slot A
// and comes into guest RAM with it: texts, tables, the spawn script and the kind tables
// keep the image's contents; the records are set up by the routines before their use. The
// routines read and write them where they lie; nothing is allocated here except the two
// shot lists and the backdrop's dot table, whose addresses live in overlay words. The
// module's data file (the model pack) is loaded to 0x80154000 by the root's file load.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- overlay data, in address order ----
constexpr uint32_t gv_glyph_cases_12 = 0x8013EBE0;   // 69 u32: case pcs of the 12 x 12 font, codes 0x20..0x64
constexpr uint32_t glyph_cases_12_words = 69;
constexpr uint32_t gv_glyph_cases_8 = 0x8013ECF8;    // 59 u32: case pcs of the 8 x 8 font, codes 0x20..0x5A
constexpr uint32_t glyph_cases_8_words = 59;
constexpr uint32_t gv_exit_clear_rect = 0x8013EBD8;  // s16 x, y, w, h: VRAM rectangle cleared at exit
constexpr uint32_t gv_menu_cases = 0x8013EBA8;       // u32 case pcs of the main menu, by cursor
constexpr uint32_t gv_options_cases = 0x8013EB18;    // u32 case pcs of the options screen, by cursor
constexpr uint32_t gv_setup_message = 0x8013EDE4;    // text printed when the results record is fresh (<= 19 chars)
constexpr uint32_t gv_start_text_1 = 0x8013EDF8;     // first start text of loop A (<= 7 chars)
constexpr uint32_t gv_start_text_2 = 0x8013EE00;     // second start text of loop A (<= 3 chars)
constexpr uint32_t gv_quit_heading = 0x8013EE04;     // quit prompt heading (<= 7 chars)
constexpr uint32_t gv_quit_choice_1 = 0x8013EE0C;    // quit prompt: play on
// The quit prompt's second choice (end) is the main menu's last item, gv_menu_item_4.
constexpr uint32_t gv_object_kind_table = 0x8013EE30;  // 5 u32: the object loop's call block per kind word 1..5
constexpr uint32_t gv_prim_table = 0x8013EE48;      // 29 u32: the flash renderer's case per code - 0x20
constexpr uint32_t prim_table_words = 29;
// (texts of the HUD, the play state and the markers)
constexpr uint32_t gv_score1_label = 0x8013EEBC;     // HUD label above player 1's score
constexpr uint32_t gv_score2_label = 0x8013EEC8;     // HUD label above player 2's score
constexpr uint32_t gv_hud_high_label = 0x8013EED4;   // HUD label above the best score
constexpr uint32_t gv_level_text = 0x8013EEE0;       // level text; characters 6, 7, 8 hold the level
constexpr uint32_t gv_bonus_text = 0x8013EEEC;       // message shown with a marker's 500 points
constexpr uint32_t gv_lineup_cases = 0x8013EF78;     // 5 u32: the line-up's case block (object pass) per template
constexpr uint32_t gv_backdrop_scroll = 0x8013EFE0;  // s32: scroll word of the backdrop (<= 14400)
constexpr uint32_t gv_playfield_file_name = 0x8013EFE4;  // name of the module's data file
constexpr uint32_t gv_kind_stats = 0x8013F148;       // 5 x {s16 hits, s16 radius}, entry k at +4 k
constexpr uint32_t gv_kind_award = 0x8013F15C;       // 5 x 8-byte {points, text} entries, one per kind
constexpr uint32_t gv_spawn_script = 0x8013F184;     // 4-byte commands, spawn_cmd_rec
constexpr uint32_t gv_play = 0x8013F3E0;             // play_rec
constexpr uint32_t gv_obj_slots = 0x8013F418;        // 16 x obj_slot_rec
constexpr uint32_t obj_slot_count = 16;
constexpr uint32_t gv_cell_grid = 0x8013FB98;        // 64 bytes: cell (gx, gy) at +8 gx + gy
constexpr uint32_t gv_chase_targets = 0x8013FBD8;    // 2 u32: addresses of s32 x, y, z points
constexpr uint32_t gv_default_target = 0x8013FBE0;   // s32 x, y, z = 0, 0, 0xA40
constexpr uint32_t gv_destroy_count = 0x8013FBF0;    // u32: objects destroyed by shots
// The four pad words: held and changed button words of pad 1 and pad 2 (changed = held XOR
// the previous held; a new press is held AND changed).
constexpr uint32_t gv_pad_words = 0x8013FBF8;
constexpr uint32_t gv_pad1_held = gv_pad_words + 0;
constexpr uint32_t gv_pad1_changed = gv_pad_words + 4;
constexpr uint32_t gv_pad2_held = gv_pad_words + 8;
constexpr uint32_t gv_pad2_changed = gv_pad_words + 12;
constexpr uint32_t gv_slots = 0x8013FC08;            // 2 x slot_rec: slot 0 port 0x00, slot 1 port 0x10
constexpr uint32_t slot_count = 2;
constexpr uint32_t gv_dot_table = 0x8013FC78;        // u32: address of the backdrop's 64 dot_rec (768 bytes)
constexpr uint32_t gv_text_box = 0x8013FC80;         // text_box_rec
constexpr uint32_t gv_messages = 0x8013FC98;         // 6 x message_rec
constexpr uint32_t message_count = 6;
constexpr uint32_t gv_player_shots = 0x8013FCE0;     // u32: address of the 24 player shot_rec
constexpr uint32_t gv_object_shots = 0x8013FCE4;     // u32: address of the 32 object shot_rec
constexpr uint32_t player_shot_count = 24;
constexpr uint32_t object_shot_count = 32;
constexpr uint32_t gv_markers = 0x8013FCF0;          // 5 x marker_rec
constexpr uint32_t marker_count = 5;
constexpr uint32_t gv_edge_warn = 0x8013FD2C;        // 4 byte timers: top, bottom, left, right (the drawer reads them unsigned)
constexpr uint32_t gv_endgame_frame = 0x8013FD58;    // s16: frame of the end-of-play step, 0 = not started
constexpr uint32_t gv_endgame_spare = 0x8013FD5A;    // u16: cleared with the end-of-play step, read by no routine
constexpr uint32_t gv_endgame_sound = 0x8013FD5C;    // s32: handle of the end-of-play looping sound, -1 = none
constexpr uint32_t gv_results_ptr = 0x8013FD60;      // u32: address of results_rec
constexpr uint32_t gv_player_models = 0x8013FD70;    // 2 x obj_rec: the players' ships
constexpr uint32_t gv_obj_templates = 0x8013FE60;    // 5 x obj_rec: the templates of kinds 0..4
constexpr uint32_t obj_kind_count = 5;
// Two 32-byte model instances bound by the set-up, layout the resident's: [0] the tilting
// stick model of loop B, [1] the fixed one.
constexpr uint32_t gv_instances = 0x80140200;
constexpr uint32_t instance_size = 32;
constexpr uint32_t instance_count = 2;

// The module's data file, loaded by the root: the model pack (u32 offsets from the pack).
constexpr uint32_t gv_model_pack = 0x80154000;

// Backdrop scroll limit.
constexpr int32_t backdrop_scroll_max = 14400;

// ---- play_rec: the play-state record (56 bytes at gv_play) ----
struct play_rec {
    static constexpr uint32_t size = 0x38;
    static constexpr uint32_t script = 0x00;       // u32: next command of gv_spawn_script
    static constexpr uint32_t spawn_dir = 0x04;    // s16 x, y, z: direction of new objects
    static constexpr uint32_t wait = 0x0C;         // s32: idle frames of the script
    static constexpr uint32_t level = 0x10;        // s32: level counter 0..101
    static constexpr uint32_t level_text = 0x14;   // u32: address of the level text
    static constexpr uint32_t time_left = 0x18;    // s32: play time left in frames, -1 = no limit
    static constexpr uint32_t start_delay = 0x1C;  // s32: frames before the script starts (300)
    static constexpr uint32_t end_request = 0x20;  // u16: 1 = loop A asks for the quit prompt
    static constexpr uint32_t variant = 0x22;      // s16: 1 loop B, 2 no limit, 3 time limit, 4 quit
    static constexpr uint32_t start_slots = 0x24;  // u32: bit 0 slot 0, bit 1 slot 1 took part
    static constexpr uint32_t best_score = 0x28;   // u32: best score shown by the HUD
    static constexpr uint32_t saved_best_2 = 0x2C; // u32: saved best of variant 2
    static constexpr uint32_t saved_best_3 = 0x30; // u32: saved best of variant 3
};
constexpr uint32_t play_variant_loop_b = 1;
constexpr uint32_t play_variant_free = 2;          // no time limit
constexpr uint32_t play_variant_timed = 3;         // three minutes
constexpr uint32_t play_variant_quit = 4;          // play ended through the quit prompt
constexpr int32_t play_time_timed = 10800;         // frames of a timed game
constexpr int32_t play_start_delay = 300;          // frames before the script's first command
constexpr int32_t play_level_max = 101;            // the level counter's last value

// ---- spawn_cmd_rec: one command of gv_spawn_script (4 bytes) ----
struct spawn_cmd_rec {
    static constexpr uint32_t size = 4;
    static constexpr uint32_t opcode = 0x00;       // u8: spawn_op_*; any other value does nothing
    static constexpr uint32_t arg = 0x01;          // u8: kind (spawn) or edge (edge warning)
    static constexpr uint32_t x = 0x02;            // s8: column, direction x, wait factor, flashes
    static constexpr uint32_t y = 0x03;            // s8: row, direction y, wait factor
};
constexpr uint32_t spawn_op_spawn = 1;             // kind arg at (19 x, 12 y); an edge spawn warns
constexpr uint32_t spawn_op_wait_clear = 2;        // stays until no object slot is used
constexpr uint32_t spawn_op_direction = 3;         // spawn_dir := (64 x, 64 y)
constexpr uint32_t spawn_op_wait = 4;              // wait := x * y frames
constexpr uint32_t spawn_op_edge_warn = 5;         // gv_edge_warn[arg] := x
constexpr uint32_t spawn_op_level_up = 6;          // level + 1, at most 101
constexpr uint32_t spawn_op_show_level = 7;        // the level in the text box (nothing at 101)
constexpr uint32_t spawn_op_restart = 0xFF;        // the script again from its first command, next frame
constexpr uint32_t edge_count = 4;                 // gv_edge_warn: top, bottom, left, right
constexpr uint32_t edge_top = 0, edge_bottom = 1, edge_left = 2, edge_right = 3;
constexpr int32_t edge_spawn_warning = 30;         // flashes of an edge spawn's warning

// ---- results_rec: the resident record that keeps the saved best scores while the module
// is not loaded (address from res_get_results_record(2), kept in gv_results_ptr) ----
struct results_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t used = 0x00;         // u32: 0 until first use, then 1
    static constexpr uint32_t best_2 = 0x04;       // u32: saved best of variant 2
    static constexpr uint32_t best_3 = 0x08;       // u32: saved best of variant 3
};
constexpr uint32_t default_best_2 = 50000;
constexpr uint32_t default_best_3 = 20000;

// ---- slot_rec: a player slot (56 bytes at gv_slots + 56 i) ----
struct slot_rec {
    static constexpr uint32_t size = 56;
    static constexpr uint32_t pad_buf = 0x00;      // u32: the port's receive buffer (gv_pad_buf, gv_pad_buf2)
    static constexpr uint32_t motor_align = 0x04;  // 6 bytes: actuator map sent to the controller
    static constexpr uint32_t motor_align_size = 6;
    static constexpr uint32_t motor = 0x0A;        // 2 bytes: motor drive levels (bound to the driver)
    static constexpr uint32_t pad_flags = 0x0C;    // u8: bit 0 mode switched, bit 1 map accepted
    static constexpr uint32_t state = 0x0D;        // u8: slot_state_*
    static constexpr uint32_t entry_phase = 0x0E;  // u8: fly-in phase 0 or 1
    static constexpr uint32_t stick = 0x10;        // s8 aim x, aim y, move x, move y
    static constexpr uint32_t move_dir = 0x14;     // s16 x, y, z (4.12)
    static constexpr uint32_t aim_dir = 0x1C;      // s16 x, y, z (4.12)
    static constexpr uint32_t move_mag = 0x24;     // s16: 0..127
    static constexpr uint32_t aim_mag = 0x26;      // s16: 0..127
    static constexpr uint32_t score = 0x28;        // u32
    static constexpr uint32_t level = 0x2C;        // u32: copy of play_rec.level
    static constexpr uint32_t lives = 0x30;        // u16, compared as s16: spare ships
    static constexpr uint32_t vibration = 0x32;    // s16: 0 off, 1 on
    static constexpr uint32_t motor_time = 0x34;   // 2 u16: frames left per motor
};
constexpr uint32_t slot_state_out = 0;
constexpr uint32_t slot_state_joined = 1;
constexpr uint32_t slot_state_entering = 2;
constexpr uint32_t slot_state_playing = 3;
// Controller port of slot i: 0x10 * i.
constexpr uint32_t slot_port_stride = 0x10;
// pad_flags bits.
constexpr uint32_t pad_flag_mode = 1;
constexpr uint32_t pad_flag_map = 2;
constexpr uint32_t pad_flags_done = 3;

// ---- obj_rec: an object record (116 bytes; a model_rec head and the overlay's fields) ----
struct obj_rec {
    static constexpr uint32_t size = 116;
    static constexpr uint32_t bind = 0x00;         // 5 u32: model binding words
    static constexpr uint32_t prims = 0x08;        // u32: primitive list of the model
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec
    static constexpr uint32_t model_data = 0x18;   // u32: model data word
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t vel = 0x30;          // s32 x, y: chase velocity
    static constexpr uint32_t radius = 0x44;       // s16: hit radius
    static constexpr uint32_t hits = 0x48;         // s16: hits left
    static constexpr uint32_t flash = 0x4A;        // u8: a flash draw is due
    static constexpr uint32_t flashed = 0x4B;      // u8: the last draw was a flash draw
    static constexpr uint32_t guard = 0x4C;        // u16: frames of protection (ships)
    static constexpr uint32_t target = 0x4E;       // u16: chase target 0 or 1
    static constexpr uint32_t draw_kind = 0x50;    // u32: 0 model draw b, 1 model draw d, else none
    static constexpr uint32_t weapon = 0x54;       // u32: shot level 0..2 (ships)
    static constexpr uint32_t frame = 0x5C;        // u16: animation frame
    static constexpr uint32_t anim = 0x5E;         // u16: key list entry
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z (4.12)
    static constexpr uint32_t up = 0x68;           // s16 x, y, z (4.12)
    static constexpr uint32_t keys = 0x70;         // u32: key list {u16 first, s16 last}
};
constexpr int32_t play_plane_z = 0xA40;

// ---- obj_slot_rec: an object slot (120 bytes) ----
struct obj_slot_rec {
    static constexpr uint32_t size = 120;
    static constexpr uint32_t kind = 0x00;         // u32: 0 free, 1..5 = kind + 1
    static constexpr uint32_t obj = 0x04;          // obj_rec
};

// ---- shot_rec: an entry of the shot lists (12 bytes) ----
struct shot_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z
    static constexpr uint32_t owner = 0x06;        // u8: slot + 1 (player shots)
    static constexpr uint32_t active = 0x07;       // u8: 1 in flight
    static constexpr uint32_t dir = 0x08;          // s16 x, y (4.12)
};

// ---- text_box_rec: the typing text box (24 bytes at gv_text_box) ----
struct text_box_rec {
    static constexpr uint32_t size = 24;
    static constexpr uint32_t text_style = 0x00;   // u16: gv_text_style (not the box's own state)
    static constexpr uint32_t text = 0x08;         // u32: the text
    static constexpr uint32_t x = 0x0C;            // s16
    static constexpr uint32_t y = 0x0E;            // s16
    static constexpr uint32_t hold = 0x10;         // s16: step count at which erasing begins
    static constexpr uint32_t steps = 0x12;        // u16: step counter (shows steps >> 3 characters)
    static constexpr uint32_t state = 0x14;        // s16: 0 closed, 1 typing, -1 erasing
    static constexpr uint32_t style = 0x16;        // u16: palette word taken when the box opened
};

// u16 palette word of every glyph packet: the first halfword of the text box, set by the
// style selector.
constexpr uint32_t gv_text_style = gv_text_box + text_box_rec::text_style;

// ---- message_rec: an on-screen message (12 bytes) ----
struct message_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t text = 0x00;         // u32
    static constexpr uint32_t x = 0x04;            // s16
    static constexpr uint32_t y = 0x06;            // s16
    static constexpr uint32_t frames = 0x08;       // s16: draws left, <= 0 = free
    static constexpr uint32_t style = 0x0A;        // u16: palette word
};

// ---- marker_rec: a power-up marker (12 bytes) ----
struct marker_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t x = 0x00;            // s16
    static constexpr uint32_t y = 0x02;            // s16
    static constexpr uint32_t z = 0x04;            // s16: 0xA40
    static constexpr uint32_t kind = 0x06;         // s16: 0 free
    static constexpr uint32_t vx = 0x08;           // s16: x moves by vx >> 9 per frame
    static constexpr uint32_t vy = 0x0A;           // s16
};

// ---- dot_rec: a falling dot of the backdrop (12 bytes, 64 at [gv_dot_table]) ----
struct dot_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t x = 0x00;            // s16: screen x 0..511 (384 and up off the screen)
    static constexpr uint32_t y = 0x02;            // s16: screen y; x and y are also copied as one word
    static constexpr uint32_t speed = 0x04;        // s16: pixels down per frame, 1..4
    static constexpr uint32_t colour = 0x08;       // u32: set at seeding and respawn, read by no routine
};
constexpr uint32_t dot_count = 64;

// ==== loop B, the end-of-game sequence and the panels ====
// Words of the overlay data read by the demonstration, tally and panel routines.

// ---- overlay data, in address order ----
constexpr uint32_t gv_player1_label = 0x8013EA90;   // player 1 heading of the tally pages (28 bytes)
constexpr uint32_t gv_player2_label = 0x8013EAAC;   // player 2 heading of the tally pages
constexpr uint32_t gv_highscore_label2 = 0x8013EB60;  // high-score panel: label of variant 2 (12 bytes)
constexpr uint32_t gv_highscore_label3 = 0x8013EB6C;  // high-score panel: label of variant 3
constexpr uint32_t gv_label_l1 = 0x8013EEF0;        // demonstration caption at (64, 148) (8 bytes)
constexpr uint32_t gv_label_l2 = 0x8013EEF8;        // caption at (28, 136) (12 bytes)
constexpr uint32_t gv_label_r1 = 0x8013EF04;        // caption at (270, 148) (8 bytes)
constexpr uint32_t gv_label_r2 = 0x8013EF0C;        // caption at (234, 136) (12 bytes)
constexpr uint32_t gv_label_mark = 0x8013EF18;      // caption beside the marker point
constexpr uint32_t gv_lineup_labels = 0x8013EF24;   // 5 texts of 16 bytes: the line-up's labels
constexpr uint32_t lineup_label_stride = 16;
constexpr uint32_t gv_prompt_text = 0x8013EF8C;     // the blinking prompt (20 bytes)
constexpr uint32_t gv_tally_title = 0x8013EFA0;     // tally page title (8 bytes)
constexpr uint32_t gv_lives_mark = 0x8013EFA8;      // mark between a life icon and its digit (4 bytes)
constexpr uint32_t gv_count_label = 0x8013EFAC;     // label of a player's count row (8 bytes)
constexpr uint32_t gv_totals_title = 0x8013EFB4;    // totals page title (8 bytes)
constexpr uint32_t gv_endgame_caption = 0x8013EFBC; // end-of-game caption (12 bytes)
constexpr uint32_t gv_highscore_title = 0x8013EFC8; // high-score panel title
constexpr uint32_t gv_segment_quads = 0x8013F32C;   // 10 x 8 u8: corners of segment k at +8 k
constexpr uint32_t segment_count = 10;
constexpr uint32_t gv_segment_glyphs = 0x8013F37C;  // 11 u32 segment masks: digits 0-9, separator 10
constexpr uint32_t segment_glyph_count = 11;
constexpr uint32_t gv_demo_sticks = 0x8013F3D7;     // 4 s8: eased left x, left y, right x, right y
constexpr uint32_t gv_cursor = 0x8013FD30;          // cursor_rec
constexpr uint32_t gv_tally = 0x8013FD40;           // tally_rec

// ---- cursor_rec: the demonstration cursor (12 bytes at gv_cursor) ----
struct cursor_rec {
    static constexpr uint32_t size = 12;
    static constexpr uint32_t x = 0x00;            // s16: screen x
    static constexpr uint32_t y = 0x02;            // s16: screen y
    static constexpr uint32_t target = 0x04;       // u32: 0 off, 1 (148, 190), 2 (236, 190), 3 marker 0
    static constexpr uint32_t mark_x = 0x08;       // s16: projected x of marker 0 (target 3)
    static constexpr uint32_t mark_y = 0x0A;       // s16: projected y of marker 0 plus 2
};
constexpr uint32_t cursor_off = 0;
constexpr uint32_t cursor_left_stick = 1;
constexpr uint32_t cursor_right_stick = 2;
constexpr uint32_t cursor_marker = 3;

// ---- tally_rec: the bonus tally (20 bytes at gv_tally) ----
struct tally_rec {
    static constexpr uint32_t size = 20;
    static constexpr uint32_t frame = 0x00;        // s16: 0 not started, 1..1979 tally page, 1980.. totals
    static constexpr uint32_t life_bonus1 = 0x04;  // s32: player 1's life bonus still to pay
    static constexpr uint32_t count_bonus1 = 0x08; // s32: player 1's count bonus still to pay
    static constexpr uint32_t life_bonus2 = 0x0C;  // s32: player 2's life bonus still to pay
    static constexpr uint32_t count_bonus2 = 0x10; // s32: player 2's count bonus still to pay
};
