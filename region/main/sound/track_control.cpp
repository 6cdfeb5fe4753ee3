// The sound driver's track volume and track stop, on one music track of gv_snd_tracks.
//
//   0x80127F1C  a0 = track, a1 = volume (s16 each; below 24 and 128, the track open): the
//               sequence header's volume byte := a1, each of its 16 channel entries'
//               eff_volume := (volume x a1) >> 7, then every voice sounding a music note of the
//               track (state 1, the track's bank, bank_chan 0) refreshed by 0x801263DC.
//               v0 = the previous volume byte, or -1 with nothing written. Frame 40: s0 (the
//               previous volume), s1, s2 (the track), s3 (the volume, then the voice), s4 (the
//               track number) at sp+16.., ra at sp+36.
//   0x8012865C  a0 = track, a1 = mode (s16 each): gv_snd_cur_bank := the track's bank header;
//               nothing more unless the track is open, its bank has a music block and is
//               registered. Mode 0 / 1 stop (rewound, stopped; 1 also clears the envelope
//               words of each released voice), mode 2 pauses and releases the notes, mode 3
//               pauses and keeps them; on a paused (not stopped) track 2 and 3 resume it, and
//               2 on a stopped track releases the notes again. Releasing frees each music voice
//               of the track (released, state 0, bend 64, modulation off) and enters it in the
//               track's key-off masks (0x80123FC8), clears the modulation of the 16 channel
//               entries and writes both masks to the key-off registers (0x801232CC(2) between)
//               before emptying them. Frame 48: s0 (voice), s1 (bank slot, then the state block,
//               then the register word's page), s2 (track), s3 (track number), s4 (mode), s5
//               (voice record), s6 (envelope clear) at sp+16.., ra at sp+44.
//   A track number outside 0..23 or a bank byte above 127 is refused before use (-1 for the
//   volume, nothing for the stop). The channel walks keep their own position: a tick between
//   two entries (it moves gv_snd_state.work_chan) no longer leads them into another header.
#include "psx_routine.h"
#include "guest/region/sound.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t state = gv_snd_state;
constexpr int16_t work_seq = snd_state_rec::work_seq, work_chan = snd_state_rec::work_chan;
constexpr uint32_t level_limit = 128, centre_bend = 64, key_off_delay = 2, chan_last = snd_channel_count - 1;
constexpr int16_t voice_size = snd_voice_rec::size;

PSX_INLINE uint32_t peek32(Cpu& r, uint32_t addr) {
    r.hand_over();
    psx_flush_cycles();
    return r.ctx->read32(addr);
}

// The channel entry of the walk's turn (a2 counts 15 down to 0) of the track in `track`: its
// own header's entry, whatever a tick has left in gv_snd_state.work_chan.
PSX_INLINE void own_walk_entry(Cpu& r, Reg dst, Reg track) {
    const uint32_t seq = peek32(r, r.get(track) + snd_track_rec::seq_data);
    r.set(dst, seq + snd_seq_chan_rec::size * (1 + chan_last - r.get(a2)));
}

PSX_INLINE bool track_out_of_range(const Cpu& r, Reg t) { return r.get(t) >= snd_track_count; }
PSX_INLINE bool bank_out_of_range(const Cpu& r) { return r.get(v0) >= snd_bank_slots; }
}  // namespace

