// Three leaf routines that write fixed start values into the playfield's data: the
// demonstration's player (0x8013D528) and the start of its line-up (0x8013D8B8), both run by
// gameplay loop B's set-up, and the reset of the end-of-game sequence (0x8013E700), which
// gameplay loop A runs in every frame in which a slot is in play, so that the sequence
// always starts from its first frame. None opens a frame; each returns with its last store
// in the delay slot.
//
// 0x8013D528: slot 0 in play (state 3); ship 0 at (0, 0, 2624) with dir (0, 4096, 0) and up
// (0, 0, 4096) (its other words untouched); play_rec.variant := 1. Leaves v0 = 1,
// v1 = 0x80140000.
// 0x8013D8B8: the x and y words of the five templates: x = 1536 + 384 k, y = -768 + 384 k.
// Leaves v0 = 768, v1 = gv_obj_templates.
// 0x8013E700: gv_endgame_frame := 0, gv_endgame_sound := -1, gv_endgame_spare := 0 (no sound
// is stopped). Leaves v0 = gv_endgame_frame, v1 = -1.
#include "psx_routine.h"
#include "guest/playfield/records.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x80140000;
constexpr int16_t state0 = static_cast<int16_t>(gv_slots + slot_rec::state - page);   // -1003
constexpr int16_t variant = static_cast<int16_t>(gv_play + play_rec::variant - page); // -3070
constexpr int16_t endgame_frame = static_cast<int16_t>(gv_endgame_frame - page);      // -680
constexpr uint32_t ship0 = gv_player_models;
constexpr int32_t demo_z = 2624;
constexpr int16_t unit = 0x1000;
// Template k's x and y, from gv_obj_templates.
constexpr int16_t tx(uint32_t k) { return static_cast<int16_t>(obj_rec::size * k + obj_rec::pos + 0); }
constexpr int16_t ty(uint32_t k) { return static_cast<int16_t>(obj_rec::size * k + obj_rec::pos + 4); }
static_assert(gv_endgame_sound == gv_endgame_frame + 4 && gv_endgame_spare == gv_endgame_frame + 2);
}  // namespace

PSX_ROUTINE(8013D528)
  BLOCK(0x8013D528, 20)
    r.lui(v1, hi(page));
    r.li(v0, slot_state_playing);
    r.sb(v0, state0, v1);
    r.lui(v0, hi(ship0));
    r.addiu(v0, v0, lo(ship0));
    r.li(v1, demo_z);
    r.sw(v1, obj_rec::pos + 8, v0);
    r.li(v1, unit);
    r.sh(v1, obj_rec::dir + 2, v0);
    r.sh(v1, obj_rec::up + 4, v0);
    r.lui(v1, hi(page));
    r.sw(zero, obj_rec::pos + 0, v0);
    r.sw(zero, obj_rec::pos + 4, v0);
    r.sh(zero, obj_rec::dir + 0, v0);
    r.sh(zero, obj_rec::dir + 4, v0);
    r.sh(zero, obj_rec::up + 0, v0);
    r.sh(zero, obj_rec::up + 2, v0);
    r.li(v0, play_variant_loop_b);
    JR(ra, r.sh(v0, variant, v1));
PSX_END

PSX_ROUTINE(8013D8B8)
  BLOCK(0x8013D8B8, 22)
    r.lui(v1, hi(gv_obj_templates));
    r.addiu(v1, v1, lo(gv_obj_templates));
    r.li(v0, 1536);
    r.sw(v0, tx(0), v1);
    r.li(v0, -768);
    r.sw(v0, ty(0), v1);
    r.li(v0, 1920);
    r.sw(v0, tx(1), v1);
    r.li(v0, -384);
    r.sw(v0, ty(1), v1);
    r.li(v0, 2304);
    r.sw(v0, tx(2), v1);
    r.li(v0, 2688);
    r.sw(v0, tx(3), v1);
    r.li(v0, 384);
    r.sw(v0, ty(3), v1);
    r.li(v0, 3072);
    r.sw(v0, tx(4), v1);
    r.li(v0, 768);
    r.sw(zero, ty(2), v1);
    JR(ra, r.sw(v0, ty(4), v1));
PSX_END

PSX_ROUTINE(8013E700)
  BLOCK(0x8013E700, 7)
    r.lui(v0, hi(page));
    r.sh(zero, endgame_frame, v0);
    r.addiu(v0, v0, endgame_frame);
    r.li(v1, -1);
    r.sw(v1, 4, v0);
    JR(ra, r.sh(zero, 2, v0));
PSX_END
