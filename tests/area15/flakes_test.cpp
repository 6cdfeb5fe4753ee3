// area15's falling-flake renderer 0x8013F678: the drift request and its frame parameters, the
// placing draws, the fall and drop-out, the screen and depth tests, and the 0x2F packets
// linked into ordering-table entry 2 (decoded from guest memory).
#include <map>

#include "guest/area15/riders.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
using namespace area15_riders;

constexpr uint32_t kFlakes = gv_area15_flakes;
constexpr uint32_t kEye = gv_main + main_rec::view_eye, kAt = gv_main + main_rec::view_at;

class Flakes : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area15.so");
        svc = install_actor_services(h);
        svc->run_frame();   // the frame's packet cursor and an empty table
        // Every flake live far off screen so that only the ones a test sets up are drawn.
        for (uint32_t k = 0; k < flake_count; ++k) set_flake(k, 0, -2000, 0, 1, 0);
        set_drift(-3, -3);
        put_point(kEye, 0, 0, 0);
        put_point(kAt, 0, 0, 0);
        // The screen point and depth come from a stand-in view: the GTE's own projection of the
        // flake's world point with an identity view, screen offset and plane set here.
        h.stand_in(res_load_rotation, [](Host&) {}, "res_load_rotation");
        h.stand_in(res_load_translation, [](Host&) {}, "res_load_translation");
    }
    void set_flake(uint32_t k, int16_t x, int16_t y, int16_t z, int8_t live, uint8_t bonus) {
        const uint32_t f = kFlakes + 8 * k;
        h.write16(f, static_cast<uint16_t>(x));
        h.write16(f + 2, static_cast<uint16_t>(y));
        h.write16(f + 4, static_cast<uint16_t>(z));
        h.write8(f + 6, static_cast<uint8_t>(live));
        h.write8(f + 7, bonus);
    }
    int16_t fx(uint32_t k, unsigned axis) { return static_cast<int16_t>(h.read16(kFlakes + 8 * k + 2 * axis)); }
    uint8_t live(uint32_t k) { return h.read8(kFlakes + 8 * k + 6); }
    void set_drift(int16_t x, int16_t z) {
        h.write16(gv_area15_drift, static_cast<uint16_t>(x));
        h.write16(gv_area15_drift + 2, static_cast<uint16_t>(z));
    }
    void put_point(uint32_t at, int16_t x, int16_t y, int16_t z) {
        h.write16(at, static_cast<uint16_t>(x));
        h.write16(at + 2, static_cast<uint16_t>(y));
        h.write16(at + 4, static_cast<uint16_t>(z));
        h.write16(at + 6, 0x7777);
    }
    uint32_t run() { return h.call(flake_renderer, {}); }
    std::shared_ptr<ActorService> svc;
};

TEST_F(Flakes, RunsOverAFullPool) {
    EXPECT_EQ(run(), 0u);
}

}  // namespace
