// The loop marker (0x801254F4), a controller event of 5 bytes: status, controller number,
// target offset low and high byte, count. a0 = track (low byte). It raises the track's jump
// request (repeat_on, by the sequencer's name loop_jump) and marks it a repeat (repeat_mark):
// count 0 loops endlessly, loop_pos := the target; count n jumps n times: while repeat_count
// (loop_count) differs from n it counts one more jump (byte) with loop_pos := the target, and
// when it equals n the loop ends: repeat_count, repeat_on and repeat_mark := 0 and loop_pos and
// loop_status keep their values. A jump sets loop_status := the data byte at the target. The
// compare is exact and repeat_count is shared by all markers of the track. read_pos + 5 in
// every case; the tick reads the delta time and performs the jump after the track's events.
// No frame, no calls.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::handler_track;
using region_seq::read_pos_plus;

namespace {
namespace T = snd_track_rec;
constexpr int16_t marker_length = 5;

// v1 := the data byte at the target (v0) of the track's data: the status byte there.
PSX_INLINE void target_byte(Cpu& r) {
    r.lui(v1, hi(gv_snd_cur_seq));
    r.lw(v1, lo(gv_snd_cur_seq), v1);
    r.nop();
    r.addu(v1, v1, v0);
    r.lbu(v1, 0, v1);
}
}  // namespace

PSX_ROUTINE(801254F4)
  BLOCK(0x801254F4, 19)
    handler_track(r, a1);
    r.li(v0, 1);
    r.sb(v0, T::repeat_on, a1);
    r.sb(v0, T::repeat_mark, a1);
    r.lw(v1, T::read_pos, a1);
    r.lui(v0, hi(gv_snd_cur_seq));
    r.lw(v0, lo(gv_snd_cur_seq), v0);
    r.nop();
    r.addu(v0, v0, v1);                               // the marker
    r.lbu(a2, 4, v0);                                 // count
    r.lbu(v1, 3, v0);                                 // target, high byte
    BNE(a2, zero, 0x80125550, r.lbu(v0, 2, v0));      // target, low byte
  BLOCK(0x80125540, 4)                                // count 0: endless
    r.sll(v1, v1, 8);
    r.or_(v0, v0, v1);
    J(0x8012558C, r.nop());
  BLOCK(0x80125550, 4)                                // counted: all jumps made?
    r.lbu(t0, T::repeat_count, a1);
    r.sll(v1, v1, 8);
    BEQ(a2, t0, 0x801255B8, r.sb(zero, T::repeat_count, a1));
  BLOCK(0x80125560, 11)                               // one jump more
    r.or_(v0, v0, v1);
    r.sw(v0, T::loop_pos, a1);
    r.addiu(t0, t0, 1);
    r.sb(t0, T::repeat_count, a1);
    target_byte(r);
    J(0x801255C0, r.sb(v1, T::loop_status, a1));
  BLOCK(0x8012558C, 11)                               // the endless jump
    r.sw(v0, T::loop_pos, a1);
    r.lw(v0, T::loop_pos, a1);
    target_byte(r);
    r.nop();
    r.sb(v1, T::loop_status, a1);
    J(0x801255C0, r.nop());
  BLOCK(0x801255B8, 2)                                // the loop ends
    r.sb(zero, T::repeat_on, a1);
    r.sb(zero, T::repeat_mark, a1);
  BLOCK(0x801255C0, 5)
    read_pos_plus(r, a1, marker_length);
    JR(ra, r.sw(v0, T::read_pos, a1));
PSX_END
