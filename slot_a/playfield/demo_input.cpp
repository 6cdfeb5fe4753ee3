// The demonstration input (guest 0x8013D578): while gameplay loop B runs, slot 0's sticks
// follow a script instead of the controller. Once per frame, with t = main_rec.frame_count
// (the value before loop B's increment; S = res_sin(t << 5) >> 5, C = res_cos(t << 5) >> 5):
//
//   t below 0x80     left y := S                      cursor 1 (after the trig calls)
//   0x80..0xFF       left x := S                      cursor 1
//   0x100..0x27F     left x := S, left y := C         cursor 1
//   0x280..0x37F     right x := S, right y := C       cursor 2
//   0x380..0x47F     -                                cursor 3, after the marker test
//   0x480..0x67F     right x := S, right y := C       cursor 0, before the trig calls
//   0x680 and up     -                                cursor 0
//
// Goals not named are 0. From 0x380 on, t = 0x3A0 and t = 0x460 add a kind-1 marker
// (0x8013B8B8) at x = 0x600 and ship 0's y, with the pair (0x1000, 0) built at scratch
// 0x1F800020 and the point at 0x1F800040. Each goal is clamped to -127..127, then the four
// eased values of gv_demo_sticks move toward them (res_approach_value, rate 0x20) in the order
// left x, left y, right x, right y; each result's low byte goes back to gv_demo_sticks and
// into slot 0's stick bytes (right x, right y, left x, left y at +0x10..+0x13). Last, the new
// right pair (x, y, 0) at scratch 0x1F800020 gives slot_rec.aim_dir (res_normalize_vector) and
// from its squared length v the deflection: q = v / 128, d = q - 21 (0 below 21),
// min(d * 127 / 106, 127) into slot_rec.aim_mag. The left pair's direction and deflection keep
// what the stick reader found.
//
// Frame: 48 bytes, s0..s6 at sp+16..40, ra at sp+44. Goals: s1 left x, s3 left y, s5 right x,
// s4 right y; s6 = the scratch page; s0 = the counter's page while t is read, then (with s1
// and s2) the bases 0x80140000 and gv_pad_words of the easing; s2 = 0x80140000 from the start.
// The first easing call takes the left x goal clamped into a1.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x80140000;
constexpr uint32_t counter_page = 0x800F0000;
constexpr int16_t frame_count = static_cast<int16_t>(gv_main + main_rec::frame_count - counter_page);
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t pair = 0x20;                         // scratch s16 x, y, z
constexpr int16_t spot = 0x40;                         // scratch s32 x, y, z
// gv_demo_sticks[i] and slot 0's stick byte j from 0x80140000, and slot 0's words from
// gv_pad_words.
constexpr int16_t demo(int i) { return static_cast<int16_t>(gv_demo_sticks + i - page); }
constexpr int16_t stick(int j) { return static_cast<int16_t>(gv_slots + slot_rec::stick + j - page); }
constexpr int16_t from_pads(uint32_t field) { return static_cast<int16_t>(gv_slots + field - gv_pad_words); }
constexpr int16_t stick_from_pads(int j) { return from_pads(slot_rec::stick + j); }
constexpr int16_t ship0 = static_cast<int16_t>(gv_player_models - page);
constexpr int16_t row_1 = 0x80, row_2 = 0x100, row_3 = 0x280, row_4 = 0x380, row_6 = 0x480, row_7 = 0x680;
constexpr int16_t marker_frame_1 = 0x3A0, marker_frame_2 = 0x460;
constexpr int16_t marker_x = 0x600;
constexpr int16_t unit = 0x1000;
constexpr int16_t goal_max = 127;
constexpr int16_t rate = 0x20;
constexpr int16_t dead_zone = 21;
constexpr uint32_t div106 = 0x4D4873ED;               // 2^37 / 106, rounded up
}  // namespace

