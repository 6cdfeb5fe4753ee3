// A note's pan and the value of one of its volume registers, from the event context that
// the event filter set (gv_seq_prog, gv_seq_tone, gv_snd_state.work_chan) and the velocity
// table of the track's bank (gv_snd_vel_table). Both are leaf routines without a frame.
//
//   0x801241A4  a0 = track, a1 = pan, a2 = side (low bytes; 0 left, 1 right): v0 = the
//               register value (zero-extended halfword) of that side for the tone at
//               gv_seq_tone: level = (channel eff_volume x program volume x velocity factor
//               x tone volume) >> 14 (signed products, low 32 bits), times the gain byte of
//               gv_snd_pan_pairs at ((pan >> 1) & 0x7E) + side, >> 7. A tone volume mode
//               (byte +10) non-zero gives the sweep form ((v << 16) >> 23) | mode << 8.
//   0x80124274  a0 = mode, a1 = tone index (low bytes): v0 = the pan byte of the tone
//               16 x index after gv_seq_tone: mode 4 the tone's own pan (byte +12); any
//               other mode the tone's pan mixed with the program's and then the channel's
//               through gv_snd_pan_mix (row = second pan >> 2, column = first pan >> 2).
//               gv_seq_tone is moved to that tone for the call and put back before it
//               returns.
//
// Neither checks what it reads: pans above 127 read past the pan tables, as the guest does.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace tr = snd_track_rec;
constexpr uint32_t work_chan = gv_snd_state + snd_state_rec::work_chan;
constexpr int16_t prog_volume = 1, prog_pan = 2;                  // snd_prog_rec
constexpr int16_t tone_vol_mode = 10, tone_volume = 11, tone_pan = 12;   // snd_tone_rec
constexpr int16_t vel_factors = 2;                                // velocity table: factors from +2
constexpr uint32_t own_pan_mode = 4;

// rd := the word at `addr` (two instructions).
PSX_INLINE void load_word(Cpu& r, Reg rd, uint32_t addr) {
    r.lui(rd, hi(addr));
    r.lw(rd, lo(addr), rd);
}

// t1 := the byte of gv_snd_pan_mix at (t1 >> 2) + 32 x (t2 >> 2) (t3 = the table). Six
// instructions.
PSX_INLINE void mix_pans(Cpu& r) {
    r.srl(t1, t1, 2);
    r.srl(t2, t2, 2);
    r.sll(t2, t2, 5);
    r.addu(t1, t1, t2);
    r.addu(t1, t1, t3);
    r.lbu(t1, 0, t1);
}
}  // namespace

// ---- one side's volume register value ----
PSX_ROUTINE(801241A4)
  BLOCK(0x801241A4, 45)
    r.andi(a0, a0, 0xFF);
    track_offset(r, v0, a0);
    r.lui(at, hi(gv_snd_tracks + tr::data2));
    r.addu(at, at, v0);
    r.lbu(t0, lo(gv_snd_tracks + tr::data2), at);      // velocity
    load_word(r, v1, work_chan);
    load_word(r, v0, gv_seq_prog);
    r.lbu(t1, snd_seq_chan_rec::eff_volume, v1);
    r.lbu(t2, prog_volume, v0);
    r.nop();
    r.mult(t1, t2);                                    // channel x program
    load_word(r, v1, gv_snd_vel_table);
    r.mflo(t1);
    r.addu(v1, v1, t0);
    r.lbu(t2, vel_factors, v1);
    r.nop();
    r.mult(t1, t2);                                    // x velocity factor
    load_word(r, a3, gv_seq_tone);
    r.mflo(t1);
    r.lbu(t2, tone_volume, a3);
    r.nop();
    r.mult(t1, t2);                                    // x tone volume
    r.srl(v0, a1, 1);
    r.andi(v0, v0, 0x7E);
    r.andi(a2, a2, 0xFF);
    r.addu(v0, v0, a2);
    r.lui(at, hi(gv_snd_pan_pairs));
    r.addu(at, at, v0);
    r.lbu(t2, lo(gv_snd_pan_pairs), at);               // the side's gain
    r.nop();
    r.mflo(t1);
    r.sra(t1, t1, 14);
    r.mult(t1, t2);
    r.lbu(v1, tone_vol_mode, a3);
    r.mflo(v0);
    r.nop();
    r.nop();
    BEQ(v1, zero, 0x8012426C, r.sra(v0, v0, 7));       // no volume mode: the level
  BLOCK(0x80124258, 5)                                 // the sweep form
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 23);
    r.andi(v1, v1, 0xFF);
    r.sll(v1, v1, 8);
    r.or_(v0, v0, v1);
  BLOCK(0x8012426C, 2)
    JR(ra, r.andi(v0, v0, 0xFFFF));
PSX_END

// ---- a tone's pan ----
PSX_ROUTINE(80124274)
  BLOCK(0x80124274, 10)
    r.lui(v1, hi(gv_seq_tone));
    r.lw(v0, lo(gv_seq_tone), v1);
    r.andi(a1, a1, 0xFF);
    r.sll(a1, a1, 4);
    r.addu(v0, v0, a1);
    r.sw(v0, lo(gv_seq_tone), v1);                     // gv_seq_tone -> the tone
    r.andi(a0, a0, 0xFF);
    r.li(t0, own_pan_mode);
    BNE(a0, t0, 0x801242A8, r.nop());
  BLOCK(0x8012429C, 3)                                 // mode 4: the tone's own pan
    r.lbu(t1, tone_pan, v0);
    J(0x80124300, r.nop());
  BLOCK(0x801242A8, 22)                                // the tone's pan with the program's ...
    r.lbu(t1, tone_pan, v0);
    load_word(r, t2, gv_seq_prog);
    r.lui(t3, hi(gv_snd_pan_mix));
    r.lbu(t2, prog_pan, t2);
    r.addiu(t3, t3, lo(gv_snd_pan_mix));
    mix_pans(r);
    load_word(r, t2, work_chan);                       // ... then with the channel's
    r.nop();
    r.lbu(t2, snd_seq_chan_rec::pan, t2);
    mix_pans(r);
  BLOCK(0x80124300, 7)                                 // gv_seq_tone back at its entry value
    r.lw(v0, lo(gv_seq_tone), v1);
    r.nop();
    r.subu(v0, v0, a1);
    r.sw(v0, lo(gv_seq_tone), v1);
    r.andi(t1, t1, 0xFF);
    JR(ra, r.move(v0, t1));
PSX_END
