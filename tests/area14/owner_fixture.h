// area14 loaded alone with the actor library, for its satellite carrier: the carrier in table
// entry 1 with an animation table, the state table words of the image; the status check and
// the satellite routines run as the module brings them.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area14/owner.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace a14test {

using namespace area14;

// Animation k runs from first(k) = 100 k + 10 to first(k) + length(k).
constexpr uint16_t anim_len[14] = {10, 10, 10, 45, 10, 30, 10, 10, 10, 10, 10, 10, 10, 10};
constexpr uint16_t first(unsigned k) { return static_cast<uint16_t>(100 * k + 10); }
constexpr uint16_t last(unsigned k) { return static_cast<uint16_t>(first(k) + anim_len[k]); }

// The state table as the test's image brings it: the block of state k at word k - 1. The
// carrier holds until the player comes near (8), runs its opening sequence (9), advances (6)
// and returns (7), plays out (2), grows its satellites (3), turns (4) and opens its head for a
// timed phase (5); the cue (1) is a state no block writes.
constexpr uint32_t kStateBlocks[9] = {a14_owner_cue,   a14_owner_playout, a14_owner_growth,
                                      a14_owner_turn,  a14_owner_timed,   a14_owner_advance,
                                      a14_owner_return, a14_owner_hold,   a14_owner_sequence};
inline void write_state_table(psxhost::Host& h) {
    for (uint32_t i = 0; i < a14_carrier_states; ++i) h.write32(a14_carrier_state_table + 4 * i, kStateBlocks[i]);
}
// The state whose table word is `block`.
inline uint8_t state_of(uint32_t block) {
    for (uint8_t i = 0; i < 9; ++i)
        if (kStateBlocks[i] == block) return static_cast<uint8_t>(i + 1);
    return 0;
}

inline uint32_t satellite(unsigned i) { return a14_satellites + a14_satellite_rec::size * i; }

class OwnerTest : public psxhost::HostTest {
protected:
    void SetUp() override {
        mod = &h.load(PSX_MODULE_DIR "/area14.so");
        svc = psxhost::install_actor_services(h);
        write_state_table(h);
        std::vector<std::pair<uint16_t, uint16_t>> entries;
        for (unsigned k = 0; k < 14; ++k) entries.push_back({first(k), last(k)});
        anims = svc->anim_table(entries);
        a = psxhost::actor_slot(1);
        h.fill(a, actor_rec::size, 0);
        h.write32(a + actor_rec::anim_table, anims);
        h.write8(a + actor_rec::sound, 0xFF);
        h.write8(a + actor_rec::index, 1);
    }
    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int32_t s32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(a + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    // The carrier past its set-up, in `block`'s state with animation `anim` at `frame`.
    void ready(uint32_t block, uint8_t anim, uint16_t frame, uint8_t level = 24) {
        h.write32(a + actor_rec::flags, 0x8);
        h.write8(a + actor_rec::state, state_of(block));
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
        h.write8(a + actor_rec::hit_timer, level);
        set16(a + actor_rec::radius, 220);
    }
    // The level the area status check 0x8013D280 is answered by res_query_status (4) from now
    // on: 4 or more makes it answer 1 (the event query it asks below 4 answers 0).
    void status_level(uint32_t level) { svc->runtime->answers[4] = {level}; }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    uint8_t anim() { return h.read8(a + actor_rec::anim); }
    uint16_t frame() { return h.read16(a + actor_rec::anim_frame); }
    uint32_t flags() { return h.read32(a + actor_rec::flags); }
    // How often the guest code called `pc`.
    size_t calls(uint32_t pc) const { return h.calls_to(pc).size(); }
    // Argument i of each call of `pc`.
    psxhost::Recorded<uint32_t> args(uint32_t pc, unsigned i) const {
        psxhost::Recorded<uint32_t> v{"arguments " + std::to_string(i) + " of " + psxhost::selection_name("the calls to", pc)};
        for (const auto& c : h.calls_to(pc)) v.push_back(c.arg(i));
        return v;
    }
    // Runs `routine` with a0 = the carrier; s0 and sp come back as they were.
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

}  // namespace a14test
