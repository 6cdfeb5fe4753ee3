// The guardian's helper routines run one by one: area07 alone on the host's actor library, one
// guardian record in the actor table with an animation table of its own, and the reads and
// records their tests share.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area07/area07_fixture.h"

namespace area07test {

class GuardianFxTest : public Area07Test {
protected:
    void SetUp() override {
        Area07Test::SetUp();
        guardian = psxhost::actor_slot(3);
        h.fill(guardian, actor_rec::size, 0);
    }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(guardian + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(guardian + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(guardian + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    int32_t pos(unsigned axis) { return static_cast<int32_t>(h.read32(guardian + actor_rec::pos + 4 * axis)); }
    // An animation table for the guardian: entry n = {first, last}.
    void set_anims(const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
        h.write32(guardian + actor_rec::anim_table, svc->anim_table(entries));
    }
    // Calls pc with a0 = the guardian (and more arguments); the s-registers and sp must come
    // back as they were.
    uint32_t call_keeping(uint32_t pc, std::vector<uint32_t> more = {}) {
        std::vector<uint32_t> args{guardian};
        args.insert(args.end(), more.begin(), more.end());
        for (unsigned r = psxhost::reg::s0; r <= psxhost::reg::s7; ++r) h.set_reg(r, 0x5E000000u + r);
        const uint32_t v0 = h.call(pc, args);
        for (unsigned r = psxhost::reg::s0; r <= psxhost::reg::s7; ++r)
            EXPECT_EQ(h.reg(r), 0x5E000000u + r) << "s" << (r - psxhost::reg::s0);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
        return v0;
    }
    psxhost::Recorded<uint32_t> sounds() const { return args_of(res_play_actor_sound, 1); }
    // The guest calls made so far, by callee, in order.
    psxhost::Recorded<uint32_t> callees() const { return h.call_sequence(); }
    void forget() {
        svc->calls.clear();
        svc->spheres.clear();
        svc->effects->spawned.clear();
        svc->stage->calls.clear();
        svc->model_draws.clear();
        svc->audio->played.clear();
        h.clear_records();
    }

    uint32_t guardian = 0;
};

}  // namespace area07test
