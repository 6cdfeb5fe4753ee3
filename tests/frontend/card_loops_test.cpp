// The two card loops 0x8013C954 and 0x8013CB30 with their card-loop start 0x8013D19C and
// updates 0x8013D1F8 / 0x8013D218, run from the frontend module in the reference host
// over real frames: vertical blanks come from res_wait_vsync and from the worker thread,
// the worker thread runs in its own guest thread context from the per-frame switch until
// the next vertical blank, whose interrupt routine hands the processor back.
//
// Stand-ins: the resident routines (recorded; res_begin_frame flips main_rec.buf_index
// the way the resident frame start does), the fade step 0x8013A634 (it counts
// fe_fade_level as the front end's fade does), the card-screen page step 0x8013D238
// (scripted per frame), the card menu screen 0x8013F630 (scripted), and the two thread
// routines 0x8013D688 and 0x8013D764 (each turn is recorded, then the worker spins until
// the vertical blank).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fade_model.h"
#include "guest/bios.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/worker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"
#include "frontend_routines.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t loop_start = 0x8013D19C;
constexpr uint32_t update_first = 0x8013D1F8;
constexpr uint32_t update_second = 0x8013D218;
constexpr uint32_t page_step = 0x8013D238;
constexpr uint32_t worker_create = fe_worker_create;
constexpr uint32_t worker_turn = fe_worker_turn;
constexpr uint32_t worker_close = fe_worker_close;
constexpr uint32_t thread_first = 0x8013D688;

constexpr uint32_t buf0 = gv_main + main_rec::buf;
constexpr uint32_t buf_addr(uint32_t i) { return buf0 + frame_buf_rec::size * i; }

// What the page step saw in one frame.
struct PageStepRun {
    uint64_t vblank;        // vertical blanks before the call
    uint16_t phase;         // fe_fade_phase
    uint16_t level;         // fe_fade_level
    uint32_t choice;        // fe_card_choice
};

// What the worker saw in one of its turns.
struct WorkerTurn {
    uint32_t routine;
    uint64_t vblank;
    uint16_t page;          // fe_card_page
};

class CardLoops : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_thread_services(h);
        install_vsync_services(h);
        install_frontend_image(h);   // the worker helpers run for real
        // The front end's vertical-blank callback ends with the worker hand-back.
        h.set_interrupt_routine(fe_worker_hand_back);

        for (uint32_t pc : {res_begin_screen, res_reset_gpu, res_query_value, res_service_frame, res_wait_gpu_idle,
                            res_put_disp_env, res_put_draw_env, res_draw_ot, res_card_request,
                            res_finish_card_screen}) {
            h.stand_in_value(pc, 0);
        }
        // The resident frame start swaps the frame buffers.
        h.stand_in(res_begin_frame, [](Host& host) {
            host.write32(buf_index, host.read32(buf_index) ^ 1);
            host.ret(0);
        }, "res_begin_frame");
        h.stand_in(res_clear_vram_rect, [this](Host& host) {
            cleared_rect_ = host.read_bytes(host.arg(0), 8);
            host.ret(0);
        }, "res_clear_vram_rect");

        h.stand_in(fade_step, [this](Host& host) {
            ++fade_steps_;
            fetest::fade_step_model(host);
        }, "fade step");

        // Page step: the script's answer for this call (0 after its end); each call also
        // turns the page to 20 + its call number, which the worker then sees.
        h.stand_in(page_step, [this](Host& host) {
            const size_t n = page_runs_.size();
            page_runs_.push_back(PageStepRun{host.vblanks(), static_cast<uint16_t>(host.read16(fe_fade_phase)),
                                             static_cast<uint16_t>(host.read16(fe_fade_level)),
                                             host.read32(fe_card_choice)});
            host.write16(fe_card_page, static_cast<uint32_t>(20 + n));
            host.ret(page_answer_ ? page_answer_(n) : 0);
        }, "page step");

        for (uint32_t routine : {thread_first, thread_second}) {
            h.stand_in(routine, [this, routine](Host& host) {
                turns_.push_back(WorkerTurn{routine, host.vblanks(), static_cast<uint16_t>(host.read16(fe_card_page))});
                // The worker runs on until the vertical blank takes the processor away.
                host.advance_to_next_vblank();
                host.jump(routine);
            }, routine == thread_first ? "card thread 1" : "card thread 2");
        }

        h.write32(buf_index, 1);
        h.write32(frame_count, 1000);
        h.write32(fe_card_choice, 7);
        GuestData(h, fe_card_clear_rect).s16s({0, -2, 384, 0x1F0});
        // Clear flags and colours as another screen left them.
        for (uint32_t b : {0u, 1u}) {
            GuestData(h, buf_addr(b) + frame_buf_rec::clear_flag).bytes({0, 0x11, 0x22, 0x33});
        }
    }

    // Runs one card loop on its own, as the card-screen entry calls it.
    void run_loop(uint32_t loop, std::function<uint32_t(size_t)> answer) {
        page_answer_ = std::move(answer);
        h.write32(fe_card_screen, loop == loop_first ? 1 : 2);
        EXPECT_EQ(h.call(loop), 0u);
        EXPECT_FALSE(h.stopped()) << h.stop_reason();
    }

    // Callee pcs of the main thread's calls from `from` on (interrupt routines and the
    // calls they make left out).
    std::vector<uint32_t> main_calls(size_t from = 0) const {
        std::vector<uint32_t> out;
        const auto& calls = h.calls();
        for (size_t i = from; i < calls.size(); ++i) {
            if (calls[i].interrupt || calls[i].sp == kInterruptStackTop || calls[i].thread != thread_main()) continue;
            out.push_back(calls[i].pc);
        }
        return out;
    }
    uint32_t thread_main() const { return 0x8000C000; }  // context 0 of the host's thread layout

    size_t count_calls(uint32_t pc) const { return h.calls_to(pc).size(); }

    std::function<uint32_t(size_t)> page_answer_;
    psxhost::Recorded<PageStepRun> page_runs_{"the page step runs"};
    psxhost::Recorded<WorkerTurn> turns_{"the worker turns"};
    std::vector<uint8_t> cleared_rect_;
    int fade_steps_ = 0;
};

