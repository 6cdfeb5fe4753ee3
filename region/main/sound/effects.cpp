// The sound driver's effect entries: the two starts, the stop of one effect track and of all
// effects, and the volume and pitch factors of an effect's track. Each waits for an idle
// sequencer tick first (0x80126E60) and does nothing (the starts: -1) when the tick stays
// busy. The start proper - the lookup of the tone's event data, the free track and its fields,
// the take-over of the staged factors - is the sequencer's 0x80124430.
//
//   0x80128C38  a0 = bank id, a1 = program, a2 = tone (low bytes): v0 = the effect's track or
//               -1 (sign-extended 16 bits). A bank id of 128 or more is refused (-1) before the
//               start looks a bank slot up with it. Frame 32: s0..s2 at sp+16.., ra at sp+28.
//   0x80128C98  as above, with a3 = left and the caller's sp+16 / sp+20 words = right and pitch;
//               bank bit 0x80 = forced reverb (removed). After the wait, a critical section
//               (0x8011D3E4 / 0x8011D3F4) holds the tick off from the first staging store to
//               the start's end: fx_reverb, the factors 0x80126C64(4096, left), (4096, right),
//               the pitch and fx_staged are staged and the start takes them over with no tick
//               between (a tick that frees an ended effect clears fx_staged), and a failed
//               start clears them all before the section is left (no later effect inherits
//               them). Frame 56: s0..s7 at sp+16.., ra at sp+48, the result at sp+52 across
//               the exit call; s0 = the reverb bit, s4 = the bank id, s2 = (s16)right.
//   0x80128D7C  a0 = track in bits 0..14, bit 15 = hard: an effect track's play fields and
//               dirty bytes cleared, then each of its 0xA0 voices (bank_chan set) released and
//               keyed off, one at a time with the delay 0x801232CC(2); hard: envelope words
//               and state 0 first. Frame 40: s0..s4 at sp+16.., ra at sp+36.
//   0x80128EFC  a0 = mode (s16; non-zero = hard): per n, voice n when bank_chan is set
//               (released, hard: envelope words 0, keyed off with the delay), then track n
//               when it is an effect's (play fields, factors and dirty bytes cleared). Frame 48:
//               s0..s6 at sp+16.., ra at sp+44.
//   0x80129034  a0 = track (s16), a1 / a2 = left / right volume: the track's volume factors
//               0x80126C64(4096, x) and vol_dirty; v0 = 1. Frame 32: s0..s2, ra at sp+28.
//   0x801290C0  a0 = track (s16), a1 = pitch factor (& 0x3FFF): pitch_factor and pitch_dirty;
//               v0 = 1 (busy: a1 & 0x3FFF). Frame 32: s0, s1, ra at sp+24.
//   The two setters act only on an effect's track 0..23 (else v0 = -1, nothing written): a
//   factor left on a free track would reach the next effect there.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/system.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;
using region_sound::track_offset;
using region_sound::voice_offset;

namespace {
constexpr uint32_t state = gv_snd_state;
constexpr uint32_t full_level = 4096, hard_bit = 0x8000, index_mask = 0x7FFF, pitch_mask = 0x3FFF;
constexpr uint32_t reverb_bank_bit = 0x80, bank_mask = 0x7F, key_off_delay = 2;
constexpr uint32_t lo_voices = 16;
constexpr int16_t result_slot = 52;   // 0x80128C98's frame word kept across the exit call
constexpr int16_t voice_size = snd_voice_rec::size, track_size = snd_track_rec::size;

// Guest memory read or written by the native checks below (the cycles handed over first).
PSX_INLINE uint32_t peek8(Cpu& r, uint32_t addr) {
    r.hand_over();
    psx_flush_cycles();
    return r.ctx->read8(addr);
}
PSX_INLINE void poke8(Cpu& r, uint32_t addr, uint8_t v) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write8(addr, v);
}
PSX_INLINE void poke16(Cpu& r, uint32_t addr, uint16_t v) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write16(addr, v);
}

