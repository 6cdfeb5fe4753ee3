// Records of the resident program that the overlays read and write, with the fields they
// use as byte offsets, and the fixed guest addresses of the shared globals. The resident
// program owns these records; only the fields listed here are touched by the modules.
#pragma once

#include <cstdint>

// ---- main_rec: the resident program's main record ----
constexpr uint32_t gv_main = 0x800EC350;
struct main_rec {
    static constexpr uint32_t frame_count = 0x00;  // u32: +1 per presented frame
    static constexpr uint32_t packet_ptr = 0x04;   // u32: packet cursor of every packet builder
    static constexpr uint32_t ot_ptr = 0x08;       // u32: ordering-table entry that texts, windows and panels link into
    static constexpr uint32_t buf_index = 0x0C;    // u32: current frame buffer, 0 or 1
    static constexpr uint32_t buf = 0x10;          // 2 x frame_buf_rec (0x800EC360 and 0x800F03D8)
    static constexpr uint32_t play_state = 0x8100; // u32 (0x800F4450)
    static constexpr uint32_t game_mode = 0x8120;  // u16 (0x800F4470)
    static constexpr uint32_t scene_id = 0x8126;   // u16 (0x800F4476): scene number, also an archive entry
    static constexpr uint32_t scene_sub = 0x812A;  // u16 (0x800F447A): second scene number of a scene request
    static constexpr uint32_t status_812c = 0x812C;  // u8 (0x800F447C): a set-piece task starts only when it is 3
    static constexpr uint32_t vibration_opt = 0x8138;  // u8 (0x800F4488): non-zero = vibration on by default
    static constexpr uint32_t audio_mode = 0x813A; // u16 (0x800F448A): two-state audio setting, handed to res_set_audio_mode
    static constexpr uint32_t event_word = 0x8150; // u16 (0x800F44A0)
    static constexpr uint32_t event_state = 0x8152;  // u16 (0x800F44A2): 11 holds the player's drive mode back
    static constexpr uint32_t counter_8154 = 0x8154;  // u16 (0x800F44A4): the scene query compares it with counter_8e71
    static constexpr uint32_t menu_sel = 0x815A;   // u16 (0x800F44AA): selector of the scene to play
    static constexpr uint32_t word_815c = 0x815C;  // u16 (0x800F44AC): the start-up sequence leaves 4
    static constexpr uint32_t word_8164 = 0x8164;  // u16 (0x800F44B4): cleared before the start-up display set-up
    static constexpr uint32_t scene_entries = 0x820C;   // u32 (0x800F455C): table of 56-byte scene_entry_rec
    static constexpr uint32_t points = 0x8214;     // u32 (0x800F4564): table of 16-byte path_point_rec
    static constexpr uint32_t tasks = 0x8220;      // u32 (0x800F4570): the array of 24-byte task_rec entries
    static constexpr uint32_t model_table = 0x8224;     // u32 (0x800F4574): model table of the scene instances
    static constexpr uint32_t instance_defs = 0x8228;   // u32 (0x800F4578): the scene's instance definitions
    static constexpr uint32_t rec40_table = 0x8238;     // u32 (0x800F4588): table of 40-byte records
    static constexpr uint32_t res_pack = 0x8244;   // u32 (0x800F4594): the loaded resource pack of a set-piece mode
    static constexpr uint32_t effect_data = 0x824C;  // u32 (0x800F459C): the area's effect block (drip points)
    static constexpr uint32_t view_eye = 0x8258;   // s16 x, y, z (0x800F45A8): eye of res_make_view_matrix
    static constexpr uint32_t view_at = 0x8260;    // s16 x, y, z (0x800F45B0): point looked at
    static constexpr uint32_t instance_count = 0x8280;  // u32 (0x800F45D0): entries of the scene model table
    static constexpr uint32_t rec40_count = 0x828C;     // s32 (0x800F45DC): records in rec40_table
    static constexpr uint32_t screen_flags = 0x82BA;  // u16 (0x800F460A): bit 1 set by the movie and the sound test
    static constexpr uint32_t mount_matrix = 0x83E0;   // matrix_rec (0x800F4730): the motion model's mounts into world space
    static constexpr uint32_t part_matrices = 0x8400;  // matrix_rec per part of the model drawn last (0x800F4750), stride 32
    static constexpr uint32_t dir_vecs = 0x87E0;   // 3 x s16 x, y, z at an 8-byte stride (0x800F4B30): read by the model preparation
    static constexpr uint32_t chunk_model = 0x88F0;  // model_rec (0x800F4C40): the model drawn for every thrown chunk
    static constexpr uint32_t counter_8e71 = 0x8E71;  // u8 (0x800F51C1)
    static constexpr uint32_t scene_byte_9753 = 0x9753; // u8 (0x800F5AA3): 7 = the scene's overlay quad is drawn
    static constexpr uint32_t scene_data = 0x9758;      // u32 (0x800F5AA8): loaded scene data block, 0 = missing
    static constexpr uint32_t scene_captions = 0x975C;  // u32 (0x800F5AAC): caption block, 0 = none
    static constexpr uint32_t scene_captions_alt = 0x9760;  // u32 (0x800F5AB0)
};

