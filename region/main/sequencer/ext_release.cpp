// The release of extended notes (event 0xAn with velocity 0, handed on by 0x80121B20):
//
//   0x80123C14  a0 = track (low byte). A voice matches when it holds an extended note
//               (state 1, bank_chan 1) of the track's bank, of the event's tag (data3) and
//               key (data1), and waits for a key-off (hold 1). The matching voices of this
//               track are released; only when this track has none are the matching voices
//               of the other tracks released. Each released voice, in voice order, is
//               marked for key-off in this track's mask (0x80123FC8 with this track) and
//               gets released 1 (released is not tested first). Then read_pos moves past
//               the 4-byte event.
//
// Frame 48: s0..s6 at sp+16..40, ra +44. s0 the voice, s1 gv_snd_voices, s2 the own mask,
// s3 the other tracks' mask, s4 the track, s5 its record, s6 the constant 1.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace tr = snd_track_rec;
namespace vr = snd_voice_rec;
constexpr int16_t event_length = 4;
}  // namespace

PSX_ROUTINE(80123C14)
  BLOCK(0x80123C14, 24)
    r.addiu(sp, sp, -48);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, ra);
    r.andi(s4, a0, 0xFF);
    track_offset(r, v0, s4);
    track_at_offset(r, s5, v0);
    r.move(s2, zero);
    r.move(s3, zero);
    r.move(s0, zero);
    r.li(s6, 1);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    J(0x80123C74, r.nop());
  BLOCK(0x80123C74, 11)                                         // voice s0 holds a note ...
    voice_offset(r, v0, s0, v1);
    r.addu(a1, v0, s1);
    r.lhu(v1, vr::state, a1);
    r.nop();
    r.nop();
    BNE(v1, s6, 0x80123D18, r.nop());
  BLOCK(0x80123CA0, 4)                                     // ... an extended one ...
    r.lhu(v0, vr::bank_chan, a1);
    r.nop();
    BNE(v0, v1, 0x80123D18, r.nop());
  BLOCK(0x80123CB0, 5)                                         // ... of the track's bank ...
    r.lhu(v0, vr::bank, a1);
    r.lbu(a0, tr::bank, s5);
    r.nop();
    BNE(v0, a0, 0x80123D18, r.nop());
  BLOCK(0x80123CC4, 5)                                          // ... of the event's tag ...
    r.lhu(v0, vr::tag, a1);
    r.lbu(a0, tr::data3, s5);
    r.nop();
    BNE(v0, a0, 0x80123D18, r.nop());
  BLOCK(0x80123CD8, 5)                                          // ... and key ...
    r.lhu(v0, vr::key, a1);
    r.lbu(a0, tr::data1, s5);
    r.nop();
    BNE(v0, a0, 0x80123D18, r.nop());
  BLOCK(0x80123CEC, 4)                                        // ... waiting for its key-off
    r.lhu(a0, vr::hold, a1);
    r.nop();
    BNE(a0, v1, 0x80123D18, r.nop());
  BLOCK(0x80123CFC, 4)
    r.lhu(v0, vr::track, a1);
    r.nop();
    BNE(v0, s4, 0x80123D14, r.sllv(v1, s6, s0));
  BLOCK(0x80123D0C, 2)
    J(0x80123D18, r.or_(s2, s2, v1));
  BLOCK(0x80123D14, 1)
    r.or_(s3, s3, v1);
  BLOCK(0x80123D18, 5)
    r.addiu(s0, s0, 1);
    r.andi(s0, s0, 0xFF);
    r.sltiu(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x80123C74, r.nop());
  BLOCK(0x80123D2C, 2)                                       // none of this track: the others'
    BNE(s2, zero, 0x80123D38, r.nop());
  BLOCK(0x80123D34, 1)
    r.move(s2, s3);
  BLOCK(0x80123D38, 4)
    r.move(s0, zero);
    r.lui(s1, hi(gv_snd_voices));
    J(0x80123D48, r.addiu(s1, s1, lo(gv_snd_voices)));
  BLOCK(0x80123D48, 4)
    r.srlv(v0, s2, s0);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80123D7C, r.move(a0, s4));
  BLOCK(0x80123D58, 2)                                     // key-off request in this track's mask
    JAL(rg_seq_key_off, r.move(a1, s0));
  BLOCK(0x80123D60, 7)
    voice_offset(r, v0, s0, v1);
    r.addu(v0, v0, s1);
    r.sh(s6, vr::released, v0);
  BLOCK(0x80123D7C, 5)
    r.addiu(s0, s0, 1);
    r.andi(s0, s0, 0xFF);
    r.sltiu(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x80123D48, r.nop());
  BLOCK(0x80123D90, 15)
    r.lw(v0, tr::read_pos, s5);
    r.nop();
    r.addiu(v0, v0, event_length);
    r.sw(v0, tr::read_pos, s5);
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, ra);
    r.nop();
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
