// The front end's per-frame 3D layer (guest 0x80139A68), called by every front-end frame
// routine while it builds the frame's packets. Returns 0.
//
// View: look-at from (0, 0, 0) to (0, 0, 2624) (0x801368E8) and projection distance 164.
// Backdrop: an identity matrix turned about x, y and z by A = fe_backdrop_angle / 8
// (truncated toward zero), bound to record 0 of fe_model_table and drawn into the last
// ordering-table entry of the current buffer. In game mode 21 the carousel: the ring
// angle fe_carousel_angle moves by 128 a frame toward -512 * fe_menu_index and snaps onto
// it within 128; then for k = 0, 1, 2 at a = ring angle + 512 k the object of record
// k + 1 stands at (sin a >> 1, (cos a >> 2) - 200, 3800 - (cos a >> 1)) with the angles
// (128, -8 * (frame count & 0xFFFF), 0) and is drawn by 0x8013A804 with colour factor
// 4096 (item 0 only while fe_item0_enabled). Last the backdrop spin: fe_backdrop_speed
// eases toward 16 (res_approach_value(speed, 16, 32)) and is added to fe_backdrop_angle.
//
// Frame: 112 bytes; eye at sp+16, target at sp+24 (three s16 each), backdrop matrix at
// sp+32, object position at sp+64, object angles at sp+72, s0..s6 at sp+80..104, ra at
// sp+108. s0 = k, s1 = a, s2 = 0x80140000 (high half of the front end's data words),
// s3 = record of item k, s4 = gv_model_view, s5 = 512 k, s6 = the position's address.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t look_at = 0x801368E8;
constexpr uint32_t carousel_object_draw = 0x8013A804;

constexpr uint16_t fe_data_hi = 0x8014;
static_assert(hi(fe_backdrop_angle) == fe_data_hi && hi(fe_backdrop_speed) == fe_data_hi &&
              hi(fe_carousel_angle) == fe_data_hi && hi(fe_menu_index) == fe_data_hi &&
              hi(fe_item0_enabled) == fe_data_hi && hi(fe_model_table) == fe_data_hi);

constexpr uint32_t game_mode_addr = gv_main + main_rec::game_mode;
constexpr uint32_t buf_index_addr = gv_main + main_rec::buf_index;
constexpr uint32_t frame_count_addr = gv_main + main_rec::frame_count;
static_assert(frame_buf_rec::size == 8 * (2048 + 15), "the buffer offset is 8 * (2048 + 15) * index");
}  // namespace

// Blocks B (4), B + 16 (1) and B + 20 (3): the matrix at sp+32 rotated by
// fe_backdrop_angle / 8 (the word read again, divided rounding toward zero) through the
// resident rotation ROTATE; s2 = 0x80140000.
#define ROTATE_BY_ANGLE(B, ROTATE)                                   \
  BLOCK((B), 4)                                                      \
    r.lw(v0, lo(fe_backdrop_angle), s2);                             \
    r.nop();                                                         \
    BGEZ(v0, (B) + 20, r.addiu(a1, sp, 32));                         \
  BLOCK((B) + 16, 1)                                                 \
    r.addiu(v0, v0, 7);                                              \
  BLOCK((B) + 20, 3)                                                 \
    r.sra(a0, v0, 3);                                                \
    JAL(ROTATE, r.nop());

