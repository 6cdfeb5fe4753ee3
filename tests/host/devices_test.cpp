// The host's interrupt controller, interrupt chains, device events, root counter 2, the
// exception hook and the card port, driven by a counting loop of the test module.
#include <gtest/gtest.h>

#include <vector>

#include "guest/bios.h"
#include "guest/resident.h"
#include "host/hardware/card_port.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

constexpr uint32_t kCountLoop = 0x80120200;   // v0 = a0 after a0 passes of three cycles
constexpr uint32_t kPeriod = 3000;
constexpr uint32_t kRec1 = 0x80100300, kRec2 = 0x80100310, kRec3 = 0x80100320;
constexpr uint32_t kTick = 0x80110000, kPort = 0x80110010, kCallback = 0x80110020;

class DevicesTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_TEST_MODULE_DIR "/test_scheme.so");
        h.set_cycles_per_vblank(kPeriod);
        install_interrupt_services(h);
        for (uint32_t pc : {kTick, kPort, kCallback}) {
            h.stand_in(pc, [this, pc](Host& host) {
                runs.push_back(pc);
                if (pc == kPort) host.guest_write(kIrqStatus, 4, ~(1u << kIrqPort));   // acknowledge
            });
        }
        h.write32(kRec1 + 4, kTick);
        h.write32(kRec2 + 4, kPort);
        h.write32(kRec3 + 4, kTick);
    }
    std::vector<uint32_t> runs;
};

TEST_F(DevicesTest, ChainsAreKeptByTheResidentRoutinesAndRunAtTheirInterrupts) {
    h.call(res_install_int_handler, {2, kRec1});
    h.call(res_install_int_handler, {2, kRec3});
    h.call(res_install_int_handler, {1, kRec2});
    EXPECT_EQ(h.chain_routines(2), (std::vector<uint32_t>{kTick, kTick}));
    h.call(res_remove_int_handler, {2, kRec3});
    h.call(res_remove_int_handler, {2, kRec3});   // not linked: nothing happens
    EXPECT_EQ(h.chain_routines(2), (std::vector<uint32_t>{kTick}));
    EXPECT_EQ(h.chain_routines(1), (std::vector<uint32_t>{kPort}));

    // Each vertical blank raises I_STAT bit 0 and runs the priority-2 chain, then the
    // interrupt routine; a port interrupt (I_STAT and I_MASK bit 7) runs the priority-1
    // chain, before a vertical blank due at the same point.
    h.set_interrupt_routine(kCallback);
    h.set_irq_mask(0x80);
    h.schedule(kPeriod - 10, [this] { h.raise_irq(kIrqPort); });
    h.call(kCountLoop, {1200});
    EXPECT_EQ(runs, (std::vector<uint32_t>{kPort, kTick, kCallback}));
    EXPECT_EQ(h.port_interrupts(), 1u);
    EXPECT_EQ(h.irq_status(), 1u);
    // Masked, the port's bit stays pending and is not delivered.
    runs.clear();
    h.set_irq_mask(0);
    h.raise_irq(kIrqPort);
    h.call(kCountLoop, {100});
    EXPECT_TRUE(runs.empty());
}

TEST_F(DevicesTest, InterruptStatusKeepsOnlyTheBitsWrittenAsOne) {
    psx_cpu_ctx& c = h.cpu();
    h.set_irq_status(0x85);
    c.write32(kIrqStatus, 0xFFFFFFFE);
    EXPECT_EQ(c.read32(kIrqStatus), 0x84u);
    c.write32(kIrqMask, 0x81);
    EXPECT_EQ(h.irq_mask(), 0x81u);
    EXPECT_EQ(c.read32(kIrqMask), 0x81u);
}

TEST_F(DevicesTest, RootCounter2CountsGuestCyclesAndWrapsAtItsTarget) {
    psx_cpu_ctx& c = h.cpu();
    struct Case {
        uint32_t mode, target, cycles, count;
    };
    for (const Case& k : {Case{0, 0, 100, 100}, Case{0, 0, 0x10005, 5}, Case{0x200, 0, 800, 100},
                          Case{0x200, 0, 807, 100}, Case{0, 0x1000, 0x1003, 3}, Case{0, 0x1000, 0xFFF, 0xFFF}}) {
        c.write16(kRc2Mode, k.mode);
        c.write16(kRc2Target, k.target);
        h.add_cycles(k.cycles);
        EXPECT_EQ(c.read16(kRc2Count), k.count) << k.mode << " " << k.target << " " << k.cycles;
    }
    c.write16(kRc2Count, 0x40);
    h.add_cycles(2);
    EXPECT_EQ(c.read16(kRc2Count), 0x42u);
}

// A wait for the vertical blank goes to a device event due before it, delivers its
// interrupt and waits on.
TEST_F(DevicesTest, WaitVsyncStopsAtDeviceEvents) {
    install_vsync_services(h);
    h.call(res_install_int_handler, {1, kRec2});
    h.set_irq_mask(0x80);
    uint64_t at = 0;
    h.schedule(1000, [&] {
        at = h.cycles();
        h.raise_irq(kIrqPort);
    });
    h.call(res_wait_vsync, {0});
    EXPECT_EQ(at, 1000u);
    EXPECT_EQ(runs, (std::vector<uint32_t>{kPort}));
    EXPECT_EQ(h.vblanks(), 1u);
}

// The card port: a frame to the card's address is answered and acknowledged byte by byte
// but the last; other connectors and addresses get 0xFF and no acknowledge.
TEST_F(DevicesTest, CardPortAnswersItsFramesAndAcknowledgesAllButTheLast) {
    auto port = install_card_port(h);
    port->frames = {CardFrame{{0x11, 0x22, 0x33}}};
    psx_cpu_ctx& c = h.cpu();
    c.write16(0x1F80104A, 0x1003);
    for (uint8_t b : {0x81, 0x42, 0x00}) {
        c.write8(0x1F801040, b);
        EXPECT_EQ(c.read16(0x1F801044) & 0x2, 0x2u);
        h.call(kCountLoop, {200});   // 600 cycles: past the acknowledge
        c.write16(0x1F80104A, 0x1013);
    }
    EXPECT_EQ(port->acks, 2u);
    EXPECT_EQ(port->sent.back(), (std::vector<uint8_t>{0x81, 0x42, 0x00}));
    EXPECT_EQ(c.read8(0x1F801040), 0x33u);
    EXPECT_EQ(c.read16(0x1F801044) & 0x282, 0u) << "reply read, line released, interrupt acknowledged";
    EXPECT_EQ(h.irq_status() & 0x80, 0x80u);
    c.write16(0x1F80104A, 0);
    c.write16(0x1F80104A, 0x3003);                 // the other connector
    c.write8(0x1F801040, 0x81);
    h.call(kCountLoop, {200});
    EXPECT_EQ(c.read8(0x1F801040), 0xFFu);
    EXPECT_EQ(port->acks, 2u);
    c.write16(0x1F80104A, 0x40);                   // reset
    EXPECT_EQ(port->resets, 1u);
}

}  // namespace
}  // namespace psxhost
