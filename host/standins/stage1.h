// Stand-in for a guest routine of setpiece1 that the mode initialisation calls and that
// the module does not carry yet: the set-up of the two figures (0x8013F86C). It is
// registered only while no loaded module exports its pc, so the module's own routine takes
// over once it is translated.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace psxhost {

// func_8013F86C  both figures put into their start state, as the figure set-up leaves
//                them: pack entry 8 bound to each (gv_stage_pack_models and
//                gv_stage_pack_anims slot 8, the figure's anim_table and model words, from
//                main_rec.res_pack), animation 0 selected (anim_frame restarted at its
//                first frame only when anim was not 0 already), home_x = x, state 0,
//                position (-526 / 526, -12800, 3026), timer 0. It writes what its guest
//                calls would write but makes no guest call (no res_bind_pack_model).
// Call after loading the modules.
void install_setpiece1_standins(Host& h);

// The figure set-up's constants.
constexpr uint32_t kFigurePackEntry = 8;
constexpr int32_t kFigureX[2] = {-526, 526};
constexpr int32_t kFigureY = -12800;
constexpr int32_t kFigureZ = 3026;

}  // namespace psxhost
