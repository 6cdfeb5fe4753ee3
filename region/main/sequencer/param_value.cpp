// The parameter-value controller (0x801255D4), a0 = track (low byte): the value byte of its
// 3-byte event (snd_track_rec.data2, v) sets the parameter snd_track_rec.param_sel names, by
// the 20-word case table gv_seq_param_cases; param_sel 20 or more goes straight to the voice
// update. Frame 24: s0 at sp+16 (the track record across the routine), ra at sp+20; the track
// number waits in the caller's argument slot sp+24 and the table jump leaves a2 = the tone
// record gv_seq_tone for the cases.
//
// The cases (table words): 0x80125630 loop limit (param_sel := 0, loop_limit := v); the
// envelope words of the tone record, each stored twice (its field cleared, then the new word):
// 0x80125640 / 0x8012566C attack rate 127 - v in adsr1 bits 8..14, linear / exponential
// (bit 15); 0x801256A4 decay (127 - v) >> 3 in bits 4..7; 0x801256E0 sustain level v >> 3 in
// bits 0..3; 0x80125714 / 0x80125758 sustain rate 127 - v in adsr2 bits 6..12 with 0x4000 -
// sustain_dir for the direction, linear / exponential (bit 15); 0x801257A0 / 0x801257D8 release
// (127 - v) >> 2 in bits 0..4, linear / exponential (bit 5); 0x80125814 the sustain direction
// (sustain_dir := 0 for v up to 64, else 0x4000); the reverb through the driver: 0x80125838
// type 0x80127B24(v), 0x8012584C output volume 0x80127BE8(v, v), 0x80125860 feedback
// 0x80127D20(v), 0x80125874 delay 0x80127C78(v); 0x80125888 none. The envelope cases and the
// sustain direction go on with the voice update (0x80125888): every voice in use of the
// event's channel, a plain note of the track, of tone snd_track_rec.env_tone (255: any tone),
// gets the tone record's two words in its envelope register pair. Then read_pos + 3
// (0x80125968); the edits stay in the bank's tone record.
//
// The tone record is the one the event filter formed for the event's program, for effect
// tracks and music controllers without a check: when that program lies above its table or
// its entry is 0xFFFF, the envelope cases and the voice update write nothing and the routine
// goes on at the end, so no tone is written in or copied from arbitrary memory.
//
// The plain routine continues natively at the 15 case words; any other word leaves to the
// host. The 15 case entries run the alias body, from 0x80125630 to the end.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"
#include "controller_steps.h"
#include "program_check.h"

using namespace psx;
using namespace region;
using region_seq::advance_read_pos;
using region_seq::event_program_missing_at;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
constexpr int16_t adsr1 = 6, adsr2 = 8;               // snd_tone_rec: the envelope words
constexpr int16_t track_arg = 24;                     // the caller's slot of a0
constexpr uint32_t voice_update = 0x80125888, update_test = 0x80125954, update_next = 0x80125950;
constexpr uint32_t update_load = 0x80125934, update_loop = 0x801258AC, end = 0x80125968;
constexpr uint32_t all_tones = 255, dir_threshold = 65, dir_up = 0x4000;

// The envelope word at `field` of the tone record (a2) with `mask` kept, stored; then read
// again and masked into v0 (v = data2 into a0 by the caller where it needs it first).
PSX_INLINE void clear_field(Cpu& r, int16_t field, uint32_t mask) {
    r.lhu(v0, field, a2);
    r.nop();
    r.andi(v0, v0, mask);
    r.sh(v0, field, a2);
}
// v into a0 first, then the cleared word as above. Five instructions.
PSX_INLINE void value_and_cleared(Cpu& r, int16_t field, uint32_t mask) {
    r.lbu(a0, T::data2, s0);
    clear_field(r, field, mask);
}
}  // namespace

// An envelope case goes on only with a listed program (else at the end, nothing written).
#define ENVELOPE_CHECK()                                                \
    if (event_program_missing_at(r, r.get(s0))) GOTO_BLOCK(end);

