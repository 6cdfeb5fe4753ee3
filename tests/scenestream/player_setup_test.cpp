// The scene set-up (0x8013668C), run from the scenestream module in the reference host with
// stand-ins for every routine it calls: the descriptor it selects, the scene globals and
// the stream mode word it writes, the order of its steps and its two waits.
#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace {

using namespace sstest;
using namespace psxhost;

constexpr uint32_t mode_word = 0x80150000;   // where the caller wants the stream mode

class SceneSetup : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        stub({vram_areas, screen_save, res_reset_heap, res_set_service_flag, scene_data_loader, model_work_block,
              ring_setup, channel_filter, res_control_audio, opening_transition, display_setup});
        h.stand_in_value(res_cd_command_wait, 1);
        // The lookup fills the descriptor from the scene's files: the flags come from there.
        h.stand_in(file_lookup, [this](Host& host) {
            host.write32(desc(host.arg(0)) + scene_desc_rec::flags, file_flags);
            host.ret(0);
        });
        h.write32(mode_word, 0xDEADBEEF);
    }
    uint32_t file_flags = 0;
};

TEST_F(SceneSetup, StreamModeFollowsTheSpeedAndAudioFlags) {
    struct Case {
        uint32_t flags, mode;
        bool filter;
    };
    const Case cases[] = {
        {0x0, 0x120, false},
        {0x1, 0x1A0, false},
        {0x2, 0x168, true},
        {0x3, 0x1E8, true},
        {0xFFFFFFFC, 0x120, false},   // the other bits change nothing
        {0xE, 0x168, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        h.clear_records();
        file_flags = c.flags;
        EXPECT_EQ(h.call(scene_setup, {mode_word, 2}), 0u);
        EXPECT_EQ(h.read32(mode_word), c.mode);
        const auto filters = h.calls_to(channel_filter);
        ASSERT_EQ(filters.size(), c.filter ? 1u : 0u);
        if (c.filter) {
            EXPECT_EQ(filters[0].a[0], 1u);
            EXPECT_GT(filters[0].seq, h.writes_in(mode_word, mode_word + 4).back().seq) << "the word is complete first";
        }
        EXPECT_EQ(h.read32(gv_ss_stream_mode), 0u) << "only the caller's word is written";
    }
}

TEST_F(SceneSetup, PreparesTheSelectedSceneInItsOrder) {
    const uint32_t sel = 4, d = desc(sel);
    h.write8(d + scene_desc_rec::vsync, 3);
    h.write8(d + scene_desc_rec::ring_sectors, 0);   // handed on as 0: the ring routine makes it 40
    h.write32(gv_ss_vsync_wait, 0x77);
    h.write32(gv_ss_vsync_next, 0x77);
    for (unsigned r = reg::s0; r <= reg::s2; ++r) h.set_reg(r, 0x5EED0000 + r);

    EXPECT_EQ(h.call(scene_setup, {gv_ss_stream_mode, sel}), 0u);

    const std::vector<uint32_t> order = {vram_areas,       screen_save,   res_reset_heap,    res_set_service_flag,
                                         file_lookup,      scene_data_loader, model_work_block, ring_setup,
                                         res_control_audio, res_cd_command_wait, opening_transition, display_setup};
    EXPECT_EQ(h.call_sequence(), order);
    EXPECT_EQ(h.calls_to(vram_areas)[0].a[0], 0u);
    EXPECT_EQ(h.calls_to(res_set_service_flag)[0].a[0], 1u);
    EXPECT_EQ(h.calls_to(file_lookup)[0].a[0], sel);
    EXPECT_EQ(h.calls_to(scene_data_loader)[0].a[0], ss_scene_data_buf);
    const CallRecord ring = h.calls_to(ring_setup)[0];
    EXPECT_EQ(ring.a[0], 0u);
    EXPECT_EQ(ring.a[1], 0u);
    EXPECT_EQ(h.calls_to(res_control_audio)[0].a[0], 0xFFFFFFFFu);
    const CallRecord demute = h.calls_to(res_cd_command_wait)[0];
    EXPECT_EQ(demute.a[0], 12u);
    EXPECT_EQ(demute.a[1], 0u);
    EXPECT_EQ(demute.a[2], 0u);

    EXPECT_EQ(h.read32(gv_ss_cur_desc), d);
    EXPECT_EQ(h.read32(gv_ss_vsync_wait), 3u);
    EXPECT_EQ(h.read32(gv_ss_vsync_next), 3u);
    EXPECT_EQ(h.read32(gv_ss_stream_mode), 0x120u);
    EXPECT_LT(first_write(gv_ss_cur_desc), first_call(file_lookup));
    EXPECT_LT(first_write(gv_ss_vsync_wait), first_call(scene_data_loader));
    EXPECT_LT(first_write(gv_ss_vsync_next), first_call(scene_data_loader));
    EXPECT_LT(first_write(gv_ss_stream_mode), first_call(res_control_audio));
    for (unsigned r = reg::s0; r <= reg::s2; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(SceneSetup, VsyncAndRingBytesOfTheDescriptorAreTakenAsTheyAre) {
    struct Case {
        uint8_t vsync, ring;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 40}, Case{255, 200}}) {
        SCOPED_TRACE(testing::Message() << int(c.vsync) << " " << int(c.ring));
        h.clear_records();
        h.write8(desc(9) + scene_desc_rec::vsync, c.vsync);
        h.write8(desc(9) + scene_desc_rec::ring_sectors, c.ring);
        h.call(scene_setup, {mode_word, 9});
        EXPECT_EQ(h.read32(gv_ss_cur_desc), desc(9));
        EXPECT_EQ(h.read32(gv_ss_vsync_wait), c.vsync);
        EXPECT_EQ(h.read32(gv_ss_vsync_next), c.vsync);
        EXPECT_EQ(h.calls_to(ring_setup)[0].a[1], c.ring);
    }
}

TEST_F(SceneSetup, DemuteIsRepeatedUntilDone) {
    h.stand_in_values(res_cd_command_wait, {0, 0, 0, 1});
    h.call(scene_setup, {mode_word, 0});
    EXPECT_EQ(h.calls_to(res_cd_command_wait).size(), 4u);
    EXPECT_GT(first_call(opening_transition), h.calls_to(res_cd_command_wait).back().seq);
}

TEST_F(SceneSetup, FailedLookupAnswersOneAfterTheLookup) {
    h.stand_in_value(file_lookup, 5);
    h.write32(gv_ss_vsync_wait, 0x77);
    EXPECT_EQ(h.call(scene_setup, {mode_word, 1}), 1u);
    const std::vector<uint32_t> order = {vram_areas, screen_save, res_reset_heap, res_set_service_flag, file_lookup};
    EXPECT_EQ(h.call_sequence(), order);
    EXPECT_EQ(h.read32(gv_ss_cur_desc), desc(1));
    EXPECT_EQ(h.read32(gv_ss_vsync_wait), 0x77u);
    EXPECT_EQ(h.read32(mode_word), 0xDEADBEEFu);
}

}  // namespace
