// The VRAM requests of the GPU library: the rectangle check (guest 0x80119588), the queued
// fill in two forms (0x801196A4, 0x80119734), upload (0x801197CC), download (0x8011982C)
// and copy (0x8011988C).
//
// Rectangle check, a0 = the caller's name text, a1 = rect_rec: at debug level 1 a bad
// rectangle (vram_w < x + w, vram_h < y + h, w <= 0, x < 0, y < 0 or h <= 0, tested in
// this order) gets two lines through the print hook, the format 0x801003B4 with the name,
// then 0x801003C0 with x, y, w and h (h in the stack word sp+16); at level 2 every
// rectangle gets both lines, the first with the format 0x801003D4; other levels print
// nothing. The check never refuses a request. 32-byte frame: s0 at sp+24 (the rectangle),
// ra +28; t0 = the name text. Its body runs from 0x80119624 on (w in a1, x in a3, y in v1,
// h in a2 there) and resumes at the first print's return 0x8011966C and at 0x8011962C.
//
// Each request checks its rectangle with its name text, then hands the device operation
// to the request entry (gpu_dev_ops_rec.enqueue, both slots read from one load of dev_ops)
// with a1 = the rectangle, a2 = 8, a3 = the colour word (fills: r | g << 8 | b << 16, each
// the low byte of its argument; the second form with bit 31) or the buffer address, and
// returns the entry's v0. The copy refuses w = 0 or h = 0 with -1 after the check; else it
// writes the copy packet's destination word (y << 16 | x & 0xFFFF), source word and size
// word and queues gpu_dev_ops_rec.draw_chain on the 20-byte packet with a3 = 0.
// The fill's body (0x801196AC on) has a wrapper at each step of its prologue and calls.
#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "region/main/gpu/gpu_lib.h"
#include "region/main/gpu/gpu_code.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
using gpu_code::copy_packet;
constexpr int16_t copy_packet_size = 20;
constexpr int16_t rect_size = rect_rec::size;

// a0 = the operation of slot `op` and v0 = the request entry, from dev_ops in v0.
PSX_INLINE void enqueue_slots(Cpu& r, int16_t op) {
    r.lw(a0, op, v0);
    r.lw(v0, gpu_dev_ops_rec::enqueue, v0);
    r.nop();
}
// v1 = r & 0xFF | (g & 0xFF) << 8, a3 = (b & 0xFF) << 16 (r in s2, g in s1, b in s0).
PSX_INLINE void colour_parts(Cpu& r) {
    r.andi(v1, s2, 0xFF);
    r.andi(v0, s1, 0xFF);
    r.sll(v0, v0, 8);
    r.or_(v1, v1, v0);
    r.andi(a3, s0, 0xFF);
    r.sll(a3, a3, 16);
}
}  // namespace

