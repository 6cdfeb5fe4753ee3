// area12's copy of area02's drive mode (slot_b/area02/drive.h), 0x2088 bytes below area02's,
// reading its own mount points and aim vector at 0x80141718, 0x80141720 and 0x80141728.
#include "slot_b/area02/drive.h"

namespace {
struct Drive {
    static constexpr uint32_t code = 0x8014085C;
    static constexpr uint32_t mount5 = 0x80141718;   // first mount point (kind 5)
    static constexpr uint32_t mount4 = 0x80141720;   // second mount point (kind 4)
    static constexpr uint32_t aim = 0x80141728;
};
}  // namespace

PSX_ROUTINE_USING(8014085C, area02::drive_mode<Drive>,
                  801408A4, 801408F0, 8014098C, 8014099C, 801409BC, 801409CC, 801409FC, 80140A0C, 80140A44, 80140AAC, 80140ABC, 80140AD0, 80140AE4, 80140B94, 80140BBC, 80140C38, 80140C40, 80140C64, 80140C70, 80140C94, 80140CA8, 80140CB8, 80140D70, 80140D8C, 80140DF0, 80140DF8, 80140E0C, 80140E24, 80140E34, 80140E84, 80140E8C, 80140EA0, 80140EB8, 80140F04, 80140F3C, 80140F8C, 80141014, 80141030, 80141048, 801410A4, 801410AC, 801410C4, 801410CC, 80141100)
