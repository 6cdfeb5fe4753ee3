// Confirm test (guest 0x8013A400) and cancel test (guest 0x8013A43C) of the front-end
// menus.
//
// Each answers 1 when a button of its mask has just been pressed (its bit set in both
// input_rec.edge and input_rec.held) while the screen is steady (fe_fade_phase = 1), and 0
// otherwise, so that no menu acts on a press during a fade. Confirm is mask 0x0060, cancel
// mask 0x0090. Leaf routines without a frame; only v0 and v1 change.
#include "psx_routine.h"
#include "guest/frontend.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t pad_edge = gv_input + input_rec::edge;
constexpr uint16_t confirm_mask = 0x0060;
constexpr uint16_t cancel_mask = 0x0090;
}  // namespace

PSX_ROUTINE(8013A400)
  BLOCK(0x8013A400, 5)
    r.lui(v0, hi(fe_fade_phase));
    r.lh(v0, lo(fe_fade_phase), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013A434, r.nop());     // not steady: no press counts
  BLOCK(0x8013A414, 8)
    r.lui(v0, hi(pad_edge));
    r.lw(v0, lo(pad_edge), v0);
    r.lui(v1, hi(pad_held));
    r.lw(v1, lo(pad_held), v1);
    r.and_(v0, v0, v1);
    r.andi(v0, v0, confirm_mask);
    JR(ra, r.sltu(v0, zero, v0));
  BLOCK(0x8013A434, 2)
    JR(ra, r.move(v0, zero));
PSX_END

PSX_ROUTINE(8013A43C)
  BLOCK(0x8013A43C, 5)
    r.lui(v0, hi(fe_fade_phase));
    r.lh(v0, lo(fe_fade_phase), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013A470, r.nop());
  BLOCK(0x8013A450, 8)
    r.lui(v0, hi(pad_edge));
    r.lw(v0, lo(pad_edge), v0);
    r.lui(v1, hi(pad_held));
    r.lw(v1, lo(pad_held), v1);
    r.and_(v0, v0, v1);
    r.andi(v0, v0, cancel_mask);
    JR(ra, r.sltu(v0, zero, v0));
  BLOCK(0x8013A470, 2)
    JR(ra, r.move(v0, zero));
PSX_END
