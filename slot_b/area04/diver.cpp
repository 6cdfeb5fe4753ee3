// area04's diving flyer (slot_b/area04/diver.h): its wind-up start, dive step and update
// routine, calling the state-4 entry, clearance check, return step and contact check this
// module carries of area03's flyer (slot_b/area04/diving_flyer.cpp).
#include "guest/area04/shots.h"
#include "slot_b/area04/diver.h"

namespace {
struct Diver {
    static constexpr uint32_t wind_up = 0x80141484;
    static constexpr uint32_t dive_step = 0x801415B8;
    static constexpr uint32_t update = 0x80141760;
    static constexpr uint32_t enter_return = 0x801413F8;
    static constexpr uint32_t clearance = 0x801414D4;
    static constexpr uint32_t return_step = 0x801414F4;
    static constexpr uint32_t contact = 0x801416DC;
};
static_assert(Diver::wind_up == area04::diver_wind_up && Diver::dive_step == area04::diver_dive_step &&
              Diver::update == area04::diver_update && Diver::enter_return == area04::diver_enter_return &&
              Diver::clearance == area04::diver_clearance && Diver::return_step == area04::diver_return_step &&
              Diver::contact == area04::diver_contact);
}  // namespace

PSX_ROUTINE_USING(80141484, area04::diving_wind_up<Diver>, 801414B4)
PSX_ROUTINE_USING(801415B8, area04::diving_step<Diver>, 801415D0, 801415E4, 8014160C, 80141630, 80141640,
                  80141684, 801416C8)
PSX_ROUTINE_USING(80141760, area04::diving_update<Diver>, 80141804, 80141820, 80141828, 8014187C, 80141888, 80141890,
                  8014189C, 801418B4, 801418C4, 80141910, 801419A8, 801419B0, 801419C4, 801419E4, 80141A38, 80141A40)
