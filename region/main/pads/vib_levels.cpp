// The vibration levels (guest 0x80112FD4), once per frame from the frame routines: the
// requests of gv_vib_level into the actuator bytes of the pads. A leaf without a frame.
//
// For player n = 0, then 1, only when gv_options & gv_vib_option_mask[n] is not 0 (else the
// player's timers stand still): k = the record's port (s16 +0x786); human = ((s16)
// gv_ctrl_flags >> n) & 0x4000; kind = ((s16) gv_ctrl_flags >> 2k) & 0x300; the actuator
// record is gv_pad_actuators + 8k.
//   kind 0x100 (extended pad): a running pulse (timer not 0) sets byte +2 := 1 for a human
//              and counts down; the rumble step; byte +3 := the strength's low byte for a
//              human; the strength := 0.
//   kind 0x200 (plain pad): level = 192 while a pulse runs (counted down), else 0; the rumble
//              step; a human's level gets the strength added (16 bits); the strength := 0;
//              class = (s16) level >> 5, at most 7; for a human with a class, byte +2 := the
//              pattern byte gv_vib_pattern_table[8 class + ((gv_frame_count >> 1) & 7)].
//   other      nothing.
// The rumble step: while the rumble timer is not 0, v = timer + 128 (255 from 256 on, as
// s16) raises the strength (s16) to v, and the timer counts down.
// All stores of the words are halfwords. t3 = n, t7 = 0x80145FD8 (the records), t5 = gp+520
// (the pulse timers), t2 = gp+524 (the strengths), t4 = 0x8016A0C0, t6 = 0x8012EA84;
// t1 = the port's pulse timer (its rumble timer at +8), a1 its strength, t0 its actuator
// record, a3 = human.
#include "psx_routine.h"
#include "guest/region/pads.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t options = gp_rel(gv_options), masks = gp_rel(gv_vib_option_mask), ctrl = gp_rel(gv_ctrl_flags),
                  frames = gp_rel(gv_frame_count), pulses = gp_rel(gv_vib_level + vib_level::pulse),
                  strengths = gp_rel(gv_vib_level + vib_level::strength);
constexpr int16_t rumble = vib_level::rumble - vib_level::pulse;   // from the pulse timer
constexpr int16_t port = region_player_rec::port;
constexpr uint32_t players = 0x80145FD8;
constexpr uint32_t next_player = 0x801131B8;
}  // namespace

// The rumble step from S (t1, a1 as above), 17 instructions in six blocks.
#define RUMBLE(S)                                               \
  BLOCK((S), 4)                                                 \
    r.lhu(v0, rumble, t1);                                      \
    r.nop();                                                    \
    BEQ(v0, zero, (S) + 68, r.addiu(v1, v0, vib_rumble_floor)); \
  BLOCK((S) + 16, 5)                                            \
    r.sll(v1, v1, 16);                                          \
    r.sra(v1, v1, 16);                                          \
    r.slti(a2, v1, vib_level_max + 1);                          \
    BNE(a2, zero, (S) + 40, r.nop());                           \
  BLOCK((S) + 36, 1)                                            \
    r.li(v1, vib_level_max);                                    \
  BLOCK((S) + 40, 5)                                            \
    r.lh(a2, 0, a1);                                            \
    r.nop();                                                    \
    r.slt(a2, a2, v1);                                          \
    BEQ(a2, zero, (S) + 64, r.addiu(v0, v0, -1));               \
  BLOCK((S) + 60, 1)                                            \
    r.sh(v1, 0, a1);                    /* the rumble's floor */ \
  BLOCK((S) + 64, 1)                                            \
    r.sh(v0, rumble, t1);

