// The splitting actor in each module that carries it (area11 at its own addresses, area13 0x2A08
// lower), loaded alone on the host's actor library: its routines' addresses in the loaded module
// and a placement group of actors at one home point.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/area11/splitter.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area/area_copies.h"

namespace splittertest {

using namespace psxhost;

struct SplitterCarrier {
    const char* module;
    uint32_t shift;           // taken off area11's addresses
};
inline void PrintTo(const SplitterCarrier& c, std::ostream* os) { *os << c.module; }
inline const SplitterCarrier kSplitterCarriers[] = {{"area11", 0}, {"area13", area11::splitter_area13_shift}};

constexpr uint32_t kSetUp = 8, kHit = 1u << 20, kBit4 = 0x10, kFixedHeight = 4;
constexpr uint8_t kLarge = area11::splitter_large, kMedium = area11::splitter_medium, kSmall = area11::splitter_small;
// The home point of the group.
constexpr int16_t kHomeX = 500, kHomeY = -20, kHomeZ = 900;

// An actor of the kind (update routine `root`) of `type` in table slot `slot` at the group's
// home, with state, flags and animation table as given.
inline uint32_t place_splitter(Host& h, ActorService& svc, uint32_t root, unsigned slot, uint8_t type, uint8_t state,
                               uint32_t flags, uint32_t anims) {
    ActorService::Placement p;
    p.state = state;
    p.type = type;
    p.flags = flags;
    p.anim_table = anims;
    p.x = kHomeX;
    p.y = 300;
    p.z = kHomeZ;
    const uint32_t a = svc.place(slot, root, p);
    h.write16(a + actor_rec::home, static_cast<uint16_t>(kHomeX));
    h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(kHomeY));
    h.write16(a + actor_rec::home + 4, static_cast<uint16_t>(kHomeZ));
    return a;
}

class SplitterTest : public areatest::ModuleCarrierTest<SplitterCarrier> {
public:
    struct Vel {
        int16_t x, y, z;
        bool operator==(const Vel& o) const { return x == o.x && y == o.y && z == o.z; }
    };

protected:
    void SetUp() override {
        ModuleCarrierTest::SetUp();
        anims = svc->anim_table({{10, 30}, {40, 50}, {60, 70}});
    }
    uint32_t at(uint32_t area11_address) const { return area11_address - GetParam().shift; }
    uint32_t root() const { return at(area11::splitter_root); }

    // An actor of `type` in table slot `slot` at the group's home, state and flags as given;
    // gv_area_vars covers the slots placed so far.
    uint32_t place(unsigned slot, uint8_t type, uint8_t state = 1, uint32_t flags = kSetUp) {
        const uint32_t a = place_splitter(h, *svc, root(), slot, type, state, flags, anims);
        if (slot + 1 > count_) {
            count_ = slot + 1;
            svc->set_actor_count(static_cast<int16_t>(count_));
        }
        return a;
    }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    Vel vel(uint32_t a) { return {s16(a + actor_rec::vel), s16(a + actor_rec::vel + 2), s16(a + actor_rec::vel + 4)}; }
    std::vector<uint32_t> args(uint32_t routine, unsigned i) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[i]);
        return v;
    }
    // The calls among `pcs`, in order.
    psxhost::Recorded<uint32_t> routines_of(const std::vector<uint32_t>& pcs) const {
        psxhost::Recorded<uint32_t> v{"the calls among those watched"};
        for (uint32_t pc : h.call_sequence())
            for (uint32_t p : pcs)
                if (pc == p) v.push_back(pc);
        return v;
    }
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        svc->removed.clear();
        h.clear_records();
    }

    uint32_t anims = 0;
    unsigned count_ = 0;
};

inline void PrintTo(const SplitterTest::Vel& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

}  // namespace splittertest
