// The drawing-environment command words (GP0 E1-E5) and the packets built from them.
//
// E1 draw mode 0xE1000000 | page & 0x9FF | 0x200 (dither) | 0x400 (drawing on the
// display); E2 texture window 0xE2000000 | mask_x | mask_y << 5 | off_x << 10 | off_y << 15
// (offsets: the low byte of x, y over 8; masks: the low byte of -w, -h over 8), 0 for no
// window; E3 / E4 drawing-area corners 0xE3000000 / 0xE4000000 | X & 0x3FF | (Y & 0x3FF)
// << 10 with X and Y (the low halfword, signed) clamped to 0 .. vram_w - 1 and 0 .. vram_h
// - 1 (the upper bound from the limit's unsigned halfword); E5 offset 0xE5000000 | x &
// 0x7FF | (y & 0x7FF) << 11.
//
// A packet is an ot_tag and its command words; the builders set the tag's length byte and
// leave its link alone. The drawing-environment packet: E3 (clip x, y), E4 (x + w - 1,
// y + h - 1, the sums cut to signed halfwords), E5, E1, E2, 0xE6000000 and, when the
// record asks for a fill, three words: in the apply form (0x8011A564) the VRAM fill 0x02
// when the clip's x and the clamped fill width are multiples of 64, else (and always in
// the buffer form 0x8011A36C) the flat rectangle 0x60 at clip - offset. The fill size is
// the clip's w and h clamped as the corners are, kept as a rectangle in the frame
// (sp+16..22). Length byte 6 or 9, also the result.
#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
constexpr int16_t length_byte = 3;
constexpr int16_t fill_rect = 16;                     // the fill's x, y, w, h in the frame

// v0 = the E2 word of the window rect_rec at `base` + `at` (a1, a2, v1 used).
PSX_INLINE void tex_window_word(Cpu& r, Reg base, int16_t at) {
    r.lbu(v0, at + rect_rec::x, base);
    r.lbu(v1, at + rect_rec::y, base);
    r.lh(a1, at + rect_rec::w, base);
    r.lh(a2, at + rect_rec::h, base);
    r.srl(v0, v0, 3);
    r.srl(v1, v1, 3);
    r.subu(a1, zero, a1);
    r.andi(a1, a1, 0xFF);
    r.srl(a1, a1, 3);
    r.subu(a2, zero, a2);
    r.andi(a2, a2, 0xFF);
    r.srl(a2, a2, 3);
    r.sll(a2, a2, 5);
    r.or_(a1, a1, a2);
    r.sll(v0, v0, 10);
    r.or_(a1, a1, v0);
    r.sll(v1, v1, 15);
    r.or_(a1, a1, v1);
    r.lui(v0, gp0_cmd_tex_window >> 16);
    r.or_(v0, a1, v0);
}
// a0 = x + w - 1, a1 = y + h - 1 of the rectangle at s0, each cut to a signed halfword.
PSX_INLINE void far_corner(Cpu& r) {
    r.lhu(v0, rect_rec::x, s0);
    r.lhu(a0, rect_rec::w, s0);
    r.lhu(v1, rect_rec::y, s0);
    r.lhu(a1, rect_rec::h, s0);
    r.addu(a0, v0, a0);
    r.addiu(a0, a0, -1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.addu(a1, v1, a1);
    r.addiu(a1, a1, -1);
    r.sll(a1, a1, 16);
}
// v0 = cmd | b << 16 | g << 8 | r of the record's fill colour.
PSX_INLINE void fill_colour(Cpu& r, uint16_t cmd_hi) {
    r.lbu(v0, draw_env_rec::clear_rgb, s0);
    r.lbu(v1, draw_env_rec::clear_rgb + 1, s0);
    r.lbu(a0, draw_env_rec::clear_rgb + 2, s0);
    r.sll(v1, v1, 8);
    r.or_(v0, v0, v1);
    r.sll(a0, a0, 16);
    r.or_(v0, v0, a0);
    r.lui(v1, cmd_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, 28, s1);
}
// The packet's last word: the fill's w | h << 16 from the frame.
PSX_INLINE void fill_size(Cpu& r) {
    r.lhu(v0, fill_rect + rect_rec::w, sp);
    r.lhu(v1, fill_rect + rect_rec::h, sp);
    r.nop();
    r.sll(v1, v1, 16);
    r.or_(v0, v0, v1);
    r.sw(v0, 36, s1);
}
}  // namespace

