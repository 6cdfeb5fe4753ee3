// The scene pass (guest 0x801027E0, the routine proper at 0x801027E4) and its overlay step
// (0x80103790).
//
// 0x801027E0 loads gv_scene_flags into v0 and runs on into 0x801027E4: a1 = layout (s16;
// 1..4, any other value layout 0), v0 = scene flags. The base model is scene model 7 with
// flag 0x10, else 3 with 0x1000, else 2 (models are gv_anim_block + word k). Player steps
// P(player, copy, view, table, pass, alt) are func_80101620; model steps project a model
// with the GTE set up for a view (distance 2048, centre (160, 112)): flat (depth 0 for every
// vertex, the model linked at the table's entry 0) or sorted with a depth offset (SZ3 +
// offset, 0 outside 0..4091 on either side; the model sorted from the table's end). At
// most 512 vertices of a model are stored.
//   layout 1: P0(0, A, a, 0, 1); sorted 0 (-1824) in A; P1(1, B, b, 1, 1); sorted 1 in B; overlay.
//   layout 3: the same with models 8 and 9.
//   layout 2: P0, P1 (0, A, a, 0, 1); sorted base (-1824), sorted 5 (-2112) in A; return.
//   layout 4: P0(0, A, a, 0, 1); model 10 (-2056) sorted with the carried-object view C from
//     position word 512; the drifting triangles (view A, table a end); base and 5 sorted in A
//     from word 16; return. M = xform[1] of player 0 with xform[0]'s rotation halved taken
//     off, orthonormalised (func_8011C594); C = view A x M, translation view A x M's plus view
//     A's.
//   layout 0: flag 0x20: P0, P1 (0, A, a, 0, 0), flat base in A; sorted 6 (-2080) in A unless
//     flags hold 0x1000, 0x80 and 0x40; P0, P1 (1, B, b, 1, 0), flat 4 in B; the backdrop
//     packet of this buffer into 2D entry 0. Flag 0x20 clear: P0, P1 in A, flat base in A;
//     with flag 0x2000 P0, P1 in B and flat 4 in B, else the backdrop. Then the overlay.
// The layout tests re-read gv_scene_flags.
//
// Overlay step (flag 0x20 required): with flag 0x800, sprite 14 centred at x 160, y 96 into
// 2D entry 13 when either player's flags hold 0x20; without it (and with flags & 0xD20 ==
// 0x20) the banner (sprite list of gv_banner_table word 4) while gv_down_count > 0, then
// gv_blink_text into entry 14 when (flags << 8) & ctrl flags & 0xC000 and frame count & 0x18.
// Then, with flags & 0x520 == 0x20 and gv_count_display z != 0: entry i = (s8)(z >> 8), k =
// z & 0xFF, s = 60 - k; a 40-byte textured quad 0x2F at gv_packet_ptr with corners
// (((ex, ex + ew) x s) >> 4) + 160, (((ey, ey + eh) x s) >> 4) + 112 and texture uv0 = image
// 13's uv + off, uv1 = uv0 + ew - 1, uv2 = uv0 + ((eh - 1) << 8), uv3 = uv2 + ew - 1, image
// 13's palette and page, linked into entry 13; the cursor advances by 40.
//
// Entries: the body resumes at the dispatch tests (0x80102878, 0x80102880, 0x80102888,
// 0x8010289C) and the delay slots of the first two (0x80102874, 0x8010287C), the starts of
// layouts 1, 3, 2 and 4, the ending of layouts 2 and 4 (model 5's call: 0x8010316C, and
// 0x80103170 with the position buffer set), the ending of layouts 1 and 3 (view B's call,
// 0x8010377C), the overlay step and the epilogue. Where this translation's code of a layout
// is shorter than the room between those fixed addresses the rest is nops.
//
// Frame: 4144 bytes; the fifth and sixth arguments at sp+16/+20, the position buffer (1024
// words) at sp+24, in layout 4 the matrices M and C in its words 0..15; s0..s3 at
// sp+4120..+4132, ra at sp+4136. s0 = base model, s1 = model, s2 = view, s3 = depth offset.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/player.h"
#include "guest/region/render.h"
#include "model_steps.h"

