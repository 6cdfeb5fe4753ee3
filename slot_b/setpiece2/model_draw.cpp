// The mode's model drawing and its model pass.
//
// Model draw (0x8013E9C8; a0 = a model record, a1 = its scale vector - three s32 4.12
// factors, a2 = the colour word, 0 = plain, a3 = the tilt flag): the view matrix is loaded
// and the low halves of the record's position words projected; the record is not drawn
// when the screen x lies outside -128..512, the screen y outside -128..368, or the depth
// outside 1..4096. Otherwise its matrix is built from its direction vector and scaled, and
// it is prepared (res_prepare_model(record, 3)). The tilt path turns the matrix about its
// own x axis first by the tilt of the main object (its word +0xA4, through the scratchpad
// matrix 0x1F800018), prepares the main object whatever the record, and poses two parts
// with res_animate_model_part(773 x the frame count, 0x800E9EC0 / 0x800E9EE0). Then
// res_update_model(record) and the part drawer 0x8013D290 into the current buffer's
// ordering table with the colour word. v0 = 0 on every path.
//   Frame 56: the s16 point at sp+16, the screen x, y at sp+24, sp+26, the depth word at
//   sp+28; s0..s4 at sp+32..+48, ra at +52. s2 = the record, s3 = the scale, s4 = the
//   colour, s1 = the tilt flag; s0 = gv_view_matrix, in the tilt path the scratchpad page,
//   then the page of main_rec; s1 then the main object.
//
// Model pass (0x8013EBC8): nothing while the main object is hidden. Else the main object is
// drawn tilted at scale 1.0 with a colour pulse by its phase - 2: 0x10000 + 16 x (f & 15
// mirrored at 8), 0 and 1: 0x10000 + 32 x (f & 7 mirrored at 4), f its frame counter; any
// other phase plain - and its ground shadow (object 1) is put at its x and z on the floor
// (y -4224) with its direction vector (y cleared) and drawn plain at scale (y + 7680, 1.0,
// y + 7680), y the main object's height.
//   Frame 48: the scale vector at sp+16..+24; s0 at sp+32, s1 at +36, ra at +40; s0 = the
//   main object.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t part_drawer = 0x8013D290;      // a0 = ordering table, a1 = view, a2 = record, a3 = colour
constexpr uint32_t model_draw = 0x8013E9C8;
constexpr uint32_t main_obj = sp2_objects;
constexpr uint32_t shadow_obj = sp2_objects + sp2_object_rec::size;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // 0x800EC3D0
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t main_page = 0x800F0000;
constexpr uint32_t pose_a = 0x800E9EC0, pose_b = 0x800E9EE0;   // resident blocks of the posed parts
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t tilt_matrix = 0x18;             // matrix_rec at 0x1F800018
constexpr uint32_t prepare_mode = 3;
// Screen and depth the draw keeps.
constexpr int16_t left = -128, span = 640, top = -128, bottom = 368, depth_far = 4096;
// Frame of the model draw.
constexpr int16_t point = 16, screen = 24, depth_word = 28;
// The model pass.
constexpr int16_t scale = 16;
constexpr int16_t floor_y = -4224;
constexpr int16_t shadow_lift = 7680;
constexpr uint8_t pulse_slow = 2;
// Fields of the shadow from s0 = the main object.
constexpr int16_t sh(uint32_t field) { return static_cast<int16_t>(sp2_object_rec::size + field); }

static_assert(hi(main_obj) == 0x8014 && hi(frame_count) == hi(main_page) && hi(pose_a) == hi(main_page));
static_assert(main_obj + sp2_object_rec::tilt == 0x80143E14);
}  // namespace

