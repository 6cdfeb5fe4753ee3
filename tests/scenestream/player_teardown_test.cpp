// The ends of a streamed scene, run from the scenestream module in the reference host: the
// scene teardown (0x801369E0) with its closing disc range for scene 6, and the stream
// root's exit (0x801378F0) with the model bits and render words it puts back.
//
// Stand-ins: the resident drive, heap and screen routines (recorded; res_cd_command refuses
// as scripted, the position conversions count 75 sectors a second from BCD records) and
// the module routines the two ends call.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "player_fixture.h"

namespace {

using namespace sstest;
using namespace psxhost;

constexpr uint32_t ring_block = 0x80170000;
constexpr uint32_t saved_callback = 0x80051234;
constexpr uint32_t stack_low = 0x801FF000;

uint32_t bcd(uint32_t v) { return (v / 10) << 4 | v % 10; }
uint32_t from_bcd(uint32_t b) { return (b >> 4) * 10 + (b & 15); }

class SceneEnds : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        stub({res_cd_end_stream, res_control_audio, channel_filter, closing_fade, free_scene_data, res_free,
              res_set_vsync_callback, res_set_projection_distance, palette_restore, vram_areas, res_wait_gpu_idle,
              res_finish_scene, res_begin_screen, res_wait_vsync, res_put_disp_env, res_put_draw_env,
              audio_section_loop});
        h.stand_in(res_cd_command, [this](Host& host) {
            bool accept = true;
            if (!refusals.empty()) {
                accept = refusals.front() == 0;
                if (!accept) --refusals.front();
                else refusals.pop_front();
            }
            host.ret(accept ? 1 : 0);
        });
        h.stand_in(res_cd_pos_to_int, [](Host& host) {
            const uint32_t p = host.arg(0);
            host.ret((from_bcd(host.read8(p)) * 60 + from_bcd(host.read8(p + 1))) * 75 + from_bcd(host.read8(p + 2)));
        });
        h.stand_in(res_cd_int_to_pos, [](Host& host) {
            const uint32_t n = host.arg(0), p = host.arg(1);
            host.write8(p, bcd(n / 75 / 60));
            host.write8(p + 1, bcd(n / 75 % 60));
            host.write8(p + 2, bcd(n % 75));
            host.ret(p);
        });
        h.write32(gv_ss_stream_ring, ring_block);
    }
    // Before the k-th accepted pause, refuse it refusals[k] times.
    std::deque<uint32_t> refusals;
};

// ---- scene teardown ----

class Teardown : public SceneEnds {
protected:
    void SetUp() override {
        SceneEnds::SetUp();
        h.write32(gv_ss_saved_vsync_cb, saved_callback);
        h.write32(gv_ss_saved_proj_dist, 512);
        h.write32(gv_ss_saved_cfg_24, 0x24242424);
        h.write32(gv_ss_saved_cfg_28, 0x28282828);
        h.write32(gv_ss_saved_cfg_color, 0x20212223);
        h.write32(gv_ss_saved_cfg_1c, 0x1C1D1E1F);
        for (uint32_t b : {0u, 1u}) h.write32(frame_field(b, frame_buf_rec::packet_area), 0x11111111);
        h.write16(menu_sel, 3);
        // Scene 6's stream position: 00:02:10, sector 160.
        const uint8_t pos[4] = {0x00, 0x02, 0x10, 0x99};
        h.write_bytes(desc(6) + scene_desc_rec::stream_pos, pos, 4);
    }
};

