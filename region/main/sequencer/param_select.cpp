// The parameter-select controller (0x80125A0C), a0 = track (low byte), a 3-byte event whose
// value v (snd_track_rec.data2, signed compares) opens what the next controllers edit: 0..15
// param_mode := 2 and env_tone := v (the envelope edit of one tone); 16 param_mode := 1; 20
// the loop start (param_mode and param_sel := 0, loop_status := status, loop_pos := read_pos
// of this event); 30 the loop end, then param_mode := 0: with loop_limit 127 loop_jump := 1
// (endless, the pass count kept), with repeat_count (loop_count) below the limit the count + 1
// and loop_jump := 1, else loop_pos, loop_jump and the count := 0; 127 param_mode := 2 and
// env_tone := 255 (every tone); any other value nothing. read_pos + 3 in every case; the tick
// performs the jump after the track's events. No frame, no calls.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "controller_steps.h"
#include "seq_track.h"

using namespace psx;
using namespace region;
using region_seq::advance_read_pos;
using region_seq::handler_track;

namespace {
namespace T = snd_track_rec;
constexpr uint32_t tone_edit = 0x80125A80, param_edit = 0x80125A90, loop_start = 0x80125A9C,
                   loop_end = 0x80125AB8, counted = 0x80125AD4, loop_done = 0x80125AFC,
                   mode_0 = 0x80125B08, end = 0x80125B0C;
constexpr uint32_t v_param = 16, v_loop_start = 20, v_loop_end = 30, v_all_tones = 127;
constexpr uint32_t endless = 127, all_tones = 255;
}  // namespace

PSX_ROUTINE(80125A0C)
  BLOCK(0x80125A0C, 12)
    handler_track(r, a1);
    r.lbu(v1, T::data2, a1);
    r.nop();
    r.slti(v0, v1, 16);
    BNE(v0, zero, tone_edit, r.nop());                // 0..15
  BLOCK(0x80125A3C, 3)
    r.li(v0, v_param);
    BEQ(v1, v0, param_edit, r.nop());
  BLOCK(0x80125A48, 3)
    r.li(v0, v_loop_start);
    BEQ(v1, v0, loop_start, r.nop());
  BLOCK(0x80125A54, 3)
    r.li(v0, v_loop_end);
    BEQ(v1, v0, loop_end, r.nop());
  BLOCK(0x80125A60, 3)
    r.li(v0, v_all_tones);
    BNE(v1, v0, end, r.nop());                        // the others: nothing
  BLOCK(0x80125A6C, 5)                                // 127: every tone
    r.li(v0, 2);
    r.sb(v0, T::param_mode, a1);
    r.li(v0, all_tones);
    J(end, r.sb(v0, T::env_tone, a1));
  BLOCK(0x80125A80, 4)                                // one tone
    r.li(v0, 2);
    r.sb(v0, T::param_mode, a1);
    J(end, r.sb(v1, T::env_tone, a1));
  BLOCK(0x80125A90, 3)                                // a parameter
    r.li(v0, 1);
    J(end, r.sb(v0, T::param_mode, a1));
  BLOCK(0x80125A9C, 7)                                // the loop starts at this event
    r.lbu(v0, T::status, a1);
    r.lw(v1, T::read_pos, a1);
    r.sb(zero, T::param_mode, a1);
    r.sb(zero, T::param_sel, a1);
    r.sb(v0, T::loop_status, a1);
    J(end, r.sw(v1, T::loop_pos, a1));
  BLOCK(0x80125AB8, 4)                                // the loop end
    r.lbu(v0, T::loop_limit, a1);
    r.li(v1, endless);
    BNE(v0, v1, counted, r.nop());
  BLOCK(0x80125AC8, 3)                                // endless: jump, the count kept
    r.li(v0, 1);
    J(mode_0, r.sb(v0, T::repeat_on, a1));
  BLOCK(0x80125AD4, 5)
    r.lbu(v1, T::repeat_count, a1);
    r.nop();
    r.sltu(a2, v1, v0);
    BEQ(a2, zero, loop_done, r.nop());
  BLOCK(0x80125AE8, 5)                                // one pass more
    r.addiu(v1, v1, 1);
    r.sb(v1, T::repeat_count, a1);
    r.li(v0, 1);
    J(mode_0, r.sb(v0, T::repeat_on, a1));
  BLOCK(0x80125AFC, 3)                                // all passes done
    r.sw(zero, T::loop_pos, a1);
    r.sb(zero, T::repeat_on, a1);
    r.sb(zero, T::repeat_count, a1);
  BLOCK(0x80125B08, 1)
    r.sb(zero, T::param_mode, a1);
  BLOCK(0x80125B0C, 6)
    advance_read_pos(r, a1, 3);
    JR(ra, r.nop());
PSX_END
