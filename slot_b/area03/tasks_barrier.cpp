// The barrier task (guest 0x80142508; a0 = task_rec T, v0 = 0 on every return): a barrier in
// the plane x = -5120, from z -6656 to -7680, between y -6144 and -7168.
//   step 0, gv_stop_trigger 1: step 1, bit 15 of T's scene entry flags, the barrier sound
//           (102, handle in work_16) stopped; the handle is kept.
//   step 0 otherwise: eight levels k = 1..8 at y = -6144 - k * 1024 / 9, each drawn as two
//           effect segments res_run_pool_entry(&A, &B, frame byte * high byte of a fresh
//           gv_rand_seed draw, 0) from A (-5120, y, -6656) to B (-5120, y, -7680); the sound
//           moved to the barrier's centre; then, with the player within (128, 1024, 512) of
//           (-5120, -6208, -7168), a fresh body from res_alloc_body at the player + 64 in x,
//           pushing along -x (push (-4096, 0, 0), radius 128, class 0x401/0x202), linked
//           into list 6. A body is linked on every such call; none is kept.
//   other steps: nothing.
//
// Frame 96 bytes: A at sp+16, B at sp+24 (8 bytes after A), the sound position and then the
// push vector at sp+32, the body position (three words) at sp+40; s0-s7 at sp+56, ra at
// sp+88. s0 T, s1 the level, s4 the seed's page, s5 main_rec's page, s6 -5120.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr int16_t handle = task_rec::work_16;
constexpr int16_t plane_x = -5120, near_z = -6656, far_z = -7680, centre_z = -7168;
constexpr int16_t level_base = -6144, box_y = -6208;
constexpr int16_t levels = 8;
constexpr int16_t box_x = 128, box_y_half = 1024, box_z = 512;
constexpr int16_t body_dx = 64, body_radius = 128;
constexpr int16_t push_x = -4096;
constexpr int16_t class_a = 0x401, class_b = 0x202;
constexpr int16_t sound_id = static_cast<int16_t>(a03_barrier_sound);
constexpr int16_t sound_range = static_cast<int16_t>(a03_barrier_range);
constexpr int16_t list = static_cast<int16_t>(a03_barrier_list);
constexpr uint32_t ninth = 0x38E38E39;             // k * 1024 / 9 by the multiply-high
constexpr int16_t frame_byte = static_cast<int16_t>(lo(gv_main + main_rec::frame_count));
}  // namespace

// The player's coordinate at player_pos + OFF within HALF of C (|p - C| <= HALF); outside goes
// on at OUT. Blocks B, B + 0x1C, B + 0x20; it runs on at B + 0x30.
#define PLAYER_NEAR(B, OFF, C, HALF, OUT)                         \
  BLOCK((B), 7)                                                   \
    r.lui(v0, hi(player_pos));                                    \
    r.lw(v0, lo(player_pos + (OFF)), v0);                         \
    r.nop();                                                      \
    r.li(v1, (C));                                                \
    r.subu(v0, v0, v1);                                           \
    BGEZ(v0, (B) + 0x20, r.nop());                                \
  BLOCK((B) + 0x1C, 1)                                            \
    r.negu(v0, v0);                                               \
  BLOCK((B) + 0x20, 4)                                            \
    r.li(v1, (HALF) + 1);                                         \
    r.slt(v0, v0, v1);                                            \
    BEQ(v0, zero, (OUT), r.nop())

