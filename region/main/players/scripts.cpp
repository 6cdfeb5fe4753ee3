// The animation scripts' two walkers (guest 0x8010A1F8..0x8010A3C3). A script is a stream of
// u16 entries: below 0x8000 an animation index (anim := gv_anim_table + the table's word of
// that index; the walk stops and the next halfword is the animation's speed), 0x80nn a mark
// (anim_mark := nn, the walk goes on), 0x81nn the end (the cursor goes back 4 bytes from the
// position after it, the walk stops), anything else a jump by 2 x (s16) entry bytes from the
// position after it (the walk goes on there). Nothing is validated: a script that never
// reaches an index or an end is not left, and an index past the table reads whatever the
// table word yields.
//
//   0x8010A2A8 start (a0 = record, a1 = script header): the header's flags halfword (bit 0
//              place x, bit 1 place y, bit 2 place z, bit 3 heading; other bits ignored)
//              is followed by one halfword per set flag in that order, each stored into its
//              record halfword; then anim_cursor := the first entry, anim_pos := 0,
//              anim_mark := 0, and the walk. v0: the table word after an index, the new
//              cursor after an end; no caller reads it.
//   0x8010A1F8 step (a0 = record, copied to a1 at once; a0 then holds the entry): the walk
//              from the current cursor, without skipping a speed and without touching
//              anim_pos. v0 = 1 at an end entry, 0 at an index.
// Each walker is two translated functions, the second (the mark and everything after it,
// 0x8010A37C and 0x8010A260) reached only by branches from the first, which it branches back
// into; the loop heads, the read of the next entry and the selection are entered by those
// jumps through the alias bodies behind the wrappers. Leaf routines without a frame.
#include "players_steps.h"

using namespace region_players;

