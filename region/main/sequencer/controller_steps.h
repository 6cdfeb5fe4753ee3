// Guest sequences the controller handlers share, written once (the object code of each
// routine is the same as with the instructions in line).
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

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

namespace region_seq {

// rec := gv_snd_voices + 102 x the voice counter in rs (v0, v1 scratch). Eight instructions.
PSX_INLINE void voice_at(Cpu& r, Reg rec, Reg rs) {
    region_sound::voice_offset(r, v1, rs, v0);
    r.lui(rec, hi(region::gv_snd_voices));
    r.addiu(rec, rec, lo(region::gv_snd_voices));
    r.addu(rec, rec, v1);
}

// ev := the event's address, gv_snd_cur_seq + read_pos of the record in `rec` (v0, v1
// scratch). Five instructions.
PSX_INLINE void event_address(Cpu& r, Reg ev, Reg rec) {
    r.lw(v0, region::snd_track_rec::read_pos, rec);
    r.lui(v1, hi(region::gv_snd_cur_seq));
    r.lw(v1, lo(region::gv_snd_cur_seq), v1);
    r.nop();
    r.addu(ev, v1, v0);
}

}  // namespace region_seq

// A voice test block: the voice's halfword F (record in REC) against REG, else NEXT. Four
// instructions.
#define SEQ_VOICE_TEST(F, REC, REG, NEXT)                       \
    r.lhu(v0, F, REC);                                          \
    r.nop();                                                    \
    BNE(v0, REG, NEXT, r.nop());

// The voice loop's step at B: counter + 1, again while (s16) counter < 24. Six instructions.
#define SEQ_VOICE_NEXT(B, CNT, LOOP)                            \
  BLOCK((B), 6)                                                 \
    r.addiu(CNT, CNT, 1);                                       \
    r.sll(v0, CNT, 16);                                         \
    r.sra(v0, v0, 16);                                          \
    r.slti(v0, v0, region::snd_voice_count);                    \
    BNE(v0, zero, LOOP, r.nop());

// The handler's end at B: read_pos of REC + N, return. Six instructions.
#define SEQ_LEAF_END(B, REC, N)                                 \
  BLOCK((B), 6)                                                 \
    region_seq::advance_read_pos(r, REC, N);                    \
    JR(ra, r.nop());
