// What the front end's serial-port driver and worker helpers need around them in a test:
// the frontend overlay's guest data that they read (the game loads it with the overlay),
// stand-ins for the driver's step routines (guest code of the overlay that no module
// carries), and the whole set-up with the interrupt chains and the card port.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/hardware/card_port.h"
#include "host/core/host.h"

namespace psxhost {

// Writes the overlay's guest data: worker_sys_tables = 0x100; the driver's pointer words
// (JOY_DATA 0x1F801040, I_STAT 0x1F801070, sio_chains = 0x100, the kernel directory word
// that holds the chain heads' base); the routine words of the handler records (sio_tick_rec
// +4 = the tick, sio_byte_rec +4 = the byte event); sio_state = 1 (idle), sio_request = 0;
// sio_hook_code (the four words kHookCode) and the pass-on words (0, no-ops).
void install_frontend_image(Host& h);
extern const uint32_t kHookCode[4];

// One request's frame as its step routines make it.
struct SioStepScript {
    uint32_t length = 4;          // bytes in the frame, the first (0x81 + device) included
    std::vector<uint8_t> send;    // byte i (i >= 1) = send[i - 1]; past its end: i
    int fail_at = -1;             // the receive step fails (1) for reply i
    bool sets_length = true;      // false: the send step never sets sio_bytes_left
};

// Stand-ins for the step routines of requests 4, 5, 6/7, 12 and 19. The send step reads
// sio_sent_count (the index i of the byte it makes), sets sio_bytes_left = length - 1 at
// its first call (i = 1) and returns the byte. The receive step (a0 = reply i, the index
// being sio_recv_count - 1) stores replies 2.. of request 12 from sio_buffer on (32 bytes
// at most) and returns 1 for reply fail_at, else 0. The script is chosen by sio_request.
struct SioSteps {
    std::map<uint32_t, SioStepScript> scripts;    // by request code
    SioStepScript otherwise;                      // any other code
    Record<uint32_t> sends{"serial send steps"};  // sio_request at each send step
    Record<uint8_t> replies{"serial replies"};    // each reply a receive step got
};
std::shared_ptr<SioSteps> install_sio_steps(Host& h);

struct FrontendDriver {
    std::shared_ptr<CardPort> port;
    std::shared_ptr<SioSteps> steps;
    // Queues the card's answer to the next frame so that the status entry reports
    // `result` (0 complete, 3 complete with flag byte 8, 1 no card, 2 silent from byte
    // `silent_from` on) for a frame of `length` bytes whose replies from byte 2 on are `data`.
    void answer(uint32_t result, uint32_t length = 4, std::vector<uint8_t> data = {}, int silent_from = 2);
};

// install_interrupt_services, install_frontend_image, install_card_port and
// install_sio_steps (request 12: 34 bytes, the buffer's 32; every other: 4).
FrontendDriver install_frontend_driver(Host& h);

}  // namespace psxhost