// The bank id in a0 (the low byte the start takes) names no bank slot.
PSX_INLINE bool bank_id_out_of_range(const Cpu& r) { return r.get(a0) >= snd_bank_slots; }

// The stops clear both dirty bytes of the effect track at `track` with its play fields: the
// next effect there starts with no factors re-applied from this one.
PSX_INLINE void clear_dirty_bytes(Cpu& r, Reg track) {
    poke8(r, r.get(track) + snd_track_rec::pitch_dirty, 0);
    poke8(r, r.get(track) + snd_track_rec::vol_dirty, 0);
}

// The record in `track` is no effect's track 0..23: v0 = -1 and the setter writes nothing.
PSX_INLINE bool refuse_setter(Cpu& r, Reg track) {
    const uint32_t t = r.get(track);
    const bool ok = t >= gv_snd_tracks && t < gv_snd_tracks + snd_track_count * snd_track_rec::size &&
                    peek8(r, t + snd_track_rec::fx_active) != 0;
    if (!ok) r.set(v0, 0xFFFFFFFF);
    return !ok;
}

// At the start's return, inside the critical section: a failed start ((s16)v0 < 0) leaves
// nothing staged for the next effect.
PSX_INLINE void clear_failed_staging(Cpu& r) {
    if (static_cast<int16_t>(r.get(v0)) >= 0) return;
    const uint32_t s = gv_snd_state;
    poke8(r, s + snd_state_rec::fx_staged, 0);
    poke8(r, s + snd_state_rec::fx_reverb, 0);
    poke16(r, s + snd_state_rec::fx_pitch, 0);
    poke16(r, s + snd_state_rec::fx_vol_l, 0);
    poke16(r, s + snd_state_rec::fx_vol_r, 0);
}
}  // namespace

// The key-off of voice N (a register) from pc on, with the delay 0x801232CC(2): 1 << N to the
// key-off register of voices 0..15, or 1 << (N - 16) to that of 16..23 (the register block
// read from gv_spu_regs each time). The first three instructions belong to the open block;
// the code resumes at pc + 0x4C.
#define KEY_OFF_VOICE(pc, N)                              \
    r.slti(v0, N, lo_voices);                             \
    BEQ(v0, zero, (pc) + 0x28, r.nop());                  \
  BLOCK((pc) + 0x0C, 7)                                   \
    r.lui(v0, hi(gv_spu_regs));                           \
    r.lw(v0, lo(gv_spu_regs), v0);                        \
    r.nop();                                              \
    r.li(v1, 1);                                          \
    r.sllv(v1, v1, N);                                    \
    J((pc) + 0x44, r.sh(v1, spu_reg::key_off_lo, v0));    \
  BLOCK((pc) + 0x28, 7)                                   \
    r.lui(v0, hi(gv_spu_regs));                           \
    r.lw(v0, lo(gv_spu_regs), v0);                        \
    r.nop();                                              \
    r.li(v1, 1);                                          \
    r.addiu(a0, N, static_cast<int16_t>(-16));            \
    r.sllv(v1, v1, a0);                                   \
    r.sh(v1, spu_reg::key_off_hi, v0);                    \
  BLOCK((pc) + 0x44, 2)                                   \
    JAL(rg_seq_delay, r.li(a0, key_off_delay));

// Track N's (a register) offset 288 N into D and gv_snd_tracks into v1.
#define TRACK_OFFSET(D, N)                 \
    track_offset(r, D, N);                 \
    r.lui(v1, hi(gv_snd_tracks));          \
    r.addiu(v1, v1, lo(gv_snd_tracks));

// The two volume factors 0x80126C64(4096, (s16)L) and (4096, (s16)R) from pc on (a0 = 4096
// already set for the first), the first stored at LEFT(BASE) in the second call's delay slot;
// CHECK runs first. The code resumes at pc + 0x20 with the second factor in v0.
#define FACTOR_PAIR(pc, L, R, LEFT, BASE, CHECK)                     \
  BLOCK((pc), 3)                                                      \
    CHECK;                                                            \
    r.sll(a1, L, 16);                                                 \
    JAL(rg_snd_volume_factor, r.sra(a1, a1, 16));                     \
  BLOCK((pc) + 0x0C, 5)                                               \
    r.li(a0, full_level);                                             \
    r.sll(a1, R, 16);                                                 \
    r.sra(a1, a1, 16);                                                \
    JAL(rg_snd_volume_factor, r.sh(v0, LEFT, BASE));

