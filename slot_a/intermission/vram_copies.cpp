// The intermission screen's VRAM-to-VRAM copies and its variant request, all called by the
// script interpreter (0x801374D0).
//
// Tile blink (0x801373A4; its call returns to 0x801374A0): while inter_rec.clock is 6..99,
// a clock value of 0 mod 15 copies image A (560, 112) and 7 mod 15 image B (560, 176),
// 16 x 16 each, over the square at (560, 48); other values copy nothing.
// Strip copy (0x80137D4C, a0 = n; returns to 0x80137DA0): the 16 x 64 strip at
// (560, 64 + 64 n), y taken as 16 bits, over the strip at (560, 0).
// Each copy is a 24-byte primitive that res_init_vram_copy_prim builds at
// main_rec.packet_ptr from the source rectangle in the frame (s16 x, y, w, h at sp+0x10)
// and the destination; it is linked at the head of entry 4095 of the current buffer's
// ordering table (the entry drawn first) and the cursor moves on by 24 (the link is the
// unaligned-store idiom of shared/frame_buffer.h).
// Frames: 40 bytes, the rectangle at sp+0x10, s0 (P) at sp+0x18, s1 at sp+0x1C (the entry
// in the tile blink, &gv_main in the strip copy), ra at sp+0x20.
//
// Variant request (0x80138468; returns to 0x80138480): res_start_item(inter_rec.variant_arg),
// returning with its v0. Frame: 24 bytes, ra at sp+0x10.
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t clock = inter_rec_addr + inter_rec::clock;
constexpr uint32_t variant_arg = inter_rec_addr + inter_rec::variant_arg;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr int16_t to_ot_last = 0x407C;   // gv_main -> entry 4095 of buffer 0's table
static_assert(gv_main + to_ot_last == gv_main + main_rec::buf + frame_buf_rec::ot_last);
constexpr uint32_t prim_size = 24;
constexpr int16_t strip_x = 0x230, strip_w = 16, strip_h = 64;
constexpr int16_t blink_window = 94;               // clock - 6 below this, unsigned
constexpr int16_t blink_period = 15, blink_b_at = 7;
constexpr int16_t image_a_y = 112, image_b_y = 176, blink_to_y = 0x30, blink_size = 16;
}  // namespace

// ---- tile blink ----
PSX_ROUTINE(801373A4, 801374A0)
  BLOCK(0x801373A4, 10)
    r.addiu(sp, sp, -40);
    r.sw(ra, 0x20, sp);
    r.sw(s1, 0x1C, sp);
    r.lui(v1, hi(clock));
    r.lw(a0, lo(clock), v1);
    r.sw(s0, 0x18, sp);
    r.addiu(v0, a0, -6);
    r.sltiu(v0, v0, blink_window);
    BEQ(v0, zero, 0x801374BC, r.li(v1, blink_period));  // outside 6..99: nothing
  BLOCK(0x801373CC, 2)                                  // clock mod 15 = 0: image A
    DIV_CHECKED(0x801373CC, a0, v1)
  BLOCK(0x801373F0, 3)
    r.mfhi(v0);
    BNE(v0, zero, 0x80137404, r.li(v1, blink_period));
  BLOCK(0x801373FC, 2)
    J(0x8013743C, r.li(t0, image_a_y));
  BLOCK(0x80137404, 2)                                  // clock mod 15 = 7: image B
    DIV_CHECKED(0x80137404, a0, v1)
  BLOCK(0x80137428, 4)
    r.mfhi(v1);
    r.li(v0, blink_b_at);
    BNE(v1, v0, 0x801374BC, r.nop());
  BLOCK(0x80137438, 1)
    r.li(t0, image_b_y);
  BLOCK(0x8013743C, 25)                                 // t0 = source y
    r.lui(v0, hi(packet_ptr));
    r.lw(s0, lo(packet_ptr), v0);                       // P
    r.li(v0, strip_x);
    r.sh(v0, 0x10, sp);
    r.sh(t0, 0x12, sp);
    r.li(v0, blink_size);
    r.sh(v0, 0x14, sp);
    r.sh(v0, 0x16, sp);
    r.lui(v0, hi(buf_index));
    r.lw(v1, lo(buf_index), v0);
    r.nop();
    FB_TIMES_BUF(v0, v1);                               // buf_index * 16504
    r.lui(a0, hi(gv_main));
    r.addiu(a0, a0, lo(gv_main));
    r.addu(v0, v0, a0);
    r.addiu(s1, v0, to_ot_last);                        // s1 = the entry
    r.move(a0, s0);
    r.addiu(a1, sp, 0x10);
    r.li(a2, strip_x);
    JAL(res_init_vram_copy_prim, r.li(a3, blink_to_y));
  BLOCK(0x801374A0, 7)                                  // link P at the entry, move the cursor
    OT_LINK(s0, s1, v1, v0);
    r.addiu(s0, s0, prim_size);
    r.lui(at, hi(packet_ptr));
    r.sw(s0, lo(packet_ptr), at);
  BLOCK(0x801374BC, 5)
    r.lw(ra, 0x20, sp);
    r.lw(s1, 0x1C, sp);
    r.lw(s0, 0x18, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- strip copy ----
PSX_ROUTINE(80137D4C, 80137DA0)
  BLOCK(0x80137D4C, 21)
    r.addiu(sp, sp, -40);
    r.sw(s1, 0x1C, sp);
    r.lui(s1, hi(gv_main));
    r.addiu(s1, s1, lo(gv_main));                       // s1 = &gv_main
    r.sw(s0, 0x18, sp);
    r.lw(s0, main_rec::packet_ptr, s1);                 // P
    r.sll(v0, a0, 6);
    r.addiu(v0, v0, strip_h);                           // y = 64 n + 64
    r.sh(v0, 0x12, sp);
    r.li(v0, strip_x);
    r.sh(v0, 0x10, sp);
    r.li(v0, strip_w);
    r.sh(v0, 0x14, sp);
    r.li(v0, strip_h);
    r.sh(v0, 0x16, sp);
    r.sw(ra, 0x20, sp);
    r.move(a0, s0);
    r.addiu(a1, sp, 0x10);
    r.li(a2, strip_x);
    JAL(res_init_vram_copy_prim, r.move(a3, zero));
  BLOCK(0x80137DA0, 20)                                 // link P at entry 4095, move the cursor
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);                               // buf_index * 16504
    r.addu(v0, v0, s1);
    r.addiu(v0, v0, to_ot_last);
    OT_LINK(s0, v0, v1, a0);
    r.addiu(s0, s0, prim_size);
    r.sw(s0, main_rec::packet_ptr, s1);
    r.lw(ra, 0x20, sp);
    r.lw(s1, 0x1C, sp);
    r.lw(s0, 0x18, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- variant request ----
PSX_ROUTINE(80138468, 80138480)
  BLOCK(0x80138468, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 0x10, sp);
    r.lui(a0, hi(variant_arg));
    r.lw(a0, lo(variant_arg), a0);
    JAL(res_start_item, r.nop());
  BLOCK(0x80138480, 4)                                  // v0 stays as the routine left it
    r.lw(ra, 0x10, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
