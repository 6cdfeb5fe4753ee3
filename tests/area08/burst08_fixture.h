// area08 (or a carrier of its code) loaded alone on the host's actor library, with one placed
// actor of the 20-state kind and recorders for the routines that take a point by address.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace burst08test {

using namespace psxhost;

// One call of a routine that takes a point (three s16) by address, as it was at the call.
struct PointCall {
    std::array<uint32_t, 5> args{};   // a0-a3 and the stack word at sp+16
    int16_t x = 0, y = 0, z = 0;
    uint16_t pad = 0;                 // the halfword after z
    std::array<int16_t, 3> fifth{};   // three s16 at the stack word (when it is an address)
};

class Burst08Test : public ActorTest {
protected:
    void SetUp() override { load_carrier("area08"); }
    void load_carrier(const std::string& name) {
        load_with_actors(name);
        // 20 entries: animation n runs from 100 n to 100 n + 40.
        std::vector<std::pair<uint16_t, uint16_t>> table;
        for (uint16_t n = 0; n < 20; ++n) table.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 40)});
        anims = svc->anim_table(table);
        actor = svc->place(2, area08::burst_step, {.state = 1, .x = 1000, .y = -300, .z = 2000, .anim_table = anims});
    }

    // Records every call of `pc` with the point at argument `point_arg` (0 = a0, 1 = a1),
    // answering v0.
    void record_points(uint32_t pc, unsigned point_arg, Recorded<PointCall>* out, uint32_t v0 = 0) {
        h.stand_in(pc, [out, point_arg, v0](Host& host) {
            PointCall c;
            for (unsigned i = 0; i < 5; ++i) c.args[i] = host.arg(i);
            const uint32_t p = host.arg(point_arg);
            c.x = static_cast<int16_t>(host.read16(p));
            c.y = static_cast<int16_t>(host.read16(p + 2));
            c.z = static_cast<int16_t>(host.read16(p + 4));
            c.pad = static_cast<uint16_t>(host.read16(p + 6));
            if (c.args[4] >= 0x80000000u && c.args[4] < 0x80200000u)
                for (unsigned k = 0; k < 3; ++k) c.fifth[k] = static_cast<int16_t>(host.read16(c.args[4] + 2 * k));
            out->push_back(c);
            host.ret(v0);
        }, "recorded");
    }

    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void set_anim(uint8_t n, uint16_t f) {
        h.write8(actor + actor_rec::anim, n);
        h.write16(actor + actor_rec::anim_frame, f);
    }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    uint16_t seed2() { return static_cast<uint16_t>(h.read16(gv_rand_seed2)); }
    // Runs `routine` with a0 = the actor and `more` as a1 onward; v0.
    uint32_t run(uint32_t routine, std::vector<uint32_t> more = {}) {
        std::vector<uint32_t> args{actor};
        args.insert(args.end(), more.begin(), more.end());
        return h.call(routine, args);
    }
};

}  // namespace burst08test
