// The sound driver's per-track setters and queries: the tempo setter (0x80128AC4) and
// getter (0x80128B00), the status flags (0x80128B2C) and a channel's program number
// (0x80128BB8). Leaves without a frame. A track number outside 0..23 (a0 taken as passed)
// is refused before its record is touched: the setter writes nothing (v0 = 0), the others
// answer -1.
//
// Setter, a1 = tempo (low 16 bits): stored when at most 960; v0 = 1 stored, 0 not; v1 =
// the record. Getter: v0 = snd_track_rec.tempo sign-extended. Status: playing | paused << 1,
// with the ramp group running 4 when it does not stop the track and ramp_stop << 3, then
// gv_snd_state.fade_in << 4 | fade_out << 5; sign-extended from 16 bits. Program, a1 =
// channel (low 16 bits, signed), a2 = selector (only 0 answered): -1 for another selector, a
// track not open or a channel outside 0..15, else snd_seq_chan_rec.program of the channel's
// entry in the sequence header, -1 when that is 255.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "track_record.h"

using namespace psx;
using namespace region;
using region_sound::track_offset;
using region_sound::track_record;

namespace {
constexpr uint32_t st = gv_snd_state;
static_assert(hi(st) == hi(st + snd_state_rec::fade_out));
}  // namespace


// ---- tempo setter ----
PSX_ROUTINE(80128AC4)
  BLOCK(0x80128AC4, 11)
    r.andi(a1, a1, 0xFFFF);
    r.sltiu(v0, a1, snd_tempo_max + 1);
    r.sltiu(t0, a0, snd_track_count);
    r.and_(v0, v0, t0);                               // a tempo to store on a track 0..23
    track_offset(r, v1, a0);
    r.lui(t0, hi(gv_snd_tracks));
    r.addiu(t0, t0, lo(gv_snd_tracks));
    BEQ(v0, zero, 0x80128AF4, r.addu(v1, v1, t0));
  BLOCK(0x80128AF0, 1)
    r.sh(a1, snd_track_rec::tempo, v1);
  BLOCK(0x80128AF4, 2)
    JR(ra, r.nop());
PSX_END

// ---- tempo getter ----
PSX_ROUTINE(80128B00)
  BLOCK(0x80128B00, 3)
    r.sltiu(v0, a0, snd_track_count);
    BEQ(v0, zero, 0x80128B24, r.addiu(v0, zero, -1));
  BLOCK(0x80128B0C, 6)
    track_offset(r, v1, a0);
    r.lui(v0, hi(gv_snd_tracks + snd_track_rec::tempo));
    r.addu(v1, v1, v0);
    r.lh(v0, lo(gv_snd_tracks + snd_track_rec::tempo), v1);
  BLOCK(0x80128B24, 2)
    JR(ra, r.nop());
PSX_END

// ---- status flags ----
PSX_ROUTINE(80128B2C)
  BLOCK(0x80128B2C, 3)
    r.sltiu(v0, a0, snd_track_count);
    BEQ(v0, zero, 0x80128BA0, r.sll(v0, a0, 3));
  BLOCK(0x80128B38, 12)
    track_record(r, v1, v0);
    r.lbu(a0, snd_track_rec::playing, v1);
    r.lbu(v0, snd_track_rec::paused, v1);
    r.lbu(a1, snd_track_rec::ramp_on, v1);
    r.sll(v0, v0, 1);
    r.or_(a0, a0, v0);
    BEQ(a1, zero, 0x80128B78, r.lbu(a1, snd_track_rec::ramp_stop, v1));
  BLOCK(0x80128B68, 2)                                // the ramp group runs
    BNE(a1, zero, 0x80128B74, r.sll(a1, a1, 3));
  BLOCK(0x80128B70, 1)
    r.ori(a0, a0, 4);                                 // ... and does not stop the track
  BLOCK(0x80128B74, 1)
    r.or_(a0, a0, a1);
  BLOCK(0x80128B78, 10)                               // the master fades
    r.lui(v1, hi(st));
    r.lbu(v0, lo(st + snd_state_rec::fade_in), v1);
    r.lbu(v1, lo(st + snd_state_rec::fade_out), v1);
    r.sll(v0, v0, 4);
    r.or_(a0, a0, v0);
    r.sll(v1, v1, 5);
    r.or_(a0, a0, v1);
    r.sll(v0, a0, 16);
    JR(ra, r.sra(v0, v0, 16));
  BLOCK(0x80128BA0, 2)
    JR(ra, r.addiu(v0, zero, -1));
PSX_END

// ---- a channel's program ----
PSX_ROUTINE(80128BB8)
  BLOCK(0x80128BB8, 3)
    r.andi(a2, a2, 0xFFFF);
    BNE(a2, zero, 0x80128C24, r.sltiu(v0, a0, snd_track_count));
  BLOCK(0x80128BC4, 2)
    BEQ(v0, zero, 0x80128C24, r.sll(v0, a0, 3));
  BLOCK(0x80128BCC, 9)
    track_record(r, v1, v0);
    r.lbu(v0, snd_track_rec::in_use, v1);
    r.nop();
    BEQ(v0, zero, 0x80128C24, r.sll(a1, a1, 16));
  BLOCK(0x80128BF0, 4)
    r.sra(a1, a1, 16);
    r.sltiu(v0, a1, snd_channel_count);               // negative ones too
    BEQ(v0, zero, 0x80128C24, r.sll(a1, a1, 4));
  BLOCK(0x80128C00, 7)
    r.lw(v0, snd_track_rec::seq_data, v1);
    r.nop();
    r.addu(v0, v0, a1);
    r.lbu(v0, snd_seq_hdr::channels + snd_seq_chan_rec::program, v0);
    r.addiu(v1, zero, 255);
    BEQ(v0, v1, 0x80128C24, r.nop());
  BLOCK(0x80128C1C, 2)
    JR(ra, r.nop());
  BLOCK(0x80128C24, 2)
    JR(ra, r.addiu(v0, zero, -1));
PSX_END
