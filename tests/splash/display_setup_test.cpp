// The start-up display set-up (0x80136424): the four environment fills for (0, 0, 640, 480),
// the fields it sets over whatever the fills wrote, the packet areas and the display
// switches.
#include "splash_fixture.h"

namespace sptest {
namespace {

class SplashDisplaySetup : public SplashTest {};

// The environment fills are the host library's: each writes the whole record, so a field
// the set-up leaves keeps the fill's value and the stores after the fills show what it sets.
TEST_F(SplashDisplaySetup, FillsBothBuffersAndSetsItsFieldsOverTheFills) {
    for (uint32_t b : {0u, 1u}) h.write32(draw_env(b) + frame_buf_rec::packet_area, 0xDEADBEEF);
    for (unsigned r = reg::s0; r <= reg::s2; ++r) h.set_reg(r, 0x700 + r);

    EXPECT_EQ(h.call(splash_display_setup), 0u);

    EXPECT_EQ(gpu->draw_envs, (std::vector<EnvArea>{{draw_env(0), 0, 0, 640, 480}, {draw_env(1), 0, 0, 640, 480}}));
    EXPECT_EQ(gpu->disp_envs, (std::vector<EnvArea>{{disp_env(0), 0, 0, 640, 480}, {disp_env(1), 0, 0, 640, 480}}));
    EXPECT_EQ(display->offsets, (std::vector<DisplayService::Offset>{{192, 120}}));
    EXPECT_EQ(display->enabled, std::vector<uint32_t>{1});
    EXPECT_EQ(calls_among({res_set_screen_offset, res_set_draw_env, res_set_disp_env, res_set_display_enabled}),
              (std::vector<uint32_t>{res_set_screen_offset, res_set_draw_env, res_set_draw_env, res_set_disp_env,
                                     res_set_disp_env, res_set_display_enabled}));
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        const uint32_t base = draw_env(b);
        EXPECT_EQ(h.read8(base + draw_env_rec::dither), 1u);
        EXPECT_EQ(h.read8(base + frame_buf_rec::clear_flag), 0u);
        EXPECT_EQ(h.read8(base + frame_buf_rec::clear_r), 0u);
        EXPECT_EQ(h.read8(base + frame_buf_rec::clear_g), 0u);
        EXPECT_EQ(h.read8(base + frame_buf_rec::clear_b), 0u);
        EXPECT_EQ(h.read8(disp_env(b) + disp_env_rec::flag), 1u) << "interlace";
        EXPECT_EQ(h.read32(base + frame_buf_rec::packet_area), b == 0 ? sp_packets0 : sp_packets1);
        // Fields it does not set keep what the fills wrote.
        EXPECT_EQ(h.read8(base + draw_env_rec::draw_on_disp), 1u);
        EXPECT_EQ(h.read8(disp_env(b) + disp_env_rec::flag + 1), 0u);
    }
    // The field stores, in order, all after the fills and before the display goes on.
    const uint32_t b0 = draw_env(0), b1 = draw_env(1);
    const std::vector<uint32_t> order = {
        b1 + draw_env_rec::dither, b0 + draw_env_rec::dither,
        b1 + frame_buf_rec::disp_env + disp_env_rec::flag, b0 + frame_buf_rec::disp_env + disp_env_rec::flag,
        b1 + frame_buf_rec::clear_flag, b0 + frame_buf_rec::clear_flag,
        b0 + frame_buf_rec::packet_area, b1 + frame_buf_rec::packet_area,
        b0 + frame_buf_rec::clear_r, b0 + frame_buf_rec::clear_g, b0 + frame_buf_rec::clear_b,
        b1 + frame_buf_rec::clear_r, b1 + frame_buf_rec::clear_g, b1 + frame_buf_rec::clear_b};
    const uint64_t last_fill = h.calls_to(res_set_disp_env).back().return_seq;
    const uint64_t on = h.calls_to(res_set_display_enabled)[0].seq;
    std::vector<uint32_t> stored;
    for (const WriteRecord& w : h.writes()) {
        if (w.seq > last_fill && w.seq < on && w.addr >= b0 && w.addr < b1 + frame_buf_rec::size) stored.push_back(w.addr);
    }
    EXPECT_EQ(stored, order);
    for (unsigned r = reg::s0; r <= reg::s2; ++r) EXPECT_EQ(h.reg(r), 0x700u + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    for (const CallRecord& c : h.calls_to(res_set_draw_env)) EXPECT_EQ(c.sp, kDefaultStackTop - 40);
}

}  // namespace
}  // namespace sptest
