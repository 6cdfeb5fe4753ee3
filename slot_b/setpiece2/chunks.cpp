// The chunk step and draw (guest 0x8013DF68, a0 = the owner of the chunks' collision bodies,
// the main object): the entries of sp2_chunks from 7 down to 0.
//
// Step: a chunk in use counts its timer down and, by its mode - 0 launch: vx x 7 / 8,
// vy x 3 / 4, vz x 7 / 8 (toward zero), at timer 0 mode 1 with timer 18; 1 aim: d = the
// player's point - the chunk's, normalised to 4096; vel := d / 256, or on timer 0 mode 2,
// timer 180, vel := d / 128 and effect 0x27; 2 dash: bursts at timer 0, at y -0x1020 or lower
// down, or on a contact of kind 6, 10 or 11 (link bits 28-31 of last frame's body) - state 0,
// y -0x1020, effect 0x102, shake 0, sound 0x4D and, while sp2_ctrl_rec.query_done is 0 and
// bit 8 of a draw of gv_rand_seed is clear, the scene query 0x8013DB04 at the chunk with
// query_done := 1. A chunk still in use then asks for its body (0x8013D500: radius 0x50,
// class 0x200), leaves a trail (effect 5) on odd timers and moves by vel (16-bit sums).
// Draw: every chunk in use gets a shadow (-0x1010, 0x80) under its point and is drawn with
// main_rec's chunk model, oriented along vel, scaled by sp2_chunk_scale, at its point.
//
// Frame 128: matrix_rec at sp+0x10, the direction d at sp+0x30, the shadow point (four
// words) at sp+0x38, scratch (four words) at sp+0x48; s0..s7 at sp+0x58..+0x74, ra at
// +0x78. s0 = the entry, s1 = entries left after it, s6 = the owner. Step pass: s2 = the page
// of gv_player, s3 = the seed's page, s5 = 0x80140000; draw pass: s3 = gv_view_matrix, s4 =
// the page of main_rec, s5 = gv_model_view, s7 = buffer 0's ordering table. t0 keeps the
// timer from its count-down to the dash test.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/frame_buffer.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t body_request = 0x8013D500;   // a0 = body slot, a1 = owner, a2 = radius, a3 = class word
constexpr uint32_t scene_query = 0x8013DB04;    // a0 = point
constexpr uint32_t last_chunk = sp2_chunks + sp2_chunk_rec::size * (sp2_chunk_count - 1);
constexpr uint32_t query_done = sp2_ctrl + sp2_ctrl_rec::query_done;
constexpr uint32_t mode_page = 0x80140000;
constexpr uint32_t main_page = 0x800F0000;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t chunk_model = gv_main + main_rec::chunk_model;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t aim_time = 18, dash_time = 180;
constexpr int16_t burst_y = -0x1020;
constexpr uint32_t dash_effect = 0x27, burst_effect = 0x102, trail_effect = 5, burst_sound = 0x4D;
constexpr uint32_t body_radius = 0x50, body_class = 0x200;
constexpr int16_t shadow_floor = -0x1010;
constexpr uint32_t shadow_size = 0x80;
constexpr uint32_t kind_touch = 6, kind_shot = 10, kind_hit = 11;
// The frame.
constexpr int16_t matrix = 0x10, dir = 0x30, shadow = 0x38, scratch = 0x48;
// Fields of the entry from s0.
constexpr int16_t fx = sp2_chunk_rec::pos_x, fy = sp2_chunk_rec::pos_y, fz = sp2_chunk_rec::pos_z;
constexpr int16_t fvx = sp2_chunk_rec::vel_x, fvy = sp2_chunk_rec::vel_y, fvz = sp2_chunk_rec::vel_z;
constexpr int16_t page_ofs(uint32_t a, uint32_t page) { return static_cast<int16_t>(a - page); }

