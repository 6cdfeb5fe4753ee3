// Helpers of the scene's model handlers.
//
//   0x8013B8D0  primitive attribute edit, a leaf: a0 = first prim_item, a1 = item count
//               (signed; 0 or less: nothing), a2 = prim_edit_rec. For each item, as its select
//               bits say: bit 0: code = (code & 0xFD) | trans << 1; bit 1: flags =
//               (flags & 0xE7) | rate << 3 and, when the code (as now) has bit 2 (textured),
//               tpage = (tpage & 0xFF9F) | rate << 5; bit 2: code = (code & 0xFE) | raw. The
//               values are not masked; the next item is 4 x its word count further on (read
//               after the edits). v0 = 0.
//   0x8013B9B0  model instance draw: a0 = ordering-table address, a1 = view record,
//               a2 = scene_inst_rec, a3 = draw parameters (gv_ss_model_draw_params). Colour i
//               of the instance's list, for i below the model's colour count (re-read each
//               pass), lit by the GTE's colour operation with IR = (4096, 0, 0), goes to
//               scratchpad 0x1F800000 + 4i; the drawer's parameters go to 0x1F8003C0
//               (gv_render_cfg +0x24), +2 (+0x28), +6 (params +0), +4 (params +2) and +0x34
//               (params byte +4); then res_draw_scene_part(a0, inst.work, a1, a3), whose v0
//               is returned. Frame 24, ra at sp+16; the call returns to 0x8013BA70.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/prims.h"

using namespace psx;

namespace {
constexpr uint32_t cfg_24 = gv_render_cfg + render_cfg_rec::word_24;
constexpr uint32_t cfg_28 = gv_render_cfg + render_cfg_rec::word_28;
static_assert(hi(cfg_24) == hi(cfg_28) && hi(ss_lit_colors) == hi(ss_draw_param_block));
constexpr uint16_t scratch_hi = hi(ss_lit_colors);
constexpr uint32_t one = 0x1000;                    // 1.0 in 4.12
}  // namespace

// A block of 5 instructions at B: on to SKIP unless select bit BIT of the edit record is set.
#define SELECTED(B, BIT, SKIP)                               \
  BLOCK((B), 5)                                              \
    r.lbu(v0, prim_edit_rec::select, a2);                    \
    r.nop();                                                 \
    r.andi(v0, v0, BIT);                                     \
    BEQ(v0, zero, (SKIP), r.nop());

// 6 instructions: the item's byte FIELD := (FIELD & MASK) | the edit record's byte SRC << SHIFT.
#define SET_BYTE_BITS(FIELD, SRC, MASK, SHIFT)               \
    r.lbu(v1, FIELD, a0);                                    \
    r.lbu(v0, SRC, a2);                                      \
    r.andi(v1, v1, MASK);                                    \
    r.sll(v0, v0, SHIFT);                                    \
    r.or_(v1, v1, v0);                                       \
    r.sb(v1, FIELD, a0)

// ---- attribute edit ----
PSX_ROUTINE(8013B8D0)
  BLOCK(0x8013B8D0, 2)
    BLEZ(a1, 0x8013B998, r.nop());
  SELECTED(0x8013B8D8, 1, 0x8013B904)                 // an item
  BLOCK(0x8013B8EC, 6)                                // the semi-transparency bit
    SET_BYTE_BITS(prim_item::code, prim_edit_rec::semi, 0xFD, 1);
  SELECTED(0x8013B904, 2, 0x8013B95C)
  BLOCK(0x8013B918, 11)                               // the blend rate
    SET_BYTE_BITS(prim_item::attr, prim_edit_rec::rate, 0xE7, 3);
    r.lbu(v0, prim_item::code, a0);
    r.nop();
    r.andi(v0, v0, 4);
    BEQ(v0, zero, 0x8013B95C, r.nop());               // not textured: the page stays
  BLOCK(0x8013B944, 6)
    r.lhu(v1, prim_item::tpage, a0);
    r.lbu(v0, prim_edit_rec::rate, a2);
    r.andi(v1, v1, 0xFF9F);
    r.sll(v0, v0, 5);
    r.or_(v1, v1, v0);
    r.sh(v1, prim_item::tpage, a0);
  SELECTED(0x8013B95C, 4, 0x8013B984)
  BLOCK(0x8013B970, 5)                                // the raw-texture bit
    r.lbu(v1, prim_item::code, a0);
    r.lbu(v0, prim_edit_rec::raw, a2);
    r.andi(v1, v1, 0xFE);
    r.or_(v1, v1, v0);
    r.sb(v1, prim_item::code, a0);
  BLOCK(0x8013B984, 5)
    r.lbu(v0, prim_item::len, a0);
    r.addiu(a1, a1, -1);
    r.sll(v0, v0, 2);
    BGTZ(a1, 0x8013B8D8, r.addu(a0, a0, v0));
  BLOCK(0x8013B998, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---- instance draw ----
PSX_ROUTINE(8013B9B0, 8013BA70)
  BLOCK(0x8013B9B0, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(t3, a1);                                   // the view record
    r.lw(t1, scene_inst_rec::colors, a2);
    r.lw(t2, scene_inst_rec::work, a2);
    r.lw(v0, scene_inst_rec::model, a2);
    r.nop();
    r.lhu(v0, scene_model_hdr::color_count, v0);
    r.nop();
    BEQ(v0, zero, 0x8013BA2C, r.move(t0, zero));
  BLOCK(0x8013B9DC, 20)                               // colour i, lit
    r.li(v0, one);
    r.mtc2(v0, gte_ir1);
    r.mtc2(zero, gte_ir2);
    r.mtc2(zero, gte_ir3);
    r.sll(v0, t0, 2);
    r.addu(v1, v0, t1);
    r.lwc2(gte_rgbc, 0, v1);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_cc);
    r.lui(v1, scratch_hi);
    r.addu(v0, v0, v1);
    r.swc2(gte_rgb2, 0, v0);
    r.lw(v0, scene_inst_rec::model, a2);
    r.addiu(t0, t0, 1);
    r.lhu(v0, scene_model_hdr::color_count, v0);
    r.nop();
    r.slt(v0, t0, v0);
    BNE(v0, zero, 0x8013B9DC, r.nop());
  BLOCK(0x8013BA2C, 17)                               // the drawer's parameters
    r.lui(v0, hi(cfg_24));
    r.lhu(v0, lo(cfg_24), v0);
    r.lui(v1, scratch_hi);
    r.sh(v0, lo(ss_draw_param_cfg_24), v1);
    r.lui(v0, hi(cfg_28));
    r.lhu(v0, lo(cfg_28), v0);
    r.nop();
    r.sh(v0, lo(ss_draw_param_cfg_28), v1);
    r.lhu(v0, 0, a3);
    r.lhu(t4, 2, a3);
    r.sh(v0, lo(ss_draw_param_p0), v1);
    r.sh(t4, lo(ss_draw_param_p2), v1);
    r.lbu(v0, 4, a3);
    r.move(a1, t2);
    r.sb(v0, lo(ss_draw_param_p4), v1);
    JAL(res_draw_scene_part, r.move(a2, t3));
  BLOCK(0x8013BA70, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
