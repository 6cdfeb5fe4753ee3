// What the tests of setpiece3's late phases (0x80140FFC) share: the routine run once per
// frame on an object in its second form, the routines of the end of frame that draw or step
// pools standing in (recorded), the phase machine's helpers, the shield raise and break, the
// shot start and the shards running for real.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {

class LateFixture : public Stage3Test {
protected:
    static constexpr int16_t kTimer = 100;          // a shield timer far from running out

    void SetUp() override {
        Stage3Test::SetUp();
        lay_out_pack();
        write_phase_tables(h);
        for (uint32_t pc : {kModelPass, kParticlesStep, kShardsStep, kStreakPass, kShotsStep, kParticlesBurst,
                            kHitVibration, kVibrate})
            h.stand_in_value(pc, 0);
        reset();
    }

    // The second form roaming at the arena centre on the ground, alive with 5 hits, its shield
    // down and its timer far from 0, facing +z, action 0 playing; the player far away; every
    // shot free; phase 21; the records of earlier runs cleared.
    void reset() {
        h.fill(gv_sp3_obj, sp3_obj_rec::size, 0);
        h.fill(gv_sp3_ctl, sp3_ctl_rec::size, 0);
        h.fill(gv_sp3_shots, sp3_shot_count * sp3_shot_rec::stride, 0);
        h.fill(gv_sp3_shards, sp3_shard_count * sp3_shard_rec::size, 0);
        bind_actions(1);
        put_object(-256, -2560, -256);
        put(obj(sp3_obj_rec::facing), {0, 0, 4096});
        put(obj(sp3_obj_rec::waypoint), {-256, 0, -3000});
        h.write8(obj(sp3_obj_rec::alive), 1);
        h.write8(obj(sp3_obj_rec::hits), 5);
        h.write16(obj(sp3_obj_rec::timer), static_cast<uint16_t>(kTimer));
        set_action(0, 1);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::show_dead, 1);
        set_phase(21);
        put_player(-256, -2560, 5000);
        h.write32(gv_main + main_rec::frame_count, 1);
        set_seed(0x1234);
        sp->floor_height = [](int32_t, int32_t, int32_t) { return -2560; };
        sp->calls.clear();
        fx->spawned.clear();
        audio->played.clear();
        bodies->links.clear();
        h.clear_records();
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s7, 0x7070);
    }

    void frame() { h.call(kLatePhases); }
    void set_phase(uint8_t p) { h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, p); }
    // The current action and whether it is still playing (its frame at the action's first).
    void set_action(uint16_t a, uint8_t playing) {
        h.write16(obj(sp3_obj_rec::action), a);
        h.write8(obj(sp3_obj_rec::anim_playing), playing);
        h.write16(obj(sp3_obj_rec::anim_frame), anim_first(1, a));
    }
    // The res_spawn_effect_group calls of the given kinds, in order.
    psxhost::Recorded<StageService::Call> groups_of(std::initializer_list<uint32_t> kinds) const {
        psxhost::Recorded<StageService::Call> r{"the effect groups spawned of the kinds asked for"};
        for (const auto& c : sp->of(res_spawn_effect_group))
            for (uint32_t k : kinds)
                if (c.args[0] == k) r.push_back(c);
        return r;
    }
    void expect_registers_kept() {
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s7), 0x7070u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
};

}  // namespace sp3test