PSX_ROUTINE(80139A68, 80139AB4, 80139ABC, 80139AC4, 80139AE8, 80139B08, 80139B28, 80139B44,
            80139B78, 80139C04, 80139C18, 80139C30, 80139C88, 80139CAC)
  BLOCK(0x80139A68, 19)
    r.addiu(sp, sp, -112);
    r.sw(s0, 80, sp);
    r.sw(s1, 84, sp);
    r.sw(s2, 88, sp);
    r.sw(s3, 92, sp);
    r.sw(s4, 96, sp);
    r.sw(s5, 100, sp);
    r.sw(s6, 104, sp);
    r.sw(ra, 108, sp);
    r.li(v0, 2624);
    r.sh(zero, 16, sp);                    // eye (0, 0, 0)
    r.sh(zero, 18, sp);
    r.sh(zero, 20, sp);
    r.sh(zero, 24, sp);                    // target (0, 0, 2624)
    r.sh(zero, 26, sp);
    r.sh(v0, 28, sp);
    r.addiu(a0, sp, 16);
    JAL(look_at, r.addiu(a1, sp, 24));
  BLOCK(0x80139AB4, 2)
    JAL(res_set_projection_distance, r.li(a0, fe_projection_distance));
  BLOCK(0x80139ABC, 2)
    JAL(res_make_identity_matrix, r.addiu(a0, sp, 32));
  // Backdrop orientation: A = angle / 8 about x, y and z, the word read again each time.
  BLOCK(0x80139AC4, 5)
    r.lui(s2, fe_data_hi);
    r.lw(v0, lo(fe_backdrop_angle), s2);
    r.nop();
    BGEZ(v0, 0x80139ADC, r.addiu(a1, sp, 32));
  BLOCK(0x80139AD8, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x80139ADC, 3)
    r.sra(a0, v0, 3);
    JAL(res_rotate_matrix_x, r.nop());
  ROTATE_BY_ANGLE(0x80139AE8, res_rotate_matrix_y)
  ROTATE_BY_ANGLE(0x80139B08, res_rotate_matrix_z)
  BLOCK(0x80139B28, 7)
    r.lui(s4, hi(gv_model_view));
    r.addiu(s4, s4, lo(gv_model_view));
    r.lw(a0, lo(fe_model_table), s2);      // record 0: the backdrop
    r.addiu(a1, sp, 32);
    r.move(a2, s4);
    JAL(res_set_model_view, r.nop());
  BLOCK(0x80139B44, 13)                    // into entry 4095 of the current buffer's table
    r.lui(v0, hi(buf_index_addr));
    r.lw(v0, lo(buf_index_addr), v0);
    r.move(a1, s4);
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v0, v0, 11);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.lui(a0, hi(gv_ot0_last));
    r.addiu(a0, a0, lo(gv_ot0_last));
    r.addu(a0, v1, a0);
    JAL(res_draw_backdrop, r.lw(a2, lo(fe_model_table), s2));
  BLOCK(0x80139B78, 5)                     // the carousel only in game mode 21
    r.lui(v0, hi(game_mode_addr));
    r.lhu(v0, lo(game_mode_addr), v0);
    r.li(v1, fe_mode_carousel);
    BNE(v0, v1, 0x80139C9C, r.nop());
  BLOCK(0x80139B8C, 8)                     // ring angle toward T = -512 * index
    r.lh(v0, lo(fe_menu_index), s2);
    r.lw(a0, lo(fe_carousel_angle), s2);
    r.negu(v0, v0);
    r.sll(v1, v0, 9);
    r.addiu(v0, v1, -128);
    r.slt(v0, a0, v0);
    BEQ(v0, zero, 0x80139BB8, r.addiu(v0, v1, 128));
  BLOCK(0x80139BAC, 3)
    r.addiu(v0, a0, 128);
    J(0x80139BD4, r.sw(v0, lo(fe_carousel_angle), s2));
  BLOCK(0x80139BB8, 3)
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x80139BD0, r.nop());
  BLOCK(0x80139BC4, 3)
    r.addiu(v0, a0, -128);
    J(0x80139BD4, r.sw(v0, lo(fe_carousel_angle), s2));
  BLOCK(0x80139BD0, 1)
    r.sw(v1, lo(fe_carousel_angle), s2);
  BLOCK(0x80139BD4, 6)
    r.move(s0, zero);
    r.move(s5, zero);
    r.addiu(s6, sp, 64);
    r.lw(s3, lo(fe_model_table), s2);
    r.nop();
    r.addiu(s3, s3, fe_model_rec_size);
  BLOCK(0x80139BEC, 6)                     // item k: a = ring angle + 512 k
    r.lw(v0, lo(fe_carousel_angle), s2);
    r.nop();
    r.addu(s1, v0, s5);
    r.move(a0, s1);
    JAL(res_sin, r.nop());
  BLOCK(0x80139C04, 5)
    r.sra(v0, v0, 1);
    r.sh(v0, 0, s6);
    r.move(a0, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x80139C18, 6)
    r.sra(v0, v0, 2);
    r.addiu(v0, v0, -200);
    r.sh(v0, 2, s6);
    r.move(a0, s1);
    JAL(res_cos, r.nop());
  BLOCK(0x80139C30, 14)
    r.sra(v0, v0, 1);
    r.li(v1, 3800);
    r.subu(v1, v1, v0);
    r.sh(v1, 4, s6);
    r.li(v0, 128);                         // angles (128, -8 * frame, 0)
    r.sh(v0, 72, sp);
    r.lui(v0, hi(frame_count_addr));
    r.lhu(v0, lo(frame_count_addr), v0);
    r.sh(zero, 76, sp);
    r.negu(v0, v0);
    r.sll(v0, v0, 3);
    r.sh(v0, 74, sp);
    BNE(s0, zero, 0x80139C78, r.move(a0, s6));
  BLOCK(0x80139C68, 4)                     // item 0 only while it is offered
    r.lh(v0, lo(fe_item0_enabled), s2);
    r.nop();
    BEQ(v0, zero, 0x80139C88, r.nop());
  BLOCK(0x80139C78, 4)
    r.addiu(a1, sp, 72);
    r.li(a3, 4096);
    JAL(carousel_object_draw, r.move(a2, s3));
  BLOCK(0x80139C88, 5)
    r.addiu(s0, s0, 1);
    r.addiu(s3, s3, fe_model_rec_size);
    r.slti(v0, s0, 3);
    BNE(v0, zero, 0x80139BEC, r.addiu(s5, s5, 512));
  BLOCK(0x80139C9C, 4)                     // backdrop spin
    r.lw(a0, lo(fe_backdrop_speed), s2);
    r.li(a1, 16);
    JAL(res_approach_value, r.li(a2, 32));
  BLOCK(0x80139CAC, 17)
    r.sw(v0, lo(fe_backdrop_speed), s2);
    r.lw(v1, lo(fe_backdrop_angle), s2);
    r.lw(v0, lo(fe_backdrop_speed), s2);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, lo(fe_backdrop_angle), s2);
    r.lw(ra, 108, sp);
    r.lw(s6, 104, sp);
    r.lw(s5, 100, sp);
    r.lw(s4, 96, sp);
    r.lw(s3, 92, sp);
    r.lw(s2, 88, sp);
    r.lw(s1, 84, sp);
    r.lw(s0, 80, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 112));
PSX_END
