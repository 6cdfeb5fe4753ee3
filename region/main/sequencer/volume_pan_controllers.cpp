// The volume controller (0x80124D04) and the pan controller (0x80125050), a0 = track (low
// byte). Frame 64: s0..s7 at sp+16..44,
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
//
// The pan controller is the same routine for the pan: music, the channel record's pan := the
// value, and each voice of the channel, bank and track, not released, in use (in that order)
// takes pan := the value before data2 and its two registers (the group address kept at sp+56
// across the calls); effect, pan ramps from the voice's pan (pan_ramp_*). The tick calls it
// only with stereo output.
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
constexpr uint32_t music = 0x80124EC4, music_loop = 0x80124F2C,
                   music_next = 0x80125000, tail = 0x80125020;   // the end: +0x20
constexpr int16_t frame = 64;
constexpr int16_t pan_group_slot = 56;              // the pan controller's local: the register group
static_assert(hi(gv_snd_voices) == hi(gv_snd_state + snd_state_rec::tick_rate));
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

// The effect form from B on (the loop's head): every voice in use, extended, of the bank
// (s5), the event's tag and key (from s6) and the track (s3) gets a ramp from its field FROM
// to the target over 4 d x s7 / 60 ticks (the fields PREFIX_on, _from, _to, _left, _len);
// then read_pos + 6 at TAIL.
#define FX_RAMPS(B, FROM, PREFIX, TAIL)                                       \
  BLOCK((B), 10)                          \
    r.lhu(v0, V::state, s1);              \
    r.lbu(t3, 4, s6);                     \
    r.lbu(t4, 5, s6);                     \
    r.li(v1, 1);                          \
    r.andi(t3, t3, 0xFF);                 \
    r.andi(t4, t4, 0xFF);                 \
    r.andi(v0, v0, 0xFFFF);               \
    r.nop();                              \
    BNE(v0, v1, (B) + 0x120, r.nop());    \
  BLOCK((B) + 0x28, 4)                    \
    r.lhu(v0, V::bank_chan, s1);          \
    r.li(v1, 1);                          \
    BNE(v0, v1, (B) + 0x120, r.nop());    \
  BLOCK((B) + 0x38, 5)                    \
    r.lhu(v0, V::bank, s1);               \
    r.nop();                              \
    r.andi(v0, v0, 0xFFFF);               \
    BNE(v0, s5, (B) + 0x120, r.nop());    \
  BLOCK((B) + 0x4C, 7)                    \
    r.lhu(v0, V::tag, s1);                \
    r.nop();                              \
    r.andi(v0, v0, 0xFFFF);               \
    r.subu(v0, v0, t3);                   \
    r.sltu(v0, zero, v0);                 \
    BNE(v0, zero, (B) + 0x120, r.nop());  \
  BLOCK((B) + 0x68, 5)                    \
    r.lhu(v0, V::key, s1);                \
    r.nop();                              \
    r.andi(v0, v0, 0xFFFF);               \
    BNE(v0, t4, (B) + 0x120, r.nop());    \
  BLOCK((B) + 0x7C, 4)                    \
    r.lhu(v0, V::track, s1);              \
    r.nop();                              \
    BNE(v0, s3, (B) + 0x120, r.nop());    \
  BLOCK((B) + 0x8C, 37)                   \
    r.lhu(v1, V::FROM, s1);               \
    r.li(v0, 1);                          \
    r.sh(v0, V::PREFIX##_ramp_on, s1);                  \
    r.sh(v1, V::PREFIX##_ramp_from, s1);         \
    event_address(r, t0, s2);             \
    r.lbu(v0, 3, t0);                     \
    r.nop();                              \
    r.sh(v0, V::PREFIX##_ramp_to, s1);                  \
    event_address(r, t0, s2);             \
    RAMP_TICKS()                          \
    r.sh(v0, V::PREFIX##_ramp_left, s1);                \
    RAMP_TICKS()                          \
    r.sh(v0, V::PREFIX##_ramp_len, s1);                 \
  BLOCK((B) + 0x120, 5)                   \
    r.addiu(s0, s0, 1);                   \
    r.addiu(s1, s1, V::size);             \
    r.slti(v0, s0, snd_voice_count);      \
    BNE(v0, zero, (B), r.nop());          \
  BLOCK((B) + 0x134, 3)                   \
    r.lw(v0, T::read_pos, s2);            \
    J(TAIL, r.addiu(v0, v0, 6));          \

// The controller's start at B: the frame, the track record (s2), track (s3), status (s4),
// bank (s5), voice 0; music (one_shot 0) goes on at MUSIC.
#define CONTROLLER_START(B, MUSIC)                              \
  BLOCK((B), 23)                                                \
    r.addiu(sp, sp, -frame);                                    \
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);             \
    r.andi(s3, a0, 0xFF);                                       \
    region_sound::track_record(r, s2, s3, v0);                  \
    r.lbu(v0, T::one_shot, s2);                                 \
    r.nop();                                                    \
    r.lbu(s4, T::status, s2);                                   \
    r.lbu(s5, T::bank, s2);                                     \
    BEQ(v0, zero, MUSIC, r.move(s0, zero));

// The music loop's step at B back to LOOP, then read_pos + 3 and the common end (B + 0x20):
// read_pos stored, the frame restored.
#define CONTROLLER_END(B, LOOP)                                 \
  BLOCK((B), 5)                                                 \
    r.addiu(s0, s0, 1);                                         \
    r.addiu(s1, s1, V::size);                                   \
    r.slti(v0, s0, snd_voice_count);                            \
    BNE(v0, zero, LOOP, r.nop());                               \
  BLOCK((B) + 0x14, 3)                                          \
    r.lw(v0, T::read_pos, s2);                                  \
    r.nop();                                                    \
    r.addiu(v0, v0, 3);                                         \
  BLOCK((B) + 0x20, 12)                                         \
    r.sw(v0, T::read_pos, s2);                                  \
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);          \
    JR(ra, r.addiu(sp, sp, frame));

PSX_ROUTINE(80124D04)
  CONTROLLER_START(0x80124D04, music)
  BLOCK(0x80124D60, 9)                                // effect: ramps by tag and key
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.lui(s7, hi(tick_rate));
    r.lhu(s7, lo(tick_rate), s7);
    event_address(r, s6, s2);
  FX_RAMPS(0x80124D84, note_vol, vol, tail)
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
  CONTROLLER_END(0x80125000, music_loop)
PSX_END

// ---- the pan controller ----
PSX_ROUTINE(80125050)
  CONTROLLER_START(0x80125050, 0x8012520C)
  BLOCK(0x801250AC, 8)                                // effect: ramps by tag and key
    r.lui(s1, hi(gv_snd_voices));
    r.lhu(s7, lo(tick_rate), s1);
    r.addiu(s1, s1, lo(gv_snd_voices));
    event_address(r, s6, s2);
  FX_RAMPS(0x801250CC, pan, pan, 0x80125350)
  BLOCK(0x8012520C, 15)                               // music: the channel record
    event_address(r, t0, s2);
    r.lbu(s6, 2, t0);                                 // value
    r.lui(v0, hi(work_chan));
    r.lw(v0, lo(work_chan), v0);
    r.andi(s4, s4, 0x0F);
    r.sb(s6, C::pan, v0);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.lui(v0, hi(gv_spu_regs));
    r.lw(s7, lo(gv_spu_regs), v0);
    r.nop();
  BLOCK(0x80125248, 11)                               // voice s0 of the channel ...
    r.lhu(v0, V::channel, s1);
    r.lbu(v1, T::status, s2);
    r.nop();
    r.andi(v1, v1, 0x0F);
    r.andi(v0, v0, 0xFFFF);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    BNE(v0, v1, 0x80125330, r.nop());
  BLOCK(0x80125274, 5)                                // ... of the bank ...
    r.lhu(v0, V::bank, s1);
    r.nop();
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, s5, 0x80125330, r.nop());
  BLOCK(0x80125288, 4)                                // ... the track ...
    r.lhu(v0, V::track, s1);
    r.nop();
    BNE(v0, s3, 0x80125330, r.nop());
  BLOCK(0x80125298, 4)                                // ... not released ...
    r.lhu(v0, V::released, s1);
    r.li(v1, 1);
    BEQ(v0, v1, 0x80125330, r.nop());
  BLOCK(0x801252A8, 4)                                // ... in use
    r.lhu(v0, V::state, s1);
    r.li(v1, 1);
    BNE(v0, v1, 0x80125330, r.nop());
  BLOCK(0x801252B8, 11)                               // its pan, data2, the tone's pan
    r.sh(s6, V::pan, s1);
    r.lhu(v0, V::note_vol, s1);
    r.lhu(a1, V::tone_index, s1);
    r.sb(v0, T::data2, s2);
    r.move(a0, zero);
    r.andi(a1, a1, 0xFF);
    r.sll(v1, s0, 4);
    r.addu(v1, s7, v1);
    r.sw(v1, pan_group_slot, sp);                     // the voice's register group
    JAL(rg_seq_tone_pan, r.nop());
  BLOCK(0x801252E4, 4)                                // the left value
    r.move(a0, s3);
    r.andi(a1, v0, 0xFF);
    JAL(rg_seq_note_volume, r.move(a2, zero));
  BLOCK(0x801252F4, 7)
    r.lw(v1, pan_group_slot, sp);
    r.nop();
    r.sh(v0, spu_reg::v_vol_l, v1);
    r.lhu(a1, V::tone_index, s1);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.andi(a1, a1, 0xFF));
  BLOCK(0x80125310, 4)                                // the right value
    r.move(a0, s3);
    r.andi(a1, v0, 0xFF);
    JAL(rg_seq_note_volume, r.li(a2, 1));
  BLOCK(0x80125320, 4)
    r.lw(v1, pan_group_slot, sp);
    r.nop();
    J(0x80125330, r.sh(v0, spu_reg::v_vol_r, v1));
  CONTROLLER_END(0x80125330, 0x80125248)
PSX_END
