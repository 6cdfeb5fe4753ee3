// Drawing submission: one ready-made packet sent at once (guest 0x80119AB8) and a linked
// list queued for drawing by DMA (0x80119B14), both through the device table.
//
// Packet, a0 = its tag word: the device table's sync with 0 (the queue drained and the GPU
// awaited; its result dropped), then gp0_words with the words after the tag and the tag's
// length byte as the count; v0 = that slot's. The tag's link is not followed. Frame: 32
// bytes, s0 at sp+16 (the packet), s1 at sp+20 (its length), ra at sp+24.
//
// List, a0 = its first element: its line through the print hook at debug level 2 and above,
// then enqueue with the routine of the draw_chain slot, the list by address (size 0) and
// word 0, both slots read at the call; v0 = enqueue's. Frame: 24 bytes, s0 at sp+16 (the
// list), ra at sp+20.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

PSX_ROUTINE(80119AB8)
  BLOCK(0x80119AB8, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.sw(s1, 20, sp);
    r.lw(v0, gpu_dev_ops_rec::sync, v0);
    r.lbu(s1, ot_tag::length_byte, a0);
    JALR(ra, v0, r.move(a0, zero));
  BLOCK(0x80119AE4, 7)                                   // the words by the CPU
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.addiu(a0, s0, 4);
    r.lw(v0, gpu_dev_ops_rec::gp0_words, v0);
    r.nop();
    JALR(ra, v0, r.move(a1, s1));
  BLOCK(0x80119B00, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80119B14)
  GPU_ENTRY_WITH_LINE(0x80119B14, 0x80119B50, txt_gpu_draw_list)
  BLOCK(0x80119B50, 9)                                   // the chain drawer, queued
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.move(a1, s0);
    r.lw(a0, gpu_dev_ops_rec::draw_chain, v0);
    r.lw(v1, gpu_dev_ops_rec::enqueue, v0);
    r.move(a2, zero);
    r.move(a3, zero);
    JALR(ra, v1, r.nop());
  BLOCK(0x80119B74, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
