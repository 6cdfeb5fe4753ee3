// area17's copy of area12's blaster (slot_b/area12/blaster.h): the six routines 0x754 below
// area12's, from 0x8013ED30 to the update routine 0x8013F08C.
#include "guest/area17/blaster.h"
#include "slot_b/area12/blaster.h"

namespace {
struct Blaster {
    static constexpr uint32_t contact = area17::blaster_contact;
    static constexpr uint32_t blast_step = area17::blaster_blast_step;
    static constexpr uint32_t setup = area17::blaster_setup;
    static constexpr uint32_t blast_start = area17::blaster_blast_start;
    static constexpr uint32_t patrol = area17::blaster_patrol;
    static constexpr uint32_t root = area17::blaster_root;
};
using L = Blaster;
static_assert(L::contact == 0x8013ED30 && L::root == 0x8013F08C);
}  // namespace

PSX_ROUTINE_USING(8013ED30, area12::blasting_contact<L>, 8013ED54, 8013ED8C)
PSX_ROUTINE_USING(8013ED9C, area12::blasting_blast_step<L>, 8013EDCC, 8013EE60)
PSX_ROUTINE_USING(8013EE80, area12::blasting_setup<L>)
PSX_ROUTINE_USING(8013EEF0, area12::blasting_blast_start<L>, 8013EF80, 8013EFAC, 8013EFD4)
PSX_ROUTINE_USING(8013EFE4, area12::blasting_patrol<L>, 8013F01C, 8013F07C)
PSX_ROUTINE_USING(8013F08C, area12::blasting_root<L>, 8013F0BC, 8013F0D8, 8013F104, 8013F12C, 8013F15C,
                  8013F1AC, 8013F1C0, 8013F1C8)