// ---- frame_buf_rec: one of the two frame buffers of main_rec ----
struct frame_buf_rec {
    static constexpr uint32_t size = 16504;
    static constexpr uint32_t draw_env = 0x00;     // drawing environment, 92 bytes
    static constexpr uint32_t draw_env_size = 92;
    static constexpr uint32_t clear_flag = 0x18;   // byte: clear the screen
    static constexpr uint32_t clear_r = 0x19;      // bytes: clear colour r, g, b
    static constexpr uint32_t clear_g = 0x1A;
    static constexpr uint32_t clear_b = 0x1B;
    static constexpr uint32_t disp_env = 0x5C;     // display environment, 20 bytes
    static constexpr uint32_t disp_env_size = 20;
    static constexpr uint32_t ot = 0x70;           // 4096 u32 ordering-table entries
    static constexpr uint32_t ot_entries = 4096;
    static constexpr uint32_t ot_last = 0x406C;    // entry 4095: the table is drawn from here down to entry 0
    static constexpr uint32_t extra_ot = 0x4070;   // u32: a one-entry ordering table drawn after the main one
    static constexpr uint32_t packet_area = 0x4074;  // u32: start of the buffer's packet area
};

// ---- draw_env_rec and disp_env_rec: fields written after the resident routines filled them ----
struct draw_env_rec {
    static constexpr uint32_t ofs_x = 0x08;        // s16: drawing offset
    static constexpr uint32_t ofs_y = 0x0A;
    static constexpr uint32_t dither = 0x16;       // byte
    static constexpr uint32_t draw_on_disp = 0x17; // byte
};
struct disp_env_rec {
    static constexpr uint32_t y = 0x02;            // s16: y of the display area in VRAM
    static constexpr uint32_t w = 0x04;            // s16: width of the display area (pixels once set up)
    static constexpr uint32_t flag = 0x10;         // byte: first flag byte
    static constexpr uint32_t color24 = 0x11;      // byte: 1 = 24-bit colour display
};

// ---- input_rec: pad state ----
constexpr uint32_t gv_input = 0x800E5320;
struct input_rec {
    static constexpr uint32_t held = 0x158;        // u32: buttons held
    static constexpr uint32_t held2 = 0x15C;       // u32: buttons held on the second pad
    static constexpr uint32_t edge = 0x160;        // u32: newly pressed
    static constexpr uint32_t repeat = 0x168;      // u32: menu auto-repeat word, one direction bit on a repeat frame
    static constexpr uint32_t axes = 0xA0;         // 4 x s8 (0x800E53C0): stick 0 x, y, stick 1 x, y (0 at rest)
    static constexpr uint32_t stroke_power = 0x1A4;  // 2 x s32 (0x800E54C4, 0x800E54C8): signed strength of a hand stroke per stick
    static constexpr uint32_t limit_1bc = 0x1BC;   // 2 x s16 (0x800E54DC, 0x800E54DE): the two input levels the resident program keeps
};
// Direction bits of input_rec.repeat (and of the button words).
constexpr uint32_t pad_up = 0x1000;
constexpr uint32_t pad_right = 0x2000;
constexpr uint32_t pad_down = 0x4000;
constexpr uint32_t pad_left = 0x8000;
// Other buttons of the button words.
constexpr uint32_t button_r1 = 0x0008;
constexpr uint32_t button_circle = 0x0020;
constexpr uint32_t button_cross = 0x0040;
constexpr uint32_t button_square = 0x0080;
constexpr uint32_t button_select = 0x0100;
constexpr uint32_t button_start = 0x0800;

// The resident word the start-up splash screens wait on (u32): the first counts its frames
// once it is non-zero, the second once it is not 6.
constexpr uint32_t gv_splash_gate = 0x800E38B0;

// The resident program's own vertical-blank callback, which a screen that installed its own
// puts back when it leaves (handed to res_set_vsync_callback, never called by a module).
constexpr uint32_t res_default_vsync_callback = 0x8005CF34;

