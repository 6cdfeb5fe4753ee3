// The diving flyer's state-4 entry, clearance check, return step and contact check
// (slot_b/area03/diving_flyer.h) that area13's own actor routines call: the state-4 entry
// 0x1418 bytes above area03's, the clearance check and return step 0x141C, the contact check
// 0x13DC.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t enter_return = 0x8013F0A0;
    static constexpr uint32_t clearance = 0x8013F17C;
    static constexpr uint32_t return_step = 0x8013F19C;
    static constexpr uint32_t contact = 0x8013F384;
};
}  // namespace

// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013F0A0, 0x8013F0F8)
PSX_ROUTINE_USING(8013F0A0, area03::flyer_enter_return<Flyer>, 8013F0F8)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013F17C, 0x8013F18C)
PSX_ROUTINE_USING(8013F17C, area03::flyer_clearance<Flyer>, 8013F18C)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013F19C, 0x8013F1BC)
PSX_ROUTINE_USING(8013F19C, area03::flyer_return_step<Flyer>, 8013F1BC, 8013F1E0, 8013F220, 8013F238, 8013F244,
                  8013F24C)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(8013F384, 0x8013F3EC)
PSX_ROUTINE_USING(8013F384, area03::flyer_contact<Flyer>, 8013F3EC, 8013F3F4)
