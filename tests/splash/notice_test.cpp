// The notice screen (0x801366EC): the clears, archive entry 34 loaded into gv_notice_data and
// handed over before the frames, exactly 720 presented frames whatever the buttons, each
// presentation reading buf_index afresh.
#include "host/testing/pad_script.h"
#include "splash_fixture.h"

namespace sptest {
namespace {

class SplashNotice : public SplashTest {};

TEST_F(SplashNotice, LoadsEntry34ThenPresents720FramesWhateverTheButtons) {
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) vram->set(x, y, 0x1234);
    loads->entry_bytes[34] = {1, 2, 3, 4, 5};
    PadScript pads(h, {press(0x0800), press(0x0040), hold(0x0860), press(0x0020)}, PadScript::Apply::AtVblank);
    for (unsigned r = reg::s0; r <= reg::s4; ++r) h.set_reg(r, 0x900 + r);

    EXPECT_EQ(h.call(splash_notice_screen), 0u);

    for (unsigned r = reg::s0; r <= reg::s4; ++r) EXPECT_EQ(h.reg(r), 0x900u + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(cleared(), (std::vector<Rect>{{0, 0, 640, 256}, {0, 256, 640, 256}}));
    EXPECT_EQ(vram->at(639, 511), 0u);
    EXPECT_EQ(vram->at(0, 0), 0u);
    EXPECT_EQ(vram->at(640, 0), 0x1234u);
    EXPECT_EQ(vram->at(640, 511), 0x1234u);

    ASSERT_EQ(loads->loads.size(), 1u);
    EXPECT_EQ(loads->loads[0].entry, 34u);
    EXPECT_EQ(loads->loads[0].dest, gv_notice_data);
    EXPECT_EQ(args_of(res_wait_load_done), std::vector<uint32_t>{0});
    EXPECT_EQ(loads->installed, std::vector<uint32_t>{gv_notice_data});
    EXPECT_EQ(h.read_bytes(gv_notice_data, 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    // Before the frames: the clears with their GPU waits, a blank, the load, its wait, the
    // hand-over, a GPU wait and res_wait_vsync(2).
    std::vector<uint32_t> head;
    for (const CallRecord& c : h.calls()) head.push_back(c.pc);
    head.resize(11);
    EXPECT_EQ(head, (std::vector<uint32_t>{res_clear_vram_rect_b, res_wait_gpu_idle, res_clear_vram_rect_b,
                                           res_wait_gpu_idle, res_wait_vsync, res_load_entry_to, res_wait_load_done,
                                           res_install_data, res_wait_gpu_idle, res_wait_vsync, res_begin_frame}));
    EXPECT_EQ(h.calls_to(res_wait_vsync)[1].arg(0), 2u);

    EXPECT_EQ(args_of(res_begin_frame), std::vector<uint32_t>(721, 0));
    EXPECT_EQ(h.calls_to(res_service_frame).size(), 721u);
    EXPECT_EQ(h.calls_to(res_service_file_load).size(), 720u);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle).size(), 3u + 720u);
    EXPECT_EQ(h.calls_to(res_wait_vsync).size(), 2u + 720u);
    EXPECT_EQ(frames->presented.size(), 720u);
    for (const FrameService::Frame& f : frames->presented) EXPECT_TRUE(f.prims.empty());
    // Every presentation is of the buffer the frame start made current.
    const auto disp = h.calls_to(res_put_disp_env), draw = h.calls_to(res_put_draw_env), ot = h.calls_to(res_draw_ot);
    ASSERT_EQ(disp.size(), 720u);
    for (size_t i = 0; i < 720; ++i) {
        const uint32_t b = frames->presented[i].buffer;
        EXPECT_EQ(disp[i].arg(0), disp_env(b));
        EXPECT_EQ(draw[i].arg(0), draw_env(b));
        EXPECT_EQ(ot[i].arg(0), ot_last(b));
    }
    // The last pass opens and services its frame, then returns.
    EXPECT_GT(h.calls_to(res_service_frame).back().seq, ot.back().seq);
}

// Each of the three presentation calls reads buf_index anew: a stand-in that flips it
// between them moves the next call to the other buffer.
TEST_F(SplashNotice, EachPresentationCallReadsTheIndexAgain) {
    // Frame starts and table walks off: only the flips move buf_index here.
    h.stand_in_value(res_begin_frame, 0);
    h.stand_in_value(res_service_frame, 0);
    auto flip = [](Host& host) {
        host.write32(kBufIndex, host.read32(kBufIndex) ^ 1);
        host.ret(0);
    };
    h.stand_in(res_put_disp_env, flip);
    h.stand_in(res_put_draw_env, flip);
    h.stand_in_value(res_draw_ot, 0);
    h.write32(kBufIndex, 1);
    EXPECT_EQ(h.call(splash_notice_screen), 0u);
    EXPECT_EQ(args_of(res_put_disp_env), std::vector<uint32_t>(720, disp_env(1)));
    EXPECT_EQ(args_of(res_put_draw_env), std::vector<uint32_t>(720, draw_env(0)));
    EXPECT_EQ(args_of(res_draw_ot), std::vector<uint32_t>(720, ot_last(1)));
}

}  // namespace
}  // namespace sptest