TEST_F(Teardown, StopsTheDiscFadesFreesAndPutsTheScreenBack) {
    refusals = {2, 1};
    for (unsigned r = reg::s0; r <= reg::s2; ++r) h.set_reg(r, 0x5EED0000 + r);
    h.call(scene_teardown, {1});

    const std::vector<uint32_t> want = {
        res_cd_end_stream, res_control_audio, channel_filter, res_cd_command, res_cd_command, res_cd_command,
        channel_filter,    res_cd_command,    res_cd_command, closing_fade,   free_scene_data, res_free,
        res_set_vsync_callback, res_set_projection_distance, palette_restore, vram_areas, res_wait_gpu_idle};
    EXPECT_EQ(h.call_sequence(), want);
    EXPECT_EQ(h.calls_to(res_control_audio)[0].a[0], 2u);
    for (const CallRecord& c : h.calls_to(channel_filter)) EXPECT_EQ(c.a[0], 0u);
    for (const CallRecord& c : h.calls_to(res_cd_command)) {
        EXPECT_EQ(c.a[0], 9u);
        EXPECT_EQ(c.a[1], 0u);
        EXPECT_EQ(c.a[2], 0u);
    }
    EXPECT_EQ(h.calls_to(closing_fade)[0].a[0], 1u);
    EXPECT_EQ(h.calls_to(res_free)[0].a[0], ring_block);
    EXPECT_EQ(h.read32(gv_ss_stream_ring), 0u);
    EXPECT_EQ(h.calls_to(res_set_vsync_callback)[0].a[0], saved_callback);
    EXPECT_EQ(h.calls_to(res_set_projection_distance)[0].a[0], 512u);
    EXPECT_EQ(h.calls_to(vram_areas)[0].a[0], 1u);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle)[0].a[0], 0u);
    EXPECT_EQ(h.read32(ss_packet_area0), ss_std_packets0);
    EXPECT_EQ(h.read32(ss_packet_area1), ss_std_packets1);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_24)), 0x24242424u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_28)), 0x28282828u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::color)), 0x20212223u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_1c)), 0x1C1D1E1Fu);
    // The render settings and packet areas come back after the projection distance and
    // before the palette.
    for (const WriteRecord& w : h.writes_in(cfg(0x1C), cfg(0x2C))) {
        EXPECT_GT(w.seq, h.calls_to(res_set_projection_distance)[0].seq);
        EXPECT_LT(w.seq, h.calls_to(palette_restore)[0].seq);
    }
    for (unsigned r = reg::s0; r <= reg::s2; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Teardown, OnlySceneSixAtItsEndPlaysTheClosingRange) {
    struct Case {
        uint16_t scene;
        uint32_t reason;
        bool range;
    };
    const Case cases[] = {{6, 0, true}, {6, 1, false}, {6, 2, false}, {5, 0, false}, {7, 0, false}, {0x106, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " reason " << c.reason);
        h.clear_records();
        h.write16(menu_sel, c.scene);
        const uint32_t sp = kDefaultStackTop - 40;
        h.fill(sp + 16, 8, 0xCC);
        std::vector<uint8_t> start, end;
        h.stand_in(audio_section_loop, [&](Host& host) {
            start = host.read_bytes(host.arg(0), 4);
            end = host.read_bytes(host.arg(1), 4);
        });
        h.call(scene_teardown, {c.reason});
        const auto loops = h.calls_to(audio_section_loop);
        ASSERT_EQ(loops.size(), c.range ? 1u : 0u);
        if (!c.range) {
            EXPECT_TRUE(h.calls_to(res_cd_pos_to_int).empty());
            continue;
        }
        // 00:25:33 and 02:42:33 past sector 160: 00:27:43 and 02:44:43; byte 3 untouched.
        EXPECT_EQ(start, (std::vector<uint8_t>{0x00, 0x27, 0x43, 0xCC}));
        EXPECT_EQ(end, (std::vector<uint8_t>{0x02, 0x44, 0x43, 0xCC}));
        EXPECT_EQ(loops[0].a[0], sp + 16);
        EXPECT_EQ(loops[0].a[1], sp + 20);
        EXPECT_EQ(loops[0].a[2], 1u);
        EXPECT_EQ(loops[0].a[3], 0u);
        EXPECT_EQ(h.calls_to(res_cd_pos_to_int)[0].a[0], desc(6) + scene_desc_rec::stream_pos);
        EXPECT_LT(loops[0].seq, first_call(res_control_audio));
        EXPECT_GT(loops[0].seq, first_call(res_cd_end_stream));
    }
}

// The state the save recorded before the display set-up changed it comes back whole.
TEST_F(Teardown, PutsBackWhatTheSaveRecorded) {
    h.stand_in_value(res_set_vsync_callback, 0);   // no callback was installed
    h.stand_in_value(res_get_projection_distance, 300);
    for (uint32_t i = 0; i < 16; ++i) h.write8(cfg(0x1C + i), 0xB0 + i);
    h.call(screen_save);
    h.fill(cfg(0x1C), 16, 0);                       // as the display set-up leaves them
    h.write32(cfg(render_cfg_rec::word_28), 0x2000);
    h.write32(cfg(render_cfg_rec::color), 0x00FFFFFF);
    h.clear_records();
    h.call(scene_teardown, {0});
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(h.read8(cfg(0x1C + i)), 0xB0 + i) << i;
    EXPECT_EQ(h.calls_to(res_set_vsync_callback)[0].a[0], 0u);
    EXPECT_EQ(h.calls_to(res_set_projection_distance)[0].a[0], 300u);
}

// ---- stream root's exit ----

constexpr uint32_t model_table = 0x80160000;
constexpr uint32_t model_words = 0x80161000;
constexpr uint32_t nibbles = 0x80162000;

