// The player set-up (guest 0x80104DC8..0x80105597), run once before a match and before the
// demonstration.
//
//   0x80104DC8 a0 = record (a1 is overwritten at once): the motion state cleared - ctl,
//              point_a, point_b and their velocities, sway, sway_vel, clash_cooldown and
//              hit_lock; matrix[0] and matrix[1] each a copy of the 32-byte record at
//              gv_player_root_matrix; hit_point and the previous hit point (x, y, z); then
//              each glove entry a copy of the eight bytes at +732 and the eight at +740 (the
//              fourth halfwords included); pose[0..16] x, y, z; shake_time, shake_level,
//              frame, down_depth; cycle_rate, cycle_phase; spin, stick_angle, turn_rate;
//              hist_y1, hist_y2, hist_index; control. No stack.
//   0x80104FF0 a0 = record (a1 is not read): flags := 0x80; both health values := 0x4000;
//              fatigue, exertion, anim (the word), anim_pos, anim_mark := 0. Then per display
//              buffer: the eight quads_a from image 8 (code 0x2E, tag length 9, grey 80;
//              corner 0 and 3 its coordinates +8 and +14, corner 1 their midpoint, corner 2
//              +10 for even quads and +12 for odd ones, each word sign-extended from the
//              halfword; texture page +0 and colour table +2 over the words' upper halves);
//              the four modes_a; the two quads_b from image 6 (length 9, its four
//              coordinates, colour table +2 plus the record's index, texture page +0), each
//              followed by its modes_b. Every draw mode is func_8011C2A4(mode, 0, 1, 21, 0).
//              Then per buffer the HUD tiles: tile 0 length 3, code 0x60, y 200, height 6;
//              tiles 1..4 each a copy of the one before; width 1 for tiles 4 and 3; colours
//              (240, 255, 64), (224, 64, 0), (200, 0, 0) for tiles 0..2.
//              Frame 64: the fifth argument +16, s0..s6 +24..+48, ra +52. s0 the record, s1
//              the buffer, s2 the next quads_a, s3 the quad, s4 the next modes_a, s5 the next
//              quads_b, s6 the next modes_b (each set lies buffer after buffer).
//   0x801053F8 both players placed (player 1's mode read first: 20 or more puts it at z 120),
//              their character data pointers set (data[2] = file + word 1, data[0] = file +
//              word 0, data[1] = second block + its word 0); per player 0x80104FF0, then
//              0x80104DC8 (a1 = 0), animation 0 from frame 0, then the opponent set-up
//              func_80112F68 (a1 = 0); gv_count_display, gv_down_count := 0; the ports: 0
//              and 1 with bit 0x1000 of gv_scene_flags, else gv_title_flag and its xor 1.
//              Frame 32: s0 +16, s1 +20, ra +24; s0 player 0, s1 player 1.
#include "players_steps.h"

using namespace region_players;

