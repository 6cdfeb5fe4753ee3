// The two ends of a streamed scene: the scene teardown (guest 0x801369E0), through which
// every run of the scene player (0x80136074) ends, and the stream root's exit (0x801378F0),
// through which every run of the stream scene root (0x80137248) ends. Neither returns a
// result.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t audio_section_loop = 0x801364B0;   // a0 start, a1 end, a2 channel, a3 start flag
constexpr uint32_t channel_filter = 0x80136E68;
constexpr uint32_t closing_fade = 0x80136FF0;
constexpr uint32_t free_scene_data = 0x80139DAC;
constexpr uint32_t palette_restore = 0x8013AA70;
constexpr uint32_t vram_areas = 0x8013BA80;
constexpr uint32_t cd_pause = 9;
constexpr uint32_t closing_pos = gv_ss_scene_descs + ss_closing_scene * scene_desc_rec::size + scene_desc_rec::stream_pos;
static_assert(closing_pos == 0x8013C150);
// The closing disc range, relative to scene 6's stream position: minute, second, sector.
constexpr uint8_t range_start[3] = {0x00, 0x25, 0x33};
constexpr uint8_t range_end[3] = {0x02, 0x42, 0x33};
constexpr uint16_t ss_hi = hi(gv_ss_stream_ring);
static_assert(hi(closing_pos) == ss_hi && hi(gv_ss_saved_vsync_cb) == ss_hi && hi(gv_ss_saved_proj_dist) == ss_hi);
constexpr uint32_t menu_sel = gv_main + main_rec::menu_sel;
constexpr uint32_t instance_count = gv_main + main_rec::instance_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint16_t main_hi = hi(buf_index);
constexpr uint32_t nibble_bits = 0x000F0000;           // bits 16-19 of a model word
constexpr int16_t start_rec = 16, end_rec = 20;
}  // namespace

// Blocks of 4 and 2 instructions at B: res_cd_command(pause, 0, 0) again until the drive
// accepts it (no time-out).
#define PAUSE_UNTIL_ACCEPTED(B)                              \
  BLOCK((B), 4)                                              \
    r.li(a0, cd_pause);                                      \
    r.move(a1, zero);                                        \
    JAL(res_cd_command, r.move(a2, zero));                   \
  BLOCK((B) + 16, 2)                                         \
    BEQ(v0, zero, (B), r.nop());

