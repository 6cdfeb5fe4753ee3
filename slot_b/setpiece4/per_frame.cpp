// The set-piece mode's per-frame routine (guest 0x8013FD74), which the resident program
// enters once a frame through a routine pointer.
//
// Idle mode: the idle pass (func_8013FC8C) is the whole frame. Active mode:
//   - arena clamp: a player farther than 3840 from (x 0, z 0x1000) (squared length of the
//     16-bit offset above 0xE10000, from res_normalize_vector) is put back on the circle,
//     x = 15 v.x >> 4 and z = (15 v.z >> 4) + 0x1000 of the unit vector v;
//   - the player's point (x, y - 128, z) projected with the view matrix (one RTPS); a point
//     inside screen x 161..223, y 97..143 with the launch hold run out and player z >= 1
//     launches a projectile (func_8013E8E4) and holds the next launch 15 frames;
//   - hit test: a link word of kind 0xB on entity 0 while no hit is held names a body; class
//     0xD00 or 0xF00 (masked with 0xFF00) or body kind 2 is no hit. A hit holds 32 frames,
//     stops the projectiles, pushes the player away (divisor 12) unless the class is 0xE00,
//     shakes the camera, plays 0x79, vibrates and counts hits_left down; the sixth sets
//     gv_mode_done and returns the mode to idle (the rest of the frame still runs);
//   - timers: frame_count + 1, the launch hold and the hit hold counted down, impact x 7/8,
//     the shake offset d x ((d & 2) - 1) with d = hit hold - 20 while the hold is 17 or more;
//   - the aim point: entity 0 plus 1/22 of the unit vector toward the player, at entity y +
//     the height offset; the player's horizontal distance (res_sqrt);
//   - near push (no push running, distance below 768): push (divisor 24), projectiles
//     stopped, shake 0 and six arc particles from alternating sides above entity 0 toward
//     player_point, each with its own random height;
//   - then push step, projectiles, chains, arc particles, ring effect, typing panel and
//     screen overlay, in this order.
//
// Frame: 64 bytes, s0..s4 at sp+40..sp+56, ra at sp+60; the vector at sp+24, the arc start
// at sp+32, the fifth argument at sp+16. s2 = entity 0 throughout; s3 = the scratchpad and
// s4 = sp4_mode until the near push; s1 = gv_player, then sp4_mode; s0 = the view matrix,
// the contacted body (then its class), gv_player; in the near push s0 counts the points,
// s1 = 0x800B0000 (the seed's page), s3 = 128, s4 = 0x80140000.
#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
// Routines of the module.
constexpr uint32_t idle_pass = 0x8013FC8C;
constexpr uint32_t launch = 0x8013E8E4;
constexpr uint32_t stop_projectiles = 0x8013E8C0;
constexpr uint32_t push_start = 0x8013F694;
constexpr uint32_t vibration_strong = 0x8013D000;
constexpr uint32_t arc_start = 0x8013E500;
constexpr uint32_t push_step = 0x8013F520;
constexpr uint32_t projectile_pass = 0x8013E97C;
constexpr uint32_t chain_pass = 0x8013DEEC;
constexpr uint32_t particle_step = 0x8013E650;
constexpr uint32_t ring_effect = 0x8013D860;
constexpr uint32_t typing_panel = 0x8013F848;
constexpr uint32_t screen_overlay = 0x8013EE04;

constexpr uint32_t gte_cmd_rtps = 0x4A180001;
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_point = 0x20, sp_sxy = static_cast<int16_t>(gv_sp_sxy - scratch);

constexpr int16_t arena_z = 0x1000;
constexpr uint32_t arena_limit = 0xE10000;       // 3840 squared
constexpr int16_t raise = -128;
constexpr int16_t window_x0 = 161, window_x1 = 223, window_y0 = 97, window_y1 = 143;
constexpr uint32_t launch_hold = 15;
constexpr uint32_t hit_kind = 0xB, hit_hold = 32, shake_from = 17;
constexpr int16_t shake_centre = 20;
constexpr uint32_t class_mask = 0xFF00, class_d = 0xD00, class_e = 0xE00, class_f = 0xF00, kind_no_hit = 2;
constexpr uint32_t hit_divisor = 12, near_divisor = 24;
constexpr uint32_t hit_sound = 0x79;
constexpr uint32_t aim_divisor = 22;
constexpr uint32_t near_limit = 768;
constexpr int16_t arc_x = 0x800, arc_z = 0x384, arc_rise = 0x100;
constexpr uint32_t arc_points = 6, arc_steps = 16, arc_life = 128;
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);
constexpr uint32_t player_page = 0x800F0000;
}  // namespace

