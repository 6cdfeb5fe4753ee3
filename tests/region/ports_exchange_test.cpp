// The transfer start, the stepper with the header steps 0-3 and the byte exchanges, against
// controllers on the host's serial port; the library's hooks stand in.
#include <gtest/gtest.h>

#include <vector>

#include "guest/region/ports.h"
#include "host/controller_port.h"
#include "host/psxhost_gtest.h"
#include "tests/region/region_image.h"

namespace psxhost {
namespace {

using namespace region;
using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRec1 = gv_port_rec_table, kRec2 = gv_port_rec_table + port_rec::size;
constexpr uint32_t kFinish = 0x80170F00, kTxByte = 0x80170F10, kActPlan = 0x80170F20, kPre = 0x80170F30,
                   kDecode = 0x80170F40, kTaken = 0x80170F50;
constexpr uint32_t kBaud = 0x1F80104E;

class PortExchangeTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        port = install_controller_port(h);
        region_image::write_ports(h);
        h.write16(0x1F801124, 0x200);   // root counter 2 at one count per unit
        h.stand_in(kFinish, [this](Host& host) {
            finishes.push_back(static_cast<int32_t>(host.arg(0)));
            host.write32(gv_port_step, 0);
        }, "finish");
        h.stand_in_value(kTxByte, 0x77, "tx_byte");
        h.stand_in_value(kActPlan, 0, "act_plan");
        h.stand_in_value(kPre, 0, "pre_exchange");
        h.stand_in_value(kDecode, 0, "decode");
        h.stand_in_value(kTaken, 0, "cmd_taken");
        const uint32_t hooks[][2] = {{gv_port_hook_finish, kFinish}, {gv_port_hook_tx_byte, kTxByte},
                                     {gv_port_hook_act_plan, kActPlan}, {gv_port_hook_pre_exchange, kPre},
                                     {gv_port_hook_decode, kDecode}, {gv_port_hook_cmd_taken, kTaken}};
        for (const auto& w : hooks) h.write32(w[0], w[1]);
        h.write32(gv_port_recs, gv_port_rec_table);
        for (uint32_t p = 0; p < 2; ++p) {
            const uint32_t rec = gv_port_rec_table + port_rec::size * p;
            h.write32(rec + port_rec::rx_work, gv_port_rx_work + port_work_size * p);
            h.write32(rec + port_rec::tx_buf, gv_port_tx_buf + port_work_size * p);
        }
    }
    uint32_t rec_of(uint32_t p) const { return p == 0 ? kRec1 : kRec2; }
    // The start and the four header steps of port p, as the handler runs them.
    uint32_t header(uint32_t p) {
        h.write32(gv_port_cur, p);
        h.write32(gv_port_step, 0);
        const uint32_t started = h.call(rg_port_begin, {rec_of(p)});
        for (int k = 0; k < 4 && finishes.empty(); ++k) h.call(rg_port_next_step, {rec_of(p)});
        return started;
    }
    Bytes reply(uint32_t p, uint32_t n) { return h.read_bytes(gv_port_rx_work + port_work_size * p, n); }
    std::vector<uint32_t> bauds() const {
        std::vector<uint32_t> v;
        for (const auto& c : port->config) {
            if (c.first == kBaud) v.push_back(c.second);
        }
        return v;
    }
    std::shared_ptr<ControllerPort> port;
    std::vector<int32_t> finishes;
};

ControllerFrame with(void (*set)(ControllerFrame&)) {
    ControllerFrame f;
    set(f);
    return f;
}