static_assert(hi(query_done) == hi(mode_page) && static_cast<uint32_t>(lo(query_done)) + mode_page == query_done);
static_assert(main_page + static_cast<uint32_t>(static_cast<int32_t>(page_ofs(player_x, main_page))) == player_x);
static_assert(chunk_model == 0x800F4C40);
}  // namespace

// The damping of a launch: v0 := the halfword at OFF(s0) times (2^SH - 1) or (2^SH + 1)
// (OP subu or addu), then tested for the rounding toward zero (6 instructions, B = the
// block after the rounding add).
#define DAMP_HEAD(OFF, SH, OP, B)                             \
    r.lh(v0, (OFF), s0);                                      \
    r.nop();                                                  \
    r.sll(v1, v0, (SH));                                      \
    r.OP(v0, v1, v0);                                         \
    BGEZ(v0, (B), r.nop())
// The aim: v0 := the direction's halfword at OFF(sp), tested likewise (4 instructions).
#define AIM_HEAD(OFF, B)                                      \
    r.lh(v0, (OFF), sp);                                      \
    r.nop();                                                  \
    BGEZ(v0, (B), r.nop())
// The quotient stored (2 instructions).
#define SHIFT_STORE(SHIFT, STORE)                             \
    r.sra(v0, v0, (SHIFT));                                   \
    r.sh(v0, (STORE), s0)

// d component := the player's low half at OFF(s2) - the chunk's at FIELD(s0), 5 instructions.
#define CHUNK_TO_PLAYER(OFF, FIELD, STORE)                    \
    r.lh(v0, (OFF), s2);                                      \
    r.lh(v1, (FIELD), s0);                                    \
    r.nop();                                                  \
    r.subu(v0, v0, v1);                                       \
    r.sh(v0, (STORE), sp)

