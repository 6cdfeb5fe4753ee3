// The central object's second form: the set-up when the leap of the first form lands
// (guest 0x80140E70), the freeing of the four shots it calls (0x8013FFFC), and the shield
// break of the late phases (0x80140F08).
//
// Set-up (no arguments, no result): binds pack entry 1 to gv_sp3_obj through the scene
// library, func_8013D000(1, gv_sp3_obj, &sp3_obj_rec.anim_table). The library's two slot
// words of entry 1 are 0x80142334 and 0x80142338, the latter the object's first word
// (sp3_obj_rec.color_block): the binding writes there as the guest does. Then, in this order:
// pos y -2560, hits 5, alive 1, shield 15, timer 120, waypoint x and z -256, radius 128,
// bob angle 0, guard 0, push z and x 0, waypoint y 0, height 256 (x and z of the position
// stay); the shots are freed and gv_sp3_ctl.launch_cue cleared. Frame 24 bytes: s0 (the
// object) at sp+16, ra at sp+20.
//
// Freeing the shots: state 0 in the four sp3_shot_rec from the first to the last; a leaf.
//
// Shield break: a0 = the object, a1 = a point (s16 x, y, z; the callers pass
// gv_sp3_fx_point). timer 360, shield 0, radius 128; then 32 shards at the point (as many as
// the pool has free), res_spawn_effect(0x112, point), res_play_sound(0x92) and
// res_shake_camera(1). Frame 24 bytes: s0 (the point) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"

using namespace psx;

namespace {
constexpr uint32_t free_shots = 0x8013FFFC;

constexpr uint32_t second_form_entry = 1;
constexpr int16_t ground_y = -2560;
constexpr uint32_t second_form_hits = 5;
constexpr uint32_t full_shield = 15;
constexpr int16_t first_shield_wait = 120;
constexpr int16_t arena_centre = -256;            // x and z of the first waypoint
constexpr int16_t second_form_radius = 128;
constexpr int16_t second_form_height = 256;

constexpr int16_t shield_wait = 360;
constexpr uint32_t break_shards = 32;
constexpr uint32_t break_effect = 0x112;
constexpr uint32_t break_sound = 0x92;
constexpr uint32_t break_shake = 1;

constexpr uint32_t launch_cue_byte = gv_sp3_ctl + sp3_ctl_rec::launch_cue;
}  // namespace

PSX_ROUTINE(8013FFFC)
  BLOCK(0x8013FFFC, 3)
    r.la(v1, gv_sp3_shots);
    r.li(v0, sp3_shot_count);
  BLOCK(0x80140008, 4)                                // first record to last
    r.sb(zero, sp3_shot_rec::state, v1);
    r.addiu(v0, v0, -1);
    BNE(v0, zero, 0x80140008, r.addiu(v1, v1, sp3_shot_rec::stride));
  BLOCK(0x80140018, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80140E70, 80140E94, 80140EF0)
  BLOCK(0x80140E70, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.la(s0, gv_sp3_obj);
    r.sw(ra, 20, sp);
    r.move(a1, s0);
    r.addiu(a2, s0, sp3_obj_rec::anim_table);
    JAL(bind_pack_entry, r.li(a0, second_form_entry));
  BLOCK(0x80140E94, 23)                               // the second form's values
    r.li(v0, ground_y);
    r.sw(v0, sp3_obj_rec::pos_y, s0);
    r.li(v0, second_form_hits);
    r.sb(v0, sp3_obj_rec::hits, s0);
    r.li(v0, 1);
    r.sb(v0, sp3_obj_rec::alive, s0);
    r.li(v0, full_shield);
    r.sh(v0, sp3_obj_rec::shield, s0);
    r.li(v0, first_shield_wait);
    r.sh(v0, sp3_obj_rec::timer, s0);
    r.li(v0, arena_centre);
    r.sh(v0, sp3_obj_rec::waypoint_x, s0);
    r.sh(v0, sp3_obj_rec::waypoint_z, s0);
    r.li(v0, second_form_radius);
    r.sh(v0, sp3_obj_rec::radius, s0);
    r.sh(zero, sp3_obj_rec::bob_angle, s0);
    r.sh(zero, sp3_obj_rec::guard, s0);
    r.sh(zero, sp3_obj_rec::push_z, s0);
    r.sh(zero, sp3_obj_rec::push_x, s0);
    r.sh(zero, sp3_obj_rec::waypoint_y, s0);
    r.li(v0, second_form_height);
    JAL(free_shots, r.sh(v0, sp3_obj_rec::height, s0));
  BLOCK(0x80140EF0, 6)
    r.lui(v0, hi(launch_cue_byte));
    r.sb(zero, lo(launch_cue_byte), v0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80140F08, 80140F3C, 80140F48, 80140F50, 80140F58)
  BLOCK(0x80140F08, 13)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a1);                                   // the point, for the effect
    r.sw(ra, 20, sp);
    r.li(v0, shield_wait);
    r.sh(v0, sp3_obj_rec::timer, a0);
    r.li(v0, second_form_radius);
    r.sh(zero, sp3_obj_rec::shield, a0);
    r.sh(v0, sp3_obj_rec::radius, a0);
    r.move(a0, a1);
    r.li(a1, break_shards);
    JAL(spawn_shards, r.nop());
  BLOCK(0x80140F3C, 3)
    r.move(a1, s0);
    JAL(res_spawn_effect, r.li(a0, break_effect));
  BLOCK(0x80140F48, 2)
    JAL(res_play_sound, r.li(a0, break_sound));
  BLOCK(0x80140F50, 2)
    JAL(res_shake_camera, r.li(a0, break_shake));
  BLOCK(0x80140F58, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
