// area12's blaster (slot_b/area12/blaster.h): its six routines, which fill the code from
// 0x8013F484 up to 0x8013F92C.
#include "slot_b/area12/blaster.h"

namespace {
struct Blaster {
    static constexpr uint32_t contact = area12::blaster_contact;
    static constexpr uint32_t blast_step = area12::blaster_blast_step;
    static constexpr uint32_t setup = area12::blaster_setup;
    static constexpr uint32_t blast_start = area12::blaster_blast_start;
    static constexpr uint32_t patrol = area12::blaster_patrol;
    static constexpr uint32_t root = area12::blaster_root;
};
using L = Blaster;
}  // namespace

PSX_ROUTINE_USING(8013F484, area12::blasting_contact<L>, 8013F4A8, 8013F4E0)
PSX_ROUTINE_USING(8013F4F0, area12::blasting_blast_step<L>, 8013F520, 8013F5B4)
PSX_ROUTINE_USING(8013F5D4, area12::blasting_setup<L>)
PSX_ROUTINE_USING(8013F644, area12::blasting_blast_start<L>, 8013F6D4, 8013F700, 8013F728)
PSX_ROUTINE_USING(8013F738, area12::blasting_patrol<L>, 8013F770, 8013F7D0)
PSX_ROUTINE_USING(8013F7E0, area12::blasting_root<L>, 8013F810, 8013F82C, 8013F858, 8013F880, 8013F8B0,
                  8013F900, 8013F914, 8013F91C)
