// The intermission screen's per-frame update (guest 0x80136954), called by the root once a
// frame, and the cue-table routine (0x801383B8). The update runs the phase machine on
// gv_inter_phase and returns 0 on every path; any phase but 0..3 returns at once.
//
// Phase 0: while gv_inter_load_pending is set, poll the root's file load; a negative
// answer starts the audio and clears the flag. gv_inter_wait rises by 2 a frame (16 bits,
// compared as s16); once it is above 120 and the load is over, it is cleared and the scene
// is built from the data file at gv_inter_data (0x80154000), in the same frame:
//   res_reset_scene(0); main_rec.model_table, .instance_defs and .instance_count from the
//   header; gv_scene_models := res_alloc(count x 32); every instance entry gets its
//   position, is bound to its model (res_bind_instance_model), gets word +0x1C and has
//   bits 13..15 of its bound word cleared, state +0x16 0xFFFF. A count of 32768 or more
//   would never end the loop, whose counter is 16 bits wide, and would write in front of
//   the table; the loop then sets up no instance (res_alloc is still called).
//   Model slots 0 and 1 are bound to their data (res_bind_model_data), get the animation
//   data past their table, the table itself, and frame, animation, follow-on and flags 0.
//   Then the cue table (0x801383B8), the variant's script (gv_inter_script_v7 for
//   variant 7, else gv_inter_script), one script step, the camera, the scene models and
//   the model slots; phase 1, transition step and timer 0, sound 172.
// Phase 1: the opening transition: the held picture (VRAM rows 0..255, or 256..511 when
//   inter_rec.held_buf is non-zero) as two textured quads, the right half linked first,
//   at the head of ordering-table entry 4095; the timer counts up and past 10 sets
//   trans_step 2 for the root.
// Phase 2: script step, camera, scene models, model slots, scan-line overlay; a new press
//   of 0x0860 (input_rec.held & input_rec.edge) or the script resting on its end marker
//   0x3FC0 plays sound 173 and starts phase 3 (step 0, timer 10).
// Phase 3: the closing transition: both quads and four black bars around them; the timer
//   counts down and below 0 sets trans_step 2.
// Transition geometry with c = trans_timer: c <= 5: half width 192c/5 (truncated), half
// height 2; else half width 192, half height 30(c - 5), at most 128.
//
// Frame: 56 bytes, s0..s5 at sp+24..44, ra at sp+48. Phase 0 loads s0 = &gv_inter_load_pending,
// s1 = &gv_inter_wait, s2 = &gv_scene_models, s3 = &main_rec.model_table and
// s4 = gv_inter_data; from the set-up on, s0 counts the instances and then the slots,
// s1 holds the bounded instance count and s5 the entry or slot being set up, so that
// they survive the resident calls. The transitions call nothing and use t0..t9, a2, a3.
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t script_step = 0x801374D0;
constexpr uint32_t camera = 0x80136000;
constexpr uint32_t model_pass = 0x80137DF0;
constexpr uint32_t scan_overlay = 0x80138490;
constexpr uint32_t cue_setup = 0x801383B8;

constexpr uint32_t model_table = gv_main + main_rec::model_table;
constexpr int16_t defs_off = main_rec::instance_defs - main_rec::model_table;
constexpr int16_t count_off = main_rec::instance_count - main_rec::model_table;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_last0 = gv_main + main_rec::buf + frame_buf_rec::ot_last;
constexpr uint32_t input_held = gv_input + input_rec::held;
constexpr uint32_t input_edge = gv_input + input_rec::edge;
static_assert(hi(input_held) == hi(input_edge) && hi(packet_ptr) == hi(buf_index));

// inter_rec fields and the phase, from the page 0x80140000.
constexpr uint32_t page = 0x80140000;
constexpr int16_t P(uint32_t a) { return static_cast<int16_t>(a - page); }
constexpr int16_t phase = P(gv_inter_phase);
constexpr int16_t script_ptr = P(inter_rec_addr + inter_rec::script_ptr);
constexpr int16_t trans_step = P(inter_rec_addr + inter_rec::trans_step);
constexpr int16_t trans_timer = P(inter_rec_addr + inter_rec::trans_timer);
constexpr int16_t held_buf = P(inter_rec_addr + inter_rec::held_buf);
constexpr int16_t variant = P(inter_rec_addr + inter_rec::variant);
static_assert(hi(gv_inter_phase) == hi(page) && hi(inter_rec_addr + inter_rec::clock) == hi(page) &&
              hi(inter_models) == hi(page));

