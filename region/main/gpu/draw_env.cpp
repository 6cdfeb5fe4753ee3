// The drawing environment: the default record (guest 0x8011C0E4), apply (0x80119B84),
// apply in front of a list (0x80119C44) and read back (0x80119D1C), and the display
// environment's read back (0x8011A248), which has the same shape.
//
// Default, a0 = draw_env_rec, a1 = x, a2 = y, a3 = w, sp+16 = h: clip (x, y, w, h), offset
// (x, y), texture window 0, page 10, dither 1, no fill and colour 0; drawing on the display
// allowed when h < 257 (video mode 0) or h < 289 (else), signed, on the whole word; the
// packet area is left alone; v0 = a0.
//
// Apply, a0 = draw_env_rec: at debug level 2 and above the line 0x80100458 with the
// record; the packet built at +28 (0x8011A564), its tag's link set to the end of a list,
// then the request entry (gpu_dev_ops_rec.enqueue) given (gpu_dev_ops_rec.draw_chain, the
// packet, 64, 0), its result not looked at, and the whole record copied to the library's
// last_draw_env; v0 = a0. In front of a list (a0 = link, a1 = record): the line 0x80100470
// with both, the tag's link = the caller's link (its length byte kept); no result.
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
constexpr uint32_t last_draw_env = gpu_lib(gpu_lib_rec::last_draw_env);
constexpr uint32_t last_disp_env = gpu_lib(gpu_lib_rec::last_disp_env);
constexpr int16_t env_size = draw_env_rec::size, disp_size = disp_env_rec::size;
constexpr int16_t packet_size = draw_env_rec::packet_size;
constexpr int16_t default_page = 10;
constexpr int16_t lines_ntsc = 257, lines_pal = 289;

// The request entry given (draw_chain, the packet in `packet`, 64, 0).
PSX_INLINE void queue_packet(Cpu& r, Reg packet) {
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.move(a1, packet);
    r.addiu(a2, zero, packet_size);
    r.lw(a0, gpu_dev_ops_rec::draw_chain, v0);
    r.lw(v0, gpu_dev_ops_rec::enqueue, v0);
    r.move(a3, zero);
}
}  // namespace

// Read back: a0 = the destination, `from` and `size` the kept record. 24-byte frame: s0 at
// sp+16 (the destination), ra +20.
#define READ_BACK(at, from, size)                               \
  BLOCK(at, 8)                                                  \
    r.addiu(sp, sp, -24);                                       \
    r.sw(s0, 16, sp);                                           \
    r.move(s0, a0);                                             \
    r.lui(a1, hi(from));                                        \
    r.addiu(a1, a1, lo(from));                                  \
    r.sw(ra, 20, sp);                                           \
    JAL(rg_copy, r.addiu(a2, zero, size));                      \
  BLOCK((at) + 0x20, 5)                                         \
    r.move(v0, s0);                                             \
    r.lw(ra, 20, sp);                                           \
    r.lw(s0, 16, sp);                                           \
    JR(ra, r.addiu(sp, sp, 24));

