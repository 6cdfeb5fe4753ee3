#include "host/resident/stage4_services.h"

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<Stage4Service> install_stage4_services(Host& h) {
    auto s = std::make_shared<Stage4Service>();
    h.stand_in(
        res_draw_ring_effect,
        [s](Host& host) {
            Stage4Service::RingDraw d;
            d.record = host.arg(0);
            for (uint32_t i = 0; i < d.bytes.size(); ++i) d.bytes[i] = static_cast<uint8_t>(host.read8(d.record + i));
            s->ring_draws.push_back(d);
            host.ret(0);
        },
        "res_draw_ring_effect");
    h.stand_in(
        res_play_sound_at,
        [s](Host& host) {
            const uint32_t p = host.arg(1);
            s->sounds_at.push_back({host.arg(0), p, static_cast<int16_t>(host.read16(p)),
                                    static_cast<int16_t>(host.read16(p + 2)), static_cast<int16_t>(host.read16(p + 4))});
            host.ret(0);
        },
        "res_play_sound_at");
    return s;
}

}  // namespace psxhost
