// area04's two camera controllers, each called by the resident program once per frame with
// the camera_rec in a0.
//
// 0x8013D000, the side view: with px, py, pz the low halves of the player's position and dy
// its displacement y of the frame, the focus gv_sp_player_pos := (px, py, pz), the look-at
// goal := (px - 256, py - dy - 96, pz), the eye goal := (px + 256, py - 4 dy - 96, pz) (all
// stored as 16 bits); then res_ease_camera_target and res_ease_camera_eye at rates 3, 3, 3.
//
// 0x8013D0C8, the fixed place: the focus as above; n = the unit vector (4.12) from
// (1220, -4310, 2639) to the player; look-at y := (7 look-at y + eye y + (ny + 2622) / 2) / 8;
// while actor-table entry 5 has flags bit 4 and ov_weight_unparked is non-zero, the eye y
// goes to 3/4 eye y + 1/4 (that entry's y - 800), no higher than -4438, and a look-at y
// below entry 5's y - 128 halfway up to it, no higher than -4694; else the eye y goes to 3/4
// eye y + 1/4 (-4438). The eye stands at x 1220, z 2639; the look-at x and z lie half of
// (nx - 1986, nz + 2443) from it. Every division truncates toward zero.
#include "psx_routine.h"
#include "guest/area04/platform.h"
#include "guest/area04/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area04;

namespace {
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t player_dy = gv_player + actor_rec::delta + 4;
constexpr uint32_t scratch = 0x1F800000;
static_assert(hi(player_x) == hi(player_dy) && hi(player_x) == hi(player_z));
static_assert(gv_sp_eye_goal == scratch && gv_sp_look_goal == scratch + 8 && gv_sp_player_pos == scratch + 0x10);
constexpr int16_t sp16(uint32_t a) { return static_cast<int16_t>(a - scratch); }
constexpr int16_t eye_x = camera_rec::eye, eye_y = camera_rec::eye + 2, eye_z = camera_rec::eye + 4;
constexpr int16_t look_x = camera_rec::look_at, look_y = camera_rec::look_at + 2, look_z = camera_rec::look_at + 4;
constexpr uint32_t followed = gv_actor_table + actor_rec::size * fixed_camera_entry;
constexpr int16_t s16(int32_t v) { return static_cast<int16_t>(v); }
constexpr uint32_t u32(int32_t v) { return static_cast<uint32_t>(v); }
}  // namespace

// 8 instructions, one horizontal axis of the fixed place's look-at: LOOK := EYE + (the unit
// vector's s16 at sp + N + BIAS) / 2, truncated toward zero. Uses v0, v1 and a0.
#define LOOK_AXIS(N, EYE, LOOK, BIAS)                 \
    r.lh(v0, N, sp);                                  \
    r.lh(v1, EYE, s0);                                \
    r.addiu(v0, v0, s16(BIAS));                       \
    r.srl(a0, v0, 31);                                \
    r.addu(v0, v0, a0);                               \
    r.sra(v0, v0, 1);                                 \
    r.addu(v0, v1, v0);                               \
    r.sh(v0, LOOK, s0)

