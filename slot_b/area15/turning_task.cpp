// area15's turning scene-model task 0x80140484 (a0 = task_rec T, v0 = 0 on every path). Model
// m = T +0x0C (negative: nothing at all) of gv_scene_models turns about y by the rate T +0x0A
// per call at T.timer (0..4096) while T.step is 0 (any other step: nothing); E is the task's
// scene entry, whose base position carries the two looping sounds 0xB1 and 0xB2 (handles in
// T +0x14, T +0x16, started by the two-sound set-up 0x8014039C).
//   rate 0 (stop): both sounds stopped, 0xB3 and 0xB4 played, E's flags bit 15, step 1, m's
//          +0x16 := 0; with h = T +0x10 / 2 (toward zero), ox = h sin(timer) / 4096 and oz =
//          h cos(timer) / 4096 (toward zero): res_model_at_point((m.x + ox, m.y, m.z + oz),
//          m, 1), then at (m.x - ox, y as left, m.z - oz), then res_refresh_scene_state().
//   running: both sounds moved to E (range 0x1800); E +0x2C := -4096 / rate (rate > 0, else
//          0); timer + rate, one turn back above 4096, one on below 0; m's rotation :=
//          res_make_rot_matrix((0, timer, 0)). Then with the player's y within (y - height,
//          y) of m's y, r = res_task_calc_vector((m.x, m.z), (player x, z), -timer, out) no
//          more than T +0x10 (unsigned) and out +8 below T +0x0E: the push (player x - out x,
//          0, player z - out z) normalised in place, and a body from res_alloc_body (none:
//          nothing) at (out x, m.y, out z) with the push's 8 bytes, radius T +0x0E, class
//          words 1 and 0x202, linked into list 6.
// Coordinates are the low halfwords; gv_scene_models is read again after each call. Frame
// 80: the point (end points, angles, push) +16, out +24..+35, model x, z +40, player x, z +48
// (the stop branch keeps ox, oz at +40, +42), s0 (E) +56, s1 (T) +60, s2 (model) +64, s3 (h,
// then gv_player) +68, ra +72.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;

namespace {
constexpr int16_t rate = task_rec::arg_0a, model_index = task_rec::arg, radius = task_rec::arg_0e;
constexpr int16_t length = task_rec::arg_10, sound_a = task_rec::work_14, sound_b = task_rec::work_16;
constexpr int16_t mx = scene_model_rec::pos, my = scene_model_rec::pos + 2, mz = scene_model_rec::pos + 4;
constexpr int16_t entry_rate = 0x2C;
constexpr int16_t point = 16, out = 24, model_xz = 40, player_xz = 48;
constexpr int16_t offsets = 40;                    // the stop branch's ox, oz
constexpr int16_t sound_range = 0x1800, full_turn = 4096;
constexpr uint32_t done = 0x801408C8;
}  // namespace

// 5 instructions: D := the address of model T +0x0C (gv_scene_models read afresh); uses v0.
#define TURN_MODEL(D)                               \
    r.lui(v0, hi(gv_scene_models));                 \
    r.lw(v0, lo(gv_scene_models), v0);              \
    r.lh(D, model_index, s1);                       \
    r.sll(D, D, 5);                                 \
    r.addu(D, v0, D)

