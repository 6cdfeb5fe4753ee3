// The playfield root (guest 0x80137654), which the resident program enters by a jump
// through a register once the overlay lies in slot A, and the per-frame callback
// (0x801365A8) it installs for as long as the module runs.
//
// Start: install the callback, reset the screen and the heap, allocate and seed the
// backdrop's dot table, allocate and clear both shot lists, free the object slots, run the
// two resident game resets and reset the controller set-up of slot 0 / port 0x00 and slot 1
// / port 0x10. Render settings +0x24 := 0, +0x28 := 4096, one vertical blank.
//
// Load: start loading the module's data file (gv_playfield_file_name) and poll it; while
// the poll answers 0 or more, service the loader and wait two vertical blanks. The first
// negative answer ends the wait (no time-out, no error path). Then the projection distance
// (328), the gameplay set-up, main_rec.frame_count := 0 and the audio start.
//
// Top loop (0x8013775C): r = main menu. r < 0 leaves; r = 1 runs gameplay loop B; any
// other r runs the player entry screen and gameplay loop A, after which the result of the
// game (play_rec.best_score) replaces the kept one of its variant: variant 2 -> +0x2C,
// variant 3 -> +0x30 (the variant read as s16; any other value keeps both).
//
// Exit (0x801377CC): wait for the GPU, copy gv_exit_clear_rect to the frame (unaligned word
// moves), a vertical blank, clear that VRAM rectangle to black and wait for the GPU, stop
// the audio, put the resident program's own callback back, reset the loader, write game
// mode 13 and leave the loader; return through ra.
//
// Frame: 48 bytes; the rectangle at sp+16, s0..s3 at sp+24..36, ra at sp+40. Across the
// calls: s3 = 1 (the menu answer of loop B) from the gameplay set-up on; in the top loop
// s0 = gv_play, s2 = 2, s1 = 3 (the two variants whose result is kept).
//
// Callback: res_vsync_task_a, then res_vsync_task_b, whose v0 it hands back; 24-byte frame
// with ra at sp+16.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr uint32_t render_24 = gv_render_cfg + render_cfg_rec::word_24;
constexpr uint32_t render_28 = gv_render_cfg + render_cfg_rec::word_28;
// main_rec.game_mode lies 0x8120 past the record: reached as record + 0x10000 - 0x7EE0.
constexpr int16_t game_mode_far = static_cast<int16_t>(main_rec::game_mode - 0x10000);

constexpr uint32_t top_loop = 0x8013775C;
constexpr uint32_t exit_path = 0x801377CC;
constexpr int16_t R(uint32_t field) { return static_cast<int16_t>(field); }
}  // namespace

