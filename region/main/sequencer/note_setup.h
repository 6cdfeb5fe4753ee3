// What the two note starts (the note-on 0x801222A0 and the extended note 0x80121B20) share:
// the fields of a bank's program and tone records they read, and the guest sequences both
// write the same way (the object code of each routine is that of the instructions in line).
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace region_seq {
using namespace psx;

// snd_prog_rec (8 bytes, then its 16-byte tones).
constexpr int16_t prog_mode = 0, prog_volume = 1, prog_bend_range = 4, prog_vib_wave = 5, prog_first_key = 6;
// snd_tone_rec.
constexpr int16_t tone_key_low = 0, tone_key_high = 1, tone_root_key = 2, tone_fine_tune = 3, tone_sample = 4,
                  tone_adsr1 = 6, tone_adsr2 = 8, tone_vol_mode = 10, tone_volume = 11, tone_pan = 12,
                  tone_bend_range = 13, tone_vib_wave = 14, tone_flags = 15;
constexpr uint32_t tone_until_key_off = 0x01, tone_noise = 0x02, tone_prog_bend = 0x10, tone_vibrato = 0x20,
                   tone_prog_wave = 0x40, tone_reverb = 0x80;
constexpr int16_t vel_factors = 2;   // the velocity table's factors from +2

// rd := the word at `addr` (two instructions).
PSX_INLINE void load_ptr(Cpu& r, Reg rd, uint32_t addr) {
    r.lui(rd, hi(addr));
    r.lw(rd, lo(addr), rd);
}

// v0 := the gain byte of side `side` (0 left, 1 right) of the pan pair of the pan in v0:
// gv_snd_pan_pairs + ((pan >> 1) & 0x7E) + side. Five instructions.
PSX_INLINE void pan_pair_byte(Cpu& r, int16_t side) {
    r.srl(v0, v0, 1);
    r.andi(v0, v0, 0x7E);
    r.lui(at, hi(region::gv_snd_pan_pairs + side));
    r.addu(at, at, v0);
    r.lbu(v0, lo(region::gv_snd_pan_pairs + side), at);
}

}  // namespace region_seq

// The head of the voice's mask updates from pc: a2 := gv_snd_state and a1 := the voice (s2);
// voices 0..15 go on at `low` with them, 16..23 run on to the next block, which moves a1 and
// a2 to the high halves. Five instructions.
#define voice_mask_half(r, low)                               \
    (r).slti(v0, s2, 16);                                     \
    (r).lui(a2, hi(region::gv_snd_state));                    \
    (r).addiu(a2, a2, lo(region::gv_snd_state));              \
    BNE(v0, zero, (low), (r).move(a1, s2));
