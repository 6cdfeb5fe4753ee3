// The controllers that address the notes of the event's track, a0 = track (low byte); each
// stores its channel setting (channel forms), updates every matching voice 0..23 in order,
// and moves read_pos past its event.
//
//   0x80124738  vibrato depth. Music (one_shot 0): branches to 0x80124840 with a0 = track, t0
//               = its record, a3 = 0. Effect: a 5-byte event (value, tag, key); every voice
//               with bank_chan (ext_note) 1, the tag, the key, the track's bank, the track
//               and in use gets mod_on := 1 and mod_depth := value.
//   0x80124840  its channel form, 3 bytes: the channel record's modulation (vib_depth) :=
//               value; every voice of the event's channel, the bank and the track, in use,
//               mod_on := 1 and mod_depth := value. Returns to the caller of 0x80124738.
//   0x80124918  vibrato rate: the phase step s = 240 / (60 - 58 value / 127) (both divisions
//               signed, the checked second one with the architecture's result for a zero
//               divisor: values 132 and 133). Music: branches to 0x80124A9C with a1 = track,
//               t0 = record, v1 = t1 = s. Effect: a 5-byte event (value, tag, key); every
//               voice of the event's channel with the tag, the key, the bank and the track,
//               in use, vib_step := s & 0xFF.
//   0x80124A9C  its channel form, 3 bytes: the channel record's vib_rate := s & 0xFF, every
//               voice of the channel, bank and track in use vib_step := s & 0xFF.
//   0x80124B50  pitch slide, 6 bytes (duration in 1/15 s, distance in tenths of a semitone,
//               tag, key) on every track: each voice in use, extended, of the bank, tag, key
//               and track takes base_key := the track's slide_key when a slide still runs
//               (slide_left not 0), slide_on := 1, slide_interval := the distance, slide_left
//               and slide_len := 4 x duration x gv_snd_tick_rate / 60. An 8-byte frame it does
//               not use.
//   0x80125380  hold, 3 bytes: the channel record's hold := value; with value 0 each voice of
//               the channel, the bank and the track whose hold (sustain) is set is marked for
//               key-off (0x80123FC8(track, voice)) and released := 1; its in-use word is not
//               looked at (only voices already keyed off by their note-off are left there).
//               Frame 48: s0..s6 at sp+16..40, ra +44; s0 voice, s1 track, s2 its record, s3
//               value, s6 the voice record.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"
#include "controller_steps.h"

using namespace psx;
using namespace region;
using region_seq::advance_read_pos;
using region_seq::event_address;
using region_seq::voice_at;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
namespace C = snd_seq_chan_rec;
constexpr uint32_t work_chan = gv_snd_state + snd_state_rec::work_chan;
constexpr uint32_t tick_rate = gv_snd_state + snd_state_rec::tick_rate;
constexpr uint32_t depth_channel = rg_seq_vib_depth_chan, rate_channel = rg_seq_vib_rate_chan;
constexpr int16_t rate_scale = 58, rate_range = 127, rate_period = 60, phase_period = 240;
constexpr int16_t ticks_per_unit = 4, rate_base = 60;   // 4 x duration x rate / 60
constexpr int16_t hold_frame = 48;

// v0 := the work_chan channel record (a load pair).
PSX_INLINE void channel_record(Cpu& r, Reg rd) {
    r.lui(rd, hi(work_chan));
    r.lw(rd, lo(work_chan), rd);
}

// The voice's channel (record in REC) against the event's (status & 0x0F of the track record
// in TRK), else NEXT. Six instructions.
#define CHANNEL_TEST(REC, TRK, NEXT)                            \
    r.lhu(v0, V::channel, REC);                                 \
    r.lbu(v1, T::status, TRK);                                  \
    r.nop();                                                    \
    r.andi(v1, v1, 0x0F);                                       \
    BNE(v0, v1, NEXT, r.nop());

// The voice in use (state 1), else NEXT. Four instructions.
#define IN_USE_TEST(REC, NEXT)                                  \
    r.lhu(v0, V::state, REC);                                   \
    r.li(v1, 1);                                                \
    BNE(v0, v1, NEXT, r.nop());