// ---- the word builders ----

// E1: a0 = drawing on the display, a1 = dither, a2 = page bits. Leaf.
PSX_ROUTINE(8011A7D4)
  BLOCK(0x8011A7D4, 2)
    BEQ(a0, zero, 0x8011A7E0, r.andi(a2, a2, 0x9FF));
  BLOCK(0x8011A7DC, 1)
    r.ori(a2, a2, 0x400);
  BLOCK(0x8011A7E0, 2)
    BEQ(a1, zero, 0x8011A7EC, r.lui(v0, gp0_cmd_draw_mode >> 16));
  BLOCK(0x8011A7E8, 1)
    r.ori(a2, a2, 0x200);
  BLOCK(0x8011A7EC, 2)
    JR(ra, r.or_(v0, v0, a2));
PSX_END

// E3 and E4: a0 = x, a1 = y (low halfwords, signed), clamped to the VRAM limits. Leaf.
#define AREA_WORD(at, cmd)                                      \
  BLOCK(at, 6)                                                  \
    r.sll(a0, a0, 16);                                          \
    r.sra(a0, a0, 16);                                          \
    r.sll(a1, a1, 16);                                          \
    r.sra(a1, a1, 16);                                          \
    BGEZ(a0, (at) + 0x20, r.lui(v1, lib_hi));                   \
  BLOCK((at) + 0x18, 2)                                         \
    J((at) + 0x44, r.move(a0, zero));                           \
  BLOCK((at) + 0x20, 6)                                         \
    r.lh(v0, fld(gpu_lib_rec::vram_w), v1);                     \
    r.nop();                                                    \
    r.addiu(v0, v0, -1);                                        \
    r.slt(v0, v0, a0);                                          \
    BEQ(v0, zero, (at) + 0x44, r.nop());                        \
  BLOCK((at) + 0x38, 3)                                         \
    r.lhu(a0, fld(gpu_lib_rec::vram_w), v1);                    \
    r.nop();                                                    \
    r.addiu(a0, a0, -1);                                        \
  BLOCK((at) + 0x44, 2)                                         \
    BGEZ(a1, (at) + 0x54, r.nop());                             \
  BLOCK((at) + 0x4C, 2)                                         \
    J((at) + 0x78, r.move(a1, zero));                           \
  BLOCK((at) + 0x54, 6)                                         \
    r.lh(v0, fld(gpu_lib_rec::vram_h), v1);                     \
    r.nop();                                                    \
    r.addiu(v0, v0, -1);                                        \
    r.slt(v0, v0, a1);                                          \
    BEQ(v0, zero, (at) + 0x78, r.nop());                        \
  BLOCK((at) + 0x6C, 3)                                         \
    r.lhu(a1, fld(gpu_lib_rec::vram_h), v1);                    \
    r.nop();                                                    \
    r.addiu(a1, a1, -1);                                        \
  BLOCK((at) + 0x78, 8)                                         \
    r.andi(a0, a0, 0x3FF);                                      \
    r.andi(a1, a1, 0x3FF);                                      \
    r.sll(a1, a1, 10);                                          \
    r.lui(v0, (cmd) >> 16);                                     \
    r.or_(v0, a0, v0);                                          \
    r.or_(v0, v0, a1);                                          \
    JR(ra, r.nop());

PSX_ROUTINE(8011A7F4)
  AREA_WORD(0x8011A7F4, gp0_cmd_area_tl)
PSX_END

PSX_ROUTINE(8011A88C)
  AREA_WORD(0x8011A88C, gp0_cmd_area_br)
PSX_END

// E5: a0 = x, a1 = y. Leaf.
PSX_ROUTINE(8011A924)
  BLOCK(0x8011A924, 7)
    r.andi(a0, a0, 0x7FF);
    r.andi(a1, a1, 0x7FF);
    r.sll(a1, a1, 11);
    r.lui(v0, gp0_cmd_offset >> 16);
    r.or_(v0, a0, v0);
    JR(ra, r.or_(v0, v0, a1));
