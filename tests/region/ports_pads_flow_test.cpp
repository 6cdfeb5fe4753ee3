// Controllers over frames: the whole controller library on the serial port's controllers,
// its vertical-blank handler run by the kernel, and the game's per-frame poll (modelled here
// as the game does it: the state query, the actuator table once at state 6, then mode 1 with
// second byte 3). A digital pad on port 1, later an analog pad in its place, none on port 2:
// the receive buffers, the identification and reading of the analog pad, its actuator
// mapping and mode switch, the actuator levels sent under the 60-unit budget, and a run of
// failed frames.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "guest/region/ports_modes.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/kernel.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/region/ports_flow_setup.h"
#include "tests/region/region_image.h"

namespace psxhost {
namespace {

using namespace region;
using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRec1 = gv_port_rec_table;
constexpr uint32_t kBuf1 = 0x80169FF8, kBuf2 = 0x8016A01A, kActBlocks = 0x8016A0C0, kActTable = 0x801358B8;
constexpr uint32_t kIdle = 0x80170F00;

class PadsFlowTest : public HostTest {
protected:
    void SetUp() override {
        port = install_port_flow_host(h, kIdle);
        const Bytes table = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
        h.write_bytes(kActTable, table.data(), table.size());
        // What the game's main does: actuator blocks, registration, actuator buffers, start.
        for (uint32_t p = 0; p < 2; ++p) {
            const Bytes block = {1, 0x40, 0, 0, 0, 0, 0, 0};
            h.write_bytes(kActBlocks + 8 * p, block.data(), block.size());
        }
        h.call(rg_port_register, {kBuf1, kBuf2});
        h.call(rg_port_set_act_buf, {0x00, kActBlocks + 2, 2});
        h.call(rg_port_set_act_buf, {0x10, kActBlocks + 10, 2});
        h.call(rg_port_start);
        h.kernel_set_auto_ack(3, true);
        h.log_writes(false);
    }

    // One frame: the vertical blank's transfers, then the game's poll of both ports.
    void frame() {
        h.clear_records();
        h.start(kIdle);
        h.run_frames(1);
        for (uint32_t p = 0; p < 2; ++p) {
            const uint32_t code = 0x10 * p, s = h.call(rg_port_state, {code});
            states[p].push_back(s);
            if (s <= 1) {
                pad_state[p] = 0;
            } else if (s == 2) {
                h.call(rg_port_set_act_buf, {code, kActBlocks + 1 + 8 * p, 3});
                pad_state[p] = 2;
            } else if (s == 6) {
                if (pad_state[p] == 0) {
                    if (h.call(rg_port_set_act_params, {code, kActTable})) pad_state[p] = 1;
                    h.call(rg_port_set_act_buf, {code, kActBlocks + 2 + 8 * p, 2});
                } else if (pad_state[p] == 1) {
                    if (h.call(rg_port_set_mode, {code, 1, 3})) pad_state[p] = 2;
                }
            }
        }
    }
    Bytes buf(uint32_t at, size_t n) { return h.read_bytes(at, n); }
    // The command byte of each frame port 1's controller took part in, from `from` on.
    Bytes commands(size_t from) {
        Bytes c;
        for (size_t i = from; i < port->pads[0].sent.size(); ++i)
            c.push_back(port->pads[0].sent[i].size() > 1 ? port->pads[0].sent[i][1] : 0);
        return c;
    }

