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

// That gain byte into the voice record's field (s1), after the load delay. Seven
// instructions.
PSX_INLINE void store_pan_side(Cpu& r, int16_t side, int16_t field) {
    pan_pair_byte(r, side);
    r.nop();
    r.sh(v0, field, s1);
}


// The voice's volume factors from the event context (s0 the track, s1 the voice record):
// channel eff_volume, program volume and the velocity's factor (a0 = the channel record,
// a1 = the program afterwards). Twenty instructions.
PSX_INLINE void store_volume_factors(Cpu& r) {
    load_ptr(r, a0, region::gv_snd_state + region::snd_state_rec::work_chan);
    r.nop();
    r.lbu(v0, region::snd_seq_chan_rec::eff_volume, a0);
    r.nop();
    r.sh(v0, region::snd_voice_rec::chan_vol, s1);
    load_ptr(r, a1, region::gv_seq_prog);
    r.nop();
    r.lbu(v0, prog_volume, a1);
    r.nop();
    r.sh(v0, region::snd_voice_rec::prog_vol, s1);
    load_ptr(r, v1, region::gv_snd_vel_table);
    r.lbu(v0, region::snd_track_rec::data2, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.lbu(v0, vel_factors, v1);
    r.nop();
    r.sh(v0, region::snd_voice_rec::note_vol, s1);
}

// rd (byte at off(base)) into the voice record's field (s1), after the load delay. Three
// instructions.
PSX_INLINE void copy_byte(Cpu& r, int16_t off, Reg base, int16_t field) {
    r.lbu(v0, off, base);
    r.nop();
    r.sh(v0, field, s1);
}

// The channel's volume controller, the tone's fine tune (s6) and the channel's bend (a0 =
// the channel record afterwards). Twelve instructions.
PSX_INLINE void store_channel_fields(Cpu& r) {
    load_ptr(r, a0, region::gv_snd_state + region::snd_state_rec::work_chan);
    r.nop();
    copy_byte(r, region::snd_seq_chan_rec::volume, a0, region::snd_voice_rec::chan_vol_ctrl);
    copy_byte(r, tone_fine_tune, s6, region::snd_voice_rec::fine_tune);
    copy_byte(r, region::snd_seq_chan_rec::bend, a0, region::snd_voice_rec::bend);
}

// The tone's bend range, the channel's vibrato rate (a0) and the event's tag. Nine
// instructions.
PSX_INLINE void store_range_rate_tag(Cpu& r) {
    copy_byte(r, tone_bend_range, s6, region::snd_voice_rec::bend_range);
    copy_byte(r, region::snd_seq_chan_rec::vib_rate, a0, region::snd_voice_rec::vib_step);
    copy_byte(r, region::snd_track_rec::data3, s0, region::snd_voice_rec::tag);
}

// The voice's (s2) volume registers from `left` and `right`, its sample start (the bank
// slot's sample base of the track's bank, s0, plus the tone's address, s6) and its envelope;
// v1 = its register group afterwards. Twenty instructions.
PSX_INLINE void write_voice_regs(Cpu& r, Reg left, Reg right) {
    using namespace region;
    load_ptr(r, v1, gv_spu_regs);
    r.sll(v0, s2, 4);
    r.lbu(a2, snd_track_rec::bank, s0);
    r.addu(v1, v1, v0);
    r.sh(left, spu_reg::v_vol_l, v1);
    r.sh(right, spu_reg::v_vol_r, v1);
    r.sll(v0, a2, 1);
    r.addu(v0, v0, a2);
    r.sll(v0, v0, 2);
    r.lui(at, hi(gv_snd_banks + snd_bank_slot_rec::spu_addr8));
    r.addu(at, at, v0);
    r.lhu(a2, lo(gv_snd_banks + snd_bank_slot_rec::spu_addr8), at);
    r.lhu(v0, tone_sample, s6);
    r.lhu(a3, tone_adsr1, s6);
    r.addu(v0, v0, a2);
    r.sh(v0, spu_reg::v_start, v1);
    r.lhu(v0, tone_adsr2, s6);
    r.sh(a3, spu_reg::v_adsr_lo, v1);
    r.sh(v0, spu_reg::v_adsr_hi, v1);
}

// gv_seq_tone moved back by 16 x the tone index kept as a halfword at sp + slot. Seven
// instructions.
PSX_INLINE void tone_back(Cpu& r, int16_t slot) {
    r.lui(v1, hi(region::gv_seq_tone));
    r.lw(v0, lo(region::gv_seq_tone), v1);
    r.lh(a0, slot, sp);
    r.nop();
    r.sll(a0, a0, 4);
    r.subu(v0, v0, a0);
    r.sw(v0, lo(region::gv_seq_tone), v1);
}

}  // namespace region_seq

// v0 := the program's byte PFIELD (gv_seq_prog) when the tone's (s6) flags hold FLAG, else the
// tone's byte TFIELD: the flag test closes the block before B, blocks at B (5) and B + 0x14
// (1); the code goes on at B + 0x18.
#define PROG_OR_TONE_BYTE(B, FLAG, PFIELD, TFIELD)                    \
    r.lbu(v0, tone_flags, s6);                                        \
    r.nop();                                                          \
    r.andi(v0, v0, FLAG);                                             \
    BEQ(v0, zero, (B) + 0x14, r.nop());                               \
  BLOCK((B), 5)                                                       \
    load_ptr(r, v0, region::gv_seq_prog);                             \
    r.nop();                                                          \
    J((B) + 0x18, r.lbu(v0, PFIELD, v0));                             \
  BLOCK((B) + 0x14, 1)                                                \
    r.lbu(v0, TFIELD, s6);

// The head of the voice's mask updates from pc: a2 := gv_snd_state and a1 := the voice (s2);
// voices 0..15 go on at `low` with them, 16..23 run on to the next block, which moves a1 and
// a2 to the high halves. Five instructions.
#define voice_mask_half(r, low)                               \
    (r).slti(v0, s2, 16);                                     \
    (r).lui(a2, hi(region::gv_snd_state));                    \
    (r).addiu(a2, a2, lo(region::gv_snd_state));              \
    BNE(v0, zero, (low), (r).move(a1, s2));
