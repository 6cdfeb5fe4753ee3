// area06's leaper (slot_b/area06/leaper.h): its update routine with the launch, contact sphere,
// landing cue, leap window, home tests, leap step, post-contact motion, body height and link
// kind 11 reaction, over the overlay's state table 0x801417D0 and landing effect 0x80141850.
#include "guest/area06/leaper.h"
#include "slot_b/area06/leaper.h"

namespace {
struct Leaper {
    static constexpr uint32_t code = area06::leaper_launch;
    static constexpr uint32_t state_table = area06::gv_leaper_state_table;
    static constexpr uint32_t landing_effect = area06::gv_leaper_landing_effect;
    static constexpr bool param2_first = false;
};
static_assert(Leaper::code == area06::leaper_launch && area06::leaper::at<Leaper>::update == area06::leaper_update &&
              area06::leaper::at<Leaper>::leap_step == area06::leaper_leap_step);
}  // namespace

PSX_ROUTINE_USING(8013D000, area06::leaping_launch<Leaper>, 8013D060, 8013D0DC)
PSX_ROUTINE_USING(8013D0EC, area06::leaping_add_sphere<Leaper>, 8013D130)
PSX_ROUTINE_USING(8013D144, area06::leaping_landing_cue<Leaper>, 8013D19C, 8013D1C4, 8013D1D0)
PSX_ROUTINE_USING(8013D1E0, area06::leaping_leap_window<Leaper>)
PSX_ROUTINE_USING(8013D210, area06::leaping_player_near<Leaper>, 8013D230)
PSX_ROUTINE_USING(8013D240, area06::leaping_at_home<Leaper>)
PSX_ROUTINE_USING(8013D27C, area06::leaping_snap_home<Leaper>, 8013D290, 8013D2A0)
PSX_ROUTINE_USING(8013D2D0, area06::leaping_leap_step<Leaper>, 8013D2E4, 8013D2F4, 8013D304, 8013D348, 8013D354,
                  8013D3A4, 8013D3C4, 8013D3DC, 8013D3F4, 8013D410, 8013D420)
PSX_ROUTINE_USING(8013D430, area06::leaping_contact_motion<Leaper>, 8013D444, 8013D454, 8013D464)
PSX_ROUTINE_USING(8013D474, area06::leaping_body_height<Leaper>)
PSX_ROUTINE_USING(8013D4B4, area06::leaping_reaction<Leaper>, 8013D504, 8013D50C)
PSX_ROUTINE_USING(8013D51C, area06::leaping_update<Leaper>, 8013D5C8, 8013D5E0, 8013D5EC, 8013D64C, 8013D660,
                  8013D68C, 8013D70C, 8013D74C, 8013D754, 8013D75C, 8013D764, 8013D770, 8013D780, 8013D7E4, 8013D7EC,
                  8013D7F4)
