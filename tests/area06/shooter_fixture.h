// The shooter and its shots run with one carrier loaded alone (area06, or area08's copy 0x1374
// bytes higher with its own state table, shot records and shot model) and the host's actor
// library: the carrier's addresses, a placed shooter with an animation table, the overlay's
// state table written as the test chooses it, and the shot records' reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area06/shooter.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace a06test {
using namespace psxhost;

// One carrier of the shooter: its module, its code offset from area06's and its data.
struct Carrier {
    const char* module;
    uint32_t offset;
    uint32_t state_table, shots, shot_model;
    uint32_t dive_step, homeward;                 // the carried dive step and its state-4 entry
};
inline const Carrier kArea06{"area06", 0, area06::gv_shooter_state_table, area06::gv_shot_pool, area06::gv_shot_model,
                             area06::attack_step, area06::homeward_start};
inline const Carrier kArea08{"area08", 0x1374, 0x80141078, 0x801412E0, 0x80141380, 0x80140160, 0x8013FFD4};
inline std::string carrier_name(const ::testing::TestParamInfo<Carrier>& p) { return p.param.module; }

// The state table the tests choose: state s is served by word s - 1.
inline const uint32_t kHandlers[8] = {area06::shooter_wander, area06::shooter_watch,      area06::shooter_grow,
                                      area06::shooter_shoot,  area06::shooter_hold,       area06::shooter_shrink,
                                      area06::shooter_play_shoot, area06::shooter_play_withdraw};
enum : uint8_t { kWander = 1, kWatch = 2, kGrow = 3, kShoot = 4, kHold = 5, kShrink = 6, kPlayShoot = 7,
                 kPlayWithdraw = 8 };

// 1 when the player stands within `range` of the actor by the ground distance (x and z, no
// cone), else 0: how the runs over real frames answer the shooter's player tests.
inline uint32_t player_within(Host& h, uint32_t actor, uint32_t range) {
    const auto pos = [&h](uint32_t a, unsigned axis) {
        return static_cast<double>(static_cast<int32_t>(h.read32(a + actor_rec::pos + 4 * axis)));
    };
    const double dx = pos(gv_player, 0) - pos(actor, 0), dz = pos(gv_player, 2) - pos(actor, 2);
    return std::sqrt(dx * dx + dz * dz) <= range ? 1u : 0u;
}

class ShooterTest : public ActorTest, public ::testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        c = GetParam();
        load_with_actors(c.module);
        svc->stage->floor_height = [this](int32_t, int32_t, int32_t) { return floor; };
        for (uint32_t i = 0; i < 8; ++i) h.write32(c.state_table + 4 * i, at(kHandlers[i]));
        // 0 withdraw, 1 wander, 2 watch, 3 shoot, 4 alert, 5 reaction
        anims = svc->anim_table({{10, 14}, {20, 23}, {30, 33}, {40, 70}, {50, 53}, {60, 62}});
        actor = svc->place(3, at(area06::shooter_update), {.state = 0, .y = 1000, .anim_table = anims});
    }
    // An area06 address moved to the carrier.
    uint32_t at(uint32_t a06) const { return a06 + c.offset; }
    uint32_t run() { return h.call(at(area06::shooter_update), {actor}); }
    // The actor set up by one frame, then placed in state `s` with the records dropped.
    void set_up(uint8_t s) {
        run();
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    // The records dropped, the effects, model draws and unused scripted answers too.
    void forget() {
        ActorTest::forget();
        svc->answers.clear();
        svc->model_draws.clear();
        svc->effects->spawned.clear();
    }
    uint32_t slot(unsigned i) const { return c.shots + area06::shot_rec::size * i; }
    void shot(unsigned i, int16_t x, int16_t y, int16_t z, int16_t vx, int16_t vy, int16_t vz, int16_t age = 1,
              int16_t owner = 3) {
        const int16_t w[] = {x, y, z, vx, vy, vz, age, owner};
        for (unsigned k = 0; k < 8; ++k) h.write16(slot(i) + 2 * k, static_cast<uint16_t>(w[k]));
    }
    int16_t field(unsigned i, uint32_t off) { return static_cast<int16_t>(h.read16(slot(i) + off)); }
    int16_t age(unsigned i) { return field(i, area06::shot_rec::age); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void set_anim(uint8_t a, uint16_t f) {
        h.write8(actor + actor_rec::anim, a);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    int16_t shadow() { return get16(actor + actor_rec::shadow_size); }
    size_t effects_106() const { return svc->of(res_spawn_actor_effect).size(); }
    std::vector<EffectService::Effect> effects(uint32_t kind) const {
        std::vector<EffectService::Effect> v;
        for (const auto& e : svc->effects->spawned)
            if (e.kind == kind) v.push_back(e);
        return v;
    }

    Carrier c;
    int32_t floor = 30000;                        // far below every shot
};

}  // namespace a06test
