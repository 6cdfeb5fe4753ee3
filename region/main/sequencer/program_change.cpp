// The program change (0x801246C0, event 0xCn, two bytes): a0 = track (low byte). On a music
// track (one_shot 0) the channel record at work_chan (the sequencer's gv_seq_chan, set by the
// event filter) takes the event's program byte (read_pos + 1, also under running status) as
// its program, unchecked, and its bend and hold go back to 64; an effect's program change
// changes nothing. read_pos + 2 in both. No frame, no calls; no voice touched.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::handler_track;
using region_seq::read_pos_plus;

namespace {
namespace T = snd_track_rec;
namespace C = snd_seq_chan_rec;
constexpr uint32_t work_chan = gv_snd_state + snd_state_rec::work_chan;
constexpr uint32_t centre = 64;
constexpr int16_t event_length = 2;
}  // namespace

PSX_ROUTINE(801246C0)
  BLOCK(0x801246C0, 11)
    handler_track(r, a1);
    r.lbu(v0, T::one_shot, a1);
    r.nop();
    BNE(v0, zero, 0x8012471C, r.nop());               // an effect's: nothing
  BLOCK(0x801246EC, 12)
    r.lui(v0, hi(gv_snd_cur_seq));
    r.lw(v0, lo(gv_snd_cur_seq), v0);
    r.lw(v1, T::read_pos, a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lbu(v1, 1, v0);                                 // the program
    r.lui(v0, hi(work_chan));
    r.lw(v0, lo(work_chan), v0);
    r.li(t0, centre);
    r.sb(v1, C::program, v0);
    r.sb(t0, C::bend, v0);
    r.sb(t0, C::hold, v0);
  BLOCK(0x8012471C, 5)
    read_pos_plus(r, a1, event_length);
    JR(ra, r.sw(v0, T::read_pos, a1));
PSX_END
