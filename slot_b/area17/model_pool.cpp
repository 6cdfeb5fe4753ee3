// area17's pool of thrown objects: 20-byte ov17_pool_rec records lying in the resident actor
// table from entry n = gv_area_vars on, drawn through the one model record ov17_pool_model.
//   0x8013D77C set-up      ov17_pool_base = actor-table entry n, ov17_pool_count = (16 - n) x
//                          228 / 20 (unsigned, through the reciprocal 0xCCCCCCCD) capped at 32;
//                          an n outside 0..16 (which would place the pool outside the table)
//                          gives no records; every record freed (life 0, spare 0, owner 0xFF),
//                          live ones too; model 109 selected and linked, +0x5C = 0, +0x66 = 3,
//                          +0x62 = 0 and the model task 0x8013DAFC registered (v0 its answer)
//   0x8013DAFC model task  each live record counted down; one reaching 0 is free again and not
//                          drawn; the others move by their velocity (16-bit) and are drawn by
//                          0x8013D9C4 for the owner in the actor table; the count and the base are
//                          reread for every record
//   0x8013D9C4 draw        the record's position into the model; culled: nothing more; else the
//                          angle (life mod 8) x 512 turned into the model's direction, matrix,
//                          prepare (3), update, draw into the current ordering buffer, and a
//                          sphere of radius 50 (classes 1 and 0x202) for the owner at the record
// Frames: set-up 24 (s0 +16, ra +20); model task 40 (s0-s4 +16..+32, ra +36); draw 56 (the
// sphere's stack arguments at +16..+27, s0 +32, s1 +36, s2 +40, s3 +44, ra +48).
#include "psx_routine.h"
#include "guest/area17/model_pool.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area17;

namespace {
constexpr int16_t table_entries = 16;
constexpr uint16_t fifth_hi = 0xCCCC, fifth_lo = 0xCCCD;   // high word >> 4: a twentieth
constexpr int16_t max_records = 32;
constexpr int16_t no_owner = 0xFF;
constexpr int16_t sphere_radius = 50, sphere_class_a = 1, sphere_class_b = 0x202;
constexpr int16_t prepare_mode = 3, field_66_value = 3;
constexpr int16_t rec_x = ov17_pool_rec::pos, rec_y = rec_x + 2, rec_z = rec_x + 4;
constexpr int16_t vel_x = ov17_pool_rec::vel, vel_y = vel_x + 2, vel_z = vel_x + 4;
constexpr int16_t model_x = ov17_model::pos, model_y = model_x + 4, model_z = model_x + 8;
constexpr int16_t dir_x = ov17_model::dir, dir_y = dir_x + 2, dir_z = dir_x + 4;

// The area's entry count n (v1, as loaded) lies outside 0..16: the pool would start outside
// the actor table (or run past it), so it gets no records (count v0 := 0).
PSX_INLINE void pool_outside_table(Cpu& r) {
    if (r.get(v1) > static_cast<uint32_t>(table_entries)) r.set(v0, 0);
}
}  // namespace

// 5 instructions: D := 228 x S (S x 57 x 4), S unchanged.
#define TIMES_ENTRY_SIZE(D, S) \
    r.sll(D, S, 3);            \
    r.subu(D, D, S);           \
    r.sll(D, D, 3);            \
    r.addu(D, D, S);           \
    r.sll(D, D, 2)

// 4 instructions: A := the record at ov17_pool_base (reread) + v0, its byte OFF := V.
#define CLEAR_RECORD_BYTE(OFF, V)                 \
    r.lw(a0, lo(ov17_pool_base), s0);             \
    r.nop();                                      \
    r.addu(a0, a0, v0);                           \
    r.sb(V, OFF, a0)

