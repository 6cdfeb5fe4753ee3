// Directory and path lookup on the disc's ISO 9660 file system, with two caches: the type L
// path table (gv_cd_path_table, 128 cd_dir_rec, current while gv_cd_path_table_stamp equals
// gv_cd_lid_open_count) and the records of one directory's first sector (gv_cd_dir_cache,
// 64 cd_file_rec of directory gv_cd_cached_dir). All disc reads go into gv_cd_sector_buf
// through the synchronous reader. Messages through the console print: level 1 when
// gv_cd_debug_level > 0, level 2 when > 1.
//
//   0x8011F344 lookup (a0 = cd_file_rec, a1 = path "\dir\...\FILE;1") -> the cache entry
//              copied to a0, or 0 (a0 untouched). The path table is read again after the
//              lid was opened (the stamp takes the count read after that read). The walk
//              copies each component into the 32-byte name buffer at sp+16 (at most 31
//              characters; the rest of a longer one is passed over) and looks it up under
//              the current directory, from d = 1: the leading backslash's empty component
//              finds the root. Eight steps are too deep (0x80100784); a directory missing or
//              nothing after the root gives 0x801007A0; then the final directory is read
//              and its cache searched (first 12 bytes, 0x80100800 when not found).
//              Frame 80: name buffer +16, s0..s6 +48..+72, ra +76.
//   0x8011F61C name comparison (a0 = cached, a1 = wanted) -> 1 when the first 12 bytes
//              agree (the bounded compare). Frame 24: ra +16.
//   0x8011F63C path table read -> 1, or 0 with the caches and the stamp unchanged: sector 16,
//              its identifier at +1 against gv_cd_volume_ident (5 bytes), then the sector
//              named at +140. Records {L, -, sector +2, parent +6, name +8} are parsed while
//              L is not 0, the record lies inside the sector and fewer than 128 were taken;
//              names are cut to 31 characters. The entry after the last gets parent 0; the
//              directory cache is emptied. Frame 64: fifth print argument +16, the path
//              table's sector +24, s0..s6 +28..+52, ra +56.
//   0x8011F900 directory find (a0 = parent, a1 = name) -> the number of the first entry with
//              that parent and the whole name equal, -1 at the end mark or after 128.
//              Frame 40: s0..s4 +16..+32, ra +36.
//   0x8011F9A4 directory read (a0 = number) -> 1 when the cache holds it (no read when it
//              already does), 0 when its first sector was not read (the cache keeps the
//              previous directory). Records {R, -, sector +2, size +10, N +32, name +33} are
//              parsed while R is not 0, the record, its 33 fixed bytes and its name lie
//              inside the sector and fewer than 64 were taken; record 0 is named by
//              gv_cd_name_self, record 1 by gv_cd_name_parent, the others by their
//              identifier cut to 15 characters. Frame 64: fifth and sixth print arguments
//              +16, +20, the record's sector +24, s0..s6 +28..+52, ra +56.
//   0x8011FC40 sector reader (a0 = count, a1 = first sector, a2 = destination) -> 1 when the
//              read engine reported every sector read: position command 2, a read of 2048
//              bytes a sector (mode 0x80), the wait for its end. No retries of its own.
//              Frame 32: position slot +16, s0 +20, s1 +24, ra +28.
#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/console.h"
#include "guest/region/system.h"

using namespace psx;
using namespace region;

namespace {
// v0 := gv_cd_debug_level.
PSX_INLINE void load_debug_level(Cpu& r) {
    r.lui(v0, hi(gv_cd_debug_level));
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
}

// dst := the path-table entry of index s1 (base in s2): 44 n = ((3 n) * 4 - n) * 4.
PSX_INLINE void path_entry_address(Cpu& r, Reg dst) {
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.addu(dst, s2, v0);
}

// v1 := the directory-cache entry of index s2 (24 n).
PSX_INLINE void dir_entry_address(Cpu& r) {
    r.sll(v0, s2, 1);
    r.addu(v0, v0, s2);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(gv_cd_dir_cache));
    r.addiu(v1, v1, lo(gv_cd_dir_cache));
    r.addu(v1, v1, v0);
}
}  // namespace

