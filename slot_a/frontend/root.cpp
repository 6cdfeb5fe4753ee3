// The front end's root (guest 0x80136AB8): the resident program jumps here when the game
// mode asks for a front-end screen.
//
// Start-up: stop the controller driver, install the module's serial-port driver
// (0x80141B90), restart the controllers, load one start-up file (the alternative name when
// resident 0x80086408 answers negative) and wait for it, clear the worker's running flag
// (0x80141AF0), install the vertical-blank callback 0x80136D58 (the previous one is kept
// in fe_saved_vsync_callback), reset the GPU, clear the screen rectangle to black, start
// the audio and set up the 3D scene (0x80136D90). Then the entry screen for modes 21
// (carousel, 0x80136ED8) and 35 (confirmation, 0x80137104), which also records the
// entry mode in fe_entry_mode.
//
// Dispatch loop (0x80136C2C): every screen writes the next game mode and returns here; the
// mode indexes fe_mode_table, whose six targets are: read the mode again, the card menu
// (0x8013758C with fe_entry_mode), the card save/load screen (0x8013C7F0), the carousel,
// the confirmation screen, and the exit. A mode of 36 or more has no table entry: the root
// then leaves through its exit (the table bound is tested at 0x80136C38).
//
// Exit (0x80136C9C): stop the controllers, remove the serial-port driver, restart the
// controllers, stop the audio unless the mode is 28 (argument 0 for mode 0, else 1),
// reinstall the saved callback, clear the screen rectangle and return 0.
//
// Frame: 40 bytes; the screen rectangle (copied from fe_screen_rect with unaligned word
// moves) at sp+16, s0 at sp+24, s1 at sp+28, s2 at sp+32, ra at sp+36. In the loop
// s2 = 0x800F4350 (s2 + 288 is main_rec.game_mode), s1 = fe_mode_table and
// s0 = 0x80140000 (the high half of the front end's data words).
#include "screen_frame.h"
#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/frontend/worker.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_menu_loop = 0x8013758C;
constexpr uint32_t card_save_screen = 0x8013C7F0;
constexpr uint32_t carousel_loop = 0x80136ED8;
constexpr uint32_t confirm_loop = 0x80137104;
constexpr uint32_t scene_setup = 0x80136D90;
constexpr uint32_t vsync_callback = 0x80136D58;

constexpr uint16_t fe_data_hi = 0x8014;  // high half of every front-end data word below
static_assert(hi(fe_screen_rect) == fe_data_hi && hi(fe_start_file) == fe_data_hi &&
              hi(fe_start_file_alt) == fe_data_hi && hi(fe_saved_vsync_callback) == fe_data_hi &&
              hi(fe_entry_mode) == fe_data_hi && hi(fe_mode_table) == fe_data_hi);
static_assert(hi(gv_main_upper) == 0x800F && gv_main_upper + gv_main_upper_game_mode == 0x800F4470);
}  // namespace

// Four blocks of 4, 2, 2 and 2 instructions from B, at start-up and again at the exit: the
// pad buffers gv_pad_buf and gv_pad_buf2 set up, both pad restarts, the loader reset.
#define ROOT_PADS_AND_LOADER(B)                                      \
  BLOCK((B), 4)                                                      \
    r.lui(a0, hi(gv_pad_buf));                                       \
    r.addiu(a0, a0, lo(gv_pad_buf));                                 \
    JAL(res_init_pad_buffers, r.addiu(a1, a0, static_cast<int16_t>(gv_pad_buf2 - gv_pad_buf))); \
  BLOCK((B) + 16, 2)                                                 \
    JAL(res_pad_restart_a, r.nop());                                 \
  BLOCK((B) + 24, 2)                                                 \
    JAL(res_pad_restart_b, r.move(a0, zero));                        \
  BLOCK((B) + 32, 2)                                                 \
    JAL(res_loader_reset, r.move(a0, zero));

// A case of the dispatch loop at B, blocks B and B + 8 of 2 instructions: the screen
// loop SCREEN, then back to the loop head 0x80136C2C.
#define ROOT_RUNS(B, SCREEN)                                         \
  BLOCK((B), 2)                                                      \
    JAL(SCREEN, r.nop());                                            \
  BLOCK((B) + 8, 2)                                                  \
    J(0x80136C2C, r.nop());

