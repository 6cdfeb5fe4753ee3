// area19's zone-triggered sinking handler (0x8013DFAC; a0 = task_rec T, v0 = 0). E is T's
// scene entry, with its trigger box: half-width E.vec x (+0x06) in x, height E.vec y (+0x08)
// above E.y, half-width E.vec z (+0x0A) in z (y grows downward).
//   step 0  the player (s32 position) inside the box, edges included: E's model flag_16 :=
//           0. The step stays.
//   step 1  from timer T.arg_0e on, res_start_script(T.arg, T) on every call; then timer +=
//           32; above T.arg_10: step 2, E's model flag_16 := 0 and E's +0x12 nibble (bits
//           8-11) cleared; else E.y and its model's y (+0x12) += 32.
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
#include "psx_routine.h"
#include "guest/area19/tasks19.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area19/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr int16_t px = lo(player_pos), py = lo(player_pos + 4), pz = lo(player_pos + 8);
static_assert(hi(player_pos) == hi(player_pos + 8));
}  // namespace

// Blocks B (9 instructions) and B + 0x24 (3): the player's coordinate at PLAYER against E's
// coordinate COORD minus LOW and plus HIGH (the box's extents, halfwords of E); outside goes
// to OUT.
#define A19_BOX_AXIS(B, PLAYER, COORD, LOW, HIGH, OUT)    \
  BLOCK((B), 9)                                           \
    r.lui(v0, hi(player_pos));                            \
    r.lw(a0, (PLAYER), v0);                               \
    r.lh(v1, (COORD), s0);                                \
    r.lh(a1, (LOW), s0);                                  \
    r.nop();                                              \
    r.subu(v0, v1, a1);                                   \
    r.slt(v0, a0, v0);                                    \
    BNE(v0, zero, (OUT), HIGH);                           \
  BLOCK((B) + 0x24, 3)                                    \
    r.slt(v0, v1, a0);                                    \
    BNE(v0, zero, (OUT), r.nop())

PSX_ROUTINE(8013DFAC, 8013E0C8)
  BLOCK(0x8013DFAC, 16)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    A19_ENTRY(s0, s1);
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013E0A8, r.nop());
  BLOCK(0x8013DFEC, 2)
    BNE(v1, zero, 0x8013E164, r.nop());
    // ---- step 0: the box, x, z, then y from E.y - height down to E.y ----
  A19_BOX_AXIS(0x8013DFF4, px, scene_entry_rec::pos, scene_entry_rec::vec, r.addu(v1, v1, a1), 0x8013E164);
  A19_BOX_AXIS(0x8013E024, pz, scene_entry_rec::pos + 4, scene_entry_rec::vec + 4, r.addu(v1, v1, a1),
               0x8013E164);
  A19_BOX_AXIS(0x8013E054, py, scene_entry_rec::pos + 2, scene_entry_rec::vec + 2, r.nop(), 0x8013E164);
  BLOCK(0x8013E084, 4)                                // inside
    A19_MODEL_TEST(s0, 0x8013E164);
  BLOCK(0x8013E094, 5)
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    J(0x8013E164, r.sh(zero, scene_model_rec::flag_16, v0));
    // ---- step 1 ----
  BLOCK(0x8013E0A8, 6)
    r.lh(v0, task_rec::timer, s1);
    r.lh(v1, task_rec::arg_0e, s1);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8013E0C8, r.lh(a0, task_rec::arg, s1));   // below the threshold: no script
  BLOCK(0x8013E0C0, 2)
    JAL(res_start_script, r.move(a1, s1));
  BLOCK(0x8013E0C8, 9)
    r.lhu(v0, task_rec::timer, s1);
    r.lh(v1, task_rec::arg_10, s1);
    r.addiu(v0, v0, sink_step_units);
    r.sh(v0, task_rec::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013E128, r.nop());
  BLOCK(0x8013E0EC, 6)                                // past the limit: done
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s1);
    A19_MODEL_TEST(s0, 0x8013E114);
  BLOCK(0x8013E104, 4)
    A19_MODEL_CLEAR();
  BLOCK(0x8013E114, 5)
    r.lhu(v0, 0x12, s0);
    r.nop();
    r.andi(v0, v0, 0xF0FF);
    J(0x8013E164, r.sh(v0, 0x12, s0));
  BLOCK(0x8013E128, 8)                                // lowered by 32, with its model
    r.lhu(v0, scene_entry_rec::pos + 2, s0);
    r.nop();
    r.addiu(v0, v0, sink_step_units);
    r.sh(v0, scene_entry_rec::pos + 2, s0);
    A19_MODEL_TEST(s0, 0x8013E164);
  BLOCK(0x8013E148, 7)
    A19_MODEL_RAISE(r.addiu(v1, v1, sink_step_units));
  BLOCK(0x8013E164, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef A19_BOX_AXIS
