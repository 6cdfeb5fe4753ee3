// setpiece2's copy of the set-piece screen flash (shared/screen_flash.h) at guest 0x8013E464.
#include "shared/screen_flash.h"

namespace {
struct Stage2Flash {
    static constexpr uint32_t code = 0x8013E464;
};
}  // namespace

PSX_ROUTINE_USING(8013E464, shared::screen_flash<Stage2Flash>)
