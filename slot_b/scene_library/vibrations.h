// The scene library's three fixed controller-vibration requests, carried by every set-piece
// overlay at its own addresses. Each is a leaf of two blocks: it asks
// res_start_vibration(1, strength, duration) for one vibration and hands back its v0. No
// argument is read and no callee-saved register is used; frame 24 bytes, ra at sp+16. The
// call's return address (the routine + 0x18) holds only the exit block.
//
//   A::vibration_strong   strength 200 for 10 frames
//   A::vibration_weak     strength 60 for 2 frames
//   A::vibration_medium   strength 120 for 2 frames
//
// Each copy is instantiated as vibration_request<V> with V one of the three requests below
// over the module's layout.
#pragma once

#include "psx_routine.h"
#include "guest/resident.h"

namespace scene_library {
using namespace psx;

template <class A>
struct strong_vibration {
    static constexpr uint32_t code = A::vibration_strong;
    static constexpr uint16_t strength = 200, duration = 10;
};
template <class A>
struct weak_vibration {
    static constexpr uint32_t code = A::vibration_weak;
    static constexpr uint16_t strength = 60, duration = 2;
};
template <class A>
struct medium_vibration {
    static constexpr uint32_t code = A::vibration_medium;
    static constexpr uint16_t strength = 120, duration = 2;
};

PSX_CODE(vibration_request)
  BLOCK(A::code, 6)
    r.addiu(sp, sp, -24);
    r.li(a0, 1);                                      // port
    r.li(a1, A::strength);
    r.sw(ra, 16, sp);
    JAL(res_start_vibration, r.li(a2, A::duration));
  BLOCK(A::code + 0x18, 4)                            // its v0 goes back as it is
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace scene_library
