// area16 loaded alone with the actor library, for its main actor: the actor in table entry 0
// with an animation table and a route, and the overlay's data words its image brings (the
// state table, the push case table).
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace a16test {

using namespace area16;
using psxhost::Host;

// Animation n runs from 100 n to 100 n + 20, animation 1 over 110..125.
inline uint16_t first_of(unsigned n) { return n == 1 ? 110 : static_cast<uint16_t>(100 * n); }
inline uint16_t last_of(unsigned n) { return n == 1 ? 125 : static_cast<uint16_t>(100 * n + 20); }
constexpr uint32_t kRoute = 0x801C8000;

// The overlay's data words as its image holds them: state n's block at word n - 1 of
// ov16_state_table, push case c's block at word c of ov16_push_case_table.
inline void write_image_tables(Host& h) {
    const uint32_t states[] = {a16_wait,      a16_rise,    a16_settle,  a16_launch, a16_prepare,
                               a16_leg_start, a16_gliding, a16_braking, a16_hurt,   a16_dying};
    for (uint32_t i = 0; i < a16_state_count; ++i) h.write32(ov16_state_table + 4 * i, states[i]);
    const uint32_t cases[] = {a16_push_px, a16_push_nx, a16_push_pz, a16_push_nz, a16_push_away};
    for (uint32_t i = 0; i < 5; ++i) h.write32(ov16_push_case_table + 4 * i, cases[i]);
}

class HoverTest : public psxhost::ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area16");
        write_image_tables(h);
        std::vector<std::pair<uint16_t, uint16_t>> entries;
        for (unsigned n = 0; n < 12; ++n) entries.push_back({first_of(n), last_of(n)});
        anims = svc->anim_table(entries);
        actor = psxhost::actor_slot(0);
        h.fill(actor, actor_rec::size, 0);
        h.write32(actor + actor_rec::anim_table, anims);
        h.write32(actor + actor_rec::path, kRoute);
        h.write8(actor + actor_rec::sound, 0xFF);
    }
    // The actor past its set-up, in `st` with animation `anim` at `frame`, hits left `hits`.
    void ready(uint8_t st, uint8_t anim, uint16_t frame, uint8_t hits = a16_hits) {
        h.write32(actor + actor_rec::flags, 0x8);
        h.write8(actor + actor_rec::state, st);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        h.write8(actor + actor_rec::hit_timer, hits);
        set16(actor + actor_rec::radius, 300);
    }
    // Route point i.
    void route_point(unsigned i, int16_t x, int16_t y, int16_t z) {
        set16(kRoute + 8 * i, x);
        set16(kRoute + 8 * i + 2, y);
        set16(kRoute + 8 * i + 4, z);
    }
    void set_player(int32_t x, int32_t y, int32_t z) { put3(gv_player + actor_rec::pos, x, y, z); }
    // Model point entry k's position.
    void model_point(unsigned k, int16_t x, int16_t y, int16_t z) {
        const uint32_t e = ov16_model_points + ov16_model_point_size * k;
        set16(e, x);
        set16(e + 2, y);
        set16(e + 4, z);
    }
    // Runs `routine` with a0 = the actor (and a1) and checks that s0 and sp come back.
    uint32_t run(uint32_t routine, std::vector<uint32_t> more = {}) {
        std::vector<uint32_t> args{actor};
        args.insert(args.end(), more.begin(), more.end());
        h.set_reg(psxhost::reg::s0, 0x5A0);
        h.set_reg(psxhost::reg::s1, 0x5A1);
        const uint32_t v0 = h.call(routine, args);
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A0u);
        EXPECT_EQ(h.reg(psxhost::reg::s1), 0x5A1u);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
        return v0;
    }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    // The guest calls made into module routines or stand-ins, by pc.
    psxhost::Recorded<uint32_t> seq() const { return h.call_sequence(); }
};

}  // namespace a16test
