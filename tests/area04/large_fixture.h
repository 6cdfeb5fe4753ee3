// area04's large actors in the reference host: the module loaded alone on the host's actor
// library, the two state tables laid out as the overlay's image holds them, an animation
// table of five entries and debris pool B's burst as a recording stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "guest/area04/large.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area04/area04_fixture.h"

namespace area04test {

using namespace psxhost;
using namespace area04;

constexpr uint32_t kSentryCases[10] = {sentry_on_post, sentry_strike,   sentry_recoil, sentry_knocked_up,
                                       sentry_hovering, sentry_held,    sentry_dropping, sentry_dying,
                                       sentry_bursting, sentry_departing};
constexpr uint32_t kWeightCases[6] = {weight_waiting, weight_parked, weight_falling,
                                      weight_down,    weight_rising, weight_destroyed};
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kHitMark = 0x84;
constexpr uint32_t kVelY = actor_rec::vel + 2;
constexpr uint32_t kHomeY = actor_rec::home + 2;
constexpr uint32_t kPosY = actor_rec::pos + 4;
constexpr uint32_t body_slot(uint32_t n) { return ov_large_body_slots + 56 * n; }

// Animation n runs from frame 100 n to 100 n + 30.
inline std::vector<std::pair<uint16_t, uint16_t>> large_frames() {
    std::vector<std::pair<uint16_t, uint16_t>> v;
    for (uint16_t n = 0; n < 5; ++n) v.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 30)});
    return v;
}

class LargeTest : public Area04Test {
protected:
    void SetUp() override {
        Area04Test::SetUp();
        for (uint32_t i = 0; i < 10; ++i) h.write32(ov_sentry_state_table + 4 * i, kSentryCases[i]);
        for (uint32_t i = 0; i < 6; ++i) h.write32(ov_weight_state_table + 4 * i, kWeightCases[i]);
        anims = svc->anim_table(large_frames());
        h.stand_in_value(weight_debris_burst, 0, "weight_debris_burst");
    }
    // An actor in table entry `slot` at (1000, -500, 2000) with home (1000, -500, 2000), its
    // attached point record at `attach` (0: none written); flags bit 3 set skips the set-up.
    uint32_t place(uint32_t root, uint8_t state, uint8_t type = 0x70, uint32_t flags = 8, unsigned slot = 0) {
        const uint32_t a = svc->place(slot, root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                                   .anim_table = anims, .type = type, .flags = flags});
        h.write16(a + actor_rec::home, 1000);
        h.write16(a + kHomeY, static_cast<uint16_t>(-500));
        h.write16(a + actor_rec::home + 4, 2000);
        return a;
    }
    // Gives the actor body slot n and an attached point record with point (x, y, z).
    void give_body(uint32_t a, uint32_t n, int16_t x = 10, int16_t y = 20, int16_t z = 30) {
        h.write32(a + actor_rec::sphere, body_slot(n));
        const uint32_t rec = kAttach + 0x40 * n;
        h.write16(rec, static_cast<uint16_t>(x));
        h.write16(rec + 2, static_cast<uint16_t>(y));
        h.write16(rec + 4, static_cast<uint16_t>(z));
        h.write32(a + actor_rec::attach, rec);
    }
    void set_player(int32_t x, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    // Forgets the calls and records so far.
    void forget_calls() {
        svc->calls.clear();
        svc->stage->calls.clear();
        h.clear_records();
    }
    // One frame of the whole actor table.
    void frame() {
        forget_calls();
        svc->run_frame();
    }
    // One call of the update routine `root` on the actor at a, with the calls and records so
    // far forgotten.
    void update(uint32_t root, uint32_t a) {
        forget_calls();
        h.call(root, {a});
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    psxhost::Recorded<uint32_t> callees() const {
        psxhost::Recorded<uint32_t> v{"callees"};
        for (const CallRecord& c : h.calls()) v.push_back(c.pc);
        return v;
    }
    uint32_t byte(uint32_t a, uint32_t off) { return h.read8(a + off); }
    int32_t s16(uint32_t a, uint32_t off) { return static_cast<int16_t>(h.read16(a + off)); }
    int32_t s32(uint32_t a, uint32_t off) { return static_cast<int32_t>(h.read32(a + off)); }

    static constexpr uint32_t kAttach = 0x801D7000;   // attached point records, 0x40 apart
    uint32_t anims = 0;
};

}  // namespace area04test
