// The region program's system core over real frames, with both region modules: the
// interrupt-callback service started as main starts it, a per-frame routine, the controller
// library registered and started, and frames through the frame wait (0x80120814 with 0).
// Every vertical blank is a kernel exception: the controller library's kernel record (its
// test, then its handler exchanging with the ports), then the custom exit lands at
// 0x80120C30, the dispatcher serves the vertical-blank service and its per-frame routine,
// and the return from exception resumes the wait with its registers. DMA channel ends, the
// DMA error report, an unserved source and stop / restart / start follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/region/ports.h"
#include "guest/region/time.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/gpu.h"
#include "host/hardware/timers.h"
#include "region_host.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kFrame = 200000;                    // cycles per vertical blank
constexpr uint32_t kPerFrame = 0x80190000;             // the per-frame routine
constexpr uint32_t kDmaGpu = 0x80190100, kDmaSound = 0x80190200;
constexpr uint32_t kPadBuf1 = 0x80169FF8, kPadBuf2 = 0x8016A01A;   // 34-byte receive buffers
constexpr uint32_t kActBlock1 = 0x8016A0C0, kActBlock2 = 0x8016A0C8;

class RegionFlow : public RegionHost {
protected:
    std::shared_ptr<Timers> timers;
    std::shared_ptr<ControllerPort> port;
    psxhost::Recorded<uint32_t> per_frame_counts{"gv_vsync_count seen by the per-frame routine"};
    std::vector<uint32_t> dma_order;

    void SetUp() override {
        set_up({"region_extra"});
        h.log_writes(false);
        h.set_cycles_per_vblank(kFrame);
        timers = install_timers(h);
        timers->set_rate(h, 1, 64);                     // the frame timer
        install_gpu(h);                                 // the display status
        port = install_controller_port(h);
        port->pads[0].kind = digital_pad();
        port->pads[0].otherwise.pressed = 0x0810;
        port->pads[1].otherwise.absent = true;
        h.stand_in(kPerFrame, [this](Host& host) { per_frame_counts.push_back(host.read32(gv_vsync_count)); },
                   "per_frame");
        for (uint32_t pc : {kDmaGpu, kDmaSound}) {
            h.stand_in(pc, [this, pc](Host&) { dma_order.push_back(pc); }, "dma_done");
        }
    }

    // Main's start: the service first, its per-frame routine, the controllers.
    void start_program() {
        h.set_reg(reg::gp, region_gp);   // the program runs with its global pointer
        h.set_critical(true);
        ASSERT_EQ(h.call(rg_intr_start_front), gv_intr_state);
        EXPECT_EQ(h.call(rg_set_vsync4_front, {kPerFrame}), 0u);
        for (uint32_t block : {kActBlock1, kActBlock2}) {
            h.write_bytes(block, std::vector<uint8_t>{1, 0x40, 0, 0, 0, 0, 0, 0}.data(), 8);
        }
        h.call(rg_port_register, {kPadBuf1, kPadBuf2});
        if (h.export_at(rg_port_set_act_buf) != nullptr) {
            h.call(rg_port_set_act_buf, {0x00, kActBlock1 + 2, 2});
            h.call(rg_port_set_act_buf, {0x10, kActBlock2 + 2, 2});
        }
        EXPECT_EQ(h.call(rg_port_start), 1u);
        EXPECT_FALSE(h.critical());
    }

    // One frame of main: the frame wait with 0, entered with callee-saved registers that
    // must come back.
    uint32_t frame() {
        h.start(rg_frame_sync, {0});
        h.set_reg(reg::s0, 0x5000);
        h.set_reg(reg::s5, 0x5005);
        h.set_reg(reg::gp, region_gp);
        h.run();
        EXPECT_EQ(h.reg(reg::s0), 0x5000u);
        EXPECT_EQ(h.reg(reg::s5), 0x5005u);
        EXPECT_EQ(h.reg(reg::gp), region_gp);
        EXPECT_EQ(h.open_call_count(), 0u) << "every call of the frame, its prints' too, returned";
        return h.reg(reg::v0);
    }
};