// v0 := 4 x the byte at +2 of the event (EV) x gv_snd_tick_rate / 60, the slide's length; v1
// scratch. Eleven instructions after the byte's load.
#define SLIDE_TICKS(EV)                                         \
    r.lbu(v0, 2, EV);                                           \
    r.lui(v1, hi(tick_rate));                                   \
    r.lhu(v1, lo(tick_rate), v1);                               \
    r.sll(v0, v0, 2);                                           \
    r.mult(v0, v1);                                             \
    r.mflo(v0);                                                 \
    r.li(v1, rate_base);                                        \
    r.nop();                                                    \
    r.div(v0, v1);                                              \
    r.mflo(v0);
}  // namespace

// The per-note tests from B on: the tag (t3), the key (t4), the bank (t5), the track (TRK) and
// the use of the voice in REC, each else NEXT. Five blocks of four instructions.
#define PER_NOTE_TESTS(B, REC, TRK, NEXT)                       \
  BLOCK((B), 4)                                                 \
    SEQ_VOICE_TEST(V::tag, REC, t3, NEXT)                       \
  BLOCK((B) + 16, 4)                                            \
    SEQ_VOICE_TEST(V::key, REC, t4, NEXT)                       \
  BLOCK((B) + 32, 4)                                            \
    SEQ_VOICE_TEST(V::bank, REC, t5, NEXT)                      \
  BLOCK((B) + 48, 4)                                            \
    SEQ_VOICE_TEST(V::track, REC, TRK, NEXT)                    \
  BLOCK((B) + 64, 4)                                            \
    IN_USE_TEST(REC, NEXT)

// The channel forms' tests from B on: the bank (t5), the track (TRK) and the use. Three
// blocks of four instructions.
#define CHANNEL_FORM_TESTS(B, REC, TRK, NEXT)                   \
  BLOCK((B), 4)                                                 \
    SEQ_VOICE_TEST(V::bank, REC, t5, NEXT)                      \
  BLOCK((B) + 16, 4)                                            \
    SEQ_VOICE_TEST(V::track, REC, TRK, NEXT)                    \
  BLOCK((B) + 32, 4)                                            \
    IN_USE_TEST(REC, NEXT)

// ---- vibrato depth, effect form ----
PSX_ROUTINE(80124738)
  BLOCK(0x80124738, 11)
    r.andi(a0, a0, 0xFF);
    region_sound::track_record(r, t0, a0, v0);
    r.lbu(v0, T::one_shot, t0);
    r.nop();
    BEQ(v0, zero, depth_channel, r.move(a3, zero));   // music: the channel form
  BLOCK(0x80124764, 9)
    event_address(r, t1, t0);                         // the event
    r.lbu(t2, 2, t1);                                 // value
    r.lbu(t3, 3, t1);                                 // tag
    r.lbu(t4, 4, t1);                                 // key
    r.lbu(t5, T::bank, t0);
  BLOCK(0x80124788, 12)                               // voice a3: an extended note ...
    voice_at(r, a1, a3);
    r.lhu(v0, V::bank_chan, a1);
    r.li(v1, 1);
    BNE(v0, v1, 0x80124810, r.nop());
  PER_NOTE_TESTS(0x801247B8, a1, a0, 0x80124810)   // ... with the tag, the key, of the bank and track, in use
  BLOCK(0x80124808, 2)
    r.sh(v1, V::mod_on, a1);
    r.sh(t2, V::mod_depth, a1);
  SEQ_VOICE_NEXT(0x80124810, a3, 0x80124788)
  SEQ_LEAF_END(0x80124828, t0, 5)
PSX_END

// ---- vibrato depth, channel form (entered by the branch, a0 / t0 / a3 set) ----
PSX_ROUTINE(80124840)
  BLOCK(0x80124840, 11)
    event_address(r, t1, t0);                         // the event
    r.lbu(t2, 2, t1);                                 // value
    r.nop();
    channel_record(r, v0);
    r.lbu(t5, T::bank, t0);
    r.sb(t2, C::modulation, v0);
  BLOCK(0x8012486C, 14)                               // voice a3 of the channel ...
    voice_at(r, a1, a3);
    CHANNEL_TEST(a1, t0, 0x801248E8)
  CHANNEL_FORM_TESTS(0x801248A4, a1, a0, 0x801248E8)   // ... of the bank and track, in use
  BLOCK(0x801248D4, 5)
    r.li(v0, 1);
    r.sh(v0, V::mod_on, a1);
    r.lbu(v0, 2, t1);
    r.nop();
    r.sh(v0, V::mod_depth, a1);
  SEQ_VOICE_NEXT(0x801248E8, a3, 0x8012486C)
  SEQ_LEAF_END(0x80124900, t0, 3)
