// The resident effect spawner as the gameplay screens call it: every effect started is
// recorded with its kind and the point it was started at.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct EffectService {
    struct Effect {
        uint32_t kind = 0;
        int16_t x = 0, y = 0, z = 0;       // the three s16 at a1 as they were at the call
        uint32_t point = 0;                // a1: where the point lay (not compared by ==)
        bool operator==(const Effect& o) const { return kind == o.kind && x == o.x && y == o.y && z == o.z; }
    };
    Record<Effect> spawned{"effects spawned"};  // every res_spawn_effect call, in order
    // res_spawn_effect_b: the 8-byte point record at a0 as it was at the call, and a3.
    struct EffectB {
        int16_t x = 0, y = 0, z = 0;
        uint16_t pad = 0;                  // the record's fourth halfword
        uint32_t a3 = 0;
        uint32_t point = 0;                // a0: where the record lay (not compared by ==)
        bool operator==(const EffectB& o) const {
            return x == o.x && y == o.y && z == o.z && pad == o.pad && a3 == o.a3;
        }
    };
    Record<EffectB> spawned_b{"effects spawned (b)"};  // every res_spawn_effect_b call, in order
};

// Registers stand-ins for
//   res_spawn_effect    a0 = effect kind, a1 = address of s16 x, y, z: recorded (the kind,
//                       the point and a1 itself); v0 = 0
//   res_spawn_effect_b  a0 = address of an 8-byte point record (s16 x, y, z, a fourth
//                       halfword), a3 = the record's second word: recorded (the record, a3
//                       and a0); v0 = 0
std::shared_ptr<EffectService> install_effect_services(Host& h);

}  // namespace psxhost
