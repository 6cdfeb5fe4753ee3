// area05's home-height flyer: an object that flies by the resident flight routines and, in
// state 1, is pulled back toward the height of its home point every frame.
//
// 0x8013DE24 (a0 = actor, a1 = target height, a2 = limit), a leaf: d = the low half of
//   (target - the low half of pos y), signed; vel y := d when |d| is not above the limit (as
//   s16), else the limit, then -limit for d <= 0 (the store made twice on that path). Nothing
//   else is written.
// 0x8013DE78 (a0 = actor), the update routine: the set-up once while flags bit 3 is clear
//   (shadow 50, turn rate 0x16, class words 2 and 0x103, radius 220, height 160,
//   res_init_actor_flight (actor, 19), then animation 0 at its first frame and bit 3), then
//   res_actor_begin_frame (actor, radius) and, in state 1 only, res_update_actor_flight
//   (actor, 19), the pull toward (s16) home y by at most 28 and res_move_actor (actor). Frame
//   24 bytes: s0 (the actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area05/object_root.h"

using namespace psx;

namespace {
constexpr int16_t flight_param = 19;
constexpr int16_t pull_limit = 28;
constexpr uint32_t height_pull = 0x8013DE24;
}  // namespace

// ---- the height pull ----
PSX_ROUTINE(8013DE24)
  BLOCK(0x8013DE24, 9)
    r.lhu(v0, actor_rec::pos + 4, a0);
    r.nop();
    r.subu(v0, a1, v0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);                                 // d
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                                 // the limit
    BGEZ(v1, 0x8013DE4C, r.move(v0, v1));
  BLOCK(0x8013DE48, 1)
    r.negu(v0, v1);                                    // |d|
  BLOCK(0x8013DE4C, 3)
    r.slt(v0, a2, v0);
    BEQ(v0, zero, 0x8013DE70, r.nop());                // within the limit: d itself
  BLOCK(0x8013DE58, 2)
    BGTZ(v1, 0x8013DE68, r.sh(a2, actor_rec::vel + 2, a0));
  BLOCK(0x8013DE60, 2)                                 // d <= 0: upward at the limit
    r.negu(v0, a2);
    r.sh(v0, actor_rec::vel + 2, a0);
  BLOCK(0x8013DE68, 2)
    JR(ra, r.nop());
  BLOCK(0x8013DE70, 2)
    JR(ra, r.sh(v1, actor_rec::vel + 2, a0));
PSX_END

// ---- the update routine ----
// "Resume pcs accepted when psx_cpu_ctx.pc is non-zero: the five entries and the two further block
// starts inside the body, 0x8013DEF8 ... and 0x8013DF14".
PSX_BODY_ACCEPTS(8013DE78, 8013DEDC, 8013DEF8, 8013DF04, 8013DF14, 8013DF20, 8013DF30, 8013DF38)
PSX_ROUTINE(8013DE78, 8013DEDC, 8013DF04, 8013DF20, 8013DF30, 8013DF38)
  BLOCK(0x8013DE78, 10)
    AREA05_ROOT_START(0x8013DEF8);
  BLOCK(0x8013DEA0, 15)                                // the kind's set-up
    r.li(v0, 50);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 0x16);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 2);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, 0x103);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 220);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 160);
    r.sh(v0, actor_rec::height, s0);
    r.move(a0, s0);
    JAL(res_init_actor_flight, r.li(a1, flight_param));
  BLOCK(0x8013DEDC, 7)                                 // animation 0 at its first frame, set up
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, 8);
    r.lhu(v1, 0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013DEF8, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013DF04, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013DF38, r.nop());                  // flies only in state 1
  BLOCK(0x8013DF14, 3)
    r.move(a0, s0);
    JAL(res_update_actor_flight, r.li(a1, flight_param));
  BLOCK(0x8013DF20, 4)
    r.lh(a1, actor_rec::home + 2, s0);
    r.move(a0, s0);
    JAL(height_pull, r.li(a2, pull_limit));
  BLOCK(0x8013DF30, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013DF38, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
