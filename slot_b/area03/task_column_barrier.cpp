// The linked barrier with its shut-down column: two handlers of one task kind, each called
// by the resident task runner with a0 = task_rec T and returning v0 = 0. E is T's scene
// entry, L the task numbered T.link (its step 1 is the trigger).
//
// Set-up (0x801430B0): E.flags |= 0x8000; L at step 1: step 2; else step 0 and the hum
// res_start_sound(1, 102) with its handle in T.work_16; then timer 0.
//
// Per frame (0x80143158), by T.step:
//   0  L at step 1: step 1, timer 0, res_select_event_item(0), play_state 7, the hum
//      stopped (the handle kept) - and the rest of step 0 still runs. One effect segment
//      across E, A = (x + w - 192, y - h + 128, z) to B = (x - w + 192, same y, z), drawn
//      twice by res_run_pool_entry(&A, &B, r); the hum moved to (x, y - h + 128, z); and
//      while the player's x and z lie within E's half-sizes w and d of E (equality inside)
//      a push body from res_alloc_body - at the player, 64 further in z, pushing along -z,
//      radius 128, class words 0x401 / 0x202 - linked into list 6.
//   1  t = timer + 1; from 73 on: timer 0, step 2. Sound 117 on every ninth call; then a
//      column of 8 - t / 9 levels at x 2048 from z -1536 to z -2560, level k (from 1 up) at
//      y -23040 - 1024 k / 9, each drawn twice like the entry segment.
//   other  nothing.
// Every draw first advances gv_rand_seed (seed * 5 + 1, stored) and hands r = (low byte of
// main_rec.frame_count) * (seed >> 8). The divisions by 9 are the compiler's multiply by
// 0x38E38E39.
//
// Set-up frame 24 bytes: s0 (T) at sp+16, ra at sp+20.
// Per-frame frame 72 bytes: point A at sp+16, B at sp+24, the hum's point at sp+32, the push
// vector at sp+40, s0 (T) at sp+48, s1 at sp+52 (E in step 0, t in step 1), s2 at sp+56
// (0x800F0000 in step 0, t / 9 and then k in step 1), s3 at sp+60 (the seed's page in step
// 0, the level count in step 1), ra at sp+64.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area03/task_events.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t in_page(uint32_t a) { return static_cast<int16_t>(a - page); }
constexpr int16_t entries_at = in_page(gv_main + main_rec::scene_entries);
constexpr int16_t tasks_at = in_page(gv_main + main_rec::tasks);
constexpr int16_t play_state_at = in_page(gv_main + main_rec::play_state);
constexpr int16_t frame_byte_at = in_page(gv_main + main_rec::frame_count);
constexpr int16_t player_x_at = in_page(gv_player + actor_rec::pos);
constexpr int16_t player_y_at = in_page(gv_player + actor_rec::pos + 4);
constexpr int16_t player_z_at = in_page(gv_player + actor_rec::pos + 8);

constexpr int16_t hum = static_cast<int16_t>(column_barrier_sound);
constexpr uint32_t div9 = 0x38E38E39;                  // (v * div9) >> 33 = v / 9
static_assert(hi(gv_main + main_rec::tasks) == 0x800F && hi(gv_player + actor_rec::pos + 8) == 0x800F);

// A random value for one draw: gv_rand_seed advanced and stored, r = frame byte * (seed >>
// 8) left in a2, a0 = &A, a1 = &B (the last in the call's delay slot). `seed_page` holds the
// seed's high half, `fb` is free for the frame byte's page. Twelve instructions before the
// call, the call and its delay slot.
PSX_INLINE void draw_and_run(Cpu& r, Reg seed_page, Reg fb) {
    r.lhu(v0, lo(gv_rand_seed), seed_page);
    r.lui(fb, hi(page));
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), seed_page);
    r.andi(v0, v0, 0xFFFF);
    r.lbu(v1, frame_byte_at, fb);
    r.srl(v0, v0, 8);
    r.multu(v1, v0);
    r.addiu(a0, sp, 16);
    r.mflo(a2);
}
}  // namespace

// The player's coordinate at AT (in page 0x800F0000) within E's half-size (E in s1; its
// coordinate at scene_entry_rec::pos + OFF, the half-size at base_vec + OFF), equality
// inside; outside goes on at OUT. Blocks B, B + 0x1C, B + 0x28, B + 0x30; it runs on at
// B + 0x40.
#define PLAYER_WITHIN_ENTRY(B, AT, OFF, OUT)                      \
  BLOCK((B), 7)                                                   \
    r.lui(v1, hi(page));                                          \
    r.lw(v0, (AT), v1);                                           \
    r.lh(a0, scene_entry_rec::pos + (OFF), s1);                   \
    r.lh(a1, scene_entry_rec::base_vec + (OFF), s1);              \
    r.subu(v0, v0, a0);                                           \
    BLTZ(v0, (B) + 0x30, r.nop());                                \
  BLOCK((B) + 0x1C, 3)                                            \
    r.slt(v0, a1, v0);                                            \
    BNE(v0, zero, (OUT), r.nop());                                \
  BLOCK((B) + 0x28, 2)                                            \
    J((B) + 0x40, r.nop());                                       \
  BLOCK((B) + 0x30, 4)                                            \
    r.negu(v0, v0);                                               \
    r.slt(v0, a1, v0);                                            \
    BNE(v0, zero, (OUT), r.nop())