// The body also resumes at the first print's return 0x8011966C, which only the call reaches.
// The body "covers the check from guest 0x80119624 to its last instruction 0x801196A0"; "besides its entries it
// accepts the resume pcs 0x8011962C and 0x8011966C (the first print's return address)".
PSX_BODY_FROM(80119588, 0x80119624)
PSX_ROUTINE(80119588, 80119624, 80119630, 80119634, 8011963C, 80119644, 80119650, 80119658, 8011967C,
            80119688, 80119694)
  BLOCK(0x80119588, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a1);
    r.sw(ra, 28, sp);
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), v0);
    r.addiu(v1, zero, 1);
    BNE(v0, v1, 0x801195F4, r.move(t0, a0));            // not level 1
  // ---- level 1: the bounds, x side first ----
  BLOCK(0x801195AC, 8)
    r.lh(a3, rect_rec::x, s0);
    r.lh(a1, rect_rec::w, s0);
    r.lui(v0, lib_hi);
    r.lh(v0, fld(gpu_lib_rec::vram_w), v0);
    r.addu(a0, a3, a1);
    r.slt(v0, v0, a0);
    BNE(v0, zero, 0x80119644, r.nop());
  BLOCK(0x801195CC, 8)
    r.lh(v1, rect_rec::y, s0);
    r.lh(a2, rect_rec::h, s0);
    r.lui(v0, lib_hi);
    r.lh(v0, fld(gpu_lib_rec::vram_h), v0);
    r.addu(a0, v1, a2);
    r.slt(v0, v0, a0);
    BNE(v0, zero, 0x80119644, r.nop());
  BLOCK(0x801195EC, 2)
    J(0x80119614, r.nop());
  BLOCK(0x801195F4, 6)                                   // level 2 prints every rectangle
    r.lui(v0, lib_hi);
    r.lbu(v0, fld(gpu_lib_rec::debug_level), v0);
    r.nop();
    r.addiu(v1, zero, 2);
    BEQ(v0, v1, 0x80119650, r.nop());
  BLOCK(0x8011960C, 2)
    J(0x80119694, r.nop());
  BLOCK(0x80119614, 4)                                   // the fields for the remaining tests
    r.lh(a1, rect_rec::w, s0);
    r.lh(a3, rect_rec::x, s0);
    r.lh(v1, rect_rec::y, s0);
    r.lh(a2, rect_rec::h, s0);
  BLOCK(0x80119624, 2)
    BLEZ(a1, 0x80119644, r.nop());
  BLOCK(0x8011962C, 2)
    BLTZ(a3, 0x80119644, r.nop());
  BLOCK(0x80119634, 2)
    BLTZ(v1, 0x80119644, r.nop());
  BLOCK(0x8011963C, 2)
    BGTZ(a2, 0x80119694, r.nop());                      // a good rectangle: no line
  BLOCK(0x80119644, 3)                                   // a bad one
    r.lui(a0, hi(txt_vram_bad));
    J(0x80119658, r.addiu(a0, a0, lo(txt_vram_bad)));
  BLOCK(0x80119650, 2)
    r.lui(a0, hi(txt_vram_name));
    r.addiu(a0, a0, lo(txt_vram_name));
  BLOCK(0x80119658, 5)                                   // the first line: the name
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::print_hook), v0);
    r.nop();
    JALR(ra, v0, r.move(a1, t0));
  BLOCK(0x8011966C, 4)                                   // the second line: x, y, w, h
    r.lh(a1, rect_rec::x, s0);
    r.lh(a2, rect_rec::y, s0);
    r.lh(a3, rect_rec::w, s0);
    r.lh(v1, rect_rec::h, s0);
  BLOCK(0x8011967C, 3)
    r.lui(v0, lib_hi);
    r.lw(v0, fld(gpu_lib_rec::print_hook), v0);
    r.lui(a0, hi(txt_vram_rect));
  BLOCK(0x80119688, 3)
    r.addiu(a0, a0, lo(txt_vram_rect));
    JALR(ra, v0, r.sw(v1, 16, sp));
  BLOCK(0x80119694, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
  // Entered at the delay slot of the test x < 0: the slot alone, then the test y < 0.
  BLOCK(0x80119630, 1)
    r.nop();
    GOTO_BLOCK_ALWAYS(0x80119634);
PSX_END

// Fill: a0 = rect_rec, a1..a3 = red, green, blue. 40-byte frame: s0..s3 at sp+16..28
// (blue, green, red, the rectangle), ra +32.
// The body "covers the fill request from guest 0x801196AC to its last instruction 0x80119730".
PSX_BODY_FROM(801196A4, 0x801196AC)
PSX_ROUTINE(801196A4, 801196AC, 801196B8, 801196C4, 801196CC, 801196D8, 801196DC, 801196FC, 80119704, 80119718)
  BLOCK(0x801196A4, 2)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
  BLOCK(0x801196AC, 3)
    r.move(s3, a0);
    r.lui(a0, hi(txt_name_fill));
    r.addiu(a0, a0, lo(txt_name_fill));
  BLOCK(0x801196B8, 3)
    r.sw(s2, 24, sp);
    r.move(s2, a1);
    r.move(a1, s3);
  BLOCK(0x801196C4, 2)
    r.sw(s1, 20, sp);
    r.move(s1, a2);
  BLOCK(0x801196CC, 4)
    r.sw(s0, 16, sp);
    r.sw(ra, 32, sp);
    JAL(rg_vram_check, r.move(s0, a3));
  BLOCK(0x801196DC, 8)                                   // the colour word's parts
    r.move(a1, s3);
    colour_parts(r);   /*6*/
    r.lui(v0, lib_hi);
  BLOCK(0x801196FC, 2)
    r.lw(v0, fld(gpu_lib_rec::dev_ops), v0);
    r.addiu(a2, zero, rect_size);
  BLOCK(0x80119704, 5)
    enqueue_slots(r, gpu_dev_ops_rec::fill);   /*3*/
    JALR(ra, v0, r.or_(a3, v1, a3));
  BLOCK(0x80119718, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
  // Entered at the delay slot of the check's call: the slot alone, the check not called.
  BLOCK(0x801196D8, 1)
    r.move(s0, a3);
    GOTO_BLOCK_ALWAYS(0x801196DC);
PSX_END

// Fill, second form: the same with colour bit 31 (drawing into the displayed area).
PSX_ROUTINE(80119734)
  BLOCK(0x80119734, 14)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.move(s3, a0);
    r.lui(a0, hi(txt_name_fill_on_display));
    r.addiu(a0, a0, lo(txt_name_fill_on_display));
    r.sw(s2, 24, sp);
    r.move(s2, a1);
    r.move(a1, s3);
    r.sw(s1, 20, sp);
    r.move(s1, a2);
    r.sw(s0, 16, sp);
    r.sw(ra, 32, sp);
    JAL(rg_vram_check, r.move(s0, a3));
  BLOCK(0x8011976C, 17)
    r.move(a1, s3);
    colour_parts(r);   /*6*/
    r.lui(v0, 0x8000);
    r.or_(a3, a3, v0);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.addiu(a2, zero, rect_size);
    enqueue_slots(r, gpu_dev_ops_rec::fill);   /*3*/
    JALR(ra, v0, r.or_(a3, v1, a3));
  BLOCK(0x801197B0, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Upload and download: a0 = rect_rec, a1 = the buffer. 32-byte frame: s0 at sp+16 (the
// rectangle), s1 +20 (the buffer), ra +24.
#define TRANSFER_REQUEST(at, name, slot)                        \
  BLOCK(at, 10)                                                 \
    r.addiu(sp, sp, -32);                                       \
    r.sw(s0, 16, sp);                                           \
    r.move(s0, a0);                                             \
    r.sw(s1, 20, sp);                                           \
    r.move(s1, a1);                                             \
    r.lui(a0, hi(name));                                        \
    r.addiu(a0, a0, lo(name));                                  \
    r.sw(ra, 24, sp);                                           \
    JAL(rg_vram_check, r.move(a1, s0));                         \
  BLOCK((at) + 0x28, 9)                                         \
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);         \
    r.move(a1, s0);                                             \
    r.addiu(a2, zero, rect_size);                               \
    enqueue_slots(r, slot);                                     \
    JALR(ra, v0, r.move(a3, s1));                               \
  BLOCK((at) + 0x4C, 5)                                         \
    r.lw(ra, 24, sp);                                           \
    r.lw(s1, 20, sp);                                           \
    r.lw(s0, 16, sp);                                           \
    JR(ra, r.addiu(sp, sp, 32));

PSX_ROUTINE(801197CC)
  TRANSFER_REQUEST(0x801197CC, txt_name_upload, gpu_dev_ops_rec::upload)
PSX_END

PSX_ROUTINE(8011982C)
  TRANSFER_REQUEST(0x8011982C, txt_name_download, gpu_dev_ops_rec::download)
PSX_END

// Copy: a0 = source rect_rec, a1 = destination x, a2 = destination y. 32-byte frame: s0 at
// sp+16 (the rectangle), s1 +20 (y), s2 +24 (x), ra +28.
PSX_ROUTINE(8011988C)
  COPY_OPENING(0x8011988C)
  COPY_EMPTY_TEST(0x801198BC, 0x8011992C)                // an empty rectangle: -1
  BLOCK(0x801198DC, 20)                                  // the packet's words, then the queue
    gpu_code::write_copy_packet(r);   /*10*/
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.lui(a1, hi(copy_packet));
    r.addiu(a1, a1, lo(copy_packet));
    r.addiu(a2, zero, copy_packet_size);
    r.lw(a0, gpu_dev_ops_rec::draw_chain, v0);
    r.lw(v0, gpu_dev_ops_rec::enqueue, v0);
    r.move(a3, zero);
    JALR(ra, v0, r.nop());
  COPY_CLOSING(0x8011992C)
PSX_END
