// The splash root (0x80136000) with its own screens stood in: the minimum on-screen time of
// the start-up load, the notice test on controller 1's receive bytes, the order of its calls
// and the words it leaves. The whole sequence with the real screens is root_flow_test.cpp.
#include "splash_fixture.h"

namespace sptest {
namespace {

class SplashRoot : public SplashTest {
protected:
    void SetUp() override {
        SplashTest::SetUp();
        stand_in_screens();
    }
    void stand_in_screens() {
        for (uint32_t pc : {splash_display_setup, splash_first_screen, splash_second_screen, splash_notice_screen})
            h.stand_in_value(pc, 0);
    }
    // Vertical blanks waited for before the display was switched off.
    uint32_t blanks_at_display_off() const {
        const uint64_t off = h.calls_to(res_set_display_enabled).at(0).seq;
        uint32_t n = 0;
        for (const CallRecord& c : h.calls_to(res_wait_vsync)) n += (c.seq < off && c.arg(0) != 0xFFFFFFFFu) ? 1 : 0;
        return n;
    }
};

// The start-up file's polls at 0 (one blank each) against the 240-blank minimum counted
// from the count read before the load: t0 = 1, the display goes off one blank after a
// read count of at least 241.
TEST_F(SplashRoot, StartUpLoadIsShownForAtLeast240Blanks) {
    struct Case {
        uint32_t polls, blanks;
    } cases[] = {{0, 242}, {239, 242}, {240, 242}, {241, 243}, {300, 302}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polls);
        fresh();
        stand_in_screens();
        loader->polls_per_load = {c.polls, 0};
        EXPECT_EQ(h.call(splash_root), 0u);
        ASSERT_EQ(loader->loads.size(), 2u);
        EXPECT_EQ(loader->loads[0].name, kStartName);
        EXPECT_EQ(loader->loads[0].polls, c.polls + 1);
        EXPECT_EQ(loader->loads[0].services, c.polls);
        EXPECT_EQ(blanks_at_display_off(), c.blanks);
        // The counts read: t0 first, then the minimum-time reads, the last one the first at
        // least 240 above t0.
        psxhost::Recorded<uint32_t> reads{"the counts read"};
        for (const CallRecord& r : h.calls_to(res_wait_vsync))
            if (r.arg(0) == 0xFFFFFFFFu) reads.push_back(r.v0);
        ASSERT_GE(reads.size(), 2u);
        EXPECT_GE(reads.back() - reads[0], 240u);
        if (reads.size() > 2) {
            EXPECT_LT(reads[reads.size() - 2] - reads[0], 240u);
        }
    }
}

// The notice screen is skipped only for a valid reception (status 0) from a type-7 pad.
TEST_F(SplashRoot, NoticeOnlyWithoutAValidType7Controller) {
    struct Case {
        uint8_t status, type_byte;
        bool notice;
    } cases[] = {
        {0x00, 0x73, false}, {0x00, 0x70, false}, {0x00, 0x7F, false},
        {0x00, 0x41, true},  {0x00, 0x63, true},  {0x00, 0x83, true},
        {0xFF, 0x73, true},  {0x01, 0x73, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.status) << " " << int(c.type_byte));
        fresh();
        stand_in_screens();
        h.write8(gv_pad_buf, c.status);
        h.write8(gv_pad_buf + 1, c.type_byte);
        EXPECT_EQ(h.call(splash_root), 0u);
        EXPECT_EQ(h.calls_to(splash_notice_screen).size(), c.notice ? 1u : 0u);
        EXPECT_EQ(audio->stops, std::vector<uint32_t>{1});
    }
}

