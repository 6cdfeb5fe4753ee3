// The scene's own sector-by-sector disc reader: the read starter (guest 0x8013ADA0), the
// busy query (0x8013AE80) and the sector-ready routine (0x8013AE90) that the resident disc
// routines call with the drive's status whenever the drive reports.
//
// Starter (a0 = destination, a1 = cd_file_rec: its position, its size in bytes). It waits
// while scene_read_busy is set (the sector-ready routine of the running read clears it),
// then keeps the sector count (size + 2047) >> 11 in scene_read_left, the tail size & 0x7FF
// (the count of the last sector's copy, 0 for a size that is a whole number of sectors) in
// scene_read_tail and the destination in scene_read_dest, and sets scene_read_busy. It
// issues the set-mode command 14 with the mode byte 0x80 until the drive accepts it, waits
// three vertical blanks, installs the sector-ready routine, keeping the one it replaces in
// scene_read_prev_cb, and then issues the read command 6 with the record until the drive
// accepts it. The routine is in place before the read command, so a first sector that
// comes due as soon as the drive takes the command is copied, not lost; it goes in only
// after the wait, because the drive goes on reading after a read's last sector and those
// sectors reach the routine of before the read until the read command moves the drive (a
// sector still due from there between the install and the accepted read command reaches
// the new routine). The return sits between the size checks and the set-up of the words;
// the read command's loop comes back to it. v0 = the routine kept in scene_read_prev_cb
// (for a read of no sectors, the one the last read kept). A read never reaches the VRAM
// save area at 0x80196000: a count that would is cut to the whole sectors below it (each
// then copied whole). A read of no sectors is over at once: nothing is issued and
// scene_read_busy stays 0.
//
// Sector-ready routine (a0 = status; only the low byte 1, a sector is ready, counts). Every
// sector but the last is copied whole (res_cd_get_sector count 0x200) and moves
// scene_read_dest on by 0x800; the last is copied with scene_read_tail and moves it on by
// 4 x scene_read_tail. The call that counts scene_read_left down to 0 reinstalls the
// routine of before the read and clears scene_read_busy.
//
// Starter frame: 32 bytes, the set-mode parameter word at sp+16, s0 at sp+24 (the record),
// ra at sp+28. Sector-ready frame: 32 bytes, s0 at sp+16 (&scene_read_dest), s1 at sp+20
// (&scene_read_left), ra at sp+24. The busy query has none.
#include "psx_routine.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"

using namespace psx;

namespace {
constexpr uint16_t read_hi = hi(scene_read_busy);
static_assert(hi(scene_read_left) == read_hi && hi(scene_read_dest) == read_hi &&
              hi(scene_read_tail) == read_hi && hi(scene_read_prev_cb) == read_hi &&
              hi(ss_sector_ready) == read_hi);
static_assert(scene_read_dest == scene_read_left + 4);
}  // namespace

