// area03's own instance of the shot pool (slot_b/area03/shots.h): the pool reset, the
// free-record search, the record start, the launch from an actor's attach points, the
// registered mover and its contact step, over the overlay's eight shot records.
#include "guest/area03/shots.h"
#include "slot_b/area03/shots.h"

namespace {
struct Shots {
    static constexpr uint32_t reset = 0x8013EEDC;
    static constexpr uint32_t search = 0x8013EF20;
    static constexpr uint32_t start = 0x8013EF5C;
    static constexpr uint32_t launch = 0x8013F630;
    static constexpr uint32_t mover = 0x8013F0CC;
    static constexpr uint32_t contact = 0x8013F018;
    static constexpr uint32_t shots = gv_shots;
    static constexpr uint32_t shot_records = shot_count;
};
static_assert(Shots::reset == shot_pool_reset && Shots::search == shot_find_free && Shots::start == shot_start &&
              Shots::launch == shot_launch && Shots::mover == shot_mover && Shots::contact == shot_contact);
}  // namespace

PSX_ROUTINE_USING(8013EEDC, area03::shots_reset<Shots>, 8013EF10)
PSX_ROUTINE_USING(8013EF20, area03::shot_search<Shots>)
PSX_ROUTINE_USING(8013EF5C, area03::shot_start<Shots>, 8013EF88)
PSX_ROUTINE_USING(8013F018, area03::shot_contact<Shots>, 8013F060, 8013F0B8)
PSX_ROUTINE_USING(8013F0CC, area03::shot_mover<Shots>, 8013F138, 8013F150)
PSX_ROUTINE_USING(8013F630, area03::shot_launch<Shots>, 8013F68C, 8013F704)