constexpr uint32_t eye = inter_rec_addr + inter_rec::eye;
constexpr uint32_t look_at = inter_rec_addr + inter_rec::look_at;
constexpr int16_t M(uint32_t field) { return static_cast<int16_t>(field); }

constexpr uint32_t RET = 0x801371EC;      // v0 := 0, then the epilogue
constexpr uint32_t EPI = 0x801371F0;
constexpr uint32_t PH1 = 0x80136CD4;
constexpr uint32_t PH2 = 0x80136EA4;
constexpr uint32_t PH23 = 0x80136CB8;
constexpr uint32_t PH3 = 0x80136F3C;
constexpr uint32_t COUNT = 0x801369E8;
constexpr uint32_t INST_LOOP = 0x80136A98;
constexpr uint32_t INST_TEST = 0x80136B80;
constexpr uint32_t SLOT_LOOP = 0x80136B90;
constexpr uint32_t SOUND_END = 0x80136F18;

constexpr uint32_t quad_cmd = 0x2D;       // textured four-point polygon, opaque, not tinted
constexpr uint32_t rect_cmd = 0x60;       // flat rectangle
constexpr uint32_t tpage_rows0 = 0x180;   // texture page of the left half, VRAM rows 0..255
constexpr uint32_t tpage_rows256 = 0x190;
}  // namespace

// The transition packets, built at t8 and linked at the head of the entry whose address is
// in t9; t8 moves on by 40 after each. Vertices: t3 top y, t4 bottom y.
// A quad from x XL to x XR showing the texture page in TP.
#define UPD_QUAD(XL, XR, TP)                              \
    r.li(v0, 9);                                          \
    r.sb(v0, 3, t8);                                      \
    r.li(v0, quad_cmd);                                   \
    r.sb(v0, 7, t8);                                      \
    r.sh(XL, 8, t8);                                      \
    r.sh(t3, 10, t8);                                     \
    r.sh(zero, 12, t8);                                   \
    r.sh(XR, 16, t8);                                     \
    r.sh(t3, 18, t8);                                     \
    r.li(v0, 0xC0);                                       \
    r.sb(v0, 20, t8);                                     \
    r.sb(zero, 21, t8);                                   \
    r.sh(TP, 22, t8);                                     \
    r.sh(XL, 24, t8);                                     \
    r.sh(t4, 26, t8);                                     \
    r.sb(zero, 28, t8);                                   \
    r.li(v1, 0xFF);                                       \
    r.sb(v1, 29, t8);                                     \
    r.sh(XR, 32, t8);                                     \
    r.sh(t4, 34, t8);                                     \
    r.sb(v0, 36, t8);                                     \
    r.sb(v1, 37, t8);                                     \
    UPD_LINK
// The packet's tag takes the entry's link, the entry's link becomes the packet.
#define UPD_LINK                                          \
    r.lwl(a0, 2, t9);                                     \
    r.swl(a0, 2, t8);                                     \
    r.sll(v0, t8, 8);                                     \
    r.swl(v0, 2, t9);                                     \
    r.addiu(t8, t8, 40);
// A black rectangle at X, Y of W x H.
#define UPD_BAR(X, Y, W, H)                               \
    r.li(v0, 3);                                          \
    r.sb(v0, 3, t8);                                      \
    r.sw(zero, 4, t8);                                    \
    r.li(v0, rect_cmd);                                   \
    r.sb(v0, 7, t8);                                      \
    r.sh(X, 8, t8);                                       \
    r.sh(Y, 10, t8);                                      \
    r.sh(W, 12, t8);                                      \
    r.sh(H, 14, t8);                                      \
    UPD_LINK
