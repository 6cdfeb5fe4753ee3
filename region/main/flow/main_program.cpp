// The region program's main routine (guest 0x801138B8), entered by the start code's jump with
// gp = 0x80135888 and ra = the launching program's return address; returns v0 = 0.
//
// Start-up, in this order:
//   the libraries (interrupt callbacks, GPU reset and debug level 0, the 60 Hz video mode,
//   GTE, heap, CD-ROM); gv_frame_flags := 0 and the vertical-blank callback 0x801136D4 in,
//   the one it replaces kept in gv_prev_vsync_cb; both gv_pad_actuators records {1, 64, 0, 0,
//   0, 0}, the receive buffers and bytes 2-3 of each record handed to the controller library,
//   the exchange started, the kernel's automatic acknowledgement of controller interrupts off;
//   gv_pad_state := 0; the display environments (buffer 0 shows VRAM y 0, buffer 1 y 256) and
//   drawing environments (at y 264 and y 8, inside the other buffer's shown area, background
//   clear off); gv_buffer := 0 and every ordering table of both buffers emptied;
//   the loading screen: VRAM black, the loading file's two images uploaded (at (512, 0) and
//   (512, 256), colour tables at (512, 510) and (512, 511)), the file freed once the GPU has
//   drawn them, three draw-mode primitives built on the frame and, per buffer, its drawing
//   environment applied and its sprites drawn at once (buffer 1 with the third one); then
//   gv_load_blink := 0, gv_frame_flags := 8 (the callback alternates the two drawings) and
//   the display on;
//   the font's page 5 and colour table 0x783C, and per buffer its drawing-environment packet
//   and the split-screen packets: left and right drawing areas (x, y, w / 2, h) and
//   (x + w / 2, y, w / 2, h), left and right offsets (ox - 80, oy) and (ox + 80, oy);
//   the saved values' defaults, then launch_rec (below); the sound driver and its settings;
//   the image file: each entry whose offset differs from the next uploaded at the positions
//   it names and, for entries 0..35, recorded in gv_image_table with gv_image_page_bits ORed
//   into its page; the file freed once drawn; the sound header file (kept in gv_seq_file) and
//   the sample file: bank 0 at sound-RAM 0x1010 and bank 1 right after its samples, each
//   registration repeated until taken and its transfer waited for; 16 voices, bank 0 at full
//   volume, gv_frame_flags bit 1 (the sequencer ticks), the music state cleared;
//   the common data file (never freed) and its three sub-blocks, the stick tables (48, 64),
//   reverb depth 20; characters 0 and 1 for records 0 and 1, loaded into both slots;
//   gv_p1_char 0, gv_p2_char 1, gv_cpu_profile_index and gv_title_flag 0, the loading display
//   stopped and the display off.
//
// launch_rec (the scratchpad's first 130 bytes): its flags give the low half of gv_options
// at every start. When the 64 halfwords from +0x02 sum to 0 and the tag is gv_launch_tag,
// gv_param30, both lists, gv_param16, gv_param18 and the high half of gv_options come from
// the block; otherwise gv_options is the flags, with 0x10000 when flags bit 1 is set. A block
// whose values the game cannot use - gv_param30 outside 1..20, a character above 19 among
// its entries in use, or fewer than four different characters there (the attract draw's
// worst case) - counts as damaged, so that the draw ends and no selection divides by 0.
//
// The attract loop: tune 1 unless it plays, then the attract run (the match controller with
// 0x6000). A run that ended by itself (0) draws two new characters, different from each
// other and from both of the run's, out of the first gv_param30 entries of
// gv_unlocked_chars; a positive code plays sound 3, stops the event sounds and clears the
// screen, then 0x100 opens the title menu and 0x400 restores the saved values' defaults; a
// negative code ends the program. The title's choices: 0 the series (its result 0 goes back
// to the attract loop), 1 the two-player match (only with a controller ready on port 2), 2
// the challenge mode, 3 the demonstration (slot 0 first given gv_p1_char when it holds no
// entry below 40); the title comes back after each, with its argument 1 after the
// demonstration; any other choice goes back to the attract loop.
//
// The shut-down: VRAM black, the music stopped, 30 frames, every voice silenced,
// gv_frame_flags := 0, both banks released, the driver stopped, the header file freed, 10
// frames, the previous callback back, launch_rec written anew (flags, tag, values, the
// checksum), the root-counter interrupts off, the GPU reset, the controllers and the
// interrupt callbacks stopped.
//
// An image the loader refuses (v0 = 1: not a TIM) leaves its gv_image_table entry as it was.
//
// Frame 120: the fifth argument at sp + 16, the draw-mode primitives at sp + 24, 36 and 48,
// a rect_rec at sp + 64 and an offset at sp + 72 for the split-screen packets, s0-s7 at
// sp + 80..108, fp +112, ra +116.
#include "psx_routine.h"
#include "guest/region/console.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/gte.h"
#include "guest/region/hit_meter.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/ports.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t frame_mode_a = 24, frame_mode_b = 36, frame_mode_c = 48, frame_rect = 64, frame_offset = 72;
constexpr int16_t rect_x = 0, rect_y = 2, rect_w = 4, rect_h = 6;
constexpr int16_t image_uv_tl = 8, image_uv_tr = 10, image_uv_bl = 12, image_uv_br = 14;
constexpr uint32_t act_buf1 = gv_pad_actuators + pad_act_levels;
constexpr uint32_t act_buf2 = gv_pad_actuators + pad_actuators_size + pad_act_levels;
constexpr uint32_t record0_char = gv_region_players + region_player_rec::mode;
constexpr uint32_t record1_char = record0_char + region_player_size;
static_assert(hi(record0_char) == hi(record1_char), "both characters are reached from one lui");
constexpr uint16_t font_tpage_value = 5, font_clut_value = 0x783C;
constexpr uint32_t gpu_reset_full = 3;

