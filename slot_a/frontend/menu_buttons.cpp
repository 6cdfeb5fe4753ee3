// Confirm test (guest 0x8013A400) and cancel test (guest 0x8013A43C) of the front-end
// menus.
//
// Each answers 1 when a button of its mask has just been pressed (its bit set in both
// input_rec.edge and input_rec.held) while the screen is steady (fe_fade_phase = 1), and 0
// otherwise, so that no menu acts on a press during a fade. Confirm is mask 0x0060, cancel
// mask 0x0090. Leaf routines without a frame; only v0 and v1 change.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t pad_edge = gv_input + input_rec::edge;
constexpr uint16_t confirm_mask = 0x0060;
constexpr uint16_t cancel_mask = 0x0090;

// The one test, at A::code for the buttons of A::mask: both routines are this code.
PSX_CODE(button_test)
  BLOCK(A::code, 5)
    r.lui(v0, hi(fe_fade_phase));
    r.lh(v0, lo(fe_fade_phase), v0);
    r.li(v1, 1);
    BNE(v0, v1, A::code + 0x34, r.nop());   // not steady: no press counts
  BLOCK(A::code + 0x14, 8)
    r.lui(v0, hi(pad_edge));
    r.lw(v0, lo(pad_edge), v0);
    r.lui(v1, hi(pad_held));
    r.lw(v1, lo(pad_held), v1);
    r.and_(v0, v0, v1);
    r.andi(v0, v0, A::mask);
    JR(ra, r.sltu(v0, zero, v0));
  BLOCK(A::code + 0x34, 2)
    JR(ra, r.move(v0, zero));
PSX_END

struct ConfirmTest {
    static constexpr uint32_t code = 0x8013A400;
    static constexpr uint16_t mask = confirm_mask;
};
struct CancelTest {
    static constexpr uint32_t code = 0x8013A43C;
    static constexpr uint16_t mask = cancel_mask;
};
}  // namespace

PSX_ROUTINE_USING(8013A400, button_test<ConfirmTest>)
PSX_ROUTINE_USING(8013A43C, button_test<CancelTest>)
