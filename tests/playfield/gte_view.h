// The screen set-up of the host's GTE and the projection a translated RTPS makes with the
// view of gv_view_matrix, for the tests of the playfield's projected sprites and shots.
#pragma once

#include <array>
#include <cstdint>

#include "guest/records.h"
#include "host/hardware/gte_slots.h"
#include "host/core/host.h"
#include "host/resident/scene_draw_services.h"

namespace pftest {

inline void set_screen(psxhost::Host& h, int ofx, int ofy, uint32_t hdist) {
    psxhost::gte_slots::write_ctrl(&h.cpu(), 24, static_cast<uint32_t>(ofx) << 16);
    psxhost::gte_slots::write_ctrl(&h.cpu(), 25, static_cast<uint32_t>(ofy) << 16);
    psxhost::gte_slots::write_ctrl(&h.cpu(), 26, hdist);
}

// RTPS of a point with the view of gv_view_matrix and the screen set-up, as the host's
// GTE computes it: the screen x and y (SXY2).
inline std::array<int16_t, 2> project(psxhost::Host& h, int16_t x, int16_t y, int16_t z) {
    using namespace psxhost;
    psx_cpu_ctx* ctx = &h.cpu();
    const MatrixValue m = read_matrix(h, gv_view_matrix);
    for (uint8_t i = 0; i < 4; ++i)
        gte_slots::write_ctrl(ctx, i, static_cast<uint16_t>(m.m[2 * i]) | static_cast<uint32_t>(static_cast<uint16_t>(m.m[2 * i + 1])) << 16);
    gte_slots::write_ctrl(ctx, 4, static_cast<uint16_t>(m.m[8]));
    for (uint8_t i = 0; i < 3; ++i) gte_slots::write_ctrl(ctx, static_cast<uint8_t>(5 + i), static_cast<uint32_t>(m.t[i]));
    gte_slots::write_data(ctx, 0, static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    gte_slots::write_data(ctx, 1, static_cast<uint16_t>(z));
    gte_slots::execute(ctx, 0x180001);
    const uint32_t sxy = gte_slots::read_data(ctx, 14);
    return {static_cast<int16_t>(sxy & 0xFFFF), static_cast<int16_t>(sxy >> 16)};
}

}  // namespace pftest