// The page step asks to leave in its k-th call (1-based) and after.
std::function<uint32_t(size_t)> leave_at(size_t k) {
    return [k](size_t n) { return n + 1 >= k ? 1u : 0u; };
}

TEST_F(CardLoops, FirstLoopFadesInRunsTheWorkerEveryFrameAndFadesOutAfterALeaveRequest) {
    const size_t k = 40;  // interactive from the 31st frame on
    run_loop(loop_first, leave_at(k));

    // Frames: k frames until the leave request, then 30 fade-out frames; in the 31st the
    // fade-out ends before anything else of that frame runs.
    const size_t frames = k + 30;
    ASSERT_EQ(page_runs_.size(), frames);
    EXPECT_EQ(fade_steps_, static_cast<int>(frames + 1));
    EXPECT_EQ(count_calls(res_begin_frame), frames + 1);
    EXPECT_EQ(count_calls(res_service_frame), frames + 1);
    EXPECT_EQ(count_calls(update_first), frames);
    EXPECT_EQ(count_calls(worker_turn), frames);
    EXPECT_EQ(count_calls(res_wait_vsync), frames);
    EXPECT_EQ(count_calls(res_put_disp_env), frames);
    EXPECT_EQ(count_calls(res_draw_ot), frames);
    EXPECT_EQ(h.read32(frame_count), 1000 + frames);

    // Phases the page step saw: fade-in for 30 frames, then interactive, then fade-out
    // from the frame after the request.
    for (size_t i = 0; i < frames; ++i) {
        const uint16_t want = i < 30 ? 0 : (i < k ? 1 : 2);
        EXPECT_EQ(page_runs_[i].phase, want) << "frame " << i + 1;
    }
    EXPECT_EQ(page_runs_[0].level, 29);
    EXPECT_EQ(page_runs_[30].level, 0);
    EXPECT_EQ(page_runs_[k].level, 1);
    EXPECT_EQ(page_runs_[frames - 1].level, 30);
    EXPECT_EQ(h.read16(fe_fade_phase), 1u);
    // The first loop leaves fe_card_choice alone.
    EXPECT_EQ(page_runs_[0].choice, 7u);

    // One worker turn per frame, after that frame's page step: the worker sees the page
    // the page step has just set.
    ASSERT_EQ(turns_.size(), frames);
    for (size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(turns_[i].routine, thread_first);
        EXPECT_EQ(turns_[i].page, 20 + i) << "turn " << i;
        EXPECT_EQ(turns_[i].vblank, page_runs_[i].vblank);
    }
    // The worker's vertical blank plus the loop's own wait: two per frame.
    EXPECT_EQ(h.vblanks(), 2 * frames);

    EXPECT_EQ(h.read32(fe_card_screen), 0u);
    EXPECT_EQ(count_calls(res_finish_card_screen), 0u);
}

