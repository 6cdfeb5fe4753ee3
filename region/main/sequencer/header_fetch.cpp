// The event header fetch (0x80125E98), the first step of every event: a0 = track (low byte).
// The byte at gv_snd_cur_seq (the sequencer's gv_seq_data) + snd_track_rec.read_pos is the
// event's status byte when its bit 7 is set: it becomes the running status and, read again,
// the status. A data byte there means the event omits its status byte: read_pos steps back
// by one and the running status stands for it, so that every handler finds its data bytes at
// read_pos + 1, + 2, + 3 and advances read_pos by the event's full length. The three bytes
// after read_pos go to data1, data2 and data3 (each read with the data word and read_pos
// loaded afresh), whatever the event's length. v0 = 0. No frame, no calls.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::handler_track;

namespace {
namespace T = snd_track_rec;
constexpr uint32_t seq_data = gv_snd_cur_seq;

// rd := the event byte at read_pos + k of the track in a1 (a2 = the data word's page).
PSX_INLINE void event_byte(Cpu& r, Reg rd, int16_t k) {
    r.lw(rd, lo(seq_data), a2);
    r.lw(v1, T::read_pos, a1);
    r.nop();
    r.addu(rd, rd, v1);
    r.lbu(rd, k, rd);
    r.nop();
}
}  // namespace

PSX_ROUTINE(80125E98)
  BLOCK(0x80125E98, 17)
    handler_track(r, a1);
    r.lui(a2, hi(seq_data));
    event_byte(r, v0, 0);
    r.andi(v0, v0, 0x80);
    BEQ(v0, zero, 0x80125F1C, r.nop());
  BLOCK(0x80125EDC, 16)                               // a status byte: the running status ...
    event_byte(r, v0, 0);
    r.sb(v0, T::run_status, a1);
    event_byte(r, v0, 0);
    r.sb(v0, T::status, a1);
    J(0x80125F38, r.nop());
  BLOCK(0x80125F1C, 7)                                // a data byte: the running status stands for it
    r.lw(v0, T::read_pos, a1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, T::read_pos, a1);
    r.lbu(v0, T::run_status, a1);
    r.nop();
    r.sb(v0, T::status, a1);
  BLOCK(0x80125F38, 23)                               // the three data bytes
    event_byte(r, v0, 1);
    r.sb(v0, T::data1, a1);
    event_byte(r, v0, 2);
    r.sb(v0, T::data2, a1);
    event_byte(r, v0, 3);
    r.sb(v0, T::data3, a1);
    JR(ra, r.move(v0, zero));
PSX_END
