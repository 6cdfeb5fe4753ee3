// The model pass of the intermission screen (guest 0x80137DF0): a0 = the first of five
// 136-byte model slots (inter_models). Slots whose flags bit 0 is clear are skipped and keep
// every field. For a shown slot r, in index order:
//
// 1. Direction move: n = dir_steps (s16); when n > 0 the three steps
//    (dir_goal - dir) / n (signed, truncated) are taken from the values before any change,
//    dir_steps := n - 1, then dir += step (16-bit stores).
// 2. Position move: the same with pos_steps, the s16 goal and the s32 position (32-bit
//    stores).
// 3. res_normalize_vector(&dir, stack vector), res_make_model_matrix_b(stack vector,
//    model_rec.matrix of r).
// 4. frame := frame + 1; when the last frame (s16) of animation entry `anim` is below the
//    frame read back as u16, anim := next_anim and frame := the first frame of that entry.
// 5. res_prepare_model(r, 1), res_update_model(r), res_draw_model_b(ordering table of the
//    buffer being built, gv_model_view, r).
//
// Frame 48: the normalised direction (s16 x, y, z) at sp+16, s0 at sp+24, s1 +28, s2 +32,
// s3 +36, ra +40. s0 = the slot, s1 = its index, s2 = ordering table of buffer 0 (buf_index
// lies 0x74 below it), s3 = gv_model_view. The calls return to 0x80138010, 0x8013801C,
// 0x80138078, 0x80138080 and 0x801380AC.
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
using slot = inter_model_rec;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr int16_t ot0_to_buf_index = static_cast<int16_t>(main_rec::buf_index - (main_rec::buf + frame_buf_rec::ot));
constexpr int16_t fr_vec = 16;
constexpr uint32_t prepare_mode = 1;
}  // namespace

PSX_ROUTINE(80137DF0, 80138010, 8013801C, 80138078, 80138080, 801380AC)
  BLOCK(0x80137DF0, 12)
    r.addiu(sp, sp, -48);
    r.save(24, s0, s1, s2, s3, ra);
    r.move(s0, a0);                                   // slot 0
    r.move(s1, zero);
    r.la(s2, ot0);
    r.la(s3, gv_model_view);
  BLOCK(0x80137E20, 5)                                // next slot: shown?
    r.lhu(v0, slot::flags, s0);
    r.nop();
    r.andi(v0, v0, inter_model_shown);
    BEQ(v0, zero, 0x801380AC, r.nop());
  BLOCK(0x80137E34, 4)                                // direction move
    r.lh(a0, slot::dir_steps, s0);
    r.nop();
    BLEZ(a0, 0x80137F1C, r.lh(v0, slot::dir_goal + 0, s0));
  BLOCK(0x80137E44, 5)
    r.lh(v1, slot::dir + 0, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80137E50, v0, a0)
  BLOCK(0x80137E74, 7)
    r.mflo(t0);                                       // x step
    r.lh(v0, slot::dir_goal + 2, s0);
    r.lh(v1, slot::dir + 2, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80137E88, v0, a0)
  BLOCK(0x80137EAC, 7)
    r.mflo(t1);                                       // y step
    r.lh(v0, slot::dir_goal + 4, s0);
    r.lh(v1, slot::dir + 4, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80137EC0, v0, a0)
  BLOCK(0x80137EE4, 14)
    r.mflo(t2);                                       // z step
    r.addiu(a0, a0, -1);
    r.lhu(v0, slot::dir + 0, s0);
    r.sh(a0, slot::dir_steps, s0);
    r.addu(v0, v0, t0);
    r.sh(v0, slot::dir + 0, s0);
    r.lhu(v0, slot::dir + 2, s0);
    r.nop();
    r.addu(v0, v0, t1);
    r.sh(v0, slot::dir + 2, s0);
    r.lhu(v0, slot::dir + 4, s0);
    r.nop();
    r.addu(v0, v0, t2);
    r.sh(v0, slot::dir + 4, s0);
  BLOCK(0x80137F1C, 4)                                // position move
    r.lh(a0, slot::pos_steps, s0);
    r.nop();
    BLEZ(a0, 0x80138004, r.lh(v0, slot::pos_goal + 0, s0));
  BLOCK(0x80137F2C, 5)
    r.lw(v1, slot::pos + 0, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80137F38, v0, a0)
  BLOCK(0x80137F5C, 7)
    r.mflo(t0);
    r.lh(v0, slot::pos_goal + 2, s0);
    r.lw(v1, slot::pos + 4, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80137F70, v0, a0)
  BLOCK(0x80137F94, 7)
    r.mflo(t1);
    r.lh(v0, slot::pos_goal + 4, s0);
    r.lw(v1, slot::pos + 8, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80137FA8, v0, a0)
  BLOCK(0x80137FCC, 14)
    r.mflo(t2);
    r.addiu(a0, a0, -1);
    r.lw(v0, slot::pos + 0, s0);
    r.sh(a0, slot::pos_steps, s0);
    r.addu(v0, v0, t0);
    r.sw(v0, slot::pos + 0, s0);
    r.lw(v0, slot::pos + 4, s0);
    r.nop();
    r.addu(v0, v0, t1);
    r.sw(v0, slot::pos + 4, s0);
    r.lw(v0, slot::pos + 8, s0);
    r.nop();
    r.addu(v0, v0, t2);
    r.sw(v0, slot::pos + 8, s0);
  BLOCK(0x80138004, 3)                                // orientation from the direction
    r.addiu(a0, s0, slot::dir);
    JAL(res_normalize_vector, r.addiu(a1, sp, fr_vec));
  BLOCK(0x80138010, 3)
    r.lw(a1, slot::matrix, s0);
    JAL(res_make_model_matrix_b, r.addiu(a0, sp, fr_vec));
  BLOCK(0x8013801C, 13)                               // animation: one frame on
    r.lhu(v0, slot::frame, s0);
    r.lhu(v1, slot::anim, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, slot::frame, s0);
    r.lw(a0, slot::anim_table, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a0);
    r.lh(v1, inter_anim_entry::last, v1);
    r.lhu(v0, slot::frame, s0);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8013806C, r.nop());
  BLOCK(0x80138050, 7)                                // past the last frame: the follow-on entry
    r.lhu(v0, slot::next_anim, s0);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, a0);
    r.lhu(v1, inter_anim_entry::first, v1);
    r.sh(v0, slot::anim, s0);
    r.sh(v1, slot::frame, s0);
  BLOCK(0x8013806C, 3)                                // draw
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, prepare_mode));
  BLOCK(0x80138078, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(0x80138080, 11)
    r.lw(v1, ot0_to_buf_index, s2);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(a0, v0, s2);                               // ordering table of the buffer being built
    r.move(a2, s0);
    JAL(res_draw_model_b, r.move(a1, s3));
  BLOCK(0x801380AC, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, inter_model_count);
    BNE(v0, zero, 0x80137E20, r.addiu(s0, s0, slot::size));
  BLOCK(0x801380BC, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