// The two 34-byte controller receive buffers (byte 0: status, 0 = valid reception; high
// nibble of byte 1: controller type).
constexpr uint32_t gv_pad_buf = 0x800E52D0;
constexpr uint32_t gv_pad_buf2 = 0x800E52F2;
constexpr uint32_t pad_buf_size = 34;

// ---- gv_card_buf: the memory-card data block (8192 bytes) ----
// A 384-byte head, then four card_slot_rec of 1952 bytes: record k at gv_card_slots + 1952*k.
constexpr uint32_t gv_card_buf = 0x800E1880;
constexpr uint32_t card_buf_size = 8192;
constexpr uint32_t card_buf_head_size = 384;
constexpr uint32_t gv_card_slots = 0x800E1A00;
// Offsets from the start of a slot record. The card screens count the same records from
// gv_card_buf itself (record n at gv_card_buf + 1952*n, the name at +0x198 there): the same
// bytes, shifted by the head.
struct card_slot_rec {
    static constexpr uint32_t size = 1952;
    static constexpr uint32_t state = 0x00;        // s16: negative = empty slot (-1 stored when emptied)
    static constexpr uint32_t byte_pair = 0x02;    // u16: high byte and low byte - 1 are shown as two numbers
    static constexpr uint32_t flags = 0x04;        // u32: eight flag bits shown as icons
    static constexpr uint32_t name = 0x18;         // zero-terminated name of the save (16 bytes of glyph codes)
    static constexpr uint32_t progress = 0x28;     // 25 bytes: position of the last non-zero one = progress index
    static constexpr uint32_t progress_count = 25;
    static constexpr uint32_t totals_shown = 0x40; // byte
    static constexpr uint32_t tally = 0x48;        // 25 bytes, summed
    static constexpr uint32_t tally_count = 25;
    static constexpr uint32_t entries = 0x68;      // 128 two-byte entries; a first byte of 255 ends the list
    static constexpr uint32_t entry_count = 128;
    static constexpr uint32_t entry_flags = 0x668; // u32
};

// ---- gv_card_status: the card service's status record ----
constexpr uint32_t gv_card_status = 0x800E3880;
struct card_status_rec {
    static constexpr uint32_t result = 0x00;       // s16: outcome code of the last request (-8..1 acted on)
    static constexpr uint32_t info = 0x04;         // 16 bits; the card screens call it kind (compared with 10 and 11)
    static constexpr uint32_t slot = 0x06;         // s16: save slot 0..3 a request or a choice refers to
    static constexpr uint32_t aux = 0x08;          // u16: cleared when the card service is reset
    static constexpr uint32_t data_ptr = 0x0C;     // u32: address of the work block of the card loops
};

// ---- matrices and 3D records ----
// matrix_rec: 32 bytes, nine s16 in 4.12 fixed point, then three s32 translation words.
struct matrix_rec {
    static constexpr uint32_t size = 32;
    static constexpr uint32_t m = 0x00;            // 3 x 3 s16
    static constexpr uint32_t t = 0x14;            // s32 x, y, z
};
constexpr uint32_t gv_view_matrix = 0x800E78C0;    // matrix_rec
constexpr uint32_t gv_player_matrix = 0x800E9C60;  // matrix_rec: work matrix of the object transforms
constexpr uint32_t gv_camera_matrix = 0x800AF0A0;  // matrix_rec
constexpr uint32_t gv_view_aux = 0x800EC330;       // second output of res_make_view_matrix
constexpr uint32_t gv_model_view = 0x800E7D00;     // the record handed to the resident model routines
constexpr uint32_t gv_object_models = 0x800EC060;  // table of 16-byte model records (record k at +16 k)
constexpr uint32_t gv_scene_models = 0x800B4D64;   // u32: address of the table of 32-byte scene model entries
constexpr uint32_t gv_render_cfg = 0x800EBFA0;     // render settings (+0x1C, +0x24, +0x28, +0x2C written by the scene set-up)

// model_rec: a model instance record that the resident model routines prepare, pose and
// draw; the fields the overlays' own model draws read and write.
struct model_rec {
    static constexpr uint32_t color_block = 0x00;  // u32: the model's colour block (below)
    static constexpr uint32_t part_data = 0x08;    // u32: handed to res_draw_scene_part
    static constexpr uint32_t matrix = 0x14;       // u32: the record's matrix_rec
    static constexpr uint32_t frame_data = 0x18;   // u32: model frame data (of a bound pack entry)
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z (+0x24, +0x28, +0x2C)
    static constexpr uint32_t anim_frame = 0x5C;   // u16: the model's frame word
    static constexpr uint32_t facing = 0x60;       // s16 x, y, z: 4.12 direction the rotation is built from
    static constexpr uint32_t dir = 0x60;          // the same direction vector (+0x66 follows it)
};
// A model's colour block (resource data): u16 count at +0x08, count colour words from +0x0C
// (red bits 0-7, green 8-15, blue 16-23, a code byte in 24-31).
struct color_block_rec {
    static constexpr uint32_t count = 0x08;
    static constexpr uint32_t colours = 0x0C;
};

