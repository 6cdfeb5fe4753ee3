// The sound test screen's root (guest 0x80136000) and its page dispatcher (0x801361BC).
//
// Root: the resident program jumps here with no arguments. It copies gv_clear_rect to its
// stack (unaligned word moves: the rectangle need not be word-aligned), resets the screen
// and the GPU, clears that VRAM rectangle to black and waits for the GPU. It then sets the
// clear-screen flag of both buffers' drawing environments, starts on page 0, item 0, file
// entry 0 and buffer 0, and sets bit 1 of main_rec.screen_flags (left set at the exit).
// The frame loop: res_begin_frame(2), res_service_frame, res_begin_text_frame, then the
// dispatcher. A negative answer leaves at once: that frame is not presented (no waits, no
// environments, no table, frame_count unchanged); game mode 3 is written and v0 = 0.
// Otherwise: GPU and vertical-blank waits, main_rec.frame_count + 1, and the current
// buffer's display environment, drawing environment and ordering table (from its last
// entry) are handed over, main_rec.buf_index being read again before each of the three.
//
// Root frame: 48 bytes; the rectangle copy at sp+16..+23, s0 at sp+24 up to s4 at sp+40,
// ra at sp+44. Across the loop s0 = gv_main, s1 = 0x800F0000 (the upper half of
// main_rec), s2 = buffer 0's ordering table, s3 = its drawing and s4 its display
// environment.
//
// Dispatcher: runs the page gv_menu_page names, one per frame (a page that changes the word
// takes effect in the next frame). Tests in the order: 1, below 2, 2. Page 0's negative
// answer is passed on as -1; the sound test pages' answers are not looked at; any other
// page word runs no page. Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/textmenu/records.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t dispatcher = 0x801361BC;
constexpr uint32_t main_page = 0x80136244;
constexpr uint32_t sound_page1 = 0x80136698;
constexpr uint32_t sound_page2 = 0x8013684C;

constexpr uint32_t buf0 = gv_main + main_rec::buf;
constexpr uint32_t clear_flag0 = buf0 + frame_buf_rec::clear_flag;                         // 0x800EC378
constexpr uint32_t clear_flag1 = buf0 + frame_buf_rec::size + frame_buf_rec::clear_flag;   // 0x800F03F0
constexpr uint32_t ot0 = buf0 + frame_buf_rec::ot;                                         // 0x800EC3D0
constexpr uint32_t draw_env0 = buf0 + frame_buf_rec::draw_env;                             // 0x800EC360
constexpr uint32_t disp_env0 = buf0 + frame_buf_rec::disp_env;                             // 0x800EC3BC
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t screen_flags = gv_main + main_rec::screen_flags;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint16_t upper = 0x800F;                  // s1: the upper half of main_rec
static_assert(hi(clear_flag0) == upper && hi(clear_flag1) == upper && hi(buf_index) == upper &&
              hi(screen_flags) == upper && hi(game_mode) == upper);
constexpr int16_t ot_last_offset = frame_buf_rec::ot_last - frame_buf_rec::ot;   // 16380
constexpr uint16_t game_mode_menu = 3;
}  // namespace

// Seven instructions: v1 = main_rec.buf_index * 16504 (the byte offset of the current
// buffer), read afresh.
#define TM_BUFFER_OFFSET()             \
    r.lw(v0, main_rec::buf_index, s0); \
    r.nop();                           \
    FB_TIMES_BUF(v1, v0);