// A clamp of G to -127..127 at B, after N instructions PRE of the same block: v0 the
// scratch, NEXT the instruction in the delay slot of its last branch (7 instructions besides
// PRE, in four blocks).
#define CLAMP(B, N, PRE, G, NEXT)                                      \
  BLOCK((B), (N) + 3)                                                  \
    PRE;                                                               \
    r.slti(v0, G, -goal_max);                                          \
    BEQ(v0, zero, (B) + 4 * (N) + 16, r.slti(v0, G, goal_max + 1));    \
  BLOCK((B) + 4 * (N) + 12, 1)                                         \
    r.li(G, -goal_max);                                                \
  BLOCK((B) + 4 * (N) + 16, 2)                                         \
    BNE(v0, zero, (B) + 4 * (N) + 28, NEXT);                           \
  BLOCK((B) + 4 * (N) + 24, 1)                                         \
    r.li(G, goal_max);

// The body "covers the blocks from 0x8013D638 on that its extra entries reach (all blocks of the
// routine except 0x8013D578, 0x8013D5C4, 0x8013D5D0, 0x8013D5D8, 0x8013D5E0, 0x8013D5E8, 0x8013D5F0,
// 0x8013D6B8, 0x8013D6E4, 0x8013D704 and 0x8013D714)".
PSX_BODY_ACCEPTS(8013D578, 8013D638, 8013D650, 8013D658, 8013D66C, 8013D674, 8013D684, 8013D68C, 8013D698, 8013D6A0, 8013D6A8,
                 8013D6B0, 8013D6C0, 8013D6D0, 8013D6DC, 8013D6EC, 8013D6FC, 8013D70C, 8013D71C, 8013D720,
                 8013D728, 8013D730, 8013D738, 8013D73C, 8013D748, 8013D74C, 8013D754, 8013D758, 8013D764,
                 8013D788, 8013D79C, 8013D7A0, 8013D7A8, 8013D7AC, 8013D7B8, 8013D7BC, 8013D7C4, 8013D7C8,
                 8013D7E0, 8013D804, 8013D838, 8013D840, 8013D844, 8013D854, 8013D858, 8013D880, 8013D888,
                 8013D88C)