PSX_ROUTINE(80137654,
            80137678, 80137680, 80137688, 80137690, 80137698, 801376A0, 801376A8, 801376B0,
            801376B8, 801376C0, 801376D0, 801376E0, 801376FC, 80137708, 80137710, 80137720,
            80137728, 80137738, 80137740, 8013774C, 80137764, 8013777C, 8013778C, 80137794,
            801377D4, 80137804, 80137818, 80137820, 80137828, 80137834, 8013783C, 80137858)
  // ---- start ----
  BLOCK(0x80137654, 9)
    r.addiu(sp, sp, -48);
    r.sw(ra, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.lui(a0, hi(vsync_callback));
    r.addiu(a0, a0, lo(vsync_callback));
    JAL(res_set_vsync_callback, r.sw(s0, 24, sp));
  BLOCK(0x80137678, 2)
    JAL(res_begin_screen, r.nop());
  BLOCK(0x80137680, 2)
    JAL(res_reset_heap, r.nop());
  BLOCK(0x80137688, 2)
    JAL(backdrop_setup, r.nop());
  BLOCK(0x80137690, 2)
    JAL(shots_alloc, r.nop());
  BLOCK(0x80137698, 2)
    JAL(player_shots_clear, r.nop());
  BLOCK(0x801376A0, 2)
    JAL(object_shots_clear, r.nop());
  BLOCK(0x801376A8, 2)
    JAL(obj_slots_free, r.nop());
  BLOCK(0x801376B0, 2)
    JAL(res_game_reset_a, r.nop());
  BLOCK(0x801376B8, 2)
    JAL(res_game_reset_b, r.nop());
  BLOCK(0x801376C0, 4)                                // slot 0, port 0x00: reset
    r.move(a0, zero);
    r.move(a1, zero);
    JAL(pad_setup, r.move(a2, zero));
  BLOCK(0x801376D0, 4)                                // slot 1, port 0x10: reset
    r.move(a0, zero);
    r.li(a1, 1);
    JAL(pad_setup, r.li(a2, slot_port_stride));
  BLOCK(0x801376E0, 7)
    r.lui(v1, hi(render_24));
    r.sw(zero, lo(render_24), v1);
    r.li(v0, 4096);
    r.lui(at, hi(render_28));
    r.sw(v0, lo(render_28), at);
    JAL(res_wait_vsync, r.move(a0, zero));
  // ---- load the data file and wait for it ----
  BLOCK(0x801376FC, 3)
    r.lui(a0, hi(gv_playfield_file_name));
    JAL(res_start_file_load, r.addiu(a0, a0, lo(gv_playfield_file_name)));
  BLOCK(0x80137708, 2)                                // poll
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x80137710, 2)
    BLTZ(v0, 0x80137730, r.nop());                    // negative: the load is over
  BLOCK(0x80137718, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x80137720, 2)
    JAL(res_wait_vsync, r.li(a0, 2));
  BLOCK(0x80137728, 2)
    J(0x80137708, r.nop());
  // ---- gameplay set-up ----
  BLOCK(0x80137730, 2)
    JAL(res_set_projection_distance, r.li(a0, 328));
  BLOCK(0x80137738, 2)
    JAL(gameplay_setup, r.li(s3, 1));
  BLOCK(0x80137740, 3)
    r.lui(v0, hi(gv_main));
    JAL(res_audio_init, r.sw(zero, lo(gv_main + main_rec::frame_count), v0));
  BLOCK(0x8013774C, 4)
    r.lui(s0, hi(gv_play));
    r.addiu(s0, s0, lo(gv_play));
    r.li(s2, play_variant_free);
    r.li(s1, play_variant_timed);
  // ---- top loop ----
  BLOCK(top_loop, 2)
    JAL(main_menu, r.nop());
  BLOCK(0x80137764, 2)
    BLTZ(v0, exit_path, r.nop());
  BLOCK(0x8013776C, 2)
    BNE(v0, s3, 0x80137784, r.nop());
  BLOCK(0x80137774, 2)                                // 1: loop B
    JAL(loop_b, r.nop());
  BLOCK(0x8013777C, 2)
    J(top_loop, r.nop());
  BLOCK(0x80137784, 2)                                // a game: entry screen, then loop A
    JAL(entry_screen, r.nop());
  BLOCK(0x8013778C, 2)
    JAL(loop_a, r.nop());
  BLOCK(0x80137794, 4)
    r.lh(v0, R(play_rec::variant), s0);
    r.nop();
    BNE(v0, s2, 0x801377B4, r.nop());
  BLOCK(0x801377A4, 4)                                // variant 2 keeps its result
    r.lw(v0, R(play_rec::best_score), s0);
    r.nop();
    J(top_loop, r.sw(v0, R(play_rec::saved_best_2), s0));
  BLOCK(0x801377B4, 2)
    BNE(v0, s1, top_loop, r.nop());
  BLOCK(0x801377BC, 4)                                // variant 3 keeps its result
    r.lw(v0, R(play_rec::best_score), s0);
    r.nop();
    J(top_loop, r.sw(v0, R(play_rec::saved_best_3), s0));
  // ---- exit ----
  BLOCK(exit_path, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801377D4, 12)
    r.lui(t3, hi(gv_exit_clear_rect));
    r.addiu(t3, t3, lo(gv_exit_clear_rect));
    r.lwl(t0, 3, t3);                                 // the rectangle as two unaligned words
    r.lwr(t0, 0, t3);
    r.lwl(t1, 7, t3);
    r.lwr(t1, 4, t3);
    r.swl(t0, 19, sp);
    r.swr(t0, 16, sp);
    r.swl(t1, 23, sp);
    r.swr(t1, 20, sp);
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80137804, 5)
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x80137818, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80137820, 2)
    JAL(res_audio_stop, r.move(a0, zero));
  BLOCK(0x80137828, 3)
    r.lui(a0, hi(res_default_vsync_callback));
    JAL(res_set_vsync_callback, r.addiu(a0, a0, lo(res_default_vsync_callback)));
  BLOCK(0x80137834, 2)
    JAL(res_loader_reset, r.move(a0, zero));
  BLOCK(0x8013783C, 7)
    r.lui(v0, hi(gv_main));
    r.addiu(v0, v0, lo(gv_main));
    r.li(v1, 13);
    r.lui(at, 1);
    r.addu(at, at, v0);
    JAL(res_loader_leave, r.sh(v1, game_mode_far, at));   // main_rec.game_mode := 13
  BLOCK(0x80137858, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_ROUTINE(801365A8, 801365B8, 801365C0)
  BLOCK(0x801365A8, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_vsync_task_a, r.nop());
  BLOCK(0x801365B8, 2)
    JAL(res_vsync_task_b, r.nop());
  BLOCK(0x801365C0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