TEST_F(SplashRoot, RunsTheSequenceInOrderAndLeavesMode26) {
    h.write32(kBufIndex, 1);
    h.write16(kWord8164, 0x5555);
    h.write16(kMenuSel, 0x7777);
    h.write16(kWord815c, 0x6666);
    h.set_reg(reg::s0, 0x11111111);
    h.set_reg(reg::s1, 0x22222222);
    h.write8(gv_pad_buf, 0xFF);
    EXPECT_EQ(h.call(splash_root), 0u);
    EXPECT_EQ(h.reg(reg::s0), 0x11111111u);
    EXPECT_EQ(h.reg(reg::s1), 0x22222222u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    const std::vector<uint32_t> order = {
        res_start_file_load, res_set_display_enabled, res_reset_gpu, res_gpu_init_step, res_clear_vram_rect,
        res_clear_vram_rect, res_wait_gpu_idle, splash_display_setup, res_audio_init, splash_first_screen,
        splash_second_screen, splash_notice_screen, res_audio_stop, res_clear_vram_rect_b, res_wait_gpu_idle,
        res_begin_screen, res_put_disp_env, res_put_draw_env, res_start_entry_load};
    EXPECT_EQ(calls_among({res_start_file_load, res_set_display_enabled, res_reset_gpu, res_gpu_init_step,
                           res_clear_vram_rect, res_clear_vram_rect_b, res_wait_gpu_idle, splash_display_setup,
                           res_audio_init, splash_first_screen, splash_second_screen, splash_notice_screen,
                           res_audio_stop, res_begin_screen, res_put_disp_env, res_put_draw_env,
                           res_start_entry_load}),
              order);
    EXPECT_EQ(args_of(res_set_display_enabled), std::vector<uint32_t>{0});
    EXPECT_EQ(args_of(res_reset_gpu), std::vector<uint32_t>{0});
    EXPECT_EQ(args_of(res_gpu_init_step), std::vector<uint32_t>{0});
    EXPECT_EQ(cleared(), (std::vector<Rect>{{0, 0, 640, 256}, {0, 256, 640, 256}, {0, 0, 640, 512}}));
    for (uint32_t pc : {res_clear_vram_rect, res_clear_vram_rect_b})
        for (const CallRecord& c : h.calls_to(pc)) {
            EXPECT_EQ(c.arg(0), kDefaultStackTop - 40 + 16);
            EXPECT_EQ(c.arg(1) | c.arg(2) | c.arg(3), 0u);
        }
    EXPECT_EQ(args_of(res_start_file_load), std::vector<uint32_t>{kStartFile});
    EXPECT_EQ(args_of(res_start_entry_load, 1), std::vector<uint32_t>{12});
    EXPECT_EQ(args_of(res_start_entry_load, 0), std::vector<uint32_t>{0});
    EXPECT_EQ(args_of(res_put_disp_env), std::vector<uint32_t>{disp_env(1)});
    EXPECT_EQ(args_of(res_put_draw_env), std::vector<uint32_t>{draw_env(1)});
    EXPECT_EQ(audio->inits, 1u);

    // word_8164 is cleared before the display set-up.
    const auto w8164 = h.writes_in(kWord8164, kWord8164 + 2);
    ASSERT_EQ(w8164.size(), 1u);
    EXPECT_EQ(w8164[0].value, 0u);
    EXPECT_LT(w8164[0].seq, h.calls_to(splash_display_setup)[0].seq);
    EXPECT_EQ(h.read16(kWord8164), 0u);

    // The three closing stores, in order, after the entry-12 poll that answered non-zero.
    const auto polls = h.calls_to(res_poll_file_load);
    const uint64_t last_poll = polls.back().return_seq;
    EXPECT_NE(polls.back().v0, 0u);
    const auto w1 = h.writes_in(kGameMode, kGameMode + 2), w2 = h.writes_in(kMenuSel, kMenuSel + 2),
               w3 = h.writes_in(kWord815c, kWord815c + 2);
    ASSERT_EQ(w1.size(), 1u);
    ASSERT_EQ(w2.size(), 1u);
    ASSERT_EQ(w3.size(), 1u);
    EXPECT_GT(w1[0].seq, last_poll);
    EXPECT_LT(w1[0].seq, w2[0].seq);
    EXPECT_LT(w2[0].seq, w3[0].seq);
    EXPECT_EQ(h.read16(kGameMode), 26u);
    EXPECT_EQ(h.read16(kMenuSel), 2u);
    EXPECT_EQ(h.read16(kWord815c), 4u);
}

// Archive entry 12 is polled until the poll answers non-zero, with the load serviced and a
// blank waited for between polls; the mode is written only after that.
TEST_F(SplashRoot, WaitsForArchiveEntry12) {
    loader->polls_per_load = {0, 25};
    h.write8(gv_pad_buf, 0xFF);
    EXPECT_EQ(h.call(splash_root), 0u);
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->loads[1].entry, 12u);
    EXPECT_EQ(loader->loads[1].polls, 26u);
    EXPECT_EQ(loader->loads[1].services, 25u);
    const uint64_t start = h.calls_to(res_start_entry_load)[0].seq;
    size_t waits2 = 0;
    for (const CallRecord& c : h.calls_to(res_wait_vsync)) waits2 += (c.seq > start && c.arg(0) == 2) ? 1 : 0;
    EXPECT_EQ(waits2, 25u);
    EXPECT_GT(h.writes_in(kGameMode, kGameMode + 2).at(0).seq, h.calls_to(res_poll_file_load).back().seq);
}

// The module's exports: its six routines from their plain entries, and a wrapper for every
// return address through which the host resumes the five that call out with a frame of
// their own (the root resumes through its plain entry only).
TEST_F(SplashRoot, ExportsEveryEntry) {
    const Module& m = *h.modules().at(0);
    EXPECT_EQ(m.plain, (std::vector<uint32_t>{splash_root, splash_first_screen, splash_display_setup,
                                              splash_second_screen, splash_notice_screen, splash_mode3_exit}));
    const std::vector<uint32_t> wrappers = {
        // first screen
        0x801362E4, 0x801362EC, 0x80136310, 0x80136318, 0x80136320, 0x8013632C, 0x80136354, 0x8013637C,
        0x8013638C, 0x80136394, 0x801363A4, 0x801363F4, 0x801363FC, 0x80136404,
        // display set-up
        0x80136444, 0x80136468, 0x80136484, 0x8013649C, 0x801364B4, 0x8013650C,
        // second screen
        0x80136570, 0x80136578, 0x8013659C, 0x801365A4, 0x801365AC, 0x801365B8, 0x801365DC, 0x801365E4,
        0x801365F4, 0x8013663C, 0x80136644, 0x8013664C, 0x80136674, 0x8013669C, 0x801366C4,
        // notice screen
        0x80136734, 0x8013673C, 0x80136760, 0x80136768, 0x80136770, 0x80136780, 0x80136788, 0x80136794,
        0x8013679C, 0x801367A4, 0x801367C4, 0x801367CC, 0x801367EC, 0x801367F4, 0x801367FC, 0x80136820,
        0x80136844, 0x8013686C,
        // mode-3 entry
        0x801368D8, 0x801368E0, 0x801368E8};
    EXPECT_EQ(m.wrappers, wrappers);
}

}  // namespace
}  // namespace sptest