PSX_ROUTINE(8013D578,
            8013D638, 8013D658, 8013D674, 8013D684, 8013D6B0, 8013D6C0, 8013D6D0, 8013D6DC, 8013D6EC,
            8013D6FC, 8013D70C, 8013D71C, 8013D728, 8013D764, 8013D788, 8013D7E0, 8013D804, 8013D838)
  BLOCK(0x8013D578, 19)
    r.addiu(sp, sp, -48);
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.move(s1, zero);                                 // all four goals 0
    r.move(s3, zero);
    r.move(s5, zero);
    r.move(s4, zero);
    r.lui(s0, hi(counter_page));
    r.lw(v1, frame_count, s0);                        // t
    r.lui(s6, hi(scratch));
    r.sltiu(v0, v1, row_1);
    BNE(v0, zero, 0x8013D714, r.lui(s2, hi(page)));
  // ---- the row of t ----
  BLOCK(0x8013D5C4, 3)
    r.sltiu(v0, v1, row_2);
    BNE(v0, zero, 0x8013D704, r.sltiu(v0, v1, row_3));
  BLOCK(0x8013D5D0, 2)
    BNE(v0, zero, 0x8013D6E4, r.sltiu(v0, v1, row_4));
  BLOCK(0x8013D5D8, 2)
    BNE(v0, zero, 0x8013D6B8, r.li(v0, marker_frame_1));
  BLOCK(0x8013D5E0, 2)
    BEQ(v1, v0, 0x8013D5F0, r.li(v0, marker_frame_2));
  BLOCK(0x8013D5E8, 2)
    BNE(v1, v0, 0x8013D638, r.nop());
  BLOCK(0x8013D5F0, 18)                               // a marker ahead of ship 0
    r.li(v0, marker_x);
    r.sw(v0, spot + 0, s6);
    r.li(v0, unit);
    r.sh(v0, pair + 0, s6);
    r.sh(zero, pair + 2, s6);
    r.sh(zero, pair + 4, s6);
    r.lui(v1, hi(gv_player_models));
    r.addiu(v1, v1, lo(gv_player_models));
    r.lw(v0, obj_rec::pos + 4, v1);
    r.lw(v1, obj_rec::pos + 8, v1);
    r.sw(v0, spot + 4, s6);
    r.sw(v1, spot + 8, s6);
    r.li(a0, 1);
    r.lui(a1, hi(scratch));
    r.ori(a1, a1, spot);
    r.lui(a2, hi(scratch));
    JAL(add_marker, r.ori(a2, a2, pair));
  BLOCK(0x8013D638, 6)                                // from 0x380 on
    r.lui(s0, hi(counter_page));
    r.lw(v1, frame_count, s0);
    r.nop();
    r.sltiu(v0, v1, row_6);
    BNE(v0, zero, 0x8013D6A8, r.nop());
  BLOCK(0x8013D650, 2)                                // 0x480 and up: cursor 0 first
    JAL(cursor_step, r.move(a0, zero));
  BLOCK(0x8013D658, 5)
    r.lw(v1, frame_count, s0);
    r.nop();
    r.sltiu(v0, v1, row_7);
    BEQ(v0, zero, 0x8013D728, r.nop());
  BLOCK(0x8013D66C, 2)
    JAL(res_sin, r.sll(a0, v1, 5));
  BLOCK(0x8013D674, 4)
    r.lw(a0, frame_count, s0);
    r.sra(s5, v0, 5);
    JAL(res_cos, r.sll(a0, a0, 5));
  BLOCK(0x8013D684, 2)
    J(0x8013D728, r.sra(s4, v0, 5));
  // The left x goal's two out-of-range tests, reached from 0x8013D728 with a1 = the goal.
  BLOCK(0x8013D68C, 3)
    r.slti(v0, s1, -goal_max);
    BNE(v0, zero, 0x8013D730, r.slti(v1, s1, goal_max + 1));
  BLOCK(0x8013D698, 2)
    BEQ(v1, zero, 0x8013D738, r.nop());
  BLOCK(0x8013D6A0, 2)
    J(0x8013D73C, r.nop());
  BLOCK(0x8013D6A8, 2)                                // 0x380..0x47F
    JAL(cursor_step, r.li(a0, cursor_marker));
  BLOCK(0x8013D6B0, 2)
    J(0x8013D728, r.nop());
  BLOCK(0x8013D6B8, 2)                                // 0x280..0x37F
    JAL(res_sin, r.sll(a0, v1, 5));
  BLOCK(0x8013D6C0, 4)
    r.lw(a0, frame_count, s0);
    r.sra(s5, v0, 5);
    JAL(res_cos, r.sll(a0, a0, 5));
  BLOCK(0x8013D6D0, 3)
    r.sra(s4, v0, 5);
    JAL(cursor_step, r.li(a0, cursor_right_stick));
  BLOCK(0x8013D6DC, 2)
    J(0x8013D728, r.nop());
  BLOCK(0x8013D6E4, 2)                                // 0x100..0x27F
    JAL(res_sin, r.sll(a0, v1, 5));
  BLOCK(0x8013D6EC, 4)
    r.lw(a0, frame_count, s0);
    r.sra(s1, v0, 5);
    JAL(res_cos, r.sll(a0, a0, 5));
  BLOCK(0x8013D6FC, 2)
    J(0x8013D720, r.sra(s3, v0, 5));
  BLOCK(0x8013D704, 2)                                // 0x80..0xFF
    JAL(res_sin, r.sll(a0, v1, 5));
  BLOCK(0x8013D70C, 2)
    J(0x8013D720, r.sra(s1, v0, 5));
  BLOCK(0x8013D714, 2)                                // below 0x80
    JAL(res_sin, r.sll(a0, v1, 5));
  BLOCK(0x8013D71C, 1)
    r.sra(s3, v0, 5);
  BLOCK(0x8013D720, 2)
    JAL(cursor_step, r.li(a0, cursor_left_stick));
  // ---- the goals clamped; the left x value eased ----
  BLOCK(0x8013D728, 2)
    J(0x8013D68C, r.move(a1, s1));
  BLOCK(0x8013D730, 2)
    J(0x8013D73C, r.li(a1, -goal_max));
  BLOCK(0x8013D738, 1)
    r.li(a1, goal_max);
  CLAMP(0x8013D73C, 0, (void)0, s3, r.li(a2, rate))
  BLOCK(0x8013D758, 3)
    r.lb(a0, demo(0), s2);
    JAL(res_approach_value, r.nop());
  BLOCK(0x8013D764, 9)                                // the left y value eased
    r.sb(v0, demo(0), s2);
    r.sb(v0, stick(2), s2);
    r.lb(a0, demo(1), s2);
    r.move(a1, s3);
    r.lui(s1, hi(page));
    r.lui(s0, hi(gv_pad_words));
    r.addiu(s0, s0, lo(gv_pad_words));
    JAL(res_approach_value, r.li(a2, rate));
  CLAMP(0x8013D788, 2,                                  // the right x value eased
        (r.sb(v0, demo(1), s1), r.sb(v0, stick_from_pads(3), s0)), s5, r.nop())
  CLAMP(0x8013D7AC, 0, (void)0, s4, r.nop())
  BLOCK(0x8013D7C8, 6)
    r.lui(s0, hi(page));
    r.lb(a0, demo(2), s1);
    r.nop();
    r.move(a1, s5);
    JAL(res_approach_value, r.li(a2, rate));
  BLOCK(0x8013D7E0, 9)                                // the right y value eased
    r.sb(v0, demo(2), s0);
    r.sb(v0, stick(0), s0);
    r.lb(a0, demo(3), s0);
    r.move(a1, s4);
    r.lui(s1, hi(page));
    r.lui(s2, hi(gv_pad_words));
    r.addiu(s2, s2, lo(gv_pad_words));
    JAL(res_approach_value, r.li(a2, rate));
  BLOCK(0x8013D804, 13)                               // the right pair's direction
    r.sb(v0, demo(3), s0);
    r.sb(v0, stick(1), s1);
    r.lb(v1, demo(2), s1);
    r.nop();
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 24);
    r.sh(v1, pair + 0, s6);
    r.sh(v0, pair + 2, s6);
    r.sh(zero, pair + 4, s6);
    r.lui(a0, hi(scratch));
    r.addiu(a1, s2, from_pads(slot_rec::aim_dir));
    JAL(res_normalize_vector, r.ori(a0, a0, pair));
  BLOCK(0x8013D838, 2)                                // and its deflection
    BGEZ(v0, 0x8013D844, r.move(v1, v0));
  BLOCK(0x8013D840, 1)
    r.addiu(v1, v0, 127);
  BLOCK(0x8013D844, 4)
    r.sra(v1, v1, 7);                                 // q
    r.slti(v0, v1, dead_zone);
    BNE(v0, zero, 0x8013D858, r.move(a0, zero));
  BLOCK(0x8013D854, 1)
    r.addiu(a0, v1, -dead_zone);                      // d
  BLOCK(0x8013D858, 10)
    r.sll(v0, a0, 7);                                 // d * 127
    r.subu(v0, v0, a0);
    r.lui(v1, static_cast<uint16_t>(div106 >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(div106));
    r.mult(v0, v1);                                   // / 106 (d * 127 is never negative)
    r.mfhi(v1);
    r.sra(v1, v1, 5);
    r.slti(v0, v1, goal_max + 1);
    BEQ(v0, zero, 0x8013D888, r.li(a0, goal_max));
  BLOCK(0x8013D880, 2)
    J(0x8013D88C, r.sh(v1, from_pads(slot_rec::aim_mag), s2));
  BLOCK(0x8013D888, 1)
    r.sh(a0, from_pads(slot_rec::aim_mag), s2);
  BLOCK(0x8013D88C, 10)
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
#undef CLAMP
