// area11 loaded alone on the host's actor library with one large actor placed, its two
// attached objects and the player's position: the fixtures of the kind's tests. LargeTest
// places the actor as the root's tests want it (the kind's animation table kLargeAnims, at
// its home, hit_timer 20); LargeActorTest as the reach, action and helper tests want it (entry
// n from frame 1000 + 200 n to 1150 + 200 n, state 1).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area11/large_root.h"
#include "guest/area11/reach.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"

namespace area11test {

using namespace psxhost;
using namespace area11;

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kPlayerY = kPlayerPos + 4;
constexpr uint32_t kFirstObject = 0x801E0000;     // attach_rec of +0x74
constexpr uint32_t kSecondObject = 0x801E0040;    // attach_rec of +0x78
constexpr uint32_t kLevels = 0x800E54DC;          // the two s16 input levels of the level test
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

// The kind's animations {first, last}, 0 .. 10.
inline const std::vector<std::pair<uint16_t, uint16_t>> kLargeAnims = {
    {0, 20}, {30, 50}, {60, 80}, {90, 190}, {150, 170}, {180, 200},
    {210, 260}, {270, 290}, {300, 320}, {330, 350}, {400, 470}};
inline uint16_t first_of(unsigned anim) { return kLargeAnims[anim].first; }
inline uint16_t last_of(unsigned anim) { return kLargeAnims[anim].second; }

// The state table as the overlay's data image brings it: the case of state n at word n - 1.
constexpr uint32_t kStateCases[13] = {0x8013F7C0, 0x8013F8F4, 0x8013F95C, 0x8013F9C0, 0x8013F814, 0x8013F868, 0x8013F8B4,
                                      0x8013F680, 0x8013F70C, 0x8013F780, 0x8013F804, 0x8013F5B4, 0x8013F650};

// Runs guest code from return point `pc` as the host re-enters a routine after one of its
// calls: the routine's 24-byte frame below the stack top (ra the sentinel at sp + `ra_at`, the
// word 0x5A5A at sp+16 unless ra is there), s0 = `s0` and v0 = `v0` (the call's answer).
inline void run_from_return_point(Host& h, uint32_t pc, uint32_t s0, uint32_t v0 = 0, uint32_t ra_at = 20) {
    constexpr uint32_t frame = kDefaultStackTop - 24;
    h.set_stack_top(frame);
    if (ra_at != 16) h.write32(frame + 16, 0x5A5A);
    h.write32(frame + ra_at, kReturnSentinel);
    h.set_reg(reg::s0, s0);
    h.set_reg(reg::v0, v0);
    h.call(pc);
    h.set_stack_top(kDefaultStackTop);
}

// What both fixtures share: the actor's animation, its attached objects, the player, and the
// records.
class LargeBase : public ActorTest {
protected:
    // The actor placed in table slot `slot` at (x, y, z) with the animation table `table`, its
    // attached objects at kFirstObject and kSecondObject, no looping sound.
    void place_large(unsigned slot, const std::vector<std::pair<uint16_t, uint16_t>>& table, int32_t x, int32_t y,
                     int32_t z) {
        load_with_actors("area11");
        anims = svc->anim_table(table);
        actor = svc->place(slot, large_update, {.state = large_idle, .x = x, .y = y, .z = z, .anim_table = anims,
                                                .flags = 8});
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
    uint8_t timer() { return h.read8(actor + actor_rec::hit_count); }
    // Three s16 from `at` on.
    std::vector<int16_t> halves(uint32_t at) { return {s16(at), s16(at + 2), s16(at + 4)}; }
    // The guest calls made, in order, of the routines in `of`.
    psxhost::Recorded<uint32_t> calls_among(const std::vector<uint32_t>& of) const {
        psxhost::Recorded<uint32_t> v{"the calls among those watched"};
        for (uint32_t c : h.call_sequence())
            if (std::find(of.begin(), of.end(), c) != of.end()) v.push_back(c);
        return v;
    }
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

class LargeTest : public LargeBase {
protected:
    void SetUp() override {
        place_large(2, kLargeAnims, 1000, -200, -3000);
        set16(actor + actor_rec::home, 1000);
        set16(actor + actor_rec::home + 2, -200);
        set16(actor + actor_rec::home + 4, -3000);
        h.write8(actor + actor_rec::hit_timer, 20);
        h.write32(gv_main + main_rec::frame_count, 1);   // no sparks of the breaking state (frames of 5, 17)
        for (unsigned i = 0; i < large_state_count; ++i) h.write32(large_state_table + 4 * i, kStateCases[i]);
    }
    // The actor in state `st` with animation `anim` at frame `frame`.
    void put(uint8_t st, uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::state, st);
        set_anim(anim, frame);
    }
    // One call of the update routine, the records of the last one dropped first.
    void update() {
        forget();
        h.call(large_update, {actor});
    }
    // The same for the actor, the records of the last call dropped first.
    void resume(uint32_t pc, uint32_t v0 = 0, uint32_t ra_at = 20) {
        forget();
        run_from_return_point(h, pc, actor, v0, ra_at);
    }
    // Each pc entered as the host re-enters it after a call (resume): accepted (no bad entry),
    // traced under its own address, and run to the routine's return with the frame released.
    void expect_entries_run(const std::vector<uint32_t>& pcs, uint32_t ra_at = 20) {
        for (uint32_t pc : pcs) {
            SCOPED_TRACE(hex8(pc));
            resume(pc, 0, ra_at);
            ASSERT_FALSE(h.entries().empty());
            EXPECT_EQ(h.entries().front(), pc);
            EXPECT_TRUE(h.bad_entries().empty());
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
    }
};

inline uint16_t first_frame(unsigned anim) { return static_cast<uint16_t>(1000 + 200 * anim); }
inline uint16_t last_frame(unsigned anim) { return static_cast<uint16_t>(1150 + 200 * anim); }

class LargeActorTest : public LargeBase {
protected:
    void SetUp() override {
        std::vector<std::pair<uint16_t, uint16_t>> entries;
        for (unsigned n = 0; n <= 10; ++n) entries.emplace_back(first_frame(n), last_frame(n));
        place_large(0, entries, 4000, -600, -2000);
    }
};

}  // namespace area11test