// ---- actors, the player and collision bodies ----
// body_rec: a collision body of the resident collision lists (embedded in actor_rec at
// +0x24, or handed out free by res_alloc_body).
struct body_rec {
    static constexpr uint32_t pos = 0x00;          // s32 x, y, z
    static constexpr uint32_t push = 0x18;         // s16 x, y, z (4.12): push direction, and a fourth halfword
    static constexpr uint32_t direction = 0x18;    // the same push direction, as the area11 strike sphere writes it
    static constexpr uint32_t radius = 0x20;       // s16
    static constexpr uint32_t height = 0x22;       // s16
    static constexpr uint32_t class_a = 0x24;      // u16: first class word
    static constexpr uint32_t class_b = 0x26;      // u16: second class word
    static constexpr uint32_t link = 0x2C;         // u32: link word of the collision pass (kind in bits 28-31)
};
// actor_rec: one actor of the resident actor table.
struct actor_rec {
    static constexpr uint32_t size = 228;
    static constexpr uint32_t aux_point = 0x1C;    // s16 x, y, z: a second point of the actor
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z: the embedded body_rec's position
    static constexpr uint32_t delta = 0x30;        // s32 x, y, z: displacement of the frame
    static constexpr uint32_t radius = 0x44;       // s16: handed to res_actor_begin_frame
    static constexpr uint32_t height = 0x46;       // s16
    static constexpr uint32_t hit_class = 0x48;    // s16 class words at +0x48 and +0x4A
    static constexpr uint32_t hit_class_b = 0x4A;  // s16: the second class word
    static constexpr uint32_t link = 0x50;         // u32: bits 28-31 the kind of the body in contact
    static constexpr uint32_t touch_entry = 0x58;  // s16: scene entry the actor touches, -1 = none
    static constexpr uint32_t anim_frame = 0x5C;   // u16: current animation frame
    static constexpr uint32_t aux_count = 0x5E;    // u16: a count the resident routines read
    static constexpr uint32_t work_vec = 0x60;     // four s16 (+0x60..+0x67): kind's work vector
    static constexpr uint32_t scene_index = 0x70;  // u16: index of the actor's own scene entry
    static constexpr uint32_t attach = 0x74;       // u32 +0x74, +0x78: records of res_attach_actor_object
    static constexpr uint32_t attach_b = 0x78;
    static constexpr uint32_t sound = 0x7C;        // s8: handle of the looping sound, -1 = none
    static constexpr uint32_t res_param1 = 0x7D;   // u8
    static constexpr uint32_t type = 0x7E;         // u8: the actor's type
    static constexpr uint32_t anim = 0x7F;         // u8: current animation, index into anim_table
    static constexpr uint32_t state = 0x80;        // u8: state of the kind's state machine
    static constexpr uint32_t hit_timer = 0x81;    // u8
    static constexpr uint32_t suspend = 0x82;      // u8: non-zero ends the frame after begin-frame
    static constexpr uint32_t hit_mark = 0x84;     // u8: frames the hit mark shows
    static constexpr uint32_t anim_table = 0x88;   // u32: 4-byte entries {u16 first, u16 last frame}
    static constexpr uint32_t spawn_param = 0x8C;  // u16
    static constexpr uint32_t flag_8e = 0x8E;      // u8
    static constexpr uint32_t timer = 0x8F;        // u8
    static constexpr uint32_t path = 0x90;         // u32: route record
    static constexpr uint32_t vel = 0x94;          // s16 x, y, z
    static constexpr uint32_t home = 0x9A;         // s16 x, y, z
    static constexpr uint32_t shadow_size = 0xA0;  // s16
    static constexpr uint32_t range = 0xA4;        // s16 +0xA4, +0xA6
    static constexpr uint32_t range_b = 0xA6;
    static constexpr uint32_t speed = 0xA8;        // s16
    static constexpr uint32_t heading = 0xAA;      // s16
    static constexpr uint32_t angle2 = 0xAC;       // s16: a second angle (a view or aim direction)
    static constexpr uint32_t move_result = 0xAE;  // s16: 0 once a turn or move is done
    static constexpr uint32_t turn_rate = 0xB0;    // s16
    static constexpr uint32_t angle_base = 0xB2;   // s16: a per-kind base angle
    static constexpr uint32_t sphere = 0xB4;       // u32: body_rec of the first contact sphere
    static constexpr uint32_t sphere2 = 0xB8;      // u32: body_rec of the second contact sphere
    static constexpr uint32_t target = 0xBC;       // s16 x, y, z
    static constexpr uint32_t scale = 0xC2;        // s16 x, y, z factors
    static constexpr uint32_t wait = 0xC2;         // s16: a kind's countdown or kept value (scale x's place)
    static constexpr uint32_t res_param2 = 0xC8;   // u8
    static constexpr uint32_t hit_count = 0xC9;    // u8: the countdown of res_run_actor_timer
    static constexpr uint32_t offset_ca = 0xCA;    // two bytes; the second (s8) the entry's own index
    static constexpr uint32_t index = 0xCB;        // s8: own index in the actor table
    static constexpr uint32_t anim2 = 0xCD;        // u8
    static constexpr uint32_t anim_prev = 0xCE;    // u8
    static constexpr uint32_t event = 0xCF;        // u8: event code the resident program delivers
    static constexpr uint32_t shadow_arg = 0xD0;   // u32: a3 of res_draw_shadow
    static constexpr uint32_t res_param3 = 0xDC;   // u8
    static constexpr uint32_t work_d4 = 0xD4;      // s16 +0xD4, +0xD6: a kind's work halfwords
    static constexpr uint32_t work_dd = 0xDD;      // u8
    static constexpr uint32_t rest_on_contact = 0xDD;  // u8: the same byte; arms one return to rest on a link-kind 0xB contact
    static constexpr uint32_t fx_link = 0xDE;      // u8: the last effect record the actor started
    static constexpr uint32_t work_de = 0xDE;      // u8: the same byte as a kind's work counter
    static constexpr uint32_t flags = 0xE0;        // u32: bit 3 set up, bit 20 hit reported
};
// attach_rec: an object attached to an actor, returned by res_attach_actor_object.
struct attach_rec {
    static constexpr uint32_t point = 0x00;        // s16 x, y, z, kept up to date by the resident program
    static constexpr uint32_t kind = 0x08;         // 16 bits
    static constexpr uint32_t id = 0x0A;           // 16 bits
};
// Entries of actor_rec.anim_table (4 bytes each): animation n is entry n.
struct anim_entry {
    static constexpr uint32_t size = 4;
    static constexpr uint32_t first = 0x00;        // u16: first frame
    static constexpr uint32_t last = 0x02;         // u16: last frame
};
// The resident actor table: 16 actor_rec; the area's actors occupy its first entries.
constexpr uint32_t gv_actor_table = 0x800E6960;
constexpr uint32_t actor_table_entries = 16;
constexpr uint32_t gv_spawn_count = 0x800E77A1;    // u8
constexpr uint32_t gv_platform_point = 0x800E77A8; // s16 x, y, z: a moving platform's x, top height and z, written every frame
constexpr uint32_t gv_area_vars = 0x800E77E0;      // s16: actor-table entries the area occupies; bytes at +2, +0xA, +0xC
// player_rec (gv_player): the player's actor_rec with player-only fields.
constexpr uint32_t gv_player = 0x800EC1E0;
struct player_rec {
    static constexpr uint32_t data_ptr = 0x00;     // u32: the player's data block (u16 at +6 read by the set-piece model draw)
    static constexpr uint32_t up_vec = 0x68;       // s16 x, y, z (4.12): up vector of the motion modes
    static constexpr uint32_t motion = 0x70;       // u32 (0x800EC250): bits 4-7 the player's motion class; 1 stroke mode, 2 drive mode
    static constexpr uint32_t floor_out = 0x104;   // output area of res_query_floor (u16 floor slope x, z first)
    static constexpr uint32_t accum = 0x108;       // s32 x, y, z (1/4096 units): remainder of the displacement plus the frame's forces
    static constexpr uint32_t move = 0x114;        // s32 x, y, z: the last displacement; the velocity built from it inside a frame
    static constexpr uint32_t velocity = 0x120;    // s32 x, y, z (1/4096 units): handed to res_player_calc_speed
    static constexpr uint32_t floor_y = 0x12C;     // s32: floor height under the player
    static constexpr uint32_t ground_code = 0x138; // u16: ground code, class in bits 12-15
    static constexpr uint32_t ground_prev = 0x13A; // u16: last frame's ground code
    static constexpr uint32_t surface_level = 0x13C;  // s16: surface level of class-1 ground
    static constexpr uint32_t surface_top = 0x13E; // u16: the first scratchpad ground halfword
    static constexpr uint32_t value_e8 = 0xE8;     // s16 (0x800EC2C8)
    static constexpr uint32_t status_f2 = 0xF2;    // s8 (0x800EC2D2)
};
// A second rider actor_rec the scene platforms carry like the player (touch_entry at +0x58).
constexpr uint32_t gv_rider2 = 0x800F5A20;
// s16: 1 shuts the area's barriers down (read by their task handlers).
constexpr uint32_t gv_stop_trigger = 0x800AFA22;
constexpr uint32_t gv_alt_mode = 0x800E6916;       // u8: 1 while the player is in the alternative mode
constexpr uint32_t gv_ctrl_mode = 0x800E6902;      // u8: 1 = the motion modes leave the sticks alone
constexpr uint32_t gv_gravity = 0x800EC014;        // u32: gravity step of the player's motion modes

