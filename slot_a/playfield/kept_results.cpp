// The kept best scores of variants 2 and 3 (play_rec.saved_best) and their copy in the
// resident results_rec, which outlives the module (its address in gv_results_ptr).
//
// 0x8013609C sets both to the defaults, 50000 and 20000, in play_rec and in results_rec
// words +4 and +8 (the options screen's reset answer, and the gameplay set-up when it finds
// the record fresh). 0x801360C8 copies play_rec's two words into results_rec +4 and +8 (the
// main menu, right before the module is left). Leaves without a frame; no result is used.
#include "psx_routine.h"
#include "guest/playfield/records.h"

using namespace psx;

namespace {
static_assert(hi(gv_play) == hi(gv_results_ptr));
constexpr uint32_t saved_best_2 = gv_play + play_rec::saved_best_2;
constexpr uint32_t saved_best_3 = gv_play + play_rec::saved_best_3;
}  // namespace

PSX_ROUTINE(8013609C)
  BLOCK(0x8013609C, 11)
    r.lui(v1, hi(gv_play));
    r.addiu(v1, v1, lo(gv_play));
    r.li(a1, default_best_2);
    r.lui(a0, hi(gv_results_ptr));
    r.lw(a0, lo(gv_results_ptr), a0);
    r.li(v0, default_best_3);
    r.sw(a1, play_rec::saved_best_2, v1);
    r.sw(v0, play_rec::saved_best_3, v1);
    r.sw(a1, results_rec::best_2, a0);
    JR(ra, r.sw(v0, results_rec::best_3, a0));
PSX_END

PSX_ROUTINE(801360C8)
  BLOCK(0x801360C8, 10)
    r.lui(a0, hi(gv_results_ptr));
    r.lw(a0, lo(gv_results_ptr), a0);
    r.lui(v1, hi(saved_best_2));
    r.lw(v1, lo(saved_best_2), v1);
    r.nop();
    r.sw(v1, results_rec::best_2, a0);
    r.lui(v0, hi(saved_best_3));
    r.lw(v0, lo(saved_best_3), v0);
    JR(ra, r.sw(v0, results_rec::best_3, a0));
PSX_END
