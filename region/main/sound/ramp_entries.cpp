// The sound driver's volume ramps of a track and of its channels, which the per-tick stepper
// (0x80126644) moves:
//
//   0x80126890  the ramp set-up, a leaf: a0 = track (signed half), a1 = steps, a2 = channel
//               0..15 or 0xFFFF for the track volume, a3 = target. Writes the ramp's flag 1,
//               target, steps left and length (low bytes), its start volume (the header's
//               track volume or the channel entry's volume, through gv_snd_state.work_seq /
//               work_chan), and snd_track_rec.ramp_on := 1 last; v0 = the start volume.
//               A ramp set up again replaces the running one; ramp_stop is left alone.
//   0x801280C8  a0 = track, a1 = channel (0xFFFF: the track volume), a2 = target, a3 =
//               steps: the ramp on an open track; v0 = its start volume, or -1 for a track
//               not open. Frame 24: ra at sp+16.
//   0x8012891C  a0 = track, a1 = steps (< 256), a2 = target (< 128), signed halves: ramps
//               the track volume up. A track that does not play is set to volume 0 and
//               started first (a start that refuses leaves the ramp armed); one that plays
//               must be below the target. ramp_stop := 0. v0 = the start volume, or -1
//               (only gv_snd_state.work_seq written). Frame 40: s0..s4 at sp+16..32, ra +36;
//               s0 track, s1 steps, s2 target, s3 the record, s4 gv_snd_state.
//   0x80128A34  a0 = track, a1 = steps (< 256), a2 = target (< 128), signed halves: ramps
//               the volume of a playing track; a target of 0 sets ramp_stop (the stepper
//               stops the track, mode 1, when the ramp has ended). v0 = the start volume, or
//               -1 with nothing written. Frame 24: ra at sp+16.
//
// Mends, checks the guest code lacks: the three entries refuse with -1, before the track's
// record is read, a track number outside 0..23; 0x801280C8 refuses a channel above 15 that
// is not 0xFFFF (the set-up would write past the channel arrays and into the 17th entry);
// 0x8012891C refuses a track not open (its ramp would write volumes into whatever the
// closed record's seq_data names).
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/volume_steps.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace tr = snd_track_rec;
constexpr uint32_t work_seq = gv_snd_state + snd_state_rec::work_seq;
constexpr uint32_t work_chan = gv_snd_state + snd_state_rec::work_chan;
constexpr uint32_t setup_channel = 0x80126904, setup_done = 0x80126958;
constexpr uint32_t ramp_refused = 0x80128128;
constexpr uint32_t fade_in_start = 0x801289CC, fade_in_arm = 0x801289E0, fade_in_refused = 0x80128A10,
                   fade_in_exit = 0x80128A14;
constexpr uint32_t fade_arm = 0x80128A98, fade_refused = 0x80128AB0;
constexpr int16_t steps_limit = 256, target_limit = 128;

// The channel in a1 (its low half) is neither one of the 16 nor the track volume.
PSX_INLINE bool channel_outside(const Cpu& r) {
    const uint32_t c = r.get(a1) & 0xFFFF;
    return c >= snd_channel_count && c != snd_ramp_track_volume;
}

// The set-up's arguments from registers holding the track, steps and target (track volume).
PSX_INLINE void track_ramp_args(Cpu& r, Reg track, Reg steps, Reg target) {
    sign_extend_half(r, a0, track);
    sign_extend_half(r, a1, steps);
    r.ori(a2, zero, snd_ramp_track_volume);
    r.sll(a3, target, 16);
}

