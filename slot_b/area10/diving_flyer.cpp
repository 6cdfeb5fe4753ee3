// The diving flyer's state-4 entry, clearance check, return step and contact check
// (slot_b/area03/diving_flyer.h) that area10's own actor routines call: the state-4 entry
// 0x2994 bytes above area03's, the clearance check and return step 0x2998, the contact check
// 0x2958.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t enter_return = 0x8014061C;
    static constexpr uint32_t clearance = 0x801406F8;
    static constexpr uint32_t return_step = 0x80140718;
    static constexpr uint32_t contact = 0x80140900;
};
}  // namespace

// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8014061C, 0x80140674)
PSX_ROUTINE_USING(8014061C, area03::flyer_enter_return<Flyer>, 80140674)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801406F8, 0x80140708)
PSX_ROUTINE_USING(801406F8, area03::flyer_clearance<Flyer>, 80140708)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140718, 0x80140738)
PSX_ROUTINE_USING(80140718, area03::flyer_return_step<Flyer>, 80140738, 8014075C, 8014079C, 801407B4, 801407C0,
                  801407C8)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(80140900, 0x80140968)
PSX_ROUTINE_USING(80140900, area03::flyer_contact<Flyer>, 80140968, 80140970)
