// area11's large actor: the hit-timer effects (guest 0x8013F184), called by its update routine
// once per frame right after the resident pass, with the actor_rec in a0.
//
// On odd frames (main_rec.frame_count bit 0) and outside state 13 (debris) it calls the effect
// emitters area11 carries from area03 (each with the actor alone), the more the lower the
// actor's hit_timer (unsigned byte):
//
//   hit_timer  calls
//   0 .. 4     effect 7 three times, the emission twice, the area effect
//   5 .. 9     effect 7 twice, the emission, the area effect
//   10 .. 14   effect 7, the area effect
//   15 .. 19   effect 7
//   20 ..      none
//
// The tests run in the order state, frame bit, then hit_timer below 5, 10, 15, 20 (each next
// comparison made in the delay slot of the one before). The first call of the 0-to-4 burst
// leaves a0 as the entry had it. Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area11/large_root.h"
#include "guest/records.h"
#include "slot_b/area11/large_steps.h"

using namespace psx;
using namespace area11;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t area_effect = 0x8013F234;          // the bursts of hit_timer 0 .. 9 end here
constexpr uint32_t epilogue = 0x8013F254;
}  // namespace

PSX_ROUTINE(8013F184, 8013F1D4, 8013F1DC, 8013F1E4, 8013F1EC, 8013F1F4, 8013F20C, 8013F214, 8013F21C,
            8013F234, 8013F23C, 8013F254)
  BLOCK(0x8013F184, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, actor_rec::state, a0);
    r.li(v0, large_debris);
    BEQ(v1, v0, epilogue, r.lui(v1, hi(frame_count)));   // debris: none
  BLOCK(0x8013F1A4, 5)
    r.lw(v0, lo(frame_count), v1);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, epilogue, r.nop());                 // even frame: none
  BLOCK(0x8013F1B8, 5)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    r.sltiu(v1, v0, 5);
    BEQ(v1, zero, 0x8013F1FC, r.sltiu(v1, v0, 10));
  // ---- hit_timer 0 .. 4 ----
  BLOCK(0x8013F1CC, 2)
    JAL(emit_effect7, r.nop());                       // a0 is still the actor
  BLOCK(0x8013F1D4, 2)
    CALL_WITH_ACTOR(emit_effect7);
  BLOCK(0x8013F1DC, 2)
    CALL_WITH_ACTOR(emit_effect7);
  BLOCK(0x8013F1E4, 2)
    CALL_WITH_ACTOR(emit_point);
  BLOCK(0x8013F1EC, 2)
    CALL_WITH_ACTOR(emit_point);
  BLOCK(0x8013F1F4, 2)
    J(area_effect, r.nop());
  // ---- hit_timer 5 .. 9 ----
  BLOCK(0x8013F1FC, 2)
    BEQ(v1, zero, 0x8013F224, r.sltiu(v1, v0, 15));
  BLOCK(0x8013F204, 2)
    CALL_WITH_ACTOR(emit_effect7);
  BLOCK(0x8013F20C, 2)
    CALL_WITH_ACTOR(emit_effect7);
  BLOCK(0x8013F214, 2)
    CALL_WITH_ACTOR(emit_point);
  BLOCK(0x8013F21C, 2)
    J(area_effect, r.nop());
  // ---- hit_timer 10 .. 14 ----
  BLOCK(0x8013F224, 2)
    BEQ(v1, zero, 0x8013F244, r.sltiu(v0, v0, 20));
  BLOCK(0x8013F22C, 2)
    CALL_WITH_ACTOR(emit_effect7);
  BLOCK(0x8013F234, 2)
    CALL_WITH_ACTOR(emit_area);
  BLOCK(0x8013F23C, 2)
    J(epilogue, r.nop());
  // ---- hit_timer 15 .. 19 ----
  BLOCK(0x8013F244, 2)
    BEQ(v0, zero, epilogue, r.nop());
  BLOCK(0x8013F24C, 2)
    CALL_WITH_ACTOR(emit_effect7);
  BLOCK(0x8013F254, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
