// area10's copy of area01's patrolling actor (guest 0x8013EAF8): see
// slot_b/area01/patroller.h.
#include "psx_routine.h"
#include "slot_b/area01/patroller.h"

namespace {
struct Patroller {
    static constexpr uint32_t code = 0x8013EAF8;
};
}  // namespace

// The copy "resumes exactly as the table says, with its own addresses": the body accepts "every
// block start of the plain translation except" the start, "the one-time set-up and the block that
// calls res_actor_begin_frame" (here 0x8013EAF8, 0x8013EB24 and 0x8013EB60).
PSX_BODY_ACCEPTS(8013EAF8, 8013EB6C, 8013EB94, 8013EBA4, 8013EBAC, 8013EBB4, 8013EBC0, 8013EBC8,
                 8013EBD4, 8013EC14, 8013EC1C, 8013EC24)
PSX_ROUTINE_USING(8013EAF8, area01::patroller<Patroller>, 8013EB6C, 8013EB94, 8013EBC0, 8013EC14)