namespace {

constexpr uint32_t image_a = gv_image_table + 16 * image_quads_a;
constexpr uint32_t image_b = gv_image_table + 16 * image_quads_b;
constexpr int16_t quad_size = 40, mode_size = 12, tile_size = 16, tile_stride = 32;
constexpr uint32_t quads_a_count = 8, modes_a_count = 4, quads_b_count = 2;
constexpr uint32_t quad_tag = 0x0900;                   // upper half: 9 words follow
constexpr uint32_t quad_code = 0x2E, quad_grey = 80, quad_words = 9;
constexpr uint32_t draw_mode_dither = 1, draw_mode_page = 21;
constexpr int16_t tile_y = 200, tile_h = 6, tile_words = 3, tile_code = 0x60;

// Offsets in a textured quad: colour bytes and code, the corners' coordinates, colour table
// and texture page.
namespace quad {
constexpr int16_t len = 3, colour = 4, code = 7, uv0 = 12, clut = 14, uv1 = 20, tpage = 22, uv2 = 28, uv3 = 36;
}
namespace tile {
constexpr int16_t len = 3, colour = 4, code = 7, y = 10, w = 12, h = 14;
}

// 6 instructions: the draw mode at REG, as every primitive of the record has it.
#define DRAW_MODE(REG)                                                  \
    r.move(a0, REG);                                                    \
    r.li(a2, draw_mode_dither);                                         \
    r.li(a3, draw_mode_page);                                           \
    r.sw(zero, 16, sp);                                                 \
    JAL(rg_draw_mode_packet, r.move(a1, zero));

// 13 instructions: the character data pointers of the record P from its file and block.
#define CHAR_POINTERS(P, FILE, BLOCK_AREA)                              \
    r.la(v1, FILE);                                                     \
    r.lui(a1, hi(BLOCK_AREA));                                          \
    r.lw(v0, 4, v1);                                                    \
    r.addiu(a1, a1, lo(BLOCK_AREA));                                    \
    r.lw(a0, 0, v1);                                                    \
    r.lw(a2, 0, a1);                                                    \
    r.addu(v0, v1, v0);                                                 \
    r.sw(v0, pl::data + 8, P);                                          \
    r.addu(a0, v1, a0);                                                 \
    r.sw(a0, pl::data, P);                                              \
    r.addu(a2, a1, a2);                                                 \
    r.sw(a2, pl::data + 4, P);

// 31 instructions: quad O (a byte offset from s2) from the image at t4's descriptor, its
// corner 2 from the halfword C2 of the descriptor. Each field is read again after the
// stores before it, as the compiled code does.
PSX_INLINE void quad_a(Cpu& r, int16_t o, uint32_t c2) {
    r.li(v0, quad_code);
    r.sb(v0, static_cast<int16_t>(o + quad::code), s2);
    r.lui(v0, quad_tag);
    r.sw(v0, o, s2);
    r.li(v0, quad_grey);
    r.sb(v0, static_cast<int16_t>(o + quad::colour), s2);
    r.sb(v0, static_cast<int16_t>(o + quad::colour + 1), s2);
    r.sb(v0, static_cast<int16_t>(o + quad::colour + 2), s2);
    r.lh(v0, lo(image_a + image_rec::u), t4);           // corner 0
    r.lbu(v1, lo(image_a + image_rec::u + 1), t4);
    r.sw(v0, static_cast<int16_t>(o + quad::uv0), s2);
    r.lbu(a1, lo(image_a + 15), t4);
    r.lbu(a2, lo(image_a + image_rec::u), t4);
    r.lbu(a3, lo(image_a + 14), t4);
    r.addu(v1, v1, a1);                                 // corner 1: the midpoint of 0 and 3
    r.sll(v1, v1, 7);
    r.andi(v1, v1, 0xFF00);
    r.addu(a2, a2, a3);
    r.sra(a2, a2, 1);
    r.or_(v1, v1, a2);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sw(v1, static_cast<int16_t>(o + quad::uv1), s2);
    r.lh(v0, lo(image_a + 14), t4);                     // corner 3
    r.lh(v1, lo(c2), t4);                               // corner 2
    r.sw(v0, static_cast<int16_t>(o + quad::uv3), s2);
    r.sw(v1, static_cast<int16_t>(o + quad::uv2), s2);
    r.lhu(v0, lo(image_a + image_rec::tpage), t4);
    r.lhu(v1, lo(image_a + image_rec::clut), t4);
    r.sh(v0, static_cast<int16_t>(o + quad::tpage), s2);
    r.sh(v1, static_cast<int16_t>(o + quad::clut), s2);
}

// 56 instructions: the five HUD tiles of the buffer whose tile 0 lies at record + T.
PSX_INLINE void hud_tiles(Cpu& r, int16_t t) {
    auto at = [t](int k, int16_t off) { return static_cast<int16_t>(t + tile_stride * k + off); };
    r.li(v0, tile_words);
    r.sb(v0, at(0, tile::len), s0);
    r.li(v0, tile_code);
    r.sb(v0, at(0, tile::code), s0);
    r.li(t0, tile_y);
    r.sh(t0, at(0, tile::y), s0);
    r.li(v0, tile_h);
    r.sh(v0, at(0, tile::h), s0);
    _Pragma("GCC unroll 64") for (int k = 0; k < 4; ++k) {    // tile k + 1 := tile k
        r.lw(a0, at(k, 0), s0);
        r.lw(a1, at(k, 4), s0);
        r.lw(a2, at(k, 8), s0);
        r.lw(a3, at(k, 12), s0);
        r.sw(a0, at(k + 1, 0), s0);
        r.sw(a1, at(k + 1, 4), s0);
        r.sw(a2, at(k + 1, 8), s0);
        r.sw(a3, at(k + 1, 12), s0);
    }
    r.li(v0, 1);
    r.sh(v0, at(4, tile::w), s0);
    r.sh(v0, at(3, tile::w), s0);
    r.li(v0, 240);                                      // tile 0 (240, 255, 64)
    r.sb(v0, at(0, tile::colour), s0);
    r.li(v0, 255);
    r.sb(v0, at(0, tile::colour + 1), s0);
    r.li(v1, 64);
    r.sb(v1, at(0, tile::colour + 2), s0);
    r.li(v0, 224);                                      // tile 1 (224, 64, 0)
    r.sb(v0, at(1, tile::colour), s0);
    r.sb(v1, at(1, tile::colour + 1), s0);
    r.sb(zero, at(1, tile::colour + 2), s0);
    r.sb(t0, at(2, tile::colour), s0);                  // tile 2 (200, 0, 0)
    r.sb(zero, at(2, tile::colour + 1), s0);
    r.sb(zero, at(2, tile::colour + 2), s0);
}

// 13 instructions at B and B + 12, after the record head of the player P: its motion state
// cleared, animation 0 from frame 0, its opponent state set up.
#define PLAYER_SET_UP(B, P)                                             \
  BLOCK((B), 3)                                                         \
    r.move(a0, P);                                                      \
    JAL(rg_player_clear_motion, r.move(a1, zero));                      \
  BLOCK((B) + 12, 10)                                                   \
    FIRST_ANIM(P, v1, v0)                                               \
    r.sw(v1, pl::anim, P);                                              \
    r.move(a0, P);                                                      \
    JAL(rg_cpu_setup, r.move(a1, zero));

}  // namespace

