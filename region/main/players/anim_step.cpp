// The animation step of the players that only play their animation script (guest 0x80109F30
// and 0x8010A3C4).
//
//   0x80109F30 one player (a0 = record): anim_pos += the speed (the u16 at anim_cursor); when
//              the sum, read as s16, is not below F x 128 (F the s16 frame count of anim) the
//              animation has run out: anim_pos := the sum & 0x7F, the entry after the speed
//              is read (the cursor stored as C + 2, then C + 4) and the script walked on;
//              an end entry sets anim_pos := F x 128 - 1 of the animation that was playing.
//              Then pose[1] is cleared (+544, +542, +540) and the body is built at the
//              record's place and heading (func_8010A5FC, turn 0) and its points derived
//              (func_8010B83C). Frame 32: the geometry's fifth and sixth arguments +16, +20,
//              s0 +24, ra +28; s0 the record. In the walk a1 holds the entry (then the flag:
//              0 after an index, 1 after an end), a0 = F x 128 throughout.
//   0x8010A3C4 both players: 0x80109F30 for player 0, then for player 1. Frame 24: s0 +16,
//              ra +20; s0 player 0.
#include "players_steps.h"

using namespace region_players;

PSX_ROUTINE(80109F30)
  BLOCK(0x80109F30, 16)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v1, pl::anim_cursor, s0);
    r.lw(v0, pl::anim, s0);
    r.lhu(a1, 0, v1);                                   // the speed
    r.lh(a0, anim_rec::frames, v0);
    r.lhu(v0, pl::anim_pos, s0);
    r.sll(a0, a0, 7);                                   // the end position
    r.addu(v0, v0, a1);
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 16);
    r.slt(v1, v1, a0);
    BNE(v1, zero, 0x8010A034, r.sh(v0, pl::anim_pos, s0));
  BLOCK(0x80109F70, 10)                                 // run out: the fraction carries over
    r.lw(v1, pl::anim_cursor, s0);
    r.andi(v0, v0, 0x7F);
    r.sh(v0, pl::anim_pos, s0);
    r.addiu(v1, v1, 2);
    r.sw(v1, pl::anim_cursor, s0);
    r.lhu(a1, 0, v1);                                   // the entry after the speed
    r.addiu(v0, v1, 2);
    r.sll(v1, a1, 16);
    BGEZ(v1, 0x8010A004, r.sw(v0, pl::anim_cursor, s0));
  WALK_CONSTANTS(0x80109F98)
  WALK_CLASSES(0x80109FA0, s0, 0x80109FE0, 0x80109FCC, 0x80109FE8)
  BLOCK(0x80109FCC, 5)                                  // the end: back 4 bytes
    r.lw(v0, pl::anim_cursor, s0);
    r.li(a1, 1);
    r.addiu(v0, v0, -4);
    J(0x8010A024, r.sw(v0, pl::anim_cursor, s0));
  WALK_MARK(0x80109FE0, s0, a1)
  WALK_NEXT(0x80109FE8, s0, a1, 0x80109FA0)
  BLOCK(0x8010A004, 8)
    WALK_TABLE_SLOT(a1)
    r.lw(v0, 0, v0);
    r.move(a1, zero);
    r.addu(v1, v1, v0);
    r.sw(v1, pl::anim, s0);
  BLOCK(0x8010A024, 3)
    r.andi(v1, a1, 0xFFFF);
    BEQ(v1, zero, 0x8010A034, r.addiu(v0, a0, -1));
  BLOCK(0x8010A030, 1)                                  // the last position of the animation
    r.sh(v0, pl::anim_pos, s0);
  BLOCK(0x8010A034, 11)
    r.sh(zero, pl::pose + 12, s0);                      // pose[1] z, y, x
    r.sh(zero, pl::pose + 10, s0);
    r.sh(zero, pl::pose + 8, s0);
    r.lh(v0, pl::heading, s0);
    r.sw(zero, 20, sp);
    r.sw(v0, 16, sp);
    r.lh(a1, pl::place, s0);
    r.lh(a2, pl::place + 2, s0);
    r.lh(a3, pl::place + 4, s0);
    JAL(rg_body_placed, r.move(a0, s0));
  BLOCK(0x8010A060, 2)
    JAL(rg_body_points, r.move(a0, s0));
  BLOCK(0x8010A068, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8010A3C4)
  BLOCK(0x8010A3C4, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.la(s0, player0);
    r.sw(ra, 20, sp);
    JAL(rg_anim_step, r.move(a0, s0));
  BLOCK(0x8010A3E0, 2)
    JAL(rg_anim_step, r.addiu(a0, s0, region_player_size));
  BLOCK(0x8010A3E8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
