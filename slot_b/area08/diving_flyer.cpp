// The diving flyer's state-4 entry (slot_b/area03/diving_flyer.h), which area08's own actor
// routines call to send an actor home: 0x234C bytes above area03's.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t enter_return = 0x8013FFD4;
};
}  // namespace

// As in area03, the body resumes at "a resume point or any block start after one": every
// block start from the return point 0x8014002C on.
PSX_BODY_FROM(8013FFD4, 0x8014002C)
PSX_ROUTINE_USING(8013FFD4, area03::flyer_enter_return<Flyer>, 8014002C)
