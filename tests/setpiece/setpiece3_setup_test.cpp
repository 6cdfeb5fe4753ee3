// setpiece3's mode initialisation (guest 0x8013DA10) with the pool resets, pack binding and
// phase and action helpers it calls, the action helpers on their own, and the module's
// exports. The overlay's data area starts filled with a byte pattern, so that what the
// initialisation leaves alone is checked as well as what it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kDataStart = 0x80141D00, kDataEnd = 0x80142B54;   // after the image's jump tables
constexpr uint8_t kPattern = 0xA5;

class Stage3Setup : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        h.fill(kDataStart, kDataEnd - kDataStart, kPattern);
        write_image();
        lay_out_pack();
        h.write16(gv_mode_done, 0x1234);
        h.write8(gv_setpiece_flag, 0);
    }
    uint32_t writes_off_stack() {
        uint32_t n = 0;
        for (const WriteRecord& w : h.writes()) n += w.norm < 0x801FF000 ? 1u : 0u;
        return n;
    }
};

TEST_F(Stage3Setup, StatusFiveOnlyClearsDoneAndRaisesTheFlag) {
    rt->answers[0xC] = {5};
    h.call(kModeInit);
    EXPECT_EQ(rt->selectors, (std::vector<uint32_t>{0xC}));
    EXPECT_EQ(h.read16(gv_mode_done), 0u);
    EXPECT_EQ(h.read8(gv_setpiece_flag), 1u);
    EXPECT_EQ(writes_off_stack(), 2u) << "gv_mode_done and gv_setpiece_flag only";
    EXPECT_TRUE(draw->bindings.empty());
    EXPECT_TRUE(bodies->links.empty());
    EXPECT_EQ(h.calls().size(), 1u) << "no module routine is called";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Any other status runs the whole set-up. A spot with its top bit set gives a negative word.
struct StartCase {
    const char* name;
    uint32_t status;
    Xyz spot1;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class Stage3Start : public Stage3Setup, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Stage3Start, SetsUpTheObjectPoolsAndControlBlock) {
    const StartCase& c = GetParam();
    rt->answers[0xC] = {c.status};
    put(sp3_spot(1), c.spot1);
    h.set_reg(reg::s5, 0x5555);
    h.call(kModeInit);

    EXPECT_EQ(h.read16(gv_mode_done), 0u);
    EXPECT_EQ(h.read8(gv_setpiece_flag), 0u);
    // Pack entry 0 bound through the scene library, with this overlay's slots.
    ASSERT_EQ(draw->bindings.size(), 1u);
    EXPECT_EQ(draw->bindings[0].record, gv_sp3_obj);
    EXPECT_EQ(draw->bindings[0].anim_slot, gv_sp3_pack_anims);
    EXPECT_EQ(h.read32(obj(sp3_obj_rec::anim_table)), pack_anims(0) + 4);
    // The object on spot 1.
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), c.spot1.x);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), c.spot1.y);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_z)), c.spot1.z);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::teleport_armed)), 2u);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::teleport_wait)), 90u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::last_spot)), 1u);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::bob_angle)), 0u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::hits)), 4u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::alive)), 1u);
    EXPECT_EQ(get(obj(sp3_obj_rec::facing)), (Xyz{0, 0, 4096}));
    // Action 0 started: its first frame, playing, wrapping.
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), 0u);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::anim_frame)), anim_first(0, 0));
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_playing)), 1u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), 0u);
    // The body in list 5, its shape written after the link.
    ASSERT_EQ(bodies->links.size(), 1u);
    EXPECT_EQ(bodies->links[0].list, 5u);
    EXPECT_EQ(bodies->links[0].body, sp3_obj_body);
    EXPECT_EQ(bodies->links[0].owner, gv_sp3_obj);
    const uint64_t link_seq = h.calls_to(res_link_body).at(0).seq;
    for (uint32_t f : {sp3_obj_rec::radius, sp3_obj_rec::height, sp3_obj_rec::hit_class, sp3_obj_rec::hit_class + 2}) {
        const auto w = h.writes_in(obj(f), obj(f) + 2);
        ASSERT_FALSE(w.empty());
        EXPECT_GT(w.back().seq, link_seq);
    }
    EXPECT_EQ(s16(obj(sp3_obj_rec::radius)), 180);
    EXPECT_EQ(s16(obj(sp3_obj_rec::height)), 800);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::hit_class)), 1u);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::hit_class + 2)), 0xC200u);
    // The pools: bomb free, particles, shards and streaks free, no sound; shots untouched.
    EXPECT_EQ(h.read8(gv_sp3_bomb + sp3_bomb_rec::state), 0u);
    for (uint32_t i = 0; i < sp3_particle_count; ++i) EXPECT_EQ(h.read8(gv_sp3_particles + sp3_particle_size * i + sp3_particle_life), 0u);
    for (uint32_t i = 0; i < sp3_shard_count; ++i) EXPECT_EQ(h.read8(sp3_shard(i) + sp3_shard_rec::life), 0u);
    for (uint32_t i = 0; i < sp3_streak_count; ++i) EXPECT_EQ(h.read8(sp3_streak(i) + sp3_streak_rec::life), 0u);
    EXPECT_EQ(h.read32(gv_sp3_sound_handle), 0xFFFFFFFFu);
    EXPECT_TRUE(h.writes_in(gv_sp3_shots, gv_sp3_shots + 4 * sp3_shot_rec::stride).empty());
    // The control block: phase 1, held, the intro spiral ahead.
    EXPECT_EQ(ctl8(sp3_ctl_rec::phase), 1u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::gate), 1u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::end_seq), 0u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::show_dead), 1u);
    EXPECT_EQ(ctl16(sp3_ctl_rec::spiral_count), 100u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::launch_cue), kPattern) << "not the initialisation's";
    // The order of the calls.
    EXPECT_EQ(order_of({res_query_status, 0x8013D000, kStartAction, res_link_body, kSetPhase, kResetBomb, 0x8013D33C,
                        kResetShards, 0x8013D9A8, kResetStreaks}),
              (std::vector<uint32_t>{res_query_status, 0x8013D000, kStartAction, res_link_body, kSetPhase, kResetBomb,
                                     0x8013D33C, kResetShards, 0x8013D9A8, kResetStreaks}));
    EXPECT_EQ(h.reg(reg::s5), 0x5555u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(Statuses, Stage3Start,
                         ::testing::Values(StartCase{"Status0", 0, {-3000 + 1000, -2570, 250}},
                                           StartCase{"Status4", 4, {100, 200, 300}},
                                           StartCase{"Status6NegativeSpot", 6, {static_cast<int16_t>(0xFF38), -2560, -32768}},
                                           StartCase{"StatusMinus1", 0xFFFFFFFF, {32767, 0, -1}}),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

TEST_F(Stage3Setup, ActionZeroAlreadyCurrentKeepsTheImagesAnimationBytes) {
    rt->answers[0xC] = {0};
    h.write16(obj(sp3_obj_rec::action), 0);
    h.write16(obj(sp3_obj_rec::anim_frame), 77);
    h.write8(obj(sp3_obj_rec::anim_playing), 0);
    h.write8(obj(sp3_obj_rec::anim_hold), 1);
    h.call(kModeInit);
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::anim_frame)), 77u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_playing)), 0u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), 1u);
}

