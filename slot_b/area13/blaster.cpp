// area13's copy of area12's blaster (slot_b/area12/blaster.h): the contact sphere, blast step,
// set-up and blast start 0x8C8 below area12's, the update routine 0x88C below; its state 1
// calls area13's own home patrol step 0x8013EE70 (slot_b/area13/home_patrol.cpp), which lies
// between them.
#include "guest/area13/carried_kinds.h"
#include "slot_b/area12/blaster.h"

namespace {
struct Blaster {
    static constexpr uint32_t contact = area13::blaster_contact;
    static constexpr uint32_t blast_step = area13::blaster_blast_step;
    static constexpr uint32_t setup = area13::blaster_setup;
    static constexpr uint32_t blast_start = area13::blaster_blast_start;
    static constexpr uint32_t patrol = area13::home_patrol;
    static constexpr uint32_t root = area13::blaster_root;
};
using L = Blaster;
static_assert(L::contact == 0x8013EBBC && L::root == 0x8013EF54);
}  // namespace

PSX_ROUTINE_USING(8013EBBC, area12::blasting_contact<L>, 8013EBE0, 8013EC18)
PSX_ROUTINE_USING(8013EC28, area12::blasting_blast_step<L>, 8013EC58, 8013ECEC)
PSX_ROUTINE_USING(8013ED0C, area12::blasting_setup<L>)
PSX_ROUTINE_USING(8013ED7C, area12::blasting_blast_start<L>, 8013EE0C, 8013EE38, 8013EE60)
PSX_ROUTINE_USING(8013EF54, area12::blasting_root<L>, 8013EF84, 8013EFA0, 8013EFCC, 8013EFF4, 8013F024,
                  8013F074, 8013F088, 8013F090)
