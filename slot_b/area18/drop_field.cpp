// area18's falling-drop field (0x8013E950, no arguments, v0 0): 230 drops around an anchor 1024
// ahead of the camera, advanced one step and drawn into the frame being built at every call.
//
// Set-up: the eye (main_rec.view_eye, 8 bytes) copied to the scratchpad, the view direction
// normalised (res_normalize_vector), the anchor = eye + unit direction / 4; res_query_ground 500
// below the anchor gives the splash level with the player's motion class and gv_view_flag
// (-2061 or -2573); working copies of both seeds; the drift words read, then set to -3;
// res_load_rotation and res_load_translation of gv_view_matrix.
//
// Per drop (drop_rec, 8 bytes, from 0x8013F7B8): state 0 placed at random 600 above the anchor
// (x, z -2560..2540, speed 128..191) and falling at once; state 1 falls by its speed with the
// drift - below the splash level it lands (2, clamped to the level, one extra draw of each
// seed) within 1023 of the anchor in x and z, else it is freed unseen; every drop then projected
// (RTPS), freed unless SX is 0..576 and the depth 1..2047; a falling drop is drawn as a streak (a
// 24-byte semi-transparent two-colour line back to its trail point), states 2-4 step on and are
// drawn as a 40-byte splash sprite of frame 3-5 (height 2624 / depth, half width 1968 / depth),
// state 5 and above freed. Each packet goes at the head of its depth's ordering-table entry.
// End: the packet cursor and both seeds stored back.
//
// Frame 64: the splash level at sp+16, s0-s7 from sp+24, ra at sp+56. Registers of the loop: s0
// the drop, s1 its index, s2 the scratchpad base, s3 the packet cursor, s4 the ordering table,
// s5 and s6 the drift x and z, s7 the splash level; t8, t9 the link masks.
#include "psx_routine.h"
#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/copy8.h"
#include "shared/ot_link.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace area18;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_sx = lo(drop_sx), sp_sy = lo(drop_sy), sp_otz = lo(drop_otz), sp_sxy = lo(drop_sxy);
constexpr int16_t sp_trail = lo(drop_trail_sxy), sp_seed_a = lo(drop_seed_a), sp_seed_b = lo(drop_seed_b);
constexpr int16_t sp_vec = lo(drop_vec), sp_anchor = lo(drop_anchor);
constexpr uint32_t view_eye = gv_main + main_rec::view_eye, view_at = gv_main + main_rec::view_at;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr, buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t player_motion = gv_player + player_rec::motion;
constexpr uint32_t matrix_high = gv_view_matrix & 0xFFFF0000u;
constexpr int16_t matrix_low = static_cast<int16_t>(gv_view_matrix & 0xFFFF);
constexpr int16_t ground_below = 500;
constexpr int16_t drift_after = -3;
constexpr int16_t placed_y = -600, least_speed = 128;
constexpr int16_t near_anchor = 1023, near_span = 2047;
constexpr int16_t screen_left = 192, screen_span = 769;
constexpr int16_t depth_span = 2047;
constexpr int16_t splash_height = 2624, splash_half_width = 1968;
constexpr int16_t streak_words = 5, splash_words = 9;
constexpr uint32_t streak_mode = 0xE100027C, streak_line = 0x53FEB446, streak_colour = 0x005A3C28;
constexpr uint32_t splash_poly = 0x2F000000, splash_clut_uv = 0x7CAC00B0, splash_page_uv = 0x007C00BF;
constexpr int16_t splash_u_left = 176, splash_u_right = 191;
constexpr int16_t top_row = 0x800, bottom_row = 0xF00;
constexpr uint32_t gte_rtps = 0x180001;
constexpr int16_t high_class = 0xC0, class_40 = 0x40;
static_assert(hi(view_eye) == hi(view_at));
static_assert(hi(packet_ptr) == hi(buf_index));
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));
static_assert(hi(drop_drift) == hi(drop_drift + 2));
static_assert(static_cast<int16_t>(drop_count) == 230);
}  // namespace