// ---- set-up: the pool placed behind the area's actors, freed, the model task registered ----
PSX_ROUTINE(8013D77C, 8013D86C, 8013D878, 8013D894)
  BLOCK(0x8013D77C, 30)
    r.addiu(sp, sp, -24);
    r.lui(v1, hi(gv_area_vars));
    r.lh(v1, lo(gv_area_vars), v1);                  // n
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    TIMES_ENTRY_SIZE(v0, v1);
    r.la(a0, gv_actor_table);
    r.addu(v0, v0, a0);
    r.lui(s0, hi(ov17_pool_base));
    r.sw(v0, lo(ov17_pool_base), s0);
    r.li(a0, table_entries);
    r.subu(v0, a0, v1);
    TIMES_ENTRY_SIZE(a0, v0);                        // (16 - n) x 228
    r.lui(v0, fifth_hi);
    r.ori(v0, v0, fifth_lo);
    r.multu(a0, v0);
    r.mfhi(v0);
    r.srl(v0, v0, 4);                                // / 20
    pool_outside_table(r);
    r.slti(v1, v0, max_records + 1);
    BNE(v1, zero, 0x8013D7FC, r.sw(v0, lo(ov17_pool_count), s0));
  BLOCK(0x8013D7F4, 2)                               // 33 or more: 32
    r.li(v0, max_records);
    r.sw(v0, lo(ov17_pool_count), s0);
  BLOCK(0x8013D7FC, 5)                               // i from count - 1 down to 0
    r.lw(v1, lo(ov17_pool_count), s0);
    r.nop();
    r.addiu(v1, v1, -1);
    BLTZ(v1, 0x8013D858, r.li(a1, no_owner));
  BLOCK(0x8013D810, 18)
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);                                // 20 i
    CLEAR_RECORD_BYTE(ov17_pool_rec::life, zero);
    CLEAR_RECORD_BYTE(ov17_pool_rec::spare, zero);
    CLEAR_RECORD_BYTE(ov17_pool_rec::owner, a1);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013D810, r.nop());
  BLOCK(0x8013D858, 5)
    r.la(s0, ov17_pool_model);
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, ov17_pool_model_id));
  BLOCK(0x8013D86C, 3)
    r.move(a0, s0);
    JAL(res_link_object_model, r.li(a1, ov17_pool_model_id));
  BLOCK(0x8013D878, 7)
    r.sh(zero, ov17_model::field_5c, s0);
    r.li(v0, field_66_value);
    r.sh(v0, ov17_model::field_66, s0);
    r.la(a0, ov17_model_task);
    JAL(res_register_routine, r.sh(zero, dir_y, s0));
  BLOCK(0x8013D894, 4)                               // v0: the registration's answer
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- draw: one record through the shared model, and its owner's sphere ----
PSX_ROUTINE(8013D9C4, 8013DA18, 8013DA4C, 8013DA58, 8013DA68, 8013DA74, 8013DA7C, 8013DAB4, 8013DAE0)
  BLOCK(0x8013D9C4, 21)
    r.addiu(sp, sp, -56);
    r.sw(s1, 36, sp);
    r.move(s1, a1);                                  // the record
    r.sw(s2, 40, sp);
    r.move(s2, a0);                                  // its owner
    r.sw(s3, 44, sp);
    r.move(s3, a2);                                  // its life
    r.sw(s0, 32, sp);
    r.la(s0, ov17_pool_model);
    r.sw(ra, 48, sp);
    r.lh(v0, rec_x, s1);
    r.lh(v1, rec_y, s1);
    r.lh(a0, rec_z, s1);
    r.sw(v0, model_x, s0);
    r.sw(v1, model_y, s0);
    r.sw(a0, model_z, s0);
    r.addiu(a0, s0, model_x);
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  BLOCK(0x8013DA18, 2)                               // culled: not drawn, no sphere
    BNE(v0, zero, 0x8013DAE0, r.sll(v0, s3, 16));
  BLOCK(0x8013DA20, 3)                               // the angle: (life mod 8) x 512
    r.sra(v1, v0, 16);
    BGEZ(v1, 0x8013DA30, r.move(v0, v1));
  BLOCK(0x8013DA2C, 1)
    r.addiu(v0, v1, 7);
  BLOCK(0x8013DA30, 7)
    r.sra(v0, v0, 3);
    r.sll(v0, v0, 3);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 16);
    r.sra(s3, v1, 7);
    JAL(res_cos, r.move(a0, s3));
  BLOCK(0x8013DA4C, 3)
    r.sh(v0, dir_x, s0);
    JAL(res_sin, r.move(a0, s3));
  BLOCK(0x8013DA58, 4)
    r.sh(v0, dir_z, s0);
    r.lw(a1, ov17_model::matrix, s0);
    JAL(res_make_model_matrix_b, r.addiu(a0, s0, dir_x));
  BLOCK(0x8013DA68, 3)
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, prepare_mode));
  BLOCK(0x8013DA74, 2)
    JAL(res_update_model, r.move(a0, s0));
  BLOCK(0x8013DA7C, 14)                              // into this frame's ordering buffer
    r.lui(v0, hi(gv_main + main_rec::buf_index));
    r.lw(v0, lo(gv_main + main_rec::buf_index), v0);
    r.lui(a0, hi(gv_render_bufs));
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(a1, v0, 11);
    r.addu(v1, v1, a1);
    r.sll(v1, v1, 3);                                // 16504 x buf_index
    r.addiu(a0, a0, lo(gv_render_bufs));
    r.addu(a0, a0, v1);
    r.la(a1, gv_model_view);
    JAL(res_draw_model, r.move(a2, s0));
  BLOCK(0x8013DAB4, 11)                              // the owner's sphere at the record
    r.lh(a2, rec_x, s1);
    r.lh(a3, rec_y, s1);
    r.lh(v0, rec_z, s1);
    r.li(v1, sphere_class_a);
    r.sw(v1, 20, sp);
    r.li(v1, sphere_class_b);
    r.sw(v1, 24, sp);
    r.sw(v0, 16, sp);
    r.move(a0, s2);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013DAE0, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// ---- model task: every live record counted down, moved and drawn ----
