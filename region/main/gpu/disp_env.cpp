// The display environment: apply (guest 0x80119D50), the interlace field (0x8011A27C) and
// the default record (0x8011C1A4); its read back (0x8011A248) is beside the drawing
// environment's.
//
// Apply, a0 = disp_env_rec; v0 = a0. At debug level 2 and above the line 0x8010048C with
// the record. GP1 0x05 (the area's x, y, 10 bits each) always. When the flag word (+16..19)
// or an area field differs from the last applied record's, the display mode: the video
// mode's low byte into the record's video_mode, then GP1 0x08000000 | 0x08 (that byte 1) |
// 0x10 (24-bit) | 0x20 (interlace) | 0x80 (the library's disp_flag) | the width bits (below
// 281 none, to 352 0x01, to 400 0x40, to 560 0x02, else 0x03) | 0x24 (area h at least 257,
// or 289 for a non-zero video-mode byte), and the marker 8 in video_mode. When the output
// rectangle differs or the marker is there, the ranges: the video-mode byte b into the
// record again; y0 = out.y + 16 (19), y1 = y0 + (out.h or 240); x0 = out.x * u + s and
// x1 = x0 + (e - s) (times out.w / 256 when out.w is set) from the scale u of the width
// class i and the range (s, e) of entry b * 5 + i; x0 clamped to 500..3250 (540..3220),
// x1 at least x0 + 4u else at most 3290 (3260), y0 clamped to 16..257 (19..303), y1 at
// least y0 + 2 else at most 258 (305); GP1 0x06 | (x1 & 0xFFF) << 12 | x0 & 0xFFF and
// GP1 0x07 | (y1 & 0x3FF) << 10 | y0 & 0x3FF. Last, the record is copied to the library's
// last_disp_env. Every GP1 word goes through gpu_dev_ops_rec.gp1_write, dev_ops read
// afresh. 32-byte frame: s0 at sp+16 (the record), s1 +20 (0x80130000), s2 +24 (y1 << 16
// | y0 across the horizontal word's call), ra +28.
#include "psx_routine.h"
#include "guest/region/console.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
constexpr uint32_t last_disp_env = gpu_lib(gpu_lib_rec::last_disp_env);
constexpr int16_t disp_size = disp_env_rec::size;
constexpr uint32_t gp1_display_start = 0x05000000, gp1_h_range = 0x06000000, gp1_v_range = 0x07000000,
                   gp1_display_mode = 0x08000000;
constexpr int16_t mode_written = 8;
constexpr int16_t lines_ntsc = 257, lines_pal = 289;
constexpr int16_t x0_min_ntsc = 500, x0_max_ntsc = 3250, x1_max_ntsc = 3290, y0_min_ntsc = 16,
                  y0_max_ntsc = 257, y1_max_ntsc = 258;
constexpr int16_t x0_min_pal = 540, x0_max_pal = 3220, x1_max_pal = 3260, y0_min_pal = 19, y0_max_pal = 303,
                  y1_max_pal = 305;
}  // namespace

// A block at `at`: the record's halfword `field` against the last applied record's; a
// difference goes to `differs`.
#define SAME_AS_LAST(at, field, differs)                        \
  BLOCK(at, 6)                                                  \
    r.lh(v1, field, s0);                                        \
    r.lui(v0, lib_hi);                                          \
    r.lh(v0, lo(last_disp_env + (field)), v0);                  \
    r.nop();                                                    \
    BNE(v1, v0, differs, r.nop());