TEST_F(CardLoops, OneFrameCallsItsRoutinesInOrderWithTheCurrentBuffersAddresses) {
    run_loop(loop_first, leave_at(1));
    // Frame 2 of the run, which starts with the second res_begin_frame.
    const auto& calls = h.calls();
    psxhost::Recorded<size_t> begins{"the places of res_begin_frame among the calls"};
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].pc == res_begin_frame) begins.push_back(i);
    }
    ASSERT_GE(begins.size(), 3u);
    std::vector<uint32_t> frame;
    psxhost::Recorded<CallRecord> records{"the second frame's calls"};
    for (size_t i = begins[1]; i < begins[2]; ++i) {
        if (calls[i].interrupt || calls[i].thread != thread_main()) continue;
        if (calls[i].pc == res_change_thread) continue;  // inside the switch
        frame.push_back(calls[i].pc);
        records.push_back(calls[i]);
    }
    EXPECT_EQ(frame, (std::vector<uint32_t>{res_begin_frame, res_service_frame, fade_step, update_first, page_step,
                                            worker_turn, res_wait_gpu_idle, res_wait_vsync, res_put_disp_env,
                                            res_put_draw_env, res_draw_ot}));
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[0].a[0], 2u);
    EXPECT_EQ(records[6].a[0], 0u);
    EXPECT_EQ(records[7].a[0], 0u);
    // The loop start set buffer 0; the frame starts of frames 1 and 2 flipped it to 1, then 0.
    const uint32_t b = 0;
    EXPECT_EQ(records[8].a[0], buf_addr(b) + frame_buf_rec::disp_env);
    EXPECT_EQ(records[9].a[0], buf_addr(b) + frame_buf_rec::draw_env);
    EXPECT_EQ(records[10].a[0], buf_addr(b) + frame_buf_rec::ot_last);
}

TEST_F(CardLoops, BufferIndexIsReadAfreshForEachPresentationCall) {
    // Each presentation call flips the buffer index: the next call must follow it.
    for (uint32_t pc : {res_put_disp_env, res_put_draw_env}) {
        h.stand_in(pc, [](Host& host) {
            host.write32(buf_index, host.read32(buf_index) ^ 1);
            host.ret(0);
        });
    }
    run_loop(loop_second, leave_at(1));
    const auto disp = h.calls_to(res_put_disp_env);
    const auto draw = h.calls_to(res_put_draw_env);
    const auto ot = h.calls_to(res_draw_ot);
    ASSERT_EQ(disp.size(), draw.size());
    ASSERT_EQ(disp.size(), ot.size());
    for (size_t f = 0; f < disp.size(); ++f) {
        // disp sees i, draw sees i ^ 1, ot sees i again.
        const uint32_t i = (disp[f].a[0] - buf0 - frame_buf_rec::disp_env) / frame_buf_rec::size;
        ASSERT_LE(i, 1u);
        EXPECT_EQ(draw[f].a[0], buf_addr(i ^ 1) + frame_buf_rec::draw_env);
        EXPECT_EQ(ot[f].a[0], buf_addr(i) + frame_buf_rec::ot_last);
    }
}

