// area03's drop-in actor in the reference host: the module loaded alone on the host's actor
// library, the overlay's state table laid out as its image holds it, an animation table of
// thirteen entries, and the routines of the kind's other parts as recording stand-ins
// (the attack choice and the close-range break answering as a test scripts them).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "guest/area03/dropin.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area03test {

using namespace psxhost;

// The cases of states 1..13, as the overlay's table lists them.
constexpr uint32_t kDropinCases[13] = {0x8013FE5C, 0x8013FEC8, 0x8013FF18, 0x8013FFB4, 0x8013FF8C,
                                       0x80140014, 0x80140058, 0x801400C8, 0x8014011C, 0x8014016C,
                                       0x8013FFC4, 0x8013FDD8, 0x8013FE30};
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kDebris = 0x80144688;    // the debris records right behind the attach slots

// Routines of the kind's other parts, called by guest address.
constexpr uint32_t kDamageEffects = 0x8013F718;
constexpr uint32_t kStrickenEmitter = 0x8013DAC8;
constexpr uint32_t kDefeatStart = 0x8013F850;
constexpr uint32_t kDebrisStep = 0x8013ECCC;
constexpr uint32_t kLandingEffect = 0x8013E990;
constexpr uint32_t kAttackParticles = 0x8013F390;
constexpr uint32_t kFarVolley = 0x8013F4C8;
constexpr uint32_t kNearStream = 0x8013F630;
constexpr uint32_t kLoopStart = 0x8013F170;
constexpr uint32_t kLoopStop = 0x8013F1B0;
constexpr uint32_t kShotPoolReset = 0x8013EEDC;

// Frames {first, last} of animations 0..12: animation n runs from 100 n to 100 n + 9.
inline psxhost::Recorded<std::pair<uint16_t, uint16_t>> dropin_frames() {
    psxhost::Recorded<std::pair<uint16_t, uint16_t>> v{"the animation frame ranges"};
    for (uint16_t n = 0; n < 13; ++n) v.push_back({static_cast<uint16_t>(100 * n), static_cast<uint16_t>(100 * n + 9)});
    return v;
}

class DropinTest : public HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area03.so");
        svc = install_actor_services(h);
        for (uint32_t i = 0; i < 13; ++i) h.write32(ov_dropin_state_table + 4 * i, kDropinCases[i]);
        anims = svc->anim_table(dropin_frames());
        set_player(0, 0, 0);
    }
    // Stand-ins for the routines of the kind's other parts: each recorded, answering 0 but
    // for the attack choice and the close-range break, which answer `choice` and `close`.
    void stand_in_parts() {
        for (uint32_t pc : {kDamageEffects, kStrickenEmitter, kDefeatStart, kDebrisStep, kLandingEffect,
                            kAttackParticles, kFarVolley, kNearStream, kLoopStart, kLoopStop, kShotPoolReset})
            h.stand_in_value(pc, 0, hex8(pc));
        h.stand_in(dropin_choose_attack, [this](Host& host) { host.ret(next(choice)); }, "choose_attack");
        h.stand_in(dropin_close_break, [this](Host& host) { host.ret(next(close)); }, "close_break");
    }
    static uint32_t next(std::deque<uint32_t>& q) {
        if (q.empty()) return 0;
        const uint32_t v = q.front();
        q.pop_front();
        return v;
    }
    // An actor in table entry `slot` at (1000, -500, 2000) with home (1000, -500, 2000);
    // flags bit 3 set skips the set-up.
    uint32_t place(uint8_t state, uint32_t flags = 8, unsigned slot = 0) {
        actor = svc->place(slot, dropin_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                               .anim_table = anims, .flags = flags});
        h.write16(actor + actor_rec::home, 1000);
        h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(-500));
        h.write16(actor + actor_rec::home + 4, 2000);
        return actor;
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    // Starts animation n from frame first + `at` (as the kind itself would, then stepped on).
    void set_anim(uint32_t n, uint32_t at = 0) {
        h.write8(actor + actor_rec::anim, n);
        h.write16(actor + actor_rec::anim_frame, 100 * n + at);
    }
    // One frame by the frame driver, with the records of the frame before cleared.
    void frame() {
        svc->calls.clear();
        h.clear_records();
        svc->run_frame();
    }
    void frames(unsigned n) {
        for (unsigned i = 0; i < n; ++i) frame();
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t half(uint32_t off) { return h.read16(actor + off); }
    uint32_t byte(uint32_t off) { return h.read8(actor + off); }
    uint32_t state() { return byte(actor_rec::state); }
    uint32_t anim() { return byte(actor_rec::anim); }
    uint32_t frame_no() { return half(actor_rec::anim_frame); }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_play_actor_sound)) v.push_back(c.args[1]);
        return v;
    }

    const Module* module = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0, actor = 0;
    std::deque<uint32_t> choice, close;
};

}  // namespace area03test