// motion_model_rec: the model_rec behind gv_model_rec_ptr that the player's motion modes move
// and draw beside the player.
constexpr uint32_t gv_model_rec_ptr = 0x800B4DC4;  // u32: address of the motion_model_rec
struct motion_model_rec {
    static constexpr uint32_t aux_point = 0x1C;    // s16 x, y, z
    static constexpr uint32_t dir = 0x60;          // s16 x, y, z (+ pad): direction vector
    static constexpr uint32_t up_vec = 0x68;       // s16 x, y, z: second vector
    static constexpr uint32_t part = 0x70;         // u32: companion record (s16 x, y, z at +0, u16 flag word at +0x18)
    static constexpr uint32_t safe_pos = 0x78;     // s16 x, y, z: last safe position
    static constexpr uint32_t home_dir = 0x80;     // 8 bytes: saved direction vector
    static constexpr uint32_t stroke_flags = 0x8C; // u8 per stick (+0x8C, +0x8D): bit 0 stroke under way, bit 4 changed this frame
    static constexpr uint32_t probe_count = 0x8C;  // the same two bytes in the drive mode
    static constexpr uint32_t hit_points = 0x8E;   // s8
    static constexpr uint32_t sub_model = 0x90;    // embedded model_rec
    static constexpr uint32_t axes = 0xA0;         // 4 x s8: the stick values the frame used
    static constexpr uint32_t hold = 0xA4;         // s16 per stick (+0xA4, +0xA6): hold counter
    static constexpr uint32_t spin_angle = 0xA8;   // s16 per stick (+0xA8, +0xAA): circle angle
};
// The companion record's flag word (u16 at +0x18 of motion_model_rec.part).
constexpr uint32_t motion_part_flags = 0x18;

