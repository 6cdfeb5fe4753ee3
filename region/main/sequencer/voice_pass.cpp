// The per-voice update of a tick, 0x80122970 (no arguments; the tick calls it after the key
// masks are written). For each voice n = 0..23 (a signed halfword counter) in use (state 1)
// it brings the voice's registers up to date:
//
//   pitch, when mod_on = 1, slide_on = 1 or the track's pitch_dirty = 1: key, root key, fine
//   tune, bend and range from the voice (bytes). With vibrato or a slide the base becomes
//   root + 120 - key and the key comes from base_key (biased by 120):
//     vibrato (mod_on != 0): the phase steps by vib_step & 0xFFF - at 60 ticks a second
//       only while the skip counter (vib_step >> 12) counts down, a counter of 0 reloading
//       it to 6 instead - and wraps at 240 to half the step; the curve byte c of curve
//       vib_wave at phase >> 2 (gv_snd_curve_index / gv_snd_curve_data, the bank of the
//       last track the tick set up); mode 0 folds the channel's bend into key and fine tune
//       (p = |bend - 64| x range: key +- p / 64, fine +- p / 4 - 16 (p / 64)) and takes range
//       1; the bend becomes (c x depth) / 255 + 64 - (depth + 1) / 2;
//     slide (slide_on != 0, slide_left != 0): one tick less; e = ticks elapsed of N =
//       slide_len, distance D tenths (bit 7: downward, 256 - D for the semitones and
//       -D & 0xFF for the fine part); key = base_key +- (e D / 10) / N, fine +- the
//       remainder of 192 e D / (120 N) over 16; the key's low byte held within 12..243 and
//       written to the track's slide_key; on the last tick it becomes base_key and the
//       slide ends.
//   Then 0x80124084 gives the pitch value, times the track's pitch_factor (scaled voices or
//   pitch_dirty; else 4096) >> 12, to register +4.
//   volumes, when vol_ramp_on = 1, pan_ramp_on = 1 or the track's vol_dirty = 1: a volume
//   ramp with equal ends just ends; with ticks left note_vol takes 0x801265E8's value and
//   one tick goes; with none left note_vol takes the end value and the ramp ends. The pan
//   ramp likewise moves pan (equal ends: it ends and the gains stay); then the gains of
//   pan >> 2 from gv_snd_pan_pairs. The sides' values (0x80126540), the track's volume
//   factors on them (0x80126CC4; scaled voices or vol_dirty), under mono both the larger
//   (0x80126C3C), to registers +0 and +2.
//
// Nothing is bounded: a pan above 127 reads past the pan pairs, a slide or ramp length of 0
// with ticks left divides by zero (the architecture's quotient). A slide set up with no
// ticks (its controller's length 0) is taken as a slide of one tick, with vibrato on as
// well as off: it reaches its whole distance at the next tick and ends, instead of pitching
// the note's own key against the biased base for ever.
//
// Frame 64: the fifth argument of 0x80124084 (the range) at sp+16, the pitch factor at
// sp+20 (halfword); s0..s7 at sp+24..52, ra +56. s0 n, s1 102 n, s2 288 x the track (the
// track record itself once its volume factors apply), s3 key, s4 base, s5 fine tune, s6
// bend, s7 range; in the volume section s3 and s4 the left and right values.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
constexpr uint32_t tick_rate = gv_snd_state + snd_state_rec::tick_rate;
constexpr uint32_t mono = gv_snd_state + snd_state_rec::mono;
constexpr int16_t base_bias = V::base_key_none;   // the biased base: root + 120 - key
constexpr uint16_t step_mask = 0xFFF;             // vib_step: the phase step; the skip counter above
constexpr uint16_t step_reload_bits = 0x6000;     // the counter reloaded to 6
constexpr uint16_t phase_period = 240;
constexpr int16_t bend_centre = 64;
constexpr uint16_t slide_down = 0x80;             // slide_interval: downward
constexpr uint16_t key_low = 12, key_high = 243;  // the slid key's low byte stays within these
constexpr int16_t factor_one = 4096;              // 4.12: unchanged

