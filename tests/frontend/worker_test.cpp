// The worker-thread helpers (create 0x80141A10, close 0x80141AB4, clear 0x80141AF0, the
// per-frame switch 0x80141B00 and the vertical-blank hand-back 0x80141B34) run from the
// frontend module in the reference host on its thread model, with the front end's real
// vertical-blank callback handing the processor back.
#include <gtest/gtest.h>

#include <vector>

#include "guest/bios.h"
#include "guest/frontend/worker.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"
#include "frontend_routines.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t routine = 0x80120000;       // the worker's routine: a stand-in
constexpr ThreadLayout layout{};
constexpr uint32_t main_ctx = layout.threads;
constexpr uint32_t worker_ctx = layout.threads + thread_ctx_rec::size;   // the first free context

class Worker : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_thread_services(h, layout);
        install_vsync_services(h);
        install_frontend_image(h);
        for (uint32_t pc : {res_vsync_task_a, res_vsync_task_b, res_vsync_task_c}) h.stand_in_value(pc, 0);
        h.set_interrupt_routine(vsync_callback);
        h.set_reg(reg::gp, 0x80177777);
        // Each turn of the worker is recorded; it then runs until a vertical blank takes
        // the processor away, and never returns.
        h.stand_in(routine, [this](Host& host) {
            turns.push_back(host.current_thread());
            turn_sp.push_back(host.reg(reg::sp));
            host.advance_to_next_vblank();
            host.jump(routine);
        }, "worker routine");
    }
    uint64_t seq_of(uint32_t pc) { return h.calls_to(pc).at(0).seq; }
    uint64_t first_write(uint32_t addr) { return h.writes_in(addr, addr + 1).at(0).seq; }

    std::vector<uint32_t> turns, turn_sp;
};

TEST_F(Worker, CreateOpensTheThreadAndPreparesTheHandBack) {
    h.write16(worker_running + 2, 0xABCD);
    EXPECT_EQ(h.call(fe_worker_create, {routine}), 0u);
    const auto open = h.calls_to(res_open_thread);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].a[0], routine);
    EXPECT_EQ(open[0].a[1], worker_stack_top);
    EXPECT_EQ(open[0].a[2], 0x80177777u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_get_gp, res_enter_critical, res_open_thread, res_exit_critical}));
    EXPECT_EQ(h.read32(worker_handle), 0xFF000001u);
    EXPECT_EQ(h.read16(worker_running), 1u);
    EXPECT_EQ(h.read16(worker_running + 2), 0xABCDu) << "the flag is a halfword";
    EXPECT_EQ(h.read32(worker_ctx + thread_ctx_rec::status), worker_status);
    EXPECT_EQ(h.read32(worker_cur_slot), layout.process_rec);
    EXPECT_EQ(h.read32(worker_main_ctx), main_ctx);
    // The flag and the two records come after the critical section.
    EXPECT_GT(first_write(worker_running), h.calls_to(res_exit_critical).at(0).seq);
    EXPECT_GT(first_write(worker_handle), h.calls_to(res_open_thread).at(0).seq);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Worker, OnlyTheHandlesLow16BitsIndexTheContexts) {
    h.stand_in_value(res_open_thread, 0x12340001);
    h.call(fe_worker_create, {routine});
    EXPECT_EQ(h.read32(worker_handle), 0x12340001u);
    EXPECT_EQ(h.read32(worker_ctx + thread_ctx_rec::status), worker_status);
}

// Created, switched to in each of three frames, handed back by the callback at each
// vertical blank, closed.
TEST_F(Worker, RunsFromEachSwitchUntilTheVerticalBlankUntilClosed) {
    h.call(fe_worker_create, {routine});
    for (int frame = 0; frame < 3; ++frame) {
        h.set_reg(reg::s3, 0x33330000u + frame);
        EXPECT_EQ(h.call(fe_worker_turn), 0u);
        EXPECT_EQ(h.current_thread(), main_ctx);
        EXPECT_EQ(h.reg(reg::s3), 0x33330000u + frame) << "the main thread resumes with its registers";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    EXPECT_EQ(turns, (std::vector<uint32_t>{worker_ctx, worker_ctx, worker_ctx}));
    EXPECT_EQ(turn_sp.at(0), worker_stack_top);
    EXPECT_EQ(h.vblanks(), 3u);
    EXPECT_EQ(h.calls_to(res_change_thread).size(), 3u);
    EXPECT_EQ(h.calls_to(fe_worker_hand_back).size(), 3u);
    // Each hand-back stored the main thread's context into the current-thread word.
    EXPECT_EQ(h.writes_in(layout.process_rec, layout.process_rec + 4).size(), 3u);

    h.clear_records();
    EXPECT_EQ(h.call(fe_worker_close), 0u);
    EXPECT_EQ(h.read16(worker_running), 0u);
    EXPECT_LT(first_write(worker_running), seq_of(res_enter_critical)) << "cleared before the critical section";
    EXPECT_EQ(h.calls_to(res_close_thread).at(0).a[0], 0xFF000001u);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_enter_critical, res_close_thread, res_exit_critical}));
    // Closing leaves the handle and the two records.
    EXPECT_EQ(h.read32(worker_handle), 0xFF000001u);
    EXPECT_EQ(h.read32(worker_cur_slot), layout.process_rec);
    EXPECT_EQ(h.read32(worker_main_ctx), main_ctx);

    // Without a worker the switch calls nothing and the hand-back stores nothing.
    h.clear_records();
    EXPECT_EQ(h.call(fe_worker_turn), 0u);
    EXPECT_TRUE(h.calls().empty());
    EXPECT_EQ(h.call(fe_worker_hand_back), 0u);
    EXPECT_TRUE(h.writes_in(layout.process_rec, layout.process_rec + 4).empty());
    EXPECT_EQ(turns.size(), 3u);
}

TEST_F(Worker, ClearingTheFlagWritesOnlyItsHalfword) {
    h.call(fe_worker_create, {routine});
    h.write16(worker_running + 2, 0x1234);
    h.clear_records();
    EXPECT_EQ(h.call(fe_worker_clear_flag), 0u);
    ASSERT_EQ(h.writes().size(), 1u);
    EXPECT_EQ(h.writes()[0].norm, worker_running);
    EXPECT_EQ(h.writes()[0].width, 2);
    EXPECT_EQ(h.read16(worker_running + 2), 0x1234u);
    EXPECT_TRUE(h.calls().empty());
}

// A hand-back while the main thread itself runs stores the context it already holds.
TEST_F(Worker, HandBackWhileTheMainThreadRunsKeepsIt) {
    h.call(fe_worker_create, {routine});
    h.clear_records();
    h.call(res_wait_vsync, {0});
    EXPECT_EQ(h.current_thread(), main_ctx);
    const auto w = h.writes_in(layout.process_rec, layout.process_rec + 4);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value, main_ctx);
    EXPECT_TRUE(turns.empty());
}

}  // namespace
