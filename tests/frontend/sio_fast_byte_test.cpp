// The fast byte handler 0x80145440, run from the frontend module in the reference host:
// called as the byte event calls it (sio_fast_direct = 1), and entered directly at port
// interrupts as the exception code's hook, leaving the exception itself.
#include <gtest/gtest.h>

#include <vector>

#include "sio_fixture.h"

namespace {

using namespace sio_test;

constexpr uint32_t buf = 0x80100100, sum = 0x80100200;

class SioFastByte : public DriverTest {
protected:
    void block(uint32_t send, uint32_t left, uint8_t checksum = 0) {
        h.write32(sio_fast_send, send);
        h.write32(sio_fast_ptr, buf);
        h.write32(sio_fast_sum_ptr, sum);
        h.write32(sio_fast_left, left);
        h.write8(sum, checksum);
    }
};

// Nothing to move: only sio_saved_ra is written and the port is not touched; I_STAT is
// read only when bytes are left.
TEST_F(SioFastByte, PassesOnWithNothingToMove) {
    uint32_t irq_reads = 0;
    h.io_device(kIrqStatus, 4, [&](uint32_t, unsigned) { ++irq_reads; return 0x7Fu; }, nullptr);
    for (uint32_t left : {0u, 2u}) {
        block(1, left);
        h.write32(sio_fast_direct, 1);
        irq_reads = 0;
        h.clear_records();
        drv.port->stat_reads = 0;
        h.call(sio_fast_byte);
        ASSERT_EQ(h.writes().size(), 1u);
        EXPECT_EQ(h.writes()[0].norm, sio_saved_ra);
        EXPECT_EQ(h.writes()[0].value, kReturnSentinel);
        EXPECT_EQ(irq_reads, left != 0 ? 1u : 0u);
        EXPECT_TRUE(drv.port->sent.empty());
        EXPECT_EQ(h.read32(sio_fast_left), left);
    }
}

// One byte per entry, called from the byte event: receiving stores each reply and sends
// 0; sending drops each reply and sends the buffer's byte; the checksum XORs the bytes
// moved; the handler returns to ra.
TEST_F(SioFastByte, MovesOneByteAPerEntryWithItsChecksum) {
    struct Case {
        uint32_t send;
        std::vector<uint8_t> replies;
        std::vector<uint8_t> sent, buffer;
        uint8_t checksum;
    };
    const std::vector<Case> cases = {
        {0, {0x12, 0x34}, {0, 0}, {0x12, 0x34}, 0x26},
        {1, {0x77, 0x66}, {0xC1, 0x0F}, {0xC1, 0x0F}, 0xCE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.send);
        block(c.send, 5);
        if (c.send) h.write_bytes(buf, c.buffer.data(), c.buffer.size());
        h.write32(sio_fast_direct, 1);
        h.write32(sio_event_count, 7);
        h.write16(hw_joy_ctrl, 0x1003);   // select the card
        drv.port->sent.clear();
        drv.port->sent.emplace_back("card port bytes sent");
        for (size_t i = 0; i < 2; ++i) {
            drv.port->rx = c.replies[i];
            h.set_irq_status(0x81);
            h.call(sio_fast_byte);
            EXPECT_EQ(h.irq_status(), 0x01u) << "interrupt 7 acknowledged";
            EXPECT_EQ(h.reg(reg::v0), c.send ? c.buffer[i] : c.replies[i]);
            EXPECT_EQ(h.reg(reg::v1), sum);
        }
        EXPECT_EQ(drv.port->sent.back(), c.sent);
        EXPECT_EQ(h.read_bytes(buf, 2), c.buffer);
        EXPECT_EQ(h.read8(sum), c.checksum);
        EXPECT_EQ(h.read32(sio_fast_left), 3u);
        EXPECT_EQ(h.read32(sio_event_count), 9u);
        EXPECT_EQ(h.read32(sio_fast_ptr), buf + 2);
        psxhost::Recorded<uint32_t> ctrl{"the control port writes"};
        for (const WriteRecord& w : h.writes_in(hw_joy_ctrl, hw_joy_ctrl + 2)) ctrl.push_back(w.value);
        EXPECT_EQ(ctrl.back(), 0x1013u);
        h.write16(hw_joy_ctrl, 0);
    }
}

// Entered directly at each port interrupt while the main thread spins: three bytes sent,
// each entry leaving the exception straight back into the spinning thread.
TEST_F(SioFastByte, DirectEntryLeavesTheExceptionIntoTheInterruptedThread) {
    const std::vector<uint8_t> bytes = {0x81, 0x42, 0x17};
    h.write_bytes(buf, bytes.data(), bytes.size());
    block(1, 3, 0x5A);
    h.write32(sio_fast_direct, 0);
    drv.port->frames = {card_frame(3)};     // the card acknowledges the first two
    h.set_exception_hook(sio_fast_byte);
    h.write16(hw_joy_ctrl, 0x1003);
    h.set_irq_mask(0x80);
    h.raise_irq(kIrqPort);
    // The main thread waits in the status entry for a request that never ends.
    h.write32(sio_request, 6);
    h.write32(sio_state, sio_running);
    h.set_reg(reg::s0, 0x12345678);
    h.start(fe_serial_sync, {0, code_word, result_word});
    h.run_frames(1);
    EXPECT_EQ(h.port_interrupts(), 3u);
    EXPECT_EQ(drv.port->sent.back(), bytes);
    EXPECT_EQ(h.read8(sum), 0x5Au ^ 0x81 ^ 0x42 ^ 0x17);
    EXPECT_EQ(h.read32(sio_fast_left), 0u);
    EXPECT_EQ(h.read32(sio_event_count), 3u);
    ASSERT_EQ(h.escapes().size(), 3u);
    for (const Escape& e : h.escapes()) EXPECT_STREQ(e.kind, "rfe_mark_escape");
    // The interrupted thread goes on: the frame ends and the status entry returns.
    h.write32(sio_state, sio_complete);
    EXPECT_EQ(h.run(), Outcome::Returned);
    EXPECT_EQ(h.reg(reg::v0), 1u);
    EXPECT_EQ(h.read32(code_word), 6u);
    EXPECT_EQ(h.reg(reg::s0), 0x12345678u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
