// The moving platform's frame routine (guest 0x8013D4BC; a0 = its actor_rec, kept in s0).
// Set-up once (flags bit 3 clear): turn rate 22, class words 0 and 0xC000, flag_8e, radius 0,
// flags bit 12 cleared; with a spawn parameter the two placement calls and a lift of 100
// (pos y, and home y from it); state 1, flags bit 6 cleared, its scene entry's base vector x
// and z := 250, animation 0 from its first frame, flags bit 3. Then the state's case through
// ov_platform_state_table (0 or above 5: none; a word that is no case leaves for it):
//   1 wait until gv_platform_start is 1: state 2, the timer armed with 40;
//   2 timed travel: once the timer has run out, the motion value (52 down to 8) to
//     res_actor_prepare_move; its non-zero answer with flag_8e 3 is the arrival: state 3,
//     turned along the route; moved;
//   3 the player on top: state 4, the timer armed with 30;
//   4 pause: the timer run out, state 5;
//   5 travel until flag_8e is 0, then back to the timed travel (state 2); moved.
// Every frame ends by publishing the position (0x8013D3D0).
#include "psx_routine.h"
#include "guest/area04/platform.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area04;

namespace {
constexpr uint32_t scene_entries = gv_main + main_rec::scene_entries;
constexpr int16_t neg(uint32_t v) { return static_cast<int16_t>(-static_cast<int32_t>(v)); }
constexpr int16_t s16(uint32_t v) { return static_cast<int16_t>(v); }
}  // namespace

// 6 instructions with the delay slot, the step both travelling cases run after the motion
// value: res_actor_prepare_move(the platform, the value (v0) as s16, 0, 0).
#define PREPARE_MOVE_BY_MOTION()                      \
    r.move(a0, s0);                                   \
    r.sll(a1, v0, 16);                                \
    r.sra(a1, a1, 16);                                \
    r.move(a2, zero);                                 \
    JAL(res_actor_prepare_move, r.move(a3, zero))

PSX_ROUTINE(8013D4BC, 8013D520, 8013D52C, 8013D5F8, 8013D61C, 8013D624, 8013D630, 8013D644, 8013D65C, 8013D680,
            8013D688, 8013D690, 8013D6A8, 8013D6B0, 8013D6BC, 8013D6CC, 8013D6DC, 8013D6F4, 8013D70C, 8013D714,
            8013D71C)
  BLOCK(0x8013D4BC, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013D5C4, r.nop());
    // ---- set-up ----
  BLOCK(0x8013D4E0, 13)
    r.li(v0, platform_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 0xC000);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, actor_rec::spawn_param, s0);
    r.li(a0, ~0x1000u);
    r.sb(zero, actor_rec::flag_8e, s0);
    r.sh(zero, actor_rec::radius, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.and_(v0, v0, a0);
    BEQ(v1, zero, 0x8013D540, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013D514, 3)                                // a spawn parameter: placed, lifted
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013D520, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013D52C, 5)
    r.lw(v0, actor_rec::pos + 4, s0);
    r.nop();
    r.addiu(v0, v0, neg(platform_raise));
    r.sw(v0, actor_rec::pos + 4, s0);
    r.sh(v0, actor_rec::home + 2, s0);
  BLOCK(0x8013D540, 33)
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~0x40u);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, actor_rec::scene_index, s0);          // its scene entry: base vector x and z
    r.nop();
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.lui(a0, hi(scene_entries));
    r.lw(a0, lo(scene_entries), a0);
    r.li(a1, platform_entry_extent);
    r.addu(v0, v0, a0);
    r.sh(a1, scene_entry_rec::base_vec, v0);
    r.lhu(v1, actor_rec::scene_index, s0);
    r.lui(a0, hi(scene_entries));
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.lw(a0, lo(scene_entries), a0);
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(a1, scene_entry_rec::base_vec + 4, v0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    // ---- the state's case ----
  BLOCK(0x8013D5C4, 6)
    r.lbu(v0, actor_rec::state, s0);
    r.nop();
    r.addiu(v1, v0, -1);
    r.sltiu(v0, v1, s16(platform_state_count));
    BEQ(v0, zero, 0x8013D714, r.sll(v1, v1, 2));
  BLOCK(0x8013D5DC, 7)
    r.lui(v0, hi(ov_platform_state_table));
    r.addiu(v0, v0, lo(ov_platform_state_table));
    r.addu(v0, v1, v0);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x8013D5F8, 0x8013D624, 0x8013D688, 0x8013D6B0, 0x8013D6CC);
    // ---- 1: wait for the start byte ----
  BLOCK(0x8013D5F8, 5)
    r.lui(v0, hi(gv_platform_start));
    r.lbu(v0, lo(gv_platform_start), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013D714, r.li(v0, 2));
  BLOCK(0x8013D60C, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, platform_start_wait));
  BLOCK(0x8013D61C, 2)
    J(0x8013D714, r.nop());
    // ---- 2: timed travel ----
  BLOCK(0x8013D624, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 0xFFFFFFFFu));
  BLOCK(0x8013D630, 2)
    BNE(v0, zero, 0x8013D714, r.move(a0, s0));       // the armed time still runs
  BLOCK(0x8013D638, 3)
    r.li(a1, platform_motion_high);
    JAL(platform_motion, r.li(a2, platform_motion_low));
  BLOCK(0x8013D644, 6)
    PREPARE_MOVE_BY_MOTION();
  BLOCK(0x8013D65C, 2)
    BEQ(v0, zero, 0x8013D70C, r.li(v1, platform_arrived));
  BLOCK(0x8013D664, 4)
    r.lbu(v0, actor_rec::flag_8e, s0);
    r.nop();
    BNE(v0, v1, 0x8013D70C, r.nop());
  BLOCK(0x8013D674, 3)                                // arrived: turned along the route
    r.sb(v1, actor_rec::state, s0);
    JAL(platform_turn, r.move(a0, s0));
  BLOCK(0x8013D680, 2)
    J(0x8013D70C, r.nop());
    // ---- 3: wait for the player on top ----
  BLOCK(0x8013D688, 2)
    JAL(platform_player_on_top, r.move(a0, s0));
  BLOCK(0x8013D690, 2)
    BEQ(v0, zero, 0x8013D714, r.li(v0, 4));
  BLOCK(0x8013D698, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, platform_pause));
  BLOCK(0x8013D6A8, 2)
    J(0x8013D714, r.nop());
    // ---- 4: pause ----
  BLOCK(0x8013D6B0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 0xFFFFFFFFu));
  BLOCK(0x8013D6BC, 2)
    BNE(v0, zero, 0x8013D714, r.li(v0, 5));
  BLOCK(0x8013D6C4, 2)
    J(0x8013D714, r.sb(v0, actor_rec::state, s0));
    // ---- 5: travel until flag_8e is 0 ----
  BLOCK(0x8013D6CC, 4)
    r.move(a0, s0);
    r.li(a1, platform_motion_high);
    JAL(platform_motion, r.li(a2, platform_motion_low));
  BLOCK(0x8013D6DC, 6)
    PREPARE_MOVE_BY_MOTION();
  BLOCK(0x8013D6F4, 4)
    r.lbu(v0, actor_rec::flag_8e, s0);
    r.nop();
    BNE(v0, zero, 0x8013D70C, r.nop());
  BLOCK(0x8013D704, 2)
    JAL(platform_back_to_travel, r.move(a0, s0));
    // ---- motion tail, publish tail ----
  BLOCK(0x8013D70C, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013D714, 2)
    JAL(platform_publish, r.move(a0, s0));
  BLOCK(0x8013D71C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