// One step of the scene, four blocks from B: a script step, the camera from the eye and the
// target, the scene models, the model slots.
#define UPD_SCENE_STEP(B)                                 \
  BLOCK((B), 2)                                           \
    JAL(script_step, r.nop());                            \
  BLOCK((B) + 0x08, 5)                                    \
    r.lui(a0, hi(eye));                                   \
    r.addiu(a0, a0, lo(eye));                             \
    r.lui(a1, hi(look_at));                               \
    JAL(camera, r.addiu(a1, a1, lo(look_at)));            \
  BLOCK((B) + 0x1C, 2)                                    \
    JAL(res_process_scene_models, r.nop());               \
  BLOCK((B) + 0x24, 3)                                    \
    r.lui(a0, hi(inter_models));                          \
    JAL(model_pass, r.addiu(a0, a0, lo(inter_models)));
// The transition's geometry and registers: t0 = 0x80140000, t1 = half width w,
// t2 = half height h, t3 = 128 - h, t4 = 128 + h, t5 = 192 - w, t6 = 192 + w,
// t7 = texture page of the left half, t8 = packet cursor, t9 = entry 4095 of the table
// being built, a2 = 192, a3 = the page of main_rec.packet_ptr. B is the first block's address.
#define UPD_GEOMETRY(B)                                   \
  BLOCK((B), 6)                                           \
    r.lui(t0, hi(page));                                  \
    r.lh(v1, trans_timer, t0);                            \
    r.nop();                                              \
    r.slti(v0, v1, 6);                                    \
    BEQ(v0, zero, (B) + 0x48, r.sll(v0, v1, 6));          \
  BLOCK((B) + 0x18, 12)                  /* c <= 5 */     \
    r.sll(a0, v1, 7);                                     \
    r.addu(v0, v0, a0);                  /* 192c */       \
    r.lui(at, 0x6666);                                    \
    r.ori(at, at, 0x6667);                                \
    r.mult(v0, at);                                       \
    r.sra(v0, v0, 31);                                    \
    r.mfhi(a0);                                           \
    r.sra(a0, a0, 1);                                     \
    r.subu(t1, a0, v0);                  /* / 5 */        \
    r.li(t2, 2);                                          \
    J((B) + 0x6C, r.nop());                               \
  BLOCK((B) + 0x48, 8)                   /* c above 5 */  \
    r.li(t1, 192);                                        \
    r.addiu(v0, v1, -5);                                  \
    r.sll(a0, v0, 4);                                     \
    r.subu(a0, a0, v0);                                   \
    r.sll(t2, a0, 1);                    /* 30(c - 5) */  \
    r.slti(v0, t2, 129);                                  \
    BNE(v0, zero, (B) + 0x6C, r.nop());                   \
  BLOCK((B) + 0x68, 1)                                    \
    r.li(t2, 128);                                        \
  BLOCK((B) + 0x6C, 20)                                   \
    r.li(v0, 128);                                        \
    r.subu(t3, v0, t2);                                   \
    r.addu(t4, v0, t2);                                   \
    r.li(a2, 192);                                        \
    r.subu(t5, a2, t1);                                   \
    r.addu(t6, a2, t1);                                   \
    r.lui(a3, hi(packet_ptr));                            \
    r.lw(a0, lo(buf_index), a3);                          \
    r.lw(t8, lo(packet_ptr), a3);                         \
    FB_TIMES_BUF(v0, a0);                                 \
    r.la(t9, ot_last0);                                   \
    r.addu(t9, t9, v0);                                   \
    r.lh(v0, held_buf, t0);                               \
    BEQ(v0, zero, (B) + 0xC0, r.li(t7, tpage_rows0));     \
  BLOCK((B) + 0xBC, 1)                                    \
    r.li(t7, tpage_rows256);

