// area09's event-driven animated actor (a0 = actor_rec; once per frame from the resident actor
// loop). It stands in place and plays animations on request:
//
//   - set-up while flags bit 3 is clear: class word B 0xC101, height 220, radius 120, shadow
//     150, res_param2 16, class word A 0, animation 0; the flags word stored three times (bit 0
//     cleared, then bit 12 too, then bit 3 set), then animation 0's first frame;
//   - res_actor_begin_frame (actor, radius) every frame;
//   - a contact of link kind 11 (actor_rec.link bits 28-31) while animation 4 is not running:
//     flags bit 0 cleared, res_pick_actor_variant (actor, 2, 4), sound 21;
//   - in state 1 the event byte starts an animation through res_pick_actor_variant (actor, 2,
//     n), which also enters state 2: event 1 alternates n = 6 (flags bit 0 clear, then set) and
//     n = 4 (bit 0 set, then cleared); event 3 takes b = bits 8-15 of a fresh draw from
//     gv_rand_seed2 and n = 1 when (5 b) >> 7 is below 5, else 3;
//   - actor_rec.event := 0 in every state;
//   - in state 2 (read again) once the animation's frame has reached its last frame: state 1,
//     animation 5 after animation 4, else animation 0, from its first frame.
//
// Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t class_b = static_cast<int16_t>(0xC101);
constexpr int16_t height = 220, radius = 120, shadow = 150;
constexpr int16_t param2 = 16;
constexpr int16_t clear_bit0 = -2;                     // 0xFFFFFFFE
constexpr int16_t clear_bit12 = -4097;                 // 0xFFFFEFFF
constexpr int16_t contact_kind = 11;
constexpr int16_t variant_arg = 2;                     // a1 of res_pick_actor_variant
constexpr int16_t reaction_anim = 4, after_reaction_anim = 5;
constexpr int16_t reaction_sound = 21;
constexpr int16_t state_idle = 1, state_animating = 2;
constexpr int16_t event_toggle = 1, event_random = 3;
constexpr int16_t toggle_anim_a = 6, toggle_anim_b = 4;
constexpr int16_t random_anim_low = 1, random_anim_high = 3;
constexpr int16_t random_split = 5;                    // (5 b) >> 7 below this: the low animation
}  // namespace

PSX_ROUTINE(8013FA24, 8013FAB4, 8013FAF4, 8013FB00, 8013FBC0)
  BLOCK(0x8013FA24, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013FAA8, r.li(v0, class_b));
  BLOCK(0x8013FA48, 24)                                // one-time set-up
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013FAA8, 3)                                 // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013FAB4, 6)                                 // a contact of link kind 11
    r.lw(v0, actor_rec::link, s0);
    r.li(a1, variant_arg);
    r.srl(v0, v0, 28);
    r.li(v1, contact_kind);
    BNE(v0, v1, 0x8013FB00, r.li(a2, reaction_anim));
  BLOCK(0x8013FACC, 4)                                 // ... unless the reaction already runs
    r.lbu(v0, actor_rec::anim, s0);
    r.nop();
    BEQ(v0, a2, 0x8013FB00, r.li(v1, clear_bit0));
  BLOCK(0x8013FADC, 6)                                 // the reaction: animation 4 and sound 21
    r.lw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_pick_actor_variant, r.nop());
  BLOCK(0x8013FAF4, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, reaction_sound));
  BLOCK(0x8013FB00, 4)                                 // idle: the event code
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_idle);
    BNE(v1, v0, 0x8013FBC0, r.nop());
  BLOCK(0x8013FB10, 4)
    r.lbu(v1, actor_rec::event, s0);
    r.nop();
    BEQ(v1, v0, 0x8013FB30, r.li(v0, event_random));
  BLOCK(0x8013FB20, 2)
    BEQ(v1, v0, 0x8013FB70, r.nop());
  BLOCK(0x8013FB28, 2)                                 // no event of the kind's
    J(0x8013FBC0, r.nop());
  BLOCK(0x8013FB30, 5)                                 // event 1: animations 6 and 4 in turn
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v1, v0, 1);
    BNE(v1, zero, 0x8013FB58, r.li(a1, variant_arg));
  BLOCK(0x8013FB44, 5)
    r.ori(v0, v0, 1);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    J(0x8013FBB0, r.li(a2, toggle_anim_a));
  BLOCK(0x8013FB58, 6)
    r.li(v1, clear_bit0);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    J(0x8013FBB0, r.li(a2, toggle_anim_b));
  BLOCK(0x8013FB70, 15)                                // event 3: animation 1 or 3 by a draw
    r.lui(v1, hi(gv_rand_seed2));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed2), v1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.sra(v0, v0, 7);
    r.slti(v0, v0, random_split);
    BEQ(v0, zero, 0x8013FBB0, r.li(a2, random_anim_high));
  BLOCK(0x8013FBAC, 1)
    r.li(a2, random_anim_low);
  BLOCK(0x8013FBB0, 4)
    r.move(a0, s0);
    r.li(a1, variant_arg);
    JAL(res_pick_actor_variant, r.nop());
  BLOCK(0x8013FBC0, 5)                                 // the event is used up in every state
    r.sb(zero, actor_rec::event, s0);
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_animating);
    BNE(v1, v0, 0x8013FC30, r.nop());
  BLOCK(0x8013FBD4, 10)                                // animating: wait for the last frame
    ANIM_BELOW_LAST(0x8013FC30, r.nop());
  BLOCK(0x8013FBFC, 4)                                 // then idle: 5 after the reaction, else 0
    r.lbu(v1, actor_rec::anim, s0);
    r.li(v0, reaction_anim);
    BNE(v1, v0, 0x8013FC10, r.move(a1, zero));
  BLOCK(0x8013FC0C, 1)
    r.li(a1, after_reaction_anim);
  BLOCK(0x8013FC10, 8)
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a1, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.li(a0, state_idle);
    r.sb(a0, actor_rec::state, s0);
    r.sb(a1, actor_rec::anim, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013FC30, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
