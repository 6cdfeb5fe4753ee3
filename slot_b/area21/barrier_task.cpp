// area21's barrier task and its three hooks. The task lives while the task T.link names is
// below step 2: it keeps its hum (sound 0x66) at a fixed point, runs ten effect-pool entries
// a frame on five pairs of points along the barrier line (x = 0xD80, z = -0x300 to -0x700)
// and puts a collision body beside the player whenever the player stands in the box around
// that line. The resident task runner calls the set-up once and the step routine every
// frame with a0 = task_rec T; the hooks take no argument. All return v0 = 0.
#include "psx_routine.h"
#include "shared/body_push_copy.h"
#include "guest/area21/tasks21.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t main_hi = gv_main + 0x8000;
constexpr int16_t from_main_hi(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }
constexpr int16_t m_game_mode = from_main_hi(main_rec::game_mode);
constexpr int16_t m_tasks = from_main_hi(main_rec::tasks);
constexpr int16_t m_rec40 = from_main_hi(main_rec::rec40_table);
// Words on the page 0x800F0000 and on the seed's page.
constexpr uint32_t page = 0x800F0000;
constexpr int16_t in_page(uint32_t a) { return static_cast<int16_t>(a - page); }
constexpr int16_t frame_byte = in_page(gv_main + main_rec::frame_count);
constexpr int16_t player_x = in_page(gv_player + actor_rec::pos);
constexpr int16_t player_y = player_x + 4, player_z = player_x + 8;
static_assert(hi(gv_main) == hi(page) && hi(gv_player + actor_rec::pos) == hi(page));
// The step routine's frame: points A and B, the sound point (later the push vector), the
// body position.
constexpr int16_t pt_a = 0x10, pt_b = 0x18, pt_v = 0x20, body_at = 0x28;
}  // namespace

// L = the task numbered T.link (T in BASE) into a0; v0 := L's step.
#define BARRIER_LINKED_STEP(BASE)                     \
    r.lh(v1, task_rec::link, BASE);                   \
    r.lui(v0, hi(main_hi));                           \
    r.ori(v0, v0, static_cast<uint16_t>(main_hi & 0xFFFF)); \
    r.lw(v0, m_tasks, v0);                            \
    r.sll(a0, v1, 1);                                 \
    r.addu(a0, a0, v1);                               \
    r.sll(a0, a0, 3);                                 \
    r.addu(a0, a0, v0);                               \
    r.lh(v0, task_rec::step, a0);                     \
    r.nop()

