// The two meta events the tick handles, a0 = track (low byte) for both; no frames, no calls.
//
//   0x8012459C  end of track (0xFF 0x2F): an effect (one_shot set) is marked ended, in order
//               ended := 1, delta := 0, one_shot, pitch_dirty, vol_dirty, fx_params and
//               fx_reverb := 0, its record kept (fx_active) until the clean-up frees it; a music
//               track goes back to its first event (read_pos 272) and stops (playing 0). Then
//               every voice of the track (snd_voice_rec.track = the index) from a plain note
//               (bank_chan 0) loses its vibrato (mod_on 0) and bend (64); no voice is keyed off.
//               Last, run_status := status. The tick reads no delta time after it.
//   0x80124674  tempo (0xFF 0x51 lo hi): read from snd_track_rec.seq_data + read_pos (not from
//               the data word); read_pos + 4, then tempo := lo | hi << 8.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::handler_track;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
constexpr uint32_t centre = 64, tempo_length = 4;
}  // namespace

// ---- end of track ----
PSX_ROUTINE(8012459C)
  BLOCK(0x8012459C, 11)
    handler_track(r, a1);
    r.lbu(v0, T::one_shot, a1);
    r.nop();
    BEQ(v0, zero, 0x801245E8, r.li(v0, 1));
  BLOCK(0x801245C8, 8)                                // an effect: ended
    r.sb(v0, T::ended, a1);
    r.sw(zero, T::delta, a1);
    r.sb(zero, T::one_shot, a1);
    r.sb(zero, T::pitch_dirty, a1);
    r.sb(zero, T::vol_dirty, a1);
    r.sb(zero, T::fx_params, a1);
    J(0x801245F4, r.sb(zero, T::fx_reverb, a1));
  BLOCK(0x801245E8, 3)                                // music: rewound and stopped
    r.li(v0, T::first_event);
    r.sw(v0, T::read_pos, a1);
    r.sb(zero, T::playing, a1);
  BLOCK(0x801245F4, 4)                                // the track's plain notes
    r.move(a2, zero);
    r.lui(a3, hi(gv_snd_voices));
    r.addiu(a3, a3, lo(gv_snd_voices));
    r.li(t0, centre);
  BLOCK(0x80124604, 4)
    r.lhu(v0, V::track, a3);
    r.nop();
    BNE(v0, a0, 0x8012462C, r.nop());
  BLOCK(0x80124614, 4)
    r.lhu(v0, V::bank_chan, a3);
    r.nop();
    BNE(v0, zero, 0x8012462C, r.nop());               // an extended note: kept
  BLOCK(0x80124624, 2)
    r.sh(zero, V::mod_on, a3);
    r.sh(t0, V::bend, a3);
  BLOCK(0x8012462C, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80124604, r.addiu(a3, a3, V::size));
  BLOCK(0x8012463C, 3)
    r.lbu(v0, T::status, a1);
    JR(ra, r.sb(v0, T::run_status, a1));
PSX_END

// ---- tempo ----
PSX_ROUTINE(80124674)
  BLOCK(0x80124674, 19)
    handler_track(r, a1);
    r.lw(v0, T::seq_data, a1);
    r.lw(v1, T::read_pos, a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lbu(a2, 2, v0);                                 // low byte
    r.lbu(v0, 3, v0);                                 // high byte
    r.addiu(v1, v1, tempo_length);
    r.sw(v1, T::read_pos, a1);
    r.sll(v0, v0, 8);
    r.or_(v0, a2, v0);
    JR(ra, r.sh(v0, T::tempo, a1));
PSX_END
