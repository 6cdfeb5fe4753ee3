// The three camera routines of the region program. Each writes the three view angles into
// gv_camera_vec, turns them into the rotation of a view matrix (0x8011CDD4) and sets the
// translation so that a chosen centre c lands at the routine's base translation T0:
// t = T0 - (R c >> 12), the turned centre from 0x8011C944 (saturated to s16) into the
// routine's local vector r at sp+16, which the centre itself filled first. A midpoint of the
// players is (a + b) / 2 per coordinate, divided toward zero.
//
// 0x8010BAF0, the orbiting camera: gv_camera_spin += 3; angles (gv_rand_pair[0],
// gv_rand_pair[1] + spin, 0), T0 = (0, 108, 4400); view B gets view A's rotation and the
// uncentred T0; view A is centred on the players' midpoint at y = 0.
// Frame 32 bytes: r at sp+16, s0 (view A) at sp+24, ra at sp+28.
//
// 0x8010BC34 loads the screen counter and runs on into 0x8010BC38, the intro sweep: frame
// t = the counter while it is below 541 and the sweep has not ended, else 540 with
// gv_camera_aux := 1 (held until the round code clears it); h = t >> 1, angles
// (396 - h, h - 150, 0) into both views, translation (0, 144, 4696 - 2t) in both.
// Frame 24 bytes: s0 (t, then 2t) at sp+16, ra at sp+20.
//
// 0x8010BD10, the in-game camera, from F = gv_scene_flags:
// - F & 0x20, a close-up: with F & 0x10C0 = 0x10C0 two views (player 0 in view A, player 1
//   in view B) at pitch 768 and distance 5000, F |= 0x2000; else one view (player 0 when
//   F & 0x40, else player 1) at pitch 896 and distance 3800, F &= ~0x2000. F is stored before
//   any matrix is built. View k: angles (pitch, 0, 0), centred on the player's body point
//   part 0 with T0 = (0, 0, distance). A single close-up leaves view B as it was.
// - otherwise: angles (576, -player 0's facing, 0) and T0 = (0, 70, 4000) into view A, whose
//   32 bytes are then copied to view B; view A is centred on the players' midpoint. With
//   F & 0x1000 view B turns along player 1's facing (a copy of the angles at sp+24;
//   gv_camera_vec keeps player 0's yaw), is centred on the midpoint too, and both views stand
//   600 further back.
// Frame 64 bytes: r at sp+16, the angle copy at sp+24, s0..s6 at sp+32..+56, ra at sp+60.
// s0 the view count, s1 the view k, s2 view k's matrix (view A in normal play), s3 the first
// player of a close-up (view B in normal play), s4 the pitch (player 0's record in normal
// play), s5 the distance, s6 the close-up player's body point.
#include "psx_routine.h"
#include "guest/region/body.h"
#include "guest/region/player.h"
#include "guest/region/screen.h"

using namespace psx;
using namespace region;

namespace {
namespace pl = region_player_rec;
constexpr int16_t vec = gp_rel(gv_camera_vec), spin = gp_rel(gv_camera_spin), pair = gp_rel(gv_rand_pair),
                  aux = gp_rel(gv_camera_aux), counter = gp_rel(gv_screen_counter), flags = gp_rel(gv_scene_flags);
constexpr int16_t centred = 16, angles = 24;   // frame: the local vector r, the second view's angles
constexpr int16_t tx = 20, ty = 24, tz = 28;   // matrix_rec translation words
constexpr uint32_t player0 = gv_region_players, player1 = gv_region_players + region_player_size;
constexpr int16_t other = static_cast<int16_t>(region_player_size);
constexpr uint32_t game_normal = 0x8010BE50, game_exit = 0x8010C07C;
constexpr uint32_t game_store = 0x8010BD84, game_loop = 0x8010BD94, game_view = 0x8010BDAC;
}  // namespace

// One coordinate of the players' midpoint into the frame at sp + DST, the two halfwords at
// BASE + A and BASE + B (eight instructions).
#define MID_LANE(BASE, A, B, DST)   \
    r.lh(a0, A, BASE);              \
    r.lh(a1, B, BASE);              \
    r.nop();                        \
    r.addu(a0, a0, a1);             \
    r.srl(a1, a0, 31);              \
    r.addu(a0, a0, a1);             \
    r.sra(a0, a0, 1);               \
    r.sh(a0, DST, sp);

