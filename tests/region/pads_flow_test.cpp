// The frame end, the controller poll and the vibration levels over frames with the whole
// controller library on the serial port's controllers (its vertical-blank handler run by the
// kernel): an analog pad on port 1 set up to the analog mode, its buttons and stick decoded,
// a script that presses once the port is ready and again once a routine is entered, and the
// vibration of the frame received by the pad; no controller on port 2.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/hardware/controller_port.h"
#include "pads_fixture.h"

namespace pads_test {
namespace {

using Bytes = std::vector<uint8_t>;

class PadsFlow : public PadsHost {
protected:
    void SetUp() override {
        PadsHost::SetUp();
        for (uint32_t pc : {rg_port_state, rg_port_set_act_params, rg_port_set_mode, rg_port_set_act_buf})
            h.remove_stand_in(pc);
        h.stand_in(rg_enter_critical, [](Host& host) { host.set_critical(true); }, "enter_critical");
        h.stand_in(rg_exit_critical, [](Host& host) { host.set_critical(false); }, "exit_critical");
        h.stand_in(rg_bios_c0a, [](Host& host) { host.kernel_set_auto_ack(host.arg(0), host.arg(1) != 0); }, "c0a");
        port = psxhost::install_controller_port(h);
        port->pads[0].kind = psxhost::analog_pad();
        port->pads[0].mode = 1;
        port->pads[1].otherwise.absent = true;
        // What main does before the first frame: the actuator records, the receive buffers,
        // bytes +2..+3 registered, the exchange started.
        for (uint32_t p = 0; p < 2; ++p) {
            const Bytes rec = {1, 64, 0, 0, 0, 0, 0, 0};
            h.write_bytes(act(p), rec.data(), rec.size());
        }
        h.call(rg_port_register, {buf(0), buf(1)});
        h.call(rg_port_set_act_buf, {0x00, act(0) + 2, 2});
        h.call(rg_port_set_act_buf, {0x10, act(1) + 2, 2});
        h.call(rg_port_start);
        h.kernel_set_auto_ack(3, true);
        h.write16(gv_ctrl_flags, ctrl_human0);
        h.write16(records[0] + region_player_rec::port, 0);
        h.write16(records[1] + region_player_rec::port, 1);
        h.write32(gv_options, region_image::vib_option_mask(0));
        h.log_writes(false);
    }
    // One game frame: the vibration levels, then the frame end.
    void frame() {
        h.clear_records();
        h.call(rg_vib_update);
        const auto [held, pressed] = frame_end(1);
        this->held.push_back(held);
        this->pressed.push_back(pressed);
    }
    std::shared_ptr<psxhost::ControllerPort> port;
    psxhost::Recorded<uint32_t> held{"the held words of each frame"}, pressed{"the pressed words of each frame"};
};

TEST_F(PadsFlow, AnAnalogPadIsSetUpReadAndVibrated) {
    // The pad sends its button word low byte first; the game takes the first byte as bits 8-15.
    auto pad_word = [](uint32_t game) { return static_cast<uint16_t>((game & 0xFF) << 8 | (game >> 8 & 0xFF)); };
    psxhost::ControllerFrame cross, start, leaning;
    cross.pressed = pad_word(0x0040);
    start.pressed = pad_word(btn_start);
    leaning.axes = {0x80, 0x80, 10, 0x80};   // the left stick pushed left
    psxhost::Controller& pad = port->pads[0];
    // Once the game has the port ready, the library still switches the pad's mode over a few
    // exchanges; the presses come after them.
    std::vector<psxhost::ControllerFrame> presses(8);
    presses.push_back(cross);
    presses.push_back(cross);
    pad.steps.push_back(psxhost::when_word(gv_pad_state, 2, 0xFFFF, pad_ready, presses, leaning));
    pad.steps.push_back(psxhost::after_entry(rg_vib_clear, {start}));

    for (int i = 0; i < 60 && h.read16(gv_pad_state) != pad_ready; ++i) frame();
    ASSERT_EQ(h.read16(gv_pad_state), static_cast<uint32_t>(pad_ready));
    EXPECT_EQ(h.read16(gv_ctrl_flags) & 0x0F00u, uint32_t{ctrl_extended});
    EXPECT_EQ(h.read16(gv_pad_state + 2), 0u);
    EXPECT_EQ(pad.act_map, (std::array<uint8_t, 6>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF})) << "gv_act_params";
    EXPECT_EQ(held.back(), 0xFFFF0000u);

    // Cross held two frames, then the stick: one press, two held frames, then left.
    held.clear();
    pressed.clear();
    for (int i = 0; i < 20 && (held.empty() || !(held.back() & btn_left)); ++i) frame();
    int cross_held = 0, cross_pressed = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        cross_held += (held[i] & 0x0040) != 0;
        cross_pressed += (pressed[i] & 0x0040) != 0;
    }
    EXPECT_EQ(cross_held, 2);
    EXPECT_EQ(cross_pressed, 1);
    EXPECT_EQ(held.back(), 0xFFFF0000u | btn_left);
    EXPECT_EQ(h.read32(gv_pad_held_port + 4), 0u) << "nothing on port 2";

    // The routine the second step waits for: Start follows.
    h.call(rg_vib_clear);
    held.clear();
    for (int i = 0; i < 4; ++i) frame();
    int start_held = 0;
    for (uint32_t w : held) start_held += (w & btn_start) != 0;
    EXPECT_EQ(start_held, 1);

    // A pulse and a rumble for player 0: the frame's levels go out in its exchange, and the
    // frame end spends them.
    h.write16(pulse(0), 2);
    h.write16(rumble(0), 60);
    std::vector<Bytes> levels;
    for (int i = 0; i < 3; ++i) {
        frame();
        const Bytes& sent = pad.sent.back();
        ASSERT_GE(sent.size(), 5u);
        levels.push_back(Bytes(sent.begin() + 3, sent.begin() + 5));
    }
    EXPECT_EQ(levels, (std::vector<Bytes>{{1, 188}, {1, 187}, {0, 186}}));
    EXPECT_EQ(h.read_bytes(act(0), 4), (Bytes{1, 64, 0, 0}));
}

}  // namespace
}  // namespace pads_test