class RootExit : public SceneEnds {
protected:
    void SetUp() override {
        SceneEnds::SetUp();
        h.write32(gv_ss_saved_proj_dist, 640);
        h.write32(gv_ss_stream_cfg_24, 0xF0F0F0F0);
        h.write32(gv_ss_stream_cfg_28, 0x1000);
        h.write32(gv_ss_vsync_wait, 2);
        h.write32(buf_index, 1);
        h.write32(gv_scene_models, model_table);
        models();
        h.write32(cfg(render_cfg_rec::word_24), 0xF000);
        h.write32(cfg(render_cfg_rec::word_28), 0x1000);
        h.write32(cfg(render_cfg_rec::word_2c), 0x4400);
    }
    // Four models whose words have bits 16-19 set, and the nibbles 3..6 to put back.
    void models() {
        for (uint32_t i = 0; i < 4; ++i) {
            h.write32(model_table + 32 * i, model_words + 8 * i);
            h.write32(model_words + 8 * i, 0xA5FFA5A5);
            h.write8(nibbles + i, 3 + i);
        }
        h.write32(gv_ss_stream_ring, ring_block);
    }
};

TEST_F(RootExit, WithoutBlockPutsBackDistanceStopsFreesAndPresents) {
    refusals = {1};
    h.write32(gv_ss_stream_cfg_24, 0x24);
    h.write32(gv_ss_stream_cfg_28, 0x28);
    for (unsigned r = reg::s0; r <= reg::s1; ++r) h.set_reg(r, 0x5EED0000 + r);
    h.call(root_exit, {ss_exit_render_saved, 0});
    const std::vector<uint32_t> want = {res_set_projection_distance, res_cd_end_stream, res_cd_command, res_cd_command,
                                        free_scene_data, res_free, res_finish_scene, res_begin_screen, res_wait_gpu_idle,
                                        res_wait_vsync, res_put_disp_env, res_put_draw_env};
    EXPECT_EQ(h.call_sequence(), want);
    EXPECT_EQ(h.calls_to(res_set_projection_distance)[0].a[0], 640u);
    EXPECT_EQ(h.calls_to(res_free)[0].a[0], ring_block);
    EXPECT_EQ(h.read32(gv_ss_stream_ring), 0u);
    EXPECT_EQ(h.calls_to(res_wait_vsync)[0].a[0], 2u);
    EXPECT_EQ(h.calls_to(res_put_disp_env)[0].a[0], ss_disp_env1);
    EXPECT_EQ(h.calls_to(res_put_draw_env)[0].a[0], ss_draw_env1);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_24)), 0x24u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_28)), 0x28u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_2c)), 0x28u * 4 + 1024);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(h.read32(model_words + 8 * i), 0xA5FFA5A5u);
    for (unsigned r = reg::s0; r <= reg::s1; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(RootExit, NibbleBlockPutsBackBitsSixteenToNineteenOfEachModel) {
    struct Case {
        uint32_t count;
        uint32_t restored;   // entries 0 .. restored-1 get their bits back
    };
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{0xFFFFFFFF, 0}}) {
        SCOPED_TRACE(c.count);
        models();
        h.clear_records();
        h.write32(instance_count, c.count);
        h.call(root_exit, {ss_exit_render_saved, nibbles});
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t want = i < c.restored ? (0xA5F0A5A5 | (3 + i) << 16) : 0xA5FFA5A5;
            EXPECT_EQ(h.read32(model_words + 8 * i), want) << i;
        }
        const auto frees = h.calls_to(res_free);
        ASSERT_EQ(frees.size(), 2u);
        EXPECT_EQ(frees[0].a[0], nibbles) << "the block first";
        EXPECT_EQ(frees[1].a[0], ring_block);
        EXPECT_LT(frees[0].seq, first_call(res_set_projection_distance));
    }
}

TEST_F(RootExit, RenderWordsComeBackOnlyWhenTheRootTookThem) {
    struct Case {
        uint32_t a0;
        uint32_t w24, w28, w2c;
    };
    const Case cases[] = {
        {ss_exit_render_saved, 0xF0F0F0F0, 0x1000, 0x4400},
        {ss_exit_render_untouched, 0x1111, 0x2222, 0x3333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a0);
        h.write32(cfg(render_cfg_rec::word_24), 0x1111);
        h.write32(cfg(render_cfg_rec::word_28), 0x2222);
        h.write32(cfg(render_cfg_rec::word_2c), 0x3333);
        h.call(root_exit, {c.a0, 0});
        EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_24)), c.w24);
        EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_28)), c.w28);
        EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_2c)), c.w2c);
        EXPECT_EQ(h.read32(gv_ss_stream_ring), 0u);
    }
}

}  // namespace
