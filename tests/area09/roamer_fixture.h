// area09's roamer (the 5-state kind) in the reference host: the module loaded alone on the
// host's actor library, roamer_state_table holding the five cases in state order, an
// animation table of eight entries (animation n from frame 100 n to 100 n + 40), one actor
// in table entry 0 at (1000, -500, 2000) facing +x with its home there.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area09/kind_tables.h"
#include "tests/support/actor_fixture.h"

namespace area09test {

using namespace psxhost;
using namespace area09;

class RoamerTest : public KindTest {
protected:
    void SetUp() override {
        load_with_actors("area09");
        write_roamer_table(h);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 8; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
        place(1, 0);
    }
    // The roamer in table entry 0 in `state` with `flags` (8: set up already), at its home.
    void place(uint8_t state, uint32_t flags) {
        actor = svc->place(0, roamer_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                            .anim_table = anims, .flags = flags});
        set_home(1000, -500, 2000);
        set16(actor + actor_rec::work_vec, 4096);
        set16(actor + actor_rec::range_b, 700);
    }
    // Runs `routine` with a0 = the actor and `more` as a1 onward, the records forgotten first.
    uint32_t run(uint32_t routine, std::vector<uint32_t> more = {}) {
        forget();
        svc->effects->spawned.clear();
        return KindTest::run(routine, std::move(more));
    }
    uint32_t hits_left() { return h.read8(actor + actor_rec::hit_timer); }
    // A hit on the front body reported, as the bomb's suspend step reports it.
    void hit() { h.write32(gv_front_body_hit, 1); }
    int32_t body(unsigned axis) { return static_cast<int32_t>(h.read32(gv_front_body + 4 * axis)); }
    // The addresses the guest wrote, in order, its stack frames left out.
    psxhost::Recorded<uint32_t> data_writes() const {
        psxhost::Recorded<uint32_t> at{"data writes"};
        for (const auto& w : h.writes())
            if (w.addr < kDefaultStackTop - 0x1000 || w.addr > kDefaultStackTop) at.push_back(w.addr);
        return at;
    }
    // The routines the guest called (module routines and library stand-ins), in order.
    psxhost::Recorded<uint32_t> callees() const { return h.call_sequence(); }
};

}  // namespace area09test