PSX_ROUTINE(80136954,
            801369D4, 801369E4, 80136A30, 80136A8C, 80136B38, 80136BD0, 80136C3C, 80136C6C,
            80136C80, 80136C88, 80136C94, 80136CB0, 80136EAC, 80136EC0, 80136EC8, 80136ED4,
            80136EDC, 80136F20)
  BLOCK(0x80136954, 13)
    r.addiu(sp, sp, -56);
    r.save(24, s0, s1, s2, s3, s4, s5, ra);
    r.lui(v1, hi(page));
    r.lh(v1, phase, v1);
    r.li(v0, inter_phase_opening);
    BEQ(v1, v0, PH1, r.slti(v0, v1, 2));
  BLOCK(0x80136988, 2)
    BEQ(v0, zero, PH23, r.nop());
  BLOCK(0x80136990, 2)
    BNE(v1, zero, RET, r.nop());              // negative: nothing to do

  // ---- phase 0: wait for the data file and the minimum time ----
  BLOCK(0x80136998, 13)
    r.la(s0, gv_inter_load_pending);
    r.lh(v0, 0, s0);
    r.la(s1, gv_inter_wait);
    r.la(s2, gv_scene_models);
    r.la(s3, model_table);
    r.la(s4, gv_inter_data);
    BEQ(v0, zero, COUNT, r.nop());
  BLOCK(0x801369CC, 2)
    JAL(res_poll_file_load, r.nop());
  BLOCK(0x801369D4, 2)                        // negative: the load is over
    BGEZ(v0, COUNT, r.nop());
  BLOCK(0x801369DC, 2)
    JAL(res_audio_init, r.nop());
  BLOCK(0x801369E4, 1)
    r.sh(zero, 0, s0);
  BLOCK(0x801369E8, 10)
    r.lhu(v0, 0, s1);
    r.nop();
    r.addiu(v0, v0, 2);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, 0, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 121);
    BNE(v0, zero, RET, r.nop());
  BLOCK(0x80136A10, 4)
    r.lh(v0, 0, s0);
    r.nop();
    BNE(v0, zero, RET, r.nop());              // still loading
  BLOCK(0x80136A20, 4)                        // the set-up runs in this frame
    r.sh(zero, 0, s1);
    r.move(s5, zero);
    JAL(res_reset_scene, r.move(a0, zero));

  // ---- set-up: the scene's instances (s0 = i, s1 = count, s5 = entry E) ----
  BLOCK(0x80136A30, 23)
    r.lhu(v0, inter_data_rec::model_table, s4);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s4);
    r.sw(v0, 0, s3);                          // main_rec.model_table
    r.lhu(v0, inter_data_rec::instances, s4);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v1, v0, s4);                       // L: count, then the definitions
    r.addiu(v0, v1, 4);
    r.sw(v0, defs_off, s3);                   // main_rec.instance_defs
    r.lw(v0, 0, v1);
    r.nop();
    r.sw(v0, count_off, s3);                  // main_rec.instance_count
    r.lw(v0, count_off, s3);
    r.nop();
    r.srl(v1, v0, 15);                        // a count of 32768 or more sets up none:
    r.sltiu(v1, v1, 1);                       // the 16-bit counter would never reach it
    r.subu(v1, zero, v1);
    r.and_(s1, v0, v1);
    r.move(s0, zero);
    JAL(res_alloc, r.sll(a0, v0, 5));
  BLOCK(0x80136A8C, 3)
    r.sw(v0, 0, s2);                          // gv_scene_models
    J(INST_TEST, r.nop());
  BLOCK(0x80136A98, 40)                       // instance i: E = table + 32 i, R = defs + 12 i
    r.lw(v0, 0, s2);
    r.sll(v1, s0, 5);
    r.addu(s5, v0, v1);
    r.lw(v0, defs_off, s3);
    r.sll(v1, s0, 1);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v0, v1);
    r.lhu(v0, scene_instance_def::x, v1);
    r.nop();
    r.sh(v0, scene_model_entry::x, s5);
    r.lhu(v0, scene_instance_def::z, v1);
    r.nop();
    r.sh(v0, scene_model_entry::z, s5);
    r.sh(zero, scene_model_entry::state, s5);
    r.lw(v0, defs_off, s3);
    r.sll(v1, s0, 1);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v0, v1);
    r.lhu(v0, scene_instance_def::y, v1);
    r.nop();
    r.sh(v0, scene_model_entry::y, s5);
    r.lw(v0, defs_off, s3);
    r.sll(v1, s0, 1);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v0, v1);
    r.lw(a1, 0, s3);                          // T: the model table
    r.lhu(v0, scene_instance_def::model, v1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a1);
    r.lhu(v0, 4, v0);                         // the model's data, in words from T
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, a1, v0);
    r.move(a0, s5);
    JAL(res_bind_instance_model, r.nop());
  BLOCK(0x80136B38, 18)                       // word +0x1C, the bound word, the state
    r.lw(v0, defs_off, s3);
    r.sll(v1, s0, 1);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v0, v1);
    r.lhu(v0, scene_instance_def::word_1c, v1);
    r.lw(v1, scene_model_entry::bound, s5);
    r.sw(v0, scene_model_entry::word_1c, s5);
    r.lw(v0, 0, v1);
    r.lui(a0, 0xFFFF);
    r.ori(a0, a0, 0x1FFF);
    r.and_(v0, v0, a0);                       // bits 13..15 cleared
    r.sw(v0, 0, v1);
    r.ori(v0, zero, 0xFFFF);
    r.sh(v0, scene_model_entry::state, s5);
    r.addiu(v0, s0, 1);
    r.sll(v0, v0, 16);
    r.sra(s0, v0, 16);                        // i + 1, a 16-bit counter
  BLOCK(0x80136B80, 3)
    r.slt(v0, s0, s1);
    BNE(v0, zero, INST_LOOP, r.nop());

  // ---- set-up: model slots 0 and 1 (s0 = j, s5 = the slot) ----
  BLOCK(0x80136B8C, 1)
    r.move(s0, zero);
  BLOCK(0x80136B90, 16)                       // slot j: S = inter_models + 136 j
    r.sll(v0, s0, 4);
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(inter_models));
    r.addiu(v1, v1, lo(inter_models));
    r.addu(s5, v0, v1);
    r.lui(v1, hi(gv_inter_data));
    r.addiu(v1, v1, lo(gv_inter_data));
    r.sll(v0, s0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, inter_data_rec::model_data_0, v0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, v0, v1);
    JAL(res_bind_model_data, r.move(a0, s5));
  BLOCK(0x80136BD0, 20)                       // the slot's animation block A
    r.sll(v0, s0, 2);
    r.addu(v0, v0, s4);
    r.lhu(v0, inter_data_rec::anim_block_0, v0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v1, v0, s4);
    r.lw(v0, 0, v1);                          // its entry count
    r.addiu(a0, v1, 4);                       // the animation table
    r.sll(v0, v0, 2);
    r.addu(v0, a0, v0);
    r.sw(v0, M(inter_model_rec::model_data), s5);   // the animation data past the table
    r.sh(zero, M(inter_model_rec::frame), s5);
    r.sh(zero, M(inter_model_rec::anim), s5);
    r.sh(zero, M(inter_model_rec::next_anim), s5);
    r.sh(zero, M(inter_model_rec::flags), s5);     // not shown until the script says so
    r.sw(a0, M(inter_model_rec::anim_table), s5);
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, 2);
    BNE(v0, zero, SLOT_LOOP, r.nop());
  BLOCK(0x80136C20, 7)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(cue_setup, r.nop());
  BLOCK(0x80136C3C, 5)                        // the variant's script
    r.lui(v1, hi(page));
    r.lw(v1, variant, v1);
    r.li(v0, 7);
    BNE(v1, v0, 0x80136C5C, r.lui(a0, hi(page)));
  BLOCK(0x80136C50, 3)
    r.addiu(v0, a0, lo(gv_inter_script_v7));
    J(0x80136C64, r.sw(v0, script_ptr, a0));
  BLOCK(0x80136C5C, 2)
    r.addiu(v0, a0, lo(gv_inter_script));
    r.sw(v0, script_ptr, a0);
  UPD_SCENE_STEP(0x80136C64)
  BLOCK(0x80136C94, 7)                        // opening transition next, sound 172
    r.lui(v1, hi(page));
    r.li(v0, inter_phase_opening);
    r.sh(v0, phase, v1);
    r.sh(zero, trans_step, v1);
    r.sh(zero, trans_timer, v1);
    JAL(res_play_sound, r.li(a0, 0xAC));
  BLOCK(0x80136CB0, 2)
    J(EPI, r.move(v0, zero));

  BLOCK(0x80136CB8, 3)                        // phase 2 or 3
    r.li(v0, inter_phase_running);
    BEQ(v1, v0, PH2, r.li(v0, inter_phase_closing));
  BLOCK(0x80136CC4, 2)
    BEQ(v1, v0, PH3, r.nop());
  BLOCK(0x80136CCC, 2)
    J(RET, r.nop());

  // ---- phase 1: the opening transition ----
  UPD_GEOMETRY(0x80136CD4)
  BLOCK(0x80136D94, 65)
    r.addiu(a1, t7, 3);                       // the right half's texture page
    UPD_QUAD(a2, t6, a1)
    UPD_QUAD(t5, a2, t7)
    r.sw(t8, lo(packet_ptr), a3);
    r.lhu(v0, trans_timer, t0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, trans_timer, t0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 11);
    BNE(v0, zero, RET, r.nop());
  BLOCK(0x80136E98, 3)                        // past 10: the root may end the transition
    r.li(v0, 2);
    J(RET, r.sh(v0, trans_step, t0));

  // ---- phase 2: the running screen ----
  UPD_SCENE_STEP(0x80136EA4)
  BLOCK(0x80136ED4, 2)
    JAL(scan_overlay, r.nop());
  BLOCK(0x80136EDC, 8)                        // the end: a new press of 0x0860 ...
    r.lui(v1, hi(input_held));
    r.lw(v0, lo(input_held), v1);
    r.lw(v1, lo(input_edge), v1);
    r.nop();
    r.and_(v0, v0, v1);
    r.andi(v0, v0, 0x0860);
    BNE(v0, zero, SOUND_END, r.nop());
  BLOCK(0x80136EFC, 7)                        // ... or the script on its end marker
    r.lui(v0, hi(page));
    r.lw(v0, script_ptr, v0);
    r.nop();
    r.lh(v1, 0, v0);
    r.li(v0, inter_script_end);
    BNE(v1, v0, RET, r.nop());
  BLOCK(0x80136F18, 2)
    JAL(res_play_sound, r.li(a0, 0xAD));
  BLOCK(0x80136F20, 7)                        // closing transition next
    r.lui(v1, hi(page));
    r.li(v0, inter_phase_closing);
    r.sh(v0, phase, v1);
    r.li(v0, 10);
    r.sh(zero, trans_step, v1);
    J(RET, r.sh(v0, trans_timer, v1));

  // ---- phase 3: the closing transition ----
  UPD_GEOMETRY(0x80136F3C)
  BLOCK(0x80136FFC, 121)
    r.addiu(a1, t7, 3);
    UPD_QUAD(t5, a2, t7)
    UPD_QUAD(a2, t6, a1)
    r.li(a1, 240);
    r.li(a2, 384);
    r.addiu(t1, t4, -16);                     // y of the bottom bar
    UPD_BAR(zero, zero, a2, t3)               // above the picture
    UPD_BAR(zero, t1, a2, t3)                 // below it
    UPD_BAR(zero, zero, t5, a1)               // left of it
    UPD_BAR(t6, zero, t5, a1)                 // right of it
    r.lhu(v0, trans_timer, t0);
    r.sw(t8, lo(packet_ptr), a3);
    r.addiu(v0, v0, -1);
    r.sh(v0, trans_timer, t0);
    r.sll(v0, v0, 16);
    BGEZ(v0, RET, r.nop());
  BLOCK(0x801371E0, 3)                        // below 0: the root may end the transition
    r.li(v0, 2);
    J(RET, r.sh(v0, trans_step, t0));

  BLOCK(0x801371EC, 1)
    r.move(v0, zero);
  BLOCK(0x801371F0, 9)
    r.restore(24, s0, s1, s2, s3, s4, s5, ra);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// The cue table named by header word +0x1C of the data file.
PSX_ROUTINE(801383B8)
  BLOCK(0x801383B8, 8)
    r.lui(v1, hi(gv_inter_data));
    r.lhu(v0, lo(gv_inter_data + inter_data_rec::cue_table), v1);
    r.addiu(v1, v1, lo(gv_inter_data));
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lui(at, hi(inter_rec_addr + inter_rec::cue_table));
    JR(ra, r.sw(v0, lo(inter_rec_addr + inter_rec::cue_table), at));
PSX_END

#undef UPD_QUAD
#undef UPD_LINK
#undef UPD_BAR
#undef UPD_SCENE_STEP
#undef UPD_GEOMETRY
