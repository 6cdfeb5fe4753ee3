// The sound driver's sequence tracks (gv_snd_tracks, 24 snd_track_rec): the open
// (0x801277FC), the close (0x80127A30) and the start (0x801285BC). Leaves without a frame.
//
// Open, a0 = bank id, a1 = the sequence (snd_seq_hdr, then its event data): refused (-1,
// nothing written) for a misaligned sequence, a0 & 0xFF80 non-zero or a wrong magic word.
// The track is the first one that neither a sequence nor an effect holds (the word at +36
// masked with 0x00FF00FF is 0), else the first effect track whose data has ended and that
// owns no held voice (snd_voice_rec.track = t with snd_voice_rec.hold = 1); none, or a free
// bank slot: -1 with the track as it was. The record is filled as music (fx_active and
// one_shot 0, in_use 1, delta 0, seq_data, read_pos 272 and the first event's status, data
// bytes and running status, the bank), gv_snd_cur_seq := the sequence; each channel entry's
// eff_volume := (header volume x channel volume) >> 8; resolution and tempo from the header.
// v0 = the track. playing, paused, stopped and ended stay as they were.
//
// Close, a0 = track: -1 while it plays; else in_use and fx_active := 0, v0 = 0.
// Start, a0 = track: gv_snd_cur_bank := the header of the track's bank slot before any
// test; refused (-1) when the track is not open (in_use 1), its bank has no music block
// (0xFFFFFFFF at header +16) or its slot is not registered (in_use 1); else playing := 1 and
// paused := 0, v0 = 1; stopped := 0 last on every exit. A track number outside 0..23 (a0
// taken as passed) is refused by both with -1 before any record is touched.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "track_record.h"

using namespace psx;
using namespace region;
using region_sound::track_record;

namespace {
constexpr uint32_t open_fail = 0x801279D0, open_taken = 0x801278E8;
constexpr uint32_t pass2 = 0x80127860, pass2_next = 0x801278D0;
constexpr uint32_t held_next = 0x801278B8;
constexpr int16_t in_use_word = snd_track_rec::in_use;   // in_use at +36, fx_active at +38
static_assert(snd_track_rec::fx_active == snd_track_rec::in_use + 2);
constexpr uint32_t start_refused = 0x80128648, start_return = 0x8012864C;
}  // namespace


// ---- open ----
PSX_ROUTINE(801277FC)
  BLOCK(0x801277FC, 3)
    r.andi(v0, a1, 3);
    BNE(v0, zero, open_fail, r.andi(v0, a0, 0xFF80));
  BLOCK(0x80127808, 2)
    BNE(v0, zero, open_fail, r.lui(v1, snd_seq_magic >> 16));
  BLOCK(0x80127810, 4)
    r.lw(v0, snd_seq_hdr::magic, a1);
    r.ori(v1, v1, snd_seq_magic & 0xFFFF);
    BNE(v0, v1, open_fail, r.move(a2, zero));
  BLOCK(0x80127820, 4)                                // first pass: a record nobody holds
    r.lui(a3, hi(gv_snd_tracks));
    r.addiu(a3, a3, lo(gv_snd_tracks));
    r.lui(t0, 0x00FF);
    r.ori(t0, t0, 0x00FF);
  BLOCK(0x80127830, 5)
    r.lw(v0, in_use_word, a3);
    r.nop();
    r.and_(v0, v0, t0);
    BEQ(v0, zero, open_taken, r.nop());
  BLOCK(0x80127844, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_track_count);
    BNE(v0, zero, 0x80127830, r.addiu(a3, a3, snd_track_rec::size));
  BLOCK(0x80127854, 3)                                // second pass: an ended effect
    r.move(a2, zero);
    r.lui(a3, hi(gv_snd_tracks));
    r.addiu(a3, a3, lo(gv_snd_tracks));
  BLOCK(0x80127860, 4)
    r.lbu(v0, snd_track_rec::in_use, a3);
    r.nop();
    BNE(v0, zero, pass2_next, r.nop());
  BLOCK(0x80127870, 4)
    r.lbu(v0, snd_track_rec::fx_active, a3);
    r.nop();
    BEQ(v0, zero, pass2_next, r.nop());
  BLOCK(0x80127880, 4)
    r.lbu(v0, snd_track_rec::ended, a3);
    r.nop();
    BEQ(v0, zero, pass2_next, r.move(t1, zero));
  BLOCK(0x80127890, 2)                                // ... owning no held voice
    r.lui(t2, hi(gv_snd_voices));
    r.addiu(t2, t2, lo(gv_snd_voices));
  BLOCK(0x80127898, 4)
    r.lhu(v0, snd_voice_rec::track, t2);
    r.nop();
    BNE(v0, a2, held_next, r.nop());
  BLOCK(0x801278A8, 4)
    r.lhu(v0, snd_voice_rec::hold, t2);
    r.addiu(v1, zero, 1);
    BEQ(v0, v1, pass2_next, r.nop());
  BLOCK(0x801278B8, 4)
    r.addiu(t1, t1, 1);
    r.slti(v0, t1, snd_voice_count);
    BNE(v0, zero, 0x80127898, r.addiu(t2, t2, snd_voice_rec::size));
  BLOCK(0x801278C8, 2)
    J(open_taken, r.nop());
  BLOCK(0x801278D0, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_track_count);
    BNE(v0, zero, pass2, r.addiu(a3, a3, snd_track_rec::size));
  BLOCK(0x801278E0, 2)                                // no track
    J(open_fail, r.nop());
  BLOCK(0x801278E8, 10)                               // track a2 at a3: the bank registered?
    r.andi(v1, a0, 0xFFFF);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.lui(t0, hi(gv_snd_banks));
    r.addu(v0, v0, t0);
    r.lw(v0, lo(gv_snd_banks + snd_bank_slot_rec::in_use), v0);
    r.nop();
    BEQ(v0, zero, open_fail, r.nop());
  BLOCK(0x80127910, 29)                               // the record, as music
    r.sb(zero, snd_track_rec::fx_active, a3);
    r.sb(zero, snd_track_rec::one_shot, a3);
    r.lui(at, hi(gv_snd_cur_seq));
    r.sw(a1, lo(gv_snd_cur_seq), at);
    r.addiu(v0, zero, 1);
    r.sb(v0, snd_track_rec::in_use, a3);
    r.sw(zero, snd_track_rec::delta, a3);
    r.sw(a1, snd_track_rec::seq_data, a3);
    r.addiu(v0, zero, snd_track_rec::first_event);
    r.sw(v0, snd_track_rec::read_pos, a3);
    r.lui(v0, hi(gv_snd_cur_seq));                    // the first event's bytes
    r.lw(v0, lo(gv_snd_cur_seq), v0);
    r.lw(t0, snd_track_rec::read_pos, a3);
    r.nop();
    r.addu(v0, v0, t0);
    r.lbu(t0, 0, v0);
    r.nop();
    r.sb(t0, snd_track_rec::status, a3);
    r.lbu(t1, 1, v0);
    r.nop();
    r.sb(t1, snd_track_rec::data1, a3);
    r.sb(a0, snd_track_rec::bank, a3);
    r.sb(t0, snd_track_rec::run_status, a3);
    r.lbu(t1, 2, v0);
    r.nop();
    r.sb(t1, snd_track_rec::data2, a3);
    r.lbu(t0, snd_seq_hdr::volume, a1);
    r.move(t1, zero);
    r.addiu(t2, a1, snd_seq_hdr::channels);
  BLOCK(0x80127984, 10)                               // each channel's effective volume
    r.lbu(v0, snd_seq_chan_rec::volume, t2);
    r.nop();
    r.mult(t0, v0);
    r.mflo(v0);
    r.addiu(t1, t1, 1);
    r.sra(v0, v0, 8);
    r.sb(v0, snd_seq_chan_rec::eff_volume, t2);
    r.slti(v1, t1, snd_channel_count);
    BNE(v1, zero, 0x80127984, r.addiu(t2, t2, snd_seq_chan_rec::size));
  BLOCK(0x801279AC, 9)
    r.lhu(v0, snd_seq_hdr::resolution, a1);
    r.nop();
    r.sh(v0, snd_track_rec::resolution, a3);
    r.lhu(v0, snd_seq_hdr::tempo, a1);
    r.nop();
    r.sh(v0, snd_track_rec::tempo, a3);
    r.sll(v0, a2, 16);
    JR(ra, r.sra(v0, v0, 16));
  BLOCK(0x801279D0, 2)
    JR(ra, r.addiu(v0, zero, -1));
