// setpiece2's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay. It has no model draw of its own.
#include "psx_routine.h"
#include "slot_b/scene_library/bodies.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"
#include "slot_b/scene_library/particles.h"
#include "slot_b/scene_library/scene_query.h"
#include "slot_b/scene_library/vibrations.h"

namespace {
struct Stage2Library {
    static constexpr uint32_t bind_pack = 0x8013D1F0;     // binds pack entry a0 to model record a1
    static constexpr uint32_t pack_models = 0x80143D50;   // u32 per pack entry: its model resource
    static constexpr uint32_t pack_anims = 0x80143D60;    // u32 per pack entry: its animation block
    static constexpr uint32_t colour_table = 0x8013D290;  // lights the colour table, draws the parts
    static constexpr uint32_t body_near_player = 0x8013D3EC;  // collision body for a holder near the player
    static constexpr uint32_t body_request = 0x8013D500;      // the behaviours' form of it
    static constexpr uint32_t particles_empty = 0x8013D52C;   // frees every particle
    static constexpr uint32_t particles_burst = 0x8013D554;   // refills all 80 around a point
    static constexpr uint32_t particles_step = 0x8013D6BC;    // moves and draws the live ones
    static constexpr uint32_t particles = 0x80143F08;         // 80 stage_particle_rec
    static constexpr uint32_t vibration_strong = 0x8013DA8C;  // strength 200, 10 frames
    static constexpr uint32_t vibration_weak = 0x8013DAB4;    // strength 60, 2 frames
    static constexpr uint32_t vibration_medium = 0x8013DADC;  // strength 120, 2 frames
    static constexpr uint32_t scene_query = 0x8013DB04;       // res_scene_query of a random kind
};
using L = Stage2Library;
using namespace scene_library;
}  // namespace

PSX_ROUTINE_USING(8013D1F0, pack_binding<L>, 8013D280)
PSX_ROUTINE_USING(8013D290, colour_table<L>, 8013D3DC)

// The body, as in setpiece1, "handles 0x8013D3C8, 0x8013D3D4 and 0x8013D430 and reports any other
// pc with 0x8013D3C8 as the expected entry": here 0x8013D478, 0x8013D484 and 0x8013D4E0.
PSX_BODY_ACCEPTS(8013D3EC, 8013D478, 8013D484, 8013D4E0)
PSX_ROUTINE_USING(8013D3EC, body_near_player<L>, 8013D478, 8013D4E0)
PSX_ROUTINE_USING(8013D500, body_request<L>, 8013D51C)
PSX_ROUTINE_USING(8013D52C, particles_empty<L>)
PSX_ROUTINE_USING(8013D554, particles_burst<L>)
PSX_ROUTINE_USING(8013D6BC, particles_step<L>, 8013D8C8, 8013D8F0, 8013D8F8, 8013D900)
PSX_ROUTINE_USING(8013DA8C, vibration_request<strong_vibration<L>>, 8013DAA4)
PSX_ROUTINE_USING(8013DAB4, vibration_request<weak_vibration<L>>, 8013DACC)
PSX_ROUTINE_USING(8013DADC, vibration_request<medium_vibration<L>>, 8013DAF4)
PSX_ROUTINE_USING(8013DB04, scene_query<L>, 8013DB88)
