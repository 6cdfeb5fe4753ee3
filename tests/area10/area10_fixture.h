// What area10's tests lay out alike: the overlay words as the overlay's image holds them (the
// three state tables - the hover actor's 0x801411B0, the wander actor's 0x801411C8, the
// stationary shooter's 0x801411E0 - each listing its five cases for states 1 to 5), the
// animation table the hover and wander tests give their actors (animation n from frame 100 n
// to 100 n + 40, n = 0..3), and the fixture of one actor of a kind in table entry 0.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area10/hover.h"
#include "guest/area10/sprites.h"
#include "guest/area10/wander.h"
#include "guest/records.h"
#include "host/resident/actor_services.h"
#include "tests/support/actor_fixture.h"

namespace area10test {

constexpr uint32_t kHoverCases[5] = {area10::hover_roam_case, area10::hover_lunge_case, area10::hover_charge_case,
                                     area10::hover_coast_case, area10::hover_recoil_case};
constexpr uint32_t kWanderCases[5] = {area10::wander_roam_case, area10::wander_side_case, area10::wander_down_case,
                                      area10::wander_rest_case, area10::wander_rise_case};
constexpr uint32_t kShooterCases[5] = {0x8013FC74, 0x8013FD10, 0x8013FDC0, 0x8013FCCC, 0x8013FEA0};

inline void write_cases(psxhost::Host& h, uint32_t table, const uint32_t (&cases)[5]) {
    for (uint32_t i = 0; i < 5; ++i) h.write32(table + 4 * i, cases[i]);
}
inline void write_hover_table(psxhost::Host& h) { write_cases(h, area10::area10_hover_state_table, kHoverCases); }
inline void write_wander_table(psxhost::Host& h) { write_cases(h, area10::area10_wander_state_table, kWanderCases); }
inline void write_shooter_table(psxhost::Host& h) { write_cases(h, area10::area10_shooter_state_table, kShooterCases); }

constexpr uint16_t first_frame(unsigned n) { return static_cast<uint16_t>(100 * n); }
constexpr uint16_t last_frame(unsigned n) { return static_cast<uint16_t>(100 * n + 40); }
inline uint32_t four_anims(psxhost::ActorService& svc) {
    std::vector<std::pair<uint16_t, uint16_t>> frames;
    for (unsigned n = 0; n < 4; ++n) frames.push_back({first_frame(n), last_frame(n)});
    return svc.anim_table(frames);
}

// The module loaded alone on the actor library, one actor of a kind in table entry 0.
class KindTest : public psxhost::ActorTest {
protected:
    // The actor of the kind whose update routine is `root` in `state` with `flags` at (x, y, z),
    // with the animation table `anims`; nothing scripted is left over from an earlier case.
    void place_kind(uint32_t root, uint8_t state, uint32_t flags, int32_t x, int32_t y, int32_t z) {
        svc->answers.clear();
        svc->otherwise.clear();
        actor = svc->place(0, root, {.state = state, .x = x, .y = y, .z = z, .anim_table = anims, .flags = flags});
    }
    void set_anim(uint8_t anim, uint16_t frame) {
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
    }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
};

}  // namespace area10test