// 40-byte frame: s0..s4 at sp+16..32 (the record, x, y, w, h), ra +36.
PSX_ROUTINE(8011C0E4)
  BLOCK(0x8011C0E4, 13)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sw(s3, 28, sp);
    r.move(s3, a3);
    r.sw(s4, 32, sp);
    r.sw(ra, 36, sp);
    JAL(rg_get_video_mode, r.lw(s4, 56, sp));
  BLOCK(0x8011C118, 19)
    r.sh(s1, draw_env_rec::clip + rect_rec::x, s0);
    r.sh(s2, draw_env_rec::clip + rect_rec::y, s0);
    r.sh(s3, draw_env_rec::clip + rect_rec::w, s0);
    r.sh(s4, draw_env_rec::clip + rect_rec::h, s0);
    r.sh(s1, draw_env_rec::offset, s0);
    r.sh(s2, draw_env_rec::offset + 2, s0);
    r.sh(zero, draw_env_rec::tex_window + rect_rec::x, s0);
    r.sh(zero, draw_env_rec::tex_window + rect_rec::y, s0);
    r.sh(zero, draw_env_rec::tex_window + rect_rec::w, s0);
    r.sh(zero, draw_env_rec::tex_window + rect_rec::h, s0);
    r.addiu(v1, zero, default_page);
    r.sh(v1, draw_env_rec::tex_page, s0);
    r.addiu(v1, zero, 1);
    r.sb(v1, draw_env_rec::dither, s0);
    r.sb(zero, draw_env_rec::clear, s0);
    r.sb(zero, draw_env_rec::clear_rgb, s0);
    r.sb(zero, draw_env_rec::clear_rgb + 1, s0);
    BNE(v0, zero, 0x8011C16C, r.sb(zero, draw_env_rec::clear_rgb + 2, s0));
  BLOCK(0x8011C164, 2)
    J(0x8011C170, r.slti(v0, s4, lines_ntsc));
  BLOCK(0x8011C16C, 1)
    r.slti(v0, s4, lines_pal);
  BLOCK(0x8011C170, 13)
    r.sb(v0, draw_env_rec::draw_on_display, s0);
    r.move(v0, s0);
    r.nop();
    r.nop();
    r.nop();
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// 32-byte frame: s0 at sp+16 (the record), s1 +20 (its packet), s2 +24 (0x80130000),
// ra +28.
PSX_ROUTINE(80119B84)
  BLOCK(0x80119B84, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.lui(s2, lib_hi);
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), s2);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x80119BD0, r.addiu(s1, s0, draw_env_rec::packet));
  BLOCK(0x80119BB4, 7)                                   // level 2 and above: the record's line
    r.lw(v0, fld(gpu_lib_rec::print_hook), s2);
    r.lui(a0, hi(txt_draw_env_apply));
    r.addiu(a0, a0, lo(txt_draw_env_apply));
    r.nop();
    r.nop();
    JALR(ra, v0, r.move(a1, s0));
  BLOCK(0x80119BD0, 4)
    r.move(a0, s1);
    r.move(a1, s0);
    JAL(rg_env_packet, r.nop());
  BLOCK(0x80119BE0, 14)                                  // the end of a list, then the queue
    r.lw(v0, draw_env_rec::packet, s0);
    r.lui(v1, 0x00FF);
    r.ori(v1, v1, 0xFFFF);
    r.or_(v0, v0, v1);
    r.sw(v0, draw_env_rec::packet, s0);
    queue_packet(r, s1);   /*7*/
    JALR(ra, v0, r.nop());
  BLOCK(0x80119C18, 4)                                   // the kept copy, whatever the queue said
    r.addiu(a2, zero, env_size);
    r.move(a1, s0);
    JAL(rg_copy, r.addiu(a0, s2, lo(last_draw_env)));
  BLOCK(0x80119C28, 7)
    r.move(v0, s0);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// 40-byte frame: s0 at sp+16 (the record), s1 +20 (the link), s2 +24 (the packet), s3 +28
// (0x80130000), ra +32.
PSX_ROUTINE(80119C44)
  BLOCK(0x80119C44, 14)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s3, 28, sp);
    r.lui(s3, lib_hi);
    r.sw(ra, 32, sp);
    r.sw(s2, 24, sp);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), s3);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x80119C9C, r.addiu(s2, s0, draw_env_rec::packet));
  BLOCK(0x80119C7C, 8)
    r.lw(v0, fld(gpu_lib_rec::print_hook), s3);
    r.lui(a0, hi(txt_draw_env_apply_link));
    r.addiu(a0, a0, lo(txt_draw_env_apply_link));
    r.move(a1, s1);
    r.nop();
    r.nop();
    JALR(ra, v0, r.move(a2, s0));
  BLOCK(0x80119C9C, 4)
    r.move(a0, s2);
    r.move(a1, s0);
    JAL(rg_env_packet, r.nop());
  BLOCK(0x80119CAC, 17)                                  // the caller's link, the length kept
    r.lw(v0, draw_env_rec::packet, s0);
    r.lui(v1, 0xFF00);
    r.and_(v0, v0, v1);
    r.lui(v1, 0x00FF);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v1, s1, v1);
    r.or_(v0, v0, v1);
    r.sw(v0, draw_env_rec::packet, s0);
    queue_packet(r, s2);   /*7*/
    JALR(ra, v0, r.nop());
  BLOCK(0x80119CF0, 4)
    r.addiu(a2, zero, env_size);
    r.move(a1, s0);
    JAL(rg_copy, r.addiu(a0, s3, lo(last_draw_env)));
  BLOCK(0x80119D00, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(80119D1C)
  READ_BACK(0x80119D1C, last_draw_env, env_size)
PSX_END

PSX_ROUTINE(8011A248)
  READ_BACK(0x8011A248, last_disp_env, disp_size)
PSX_END