namespace {

// ---- start: the header, then the loop head, the end exit and the jump ----
#define START_CLASSES                                                   \
  WALK_CLASSES(0x8010A33C, a0, 0x8010A37C, 0x8010A368, 0x8010A384)      \
  BLOCK(0x8010A368, 5)                                                  \
    r.lw(v0, pl::anim_cursor, a0);                                      \
    r.nop();                                                            \
    r.addiu(v0, v0, -4);                                                \
    JR(ra, r.sw(v0, pl::anim_cursor, a0));

void start(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(8010A2A8)
  BLOCK(0x8010A2A8, 5)
    r.lhu(v1, 0, a1);                                   // the flags
    r.nop();
    r.andi(v0, v1, script_flag::x);
    BEQ(v0, zero, 0x8010A2C8, r.addiu(a1, a1, 2));
  BLOCK(0x8010A2BC, 3)
    r.lhu(v0, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(v0, pl::place, a0);
  BLOCK(0x8010A2C8, 3)
    r.andi(v0, v1, script_flag::y);
    BEQ(v0, zero, 0x8010A2E4, r.andi(v0, v1, script_flag::z));
  BLOCK(0x8010A2D4, 4)
    r.lhu(v0, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(v0, pl::place + 2, a0);
    r.andi(v0, v1, script_flag::z);
  BLOCK(0x8010A2E4, 2)
    BEQ(v0, zero, 0x8010A2FC, r.andi(v0, v1, script_flag::heading));
  BLOCK(0x8010A2EC, 4)
    r.lhu(v0, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(v0, pl::place + 4, a0);
    r.andi(v0, v1, script_flag::heading);
  BLOCK(0x8010A2FC, 2)
    BEQ(v0, zero, 0x8010A310, r.nop());
  BLOCK(0x8010A304, 3)
    r.lhu(v0, 0, a1);
    r.addiu(a1, a1, 2);
    r.sh(v0, pl::heading, a0);
  BLOCK(0x8010A310, 9)                                  // the first entry
    r.sw(a1, pl::anim_cursor, a0);
    r.move(v0, a1);
    r.sh(zero, pl::anim_pos, a0);
    r.sh(zero, pl::anim_mark, a0);
    r.lhu(a1, 0, v0);
    r.addiu(v0, v0, 2);
    r.sll(v1, a1, 16);
    BGEZ(v1, 0x8010A3A0, r.sw(v0, pl::anim_cursor, a0));
  WALK_CONSTANTS(0x8010A334)
  START_CLASSES
PSX_END

void start_loop(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(8010A2A8)
  START_CLASSES
PSX_END

// ---- start, second function: the mark, the next entry, the selection ----
#define START_SELECT                                                    \
  WALK_NEXT(0x8010A384, a0, a1, 0x8010A33C)                             \
  BLOCK(0x8010A3A0, 9)                                                  \
    WALK_TABLE_SLOT(a1)                                                 \
    r.lw(v0, 0, v0);                                                    \
    r.nop();                                                            \
    r.addu(v1, v1, v0);                                                 \
    JR(ra, r.sw(v1, pl::anim, a0));

void start_mark(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(8010A37C)
  WALK_MARK(0x8010A37C, a0, a1)
  START_SELECT
PSX_END

void start_next(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(8010A37C)
  START_SELECT
PSX_END

// ---- step: the first entry, then the loop head, the end exit (v0 = 1) and the jump ----
#define STEP_CLASSES                                                    \
  WALK_CLASSES(0x8010A220, a1, 0x8010A260, 0x8010A24C, 0x8010A268)      \
  BLOCK(0x8010A24C, 5)                                                  \
    r.lw(v1, pl::anim_cursor, a1);                                      \
    r.li(v0, 1);                                                        \
    r.addiu(v1, v1, -4);                                                \
    JR(ra, r.sw(v1, pl::anim_cursor, a1));

void step(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(8010A1F8)
  BLOCK(0x8010A1F8, 8)
    r.move(a1, a0);                                     // the record
    r.lw(v0, pl::anim_cursor, a1);
    r.nop();
    r.lhu(a0, 0, v0);                                   // the entry
    r.addiu(v0, v0, 2);
    r.sll(v1, a0, 16);
    BGEZ(v1, 0x8010A284, r.sw(v0, pl::anim_cursor, a1));
  WALK_CONSTANTS(0x8010A218)
  STEP_CLASSES
PSX_END

void step_loop(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(8010A1F8)
  STEP_CLASSES
PSX_END

// ---- step, second function: the mark, the next entry, the selection (v0 = 0) ----
#define STEP_SELECT                                                     \
  WALK_NEXT(0x8010A268, a1, a0, 0x8010A220)                             \
  BLOCK(0x8010A284, 9)                                                  \
    WALK_TABLE_SLOT(a0)                                                 \
    r.lw(a0, 0, v0);                                                    \
    r.move(v0, zero);                                                   \
    r.addu(v1, v1, a0);                                                 \
    JR(ra, r.sw(v1, pl::anim, a1));

void step_mark(PSX_RUN_PARAMS) {
  PSX_PLAIN_RUN(8010A260)
  WALK_MARK(0x8010A260, a1, a0)
  STEP_SELECT
PSX_END

void step_next(PSX_RUN_PARAMS) {
  PSX_BODY_RUN(8010A260)
  STEP_SELECT
PSX_END

}  // namespace

PSX_ENTRIES(8010A1F8, step)
PSX_ALIAS_ENTRIES(8010A1F8, step_loop, 8010A220)
PSX_ENTRIES(8010A260, step_mark)
PSX_ALIAS_ENTRIES(8010A260, step_next, 8010A268, 8010A284)
PSX_ENTRIES(8010A2A8, start)
PSX_ALIAS_ENTRIES(8010A2A8, start_loop, 8010A33C)
PSX_ENTRIES(8010A37C, start_mark)
PSX_ALIAS_ENTRIES(8010A37C, start_next, 8010A384, 8010A3A0)