PSX_ROUTINE(80136AB8,
            80136AFC, 80136B04, 80136B14, 80136B1C, 80136B24, 80136B2C, 80136B38, 80136B58,
            80136B60, 80136B70, 80136B78, 80136B88, 80136B94, 80136BA4, 80136BB8, 80136BC0,
            80136BC8, 80136BD0, 80136BFC, 80136C18, 80136C64, 80136C74, 80136C84, 80136C94,
            80136CA4, 80136CAC, 80136CBC, 80136CC4, 80136CCC, 80136CD4, 80136D10, 80136D20,
            80136D34, 80136D3C,
            80136C2C, 80136C58, 80136C6C, 80136C7C, 80136C8C, 80136C9C)
  // ---- start-up ----
  BLOCK(0x80136AB8, 17)
    r.addiu(sp, sp, -40);
    FE_COPY_SCREEN_RECT;                   // the rectangle, byte for byte
    r.sw(ra, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    JAL(res_stop_pads, r.nop());
  BLOCK(0x80136AFC, 2)
    JAL(fe_serial_install, r.nop());
  ROOT_PADS_AND_LOADER(0x80136B04)
  BLOCK(0x80136B2C, 3)
    r.lui(v0, hi(gv_input_word_1c0));
    JAL(res_start_file_choice, r.sw(zero, lo(gv_input_word_1c0), v0));
  BLOCK(0x80136B38, 2)                     // negative answer: the alternative file
    BLTZ(v0, 0x80136B4C, r.lui(a0, fe_data_hi));
  BLOCK(0x80136B40, 3)
    r.lui(a0, hi(fe_start_file));
    J(0x80136B50, r.addiu(a0, a0, lo(fe_start_file)));
  BLOCK(0x80136B4C, 1)
    r.addiu(a0, a0, lo(fe_start_file_alt));
  BLOCK(0x80136B50, 2)
    JAL(res_start_file_load, r.nop());
  BLOCK(0x80136B58, 2)                     // the load wait: poll until negative
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x80136B60, 2)
    BLTZ(v0, 0x80136B80, r.nop());
  BLOCK(0x80136B68, 2)
    JAL(res_service_file_load, r.nop());
  BLOCK(0x80136B70, 2)
    JAL(res_wait_vsync, r.li(a0, 2));
  BLOCK(0x80136B78, 2)
    J(0x80136B58, r.nop());
  BLOCK(0x80136B80, 2)
    JAL(fe_worker_clear_flag, r.nop());
  BLOCK(0x80136B88, 3)
    r.lui(a0, hi(vsync_callback));
    JAL(res_set_vsync_callback, r.addiu(a0, a0, lo(vsync_callback)));
  BLOCK(0x80136B94, 4)
    r.lui(at, hi(fe_saved_vsync_callback));
    r.li(a0, 1);
    JAL(res_reset_gpu, r.sw(v0, lo(fe_saved_vsync_callback), at));
  FE_BLANK_RECT_AND_WAIT(0x80136BA4)
  BLOCK(0x80136BC0, 2)
    JAL(res_audio_init, r.nop());
  BLOCK(0x80136BC8, 2)
    JAL(scene_setup, r.nop());

  // ---- entry screen ----
  BLOCK(0x80136BD0, 6)
    r.lui(v0, hi(gv_main_upper));
    r.addiu(v0, v0, lo(gv_main_upper));
    r.lhu(v1, gv_main_upper_game_mode, v0);
    r.li(v0, fe_mode_carousel);
    BNE(v1, v0, 0x80136C04, r.li(v0, fe_mode_confirm));
  BLOCK(0x80136BE8, 5)
    r.li(v0, fe_mode_carousel);
    r.lui(at, hi(fe_entry_mode));
    r.sh(v0, lo(fe_entry_mode), at);
    JAL(carousel_loop, r.nop());
  BLOCK(0x80136BFC, 2)
    J(0x80136C1C, r.lui(s2, hi(gv_main_upper)));
  BLOCK(0x80136C04, 2)                     // no entry screen for other modes
    BNE(v1, v0, 0x80136C1C, r.lui(s2, hi(gv_main_upper)));
  BLOCK(0x80136C0C, 3)
    r.lui(at, hi(fe_entry_mode));
    JAL(confirm_loop, r.sh(v0, lo(fe_entry_mode), at));
  BLOCK(0x80136C18, 1)
    r.lui(s2, hi(gv_main_upper));

  // ---- dispatch loop ----
  BLOCK(0x80136C1C, 4)
    r.addiu(s2, s2, lo(gv_main_upper));
    r.lui(s1, hi(fe_mode_table));
    r.addiu(s1, s1, lo(fe_mode_table));
    r.lui(s0, fe_data_hi);
  BLOCK(0x80136C2C, 3)
    r.lhu(v0, gv_main_upper_game_mode, s2);
    r.nop();
    r.sltiu(v1, v0, fe_mode_count);
  BLOCK(0x80136C38, 2)                     // no table entry: leave through the exit
    BEQ(v1, zero, 0x80136C9C, r.nop());
  BLOCK(0x80136C40, 6)
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80136C2C, 0x80136C58, 0x80136C6C, 0x80136C7C, 0x80136C8C, 0x80136C9C);
  BLOCK(0x80136C58, 3)
    r.lh(a0, lo(fe_entry_mode), s0);
    JAL(card_menu_loop, r.nop());
  BLOCK(0x80136C64, 2)
    J(0x80136C2C, r.nop());
  ROOT_RUNS(0x80136C6C, card_save_screen)
  ROOT_RUNS(0x80136C7C, carousel_loop)
  ROOT_RUNS(0x80136C8C, confirm_loop)

  // ---- exit ----
  BLOCK(0x80136C9C, 2)
    JAL(res_stop_pads, r.nop());
  BLOCK(0x80136CA4, 2)
    JAL(fe_serial_remove, r.nop());
  ROOT_PADS_AND_LOADER(0x80136CAC)
  BLOCK(0x80136CD4, 6)
    r.lui(v0, hi(gv_input_word_1c0));
    r.sw(zero, lo(gv_input_word_1c0), v0);
    r.lhu(v1, gv_main_upper_game_mode, s2);
    r.li(v0, fe_mode_silent_exit);
    BEQ(v1, v0, 0x80136D10, r.nop());
  BLOCK(0x80136CEC, 4)
    r.lhu(v0, gv_main_upper_game_mode, s2);
    r.nop();
    BNE(v0, zero, 0x80136D04, r.nop());
  BLOCK(0x80136CFC, 2)
    J(0x80136D08, r.move(a0, zero));
  BLOCK(0x80136D04, 1)
    r.li(a0, 1);
  BLOCK(0x80136D08, 2)
    JAL(res_audio_stop, r.nop());
  BLOCK(0x80136D10, 4)
    r.lui(a0, hi(fe_saved_vsync_callback));
    r.lw(a0, lo(fe_saved_vsync_callback), a0);
    JAL(res_set_vsync_callback, r.nop());
  FE_BLANK_RECT_AND_WAIT(0x80136D20)
  BLOCK(0x80136D3C, 7)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
