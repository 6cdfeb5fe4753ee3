// Front-end scene set-up (guest 0x80136D90), run once by the root before the first screen.
//
// Resets the heap, allocates fe_model_table (32 bytes per entry of the model block at
// 0x80154000: count byte at +0, four-byte entries from +4: u16 word offset of the model
// data, kind byte) and binds a model into record i for every entry i of kind 2; then the
// projection distance 164, the 3D screen, four render settings (+0x24 = 0, +0x28 = +0x2C =
// 4096, +0x1C = 0), the second 3D screen set-up and an identity gv_view_matrix. Last the
// backdrop words (angle 0, speed 16), fe_entry_mode = -1 and a fade that starts black
// (phase 0, level 30). Returns 0.
//
// Frame: 48 bytes, s0..s6 at sp+16..40, ra at sp+44. s0 = entry index i, s1 = entry count
// n, s2 = 0x80150000 and then the block address, s3 = entry pointer, s4 = 2 (the bound
// kind), s5 = 0x80140000, s6 = record offset 32 * i.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t fe_data_hi = 0x8014;
static_assert(hi(fe_model_table) == fe_data_hi && hi(fe_backdrop_angle) == fe_data_hi &&
              hi(fe_backdrop_speed) == fe_data_hi && hi(fe_entry_mode) == fe_data_hi &&
              hi(fe_fade_phase) == fe_data_hi && hi(fe_fade_level) == fe_data_hi);
constexpr uint16_t block_hi = static_cast<uint16_t>(fe_model_block >> 16);  // 0x8015
constexpr int16_t block_lo = static_cast<int16_t>(fe_model_block & 0xFFFF);  // 0x4000
}  // namespace

PSX_ROUTINE(80136D90, 80136DC0, 80136DD0, 80136E1C, 80136E38, 80136E4C, 80136E6C, 80136E78)
  BLOCK(0x80136D90, 12)
    r.addiu(sp, sp, -48);
    r.sw(s2, 24, sp);
    r.lui(s2, block_hi);
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    JAL(res_reset_heap, r.nop());
  BLOCK(0x80136DC0, 4)
    r.lbu(s1, block_lo, s2);                 // n
    r.nop();
    JAL(res_alloc, r.sll(a0, s1, 5));
  BLOCK(0x80136DD0, 4)
    r.lui(at, hi(fe_model_table));
    r.sw(v0, lo(fe_model_table), at);
    BEQ(s1, zero, 0x80136E30, r.move(s0, zero));
  BLOCK(0x80136DE0, 5)
    r.move(s6, zero);
    r.addiu(s2, s2, block_lo);
    r.addiu(s3, s2, 4);
    r.li(s4, fe_model_kind_bound);
    r.lui(s5, fe_data_hi);
  BLOCK(0x80136DF4, 4)                       // per entry: bind kind-2 models only
    r.lbu(v0, 2, s3);
    r.nop();
    BNE(v0, s4, 0x80136E1C, r.nop());
  BLOCK(0x80136E04, 6)
    r.lw(a0, lo(fe_model_table), s5);
    r.lhu(a1, 0, s3);
    r.addu(a0, a0, s6);
    r.sll(a1, a1, 2);
    JAL(res_bind_instance_model, r.addu(a1, a1, s2));
  BLOCK(0x80136E1C, 5)
    r.addiu(s0, s0, 1);
    r.addiu(s6, s6, fe_model_rec_size);
    r.slt(v0, s0, s1);
    BNE(v0, zero, 0x80136DF4, r.addiu(s3, s3, 4));
  BLOCK(0x80136E30, 2)
    JAL(res_set_projection_distance, r.li(a0, fe_projection_distance));
  BLOCK(0x80136E38, 5)
    r.move(a0, zero);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_init_3d_screen, r.move(a3, zero));
  BLOCK(0x80136E4C, 8)
    r.lui(v0, hi(gv_render_cfg));
    r.addiu(v0, v0, lo(gv_render_cfg));
    r.li(v1, 4096);
    r.sw(zero, render_cfg_rec::word_24, v0);
    r.sw(v1, render_cfg_rec::word_28, v0);
    r.sw(v1, render_cfg_rec::word_2c, v0);
    JAL(res_init_3d_screen_b, r.sw(zero, render_cfg_rec::word_1c, v0));
  BLOCK(0x80136E6C, 3)
    r.lui(a0, hi(gv_view_matrix));
    JAL(res_make_identity_matrix, r.addiu(a0, a0, lo(gv_view_matrix)));
  BLOCK(0x80136E78, 24)
    r.lui(v0, hi(fe_backdrop_angle));
    r.sw(zero, lo(fe_backdrop_angle), v0);
    r.lui(v0, hi(fe_backdrop_speed));
    r.li(v1, 16);
    r.sw(v1, lo(fe_backdrop_speed), v0);
    r.lui(v0, hi(fe_entry_mode));
    r.li(v1, static_cast<uint32_t>(-1));
    r.sh(v1, lo(fe_entry_mode), v0);
    r.lui(v0, hi(fe_fade_phase));
    r.sh(zero, lo(fe_fade_phase), v0);
    r.lui(v0, hi(fe_fade_level));
    r.li(v1, 30);
    r.sh(v1, lo(fe_fade_level), v0);
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