// 4 instructions: v0 := the drop's coordinate at `off` (s16) plus the anchor's at `anchor_off`,
// stored into the GTE input vector at `vec_off`.
#define ANCHOR_OFFSET(off, anchor_off, vec_off)       \
    r.lh(v0, off, s0);                                \
    r.lh(v1, anchor_off, s2);                         \
    r.addu(v0, v1, v0);                               \
    r.sh(v0, vec_off, s2)

// 3 instructions: `rd` := bits 8-15 of the draw in v0, minus 128.
#define HIGH_BYTE_LESS_128(rd)                        \
    r.srl(rd, v0, 8);                                 \
    r.andi(rd, rd, 0xFF);                             \
    r.addiu(rd, rd, -128)

// 22 instructions: the drop's coordinate at `off` := (high(A) - 128) x 16 + (high(B) - 128) x 4,
// from one draw of each working seed.
#define RANDOM_OFFSET(off)                            \
    SEED_ADVANCE(v0, v1, sp_seed_a, s2, r.nop());     \
    HIGH_BYTE_LESS_128(a0);                           \
    r.sll(a0, a0, 4);                                 \
    SEED_ADVANCE(v0, v1, sp_seed_b, s2, r.nop());     \
    HIGH_BYTE_LESS_128(a1);                           \
    r.sll(a1, a1, 2);                                 \
    r.addu(a0, a0, a1);                               \
    r.sh(a0, off, s0)

// 3 instructions: a splash vertex word (y << 16) | (x & 0xFFFF) from x in `x` and the row's y
// already shifted in `row`, stored at `off` of the packet.
#define SPLASH_VERTEX(x, row, off)                    \
    r.andi(v0, x, 0xFFFF);                            \
    r.or_(v0, v0, row);                               \
    r.sw(v0, off, s3)

