// The record addresses the sound driver's routines compute, written once: a track record's
// offset 288 t and its address in gv_snd_tracks (also from t << 3 set by the caller, often
// in a branch's delay slot), and a voice record's offset 102 v in gv_snd_voices.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_sound {
using namespace psx;

// rd := 288 x rs, the offset of track rs's snd_track_rec in gv_snd_tracks ((8 rs + rs) << 5).
PSX_INLINE void track_offset(Cpu& r, Reg rd, Reg rs) {
    r.sll(rd, rs, 3);
    r.addu(rd, rd, rs);
    r.sll(rd, rd, 5);
}

// rec := gv_snd_tracks + the offset in off. Three instructions.
PSX_INLINE void track_at_offset(Cpu& r, Reg rec, Reg off) {
    r.lui(rec, hi(region::gv_snd_tracks));
    r.addiu(rec, rec, lo(region::gv_snd_tracks));
    r.addu(rec, off, rec);
}

// rd := gv_snd_tracks + 288 x rs (tmp is scratch). Six instructions.
PSX_INLINE void track_record(Cpu& r, Reg rd, Reg rs, Reg tmp) {
    track_offset(r, tmp, rs);
    track_at_offset(r, rd, tmp);
}

// rec := gv_snd_tracks + a0 x 288, from tmp = a0 << 3: (tmp + a0) << 5 is a0 x 288. Five
// instructions.
PSX_INLINE void track_record(Cpu& r, Reg rec, Reg tmp) {
    r.addu(tmp, tmp, a0);
    r.sll(tmp, tmp, 5);
    track_at_offset(r, rec, tmp);
}

// rd := 102 x rs, the offset of voice rs's snd_voice_rec in gv_snd_voices (tmp is scratch).
PSX_INLINE void voice_offset(Cpu& r, Reg rd, Reg rs, Reg tmp) {
    r.sll(rd, rs, 1);
    r.addu(rd, rd, rs);
    r.sll(tmp, rd, 4);
    r.addu(rd, rd, tmp);
    r.sll(rd, rd, 1);
}
}  // namespace region_sound
