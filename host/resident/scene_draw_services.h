// Stand-ins for the resident routines that the set-piece scene library's pack binding and
// model draw call. res_scale_matrix comes from install_3d_services and res_draw_scene_part
// from install_model_services (host/resident/resident.h); a test installs those as well.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// A matrix_rec's contents: nine s16 in 4.12 (row by row), three s32 translation words.
struct MatrixValue {
    int16_t m[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    int32_t t[3] = {0, 0, 0};
};
void write_matrix(Host& h, uint32_t addr, const MatrixValue& v);
MatrixValue read_matrix(Host& h, uint32_t addr);
// The 3x3 part of the matrix_rec at `addr` := the turn about y that takes +z toward the
// horizontal direction (dx, dz), as res_make_model_matrix builds it (below); the translation
// is left.
void write_turn_about_y(Host& h, uint32_t addr, int32_t dx, int32_t dz);

//   res_bind_pack_model   a0 = model record, a1 = model resource, a2 = address of the
//                         record's animation-table word, a3 = address of the pack's
//                         animation-block slot: recorded; the record's colour block and part
//                         data words (model_rec +0x00, +0x08) := a1 (a synthetic model
//                         resource begins with its colour block); v0 = `bind_result`
//   res_load_rotation     a0 = matrix_rec: its 3x3 part into the GTE rotation (RT)
//   res_load_translation  a0 = matrix_rec: its translation into the GTE translation (TR)
//   res_project_point     a0 = s16 x, y, z, a1 = screen x, y output, a2 and a3 = word
//                         outputs: the point through RTPS on the host's GTE with the rotation,
//                         translation, offset, projection distance and depth cue loaded there;
//                         SXY2 to a1 (s16 x, then y), IR0 to a2, then FLAG to a3 (the same
//                         word when a2 = a3); v0 = SZ3 >> 2, the ordering-table depth
//   res_make_model_matrix a0 = s16 4.12 direction, a1 = matrix_rec: its 3x3 part := the turn
//                         about y that takes +z toward the direction's horizontal part,
//                         Ry = [c 0 s; 0 4096 0; -s 0 c] with c = 4096 dz / h, s = 4096 dx / h,
//                         h = floor(sqrt(dx^2 + dz^2)), truncated (identity when h = 0); the
//                         translation is left
//   res_prepare_model     a0 = model record, a1 = mode: recorded; v0 = 0
//   res_update_model      a0 = model record: recorded; every entry of `part_matrices` is
//                         written to main_rec.part_matrices (entry n at +32 n); v0 = 0
struct SceneDrawService {
    struct Binding {
        uint32_t record = 0, model = 0, anim_word = 0, anim_slot = 0;
    };
    struct Projection {
        int16_t x = 0, y = 0, z = 0;     // the point handed in
        int16_t sx = 0, sy = 0;          // the screen point written back
        uint32_t depth = 0;              // v0
    };
    struct Prepared {
        uint32_t record = 0, mode = 0;
    };
    uint32_t bind_result = 0;
    std::map<uint32_t, MatrixValue> part_matrices;   // written at every res_update_model

    Record<Binding> bindings{"pack bindings"};
    Record<Projection> projections{"point projections"};
    Record<Prepared> prepared{"model preparations"};
    Record<uint32_t> updated{"model updates"};
};
std::shared_ptr<SceneDrawService> install_scene_draw_services(Host& h);

}  // namespace psxhost
