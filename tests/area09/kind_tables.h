// What area09's kinds share in the reference host: the case tables as the overlay's data holds
// them (charger_state_table, roamer_state_table, area09_catcher_state_table, one case pc per state
// from 1 on), the animation frames of the tables the tests lay out (animation n from frame
// 100 n to 100 n + 40) and the fixture's reads and writes of the one placed actor.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area09/catcher.h"
#include "guest/area09/charger.h"
#include "guest/area09/roamer.h"
#include "host/core/host.h"
#include "tests/support/actor_fixture.h"

namespace area09test {

constexpr uint32_t kChargerTable[area09::charger_state_count] = {
    area09::charger_walk,     area09::charger_alert_case, area09::charger_charge,   area09::charger_braking,
    area09::charger_recovery, area09::charger_about_turn, area09::charger_end_step, area09::charger_strike};

constexpr uint32_t kRoamerTable[area09::roamer_state_count] = {area09::roamer_roam, area09::roamer_flinch,
                                                               area09::roamer_charge, area09::roamer_slow_down,
                                                               area09::roamer_final};

// The catcher's state table as area09's image carries it: the case pcs of states 1 to 8.
constexpr uint32_t kCatcherCases[8] = {0x8013F7C0, 0x8013F7EC, 0x8013F830, 0x8013F840,
                                       0x8013F8AC, 0x8013F934, 0x8013F940, 0x8013F9B0};

template <size_t N>
inline void write_table(psxhost::Host& h, uint32_t at, const uint32_t (&cases)[N]) {
    for (uint32_t i = 0; i < N; ++i) h.write32(at + 4 * i, cases[i]);
}
inline void write_charger_table(psxhost::Host& h) { write_table(h, area09::charger_state_table, kChargerTable); }
inline void write_roamer_table(psxhost::Host& h) { write_table(h, area09::roamer_state_table, kRoamerTable); }
inline void write_catcher_table(psxhost::Host& h) { write_table(h, area09::area09_catcher_state_table, kCatcherCases); }

constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

// The placed actor's animation, its home point, and a run of one of the kind's routines.
class KindTest : public psxhost::ActorTest {
protected:
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void set_anim(uint8_t n, uint16_t f) {
        h.write8(actor + actor_rec::anim, n);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    void set_home(int16_t x, int16_t y, int16_t z) {
        set16(actor + actor_rec::home, x);
        set16(actor + actor_rec::home + 2, y);
        set16(actor + actor_rec::home + 4, z);
    }
    // Runs `routine` with a0 = the actor and `more` as a1 onward; v0.
    uint32_t run(uint32_t routine, std::vector<uint32_t> more = {}) {
        std::vector<uint32_t> args{actor};
        args.insert(args.end(), more.begin(), more.end());
        return h.call(routine, args);
    }
};

}  // namespace area09test