// Guest memory read by the checks below (the cycles handed over first).
PSX_INLINE uint32_t peek16(Cpu& r, uint32_t addr) {
    r.hand_over();
    psx_flush_cycles();
    return r.ctx->read16(addr);
}

// The values of a block that passed its checksum and tag (launch_rec at s0) that the game
// cannot use: an entry count outside 1..20, a character above 19 among the entries in use, or
// fewer than four different characters there.
PSX_INLINE bool launch_values_unusable(Cpu& r) {
    const uint32_t block = r.get(s0);
    const uint32_t count = peek16(r, block + launch_rec::param30);
    if (count < 1 || count > saved_chars) return true;
    uint32_t seen = 0, different = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t c = peek16(r, block + launch_rec::chars + launch_rec::pair_size * i);
        if (c >= roster_size) return true;
        if (!(seen & (1u << c))) ++different;
        seen |= 1u << c;
    }
    return different < draw_min_chars;
}

// The image loader's result: 1 when the entry was no TIM image and nothing was uploaded.
PSX_INLINE bool image_refused(const Cpu& r) { return r.get(v0) != 0; }
}  // namespace

// From B: the bank whose samples and header are entry W / 4 of the sample file (s0) and of
// gv_seq_file, registered at sound-RAM address s1 until the driver takes it (its id, s16, in
// BANK), then its transfer waited for. 16 instructions.
#define BANK_REGISTER(B, W, BANK)                                                         \
  BLOCK((B), 8)                                                                           \
    r.lw(a0, (W), s0);                                                                    \
    r.lw(a1, gp_rel(gv_seq_file), gp);                                                    \
    r.nop();                                                                              \
    r.lw(v0, (W), a1);                                                                    \
    r.addu(a0, s0, a0);                                                                   \
    r.addu(a1, a1, v0);                                                                   \
    JAL(rg_snd_bank_register, r.move(a2, s1));                                            \
  BLOCK((B) + 0x20, 4)                                                                    \
    r.sll(v0, v0, 16);                                                                    \
    r.sra(v0, v0, 16);                                                                    \
    BLTZ(v0, (B), r.sh(v0, gp_rel(BANK), gp));              /* refused: again */          \
  BLOCK((B) + 0x30, 2)                                                                    \
    JAL(rg_snd_bank_busy, r.nop());                                                       \
  BLOCK((B) + 0x38, 2)                                                                    \
    BNE(v0, zero, (B) + 0x30, r.nop());                     /* until the samples are in */

// From B: a draw-mode primitive on the frame at sp + AT for texture page PAGE, drawing into
// the displayed area and dither both off, no texture window. 6 instructions.
#define SPLASH_MODE(B, AT, PAGE)                                                          \
  BLOCK((B), 6)                                                                           \
    r.sw(zero, 16, sp);                                   /* no texture window */         \
    r.addiu(a0, sp, (AT));                                                                \
    r.move(a1, zero);                                                                     \
    r.move(a2, zero);                                                                     \
    JAL(rg_draw_mode_packet, r.li(a3, (PAGE)));

// From B, with a0 = hi(gv_char_file_name): archive entry E (a register) into the character
// slot whose gv_loaded_char halfword is SLOT and into the file block DEST. 7 instructions.
#define CHAR_LOAD(B, SLOT, E, DEST)                                                       \
  BLOCK((B), 7)                                                                           \
    r.sh(E, gp_rel(SLOT), gp);                                                            \
    r.addiu(a0, a0, lo(gv_char_file_name));                                               \
    r.sb(zero, 0, a0);                                    /* an archive entry's name */    \
    r.sb(E, 1, a0);                                                                       \
    r.lui(a1, hi(DEST));                                                                  \
    JAL(rg_load_file, r.addiu(a1, a1, lo(DEST)));

