// The drop-in actor's damage smoke, 0x8013F718 (a0 = the actor_rec): on odd frames
// (bit 0 of main_rec.frame_count) and outside state 13, the actor effect emitters
// 0x8013D73C (smoke), 0x8013D8A8 (a point emission) and 0x8013D840 (an area effect), each
// with a0 = the actor, in a number set by the remaining strength actor_rec.hit_timer
// (unsigned): below 5 three, two and two calls; 5..9 two, one and one; 10..14 one smoke
// and one area effect; 15..19 one smoke; 20 and up nothing. The three lower bands end in
// one shared area-effect call at 0x8013F7D0. Frame 24 bytes: s0 (the actor) at sp+16, ra
// at sp+20.
#include "psx_routine.h"
#include "guest/area03/dropfx.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t emit_smoke = 0x8013D73C;   // effect kind 7 on the half circle in front of the actor
constexpr uint32_t emit_point = 0x8013D8A8;   // a point emission on the same half circle
constexpr uint32_t emit_area = 0x8013D840;    // an area effect at the actor, now and then a sound
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
}  // namespace

PSX_ROUTINE(8013F718, 8013F768, 8013F770, 8013F778, 8013F780, 8013F788, 8013F790, 8013F7A8, 8013F7B0,
            8013F7B8, 8013F7D0, 8013F7D8, 8013F7F0)
  BLOCK(0x8013F718, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, dropin_state_breaking);
    BEQ(v1, v0, 0x8013F7F0, r.lui(v0, hi(frame_count)));
  BLOCK(0x8013F738, 5)                                    // even frames show nothing
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013F7F0, r.nop());
  BLOCK(0x8013F74C, 5)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    r.sltiu(v1, v0, 5);
    BEQ(v1, zero, 0x8013F798, r.sltiu(v1, v0, 10));
  BLOCK(0x8013F760, 2)                                    // below 5
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F768, 2)
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F770, 2)
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F778, 2)
    JAL(emit_point, r.move(a0, s0));
  BLOCK(0x8013F780, 2)
    JAL(emit_point, r.move(a0, s0));
  BLOCK(0x8013F788, 2)
    JAL(emit_area, r.move(a0, s0));
  BLOCK(0x8013F790, 2)
    J(0x8013F7D0, r.nop());
  BLOCK(0x8013F798, 2)
    BEQ(v1, zero, 0x8013F7C0, r.sltiu(v1, v0, 15));
  BLOCK(0x8013F7A0, 2)                                    // 5..9
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F7A8, 2)
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F7B0, 2)
    JAL(emit_point, r.move(a0, s0));
  BLOCK(0x8013F7B8, 2)
    J(0x8013F7D0, r.nop());
  BLOCK(0x8013F7C0, 2)
    BEQ(v1, zero, 0x8013F7E0, r.sltiu(v1, v0, dropin_smoke_strength));
  BLOCK(0x8013F7C8, 2)                                    // 10..14
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F7D0, 2)                                    // the area effect that ends the bands below 15
    JAL(emit_area, r.move(a0, s0));
  BLOCK(0x8013F7D8, 2)
    J(0x8013F7F0, r.nop());
  BLOCK(0x8013F7E0, 2)
    BEQ(v1, zero, 0x8013F7F0, r.nop());
  BLOCK(0x8013F7E8, 2)                                    // 15..19
    JAL(emit_smoke, r.move(a0, s0));
  BLOCK(0x8013F7F0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
