// The view area05's debris routine draws its spinning quads through, as the resident program
// leaves it: the identity view matrix, projection distance 1000 and the screen centre at
// (160, 120), a 16 x 16 quad centred on its record, and the composed matrix's translation
// (scratchpad 0x1F80004C) `ahead` in front of the eye.
#pragma once

#include <cstdint>

#include "guest/area05/debris.h"
#include "guest/records.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"

namespace area05test {

inline void lay_quad_view(psxhost::Host& h, int32_t ahead) {
    psxhost::write_matrix(h, gv_view_matrix, psxhost::MatrixValue{});
    psxhost::gte_slots::write_ctrl(&h.cpu(), 26, 1000);
    psxhost::gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);
    psxhost::gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);
    const int16_t corners[4][3] = {{-8, -8, 0}, {8, -8, 0}, {-8, 8, 0}, {8, 8, 0}};
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned j = 0; j < 3; ++j)
            h.write16(area05::spin_quad_verts + 8 * k + 2 * j, static_cast<uint16_t>(corners[k][j]));
    h.write32(0x1F80004C, 0);
    h.write32(0x1F800050, 0);
    h.write32(0x1F800054, static_cast<uint32_t>(ahead));
}

}  // namespace area05test
