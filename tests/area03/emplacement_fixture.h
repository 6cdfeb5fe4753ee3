// The firing emplacement with area03 loaded alone and the host's actor library installed: the
// overlay's state table laid out with the five cases, an animation table of four entries, and
// one emplacement placed in table entry 0 (not yet set up) with its home point and body 5 named
// by its link word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/area03/emplace.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace emplacetest {

using namespace psxhost;

constexpr uint32_t kCases[emplacement_state_count] = {emplacement_case_closed, emplacement_case_opening,
                                                      emplacement_case_charging, emplacement_case_pause,
                                                      emplacement_case_closing};
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos;
constexpr uint32_t kBodyId = 5;

class EmplacementTest : public HostTest {
protected:
    // Animation n: first frame 100 n + 1, last frame 100 n + 20 (n = 0..3).
    static constexpr uint16_t first(unsigned n) { return static_cast<uint16_t>(100 * n + 1); }
    static constexpr uint16_t last(unsigned n) { return static_cast<uint16_t>(100 * n + 20); }

    void SetUp() override {
        mod = &h.load(std::string(PSX_MODULE_DIR) + "/area03.so");
        svc = install_actor_services(h);
        for (unsigned i = 0; i < emplacement_state_count; ++i) h.write32(gv_emplacement_state_table + 4 * i, kCases[i]);
        std::vector<std::pair<uint16_t, uint16_t>> anims;
        for (unsigned n = 0; n < 4; ++n) anims.push_back({first(n), last(n)});
        anims_ = svc->anim_table(anims);
        a = svc->place(0, emplacement_root, {.state = 0, .x = 1000, .y = -200, .z = 3000, .anim_table = anims_});
        h.write16(a + actor_rec::home, 1000);
        h.write16(a + actor_rec::home + 4, 3000);
        h.write32(a + actor_rec::link, kBodyId);
        set_player(1000, -200, 5000);
    }
    // Marks the emplacement set up and puts it in `state` with animation `anim` at `frame`.
    void set_up_in(uint8_t state, uint8_t anim = 0, uint16_t frame = 0) {
        h.write32(a + actor_rec::flags, 8);
        h.write8(a + actor_rec::state, state);
        h.write8(a + actor_rec::anim, anim);
        h.write16(a + actor_rec::anim_frame, frame);
    }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerX + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerX + 8, static_cast<uint32_t>(z));
    }
    uint32_t body() const { return svc->bodies->body(kBodyId); }
    void set_body(int32_t x, int32_t y, int32_t z, uint16_t cls) {
        h.write32(body(), static_cast<uint32_t>(x));
        h.write32(body() + 4, static_cast<uint32_t>(y));
        h.write32(body() + 8, static_cast<uint32_t>(z));
        svc->stage->body_class[kBodyId] = cls;
    }
    // The link word a contact of kind `kind` leaves, naming body 5 (bits 12-15 set: they are
    // not part of the id).
    void link(uint32_t kind) { h.write32(a + actor_rec::link, (kind << 28) | 0xF000 | kBodyId); }
    uint8_t state() { return h.read8(a + actor_rec::state); }
    uint8_t anim() { return h.read8(a + actor_rec::anim); }
    uint16_t frame() { return h.read16(a + actor_rec::anim_frame); }
    // The sound ids of the res_play_actor_sound calls so far.
    psxhost::Recorded<uint32_t> sounds() const {
        psxhost::Recorded<uint32_t> s{"the sounds played"};
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    // a1 of every res_run_actor_timer call so far (signed).
    std::vector<int32_t> timers() const {
        std::vector<int32_t> s;
        for (const auto& c : svc->of(res_run_actor_timer)) s.push_back(static_cast<int32_t>(c.args[1]));
        return s;
    }

    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims_ = 0;
    uint32_t a = 0;
};

}  // namespace emplacetest
