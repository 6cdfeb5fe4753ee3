// area01's main actor in the reference host: the module loaded alone on the host's actor
// library, the overlay's data laid out as a synthetic image (the state table, the debris
// angles), an animation table for the kind, and stand-ins for the effect-pool routines the
// actor calls (its record start and the pool set-up), recorded with their arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area01test {

using namespace psxhost;

constexpr uint32_t main_actor = 0x8013EA4C;

// The thirteen state blocks, for states 1..13.
constexpr uint32_t kStateBlocks[13] = {0x8013EB30, 0x8013EBA4, 0x8013EC34, 0x8013EC6C, 0x8013EE30,
                                       0x8013EE4C, 0x8013EFC8, 0x8013F068, 0x8013F0CC, 0x8013EBE8,
                                       0x8013ED04, 0x8013ECAC, 0x8013EF90};
constexpr int32_t kDebrisAngles[7] = {0, 585, 0, 1755, 2340, 2925, 3510};

// Animation n of the kind: first frame 100 n, last frame 100 n + 40.
inline std::vector<std::pair<uint16_t, uint16_t>> main_anims() {
    std::vector<std::pair<uint16_t, uint16_t>> v;
    for (uint16_t n = 0; n < 15; ++n) v.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 40)});
    return v;
}
constexpr uint16_t first_of(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_of(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

class MainActorTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        svc = install_actor_services(h);
        svc->anim_step = ActorService::AnimStep::Off;   // the tests step the animation themselves
        for (uint32_t i = 0; i < 13; ++i) h.write32(ov_main_state_table + 4 * i, kStateBlocks[i]);
        for (uint32_t i = 0; i < 7; ++i) h.write32(ov_debris_angles + 4 * i, static_cast<uint32_t>(kDebrisAngles[i]));
        h.stand_in(fx_start_record, [this](Host& host) {
            fx_starts.push_back({host.arg(0), host.arg(1), host.arg(2), host.arg(3), host.arg(4)});
            host.ret(next_fx++);
        }, "fx_start_record");
        h.stand_in_value(fx_pool_setup, 0, "fx_pool_setup");
        anims = svc->anim_table(main_anims());
    }
    // A main actor placed in table entry `slot` (flags bit 3 set: the set-up has run).
    uint32_t actor(uint8_t state, unsigned slot = 0, uint32_t flags = 8) {
        uint32_t a = svc->place(slot, main_actor,
                                {.state = state, .x = 1000, .y = -200, .z = 3000, .anim_table = anims, .flags = flags});
        set_anim(a, 0);
        return a;
    }
    void set_anim(uint32_t a, unsigned n, int frame_offset = 0) {
        h.write8(a + actor_rec::anim, static_cast<uint8_t>(n));
        h.write16(a + actor_rec::anim_frame, static_cast<uint16_t>(first_of(n) + frame_offset));
    }
    unsigned state(uint32_t a) { return h.read8(a + actor_rec::state); }
    unsigned anim(uint32_t a) { return h.read8(a + actor_rec::anim); }
    unsigned frame(uint32_t a) { return h.read16(a + actor_rec::anim_frame); }
    uint32_t flags(uint32_t a) { return h.read32(a + actor_rec::flags); }
    size_t count(uint32_t pc) { return h.calls_to(pc).size(); }
    psxhost::Recorded<uint32_t> sounds() {
        psxhost::Recorded<uint32_t> v{"the sounds played"};
        for (const auto& c : h.calls_to(res_play_actor_sound)) v.push_back(c.arg(1));
        return v;
    }

    struct FxStart {
        uint32_t kind, owner, a, b, partner;
    };
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0;
    psxhost::Recorded<FxStart> fx_starts{"the effect records started by fx_start_record"};
    uint32_t next_fx = 0;
};

// The shared seed as the routines advance it.
inline uint16_t next_seed(uint16_t s) { return static_cast<uint16_t>(s * 5 + 1); }

}  // namespace area01test