// Scratchpad results of res_query_ground (gv_sp_results): for ground of class 1 the two
// halfwords whose difference is the surface level, the hazard bits, and a further word.
constexpr uint32_t gv_sp_ground_top = 0x1F8003DE;  // u16
constexpr uint32_t gv_sp_ground_base = 0x1F8003E4; // u16
constexpr uint32_t gv_sp_ground_hazard = 0x1F8003F8;  // u16
constexpr uint32_t gv_sp_ground_word = 0x1F8003FC; // u32

// ---- gv_object_slots: the resident's eight object records that scene tasks test against boxes ----
constexpr uint32_t gv_object_slots = 0x800E5500;
constexpr uint32_t object_slot_count = 8;
struct object_slot_rec {
    static constexpr uint32_t size = 0x250;        // 592 bytes apart
    static constexpr uint32_t pos = 0x24;          // s32 x, y, z
    static constexpr uint32_t kind = 0x7A;         // u8: 4 makes an object eligible for the box tests
};

// ---- task_rec: one scene task of main_rec.tasks (24 bytes), handed to a task routine in a0 ----
struct task_rec {
    static constexpr uint32_t size = 24;
    static constexpr uint32_t step = 0x02;         // s16: step of the task's handler
    static constexpr uint32_t entry = 0x04;        // s16: index of the task's scene_entry_rec
    static constexpr uint32_t timer = 0x06;        // s16
    static constexpr uint32_t link = 0x08;         // s16: index of a linked task
    static constexpr uint32_t arg_0a = 0x0A;       // s16: a parameter before arg
    static constexpr uint32_t arg = 0x0C;          // s16 parameters at +0x0C, +0x0E, +0x10
    static constexpr uint32_t arg_0e = 0x0E;       // s16: the second parameter
    static constexpr uint32_t arg_10 = 0x10;       // s16: the third parameter
    static constexpr uint32_t work = 0x12;         // s16 work halfword
    // The same fields under the names the area02 handlers give them: four parameters set by
    // the resident program (never stored by a handler) and three work halfwords.
    static constexpr uint32_t param_0a = 0x0A;     // s16: a limit for the linked task's work_16, or a path-count parameter
    static constexpr uint32_t param_0c = 0x0C;     // s16: event-item number + 1, a scene-model index, or a path-count parameter
    static constexpr uint32_t param_0e = 0x0E;     // s16: script number, model setting, or index of a partner task
    static constexpr uint32_t param_10 = 0x10;     // s16: second script number
    static constexpr uint32_t work_12 = 0x12;      // s16: as a rule the handle of a continuing sound
    static constexpr uint32_t work_14 = 0x14;      // s16: sound handle or saved value
    static constexpr uint32_t work_16 = 0x16;      // s16: read by other tasks through their link
};

