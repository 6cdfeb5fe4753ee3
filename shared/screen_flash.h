// The set-piece modes' screen flash: one full-screen (0x180 x 0xF0) flat rectangle of the
// colour in a0 (0xBBGGRR), drawn with additive blending (background + foreground) over the
// frame being built. Both packets go at the head of ordering-table entry 0 of the current
// buffer (0x800EC3D0 + 16504 * main_rec.buf_index), which is drawn last:
//
//   P + 0x00  tag: 3 words follow, link = the entry's old link
//   P + 0x04  0x62000000 | colour       monochrome rectangle, semi-transparent
//   P + 0x08  0                         top-left corner (0, 0)
//   P + 0x0C  0x00F00180                width 0x180, height 0xF0
//   P + 0x10  tag: 1 word follows, link = P
//   P + 0x14  0xE1000220                draw mode: semi-transparency 1, dithering on
//
// The entry then links to the draw-mode packet, so the GPU sets the mode first; bits 24-31
// of the entry and of the tags stay as they were. The cursor main_rec.packet_ptr moves on
// by 0x18; the room left is not checked. A second call in a frame is drawn before the
// first. Leaf, one block; it reads only resident words, so every module carries it with
// the same data, at its own address (A::code).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"

namespace shared {
using namespace psx;

namespace screen_flash_words {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // entry 0 of buffer 0
static_assert(frame_buf_rec::size == 16384 + 128 - 8);                 // 16504 b by three shifts
static_assert(hi(packet_ptr) == hi(buf_index) && hi(packet_ptr) == hi(ot0));
}  // namespace screen_flash_words

PSX_CODE(screen_flash)
  using namespace screen_flash_words;
  BLOCK(A::code, 54)
    r.lui(v1, hi(packet_ptr));
    r.lw(a1, lo(packet_ptr), v1);                     // P
    r.lw(v0, lo(buf_index), v1);
    r.lui(t5, 0xFF00);                                // tag byte
    r.lui(t4, 0x00FF);
    r.ori(t4, t4, 0xFFFF);                            // link bits
    r.sll(t0, v0, 3);
    r.sll(t1, v0, 7);
    r.subu(t1, t1, t0);
    r.sll(t0, v0, 14);
    r.addu(t0, t0, t1);                               // 16504 * buf_index
    r.lui(a2, hi(ot0));
    r.addiu(a2, a2, lo(ot0));
    r.addu(a2, a2, t0);                               // T: entry 0 of the current table
    // the rectangle
    r.li(v0, 3);
    r.sb(v0, 3, a1);
    r.lui(v0, 0x6200);
    r.or_(a0, a0, v0);
    r.sw(a0, 4, a1);
    r.lui(v0, 0x00F0);
    r.ori(v0, v0, 0x0180);
    r.sw(v0, 12, a1);
    r.sw(zero, 8, a1);
    // P takes T's link, T links to P
    r.lw(v0, 0, a1);
    r.lw(t2, 0, a2);
    r.and_(v0, v0, t5);
    r.and_(t2, t2, t4);
    r.or_(v0, v0, t2);
    r.sw(v0, 0, a1);
    r.lw(v0, 0, a2);
    r.and_(t3, a1, t4);
    r.and_(v0, v0, t5);
    r.or_(v0, v0, t3);
    r.sw(v0, 0, a2);
    // the draw mode at Q = P + 0x10
    r.addiu(a3, a1, 16);
    r.li(v0, 1);
    r.sb(v0, 3, a3);
    r.lui(v0, 0xE100);
    r.ori(v0, v0, 0x0220);
    r.sw(v0, 4, a3);
    r.lw(v0, 0, a3);
    r.lw(t2, 0, a2);
    r.and_(v0, v0, t5);
    r.and_(t2, t2, t4);
    r.or_(v0, v0, t2);
    r.sw(v0, 0, a3);
    r.lw(v0, 0, a2);
    r.and_(t3, a3, t4);
    r.and_(v0, v0, t5);
    r.or_(v0, v0, t3);
    r.sw(v0, 0, a2);
    r.addiu(v0, a3, 8);
    JR(ra, r.sw(v0, lo(packet_ptr), v1));             // the cursor moves on by 0x18
PSX_END

}  // namespace shared
