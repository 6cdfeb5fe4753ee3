// Six small setters of shared game state (gp-relative words, halfword stores):
//
//   0x8011020C  the camera's angles: gv_camera_orbit +0, +4 (gv_camera_spin), +2 and
//               gv_camera_vec z, y, x := 0, in that order; then 0x8011CDD4 (gv_camera_vec,
//               gv_region_view_matrix) writes view A's rotation for the zero angles, its
//               translation words untouched. Frame of 24 bytes, ra at sp+16.
//   0x8011024C  a0 = pitch: gv_rand_pair[0] := a0, then gv_rand_pair[1] := the next value of
//               the random generator 0x80111C1C, the orbit's base yaw. Frame of 24, ra at +16.
//   0x80110270  gv_camera_aux := 0: the intro sweep follows gv_screen_counter again. A leaf.
//   0x8011034C  the selection file (its name at 0x80100030) loaded into gv_char_data by
//               0x801111E0; v0 = the loader's result. Frame of 24, ra at +16.
//   0x80110534  a0 = hit value v (s16): a v above gv_meter_target raises it and holds it for
//               16 frames (gv_meter_hold); gv_hit_count += 1 (16 bits); a count (s16) above
//               gv_param18 becomes the best count, with gv_record_delay := 1. A leaf.
//   0x80110684  gv_menu_choice := 0: the title menu opens on its first item. A leaf.
#include "psx_routine.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t orbit = gp_rel(gv_camera_orbit), angles = gp_rel(gv_camera_vec), pair = gp_rel(gv_rand_pair),
                  target = gp_rel(gv_meter_target), hold = gp_rel(gv_meter_hold), hits = gp_rel(gv_hit_count),
                  best_hits = gp_rel(gv_param18), record_delay = gp_rel(gv_record_delay);
constexpr int16_t record_signal = 1;
}  // namespace

// The epilogue of a frame of 24 bytes with ra at sp+16 (four instructions).
#define RETURN_FROM_24()                                 \
    r.lw(ra, 16, sp);                                    \
    r.nop();                                             \
    JR(ra, r.addiu(sp, sp, 24));

PSX_ROUTINE(8011020C)
  BLOCK(0x8011020C, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.sh(zero, orbit + 0, gp);
    r.sh(zero, gp_rel(gv_camera_spin), gp);
    r.sh(zero, orbit + 2, gp);
    r.sh(zero, angles + 4, gp);
    r.sh(zero, angles + 2, gp);
    r.sh(zero, angles + 0, gp);
    r.addiu(a0, gp, angles);
    r.lui(a1, hi(gv_region_view_matrix));
    JAL(rg_rotation_xyz, r.addiu(a1, a1, lo(gv_region_view_matrix)));
  BLOCK(0x8011023C, 4)
    RETURN_FROM_24()
PSX_END

PSX_ROUTINE(8011024C)
  BLOCK(0x8011024C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_rand_next, r.sh(a0, pair + 0, gp));           // the pitch
  BLOCK(0x8011025C, 5)
    r.sh(v0, pair + 2, gp);                              // the base yaw
    RETURN_FROM_24()
PSX_END

PSX_ROUTINE(80110270)
  BLOCK(0x80110270, 2)
    JR(ra, r.sh(zero, gp_rel(gv_camera_aux), gp));
PSX_END

PSX_ROUTINE(8011034C)
  BLOCK(0x8011034C, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a0, hi(gv_selection_file_name));
    r.addiu(a0, a0, lo(gv_selection_file_name));
    r.lui(a1, hi(gv_char_data));
    JAL(rg_load_file, r.addiu(a1, a1, lo(gv_char_data)));
  BLOCK(0x80110368, 4)
    RETURN_FROM_24()
PSX_END

PSX_ROUTINE(80110534)
  BLOCK(0x80110534, 6)
    r.sll(a0, a0, 16);
    r.lh(v0, target, gp);
    r.sra(a0, a0, 16);                                   // v
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x80110558, r.lhu(v1, hits, gp));
  BLOCK(0x8011054C, 3)                                   // a stronger hit: raised and held
    r.li(v0, meter_hold_frames);
    r.sh(a0, target, gp);
    r.sh(v0, hold, gp);
  BLOCK(0x80110558, 8)                                   // counted
    r.lh(v0, best_hits, gp);
    r.addiu(v1, v1, 1);
    r.sh(v1, hits, gp);
    r.sll(a0, v1, 16);
    r.sra(a0, a0, 16);
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x80110580, r.li(v0, record_signal));
  BLOCK(0x80110578, 2)                                   // past the best count
    r.sh(v1, best_hits, gp);
    r.sh(v0, record_delay, gp);
  BLOCK(0x80110580, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110684)
  BLOCK(0x80110684, 2)
    JR(ra, r.sh(zero, gp_rel(gv_menu_choice), gp));
PSX_END