// The close of both table reads, which share their 64-byte frame: the count report (level 2,
// a1 = the entries taken) in the block at P, then 1 and the frame restored. The level test
// ends the caller's block.
#define TABLE_READ_DONE(P, text, count)                                 \
    load_debug_level(r);                                                \
    r.slti(v0, v0, 2);                                                  \
    BNE(v0, zero, (P) + 0x10, r.nop());                                 \
  BLOCK((P), 4)                                                         \
    r.lui(a0, hi(text));                                                \
    r.addiu(a0, a0, lo(text));                                          \
    JAL(rg_print, r.move(a1, count));                                   \
  BLOCK((P) + 0x10, 1)                                                  \
    r.li(v0, 1);                                                        \
  BLOCK((P) + 0x14, 10)                                                 \
    r.lw(ra, 56, sp);                                                   \
    r.lw(s6, 52, sp);                                                   \
    r.lw(s5, 48, sp);                                                   \
    r.lw(s4, 44, sp);                                                   \
    r.lw(s3, 40, sp);                                                   \
    r.lw(s2, 36, sp);                                                   \
    r.lw(s1, 32, sp);                                                   \
    r.lw(s0, 28, sp);                                                   \
    JR(ra, r.addiu(sp, sp, 64));

// ---- lookup ----
PSX_ROUTINE(8011F344)
  BLOCK(0x8011F344, 16)
    r.addiu(sp, sp, -80);
    r.sw(s0, 48, sp);
    r.move(s0, a0);  // the caller's record
    r.sw(s1, 52, sp);
    r.move(s1, a1);  // the path
    r.lui(v1, hi(gv_cd_path_table_stamp));
    r.lw(v1, lo(gv_cd_path_table_stamp), v1);
    r.lui(v0, hi(gv_cd_lid_open_count));
    r.lw(v0, lo(gv_cd_lid_open_count), v0);
    r.sw(ra, 76, sp);
    r.sw(s6, 72, sp);
    r.sw(s5, 68, sp);
    r.sw(s4, 64, sp);
    r.sw(s3, 60, sp);
    BEQ(v1, v0, 0x8011F3A0, r.sw(s2, 56, sp));
  BLOCK(0x8011F384, 2)
    JAL(rg_cd_read_path_table, r.nop());  // the lid was opened since: the path table again
  BLOCK(0x8011F38C, 2)
    BEQ(v0, zero, 0x8011F47C, r.lui(v0, hi(gv_cd_lid_open_count)));
  BLOCK(0x8011F394, 3)
    r.lw(v0, lo(gv_cd_lid_open_count), v0);
    r.lui(at, hi(gv_cd_path_table_stamp));
    r.sw(v0, lo(gv_cd_path_table_stamp), at);
  BLOCK(0x8011F3A0, 4)
    r.lb(v1, 0, s1);
    r.li(v0, 0x5C);
    BNE(v1, v0, 0x8011F47C, r.move(s2, s1));  // no leading backslash (or an empty path); s2 reads from it
  BLOCK(0x8011F3B0, 3)
    r.sb(zero, 16, sp);  // the name buffer empty
    r.li(s3, 1);  // d: the root's parent
    r.move(s4, zero);  // steps
  BLOCK(0x8011F3BC, 5)
    r.lb(v0, 0, s2);
    r.li(v1, 0x5C);
    r.move(s5, zero);  // characters in the name buffer
    BEQ(v0, v1, 0x8011F414, r.nop());  // an empty component
  BLOCK(0x8011F3D0, 2)
    BEQ(v0, zero, 0x8011F484, r.slti(v1, s5, 31));
  BLOCK(0x8011F3D8, 2)
    BEQ(v1, zero, 0x8011F3F0, r.nop());  // the buffer holds 31: the rest of the component is cut
  BLOCK(0x8011F3E0, 4)
    r.addiu(v1, sp, 16);
    r.addu(v1, v1, s5);
    r.sb(v0, 0, v1);
    r.addiu(s5, s5, 1);
  BLOCK(0x8011F3F0, 5)
    r.addiu(s2, s2, 1);
    r.lb(v0, 0, s2);
    r.li(v1, 0x5C);
    BEQ(v0, v1, 0x8011F414, r.nop());
  BLOCK(0x8011F404, 2)
    J(0x8011F3D0, r.nop());
  BLOCK(0x8011F40C, 2)
    J(0x8011F484, r.sb(zero, 16, sp));  // the name buffer empty
  BLOCK(0x8011F414, 7)
    r.addiu(s2, s2, 1);  // past the backslash
    r.addiu(v0, sp, 16);
    r.addu(v0, v0, s5);
    r.sb(zero, 0, v0);  // the component ends
    r.move(a0, s3);
    JAL(rg_cd_find_dir, r.addiu(a1, sp, 16));
  BLOCK(0x8011F430, 4)
    r.move(s3, v0);
    r.li(v0, -1);
    BEQ(s3, v0, 0x8011F40C, r.nop());
  BLOCK(0x8011F440, 4)
    r.addiu(s4, s4, 1);
    r.li(v0, 8);
    BNE(s4, v0, 0x8011F3BC, r.nop());
  BLOCK(0x8011F450, 6)
    load_debug_level(r);  // eight steps: too deep
    r.slti(v0, v0, 1);
    BNE(v0, zero, 0x8011F47C, r.nop());
  BLOCK(0x8011F468, 5)
    r.lui(a0, hi(txt_cd_path_too_deep));
    r.addiu(a0, a0, lo(txt_cd_path_too_deep));
    r.move(a1, s1);
    JAL(rg_print, r.move(a2, s4));
  BLOCK(0x8011F47C, 2)
    J(0x8011F5F4, r.move(v0, zero));
  BLOCK(0x8011F484, 5)
    r.lb(v0, 16, sp);
    r.lui(s4, hi(txt_cd_dir_not_found));
    r.addiu(s4, s4, lo(txt_cd_dir_not_found));
    BNE(v0, zero, 0x8011F4A0, r.nop());
  BLOCK(0x8011F498, 2)
    J(0x8011F5CC, r.move(a1, s1));  // a directory missing, or nothing after the root
  BLOCK(0x8011F4A0, 7)
    r.addiu(v0, sp, 16);
    r.addu(v0, v0, s5);
    r.sb(zero, 0, v0);  // the file name ends
    r.lui(s6, hi(gv_cd_dir_cache));
    r.addiu(s6, s6, lo(gv_cd_dir_cache));
    JAL(rg_cd_read_dir, r.move(a0, s3));
  BLOCK(0x8011F4BC, 2)
    BNE(v0, zero, 0x8011F4EC, r.nop());
  BLOCK(0x8011F4C4, 5)
    load_debug_level(r);
    BLEZ(v0, 0x8011F47C, r.lui(a0, hi(txt_cd_dir_unread)));
  BLOCK(0x8011F4D8, 3)
    r.addiu(a0, a0, lo(txt_cd_dir_unread));
    JAL(rg_print, r.nop());
  BLOCK(0x8011F4E4, 2)
    J(0x8011F5F4, r.move(v0, zero));
  BLOCK(0x8011F4EC, 6)
    load_debug_level(r);
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011F514, r.nop());
  BLOCK(0x8011F504, 4)
    r.lui(a0, hi(txt_cd_file_search));
    r.addiu(a0, a0, lo(txt_cd_file_search));
    JAL(rg_print, r.addiu(a1, sp, 16));
  BLOCK(0x8011F514, 1)
    r.move(s4, zero);  // index
  BLOCK(0x8011F518, 3)
    r.slti(v0, s4, 64);
    BEQ(v0, zero, 0x8011F5C0, r.sll(v0, s4, 1));  // 64 entries searched
  BLOCK(0x8011F524, 7)
    r.addu(v0, v0, s4);
    r.sll(v0, v0, 3);
    r.addu(s5, s6, v0);  // entry
    r.lb(v0, 8, s5);
    r.nop();
    BEQ(v0, zero, 0x8011F5C0, r.addiu(a0, s5, 8));  // the end mark
  BLOCK(0x8011F540, 3)
    r.addiu(a1, sp, 16);
    JAL(rg_cd_name_matches, r.nop());
  BLOCK(0x8011F54C, 2)
    BEQ(v0, zero, 0x8011F5B8, r.nop());
  BLOCK(0x8011F554, 6)
    load_debug_level(r);
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011F57C, r.nop());
  BLOCK(0x8011F56C, 4)
    r.lui(a0, hi(txt_cd_file_found));
    r.addiu(a0, a0, lo(txt_cd_file_found));
    JAL(rg_print, r.addiu(a1, sp, 16));
  BLOCK(0x8011F57C, 15)
    r.lw(v0, 0, s5);  // the entry's 24 bytes to the caller's record
    r.lw(v1, 4, s5);
    r.sw(v0, 0, s0);
    r.sw(v1, 4, s0);
    r.lw(v0, 8, s5);
    r.lw(v1, 12, s5);
    r.sw(v0, 8, s0);
    r.sw(v1, 12, s0);
    r.lw(v0, 16, s5);
    r.lw(v1, 20, s5);
    r.sw(v0, 16, s0);
    r.sw(v1, 20, s0);
    r.move(v0, s5);
    J(0x8011F5F4, r.nop());
  BLOCK(0x8011F5B8, 2)
    J(0x8011F518, r.addiu(s4, s4, 1));
  BLOCK(0x8011F5C0, 3)
    r.lui(s4, hi(txt_cd_file_not_found));
    r.addiu(s4, s4, lo(txt_cd_file_not_found));
    r.addiu(a1, sp, 16);
  BLOCK(0x8011F5CC, 6)
    load_debug_level(r);
    r.slti(v0, v0, 1);
    BNE(v0, zero, 0x8011F47C, r.nop());
  BLOCK(0x8011F5E4, 3)
    r.move(a0, s4);
    JAL(rg_print, r.nop());
  BLOCK(0x8011F5F0, 1)
    r.move(v0, zero);
  BLOCK(0x8011F5F4, 10)
    r.lw(ra, 76, sp);
    r.lw(s6, 72, sp);
    r.lw(s5, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END

// ---- name comparison ----
PSX_ROUTINE(8011F61C)
  BLOCK(0x8011F61C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_str_compare_n, r.li(a2, 12));
  BLOCK(0x8011F62C, 4)
    r.lw(ra, 16, sp);
    r.sltiu(v0, v0, 1);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- path table read ----
PSX_ROUTINE(8011F63C)
  BLOCK(0x8011F63C, 15)
    r.addiu(sp, sp, -64);
    r.sw(s0, 28, sp);
    r.lui(s0, hi(gv_cd_sector_buf));
    r.addiu(s0, s0, lo(gv_cd_sector_buf));
    r.sw(ra, 56, sp);
    r.sw(s5, 48, sp);
    r.sw(s4, 44, sp);
    r.sw(s3, 40, sp);
    r.sw(s2, 36, sp);
    r.sw(s1, 32, sp);
    r.sw(s6, 52, sp);
    r.li(a0, 1);
    r.li(a1, 16);  // the volume descriptor
    JAL(rg_cd_read_sectors, r.move(a2, s0));
  BLOCK(0x8011F678, 3)
    r.li(v1, 1);
    BEQ(v0, v1, 0x8011F6B0, r.lui(a1, hi(gv_cd_volume_ident)));
  BLOCK(0x8011F684, 5)
    load_debug_level(r);
    BLEZ(v0, 0x8011F6A8, r.nop());
  BLOCK(0x8011F698, 4)
    r.lui(a0, hi(txt_cd_volume_unread));
    r.addiu(a0, a0, lo(txt_cd_volume_unread));
    JAL(rg_print, r.nop());
  BLOCK(0x8011F6A8, 2)
    J(0x8011F8D8, r.move(v0, zero));
  BLOCK(0x8011F6B0, 4)
    r.addiu(a0, s0, 1);
    r.addiu(a1, a1, lo(gv_cd_volume_ident));
    JAL(rg_str_compare_n, r.li(a2, 5));  // the standard identifier at +1
  BLOCK(0x8011F6C0, 2)
    BEQ(v0, zero, 0x8011F6F0, r.nop());
  BLOCK(0x8011F6C8, 5)
    load_debug_level(r);
    BLEZ(v0, 0x8011F6A8, r.nop());
  BLOCK(0x8011F6DC, 3)
    r.lui(a0, hi(txt_cd_volume_foreign));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_volume_foreign)));
  BLOCK(0x8011F6E8, 2)
    J(0x8011F8D8, r.move(v0, zero));
  BLOCK(0x8011F6F0, 9)
    r.lwl(a1, 143, s0);
    r.lwr(a1, 140, s0);  // t: the type L path table's sector
    r.nop();
    r.sw(a1, 24, sp);
    r.li(a0, 1);
    r.lui(a2, hi(gv_cd_sector_buf));
    r.addiu(a2, a2, lo(gv_cd_sector_buf));
    JAL(rg_cd_read_sectors, r.nop());
  BLOCK(0x8011F714, 3)
    r.li(v1, 1);
    BEQ(v0, v1, 0x8011F748, r.nop());
  BLOCK(0x8011F720, 5)
    load_debug_level(r);
    BLEZ(v0, 0x8011F6A8, r.lw(a1, 24, sp));
  BLOCK(0x8011F734, 3)
    r.lui(a0, hi(txt_cd_path_table_unread));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_path_table_unread)));
  BLOCK(0x8011F740, 2)
    J(0x8011F8D8, r.move(v0, zero));
  BLOCK(0x8011F748, 6)
    load_debug_level(r);
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011F76C, r.nop());
  BLOCK(0x8011F760, 3)
    r.lui(a0, hi(txt_cd_path_table_read));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_path_table_read)));
  BLOCK(0x8011F76C, 4)
    r.move(s1, zero);  // n
    r.lui(s2, hi(gv_cd_path_table));
    r.addiu(s2, s2, lo(gv_cd_path_table));
    r.addiu(s4, s0, 2048);  // the sector's end
  BLOCK(0x8011F77C, 4)
    r.lbu(s3, 0, s0);  // L
    r.subu(v1, s4, s0);
    BEQ(s3, zero, 0x8011F880, r.addiu(v0, s3, 8));  // the table's end
  BLOCK(0x8011F78C, 3)
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x8011F880, r.nop());  // the record runs past the sector
  BLOCK(0x8011F798, 19)
    path_entry_address(r, s6);  // entry n
    r.lwl(v0, 5, s0);
    r.lwr(v0, 2, s0);
    r.nop();
    r.sw(v0, 8, s6);  // .sector
    r.addiu(v1, s1, 1);
    r.sw(v1, 0, s6);  // .number
    r.lbu(v0, 6, s0);
    r.nop();
    r.sw(v0, 4, s6);  // .parent: the low byte
    r.move(s5, s3);
    r.slti(v0, s5, 32);
    BNE(v0, zero, 0x8011F7E8, r.nop());
  BLOCK(0x8011F7E4, 1)
    r.li(s5, 31);  // the name cut to its field
  BLOCK(0x8011F7E8, 4)
    r.addiu(a0, s6, 12);
    r.addiu(a1, s0, 8);
    JAL(rg_copy, r.move(a2, s5));
  BLOCK(0x8011F7F8, 13)
    r.addiu(v0, s6, 12);
    r.addu(v0, v0, s5);
    r.sb(zero, 0, v0);  // .name[count]
    r.andi(v0, s3, 1);
    r.addu(v0, s3, v0);
    r.addiu(v0, v0, 8);
    r.addu(s0, s0, v0);  // 8 + L + (L & 1) further on
    load_debug_level(r);
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011F868, r.nop());
  BLOCK(0x8011F82C, 15)
    path_entry_address(r, v1);  // entry n
    r.lw(a1, 8, v1);
    r.lw(a2, 0, v1);
    r.lw(a3, 4, v1);
    r.addiu(v0, v1, 12);
    r.sw(v0, 16, sp);
    r.lui(a0, hi(txt_cd_path_table_entry));
    r.addiu(a0, a0, lo(txt_cd_path_table_entry));
    JAL(rg_print, r.nop());
  BLOCK(0x8011F868, 4)
    r.addiu(s1, s1, 1);
    r.sltu(v0, s0, s4);
    BEQ(v0, zero, 0x8011F880, r.slti(v0, s1, 128));  // the next record would begin at the sector's end
  BLOCK(0x8011F878, 2)
    BNE(v0, zero, 0x8011F77C, r.nop());
  BLOCK(0x8011F880, 3)
    r.slti(v0, s1, 128);
    BEQ(v0, zero, 0x8011F8A4, r.sll(v0, s1, 1));
  BLOCK(0x8011F88C, 6)
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.addu(v0, s2, v0);
    r.sw(zero, 4, v0);  // the end mark
  BLOCK(0x8011F8A4, 8)
    r.lui(at, hi(gv_cd_cached_dir));
    r.sw(zero, lo(gv_cd_cached_dir), at);  // the directory cache emptied
    TABLE_READ_DONE(0x8011F8C4, txt_cd_path_table_count, s1)
