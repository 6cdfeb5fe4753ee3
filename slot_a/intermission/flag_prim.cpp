// The drawing-state primitive (guest 0x80137CD4; its call returns to 0x80137CFC): the same
// code as the scenestream overlay's handler at 0x80138AC8, here called by the intermission
// root once per opening transition. See shared/flag_prim.h.
#include "psx_routine.h"
#include "shared/flag_prim.h"

namespace {
struct IntermissionFlagPrim {
    static constexpr uint32_t code = 0x80137CD4;
};
}  // namespace

PSX_ROUTINE_USING(80137CD4, shared::flag_prim<IntermissionFlagPrim>, 80137CFC)
