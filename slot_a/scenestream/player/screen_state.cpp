// The scene player's screen-state save (guest 0x80136604), the second step of the scene
// set-up: it removes the vertical-blank callback for the time of the scene and records what
// the scene's display set-up overwrites, so that the scene teardown (0x801369E0) can put it
// back: the callback that was installed (0 if none), the projection distance, the colour
// bytes gv_render_cfg +0x20..+0x23 and the four bytes +0x1C..+0x1F (each moved as one
// unaligned 4-byte group), and the words +0x24 and +0x28.
//
// Frame: 24 bytes, ra at sp+16. No argument; v0 carries nothing back.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"

using namespace psx;

namespace {
constexpr uint16_t ss_hi = hi(gv_ss_saved_vsync_cb);
static_assert(hi(gv_ss_saved_proj_dist) == ss_hi && hi(gv_ss_saved_cfg_color) == ss_hi);
// The four recorded words lie around gv_ss_saved_cfg_color, which the copy keeps in a0.
constexpr int16_t from_color(uint32_t global) { return static_cast<int16_t>(global - gv_ss_saved_cfg_color); }
}  // namespace

PSX_ROUTINE(80136604, 80136614, 80136620)
  BLOCK(0x80136604, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_set_vsync_callback, r.move(a0, zero));     // no callback while the scene plays
  BLOCK(0x80136614, 3)
    r.lui(at, ss_hi);
    JAL(res_get_projection_distance, r.sw(v0, lo(gv_ss_saved_vsync_cb), at));
  BLOCK(0x80136620, 23)
    r.lui(at, ss_hi);
    r.sw(v0, lo(gv_ss_saved_proj_dist), at);
    r.lui(v1, hi(gv_render_cfg));
    r.addiu(v1, v1, lo(gv_render_cfg));
    r.lwl(v0, render_cfg_rec::color + 3, v1);         // the colour bytes and the byte after them
    r.lwr(v0, render_cfg_rec::color, v1);
    r.nop();
    r.lui(a0, ss_hi);
    r.addiu(a0, a0, lo(gv_ss_saved_cfg_color));
    r.swl(v0, 3, a0);
    r.swr(v0, 0, a0);
    r.lwl(v0, render_cfg_rec::word_1c + 3, v1);
    r.lwr(v0, render_cfg_rec::word_1c, v1);
    r.nop();
    r.swl(v0, from_color(gv_ss_saved_cfg_1c) + 3, a0);
    r.swr(v0, from_color(gv_ss_saved_cfg_1c), a0);
    r.lw(a1, render_cfg_rec::word_24, v1);
    r.lw(v0, render_cfg_rec::word_28, v1);
    r.lw(ra, 16, sp);
    r.sw(a1, from_color(gv_ss_saved_cfg_24), a0);
    r.sw(v0, from_color(gv_ss_saved_cfg_28), a0);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
