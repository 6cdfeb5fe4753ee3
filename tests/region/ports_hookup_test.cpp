// The controller library's start, stop, kernel record, interrupt test and vertical-blank
// handler, with the transfer routines and hooks they call standing in.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/ports.h"
#include "host/hardware/kernel.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/region/region_image.h"

namespace psxhost {
namespace {

using namespace region;
constexpr uint32_t kRec1 = gv_port_rec_table, kRec2 = gv_port_rec_table + port_rec::size;
constexpr uint32_t kReset = 0x80170F00, kFinish = 0x80170F10, kVblankHook = 0x80170F20;
constexpr uint32_t kSio = region_image::io_sio0;

class PortHookupTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        kernel = install_kernel(h);
        region_image::write_ports(h);
        h.stand_in(rg_enter_critical, [](Host& host) { host.set_critical(true); }, "enter_critical");
        h.stand_in(rg_exit_critical, [](Host& host) { host.set_critical(false); }, "exit_critical");
        h.stand_in(rg_bios_c0a, [](Host& host) { host.kernel_set_auto_ack(host.arg(0), host.arg(1) != 0); }, "c0a");
        h.stand_in(kReset, [this](Host& host) { enabled_at_reset.push_back(host.read32(gv_port_enabled)); },
                   "reset");
        h.stand_in(kFinish, [](Host& host) { host.write32(gv_port_cur, host.read32(gv_port_cur) + 1); }, "finish");
        h.stand_in(rg_port_begin, [this](Host& host) { host.ret(begin_result); }, "begin");
        h.stand_in(rg_port_next_step, [](Host& host) { host.write32(gv_port_cur, host.read32(gv_port_cur) + 1); },
                   "next_step");
        h.write32(gv_port_hook_reset, kReset);
        h.write32(gv_port_hook_finish, kFinish);
        h.write32(gv_port_recs, gv_port_rec_table);
        h.write32(gv_port_enabled, 1);
    }
    std::vector<uint32_t> args_of(uint32_t pc, unsigned i) const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(i));
        return v;
    }
    std::shared_ptr<KernelRecord> kernel;
    std::vector<uint32_t> enabled_at_reset;
    uint32_t begin_result = 1;
};

// The start installs the filled record once (removed first), clears and enables the vertical
// blank with the kernel's acknowledgement of counter 3 off, all in a critical section; then
// resets both records with the library disabled and clears the idle counters.
TEST_F(PortHookupTest, StartInstallsTheRecordOnceAndResetsBothRecords) {
    h.call(rg_port_fill_int_rec);
    EXPECT_EQ(h.read_bytes(gv_port_int_rec, 16),
              (std::vector<uint8_t>{0, 0, 0, 0, 0xBC, 0x97, 0x12, 0x80, 0x54, 0x97, 0x12, 0x80, 0, 0, 0, 0}));
    h.write32(gv_port_idle_frames, 150);
    h.write32(gv_port_idle_frames + 4, 7);
    h.set_irq_status(0x81);
    for (int round = 0; round < 2; ++round) {
        h.clear_records();
        enabled_at_reset.clear();
        EXPECT_EQ(h.call(rg_port_start), 1u);
        EXPECT_EQ(h.kernel_handlers(2), (std::vector<uint32_t>{gv_port_int_rec})) << "linked once";
        EXPECT_EQ(h.call_sequence(),
                  (std::vector<uint32_t>{rg_port_start_body, rg_enter_critical, rg_bios_remove_int, 0xC0,
                                         rg_bios_install_int, 0xC0, rg_bios_c0a, rg_exit_critical, kReset, kReset}));
        EXPECT_EQ(args_of(rg_bios_install_int, 0), (std::vector<uint32_t>{2}));
        EXPECT_EQ(args_of(rg_bios_install_int, 1), (std::vector<uint32_t>{gv_port_int_rec}));
        EXPECT_EQ(args_of(rg_bios_c0a, 0), (std::vector<uint32_t>{3}));
        EXPECT_EQ(args_of(rg_bios_c0a, 1), (std::vector<uint32_t>{0}));
        EXPECT_EQ(args_of(kReset, 0), (std::vector<uint32_t>{kRec1, kRec2}));
        EXPECT_EQ(enabled_at_reset, (std::vector<uint32_t>{0, 0}));
        EXPECT_FALSE(h.critical());
    }
    EXPECT_FALSE(h.kernel_auto_ack(3));
    EXPECT_EQ(h.irq_status(), 0x80u) << "the vertical blank cleared, the port bit kept";
    EXPECT_EQ(h.irq_mask() & 1, 1u);
    EXPECT_EQ(h.read32(gv_port_idle_frames), 0u);
    EXPECT_EQ(h.read32(gv_port_idle_frames + 4), 0u);
    EXPECT_EQ(h.read32(gv_port_enabled), 1u);

    h.clear_records();
    h.set_irq_status(0);
    h.set_irq_mask(0x5);
    h.call(rg_port_stop);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{rg_port_stop_body, rg_enter_critical, rg_bios_c0a,
                                                        rg_bios_remove_int, 0xC0, rg_exit_critical}));
    EXPECT_TRUE(h.kernel_handlers(2).empty());
    EXPECT_TRUE(h.kernel_auto_ack(3));
    EXPECT_EQ(h.irq_mask(), 0x5u) << "the stop leaves the mask";
    EXPECT_EQ(h.read32(gv_port_enabled), 1u);
}

