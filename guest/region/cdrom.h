// The region program's CD-ROM library (region_main, guest 0x8011D404 .. 0x80120813): routines,
// words, tables and texts.
#pragma once

#include <cstdint>

namespace region {

// ==== the drive command protocol and the drive interrupts ====

// ---- routines ----
constexpr uint32_t rg_cd_abort_front = 0x8011D60C;      // calls rg_cd_abort
constexpr uint32_t rg_cd_wait_done_front = 0x8011D6A8;  // a0, a1 as rg_cd_wait_done
constexpr uint32_t rg_cd_wait_data_front = 0x8011D6C8;  // a0, a1 as rg_cd_wait_data
constexpr uint32_t rg_cd_intr_core = 0x8011DB74;        // takes one drive interrupt; v0 = callbacks to run
constexpr uint32_t rg_cd_wait_done = 0x8011E0D8;        // a0 = 0 wait / else test once, a1 = response buffer
constexpr uint32_t rg_cd_wait_data = 0x8011E358;        // a0 = 0 wait / else test once, a1 = response buffer
constexpr uint32_t rg_cd_command = 0x8011E620;          // a0 = code, a1 = parameters, a2 = response, a3 = no wait
constexpr uint32_t rg_cd_abort = 0x8011EAB4;            // the drive interface back to idle
constexpr uint32_t rg_cd_intr_handler = 0x8011F204;     // the handler of interrupt source 2
// (the string print 0x8011F2E4 is rg_console_text, guest/region/time.h)

// The interrupt core's blocks per type, as the dispatch table holds them.
constexpr uint32_t cd_core_data_ready = 0x8011DF24;
constexpr uint32_t cd_core_complete = 0x8011DED8;
constexpr uint32_t cd_core_acknowledge = 0x8011DDD8;
constexpr uint32_t cd_core_data_end = 0x8011DFA4;
constexpr uint32_t cd_core_error = 0x8011E024;

// ---- words (initialised data) ----
constexpr uint32_t gv_cd_done_callback = 0x80133768;    // u32 routine (a0 = done result, a1 = its response)
constexpr uint32_t gv_cd_ready_callback = 0x8013376C;   // u32 routine (a0 = ready result, a1 = its response)
constexpr uint32_t gv_cd_debug_level = 0x80133770;      // s32
constexpr uint32_t gv_cd_status = 0x80133774;           // u32: the last status byte (bit 4 lid open, 0x1D errors)
constexpr uint32_t gv_cd_status_detail = 0x80133778;    // u32: the byte after it
constexpr uint32_t gv_cd_lid_open_count = 0x8013377C;   // u32: status updates that showed the lid newly open
constexpr uint32_t gv_cd_last_pos = 0x80133780;         // 4 bytes: parameters of the last command 2
constexpr uint32_t gv_cd_last_mode = 0x80133784;        // u8: parameter of the last command 0x0E
constexpr uint32_t gv_cd_last_command = 0x80133785;     // u8: the code written last
constexpr uint32_t gv_cd_command_names = 0x8013378C;    // u32[32] -> name strings
constexpr uint32_t gv_cd_intr_names = 0x8013380C;       // u32[8] -> name strings of the result codes
constexpr uint32_t gv_cd_cmd_two_replies = 0x8013382C;  // u32[32]: a completion follows the acknowledgement
constexpr uint32_t gv_cd_cmd_clears_ready = 0x801338AC; // u32[32]: sending it drops a data event not taken
constexpr uint32_t gv_cd_cmd_ack_status = 0x8013392C;   // u32[32]: its acknowledgement updates the status
constexpr uint32_t gv_cd_cmd_param_count = 0x801339AC;  // u32[32]: parameter bytes it takes
constexpr uint32_t gv_cd_reg_index = 0x80133A2C;        // u32 -> index/status register
constexpr uint32_t gv_cd_reg_cmd = 0x80133A30;          // u32 -> register 1
constexpr uint32_t gv_cd_reg_param = 0x80133A34;        // u32 -> register 2
constexpr uint32_t gv_cd_reg_intr = 0x80133A38;         // u32 -> register 3
constexpr uint32_t gv_cd_reg_bus_delay = 0x80133A3C;    // u32 -> the common bus delay register (word)
constexpr uint32_t gv_cd_sound_regs = 0x80133A40;       // u32 -> the sound chip's registers
constexpr uint32_t gv_cd_done_result = 0x80133A44;      // u8: 0 sent, 3 acknowledged, 2 completed / idle, 5 failed
constexpr uint32_t gv_cd_ready_result = 0x80133A45;     // u8: 0 none, 1 data ready, 4 data end, 5 error
constexpr uint32_t gv_cd_end_result = 0x80133A46;       // u8: 4 after a data end until taken
constexpr uint32_t gv_cd_ident_text = 0x80133A48;       // text

// ---- words (zero-cleared data) ----
constexpr uint32_t gv_cd_done_response = 0x8016BB90;    // 8 bytes
constexpr uint32_t gv_cd_ready_response = 0x8016BB98;   // 8 bytes
constexpr uint32_t gv_cd_end_response = 0x8016BBA0;     // 8 bytes
constexpr uint32_t gv_cd_wait_deadline = 0x8016BBA8;    // s32 vertical-blank count
constexpr uint32_t gv_cd_wait_polls = 0x8016BBAC;       // s32
constexpr uint32_t gv_cd_wait_label = 0x8016BBB0;       // u32 -> the running wait's label

// ---- tables and texts (read-only data) ----
constexpr uint32_t gv_cd_intr_blocks = 0x801006C4;      // u32[5]: the core's block per type 1..5
constexpr uint32_t txt_cd_timeout_banner = 0x80100650;  // string
constexpr uint32_t txt_cd_timeout = 0x80100660;         // format: label, command, done and ready names
constexpr uint32_t txt_cd_error_banner = 0x8010067C;    // format, no arguments
constexpr uint32_t txt_cd_error = 0x80100688;           // format: command name, status, detail
constexpr uint32_t txt_cd_odd_intr_banner = 0x801006A4; // string
constexpr uint32_t txt_cd_odd_intr = 0x801006B8;        // format: the type
constexpr uint32_t txt_cd_label_done = 0x801006D8;      // label of the completion wait
constexpr uint32_t txt_cd_label_data = 0x801006E0;      // label of the data wait
constexpr uint32_t txt_cd_command_trace = 0x801006EC;   // format: command name
constexpr uint32_t txt_cd_missing_params = 0x801006F4;  // format: command name
constexpr uint32_t txt_cd_label_command = 0x80100704;   // label of the command's wait
constexpr uint32_t txt_cd_default = 0x80100774;         // the string print's default text

constexpr uint32_t cd_wait_blanks = 960;                // vertical blanks before a wait gives up
constexpr uint32_t cd_wait_passes = 0x3C0000;           // passes after which it gives up too
constexpr uint32_t cd_bus_delay_normal = 0x1325;

// ==== start-up, reset and callback hooks; commands with retries and sector DMA ====

// ---- routines ----
constexpr uint32_t rg_cd_start = 0x8011D404;            // v0 = 1 started (default callbacks), 0 five attempts failed
constexpr uint32_t rg_cd_start_attempt = 0x8011D494;    // v0 = 1 drive reset and audio path both done
constexpr uint32_t rg_cd_done_event = 0x8011D4D0;       // default done callback: kernel event 0x20
constexpr uint32_t rg_cd_ready_event = 0x8011D4F8;      // default ready callback: kernel event 0x40
constexpr uint32_t rg_cd_read_end_event = 0x8011D520;   // default read-end callback: kernel event 0x40
constexpr uint32_t rg_cd_deliver_event = 0x8011D554;    // kernel call B 0x07 (a0 = class, a1 = kind)
constexpr uint32_t rg_cd_get_status = 0x8011D564;       // v0 = low byte of gv_cd_status
constexpr uint32_t rg_cd_get_last_mode = 0x8011D574;    // v0 = gv_cd_last_mode
constexpr uint32_t rg_cd_get_last_command = 0x8011D584; // v0 = gv_cd_last_command
constexpr uint32_t rg_cd_get_last_pos = 0x8011D594;     // v0 = address of gv_cd_last_pos
constexpr uint32_t rg_cd_reset_mode = 0x8011D5A0;       // a0 = 2 hook-up, 1 reset and audio, else reset; v0 = 1 done
constexpr uint32_t rg_cd_set_debug_level = 0x8011D62C;  // a0 = level; v0 = the old one
constexpr uint32_t rg_cd_command_name = 0x8011D640;     // a0 = code; v0 = its name (or the unknown text)
constexpr uint32_t rg_cd_result_name = 0x8011D674;      // a0 = result code; v0 = its name (or the unknown text)
constexpr uint32_t rg_cd_set_done_callback = 0x8011D6E8;  // a0 = routine or 0; v0 = the previous one
constexpr uint32_t rg_cd_set_ready_callback = 0x8011D6FC; // a0 = routine or 0; v0 = the previous one
constexpr uint32_t rg_cd_command_acked = 0x8011D710;    // a0 = code, a1 = parameters, a2 = response; v0 = 1 acknowledged
constexpr uint32_t rg_cd_command_sent = 0x8011D84C;     // a0 = code, a1 = parameters; v0 = 1 written
constexpr uint32_t rg_cd_command_done = 0x8011D980;     // as rg_cd_command_acked; v0 = 1 completed
constexpr uint32_t rg_cd_volumes_front = 0x8011DACC;    // a0 = volume block; v0 = 1
constexpr uint32_t rg_cd_dma_read = 0x8011DAEC;         // a0 = destination, a1 = words; v0 = 1 once moved
constexpr uint32_t rg_cd_dma_begin = 0x8011DB0C;        // a0 = destination, a1 = words; v0 = 1 with it running
constexpr uint32_t rg_cd_dma_handler = 0x8011DB2C;      // a0 = DMA channel 3 handler or 0; v0 = the previous one
constexpr uint32_t rg_cd_dma_wait = 0x8011DB50;         // a0 = 0 wait for the end, else look once
constexpr uint32_t rg_cd_set_volumes = 0x8011EA2C;      // a0 = volume block; v0 = 0
constexpr uint32_t rg_cd_audio_path = 0x8011EB88;       // sound chip and drive set for CD audio; v0 = 0
constexpr uint32_t rg_cd_hook_up = 0x8011EC78;          // v0 = the previous handler of source 2
constexpr uint32_t rg_cd_reset = 0x8011ECC4;            // v0 = 0 reset, -1 failed
constexpr uint32_t rg_cd_dma_end_wait = 0x8011EEA4;     // a0 = 0 wait, else poll; v0 = 0 idle, 1 running, -1 timed out
constexpr uint32_t rg_cd_dma_sector = 0x8011F00C;       // a0 = destination, a1 = words; waits for the end; v0 = 0
constexpr uint32_t rg_cd_dma_sector_chopped = 0x8011F10C; // as rg_cd_dma_sector, returns with it running
constexpr uint32_t rg_cd_set_param_count19 = 0x8011F1F8;  // a0 = parameter bytes of command 0x19
constexpr uint32_t rg_cd_set_read_callback = 0x80120654;  // a0 = routine or 0; v0 = the previous one
constexpr uint32_t rg_cd_set_read_flags = 0x80120668;     // a0 = options; v0 = the previous ones

// ---- words (initialised data) ----
constexpr uint32_t gv_cd_read_callback = 0x801336D0;    // u32 routine: a0 = 2 complete / 5 given up, a1 = response
constexpr uint32_t gv_cd_read_flags = 0x801336D4;       // u32: the read engine's options
constexpr uint32_t gv_cd_cmd_needs_pos = 0x801336E0;    // u32[32]: with a parameter block, command 2 goes first
constexpr uint32_t gv_cd_reg_bus_timing = 0x80133A60;   // u32 -> the drive's bus configuration register (word)
constexpr uint32_t gv_cd_reg_dma_enable = 0x80133A64;   // u32 -> the DMA control register (bit 15 channel 3)
constexpr uint32_t gv_cd_reg_dma_addr = 0x80133A68;     // u32 -> DMA channel 3 memory address
constexpr uint32_t gv_cd_reg_dma_block = 0x80133A6C;    // u32 -> DMA channel 3 block control
constexpr uint32_t gv_cd_reg_dma_chan = 0x80133A70;     // u32 -> DMA channel 3 channel control

// ---- texts (read-only data) ----
constexpr uint32_t txt_cd_start_failed = 0x801004E4;    // format, no arguments
constexpr uint32_t txt_cd_unknown_name = 0x80100504;    // the name lookups' default
constexpr uint32_t txt_cd_reset_banner = 0x80100744;    // string
constexpr uint32_t txt_cd_reset_ident = 0x80100750;     // format: gv_cd_ident_text
constexpr uint32_t txt_cd_label_dma = 0x8010075C;       // label of the transfer wait

constexpr uint32_t cd_event_class = 0xF0000003;         // the kernel events of the default callbacks
constexpr uint32_t cd_event_done = 0x20, cd_event_ready = 0x40;
constexpr uint32_t kfn_deliver_event = 0x07;            // kernel B-table function
constexpr uint32_t cd_start_attempts = 5;
constexpr uint32_t cd_command_attempts = 4;
constexpr uint32_t cd_command_names = 0x1C;             // codes the name lookup serves
constexpr uint32_t cd_result_names = 7;                 // result codes the name lookup serves
constexpr uint32_t cd_bus_delay_transfer = 0x1323;      // while sector data moves
constexpr uint32_t cd_bus_timing_waited = 0x00020943, cd_bus_timing_chopped = 0x21020843;
constexpr uint32_t cd_dma_burst = 0x11000000, cd_dma_chopped = 0x11400100;
constexpr uint32_t cd_dma_enable_bit = 0x8000;          // DMA control bit 15
constexpr uint32_t cd_dma_channel = 3;
constexpr uint32_t cd_request_data = 0x80, cd_apply_volumes = 0x20;
constexpr uint32_t cd_index_data = 0x40;                // index register: sector data can be read

// ==== the sector read engine ====
// ---- the read engine's routines ----
constexpr uint32_t rg_cd_read_pause_done = 0x8011FCB4;   // done callback of the closing pause
constexpr uint32_t rg_cd_read_event = 0x8011FCE8;        // ready callback: a0 = data result, a1 = response bytes
constexpr uint32_t rg_cd_read_dma_done = 0x8011FF5C;     // DMA channel 3 completion (background-DMA option)
constexpr uint32_t rg_cd_read_restart = 0x8012002C;      // a0 = 0 first start, else restart; v0 = sectors left or -1
constexpr uint32_t rg_cd_read_stop = 0x80120214;         // ends a read early (no user callback)
constexpr uint32_t rg_cd_read_start = 0x801203B4;        // a0 = sectors, a1 = destination, a2 = mode; v0 = 1 under way
constexpr uint32_t rg_cd_read_wait = 0x80120550;         // a0 = 0 wait, else poll; a1 = 8-byte response buffer or 0

// ---- the read engine's words (gv_cd_read_callback, gv_cd_read_flags: above) ----
constexpr uint32_t gv_cd_read_count = 0x80133AA0;        // s32 sectors in the run
constexpr uint32_t gv_cd_read_dest = 0x80133AA4;         // u32 where the first sector goes
constexpr uint32_t gv_cd_read_ptr = 0x80133AA8;          // u32 where the next sector goes
constexpr uint32_t gv_cd_read_mode = 0x80133AAC;         // u32 the start's mode with bit 5; low byte to the drive
constexpr uint32_t gv_cd_read_words = 0x80133AB0;        // s32 words moved per sector
constexpr uint32_t gv_cd_read_left = 0x80133AB4;         // s32 sectors to come; 0 complete, -1 failed
constexpr uint32_t gv_cd_read_event_time = 0x80133AB8;   // s32 blank count of the last sector event or start
constexpr uint32_t gv_cd_read_start_time = 0x80133ABC;   // s32 blank count the 1200-blank limit runs from
constexpr uint32_t gv_cd_read_sector = 0x80133AC0;       // s32 sector number the next header must hold
constexpr uint32_t gv_cd_read_pausing = 0x80133AC4;      // s32 1 while the closing pause is outstanding
constexpr uint32_t gv_cd_read_saved_done = 0x80133AC8;   // u32 done callback found by the start
constexpr uint32_t gv_cd_read_saved_ready = 0x80133ACC;  // u32 ready callback found by the start
constexpr uint32_t gv_cd_read_saved_dma = 0x80133AD0;    // u32 DMA channel 3 handler found by the start
constexpr uint32_t gv_cd_read_response = 0x80133AD4;     // u32 response bytes of the last sector event; 0 after a (re)start
constexpr uint32_t txt_cd_read_wrong_sector = 0x80100974;
constexpr uint32_t txt_cd_read_lid_open = 0x8010098C;
constexpr uint32_t txt_cd_read_retry = 0x801009A4;
constexpr uint32_t cd_read_mode = 0x80;                  // the callers' mode: 2048 bytes a sector, positions checked
constexpr uint32_t cd_read_mode_bits = 0x20;             // always in the drive mode: sectors from their header on
constexpr uint32_t cd_read_layout_bits = 0x30;           // of the start's mode: the sector layout
constexpr uint32_t cd_read_words_data = 512, cd_read_words_whole = 585, cd_read_words_other = 582;
constexpr uint32_t cd_read_header_words = 3;
constexpr int32_t cd_read_time_limit = 1200;             // blanks from the read's start
constexpr int32_t cd_read_stall_blanks = 60;             // blanks without a sector event
constexpr uint32_t cd_read_pause_blanks = 120;           // blanks a closing pause is waited for

// Drive command codes and status bits.
constexpr uint32_t cd_cmd_status = 1, cd_cmd_set_pos = 2, cd_cmd_read = 6, cd_cmd_pause = 9, cd_cmd_reset = 0x0A,
                   cd_cmd_init = 0x0C, cd_cmd_set_mode = 0x0E;
constexpr uint32_t cd_status_lid_open = 0x10, cd_status_active = 0xE0;
constexpr uint32_t cd_result_data_ready = 1, cd_result_complete = 2, cd_result_acked = 3,
                   cd_result_failed = 5;

// ==== disc positions; directory and path lookup ====
// ---- disc positions: three BCD bytes minute, second, frame; sector + 150 = (m * 60 + s) * 75 + f ----
namespace cd_pos_rec {
constexpr uint32_t minute = 0, second = 1, frame = 2;
}  // namespace cd_pos_rec
constexpr uint32_t rg_cd_sector_to_pos = 0x80120684;   // a0 = sector (s32), a1 = cd_pos_rec; v0 = a1
constexpr uint32_t rg_cd_pos_to_sector = 0x80120788;   // a0 = cd_pos_rec; v0 = sector (s32)
constexpr int32_t cd_lead_in_frames = 150;             // the frames before sector 0 (position 00:02:00)

// ---- directory and path lookup ----
// cd_file_rec: the caller's file record and the element of the directory cache.
namespace cd_file_rec {
constexpr int16_t pos = 0;     // cd_pos_rec of the first sector (4-byte slot)
constexpr int16_t size = 4;    // u32 bytes
constexpr int16_t name = 8;    // 16 bytes, zero-terminated
constexpr uint32_t name_size = 16;
constexpr uint32_t bytes = 24;
}  // namespace cd_file_rec
// cd_dir_rec: the element of the path-table cache.
namespace cd_dir_rec {
constexpr int16_t number = 0;   // s32: index + 1
constexpr int16_t parent = 4;   // s32: parent's number; 0 marks the entry after the last
constexpr int16_t sector = 8;   // u32: first sector of the directory
constexpr int16_t name = 12;    // 32 bytes, zero-terminated
constexpr uint32_t name_size = 32;
constexpr uint32_t bytes = 44;
}  // namespace cd_dir_rec

constexpr uint32_t gv_cd_dir_cache = 0x8016BBC8;         // 64 x cd_file_rec: first sector of gv_cd_cached_dir
constexpr uint32_t gv_cd_path_table = 0x8016C1C8;        // 128 x cd_dir_rec: the parsed path table
constexpr uint32_t gv_cd_sector_buf = 0x8016D7C8;        // 2048 bytes: volume descriptor, path table, directory
constexpr uint32_t gv_cd_cached_dir = 0x80133A90;        // s32: directory number the cache holds, 0 none
constexpr uint32_t gv_cd_path_table_stamp = 0x80133A94;  // u32: gv_cd_lid_open_count at the last path-table read
constexpr uint32_t cd_dir_cache_entries = 64, cd_path_table_entries = 128, cd_sector_bytes = 2048;
constexpr uint32_t cd_volume_sector = 16;

// Image data the lookup reads.
constexpr uint32_t gv_cd_volume_ident = 0x8010083C;      // 5 bytes compared with the descriptor's +1
constexpr uint32_t gv_cd_name_self = 0x8010092C;         // 2 bytes with the terminator: record 0's name
constexpr uint32_t gv_cd_name_parent = 0x80100930;       // 3 bytes with the terminator: record 1's name
constexpr uint32_t txt_cd_path_too_deep = 0x80100784;    // (1) a1 = path, a2 = 8
constexpr uint32_t txt_cd_dir_not_found = 0x801007A0;    // (1) a1 = path
constexpr uint32_t txt_cd_dir_unread = 0x801007B8;       // (1)
constexpr uint32_t txt_cd_file_search = 0x801007D4;      // (2) a1 = file name
constexpr uint32_t txt_cd_file_found = 0x801007F4;       // (2) a1 = file name
constexpr uint32_t txt_cd_file_not_found = 0x80100800;   // (1) a1 = file name
constexpr uint32_t txt_cd_volume_unread = 0x80100810;    // (1)
constexpr uint32_t txt_cd_volume_foreign = 0x80100844;   // (1)
constexpr uint32_t txt_cd_path_table_unread = 0x80100874;// (1) a1 = its sector
constexpr uint32_t txt_cd_path_table_read = 0x80100898;  // (2)
constexpr uint32_t txt_cd_path_table_entry = 0x801008B8; // (2) sector, number, parent, name
constexpr uint32_t txt_cd_path_table_count = 0x801008CC; // (2) a1 = entries
constexpr uint32_t txt_cd_dir_sector_unread = 0x801008F0;// (1)
constexpr uint32_t txt_cd_dir_read = 0x80100910;         // (2)
constexpr uint32_t txt_cd_dir_entry = 0x80100934;        // (2) minute, second, frame, size, name
constexpr uint32_t txt_cd_dir_count = 0x80100950;        // (2) a1 = records

constexpr uint32_t rg_cd_lookup = 0x8011F344;            // a0 = cd_file_rec, a1 = path; v0 = cache entry or 0
constexpr uint32_t rg_cd_name_matches = 0x8011F61C;      // a0 = cached name, a1 = wanted; v0 = 1 on 12 equal bytes
constexpr uint32_t rg_cd_read_path_table = 0x8011F63C;   // v0 = 1 when read and parsed
constexpr uint32_t rg_cd_find_dir = 0x8011F900;          // a0 = parent, a1 = name; v0 = number or -1
constexpr uint32_t rg_cd_read_dir = 0x8011F9A4;          // a0 = number; v0 = 1 when cached
constexpr uint32_t rg_cd_read_sectors = 0x8011FC40;      // a0 = count, a1 = first sector, a2 = destination; v0 = 1 all read
constexpr uint32_t cd_path_steps = 8;                    // the root and seven more: the walk is too deep

}  // namespace region