TEST_F(CardLoops, LoopStartPreparesBuffersAndCardAccessAndCreatesTheWorker) {
    h.write16(gv_card_status + card_status_rec::result, 0xFFF8);
    h.write16(gv_card_status + card_status_rec::aux, 0x5555);
    run_loop(loop_second, leave_at(1));

    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(h.read8(buf_addr(b) + frame_buf_rec::clear_flag), 1u);
        EXPECT_EQ(h.read8(buf_addr(b) + frame_buf_rec::clear_r), 0u);
        EXPECT_EQ(h.read8(buf_addr(b) + frame_buf_rec::clear_g), 0u);
        EXPECT_EQ(h.read8(buf_addr(b) + frame_buf_rec::clear_b), 0u);
    }
    // The start of the loop, up to its first frame.
    const std::vector<uint32_t> start = {loop_start, res_card_request, res_card_request, worker_create};
    std::vector<uint32_t> seq = main_calls();
    seq.resize(std::min(seq.size(), start.size()));
    EXPECT_EQ(seq, start);
    const auto requests = h.calls_to(res_card_request);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].a[0], 8u);
    EXPECT_EQ(requests[0].a[1], 0u);
    EXPECT_EQ(requests[1].a[0], 10u);
    EXPECT_EQ(requests[1].a[1], 0u);
    EXPECT_EQ(requests[1].a[2], gv_card_status);
    EXPECT_EQ(h.calls_to(worker_create).at(0).a[0], thread_second);

    // fe_card_page 19 before request 8; the status record's three fields before request 10.
    const auto page = h.writes_in(fe_card_page, fe_card_page + 2);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[0].value, 19u);
    EXPECT_LT(page[0].seq, requests[0].seq);
    std::vector<std::pair<uint32_t, uint32_t>> status;
    for (const WriteRecord& w : h.writes_in(gv_card_status, gv_card_status + 16)) {
        if (w.seq > requests[0].seq && w.seq < requests[1].seq) status.emplace_back(w.norm - gv_card_status, w.value);
    }
    EXPECT_EQ(status, (std::vector<std::pair<uint32_t, uint32_t>>{
                          {card_status_rec::data_ptr, card_work_block}, {card_status_rec::result, 1}, {card_status_rec::aux, 0}}));
    // buf_index 0 before the card-loop start.
    const auto index = h.writes_in(buf_index, buf_index + 4);
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index[0].value, 0u);
    EXPECT_LT(index[0].seq, h.calls_to(loop_start).at(0).seq);
}

TEST_F(CardLoops, LoopEndClosesTheWorkerEndsCardAccessAndBlanksTheRectangle) {
    for (uint32_t loop : {loop_first, loop_second}) {
        SCOPED_TRACE(loop);
        h.clear_records();
        cleared_rect_.clear();
        run_loop(loop, leave_at(3));
        std::vector<uint32_t> seq = main_calls();
        const auto close = std::find(seq.begin(), seq.end(), worker_close);
        ASSERT_NE(close, seq.end());
        std::vector<uint32_t> end(close, seq.end());
        std::vector<uint32_t> want = {worker_close, res_card_request, res_clear_vram_rect, res_wait_gpu_idle};
        if (loop == loop_second) want.push_back(res_finish_card_screen);
        // The thread services called inside the close come in between.
        end.erase(std::remove_if(end.begin(), end.end(), [](uint32_t pc) {
                      return pc == res_enter_critical || pc == res_exit_critical || pc == res_close_thread;
                  }),
                  end.end());
        EXPECT_EQ(end, want);
        EXPECT_EQ(h.calls_to(res_card_request).back().a[0], 9u);
        EXPECT_EQ(h.calls_to(res_card_request).back().a[1], 0u);
        const CallRecord clear = h.calls_to(res_clear_vram_rect).at(0);
        EXPECT_EQ(clear.a[1], 0u);
        EXPECT_EQ(clear.a[2], 0u);
        EXPECT_EQ(clear.a[3], 0u);
        EXPECT_EQ(clear.a[0], clear.sp + 16);  // the loop's own copy, on its stack
        EXPECT_EQ(cleared_rect_, h.read_bytes(fe_card_clear_rect, 8));
        EXPECT_EQ(h.calls_to(res_wait_gpu_idle).back().a[0], 0u);
        EXPECT_EQ(h.read32(fe_card_screen), 0u);
        EXPECT_EQ(static_cast<int16_t>(h.read16(worker_running)), 0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(CardLoops, SecondLoopClearsTheChoiceAndALeaveDuringTheFadeInFadesOutFromThere) {
    run_loop(loop_second, leave_at(5));
    // Frames 1..5 fade in (levels 29..25), the request in frame 5 turns to the fade-out,
    // which counts 26..30 in frames 6..10 and ends at 31 in the 11th.
    ASSERT_EQ(page_runs_.size(), 10u);
    EXPECT_EQ(fade_steps_, 11);
    EXPECT_EQ(page_runs_[0].choice, 0u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page_runs_[i].phase, 0u);
        EXPECT_EQ(page_runs_[i].level, 29 - i);
    }
    for (size_t i = 5; i < 10; ++i) {
        EXPECT_EQ(page_runs_[i].phase, 2u);
        EXPECT_EQ(page_runs_[i].level, 26 + (i - 5));
    }
    EXPECT_EQ(h.read32(frame_count), 1010u);
    ASSERT_EQ(turns_.size(), 10u);
    EXPECT_EQ(turns_[0].routine, thread_second);
    // The loop stores the fade-out phase again in every frame whose update asks to leave.
    size_t phase2 = 0;
    for (const WriteRecord& w : h.writes_in(fe_fade_phase, fe_fade_phase + 2)) phase2 += w.value == 2;
    EXPECT_EQ(phase2, 6u);  // frames 5..10
}

TEST_F(CardLoops, AnUpdateThatNeverAsksToLeaveKeepsTheLoopRunning) {
    page_answer_ = [](size_t) { return 0u; };
    h.write32(fe_card_screen, 1);
    h.start(loop_first);
    EXPECT_EQ(h.run_frames(400), Outcome::FramesElapsed);
    EXPECT_GE(page_runs_.size(), 199u);
    EXPECT_EQ(turns_.size(), page_runs_.size());
    EXPECT_EQ(count_calls(worker_close), 0u);
    EXPECT_EQ(h.read32(fe_card_screen), 1u);
}

TEST_F(CardLoops, UpdatesReduceThePageStepResultToALeaveFlag) {
    struct Case {
        uint32_t step;
        uint32_t leave;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 1}, {0x10000, 1}};
    for (uint32_t update : {update_first, update_second}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << update << " " << c.step);
            h.stand_in_value(page_step, c.step);
            h.clear_records();
            EXPECT_EQ(h.call(update), c.leave);
            EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{page_step}));
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
    }
}