// The test answers 1 only with the vertical blank enabled and pending, after calling the
// optional hook; it acknowledges nothing.
TEST_F(PortHookupTest, InterruptTestNeedsTheBlankEnabledAndPending) {
    struct Case {
        uint32_t mask, status, hook, v0, hook_calls;
    };
    const Case cases[] = {
        {0x0, 0x1, 0, 0, 0},   {0x80, 0x81, kVblankHook, 0, 0}, {0x1, 0x0, kVblankHook, 0, 0},
        {0x1, 0x1, 0, 1, 0},   {0x81, 0x1, kVblankHook, 1, 1},
    };
    h.stand_in_value(kVblankHook, 0, "vblank_hook");
    h.set_critical(true);   // the status and mask set here are not to raise exceptions
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << k.mask << " status " << k.status << " hook " << k.hook);
        h.clear_records();
        h.write32(gv_port_hook_vblank, k.hook);
        h.set_irq_mask(k.mask);
        h.set_irq_status(k.status);
        EXPECT_EQ(h.call(rg_port_int_test), k.v0);
        EXPECT_EQ(h.calls_to(kVblankHook).size(), k.hook_calls);
        EXPECT_EQ(h.irq_status(), k.status);
    }
}

// The handler by its inputs: a port left selected, the enable word, the selection (first,
// last), the idle counters at and below 150, and a transfer that does not start.
TEST_F(PortHookupTest, HandlerRunsTheSelectedPortsOnce) {
    struct Case {
        const char* name;
        uint32_t ctrl, enabled, first, last, idle1, idle2, begin;
        // results
        uint32_t seen, idle1_after, idle2_after, begins, finishes, steps;
        bool baud;
    };
    const Case cases[] = {
        {"left selected", 0x1003, 1, 0, 1, 3, 3, 1, 0, 3, 3, 0, 0, 0, false},
        {"both ports", 0, 1, 0, 1, 3, 3, 1, 1, 3, 3, 1, 0, 2, true},
        {"port 1 alone", 0, 1, 0, 0, 3, 149, 1, 1, 3, 150, 1, 0, 1, true},
        {"port 2 alone", 0, 1, 1, 1, 149, 3, 1, 1, 150, 3, 1, 0, 1, true},
        {"none, counters at the top", 0, 1, 1, 0, 150, 150, 1, 1, 150, 150, 0, 0, 0, false},
        {"disabled", 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, false},
        {"disabled, both selected", 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, false},
        {"not started", 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.clear_records();
        h.write16(kSio + sio_reg::ctrl, k.ctrl);
        h.write16(kSio + sio_reg::baud, 0x22);
        h.write32(gv_port_vblank_seen, 0);
        h.write32(gv_port_enabled, k.enabled);
        h.write32(gv_port_first, k.first);
        h.write32(gv_port_last, k.last);
        h.write32(gv_port_idle_frames, k.idle1);
        h.write32(gv_port_idle_frames + 4, k.idle2);
        h.write32(gv_port_step, 3);
        h.write32(gv_port_power_used, 40);
        begin_result = k.begin;
        EXPECT_EQ(h.call(rg_port_vblank), 0u);
        EXPECT_EQ(h.read32(gv_port_vblank_seen), k.seen);
        EXPECT_EQ(h.read32(gv_port_idle_frames), k.idle1_after);
        EXPECT_EQ(h.read32(gv_port_idle_frames + 4), k.idle2_after);
        EXPECT_EQ(h.calls_to(rg_port_begin).size(), k.begins);
        EXPECT_EQ(h.calls_to(kFinish).size(), k.finishes);
        EXPECT_EQ(h.calls_to(rg_port_next_step).size(), k.steps);
        EXPECT_EQ(h.read16(kSio + sio_reg::baud), k.baud ? 0x88u : 0x22u);
        EXPECT_EQ(h.read16(kSio + sio_reg::ctrl), 0u);
        if (k.begins != 0) {
            EXPECT_EQ(args_of(rg_port_begin, 0), (std::vector<uint32_t>{k.first == 0 ? kRec1 : kRec2}));
            EXPECT_EQ(h.read32(gv_port_step), 0u);
            EXPECT_EQ(h.read32(gv_port_power_used), 0u);
        }
        if (k.finishes != 0) {
            EXPECT_EQ(args_of(kFinish, 0), (std::vector<uint32_t>{0xFFFF}));
        }
        if (k.steps == 2) {
            EXPECT_EQ(args_of(rg_port_next_step, 0), (std::vector<uint32_t>{kRec1, kRec2}));
        }
    }
}

// Through the kernel: each vertical blank runs the test and the handler once, and the flag
// entry reports it once.
TEST_F(PortHookupTest, VerticalBlanksReachTheHandlerThroughTheKernel) {
    constexpr uint32_t kIdle = 0x80170F30;
    h.stand_in(kIdle, [](Host& host) { host.add_cycles(1000); host.jump(kIdle); }, "idle");
    h.call(rg_port_fill_int_rec);
    h.call(rg_port_start);
    h.kernel_set_auto_ack(3, true);   // the region's interrupt service is not running here
    h.log_writes(false);
    h.clear_records();
    h.start(kIdle);
    h.run_frames(3);
    EXPECT_EQ(h.calls_to(rg_port_int_test).size(), 3u);
    EXPECT_EQ(h.calls_to(rg_port_vblank).size(), 3u);
    EXPECT_EQ(h.calls_to(rg_port_begin).size(), 3u);
    EXPECT_EQ(h.calls_to(rg_port_next_step).size(), 6u);
    EXPECT_EQ(h.call(rg_port_vblank_flag), 1u);
    EXPECT_EQ(h.call(rg_port_vblank_flag), 0u);
}

}  // namespace
}  // namespace psxhost
