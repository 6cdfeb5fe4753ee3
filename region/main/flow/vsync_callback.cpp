// The vertical-blank callback (guest 0x801136D4), which main installs at start-up and hands
// back at its shut-down; it runs once per vertical blank at interrupt time.
//
//   When the GPU is idle (0x80119520 with 1 answers 0): a finished frame (gv_frame_flags
//   bit 2, set by the frame end) is presented - the display and drawing environments of
//   buffer gv_buffer applied and its 2D ordering table gv_ot2d queued for drawing - and bit 2
//   is cleared so that the frame end goes on; with no frame waiting, the loading display
//   (bit 3) counts gv_load_blink and shows buffer 0's display environment while its bit 4 is
//   set, buffer 1's while it is clear. A busy GPU skips both for this blank.
//   Then at every blank: one step of the music fade, and one sequencer tick while bit 1 is set.
//   The callback writes gv_frame_flags only to clear bit 2, and only while it is set; the
//   task side changes the word only while bit 2 is clear.
//
// Frame 24: ra at sp + 16.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/main.h"
#include "guest/region/pads.h"
#include "guest/region/screen.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

PSX_ROUTINE(801136D4)
  BLOCK(0x801136D4, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_gpu_sync, r.li(a0, 1));                       // 0: nothing queued or drawing
  BLOCK(0x801136E4, 2)
    BNE(v0, zero, 0x801137B4, r.nop());                      // the GPU is busy: sound only
  BLOCK(0x801136EC, 5)
    r.lhu(v0, gp_rel(gv_frame_flags), gp);
    r.nop();
    r.andi(v0, v0, frame_flag::ready);
    BEQ(v0, zero, 0x80113770, r.nop());
  BLOCK(0x80113700, 9)  // the finished frame of buffer b: its environments, then its 2D table
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);                                    // 20 b
    r.lui(a0, hi(gv_region_envs));
    r.addiu(a0, a0, lo(gv_region_envs));
    JAL(rg_disp_env_apply, r.addu(a0, a0, v1));
  BLOCK(0x80113724, 11)
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 2);                                    // 92 b
    r.lui(a0, hi(gv_region_draw_envs));
    r.addiu(a0, a0, lo(gv_region_draw_envs));
    JAL(rg_draw_env_apply, r.addu(a0, a0, v1));
  BLOCK(0x80113750, 3)
    r.lw(a0, gp_rel(gv_ot2d), gp);
    JAL(rg_gpu_draw_list, r.nop());
  BLOCK(0x8011375C, 5)  // the frame end may go on
    r.lhu(v0, gp_rel(gv_frame_flags), gp);
    r.nop();
    r.andi(v0, v0, 0xFFFF & ~frame_flag::ready);
    J(0x801137B4, r.sh(v0, gp_rel(gv_frame_flags), gp));
  BLOCK(0x80113770, 5)  // the loading display: buffer 0's or buffer 1's screen by the count's bit 4
    r.lhu(v0, gp_rel(gv_frame_flags), gp);
    r.nop();
    r.andi(v0, v0, frame_flag::blink);
    BEQ(v0, zero, 0x801137B4, r.nop());
  BLOCK(0x80113784, 8)
    r.lhu(v0, gp_rel(gv_load_blink), gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, gp_rel(gv_load_blink), gp);
    r.andi(v0, v0, load_blink_bit);
    r.lui(a0, hi(gv_region_envs + disp_env_rec::size));
    BEQ(v0, zero, 0x801137AC, r.addiu(a0, a0, lo(gv_region_envs + disp_env_rec::size)));
  BLOCK(0x801137A4, 2)
    r.lui(a0, hi(gv_region_envs));
    r.addiu(a0, a0, lo(gv_region_envs));
  BLOCK(0x801137AC, 2)
    JAL(rg_disp_env_apply, r.nop());
  BLOCK(0x801137B4, 2)  // every vertical blank: the music fade, and the sequencer once the banks are in
    JAL(rg_music_fade_step, r.nop());
  BLOCK(0x801137BC, 5)
    r.lhu(v0, gp_rel(gv_frame_flags), gp);
    r.nop();
    r.andi(v0, v0, frame_flag::music);
    BEQ(v0, zero, 0x801137D8, r.nop());
  BLOCK(0x801137D0, 2)
    JAL(rg_seq_tick, r.nop());
  BLOCK(0x801137D8, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
