// The 20-state actor's look, run on every frame: the effect emitter (from the frame root,
// before the state dispatch) and the model selection (first step of the common tail).
//
// 0x8013D7AC effect emitter (a0 = actor, a1 = the attached object; frame 32, ra at sp+24,
// the point at sp+16): with the period 15 in animation 2, 60 in animation 4 and 30 in any
// other, a frame count whose remainder is below 5 puffs effect 4 at the attached object's
// point plus (75 work_vec >> 11) - 10 + r in x and z and 40 + r in y, each r = (5 b) >> 6
// of b = bits 8-15 of a fresh draw from gv_rand_seed2 (x, y, z in that order).
// 0x8013D904 model selection (a0 = actor in s1, the model in s0; frame 32, s0/s1/ra at
// sp+16/20/24): model 157 in animation 4, and in animation 10 on the frames whose count
// mod 6 is below 3 once the frame is past animation 10's first + 20; 158 in animations 6,
// 12 and 8; 9 otherwise. A model other than actor_rec.work_dd's is set and kept there.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area08;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
}  // namespace

// 5 instructions: v0 := the puff's scatter (5 b) >> 6 from the draw in v0; v1 is scratch.
#define PUFF_SCATTER()         \
    r.andi(v0, v0, 0xFFFF);    \
    r.srl(v0, v0, 8);          \
    r.sll(v1, v0, 2);          \
    r.addu(v0, v1, v0);        \
    r.srl(v0, v0, 6)

// 10 instructions: the point's x or z at OFF(sp): the attached object's halfword at
// AOFF(a1) plus (75 w >> 11) - 10 + the scatter in v0, w the actor's work_vec halfword at
// WOFF (loaded into t1 before).
#define PUFF_AHEAD(AOFF, OFF)   \
    r.sll(v1, t1, 2);           \
    r.addu(v1, v1, t1);         \
    r.sll(t1, v1, 4);           \
    r.subu(t1, t1, v1);         \
    r.sra(t1, t1, 11);          \
    r.lhu(t2, (AOFF), a1);      \
    r.addiu(t1, t1, -10);       \
    r.addu(t1, t1, v0);         \
    r.addu(t1, t2, t1);         \
    r.sh(t1, (OFF), sp)

// ---- effect emitter ----
PSX_ROUTINE(8013D7AC, 8013D8F4)
  BLOCK(0x8013D7AC, 6)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lbu(v1, actor_rec::anim, a0);
    r.li(v0, 2);
    BEQ(v1, v0, 0x8013D7D4, r.li(a2, 15));
  BLOCK(0x8013D7C4, 3)
    r.li(v0, 4);
    BEQ(v1, v0, 0x8013D7D4, r.li(a2, 60));
  BLOCK(0x8013D7D0, 1)
    r.li(a2, 30);
  BLOCK(0x8013D7D4, 8)                                // the first 5 frames of each period
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.divu(v0, a2);
    r.mfhi(v0);
    r.sltiu(v0, v0, 5);
    BEQ(v0, zero, 0x8013D8F4, r.nop());
  BLOCK(0x8013D7F4, 64)                               // the puff's point
    r.lui(t0, hi(gv_rand_seed2));
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed2), t0, r.nop());
    r.lh(t1, actor_rec::work_vec, a0);
    PUFF_SCATTER();
    PUFF_AHEAD(0, 16);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed2), t0, r.nop());
    PUFF_SCATTER();
    r.lhu(t2, 2, a1);
    r.addiu(t2, t2, 40);
    r.addu(t2, t2, v0);
    r.sh(t2, 18, sp);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed2), t0, r.nop());
    r.lh(t1, actor_rec::work_vec + 4, a0);
    PUFF_SCATTER();
    PUFF_AHEAD(4, 20);
    r.li(a0, puff_effect);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013D8F4, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef PUFF_SCATTER
#undef PUFF_AHEAD

// ---- model selection ----
// The body "carries the code from that return point on".
PSX_BODY_FROM(8013D904, 0x8013D9D4)
PSX_ROUTINE(8013D904, 8013D9D4)
  BLOCK(0x8013D904, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lbu(v1, actor_rec::anim, s1);
    r.li(v0, 4);
    BEQ(v1, v0, 0x8013D9B8, r.li(s0, model_lit));
  BLOCK(0x8013D928, 3)
    r.li(v0, 10);
    BNE(v1, v0, 0x8013D994, r.li(s0, model_default));
  BLOCK(0x8013D934, 14)                               // animation 10 blinks: count mod 6 below 3
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.li(a0, 0xAAAAAAABu);
    r.multu(v0, a0);
    r.mfhi(a0);
    r.srl(a0, a0, 2);                                 // count / 6
    r.sll(a1, a0, 1);
    r.addu(a1, a1, a0);
    r.sll(a1, a1, 1);
    r.subu(v0, v0, a1);
    r.sltiu(v0, v0, 3);
    BEQ(v0, zero, 0x8013D9B8, r.nop());
  BLOCK(0x8013D96C, 8)                                // ... once past its first frame + 20
    r.lw(v0, actor_rec::anim_table, s1);
    r.nop();
    r.lhu(v0, 10 * anim_entry::size + anim_entry::first, v0);
    r.lhu(a0, actor_rec::anim_frame, s1);
    r.addiu(v0, v0, 20);
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x8013D9B8, r.nop());
  BLOCK(0x8013D98C, 2)
    J(0x8013D9B8, r.li(s0, model_lit));
  BLOCK(0x8013D994, 3)
    r.li(v0, 6);
    BEQ(v1, v0, 0x8013D9B8, r.li(s0, model_leap));
  BLOCK(0x8013D9A0, 3)
    r.li(v0, 12);
    BEQ(v1, v0, 0x8013D9B8, r.li(v0, 8));
  BLOCK(0x8013D9AC, 2)
    BEQ(v1, v0, 0x8013D9B8, r.nop());
  BLOCK(0x8013D9B4, 1)
    r.li(s0, model_default);
  BLOCK(0x8013D9B8, 4)                                // set only a model not shown yet
    r.lbu(v0, actor_rec::work_dd, s1);
    r.nop();
    BEQ(s0, v0, 0x8013D9D8, r.move(a0, s1));
  BLOCK(0x8013D9C8, 3)
    r.move(a1, s0);
    JAL(res_set_object_model, r.nop());
  BLOCK(0x8013D9D4, 1)
    r.sb(s0, actor_rec::work_dd, s1);
  BLOCK(0x8013D9D8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
