// The diving flyer in every module that carries it, each loaded alone with the host's actor
// library: area03 and the full copies in area07, area11 and area12; the state-4 entry,
// clearance check, return step and contact check in area04, area10 and area13; the state-4
// entry alone in area06, area08 and area15. One flyer lies in actor slot 1 with an
// animation table, its attach records and the player's position at hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/area03/flyer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace area03test {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

// The seed that the next draw (seed x 5 + 1, low 16 bits) turns into `drawn`.
constexpr uint16_t seed_drawing(uint16_t drawn) {
    return static_cast<uint16_t>((static_cast<uint32_t>(drawn) - 1u) * 0xCCCDu);
}
static_assert(static_cast<uint16_t>(seed_drawing(0x1234) * 5 + 1) == 0x1234);

struct FlyerCarrier {
    const char* module;
    bool full;                // all eleven routines, at area03's + `shift`
    int32_t shift;
    uint32_t effect_defs;     // full copies: the trail's definition, the launch's 84 bytes on
    int32_t enter_return;     // the state-4 entry's shift
    bool returns;             // carries the clearance check, return step and contact check
    int32_t clearance;        // the shift of the clearance check and the return step
    int32_t contact;          // the contact check's shift

    // area03's address `a` (a routine or a return point) in this module.
    uint32_t at(uint32_t a) const {
        int32_t s = shift;
        if (a >= flyer_enter_return && a < flyer_enter_wind_up) s = enter_return;
        else if (a >= flyer_clearance && a < flyer_dive_step) s = clearance;
        else if (a >= flyer_contact && a < flyer_update) s = contact;
        return static_cast<uint32_t>(static_cast<int64_t>(a) + s);
    }
};

inline constexpr FlyerCarrier full_copy(const char* m, int32_t s, uint32_t defs) {
    return {m, true, s, defs, s, true, s, s};
}
inline constexpr FlyerCarrier returns_copy(const char* m, int32_t e, int32_t c, int32_t k) {
    return {m, false, 0, 0, e, true, c, k};
}
inline constexpr FlyerCarrier entry_copy(const char* m, int32_t e) { return {m, false, 0, 0, e, false, 0, 0}; }

constexpr FlyerCarrier kArea03 = full_copy("area03", 0, gv_flyer_effect_defs);
constexpr FlyerCarrier kArea07 = full_copy("area07", 0x48, 0x80141A50);
constexpr FlyerCarrier kArea11 = full_copy("area11", 0x25A0, 0x80141224);
constexpr FlyerCarrier kArea12 = full_copy("area12", 0x124, 0x8014139C);
constexpr FlyerCarrier kArea04 = returns_copy("area04", 0x3770, 0x3774, 0x3734);
constexpr FlyerCarrier kArea10 = returns_copy("area10", 0x2994, 0x2998, 0x2958);
constexpr FlyerCarrier kArea13 = returns_copy("area13", 0x1418, 0x141C, 0x13DC);
constexpr FlyerCarrier kArea06 = entry_copy("area06", 0x1464);
constexpr FlyerCarrier kArea08 = entry_copy("area08", 0x234C);
constexpr FlyerCarrier kArea15 = entry_copy("area15", 0x12E4);

inline std::string carrier_name(const testing::TestParamInfo<FlyerCarrier>& info) { return info.param.module; }

class FlyerHost : public psxhost::ActorTest {
protected:
    // Loads the carrier, installs the actor library and places one flyer (not yet set up)
    // in slot 1, driven by the carrier's update routine when it has one.
    void load(const FlyerCarrier& c) {
        car = c;
        load_with_actors(c.module);
        anims = svc->anim_table({{10, 14}, {20, 23}, {30, 36}});
        actor = svc->place(1, c.full ? c.at(flyer_update) : 0, {.state = flyer_watch, .anim_table = anims});
        marker_rec = svc->attach_base;
        emitter_rec = svc->attach_base + 0x80;
        h.write32(actor + actor_rec::attach, marker_rec);
        h.write32(actor + actor_rec::attach_b, emitter_rec);
    }
    // Runs the carrier's copy of area03's routine `routine` with the actor in a0.
    uint32_t run(uint32_t routine) { return h.call(car.at(routine), {actor}); }

    void set_pos(int32_t x, int32_t y, int32_t z) { put3(actor + actor_rec::pos, x, y, z); }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerPos, x, y, z); }
    void set_home(int16_t x, int16_t y, int16_t z) {
        set16(actor + actor_rec::home, x);
        set16(actor + actor_rec::home + 2, y);
        set16(actor + actor_rec::home + 4, z);
    }
    uint8_t timer() { return h.read8(actor + actor_rec::hit_count); }   // res_run_actor_timer's countdown

    FlyerCarrier car{};
    uint32_t marker_rec = 0, emitter_rec = 0;
};

}  // namespace area03test
