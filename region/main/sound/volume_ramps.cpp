// The sound driver's per-tick volume ramps, run by the sequencer's tick:
//
//   0x801265E8  one value of a linear ramp: a0 = end e, a1 = start s, a2 = length n, a3 =
//               steps still to go k (low bytes); v0 = (e + (s - e) x k / n) & 0xFF, the
//               product signed, the quotient truncating (n = 0: the processor's quotient,
//               -1 or +1). Leaf.
//   0x80126644  a0 = track (low byte): steps the ramps of one track. Nothing while
//               snd_track_rec.ramp_on is 0. A running track-volume ramp (any non-zero flag)
//               whose header volume differs from its target writes the next value (the
//               target once no step is left) and applies it with the track-volume setter;
//               then each channel 0..15 whose entry volume differs from its target and
//               whose ramp flag is 1 the same way, applied with the channel-volume routine.
//               gv_snd_state.work_seq / work_chan point at the header and at the channel
//               entry (work_chan re-read after every call). A tick that writes nothing ends
//               the group: the 160-byte ramp block is cleared row by row, a pending
//               ramp_stop is cleared and carried out (track stop, mode 1), ramp_on := 0.
//               Frame 48: s0..s6 at sp+16..40, ra +44. s0 track record, s1 gv_snd_state,
//               s2 track, s3 volumes written, s4 channel, s5 record + channel, s6 = 1.
//   0x80126964  the master-volume fade step: a fade-in at step s of n sets the main volume
//               to s x fade_in_level / n on both sides, a fade-out (after it, at the step it
//               left) to (n - s) x fade_out_l / n and (n - s) x fade_out_r / n; each counts
//               gv_snd_fade_step up and, when it finds the step at n, sets it back to 0 and
//               ends its fade without a write. Frame 24: s0 = gv_snd_state at sp+16, ra +20.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/volume_steps.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace st = snd_state_rec;
namespace tr = snd_track_rec;
constexpr uint32_t tracks = gv_snd_tracks;
constexpr uint32_t fade_step = gv_snd_fade_step;
constexpr int16_t chan_volume = snd_seq_chan_rec::volume;

// Ramp stepper blocks.
constexpr uint32_t ramps_exit = 0x80126868;
constexpr uint32_t channels = 0x80126728, channel_loop = 0x8012673C, channel_next = 0x801267DC;
constexpr uint32_t track_at_target = 0x80126704;
constexpr uint32_t channel_at_target = 0x801267B4;
constexpr uint32_t clear_row = 0x8012680C, clear_byte = 0x80126818, group_off = 0x80126864;
// Fade step blocks.
constexpr uint32_t fade_out_test = 0x80126A08, fade_in_step = 0x801269B0;
constexpr uint32_t fade_out_step = 0x80126A40, fade_exit = 0x80126ADC;

// A ramp's row fields from its flag's offset.
constexpr int16_t ramp_target = tr::ramp_row, ramp_left = 2 * tr::ramp_row, ramp_len = 3 * tr::ramp_row,
                  ramp_from = 4 * tr::ramp_row;
}  // namespace

// Blocks at B (6), B + 0x18 (6) and B + 0x30 (4) of a ramp with steps left in v0 (its flag at
// ON from REC; the volume at offset VOL of the address in gv_snd_state's word WORK): with
// steps left the next value (0x801265E8) and one step less, else the target; both go on at
// B + 0x40, where the volume is applied.
#define RAMP_STEP_BLOCKS(B, rec, on, work, vol)                         \
  BLOCK((B), 6)                                                         \
    r.lbu(a0, (on) + ramp_target, rec);                                 \
    r.lbu(a1, (on) + ramp_from, rec);                                   \
    r.lbu(a2, (on) + ramp_len, rec);                                    \
    r.move(a3, v0);                                                     \
    JAL(rg_snd_voice_ramps, r.nop());                                   \
  BLOCK((B) + 0x18, 6)                                                  \
    r.lw(v1, work, s1);                                                 \
    r.lbu(a0, (on) + ramp_left, rec);                                   \
    r.sb(v0, vol, v1);                                                  \
    r.addiu(a0, a0, -1);                                                \
    J((B) + 0x40, r.sb(a0, (on) + ramp_left, rec));                     \
  BLOCK((B) + 0x30, 4)                                                  \
    r.lw(v1, work, s1);                                                 \
    r.lbu(v0, (on) + ramp_target, rec);                                 \
    r.nop();                                                            \
    r.sb(v0, vol, v1);

