// The drawing-state primitive handler: guest code that the scenestream overlay (a stream
// command handler) and the intermission overlay (called by its root once per opening
// transition) carry from the same source, each at its own address. It touches only
// resident data, so the layout holds nothing but the code address.
//
//   A::code  no argument is read; no result. P = main_rec.packet_ptr;
//            res_init_flag_prim(P, 1) builds a 12-byte drawing-state primitive at P; P is
//            linked at the head of ordering-table entry 4095 of the current buffer (the
//            entry drawn first, buf_index read after the call); packet_ptr = P + 12.
//
// Frame: 32 bytes, s0 at sp+16 (P across the call), s1 at sp+20 (&gv_main), ra at sp+24.
// The call returns to A::code + 0x28.
//
// Linking P at the entry E, with unaligned word stores at offset 2 so that the top byte of
// each word stays: lwl takes E's 24-bit link into the upper three bytes of a register, swl
// of P << 8 puts P's low 24 bits into E, swl of the register puts E's old link into P.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace shared {
using namespace psx;

namespace flag_prim_words {
constexpr uint32_t prim_size = 12;
constexpr int16_t to_ot_last = 0x407C;   // gv_main -> entry 4095 of buffer 0's table
static_assert(gv_main + to_ot_last == gv_main + main_rec::buf + frame_buf_rec::ot_last);
}  // namespace flag_prim_words

PSX_CODE(flag_prim)
  BLOCK(A::code, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_main));
    r.addiu(s1, s1, lo(gv_main));                     // s1 = &gv_main
    r.sw(s0, 16, sp);
    r.lw(s0, main_rec::packet_ptr, s1);               // P
    r.sw(ra, 24, sp);
    r.move(a0, s0);
    JAL(res_init_flag_prim, r.li(a1, 1));
  BLOCK(A::code + 0x28, 20)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    r.sll(v0, v1, 7);                                 // buf_index * 16504
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, s1);
    r.addiu(v0, v0, flag_prim_words::to_ot_last);     // E: entry 4095 of the current table
    r.lwl(v1, 2, v0);
    r.sll(a0, s0, 8);
    r.swl(a0, 2, v0);
    r.swl(v1, 2, s0);
    r.addiu(s0, s0, flag_prim_words::prim_size);
    r.sw(s0, main_rec::packet_ptr, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace shared
