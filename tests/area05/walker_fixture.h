// area05's forward-body walker on the host's actor library: the overlay's state table as the
// overlay image holds it, an animation table, a route record and one placed walker, with the
// fields its tests set and read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/area05/walker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area05/area05_fixture.h"

namespace area05test {

// State 1 rests, 2 walks the leg, 3 watches the point ahead, 4 leads in, 5 acts, 6 settles,
// 7 walks back.
constexpr uint32_t kWalkerCases[area05::walker_state_count] = {
    area05::walker_rest_block,   area05::walker_leg_block,    area05::walker_scan_block,
    area05::walker_lead_in_block, area05::walker_action_block, area05::walker_settle_block,
    area05::walker_return_block};
constexpr uint32_t kRoute = 0x801C8000;       // the walker's route record
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kSetUpDone = 8;

inline void write_walker_table(psxhost::Host& h) {
    for (uint32_t i = 0; i < area05::walker_state_count; ++i) h.write32(area05::walker_state_table + 4 * i, kWalkerCases[i]);
}
// rest, action, lead-in, end of the action
inline uint32_t walker_anims(psxhost::ActorService& svc) { return svc.anim_table({{10, 14}, {20, 26}, {30, 33}, {40, 45}}); }

// Stands in for res_set_actor_velocity as the walk back uses it: the actor's velocity (a0) is
// the vector at a1, at most 160 a frame on each axis.
inline void stand_in_walk_velocity(psxhost::Host& h) {
    h.stand_in(res_set_actor_velocity, [](psxhost::Host& host) {
        for (uint32_t i = 0; i < 3; ++i) {
            const int32_t v = static_cast<int16_t>(host.read16(host.arg(1) + 2 * i));
            host.write16(host.arg(0) + actor_rec::vel + 2 * i, static_cast<uint16_t>(std::clamp(v, -160, 160)));
        }
    }, "res_set_actor_velocity");
}

class WalkerTest : public Area05Test {
protected:
    void SetUp() override {
        Area05Test::SetUp();
        write_walker_table(h);
        anims = walker_anims(*svc);
    }
    // A walker in table slot 0 at (x, y, z), its set-up done unless `fresh`, on a route from
    // P0 = (x, z) to P1.
    uint32_t place(uint8_t state, int32_t x = 0, int32_t y = 0, int32_t z = 0, bool fresh = false) {
        a = svc->place(0, area05::walker_root,
                       {.state = state, .x = x, .y = y, .z = z, .anim_table = anims, .flags = fresh ? 0 : kSetUpDone});
        h.write32(a + actor_rec::path, kRoute);
        route(x, z, x + 3000, z);
        set16(a + actor_rec::home, x);
        set16(a + actor_rec::home + 4, z);
        set16(a + actor_rec::range, 4000);
        return a;
    }
    void route(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
        set16(kRoute + 0, x0);
        set16(kRoute + 4, z0);
        set16(kRoute + 8, x1);
        set16(kRoute + 12, z1);
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    void put_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void direction(int16_t x, int16_t z) {
        set16(a + actor_rec::work_vec, x);
        set16(a + actor_rec::work_vec + 4, z);
    }
    void anim(uint8_t n, uint16_t frame) {
        h.write8(a + actor_rec::anim, n);
        h.write16(a + actor_rec::anim_frame, frame);
    }
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        svc->answers.clear();
        h.clear_records();
    }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    uint32_t flags() { return h.read32(a + actor_rec::flags); }
    int32_t pos(unsigned axis) { return static_cast<int32_t>(h.read32(a + actor_rec::pos + 4 * axis)); }
    psxhost::Recorded<uint32_t> models() const { return args(res_set_object_model, 1); }
    // Live records of the plume pool (frames left not 0).
    unsigned live_effects() {
        unsigned n = 0;
        for (uint32_t i = 0; i < area05::two_point_effect_count; ++i)
            if (h.read32(area05::two_point_effect_pool + area05::two_point_effect_size * i + area05::two_point_effect_left) != 0)
                ++n;
        return n;
    }

    uint32_t a = 0;
};

}  // namespace area05test
