// area10's hover actor in the reference host: the module loaded alone on the host's actor
// library, area10_hover_state_table holding the five cases, an animation table of four entries
// (animation n from frame 100 n to 100 n + 40), a two-point route table, one actor in table
// entry 0 at (1000, -500, 2000) with its home there, and the player.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area10/hover.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area10/area10_fixture.h"
#include "tests/support/actor_fixture.h"

namespace hovertest {

using namespace psxhost;
using namespace area10;

using area10test::first_frame;
using area10test::last_frame;

constexpr uint32_t kSetUp = 1u << 3;
constexpr uint32_t kRoute = 0x801E0000;      // two route_point_rec
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;
constexpr uint32_t kHomeY = actor_rec::home + 2, kHomeZ = actor_rec::home + 4;
constexpr uint32_t kDirZ = actor_rec::work_vec + 4;
constexpr uint32_t kTargetZ = actor_rec::target + 4;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerY = kPlayerX + 4, kPlayerZ = kPlayerX + 8;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

// The route table at kRoute: point 0 (3000, -700, 2000), point 1 (-1000, -900, 2000).
inline void write_hover_route(Host& h) {
    const int16_t points[2][3] = {{3000, -700, 2000}, {-1000, -900, 2000}};
    for (unsigned n = 0; n < 2; ++n)
        for (unsigned k = 0; k < 3; ++k)
            h.write16(kRoute + route_point_rec::size * n + 2 * k, static_cast<uint16_t>(points[n][k]));
}
// The hover actor placed at (1000, -500, 2000) as its placement leaves it: spawn_param `mode`
// (0 target mode), the route table at kRoute, its home there, the placement distance 1400 at
// range_b and the direction +x.
inline void lay_hover(Host& h, uint32_t actor, uint16_t mode) {
    h.write16(actor + actor_rec::spawn_param, mode);
    h.write32(actor + actor_rec::path, kRoute);
    h.write16(actor + actor_rec::home, 1000);
    h.write16(actor + kHomeY, static_cast<uint16_t>(-500));
    h.write16(actor + kHomeZ, 2000);
    h.write16(actor + actor_rec::range_b, 1400);
    h.write16(actor + actor_rec::work_vec, 4096);
}

class HoverTest : public area10test::KindTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        area10test::write_hover_table(h);
        anims = area10test::four_anims(*svc);
        write_hover_route(h);
        place(1, kSetUp, 0);
    }
    // The actor in table entry 0 in `state` with `flags` and spawn_param `mode` (0 target mode),
    // at (1000, -500, 2000), its home there, the route table at kRoute.
    void place(uint8_t state, uint32_t flags, uint16_t mode) {
        place_kind(hover_root, state, flags, 1000, -500, 2000);
        lay_hover(h, actor, mode);
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerX, x, y, z); }
    void update() { h.call(hover_root, {actor}); }
    int16_t sin_of(int32_t a) { return static_cast<int16_t>(h.call(res_sin, {static_cast<uint32_t>(a)})); }
    int16_t cos_of(int32_t a) { return static_cast<int16_t>(h.call(res_cos, {static_cast<uint32_t>(a)})); }
    // Ground of class `cls` everywhere, the floor at `floor`.
    void ground(uint16_t cls, int16_t floor) {
        svc->ground_at = [cls](int32_t, int32_t, int32_t) {
            ActorService::Ground g;
            g.code = static_cast<uint16_t>(cls << 12);
            return g;
        };
        svc->otherwise[res_get_actor_floor] = static_cast<uint16_t>(floor);
    }
};

}  // namespace hovertest
