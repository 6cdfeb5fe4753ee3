// The script interpreter of the intermission screen (guest 0x801374D0..0x80137CD3), called
// by the per-frame update once at set-up and then on every running frame. Each call:
//
// 1. steps the cue clock while bit 0 of inter_rec.clock_flags is set: c = clock + 1 up to
//    65535; bit 1 is set when no cue of the table at inter_rec.cue_table (u32 count, then
//    8-byte entries whose s16 +2 is the cue frame) is at c or later; every entry is read;
// 2. runs script commands from inter_rec.script_ptr (u16 words; class = word & 0x3FC0,
//    k = word & 0x3F) until a command stops the run or the word there is the end marker
//    0x3FC0, and stores the pointer back;
// 3. runs the tile blink (0x801373A4) unless inter_rec.variant is 7;
// 4. moves the eye and then the target one step of their eases: with n steps left,
//    d = (goal - point) / n for each axis from the values before the step, n - 1 stored,
//    point + d stored;
// 5. draws the text layer: every item of gv_inter_text_items up to the first negative shown
//    byte that is shown copies its x, y into inter_rec.text_x/text_y and draws by its kind:
//    0 sprite text (0x80137214), 1 doubled text (0x80137334), each of string n of
//    gv_inter_strings (0x801361D8), 2 the variant's object (0x801380D8).
//
// Commands: 0x000 slot flags, 0x080 slot direction goal and steps, 0x140 slot follow-on
// animation, 0x180 start animation (anim, next_anim and frame from the slot's animation
// table): slot k, for k <= 4 only, else only the command word is consumed. 0x040: for k
// <= 19 a jump through gv_inter_command_table to one of the five handlers (slot position
// goal, eye, target, eye ease, target ease); they take their operands and go on. 0x0C0 /
// 0x100 show / hide item n, only for an item before the list's end entry (n is counted
// against the entries before it). 0x1C0 sets the wait; 0x200 goes on at wait 0, else
// decreases it and stops on its own word; 0x240 marks the loop; 0x280 stops at the mark;
// 0x2C0 strip copy (0x80137D4C); 0x300 starts the clock (flags := 1); 0x340 goes on once
// bit 1 is set, else decreases the wait and stops on its own word; 0x3C0 variant request
// (0x80138468); any other class is one word that does nothing. The slot-position handler
// stores only for k <= 4 and consumes its four operands either way.
//
// Frame: 48 bytes, s0 at sp+16 .. s6 at sp+40, ra at sp+44. Registers: s1 = &inter_rec;
// in the script run s0 = the script pointer (past the command word while a command runs),
// s2 = the end marker; in the text layer s6 = the item, s5 = gv_inter_strings, s3 = 1 and
// s4 = 2 (the kinds compared). The command table's jump leaves the routine with the pc set
// to the handler, which the plain routine resumes; the body does not take those pcs.
#include "psx_routine.h"
#include "guest/intermission/records.h"

using namespace psx;

namespace {
constexpr uint32_t find_string = 0x801361D8;      // a0 = list, a1 = n: v0 = string n
constexpr uint32_t sprite_text = 0x80137214;      // a0 = string, at text_x/text_y
constexpr uint32_t doubled_text = 0x80137334;     // a0 = string, at text_x/text_y
constexpr uint32_t tile_blink = 0x801373A4;
constexpr uint32_t strip_copy = 0x80137D4C;       // a0 = strip number
constexpr uint32_t object_draw = 0x801380D8;
constexpr uint32_t variant_request = 0x80138468;
constexpr uint32_t clock_running = 1, cues_passed = 2;  // inter_rec.clock_flags bits
constexpr uint16_t clock_max = 0xFFFF;
// Field f of slot k is at (hi(inter_models) << 16) + 136 k + slot_at(f); the same for item n
// (8 n) with item_at.
constexpr int16_t slot_at(uint32_t field) { return lo(inter_models + field); }
constexpr int16_t item_at(uint32_t field) { return lo(gv_inter_text_items + field); }
static_assert(hi(inter_models + inter_model_rec::pos_steps) == hi(inter_models));
static_assert(hi(gv_inter_text_items + inter_text_item::shown) == hi(gv_inter_text_items));
constexpr int16_t set_wait_above = inter_cmd_set_wait + 1, show_above = inter_cmd_show_item + 1,
                  table_above = inter_cmd_table + 1, next_anim_above = inter_cmd_slot_next_anim + 1,
                  strip_above = inter_cmd_strip + 1, mark_above = inter_cmd_mark + 1,
                  clock_wait_above = inter_cmd_clock_wait + 1;
}  // namespace

