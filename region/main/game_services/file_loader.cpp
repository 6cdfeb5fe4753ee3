// The file loader (guest 0x801111E0), the start of CD-ROM access (0x80111DA8) and the path
// builder (0x801121D0).
//
// 0x801111E0: a0 = a plain file name, or a pack_name (byte 0 = 0, byte 1 = entry number,
// then the pack file's name), a1 = destination or 0 for a block of the region heap. v0 = the
// address of the loaded bytes.
//   - A plain file: gv_file_path := gv_path_prefix + the name, looked up into the cd_file_rec
//     at sp + 16 until the lookup succeeds.
//   - A pack entry: when the pack is not the one in gv_pack_name, its name goes there, its
//     path is looked up into gv_pack_file (until found), the drive is placed at the pack's
//     first sector and that sector read (polled) into the buffer at sp + 56, whose first 336
//     bytes become gv_pack_table. The entry's first sector (the pack's + offset / 2048) and
//     size go to the record at sp + 16.
//   - The drive is placed at the record's position; the size goes to gv_last_file_size; with
//     a1 = 0 a heap block of ((size + 3) & ~3) + 12 bytes is taken inline (heap_search.h),
//     and when none fits the program stops after printing gv_stop_format with the string in
//     s2 (the path this call built, or the caller's pack_name).
//   - size / 2048 whole sectors are read straight into the destination (the wait for their
//     end); the rest of a size that is no multiple of 2048 comes from one more sector read
//     into the buffer (placed at the first sector + the whole ones when there were any),
//     from which exactly the rest is copied, so nothing past the size is written.
//   - Every lookup, drive command and read start is repeated until accepted; a read whose wait
//     answers a failure (negative) places the drive at its sector again and reads again.
// Frame 2128: cd_file_rec +16, status bytes +48, sector buffer +56, s0..s4 and ra +2104.
// s0 size, s1 entry number then whole sectors, s2 name then path, s3 pack name then the rest,
// s4 destination.
//
// 0x80111DA8: starts the CD-ROM library (its answer not looked at), sets its debug level to 0
// and empties the pack table's first word. Frame 24, ra +16.
// 0x801121D0: gv_file_path := gv_path_prefix + a0, as the loader builds it; v0 = gv_file_path.
// Frame 24: s0 (the path) +16, ra +20.
#include "heap_search.h"
#include "guest/region/cdrom.h"
#include "guest/region/console.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t file = loader_frame::file, status = loader_frame::status, sector = loader_frame::sector;
constexpr int16_t saves = loader_frame::saves;
}  // namespace

// From B: gv_file_path := the 17 bytes of gv_path_prefix, then NAME appended to it; KEEP holds
// gv_file_path afterwards (KEEP may be NAME). One block of 17 instructions ending in the call.
#define BUILD_PATH(B, KEEP, NAME)                                                         \
  BLOCK((B), 17)                                                                          \
    r.move(a1, NAME);                                                                     \
    r.lui(v1, hi(gv_path_prefix));                                                        \
    r.addiu(v1, v1, lo(gv_path_prefix));                                                  \
    r.lui(KEEP, hi(gv_file_path));                                                        \
    r.addiu(KEEP, KEEP, lo(gv_file_path));                                                \
    r.lw(t0, 0, v1);                                                                      \
    r.lw(t1, 4, v1);                                                                      \
    r.lw(t2, 8, v1);                                                                      \
    r.lw(t3, 12, v1);                                                                     \
    r.lbu(t4, 16, v1);                                                                    \
    r.sw(t0, 0, KEEP);                                                                    \
    r.sw(t1, 4, KEEP);                                                                    \
    r.sw(t2, 8, KEEP);                                                                    \
    r.sw(t3, 12, KEEP);                                                                   \
    r.sb(t4, 16, KEEP);                                                                   \
    JAL(rg_str_append, r.move(a0, KEEP));

// From B: drive command 2 with the position in the record at sp + 16, until accepted.
#define PLACE_AT_RECORD(B)                                                                \
  BLOCK((B), 4)                                                                           \
    r.li(a0, cd_cmd_set_pos);                                                             \
    r.addiu(a1, sp, file + cd_file_rec::pos);                                             \
    JAL(rg_cd_command_acked, r.move(a2, zero));                                           \
  BLOCK((B) + 0x10, 2)                                                                    \
    BEQ(v0, zero, (B), r.nop());

