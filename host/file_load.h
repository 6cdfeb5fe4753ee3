// The resident disc loader as the screens wait on it: a load is started, then polled (and
// serviced) until it reports that it is over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/host.h"

namespace psxhost {

struct LoadService {
    uint32_t polls_while_loading = 0;   // polls that answer 0 after each start
    struct Load {
        uint32_t kind = 0;              // a0 of res_start_entry_load
        uint32_t entry = 0;             // a1: the archive entry
        uint32_t polls = 0;             // res_poll_file_load calls while it was the current load
        uint32_t services = 0;          // res_service_file_load calls while it was the current load
    };
    std::vector<Load> loads;            // in the order started
    bool loading = false;
    uint32_t polls_left = 0;
};

// Registers stand-ins for
//   res_start_entry_load   a0 = kind, a1 = archive entry: recorded; the load runs; v0 = 0
//   res_poll_file_load     while the load runs and polls_while_loading polls since its start
//                          have not passed: v0 = 0; otherwise the load is over and v0 = -1
//                          (before any load too)
//   res_service_file_load  counted for the current load; v0 = 0
std::shared_ptr<LoadService> install_load_services(Host& h);

}  // namespace psxhost
