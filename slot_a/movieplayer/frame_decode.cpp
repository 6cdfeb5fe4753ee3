// The frame decode: the coded-frame decoder (guest 0x80137720) and the block-header plane
// unpacker it calls (0x801379B0).
//
// Decoder (a0 = coded frame, a1 = decoder input buffer; no result). The buffer gets the
// coded frame's first word (N = data_words, then cmd_hi: the decode command word), then for
// each 8 x 8 block its header halfword, its run-level codes and 0xFE00, then 0xFE00 up to
// byte 4 + 4N. With C = (width + 15) >> 4 and R = (height + 15) >> 4 columns and rows of
// macroblocks there are B = 6 C R blocks. Their header halfwords come as two byte planes
// (high bytes, then low bytes: 12 C R bytes) packed at coded +10, P = plane_len bytes,
// unpacked into a scratch area below the frame; the codes follow the planes as a bitstream
// of halfwords, most significant bit first.
//
// Codes, classified by the leading bits of the bit buffer (the GTE's leading-zero count of
// the buffer gives z, the number of leading zeros):
//   10        0xFE00, the block ends (2 bits)
//   110, 111  0x0001, 0x03FF (3 bits)
//   000001    the 16 bits after it are the halfword (6 + 16 bits)
//   z zeros (1-4, 6-8), a one, six bits k: entry k of row z of gv_coef_code_table
//   z zeros (9-11), a one, six bits k: the same after the nine zeros are consumed
// A table entry holds the bits to consume in bits 31-26 and the halfword in bits 15-0; row z
// lies at 0x801379B0 + 256 z.
//
// Bit reader: a0 = the buffer, next bits left-aligned; a1 = A, with 16 + A bits valid; a2 =
// the next halfword. Consuming n bits shifts the buffer by n and takes A down by n; when A
// is then 0 or less, the next halfword is merged in below the valid bits and A goes up by 16.
//
// The coded frame comes from the disc, so the decoder bounds what it does: a frame larger
// than a frame area (320 x 240 pixels) has no blocks (no scratch, no planes, no codes); so
// has a frame whose planes the unpacker refuses; a code of 12 or more leading zeros or a
// table entry of 0 bits ends the codes; and nothing is written at or past byte 4 + 4N of
// the buffer (all the decoder is sent), the blocks included. The 0xFE00 fill runs after
// every one of these ends.
//
// Frame: 40 bytes, s0, s1, s2, fp, ra at sp+16 .. sp+32; fp keeps the frame's sp while the
// scratch area (12 C R bytes at sp+16) lies below it. s0 = the bitstream, s1 = the buffer,
// s2 = B. Decode registers: t0, t1 = the next high and low plane bytes, t2 = blocks left - 1,
// a3 = the output, t3 = its end (buffer + 4 + 4N), t5 = the table's upper half.
//
// Unpacker (a0 = destination, a1 = packed planes, a2 = bytes to produce, signed; a3 = the
// planes' end; v0 = a0, or 0 when the planes are refused). Groups of a flag byte and eight
// items, bit k of the flag byte for item k: a clear bit is one literal byte b0; a set bit a
// copy of b0 + 3 bytes from distance b1 + 1, or, with b1 bit 7 set, (b1 - 0x80) x 256 + b2 + 1
// (the item then has three bytes). A copy past the count is cut at it. A copy from distance 4
// or more and of 4 or more bytes moves words while 4 bytes remain; every copy gives the bytes
// of a forward byte copy. The planes are refused (v0 = 0) at an item whose bytes run past
// the planes' end or whose copy would start before the destination.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/movieplayer/records.h"

using namespace psx;

namespace {
constexpr int16_t frame_size = 40;
constexpr int16_t scratch_at = 16;
constexpr uint32_t row_upper = gv_coef_code_rows & 0xFFFF0000u;   // t5; entries at +lo
static_assert((gv_coef_code_rows & 0xFFFFu) < 0x8000u);
constexpr int16_t row_lower = static_cast<int16_t>(gv_coef_code_rows & 0xFFFFu);
constexpr uint32_t first_long_row = 9;      // rows whose nine zeros are consumed first
constexpr uint32_t first_bad_row = 12;      // no row: the codes end
constexpr uint32_t escape_row = 5;          // 000001: a ready halfword follows
constexpr uint32_t code_minus_one = 0x03FF;
}  // namespace

