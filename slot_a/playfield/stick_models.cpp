// The two analog sticks of controller 1 as 3D models (guest 0x8013CDB0), drawn by gameplay
// loop B once per frame: the left stick at view x -48, the right one at +48, each as its
// fixed base (gv_instances[1], into ordering-table entry 64) and its tilting top
// (gv_instances[0], into entry 0), the top turned by the stick's two axis bytes of slot 0.
// The pair stays at y = 80 up to counter 1663, then sinks one unit a frame (y = counter -
// 1584); from counter 1921 on nothing is drawn (unsigned compare).
//
// Per stick: matrix A := identity; its translation (x, y, 384); its 3x3 part scaled by 0.25
// (res_scale_matrix with three words 1024); A := A x gv_view_matrix; the base drawn with A
// (res_set_model_view, res_draw_model_d with ot_ptr + 0x100 and 0). Matrix B := identity;
// the angles (4 * axis[second], -4 * axis[first], 0) into B (res_make_rot_matrix), after
// A's z word is lowered by 16; B := A x B; the top drawn with B into ot_ptr. The left stick
// reads axis[2], axis[3], the right one axis[0], axis[1].
//
// Frame: 128 bytes: A at sp+16 (translation at sp+36, +40, +44), B at sp+48, the scale
// words at sp+80, the angles at sp+96; s0..s4 at sp+104..120, ra at sp+124. s0 = the
// counter's page, then the base model, then the top (s0 - 32); s1 = B; s2 = gv_model_view;
// s3 = gv_main; s4 = the counter's page for the right stick.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t frame_count = static_cast<int16_t>(gv_main + main_rec::frame_count - page);
constexpr uint32_t top_model = gv_instances;                   // [0]
constexpr uint32_t base_model = gv_instances + instance_size;  // [1]
// The axis bytes of slot 0 from gv_pad_words.
constexpr int16_t axis(int i) { return static_cast<int16_t>(gv_slots + slot_rec::stick + i - gv_pad_words); }
constexpr int16_t base_entry = 0x100;                              // ordering-table entry 64
constexpr int16_t last_level = 1663;
constexpr int16_t sink_from = 1584;
constexpr int16_t last_frame = 1920;
constexpr int16_t level_y = 80;
constexpr int16_t stick_z = 384;
constexpr int16_t top_lift = 16;
constexpr int16_t quarter = 1024;                                  // 0.25
constexpr int16_t mat_a = 16, mat_b = 48, scale = 80, angles = 96;
constexpr int16_t ax = mat_a + 20, ay = mat_a + 24, az = mat_a + 28;   // A's translation
constexpr int16_t to_main = static_cast<int16_t>(gv_main - page);
}  // namespace

