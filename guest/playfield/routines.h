// Entry pcs of the playfield module's routines that other routines, the host stand-ins or
// the tests reach: one name per routine.
#pragma once

#include <cstdint>

constexpr uint32_t burst_objects = 0x80136000;  // objects burst at the end of play
constexpr uint32_t store_default_best = 0x8013609C;  // the default best scores into play_rec and the results record
constexpr uint32_t save_best = 0x801360C8;  // play_rec's saved best scores into the results record
constexpr uint32_t pad_decode = 0x801360F0;  // the four pad words from the receive buffers
constexpr uint32_t pad_setup = 0x8013626C;  // a0 = operation, a1 = slot, a2 = port: the actuator set-up step
constexpr uint32_t pad_upkeep = 0x801364CC;  // the controller ports served once a frame, after the decoding
constexpr uint32_t vsync_callback = 0x801365A8;  // the module's vertical-blank callback
constexpr uint32_t text_panel = 0x801365D0;  // the entry screen's text panel
constexpr uint32_t entry_screen = 0x80136704;  // the player entry screen
constexpr uint32_t options_screen = 0x801369F4;  // the options screen
constexpr uint32_t main_menu = 0x80136F30;  // the main menu
constexpr uint32_t backdrop_setup = 0x80137874;  // the backdrop's dot table
constexpr uint32_t backdrop = 0x80137934;  // the backdrop, one frame
constexpr uint32_t reset_texts = 0x801380B4;  // text box and messages cleared
constexpr uint32_t open_text_box = 0x801380E0;  // a0 = x, a1 = y, a2 = text, a3 = hold
constexpr uint32_t step_text_box = 0x80138110;  // the text box stepped and drawn
constexpr uint32_t add_message = 0x8013825C;  // a0 = x, a1 = y, a2 = text, a3 = colour index
constexpr uint32_t draw_messages = 0x801382C0;  // the messages drawn
constexpr uint32_t set_text_style = 0x80138350;  // a0 = n: the palette at (880, 240 + n)
constexpr uint32_t draw_text_12 = 0x80138368;  // a0 = x, a1 = y, a2 = text, a3 = colour: 12 x 12 font
constexpr uint32_t draw_text_8 = 0x801384CC;  // a0 = x, a1 = y, a2 = text, a3 = colour: 8 x 8 font
constexpr uint32_t bind_second_format = 0x801385B8;  // the second-format model binder
constexpr uint32_t gameplay_setup = 0x801385F4;  // the gameplay set-up
constexpr uint32_t play_start = 0x80138860;  // the play start
constexpr uint32_t clear_cell_grid = 0x80138934;  // the cell grid cleared, once a frame
constexpr uint32_t claim_cell = 0x80138958;  // a0 = x, a1 = y: 1 claimed, 0 taken, -1 outside the grid
constexpr uint32_t read_sticks = 0x801389E4;  // the analogue sticks of both slots
constexpr uint32_t loop_a = 0x80138C30;  // gameplay loop A
constexpr uint32_t draw_box = 0x80138FD4;  // a0 = x, a1 = y, a2 = w, a3 = h: the quit prompt's bordered box
constexpr uint32_t quit_prompt = 0x80139098;  // the quit prompt
constexpr uint32_t shots_alloc = 0x80139444;  // the two shot lists allocated
constexpr uint32_t player_shots_clear = 0x80139480;  // the player shot list emptied
constexpr uint32_t object_shots_clear = 0x801394A4;  // the object shot list emptied
constexpr uint32_t add_object_shot = 0x801394C8;  // an object shot added
constexpr uint32_t object_spread = 0x801395B8;  // a0 = position, a1 = direction, a2 = owner: three object shots
constexpr uint32_t emit_single = 0x8013966C;  // a0 = position, a1 = direction, a2 = owner
constexpr uint32_t emit_double = 0x801396F4;  // two player shots
constexpr uint32_t emit_three = 0x8013978C;  // the three-way spread of player shots
constexpr uint32_t load_turn = 0x80139840;  // the rotation loader
constexpr uint32_t draw_player_shots = 0x80139888;  // the player shots moved and drawn
constexpr uint32_t draw_object_shots = 0x80139A74;  // the object shots moved and drawn
constexpr uint32_t player_step = 0x80139BF8;  // the player step of both slots, no arguments
constexpr uint32_t collision_test = 0x80139F80;  // a0 = slot
constexpr uint32_t obj_slots_free = 0x8013A29C;  // every object slot freed
constexpr uint32_t hit_step = 0x8013A2C8;  // a0 = object slot: field test and the player shots' hits
constexpr uint32_t object_pass = 0x8013A548;  // the objects moved and drawn
constexpr uint32_t aim_chase_targets = 0x8013A6CC;  // the objects' chase targets
constexpr uint32_t copy_words = 0x8013A760;  // a0 = destination, a1 = source, a2 = bytes: (a2 + 3) >> 2 words
constexpr uint32_t spawn_object = 0x8013A794;  // a0 = kind, a1 = point {s16 x, y}: v0 0 placed, 1 no slot
constexpr uint32_t flash_draw = 0x8013A8C0;  // a0 = ordering table, a1 = vertex array, a2 = obj_rec: the white silhouette
constexpr uint32_t slot_reset = 0x8013AE1C;  // a0 = slot: the slot reset
constexpr uint32_t lose_ship = 0x8013AE64;  // a0 = slot: the ship enters again, or the slot is out without a spare ship
constexpr uint32_t draw_ship = 0x8013AF14;  // a0 = ship
constexpr uint32_t fly_in = 0x8013AFC0;  // a0 = slot
constexpr uint32_t hud_panel = 0x8013B14C;  // the HUD
constexpr uint32_t draw_life_icon = 0x8013B444;  // a0 = x, a1 = y: the 32 x 32 life icon
constexpr uint32_t init_play = 0x8013B4B4;  // the play state initialised
constexpr uint32_t count_objects = 0x8013B4F8;  // v0 = object slots in use
constexpr uint32_t spawn_step = 0x8013B530;  // the spawn script stepped
constexpr uint32_t clear_markers = 0x8013B890;  // the markers cleared
constexpr uint32_t add_marker = 0x8013B8B8;  // a0 = kind, a1 = s32 x, y, a2 = s16 dx, dy: a marker drifting against (dx, dy)
constexpr uint32_t marker_pass = 0x8013B92C;  // the markers moved and drawn
constexpr uint32_t take_markers = 0x8013BAC0;  // a0 = slot: markers picked up
constexpr uint32_t key_pass_1 = 0x8013BC28;  // a0 = obj_rec: the chaser that grows with its hits
constexpr uint32_t key_pass_2 = 0x8013BE5C;  // a0 = obj_rec: the double-size chaser that fires
constexpr uint32_t key_pass_3 = 0x8013C0E4;  // a0 = obj_rec: the triple-size chaser that fires
constexpr uint32_t spinning_pass = 0x8013C368;  // a0 = obj_rec: the spinning drifter
constexpr uint32_t turn_heading = 0x8013C4D4;  // a0 = goal, a1 = heading, a2 = largest turn
constexpr uint32_t homing_pass = 0x8013C5F0;  // a0 = obj_rec: the homing flyer
constexpr uint32_t clear_edge_warnings = 0x8013C7F0;  // the edge warnings cleared
constexpr uint32_t set_edge_warning = 0x8013C7FC;  // a0 = edge, a1 = flashes
constexpr uint32_t edge_warnings = 0x8013C810;  // the edge warnings drawn
constexpr uint32_t segment_digit = 0x8013CA94;  // a0 = glyph 0..10, a1 = x, a2 = y, a3 = shift
constexpr uint32_t time_panel = 0x8013CBF0;  // the time panel
constexpr uint32_t stick_models = 0x8013CDB0;  // the two stick models of controller 1 (loop B)
constexpr uint32_t cursor_step = 0x8013D044;  // a0 = target 0..3: the demonstration cursor eased
constexpr uint32_t demo_overlay = 0x8013D1F0;  // the cursor squares, leader lines and captions (loop B)
constexpr uint32_t demo_player_setup = 0x8013D528;  // slot 0 in play at the demonstration pose, variant 1
constexpr uint32_t demo_input = 0x8013D578;  // the scripted sticks of slot 0, once a frame
constexpr uint32_t lineup_setup = 0x8013D8B8;  // the start x, y of the five templates of the line-up
constexpr uint32_t lineup = 0x8013D910;  // the labelled line-up of the five templates
constexpr uint32_t prompt_line = 0x8013DAF0;  // a0 = x, a1 = y: the blinking prompt
constexpr uint32_t loop_b = 0x8013DB7C;  // gameplay loop B
constexpr uint32_t format_number = 0x8013DEFC;  // a0 = value, a1 = 9-byte buffer: eight right-aligned characters
constexpr uint32_t restart_tally = 0x8013DF7C;  // the tally's frame := 0
constexpr uint32_t bonus_tally = 0x8013DF88;  // one frame of the bonus tally; v0 = 1 when it is over
constexpr uint32_t reset_end_of_play = 0x8013E700;  // the end-of-play step reset
constexpr uint32_t end_of_play = 0x8013E71C;  // the end-of-play step
constexpr uint32_t set_vibration = 0x8013E874;  // a0 = slot, a1 = motor, a2 = drive, a3 = frames
constexpr uint32_t vibration_timer = 0x8013E8D0;  // the motors' frame timers stepped
constexpr uint32_t number_panel = 0x8013E940;  // a0 = x, a1 = y, a2 = number: eight segment digits
constexpr uint32_t highscore_panel = 0x8013E9E0;  // the saved best scores of both variants (loop B)
