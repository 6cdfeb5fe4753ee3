// The sound driver's voice volumes:
//
//   0x801263DC  a0 = voice (low byte): refreshes both volume registers of the voice. Its
//               channel entry (gv_snd_state.work_chan) is entry snd_voice_rec.channel of
//               the owner track's sequence header, or, for a bank-table note (bank_chan 1),
//               of the channel table of the bank the track holds now (its header into
//               gv_snd_cur_bank; the table offset at header +32 added untested); the entry's
//               effective volume becomes snd_voice_rec.chan_vol, then the left and the right
//               register of the voice get the value 0x80126540 gives for side 0 and side 1
//               (gv_spu_regs read for each write). Frame 32: s0 voice at sp+16, s1 +20
//               (102 x voice, then 16 x voice), ra +24.
//   0x80126540  a0 = voice, a1 = side (low bytes): v0 = the register value of that side,
//               sign-extended: level = ((chan x prog x note x tone) >> 14) x pan >> 7, the
//               products signed and 32 bits wide, pan the halfword at record +48 + 2 x side;
//               with a volume mode the value is ((level << 16) >> 23) | mode << 8. Leaf.
//   0x80126AEC  a0 = track, a1 = channel (signed halves), a2 = volume: the channel entry's
//               volume := a2, its effective volume := (header volume x (s16) a2) >> 7; then
//               every voice 0..23 sounding a channel note (state 1, bank_chan 0) of the
//               track's current bank, of that track and channel, is refreshed. Frame 40:
//               s0..s4 at sp+16..32, ra +36; s0 voice, s1 track, s2 channel, s3 288 x
//               track, s4 the voice's record.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/volume_steps.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace st = snd_state_rec;
namespace tr = snd_track_rec;
namespace vr = snd_voice_rec;
constexpr uint32_t voices = gv_snd_voices, tracks = gv_snd_tracks;
constexpr uint32_t work_seq = gv_snd_state + st::work_seq, work_chan = gv_snd_state + st::work_chan;
constexpr uint32_t bank_hdr = gv_snd_banks + snd_bank_slot_rec::hdr;
constexpr uint32_t refresh_bank_note = 0x80126464, refresh_set = 0x801264D4;
constexpr uint32_t value_plain = 0x801265DC;
constexpr uint32_t voices_next = 0x80126C08, voices_test = 0x80126C10, voices_loop = 0x80126BA4;

// The halfword `field` of the record whose offset in a table at `base` is in `index`, into rt
// (the table address and the field folded into the load's offset).
PSX_INLINE void load_indexed_half(Cpu& r, Reg rt, uint32_t base, int16_t field, Reg index) {
    r.lui(at, hi(base + field));
    r.addu(at, at, index);
    r.lhu(rt, lo(base + field), at);
}
// gv_snd_state.work_chan := rs (a store through at).
PSX_INLINE void store_work_chan(Cpu& r, Reg rs) {
    r.lui(at, hi(work_chan));
    r.sw(rs, lo(work_chan), at);
}
}  // namespace

// ---- refresh one voice ----
PSX_ROUTINE(801263DC)
  BLOCK(0x801263DC, 16)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.andi(s0, a0, 0xFF);
    r.sw(s1, 20, sp);
    voice_offset(r, s1, s0, v0);
    r.sw(ra, 24, sp);
    load_indexed_half(r, v0, voices, vr::bank_chan, s1);
    r.nop();
    BNE(v0, zero, refresh_bank_note, r.lui(at, hi(voices + vr::track)));
  BLOCK(0x8012641C, 18)                               // a channel note: the sequence header's entry
    r.addu(at, at, s1);
    r.lhu(v1, lo(voices + vr::track), at);
    r.nop();
    track_offset(r, v0, v1);
    r.lui(at, hi(tracks + tr::seq_data));
    r.addu(at, at, v0);
    r.lw(v0, lo(tracks + tr::seq_data), at);
    load_indexed_half(r, v1, voices, vr::channel, s1);
    r.addiu(v0, v0, snd_seq_words::channels);
    r.sll(v1, v1, 4);
    r.addu(v0, v0, v1);
    r.lui(at, hi(work_chan));
    J(refresh_set, r.sw(v0, lo(work_chan), at));
  BLOCK(0x80126464, 28)                               // a bank-table note: the bank's table entry
    r.addu(at, at, s1);
    r.lhu(v1, lo(voices + vr::track), at);
    r.nop();
    track_offset(r, v0, v1);
    r.lui(at, hi(tracks + tr::bank));
    r.addu(at, at, v0);
    r.lbu(v0, lo(tracks + tr::bank), at);
    r.nop();
    r.sll(v1, v0, 1);                                 // 12 x the track's bank id
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(at, hi(bank_hdr));
    r.addu(at, at, v1);
    r.lw(a0, lo(bank_hdr), at);
    r.lui(at, hi(gv_snd_cur_bank));
    r.sw(a0, lo(gv_snd_cur_bank), at);
    r.lw(v0, snd_seq_words::bank_chan_table, a0);
    load_indexed_half(r, v1, voices, vr::channel, s1);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, snd_seq_words::channels);
    r.sll(v1, v1, 4);
    r.addu(v0, v0, v1);
    store_work_chan(r, v0);
  BLOCK(0x801264D4, 10)                               // the entry's effective volume, then side 0
    r.lui(v0, hi(work_chan));
    r.lw(v0, lo(work_chan), v0);
    r.nop();
    r.lbu(v0, snd_seq_chan_rec::eff_volume, v0);
    r.lui(at, hi(voices + vr::chan_vol));
    r.addu(at, at, s1);
    r.sh(v0, lo(voices + vr::chan_vol), at);
    r.move(a0, s0);
    JAL(rg_snd_voice_volume, r.move(a1, zero));
  BLOCK(0x801264FC, 8)                                // the left register; then side 1
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.sll(s1, s0, 4);
    r.addu(v1, v1, s1);
    r.sh(v0, spu_reg::v_vol_l, v1);
    r.move(a0, s0);
    JAL(rg_snd_voice_volume, r.li(a1, 1));
  BLOCK(0x8012651C, 9)                                // the right register
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.lw(ra, 24, sp);
    r.addu(v1, v1, s1);
    r.sh(v0, spu_reg::v_vol_r, v1);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the register value of one side ----
