// area13's copies of area03's shot pool reset and free-record search (0x12E4 bytes below
// area03's) and of the shots' contact step (0x12F4 bytes below): see slot_b/area03/shots.h.
// Its pool holds 32 records; the reset registers the overlay's own mover at 0x8013DDD8.
#include "guest/area03/shots.h"
#include "slot_b/area03/shots.h"

namespace {
struct Shots {
    static constexpr uint32_t reset = area13_shots::reset;
    static constexpr uint32_t search = area13_shots::find_free;
    static constexpr uint32_t contact = area13_shots::contact;
    static constexpr uint32_t mover = area13_shots::mover;
    static constexpr uint32_t shots = area13_shots::pool;
    static constexpr uint32_t shot_records = area13_shots::count;
};
static_assert(Shots::reset == shot_pool_reset - 0x12E4 && Shots::search == shot_find_free - 0x12E4 &&
              Shots::contact == shot_contact - 0x12F4 && Shots::mover == shot_mover - 0x12F4);
}  // namespace

PSX_ROUTINE_USING(8013DBF8, area03::shots_reset<Shots>, 8013DC2C)
PSX_ROUTINE_USING(8013DC3C, area03::shot_search<Shots>)
PSX_ROUTINE_USING(8013DD24, area03::shot_contact<Shots>, 8013DD6C, 8013DDC4)
