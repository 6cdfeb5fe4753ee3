// The resident disc loader as the screens wait on it: a load is started, then polled (and
// serviced) until it reports that it is over.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct LoadService {
    uint32_t polls_while_loading = 0;   // polls that answer 0 after each start
    std::deque<uint32_t> polls_per_load;  // when not empty: the polls that answer 0 after the
                                          // next starts, used in order (then polls_while_loading)
    struct Load {
        uint32_t kind = 0;              // a0 of res_start_entry_load
        uint32_t entry = 0;             // a1: the archive entry
        uint32_t polls = 0;             // res_poll_file_load calls while it was the current load
        uint32_t services = 0;          // res_service_file_load calls while it was the current load
        std::string name;               // res_start_file_load: the file name (kind and entry 0)
    };
    Record<Load> loads{"file loads"};   // in the order started
    bool loading = false;
    uint32_t polls_left = 0;
    // Files a load by name delivers: when it is over, the bytes are in guest memory at `at`.
    struct File {
        uint32_t at = 0;
        std::vector<uint8_t> bytes;
    };
    std::map<std::string, File> files;
    uint32_t ends = 0;                  // res_end_file_load calls

    // The name of every res_start_file_load, in order.
    Recorded<std::string> file_names() const {
        Recorded<std::string> names{"names of the file loads"};
        for (const Load& l : loads)
            if (!l.name.empty()) names.push_back(l.name);
        return names;
    }
};

// Registers stand-ins for
//   res_start_entry_load   a0 = kind, a1 = archive entry: recorded; the load runs; v0 = 0
//   res_start_file_load    a0 = file name: recorded (its name); the load runs as above; v0 = 0
//   res_poll_file_load     while the load runs and its polls (polls_per_load, else
//                          polls_while_loading) since its start have not passed: v0 = 0;
//                          otherwise the load is over and v0 = -1 (before any load too); a
//                          load by name that a poll finds over places the bytes of the file
//                          of that name in `files` (if any) in guest memory (host writes)
//   res_service_file_load  counted for the current load; v0 = 0
//   res_end_file_load      counted in `ends`; v0 = 0
std::shared_ptr<LoadService> install_load_services(Host& h);

// The loader's other entries: an archive entry loaded to an address and waited for, loaded
// data handed over to the resident program, and the loader control call.
struct EntryLoads {
    struct LoadTo {
        uint32_t entry = 0;             // a0 of res_load_entry_to
        uint32_t dest = 0;              // a1
        bool done = false;              // res_wait_load_done has returned since it started
    };
    Record<LoadTo> loads{"entry loads"};                   // res_load_entry_to calls, in order
    std::map<uint32_t, std::vector<uint8_t>> entry_bytes;  // archive entry -> its bytes
    uint32_t waits = 0;                                    // res_wait_load_done calls
    Record<uint32_t> installed{"data installs"};           // a0 of every res_install_data call
    Record<uint32_t> controls{"loader controls"};          // a0 of every res_loader_control call
};

// Registers stand-ins for
//   res_load_entry_to   a0 = archive entry, a1 = destination: recorded; v0 = 0
//   res_wait_load_done  the last load started is over: the entry's bytes (entry_bytes,
//                       none when the entry has no bytes there) are written at its
//                       destination through the guest's memory functions; v0 = 0
//   res_install_data    a0 = loaded data: recorded; v0 = 0
//   res_loader_control  a0: recorded; v0 = 0
std::shared_ptr<EntryLoads> install_entry_loads(Host& h);

}  // namespace psxhost
