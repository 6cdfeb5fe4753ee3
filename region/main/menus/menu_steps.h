// Sequences the menu drawers share (object code unchanged: each expands in place). The
// panel box and the arrow drawer keep the same 56-byte frame: the draw mode's window
// argument at sp+16, s0..s5 at sp+24..+44, ra at sp+48.
#pragma once

#include "psx_routine.h"
#include "guest/region/menus.h"

namespace region_menus {
using namespace psx;
using namespace region;

constexpr int16_t frame_size = 56, window_arg = 16, save_s0 = 24, save_ra = 48;
constexpr int16_t packet = gp_rel(gv_packet_ptr);
constexpr int16_t tag_length = 3;                                   // the ot_tag's byte of the word count
constexpr int16_t rect_x = 0, rect_y = 2, rect_w = 4, rect_h = 6;   // rect_rec: s16 x, y, w, h

// 11 instructions: the frame opened, s0 := a0 (the rectangle), s1 := a1 (the table entry),
// s2 := a2 (the style), the other saved registers stored.
PSX_INLINE void drawer_prologue(Cpu& r) {
    r.addiu(sp, sp, -frame_size);
    r.sw(s0, save_s0, sp);
    r.move(s0, a0);
    r.sw(s1, save_s0 + 4, sp);
    r.move(s1, a1);
    r.sw(s2, save_s0 + 8, sp);
    r.move(s2, a2);
    r.sw(ra, save_ra, sp);
    r.sw(s5, save_s0 + 20, sp);
    r.sw(s4, save_s0 + 16, sp);
    r.sw(s3, save_s0 + 12, sp);
}

// 4 instructions: gv_packet_ptr moved past the packet of SIZE bytes just linked; DST holds
// the new cursor.
PSX_INLINE void cursor_past(Cpu& r, Reg dst, int16_t size) {
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.nop();
    r.addiu(dst, v0, size);
    r.sw(dst, gp_rel(gv_packet_ptr), gp);
}

}  // namespace region_menus

// 12 instructions ending a drawer: gv_packet_ptr moved past the draw_mode_packet linked
// last (v0 is left holding it), the registers restored and the frame closed.
#define DRAWER_EPILOGUE()                                               \
    r.lw(v0, gp_rel(gv_packet_ptr), gp);                                \
    r.lw(ra, save_ra, sp);                                              \
    r.addiu(v0, v0, draw_mode_packet_size);                             \
    r.sw(v0, gp_rel(gv_packet_ptr), gp);                                \
    r.lw(s5, save_s0 + 20, sp);                                         \
    r.lw(s4, save_s0 + 16, sp);                                         \
    r.lw(s3, save_s0 + 12, sp);                                         \
    r.lw(s2, save_s0 + 8, sp);                                          \
    r.lw(s1, save_s0 + 4, sp);                                          \
    r.lw(s0, save_s0, sp);                                              \
    JR(ra, r.addiu(sp, sp, frame_size));
