// The round resets and small player routines (guest 0x8010A078..0x8010A1F7).
//
//   0x8010A078 round reset: player 0's motion state cleared (func_80104DC8, a1 = 0) and its
//              opponent phase restarted (func_80112FC0, a1 = 0), then the same for player 1
//              (func_80104DC8 with a1 = 1); then gv_count_display, gv_down_count,
//              gv_control_freeze and gv_round_score := 0, in that order. Frame 24: s0 +16,
//              ra +20; s0 the record.
//   0x8010A0E0 returns at once.
//   0x8010A0E8 a0 = record: frame, anim_pos, anim_mark := 0, anim := animation 0.
//   0x8010A108 returns at once.
//   0x8010A110 both health values of both players := 0x4000 (player 1's first).
//   0x8010A130 0x8010A0E8 on both players, the stores interleaved: player 0's frame,
//              anim_pos, anim_mark, player 1's frame, player 0's anim, player 1's anim_pos,
//              anim_mark, anim. The table's first word is read once per player.
//   0x8010A174 both players placed for the fights, as the player set-up places them.
//   0x8010A1D0 a0, a1 = angles: v0 = a1 - a0 reduced into -2048..2047 (bit 11 set: | 0xF000,
//              else & 0xFFF, then sign-extended from 16 bits).
// None of them checks anything; the script cursor is left as it was.
#include "players_steps.h"

using namespace region_players;

PSX_ROUTINE(8010A078)
  BLOCK(0x8010A078, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.la(s0, player0);
    r.sw(ra, 20, sp);
    r.move(a0, s0);
    JAL(rg_player_clear_motion, r.move(a1, zero));
  BLOCK(0x8010A098, 3)
    r.move(a0, s0);
    JAL(rg_cpu_phase_reset, r.move(a1, zero));
  BLOCK(0x8010A0A4, 4)
    r.addiu(s0, s0, region_player_size);
    r.move(a0, s0);
    JAL(rg_player_clear_motion, r.li(a1, 1));
  BLOCK(0x8010A0B4, 3)
    r.move(a0, s0);
    JAL(rg_cpu_phase_reset, r.move(a1, zero));
  BLOCK(0x8010A0C0, 8)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.addiu(sp, sp, 24);
    r.sh(zero, gp_rel(gv_count_display), gp);
    r.sh(zero, gp_rel(gv_down_count), gp);
    r.sh(zero, gp_rel(gv_control_freeze), gp);
    JR(ra, r.sh(zero, gp_rel(gv_round_score), gp));
PSX_END

PSX_ROUTINE(8010A0E0)
  BLOCK(0x8010A0E0, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010A0E8)
  BLOCK(0x8010A0E8, 8)
    FIRST_ANIM(a0, v0, v1)
    JR(ra, r.sw(v0, pl::anim, a0));
PSX_END

PSX_ROUTINE(8010A108)
  BLOCK(0x8010A108, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010A110)
  BLOCK(0x8010A110, 8)
    r.la(v1, player0);
    r.li(v0, health_full);
    r.sw(v0, region_player_size + pl::hud_vals + 4, v1);
    r.sw(v0, region_player_size + pl::hud_vals, v1);
    r.sw(v0, pl::hud_vals + 4, v1);
    JR(ra, r.sw(v0, pl::hud_vals, v1));
PSX_END

PSX_ROUTINE(8010A130)
  BLOCK(0x8010A130, 17)
    r.lw(v1, anim_table_word, gp);
    r.la(a0, player0);
    r.lw(v0, 0, v1);                                    // player 0's table word
    r.addiu(a2, a0, region_player_size);
    r.sh(zero, pl::frame, a0);
    r.sh(zero, pl::anim_pos, a0);
    r.addu(v0, v1, v0);
    r.sh(zero, pl::anim_mark, a0);
    r.lw(a1, 0, v1);                                    // player 1's
    r.sh(zero, pl::frame, a2);
    r.sw(v0, pl::anim, a0);
    r.addu(v1, v1, a1);
    r.sh(zero, pl::anim_pos, a2);
    r.sh(zero, pl::anim_mark, a2);
    JR(ra, r.sw(v1, pl::anim, a2));
PSX_END

PSX_ROUTINE(8010A174)
  BLOCK(0x8010A174, 18)
    PLAYERS_PLACE(0x8010A1BC, v1, a1, v0, a0, 2)
    JR(ra, r.sh(v0, pl::heading, a1));
PSX_END

PSX_ROUTINE(8010A1D0)
  BLOCK(0x8010A1D0, 4)
    r.subu(a1, a1, a0);
    r.andi(v0, a1, 0x800);
    BEQ(v0, zero, 0x8010A1E8, r.nop());
  BLOCK(0x8010A1E0, 2)
    J(0x8010A1EC, r.ori(v0, a1, 0xF000));
  BLOCK(0x8010A1E8, 1)
    r.andi(v0, a1, 0xFFF);
  BLOCK(0x8010A1EC, 3)
    r.sll(v0, v0, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END
