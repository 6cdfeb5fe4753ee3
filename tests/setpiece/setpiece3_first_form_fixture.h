// What the tests of the phase machine's first form (guest 0x8013F464) add to setpiece3's
// fixture: the image's phase tables, the object bound to pack entry 0's actions, and
// recording stand-ins for the module routines the frame hands work to (the passes of its tail,
// the bomb, streak and particle starters, the looping-sound pair, the vibration, the
// second-form set-up and the late-phase routine), so that a frame's own work shows in the
// call trace. The phase and action helpers and the animation step run for real.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {

constexpr uint32_t kLoopStart = 0x8013D9B8;
constexpr uint32_t kLoopStop = 0x8013D9E0;
constexpr uint32_t kFrameSize = 80;
constexpr uint32_t kFrameSp = kDefaultStackTop - kFrameSize;   // the routine's sp when called from the top

// The frame's per-frame calls, in order.
inline const std::vector<uint32_t>& tail_passes() {
    static const std::vector<uint32_t> v{kStepAnim, kModelPass, kBombStep, kParticlesStep, kShardsStep, kStreakPass};
    return v;
}

class Stage3FirstForm : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        write_phase_tables(h);
        lay_out_pack();
        bind_actions(0);
        for (uint32_t pc : {kModelPass, kBombStep, kParticlesStep, kShardsStep, kStreakPass, kStreakBurst, kVolley,
                            kLaunch, kParticlesBurst, kHitVibration, kLoopStart, kLoopStop, kSecondForm, kLatePhases}) {
            h.stand_in_value(pc, 0);
        }
        h.log_writes(false);
        // The object idles on placement point 1 at the mode's start, the player ahead on +x.
        put_object(-2000, -2570, 250);
        put_player(3000, -2560, 250);
        set_phase(1);
        h.write16(obj(sp3_obj_rec::action), 0);
        h.write8(obj(sp3_obj_rec::hits), 4);
        h.write8(obj(sp3_obj_rec::last_spot), 1);
        set_seed(0x1234);
    }

    void set_phase(uint8_t p) { h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, p); }
    uint8_t phase() { return ctl8(sp3_ctl_rec::phase); }
    void set_countdown(int32_t c) { h.write32(gv_sp3_ctl + sp3_ctl_rec::countdown, static_cast<uint32_t>(c)); }
    int32_t countdown() { return s32(gv_sp3_ctl + sp3_ctl_rec::countdown); }
    // The object playing `action` (anim_playing as given).
    void playing(uint16_t action, uint8_t still_playing) {
        h.write16(obj(sp3_obj_rec::action), action);
        h.write16(obj(sp3_obj_rec::anim_frame), anim_first(0, action));
        h.write8(obj(sp3_obj_rec::anim_playing), still_playing);
    }
    uint16_t action() { return h.read16(obj(sp3_obj_rec::action)); }
    void contact(uint32_t kind) { h.write32(obj(sp3_obj_rec::link), kind << 28 | 0x123); }

    // One frame from the resident program.
    void frame() { h.call(kPhaseMachine); }

    // The a0 of each call to `pc`.
    psxhost::Recorded<uint32_t> a0s(uint32_t pc) const {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("first arguments of the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(0));
        return v;
    }
    psxhost::Recorded<uint32_t> sounds() const { return a0s(res_play_sound); }
    // The calls the frame made, leaving out the per-frame passes of its tail.
    psxhost::Recorded<uint32_t> own_calls() const {
        psxhost::Recorded<uint32_t> v{"the routine's own callees"};
        for (uint32_t pc : h.call_sequence()) {
            bool pass = false;
            for (uint32_t p : tail_passes()) pass |= p == pc;
            if (!pass) v.push_back(pc);
        }
        return v;
    }
    // The random vector component drawn from the seed s: ((5 s + 1) >> 4) & 0xFF0 with the
    // seed as the guest keeps it (16 bits).
    static int16_t component(uint16_t s) { return static_cast<int16_t>((advance(s) >> 4) & 0xFF0); }
    // Three components in a row from the seed s; s is left advanced three times.
    static Xyz random_vector(uint16_t& s) {
        Xyz v;
        v.x = component(s);
        s = advance(s);
        v.y = component(s);
        s = advance(s);
        v.z = component(s);
        s = advance(s);
        return v;
    }
    static StageService::Point pt(const Xyz& p) { return {p.x, p.y, p.z}; }
    Xyz target() { return get(gv_sp3_target); }
};

}  // namespace sp3test