PSX_ROUTINE(80119D50)
  BLOCK(0x80119D50, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.lui(s1, lib_hi);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), s1);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x80119DA0, r.nop());
  BLOCK(0x80119D80, 8)  // level 2 and above: the record's line
    r.lw(v0, fld(gpu_lib_rec::print_hook), s1);
    r.lui(a0, hi(txt_disp_env_apply));
    r.addiu(a0, a0, lo(txt_disp_env_apply));
    r.nop();
    r.nop();
    r.nop();
    JALR(ra, v0, r.move(a1, s0));
  BLOCK(0x80119DA0, 13)  // the display area's start, always
    r.lw(v0, fld(gpu_lib_rec::dev_ops), s1);
    r.lhu(a0, disp_env_rec::area + rect_rec::y, s0);
    r.lw(v0, gpu_dev_ops_rec::gp1_write, v0);
    r.lhu(v1, disp_env_rec::area + rect_rec::x, s0);
    r.andi(a0, a0, 0x3FF);
    r.sll(a0, a0, 10);
    r.andi(v1, v1, 0x3FF);
    r.or_(a0, a0, v1);
    r.lui(v1, gp1_display_start >> 16);
    r.or_(a0, a0, v1);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x80119DD4, 5)  // the flag word and the area as last applied: no display-mode word
    r.lw(v1, disp_env_rec::flags, s0);
    r.lw(v0, lo(last_disp_env + disp_env_rec::flags), s1);
    r.nop();
    BNE(v1, v0, 0x80119E48, r.nop());
  SAME_AS_LAST(0x80119DE8, disp_env_rec::area + rect_rec::x, 0x80119E48)
  SAME_AS_LAST(0x80119E00, disp_env_rec::area + rect_rec::y, 0x80119E48)
  SAME_AS_LAST(0x80119E18, disp_env_rec::area + rect_rec::w, 0x80119E48)
  BLOCK(0x80119E30, 6)
    r.lh(v1, disp_env_rec::area + rect_rec::h, s0);
    r.lui(v0, lib_hi);
    r.lh(v0, lo(last_disp_env + disp_env_rec::area + rect_rec::h), v0);
    r.nop();
    BEQ(v1, v0, 0x80119F34, r.nop());
  BLOCK(0x80119E48, 2)
    JAL(rg_get_video_mode, r.nop());
  BLOCK(0x80119E50, 5)  // the display mode: 0x08000000 | PAL 0x08 | 24-bit 0x10 | interlace 0x20 | disp_flag 0x80 | width bits | 480 lines 0x24
    r.sb(v0, disp_env_rec::video_mode, s0);
    r.andi(v0, v0, 0xFF);
    r.addiu(v1, zero, 1);
    BNE(v0, v1, 0x80119E68, r.lui(a0, gp1_display_mode >> 16));
  BLOCK(0x80119E64, 1)
    r.ori(a0, a0, 0x08);
  BLOCK(0x80119E68, 4)
    r.lbu(v0, disp_env_rec::colour24, s0);
    r.nop();
    BEQ(v0, zero, 0x80119E7C, r.nop());
  BLOCK(0x80119E78, 1)
    r.ori(a0, a0, 0x10);
  BLOCK(0x80119E7C, 4)
    r.lbu(v0, disp_env_rec::interlace, s0);
    r.nop();
    BEQ(v0, zero, 0x80119E90, r.nop());
  BLOCK(0x80119E8C, 1)
    r.ori(a0, a0, 0x20);
  BLOCK(0x80119E90, 4)
    r.lbu(v0, fld(gpu_lib_rec::disp_flag), s1);
    r.nop();
    BEQ(v0, zero, 0x80119EA4, r.nop());
  BLOCK(0x80119EA0, 1)
    r.ori(a0, a0, 0x80);
  BLOCK(0x80119EA4, 5)
    r.lh(v1, disp_env_rec::area + rect_rec::w, s0);
    r.nop();
    r.slti(v0, v1, 281);
    BNE(v0, zero, 0x80119EEC, r.slti(v0, v1, 353));
  BLOCK(0x80119EB8, 2)
    BEQ(v0, zero, 0x80119EC8, r.slti(v0, v1, 401));
  BLOCK(0x80119EC0, 2)
    J(0x80119EEC, r.ori(a0, a0, 0x01));
  BLOCK(0x80119EC8, 2)
    BEQ(v0, zero, 0x80119ED8, r.slti(v0, v1, 561));
  BLOCK(0x80119ED0, 2)
    J(0x80119EEC, r.ori(a0, a0, 0x40));
  BLOCK(0x80119ED8, 2)
    BEQ(v0, zero, 0x80119EE8, r.nop());
  BLOCK(0x80119EE0, 2)
    J(0x80119EEC, r.ori(a0, a0, 0x02));
  BLOCK(0x80119EE8, 1)
    r.ori(a0, a0, 0x03);
  BLOCK(0x80119EEC, 4)
    r.lbu(v0, disp_env_rec::video_mode, s0);
    r.lh(v1, disp_env_rec::area + rect_rec::h, s0);
    BNE(v0, zero, 0x80119F04, r.nop());
  BLOCK(0x80119EFC, 2)
    J(0x80119F08, r.slti(v0, v1, lines_ntsc));
  BLOCK(0x80119F04, 1)
    r.slti(v0, v1, lines_pal);
  BLOCK(0x80119F08, 2)
    BNE(v0, zero, 0x80119F14, r.nop());
  BLOCK(0x80119F10, 1)
    r.ori(a0, a0, 0x24);
  BLOCK(0x80119F14, 6)
    r.lw(v0, fld(gpu_lib_rec::dev_ops), s1);
    r.nop();
    r.lw(v0, gpu_dev_ops_rec::gp1_write, v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x80119F2C, 2)  // the marker 8: a mode write always writes the ranges
    r.addiu(v0, zero, mode_written);
    r.sb(v0, disp_env_rec::video_mode, s0);
  SAME_AS_LAST(0x80119F34, disp_env_rec::out_rect + rect_rec::x, 0x80119FAC)
  SAME_AS_LAST(0x80119F4C, disp_env_rec::out_rect + rect_rec::y, 0x80119FAC)
  SAME_AS_LAST(0x80119F64, disp_env_rec::out_rect + rect_rec::w, 0x80119FAC)
  SAME_AS_LAST(0x80119F7C, disp_env_rec::out_rect + rect_rec::h, 0x80119FAC)
  BLOCK(0x80119F94, 4)
    r.lbu(v1, disp_env_rec::video_mode, s0);
    r.addiu(v0, zero, mode_written);
    BEQ(v1, v0, 0x80119FAC, r.nop());
  BLOCK(0x80119FA4, 2)
    J(0x8011A218, r.nop());
  BLOCK(0x80119FAC, 2)
    JAL(rg_get_video_mode, r.nop());
  BLOCK(0x80119FB4, 5)  // the ranges: b = the video-mode byte; y0 = out.y + 16 or 19, y1 = y0 + (out.h or 240)
    r.sb(v0, disp_env_rec::video_mode, s0);
    r.andi(a3, v0, 0xFF);
    r.lh(v1, disp_env_rec::out_rect + rect_rec::y, s0);
    BNE(a3, zero, 0x80119FD0, r.addiu(t0, v1, 16));
  BLOCK(0x80119FC8, 2)
    J(0x80119FD4, r.nop());
  BLOCK(0x80119FD0, 1)
    r.addiu(t0, v1, 19);
  BLOCK(0x80119FD4, 4)
    r.lh(v0, disp_env_rec::out_rect + rect_rec::h, s0);
    r.nop();
    BNE(v0, zero, 0x80119FE8, r.addu(t1, t0, v0));
  BLOCK(0x80119FE4, 1)
    r.addiu(t1, t0, 240);
  BLOCK(0x80119FE8, 5)  // i from the area width, then u = the scale and (s, e) = the range of entry b * 5 + i
    r.lh(v1, disp_env_rec::area + rect_rec::w, s0);
    r.nop();
    r.slti(v0, v1, 281);
    BNE(v0, zero, 0x8011A024, r.move(a2, zero));
  BLOCK(0x80119FFC, 3)
    r.slti(v0, v1, 353);
    BNE(v0, zero, 0x8011A024, r.addiu(a2, zero, 1));
  BLOCK(0x8011A008, 3)
    r.slti(v0, v1, 401);
    BNE(v0, zero, 0x8011A024, r.addiu(a2, zero, 2));
  BLOCK(0x8011A014, 3)
    r.slti(v0, v1, 561);
    BNE(v0, zero, 0x8011A024, r.addiu(a2, zero, 3));
  BLOCK(0x8011A020, 1)
    r.addiu(a2, zero, 4);
  BLOCK(0x8011A024, 19)
    r.addu(v0, s1, a2);
    r.lbu(t2, fld(gpu_lib_rec::disp_scale_table), v0);
    r.sll(v0, a3, 2);
    r.addu(v0, v0, a3);
    r.addu(v0, v0, a2);
    r.sll(v0, v0, 2);
    r.addu(v0, s1, v0);
    r.lhu(t3, fld(gpu_lib_rec::disp_range_table), v0);
    r.lhu(t4, fld(gpu_lib_rec::disp_range_table) + 2, v0);
    r.lh(v0, disp_env_rec::out_rect + rect_rec::x, s0);
    r.nop();
    r.mult(v0, t2);
    r.mflo(v0);
    r.addu(t5, v0, t3);
    r.subu(t6, t4, t3);
    r.lh(v0, disp_env_rec::out_rect + rect_rec::w, s0);
    r.nop();
    BEQ(v0, zero, 0x8011A07C, r.nop());
  BLOCK(0x8011A070, 3)  // x0 = out.x * u + s; x1 = x0 + (e - s), scaled by out.w / 256 when out.w is set
    r.mult(t6, v0);
    r.mflo(t6);
    r.sra(t6, t6, 8);
  BLOCK(0x8011A07C, 3)
    r.addu(t7, t5, t6);
    BNE(a3, zero, 0x8011A0A4, r.nop());
  BLOCK(0x8011A088, 7)  // the limits of the standard
    r.addiu(t8, zero, x0_min_ntsc);
    r.addiu(t9, zero, x0_max_ntsc);
    r.addiu(a0, zero, x1_max_ntsc);
    r.addiu(a1, zero, y0_min_ntsc);
    r.addiu(v1, zero, y0_max_ntsc);
    J(0x8011A0BC, r.addiu(a2, zero, y1_max_ntsc));
  BLOCK(0x8011A0A4, 6)
    r.addiu(t8, zero, x0_min_pal);
    r.addiu(t9, zero, x0_max_pal);
    r.addiu(a0, zero, x1_max_pal);
    r.addiu(a1, zero, y0_min_pal);
    r.addiu(v1, zero, y0_max_pal);
    r.addiu(a2, zero, y1_max_pal);
  BLOCK(0x8011A0BC, 3)
    r.slt(v0, t5, t8);
    BEQ(v0, zero, 0x8011A0CC, r.nop());
  BLOCK(0x8011A0C8, 1)
    r.move(t5, t8);
  BLOCK(0x8011A0CC, 3)
    r.slt(v0, t9, t5);
    BEQ(v0, zero, 0x8011A0DC, r.nop());
  BLOCK(0x8011A0D8, 1)
    r.move(t5, t9);
  BLOCK(0x8011A0DC, 5)  // x1 at least x0 + 4u, else at most its limit
    r.sll(v0, t2, 2);
    r.addu(v0, t5, v0);
    r.slt(at, t7, v0);
    BEQ(at, zero, 0x8011A0F8, r.nop());
  BLOCK(0x8011A0F0, 2)
    J(0x8011A108, r.move(t7, v0));
  BLOCK(0x8011A0F8, 3)
    r.slt(v0, a0, t7);
    BEQ(v0, zero, 0x8011A108, r.nop());
  BLOCK(0x8011A104, 1)
    r.move(t7, a0);
  BLOCK(0x8011A108, 3)
    r.slt(v0, t0, a1);
    BEQ(v0, zero, 0x8011A118, r.nop());
  BLOCK(0x8011A114, 1)
    r.move(t0, a1);
  BLOCK(0x8011A118, 3)
    r.slt(v0, v1, t0);
    BEQ(v0, zero, 0x8011A128, r.nop());
  BLOCK(0x8011A124, 1)
    r.move(t0, v1);
  BLOCK(0x8011A128, 4)  // y1 at least y0 + 2, else at most its limit
    r.addiu(v0, t0, 2);
    r.slt(at, t1, v0);
    BEQ(at, zero, 0x8011A140, r.nop());
  BLOCK(0x8011A138, 2)
    J(0x8011A150, r.move(t1, v0));
  BLOCK(0x8011A140, 3)
    r.slt(v0, a2, t1);
    BEQ(v0, zero, 0x8011A150, r.nop());
  BLOCK(0x8011A14C, 1)
    r.move(t1, a2);
  BLOCK(0x8011A150, 39)  // GP1 0x06 | (x1 & 0xFFF) << 12 | x0 & 0xFFF; s2 keeps y1 << 16 | y0 for the vertical word
    r.sll(s2, t1, 16);
    r.andi(v0, t0, 0xFFFF);
    r.or_(s2, s2, v0);
    r.andi(v0, t7, 0xFFF);
    r.sll(v0, v0, 12);
    r.andi(v1, t5, 0xFFF);
    r.or_(v0, v0, v1);
    r.lui(v1, gp1_h_range >> 16);
    r.or_(a0, v0, v1);
    r.lw(v0, fld(gpu_lib_rec::dev_ops), s1);
    r.nop();
    r.lw(v0, gpu_dev_ops_rec::gp1_write, v0);
    // 24 words before the call that the routine's course does not name; no-operations here
    _Pragma("GCC unroll 64") for (int i = 0; i < 24; ++i) r.nop();
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8011A1EC, 11)  // GP1 0x07 | (y1 & 0x3FF) << 10 | y0 & 0x3FF
    r.lw(v0, fld(gpu_lib_rec::dev_ops), s1);
    r.andi(a0, s2, 0x3FF);
    r.srl(v1, s2, 16);
    r.andi(v1, v1, 0x3FF);
    r.sll(v1, v1, 10);
    r.or_(a0, a0, v1);
    r.lui(v1, gp1_v_range >> 16);
    r.lw(v0, gpu_dev_ops_rec::gp1_write, v0);
    r.or_(a0, a0, v1);
    JALR(ra, v0, r.nop());
  BLOCK(0x8011A218, 5)  // the record as applied, its video-mode byte as now set
    r.addiu(a2, zero, disp_size);
    r.move(a1, s0);
    r.nop();
    JAL(rg_copy, r.addiu(a0, s1, lo(last_disp_env)));
  BLOCK(0x8011A22C, 7)
    r.move(v0, s0);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The interlace field: v0 = gpu_dev_ops_rec.status() >> 31, a0..a3 as the caller left them.