// ---- the side view ----
PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 31)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(player_x));
    r.lhu(a1, lo(player_x), v0);                      // px
    r.lhu(a2, lo(player_y), v0);                      // py
    r.lhu(a3, lo(player_z), v0);                      // pz
    r.lw(t0, lo(player_dy), v0);                      // dy
    r.lui(v1, hi(scratch));
    r.sh(a1, sp16(gv_sp_player_pos), v1);
    r.sh(a2, sp16(gv_sp_player_pos + 2), v1);
    r.sh(a3, sp16(gv_sp_player_pos + 4), v1);
    r.addiu(v0, a1, -256);
    r.sh(v0, sp16(gv_sp_look_goal), v1);
    r.sh(a3, sp16(gv_sp_look_goal + 4), v1);
    r.addiu(v0, a1, 256);
    r.sh(v0, sp16(gv_sp_eye_goal), v1);
    r.sh(a3, sp16(gv_sp_eye_goal + 4), v1);
    r.addiu(v0, t0, 96);
    r.subu(v0, a2, v0);
    r.sh(v0, sp16(gv_sp_look_goal + 2), v1);          // py - (dy + 96)
    r.sll(v0, t0, 2);
    r.addiu(v0, v0, 96);
    r.subu(t1, a2, v0);                               // py - (4 dy + 96)
    r.move(a0, s0);
    r.li(a1, 3);
    r.li(a2, 3);
    r.li(a3, 3);
    JAL(res_ease_camera_target, r.sh(t1, sp16(gv_sp_eye_goal + 2), v1));
  BLOCK(0x8013D07C, 5)
    r.move(a0, s0);
    r.li(a1, 3);
    r.li(a2, 3);
    JAL(res_ease_camera_eye, r.li(a3, 3));
  BLOCK(0x8013D090, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the fixed place ----
PSX_ROUTINE(8013D0C8, 8013D12C)
  BLOCK(0x8013D0C8, 25)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lui(v0, hi(player_x));
    r.lhu(a1, lo(player_x), v0);
    r.lhu(a2, lo(player_y), v0);
    r.lhu(a3, lo(player_z), v0);
    r.lui(v1, hi(scratch));
    r.sh(a1, sp16(gv_sp_player_pos), v1);
    r.sh(a2, sp16(gv_sp_player_pos + 2), v1);
    r.sh(a3, sp16(gv_sp_player_pos + 4), v1);
    r.addiu(v0, a1, s16(-static_cast<int32_t>(fixed_camera_x)));   // from the reference point
    r.sh(v0, 16, sp);
    r.addiu(v0, a2, s16(-fixed_camera_ref_y));
    r.sh(v0, 18, sp);
    r.addiu(v0, a3, s16(-static_cast<int32_t>(fixed_camera_z)));
    r.sh(v0, 20, sp);
    r.lui(s1, hi(followed));
    r.addiu(s1, s1, lo(followed));
    r.addiu(a0, sp, 16);
    r.addiu(a1, sp, 16);
    JAL(res_normalize_vector, r.nop());
  BLOCK(0x8013D12C, 13)                               // the look-at height, an eighth of the way
    r.lh(t0, 18, sp);                                 // ny
    r.lh(v1, look_y, s0);                             // L
    r.lh(a0, eye_y, s0);                              // E, the old eye height
    r.addiu(t0, t0, s16(fixed_camera_bias_y));
    r.srl(v0, t0, 31);
    r.addu(t0, t0, v0);
    r.sra(t0, t0, 1);
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    r.addu(v0, v0, a0);
    r.addu(v0, v0, t0);
    BGEZ(v0, 0x8013D164, r.nop());
  BLOCK(0x8013D160, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013D164, 7)
    r.sra(v0, v0, 3);
    r.sh(v0, look_y, s0);
    r.lw(v1, actor_rec::flags, s1);
    r.nop();
    r.andi(v1, v1, static_cast<int16_t>(fixed_camera_follow_flag));
    BEQ(v1, zero, 0x8013D218, r.lui(v1, hi(ov_weight_unparked)));
  BLOCK(0x8013D180, 4)
    r.lw(v1, lo(ov_weight_unparked), v1);
    r.nop();
    BEQ(v1, zero, 0x8013D218, r.nop());
    // ---- following entry 5 ----
  BLOCK(0x8013D190, 7)
    r.lw(v1, actor_rec::pos + 4, s1);                 // Y5
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, s16(fixed_camera_follow_eye));
    BGEZ(v0, 0x8013D1B0, r.nop());
  BLOCK(0x8013D1AC, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013D1B0, 7)
    r.sra(v0, v0, 2);
    r.sh(v0, eye_y, s0);
    r.lh(v0, eye_y, s0);
    r.nop();
    r.slti(v0, v0, s16(fixed_camera_eye_rest));
    BEQ(v0, zero, 0x8013D1D0, r.li(v0, u32(fixed_camera_eye_rest)));
  BLOCK(0x8013D1CC, 1)
    r.sh(v0, eye_y, s0);
  BLOCK(0x8013D1D0, 6)
    r.lw(v1, actor_rec::pos + 4, s1);
    r.lh(a1, look_y, s0);
    r.addiu(v0, v1, s16(fixed_camera_follow_look));
    r.slt(v0, v0, a1);
    BEQ(v0, zero, 0x8013D1FC, r.addu(v0, a1, v1));
  BLOCK(0x8013D1E8, 5)                                // a look-at below it: halfway up
    r.addiu(v0, v0, s16(fixed_camera_follow_look));
    r.srl(a2, v0, 31);
    r.addu(v0, v0, a2);
    r.sra(v0, v0, 1);
    r.sh(v0, look_y, s0);
  BLOCK(0x8013D1FC, 5)
    r.lh(v0, look_y, s0);
    r.nop();
    r.slti(v0, v0, s16(fixed_camera_look_top));
    BEQ(v0, zero, 0x8013D238, r.li(v0, u32(fixed_camera_look_top)));
  BLOCK(0x8013D210, 2)
    J(0x8013D238, r.sh(v0, look_y, s0));
    // ---- at rest ----
  BLOCK(0x8013D218, 5)
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, s16(fixed_camera_eye_rest));
    BGEZ(v0, 0x8013D230, r.nop());
  BLOCK(0x8013D22C, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013D230, 2)
    r.sra(v0, v0, 2);
    r.sh(v0, eye_y, s0);
    // ---- the fixed eye and the look-at direction ----
  BLOCK(0x8013D238, 25)
    r.li(v0, fixed_camera_x);
    r.sh(v0, eye_x, s0);
    r.li(v0, fixed_camera_z);
    r.sh(v0, eye_z, s0);
    LOOK_AXIS(16, eye_x, look_x, fixed_camera_bias_x);   // nx
    LOOK_AXIS(20, eye_z, look_z, fixed_camera_bias_z);   // nz
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
