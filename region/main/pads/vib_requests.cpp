// The vibration requests (guest 0x80117DA4, 0x80117DF4, 0x80117E0C, 0x80117E24): the clear
// and the three setters of gv_vib_level, which the vibration levels (0x80112FD4) turn into
// actuator bytes. Leaf routines without a frame; a request replaces the one before outright.
//
//   0x80117DA4 for port 0, then port 1: pulse, rumble and strength := 0; v0 = gp+530 (the
//              last rumble timer's address). No routine of the program calls it.
//   0x80117DF4 a0 = port (bit 0 only), a1 = frames: the pulse timer := a1; v0 = gp+520.
//   0x80117E0C a0 = port (bit 0 only), a1 = frames: the rumble timer := a1; v0 = gp+528.
//   0x80117E24 a0 = port, its low 16 bits as s16 and not masked, a1 = strength: the
//              halfword at gp+524 + 2 a0 := a1; v0 = gp+524. The players only pass 0 and 1.
#include "psx_routine.h"
#include "guest/region/pads.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t pulses = gp_rel(gv_vib_level + vib_level::pulse),
                  strengths = gp_rel(gv_vib_level + vib_level::strength),
                  rumbles = gp_rel(gv_vib_level + vib_level::rumble);
}  // namespace

PSX_ROUTINE(80117DA4)
  BLOCK(0x80117DA4, 1)
    r.move(v1, zero);
  BLOCK(0x80117DA8, 14)                                 // port v1
    r.sll(a0, v1, 1);
    r.addiu(v0, gp, pulses);
    r.addu(v0, a0, v0);
    r.sh(zero, 0, v0);
    r.addiu(v0, gp, rumbles);
    r.addu(v0, a0, v0);
    r.sh(zero, 0, v0);
    r.addiu(a1, gp, strengths);
    r.addu(a0, a0, a1);
    r.sh(zero, 0, a0);
    r.addiu(v1, v1, 1);
    r.slti(a0, v1, 2);
    BNE(a0, zero, 0x80117DA8, r.nop());
  BLOCK(0x80117DE0, 2)
    JR(ra, r.nop());
PSX_END

// A setter of the array at gp + BASE for the port a0 & 1.
#define VIB_SET_MASKED(X, BASE)                             \
  BLOCK(X, 6)                                               \
    r.andi(a0, a0, 1);                                      \
    r.sll(a0, a0, 1);                                       \
    r.addiu(v0, gp, BASE);                                  \
    r.addu(a0, a0, v0);                                     \
    JR(ra, r.sh(a1, 0, a0));

PSX_ROUTINE(80117DF4)
  VIB_SET_MASKED(0x80117DF4, pulses)
PSX_END

PSX_ROUTINE(80117E0C)
  VIB_SET_MASKED(0x80117E0C, rumbles)
PSX_END

PSX_ROUTINE(80117E24)
  BLOCK(0x80117E24, 6)
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 15);                                  // 2 x (s16) a0
    r.addiu(v0, gp, strengths);
    r.addu(a0, a0, v0);
    JR(ra, r.sh(a1, 0, a0));
PSX_END
