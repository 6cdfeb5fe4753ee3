// Guest time, interrupt delivery between module calls, critical sections and the worker
// thread scheme with its vertical-blank hand-back.
#include <gtest/gtest.h>

#include "guest/bios.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";

// The vertical-blank routine of the test module: 0x80136D58 calls res_vsync_task_c,
// res_vsync_task_a, res_vsync_task_b and the hand-back 0x80141B34, then returns. The
// hand-back and the other worker helpers the frame loop calls (0x80141A10 ...) are the
// front end's own, loaded beside the test module.
constexpr uint32_t kVsyncRoutine = 0x80136D58;
constexpr uint32_t kCountLoop = 0x80120200;       // v0 = a0 after a0 passes; count at 0x801A0000
constexpr uint32_t kCriticalLoop = 0x80120300;    // the same inside syscall 1 / syscall 2
constexpr uint32_t kFrameLoop = 0x80120600;       // a0 frames of wait_vsync + worker turn
constexpr uint32_t kWorker = 0x80120700;          // counts 0x801A0100 forever
constexpr uint32_t kWorkerLoopBlock = 0x8012070C;
constexpr uint32_t kWorkerCounter = 0x801A0100;
constexpr uint32_t kPeriod = 1000;

class InterruptTest : public HostTest {
protected:
    void SetUp() override {
        h.load(kScheme);
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.set_cycles_per_vblank(kPeriod);
        h.stand_in_value(res_vsync_task_c, 0, "res_vsync_task_c");
        h.stand_in_value(res_vsync_task_a, 0, "res_vsync_task_a");
        h.stand_in_value(res_vsync_task_b, 0, "res_vsync_task_b");
        h.set_interrupt_routine(kVsyncRoutine);
    }

    std::vector<CallRecord> interrupts() const {
        std::vector<CallRecord> v;
        for (const CallRecord& c : h.calls()) {
            if (c.interrupt) v.push_back(c);
        }
        return v;
    }
};

TEST_F(InterruptTest, DeliveredBetweenModuleCallsWithTheContextRestored) {
    const uint32_t passes = 3000;  // three cycles a pass: about nine vertical blanks
    h.set_reg(reg::s3, 0x5A5A5A5A);
    EXPECT_EQ(h.call(kCountLoop, {passes}), passes);
    EXPECT_EQ(h.reg(reg::s3), 0x5A5A5A5Au);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    const auto irq = interrupts();
    EXPECT_GE(h.vblanks(), 8u);
    EXPECT_EQ(irq.size(), h.vblanks());
    for (const CallRecord& c : irq) {
        EXPECT_EQ(c.pc, kVsyncRoutine);
        EXPECT_EQ(c.sp, kInterruptStackTop);
        EXPECT_TRUE(c.returned);
    }
    // The routine's own resident calls are in the trace, made at interrupt level.
    EXPECT_EQ(h.calls_to(res_vsync_task_b).size(), irq.size());
}

TEST_F(InterruptTest, InterruptDueDuringTheHandlerIsDeliveredAfterIt) {
    int depth_seen = 0;
    int runs = 0;
    h.stand_in(res_vsync_task_c, [&](Host& host) {
        depth_seen = std::max(depth_seen, host.interrupt_depth());
        if (runs++ == 0) host.add_cycles(kPeriod + kPeriod / 2);  // the next one comes due in here
    });
    h.call(kCountLoop, {1500});

    EXPECT_EQ(depth_seen, 1);
    const auto irq = interrupts();
    ASSERT_GE(irq.size(), 2u);
    EXPECT_EQ(irq.size(), h.vblanks());
    for (size_t i = 1; i < irq.size(); ++i) EXPECT_LT(irq[i - 1].return_seq, irq[i].seq) << i;
    // The second came straight after the first: the loop made no pass in between.
    for (const WriteRecord& w : h.writes_in(0x801A0000, 0x801A0004)) {
        EXPECT_FALSE(w.seq > irq[0].return_seq && w.seq < irq[1].seq) << w.seq;
    }
}

TEST_F(InterruptTest, CriticalSectionHoldsInterruptsBack) {
    EXPECT_EQ(h.call(kCriticalLoop, {3000}), 3000u);
    ASSERT_EQ(h.syscalls().size(), 2u);
    EXPECT_EQ(h.syscalls()[0].a0, 1u);
    EXPECT_EQ(h.syscalls()[1].a0, 2u);
    EXPECT_GE(h.vblanks(), 8u);
    // The vertical blanks of the section collapse into one delivery after it.
    const auto irq = interrupts();
    ASSERT_EQ(irq.size(), 1u);
    EXPECT_GT(irq[0].seq, h.syscalls()[1].seq);
    EXPECT_FALSE(h.critical());
}

