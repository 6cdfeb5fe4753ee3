// area08's copy of area06's shooter and its shot pool (slot_b/area06/shooter.h), 0x1374 bytes
// above area06's, over its own state table (0x80141078), eight shot records (0x801412E0) and
// shot model (0x80141380).
#include "slot_b/area06/shooter.h"

namespace {
struct Shooter {
    static constexpr uint32_t shot_setup = 0x8013F454;
    static constexpr uint32_t launcher = 0x8013F4D8;
    static constexpr uint32_t floor_test = 0x8013F618;
    static constexpr uint32_t shot_frame = 0x8013F6D4;
    static constexpr uint32_t launch = 0x8013F9E8;
    static constexpr uint32_t setup = 0x8013FA0C;
    static constexpr uint32_t update = 0x8013FAEC;
    static constexpr uint32_t model_setup = 0x8013F2EC;
    static constexpr uint32_t find_free = 0x8013F49C;
    static constexpr uint32_t trail_fx = 0x8013F654;
    static constexpr uint32_t end_fx = 0x8013F694;
    static constexpr uint32_t model_draw = 0x8013F38C;
    static constexpr uint32_t effect = 0x8013F89C;
    static constexpr uint32_t flinch = 0x8013F8C8;
    static constexpr uint32_t wake = 0x8013F958;
    static constexpr uint32_t state_table = 0x80141078;
    static constexpr uint32_t shots = 0x801412E0;
    static constexpr uint32_t shot_model = 0x80141380;
};
}  // namespace

PSX_ROUTINE_USING(8013F454, area06::shooting_shot_setup<Shooter>, 8013F46C)
PSX_ROUTINE_USING(8013F4D8, area06::shooting_launcher<Shooter>, 8013F504, 8013F530, 8013F53C, 8013F5F8)
PSX_ROUTINE_USING(8013F618, area06::shooting_floor_test<Shooter>, 8013F63C)
PSX_ROUTINE_USING(8013F6D4, area06::shooting_shots<Shooter>, 8013F750, 8013F78C, 8013F798, 8013F7CC, 8013F7D8, 8013F82C,
                  8013F838, 8013F864)
PSX_ROUTINE_USING(8013F9E8, area06::shooting_launch<Shooter>, 8013F9FC)
PSX_ROUTINE_USING(8013FA0C, area06::shooting_setup<Shooter>, 8013FACC, 8013FAD4, 8013FADC)
// The update routine's body holds "all blocks from 0x8013E7A8 on" of area06's, here from
// 0x8013FB1C on.
PSX_BODY_FROM(8013FAEC, 0x8013FB1C)
PSX_ROUTINE_USING(8013FAEC, area06::shooting_update<Shooter>, 8013FB1C, 8013FB38, 8013FB7C, 8013FBB0, 8013FBD4,
                  8013FBDC, 8013FBE8, 8013FBF8, 8013FC00, 8013FC08, 8013FC54, 8013FC68, 8013FC94, 8013FCAC, 8013FD10,
                  8013FD18, 8013FD5C, 8013FD64, 8013FDA8, 8013FDB0, 8013FDD4, 8013FDEC, 8013FE40, 8013FE48, 8013FE5C,
                  8013FE74, 8013FE84, 8013FEE0, 8013FF08, 8013FF30, 8013FF4C, 8013FF80, 8013FFA8, 8013FFB4, 8013FFBC,
                  8013FFC4)
