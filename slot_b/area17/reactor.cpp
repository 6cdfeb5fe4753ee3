// area17's contact-reacting object (a0 = the actor's actor_rec), once per frame.
//   0x8013D04C update   set-up while flags bit 3 is clear: radius 280, class word B 0xC000,
//                       no shadow, flags bit 12 cleared, height -300, bits 24-25 := 01, the
//                       companion object of kind 59 (a2 = its +0xCB byte), animation 0 from
//                       its first frame, res_actor_init_free (1) when spawn_param is set, then
//                       bit 3; every frame res_actor_begin_frame; state 1: the contact
//                       routine; state 2: aux_count 1, the contact routine once the frame is
//                       past first + 20, and at the animation's last frame state 1 with
//                       animation 0; any other state: nothing
//   0x8013D000 contact  a link word of kind 0xB (bits 28-31): res_pick_actor_variant (2, 1)
//                       and sound 172
// Frames: both 24 bytes (s0 the actor +16, ra +20).
#include "psx_routine.h"
#include "guest/area17/kinds.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area17;

namespace {
constexpr int16_t contact_link = 11, variant_kind = 2, variant_anim = 1, contact_sound = 172;
constexpr int16_t reactor_radius = 280, reactor_height = -300;
constexpr uint16_t reactor_class_b = 0xC000;
constexpr int16_t keep_not_bit12 = -4097;                    // 0xFFFFEFFF
constexpr uint16_t keep_not_24_25_hi = 0xFCFF, keep_lo = 0xFFFF, bit24_hi = 0x0100;
constexpr int16_t companion_kind = 59;
constexpr int16_t free_param = 1;
constexpr int16_t quiet_frames = 20;
constexpr int16_t waiting_state = 1, playing_state = 2;
constexpr int16_t first_frame = 0, last_frame = 2;            // anim entry {u16 first, u16 last}
}  // namespace

// ---- contact routine: a body of kind 0xB in contact ----
// The body is "for the region from 0x8013D030".
PSX_BODY_FROM(8013D000, 0x8013D030)
PSX_ROUTINE(8013D000, 8013D030, 8013D03C)
  BLOCK(0x8013D000, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, contact_link);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013D03C, r.nop());
  BLOCK(0x8013D024, 3)
    r.li(a1, variant_kind);
    JAL(res_pick_actor_variant, r.li(a2, variant_anim));
  BLOCK(0x8013D030, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, contact_sound));
  BLOCK(0x8013D03C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- update routine ----
// The body is "for the guest region from 0x8013D0C8 to the routine's end".
PSX_BODY_FROM(8013D04C, 0x8013D0C8)
PSX_ROUTINE(8013D04C, 8013D0C8, 8013D0EC, 8013D108, 8013D130, 8013D16C)
  BLOCK(0x8013D04C, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v1, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v1, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013D0FC, r.nop());              // set up already
  BLOCK(0x8013D074, 21)                              // set-up, in the order of its stores
    r.li(v0, reactor_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, reactor_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.li(v0, keep_not_bit12);
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.li(v0, reactor_height);
    r.sh(v0, actor_rec::height, s0);
    r.lui(v0, keep_not_24_25_hi);
    r.ori(v0, v0, keep_lo);
    r.and_(v1, v1, v0);
    r.lui(v0, bit24_hi);
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.li(a0, companion_kind);
    r.move(a1, zero);
    r.lb(a2, actor_rec::index, s0);
    JAL(res_spawn_object, r.nop());
  BLOCK(0x8013D0C8, 6)                               // animation 0 from its first frame
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(v1, actor_rec::spawn_param, s0);
    r.lhu(v0, first_frame, v0);
    r.sb(zero, actor_rec::anim, s0);
    BEQ(v1, zero, 0x8013D0EC, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D0E0, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, free_param));
  BLOCK(0x8013D0EC, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013D0FC, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013D108, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, waiting_state);
    BEQ(v1, v0, 0x8013D128, r.li(v0, playing_state));
  BLOCK(0x8013D118, 2)
    BEQ(v1, v0, 0x8013D138, r.nop());
  BLOCK(0x8013D120, 2)                               // any other state
    J(0x8013D1AC, r.nop());
  BLOCK(0x8013D128, 2)                               // state 1
    JAL(reactor_contact, r.move(a0, s0));
  BLOCK(0x8013D130, 2)
    J(0x8013D1AC, r.nop());
  BLOCK(0x8013D138, 11)                              // state 2: contacts only past first + 20
    r.li(a0, 1);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, first_frame, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, quiet_frames);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013D16C, r.sh(a0, actor_rec::aux_count, s0));
  BLOCK(0x8013D164, 2)
    JAL(reactor_contact, r.move(a0, s0));
  BLOCK(0x8013D16C, 10)                              // the animation (as it is now) at its end?
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, last_frame, v0);
    r.nop();
    r.sltu(v1, v1, v0);
    BNE(v1, zero, 0x8013D1AC, r.nop());
  BLOCK(0x8013D194, 6)                               // ended: state 1, animation 0
    r.lw(v0, actor_rec::anim_table, s0);
    r.li(v1, waiting_state);
    r.sb(v1, actor_rec::state, s0);
    r.lhu(v0, first_frame, v0);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013D1AC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
