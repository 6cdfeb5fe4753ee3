// area05's variant-switching object: a body of two forms, tall (height -330, radius 160,
// after its set-up) and low (height -160, radius 120), whose actions are animations the
// resident program starts through res_pick_actor_variant (which also puts the object into
// state 2).
//
// 0x8013D080 (a0 = actor, a1 = variant n, its low half sign-extended): res_pick_actor_variant
//   (actor, 2, n), its answer not read; n = 5 gives the low form, n = 1 the tall one, any other
//   n leaves the body as it is. Frame 32 bytes: s0 (n) at sp+16, s1 (the actor) at sp+20, ra at
//   sp+24.
// 0x8013D0EC (a0 = actor), the reaction pass of every frame: the first cause that applies
//   starts its variant, and every path ends with actor_rec.event = 0.
//     cause word aux_count 2, outside animation 5: variant 7 (from animation 0 or 7) or 5,
//       then sound 0xB9;
//     state 1 and a contact of link kind 1: variant 6 (animation 0) or 3;
//     event 1: flags bit 0 clear - set it, variant 1; set - clear it, and from animation 2 or
//       3 variant 5;
//     event 3, outside animations 3 and 4: one draw of gv_rand_seed2, variant 3 when
//       (bits 8-15 x 5) >> 7 is below 5, else 4;
//     any other event: nothing but the clear.
//   Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
// 0x8013D274 (a0 = actor), the kind's set-up: class words 0 and 0xC101, the tall form,
//   shadow 160, flags bits 12 and 0 cleared, res_actor_init_free (actor, 1) when spawn_param
//   is non-zero, then animation 2 at its first frame. Frame as the reaction pass's.
// 0x8013D300 (a0 = actor), the update routine: the set-up once (flags bit 3), then
//   res_actor_begin_frame (actor, radius), the reaction pass and the state step:
//     state 1, in animation 0: variant 1 once res_test_player_near (home x, home z, 0x400)
//       answers 0 (the player has left the home point);
//     state 2, from the last frame of the animation on (unsigned compare): state 1, and
//       animation 0 after 5, 7 or 6, else animation 2, at its first frame;
//     any other state: nothing.
//   Frame as the reaction pass's.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area05/object_root.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t tall_height = -330, tall_radius = 160;
constexpr int16_t low_height = -160, low_radius = 120;
constexpr int16_t raise_variant = 1, low_variant = 5;
constexpr int16_t cause_lower = 2;                  // aux_count: the cause that lowers the object
constexpr int16_t cause_sound = 0xB9;
constexpr int16_t home_range = 0x400;
constexpr uint16_t setup_class_b = 0xC101;
constexpr int16_t setup_shadow = 160;
static_assert((gv_rand_seed2 & 0xFFFF0000u) + 0x10000u == 0x800B0000u);
constexpr int16_t seed2_lo = static_cast<int16_t>(gv_rand_seed2 - 0x800B0000u);   // -0x170E
constexpr uint32_t variant_set = 0x8013D080;
constexpr uint32_t reaction_pass = 0x8013D0EC;
constexpr uint32_t kind_setup = 0x8013D274;
}  // namespace

