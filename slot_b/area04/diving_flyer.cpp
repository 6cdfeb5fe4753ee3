// The diving flyer's state-4 entry, clearance check, return step and contact check
// (slot_b/area03/diving_flyer.h) that area04's own actor routines call: the state-4 entry
// 0x3770 bytes above area03's, the clearance check and return step 0x3774, the contact check
// 0x3734.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t enter_return = 0x801413F8;
    static constexpr uint32_t clearance = 0x801414D4;
    static constexpr uint32_t return_step = 0x801414F4;
    static constexpr uint32_t contact = 0x801416DC;
};
}  // namespace

// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801413F8, 0x80141450)
PSX_ROUTINE_USING(801413F8, area03::flyer_enter_return<Flyer>, 80141450)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801414D4, 0x801414E4)
PSX_ROUTINE_USING(801414D4, area03::flyer_clearance<Flyer>, 801414E4)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801414F4, 0x80141514)
PSX_ROUTINE_USING(801414F4, area03::flyer_return_step<Flyer>, 80141514, 80141538, 80141578, 80141590, 8014159C,
                  801415A4)
// The body resumes at "a resume point or any block start after one".
PSX_BODY_FROM(801416DC, 0x80141744)
PSX_ROUTINE_USING(801416DC, area03::flyer_contact<Flyer>, 80141744, 8014174C)
