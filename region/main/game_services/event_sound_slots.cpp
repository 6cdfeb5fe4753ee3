// The timed event sound slots: three s16 slots at gv_event_slots (a wait counting up to 0,
// or the track of the sound the slot plays), the level gv_event_level and the level step
// gv_event_step (gp-relative).
//
//   0x80110378  reset: slot i := NOT (60 i) (-1, -61, -121), level := 0, step := 0. A leaf.
//   0x801103D0  stop: for each slot s >= 0, in slot order, 0x80128D7C with s | 0x8000
//               sign-extended (cut at once), then 0x80129034 (s, 4096, 4096). Changes no
//               slot. Frame of 32 bytes: s0 at sp+16 (slot index), s1 at sp+20 (slot
//               address), s2 at sp+24 (4096), ra at sp+28.
//   0x80110460  step := a0 (halfword). A leaf.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t slots = gp_rel(gv_event_slots);
}  // namespace

PSX_ROUTINE(80110378)
  BLOCK(0x80110378, 2)
    r.move(a0, zero);                                   // i
    r.addiu(a1, gp, slots);
  BLOCK(0x80110380, 9)
    r.sll(v0, a0, 4);                                   // 60 i
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.nor(v0, zero, v0);
    r.sh(v0, 0, a1);
    r.addiu(a0, a0, 1);
    r.slti(v1, a0, event_slot_count);
    BNE(v1, zero, 0x80110380, r.addiu(a1, a1, 2));
  BLOCK(0x801103A4, 3)
    r.sh(zero, gp_rel(gv_event_level), gp);
    JR(ra, r.sh(zero, gp_rel(gv_event_step), gp));
PSX_END

PSX_ROUTINE(801103D0)
  BLOCK(0x801103D0, 8)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, s2, ra);
    r.move(s0, zero);
    r.addiu(s1, gp, slots);
    r.li(s2, snd_factor_full);
  BLOCK(0x801103F0, 4)
    r.lh(v0, 0, s1);
    r.nop();
    BLTZ(v0, 0x80110418, r.addiu(a0, v0, -0x8000));     // a wait: nothing plays
  BLOCK(0x80110400, 2)
    JAL(rg_snd_fx_stop, r.nop());                       // cut at once
  BLOCK(0x80110408, 4)
    r.lh(a0, 0, s1);
    r.move(a1, s2);
    JAL(rg_snd_fx_set_volume, r.move(a2, s2));              // volumes back to full
  BLOCK(0x80110418, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, event_slot_count);
    BNE(v0, zero, 0x801103F0, r.addiu(s1, s1, 2));
  BLOCK(0x80110428, 6)
    r.restore(16, s0, s1, s2, ra);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80110460)
  BLOCK(0x80110460, 2)
    JR(ra, r.sh(a0, gp_rel(gv_event_step), gp));
PSX_END
