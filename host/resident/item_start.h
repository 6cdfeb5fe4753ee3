// Stand-in for the resident routine that starts an item of the program (the intermission
// screen's variant request hands it the variant's second parameter).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// res_start_item  a0 = item: recorded in `started`; v0 = `result`
struct ItemStartService {
    Record<uint32_t> started{"items started"};  // every a0, in call order
    uint32_t result = 0;
};
std::shared_ptr<ItemStartService> install_item_start(Host& h);

}  // namespace psxhost
