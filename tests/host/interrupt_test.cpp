// Guest time, interrupt delivery between module calls and inside the interrupt checks,
// critical sections and the worker thread scheme with its vertical-blank hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>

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

    psxhost::Recorded<CallRecord> interrupts() const {
        psxhost::Recorded<CallRecord> v{"interrupt calls"};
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

// ---- interrupts delivered inside the interrupt checks ----

constexpr uint32_t kSumLoop = 0x80120A00;          // v0 = the sum of a1 words from a0; a load in each branch's delay slot
constexpr uint32_t kLoadingHandler = 0x80120B00;   // an interrupt routine with loads, counting its runs
constexpr uint32_t kRunOnHandler = 0x80121000;     // the same, running on into 0x8012101C after two loads
constexpr uint32_t kRunOnTarget = 0x8012101C;
constexpr uint32_t kHandlerRuns = 0x801A0400;
constexpr uint32_t kSummed = 0x801A0800;

// The load-overlap fields of a context.
struct LoadFields {
    std::array<uint8_t, 33> slack{};
    uint8_t slack_reg = 0, last_load_reg = 0, pend_load_reg = 0;
    uint32_t pend_load_slack = 0;
    bool operator==(const LoadFields&) const = default;
};
LoadFields load_fields(const psx_cpu_ctx& c) {
    LoadFields f;
    std::copy(std::begin(c.load_slack), std::end(c.load_slack), f.slack.begin());
    f.slack_reg = c.slack_reg;
    f.last_load_reg = c.last_load_reg;
    f.pend_load_reg = c.pend_load_reg;
    f.pend_load_slack = c.pend_load_slack;
    return f;
}
void set_load_fields(psx_cpu_ctx& c, const LoadFields& f) {
    std::copy(f.slack.begin(), f.slack.end(), std::begin(c.load_slack));
    c.slack_reg = f.slack_reg;
    c.last_load_reg = f.last_load_reg;
    c.pend_load_reg = f.pend_load_reg;
    c.pend_load_slack = f.pend_load_slack;
}
void PrintTo(const LoadFields& f, std::ostream* os) {
    *os << "slack_reg " << int(f.slack_reg) << ", last_load_reg " << int(f.last_load_reg) << ", pend_load_reg "
        << int(f.pend_load_reg) << ", pend_load_slack " << f.pend_load_slack << ", credits";
    for (size_t i = 0; i < f.slack.size(); ++i) {
        if (f.slack[i] != 0) *os << " [" << i << "]=" << int(f.slack[i]);
    }
}

// An interrupt check in which the interrupt routine ran: the load fields as the interrupted
// routine passed them, as the routine's last load left them, and as the check returned them,
// and the cycles the routine took.
struct Delivery {
    LoadFields at_check, after_handler_load, at_return;
    uint64_t handler_cycles = 0;
};
struct CheckWatch {
    Host* host = nullptr;
    LoadFields after_load;   // after the last load slot
    std::vector<Delivery> deliveries;
};
CheckWatch* g_watch = nullptr;
const psx_host_callbacks kHostSlots = Host::default_callbacks();

// The host's interrupt check and word load, watched.
void watched_check(psx_cpu_ctx* ctx, uint32_t pc) {
    Host& h = *g_watch->host;
    const LoadFields at_check = load_fields(*ctx);
    const uint32_t runs = h.read32(kHandlerRuns);
    const uint64_t cycles = h.cycles();
    kHostSlots.check_interrupts_at(ctx, pc);
    if (h.read32(kHandlerRuns) != runs) {
        g_watch->deliveries.push_back({at_check, g_watch->after_load, load_fields(*ctx), h.cycles() - cycles});
    }
}
uint32_t watched_load32(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t mask) {
    const uint32_t v = kHostSlots.load32(ctx, addr, rt, mask);
    g_watch->after_load = load_fields(*ctx);
    return v;
}

// An interrupt delivered inside the check at a branch runs a routine of the same module whose
// loads change the load fields; the check returns with them as the interrupted routine had
// them. The routine's result, time and load fields are then those of the same call without
// interrupts, its time counted apart from the interrupt routine's. At a check the last step
// is the delay slot's, which commits no load (the branch's own step committed any), so
// last_load_reg is 32 there; an interrupt routine that ends with a jump leaves it 32 too, for
// the same reason. One that runs on after two loads into code the host runs as a stand-in,
// which takes no steps, returns with it naming the first of them.
TEST_F(InterruptTest, DeliveredInsideACheckReturnsWithTheLoadFieldsOfTheInterruptedCode) {
    struct Case {
        const char* what;
        uint32_t routine, a0, a1, handler;
    };
    const Case cases[] = {
        {"a load's credit to commit at every check", kSumLoop, kSummed, 300, kLoadingHandler},
        {"settled timing at every check", kCountLoop, 300, 0, kLoadingHandler},
        {"an interrupt routine that runs on after two loads: last_load_reg names the first", kSumLoop, kSummed, 300,
         kRunOnHandler},
    };
    for (uint32_t i = 0; i <= 300; ++i) h.write32(kSummed + 4 * i, i + 1);
    CheckWatch watch{&h, {}, {}};
    g_watch = &watch;
    h.callbacks().check_interrupts_at = watched_check;
    h.callbacks().load32 = watched_load32;
    h.apply_callbacks();
    h.stand_in(kRunOnTarget, [](Host&) {}, "run-on target");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.set_interrupt_routine(c.handler);
        const LoadFields start = load_fields(h.cpu());
        h.deliver_in_checks(false);
        h.set_cycles_per_vblank(1u << 30);
        uint64_t before = h.cycles();
        const uint32_t result = h.call(c.routine, {c.a0, c.a1});
        const uint64_t alone = h.cycles() - before;
        const LoadFields left = load_fields(h.cpu());

        set_load_fields(h.cpu(), start);
        h.deliver_in_checks(true);
        h.set_cycles_per_vblank(97);
        watch.deliveries.clear();
        const uint32_t runs = h.read32(kHandlerRuns);
        before = h.cycles();
        EXPECT_EQ(h.call(c.routine, {c.a0, c.a1}), result);
        ASSERT_GE(watch.deliveries.size(), 5u);
        EXPECT_EQ(h.read32(kHandlerRuns) - runs, watch.deliveries.size());   // none between module calls
        uint64_t handler_cycles = 0;
        for (const Delivery& d : watch.deliveries) {
            EXPECT_NE(d.after_handler_load, d.at_check);   // the interrupt routine's loads changed them
            EXPECT_EQ(d.at_return, d.at_check);
            handler_cycles += d.handler_cycles;
        }
        EXPECT_EQ(h.cycles() - before - handler_cycles, alone);
        EXPECT_EQ(load_fields(h.cpu()), left);
    }
    g_watch = nullptr;
}

