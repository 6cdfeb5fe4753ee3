// The fill operation (gpu_dev_ops_rec.fill, guest 0x8011AAB8): a0 = rect_rec, a1 = colour
// word (bits 0-23 the colour, bit 31 drawing into the displayed area allowed); v0 = 0.
//
// The width is clamped to 0 .. vram_w - 1 and the height to 0 .. vram_h - 1 (the upper
// bound formed from the limit's unsigned halfword) and both are stored back into the
// rectangle. A rectangle whose x and clamped width are multiples of 64 is filled by the
// GPU's fill command in one packet at gv_gpu_fill_packet; any other is drawn as a flat
// rectangle with the drawing area opened to all of VRAM and the offset 0, and a second
// packet at +40 puts back the drawing area and offset the GPU reports (information 3, 4
// and 5, asked before anything is sent). The chain goes to DMA channel 2 (0x8011B21C); the
// routine returns without waiting. The draw-mode word of both forms: E1 | colour bit 31 at
// bit 10 | GPUSTAT & 0x7FF.
//
// 32-byte frame: s0 at sp+16 (the packet being written), s1 +20 (0xE3000000, then
// 0xE5000000), s2 +24 (0xE4000000), ra +28; t0 = the rectangle, t1 = the colour word.
#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
constexpr uint16_t packet_hi = hi(gv_gpu_fill_packet);
constexpr int16_t second = static_cast<int16_t>(gpu_fill_packet2 - gv_gpu_fill_packet);
constexpr uint32_t long_tag = 0x08000000 | (gpu_fill_packet2 & 0x00FFFFFF);
constexpr uint32_t short_tag = 0x05FFFFFF, restore_tag = 0x03FFFFFF, open_area_br = 0xE4FFFFFF;

// v0 = E1 | (t1 >> 31) << 10 | GPUSTAT & 0x7FF, from the status read through gp1_port.
PSX_INLINE void draw_mode_word(Cpu& r) {
    gpulib::load_lib_word(r, v0, gpu_lib_rec::gp1_port);
    r.nop();
    r.lw(v0, 0, v0);
    r.srl(v1, t1, 31);
    r.sll(v1, v1, 10);
    r.andi(v0, v0, 0x7FF);
    r.or_(v0, v0, v1);
    r.lui(v1, gp0_cmd_draw_mode >> 16);
    r.or_(v0, v0, v1);
}
}  // namespace

// v1 = the rectangle's field at t0 limited to 0 .. limit - 1, from `at` (the tail of the
// block before: its first four instructions); the next block starts at at + 0x38.
#define FILL_LIMIT(at, field, limit)                            \
    r.lh(v1, field, t0);                                        \
    r.lui(a0, lib_hi);                                          \
    r.lh(a0, fld(limit), a0);                                   \
    BGEZ(v1, (at) + 0x1C, r.addiu(a0, a0, -1));                 \
  BLOCK((at) + 0x14, 2)                                         \
    J((at) + 0x38, r.move(v1, zero));                           \
  BLOCK((at) + 0x1C, 3)                                         \
    r.slt(v0, a0, v1);                                          \
    BEQ(v0, zero, (at) + 0x38, r.nop());                        \
  BLOCK((at) + 0x28, 4)                                         \
    r.lui(v1, lib_hi);                                          \
    r.lhu(v1, fld(limit), v1);                                  \
    r.nop();                                                    \
    r.addiu(v1, v1, -1);

