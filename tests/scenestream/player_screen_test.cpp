// The scene's screen: the screen-state save (0x80136604) and the display set-up
// (0x80136BD4), run from the scenestream module in the reference host. The resident
// environment routines are stand-ins that fill their records with a marker, so the test
// sees which fields the set-up writes over them.
#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace {

using namespace sstest;
using namespace psxhost;

constexpr uint32_t previous_callback = 0x80051234;
constexpr uint32_t stack_low = 0x801FF000;   // guest writes from here up are the routines' frames

class ScreenSave : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        h.stand_in_value(res_set_vsync_callback, previous_callback);
        h.stand_in_value(res_get_projection_distance, 0x1234);
        for (uint32_t i = 0; i < 16; ++i) h.write8(cfg(0x1C + i), 0xA0 + i);
    }
};

TEST_F(ScreenSave, RecordsCallbackDistanceAndTheFourRenderFields) {
    for (uint32_t callback : {previous_callback, 0u}) {
        SCOPED_TRACE(callback);
        h.clear_records();
        h.stand_in_value(res_set_vsync_callback, callback);
        h.call(screen_save);
        ASSERT_EQ(h.calls_to(res_set_vsync_callback).size(), 1u);
        EXPECT_EQ(h.calls_to(res_set_vsync_callback)[0].a[0], 0u) << "no callback during the scene";
        EXPECT_EQ(h.read32(gv_ss_saved_vsync_cb), callback);
        EXPECT_EQ(h.read32(gv_ss_saved_proj_dist), 0x1234u);
        EXPECT_EQ(h.read32(gv_ss_saved_cfg_color), 0xA7A6A5A4u) << "+0x20..+0x23, the byte after blue included";
        EXPECT_EQ(h.read32(gv_ss_saved_cfg_1c), 0xA3A2A1A0u);
        EXPECT_EQ(h.read32(gv_ss_saved_cfg_24), 0xABAAA9A8u);
        EXPECT_EQ(h.read32(gv_ss_saved_cfg_28), 0xAFAEADACu);
        for (const WriteRecord& w : h.writes()) {
            if (w.norm >= stack_low) continue;
            EXPECT_TRUE(w.norm >= gv_ss_saved_vsync_cb && w.norm < gv_ss_stream_cfg_24) << std::hex << w.norm;
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- display set-up ----

struct EnvCall {
    uint32_t pc, rec, x, y, w, hgt;
};

class DisplaySetup : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        stub({res_set_projection_distance, res_set_screen_offset, res_set_scene_color});
        h.stand_in(res_memset, [](Host& host) {
            host.fill(host.arg(0), host.arg(2), static_cast<uint8_t>(host.arg(1)));
        });
        for (uint32_t pc : {res_set_draw_env, res_set_disp_env}) {
            h.stand_in(pc, [this, pc](Host& host) {
                envs.push_back({pc, host.arg(0), host.arg(1), host.arg(2), host.arg(3), host.arg(4)});
                host.fill(host.arg(0), pc == res_set_draw_env ? frame_buf_rec::draw_env_size : frame_buf_rec::disp_env_size,
                          0xEE);
            });
        }
        h.stand_in(res_set_scene_matrix, [this](Host& host) { matrix = host.read_bytes(host.arg(0), matrix_rec::size); });
        h.stand_in_value(res_wait_gpu_idle, 0x4321);
        h.write_bytes(gv_ss_display_init_bytes, init_bytes, sizeof init_bytes);
        for (uint32_t b : {0u, 1u}) h.write32(frame_field(b, frame_buf_rec::packet_area), 0x12345678);
        h.write32(cfg(render_cfg_rec::color), 0x11223344);
        h.write32(cfg(render_cfg_rec::word_1c), 0x55555555);
        h.write32(gv_ss_cur_desc, desc(3));
    }

    const uint8_t init_bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    psxhost::Recorded<EnvCall> envs{"the drawing and display environments set"};
    std::vector<uint8_t> matrix;
};

TEST_F(DisplaySetup, LetterboxAndClearFlagsShapeTheTwoBuffers) {
    struct Case {
        uint32_t flags;
        uint32_t top, clear;
    };
    const Case cases[] = {{0x0, 0, 0}, {0x8, 30, 0}, {0x4, 0, 1}, {0xC, 30, 1}, {0xFFFFFFF3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        envs.clear();
        h.write32(desc(3) + scene_desc_rec::flags, c.flags);
        EXPECT_EQ(h.call(display_setup), 0x4321u) << "v0 as the GPU wait leaves it";

        const uint32_t area_h = 240 - 2 * c.top;
        const std::vector<EnvCall> want = {
            {res_set_draw_env, ss_draw_env0, 0, c.top, 384, area_h},
            {res_set_disp_env, ss_disp_env0, 0, 256, 384, 240},
            {res_set_draw_env, ss_draw_env1, 0, 256 + c.top, 384, area_h},
            {res_set_disp_env, ss_disp_env1, 0, 0, 384, 240},
        };
        ASSERT_EQ(envs.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(envs[i].pc, want[i].pc);
            EXPECT_EQ(envs[i].rec, want[i].rec);
            EXPECT_EQ(envs[i].x, want[i].x);
            EXPECT_EQ(envs[i].y, want[i].y);
            EXPECT_EQ(envs[i].w, want[i].w);
            EXPECT_EQ(envs[i].hgt, want[i].hgt);
        }
        for (uint32_t b : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "buffer " << b);
            EXPECT_EQ(h.read16(frame_field(b, draw_env_rec::ofs_x)), 0u);
            EXPECT_EQ(h.read16(frame_field(b, draw_env_rec::ofs_y)), b == 0 ? 0u : 256u) << "offset ignores the inset";
            EXPECT_EQ(h.read8(frame_field(b, draw_env_rec::dither)), 1u);
            EXPECT_EQ(h.read8(frame_field(b, draw_env_rec::draw_on_disp)), 0u);
            EXPECT_EQ(h.read8(frame_field(b, frame_buf_rec::disp_env + disp_env_rec::flag)), 0u);
            EXPECT_EQ(h.read8(frame_field(b, frame_buf_rec::clear_flag)), c.clear);
            for (uint32_t f : {frame_buf_rec::clear_r, frame_buf_rec::clear_g, frame_buf_rec::clear_b})
                EXPECT_EQ(h.read8(frame_field(b, f)), 0u);
            EXPECT_EQ(h.read8(frame_field(b, frame_buf_rec::draw_env + 0x0C)), 0xEEu) << "other fields stay as filled";
        }
        EXPECT_EQ(h.read32(ss_packet_area0), ss_scene_packets0);
        EXPECT_EQ(h.read32(ss_packet_area1), ss_scene_packets1);
    }
}

TEST_F(DisplaySetup, ProjectionRenderSettingsAndDrawParameters) {
    h.write32(desc(3) + scene_desc_rec::flags, 0x8);
    h.fill(ss_draw_param_block, 4, 0x99);
    for (unsigned r = reg::s0; r <= reg::s3; ++r) h.set_reg(r, 0x5EED0000 + r);
    h.call(display_setup);

    EXPECT_EQ(h.calls_to(res_set_projection_distance)[0].a[0], 328u);
    const CallRecord offset = h.calls_to(res_set_screen_offset)[0];
    EXPECT_EQ(offset.a[0], 192u);
    EXPECT_EQ(offset.a[1], 120u);
    const CallRecord color = h.calls_to(res_set_scene_color)[0];
    EXPECT_EQ(color.a[0], 255u);
    EXPECT_EQ(color.a[1], 255u);
    EXPECT_EQ(color.a[2], 255u);
    EXPECT_EQ(h.calls_to(res_memset)[0].a[2], 32u);
    EXPECT_EQ(h.calls_to(res_set_scene_matrix)[0].a[0], h.calls_to(res_memset)[0].a[0]);
    EXPECT_EQ(matrix, std::vector<uint8_t>(matrix_rec::size, 0)) << "a zero matrix record";
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle)[0].a[0], 0u);

    EXPECT_EQ(h.read32(cfg(render_cfg_rec::color)), 0x00FFFFFFu) << "255, 255, 255 and a 0 after them";
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_24)), 0u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_28)), 0x2000u);
    EXPECT_EQ(h.read32(cfg(render_cfg_rec::word_1c)), 0u);
    EXPECT_EQ(h.read16(ss_draw_param_block), 0u);
    EXPECT_EQ(h.read16(ss_draw_param_block + 2), 0x2000u);
    // +0x24 and +0x28 first, then +0x1C, then the two scratchpad halfwords.
    const uint32_t last4[] = {cfg(render_cfg_rec::word_24), cfg(render_cfg_rec::word_28), cfg(render_cfg_rec::word_1c),
                              ss_draw_param_block, ss_draw_param_block + 2};
    std::vector<uint32_t> tail;
    for (const WriteRecord& w : h.writes()) {
        if (w.seq > h.calls_to(res_set_scene_matrix)[0].seq && w.norm < stack_low) tail.push_back(w.addr);
    }
    EXPECT_EQ(tail, std::vector<uint32_t>(std::begin(last4), std::end(last4)));

    // The copy of the eight overlay bytes lands at sp+32 of the routine's frame.
    EXPECT_EQ(h.read_bytes(kDefaultStackTop - 104 + 32, 8), std::vector<uint8_t>(std::begin(init_bytes), std::end(init_bytes)));
    for (unsigned r = reg::s0; r <= reg::s3; ++r) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The stores after the environment routines, in their order (buffer 1 before buffer 0
// except for the clear colour).
TEST_F(DisplaySetup, StoresFollowTheEnvironmentsInTheirOrder) {
    h.call(display_setup);
    const uint32_t b0 = ss_frame_buf0, b1 = ss_frame_buf1;
    const uint32_t want[] = {
        b1 + draw_env_rec::ofs_y, b1 + draw_env_rec::ofs_x, ss_packet_area0, ss_packet_area1,
        b1 + draw_env_rec::dither, b0 + draw_env_rec::dither, b1 + draw_env_rec::draw_on_disp,
        b0 + draw_env_rec::draw_on_disp, b1 + frame_buf_rec::disp_env + disp_env_rec::flag,
        b0 + frame_buf_rec::disp_env + disp_env_rec::flag, b0 + frame_buf_rec::clear_r, b0 + frame_buf_rec::clear_g,
        b0 + frame_buf_rec::clear_b, b1 + frame_buf_rec::clear_r, b1 + frame_buf_rec::clear_g,
        b1 + frame_buf_rec::clear_b, cfg(0x23), cfg(0x22), cfg(0x21), cfg(0x20), b1 + frame_buf_rec::clear_flag,
        b0 + frame_buf_rec::clear_flag,
    };
    const uint64_t after = h.calls_to(res_set_disp_env)[1].seq, before = h.calls_to(res_set_scene_color)[0].seq;
    std::vector<uint32_t> stores;
    for (const WriteRecord& w : h.writes()) {
        if (w.seq > after && w.seq < before && w.norm < stack_low) stores.push_back(w.addr);
    }
    EXPECT_EQ(stores, std::vector<uint32_t>(std::begin(want), std::end(want)));
    // Buffer 0's offset is written between its display environment and buffer 1's drawing one.
    const WriteRecord y0 = h.writes_in(b0 + draw_env_rec::ofs_y, b0 + draw_env_rec::ofs_y + 2).back();
    EXPECT_GT(y0.seq, h.calls_to(res_set_disp_env)[0].seq);
    EXPECT_LT(y0.seq, h.calls_to(res_set_draw_env)[1].seq);
}

}  // namespace
