// area15 loaded alone with the actor library, for its actor A: the actor in table entry 2 with
// an animation table, its two attached objects and its carried body live, as its set-up leaves
// them.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area15/actor_a.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace a15test {

using namespace area15;

// Animations: 0 walk 10..40, 1 a long one 50..200, 2 strike 100..180.
constexpr uint16_t kWalkFirst = 10, kWalkLast = 40, kLongFirst = 50, kLongLast = 200;
constexpr uint16_t kStrikeFirst = 100, kStrikeLast = 180;
constexpr unsigned kSlot = 2;
constexpr uint32_t kObjectA = 0x801C9000, kObjectB = 0x801C9040;   // the attached objects

class ActorATest : public psxhost::ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area15");
        anims = svc->anim_table({{kWalkFirst, kWalkLast}, {kLongFirst, kLongLast}, {kStrikeFirst, kStrikeLast}});
        actor = psxhost::actor_slot(kSlot);
        h.fill(actor, actor_rec::size, 0);
        h.write32(actor + actor_rec::anim_table, anims);
        h.write8(actor + actor_rec::index, kSlot);
    }
    // The actor past its set-up, in `state` with animation `anim` at `frame`, its objects
    // attached and its body live.
    void ready(uint8_t state, uint8_t anim, uint16_t frame) {
        h.write32(actor + actor_rec::flags, 0x8);
        h.write8(actor + actor_rec::state, state);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        h.write8(actor + actor_rec::hit_timer, a15_hit_timer);
        set16(actor + actor_rec::radius, a15_radius);
        h.write32(actor + actor_rec::attach, kObjectA);
        h.write32(actor + actor_rec::attach_b, kObjectB);
        h.write32(gv_area15_body_live, 1);
    }
    void object(uint32_t at, int16_t x, int16_t y, int16_t z) {
        set16(at, x);
        set16(at + 2, y);
        set16(at + 4, z);
    }
    // The resident collision pass's link word on the carried body: a contact of `kind` with
    // body `id`, answered by res_find_body with `toucher`.
    void body_contact(uint32_t kind, uint32_t id = 0x21, uint32_t toucher = 0x801C9100) {
        svc->stage->set_link(h, gv_area15_body, kind, id, toucher);
    }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    psxhost::Recorded<uint32_t> models() const { return args(res_set_object_model, 1); }
    // Runs `routine` on the actor, checking that s0, s1 and sp come back as they were.
    void run(uint32_t routine) {
        h.set_reg(psxhost::reg::s0, 0x5A0);
        h.set_reg(psxhost::reg::s1, 0x5A1);
        h.call(routine, {actor});
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0x5A1u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    }
};

}  // namespace a15test
