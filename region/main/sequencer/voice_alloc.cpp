// The note-on's voice allocator and tone filter (no other caller). Both are leaf routines
// without a frame.
//
//   0x801235BC  v0 = a voice for a plain note, 0..23, or 255; gv_snd_state.last_voice holds
//               the same on return. First a rotating search: up to 24 probes, each advancing
//               last_voice (values up to 22 grow by one, 23 and above wrap to 0) and storing
//               it, the first voice with state 0 is handed out as it is. Else a steal: the
//               released voice (released 1) without an extended note (bank_chan 0) of the
//               lowest age below 24 (the lower number among equal ages); with none, the
//               first voice without an extended note whose age is below 24, however young.
//               Every age above the stolen voice's then drops by one and voices_on by one
//               (the note-on gives the voice the new age and raises the count again). With
//               every voice an extended note's: last_voice = 255, v0 = 255, nothing else
//               changed. voices_on, lowered from 0 (counters out of step), stays 0 instead
//               of wrapping to 255 as the guest code's byte arithmetic does.
//   0x80124024  a0 = program mode, a1 = tone index, a2 = key (low bytes): v0 = 1 when the
//               tone answers the key: always for a per-key program (mode 0xFF); else when
//               key_low <= key <= key_high of the tone 16 x index after gv_seq_tone
//               (unsigned bytes). gv_seq_tone is moved to the tone for the test and put back.
//
// a1 holds gv_snd_state, a2 the voice number and t2 its record in the
// allocator's scans; t1 the best (stolen) age.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"
#include "region/main/sequencer/voice_ages.h"

using namespace psx;
using namespace region;
using namespace region_sound;
using namespace region_seq;

namespace {
namespace st = snd_state_rec;
namespace vr = snd_voice_rec;
constexpr int16_t no_age = 24, no_voice = 255, per_key = 0xFF;
constexpr int16_t key_low = 0, key_high = 1;   // snd_tone_rec

// rd := the record of the voice in rs (a3 scratch). Eight instructions.
PSX_INLINE void voice_record(Cpu& r, Reg rd, Reg rs) {
    voice_offset(r, rd, rs, a3);
    r.lui(at, hi(gv_snd_voices));
    r.addiu(at, at, lo(gv_snd_voices));
    r.addu(rd, rd, at);
}
}  // namespace

