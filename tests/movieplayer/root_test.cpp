// The movie screen's root (0x801385B0), run from the movieplayer module in the reference
// host with the playback loop and the resident routines stood in (recorded; the load poll
// scripted); res_clear_vram_rect is the host's frame services' (the rectangle kept).
#include <gtest/gtest.h>

#include <vector>

#include "guest/records.h"
#include "playback_fixture.h"

namespace {

using namespace mvtest;

constexpr uint32_t kFrame = kDefaultStackTop - 48;
constexpr uint32_t kRectCopy = kFrame + 16;
constexpr uint8_t kRect[8] = {0x10, 0x00, 0x20, 0x00, 0xE0, 0x01, 0xE0, 0x01};   // 16, 32, 480, 480
constexpr uint32_t kFlags = gv_main + main_rec::screen_flags;
constexpr uint32_t kMode = gv_main + main_rec::game_mode;
constexpr uint32_t kBuf0 = gv_main + main_rec::buf;
constexpr uint32_t kBuf1 = kBuf0 + frame_buf_rec::size;

class Root : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        frames = install_frame_services(h);
        // v0 = 0x55 from these: the root must not look at their results.
        for (uint32_t pc : {res_reset_gpu, res_wait_gpu_idle, res_prepare_movie, res_wait_vsync, res_begin_screen,
                            res_put_disp_env, res_put_draw_env, res_service_file_load}) {
            h.stand_in_value(pc, 0x55);
        }
        h.stand_in(res_start_file_load, [this](Host& host) { mode_at_load.push_back(host.read16(kMode)); });
        h.stand_in(mv_play, [this](Host& host) {
            flags_at_play = host.read16(kFlags);
            host.write_bytes(gv_movie_clear_rect, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);   // changed meanwhile
            host.ret(0);
        });
        h.write_bytes(gv_movie_clear_rect, kRect, sizeof kRect);
        h.write_string(gv_next_file_name, "NEXT.BIN");
        // Frame buffers as another screen left them.
        for (uint32_t buf : {kBuf0, kBuf1}) {
            h.write8(buf + frame_buf_rec::clear_flag, 0);
            h.write8(buf + frame_buf_rec::clear_r, 0x11);
            h.write8(buf + frame_buf_rec::clear_g, 0x22);
            h.write8(buf + frame_buf_rec::clear_b, 0x33);
        }
        h.write32(gv_main + main_rec::buf_index, 1);
        h.write16(kMode, 9);
    }
    void poll_script(std::vector<uint32_t> v0s) {
        polls = v0s.size();
        h.stand_in(res_poll_file_load, [this, v0s](Host& host) {
            mode_at_poll.push_back(host.read16(kMode));
            host.ret(v0s[std::min(poll_index++, v0s.size() - 1)]);
        });
    }
    std::shared_ptr<FrameService> frames;
    std::vector<uint32_t> mode_at_load, mode_at_poll;
    uint32_t flags_at_play = 0;
    size_t polls = 0, poll_index = 0;
};

