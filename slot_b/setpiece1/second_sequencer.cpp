// The second sequencer (guest 0x80142C40), which the main sequencer's frame entry calls once
// per frame while seq_ctl_rec.mode is 1 and the hold is clear. It drives sp_core and its
// weak point through states 0..10 of seq_ctl_rec.state:
//
//   0 idle       animation 0 every frame; when the timer runs out: state 1, animation 1,
//                timer 0x40, repeat_left 2 with one hit left or none (else 1), fast
//                palette cycling 0x32, the burst, sound 0x92
//   1 wind-up    while the timer runs: puffs at anchor_b (spread timer * 0x18, grey
//                (0x40 - timer) * 0x10101), spark lines every 8th frame, timer - 1; once
//                the animation ends: the player's sector; its breakable ready: animation 4
//                (sector 1) or 3 (sector 2) with timer 0x10, animation 2 with 0xA (sector
//                0), state 2, sounds 0x81, 0x82; not ready: state 0, timer 0x5A
//   2 strike     the timer counting to 0 launches a kind-0 shot from sp_core; once the
//                animation ends: repeat_left - 1, another wind-up or state 3 (timer 0x1E,
//                animation 0)
//   3 pause      timer - 1, at 0 state 4 and animation 7
//   4 opening    once the animation ends: the opening effect at (0, -0x3300, 0xEB8) along
//                sp_core's facing, state 5, animation 5, the burst, timer 0
//   5 open       timer + 1, at 0x96 state 6 and animation 6; above 0x3C one frame in four
//                (bits 8-9 of a seed draw) moves a figure on the player's side on
//   6 closing    once the animation ends: state 0, animation 0, timer 0x78
//   7 recoil     once the animation ends: state 6, animation 6
//   8, 9         the closing sequence (below), one handler
//   10           done: the routine returns at once
//
// Every frame first calls res_leave_alt_mode once sp_core has no hits left. A state above
// 10 runs only the common part; a table word that is none of the ten handlers leaves to
// the host. After states 0..9 the common part: sp_core's anim_frame from the control
// block, the core draw, sp_core back at (0, -0x3000, 0x10B8), the animation step,
// hit_cooldown and flash_timer - 1 while not 0, frame_tick + 1; in state 5 with the
// cooldown at 0 (the u16 at +0x0C is 5) a struck weak point (link kind 0xB) is judged:
// a striking body of class 0x0D or 0x0F (bits 8-15) is refused (cooldown 0x1E, effect
// 0x109, shake 0, sound 0x60, strong vibration), any other hit is taken (cooldown 0x3C,
// state 7, animation 8, effects, burst, shake 1, the hit effect toward the player, sounds
// 0x6C and 0x82, fast palette cycling, strong vibration, one hit less; the last one resets
// the breakables and starts the closing sequence: state 8, timer 0xBE, mode code 0xE).
// While the state is 7 or less the mode's other records are stepped last.
//
// The closing sequence, every frame: the player held at y -0x3000 or above; timer - 1 (at
// 0 gv_mode_done = 1 and state 10, the rest of the frame still runs); by the timer: 0xB2
// sounds 0x94, 0x95; above 0x82 debris effects at a random point around the core; 0xAA,
// 0xA4, 0xA0 explosions; 0x8C 32 effect groups; 0x82..0x7D the white flash (core hidden,
// fade level 0xDC, state 9); the fade while its level is not 0 (-4 per frame); 0x7C the
// final burst; 0x75..0x61 pulse sounds; camera shake 2 and the medium vibration above
// 0x1E, else shake 0 and the weak vibration.
//
// Frame 88 bytes: the fifth argument at sp+16, points at sp+24 (handed on), sp+32
// (cleared, then copied to sp+24), sp+48 (handed on) and sp+56 (cleared), s0..s4 at
// sp+64..sp+80, ra at sp+84. s0 sp_core, s1 seq_ctl, s2 a loop counter or the striking
// body, s3 the seed's upper half.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
// Routines of the module it calls.
constexpr uint32_t select_anim = 0x801406F8;       // a0 = animation of the control block
constexpr uint32_t anim_step = 0x80140738;
constexpr uint32_t clut_fast = 0x80140630;         // a0 = frames of fast palette cycling
constexpr uint32_t palette_step = 0x8014063C;
constexpr uint32_t burst = 0x8014081C;
constexpr uint32_t core_draw = 0x801420BC;
constexpr uint32_t flash = 0x80142310;             // a0 = colour
constexpr uint32_t sector_of = 0x801424A0;
constexpr uint32_t breakables_step = 0x801425EC;
constexpr uint32_t debris_flight = 0x80142A48;
constexpr uint32_t breakable_reset = 0x801423E8;
constexpr uint32_t particles_burst = 0x8013D4A4;
constexpr uint32_t particles_step = 0x8013D60C;
constexpr uint32_t strong_vibration = 0x8013D9DC;
constexpr uint32_t weak_vibration = 0x8013DA04;
constexpr uint32_t medium_vibration = 0x8013DA2C;
constexpr uint32_t spark_lines = 0x8013E098;       // a0 = point
constexpr uint32_t spark_lines_step = 0x8013E22C;
constexpr uint32_t trails_step = 0x8013E564;
constexpr uint32_t launch_shot = 0x8013E81C;       // a0 = record, a1 = kind
constexpr uint32_t shots_step = 0x8013E8D4;
constexpr uint32_t sparks_step = 0x8013F198;
constexpr uint32_t push_back = 0x8013F598;         // a0 = the record to keep the player from
constexpr uint32_t side_step = 0x8013F964;
constexpr uint32_t side_bursts = 0x8013F9FC;
constexpr uint32_t side_records = 0x8013FAA4;

