// The mode's camera controller (guest 0x801402D8), which the resident program calls with its
// camera_rec in a0, one camera step per call; nothing in the module calls it. The camera
// record is only handed on.
//
// While the player's z word is below -2650 it calls res_step_camera(camera, 0) and returns.
// Otherwise, with px, py, pz the low halves of the player's position, fy = py - 128, O the
// main object and its state s:
//   - focus (px, fy, pz) at gv_sp_player_pos;
//   - look-at x, z = (3 p + O's whole word) / 4 toward zero, y = -4608; the stack vector
//     (look - p) with y 0, normalised to (nx, 0, nz);
//   - eye (px - 3 (nx / 4), O.y - 1000, pz - 3 (nz / 4)), the quarters toward zero;
//   - by s: 0..3 eye (px - nx/2, O.y - 1900, pz - (nz/2 + 512)); 13, 14 with n' = the
//     vector (-px, 0, 1024 - pz) normalised, eye (px - n'x >> 1, fy - 280, pz - n'z >> 1)
//     and look (px + n'x >> 1, fy - 200, pz + n'z >> 1); 10..12, 15, 16, 21 eye (px - nx/3,
//     fy, pz - nz/3), look y = O.y + 1600; 20, 22 eye (px + nz/2, fy - 380, pz - nx/2),
//     look y = O.y (halves and thirds toward zero);
//   - a bomb whose state is not 0 overrides both: with m = the vector (B.x - px, 0, B.z - pz)
//     normalised, look (B.x, fy - 200, B.z), eye (px - mx >> 1, fy - 1024, pz - mz >> 1);
//   - a look-at y of -4607 or more becomes -4608;
//   - res_prepare_camera(camera) when the player's status_f2 is 3 and gv_alt_mode is not 1;
//   - res_ease_camera_target(camera, 32, 24, 32), res_ease_camera_eye(camera, 24, 24, 24);
//   - while sp2_ctrl_rec.view_offset_frames is not 0: res_offset_view(0, 0, view_offset),
//     view_offset += 24, one frame off the count, and view_offset := 0 when it reaches 0.
// Goals are halfwords computed in 32 bits (they wrap). Frame 40 bytes: the vector at
// sp+16..+21, s0 (the scratchpad) at sp+24, s1 (the player's position) at sp+28, s2 (the
// camera) at sp+32, ra at sp+36.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"

using namespace psx;

namespace {
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr uint32_t player_status = gv_player + player_rec::status_f2;
constexpr uint32_t obj_x = sp2_main_object + sp2_object_rec::pos_x;
constexpr uint32_t obj_y = sp2_main_object + sp2_object_rec::pos_y;
constexpr uint32_t obj_z = sp2_main_object + sp2_object_rec::pos_z;
constexpr uint32_t obj_state = sp2_main_object + sp2_object_rec::state;
constexpr uint32_t bomb_x = sp2_bombs + sp2_bomb_rec::pos_x;
constexpr uint32_t bomb_z = sp2_bombs + sp2_bomb_rec::pos_z;
constexpr uint32_t bomb_state = sp2_bombs + sp2_bomb_rec::state;
constexpr uint32_t offset_frames = sp2_ctrl + sp2_ctrl_rec::view_offset_frames;
constexpr uint32_t view_offset = sp2_ctrl + sp2_ctrl_rec::view_offset;

// Goals from s0 = the scratchpad.
constexpr int16_t eye_x = 0x00, eye_y = 0x02, eye_z = 0x04;
constexpr int16_t look_x = 0x08, look_y = 0x0A, look_z = 0x0C;
constexpr int16_t focus_x = 0x10, focus_y = 0x12, focus_z = 0x14;
constexpr int16_t vec_x = 16, vec_y = 18, vec_z = 20;     // the stack vector

constexpr int16_t far_z = -2650;                 // below it the resident camera step runs
constexpr int16_t focus_rise = -128;
constexpr int16_t look_height = -4608, look_limit = -4607;
constexpr int16_t eye_rise = -1000;
constexpr int16_t perch_rise = -1900, perch_back = 512;
constexpr int16_t arena_centre_z = 1024;
constexpr int16_t run_eye_rise = -280, run_look_rise = -200;
constexpr int16_t flight_look_drop = 1600;
constexpr int16_t side_eye_rise = -380;
constexpr int16_t bomb_eye_rise = -1024, bomb_look_rise = -200;
constexpr int16_t offset_step = 24;
constexpr uint32_t third = 0x55555556;           // high word of x times it: x / 3 toward minus infinity

// Where the placements and the tail begin.
constexpr uint32_t perch = 0x80140500, run = 0x80140484, flight = 0x80140548, side = 0x801405A4;
constexpr uint32_t bomb = 0x801405EC, limit = 0x8014067C, status = 0x80140698, ease = 0x801406D8;
constexpr uint32_t done = 0x80140748;

static_assert(hi(obj_x) == hi(obj_z) && hi(obj_y) == hi(obj_state) && hi(obj_x) == hi(obj_y));
static_assert(hi(bomb_x) == hi(bomb_z) && hi(bomb_x) == hi(bomb_state));
static_assert(hi(offset_frames) == hi(view_offset) && lo(gv_sp_eye_goal) == 0);
}  // namespace

