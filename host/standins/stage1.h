// A stand-in for the guest routine of setpiece1 that the mode initialisation calls and that
// the module does not carry yet: the control block's animation selector (0x801406F8). It is
// registered only while no loaded module exports its pc, so the module's own routine takes
// over once it is translated.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace psxhost {

// func_801406F8  a0 = n: when seq_ctl_rec.anim (u16) already equals n nothing is written;
//                else anim := n, anim_frame := the first frame of entry n of the table at
//                seq_ctl_rec.anim_table, anim_running := 1, anim_hold := 0 (guest writes in
//                this order). No result.
// Call after loading the modules.
void install_setpiece1_standins(Host& h);

}  // namespace psxhost
