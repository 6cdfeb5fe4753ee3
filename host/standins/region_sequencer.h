// Stand-in for the one routine of the region program's sound sequencer that no module carries
// yet: the per-voice update 0x80122970 that the tick calls after writing the key words, a no-op
// while no loaded module exports its pc (its call is in the host's call record).
#pragma once

#include "host/core/host.h"

namespace psxhost {

void install_region_sequencer(Host& h);

}  // namespace psxhost
