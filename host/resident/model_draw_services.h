// Stand-ins for the resident model routines of a slot-A screen's model slots, scene models
// and turning objects (the intermission screen's), each recorded with what it was handed.
// res_prepare_model and res_update_model come from install_scene_draw_services
// (host/resident/scene_draw_services.h), res_normalize_vector and res_make_rot_matrix from
// install_scene_math_services, the matrix helpers from install_3d_services
// (host/resident/resident.h); a test installs those as well.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/resident/scene_draw_services.h"

namespace psxhost {

//   res_reset_scene          a0: recorded; v0 = 0
//   res_process_scene_models counted, with main_rec.frame_count at the call; v0 = 0
//   res_bind_model_data      a0 = model record, a1 = model data: recorded; v0 = 0
//   res_make_model_matrix_b  a0 = s16 direction (x, y, z), a1 = matrix_rec: recorded with the
//                            direction as read; the 3x3 part := the turn about y that takes
//                            +z toward the direction's horizontal part, as
//                            res_make_model_matrix builds it (c = 4096 dz / h, s = 4096 dx / h,
//                            h = floor(sqrt(dx^2 + dz^2)), truncated; identity when h = 0);
//                            the translation is left; v0 = a1
//   res_make_draw_matrix     a0 = model record, a1 = matrix_rec, a2 = view record: recorded
//                            with the matrix as it is at the call; v0 = 0
//   res_draw_model_b         a0 = ordering table, a1 = view record, a2 = model record:
//                            recorded, with main_rec.frame_count and the record's position
//                            (s32 x, y, z at +0x24) at the call; v0 = 0
//   res_prepare_model_b      a0 = model record, a1 = 1 or 3, a2 (recorded as it is, set or
//                            not): recorded with the record's position and the first ten
//                            rows of main_rec.dir_vecs (s16 x, y, z each) at the call; v0 = 0
//   res_draw_model_now       a0 = model record: recorded with the record's matrix and data
//                            words (+0x14, +0x18) at the call; v0 = 0
//   res_draw_with_matrix_a   a0 = matrix_rec, a1, a2: recorded with the matrix at a0; v0 = 0
//   res_draw_with_matrix_b   a0 = matrix_rec, a1, a2 = four s16, a3: recorded with the matrix
//                            at a0 and the four halfwords at a2; v0 = 0
// Nothing else is written.
struct ModelDrawService {
    struct Bind {
        uint32_t record = 0, data = 0;
    };
    struct ModelMatrix {
        int16_t dir[3] = {0, 0, 0};
        uint32_t matrix = 0;
    };
    struct DrawMatrix {
        uint32_t record = 0, matrix = 0, view = 0;
        MatrixValue m;                   // the matrix at the call
    };
    struct Draw {
        uint32_t ot = 0, view = 0, record = 0;
        uint32_t frame = 0;              // main_rec.frame_count
        int32_t pos[3] = {0, 0, 0};      // the record's position
    };
    static constexpr unsigned kPoseRows = 10;
    struct PrepareB {
        uint32_t record = 0, mode = 0, a2 = 0;
        int32_t pos[3] = {0, 0, 0};      // the record's position
        int16_t rows[kPoseRows][3] = {}; // main_rec.dir_vecs rows 0-9
    };
    struct DrawNow {
        uint32_t record = 0, matrix = 0, data = 0;
    };
    struct MatrixDraw {
        uint32_t args[4] = {0, 0, 0, 0};
        MatrixValue m;                   // the matrix at a0
        int16_t vec[4] = {0, 0, 0, 0};   // _b: the halfwords at a2
    };
    Record<uint32_t> resets{"scene resets"};        // a0 of every res_reset_scene
    Record<uint32_t> scene_passes{"scene passes"};  // frame_count at every res_process_scene_models
    Record<Bind> binds{"model bindings"};
    Record<ModelMatrix> model_matrices{"model matrices"};
    Record<DrawMatrix> draw_matrices{"draw matrices"};
    Record<Draw> draws{"model draws"};
    Record<MatrixDraw> draws_a{"matrix draws (a)"}, draws_b{"matrix draws (b)"};
    Record<PrepareB> prepares_b{"model preparations"};
    Record<DrawNow> draws_now{"immediate model draws"};
};
std::shared_ptr<ModelDrawService> install_model_draw_services(Host& h);

}  // namespace psxhost
