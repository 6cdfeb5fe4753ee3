// area09 loaded alone on the host's actor library, with one placed actor and the helpers the
// tests of the swooping catcher, the leaping burst actor and the event-driven actor share.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area09/catcher.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area09/kind_tables.h"
#include "tests/support/seed_draws.h"
#include "tests/support/actor_fixture.h"

namespace area09test {

using namespace psxhost;

// The player's position words.
constexpr uint32_t player_pos = gv_player + actor_rec::pos;

// The seed value whose next draw (5 seed + 1, 16 bits) has bits 8-15 = b and bits 0-7 = low.
inline uint16_t seed_before(uint8_t b, uint8_t low = 0) {
    return seeddraws::rewind(static_cast<uint16_t>(b * 256u + low), 1);
}

class Area09Actor : public KindTest {
protected:
    // Animation n runs from 100 (n + 1) to 100 (n + 1) + 40.
    void load_area09(uint32_t root, uint8_t state = 1) {
        load_with_actors("area09");
        std::vector<std::pair<uint16_t, uint16_t>> table;
        for (uint16_t n = 0; n < 8; ++n)
            table.push_back({static_cast<uint16_t>(100 * (n + 1)), static_cast<uint16_t>(100 * (n + 1) + 40)});
        anims = svc->anim_table(table);
        actor = svc->place(2, root, {.state = state, .x = 1000, .y = -300, .z = 2000, .anim_table = anims});
        write_catcher_table(h);
    }
    static uint16_t first_of(uint8_t n) { return static_cast<uint16_t>(100 * (n + 1)); }
    static uint16_t last_of(uint8_t n) { return static_cast<uint16_t>(100 * (n + 1) + 40); }

    void set_state(uint8_t s) { h.write8(actor + actor_rec::state, s); }
    void set_flags(uint32_t f) { h.write32(actor + actor_rec::flags, f); }
    int16_t vel(unsigned axis) { return s16(actor + actor_rec::vel + 2 * axis); }
    void set_vel(int16_t x, int16_t y, int16_t z) {
        set16(actor + actor_rec::vel, x);
        set16(actor + actor_rec::vel + 2, y);
        set16(actor + actor_rec::vel + 4, z);
    }
    void set_pos(int32_t x, int32_t y, int32_t z) { put3(actor + actor_rec::pos, x, y, z); }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(player_pos, x, y, z); }
    uint16_t seed() { return h.read16(gv_rand_seed); }
    uint16_t seed2() { return h.read16(gv_rand_seed2); }
};

}  // namespace area09test
