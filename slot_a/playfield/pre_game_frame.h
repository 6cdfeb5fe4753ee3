// Instruction runs that the playfield's pre-game screens (main menu, options screen,
// player entry screen) share in their frame loops.
#pragma once

#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/playfield/screens.h"
#include "guest/records.h"

// 19 instructions: the 256 x 110 picture rectangle at (64, 24) built at main_rec.packet_ptr
// (MAIN = gv_main); v1 keeps the packet's address. The colour bytes are left as they are.
#define PF_PICTURE_PACKET(MAIN)                                      \
    r.lw(v1, main_rec::packet_ptr, MAIN);                            \
    r.li(v0, 5);                                                     \
    r.sb(v0, 3, v1);                                                 \
    r.li(v0, picture_command);                                       \
    r.sb(v0, 11, v1);                                                \
    r.li(v0, picture_x);                                             \
    r.sh(v0, 12, v1);                                                \
    r.li(v0, picture_y);                                             \
    r.sh(v0, 14, v1);                                                \
    r.li(v0, picture_w);                                             \
    r.sh(v0, 20, v1);                                                \
    r.li(v0, picture_h);                                             \
    r.sh(v0, 22, v1);                                                \
    r.lui(v0, picture_draw_mode >> 16);                              \
    r.ori(v0, v0, picture_draw_mode & 0xFFFF);                       \
    r.sw(v0, 4, v1);                                                 \
    r.li(v0, picture_clut);                                          \
    r.sh(zero, 16, v1);                                              \
    r.sh(v0, 18, v1)

// 6 instructions: link the packet at v1 at the head of the entry at main_rec.ot_ptr: the
// entry's link (bytes 0-2) goes into the packet, the packet's address into the entry; byte 3
// of both words stays.
#define PF_LINK_PACKET(MAIN)                                         \
    r.lw(a0, main_rec::ot_ptr, MAIN);                                \
    r.nop();                                                         \
    OT_LINK(v1, a0, v0, a1)

// A 10-instruction block at B: FN(BASE + the buffer index x 16504 + OFF), the index read
// from main_rec.buf_index at MAIN - the display and drawing environments and the ordering
// table of the current buffer handed to the resident.
#define PF_BUF_CALL(B, MAIN, BASE, FN, OFF)                          \
  BLOCK((B), 10)                                                     \
    r.lw(v1, main_rec::buf_index, MAIN);                             \
    r.nop();                                                         \
    FB_TIMES_BUF(a0, v1);                                            \
    r.addu(a0, a0, BASE);                                            \
    JAL(FN, r.addiu(a0, a0, OFF));
