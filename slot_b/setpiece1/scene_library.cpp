// setpiece1's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay.
#include "psx_routine.h"
#include "guest/setpiece1/records.h"
#include "slot_b/scene_library/bodies.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"
#include "slot_b/scene_library/particles.h"
#include "slot_b/scene_library/scene_query.h"
#include "slot_b/scene_library/vibrations.h"

namespace {
struct Stage1Library {
    static constexpr uint32_t bind_pack = 0x8013D000;             // binds pack entry a0 to model record a1
    static constexpr uint32_t pack_models = gv_stage_pack_models;  // 10 u32: model resource per pack entry
    static constexpr uint32_t pack_anims = gv_stage_pack_anims;    // 10 u32: animation block per pack entry
    static constexpr uint32_t colour_table = 0x8013D0A0;          // lights the colour table, draws the parts
    static constexpr uint32_t model_draw = 0x8013D1FC;            // culls, poses and draws one model record
    static constexpr uint32_t model_parts = colour_table;         // where the model draw hands the model on
    static constexpr uint32_t body_near_player = 0x8013D33C;  // collision body for a holder near the player
    static constexpr uint32_t body_request = 0x8013D450;      // the behaviours' form of it
    static constexpr uint32_t particles_empty = 0x8013D47C;   // frees every particle
    static constexpr uint32_t particles_burst = 0x8013D4A4;   // refills all 80 around a point
    static constexpr uint32_t particles_step = 0x8013D60C;    // moves and draws the live ones
    static constexpr uint32_t particles = gv_stage_particles; // 80 stage_particle_rec
    static constexpr uint32_t vibration_strong = 0x8013D9DC;  // strength 200, 10 frames
    static constexpr uint32_t vibration_weak = 0x8013DA04;    // strength 60, 2 frames
    static constexpr uint32_t vibration_medium = 0x8013DA2C;  // strength 120, 2 frames
    static constexpr uint32_t scene_query = 0x8013DA54;       // res_scene_query of a random kind
};
using L = Stage1Library;
using namespace scene_library;
}  // namespace

PSX_ROUTINE_USING(8013D000, pack_binding<L>, 8013D090)
PSX_ROUTINE_USING(8013D0A0, colour_table<L>, 8013D1EC)
PSX_ROUTINE_USING(8013D1FC, model_draw<L>, 8013D230, 8013D238, 8013D264, 8013D2C0, 8013D2CC, 8013D2D8,
                  8013D2E0, 8013D31C)

// The body "handles 0x8013D3C8, 0x8013D3D4 and 0x8013D430 and reports any other pc with
// 0x8013D3C8 as the expected entry".
PSX_BODY_ACCEPTS(8013D33C, 8013D3C8, 8013D3D4, 8013D430)
PSX_ROUTINE_USING(8013D33C, body_near_player<L>, 8013D3C8, 8013D430)
PSX_ROUTINE_USING(8013D450, body_request<L>, 8013D46C)
PSX_ROUTINE_USING(8013D47C, particles_empty<L>)
PSX_ROUTINE_USING(8013D4A4, particles_burst<L>)
PSX_ROUTINE_USING(8013D60C, particles_step<L>, 8013D818, 8013D840, 8013D848, 8013D850)
PSX_ROUTINE_USING(8013D9DC, vibration_request<strong_vibration<L>>, 8013D9F4)
PSX_ROUTINE_USING(8013DA04, vibration_request<weak_vibration<L>>, 8013DA1C)
PSX_ROUTINE_USING(8013DA2C, vibration_request<medium_vibration<L>>, 8013DA44)
PSX_ROUTINE_USING(8013DA54, scene_query<L>, 8013DAD8)
