// The frame end (guest 0x80113434, 0x80113438): every frame loop of the program ends its
// frame here.
//
//   0x80113434 loads gv_frame_flags (u16) into v0 and runs on into 0x80113438.
//   0x80113438 a0 = the analog switch (its low 16 bits; 0: the sticks set no directions),
//              kept in s0. Frame of 24 bytes: s0 at sp+16, ra at sp+20.
//
// 1. gv_frame_flags := v0 | 5: the frame is ready for the vertical-blank callback (bit 2)
//    and being handed over (bit 0).
// 2. While bit 2 is set, one vertical blank (func_80120814(0)) and the flags read again:
//    the callback clears the bit once it has applied this buffer's environments and started
//    drawing gv_ot2d. The wait has no bound of its own.
// 3. The controller poll (func_80113294).
// 4. The buffer flips: b = (gv_buffer ^ 1) & 1; gv_ot3d_a := 0x801473F8 + 8192 b, gv_ot2d :=
//    0x80147028 + 64 b, gv_ot3d_b := 0x801483F8 + 8192 b, in this order.
// 5. The new 2D table cleared (func_80119944(gv_ot2d, 16)); the 3D tables are the loops' own.
// 6. The packet cursor reset to the new buffer's area (func_80104CD8).
// 7. gv_frame_flags &= 0xFFFA.
// 8. Port 1, then port 2, decoded from its receive buffer: w = the NOT of (byte +2 << 8 |
//    byte +3) when gv_pad_state of the port is 2, else 0; when the state is 2 and the reply
//    is an analog one (s16 +0 & 0xF0FF = 0x7000: status 0, type 7), with the switch on the
//    horizontal axis +6 below 32 adds left 0x8000, from 225 right 0x2000, the vertical +7
//    below 32 up 0x1000, from 225 down 0x4000; any other reply (or state) gives w = 0 and
//    the four axis bytes 128 (+7, +6, +5, +4). The held word of the port becomes w, and its
//    pressed word w & ~(the held word before): port 1's at once, port 2's after step 9.
// 9. The actuator bytes +2 and +3 of both gv_pad_actuators records are cleared: the levels of
//    a frame go out in that frame's exchanges only.
// 10. gv_pad_held := the OR of the ports' held words, gv_pad_pressed := the OR of their
//     pressed words; v0 = gv_pad_held, v1 = gv_pad_pressed.
//
// Resume points: 0x80113464 after the wait, 0x80113480 after the poll, 0x801134CC after the
// table clear, 0x801134D4 after the packet reset; the decode is a leaf's blocks.
#include "psx_routine.h"
#include "guest/region/pads.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t flags = gp_rel(gv_frame_flags), buffer = gp_rel(gv_buffer), ot2d = gp_rel(gv_ot2d),
                  ot3d_a = gp_rel(gv_ot3d_a), ot3d_b = gp_rel(gv_ot3d_b), held = gp_rel(gv_pad_held),
                  pressed = gp_rel(gv_pad_pressed), state = gp_rel(gv_pad_state);
constexpr int16_t held_port(uint32_t p) { return gp_rel(gv_pad_held_port + 4 * p); }
constexpr int16_t pressed_port(uint32_t p) { return gp_rel(gv_pad_pressed_port + 4 * p); }
constexpr uint32_t ot2d_base = 0x80147028, ot3d_a_base = 0x801473F8, ot3d_b_base = 0x801483F8;
constexpr uint32_t port1 = 0x801134E4, port2 = 0x801135C0;   // each port's decode
constexpr uint32_t buf(uint32_t p) { return gv_region_pad_buf + region_pad_buf_size * p; }
constexpr uint32_t act(uint32_t p) { return gv_pad_actuators + pad_actuators_size * p; }
}  // namespace

// One stick axis from A (the byte at BYTE): below 32 adds LOW and goes on at NEXT; from 225 on
// it runs on at A + 36 (the high direction), else it goes on at NEXT. 9 instructions.
#define AXIS(A, BYTE, LOW, NEXT)                                        \
  BLOCK((A), 5)                                                         \
    r.lbu(v0, lo(BYTE), a0);                                            \
    r.nop();                                                            \
    r.sltiu(v1, v0, stick_low);                                         \
    BEQ(v1, zero, (A) + 28, r.sltiu(v0, v0, stick_high));               \
  BLOCK((A) + 20, 2)                                                    \
    J((NEXT), r.ori(a1, a1, (LOW)));                                    \
  BLOCK((A) + 28, 2)                                                    \
    BNE(v0, zero, (NEXT), r.nop());