// The body "carries the same guest code as func_8013E950 except the plain entry block (0x8013E950..0x8013EA07)".
PSX_BODY_FROM(8013E950, 0x8013EA08)
PSX_ROUTINE(8013E950, 8013EA08, 8013EA70, 8013EB00, 8013EB08)
  BLOCK(0x8013E950, 46)
    r.addiu(sp, sp, -64);
    r.save(24, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.lui(s2, static_cast<uint16_t>(scratch >> 16));
    r.lui(v0, hi(view_eye));
    COPY8_VIA(t0, t1, lo(view_eye), v0, sp_anchor, s2);
    r.lh(a0, lo(view_at), v0);                          // the view direction
    r.lh(v1, lo(view_eye), v0);
    r.nop();
    r.subu(a0, a0, v1);
    r.sh(a0, sp_vec, s2);
    r.lh(a0, lo(view_at) + 2, v0);
    r.lh(v1, lo(view_eye) + 2, v0);
    r.nop();
    r.subu(a0, a0, v1);
    r.sh(a0, sp_vec + 2, s2);
    r.lh(a0, lo(view_at) + 4, v0);
    r.lh(v1, lo(view_eye) + 4, v0);
    r.nop();
    r.subu(a0, a0, v1);
    r.sh(a0, sp_vec + 4, s2);
    r.lui(t2, hi(drop_drift));
    r.lhu(s5, lo(drop_drift), t2);
    r.lhu(s6, lo(drop_drift) + 2, t2);
    r.nop();
    r.sll(s5, s5, 16);
    r.sra(s5, s5, 16);
    r.sll(s6, s6, 16);
    r.sra(s6, s6, 16);
    r.addiu(a0, s2, sp_vec);
    JAL(res_normalize_vector, r.addiu(a1, s2, sp_vec));
  BLOCK(0x8013EA08, 26)                                 // the anchor 1024 ahead of the eye
    r.lh(v0, sp_vec, s2);
    r.lh(v1, sp_anchor, s2);
    r.sra(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.sh(v0, sp_anchor, s2);
    r.lh(v0, sp_vec + 2, s2);
    r.lh(v1, sp_anchor + 2, s2);
    r.sra(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.sh(v0, sp_anchor + 2, s2);
    r.lh(v0, sp_vec + 4, s2);
    r.lh(v1, sp_anchor + 4, s2);
    r.sra(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.sh(v0, sp_anchor + 4, s2);
    r.lh(a0, sp_anchor, s2);
    r.lh(a1, sp_anchor + 2, s2);
    r.lh(a2, sp_anchor + 4, s2);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_query_ground, r.addiu(a1, a1, ground_below));
  BLOCK(0x8013EA70, 13)                                 // the splash level
    r.andi(v0, v0, 0xFFFF);
    r.srl(t3, v0, 12);                                  // the ground class
    r.lui(v1, hi(player_motion));
    r.lw(v1, lo(player_motion), v1);
    r.nop();
    r.andi(t4, v1, 0xF0);                               // the player's motion class
    r.lui(v1, hi(gv_view_flag));
    r.lbu(t5, lo(gv_view_flag), v1);
    r.nop();
    r.li(s7, splash_low);
    r.li(v0, 1);
    BNE(t5, v0, 0x8013EAAC, r.nop());
  BLOCK(0x8013EAA4, 2)
    BNE(t3, zero, 0x8013EACC, r.nop());
  BLOCK(0x8013EAAC, 3)
    r.li(v0, high_class);
    BEQ(t4, v0, 0x8013EACC, r.nop());
  BLOCK(0x8013EAB8, 3)
    r.li(v0, class_40);
    BNE(t4, v0, 0x8013EAD0, r.nop());
  BLOCK(0x8013EAC4, 2)
    BEQ(t3, zero, 0x8013EAD0, r.nop());
  BLOCK(0x8013EACC, 1)
    r.li(s7, splash_high);
  BLOCK(0x8013EAD0, 12)
    r.lui(v0, hi(gv_rand_seed));                        // working copies of the seeds
    r.lhu(v1, lo(gv_rand_seed), v0);
    r.lhu(a0, lo(gv_rand_seed2), v0);
    r.sh(v1, sp_seed_a, s2);
    r.sh(a0, sp_seed_b, s2);
    r.li(v0, drift_after);
    r.lui(v1, hi(drop_drift));
    r.sh(v0, lo(drop_drift), v1);
    r.sh(v0, lo(drop_drift) + 2, v1);
    r.lui(s4, static_cast<uint16_t>(matrix_high >> 16));
    JAL(res_load_rotation, r.addiu(a0, s4, matrix_low));
  BLOCK(0x8013EB00, 2)
    JAL(res_load_translation, r.addiu(a0, s4, matrix_low));
  BLOCK(0x8013EB08, 18)
    r.sw(s7, 16, sp);
    r.lui(v1, hi(packet_ptr));
    r.lw(s3, lo(packet_ptr), v1);
    r.lw(v0, lo(buf_index), v1);
    r.lui(s4, hi(ot0));
    r.addiu(s4, s4, lo(ot0));
    r.sll(v1, v0, 14);
    r.sll(a0, v0, 7);
    r.addu(v1, v1, a0);
    r.sll(a0, v0, 3);
    r.subu(v1, v1, a0);                                 // 16504 x the buffer index
    r.addu(s4, s4, v1);
    r.lui(t9, 0xFF00);
    r.lui(t8, 0x00FF);
    r.ori(t8, t8, 0xFFFF);
    r.lui(s0, hi(drop_field));
    r.addiu(s0, s0, lo(drop_field));
    r.move(s1, zero);
  BLOCK(0x8013EB50, 4)                                  // one drop
    r.lb(v0, drop_rec::state, s0);
    r.nop();
    BNE(v0, zero, 0x8013EC4C, r.nop());
  BLOCK(0x8013EB60, 59)                                 // free: placed above the anchor
    r.li(v0, 1);
    r.sb(v0, drop_rec::state, s0);
    RANDOM_OFFSET(drop_rec::x);
    RANDOM_OFFSET(drop_rec::z);
    r.li(v0, placed_y);
    r.sh(v0, drop_rec::y, s0);
    SEED_ADVANCE(v0, v1, sp_seed_a, s2, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    r.addiu(v0, v0, least_speed);
    r.sb(v0, drop_rec::speed, s0);
    r.li(v0, 1);
  BLOCK(0x8013EC4C, 3)
    r.li(v1, 1);
    BNE(v0, v1, 0x8013ED28, r.nop());
  BLOCK(0x8013EC58, 20)                                 // falling
    r.lh(v0, drop_rec::x, s0);
    r.nop();
    r.addu(v0, v0, s5);
    r.sh(v0, drop_rec::x, s0);
    r.lh(v0, drop_rec::y, s0);
    r.lbu(v1, drop_rec::speed, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, drop_rec::y, s0);
    r.lh(v1, drop_rec::z, s0);
    r.nop();
    r.addu(v1, v1, s6);
    r.sh(v1, drop_rec::z, s0);
    r.lh(v0, drop_rec::y, s0);
    r.lh(a0, sp_anchor + 2, s2);
    r.lw(a1, 16, sp);
    r.addu(v0, a0, v0);
    r.slt(v0, a1, v0);
    BEQ(v0, zero, 0x8013ED28, r.nop());
  BLOCK(0x8013ECA8, 7)                                  // below the splash level: near the anchor?
    r.lh(v0, drop_rec::x, s0);
    r.nop();
    r.addiu(v0, v0, near_anchor);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, near_span);
    BEQ(v0, zero, 0x8013EFE4, r.nop());
  BLOCK(0x8013ECC4, 6)
    r.lh(v0, drop_rec::z, s0);
    r.nop();
    r.addiu(v0, v0, near_anchor);
    r.sltiu(v0, v0, near_span);
    BEQ(v0, zero, 0x8013EFE4, r.nop());
  BLOCK(0x8013ECDC, 19)                                 // landed on the level
    r.lw(v0, 16, sp);
    r.lh(v1, sp_anchor + 2, s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, drop_rec::y, s0);
    r.li(v0, 2);
    r.sb(v0, drop_rec::state, s0);
    SEED_ADVANCE(v0, v1, sp_seed_a, s2, r.nop());
    SEED_ADVANCE(v0, v1, sp_seed_b, s2, r.nop());
  BLOCK(0x8013ED28, 29)                                 // projected; freed off screen or depth
    ANCHOR_OFFSET(drop_rec::x, sp_anchor, sp_vec);
    ANCHOR_OFFSET(drop_rec::y, sp_anchor + 2, sp_vec + 2);
    ANCHOR_OFFSET(drop_rec::z, sp_anchor + 4, sp_vec + 4);
    r.lwc2(0, sp_vec, s2);
    r.lwc2(1, sp_vec + 4, s2);
    r.nop();
    r.cop2(gte_rtps);
    r.swc2(14, sp_sxy, s2);
    r.mfc2(v0, 19);
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, sp_otz, s2);
    r.lhu(v1, sp_sxy, s2);
    r.lh(a0, sp_sxy + 2, s2);
    r.sw(v1, sp_sx, s2);
    r.sw(a0, sp_sy, s2);
    r.addiu(v1, v1, screen_left);
    r.sltiu(v1, v1, screen_span);
    BEQ(v1, zero, 0x8013EFE4, r.nop());
  BLOCK(0x8013ED9C, 6)
    r.lw(v0, sp_otz, s2);
    r.nop();
    r.addiu(v1, v0, -1);
    r.sltiu(v1, v1, depth_span);
    BEQ(v1, zero, 0x8013EFE4, r.nop());
  BLOCK(0x8013EDB4, 4)
    r.lb(v0, drop_rec::state, s0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013EE98, r.nop());
  BLOCK(0x8013EDC4, 53)                                 // a streak back to its trail point
    r.lh(v0, sp_vec, s2);
    r.nop();
    r.subu(v0, v0, s5);
    r.sh(v0, sp_vec, s2);
    r.lbu(v1, drop_rec::speed, s0);
    r.lh(v0, sp_vec + 2, s2);
    r.sll(a0, v1, 1);
    r.addu(v1, a0, v1);
    r.sra(v1, v1, 1);
    r.subu(v0, v0, v1);
    r.sh(v0, sp_vec + 2, s2);
    r.lh(v0, sp_vec + 4, s2);
    r.nop();
    r.subu(v0, v0, s6);
    r.sh(v0, sp_vec + 4, s2);
    r.lwc2(0, sp_vec, s2);
    r.lwc2(1, sp_vec + 4, s2);
    r.nop();
    r.cop2(gte_rtps);
    r.swc2(14, sp_trail, s2);
    r.li(v0, streak_words);
    r.sb(v0, 3, s3);
    r.li(v0, streak_mode);
    r.sw(v0, 4, s3);
    r.li(v0, streak_line);
    r.sw(v0, 8, s3);
    r.lw(v0, sp_sxy, s2);
    r.nop();
    r.sw(v0, 12, s3);
    r.li(v0, streak_colour);
    r.sw(v0, 16, s3);
    r.lw(v0, sp_trail, s2);
    r.nop();
    r.sw(v0, 20, s3);
    shared::ot_link_packet(r, sp_otz, s2, s4, s3, t8, t9);
    J(0x8013EFE8, r.addiu(s3, s3, 24));
  BLOCK(0x8013EE98, 3)                                  // states below 5 step on and splash
    r.slti(v1, v0, 5);
    BEQ(v1, zero, 0x8013EFE4, r.addiu(v0, v0, 1));
  BLOCK(0x8013EEA4, 5)
    r.sb(v0, drop_rec::state, s0);
    r.lw(a0, sp_otz, s2);
    r.li(v1, splash_height);
    DIV_CHECKED(0x8013EEB0, v1, a0);
  BLOCK(0x8013EED4, 5)
    r.mflo(t0);                                         // h
    r.li(v1, splash_half_width);
    r.nop();
    DIV_CHECKED(0x8013EEE0, v1, a0);
  BLOCK(0x8013EF04, 56)
    r.mflo(t1);                                         // w
    r.li(v0, splash_words);
    r.sb(v0, 3, s3);
    r.lui(v0, static_cast<uint16_t>(splash_poly >> 16));
    r.sw(v0, 4, s3);
    r.lw(a1, sp_sx, s2);
    r.lw(a2, sp_sy, s2);
    r.lb(v1, drop_rec::state, s0);
    r.subu(t2, a2, t0);
    r.sll(t2, t2, 16);                                  // the top row's y
    r.sll(t3, a2, 16);                                  // the bottom row's y
    r.sll(v1, v1, 11);
    r.addiu(a3, v1, top_row);
    r.addiu(t4, v1, bottom_row);
    r.subu(t5, a1, t1);                                 // left x
    r.addu(t6, a1, t1);                                 // right x
    SPLASH_VERTEX(t5, t2, 8);
    r.li(v0, splash_clut_uv);
    r.addu(v0, v0, a3);
    r.sw(v0, 12, s3);
    SPLASH_VERTEX(t6, t2, 16);
    r.li(v0, splash_page_uv);
    r.addu(v0, v0, a3);
    r.sw(v0, 20, s3);
    SPLASH_VERTEX(t5, t3, 24);
    r.addiu(v0, t4, splash_u_left);
    r.sh(v0, 28, s3);
    SPLASH_VERTEX(t6, t3, 32);
    r.addiu(v0, t4, splash_u_right);
    r.sh(v0, 36, s3);
    shared::ot_link_packet(r, sp_otz, s2, s4, s3, t8, t9);
    J(0x8013EFE8, r.addiu(s3, s3, 40));
  BLOCK(0x8013EFE4, 1)
    r.sb(zero, drop_rec::state, s0);
  BLOCK(0x8013EFE8, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, drop_count);
    BNE(v0, zero, 0x8013EB50, r.addiu(s0, s0, drop_rec::size));
  BLOCK(0x8013EFF8, 19)                                 // the cursor and the seeds back
    r.lui(v0, hi(packet_ptr));
    r.sw(s3, lo(packet_ptr), v0);
    r.lhu(v1, sp_seed_a, s2);
    r.lhu(a0, sp_seed_b, s2);
    r.lui(v0, hi(gv_rand_seed));
    r.sh(v1, lo(gv_rand_seed), v0);
    r.sh(a0, lo(gv_rand_seed2), v0);
    r.restore(24, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

#undef ANCHOR_OFFSET
#undef HIGH_BYTE_LESS_128
#undef SPLASH_VERTEX
#undef RANDOM_OFFSET

