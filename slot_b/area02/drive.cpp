// area02's drive mode (slot_b/area02/drive.h) at its own addresses, with the overlay's mount
// points gv_drive_mounts and aim vector gv_drive_aim.
#include "slot_b/area02/drive.h"
#include "guest/area02/drive.h"

namespace {
struct Drive {
    static constexpr uint32_t code = 0x801428E4;
    static constexpr uint32_t mount5 = gv_drive_mounts;   // first mount point (kind 5)
    static constexpr uint32_t mount4 = gv_drive_mounts + 8;   // second mount point (kind 4)
    static constexpr uint32_t aim = gv_drive_aim;
};
}  // namespace

PSX_ROUTINE_USING(801428E4, area02::drive_mode<Drive>,
                  8014292C, 80142978, 80142A14, 80142A24, 80142A44, 80142A54, 80142A84, 80142A94, 80142ACC, 80142B34, 80142B44, 80142B58, 80142B6C, 80142C1C, 80142C44, 80142CC0, 80142CC8, 80142CEC, 80142CF8, 80142D1C, 80142D30, 80142D40, 80142DF8, 80142E14, 80142E78, 80142E80, 80142E94, 80142EAC, 80142EBC, 80142F0C, 80142F14, 80142F28, 80142F40, 80142F8C, 80142FC4, 80143014, 8014309C, 801430B8, 801430D0, 8014312C, 80143134, 8014314C, 80143154, 80143188)