// The next operand to the halfword at s1 + F, the pointer past it: 3 instructions.
// SCR_TAKE_LAST stores in the delay slot of the jump back to the command loop.
#define SCR_TAKE(F)                                       \
    r.lhu(v1, 0, s0);                                     \
    r.addiu(s0, s0, 2);                                   \
    r.sh(v1, (F), s1);
#define SCR_TAKE_LAST(F)                                  \
    r.lhu(v1, 0, s0);                                     \
    r.addiu(s0, s0, 2);                                   \
    J(0x801379C4, r.sh(v1, (F), s1));

// Slot k's halfword at FIELD := the operand (k <= 4), two blocks of 3 and 8 from B.
#define SCR_SLOT_WORD(B, FIELD)                           \
  BLOCK((B), 3)                                           \
    r.sltiu(v0, a0, inter_model_count);                   \
    BEQ(v0, zero, 0x801379C4, r.sll(v0, a0, 4));          \
  BLOCK((B) + 0x0C, 8)                                    \
    r.addu(v0, v0, a0);                                   \
    r.sll(v0, v0, 3);                                     \
    r.lui(v1, hi(inter_models));                          \
    r.addu(v0, v0, v1);                                   \
    r.lhu(v1, 0, s0);                                     \
    r.addiu(s0, s0, 2);                                   \
    J(0x801379C4, r.sh(v1, slot_at(FIELD), v0));

// One step of the ease of POINT (3 x s16) towards GOAL with STEPS left, five blocks from B;
// v1 = steps, t0..t2 = the steps of x, y, z; no steps left goes on at B + 0xF8.
#define SCR_EASE(B, POINT, GOAL, STEPS)                   \
  BLOCK((B), 4)                                           \
    r.lh(v1, (STEPS), s1);                                \
    r.nop();                                              \
    BLEZ(v1, (B) + 0xF8, r.nop());                        \
  BLOCK((B) + 0x10, 6)                                    \
    r.lh(v0, (GOAL), s1);                                 \
    r.lh(a0, (POINT), s1);                                \
    r.nop();                                              \
    r.subu(v0, v0, a0);                                   \
    DIV_CHECKED((B) + 0x20, v0, v1)                       \
  BLOCK((B) + 0x44, 7)                                    \
    r.mflo(t0);                                           \
    r.lh(v0, (GOAL) + 2, s1);                             \
    r.lh(a0, (POINT) + 2, s1);                            \
    r.nop();                                              \
    r.subu(v0, v0, a0);                                   \
    DIV_CHECKED((B) + 0x58, v0, v1)                       \
  BLOCK((B) + 0x7C, 7)                                    \
    r.mflo(t1);                                           \
    r.lh(v0, (GOAL) + 4, s1);                             \
    r.lh(a0, (POINT) + 4, s1);                            \
    r.nop();                                              \
    r.subu(v0, v0, a0);                                   \
    DIV_CHECKED((B) + 0x90, v0, v1)                       \
  BLOCK((B) + 0xB4, 17)                                   \
    r.mflo(t2);                                           \
    r.lhu(v0, (STEPS), s1);                               \
    r.nop();                                              \
    r.addiu(v0, v0, -1);                                  \
    r.sh(v0, (STEPS), s1);                                \
    r.lhu(v0, (POINT), s1);                               \
    r.nop();                                              \
    r.addu(v0, v0, t0);                                   \
    r.sh(v0, (POINT), s1);                                \
    r.lhu(v0, (POINT) + 2, s1);                           \
    r.nop();                                              \
    r.addu(v0, v0, t1);                                   \
    r.sh(v0, (POINT) + 2, s1);                            \
    r.lhu(v0, (POINT) + 4, s1);                           \
    r.nop();                                              \
    r.addu(v0, v0, t2);                                   \
    r.sh(v0, (POINT) + 4, s1);

