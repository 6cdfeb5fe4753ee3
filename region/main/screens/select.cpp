// The character selection screen: 0x8010CCDC loads v1 = n = (s16) gv_param30 and runs on into
// 0x8010CCE0, a0 = the character to preselect (s16), a1 = the header choice (u16, kept at
// sp+48), a2 = flags (bit 0 port 1's presses, bit 1 port 2's, bit 2 the value line allowed,
// bit 3 the header line). Returns v0 = gv_unlocked_chars[sel] (s16).
// prev(i) = (i + n - 1) mod n and next(i) = (i + n + 1) mod n, n read again from gv_param30
// each time, by the signed division.
// Set-up: sel := the first entry equal to the preselect (0 when none, or n < 1); ring, move
// := 0; for i = 0..3 the model buffer i (0x8015D7F8 + 10752 i) is noted at sp+16+4i and the
// preview of entry (n + sel + i - 1) mod n unpacked into buffer (ring + i) & 3 - unless the
// packed block's size word is above 10752, the buffer's size: such a block is left packed;
// every ordering table cleared; gv_buffer, gv_screen_counter, gv_frame_count := 0, gv_ot2d :=
// buffer 0's 2D table; the display cleared and switched on; the held words of both ports and
// gv_pad_held := all ones; wait for the GPU, then for a vertical blank.
// Each frame: the frame end (with 1: the sticks give direction bits), gv_ot3d_a cleared; the
// music rule; image 23 at (8, 12) into entry 13 and the backdrop; gv_frame_count and
// gv_screen_counter + 1; pressed := the presses of the enabled ports; the slide step (move
// counted away from 0; at +16 sel := prev(sel), ring - 1, at -16 sel := next(sel), ring + 1,
// move := 0); input while move is 0 or |move| >= 4: left gives dir 1, right -1 (right wins); a
// direction completes a slide under way at once, then move := dir and sound 1; the carousel
// (models k = 0, 1, 2 from buffer (ring + k) & 3 at x = off - 128, off, off + 128, and while
// |move| >= 4 model 3 at off -/+ 256, off = +/- gv_sel_slide_table[|move|]; each turned to
// 384 - 16 x and drawn into gv_ot3d_a); at |move| = 2 the entry coming in (sel -/+ 2) is
// unpacked into buffer (ring + 3) & 3 (the same size check); the name of the entry the slide
// goes to, at most 15 bytes, into gv_sel_name_text from halfword 3 and ended by 0xFFFF; the
// header line (flags bit 3); the name; the name's rectangle at sp+40 and its panel (style 15,
// entry 13); the arrows while bit 3 of gv_frame_count is set; the value line while L1 or R1
// is held on port 1 and flags bit 2 is set, for a value below 768 (s16): halfword 4 := '1' +
// (v >> 8), halfwords 6 and 7 := the two digits of v & 0xFF; gv_ot3d_a linked into entry 4
// with a drawing area (the environment's clip RECT at x 32, w 256) before it, the current
// buffer's environment packet into entry 5; a confirm in pressed leaves.
// Exit: wait for the GPU and a vertical blank; a slide under way completes its selection;
// sound 0.
// Frame 104 bytes: the model buffers' addresses at sp+16..+28, the angle vector at sp+32, the
// RECT at sp+40, the header choice at sp+48, the angle vector's address at sp+56, s0..s7 at
// sp+64..+92, fp at sp+96, ra at sp+100. s0 = sel, s1 = ring, s2 = move, s3 = pressed,
// s4 = flags, s5 = the preselect, then dir, s6 = off, s7 = a buffer's address, then x,
// fp = i, then gv_region_view_matrix.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/gte.h"
#include "guest/region/main.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screens.h"
#include "guest/region/system.h"
#include "menu_screen.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t ppt = gp_rel(gv_packet_ptr), ot2d = gp_rel(gv_ot2d), buffer = gp_rel(gv_buffer),
                  counter = gp_rel(gv_screen_counter), frame = gp_rel(gv_frame_count), ot3d = gp_rel(gv_ot3d_a),
                  count = gp_rel(gv_param30), held = gp_rel(gv_pad_held), held1 = gp_rel(gv_pad_held_port),
                  pressed1 = gp_rel(gv_pad_pressed_port);
