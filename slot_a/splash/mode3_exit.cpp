// The splash overlay's mode-3 hand-over entry (guest 0x80136894), which nothing in the
// overlay calls: guest control reaches it only from outside. It blackens the rectangle
// gv_exit_clear_rect (copied to the stack with unaligned word loads and stores, so the record
// needs no alignment), waits for the GPU, calls res_loader_control(1), writes game mode 3
// and returns 0.
//
// Frame: 32 bytes; the rectangle copy at sp+16, ra at sp+24.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/splash/records.h"

using namespace psx;

namespace {
constexpr int16_t rect = 16;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
}  // namespace

PSX_ROUTINE(80136894, 801368D8, 801368E0, 801368E8)
  BLOCK(0x80136894, 17)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(gv_exit_clear_rect));
    r.addiu(v0, v0, lo(gv_exit_clear_rect));
    r.lwl(v1, 3, v0);                                 // the rectangle to the stack
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, rect + 3, sp);
    r.swr(v1, rect, sp);
    r.swl(a0, rect + 7, sp);
    r.swr(a0, rect + 4, sp);
    r.addiu(a0, sp, rect);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x801368D8, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x801368E0, 2)
    JAL(res_loader_control, r.li(a0, 1));
  BLOCK(0x801368E8, 7)
    r.li(v0, sp_exit_mode);
    r.lui(v1, hi(game_mode));
    r.sh(v0, lo(game_mode), v1);
    r.move(v0, zero);
    r.lw(ra, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
