// The column segment's hits, defeat and shots, each called by the segment's update routine
// with a0 = the segment (the shot start by the shot emission).
//
// func_8013DC78 (a0 = point, a1 = velocity: three s16 each; a2 = owner index; frame 32: s0..s2
// +16..+24, ra +28): the free shot record the search answers (none: nothing) takes the point,
// the velocity, 6 frames of life and the owner's low byte.
//
// func_8013DE6C (frame 40: buffers +16 and +24, s0 +32, ra +36): the segment's defeat: the
// point {pos x, y, z low halves, 0} built in a cleared buffer and copied (as a struct, by
// unaligned words) for res_emit_effect_at with the definition at 0x80141254; sound 77; the
// defeat noted; removed with 1.
//
// func_8013DF40 (frame 40: point +16, velocity +24, s0 +32, ra +36): a shot along the facing
// (work_vec x, z in 4.12): velocity (x / 48, 0, z / 48), each division toward zero; start
// 85 w >> 11 ahead on each axis (170 for a full-length facing) and 90 above (y grows
// downward), low halves; the owner the segment's own table index (+0xCB).
//
// func_8013E020 (frame 32: s0 segment +16, s1 body +20, ra +24): the hit test. Nothing in
// states 1 and 2, while hit_wait runs, in mode 2, or for a contact not of link kind 11; the
// body in contact (res_find_body of the link's low 12 bits, used unchecked) of class 0x0D00
// in the high byte is no hit either. Else res_test_body_contact, then by the hit_timer it
// leaves: non-zero mode 1; zero res_apply_body_contact, mode 2, drop speed and fall 0 and
// one segment fewer standing (a count already at 0 stays 0: the base's defeat test is then
// still met). Then hit_wait 20, the signal, hit_index := the segment's number, hit_mark 20; a
// burst toward the body (16-bit differences of the low halves); sounds 21 and 177.
#include "psx_routine.h"
#include "guest/area13/column.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/actor_mends.h"
#include "slot_b/area03/shots.h"

using namespace psx;
using namespace area13;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t face_x = actor_rec::work_vec, face_z = actor_rec::work_vec + 4;
constexpr int16_t number = actor_rec::timer;

constexpr int16_t shot_frames = 6;
constexpr int16_t defeat_sound = 77;
constexpr uint16_t div48_hi = 0x2AAA, div48_lo = 0xAAAB;   // 2^35 / 48, rounded up
constexpr int16_t shot_lift = -90;                     // the start stands 90 above the segment
constexpr int16_t hit_link_kind = 11;
constexpr int16_t body_class = body_rec::class_a;
constexpr int16_t ignored_class = 0x0D00;
constexpr int16_t hit_wait_frames = 20, hit_mark_frames = 20;
constexpr int16_t hit_sound = 21, hit_sound_b = 177;
}  // namespace

// 10 instructions: the start of the shot on axis W (face_x / pos_x or face_z / pos_z) stored
// at sp + AT: the position's low half + (85 w >> 11).
#define SHOT_START_AXIS(FACE, POS, AT)         \
    r.lh(v1, FACE, s0);                        \
    r.nop();                                   \
    r.sll(v0, v1, 2);                          \
    r.addu(v0, v0, v1);                        \
    r.sll(v1, v0, 4);                          \
    r.addu(v0, v0, v1);                        \
    r.lhu(a0, POS, s0);                        \
    r.sra(v0, v0, 11);                         \
    r.addu(a0, a0, v0);                        \
    r.sh(a0, AT, sp)

// 9 instructions: the facing component FACE / 48 toward zero stored at sp + AT.
#define SHOT_SPEED_AXIS(FACE, AT)              \
    r.lh(v1, FACE, s0);                        \
    r.lui(v0, div48_hi);             \
    r.ori(v0, v0, div48_lo);         \
    r.mult(v1, v0);                            \
    r.sra(v1, v1, 31);                         \
    r.mfhi(a0);                                \
    r.sra(a0, a0, 3);                          \
    r.subu(a0, a0, v1);                        \
    r.sh(a0, AT, sp)

