// area01's script-start step handlers (slot_b/area01/script_starts.h) at its own addresses.
#include "slot_b/area01/script_starts.h"

namespace {
struct ScriptStarts {
    static constexpr uint32_t script_start = 0x801426B4;
    static constexpr uint32_t script_start_armed = 0x80142740;
    static constexpr uint32_t item_skip = 0xD8;   // without an item: the play-state store
};
}  // namespace

PSX_ROUTINE_USING(801426B4, area01::script_start<ScriptStarts>, 80142710, 8014271C)
PSX_ROUTINE_USING(80142740, area01::script_start_armed<ScriptStarts>, 801427F4, 80142800, 80142818)
