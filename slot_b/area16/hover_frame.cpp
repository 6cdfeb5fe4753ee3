// The main actor's two per-frame routines around its state block (a0 = actor).
// 0x8013E134 model points (frame 32: s0 +16, s1 +20, s2 +24, ra +28; s2 = actor): nothing while
//   flags bit 2 is set; else the model matrix from actor_rec.work_vec, res_prepare_model(actor,
//   3) and res_get_model_point(actor, key a, key b, entry) for the entries 4 down to 0.
// 0x8013EC44 damage effects (frame 24: s0 +16, ra +20): on odd frames, by the hits left: 0-4
//   two kind-7 effects, two emissions and the area effect; 5-9 two kind-7 effects and the area
//   effect; 10-14 one kind-7 effect; 15 or more nothing.
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area16;

namespace {
constexpr uint32_t last_point = ov16_model_points + 4 * ov16_model_point_size;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t effect7 = 0x8013D73C, emit = 0x8013D8A8, area_effect = 0x8013D840;
}  // namespace

PSX_ROUTINE(8013E134, 8013E170, 8013E17C, 8013E1A4)
  BLOCK(0x8013E134, 11)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lw(v0, actor_rec::flags, s2);
    r.nop();
    r.andi(v0, v0, 4);
    BNE(v0, zero, 0x8013E1AC, r.nop());               // bit 2: nothing this frame
  BLOCK(0x8013E160, 4)
    r.addiu(a0, s2, actor_rec::work_vec);
    r.lw(a1, model_rec::matrix, s2);
    JAL(res_make_model_matrix_b, r.nop());
  BLOCK(0x8013E170, 3)
    r.move(a0, s2);
    JAL(res_prepare_model, r.li(a1, 3));
  BLOCK(0x8013E17C, 3)
    r.lui(s0, hi(last_point));
    r.addiu(s0, s0, lo(last_point));
    r.li(s1, 4);
  BLOCK(0x8013E188, 7)                                // entries 4 down to 0
    r.move(a0, s2);
    r.lh(a1, ov16_point::key_a, s0);
    r.lh(a2, ov16_point::key_b, s0);
    r.move(a3, s0);
    r.addiu(s0, s0, -static_cast<int16_t>(ov16_model_point_size));
    JAL(res_get_model_point, r.addiu(s1, s1, -1));
  BLOCK(0x8013E1A4, 2)
    BGEZ(s1, 0x8013E188, r.nop());
  BLOCK(0x8013E1AC, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013EC44, 8013EC80, 8013EC88, 8013EC90, 8013EC98, 8013ECB0, 8013ECB8, 8013ECC0, 8013ECD8)
  BLOCK(0x8013EC44, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.sw(ra, 20, sp);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013ECD8, r.lbu(v1, actor_rec::hit_timer, s0));   // even frame
  BLOCK(0x8013EC68, 4)
    r.nop();
    r.sltiu(v0, v1, 5);
    BEQ(v0, zero, 0x8013ECA0, r.sltiu(v0, v1, 10));
  BLOCK(0x8013EC78, 2)                                // 0-4 hits left
    JAL(effect7, r.move(a0, s0));
  BLOCK(0x8013EC80, 2)
    JAL(effect7, r.move(a0, s0));
  BLOCK(0x8013EC88, 2)
    JAL(emit, r.move(a0, s0));
  BLOCK(0x8013EC90, 2)
    JAL(emit, r.move(a0, s0));
  BLOCK(0x8013EC98, 2)
    J(0x8013ECB8, r.nop());
  BLOCK(0x8013ECA0, 2)
    BEQ(v0, zero, 0x8013ECC8, r.sltiu(v0, v1, 15));
  BLOCK(0x8013ECA8, 2)                                // 5-9
    JAL(effect7, r.move(a0, s0));
  BLOCK(0x8013ECB0, 2)
    JAL(effect7, r.move(a0, s0));
  BLOCK(0x8013ECB8, 2)
    JAL(area_effect, r.move(a0, s0));
  BLOCK(0x8013ECC0, 2)
    J(0x8013ECD8, r.nop());
  BLOCK(0x8013ECC8, 2)
    BEQ(v0, zero, 0x8013ECD8, r.nop());               // 15 or more
  BLOCK(0x8013ECD0, 2)                                // 10-14
    JAL(effect7, r.move(a0, s0));
  BLOCK(0x8013ECD8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
