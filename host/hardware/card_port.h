// The controller and memory-card serial port (JOY_DATA 0x1F801040 .. JOY_BAUD 0x1F80104E)
// with a memory card on one connector, for tests of the front end's own card driver.
//
// The card takes part in a frame while it is selected (JOY_CTRL with bit 1 set and bit 13
// naming its connector: 0x1003 the first, 0x3003 the second) and the frame's first byte
// is 0x81 + its device number. Each byte written to JOY_DATA is answered at once: the
// reply goes to JOY_DATA and JOY_STAT bit 1 is set until JOY_DATA is read (0xFF when the
// card does not take part). The card acknowledges every byte of its frame but the last
// `ack_delay` units after it was written: the acknowledge line (JOY_STAT bit 7) is active
// for `ack_hold` units (under the driver's 60) and the port interrupt is raised (I_STAT
// bit 7, JOY_STAT bit 9; JOY_CTRL bit 4 clears bit 9). JOY_STAT bit 0 (ready for a byte)
// is always set. JOY_CTRL 0 deselects, bit 6 resets the port; both end the frame and drop
// an acknowledge still to come. A unit is 8 cycles.
//
// What the card answers is scripted per frame (one script per frame that opens with its
// address byte): the reply to each byte (its length is the frame's length: the byte with
// the last reply is the one not acknowledged), and the faults of the frame.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct CardFrame {
    std::vector<uint8_t> replies;   // reply to byte i; bytes past the end get 0xFF and no acknowledge
    bool no_card = false;           // nothing answers or acknowledges (replies 0xFF)
    int silent_from = -1;           // no acknowledge for byte n and every later byte (n >= 0)
    int held_from = -1;             // from the acknowledge of byte n on, the line stays active
};

// A frame of n bytes that completes: replies 0x00 except the flag byte (reply to byte 1).
CardFrame card_frame(uint32_t n, uint8_t flag = 0);

// The port's registers as a device on it keeps them: JOY_CTRL, the received byte, the
// interrupt request and the acknowledge line.
struct SerialLines {
    uint16_t ctrl = 0;
    bool rx_ready = false;
    uint8_t rx = 0xFF;
    bool irq = false;               // JOY_STAT bit 9
    uint64_t line_from = 0, line_until = 0;   // acknowledge line active in [from, until)
    uint32_t stat_reads = 0;        // JOY_STAT reads
};

// A read of JOY_DATA (taking the received byte), JOY_STAT (bit 0 and 2 always set, bit 1 a
// byte received, bit 7 the acknowledge line, bit 9 the request) or JOY_CTRL; others read 0.
uint32_t serial_lines_read(Host& h, SerialLines& s, uint32_t addr);

struct CardPort : SerialLines {
    uint32_t device = 0;            // the card answers 0x81 + device
    uint32_t connector = 0;         // 0 first, 1 second
    uint32_t ack_delay = 30;        // units from a byte to its acknowledge
    uint32_t ack_hold = 20;         // units the acknowledge line is active
    std::deque<CardFrame> frames;   // scripts of the coming frames, in order
    std::optional<CardFrame> otherwise;   // when `frames` is empty (else: no card)

    // What happened.
    Record<Record<uint8_t>> sent{"card port selections"};   // bytes written per selection (one entry per frame)
    uint32_t acks = 0;                                      // acknowledges given
    uint32_t resets = 0;                                    // JOY_CTRL bit 6 writes
    // (register, value) of JOY_MODE / JOY_BAUD writes
    Record<std::pair<uint32_t, uint32_t>> config{"serial port set-up writes"};

    // Port state (and the lines).
    bool selected = false;
    uint32_t generation = 0;        // acknowledges scheduled for an older frame are dropped
    std::optional<CardFrame> frame; // the script of the running frame
    bool addressed = false;
};

// Puts the port over the I/O range 0x1F801040-0x1F80104F.
std::shared_ptr<CardPort> install_card_port(Host& h);

// The port's register writes as the card sees them, for a device that shares the port
// with the card (host/hardware/controller_port.h).
void card_port_write(Host& h, const std::shared_ptr<CardPort>& port, uint32_t addr, uint32_t value);

}  // namespace psxhost