PSX_ROUTINE(8011AAB8)
  BLOCK(0x8011AAB8, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.move(t0, a0);
    r.move(t1, a1);
    // ---- width: 0 .. vram_w - 1; height: 0 .. vram_h - 1 ----
    FILL_LIMIT(0x8011AAD4, rect_rec::w, gpu_lib_rec::vram_w)
  BLOCK(0x8011AB0C, 6)
    r.sh(v1, rect_rec::w, t0);
    FILL_LIMIT(0x8011AB10, rect_rec::h, gpu_lib_rec::vram_h)
  BLOCK(0x8011AB48, 6)
    r.sh(v1, rect_rec::h, t0);
    // ---- the fill command only for x and width on 64-pixel columns ----
    r.lhu(v0, rect_rec::x, t0);
    r.nop();
    r.andi(v0, v0, 0x3F);
    BNE(v0, zero, 0x8011AB70, r.lhu(v0, rect_rec::w, t0));
  BLOCK(0x8011AB60, 4)
    r.nop();
    r.andi(v0, v0, 0x3F);
    BEQ(v0, zero, 0x8011AC50, r.nop());
  // ---- the flat rectangle: drawing area opened, offset 0, then the restoring packet ----
  BLOCK(0x8011AB70, 44)
    r.lui(s0, packet_hi);
    r.addiu(s0, s0, lo(gv_gpu_fill_packet));
    r.lui(v0, long_tag >> 16);
    r.ori(v0, v0, long_tag & 0xFFFF);
    r.sw(v0, 0, s0);
    r.lui(v0, gp0_cmd_area_tl >> 16);
    r.sw(v0, 4, s0);
    r.lui(v0, open_area_br >> 16);
    r.ori(v0, v0, open_area_br & 0xFFFF);
    r.sw(v0, 8, s0);
    r.lui(v0, gp0_cmd_offset >> 16);
    r.sw(v0, 12, s0);
    r.lui(v0, gp0_cmd_mask >> 16);
    r.sw(v0, 16, s0);
    draw_mode_word(r);   /*10*/
    r.sw(v0, 20, s0);
    r.lui(a3, 0x00FF);
    r.ori(a3, a3, 0xFFFF);
    r.and_(v0, t1, a3);
    r.lui(a2, gp0_cmd_rect >> 16);
    r.or_(v0, v0, a2);
    r.sw(v0, 24, s0);
    r.lw(v0, 0, t0);
    r.lw(v1, 4, t0);
    r.nop();
    r.sw(v0, 28, s0);
    r.sw(v1, 32, s0);
    r.lui(v0, restore_tag >> 16);
    r.ori(v0, v0, restore_tag & 0xFFFF);
    r.sw(v0, second, s0);
    r.lui(s1, gp0_cmd_area_tl >> 16);
    r.lui(s2, gp0_cmd_area_br >> 16);
    r.addiu(s0, s0, second);
    JAL(rg_gpu_info, r.addiu(a0, zero, 3));
  BLOCK(0x8011AC20, 4)
    r.or_(v0, v0, s1);
    r.sw(v0, 4, s0);
    JAL(rg_gpu_info, r.addiu(a0, zero, 4));
  BLOCK(0x8011AC30, 5)
    r.or_(v0, v0, s2);
    r.sw(v0, 8, s0);
    r.lui(s1, gp0_cmd_offset >> 16);
    JAL(rg_gpu_info, r.addiu(a0, zero, 5));
  BLOCK(0x8011AC44, 3)
    r.or_(v0, v0, s1);
    J(0x8011ACC0, r.sw(v0, 12, s0));
  // ---- the fill command ----
  BLOCK(0x8011AC50, 28)
    r.lui(s0, packet_hi);
    r.addiu(s0, s0, lo(gv_gpu_fill_packet));
    r.lui(v0, short_tag >> 16);
    r.ori(v0, v0, short_tag & 0xFFFF);
    r.sw(v0, 0, s0);
    r.lui(v0, gp0_cmd_mask >> 16);
    r.sw(v0, 4, s0);
    draw_mode_word(r);   /*10*/
    r.sw(v0, 8, s0);
    r.lui(v1, 0x00FF);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, t1, v1);
    r.lui(v1, gp0_cmd_fill >> 16);
    r.or_(v0, v0, v1);
    r.sw(v0, 12, s0);
    r.lw(v0, 0, t0);
    r.lw(v1, 4, t0);
    r.sw(v0, 16, s0);
    r.sw(v1, 20, s0);
  BLOCK(0x8011ACC0, 3)                                   // the chain to DMA channel 2
    r.lui(a0, packet_hi);
    JAL(rg_gpu_dev_draw_chain, r.addiu(a0, a0, lo(gv_gpu_fill_packet)));
  BLOCK(0x8011ACCC, 7)
    r.move(v0, zero);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
