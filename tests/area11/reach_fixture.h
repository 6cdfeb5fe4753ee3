// area11 loaded alone on the host's actor library, with one large actor placed: its animation
// table (entry n from frame 1000 + 200 n to 1150 + 200 n), its two attached objects and the
// player's position, for the tests of the reach, action and helper routines.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area11/reach.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace area11test {

using namespace psxhost;
using namespace area11;

constexpr uint32_t kLargeRoot = 0x8013F4F4;
constexpr uint32_t kFirstObject = 0x801E0000;     // attach_rec of +0x74
constexpr uint32_t kSecondObject = 0x801E0040;    // attach_rec of +0x78
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kLevels = 0x800E54DC;          // the two s16 input levels of the level test
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

inline uint16_t first_frame(unsigned anim) { return static_cast<uint16_t>(1000 + 200 * anim); }
inline uint16_t last_frame(unsigned anim) { return static_cast<uint16_t>(1150 + 200 * anim); }

class LargeActorTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area11");
        std::vector<std::pair<uint16_t, uint16_t>> entries;
        for (unsigned n = 0; n <= 10; ++n) entries.emplace_back(first_frame(n), last_frame(n));
        anims = svc->anim_table(entries);
        actor = svc->place(0, kLargeRoot, {.state = 1, .x = 4000, .y = -600, .z = -2000, .anim_table = anims, .flags = 8});
        h.write32(actor + actor_rec::attach, kFirstObject);
        h.write32(actor + actor_rec::attach_b, kSecondObject);
        set_object(kFirstObject, 0, 0, 0);
        set_object(kSecondObject, 0, 0, 0);
        h.write8(actor + actor_rec::sound, 0xFF);
    }
    void set_object(uint32_t rec, int16_t x, int16_t y, int16_t z) {
        set16(rec + attach_rec::point, x);
        set16(rec + attach_rec::point + 2, y);
        set16(rec + attach_rec::point + 4, z);
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(kPlayerPos, x, y, z); }
    void set_anim(unsigned anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, static_cast<uint8_t>(anim));
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    // Three s16 from `at` on.
    std::vector<int16_t> halves(uint32_t at) { return {s16(at), s16(at + 2), s16(at + 4)}; }
    // Every record so far dropped: the library's, its stage and effect groups' and the host's.
    void forget_all() {
        forget();
        svc->stage->calls.clear();
        svc->effects->spawned.clear();
    }
    // The actor's sphere body touches something (res_actor_sphere_contact answers 6).
    void touching(uint32_t body) {
        h.write32(actor + actor_rec::sphere, body);
        svc->touching = {body};
    }
};

}  // namespace area11test