// The sustain-rate cases: adsr2 & 0x3F | (127 - v) << 6 | (0x4000 - sustain_dir), EXTRA ORed in.
#define SUSTAIN_RATE(EXTRA)                                             \
    ENVELOPE_CHECK()                                                    \
    clear_field(r, adsr2, 0x3F);                                        \
    r.lhu(v0, adsr2, a2);                                               \
    r.lbu(a0, T::data2, s0);                                            \
    r.andi(v0, v0, 0x3F);                                               \
    r.li(a1, 127);                                                      \
    r.subu(a1, a1, a0);                                                 \
    r.sll(a1, a1, 6);                                                   \
    r.or_(v0, v0, a1);                                                  \
    r.lhu(a1, T::sustain_dir, s0);                                      \
    r.li(a3, dir_up);                                                   \
    r.subu(a3, a3, a1);                                                 \
    r.or_(v0, v0, a3);                                                  \
    EXTRA                                                               \
    J(voice_update, r.sh(v0, adsr2, a2));

// The release cases: adsr2 & 0xFFC0 | (127 - v) >> 2, EXTRA ORed in.
#define RELEASE(EXTRA)                                                  \
    ENVELOPE_CHECK()                                                    \
    clear_field(r, adsr2, 0xFFC0);                                      \
    r.lhu(v0, adsr2, a2);                                               \
    r.lbu(a0, T::data2, s0);                                            \
    r.nop();                                                            \
    r.andi(v0, v0, 0xFFC0);                                             \
    r.li(a1, 127);                                                      \
    r.subu(a1, a1, a0);                                                 \
    r.sra(a1, a1, 2);                                                   \
    r.or_(v0, v0, a1);                                                  \
    EXTRA                                                               \
    J(voice_update, r.sh(v0, adsr2, a2));

// A reverb case at B: the driver's routine with v (and v again for the output volume), then
// the end.
#define REVERB_CASE(B, routine, DELAY)                                  \
  BLOCK((B), 3)                                                         \
    r.lbu(a0, T::data2, s0);                                            \
    JAL(routine, DELAY);                                                \
  BLOCK((B) + 12, 2)                                                    \
    J(end, r.nop());