// 24-byte frame: ra at sp+16.
PSX_ROUTINE(8011A27C)
  BLOCK(0x8011A27C, 8)
    r.addiu(sp, sp, -24);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.sw(ra, 16, sp);
    r.lw(v0, gpu_dev_ops_rec::status, v0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8011A29C, 4)
    r.lw(ra, 16, sp);
    r.srl(v0, v0, 31);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Default record: a0 = disp_env_rec, a1..a3 = x, y, w, sp+16 = h; out_rect 0 and the four
// flag bytes 0; v0 = a0. Leaf.
PSX_ROUTINE(8011C1A4)
  BLOCK(0x8011C1A4, 16)
    r.lw(v0, 16, sp);
    r.sh(a1, disp_env_rec::area + rect_rec::x, a0);
    r.sh(a2, disp_env_rec::area + rect_rec::y, a0);
    r.sh(a3, disp_env_rec::area + rect_rec::w, a0);
    r.sh(v0, disp_env_rec::area + rect_rec::h, a0);
    r.sh(zero, disp_env_rec::out_rect + rect_rec::x, a0);
    r.sh(zero, disp_env_rec::out_rect + rect_rec::y, a0);
    r.sh(zero, disp_env_rec::out_rect + rect_rec::w, a0);
    r.sh(zero, disp_env_rec::out_rect + rect_rec::h, a0);
    r.sb(zero, disp_env_rec::interlace, a0);
    r.sb(zero, disp_env_rec::colour24, a0);
    r.sb(zero, disp_env_rec::video_mode, a0);
    r.sb(zero, disp_env_rec::spare, a0);
    r.move(v0, a0);
    JR(ra, r.nop());
PSX_END
