// The vibration of a contact with the central object (guest 0x80140794): one controller
// vibration of strength 170 for 6 frames, res_start_vibration(1, 170, 6); v0 as that routine
// leaves it (the caller does not use it). Frame 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t contact_strength = 170;
constexpr uint32_t contact_frames = 6;
}  // namespace

PSX_ROUTINE(80140794, 801407AC)
  BLOCK(0x80140794, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a0, 1);
    r.li(a1, contact_strength);
    JAL(res_start_vibration, r.li(a2, contact_frames));
  BLOCK(0x801407AC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
