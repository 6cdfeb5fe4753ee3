// area22's swing-pair task: two scene models (T.arg_0a = A, T.arg = B) turned about the
// vertical axis by +a and -a, a = T.timer (4096 per turn), with a collision body between
// them. The resident task runner calls the set-up once and the step routine every frame,
// a0 = task_rec T; both return v0 = 0. Fields of T in this kind: link = opening speed,
// arg_0e = closing speed, arg_10 = opening limit, work = length of the hold, work_14 = the
// hold counter.
#include "psx_routine.h"
#include "shared/body_push_copy.h"
#include "guest/area22/swing_pair.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
// Fields of main_rec from a register holding gv_main + 0x8000.
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t m_entries = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
// The placer's 8-byte vector at sp+0x10: first the angle triple, then the body's push.
constexpr int16_t vec_x = 0x10, vec_y = 0x12, vec_z = 0x14;
}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up (0x8013D000): step 4, limit 1251, angle 0, hold counter 0, in that order. Leaf.
PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 8)
    r.li(v0, swing_first_step);
    r.sh(v0, task_rec::step, a0);
    r.li(v0, swing_open_limit);
    r.sh(v0, task_rec::arg_10, a0);
    r.sh(zero, task_rec::timer, a0);
    r.sh(zero, task_rec::work_14, a0);
    JR(ra, r.move(v0, zero));
PSX_END