TEST_F(RegionFlow, FramesRunTheKernelRecordTheDispatcherAndThePerFrameRoutine) {
    start_program();
    EXPECT_EQ(h.kernel_handlers(2), (std::vector<uint32_t>{gv_port_int_rec}));
    EXPECT_EQ(h.kernel_custom_exit(), intr_exit_buf);
    EXPECT_EQ(h.irq_mask() & 0x9, 0x9u);

    const uint32_t count0 = h.read32(gv_vsync_count);
    const uint64_t exceptions0 = h.exceptions();
    constexpr int kFrames = 5;
    for (int i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(i);
        const uint64_t vblanks = h.vblanks();
        h.add_cycles(6400u * static_cast<uint32_t>(i));   // main's work since the last wait
        const uint32_t d = frame();
        EXPECT_EQ(h.vblanks(), vblanks + 1);
        EXPECT_EQ(h.read32(gv_vsync_count), count0 + static_cast<uint32_t>(i) + 1);
        EXPECT_EQ(h.read32(gv_frame_wait_vsync), count0 + static_cast<uint32_t>(i) + 1);
        if (i > 0) {
            EXPECT_NEAR(static_cast<double>(d), 100.0 * i, 1.0);   // the frame timer's advance
        }
    }
    EXPECT_EQ(h.exceptions() - exceptions0, static_cast<uint64_t>(kFrames));
    EXPECT_EQ(h.call_count(rg_port_int_test), static_cast<uint64_t>(kFrames));
    EXPECT_EQ(h.call_count(rg_port_vblank), static_cast<uint64_t>(kFrames));
    EXPECT_EQ(h.call_count(rg_intr_dispatch), static_cast<uint64_t>(kFrames));
    EXPECT_EQ(h.call_count(rg_vblank_callback), static_cast<uint64_t>(kFrames));
    ASSERT_EQ(per_frame_counts.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(per_frame_counts[i], count0 + static_cast<uint32_t>(i) + 1);
    // The custom exit's landing, then the dispatcher from it.
    for (const CallRecord& c : h.calls_to(rg_intr_dispatch)) {
        EXPECT_EQ(c.ra, 0x80120C40u);
        EXPECT_EQ(c.sp, intr_stack_top);
    }
    EXPECT_EQ(h.irq_status() & 1, 0u);
    EXPECT_FALSE(h.in_exception());

    // Port 1's digital pad is read into its buffer (buttons active-low); port 2 answers nothing.
    EXPECT_FALSE(port->pads[0].sent.empty());
    EXPECT_EQ(h.read8(kPadBuf1), 0u);
    EXPECT_EQ(h.read8(kPadBuf1 + 1), 0x41u);
    EXPECT_EQ(h.read8(kPadBuf1 + 2) | (h.read8(kPadBuf1 + 3) << 8), 0xFFFFu & ~0x0810u);
    EXPECT_EQ(h.read8(kPadBuf2), 0xFFu);
    EXPECT_TRUE(print_calls().empty()) << kernel->console;
}

TEST_F(RegionFlow, DmaEndsAreServedInChannelOrderAndAnErrorIsReported) {
    start_program();
    EXPECT_EQ(h.call(rg_set_dma_front, {4, kDmaSound}), 0u);
    EXPECT_EQ(h.call(rg_set_dma_front, {2, kDmaGpu}), 0u);
    EXPECT_EQ(dma->value, 0x00940000u);
    frame();
    // Both channels end between two blanks, the sound channel first.
    h.schedule(h.cycles() + 1000, [this] {
        dma->end_channel(h, 4);
        dma->end_channel(h, 2);
    });
    frame();
    EXPECT_EQ(dma_order, (std::vector<uint32_t>{kDmaGpu, kDmaSound}));
    EXPECT_EQ(dma->value, 0x00940000u);
    EXPECT_EQ(h.irq_status() & 0x8, 0u);

    // The error bit: the report through the console, once per DMA interrupt.
    h.schedule(h.cycles() + 1000, [this] { dma->set(h, dma->value | 0x8000); });
    frame();
    const auto prints = print_calls();
    ASSERT_EQ(prints.size(), 8u);
    EXPECT_EQ(prints[0].format, txt_dma_error);
    EXPECT_NE(kernel->console.find("dma"), std::string::npos) << kernel->console;
    EXPECT_EQ(dma_order.size(), 2u);
}

TEST_F(RegionFlow, AnUnservedSourceIsAcknowledgedOnIts2050thRun) {
    start_program();
    frame();
    h.log_calls(false);
    h.call(rg_set_intr_mask, {h.irq_mask() | 0x4});
    const uint64_t exceptions0 = h.exceptions();
    h.schedule(h.cycles() + 1000, [this] { h.raise_irq(2); });
    frame();
    EXPECT_EQ(h.exceptions() - exceptions0, 2050u + 1u);   // the source's runs, then the blank
    EXPECT_EQ(h.call_count(rg_print), 1u);
    EXPECT_NE(kernel->console.find("unserved"), std::string::npos) << kernel->console;
    EXPECT_EQ(h.irq_status() & 0x4, 0u);
    EXPECT_EQ(h.read32(gv_intr_unserved), 0u);
}

TEST_F(RegionFlow, StopThenRestartKeepsThePerFrameRoutineAndStartDropsIt) {
    start_program();
    frame();
    ASSERT_EQ(per_frame_counts.size(), 1u);

    EXPECT_EQ(h.call(rg_intr_stop_front), gv_intr_state);
    EXPECT_EQ(h.kernel_custom_exit(), 0u);
    EXPECT_TRUE(h.critical());
    const uint64_t exceptions = h.exceptions();
    h.advance_to_next_vblank();
    h.call(rg_in_dispatch);                              // a blank comes while the section holds
    EXPECT_EQ(h.exceptions(), exceptions);

    EXPECT_EQ(h.call(rg_intr_restart_front), gv_intr_state);
    EXPECT_FALSE(h.critical());
    frame();
    frame();
    EXPECT_GE(per_frame_counts.size(), 3u);
    EXPECT_EQ(h.call_count(rg_port_vblank), h.call_count(rg_intr_dispatch));

    // Stop, then start: the vertical-blank service starts afresh with no per-frame routine.
    h.call(rg_intr_stop_front);
    ASSERT_EQ(h.call(rg_intr_start_front), gv_intr_state);
    EXPECT_EQ(h.read32(gv_vsync_count), 0u);
    const size_t routines = per_frame_counts.size();
    h.write32(gv_frame_wait_vsync, 0);
    frame();
    frame();
    EXPECT_EQ(per_frame_counts.size(), routines);
    EXPECT_EQ(h.read32(gv_vsync_count), 2u);
}

}  // namespace