using namespace psx;
using namespace region;
using namespace region_render;
namespace pr = region_player_rec;

namespace {
constexpr int16_t frame = 4144, saves = 4120, buffer = 24;
constexpr int16_t carried = buffer, carried_view = buffer + 32;
constexpr int16_t carried_buffer = buffer + 4 * 512, after_carried = buffer + 4 * 16;
constexpr int16_t base_plain = 2, base_flag1000 = 3, base_flag10 = 7;
constexpr int16_t depth_offset_main = -1824, depth_offset_6 = -2080, depth_offset_5 = -2112,
                  depth_offset_10 = -2056;
constexpr uint16_t skip6_bits = 0x10C0;
constexpr uint32_t p0 = gv_region_players, p1 = gv_region_players + region_player_size;
// overlay step
constexpr uint16_t marked_bit = 0x20, banner_group = 0xD20, zoom_group = 0x520, text_bits = 0xC000,
                   blink_bits = 0x18;
constexpr int16_t marked_x = static_cast<int16_t>(0x80A0), marked_y = 96, marked_sprite = 14;
constexpr uint32_t banner_entry = 16;
constexpr int16_t zoom_full = 60, zoom_size = 40, zoom_words = 9, zoom_code = 0x2F;
constexpr uint32_t zoom_image = gv_image_table + 16 * 13;
constexpr uint32_t ending13 = 0x8010377C;   // layouts 1 and 3: view B's call
}  // namespace

// Player step: func_80101620(player, 0, the view in s2, gv_ot3d_a, 0, alt).
#define P_CALL_A(player, alt)                            \
    r.lui(a0, hi(player));                               \
    r.addiu(a0, a0, lo(player));                         \
    r.move(a1, zero);                                    \
    r.move(a2, s2);                                      \
    r.lw(a3, gp_rel(gv_ot3d_a), gp);                     \
    r.sw(zero, 16, sp);                                  \
    r.li(v0, alt);                                       \
    r.sw(v0, 20, sp);                                    \
    JAL(rg_char_render, r.nop());

// Player step: func_80101620(player, 1, view B, gv_ot3d_b, 1, alt).
#define P_CALL_B(player, alt)                            \
    r.lui(a0, hi(player));                               \
    r.addiu(a0, a0, lo(player));                         \
    r.li(a1, 1);                                         \
    r.lui(a2, hi(gv_region_view_matrix2));               \
    r.addiu(a2, a2, lo(gv_region_view_matrix2));         \
    r.lw(a3, gp_rel(gv_ot3d_b), gp);                     \
    r.sw(a1, 16, sp);                                    \
    r.li(v0, alt);                                       \
    r.sw(v0, 20, sp);                                    \
    JAL(rg_char_render, r.nop());

// Layout 0's view-A part at B: both players (copy 0, pass 0, no alternate set), the flat base
// model into gv_ot3d_a (50 instructions).
#define LAYOUT0_VIEW_A(B)                                                \
  BLOCK(B, 10)                                                           \
    P_CALL_A(p0, 0)                                                      \
  BLOCK((B) + 40, 10)                                                    \
    P_CALL_A(p1, 0)                                                      \
  FLAT_STEP((B) + 80, s0, s2, r.lw(a3, gp_rel(gv_ot3d_a), gp), buffer)

// Layout 0's view-B part at B: both players (copy 1, pass 1, no alternate set), flat model 4
// into gv_ot3d_b (59 instructions).
#define LAYOUT0_VIEW_B(B)                                                \
  BLOCK(B, 11)                                                           \
    P_CALL_B(p0, 0)                                                      \
  BLOCK((B) + 44, 11)                                                    \
    P_CALL_B(p1, 0)                                                      \
  BLOCK((B) + 88, 7)                                                     \
    SCENE_MODEL(4)                                                       \
    r.la(s2, gv_region_view_matrix2);                                    \
  FLAT_STEP((B) + 116, s1, s2, r.lw(a3, gp_rel(gv_ot3d_b), gp), buffer)

