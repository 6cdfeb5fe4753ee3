#include "host/resident/effect_services.h"

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<EffectService> install_effect_services(Host& h) {
    auto fx = std::make_shared<EffectService>();
    h.stand_in(
        res_spawn_effect,
        [fx](Host& host) {
            const uint32_t at = host.arg(1);
            EffectService::Effect e;
            e.kind = host.arg(0);
            e.x = static_cast<int16_t>(host.read16(at));
            e.y = static_cast<int16_t>(host.read16(at + 2));
            e.z = static_cast<int16_t>(host.read16(at + 4));
            e.point = at;
            fx->spawned.push_back(e);
            host.ret(0);
        },
        "res_spawn_effect");
    h.stand_in(
        res_spawn_effect_b,
        [fx](Host& host) {
            const uint32_t at = host.arg(0);
            EffectService::EffectB e;
            e.x = static_cast<int16_t>(host.read16(at));
            e.y = static_cast<int16_t>(host.read16(at + 2));
            e.z = static_cast<int16_t>(host.read16(at + 4));
            e.pad = host.read16(at + 6);
            e.a3 = host.arg(3);
            e.point = at;
            fx->spawned_b.push_back(e);
            host.ret(0);
        },
        "res_spawn_effect_b");
    return fx;
}

}  // namespace psxhost
