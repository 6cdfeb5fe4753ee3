// Guest sequences the sequencer's routines share, written once (the object code of each
// routine is the same as with the instructions in line): the track record of the event
// handlers' a0, whose low byte is the track index, and a step of its read_pos.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

namespace region_seq {
using namespace psx;

// a0 := a0 & 0xFF; rec := gv_snd_tracks + 288 a0 (v0 scratch). Seven instructions.
PSX_INLINE void handler_track(Cpu& r, Reg rec) {
    r.andi(a0, a0, 0xFF);
    region_sound::track_record(r, rec, a0, v0);
}

// v0 := the read_pos of the track in rec + n, to be stored back. Three instructions.
PSX_INLINE void read_pos_plus(Cpu& r, Reg rec, int16_t n) {
    r.lw(v0, region::snd_track_rec::read_pos, rec);
    r.nop();
    r.addiu(v0, v0, n);
}

}  // namespace region_seq