PSX_ROUTINE(8013DAFC, 8013DBC0)
  BLOCK(0x8013DAFC, 11)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.lui(s3, hi(ov17_pool_count));
    r.lw(v0, lo(ov17_pool_count), s3);
    r.sw(ra, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    BLEZ(v0, 0x8013DBD4, r.move(s1, zero));          // s1 = i
  BLOCK(0x8013DB28, 3)
    r.move(s2, zero);                                // s2 = 20 i
    r.la(s4, gv_actor_table);
  BLOCK(0x8013DB34, 7)
    r.lw(v0, lo(ov17_pool_base), s3);
    r.nop();
    r.addu(a1, v0, s2);                              // the record
    r.lbu(v0, ov17_pool_rec::life, a1);
    r.nop();
    BEQ(v0, zero, 0x8013DBC0, r.addiu(v0, v0, -1));  // free
  BLOCK(0x8013DB50, 4)
    r.sll(v1, v0, 24);
    r.sra(a2, v1, 24);
    BEQ(a2, zero, 0x8013DBC0, r.sb(v0, ov17_pool_rec::life, a1));  // free again now
  BLOCK(0x8013DB60, 24)
    r.lhu(v0, rec_x, a1);
    r.lhu(v1, vel_x, a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, rec_x, a1);
    r.lhu(v0, rec_y, a1);
    r.lhu(v1, vel_y, a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, rec_y, a1);
    r.lhu(v0, rec_z, a1);
    r.lhu(v1, vel_z, a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, rec_z, a1);
    r.lb(v0, ov17_pool_rec::owner, a1);
    r.nop();
    TIMES_ENTRY_SIZE(v1, v0);
    JAL(ov17_pool_draw, r.addu(a0, v1, s4));
  BLOCK(0x8013DBC0, 5)                               // the next record, the count reread
    r.lw(v0, lo(ov17_pool_count), s3);
    r.addiu(s1, s1, 1);
    r.slt(v0, s1, v0);
    BNE(v0, zero, 0x8013DB34, r.addiu(s2, s2, ov17_pool_rec::size));
  BLOCK(0x8013DBD4, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
