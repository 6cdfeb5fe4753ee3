// The set-piece mode's viewpoint (guest 0x8013D57C), the camera controller the resident
// program calls with the camera record in a0.
//
// Idle mode: returns 0 and touches nothing. Active: the camera's roll word takes the hit
// shake in degrees as 1/4096 turns ((shake << 12) / 360, truncating); focus and look-at goal
// are the player raised by 128; the eye goal stands above entity 0 (its x and z), at least
// 640 higher and one more unit for every 8 of the player's horizontal distance to it
// (res_sqrt of the 16-bit differences; the 16-bit goal read back is replaced by entity
// y - 640 when entity y - 640 as a word lies below it). Then the camera eases toward the look
// goal (16, 16, 16) and the eye goal (8, 16, 8), the mode's aim height is taken from the eye
// y + 0x3690, and it returns 1.
//
// Frame: 48 bytes, s0..s3 at sp+24..sp+36, ra at sp+40; dx, 0, dz stored at sp+16..sp+20.
// s0 = the scratchpad, s1 = entity 0, s2 = the camera record, s3 = sp4_mode.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t player_page = 0x800F0000;
constexpr int16_t player_x = static_cast<int16_t>(gv_player + actor_rec::pos + 0 - player_page);
constexpr int16_t player_y = static_cast<int16_t>(gv_player + actor_rec::pos + 4 - player_page);
constexpr int16_t player_z = static_cast<int16_t>(gv_player + actor_rec::pos + 8 - player_page);

constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t eye = static_cast<int16_t>(gv_sp_eye_goal - scratch);
constexpr int16_t look = static_cast<int16_t>(gv_sp_look_goal - scratch);
constexpr int16_t focus = static_cast<int16_t>(gv_sp_player_pos - scratch);

constexpr uint32_t degrees = 360;
constexpr int16_t raise = -128;
constexpr int16_t eye_rise = 640;
constexpr uint32_t look_rate = 16, eye_rate_xz = 8, eye_rate_y = 16;
constexpr int16_t aim_base = 0x3690;
}  // namespace

// Blocks of the body and those "only in the plain function": "8 of 11; 8013D57C, 8013D5B8, 8013D5C0".
PSX_BODY_ACCEPTS(8013D57C, 8013D668, 8013D674, 8013D678, 8013D6A8, 8013D6AC, 8013D6C8, 8013D6DC, 8013D6EC)
PSX_ROUTINE(8013D57C, 8013D668, 8013D6C8, 8013D6DC)
  BLOCK(0x8013D57C, 15)
    r.addiu(sp, sp, -48);
    r.sw(s3, 36, sp);
    r.lui(s3, hi(sp4_mode));
    r.addiu(s3, s3, lo(sp4_mode));
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lbu(v0, sp4_mode_rec::idle, s3);
    r.lui(s0, scratch >> 16);
    r.lui(s1, hi(sp4_entities));
    r.addiu(s1, s1, lo(sp4_entities));
    BEQ(v0, zero, 0x8013D5C0, r.nop());
  BLOCK(0x8013D5B8, 2)                                // idle: 0
    J(0x8013D6EC, r.move(v0, zero));
  BLOCK(0x8013D5C0, 42)
    r.lw(v0, sp4_mode_rec::shake_offset, s3);
    r.li(v1, degrees);
    r.sll(v0, v0, 12);
    r.div(v0, v1);
    r.lui(v1, player_page >> 16);
    r.mflo(v0);
    r.sw(v0, camera_rec::angle_2c, s2);               // the shake as a roll angle
    r.lhu(a0, player_x, v1);
    r.lhu(a1, player_y, v1);
    r.lhu(a2, player_z, v1);
    r.addiu(a1, a1, raise);
    r.sh(a0, focus + 0, s0);
    r.sh(a1, focus + 2, s0);
    r.sh(a2, focus + 4, s0);
    r.sh(a0, look + 0, s0);
    r.sh(a1, look + 2, s0);
    r.sh(a2, look + 4, s0);
    r.lhu(a0, player_x, v1);                          // read again after the stores
    r.lhu(v0, sp4_entity_rec::pos_x, s1);
    r.lhu(a2, player_z, v1);
    r.lhu(v1, sp4_entity_rec::pos_z, s1);
    r.subu(v0, a0, v0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // dx
    r.subu(v1, a2, v1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);                                // dz
    r.sh(v0, 16, sp);
    r.sh(zero, 18, sp);
    r.sh(v1, 20, sp);
    r.mult(v0, v0);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.mult(v1, v1);
    r.mflo(v1);
    r.lhu(v0, sp4_entity_rec::pos_x, s1);
    r.nop();
    r.sh(v0, eye + 0, s0);                            // eye goal x
    r.nop();
    JAL(res_sqrt, r.addu(a0, a0, v1));
  BLOCK(0x8013D668, 3)                                // d = the horizontal distance
    r.lhu(a0, sp4_entity_rec::pos_y, s1);
    BGEZ(v0, 0x8013D678, r.move(v1, v0));
  BLOCK(0x8013D674, 1)
    r.addiu(v1, v0, 7);
  BLOCK(0x8013D678, 12)
    r.sra(v1, v1, 3);
    r.addiu(v1, v1, eye_rise);
    r.subu(v1, a0, v1);
    r.sh(v1, eye + 2, s0);                            // eye goal y
    r.lw(v0, sp4_entity_rec::pos_y, s1);
    r.lh(v1, eye + 2, s0);
    r.lhu(a1, sp4_entity_rec::pos_z, s1);
    r.addiu(a2, a0, -eye_rise);
    r.addiu(v0, v0, -eye_rise);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013D6AC, r.nop());
  BLOCK(0x8013D6A8, 1)                                // wrapped: at least 640 above entity 0
    r.sh(a2, eye + 2, s0);
  BLOCK(0x8013D6AC, 7)
    r.sh(a1, eye + 4, s0);                            // eye goal z
    r.move(a0, s2);
    r.li(a1, look_rate);
    r.li(a2, look_rate);
    r.li(a3, look_rate);
    JAL(res_ease_camera_target, r.nop());
  BLOCK(0x8013D6C8, 5)
    r.move(a0, s2);
    r.li(a1, eye_rate_xz);
    r.li(a2, eye_rate_y);
    JAL(res_ease_camera_eye, r.li(a3, eye_rate_xz));
  BLOCK(0x8013D6DC, 4)                                // the aim height from the eye
    r.lhu(v1, camera_rec::eye_y, s2);
    r.li(v0, 1);
    r.addiu(v1, v1, aim_base);
    r.sh(v1, sp4_mode_rec::height_offset, s3);
  BLOCK(0x8013D6EC, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
