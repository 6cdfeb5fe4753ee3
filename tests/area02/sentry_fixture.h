// area02's scanning sentry in the reference host: the module loaded alone on the host's
// actor library, the overlay's state table laid out as its image holds it, the player and
// a route of points, and the range test answering "in range" unless a test says otherwise.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "guest/area02/sentry.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"

namespace area02test {

using namespace psxhost;

// The cases of the sentry's states 1..7, as the overlay's table lists them.
constexpr uint32_t kSentryCases[7] = {0x80141404, 0x8014145C, 0x80141628, 0x801414BC,
                                      0x801414E0, 0x80141604, 0x801416C0};
constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kRoute = 0x801DE000;     // 8-byte route points: u16 x at +0, u16 z at +4

class SentryTest : public HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area02.so");
        svc = install_actor_services(h);
        for (uint32_t i = 0; i < 7; ++i) h.write32(ov_sentry_state_table + 4 * i, kSentryCases[i]);
        anims = svc->anim_table({{30, 39}, {40, 49}});
        in_range(true);
        set_player(1500, -100, 2500);
        for (uint32_t i = 0; i < 4; ++i) {
            h.write16(kRoute + 8 * i, static_cast<uint16_t>(100 * (i + 1)));
            h.write16(kRoute + 8 * i + 4, static_cast<uint16_t>(-300 * (i + 1)));
        }
    }
    // A sentry in table entry 0 at (1000, -500, 2000); flags bit 3 set skips the set-up.
    uint32_t place(uint8_t state, uint32_t flags = 8) {
        actor = svc->place(0, sentry_root, {.state = state, .x = 1000, .y = -500, .z = 2000,
                                            .anim_table = anims, .flags = flags});
        h.write16(actor + actor_rec::turn_rate, 91);
        h.write32(actor + actor_rec::path, kRoute);
        return actor;
    }
    // The range test (0x80140FA0) answers 0 while the resident proximity test finds the
    // player near the home column, 1 once it does not.
    void in_range(bool near) { svc->otherwise[res_test_player_near_point] = near ? 1u : 0u; }
    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(z));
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
    int16_t shalf(uint32_t off) { return static_cast<int16_t>(h.read16(actor + off)); }
    uint32_t byte(uint32_t off) { return h.read8(actor + off); }
    uint32_t state() { return byte(actor_rec::state); }
    // Model ids handed to res_set_object_model, in order.
    psxhost::Recorded<uint32_t> models() const {
        psxhost::Recorded<uint32_t> v{"the models set"};
        for (const auto& c : svc->of(res_set_object_model)) v.push_back(c.args[1]);
        return v;
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_play_actor_sound)) v.push_back(c.args[1]);
        return v;
    }
    // The seq of the first guest write to `addr` since the records were cleared (0: none).
    uint64_t first_write(uint32_t addr) const {
        for (const WriteRecord& w : h.writes_in(addr, addr + 1)) return w.seq;
        return 0;
    }
    uint64_t first_call(uint32_t pc) const {
        const auto c = h.calls_to(pc);
        return c.empty() ? 0 : c[0].seq;
    }

    const Module* module = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0, actor = 0;
};

}  // namespace area02test
