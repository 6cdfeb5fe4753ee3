// setpiece3's copy of the set-piece scene library (slot_b/scene_library), at the addresses
// and with the tables of this overlay. It has no model draw of its own.
#include "psx_routine.h"
#include "slot_b/scene_library/bodies.h"
#include "slot_b/scene_library/model_draw.h"
#include "slot_b/scene_library/pack_binding.h"
#include "slot_b/scene_library/particles.h"
#include "slot_b/scene_library/scene_query.h"
#include "slot_b/scene_library/vibrations.h"

namespace {
struct Stage3Library {
    static constexpr uint32_t bind_pack = 0x8013D000;     // binds pack entry a0 to model record a1
    // The two pointer tables lie one word apart: slot 1 of the model table is slot 0 of the
    // animation table, and slot 1 of the animation table is the first word of the record
    // after it (0x80142338), which binding entry 1 writes and this overlay relies on.
    static constexpr uint32_t pack_models = 0x80142330;   // u32 per pack entry: its model resource
    static constexpr uint32_t pack_anims = 0x80142334;    // u32 per pack entry: its animation block
    static constexpr uint32_t colour_table = 0x8013D0A0;  // lights the colour table, draws the parts
    static constexpr uint32_t body_near_player = 0x8013D1FC;  // collision body for a holder near the player
    static constexpr uint32_t body_request = 0x8013D310;      // the behaviours' form of it
    static constexpr uint32_t particles_empty = 0x8013D33C;   // frees every particle
    static constexpr uint32_t particles_burst = 0x8013D364;   // refills all 80 around a point
    static constexpr uint32_t particles_step = 0x8013D4CC;    // moves and draws the live ones
    static constexpr uint32_t particles = 0x801423D8;         // 80 stage_particle_rec
    static constexpr uint32_t vibration_strong = 0x8013D89C;  // strength 200, 10 frames
    static constexpr uint32_t vibration_weak = 0x8013D8C4;    // strength 60, 2 frames
    static constexpr uint32_t vibration_medium = 0x8013D8EC;  // strength 120, 2 frames
    static constexpr uint32_t scene_query = 0x8013D914;       // res_scene_query of a random kind
};
using L = Stage3Library;
using namespace scene_library;
}  // namespace

PSX_ROUTINE_USING(8013D000, pack_binding<L>, 8013D090)
PSX_ROUTINE_USING(8013D0A0, colour_table<L>, 8013D1EC)

// The body, as in setpiece1, "handles 0x8013D3C8, 0x8013D3D4 and 0x8013D430 and reports any other
// pc with 0x8013D3C8 as the expected entry": here 0x8013D288, 0x8013D294 and 0x8013D2F0.
PSX_BODY_ACCEPTS(8013D1FC, 8013D288, 8013D294, 8013D2F0)
PSX_ROUTINE_USING(8013D1FC, body_near_player<L>, 8013D288, 8013D2F0)
PSX_ROUTINE_USING(8013D310, body_request<L>, 8013D32C)
PSX_ROUTINE_USING(8013D33C, particles_empty<L>)
PSX_ROUTINE_USING(8013D364, particles_burst<L>)
PSX_ROUTINE_USING(8013D4CC, particles_step<L>, 8013D6D8, 8013D700, 8013D708, 8013D710)
PSX_ROUTINE_USING(8013D89C, vibration_request<strong_vibration<L>>, 8013D8B4)
PSX_ROUTINE_USING(8013D8C4, vibration_request<weak_vibration<L>>, 8013D8DC)
PSX_ROUTINE_USING(8013D8EC, vibration_request<medium_vibration<L>>, 8013D904)
PSX_ROUTINE_USING(8013D914, scene_query<L>, 8013D998)
