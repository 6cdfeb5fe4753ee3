// The region program's TIM image upload (guest 0x80110690..): a0 = TIM, a1 / a2 = image x /
// y, a3 / the caller's sp+16 halfword = colour-table x / y; a negative (s16) a1 or a3 takes
// that block's own position. v0 = 1 and nothing done when the id word is not 0x10, else 0
// after both rectangles are queued with rg_vram_upload (which copies the rectangle; the data
// must stay until the GPU library has moved it). No other field is checked: lengths, sizes,
// pixel mode and positions are used as found.
//
// With a colour table (flags bit 3) its x, y, w, h go to gv_tim_ids and its word from
// rg_clut_id, and the image block follows at the block + (s32 length / 2) halfwords;
// without one the five colour-table halfwords are 0xFFFF and the image block is at +8. Then
// the image's h, x, y, w; the texture-page word ((flags & 3) << 7) | ((y & 0x200) << 2) |
// ((y & 0x100) >> 4) | ((x & 0x3FF) >> 6); and the corners' uv with T =
// gv_tim_texel_factor[flags & 7]: UV0 = ((y & 0xFF) << 8) | ((x & 63) x T), UV0 - 1 + T x w,
// UV2 = UV0 + ((h - 1) << 8), UV2 - 1 + T x w (low 16 bits each, u carrying into v).
//
// Frame 64: the rectangle (s16 x, y, w, h) +16, s0..s7 +24, fp +56, ra +60. s0 TIM, s1 / s2
// image x / y, s3 / s5 colour-table x / y, s4 flags, s6 block, s7 w, fp h.
#include "psx_routine.h"
#include "guest/region/screen.h"

using namespace psx;
using namespace region;

namespace {
namespace tr = tim_result;
namespace tb = tim_block;

// Blocks at B (3), B + 0xC (2) and B + 0x14 (9): the block at s6 placed at (PX, PY), or at
// its own position when PX is negative as 16 bits, and the rectangle (x, y, w, h) queued for
// upload from the block's data (w into s7, h into fp).
#define PLACE_AND_UPLOAD(B, px, py)                                     \
  BLOCK((B), 3)                                                         \
    r.sll(v0, px, 16);                                                  \
    BGEZ(v0, (B) + 0x14, r.nop());                                      \
  BLOCK((B) + 0x0C, 2)                                                  \
    r.lhu(px, tb::x, s6);                                               \
    r.lhu(py, tb::y, s6);                                               \
  BLOCK((B) + 0x14, 9)                                                  \
    r.lhu(s7, tb::w, s6);                                               \
    r.lhu(fp, tb::h, s6);                                               \
    r.sh(px, 16, sp);                                                   \
    r.sh(py, 18, sp);                                                   \
    r.sh(s7, 20, sp);                                                   \
    r.sh(fp, 22, sp);                                                   \
    r.addiu(a0, sp, 16);                                                \
    JAL(rg_vram_upload, r.addiu(a1, s6, tb::data));
}  // namespace

PSX_ROUTINE(80110690)
  BLOCK(0x80110690, 20)
    r.addiu(sp, sp, -64);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(s6, 48, sp);
    r.sw(s7, 52, sp);
    r.sw(fp, 56, sp);
    r.sw(ra, 60, sp);
    r.lhu(s5, 80, sp);                                // colour-table y
    r.move(s0, a0);
    r.move(s1, a1);
    r.move(s2, a2);
    r.move(s3, a3);
    r.lw(v1, tim_rec::id, s0);
    r.li(v0, tim_rec::magic);
    BEQ(v1, v0, 0x801106E8, r.nop());
  BLOCK(0x801106E0, 2)
    J(0x8011086C, r.li(v0, 1));                       // not a TIM: nothing done
  BLOCK(0x801106E8, 5)
    r.lw(s4, tim_rec::flags, s0);
    r.nop();
    r.andi(v0, s4, tim_rec::has_clut);
    BEQ(v0, zero, 0x8011077C, r.addiu(s6, s0, tim_rec::first_block));
  PLACE_AND_UPLOAD(0x801106FC, s3, s5)                // the colour table
  BLOCK(0x80110734, 16)
    r.sh(s3, gp_rel(tr::clut_x), gp);
    r.sh(s5, gp_rel(tr::clut_y), gp);
    r.sh(s7, gp_rel(tr::clut_w), gp);
    r.sh(fp, gp_rel(tr::clut_h), gp);
    r.lw(v0, tb::length, s6);
    r.nop();
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);                                 // length / 2 halfwords
    r.sll(v0, v0, 1);
    r.addu(s6, s6, v0);                               // the image block
    r.sll(a0, s3, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, s5, 16);
    JAL(rg_clut_id, r.sra(a1, a1, 16));
  BLOCK(0x80110774, 2)
    J(0x80110794, r.sh(v0, gp_rel(tr::clut_word), gp));
  BLOCK(0x8011077C, 6)
    r.li(v0, 0xFFFF);
    r.sh(v0, gp_rel(tr::clut_word), gp);
    r.sh(v0, gp_rel(tr::clut_h), gp);
    r.sh(v0, gp_rel(tr::clut_w), gp);
    r.sh(v0, gp_rel(tr::clut_y), gp);
    r.sh(v0, gp_rel(tr::clut_x), gp);
  PLACE_AND_UPLOAD(0x80110794, s1, s2)                // the image
  BLOCK(0x801107CC, 40)
    r.sh(fp, gp_rel(tr::image_h), gp);
    r.sh(s1, gp_rel(tr::image_x), gp);
    r.sh(s2, gp_rel(tr::image_y), gp);
    r.sh(s7, gp_rel(tr::image_w), gp);
    r.andi(v0, s4, 3);                                // the texture-page word
    r.sll(v0, v0, 7);
    r.andi(v1, s2, 0x200);
    r.sll(v1, v1, 2);
    r.or_(v0, v0, v1);
    r.andi(v1, s2, 0x100);
    r.srl(v1, v1, 4);
    r.or_(v0, v0, v1);
    r.andi(v1, s1, 0x3FF);
    r.srl(v1, v1, 6);
    r.or_(v0, v0, v1);
    r.sh(v0, gp_rel(tr::tpage), gp);
    r.andi(v0, s4, 7);                                // texels per VRAM unit
    r.sll(v0, v0, 1);
    r.lui(at, hi(gv_tim_texel_factor));
    r.addu(at, at, v0);
    r.lhu(t0, lo(gv_tim_texel_factor), at);
    r.andi(v0, s2, 0xFF);                             // the corners' uv
    r.sll(v0, v0, 8);
    r.andi(v1, s1, 63);
    r.mult(v1, t0);
    r.mflo(v1);
    r.or_(v0, v0, v1);
    r.sh(v0, gp_rel(tr::uv_tl), gp);
    r.mult(t0, s7);
    r.mflo(v1);
    r.addiu(v1, v1, -1);                              // T x w - 1
    r.addu(a0, v0, v1);
    r.sh(a0, gp_rel(tr::uv_tr), gp);
    r.addiu(a1, fp, -1);
    r.sll(a1, a1, 8);
    r.addu(a1, v0, a1);
    r.sh(a1, gp_rel(tr::uv_bl), gp);
    r.addu(a1, a1, v1);
    r.sh(a1, gp_rel(tr::uv_br), gp);
    r.move(v0, zero);
  BLOCK(0x8011086C, 12)
    r.lw(ra, 60, sp);
    r.lw(fp, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
