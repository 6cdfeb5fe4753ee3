// area07's guardian in the reference host: the module loaded alone on the host's actor
// library, guardian_state_table laid out as the overlay's image holds it, an animation table
// of eleven entries, and stand-ins for the module routines the guardian calls that are not
// in this module yet (pending_callees).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area07/guardian.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "tests/area07/area07_fixture.h"

namespace area07test {

using namespace psxhost;
using namespace area07;

constexpr uint32_t kGuardianCases[23] = {
    guardian_wait_home,    guardian_opening_charge, guardian_opening_recover, guardian_walk,
    guardian_dying,        guardian_recoil_jump,    guardian_recoil_air,      guardian_land,
    guardian_swipe,        guardian_swipe_hold,     guardian_swipe_slam,      guardian_leap_jump,
    guardian_leap_hover,   guardian_leap_rise,      guardian_emerge_rise,     guardian_emerge_fall,
    guardian_charge,       guardian_charge_end,     guardian_charge_windup,   guardian_recoil_start,
    guardian_defeated,     guardian_wait_here,      guardian_stop_walk};

// Answers of the pending stand-ins, read from guest words the tests write.
constexpr uint32_t kChargeOver = 0x801D6000;   // v0 of the charge step 0x8013F760
constexpr uint32_t kInHomeRange = 0x801D6004;  // v0 of the home-range test 0x8013F9C0
constexpr uint32_t kSwipeBody = 0x801D7F00;    // v0 of 0x8013F80C: the sphere at the attached object

constexpr uint32_t kSecondEntry = 0x8013F660;  // the guardian's second entry: rising from below

constexpr uint32_t kPlayerX = gv_player_x, kPlayerY = gv_player_y, kPlayerZ = gv_player_z;
constexpr uint32_t kEventWord = gv_main + main_rec::event_word;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kPosY = actor_rec::pos + 4, kPosZ = actor_rec::pos + 8;
constexpr uint32_t kVelY = actor_rec::vel + 2, kVelZ = actor_rec::vel + 4;
constexpr uint32_t kHomeY = actor_rec::home + 2, kHomeZ = actor_rec::home + 4;

// Animation n runs from frame 100 n to 100 n + 40.
constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }

// The guardian's callees that other parts of area07 provide, as stand-ins: each call is
// recorded, and each sets what the guardian's steps rely on.
inline void pending_callees(Host& h) {
    h.stand_in(guardian_setup, [](Host& host) {         // the kind's constants
        const uint32_t a = host.arg(0);
        host.write16(a + actor_rec::radius, 0xC8);
        host.write8(a + actor_rec::sound, 0xFF);
        host.write8(a + actor_rec::hit_timer, 20);
        host.write16(a + actor_rec::turn_rate, 0x5B);
    }, "guardian_setup");
    for (uint32_t pc : {guardian_suspended, guardian_body_sphere, guardian_damage_fx, guardian_attack_sphere,
                        guardian_dust_pair, guardian_twin_shot, guardian_puff_pair, guardian_jets,
                        guardian_landing_dust, guardian_circle_fx, guardian_debris_step})
        h.stand_in_value(pc, 0);
    h.stand_in(guardian_set_speed, [](Host& host) {
        host.write16(host.arg(0) + actor_rec::speed, static_cast<uint16_t>(host.arg(1) << 3));
    }, "guardian_set_speed");
    h.stand_in(guardian_charge_step, [](Host& host) { host.ret(host.read32(kChargeOver)); }, "guardian_charge_step");
    h.stand_in(guardian_in_home_range, [](Host& host) { host.ret(host.read32(kInHomeRange)); }, "guardian_in_home_range");
    h.stand_in_value(guardian_swipe_puffs, kSwipeBody, "guardian_swipe_puffs");
    h.stand_in(guardian_jump_launch, [](Host& host) {   // take-off: animation 3, launch speed
        const uint32_t a = host.arg(0);
        const uint32_t table = host.read32(a + actor_rec::anim_table);
        for (uint32_t k = 0; k < 3; ++k) host.write16(a + actor_rec::vel + 2 * k, 0);
        host.write8(a + actor_rec::anim, 3);
        host.write16(a + actor_rec::anim_frame, host.read16(table + 12));
        const int32_t len = static_cast<int32_t>(host.read16(table + 18)) - host.read16(table + 16) + 4;
        host.write16(a + kVelY, static_cast<uint16_t>(-(static_cast<int32_t>(host.arg(1)) * len) / 2));
    }, "guardian_jump_launch");
    h.stand_in(guardian_defeat, [](Host& host) {        // state 21 with its 60-frame count
        host.write8(host.arg(0) + actor_rec::state, 21);
        host.write8(host.arg(0) + actor_rec::hit_count, 60);
    }, "guardian_defeat");
    h.stand_in(kSecondEntry, [](Host& host) {           // 0x538 below home, launched up
        const uint32_t a = host.arg(0);
        if (host.read8(a + actor_rec::state) == 15) return;
        const uint32_t table = host.read32(a + actor_rec::anim_table);
        host.write8(a + actor_rec::state, 15);
        host.write8(a + actor_rec::anim, 3);
        host.write16(a + actor_rec::anim_frame, host.read16(table + 12));
        host.write32(a + kPosY, static_cast<uint32_t>(static_cast<int16_t>(host.read16(a + kHomeY)) + 0x538));
        const int32_t len = static_cast<int32_t>(host.read16(table + 18)) - host.read16(table + 16) + 4;
        host.write16(a + kVelY, static_cast<uint16_t>(-(5 * len) / 2));
        host.write8(a + actor_rec::hit_count, 20);
    }, "guardian_second_entry");
    h.stand_in(guardian_hit_reaction, [](Host& host) {  // a hit (link kind 0xB) but in state 6
        const uint32_t a = host.arg(0);
        if ((host.read32(a + actor_rec::link) >> 28) != 0xB || host.read8(a + actor_rec::state) == 6) return;
        host.write32(a + actor_rec::link, 0);
        if (host.read8(a + actor_rec::hit_timer) != 0) {
            const uint32_t anim = host.read8(a + actor_rec::anim2);
            host.write8(a + actor_rec::state, 20);
            host.write8(a + actor_rec::anim, anim);
            host.write16(a + actor_rec::anim_frame, host.read16(host.read32(a + actor_rec::anim_table) + 4 * anim));
        } else {
            host.write8(a + actor_rec::state, 5);
            host.write8(a + actor_rec::hit_count, 30);
            host.write8(a + actor_rec::suspend, 0);
        }
    }, "guardian_hit_reaction");
}

