// The region program's CD-ROM library: its words, records and routine addresses
// (region_main, guest base 0x80100000).
#pragma once

#include <cstdint>

namespace region {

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
