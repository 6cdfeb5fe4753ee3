// Native checks that the actor routines of several modules carry where their guest code would
// lose track of a looping sound or push the count of live actors below 0: written once here,
// used inline inside a block (each leaves the guest instruction stream as it is).
#pragma once

#include <cstdint>

#include "psx_routine.h"
#include "guest/records.h"

namespace shared {
using namespace psx;

// actor_rec.sound of the actor held in `actor` := -1: the record holds no looping-sound
// handle, so a later stop stops no sound that has since been handed to another owner.
PSX_INLINE void drop_sound_handle(Cpu& r, Reg actor) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write8(r.get(actor) + actor_rec::sound, 0xFF);
}

// The handle just loaded into a0 is -1: no sound was started, none is stopped.
PSX_INLINE bool no_sound(const Cpu& r) { return static_cast<int32_t>(r.get(a0)) == -1; }

// The count of live actors (v0, just decremented from the byte loaded) stays at 0 when it
// was 0: a removal with nothing counted leaves nothing to take away.
PSX_INLINE void keep_spawn_count_at_zero(Cpu& r) {
    if (r.get(v0) == 0xFFFFFFFFu) r.set(v0, 0);
}

}  // namespace shared
