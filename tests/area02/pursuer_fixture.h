// area02 loaded with the host's actor library, one pursuer in actor slot 1 (not yet set
// up), the overlay's state table holding the five cases, and the player's position at hand.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area02/pursuer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area02test {

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;

// The seed that the next draw (seed x 5 + 1, low 16 bits) turns into `drawn`.
constexpr uint16_t seed_drawing(uint16_t drawn) {
    return static_cast<uint16_t>((static_cast<uint32_t>(drawn) - 1u) * 0xCCCDu);
}
static_assert(static_cast<uint16_t>(seed_drawing(0x1234) * 5 + 1) == 0x1234);

class PursuerTest : public psxhost::HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area02.so");
        svc = psxhost::install_actor_services(h);
        const uint32_t cases[] = {pursuer_case_rest, pursuer_case_stir, pursuer_case_pursue, pursuer_case_strike,
                                  pursuer_case_recover};
        for (uint32_t i = 0; i < pursuer_state_count; ++i) h.write32(gv_pursuer_state_table + 4 * i, cases[i]);
        anims = svc->anim_table({{10, 40}, {50, 60}});
        actor = svc->place(1, pursuer_update, {.state = 1, .anim_table = anims});
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    void set_pos(int32_t x, int32_t y, int32_t z) { put3(actor + actor_rec::pos, x, y, z); }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerPos, x, y, z); }
    void set_home(int16_t x, int16_t y, int16_t z) {
        set16(actor + actor_rec::home, x);
        set16(actor + actor_rec::home + 2, y);
        set16(actor + actor_rec::home + 4, z);
    }
    int32_t pos(unsigned axis) { return static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4 * axis)); }
    uint8_t state() { return h.read8(actor + actor_rec::state); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint8_t timer() { return h.read8(actor + actor_rec::hit_count); }   // res_run_actor_timer's countdown
    // Arguments i of the library's recorded calls of `routine`.
    psxhost::Recorded<uint32_t> args(uint32_t routine, unsigned i) const {
        psxhost::Recorded<uint32_t> v{
            psxhost::selection_name("argument " + std::to_string(i) + " of the actor service calls to", routine)};
        for (const auto& c : svc->of(routine)) v.push_back(c.args[i]);
        return v;
    }
    // The actor set up and its first frame run, then the records cleared.
    void set_up(uint8_t state_after = 1) {
        h.write8(actor + actor_rec::state, 0);
        h.call(pursuer_update, {actor});
        h.write8(actor + actor_rec::state, state_after);
        svc->calls.clear();
        h.clear_records();
    }

    std::shared_ptr<psxhost::ActorService> svc;
    uint32_t anims = 0;
    uint32_t actor = 0;

private:
    void put3(uint32_t at, int32_t x, int32_t y, int32_t z) {
        h.write32(at, static_cast<uint32_t>(x));
        h.write32(at + 4, static_cast<uint32_t>(y));
        h.write32(at + 8, static_cast<uint32_t>(z));
    }
};

}  // namespace area02test
