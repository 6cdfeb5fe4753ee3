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

// 45 instructions: a shaded triangle (GP0 0x32, three colours C0..C2 with the three screen
// points read from SXY0..SXY2(FRAME)) at the packet cursor s2 with its tag at s3, linked by
// LINK(r); then its draw-mode word 0xE1000220 (additive semi-transparency), linked after
// it so that it is drawn first. s2 and s3 end past both packets.
#define PSX_SHADED_TRIANGLE(FRAME, SXY0, SXY1, SXY2, C0, C1, C2, LINK) \
    r.li(v0, 6);                                      \
    r.sb(v0, 3, s3);                                  \
    r.lui(v0, (C0) >> 16);                            \
    r.ori(v0, v0, (C0) & 0xFFFF);                     \
    r.sw(v0, 0, s2);                                  \
    r.lw(v0, SXY0, FRAME);                            \
    r.nop();                                          \
    r.sw(v0, 4, s2);                                  \
    r.lui(v0, (C1) >> 16);                            \
    r.ori(v0, v0, (C1) & 0xFFFF);                     \
    r.sw(v0, 8, s2);                                  \
    r.lw(v0, SXY1, FRAME);                            \
    r.nop();                                          \
    r.sw(v0, 12, s2);                                 \
    r.lui(v0, (C2) >> 16);                            \
    r.ori(v0, v0, (C2) & 0xFFFF);                     \
    r.sw(v0, 16, s2);                                 \
    r.lw(v0, SXY2, FRAME);                            \
    r.nop();                                          \
    r.sw(v0, 20, s2);                                 \
    r.addiu(s2, s2, 28);                              \
    LINK(r);                                          \
    r.addiu(s3, s3, 28);                              \
    r.li(v0, 1);                                      \
    r.sb(v0, 3, s3);                                  \
    r.lui(v0, 0xE100);                                \
    r.ori(v0, v0, 0x0220);                            \
    r.sw(v0, 0, s2);                                  \
    r.addiu(s2, s2, 8);                               \
    LINK(r);                                          \
    r.addiu(s3, s3, 8);