// The handlers of the state table at 0x80143CC8.
constexpr uint32_t s_idle = 0x80142CB0, s_windup = 0x80142D30, s_strike = 0x80142E6C, s_pause = 0x80142F14;
constexpr uint32_t s_opening = 0x80142F50, s_open = 0x80142FBC, s_closing = 0x80143040;
constexpr uint32_t s_recoil = 0x80143070, s_final = 0x801430A0, s_done = 0x80143834;

constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4;
constexpr uint32_t player_z = player_x + 8;
constexpr uint32_t weak_link = sp_core_weakpoint + stage_obj_rec::link;
constexpr uint32_t weak_x = sp_core_weakpoint + stage_obj_rec::pos_x;
constexpr uint32_t weak_y = sp_core_weakpoint + stage_obj_rec::pos_y;
constexpr uint32_t weak_z = sp_core_weakpoint + stage_obj_rec::pos_z;

constexpr int16_t windup_time = 0x40, idle_time = 0x5A, rest_time = 0x78, pause_time = 0x1E;
constexpr int16_t side_strike_delay = 0x10, centre_strike_delay = 0xA;
constexpr int16_t open_time = 0x96, side_from = 0x3C, final_time = 0xBE;
constexpr int16_t open_y = -0x3300, open_z = 0xEB8;
constexpr int16_t core_y = -0x3000, core_z = 0x10B8, held_y = -0x3000;
constexpr int16_t clut_frames = 0x32, fade_start = 0xDC;
constexpr int16_t refuse_cooldown = 0x1E, hit_cooldown_time = 0x3C;

using O = stage_obj_rec;
using C = seq_ctl_rec;
static_assert(hi(player_x) == hi(player_z) && hi(player_x) == hi(player_y));
static_assert(hi(weak_x) == hi(sp_core_weakpoint) && hi(weak_z) == hi(sp_core_weakpoint));
}  // namespace

// The final sequence's effect groups, starting at guest address d: Q = (the core's x,
// held_y, z) with a cleared pad is built at sp+32 and copied to sp+24, then n effect groups
// of kind 0xCD go there (s2 counts them down). 26 instructions in four blocks.
#define CORE_GROUPS(d, n)                                  \
  BLOCK((d), 4)                                            \
    r.addiu(a0, sp, 32);                                   \
    r.move(a1, zero);                                      \
    JAL(res_memset, r.li(a2, 8));                          \
  BLOCK((d) + 0x10, 15)                                    \
    r.lhu(v0, O::pos_x, s0);                               \
    r.li(v1, held_y);                                      \
    r.sh(v0, 32, sp);                                      \
    r.lhu(v0, O::pos_z, s0);                               \
    r.sh(v1, 34, sp);                                      \
    r.sh(v0, 36, sp);                                      \
    r.lw(v0, 32, sp);                                      \
    r.lw(v1, 36, sp);                                      \
    r.sw(v0, 24, sp);                                      \
    r.sw(v1, 28, sp);                                      \
    r.nop();                                               \
    r.nop();                                               \
    r.nop();                                               \
    r.li(s2, (n));                                         \
    r.nop();                                               \
  BLOCK((d) + 0x4C, 6)                                     \
    r.li(a0, 0xCD);                                        \
    r.addiu(a1, sp, 24);                                   \
    r.lui(a2, hi(gv_stage_group_params));                  \
    r.addiu(a2, a2, lo(gv_stage_group_params));            \
    JAL(res_spawn_effect_group, r.move(a3, zero));         \
  BLOCK((d) + 0x64, 3)                                     \
    r.addiu(s2, s2, -1);                                   \
    BNE(s2, zero, (d) + 0x4C, r.nop());

