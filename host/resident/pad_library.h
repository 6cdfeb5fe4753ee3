// The resident controller library as the playfield module's actuator set-up uses it: one
// scripted controller per port (0x00 and 0x10), with its port state per frame, its mode
// table, its actuators, and switches and maps that the controller accepts or refuses.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct PadController {
    // Port state by frame: entry n is the answer while n vertical blanks have passed since
    // install_pad_library; the last entry holds on (empty: 0, no controller).
    std::vector<int32_t> states;

    // Mode table: identifier of each entry. current_index names the controller's mode.
    std::vector<int32_t> modes;
    uint32_t current_index = 0;
    // Set: the count query (kind 4, a2 = -1) answers this instead of modes.size().
    bool mode_count_set = false;
    int32_t mode_count = 0;

    struct Actuator {
        int32_t kind = 0;          // function kind (1: a vibration motor)
        int32_t sub_kind = 0;      // 1 or 2 for the two motors
    };
    std::vector<Actuator> actuators;

    // Answers of the next mode switches and map sends, used in order; when a queue is empty
    // the switch (the send) is accepted.
    std::deque<bool> switch_answers;
    std::deque<bool> map_answers;

    // What the module handed over.
    struct Switch {
        uint32_t index = 0;
        uint32_t value = 0;
        bool accepted = false;
    };
    Record<Switch> switches{"pad mode switches"};
    Record<std::vector<uint8_t>> maps_sent{"actuator maps sent"};  // the six map bytes of every send, in order
    Record<bool> maps_accepted{"actuator map answers"};
    uint32_t bound_levels = 0;                     // address of the level bytes (0: never bound)
    uint32_t bound_count = 0;
    uint32_t binds = 0;                            // res_pad_bind_levels calls

    // The state answered at a given frame.
    int32_t state_at(uint64_t frame) const;
};

struct PadLibrary {
    std::map<uint32_t, PadController> ports;       // by port number: 0x00 and 0x10
    uint64_t first_vblank = 0;                     // vertical blanks counted at the install
};

// Stand-ins for
//   res_pad_port_state        a0 = port: v0 = the port's state at this frame
//   res_pad_bind_levels       a0 = port, a1 = level bytes, a2 = count: recorded; v0 = 0
//   res_pad_query_mode        a0 = port; a1 = 1: v0 = identifier of the current mode;
//                             a1 = 3: v0 = its table index; a1 = 4, a2 = -1: v0 = number of
//                             entries; a1 = 4, a2 = entry: v0 = its identifier (0 past the
//                             table)
//   res_pad_switch_mode       a0 = port, a1 = table index, a2 = value: recorded; when
//                             accepted the entry becomes the current mode; v0 = 1 accepted,
//                             0 refused
//   res_pad_query_actuator    a0 = port; a1 = -1: v0 = number of actuators; a1 = actuator,
//                             a2 = 1: v0 = its function kind; a2 = 2: its sub-kind (0 past
//                             the list)
//   res_pad_send_actuator_map a0 = port, a1 = map: its six bytes recorded; v0 = 1 accepted,
//                             0 refused
// A port that is not in `ports` is a fault (v0 = 0). Both ports start with no controller.
std::shared_ptr<PadLibrary> install_pad_library(Host& h);

}  // namespace psxhost
