// The two start-up splash screens (0x801362A4 and 0x80136528): when the frame count starts
// (the gate), when each screen ends (211 frames and the load over, or 361 frames), the
// frame ends and the presentation, the first screen's buffer preparation and the clears.
#include "splash_fixture.h"

namespace sptest {
namespace {

struct Case {
    const char* what;
    bool first;                      // first screen, else second
    std::vector<uint32_t> gate;      // gv_splash_gate per frame, from frame 1 (the last kept)
    uint32_t load_polls;             // polls answering 0 before the load is over
    uint32_t frames;                 // frame starts until the screen returns
};

const Case kCases[] = {
    {"first: gate open, quick load", true, {1}, 0, 211},
    {"first: gate opens in frame 6", true, {0, 0, 0, 0, 0, 1}, 0, 216},
    {"first: gate any non-zero value", true, {0, 0xFFFFFFFF}, 0, 212},
    {"first: load ends in frame 300", true, {1}, 299, 300},
    {"first: load ends in frame 211", true, {1}, 210, 211},
    {"first: load ends in frame 212", true, {1}, 211, 212},
    {"first: gate closes again after the start", true, {1, 1, 0}, 0, 211},
    {"second: gate not 6 from the start", false, {0}, 0, 361},
    {"second: gate 6 for four frames", false, {6, 6, 6, 6, 3}, 0, 365},
    {"second: gate back to 6 after the start", false, {1, 6}, 0, 361},
    {"second: load still running at count 361", false, {0}, 100000, 361},
};

class SplashScreens : public SplashTest {
protected:
    void run(const Case& c) {
        fresh();
        h.write32(kBufIndex, 0);
        h.write32(kPacketPtr, 0x12345678);
        h.write32(gv_splash_gate, 0x5A5A);   // overwritten by frame 1's value
        loader->polls_per_load = {c.load_polls};
        on_begin = [this, c](uint32_t n) {
            h.write32(gv_splash_gate, c.gate[std::min<size_t>(n, c.gate.size()) - 1]);
        };
        for (unsigned r = reg::s0; r <= reg::s4; ++r) h.set_reg(r, 0x1000 * r);
        EXPECT_EQ(h.call(c.first ? splash_first_screen : splash_second_screen), 0u);
        for (unsigned r = reg::s0; r <= reg::s4; ++r) EXPECT_EQ(h.reg(r), 0x1000u * r);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
};

TEST_F(SplashScreens, CountStartsAtTheGateAndEndsTheScreen) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        run(c);
        EXPECT_EQ(begins, c.frames);
        EXPECT_EQ(h.calls_to(res_service_frame).size(), c.frames);
        // The returning frame skips its frame end.
        const size_t ends = c.frames - 1;
        EXPECT_EQ(h.calls_to(res_service_file_load).size(), ends);
        EXPECT_EQ(h.calls_to(res_wait_gpu_idle).size(), 2 + ends);
        EXPECT_EQ(args_of(res_wait_vsync), std::vector<uint32_t>(1 + ends, 0));
        // Polled every frame while loading, not after a negative answer.
        const uint32_t polls = std::min(c.load_polls + 1, c.frames);
        ASSERT_EQ(loader->loads.size(), 1u);
        EXPECT_EQ(loader->loads[0].polls, polls);
        EXPECT_EQ(loader->loads[0].entry, c.first ? 0u : 6u);
        EXPECT_EQ(loader->loads[0].kind, 0u);
        EXPECT_EQ(frames->presented.size(), c.first ? 0u : ends);
    }
}

TEST_F(SplashScreens, ClearTheAreaThenLoad) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        run(Case{"", first, {1}, 0, 0});
        EXPECT_EQ(cleared(), (std::vector<Rect>{{0, 0, 640, 256}, {0, 256, 640, 256}}));
        const uint32_t frame = kDefaultStackTop - (first ? 40 : 48);
        for (const CallRecord& c : h.calls_to(res_clear_vram_rect_b)) {
            EXPECT_EQ(c.arg(0), frame + 16);
            EXPECT_EQ(c.arg(1) | c.arg(2) | c.arg(3), 0u);
        }
        const std::vector<uint32_t> prefix = {res_clear_vram_rect_b, res_wait_gpu_idle, res_clear_vram_rect_b,
                                              res_wait_gpu_idle,     res_wait_vsync,    res_start_entry_load};
        std::vector<uint32_t> seq;
        for (const CallRecord& c : h.calls()) seq.push_back(c.pc);
        seq.resize(prefix.size());
        EXPECT_EQ(seq, prefix);
    }
}

// The first screen makes buffer 1 current with its packet area and installs its
// environments before the loop; the second presents the current buffer every frame end.
TEST_F(SplashScreens, BufferPreparationAndPresentation) {
    run(Case{"", true, {1}, 0, 211});
    EXPECT_EQ(args_of(res_put_disp_env), std::vector<uint32_t>{disp_env(1)});
    EXPECT_EQ(args_of(res_put_draw_env), std::vector<uint32_t>{draw_env(1)});
    const auto idx = h.writes_in(kBufIndex, kBufIndex + 4), ptr = h.writes_in(kPacketPtr, kPacketPtr + 4);
    ASSERT_FALSE(idx.empty());
    ASSERT_FALSE(ptr.empty());
    EXPECT_EQ(idx[0].value, 1u);
    EXPECT_EQ(ptr[0].value, sp_packets1);
    EXPECT_LT(idx[0].seq, ptr[0].seq);
    EXPECT_LT(ptr[0].seq, h.calls_to(res_put_disp_env)[0].seq);
    EXPECT_LT(h.calls_to(res_put_draw_env)[0].seq, h.calls_to(res_begin_frame)[0].seq);

    // Second screen: each of the three calls reads buf_index afresh (a stand-in flips it
    // between them).
    fresh();
    h.write32(kBufIndex, 0);
    h.write32(gv_splash_gate, 0);
    // Frame starts and table walks off: only the flips move buf_index here.
    h.stand_in_value(res_begin_frame, 0);
    h.stand_in_value(res_service_frame, 0);
    std::vector<uint32_t> disp, draw, ot;
    h.stand_in(res_put_disp_env, [&disp](Host& host) {
        disp.push_back(host.arg(0));
        host.write32(kBufIndex, host.read32(kBufIndex) ^ 1);
        host.ret(0);
    });
    h.stand_in(res_put_draw_env, [&draw](Host& host) {
        draw.push_back(host.arg(0));
        host.write32(kBufIndex, host.read32(kBufIndex) ^ 1);
        host.ret(0);
    });
    h.stand_in(res_draw_ot, [&ot](Host& host) {
        ot.push_back(host.arg(0));
        host.ret(0);
    });
    EXPECT_EQ(h.call(splash_second_screen), 0u);
    ASSERT_EQ(disp.size(), 360u);
    ASSERT_EQ(draw.size(), 360u);
    ASSERT_EQ(ot.size(), 360u);
    // Index 0 for the display environment, flipped to 1 for the drawing environment, back
    // to 0 for the ordering table, in every frame end.
    EXPECT_EQ(disp, std::vector<uint32_t>(360, disp_env(0)));
    EXPECT_EQ(draw, std::vector<uint32_t>(360, draw_env(1)));
    EXPECT_EQ(ot, std::vector<uint32_t>(360, ot_last(0)));
    EXPECT_EQ(h.read32(kBufIndex), 0u) << "the screen itself never changes buf_index";
}

}  // namespace
}  // namespace sptest
