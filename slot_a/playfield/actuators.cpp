// The actuator pulses of the two controller slots: the pulse starter (0x8013E874), which the
// player's collision step runs on a hit, and the pulse timer (0x8013E8D0), which the pad
// decoder runs as its last step of every frame. Both are leaves without a frame.
//
// A pulse lives in the slot record: slot_rec.motor[m] holds the level the controller driver
// sends, slot_rec.motor_time[m] the frames it has left. The starter, given a0 = slot,
// a1 = motor, a2 = level, a3 = frames, answers 0 and stores nothing while the slot's
// vibration gate is 0; otherwise it answers 1 and, for motor 0 or 1, stores the level's low
// byte and the frames' low halfword (a new pulse replaces a running one); any other motor
// stores nothing. v1 is left at the slot's address.
//
// The timer, for slot 0 then slot 1 (a0 = the slot, a1 = its index): a closed gate clears
// both levels and leaves the times; else each motor's time (s16) above 0 counts down by one,
// and a time at 0 or below clears its level. A pulse of n frames so lasts n calls.
#include "psx_routine.h"
#include "guest/playfield/records.h"

using namespace psx;

namespace {
constexpr int16_t motor0 = slot_rec::motor;
constexpr int16_t motor1 = slot_rec::motor + 1;
constexpr int16_t time0 = slot_rec::motor_time;
constexpr int16_t time1 = slot_rec::motor_time + 2;
}  // namespace

PSX_ROUTINE(8013E874)
  BLOCK(0x8013E874, 10)
    r.sll(v0, a0, 3);                                 // 56 * slot
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(gv_slots));
    r.addiu(v1, v1, lo(gv_slots));
    r.addu(v1, v0, v1);
    r.lh(v0, slot_rec::vibration, v1);
    r.nop();
    BEQ(v0, zero, 0x8013E8C8, r.nop());               // gate closed: answer 0
  BLOCK(0x8013E89C, 2)
    BEQ(a1, zero, 0x8013E8B4, r.li(v0, 1));
  BLOCK(0x8013E8A4, 2)
    BEQ(a1, v0, 0x8013E8C0, r.nop());
  BLOCK(0x8013E8AC, 2)                                // any other motor: nothing
    J(0x8013E8C8, r.nop());
  BLOCK(0x8013E8B4, 3)
    r.sb(a2, motor0, v1);
    J(0x8013E8C8, r.sh(a3, time0, v1));
  BLOCK(0x8013E8C0, 2)
    r.sb(a2, motor1, v1);
    r.sh(a3, time1, v1);
  BLOCK(0x8013E8C8, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013E8D0)
  BLOCK(0x8013E8D0, 3)
    r.lui(a0, hi(gv_slots));
    r.addiu(a0, a0, lo(gv_slots));
    r.move(a1, zero);
  BLOCK(0x8013E8DC, 4)                                // each slot
    r.lh(v0, slot_rec::vibration, a0);
    r.nop();
    BEQ(v0, zero, 0x8013E920, r.nop());
  BLOCK(0x8013E8EC, 4)                                // motor 0
    r.lh(v0, time0, a0);
    r.nop();
    BLEZ(v0, 0x8013E904, r.addiu(v0, v0, -1));
  BLOCK(0x8013E8FC, 2)
    J(0x8013E908, r.sh(v0, time0, a0));
  BLOCK(0x8013E904, 1)
    r.sb(zero, motor0, a0);
  BLOCK(0x8013E908, 4)                                // motor 1
    r.lh(v0, time1, a0);
    r.nop();
    BLEZ(v0, 0x8013E924, r.addiu(v0, v0, -1));
  BLOCK(0x8013E918, 2)
    J(0x8013E928, r.sh(v0, time1, a0));
  BLOCK(0x8013E920, 1)                                // gate closed: both levels cleared
    r.sb(zero, motor0, a0);
  BLOCK(0x8013E924, 1)
    r.sb(zero, motor1, a0);
  BLOCK(0x8013E928, 4)
    r.addiu(a1, a1, 1);
    r.slti(v1, a1, slot_count);
    BNE(v1, zero, 0x8013E8DC, r.addiu(a0, a0, slot_rec::size));
  BLOCK(0x8013E938, 2)
    JR(ra, r.nop());
PSX_END
