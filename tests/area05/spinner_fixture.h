// area05's input-level challenge object on the host's actor library: one object in table
// slot 0 with its animation table, the input levels, and resumes inside a routine's frame.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area05/area05_fixture.h"

namespace area05test {

// The animations the kind uses: 0 idle, 1 reaction, 2 strike or collapse, 3 window and wind-up.
constexpr uint16_t kIdleFirst = 0, kIdleLast = 20;
constexpr uint16_t kReactFirst = 30, kReactLast = 45;
constexpr uint16_t kStrikeFirst = 50, kStrikeLast = 60;
constexpr uint16_t kWindowFirst = 70, kWindowLast = 90;
constexpr uint32_t kOvercome = 0x800;
constexpr uint32_t kLevel1 = gv_input + input_rec::limit_1bc;
constexpr uint32_t kLevel2 = kLevel1 + 2;
constexpr uint32_t kSeed = gv_rand_seed;
constexpr uint32_t kTable = area05::spinner_state_table;

// The ten case blocks, in state order, as the overlay's data holds them.
constexpr uint32_t kCases[10] = {0x8013D9EC, 0x8013DA18, 0x8013DA88, 0x8013DAE0, 0x8013DBBC,
                                 0x8013DB8C, 0x8013DC68, 0x8013DC4C, 0x8013DD18, 0x8013DDC4};

inline void write_spinner_table(psxhost::Host& h) {
    for (uint32_t i = 0; i < 10; ++i) h.write32(kTable + 4 * i, kCases[i]);
}
inline uint32_t spinner_anims(psxhost::ActorService& svc) {
    return svc.anim_table({{kIdleFirst, kIdleLast}, {kReactFirst, kReactLast}, {kStrikeFirst, kStrikeLast},
                           {kWindowFirst, kWindowLast}});
}

class SpinnerTest : public Area05Test {
protected:
    void SetUp() override {
        Area05Test::SetUp();
        anims = spinner_anims(*svc);
        write_spinner_table(h);
        actor = place(1);
    }
    // The object in slot 0 at (1000, -50, 2000), home (1000, 0, 2000), its set-up done unless
    // `fresh`.
    uint32_t place(uint8_t state, bool fresh = false) {
        psxhost::ActorService::Placement p;
        p.state = state;
        p.x = 1000;
        p.y = -50;
        p.z = 2000;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        const uint32_t a = svc->place(0, area05::spinner_root, p);
        set16(a + actor_rec::home, 1000);
        set16(a + actor_rec::home + 2, 0);
        set16(a + actor_rec::home + 4, 2000);
        return a;
    }
    void levels(int16_t first, int16_t second) {
        set16(kLevel1, first);
        set16(kLevel2, second);
    }
    void anim(uint8_t n, uint16_t frame) {
        h.write8(actor + actor_rec::anim, n);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    uint8_t anim_no() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    uint8_t count() { return h.read8(actor + actor_rec::hit_count); }
    uint8_t size() { return h.read8(actor + actor_rec::res_param2); }
    int16_t shadow() { return get16(actor + actor_rec::shadow_size); }

    std::vector<uint32_t> timers() const { return args(res_run_actor_timer, 1); }
    // The library calls of the routines in `which`, in order.
    psxhost::Recorded<uint32_t> routines_of(std::vector<uint32_t> which) const {
        psxhost::Recorded<uint32_t> v{"the service calls among those watched"};
        for (const auto& c : svc->calls)
            for (uint32_t w : which)
                if (c.routine == w) v.push_back(w);
        return v;
    }
    // The records of calls, spheres and stage calls so far dropped.
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        svc->stage->calls.clear();
        h.clear_records();
    }

    // Runs the update routine once with the object in a0.
    void update() { h.call(area05::spinner_root, {actor}); }
    // Resumes at `entry` inside a routine's frame of `frame` bytes whose ra slot is sp +
    // `ra_at`, with s0 = the object. Returns v0.
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at, std::vector<uint32_t> args = {}) {
        const uint32_t sp = psxhost::kDefaultStackTop - frame;
        h.set_stack_top(sp);
        h.write32(sp + ra_at, psxhost::kReturnSentinel);
        h.set_reg(psxhost::reg::s0, actor);
        const uint32_t v0 = h.call(entry, args);
        h.set_stack_top(psxhost::kDefaultStackTop);
        return v0;
    }
};

}  // namespace area05test