// The resets clear exactly their flag bytes.
TEST_F(Stage3Setup, ResetsClearOnlyTheirFlagBytes) {
    struct Reset {
        uint32_t pc, first, stride, count;
    };
    for (const Reset& r : {Reset{kResetBomb, 0x801427AA, 28, 1}, Reset{kResetStreaks, 0x801427C6, 12, 32},
                           Reset{kResetShards, 0x801429CB, 12, 32}}) {
        h.clear_records();
        h.call(r.pc);
        const auto w = h.writes();
        ASSERT_EQ(w.size(), r.count) << std::hex << r.pc;
        for (const WriteRecord& x : w) {
            EXPECT_EQ(x.width, 1u);
            EXPECT_EQ((x.norm - r.first) % r.stride, 0u);
            EXPECT_LT(x.norm - r.first, r.stride * r.count);
        }
    }
    // The shards are walked from the last one down.
    h.clear_records();
    h.call(kResetShards);
    EXPECT_EQ(h.writes().front().norm, 0x80142B3Fu);
}

// ---- the action helpers ----

TEST_F(Stage3Test, SetPhaseStoresTheLowByte) {
    for (uint32_t p : {1u, 26u, 0x11Au}) {
        h.call(kSetPhase, {p});
        EXPECT_EQ(ctl8(sp3_ctl_rec::phase), p & 0xFF);
    }
}

// An action runs its frames one step each; past the last frame it holds or wraps and has
// ended. Action 9's first and last frames are equal: it ends on the step that passes it.
struct AnimCase {
    const char* name;
    uint32_t action;
    uint8_t hold;
    std::vector<uint16_t> frames;     // after each step
    std::vector<uint8_t> playing;     // after each step
};
void PrintTo(const AnimCase& c, std::ostream* os) { *os << c.name; }

class Stage3Anim : public Stage3Test, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(Stage3Anim, StepsThroughTheActionsFrames) {
    const AnimCase& c = GetParam();
    lay_out_pack();
    bind_actions(0);
    h.write16(obj(sp3_obj_rec::action), 0xFFFF);
    h.call(kStartAction, {gv_sp3_obj, c.action});
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::anim_frame)), anim_first(0, c.action));
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_playing)), 1u);
    h.write8(obj(sp3_obj_rec::anim_hold), c.hold);
    std::vector<uint16_t> frames;
    std::vector<uint8_t> playing;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        h.call(kStepAnim, {gv_sp3_obj});
        frames.push_back(static_cast<uint16_t>(h.read16(obj(sp3_obj_rec::anim_frame))));
        playing.push_back(static_cast<uint8_t>(h.read8(obj(sp3_obj_rec::anim_playing))));
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(playing, c.playing);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Stage3Anim,
    ::testing::Values(
        // action 2: frames 20..23
        AnimCase{"Wrap", 2, 0, {21, 22, 23, 20, 21, 22, 23, 20}, {1, 1, 0, 0, 0, 0, 0, 0}},
        AnimCase{"Hold", 2, 1, {21, 22, 23, 23, 23}, {1, 1, 0, 0, 0}},
        AnimCase{"HoldTwoWraps", 2, 2, {21, 22, 23, 20}, {1, 1, 0, 0}},
        // action 9: frames 90..90
        AnimCase{"EqualFramesWrapEnd", 9, 0, {90, 90, 90}, {0, 0, 0}},
        AnimCase{"EqualFramesHoldEnd", 9, 1, {90, 90}, {0, 0}}),
    [](const ::testing::TestParamInfo<AnimCase>& i) { return std::string(i.param.name); });