PSX_ROUTINE(80142508, 8014259C, 80142634, 8014266C, 801426A4, 80142784, 801427EC)
  BLOCK(0x80142508, 15)
    r.addiu(sp, sp, -96);
    r.save(56, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.move(s0, a0);
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BNE(v0, zero, 0x801427EC, r.nop());
  BLOCK(0x80142544, 5)
    r.lui(v1, hi(gv_stop_trigger));
    r.lh(v1, lo(gv_stop_trigger), v1);
    r.li(v0, 1);
    BNE(v1, v0, 0x801425A4, r.nop());
  // ---- the trigger: shut down ----
  BLOCK(0x80142558, 17)
    r.sh(v0, task_rec::step, s0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.nop();
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    SCENE_ENTRY_MARK(a0, v1, r.nop());
    r.lh(a1, handle, s0);
    JAL(res_stop_sound, r.li(a0, sound_id));
  BLOCK(0x8014259C, 2)
    J(0x801427EC, r.nop());
  // ---- active: the eight levels ----
  BLOCK(0x801425A4, 4)
    r.li(s1, 1);
    r.lui(s4, hi(gv_rand_seed));
    r.lui(s5, hi(gv_main));
    r.li(s6, plane_x);
  BLOCK(0x801425B4, 32)
    r.sll(v0, s1, 10);
    r.lui(v1, static_cast<uint16_t>(ninth >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(ninth));
    r.mult(v0, v1);
    r.sra(a0, v0, 31);
    r.mfhi(v1);
    r.sra(v1, v1, 1);
    r.subu(v1, v1, a0);
    r.li(v0, level_base);
    r.subu(v0, v0, v1);                            // y of level k
    r.sh(s6, 16, sp);
    r.sh(v0, 18, sp);
    r.li(v1, near_z);
    r.sh(v1, 20, sp);
    r.sh(s6, 24, sp);
    r.sh(v0, 26, sp);
    r.li(v1, far_z);
    r.sh(v1, 28, sp);
    r.lhu(v0, lo(gv_rand_seed), s4);
    r.lbu(v1, frame_byte, s5);
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s4);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(a0, sp, 16);
    r.mult(v1, v0);
    r.addiu(a1, sp, 24);
    r.mflo(a2);
    JAL(res_run_pool_entry, r.move(a3, zero));
  BLOCK(0x80142634, 14)
    r.lhu(v0, lo(gv_rand_seed), s4);
    r.lbu(v1, frame_byte, s5);
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), s4);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(a0, sp, 16);
    r.mult(v1, v0);
    r.addiu(a1, sp, 24);
    r.mflo(a2);
    JAL(res_run_pool_entry, r.move(a3, zero));
  BLOCK(0x8014266C, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, levels + 1);
    BNE(v0, zero, 0x801425B4, r.nop());
  // ---- the sound at the centre ----
  BLOCK(0x8014267C, 10)
    r.sh(s6, 32, sp);
    r.li(v0, near_z);
    r.sh(v0, 34, sp);
    r.li(v0, centre_z);
    r.sh(v0, 36, sp);
    r.li(a0, sound_id);
    r.lh(a1, handle, s0);
    r.li(a2, sound_range);
    JAL(res_move_sound, r.addiu(a3, sp, 32));
  // ---- the player in the box: a push body ----
  PLAYER_NEAR(0x801426A4, 0, plane_x, box_x, 0x801427EC);
  PLAYER_NEAR(0x801426D4, 8, centre_z, box_z, 0x801427EC);
  PLAYER_NEAR(0x80142704, 4, box_y, box_y_half, 0x801427EC);
  BLOCK(0x80142734, 20)
    r.li(v0, push_x);                              // the push vector over the sound position
    r.sh(v0, 32, sp);
    r.sh(zero, 34, sp);
    r.sh(zero, 36, sp);
    r.lui(v1, hi(player_pos));                     // the body position
    r.lw(v0, lo(player_pos), v1);
    r.nop();
    r.addiu(v0, v0, body_dx);
    r.sw(v0, 40, sp);
    r.lw(v0, lo(player_pos + 4), v1);
    r.nop();
    r.sw(v0, 44, sp);
    r.lw(v0, lo(player_pos + 8), v1);
    r.nop();
    r.sw(v0, 48, sp);
    r.nop();
    r.nop();
    r.nop();
    JAL(res_alloc_body, r.nop());
  BLOCK(0x80142784, 2)
    BEQ(v0, zero, 0x801427EC, r.nop());
  BLOCK(0x8014278C, 24)
    r.lwl(v1, 35, sp);
    r.lwr(v1, 32, sp);
    r.lwl(a0, 39, sp);
    r.lwr(a0, 36, sp);
    r.swl(v1, body_rec::push + 3, v0);
    r.swr(v1, body_rec::push, v0);
    r.swl(a0, body_rec::push + 7, v0);
    r.swr(a0, body_rec::push + 4, v0);
    r.lw(v1, 40, sp);
    r.lw(a0, 44, sp);
    r.lw(a1, 48, sp);
    r.sw(v1, body_rec::pos, v0);
    r.sw(a0, body_rec::pos + 4, v0);
    r.sw(a1, body_rec::pos + 8, v0);
    r.li(v1, body_radius);
    r.sh(v1, body_rec::radius, v0);
    r.li(v1, class_a);
    r.sh(v1, body_rec::class_a, v0);
    r.li(v1, class_b);
    r.sh(v1, body_rec::class_b, v0);
    r.li(a0, list);
    r.move(a1, v0);
    JAL(res_link_body, r.move(a2, zero));
  BLOCK(0x801427EC, 12)
    r.move(v0, zero);
    r.restore(56, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    JR(ra, r.addiu(sp, sp, 96));
PSX_END
