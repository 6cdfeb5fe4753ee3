// Stand-ins for small resident runtime services: the status query that mode start-ups
// consult, the byte fill and the byte copy.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// res_query_status  a0 = selector: recorded in `selectors`; v0 = the next answer scripted
//                   for the selector (the last one repeats once the script is used up),
//                   else `otherwise`
// res_memset        a0 = address, a1 = byte (its low 8 bits), a2 = count: the bytes are
//                   written one by one as guest writes; v0 = a0
// res_memcpy        a0 = destination, a1 = source, a2 = count: the bytes read first, then
//                   written one by one as guest writes; v0 = a0
struct RuntimeServices {
    std::map<uint32_t, std::deque<uint32_t>> answers;   // per selector, used in order
    uint32_t otherwise = 0;
    Record<uint32_t> selectors{"status queries"};       // every status query, in call order
};
std::shared_ptr<RuntimeServices> install_runtime_services(Host& h);

}  // namespace psxhost