// ---- start an effect ----
PSX_ROUTINE(80128C38)
  BLOCK(0x80128C38, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    JAL(rg_snd_wait_idle_tick, r.move(s2, a2));
  BLOCK(0x80128C5C, 2)
    BNE(v0, zero, 0x80128C7C, r.andi(a0, s0, 0xFF));    // busy: -1
  BLOCK(0x80128C64, 3)
    if (bank_id_out_of_range(r)) GOTO_BLOCK(0x80128C7C);
    r.andi(a1, s1, 0xFF);
    JAL(rg_seq_fx_start, r.andi(a2, s2, 0xFF));
  BLOCK(0x80128C70, 3)
    r.sll(v0, v0, 16);
    J(0x80128C80, r.sra(v0, v0, 16));
  BLOCK(0x80128C7C, 1)
    r.li(v0, 0xFFFFFFFF);
  BLOCK(0x80128C80, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- start an effect with staged levels, pitch and reverb ----
PSX_ROUTINE(80128C98)
  BLOCK(0x80128C98, 20)
    r.addiu(sp, sp, -56);
    r.sw(s2, 24, sp);
    r.lh(s2, 72, sp);                                 // right, signed 16 bits
    r.sw(s5, 36, sp);
    r.lw(s5, 76, sp);                                 // pitch
    r.sw(s0, 16, sp);
    r.andi(s0, a0, reverb_bank_bit);                  // forced reverb asked for
    r.sw(s4, 32, sp);
    r.andi(s4, a0, bank_mask);                        // the bank id
    r.sw(s3, 28, sp);
    r.move(s3, a3);                                   // left
    r.sw(s6, 40, sp);
    r.move(s6, a1);
    r.sw(s7, 44, sp);
    r.move(s7, a2);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(state));
    r.sw(ra, 48, sp);
    JAL(rg_snd_wait_idle_tick, r.addiu(s1, s1, lo(state)));
  BLOCK(0x80128CE8, 2)
    BNE(v0, zero, 0x80128D50, r.li(v0, 0xFFFFFFFF));    // busy: -1, nothing staged
  BLOCK(0x80128CF0, 2)                                // no tick from here to the start's end
    JAL(rg_enter_critical, r.nop());
  BLOCK(0x80128CF8, 2)
    BEQ(s0, zero, 0x80128D08, r.li(a0, full_level));
  BLOCK(0x80128D00, 2)                                // forced reverb
    r.li(v0, 1);
    r.sb(v0, snd_state_rec::fx_reverb, s1);
  BLOCK(0x80128D08, 3)
    r.sll(a1, s3, 16);
    JAL(rg_snd_volume_factor, r.sra(a1, a1, 16));
  BLOCK(0x80128D14, 4)
    r.li(a0, full_level);
    r.move(a1, s2);
    JAL(rg_snd_volume_factor, r.sh(v0, snd_state_rec::fx_vol_l, s1));
  BLOCK(0x80128D24, 8)
    r.sh(v0, snd_state_rec::fx_vol_r, s1);
    r.sh(s5, snd_state_rec::fx_pitch, s1);
    r.li(v0, 1);
    r.sb(v0, snd_state_rec::fx_staged, s1);
    r.andi(a0, s4, 0xFF);
    r.andi(a1, s6, 0xFF);
    JAL(rg_seq_fx_start, r.andi(a2, s7, 0xFF));
  BLOCK(0x80128D44, 2)
    clear_failed_staging(r);
    JAL(rg_exit_critical, r.sw(v0, result_slot, sp));
  BLOCK(0x80128D4C, 1)
    r.lh(v0, result_slot, sp);                        // the track or -1, sign-extended
  BLOCK(0x80128D50, 11)
    r.lw(ra, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- stop the effect of one track ----
PSX_ROUTINE(80128D7C)
  BLOCK(0x80128D7C, 11)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s3, 28, sp);
    r.andi(s3, a0, index_mask);                       // t
    r.sw(s4, 32, sp);
    r.sll(s4, a0, 16);
    r.sw(ra, 36, sp);
    r.sw(s2, 24, sp);
    JAL(rg_snd_wait_idle_tick, r.sw(s0, 16, sp));
  BLOCK(0x80128DA8, 2)
    BNE(v0, zero, 0x80128ED8, r.sra(s4, s4, 16));      // (s16)a0
  BLOCK(0x80128DB0, 3)
    r.slti(v0, s3, snd_track_count);
    BEQ(v0, zero, 0x80128ED8, r.slti(v0, s4, snd_track_count));
  BLOCK(0x80128DBC, 2)
    BEQ(v0, zero, 0x80128ED8, r.sll(v0, s3, 3));
  BLOCK(0x80128DC4, 9)
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(gv_snd_tracks));
    r.addiu(v1, v1, lo(gv_snd_tracks));
    r.addu(v0, v0, v1);                               // the track
    r.lbu(v1, snd_track_rec::fx_active, v0);
    r.nop();
    BEQ(v1, zero, 0x80128E04, r.nop());
  BLOCK(0x80128DE8, 7)                                // an effect's track: its play fields
    r.sw(zero, snd_track_rec::delta, v0);
    r.sb(zero, snd_track_rec::one_shot, v0);
    r.sb(zero, snd_track_rec::fx_active, v0);
    r.sb(zero, snd_track_rec::ended, v0);
    r.sb(zero, snd_track_rec::repeat_mark, v0);
    r.sb(zero, snd_track_rec::repeat_count, v0);
    r.sb(zero, snd_track_rec::repeat_on, v0);
    clear_dirty_bytes(r, v0);
  BLOCK(0x80128E04, 1)
    r.move(s0, zero);                                 // voice n
  BLOCK(0x80128E08, 12)
    voice_offset(r, v0, s0, v1);                      // 102 n
    r.lui(s2, hi(gv_snd_voices));
    r.addiu(s2, s2, lo(gv_snd_voices));
    r.addu(s2, s2, v0);
    r.lhu(v0, snd_voice_rec::bank_chan, s2);
    r.nop();
    BEQ(v0, zero, 0x80128EC8, r.nop());               // a music note: not an effect's
  BLOCK(0x80128E38, 4)
    r.lhu(v0, snd_voice_rec::track, s2);
    r.nop();
    BEQ(v0, s3, 0x80128E50, r.andi(v1, s1, hard_bit));
  BLOCK(0x80128E48, 2)
    BNE(v0, s4, 0x80128EC8, r.nop());
  BLOCK(0x80128E50, 2)
    BEQ(v1, zero, 0x80128E74, r.sll(v1, s0, 4));
  BLOCK(0x80128E58, 7)                                // hard: envelope words 0, voice free
    r.lui(v0, hi(gv_spu_regs));
    r.lw(v0, lo(gv_spu_regs), v0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, spu_reg::v_adsr_lo, v0);
    r.sh(zero, spu_reg::v_adsr_hi, v0);
    r.sh(zero, snd_voice_rec::state, s2);
  BLOCK(0x80128E74, 5)
    r.li(v0, 1);
    r.sh(v0, snd_voice_rec::released, s2);
    KEY_OFF_VOICE(0x80128E7C, s0)
  BLOCK(0x80128EC8, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x80128E08, r.nop());
  BLOCK(0x80128ED8, 9)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- stop all effects ----