// at := gv_snd_voices + s1, the voice's record with the table's address split off (every
// field's lo() goes with the one hi()). Two instructions.
PSX_INLINE void voice_base(Cpu& r) {
    r.lui(at, hi(gv_snd_voices));
    r.addu(at, at, s1);
}
// rt := the voice's halfword field. Three instructions.
PSX_INLINE void load_v(Cpu& r, Reg rt, int16_t field) {
    voice_base(r);
    r.lhu(rt, lo(gv_snd_voices + field), at);
}
// rt := the low byte of the voice's field. Three instructions.
PSX_INLINE void load_vb(Cpu& r, Reg rt, int16_t field) {
    voice_base(r);
    r.lbu(rt, lo(gv_snd_voices + field), at);
}
// The voice's halfword field := rt. Three instructions.
PSX_INLINE void store_v(Cpu& r, Reg rt, int16_t field) {
    voice_base(r);
    r.sh(rt, lo(gv_snd_voices + field), at);
}
// rt := the byte field of the voice's track (gv_snd_tracks + s2). Three instructions.
PSX_INLINE void load_t8(Cpu& r, Reg rt, int16_t field) {
    r.lui(at, hi(gv_snd_tracks));
    r.addu(at, at, s2);
    r.lbu(rt, lo(gv_snd_tracks + field), at);
}
// A ramp's step: the field `value` := the ramp routine's v0 & 0xFF; v1 := ticks `left` - 1, at
// left on the record for the store of it. Seven instructions.
PSX_INLINE void ramp_stepped(Cpu& r, int16_t value, int16_t left) {
    r.andi(v0, v0, 0xFF);
    voice_base(r);
    r.sh(v0, lo(gv_snd_voices + value), at);
    r.lhu(v1, lo(gv_snd_voices + left), at);
    r.nop();
    r.addiu(v1, v1, -1);
}
// A slide with no ticks left (v0, its length in t0) is stepped as one of a single tick: one
// tick left of a length of one, so that this tick takes the whole distance and ends it.
PSX_INLINE void slide_of_no_ticks(Cpu& r) {
    if (r.get(v0) != 0) return;
    r.set(v0, 1);
    r.set(t0, 1);
}
}  // namespace

// The tests that open the pitch and the volume sections: either of the voice's two ramp flags
// (first, then second in the block at b2) takes the section (into); otherwise the track's
// dirty byte (block b3) must be 1, or the section is skipped.
#define SECTION_TESTS(first, b2, second, b3, dirty, into, skip) \
    load_v(r, v1, first);                                        \
    r.li(v0, 1);                                                 \
    BEQ(v1, v0, into, r.nop());                                  \
  BLOCK(b2, 6)                                                   \
    load_v(r, v1, second);                                       \
    r.li(v0, 1);                                                 \
    BEQ(v1, v0, into, r.nop());                                  \
  BLOCK(b3, 6)                                                   \
    load_t8(r, v1, dirty);                                       \
    r.li(v0, 1);                                                 \
    BNE(v1, v0, skip, r.nop());

