// The controller input decoding (guest 0x801360F0), run once per frame by every frame loop
// of the module before it tests a button: the two receive buffers of the resident
// controller driver become the four pad words, then the actuator timer step runs.
//
// First slot_rec.pad_buf of slot 1 and then of slot 0 is set to its receive buffer
// (gv_pad_buf2, gv_pad_buf), by a loop from slot 1 down to 0 with the buffer address
// stepping by -34. Then, for pad 1 and pad 2 with b = the slot's buffer:
//   held = ~(b[3] | b[2] << 8): the buttons are active-low, bits 16..31 come out 1;
//   unless the status byte b[0] is 0xFF, the stick adds direction bits: x = b[6] - 128
//   at 121 or more sets right (0x2000), else below -120 left (0x8000); y = b[7] - 128 the
//   same with down (0x4000) and up (0x1000). Bytes 8..248 set nothing;
//   changed = the previous held XOR held; both words stored.
// Last the actuator timer step 0x8013E8D0 runs (gv_pad2_changed is stored in the delay
// slot of that call) and the routine returns.
//
// Frame: 24 bytes, ra at sp+16. Registers: a1 the button word being built, a0 the buffer,
// v0 and v1 scratch. The call returns to 0x8013625C, whose export serves only that block.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t slot1 = gv_slots + slot_rec::size;
constexpr uint32_t status_none = 0xFF;        // receive status: no valid reply
constexpr int16_t axis_centre = 128;
constexpr int16_t axis_high = 121;            // b - 128 at this or above: right / down
constexpr int16_t axis_low = -120;            // b - 128 below this: left / up
constexpr uint32_t b_status = 0, b_buttons_hi = 2, b_buttons_lo = 3, b_axis_x = 6, b_axis_y = 7;
static_assert(hi(gv_slots) == hi(slot1) && hi(gv_pad_words) == hi(gv_slots));
static_assert(gv_pad_buf2 == gv_pad_buf + pad_buf_size);
}  // namespace

// One pad: the held word of the slot SLOT's receive buffer in a1, blocks from B to B + 0x88:
// the buttons active-high, and with a valid reply the stick's x and y as direction bits.
#define PAD_HELD(B, SLOT)                                                                  \
  BLOCK((B), 12)                                                                           \
    r.lui(v0, hi(SLOT));                                                                   \
    r.lw(a0, lo((SLOT) + slot_rec::pad_buf), v0);                                          \
    r.nop();                                                                               \
    r.lbu(v1, b_buttons_hi, a0);                                                           \
    r.lbu(v0, b_buttons_lo, a0);                                                           \
    r.sll(v1, v1, 8);                                                                      \
    r.or_(v0, v0, v1);                                                                     \
    r.lbu(v1, b_status, a0);                                                               \
    r.nor(a1, zero, v0);                              /* held: the buttons active-high */  \
    r.li(v0, status_none);                                                                 \
    BEQ(v1, v0, (B) + 0x88, r.nop());                 /* no valid reply: no stick bits */  \
  BLOCK((B) + 0x30, 6)                                                                     \
    r.lbu(v0, b_axis_x, a0);                          /* stick x: right, else left */      \
    r.nop();                                                                               \
    r.addiu(v0, v0, -axis_centre);                                                         \
    r.slti(v1, v0, axis_high);                                                             \
    BNE(v1, zero, (B) + 0x50, r.slti(v0, v0, axis_low));                                   \
  BLOCK((B) + 0x48, 2)                                                                     \
    J((B) + 0x5C, r.ori(a1, a1, pad_right));                                               \
  BLOCK((B) + 0x50, 2)                                                                     \
    BEQ(v0, zero, (B) + 0x5C, r.nop());                                                    \
  BLOCK((B) + 0x58, 1)                                                                     \
    r.ori(a1, a1, pad_left);                                                               \
  BLOCK((B) + 0x5C, 6)                                                                     \
    r.lbu(v0, b_axis_y, a0);                          /* stick y: down, else up */         \
    r.nop();                                                                               \
    r.addiu(v0, v0, -axis_centre);                                                         \
    r.slti(v1, v0, axis_high);                                                             \
    BNE(v1, zero, (B) + 0x7C, r.slti(v0, v0, axis_low));                                   \
  BLOCK((B) + 0x74, 2)                                                                     \
    J((B) + 0x88, r.ori(a1, a1, pad_down));                                                \
  BLOCK((B) + 0x7C, 2)                                                                     \
    BEQ(v0, zero, (B) + 0x88, r.nop());                                                    \
  BLOCK((B) + 0x84, 1)                                                                     \
    r.ori(a1, a1, pad_up);

// The body "covers only the return block (guest 0x8013625C..0x80136268)".
PSX_BODY_ACCEPTS(801360F0, 8013625C)
PSX_ROUTINE(801360F0, 8013625C)
  BLOCK(0x801360F0, 7)
    r.addiu(sp, sp, -24);
    r.li(a0, 1);                                      // slot 1 first
    r.lui(v0, hi(gv_pad_buf2));
    r.addiu(v1, v0, lo(gv_pad_buf2));
    r.lui(v0, hi(slot1));
    r.addiu(v0, v0, lo(slot1));
    r.sw(ra, 16, sp);
  BLOCK(0x8013610C, 5)                                // each slot's receive buffer
    r.sw(v1, slot_rec::pad_buf, v0);
    r.addiu(v1, v1, -static_cast<int16_t>(pad_buf_size));
    r.addiu(a0, a0, -1);
    BGEZ(a0, 0x8013610C, r.addiu(v0, v0, -static_cast<int16_t>(slot_rec::size)));
  // ---- pad 1 ----
  PAD_HELD(0x80136120, gv_slots)
  BLOCK(0x801361A8, 5)                                // the new words of pad 1
    r.lui(v1, hi(gv_pad1_held));
    r.lw(v0, lo(gv_pad1_held), v1);
    r.sw(a1, lo(gv_pad1_held), v1);
    r.xor_(v0, v0, a1);
    r.sw(v0, lo(gv_pad1_changed), v1);
  // ---- pad 2 ----
  PAD_HELD(0x801361BC, slot1)
  BLOCK(0x80136244, 6)                                // the new words of pad 2, then the timers
    r.lui(v1, hi(gv_pad2_held));
    r.lw(v0, lo(gv_pad2_held), v1);
    r.sw(a1, lo(gv_pad2_held), v1);
    r.xor_(v0, v0, a1);
    JAL(vibration_timer, r.sw(v0, lo(gv_pad2_changed), v1));
  BLOCK(0x8013625C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
