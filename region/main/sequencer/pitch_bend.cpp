// The pitch-bend event (0x80125B24), a0 = track (low byte), 2 bytes: the status position and
// the bend b (64 = centre). b becomes the bend of the event's channel record (work_chan, the
// sequencer's gv_seq_chan); then every voice of the event's channel, of the track's bank and
// of the track, in use (tested in that order; note kind and release not looked at) is tuned
// again: its pitch register := 0x80124084(root key, key, fine tune, the channel's bend, bend
// range) (gv_spu_regs read after the call) and its bend := b read again from the event.
// read_pos + 2. Frame 56: s0..s5 at sp+24..44, ra at sp+48, sp+16 the fifth argument of the
// call; s0 voice (byte), s1 its record, s2 the track record, s3 the track, s4 the channel,
// s5 the bank.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"
#include "controller_steps.h"

using namespace psx;
using namespace region;
using region_seq::advance_read_pos;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
constexpr uint32_t work_chan = gv_snd_state + snd_state_rec::work_chan;
constexpr uint32_t voice_loop = 0x80125BA0, voice_next = 0x80125C48;
constexpr int16_t frame = 56;

// v0 := the event's bend byte (gv_snd_cur_seq + read_pos + 1). Six instructions.
PSX_INLINE void event_bend(Cpu& r) {
    r.lw(v0, T::read_pos, s2);
    r.lui(v1, hi(gv_snd_cur_seq));
    r.lw(v1, lo(gv_snd_cur_seq), v1);
    r.nop();
    r.addu(v0, v1, v0);
    r.lbu(v0, 1, v0);
}
}  // namespace

PSX_ROUTINE(80125B24)
  BLOCK(0x80125B24, 31)
    r.addiu(sp, sp, -frame);
    r.save(24, s0, s1, s2, s3, s4, s5, ra);
    r.andi(s3, a0, 0xFF);
    region_sound::track_record(r, s2, s3, v0);
    event_bend(r);
    r.lui(v1, hi(work_chan));
    r.lw(v1, lo(work_chan), v1);
    r.nop();
    r.sb(v0, snd_seq_chan_rec::bend, v1);             // the channel's bend
    r.lbu(s4, T::status, s2);
    r.move(s0, zero);
    r.andi(s4, s4, 0x0F);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.lbu(s5, T::bank, s2);
  BLOCK(0x80125BA0, 4)                                // voice s0 of the channel ...
    r.lhu(v0, V::channel, s1);
    r.nop();
    BNE(v0, s4, voice_next, r.nop());
  BLOCK(0x80125BB0, 4)                                // ... of the bank ...
    r.lhu(v0, V::bank, s1);
    r.nop();
    BNE(v0, s5, voice_next, r.nop());
  BLOCK(0x80125BC0, 4)                                // ... of the track ...
    r.lhu(v0, V::track, s1);
    r.nop();
    BNE(v0, s3, voice_next, r.nop());
  BLOCK(0x80125BD0, 4)                                // ... in use
    r.lhu(v0, V::state, s1);
    r.li(v1, 1);
    BNE(v0, v1, voice_next, r.nop());
  BLOCK(0x80125BE0, 13)                               // its pitch with the channel's bend
    r.lbu(v0, V::bend_range, s1);
    r.lbu(a0, V::root_key, s1);
    r.lbu(a1, V::key, s1);
    r.lhu(a2, V::fine_tune, s1);
    r.sw(v0, 16, sp);
    r.sll(a2, a2, 24);
    r.sra(a2, a2, 24);
    r.lui(v0, hi(work_chan));
    r.lw(v0, lo(work_chan), v0);
    r.nop();
    r.lbu(a3, snd_seq_chan_rec::bend, v0);
    JAL(rg_seq_key_pitch, r.nop());
  BLOCK(0x80125C14, 13)                               // to the register; the voice's bend
    r.lui(v1, hi(gv_spu_regs));
    r.lw(v1, lo(gv_spu_regs), v1);
    r.sll(a0, s0, 4);
    r.addu(v1, v1, a0);
    r.sh(v0, spu_reg::v_rate, v1);
    event_bend(r);
    r.nop();
    r.sh(v0, V::bend, s1);
  BLOCK(0x80125C48, 5)
    r.addiu(s0, s0, 1);
    r.andi(s0, s0, 0xFF);
    r.sltiu(v0, s0, snd_voice_count);
    BNE(v0, zero, voice_loop, r.addiu(s1, s1, V::size));
  BLOCK(0x80125C5C, 13)
    advance_read_pos(r, s2, 2);
    r.restore(24, s0, s1, s2, s3, s4, s5);
    r.lw(ra, 48, sp);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
