// The swooping flyer's sound stop, removal and release, which area05 carries as well (stop
// and removal), each module at its own addresses.
//
//   A::stop     (a0 = actor) stops the actor's looping sound: res_stop_loop_sound with the
//               sign-extended handle byte actor_rec.sound, whatever it holds (-1 included), v0
//               its answer. The stopped handle is dropped (-1) afterwards, so that a second
//               stop - the release repeats it every frame the link kind stays 11 - hands the
//               resident program -1, not a handle it may since have given to another owner.
//               Frame 24 bytes: ra at sp+16; the actor is kept in the frame word sp+20
//               across the call.
//   A::removal  (a0 = actor) after a contact: A::stop, res_spawn_actor_burst (actor, 0, 0,
//               0), sound 0x5F on the actor, res_remove_actor (actor, 1); nothing of the
//               record is touched afterwards. Frame 24 bytes: s0 (the actor) at sp+16, ra at
//               sp+20.
//   A::release  (a0 = actor) when the link kind (actor_rec.link >> 28) is 11:
//               res_return_actor_idle, res_reset_actor_action and A::stop, each with the
//               actor; any other kind does nothing. Frame as the removal's.
//
// Layout: A::stop, A::removal, A::release (code).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area04 {
using namespace psx;

namespace flyer_sound {
constexpr int16_t removal_sound = 0x5F;
constexpr int16_t release_kind = 11;
constexpr int16_t kept_actor = 20;                    // the stop's free frame word

// The stop keeps the actor (a0, on entry) in its frame while the resident routine runs.
PSX_INLINE void keep_actor(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write32(r.get(sp) + kept_actor, r.get(a0));
}
// After the stop: the actor's handle byte is dropped (-1).
PSX_INLINE void drop_handle(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    const uint32_t actor = r.ctx->read32(r.get(sp) + kept_actor);
    r.ctx->write8(actor + actor_rec::sound, 0xFF);
}
}  // namespace flyer_sound

PSX_CODE(flyer_stop)
  BLOCK(A::stop, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    flyer_sound::keep_actor(r);
    r.lb(a0, actor_rec::sound, a0);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(A::stop + 0x14, 4)
    flyer_sound::drop_handle(r);
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(flyer_removal)
  BLOCK(A::removal, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(A::stop, r.move(s0, a0));
  BLOCK(A::removal + 0x14, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_spawn_actor_burst, r.move(a3, zero));
  BLOCK(A::removal + 0x28, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, flyer_sound::removal_sound));
  BLOCK(A::removal + 0x34, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(A::removal + 0x40, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(flyer_release)
  BLOCK(A::release, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, flyer_sound::release_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, A::release + 0x3C, r.nop());          // not kind 11: nothing to do
  BLOCK(A::release + 0x24, 2)
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(A::release + 0x2C, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(A::release + 0x34, 2)
    JAL(A::stop, r.move(a0, s0));
  BLOCK(A::release + 0x3C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace area04