PSX_ROUTINE(801374D0, 8013797C, 801379BC, 801379F4, 80137C64, 80137C6C, 80137C80, 80137C88, 80137C98)
  BLOCK(0x801374D0, 16)
    r.addiu(sp, sp, -48);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(inter_rec_addr));
    r.addiu(s1, s1, lo(inter_rec_addr));
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s0, 16, sp);
    r.lw(v0, inter_rec::clock_flags, s1);
    r.nop();
    r.andi(v0, v0, clock_running);
    BEQ(v0, zero, 0x8013757C, r.nop());
  // cue clock: c + 1 while c <= 65534
  BLOCK(0x80137510, 5)
    r.lw(a1, inter_rec::clock, s1);
    r.ori(v0, zero, clock_max);
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x80137528, r.lw(v1, inter_rec::cue_table, s1));
  BLOCK(0x80137524, 1)
    r.addiu(a1, a1, 1);
  // pending := some cue frame >= c; every entry is read
  BLOCK(0x80137528, 4)
    r.lw(a0, 0, v1);
    r.move(t0, zero);
    BLEZ(a0, 0x80137560, r.move(v0, zero));
  BLOCK(0x80137538, 1)
    r.addiu(v1, v1, 4);
  BLOCK(0x8013753C, 5)
    r.lh(a3, inter_cue_entry::frame, v1);
    r.nop();
    r.slt(a3, a3, a1);
    BNE(a3, zero, 0x80137554, r.addiu(v0, v0, 1));
  BLOCK(0x80137550, 1)
    r.li(t0, 1);
  BLOCK(0x80137554, 3)
    r.slt(a3, v0, a0);
    BNE(a3, zero, 0x8013753C, r.addiu(v1, v1, inter_cue_entry::size));
  BLOCK(0x80137560, 3)
    r.sw(a1, inter_rec::clock, s1);
    BNE(t0, zero, 0x8013757C, r.nop());
  BLOCK(0x8013756C, 4)
    r.lw(v0, inter_rec::clock_flags, s1);
    r.nop();
    r.ori(v0, v0, cues_passed);
    r.sw(v0, inter_rec::clock_flags, s1);
  // ---- script run: s0 = p, s2 = the end marker ----
  BLOCK(0x8013757C, 6)
    r.lw(s0, inter_rec::script_ptr, s1);
    r.ori(s2, zero, inter_script_end);
    r.lh(v0, 0, s0);
    r.nop();
    BEQ(v0, s2, 0x801379D4, r.nop());
  // next command: v0 = class, a0 = k
  BLOCK(0x80137594, 7)
    r.lhu(v1, 0, s0);
    r.addiu(s0, s0, 2);
    r.andi(v0, v1, inter_script_class_mask);
    r.andi(a0, v1, inter_script_index_mask);
    r.li(v1, inter_cmd_set_wait);
    BEQ(v0, v1, 0x801376D8, r.slti(v1, v0, set_wait_above));
  BLOCK(0x801375B0, 2)
    BEQ(v1, zero, 0x80137634, r.li(v1, inter_cmd_show_item));
  BLOCK(0x801375B8, 2)
    BEQ(v0, v1, 0x801378FC, r.slti(v1, v0, show_above));
  BLOCK(0x801375C0, 2)
    BEQ(v1, zero, 0x801375FC, r.li(v1, inter_cmd_table));
  BLOCK(0x801375C8, 2)
    BEQ(v0, v1, 0x801376B4, r.slti(v1, v0, table_above));
  BLOCK(0x801375D0, 2)
    BEQ(v1, zero, 0x801375E8, r.nop());
  BLOCK(0x801375D8, 2)
    BEQ(v0, zero, 0x801377F4, r.nop());
  BLOCK(0x801375E0, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x801375E8, 3)
    r.li(v1, inter_cmd_slot_dir);
    BEQ(v0, v1, 0x80137820, r.nop());
  BLOCK(0x801375F4, 2)
    J(0x801379C4, r.nop());
  // classes 0x100..0x180
  BLOCK(0x801375FC, 3)
    r.li(v1, inter_cmd_slot_next_anim);
    BEQ(v0, v1, 0x8013787C, r.slti(v1, v0, next_anim_above));
  BLOCK(0x80137608, 2)
    BEQ(v1, zero, 0x80137620, r.li(v1, inter_cmd_hide_item));
  BLOCK(0x80137610, 2)
    BEQ(v0, v1, 0x80137904, r.nop());
  BLOCK(0x80137618, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x80137620, 3)
    r.li(v1, inter_cmd_slot_anim);
    BEQ(v0, v1, 0x801378A8, r.nop());
  BLOCK(0x8013762C, 2)
    J(0x801379C4, r.nop());
  // classes above 0x1C0
  BLOCK(0x80137634, 3)
    r.li(v1, inter_cmd_strip);
    BEQ(v0, v1, 0x80137970, r.slti(v1, v0, strip_above));
  BLOCK(0x80137640, 2)
    BEQ(v1, zero, 0x8013767C, r.li(v1, inter_cmd_mark));
  BLOCK(0x80137648, 2)
    BEQ(v0, v1, 0x801376E8, r.slti(v1, v0, mark_above));
  BLOCK(0x80137650, 2)
    BEQ(v1, zero, 0x80137668, r.li(v1, inter_cmd_wait));
  BLOCK(0x80137658, 2)
    BEQ(v0, v1, 0x80137954, r.nop());
  BLOCK(0x80137660, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x80137668, 3)
    r.li(v1, inter_cmd_loop);
    BEQ(v0, v1, 0x801376F0, r.nop());
  BLOCK(0x80137674, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x8013767C, 3)
    r.li(v1, inter_cmd_clock_wait);
    BEQ(v0, v1, 0x80137990, r.slti(v1, v0, clock_wait_above));
  BLOCK(0x80137688, 2)
    BEQ(v1, zero, 0x801376A0, r.li(v1, inter_cmd_clock_start));
  BLOCK(0x80137690, 2)
    BEQ(v0, v1, 0x80137984, r.nop());
  BLOCK(0x80137698, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x801376A0, 3)
    r.li(v1, inter_cmd_variant_request);
    BEQ(v0, v1, 0x801379B4, r.nop());
  BLOCK(0x801376AC, 2)
    J(0x801379C4, r.nop());
  // class 0x040: k <= 19 jumps to handler k of the command table
  BLOCK(0x801376B4, 3)
    r.sltiu(v0, a0, inter_command_table_words);
    BEQ(v0, zero, 0x801379C4, r.sll(v0, a0, 2));
  BLOCK(0x801376C0, 6)
    r.lui(at, hi(gv_inter_command_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_inter_command_table), at);
    r.nop();
    JR(v0, r.nop());
  // class 0x1C0: wait := operand
  BLOCK(0x801376D8, 4)
    r.lh(v0, 0, s0);
    r.addiu(s0, s0, 2);
    J(0x801379C4, r.sw(v0, inter_rec::wait, s1));
  // class 0x240: mark the loop
  BLOCK(0x801376E8, 2)
    J(0x801379C4, r.sw(s0, inter_rec::loop_ptr, s1));
  // class 0x280: stop at the mark
  BLOCK(0x801376F0, 2)
    J(0x801379D4, r.lw(s0, inter_rec::loop_ptr, s1));
  // ---- the command table's handlers (a0 = k) ----
  BLOCK(0x801376F8, 3)
    r.sltiu(v0, a0, inter_model_count);
    BEQ(v0, zero, 0x801379C4, r.addiu(s0, s0, 8));
  BLOCK(0x80137704, 14)
    r.sll(v0, a0, 4);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(inter_models));
    r.addu(v0, v0, v1);
    r.lhu(v1, -8, s0);
    r.lhu(a1, -6, s0);
    r.lhu(a2, -4, s0);
    r.lhu(a3, -2, s0);
    r.sh(v1, slot_at(inter_model_rec::pos_goal), v0);
    r.sh(a1, slot_at(inter_model_rec::pos_goal + 2), v0);
    r.sh(a2, slot_at(inter_model_rec::pos_goal + 4), v0);
    J(0x801379C4, r.sh(a3, slot_at(inter_model_rec::pos_steps), v0));
  // handler: eye x, y, z
  BLOCK(0x8013773C, 10)
    SCR_TAKE(inter_rec::eye)
    SCR_TAKE(inter_rec::eye + 2)
    SCR_TAKE_LAST(inter_rec::eye + 4)
  // handler: target x, y, z
  BLOCK(0x80137764, 10)
    SCR_TAKE(inter_rec::look_at)
    SCR_TAKE(inter_rec::look_at + 2)
    SCR_TAKE_LAST(inter_rec::look_at + 4)
  // handler: eye goal and steps
  BLOCK(0x8013778C, 13)
    SCR_TAKE(inter_rec::eye_goal)
    SCR_TAKE(inter_rec::eye_goal + 2)
    SCR_TAKE(inter_rec::eye_goal + 4)
    SCR_TAKE_LAST(inter_rec::eye_steps)
  // handler: target goal and steps
  BLOCK(0x801377C0, 13)
    SCR_TAKE(inter_rec::look_goal)
    SCR_TAKE(inter_rec::look_goal + 2)
    SCR_TAKE(inter_rec::look_goal + 4)
    SCR_TAKE_LAST(inter_rec::look_steps)
  // class 0x000: slot flags (k <= 4)
  SCR_SLOT_WORD(0x801377F4, inter_model_rec::flags)
  // class 0x080: slot direction goal and steps (k <= 4)
  BLOCK(0x80137820, 3)
    r.sltiu(v0, a0, inter_model_count);
    BNE(v0, zero, 0x80137834, r.sll(v0, a0, 4));
  BLOCK(0x8013782C, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x80137834, 18)
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(inter_models));
    r.addiu(v1, v1, lo(inter_models));
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, s0);
    r.addiu(s0, s0, 2);
    r.sh(v1, inter_model_rec::dir_goal, v0);
    r.lhu(v1, 0, s0);
    r.addiu(s0, s0, 2);
    r.sh(v1, inter_model_rec::dir_goal + 2, v0);
    r.lhu(v1, 0, s0);
    r.addiu(s0, s0, 2);
    r.sh(v1, inter_model_rec::dir_goal + 4, v0);
    r.lhu(v1, 0, s0);
    r.addiu(s0, s0, 2);
    J(0x801379C4, r.sh(v1, inter_model_rec::dir_steps, v0));
  // class 0x140: slot follow-on animation (k <= 4)
  SCR_SLOT_WORD(0x8013787C, inter_model_rec::next_anim)
  // class 0x180: start animation a of slot k (k <= 4)
  BLOCK(0x801378A8, 3)
    r.sltiu(v0, a0, inter_model_count);
    BNE(v0, zero, 0x801378BC, r.sll(v0, a0, 4));
  BLOCK(0x801378B4, 2)
    J(0x801379C4, r.nop());
  BLOCK(0x801378BC, 16)
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(inter_models));
    r.addiu(v1, v1, lo(inter_models));
    r.addu(v0, v0, v1);
    r.lh(a1, 0, s0);
    r.addiu(s0, s0, 2);
    r.lw(v1, inter_model_rec::anim_table, v0);
    r.sh(a1, inter_model_rec::anim, v0);
    r.sh(a1, inter_model_rec::next_anim, v0);
    r.sll(a1, a1, 2);
    r.addu(v1, v1, a1);
    r.lhu(v1, inter_anim_entry::first, v1);
    r.nop();
    J(0x801379C4, r.sh(v1, inter_model_rec::frame, v0));
  // class 0x0C0: show item n
  BLOCK(0x801378FC, 2)
    J(0x80137908, r.li(a1, 1));
  // class 0x100: hide item n
  BLOCK(0x80137904, 1)
    r.move(a1, zero);
  // a1 = the shown byte; count the items before the end entry (a2), then item n if n is below
  BLOCK(0x80137908, 5)
    r.lh(a0, 0, s0);
    r.addiu(s0, s0, 2);
    r.lui(v1, hi(gv_inter_text_items));
    r.addiu(v1, v1, lo(gv_inter_text_items));
    r.move(a2, zero);
  BLOCK(0x8013791C, 4)
    r.lb(v0, inter_text_item::shown, v1);
    r.nop();
    BLTZ(v0, 0x80137938, r.nop());
  BLOCK(0x8013792C, 3)
    r.addiu(a2, a2, 1);
    J(0x8013791C, r.addiu(v1, v1, inter_text_item::size));
  BLOCK(0x80137938, 3)
    r.sltu(v0, a0, a2);
    BEQ(v0, zero, 0x801379C4, r.sll(v0, a0, 3));
  BLOCK(0x80137944, 4)
    r.lui(v1, hi(gv_inter_text_items));
    r.addu(v1, v1, v0);
    J(0x801379C4, r.sb(a1, item_at(inter_text_item::shown), v1));
  // class 0x200: go on at wait 0, else wait - 1 and stop on this word
  BLOCK(0x80137954, 4)
    r.lw(v0, inter_rec::wait, s1);
    r.nop();
    BEQ(v0, zero, 0x801379C4, r.addiu(v0, v0, -1));
  BLOCK(0x80137964, 3)
    r.sw(v0, inter_rec::wait, s1);
    J(0x801379D4, r.addiu(s0, s0, -2));
  // class 0x2C0: strip copy of the operand
  BLOCK(0x80137970, 3)
    r.lh(a0, 0, s0);
    JAL(strip_copy, r.addiu(s0, s0, 2));
  BLOCK(0x8013797C, 2)
    J(0x801379C4, r.nop());
  // class 0x300: start the clock, bit 1 cleared
  BLOCK(0x80137984, 3)
    r.li(v0, clock_running);
    J(0x801379C4, r.sw(v0, inter_rec::clock_flags, s1));
  // class 0x340: go on once every cue has passed, else wait - 1 and stop on this word
  BLOCK(0x80137990, 5)
    r.lw(v0, inter_rec::clock_flags, s1);
    r.nop();
    r.andi(v0, v0, cues_passed);
    BNE(v0, zero, 0x801379C4, r.nop());
  BLOCK(0x801379A4, 4)
    r.lw(v0, inter_rec::wait, s1);
    r.nop();
    J(0x80137964, r.addiu(v0, v0, -1));
  // class 0x3C0: the variant request
  BLOCK(0x801379B4, 2)
    JAL(variant_request, r.nop());
  BLOCK(0x801379BC, 2)
    J(0x801379C4, r.nop());
  // go on: the next command unless the end marker
  BLOCK(0x801379C4, 4)
    r.lh(v0, 0, s0);
    r.nop();
    BNE(v0, s2, 0x80137594, r.nop());
  // end of the run: the pointer stored; the tile blink unless variant 7
  BLOCK(0x801379D4, 6)
    r.sw(s0, inter_rec::script_ptr, s1);
    r.li(v0, 7);
    r.lw(v1, inter_rec::variant, s1);
    r.nop();
    BEQ(v1, v0, 0x801379F4, r.nop());
  BLOCK(0x801379EC, 2)
    JAL(tile_blink, r.nop());
  // ---- eases: the eye, then the target ----
  SCR_EASE(0x801379F4, inter_rec::eye, inter_rec::eye_goal, inter_rec::eye_steps)
  SCR_EASE(0x80137AEC, inter_rec::look_at, inter_rec::look_goal, inter_rec::look_steps)
  // ---- text layer: s6 = item, s5 = the strings, s3 = 1, s4 = 2 ----
  BLOCK(0x80137BE4, 8)
    r.lui(s6, hi(gv_inter_text_items));
    r.addiu(s6, s6, lo(gv_inter_text_items));
    r.lb(v0, inter_text_item::shown, s6);
    r.lui(s5, hi(gv_inter_strings));
    r.addiu(s5, s5, lo(gv_inter_strings));
    r.li(s4, inter_text_object);
    BLTZ(v0, 0x80137CAC, r.li(s3, inter_text_doubled));
  // item s6: v0 = its shown byte
  BLOCK(0x80137C04, 2)
    BNE(v0, zero, 0x80137C14, r.nop());
  BLOCK(0x80137C0C, 2)
    J(0x80137C98, r.nop());
  BLOCK(0x80137C14, 7)
    r.lb(v1, inter_text_item::kind, s6);
    r.lhu(v0, inter_text_item::x, s6);
    r.lhu(a0, inter_text_item::y, s6);
    r.sh(v0, inter_rec::text_x, s1);
    r.sh(a0, inter_rec::text_y, s1);
    BEQ(v1, s3, 0x80137C74, r.slti(v0, v1, 2));
  BLOCK(0x80137C30, 2)
    BEQ(v0, zero, 0x80137C48, r.nop());
  BLOCK(0x80137C38, 2)
    BEQ(v1, zero, 0x80137C58, r.nop());
  BLOCK(0x80137C40, 2)
    J(0x80137C98, r.nop());
  BLOCK(0x80137C48, 2)
    BEQ(v1, s4, 0x80137C90, r.nop());
  BLOCK(0x80137C50, 2)
    J(0x80137C98, r.nop());
  // kind 0: sprite text of string n
  BLOCK(0x80137C58, 3)
    r.lhu(a1, inter_text_item::string, s6);
    JAL(find_string, r.move(a0, s5));
  BLOCK(0x80137C64, 2)
    JAL(sprite_text, r.move(a0, v0));
  BLOCK(0x80137C6C, 2)
    J(0x80137C98, r.nop());
  // kind 1: doubled text of string n
  BLOCK(0x80137C74, 3)
    r.lhu(a1, inter_text_item::string, s6);
    JAL(find_string, r.move(a0, s5));
  BLOCK(0x80137C80, 2)
    JAL(doubled_text, r.move(a0, v0));
  BLOCK(0x80137C88, 2)
    J(0x80137C98, r.nop());
  // kind 2: the variant's object
  BLOCK(0x80137C90, 2)
    JAL(object_draw, r.nop());
  // next item; a negative shown byte ends the layer
  BLOCK(0x80137C98, 5)
    r.addiu(s6, s6, inter_text_item::size);
    r.lb(v0, inter_text_item::shown, s6);
    r.nop();
    BGEZ(v0, 0x80137C04, r.nop());
  BLOCK(0x80137CAC, 10)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef SCR_TAKE
#undef SCR_TAKE_LAST
#undef SCR_SLOT_WORD
#undef SCR_EASE
