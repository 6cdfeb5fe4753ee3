// files (helper of issue 45): the CD-ROM library's routines and records the file loader uses,
// by the names guest/region/cdrom.h gives them; this header gives way to that one.
#pragma once

#include <cstdint>

namespace region {

constexpr uint32_t rg_cd_start = 0x8011D404;            // v0 = 1 started, 0 after five failed resets
constexpr uint32_t rg_cd_set_debug_level = 0x8011D62C;  // a0 = level; v0 = the old one
constexpr uint32_t rg_cd_command_acked = 0x8011D710;    // a0 = code, a1 = parameters, a2 = response; v0 = 1 acknowledged
constexpr uint32_t rg_cd_lookup = 0x8011F344;           // a0 = cd_file_rec, a1 = path; v0 = cache entry or 0
constexpr uint32_t rg_cd_read_start = 0x801203B4;       // a0 = sectors, a1 = destination, a2 = mode; v0 = 0 not started
constexpr uint32_t rg_cd_read_wait = 0x80120550;        // a0 = 0 wait, else poll; a1 = status buffer or 0; v0 = sectors left, < 0 failed
constexpr uint32_t rg_cd_sector_to_pos = 0x80120684;    // a0 = sector (s32), a1 = cd_pos_rec; v0 = a1
constexpr uint32_t rg_cd_pos_to_sector = 0x80120788;    // a0 = cd_pos_rec; v0 = sector (s32)
constexpr uint32_t cd_sector_bytes = 2048;

// cd_file_rec: the caller's file record and the element of the directory cache.
namespace cd_file_rec {
constexpr int16_t pos = 0;     // cd_pos_rec of the first sector (4-byte slot)
constexpr int16_t size = 4;    // u32 bytes
constexpr int16_t name = 8;    // 16 bytes, zero-terminated
constexpr uint32_t bytes = 24;
}  // namespace cd_file_rec

}  // namespace region