PSX_ROUTINE(8013DF68, 8013E0C8, 8013E144, 8013E210, 8013E218, 8013E220, 8013E260, 8013E284, 8013E2A0,
            8013E330, 8013E380, 8013E38C, 8013E3C4, 8013E3F0, 8013E400, 8013E428)
  BLOCK(0x8013DF68, 17)
    r.addiu(sp, sp, -128);
    r.sw(ra, 0x78, sp);
    r.sw(s7, 0x74, sp);
    r.sw(s6, 0x70, sp);
    r.sw(s5, 0x6C, sp);
    r.sw(s4, 0x68, sp);
    r.sw(s3, 0x64, sp);
    r.sw(s2, 0x60, sp);
    r.sw(s1, 0x5C, sp);
    r.sw(s0, 0x58, sp);
    r.move(s6, a0);
    r.lui(s0, hi(last_chunk));
    r.addiu(s0, s0, lo(last_chunk));
    r.li(s1, sp2_chunk_count - 1);
    r.lui(s2, hi(main_page));
    r.lui(s3, hi(gv_rand_seed));
    r.lui(s5, hi(mode_page));
  BLOCK(0x8013DFAC, 4)                                // loop head of the step pass
    r.lbu(v0, sp2_chunk_rec::state, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E2DC, r.nop());
  BLOCK(0x8013DFBC, 8)                                // timer - 1; by the mode
    r.lbu(t0, sp2_chunk_rec::timer, s0);
    r.nop();
    r.addiu(t0, t0, -1);
    r.sb(t0, sp2_chunk_rec::timer, s0);
    r.lbu(v1, sp2_chunk_rec::mode, s0);
    r.li(v0, sp2_chunk_aim);
    BEQ(v1, v0, 0x8013E080, r.slti(v0, v1, sp2_chunk_dash));
  BLOCK(0x8013DFDC, 2)
    BEQ(v0, zero, 0x8013E06C, r.nop());
  BLOCK(0x8013DFE4, 6)                                // launch: the throw slows down
    DAMP_HEAD(fvx, 3, subu, 0x8013E000);
  BLOCK(0x8013DFFC, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013E000, 8)
    SHIFT_STORE(3, fvx);
    DAMP_HEAD(fvy, 1, addu, 0x8013E024);
  BLOCK(0x8013E020, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013E024, 8)
    SHIFT_STORE(2, fvy);
    DAMP_HEAD(fvz, 3, subu, 0x8013E048);
  BLOCK(0x8013E044, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013E048, 5)
    SHIFT_STORE(3, fvz);
    r.andi(t0, t0, 0xFF);
    BNE(t0, zero, 0x8013E268, r.li(v0, sp2_chunk_aim));
  BLOCK(0x8013E05C, 4)                                // launch over: aim
    r.sb(v0, sp2_chunk_rec::mode, s0);
    r.li(v0, aim_time);
    J(0x8013E268, r.sb(v0, sp2_chunk_rec::timer, s0));
  BLOCK(0x8013E06C, 3)                                // mode 2 dashes, others only move
    r.li(v0, sp2_chunk_dash);
    BEQ(v1, v0, 0x8013E1A8, r.nop());
  BLOCK(0x8013E078, 2)
    J(0x8013E268, r.nop());
  BLOCK(0x8013E080, 18)                               // aim: the unit direction to the player
    CHUNK_TO_PLAYER(page_ofs(player_x, main_page), fx, dir + 0);
    CHUNK_TO_PLAYER(page_ofs(player_x + 4, main_page), fy, dir + 2);
    CHUNK_TO_PLAYER(page_ofs(player_x + 8, main_page), fz, dir + 4);
    r.addiu(a0, sp, dir);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013E0C8, 4)
    r.lbu(v0, sp2_chunk_rec::timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013E14C, r.li(v0, sp2_chunk_dash));
  BLOCK(0x8013E0D8, 7)                                // the aim is over: dash at 1/128
    r.sb(v0, sp2_chunk_rec::mode, s0);
    r.li(v0, dash_time);
    r.sb(v0, sp2_chunk_rec::timer, s0);
    AIM_HEAD(dir + 0, 0x8013E0F8);
  BLOCK(0x8013E0F4, 1)
    r.addiu(v0, v0, 127);
  BLOCK(0x8013E0F8, 6)
    SHIFT_STORE(7, fvx);
    AIM_HEAD(dir + 2, 0x8013E114);
  BLOCK(0x8013E110, 1)
    r.addiu(v0, v0, 127);
  BLOCK(0x8013E114, 6)
    SHIFT_STORE(7, fvy);
    AIM_HEAD(dir + 4, 0x8013E130);
  BLOCK(0x8013E12C, 1)
    r.addiu(v0, v0, 127);
  BLOCK(0x8013E130, 5)
    SHIFT_STORE(7, fvz);
    r.li(a0, dash_effect);
    JAL(res_spawn_effect, r.addiu(a1, s0, fx));
  BLOCK(0x8013E144, 2)
    J(0x8013E268, r.nop());
  BLOCK(0x8013E14C, 4)                                // aiming on: 1/256 of the direction
    AIM_HEAD(dir + 0, 0x8013E160);
  BLOCK(0x8013E15C, 1)
    r.addiu(v0, v0, 255);
  BLOCK(0x8013E160, 6)
    SHIFT_STORE(8, fvx);
    AIM_HEAD(dir + 2, 0x8013E17C);
  BLOCK(0x8013E178, 1)
    r.addiu(v0, v0, 255);
  BLOCK(0x8013E17C, 6)
    SHIFT_STORE(8, fvy);
    AIM_HEAD(dir + 4, 0x8013E198);
  BLOCK(0x8013E194, 1)
    r.addiu(v0, v0, 255);
  BLOCK(0x8013E198, 4)
    SHIFT_STORE(8, fvz);
    J(0x8013E268, r.nop());
  BLOCK(0x8013E1A8, 3)                                // dash: out of time?
    r.andi(t0, t0, 0xFF);
    BEQ(t0, zero, 0x8013E1F8, r.lh(v0, fy, s0));
  BLOCK(0x8013E1B4, 4)                                // at the burst level?
    r.nop();
    r.slti(v0, v0, burst_y);
    BEQ(v0, zero, 0x8013E1F8, r.lw(v1, sp2_chunk_rec::body, s0));
  BLOCK(0x8013E1C4, 3)                                // a contact of last frame's body?
    r.nop();
    BEQ(v1, zero, 0x8013E268, r.nop());
  BLOCK(0x8013E1D0, 6)
    r.lw(v0, body_rec::link, v1);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(v1, kind_touch);
    BEQ(v0, v1, 0x8013E1F8, r.li(v1, kind_shot));
  BLOCK(0x8013E1E8, 2)
    BEQ(v0, v1, 0x8013E1F8, r.li(v1, kind_hit));
  BLOCK(0x8013E1F0, 2)
    BNE(v0, v1, 0x8013E268, r.nop());
  BLOCK(0x8013E1F8, 6)                                // burst at the burst level
    r.sb(zero, sp2_chunk_rec::state, s0);
    r.li(v0, burst_y);
    r.sh(v0, fy, s0);
    r.li(a0, burst_effect);
    JAL(res_spawn_effect, r.addiu(a1, s0, fx));
  BLOCK(0x8013E210, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013E218, 2)
    JAL(res_play_sound, r.li(a0, burst_sound));
  BLOCK(0x8013E220, 4)                                // the one scene query
    r.lbu(v0, lo(query_done), s5);
    r.nop();
    BNE(v0, zero, 0x8013E268, r.nop());
  BLOCK(0x8013E230, 10)
    SEED_ADVANCE(v0, v1, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013E268, r.nop());
  BLOCK(0x8013E258, 2)
    JAL(scene_query, r.addiu(a0, s0, fx));
  BLOCK(0x8013E260, 2)
    r.li(v0, 1);
    r.sb(v0, lo(query_done), s5);
  BLOCK(0x8013E268, 4)                                // still in use: body, trail, motion
    r.lbu(v0, sp2_chunk_rec::state, s0);
    r.move(a0, s0);
    BEQ(v0, zero, 0x8013E2DC, r.move(a1, s6));
  BLOCK(0x8013E278, 3)
    r.li(a2, body_radius);
    JAL(body_request, r.li(a3, body_class));
  BLOCK(0x8013E284, 5)
    r.lbu(v0, sp2_chunk_rec::timer, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013E2A0, r.li(a0, trail_effect));
  BLOCK(0x8013E298, 2)
    JAL(res_spawn_effect, r.addiu(a1, s0, fx));
  BLOCK(0x8013E2A0, 15)                               // pos += vel
    r.lhu(v0, fx, s0);
    r.lhu(v1, fvx, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, fx, s0);
    r.lhu(v0, fy, s0);
    r.lhu(v1, fvy, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, fy, s0);
    r.lhu(v0, fz, s0);
    r.lhu(v1, fvz, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, fz, s0);
  BLOCK(0x8013E2DC, 3)                                // the next entry down
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013DFAC, r.addiu(s0, s0, -static_cast<int16_t>(sp2_chunk_rec::size)));
  BLOCK(0x8013E2E8, 10)                                // the draw pass
    r.lui(s0, hi(last_chunk));
    r.addiu(s0, s0, lo(last_chunk));
    r.li(s1, sp2_chunk_count - 1);
    r.lui(s4, hi(main_page));
    r.lui(s5, hi(gv_model_view));
    r.addiu(s5, s5, lo(gv_model_view));
    r.lui(s7, hi(ot_first0));
    r.addiu(s7, s7, lo(ot_first0));
    r.lui(s3, hi(gv_view_matrix));
    r.addiu(s3, s3, lo(gv_view_matrix));
  BLOCK(0x8013E310, 4)                                // loop head of the draw pass
    r.lbu(v0, sp2_chunk_rec::state, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E428, r.nop());
  BLOCK(0x8013E320, 4)
    r.addiu(a0, sp, scratch);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 16));
  BLOCK(0x8013E330, 20)                               // the shadow under the chunk's point
    r.lh(v0, fx, s0);
    r.lh(v1, fy, s0);
    r.lh(a0, fz, s0);
    r.nop();
    r.sw(v0, scratch + 0, sp);
    r.sw(v1, scratch + 4, sp);
    r.sw(a0, scratch + 8, sp);
    r.lw(v0, scratch + 0, sp);
    r.lw(v1, scratch + 4, sp);
    r.lw(a0, scratch + 8, sp);
    r.lw(a1, scratch + 12, sp);
    r.sw(v0, shadow + 0, sp);
    r.sw(v1, shadow + 4, sp);
    r.sw(a0, shadow + 8, sp);
    r.sw(a1, shadow + 12, sp);
    r.addiu(a0, sp, shadow);
    r.li(a1, shadow_floor);
    r.li(a2, shadow_size);
    JAL(res_draw_shadow, r.move(a3, zero));
  BLOCK(0x8013E380, 3)                                // the matrix along vel
    r.addiu(a0, s0, fvx);
    JAL(res_make_model_matrix, r.addiu(a1, sp, matrix));
  BLOCK(0x8013E38C, 14)
    r.lui(v0, hi(sp2_chunk_scale));
    r.addiu(v0, v0, lo(sp2_chunk_scale));
    r.lw(t0, 0, v0);
    r.lw(t1, 4, v0);
    r.lw(t2, 8, v0);
    r.lw(t3, 12, v0);
    r.sw(t0, scratch + 0, sp);
    r.sw(t1, scratch + 4, sp);
    r.sw(t2, scratch + 8, sp);
    r.sw(t3, scratch + 12, sp);
    r.addiu(a0, sp, matrix);
    r.nop();
    JAL(res_scale_matrix, r.addiu(a1, sp, scratch));
  BLOCK(0x8013E3C4, 11)                               // at the chunk's point, in the view
    r.lh(v0, fx, s0);
    r.lh(v1, fy, s0);
    r.lh(a0, fz, s0);
    r.sw(v0, matrix + matrix_rec::t + 0, sp);
    r.sw(v1, matrix + matrix_rec::t + 4, sp);
    r.sw(a0, matrix + matrix_rec::t + 8, sp);
    r.move(a0, s3);
    r.addiu(a1, sp, matrix);
    r.addiu(a2, sp, matrix);
    JAL(res_mul_matrix, r.nop());
  BLOCK(0x8013E3F0, 4)
    r.addiu(a0, s4, page_ofs(chunk_model, main_page));
    r.addiu(a1, sp, matrix);
    JAL(res_make_draw_matrix, r.move(a2, s5));
  BLOCK(0x8013E400, 10)                               // drawn into the current buffer's table
    r.lw(v0, page_ofs(buf_index, main_page), s4);
    r.move(a1, s5);
    FB_TIMES_BUF(v1, v0);
    r.addu(a0, v1, s7);
    JAL(res_draw_model_b, r.addiu(a2, s4, page_ofs(chunk_model, main_page)));
  BLOCK(0x8013E428, 3)                                // the next entry down
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013E310, r.addiu(s0, s0, -static_cast<int16_t>(sp2_chunk_rec::size)));
  BLOCK(0x8013E434, 11)
    r.lw(ra, 0x78, sp);
    r.lw(s7, 0x74, sp);
    r.lw(s6, 0x70, sp);
    r.lw(s5, 0x6C, sp);
    r.lw(s4, 0x68, sp);
    r.lw(s3, 0x64, sp);
    r.lw(s2, 0x60, sp);
    r.lw(s1, 0x5C, sp);
    r.lw(s0, 0x58, sp);
    JR(ra, r.addiu(sp, sp, 128));
PSX_END