TEST_F(Stage3Test, StartingTheCurrentActionChangesNothing) {
    lay_out_pack();
    bind_actions(0);
    h.write16(obj(sp3_obj_rec::action), 3);
    h.write16(obj(sp3_obj_rec::anim_frame), 31);
    h.write8(obj(sp3_obj_rec::anim_playing), 0);
    h.write8(obj(sp3_obj_rec::anim_hold), 1);
    h.call(kStartAction, {gv_sp3_obj, 3});
    EXPECT_TRUE(h.writes().empty());
    // The whole a1 word is compared: 0x10003 is another action, stored as its low half.
    h.call(kStartAction, {gv_sp3_obj, 0x10003});
    EXPECT_EQ(h.read16(obj(sp3_obj_rec::action)), 3u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_playing)), 1u);
    EXPECT_EQ(h.read8(obj(sp3_obj_rec::anim_hold)), 0u);
}

// ---- the module's exports of the initialisation and draw pass ----
TEST_F(Stage3Test, ExportsEveryEntryOfTheInitialisationAndDrawPass) {
    const std::vector<uint32_t> plain = {0x8013DA10, 0x8013DB94, 0x8013DDC4, 0x8013DFB0, 0x8013E020, 0x8013E044, 0x8013E120,
                                         0x8013E4B4, 0x8013E8A8, 0x8013EA24, 0x8013EA9C, 0x8013EE9C, 0x8013EEC0, 0x8013F06C,
                                         0x8013F398, 0x8013F3A4, 0x8013F3DC, 0x801407BC, 0x80140F68};
    const std::vector<uint32_t> wrappers = {
        0x8013DA44, 0x8013DA8C, 0x8013DAE4, 0x8013DAF4, 0x8013DB28, 0x8013DB30, 0x8013DB38, 0x8013DB40, 0x8013DB48, 0x8013DB50,
        0x8013DBD0, 0x8013DBD8, 0x8013DC04, 0x8013DC60, 0x8013DC6C, 0x8013DC8C, 0x8013DC98, 0x8013DCA8, 0x8013DCCC, 0x8013DCF8,
        0x8013DD08, 0x8013DD14, 0x8013DD1C, 0x8013DD64, 0x8013DD78, 0x8013DD9C, 0x8013DEE8, 0x8013DF84, 0x8013DFE8, 0x8013DFFC,
        0x8013E100, 0x8013E264, 0x8013E2B0, 0x8013E2B8, 0x8013E2D4, 0x8013E2DC, 0x8013E2E4, 0x8013E2EC, 0x8013E2F4, 0x8013E33C,
        0x8013E370, 0x8013E390, 0x8013E3B8, 0x8013E3E8, 0x8013E42C, 0x8013E438, 0x8013E470, 0x8013E478, 0x8013E504, 0x8013E588,
        0x8013E5BC, 0x8013E5E8, 0x8013E5FC, 0x8013E62C, 0x8013E678, 0x8013E858, 0x8013E86C, 0x8013E880, 0x8013E8F0, 0x8013E93C,
        0x8013E9EC, 0x8013EA00, 0x8013EA54, 0x8013EA7C, 0x8013EA84, 0x8013EA8C, 0x8013EB38, 0x8013EB58, 0x8013EB70, 0x8013EB78,
        0x8013EB80, 0x8013EB88, 0x8013EB90, 0x8013EB98, 0x8013ED10, 0x8013ED64, 0x8013EDDC, 0x8013EDE4, 0x8013EDEC, 0x8013EDF4,
        0x8013EE54, 0x8013F184, 0x8013F18C, 0x8013F328, 0x80140F9C, 0x80140FB0, 0x80140FCC, 0x80140FD4, 0x80140FDC, 0x80140FE4};
    ASSERT_EQ(plain.size(), 19u);
    ASSERT_EQ(wrappers.size(), 90u);
    const auto& m = *h.modules().front();
    for (uint32_t pc : plain) EXPECT_TRUE(std::binary_search(m.plain.begin(), m.plain.end(), pc)) << std::hex << pc;
    for (uint32_t pc : wrappers) EXPECT_TRUE(std::binary_search(m.wrappers.begin(), m.wrappers.end(), pc)) << std::hex << pc;
}

}  // namespace
}  // namespace sp3test
