// area15's copy of area06's leaper (slot_b/area06/leaper.h), 0x14FC bytes above area06's, over
// its state table 0x80140990 and landing effect 0x80140A74; its set-up stores res_param2 before
// res_param1.
#include "guest/area15/leaper.h"
#include "slot_b/area06/leaper.h"

namespace {
struct Leaper {
    static constexpr uint32_t code = area15::leaper_launch;
    static constexpr uint32_t state_table = area15::leaper_state_table;
    static constexpr uint32_t landing_effect = area15::leaper_landing_effect;
    static constexpr bool param2_first = true;
};
static_assert(Leaper::code == area15::leaper_launch);
}  // namespace

PSX_ROUTINE_USING(8013E4FC, area06::leaping_launch<Leaper>, 8013E55C, 8013E5D8)
PSX_ROUTINE_USING(8013E5E8, area06::leaping_add_sphere<Leaper>, 8013E62C)
PSX_ROUTINE_USING(8013E640, area06::leaping_landing_cue<Leaper>, 8013E698, 8013E6C0, 8013E6CC)
PSX_ROUTINE_USING(8013E6DC, area06::leaping_leap_window<Leaper>)
PSX_ROUTINE_USING(8013E70C, area06::leaping_player_near<Leaper>, 8013E72C)
PSX_ROUTINE_USING(8013E73C, area06::leaping_at_home<Leaper>)
PSX_ROUTINE_USING(8013E778, area06::leaping_snap_home<Leaper>, 8013E78C, 8013E79C)
PSX_ROUTINE_USING(8013E7CC, area06::leaping_leap_step<Leaper>, 8013E7E0, 8013E7F0, 8013E800, 8013E844, 8013E850,
                  8013E8A0, 8013E8C0, 8013E8D8, 8013E8F0, 8013E90C, 8013E91C)
PSX_ROUTINE_USING(8013E92C, area06::leaping_contact_motion<Leaper>, 8013E940, 8013E950, 8013E960)
PSX_ROUTINE_USING(8013E970, area06::leaping_body_height<Leaper>)
PSX_ROUTINE_USING(8013E9B0, area06::leaping_reaction<Leaper>, 8013EA00, 8013EA08)
PSX_ROUTINE_USING(8013EA18, area06::leaping_update<Leaper>, 8013EAC4, 8013EADC, 8013EAE8, 8013EB48, 8013EB5C,
                  8013EB88, 8013EC08, 8013EC48, 8013EC50, 8013EC58, 8013EC60, 8013EC6C, 8013EC7C, 8013ECE0, 8013ECE8,
                  8013ECF0)