class GuardianTest : public Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        pending_callees(h);
        for (uint32_t i = 0; i < 23; ++i) h.write32(guardian_state_table + 4 * i, kGuardianCases[i]);
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        for (unsigned n = 0; n < 11; ++n) frames.push_back({first_frame(n), last_frame(n)});
        anims = svc->anim_table(frames);
    }
    // A set-up guardian in table entry 0 at (1000, -500, 2000), its home there, in `state`
    // with animation `anim` at `frame`.
    // Scripted answers of earlier placements are dropped.
    uint32_t guardian(uint8_t state, uint8_t anim, uint16_t frame) {
        svc->answers.clear();
        svc->otherwise.clear();
        a = svc->place(0, guardian_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                          .anim_table = anims, .flags = 8});
        set16(a + actor_rec::home, 1000);
        set16(a + kHomeY, -500);
        set16(a + kHomeZ, 2000);
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
        h.write16(a + actor_rec::radius, 0xC8);
        h.write8(a + actor_rec::hit_timer, 20);
        h.write8(a + actor_rec::sound, 0xFF);
        h.write8(a + actor_rec::anim2, 1);
        h.write16(a + actor_rec::turn_rate, 0x5B);
        set16(a + actor_rec::range_b, 0x600);
        return a;
    }
    // One call of the update routine, the records so far forgotten.
    void step() {
        svc->calls.clear();
        svc->spheres.clear();
        h.clear_records();
        h.call(guardian_root, {a});
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    std::vector<uint32_t> callees() const { return h.call_sequence(); }
    // The guest calls of the frame but the common tail.
    std::vector<uint32_t> calls_before_tail() const {
        auto c = callees();
        if (c.size() >= 3 && c[c.size() - 3] == guardian_body_sphere) c.resize(c.size() - 3);
        return c;
    }
    bool tail_ran() const {
        const auto c = callees();
        return c.size() >= 3 && c[c.size() - 3] == guardian_body_sphere && c[c.size() - 2] == guardian_damage_fx &&
               c.back() == guardian_hit_reaction;
    }
    std::vector<uint32_t> args_of(uint32_t routine, unsigned i) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(routine)) v.push_back(c.args[i]);
        return v;
    }
    uint32_t state() { return h.read8(a + actor_rec::state); }
    uint32_t anim() { return h.read8(a + actor_rec::anim); }
    uint32_t frame() { return h.read16(a + actor_rec::anim_frame); }
    int32_t y() { return static_cast<int32_t>(h.read32(a + kPosY)); }
    int32_t vel_y() { return get16(a + kVelY); }
    uint32_t flags() { return h.read32(a + actor_rec::flags); }

    uint32_t anims = 0;
    uint32_t a = 0;
};

}  // namespace area07test
