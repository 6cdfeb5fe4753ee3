// The mode's palette rows (guest 0x80140498 .. 0x801406F8): two routines that queue the
// copy of a prepared 16-colour row over a live row in video memory, and the per-frame step
// that cycles the second live row, with the setter of its fast-cycling timer.
//
//   0x80140498  a0 = k: row (0x200, 0xBE + k) onto (0x200, 0xBD)
//   0x80140564  a0 = k: row (0x200, 0xC2 + k) onto (0x200, 0xC1)
//       Both read the packet cursor and the current ordering table first, fill the source
//       rectangle {x 0x200, y, w 16, h 1} in their frame, have res_init_vram_copy_prim
//       build the 24-byte packet at the cursor, link it at the head of entry 4095 (the
//       entry drawn first; the top bytes of the tag and of the entry stay), and advance the
//       cursor by 24. Frame 40 bytes: rectangle at sp+16, s0 (packet) at sp+24, s1 (the
//       ordering table) at sp+28, ra at sp+32.
//   0x80140630  a0: seq_ctl_rec.clut_timer = a0 (16 bits).
//   0x8014063C  k from x = (clut_timer - 1) mod 10 while the timer runs (counting it down),
//       else x = (frame_count / 6) mod 10; k = x up to 4, else 9 - x; then the second row
//       copy with k. Frame 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // 0x800EC3D0
constexpr int16_t ot_last_entry = 4 * (frame_buf_rec::ot_entries - 1);  // entry 4095
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t clut_timer = seq_ctl + seq_ctl_rec::clut_timer;
constexpr uint32_t row_x = 0x200, row_w = 0x10, row_h = 1;
constexpr int16_t copy_packet_size = 24;
constexpr uint32_t second_row_copy = 0x80140564;
static_assert(hi(packet_ptr) == hi(buf_index) && hi(frame_count) == hi(packet_ptr));

// Frame of the row copies.
constexpr int16_t rect = 16, saved_s0 = 24;

// The row copy: A::code, A::resume (after the packet build), A::src_row (k = 0), A::dst_row.
PSX_CODE(row_copy)
  BLOCK(A::code, 29)
    r.addiu(sp, sp, -40);
    r.sw(s1, saved_s0 + 4, sp);
    r.sw(ra, saved_s0 + 8, sp);
    r.sw(s0, saved_s0, sp);
    r.lui(v1, hi(gv_main));
    r.lw(s0, lo(packet_ptr), v1);                     // p
    r.lw(v0, lo(buf_index), v1);
    r.nop();
    r.sll(v1, v0, 7);                                 // buf_index * 16504
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.la(v0, ot0);
    r.addu(s1, v1, v0);                               // t: the current ordering table
    r.li(v0, row_x);
    r.sh(v0, rect + 0, sp);
    r.addiu(a0, a0, A::src_row);
    r.sh(a0, rect + 2, sp);
    r.li(v0, row_w);
    r.sh(v0, rect + 4, sp);
    r.li(v0, row_h);
    r.sh(v0, rect + 6, sp);
    r.move(a0, s0);
    r.addiu(a1, sp, rect);
    r.li(a2, row_x);
    JAL(res_init_vram_copy_prim, r.li(a3, A::dst_row));
  BLOCK(A::resume, 22)                                // link p at the head of entry 4095
    r.lui(v1, 0x00FF);
    r.ori(v1, v1, 0xFFFF);
    r.lui(a0, 0xFF00);
    r.lw(v0, ot_last_entry, s1);
    r.lw(a1, 0, s0);
    r.and_(v0, v0, v1);
    r.and_(a1, a1, a0);
    r.or_(a1, a1, v0);
    r.sw(a1, 0, s0);                                  // the packet takes the entry's link
    r.lw(v0, ot_last_entry, s1);
    r.and_(a2, s0, v1);
    r.and_(v0, v0, a0);
    r.or_(v0, v0, a2);
    r.sw(v0, ot_last_entry, s1);                      // the entry links the packet
    r.lui(v1, hi(gv_main));
    r.addiu(v0, s0, copy_packet_size);
    r.sw(v0, lo(packet_ptr), v1);
    r.lw(ra, saved_s0 + 8, sp);
    r.lw(s1, saved_s0 + 4, sp);
    r.lw(s0, saved_s0, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

struct FirstRow {
    static constexpr uint32_t code = 0x80140498, resume = 0x8014050C, src_row = 0xBE, dst_row = 0xBD;
};
struct SecondRow {
    static constexpr uint32_t code = 0x80140564, resume = 0x801405D8, src_row = 0xC2, dst_row = 0xC1;
};
}  // namespace

PSX_ROUTINE_USING(80140498, row_copy<FirstRow>, 8014050C)
PSX_ROUTINE_USING(80140564, row_copy<SecondRow>, 801405D8)

// ---- set the fast-cycling timer ----
PSX_ROUTINE(80140630)
  BLOCK(0x80140630, 3)
    r.lui(v0, hi(clut_timer));
    JR(ra, r.sh(a0, lo(clut_timer), v0));
PSX_END

// ---- the per-frame cycling step ----
PSX_ROUTINE(8014063C, 801406E8)
  BLOCK(0x8014063C, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a1, hi(clut_timer));
    r.lhu(v1, lo(clut_timer), a1);
    r.nop();
    BEQ(v1, zero, 0x80140688, r.addiu(v0, v1, -1));
  BLOCK(0x80140658, 12)                               // fast: x = (n - 1) mod 10
    r.sh(v0, lo(clut_timer), a1);
    r.andi(v0, v0, 0xFFFF);
    r.lui(at, 0xCCCC);
    r.ori(at, at, 0xCCCD);
    r.multu(v0, at);                                  // / 10 by the reciprocal
    r.mfhi(a0);
    r.srl(a0, a0, 3);
    r.sll(v1, a0, 2);
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 1);
    J(0x801406C8, r.subu(v0, v0, v1));
  BLOCK(0x80140688, 16)                               // slow: x = (frame_count / 6) mod 10
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.lui(at, 0xAAAA);
    r.ori(at, at, 0xAAAB);
    r.multu(v0, at);                                  // / 6 by the reciprocal
    r.mfhi(v0);
    r.srl(v0, v0, 2);
    r.lui(at, 0xCCCC);
    r.ori(at, at, 0xCCCD);
    r.multu(v0, at);
    r.mfhi(a0);
    r.srl(a0, a0, 3);
    r.sll(v1, a0, 2);
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 1);
    r.subu(v0, v0, v1);
  BLOCK(0x801406C8, 3)
    r.sltiu(v1, v0, 5);
    BNE(v1, zero, 0x801406DC, r.move(a0, v0));
  BLOCK(0x801406D4, 2)                                // 5..9 run back down
    r.li(v1, 9);
    r.subu(a0, v1, v0);
  BLOCK(0x801406DC, 3)
    r.nop();
    JAL(second_row_copy, r.nop());
  BLOCK(0x801406E8, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
