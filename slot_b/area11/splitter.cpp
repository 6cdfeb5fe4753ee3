// area11's splitting actor (slot_b/area11/splitter.h): its ten routines from the set-up
// 0x8013FA08 to the update routine 0x8013FE8C.
#include "guest/area11/splitter.h"
#include "slot_b/area11/splitter.h"

namespace {
using L = area11::Splitter<area11::splitter_setup>;
static_assert(L::root == 0x8013FE8C);
}  // namespace

PSX_ROUTINE_USING(8013FA08, area11::splitting_setup<L>, 8013FA20, 8013FA2C)
PSX_ROUTINE_USING(8013FB38, area11::splitting_search<L>)
PSX_ROUTINE_USING(8013FBD4, area11::splitting_gate<L>, 8013FBF8)
PSX_ROUTINE_USING(8013FC08, area11::splitting_launch<L>)
PSX_ROUTINE_USING(8013FC30, area11::splitting_split<L>, 8013FC7C, 8013FC98, 8013FCA8, 8013FCBC, 8013FCC4)
PSX_ROUTINE_USING(8013FCE4, area11::splitting_hit<L>, 8013FD20, 8013FD34)
PSX_ROUTINE_USING(8013FD44, area11::splitting_burst<L>, 8013FD64, 8013FD70)
PSX_ROUTINE_USING(8013FD80, area11::splitting_height<L>)
PSX_ROUTINE_USING(8013FDE0, area11::splitting_cues<L>, 8013FE40, 8013FE50, 8013FE78)
PSX_ROUTINE_USING(8013FE8C, area11::splitting_root<L>, 8013FEBC, 8013FECC, 8013FEDC, 8013FEF8, 8013FF18,
                  8013FF34, 8013FF8C, 8013FF9C, 8013FFB0, 8013FFB8, 8013FFC4, 8013FFE8, 80140000,
                  80140054, 80140064, 8014006C, 80140078, 80140090, 801400C4)