// ---- camera_rec: the resident camera record handed to the camera routines in a0 ----
struct camera_rec {
    static constexpr uint32_t eye = 0x0A;          // s16 x, y, z: the eye point
    static constexpr uint32_t eye_y = 0x0C;        // s16: y of the eye
    static constexpr uint32_t look_at = 0x12;      // s16 x, y, z: the point looked at
    static constexpr uint32_t angle_2c = 0x2C;     // s32: roll angle, 4096 per turn
    static constexpr uint32_t flag_32 = 0x32;      // u8
    static constexpr uint32_t flag_34 = 0x34;      // u8
    static constexpr uint32_t distance = 0x38;     // s32: eye distance behind the player
    static constexpr uint32_t angle = 0x40;        // s32: the orbit angle, 4096 per turn
    static constexpr uint32_t angle_prev = 0x44;   // s32: the orbit angle of the last call
    static constexpr uint32_t angle_base = 0x48;   // s32: base of the orbit angle
    static constexpr uint32_t angle_offset = 0x4C; // s32: offset added to the base angle
    static constexpr uint32_t value_6c = 0x6C;     // s16: added to eye_y by the orbit view
};

// scene_entry_rec: 56 bytes, entry n at main_rec.scene_entries + 56 n.
struct scene_entry_rec {
    static constexpr uint32_t size = 56;
    static constexpr uint32_t base_pos = 0x00;     // s16 x, y, z: base position
    static constexpr uint32_t pos = 0x00;          // the same: the entry's position, rewritten at every path step
    static constexpr uint32_t base_vec = 0x06;     // s16 x, y, z: base vector (box half-extents)
    static constexpr uint32_t vec = 0x06;          // the same: copied from path points by some path routines
    static constexpr uint32_t leg_step = 0x0C;     // s16: path steps made in the current leg
    static constexpr uint32_t model = 0x0E;        // s16: index into gv_scene_models, negative = none
    static constexpr uint32_t flags = 0x18;        // u16: low nibble = the entry's mode (scene_mode_*)
    static constexpr uint32_t gate = 0x1E;         // s16
    static constexpr uint32_t sound_word = 0x20;   // s16: result of res_start_record_sound, stored at every path step
    static constexpr uint32_t target = 0x22;       // s16: index in main_rec.points of the point headed for, negative = no path
    static constexpr uint32_t leg_start = 0x24;    // s16 x, y, z: start point of the current path leg
    static constexpr uint32_t cur_pos = 0x24;      // the same words where the entry does not travel: its current position
    static constexpr uint32_t value_2a = 0x2A;     // s16: moved by the entry-pair ramps (in an entry and the next)
    static constexpr uint32_t value_2e = 0x2E;     // s16
    static constexpr uint32_t path_count = 0x32;   // s16: path steps since the last jump point (some kinds read
                                                   // +0x32..+0x36 as an x, y, z vector)
};
// Mode of a scene entry (scene_entry_rec.flags bits 0-3). A handler sets it by keeping the
// other twelve bits: flags AND scene_mode_keep, OR the mode. While an entry is in mode 2
// the resident program moves it one path step per frame.
constexpr uint32_t scene_mode_keep = 0xFFF0;
constexpr uint32_t scene_mode_mask = 0x000F;
constexpr uint32_t scene_mode_hold = 1;            // the entry stands still
constexpr uint32_t scene_mode_travel = 2;          // the entry travels along its path
// An event start: res_select_event_item, then main_rec.play_state := event_start_play_state.
constexpr uint32_t event_start_play_state = 7;

