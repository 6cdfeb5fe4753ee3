// Stand-ins for the resident services the movie screen calls besides the disc, the decoder
// and the frame services: the formatted print and the movie preparation (the display switch is
// install_display_services').
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// One res_printf call: the format's guest address and text, and a1-a3 as they were.
struct PrintRecord {
    uint32_t format = 0;
    std::string text;
    uint32_t args[3] = {};
};

struct MovieServices {
    Record<PrintRecord> prints{"movie prints"};
    uint32_t prepares = 0;                    // res_prepare_movie calls
};

// Registers stand-ins for
//   res_printf               a0 = format (zero-terminated text, read up to 256 bytes), a1-a3 =
//                            values: recorded; nothing is printed; v0 = 0
//   res_prepare_movie        counted; v0 = 0
std::shared_ptr<MovieServices> install_movie_services(Host& h);

}  // namespace psxhost