// ---- scene teardown ----
// a0 = reason: 2 the first stream frame never came, 1 a button or a later missing frame,
// 0 the frame limit or the stream's end record.
// The stream ends; scene 6 ending with reason 0 plays its closing disc range first (start
// and end records built on the stack, each the range's offset plus scene 6's stream
// position, then 0x801364B0 until a pad button is held); audio control 2; twice the
// channel filter 0 and drive command 9 until accepted; the closing fade (0x80136FF0 with
// the reason); the scene data and the stream ring freed (gv_ss_stream_ring = 0); the
// vertical-blank callback and projection distance put back; the standard packet areas
// 0x801A8000 and 0x801C1000; gv_render_cfg +0x24, +0x28, the colour group +0x20..+0x23
// and +0x1C..+0x1F from the saved block; the palette (0x8013AA70) and the six VRAM areas
// (0x8013BA80 with 1) restored; a wait for the GPU.
//
// Frame: 40 bytes: the start record at sp+16 and the end record at sp+20 (three bytes of
// each written), s0 (reason) at sp+24, s1 (scene 6's position as a sector number) at
// sp+28, s2 (0x80140000) at sp+32, ra at sp+36.
PSX_ROUTINE(801369E0, 80136A00, 80136A30, 80136A50, 80136A5C, 80136A7C, 80136A88, 80136A9C, 80136AA4,
            80136AAC, 80136ABC, 80136ACC, 80136ADC, 80136AEC, 80136AF4, 80136B00, 80136B10, 80136B20,
            80136BA8, 80136BB0, 80136BB8)
  BLOCK(0x801369E0, 8)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    JAL(res_cd_end_stream, r.lui(s2, ss_hi));
  BLOCK(0x80136A00, 9)                                // scene 6 at its end: the closing range
    r.lui(v0, hi(menu_sel));
    r.lhu(v0, lo(menu_sel), v0);
    r.nop();
    r.xori(v0, v0, ss_closing_scene);
    r.sltiu(v0, v0, 1);
    r.sltiu(v1, s0, 1);
    r.and_(v0, v0, v1);
    BEQ(v0, zero, 0x80136A9C, r.nop());
  BLOCK(0x80136A24, 3)
    r.addiu(a0, s2, lo(closing_pos));
    JAL(res_cd_pos_to_int, r.nop());
  BLOCK(0x80136A30, 8)
    r.move(s1, v0);
    r.li(v0, range_start[1]);
    r.sb(zero, start_rec, sp);
    r.sb(v0, start_rec + 1, sp);
    r.li(v0, range_start[2]);
    r.sb(v0, start_rec + 2, sp);
    JAL(res_cd_pos_to_int, r.addiu(a0, sp, start_rec));
  BLOCK(0x80136A50, 3)
    r.addu(a0, v0, s1);
    JAL(res_cd_int_to_pos, r.addiu(a1, sp, start_rec));
  BLOCK(0x80136A5C, 8)
    r.li(v0, range_end[0]);
    r.sb(v0, end_rec, sp);
    r.li(v0, range_end[1]);
    r.sb(v0, end_rec + 1, sp);
    r.li(v0, range_end[2]);
    r.sb(v0, end_rec + 2, sp);
    JAL(res_cd_pos_to_int, r.addiu(a0, sp, end_rec));
  BLOCK(0x80136A7C, 3)
    r.addu(a0, v0, s1);
    JAL(res_cd_int_to_pos, r.addiu(a1, sp, end_rec));
  BLOCK(0x80136A88, 5)                                // play it until a button is held
    r.addiu(a0, sp, start_rec);
    r.addiu(a1, sp, end_rec);
    r.li(a2, 1);
    JAL(audio_section_loop, r.move(a3, zero));
  BLOCK(0x80136A9C, 2)
    JAL(res_control_audio, r.li(a0, 2));
  BLOCK(0x80136AA4, 2)
    JAL(channel_filter, r.move(a0, zero));
  PAUSE_UNTIL_ACCEPTED(0x80136AAC)
  BLOCK(0x80136AC4, 2)
    JAL(channel_filter, r.move(a0, zero));
  PAUSE_UNTIL_ACCEPTED(0x80136ACC)
  BLOCK(0x80136AE4, 2)
    JAL(closing_fade, r.move(a0, s0));
  BLOCK(0x80136AEC, 2)
    JAL(free_scene_data, r.nop());
  BLOCK(0x80136AF4, 3)
    r.lw(a0, lo(gv_ss_stream_ring), s2);
    JAL(res_free, r.nop());
  BLOCK(0x80136B00, 4)
    r.sw(zero, lo(gv_ss_stream_ring), s2);
    r.lw(a0, lo(gv_ss_saved_vsync_cb), s2);
    JAL(res_set_vsync_callback, r.nop());
  BLOCK(0x80136B10, 4)
    r.lw(a0, lo(gv_ss_saved_proj_dist), s2);
    r.nop();
    JAL(res_set_projection_distance, r.nop());
  BLOCK(0x80136B20, 34)                               // packet areas and render settings back
    r.lui(v0, hi(ss_std_packets0));
    r.addiu(v0, v0, lo(ss_std_packets0));
    r.lui(at, hi(ss_packet_area0));
    r.sw(v0, lo(ss_packet_area0), at);
    r.lui(v0, static_cast<uint16_t>(ss_std_packets1 >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(ss_std_packets1));
    r.lui(at, hi(ss_packet_area1));
    r.sw(v0, lo(ss_packet_area1), at);
    r.lui(v0, hi(gv_ss_saved_cfg_24));
    r.lw(v0, lo(gv_ss_saved_cfg_24), v0);
    r.lui(at, hi(gv_render_cfg + render_cfg_rec::word_24));
    r.sw(v0, lo(gv_render_cfg + render_cfg_rec::word_24), at);
    r.lui(v0, hi(gv_ss_saved_cfg_28));
    r.lw(v0, lo(gv_ss_saved_cfg_28), v0);
    r.lui(at, hi(gv_render_cfg + render_cfg_rec::word_28));
    r.sw(v0, lo(gv_render_cfg + render_cfg_rec::word_28), at);
    r.lui(v1, hi(gv_ss_saved_cfg_color));
    r.addiu(v1, v1, lo(gv_ss_saved_cfg_color));
    r.lwl(v0, 3, v1);
    r.lwr(v0, 0, v1);
    r.lui(a0, hi(gv_render_cfg + render_cfg_rec::color));
    r.addiu(a0, a0, lo(gv_render_cfg + render_cfg_rec::color));
    r.swl(v0, 3, a0);
    r.swr(v0, 0, a0);
    r.lui(v1, hi(gv_ss_saved_cfg_1c));
    r.addiu(v1, v1, lo(gv_ss_saved_cfg_1c));
    r.lwl(v0, 3, v1);
    r.lwr(v0, 0, v1);
    r.lui(a0, hi(gv_render_cfg + render_cfg_rec::word_1c));
    r.addiu(a0, a0, lo(gv_render_cfg + render_cfg_rec::word_1c));
    r.swl(v0, 3, a0);
    r.swr(v0, 0, a0);
    JAL(palette_restore, r.nop());
  BLOCK(0x80136BA8, 2)
    JAL(vram_areas, r.li(a0, 1));
  BLOCK(0x80136BB0, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136BB8, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- stream root's exit ----
// a1 = the nibble block of the stream root (one byte per scene model, made for stream
// index 12) or 0; a0 tells whether the root took the render words gv_ss_stream_cfg_24/_28
// in this run (ss_exit_render_saved) or left before its first frame
// (ss_exit_render_untouched).
// With a block: for i = instance_count - 1 down to 0 the model word that entry i of the
// table at gv_scene_models (32-byte entries, word +0) points to gets bits 16-19 back from
// byte i; the block is freed. Then the projection distance is put back, the stream ends,
// drive command 9 until accepted, the scene data and the stream ring are freed
// (gv_ss_stream_ring = 0), res_finish_scene and res_begin_screen, the GPU and vertical-blank
// waits (gv_ss_vsync_wait) and the current buffer's environments installed. Last, when the
// root took them, gv_render_cfg +0x28 and +0x24 get the root's copies back and +0x2C =
// 4 x (+0x28) + 1024; after an exit before the first frame they are left as they are (the
// words hold another run's copies then).
//
// Frame: 32 bytes, s0 at sp+16 (the block; from the ring on 0x80140000, then 0x800F0000),
// s1 at sp+20 (a0), ra at sp+24.
PSX_ROUTINE(801378F0, 8013796C, 8013797C, 80137984, 80137994, 801379A4, 801379B4, 801379BC, 801379C4,
            801379CC, 801379DC, 80137A04, 80137A28)
  BLOCK(0x801378F0, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);                                   // did the root take the render words?
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    BEQ(a1, zero, 0x8013796C, r.move(s0, a1));
  BLOCK(0x8013790C, 7)                                // the model words' bits 16-19 back
    r.lui(v0, hi(instance_count));
    r.lw(a0, lo(instance_count), v0);
    r.lui(v1, hi(gv_scene_models));
    r.lw(t0, lo(gv_scene_models), v1);
    r.addiu(a0, a0, -1);
    BLTZ(a0, 0x80137960, r.sll(v0, a0, 5));
  BLOCK(0x80137928, 14)
    r.addu(v0, v0, t0);
    r.lw(v1, 0, v0);                                  // the entry's model word
    r.addu(a2, s0, a0);
    r.lw(a3, 0, v1);
    r.lbu(a2, 0, a2);
    r.lui(at, static_cast<uint16_t>(~nibble_bits >> 16));
    r.ori(at, at, static_cast<uint16_t>(~nibble_bits));
    r.and_(a3, a3, at);
    r.sll(a2, a2, 16);
    r.or_(a3, a3, a2);
    r.sw(a3, 0, v1);
    r.addiu(a0, a0, -1);
    BGEZ(a0, 0x80137928, r.sll(v0, a0, 5));
  BLOCK(0x80137960, 3)
    r.move(a0, s0);
    JAL(res_free, r.nop());
  BLOCK(0x8013796C, 4)
    r.lui(a0, hi(gv_ss_saved_proj_dist));
    r.lw(a0, lo(gv_ss_saved_proj_dist), a0);
    JAL(res_set_projection_distance, r.nop());
  BLOCK(0x8013797C, 2)
    JAL(res_cd_end_stream, r.nop());
  PAUSE_UNTIL_ACCEPTED(0x80137984)
  BLOCK(0x8013799C, 2)
    JAL(free_scene_data, r.nop());
  BLOCK(0x801379A4, 4)
    r.lui(s0, ss_hi);
    r.lw(a0, lo(gv_ss_stream_ring), s0);
    JAL(res_free, r.nop());
  BLOCK(0x801379B4, 2)
    JAL(res_finish_scene, r.sw(zero, lo(gv_ss_stream_ring), s0));
  BLOCK(0x801379BC, 2)
    JAL(res_begin_screen, r.lui(s0, main_hi));
  BLOCK(0x801379C4, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801379CC, 4)
    r.lui(a0, hi(gv_ss_vsync_wait));
    r.lw(a0, lo(gv_ss_vsync_wait), a0);
    JAL(res_wait_vsync, r.nop());
  BLOCK(0x801379DC, 10)
    r.lw(v1, lo(buf_index), s0);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(a0, s0, lo(ss_disp_env0));
    JAL(res_put_disp_env, r.addu(a0, a0, v0));
  BLOCK(0x80137A04, 9)
    r.lw(v1, lo(buf_index), s0);
    r.addiu(a0, s0, lo(ss_draw_env0));
    FB_TIMES_BUF(v0, v1);
    JAL(res_put_draw_env, r.addu(a0, a0, v0));
  BLOCK(0x80137A28, 2)                                // render words only where the root took them
    BEQ(s1, zero, 0x80137A50, r.lui(v1, hi(gv_ss_stream_cfg_28)));
  BLOCK(0x80137A30, 8)
    r.lw(v0, lo(gv_ss_stream_cfg_28), v1);
    r.lw(v1, lo(gv_ss_stream_cfg_24), v1);
    r.nop();
    r.sw(v0, lo(gv_render_cfg + render_cfg_rec::word_28), s0);
    r.sw(v1, lo(gv_render_cfg + render_cfg_rec::word_24), s0);
    r.sll(v0, v0, 2);
    r.addiu(v0, v0, 1024);
    r.sw(v0, lo(gv_render_cfg + render_cfg_rec::word_2c), s0);
  BLOCK(0x80137A50, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