// The players' midpoint in x, y and z into r at sp+16, the origins at BASE + A and BASE + B
// (21 instructions, the three coordinates interleaved).
#define MIDPOINT(BASE, A, B)        \
    r.lh(a0, (A) + 0, BASE);        \
    r.lh(a1, (B) + 0, BASE);        \
    r.lh(a2, (A) + 2, BASE);        \
    r.addu(a0, a0, a1);             \
    r.lh(a3, (B) + 2, BASE);        \
    r.srl(a1, a0, 31);              \
    r.addu(a0, a0, a1);             \
    r.lh(t0, (A) + 4, BASE);        \
    r.sra(a0, a0, 1);               \
    r.lh(t1, (B) + 4, BASE);        \
    r.addu(a2, a2, a3);             \
    r.sh(a0, centred + 0, sp);      \
    r.srl(a3, a2, 31);              \
    r.addu(a2, a2, a3);             \
    r.sra(a2, a2, 1);               \
    r.addu(t0, t0, t1);             \
    r.sh(a2, centred + 2, sp);      \
    r.srl(t1, t0, 31);              \
    r.addu(t0, t0, t1);             \
    r.sra(t0, t0, 1);               \
    r.sh(t0, centred + 4, sp);

// The translation of the matrix at M less the turned centre r (13 instructions).
#define UNCENTRE(M)                 \
    r.lw(v1, tx, M);                \
    r.lh(v0, centred + 0, sp);      \
    r.lw(a0, ty, M);                \
    r.subu(v1, v1, v0);             \
    r.lh(v0, centred + 2, sp);      \
    r.sw(v1, tx, M);                \
    r.lw(v1, tz, M);                \
    r.subu(a0, a0, v0);             \
    r.lh(v0, centred + 4, sp);      \
    r.sw(a0, ty, M);                \
    r.nop();                        \
    r.subu(v1, v1, v0);             \
    r.sw(v1, tz, M);

// The 32 bytes of the matrix at SRC copied to DST word by word (16 instructions).
#define COPY_VIEW(DST, SRC)                          \
    _Pragma("GCC unroll 64")                         \
    for (int16_t w = 0; w < 32; w += 16) {           \
        r.lw(t0, w + 0, SRC);                        \
        r.lw(t1, w + 4, SRC);                        \
        r.lw(t2, w + 8, SRC);                        \
        r.lw(t3, w + 12, SRC);                       \
        r.sw(t0, w + 0, DST);                        \
        r.sw(t1, w + 4, DST);                        \
        r.sw(t2, w + 8, DST);                        \
        r.sw(t3, w + 12, DST);                       \
    }

// View A at M with the base translation (0, Y, Z), then turned by the angles of gv_camera_vec
// (nine instructions, the call's delay slot included).
#define BASE_VIEW(M, Y, Z)          \
    r.la(M, gv_region_view_matrix); \
    r.sw(zero, tx, M);              \
    r.li(v0, Y);                    \
    r.sw(v0, ty, M);                \
    r.li(v0, Z);                    \
    r.sw(v0, tz, M);                \
    r.addiu(a0, gp, vec);           \
    JAL(rg_rotation_xyz, r.move(a1, M));

// ---- the orbiting camera ----
PSX_ROUTINE(8010BAF0)
  BLOCK(0x8010BAF0, 23)
    r.addiu(sp, sp, -32);
    r.save(24, s0, ra);
    r.lhu(v0, spin, gp);
    r.nop();
    r.addiu(v0, v0, camera_spin_step);
    r.sh(v0, spin, gp);
    r.lhu(v1, pair + 2, gp);
    r.lhu(a0, pair + 0, gp);
    r.addu(v1, v1, v0);                               // base yaw + spin (16 bits)
    r.sh(a0, vec + 0, gp);
    r.sh(v1, vec + 2, gp);
    r.sh(zero, vec + 4, gp);
    BASE_VIEW(s0, camera_orbit_y, camera_orbit_z)
  BLOCK(0x8010BB4C, 40)                               // view B: view A uncentred
    r.la(v1, gv_region_view_matrix2);
    COPY_VIEW(v1, s0)
    r.lui(v0, hi(player0));                           // centre: the midpoint at y = 0
    MID_LANE(v0, lo(player0 + pl::place + 0), lo(player1 + pl::place + 0), centred + 0)
    MID_LANE(v0, lo(player0 + pl::place + 4), lo(player1 + pl::place + 4), centred + 4)
    r.sh(zero, centred + 2, sp);
    r.move(a0, s0);
    r.addiu(a1, sp, centred);
    JAL(rg_rotate_v16, r.addiu(a2, sp, centred));
  BLOCK(0x8010BBEC, 18)
    UNCENTRE(s0)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the intro sweep ----