// One stick, from its identity call at B to its top's draw (return at B + 0x124): XS its x,
// P the register with the counter's page, S3_SET the instruction before s3 := gv_main,
// S3_BASE the register s3 is formed from, AY and AX the axis bytes of its y and x angle.
#define STICK(B, XS, P, S3_SET, S3_BASE, AY, AX)                                    \
  BLOCK((B), 2)                                                                     \
    JAL(res_make_identity_matrix, r.addiu(a0, sp, mat_a));                           \
  BLOCK((B) + 0x08, 6)                                                              \
    r.lw(v1, frame_count, P);                                                       \
    r.li(v0, XS);                                                                   \
    r.sw(v0, ax, sp);                                                               \
    r.sltiu(v0, v1, last_level + 1);                                                \
    BEQ(v0, zero, (B) + 0x24, r.addiu(a0, v1, -sink_from));   /* sinking */        \
  BLOCK((B) + 0x20, 1)                                                              \
    r.li(a0, level_y);                                                              \
  BLOCK((B) + 0x24, 10)                                                             \
    r.sw(a0, ay, sp);                                                               \
    r.li(v0, stick_z);                                                              \
    r.sw(v0, az, sp);                                                               \
    r.li(v0, quarter);                                                              \
    r.sw(v0, scale + 0, sp);                                                        \
    r.sw(v0, scale + 4, sp);                                                        \
    r.sw(v0, scale + 8, sp);                                                        \
    r.addiu(a0, sp, mat_a);                                                         \
    JAL(res_scale_matrix, r.addiu(a1, sp, scale));                                  \
  BLOCK((B) + 0x4C, 5)                      /* A := A x the view */                 \
    r.addiu(a0, sp, mat_a);                                                         \
    r.lui(a1, hi(gv_view_matrix));                                                  \
    r.addiu(a1, a1, lo(gv_view_matrix));                                            \
    JAL(res_mul_matrix, r.addiu(a2, sp, mat_a));                                    \
  BLOCK((B) + 0x60, 8)                      /* the base */                          \
    r.lui(s0, hi(base_model));                                                      \
    r.addiu(s0, s0, lo(base_model));                                                \
    r.lui(s2, hi(gv_model_view));                                                   \
    r.addiu(s2, s2, lo(gv_model_view));                                             \
    r.move(a0, s0);                                                                 \
    r.addiu(a1, sp, mat_a);                                                         \
    JAL(res_set_model_view, r.move(a2, s2));                                        \
  BLOCK((B) + 0x80, 8)                                                              \
    S3_SET;                                                                         \
    r.addiu(s3, S3_BASE, to_main);                                                  \
    r.lw(a0, main_rec::ot_ptr, s3);                                                 \
    r.move(a1, s2);                                                                 \
    r.move(a2, s0);                                                                 \
    r.move(a3, zero);                                                               \
    JAL(res_draw_model_d, r.addiu(a0, a0, base_entry));                             \
  BLOCK((B) + 0xA0, 3)                      /* the top's matrix */                  \
    r.addiu(s1, sp, mat_b);                                                         \
    JAL(res_make_identity_matrix, r.move(a0, s1));                                  \
  BLOCK((B) + 0xAC, 16)                                                             \
    r.lui(v1, hi(gv_pad_words));                                                    \
    r.addiu(v1, v1, lo(gv_pad_words));                                              \
    r.lb(v0, AX, v1);                                                               \
    r.lb(a0, AY, v1);                                                               \
    r.sh(zero, angles + 4, sp);                                                     \
    r.sll(v0, v0, 2);                                                               \
    r.sh(v0, angles + 0, sp);                       /* x angle: 4 * the second */   \
    r.sll(a0, a0, 2);                                                               \
    r.lw(v0, az, sp);                                                               \
    r.negu(a0, a0);                                                                 \
    r.sh(a0, angles + 2, sp);                       /* y angle: -4 * the first */   \
    r.addiu(v0, v0, -top_lift);                                                     \
    r.sw(v0, az, sp);                                                               \
    r.addiu(a0, sp, angles);                                                        \
    JAL(res_make_rot_matrix, r.move(a1, s1));                                       \
  BLOCK((B) + 0xEC, 4)                      /* B := A x B */                        \
    r.addiu(a0, sp, mat_a);                                                         \
    r.move(a1, s1);                                                                 \
    JAL(res_mul_matrix, r.move(a2, s1));                                            \
  BLOCK((B) + 0xFC, 5)                      /* the top */                           \
    r.addiu(s0, s0, -static_cast<int16_t>(instance_size));                        \
    r.move(a0, s0);                                                                 \
    r.move(a1, s1);                                                                 \
    JAL(res_set_model_view, r.move(a2, s2));                                        \
  BLOCK((B) + 0x110, 5)                                                             \
    r.lw(a0, main_rec::ot_ptr, s3);                                                 \
    r.move(a1, s2);                                                                 \
    r.move(a2, s0);                                                                 \
    JAL(res_draw_model_d, r.move(a3, zero));

// The body carries "the same guest code from 0x8013CDE4 to the return (all the block starts ... but
// 0x8013CDDC)".
PSX_BODY_ACCEPTS(8013CDB0, 8013CDE4, 8013CDFC, 8013CE00, 8013CE28, 8013CE3C, 8013CE5C, 8013CE7C, 8013CE88,
                 8013CEC8, 8013CED8, 8013CEEC, 8013CF00, 8013CF08, 8013CF20, 8013CF24, 8013CF4C, 8013CF60,
                 8013CF80, 8013CFA0, 8013CFAC, 8013CFEC, 8013CFFC, 8013D010, 8013D024)
PSX_ROUTINE(8013CDB0,
            8013CDE4, 8013CE28, 8013CE3C, 8013CE5C, 8013CE7C, 8013CE88, 8013CEC8, 8013CED8, 8013CEEC,
            8013CF00, 8013CF08, 8013CF4C, 8013CF60, 8013CF80, 8013CFA0, 8013CFAC, 8013CFEC, 8013CFFC,
            8013D010, 8013D024)
  BLOCK(0x8013CDB0, 11)
    r.addiu(sp, sp, -128);
    r.sw(s0, 104, sp);
    r.lui(s0, hi(page));
    r.lw(v0, frame_count, s0);
    r.sw(ra, 124, sp);
    r.sw(s4, 120, sp);
    r.sw(s3, 116, sp);
    r.sltiu(v0, v0, last_frame + 1);
    r.sw(s2, 112, sp);
    BEQ(v0, zero, 0x8013D024, r.sw(s1, 108, sp));        // past 1920: nothing, v0 = 0
  STICK(0x8013CDDC, -48, s0, r.lui(s4, hi(page)), s4, axis(2), axis(3))
  STICK(0x8013CF00, 48, s4, r.lui(s3, hi(page)), s3, axis(0), axis(1))
  BLOCK(0x8013D024, 8)
    r.lw(ra, 124, sp);
    r.lw(s4, 120, sp);
    r.lw(s3, 116, sp);
    r.lw(s2, 112, sp);
    r.lw(s1, 108, sp);
    r.lw(s0, 104, sp);
    JR(ra, r.addiu(sp, sp, 128));
PSX_END