PSX_ROUTINE(801138B8)
  BLOCK(0x801138B8, 13)
    r.addiu(sp, sp, -120);
    r.save(80, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JAL(rg_empty_routine, r.nop());
  BLOCK(0x801138EC, 2)  // the libraries: interrupt callbacks, GPU, video mode, GTE, heap, CD-ROM
    JAL(rg_intr_start_front, r.nop());
  BLOCK(0x801138F4, 2)
    JAL(rg_gpu_reset, r.move(a0, zero));
  BLOCK(0x801138FC, 2)
    JAL(rg_gpu_set_debug, r.move(a0, zero));
  BLOCK(0x80113904, 2)
    JAL(rg_set_video_mode, r.move(a0, zero));               // 60 Hz
  BLOCK(0x8011390C, 2)
    JAL(rg_gte_start, r.nop());
  BLOCK(0x80113914, 2)
    JAL(rg_heap_init, r.nop());
  BLOCK(0x8011391C, 2)
    JAL(rg_cd_access_start, r.nop());
  BLOCK(0x80113924, 4)  // the vertical-blank callback in, the one it replaces kept for the exit
    r.sh(zero, gp_rel(gv_frame_flags), gp);
    r.lui(a0, hi(rg_vsync_callback));
    JAL(rg_set_vsync4_front, r.addiu(a0, a0, lo(rg_vsync_callback)));
  BLOCK(0x80113934, 6)  // both actuator records {1, 64, 0, 0, 0, 0}
    r.sw(v0, gp_rel(gv_prev_vsync_cb), gp);
    r.lui(v1, hi(gv_pad_actuators));
    r.addiu(v1, v1, lo(gv_pad_actuators));
    r.li(a0, pad_act_byte0);
    r.li(a1, pad_act_byte1);
    r.move(v0, zero);                                       // port
  BLOCK(0x8011394C, 10)
    r.sb(a0, 0, v1);
    r.sb(a1, 1, v1);
    r.sb(zero, 2, v1);
    r.sb(zero, 3, v1);
    r.sb(zero, 4, v1);
    r.sb(zero, 5, v1);
    r.addiu(v0, v0, 1);
    r.slti(a2, v0, 2);
    BNE(a2, zero, 0x8011394C, r.addiu(v1, v1, pad_actuators_size));
  BLOCK(0x80113974, 4)  // the receive buffers, then bytes 2 and 3 of each record as its port's actuator buffer
    r.lui(a0, hi(gv_region_pad_buf));
    r.addiu(a0, a0, lo(gv_region_pad_buf));
    JAL(rg_port_register, r.addiu(a1, a0, region_pad_buf_size));
  BLOCK(0x80113984, 5)
    r.move(a0, zero);
    r.lui(a1, hi(act_buf1));
    r.addiu(a1, a1, lo(act_buf1));
    JAL(rg_port_set_act_buf, r.li(a2, pad_act_level_count));
  BLOCK(0x80113998, 5)
    r.li(a0, port_code_2);
    r.lui(a1, hi(act_buf2));
    r.addiu(a1, a1, lo(act_buf2));
    JAL(rg_port_set_act_buf, r.li(a2, pad_act_level_count));
  BLOCK(0x801139AC, 2)
    JAL(rg_port_start, r.nop());
  BLOCK(0x801139B4, 2)
    JAL(rg_bios_b5b, r.move(a0, zero));                     // no automatic acknowledgement
  BLOCK(0x801139BC, 10)  // the display environments: buffer 0 shows y 0, buffer 1 y 256
    r.sh(zero, gp_rel(gv_pad_state + 2), gp);
    r.sh(zero, gp_rel(gv_pad_state), gp);
    r.li(s1, screen_h);
    r.sw(s1, 16, sp);
    r.lui(a0, hi(gv_region_envs));
    r.addiu(a0, a0, lo(gv_region_envs));
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(rg_disp_env_default, r.li(a3, screen_w));
  BLOCK(0x801139E4, 7)
    r.sw(s1, 16, sp);
    r.lui(a0, hi(gv_region_envs + disp_env_rec::size));
    r.addiu(a0, a0, lo(gv_region_envs + disp_env_rec::size));
    r.move(a1, zero);
    r.li(a2, disp_y1);
    JAL(rg_disp_env_default, r.li(a3, screen_w));
  BLOCK(0x80113A00, 9)  // the drawing environments, each inside the other buffer's displayed area
    r.li(s1, draw_h);
    r.sw(s1, 16, sp);
    r.lui(s2, hi(gv_region_draw_envs));
    r.addiu(s2, s2, lo(gv_region_draw_envs));
    r.move(a0, s2);
    r.move(a1, zero);
    r.li(a2, draw_y0);
    JAL(rg_draw_env_default, r.li(a3, screen_w));
  BLOCK(0x80113A24, 6)
    r.sw(s1, 16, sp);
    r.addiu(a0, s2, draw_env_rec::size);
    r.move(a1, zero);
    r.li(a2, draw_y1);
    JAL(rg_draw_env_default, r.li(a3, screen_w));
  BLOCK(0x80113A3C, 8)  // no buffer is cleared when applied; every ordering table emptied
    r.sb(zero, draw_env_rec::size + draw_env_rec::clear, s2);
    r.sb(zero, draw_env_rec::clear, s2);
    r.sh(zero, gp_rel(gv_buffer), gp);
    r.move(s3, zero);                                       // buffer
    r.lui(s4, hi(gv_ot2d_tables));
    r.addiu(s4, s4, lo(gv_ot2d_tables));
    r.lui(s5, hi(gv_ot3d_tables));
    r.addiu(s5, s5, lo(gv_ot3d_tables));
  BLOCK(0x80113A5C, 3)
    r.move(a0, s4);
    JAL(rg_ot_clear, r.li(a1, ot2d_entries));
  BLOCK(0x80113A68, 3)
    r.move(a0, s5);
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x80113A74, 3)
    r.addiu(a0, s5, ot3d_size);
    JAL(rg_ot_clear, r.li(a1, ot3d_entries));
  BLOCK(0x80113A80, 5)
    r.addiu(s3, s3, 1);
    r.addiu(s4, s4, ot2d_size);
    r.slti(v0, s3, 2);
    BNE(v0, zero, 0x80113A5C, r.addiu(s5, s5, ot3d_pair_size));
  BLOCK(0x80113A94, 2)  // the loading screen: VRAM black, its two images in, the file freed once drawn
    JAL(rg_clear_vram, r.nop());
  BLOCK(0x80113A9C, 4)
    r.lui(a0, hi(txt_file_splash));
    r.addiu(a0, a0, lo(txt_file_splash));
    JAL(rg_load_file, r.move(a1, zero));
  BLOCK(0x80113AAC, 10)
    r.move(s0, v0);                                         // the file
    r.lw(a0, 0, s0);
    r.li(s1, splash_x);
    r.li(v0, splash_clut_y0);
    r.sw(v0, 16, sp);
    r.addu(a0, s0, a0);
    r.move(a1, s1);
    r.move(a2, zero);
    JAL(rg_tim_upload, r.move(a3, s1));
  BLOCK(0x80113AD4, 8)
    r.lw(a0, 4, s0);
    r.li(v0, splash_clut_y1);
    r.sw(v0, 16, sp);
    r.addu(a0, s0, a0);
    r.move(a1, s1);
    r.li(a2, splash_y1);
    JAL(rg_tim_upload, r.move(a3, s1));
  BLOCK(0x80113AF4, 2)
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x80113AFC, 2)
    JAL(rg_heap_free, r.move(a0, s0));
  SPLASH_MODE(0x80113B04, frame_mode_a, splash_page_a)  // the three draw-mode primitives of the loading screen
  SPLASH_MODE(0x80113B1C, frame_mode_b, splash_page_b)
  SPLASH_MODE(0x80113B34, frame_mode_c, splash_page_c)
  BLOCK(0x80113B4C, 3)
    r.move(s3, zero);                                       // buffer
    r.lui(s4, hi(gv_splash_prims));
    r.addiu(s4, s4, lo(gv_splash_prims));
  BLOCK(0x80113B58, 2)  // per buffer: its drawing environment, then its sprites drawn at once
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80113B60, 2)
    JAL(rg_draw_env_apply, r.move(a0, s2));
  BLOCK(0x80113B68, 2)
    JAL(rg_gpu_draw_packet, r.addiu(a0, sp, frame_mode_a));
  BLOCK(0x80113B70, 2)
    JAL(rg_gpu_draw_packet, r.move(a0, s4));
  BLOCK(0x80113B78, 2)
    JAL(rg_gpu_draw_packet, r.addiu(a0, sp, frame_mode_b));
  BLOCK(0x80113B80, 2)
    JAL(rg_gpu_draw_packet, r.addiu(a0, s4, splash_prim_size));
  BLOCK(0x80113B88, 2)
    BEQ(s3, zero, 0x80113BA0, r.nop());
  BLOCK(0x80113B90, 2)  // buffer 1 only: the third sprite
    JAL(rg_gpu_draw_packet, r.addiu(a0, sp, frame_mode_c));
  BLOCK(0x80113B98, 2)
    JAL(rg_gpu_draw_packet, r.addiu(a0, s4, 2 * splash_prim_size));
  BLOCK(0x80113BA0, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, 2);
    BNE(v0, zero, 0x80113B58, r.addiu(s2, s2, draw_env_rec::size));
  BLOCK(0x80113BB0, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80113BB8, 5)  // from here the callback alternates the two drawings
    r.sh(zero, gp_rel(gv_load_blink), gp);
    r.li(v0, frame_flag::blink);
    r.sh(v0, gp_rel(gv_frame_flags), gp);
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80113BCC, 2)
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x80113BD4, 13)  // the font's page and colour table, then per buffer its packets
    r.li(v0, font_tpage_value);
    r.sh(v0, gp_rel(gv_font_tpage), gp);
    r.li(v0, font_clut_value);
    r.sh(v0, gp_rel(gv_font_clut), gp);
    r.move(s3, zero);                                       // buffer
    r.lui(s2, hi(gv_region_draw_envs));
    r.addiu(s2, s2, lo(gv_region_draw_envs));
    r.lui(s4, hi(gv_env_packet));
    r.addiu(s4, s4, lo(gv_env_packet));
    r.lui(s5, hi(gv_half_area));
    r.addiu(s5, s5, lo(gv_half_area));
    r.lui(s6, hi(gv_half_offset));
    r.addiu(s6, s6, lo(gv_half_offset));
  BLOCK(0x80113C08, 3)
    r.move(a0, s4);
    JAL(rg_env_packet_buffer, r.move(a1, s2));
  BLOCK(0x80113C14, 14)  // left half: (x, y, w / 2, h)
    r.lhu(v0, draw_env_rec::clip + rect_x, s2);
    r.lhu(v1, draw_env_rec::clip + rect_y, s2);
    r.lh(a0, draw_env_rec::clip + rect_w, s2);
    r.lhu(a1, draw_env_rec::clip + rect_h, s2);
    r.sh(v0, frame_rect + rect_x, sp);
    r.sh(v1, frame_rect + rect_y, sp);
    r.srl(v0, a0, 31);
    r.addu(v0, a0, v0);
    r.sra(s7, v0, 1);                                       // w / 2, toward zero
    r.sh(s7, frame_rect + rect_w, sp);
    r.sh(a1, frame_rect + rect_h, sp);
    r.move(a0, s5);
    JAL(rg_area_packet, r.addiu(a1, sp, frame_rect));
  BLOCK(0x80113C4C, 7)  // right half from x + w / 2
    r.lhu(v0, draw_env_rec::clip + rect_x, s2);
    r.nop();
    r.addu(v0, v0, s7);
    r.sh(v0, frame_rect + rect_x, sp);
    r.addiu(a0, s5, half_packet_size);
    JAL(rg_area_packet, r.addiu(a1, sp, frame_rect));
  BLOCK(0x80113C68, 8)
    r.lhu(v0, draw_env_rec::offset, s2);
    r.lhu(v1, draw_env_rec::offset + 2, s2);
    r.addiu(v0, v0, -half_offset_shift);
    r.sh(v0, frame_offset, sp);
    r.sh(v1, frame_offset + 2, sp);
    r.move(a0, s6);
    JAL(rg_offset_packet, r.addiu(a1, sp, frame_offset));
  BLOCK(0x80113C88, 7)
    r.lhu(v0, draw_env_rec::offset, s2);
    r.nop();
    r.addiu(v0, v0, half_offset_shift);
    r.sh(v0, frame_offset, sp);
    r.addiu(a0, s6, half_packet_size);
    JAL(rg_offset_packet, r.addiu(a1, sp, frame_offset));
  BLOCK(0x80113CA4, 7)
    r.addiu(s3, s3, 1);
    r.addiu(s2, s2, draw_env_rec::size);
    r.addiu(s4, s4, env_packet_size);
    r.addiu(s5, s5, half_pair_size);
    r.slti(v0, s3, 2);
    BNE(v0, zero, 0x80113C08, r.addiu(s6, s6, half_pair_size));
  BLOCK(0x80113CC0, 2)  // the defaults, then what launch_rec brings
    JAL(rg_saved_defaults, r.nop());
  BLOCK(0x80113CC8, 5)  // the 64 halfwords from +0x02 must sum to 0
    r.lui(s0, hi(launch_block));
    r.lhu(s1, launch_rec::flags, s0);                      // options
    r.move(v1, zero);
    r.addiu(a0, s0, launch_rec::summed);
    r.addiu(a1, s0, launch_rec::size);
  BLOCK(0x80113CDC, 5)
    r.lhu(v0, 0, a0);
    r.addiu(a0, a0, 2);
    r.sltu(a2, a0, a1);
    BNE(a2, zero, 0x80113CDC, r.addu(v1, v1, v0));
  BLOCK(0x80113CF0, 3)
    r.andi(v1, v1, 0xFFFF);
    BNE(v1, zero, 0x80113D7C, r.addiu(a0, s0, launch_rec::tag));
  BLOCK(0x80113CFC, 4)  // and the tag must be the program's own
    r.lui(a1, hi(gv_launch_tag));
    r.addiu(a1, a1, lo(gv_launch_tag));
    JAL(rg_str_compare_n, r.li(a2, launch_rec::tag_bytes));
  BLOCK(0x80113D0C, 2)
    BNE(v0, zero, 0x80113D7C, r.nop());
  BLOCK(0x80113D14, 8)  // a valid block: its saved values replace the defaults
    if (launch_values_unusable(r)) GOTO_BLOCK(0x80113D7C);
    r.lhu(v0, launch_rec::param30, s0);
    r.move(v1, zero);                                       // i
    r.sh(v0, gp_rel(gv_param30), gp);
    r.move(a0, s0);
    r.lui(a1, hi(gv_unlocked_chars));
    r.addiu(a1, a1, lo(gv_unlocked_chars));
    r.lui(a2, hi(gv_best_ko));
    r.addiu(a2, a2, lo(gv_best_ko));
  BLOCK(0x80113D34, 10)
    r.lhu(v0, launch_rec::chars, a0);
    r.lhu(a3, launch_rec::best_ko, a0);
    r.addiu(a0, a0, launch_rec::pair_size);
    r.sh(v0, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(a3, 0, a2);
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, saved_chars);
    BNE(v0, zero, 0x80113D34, r.addiu(a2, a2, 2));
  BLOCK(0x80113D5C, 8)
    r.lhu(v0, launch_rec::param16, s0);
    r.lhu(v1, launch_rec::param18, s0);
    r.lhu(a0, launch_rec::values, s0);
    r.sh(v0, gp_rel(gv_param16), gp);
    r.sh(v1, gp_rel(gv_param18), gp);
    r.sll(a0, a0, 16);
    J(0x80113D90, r.or_(s1, s1, a0));
  BLOCK(0x80113D7C, 3)  // damaged or another program's: the flags alone, bit 1 also giving 0x10000
    r.andi(v0, s1, launch_foreign_stereo);
    BEQ(v0, zero, 0x80113D90, r.nop());
  BLOCK(0x80113D88, 2)
    r.lui(v0, launch_foreign_option >> 16);
    r.or_(s1, s1, v0);
  BLOCK(0x80113D90, 3)
    r.sw(s1, gp_rel(gv_options), gp);
    JAL(rg_sound_apply_output, r.nop());
  BLOCK(0x80113D9C, 2)  // the sound driver with its settings
    JAL(rg_snd_start, r.nop());
  BLOCK(0x80113DA4, 2)
    JAL(rg_snd_tick_rate, r.move(a0, zero));                // 60 ticks a second
  BLOCK(0x80113DAC, 2)
    JAL(rg_snd_set_mono, r.move(a0, zero));
  BLOCK(0x80113DB4, 3)
    r.li(a0, snd_master);
    JAL(rg_snd_master_volume, r.li(a1, snd_master));
  BLOCK(0x80113DC0, 2)
    JAL(rg_snd_reverb_type, r.li(a0, snd_reverb));
  BLOCK(0x80113DC8, 3)
    r.move(a0, zero);
    JAL(rg_snd_reverb_depth, r.move(a1, zero));
  BLOCK(0x80113DD4, 2)
    JAL(rg_snd_reverb_delay, r.move(a0, zero));
  BLOCK(0x80113DDC, 2)
    JAL(rg_snd_reverb_feedback, r.move(a0, zero));
  BLOCK(0x80113DE4, 4)  // the image file: each non-empty entry uploaded, the first 36 recorded
    r.lui(a0, hi(txt_file_images));
    r.addiu(a0, a0, lo(txt_file_images));
    JAL(rg_load_file, r.move(a1, zero));
  BLOCK(0x80113DF4, 5)
    r.move(s0, v0);                                         // the file
    r.lw(v0, 0, s0);
    r.nop();
    BGEZ(v0, 0x80113E0C, r.move(v1, v0));
  BLOCK(0x80113E08, 1)
    r.addiu(v1, v0, 3);
  BLOCK(0x80113E0C, 3)
    r.sra(s2, v1, 2);                                       // entries: word 0 / 4
    BLEZ(s2, 0x80113ED0, r.move(s1, zero));
  BLOCK(0x80113E18, 7)
    r.sll(v0, s1, 2);
    r.addu(s3, s0, v0);
    r.lw(v0, 0, s3);
    r.lw(v1, 4, s3);
    r.nop();
    BEQ(v0, v1, 0x80113EC0, r.li(v1, -1));                 // an empty entry
  BLOCK(0x80113E34, 6)  // at the positions the image names
    r.sw(v1, 16, sp);
    r.addu(a0, s0, v0);
    r.move(a1, v1);
    r.move(a2, v1);
    JAL(rg_tim_upload, r.move(a3, v1));
  BLOCK(0x80113E4C, 3)
    if (image_refused(r)) GOTO_BLOCK(0x80113EC0);
    r.slti(v0, s1, image_entries);
    BEQ(v0, zero, 0x80113EC0, r.sll(v1, s1, 4));
  BLOCK(0x80113E58, 26)  // gv_image_table entry i from the upload's results
    r.lui(a0, hi(gv_image_table));
    r.addiu(a0, a0, lo(gv_image_table));
    r.addu(a0, a0, v1);
    r.sll(v0, s1, 1);
    r.lui(a1, hi(gv_image_page_bits));
    r.addu(a1, a1, v0);
    r.lhu(a1, lo(gv_image_page_bits), a1);
    r.lhu(v0, gp_rel(tim_result::tpage), gp);
    r.nop();
    r.or_(v0, v0, a1);
    r.sh(v0, image_rec::tpage, a0);
    r.lhu(v0, gp_rel(tim_result::clut_word), gp);
    r.lhu(v1, gp_rel(tim_result::image_w), gp);
    r.sh(v0, image_rec::clut, a0);
    r.sh(v1, image_rec::w, a0);
    r.lhu(v0, gp_rel(tim_result::image_h), gp);
    r.lhu(v1, gp_rel(tim_result::uv_tl), gp);
    r.sh(v0, image_rec::h, a0);
    r.sh(v1, image_uv_tl, a0);
    r.lhu(v0, gp_rel(tim_result::uv_tr), gp);
    r.lhu(v1, gp_rel(tim_result::uv_bl), gp);
    r.sh(v0, image_uv_tr, a0);
    r.sh(v1, image_uv_bl, a0);
    r.lhu(v0, gp_rel(tim_result::uv_br), gp);
    r.nop();
    r.sh(v0, image_uv_br, a0);
  BLOCK(0x80113EC0, 4)
    r.addiu(s1, s1, 1);
    r.slt(v0, s1, s2);
    BNE(v0, zero, 0x80113E18, r.nop());
  BLOCK(0x80113ED0, 2)  // freed once the uploads are drawn
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x80113ED8, 2)
    JAL(rg_heap_free, r.move(a0, s0));
  BLOCK(0x80113EE0, 4)  // the sound header file, kept, and the sample file
    r.lui(a0, hi(txt_file_seq));
    r.addiu(a0, a0, lo(txt_file_seq));
    JAL(rg_load_file, r.move(a1, zero));
  BLOCK(0x80113EF0, 5)
    r.sw(v0, gp_rel(gv_seq_file), gp);
    r.lui(a0, hi(txt_file_samples));
    r.addiu(a0, a0, lo(txt_file_samples));
    JAL(rg_load_file, r.move(a1, zero));
  BLOCK(0x80113F04, 2)
    r.move(s0, v0);                                         // the sample file
    r.li(s1, sample_ram_base);                              // sound-RAM address
  BANK_REGISTER(0x80113F0C, 0, gv_se_bank)                // bank 0, the sound effects
  BLOCK(0x80113F4C, 5)  // bank 1, the music, right after bank 0's samples
    r.lw(v0, 4, s0);
    r.lw(v1, 0, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.addu(s1, s1, v0);
  BANK_REGISTER(0x80113F60, 4, gv_music_bank)
  BLOCK(0x80113FA0, 2)
    JAL(rg_heap_free, r.move(a0, s0));
  BLOCK(0x80113FA8, 2)  // sound settings; the sequencer ticks from the next vertical blank
    JAL(rg_snd_set_voice_limit, r.li(a0, snd_voices));
  BLOCK(0x80113FB0, 3)
    r.lh(a0, gp_rel(gv_se_bank), gp);
    JAL(rg_snd_bank_volume, r.li(a1, snd_bank_full));
  BLOCK(0x80113FBC, 2)
    JAL(rg_sound_apply_output, r.nop());
  BLOCK(0x80113FC4, 5)
    r.lhu(v0, gp_rel(gv_frame_flags), gp);
    r.nop();
    r.ori(v0, v0, frame_flag::music);
    JAL(rg_music_reset, r.sh(v0, gp_rel(gv_frame_flags), gp));
  BLOCK(0x80113FD8, 4)  // the common data file and its three sub-blocks, never freed
    r.lui(a0, hi(txt_file_common));
    r.addiu(a0, a0, lo(txt_file_common));
    JAL(rg_load_file, r.move(a1, zero));
  BLOCK(0x80113FE8, 16)
    r.sw(v0, gp_rel(gv_common_data), gp);
    r.li(v1, loaded_none);
    r.sh(v1, gp_rel(gv_loaded_char + 2), gp);
    r.sh(v1, gp_rel(gv_loaded_char), gp);
    r.lw(v1, 0, v0);
    r.lw(a0, 4, v0);
    r.lw(a1, 8, v0);
    r.addu(v1, v0, v1);
    r.addu(a0, v0, a0);
    r.addu(a1, v0, a1);
    r.sw(v1, gp_rel(gv_anim_block), gp);
    r.sw(a0, gp_rel(gv_anim_table), gp);
    r.sw(a1, gp_rel(gv_model_block), gp);
    r.li(a0, stick_dead_zone);
    JAL(rg_stick_tables, r.li(a1, stick_half_range));
  BLOCK(0x80114028, 3)
    r.li(a0, snd_depth_play);
    JAL(rg_snd_reverb_depth, r.li(a1, snd_depth_play));
  BLOCK(0x80114034, 6)  // character 0 for record 0, loaded into slot 0 unless it holds it
    r.lui(v0, hi(record0_char));
    r.sh(zero, lo(record0_char), v0);
    r.lhu(v0, gp_rel(gv_loaded_char), gp);
    r.nop();
    BEQ(v0, zero, 0x80114068, r.lui(a0, hi(gv_char_file_name)));
  CHAR_LOAD(0x8011404C, gv_loaded_char, zero, gv_char_data)
  BLOCK(0x80114068, 7)  // character 1 for record 1, into slot 1
    r.li(v1, 1);
    r.lui(v0, hi(record1_char));
    r.sh(v1, lo(record1_char), v0);
    r.lhu(v0, gp_rel(gv_loaded_char + 2), gp);
    r.nop();
    BEQ(v0, v1, 0x801140A0, r.lui(a0, hi(gv_char_file_name)));
  CHAR_LOAD(0x80114084, gv_loaded_char + 2, v1, char_file1)
  BLOCK(0x801140A0, 7)  // the end of loading: display off for the attract loop
    r.li(v0, 1);
    r.sh(zero, gp_rel(gv_p1_char), gp);
    r.sh(v0, gp_rel(gv_p2_char), gp);
    r.sh(zero, gp_rel(gv_cpu_profile_index), gp);
    r.sh(zero, gp_rel(gv_title_flag), gp);
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x801140BC, 6)
    r.lhu(v0, gp_rel(gv_frame_flags), gp);
    r.nop();
    r.andi(v0, v0, 0xFFFF & ~frame_flag::blink);
    r.sh(v0, gp_rel(gv_frame_flags), gp);
    JAL(rg_gpu_blank, r.move(a0, zero));
  BLOCK(0x801140D4, 4)  // the attract loop: tune 1 unless it plays, then an attract run
    r.lh(v0, gp_rel(gv_tune), gp);
    r.li(v1, attract_tune);
    BEQ(v0, v1, 0x801140EC, r.nop());
  BLOCK(0x801140E4, 2)
    JAL(rg_music_play, r.li(a0, attract_tune));
  BLOCK(0x801140EC, 2)
    JAL(rg_match, r.li(a0, attract_flags));
  BLOCK(0x801140F4, 4)
    r.sll(v0, v0, 16);
    r.sra(s0, v0, 16);
    BNE(s0, zero, 0x801141B4, r.nop());
  BLOCK(0x80114104, 2)  // the run ended by itself: two new characters
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8011410C, 2)
    JAL(rg_clear_display, r.nop());
  BLOCK(0x80114114, 6)
    r.lui(s1, hi(record0_char));
    r.lh(s2, lo(record0_char), s1);                         // the run's characters
    r.lh(s3, lo(record1_char), s1);
    r.li(s4, -1);                                           // the one drawn first
    r.move(s5, zero);                                       // record
    r.addiu(s6, s1, lo(record0_char));
  BLOCK(0x8011412C, 2)  // an entry of the first gv_param30 of gv_unlocked_chars
    JAL(rg_rand_next, r.nop());
  BLOCK(0x80114134, 5)
    r.andi(v0, v0, draw_mask);
    r.lh(v1, gp_rel(gv_param30), gp);
    r.nop();
    DIV_CHECKED(0x80114140, v0, v1);
  BLOCK(0x80114164, 8)
    r.mfhi(v0);
    r.sll(v0, v0, 1);
    r.lui(at, hi(gv_unlocked_chars));
    r.addu(at, at, v0);
    r.lh(v0, lo(gv_unlocked_chars), at);
    r.nop();
    BEQ(v0, s4, 0x8011412C, r.nop());
  BLOCK(0x80114184, 2)  // none of the run's characters either
    BEQ(v0, s2, 0x8011412C, r.nop());
  BLOCK(0x8011418C, 2)
    BEQ(v0, s3, 0x8011412C, r.nop());
  BLOCK(0x80114194, 6)
    r.sh(v0, 0, s6);
    r.move(s4, v0);
    r.addiu(s5, s5, 1);
    r.slti(v1, s5, 2);
    BNE(v1, zero, 0x8011412C, r.addiu(s6, s6, region_player_size));
  BLOCK(0x801141AC, 2)
    J(0x801140D4, r.nop());
  BLOCK(0x801141B4, 2)
    BLTZ(s0, 0x801142FC, r.nop());
  BLOCK(0x801141BC, 2)  // an exit code of the attract menu
    JAL(rg_sound_play, r.li(a0, sound_menu_open));
  BLOCK(0x801141C4, 2)
    JAL(rg_event_slots_stop, r.nop());
  BLOCK(0x801141CC, 2)
    JAL(rg_gpu_blank, r.move(a0, zero));
  BLOCK(0x801141D4, 2)
    JAL(rg_clear_display, r.nop());
  BLOCK(0x801141DC, 3)
    r.li(v0, code_title);
    BEQ(s0, v0, 0x80114200, r.li(v0, code_defaults));
  BLOCK(0x801141E8, 2)
    BNE(s0, v0, 0x801140D4, r.nop());
  BLOCK(0x801141F0, 2)
    JAL(rg_saved_defaults, r.nop());
  BLOCK(0x801141F8, 2)
    J(0x801140D4, r.nop());
  BLOCK(0x80114200, 2)  // the title menu and the modes it starts
    JAL(rg_menu_choice_reset, r.nop());
  BLOCK(0x80114208, 1)
    r.move(s1, zero);                                       // the menu's argument
  BLOCK(0x8011420C, 2)
    JAL(rg_title_screen, r.move(a0, s1));
  BLOCK(0x80114214, 4)
    r.sll(v0, v0, 16);
    r.sra(s0, v0, 16);
    JAL(rg_gpu_blank, r.move(a0, zero));
  BLOCK(0x80114224, 2)
    JAL(rg_clear_display, r.nop());
  BLOCK(0x8011422C, 2)
    BEQ(s0, zero, 0x8011429C, r.li(v0, title_versus));
  BLOCK(0x80114234, 2)
    BEQ(s0, v0, 0x801142B8, r.li(v0, title_challenge));
  BLOCK(0x8011423C, 2)
    BEQ(s0, v0, 0x801142D8, r.li(v0, title_demo));
  BLOCK(0x80114244, 2)
    BNE(s0, v0, 0x801140D4, r.nop());
  BLOCK(0x8011424C, 5)  // slot 0 holds a roster character for the demonstration
    r.lhu(v0, gp_rel(gv_loaded_char), gp);
    r.nop();
    r.sltiu(v1, v0, char_entries);
    BNE(v1, zero, 0x80114268, r.move(v1, v0));
  BLOCK(0x80114260, 2)
    r.lhu(v1, gp_rel(gv_p1_char), gp);
    r.nop();
  BLOCK(0x80114268, 2)
    BEQ(v0, v1, 0x8011428C, r.lui(a0, hi(gv_char_file_name)));
  CHAR_LOAD(0x80114270, gv_loaded_char, v1, gv_char_data)
  BLOCK(0x8011428C, 2)
    JAL(rg_demo_screen, r.nop());
  BLOCK(0x80114294, 2)
    J(0x801142E4, r.li(s1, 1));
  BLOCK(0x8011429C, 2)
    JAL(rg_series_mode, r.nop());
  BLOCK(0x801142A4, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x801140D4, r.nop());
  BLOCK(0x801142B0, 2)
    J(0x801142E4, r.move(s1, zero));
  BLOCK(0x801142B8, 4)  // only with a controller ready on port 2
    r.lh(v0, gp_rel(gv_pad_state + 2), gp);
    r.li(v1, pad_ready);
    BNE(v0, v1, 0x801140D4, r.nop());
  BLOCK(0x801142C8, 2)
    JAL(rg_versus_mode, r.nop());
  BLOCK(0x801142D0, 2)
    J(0x801142E4, r.move(s1, zero));
  BLOCK(0x801142D8, 2)
    JAL(rg_challenge_mode, r.nop());
  BLOCK(0x801142E0, 1)
    r.move(s1, zero);
  BLOCK(0x801142E4, 2)
    JAL(rg_gpu_blank, r.move(a0, zero));
  BLOCK(0x801142EC, 2)
    JAL(rg_clear_display, r.nop());
  BLOCK(0x801142F4, 2)
    J(0x8011420C, r.nop());
  BLOCK(0x801142FC, 2)  // the shut-down: screen, music, voices, banks, driver, callback, launch_rec
    JAL(rg_clear_vram, r.nop());
  BLOCK(0x80114304, 2)
    JAL(rg_music_play, r.li(a0, -1));
  BLOCK(0x8011430C, 2)
    JAL(rg_frame_sync, r.li(a0, stop_wait_a));
  BLOCK(0x80114314, 2)
    JAL(rg_snd_fx_stop_all, r.li(a0, 1));
  BLOCK(0x8011431C, 4)  // no sequencer tick on released banks
    r.sh(zero, gp_rel(gv_frame_flags), gp);
    r.lh(a0, gp_rel(gv_se_bank), gp);
    JAL(rg_snd_bank_release, r.nop());
  BLOCK(0x8011432C, 3)
    r.lh(a0, gp_rel(gv_music_bank), gp);
    JAL(rg_snd_bank_release, r.nop());
  BLOCK(0x80114338, 2)
    JAL(rg_snd_stop, r.nop());
  BLOCK(0x80114340, 3)
    r.lw(a0, gp_rel(gv_seq_file), gp);
    JAL(rg_heap_free, r.nop());
  BLOCK(0x8011434C, 2)
    JAL(rg_frame_sync, r.li(a0, stop_wait_b));
  BLOCK(0x80114354, 3)
    r.lw(a0, gp_rel(gv_prev_vsync_cb), gp);
    JAL(rg_set_vsync4_front, r.nop());
  BLOCK(0x80114360, 5)  // launch_rec written anew: flags, the checksummed area cleared
    r.lui(s0, hi(launch_block));
    r.lw(v0, gp_rel(gv_options), gp);
    r.addiu(v1, s0, launch_rec::summed);
    r.sh(v0, launch_rec::flags, s0);
    r.addiu(a0, s0, launch_rec::size);
  BLOCK(0x80114374, 4)
    r.addiu(v1, v1, 2);
    r.sltu(v0, v1, a0);
    BNE(v0, zero, 0x80114374, r.sh(zero, -2, v1));
  BLOCK(0x80114384, 5)
    r.addiu(a0, s0, launch_rec::tag);
    r.lui(a1, hi(gv_launch_tag));
    r.addiu(a1, a1, lo(gv_launch_tag));
    JAL(rg_str_copy_n, r.li(a2, launch_rec::tag_bytes));
  BLOCK(0x80114398, 14)
    r.lhu(v0, gp_rel(gv_options) + 2, gp);
    r.lhu(v1, gp_rel(gv_param30), gp);
    r.sh(v0, launch_rec::values, s0);
    r.lhu(v0, gp_rel(gv_param16), gp);
    r.sh(v1, launch_rec::param30, s0);
    r.lhu(v1, gp_rel(gv_param18), gp);
    r.sh(v0, launch_rec::param16, s0);
    r.sh(v1, launch_rec::param18, s0);
    r.move(v1, zero);                                       // i
    r.move(a0, s0);
    r.lui(a1, hi(gv_unlocked_chars));
    r.addiu(a1, a1, lo(gv_unlocked_chars));
    r.lui(a2, hi(gv_best_ko));
    r.addiu(a2, a2, lo(gv_best_ko));
  BLOCK(0x801143D0, 10)
    r.lhu(v0, 0, a1);
    r.lhu(a3, 0, a2);
    r.addiu(a1, a1, 2);
    r.sh(v0, launch_rec::chars, a0);
    r.sh(a3, launch_rec::best_ko, a0);
    r.addiu(a0, a0, launch_rec::pair_size);
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, saved_chars);
    BNE(v0, zero, 0x801143D0, r.addiu(a2, a2, 2));
  BLOCK(0x801143F8, 4)  // the checksum that makes the area sum to 0
    r.sh(zero, launch_rec::checksum, s0);
    r.move(v1, zero);
    r.addiu(a0, s0, launch_rec::summed);
    r.addiu(a1, s0, launch_rec::size);
  BLOCK(0x80114408, 5)
    r.lhu(v0, 0, a0);
    r.addiu(a0, a0, 2);
    r.sltu(a2, a0, a1);
    BNE(a2, zero, 0x80114408, r.addu(v1, v1, v0));
  BLOCK(0x8011441C, 4)
    r.negu(v1, v1);
    r.sh(v1, launch_rec::checksum, s0);
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8011442C, 2)  // root-counter interrupts 0..3 off, the GPU, controllers and callbacks down
    r.lui(s1, rcnt_class >> 16);
    r.move(s2, zero);
  BLOCK(0x80114434, 2)
    JAL(rg_rcnt_irq_off, r.or_(a0, s1, s2));
  BLOCK(0x8011443C, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 4);
    BNE(v0, zero, 0x80114434, r.nop());
  BLOCK(0x8011444C, 2)
    JAL(rg_gpu_reset, r.li(a0, gpu_reset_full));
  BLOCK(0x80114454, 2)
    JAL(rg_port_stop, r.nop());
  BLOCK(0x8011445C, 2)
    JAL(rg_intr_stop_front, r.nop());
  BLOCK(0x80114464, 14)
    r.move(v0, zero);
    r.restore(80, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.nop();
    JR(ra, r.addiu(sp, sp, 120));
PSX_END
