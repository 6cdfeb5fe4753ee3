// Linking a packet into an ordering-table entry as the particle pools' draw passes do it
// inline (area02's triangle pool, area03's bouncing pool and their copies).
#pragma once

#include "psx_routine.h"

namespace shared {
using namespace psx;

// 14 instructions: the packet at PKT goes at the head of table entry d, d the word at
// OFF(FRAME): the packet's tag keeps its length byte (LEN = 0xFF000000) and takes the
// entry's link (ADDR = 0x00FFFFFF), and the entry keeps its own upper byte and links to the
// packet. Uses v0, v1, a0 and a1.
PSX_INLINE void ot_link_packet(Cpu& r, int16_t off, Reg frame, Reg table, Reg pkt, Reg addr, Reg len) {
    r.lw(v0, off, frame);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a0, table, v0);                            // &entry d
    r.lw(v1, 0, pkt);
    r.lw(a1, 0, a0);
    r.and_(v1, v1, len);                              // the tag's length byte
    r.and_(v0, a1, addr);
    r.or_(v1, v1, v0);
    r.sw(v1, 0, pkt);                                 // the packet leads to what the entry held
    r.and_(v0, pkt, addr);
    r.and_(a1, a1, len);
    r.or_(a1, a1, v0);
    r.sw(a1, 0, a0);                                  // the entry leads to the packet
}

}  // namespace shared
