// The splash root (0x80136000) run as a whole over real frames, every routine of the module
// translated and only the resident program stood in: the start-up load with its 240-blank
// minimum (a quick and a slow load), display off, GPU reset and clears, the 640 x 480
// interlaced set-up, the first splash screen (the gate closed for five frames, entry 0
// still loading past frame 211), the second (gate 6 for four frames, 361 counted frames,
// entry 6), the notice screen's 720 frames for an absent or type-4 controller and none for
// a valid type 7, audio stop, archive entry 12, then game mode 26, menu_sel 2 and
// word_815c 4.
#include "splash_fixture.h"

namespace sptest {
namespace {

struct Case {
    const char* what;
    uint32_t start_polls;            // polls of the start-up file answering 0
    uint8_t pad_status, pad_type;    // gv_pad_buf bytes 0 and 1 from vertical blank 400 on
                                     // (none before: status 0xFF)
    bool notice;
    uint32_t blanks_at_display_off;
};

const Case kCases[] = {
    {"quick load, no controller", 10, 0xFF, 0x00, true, 242},
    {"slow load, type-4 controller", 300, 0x00, 0x41, true, 302},
    {"quick load, type-7 controller", 10, 0x00, 0x73, false, 242},
};

// Frame starts of the three screens: the first returns in its frame 300 (its load ends
// then; the count started in frame 6), the second in its frame 365 (the count starts in
// frame 5), the notice after 721.
constexpr uint32_t kFirstFrames = 300, kSecondFrames = 365, kNoticeFrames = 721;

class SplashRootFlow : public SplashTest {
protected:
    void run(const Case& c) {
        fresh();
        h.write32(kBufIndex, 0);
        h.write16(kWord8164, 0x5555);
        std::vector<uint32_t> pad = frames_of(400, pad_buf_head(0xFF, 0));
        pad.push_back(pad_buf_head(c.pad_status, c.pad_type));
        WordScript pad_head(h, gv_pad_buf, 2, pad);
        h.write32(gv_splash_gate, 0);
        loads->entry_bytes[34] = {0x34, 0x43};
        // Start-up file; entry 0 until the first screen's frame 300; entry 6 never over
        // while its screen runs; entry 12 after five polls.
        loader->polls_per_load = {c.start_polls, kFirstFrames - 1, 100000, 5};
        // gv_splash_gate per frame start: 0 for the first screen's first five frames, then
        // 1; 6 for the second screen's first four, then 3 (kept).
        std::vector<uint32_t> values = frames_of(5, 0);
        for (uint32_t v : frames_of(kFirstFrames - 5, 1)) values.push_back(v);
        for (uint32_t v : {6u, 6u, 6u, 6u, 3u}) values.push_back(v);
        WordScript gate(h, gv_splash_gate, 4, values, WordScript::Apply::Manual);
        on_begin = [gate](uint32_t) mutable { gate.apply_next(); };
        h.set_reg(reg::s0, 0xA0A0);
        h.set_reg(reg::s1, 0xB1B1);
        EXPECT_EQ(h.call(splash_root), 0u);
        EXPECT_EQ(h.reg(reg::s0), 0xA0A0u);
        EXPECT_EQ(h.reg(reg::s1), 0xB1B1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    uint64_t first_call(uint32_t pc) const { return h.calls_to(pc).at(0).seq; }
};

TEST_F(SplashRootFlow, StartUpSequenceFromEntryToExit) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        run(c);

        // Start-up load and its minimum time; display off, reset, set-up step.
        ASSERT_EQ(loader->loads.size(), 4u);
        EXPECT_EQ(loader->loads[0].name, kStartName);
        EXPECT_EQ(loader->loads[0].polls, c.start_polls + 1);
        const uint64_t off = first_call(res_set_display_enabled);
        uint32_t blanks = 0;
        for (const CallRecord& w : h.calls_to(res_wait_vsync)) blanks += (w.seq < off && w.arg(0) != 0xFFFFFFFFu) ? 1 : 0;
        EXPECT_EQ(blanks, c.blanks_at_display_off);
        EXPECT_EQ(display->enabled, (std::vector<uint32_t>{0, 1}));
        EXPECT_TRUE(display->display_on);
        EXPECT_EQ(display->init_steps, std::vector<uint32_t>{0});
        EXPECT_LT(off, first_call(res_reset_gpu));
        EXPECT_LT(first_call(res_reset_gpu), first_call(res_gpu_init_step));

        // Clears: the root's two halves, two per screen, then the whole area once more.
        std::vector<Rect> clears;
        const Rect top{0, 0, 640, 256}, bottom{0, 256, 640, 256};
        for (int i = 0; i < (c.notice ? 4 : 3); ++i) {
            clears.push_back(top);
            clears.push_back(bottom);
        }
        clears.push_back(Rect{0, 0, 640, 512});
        EXPECT_EQ(cleared(), clears);

        // The 640 x 480 interlaced set-up of both buffers, the packet areas, word_8164.
        EXPECT_EQ(gpu->draw_envs, (std::vector<EnvArea>{{draw_env(0), 0, 0, 640, 480}, {draw_env(1), 0, 0, 640, 480}}));
        EXPECT_EQ(gpu->disp_envs, (std::vector<EnvArea>{{disp_env(0), 0, 0, 640, 480}, {disp_env(1), 0, 0, 640, 480}}));
        for (uint32_t b : {0u, 1u}) {
            EXPECT_EQ(h.read8(disp_env(b) + disp_env_rec::flag), 1u);
            EXPECT_EQ(h.read8(draw_env(b) + draw_env_rec::dither), 1u);
            EXPECT_EQ(h.read32(draw_env(b) + frame_buf_rec::packet_area), b == 0 ? sp_packets0 : sp_packets1);
        }
        EXPECT_EQ(display->offsets, (std::vector<DisplayService::Offset>{{192, 120}}));
        EXPECT_EQ(h.read16(kWord8164), 0u);
        EXPECT_EQ(audio->inits, 1u);
        EXPECT_LT(first_call(res_audio_init), first_call(res_begin_frame));

        // The screens: entry 0 loading past the count of 211, entry 6, the notice's entry 34.
        EXPECT_EQ(loader->loads[1].entry, 0u);
        EXPECT_EQ(loader->loads[1].polls, kFirstFrames);
        EXPECT_EQ(loader->loads[2].entry, 6u);
        EXPECT_EQ(loader->loads[2].polls, kSecondFrames);
        const uint32_t notice_frames = c.notice ? kNoticeFrames : 0;
        EXPECT_EQ(begins, kFirstFrames + kSecondFrames + notice_frames);
        EXPECT_EQ(frames->presented.size(), (kSecondFrames - 1) + (c.notice ? kNoticeFrames - 1 : 0));
        for (const FrameService::Frame& f : frames->presented) EXPECT_TRUE(f.prims.empty());
        EXPECT_EQ(loads->loads.size(), c.notice ? 1u : 0u);
        EXPECT_EQ(loads->installed.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(loads->loads[0].entry, 34u);
            EXPECT_EQ(h.read_bytes(gv_notice_data, 2), (std::vector<uint8_t>{0x34, 0x43}));
        }

        // Audio stop after the last screen; the last clear, screen reset, the current
        // buffer's environments; archive entry 12; the closing words.
        EXPECT_EQ(audio->stops, std::vector<uint32_t>{1});
        EXPECT_GT(first_call(res_audio_stop), h.calls_to(res_begin_frame).back().seq);
        const uint32_t b = h.read32(kBufIndex);
        EXPECT_EQ(h.calls_to(res_put_disp_env).back().arg(0), disp_env(b));
        EXPECT_EQ(h.calls_to(res_put_draw_env).back().arg(0), draw_env(b));
        EXPECT_GT(h.calls_to(res_put_disp_env).back().seq, first_call(res_begin_screen));
        EXPECT_EQ(loader->loads[3].entry, 12u);
        EXPECT_EQ(loader->loads[3].polls, 6u);
        EXPECT_GT(h.calls_to(res_start_entry_load).back().seq, h.calls_to(res_put_draw_env).back().seq);
        EXPECT_GT(h.writes_in(kGameMode, kGameMode + 2).at(0).seq, h.calls_to(res_poll_file_load).back().return_seq);
        EXPECT_EQ(h.read16(kGameMode), 26u);
        EXPECT_EQ(h.read16(kMenuSel), 2u);
        EXPECT_EQ(h.read16(kWord815c), 4u);
    }
}

// The hand-over entry alone, as code outside the module reaches it.
TEST_F(SplashRootFlow, ModeThreeEntryAlone) {
    const int16_t r[4] = {8, 16, 320, 240};
    for (int i = 0; i < 4; ++i) h.write16(gv_exit_clear_rect + 2 * i, static_cast<uint16_t>(r[i]));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) vram->set(x, y, 0x7FFF);
    EXPECT_EQ(h.call(splash_mode3_exit), 0u);
    EXPECT_EQ(vram->at(8, 16), 0u);
    EXPECT_EQ(vram->at(327, 255), 0u);
    EXPECT_EQ(vram->at(328, 255), 0x7FFFu);
    EXPECT_EQ(vram->at(8, 256), 0x7FFFu);
    EXPECT_EQ(loads->controls, std::vector<uint32_t>{1});
    EXPECT_EQ(h.read16(kGameMode), 3u);
    EXPECT_TRUE(frames->presented.empty());
}

}  // namespace
}  // namespace sptest
