// One frame of debris flight (guest 0x80142A48) for the twelve fragments of sp_debris.
//
// For every active fragment d, in order: position += velocity (16-bit sums), then vel y
// += 8; one random draw (gv_rand_seed), sound 0x60 when bits 8-12 of the new seed are all
// 0; then, while pos y (s16) is below -0x2DFF, the fragment flies: rot += spin, the stack
// matrix is made the identity, rotated by the three angles, given the position as its
// translation, multiplied by gv_view_matrix (the translation is not touched again), handed
// to res_set_model_view with gv_model_view and drawn with res_draw_model_c into
// main_rec.ot_ptr. At -0x2DFF or below the floor it lands instead and is not drawn:
// sixteen effect groups 0xCD at its position, effect definition 3 of the table at
// 0x80143F6C, sound 0xBA, the strong vibration, active := 0. Inactive fragments cost no
// draw and no call.
//
// Frame 88 bytes: the fifth argument at sp+16, the matrix_rec at sp+24 (translation at
// sp+44), s0..s6 at sp+56..sp+80, ra at sp+84. s0 the fragment, s1 the groups left, s2 the
// matrix, s3 gv_model_view, s4 the group parameters, s5 the seed's upper half, s6 the index.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t strong_vibration = 0x8013D9DC;
constexpr int16_t gravity = 8;
constexpr int16_t floor_y = -0x2DFF;               // at or below (y >= this) the fragment lands
constexpr uint32_t rattle_sound = 0x60, land_sound = 0xBA;
constexpr uint32_t land_group_kind = 0xCD, land_groups = 16;
constexpr int16_t landing_def_off = 3 * stage_effect_def_size;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;

using D = sp_debris_rec;
constexpr int16_t m_t = matrix_rec::t;
static_assert(gv_stage_effect_defs + landing_def_off == gv_stage_landing_fx);
}  // namespace

