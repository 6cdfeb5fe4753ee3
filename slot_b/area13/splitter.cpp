// area13's copy of area11's splitting actor (slot_b/area11/splitter.h): the same ten routines
// 0x2A08 bytes lower, from the set-up 0x8013D000 to the update routine 0x8013D484.
#include "guest/area11/splitter.h"
#include "slot_b/area11/splitter.h"

namespace {
using L = area11::Splitter<area11::splitter_setup - area11::splitter_area13_shift>;
static_assert(L::setup == 0x8013D000 && L::root == 0x8013D484);
}  // namespace

PSX_ROUTINE_USING(8013D000, area11::splitting_setup<L>, 8013D018, 8013D024)
PSX_ROUTINE_USING(8013D130, area11::splitting_search<L>)
PSX_ROUTINE_USING(8013D1CC, area11::splitting_gate<L>, 8013D1F0)
PSX_ROUTINE_USING(8013D200, area11::splitting_launch<L>)
PSX_ROUTINE_USING(8013D228, area11::splitting_split<L>, 8013D274, 8013D290, 8013D2A0, 8013D2B4, 8013D2BC)
PSX_ROUTINE_USING(8013D2DC, area11::splitting_hit<L>, 8013D318, 8013D32C)
PSX_ROUTINE_USING(8013D33C, area11::splitting_burst<L>, 8013D35C, 8013D368)
PSX_ROUTINE_USING(8013D378, area11::splitting_height<L>)
PSX_ROUTINE_USING(8013D3D8, area11::splitting_cues<L>, 8013D438, 8013D448, 8013D470)
PSX_ROUTINE_USING(8013D484, area11::splitting_root<L>, 8013D4B4, 8013D4C4, 8013D4D4, 8013D4F0, 8013D510,
                  8013D52C, 8013D584, 8013D594, 8013D5A8, 8013D5B0, 8013D5BC, 8013D5E0, 8013D5F8,
                  8013D64C, 8013D65C, 8013D664, 8013D670, 8013D688, 8013D6BC)
