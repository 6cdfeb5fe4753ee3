// The host's stand-ins for the front end's worker-thread helpers and serial-driver entries
// (host/standins/frontend_worker.h), called the way the screens call them: the words of
// the worker scheme, the thread switch and the hand-back at the vertical blank.
#include <gtest/gtest.h>

#include <memory>

#include "guest/bios.h"
#include "guest/frontend_worker.h"
#include "host/psxhost_gtest.h"
#include "host/resident.h"
#include "host/standins/frontend_worker.h"

namespace {

using namespace psxhost;

constexpr uint32_t kRoutine = 0x80138370;

class WorkerStandIns : public HostTest {
protected:
    void SetUp() override {
        install_thread_services(h, layout);
        w = install_frontend_worker(h, layout);
        // The worker's routine: counts its turns, then spins until the vertical blank.
        h.stand_in(kRoutine, [this](Host& host) {
            ++turns;
            host.advance_to_next_vblank();
            host.jump(kRoutine);
        });
        h.set_interrupt_routine(fe_worker_hand_back);
    }

    uint32_t main_ctx() { return layout.threads; }
    uint32_t worker_ctx() { return layout.threads + thread_ctx_rec::size * (layout.count - 1); }
    uint32_t current() { return h.read32(layout.process_rec + process_rec::current_thread); }

    ThreadLayout layout;
    std::shared_ptr<FrontendWorker> w;
    int turns = 0;
};

TEST_F(WorkerStandIns, CreateFillsTheSchemesWords) {
    h.write32(worker_main_ctx, 0x1111);
    h.set_reg(reg::gp, 0x8013F000);
    EXPECT_EQ(h.call(fe_worker_create, {kRoutine}), 0u);
    EXPECT_EQ(h.read32(worker_sys_tables), bios_kernel_dir);
    EXPECT_EQ(h.read32(worker_handle), 0xFF000000u | (layout.count - 1));
    EXPECT_EQ(h.read16(worker_running), 1u);
    EXPECT_EQ(h.read16(worker_running + 2), 0u);
    EXPECT_EQ(h.read32(worker_cur_slot), layout.process_rec);
    EXPECT_EQ(h.read32(worker_main_ctx), main_ctx());
    EXPECT_EQ(h.read32(worker_ctx() + thread_ctx_rec::status), worker_status);
    EXPECT_EQ(h.read32(worker_ctx() + thread_ctx_rec::pc), kRoutine);
    EXPECT_EQ(h.read32(worker_ctx() + thread_ctx_rec::regs + 4 * reg::sp), worker_stack_top);
    EXPECT_EQ(h.read32(worker_ctx() + thread_ctx_rec::regs + 4 * reg::gp), 0x8013F000u);
    EXPECT_EQ(current(), main_ctx());
    EXPECT_EQ(w->routine, kRoutine);
}

TEST_F(WorkerStandIns, TurnRunsTheWorkerUntilTheVerticalBlankHandsBack) {
    h.call(fe_worker_create, {kRoutine});
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        h.set_reg(reg::s3, 0x5300 + frame);
        EXPECT_EQ(h.call(fe_worker_turn), 0u);
        EXPECT_EQ(turns, frame);
        EXPECT_EQ(current(), main_ctx());
        EXPECT_EQ(h.reg(reg::s3), 0x5300u + frame);   // the caller's registers come back
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.vblanks(), static_cast<uint64_t>(frame));
    }
    EXPECT_EQ(w->switches, 3u);
    EXPECT_EQ(w->hand_backs, 3u);

    EXPECT_EQ(h.call(fe_worker_close), 0u);
    EXPECT_EQ(h.read16(worker_running), 0u);
    // Closed: the turn and the hand-back do nothing; the words stay.
    EXPECT_EQ(h.call(fe_worker_turn), 0u);
    EXPECT_EQ(turns, 3);
    h.write32(layout.process_rec, 0x2222);
    EXPECT_EQ(h.call(fe_worker_hand_back), 0u);
    EXPECT_EQ(h.read32(layout.process_rec), 0x2222u);
    EXPECT_EQ(h.read32(worker_handle), 0xFF000000u | (layout.count - 1));
    EXPECT_EQ(h.read32(worker_main_ctx), main_ctx());
}

TEST_F(WorkerStandIns, ClearingTheFlagStopsTheTurnsButKeepsTheWorker) {
    h.call(fe_worker_create, {kRoutine});
    EXPECT_EQ(h.call(fe_worker_clear_flag), 0u);
    EXPECT_EQ(h.read16(worker_running), 0u);
    h.call(fe_worker_turn);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(w->routine, kRoutine);
}

TEST_F(WorkerStandIns, SerialDriverInstallAcknowledgesAndUnmasksInterruptZero) {
    h.write32(hw_irq_mask, 0x0C);
    h.call(fe_serial_install);
    EXPECT_TRUE(w->serial_installed);
    EXPECT_EQ(h.io_value(hw_irq_status), 0xFFFFFFFEu);
    EXPECT_EQ(h.io_value(hw_irq_mask), 0x0Du);
    h.call(fe_serial_remove);
    EXPECT_FALSE(w->serial_installed);
    EXPECT_EQ(w->serial_installs, 1u);
    EXPECT_EQ(w->serial_removes, 1u);
}

}  // namespace