PSX_ROUTINE(80142C40, 80142CB0, 80142D30, 80142E6C, 80142F14, 80142F50, 80142FBC, 80143040, 80143070, 801430A0,
            80143834, 80142C7C, 80142CB8, 80142CF0, 80142D18, 80142D20, 80142D28, 80142D80, 80142D9C, 80142DDC,
            80142E20, 80142E34, 80142E50, 80142E58, 80142EA0, 80142EE0, 80142EEC, 80142F0C, 80142F48, 80142F9C,
            80142FAC, 80142FB4, 80142FF0, 80143038, 80143064, 80143098, 80143110, 80143118, 801431C4, 801431D0,
            801431F0, 80143210, 80143220, 80143238, 80143240, 80143258, 80143268, 80143288, 801432DC, 801432F4,
            80143320, 8014336C, 8014339C, 801433F0, 8014340C, 80143420, 80143434, 80143454, 80143478, 80143498,
            801434B8, 801434C0, 801434C8, 801434D0, 80143500, 8014351C, 8014353C, 80143544, 80143554, 8014355C,
            80143574, 8014358C, 801435F8, 80143610, 80143688, 80143690, 80143698, 801436A0, 801436BC, 801436C8,
            801436DC, 801436E4, 801436EC, 801436FC, 80143770, 80143778, 80143780, 80143788, 80143790, 801437B4,
            801437CC, 801437EC, 801437F4, 801437FC, 80143804, 8014380C, 80143814, 8014381C, 80143824, 8014382C)
  BLOCK(0x80142C40, 13)  // entry
    r.addiu(sp, sp, -88);
    r.sw(s0, 64, sp);
    r.sw(s1, 68, sp);
    r.sw(s2, 72, sp);
    r.sw(s3, 76, sp);
    r.sw(s4, 80, sp);
    r.sw(ra, 84, sp);
    r.lui(s0, hi(sp_core));
    r.addiu(s0, s0, lo(sp_core));
    r.lbu(v0, O::hits_left, s0);
    r.lui(s1, hi(seq_ctl));
    BNE(v0, zero, 0x80142C7C, r.addiu(s1, s1, lo(seq_ctl)));
  BLOCK(0x80142C74, 2)
    JAL(res_leave_alt_mode, r.nop());
  BLOCK(0x80142C7C, 6)  // dispatch
    r.lbu(v1, C::state, s1);
    r.lui(s3, hi(gv_rand_seed));
    r.nop();
    r.sltiu(v0, v1, 11);
    BEQ(v0, zero, 0x8014355C, r.sll(v0, v1, 2));       // above 10: the common part only
  BLOCK(0x80142C94, 7)
    r.lui(at, hi(seq2_state_cases));
    r.addiu(at, at, lo(seq2_state_cases));
    r.addu(at, at, v0);
    r.lw(v0, 0, at);
    r.nop();
    JR_TABLE(v0, r.nop(), s_idle, s_windup, s_strike, s_pause, s_opening, s_open, s_closing, s_recoil, s_final, s_done);
    // ---- state 0: idle ----
  BLOCK(0x80142CB0, 2)  // idle
    JAL(select_anim, r.move(a0, zero));
  BLOCK(0x80142CB8, 4)
    r.lh(v0, C::timer, s1);
    r.nop();
    BEQ(v0, zero, 0x80142CDC, r.addiu(v0, v0, -1));
  BLOCK(0x80142CC8, 5)
    r.sh(v0, C::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80142CDC, 5)  // idle_over
    r.nop();
    r.li(v0, 1);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.li(a0, 1));
  BLOCK(0x80142CF0, 10)
    r.li(v0, windup_time);
    r.sh(v0, C::timer, s1);
    r.lbu(v1, O::hits_left, s0);
    r.li(v0, 1);
    r.sltiu(v1, v1, 2);                               // one hit left or none: two strikes
    r.addu(v0, v0, v1);
    r.sb(v0, C::repeat_left, s1);
    r.nop();
    JAL(clut_fast, r.li(a0, clut_frames));
  BLOCK(0x80142D18, 2)
    JAL(burst, r.nop());
  BLOCK(0x80142D20, 2)
    JAL(res_play_sound, r.li(a0, 0x92));
  BLOCK(0x80142D28, 2)
    J(0x8014355C, r.nop());
    // ---- state 1: wind-up ----
  BLOCK(0x80142D30, 4)  // windup
    r.lh(v0, C::timer, s1);
    r.nop();
    BEQ(v0, zero, 0x80142DAC, r.nop());
  BLOCK(0x80142D40, 16)
    r.addiu(a0, s0, O::anchor_b);
    r.sll(a1, v0, 1);                                 // timer * 0x18
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.andi(v1, v0, 0xFF);                             // grey (0x40 - timer) * 0x10101
    r.li(t0, windup_time);
    r.subu(v1, t0, v1);
    r.andi(v1, v1, 0xFF);
    r.sll(t0, v1, 16);
    r.sll(t1, v1, 8);
    r.addu(t0, t0, t1);
    r.addu(a3, t0, v1);
    r.nop();
    r.nop();
    JAL(res_spawn_puffs, r.li(a2, 3));
  BLOCK(0x80142D80, 5)
    r.lhu(v0, C::timer, s1);
    r.nop();
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x80142D9C, r.nop());
  BLOCK(0x80142D94, 2)
    JAL(spark_lines, r.addiu(a0, s0, O::anchor_b));
  BLOCK(0x80142D9C, 4)  // windup_tick
    r.lhu(v0, C::timer, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, C::timer, s1);
  BLOCK(0x80142DAC, 4)  // windup_wait
    r.lbu(v0, C::anim_running, s1);
    r.nop();
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80142DBC, 8)
    r.lui(v0, hi(player_x));
    r.lh(a0, lo(player_x), v0);
    r.lh(a1, lo(player_z), v0);
    r.nop();
    r.nop();
    r.nop();
    JAL(sector_of, r.nop());
  BLOCK(0x80142DDC, 9)
    r.sll(v1, v0, 1);                                 // the sector's breakable ready?
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(a0, hi(sp_breakables));
    r.addu(a0, a0, v1);
    r.lbu(v1, lo(sp_breakables) + sp_breakable_rec::state, a0);
    r.li(a0, sp_breakable_ready);
    BNE(v1, a0, 0x80142E60, r.li(a1, idle_time));
  BLOCK(0x80142E00, 2)
    BEQ(v0, zero, 0x80142E28, r.li(a1, side_strike_delay));
  BLOCK(0x80142E08, 3)
    r.li(v1, 1);
    BNE(v0, v1, 0x80142E18, r.li(a0, 3));         // sector 2: animation 3
  BLOCK(0x80142E14, 1)
    r.li(a0, 4);                                      // sector 1: animation 4
  BLOCK(0x80142E18, 2)  // strike_anim
    JAL(select_anim, r.nop());
  BLOCK(0x80142E20, 2)
    J(0x80142E3C, r.sh(a1, C::timer, s1));
  BLOCK(0x80142E28, 3)  // strike_centre
    r.li(a0, 2);
    JAL(select_anim, r.nop());
  BLOCK(0x80142E34, 2)
    r.li(v0, centre_strike_delay);
    r.sh(v0, C::timer, s1);
  BLOCK(0x80142E3C, 5)  // strike_begins
    r.li(v0, 2);
    r.sb(v0, C::state, s1);
    r.li(a0, 0x81);
    JAL(res_play_sound, r.nop());
  BLOCK(0x80142E50, 2)
    JAL(res_play_sound, r.li(a0, 0x82));
  BLOCK(0x80142E58, 2)
    J(0x8014355C, r.nop());
  BLOCK(0x80142E60, 3)  // no_strike
    r.sb(zero, C::state, s1);                         // back to idle; animation 0 next frame
    J(0x8014355C, r.sh(a1, C::timer, s1));
    // ---- state 2: strike ----
  BLOCK(0x80142E6C, 4)  // strike
    r.lh(v0, C::timer, s1);
    r.nop();
    BEQ(v0, zero, 0x80142EA0, r.addiu(v0, v0, -1));
  BLOCK(0x80142E7C, 5)
    r.sh(v0, C::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BNE(v0, zero, 0x80142EA0, r.nop());
  BLOCK(0x80142E90, 4)
    r.move(a0, s0);
    r.nop();
    JAL(launch_shot, r.move(a1, zero));
  BLOCK(0x80142EA0, 4)  // strike_wait
    r.lbu(v0, C::anim_running, s1);
    r.nop();
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80142EB0, 7)
    r.lbu(v0, C::repeat_left, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, C::repeat_left, s1);
    r.andi(v0, v0, 0xFF);
    BEQ(v0, zero, 0x80142EF4, r.nop());
  BLOCK(0x80142ECC, 5)
    r.nop();
    r.li(v0, 1);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.li(a0, 1));
  BLOCK(0x80142EE0, 3)
    r.li(v0, windup_time);
    JAL(burst, r.sh(v0, C::timer, s1));
  BLOCK(0x80142EEC, 2)
    J(0x8014355C, r.nop());
  BLOCK(0x80142EF4, 6)  // strike_done
    r.li(v0, pause_time);
    r.sh(v0, C::timer, s1);
    r.li(v0, 3);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.move(a0, zero));
  BLOCK(0x80142F0C, 2)
    J(0x8014355C, r.nop());
    // ---- state 3: pause ----
  BLOCK(0x80142F14, 8)  // pause
    r.lhu(v0, C::timer, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, C::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80142F34, 5)
    r.nop();
    r.li(v0, 4);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.li(a0, 7));
  BLOCK(0x80142F48, 2)
    J(0x8014355C, r.nop());
    // ---- state 4: opening ----
  BLOCK(0x80142F50, 4)  // opening
    r.lbu(v0, C::anim_running, s1);
    r.nop();
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80142F60, 15)
    r.sh(zero, 24, sp);                               // P = (0, -0x3300, 0xEB8)
    r.li(v0, open_y);
    r.sh(v0, 26, sp);
    r.li(v0, open_z);
    r.sh(v0, 28, sp);
    r.addiu(v0, s0, O::facing);
    r.sw(v0, 16, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_stage_burst_effect));
    r.addiu(a1, a1, lo(gv_stage_burst_effect));
    r.li(a2, 1);
    r.nop();
    r.nop();
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80142F9C, 4)
    r.li(v0, 5);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.li(a0, 5));
  BLOCK(0x80142FAC, 2)
    JAL(burst, r.nop());
  BLOCK(0x80142FB4, 2)
    J(0x8014355C, r.sh(zero, C::timer, s1));
    // ---- state 5: open ----
  BLOCK(0x80142FBC, 9)  // open
    r.lhu(v0, C::timer, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, C::timer, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.li(v1, open_time);
    BNE(v0, v1, 0x80142FF0, r.nop());
  BLOCK(0x80142FE0, 4)
    r.li(v0, 6);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.li(a0, 6));
  BLOCK(0x80142FF0, 5)  // open_side
    r.lh(v0, C::timer, s1);
    r.nop();
    r.slti(v0, v0, side_from + 1);
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80143004, 10)
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), s3, r.nop());   // one frame in four
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x8014302C, 3)
    r.nop();
    JAL(side_step, r.nop());
  BLOCK(0x80143038, 2)
    J(0x8014355C, r.nop());
    // ---- state 6: closing ----
  BLOCK(0x80143040, 4)  // closing
    r.lbu(v0, C::anim_running, s1);
    r.nop();
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80143050, 5)
    r.sb(zero, C::state, s1);
    r.nop();
    r.nop();
    JAL(select_anim, r.move(a0, zero));
  BLOCK(0x80143064, 3)
    r.li(v0, rest_time);
    J(0x8014355C, r.sh(v0, C::timer, s1));
    // ---- state 7: recoil ----
  BLOCK(0x80143070, 4)  // recoil
    r.lbu(v0, C::anim_running, s1);
    r.nop();
    BNE(v0, zero, 0x8014355C, r.nop());
  BLOCK(0x80143080, 6)
    r.li(v0, 6);
    r.sb(v0, C::state, s1);
    r.nop();
    r.nop();
    JAL(select_anim, r.li(a0, 6));
  BLOCK(0x80143098, 2)
    J(0x8014355C, r.nop());
    // ---- states 8 and 9: the closing sequence ----
  BLOCK(0x801430A0, 6)  // final
    r.lui(v1, hi(player_y));                          // the player is held at or above -0x3000
    r.lw(v0, lo(player_y), v1);
    r.nop();
    r.slti(v0, v0, held_y + 1);
    BNE(v0, zero, 0x801430BC, r.li(v0, held_y));
  BLOCK(0x801430B8, 1)
    r.sw(v0, lo(player_y), v1);
  BLOCK(0x801430BC, 7)  // final_timer
    r.lhu(v0, C::timer, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, C::timer, s1);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x801430EC, r.nop());
  BLOCK(0x801430D8, 5)
    r.li(v0, 1);
    r.lui(v1, hi(gv_mode_done));
    r.sh(v0, lo(gv_mode_done), v1);
    r.li(v0, 10);
    r.sb(v0, C::state, s1);
  BLOCK(0x801430EC, 4)  // final_b2
    r.lh(v0, C::timer, s1);
    r.li(v1, 0xB2);
    BNE(v0, v1, 0x80143118, r.nop());
  BLOCK(0x801430FC, 5)
    r.nop();
    r.nop();
    r.nop();
    JAL(res_play_sound, r.li(a0, 0x94));
  BLOCK(0x80143110, 2)
    JAL(res_play_sound, r.li(a0, 0x95));
  BLOCK(0x80143118, 5)  // final_debris
    r.lh(v0, C::timer, s1);
    r.nop();
    r.slti(v0, v0, 0x83);
    BNE(v0, zero, 0x801431F0, r.nop());
  BLOCK(0x8014312C, 38)
    // R: three draws around the core
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s3, r.lhu(t0, O::pos_x, s0));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -0x80);
    r.sll(v0, v0, 2);
    r.addu(v0, t0, v0);
    r.sh(v0, 24, sp);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.li(v1, held_y);
    r.subu(v0, v1, v0);
    r.sh(v0, 26, sp);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), s3, r.lhu(t0, O::pos_z, s0));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.subu(v0, t0, v0);
    r.nop();
    r.sh(v0, 28, sp);
    JAL(res_emit_at_point, r.addiu(a0, sp, 24));
  BLOCK(0x801431C4, 3)
    r.li(a0, 7);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x801431D0, 5)
    r.lhu(v0, C::timer, s1);
    r.nop();
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x801431F0, r.nop());
  BLOCK(0x801431E4, 3)
    r.li(a0, 0x109);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x801431F0, 4)  // final_aa
    r.lh(v0, C::timer, s1);
    r.li(v1, 0xAA);
    BNE(v0, v1, 0x80143220, r.nop());
  BLOCK(0x80143200, 4)
    r.nop();
    r.nop();
    JAL(res_play_sound, r.li(a0, 0xBA));
  BLOCK(0x80143210, 4)
    r.lh(a0, O::pos_x, s0);
    r.lh(a2, O::pos_z, s0);
    JAL(res_spawn_effect_xyz, r.li(a1, -0x3100));
  BLOCK(0x80143220, 4)  // final_a4
    r.lh(v0, C::timer, s1);
    r.li(v1, 0xA4);
    BNE(v0, v1, 0x80143240, r.nop());
  BLOCK(0x80143230, 2)
    JAL(res_play_sound, r.li(a0, 0xBA));
  BLOCK(0x80143238, 2)
    JAL(side_bursts, r.nop());
  BLOCK(0x80143240, 4)  // final_a0
    r.lh(v0, C::timer, s1);
    r.li(v1, 0xA0);
    BNE(v0, v1, 0x80143268, r.nop());
  BLOCK(0x80143250, 2)
    JAL(res_play_sound, r.li(a0, 0xBA));
  BLOCK(0x80143258, 4)
    r.lh(a0, O::pos_x, s0);
    r.lh(a2, O::pos_z, s0);
    JAL(res_spawn_effect_xyz, r.li(a1, -0x3400));
  BLOCK(0x80143268, 4)  // final_8c
    r.lh(v0, C::timer, s1);
    r.li(v1, 0x8C);
    BNE(v0, v1, 0x801432F4, r.nop());
  CORE_GROUPS(0x80143278, 32)                       // final_8c_groups at 0x801432C4
  BLOCK(0x801432E8, 3)
    r.nop();
    JAL(res_play_sound, r.li(a0, 0xBA));
  BLOCK(0x801432F4, 6)  // final_flash
    r.lh(v0, C::timer, s1);
    r.nop();
    r.addiu(v0, v0, -0x7D);
    r.sltiu(v0, v0, 6);
    BEQ(v0, zero, 0x80143338, r.nop());
  BLOCK(0x8014330C, 5)
    r.lui(a0, 0xE6);
    r.ori(a0, a0, 0xF0FF);
    r.nop();
    JAL(flash, r.nop());
  BLOCK(0x80143320, 6)
    r.li(v0, 1);
    r.sb(v0, C::core_hidden, s1);
    r.li(v0, fade_start);
    r.sh(v0, C::fade_level, s1);
    r.li(v0, 9);
    r.sb(v0, C::state, s1);
  BLOCK(0x80143338, 4)  // final_fade
    r.lhu(v0, C::fade_level, s1);
    r.nop();
    BEQ(v0, zero, 0x8014337C, r.andi(v1, v0, 0xFF));
  BLOCK(0x80143348, 9)
    r.srl(a0, v1, 1);                                 // red v, green v/2, blue v/4
    r.sll(a0, a0, 8);
    r.or_(a0, v1, a0);
    r.srl(v1, v1, 2);
    r.sll(v1, v1, 16);
    r.or_(a0, a0, v1);
    r.nop();
    JAL(flash, r.nop());
  BLOCK(0x8014336C, 4)
    r.lhu(v0, C::fade_level, s1);
    r.nop();
    r.addiu(v0, v0, -4);
    r.sh(v0, C::fade_level, s1);
  BLOCK(0x8014337C, 4)  // final_7c
    r.lh(v0, C::timer, s1);
    r.li(v1, 0x7C);
    BNE(v0, v1, 0x801434D0, r.nop());
  CORE_GROUPS(0x8014338C, 30)                       // final_7c_groups at 0x801433D8
  BLOCK(0x801433FC, 4)
    r.nop();
    r.nop();
    JAL(particles_burst, r.addiu(a0, sp, 24));
  BLOCK(0x8014340C, 5)
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    r.li(a2, 0x800);
    JAL(res_start_point_effect, r.li(a3, 5));
  BLOCK(0x80143420, 5)
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    r.li(a2, 0x400);
    JAL(res_start_point_effect, r.li(a3, 0xC));
  BLOCK(0x80143434, 8)
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_stage_final_burst_fx));
    r.addiu(a1, a1, lo(gv_stage_final_burst_fx));
    r.li(a2, 3);
    r.nop();
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80143454, 9)
    r.li(v0, -0x3040);
    r.sh(v0, 26, sp);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_stage_final_column_fx));
    r.addiu(a1, a1, lo(gv_stage_final_column_fx));
    r.li(a2, 1);
    JAL(res_emit_effect, r.li(a3, 6));
  BLOCK(0x80143478, 8)
    r.li(v0, -0x31A4);
    r.sh(v0, 26, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_stage_final_column_fx));
    r.addiu(a1, a1, lo(gv_stage_final_column_fx));
    r.li(a2, 1);
    JAL(res_emit_effect, r.li(a3, 0xD));
  BLOCK(0x80143498, 8)
    r.li(v0, -0x3320);
    r.sh(v0, 26, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_stage_final_column_fx));
    r.addiu(a1, a1, lo(gv_stage_final_column_fx));
    r.li(a2, 1);
    JAL(res_emit_effect, r.li(a3, 0x16));
  BLOCK(0x801434B8, 2)
    JAL(res_play_sound, r.li(a0, 0x6C));
  BLOCK(0x801434C0, 2)
    JAL(res_play_sound, r.li(a0, 0x82));
  BLOCK(0x801434C8, 2)
    JAL(res_play_sound, r.li(a0, 0xBA));
  BLOCK(0x801434D0, 6)  // final_pulse
    r.lh(v0, C::timer, s1);
    r.nop();
    r.addiu(v0, v0, -0x61);
    r.sltiu(v0, v0, 0x15);
    BEQ(v0, zero, 0x8014351C, r.nop());
  BLOCK(0x801434E8, 4)
    r.lhu(v0, C::timer, s1);
    r.andi(s2, v0, 7);
    BNE(s2, zero, 0x80143500, r.nop());
  BLOCK(0x801434F8, 2)
    JAL(res_play_sound, r.li(a0, 0x6C));
  BLOCK(0x80143500, 3)  // final_pulse_3
    r.li(v0, 3);
    BNE(s2, v0, 0x8014351C, r.nop());
  BLOCK(0x8014350C, 4)
    r.nop();
    r.nop();
    JAL(res_play_sound, r.li(a0, 0xBA));
  BLOCK(0x8014351C, 6)  // final_shake
    r.lh(v0, C::timer, s1);
    r.nop();
    r.slti(v0, v0, 0x1F);
    r.nop();
    BNE(v0, zero, 0x8014354C, r.nop());
  BLOCK(0x80143534, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x8014353C, 2)
    JAL(medium_vibration, r.nop());
  BLOCK(0x80143544, 2)
    J(0x8014355C, r.nop());
  BLOCK(0x8014354C, 2)  // final_shake_low
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80143554, 2)
    JAL(weak_vibration, r.nop());
    // ---- the common part ----
  BLOCK(0x8014355C, 6)  // common
    r.lhu(v0, C::anim_frame, s1);
    r.nop();
    r.sh(v0, O::anim_frame, s0);
    r.nop();
    JAL(core_draw, r.move(a0, s0));
  BLOCK(0x80143574, 6)
    r.li(v0, core_y);                                 // back to the rest origin
    r.sw(v0, O::pos_y, s0);
    r.sw(zero, O::pos_x, s0);
    r.li(v0, core_z);
    JAL(anim_step, r.sw(v0, O::pos_z, s0));
  BLOCK(0x8014358C, 4)
    r.lbu(v0, C::hit_cooldown, s1);
    r.nop();
    BEQ(v0, zero, 0x801435A0, r.addiu(v0, v0, -1));
  BLOCK(0x8014359C, 1)
    r.sb(v0, C::hit_cooldown, s1);
  BLOCK(0x801435A0, 4)  // cooled
    r.lbu(v0, C::flash_timer, s1);
    r.nop();
    BEQ(v0, zero, 0x801435B4, r.addiu(v0, v0, -1));
  BLOCK(0x801435B0, 1)
    r.sb(v0, C::flash_timer, s1);
  BLOCK(0x801435B4, 8)  // unflashed
    r.lhu(v0, C::frame_tick, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, C::frame_tick, s1);
    r.lhu(v1, C::state, s1);                          // state 5 with the cooldown at 0
    r.li(v0, 5);
    BNE(v1, v0, 0x801437CC, r.nop());
  BLOCK(0x801435D4, 7)
    r.lui(v0, hi(weak_link));
    r.lw(a0, lo(weak_link), v0);
    r.nop();
    r.srl(v1, a0, 28);
    r.li(v0, 0xB);
    BNE(v1, v0, 0x801437CC, r.nop());
  BLOCK(0x801435F0, 2)
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x801435F8, 6)
    r.move(s2, v0);                                   // the striking body
    r.addiu(a0, sp, 32);
    r.move(a1, zero);
    r.nop();
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80143610, 23)
    r.lui(v1, hi(sp_core_weakpoint));                 // P = the weak point, 0x80 higher
    r.lhu(v0, lo(weak_x), v1);
    r.nop();
    r.sh(v0, 32, sp);
    r.lhu(v0, lo(weak_y), v1);
    r.nop();
    r.addiu(v0, v0, -0x80);
    r.sh(v0, 34, sp);
    r.lhu(v0, lo(weak_z), v1);
    r.nop();
    r.sh(v0, 36, sp);
    r.lw(v0, 32, sp);
    r.lw(v1, 36, sp);
    r.sw(v0, 24, sp);
    r.sw(v1, 28, sp);
    r.lhu(v0, body_rec::class_a, s2);
    r.nop();
    r.nop();
    r.nop();
    r.andi(v0, v0, 0xFF00);
    r.li(v1, 0x0D00);
    BEQ(v0, v1, 0x80143674, r.li(v1, 0x0F00));
  BLOCK(0x8014366C, 2)
    BNE(v0, v1, 0x801436A8, r.li(v0, hit_cooldown_time));
  BLOCK(0x80143674, 5)  // refused
    r.li(v0, refuse_cooldown);
    r.sb(v0, C::hit_cooldown, s1);
    r.li(a0, 0x109);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x80143688, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80143690, 2)
    JAL(res_play_sound, r.li(a0, 0x60));
  BLOCK(0x80143698, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x801436A0, 2)
    J(0x801437CC, r.nop());
  BLOCK(0x801436A8, 5)  // accepted
    r.sb(v0, C::hit_cooldown, s1);
    r.li(v0, 7);
    r.sb(v0, C::state, s1);
    JAL(select_anim, r.li(a0, 8));
  BLOCK(0x801436BC, 3)
    r.li(a0, 0x105);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(0x801436C8, 5)
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    r.li(a2, 0x300);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x801436DC, 2)
    JAL(particles_burst, r.addiu(a0, sp, 24));
  BLOCK(0x801436E4, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x801436EC, 4)
    r.addiu(a0, sp, 56);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x801436FC, 29)
    r.lui(v1, hi(player_x));                          // V = player - P
    r.lhu(v0, lo(player_x), v1);
    r.lhu(a0, 24, sp);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 56, sp);
    r.lhu(v0, lo(player_y), v1);
    r.lhu(a0, 26, sp);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 58, sp);
    r.lhu(v0, lo(player_z), v1);
    r.lhu(a0, 28, sp);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 60, sp);
    r.lw(v0, 56, sp);
    r.lw(v1, 60, sp);
    r.sw(v0, 48, sp);
    r.sw(v1, 52, sp);
    r.addiu(v0, sp, 48);
    r.nop();
    r.sw(v0, 16, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(gv_stage_core_hit_fx));
    r.addiu(a1, a1, lo(gv_stage_core_hit_fx));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80143770, 2)
    JAL(res_play_sound, r.li(a0, 0x6C));
  BLOCK(0x80143778, 2)
    JAL(res_play_sound, r.li(a0, 0x82));
  BLOCK(0x80143780, 2)
    JAL(clut_fast, r.li(a0, clut_frames));
  BLOCK(0x80143788, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x80143790, 7)
    r.lbu(v0, O::hits_left, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, O::hits_left, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x801437CC, r.nop());
  BLOCK(0x801437AC, 2)
    JAL(breakable_reset, r.nop());
  BLOCK(0x801437B4, 6)
    r.li(v0, 8);                                      // the last hit: the closing sequence
    r.sb(v0, C::state, s1);
    r.li(v0, final_time);
    r.sh(v0, C::timer, s1);
    JAL(res_set_mode_code, r.li(a0, 0xE));
  BLOCK(0x801437CC, 5)  // behaviours
    r.lbu(v0, C::state, s1);
    r.nop();
    r.sltiu(v0, v0, 8);
    BEQ(v0, zero, 0x80143834, r.nop());
  BLOCK(0x801437E0, 3)
    r.nop();
    JAL(side_records, r.nop());
  BLOCK(0x801437EC, 2)
    JAL(shots_step, r.nop());
  BLOCK(0x801437F4, 2)
    JAL(sparks_step, r.nop());
  BLOCK(0x801437FC, 2)
    JAL(particles_step, r.nop());
  BLOCK(0x80143804, 2)
    JAL(spark_lines_step, r.nop());
  BLOCK(0x8014380C, 2)
    JAL(trails_step, r.nop());
  BLOCK(0x80143814, 2)
    JAL(breakables_step, r.nop());
  BLOCK(0x8014381C, 2)
    JAL(debris_flight, r.nop());
  BLOCK(0x80143824, 2)
    JAL(palette_step, r.nop());
  BLOCK(0x8014382C, 2)
    JAL(push_back, r.move(a0, s0));
  BLOCK(0x80143834, 8)  // done
    r.lw(ra, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 88));

PSX_END
