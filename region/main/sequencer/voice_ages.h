// What the two voice allocators share, written once: the step of the rotating search to the
// voice after last_voice, and the checks they carry beyond the guest code (a voice outside
// the age order keeps its marker age 0xFFFF; voices_on, which the allocators lower before the
// note start raises it again, stops at 0).
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_seq {
using namespace psx;

constexpr int16_t last_probe = 23;   // the highest last_voice that still grows by one

// The age just read into `age` is the marker of a voice outside the age order.
PSX_INLINE bool outside_age_order(const Cpu& r, Reg age) { return r.get(age) == 0xFFFF; }

// `count` was lowered from 0: it stays 0.
PSX_INLINE void stop_at_zero(Cpu& r, Reg count) {
    if (r.get(count) == 0xFFFFFFFF) r.set(count, 0);
}

}  // namespace region_seq

// v0 := the voice after last_voice (values up to 22 grow by one, 23 and above wrap to 0),
// last_voice read from the state block at STATE. Blocks at B (5), B + 0x14 (2) and
// B + 0x1C (1); the code goes on at B + 0x20.
#define NEXT_AFTER_LAST_VOICE(B, STATE)                                 \
  BLOCK((B), 5)                                                         \
    r.lbu(v1, region::snd_state_rec::last_voice, STATE);                \
    r.nop();                                                            \
    r.sltiu(v0, v1, region_seq::last_probe);                            \
    BEQ(v0, zero, (B) + 0x1C, r.nop());                                 \
  BLOCK((B) + 0x14, 2)                                                  \
    J((B) + 0x20, r.addiu(v0, v1, 1));                                  \
  BLOCK((B) + 0x1C, 1)                  /* 23 and above: voice 0 */     \
    r.move(v0, zero);