// Layouts 1 and 3 at B: player 0 in view A (copy 0, pass 0, alternate set), model FIRST
// sorted in view A, player 1 in view B (copy 1, pass 1, alternate set), model SECOND sorted in
// view B, whose call is their shared ending (127 instructions).
#define LAYOUT13(B, FIRST, SECOND)                                       \
  BLOCK(B, 10)                                                           \
    P_CALL_A(p0, 1)                                                      \
  BLOCK((B) + 40, 6)                                                     \
    SCENE_MODEL(FIRST)                                                   \
    r.li(s3, depth_offset_main);                                         \
  SORTED_STEP((B) + 64, s1, s2, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), buffer) \
  BLOCK((B) + 240, 11)                                                   \
    P_CALL_B(p1, 1)                                                      \
  BLOCK((B) + 284, 7)                                                    \
    SCENE_MODEL(SECOND)                                                  \
    r.la(s2, gv_region_view_matrix2);                                    \
  MODEL_VIEW_SETUP((B) + 312, s2)                                        \
  SORTED_VERTICES((B) + 348, s1, s3, r.lw(a3, gp_rel(gv_ot3d_b), gp), buffer, ending13) \
  BLOCK((B) + 468, 2 + 8)                                                \
    FILL(8)                                                              \
    J(ending13, r.nop());

// s1 := scene model k.
#define SCENE_MODEL(k)                                   \
    r.lw(v0, gp_rel(gv_anim_block), gp);                 \
    r.nop();                                             \
    r.lw(v1, 4 * (k), v0);                               \
    r.nop();                                             \
    r.addu(s1, v0, v1);

// M's nine rotation halfwords less half of xform[0]'s (player 0, t0 = its high half).
#define HALF_DIFFERENCE                                                  \
    _Pragma("GCC unroll 64")                                             \
    for (int16_t j = 0; j < 18; j += 2) {                                \
        r.lh(v1, lo(gv_region_players) + pr::xform + j, t0);             \
        r.lh(v0, carried + j, sp);                                       \
        r.sra(v1, v1, 1);                                                \
        r.subu(v0, v0, v1);                                              \
        r.sh(v0, carried + j, sp);                                       \
    }

// C's translation plus view A's (t0 = its high half).
#define ADD_TRANSLATION                                                  \
    r.lw(v0, carried_view + 20, sp);                                     \
    r.lw(v1, lo(gv_region_view_matrix) + 20, t0);                        \
    r.lw(a0, carried_view + 24, sp);                                     \
    r.lw(a1, lo(gv_region_view_matrix) + 24, t0);                        \
    r.addu(v0, v0, v1);                                                  \
    r.lw(v1, carried_view + 28, sp);                                     \
    r.lw(a2, lo(gv_region_view_matrix) + 28, t0);                        \
    r.addu(a0, a0, a1);                                                  \
    r.sw(v0, carried_view + 20, sp);                                     \
    r.addu(v1, v1, a2);                                                  \
    r.sw(a0, carried_view + 24, sp);                                     \
    r.sw(v1, carried_view + 28, sp);

