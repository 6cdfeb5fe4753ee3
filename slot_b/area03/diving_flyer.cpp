// The diving flyer's update routine and its ten subroutines (slot_b/area03/diving_flyer.h) at
// area03's own addresses, with the overlay's two effect definitions at 0x80144070.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t launch_effect = 0x8013DB34;
    static constexpr uint32_t trail = 0x8013DB70;
    static constexpr uint32_t aura = 0x8013DBBC;
    static constexpr uint32_t marker = 0x8013DC3C;
    static constexpr uint32_t enter_return = 0x8013DC88;
    static constexpr uint32_t enter_wind_up = 0x8013DD14;
    static constexpr uint32_t clearance = 0x8013DD60;
    static constexpr uint32_t return_step = 0x8013DD80;
    static constexpr uint32_t dive_step = 0x8013DE44;
    static constexpr uint32_t contact = 0x8013DFA8;
    static constexpr uint32_t update = 0x8013E02C;
    static constexpr uint32_t effect_defs = 0x80144070;   // the trail's, then the launch's
};
}  // namespace

// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DB34, 0x8013DB60)
PSX_ROUTINE_USING(8013DB34, area03::flyer_launch_effect<Flyer>, 8013DB60)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DB70, 0x8013DBAC)
PSX_ROUTINE_USING(8013DB70, area03::flyer_trail<Flyer>, 8013DBAC)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DBBC, 0x8013DBF8)
PSX_ROUTINE_USING(8013DBBC, area03::flyer_aura<Flyer>, 8013DBF8, 8013DC2C)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DC3C, 0x8013DC78)
PSX_ROUTINE_USING(8013DC3C, area03::flyer_marker<Flyer>, 8013DC78)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DC88, 0x8013DCE0)
PSX_ROUTINE_USING(8013DC88, area03::flyer_enter_return<Flyer>, 8013DCE0)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DD14, 0x8013DD34)
PSX_ROUTINE_USING(8013DD14, area03::flyer_enter_wind_up<Flyer>, 8013DD34, 8013DD50)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DD60, 0x8013DD70)
PSX_ROUTINE_USING(8013DD60, area03::flyer_clearance<Flyer>, 8013DD70)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DD80, 0x8013DDA0)
PSX_ROUTINE_USING(8013DD80, area03::flyer_return_step<Flyer>, 8013DDA0, 8013DDC4, 8013DE04, 8013DE1C, 8013DE28,
                  8013DE30)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DE44, 0x8013DE5C)
PSX_ROUTINE_USING(8013DE44, area03::flyer_dive_step<Flyer>, 8013DE5C, 8013DE70, 8013DE98, 8013DEBC, 8013DECC,
                  8013DF14, 8013DF1C, 8013DF60, 8013DF78, 8013DF98)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013DFA8, 0x8013E010)
PSX_ROUTINE_USING(8013DFA8, area03::flyer_contact<Flyer>, 8013E010, 8013E018)
// "The flag test and the first part of the one-time set-up (up to the first resident call) run
// only in func_8013E02C; everything after the first return, including all per-frame work", runs in
// the body, which resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013E02C, 0x8013E0F0)
PSX_ROUTINE_USING(8013E02C, area03::flyer_update<Flyer>, 8013E0F0, 8013E104, 8013E114, 8013E130, 8013E138,
                  8013E190, 8013E19C, 8013E1A4, 8013E1B0, 8013E1C8, 8013E1D8, 8013E1FC, 8013E240, 8013E248,
                  8013E250, 8013E25C, 8013E2AC, 8013E2D0, 8013E2FC, 8013E304, 8013E30C, 8013E314, 8013E31C,
                  8013E32C)