// The decode of port P from S (its first five instructions belong to the block that runs
// into S): a1 = the button word w, a0 = the high half of the buffer's address; 49
// instructions, ending where the held and pressed words are stored (S + 196).
#define DECODE(S, P)                                                    \
    r.move(a1, zero);                                                   \
    r.lh(v1, state + 2 * (P), gp);                                      \
    r.li(v0, pad_ready);                                                \
    BNE(v1, v0, (S) + 40, r.lui(a0, hi(buf(P))));                       \
  BLOCK((S) + 20, 5)                                                    \
    r.lbu(v0, lo(buf(P) + pad_buf::buttons_hi), a0);                    \
    r.lbu(v1, lo(buf(P) + pad_buf::buttons_lo), a0);                    \
    r.sll(v0, v0, 8);                                                   \
    r.or_(v0, v0, v1);                                                  \
    r.nor(a1, zero, v0);                                                \
  BLOCK((S) + 40, 4)                                                    \
    r.lh(v1, state + 2 * (P), gp);                                      \
    r.li(v0, pad_ready);                                                \
    BNE(v1, v0, (S) + 172, r.nop());                                    \
  BLOCK((S) + 56, 6)                                                    \
    r.lh(v0, lo(buf(P) + pad_buf::status), a0);                         \
    r.nop();                                                            \
    r.andi(v0, v0, pad_head_mask);                                      \
    r.li(v1, pad_head_analog);                                          \
    BNE(v0, v1, (S) + 172, r.andi(v0, s0, 0xFFFF));                     \
  BLOCK((S) + 80, 2)                                                    \
    BEQ(v0, zero, (S) + 196, r.nop());                                  \
  AXIS((S) + 88, buf(P) + pad_buf::left_x, btn_left, (S) + 128)        \
  BLOCK((S) + 124, 1)                                                   \
    r.ori(a1, a1, btn_right);                                           \
  AXIS((S) + 128, buf(P) + pad_buf::left_y, btn_up, (S) + 196)          \
  BLOCK((S) + 164, 2)                                                   \
    J((S) + 196, r.ori(a1, a1, btn_down));                              \
  BLOCK((S) + 172, 6)                    /* no analog reply */          \
    r.move(a1, zero);                                                   \
    r.li(v0, stick_rest);                                               \
    r.sb(v0, lo(buf(P) + pad_buf::left_y), a0);                         \
    r.sb(v0, lo(buf(P) + pad_buf::left_x), a0);                         \
    r.sb(v0, lo(buf(P) + pad_buf::right_y), a0);                        \
    r.sb(v0, lo(buf(P) + pad_buf::right_x), a0);

// The port's new pressed word into REG (w & ~old) after the held word w is stored.
#define HELD_AND_PRESSED(P, REG)                                        \
    r.lw(v0, held_port(P), gp);                                         \
    r.nop();                                                            \
    r.nor(v0, zero, v0);                                                \
    r.and_(REG, a1, v0);                                                \
    r.sw(a1, held_port(P), gp);

PSX_DECLARE(80113438)

PSX_ROUTINE(80113434)
  BLOCK(0x80113434, 1)
    r.lhu(v0, flags, gp);
    FALLTHROUGH(80113438);
PSX_END

PSX_ROUTINE(80113438)
  BLOCK(0x80113438, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.ori(v0, v0, frame_flag::end_set);
    r.sh(v0, flags, gp);
    r.lhu(v0, flags, gp);
    r.move(s0, a0);
    r.andi(v0, v0, frame_flag::ready);
    BEQ(v0, zero, 0x80113478, r.sw(ra, 20, sp));
  BLOCK(0x8011345C, 2)                                  // the callback has not taken it yet
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80113464, 5)
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(v0, v0, frame_flag::ready);
    BNE(v0, zero, 0x8011345C, r.nop());
  BLOCK(0x80113478, 2)
    JAL(rg_pad_poll, r.nop());
  BLOCK(0x80113480, 19)                                 // the buffers flip
    r.lhu(v0, buffer, gp);
    r.lui(a1, hi(ot3d_a_base));
    r.xori(v0, v0, 1);
    r.andi(v0, v0, 1);
    r.sll(v1, v0, 13);
    r.addiu(a0, a1, lo(ot3d_a_base));
    r.addu(a0, v1, a0);
    r.sh(v0, buffer, gp);
    r.sll(v0, v0, 6);
    r.sw(a0, ot3d_a, gp);
    r.addiu(a0, a1, lo(ot2d_base));
    r.addu(a0, v0, a0);
    r.lui(v0, hi(ot3d_b_base));
    r.addiu(v0, v0, lo(ot3d_b_base));
    r.addu(v1, v1, v0);
    r.sw(a0, ot2d, gp);
    r.sw(v1, ot3d_b, gp);
    JAL(rg_ot_clear, r.li(a1, 16));
  BLOCK(0x801134CC, 2)
    JAL(rg_packet_reset, r.nop());
  BLOCK(0x801134D4, 9)
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(v0, v0, static_cast<uint16_t>(~frame_flag::end_set));
    r.sh(v0, flags, gp);
    DECODE(port1, 0)
  BLOCK(port1 + 196, 11)
    HELD_AND_PRESSED(0, v0)
    r.sw(v0, pressed_port(0), gp);
    DECODE(port2, 1)
  BLOCK(port2 + 196, 23)
    HELD_AND_PRESSED(1, a2)
    r.lui(v1, hi(act(0)));                              // the actuator bytes of the frame are spent
    r.sb(zero, lo(act(0) + pad_act::first), v1);
    r.sb(zero, lo(act(0) + pad_act::second), v1);
    r.sb(zero, lo(act(1) + pad_act::first), v1);
    r.sb(zero, lo(act(1) + pad_act::second), v1);
    r.sw(a2, pressed_port(1), gp);
    r.lw(v0, held_port(0), gp);
    r.lw(a0, held_port(1), gp);
    r.lw(v1, pressed_port(0), gp);
    r.lw(a1, pressed_port(1), gp);
    r.or_(v0, v0, a0);
    r.or_(v1, v1, a1);
    r.sw(v0, held, gp);
    r.sw(v1, pressed, gp);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
