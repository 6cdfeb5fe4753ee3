// One actor kind's routines run with a module loaded alone and the host's actor library
// installed: what the actor tests of the area overlays all build (the module, the library,
// an animation table, one placed actor) and the reads, writes and call records they check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {

// Stands in for res_move_actor with the plain motion of a frame: each of the actor's
// position words (a0's actor_rec.pos) gains its velocity halfword, sign-extended.
inline void stand_in_plain_motion(Host& h) {
    h.stand_in(res_move_actor, [](Host& host) {
        const uint32_t actor = host.arg(0);
        for (uint32_t k = 0; k < 3; ++k) {
            const int16_t v = static_cast<int16_t>(host.read16(actor + actor_rec::vel + 2 * k));
            host.write32(actor + actor_rec::pos + 4 * k, host.read32(actor + actor_rec::pos + 4 * k) + static_cast<uint32_t>(v));
        }
    }, "res_move_actor");
}

// The resident animation step of one actor, as a test's stand-in makes it for the kinds that
// do not step their own: actor_rec.anim_frame + 1 up to the last frame of its current
// animation (entry actor_rec.anim of actor_rec.anim_table), where it stays.
inline void step_anim_held(Host& h, uint32_t actor) {
    const uint32_t entry = h.read32(actor + actor_rec::anim_table) + 4 * h.read8(actor + actor_rec::anim);
    const uint16_t f = h.read16(actor + actor_rec::anim_frame);
    if (f < h.read16(entry + 2)) h.write16(actor + actor_rec::anim_frame, static_cast<uint16_t>(f + 1));
}

// The library's record of the sounds: how often the guest played sound `id` for actor `a`, and
// the looping-sound handles started (res_start_loop_sound's answers) and stopped, in order.
inline size_t sounds_of(const ActorService& svc, uint32_t a, uint32_t id) {
    size_t n = 0;
    for (const auto& c : svc.of(res_play_actor_sound)) n += c.args[0] == a && c.args[1] == id;
    return n;
}
inline Recorded<uint32_t> loops_started(const ActorService& svc) {
    Recorded<uint32_t> v{"looping sounds started"};
    for (const auto& c : svc.of(res_start_loop_sound)) v.push_back(c.v0);
    return v;
}
inline Recorded<uint32_t> loops_stopped(const ActorService& svc) {
    Recorded<uint32_t> v{"looping sounds stopped"};
    for (const auto& c : svc.of(res_stop_loop_sound)) v.push_back(c.args[0]);
    return v;
}

class ActorTest : public HostTest {
protected:
    // Loads `module` (its name, as area04) alone and installs the actor library.
    void load_with_actors(const std::string& name) {
        module = &h.load(std::string(PSX_MODULE_DIR) + "/" + name + ".so");
        svc = install_actor_services(h);
    }

    void set16(uint32_t at, int32_t v) { h.write16(at, static_cast<uint16_t>(v)); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int32_t s32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    // Three words from `at` on: a position as actor_rec.pos keeps it.
    void put3(uint32_t at, int32_t x, int32_t y, int32_t z) {
        h.write32(at, static_cast<uint32_t>(x));
        h.write32(at + 4, static_cast<uint32_t>(y));
        h.write32(at + 8, static_cast<uint32_t>(z));
    }

    // The placed actor's fields.
    int32_t pos(unsigned axis) { return static_cast<int32_t>(h.read32(actor + actor_rec::pos + 4 * axis)); }
    uint8_t state() { return h.read8(actor + actor_rec::state); }
    uint32_t flags() { return h.read32(actor + actor_rec::flags); }

    // Argument i of the library's recorded calls of `routine`.
    Recorded<uint32_t> args(uint32_t routine, unsigned i) const {
        Recorded<uint32_t> v{
            selection_name("argument " + std::to_string(i) + " of the actor service calls to", routine)};
        for (const auto& c : svc->of(routine)) v.push_back(c.args[i]);
        return v;
    }
    Recorded<uint32_t> sounds() const { return args(res_play_actor_sound, 1); }
    // The library routines called so far, in order.
    Recorded<uint32_t> routines() const {
        Recorded<uint32_t> v{"actor service routines called"};
        for (const auto& c : svc->calls) v.push_back(c.routine);
        return v;
    }
    // How often the guest code called `pc` (a routine of the module or of the library).
    size_t calls(uint32_t pc) const { return h.calls_to(pc).size(); }
    // The records of calls and spheres so far dropped.
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        h.clear_records();
    }

    const Module* module = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0;
    uint32_t actor = 0;
};

}  // namespace psxhost
