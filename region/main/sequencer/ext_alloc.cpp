// The voice of an extended note (event 0xAn; its only caller is 0x80121B20):
//
//   0x801237A0  a0 = exclusive group, a1 = priority (low bytes): v0 = the voice 0..23, or
//               255 when none may be taken. Leaf, no frame. In this order:
//               1. group non-zero: the first voice holding an extended note (bank_chan 1)
//                  of that group is taken over: the ages above its own drop by one (none
//                  when its age is 64), voices_on by one; alloc_count stays.
//               2. alloc_count below voice_limit:
//                  a. the rotating search of a free voice (state 0) after last_voice, as the
//                     note-on's; alloc_count + 1;
//                  b. else the released plain-note voice of the lowest age below 24; with no
//                     released plain-note voice at all, the plain-note voice of the lowest age
//                     below 24; it leaves the age order, alloc_count + 1.
//               3. at the limit, passes n = 0..23: the extended-note voice of the lowest age
//                  from n up (below 24) is stolen when its priority is not above the new
//                  note's (unsigned); it leaves the age order. After pass 23: 255.
//               A voice leaving the age order with age R lowers every age above R but 0xFFFF
//               (outside the order) by one, and voices_on by one. The caller sets the voice
//               up with its new age.
//
// Two things the guest code does differently are mended: its group take-over lowered the
// ages of voices outside the order too (0xFFFF became 0xFFFE); and voices_on, lowered here
// and raised again by the caller, stops at 0 instead of wrapping to 255.
//
// Registers: t0 gv_snd_state, t1 gv_snd_voices, a2 the voice scanned and t2 its record, t4
// the candidate (255 = none), t5 its age, t6 the pass (or the loop of the take-over), t7 1
// when the voice taken counts as a new extended-note voice.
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
constexpr int16_t no_age = 24, no_voice = 255, untouched_age = 64;

// rd := the record of the voice in rs (t1 = gv_snd_voices, a3 scratch). Six instructions.
PSX_INLINE void record_of(Cpu& r, Reg rd, Reg rs) {
    voice_offset(r, rd, rs, a3);
    r.addu(rd, rd, t1);
}
}  // namespace

