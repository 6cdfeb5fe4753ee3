// The transfer start, the stepper with the header steps 0-3 and the byte exchanges, against
// controllers on the host's serial port; the library's hooks stand in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/region/ports.h"
#include "host/hardware/controller_port.h"
#include "host/testing/psxhost_gtest.h"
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
    psxhost::Recorded<uint8_t> reply(uint32_t p, uint32_t n) {
        return psxhost::Recorded<uint8_t>("the reply bytes received", h.read_bytes(gv_port_rx_work + port_work_size * p, n));
    }
    psxhost::Recorded<uint32_t> bauds() const {
        psxhost::Recorded<uint32_t> v{"the baud rates set"};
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

// The acknowledge time-outs by root counter 2's readings (scripted): the last count inside
// the 400 units of a header byte (inline test) or the 430 of a data byte and the first
// outside, without and with a wrap at the target (0: at 0x10000), and at one count per cycle
// (mode bit 9 clear: 8 counts a unit). Inside, the acknowledge seen next lets the byte go;
// outside, -2 or -20 and nothing sent or stored.
TEST_F(PortExchangeTest, AcknowledgeTimeOutsByCounterReadings) {
    struct Case {
        const char* name;
        bool data;
        uint32_t start, now, target, mode;
        bool run_out;
    };
    const Case cases[] = {
        {"header, 399 units", false, 100, 499, 0, 0x200, false},
        {"header, 400 units", false, 100, 500, 0, 0x200, true},
        {"header, wrapped at 0x10000, 399", false, 0xFF00, 0x008F, 0, 0x200, false},
        {"header, wrapped at 0x10000, 400", false, 0xFF00, 0x0090, 0, 0x200, true},
        {"header, wrapped at 0x1000, 399", false, 0x0F00, 0x008F, 0x1000, 0x200, false},
        {"header, wrapped at 0x1000, 400", false, 0x0F00, 0x0090, 0x1000, 0x200, true},
        {"header, 3199 cycles", false, 0, 3199, 0, 0, false},
        {"header, 3200 cycles", false, 0, 3200, 0, 0, true},
        {"data, 429 units", true, 100, 529, 0, 0x200, false},
        {"data, 430 units", true, 100, 530, 0, 0x200, true},
        {"data, wrapped at 0x10000, 430", true, 0xFF00, 0x00AE, 0, 0x200, true},
        {"data, 3439 cycles", true, 0, 3439, 0, 0, false},
        {"data, 3440 cycles", true, 0, 3440, 0, 0, true},
    };
    psx_cpu_ctx& c = h.cpu();
    port->pads[0].otherwise.absent = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.write16(0x1F801128, k.target);
        h.write16(0x1F801124, k.mode);
        h.script_io(0x1F801120, {k.start, k.now});
        h.script_io(0x1F801070, {0, 0x80});
        h.write8(kRec1 + port_rec::rx_count, 1);
        c.write16(0x1F80104A, 0x1003);
        c.write8(0x1F801040, 0x01);                  // a byte received
        const size_t sent = port->pads[0].sent.back().size();
        const uint32_t v0 = h.call(k.data ? rg_port_exchange : rg_port_header_exchange, {kRec1, 0x42});
        const int32_t code = k.data ? port_err_data_ack : port_err_header_ack;
        EXPECT_EQ(v0, k.run_out ? static_cast<uint32_t>(code) : 0xFFu);
        EXPECT_EQ(port->pads[0].sent.back().size() - sent, k.run_out ? 0u : 1u);
        EXPECT_EQ(h.read8(kRec1 + port_rec::rx_count), k.run_out ? 1u : 2u);
        c.write16(0x1F80104A, 0);
        if (k.run_out) h.cpu().read32(0x1F801070);   // the status reading the run did not take
    }
}

