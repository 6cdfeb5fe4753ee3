// Display clearing, the fatal stop with a message and the corners of a textured quad
// (guest 0x80111854, 0x801118D8, 0x8011196C, 0x801121A0).
//
//   0x80111854 clears the whole video memory: waits for a vertical blank, switches the
//              display off, then fills (0, 0, 1024, 512) and (0, 511, 1024, 1) with black
//              and returns without waiting for the fills (v0 = the second fill's result).
//   0x801118D8 the same over the 320-wide display area, then waits until drawing has ended
//              and for one more vertical blank (v0 = that wait's result).
//              Frame 32 of both: the rect_rec at sp + 16, s0 (its address) +24, ra +28.
//   0x8011196C corners of a four-point textured polygon packet at a0 from x, y, w (a1..a3)
//              and h, u, v, flags (sp + 16, 20, 24 halfwords, sp + 28 word): corner 0 (x, y),
//              1 (x + w, y), 2 (x, y + h), 3 (x + w, y + h), texture (u, v) to (u + w, v + h);
//              flags bit 0 swaps the screen x of the left and right corners, bit 1 the y of
//              the top and bottom ones. A leaf without a frame.
//   0x801121A0 prints gv_stop_format with a0 when a0 is not 0, then the fatal stop (a halfword
//              store to 0x801FFFFF; the program ends there). Frame 24, ra +16.
#include "heap_search.h"
#include "guest/region/console.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/system.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t vram_width = 1024, vram_height = 512, display_width = 320;
}  // namespace

// From B: the display off and both black fills of the area W wide (the rectangle at sp + 16,
// its address in s0): the whole height, then the bottom line once more. 24 instructions.
#define BLANK_AND_FILL(B, W)                                                              \
  BLOCK((B), 2)                                                                           \
    JAL(rg_gpu_blank, r.move(a0, zero));                  /* display off */               \
  BLOCK((B) + 0x08, 12)                                                                   \
    r.addiu(s0, sp, 16);                                                                  \
    r.sh(zero, 16, sp);                                                                   \
    r.sh(zero, 18, sp);                                                                   \
    r.li(v0, W);                                                                          \
    r.sh(v0, 20, sp);                                                                     \
    r.li(v0, vram_height);                                                                \
    r.sh(v0, 22, sp);                                                                     \
    r.move(a0, s0);                                                                       \
    r.move(a1, zero);                                                                     \
    r.move(a2, zero);                                                                     \
    JAL(rg_vram_fill, r.move(a3, zero));                                                  \
  BLOCK((B) + 0x38, 10)                                   /* the bottom line again */     \
    r.sh(zero, 16, sp);                                                                   \
    r.li(v0, vram_height - 1);                                                            \
    r.sh(v0, 18, sp);                                                                     \
    r.li(v0, 1);                                                                          \
    r.sh(v0, 22, sp);                                                                     \
    r.move(a0, s0);                                                                       \
    r.move(a1, zero);                                                                     \
    r.move(a2, zero);                                                                     \
    JAL(rg_vram_fill, r.move(a3, zero));

#define CLEAR_OPEN(B)                                                                     \
  BLOCK((B), 5)                                                                           \
    r.addiu(sp, sp, -32);                                                                 \
    r.sw(s0, 24, sp);                                                                     \
    r.sw(ra, 28, sp);                                                                     \
    JAL(rg_frame_sync, r.move(a0, zero));                 /* the next vertical blank */

#define CLEAR_CLOSE(B)                                                                    \
  BLOCK((B), 4)                                                                           \
    r.lw(ra, 28, sp);                                                                     \
    r.lw(s0, 24, sp);                                                                     \
    JR(ra, r.addiu(sp, sp, 32));

PSX_ROUTINE(80111854)
  CLEAR_OPEN(0x80111854)
  BLANK_AND_FILL(0x80111868, vram_width)
  CLEAR_CLOSE(0x801118C8)
PSX_END

PSX_ROUTINE(801118D8)
  CLEAR_OPEN(0x801118D8)
  BLANK_AND_FILL(0x801118EC, display_width)
  BLOCK(0x8011194C, 2)
    JAL(rg_gpu_sync, r.move(a0, zero));                   // until the fills are drawn
  BLOCK(0x80111954, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  CLEAR_CLOSE(0x8011195C)
PSX_END

PSX_ROUTINE(8011196C)
  BLOCK(0x8011196C, 10)
    r.lhu(t0, 16, sp);                                    // h
    r.lhu(t1, 20, sp);                                    // u
    r.lhu(t2, 24, sp);                                    // v
    r.lw(t3, 28, sp);                                     // flags
    r.addu(t4, a1, a3);                                   // right: x + w
    r.addu(t5, a2, t0);                                   // bottom: y + h
    r.andi(v0, t3, 1);
    r.move(t6, a2);                                       // top: y
    BEQ(v0, zero, 0x8011199C, r.move(v1, a1));            // left: x
  BLOCK(0x80111994, 2)                                    // mirrored left to right
    r.move(v1, t4);
    r.move(t4, a1);
  BLOCK(0x8011199C, 3)
    r.andi(v0, t3, 2);
    BEQ(v0, zero, 0x801119B0, r.nop());
  BLOCK(0x801119A8, 2)                                    // mirrored top to bottom
    r.move(t6, t5);
    r.move(t5, a2);
  BLOCK(0x801119B0, 19)
    r.sh(v1, quad_packet::xy0, a0);
    r.sh(t6, quad_packet::xy0 + 2, a0);
    r.sh(t4, quad_packet::xy1, a0);
    r.sh(t6, quad_packet::xy1 + 2, a0);
    r.sh(v1, quad_packet::xy2, a0);
    r.sh(t5, quad_packet::xy2 + 2, a0);
    r.sh(t4, quad_packet::xy3, a0);
    r.sh(t5, quad_packet::xy3 + 2, a0);
    r.addu(v0, t1, a3);                                   // u + w
    r.addu(t7, t2, t0);                                   // v + h
    r.sb(t1, quad_packet::uv0, a0);
    r.sb(t2, quad_packet::uv0 + 1, a0);
    r.sb(v0, quad_packet::uv1, a0);
    r.sb(t2, quad_packet::uv1 + 1, a0);
    r.sb(t1, quad_packet::uv2, a0);
    r.sb(t7, quad_packet::uv2 + 1, a0);
    r.sb(v0, quad_packet::uv3, a0);
    JR(ra, r.sb(t7, quad_packet::uv3 + 1, a0));
PSX_END

PSX_ROUTINE(801121A0)
  BLOCK(0x801121A0, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    STOP_PRINT(0x801121A8, a0)
  BLOCK(0x801121BC, 5)
    r.lui(v0, hi(fault_store_base));
    r.lw(ra, 16, sp);
    r.sh(zero, fault_store_offset, v0);                   // the fatal stop
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
