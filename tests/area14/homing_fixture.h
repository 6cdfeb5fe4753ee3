// area14 loaded alone with the actor library, for its camera, its chaser actor and its
// satellites: the chaser in table entry 1 with an animation table, the satellites' records
// laid out as the owner's set-up and growth leave them, and an owner actor to circle.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace a14test {

using namespace area14;
namespace sat = area14::a14_satellite_rec;

constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kPlayerY = kPlayerX + 4;
constexpr uint32_t kPlayerZ = kPlayerX + 8;
// Guest data of the satellites the fixture lays out: one matrix and one model block each.
constexpr uint32_t kSatMatrices = 0x801C6000;         // 32 bytes a slot
constexpr uint32_t kSatModels = 0x801C6100;           // 0x400 bytes a slot (the point at +0x2F0)

inline uint32_t satellite(unsigned i) { return a14_satellites + sat::size * i; }

class HomingTest : public psxhost::ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area14");
        // Chaser animations: 0 hover 10..13, 1 chase 20..25.
        anims = svc->anim_table({{10, 13}, {20, 25}});
        // Satellite animations: 0 orbit 30..33, 1 flight 40..44.
        sat_anims = svc->anim_table({{30, 33}, {40, 44}});
    }

    // The chaser in table entry 1, past its set-up unless `fresh`.
    uint32_t place_chaser(uint8_t state, int32_t x, int32_t y, int32_t z, bool fresh = false) {
        psxhost::ActorService::Placement p;
        p.state = state;
        p.x = x;
        p.y = y;
        p.z = z;
        p.anim_table = anims;
        p.flags = fresh ? 0u : chaser_flag_setup;
        actor = svc->place(1, chaser_root, p);
        h.write8(actor + actor_rec::sound, 0xFF);
        set16(actor + actor_rec::radius, chaser_radius);
        set16(actor + actor_rec::turn_rate, chaser_turn_rate);
        return actor;
    }
    void player_at(int32_t x, int32_t y, int32_t z) { put3(kPlayerX, x, y, z); }
    void link(uint32_t rec, uint32_t kind) { h.write32(rec + actor_rec::link, kind << 28); }

    // Slot i as the owner's growth leaves it: stage, state, timer, looping sound none, the
    // body linked when full grown, its matrix and model block, animation 0 at its first frame.
    uint32_t grow(unsigned i, uint8_t stage, uint8_t state = sat_orbit, uint8_t timer = 0) {
        const uint32_t r = satellite(i);
        h.fill(r, sat::size, 0);
        h.write8(r + sat::index, static_cast<uint8_t>(i));
        h.write8(r + sat::stage, stage);
        h.write8(r + sat::state, state);
        h.write8(r + sat::timer, timer);
        h.write8(r + sat::sound, 0xFF);
        h.write8(r + sat::body_linked, stage == 5 ? 1 : 0);
        h.write32(r + sat::anim_table, sat_anims);
        h.write16(r + sat::anim_frame, 30);
        h.write32(r + sat::matrix, kSatMatrices + 32 * i);
        h.write32(r + sat::model, kSatModels + 0x400 * i);
        set16(r + sat::dir, 4096);
        return r;
    }
    void set_count(uint32_t n) { h.write32(a14_satellite_count, n); }

    uint32_t sat_anims = 0;
};

}  // namespace a14test
