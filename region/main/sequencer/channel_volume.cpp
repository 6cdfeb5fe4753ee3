// The volume controller (0x80124D04), a0 = track (low byte). Frame 64: s0..s7 at sp+16..44,
// ra at sp+48; s0 voice, s1 its record, s2 the track record, s3 the track, s4 the event's
// channel, s5 the track's bank, s6 the event, s7 the tick rate (effect) or the voice's
// register group (music).
//
// Music (one_shot 0), 3 bytes: the channel record (work_chan) takes the value as its volume
// and (master volume at work_seq x volume) >> 7 as its effective volume; every voice in use of
// the channel and bank, not released, of the track (tested in that order) is given both
// volume registers again: data2 := its velocity factor (note_vol), then left :=
// 0x801241A4(track, 0x80124274(0, tone index), 0) and right := the same with side 1, stored
// at its register group +0 and +2. Effect, 6 bytes (length d in fifteenths of a second,
// target, tag, key): every voice in use, extended, of the bank, tag, key and track gets a
// volume ramp from its note_vol to the target over 4 d x gv_snd_tick_rate / 60 ticks
// (vol_ramp_on, _from, _to, _left, _len), its released word not looked at.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"
#include "controller_steps.h"

using namespace psx;
using namespace region;
using region_seq::event_address;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
namespace C = snd_seq_chan_rec;
constexpr uint32_t work_chan = gv_snd_state + snd_state_rec::work_chan;
constexpr uint32_t work_seq = gv_snd_state + snd_state_rec::work_seq;
constexpr uint32_t tick_rate = gv_snd_state + snd_state_rec::tick_rate;
constexpr uint32_t music = 0x80124EC4, fx_loop = 0x80124D84, fx_next = 0x80124EA4, music_loop = 0x80124F2C,
                   music_next = 0x80125000, tail = 0x80125020;
constexpr int16_t frame = 64;
constexpr int16_t rate_base = 60;

// v0 := 4 x the byte at +2 of the event in t0 x s7 / 60; eight instructions after its load.
#define RAMP_TICKS()                                            \
    r.lbu(v0, 2, t0);                                           \
    r.nop();                                                    \
    r.sll(v0, v0, 2);                                           \
    r.mult(v0, s7);                                             \
    r.mflo(v0);                                                 \
    r.li(v1, rate_base);                                        \
    r.nop();                                                    \
    r.div(v0, v1);                                              \
    r.mflo(v0);
}  // namespace