PSX_ROUTINE(80136000)
  BLOCK(0x80136000, 19)
    r.addiu(sp, sp, -48);
    r.lui(v0, hi(gv_clear_rect));
    r.addiu(v0, v0, lo(gv_clear_rect));
    r.lwl(v1, 3, v0);                                 // the rectangle, as two unaligned words
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, 19, sp);
    r.swr(v1, 16, sp);
    r.swl(a0, 23, sp);
    r.swr(a0, 20, sp);
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    JAL(res_begin_screen, r.nop());
  BLOCK(0x8013604C, 2)
    JAL(res_reset_gpu, r.li(a0, 1));
  BLOCK(0x80136054, 5)
    r.move(a1, zero);                                 // black
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_clear_vram_rect, r.addiu(a0, sp, 16));
  BLOCK(0x80136068, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  // ---- the screen's start state ----
  BLOCK(0x80136070, 24)
    r.li(v0, 1);
    r.lui(at, hi(clear_flag1));
    r.sb(v0, lo(clear_flag1), at);
    r.lui(at, hi(clear_flag0));
    r.sb(v0, lo(clear_flag0), at);
    r.lui(at, hi(gv_file_index));
    r.sw(zero, lo(gv_file_index), at);
    r.lui(s1, upper);
    r.sw(zero, lo(buf_index), s1);
    r.lui(at, hi(gv_menu_page));
    r.sw(zero, lo(gv_menu_page), at);
    r.lhu(v0, lo(screen_flags), s1);
    r.lui(at, hi(gv_menu_item));
    r.sw(zero, lo(gv_menu_item), at);
    r.ori(v0, v0, 2);
    r.sh(v0, lo(screen_flags), s1);
    r.lui(s0, hi(gv_main));
    r.addiu(s0, s0, lo(gv_main));
    r.lui(s2, hi(ot0));
    r.addiu(s2, s2, lo(ot0));
    r.lui(s3, hi(draw_env0));
    r.addiu(s3, s3, lo(draw_env0));
    r.lui(s4, hi(disp_env0));
    r.addiu(s4, s4, lo(disp_env0));
  // ---- frame loop ----
  BLOCK(0x801360D0, 2)
    JAL(res_begin_frame, r.li(a0, 2));
  BLOCK(0x801360D8, 2)
    JAL(res_service_frame, r.nop());
  BLOCK(0x801360E0, 2)
    JAL(res_begin_text_frame, r.nop());
  BLOCK(0x801360E8, 2)
    JAL(dispatcher, r.nop());
  BLOCK(0x801360F0, 2)
    BLTZ(v0, 0x80136190, r.nop());                    // leave: this frame is not presented
  BLOCK(0x801360F8, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x80136100, 2)
    JAL(res_wait_vsync, r.move(a0, zero));
  BLOCK(0x80136108, 13)
    r.lw(v0, main_rec::frame_count, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, main_rec::frame_count, s0);
    TM_BUFFER_OFFSET()
    JAL(res_put_disp_env, r.addu(a0, v1, s4));
  BLOCK(0x8013613C, 9)
    TM_BUFFER_OFFSET()
    JAL(res_put_draw_env, r.addu(a0, v1, s3));
  BLOCK(0x80136160, 10)
    TM_BUFFER_OFFSET()
    r.addu(v1, v1, s2);
    JAL(res_draw_ot, r.addiu(a0, v1, ot_last_offset));
  BLOCK(0x80136188, 2)
    J(0x801360D0, r.nop());
  // ---- exit ----
  BLOCK(0x80136190, 11)
    r.li(v0, game_mode_menu);
    r.sh(v0, lo(game_mode), s1);
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef TM_BUFFER_OFFSET

// ---- the page dispatcher ----
PSX_ROUTINE(801361BC, 80136208, 80136220, 80136230)
  BLOCK(0x801361BC, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(gv_menu_page));
    r.lw(v1, lo(gv_menu_page), v1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80136218, r.slti(v0, v1, 2));
  BLOCK(0x801361D8, 2)
    BEQ(v0, zero, 0x801361F0, r.li(v0, 2));           // 2 or more
  BLOCK(0x801361E0, 2)
    BEQ(v1, zero, 0x80136200, r.nop());
  BLOCK(0x801361E8, 2)                                // negative: no page
    J(0x80136230, r.nop());
  BLOCK(0x801361F0, 2)
    BEQ(v1, v0, 0x80136228, r.nop());
  BLOCK(0x801361F8, 2)                                // above 2: no page
    J(0x80136230, r.nop());
  BLOCK(0x80136200, 2)
    JAL(main_page, r.nop());
  BLOCK(0x80136208, 2)
    BGEZ(v0, 0x80136230, r.nop());
  BLOCK(0x80136210, 2)                                // the main page asks to leave
    J(0x80136234, r.li(v0, -1));
  BLOCK(0x80136218, 2)
    JAL(sound_page1, r.nop());
  BLOCK(0x80136220, 2)
    J(0x80136230, r.nop());
  BLOCK(0x80136228, 2)
    JAL(sound_page2, r.nop());
  BLOCK(0x80136230, 1)
    r.move(v0, zero);
  BLOCK(0x80136234, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