// ---- track volume ----
PSX_ROUTINE(80127F1C)
  BLOCK(0x80127F1C, 13)
    r.addiu(sp, sp, -40);
    r.sw(s4, 32, sp);
    r.sll(s4, a0, 16);
    r.sra(s4, s4, 16);                                // t
    r.sw(s3, 28, sp);
    r.sll(s3, a1, 16);
    r.sra(s3, s3, 16);                                // the volume
    r.sw(ra, 36, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.slti(v0, s4, snd_track_count);
    BEQ(v0, zero, 0x80128090, r.sw(s0, 16, sp));
  BLOCK(0x80127F50, 3)
    if (track_out_of_range(r, s4)) GOTO_BLOCK(0x80128090);   // a negative track
    r.slti(v0, s3, level_limit);
    BEQ(v0, zero, 0x80128098, r.sll(v0, s4, 3));
  BLOCK(0x80127F5C, 9)
    r.addu(v0, v0, s4);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(gv_snd_tracks));
    r.addiu(v1, v1, lo(gv_snd_tracks));
    r.addu(s2, v0, v1);                               // the track
    r.lbu(v0, snd_track_rec::in_use, s2);
    r.nop();
    BEQ(v0, zero, 0x801280A0, r.lui(s1, hi(state)));
  BLOCK(0x80127F80, 15)
    r.addiu(s1, s1, lo(state));
    r.lw(v0, snd_track_rec::seq_data, s2);
    r.nop();
    r.sw(v0, work_seq, s1);
    r.lw(v0, work_seq, s1);
    r.nop();
    r.lbu(s0, 0, v0);                                 // the previous volume
    r.lw(v0, work_seq, s1);
    r.nop();
    r.sb(a1, 0, v0);
    r.lw(v0, snd_track_rec::seq_data, s2);
    r.nop();
    r.addiu(v0, v0, snd_seq_chan_rec::size);
    r.sw(v0, work_chan, s1);
    r.li(a2, chan_last);
  BLOCK(0x80127FBC, 13)                               // the 16 channel entries
    r.lw(a0, work_chan, s1);
    own_walk_entry(r, a0, s2);
    r.nop();
    r.lbu(v0, snd_seq_chan_rec::volume, a0);
    r.nop();
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 7);
    r.sb(v0, snd_seq_chan_rec::eff_volume, a0);
    r.lw(v0, work_chan, s1);
    own_walk_entry(r, v0, s2);
    r.addiu(a2, a2, -1);
    r.addiu(v0, v0, snd_seq_chan_rec::size);
    BGEZ(a2, 0x80127FBC, r.sw(v0, work_chan, s1));
  BLOCK(0x80127FF0, 1)
    r.move(s3, zero);                                 // voice v
  BLOCK(0x80127FF4, 12)
    r.sll(v0, s3, 1);
    r.addu(v0, v0, s3);
    r.sll(v1, v0, 4);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 1);
    r.lui(v1, hi(gv_snd_voices));
    r.addiu(v1, v1, lo(gv_snd_voices));
    r.addu(s1, v0, v1);                               // the voice
    r.lhu(v0, snd_voice_rec::state, s1);
    r.li(v1, 1);
    BNE(v0, v1, 0x80128078, r.nop());
  BLOCK(0x80128024, 11)                               // started with the track's bank?
    r.lhu(v0, snd_voice_rec::bank, s1);
    r.sll(v1, s4, 3);
    r.addu(v1, v1, s4);
    r.sll(v1, v1, 5);
    r.lui(a0, hi(gv_snd_tracks));
    r.addiu(a0, a0, lo(gv_snd_tracks));
    r.addu(v1, v1, a0);
    r.lbu(v1, snd_track_rec::bank, v1);
    r.nop();
    BNE(v0, v1, 0x80128078, r.nop());
  BLOCK(0x80128050, 4)                                // a music note ...
    r.lhu(v0, snd_voice_rec::bank_chan, s1);
    r.nop();
    BNE(v0, zero, 0x80128078, r.nop());
  BLOCK(0x80128060, 4)                                // ... of the track
    r.lhu(v0, snd_voice_rec::track, s1);
    r.nop();
    BNE(v0, s4, 0x80128078, r.nop());
  BLOCK(0x80128070, 2)
    JAL(rg_snd_voice_refresh, r.move(a0, s3));
  BLOCK(0x80128078, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, snd_voice_count);
    BNE(v0, zero, 0x80127FF4, r.nop());
  BLOCK(0x80128088, 2)
    J(0x801280A8, r.move(v0, s0));
  BLOCK(0x80128090, 2)                                // refused
    J(0x801280A8, r.li(v0, 0xFFFFFFFF));
  BLOCK(0x80128098, 2)
    J(0x801280A8, r.li(v0, 0xFFFFFFFF));
  BLOCK(0x801280A0, 2)
    J(0x801280A8, r.li(v0, 0xFFFFFFFF));
  BLOCK(0x801280A8, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Mode 0 or 1 (D: the envelope flag for the release): rewound to the first event, not
// playing, stopped, not paused, no repeat count; then the release.
#define STOP_TRACK(D)                                           \
    r.li(v0, snd_track_rec::first_event);                       \
    r.sw(v0, snd_track_rec::read_pos, s2);                      \
    r.sb(zero, snd_track_rec::playing, s2);                     \
    r.li(v0, 1);                                                \
    r.sw(v0, snd_track_rec::stopped, s2);                       \
    r.sb(zero, snd_track_rec::paused, s2);                      \
    r.sb(zero, snd_track_rec::repeat_count, s2);                \
    J(0x80128804, D);

// Playing again (the toggle on a track that was paused, not stopped), then the return.
#define PLAY_TRACK()                                            \
    r.li(v0, 1);                                                \
    r.sb(v0, snd_track_rec::playing, s2);                       \
    J(0x801288F4, r.sb(zero, snd_track_rec::paused, s2));

// Not playing and stopped? v0 = stopped, v1 = 1.
#define STOPPED_TEST(target, delay)                             \
    r.lw(v0, snd_track_rec::stopped, s2);                       \
    r.li(v1, 1);                                                \
    BEQ(v0, v1, target, delay);

// ---- track stop and pause ----
PSX_ROUTINE(8012865C)
  BLOCK(0x8012865C, 34)
    r.addiu(sp, sp, -48);
    r.sw(s3, 28, sp);
    r.sll(s3, a0, 16);
    r.sra(s3, s3, 16);                                // t
    r.sw(s4, 32, sp);
    r.sll(s4, a1, 16);
    r.sra(s4, s4, 16);                                // mode
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sll(v0, s3, 3);
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(gv_snd_tracks));
    r.addiu(v1, v1, lo(gv_snd_tracks));
    r.addu(s2, v0, v1);                               // the track
    if (track_out_of_range(r, s3)) GOTO_BLOCK(0x801288F4);
    r.lbu(v0, snd_track_rec::bank, s2);
    if (bank_out_of_range(r)) GOTO_BLOCK(0x801288F4);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(v0, hi(gv_snd_banks));
    r.addiu(v0, v0, lo(gv_snd_banks));
    r.addu(s1, v1, v0);                               // its bank slot
    r.lw(v0, snd_bank_slot_rec::hdr, s1);
    r.lui(at, hi(gv_snd_cur_bank));
    r.sw(v0, lo(gv_snd_cur_bank), at);
    r.lbu(v1, snd_track_rec::in_use, s2);
    r.li(a0, 1);
    BNE(v1, a0, 0x801288F4, r.nop());                 // not open
  BLOCK(0x801286E4, 7)
    r.lui(v0, hi(gv_snd_cur_bank));
    r.lw(v0, lo(gv_snd_cur_bank), v0);
    r.nop();
    r.lw(v1, 16, v0);                                 // the bank's music block
    r.li(v0, 0xFFFFFFFF);
    BEQ(v1, v0, 0x801288F4, r.nop());
  BLOCK(0x80128700, 4)
    r.lw(v1, snd_bank_slot_rec::in_use, s1);
    r.li(v0, 1);
    BNE(v1, v0, 0x801288F4, r.nop());
  BLOCK(0x80128710, 2)                                // by the mode
    BEQ(s4, zero, 0x80128738, r.li(v0, 1));
  BLOCK(0x80128718, 2)
    BEQ(s4, v0, 0x8012875C, r.li(v0, 2));
  BLOCK(0x80128720, 2)
    BEQ(s4, v0, 0x80128780, r.li(v0, 3));
  BLOCK(0x80128728, 2)
    BEQ(s4, v0, 0x801287C4, r.nop());
  BLOCK(0x80128730, 2)                                // another mode: nothing
    J(0x801288F4, r.nop());
  BLOCK(0x80128738, 9)                                // 0: stop
    STOP_TRACK(r.move(s6, zero))
  BLOCK(0x8012875C, 9)                                // 1: stop, envelopes cleared
    STOP_TRACK(r.li(s6, 1))
  BLOCK(0x80128780, 4)                                // 2: pause releasing the notes
    r.lbu(v0, snd_track_rec::playing, s2);
    r.nop();
    BEQ(v0, zero, 0x801287A4, r.nop());
  BLOCK(0x80128790, 5)
    r.sb(zero, snd_track_rec::playing, s2);
    r.li(v0, 1);
    r.sb(v0, snd_track_rec::paused, s2);
    J(0x80128804, r.move(s6, zero));
  BLOCK(0x801287A4, 4)
    STOPPED_TEST(0x80128804, r.move(s6, zero))        // stopped: the notes released again
  BLOCK(0x801287B4, 4)
    PLAY_TRACK()
  BLOCK(0x801287C4, 4)                                // 3: pause keeping the notes
    r.lbu(v0, snd_track_rec::playing, s2);
    r.nop();
    BEQ(v0, zero, 0x801287E4, r.nop());
  BLOCK(0x801287D4, 4)
    r.sb(zero, snd_track_rec::playing, s2);
    r.li(v0, 1);
    J(0x801288F4, r.sb(v0, snd_track_rec::paused, s2));
  BLOCK(0x801287E4, 4)
    STOPPED_TEST(0x801288F4, r.nop())
  BLOCK(0x801287F4, 4)
    PLAY_TRACK()
  BLOCK(0x80128804, 3)                                // the release
    r.move(s0, zero);
    r.lui(s5, hi(gv_snd_voices));
    r.addiu(s5, s5, lo(gv_snd_voices));
  BLOCK(0x80128810, 4)
    r.lhu(v0, snd_voice_rec::track, s5);
    r.nop();
    BNE(v0, s3, 0x80128874, r.nop());
  BLOCK(0x80128820, 4)
    r.lhu(v0, snd_voice_rec::bank_chan, s5);
    r.nop();
    BNE(v0, zero, 0x80128874, r.li(v0, 1));           // an effect's note: kept
  BLOCK(0x80128830, 9)
    r.sh(v0, snd_voice_rec::released, s5);
    r.sh(zero, snd_voice_rec::state, s5);
    r.li(v0, centre_bend);
    r.sh(v0, snd_voice_rec::bend, s5);
    r.sh(zero, snd_voice_rec::mod_on, s5);
    r.sh(zero, snd_voice_rec::mod_depth, s5);
    r.andi(a0, s3, 0xFF);
    JAL(rg_seq_key_off, r.move(a1, s0));
  BLOCK(0x80128854, 2)
    BEQ(s6, zero, 0x80128874, r.sll(v1, s0, 4));
  BLOCK(0x8012885C, 6)                                // mode 1: envelope words 0
    r.lui(v0, hi(gv_spu_regs));
    r.lw(v0, lo(gv_spu_regs), v0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, spu_reg::v_adsr_lo, v0);
    r.sh(zero, spu_reg::v_adsr_hi, v0);
  BLOCK(0x80128874, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x80128810, r.addiu(s5, s5, voice_size));
  BLOCK(0x80128884, 6)                                // the channels' modulation off
    r.lw(v0, snd_track_rec::seq_data, s2);
    r.lui(s1, hi(state));
    r.addiu(s1, s1, lo(state));
    r.addiu(v0, v0, snd_seq_chan_rec::size);
    r.sw(v0, work_chan, s1);
    r.li(a2, chan_last);
  BLOCK(0x8012889C, 8)
    r.lw(v1, work_chan, s1);
    own_walk_entry(r, v1, s2);
    r.nop();
    r.sb(zero, snd_seq_chan_rec::modulation, v1);
    r.lw(v0, work_chan, s1);
    own_walk_entry(r, v0, s2);
    r.addiu(a2, a2, -1);
    r.addiu(v0, v0, snd_seq_chan_rec::size);
    BGEZ(a2, 0x8012889C, r.sw(v0, work_chan, s1));
  BLOCK(0x801288BC, 8)                                // both key-off masks to the chip
    r.lui(s1, hi(gv_spu_regs));
    r.lw(v0, lo(gv_spu_regs), s1);
    r.lhu(v1, snd_track_rec::key_off_lo, s2);
    r.nop();
    r.sh(v1, spu_reg::key_off_lo, v0);
    r.li(a0, key_off_delay);
    JAL(rg_seq_delay, r.nop());
  BLOCK(0x801288DC, 6)
    r.lw(v0, lo(gv_spu_regs), s1);
    r.lhu(v1, snd_track_rec::key_off_hi, s2);
    r.nop();
    r.sh(v1, spu_reg::key_off_hi, v0);
    r.sh(zero, snd_track_rec::key_off_hi, s2);
    r.sh(zero, snd_track_rec::key_off_lo, s2);
  BLOCK(0x801288F4, 10)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
