// The three copies of the word clear (guest 0x801210D0 for the interrupt-callback service,
// 0x801212B4 for the vertical-blank service, 0x8012155C for the DMA service): one source,
// shared/word_clear.h.
#include "psx_routine.h"
#include "shared/word_clear.h"

namespace {
struct ServiceClear { static constexpr uint32_t code = 0x801210D0; };
struct VblankClear { static constexpr uint32_t code = 0x801212B4; };
struct DmaClear { static constexpr uint32_t code = 0x8012155C; };
}  // namespace

PSX_ROUTINE_USING(801210D0, shared::word_clear<ServiceClear>)
PSX_ROUTINE_USING(801212B4, shared::word_clear<VblankClear>)
PSX_ROUTINE_USING(8012155C, shared::word_clear<DmaClear>)