// ---------------------------------------------------------------------------------------
// Hook (0x8013D2A0): outside game mode 19, when res_query_status(0xA) does not answer 5,
// word +0xA0 of the record main_rec.rec40_table names := 4.
// Frame 24 bytes: s0 (gv_main + 0x8000) at sp+0x10, ra at sp+0x14.
PSX_ROUTINE(8013D2A0)
  BLOCK(0x8013D2A0, 11)
    r.addiu(sp, sp, -24);
    r.sw(s0, 0x10, sp);
    r.sw(ra, 0x14, sp);
    r.lui(s0, hi(main_hi));
    r.ori(s0, s0, static_cast<uint16_t>(main_hi & 0xFFFF));
    r.lhu(v1, m_game_mode, s0);
    r.nop();
    r.li(v0, event_quiet_mode);
    r.nop();
    BEQ(v1, v0, 0x8013D2EC, r.nop());
  BLOCK(0x8013D2CC, 2)
    JAL(res_query_status, r.li(a0, hook_word_status));
  BLOCK(0x8013D2D4, 3)
    r.li(v1, 5);
    BEQ(v0, v1, 0x8013D2EC, r.nop());
  BLOCK(0x8013D2E0, 3)
    r.lw(v1, m_rec40, s0);
    r.li(v0, hook_word_value);
    r.sw(v0, hook_word_offset, v1);
  BLOCK(0x8013D2EC, 1)
    r.move(v0, zero);
  BLOCK(0x8013D2F0, 4)
    r.lw(ra, 0x14, sp);
    r.lw(s0, 0x10, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Hook (0x8013D300): nothing.
PSX_ROUTINE(8013D300)
  BLOCK(0x8013D300, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---------------------------------------------------------------------------------------
// Set-up of the barrier task (0x8013D308): timer 0; with the linked task below step 2 step 0
// and the hum started, res_start_sound(1, 0x66), its handle kept in T.work_16; else step 1.
// Frame 24 bytes: s0 (T) at sp+0x10, ra at sp+0x14.
PSX_ROUTINE(8013D308)
  BLOCK(0x8013D308, 20)
    r.addiu(sp, sp, -24);
    r.sw(s0, 0x10, sp);
    r.move(s0, a0);
    r.sw(ra, 0x14, sp);
    r.sh(zero, task_rec::timer, s0);
    BARRIER_LINKED_STEP(s0);
    r.slti(v0, v0, 2);
    r.nop();
    r.nop();
    BNE(v0, zero, 0x8013D364, r.li(a0, 1));
  BLOCK(0x8013D358, 3)                                // the linked task is done: idle
    r.li(v0, 1);
    J(0x8013D374, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8013D364, 3)                                // active: the hum
    r.li(a1, barrier_sound);
    JAL(res_start_sound, r.sh(zero, task_rec::step, s0));
  BLOCK(0x8013D370, 1)
    r.sh(v0, task_rec::work_16, s0);
  BLOCK(0x8013D374, 5)
    r.lw(ra, 0x14, sp);
    r.lw(s0, 0x10, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Step routine of the barrier task (0x8013D388), at step 0 only:
//   1. the linked task at step 2 or more: step 1, res_stop_sound(0x66, handle); done.
//   2. passes i = 1..5 at y = -704 i / 6 (toward zero): A = (0xD80, y, -0x300), B = (0xD80,
//      y, -0x700), and twice res_run_pool_entry(&A, &B, r), r = (frame_count & 0xFF) x
//      (seed >> 8) with the seed advanced (seed x 5 + 1) for each; the first call has the
//      untruncated seed in a3.
//   3. res_move_sound(0x66, handle, 0x1800, &(0xD00, -0x12E, -0x500)).
//   4. the player (x, y, z) within |x - 0xD80| <= 0x100 and |z + 0x500| <= 0x200: a body from
//      res_alloc_body (none: nothing) at the player, moved 0x40 toward +x with push
//      (-0x1000, 0, 0) in the middle band |z + 0x500| <= 0x1C0, else 0x40 toward the line
//      z = -0x500 with push +0x1000 (z >= -0x4FF) or -0x1000 in z; radius 0x80, classes
//      0x401 / 0x202, the push and its unset fourth halfword copied as two unaligned words;
//      res_link_body(6, body, 0).
// Frame 88 bytes: A at sp+0x10, B at sp+0x18, the sound point / push at sp+0x20, the body
// position (s32 x, y, z) at sp+0x28, s0-s6 at sp+0x38..0x50, ra at sp+0x54. s5 holds T, s0
// the pass, s1..s3 the points' words, s4 the page 0x800F0000, s6 the seed's page.
PSX_ROUTINE(8013D388)
  BLOCK(0x8013D388, 14)
    r.addiu(sp, sp, -88);
    r.sw(s5, 0x4C, sp);
    r.move(s5, a0);
    r.sw(ra, 0x54, sp);
    r.sw(s6, 0x50, sp);
    r.sw(s4, 0x48, sp);
    r.sw(s3, 0x44, sp);
    r.sw(s2, 0x40, sp);
    r.sw(s1, 0x3C, sp);
    r.sw(s0, 0x38, sp);
    r.lh(v0, task_rec::step, s5);
    r.nop();
    BNE(v0, zero, 0x8013D640, r.nop());
  BLOCK(0x8013D3C0, 14)
    BARRIER_LINKED_STEP(s5);
    r.slti(v0, v0, 2);
    r.lui(s6, hi(gv_rand_seed));
    BNE(v0, zero, 0x8013D414, r.li(v0, 1));
  BLOCK(0x8013D3F8, 5)                                // the linked task is done: quiet, idle
    r.li(a0, barrier_sound);
    r.lh(a1, task_rec::work_16, s5);
    r.nop();
    JAL(res_stop_sound, r.sh(v0, task_rec::step, s5));
  BLOCK(0x8013D40C, 2)
    J(0x8013D640, r.nop());
  BLOCK(0x8013D414, 7)
    r.lui(s4, hi(page));
    r.li(s3, barrier_x);
    r.li(s2, barrier_z_near);
    r.li(s1, barrier_z_far);
    r.li(s0, 1);
    r.nop();
    r.nop();
  BLOCK(0x8013D430, 31)                               // pass s0: its height, the first draw
    r.lhu(v0, lo(gv_rand_seed), s6);
    r.li(v1, barrier_pass_height);
    r.mult(s0, v1);
    r.sll(a3, v0, 2);
    r.addu(a3, a3, v0);
    r.addiu(a3, a3, 1);                               // seed x 5 + 1
    r.andi(v0, a3, 0xFFFF);
    r.sh(v0, lo(gv_rand_seed), s6);
    r.srl(v0, v0, 8);
    r.lbu(v1, frame_byte, s4);
    r.mflo(t0);                                       // -704 i
    r.lui(t1, 0x2AAA);
    r.ori(t1, t1, 0xAAAB);
    r.mult(v1, v0);
    r.sra(t2, t0, 31);
    r.sh(s3, pt_a, sp);
    r.mflo(a2);                                       // r
    r.sh(s2, pt_a + 4, sp);
    r.sh(s3, pt_b, sp);
    r.mult(t0, t1);                                   // / 6: high word, less the sign
    r.sh(s1, pt_b + 4, sp);
    r.addiu(a0, sp, pt_a);
    r.mfhi(v0);
    r.addiu(a1, sp, pt_b);
    r.subu(v0, v0, t2);
    r.sh(v0, pt_a + 2, sp);
    r.sh(v0, pt_b + 2, sp);
    r.nop();
    r.nop();
    JAL(res_run_pool_entry, r.nop());
  BLOCK(0x8013D4AC, 14)                               // the second draw, A and B as they are
    r.lhu(v0, lo(gv_rand_seed), s6);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, 1);
    r.andi(v1, v1, 0xFFFF);
    r.lbu(v0, frame_byte, s4);
    r.srl(a0, v1, 8);
    r.mult(v0, a0);
    r.addiu(a0, sp, pt_a);
    r.addiu(a1, sp, pt_b);
    r.mflo(a2);
    JAL(res_run_pool_entry, r.sh(v1, lo(gv_rand_seed), s6));
  BLOCK(0x8013D4E4, 3)
    r.slti(v0, s0, barrier_passes);
    BNE(v0, zero, 0x8013D430, r.addiu(s0, s0, 1));
  BLOCK(0x8013D4F0, 12)                               // the hum kept at its point
    r.li(v0, barrier_sound_x);
    r.sh(v0, pt_v, sp);
    r.li(v0, barrier_sound_y);
    r.sh(v0, pt_v + 2, sp);
    r.li(v0, barrier_sound_z);
    r.sh(v0, pt_v + 4, sp);
    r.li(a0, barrier_sound);
    r.lh(a1, task_rec::work_16, s5);
    r.li(a2, barrier_sound_range);
    r.addiu(a3, sp, pt_v);
    JAL(res_move_sound, r.nop());
  BLOCK(0x8013D520, 7)                                // the player box: x
    r.lui(v0, hi(page));
    r.lw(a0, player_x, v0);
    r.lw(a2, player_z, v0);
    r.addiu(v1, a0, -barrier_x);
    r.lw(a1, player_y, v0);
    BGEZ(v1, 0x8013D540, r.nop());
  BLOCK(0x8013D53C, 1)
    r.negu(v1, v1);
  BLOCK(0x8013D540, 3)
    r.slti(v0, v1, barrier_half_x + 1);
    BEQ(v0, zero, 0x8013D640, r.nop());
  BLOCK(0x8013D54C, 5)                                // z
    r.addiu(v1, a2, -barrier_z_mid);
    r.sw(a0, body_at, sp);
    r.sw(a1, body_at + 4, sp);
    BGEZ(v1, 0x8013D564, r.move(a3, v1));
  BLOCK(0x8013D560, 1)
    r.negu(a3, v1);
  BLOCK(0x8013D564, 3)
    r.slti(v0, a3, barrier_half_z + 1);
    BEQ(v0, zero, 0x8013D640, r.sw(a2, body_at + 8, sp));
  BLOCK(0x8013D570, 10)                               // inside: the push starts at 0
    r.sh(zero, pt_v, sp);
    r.sh(zero, pt_v + 2, sp);
    r.sh(zero, pt_v + 4, sp);
    r.slti(v0, a3, barrier_band_z + 1);
    r.addiu(v1, a0, barrier_body_offset);
    r.li(t0, -0x1000);
    r.nop();
    r.nop();
    BEQ(v0, zero, 0x8013D5A8, r.nop());
  BLOCK(0x8013D598, 4)                                // middle band: beside the player in +x, pushing -x
    r.sw(v1, body_at, sp);
    r.sh(t0, pt_v, sp);
    J(0x8013D5D0, r.move(v1, zero));
  BLOCK(0x8013D5A8, 3)                                // end strips: toward the line z = -0x500
    r.slti(v0, a2, barrier_z_mid + 1);
    BNE(v0, zero, 0x8013D5C0, r.li(v1, 0x1000));
  BLOCK(0x8013D5B4, 3)
    r.addiu(v0, a2, -barrier_body_offset);
    J(0x8013D5CC, r.nop());
  BLOCK(0x8013D5C0, 3)
    r.li(v1, -0x1000);
    r.addiu(v0, a2, barrier_body_offset);
    r.nop();
  BLOCK(0x8013D5CC, 1)
    r.sw(v0, body_at + 8, sp);
  BLOCK(0x8013D5D0, 2)
    JAL(res_alloc_body, r.sh(v1, pt_v + 4, sp));
  BLOCK(0x8013D5D8, 3)
    r.move(a1, v0);
    BEQ(v0, zero, 0x8013D640, r.nop());
  BLOCK(0x8013D5E4, 23)                               // the body filled
    BODY_PUSH_FROM_FRAME(pt_v, a1);
    r.lw(v0, body_at, sp);
    r.lw(v1, body_at + 4, sp);
    r.sw(v0, body_rec::pos, a1);
    r.sw(v1, body_rec::pos + 4, a1);
    r.li(v0, barrier_body_radius);
    r.sh(v0, body_rec::radius, a1);
    r.li(v0, barrier_body_class_a);
    r.sh(v0, body_rec::class_a, a1);
    r.li(v0, barrier_body_class_b);
    r.sh(v0, body_rec::class_b, a1);
    r.lw(v0, body_at + 8, sp);
    r.li(a0, barrier_body_list);
    r.move(a2, zero);
    JAL(res_link_body, r.sw(v0, body_rec::pos + 8, a1));
  BLOCK(0x8013D640, 11)
    r.lw(ra, 0x54, sp);
    r.lw(s6, 0x50, sp);
    r.lw(s5, 0x4C, sp);
    r.lw(s4, 0x48, sp);
    r.lw(s3, 0x44, sp);
    r.lw(s2, 0x40, sp);
    r.lw(s1, 0x3C, sp);
    r.lw(s0, 0x38, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

// ---------------------------------------------------------------------------------------
// Hook (0x8013D66C): res_set_flag(1) when res_query_status(8) answers 5, else
// res_set_flag(0). Frame 24 bytes: ra at sp+0x10.
PSX_ROUTINE(8013D66C)
  BLOCK(0x8013D66C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 0x10, sp);
    JAL(res_query_status, r.li(a0, hook_flag_status));
  BLOCK(0x8013D67C, 3)
    r.li(v1, 5);
    BNE(v0, v1, 0x8013D68C, r.move(a0, zero));
  BLOCK(0x8013D688, 1)
    r.li(a0, 1);
  BLOCK(0x8013D68C, 2)
    JAL(res_set_flag, r.nop());
  BLOCK(0x8013D694, 4)
    r.lw(ra, 0x10, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef BARRIER_LINKED_STEP
