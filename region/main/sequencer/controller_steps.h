// Guest sequences the controller handlers share, written once (the object code of each
// routine is the same as with the instructions in line).
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_seq {
using namespace psx;

// snd_track_rec.read_pos of the record in `rec` += n, through v0. Four instructions.
PSX_INLINE void advance_read_pos(Cpu& r, Reg rec, int16_t n) {
    r.lw(v0, region::snd_track_rec::read_pos, rec);
    r.nop();
    r.addiu(v0, v0, n);
    r.sw(v0, region::snd_track_rec::read_pos, rec);
}

}  // namespace region_seq