PSX_ROUTINE(80142A48, 80142B04, 80142B30, 80142B5C, 80142B64, 80142B6C, 80142BA8, 80142BB4, 80142BE0,
            80142BF0, 80142C04)
  BLOCK(0x80142A48, 18)
    r.addiu(sp, sp, -88);
    r.save(56, s0, s1, s2, s3, s4, s5, s6, ra);
    r.lui(s0, hi(sp_debris));
    r.addiu(s0, s0, lo(sp_debris));
    r.addiu(s2, sp, 24);
    r.lui(s3, hi(gv_model_view));
    r.addiu(s3, s3, lo(gv_model_view));
    r.lui(s4, hi(gv_stage_group_params));
    r.addiu(s4, s4, lo(gv_stage_group_params));
    r.lui(s5, hi(gv_rand_seed));
    r.move(s6, zero);
  BLOCK(0x80142A90, 4)                                // fragment s6
    r.lbu(v0, D::active, s0);
    r.nop();
    BEQ(v0, zero, 0x80142C04, r.lhu(t0, lo(gv_rand_seed), s5));
  BLOCK(0x80142AA0, 23)
    r.lhu(v0, D::pos, s0);
    r.lhu(v1, D::vel, s0);
    r.lhu(a0, D::pos + 2, s0);
    r.lhu(a1, D::vel + 2, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, D::pos, s0);
    r.lhu(v0, D::pos + 4, s0);
    r.lhu(v1, D::vel + 4, s0);
    r.addu(a0, a0, a1);
    r.sh(a0, D::pos + 2, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, D::pos + 4, s0);
    r.addiu(a1, a1, gravity);
    r.sh(a1, D::vel + 2, s0);
    r.sll(v1, t0, 2);                                 // the draw
    r.addu(t0, t0, v1);
    r.addiu(t0, t0, 1);
    r.andi(t0, t0, 0xFFFF);
    r.sh(t0, lo(gv_rand_seed), s5);
    r.srl(v0, t0, 8);
    r.andi(v0, v0, 0x1F);
    BNE(v0, zero, 0x80142B04, r.nop());
  BLOCK(0x80142AFC, 2)                                // one chance in 32
    JAL(res_play_sound, r.li(a0, rattle_sound));
  BLOCK(0x80142B04, 5)
    r.lh(v0, D::pos + 2, s0);
    r.nop();
    r.slti(v0, v0, floor_y);
    BNE(v0, zero, 0x80142B74, r.lhu(v1, D::rot, s0));
  // ---- the fragment lands ----
  BLOCK(0x80142B18, 1)
    r.li(s1, land_groups);
  BLOCK(0x80142B1C, 5)
    r.li(a0, land_group_kind);
    r.addiu(a1, s0, D::pos);
    r.move(a3, zero);
    JAL(res_spawn_effect_group, r.move(a2, s4));
  BLOCK(0x80142B30, 3)
    r.addiu(s1, s1, -1);
    BNE(s1, zero, 0x80142B1C, r.nop());
  BLOCK(0x80142B3C, 8)
    r.addiu(a0, s0, D::pos);
    r.lui(a1, hi(gv_stage_effect_defs));
    r.addiu(a1, a1, lo(gv_stage_effect_defs));
    r.addiu(a1, a1, landing_def_off);
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x80142B5C, 2)
    JAL(res_play_sound, r.li(a0, land_sound));
  BLOCK(0x80142B64, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x80142B6C, 2)
    J(0x80142C04, r.sb(zero, D::active, s0));
  // ---- the fragment flies: turn (v1 = rot x), pose, draw ----
  BLOCK(0x80142B74, 13)
    r.lhu(v0, D::spin, s0);
    r.lhu(a0, D::rot + 2, s0);
    r.lhu(a1, D::spin + 2, s0);
    r.addu(v1, v1, v0);
    r.sh(v1, D::rot, s0);
    r.lhu(v1, D::rot + 4, s0);
    r.lhu(v0, D::spin + 4, s0);
    r.addu(a0, a0, a1);
    r.sh(a0, D::rot + 2, s0);
    r.addu(v1, v1, v0);
    r.sh(v1, D::rot + 4, s0);
    JAL(res_make_identity_matrix, r.move(a0, s2));
  BLOCK(0x80142BA8, 3)
    r.move(a1, s2);
    JAL(res_make_rot_matrix, r.addiu(a0, s0, D::rot));
  BLOCK(0x80142BB4, 11)
    r.lh(v0, D::pos, s0);
    r.lh(v1, D::pos + 2, s0);
    r.lh(a0, D::pos + 4, s0);
    r.sw(v0, m_t, s2);
    r.sw(v1, m_t + 4, s2);
    r.sw(a0, m_t + 8, s2);
    r.lui(a0, hi(gv_view_matrix));
    r.addiu(a0, a0, lo(gv_view_matrix));
    r.move(a1, s2);
    JAL(res_mul_matrix, r.move(a2, s2));
  BLOCK(0x80142BE0, 4)
    r.lw(a0, D::model, s0);
    r.move(a1, s2);
    JAL(res_set_model_view, r.move(a2, s3));
  BLOCK(0x80142BF0, 5)
    r.lui(v0, hi(ot_ptr));
    r.lw(a0, lo(ot_ptr), v0);
    r.move(a1, s3);
    JAL(res_draw_model_c, r.lw(a2, D::model, s0));
  // ---- next fragment ----
  BLOCK(0x80142C04, 5)
    r.addiu(s6, s6, 1);
    r.addiu(s0, s0, D::size);
    r.slti(v0, s6, sp_debris_count);
    BNE(v0, zero, 0x80142A90, r.nop());
  BLOCK(0x80142C18, 10)
    r.lw(ra, 84, sp);
    r.lw(s6, 80, sp);
    r.lw(s5, 76, sp);
    r.lw(s4, 72, sp);
    r.lw(s3, 68, sp);
    r.lw(s2, 64, sp);
    r.lw(s1, 60, sp);
    r.lw(s0, 56, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END