// ---- one value of a linear ramp ----
PSX_ROUTINE(801265E8)
  BLOCK(0x801265E8, 11)
    r.andi(a0, a0, 0xFF);
    r.andi(a1, a1, 0xFF);
    r.andi(a2, a2, 0xFF);
    r.andi(a3, a3, 0xFF);
    r.subu(v0, a1, a0);
    r.mult(v0, a3);                                   // (s - e) x k
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x8012660C, v0, a2)                   // ... / n
  BLOCK(0x80126630, 5)
    r.mflo(v0);
    r.addu(v0, a0, v0);
    r.andi(v0, v0, 0xFF);
    JR(ra, r.nop());
PSX_END

// ---- the ramps of one track ----
PSX_ROUTINE(80126644)
  BLOCK(0x80126644, 20)
    r.addiu(sp, sp, -48);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, ra);
    r.andi(s2, a0, 0xFF);
    track_offset(r, v0, s2);
    r.lui(at, hi(tracks));
    r.addiu(at, at, lo(tracks));
    r.addu(s0, v0, at);
    r.lbu(v0, tr::ramp_on, s0);
    r.nop();
    BEQ(v0, zero, ramps_exit, r.move(s3, zero));      // no group: nothing
  // ---- the track volume ----
  BLOCK(0x80126694, 4)
    r.lbu(v0, tr::vol_ramp_on, s0);
    r.lui(s1, hi(gv_snd_state));
    BEQ(v0, zero, channels, r.addiu(s1, s1, lo(gv_snd_state)));
  BLOCK(0x801266A4, 8)
    r.lw(v1, tr::seq_data, s0);
    r.nop();
    r.sw(v1, st::work_seq, s1);
    r.lbu(v0, snd_seq_words::volume, v1);
    r.lbu(a0, tr::vol_ramp_target, s0);
    r.nop();
    BEQ(v0, a0, channels, r.nop());                   // at its target: left alone
  BLOCK(0x801266C4, 4)
    r.lbu(v0, tr::vol_ramp_left, s0);
    r.nop();
    BEQ(v0, zero, track_at_target, r.nop());
  RAMP_STEP_BLOCKS(0x801266D4, s0, tr::vol_ramp_on, st::work_seq, snd_seq_words::volume)
  BLOCK(0x80126714, 5)                                // applied to the channels and voices
    r.lw(v0, st::work_seq, s1);
    r.move(a0, s2);
    r.lbu(a1, snd_seq_words::volume, v0);
    JAL(rg_snd_track_volume, r.addiu(s3, s3, 1));
  // ---- the channel volumes ----
  BLOCK(0x80126728, 5)
    r.lw(v0, tr::seq_data, s0);
    r.move(s4, zero);
    r.li(s6, 1);
    r.addiu(v0, v0, snd_seq_words::channels);
    r.sw(v0, st::work_chan, s1);
  BLOCK(0x8012673C, 8)                                // channel s4: at its target?
    r.lw(v1, st::work_chan, s1);
    r.nop();
    r.lbu(v0, chan_volume, v1);
    r.addu(v1, s0, s4);
    r.lbu(v1, tr::ch_ramp_target, v1);
    r.nop();
    BEQ(v0, v1, channel_next, r.nop());
  BLOCK(0x8012675C, 5)                                // only a flag of 1 runs
    r.addu(v0, s0, s4);
    r.lbu(v0, tr::ch_ramp_on, v0);
    r.nop();
    BNE(v0, s6, channel_next, r.nop());
  BLOCK(0x80126770, 5)
    r.addu(s5, s0, s4);
    r.lbu(v0, tr::ch_ramp_left, s5);
    r.nop();
    BEQ(v0, zero, channel_at_target, r.nop());
  RAMP_STEP_BLOCKS(0x80126784, s5, tr::ch_ramp_on, st::work_chan, chan_volume)
  BLOCK(0x801267C4, 5)                                // applied to the entry and its voices
    r.lw(v0, st::work_chan, s1);
    r.move(a0, s2);
    r.lbu(a2, chan_volume, v0);
    JAL(rg_snd_channel_volume, r.move(a1, s4));
  BLOCK(0x801267D8, 1)
    r.addiu(s3, s3, 1);
  BLOCK(0x801267DC, 8)                                // the next entry, read afresh
    r.lw(v0, st::work_chan, s1);
    r.addiu(s4, s4, 1);
    r.andi(s4, s4, 0xFF);
    r.addiu(v0, v0, snd_seq_chan_rec::size);
    r.sw(v0, st::work_chan, s1);
    r.sltiu(v0, s4, snd_channel_count);
    BNE(v0, zero, channel_loop, r.nop());
  BLOCK(0x801267FC, 2)                                // something written: the group runs on
    BNE(s3, zero, ramps_exit, r.nop());
  // ---- the group has ended ----
  BLOCK(0x80126804, 2)
    r.move(a0, zero);                                 // row
    r.li(a2, tr::ramp_row);
  BLOCK(0x8012680C, 3)
    r.sll(a1, a0, 4);
    r.addu(a1, s0, a1);
    r.move(v1, zero);                                 // byte of the row
  BLOCK(0x80126818, 6)
    r.addu(v0, a1, v1);
    r.sb(zero, tr::ch_ramp_on, v0);
    r.addiu(v1, v1, 1);
    r.andi(v1, v1, 0xFF);
    BNE(v1, a2, clear_byte, r.nop());
  BLOCK(0x80126830, 5)
    r.addiu(a0, a0, 1);
    r.andi(a0, a0, 0xFF);
    r.sltiu(v0, a0, snd_ramp_rows);
    BNE(v0, zero, clear_row, r.nop());
  BLOCK(0x80126844, 4)
    r.lbu(v0, tr::ramp_stop, s0);
    r.nop();
    BEQ(v0, zero, group_off, r.nop());
  BLOCK(0x80126854, 4)                                // the stop asked for: mode 1
    r.sb(zero, tr::ramp_stop, s0);
    r.move(a0, s2);
    JAL(rg_snd_track_stop, r.li(a1, 1));
  BLOCK(0x80126864, 1)
    r.sb(zero, tr::ramp_on, s0);
  BLOCK(0x80126868, 10)
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, ra);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the master-volume fade ----
PSX_ROUTINE(80126964)
  BLOCK(0x80126964, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_snd_state));
    r.addiu(s0, s0, lo(gv_snd_state));
    r.sw(ra, 20, sp);
    r.lbu(v0, st::fade_in, s0);
    r.nop();
    BEQ(v0, zero, fade_out_test, r.nop());
  BLOCK(0x80126988, 6)                                // fade-in: step s of n
    r.lui(v1, hi(fade_step));
    r.lbu(v1, lo(fade_step), v1);
    r.lhu(v0, st::fade_len, s0);
    r.nop();
    BNE(v1, v0, fade_in_step, r.nop());
  BLOCK(0x801269A0, 4)                                // at n: the fade-in ends, nothing written
    r.lui(at, hi(fade_step));
    r.sb(zero, lo(fade_step), at);
    J(fade_out_test, r.sb(zero, st::fade_in, s0));
  BLOCK(0x801269B0, 11)
    r.lhu(a0, st::fade_in_level, s0);
    r.nop();
    r.mult(v1, a0);                                   // s x level
    r.lui(at, hi(fade_step));
    r.addiu(v1, v1, 1);
    r.sb(v1, lo(fade_step), at);
    r.mflo(a0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x801269D4, a0, v0)                   // ... / n
  BLOCK(0x801269F8, 4)
    r.mflo(a0);
    r.andi(a0, a0, 0xFF);
    JAL(rg_snd_master_volume, r.move(a1, a0));
  BLOCK(0x80126A08, 4)
    r.lbu(v0, st::fade_out, s0);
    r.nop();
    BEQ(v0, zero, fade_exit, r.nop());
  BLOCK(0x80126A18, 6)                                // fade-out: step s of n, as left
    r.lui(v1, hi(fade_step));
    r.lbu(v1, lo(fade_step), v1);
    r.lhu(v0, st::fade_len, s0);
    r.nop();
    BNE(v1, v0, fade_out_step, r.nop());
  BLOCK(0x80126A30, 4)                                // at n: the fade-out ends
    r.lui(at, hi(fade_step));
    r.sb(zero, lo(fade_step), at);
    J(fade_exit, r.sb(zero, st::fade_out, s0));
  BLOCK(0x80126A40, 9)
    r.lhu(a1, st::fade_out_l, s0);
    r.subu(a0, v0, v1);                               // k = n - s
    r.mult(a0, a1);
    r.lhu(a2, st::fade_out_r, s0);
    r.mflo(a1);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80126A5C, a1, v0)                   // left = k x l / n
  BLOCK(0x80126A80, 9)
    r.mflo(a1);
    r.nop();
    r.nop();
    r.mult(a0, a2);
    r.mflo(a2);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80126A9C, a2, v0)                   // right = k x r / n
  BLOCK(0x80126AC0, 7)
    r.mflo(a2);
    r.lui(at, hi(fade_step));
    r.addiu(v1, v1, 1);
    r.sb(v1, lo(fade_step), at);
    r.andi(a0, a1, 0xFF);
    JAL(rg_snd_master_volume, r.andi(a1, a2, 0xFF));
  BLOCK(0x80126ADC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
