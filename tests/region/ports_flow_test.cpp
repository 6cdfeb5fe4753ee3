// The controller library over frames through the kernel: registered and started, each
// vertical blank runs its handler, which exchanges the header of port 1's transfer with a
// digital pad (the data step standing in ends the port at once) and finds no controller on
// port 2; port 1's reply is decoded at its next start. A port left selected skips a blank;
// after the stop nothing runs. The mode machine and the other routines of the library stand in.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/ports.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/kernel.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/region/ports_flow_setup.h"
#include "tests/region/region_image.h"

namespace psxhost {
namespace {

using namespace region;
using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRec1 = gv_port_rec_table, kRec2 = gv_port_rec_table + port_rec::size;
constexpr uint32_t kBuf1 = 0x80169FF8, kBuf2 = 0x8016A01A, kActBuf = 0x8016A0C2;
constexpr uint32_t kIdle = 0x80170F00, kPre = 0x80170F10, kDecode = 0x80170F20, kBlocked = 0x80170F30;

class PortFlowTest : public HostTest {
protected:
    void SetUp() override {
        port = install_port_flow_host(h, kIdle);
        h.stand_in(rg_port_install_hooks, [](Host& host) {
            host.write32(gv_port_hook_pre_exchange, kPre);
            host.write32(gv_port_hook_cmd_blocked, kBlocked);
            host.write32(gv_port_hook_decode, kDecode);
        }, "install_hooks");
        h.stand_in(rg_port_zero_fill, [](Host& host) { host.fill(host.arg(0), host.arg(1), 0); }, "zero_fill");
        h.stand_in(rg_port_port_to_rec, [](Host& host) { host.ret((host.arg(0) & 0xF0) == 0 ? kRec1 : kRec2); },
                   "port_to_rec");
        h.stand_in_value(kPre, 0, "pre_exchange");
        h.stand_in_value(kBlocked, 1, "cmd_blocked");
        h.stand_in(kDecode, [this](Host& host) {
            const uint32_t rec = host.arg(0);
            decoded.push_back(host.read_bytes(host.read32(rec + port_rec::rx_work), host.read8(rec + port_rec::rx_count)));
        }, "decode");
        h.stand_in_value(rg_port_book_error, 0, "book_error");
        h.stand_in(rg_port_act_plan, [](Host& host) { host.fill(host.arg(0) + port_rec::act_send, 2, 1); }, "act_plan");
        h.stand_in(rg_port_step4, [](Host& host) {   // the data step: ends the port at once
            host.set_reg(reg::a0, 0);
            host.jump(host.read32(gv_port_hook_finish));
        }, "data_step");
    }
    std::shared_ptr<ControllerPort> port;
    std::vector<Bytes> decoded;
};

TEST_F(PortFlowTest, FramesThroughTheKernel) {
    h.write_bytes(kActBuf, Bytes{0x40, 0x01}.data(), 2);
    EXPECT_EQ(h.call(rg_port_register, {kBuf1, kBuf2}), 1u);
    EXPECT_EQ(h.call(rg_port_set_act_buf, {0x00, kActBuf, 2}), kRec1);
    EXPECT_EQ(h.call(rg_port_start), 1u);
    h.kernel_set_auto_ack(3, true);   // the region's interrupt service is not running here
    h.log_writes(false);
    h.clear_records();
    h.start(kIdle);
    h.run_frames(4);

    EXPECT_EQ(h.call_count(rg_port_vblank), 4u);
    EXPECT_EQ(h.call_count(rg_port_begin), 8u);
    const Bytes header = {0x01, 0x42, 0x00, 0x40};
    EXPECT_EQ(port->pads[0].sent, (std::vector<Bytes>(4, header)));
    EXPECT_EQ(port->pads[1].sent, (std::vector<Bytes>(4, Bytes{0x01})));
    std::vector<uint32_t> booked;
    for (const CallRecord& c : h.calls_to(rg_port_book_error)) booked.push_back(c.arg(0));
    EXPECT_EQ(booked, (std::vector<uint32_t>(4, kRec2)));
    EXPECT_EQ(decoded, (std::vector<Bytes>(3, Bytes{0x41, 0x5A}))) << "each at port 1's next start";
    EXPECT_EQ(h.read32(gv_port_decode_due), 0u);
    EXPECT_EQ(port->ctrl, 0u);
    EXPECT_EQ(port->config.back(), (std::pair<uint32_t, uint32_t>{0x1F80104E, 0x88}));
    EXPECT_EQ(h.call(rg_port_vblank_flag), 1u);
    EXPECT_EQ(h.read32(gv_port_idle_frames), 0u);

    h.cpu().write16(0x1F80104A, 0x1003);   // a port left selected: the next blank is skipped
    h.start(kIdle);
    h.run_frames(1);
    EXPECT_EQ(h.call_count(rg_port_begin), 8u);
    EXPECT_EQ(port->ctrl, 0u);
    EXPECT_EQ(h.call(rg_port_vblank_flag), 0u);
    h.start(kIdle);
    h.run_frames(1);
    EXPECT_EQ(h.call_count(rg_port_begin), 10u);

    h.call(rg_port_stop);
    h.kernel_set_auto_ack(3, true);
    h.start(kIdle);
    h.run_frames(2);
    EXPECT_EQ(h.call_count(rg_port_vblank), 6u);
    EXPECT_TRUE(h.faults().empty());
}

}  // namespace
}  // namespace psxhost
