// setpiece3's second form: the set-up at the landing of the leap (guest 0x80140E70), which
// binds pack entry 1 and frees the shots (0x8013FFFC), and the shield break (0x80140F08).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {
namespace {

class Stage3SecondForm : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        lay_out_pack();
        // The first form as the initialisation and the first form's phases leave it.
        h.fill(gv_sp3_obj, sp3_obj_rec::size, 0x5A);
        h.write32(gv_sp3_obj + sp3_obj_rec::pos_x, static_cast<uint32_t>(-300));
        h.write32(gv_sp3_obj + sp3_obj_rec::pos_y, static_cast<uint32_t>(-2700));
        h.write32(gv_sp3_obj + sp3_obj_rec::pos_z, 40000);
        h.write32(gv_sp3_pack_models, 0x11111111);
        for (uint32_t n = 0; n < sp3_shot_count; ++n) h.write8(sp3_shot(n) + sp3_shot_rec::state, n + 1);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::launch_cue, 1);
    }
};

TEST_F(Stage3SecondForm, TheSetUpBindsEntry1AndSetsTheSecondFormsValues) {
    h.set_reg(reg::s0, 0x5050);
    h.call(kSecondForm);

    // The binding: entry 1's animation table in the record, the slot words one apart.
    ASSERT_EQ(draw->bindings.size(), 1u);
    EXPECT_EQ(draw->bindings[0].record, gv_sp3_obj);
    EXPECT_EQ(h.read32(sp3_obj_anim_table), pack_anims(1) + 4);
    EXPECT_EQ(h.read32(gv_sp3_obj + sp3_obj_rec::anim_table_end), pack_anims(1) + 4 + 4 * kPackAnimCount);
    EXPECT_EQ(h.read32(gv_sp3_pack_models), 0x11111111u) << "entry 0's model slot is not touched";
    EXPECT_EQ(h.read32(gv_sp3_pack_models + 4), pack_model(1)) << "over entry 0's animation slot";

    struct Field {
        uint32_t off, width;
        int32_t value;
    };
    for (const Field& f : {Field{sp3_obj_rec::pos_x, 4, -300}, Field{sp3_obj_rec::pos_y, 4, -2560},
                           Field{sp3_obj_rec::pos_z, 4, 40000}, Field{sp3_obj_rec::hits, 1, 5},
                           Field{sp3_obj_rec::alive, 1, 1}, Field{sp3_obj_rec::shield, 2, 15},
                           Field{sp3_obj_rec::timer, 2, 120}, Field{sp3_obj_rec::waypoint_x, 2, -256},
                           Field{sp3_obj_rec::waypoint_y, 2, 0}, Field{sp3_obj_rec::waypoint_z, 2, -256},
                           Field{sp3_obj_rec::radius, 2, 128}, Field{sp3_obj_rec::height, 2, 256},
                           Field{sp3_obj_rec::bob_angle, 2, 0}, Field{sp3_obj_rec::guard, 2, 0},
                           Field{sp3_obj_rec::push_x, 2, 0}, Field{sp3_obj_rec::push_z, 2, 0}}) {
        SCOPED_TRACE(f.off);
        const uint32_t at = gv_sp3_obj + f.off;
        const int32_t got = f.width == 4 ? s32(at) : f.width == 2 ? s16(at) : static_cast<int32_t>(h.read8(at));
        EXPECT_EQ(got, f.value);
    }
    for (uint32_t n = 0; n < sp3_shot_count; ++n) EXPECT_EQ(h.read8(sp3_shot(n) + sp3_shot_rec::state), 0u) << n;
    EXPECT_EQ(ctl8(sp3_ctl_rec::launch_cue), 0);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{kBindEntry, res_bind_pack_model, kFreeShots}));
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // Only the record, the two slot words, the shots' state bytes and the cue are written.
    for (const WriteRecord& w : h.writes()) {
        const bool in_obj = w.addr >= gv_sp3_obj && w.addr < gv_sp3_obj + sp3_obj_rec::size;
        const bool slot = w.addr == gv_sp3_pack_models + 4 || w.addr == gv_sp3_pack_models + 8;
        bool shot_state = false;
        for (uint32_t n = 0; n < sp3_shot_count; ++n) shot_state |= w.addr == sp3_shot(n) + sp3_shot_rec::state;
        const bool cue = w.addr == gv_sp3_ctl + sp3_ctl_rec::launch_cue;
        const bool stack = w.addr >= kDefaultStackTop - 64 && w.addr < kDefaultStackTop;
        EXPECT_TRUE(in_obj || slot || shot_state || cue || stack) << std::hex << w.addr;
    }
}