// The ramp whose flag lies at `on` from `rec`: flag 1, target a3, steps left and length a1
// (low bytes), then the start volume, the byte at `vol` of the address in the word `work`;
// the address read again into v0, for the result's load.
PSX_INLINE void arm_ramp(Cpu& r, Reg rec, int16_t on, uint32_t work, int16_t vol) {
    r.li(v0, 1);
    r.sb(v0, on, rec);
    r.sb(a3, static_cast<int16_t>(on + tr::ramp_row), rec);
    r.sb(a1, static_cast<int16_t>(on + 2 * tr::ramp_row), rec);
    r.sb(a1, static_cast<int16_t>(on + 3 * tr::ramp_row), rec);
    r.lui(v0, hi(work));
    r.lw(v0, lo(work), v0);
    r.nop();
    r.lbu(v0, vol, v0);
    r.nop();
    r.sb(v0, static_cast<int16_t>(on + 4 * tr::ramp_row), rec);
    r.lui(v0, hi(work));
    r.lw(v0, lo(work), v0);
}
}  // namespace

// Blocks at B (3), B + 12 (1) and B + 16 (4) of an entry with a 24-byte frame: the set-up's
// result as a signed half, or -1 for a refusal (B + 12); ra restored and the frame released.
#define SETUP_RESULT_EXIT(B)                                            \
  BLOCK((B), 3)                                                         \
    r.sll(v0, v0, 16);                                                  \
    J((B) + 16, r.sra(v0, v0, 16));                                     \
  BLOCK((B) + 12, 1)                                                    \
    r.li(v0, -1);                                                       \
  BLOCK((B) + 16, 4)                                                    \
    r.lw(ra, 16, sp);                                                   \
    r.nop();                                                            \
    JR(ra, r.addiu(sp, sp, 24));

// ---- set up a ramp ----
PSX_ROUTINE(80126890)
  BLOCK(0x80126890, 12)
    sign_extend_half(r, a0, a0);
    track_record(r, v1, a0, v0);
    r.andi(a2, a2, 0xFFFF);
    r.ori(v0, zero, snd_ramp_track_volume);
    BNE(a2, v0, setup_channel, r.lw(v0, tr::seq_data, v1));
  BLOCK(0x801268C0, 17)                               // the track volume
    r.lui(at, hi(work_seq));
    r.sw(v0, lo(work_seq), at);
    arm_ramp(r, v1, tr::vol_ramp_on, work_seq, snd_seq_words::volume);
    J(setup_done, r.lbu(v0, snd_seq_words::volume, v0));
  BLOCK(0x80126904, 21)                               // channel a2
    r.sll(a0, a2, 4);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, snd_seq_words::channels);
    r.lui(at, hi(work_chan));
    r.sw(v0, lo(work_chan), at);
    r.addu(a0, v1, a2);
    arm_ramp(r, a0, tr::ch_ramp_on, work_chan, snd_seq_chan_rec::volume);
    r.nop();
    r.lbu(v0, snd_seq_chan_rec::volume, v0);
  BLOCK(0x80126958, 3)                                // the group runs
    r.li(a0, 1);
    JR(ra, r.sb(a0, tr::ramp_on, v1));
PSX_END

// ---- a channel (or track-volume) ramp on an open track ----
PSX_ROUTINE(801280C8)
  BLOCK(0x801280C8, 14)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    sign_extend_half(r, a0, a0);
    if (track_outside(r, a0) || channel_outside(r)) GOTO_BLOCK(ramp_refused);
    track_record(r, v1, a0, v0);
    r.lbu(v0, tr::in_use, v1);
    r.nop();
    BEQ(v0, zero, ramp_refused, r.nop());
  BLOCK(0x80128100, 7)
    r.andi(v0, a1, 0xFFFF);                           // channel
    sign_extend_half(r, a1, a3);                      // steps
    sign_extend_half(r, a3, a2);                      // target
    JAL(rg_snd_ramp_setup, r.move(a2, v0));
  SETUP_RESULT_EXIT(0x8012811C)
PSX_END

