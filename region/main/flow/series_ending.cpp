// The series' ending (guest 0x80116338..0x801166FB), shown when player 1 has beaten the top
// row. a0 = the knock-outs of the series; no result.
//
// Set-up: the timed event sound slots reset, the particle tables filled; the four ending
// sprites take entry 21's texture coordinate and colour table, and the four draw modes in
// the frame (no drawing into the display area, no dithering, no window) its texture page,
// one page further for each second part; every ordering table of both buffers cleared and
// the table words, gv_buffer, gv_screen_counter, gv_frame_count and gv_pad_held reset;
// after the end of drawing and a vertical blank the display goes on; record 0 starts the
// ending's animation script; the play on, the orbit's pitch 128 with a random yaw; the
// character's picture centred on x 160; the count's digit (48 + count) into the count text.
//
// Up to 1800 passes f = 0..1799: into gv_ot2d entry 14 the buffer's second sprite, its draw
// mode, its first sprite and its draw mode (so the GPU meets them the other way round), the
// two texts and the character's picture at (x, 112); then the ending frame's steps: the
// frame end (sticks as directions), both new 3D tables cleared, scene bits 0x2000 and 0x0020
// cleared, gv_frame_count and gv_screen_counter counted, record 0's animation, the effects,
// the vibration, the timed sound events, the orbiting camera, the scene in view mode 4 (a0
// 1), the head-up display, 3D table A linked into entry 4. In pass 1560 the event sounds
// start fading (step -4). Start ends it after its pass.
//
// End: the end of drawing is waited for before the frame's draw modes are released, the
// event sounds and all sound stop, a vertical blank.
// Frame 104: the fifth argument +16, draw mode k at +24 + 12 k, s0..s6 +72..+96, ra +100;
// s0 entry 21 / 3D table A / record 0, s1 the sprites, s2 the draw modes, s3 the step or
// pass, s4 the step's end / 3D table B, s5 the count, s6 8192 x buffer / the picture's x.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/player.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t buffer = gp_rel(gv_buffer), ot2d = gp_rel(gv_ot2d), ot3d_a = gp_rel(gv_ot3d_a),
                  ot3d_b = gp_rel(gv_ot3d_b), screen_count = gp_rel(gv_screen_counter),
                  frames = gp_rel(gv_frame_count), held = gp_rel(gv_pad_held),
                  play = gp_rel(gv_play_active), scene = gp_rel(gv_scene_flags),
                  pressed = gp_rel(gv_pad_pressed);
constexpr uint32_t image21 = gv_image_table + image_rec::size * image_ending;
constexpr uint32_t ot2d_first = 0x80147028, ot3d_a_first = 0x801473F8, ot3d_b_first = 0x801483F8;
constexpr uint32_t count_digit = gv_ending_count_text + 2;
constexpr uint32_t record0 = gv_region_players;
constexpr int16_t sprite_uv = 12, sprite_clut = 14, sprite_size = 20, mode_size = 12;
constexpr int16_t modes_at = 24, entry_views = 16, entry_menus = 56;
constexpr int16_t ot3d_linked_last = 3068;
constexpr uint32_t centre_x = 160, picture_y = 112, fade_pass = 1560, passes = 1800;
constexpr int16_t fade_step = -4;
constexpr uint32_t view_mode = 4, cleared_bits = 0x2000 | 0x0020;
}  // namespace

// 6 instructions: a1 := BASE + 40 x gv_buffer (SHIFT 2: the buffer's sprite pair) or
// + 24 x gv_buffer (SHIFT 1: its draw-mode pair), a0 := gv_ot2d; both words are read again
// after every call.
#define BUFFER_OFFSET(SHIFT, BASE)                                      \
    r.lh(v0, buffer, gp);                                               \
    r.lw(a0, ot2d, gp);                                                 \
    r.sll(v1, v0, SHIFT);                                               \
    r.addu(v1, v1, v0);                                                 \
    r.sll(v1, v1, 3);                                                   \
    r.addu(a1, BASE, v1);