// The shots are freed first to last, whatever their state; nothing else of a record changes.
TEST_F(Stage3SecondForm, FreeingTheShotsClearsOnlyTheirStates) {
    h.fill(gv_sp3_shots, sp3_shot_count * sp3_shot_rec::stride, 0x77);
    h.call(kFreeShots);
    const auto w = h.writes();
    ASSERT_EQ(w.size(), sp3_shot_count);
    for (uint32_t n = 0; n < sp3_shot_count; ++n) {
        EXPECT_EQ(w[n].addr, sp3_shot(n) + sp3_shot_rec::state);
        EXPECT_EQ(h.read8(sp3_shot(n) + sp3_shot_rec::state), 0u);
        EXPECT_EQ(h.read8(sp3_shot(n) + sp3_shot_rec::age), 0x77u);
    }
}

// The shield break, from a shield counted below zero: timer 360, shield 0, radius 128, then
// 32 shards at the point, the effect 0x112 there, sound 0x92 and a camera shake of 1.
TEST_F(Stage3SecondForm, TheShieldBreakDropsTheShieldAndThrowsShards) {
    h.write16(gv_sp3_obj + sp3_obj_rec::shield, static_cast<uint16_t>(-2));
    put(gv_sp3_fx_point, {-300, -2688, -25536});
    h.set_reg(reg::s0, 0x5050);
    h.call(kShieldBreak, {gv_sp3_obj, gv_sp3_fx_point});
    EXPECT_EQ(s16(gv_sp3_obj + sp3_obj_rec::timer), 360);
    EXPECT_EQ(s16(gv_sp3_obj + sp3_obj_rec::shield), 0);
    EXPECT_EQ(s16(gv_sp3_obj + sp3_obj_rec::radius), 128);
    std::vector<uint32_t> calls;
    for (uint32_t pc : h.call_sequence()) {
        if (pc != res_get_floor_height) calls.push_back(pc);   // the spawner's own call
    }
    EXPECT_EQ(calls, (std::vector<uint32_t>{kSpawnShards, res_spawn_effect, res_play_sound, res_shake_camera}));
    const CallRecord shards = h.calls_to(kSpawnShards).at(0);
    EXPECT_EQ(shards.arg(0), gv_sp3_fx_point);
    EXPECT_EQ(shards.arg(1), 32u);
    ASSERT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{0x112, -300, -2688, -25536, 0}));
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x92}));
    EXPECT_EQ(h.calls_to(res_shake_camera).at(0).arg(0), 1u);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// With all 32 shards live the break throws none, but the effect, the sound and the shake
// still follow.
TEST_F(Stage3SecondForm, AShieldBreakWithEveryShardLiveThrowsNone) {
    for (uint32_t i = 0; i < sp3_shard_count; ++i) h.write8(sp3_shard(i) + sp3_shard_rec::life, 9);
    const uint16_t s = 0x2468;
    set_seed(s);
    put(gv_sp3_fx_point, {1, 2, 3});
    h.clear_records();
    h.call(kShieldBreak, {gv_sp3_obj, gv_sp3_fx_point});
    EXPECT_TRUE(h.writes_in(gv_sp3_shards, gv_sp3_shards + sp3_shard_count * sp3_shard_rec::size).empty());
    EXPECT_EQ(seed(), s);
    EXPECT_EQ(fx->spawned.size(), 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x92}));
    EXPECT_EQ(h.calls_to(res_shake_camera).size(), 1u);
}

}  // namespace
}  // namespace sp3test