PSX_ROUTINE(80137720, 801377B4)
  BLOCK(0x80137720, 20)
    r.addiu(sp, sp, static_cast<int16_t>(-frame_size));
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.move(s1, a1);                                   // the decoder input buffer
    r.sw(s2, 24, sp);
    r.sw(fp, 28, sp);
    r.move(fp, sp);
    r.sw(ra, 32, sp);
    r.lw(v0, coded_frame_rec::data_words, a0);        // N and cmd_hi: the command word
    r.lhu(v1, coded_frame_rec::width, a0);
    r.lhu(a2, coded_frame_rec::height, a0);
    r.sw(v0, 0, s1);
    r.lhu(t1, coded_frame_rec::plane_len, a0);
    r.addiu(a1, a0, coded_frame_rec::planes);
    r.addu(s0, a1, t1);                               // the bitstream follows the planes
    r.sltiu(t0, v1, mv_max_frame_width + 1);
    r.sltiu(t1, a2, mv_max_frame_height + 1);
    r.and_(t0, t0, t1);
    BEQ(t0, zero, 0x801377DC, r.addiu(v1, v1, 15));   // larger than a frame area: no blocks
  BLOCK(0x80137770, 17)
    r.sra(v1, v1, 4);                                 // C
    r.addiu(a2, a2, 15);
    r.sra(a2, a2, 4);                                 // R
    r.mult(v1, a2);
    r.mflo(v0);                                       // M
    r.sll(s2, v0, 1);
    r.addu(s2, s2, v0);
    r.sll(s2, s2, 1);                                 // B = 6M
    r.sll(a2, s2, 1);                                 // 12M bytes of planes
    r.addiu(v0, a2, 14);
    r.srl(v0, v0, 3);
    r.sll(v0, v0, 3);
    r.subu(sp, sp, v0);                               // the scratch area below the frame
    r.lw(v0, 0, sp);
    r.addiu(a0, sp, scratch_at);
    JAL(mv_plane_unpack, r.move(a3, s0));
  // ---- the planes are unpacked: set up the bit reader ----
  BLOCK(0x801377B4, 10)
    r.move(t0, v0);                                   // high plane (0: refused)
    r.addu(t1, v0, s2);                               // low plane
    r.lhu(a0, 0, s0);
    r.lhu(t4, 2, s0);
    r.sll(a0, a0, 16);
    r.or_(a0, a0, t4);
    r.addiu(a2, s0, 4);
    r.li(a1, 16);
    r.lui(t5, static_cast<uint16_t>(row_upper >> 16));
    r.addiu(t2, s2, -1);
  // ---- the output and its end; a frame without blocks goes to the fill ----
  BLOCK(0x801377DC, 6)
    r.lhu(t3, 0, s1);                                 // N
    r.addiu(a3, s1, 4);
    r.sll(t3, t3, 2);
    r.addu(t3, t3, a3);                               // buffer + 4 + 4N
    BEQ(t0, zero, 0x8013793C, r.move(t6, zero));      // nothing to consume before block 0
  BLOCK(0x801377F4, 2)
    BLTZ(t2, 0x8013793C, r.nop());
  // ---- a block's header halfword: high[i] x 256 + low[i] ----
  BLOCK(0x801377FC, 3)
    r.sltu(t4, a3, t3);
    BEQ(t4, zero, 0x8013793C, r.lbu(t4, 0, t0));     // the buffer is full
  BLOCK(0x80137808, 6)
    r.lbu(t7, 0, t1);
    r.addiu(t0, t0, 1);
    r.sll(t4, t4, 8);
    r.or_(t7, t4, t7);
    J(0x801378BC, r.addiu(t1, t1, 1));                // written, then the end code's bits consumed
  // ---- bit 31 clear: z leading zeros ----
  BLOCK(0x80137820, 4)
    r.mfc2(t6, gte_lzcr);                             // z
    r.srl(t4, a0, 23);
    BEQ(t4, zero, 0x80137844, r.li(t8, first_long_row));
  BLOCK(0x80137830, 3)
    r.li(t4, escape_row);
    BNE(t6, t4, 0x80137890, r.li(t4, 23));            // rows 1-8: the six bits at 23 - z
  BLOCK(0x8013783C, 2)
    J(0x80137850, r.li(t8, 6));                       // escape: skip its six bits
  BLOCK(0x80137844, 3)
    r.sltiu(t4, t6, first_bad_row);
    BEQ(t4, zero, 0x8013793C, r.nop());              // no such code: the codes end
  // ---- skip t8 bits (the escape's six, a long code's nine zeros) ----
  BLOCK(0x80137850, 3)
    r.subu(a1, a1, t8);
    BGTZ(a1, 0x80137878, r.sllv(a0, a0, t8));
  BLOCK(0x8013785C, 7)
    r.addiu(a1, a1, 16);
    r.lhu(t4, 0, a2);
    r.li(t8, 16);
    r.subu(t8, t8, a1);
    r.sllv(t4, t4, t8);
    r.or_(a0, a0, t4);
    r.addiu(a2, a2, 2);
  BLOCK(0x80137878, 3)
    r.li(t4, escape_row);
    BNE(t6, t4, 0x80137890, r.li(t4, 32));            // rows 9-11: the six bits at 32 - z
  BLOCK(0x80137884, 3)
    r.srl(t7, a0, 16);                                // the escape's halfword
    J(0x801378BC, r.li(t6, 16));
  // ---- table code: entry (buffer >> s) & 0xFC of row z ----
  BLOCK(0x80137890, 11)
    r.subu(t4, t4, t6);                               // s
    r.sll(t7, t6, 8);                                 // the row
    r.srlv(t4, a0, t4);
    r.andi(t4, t4, 0xFC);
    r.addu(t4, t4, t7);
    r.addu(t4, t4, t5);
    r.lw(t7, row_lower, t4);                          // the entry
    r.nop();
    r.srl(t6, t7, 26);                                // its bits
    BEQ(t6, zero, 0x8013793C, r.nop());              // a 0-bit entry is no code: the codes end
  // ---- write the halfword in t7, consume t6 bits ----
  BLOCK(0x801378BC, 5)
    r.sh(t7, 0, a3);
    r.addiu(a3, a3, 2);
    r.subu(a1, a1, t6);
    BGTZ(a1, 0x801378EC, r.sllv(a0, a0, t6));
  BLOCK(0x801378D0, 7)
    r.addiu(a1, a1, 16);
    r.lhu(t4, 0, a2);
    r.li(t6, 16);
    r.subu(t6, t6, a1);
    r.sllv(t4, t4, t6);
    r.or_(a0, a0, t4);
    r.addiu(a2, a2, 2);
  // ---- the next code ----
  BLOCK(0x801378EC, 3)
    r.sltu(t4, a3, t3);
    BEQ(t4, zero, 0x8013793C, r.nop());              // the buffer is full
  BLOCK(0x801378F8, 3)
    r.mtc2(a0, gte_lzcs);
    BGEZ(a0, 0x80137820, r.srl(t4, a0, 29));
  BLOCK(0x80137904, 3)
    r.sltiu(t6, t4, 6);
    BNE(t6, zero, 0x80137924, r.andi(t7, t4, 1));    // 10: the block ends
  BLOCK(0x80137910, 5)
    r.negu(t7, t7);                                   // 110: 0x0001, 111: 0x03FF
    r.andi(t7, t7, code_minus_one - 1);
    r.addiu(t7, t7, 1);
    J(0x801378BC, r.li(t6, 3));
  // ---- end of block: 0xFE00, then the next block's header ----
  BLOCK(0x80137924, 6)
    r.ori(t7, zero, dec_end_of_block);
    r.sh(t7, 0, a3);
    r.addiu(a3, a3, 2);
    r.addiu(t2, t2, -1);
    BGEZ(t2, 0x801377FC, r.li(t6, 2));
  // ---- fill with 0xFE00 up to buffer + 4 + 4N ----
  BLOCK(0x8013793C, 3)
    r.sltu(t4, a3, t3);
    BEQ(t4, zero, 0x80137954, r.ori(t7, zero, dec_end_of_block));
  BLOCK(0x80137948, 3)
    r.sh(t7, 0, a3);
    J(0x8013793C, r.addiu(a3, a3, 2));
  BLOCK(0x80137954, 8)
    r.move(sp, fp);
    r.lw(ra, 32, sp);
    r.lw(fp, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END

// ---- the plane unpacker ----
PSX_ROUTINE(801379B0)
  BLOCK(0x801379B0, 2)
    BLEZ(a2, 0x80137AA0, r.move(v0, a0));
  BLOCK(0x801379B8, 1)
    r.move(t1, zero);                                 // k: item of the group
  BLOCK(0x801379BC, 2)
    BNE(t1, zero, 0x801379CC, r.sra(t0, t0, 1));
  BLOCK(0x801379C4, 2)
    r.lbu(t0, 0, a1);                                 // a new flag byte
    r.addiu(a1, a1, 1);
  BLOCK(0x801379CC, 3)
    r.sltu(t2, a1, a3);
    BEQ(t2, zero, 0x80137AA8, r.andi(t3, t0, 1));    // past the planes
  BLOCK(0x801379D8, 3)
    r.lbu(t4, 0, a1);                                 // b0
    BNE(t3, zero, 0x801379F4, r.addiu(a1, a1, 1));
  BLOCK(0x801379E4, 4)                                // literal
    r.sb(t4, 0, a0);
    r.addiu(a0, a0, 1);
    J(0x80137A94, r.addiu(a2, a2, -1));
  // ---- copy: length b0 + 3, distance from b1 (and b2) ----
  BLOCK(0x801379F4, 5)
    r.lbu(t6, 0, a1);                                 // b1
    r.addiu(t5, t4, 3);
    r.andi(t7, t6, 0x80);
    BEQ(t7, zero, 0x80137A1C, r.addiu(a1, a1, 1));
  BLOCK(0x80137A08, 5)
    r.lbu(t7, 0, a1);                                 // b2
    r.andi(t6, t6, 0x7F);
    r.sll(t6, t6, 8);
    r.addu(t6, t6, t7);
    r.addiu(a1, a1, 1);
  BLOCK(0x80137A1C, 3)
    r.sltu(t2, a3, a1);
    BNE(t2, zero, 0x80137AA8, r.addiu(t6, t6, 1));   // the item runs past the planes
  BLOCK(0x80137A28, 4)
    r.subu(t7, a0, t6);                               // where the copy reads
    r.sltu(t2, t7, v0);
    BNE(t2, zero, 0x80137AA8, r.subu(a2, a2, t5));   // before the destination
  BLOCK(0x80137A38, 2)
    BGEZ(a2, 0x80137A44, r.slti(t8, t6, 4));
  BLOCK(0x80137A40, 1)
    r.addu(t5, t5, a2);                               // cut at the count
  BLOCK(0x80137A44, 2)
    BNE(t8, zero, 0x80137A78, r.slti(t8, t5, 4));
  BLOCK(0x80137A4C, 2)
    BNE(t8, zero, 0x80137A78, r.nop());
  BLOCK(0x80137A54, 9)                                // four bytes at a time
    r.lwr(t8, 0, t7);
    r.lwl(t8, 3, t7);
    r.addiu(t5, t5, -4);
    r.swr(t8, 0, a0);
    r.swl(t8, 3, a0);
    r.addiu(t7, t7, 4);
    r.slti(t9, t5, 4);
    BEQ(t9, zero, 0x80137A54, r.addiu(a0, a0, 4));
  BLOCK(0x80137A78, 2)                                // then one at a time
    BLEZ(t5, 0x80137A94, r.addiu(t5, t5, -1));
  BLOCK(0x80137A80, 5)
    r.lbu(t8, 0, t7);
    r.addiu(t7, t7, 1);
    r.sb(t8, 0, a0);
    J(0x80137A78, r.addiu(a0, a0, 1));
  // ---- the next item ----
  BLOCK(0x80137A94, 3)
    r.addiu(t1, t1, 1);
    BGTZ(a2, 0x801379BC, r.andi(t1, t1, 7));
  BLOCK(0x80137AA0, 2)
    JR(ra, r.nop());
  BLOCK(0x80137AA8, 2)                                // the planes are refused
    JR(ra, r.move(v0, zero));
PSX_END
