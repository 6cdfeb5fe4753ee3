// area10's hover actor in the reference host: the module loaded alone on the host's actor
// library, hover_state_table holding the five cases, an animation table of four entries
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
#include "tests/support/actor_fixture.h"

namespace hovertest {

using namespace psxhost;
using namespace area10;

constexpr uint32_t kHoverTable[5] = {hover_roam_case, hover_lunge_case, hover_charge_case, hover_coast_case,
                                     hover_recoil_case};

constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

constexpr uint32_t kSetUp = 1u << 3;
constexpr uint32_t kRoute = 0x801E0000;      // two route_point_rec
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;
constexpr uint32_t kHomeY = actor_rec::home + 2, kHomeZ = actor_rec::home + 4;
constexpr uint32_t kDirZ = actor_rec::work_vec + 4;
constexpr uint32_t kTargetZ = actor_rec::target + 4;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerY = kPlayerX + 4, kPlayerZ = kPlayerX + 8;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class HoverTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area10");
        for (uint32_t i = 0; i < 5; ++i) h.write32(hover_state_table + 4 * i, kHoverTable[i]);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 4; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
        route_point(0, 3000, -700, 2000);
        route_point(1, -1000, -900, 2000);
        place(1, kSetUp, 0);
    }
    void route_point(unsigned n, int16_t x, int16_t y, int16_t z) {
        set16(kRoute + route_point_rec::size * n + route_point_rec::x, x);
        set16(kRoute + route_point_rec::size * n + route_point_rec::y, y);
        set16(kRoute + route_point_rec::size * n + route_point_rec::z, z);
    }
    // The actor in table entry 0 in `state` with `flags` and spawn_param `mode` (0 target mode),
    // at (1000, -500, 2000), its home there, the route table at kRoute.
    void place(uint8_t state, uint32_t flags, uint16_t mode) {
        ActorService::Placement p;
        p.state = state;
        p.x = 1000;
        p.y = -500;
        p.z = 2000;
        p.anim_table = anims;
        p.flags = flags;
        svc->answers.clear();   // nothing scripted left over from an earlier case
        svc->otherwise.clear();
        actor = svc->place(0, hover_root, p);
        h.write16(actor + actor_rec::spawn_param, mode);
        h.write32(actor + actor_rec::path, kRoute);
        set16(actor + actor_rec::home, 1000);
        set16(actor + kHomeY, -500);
        set16(actor + kHomeZ, 2000);
        set16(actor + actor_rec::range_b, 1400);
        set16(actor + actor_rec::work_vec, 4096);
    }
    void set_anim(uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerX, x, y, z); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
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
