// The LZ unpacker (guest 0x801115C4): a0 = lz_block (s32 unpacked size at +0, the token
// stream from +8), a1 = destination or 0 for a block of the region heap, taken inline by the
// heap's first-fit search (heap_search.h) with (size + 11) & ~3 bytes. v0 = the destination.
//
// Groups of a flag byte (bits from 0x80 down: 0 literal, 1 reference) and up to eight tokens.
// A literal is one byte. A reference is back, len (len + 1 bytes, len not 0) or back, 0, u16 n
// (n + 1 bytes); it copies from the 256-byte window of the latest output, 256 - back bytes
// behind the byte being written, one byte at a time, so a reference shorter in distance than
// in length repeats what it has just written. The window starts zeroed, so a reference from
// before the output's start gives zeros. Decoding runs while the count is below the size,
// tested after each token; a reference that would take the output past the size stops the
// program before any byte of it is written, as does a heap with no room. Nothing else is
// checked: the stream is read on as far as the size needs.
//
// Frame 272: the window at sp + 16. A leaf: t0 size, t1 read position, t2 destination, t3
// count, t4 window position, t5 flags, t6 bit counter (a signed halfword), t7 back, t8 length.
#include "heap_search.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t window = lz_frame::window;

// The byte in v0 stored at out[count] and at window[p]; p moves on modulo 256.
PSX_INLINE void put_byte(Cpu& r) {
    r.addu(v1, t2, t3);
    r.sb(v0, 0, v1);
    r.addu(v1, sp, t4);
    r.sb(v0, window, v1);
    r.addiu(t4, t4, 1);
    r.andi(t4, t4, 255);
}
}  // namespace

PSX_ROUTINE(801115C4)
  BLOCK(0x801115C4, 5)
    r.addiu(sp, sp, -lz_frame::bytes);
    r.lw(t0, lz_block::size, a0);
    r.addiu(t1, a0, lz_block::stream);
    BNE(a1, zero, 0x8011163C, r.move(t2, a1));
  HEAP_SEARCH(0x801115D8, t0, 11, 0x8011162C, 2)           // a heap block for the output
    J(0x8011163C, r.addiu(t2, v1, region_block_rec::header));
  HEAP_SEARCH_NEXT(0x8011162C, 0x801115E8)
  BLOCK(0x80111634, 2)                                    // no room, or a reference too long
    FAULT_STORE(v0)
  BLOCK(0x8011163C, 2)                                    // the window zeroed
    r.addiu(v0, sp, window);
    r.addiu(v1, sp, window + 256);
  BLOCK(0x80111644, 4)
    r.sw(zero, 0, v0);
    r.addiu(v0, v0, 4);
    BNE(v0, v1, 0x80111644, r.nop());
  BLOCK(0x80111654, 6)
    r.move(t3, zero);
    r.move(t4, zero);
    r.move(t5, zero);
    r.li(t6, 8);
    BLEZ(t0, 0x8011174C, r.nop());                        // nothing to unpack
  BLOCK(0x8011166C, 6)                                    // the next token
    r.addiu(t6, t6, 1);
    r.sll(v0, t6, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 8);
    BEQ(v0, zero, 0x8011168C, r.nop());
  BLOCK(0x80111684, 2)
    J(0x80111698, r.sll(t5, t5, 1));                      // the group's next flag
  BLOCK(0x8011168C, 3)                                    // a new group
    r.lbu(t5, 0, t1);
    r.addiu(t1, t1, 1);
    r.move(t6, zero);
  BLOCK(0x80111698, 3)
    r.andi(v0, t5, 0x80);
    BNE(v0, zero, 0x801116CC, r.nop());
  BLOCK(0x801116A4, 10)                                   // a literal
    r.lbu(v0, 0, t1);
    r.addiu(t1, t1, 1);
    put_byte(r);
    J(0x80111740, r.addiu(t3, t3, 1));
  BLOCK(0x801116CC, 5)                                    // a reference
    r.lbu(t7, 0, t1);
    r.lbu(t8, 1, t1);
    r.nop();
    BNE(t8, zero, 0x801116F4, r.addiu(t1, t1, 2));
  BLOCK(0x801116E0, 5)                                    // the long form: a u16 count
    r.lbu(t8, 0, t1);
    r.lbu(v0, 1, t1);
    r.addiu(t1, t1, 2);
    r.sll(v0, v0, 8);
    r.or_(t8, t8, v0);
  BLOCK(0x801116F4, 5)
    r.addu(v0, t3, t8);
    r.addiu(v0, v0, 1);
    r.slt(v0, t0, v0);
    BNE(v0, zero, 0x80111634, r.nop());                   // past the size: the fatal stop
  BLOCK(0x80111708, 14)                                   // length + 1 bytes through the window
    r.addu(v0, t4, t7);
    r.andi(v0, v0, 255);
    r.addu(v0, sp, v0);
    r.lbu(v0, window, v0);
    put_byte(r);
    r.addiu(t3, t3, 1);
    r.addiu(t8, t8, -1);
    BGEZ(t8, 0x80111708, r.nop());
  BLOCK(0x80111740, 3)
    r.slt(v0, t3, t0);
    BNE(v0, zero, 0x8011166C, r.nop());
  BLOCK(0x8011174C, 3)
    r.move(v0, t2);
    JR(ra, r.addiu(sp, sp, lz_frame::bytes));
PSX_END