// ---- voice for a note-on ----
PSX_ROUTINE(801235BC)
  BLOCK(0x801235BC, 3)
    r.lui(a1, hi(gv_snd_state));
    r.addiu(a1, a1, lo(gv_snd_state));
    r.move(a2, zero);                                  // probes made
  NEXT_AFTER_LAST_VOICE(0x801235C8, a1)                            // the next voice after last_voice
  BLOCK(0x801235E8, 15)
    r.sb(v0, st::last_voice, a1);
    r.lbu(v0, st::last_voice, a1);
    r.nop();
    voice_record(r, v1, v0);
    r.lhu(v1, vr::state, v1);
    r.nop();
    BNE(v1, zero, 0x8012362C, r.addiu(a2, a2, 1));
  BLOCK(0x80123624, 2)                                         // free: handed out as it is
    JR(ra, r.nop());
  BLOCK(0x8012362C, 3)
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x801235C8, r.nop());
  BLOCK(0x80123638, 2)                                        // no free voice: the oldest released one
    r.li(t1, no_age);
    r.move(a2, zero);
  BLOCK(0x80123640, 12)
    voice_record(r, t2, a2);
    r.lhu(v0, vr::bank_chan, t2);
    r.nop();
    BNE(v0, zero, 0x8012369C, r.nop());
  BLOCK(0x80123670, 4)
    r.lhu(v0, vr::released, t2);
    r.li(v1, 1);
    BNE(v0, v1, 0x8012369C, r.nop());
  BLOCK(0x80123680, 5)
    r.lhu(v0, vr::age, t2);
    r.nop();
    r.sltu(v1, v0, t1);
    BEQ(v1, zero, 0x8012369C, r.nop());
  BLOCK(0x80123694, 2)                                     // younger than the best so far
    r.sb(a2, st::last_voice, a1);
    r.andi(t1, v0, 0xFF);
  BLOCK(0x8012369C, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80123640, r.nop());
  BLOCK(0x801236AC, 3)
    r.li(v0, no_age);
    BNE(t1, v0, 0x8012372C, r.nop());
  BLOCK(0x801236B8, 1)                                          // none released: the first with an age
    r.move(a2, zero);
  BLOCK(0x801236BC, 12)
    voice_record(r, t2, a2);
    r.lhu(v0, vr::bank_chan, t2);
    r.nop();
    BNE(v0, zero, 0x8012370C, r.nop());
  BLOCK(0x801236EC, 5)
    r.lhu(v0, vr::age, t2);
    r.nop();
    r.sltiu(v1, v0, no_age);
    BEQ(v1, zero, 0x8012370C, r.nop());
  BLOCK(0x80123700, 3)
    r.sb(a2, st::last_voice, a1);
    J(0x8012372C, r.andi(t1, v0, 0xFF));
  BLOCK(0x8012370C, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x801236BC, r.nop());
  BLOCK(0x8012371C, 4)                                         // every voice an extended note's
    r.li(v0, no_voice);
    r.sb(v0, st::last_voice, a1);
    JR(ra, r.nop());
  BLOCK(0x8012372C, 1)                                    // the ages above the stolen one move down
    r.move(a2, zero);
  BLOCK(0x80123730, 13)
    voice_record(r, t2, a2);
    r.lhu(v0, vr::age, t2);
    r.nop();
    r.sltu(v1, t1, v0);
    BEQ(v1, zero, 0x8012376C, r.nop());
  BLOCK(0x80123764, 2)
    r.addiu(v0, v0, -1);
    r.sh(v0, vr::age, t2);
  BLOCK(0x8012376C, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80123730, r.nop());
  BLOCK(0x8012377C, 9)                                        // one age fewer; v0 = the stolen voice
    r.lbu(v0, st::voices_on, a1);
    r.nop();
    r.addiu(v0, v0, -1);
    stop_at_zero(r, v0);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, st::voices_on, a1);
    r.lbu(v0, st::last_voice, a1);
    r.nop();
    JR(ra, r.andi(v0, v0, 0xFF));
PSX_END

// ---- does a tone answer the key ----
PSX_ROUTINE(80124024)
  BLOCK(0x80124024, 4)
    r.andi(a0, a0, 0xFF);
    r.li(v0, per_key);
    BNE(a0, v0, 0x8012403C, r.andi(a1, a1, 0xFF));
  BLOCK(0x80124034, 2)                                 // per-key program: every tone
    JR(ra, r.li(v0, 1));
  BLOCK(0x8012403C, 10)
    r.lui(v1, hi(gv_seq_tone));
    r.lw(t0, lo(gv_seq_tone), v1);
    r.sll(a1, a1, 4);
    r.addu(t0, t0, a1);
    r.sw(t0, lo(gv_seq_tone), v1);                     // gv_seq_tone -> the tone
    r.lbu(v0, key_low, t0);
    r.andi(a2, a2, 0xFF);
    r.sltu(v0, a2, v0);
    BNE(v0, zero, 0x80124074, r.lbu(a3, key_high, t0));
  BLOCK(0x80124064, 4)                                 // at or above key_low: up to key_high
    r.nop();
    r.sltu(v0, a3, a2);
    J(0x80124078, r.xori(v0, v0, 1));
  BLOCK(0x80124074, 1)                                 // below key_low
    r.move(v0, zero);
  BLOCK(0x80124078, 3)                                 // gv_seq_tone back at its entry value
    r.subu(t0, t0, a1);
    JR(ra, r.sw(t0, lo(gv_seq_tone), v1));
PSX_END