PSX_ROUTINE(801237A0)
  BLOCK(0x801237A0, 8)
    r.andi(a0, a0, 0xFF);                              // group
    r.andi(a1, a1, 0xFF);                              // priority
    r.lui(t0, hi(gv_snd_state));
    r.addiu(t0, t0, lo(gv_snd_state));
    r.lui(t1, hi(gv_snd_voices));
    r.addiu(t1, t1, lo(gv_snd_voices));
    BEQ(a0, zero, 0x8012387C, r.move(a2, zero));
  BLOCK(0x801237C0, 10)                                     // 1. an extended note of the group
    record_of(r, t2, a2);
    r.lhu(v0, vr::bank_chan, t2);
    r.li(v1, 1);
    BNE(v0, v1, 0x801237F8, r.nop());
  BLOCK(0x801237E8, 4)
    r.lhu(v0, vr::group, t2);
    r.nop();
    BEQ(v0, a0, 0x80123810, r.nop());
  BLOCK(0x801237F8, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x801237C0, r.nop());
  BLOCK(0x80123808, 2)
    J(0x8012387C, r.nop());
  BLOCK(0x80123810, 4)                                    // its voice is taken over
    r.lhu(t3, vr::age, t2);
    r.li(v0, untouched_age);
    BEQ(t3, v0, 0x80123864, r.move(t6, zero));
  BLOCK(0x80123820, 11)
    record_of(r, t7, t6);
    r.lhu(v0, vr::age, t7);
    r.nop();
    r.sltu(v1, t3, v0);
    BEQ(v1, zero, 0x80123854, r.nop());
  BLOCK(0x8012384C, 2)                                    // an age above its own (never 0xFFFF)
    if (outside_age_order(r, v0)) GOTO_BLOCK(0x80123854);
    r.addiu(v0, v0, -1);
    r.sh(v0, vr::age, t7);
  BLOCK(0x80123854, 4)
    r.addiu(t6, t6, 1);
    r.slti(v0, t6, snd_voice_count);
    BNE(v0, zero, 0x80123820, r.nop());
  BLOCK(0x80123864, 6)
    r.lbu(v0, st::voices_on, t0);
    r.nop();
    r.addiu(v0, v0, -1);
    stop_at_zero(r, v0);
    r.sb(v0, st::voices_on, t0);
    JR(ra, r.move(v0, a2));
  BLOCK(0x8012387C, 6)                                        // 2. below the limit, or 3. at it
    r.lbu(v0, st::alloc_count, t0);
    r.lbu(v1, st::voice_limit, t0);
    r.nop();
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, 0x80123A7C, r.move(a2, zero));
  NEXT_AFTER_LAST_VOICE(0x80123894, t0)                            // a. the next free voice after last_voice
  BLOCK(0x801238B4, 12)
    r.sb(v0, st::last_voice, t0);
    r.andi(v0, v0, 0xFF);
    record_of(r, t2, v0);
    r.lhu(v1, vr::state, t2);
    r.nop();
    BNE(v1, zero, 0x801238F8, r.addiu(a2, a2, 1));
  BLOCK(0x801238E4, 5)                                         // free: one extended-note voice more
    r.lbu(v1, st::alloc_count, t0);
    r.nop();
    r.addiu(v1, v1, 1);
    JR(ra, r.sb(v1, st::alloc_count, t0));
  BLOCK(0x801238F8, 3)
    r.slti(v1, a2, snd_voice_count);
    BNE(v1, zero, 0x80123894, r.nop());
  BLOCK(0x80123904, 4)                                          // b. the oldest released plain note
    r.li(t5, no_age);
    r.li(t4, no_voice);
    r.move(t6, zero);                                  // 1 once a released plain note is seen
    r.move(a2, zero);
  BLOCK(0x80123914, 10)
    record_of(r, t2, a2);
    r.lhu(v0, vr::released, t2);
    r.li(v1, 1);
    BNE(v0, v1, 0x80123968, r.nop());
  BLOCK(0x8012393C, 4)
    r.lhu(v0, vr::bank_chan, t2);
    r.nop();
    BEQ(v0, v1, 0x80123968, r.nop());
  BLOCK(0x8012394C, 5)
    r.lhu(v0, vr::age, t2);
    r.li(t6, 1);
    r.sltu(v1, v0, t5);
    BEQ(v1, zero, 0x80123968, r.nop());
  BLOCK(0x80123960, 2)
    r.move(t4, a2);
    r.move(t5, v0);
  BLOCK(0x80123968, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80123914, r.nop());
  BLOCK(0x80123978, 3)
    r.li(v0, no_voice);
    BNE(t4, v0, 0x801239F0, r.nop());
  BLOCK(0x80123984, 2)                                     // released plain notes, all too old
    BNE(t6, zero, 0x80123A74, r.nop());
  BLOCK(0x8012398C, 1)                                          // none released: the oldest plain note
    r.move(a2, zero);
  BLOCK(0x80123990, 10)
    record_of(r, t2, a2);
    r.lhu(v0, vr::bank_chan, t2);
    r.li(v1, 1);
    BEQ(v0, v1, 0x801239D4, r.nop());
  BLOCK(0x801239B8, 5)
    r.lhu(v0, vr::age, t2);
    r.nop();
    r.sltu(v1, v0, t5);
    BEQ(v1, zero, 0x801239D4, r.nop());
  BLOCK(0x801239CC, 2)
    r.move(t4, a2);
    r.move(t5, v0);
  BLOCK(0x801239D4, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80123990, r.nop());
  BLOCK(0x801239E4, 3)
    r.li(v0, no_voice);
    BEQ(t4, v0, 0x80123A74, r.nop());
  BLOCK(0x801239F0, 1)                                     // a plain note's voice: counted as new
    r.li(t7, 1);
  BLOCK(0x801239F4, 1)                                     // voice t4 leaves the age order (R = t5)
    r.move(a2, zero);
  BLOCK(0x801239F8, 11)
    record_of(r, t2, a2);
    r.lhu(v0, vr::age, t2);
    r.nop();
    r.sltu(v1, t5, v0);
    BEQ(v1, zero, 0x80123A38, r.nop());
  BLOCK(0x80123A24, 3)
    r.li(v1, 0xFFFF);
    BEQ(v0, v1, 0x80123A38, r.nop());
  BLOCK(0x80123A30, 2)
    r.addiu(v0, v0, -1);
    r.sh(v0, vr::age, t2);
  BLOCK(0x80123A38, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x801239F8, r.nop());
  BLOCK(0x80123A48, 5)
    r.lbu(v0, st::voices_on, t0);
    r.nop();
    r.addiu(v0, v0, -1);
    stop_at_zero(r, v0);
    BEQ(t7, zero, 0x80123A6C, r.sb(v0, st::voices_on, t0));
  BLOCK(0x80123A5C, 4)
    r.lbu(v0, st::alloc_count, t0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, st::alloc_count, t0);
  BLOCK(0x80123A6C, 2)
    JR(ra, r.move(v0, t4));
  BLOCK(0x80123A74, 2)
    JR(ra, r.li(v0, no_voice));
  BLOCK(0x80123A7C, 2)                                     // 3. the priority steal, oldest first
    r.li(t4, no_voice);
    r.move(t6, zero);
  BLOCK(0x80123A84, 2)
    r.li(t5, no_age);
    r.move(a2, zero);
  BLOCK(0x80123A8C, 10)
    record_of(r, t2, a2);
    r.lhu(v0, vr::bank_chan, t2);
    r.li(v1, 1);
    BNE(v0, v1, 0x80123ADC, r.nop());
  BLOCK(0x80123AB4, 5)                                    // an age from n up ...
    r.lhu(v0, vr::age, t2);
    r.nop();
    r.sltu(v1, v0, t6);
    BNE(v1, zero, 0x80123ADC, r.nop());
  BLOCK(0x80123AC8, 3)                                    // ... the lowest of them
    r.sltu(v1, v0, t5);
    BEQ(v1, zero, 0x80123ADC, r.nop());
  BLOCK(0x80123AD4, 2)
    r.move(t4, a2);
    r.move(t5, v0);
  BLOCK(0x80123ADC, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80123A8C, r.nop());
  BLOCK(0x80123AEC, 3)
    r.li(v0, no_voice);
    BEQ(t4, v0, 0x80123B2C, r.nop());
  BLOCK(0x80123AF8, 11)                                    // stolen unless its priority is higher
    record_of(r, t2, t4);
    r.lhu(v0, vr::priority, t2);
    r.nop();
    r.sltu(v1, a1, v0);
    BNE(v1, zero, 0x80123B2C, r.nop());
  BLOCK(0x80123B24, 2)
    J(0x801239F4, r.move(t7, zero));
  BLOCK(0x80123B2C, 4)
    r.addiu(t6, t6, 1);
    r.slti(v0, t6, snd_voice_count);
    BNE(v0, zero, 0x80123A84, r.nop());
  BLOCK(0x80123B3C, 2)                                      // every extended note outranks it
    JR(ra, r.li(v0, no_voice));
PSX_END