// ---- the variant setter ----
// The body's "Resume pcs: 0x8013D0A8, 0x8013D0B4, 0x8013D0C0, 0x8013D0CC, 0x8013D0D4, 0x8013D0D8".
PSX_BODY_ACCEPTS(8013D080, 8013D0A8, 8013D0B4, 8013D0C0, 8013D0CC, 8013D0D4, 8013D0D8)
PSX_ROUTINE(8013D080, 8013D0A8)
  BLOCK(0x8013D080, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sll(a1, a1, 16);
    r.sw(s0, 16, sp);
    r.sra(s0, a1, 16);                                 // n
    r.sw(ra, 24, sp);
    r.li(a1, 2);
    JAL(res_pick_actor_variant, r.move(a2, s0));
  BLOCK(0x8013D0A8, 3)                                 // its answer is not read
    r.li(v0, low_variant);
    BNE(s0, v0, 0x8013D0C0, r.li(v1, low_radius));
  BLOCK(0x8013D0B4, 3)                                 // the low form
    r.li(v0, low_height);
    J(0x8013D0D4, r.sh(v0, actor_rec::height, s1));
  BLOCK(0x8013D0C0, 3)
    r.li(v0, raise_variant);
    BNE(s0, v0, 0x8013D0D8, r.li(v1, tall_radius));    // another variant: the body stays
  BLOCK(0x8013D0CC, 2)                                 // the tall form
    r.li(v0, tall_height);
    r.sh(v0, actor_rec::height, s1);
  BLOCK(0x8013D0D4, 1)
    r.sh(v1, actor_rec::radius, s1);
  BLOCK(0x8013D0D8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the reaction pass ----
// The body's "Resume pcs: 0x8013D144, 0x8013D150, 0x8013D260, 0x8013D264".
PSX_BODY_ACCEPTS(8013D0EC, 8013D144, 8013D150, 8013D260, 8013D264)
PSX_ROUTINE(8013D0EC, 8013D144, 8013D150, 8013D260)
  BLOCK(0x8013D0EC, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lhu(v1, actor_rec::aux_count, s0);
    r.li(v0, cause_lower);
    BNE(v1, v0, 0x8013D158, r.nop());
  BLOCK(0x8013D10C, 4)
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, 5);
    BEQ(v1, v0, 0x8013D158, r.nop());                  // already lowering: on to the contact
  BLOCK(0x8013D11C, 2)
    BEQ(v1, zero, 0x8013D134, r.li(v0, 7));
  BLOCK(0x8013D124, 2)
    BEQ(v1, v0, 0x8013D134, r.nop());
  BLOCK(0x8013D12C, 2)
    J(0x8013D138, r.li(a1, low_variant));
  BLOCK(0x8013D134, 1)                                 // from animation 0 or 7
    r.li(a1, 7);
  BLOCK(0x8013D138, 3)
    r.move(a0, s0);
    JAL(variant_set, r.nop());
  BLOCK(0x8013D144, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, cause_sound));
  BLOCK(0x8013D150, 2)
    J(0x8013D264, r.sb(zero, actor_rec::event, s0));
  BLOCK(0x8013D158, 4)                                 // a contact in state 1
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013D198, r.nop());
  BLOCK(0x8013D168, 6)
    r.lw(v0, actor_rec::link, s0);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013D198, r.nop());
  BLOCK(0x8013D180, 4)
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BNE(v0, zero, 0x8013D254, r.li(a1, 3));
  BLOCK(0x8013D190, 2)
    J(0x8013D254, r.li(a1, 6));                        // from animation 0
  BLOCK(0x8013D198, 4)                                 // the event byte
    r.lbu(v1, actor_rec::event, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013D208, r.li(v0, 3));
  BLOCK(0x8013D1A8, 2)
    BNE(v1, v0, 0x8013D260, r.nop());                  // no event this kind reacts to
  BLOCK(0x8013D1B0, 6)                                 // event 3
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    r.addiu(v0, v0, -3);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8013D260, r.lui(v1, 0x800B));      // animation 3 or 4 runs: dropped
  BLOCK(0x8013D1C8, 14)
    SEED_ADVANCE(v0, a0, seed2_lo, v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 7);
    r.slti(v1, v1, 5);
    BEQ(v1, zero, 0x8013D254, r.li(a1, 4));
  BLOCK(0x8013D200, 2)
    J(0x8013D254, r.li(a1, 3));
  BLOCK(0x8013D208, 5)                                 // event 1
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v1, v0, 1);
    BNE(v1, zero, 0x8013D22C, r.nop());
  BLOCK(0x8013D21C, 4)                                 // down: mark it and raise
    r.ori(v0, v0, 1);
    r.sw(v0, actor_rec::flags, s0);
    J(0x8013D254, r.li(a1, raise_variant));
  BLOCK(0x8013D22C, 10)                                // up: unmark it, lower from 2 or 3
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    r.addiu(v0, v0, -2);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013D260, r.li(a1, low_variant));
  BLOCK(0x8013D254, 3)
    r.move(a0, s0);
    JAL(variant_set, r.nop());
  BLOCK(0x8013D260, 1)
    r.sb(zero, actor_rec::event, s0);
  BLOCK(0x8013D264, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the kind's set-up ----
// The body's "Resume pc: 0x8013D2D8 only".
PSX_BODY_ACCEPTS(8013D274, 8013D2D8)
PSX_ROUTINE(8013D274, 8013D2D8)
  BLOCK(0x8013D274, 23)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, setup_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, tall_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, setup_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, tall_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -0x1001);
    r.and_(v0, v0, v1);                                // bit 12
    r.li(v1, -2);
    r.and_(v0, v0, v1);                                // bit 0: the next event 1 raises
    r.sw(v0, actor_rec::flags, s0);
    r.lh(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D2D8, r.move(a0, s0));
  BLOCK(0x8013D2D0, 2)
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013D2D8, 10)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 8, v1);                                  // animation 2's first frame
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----
// The body's "Resume pcs: 0x8013D330, 0x8013D340, ..., 0x8013D40C, 0x8013D420"; "The routine's start
// 0x8013D300 and the set-up call block 0x8013D328 belong to the plain translation only".
PSX_BODY_ACCEPTS(8013D300, 8013D330, 8013D340, 8013D34C, 8013D354, 8013D364, 8013D36C, 8013D374, 8013D384,
                 8013D394, 8013D39C, 8013D3A4, 8013D3AC, 8013D3D4, 8013D3E4, 8013D3F0, 8013D3F8, 8013D40C,
                 8013D420)
