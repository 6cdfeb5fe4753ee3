// area11's copy of the diving flyer (slot_b/area03/diving_flyer.h): all eleven routines 0x25A0
// bytes above area03's, with area11's own effect definitions.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t launch_effect = 0x801400D4;
    static constexpr uint32_t trail = 0x80140110;
    static constexpr uint32_t aura = 0x8014015C;
    static constexpr uint32_t marker = 0x801401DC;
    static constexpr uint32_t enter_return = 0x80140228;
    static constexpr uint32_t enter_wind_up = 0x801402B4;
    static constexpr uint32_t clearance = 0x80140300;
    static constexpr uint32_t return_step = 0x80140320;
    static constexpr uint32_t dive_step = 0x801403E4;
    static constexpr uint32_t contact = 0x80140548;
    static constexpr uint32_t update = 0x801405CC;
    static constexpr uint32_t effect_defs = 0x80141224;   // the trail's, then the launch's
};
}  // namespace

// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801400D4, 0x80140100)
PSX_ROUTINE_USING(801400D4, area03::flyer_launch_effect<Flyer>, 80140100)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140110, 0x8014014C)
PSX_ROUTINE_USING(80140110, area03::flyer_trail<Flyer>, 8014014C)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8014015C, 0x80140198)
PSX_ROUTINE_USING(8014015C, area03::flyer_aura<Flyer>, 80140198, 801401CC)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801401DC, 0x80140218)
PSX_ROUTINE_USING(801401DC, area03::flyer_marker<Flyer>, 80140218)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140228, 0x80140280)
PSX_ROUTINE_USING(80140228, area03::flyer_enter_return<Flyer>, 80140280)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801402B4, 0x801402D4)
PSX_ROUTINE_USING(801402B4, area03::flyer_enter_wind_up<Flyer>, 801402D4, 801402F0)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140300, 0x80140310)
PSX_ROUTINE_USING(80140300, area03::flyer_clearance<Flyer>, 80140310)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140320, 0x80140340)
PSX_ROUTINE_USING(80140320, area03::flyer_return_step<Flyer>, 80140340, 80140364, 801403A4, 801403BC, 801403C8,
                  801403D0)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801403E4, 0x801403FC)
PSX_ROUTINE_USING(801403E4, area03::flyer_dive_step<Flyer>, 801403FC, 80140410, 80140438, 8014045C, 8014046C,
                  801404B4, 801404BC, 80140500, 80140518, 80140538)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140548, 0x801405B0)
PSX_ROUTINE_USING(80140548, area03::flyer_contact<Flyer>, 801405B0, 801405B8)
// The body runs "everything after the first return, including all per-frame work", and resumes
// at "a resume point or any block start after one".
PSX_BODY_FROM(801405CC, 0x80140690)
PSX_ROUTINE_USING(801405CC, area03::flyer_update<Flyer>, 80140690, 801406A4, 801406B4, 801406D0, 801406D8,
                  80140730, 8014073C, 80140744, 80140750, 80140768, 80140778, 8014079C, 801407E0, 801407E8,
                  801407F0, 801407FC, 8014084C, 80140870, 8014089C, 801408A4, 801408AC, 801408B4, 801408BC,
                  801408CC)