PSX_ROUTINE(80126540)
  BLOCK(0x80126540, 35)
    r.andi(a0, a0, 0xFF);
    voice_offset(r, v0, a0, v1);
    r.lui(at, hi(voices));
    r.addiu(at, at, lo(voices));
    r.addu(a0, v0, at);                               // the record
    r.lhu(v0, vr::chan_vol, a0);
    r.lhu(v1, vr::prog_vol, a0);
    r.nop();
    r.mult(v0, v1);
    r.lhu(v1, vr::note_vol, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(v1, v0);
    r.lhu(v1, vr::tone_vol, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(v1, v0);                                   // the four factors
    r.andi(a1, a1, 0xFF);
    r.sll(a1, a1, 1);
    r.addu(a1, a0, a1);
    r.lhu(v1, vr::pan_l, a1);                         // the side's pan
    r.mflo(v0);
    r.sra(v0, v0, 14);
    r.nop();
    r.mult(v0, v1);
    r.lhu(v1, vr::vol_mode, a0);
    r.mflo(v0);
    BEQ(v1, zero, value_plain, r.sra(v0, v0, 7));     // level; no mode: the value
  BLOCK(0x801265CC, 4)                                // the mode byte above level >> 7
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 23);
    r.sll(v1, v1, 8);
    r.or_(v0, v0, v1);
  BLOCK(0x801265DC, 3)
    r.sll(v0, v0, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END

// ---- apply a channel volume ----
PSX_ROUTINE(80126AEC)
  BLOCK(0x80126AEC, 46)
    r.addiu(sp, sp, -40);
    r.save(16, s0, s1, s2, s3, s4, ra);
    sign_extend_half(r, s1, a0);                      // track
    sign_extend_half(r, s2, a1);                      // channel
    track_offset(r, s3, s1);
    r.lui(at, hi(tracks + tr::seq_data));
    r.addu(at, at, s3);
    r.lw(v0, lo(tracks + tr::seq_data), at);
    r.lui(at, hi(work_seq));
    r.sw(v0, lo(work_seq), at);
    r.sll(v1, s2, 4);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, snd_seq_words::channels);
    store_work_chan(r, v0);
    r.lui(v0, hi(work_chan));                         // the entry's volume
    r.lw(v0, lo(work_chan), v0);
    r.nop();
    r.sb(a2, snd_seq_chan_rec::volume, v0);
    r.lui(v0, hi(work_seq));                          // its effective volume
    r.lw(v0, lo(work_seq), v0);
    r.nop();
    r.lbu(v0, snd_seq_words::volume, v0);
    sign_extend_half(r, v1, a2);
    r.mult(v0, v1);
    r.mflo(v0);
    r.sra(v0, v0, 7);
    r.lui(v1, hi(work_chan));
    r.lw(v1, lo(work_chan), v1);
    r.nop();
    r.sb(v0, snd_seq_chan_rec::eff_volume, v1);
    r.move(s0, zero);                                 // voice 0
    r.lui(s4, hi(voices));
    r.addiu(s4, s4, lo(voices));
    J(voices_test, r.nop());
  BLOCK(0x80126BA4, 4)                                // voice s0 sounds a note ...
    r.lhu(v0, vr::state, s4);
    r.li(v1, 1);
    BNE(v0, v1, voices_next, r.nop());
  BLOCK(0x80126BB4, 4)                                // ... of a channel ...
    r.lhu(v0, vr::bank_chan, s4);
    r.nop();
    BNE(v0, zero, voices_next, r.nop());
  BLOCK(0x80126BC4, 7)                                // ... of the track's current bank ...
    r.lhu(v0, vr::bank, s4);
    r.lui(at, hi(tracks + tr::bank));
    r.addu(at, at, s3);
    r.lbu(v1, lo(tracks + tr::bank), at);
    r.nop();
    BNE(v0, v1, voices_next, r.nop());
  BLOCK(0x80126BE0, 4)                                // ... of the track ...
    r.lhu(v0, vr::track, s4);
    r.nop();
    BNE(v0, s1, voices_next, r.nop());
  BLOCK(0x80126BF0, 4)                                // ... and of the channel
    r.lhu(v0, vr::channel, s4);
    r.nop();
    BNE(v0, s2, voices_next, r.nop());
  BLOCK(0x80126C00, 2)
    JAL(rg_snd_voice_refresh, r.move(a0, s0));
  BLOCK(0x80126C08, 2)
    r.addiu(s0, s0, 1);
    r.addiu(s4, s4, vr::size);
  BLOCK(0x80126C10, 3)
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, voices_loop, r.nop());
  BLOCK(0x80126C1C, 8)
    r.restore(16, s0, s1, s2, s3, s4, ra);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