PSX_DECLARE(8010BC38)

PSX_ROUTINE(8010BC34)
  BLOCK(0x8010BC34, 1)
    r.lh(v0, counter, gp);
    FALLTHROUGH(8010BC38);
PSX_END

PSX_ROUTINE(8010BC38)
  BLOCK(0x8010BC38, 6)
    r.addiu(sp, sp, -24);
    r.save(16, s0, ra);
    r.slti(v0, v0, sweep_frames + 1);
    BEQ(v0, zero, 0x8010BC74, r.nop());
  BLOCK(0x8010BC50, 4)
    r.lh(v0, aux, gp);
    r.nop();
    BNE(v0, zero, 0x8010BC74, r.nop());
  BLOCK(0x8010BC60, 5)                                // still sweeping: t = the counter
    r.lhu(v1, counter, gp);
    r.nop();
    r.sll(v1, v1, 16);
    J(0x8010BC80, r.sra(v1, v1, 16));
  BLOCK(0x8010BC74, 3)                                // ended: the end pose, latched
    r.li(v1, sweep_frames);
    r.li(v0, 1);
    r.sh(v0, aux, gp);
  BLOCK(0x8010BC80, 13)
    r.sra(v0, v1, 1);
    r.li(a0, sweep_pitch);
    r.subu(a0, a0, v0);
    r.sh(a0, vec + 0, gp);
    r.addiu(v0, v0, sweep_yaw);
    r.sh(v0, vec + 2, gp);
    r.sh(zero, vec + 4, gp);
    r.move(s0, v1);
    r.la(a1, gv_region_view_matrix);
    r.addiu(a0, gp, vec);
    JAL(rg_rotation_xyz, r.nop());
  BLOCK(0x8010BCB4, 6)                                // the same angles into view B
    r.la(a1, gv_region_view_matrix2);
    r.addiu(a0, gp, vec);
    r.sll(s0, s0, 1);
    JAL(rg_rotation_xyz, r.nop());
  BLOCK(0x8010BCCC, 17)
    r.li(v0, sweep_z);
    r.subu(v0, v0, s0);
    r.la(v1, gv_region_view_matrix);
    r.sw(zero, tx, v1);
    r.li(a0, sweep_y);
    r.sw(a0, ty, v1);
    r.sw(v0, tz, v1);
    r.la(v1, gv_region_view_matrix2);
    r.sw(zero, tx, v1);
    r.sw(a0, ty, v1);
    r.sw(v0, tz, v1);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the in-game camera ----