// ---- the model draw ----
PSX_ROUTINE(8013E9C8, 8013EA04, 8013EA0C, 8013EA38, 8013EA94, 8013EAA0, 8013EAAC, 8013EAC4, 8013EAD4, 8013EAE0,
            8013EAF4, 8013EB00, 8013EB0C, 8013EB3C, 8013EB60, 8013EB68, 8013EBA4)
  BLOCK(0x8013E9C8, 15)
    r.addiu(sp, sp, -56);
    r.sw(s2, 40, sp);
    r.move(s2, a0);
    r.sw(s3, 44, sp);
    r.move(s3, a1);
    r.sw(s4, 48, sp);
    r.move(s4, a2);
    r.sw(s1, 36, sp);
    r.move(s1, a3);
    r.sw(s0, 32, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(ra, 52, sp);
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013EA04, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013EA0C, 11)                               // the position's low halves, projected
    r.lhu(v0, model_rec::pos + 0, s2);
    r.lhu(v1, model_rec::pos + 4, s2);
    r.lhu(a0, model_rec::pos + 8, s2);
    r.sh(v0, point + 0, sp);
    r.sh(v1, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.addiu(a0, sp, point);
    r.addiu(a1, sp, screen);
    r.addiu(a2, sp, depth_word);
    JAL(res_project_point, r.move(a3, a2));
  BLOCK(0x8013EA38, 7)                                // screen x in -128..512
    r.lhu(v1, screen + 0, sp);
    r.move(a0, v0);                                   // the depth
    r.addiu(v1, v1, -left);
    r.andi(v1, v1, 0xFFFF);
    r.sltiu(v1, v1, span + 1);
    BEQ(v1, zero, 0x8013EBA4, r.nop());
  BLOCK(0x8013EA54, 5)                                // screen y in -128..368
    r.lh(v1, screen + 2, sp);
    r.nop();
    r.slti(a1, v1, top);
    BNE(a1, zero, 0x8013EBA4, r.slti(v1, v1, bottom + 1));
  BLOCK(0x8013EA68, 2)
    BEQ(v1, zero, 0x8013EBA4, r.slti(v1, a0, depth_far + 1));
  BLOCK(0x8013EA70, 2)                                // depth in 1..4096
    BEQ(v1, zero, 0x8013EBA4, r.nop());
  BLOCK(0x8013EA78, 2)
    BLEZ(a0, 0x8013EBA4, r.nop());
  BLOCK(0x8013EA80, 2)
    BNE(s1, zero, 0x8013EAB4, r.nop());
  BLOCK(0x8013EA88, 3)                                // plain: heading, scale, prepare
    r.addiu(a0, s2, model_rec::facing);
    JAL(res_make_model_matrix, r.lw(a1, model_rec::matrix, s2));
  BLOCK(0x8013EA94, 3)
    r.lw(a0, model_rec::matrix, s2);
    JAL(res_scale_matrix, r.move(a1, s3));
  BLOCK(0x8013EAA0, 3)
    r.move(a0, s2);
    JAL(res_prepare_model, r.li(a1, prepare_mode));
  BLOCK(0x8013EAAC, 2)
    J(0x8013EB60, r.nop());
  BLOCK(0x8013EAB4, 4)                                // tilt: the x rotation in the scratchpad
    r.lui(s0, hi(scratch));
    r.lui(s1, hi(main_obj));
    JAL(res_make_identity_matrix, r.addiu(a0, s0, tilt_matrix));
  BLOCK(0x8013EAC4, 4)
    r.addiu(s1, s1, lo(main_obj));
    r.lw(a0, sp2_object_rec::tilt, s1);
    JAL(res_rotate_matrix_x, r.addiu(a1, s0, tilt_matrix));
  BLOCK(0x8013EAD4, 3)
    r.addiu(a0, s2, model_rec::facing);
    JAL(res_make_model_matrix, r.lw(a1, model_rec::matrix, s2));
  BLOCK(0x8013EAE0, 5)                                // record matrix := record matrix x tilt
    r.lw(a0, model_rec::matrix, s2);
    r.addiu(a1, s0, tilt_matrix);
    r.lw(a2, model_rec::matrix, s2);
    JAL(res_mul_matrix, r.lui(s0, hi(main_page)));
  BLOCK(0x8013EAF4, 3)
    r.lw(a0, model_rec::matrix, s2);
    JAL(res_scale_matrix, r.move(a1, s3));
  BLOCK(0x8013EB00, 3)                                // the main object is prepared
    r.move(a0, s1);
    JAL(res_prepare_model, r.li(a1, prepare_mode));
  BLOCK(0x8013EB0C, 12)                               // two parts posed by 773 x the frame count
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);                               // 5 n
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 8);                                 // 768 n
    r.addu(a0, a0, v1);
    r.lui(a1, hi(pose_a));
    JAL(res_animate_model_part, r.addiu(a1, a1, lo(pose_a)));
  BLOCK(0x8013EB3C, 9)
    r.lw(v0, lo(frame_count), s0);
    r.addiu(a1, s0, static_cast<int16_t>(pose_b - main_page));
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 8);
    JAL(res_animate_model_part, r.addu(a0, a0, v1));
  BLOCK(0x8013EB60, 2)
    JAL(res_update_model, r.move(a0, s2));
  BLOCK(0x8013EB68, 15)                               // the parts, into the current buffer's table
    r.lui(v0, hi(buf_index));
    r.lw(v0, lo(buf_index), v0);
    r.lui(a0, hi(ot_first0));
    FB_TIMES_BUF(v1, v0);
    r.addiu(a0, a0, lo(ot_first0));
    r.addu(a0, v1, a0);
    r.lui(a1, hi(gv_model_view));
    r.addiu(a1, a1, lo(gv_model_view));
    r.move(a2, s2);
    JAL(part_drawer, r.move(a3, s4));
  BLOCK(0x8013EBA4, 1)
    r.move(v0, zero);
  BLOCK(0x8013EBA8, 8)
    r.lw(ra, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- the model pass ----
PSX_ROUTINE(8013EBC8, 8013EC78, 8013ECE0)
  BLOCK(0x8013EBC8, 9)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.lui(s0, hi(main_obj));
    r.addiu(s0, s0, lo(main_obj));
    r.sw(ra, 40, sp);
    r.lbu(v0, sp2_object_rec::hidden, s0);
    r.sw(s1, 36, sp);
    BNE(v0, zero, 0x8013ECE0, r.li(v0, 0x1000));
  BLOCK(0x8013EBEC, 7)                                // scale 1.0; the pulse by the phase
    r.sw(v0, scale + 0, sp);
    r.sw(v0, scale + 4, sp);
    r.sw(v0, scale + 8, sp);
    r.lbu(v1, sp2_object_rec::phase, s0);
    r.li(v0, pulse_slow);
    BNE(v1, v0, 0x8013EC34, r.sltiu(v1, v1, pulse_slow));
  BLOCK(0x8013EC08, 6)                                // phase 2: 16 steps of 16
    r.lw(v0, sp2_object_rec::frames, s0);
    r.nop();
    r.andi(v1, v0, 15);
    r.sltiu(v0, v1, 8);
    BNE(v0, zero, 0x8013EC24, r.li(v0, 15));
  BLOCK(0x8013EC20, 1)
    r.subu(v1, v0, v1);
  BLOCK(0x8013EC24, 4)
    r.sll(v1, v1, 4);
    r.lui(a2, 1);
    J(0x8013EC68, r.or_(a2, v1, a2));
  BLOCK(0x8013EC34, 2)                                // other phases above 1: plain
    BEQ(v1, zero, 0x8013EC68, r.move(a2, zero));
  BLOCK(0x8013EC3C, 6)                                // phases 0 and 1: 8 steps of 32
    r.lw(v0, sp2_object_rec::frames, s0);
    r.nop();
    r.andi(v1, v0, 7);
    r.sltiu(v0, v1, 4);
    BNE(v0, zero, 0x8013EC58, r.li(v0, 7));
  BLOCK(0x8013EC54, 1)
    r.subu(v1, v0, v1);
  BLOCK(0x8013EC58, 4)
    r.sll(v1, v1, 5);
    r.lui(a2, 1);
    J(0x8013EC68, r.or_(a2, v1, a2));
  BLOCK(0x8013EC68, 4)                                // the main object, tilted
    r.move(a0, s0);
    r.addiu(a1, sp, scale);
    JAL(model_draw, r.li(a3, 1));
  BLOCK(0x8013EC78, 26)                               // its shadow on the floor below it
    r.li(v0, floor_y);
    r.sw(v0, sh(sp2_object_rec::pos + 4), s0);
    r.lw(v0, sp2_object_rec::pos + 0, s0);
    r.lw(v1, sp2_object_rec::pos + 8, s0);
    r.sw(v0, sh(sp2_object_rec::pos + 0), s0);
    r.sw(v1, sh(sp2_object_rec::pos + 8), s0);
    r.lwl(v0, sp2_object_rec::dir + 3, s0);
    r.lwr(v0, sp2_object_rec::dir + 0, s0);
    r.lwl(v1, sp2_object_rec::dir + 7, s0);
    r.lwr(v1, sp2_object_rec::dir + 4, s0);
    r.swl(v0, sh(sp2_object_rec::dir + 3), s0);
    r.swr(v0, sh(sp2_object_rec::dir + 0), s0);
    r.swl(v1, sh(sp2_object_rec::dir + 7), s0);
    r.swr(v1, sh(sp2_object_rec::dir + 4), s0);
    r.lw(v0, sp2_object_rec::pos + 4, s0);
    r.li(v1, 0x1000);
    r.sw(v1, scale + 4, sp);
    r.sh(zero, sh(sp2_object_rec::dir + 2), s0);
    r.addiu(v0, v0, shadow_lift);
    r.sw(v0, scale + 0, sp);
    r.sw(v0, scale + 8, sp);
    r.addiu(a0, s0, sp2_object_rec::size);
    r.addiu(a1, sp, scale);
    r.move(a2, zero);
    JAL(model_draw, r.move(a3, zero));
  BLOCK(0x8013ECE0, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
