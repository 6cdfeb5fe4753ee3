// The string finder (guest 0x801361D8): the same code as the front end's at 0x80136A88,
// here used by the script interpreter on the screen's string list. See
// shared/string_list.h.
#include "psx_routine.h"
#include "shared/string_list.h"

namespace {
struct IntermissionStringList {
    static constexpr uint32_t code = 0x801361D8;
};
}  // namespace

PSX_ROUTINE_USING(801361D8, shared::string_list_find<IntermissionStringList>)
