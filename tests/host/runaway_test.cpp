// Runs that never end fail their test within seconds, with a message naming what ran away,
// and keep no more than the host's bounds: the dispatch limit, the record budget and the
// fault limit.
#include <gtest/gtest.h>

#include <chrono>

#include "host/hardware/bus_control.h"
#include "host/hardware/gpu.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kLoop = 0x80030000;        // a stand-in's pc
constexpr uint32_t kCounter = 0x80120700;     // test_scheme: counts the word at 0x801A0100 up forever
constexpr uint32_t kCallLoop = 0x80120E00;    // test_scheme: calls 0x80120F00 from its loop head 0x80120E10
constexpr uint32_t kLeaf = 0x80050200;        // called by 0x80120F00, which misses the save of its ra
constexpr uint32_t kGp1 = 0x1F801814;
constexpr size_t kMiB = size_t{1} << 20;

class Runaway : public HostTest {
protected:
    void SetUp() override { h.load(PSX_TEST_MODULE_DIR "/test_scheme.so"); }

    // Runs from pc; returns the faults of the run and its time in seconds.
    Recorded<std::string> run_away(uint32_t pc, double* seconds) {
        const auto t0 = std::chrono::steady_clock::now();
        auto f = faults_of([&] { h.call(pc); });
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return f;
    }
};

// A stand-in that goes on at itself: each pass is one dispatch.
void forever(Host& h, Host::StandIn body) {
    h.stand_in(kLoop, [body](Host& host) {
        body(host);
        host.jump(kLoop);
    }, "forever");
}

TEST_F(Runaway, EachBoundStopsTheRunNamingWhatRanAway) {
    struct Case {
        const char* name;
        std::function<void(Host&)> set_up;   // makes a run from `pc` go on forever
        uint32_t pc;
        std::string reason;                  // the stop reason's start
        std::function<size_t(Host&)> kept;   // the record that ran away, as kept
        size_t limit;                        // its entries at most
    };
    std::shared_ptr<Gpu> gpu;
    std::shared_ptr<BusControl> bus;
    uint64_t before = 0;   // dispatches before the run
    // The default budget of 256 MiB in entries of the record (24-byte writes, 128-byte calls
    // on this ABI); the GP1 and bus cases set a budget of 1 MiB (4-byte words, 16-byte bus
    // writes).
    const size_t writes = 256 * kMiB / sizeof(WriteRecord), calls = 256 * kMiB / sizeof(CallRecord);
    const Case cases[] = {
        {"a stand-in that dispatches forever", [](Host& x) { forever(x, [](Host&) {}); }, kLoop,
         "runaway: more than 2000000 dispatches in one run",
         [&before](Host& x) { return static_cast<size_t>(x.counters().dispatches - before); }, 2000000},
        {"a stand-in that writes guest memory forever",
         [](Host& x) { forever(x, [](Host& y) { for (int i = 0; i < 100; ++i) y.guest_write(0x80100000, 4, i); }); },
         kLoop, "runaway: more than " + std::to_string(writes) + " writes recorded",
         [](Host& x) { return x.writes().size(); }, writes},
        {"a translated routine that stores forever", [](Host&) {}, kCounter,
         "runaway: more than " + std::to_string(writes) + " writes recorded",
         [](Host& x) { return x.writes().size(); }, writes},
        {"a stand-in that calls itself forever",
         [](Host& x) {
             forever(x, [](Host& y) { y.set_reg(reg::ra, kLoop); });
             x.set_step_limit(20'000'000);
         },
         kLoop, "runaway: more than " + std::to_string(calls) + " calls recorded",
         [](Host& x) { return x.calls().size(); }, calls},
        {"a device's record: GP1 words forever, with the write log off",
         [&gpu](Host& x) {
             gpu = install_gpu(x);
             x.log_writes(false);
             x.set_record_budget(kMiB);
             forever(x, [](Host& y) { for (int i = 0; i < 100; ++i) y.guest_write(kGp1, 4, 0x03000000); });
         },
         kLoop, "runaway: more than 262144 GP1 words recorded", [&gpu](Host&) { return gpu->gp1_log.size(); },
         262144},
        // The device pushes each entry as a temporary. The bound allows 656 passes of 100
        // writes; the dispatch limit ends an unbounded run long before its record could take
        // the process's memory.
        {"a device's record of entries pushed as temporaries: bus register writes forever, with the write log off",
         [&bus](Host& x) {
             bus = install_bus_control(x);
             x.log_writes(false);
             x.set_record_budget(kMiB);
             x.set_step_limit(10'000);
             forever(x, [](Host& y) { for (int i = 0; i < 100; ++i) y.guest_write(kCommonDelay, 4, i); });
         },
         kLoop, "runaway: more than 65536 bus register writes recorded", [&bus](Host&) { return bus->writes.size(); },
         65536},
        {"a routine that lost its return address goes back to its caller's loop head forever",
         [](Host& x) {
             // 0x80120F00's ra slot (sp + 16 of its frame of 24 below its caller's of 24) holds
             // what an earlier pass left there: the caller's loop head, which calls it again,
             // so that no call it made is ever returned from.
             x.stand_in_value(kLeaf, 0, "leaf");
             x.write32(kDefaultStackTop - 48 + 16, 0x80120E10);
         },
         kCallLoop, "runaway: more than " + std::to_string(Host::kOpenCallLimit) + " calls open at once",
         [](Host& x) { return x.open_call_count(); }, Host::kOpenCallLimit},
        {"a stand-in that reads outside guest memory forever",
         [](Host& x) { forever(x, [](Host& y) { y.guest_read(0x60000000, 4); }); }, kLoop,
         "runaway: more than 10000 faults", [](Host& x) { return x.faults().size(); }, 10001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.take_faults();
        h.set_step_limit(2'000'000);
        h.set_record_budget(kDefaultRecordBudget);
        h.log_writes(true);
        before = h.counters().dispatches;
        c.set_up(h);
        double seconds = 0;
        const auto faults = run_away(c.pc, &seconds);
        EXPECT_TRUE(h.stopped());
        EXPECT_EQ(h.stop_reason().rfind(c.reason, 0), 0u) << h.stop_reason();
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.back().find(c.reason), std::string::npos) << faults.back();
        EXPECT_EQ(c.kept(h), c.limit) << "kept entries";
        EXPECT_LT(seconds, 60.0) << "the run took " << seconds << " s";
        h.remove_stand_in(kLoop);
    }
}

}  // namespace
}  // namespace psxhost