PSX_END

// E2: a0 = the window rect_rec, or 0 (v0 = 0). The window is copied into the 16-byte
// frame and read from there.
PSX_ROUTINE(8011A940)
  BLOCK(0x8011A940, 3)
    r.addiu(sp, sp, -16);
    BEQ(a0, zero, 0x8011A9B8, r.move(v0, zero));
  BLOCK(0x8011A94C, 27)
    r.lw(v0, 0, a0);
    r.lw(v1, 4, a0);
    r.sw(v0, 0, sp);
    r.sw(v1, 4, sp);
    tex_window_word(r, sp, 0);   /*20*/
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x8011A9B8, 2)
    JR(ra, r.addiu(sp, sp, 16));
PSX_END

// ---- the packets ----

// Drawing area: a0 = packet, a1 = rect_rec; v0 = the E4 word. 32-byte frame: s0 at sp+16
// (the rectangle), s1 +20 (the packet), ra +24.
PSX_ROUTINE(8011A2AC)
  BLOCK(0x8011A2AC, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.addiu(v0, zero, 2);
    r.sw(ra, 24, sp);
    r.sb(v0, length_byte, s1);
    r.lh(a0, rect_rec::x, s0);
    r.lh(a1, rect_rec::y, s0);
    JAL(rg_gp0_area_tl, r.nop());
  BLOCK(0x8011A2DC, 14)
    r.sw(v0, 4, s1);
    far_corner(r);   /*11*/
    JAL(rg_gp0_area_br, r.sra(a1, a1, 16));
  BLOCK(0x8011A314, 6)
    r.sw(v0, 8, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Drawing offset: a0 = packet, a1 = s16 x, y; v0 = the E5 word; the second word 0.
// 24-byte frame: s0 at sp+16 (the packet), ra +20.
PSX_ROUTINE(8011A32C)
  BLOCK(0x8011A32C, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.addiu(v0, zero, 2);
    r.sw(ra, 20, sp);
    r.sb(v0, length_byte, s0);
    r.lh(a0, 0, a1);
    r.lh(a1, 2, a1);
    JAL(rg_gp0_offset, r.nop());
  BLOCK(0x8011A354, 6)
    r.sw(v0, 4, s0);
    r.sw(zero, 8, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The environment packet's six words from `at` (a0 = packet, a1 = draw_env_rec): frame
// (s0 = the record at sp+24, s1 = the packet at +28, ra +32), E3, E4, E5, E1, E2 in turn;
// runs on at at + 0x98 with the E2 word in v0.
#define ENV_WORDS(at)                                           \
  BLOCK(at, 10)                                                 \
    r.addiu(sp, sp, -40);                                       \
    r.sw(s0, 24, sp);                                           \
    r.move(s0, a1);                                             \
    r.sw(s1, 28, sp);                                           \
    r.move(s1, a0);                                             \
    r.sw(ra, 32, sp);                                           \
    r.lh(a0, draw_env_rec::clip + rect_rec::x, s0);             \
    r.lh(a1, draw_env_rec::clip + rect_rec::y, s0);             \
    JAL(rg_gp0_area_tl, r.nop());                               \
  BLOCK((at) + 0x28, 14)                                        \
    r.sw(v0, 4, s1);                                            \
    far_corner(r);                                              \
    JAL(rg_gp0_area_br, r.sra(a1, a1, 16));                     \
  BLOCK((at) + 0x60, 5)                                         \
    r.sw(v0, 8, s1);                                            \
    r.lh(a0, draw_env_rec::offset, s0);                         \
    r.lh(a1, draw_env_rec::offset + 2, s0);                     \
    JAL(rg_gp0_offset, r.nop());                                \
  BLOCK((at) + 0x74, 6)                                         \
    r.sw(v0, 12, s1);                                           \
    r.lbu(a0, draw_env_rec::draw_on_display, s0);               \
    r.lbu(a1, draw_env_rec::dither, s0);                        \
    r.lhu(a2, draw_env_rec::tex_page, s0);                      \
    JAL(rg_gp0_draw_mode, r.nop());                             \
  BLOCK((at) + 0x8C, 3)                                         \
    r.sw(v0, 16, s1);                                           \
    JAL(rg_gp0_tex_window, r.addiu(a0, s0, draw_env_rec::tex_window));

// The E6 word and the fill test from `at` (v0 = E2): no fill goes to `done` with a3 = 7
// (the next free word).
#define ENV_MASK_AND_TEST(at, done)                             \
  BLOCK(at, 7)                                                  \
    r.sw(v0, 20, s1);                                           \
    r.lui(v0, gp0_cmd_mask >> 16);                              \
    r.sw(v0, 24, s1);                                           \
    r.lbu(v0, draw_env_rec::clear, s0);                         \
    r.nop();                                                    \
    BEQ(v0, zero, done, r.addiu(a3, zero, 7));

// The fill size of one field from `at` (the rectangle's clip field, clamped to 0 ..
// limit - 1, the upper bound from the limit's unsigned halfword) into the frame's slot;
// `pre` instructions (pre_n of them) open its first block. Runs on at at + 0x50 + 4 pre_n.
#define FILL_CLAMP(at, pre_n, pre, field, limit, slot)            \
  BLOCK(at, 4 + (pre_n))                                          \
    pre                                                           \
    r.lh(v0, field, s0);                                          \
    r.nop();                                                      \
    BGEZ(v0, (at) + 4 * (pre_n) + 0x18, r.nop());                 \
  BLOCK((at) + 4 * (pre_n) + 0x10, 2)                             \
    J((at) + 4 * (pre_n) + 0x50, r.sh(zero, slot, sp));          \
  BLOCK((at) + 4 * (pre_n) + 0x18, 7)                             \
    r.lui(v1, lib_hi);                                            \
    r.lh(v1, fld(limit), v1);                                     \
    r.nop();                                                      \
    r.addiu(v1, v1, -1);                                          \
    r.slt(v1, v1, v0);                                            \
    BNE(v1, zero, (at) + 4 * (pre_n) + 0x3C, r.nop());            \
  BLOCK((at) + 4 * (pre_n) + 0x34, 2)                             \
    J((at) + 4 * (pre_n) + 0x50, r.sh(v0, slot, sp));             \
  BLOCK((at) + 4 * (pre_n) + 0x3C, 5)                             \
    r.lui(v0, lib_hi);                                            \
    r.lhu(v0, fld(limit), v0);                                    \
    r.nop();                                                      \
    r.addiu(v0, v0, -1);                                          \
    r.sh(v0, slot, sp);

#define FILL_ORIGIN                                               \
    r.lh(v0, rect_rec::x, s0);                                    \
    r.lh(v1, rect_rec::y, s0);                                    \
    r.sh(v0, fill_rect + rect_rec::x, sp);                        \
    r.sh(v1, fill_rect + rect_rec::y, sp);

// The flat rectangle's colour, coordinate (the fill's corner less the offset) and size
// words from `at`, a3 = 10; 27 instructions.
#define FILL_RECT_WORDS(at)                                       \
  BLOCK(at, 27)                                                   \
    fill_colour(r, gp0_cmd_rect >> 16);                           \
    r.lh(v0, fill_rect + rect_rec::x, sp);                        \
    r.lh(v1, draw_env_rec::offset, s0);                           \
    r.lh(a0, fill_rect + rect_rec::y, sp);                        \
    r.lh(a1, draw_env_rec::offset + 2, s0);                       \
    r.subu(v0, v0, v1);                                           \
    r.andi(v0, v0, 0xFFFF);                                       \
    r.subu(a0, a0, a1);                                           \
    r.sll(a0, a0, 16);                                            \
    r.or_(v0, v0, a0);                                            \
    r.sw(v0, 32, s1);                                             \
    fill_size(r);                                                 \
    r.addiu(a3, zero, 10);

// The length byte = the next free word - 1, also the result; the frame freed.
#define ENV_DONE(at)                                              \
  BLOCK(at, 7)                                                    \
    r.addiu(v0, a3, -1);                                          \
    r.sb(v0, length_byte, s1);                                    \
    r.lw(ra, 32, sp);                                             \
    r.lw(s1, 28, sp);                                             \
    r.lw(s0, 24, sp);                                             \
    JR(ra, r.addiu(sp, sp, 40));

// Buffer form: the fill always as the flat rectangle.
PSX_ROUTINE(8011A36C)
  ENV_WORDS(0x8011A36C)
  ENV_MASK_AND_TEST(0x8011A404, 0x8011A548)
  FILL_CLAMP(0x8011A420, 4, FILL_ORIGIN, rect_rec::w, gpu_lib_rec::vram_w, fill_rect + rect_rec::w)
  FILL_CLAMP(0x8011A480, 0, , rect_rec::h, gpu_lib_rec::vram_h, fill_rect + rect_rec::h)
  FILL_RECT_WORDS(0x8011A4D0)
  BLOCK(0x8011A53C, 3)
    r.nop();
    r.nop();
    r.nop();
  ENV_DONE(0x8011A548)
PSX_END

// Apply form: the VRAM fill for a 64-pixel aligned x and fill width.
PSX_ROUTINE(8011A564)
  ENV_WORDS(0x8011A564)
  ENV_MASK_AND_TEST(0x8011A5FC, 0x8011A7B8)
  FILL_CLAMP(0x8011A618, 4, FILL_ORIGIN, rect_rec::w, gpu_lib_rec::vram_w, fill_rect + rect_rec::w)
  FILL_CLAMP(0x8011A678, 0, , rect_rec::h, gpu_lib_rec::vram_h, fill_rect + rect_rec::h)
  BLOCK(0x8011A6C8, 5)                                   // x and the fill width on 64-pixel columns?
    r.lhu(v0, fill_rect + rect_rec::x, sp);
    r.nop();
    r.andi(v0, v0, 0x3F);
    BNE(v0, zero, 0x8011A74C, r.lhu(v0, fill_rect + rect_rec::w, sp));
  BLOCK(0x8011A6DC, 4)
    r.nop();
    r.andi(v0, v0, 0x3F);
    BNE(v0, zero, 0x8011A74C, r.nop());
  BLOCK(0x8011A6EC, 24)                                  // the VRAM fill at the clip's corner
    fill_colour(r, gp0_cmd_fill >> 16);   /*10*/
    r.lhu(v0, fill_rect + rect_rec::x, sp);
    r.lhu(v1, fill_rect + rect_rec::y, sp);
    r.nop();
    r.sll(v1, v1, 16);
    r.or_(v0, v0, v1);
    r.sw(v0, 32, s1);
    fill_size(r);   /*6*/
    J(0x8011A7B8, r.addiu(a3, zero, 10));
  FILL_RECT_WORDS(0x8011A74C)
  ENV_DONE(0x8011A7B8)
PSX_END

// Draw mode: a0 = packet, a1 = drawing on the display, a2 = dither, a3 = page bits,
// sp+16 = the window rect_rec or 0 (second word 0). Leaf: E1 and E2 built inline.
PSX_ROUTINE(8011C2A4)
  BLOCK(0x8011C2A4, 6)
    r.addiu(v0, zero, 2);
    r.sb(v0, length_byte, a0);
    r.lw(t0, 16, sp);
    r.andi(a3, a3, 0x9FF);
    BEQ(a1, zero, 0x8011C2C0, r.lui(v0, gp0_cmd_draw_mode >> 16));
  BLOCK(0x8011C2BC, 1)
    r.ori(a3, a3, 0x400);
  BLOCK(0x8011C2C0, 2)
    BEQ(a2, zero, 0x8011C2CC, r.nop());
  BLOCK(0x8011C2C8, 1)
    r.ori(a3, a3, 0x200);
  BLOCK(0x8011C2CC, 4)
    r.or_(v0, v0, a3);
    r.sw(v0, 4, a0);
    BNE(t0, zero, 0x8011C2E4, r.nop());
  BLOCK(0x8011C2DC, 2)
    J(0x8011C33C, r.sw(zero, 8, a0));
  BLOCK(0x8011C2E4, 22)
    tex_window_word(r, t0, 0);   /*20*/
    r.sw(v0, 8, a0);
    r.nop();
  BLOCK(0x8011C33C, 2)
    JR(ra, r.nop());
PSX_END