PSX_END

// ---- directory find ----
PSX_ROUTINE(8011F900)
  BLOCK(0x8011F900, 13)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, zero);  // i
    r.sw(s3, 28, sp);
    r.move(s3, a0);  // the parent wanted
    r.sw(s4, 32, sp);
    r.move(s4, a1);  // the name wanted
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_cd_path_table));
    r.addiu(s1, s1, lo(gv_cd_path_table));  // entry i
    r.sw(s2, 24, sp);
    r.li(s2, 128);
    r.sw(ra, 36, sp);
  BLOCK(0x8011F934, 4)
    r.lw(v0, 4, s1);
    r.nop();
    BEQ(v0, zero, 0x8011F97C, r.nop());  // the end mark
  BLOCK(0x8011F944, 2)
    BNE(v0, s3, 0x8011F96C, r.nop());
  BLOCK(0x8011F94C, 4)
    r.move(a0, s4);
    r.addiu(a1, s1, 12);
    JAL(rg_str_compare, r.nop());
  BLOCK(0x8011F95C, 2)
    BNE(v0, zero, 0x8011F96C, r.nop());
  BLOCK(0x8011F964, 2)
    J(0x8011F980, r.addiu(v0, s0, 1));  // its number
  BLOCK(0x8011F96C, 4)
    r.addiu(s0, s0, 1);
    r.slt(v0, s0, s2);
    BNE(v0, zero, 0x8011F934, r.addiu(s1, s1, 44));
  BLOCK(0x8011F97C, 1)
    r.li(v0, -1);
  BLOCK(0x8011F980, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- directory read ----
PSX_ROUTINE(8011F9A4)
  BLOCK(0x8011F9A4, 15)
    r.addiu(sp, sp, -64);
    r.lui(v0, hi(gv_cd_cached_dir));
    r.lw(v0, lo(gv_cd_cached_dir), v0);
    r.sw(s0, 28, sp);
    r.move(s0, a0);  // the directory's number
    r.sw(ra, 56, sp);
    r.sw(s6, 52, sp);
    r.sw(s5, 48, sp);
    r.sw(s4, 44, sp);
    r.sw(s3, 40, sp);
    r.sw(s2, 36, sp);
    r.sw(s1, 32, sp);
    r.lui(s1, hi(gv_cd_sector_buf));
    BEQ(v0, s0, 0x8011FC14, r.addiu(s1, s1, lo(gv_cd_sector_buf)));  // already held
  BLOCK(0x8011F9E0, 11)
    r.sll(v1, s0, 3);
    r.sll(v0, s0, 1);
    r.addu(v1, v1, v0);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 2);  // 44 number
    r.lui(at, hi(gv_cd_path_table - 36));
    r.addu(at, at, v1);
    r.lw(a1, lo(gv_cd_path_table - 36), at);  // path table entry number - 1: .sector
    r.li(a0, 1);
    JAL(rg_cd_read_sectors, r.move(a2, s1));
  BLOCK(0x8011FA0C, 3)
    r.li(v1, 1);
    BEQ(v0, v1, 0x8011FA40, r.lui(v0, hi(gv_cd_debug_level)));
  BLOCK(0x8011FA18, 4)
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
    BLEZ(v0, 0x8011FA38, r.nop());
  BLOCK(0x8011FA28, 4)
    r.lui(a0, hi(txt_cd_dir_sector_unread));
    r.addiu(a0, a0, lo(txt_cd_dir_sector_unread));
    JAL(rg_print, r.nop());
  BLOCK(0x8011FA38, 2)
    J(0x8011FC18, r.move(v0, zero));  // the previous directory stays
  BLOCK(0x8011FA40, 5)
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011FA64, r.move(s2, zero));  // n
  BLOCK(0x8011FA54, 4)
    r.lui(a0, hi(txt_cd_dir_read));
    r.addiu(a0, a0, lo(txt_cd_dir_read));
    JAL(rg_print, r.nop());
  BLOCK(0x8011FA64, 3)
    r.lui(s3, hi(gv_cd_dir_cache));
    r.addiu(s3, s3, lo(gv_cd_dir_cache));  // entry n
    r.addiu(s4, s1, 2048);  // the sector's end
  BLOCK(0x8011FA70, 4)
    r.lbu(v0, 0, s1);  // R
    r.subu(v1, s4, s1);
    BEQ(v0, zero, 0x8011FBBC, r.slt(at, v1, v0));  // the records' end
  BLOCK(0x8011FA80, 2)
    BNE(at, zero, 0x8011FBBC, r.slti(at, v1, 33));  // the record runs past the sector
  BLOCK(0x8011FA88, 2)
    BNE(at, zero, 0x8011FBBC, r.nop());  // its fixed part does
  BLOCK(0x8011FA90, 6)
    r.lbu(s5, 32, s1);  // N
    r.nop();
    r.addiu(v0, s5, 33);
    r.slt(at, v1, v0);
    BNE(at, zero, 0x8011FBBC, r.lwl(a0, 5, s1));  // its identifier does
  BLOCK(0x8011FAA8, 4)
    r.lwr(a0, 2, s1);  // the first sector
    r.sw(a0, 24, sp);
    JAL(rg_cd_sector_to_pos, r.move(a1, s3));  // .pos
  BLOCK(0x8011FAB8, 7)
    r.lwl(v0, 13, s1);
    r.lwr(v0, 10, s1);
    r.nop();
    r.sw(v0, 4, s3);  // .size
    r.addiu(a0, s3, 8);  // .name
    BEQ(s2, zero, 0x8011FB00, r.nop());
  BLOCK(0x8011FAD4, 3)
    r.li(v0, 1);
    BEQ(s2, v0, 0x8011FB10, r.nop());
  BLOCK(0x8011FAE0, 4)
    r.move(s6, s5);
    r.sltiu(v0, s6, 16);
    BNE(v0, zero, 0x8011FAF4, r.nop());
  BLOCK(0x8011FAF0, 1)
    r.li(s6, 15);  // the identifier cut to its field
  BLOCK(0x8011FAF4, 3)
    r.addiu(a1, s1, 33);
    J(0x8011FB1C, r.move(a2, s6));
  BLOCK(0x8011FB00, 4)
    r.lui(a1, hi(gv_cd_name_self));
    r.addiu(a1, a1, lo(gv_cd_name_self));
    J(0x8011FB1C, r.li(a2, 2));
  BLOCK(0x8011FB10, 3)
    r.lui(a1, hi(gv_cd_name_parent));
    r.addiu(a1, a1, lo(gv_cd_name_parent));
    r.li(a2, 3);
  BLOCK(0x8011FB1C, 2)
    JAL(rg_copy, r.nop());
  BLOCK(0x8011FB24, 3)
    r.slti(v0, s2, 2);
    BNE(v0, zero, 0x8011FB34, r.addu(v0, s3, s6));  // the two guest names carry their terminators
  BLOCK(0x8011FB30, 1)
    r.sb(zero, 8, v0);  // .name[N]
  BLOCK(0x8011FB34, 6)
    load_debug_level(r);
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011FB90, r.nop());
  BLOCK(0x8011FB4C, 17)
    dir_entry_address(r);  // entry n
    r.lbu(a1, 0, v1);  // minute, second, frame
    r.lbu(a2, 1, v1);
    r.lbu(a3, 2, v1);
    r.lw(v0, 4, v1);
    r.addiu(t0, v1, 8);
    r.sw(v0, 16, sp);  // .size
    r.sw(t0, 20, sp);  // .name
    r.lui(a0, hi(txt_cd_dir_entry));
    r.addiu(a0, a0, lo(txt_cd_dir_entry));
    JAL(rg_print, r.nop());
  BLOCK(0x8011FB90, 8)
    r.lbu(v0, 0, s1);
    r.nop();
    r.addu(s1, s1, v0);  // R further on
    r.addiu(s2, s2, 1);
    r.addiu(s3, s3, 24);
    r.slti(v0, s2, 64);
    BEQ(v0, zero, 0x8011FBBC, r.nop());
  BLOCK(0x8011FBB0, 3)
    r.sltu(v0, s1, s4);
    BNE(v0, zero, 0x8011FA70, r.nop());
  BLOCK(0x8011FBBC, 5)
    r.lui(at, hi(gv_cd_cached_dir));
    r.sw(s0, lo(gv_cd_cached_dir), at);
    r.slti(v0, s2, 64);
    BEQ(v0, zero, 0x8011FBEC, r.nop());
  BLOCK(0x8011FBD0, 7)
    dir_entry_address(r);
    r.sb(zero, 8, v1);  // the end mark
  BLOCK(0x8011FBEC, 6)
    TABLE_READ_DONE(0x8011FC04, txt_cd_dir_count, s2)
PSX_END

// ---- sector reader ----
PSX_ROUTINE(8011FC40)
  BLOCK(0x8011FC40, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 20, sp);
    r.move(s0, a0);  // count
    r.sw(s1, 24, sp);
    r.move(s1, a2);  // destination
    r.sw(ra, 28, sp);
    r.move(a0, a1);
    JAL(rg_cd_sector_to_pos, r.addiu(a1, sp, 16));  // the position slot
  BLOCK(0x8011FC64, 4)
    r.li(a0, cd_cmd_set_pos);
    r.addiu(a1, sp, 16);
    JAL(rg_cd_command_acked, r.move(a2, zero));
  BLOCK(0x8011FC74, 4)
    r.move(a0, s0);
    r.move(a1, s1);
    JAL(rg_cd_read_start, r.li(a2, cd_read_mode));  // 2048 bytes a sector
  BLOCK(0x8011FC84, 3)
    r.move(a0, zero);
    JAL(rg_cd_read_wait, r.move(a1, zero));
  BLOCK(0x8011FC90, 6)
    r.sltiu(v0, v0, 1);  // 0: every sector read
    r.lw(ra, 28, sp);
    r.lw(s1, 24, sp);
    r.lw(s0, 20, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