// A run_frames whose last vertical blank comes in an interrupt check stops the interrupted
// routine at its next block start, though its interrupt routine left through its own return
// to the interrupt's ra; a later run resumes the routine there and it ends with its own
// result: the sum of the words 1..300, 300 * 301 / 2.
TEST_F(InterruptTest, FramesEndingInsideACheckStopTheRoutineToBeResumed) {
    for (uint32_t i = 0; i <= 300; ++i) h.write32(kSummed + 4 * i, i + 1);
    CheckWatch watch{&h, {}, {}};
    g_watch = &watch;
    h.callbacks().check_interrupts_at = watched_check;
    h.apply_callbacks();
    h.set_interrupt_routine(kLoadingHandler);
    h.deliver_in_checks(true);
    h.start(kSumLoop, {kSummed, 300});
    EXPECT_EQ(h.run_frames(1), Outcome::FramesElapsed);
    EXPECT_EQ(watch.deliveries.size(), 1u);   // inside a check
    EXPECT_EQ(h.read32(kHandlerRuns), 1u);
    EXPECT_EQ(h.pc(), 0x80120A0Cu);           // the loop's block, to resume
    // The resumed run still owes what the test's call held when its run began: s1 changed
    // while the run was stopped comes back changed at the return.
    h.set_reg(reg::s1, 0x0BAD0BAD);
    Outcome o = Outcome::Stopped;
    const auto faults = faults_of([&] { o = h.run(); });
    EXPECT_EQ(o, Outcome::Returned);
    EXPECT_EQ(h.reg(reg::v0), 45150u);
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("func_80120A00 returned to FFFF0000 with s1 = 0BAD0BAD; it held 5EED0101 at the call", 0),
              0u)
        << faults[0];
    g_watch = nullptr;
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

// The exception hook's own guest calls return and owe their registers as any others: the hook
// 0x80120C00 (acknowledging the port interrupt as it is entered) calls 0x80120D00, whose
// prologue misses the save of s1, over a slot that holds another word.
TEST_F(WorkerTest, TheExceptionHooksCallsOweTheirRegistersBack) {
    constexpr uint32_t kHook = 0x80120C00;
    h.on_dispatch([this](uint32_t pc) {
        if (pc == kHook) h.set_irq_status(0);
    });
    h.set_exception_hook(kHook);
    h.set_irq_mask(1u << kIrqPort);
    h.raise_irq(kIrqPort);
    // The hook runs on the interrupted code's stack: its frame 24 bytes below the count
    // loop's sp, the callee's 8 below that.
    h.write32(kDefaultStackTop - 24 - 8, 0x0BAD0BAD);
    uint32_t v0 = 0;
    const auto faults = faults_of([&] { v0 = h.call(kCountLoop, {50}); });
    EXPECT_EQ(v0, 50u);
    EXPECT_EQ(h.port_interrupts(), 1u);
    ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("func_80120D00 returned to 80120C18 with s1 = 0BAD0BAD; it held 00001234 at the call", 0),
              0u)
        << faults[0];
    EXPECT_EQ(h.open_call_count(), 0u);
}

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