PSX_ROUTINE(80122970)
  BLOCK(0x80122970, 11)
    r.addiu(sp, sp, -64);
    r.save(24, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.move(s0, zero);
  BLOCK(0x8012299C, 12)                                       // voice n: processed only in use
    voice_offset(r, s1, s0, v0);
    load_v(r, v1, V::state);
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x80123248, r.nop());
  BLOCK(0x801229CC, 13)                                      // its track; the pitch section's tests
    load_v(r, v0, V::track);
    r.nop();
    track_offset(r, s2, v0);
    SECTION_TESTS(V::mod_on, 0x80122A00, V::slide_on, 0x80122A18, T::pitch_dirty, 0x80122A30, 0x80122FB8)
  BLOCK(0x80122A30, 21)                                       // key, base, fine tune, bend, range
    load_vb(r, s3, V::key);
    load_vb(r, s4, V::root_key);
    load_vb(r, s5, V::fine_tune);
    load_vb(r, s6, V::bend);
    load_vb(r, s7, V::bend_range);
    load_v(r, v1, V::mod_on);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80122A9C, r.nop());
  BLOCK(0x80122A84, 6)                             // neither: the factor alone
    load_v(r, v1, V::slide_on);
    r.li(v0, 1);
    BNE(v1, v0, 0x80122F24, r.nop());
  BLOCK(0x80122A9C, 8)                                       // base := root + 120 - key
    r.addiu(s4, s4, base_bias);
    r.subu(s4, s4, s3);
    load_v(r, v0, V::mod_on);
    r.nop();
    BEQ(v0, zero, 0x80122D48, r.nop());
  BLOCK(0x80122ABC, 6)                                      // vibrato: the phase step
    r.lui(v0, hi(tick_rate));
    r.lhu(v1, lo(tick_rate), v0);
    r.nop();
    r.li(v0, 60);
    BNE(v1, v0, 0x80122B44, r.nop());
  BLOCK(0x80122AD4, 7)                                 // 60 ticks: skip one tick in seven
    load_v(r, v0, V::vib_step);
    r.nop();
    r.srl(a0, v0, 12);
    BEQ(a0, zero, 0x80122B30, r.andi(v1, v0, step_mask));
  BLOCK(0x80122AF0, 16)
    r.addiu(a0, a0, -1);
    r.andi(a0, a0, 0xFF);
    r.sll(a0, a0, 12);
    r.or_(a0, v1, a0);
    store_v(r, a0, V::vib_step);
    load_v(r, v0, V::vib_phase);
    r.nop();
    r.addu(v0, v0, v1);
    voice_base(r);
    J(0x80122B70, r.sh(v0, lo(gv_snd_voices + V::vib_phase), at));
  BLOCK(0x80122B30, 5)                                  // counter 0: reload it, no step
    r.ori(v0, v0, step_reload_bits);
    voice_base(r);
    J(0x80122B70, r.sh(v0, lo(gv_snd_voices + V::vib_step), at));
  BLOCK(0x80122B44, 11)                             // 50 ticks: a step every tick
    load_v(r, v0, V::vib_step);
    load_v(r, v1, V::vib_phase);
    r.andi(v0, v0, step_mask);
    r.addu(v1, v1, v0);
    store_v(r, v1, V::vib_phase);
  BLOCK(0x80122B70, 7)                                         // past the period: half a step
    load_v(r, v0, V::vib_phase);
    r.nop();
    r.sltiu(v0, v0, phase_period);
    BNE(v0, zero, 0x80122BB0, r.nop());
  BLOCK(0x80122B8C, 9)
    load_v(r, v0, V::vib_step);
    r.nop();
    r.andi(v0, v0, step_mask);
    r.srl(v0, v0, 1);
    store_v(r, v0, V::vib_phase);
  BLOCK(0x80122BB0, 31)                                       // key := base_key; t2 := the curve byte
    load_vb(r, s3, V::base_key);
    r.lui(v0, hi(gv_snd_curve_index));
    r.lw(v0, lo(gv_snd_curve_index), v0);
    r.nop();
    load_v(r, v1, V::vib_wave);
    r.nop();
    r.sll(v1, v1, 1);
    r.addu(v0, v0, v1);
    r.lhu(a0, 2, v0);
    r.nop();
    r.lui(v1, hi(gv_snd_curve_data));
    r.lw(v1, lo(gv_snd_curve_data), v1);
    r.nop();
    load_v(r, v0, V::vib_phase);
    r.addu(v1, v1, a0);
    r.srl(v0, v0, 2);
    r.addu(v1, v1, v0);
    r.lbu(t2, 0, v1);
    r.nop();
    load_v(r, v0, V::mode);
    r.nop();
    BNE(v0, zero, 0x80122D00, r.nop());
  BLOCK(0x80122C2C, 9)                                         // mode 0: the bend into key and fine tune
    load_v(r, s6, V::bend);
    load_v(r, s7, V::bend_range);
    r.sltiu(v0, s6, bend_centre);
    BNE(v0, zero, 0x80122CA8, r.nop());
  BLOCK(0x80122C50, 6)                                      // p = (b - 64) x R
    r.addiu(v0, s6, -bend_centre);
    r.mult(v0, s7);
    r.mflo(a0);
    r.nop();
    BGEZ(a0, 0x80122C6C, r.move(v1, a0));
  BLOCK(0x80122C68, 1)
    r.addiu(v1, a0, 63);
  BLOCK(0x80122C6C, 4)                                     // k += p / 64
    r.sra(v1, v1, 6);
    r.addu(s3, s3, v1);
    BGEZ(a0, 0x80122C80, r.move(v0, a0));
  BLOCK(0x80122C7C, 1)
    r.addiu(v0, a0, 3);
  BLOCK(0x80122C80, 3)                                      // f += p / 4 - 16 (p / 64)
    r.sra(v0, v0, 2);
    BGEZ(a0, 0x80122C90, r.move(v1, a0));
  BLOCK(0x80122C8C, 1)
    r.addiu(v1, a0, 63);
  BLOCK(0x80122C90, 6)
    r.sra(v1, v1, 6);
    r.sll(v1, v1, 4);
    r.subu(v0, v0, v1);
    r.addu(s5, s5, v0);
    J(0x80122CFC, r.nop());
  BLOCK(0x80122CA8, 7)                                    // p = (64 - b) x R
    r.li(v0, bend_centre);
    r.subu(v0, v0, s6);
    r.mult(v0, s7);
    r.mflo(a0);
    r.nop();
    BGEZ(a0, 0x80122CC8, r.move(v1, a0));
  BLOCK(0x80122CC4, 1)
    r.addiu(v1, a0, 63);
  BLOCK(0x80122CC8, 4)                                   // k -= p / 64
    r.sra(v1, v1, 6);
    r.subu(s3, s3, v1);
    BGEZ(a0, 0x80122CDC, r.move(v0, a0));
  BLOCK(0x80122CD8, 1)
    r.addiu(v0, a0, 3);
  BLOCK(0x80122CDC, 3)                                    // f -= p / 4 - 16 (p / 64)
    r.sra(v0, v0, 2);
    BGEZ(a0, 0x80122CEC, r.move(v1, a0));
  BLOCK(0x80122CE8, 1)
    r.addiu(v1, a0, 63);
  BLOCK(0x80122CEC, 4)
    r.sra(v1, v1, 6);
    r.sll(v1, v1, 4);
    r.subu(v0, v0, v1);
    r.subu(s5, s5, v0);
  BLOCK(0x80122CFC, 1)
    r.li(s7, 1);
  BLOCK(0x80122D00, 18)                                    // b := (c d) / 255 + 64 - (d + 1) / 2
    load_v(r, v0, V::mod_depth);
    r.nop();
    r.mult(t2, v0);
    r.mflo(v1);
    r.lui(a0, 0x8080);
    r.ori(a0, a0, 0x8081);
    r.mult(v1, a0);
    r.mfhi(a0);
    r.addu(a0, a0, v1);
    r.sra(a0, a0, 7);
    r.addiu(v0, v0, 1);
    r.srl(a1, v0, 31);
    r.addu(v0, v0, a1);
    r.sra(v0, v0, 1);
    r.addiu(a0, a0, bend_centre);
    r.subu(s6, a0, v0);
  BLOCK(0x80122D48, 6)                                        // the slide step
    load_v(r, v0, V::slide_on);
    r.nop();
    BEQ(v0, zero, 0x80122F24, r.nop());
  BLOCK(0x80122D60, 8)                                   // v0 := ticks left, t0 := the length
    load_v(r, v0, V::slide_left);
    load_v(r, t0, V::slide_len);
    slide_of_no_ticks(r);
    BEQ(v0, zero, 0x80122F24, r.addiu(v0, v0, -1));
  BLOCK(0x80122D80, 11)                                  // one tick less; t1 := ticks elapsed
    store_v(r, v0, V::slide_left);
    r.subu(t1, t0, v0);
    load_v(r, v1, V::slide_interval);
    r.nop();
    r.andi(a0, v1, slide_down);
    BNE(a0, zero, 0x80122DB8, r.nop());
  BLOCK(0x80122DAC, 3)                                     // a0 := the semitones' distance, a1 := the fine part's
    r.move(a1, v1);
    J(0x80122DC8, r.move(a0, v1));
  BLOCK(0x80122DB8, 4)
    r.li(a0, 256);
    r.subu(a0, a0, v1);
    r.negu(a1, v1);
    r.andi(a1, a1, 0xFF);
  BLOCK(0x80122DC8, 10)                                 // F = 192 e D / (120 N)
    r.mult(t1, a1);
    r.mflo(v0);
    r.sll(a2, v0, 1);
    r.addu(a2, a2, v0);
    r.sll(a2, a2, 6);
    r.sll(v1, t0, 4);
    r.subu(v1, v1, t0);
    r.sll(v1, v1, 3);
    DIV_CHECKED(0x80122DE8, a2, v1)
  BLOCK(0x80122E0C, 12)                                   // W = (e D / 10) / N
    r.mflo(t3);
    r.mult(t1, a0);
    r.mflo(v0);
    r.lui(v1, 0x6666);
    r.ori(v1, v1, 0x6667);
    r.mult(v0, v1);
    r.mfhi(v1);
    r.sra(v1, v1, 2);
    r.sra(v0, v0, 31);
    r.subu(v0, v1, v0);
    DIV_CHECKED(0x80122E34, v0, t0)
  BLOCK(0x80122E58, 3)                                   // v0 := F - 16 (F / 16)
    r.mflo(t4);
    BGEZ(t3, 0x80122E68, r.move(v0, t3));
  BLOCK(0x80122E64, 1)
    r.addiu(v0, t3, 15);
  BLOCK(0x80122E68, 10)
    r.sra(v0, v0, 4);
    r.sll(v0, v0, 4);
    r.subu(v0, t3, v0);
    load_v(r, v1, V::slide_interval);
    r.nop();
    r.andi(v1, v1, slide_down);
    BNE(v1, zero, 0x80122EA8, r.nop());
  BLOCK(0x80122E90, 6)                                 // upward: base_key + W
    load_v(r, s3, V::base_key);
    r.addu(s5, s5, v0);
    J(0x80122EBC, r.addu(s3, s3, t4));
  BLOCK(0x80122EA8, 5)                               // downward: base_key - W
    load_v(r, s3, V::base_key);
    r.subu(s5, s5, v0);
    r.subu(s3, s3, t4);
  BLOCK(0x80122EBC, 4)                                    // the key's low byte within 12..243
    r.andi(v0, s3, 0xFF);
    r.sltiu(v0, v0, key_low + 1);
    BEQ(v0, zero, 0x80122ED0, r.nop());
  BLOCK(0x80122ECC, 1)
    r.li(s3, key_low);
  BLOCK(0x80122ED0, 4)
    r.andi(v0, s3, 0xFF);
    r.sltiu(v0, v0, key_high);
    BNE(v0, zero, 0x80122EE4, r.nop());
  BLOCK(0x80122EE0, 1)
    r.li(s3, key_high);
  BLOCK(0x80122EE4, 10)                                   // the track's slide_key; the end?
    r.andi(v0, s3, 0xFF);
    r.lui(at, hi(gv_snd_tracks));
    r.addu(at, at, s2);
    r.sb(v0, lo(gv_snd_tracks + T::slide_key), at);
    load_v(r, v1, V::slide_left);
    r.nop();
    BNE(v1, zero, 0x80122F24, r.nop());
  BLOCK(0x80122F0C, 6)                                    // ended: the key becomes the base
    store_v(r, v0, V::base_key);
    store_v(r, zero, V::slide_on);
  BLOCK(0x80122F24, 6)                                        // the pitch factor, or 4096
    load_v(r, v1, V::scaled);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80122F5C, r.nop());
  BLOCK(0x80122F3C, 6)
    load_t8(r, v1, T::pitch_dirty);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80122F5C, r.nop());
  BLOCK(0x80122F54, 2)
    J(0x80122F68, r.li(v0, factor_one));
  BLOCK(0x80122F5C, 3)
    r.lui(at, hi(gv_snd_tracks));
    r.addu(at, at, s2);
    r.lhu(v0, lo(gv_snd_tracks + T::pitch_factor), at);
  BLOCK(0x80122F68, 9)                                    // the pitch value of key, base, fine, bend, range
    r.sh(v0, 20, sp);
    r.andi(a0, s4, 0xFF);
    r.andi(a1, s3, 0xFF);
    r.sll(a2, s5, 24);
    r.sra(a2, a2, 24);
    r.andi(a3, s6, 0xFF);
    r.sw(s7, 16, sp);
    JAL(rg_seq_key_pitch, r.nop());
  BLOCK(0x80122F8C, 11)                                 // (value x factor) >> 12 to the pitch register
    r.lh(v1, 20, sp);
    r.andi(v0, v0, 0xFFFF);
    r.nop();
    r.mult(v0, v1);
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.sll(a0, s0, 4);
    r.addu(v1, v1, a0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, spu_reg::v_rate, v1);
  BLOCK(0x80122FB8, 6)                                  // the volume section's tests
    SECTION_TESTS(V::vol_ramp_on, 0x80122FD0, V::pan_ramp_on, 0x80122FE8, T::vol_dirty, 0x80123000, 0x80123248)
  BLOCK(0x80123000, 6)                                      // the volume ramp
    load_v(r, v0, V::vol_ramp_on);
    r.nop();
    BEQ(v0, zero, 0x801230B4, r.nop());
  BLOCK(0x80123018, 7)
    voice_base(r);
    r.lhu(v0, lo(gv_snd_voices + V::vol_ramp_to), at);
    r.lhu(v1, lo(gv_snd_voices + V::vol_ramp_from), at);
    r.nop();
    BNE(v0, v1, 0x80123044, r.nop());
  BLOCK(0x80123034, 4)                                     // no distance: off, the volume kept
    voice_base(r);
    J(0x801230B4, r.sh(zero, lo(gv_snd_voices + V::vol_ramp_on), at));
  BLOCK(0x80123044, 6)
    load_v(r, a3, V::vol_ramp_left);
    r.nop();
    BEQ(a3, zero, 0x8012309C, r.andi(a0, v0, 0xFF));
  BLOCK(0x8012305C, 7)                                     // the ramp's value this tick
    r.andi(a1, v1, 0xFF);
    load_v(r, a2, V::vol_ramp_len);
    r.andi(a3, a3, 0xFF);
    JAL(rg_snd_voice_ramps, r.andi(a2, a2, 0xFF));
  BLOCK(0x80123078, 9)
    ramp_stepped(r, V::note_vol, V::vol_ramp_left);
    J(0x801230B4, r.sh(v1, lo(gv_snd_voices + V::vol_ramp_left), at));
  BLOCK(0x8012309C, 6)                                     // no ticks left: the end value, off
    store_v(r, v0, V::note_vol);
    store_v(r, zero, V::vol_ramp_on);
  BLOCK(0x801230B4, 6)                                     // the pan ramp
    voice_base(r);
    r.lhu(a0, lo(gv_snd_voices + V::pan_ramp_on), at);
    r.lhu(v0, lo(gv_snd_voices + V::pan_ramp_to), at);
    BEQ(a0, zero, 0x80123140, r.lhu(v1, lo(gv_snd_voices + V::pan_ramp_from), at));
  BLOCK(0x801230CC, 2)
    BNE(v0, v1, 0x801230E4, r.nop());
  BLOCK(0x801230D4, 4)                                     // no distance: off, the gains kept
    voice_base(r);
    J(0x8012318C, r.sh(zero, lo(gv_snd_voices + V::pan_ramp_on), at));
  BLOCK(0x801230E4, 6)
    voice_base(r);
    r.lhu(a3, lo(gv_snd_voices + V::pan_ramp_left), at);
    r.lhu(a2, lo(gv_snd_voices + V::pan_ramp_len), at);
    BEQ(a3, zero, 0x80123130, r.andi(a0, v0, 0xFF));
  BLOCK(0x801230FC, 4)
    r.andi(a1, v1, 0xFF);
    r.andi(a3, a3, 0xFF);
    JAL(rg_snd_voice_ramps, r.andi(a2, a2, 0xFF));
  BLOCK(0x8012310C, 9)
    ramp_stepped(r, V::pan, V::pan_ramp_left);
    J(0x80123140, r.sh(v1, lo(gv_snd_voices + V::pan_ramp_left), at));
  BLOCK(0x80123130, 4)                                     // no ticks left: the end value, off
    voice_base(r);
    r.sh(v0, lo(gv_snd_voices + V::pan), at);
    r.sh(zero, lo(gv_snd_voices + V::pan_ramp_on), at);
  BLOCK(0x80123140, 19)                                       // the gains of pan >> 2
    load_v(r, v0, V::pan);
    r.nop();
    r.srl(v0, v0, 2);
    r.sll(v0, v0, 1);
    r.lui(v1, hi(gv_snd_pan_pairs));
    r.addiu(v1, v1, lo(gv_snd_pan_pairs));
    r.addu(v0, v0, v1);
    r.lbu(a0, 0, v0);
    r.lbu(a1, 1, v0);
    r.nop();
    store_v(r, a0, V::pan_l);
    r.nop();
    store_v(r, a1, V::pan_r);
  BLOCK(0x8012318C, 3)                                       // the two sides' values
    r.move(a0, s0);
    JAL(rg_snd_voice_volume, r.move(a1, zero));
  BLOCK(0x80123198, 4)
    r.move(s3, v0);
    r.move(a0, s0);
    JAL(rg_snd_voice_volume, r.li(a1, 1));
  BLOCK(0x801231A8, 7)                                  // the track's volume factors?
    r.move(s4, v0);
    load_v(r, v1, V::scaled);
    r.li(v0, 1);
    BEQ(v1, v0, 0x801231DC, r.nop());
  BLOCK(0x801231C4, 6)
    load_t8(r, v1, T::vol_dirty);
    r.li(v0, 1);
    BNE(v1, v0, 0x80123208, r.nop());
  BLOCK(0x801231DC, 6)                                      // s2 := the track record
    r.lui(v0, hi(gv_snd_tracks));
    r.addiu(v0, v0, lo(gv_snd_tracks));
    r.addu(s2, s2, v0);
    r.andi(a0, s3, 0xFFFF);
    JAL(rg_snd_apply_factor, r.lhu(a1, T::vol_factor_l, s2));
  BLOCK(0x801231F4, 4)
    r.move(s3, v0);
    r.andi(a0, s4, 0xFFFF);
    JAL(rg_snd_apply_factor, r.lhu(a1, T::vol_factor_r, s2));
  BLOCK(0x80123204, 1)
    r.move(s4, v0);
  BLOCK(0x80123208, 5)                                         // mono: both sides the larger
    r.lui(v0, hi(mono));
    r.lhu(v0, lo(mono), v0);
    r.nop();
    BEQ(v0, zero, 0x80123230, r.nop());
  BLOCK(0x8012321C, 3)
    r.move(a0, s3);
    JAL(rg_snd_mono_level, r.move(a1, s4));
  BLOCK(0x80123228, 2)
    r.move(s3, v0);
    r.move(s4, v0);
  BLOCK(0x80123230, 6)                                    // left, then right
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.sll(v0, s0, 4);
    r.addu(v1, v1, v0);
    r.sh(s3, spu_reg::v_vol_l, v1);
    r.sh(s4, spu_reg::v_vol_r, v1);
  BLOCK(0x80123248, 6)                                         // the next voice, while n < 24
    r.addiu(s0, s0, 1);
    r.sll(s0, s0, 16);
    r.sra(s0, s0, 16);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x8012299C, r.nop());
  BLOCK(0x80123260, 11)
    r.restore(24, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