PSX_ROUTINE(8013D300, 8013D330, 8013D34C, 8013D354, 8013D394, 8013D3A4)
  BLOCK(0x8013D300, 10)
    AREA05_ROOT_START(0x8013D340);
  BLOCK(0x8013D328, 2)
    JAL(kind_setup, r.move(a0, s0));
  BLOCK(0x8013D330, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(0x8013D340, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013D34C, 2)
    JAL(reaction_pass, r.move(a0, s0));
  BLOCK(0x8013D354, 4)                                 // the state step
    r.lbu(a0, actor_rec::state, s0);
    r.li(a1, 1);
    BEQ(a0, a1, 0x8013D374, r.li(v0, 2));
  BLOCK(0x8013D364, 2)
    BEQ(a0, v0, 0x8013D3AC, r.nop());
  BLOCK(0x8013D36C, 2)
    J(0x8013D420, r.nop());                            // another state: nothing
  BLOCK(0x8013D374, 4)                                 // state 1: only in animation 0
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BNE(v0, zero, 0x8013D420, r.nop());
  BLOCK(0x8013D384, 4)
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
    JAL(res_test_player_near, r.li(a2, home_range));
  BLOCK(0x8013D394, 2)
    BNE(v0, zero, 0x8013D420, r.move(a0, s0));         // the player is still near
  BLOCK(0x8013D39C, 2)
    JAL(variant_set, r.li(a1, raise_variant));
  BLOCK(0x8013D3A4, 2)
    J(0x8013D420, r.nop());
  BLOCK(0x8013D3AC, 10)                                // state 2: the running animation
    ANIM_BELOW_LAST(0x8013D420, r.nop());              // until its last frame
  BLOCK(0x8013D3D4, 4)                                 // over: back to state 1
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, 5);
    BEQ(v1, v0, 0x8013D3F8, r.sb(a1, actor_rec::state, s0));
  BLOCK(0x8013D3E4, 3)
    r.li(v0, 7);
    BEQ(v1, v0, 0x8013D3F8, r.li(v0, 6));
  BLOCK(0x8013D3F0, 2)
    BNE(v1, v0, 0x8013D40C, r.nop());
  BLOCK(0x8013D3F8, 5)                                 // after 5, 7 or 6: animation 0
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, 0, v0);
    J(0x8013D420, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D40C, 5)                                 // after any other: animation 2 (a0 holds 2)
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(a0, actor_rec::anim, s0);
    r.lhu(v0, 8, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013D420, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