// ---- the motion state ----
PSX_ROUTINE(80104DC8)
  BLOCK(0x80104DC8, 26)
    _Pragma("GCC unroll 64") for (int k = 0; k < 4; ++k) r.sh(zero, static_cast<int16_t>(pl::ctl + 2 * k), a0);
    _Pragma("GCC unroll 64") for (int k = 0; k < 8; ++k) r.sw(zero, static_cast<int16_t>(pl::point_a + 4 * k), a0);
    _Pragma("GCC unroll 64") for (int k = 0; k < 10; ++k) r.sh(zero, static_cast<int16_t>(pl::sway + 2 * k), a0);
    r.la(a1, gv_player_root_matrix);
    r.move(a2, a0);
    r.li(a3, 8);
  BLOCK(0x80104E30, 8)                                  // both root matrices, word by word
    r.lw(v0, 0, a1);
    r.addiu(a1, a1, 4);
    r.sw(v0, pl::matrix, a2);
    r.sw(v0, pl::matrix + 32, a2);
    r.addiu(a3, a3, -1);
    r.addiu(a2, a2, 4);
    BNE(a3, zero, 0x80104E30, r.nop());
  BLOCK(0x80104E50, 104)
    _Pragma("GCC unroll 64") for (int k = 0; k < 3; ++k) {
        r.sh(zero, static_cast<int16_t>(pl::hit_point + 2 * k), a0);
        r.sh(zero, static_cast<int16_t>(pl::hit_point + 8 + 2 * k), a0);
    }
    r.lw(t0, pl::hit_point, a0);                        // the gloves start at the hit point
    r.lw(t1, pl::hit_point + 4, a0);
    r.lw(t2, pl::hit_point + 8, a0);
    r.lw(t3, pl::hit_point + 12, a0);
    _Pragma("GCC unroll 64") for (int g = 0; g < 2; ++g) {
        r.sw(t0, static_cast<int16_t>(pl::glove + 16 * g), a0);
        r.sw(t1, static_cast<int16_t>(pl::glove + 16 * g + 4), a0);
        r.sw(t2, static_cast<int16_t>(pl::glove + 16 * g + 8), a0);
        r.sw(t3, static_cast<int16_t>(pl::glove + 16 * g + 12), a0);
    }
    _Pragma("GCC unroll 64") for (int k = 0; k < 17; ++k) {
        r.sh(zero, static_cast<int16_t>(pl::pose + 8 * k), a0);
        r.sh(zero, static_cast<int16_t>(pl::pose + 8 * k + 2), a0);
        r.sh(zero, static_cast<int16_t>(pl::pose + 8 * k + 4), a0);
    }
    r.sh(zero, pl::shake_time, a0);
    r.sh(zero, pl::shake_level, a0);
    r.sh(zero, pl::frame, a0);
    r.sh(zero, pl::down_depth, a0);
    r.sh(zero, pl::cycle_rate, a0);
    r.sh(zero, pl::cycle_phase, a0);
    _Pragma("GCC unroll 64") for (int k = 0; k < 6; ++k) r.sh(zero, static_cast<int16_t>(pl::spin + 2 * k), a0);
    _Pragma("GCC unroll 64") for (int k = 0; k < 16; ++k) r.sh(zero, static_cast<int16_t>(pl::hist_y1 + 2 * k), a0);
    r.sh(zero, pl::hist_index, a0);
    r.sh(zero, pl::control, a0);
    r.sh(zero, pl::control + 2, a0);
    r.sh(zero, pl::control + 4, a0);
    r.sh(zero, pl::control + 6, a0);
    JR(ra, r.nop());
PSX_END

