// What area09's runs over real frames stand in for the resident program, and the shot records
// they fill as the shot module's launcher does: written once for every run that needs it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "guest/area09/bomb.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"

namespace area09test {

// res_set_actor_velocity: the velocity at a1 capped at the limit a2 on each axis (the catcher's
// circling).
inline void stand_in_capped_velocity(psxhost::Host& h) {
    h.stand_in(res_set_actor_velocity, [](psxhost::Host& host) {
        const uint32_t v = host.arg(1);
        const int32_t limit = static_cast<int32_t>(host.arg(2));
        for (uint32_t k = 0; k < 3; ++k) {
            const int32_t c = static_cast<int16_t>(host.read16(v + 2 * k));
            host.write16(v + 2 * k, static_cast<uint16_t>(std::clamp(c, -limit, limit)));
        }
    }, "res_set_actor_velocity");
}

// res_move_actor_toward: the move toward the point a1..a3 as velocity, at most the step (the
// stack argument) per axis, applied by res_move_actor; arrived (v0 = 1, velocity 0) once the
// actor is there.
inline void stand_in_move_toward(psxhost::Host& h) {
    h.stand_in(res_move_actor_toward, [](psxhost::Host& host) {
        const uint32_t a = host.arg(0);
        const int32_t step = static_cast<int16_t>(host.arg(4) & 0xFFFF);
        bool there = true;
        for (uint32_t k = 0; k < 3; ++k) {
            const int32_t d = static_cast<int32_t>(host.arg(1 + k)) - static_cast<int32_t>(host.read32(a + actor_rec::pos + 4 * k));
            there = there && d == 0;
            host.write16(a + actor_rec::vel + 2 * k, static_cast<uint16_t>(std::clamp(d, -step, step)));
        }
        host.ret(there ? 1 : 0);
    }, "res_move_actor_toward");
}

// res_ease_camera_eye: the eye of the camera record a0 an eighth of the way to gv_sp_eye_goal
// a frame, on x and z.
inline void stand_in_eye_easing(psxhost::Host& h) {
    h.stand_in(res_ease_camera_eye, [](psxhost::Host& host) {
        const uint32_t c = host.arg(0);
        for (uint32_t k : {0u, 4u}) {
            const int32_t e = static_cast<int16_t>(host.read16(c + camera_rec::eye + k));
            const int32_t g = static_cast<int16_t>(host.read16(gv_sp_eye_goal + k));
            host.write16(c + camera_rec::eye + k, static_cast<uint16_t>(e + (g - e) / 8));
        }
    }, "res_ease_camera_eye");
}

// The root of a bomb thrower's host kind: its animation frame runs 0 .. 29 and round again.
inline void stand_in_cycling_host(psxhost::Host& h, uint32_t root) {
    h.stand_in(root, [](psxhost::Host& host) {
        const uint32_t a = host.arg(0);
        host.write16(a + actor_rec::anim_frame, (host.read16(a + actor_rec::anim_frame) + 1) % 30);
    }, "host_kind");
}

// res_patrol_actor_home: the roamer's patrol turns its heading by 4 a frame (modulo 4096),
// counted in `patrols` when given.
inline void stand_in_turning_patrol(psxhost::Host& h, unsigned* patrols = nullptr) {
    h.stand_in(res_patrol_actor_home, [patrols](psxhost::Host& host) {
        if (patrols) ++*patrols;
        const uint32_t at = host.arg(0) + actor_rec::heading;
        host.write16(at, (host.read16(at) + 4) & 0xFFF);
    }, "res_patrol_actor_home");
}

// Shot record i of the shot module.
constexpr uint32_t shot_record(unsigned i) { return area09::ov_shots + 20 * i; }
// As the launcher fills a free record: position, velocity, age 1, the owner's own index.
inline void launch_shot(psxhost::Host& h, unsigned i, uint8_t owner_index, int16_t x, int16_t y, int16_t vx,
                        int16_t vy) {
    const int16_t w[] = {x, y, 0, vx, vy, 0, 1, static_cast<int16_t>(owner_index)};
    for (unsigned k = 0; k < 8; ++k) h.write16(shot_record(i) + 2 * k, static_cast<uint16_t>(w[k]));
}
inline uint16_t shot_age(psxhost::Host& h, unsigned i) { return h.read16(shot_record(i) + 12); }
// The shot bursts' first effects (kind 0x108) at x.
inline size_t shot_bursts_at(const psxhost::ActorService& svc, int16_t x) {
    size_t n = 0;
    for (const auto& e : svc.effects->spawned) n += e.kind == 0x108 && e.x == x;
    return n;
}

}  // namespace area09test