// Data bytes as the data step exchanges them: the byte from the caller goes out once the
// reply byte and its acknowledge are in, the reply is stored at rx_count; past 8 stored bytes
// of an 0x8? reply the fast rate clears the acknowledge at once; a missing acknowledge is -20
// with nothing stored or sent.
TEST_F(PortExchangeTest, DataBytesStoredAndTheirAcknowledge) {
    struct Case {
        const char* name;
        ControllerFrame frame;
        uint32_t exchanges;
        std::vector<uint32_t> v0;
        uint32_t baud;
    };
    const Case cases[] = {
        {"digital", with([](ControllerFrame& f) { f.pressed = 0x0100; }), 1, {0xFF}, 0x88},
        {"no acknowledge", with([](ControllerFrame& f) { f.silent_from = 4; }), 2, {0xFF, 0xFFFFFFECu}, 0x88},
        {"0x80 reply past 8 bytes",
         with([](ControllerFrame& f) {
             f.replies = {0xFF, 0x80, 0x5A};
             for (uint8_t i = 0; i < 32; ++i) f.replies.push_back(i);
         }),
         8, {0, 1, 2, 3, 4, 5, 6, 7}, 0x22},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        port->pads[0].frames = {k.frame};
        finishes.clear();
        ASSERT_EQ(header(0), 1u);
        psxhost::Recorded<uint32_t> got{"the exchanges' answers"};
        for (uint32_t i = 0; i < k.exchanges; ++i) {
            h.set_irq_status(h.irq_status() & ~0x80u);
            if (i != 0 && port->ctrl != 0x1003) break;
            got.push_back(h.call(rg_port_exchange, {kRec1, 0x30 + i}));
            if (k.baud == 0x88) h.call(rg_port_release_wait);
        }
        EXPECT_EQ(got, k.v0);
        EXPECT_EQ(bauds().back(), k.baud);
        const uint32_t good = static_cast<uint32_t>(std::count_if(got.begin(), got.end(), [](uint32_t v) {
            return v < 0x100;
        }));
        EXPECT_EQ(h.read8(kRec1 + port_rec::rx_count), 2 + good);
        EXPECT_EQ(h.read8(kRec1 + port_rec::tx_index), 4 + good);
        Bytes sent = {0x01, 0x42, 0x00, 0x77};
        for (uint32_t i = 0; i < good; ++i) sent.push_back(static_cast<uint8_t>(0x30 + i));
        EXPECT_EQ(port->pads[0].sent.back(), sent);
        EXPECT_EQ(reply(0, 2 + good)[1 + good], static_cast<uint8_t>(got[good - 1]));
        h.write16(0x1F80104A, 0);
    }
}

// An expansion device (type 8): the short selection delay and no 60-unit wait before the
// command byte; the time-outs armed through a transfer's header show both.
TEST_F(PortExchangeTest, ExpansionDeviceSkipsTheCommandDelay) {
    for (uint8_t type : {0, 8}) {
        SCOPED_TRACE(int(type));
        h.clear_records();
        finishes.clear();
        h.write8(kRec1 + port_rec::type, type);
        EXPECT_EQ(header(0), 1u);
        std::vector<uint32_t> arms;
        for (const CallRecord& c : h.calls_to(rg_port_timeout_arm)) arms.push_back(c.arg(0));
        const std::vector<uint32_t> want =
            type == 8 ? std::vector<uint32_t>{80, 60, 400, 60, 400, 60, 400, 60}
                      : std::vector<uint32_t>{145, 60, 400, 60, 60, 400, 60, 400, 60};
        EXPECT_EQ(arms, want);
        EXPECT_TRUE(finishes.empty());
        h.write16(0x1F80104A, 0);
    }
}

// The frame hooks, when the image turns them on: run before the command byte of the first
// selected port's transfer only, the first with the record.
TEST_F(PortExchangeTest, FrameHooksBeforeTheFirstPortsCommand) {
    constexpr uint32_t kFrame1 = 0x80170F60, kFrame2 = 0x80170F70;
    h.stand_in_value(kFrame1, 0, "frame1");
    h.stand_in_value(kFrame2, 0, "frame2");
    h.write32(gv_port_hook_frame1, kFrame1);
    h.write32(gv_port_hook_frame2, kFrame2);
    h.write32(gv_port_frame_hooks_on, 1);
    h.write32(gv_port_first, 0);
    for (uint32_t p : {0u, 1u}) {
        SCOPED_TRACE(p);
        h.clear_records();
        EXPECT_EQ(header(p), 1u);
        const size_t calls = p == 0 ? 1 : 0;
        ASSERT_EQ(h.calls_to(kFrame1).size(), calls);
        EXPECT_EQ(h.calls_to(kFrame2).size(), calls);
        if (calls != 0) {
            EXPECT_EQ(h.calls_to(kFrame1)[0].arg(0), kRec1);
            EXPECT_LT(h.calls_to(kFrame2)[0].seq, h.calls_to(rg_port_header_exchange)[0].seq);
        }
        h.write16(0x1F80104A, 0);
    }
}

}  // namespace
}  // namespace psxhost