// ---- the record head and its GPU primitives ----
PSX_ROUTINE(80104FF0)
  BLOCK(0x80104FF0, 25)
    r.addiu(sp, sp, -64);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.save(28, s1, s2, s3, s4, s5, s6, ra);
    r.li(v0, player_flags_setup);
    r.sh(v0, pl::flags, s0);
    r.li(v0, health_full);
    r.sw(v0, pl::hud_vals + 4, s0);
    r.sw(v0, pl::hud_vals, s0);
    r.sh(zero, pl::fatigue, s0);
    r.sh(zero, pl::exertion, s0);
    r.sw(zero, pl::anim, s0);
    r.sh(zero, pl::anim_pos, s0);
    r.sh(zero, pl::anim_mark, s0);
    r.move(s1, zero);                                   // buffer 0
    r.addiu(s2, s0, pl::quads_a);
    r.addiu(s4, s0, pl::modes_a);
    r.addiu(s5, s0, pl::quads_b);
    r.addiu(s6, s0, pl::modes_b);
  BLOCK(0x80105054, 2)                                  // buffer s1
    r.move(s3, zero);
    r.lui(t4, hi(image_a));
  BLOCK(0x8010505C, 66)                                 // quads s3 and s3 + 1
    quad_a(r, 0, image_a + 10);
    quad_a(r, quad_size, image_a + 12);
    r.addiu(s3, s3, 2);
    r.slti(v0, s3, quads_a_count);
    BNE(v0, zero, 0x8010505C, r.addiu(s2, s2, 2 * quad_size));
  BLOCK(0x80105164, 6)                                  // the draw modes, s3 from 8 to 12
    DRAW_MODE(s4)
  BLOCK(0x8010517C, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, quads_a_count + modes_a_count);
    BNE(v0, zero, 0x80105164, r.addiu(s4, s4, mode_size));
  BLOCK(0x8010518C, 1)
    r.move(s3, zero);
  BLOCK(0x80105190, 23)                                 // quads_b s3 and its draw mode
    r.lui(t4, hi(image_b));
    r.li(v0, quad_words);
    r.sb(v0, quad::len, s5);
    r.lhu(v0, lo(image_b + image_rec::u), t4);
    r.lhu(v1, lo(image_b + 10), t4);
    r.sh(v0, quad::uv0, s5);
    r.sh(v1, quad::uv1, s5);
    r.lhu(v0, lo(image_b + 12), t4);
    r.lhu(v1, lo(image_b + 14), t4);
    r.sh(v0, quad::uv2, s5);
    r.sh(v1, quad::uv3, s5);
    r.lhu(v0, lo(image_b + image_rec::clut), t4);
    r.lhu(v1, pl::index, s0);
    r.lhu(a1, lo(image_b + image_rec::tpage), t4);
    r.addu(v0, v0, v1);                                 // one colour table per player
    r.sh(v0, quad::clut, s5);
    r.sh(a1, quad::tpage, s5);
    DRAW_MODE(s6)
  BLOCK(0x801051EC, 5)
    r.addiu(s3, s3, 1);
    r.addiu(s5, s5, quad_size);
    r.slti(v0, s3, quads_b_count);
    BNE(v0, zero, 0x80105190, r.addiu(s6, s6, mode_size));
  BLOCK(0x80105200, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, 2);
    BNE(v0, zero, 0x80105054, r.nop());
  BLOCK(0x80105210, 112)
    hud_tiles(r, pl::hud_tiles);
    hud_tiles(r, pl::hud_tiles + tile_size);
  BLOCK(0x801053D0, 10)
    r.lw(ra, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- both players ----
PSX_ROUTINE(801053F8)
  BLOCK(0x801053F8, 22)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    PLAYERS_PLACE(0x80105450, s0, s1, v0, a0, 30)
    r.sh(v0, pl::heading, s1);
    CHAR_POINTERS(s0, gv_char_data, char_block0)
    CHAR_POINTERS(s1, char_file1, char_block1)
    r.move(a0, s0);
    JAL(rg_player_head, r.move(a1, zero));
  PLAYER_SET_UP(0x801054D4, s0)
  BLOCK(0x80105508, 3)
    r.move(a0, s1);
    JAL(rg_player_head, r.li(a1, 1));
  PLAYER_SET_UP(0x80105514, s1)
  BLOCK(0x80105548, 6)
    r.sh(zero, gp_rel(gv_count_display), gp);
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.sh(zero, gp_rel(gv_down_count), gp);
    r.andi(v0, v0, scene_bit::ports_fixed);
    BEQ(v0, zero, 0x80105570, r.nop());
  BLOCK(0x80105560, 4)                                  // ports 0 and 1
    r.sh(zero, pl::port, s0);
    r.li(v0, 1);
    J(0x80105584, r.sh(v0, pl::port, s1));
  BLOCK(0x80105570, 5)                                  // the port the title chose, and the other
    r.lhu(v0, gp_rel(gv_title_flag), gp);
    r.nop();
    r.sh(v0, pl::port, s0);
    r.xori(v0, v0, 1);
    r.sh(v0, pl::port, s1);
  BLOCK(0x80105584, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
