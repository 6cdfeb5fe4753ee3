// The fighters' test host for the glove passes of the per-frame update: fighter_fixture.h's
// host, records and sound-number tables, the gloves and hit points
// set apart (nothing touches until a test brings two points together), and stand-ins kept
// for routines region_main carries where the cases need answers of their own (pending_callees).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fighter_fixture.h"
#include "guest/region/hits.h"

namespace hits_test {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;

struct Vec {
    int32_t x = 0, y = 0, z = 0;
};

// The sound-number tables as fighter_fixture.h writes them.
using fighter_image::clash_sound;
using fighter_image::count_sound;
using fighter_image::follow_sound;

// The lengths as the game services compute them: the larger component times the length
// table's entry for 1024 x smaller / larger, >> 10.
inline int32_t length_2d(Host& h, int32_t x, int32_t y) {
    const int32_t M = std::max(std::abs(x), std::abs(y)), m = std::min(std::abs(x), std::abs(y));
    if (M == 0) return 0;
    const int32_t t = static_cast<int16_t>(h.read16(fighter_image::length_table + 2 * static_cast<uint32_t>(m * 1024 / M)));
    return (M * t) >> 10;
}

struct Pending {
    Vec recoil{0, 0, 0};            // what the punch push leaves in gv_recoil
    bool set_punch = false;         // the push overwrites the frame's punch values with these
    int32_t force = 0, damage = 0;
    psxhost::Recorded<Vec> push_vectors{"the vectors the punch pushes saw"};   // V as each push saw it
    // the frame's punch values as each push saw them
    psxhost::Recorded<int32_t> forces{"the forces the punch pushes saw"}, damages{"the damages the punch pushes saw"};
    uint32_t angle = 0;             // the direction routine's answer
};

// Stand-ins where the cases need answers the real routines cannot give. The lengths are the
// real routines'.
inline void pending_callees(Host& h, Pending& p) {
    // The computer opponent draws from the random generator: the cases count the update's own draws.
    h.stand_in_value(rg_cpu_step, 0, "computer opponent");
    // The motion and body geometry would rebuild from the pose the gloves and hit points the cases place.
    h.stand_in_value(rg_motion_entry, 0, "control and motion step");
    h.stand_in_value(rg_sway_pose, 0, "sway pose");
    h.stand_in_value(rg_body_placed, 0, "body placed");
    h.stand_in_value(rg_body_build, 0, "body built");
    h.stand_in_value(rg_body_points, 0, "body points");
    // The direction is the answer a case sets; the punch push leaves the recoil and punch values it sets.
    h.stand_in(rg_vec_angle, [&p](Host& g) { g.ret(p.angle); }, "vector angle");
    h.stand_in(rg_punch_push, [&p](Host& g) {
        const uint32_t v = g.arg(2), sp = g.reg(reg::sp);
        p.push_vectors.push_back({static_cast<int16_t>(g.read16(v)), static_cast<int16_t>(g.read16(v + 2)),
                                  static_cast<int16_t>(g.read16(v + 4))});
        p.forces.push_back(static_cast<int32_t>(g.read32(sp + 48)));
        p.damages.push_back(static_cast<int32_t>(g.read32(sp + 52)));
        if (p.set_punch) {
            g.write32(sp + 48, static_cast<uint32_t>(p.force));
            g.write32(sp + 52, static_cast<uint32_t>(p.damage));
        }
        g.write16(gv_recoil, static_cast<uint16_t>(p.recoil.x));
        g.write16(gv_recoil + 2, static_cast<uint16_t>(p.recoil.y));
        g.write16(gv_recoil + 4, static_cast<uint16_t>(p.recoil.z));
        g.ret(gv_recoil);
    }, "punch push");
    // The effect spawners draw from the random generator themselves; the cases count the
    // update's own draws, so the spawners only record their calls here.
    h.stand_in_value(rg_effect_small, 0, "small effect");
    h.stand_in_value(rg_effect_large, 0, "large effect");
}

class HitsHost : public FighterHost {
protected:
    Pending pending;

    void SetUp() override {
        FighterHost::SetUp();
        pending_callees(h, pending);
        h.write16(gv_region_seed, 0x2345);
        set_apart();
    }

    // The records as the set-up leaves them, the points apart, the round score 0.
    void reset(int16_t mode0 = 0, int16_t mode1 = 0) {
        fighter_image::write_records(h, mode0, mode1);
        set_apart();
        h.write16(gv_round_score, 0);
    }
    // Each point this frame and last frame at the same place, all far from each other.
    void set_apart() {
        hit_point(0, {-300, 0, -300});
        hit_point(1, {300, 0, 300});
        glove(0, 0, {-200, 0, -100});
        glove(0, 1, {-260, 0, -100});
        glove(1, 0, {200, 0, 100});
        glove(1, 1, {260, 0, 100});
    }
    void point(uint32_t addr, Vec now, Vec prev) {
        h.write16(addr, static_cast<uint16_t>(now.x));
        h.write16(addr + 2, static_cast<uint16_t>(now.y));
        h.write16(addr + 4, static_cast<uint16_t>(now.z));
        h.write16(addr + 8, static_cast<uint16_t>(prev.x));
        h.write16(addr + 10, static_cast<uint16_t>(prev.y));
        h.write16(addr + 12, static_cast<uint16_t>(prev.z));
    }
    void glove(uint32_t i, uint32_t k, Vec now) { glove(i, k, now, now); }
    void glove(uint32_t i, uint32_t k, Vec now, Vec prev) { point(player(i) + P::glove + 16 * k, now, prev); }
    void hit_point(uint32_t i, Vec now) { hit_point(i, now, now); }
    void hit_point(uint32_t i, Vec now, Vec prev) { point(player(i) + P::hit_point, now, prev); }

    void update() {
        h.clear_records();
        pending.push_vectors.clear();
        pending.forces.clear();
        pending.damages.clear();
        h.call(rg_players_update);
    }
    // The attract run's timed phase (scene word 0): the glove passes run, nobody is knocked down
    // (bit 0x200 clear) and nobody counted.
    void fight() { h.write16(gv_scene_flags, scene_bit::fight_open); }

    // Draws of the random generator made in the last update, in order.
    psxhost::Recorded<uint32_t> draws() const {
        psxhost::Recorded<uint32_t> v{"the random draws"};
        for (const CallRecord& c : h.calls_to(rg_rand_next)) v.push_back(c.v0);
        return v;
    }
    psxhost::Recorded<CallRecord> sounds() const { return h.calls_to(rg_sound_play_levels); }
    static int32_t s16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
    // A knock-down in the fight sets the victim's frame to 660 (gv_down_count), and the recovery
    // pass of the same update counts it once.
    static constexpr int32_t knocked_frame = 659;
};

}  // namespace hits_test
