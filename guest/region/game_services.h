// The region program's game services (region_main): the pseudo-random generator; the heap,
// the file loader, the LZ unpacker, the display clearing and the fatal stop.
#pragma once

#include <cstdint>

namespace region {

// ---- random numbers ----
constexpr uint32_t rg_rand_reseed = 0x80111C0C;       // gv_region_seed := 0x1234; v0 = 0x1234
constexpr uint32_t rg_rand_next = 0x80111C1C;         // one step; v0 = the new state, sign-extended
constexpr uint32_t gv_region_seed = 0x80135A58;       // u16 (gp+464), 0 from program start
constexpr uint16_t rand_reseed_value = 0x1234;
constexpr uint16_t rand_step_offset = 30875;          // subtracted first
constexpr uint16_t rand_step_mask = 0xBCDE;           // xor after the rotation left by 9
constexpr uint16_t rand_step_add = 6505;              // added after the rotation right by 2

// ---- files: heap, file loader, LZ-packed blocks, display clearing, fatal stop ----
// The heap: one list of the blocks in use, in address order, from a permanent head block at
// the heap start; the space between blocks is free. region_block_rec heads every block.
constexpr uint32_t rg_heap_init = 0x80111C74;         // first = start, end, head free, first_ref
constexpr uint32_t rg_heap_alloc = 0x80111CA4;        // a0 = bytes; v0 = data address or 0
constexpr uint32_t rg_heap_alloc_loop = 0x80111CB4;   // the search's loop head (a wrapper of the body)
constexpr uint32_t rg_heap_alloc_next = 0x80111CFC;   // the next block, or v0 = 0 at the list's end
constexpr uint32_t rg_heap_free_listed = 0x80111D0C;  // a0 = data address (no test for 0)
constexpr uint32_t rg_heap_free = 0x80111DD4;         // a0 = data address or 0 (ignored)
constexpr uint32_t rg_last_file_size = 0x80111E74;    // v0 = gv_last_file_size
constexpr uint32_t rg_heap_free_listed2 = 0x80111E80; // the same code as rg_heap_free_listed
constexpr uint32_t gv_heap = 0x80135A64;              // gp+476: first, end, first_ref (u32 each)
namespace heap_rec {
constexpr uint32_t first = 0, end = 4, first_ref = 8;
}
namespace region_block_rec {
constexpr int16_t next = 0, size = 4;                 // size includes the 8-byte header; 0 = a free head
constexpr uint32_t header = 8;
}
constexpr uint32_t heap_start = 0x80172000;
constexpr uint32_t heap_end = 0x801E4000;             // exclusive
constexpr uint32_t heap_bytes = heap_end - heap_start;

// The fatal stop: a halfword store of 0 to the odd address 0x80200000 - 1.
constexpr uint32_t fault_store_base = 0x80200000;
constexpr int16_t fault_store_offset = -1;
constexpr uint32_t fault_store_addr = fault_store_base - 1;

// The file loader and its buffers.
constexpr uint32_t rg_load_file = 0x801111E0;         // a0 = name or pack_name, a1 = destination or 0
constexpr uint32_t rg_cd_access_start = 0x80111DA8;   // the CD-ROM library started once
constexpr uint32_t rg_build_path = 0x801121D0;        // a0 = name; v0 = gv_file_path
constexpr uint32_t gv_stop_format = 0x80100040;       // print format with one string argument
constexpr uint32_t gv_path_prefix = 0x8010004C;       // 17 bytes, led by a backslash
constexpr uint32_t path_prefix_bytes = 17;
constexpr uint32_t gv_file_path = 0x80168C28;         // 64 bytes: the path last built
constexpr uint32_t gv_pack_name = 0x80168C68;         // 32 bytes: the pack whose table is held
constexpr uint32_t gv_pack_file = 0x80169E90;         // cd_file_rec of that pack
constexpr uint32_t gv_pack_table = 0x80169EA8;        // its first 336 bytes: 42 pack_entry
constexpr uint32_t pack_table_bytes = 336;
constexpr uint32_t gv_last_file_size = 0x80135A5C;    // gp+468
namespace pack_entry {
constexpr int16_t offset = 0, size = 4;
constexpr uint32_t bytes = 8;
}
namespace loader_frame {                              // the loader's 2128-byte frame
constexpr int16_t file = 16, status = 48, sector = 56, saves = 2104;
constexpr int16_t bytes = 2128;
}

// LZ-packed blocks: s32 unpacked size, 4 bytes not read, then the token stream.
constexpr uint32_t rg_lz_unpack = 0x801115C4;         // a0 = lz_block, a1 = destination or 0; v0 = destination
namespace lz_block {
constexpr int16_t size = 0, stream = 8;
}
namespace lz_frame {                                   // the unpacker's 272-byte frame
constexpr int16_t window = 16, bytes = 272;
}

// Display clearing, the fatal stop with a message, the corners of a textured quad.
constexpr uint32_t rg_clear_vram = 0x80111854;        // the whole video memory, display off
constexpr uint32_t rg_clear_display = 0x801118D8;     // the 320-wide display area, drawn, display off
constexpr uint32_t rg_quad_corners = 0x8011196C;      // a0 = packet, a1..a3 = x, y, w; sp+16.. h, u, v, flags
constexpr uint32_t rg_stop_with_message = 0x801121A0; // a0 = string or 0
namespace quad_packet {                               // the corner fields of a four-point textured polygon
constexpr int16_t xy0 = 8, uv0 = 12, xy1 = 16, uv1 = 20, xy2 = 24, uv2 = 28, xy3 = 32, uv3 = 36;
}

}  // namespace region