TEST_F(CardLoops, AWholeVisitFromEntryToExitResumesThroughEveryWrapper) {
    // A whole visit from the card-screen entry: the menu picks the first loop, then the
    // second, then leaves; both loops run real frames with their workers.
    auto menu_runs = std::make_shared<int>(0);
    h.stand_in(card_menu_screen, [menu_runs](Host& host) {
        const int n = (*menu_runs)++;
        if (n < 2) host.write32(fe_card_screen, static_cast<uint32_t>(n + 1));
        host.ret(n < 2 ? 0 : 0xFFFFFFFFu);
    }, "card menu screen");
    page_answer_ = [](size_t n) { return n % 40 == 35 ? 1u : 0u; };
    // Time slices stop the loops inside a frame as well; they resume at the stopped block.
    h.stop_at_block(0x8013CA30, true);
    h.stop_at_block(0x8013CC60, true);
    h.write16(game_mode, 3);

    EXPECT_EQ(h.call(card_entry), 0u);
    EXPECT_FALSE(h.stopped()) << h.stop_reason();
    EXPECT_EQ(h.read16(game_mode), 21u);
    EXPECT_EQ(*menu_runs, 3);
    EXPECT_EQ(h.calls_to(worker_create).size(), 2u);
    EXPECT_EQ(h.calls_to(worker_close).size(), 2u);
    // Each loop's own worker, one turn per frame with a page step.
    ASSERT_FALSE(turns_.empty());
    EXPECT_EQ(turns_.size(), page_runs_.size());
    EXPECT_EQ(h.calls_to(res_change_thread).size(), turns_.size());
    const auto second = std::find_if(turns_.begin(), turns_.end(), [](const WorkerTurn& t) { return t.routine == thread_second; });
    EXPECT_EQ(second - turns_.begin(), 36 + 30);  // the first loop's frames
    EXPECT_TRUE(std::all_of(second, turns_.end(), [](const WorkerTurn& t) { return t.routine == thread_second; }));

    const uint32_t wrappers[] = {
        0x8013C9D4, 0x8013C9E0, 0x8013CA08, 0x8013CA10, 0x8013CA18, 0x8013CA28, 0x8013CA3C, 0x8013CA44, 0x8013CA4C,
        0x8013CA7C, 0x8013CAA4, 0x8013CACC, 0x8013CADC, 0x8013CAE8, 0x8013CAFC, 0x8013CB04,
        0x8013CBB0, 0x8013CBBC, 0x8013CBEC, 0x8013CBF4, 0x8013CBFC, 0x8013CC0C, 0x8013CC20, 0x8013CC28, 0x8013CC30,
        0x8013CC60, 0x8013CC88, 0x8013CCB0, 0x8013CCC0, 0x8013CCCC, 0x8013CCE0, 0x8013CCE8, 0x8013CCF0,
        0x8013D1BC, 0x8013D1E8, 0x8013D208, 0x8013D228,
        0x8013C808, 0x8013C810, 0x8013C83C, 0x8013C888, 0x8013C8A0, 0x8013C8B0, 0x8013C8F8,
    };
    const auto& entries = h.entries();
    for (uint32_t w : wrappers) {
        EXPECT_NE(std::find(entries.begin(), entries.end(), w), entries.end()) << std::hex << w;
    }
}

}  // namespace