// ---- ramp a track's volume up ----
PSX_ROUTINE(8012891C)
  BLOCK(0x8012891C, 26)
    r.addiu(sp, sp, -40);
    r.save(16, s0, s1, s2, s3, s4, ra);
    sign_extend_half(r, s0, a0);                      // track
    if (track_not_open(r, s0)) GOTO_BLOCK(fade_in_refused);
    sign_extend_half(r, s1, a1);                      // steps
    sign_extend_half(r, s2, a2);                      // target
    track_record(r, s3, s0, v0);
    r.lw(v0, tr::seq_data, s3);
    r.lui(s4, hi(gv_snd_state));
    r.addiu(s4, s4, lo(gv_snd_state));
    r.sw(v0, snd_state_rec::work_seq, s4);            // before any test
    r.slti(v0, s1, steps_limit);
    BEQ(v0, zero, fade_in_refused, r.nop());
  BLOCK(0x80128984, 3)
    r.slti(v0, s2, target_limit);
    BEQ(v0, zero, fade_in_refused, r.nop());
  BLOCK(0x80128990, 4)
    r.lbu(v0, tr::playing, s3);
    r.move(a0, s0);
    BEQ(v0, zero, fade_in_start, r.li(v1, 1));
  BLOCK(0x801289A0, 2)                                // neither stopped nor playing
    BNE(v0, v1, fade_in_refused, r.nop());
  BLOCK(0x801289A8, 7)                                // playing: only upward
    r.lw(v0, tr::seq_data, s3);
    r.nop();
    r.lbu(v0, snd_seq_words::volume, v0);
    r.nop();
    r.slt(v0, v0, s2);
    BEQ(v0, zero, fade_in_refused, r.nop());
  BLOCK(0x801289C4, 2)
    J(fade_in_arm, r.sb(zero, tr::ramp_stop, s3));
  BLOCK(0x801289CC, 2)                                // not playing: silenced, then started
    JAL(rg_snd_track_volume, r.move(a1, zero));
  BLOCK(0x801289D4, 2)
    JAL(rg_snd_track_start, r.move(a0, s0));
  BLOCK(0x801289DC, 1)
    r.sb(zero, tr::ramp_stop, s3);
  BLOCK(0x801289E0, 8)
    track_ramp_args(r, s0, s1, s2);
    JAL(rg_snd_ramp_setup, r.sra(a3, a3, 16));
  BLOCK(0x80128A00, 4)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    J(fade_in_exit, r.nop());
  BLOCK(0x80128A10, 1)
    r.li(v0, -1);
  BLOCK(0x80128A14, 8)
    r.restore(16, s0, s1, s2, s3, s4, ra);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- ramp a playing track's volume ----
PSX_ROUTINE(80128A34)
  BLOCK(0x80128A34, 9)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    sign_extend_half(r, a0, a0);                      // track
    if (track_outside(r, a0)) GOTO_BLOCK(fade_refused);
    sign_extend_half(r, a1, a1);                      // steps
    r.slti(v0, a1, steps_limit);
    BEQ(v0, zero, fade_refused, r.sll(a3, a2, 16));
  BLOCK(0x80128A58, 4)
    r.sra(a3, a3, 16);                                // target
    r.slti(v0, a3, target_limit);
    BEQ(v0, zero, fade_refused, r.sll(v0, a0, 3));
  BLOCK(0x80128A68, 9)
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(gv_snd_tracks));
    r.addiu(v1, v1, lo(gv_snd_tracks));
    r.addu(v1, v0, v1);
    r.lbu(v0, tr::playing, v1);
    r.nop();
    BEQ(v0, zero, fade_refused, r.nop());
  BLOCK(0x80128A8C, 2)                                // target 0: stop when the ramp ends
    BNE(a3, zero, fade_arm, r.li(v0, 1));
  BLOCK(0x80128A94, 1)
    r.sb(v0, tr::ramp_stop, v1);
  BLOCK(0x80128A98, 3)
    r.ori(a2, zero, snd_ramp_track_volume);
    JAL(rg_snd_ramp_setup, r.nop());
  SETUP_RESULT_EXIT(0x80128AA4)
PSX_END
