// The kernel's exceptions (handler chains, the default and the custom exit, the return
// from exception, the automatic acknowledgement of the root counters) and the DMA
// interrupt register, with stand-ins as guest code.
#include <gtest/gtest.h>

#include <vector>

#include "host/hardware/dma_interrupt.h"
#include "host/hardware/kernel.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kMain = 0x80180000;     // the interrupted code: returns at once
constexpr uint32_t kRecA = 0x801A0000, kRecB = 0x801A0010, kRecC = 0x801A0020;
constexpr uint32_t kTestA = 0x80181000, kHandlerA = 0x80181100;
constexpr uint32_t kTestB = 0x80182000, kHandlerB = 0x80182100;
constexpr uint32_t kTestC = 0x80183000, kHandlerC = 0x80183100;
constexpr uint32_t kExitBuf = 0x801A0100, kLanding = 0x80184000;

class Kernel : public HostTest {
protected:
    std::shared_ptr<KernelRecord> kernel;
    std::vector<std::pair<uint32_t, uint32_t>> log;   // (routine, a0)

    void SetUp() override {
        kernel = install_kernel(h);
        h.stand_in_value(kMain, 0x11, "main");
    }
    // A record whose test answers `answer` and whose handler acknowledges `ack_bit`.
    void record(uint32_t rec, uint32_t test, uint32_t handler, uint32_t answer, int ack_bit) {
        h.write32(rec + 4, handler);
        h.write32(rec + 8, test);
        h.stand_in(test, [this, test, answer](Host& host) { log.emplace_back(test, 0); host.ret(answer); });
        h.stand_in(handler, [this, handler, ack_bit](Host& host) {
            log.emplace_back(handler, host.arg(0));
            if (ack_bit >= 0) host.set_irq_status(host.irq_status() & ~(1u << ack_bit));
            host.ret(0);
        });
    }
    // A kernel call made the way the guest stubs make it.
    void bios(uint32_t table, uint32_t function, std::vector<uint32_t> args) {
        constexpr uint32_t stub = 0x80185000;
        h.stand_in(stub, [table, function](Host& host) {
            host.set_reg(reg::t1, function);
            host.jump(table);
        });
        h.call(stub, std::move(args));
    }
};

TEST_F(Kernel, ChainsRunPriorityZeroFirstTestThenHandlerWhenTheTestAnswers) {
    record(kRecA, kTestA, kHandlerA, 7, -1);
    record(kRecB, kTestB, kHandlerB, 0, -1);
    record(kRecC, kTestC, kHandlerC, 1, 2);
    bios(0xC0, 0x02, {2, kRecA});
    bios(0xC0, 0x02, {2, kRecB});   // B, then A in chain 2
    bios(0xC0, 0x02, {0, kRecC});
    EXPECT_EQ(h.kernel_handlers(2), (std::vector<uint32_t>{kRecB, kRecA}));
    EXPECT_EQ(h.read32(kRecB), kRecA);
    h.set_irq_mask(0x0005);
    h.set_irq_status(0x0005);
    EXPECT_EQ(h.call(kMain), 0x11u);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {kTestC, 0}, {kHandlerC, 1}, {kTestB, 0}, {kTestA, 0}, {kHandlerA, 7}};
    EXPECT_EQ(log, want);
    EXPECT_EQ(h.exceptions(), 1u);
    EXPECT_EQ(h.irq_status(), 0u);   // source 2 by its handler, the vertical blank by the kernel
}

TEST_F(Kernel, RemovingAHandlerUnlinksItAndAnAbsentOneChangesNothing) {
    for (uint32_t rec : {kRecA, kRecB, kRecC}) bios(0xC0, 0x02, {1, rec});
    bios(0xC0, 0x03, {1, kRecB});
    EXPECT_EQ(h.kernel_handlers(1), (std::vector<uint32_t>{kRecC, kRecA}));
    bios(0xC0, 0x03, {1, kRecB});
    bios(0xC0, 0x03, {3, kRecA});
    EXPECT_EQ(h.kernel_handlers(1), (std::vector<uint32_t>{kRecC, kRecA}));
    bios(0xC0, 0x03, {1, kRecC});
    EXPECT_EQ(h.kernel_handlers(1), (std::vector<uint32_t>{kRecA}));
}

