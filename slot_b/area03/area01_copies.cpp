// The routines of area01 that area03 carries: the shot-firing kind's aim
// (slot_b/area01/shot_firing.h) 0x1DD8 bytes below area01's, and the script-start step
// handlers (slot_b/area01/script_starts.h) 0x55C bytes above area01's.
#include "slot_b/area01/script_starts.h"
#include "slot_b/area01/shot_firing.h"

namespace {
struct Aim {
    static constexpr uint32_t aim = 0x80140694;
};
struct ScriptStarts {
    static constexpr uint32_t script_start = 0x80142C10;
    static constexpr uint32_t script_start_armed = 0x80142C9C;
    static constexpr uint32_t item_skip = 0xE0;   // without an item: the step store alone
};
}  // namespace

PSX_ROUTINE_USING(80140694, area01::aim<Aim>, 801406EC)
PSX_ROUTINE_USING(80142C10, area01::script_start<ScriptStarts>, 80142C6C, 80142C78)
PSX_ROUTINE_USING(80142C9C, area01::script_start_armed<ScriptStarts>, 80142D50, 80142D5C, 80142D74)