PSX_ROUTINE(8010BD10)
  BLOCK(0x8010BD10, 14)
    r.addiu(sp, sp, -64);
    r.save(32, s0, s1, s2, s3, s4, s5, s6, ra);
    r.lhu(v1, flags, gp);
    r.nop();
    r.andi(v0, v1, camera_bit::close_up);
    BEQ(v0, zero, game_normal, r.andi(v0, v1, camera_bit::close_up_both));
  BLOCK(0x8010BD48, 3)                                // a close-up
    r.li(a0, camera_bit::close_up_both);
    BNE(v0, a0, 0x8010BD6C, r.nop());
  BLOCK(0x8010BD54, 6)                                // both players, one per view
    r.li(s0, 2);
    r.move(s3, zero);
    r.li(s4, camera_both_pitch);
    r.li(s5, camera_both_z);
    J(game_store, r.ori(v1, v1, camera_bit::dual_close_up));
  BLOCK(0x8010BD6C, 6)                                // one player: 0 with 0x40, else 1
    r.li(s0, 1);
    r.andi(v0, v1, camera_bit::close_up_first);
    r.sltiu(s3, v0, 1);
    r.li(s4, camera_close_pitch);
    r.li(s5, camera_close_z);
    r.andi(v1, v1, static_cast<uint16_t>(~camera_bit::dual_close_up));
  BLOCK(game_store, 4)                                // the flags before any matrix
    r.sh(v1, flags, gp);
    r.move(s1, zero);
    BLEZ(s0, game_exit, r.nop());
  BLOCK(game_loop, 4)                                 // view k: A, then B
    r.sll(v0, s1, 16);
    r.lui(s2, hi(gv_region_view_matrix));
    BEQ(v0, zero, game_view, r.addiu(s2, s2, lo(gv_region_view_matrix)));
  BLOCK(0x8010BDA4, 2)
    r.la(s2, gv_region_view_matrix2);
  BLOCK(game_view, 20)                                // player (first + k), its body point
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.addu(v0, s3, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sll(v1, v0, 6);                                 // x 2088
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.la(s6, gv_region_players);
    r.addu(s6, s6, v1);
    r.addiu(s6, s6, body_player::part0_pos);
    r.sh(s4, vec + 0, gp);
    r.sh(zero, vec + 2, gp);
    r.sh(zero, vec + 4, gp);
    r.addiu(a0, gp, vec);
    JAL(rg_rotation_xyz, r.move(a1, s2));
  BLOCK(0x8010BDFC, 4)
    r.move(a0, s2);
    r.move(a1, s6);
    JAL(rg_rotate_v16, r.addiu(a2, sp, centred));
  BLOCK(0x8010BE0C, 15)                               // t = (-r.x, -r.y, distance - r.z)
    r.lh(v0, centred + 0, sp);
    r.lh(v1, centred + 2, sp);
    r.negu(v0, v0);
    r.sw(v0, tx, s2);
    r.negu(v1, v1);
    r.sw(v1, ty, s2);
    r.lh(v0, centred + 4, sp);
    r.addiu(s1, s1, 1);
    r.subu(v0, s5, v0);
    r.sw(v0, tz, s2);
    r.sll(v0, s1, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, s0);
    BNE(v0, zero, game_loop, r.nop());
  BLOCK(0x8010BE48, 2)
    J(game_exit, r.nop());
  BLOCK(game_normal, 17)                              // normal play: along player 0's facing
    r.lui(v0, hi(player0 + pl::heading));
    r.lhu(v0, lo(player0 + pl::heading), v0);
    r.li(v1, camera_game_pitch);
    r.sh(v1, vec + 0, gp);
    r.negu(v0, v0);
    r.sh(v0, vec + 2, gp);
    r.sh(zero, vec + 4, gp);
    BASE_VIEW(s2, camera_game_y, camera_game_z)
  BLOCK(0x8010BE94, 45)                               // view B := view A; A centred on the midpoint
    r.la(s3, gv_region_view_matrix2);
    COPY_VIEW(s3, s2)
    r.lui(v0, hi(player0));
    MIDPOINT(v0, lo(player0 + pl::place), lo(player1 + pl::place))
    r.addiu(a1, sp, centred);
    r.addiu(a2, sp, centred);
    r.move(a0, s2);
    JAL(rg_rotate_v16, r.nop());
  BLOCK(0x8010BF48, 18)
    UNCENTRE(s2)
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(v0, v0, camera_bit::second_view);
    BEQ(v0, zero, game_exit, r.nop());
  BLOCK(0x8010BF90, 16)                               // the second view: player 1's facing
    r.lhu(v0, vec + 0, gp);
    r.lhu(v1, vec + 2, gp);
    r.lhu(a0, vec + 4, gp);
    r.sh(v0, angles + 0, sp);
    r.sh(v1, angles + 2, sp);
    r.sh(a0, angles + 4, sp);
    r.la(s4, player0);
    r.lhu(v0, other + pl::heading, s4);
    r.nop();
    r.negu(v0, v0);
    r.sh(v0, angles + 2, sp);
    r.move(a1, s3);
    r.addiu(a0, sp, angles);
    JAL(rg_rotation_xyz, r.nop());
  BLOCK(0x8010BFD0, 25)
    MIDPOINT(s4, pl::place, other + pl::place)
    r.move(a0, s3);
    r.addiu(a1, sp, centred);
    JAL(rg_rotate_v16, r.addiu(a2, sp, centred));
  BLOCK(0x8010C034, 18)                               // view B centred; both 600 further back
    r.lw(v1, tx, s3);
    r.lh(v0, centred + 0, sp);
    r.lw(a0, ty, s3);
    r.subu(v1, v1, v0);
    r.lh(v0, centred + 2, sp);
    r.sw(v1, tx, s3);
    r.lw(v1, tz, s3);
    r.subu(a0, a0, v0);
    r.lh(v0, centred + 4, sp);
    r.sw(a0, ty, s3);
    r.lw(a0, tz, s2);
    r.subu(v1, v1, v0);
    r.sw(v1, tz, s3);
    r.lw(v1, tz, s3);
    r.addiu(a0, a0, camera_second_view_back);
    r.addiu(v1, v1, camera_second_view_back);
    r.sw(a0, tz, s2);
    r.sw(v1, tz, s3);
  BLOCK(game_exit, 10)
    r.restore(32, s0, s1, s2, s3, s4, s5, s6, ra);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