PSX_END

// ---- close ----
PSX_ROUTINE(80127A30)
  BLOCK(0x80127A30, 3)
    r.sltiu(v0, a0, snd_track_count);
    BEQ(v0, zero, 0x80127A70, r.sll(v0, a0, 3));
  BLOCK(0x80127A3C, 9)
    track_record(r, v1, v0);
    r.lbu(v0, snd_track_rec::playing, v1);
    r.nop();
    BNE(v0, zero, 0x80127A70, r.nop());
  BLOCK(0x80127A60, 4)
    r.sb(zero, snd_track_rec::in_use, v1);
    r.sb(zero, snd_track_rec::fx_active, v1);
    JR(ra, r.move(v0, zero));
  BLOCK(0x80127A70, 2)
    JR(ra, r.addiu(v0, zero, -1));
PSX_END

// ---- start ----
PSX_ROUTINE(801285BC)
  BLOCK(0x801285BC, 3)
    r.sltiu(v0, a0, snd_track_count);
    BEQ(v0, zero, start_return, r.addiu(t0, zero, -1));   // t0: the result
  BLOCK(0x801285C8, 21)
    r.sll(v0, a0, 3);
    track_record(r, a1, v0);
    r.lbu(v0, snd_track_rec::bank, a1);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(a2, hi(gv_snd_banks));
    r.addiu(a2, a2, lo(gv_snd_banks));
    r.addu(a2, v1, a2);
    r.lw(a3, snd_bank_slot_rec::hdr, a2);
    r.lui(at, hi(gv_snd_cur_bank));
    r.sw(a3, lo(gv_snd_cur_bank), at);                // before any test
    r.lbu(v0, snd_track_rec::in_use, a1);
    r.addiu(v1, zero, 1);
    BNE(v0, v1, start_refused, r.nop());
  BLOCK(0x8012861C, 4)
    r.lw(v0, snd_bank_hdr::music_block, a3);
    r.addiu(t1, zero, -1);
    BEQ(v0, t1, start_refused, r.nop());
  BLOCK(0x8012862C, 4)
    r.lw(v0, snd_bank_slot_rec::in_use, a2);
    r.nop();
    BNE(v0, v1, start_refused, r.nop());
  BLOCK(0x8012863C, 3)
    r.sb(v1, snd_track_rec::playing, a1);
    r.sb(zero, snd_track_rec::paused, a1);
    r.addiu(t0, zero, 1);
  BLOCK(0x80128648, 1)
    r.sw(zero, snd_track_rec::stopped, a1);
  BLOCK(0x8012864C, 2)
    JR(ra, r.move(v0, t0));
PSX_END
