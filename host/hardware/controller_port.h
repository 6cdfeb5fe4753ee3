// The controller serial port (JOY_DATA 0x1F801040 .. JOY_BAUD 0x1F80104E) with a controller on
// each of its two connectors, for tests of the region program's controller library.
//
// A controller takes part in a frame while its connector is selected (JOY_CTRL with bit 1 set
// and bit 13 naming the connector: 0x1003 the first, 0x3003 the second) and the frame's first
// byte is the address 0x01. Each byte written to JOY_DATA is answered at once: the reply goes
// to JOY_DATA and JOY_STAT bit 1 is set until JOY_DATA is read (0xFF when no controller takes
// part). The reply to the address byte is 0xFF, to the command byte the id byte (high nibble
// the device type, low nibble the number of 16-bit data words), to the third byte 0x5A, then
// the data bytes. The controller acknowledges every byte of its frame but the last
// `ack_delay` units after it was written: the acknowledge line (JOY_STAT bit 7) is active for
// `ack_hold` units and the port interrupt is raised (I_STAT bit 7, JOY_STAT bit 9; JOY_CTRL
// bit 4 clears bit 9, the reset does not). The defaults stay within the library's limits: an acknowledge within
// 400 units of a header byte and 430 of a data byte, released within 60. JOY_STAT bit 0 (ready
// for a byte) is always set. JOY_CTRL 0 deselects, bit 6 resets the port; both end the frame
// and drop an acknowledge still to come. A unit is 8 cycles.
//
// Commands. Outside the configuration mode every command is answered like the poll 0x42:
// the current mode's id byte (0x41 digital: the two button bytes, active-low; 0x73 analog:
// the button bytes and the four axes), and 0x43 with parameter 1 enters the configuration
// mode of a controller that has one. In the configuration mode the id byte is 0xF3 and every
// reply has six data bytes, from the controller's tables:
//   0x42        the button bytes and the axes;
//   0x43 p      zeros; p = 0 leaves the configuration mode;
//   0x44 m, f   zeros; the current mode becomes m when the table has it;
//   0x45        type byte, mode count, current mode index, actuator count, list count, 0;
//   0x46 i      0, 0, then actuator i's four descriptor bytes (zeros past the table);
//   0x47 i      0, 0, list i's byte count, its first three bytes; later 0x4B go on in it;
//   0x4B        0, then the next five bytes of the list 0x47 named;
//   0x4C i      0, 0, mode i's 16-bit id (high byte first), 0, 0;
//   0x4D a..f   zeros; the six parameter bytes are kept as the actuator map;
//   others      zeros.
// Parameter k of a command is the byte sent as data byte k (the frame's byte 3 + k); it takes
// effect when it arrives.
//
// What a controller does is scripted per frame (one script per selection of its connector):
// what is pressed and the axes, or that no controller answers, or the faults of the frame.
// Behind those frames a script may hold steps that wait for the program - a routine's entry
// or a guest word - before their own frames (ControllerStep).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "host/hardware/card_port.h"
#include "host/core/host.h"