// d := d / 4 toward zero (t scratch): 4 instructions.
#define QUARTER(d, t)       \
    r.sra(t, d, 31);        \
    r.srl(t, t, 30);        \
    r.addu(d, d, t);        \
    r.sra(d, d, 2)

// d := d / 2 toward zero (t scratch): 3 instructions.
#define HALF(d, t)          \
    r.srl(t, d, 31);        \
    r.addu(d, d, t);        \
    r.sra(d, d, 1)

PSX_ROUTINE(801402D8, 8014031C, 801403B8, 801404A4, 80140628, 801406D8, 801406EC, 80140700, 80140724)
  BLOCK(0x801402D8, 14)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);                                   // the camera record
    r.sw(ra, 36, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(s1, hi(player_pos));
    r.addiu(s1, s1, lo(player_pos));
    r.lw(v0, 8, s1);                                  // the player's z word
    r.lui(s0, hi(gv_sp_eye_goal));
    r.nop();
    r.slti(v0, v0, far_z);
    BEQ(v0, zero, 0x80140324, r.nop());
  BLOCK(0x80140310, 3)                                // far back: the resident camera step alone
    r.move(a0, s2);
    JAL(res_step_camera, r.move(a1, zero));
  BLOCK(0x8014031C, 2)
    J(done, r.nop());
  // ---- focus, look-at goal and the direction from the player toward it ----
  BLOCK(0x80140324, 37)
    r.lh(t0, 0, s1);                                  // px
    r.lh(t1, 4, s1);                                  // py
    r.lh(t2, 8, s1);                                  // pz
    r.sh(t0, focus_x, s0);
    r.addiu(v0, t1, focus_rise);
    r.sh(v0, focus_y, s0);
    r.sh(t2, focus_z, s0);
    r.lui(v1, hi(obj_x));
    r.lw(v0, lo(obj_x), v1);
    r.nop();
    r.sll(a0, t0, 1);
    r.addu(a0, a0, t0);
    r.addu(a0, a0, v0);                               // 3 px + O.x
    QUARTER(a0, v0);
    r.sh(a0, look_x, s0);
    r.lw(v0, lo(obj_z), v1);
    r.sll(a1, t2, 1);
    r.addu(a1, a1, t2);
    r.addu(a1, a1, v0);                               // 3 pz + O.z
    QUARTER(a1, v0);
    r.sh(a1, look_z, s0);
    r.li(v0, look_height);
    r.sh(v0, look_y, s0);
    r.subu(v0, a0, t0);
    r.sh(v0, vec_x, sp);
    r.subu(v0, a1, t2);
    r.sh(v0, vec_z, sp);
    r.sh(zero, vec_y, sp);
    r.addiu(a0, sp, vec_x);
    JAL(res_normalize_vector, r.addiu(a1, sp, vec_x));
  // ---- the general eye goal, then the placement by the object's state ----
  BLOCK(0x801403B8, 31)
    r.lh(t0, 0, s1);
    r.lh(v0, vec_x, sp);                              // nx
    r.lh(t2, 8, s1);
    QUARTER(v0, v1);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.subu(v0, t0, v0);
    r.sh(v0, eye_x, s0);
    r.lh(v0, vec_z, sp);                              // nz
    r.lh(t1, 4, s1);
    QUARTER(v0, v1);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.subu(v0, t2, v0);
    r.sh(v0, eye_z, s0);
    r.lui(a2, hi(obj_y));
    r.lh(v0, lo(obj_y), a2);                          // O.y
    r.nop();
    r.addiu(v0, v0, eye_rise);
    r.sh(v0, eye_y, s0);
    r.lbu(a3, lo(obj_state), a2);
    r.nop();
    r.sltiu(v0, a3, 4);
    BNE(v0, zero, perch, r.nop());
  BLOCK(0x80140434, 4)
    r.addiu(v0, a3, -13);
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, run, r.addiu(a0, sp, vec_x));
  BLOCK(0x80140444, 4)
    r.addiu(v0, a3, -10);
    r.sltiu(v0, v0, 3);
    BNE(v0, zero, flight, r.li(v1, 15));
  BLOCK(0x80140454, 2)
    BEQ(a3, v1, flight, r.li(v1, 16));
  BLOCK(0x8014045C, 2)
    BEQ(a3, v1, flight, r.li(v1, 21));
  BLOCK(0x80140464, 2)
    BEQ(a3, v1, flight, r.li(v1, 20));
  BLOCK(0x8014046C, 2)
    BEQ(a3, v1, side, r.li(v1, 22));
  BLOCK(0x80140474, 2)
    BEQ(a3, v1, side, r.nop());
  BLOCK(0x8014047C, 2)                                // any other state: the general goals
    J(bomb, r.nop());
  // ---- states 13 and 14: along the line from the arena centre through the player ----
  BLOCK(0x80140484, 8)
    r.negu(v0, t0);
    r.sh(v0, vec_x, sp);
    r.li(v0, arena_centre_z);
    r.subu(v0, v0, t2);
    r.sh(v0, vec_z, sp);
    r.sh(zero, vec_y, sp);
    JAL(res_normalize_vector, r.addiu(a1, sp, vec_x));
  BLOCK(0x801404A4, 23)
    r.lh(t0, 0, s1);
    r.lh(v0, vec_x, sp);
    r.lh(t1, 4, s1);
    r.sra(v0, v0, 1);
    r.subu(v1, t0, v0);
    r.sh(v1, eye_x, s0);
    r.addu(v1, t0, v0);
    r.sh(v1, look_x, s0);
    r.addiu(t1, t1, focus_rise);                      // fy
    r.addiu(v1, t1, run_eye_rise);
    r.sh(v1, eye_y, s0);
    r.addiu(v1, t1, run_look_rise);
    r.sh(v1, look_y, s0);
    r.lh(t2, 8, s1);
    r.lh(v0, vec_z, sp);
    r.nop();
    r.sra(v0, v0, 1);
    r.subu(v1, t2, v0);
    r.sh(v1, eye_z, s0);
    r.addu(v1, t2, v0);
    r.sh(v1, look_z, s0);
    J(bomb, r.nop());
  // ---- states 0..3: low behind the player ----
  BLOCK(0x80140500, 18)
    r.lh(v0, vec_x, sp);
    r.lh(v1, vec_z, sp);
    HALF(v0, a0);
    r.subu(v0, t0, v0);
    r.sh(v0, eye_x, s0);
    HALF(v1, a0);
    r.addiu(v1, v1, perch_back);
    r.subu(v1, t2, v1);
    r.sh(v1, eye_z, s0);
    r.lh(v0, lo(obj_y), a2);
    r.nop();
    r.addiu(v0, v0, perch_rise);
    J(bomb, r.sh(v0, eye_y, s0));
  // ---- states 10..12, 15, 16, 21: close behind the player, looking below the object ----
  BLOCK(0x80140548, 23)
    r.lh(v0, vec_x, sp);
    r.lui(a0, static_cast<uint16_t>(third >> 16));
    r.ori(a0, a0, static_cast<uint16_t>(third));
    r.mult(v0, a0);
    r.lh(a1, vec_z, sp);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.subu(v1, v1, v0);                               // nx / 3 toward zero
    r.subu(v1, t0, v1);
    r.sh(v1, eye_x, s0);
    r.mult(a1, a0);
    r.sra(a1, a1, 31);
    r.mfhi(v1);
    r.subu(v1, v1, a1);                               // nz / 3 toward zero
    r.subu(v1, t2, v1);
    r.sh(v1, eye_z, s0);
    r.addiu(v0, t1, focus_rise);
    r.sh(v0, eye_y, s0);
    r.lh(v0, lo(obj_y), a2);
    r.nop();
    r.addiu(v0, v0, flight_look_drop);
    J(bomb, r.sh(v0, look_y, s0));
  // ---- states 20 and 22: beside the player, square to the line of sight ----
  BLOCK(0x801405A4, 18)
    r.lh(v0, vec_z, sp);
    r.lh(v1, vec_x, sp);
    HALF(v0, a0);
    r.addu(v0, t0, v0);
    r.sh(v0, eye_x, s0);
    HALF(v1, a0);
    r.subu(v1, t2, v1);
    r.sh(v1, eye_z, s0);
    r.addiu(v0, t1, focus_rise);
    r.addiu(v0, v0, side_eye_rise);
    r.sh(v0, eye_y, s0);
    r.lh(v0, lo(obj_y), a2);
    r.nop();
    r.sh(v0, look_y, s0);
  // ---- a live bomb is framed whatever the state ----
  BLOCK(0x801405EC, 5)
    r.lui(v1, hi(bomb_state));
    r.lbu(v0, lo(bomb_state), v1);
    r.nop();
    BEQ(v0, zero, limit, r.nop());
  BLOCK(0x80140600, 10)
    r.lh(a0, lo(bomb_x), v1);
    r.lh(v0, lo(bomb_z), v1);
    r.subu(a0, a0, t0);
    r.sh(a0, vec_x, sp);
    r.subu(v0, v0, t2);
    r.sh(v0, vec_z, sp);
    r.sh(zero, vec_y, sp);
    r.addiu(a0, sp, vec_x);
    JAL(res_normalize_vector, r.addiu(a1, sp, vec_x));
  BLOCK(0x80140628, 21)
    r.lh(t0, 0, s1);
    r.lh(t1, 4, s1);
    r.lh(t2, 8, s1);
    r.lui(v1, hi(bomb_x));
    r.lh(v0, lo(bomb_x), v1);
    r.lh(a0, lo(bomb_z), v1);
    r.sh(v0, look_x, s0);
    r.sh(a0, look_z, s0);
    r.addiu(t1, t1, focus_rise);                      // fy
    r.addiu(v0, t1, bomb_look_rise);
    r.sh(v0, look_y, s0);
    r.addiu(v0, t1, bomb_eye_rise);
    r.sh(v0, eye_y, s0);
    r.lh(v0, vec_x, sp);
    r.lh(v1, vec_z, sp);
    r.sra(v0, v0, 1);
    r.subu(v0, t0, v0);
    r.sh(v0, eye_x, s0);
    r.sra(v1, v1, 1);
    r.subu(v1, t2, v1);
    r.sh(v1, eye_z, s0);
  // ---- the look-at goal never above -4608 ----
  BLOCK(0x8014067C, 5)
    r.lh(v0, look_y, s0);
    r.nop();
    r.slti(v0, v0, look_limit);
    BNE(v0, zero, status, r.nop());
  BLOCK(0x80140690, 2)
    r.li(v0, look_height);
    r.sh(v0, look_y, s0);
  // ---- the camera preparation, the easing, the view-offset sweep ----
  BLOCK(0x80140698, 7)
    r.lui(v0, hi(gv_player));
    r.addiu(v0, v0, lo(gv_player));
    r.lb(v1, player_rec::status_f2, v0);
    r.nop();
    r.li(v0, 3);
    BNE(v1, v0, ease, r.nop());
  BLOCK(0x801406B4, 6)
    r.lui(v0, hi(gv_alt_mode));
    r.lbu(v1, lo(gv_alt_mode), v0);
    r.nop();
    r.li(v0, 1);
    BEQ(v1, v0, ease, r.nop());
  BLOCK(0x801406CC, 3)
    r.move(a0, s2);
    JAL(res_prepare_camera, r.nop());
  BLOCK(0x801406D8, 5)
    r.move(a0, s2);
    r.li(a1, 32);
    r.li(a2, 24);
    JAL(res_ease_camera_target, r.li(a3, 32));
  BLOCK(0x801406EC, 5)
    r.move(a0, s2);
    r.li(a1, 24);
    r.li(a2, 24);
    JAL(res_ease_camera_eye, r.li(a3, 24));
  BLOCK(0x80140700, 5)
    r.lui(v1, hi(offset_frames));
    r.lbu(v0, lo(offset_frames), v1);
    r.nop();
    BEQ(v0, zero, done, r.nop());
  BLOCK(0x80140714, 4)
    r.lh(a2, lo(view_offset), v1);
    r.move(a0, zero);
    JAL(res_offset_view, r.move(a1, zero));
  BLOCK(0x80140724, 8)
    r.lui(v1, hi(offset_frames));
    r.lhu(v0, lo(view_offset), v1);
    r.lbu(a0, lo(offset_frames), v1);
    r.addiu(v0, v0, offset_step);
    r.sh(v0, lo(view_offset), v1);
    r.addiu(a0, a0, -1);
    BNE(a0, zero, done, r.sb(a0, lo(offset_frames), v1));
  BLOCK(0x80140744, 1)
    r.sh(zero, lo(view_offset), v1);                  // the sweep is over
  BLOCK(0x80140748, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef QUARTER
#undef HALF
