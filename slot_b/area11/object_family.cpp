// The small routines of area11's swooping flyer (the family area11 shares with area05,
// slot_b/area05/swoop_flyer.h), each with the object's actor_rec in a0. area11's flyer has no
// looping sound: where area05's starts and stops it, area11's routines call two empty ones.
//
//   0x8013D7B0  empty (the set-up's sound start): returns at once, nothing changed.
//   0x8013D7B8  empty (the sound stop of the removal and the release): the same.
//   0x8013D7C0  removal, area04's (slot_b/area04/flyer_sound.h) with the empty stop: burst,
//               sound 0x5F, res_remove_actor (object, 1).
//   0x8013D810  release, area05's (slot_b/area05/swoop_flyer.h) with the empty stop, whose
//               call leaves a0 the object passed in: ends each frame of the update routine but
//               the removal's; on link kind 11 the object goes back to rest.
// actor_rec.sound is neither read nor written.
#include "slot_b/area04/flyer_sound.h"
#include "slot_b/area05/swoop_flyer.h"

#include "guest/area11/large_root.h"

using namespace psx;

namespace {
struct FamilySound {
    static constexpr uint32_t stop = area11::family_sound_stop;
    static constexpr uint32_t removal = area11::family_removal;
};
struct FamilyRelease {
    static constexpr uint32_t release = area11::family_release;
    static constexpr uint32_t stop = area11::family_sound_stop;
    static constexpr bool stop_on_a0 = true;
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

PSX_ROUTINE_USING(8013D810, area05::swoop_release<FamilyRelease>, 8013D83C, 8013D844, 8013D84C)