namespace psxhost {

// One mode of a controller: the id byte of its poll replies and its 16-bit id (0x4C).
struct ControllerMode {
    uint8_t id_byte = 0x41;
    uint16_t id = 0;
};

// What a controller is made of.
struct ControllerKind {
    std::vector<ControllerMode> modes = {ControllerMode{}};   // mode 0 is the start mode
    bool configurable = false;                                // has a configuration mode
    uint8_t type_byte = 0;                                    // data byte 0 of the 0x45 reply
    std::vector<std::array<uint8_t, 4>> actuators;            // descriptor bytes of 0x46
    std::vector<std::vector<uint8_t>> lists;                  // the lists of 0x47 / 0x4B
};

// A digital pad (id byte 0x41, no configuration mode).
ControllerKind digital_pad();
// An analog pad: modes 0 (0x41) and 1 (0x73), starting in mode 1, with a configuration mode,
// two actuators (one bit level needing 1 position and 10 units, one byte level needing 1
// position and 20 units) and two lists (2 and 7 bytes).
ControllerKind analog_pad();

// One frame of a connector.
struct ControllerFrame {
    uint16_t pressed = 0;                          // buttons pressed (sent inverted: active-low)
    std::array<uint8_t, 4> axes = {0x80, 0x80, 0x80, 0x80};
    bool absent = false;                           // nothing answers or acknowledges (0xFF)
    int silent_from = -1;                          // no acknowledge for byte n and every later one
    int held_from = -1;                            // from the acknowledge of byte n on, the line stays active
    std::optional<uint8_t> third;                  // reply to the third byte instead of 0x5A
    std::vector<uint8_t> replies;                  // when not empty: the whole frame's replies instead
};

// A step of a controller's script that waits for the program: once the frames queued before
// it have all been answered, the controller answers `otherwise` until the step's condition
// holds at one of its selections; then it answers the step's frames, one per selection, and
// afterwards its `then` frame in place of `otherwise` when one is given. The condition: the
// host has dispatched `entry` (a routine's entry) since the step came up, and the guest
// value of `width` bytes at `word` masked with `mask` equals `equals`; a part left at 0 (entry,
// word) always holds.
struct ControllerStep {
    uint32_t entry = 0;
    uint32_t word = 0;
    unsigned width = 4;                            // 1, 2 or 4
    uint32_t mask = 0xFFFFFFFF, equals = 0;
    std::vector<ControllerFrame> frames;
    std::optional<ControllerFrame> then;

    // State.
    bool entered = false;                          // `entry` dispatched since the step came up
};

// Steps that wait for a routine's entry, or for a guest word, before their frames.
ControllerStep after_entry(uint32_t pc, std::vector<ControllerFrame> frames, std::optional<ControllerFrame> then = {});
ControllerStep when_word(uint32_t addr, unsigned width, uint32_t mask, uint32_t equals, std::vector<ControllerFrame> frames,
                         std::optional<ControllerFrame> then = {});

struct Controller {
    ControllerKind kind = digital_pad();
    uint32_t ack_delay = 100;                      // units from a byte to its acknowledge
    uint32_t ack_hold = 20;                        // units the acknowledge line is active
    std::deque<ControllerFrame> frames;            // scripts of the coming frames, in order
    ControllerFrame otherwise;                     // when `frames` is empty
    std::deque<ControllerStep> steps;              // the script's waiting steps, after `frames`

    // State.
    uint32_t mode = 0;                             // current mode index
    bool config = false;                           // in the configuration mode
    std::array<uint8_t, 6> act_map = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};   // last 0x4D
    uint32_t list = 0, list_pos = 0;               // the list 0x47 named and the next byte for 0x4B

    // What happened.
    Record<Record<uint8_t>> sent{"controller selections"};     // bytes written per selection of its connector
    Record<Record<uint8_t>> replied{"controller selections"};  // its replies per selection (empty: not addressed)
    uint32_t acks = 0;                                         // acknowledges given
};

struct ControllerPort : SerialLines {
    std::array<Controller, 2> pads;                // connector 0 (port 1) and 1 (port 2)
    bool irq_stuck = false;                        // JOY_CTRL bit 4 does not clear JOY_STAT bit 9

    // What happened.
    uint32_t resets = 0;                           // JOY_CTRL bit 6 writes
    // (register, value) of JOY_MODE / JOY_BAUD writes
    Record<std::pair<uint32_t, uint32_t>> config{"serial port set-up writes"};

    // Port state (and the lines).
    bool selected = false;
    int connector = 0;                             // the selected connector
    uint32_t generation = 0;                       // acknowledges scheduled for an older frame are dropped
    std::optional<ControllerFrame> frame;          // the script of the running frame
    bool addressed = false;
    std::vector<uint8_t> answer;                   // the replies of the running frame
};

// Puts the port over the I/O range 0x1F801040-0x1F80104F. With a card (from
// install_card_port, whose device this one then takes the place of) the card shares the port:
// it sees every register write, answers the frames addressed to it, and its status lines join
// the controllers'.
std::shared_ptr<ControllerPort> install_controller_port(Host& h, std::shared_ptr<CardPort> card = nullptr);

}  // namespace psxhost
