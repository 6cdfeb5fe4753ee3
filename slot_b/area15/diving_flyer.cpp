// The diving flyer's state-4 entry (slot_b/area03/diving_flyer.h), which area15's own actor
// routines call to send an actor home: 0x12E4 bytes above area03's.
#include "slot_b/area03/diving_flyer.h"

namespace {
struct Flyer {
    static constexpr uint32_t enter_return = 0x8013EF6C;
};
}  // namespace

// area03's flyer routines' bodies resume at "a resume point or any block start after one": here every block start
// from 0x8013EFC4 on.
PSX_BODY_FROM(8013EF6C, 0x8013EFC4)
PSX_ROUTINE_USING(8013EF6C, area03::flyer_enter_return<Flyer>, 8013EFC4)