constexpr int16_t bufs = 16, angles = 32, rect = 40, header = 48, angles_ptr = 56;
constexpr int16_t banner_x = 8, banner_y = 12, slide_end = 16, slide_still = 4, spacing = 128, far = 256;
constexpr int16_t model_y = 88, model_z = 2800, turn_base = 384, name_max = 15, panel_style = 15;
constexpr int16_t value_limit = 768;
constexpr uint32_t digit_magic = 0xCCCCCCCD;   // 2^35 / 10, rounded up
constexpr uint32_t search = 0x8010CD28, search_done = 0x8010CD64, preload = 0x8010CD78, preload_next = 0x8010CE64;
constexpr uint32_t frame_loop = 0x8010CEE4, after_music = 0x8010CF48;
constexpr uint32_t ports2 = 0x8010CF94, slide = 0x8010CFAC, slide_back = 0x8010D024, input = 0x8010D088;
constexpr uint32_t take = 0x8010D0AC, have_dir = 0x8010D0C4, to_next = 0x8010D12C, start = 0x8010D174;
constexpr uint32_t carousel = 0x8010D188, off_neg = 0x8010D1C8, have_off = 0x8010D1E8;
constexpr uint32_t reload = 0x8010D34C;
constexpr uint32_t reload_idx = 0x8010D378, name = 0x8010D41C, shown = 0x8010D49C, name_copy = 0x8010D4CC;
constexpr uint32_t name_end = 0x8010D4F8, value_line = 0x8010D5A8, links = 0x8010D64C;
}  // namespace

// v0 := the unpacked size's check for entry a0's packed block: a0 := gv_char_data +
// 4 (o / 4) with o the s32 offset of character c = gv_unlocked_chars[a0], v0 := size <= 10752
// (20 instructions; reads t0, v1).
#define PACKED_BLOCK_OF_ENTRY()                              \
    r.sll(v0, a0, 1);                                        \
    r.lui(v1, hi(gv_unlocked_chars));                             \
    r.addu(v1, v1, v0);                                      \
    r.lh(v0, lo(gv_unlocked_chars), v1);                          \
    r.nop();                                                 \
    r.sll(v0, v0, 2);                                        \
    r.lui(v1, hi(gv_char_data));                             \
    r.addu(v1, v1, v0);                                      \
    r.lw(v0, lo(gv_char_data), v1);                          \
    r.nop();                                                 \
    r.sra(t0, v0, 31);                                       \
    r.srl(t0, t0, 30);                                       \
    r.addu(v0, v0, t0);                                      \
    r.sra(v0, v0, 2);                                        \
    r.sll(v0, v0, 2);                                        \
    r.la(a0, gv_char_data);                                  \
    r.addu(a0, a0, v0);                                      \
    r.lw(v0, 0, a0);                                         \
    r.nop();                                                 \
    r.sltiu(v0, v0, sel_model_size + 1);

// a1 := the address of model buffer (ring + K) & 3, from the table at sp+16 (five).
#define BUFFER_AT_RING(K)                                    \
    r.addiu(v0, s1, K);                                      \
    r.andi(v0, v0, 3);                                       \
    r.sll(v0, v0, 2);                                        \
    r.addu(v0, sp, v0);                                      \
    r.lw(a1, bufs, v0);

// Model k turned for x in REG and handed to the rotation (the call's delay slot included).
#define MODEL_TURN(REG)                                      \
    r.sw(REG, matrix_rec::t + 0, fp);                        \
    r.sll(v0, REG, 4);                                       \
    r.li(v1, turn_base);                                     \
    r.subu(v0, v1, v0);                                      \
    r.sh(v0, angles + 2, sp);                                \
    r.lw(a0, angles_ptr, sp);                                \
    JAL(rg_rotation_xyz, r.move(a1, fp));

