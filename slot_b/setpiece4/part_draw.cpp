// The lit part draw (guest 0x8013D324), the last step of the scene library's model draw in
// this overlay: a0 = ordering table, a1 = view record, a2 = the record drawn, a3 = a colour
// word or 0.
//
// One colour word per part of the record's part header (u16 count n at +0x08, colour words
// from +0x0C) goes to the scratchpad word 0x1F800000 + 4 i: with a3 = 0 each is lit on the
// GTE (RGBC = the colour, IR = (4096, 0, 0), CC) and RGB2 stored, n read again after each
// part; otherwise a3 itself. Then the drawer's parameter words (0x1F8003C6, 0x1F8003C4 = 0,
// byte 0x1F8003F4 = 6, 0x1F8003C2 and 0x1F8003C0 = the low halves of gv_render_cfg +0x28 and
// +0x24) and res_draw_scene_part(a0, the record's draw word, a1), whose v0 it hands back.
// Frame: 24 bytes, ra at sp+16; a0 and a1 kept in t2 and t3, the scratchpad base in t1.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t param_c0 = 0x3C0, param_c2 = 0x3C2, param_c4 = 0x3C4, param_c6 = 0x3C6;
constexpr int16_t param_f4 = 0x3F4;
constexpr uint32_t param_f4_value = 6;
constexpr uint32_t cfg_24 = gv_render_cfg + render_cfg_rec::word_24;
constexpr uint32_t cfg_28 = gv_render_cfg + render_cfg_rec::word_28;
constexpr uint32_t weight_full = 4096;
static_assert(hi(cfg_24) == hi(cfg_28));
}  // namespace

// Blocks of the body and those "only in the plain function": "1 of 11; 8013D324, 8013D340,
// 8013D358, 8013D36C, 8013D3B4, 8013D3BC, 8013D3D4, 8013D3D8, 8013D3F8, 8013D3FC".
PSX_BODY_ACCEPTS(8013D324, 8013D42C)
PSX_ROUTINE(8013D324, 8013D42C)
  BLOCK(0x8013D324, 7)
    r.addiu(sp, sp, -24);
    r.move(t2, a0);
    r.move(t3, a1);
    r.lw(a1, sp4_entity_rec::draw_word, a2);
    r.lui(t1, scratch >> 16);
    BNE(a3, zero, 0x8013D3BC, r.sw(ra, 16, sp));     // a colour given: no lighting
  BLOCK(0x8013D340, 6)
    r.lw(v0, sp4_entity_rec::part_list, a2);
    r.nop();
    r.lhu(v0, color_block_rec::count, v0);
    r.nop();
    BLEZ(v0, 0x8013D3FC, r.move(a0, zero));          // no parts: no colour word
  BLOCK(0x8013D358, 5)
    r.lw(t0, sp4_entity_rec::part_list, a2);
    r.nop();
    r.addiu(t0, t0, color_block_rec::colours);
    r.li(t4, weight_full);
    r.move(t5, t1);
  BLOCK(0x8013D36C, 18)                               // part i lit by CC
    r.mtc2(t4, gte_ir1);
    r.mtc2(zero, gte_ir2);
    r.mtc2(zero, gte_ir3);
    r.lwc2(gte_rgbc, 0, t0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_cc);
    r.addiu(a0, a0, 1);
    r.addiu(t0, t0, 4);
    r.nop();
    r.swc2(gte_rgb2, 0, t5);
    r.lw(v0, sp4_entity_rec::part_list, a2);
    r.addiu(t5, t5, 4);
    r.lhu(v0, color_block_rec::count, v0);           // n, read again
    r.nop();
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x8013D36C, r.nop());
  BLOCK(0x8013D3B4, 2)
    J(0x8013D3FC, r.nop());
  BLOCK(0x8013D3BC, 6)
    r.lw(v0, sp4_entity_rec::part_list, a2);
    r.nop();
    r.lhu(v0, color_block_rec::count, v0);
    r.nop();
    BLEZ(v0, 0x8013D3FC, r.move(a0, zero));
  BLOCK(0x8013D3D4, 1)
    r.move(v1, t1);
  BLOCK(0x8013D3D8, 8)                                // every part: the given word
    r.sw(a3, 0, v1);
    r.lw(v0, sp4_entity_rec::part_list, a2);
    r.addiu(a0, a0, 1);
    r.lhu(v0, color_block_rec::count, v0);
    r.addiu(v1, v1, 4);
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x8013D3D8, r.nop());
  BLOCK(0x8013D3F8, 1)
    r.nop();
  BLOCK(0x8013D3FC, 12)                               // the drawer's parameter words, then the drawer
    r.sh(zero, param_c6, t1);
    r.sh(zero, param_c4, t1);
    r.lui(v0, hi(cfg_24));
    r.lhu(v1, lo(cfg_24), v0);
    r.lhu(v0, lo(cfg_28), v0);
    r.li(a0, param_f4_value);
    r.sb(a0, param_f4, t1);
    r.sh(v0, param_c2, t1);
    r.move(a0, t2);
    r.move(a2, t3);
    JAL(res_draw_scene_part, r.sh(v1, param_c0, t1));
  BLOCK(0x8013D42C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