PSX_ROUTINE(8013DC78, 8013DC9C)
  BLOCK(0x8013DC78, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    JAL(area13_shots::find_free, r.move(s2, a2));
  BLOCK(0x8013DC9C, 4)
    r.move(v1, v0);
    r.li(v0, -1);
    BEQ(v1, v0, 0x8013DCFC, r.sll(v0, v1, 2));         // the pool is full: no shot
  BLOCK(0x8013DCAC, 20)
    r.addu(v0, v0, v1);                                // record = pool + 20 index
    r.sll(v0, v0, 2);
    r.lui(v1, hi(a13_shot_pool));
    r.addiu(v1, v1, lo(a13_shot_pool));
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, s0);
    r.lhu(a0, 2, s0);
    r.lhu(a1, 4, s0);
    r.sh(v1, area03::shot::x, v0);
    r.sh(a0, area03::shot::y, v0);
    r.sh(a1, area03::shot::z, v0);
    r.lhu(v1, 0, s1);
    r.lhu(a0, 2, s1);
    r.lhu(a1, 4, s1);
    r.li(a2, shot_frames);
    r.sh(v1, area03::shot::vx, v0);
    r.sh(a0, area03::shot::vy, v0);
    r.sb(a2, area03::shot::life, v0);
    r.sb(s2, area03::shot::owner, v0);
    r.sh(a1, area03::shot::vz, v0);
  BLOCK(0x8013DCFC, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013DE6C, 8013DE8C, 8013DED8, 8013DEE4, 8013DEEC, 8013DEF8)
  BLOCK(0x8013DE6C, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x8013DE8C, 19)
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.lwl(v0, 19, sp);                                 // the point copied to sp+24
    r.lwr(v0, 16, sp);
    r.lwl(v1, 23, sp);
    r.lwr(v1, 20, sp);
    r.nop();
    r.swl(v0, 27, sp);
    r.swr(v0, 24, sp);
    r.swl(v1, 31, sp);
    r.swr(v1, 28, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(segment_defeat_effect));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(segment_defeat_effect)));
  BLOCK(0x8013DED8, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, defeat_sound));
  BLOCK(0x8013DEE4, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(0x8013DEEC, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013DEF8, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013DF40, 8013E010)
  BLOCK(0x8013DF40, 52)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    SHOT_SPEED_AXIS(face_x, 24);
    SHOT_SPEED_AXIS(face_z, 28);
    r.sh(zero, 26, sp);                                // no vertical speed
    SHOT_START_AXIS(face_x, pos_x, 16);
    r.lhu(v0, pos_y, s0);
    r.nop();
    r.addiu(v0, v0, shot_lift);
    r.sh(v0, 18, sp);
    SHOT_START_AXIS(face_z, pos_z, 20);
    r.lb(a2, actor_rec::index, s0);                    // the owner: the segment itself
    r.addiu(a0, sp, 16);
    r.addiu(a1, sp, 24);
    JAL(column_shot_start, r.nop());
  BLOCK(0x8013E010, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013E020, 8013E09C, 8013E0BC, 8013E0D8, 8013E168, 8013E174, 8013E180)
  BLOCK(0x8013E020, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8013E180, r.nop());                // states 1 and 2 take no hit
  BLOCK(0x8013E04C, 5)
    r.lui(v0, hi(col_hit_wait));
    r.lw(v0, lo(col_hit_wait), v0);
    r.nop();
    BNE(v0, zero, 0x8013E180, r.nop());                // the column waits out the last hit
  BLOCK(0x8013E060, 5)
    r.lui(v0, hi(col_mode));
    r.lw(v1, lo(col_mode), v0);
    r.li(v0, mode_destroyed);
    BEQ(v1, v0, 0x8013E180, r.nop());
  BLOCK(0x8013E074, 6)
    r.lw(v0, actor_rec::link, s0);
    r.nop();
    r.srl(v1, v0, 28);
    r.li(v0, hit_link_kind);
    BNE(v1, v0, 0x8013E180, r.nop());
  BLOCK(0x8013E08C, 4)
    r.lhu(a0, actor_rec::link, s0);
    r.nop();
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013E09C, 6)
    r.move(s1, v0);
    r.lh(v0, body_class, v0);
    r.li(v1, ignored_class);
    r.andi(v0, v0, 0xFF00);
    BEQ(v0, v1, 0x8013E180, r.move(a0, s0));
  BLOCK(0x8013E0B4, 2)
    JAL(res_test_body_contact, r.move(a1, s1));
  BLOCK(0x8013E0BC, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013E100, r.li(v0, mode_struck));
  BLOCK(0x8013E0CC, 3)                                 // no hits left: the segment is destroyed
    r.move(a0, s0);
    JAL(res_apply_body_contact, r.move(a1, s1));
  BLOCK(0x8013E0D8, 10)
    r.lui(v1, hi(col_mode));
    r.li(v0, mode_destroyed);
    r.sw(v0, lo(col_mode), v1);
    r.lui(a0, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), a0);
    r.sw(zero, lo(col_drop_speed), v1);
    r.sw(zero, lo(col_drop_y), v1);
    r.addiu(v0, v0, -1);                               // one segment fewer standing
    shared::keep_spawn_count_at_zero(r);
    J(0x8013E108, r.sb(v0, lo(gv_spawn_count), a0));
  BLOCK(0x8013E100, 2)                                 // struck
    r.lui(v1, hi(col_mode));
    r.sw(v0, lo(col_mode), v1);
  BLOCK(0x8013E108, 24)                                // every hit
    r.li(a0, hit_wait_frames);
    r.sw(a0, lo(col_hit_wait), v1);
    r.li(v0, 1);
    r.sw(v0, lo(col_hit_signal), v1);
    r.lbu(a1, number, s0);
    r.lhu(v0, body_rec::pos, s1);
    r.sw(a1, lo(col_hit_index), v1);
    r.sb(a0, actor_rec::hit_mark, s0);
    r.lhu(v1, pos_x, s0);                              // the burst toward the body
    r.lhu(a0, body_rec::pos + 4, s1);
    r.subu(v0, v0, v1);
    r.lhu(v1, pos_y, s0);
    r.sll(v0, v0, 16);
    r.subu(a0, a0, v1);
    r.sra(a1, v0, 16);
    r.sll(a0, a0, 16);
    r.lhu(v0, body_rec::pos + 8, s1);
    r.lhu(v1, pos_z, s0);
    r.sra(a2, a0, 16);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.move(a0, s0);
    JAL(res_spawn_actor_burst, r.sra(a3, v0, 16));
  BLOCK(0x8013E168, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, hit_sound));
  BLOCK(0x8013E174, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, hit_sound_b));
  BLOCK(0x8013E180, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
