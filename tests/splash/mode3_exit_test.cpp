// The mode-3 hand-over entry (0x80136894): the rectangle gv_exit_clear_rect blackened as it
// is at the call, the GPU wait, res_loader_control(1) before game mode 3, v0 = 0, and no
// other guest memory written than its stack frame and main_rec.game_mode.
#include "splash_fixture.h"

namespace sptest {
namespace {

class SplashModeExit : public SplashTest {};

TEST_F(SplashModeExit, ClearsTheRectangleAndLeavesMode3) {
    const Rect cases[] = {{16, 32, 100, 50}, {-8, 500, 1024, 12}, {0, 0, 0, 0}, {300, 40, 0, 7}};
    for (const Rect& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2] << " " << c[3]);
        fresh();
        for (int i = 0; i < 4; ++i) h.write16(gv_exit_clear_rect + 2 * i, static_cast<uint16_t>(c[i]));
        h.write16(kMenuSel, 0x1234);
        EXPECT_EQ(h.call(splash_mode3_exit), 0u);
        EXPECT_EQ(cleared(), std::vector<Rect>{c});
        const CallRecord clear = h.calls_to(res_clear_vram_rect).at(0);
        EXPECT_EQ(clear.arg(0), kDefaultStackTop - 32 + 16);
        EXPECT_EQ(clear.arg(1) | clear.arg(2) | clear.arg(3), 0u);
        EXPECT_EQ(calls_among({res_clear_vram_rect, res_wait_gpu_idle, res_loader_control}),
                  (std::vector<uint32_t>{res_clear_vram_rect, res_wait_gpu_idle, res_loader_control}));
        EXPECT_EQ(args_of(res_wait_gpu_idle), std::vector<uint32_t>{0});
        EXPECT_EQ(loads->controls, std::vector<uint32_t>{1});
        EXPECT_EQ(h.read16(kGameMode), 3u);
        EXPECT_EQ(h.read16(kMenuSel), 0x1234u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        for (const WriteRecord& w : h.writes()) {
            const bool in_frame = w.norm >= kDefaultStackTop - 32 && w.norm < kDefaultStackTop;
            EXPECT_TRUE(in_frame || (w.norm == kGameMode && w.width == 2)) << hex8(w.norm);
            if (w.norm == kGameMode) {
                EXPECT_GT(w.seq, h.calls_to(res_loader_control)[0].seq);
            }
        }
    }
}

}  // namespace
}  // namespace sptest