// The body accepts "its sixteen extra entries and its 38 block starts (every block from 0x80140500 on except
// 0x80140684)".
template <>
struct psx::body_set<0x80140484u> : psx::listed_body_set<psx::body_set<0x80140484u>> {
    static constexpr bool accepts(uint32_t pc) { return pc >= 0x80140500u && pc != 0x80140684u; }
};
PSX_ROUTINE(80140484, 80140500, 8014050C, 80140514, 8014051C, 80140554, 80140590, 80140628, 80140674, 8014067C,
            80140698, 801406AC, 8014075C, 801407E8, 80140840, 80140848, 801408C4)
  BLOCK(0x80140484, 11)
    r.addiu(sp, sp, -80);
    r.sw(s1, 60, sp);
    r.move(s1, a0);
    r.sw(ra, 72, sp);
    r.sw(s3, 68, sp);
    r.sw(s2, 64, sp);
    r.sw(s0, 56, sp);
    r.lh(v0, model_index, s1);
    r.nop();
    BLTZ(v0, done, r.move(v0, zero));                  // no model: nothing
  BLOCK(0x801404B0, 4)
    r.lh(v0, task_rec::step, s1);
    r.nop();
    BNE(v0, zero, done, r.move(v0, zero));             // stopped: nothing
  BLOCK(0x801404C0, 13)
    TASK_SCENE_ENTRY(s0, s1, task_rec::entry, v1, s0);
    r.lh(v0, rate, s1);
    r.lui(s2, hi(gv_scene_models));
    r.lw(s2, lo(gv_scene_models), s2);
    BNE(v0, zero, 0x80140684, r.lh(v1, model_index, s1));
  BLOCK(0x801404F4, 3)                                 // rate 0: the stop
    r.li(a0, 0xB1);
    JAL(res_stop_sound, r.lh(a1, sound_a, s1));
  BLOCK(0x80140500, 3)
    r.li(a0, 0xB2);
    JAL(res_stop_sound, r.lh(a1, sound_b, s1));
  BLOCK(0x8014050C, 2)
    JAL(res_play_sound, r.li(a0, 0xB3));
  BLOCK(0x80140514, 2)
    JAL(res_play_sound, r.li(a0, 0xB4));
  BLOCK(0x8014051C, 14)
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.li(v1, 1);
    r.ori(v0, v0, 0x8000);
    r.sh(v0, scene_entry_rec::flags, s0);
    r.sh(v1, task_rec::step, s1);
    TURN_MODEL(s2);
    r.sh(zero, scene_model_rec::flag_16, s2);
    r.lh(a0, task_rec::timer, s1);
    JAL(res_sin, r.nop());
  BLOCK(0x80140554, 11)                                // ox = h sin / 4096
    r.lh(v1, length, s1);
    r.nop();
    r.srl(s3, v1, 31);
    r.addu(s3, v1, s3);
    r.sra(s3, s3, 1);                                  // h
    r.mult(s3, v0);
    r.lh(a0, task_rec::timer, s1);
    r.nop();
    r.mflo(v0);
    BGEZ(v0, 0x80140584, r.nop());
  BLOCK(0x80140580, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x80140584, 3)
    r.sra(v0, v0, 12);
    JAL(res_cos, r.sh(v0, offsets, sp));
  BLOCK(0x80140590, 11)                                // oz = h cos / 4096
    r.mult(s3, v0);
    TURN_MODEL(s2);
    r.mflo(v0);
    r.nop();
    r.nop();
    BGEZ(v0, 0x801405C0, r.nop());
  BLOCK(0x801405BC, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x801405C0, 26)                                // the first end point
    r.sra(v0, v0, 12);
    r.sh(v0, offsets + 2, sp);
    r.lhu(a0, mx, s2);
    r.lh(v1, offsets, sp);
    r.lhu(a1, my, s2);
    r.addu(a0, a0, v1);
    r.sh(a0, point, sp);
    r.sh(a1, point + 2, sp);
    r.lhu(a0, mz, s2);
    r.lh(v1, offsets + 2, sp);
    r.nop();
    r.addu(a0, a0, v1);
    r.sh(a0, point + 4, sp);
    _Pragma("GCC unroll 16") for (int i = 0; i < 9; ++i) r.nop();   // filler
    r.addiu(a0, sp, point);
    r.lh(a1, model_index, s1);
    JAL(res_model_at_point, r.li(a2, 1));
  BLOCK(0x80140628, 19)                                // the second, y as the first call left it
    TURN_MODEL(s2);
    r.lhu(a0, mx, s2);
    r.lh(v1, offsets, sp);
    r.nop();
    r.subu(a0, a0, v1);
    r.sh(a0, point, sp);
    r.lhu(a0, mz, s2);
    r.lh(v1, offsets + 2, sp);
    r.nop();
    r.subu(a0, a0, v1);
    r.sh(a0, point + 4, sp);
    r.addiu(a0, sp, point);
    r.lh(a1, model_index, s1);
    JAL(res_model_at_point, r.li(a2, 1));
  BLOCK(0x80140674, 2)
    JAL(res_refresh_scene_state, r.nop());
  BLOCK(0x8014067C, 2)
    J(done, r.move(v0, zero));
  BLOCK(0x80140684, 5)                                 // running: the sounds follow the entry
    r.li(a0, 0xB1);
    r.lh(a1, sound_a, s1);
    r.li(a2, sound_range);
    JAL(res_move_sound, r.move(a3, s0));
  BLOCK(0x80140698, 5)
    r.li(a0, 0xB2);
    r.lh(a1, sound_b, s1);
    r.li(a2, sound_range);
    JAL(res_move_sound, r.move(a3, s0));
  BLOCK(0x801406AC, 4)                                 // E +0x2C := -4096 / rate
    r.lh(v1, rate, s1);
    r.nop();
    BLEZ(v1, 0x801406F0, r.nop());
  BLOCK(0x801406BC, 3)
    r.li(v0, -full_turn);
    DIV_CHECKED(0x801406C0, v0, v1);
  BLOCK(0x801406E4, 3)
    r.mflo(v0);
    J(0x801406F4, r.nop());
  BLOCK(0x801406F0, 1)
    r.move(v0, zero);
  BLOCK(0x801406F4, 9)                                 // the turn, kept in 0..4096
    r.sh(v0, entry_rate, s0);
    r.lhu(v0, task_rec::timer, s1);
    r.lhu(v1, rate, s1);
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s1);
    r.lh(v1, task_rec::timer, s1);
    r.slti(v0, v1, full_turn + 1);
    BEQ(v0, zero, 0x80140728, r.addiu(v0, v1, -full_turn));
  BLOCK(0x80140718, 2)
    BGEZ(v1, 0x8014072C, r.nop());
  BLOCK(0x80140720, 2)
    J(0x80140728, r.addiu(v0, v1, full_turn));
  BLOCK(0x80140728, 1)
    r.sh(v0, task_rec::timer, s1);
  BLOCK(0x8014072C, 12)                                // the model's rotation
    r.sh(zero, point, sp);
    r.lhu(v0, task_rec::timer, s1);
    r.sh(zero, point + 4, sp);
    r.sh(v0, point + 2, sp);
    TURN_MODEL(s2);
    r.addiu(a0, sp, point);
    JAL(res_make_rot_matrix, r.lw(a1, scene_model_rec::matrix, s2));
  BLOCK(0x8014075C, 13)                                // the player within the height band
    r.lui(s3, hi(gv_player));
    r.addiu(s3, s3, lo(gv_player));
    r.lhu(t0, mx, s2);
    r.lhu(t1, mz, s2);
    r.sh(t0, model_xz, sp);
    r.sh(t1, model_xz + 2, sp);
    r.lw(v1, actor_rec::pos + 4, s3);
    r.lh(v0, actor_rec::height, s3);
    r.lh(a0, my, s2);
    r.subu(v0, v1, v0);
    r.slt(v0, a0, v0);
    BNE(v0, zero, done, r.move(v0, zero));
  BLOCK(0x80140790, 3)
    r.slt(v0, v1, a0);
    BNE(v0, zero, done, r.move(v0, zero));
  BLOCK(0x8014079C, 19)                                // the contact with the player
    r.lhu(v0, actor_rec::pos, s3);
    r.lhu(v1, actor_rec::pos + 8, s3);
    r.sh(v0, player_xz, sp);
    r.sh(v1, player_xz + 2, sp);
    r.sh(zero, point + 2, sp);
    r.lhu(v0, task_rec::timer, s1);
    r.addiu(a0, sp, model_xz);
    r.addiu(a1, sp, player_xz);
    r.negu(a2, v0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.addiu(a3, sp, out);
    _Pragma("GCC unroll 16") for (int i = 0; i < 5; ++i) r.nop();   // filler
    JAL(res_task_calc_vector, r.nop());
  BLOCK(0x801407E8, 5)
    r.lh(v1, length, s1);
    r.nop();
    r.sltu(v0, v1, v0);
    BNE(v0, zero, done, r.move(v0, zero));             // beyond the length
  BLOCK(0x801407FC, 6)
    r.lw(v0, out + 8, sp);
    r.lh(v1, radius, s1);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, done, r.move(v0, zero));             // not within the radius
  BLOCK(0x80140814, 11)                                // the push, away from the contact point
    r.lhu(v0, actor_rec::pos, s3);
    r.lhu(v1, out, sp);
    r.subu(v0, v0, v1);
    r.sh(v0, point, sp);
    r.lhu(v0, actor_rec::pos + 8, s3);
    r.lhu(v1, out + 4, sp);
    r.subu(v0, v0, v1);
    r.sh(v0, point + 4, sp);
    r.addiu(a0, sp, point);
    JAL(res_normalize_vector, r.addiu(a1, sp, point));
  BLOCK(0x80140840, 2)
    JAL(res_alloc_body, r.nop());
  BLOCK(0x80140848, 3)
    r.move(a1, v0);
    BEQ(v0, zero, done, r.nop());                      // no body free
  BLOCK(0x80140854, 28)                                // the body for this call, in list 6
    TURN_MODEL(v1);
    r.lw(v0, out, sp);
    r.sw(v0, body_rec::pos, a1);
    r.lh(v0, my, v1);
    r.sw(v0, body_rec::pos + 4, a1);
    r.lw(v0, out + 4, sp);
    r.sw(v0, body_rec::pos + 8, a1);
    r.lwl(v0, point + 3, sp);
    r.lwr(v0, point, sp);
    r.lwl(v1, point + 7, sp);
    r.lwr(v1, point + 4, sp);
    r.swl(v0, body_rec::push + 3, a1);
    r.swr(v0, body_rec::push, a1);
    r.swl(v1, body_rec::push + 7, a1);
    r.swr(v1, body_rec::push + 4, a1);
    r.lhu(v0, radius, s1);
    r.sh(v0, body_rec::radius, a1);
    r.li(v0, 1);
    r.sh(v0, body_rec::class_a, a1);
    r.li(v0, 0x202);
    r.sh(v0, body_rec::class_b, a1);
    r.li(a0, 6);
    JAL(res_link_body, r.move(a2, zero));
  BLOCK(0x801408C4, 1)
    r.move(v0, zero);
  BLOCK(0x801408C8, 7)
    r.lw(ra, 72, sp);
    r.lw(s3, 68, sp);
    r.lw(s2, 64, sp);
    r.lw(s1, 60, sp);
    r.lw(s0, 56, sp);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END