PSX_END

// ---- vibrato rate, effect form ----
PSX_ROUTINE(80124918)
  BLOCK(0x80124918, 19)
    r.andi(a1, a0, 0xFF);
    region_sound::track_record(r, t0, a1, v0);
    event_address(r, t2, t0);                         // the event
    r.lbu(v0, 2, t2);                                 // value
    r.li(v1, rate_scale);
    r.mult(v0, v1);
    r.mflo(v0);
    r.li(v1, rate_range);
    DIV_CHECKED(0x8012495C, v0, v1)                   // 58 value / 127
  BLOCK(0x80124980, 6)
    r.mflo(v0);
    r.li(v1, rate_period);
    r.subu(v1, v1, v0);
    r.li(v0, phase_period);
    DIV_CHECKED(0x80124990, v0, v1)                   // 240 / the period
  BLOCK(0x801249B4, 5)
    r.mflo(v1);                                       // the step s
    r.lbu(v0, T::one_shot, t0);
    r.move(t1, v1);
    BEQ(v0, zero, rate_channel, r.nop());             // music: the channel form
  BLOCK(0x801249C8, 6)
    r.lbu(t3, 3, t2);                                 // tag
    r.lbu(t4, 4, t2);                                 // key
    r.lbu(t5, T::bank, t0);
    r.andi(t1, t1, 0xFF);
    r.nop();
    r.move(a3, zero);
  BLOCK(0x801249E0, 14)                               // voice a3 of the channel ...
    voice_at(r, a2, a3);
    CHANNEL_TEST(a2, t0, 0x80124A6C)
  PER_NOTE_TESTS(0x80124A18, a2, a1, 0x80124A6C)   // ... with the tag, the key, of the bank and track, in use
  BLOCK(0x80124A68, 1)
    r.sh(t1, V::vib_step, a2);
  SEQ_VOICE_NEXT(0x80124A6C, a3, 0x801249E0)
  SEQ_LEAF_END(0x80124A84, t0, 5)
PSX_END

// ---- vibrato rate, channel form (entered by the branch, a1 / t0 / t1 set) ----
PSX_ROUTINE(80124A9C)
  BLOCK(0x80124A9C, 6)
    r.andi(t1, t1, 0xFF);
    channel_record(r, v0);
    r.lbu(t5, T::bank, t0);
    r.sb(t1, C::vib_rate, v0);
    r.move(a3, zero);
  BLOCK(0x80124AB4, 14)                               // voice a3 of the channel ...
    voice_at(r, a2, a3);
    CHANNEL_TEST(a2, t0, 0x80124B20)
  CHANNEL_FORM_TESTS(0x80124AEC, a2, a1, 0x80124B20)   // ... of the bank and track, in use
  BLOCK(0x80124B1C, 1)
    r.sh(t1, V::vib_step, a2);
  SEQ_VOICE_NEXT(0x80124B20, a3, 0x80124AB4)
  SEQ_LEAF_END(0x80124B38, t0, 3)
PSX_END

