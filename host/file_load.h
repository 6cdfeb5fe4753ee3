// The resident disc loader as the screens wait on it: a load is started, then polled (and
// serviced) until it reports that it is over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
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
    // Files a load by name delivers: when it is over, the bytes are in guest memory at `at`.
    struct File {
        uint32_t at = 0;
        std::vector<uint8_t> bytes;
    };
    std::map<std::string, File> files;
    std::vector<std::string> file_names;   // the name of every res_start_file_load, in order
    std::string running_file;              // the name of the running load ("" for an entry load)
    uint32_t ends = 0;                  // res_end_file_load calls
};

// Registers stand-ins for
//   res_start_entry_load   a0 = kind, a1 = archive entry: recorded; the load runs; v0 = 0
//   res_poll_file_load     while the load runs and polls_while_loading polls since its start
//                          have not passed: v0 = 0; otherwise the load is over and v0 = -1
//                          (before any load too)
//   res_start_file_load    a0 = file name: recorded as a load of kind 0 whose entry is a0,
//                          its name in `file_names`; the load runs as an entry load does;
//                          when a poll finds it over, the bytes of the
//                          file of that name in `files` (if any) are placed in guest memory
//                          (host writes); v0 = 0
//   res_service_file_load  counted for the current load; v0 = 0
//   res_end_file_load      counted in `ends`; v0 = 0
std::shared_ptr<LoadService> install_load_services(Host& h);

}  // namespace psxhost