TEST_F(Root, PreparesABlackScreenPlaysRestoresFrameBufferZeroAndLoadsTheNextFile) {
    poll_script({0, 3, 0xFFFFFFFF});
    h.write16(kFlags, 0x8100);
    h.set_reg(reg::s0, 0xA0A0A0A0);
    h.set_reg(reg::s1, 0xB1B1B1B1);
    h.set_reg(reg::s2, 0xC2C2C2C2);
    h.set_reg(reg::s3, 0xD3D3D3D3);
    EXPECT_EQ(h.call(mv_root), 0u);

    expect_calls(guest_calls(h),
                 {{res_reset_gpu, {1}},
                  {res_clear_vram_rect, {kRectCopy, 0, 0, 0}},
                  {res_wait_gpu_idle, {0}},
                  {res_prepare_movie},
                  {mv_play},
                  {res_wait_vsync, {0}},
                  {res_clear_vram_rect, {kRectCopy, 0, 0, 0}},
                  {res_begin_screen},
                  {res_wait_vsync, {0}},
                  {res_put_disp_env, {mv_std_disp_env}},
                  {res_put_draw_env, {mv_std_draw_env}},
                  {res_start_file_load, {gv_next_file_name}},
                  {res_poll_file_load},
                  {res_service_file_load},
                  {res_poll_file_load},
                  {res_service_file_load},
                  {res_poll_file_load}},
                 "root");
    const std::vector<uint8_t> rect(kRect, kRect + 8);
    EXPECT_EQ(frames->cleared, (std::vector<std::vector<uint8_t>>{rect, rect})) << "both clears use the copy made on entry";
    EXPECT_EQ(h.read_string(gv_next_file_name), "NEXT.BIN");
    for (uint32_t buf : {kBuf0, kBuf1}) {
        EXPECT_EQ(h.read8(buf + frame_buf_rec::clear_flag), 1u);
        EXPECT_EQ(h.read8(buf + frame_buf_rec::clear_r), 0u);
        EXPECT_EQ(h.read8(buf + frame_buf_rec::clear_g), 0u);
        EXPECT_EQ(h.read8(buf + frame_buf_rec::clear_b), 0u);
    }
    EXPECT_EQ(h.read32(gv_main + main_rec::buf_index), 0u);
    EXPECT_EQ(flags_at_play, 0x8102u) << "the flags are set before playback";
    EXPECT_EQ(h.read16(kFlags), 0x8102u);
    EXPECT_EQ(h.read16(kMode), 3u);
    EXPECT_EQ(mode_at_load, (std::vector<uint32_t>{3})) << "the mode is written before the load starts";
    EXPECT_EQ(mode_at_poll, (std::vector<uint32_t>{3, 3, 3}));
    EXPECT_EQ(h.reg(reg::s0), 0xA0A0A0A0u);
    EXPECT_EQ(h.reg(reg::s1), 0xB1B1B1B1u);
    EXPECT_EQ(h.reg(reg::s2), 0xC2C2C2C2u);
    EXPECT_EQ(h.reg(reg::s3), 0xD3D3D3D3u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Root, ScreenFlagsGainBitOneAndKeepTheRest) {
    const struct {
        uint16_t before, after;
    } cases[] = {{0x0000, 0x0002}, {0x0002, 0x0002}, {0xFFFD, 0xFFFF}, {0x8001, 0x8003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        h.clear_records();
        poll_script({0xFFFFFFFF});
        h.write16(kFlags, c.before);
        h.write16(kFlags + 2, 0x5A5A);   // the halfword after the flags
        h.call(mv_root);
        EXPECT_EQ(h.read16(kFlags), c.after);
        EXPECT_EQ(h.read16(kFlags + 2), 0x5A5Au);
        const auto flag_writes = h.writes_in(kFlags, kFlags + 2);
        ASSERT_EQ(flag_writes.size(), 1u);
        EXPECT_EQ(flag_writes[0].width, 2u);
    }
}

TEST_F(Root, TheLoadWaitServicesTheLoaderAfterEveryPollThatIsNotNegative) {
    const struct {
        std::vector<uint32_t> polls;
        size_t services;
    } cases[] = {
        {{0xFFFFFFFF}, 0},
        {{0x80000000}, 0},
        {{0, 0xFFFFFFFE}, 1},
        {{0, 1, 0x7FFFFFFF, 0, 0xFFFFFFFF}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.services);
        h.clear_records();
        poll_index = 0;
        poll_script(c.polls);
        EXPECT_EQ(h.call(mv_root), 0u);
        EXPECT_EQ(h.calls_to(res_poll_file_load).size(), c.polls.size());
        EXPECT_EQ(h.calls_to(res_service_file_load).size(), c.services);
        const auto seq = h.call_sequence();
        EXPECT_EQ(seq.back(), res_poll_file_load) << "the wait ends with the negative poll";
    }
}

}  // namespace