TEST_F(InterruptTest, WaitVsyncDeliversTheVerticalBlankBeforeReturning) {
    install_vsync_services(h);
    h.set_interrupt_routine(0);
    // res_set_vsync_callback installs the routine and answers the previous one.
    EXPECT_EQ(h.call(res_set_vsync_callback, {kVsyncRoutine}), 0u);
    EXPECT_EQ(h.call(res_set_vsync_callback, {kVsyncRoutine}), kVsyncRoutine);
    const uint64_t before = h.vblanks();
    h.call(res_wait_vsync, {0});
    EXPECT_EQ(h.vblanks(), before + 1);
    EXPECT_GE(h.cycles(), h.next_vblank_at() - kPeriod);
    ASSERT_EQ(interrupts().size(), 1u);
    EXPECT_TRUE(interrupts()[0].returned);
}

class WorkerTest : public InterruptTest {
protected:
    void SetUp() override {
        InterruptTest::SetUp();
        install_thread_services(h);
        install_vsync_services(h);
        h.write32(0x80141B70, bios_kernel_dir);  // worker_sys_tables, guest data of the overlay
    }
};

TEST_F(WorkerTest, WorkerRunsBetweenItsSwitchAndTheNextVerticalBlank) {
    const ThreadLayout layout;
    const uint32_t main_thread = layout.threads;
    const uint32_t worker_thread = layout.threads + thread_ctx_rec::size;
    const uint32_t process = layout.process_rec;

    h.start(kFrameLoop, {3});
    // First frame: the wait's vertical blank, then the worker's turn up to the next one.
    EXPECT_EQ(h.run_frames(2), Outcome::FramesElapsed);
    EXPECT_EQ(h.read32(process + process_rec::current_thread), main_thread);
    const uint32_t after_one = h.read32(kWorkerCounter);
    EXPECT_GT(after_one, 0u);
    EXPECT_EQ(h.read32(kWorkerCounter + 4), 0x801EFFF0u);  // the worker's sp
    EXPECT_EQ(h.read32(worker_thread + thread_ctx_rec::pc), kWorkerLoopBlock);
    EXPECT_EQ(h.read32(worker_thread + thread_ctx_rec::status), 0x404u);

    EXPECT_EQ(h.run(), Outcome::Returned);
    EXPECT_EQ(h.reg(reg::v0), 0u);
    EXPECT_GT(h.read32(kWorkerCounter), after_one);
    EXPECT_EQ(h.vblanks(), 6u);

    // The worker was entered once and resumed in its loop after that.
    size_t worker_entries = 0;
    for (uint32_t pc : h.entries()) worker_entries += pc == kWorker;
    EXPECT_EQ(worker_entries, 1u);
    // Each switch came back to the main thread's frame loop.
    const auto switches = h.calls_to(res_change_thread);
    ASSERT_EQ(switches.size(), 3u);
    for (const CallRecord& c : switches) {
        EXPECT_TRUE(c.returned);
        EXPECT_EQ(c.thread, main_thread);
    }
    EXPECT_EQ(h.calls_to(res_wait_vsync).size(), 3u);
    EXPECT_EQ(h.calls_to(res_close_thread).size(), 1u);
    // Vertical blanks came alternately in the main thread (its wait) and in the worker.
    const auto irq = interrupts();
    ASSERT_EQ(irq.size(), 6u);
    for (size_t i = 0; i < irq.size(); ++i) EXPECT_EQ(irq[i].thread, i % 2 ? worker_thread : main_thread) << i;
}

TEST_F(WorkerTest, SwitchToAClosedThreadIsAFault) {
    auto faults = faults_of([&] { h.call(res_change_thread, {0xFF000002}); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("no open thread with handle FF000002"), std::string::npos) << faults[0];
    // Only the low 16 bits of a handle index the contexts.
    const uint32_t handle = h.call(res_open_thread, {0x80120700, 0x801EFFF0, 0});
    EXPECT_EQ(handle, 0xFF000001u);
    EXPECT_EQ(thread_context(h, 0x12340001), ThreadLayout{}.threads + thread_ctx_rec::size);
    EXPECT_EQ(h.call(res_close_thread, {0x00000001}), 1u);
}

}  // namespace
}  // namespace psxhost
