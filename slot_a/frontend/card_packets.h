// Pieces of guest code that the card menu screen and the card comparison view repeat for
// every packet they link into ordering-table entry 0 of the current frame buffer.
//
// Linking a packet at P: E = entry 0 of buffer main_rec.buf_index (0x800EC3D0 + 16504 x the
// index, the multiply done as shifts and adds); lwl at E + 2 takes the entry's 24-bit link
// into the top three bytes of a register; swl of P << 8 at E + 2 makes the entry point at
// the packet; swl of the old link at P + 2 makes the packet point where the entry pointed.
// Only the three low bytes of either word change: the entry's top byte and the packet's
// count byte stay.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "shared/frame_buffer.h"

namespace card_pk {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;  // 0x800EC350
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;    // 0x800EC354
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;      // 0x800EC35C
constexpr uint32_t ot_entry0 = gv_main + main_rec::buf + frame_buf_rec::ot;  // 0x800EC3D0, buffer 0
constexpr uint16_t main_hi = psx::hi(gv_main);                     // 0x800F
static_assert(psx::hi(frame_count) == main_hi && psx::hi(packet_ptr) == main_hi && psx::hi(buf_index) == main_hi &&
              psx::hi(ot_entry0) == main_hi);
}  // namespace card_pk

// 13 instructions: link the packet at P onto entry 0 of the current buffer. MAIN holds
// 0x800F0000 (the upper half of gv_main); E, OLD and T are scratch.
#define CARD_LINK_ENTRY0(P, MAIN, E, OLD, T)                 \
    r.lw(T, lo(card_pk::buf_index), MAIN);                   \
    r.nop();                                                 \
    FB_TIMES_BUF(E, T);                                      \
    r.addiu(OLD, MAIN, lo(card_pk::ot_entry0));              \
    r.addu(E, E, OLD);                                       \
    OT_LINK(P, E, OLD, T)
