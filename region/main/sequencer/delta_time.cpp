// The delta-time reader (0x80125C90): a0 = track (low byte). Reads the delta time at
// gv_snd_cur_seq (the sequencer's gv_seq_data, read once) + snd_track_rec.read_pos into
// snd_track_rec.delta, which is 0 on entry: delta = delta << 7 | (byte & 0x7F) and read_pos + 1
// per byte, ending after a byte with bit 7 clear or after the fourth byte. A track playing an
// effect (one_shot) has its tempo and resolution set to 60 and 480. With tempo 0 the raw value
// stays. Otherwise it becomes ticks: the step q = 10 tempo resolution / (60 tick_rate)
// (signed), m = 10 delta plus the carried error (minus (q - carry) after a round-up, which
// clears round_up; plus carry otherwise), rounded to a multiple of q by r = m mod q (signed):
// up when q < 2r (delta_scaled = m + q - r, round_up = 1), else down (delta_scaled = m - r);
// delta_carry = r and delta = delta_scaled / q (unsigned). A step of 0 takes the architecture's
// zero-divisor results, as every guest division. No frame, no calls.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::handler_track;

namespace {
namespace T = snd_track_rec;
constexpr uint32_t tick_rate = gv_snd_state + snd_state_rec::tick_rate;
constexpr uint32_t delta_bytes_max = 4, fx_tempo = 60, fx_resolution = 480;
}  // namespace

PSX_ROUTINE(80125C90)
  BLOCK(0x80125C90, 11)
    handler_track(r, a1);
    r.lui(v0, hi(gv_snd_cur_seq));
    r.lw(a2, lo(gv_snd_cur_seq), v0);                 // the event data
    r.move(a3, zero);                                 // bytes read after the first
    r.li(t0, delta_bytes_max);
  BLOCK(0x80125CBC, 13)                               // one byte
    r.lw(v0, T::read_pos, a1);
    r.nop();
    r.addu(v1, a2, v0);
    r.lbu(v1, 0, v1);
    r.addiu(v0, v0, 1);
    r.sw(v0, T::read_pos, a1);
    r.lw(v0, T::delta, a1);
    r.andi(t1, v1, 0x7F);
    r.sll(v0, v0, 7);
    r.or_(v0, v0, t1);
    r.andi(v1, v1, 0x80);
    BEQ(v1, zero, 0x80125CFC, r.sw(v0, T::delta, a1));
  BLOCK(0x80125CF0, 3)                                // another byte follows, unless it was the fourth
    r.addiu(a3, a3, 1);
    BNE(a3, t0, 0x80125CBC, r.nop());
  BLOCK(0x80125CFC, 4)                                // an effect: tempo 60, resolution 480
    r.lbu(v0, T::one_shot, a1);
    r.nop();
    BEQ(v0, zero, 0x80125D18, r.li(v0, fx_tempo));
  BLOCK(0x80125D0C, 3)
    r.sh(v0, T::tempo, a1);
    r.li(v0, fx_resolution);
    r.sh(v0, T::resolution, a1);
  BLOCK(0x80125D18, 4)
    r.lhu(v1, T::tempo, a1);
    r.nop();
    BEQ(v1, zero, 0x80125DD0, r.lhu(v0, T::resolution, a1));   // tempo 0: the raw value stays
  BLOCK(0x80125D28, 21)                               // the step q (t0)
    r.nop();
    r.mult(v1, v0);
    r.lui(t0, hi(tick_rate));
    r.lhu(t0, lo(tick_rate), t0);
    r.mflo(v0);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);                                 // 10 tempo resolution
    r.sll(v0, t0, 4);
    r.subu(v0, v0, t0);
    r.sll(v0, v0, 2);                                 // 60 tick_rate
    r.div(v1, v0);
    r.mflo(t0);                                       // q
    r.lw(v1, T::delta, a1);                           // d
    r.lbu(t1, T::round_up, a1);
    r.lw(t2, T::delta_carry, a1);
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 1);                                 // 10 d
    BEQ(t1, zero, 0x80125D8C, r.nop());
  BLOCK(0x80125D7C, 4)                                // the last wait was (q - carry) tenths too long
    r.subu(t1, t0, t2);
    r.subu(v0, v0, t1);
    J(0x80125D90, r.sb(zero, T::round_up, a1));
  BLOCK(0x80125D8C, 1)                                // ... or carry tenths too short
    r.addu(v0, t2, v0);
  BLOCK(0x80125D90, 6)                                // m (v0) to a multiple of q
    r.div(v0, t0);
    r.mfhi(t1);                                       // r
    r.sll(t3, t1, 1);
    r.slt(t3, t0, t3);
    BEQ(t3, zero, 0x80125DB8, r.subu(v1, v0, t1));    // down: m - r
  BLOCK(0x80125DA8, 4)                                // up: m + (q - r)
    r.subu(v1, t0, t1);
    r.addu(v1, v0, v1);
    r.li(t3, 1);
    r.sb(t3, T::round_up, a1);
  BLOCK(0x80125DB8, 6)                                // the wait in ticks
    r.sw(v1, T::delta_scaled, a1);
    r.sw(t1, T::delta_carry, a1);
    r.divu(v1, t0);
    r.mflo(v0);
    JR(ra, r.sw(v0, T::delta, a1));
  BLOCK(0x80125DD0, 2)
    JR(ra, r.nop());
PSX_END
