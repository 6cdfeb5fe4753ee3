// The region program's CD-ROM library (region_main, guest 0x8011D404 .. 0x80120813): routines,
// words, tables and texts.
#pragma once

#include <cstdint>

namespace region {

// drive: the command protocol and the drive interrupts.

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

// drive: end.

// cdlookup: directory and path lookup, disc positions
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
