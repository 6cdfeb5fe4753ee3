// area12's copy of the diving flyer (slot_b/area03/diving_flyer.h): all eleven routines 0x124
// bytes above area03's, with area12's own effect definitions.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t launch_effect = 0x8013DC58;
    static constexpr uint32_t trail = 0x8013DC94;
    static constexpr uint32_t aura = 0x8013DCE0;
    static constexpr uint32_t marker = 0x8013DD60;
    static constexpr uint32_t enter_return = 0x8013DDAC;
    static constexpr uint32_t enter_wind_up = 0x8013DE38;
    static constexpr uint32_t clearance = 0x8013DE84;
    static constexpr uint32_t return_step = 0x8013DEA4;
    static constexpr uint32_t dive_step = 0x8013DF68;
    static constexpr uint32_t contact = 0x8013E0CC;
    static constexpr uint32_t update = 0x8013E150;
    static constexpr uint32_t effect_defs = 0x8014139C;   // the trail's, then the launch's
};
}  // namespace

// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DC58, 0x8013DC84)
PSX_ROUTINE_USING(8013DC58, area03::flyer_launch_effect<Flyer>, 8013DC84)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DC94, 0x8013DCD0)
PSX_ROUTINE_USING(8013DC94, area03::flyer_trail<Flyer>, 8013DCD0)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DCE0, 0x8013DD1C)
PSX_ROUTINE_USING(8013DCE0, area03::flyer_aura<Flyer>, 8013DD1C, 8013DD50)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DD60, 0x8013DD9C)
PSX_ROUTINE_USING(8013DD60, area03::flyer_marker<Flyer>, 8013DD9C)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DDAC, 0x8013DE04)
PSX_ROUTINE_USING(8013DDAC, area03::flyer_enter_return<Flyer>, 8013DE04)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DE38, 0x8013DE58)
PSX_ROUTINE_USING(8013DE38, area03::flyer_enter_wind_up<Flyer>, 8013DE58, 8013DE74)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DE84, 0x8013DE94)
PSX_ROUTINE_USING(8013DE84, area03::flyer_clearance<Flyer>, 8013DE94)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DEA4, 0x8013DEC4)
PSX_ROUTINE_USING(8013DEA4, area03::flyer_return_step<Flyer>, 8013DEC4, 8013DEE8, 8013DF28, 8013DF40, 8013DF4C,
                  8013DF54)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DF68, 0x8013DF80)
PSX_ROUTINE_USING(8013DF68, area03::flyer_dive_step<Flyer>, 8013DF80, 8013DF94, 8013DFBC, 8013DFE0, 8013DFF0,
                  8013E038, 8013E040, 8013E084, 8013E09C, 8013E0BC)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013E0CC, 0x8013E134)
PSX_ROUTINE_USING(8013E0CC, area03::flyer_contact<Flyer>, 8013E134, 8013E13C)
// The body runs "everything after the first return, including all per-frame work", and resumes
// at "a resume point or any block start after one".
PSX_BODY_FROM(8013E150, 0x8013E214)
PSX_ROUTINE_USING(8013E150, area03::flyer_update<Flyer>, 8013E214, 8013E228, 8013E238, 8013E254, 8013E25C,
                  8013E2B4, 8013E2C0, 8013E2C8, 8013E2D4, 8013E2EC, 8013E2FC, 8013E320, 8013E364, 8013E36C,
                  8013E374, 8013E380, 8013E3D0, 8013E3F4, 8013E420, 8013E428, 8013E430, 8013E438, 8013E440,
                  8013E450)
