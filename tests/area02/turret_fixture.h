// The pop-up turret loaded with one of its carriers alone (area02, or area12 with its copy
// 0x1928 bytes lower, whose home-point effects the host stands in for), the host's actor
// library installed, the carrier's state table laid out in its overlay data and an animation
// table of five entries. Unless a test asks for the
// real ones, the actor library's routines the turret calls (model slots, shot pool, launch,
// front sphere, burst) are recording stand-ins, so that a test sees exactly what was handed
// over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/area02/shots.h"
#include "guest/area02/turret.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/standins/area12.h"
#include "host/testing/psxhost_gtest.h"

namespace turrettest {

using namespace psxhost;

struct Carrier {
    const char* module;
    uint32_t shift;            // area02's address of a turret routine less this
    uint32_t models;           // the four extra model records
    uint32_t state_table;
    uint32_t slot_setup, slot_draw, pool_start, launch, front_sphere, burst;
};
inline const Carrier kArea02 = {"area02",   0,          gv_extra_models, gv_turret_state_table,
                                0x8013F4B0, 0x8013F550, 0x8013FD48,      0x8013F630,
                                0x80140578, 0x80140670};
inline const Carrier kArea12 = {"area12",   0x1928,     0x80141788, 0x80141370, 0x8013D37C,
                                0x8013D41C, 0x8013DC14, 0x8013D4FC, 0x8013EC50, 0x8013ED48};
inline const Carrier kCarriers[] = {kArea02, kArea12};

constexpr uint32_t kStateCases[6] = {turret_case_lowered_or_rising, turret_case_watching, turret_case_firing,
                                     turret_case_recoiling, turret_case_falling, turret_case_wreck};
constexpr uint32_t kAttach = 0x801E0000;   // the attached object of a placed turret
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kPlayerY = kPlayerX + 4;
constexpr uint32_t kPlayerZ = kPlayerX + 8;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class TurretTest : public HostTest {
protected:
    // Animation n: first frame 100 n + 1, last frame 100 n + 40 (n = 0..4).
    static constexpr uint16_t first(unsigned n) { return static_cast<uint16_t>(100 * n + 1); }
    static constexpr uint16_t last(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

    // Loads the carrier alone; `library` keeps the actor library's routines as the module
    // holds them.
    void load(const Carrier& c, bool library = false) {
        carrier = c;
        h.load(std::string(PSX_MODULE_DIR) + "/" + c.module + ".so");
        svc = install_actor_services(h);
        for (unsigned i = 0; i < 6; ++i) h.write32(c.state_table + 4 * i, at(kStateCases[i]));
        std::vector<std::pair<uint16_t, uint16_t>> anims;
        for (unsigned n = 0; n < 5; ++n) anims.push_back({first(n), last(n)});
        anims_ = svc->anim_table(anims);
        if (!library) {
            for (uint32_t pc : {c.slot_setup, c.slot_draw, c.pool_start, c.launch, c.front_sphere, c.burst})
                h.stand_in_value(pc, 0, "library " + hex8(pc));
        }
        if (c.shift != 0) home_fx = install_area12_home_effects(h);   // guest code in area12
    }
    // area02's address of a turret routine or case, in the loaded carrier.
    uint32_t at(uint32_t area02_address) const { return area02_address - carrier.shift; }

    // A turret in table entry `slot`, set up already (flags bit 3 plus `flags`), in `state`
    // with animation `anim` at `frame`, five hits, its attached object at kAttach.
    uint32_t turret(uint8_t state, uint32_t flags = 0, uint8_t anim = 0, uint16_t frame = 0, unsigned slot = 0) {
        uint32_t a = svc->place(slot, at(turret_root), {.state = state, .anim_table = anims_, .flags = 8 | flags});
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
        h.write8(a + actor_rec::hit_timer, 5);
        h.write8(a + actor_rec::sound, 0xFF);
        h.write32(a + actor_rec::attach, kAttach);
        return a;
    }
    void set_pos(uint32_t a, int32_t x, int32_t y, int32_t z) {
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
    int32_t pos_y(uint32_t a) { return static_cast<int32_t>(h.read32(a + actor_rec::pos + 4)); }
    int16_t home_y(uint32_t a) { return static_cast<int16_t>(h.read16(a + actor_rec::home + 2)); }
    // The sound ids of the res_play_actor_sound calls so far.
    psxhost::Recorded<uint32_t> sounds() const {
        psxhost::Recorded<uint32_t> s{"the sounds played"};
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    // Argument i of every call the host recorded into pc.
    psxhost::Recorded<uint32_t> args(uint32_t pc, unsigned i) const { return args_of(pc, i); }
    // Makes the next hit test count: link kind 0xB with body 3 of class 0x0801, player near.
    void counted_contact(uint32_t a) {
        h.write32(a + actor_rec::link, 0xB0000003);
        svc->stage->body_class[3] = 0x0801;
        svc->otherwise[res_test_player_near] = 1;
    }

    Carrier carrier = kArea02;
    std::shared_ptr<ActorService> svc;
    std::shared_ptr<HomeEffects> home_fx;   // area12's home-point effects
    uint32_t anims_ = 0;
};

}  // namespace turrettest
