// The note-off of a music track (event 0x8n; the note-on hands it velocity 0 too):
//
//   0x80123DCC  a0 = track (low byte). Every voice 0..23 that holds a plain note (state 1,
//               bank_chan 0) of this track, of the track's bank, of the event's channel
//               (status & 0x0F) and of its key (data1) is released and marked for key-off
//               through 0x80123FC8 (track, voice), in voice order: a voice that sounds
//               without a key-off (hold 0) gets released 1 and held 0; one that waits for
//               its key-off (hold 1) and was held (held 1) only loses held; otherwise it
//               gets released 1. Then read_pos moves past the 3-byte event. The voices stay
//               in use until the clean-up frees them.
//
// Frame 40: s0..s4 at sp+16..32, ra +36. s0 the voice, s1 its record, s2 the constant 1,
// s3 the track, s4 the track's offset 288 x track.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"

using namespace psx;
using namespace region;
using namespace region_sound;

namespace {
namespace tr = snd_track_rec;
namespace vr = snd_voice_rec;
constexpr int16_t event_length = 3;

// rd := the byte `field` of the track whose offset is in s4. Three instructions.
PSX_INLINE void track_byte(Cpu& r, Reg rd, int16_t field) {
    r.lui(at, hi(gv_snd_tracks + field));
    r.addu(at, at, s4);
    r.lbu(rd, lo(gv_snd_tracks + field), at);
}
}  // namespace

PSX_ROUTINE(80123DCC)
  BLOCK(0x80123DCC, 15)
    r.addiu(sp, sp, -40);
    r.save(16, s0, s1, s2, s3, s4, ra);
    r.andi(s3, a0, 0xFF);
    track_offset(r, s4, s3);
    r.move(s0, zero);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.li(s2, 1);
  BLOCK(0x80123E08, 4)                                         // voice s0 holds a note ...
    r.lhu(v0, vr::state, s1);
    r.nop();
    BNE(v0, s2, 0x80123EDC, r.nop());
  BLOCK(0x80123E18, 4)                                        // ... a plain one ...
    r.lhu(v0, vr::bank_chan, s1);
    r.nop();
    BNE(v0, zero, 0x80123EDC, r.nop());
  BLOCK(0x80123E28, 4)                                        // ... of the track ...
    r.lhu(v0, vr::track, s1);
    r.nop();
    BNE(v0, s3, 0x80123EDC, r.nop());
  BLOCK(0x80123E38, 7)                                         // ... and its bank ...
    r.lhu(v0, vr::bank, s1);
    track_byte(r, v1, tr::bank);
    r.nop();
    BNE(v0, v1, 0x80123EDC, r.nop());
  BLOCK(0x80123E54, 8)                                      // ... of the event's channel ...
    r.lhu(v0, vr::channel, s1);
    track_byte(r, v1, tr::status);
    r.nop();
    r.andi(v1, v1, 0x0F);
    BNE(v0, v1, 0x80123EDC, r.nop());
  BLOCK(0x80123E74, 7)                                          // ... and key
    r.lhu(v0, vr::key, s1);
    track_byte(r, v1, tr::data1);
    r.nop();
    BNE(v0, v1, 0x80123EDC, r.nop());
  BLOCK(0x80123E90, 4)
    r.lhu(v0, vr::hold, s1);
    r.nop();
    BNE(v0, zero, 0x80123EB0, r.nop());
  BLOCK(0x80123EA0, 4)                                      // sounds without a key-off: released
    r.li(v0, 1);
    r.sh(v0, vr::released, s1);
    J(0x80123ED0, r.sh(zero, vr::held, s1));
  BLOCK(0x80123EB0, 4)
    r.lhu(v0, vr::held, s1);
    r.nop();
    BEQ(v0, zero, 0x80123EC8, r.nop());
  BLOCK(0x80123EC0, 2)                                       // held: only the hold ends
    J(0x80123ED0, r.sh(zero, vr::held, s1));
  BLOCK(0x80123EC8, 2)
    r.li(v0, 1);
    r.sh(v0, vr::released, s1);
  BLOCK(0x80123ED0, 3)                                         // key-off request in every case
    r.move(a0, s3);
    JAL(rg_seq_key_off, r.move(a1, s0));
  BLOCK(0x80123EDC, 4)                                         // (the key-off mark's return point)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, 0x80123E08, r.addiu(s1, s1, vr::size));
  BLOCK(0x80123EEC, 14)
    r.lui(at, hi(gv_snd_tracks + tr::read_pos));
    r.addu(at, at, s4);
    r.lw(v0, lo(gv_snd_tracks + tr::read_pos), at);
    r.nop();
    r.addiu(v0, v0, event_length);
    r.sw(v0, lo(gv_snd_tracks + tr::read_pos), at);
    r.restore(16, s0, s1, s2, s3, s4, ra);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