PSX_ROUTINE(80124D04)
  BLOCK(0x80124D04, 23)
    r.addiu(sp, sp, -frame);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.andi(s3, a0, 0xFF);
    region_sound::track_record(r, s2, s3, v0);
    r.lbu(v0, T::one_shot, s2);
    r.nop();
    r.lbu(s4, T::status, s2);
    r.lbu(s5, T::bank, s2);
    BEQ(v0, zero, music, r.move(s0, zero));           // music: the channel's volume
  BLOCK(0x80124D60, 9)                                // effect: ramps by tag and key
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.lui(s7, hi(tick_rate));
    r.lhu(s7, lo(tick_rate), s7);
    event_address(r, s6, s2);
  BLOCK(0x80124D84, 10)                               // voice s0 in use ...
    r.lhu(v0, V::state, s1);
    r.lbu(t3, 4, s6);                                 // tag
    r.lbu(t4, 5, s6);                                 // key
    r.li(v1, 1);
    r.andi(t3, t3, 0xFF);
    r.andi(t4, t4, 0xFF);
    r.andi(v0, v0, 0xFFFF);
    r.nop();
    BNE(v0, v1, fx_next, r.nop());
  BLOCK(0x80124DAC, 4)                                // ... extended ...
    r.lhu(v0, V::bank_chan, s1);
    r.li(v1, 1);
    BNE(v0, v1, fx_next, r.nop());
  BLOCK(0x80124DBC, 5)                                // ... of the bank ...
    r.lhu(v0, V::bank, s1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, s5, fx_next, r.nop());
  BLOCK(0x80124DD0, 7)                                // ... with the tag ...
    r.lhu(v0, V::tag, s1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    r.subu(v0, v0, t3);
    r.sltu(v0, zero, v0);
    BNE(v0, zero, fx_next, r.nop());
  BLOCK(0x80124DEC, 5)                                // ... the key ...
    r.lhu(v0, V::key, s1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, t4, fx_next, r.nop());
  BLOCK(0x80124E00, 4)                                // ... and the track
    r.lhu(v0, V::track, s1);
    r.nop();
    BNE(v0, s3, fx_next, r.nop());
  BLOCK(0x80124E10, 37)                               // the ramp from the note's volume
    r.lhu(v1, V::note_vol, s1);
    r.li(v0, 1);
    r.sh(v0, V::vol_ramp_on, s1);
    r.sh(v1, V::vol_ramp_from, s1);
    event_address(r, t0, s2);
    r.lbu(v0, 3, t0);
    r.nop();
    r.sh(v0, V::vol_ramp_to, s1);
    event_address(r, t0, s2);
    RAMP_TICKS()
    r.sh(v0, V::vol_ramp_left, s1);
    RAMP_TICKS()
    r.sh(v0, V::vol_ramp_len, s1);
  BLOCK(0x80124EA4, 5)
    r.addiu(s0, s0, 1);
    r.addiu(s1, s1, V::size);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, fx_loop, r.nop());
  BLOCK(0x80124EB8, 3)                                // read_pos + 6
    r.lw(v0, T::read_pos, s2);
    J(tail, r.addiu(v0, v0, 6));
  BLOCK(0x80124EC4, 26)                               // music: the channel record
    event_address(r, s6, s2);
    r.lbu(t6, 2, s6);                                 // value
    r.lui(v0, hi(work_chan));
    r.lw(v0, lo(work_chan), v0);
    r.nop();
    r.sb(t6, C::volume, v0);
    r.lui(v1, hi(work_seq));
    r.lw(v1, lo(work_seq), v1);
    r.lbu(a0, C::volume, v0);
    r.lbu(v1, snd_seq_words::volume, v1);             // the master volume
    r.nop();
    r.mult(v1, a0);
    r.mflo(v1);
    r.sra(v1, v1, 7);
    r.lui(v0, hi(work_chan));
    r.lw(v0, lo(work_chan), v0);
    r.nop();
    r.andi(v1, v1, 0xFF);
    r.sb(v1, C::eff_volume, v0);
    r.andi(s4, s4, 0x0F);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
  BLOCK(0x80124F2C, 10)                               // voice s0 in use ...
    r.lui(v0, hi(gv_spu_regs));
    r.lw(s7, lo(gv_spu_regs), v0);
    r.sll(v1, s0, 4);
    r.addu(s7, s7, v1);                               // its register group
    r.lhu(v0, V::state, s1);
    r.li(v1, 1);
    r.andi(v0, v0, 0xFFFF);
    r.nop();
    BNE(v0, v1, music_next, r.nop());
  BLOCK(0x80124F54, 5)                                // ... of the channel ...
    r.lhu(v0, V::channel, s1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, s4, music_next, r.nop());
  BLOCK(0x80124F68, 5)                                // ... and the bank ...
    r.lhu(v0, V::bank, s1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, s5, music_next, r.nop());
  BLOCK(0x80124F7C, 4)                                // ... not released ...
    r.lhu(v0, V::released, s1);
    r.li(v1, 1);
    BEQ(v0, v1, music_next, r.nop());
  BLOCK(0x80124F8C, 4)                                // ... of the track
    r.lhu(v0, V::track, s1);
    r.nop();
    BNE(v0, s3, music_next, r.nop());
  BLOCK(0x80124F9C, 6)                                // data2 := its velocity factor; the pan
    r.lhu(v0, V::note_vol, s1);
    r.lhu(a1, V::tone_index, s1);
    r.sb(v0, T::data2, s2);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.andi(a1, a1, 0xFF));
  BLOCK(0x80124FB4, 4)                                // the left value
    r.move(a0, s3);
    r.andi(a1, v0, 0xFF);
    JAL(rg_seq_note_volume, r.move(a2, zero));
  BLOCK(0x80124FC4, 7)
    r.sh(v0, spu_reg::v_vol_l, s7);
    r.lhu(a1, V::tone_index, s1);
    r.nop();
    r.andi(a1, a1, 0xFF);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.nop());
  BLOCK(0x80124FE0, 4)                                // the right value
    r.move(a0, s3);
    r.andi(a1, v0, 0xFF);
    JAL(rg_seq_note_volume, r.li(a2, 1));
  BLOCK(0x80124FF0, 4)
    r.sh(v0, spu_reg::v_vol_r, s7);
    r.nop();
    J(music_next, r.nop());
  BLOCK(0x80125000, 5)
    r.addiu(s0, s0, 1);
    r.addiu(s1, s1, V::size);
    r.slti(v0, s0, snd_voice_count);
    BNE(v0, zero, music_loop, r.nop());
  BLOCK(0x80125014, 3)                                // read_pos + 3
    r.lw(v0, T::read_pos, s2);
    r.nop();
    r.addiu(v0, v0, 3);
  BLOCK(0x80125020, 12)
    r.sw(v0, T::read_pos, s2);
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
