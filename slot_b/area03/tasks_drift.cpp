// The drifting platform task (guest 0x80140F24; a0 = task_rec T, v0 = 0 on every return).
// The platform is T's scene entry E (main_rec.scene_entries + 56 * T.entry); only its x and
// z move, from its home E.leg_start. The obstacle is the scene entry O of the task named
// by T.link (negative: none). Every move writes E's x and z into its model (E.model not
// negative).
//   step 0  out:   timer += arg; E.x := home.x - timer; E.z := home.z - timer * slant /
//                  (home.x - arg_10) - a straight run to (arg_10, home.z - slant), slant in
//                  work_14. Meeting O (strict box overlap in z, one-sided in x): a square
//                  contact (|E.z - O.z| < O.half_z / 2) goes to step 1 with the speed back
//                  arg_0e in work_16 and the z step bringing z home in work_14; an
//                  off-centre one to step 2 with arg both ways, z away from O's centre;
//                  sound 182 at E, then timer := 0. Past arg_10 without a contact: restart.
//   step 1  pause: the 31st call goes to step 2.
//   step 2  back:  E moves by (work_16, work_14) and carries gv_player and gv_rider2 when
//                  they touch E; beyond home.x: step 0, restart.
//   restart: timer := 0, a new slant from gv_rand_seed, sound 181 at E's home.
// The divisions are the guest's (a zero divisor gives -1 or +1, the break traps do nothing).
//
// Frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area03/task_steps.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr int16_t speed = task_rec::arg;
constexpr int16_t speed_back = task_rec::arg_0e;
constexpr int16_t end_x = task_rec::arg_10;
constexpr int16_t slant = task_rec::work_14;
constexpr int16_t step_x = task_rec::work_16;
constexpr int16_t x = scene_entry_rec::pos;
constexpr int16_t z = scene_entry_rec::pos + 4;
constexpr int16_t half_x = scene_entry_rec::base_vec;
constexpr int16_t half_z = scene_entry_rec::base_vec + 4;
constexpr int16_t home = scene_entry_rec::leg_start;
constexpr int16_t home_x = scene_entry_rec::leg_start;
constexpr int16_t home_z = scene_entry_rec::leg_start + 4;
constexpr int16_t model_x = scene_model_rec::pos;
constexpr int16_t model_z = scene_model_rec::pos + 4;
constexpr int16_t pause_calls = static_cast<int16_t>(a03_drift_pause);
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr uint32_t rider_x = gv_rider2 + actor_rec::pos;
constexpr uint32_t rider_z = gv_rider2 + actor_rec::pos + 8;
constexpr uint32_t rider_touch = gv_rider2 + actor_rec::touch_entry;
static_assert(hi(player_x) == hi(player_touch) && hi(player_z) == hi(player_touch));
static_assert(hi(rider_x) == hi(rider_touch) && hi(rider_z) == hi(rider_touch));
// The slant draw: r (0..255) from the seed, d = r * 1856 / 256 - 928, moved 384 away from 0,
// plus 128.
constexpr int16_t slant_scale = 1856, slant_centre = -928, slant_gap = 384, slant_shift = 128;

// E's new x and z (E in a1) into its model, v0 = E.model * 32 (not negative): 8 instructions.
PSX_INLINE void model_follows(Cpu& r) {
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.lhu(a0, x, a1);
    r.addu(v0, v0, v1);
    r.sh(a0, model_x, v0);
    r.lhu(a0, z, a1);
    r.nop();
    r.sh(a0, model_z, v0);
}

// The actor record at `actor` (t0 = its upper half) moved by E's move in x and z (E in a1,
// the old x and z in a2 and a3): 12 instructions.
PSX_INLINE void carry(Cpu& r, uint32_t actor) {
    r.lw(v1, lo(actor + actor_rec::pos), t0);
    r.lh(v0, x, a1);
    r.nop();
    r.subu(v0, v0, a2);
    r.addu(v1, v1, v0);
    r.sw(v1, lo(actor + actor_rec::pos), t0);
    r.lw(v1, lo(actor + actor_rec::pos + 8), t0);
    r.lh(v0, z, a1);
    r.nop();
    r.subu(v0, v0, a3);
    r.addu(v1, v1, v0);
    r.sw(v1, lo(actor + actor_rec::pos + 8), t0);
}