// ---- pitch slide ----
PSX_ROUTINE(80124B50)
  BLOCK(0x80124B50, 17)
    r.addiu(sp, sp, -8);
    r.andi(a0, a0, 0xFF);
    region_sound::track_record(r, t0, a0, v0);
    event_address(r, t1, t0);                         // the event
    r.lbu(t3, 4, t1);                                 // tag
    r.lbu(t4, 5, t1);                                 // key
    r.lbu(t5, T::bank, t0);
    r.move(a3, zero);
  BLOCK(0x80124B94, 12)                               // voice a3 in use ...
    voice_at(r, a1, a3);
    IN_USE_TEST(a1, 0x80124CD4)
  BLOCK(0x80124BC4, 4)                                // ... an extended note ...
    r.lhu(v0, V::bank_chan, a1);
    r.li(v1, 1);
    BNE(v0, v1, 0x80124CD4, r.nop());
  BLOCK(0x80124BD4, 4)                                // ... of the bank ...
    SEQ_VOICE_TEST(V::bank, a1, t5, 0x80124CD4)
  BLOCK(0x80124BE4, 4)                                // ... with the tag ...
    SEQ_VOICE_TEST(V::tag, a1, t3, 0x80124CD4)
  BLOCK(0x80124BF4, 4)                                // ... the key ...
    SEQ_VOICE_TEST(V::key, a1, t4, 0x80124CD4)
  BLOCK(0x80124C04, 4)                                // ... and the track
    SEQ_VOICE_TEST(V::track, a1, a0, 0x80124CD4)
  BLOCK(0x80124C14, 4)                                // a slide still running?
    r.lhu(v0, V::slide_left, a1);
    r.nop();
    BEQ(v0, zero, 0x80124C30, r.nop());
  BLOCK(0x80124C24, 3)                                // it starts where that one is
    r.lbu(v0, T::slide_key, t0);
    r.nop();
    r.sh(v0, V::base_key, a1);
  BLOCK(0x80124C30, 41)
    event_address(r, t1, t0);
    r.lbu(v0, 3, t1);                                 // the distance
    r.li(v1, 1);
    r.sh(v1, V::slide_on, a1);
    r.sh(v0, V::slide_interval, a1);
    event_address(r, t1, t0);
    SLIDE_TICKS(t1)
    r.sh(v0, V::slide_left, a1);
    event_address(r, t1, t0);                         // the length, computed again
    SLIDE_TICKS(t1)
    r.sh(v0, V::slide_len, a1);
  SEQ_VOICE_NEXT(0x80124CD4, a3, 0x80124B94)
  BLOCK(0x80124CEC, 6)
    advance_read_pos(r, t0, 6);
    JR(ra, r.addiu(sp, sp, 8));
PSX_END

// ---- hold ----
PSX_ROUTINE(80125380)
  BLOCK(0x80125380, 28)
    r.addiu(sp, sp, -hold_frame);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, ra);
    r.andi(s1, a0, 0xFF);
    region_sound::track_record(r, s2, s1, v0);
    event_address(r, v0, s2);
    r.lbu(s3, 2, v0);                                 // value
    channel_record(r, v0);
    r.nop();
    r.sb(s3, C::hold, v0);
    BNE(s3, zero, 0x801254BC, r.nop());               // held: no voice
  BLOCK(0x801253F0, 1)
    r.move(s0, zero);
  BLOCK(0x801253F4, 14)                               // voice s0 of the channel ...
    voice_at(r, s6, s0);
    CHANNEL_TEST(s6, s2, 0x801254A4)
  BLOCK(0x8012542C, 13)                               // ... the bank ...
    voice_at(r, s6, s0);
    r.lhu(v0, V::bank, s6);
    r.lbu(v1, T::bank, s2);
    r.nop();
    BNE(v0, v1, 0x801254A4, r.nop());
  BLOCK(0x80125460, 4)                                // ... the track ...
    SEQ_VOICE_TEST(V::track, s6, s1, 0x801254A4)
  BLOCK(0x80125470, 4)                                // ... sounding until a key-off
    r.lhu(v0, V::hold, s6);
    r.nop();
    BEQ(v0, zero, 0x801254A4, r.nop());
  BLOCK(0x80125480, 7)                                // its key-off mark
    r.move(a0, s1);
    r.sll(a1, s0, 16);
    r.sra(a1, a1, 16);
    r.andi(a0, a0, 0xFF);
    r.andi(a1, a1, 0xFF);
    JAL(rg_seq_key_off, r.nop());
  BLOCK(0x8012549C, 2)
    r.li(v0, 1);
    r.sh(v0, V::released, s6);
  SEQ_VOICE_NEXT(0x801254A4, s0, 0x801253F4)
  BLOCK(0x801254BC, 14)
    advance_read_pos(r, s2, 3);
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, ra);
    JR(ra, r.addiu(sp, sp, hold_frame));
PSX_END