// The zoom quad of z (v0) at the packet cursor (t7), a0 := 2D entry 13 (73 instructions).
#define ZOOM_QUAD                                                        \
    r.sll(v1, v0, 16);                                                   \
    r.sra(v1, v1, 24);                                                   \
    r.andi(v0, v0, 0xFF);                                                \
    r.li(t0, zoom_full);                                                 \
    r.subu(t0, t0, v0);                                                  \
    r.sll(t0, t0, 16);                                                   \
    r.sra(t0, t0, 16);                                                   \
    r.sll(v0, v1, 1);                                                    \
    r.addu(v0, v0, v1);                                                  \
    r.sll(v0, v0, 1);                                                    \
    r.lui(t1, hi(gv_zoom_table));                                        \
    r.addiu(t1, t1, lo(gv_zoom_table));                                  \
    r.addu(t1, t1, v0);                                                  \
    r.lb(t2, 0, t1);                                                     \
    r.lb(t3, 1, t1);                                                     \
    r.lhu(t4, 2, t1);                                                    \
    r.lb(t5, 4, t1);                                                     \
    r.lb(t6, 5, t1);                                                     \
    r.mult(t2, t0);                                                      \
    r.lw(t7, gp_rel(gv_packet_ptr), gp);                                 \
    r.mflo(a0);                                                          \
    r.addu(v0, t2, t5);                                                  \
    r.mult(v0, t0);                                                      \
    r.sra(a0, a0, 4);                                                    \
    r.addiu(a0, a0, centre_x);                                           \
    r.mflo(a1);                                                          \
    r.mult(t3, t0);                                                      \
    r.sra(a1, a1, 4);                                                    \
    r.addiu(a1, a1, centre_x);                                           \
    r.mflo(a2);                                                          \
    r.addu(v0, t3, t6);                                                  \
    r.mult(v0, t0);                                                      \
    r.sra(a2, a2, 4);                                                    \
    r.addiu(a2, a2, centre_y);                                           \
    r.mflo(a3);                                                          \
    r.li(v0, zoom_words);                                                \
    r.sra(a3, a3, 4);                                                    \
    r.addiu(a3, a3, centre_y);                                           \
    r.sb(v0, 3, t7);                                                     \
    r.li(v0, zoom_code);                                                 \
    r.sb(v0, 7, t7);                                                     \
    r.sh(a0, 8, t7);                                                     \
    r.sh(a2, 10, t7);                                                    \
    r.sh(a1, 16, t7);                                                    \
    r.sh(a2, 18, t7);                                                    \
    r.sh(a0, 24, t7);                                                    \
    r.sh(a3, 26, t7);                                                    \
    r.sh(a1, 32, t7);                                                    \
    r.sh(a3, 34, t7);                                                    \
    r.lui(at, hi(zoom_image + 8));                                       \
    r.lhu(v0, lo(zoom_image + 8), at);                                   \
    r.lui(at, hi(zoom_image + 2));                                       \
    r.lhu(v1, lo(zoom_image + 2), at);                                   \
    r.addu(v0, v0, t4);                                                  \
    r.sh(v0, 12, t7);                                                    \
    r.sh(v1, 14, t7);                                                    \
    r.addu(a0, v0, t5);                                                  \
    r.addiu(a0, a0, -1);                                                 \
    r.sh(a0, 20, t7);                                                    \
    r.addiu(v1, t6, -1);                                                 \
    r.sll(v1, v1, 8);                                                    \
    r.addu(v1, v0, v1);                                                  \
    r.sh(v1, 28, t7);                                                    \
    r.addu(v1, v1, t5);                                                  \
    r.addiu(v1, v1, -1);                                                 \
    r.sh(v1, 36, t7);                                                    \
    r.lui(at, hi(zoom_image));                                           \
    r.lhu(v0, lo(zoom_image), at);                                       \
    r.nop();                                                             \
    r.sh(v0, 22, t7);                                                    \
    r.lw(a0, gp_rel(gv_ot2d), gp);                                       \
    r.nop();                                                             \
    r.addiu(a0, a0, ot2d_sprites);

// Room the layout's code leaves before the next fixed entry.
#define FILL(n)                                                          \
    _Pragma("GCC unroll 64")                                             \
    for (int f = 0; f < (n); ++f) r.nop();

PSX_DECLARE(801027E4)

// The normal entry: v0 := gv_scene_flags, then the routine proper.
PSX_ROUTINE(801027E0)
  BLOCK(0x801027E0, 1)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    FALLTHROUGH(801027E4);
PSX_END