PSX_ROUTINE(80112FD4)
  BLOCK(0x80112FD4, 9)
    r.move(t3, zero);
    r.la(t7, players);
    r.addiu(t5, gp, pulses);
    r.addiu(t2, gp, strengths);
    r.la(t4, gv_pad_actuators);
    r.la(t6, gv_vib_pattern_table);
  BLOCK(0x80112FF8, 8)                                  // player n
    r.sll(v0, t3, 2);
    r.addu(v0, v0, gp);
    r.lw(v1, masks, v0);
    r.lw(v0, options, gp);
    r.nop();
    r.and_(v0, v0, v1);
    BEQ(v0, zero, next_player, r.sll(v1, t3, 2));
  BLOCK(0x80113018, 19)                                 // its port, whether a human plays, the kind
    r.addu(v1, v1, t3);
    r.sll(v0, t3, 8);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 3);                                   // 2088 n
    r.addu(v0, v0, t7);
    r.lh(t0, port, v0);
    r.lh(v1, ctrl, gp);
    r.sll(a0, t0, 1);
    r.srav(a3, v1, t3);
    r.andi(a3, a3, ctrl_human0);
    r.srav(v1, v1, a0);
    r.andi(v1, v1, ctrl_kinds);
    r.sll(t0, t0, 3);
    r.addu(t0, t0, t4);
    r.addu(t1, a0, t5);
    r.addu(a1, a0, t2);
    r.li(v0, ctrl_extended);
    BNE(v1, v0, 0x801130E8, r.nop());
  BLOCK(0x80113064, 4)                                  // an extended pad: the pulse
    r.lhu(v0, 0, t1);
    r.nop();
    BEQ(v0, zero, 0x80113088, r.nop());
  BLOCK(0x80113074, 2)
    BEQ(a3, zero, 0x80113080, r.li(v1, 1));
  BLOCK(0x8011307C, 1)
    r.sb(v1, pad_act::first, t0);
  BLOCK(0x80113080, 2)
    r.addiu(v0, v0, -1);
    r.sh(v0, 0, t1);
  RUMBLE(0x80113088)
  BLOCK(0x801130CC, 2)                                  // the strength, to a human's pad
    BEQ(a3, zero, 0x801130E0, r.nop());
  BLOCK(0x801130D4, 3)
    r.lhu(v0, 0, a1);
    r.nop();
    r.sb(v0, pad_act::second, t0);
  BLOCK(0x801130E0, 2)
    J(next_player, r.sh(zero, 0, a1));
  BLOCK(0x801130E8, 3)
    r.li(v0, ctrl_plain);
    BNE(v1, v0, next_player, r.move(t8, zero));
  BLOCK(0x801130F4, 4)                                  // a plain pad: the pulse's level
    r.lhu(v0, 0, t1);
    r.nop();
    BEQ(v0, zero, 0x80113110, r.nop());
  BLOCK(0x80113104, 3)
    r.li(t8, vib_pulse_level);
    r.addiu(v0, v0, -1);
    r.sh(v0, 0, t1);
  RUMBLE(0x80113110)
  BLOCK(0x80113154, 2)
    BEQ(a3, zero, 0x80113168, r.nop());
  BLOCK(0x8011315C, 3)
    r.lhu(v0, 0, a1);
    r.nop();
    r.addu(t8, t8, v0);
  BLOCK(0x80113168, 6)                                  // the strength class
    r.sh(zero, 0, a1);
    r.sll(v0, t8, 16);
    r.sra(v0, v0, 16 + vib_class_shift);
    r.slti(v1, v0, vib_class_max + 1);
    BNE(v1, zero, 0x80113184, r.nop());
  BLOCK(0x80113180, 1)
    r.li(v0, vib_class_max);
  BLOCK(0x80113184, 2)
    BEQ(a3, zero, next_player, r.nop());
  BLOCK(0x8011318C, 2)
    BEQ(v0, zero, next_player, r.nop());
  BLOCK(0x80113194, 9)                                  // the class's pattern byte of this frame
    r.lhu(v1, frames, gp);
    r.sll(v0, v0, 3);
    r.srl(v1, v1, 1);
    r.andi(v1, v1, 7);
    r.addu(v0, v0, v1);
    r.addu(v0, v0, t6);
    r.lbu(v0, 0, v0);
    r.nop();
    r.sb(v0, pad_act::first, t0);
  BLOCK(0x801131B8, 4)                                  // the next player
    r.addiu(t3, t3, 1);
    r.slti(v0, t3, 2);
    BNE(v0, zero, 0x80112FF8, r.nop());
  BLOCK(0x801131C8, 2)
    JR(ra, r.nop());
PSX_END