PSX_ROUTINE(801430B0, 8014313C)
  BLOCK(0x801430B0, 29)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v1, task_rec::entry, s0);
    r.lui(a1, hi(page));
    r.lw(v0, entries_at, a1);
    r.nop();
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // E
    SCENE_ENTRY_MARK(a0, v0, r.nop());
    r.lh(v1, task_rec::link, s0);
    r.nop();
    r.lw(v0, tasks_at, a1);
    r.nop();
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // L
    r.lh(v1, task_rec::step, a0);
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x8014312C, r.li(v0, 2));
  BLOCK(0x80143124, 2)                                // L already triggered: finished
    J(0x80143140, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8014312C, 4)                                // active, with the hum
    r.sh(zero, task_rec::step, s0);
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, hum));
  BLOCK(0x8014313C, 1)
    r.sh(v0, task_rec::work_16, s0);
  BLOCK(0x80143140, 6)
    r.sh(zero, task_rec::timer, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80143158, 80143200, 80143214, 8014329C, 801432D4, 80143310, 801433B8, 80143420, 80143494,
            8014355C, 80143594)
  BLOCK(0x80143158, 11)
    r.addiu(sp, sp, -72);
    r.sw(s0, 48, sp);
    r.move(s0, a0);
    r.sw(ra, 64, sp);
    r.sw(s3, 60, sp);
    r.sw(s2, 56, sp);
    r.sw(s1, 52, sp);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80143428, r.nop());
  BLOCK(0x80143184, 2)
    BNE(v1, zero, 0x801435A4, r.nop());
    // ---- step 0: the trigger test ----
  BLOCK(0x8014318C, 17)
    r.lh(v1, task_rec::entry, s0);
    r.lui(s2, hi(page));
    r.lw(v0, entries_at, s2);
    r.sll(s1, v1, 3);
    r.subu(s1, s1, v1);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                               // E
    r.lh(v1, task_rec::link, s0);
    r.lw(v0, tasks_at, s2);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);                               // L
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 1);
    BNE(v1, v0, 0x80143214, r.nop());
  BLOCK(0x801431D0, 12)                               // triggered: the shut-down starts
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x80143200, 5)
    r.li(v0, static_cast<int16_t>(event_start_play_state));
    r.sw(v0, play_state_at, s2);
    r.lh(a1, task_rec::work_16, s0);
    JAL(res_stop_sound, r.li(a0, hum));
    // ---- the entry segment, drawn twice ----
  BLOCK(0x80143214, 34)
    r.lhu(v0, scene_entry_rec::pos, s1);              // x
    r.lhu(v1, scene_entry_rec::base_vec, s1);         // w
    r.lhu(a0, scene_entry_rec::pos + 2, s1);          // y
    r.lhu(a1, scene_entry_rec::base_vec + 2, s1);     // h
    r.nop();
    r.addu(a2, v0, v1);
    r.addiu(a2, a2, -192);
    r.sh(a2, 16, sp);
    r.subu(v0, v0, v1);
    r.addiu(v0, v0, 192);
    r.sh(v0, 24, sp);
    r.subu(a0, a0, a1);
    r.addiu(a0, a0, 128);
    r.sh(a0, 18, sp);
    r.sh(a0, 26, sp);
    r.lhu(v0, scene_entry_rec::pos + 4, s1);          // z
    r.lui(s3, hi(gv_rand_seed));
    r.nop();
    r.sh(v0, 20, sp);
    r.sh(v0, 28, sp);
    draw_and_run(r, s3, a3);
    JAL(res_run_pool_entry, r.addiu(a1, sp, 24));
  BLOCK(0x8014329C, 14)
    draw_and_run(r, s3, a3);
    JAL(res_run_pool_entry, r.addiu(a1, sp, 24));
  BLOCK(0x801432D4, 15)                               // the hum follows the entry
    r.lhu(v0, scene_entry_rec::pos, s1);
    r.lhu(v1, scene_entry_rec::pos + 2, s1);
    r.lhu(a0, scene_entry_rec::base_vec + 2, s1);
    r.sh(v0, 32, sp);
    r.subu(v1, v1, a0);
    r.addiu(v1, v1, 128);
    r.sh(v1, 34, sp);
    r.lhu(v0, scene_entry_rec::pos + 4, s1);
    r.lh(a1, task_rec::work_16, s0);
    r.sh(v0, 36, sp);
    r.li(a0, hum);
    r.li(a2, static_cast<int16_t>(column_sound_range));
    r.addiu(a3, sp, 32);
    JAL(res_move_sound, r.nop());
    // ---- the player within E's box in x ----
  PLAYER_WITHIN_ENTRY(0x80143310, player_x_at, 0, 0x801435A4);
    // ---- and in z ----
  PLAYER_WITHIN_ENTRY(0x80143350, player_z_at, 4, 0x801435A4);
    // ---- inside: a push body on the player ----
  BLOCK(0x80143390, 10)
    r.sh(zero, 40, sp);
    r.sh(zero, 42, sp);
    r.li(v0, -4096);
    r.sh(v0, 44, sp);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_alloc_body, r.nop());
  BLOCK(0x801433B8, 2)
    BEQ(v0, zero, 0x801435A4, r.move(a1, v0));
  BLOCK(0x801433C0, 24)
    r.lui(v1, hi(page));
    r.lw(v0, player_x_at, v1);
    r.lw(a0, player_y_at, v1);
    r.lw(a2, player_z_at, v1);
    r.sw(v0, body_rec::pos, a1);
    r.sw(a0, body_rec::pos + 4, a1);
    r.addiu(a2, a2, 64);
    r.sw(a2, body_rec::pos + 8, a1);
    r.lwl(v0, 43, sp);                                // the push vector, two words
    r.lwr(v0, 40, sp);
    r.lwl(v1, 47, sp);
    r.lwr(v1, 44, sp);
    r.swl(v0, static_cast<int16_t>(body_rec::push) + 3, a1);
    r.swr(v0, static_cast<int16_t>(body_rec::push), a1);
    r.swl(v1, static_cast<int16_t>(body_rec::push) + 7, a1);
    r.swr(v1, static_cast<int16_t>(body_rec::push) + 4, a1);
    r.li(v0, 128);
    r.sh(v0, body_rec::radius, a1);
    r.lui(v0, 0x0202);                                // class words 0x401, 0x202
    r.ori(v0, v0, 0x0401);
    r.sw(v0, body_rec::class_a, a1);
    r.move(a2, zero);
    JAL(res_link_body, r.li(a0, static_cast<int16_t>(column_push_list)));
  BLOCK(0x80143420, 2)
    J(0x801435A4, r.nop());
    // ---- step 1: the shut-down column ----
  BLOCK(0x80143428, 9)
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(s1, v0, 16);
    r.sra(s1, s1, 16);                                // t
    r.slti(v0, s1, static_cast<int16_t>(column_sequence_calls + 1));
    BNE(v0, zero, 0x8014345C, r.nop());
  BLOCK(0x8014344C, 4)                                // over: finished
    r.sh(zero, task_rec::timer, s0);
    r.li(v0, 2);
    J(0x801435A4, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8014345C, 12)
    r.lui(v0, static_cast<uint16_t>(div9 >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(div9 & 0xFFFF));
    r.mult(s1, v0);
    r.sra(v1, s1, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 1);
    r.subu(s2, v0, v1);                               // t / 9
    r.sll(v1, s2, 3);
    r.addu(v1, v1, s2);
    r.li(a0, static_cast<int16_t>(column_level_sound));
    BNE(v1, s1, 0x80143494, r.nop());
  BLOCK(0x8014348C, 2)
    JAL(res_play_sound, r.nop());
  BLOCK(0x80143494, 4)
    r.li(v0, 8);
    r.subu(s3, v0, s2);                               // levels left
    BLEZ(s3, 0x801435A4, r.li(s2, 1));
  BLOCK(0x801434A4, 46)                               // level k = s2
    r.sll(v0, s2, 10);
    r.lui(v1, static_cast<uint16_t>(div9 >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(div9 & 0xFFFF));
    r.mult(v0, v1);
    r.sra(a0, v0, 31);
    r.nop();
    r.nop();
    r.mfhi(v1);
    r.sra(v1, v1, 1);
    r.subu(v1, v1, a0);                               // 1024 k / 9
    r.li(v0, -23040);
    r.subu(v0, v0, v1);
    r.sh(v0, 18, sp);
    r.sh(v0, 26, sp);
    r.li(v0, 2048);
    r.sh(v0, 16, sp);
    r.sh(v0, 24, sp);
    r.li(v0, -1536);
    r.sh(v0, 20, sp);
    r.li(v0, -2560);
    r.sh(v0, 28, sp);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.lui(s1, hi(gv_rand_seed));
    draw_and_run(r, s1, a3);
    JAL(res_run_pool_entry, r.addiu(a1, sp, 24));
  BLOCK(0x8014355C, 14)
    draw_and_run(r, s1, a3);
    JAL(res_run_pool_entry, r.addiu(a1, sp, 24));
  BLOCK(0x80143594, 4)
    r.addiu(s2, s2, 1);
    r.slt(v0, s3, s2);
    BEQ(v0, zero, 0x801434A4, r.nop());
  BLOCK(0x801435A4, 8)
    r.lw(ra, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