// path_point_rec: 16 bytes, point n at main_rec.points + 16 n. A leg that ends at a point
// takes 2 * duration steps; a duration of 0 or less marks a jump point, never travelled to:
// the leg after it starts at its position and heads for its next point.
struct path_point_rec {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z
    static constexpr uint32_t vec = 0x06;          // s16 x, y, z
    static constexpr uint32_t duration = 0x0C;     // s16
    static constexpr uint32_t next = 0x0E;         // s16: index of the following point
};
// gv_scene_models entries (32 bytes): s16 position at +0x10, matrix_rec pointer at +0x1C.
struct scene_model_rec {
    static constexpr uint32_t size = 32;
    static constexpr uint32_t pos = 0x10;          // s16 x, y, z
    static constexpr uint32_t value_16 = 0x16;     // s16
    static constexpr uint32_t flag_16 = 0x16;      // the same: handlers store 0 or -1 there
    static constexpr uint32_t level = 0x18;        // s16: a raising handler's level, 0 (lowered) to 0x2000 (raised)
    static constexpr uint32_t matrix = 0x1C;       // u32: the instance's matrix_rec
};

// The shared 16-bit random seed: every draw advances it inline as seed * 5 + 1.
constexpr uint32_t gv_rand_seed = 0x800AE8F0;
// The second 16-bit random seed, advanced the same way.
constexpr uint32_t gv_rand_seed2 = 0x800AE8F2;
// u8: 1 makes the camera eye the listening point of area sounds; some areas' drops test it too.
constexpr uint32_t gv_view_flag = 0x800E6908;

// ---- the resource pack of a set-piece mode (at main_rec.res_pack; read only) ----
// u32 at pack + 8: offset from the pack of the entry table; entry n at pack + that + 32*n.
constexpr uint32_t res_pack_table_off = 0x08;
struct stage_pack_entry {
    static constexpr uint32_t size = 32;
    static constexpr uint32_t kind = 0x00;         // u16: kind of the entry (212: a body for the object)
    static constexpr uint32_t pos = 0x02;          // s16 x, y, z (+0x02, +0x04, +0x06): placement of the entry's object
    static constexpr uint32_t model_off = 0x18;    // u32: offset from the pack of the model resource
    static constexpr uint32_t anim_off = 0x1C;     // u32: offset from the pack of the stage_anim_block
};
// stage_anim_block: u16 count, u16 unused, count animation entries {u16 first frame, u16
// last frame}, then the model frame data up to the end of the block.
struct stage_anim_block {
    static constexpr uint32_t count = 0x00;        // u16
    static constexpr uint32_t entries = 0x04;      // entry k at +4 + 4*k
    static constexpr uint32_t entry_size = 4;
    static constexpr uint32_t first_frame = 0x00;  // u16, within an entry
    static constexpr uint32_t last_frame = 0x02;   // u16, within an entry
};

// ---- words of the set-piece modes ----
constexpr uint32_t gv_mode_done = 0x800E69BE;      // u16: set by a sequencer when the mode ends
constexpr uint32_t gv_setpiece_flag = 0x800AF840;  // u8

// ---- scratchpad words of the set-piece camera controllers (the goals: below) ----
constexpr uint32_t gv_sp_sxy = 0x1F80002C;         // u32: screen result (SXY2) of a single-point projection
struct render_cfg_rec {
    static constexpr uint32_t word_1c = 0x1C;      // 4 bytes (the scene player moves them as one unaligned group)
    static constexpr uint32_t color = 0x20;        // bytes r, g, b and the byte after them
    static constexpr uint32_t word_24 = 0x24;      // u32
    static constexpr uint32_t word_28 = 0x28;      // u32
    static constexpr uint32_t word_2c = 0x2C;      // u32
};
constexpr uint32_t gv_part_matrices = 0x800E9C80;  // matrix_rec per part of the model being drawn, part i at +32 i
constexpr uint32_t gv_base_matrix = 0x800AE840;    // matrix_rec
constexpr uint32_t gv_ring_scale = 0x800AF0C8;     // s16
// The camera goals on the scratchpad: a set-piece camera routine writes them, and the
// resident easing routines move the camera record's eye and look-at point toward them.
constexpr uint32_t gv_sp_eye_goal = 0x1F800000;    // s16 x, y, z: read by res_ease_camera_eye
constexpr uint32_t gv_sp_look_goal = 0x1F800008;   // s16 x, y, z: read by res_ease_camera_target
constexpr uint32_t gv_sp_player_pos = 0x1F800010;  // s16 x, y, z: the camera's focus on the player
constexpr uint32_t gv_sp_look_shift = 0x1F800040;  // s16 at +0 and +4: x and z shifts of an orbit view's look-at goal (x16)