TEST_F(Kernel, AutomaticAcknowledgementFollowsC0A) {
    struct Case {
        uint32_t counter, flag;
        uint32_t bit;              // its interrupt source
        bool acknowledged;
    };
    const Case cases[] = {{3, 1, 0, true}, {0, 1, 4, true}, {2, 1, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        bios(0xC0, 0x0A, {c.counter, c.flag});
        h.set_irq_mask(1u << c.bit);
        h.set_irq_status(1u << c.bit);
        h.call(kMain);
        EXPECT_EQ(h.irq_status(), c.acknowledged ? 0u : 1u << c.bit);
    }
    // Off: the source stays pending unless a handler acknowledges it.
    bios(0xC0, 0x0A, {3, 0});
    EXPECT_FALSE(h.kernel_auto_ack(3));
    record(kRecA, kTestA, kHandlerA, 1, -1);
    bios(0xC0, 0x02, {0, kRecA});
    h.set_step_limit(200);
    h.set_irq_mask(1);
    h.set_irq_status(1);
    const auto faults = faults_of([&] { h.call(kMain); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("runaway"), std::string::npos);
}

TEST_F(Kernel, CustomExitLandsWithTheBufferAndHoldsDeliveryUntilTheReturn) {
    const uint32_t regs[12] = {kLanding, 0x801FF000, 0x801FF100, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x80200000 - 4};
    for (unsigned i = 0; i < 12; ++i) h.write32(kExitBuf + 4 * i, regs[i]);
    bios(0xB0, 0x19, {kExitBuf});
    EXPECT_EQ(h.kernel_custom_exit(), kExitBuf);
    int landings = 0;
    h.stand_in(kLanding, [&](Host& host) {
        ++landings;
        EXPECT_EQ(host.reg(reg::v0), 1u);
        EXPECT_EQ(host.reg(reg::sp), 0x801FF000u);
        EXPECT_EQ(host.reg(reg::fp), 0x801FF100u);
        EXPECT_EQ(host.reg(reg::s0), 0x10u);
        EXPECT_EQ(host.reg(reg::s7), 0x17u);
        EXPECT_EQ(host.reg(reg::gp), 0x80200000u - 4);
        EXPECT_TRUE(host.in_exception());
        host.set_irq_status(host.irq_status() & ~0xCu);
        if (landings == 1) host.raise_irq(3);      // held until the return
        host.set_reg(reg::t1, 0x17);
        host.jump(0xB0);
    });
    h.set_irq_mask(0x000C);
    h.set_irq_status(0x0004);
    h.start(kMain);
    h.set_reg(reg::t3, 0x3333);
    h.set_reg(reg::s0, 0x5050);
    h.run();
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(h.exceptions(), 2u);
    EXPECT_EQ(h.reg(reg::t3), 0x3333u);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::v0), 0x11u);
    EXPECT_FALSE(h.in_exception());

    bios(0xB0, 0x18, {});
    EXPECT_EQ(h.kernel_custom_exit(), 0u);
    const auto faults = faults_of([&] { bios(0xB0, 0x17, {}); });
    ASSERT_EQ(faults.size(), 1u);   // a return from exception outside one
}

TEST_F(Kernel, ACriticalSectionHoldsTheException) {
    record(kRecA, kTestA, kHandlerA, 1, 5);
    bios(0xC0, 0x02, {1, kRecA});
    h.set_irq_mask(0x0020);
    h.set_irq_status(0x0020);
    h.set_critical(true);
    h.call(kMain);
    EXPECT_EQ(h.exceptions(), 0u);
    h.set_critical(false);
    h.call(kMain);
    EXPECT_EQ(h.exceptions(), 1u);
}