// The blocks from the first case to the end, in both translations.
#define PARAM_CASES                                                     \
  BLOCK(0x80125630, 4)                  /* loop limit */                \
    r.lbu(v0, T::data2, s0);                                            \
    r.sb(zero, T::param_sel, s0);                                       \
    J(end, r.sb(v0, T::loop_limit, s0));                                \
  BLOCK(0x80125640, 11)                 /* attack, linear */            \
    ENVELOPE_CHECK()                                                    \
    value_and_cleared(r, adsr1, 0x00FF);                                \
    r.li(a1, 127);                                                      \
    r.subu(a1, a1, a0);                                                 \
    r.sll(a1, a1, 8);                                                   \
    r.or_(v0, v0, a1);                                                  \
    J(voice_update, r.sh(v0, adsr1, a2));                               \
  BLOCK(0x8012566C, 14)                 /* attack, exponential */       \
    ENVELOPE_CHECK()                                                    \
    value_and_cleared(r, adsr1, 0x00FF);                                \
    r.lhu(v0, adsr1, a2);                                               \
    r.li(a1, 127);                                                      \
    r.subu(a1, a1, a0);                                                 \
    r.sll(a1, a1, 8);                                                   \
    r.andi(v0, v0, 0x00FF);                                             \
    r.or_(v0, v0, a1);                                                  \
    r.ori(v0, v0, 0x8000);                                              \
    J(voice_update, r.sh(v0, adsr1, a2));                               \
  BLOCK(0x801256A4, 15)                 /* decay */                     \
    ENVELOPE_CHECK()                                                    \
    value_and_cleared(r, adsr1, 0xFF0F);                                \
    r.lhu(v0, adsr1, a2);                                               \
    r.nop();                                                            \
    r.li(a1, 127);                                                      \
    r.subu(a1, a1, a0);                                                 \
    r.sra(a1, a1, 3);                                                   \
    r.sll(a1, a1, 4);                                                   \
    r.andi(v0, v0, 0xFF0F);                                             \
    r.or_(v0, v0, a1);                                                  \
    J(voice_update, r.sh(v0, adsr1, a2));                               \
  BLOCK(0x801256E0, 13)                 /* sustain level */             \
    ENVELOPE_CHECK()                                                    \
    clear_field(r, adsr1, 0xFFF0);                                      \
    r.lhu(v0, adsr1, a2);                                               \
    r.nop();                                                            \
    r.andi(v0, v0, 0xFFF0);                                             \
    r.lbu(a0, T::data2, s0);                                            \
    r.nop();                                                            \
    r.srl(a1, a0, 3);                                                   \
    r.or_(v0, v0, a1);                                                  \
    J(voice_update, r.sh(v0, adsr1, a2));                               \
  BLOCK(0x80125714, 17)                 /* sustain rate, linear */      \
    SUSTAIN_RATE()                                                      \
  BLOCK(0x80125758, 18)                 /* sustain rate, exponential */ \
    SUSTAIN_RATE(r.ori(v0, v0, 0x8000);)                                \
  BLOCK(0x801257A0, 14)                 /* release, linear */           \
    RELEASE()                                                           \
  BLOCK(0x801257D8, 15)                 /* release, exponential */      \
    RELEASE(r.ori(v0, v0, 0x20);)                                       \
  BLOCK(0x80125814, 6)                  /* sustain direction */         \
    r.lbu(v0, T::data2, s0);                                            \
    r.nop();                                                            \
    r.li(v1, dir_up);                                                   \
    r.sltiu(v0, v0, dir_threshold);                                     \
    BEQ(v0, zero, 0x80125830, r.nop());                                 \
  BLOCK(0x8012582C, 1)                  /* up to 64: 0 */               \
    r.move(v1, zero);                                                   \
  BLOCK(0x80125830, 2)                                                  \
    J(voice_update, r.sh(v1, T::sustain_dir, s0));                      \
  REVERB_CASE(0x80125838, rg_snd_reverb_type, r.nop())                  \
  REVERB_CASE(0x8012584C, rg_snd_reverb_depth, r.move(a1, a0))          \
  REVERB_CASE(0x80125860, rg_snd_reverb_feedback, r.nop())              \
  REVERB_CASE(0x80125874, rg_snd_reverb_delay, r.nop())                 \
  BLOCK(0x80125888, 9)                  /* the voice update */          \
    ENVELOPE_CHECK()                                                    \
    r.lui(t0, hi(gv_spu_regs));                                         \
    r.lw(t0, lo(gv_spu_regs), t0);                                      \
    r.lui(a2, hi(gv_seq_tone));                                         \
    r.lw(a2, lo(gv_seq_tone), a2);                                      \
    r.lw(t3, track_arg, sp);                                            \
    r.move(a3, zero);                                                   \
    r.andi(t3, t3, 0xFF);                                               \
    J(update_test, r.nop());                                            \
  BLOCK(0x801258AC, 12)                 /* voice a3 in use ... */       \
    region_sound::voice_offset(r, v1, a3, v0);                          \
    r.lui(a1, hi(gv_snd_voices));                                       \
    r.addiu(a1, a1, lo(gv_snd_voices));                                 \
    r.addu(a1, a1, v1);                                                 \
    r.lhu(v0, V::state, a1);                                            \
    r.li(v1, 1);                                                        \
    BNE(v0, v1, update_next, r.nop());                                  \
  BLOCK(0x801258DC, 6)                  /* ... of the channel ... */    \
    r.lhu(v0, V::channel, a1);                                          \
    r.lbu(v1, T::status, s0);                                           \
    r.nop();                                                            \
    r.andi(v1, v1, 0x0F);                                               \
    BNE(v0, v1, update_next, r.nop());                                  \
  BLOCK(0x801258F4, 4)                  /* ... a plain note ... */      \
    r.lhu(v0, V::bank_chan, a1);                                        \
    r.nop();                                                            \
    BNE(v0, zero, update_next, r.nop());                                \
  BLOCK(0x80125904, 4)                  /* ... of the track ... */      \
    r.lhu(v0, V::track, a1);                                            \
    r.nop();                                                            \
    BNE(v0, t3, update_next, r.nop());                                  \
  BLOCK(0x80125914, 4)                  /* ... of any tone ... */       \
    r.lbu(v1, T::env_tone, s0);                                         \
    r.li(v0, all_tones);                                                \
    BEQ(v1, v0, update_load, r.nop());                                  \
  BLOCK(0x80125924, 4)                  /* ... or of the filter's */    \
    r.lhu(v0, V::tone_index, a1);                                       \
    r.nop();                                                            \
    BNE(v0, v1, update_next, r.nop());                                  \
  BLOCK(0x80125934, 7)                  /* the tone's envelope */       \
    r.lhu(v0, adsr1, a2);                                               \
    r.sll(v1, a3, 4);                                                   \
    r.addu(v1, t0, v1);                                                 \
    r.sh(v0, spu_reg::v_adsr_lo, v1);                                   \
    r.lhu(v0, adsr2, a2);                                               \
    r.nop();                                                            \
    r.sh(v0, spu_reg::v_adsr_hi, v1);                                   \
  BLOCK(0x80125950, 1)                                                  \
    r.addiu(a3, a3, 1);                                                 \
  BLOCK(0x80125954, 5)                  /* while (s16) a3 < 24 */       \
    r.sll(v0, a3, 16);                                                  \
    r.sra(v0, v0, 16);                                                  \
    r.slti(v0, v0, snd_voice_count);                                    \
    BNE(v0, zero, update_loop, r.nop());                                \
  BLOCK(0x80125968, 8)                  /* read_pos + 3 */              \
    advance_read_pos(r, s0, 3);                                         \
    r.lw(ra, 20, sp);                                                   \
    r.lw(s0, 16, sp);                                                   \
    JR(ra, r.addiu(sp, sp, 24));