// v0 := (A.z - A.half_z < B.z + B.half_z), one side of the z overlap of two scene entries:
// 7 instructions.
PSX_INLINE void z_below_far_side(Cpu& r, Reg a, Reg b) {
    r.lh(v0, z, a);
    r.lh(v1, half_z, a);
    r.lh(a0, z, b);
    r.lh(a3, half_z, b);
    r.subu(v0, v0, v1);
    r.addu(a0, a0, a3);
    r.slt(v0, v0, a0);
}
}  // namespace

PSX_ROUTINE(80140F24, 801411F8, 80141428)
  BLOCK(0x80140F24, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80141220, r.slti(v0, v1, 2));
  BLOCK(0x80140F44, 2)
    BEQ(v0, zero, 0x80141250, r.nop());
  BLOCK(0x80140F4C, 2)
    BNE(v1, zero, 0x80141428, r.nop());
  // ---- step 0: out along the slant ----
  BLOCK(0x80140F54, 26)
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lh(v1, task_rec::entry, s0);
    r.lhu(a0, task_rec::timer, s0);
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                            // E
    r.lhu(v0, speed, s0);
    r.nop();
    r.addu(a0, a0, v0);
    r.sh(a0, task_rec::timer, s0);
    r.lhu(v0, home_x, a1);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, x, a1);
    r.lh(v1, task_rec::timer, s0);
    r.lh(v0, slant, s0);
    r.nop();
    r.mult(v1, v0);
    r.lh(v0, home_x, a1);
    r.lh(v1, end_x, s0);
    r.mflo(a0);
    r.subu(v1, v0, v1);
    DIV_CHECKED(0x80140FB4, a0, v1);
  BLOCK(0x80140FD8, 9)
    r.mflo(v0);
    r.lhu(v1, home_z, a1);
    r.nop();
    r.subu(v1, v1, v0);
    r.sh(v1, z, a1);
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x8014101C, r.sll(v0, v0, 5));
  BLOCK(0x80140FFC, 8)
    model_follows(r);
  BLOCK(0x8014101C, 12)  // O: the entry of task T.link
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                            // E again
    r.lh(v1, task_rec::link, s0);
    r.nop();
    BLTZ(v1, 0x80141200, r.lui(v0, hi(tasks_word)));
  BLOCK(0x8014104C, 21)
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v1, task_rec::entry, a0);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(a2, v1, 3);
    r.subu(a2, a2, v1);
    r.sll(a2, a2, 3);
    r.addu(a2, a2, v0);                            // O
    z_below_far_side(r, a2, a1);                   // O.z - O.hz < E.z + E.hz
    BEQ(v0, zero, 0x80141200, r.nop());
  BLOCK(0x801410A0, 9)
    z_below_far_side(r, a1, a2);                   // E.z - E.hz < O.z + O.hz
    BEQ(v0, zero, 0x80141200, r.nop());
  BLOCK(0x801410C4, 9)
    r.lh(v0, x, a1);
    r.lh(v1, x, a2);
    r.lh(a0, half_x, a1);
    r.lh(a3, half_x, a2);
    r.subu(v0, v0, v1);
    r.addu(a0, a0, a3);
    r.slt(v0, v0, a0);                             // E.x - O.x < E.hx + O.hx
    BEQ(v0, zero, 0x80141200, r.nop());
  // ---- a contact: square or off-centre ----
  BLOCK(0x801410E8, 19)
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.nop();
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                            // E again
    r.lh(v0, half_z, a2);
    r.lh(v1, z, a1);
    r.srl(a0, v0, 31);
    r.addu(v0, v0, a0);
    r.sra(a3, v0, 1);                              // half
    r.lh(a0, z, a2);
    r.nop();
    r.subu(v0, v1, a0);
    BGEZ(v0, 0x80141138, r.nop());
  BLOCK(0x80141134, 1)
    r.negu(v0, v0);
  BLOCK(0x80141138, 3)
    r.slt(v0, v0, a3);
    BEQ(v0, zero, 0x801411CC, r.nop());
  // square: step 1, back at arg_0e with z home over (home.x - O.x) / arg_0e calls
  BLOCK(0x80141144, 7)
    r.lh(v0, home_x, a1);
    r.lh(v1, x, a2);
    r.lh(a0, speed_back, s0);
    r.nop();
    r.subu(v0, v0, v1);
    DIV_CHECKED(0x80141158, v0, a0);
  BLOCK(0x8014117C, 10)
    r.mflo(v1);                                    // k
    r.sh(a0, step_x, s0);
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    r.lh(v0, home_z, a1);
    r.lh(a0, z, a1);
    r.nop();
    r.subu(v0, v0, a0);
    DIV_CHECKED(0x8014119C, v0, v1);
  BLOCK(0x801411C0, 3)
    r.mflo(v0);
    J(0x801411EC, r.sh(v0, slant, s0));
  BLOCK(0x801411CC, 4)  // step 2 at arg, z away from O's centre
    r.lhu(v0, speed, s0);
    r.slt(v1, v1, a0);
    BEQ(v1, zero, 0x801411E0, r.sh(v0, step_x, s0));
  BLOCK(0x801411DC, 1)
    r.negu(v0, v0);
  BLOCK(0x801411E0, 3)
    r.sh(v0, slant, s0);
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x801411EC, 3)
    r.li(a0, static_cast<int16_t>(a03_drift_contact_sound));
    JAL(res_play_sound_at, r.nop());
  BLOCK(0x801411F8, 2)
    J(0x80141428, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80141200, 6)  // past arg_10: from home again
    r.lh(v0, x, a1);
    r.lh(v1, end_x, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80141428, r.nop());
  BLOCK(0x80141218, 2)
    J(0x801413B0, r.nop());
  // ---- step 1: the pause ----
  BLOCK(0x80141220, 9)
    a03::timer_up_below(r, s0, pause_calls);
    BNE(v0, zero, 0x80141428, r.li(v0, 2));
  BLOCK(0x80141244, 3)
    r.sh(v0, task_rec::step, s0);
    J(0x80141428, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80141250, 3)
    r.li(v0, 2);
    BNE(v1, v0, 0x80141428, r.nop());
  // ---- step 2: back, with the riders ----
  BLOCK(0x8014125C, 22)
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                            // E
    r.lhu(a2, x, a1);                              // the old x and z
    r.lhu(a3, z, a1);
    r.lhu(v0, step_x, s0);
    r.nop();
    r.addu(v0, a2, v0);
    r.sh(v0, x, a1);
    r.lhu(v1, slant, s0);
    r.nop();
    r.addu(v1, a3, v1);
    r.sh(v1, z, a1);
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x801412D4, r.sll(v0, v0, 5));
  BLOCK(0x801412B4, 8)
    model_follows(r);
  BLOCK(0x801412D4, 10)
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.lh(t1, task_rec::entry, s0);
    r.lui(t0, hi(player_touch));
    r.lh(v0, lo(player_touch), t0);
    r.nop();
    BNE(v0, t1, 0x8014132C, r.nop());
  BLOCK(0x801412FC, 12)
    carry(r, gv_player);
  BLOCK(0x8014132C, 6)
    r.lh(t1, task_rec::entry, s0);
    r.lui(t0, hi(rider_touch));
    r.lh(v0, lo(rider_touch), t0);
    r.nop();
    BNE(v0, t1, 0x80141374, r.nop());
  BLOCK(0x80141344, 12)
    carry(r, gv_rider2);
  BLOCK(0x80141374, 14)  // beyond home: out again
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                            // E again
    r.lh(v0, home_x, a1);
    r.lh(v1, x, a1);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x80141428, r.nop());
  BLOCK(0x801413AC, 1)
    r.sh(zero, task_rec::step, s0);
  // ---- restart: timer 0, a new slant, sound 181 at home ----
  BLOCK(0x801413B0, 17)
    r.sh(zero, task_rec::timer, s0);
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 2);
    r.addu(a0, a0, v0);
    r.sll(v0, a0, 6);                              // r * 1856
    BGEZ(v0, 0x801413F8, r.nop());
  BLOCK(0x801413F4, 1)
    r.addiu(v0, v0, 255);
  BLOCK(0x801413F8, 4)
    r.sra(v0, v0, 8);
    r.addiu(v0, v0, slant_centre);
    BGEZ(v0, 0x80141410, r.nop());
  BLOCK(0x80141408, 2)
    J(0x80141414, r.addiu(v0, v0, -slant_gap));
  BLOCK(0x80141410, 1)
    r.addiu(v0, v0, slant_gap);
  BLOCK(0x80141414, 5)
    r.addiu(v0, v0, slant_shift);
    r.sh(v0, slant, s0);
    r.addiu(a1, a1, home);
    JAL(res_play_sound_at, r.li(a0, static_cast<int16_t>(a03_drift_restart_sound)));
  BLOCK(0x80141428, 5)
    r.move(v0, zero);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