TEST_F(Kernel, FunctionsOutsideTheProgramAreRecorded) {
    bios(0xA0, 0x72, {});
    bios(0xB0, 0x5B, {1});
    bios(0xB0, 0x5B, {0});
    constexpr uint32_t text = 0x801A0200;
    h.write_string(text, "abc\r\n");
    bios(0xB0, 0x35, {1, text, 5});
    bios(0xB0, 0x35, {2, text, 3});
    bios(0xA0, 0x44, {});
    bios(0xA0, 0x49, {0x12F3C8});
    bios(0xA0, 0x49, {0x0ABCDE});
    bios(0xB0, 0x07, {0xF0000003, 0x20});
    bios(0xB0, 0x07, {0xF0000003, 0x40});
    EXPECT_EQ(kernel->a72_calls, 1u);
    EXPECT_EQ(kernel->a44_calls, 1u);
    EXPECT_EQ(kernel->a49_args, (std::vector<uint32_t>{0x12F3C8, 0x0ABCDE}));
    EXPECT_EQ(kernel->b5b_flags, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(kernel->deliveries,
              (std::vector<KernelDelivery>{{0xF0000003, 0x20}, {0xF0000003, 0x40}}));
    EXPECT_EQ(kernel->console, "abc\r\n");
    EXPECT_EQ(kernel->writes, (std::vector<uint32_t>{5}));
}

// B 0x56 answers a table of kernel routine addresses whose seventh word leads to writable
// kernel words, the same on every call.
TEST_F(Kernel, B56AnswersATableWhoseSeventhWordLeadsToWritableKernelWords) {
    bios(0xB0, 0x56, {});
    const uint32_t table = h.reg(reg::v0);
    bios(0xB0, 0x56, {});
    EXPECT_EQ(h.reg(reg::v0), table);
    EXPECT_EQ(kernel->b56_calls, 2u);
    const uint32_t code = h.read32(table + 24);
    EXPECT_EQ(code, KernelRecord::b56_code);
    for (uint32_t i = 0; i < 64; i += 4) EXPECT_EQ(h.read32(code + i), 0u) << i;
    h.write32(code + 40 + 20, 0x01234567);
    EXPECT_EQ(h.read32(code + 60), 0x01234567u);
}

// The status register is the interrupted code's again after an exception, whatever the
// handler left in it, and the host changes it at no call.
TEST_F(Kernel, StatusRegisterIsKeptAcrossCallsAndExceptions) {
    record(kRecA, kTestA, kHandlerA, 1, 2);
    bios(0xC0, 0x02, {1, kRecA});
    h.stand_in(kHandlerA, [](Host& host) {
        host.cpu().cop0[12] = 0x11;
        host.set_irq_status(0);
        host.ret(0);
    });
    h.cpu().cop0[12] = 0x40000401;
    h.call(kMain);
    EXPECT_EQ(h.cpu().cop0[12], 0x40000401u) << "a call without an exception";
    h.set_irq_mask(0x0004);
    h.set_irq_status(0x0004);
    h.call(kMain);
    EXPECT_EQ(h.exceptions(), 1u);
    EXPECT_EQ(h.cpu().cop0[12], 0x40000401u) << "restored by the return from exception";
    h.stand_in(kMain, [](Host& host) { host.cpu().cop0[12] = 0x40000000; host.ret(0); }, "main");
    h.call(kMain);
    EXPECT_EQ(h.cpu().cop0[12], 0x40000000u) << "what the code wrote stays";
}

TEST(DmaInterruptRegister, FlagsEnablesAndTheMasterFlag) {
    Host h;
    auto dma = install_dma_interrupt(h);
    struct Case {
        const char* what;
        uint32_t before, write;
        uint32_t read_after;
        bool raises;
    };
    const Case cases[] = {
        {"control bits kept as written", 0, 0x00FF803F, 0x80FF803F, true},       // bit 15 forces the master flag
        {"a 1 clears a flag, a 0 keeps it", 0x06840000, 0x00840000 | 0x02000000, 0x84840000, false},
        {"flag of a disabled channel: no master flag", 0x04820000, 0x00820000, 0x04820000, false},
        {"enabling a flagged channel raises the master flag", 0x04800000, 0x00840000, 0x84840000, true},
        {"master enable off", 0x04040000, 0x00040000, 0x04040000, false},
        {"bit 31 is not written", 0, 0x80000000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dma->value = c.before;
        h.set_irq_status(0);
        h.write32(kDmaIntr, c.write);
        EXPECT_EQ(h.read32(kDmaIntr), c.read_after);
        EXPECT_EQ(h.irq_status(), c.raises ? 0x8u : 0u);
    }
    // A channel's end sets its flag only while its interrupt is enabled; source 3 rises with
    // the master flag, once.
    dma->value = 0x00820000;
    h.set_irq_status(0);
    dma->end_channel(h, 0);
    EXPECT_EQ(dma->read(), 0x00820000u);
    dma->end_channel(h, 1);
    EXPECT_EQ(dma->read(), 0x82820000u);
    EXPECT_EQ(h.irq_status(), 0x8u);
    h.set_irq_status(0);
    dma->end_channel(h, 1);
    EXPECT_EQ(h.irq_status(), 0u);
    EXPECT_EQ(h.read16(kDmaIntr + 2), 0x8282u);
}

}  // namespace
}  // namespace psxhost
