// Stand-ins for the resident routines that load a view into the GTE and build one:
//   res_load_rotation     a0 = matrix_rec: its 3x3 part into the GTE rotation (RT)
//   res_load_translation  a0 = matrix_rec: its translation into the GTE translation (TR)
//   res_make_view_matrix  a0 = eye (three s16), a1 = look-at point (three s16), a2 =
//                         matrix_rec, a3 = the view's second record, word sp+16: recorded;
//                         the matrix at a2 := the view from the eye toward the point: row 3
//                         the unit vector (4.12) from eye to point, row 1 that of (f.z, 0,
//                         -f.x) (the point's right, level with the eye; (4096, 0, 0) when
//                         the view is straight along y), row 2 = row 3 x row 1 >> 12, each
//                         unit vector as unit_vector (host/resident/resident.h) makes it; the
//                         translation -((R x eye) >> 12) (exact sums). An eye on the point
//                         gives the identity. The record at a3 is left as it is; v0 = a2.
// A view from (0, 0, 0) toward (0, 0, 4096) is the identity with no translation: RTPS then
// projects a point of the world as it stands.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// res_load_rotation and res_load_translation alone (install_scene_draw_services and
// install_view_services register them through this).
void install_view_loads(Host& h);

struct ViewService {
    struct Made {
        int16_t eye[3] = {}, at[3] = {};
        uint32_t matrix = 0, aux = 0, stack_word = 0;
    };
    Record<Made> made{"view matrices made"};  // every res_make_view_matrix call
};
std::shared_ptr<ViewService> install_view_services(Host& h);

}  // namespace psxhost
