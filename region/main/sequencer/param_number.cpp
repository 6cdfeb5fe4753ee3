// The parameter-number controller (0x80125988), a0 = track (low byte), a 3-byte event whose
// value v is snd_track_rec.data2: in param_mode 1 or 2 v becomes the parameter the value
// controller sets (param_sel := v); in mode 0 it is the loop limit (param_sel := 0, then
// loop_limit := v); any other mode stores nothing. param_mode itself stays. read_pos + 3 in
// every case. No frame, no calls.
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
constexpr uint32_t loop_mode = 0x801259C8, mode_2 = 0x801259DC, select = 0x801259E8, end = 0x801259F4;
}  // namespace

PSX_ROUTINE(80125988)
  BLOCK(0x80125988, 11)
    handler_track(r, a1);
    r.lbu(v1, T::param_mode, a1);
    r.li(v0, 1);
    BEQ(v1, v0, select, r.nop());                     // mode 1
  BLOCK(0x801259B4, 3)
    r.slti(v0, v1, 2);
    BEQ(v0, zero, mode_2, r.nop());
  BLOCK(0x801259C0, 2)
    BNE(v1, zero, end, r.nop());
  BLOCK(0x801259C8, 5)                                // mode 0: the loop limit
    r.lbu(v0, T::data2, a1);
    r.sb(zero, T::param_sel, a1);
    r.sb(v0, T::loop_limit, a1);
    J(end, r.nop());
  BLOCK(0x801259DC, 3)                                // mode 2; 3 and above: nothing
    r.li(v0, 2);
    BNE(v1, v0, end, r.nop());
  BLOCK(0x801259E8, 3)                                // the parameter number
    r.lbu(v0, T::data2, a1);
    r.nop();
    r.sb(v0, T::param_sel, a1);
  BLOCK(0x801259F4, 6)
    advance_read_pos(r, a1, 3);
    JR(ra, r.nop());
PSX_END
