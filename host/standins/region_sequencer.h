// Stand-ins for the region program's sound sequencer (guest code no module carries yet),
// by pc, for the sound driver's tests: what the driver relies on of each routine, over the
// driver's records (guest/region/sound.h). Each is installed only while no loaded module
// exports its pc, and each call is in the host's call record.
//
//   0x801232CC  fixed delay: a0 = n; 768 n turns of a two-instruction loop, as guest time
//   0x80123FC8  a0 = track, a1 = voice (low bytes): the voice's key-off request in the
//               track record (voices from 16 through 0x8012400C)
//   0x8012431C  the effect lookup: a0 = bank id, a1 = program, a2 = tone (bytes); v0 = the
//               tone's event data, 0 when it fails; sets the bank words as the sequencer does
//   0x80124430  effect start: a0..a2 as the lookup; v0 = track 0..23 or -1
//   0x80125F68  frees the ended effect tracks that no voice names any more
//   0x8012459C  a0 = track: end of its data
//   0x80124674  a0 = track: tempo event (the two bytes after the meta type)
//   0x801215B4  the tick: 0x80126E40 (a0 = 1), 0x80125F68, 0x80126644 for each track
//               (a0 = t; the tracks' events are not interpreted), the noise, reverb,
//               key-off (without the delay after it) and key-on words to the chip, both
//               pairs cleared, 0x80122970, 0x80126964, 0x80126E40 (a0 = 0). Its guest
//               calls return to stand-ins at the tick's own resume pcs (0x801215E8,
//               0x80121A28, 0x80121AF0, 0x80121AF8, 0x80121B00); a 16-byte frame below sp
//               keeps the caller's ra.
// 0x80122970 (the voice pass) stands in as a no-op when no module exports it.
#pragma once

#include <cstdint>
#include <memory>

#include "host/core/host.h"

namespace psxhost {

struct RegionSequencer {
    uint64_t delay_turns = 0;          // loop turns of every fixed delay so far
    uint32_t ticks = 0;                // ticks run to their end
};

std::shared_ptr<RegionSequencer> install_region_sequencer(Host& h);

}  // namespace psxhost