    std::shared_ptr<ControllerPort> port;
    std::array<uint32_t, 2> pad_state = {0, 0};
    std::array<std::vector<uint32_t>, 2> states;
};

TEST_F(PadsFlowTest, DigitalThenAnalogPadOnPort1NoneOnPort2) {
    // A digital pad: its reply is decoded at port 1's next start, before that transfer's
    // command is chosen; it has no configuration mode, so the machine keeps trying (0x45
    // answered by a poll reply resets it) and the state stays below 2.
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(buf(kBuf1, 4), (Bytes{0x00, 0x41, 0xF7, 0xFF}));
    EXPECT_EQ(buf(kBuf2, 2), (Bytes{0xFF, 0x00}));
    for (uint32_t s : states[0]) EXPECT_LE(s, 1u);
    for (uint32_t s : states[1]) EXPECT_EQ(s, 0u);
    EXPECT_EQ(commands(0), (Bytes{0x42, 0x43, 0x45, 0x42, 0x43, 0x45}));
    EXPECT_EQ(port->pads[1].sent.back(), (Bytes{0x01})) << "nothing answers on port 2";

    // The analog pad in its place: identification, reading, the game's actuator table and
    // mode switch, then plain polls carrying the actuator levels.
    port->pads[0].kind = analog_pad();
    port->pads[0].mode = 1;
    const size_t from = port->pads[0].sent.size();
    for (int i = 0; i < 60 && pad_state[0] != 2; ++i) frame();
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(pad_state[0], 2u);
    EXPECT_EQ(h.read8(kRec1 + port_rec::state), port_state_ready);
    EXPECT_EQ(h.read8(kRec1 + port_rec::mode_step), port_step_idle);
    EXPECT_EQ(h.read16(kRec1 + port_rec::mode_id), 0x0007u);
    EXPECT_EQ(h.read_bytes(kRec1 + port_rec::act_map, 6), (Bytes{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(port->pads[0].act_map, (std::array<uint8_t, 6>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    const Bytes cmds = commands(from);
    const Bytes tail(cmds.end() - 11, cmds.end());
    EXPECT_EQ(tail, (Bytes{0x43, 0x4D, 0x43, 0x42, 0x42, 0x43, 0x44, 0x4D, 0x43, 0x42, 0x42}))
        << "the table, polls until the game asks for mode 1, the switch to the current mode, polls";
    EXPECT_EQ(buf(kBuf1, 2), (Bytes{0x00, 0x73}));

    // Levels: actuator 0 (bit level, 10 units) and 1 (byte level, 20 units) both fit.
    h.write8(kActBlocks + 2, 0x01);
    h.write8(kActBlocks + 3, 0xC0);
    frame();
    frame();
    const Bytes& last = port->pads[0].sent.back();
    ASSERT_GE(last.size(), 5u);
    EXPECT_EQ(Bytes(last.begin() + 3, last.begin() + 5), (Bytes{0x01, 0xC0}));
    EXPECT_EQ(h.read32(gv_port_power_used), 30u);
    // Only bit 0 asks for actuator 0: 0x02 sends nothing there.
    h.write8(kActBlocks + 2, 0x02);
    frame();
    EXPECT_EQ(Bytes(port->pads[0].sent.back().begin() + 3, port->pads[0].sent.back().begin() + 5),
              (Bytes{0x00, 0xC0}));
    EXPECT_EQ(h.read32(gv_port_power_used), 20u);
}

// Failed frames on an identified pad (-20, -3 and -4 in turn): the receive buffer keeps the last reply through eleven
// failures in a row and is marked empty at the twelfth (the record reset).
TEST_F(PadsFlowTest, TwelveFailuresInARowMarkThePortEmpty) {
    port->pads[0].kind = analog_pad();
    port->pads[0].mode = 1;
    for (int i = 0; i < 60 && pad_state[0] != 2; ++i) frame();
    for (int i = 0; i < 6; ++i) frame();
    ASSERT_EQ(h.read8(kRec1 + port_rec::state), port_state_ready);
    ControllerFrame silent, held, third;
    silent.silent_from = 4;   // no acknowledge of the second data byte: -20
    held.held_from = 4;       // the acknowledge line stays active: -3
    third.third = 0x12;       // neither 0x5A nor 0x00: -4
    for (int i = 0; i < 11; ++i) port->pads[0].frames.push_back(i % 3 == 0 ? silent : i % 3 == 1 ? held : third);
    for (int i = 0; i < 11; ++i) frame();
    EXPECT_EQ(buf(kBuf1, 2), (Bytes{0x00, 0x73}));
    EXPECT_EQ(h.read8(kRec1 + port_rec::retries), 11u);
    port->pads[0].frames.push_back(silent);
    frame();
    EXPECT_EQ(buf(kBuf1, 2), (Bytes{0xFF, 0x00}));
    EXPECT_EQ(h.read8(kRec1 + port_rec::state), 0u);
    EXPECT_EQ(h.read32(kRec1 + port_rec::error_count), 12u);
    frame();
    frame();
    EXPECT_EQ(buf(kBuf1, 2), (Bytes{0x00, 0x73})) << "answering again";
}


// With a pad on each port, port 1's reply is decoded during port 2's first data byte in the
// same vertical blank, and port 2's during port 1's at the next one.
TEST_F(PadsFlowTest, EachReplyIsDecodedDuringTheOtherPortsTransfer) {
    port->pads[1].otherwise.absent = false;
    port->pads[1].otherwise.pressed = 0x0100;
    frame();
    EXPECT_EQ(buf(kBuf1, 4), (Bytes{0x00, 0x41, 0xF7, 0xFF}));
    EXPECT_EQ(buf(kBuf2, 2), (Bytes{0xFF, 0x00}));
    EXPECT_EQ(h.read32(gv_port_decode_due + 4), 0u) << "port 2's reply waits";
    frame();
    EXPECT_EQ(buf(kBuf2, 4), (Bytes{0x00, 0x41, 0xFF, 0xFE}));
}

// Analog pads on both ports asking for both actuators: 30 units each fill the shared budget
// of a vertical blank exactly, and every blank starts it afresh, so both keep their levels.
TEST_F(PadsFlowTest, BothPortsShareTheBudgetOfEachBlank) {
    // Both pads plugged in from the start: their lists are read in the same frames through
    // the one list cursor the ports share.
    for (uint32_t p = 0; p < 2; ++p) {
        port->pads[p].kind = analog_pad();
        port->pads[p].mode = 1;
    }
    port->pads[1].otherwise.absent = false;
    for (int i = 0; i < 120 && pad_state != std::array<uint32_t, 2>{2, 2}; ++i) frame();
    for (int i = 0; i < 6; ++i) frame();
    ASSERT_EQ(pad_state, (std::array<uint32_t, 2>{2, 2}));
    for (uint32_t p = 0; p < 2; ++p) {
        h.write8(kActBlocks + 2 + 8 * p, 0x01);
        h.write8(kActBlocks + 3 + 8 * p, 0xC0);
    }
    for (int i = 0; i < 3; ++i) {
        frame();
        frame();
        EXPECT_EQ(h.read32(gv_port_power_used), 60u) << "frame " << i;
        for (uint32_t p = 0; p < 2; ++p) {
            const Bytes& last = port->pads[p].sent.back();
            ASSERT_GE(last.size(), 5u) << "port " << p + 1;
            EXPECT_EQ(Bytes(last.begin() + 3, last.begin() + 5), (Bytes{0x01, 0xC0})) << "port " << p + 1;
        }
    }
}

}  // namespace
}  // namespace psxhost
