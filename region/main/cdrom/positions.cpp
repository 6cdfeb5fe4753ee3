// Disc positions: a sector number (s32, 2048-byte data sectors) and a cd_pos_rec of three
// BCD bytes minute +0, second +1, frame +2 (75 frames a second), with
// sector + 150 = (minute * 60 + second) * 75 + frame. Both routines are leaves without a
// frame, touch no global and read or write the record byte by byte (no alignment; the
// fourth byte of a 4-byte slot is left alone).
//
//   0x80120684 sector to position (a0 = sector, a1 = record) -> a1. Divisions by
//              reciprocal multiplication, truncating toward zero, no range check: a
//              minute of 100 or more gives a tens nibble above 9, a negative field its
//              low byte. hi and lo end holding the product of the minute's division.
//   0x80120788 position to sector (a0 = record) -> sector. Each byte is tens nibble * 10
//              + ones nibble at face value; no multiply instruction.
#include "psx_routine.h"
#include "guest/region/cdrom.h"

using namespace psx;
using namespace region;

namespace {

// The BCD byte of v (t2, t3 or a3) at +off of the record in a1: q = v / 10 through the
// reciprocal in v0, then 16 q + (v - 10 q).
PSX_INLINE void store_digit_pair(Cpu& r, Reg v, int16_t off) {
    r.mult(v, v0);
    r.sra(t0, v, 31);
    r.mfhi(a2);
    r.sra(a2, a2, 2);
    r.subu(a2, a2, t0);                               // q
    r.sll(t0, a2, 2);
    r.addu(t0, t0, a2);
    r.sll(t0, t0, 1);
    r.subu(t0, v, t0);                                // v - 10 q
    r.sll(a2, a2, 4);
    r.addu(a2, a2, t0);
    r.sb(a2, off, a1);
}

// v := (v >> 4) * 10 + (v & 0x0F), with a1 and a2 as scratch.
PSX_INLINE void digit_pair_value(Cpu& r, Reg v) {
    r.srl(a1, v, 4);
    r.andi(v, v, 0x0F);
    r.sll(a2, a1, 2);
    r.addu(a2, a2, a1);
    r.sll(a2, a2, 1);
    r.addu(v, v, a2);
}

}  // namespace

// ---- sector to position ----
PSX_ROUTINE(80120684)
  BLOCK(0x80120684, 65)
    r.addiu(v1, a0, cd_lead_in_frames);               // n = sector + 150
    r.lui(v0, 0x1B4E);
    r.ori(v0, v0, 0x81B5);
    r.mult(v1, v0);                                   // n / 75
    r.sra(t0, v1, 31);
    r.mfhi(t1);
    r.lui(v0, 0x8888);
    r.sra(t1, t1, 3);
    r.subu(t1, t1, t0);                               // t = n / 75
    r.sll(a2, t1, 2);
    r.addu(a2, a2, t1);
    r.sll(a3, a2, 4);
    r.subu(a3, a3, a2);                               // 75 t
    r.ori(v0, v0, 0x8889);
    r.mult(t1, v0);                                   // t / 60
    r.subu(t2, v1, a3);                               // frame = n - 75 t
    r.sra(t0, t1, 31);
    r.mfhi(a2);
    r.addu(a2, a2, t1);
    r.sra(a2, a2, 5);
    r.subu(a3, a2, t0);                               // minute = t / 60
    r.sll(a2, a3, 4);
    r.subu(a2, a2, a3);
    r.sll(a2, a2, 2);                                 // 60 minute
    r.subu(t3, t1, a2);                               // second = t - 60 minute
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);                            // the reciprocal of 10
    store_digit_pair(r, t2, cd_pos_rec::frame);
    store_digit_pair(r, t3, cd_pos_rec::second);
    store_digit_pair(r, a3, cd_pos_rec::minute);
    JR(ra, r.move(v0, a1));
PSX_END

// ---- position to sector ----
PSX_ROUTINE(80120788)
  BLOCK(0x80120788, 32)
    r.lbu(v0, cd_pos_rec::minute, a0);
    r.lbu(v1, cd_pos_rec::second, a0);
    digit_pair_value(r, v0);                          // minute
    digit_pair_value(r, v1);                          // second
    r.lbu(a3, cd_pos_rec::frame, a0);
    r.sll(a1, v0, 4);
    r.subu(a1, a1, v0);
    r.sll(a1, a1, 2);                                 // 60 minute
    r.addu(v1, a1, v1);                               // seconds
    digit_pair_value(r, a3);                          // frame
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.sll(a1, v0, 4);
    r.subu(v0, a1, v0);                               // 75 seconds
    r.addu(v0, v0, a3);
    JR(ra, r.addiu(v0, v0, -cd_lead_in_frames));
PSX_END