// The model in buffer v0 (0..3) drawn into gv_ot3d_a at depth offset 0 (seven instructions,
// the call's delay slot included).
#define MODEL_DRAW_AT()                                      \
    r.sll(v0, v0, 2);                                        \
    r.addu(v0, sp, v0);                                      \
    r.lw(a0, bufs, v0);                                      \
    r.lw(a2, ot3d, gp);                                      \
    r.move(a3, zero);                                        \
    JAL(rg_draw_sorted, r.move(a1, fp));

// s0 := the remainder left by the division in hi, as s16.
#define SEL_FROM_HI()                                        \
    r.mfhi(v0);                                              \
    r.sll(s0, v0, 16);                                       \
    r.sra(s0, s0, 16);

// s1 := ring + D, as s16.
#define RING_BY(D)                                           \
    r.addiu(v0, s1, D);                                      \
    r.sll(s1, v0, 16);                                       \
    r.sra(s1, s1, 16);

PSX_DECLARE(8010CCE0)

PSX_ROUTINE(8010CCDC)
  BLOCK(0x8010CCDC, 1)
    r.lh(v1, count, gp);
    FALLTHROUGH(8010CCE0);
PSX_END

PSX_ROUTINE(8010CCE0)
  BLOCK(0x8010CCE0, 18)
    r.addiu(sp, sp, -104);
    r.save(64, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.sll(s5, a0, 16);
    r.sra(s5, s5, 16);
    r.sh(a1, header, sp);
    r.move(s4, a2);
    r.move(s0, zero);
    BLEZ(v1, search_done, r.move(a0, zero));
  BLOCK(search, 7)                                     // the preselect's entry
    r.sll(v0, a0, 1);
    r.lui(v1, hi(gv_unlocked_chars));
    r.addu(v1, v1, v0);
    r.lh(v0, lo(gv_unlocked_chars), v1);
    r.nop();
    BEQ(v0, s5, 0x8010CD60, r.nop());
  BLOCK(0x8010CD44, 5)
    r.lh(v0, count, gp);
    r.addiu(a0, a0, 1);
    r.slt(v0, a0, v0);
    BNE(v0, zero, search, r.nop());
  BLOCK(0x8010CD58, 2)
    J(search_done, r.nop());
  BLOCK(0x8010CD60, 1)
    r.move(s0, a0);
  BLOCK(search_done, 5)
    r.move(s1, zero);
    r.move(s2, zero);
    r.move(fp, zero);
    r.la(s7, gv_sel_model_bufs);
  BLOCK(preload, 10)                                   // buffer i noted, entry sel + i - 1
    r.sll(v0, fp, 2);
    r.addu(v0, sp, v0);
    r.sw(s7, bufs, v0);
    r.lh(v1, count, gp);
    r.nop();
    r.addu(v0, v1, s0);
    r.addu(v0, v0, fp);
    r.addiu(a0, v0, -1);
    DIV_CHECKED(0x8010CD98, a0, v1)
  BLOCK(0x8010CDBC, 25)
    r.mfhi(a0);
    PACKED_BLOCK_OF_ENTRY()
    r.nop();
    BEQ(v0, zero, preload_next, r.nop());              // larger than a buffer: left packed
  BLOCK(0x8010CE20, 17)
    r.addu(v0, s1, fp);
    r.andi(v0, v0, 3);
    r.sll(v0, v0, 2);
    r.addu(v0, sp, v0);
    r.lw(a1, bufs, v0);
    PAD(10)
    JAL(rg_lz_unpack, r.nop());
  BLOCK(preload_next, 5)
    r.addiu(fp, fp, 1);
    r.addiu(s7, s7, static_cast<int16_t>(sel_model_size));
    r.slti(v0, fp, 4);
    BNE(v0, zero, preload, r.nop());
  BLOCK(0x8010CE78, 4)
    PAD(2)
    JAL(rg_ot_reset, r.nop());
  BLOCK(0x8010CE88, 8)
    r.sh(zero, buffer, gp);
    r.la(v0, region_screens::ot2d_first);
    r.sw(v0, ot2d, gp);
    r.sh(zero, counter, gp);
    r.sh(zero, frame, gp);
    JAL(rg_clear_display, r.nop());
  BLOCK(0x8010CEA8, 2)
    JAL(rg_gpu_blank, r.li(a0, 1));
  BLOCK(0x8010CEB0, 6)                                 // a button still down counts as held
    r.li(v0, -1);
    r.sw(v0, held, gp);
    r.sw(v0, held1 + 4, gp);
    r.sw(v0, held1, gp);
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010CEC8, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8010CED0, 5)
    r.addiu(v0, sp, angles);
    r.sw(v0, angles_ptr, sp);
    PAD(3)
  BLOCK(frame_loop, 2)
    JAL(rg_frame_end, r.li(a0, 1));
  BLOCK(0x8010CEEC, 3)
    r.lw(a0, ot3d, gp);
    JAL(rg_ot_clear, r.li(a1, 1024));
  MUSIC_RULE_TIGHT(0x8010CEF8)
  BLOCK(after_music, 7)                                // the banner and the backdrop
    r.lw(a0, ot2d, gp);
    r.li(a1, banner_x);
    r.li(a2, banner_y);
    r.li(a3, select_banner);
    r.addiu(a0, a0, ot2d_sprites);
    JAL(rg_sprite_draw, r.nop());
  BLOCK(0x8010CF64, 2)
    JAL(rg_backdrop_draw, r.nop());
  BLOCK(0x8010CF6C, 9)                                 // the counters; the enabled ports' presses
    r.lhu(v0, frame, gp);
    r.lhu(v1, counter, gp);
    r.addiu(v0, v0, 1);
    r.sh(v0, frame, gp);
    r.addiu(v1, v1, 1);
    r.sh(v1, counter, gp);
    r.andi(v0, s4, 1);
    BEQ(v0, zero, ports2, r.move(s3, zero));
  BLOCK(0x8010CF90, 1)
    r.lw(s3, pressed1, gp);
  BLOCK(ports2, 3)
    r.andi(v0, s4, 2);
    BEQ(v0, zero, slide, r.nop());
  BLOCK(0x8010CFA0, 3)
    r.lw(v0, pressed1 + 4, gp);
    r.nop();
    r.or_(s3, s3, v0);
  BLOCK(slide, 2)                                      // the slide step
    BEQ(s2, zero, input, r.nop());
  BLOCK(0x8010CFB4, 2)
    BLEZ(s2, slide_back, r.nop());
  BLOCK(0x8010CFBC, 6)
    r.addiu(s2, s2, 1);
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    r.li(v1, slide_end);
    BNE(v0, v1, input, r.nop());
  BLOCK(0x8010CFD4, 5)                                 // complete: sel := prev(sel)
    r.lh(v1, count, gp);
    r.addiu(a0, s0, -1);
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010CFE0, a0, v1)
  BLOCK(0x8010D004, 8)
    SEL_FROM_HI()
    RING_BY(-1)
    J(input, r.move(s2, zero));
  BLOCK(slide_back, 6)
    r.addiu(s2, s2, -1);
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    r.li(v1, -slide_end);
    BNE(v0, v1, input, r.nop());
  BLOCK(0x8010D03C, 5)                                 // complete: sel := next(sel)
    r.lh(v1, count, gp);
    r.addiu(a0, s0, 1);
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D048, a0, v1)
  BLOCK(0x8010D06C, 7)
    SEL_FROM_HI()
    RING_BY(1)
    r.move(s2, zero);
  BLOCK(input, 2)                                      // the buttons, unless the slide just began
    BEQ(s2, zero, take, r.nop());
  BLOCK(0x8010D090, 3)
    r.move(v0, s2);
    BGEZ(v0, 0x8010D0A0, r.nop());
  BLOCK(0x8010D09C, 1)
    r.negu(v0, v0);
  BLOCK(0x8010D0A0, 3)
    r.slti(v0, v0, slide_still);
    BNE(v0, zero, carousel, r.nop());
  BLOCK(take, 5)                                       // left 1, right -1
    r.andi(v0, s3, btn_left);
    r.sltu(s5, zero, v0);
    r.andi(v0, s3, btn_right);
    BEQ(v0, zero, have_dir, r.nop());
  BLOCK(0x8010D0C0, 1)
    r.li(s5, -1);
  BLOCK(have_dir, 2)
    BEQ(s5, zero, carousel, r.nop());
  BLOCK(0x8010D0CC, 2)                                 // a slide under way completes at once
    BEQ(s2, zero, start, r.nop());
  BLOCK(0x8010D0D4, 2)
    BLEZ(s2, to_next, r.nop());
  BLOCK(0x8010D0DC, 5)
    r.lh(v1, count, gp);
    r.addiu(a0, s0, -1);
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D0E8, a0, v1)
  BLOCK(0x8010D10C, 8)
    SEL_FROM_HI()
    RING_BY(-1)
    J(start, r.nop());
  BLOCK(to_next, 5)
    r.lh(v1, count, gp);
    r.addiu(a0, s0, 1);
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D138, a0, v1)
  BLOCK(0x8010D15C, 6)
    SEL_FROM_HI()
    RING_BY(1)
  BLOCK(start, 5)                                      // the new slide
    r.move(s2, s5);
    PAD(2)
    JAL(rg_sound_play, r.li(a0, 1));
  BLOCK(carousel, 10)                                  // the models' angles and place, off
    r.sh(zero, angles + 0, sp);
    r.sh(zero, angles + 4, sp);
    r.la(fp, gv_region_view_matrix);
    r.li(v0, model_y);
    r.sw(v0, matrix_rec::t + 4, fp);
    r.li(v0, model_z);
    r.sw(v0, matrix_rec::t + 8, fp);
    BLTZ(s2, off_neg, r.sll(v0, s2, 1));
  BLOCK(0x8010D1B0, 6)
    r.la(v1, gv_sel_slide_table);
    r.addu(v1, v1, v0);
    r.lhu(s6, 0, v1);
    J(have_off, r.nop());
  BLOCK(off_neg, 8)
    r.negu(v0, s2);
    r.sll(v0, v0, 1);
    r.la(v1, gv_sel_slide_table);
    r.addu(v1, v1, v0);
    r.lhu(v0, 0, v1);
    r.nop();
    r.negu(s6, v0);
  BLOCK(have_off, 13)                                  // model 0 at off - 128
    r.sll(s6, s6, 16);
    r.sra(s6, s6, 16);
    r.addiu(s7, s6, -spacing);
    PAD(2)
    MODEL_TURN(s7)
  BLOCK(0x8010D21C, 8)
    r.andi(v0, s1, 3);
    MODEL_DRAW_AT()
  BLOCK(0x8010D23C, 8)                                 // model 1 at off
    MODEL_TURN(s6)
  BLOCK(0x8010D25C, 11)
    PAD(2)
    r.addiu(v0, s1, 1);
    r.andi(v0, v0, 3);
    MODEL_DRAW_AT()
  BLOCK(0x8010D288, 9)                                 // model 2 at off + 128
    r.addiu(s7, s6, spacing);
    MODEL_TURN(s7)
  BLOCK(0x8010D2AC, 9)
    r.addiu(v0, s1, 2);
    r.andi(v0, v0, 3);
    MODEL_DRAW_AT()
  BLOCK(0x8010D2D0, 3)                                 // model 3 while |move| >= 4
    r.move(v0, s2);
    BGEZ(v0, 0x8010D2E0, r.nop());
  BLOCK(0x8010D2DC, 1)
    r.negu(v0, v0);
  BLOCK(0x8010D2E0, 3)
    r.slti(v0, v0, slide_still);
    BNE(v0, zero, reload, r.nop());
  BLOCK(0x8010D2EC, 2)
    BLEZ(s2, 0x8010D2FC, r.nop());
  BLOCK(0x8010D2F4, 2)                                 // sliding to the previous entry: at the left
    J(0x8010D300, r.addiu(s7, s6, -far));
  BLOCK(0x8010D2FC, 1)
    r.addiu(s7, s6, far);
  BLOCK(0x8010D300, 8)
    MODEL_TURN(s7)
  BLOCK(0x8010D320, 11)
    PAD(2)
    r.addiu(v0, s1, 3);
    r.andi(v0, v0, 3);
    MODEL_DRAW_AT()
  BLOCK(reload, 5)                                     // at |move| = 2 the incoming model
    r.move(v0, s2);
    r.lh(v1, count, gp);
    r.li(a1, 2);
    BEQ(v0, a1, 0x8010D374, r.nop());
  BLOCK(0x8010D360, 3)
    r.li(a1, -2);
    BNE(v0, a1, name, r.addiu(a0, s0, 2));
  BLOCK(0x8010D36C, 2)
    J(reload_idx, r.nop());
  BLOCK(0x8010D374, 1)
    r.addiu(a0, s0, -2);
  BLOCK(reload_idx, 3)
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D37C, a0, v1)
  BLOCK(0x8010D3A0, 24)
    r.mfhi(a0);
    PACKED_BLOCK_OF_ENTRY()
    BEQ(v0, zero, name, r.nop());                      // larger than a buffer: left packed
  BLOCK(0x8010D400, 7)
    BUFFER_AT_RING(3)
    JAL(rg_lz_unpack, r.nop());
  BLOCK(name, 2)                                       // the entry the slide goes to
    BEQ(s2, zero, shown, r.move(a0, s0));
  BLOCK(0x8010D424, 2)
    BLEZ(s2, 0x8010D468, r.nop());
  BLOCK(0x8010D42C, 5)
    r.lh(v1, count, gp);
    r.addiu(a0, s0, -1);
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D438, a0, v1)
  BLOCK(0x8010D45C, 3)
    r.mfhi(a0);
    J(shown, r.nop());
  BLOCK(0x8010D468, 5)
    r.lh(v1, count, gp);
    r.addiu(a0, s0, 1);
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D474, a0, v1)
  BLOCK(0x8010D498, 1)
    r.mfhi(a0);
  BLOCK(shown, 12)                                     // its name, at most 15 bytes
    r.sll(v0, a0, 1);
    r.lui(v1, hi(gv_unlocked_chars));
    r.addu(v1, v1, v0);
    r.lh(v0, lo(gv_unlocked_chars), v1);
    r.nop();
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_label_table));
    r.addu(v1, v1, v0);
    r.lw(a1, lo(gv_label_table), v1);
    r.move(a2, zero);
    r.la(a3, gv_sel_name_text + 6);
  BLOCK(name_copy, 5)
    r.lbu(v0, 0, a1);
    r.nop();
    r.sh(v0, 0, a3);
    BEQ(v0, zero, name_end, r.nop());
  BLOCK(0x8010D4E0, 6)
    r.addiu(a2, a2, 1);
    r.addiu(a1, a1, 1);
    r.addiu(a3, a3, 2);
    r.slti(v0, a2, name_max);
    BNE(v0, zero, name_copy, r.nop());
  BLOCK(name_end, 2)
    r.li(v0, -1);
    r.sh(v0, 0, a3);
  BLOCK(0x8010D500, 3)                                 // the header line (flags bit 3)
    r.andi(v0, s4, 8);
    BEQ(v0, zero, 0x8010D554, r.nop());
  BLOCK(0x8010D50C, 4)
    r.lhu(v0, header, sp);
    r.nop();
    BEQ(v0, zero, 0x8010D524, r.lui(a0, hi(gv_sel_header_text_p1)));
  BLOCK(0x8010D51C, 2)
    J(0x8010D528, r.addiu(a0, a0, lo(gv_sel_header_text_p2)));
  BLOCK(0x8010D524, 1)
    r.addiu(a0, a0, lo(gv_sel_header_text_p1));
  BLOCK(0x8010D528, 11)
    PAD(9)
    JAL(rg_text_print, r.nop());
  BLOCK(0x8010D554, 3)                                 // the name in its panel, the arrows
    r.lui(a0, hi(gv_sel_name_text));
    JAL(rg_text_print, r.addiu(a0, a0, lo(gv_sel_name_text)));
  BLOCK(0x8010D560, 4)
    r.lui(a0, hi(gv_sel_name_text));
    r.addiu(a0, a0, lo(gv_sel_name_text));
    JAL(rg_text_rect, r.addiu(a1, sp, rect));
  BLOCK(0x8010D570, 5)
    r.lw(a1, ot2d, gp);
    r.addiu(a0, sp, rect);
    r.li(a2, panel_style);
    JAL(rg_panel_draw, r.addiu(a1, a1, ot2d_sprites));
  BLOCK(0x8010D584, 5)
    r.lhu(v0, frame, gp);
    r.addiu(a0, sp, rect);
    r.andi(v0, v0, 8);
    BEQ(v0, zero, value_line, r.li(a2, 3));
  BLOCK(0x8010D598, 4)
    r.lw(a1, ot2d, gp);
    r.nop();
    JAL(rg_arrows_draw, r.addiu(a1, a1, ot2d_sprites));
  BLOCK(value_line, 5)                                 // L1 or R1 held on port 1, flags bit 2
    r.lw(v0, held1, gp);
    r.nop();
    r.andi(v0, v0, pad_shoulders);
    BEQ(v0, zero, links, r.nop());
  BLOCK(0x8010D5BC, 3)
    r.andi(v0, s4, 4);
    BEQ(v0, zero, links, r.nop());
  BLOCK(0x8010D5C8, 10)
    r.sll(v0, s0, 1);
    r.lui(v1, hi(gv_best_ko));
    r.addu(v1, v1, v0);
    r.lhu(v0, lo(gv_best_ko), v1);
    r.nop();
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 16);
    r.slti(a0, v1, value_limit);
    BEQ(a0, zero, links, r.nop());
  BLOCK(0x8010D5F0, 23)
    r.la(a1, gv_sel_value_text);
    r.sra(v1, v1, 8);
    r.addiu(v1, v1, '1');
    r.sh(v1, 8, a1);
    r.andi(v0, v0, 0xFF);
    r.lui(v1, digit_magic >> 16);
    r.ori(v1, v1, digit_magic & 0xFFFF);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.srl(v1, v1, 3);
    r.sll(a0, v1, 2);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 1);
    r.subu(a0, v0, a0);
    r.addiu(v1, v1, '0');
    r.sh(v1, 12, a1);
    r.addiu(a0, a0, '0');
    r.sh(a0, 14, a1);
    r.move(a0, a1);
    r.nop();
    JAL(rg_text_print, r.nop());
  BLOCK(links, 5)                                      // the 3D pass inside x 32..287
    LINK_3D_TABLE()
  BLOCK(0x8010D660, 24)
    CLIP_RECT_AT(rect)
    PAD(3)
    JAL(rg_area_packet, r.addiu(a1, sp, rect));
  BLOCK(0x8010D6C0, 4)
    LINK_AREA_PACKET()
  BLOCK(0x8010D6D0, 11)                                // the environment restored after it
    LINK_ENV_PACKET()
  BLOCK(0x8010D6FC, 3)                                 // only a confirm ends the screen
    r.andi(v0, s3, btn_confirm);
    BEQ(v0, zero, frame_loop, r.nop());
  BLOCK(0x8010D708, 2)
    JAL(rg_gpu_sync, r.move(a0, zero));
  BLOCK(0x8010D710, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x8010D718, 2)                                 // a slide under way completes
    BEQ(s2, zero, 0x8010D760, r.lh(v1, count, gp));
  BLOCK(0x8010D720, 2)
    BGTZ(s2, 0x8010D72C, r.addiu(a0, s0, -1));
  BLOCK(0x8010D728, 1)
    r.addiu(a0, s0, 1);
  BLOCK(0x8010D72C, 3)
    r.addu(a0, a0, v1);
    DIV_CHECKED(0x8010D730, a0, v1)
  BLOCK(0x8010D754, 3)
    SEL_FROM_HI()
  BLOCK(0x8010D760, 12)
    PAD(10)
    JAL(rg_sound_play, r.move(a0, zero));
  BLOCK(0x8010D790, 16)
    r.sll(v0, s0, 1);
    r.lui(v1, hi(gv_unlocked_chars));
    r.addu(v1, v1, v0);
    r.lh(v0, lo(gv_unlocked_chars), v1);
    r.restore(64, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END
