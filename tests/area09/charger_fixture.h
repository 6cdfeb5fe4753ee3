// area09's charger in the reference host: the module loaded alone on the host's actor library,
// charger_state_table as the overlay's data holds it, an animation table of ten entries
// (animation n from frame 100 n to 100 n + 40), a route table and the two attached objects
// the set-up would make; the charger's own routines run for real.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area09/charger.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area09/kind_tables.h"
#include "tests/support/actor_fixture.h"

namespace area09test {

using namespace psxhost;
using namespace area09;

constexpr uint32_t kRoute = 0x801E0000;      // route table: 8-byte entries {s16 x, -, s16 z, -}
constexpr uint32_t kBodyObject = 0x801E1000; // attached objects: s16 x, y, z
constexpr uint32_t kHornObject = 0x801E1100;
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kFacingZ = actor_rec::work_vec + 4;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;

// One call of a routine that takes a point (three s16) by address, as it was at the call.
struct PointCall {
    uint32_t args[5] = {};            // a0-a3 and the stack word at sp+16
    int16_t x = 0, y = 0, z = 0;
    uint16_t pad = 0;                 // the halfword after z
};

class ChargerTest : public KindTest {
protected:
    // Records every call of `pc` with the point at argument `point_arg` (0 = a0, 1 = a1).
    void record_points(uint32_t pc, unsigned point_arg, std::vector<PointCall>* out) {
        h.stand_in(pc, [out, point_arg](Host& host) {
            PointCall c;
            for (unsigned i = 0; i < 5; ++i) c.args[i] = host.arg(i);
            const uint32_t p = host.arg(point_arg);
            c.x = static_cast<int16_t>(host.read16(p));
            c.y = static_cast<int16_t>(host.read16(p + 2));
            c.z = static_cast<int16_t>(host.read16(p + 4));
            c.pad = static_cast<uint16_t>(host.read16(p + 6));
            out->push_back(c);
            host.ret(0);
        }, "recorded");
    }

    void SetUp() override {
        load_with_actors("area09");
        write_charger_table(h);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 10; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
        actor = svc->place(0, charger_update, {.state = 1, .x = 1000, .y = -300, .z = 2000, .anim_table = anims});
        h.write32(actor + actor_rec::path, kRoute);
        h.write32(actor + actor_rec::attach, kBodyObject);
        h.write32(actor + actor_rec::attach_b, kHornObject);
        put_point(kBodyObject, 1100, -400, 2100);
        put_point(kHornObject, 1200, -500, 2200);
        set16(actor + actor_rec::work_vec, 4096);
        set16(actor + kFacingZ, 0);
    }

    void put_point(uint32_t at, int16_t x, int16_t y, int16_t z) {
        set16(at, x);
        set16(at + 2, y);
        set16(at + 4, z);
    }
    void route_point(unsigned n, int16_t x, int16_t z) {
        set16(kRoute + 8 * n, x);
        set16(kRoute + 8 * n + 4, z);
    }
    void set_state(uint8_t s, uint8_t a, uint16_t f) {
        h.write8(actor + actor_rec::state, s);
        set_anim(a, f);
    }
    // The set-up's mark: the update routine runs no set-up.
    void mark_set_up() { h.write32(actor + actor_rec::flags, h.read32(actor + actor_rec::flags) | 8u); }
    uint8_t hit_timer() { return h.read8(actor + actor_rec::hit_timer); }
    uint32_t burst_flag() { return h.read32(gv_burst_flag); }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    // The contact code res_actor_sphere_contact answers from now on.
    void contact_code(uint32_t code) { h.stand_in_value(res_actor_sphere_contact, code, "res_actor_sphere_contact"); }
    // Answers of the library's scripted routines.
    void area(uint32_t v0) { svc->otherwise[res_actor_test_area] = v0; }
    void in_view(uint32_t player, uint32_t other) {
        svc->otherwise[res_test_player_in_view] = player;
        svc->otherwise[res_test_other_in_view] = other;
    }
    // How often the guest called `pc`, and the arguments of its calls.
    psxhost::Recorded<uint32_t> args_of(uint32_t pc, unsigned i) const {
        psxhost::Recorded<uint32_t> v{"arguments " + std::to_string(i) + " of " + psxhost::selection_name("the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(i));
        return v;
    }
};

}  // namespace area09test