PSX_ROUTINE(8013ADA0, 8013AE38, 8013AE48, 8013AE58, 8013AE68)
  BLOCK(0x8013ADA0, 5)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a1);
    r.sw(ra, 28, sp);
    r.lui(v1, read_hi);
  BLOCK(0x8013ADB4, 4)                               // an earlier read still runs: wait
    r.lw(v0, lo(scene_read_busy), v1);
    r.lui(a2, static_cast<uint16_t>(gv_ss_vram_save >> 16));   // (the save area, for the cut)
    BNE(v0, zero, 0x8013ADB4, r.ori(a2, a2, static_cast<uint16_t>(gv_ss_vram_save)));
  BLOCK(0x8013ADC4, 9)
    r.lw(a1, cd_file_rec::size, s0);
    r.subu(a2, a2, a0);
    r.addiu(a1, a1, cd_sector_bytes - 1);
    r.srl(a1, a1, cd_sector_shift);                  // sectors that hold the size
    r.srl(a2, a2, cd_sector_shift);                  // whole sectors below the VRAM save area
    r.lw(t0, cd_file_rec::size, s0);                 // the size again, for the tail
    r.sltu(a3, a2, a1);
    BEQ(a3, zero, 0x8013ADF0, r.andi(t0, t0, cd_sector_bytes - 1));
  BLOCK(0x8013ADE8, 2)                               // more than fits: cut to what fits,
    r.move(a1, a2);                                  // every sector copied whole
    r.move(t0, zero);
  BLOCK(0x8013ADF0, 2)
    BNE(a1, zero, 0x8013AE10, r.li(v0, 1));          // nothing to read: over at once
  BLOCK(0x8013ADF8, 2)                               // after the read command: refused, again
    BEQ(v0, zero, 0x8013AE70, r.lw(ra, 28, sp));     // (v0 = 1 here for nothing to read)
  BLOCK(0x8013AE00, 4)                               // accepted, or nothing to read: return
    r.lw(s0, 24, sp);
    r.lw(v0, lo(scene_read_prev_cb), v1);            // the routine kept
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x8013AE10, 6)
    r.sw(v0, lo(scene_read_busy), v1);
    r.sw(a1, lo(scene_read_left), v1);
    r.sw(t0, lo(scene_read_tail), v1);
    r.sw(a0, lo(scene_read_dest), v1);
    r.li(v0, cd_mode_double_speed);
    r.sw(v0, 16, sp);                                // the set-mode parameter word
  BLOCK(0x8013AE28, 4)                               // set mode, until the drive accepts it
    r.li(a0, cd_cmd_set_mode);
    r.addiu(a1, sp, 16);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x8013AE38, 2)
    BEQ(v0, zero, 0x8013AE28, r.nop());
  BLOCK(0x8013AE40, 2)
    JAL(res_wait_vsync, r.li(a0, ss_read_mode_vsyncs));
  BLOCK(0x8013AE48, 2)                               // the routine goes in before the read
    J(0x8013AE60, r.lui(a0, read_hi));
  BLOCK(0x8013AE50, 2)                               // read (a0 = 6, a1 = the record)
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x8013AE58, 2)
    J(0x8013ADF8, r.lui(v1, read_hi));
  BLOCK(0x8013AE60, 2)
    JAL(res_cd_set_ready_callback, r.addiu(a0, a0, lo(ss_sector_ready)));
  BLOCK(0x8013AE68, 2)
    r.lui(at, read_hi);
    r.sw(v0, lo(scene_read_prev_cb), at);
  BLOCK(0x8013AE70, 4)                               // read, until the drive accepts it
    r.li(a0, cd_cmd_read);
    r.move(a1, s0);
    J(0x8013AE50, r.nop());
PSX_END

PSX_ROUTINE(8013AE80)
  BLOCK(0x8013AE80, 4)
    r.lui(v0, read_hi);
    r.lw(v0, lo(scene_read_busy), v0);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013AE90, 8013AECC, 8013AEF8, 8013AF34)
  BLOCK(0x8013AE90, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.andi(a0, a0, 0xFF);
    r.li(v0, cd_status_data_ready);
    r.sw(ra, 24, sp);
    BNE(a0, v0, 0x8013AF3C, r.sw(s0, 16, sp));       // no sector ready: nothing to do
  BLOCK(0x8013AEAC, 6)
    r.lui(s1, read_hi);
    r.addiu(s1, s1, lo(scene_read_left));
    r.lw(v1, 0, s1);
    r.addiu(s0, s1, scene_read_dest - scene_read_left);
    BEQ(v1, v0, 0x8013AEE0, r.lw(a0, scene_read_dest - scene_read_left, s1));
  BLOCK(0x8013AEC4, 2)                               // not the last: the whole sector
    JAL(res_cd_get_sector, r.li(a1, cd_sector_words));
  BLOCK(0x8013AECC, 5)
    r.lw(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, cd_sector_bytes);
    J(0x8013AF10, r.sw(v0, 0, s0));
  BLOCK(0x8013AEE0, 6)                               // the last sector: the tail count
    r.lui(v0, read_hi);
    r.lw(a1, lo(scene_read_tail), v0);
    r.nop();
    r.lw(a0, 0, s0);
    JAL(res_cd_get_sector, r.nop());
  BLOCK(0x8013AEF8, 6)
    r.lui(v0, read_hi);
    r.lw(v0, lo(scene_read_tail), v0);
    r.lw(v1, 0, s0);
    r.sll(v0, v0, 2);                                // the count is in words
    r.addu(v1, v1, v0);
    r.sw(v1, 0, s0);
  BLOCK(0x8013AF10, 5)                               // one sector less to come
    r.lw(v0, 0, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    BNE(v0, zero, 0x8013AF3C, r.sw(v0, 0, s1));
  BLOCK(0x8013AF24, 4)                               // the read is over: hand the drive back
    r.lui(v0, read_hi);
    r.lw(a0, lo(scene_read_prev_cb), v0);
    JAL(res_cd_set_ready_callback, r.nop());
  BLOCK(0x8013AF34, 2)
    r.lui(at, read_hi);
    r.sw(zero, lo(scene_read_busy), at);
  BLOCK(0x8013AF3C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
