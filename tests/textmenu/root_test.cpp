// The sound test screen's root (0x80136000) and page dispatcher (0x801361BC): the screen's
// start-up, the frame loop's calls and presentation, the leave in the frame the main page
// asks for it, and the choice of the page by gv_menu_page.
#include <gtest/gtest.h>

#include <vector>

#include "textmenu_fixture.h"

namespace tmtest {
namespace {

constexpr uint32_t draw_env(uint32_t b) { return buffer(b) + frame_buf_rec::draw_env; }
constexpr uint32_t disp_env(uint32_t b) { return buffer(b) + frame_buf_rec::disp_env; }
constexpr uint32_t ot_last(uint32_t b) { return buffer(b) + frame_buf_rec::ot_last; }

using Expect = ExpectedCall;

using Dispatcher = TextMenuTest;

TEST_F(Dispatcher, RunsThePageTheWordNamesOncePerFrame) {
    struct Case {
        uint32_t page_word;
        uint32_t page_result;     // what the page answers
        uint32_t page;            // the page called (0: none)
        uint32_t ret;
    };
    const Case cases[] = {
        {0, 0, kMainPage, 0},
        {0, 0xFFFFFFFF, kMainPage, 0xFFFFFFFF},
        {0, 0x80000000, kMainPage, 0xFFFFFFFF},
        {0, 7, kMainPage, 0},
        {1, 0xFFFFFFFF, kSoundPage1, 0},
        {2, 0xFFFFFFFF, kSoundPage2, 0},
        {3, 0xFFFFFFFF, 0, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
        {0x80000000, 0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page_word << " " << c.page_result);
        fresh();
        for (uint32_t pc : {kMainPage, kSoundPage1, kSoundPage2}) h.stand_in_value(pc, c.page_result);
        h.write32(gv_menu_page, c.page_word);
        EXPECT_EQ(h.call(kDispatcher), c.ret);
        EXPECT_EQ(h.call_sequence(), c.page ? std::vector<uint32_t>{c.page} : std::vector<uint32_t>{});
    }
}

class Root : public TextMenuTest {
protected:
    // The calls of one presented frame from buffer b.
    static std::vector<Expect> frame_calls(uint32_t b) {
        return {{res_begin_frame, {2}},       {res_service_frame, {}}, {res_begin_text_frame, {}},
                {kDispatcher, {}},            {res_wait_gpu_idle, {0}}, {res_wait_vsync, {0}},
                {res_put_disp_env, {disp_env(b)}}, {res_put_draw_env, {draw_env(b)}}, {res_draw_ot, {ot_last(b)}}};
    }
    static std::vector<Expect> start_up_calls() {
        return {{res_begin_screen, {}},
                {res_reset_gpu, {1}},
                {res_clear_vram_rect, {kDefaultStackTop - 48 + 16, 0, 0, 0}},
                {res_wait_gpu_idle, {0}}};
    }
};

TEST_F(Root, LeavingInTheFirstFramePresentsNothing) {
    h.stand_in_value(kDispatcher, 0xFFFFFFFF, "dispatcher");
    h.set_reg(reg::s0, 0xC0DE0000);
    h.set_reg(reg::s4, 0xC0DE0004);
    EXPECT_EQ(h.call(kRoot), 0u);
    std::vector<Expect> want = start_up_calls();
    want.insert(want.end(), {{res_begin_frame, {2}}, {res_service_frame, {}}, {res_begin_text_frame, {}}, {kDispatcher, {}}});
    expect_calls(h.calls(), want);
    EXPECT_EQ(h.read16(kGameMode), 3u);
    EXPECT_EQ(h.read32(kFrameCount), kStartFrameCount);
    EXPECT_TRUE(frames->presented.empty());
    EXPECT_EQ(h.reg(reg::s0), 0xC0DE0000u);
    EXPECT_EQ(h.reg(reg::s4), 0xC0DE0004u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // The start state.
    ASSERT_EQ(frames->cleared.size(), 1u);
    EXPECT_EQ(frames->cleared[0], h.read_bytes(gv_clear_rect, 8));
    for (uint32_t b : {0u, 1u}) EXPECT_EQ(h.read8(buffer(b) + frame_buf_rec::clear_flag), 1u) << b;
    EXPECT_EQ(h.read16(kScreenFlags), kOldScreenFlags | 2u);
    for (uint32_t word : {gv_file_index, gv_menu_page, gv_menu_item}) EXPECT_EQ(h.read32(word), 0u) << hex8(word);
    std::vector<uint32_t> buffers;
    for (const WriteRecord& w : h.writes_in(kBufIndex, kBufIndex + 4)) buffers.push_back(w.value);
    EXPECT_EQ(buffers.at(0), 0u) << "the root starts on buffer 0 (res_begin_frame then changes it)";
    EXPECT_EQ(h.read32(gv_sound_id), 0x1234u);
    EXPECT_EQ(h.read32(gv_sound_flag), 1u);
    EXPECT_EQ(h.read_string(gv_file_name), kFileName);
}

TEST_F(Root, EachFrameRunsThePageThenPresentsTheCurrentBuffer) {
    // The main page of the first frame names a page word that runs no page from then on.
    h.stand_in(
        kMainPage,
        [](Host& host) {
            host.guest_write(gv_menu_page, 4, 3);
            host.ret(0);
        },
        "main page");
    h.start(kRoot);
    h.run_frames(4);
    ASSERT_GE(frames->presented.size(), 3u);
    std::vector<Expect> want = start_up_calls();
    for (uint32_t b : {1u, 0u, 1u}) {
        std::vector<Expect> f = frame_calls(b);
        if (b == 1 && want.size() == 4) f.insert(f.begin() + 4, Expect{kMainPage, {}});
        want.insert(want.end(), f.begin(), f.end());
    }
    auto calls = h.calls();
    calls.resize(want.size());
    expect_calls(calls, want);
    EXPECT_EQ(h.read32(kFrameCount), kStartFrameCount + frames->presented.size());
    EXPECT_EQ(h.read16(kGameMode), kOldGameMode);
    EXPECT_TRUE(text->lines.empty());
    // The count is stored before the display environment is handed over.
    const auto counts = h.writes_in(kFrameCount, kFrameCount + 4);
    ASSERT_GE(counts.size(), 1u);
    EXPECT_LT(counts[0].seq, h.calls_to(res_put_disp_env).at(0).seq);
}

TEST_F(Root, EachPresentationCallReadsTheBufferAgain) {
    h.stand_in_value(kMainPage, 0, "main page");
    // A resident routine that changes buffers between the three calls.
    for (uint32_t pc : {res_put_disp_env, res_put_draw_env}) {
        h.stand_in(
            pc,
            [](Host& host) {
                host.guest_write(kBufIndex, 4, host.read32(kBufIndex) ^ 1);
                host.ret(0);
            },
            "buffer switch");
    }
    // No table walk: the switch leaves the tables out of step with the frame starts.
    h.stand_in_value(res_draw_ot, 0, "res_draw_ot");
    h.start(kRoot);
    h.run_frames(2);
    expect_calls({h.calls_to(res_put_disp_env).at(0), h.calls_to(res_put_draw_env).at(0), h.calls_to(res_draw_ot).at(0)},
                 {{res_put_disp_env, {disp_env(1)}}, {res_put_draw_env, {draw_env(0)}}, {res_draw_ot, {ot_last(1)}}});
}

}  // namespace
}  // namespace tmtest
