// The blaster kind in each module that carries it (area12, area13, area17), loaded alone on the
// host's actor library: its routines' addresses there and one placed actor.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/area12/blaster.h"
#include "guest/area13/carried_kinds.h"
#include "guest/area17/blaster.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area/area_copies.h"

namespace blastertest {

using namespace psxhost;

struct BlasterCarrier {
    const char* module;
    uint32_t contact, blast_step, setup, blast_start, patrol, root;
    bool heading_cue;         // the state-1 step is area13's home patrol step
};
inline void PrintTo(const BlasterCarrier& c, std::ostream* os) { *os << c.module; }
inline const BlasterCarrier kArea12 = {"area12", area12::blaster_contact, area12::blaster_blast_step,
                                       area12::blaster_setup, area12::blaster_blast_start,
                                       area12::blaster_patrol, area12::blaster_root, false};
inline const BlasterCarrier kArea13 = {"area13", area13::blaster_contact, area13::blaster_blast_step,
                                       area13::blaster_setup, area13::blaster_blast_start,
                                       area13::home_patrol, area13::blaster_root, true};
inline const BlasterCarrier kArea17 = {"area17", area17::blaster_contact, area17::blaster_blast_step,
                                       area17::blaster_setup, area17::blaster_blast_start,
                                       area17::blaster_patrol, area17::blaster_root, false};
inline const BlasterCarrier kBlasterCarriers[] = {kArea12, kArea13, kArea17};

constexpr uint32_t kSetUp = 8, kNoSphere = 4;
constexpr int16_t kHomeX = -1200, kHomeZ = 3000;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerZ = gv_player + actor_rec::pos + 8;

class BlasterTest : public areatest::ModuleCarrierTest<BlasterCarrier> {
protected:
    void SetUp() override {
        ModuleCarrierTest::SetUp();
        anims = svc->anim_table({{10, 20}, {30, 40}, {50, 60}, {70, 77}});
    }
    const BlasterCarrier& c() const { return GetParam(); }
    // The actor in slot 0, set up unless `fresh`, at home with the aux point given.
    uint32_t place(uint8_t state = 1, bool fresh = false) {
        ActorService::Placement p;
        p.state = state;
        p.anim_table = anims;
        p.flags = fresh ? 0 : kSetUp;
        p.x = kHomeX;
        p.y = -50;
        p.z = kHomeZ;
        actor = svc->place(0, c().root, p);
        h.write16(actor + actor_rec::home, static_cast<uint16_t>(kHomeX));
        h.write16(actor + actor_rec::home + 4, static_cast<uint16_t>(kHomeZ));
        h.write16(actor + actor_rec::radius, 0x3C);
        h.write16(actor + actor_rec::hit_class, 0x201);
        h.write16(actor + actor_rec::hit_class_b, 0x8203);
        set_aux(-1190, -80, 3010);
        return actor;
    }
    void set_aux(int16_t x, int16_t y, int16_t z) {
        h.write16(actor + actor_rec::aux_point, static_cast<uint16_t>(x));
        h.write16(actor + actor_rec::aux_point + 2, static_cast<uint16_t>(y));
        h.write16(actor + actor_rec::aux_point + 4, static_cast<uint16_t>(z));
    }
    // The player `dx`, `dz` from home.
    void player_at(int32_t dx, int32_t dz) {
        h.write32(kPlayerX, static_cast<uint32_t>(kHomeX + dx));
        h.write32(kPlayerZ, static_cast<uint32_t>(kHomeZ + dz));
    }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    std::vector<int16_t> radii() const {
        std::vector<int16_t> v;
        for (const auto& s : svc->spheres) v.push_back(s.radius);
        return v;
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> v;
        for (const auto& k : svc->of(res_play_actor_sound)) v.push_back(k.args[1]);
        return v;
    }
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        svc->removed.clear();
        svc->stage->calls.clear();
        h.clear_records();
    }

    uint32_t anims = 0, actor = 0;
};

}  // namespace blastertest