// The header of a transfer by controller and fault: the bytes that go out, what is stored,
// the number of data bytes announced and the result code the port is ended with.
TEST_F(PortExchangeTest, HeaderStepsByReplyAndFault) {
    struct Case {
        const char* name;
        uint32_t port;
        bool analog;
        uint8_t cmd;
        ControllerFrame frame;
        Bytes sent;
        Bytes stored;          // reply bytes 0 and 1 (0xEE before; step 0 clears byte 0)
        uint32_t rx_left;
        std::vector<int32_t> finish;
    };
    const Case cases[] = {
        {"digital poll", 0, false, 0, {}, {0x01, 0x42, 0x00, 0x77}, {0x41, 0x5A}, 2, {}},
        {"analog, port 2", 1, true, 0, {}, {0x01, 0x42, 0x00, 0x77}, {0x73, 0x5A}, 6, {}},
        {"command 0x43", 0, false, 0x43, {}, {0x01, 0x43, 0x00, 0x77}, {0x41, 0x5A}, 2, {}},
        {"third byte 0x00", 0, false, 0, with([](ControllerFrame& f) { f.third = 0x00; }),
         {0x01, 0x42, 0x00, 0x77}, {0x41, 0x00}, 2, {}},
        {"third byte 0xFF", 0, false, 0, with([](ControllerFrame& f) { f.third = 0xFF; }),
         {0x01, 0x42, 0x00, 0x77}, {0x41, 0xFF}, 2, {port_err_third}},
        {"no controller", 0, false, 0, with([](ControllerFrame& f) { f.absent = true; }), {0x01}, {0x00, 0xEE},
         0, {port_err_header_ack}},
        {"silent after the command", 0, false, 0, with([](ControllerFrame& f) { f.silent_from = 1; }),
         {0x01, 0x42}, {0x00, 0xEE}, 0, {port_err_header_ack}},
        {"line held", 1, false, 0, with([](ControllerFrame& f) { f.held_from = 0; }), {0x01, 0x42}, {0x00, 0xEE},
         0, {port_err_release}},
        {"id 0x80", 0, false, 0, with([](ControllerFrame& f) { f.replies = {0xFF, 0x80, 0x5A, 0x10, 0x11}; }),
         {0x01, 0x42, 0x00, 0x77}, {0x80, 0x5A}, 32, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Controller& pad = port->pads[k.port];
        pad.kind = k.analog ? analog_pad() : digital_pad();
        pad.mode = k.analog ? 1 : 0;
        pad.frames = {k.frame};
        finishes.clear();
        port->config.clear();
        const uint32_t rec = rec_of(k.port);
        h.write8(rec + port_rec::cmd, k.cmd);
        h.fill(gv_port_rx_work + port_work_size * k.port, 2, 0xEE);
        h.write32(gv_port_rx_left, 0);
        EXPECT_EQ(header(k.port), 1u);
        EXPECT_EQ(pad.sent.back(), k.sent);
        EXPECT_EQ(reply(k.port, 2), k.stored);
        EXPECT_EQ(h.read32(gv_port_rx_left), k.rx_left);
        EXPECT_EQ(finishes, k.finish);
        EXPECT_EQ(h.read8(gv_port_tx_buf + port_work_size * k.port), 0x01u);
        if (k.finish.empty()) {
            EXPECT_EQ(h.read8(rec + port_rec::rx_count), 2u);
            EXPECT_EQ(h.read8(rec + port_rec::tx_index), 4u);
            EXPECT_EQ(h.read32(gv_port_step), 4u);
            EXPECT_EQ(h.calls_to(kActPlan).back().arg(0), rec);
            EXPECT_EQ(bauds(), (std::vector<uint32_t>{0x88, 0x88, k.rx_left == 32 ? 0x22u : 0x88u, 0x88}));
        }
        EXPECT_EQ(h.calls_to(kPre).back().arg(0), rec);
        h.write16(0x1F80104A, 0);
    }
}

// The start: reset, mode and baud, the selection of the port, a due reply decoded once, and a
// pending request cleared by an acknowledge or, when it stays, the throw-away exchange.
TEST_F(PortExchangeTest, StartSelectsDecodesAndRecoversAStuckRequest) {
    h.write32(gv_port_decode_due + 4, 0);
    h.write32(gv_port_cur, 1);
    EXPECT_EQ(h.call(rg_port_begin, {kRec2}), 1u);
    EXPECT_EQ(port->config, (std::vector<std::pair<uint32_t, uint32_t>>{{0x1F801048, 0x0D}, {kBaud, 0x88}}));
    EXPECT_EQ(port->resets, 1u);
    EXPECT_EQ(port->ctrl, 0x3003u);
    EXPECT_EQ(h.read32(gv_port_decode_due + 4), 0xFFFFFFFFu);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{rg_port_timeout_arm, kDecode, kTaken}));
    EXPECT_EQ(h.calls_to(rg_port_timeout_arm)[0].arg(0), port_select_delay);
    h.clear_records();
    h.write8(kRec2 + port_rec::type, port_type_expander);
    EXPECT_EQ(h.call(rg_port_begin, {kRec2}), 1u);
    EXPECT_TRUE(h.calls_to(kDecode).empty()) << "decoded once";
    EXPECT_EQ(h.calls_to(rg_port_timeout_arm)[0].arg(0), port_select_delay_expander);

    struct Case {
        const char* name;
        bool stuck, absent;
        uint32_t v0;
        Bytes sent;
        uint32_t irq_status;
    };
    const Case cases[] = {
        {"cleared by the acknowledge", false, false, 1, {}, 0x00},
        {"stays: the throw-away exchange", true, false, 0, {0x01, 0x42, 0x01}, 0x00},
        {"stays, no controller", true, true, 0, {0x01}, 0x00},
    };
    h.write32(gv_port_cur, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        port->irq = true;
        port->irq_stuck = k.stuck;
        port->pads[0].frames = {ControllerFrame{}};
        port->pads[0].frames[0].absent = k.absent;
        h.set_irq_status(0x80);
        EXPECT_EQ(h.call(rg_port_begin, {kRec1}), k.v0);
        EXPECT_EQ(port->pads[0].sent.back(), k.sent);
        if (!k.stuck) {
            EXPECT_EQ(h.irq_status() & 0x80, 0u);
        }
        EXPECT_EQ(port->ctrl & 0x3003, 0x1003u);
        port->irq_stuck = false;
    }
}

}  // namespace
}  // namespace psxhost
