// The register save and restore pair (guest 0x80121144, 0x80121180) and the video-mode
// word's setter and getter (0x80121584, 0x80121598).
//
// Save: a0 = a reg_save_rec; stores ra, gp, sp, fp, s0..s7 (in that order) and returns
// v0 = 0. Restore: a0 = the buffer, a1 = the value to deliver; loads the same registers in
// the same order and jumps to the restored ra with v0 = a1, so the saved call returns a
// second time; the host is told of the restore once the pc names the resume point. Nothing
// but these twelve registers is saved or restored. One block each, no frame.
//
// gv_video_mode: the setter stores a0 and returns the old word; the getter returns it.
#include "psx_routine.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t s_off(int k) { return static_cast<int16_t>(reg_save_rec::s0 + 4 * k); }
}  // namespace

PSX_ROUTINE(80121144)
  BLOCK(0x80121144, 15)
    r.sw(ra, reg_save_rec::ra, a0);
    r.sw(gp, reg_save_rec::gp, a0);
    r.sw(sp, reg_save_rec::sp, a0);
    r.sw(fp, reg_save_rec::fp, a0);
    r.sw(s0, s_off(0), a0);
    r.sw(s1, s_off(1), a0);
    r.sw(s2, s_off(2), a0);
    r.sw(s3, s_off(3), a0);
    r.sw(s4, s_off(4), a0);
    r.sw(s5, s_off(5), a0);
    r.sw(s6, s_off(6), a0);
    r.sw(s7, s_off(7), a0);
    r.move(v0, zero);                                 // the first return
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80121180)
  BLOCK(0x80121180, 15)
    r.lw(ra, reg_save_rec::ra, a0);
    r.lw(gp, reg_save_rec::gp, a0);
    r.lw(sp, reg_save_rec::sp, a0);
    r.lw(fp, reg_save_rec::fp, a0);
    r.lw(s0, s_off(0), a0);
    r.lw(s1, s_off(1), a0);
    r.lw(s2, s_off(2), a0);
    r.lw(s3, s_off(3), a0);
    r.lw(s4, s_off(4), a0);
    r.lw(s5, s_off(5), a0);
    r.lw(s6, s_off(6), a0);
    r.lw(s7, s_off(7), a0);
    r.move(v0, a1);                                   // what the saved call returns now
    JR_RESTORE_ESCAPE(ra, r.nop());
PSX_END

PSX_ROUTINE(80121584)
  BLOCK(0x80121584, 4)
    r.lui(v1, hi(gv_video_mode));
    r.lw(v0, lo(gv_video_mode), v1);
    JR(ra, r.sw(a0, lo(gv_video_mode), v1));
PSX_END

PSX_ROUTINE(80121598)
  BLOCK(0x80121598, 4)
    r.lui(v0, hi(gv_video_mode));
    r.lw(v0, lo(gv_video_mode), v0);
    JR(ra, r.nop());
PSX_END
