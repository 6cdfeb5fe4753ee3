// Stand-ins for the resident routines that the set-piece scene library and behaviours call
// for particles, collision bodies, vibration and scene queries, beside the 3D library of
// install_3d_services (host/resident/resident.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// Stand-ins for the resident 3D helpers the set-piece code uses (matrices are matrix_rec,
// vectors three s16 unless named; every result in 4.12):
//   res_make_rot_matrix   a0 = three s16 angles (4096 per turn), a1 = m: 3x3 part of m =
//                         Rz x Ry x Rx, as res_rotate_matrix_by_angles builds it; the
//                         translation is left; v0 = a1
//   res_vector_length     a0, a1, a2 = x, y, z (s32): v0 = floor(sqrt(x*x + y*y + z*z)), the
//                         low 32 bits
//   res_atan2             a0 = x, a1 = z (s32): v0 = the angle (4096 per turn, -2048..2048)
//                         whose cosine has the sign of x and sine the sign of z, rounded to
//                         the nearest unit; 0 for (0, 0)
//   res_normalize_vector  a0 = v, a1 = result (may be v): each component x 4096 / |v|,
//                         truncated toward zero, |v| the integer square root of the sum of
//                         squares (a zero vector gives 0); v0 = that sum of squares, the low
//                         32 bits
//   res_apply_matrix      a0 = m, a1 = v, a2 = result (may be v): (3x3 part x v) >> 12 per
//                         component (exact sums, arithmetic shift), stored as s16; v0 = a2
//   res_make_model_matrix_c a0 = forward f, a1 = up u, a2 = m, a3 unused: 3x3 part of m
//                         with row 2 = unit(f), row 0 = unit(unit(u) x unit(f)), row 1 =
//                         row 2 x row 0 (cross products >> 12; a zero or parallel pair gives
//                         zero rows); the translation is left; v0 = a2
//   res_transform_point   a0 = point (three s16), a1 = result (three s16), a2 = flag word:
//                         through the GTE's loaded rotation and translation (RT x point + TR,
//                         4.12, each result saturated to s16 as the GTE's IR1-IR3); the GTE
//                         flag word at a2; v0 = that flag word
//   res_mul_matrix_c      a0 = m, a1 = n: 3x3 part of m = m x n (exact sums >> 12, stored as
//                         s16); m's translation and n are left; v0 = a0
void install_scene_math_services(Host& h);

// A pool of collision bodies and the resident collision lists, with vibration requests and
// scene queries recorded:
//   res_alloc_body       the next body of the pool (bodies `base`, `base` + `stride`, ...),
//                        cleared to 0 (test-side, so not among the guest writes); v0 = 0 once
//                        all `count` are handed out (until reset())
//   res_link_body        a0 = list kind, a1 = body_rec, a2 = owner: recorded in `links`;
//                        any body may be linked, pooled or embedded in a record, and a body
//                        already linked gets a second entry; v0 = 0
//   res_start_vibration  a0 = port, a1 = strength, a2 = duration: recorded; v0 =
//                        `vibration_result`
//   res_scene_query      a0 = kind, a1 = point, a2, a3: recorded; v0 = `query_result`
struct SceneBodyService {
    uint32_t base = 0x801E0000;      // guest address of the pool's first body
    uint32_t count = 32;             // bodies in the pool
    uint32_t stride = 0x40;          // bytes from one body to the next
    uint32_t handed_out = 0;         // bodies handed out since the last reset()

    struct Link {
        uint32_t list = 0, body = 0, owner = 0;
    };
    Record<Link> links{"body links"};  // every res_link_body call, in order
    // Point marker records registered with res_add_point_marker (install_stage_services), in
    // order, one entry per add; removing a record takes out all of its entries.
    std::vector<uint32_t> markers;

    struct Vibration {
        uint32_t port = 0, strength = 0, duration = 0;
    };
    Record<Vibration> vibrations{"vibration requests"};
    uint32_t vibration_result = 0;

    struct Query {
        uint32_t kind = 0, point = 0, a2 = 0, a3 = 0;
    };
    Record<Query> queries{"scene queries"};
    uint32_t query_result = 0;

    uint32_t body(uint32_t n) const { return base + stride * n; }
    // The bodies linked into list `kind`, in link order.
    std::vector<uint32_t> list(uint32_t kind) const;
    // Every body free again and every list empty, as at the start of a resident frame.
    void reset();
};
std::shared_ptr<SceneBodyService> install_scene_body_services(Host& h);

}  // namespace psxhost
