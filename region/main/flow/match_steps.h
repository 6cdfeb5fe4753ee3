// Steps the match flow's routines share: the split of a number into its tens and units by the
// compiler's multiply by 0x66666667, and the gp offsets of the match words.
#pragma once

#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/sound_services.h"

namespace region_match {
using namespace psx;
using namespace region;

constexpr int16_t play = gp_rel(gv_play_active), cursor = gp_rel(gv_menu_cursor),
                  menu_frames = gp_rel(gv_menu_frames), pressed = gp_rel(gv_pad_pressed),
                  held = gp_rel(gv_pad_held), scene = gp_rel(gv_scene_flags), ot2d = gp_rel(gv_ot2d),
                  seconds = gp_rel(gv_clock_seconds), clock = gp_rel(gv_clock_frames),
                  screen = gp_rel(gv_screen_counter), frames = gp_rel(gv_frame_count),
                  round_index = gp_rel(gv_round_index), results = gp_rel(gv_round_results),
                  score = gp_rel(gv_round_score), winner = gp_rel(gv_match_winner),
                  frame_routine = gp_rel(gv_frame_routine), ko_count = gp_rel(gv_ko_count),
                  ladder = gp_rel(gv_ladder_pos), loaded = gp_rel(gv_loaded_char),
                  ctrl = gp_rel(gv_ctrl_flags), ot3d_a = gp_rel(gv_ot3d_a), ot3d_b = gp_rel(gv_ot3d_b),
                  buffer = gp_rel(gv_buffer), vib = gp_rel(gv_vib_level);

// With hi = the high word of v x 0x66666667: q := v / 10 (truncated toward zero, the sign taken
// from SIGN) and V := V - 10 q, the units; TMP is overwritten. Eight instructions.
PSX_INLINE void split_by_ten(Cpu& r, Reg q, Reg sign, Reg v, Reg tmp) {
    r.mfhi(q);
    r.sra(tmp, sign, 31);
    r.sra(q, q, 2);
    r.subu(q, q, tmp);
    r.sll(tmp, q, 2);
    r.addu(tmp, tmp, q);
    r.sll(tmp, tmp, 1);
    r.subu(v, v, tmp);
}

// hi := the high word of V x 0x66666667 (TMP holds the factor). Three instructions.
PSX_INLINE void times_tenth(Cpu& r, Reg v, Reg tmp) {
    r.lui(tmp, 0x6666);
    r.ori(tmp, tmp, 0x6667);
    r.mult(v, tmp);
}

// gv_scene_flags := (gv_scene_flags & MASK) | CODE through v0. Five instructions.
PSX_INLINE void set_phase(Cpu& r, uint16_t mask, uint16_t code) {
    r.lhu(v0, scene, gp);
    r.nop();
    r.andi(v0, v0, mask);
    r.ori(v0, v0, code);
    r.sh(v0, scene, gp);
}

}  // namespace region_match
