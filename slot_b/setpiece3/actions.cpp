// The object's phase and action helpers: leaves without a frame or calls, through which every
// phase change and every action start of the mode goes.
//
//   0x8013F398  a0 = phase: gv_sp3_ctl.phase := its low byte.
//   0x8013F3A4  a0 = object record, a1 = action: unless the record's action (u16) already
//               equals the whole a1 word, action := a1, anim_playing := 1, anim_hold := 0 and
//               anim_frame := the action's first frame from the record's animation table
//               ({u16 first, u16 last} per action), in this order.
//   0x8013F3DC  a0 = object record: one animation step. anim_frame + 1 is stored; reaching the
//               action's last frame clears anim_playing. When the frame has passed the last
//               frame (unsigned), anim_playing is cleared as well - so an action whose first
//               and last frames are equal, which never lands on its last frame, still ends -
//               and the frame goes back to the last (anim_hold exactly 1) or to the first.
#include "psx_routine.h"
#include "guest/setpiece3/records.h"

using namespace psx;

namespace {
using O = sp3_obj_rec;
constexpr int16_t first = 0, last = 2;             // within an animation-table entry
}  // namespace

PSX_ROUTINE(8013F398)
  BLOCK(0x8013F398, 3)
    r.lui(v0, hi(gv_sp3_ctl));
    JR(ra, r.sb(a0, lo(gv_sp3_ctl + sp3_ctl_rec::phase), v0));
PSX_END

PSX_ROUTINE(8013F3A4)
  BLOCK(0x8013F3A4, 4)
    r.lhu(v0, O::action, a0);
    r.sll(v1, a1, 2);
    BEQ(v0, a1, 0x8013F3D4, r.li(v0, 1));             // already the action: nothing restarts
  BLOCK(0x8013F3B4, 8)
    r.sh(a1, O::action, a0);
    r.sb(v0, O::anim_playing, a0);
    r.lw(v0, O::anim_table, a0);
    r.sb(zero, O::anim_hold, a0);
    r.addu(v1, v1, v0);
    r.lhu(v0, first, v1);
    r.nop();
    r.sh(v0, O::anim_frame, a0);
  BLOCK(0x8013F3D4, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013F3DC)
  BLOCK(0x8013F3DC, 11)
    r.lhu(v0, O::anim_frame, a0);
    r.lhu(v1, O::action, a0);
    r.lw(a1, O::anim_table, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, O::anim_frame, a0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a1);
    r.lhu(v1, last, v1);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, v1, 0x8013F40C, r.nop());
  BLOCK(0x8013F408, 1)                                // on the last frame: the action has played
    r.sb(zero, O::anim_playing, a0);
  BLOCK(0x8013F40C, 10)                               // past the last frame?
    r.lhu(a1, O::action, a0);
    r.lw(v0, O::anim_table, a0);
    r.sll(a1, a1, 2);
    r.addu(a2, a1, v0);
    r.lhu(v1, last, a2);
    r.lhu(v0, O::anim_frame, a0);
    r.nop();
    r.sltu(v1, v1, v0);
    BEQ(v1, zero, 0x8013F45C, r.nop());
  BLOCK(0x8013F434, 5)
    r.sb(zero, O::anim_playing, a0);                  // also for first = last, which never lands on it
    r.lbu(v1, O::anim_hold, a0);
    r.li(a1, 1);
    BNE(v1, a1, 0x8013F450, r.addiu(v0, v0, -1));
  BLOCK(0x8013F448, 2)                                // hold: back on the last frame
    J(0x8013F45C, r.sh(v0, O::anim_frame, a0));
  BLOCK(0x8013F450, 3)                                // wrap: the first frame
    r.lhu(v0, first, a2);
    r.nop();
    r.sh(v0, O::anim_frame, a0);
  BLOCK(0x8013F45C, 2)
    JR(ra, r.nop());
PSX_END