PSX_ROUTINE(80128EFC)
  BLOCK(0x80128EFC, 13)
    r.addiu(sp, sp, -48);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(s5, 36, sp);
    r.sw(s6, 40, sp);
    r.sw(ra, 44, sp);
    r.sll(s0, s0, 16);
    JAL(rg_snd_wait_idle_tick, r.sra(s0, s0, 16));     // the mode
  BLOCK(0x80128F30, 2)
    BNE(v0, zero, 0x8012900C, r.nop());
  BLOCK(0x80128F38, 5)
    r.move(s1, zero);                                 // n
    r.lui(s2, hi(gv_snd_voices));
    r.addiu(s2, s2, lo(gv_snd_voices));
    r.lui(s3, hi(gv_snd_tracks));
    r.addiu(s3, s3, lo(gv_snd_tracks));
  BLOCK(0x80128F4C, 4)                                // voice n
    r.lhu(v0, snd_voice_rec::bank_chan, s2);
    r.nop();
    BEQ(v0, zero, 0x80128FCC, r.li(v0, 1));
  BLOCK(0x80128F5C, 3)
    r.sh(v0, snd_voice_rec::released, s2);
    BEQ(s0, zero, 0x80128F80, r.sll(v1, s1, 4));
  BLOCK(0x80128F68, 6)                                // hard: envelope words 0
    r.lui(v0, hi(gv_spu_regs));
    r.lw(v0, lo(gv_spu_regs), v0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, spu_reg::v_adsr_lo, v0);
    r.sh(zero, spu_reg::v_adsr_hi, v0);
  BLOCK(0x80128F80, 3)
    KEY_OFF_VOICE(0x80128F80, s1)
  BLOCK(0x80128FCC, 4)                                // track n
    r.lbu(v0, snd_track_rec::fx_active, s3);
    r.nop();
    BEQ(v0, zero, 0x80128FF8, r.nop());
  BLOCK(0x80128FDC, 7)
    r.sw(zero, snd_track_rec::delta, s3);
    r.sb(zero, snd_track_rec::fx_active, s3);
    r.sb(zero, snd_track_rec::one_shot, s3);
    r.sh(zero, snd_track_rec::vol_factor_r, s3);
    r.sh(zero, snd_track_rec::vol_factor_l, s3);
    r.sb(zero, snd_track_rec::fx_params, s3);
    r.sb(zero, snd_track_rec::ended, s3);
    clear_dirty_bytes(r, s3);
  BLOCK(0x80128FF8, 5)
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, voice_size);
    r.slti(v0, s1, snd_voice_count);
    BNE(v0, zero, 0x80128F4C, r.addiu(s3, s3, track_size));
  BLOCK(0x8012900C, 10)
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