// Blocks of the body and those "only in the plain function": "58 of 61; 8013FD74, 8013FDB0, 8013FDC0".
PSX_BODY_ACCEPTS(8013FD74, 8013FDB8, 8013FDEC, 8013FDFC, 8013FE28, 8013FE38, 8013FE40, 8013FE9C, 8013FEB0,
                 8013FEB8, 8013FECC, 8013FED4, 8013FEE4, 8013FEEC, 8013FEF4, 8013FF0C, 8013FF1C, 8013FF2C, 8013FF3C, 8013FF50,
                 8013FF58, 8013FF60, 8013FF6C, 8013FF78, 8013FF88, 8013FF90, 8013FF98, 8013FFA0, 8013FFBC,
                 8013FFC8, 8013FFE4, 8013FFE8, 8013FFF8, 80140004, 80140008, 80140010, 80140020, 80140028,
                 8014003C, 80140050, 80140098, 80140160, 80140174, 8014017C, 80140184, 8014018C, 80140194,
                 801401B4, 80140200, 8014021C, 80140224, 8014022C, 80140234, 8014023C, 80140244, 8014024C,
                 80140254)
PSX_ROUTINE(8013FD74, 8013FDB8, 8013FDEC, 8013FE38, 8013FE40, 8013FEEC, 8013FF2C, 8013FF3C, 8013FF6C, 8013FF88,
            8013FF90, 8013FF98, 8013FFA0, 80140098, 80140160, 80140184, 8014018C, 80140194, 80140200, 80140224,
            8014022C, 80140234, 8014023C, 80140244, 8014024C, 80140254)
  BLOCK(0x8013FD74, 15)
    r.addiu(sp, sp, -64);
    r.sw(s2, 48, sp);
    r.lui(s2, hi(sp4_entities));
    r.addiu(s2, s2, lo(sp4_entities));
    r.sw(s3, 52, sp);
    r.lui(s3, scratch >> 16);
    r.sw(s4, 56, sp);
    r.lui(s4, hi(sp4_mode));
    r.addiu(s4, s4, lo(sp4_mode));
    r.sw(ra, 60, sp);
    r.sw(s1, 44, sp);
    r.lbu(v0, sp4_mode_rec::idle, s4);
    r.sw(s0, 40, sp);
    BEQ(v0, zero, 0x8013FDC0, r.lui(s1, hi(gv_player)));
  BLOCK(0x8013FDB0, 2)                                // idle: the idle pass is the frame
    JAL(idle_pass, r.nop());
  BLOCK(0x8013FDB8, 2)
    J(0x80140254, r.nop());
  // ---- arena clamp ----
  BLOCK(0x8013FDC0, 11)
    r.addiu(s1, s1, lo(gv_player));
    r.lhu(v0, actor_rec::pos + 0, s1);
    r.lhu(v1, actor_rec::pos + 8, s1);
    r.addiu(a0, sp, 24);
    r.sh(v0, 24, sp);
    r.addiu(v1, v1, -arena_z);
    r.sh(zero, 26, sp);
    r.sh(v1, 28, sp);
    r.move(a1, a0);
    JAL(res_normalize_vector, r.nop());
  BLOCK(0x8013FDEC, 4)
    r.lui(v1, arena_limit >> 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013FE28, r.nop());               // inside the arena
  BLOCK(0x8013FDFC, 11)                               // back onto the circle
    r.lh(v0, 24, sp);
    r.lh(v1, 28, sp);
    r.sll(a0, v0, 4);
    r.subu(a0, a0, v0);
    r.sra(a0, a0, 4);
    r.sw(a0, actor_rec::pos + 0, s1);
    r.sll(a0, v1, 4);
    r.subu(a0, a0, v1);
    r.sra(a0, a0, 4);
    r.addiu(a0, a0, arena_z);
    r.sw(a0, actor_rec::pos + 8, s1);
  // ---- the player's point on the screen ----
  BLOCK(0x8013FE28, 4)
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013FE38, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013FE40, 23)
    r.lhu(v0, actor_rec::pos + 0, s1);
    r.lhu(v1, actor_rec::pos + 4, s1);
    r.lhu(a0, actor_rec::pos + 8, s1);
    r.addiu(v1, v1, raise);
    r.sh(v0, sp_point + 0, s3);
    r.sh(v1, sp_point + 2, s3);
    r.sh(a0, sp_point + 4, s3);
    r.lwc2(gte_vxy0, sp_point + 0, s3);
    r.lwc2(gte_vz0, sp_point + 4, s3);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.swc2(gte_sxy2, sp_sxy, s3);
    r.lh(v0, sp_sxy + 0, s3);
    r.lh(v1, sp_sxy + 2, s3);
    r.nop();
    r.sh(v0, sp4_mode_rec::player_sx, s4);
    r.sh(v1, sp4_mode_rec::player_sy, s4);
    r.lw(v0, sp4_mode_rec::launch_wait, s4);
    r.nop();
    r.nop();
    BNE(v0, zero, 0x8013FEF4, r.nop());               // launch held
  BLOCK(0x8013FE9C, 5)                                // screen x 161..223
    r.lh(v0, sp4_mode_rec::player_sx, s4);
    r.nop();
    r.slti(v1, v0, window_x0);
    BNE(v1, zero, 0x8013FEF4, r.slti(v0, v0, window_x1 + 1));
  BLOCK(0x8013FEB0, 2)
    BEQ(v0, zero, 0x8013FEF4, r.nop());
  BLOCK(0x8013FEB8, 5)                                // screen y 97..143
    r.lh(v0, sp4_mode_rec::player_sy, s4);
    r.nop();
    r.slti(v1, v0, window_y0);
    BNE(v1, zero, 0x8013FEF4, r.slti(v0, v0, window_y1 + 1));
  BLOCK(0x8013FECC, 2)
    BEQ(v0, zero, 0x8013FEF4, r.nop());
  BLOCK(0x8013FED4, 4)
    r.lw(v0, actor_rec::pos + 8, s1);
    r.nop();
    BLEZ(v0, 0x8013FEF4, r.nop());                    // the player behind: no launch
  BLOCK(0x8013FEE4, 2)
    JAL(launch, r.nop());
  BLOCK(0x8013FEEC, 2)
    r.li(v0, launch_hold);
    r.sw(v0, sp4_mode_rec::launch_wait, s4);
  // ---- hit test on entity 0 ----
  BLOCK(0x8013FEF4, 6)
    r.lw(v0, sp4_entity_rec::link, s2);
    r.nop();
    r.srl(v1, v0, 28);
    r.li(a0, hit_kind);
    BNE(v1, a0, 0x8013FFC8, r.nop());
  BLOCK(0x8013FF0C, 4)
    r.lw(v0, sp4_mode_rec::hit_timer, s4);
    r.nop();
    BNE(v0, zero, 0x8013FFC8, r.nop());               // a hit is held
  BLOCK(0x8013FF1C, 4)
    r.lhu(a0, sp4_entity_rec::link, s2);
    r.move(s1, s4);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013FF2C, 4)
    r.move(s0, v0);
    r.lhu(a0, sp4_entity_rec::link, s2);
    JAL(res_get_body_kind, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013FF3C, 5)
    r.lh(v1, body_rec::class_a, s0);
    r.li(a0, class_d);
    r.andi(s0, v1, class_mask);                       // s0 = the class
    BEQ(s0, a0, 0x8013FFC8, r.li(a0, class_f));
  BLOCK(0x8013FF50, 2)
    BEQ(s0, a0, 0x8013FFC8, r.li(a0, kind_no_hit));
  BLOCK(0x8013FF58, 2)
    BEQ(v0, a0, 0x8013FFC8, r.li(v0, hit_hold));
  BLOCK(0x8013FF60, 3)                                // a hit
    r.sw(v0, sp4_mode_rec::hit_timer, s1);
    JAL(stop_projectiles, r.nop());
  BLOCK(0x8013FF6C, 3)
    r.li(v0, class_e);
    BEQ(s0, v0, 0x8013FF88, r.nop());                 // class 0xE00: no push
  BLOCK(0x8013FF78, 4)
    r.move(a0, s2);
    r.nop();
    JAL(push_start, r.li(a1, hit_divisor));
  BLOCK(0x8013FF88, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013FF90, 2)
    JAL(res_play_sound, r.li(a0, hit_sound));
  BLOCK(0x8013FF98, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x8013FFA0, 7)
    r.lbu(v0, sp4_mode_rec::hits_left, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, sp4_mode_rec::hits_left, s1);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013FFC8, r.li(v0, 1));
  BLOCK(0x8013FFBC, 3)                                // the sixth hit: the mode is done
    r.lui(v1, hi(gv_mode_done));
    r.sh(v0, lo(gv_mode_done), v1);
    r.sb(v0, sp4_mode_rec::idle, s1);
  // ---- timers ----
  BLOCK(0x8013FFC8, 7)
    r.move(s1, s4);
    r.lw(v0, sp4_mode_rec::frame_count, s1);
    r.lw(v1, sp4_mode_rec::launch_wait, s1);
    r.addiu(v0, v0, 1);
    r.sw(v0, sp4_mode_rec::frame_count, s1);
    BEQ(v1, zero, 0x8013FFE8, r.addiu(v1, v1, -1));
  BLOCK(0x8013FFE4, 1)
    r.sw(v1, sp4_mode_rec::launch_wait, s1);
  BLOCK(0x8013FFE8, 4)
    r.lh(v0, sp4_mode_rec::impact, s1);
    r.nop();
    BEQ(v0, zero, 0x80140010, r.sll(v1, v0, 3));
  BLOCK(0x8013FFF8, 3)
    r.subu(v1, v1, v0);                               // 7 impact
    BGEZ(v1, 0x80140008, r.nop());
  BLOCK(0x80140004, 1)
    r.addiu(v1, v1, 7);
  BLOCK(0x80140008, 2)
    r.sra(v1, v1, 3);
    r.sh(v1, sp4_mode_rec::impact, s1);
  BLOCK(0x80140010, 4)
    r.lw(v0, sp4_mode_rec::hit_timer, s1);
    r.sw(zero, sp4_mode_rec::shake_offset, s1);
    BEQ(v0, zero, 0x80140028, r.nop());
  BLOCK(0x80140020, 2)
    r.addiu(v0, v0, -1);
    r.sw(v0, sp4_mode_rec::hit_timer, s1);
  BLOCK(0x80140028, 5)
    r.lw(v0, sp4_mode_rec::hit_timer, s1);
    r.nop();
    r.slti(v1, v0, shake_from);
    BNE(v1, zero, 0x80140050, r.addiu(v0, v0, -shake_centre));
  BLOCK(0x8014003C, 5)                                // the shake: d x ((d & 2) - 1)
    r.andi(v1, v0, 2);
    r.addiu(v1, v1, -1);
    r.mult(v0, v1);
    r.mflo(v0);
    r.sw(v0, sp4_mode_rec::shake_offset, s1);
  // ---- aim point and distance ----
  BLOCK(0x80140050, 18)
    r.lui(s0, hi(gv_player));
    r.addiu(s0, s0, lo(gv_player));
    r.lhu(v0, actor_rec::pos + 0, s0);
    r.lhu(v1, sp4_entity_rec::pos_x, s2);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.lhu(a1, sp4_entity_rec::pos_z, s2);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.subu(a0, a0, a1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sh(v0, 24, sp);
    r.sh(zero, 26, sp);
    r.sh(a0, 28, sp);
    r.addiu(a0, sp, 24);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80140098, 50)
    r.lh(v0, 24, sp);
    r.li(v1, aim_divisor);
    r.div(v0, v1);
    r.lhu(a0, sp4_entity_rec::pos_x, s2);
    r.nop();
    r.mflo(v0);
    r.addu(v0, a0, v0);
    r.sh(v0, sp4_mode_rec::aim_point + 0, s1);
    r.lhu(v0, sp4_entity_rec::pos_y, s2);
    r.lhu(a0, sp4_mode_rec::height_offset, s1);
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, sp4_mode_rec::aim_point + 2, s1);
    r.lh(v0, 28, sp);
    r.nop();
    r.div(v0, v1);
    r.lhu(a0, sp4_entity_rec::pos_z, s2);
    r.nop();
    r.mflo(v0);
    r.addu(v0, a0, v0);
    r.sh(v0, sp4_mode_rec::aim_point + 4, s1);
    r.lw(v0, actor_rec::pos + 0, s0);                 // the offsets again, for the distance
    r.lw(v1, sp4_entity_rec::pos_x, s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.lw(a0, actor_rec::pos + 8, s0);
    r.lw(v1, sp4_entity_rec::pos_z, s2);
    r.nop();
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.mult(v0, v0);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a0);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_sqrt, r.addu(a0, v0, a0));
  // ---- near push ----
  BLOCK(0x80140160, 5)
    r.sw(v0, sp4_mode_rec::player_dist, s4);
    r.lh(v1, sp4_mode_rec::push_timer, s4);
    r.slti(v0, v0, near_limit);
    BNE(v1, zero, 0x8014021C, r.move(a0, s2));        // a push runs
  BLOCK(0x80140174, 2)
    BEQ(v0, zero, 0x8014021C, r.li(a1, near_divisor));   // not near
  BLOCK(0x8014017C, 2)
    JAL(push_start, r.lui(s4, 0x8014));
  BLOCK(0x80140184, 2)
    JAL(stop_projectiles, r.lui(s1, 0x800B));
  BLOCK(0x8014018C, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80140194, 8)
    r.lhu(v0, sp4_entity_rec::pos_x, s2);
    r.lhu(v1, sp4_entity_rec::pos_z, s2);
    r.li(s3, arc_life);
    r.addiu(v0, v0, -arc_x);
    r.addiu(v1, v1, -arc_z);
    r.sh(v0, 32, sp);
    r.sh(v1, 36, sp);
    r.move(s0, zero);
  BLOCK(0x801401B4, 19)                               // point s0: its own random height
    SEED_ADVANCE(v0, v1, seed_off, s1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.lhu(v1, sp4_entity_rec::pos_y, s2);
    r.sll(v0, v0, 3);
    r.subu(v1, v1, v0);
    r.addiu(v1, v1, -arc_rise);
    r.sh(v1, 34, sp);
    r.addiu(a0, sp, 32);
    r.addiu(a1, s4, lo(sp4_mode + sp4_mode_rec::player_point));
    r.li(a2, 1);
    r.sw(s3, 16, sp);
    JAL(arc_start, r.li(a3, arc_steps));
  BLOCK(0x80140200, 7)                                // the other side next
    r.lh(v0, 32, sp);
    r.addiu(s0, s0, 1);
    r.negu(v0, v0);
    r.sh(v0, 32, sp);
    r.slti(v1, s0, arc_points);
    BNE(v1, zero, 0x801401B4, r.nop());
  // ---- the mode's passes ----
  BLOCK(0x8014021C, 2)
    JAL(push_step, r.nop());
  BLOCK(0x80140224, 2)
    JAL(projectile_pass, r.nop());
  BLOCK(0x8014022C, 2)
    JAL(chain_pass, r.nop());
  BLOCK(0x80140234, 2)
    JAL(particle_step, r.nop());
  BLOCK(0x8014023C, 2)
    JAL(ring_effect, r.nop());
  BLOCK(0x80140244, 2)
    JAL(typing_panel, r.nop());
  BLOCK(0x8014024C, 2)
    JAL(screen_overlay, r.nop());
  BLOCK(0x80140254, 8)
    r.lw(ra, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
