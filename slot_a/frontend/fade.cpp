// The front end's screen transition: the fade step (guest 0x8013A634), which every
// front-end frame loop runs once per frame right after res_service_frame, and the fade
// overlay it draws (0x8013A70C).
//
// fe_fade_phase 0 fades in: the overlay is drawn at the current fe_fade_level, then the
// level drops by one; when it drops below 0 the phase becomes 1 (steady) and the level 0.
// Phase 2 fades out: the overlay is drawn, the level rises by one, and when it reaches 31
// the phase becomes 1, the level 0 and the step answers -1, which ends the screen. Phase 1
// and any other value draw nothing and answer 0.
//
// Fade step frame: 32 bytes, s0 at sp+16, s1 at sp+20, ra at sp+24; s1 holds the upper
// half of fe_fade_phase, s0 the address of fe_fade_level across the overlay call.
//
// The overlay is linked at the head of ordering-table entry 0 of the current buffer (the
// entry drawn last): a draw-mode packet selecting subtractive semi-transparency, then a
// 384 x 240 rectangle whose colour c = 255 * level / 30 (truncated) is subtracted from
// every pixel. It uses 24 bytes of packet space.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t fade_overlay = 0x8013A70C;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(fe_fade_phase) == hi(fe_fade_level));
static_assert(hi(packet_ptr) == main_hi && hi(buf_index) == main_hi && hi(frame_count) == main_hi);
static_assert(hi(gv_ot_first0) == main_hi);
}  // namespace

PSX_ROUTINE(8013A634, 8013A688, 8013A6BC)
  BLOCK(0x8013A634, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(fe_fade_phase));
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lh(v1, lo(fe_fade_phase), s1);
    r.li(v0, fe_phase_steady);
    BEQ(v1, v0, 0x8013A6F4, r.slti(v0, v1, 2));       // steady: nothing to do
  BLOCK(0x8013A658, 2)
    BNE(v0, zero, 0x8013A670, r.li(v0, fe_phase_fade_out));
  BLOCK(0x8013A660, 2)
    BEQ(v1, v0, 0x8013A6B0, r.lui(s0, hi(fe_fade_level)));
  BLOCK(0x8013A668, 2)                                // above 2: nothing to do
    J(0x8013A6F4, r.nop());
  BLOCK(0x8013A670, 2)                                // below 2: only 0 fades in
    BNE(v1, zero, 0x8013A6F4, r.nop());
  // ---- fade-in ----
  BLOCK(0x8013A678, 4)
    r.lui(s0, hi(fe_fade_level));
    r.addiu(s0, s0, lo(fe_fade_level));
    JAL(fade_overlay, r.nop());
  BLOCK(0x8013A688, 7)
    r.lhu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, 0, s0);
    r.sll(v0, v0, 16);                                // the new level as s16: negative?
    BGEZ(v0, 0x8013A6F4, r.li(v0, fe_phase_steady));
  BLOCK(0x8013A6A4, 3)
    r.sh(v0, lo(fe_fade_phase), s1);
    J(0x8013A6F4, r.sh(zero, 0, s0));
  // ---- fade-out ----
  BLOCK(0x8013A6B0, 3)
    r.addiu(s0, s0, lo(fe_fade_level));
    JAL(fade_overlay, r.nop());
  BLOCK(0x8013A6BC, 9)
    r.lhu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, 0, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, fe_fade_end);
    BNE(v0, zero, 0x8013A6F4, r.nop());
  BLOCK(0x8013A6E0, 5)                                // the fade-out is over
    r.li(v0, fe_phase_steady);
    r.sh(v0, lo(fe_fade_phase), s1);
    r.sh(zero, 0, s0);
    J(0x8013A6F8, r.li(v0, -1));
  BLOCK(0x8013A6F4, 1)
    r.move(v0, zero);
  BLOCK(0x8013A6F8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the overlay: one straight block ----
// Linking a packet P at the head of entry E with the unaligned word instructions at offset
// 2: lwl takes E's low three bytes (its link) into the upper three bytes of a register, swl
// of P << 8 writes P's low 24 bits over them, and swl of the register writes the old link
// into P's tag. The top bytes of E and of the tag stay as they are.
PSX_ROUTINE(8013A70C)
  BLOCK(0x8013A70C, 62)
    r.lui(v0, hi(fe_fade_level));
    r.lh(v1, lo(fe_fade_level), v0);                  // L
    r.lui(t0, main_hi);
    r.lw(a0, lo(packet_ptr), t0);                     // P
    r.sll(v0, v1, 8);
    r.subu(v0, v0, v1);                               // x = 255 * L
    r.lui(at, 0x8888);
    r.ori(at, at, 0x8889);
    r.mult(v0, at);                                   // x / 30 by the reciprocal
    r.li(a1, 3);
    r.sb(a1, 3, a0);                                  // three words follow the tag
    r.li(a1, gp0_rect_semi);
    r.sb(a1, 7, a0);
    r.li(a1, fe_screen_w);
    r.sh(a1, 12, a0);
    r.sh(zero, 8, a0);
    r.sh(zero, 10, a0);
    r.li(a1, fe_screen_h);
    r.sh(a1, 14, a0);
    r.mfhi(a2);
    r.addu(a2, a2, v0);
    r.sra(a2, a2, 4);
    r.sra(v0, v0, 31);
    r.subu(a2, a2, v0);                               // c
    r.lw(v1, lo(buf_index), t0);
    r.sb(a2, 6, a0);                                  // blue, green, red
    r.sb(a2, 5, a0);
    r.sb(a2, 4, a0);
    r.sll(v0, v1, 7);                                 // buf_index * 16504
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addiu(v1, t0, lo(gv_ot_first0));
    r.addu(v1, v0, v1);                               // entry 0 of the current table
    r.lwl(a1, 2, v1);
    r.sll(v0, a0, 8);
    r.swl(v0, 2, v1);
    r.swl(a1, 2, a0);
    r.addiu(a3, a0, static_cast<int16_t>(fe_overlay_rect_size));   // Q: the draw-mode packet
    r.li(v0, 1);
    r.sb(v0, 3, a3);
    r.lui(v0, static_cast<uint16_t>(gp0_draw_mode_subtract >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(gp0_draw_mode_subtract));
    r.sw(v0, 4, a3);
    r.lw(v1, lo(buf_index), t0);
    r.nop();
    r.sll(v0, v1, 7);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addiu(v1, t0, lo(gv_ot_first0));
    r.addu(v1, v0, v1);
    r.lwl(a1, 2, v1);
    r.sll(v0, a3, 8);
    r.swl(v0, 2, v1);
    r.swl(a1, 2, a3);
    r.addiu(a0, a0, static_cast<int16_t>(fe_overlay_rect_size + fe_overlay_mode_size));
    r.sw(a0, lo(packet_ptr), t0);
    JR(ra, r.move(v0, zero));
PSX_END
