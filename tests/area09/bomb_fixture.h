// area09 loaded alone on the host's actor library with a bomb's three actors in the table: the
// thrower's host (entry 0), the thrower (entry 1, its +0xCA naming the host) with its attached
// hold-point record, and a bomb (entry 2, its +0xCA naming the thrower). What the bomb and
// thrower tests share.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area09/bomb.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"

namespace a09test {

constexpr uint32_t kHoldRecord = 0x801C6000;   // the thrower's +0x74 record: s16 hold point
constexpr uint32_t kMarkerRecord = 0x801C6040; // the thrower's +0x78 record: s16 marker base
constexpr uint32_t kHostRoot = 0x80170000;     // the host's own kind: a stand-in that does nothing

class BombTest : public psxhost::ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area09");
        h.stand_in(kHostRoot, [](psxhost::Host&) {}, "host_kind");
        anims = svc->anim_table({{5, 9}, {10, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}, {60, 69}, {70, 79},
                                 {80, 89}, {90, 99}});
        host = svc->place(0, kHostRoot, {.state = 1});
        h.write8(host + actor_rec::hit_timer, 3);
        thrower = svc->place(1, 0, {.state = 1, .anim_table = anims});
        h.write8(thrower + actor_rec::offset_ca, 0);
        h.write32(thrower + actor_rec::attach, kHoldRecord);
        h.write32(thrower + actor_rec::attach_b, kMarkerRecord);
        hold_point(1000, -400, 2000);
        actor = svc->place(2, 0, {.state = 1, .anim_table = anims});
        h.write8(actor + actor_rec::offset_ca, 1);
    }
    void hold_point(int16_t x, int16_t y, int16_t z) {
        set16(kHoldRecord, x);
        set16(kHoldRecord + 2, y);
        set16(kHoldRecord + 4, z);
    }
    // The thrower's direction words (work_vec x at +0x60, z at +0x64).
    void direction(int16_t x, int16_t z) {
        set16(thrower + actor_rec::work_vec, x);
        set16(thrower + actor_rec::work_vec + 4, z);
    }
    // The bomb as its set-up leaves it (flags bit 3 set), held with `count` left.
    void set_up_bomb(uint8_t state, uint8_t count) {
        h.write32(actor + actor_rec::flags, 8);
        h.write8(actor + actor_rec::state, state);
        h.write8(actor + actor_rec::hit_count, count);
    }
    void frame() { h.call(area09::bomb_update, {actor}); }
    std::vector<psxhost::EffectService::Effect> effects(uint32_t kind) const {
        std::vector<psxhost::EffectService::Effect> v;
        for (const auto& e : svc->effects->spawned)
            if (e.kind == kind) v.push_back(e);
        return v;
    }
    void forget() {
        ActorTest::forget();
        svc->effects->spawned.clear();
        svc->removed.clear();
    }
    uint32_t flag_word() { return h.read32(area09::gv_front_body_hit); }

    uint32_t host = 0, thrower = 0;
};

}  // namespace a09test
