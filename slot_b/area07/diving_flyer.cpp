// area07's copy of the diving flyer (slot_b/area03/diving_flyer.h): all eleven routines 0x48
// bytes above area03's, with area07's own effect definitions.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t launch_effect = 0x8013DB7C;
    static constexpr uint32_t trail = 0x8013DBB8;
    static constexpr uint32_t aura = 0x8013DC04;
    static constexpr uint32_t marker = 0x8013DC84;
    static constexpr uint32_t enter_return = 0x8013DCD0;
    static constexpr uint32_t enter_wind_up = 0x8013DD5C;
    static constexpr uint32_t clearance = 0x8013DDA8;
    static constexpr uint32_t return_step = 0x8013DDC8;
    static constexpr uint32_t dive_step = 0x8013DE8C;
    static constexpr uint32_t contact = 0x8013DFF0;
    static constexpr uint32_t update = 0x8013E074;
    static constexpr uint32_t effect_defs = 0x80141A50;   // the trail's, then the launch's
};
}  // namespace

// As in area03, each of the eleven bodies resumes at "a resume point or any block start after
// one": every block start from the routine's first return point on.
PSX_BODY_FROM(8013DB7C, 0x8013DBA8)
PSX_ROUTINE_USING(8013DB7C, area03::flyer_launch_effect<Flyer>, 8013DBA8)
PSX_BODY_FROM(8013DBB8, 0x8013DBF4)
PSX_ROUTINE_USING(8013DBB8, area03::flyer_trail<Flyer>, 8013DBF4)
PSX_BODY_FROM(8013DC04, 0x8013DC40)
PSX_ROUTINE_USING(8013DC04, area03::flyer_aura<Flyer>, 8013DC40, 8013DC74)
PSX_BODY_FROM(8013DC84, 0x8013DCC0)
PSX_ROUTINE_USING(8013DC84, area03::flyer_marker<Flyer>, 8013DCC0)
PSX_BODY_FROM(8013DCD0, 0x8013DD28)
PSX_ROUTINE_USING(8013DCD0, area03::flyer_enter_return<Flyer>, 8013DD28)
PSX_BODY_FROM(8013DD5C, 0x8013DD7C)
PSX_ROUTINE_USING(8013DD5C, area03::flyer_enter_wind_up<Flyer>, 8013DD7C, 8013DD98)
PSX_BODY_FROM(8013DDA8, 0x8013DDB8)
PSX_ROUTINE_USING(8013DDA8, area03::flyer_clearance<Flyer>, 8013DDB8)
PSX_BODY_FROM(8013DDC8, 0x8013DDE8)
PSX_ROUTINE_USING(8013DDC8, area03::flyer_return_step<Flyer>, 8013DDE8, 8013DE0C, 8013DE4C, 8013DE64, 8013DE70,
                  8013DE78)
PSX_BODY_FROM(8013DE8C, 0x8013DEA4)
PSX_ROUTINE_USING(8013DE8C, area03::flyer_dive_step<Flyer>, 8013DEA4, 8013DEB8, 8013DEE0, 8013DF04, 8013DF14,
                  8013DF5C, 8013DF64, 8013DFA8, 8013DFC0, 8013DFE0)
PSX_BODY_FROM(8013DFF0, 0x8013E058)
PSX_ROUTINE_USING(8013DFF0, area03::flyer_contact<Flyer>, 8013E058, 8013E060)
PSX_BODY_FROM(8013E074, 0x8013E138)
PSX_ROUTINE_USING(8013E074, area03::flyer_update<Flyer>, 8013E138, 8013E14C, 8013E15C, 8013E178, 8013E180,
                  8013E1D8, 8013E1E4, 8013E1EC, 8013E1F8, 8013E210, 8013E220, 8013E244, 8013E288, 8013E290,
                  8013E298, 8013E2A4, 8013E2F4, 8013E318, 8013E344, 8013E34C, 8013E354, 8013E35C, 8013E364,
                  8013E374)