// ---------------------------------------------------------------------------------------
// Step routine (0x8013D020). a1 := T's scene entry E (the sound's point); the case is the
// word of swing_pair_table at (step - 1) as s16, taken unsigned (below 6, else the end case;
// a word that is none of the four cases leaves for that address):
//   open   from angle 0 with a limit of 513 or more: res_play_sound_at(0x77, E); angle +=
//          speed; above the limit: angle := limit, then step 2 (limit below 512) or hold
//          counter 0 and step 6
//   close  angle -= closing speed; below 0: angle 0, then step 4 and limit 1251 (limit below
//          512) or step 5 and limit / 3 (toward zero)
//   hold   counter + 1; above T.work: step 2
//   end    return
// Each of the first three calls the placer before it returns.
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
PSX_ROUTINE(8013D020)
  BLOCK(0x8013D020, 21)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(main_hi));
    r.ori(v0, v0, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.lh(a1, task_rec::entry, s0);
    r.lw(v0, m_entries, v0);
    r.nop();
    r.sll(v1, a1, 3);
    r.subu(v1, v1, a1);
    r.sll(v1, v1, 3);
    r.addu(a1, v1, v0);                               // E
    r.lhu(v0, task_rec::step, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);                                // step - 1
    r.sltiu(v0, v1, swing_pair_cases);
    BEQ(v0, zero, swing_case_end, r.sll(v0, v1, 2));
  BLOCK(0x8013D074, 7)
    r.lui(v1, hi(swing_pair_table));
    r.addiu(v1, v1, lo(swing_pair_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), swing_case_open, swing_case_close, swing_case_hold, swing_case_end);
    // ---- open ----
  BLOCK(0x8013D090, 5)
    r.lh(v0, task_rec::arg_10, s0);
    r.nop();
    r.slti(v0, v0, swing_sound_limit);
    BNE(v0, zero, 0x8013D0BC, r.nop());
  BLOCK(0x8013D0A4, 4)
    r.lh(v0, task_rec::timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013D0BC, r.nop());
  BLOCK(0x8013D0B4, 2)                                // the opening starts: its sound at E
    JAL(res_play_sound_at, r.li(a0, swing_sound));
  BLOCK(0x8013D0BC, 11)
    r.lhu(v0, task_rec::timer, s0);
    r.lhu(v1, task_rec::link, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::arg_10, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013D1A8, r.nop());               // not past the limit
  BLOCK(0x8013D0E8, 5)                                // past it: clamped
    r.lh(v1, task_rec::arg_10, s0);
    r.nop();
    r.slti(v0, v1, swing_wide_limit);
    BNE(v0, zero, 0x8013D1A0, r.sh(v1, task_rec::timer, s0));
  BLOCK(0x8013D0FC, 3)                                // a wide opening: no hold, step 6
    r.sh(zero, task_rec::work_14, s0);
    J(0x8013D1A4, r.li(v0, swing_no_body_step));
    // ---- close ----
  BLOCK(0x8013D108, 8)
    r.lhu(v0, task_rec::timer, s0);
    r.lhu(v1, task_rec::arg_0e, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013D1A8, r.nop());
  BLOCK(0x8013D128, 7)                                // closed: angle 0, the next limit
    r.sh(zero, task_rec::timer, s0);
    r.lh(v1, task_rec::arg_10, s0);
    r.nop();
    r.nop();
    r.slti(v0, v1, swing_wide_limit);
    BEQ(v0, zero, 0x8013D154, r.nop());
  BLOCK(0x8013D144, 4)
    r.li(v0, 4);
    r.sh(v0, task_rec::step, s0);
    J(0x8013D174, r.li(v0, swing_open_limit));
  BLOCK(0x8013D154, 8)                                // limit / 3: high word of limit x 0x55555556, less its sign
    r.lui(v0, 0x5555);
    r.ori(v0, v0, 0x5556);
    r.mult(v1, v0);
    r.li(v0, 5);
    r.sh(v0, task_rec::step, s0);
    r.sra(v1, v1, 31);
    r.mfhi(v0);
    r.subu(v0, v0, v1);
  BLOCK(0x8013D174, 2)
    J(0x8013D1A8, r.sh(v0, task_rec::arg_10, s0));
    // ---- hold ----
  BLOCK(0x8013D17C, 9)
    r.lhu(v0, task_rec::work_14, s0);
    r.lh(v1, task_rec::work, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::work_14, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8013D1A8, r.nop());
  BLOCK(0x8013D1A0, 1)
    r.li(v0, 2);
  BLOCK(0x8013D1A4, 1)
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x8013D1A8, 2)
    JAL(swing_pair_place, r.move(a0, s0));
    // ---- end ----
  BLOCK(0x8013D1B0, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Placer (0x8013D1C4). A and B are the scene models T.arg_0a and T.arg (gv_scene_models read
// again for every use); a model's state is the low nibble of the word its +0x00 names.
// A not in state 3: nothing. A's matrix := res_make_rot_matrix((0, a, 0)); B not in A's
// state: no more. B's matrix from (0, -a, 0). Then, outside step 6, a body from
// res_alloc_body (none: nothing): push (0, 0, -4096) and the vector's unset fourth halfword
// copied as two unaligned words, position (A.x + (B.x - A.x) / 2 toward zero, A.y, A.z),
// radius 256, classes 1 / 0x203, linked by res_link_body(6, body, 0).
// Frame 40 bytes: the vector at sp+0x10, s0 (T) at sp+0x18, s1 (A's state) at sp+0x1C, s2
// (0x800B0000) at sp+0x20, ra at sp+0x24.
#define SWING_MODEL(DST, INDEX_FIELD)                 \
    r.lh(DST, INDEX_FIELD, s0);                       \
    r.lw(v0, lo(gv_scene_models), s2);                \
    r.sll(DST, DST, 5);                               \
    r.addu(DST, DST, v0)

PSX_ROUTINE(8013D1C4)
  BLOCK(0x8013D1C4, 19)
    r.addiu(sp, sp, -40);
    r.sw(s0, 0x18, sp);
    r.move(s0, a0);
    r.sw(ra, 0x24, sp);
    r.sw(s2, 0x20, sp);
    r.sw(s1, 0x1C, sp);
    r.lui(s2, hi(gv_scene_models));
    SWING_MODEL(v1, task_rec::arg_0a);                // A
    r.lw(v0, 0, v1);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(s1, v0, 0xF);
    r.li(v0, swing_model_state);
    BNE(s1, v0, 0x8013D384, r.nop());
  BLOCK(0x8013D210, 12)                               // A turned by +a
    SWING_MODEL(v1, task_rec::arg_0a);
    r.lhu(v0, task_rec::timer, s0);
    r.sh(zero, vec_x, sp);
    r.sh(zero, vec_z, sp);
    r.sh(v0, vec_y, sp);
    r.lw(a1, scene_model_rec::matrix, v1);
    r.addiu(a0, sp, vec_x);
    JAL(res_make_rot_matrix, r.nop());
  BLOCK(0x8013D240, 11)
    SWING_MODEL(v1, task_rec::arg);                   // B
    r.lw(v0, 0, v1);
    r.nop();
    r.lw(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, 0xF);
    BNE(v0, s1, 0x8013D384, r.nop());
  BLOCK(0x8013D26C, 13)                               // B turned by -a
    SWING_MODEL(v1, task_rec::arg);
    r.lh(v0, task_rec::timer, s0);
    r.sh(zero, vec_x, sp);
    r.sh(zero, vec_z, sp);
    r.negu(v0, v0);
    r.sh(v0, vec_y, sp);
    r.lw(a1, scene_model_rec::matrix, v1);
    r.addiu(a0, sp, vec_x);
    JAL(res_make_rot_matrix, r.nop());
  BLOCK(0x8013D2A0, 4)
    r.lh(v1, task_rec::step, s0);
    r.li(v0, swing_no_body_step);
    BEQ(v1, v0, 0x8013D384, r.nop());
  BLOCK(0x8013D2B0, 4)                                // push (0, 0, -4096): x is still 0
    r.li(v0, swing_body_dir_z);
    r.sh(zero, vec_y, sp);
    JAL(res_alloc_body, r.sh(v0, vec_z, sp));
  BLOCK(0x8013D2C0, 3)
    r.move(a1, v0);
    BEQ(a1, zero, 0x8013D384, r.nop());
  BLOCK(0x8013D2CC, 45)                               // the body filled
    BODY_PUSH_FROM_FRAME(vec_x, a1);
    r.lw(v0, lo(gv_scene_models), s2);
    r.lh(v1, task_rec::arg_0a, s0);
    r.lh(a0, task_rec::arg, s0);
    r.sll(v1, v1, 5);
    r.sll(a0, a0, 5);
    r.addu(v1, v1, v0);                               // A
    r.addu(a0, a0, v0);                               // B
    r.lh(a2, scene_model_rec::pos, v1);
    r.lh(v0, scene_model_rec::pos, a0);
    r.nop();
    r.subu(v0, v0, a2);
    r.srl(a3, v0, 31);
    r.addu(v0, v0, a3);
    r.sra(v0, v0, 1);
    r.addu(a2, a2, v0);
    r.sw(a2, body_rec::pos, a1);                      // x: midway
    SWING_MODEL(v1, task_rec::arg_0a);
    r.lh(v0, scene_model_rec::pos + 2, v1);
    r.li(a3, swing_body_radius);
    r.sw(v0, body_rec::pos + 4, a1);                  // y: A's
    r.sh(a3, body_rec::radius, a1);
    r.li(v0, swing_body_class_a);
    r.sh(v0, body_rec::class_a, a1);
    r.li(v0, swing_body_class_b);
    r.sh(v0, body_rec::class_b, a1);
    SWING_MODEL(v1, task_rec::arg_0a);
    r.lh(v0, scene_model_rec::pos + 4, v1);
    r.li(a0, swing_body_list);
    r.move(a2, zero);
    JAL(res_link_body, r.sw(v0, body_rec::pos + 8, a1));   // z: A's
  BLOCK(0x8013D380, 1)
    r.nop();
  BLOCK(0x8013D384, 7)
    r.lw(ra, 0x24, sp);
    r.lw(s2, 0x20, sp);
    r.lw(s1, 0x1C, sp);
    r.lw(s0, 0x18, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef SWING_MODEL
