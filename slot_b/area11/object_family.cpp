// The small routines of area11's swooping flyer (the family area11 shares with area05,
// slot_b/area05/swoop_flyer.h), each with the object's actor_rec in a0. area11's flyer has no
// looping sound: where area05's starts and stops it, area11's routines call two empty ones.
//
//   0x8013D7B0  empty (the set-up's sound start): returns at once, nothing changed.
//   0x8013D7B8  empty (the sound stop of the removal and the release): the same.
//   0x8013D7C0  removal, area04's (slot_b/area04/flyer_sound.h) with the empty stop: burst,
//               sound 0x5F, res_remove_actor (object, 1).
//   0x8013D810  release, ending each frame of the update routine but the removal's: when the
//               link kind (actor_rec.link >> 28) is 11, the empty stop (a0 still the object
//               passed in), res_return_actor_idle and res_reset_actor_action; any other kind
//               does nothing. Frame 24 bytes: s0 (the object) at sp+16, ra at sp+20.
// actor_rec.sound is neither read nor written.
#include "slot_b/area04/flyer_sound.h"

#include "guest/area11/large_root.h"

using namespace psx;

namespace {
constexpr int16_t release_kind = 11;

struct FamilySound {
    static constexpr uint32_t stop = area11::family_sound_stop;
    static constexpr uint32_t removal = area11::family_removal;
};
}  // namespace

PSX_ROUTINE(8013D7B0)
  BLOCK(0x8013D7B0, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013D7B8)
  BLOCK(0x8013D7B8, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE_USING(8013D7C0, area04::flyer_removal<FamilySound>, 8013D7D4, 8013D7E8, 8013D7F4, 8013D800)

PSX_BODY_FROM(8013D810, 0x8013D83C)
PSX_ROUTINE(8013D810, 8013D83C, 8013D844, 8013D84C)
  BLOCK(0x8013D810, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, release_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013D84C, r.nop());                 // not kind 11: nothing to do
  BLOCK(0x8013D834, 2)
    JAL(area11::family_sound_stop, r.nop());          // a0 is still the object
  BLOCK(0x8013D83C, 2)
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(0x8013D844, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013D84C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