PSX_ROUTINE(80116338)
  BLOCK(0x80116338, 11)
    r.addiu(sp, sp, -104);
    r.save(72, s0, s1, s2, s3, s4, s5, s6, ra);
    JAL(rg_event_slots_reset, r.move(s5, a0));
  BLOCK(0x80116364, 2)
    JAL(rg_drift_build, r.nop());
  BLOCK(0x8011636C, 7)                  // the four sprites and their draw modes
    r.addiu(s2, sp, modes_at);
    r.move(s3, zero);
    r.la(s0, image21);
    r.la(s1, gv_ending_sprites);
    r.li(s4, 4);
  BLOCK(0x80116388, 21)
    r.sll(v0, s3, 2);
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 2);                   // 20 k
    r.addu(a1, s1, v0);
    r.lhu(a0, image_rec::u, s0);
    r.nop();
    r.sh(a0, sprite_uv, a1);
    r.lhu(a0, image_rec::clut, s0);
    r.nop();
    r.sh(a0, sprite_clut, a1);
    r.lh(a3, image_rec::tpage, s0);
    r.andi(v0, s3, 1);
    r.addu(a3, a3, v0);                 // the second part's page is the next one
    r.sll(v0, s3, 1);
    r.addu(v0, v0, s3);
    r.sll(v0, v0, 2);                   // 12 k
    r.addu(a0, s2, v0);
    r.move(a1, zero);
    r.sw(zero, 16, sp);
    JAL(rg_draw_mode_packet, r.move(a2, zero));
  BLOCK(0x801163DC, 6)
    r.addiu(s3, s3, 1);
    r.sll(s3, s3, 16);
    r.sra(s3, s3, 16);
    r.slt(v0, s3, s4);
    BNE(v0, zero, 0x80116388, r.nop());
  BLOCK(0x801163F4, 6)                  // every ordering table of both buffers
    r.move(s3, zero);
    r.move(s6, zero);
    r.la(s0, ot3d_a_first);
    r.la(s4, ot3d_b_first);
  BLOCK(0x8011640C, 7)
    r.lui(a0, hi(ot2d_first));
    r.addiu(a0, a0, lo(ot2d_first));
    r.sll(v0, s3, 6);
    r.addu(a0, a0, v0);
    r.li(a1, ot2d_entries);
    JAL(rg_ot_clear, r.nop());
  BLOCK(0x80116428, 4)
    r.li(a1, ot3d_entries);
    r.addu(a0, s0, s6);
    JAL(rg_ot_clear, r.nop());
  BLOCK(0x80116438, 3)
    r.addu(a0, s4, s6);
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x80116444, 7)
    r.addiu(s3, s3, 1);
    r.sll(s3, s3, 16);
    r.sra(s3, s3, 16);
    r.addiu(s6, s6, ot3d_stride);
    r.slti(v0, s3, 2);
    BNE(v0, zero, 0x8011640C, r.nop());
  BLOCK(0x80116460, 15)                 // buffer 0's tables, the counters
    r.la(v0, ot2d_first);
    r.sw(v0, ot2d, gp);
    r.sw(s0, ot3d_a, gp);
    r.la(v0, ot3d_b_first);
    r.sw(v0, ot3d_b, gp);
    r.sh(zero, buffer, gp);
    r.sh(zero, screen_count, gp);
    r.sh(zero, frames, gp);
    r.li(v0, 0xFFFF'FFFF);
    r.sw(v0, held, gp);
    r.move(s3, zero);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8011649C, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x801164A4, 2)
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x801164AC, 6)                  // record 0's script, the orbit, the picture's x
    r.la(s0, record0);
    r.move(a0, s0);
    r.lui(a1, hi(gv_ending_anim));
    JAL(rg_script_start, r.addiu(a1, a1, lo(gv_ending_anim)));
  BLOCK(0x801164C4, 4)
    r.li(v0, 1);
    r.sh(v0, play, gp);
    JAL(rg_orbit_start, r.li(a0, 128));
  BLOCK(0x801164D4, 4)
    r.lh(a0, region_player_rec::mode, s0);
    r.nop();
    JAL(rg_group_width, r.nop());
  BLOCK(0x801164E4, 10)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);                   // w / 2 toward zero
    r.li(v1, centre_x);
    r.subu(s6, v1, v0);
    r.addiu(v0, s5, '0');
    r.lui(v1, hi(count_digit));
    r.sh(v0, lo(count_digit), v1);
  BLOCK(0x8011650C, 9)                  // a pass: the picture's parts, second first
    BUFFER_OFFSET(2, s1)
    r.addiu(a1, a1, sprite_size);
    JAL(rg_ot_link, r.addiu(a0, a0, entry_menus));
  BLOCK(0x80116530, 9)
    BUFFER_OFFSET(1, s2)
    r.addiu(a1, a1, mode_size);
    JAL(rg_ot_link, r.addiu(a0, a0, entry_menus));
  BLOCK(0x80116554, 8)
    BUFFER_OFFSET(2, s1)
    JAL(rg_ot_link, r.addiu(a0, a0, entry_menus));
  BLOCK(0x80116574, 8)
    BUFFER_OFFSET(1, s2)
    JAL(rg_ot_link, r.addiu(a0, a0, entry_menus));
  BLOCK(0x80116594, 3)                  // the texts, the character's picture
    r.lui(a0, hi(gv_ending_text));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_ending_text)));
  BLOCK(0x801165A0, 3)
    r.lui(a0, hi(gv_ending_count_text));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_ending_count_text)));
  BLOCK(0x801165AC, 7)
    r.lw(a0, ot2d, gp);
    r.sll(a1, s6, 16);
    r.sra(a1, a1, 16);
    r.lh(a3, region_player_rec::mode, s0);
    r.li(a2, picture_y);
    JAL(rg_group_draw, r.addiu(a0, a0, entry_menus));
  BLOCK(0x801165C8, 2)                  // the ending frame
    JAL(rg_frame_end, r.li(a0, 1));
  BLOCK(0x801165D0, 3)
    r.lw(a0, ot3d_a, gp);
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x801165DC, 3)
    r.lw(a0, ot3d_b, gp);
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x801165E8, 13)
    r.lhu(v0, scene, gp);
    r.move(a0, s0);
    r.andi(v0, v0, 0xFFFF & ~cleared_bits);
    r.sh(v0, scene, gp);
    r.lhu(v0, frames, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, frames, gp);
    r.lhu(v0, screen_count, gp);
    r.nop();
    r.addiu(v0, v0, 1);
    JAL(rg_anim_step, r.sh(v0, screen_count, gp));
  BLOCK(0x8011661C, 2)
    JAL(rg_effect_step, r.nop());
  BLOCK(0x80116624, 2)
    JAL(rg_vib_update, r.nop());
  BLOCK(0x8011662C, 2)
    JAL(rg_timed_events, r.nop());
  BLOCK(0x80116634, 2)
    JAL(rg_camera_orbit, r.nop());
  BLOCK(0x8011663C, 3)
    r.li(a0, 1);
    JAL(rg_scene_pass, r.li(a1, view_mode));
  BLOCK(0x80116648, 2)
    JAL(rg_empty_c, r.li(a0, 1));
  BLOCK(0x80116650, 2)
    JAL(rg_hud_draw, r.li(a0, 1));
  BLOCK(0x80116658, 5)
    r.lw(a0, ot2d, gp);
    r.lw(a1, ot3d_a, gp);
    r.addiu(a0, a0, entry_views);
    JAL(rg_ot_link_chain, r.addiu(a2, a1, ot3d_linked_last));
  BLOCK(0x8011666C, 5)                  // the event sounds fade from pass 1560
    r.sll(v0, s3, 16);
    r.sra(v0, v0, 16);
    r.li(v1, fade_pass);
    BNE(v0, v1, 0x80116688, r.nop());
  BLOCK(0x80116680, 2)
    JAL(rg_event_set_step, r.li(a0, static_cast<uint32_t>(fade_step)));
  BLOCK(0x80116688, 5)                  // Start ends it
    r.lw(v0, pressed, gp);
    r.nop();
    r.andi(v0, v0, btn_start);
    BNE(v0, zero, 0x801166B4, r.nop());
  BLOCK(0x8011669C, 6)
    r.addiu(s3, s3, 1);
    r.sll(s3, s3, 16);
    r.sra(s3, s3, 16);
    r.slti(v0, s3, passes);
    BNE(v0, zero, 0x8011650C, r.nop());
  BLOCK(0x801166B4, 2)                  // the end: drawing over before the frame goes
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x801166BC, 2)
    JAL(rg_event_slots_stop, r.nop());
  BLOCK(0x801166C4, 2)
    JAL(rg_sound_stop_all, r.nop());
  BLOCK(0x801166CC, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x801166D4, 10)
    r.restore(72, s0, s1, s2, s3, s4, s5, s6, ra);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END