namespace {
// The routine: the prologue, the range test and the table jump, then the cases.
void param_value(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(801255D4)
  BLOCK(0x801255D4, 16)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.andi(a0, a0, 0xFF);
    region_sound::track_record(r, s0, a0, v0);
    r.sw(ra, 20, sp);
    r.lbu(v1, T::param_sel, s0);
    r.nop();
    r.sltiu(v0, v1, gv_seq_param_case_count);
    r.lui(a1, hi(gv_seq_param_cases));
    BEQ(v0, zero, voice_update, r.sw(a0, track_arg, sp));   // 20 or more: no parameter
  BLOCK(0x80125614, 7)                                      // the case of param_sel
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a1);
    r.lw(v0, lo(gv_seq_param_cases), v1);
    r.lui(a2, hi(gv_seq_tone));
    r.lw(a2, lo(gv_seq_tone), a2);                          // the tone record for the cases
    JR_TABLE(v0, r.nop(), 0x80125630, 0x80125640, 0x8012566C, 0x801256A4,
             0x801256E0, 0x80125714, 0x80125758, 0x801257A0, 0x801257D8, 0x80125814, 0x80125838,
             0x8012584C, 0x80125860, 0x80125874, 0x80125888);
  PARAM_CASES
PSX_END

// The multi-entry body: from the first case on.
void param_value_body(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(801255D4)
  PARAM_CASES
PSX_END
}  // namespace

PSX_ENTRIES(801255D4, param_value)
PSX_ALIAS_ENTRIES(801255D4, param_value_body, 80125630, 80125640, 8012566C, 801256A4, 801256E0, 80125714,
                  80125758, 801257A0, 801257D8, 80125814, 80125838, 8012584C, 80125860, 80125874, 80125888)