// The body: "The same guest code from 0x80102874 to the routine's end (0x80103A20) is
// translated a second time as an alias body with 15 extra entries".
PSX_BODY_FROM(801027E4, 0x80102874)
PSX_ROUTINE(801027E4, 80102874, 80102878, 8010287C, 80102880, 80102888, 8010289C, 80102D74, 80102F70, 8010316C,
            80103170, 80103188, 80103380, 8010377C, 80103790, 80103A04)
  BLOCK(0x801027E4, 11)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, ra);
    r.sw(a0, frame + 0, sp);
    r.sw(a1, frame + 4, sp);
    r.andi(v1, v0, 0x10);
    BEQ(v1, zero, 0x80102818, r.li(v1, base_flag10));
  BLOCK(0x80102810, 2)
    J(0x80102828, r.nop());
  BLOCK(0x80102818, 3)
    r.andi(v0, v0, 0x1000);
    BEQ(v0, zero, 0x80102828, r.li(v1, base_plain));
  BLOCK(0x80102824, 1)
    r.li(v1, base_flag1000);
  BLOCK(0x80102828, 13)                               // the base model, the layout
    r.lw(a2, gp_rel(gv_anim_block), gp);
    r.sll(v1, v1, 2);
    r.addu(v1, a2, v1);
    r.lw(v0, 0, v1);
    r.la(s2, gv_region_view_matrix);
    r.li(s3, depth_offset_main);
    r.addu(s0, a2, v0);
    r.sll(v1, a1, 16);
    r.sra(v1, v1, 16);
    r.li(v0, 2);
    BEQ(v1, v0, 0x80103188, r.lui(a0, hi(gv_region_players)));
  BLOCK(0x8010285C, 7)                                // player 0 in view A, the first step of the rest
    r.slti(v0, v1, 2);
    r.move(a1, zero);
    r.move(a2, s2);
    r.lw(a3, gp_rel(gv_ot3d_a), gp);
    r.sw(zero, 16, sp);
    BEQ(v0, zero, 0x80102888, r.li(v0, 1));
  BLOCK(0x80102878, 2)
    BEQ(v1, v0, 0x80102D74, r.lui(a0, hi(gv_region_players)));
  BLOCK(0x80102880, 2)
    J(0x8010289C, r.nop());
  BLOCK(0x80102888, 5)
    r.addiu(a0, a0, lo(gv_region_players));
    r.li(t1, 1);
    r.li(v0, 3);
    BEQ(v1, v0, 0x80102F70, r.li(v0, 4));
  BLOCK(0x8010289C, 2)
    BEQ(v1, v0, 0x80103380, r.lui(a0, hi(gv_region_players)));
  // ---- layout 0 ----
  BLOCK(0x801028A4, 5)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, 0x20);
    BEQ(v0, zero, 0x80102B70, r.addiu(a0, a0, lo(gv_region_players)));
  LAYOUT0_VIEW_A(0x801028B8)                      // two views: players in A
  BLOCK(0x80102980, 6)                                 // model 6 unless 0x1000, 0x80 and 0x40
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, skip6_bits);
    r.li(v1, skip6_bits);
    BEQ(v0, v1, 0x80102A60, r.nop());
  BLOCK(0x80102998, 6)
    SCENE_MODEL(6)
    r.li(s3, depth_offset_6);
  SORTED_STEP(0x801029B0, s1, s2, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), buffer)
  LAYOUT0_VIEW_B(0x80102A60)                        // players and model 4 in view B
  BLOCK(0x80102B4C, 7)                              // the backdrop of this buffer into 2D entry 0
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.lw(a0, gp_rel(gv_ot2d), gp);
    r.sll(v0, v0, 4);
    r.la(a1, gv_backdrop_packets);
    JAL(rg_ot_link, r.addu(a1, a1, v0));
  BLOCK(0x80102B68, 2)
    J(0x80103790, r.nop());
  LAYOUT0_VIEW_A(0x80102B70)                       // one view: players in A
  BLOCK(0x80102C38, 5)                              // view B only with flag 0x2000
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, 0x2000);
    BEQ(v0, zero, 0x80102B4C, r.nop());
  LAYOUT0_VIEW_B(0x80102C4C)
  BLOCK(0x80102D38, 2 + 13)
    FILL(13)
    J(0x80103790, r.nop());
  // ---- layout 1: models 0 and 1 ----
  LAYOUT13(0x80102D74, 0, 1)
  // ---- layout 3: models 8 and 9 ----
  LAYOUT13(0x80102F70, 8, 9)
  // ---- the ending of layouts 2 and 4: model 5's call, then return ----
  BLOCK(0x8010316C, 1)
    r.addiu(a1, sp, buffer);
  BLOCK(0x80103170, 4)
    r.move(a0, s1);
    r.lui(a2, depth_page);
    JAL(rg_prim_render, r.addiu(a3, a3, 4092));
  BLOCK(0x80103180, 2)
    J(0x80103A04, r.nop());
  // ---- layout 2: both players, the base model and model 5 in view A ----
  BLOCK(0x80103188, 10)
    P_CALL_A(p0, 1)
  BLOCK(0x801031B0, 10)
    P_CALL_A(p1, 1)
  SORTED_STEP(0x801031D8, s0, s2, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), buffer)
  BLOCK(0x80103288, 6)
    SCENE_MODEL(5)
    r.li(s3, depth_offset_5);
  MODEL_VIEW_SETUP(0x801032A0, s2)
  SORTED_VERTICES(0x801032C4, s1, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), buffer, 0x8010316C)
  BLOCK(0x8010333C, 2 + 15)
    FILL(15)
    J(0x8010316C, r.nop());
  // ---- layout 4: player 0, the carried object, the drifting triangles, base and 5 ----
  BLOCK(0x80103380, 3)
    r.addiu(a0, a0, lo(gv_region_players));
    JAL(rg_char_render, r.sw(t1, 20, sp));
  BLOCK(0x8010338C, 65)                                // M := xform[1] - xform[0] / 2 (rotation)
    r.lui(t0, hi(gv_region_players));
    COPY_MATRIX(carried, t0, lo(gv_region_players) + pr::xform + 32)
    HALF_DIFFERENCE
    r.addiu(a0, sp, carried);
    JAL(rg_basis, r.addiu(a1, sp, carried));
  BLOCK(0x80103490, 20)                                  // C := view A x M, translation rotated plus view A's
    r.lui(t0, hi(gv_region_view_matrix));
    COPY_MATRIX(carried_view, t0, lo(gv_region_view_matrix))
    r.addiu(a0, sp, carried_view);
    JAL(rg_matrix_product, r.addiu(a1, sp, carried));
  BLOCK(0x801034E0, 5)
    r.la(a0, gv_region_view_matrix);
    r.addiu(a1, sp, carried + 20);
    JAL(rg_rotate_v32_full, r.addiu(a2, sp, carried_view + 20));
  BLOCK(0x801034F4, 18)
    r.lui(t0, hi(gv_region_view_matrix));
    ADD_TRANSLATION
    r.lw(v0, gp_rel(gv_anim_block), gp);
    r.addiu(s2, sp, carried_view);
    r.lw(v1, 4 * 10, v0);
    r.li(s3, depth_offset_10);
    r.addu(s1, v0, v1);
  SORTED_STEP(0x8010353C, s1, s2, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), carried_buffer)
  BLOCK(0x801035EC, 5)
    r.lw(a1, gp_rel(gv_ot3d_a), gp);
    r.la(a0, gv_region_view_matrix);
    JAL(rg_drift_draw, r.addiu(a1, a1, 4092));
  BLOCK(0x80103600, 3)
    r.la(s2, gv_region_view_matrix);
    r.li(s3, depth_offset_main);
  SORTED_STEP(0x8010360C, s0, s2, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), after_carried)
  BLOCK(0x801036BC, 6)
    SCENE_MODEL(5)
    r.li(s3, depth_offset_5);
  MODEL_VIEW_SETUP(0x801036D4, s2)
  SORTED_VERTICES(0x801036F8, s1, s3, r.lw(a3, gp_rel(gv_ot3d_a), gp), after_carried, 0x80103170)
  BLOCK(0x80103770, 2 + 1)
    FILL(1)
    J(0x80103170, r.addiu(a1, sp, after_carried));
  // ---- the ending of layouts 1 and 3: view B's call, then the overlay step ----
  SORTED_CALL(0x8010377C, s1, buffer)
  // ---- the overlay step ----
  BLOCK(0x80103790, 5)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, 0x20);
    BEQ(v0, zero, 0x80103A04, r.nop());
  BLOCK(0x801037A4, 5)
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, 0x800);
    BEQ(v0, zero, 0x801037F8, r.nop());
  BLOCK(0x801037B8, 8)                            // sprite 14 when a player is marked
    r.lui(v1, hi(gv_region_players));
    r.lhu(v0, lo(gv_region_players) + pr::flags, v1);
    r.lhu(v1, lo(gv_region_players + region_player_size) + pr::flags, v1);
    r.nop();
    r.or_(v0, v0, v1);
    r.andi(v0, v0, marked_bit);
    BEQ(v0, zero, 0x8010388C, r.nop());
  BLOCK(0x801037D8, 6)
    r.lw(a0, gp_rel(gv_ot2d), gp);
    r.li(a1, marked_x);
    r.li(a2, marked_y);
    r.addiu(a0, a0, ot2d_sprites);
    JAL(rg_sprite_draw, r.li(a3, marked_sprite));
  BLOCK(0x801037F0, 2)
    J(0x8010388C, r.nop());
  BLOCK(0x801037F8, 6)                                 // the banner while its time runs
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, banner_group);
    r.li(v1, 0x20);
    BNE(v0, v1, 0x8010388C, r.nop());
  BLOCK(0x80103810, 4)
    r.lh(v0, gp_rel(gv_down_count), gp);
    r.nop();
    BLEZ(v0, 0x8010388C, r.nop());
  BLOCK(0x80103820, 3)
    r.lui(a0, hi(gv_banner_table + banner_entry));
    JAL(rg_sprite_list_draw, r.lw(a0, lo(gv_banner_table + banner_entry), a0));
  BLOCK(0x8010382C, 7)                              // the text with a paired control bit
    r.lh(v0, gp_rel(gv_scene_flags), gp);
    r.lh(v1, gp_rel(gv_ctrl_flags), gp);
    r.sll(v0, v0, 8);
    r.and_(v0, v0, v1);
    r.andi(v0, v0, text_bits);
    BEQ(v0, zero, 0x8010388C, r.nop());
  BLOCK(0x80103848, 5)
    r.lhu(v0, gp_rel(gv_frame_count), gp);
    r.nop();
    r.andi(v0, v0, blink_bits);
    BEQ(v0, zero, 0x8010388C, r.nop());
  BLOCK(0x8010385C, 12)
    r.la(a0, gv_blink_text);
    r.lw(a1, gp_rel(gv_ot2d), gp);
    r.la(a2, gv_font_table);
    r.move(a3, zero);
    r.lh(v0, gp_rel(gv_font_clut), gp);
    r.lh(v1, gp_rel(gv_font_tpage), gp);
    r.addiu(a1, a1, ot2d_text);
    r.sw(v0, 16, sp);
    JAL(rg_text_draw, r.sw(v1, 20, sp));
  BLOCK(0x8010388C, 6)                                   // the zoom quad
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, zoom_group);
    r.li(v1, 0x20);
    BNE(v0, v1, 0x80103A04, r.nop());
  BLOCK(0x801038A4, 4)
    r.lhu(v0, gp_rel(gv_count_display), gp);
    r.nop();
    BEQ(v0, zero, 0x80103A04, r.nop());
  BLOCK(0x801038B4, 75)
    ZOOM_QUAD
    JAL(rg_ot_link, r.move(a1, t7));
  BLOCK(0x801039E0, 4 + 5)
    FILL(5)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.nop();
    r.addiu(v0, v0, zoom_size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
  BLOCK(0x80103A04, 7)
    r.lw(ra, saves + 16, sp);
    r.restore(saves, s0, s1, s2, s3);
    JR(ra, r.addiu(sp, sp, frame));
  // Entered at the delay slots of the first two layout tests: the slot alone, then the next
  // test.
  BLOCK(0x80102874, 1)
    r.li(v0, 1);
    GOTO_BLOCK_ALWAYS(0x80102878);
  BLOCK(0x8010287C, 1)
    r.lui(a0, hi(gv_region_players));
    GOTO_BLOCK_ALWAYS(0x80102880);
PSX_END
