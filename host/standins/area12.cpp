#include "host/standins/area12.h"

#include "guest/records.h"

namespace psxhost {

std::shared_ptr<HomeEffects> install_area12_home_effects(Host& h) {
    auto fx = std::make_shared<HomeEffects>();
    h.stand_in(
        kArea12HomeEffects,
        [fx](Host& host) {
            HomeEffectCall c;
            c.actor = host.arg(0);
            c.variant = host.arg(1);
            c.frame_count = host.guest_read(gv_main + main_rec::frame_count, 4);
            c.x = static_cast<int16_t>(host.guest_read(c.actor + actor_rec::home, 2));
            c.y = static_cast<int16_t>(host.guest_read(c.actor + actor_rec::home + 2, 2));
            c.z = static_cast<int16_t>(host.guest_read(c.actor + actor_rec::home + 4, 2));
            fx->calls.push_back(c);
            host.ret(0);
        },
        "area12 home effects");
    return fx;
}

}  // namespace psxhost