// From B: one sector read into the buffer at sp + 56 (the start until accepted), polled until
// it has ended; a failed read goes back to AGAIN (DELAY in the branch's slot). On at B + 0x34.
#define READ_ONE_SECTOR(B, AGAIN, DELAY)                                                  \
  BLOCK((B), 4)                                                                           \
    r.li(a0, 1);                                                                          \
    r.addiu(a1, sp, sector);                                                              \
    JAL(rg_cd_read_start, r.li(a2, cd_read_mode));                                        \
  BLOCK((B) + 0x10, 2)                                                                    \
    BEQ(v0, zero, (B), r.nop());                                                          \
  BLOCK((B) + 0x18, 3)                                                                    \
    r.li(a0, 1);                                                                          \
    JAL(rg_cd_read_wait, r.addiu(a1, sp, status));                                        \
  BLOCK((B) + 0x24, 2)                                                                    \
    BGTZ(v0, (B) + 0x18, r.nop());                                                        \
  BLOCK((B) + 0x2C, 2)                                                                    \
    BLTZ(v0, (AGAIN), DELAY);                             /* failed: placed and read again */

PSX_ROUTINE(801111E0)
  BLOCK(0x801111E0, 13)
    r.addiu(sp, sp, -loader_frame::bytes);
    r.save(saves, s0, s1, s2, s3, s4, ra);
    r.move(s2, a0);
    r.move(s4, a1);
    r.lbu(v0, 0, s2);
    r.nop();
    BEQ(v0, zero, 0x80111274, r.nop());                   // a pack entry
  BUILD_PATH(0x80111214, s2, s2)                          // a plain file
  BLOCK(0x80111258, 3)
    r.addiu(a0, sp, file);
    JAL(rg_cd_lookup, r.move(a1, s2));
  BLOCK(0x80111264, 2)
    BEQ(v0, zero, 0x80111258, r.nop());                   // until found
  BLOCK(0x8011126C, 2)
    J(0x801113B0, r.nop());
  BLOCK(0x80111274, 6)                                    // a pack entry: the cached table?
    r.lbu(s1, 1, s2);
    r.addiu(s3, s2, 2);
    r.move(a0, s3);
    r.lui(a1, hi(gv_pack_name));
    JAL(rg_str_compare, r.addiu(a1, a1, lo(gv_pack_name)));
  BLOCK(0x8011128C, 2)
    BEQ(v0, zero, 0x80111364, r.nop());
  BLOCK(0x80111294, 4)                                    // another pack: its table is read
    r.lui(a0, hi(gv_pack_name));
    r.addiu(a0, a0, lo(gv_pack_name));
    JAL(rg_str_copy, r.move(a1, s3));
  BUILD_PATH(0x801112A4, s2, s3)
  BLOCK(0x801112E8, 4)
    r.lui(a0, hi(gv_pack_file));
    r.addiu(a0, a0, lo(gv_pack_file));
    JAL(rg_cd_lookup, r.move(a1, s2));
  BLOCK(0x801112F8, 2)
    BEQ(v0, zero, 0x801112E8, r.nop());
  BLOCK(0x80111300, 5)                                    // placed at the pack's first sector
    r.lui(a1, hi(gv_pack_file + cd_file_rec::pos));
    r.addiu(a1, a1, lo(gv_pack_file + cd_file_rec::pos));
    r.li(a0, cd_cmd_set_pos);
    JAL(rg_cd_command_acked, r.move(a2, zero));
  BLOCK(0x80111314, 2)
    BEQ(v0, zero, 0x80111300, r.nop());
  READ_ONE_SECTOR(0x8011131C, 0x80111300, r.nop())
  BLOCK(0x80111350, 5)
    r.addiu(a0, sp, sector);
    r.lui(a1, hi(gv_pack_table));
    r.addiu(a1, a1, lo(gv_pack_table));
    JAL(rg_copy_from, r.li(a2, pack_table_bytes));
  BLOCK(0x80111364, 3)                                    // the entry's position and size
    r.lui(a0, hi(gv_pack_file + cd_file_rec::pos));
    JAL(rg_cd_pos_to_sector, r.addiu(a0, a0, lo(gv_pack_file + cd_file_rec::pos)));
  BLOCK(0x80111370, 8)
    r.sll(v1, s1, 3);
    r.lui(a0, hi(gv_pack_table));
    r.addiu(a0, a0, lo(gv_pack_table));
    r.addu(s0, a0, v1);
    r.lw(v1, pack_entry::offset, s0);
    r.move(a0, v0);
    BGEZ(v1, 0x80111394, r.nop());
  BLOCK(0x80111390, 1)
    r.addiu(v1, v1, cd_sector_bytes - 1);
  BLOCK(0x80111394, 4)
    r.sra(v1, v1, 11);                                    // whole sectors, toward zero
    r.addu(a0, a0, v1);
    JAL(rg_cd_sector_to_pos, r.addiu(a1, sp, file + cd_file_rec::pos));
  BLOCK(0x801113A4, 3)
    r.lw(v0, pack_entry::size, s0);
    r.nop();
    r.sw(v0, file + cd_file_rec::size, sp);
  PLACE_AT_RECORD(0x801113B0)                             // at the file's first sector
  BLOCK(0x801113C8, 5)
    r.lw(s0, file + cd_file_rec::size, sp);
    r.nop();
    r.sw(s0, gp_rel(gv_last_file_size), gp);
    BNE(s4, zero, 0x80111454, r.nop());
  HEAP_SEARCH(0x801113DC, s0, 15, 0x80111430, 2)          // ((size + 3) & ~3) + 12 bytes
    J(0x80111454, r.addiu(s4, v1, region_block_rec::header));
  HEAP_SEARCH_NEXT(0x80111430, 0x801113EC)
  BLOCK(0x80111438, 2)                                    // no room: the fatal stop
    STOP_PRINT(0x80111438, s2)
  BLOCK(0x8011144C, 2)
    FAULT_STORE(v0)
  BLOCK(0x80111454, 2)                                    // whole sectors and the rest
    BGEZ(s0, 0x80111460, r.move(v0, s0));
  BLOCK(0x8011145C, 1)
    r.addiu(v0, s0, cd_sector_bytes - 1);
  BLOCK(0x80111460, 6)
    r.sra(s1, v0, 11);
    r.sll(v0, s1, 11);
    r.subu(s3, s0, v0);
    r.slti(v0, s0, cd_sector_bytes);
    BNE(v0, zero, 0x801114CC, r.nop());
  BLOCK(0x80111478, 4)                                    // the whole sectors straight in
    r.move(a0, s1);
    r.move(a1, s4);
    JAL(rg_cd_read_start, r.li(a2, cd_read_mode));
  BLOCK(0x80111488, 2)
    BEQ(v0, zero, 0x80111478, r.nop());
  BLOCK(0x80111490, 3)
    r.move(a0, zero);
    JAL(rg_cd_read_wait, r.addiu(a1, sp, status));
  BLOCK(0x8011149C, 2)
    BGTZ(v0, 0x80111490, r.nop());
  BLOCK(0x801114A4, 2)
    BGEZ(v0, 0x801114CC, r.nop());
  PLACE_AT_RECORD(0x801114AC)                             // failed: placed again, read again
  BLOCK(0x801114C4, 2)
    J(0x80111478, r.nop());
  BLOCK(0x801114CC, 2)                                    // the rest through the buffer
    BLEZ(s3, 0x8011154C, r.slti(v0, s0, cd_sector_bytes));
  BLOCK(0x801114D4, 2)
    BNE(v0, zero, 0x80111508, r.nop());                   // still at the first sector
  BLOCK(0x801114DC, 2)
    JAL(rg_cd_pos_to_sector, r.addiu(a0, sp, file + cd_file_rec::pos));
  BLOCK(0x801114E4, 3)
    r.addu(a0, v0, s1);                                   // the sector after the whole ones
    JAL(rg_cd_sector_to_pos, r.addiu(a1, sp, file + cd_file_rec::pos));
  PLACE_AT_RECORD(0x801114F0)
  READ_ONE_SECTOR(0x80111508, 0x801114F0, r.sll(a1, s1, 11))
  BLOCK(0x8011153C, 4)
    r.addiu(a0, sp, sector);
    r.addu(a1, s4, a1);
    JAL(rg_copy_from, r.move(a2, s3));                    // exactly the rest
  BLOCK(0x8011154C, 9)
    r.move(v0, s4);
    r.lw(ra, saves + 20, sp);
    r.lw(s4, saves + 16, sp);
    r.lw(s3, saves + 12, sp);
    r.lw(s2, saves + 8, sp);
    r.lw(s1, saves + 4, sp);
    r.lw(s0, saves, sp);
    JR(ra, r.addiu(sp, sp, loader_frame::bytes));
PSX_END

PSX_ROUTINE(80111DA8)
  BLOCK(0x80111DA8, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_cd_start, r.nop());
  BLOCK(0x80111DB8, 2)
    JAL(rg_cd_set_debug_level, r.move(a0, zero));
  BLOCK(0x80111DC0, 5)
    r.lui(v0, hi(gv_pack_table));
    r.lw(ra, 16, sp);
    r.sw(zero, lo(gv_pack_table), v0);                    // no pack table held
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(801121D0)
  BLOCK(0x801121D0, 3)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
  BUILD_PATH(0x801121DC, s0, a0)
  BLOCK(0x80112220, 5)
    r.move(v0, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
