// area08's copy of area06's leaper (slot_b/area06/leaper.h), 0x17B8 bytes above area06's, over
// its state table 0x80141060 and landing effect 0x8014117C.
#include "guest/area08/leaper.h"
#include "slot_b/area06/leaper.h"

namespace {
struct Leaper {
    static constexpr uint32_t code = area08::leaper_launch;
    static constexpr uint32_t state_table = area08::leaper_state_table;
    static constexpr uint32_t landing_effect = area08::leaper_landing_effect;
    static constexpr bool param2_first = false;
};
static_assert(Leaper::code == area08::leaper_launch);
}  // namespace

PSX_ROUTINE_USING(8013E7B8, area06::leaping_launch<Leaper>, 8013E818, 8013E894)
PSX_ROUTINE_USING(8013E8A4, area06::leaping_add_sphere<Leaper>, 8013E8E8)
PSX_ROUTINE_USING(8013E8FC, area06::leaping_landing_cue<Leaper>, 8013E954, 8013E97C, 8013E988)
PSX_ROUTINE_USING(8013E998, area06::leaping_leap_window<Leaper>)
PSX_ROUTINE_USING(8013E9C8, area06::leaping_player_near<Leaper>, 8013E9E8)
PSX_ROUTINE_USING(8013E9F8, area06::leaping_at_home<Leaper>)
PSX_ROUTINE_USING(8013EA34, area06::leaping_snap_home<Leaper>, 8013EA48, 8013EA58)
PSX_ROUTINE_USING(8013EA88, area06::leaping_leap_step<Leaper>, 8013EA9C, 8013EAAC, 8013EABC, 8013EB00, 8013EB0C,
                  8013EB5C, 8013EB7C, 8013EB94, 8013EBAC, 8013EBC8, 8013EBD8)
PSX_ROUTINE_USING(8013EBE8, area06::leaping_contact_motion<Leaper>, 8013EBFC, 8013EC0C, 8013EC1C)
PSX_ROUTINE_USING(8013EC2C, area06::leaping_body_height<Leaper>)
PSX_ROUTINE_USING(8013EC6C, area06::leaping_reaction<Leaper>, 8013ECBC, 8013ECC4)
PSX_ROUTINE_USING(8013ECD4, area06::leaping_update<Leaper>, 8013ED80, 8013ED98, 8013EDA4, 8013EE04, 8013EE18,
                  8013EE44, 8013EEC4, 8013EF04, 8013EF0C, 8013EF14, 8013EF1C, 8013EF28, 8013EF38, 8013EF9C, 8013EFA4,
                  8013EFAC)
