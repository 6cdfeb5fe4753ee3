// area13 loaded alone with the actor library, for its sally actor: the actor in table entry
// 1 with an animation table, a route record and the state table words the image holds.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area13/sally.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace a13test {

using namespace area13;

// Animations: 0 idle 10..13, 1 walk 20..25, 2 strike 30..34.
constexpr uint16_t kIdleFirst = 10, kWalkFirst = 20, kWalkLast = 25, kStrikeFirst = 30, kStrikeLast = 34;
constexpr uint32_t kRoute = 0x801C8000;

// The state table as the overlay's data image brings it: the block of state n at word n - 1.
inline void write_sally_state_table(psxhost::Host& h) {
    const uint32_t blocks[] = {a13_sally_wait, a13_sally_out, a13_sally_strike, a13_sally_back, a13_sally_rest};
    for (uint32_t i = 0; i < sally_state_count; ++i) h.write32(ov_sally_state_table + 4 * i, blocks[i]);
}

class SallyTest : public psxhost::HostTest {
protected:
    void SetUp() override {
        mod = &h.load(PSX_MODULE_DIR "/area13.so");
        svc = psxhost::install_actor_services(h);
        write_sally_state_table(h);
        anims = svc->anim_table({{kIdleFirst, 13}, {kWalkFirst, kWalkLast}, {kStrikeFirst, kStrikeLast}});
        a = psxhost::actor_slot(1);
        h.fill(a, actor_rec::size, 0);
        h.write32(a + actor_rec::anim_table, anims);
        h.write32(a + actor_rec::path, kRoute);
        h.write8(a + actor_rec::sound, 0xFF);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    // The route record: the target point and the facing point.
    void route(int16_t x, int16_t y, int16_t z, uint16_t fx, uint16_t fz) {
        set16(kRoute + 0, x);
        set16(kRoute + 2, y);
        set16(kRoute + 4, z);
        h.write16(kRoute + 8, fx);
        h.write16(kRoute + 12, fz);
    }
    // The actor past its set-up, in `state` with animation `anim` at `frame`.
    void ready(uint8_t state, uint8_t anim, uint16_t frame) {
        h.write32(a + actor_rec::flags, 0x8);
        h.write8(a + actor_rec::state, state);
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
        set16(a + actor_rec::radius, 80);
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    uint8_t anim() { return h.read8(a + actor_rec::anim); }
    uint16_t frame() { return h.read16(a + actor_rec::anim_frame); }
    uint32_t flags() { return h.read32(a + actor_rec::flags); }
    void run(uint32_t routine) {
        h.set_reg(psxhost::reg::s0, 0x5A0);
        h.call(routine, {a});
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }

    const psxhost::Module* mod = nullptr;
    std::shared_ptr<psxhost::ActorService> svc;
    uint32_t a = 0, anims = 0;
};

}  // namespace a13test