// ---- volume factors of an effect's track ----
PSX_ROUTINE(80129034)
  BLOCK(0x80129034, 16)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    TRACK_OFFSET(v0, a0)
    r.sw(s0, 16, sp);
    r.sw(ra, 28, sp);
    JAL(rg_snd_wait_idle_tick, r.addu(s0, v0, v1));   // the track
  BLOCK(0x80129074, 2)
    BNE(v0, zero, 0x801290A8, r.li(a0, full_level));    // busy: v0 = 1
  FACTOR_PAIR(0x8012907C, s1, s2, snd_track_rec::vol_factor_l, s0,
              if (refuse_setter(r, s0)) GOTO_BLOCK(0x801290A8))
  BLOCK(0x8012909C, 3)
    r.sh(v0, snd_track_rec::vol_factor_r, s0);
    r.li(v0, 1);
    r.sb(v0, snd_track_rec::vol_dirty, s0);
  BLOCK(0x801290A8, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- pitch factor of an effect's track ----
PSX_ROUTINE(801290C0)
  BLOCK(0x801290C0, 14)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    TRACK_OFFSET(v0, a0)
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    JAL(rg_snd_wait_idle_tick, r.addu(s0, v0, v1));   // the track
  BLOCK(0x801290F8, 2)
    BNE(v0, zero, 0x8012910C, r.andi(v0, s1, pitch_mask));   // busy: v0 = the factor
  BLOCK(0x80129100, 3)
    if (refuse_setter(r, s0)) GOTO_BLOCK(0x8012910C);
    r.sh(v0, snd_track_rec::pitch_factor, s0);
    r.li(v0, 1);
    r.sb(v0, snd_track_rec::pitch_dirty, s0);
  BLOCK(0x8012910C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
