// Stand-ins for the frontend overlay's serial-port (memory-card) driver entries that the
// card screens call: the four queue entries and the sync entry. They keep the driver's own
// guest words the way its guest code does, and play the part of the interrupt-driven
// transfer machine: a transfer ends when the sync entry waits for it, with the next
// answer the test scripted.
//
//   0x801444D4 queue request 19 (a0 = port)
//   0x8014464C queue request 12 (a0 = port, a1 = 32-byte reply buffer)
//   0x80143F54 queue request 6  (a0 = port, a1, a2 = parameters)
//   0x80144084 queue request 7  (a0 = port)
//              Each accepts only while serial_state is odd (no transfer running): it stores
//              serial_pending := the request code, serial_state := 2 and returns 1; while
//              the state is even it changes nothing and returns 0.
//   0x8014236C sync (a0 = 0 wait / else look once, a1 = &code word, a2 = &class word or 0):
//              nothing pending or state 1: writes 0 to both words (each only when its
//              address is non-zero), v0 = -1. Else with a0 = 0 a transfer still running
//              (state below 5) ends with the next scripted answer (none scripted: a fault,
//              as the guest would wait for ever); then the pending code goes to *a1; with
//              a2 = 0: v0 = 0 in states 2 and 4, else pending := 0 and v0 = 1; with a2:
//              states 2 and 4 class 0 and v0 = 0 (still pending); state 17 class 1 when
//              serial_fail_word is 1, else 2; state 33 class 2; any other state class 3
//              when serial_fail_byte is 8, else 0; then pending := 0, v0 = 1.
// An answer sets the final state and the two words that pick the class, and for request
// 12 writes its reply bytes into the reply buffer.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "host/host.h"

namespace psxhost {

// The driver's words in the overlay's guest data.
constexpr uint32_t serial_state = 0x801450C8;      // s32: transfer state; odd = no transfer running
constexpr uint32_t serial_fail_word = 0x801450DC;  // u32: 1 makes state 17 class 1
constexpr uint32_t serial_fail_byte = 0x801451D1;  // u8: 8 makes an unnamed final state class 3
constexpr uint32_t serial_pending = 0x80145270;    // u32: code of the pending request, 0 none

// How one transfer ends.
struct SerialAnswer {
    int32_t state = 5;                 // final transfer state
    uint32_t fail_word = 0;
    uint8_t fail_byte = 0;
    std::vector<uint8_t> reply;        // request 12: bytes written from the reply buffer's start
};
// An answer that the sync entry reports with class 0..3 (0: normal end).
SerialAnswer serial_answer(uint32_t result_class, std::vector<uint8_t> reply = {});

// One call of a queue entry.
struct SerialRequest {
    uint32_t code = 0;
    uint32_t port = 0;
    uint32_t arg1 = 0, arg2 = 0;       // reply buffer (12) or parameters (6)
    bool accepted = false;
};

struct SerialDriver {
    std::deque<SerialAnswer> answers;        // ends of the coming transfers, in order
    std::optional<SerialAnswer> otherwise;   // used when `answers` is empty
    std::vector<SerialRequest> requests;     // every queue call
    uint32_t transfers_ended = 0;
    uint32_t reply_buffer = 0;               // of the pending request 12
};

// Installs the five stand-ins. The driver starts installed and idle: serial_state = 1,
// serial_pending = 0, both class words 0.
std::shared_ptr<SerialDriver> install_serial_driver(Host& h);

}  // namespace psxhost
