// The hovering actor (guest 0x8013FB20): a flying actor that hangs 50 below its home point
// until the player passes underneath (less than 2048 below home, and in view), then circles
// and bobs toward 256 above the player for a random 40 to 59 frames or until its contact
// sphere is touched, and flies back home to hang again.
//
// Frame: 48 bytes, s0 (the actor) at sp+32, s1 at +36, ra at +40; sp+16..+24 carry the
// fifth to seventh arguments of res_actor_add_sphere. s1 holds the frame's vertical step
// dy across the calls of states 2 and 3.
//
// The set-up (flags bit 3 clear): shadow 50, turn rate 113, class words 0 and 0x8101,
// heading 0, resident parameters 6 and 0, pos y = home y + 50, res_init_actor_flight
// (actor, 18), animation 1 from its first frame. The state is the resident program's.
//
// State 1 (hanging): in scene 51 only while the area byte 0x800E77E2 is 1; the player must
// be below home by less than 2048 and res_test_player_in_view (actor, 360, -4096, 1024)
// must answer; then state 2, animation 0, and the timer armed with 40 + ((r * 5) >> 6) from
// a new second seed (r = seed >> 8).
// State 2 (circling): res_apply_actor_rate (actor, 18); heading + 170 (mod 4096, toward
// zero); dy = (player y - (pos y + 256)) >> 3 held within -50..50; vel y = dy + the bob
// (sin(heading) * 30) >> 12; res_move_actor. Contact 6 ends the circling at once (state 3);
// otherwise a sphere of radius 50 at pos, the wing sound (112 or 113 by bit 8 of a new seed)
// at the first frame of the animation, and the timer's end leads to state 3.
// State 3 (returning): dy = (home y - pos y) >> 2; within 50 of home horizontally and
// |dy| < 20 it hangs again (state 1, animation 1, vel y 0, pos y = home y + 50); otherwise
// it steers home (18), turns its heading as in state 2 and moves by dy held within -20..20
// plus the bob.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t hang_below = 50;                    // also the shadow size
constexpr int16_t turn_rate = 113;
constexpr uint16_t hover_class = 0x8101;
constexpr int16_t flight_kind = 18;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr int16_t gated_scene = 51;
constexpr uint32_t gate_byte = gv_area_vars + 2;      // u8 (0x800E77E2)
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t wake_depth = 2048;
constexpr int16_t view_angle = 360, view_turn = -4096, view_range = 1024;
constexpr int16_t circle_frames = 40;
constexpr int16_t heading_step = 170;
constexpr int16_t above_player = 256;
constexpr int16_t climb_limit = 51;                   // |dy| from 51 is held at 50
constexpr int16_t sphere_radius = 50;
constexpr int16_t contact_hit = 6;
constexpr int16_t wing_sound_a = 112, wing_sound_b = 113;
constexpr int16_t home_radius = 50;
constexpr int16_t return_limit = 21;                  // |dy| from 21 is held at 20
}  // namespace

// The body accepts "every block start of the plain translation except 0x8013FB20 and
// 0x8013FB4C (the start and the one-time set-up)".
PSX_BODY_ACCEPTS(8013FB20, 8013FB88, 8013FBA8, 8013FBB4, 8013FBC4, 8013FBCC, 8013FBD8, 8013FBE0,
                 8013FBE8, 8013FBF0, 8013FC04, 8013FC18, 8013FC34, 8013FC40, 8013FC54, 8013FC5C,
                 8013FCA4, 8013FCAC, 8013FCB8, 8013FCCC, 8013FCD0, 8013FD04, 8013FD08, 8013FD14,
                 8013FD1C, 8013FD20, 8013FD2C, 8013FD4C, 8013FD58, 8013FD64, 8013FD90, 8013FDB8,
                 8013FDE0, 8013FDE8, 8013FDEC, 8013FDF8, 8013FE04, 8013FE0C, 8013FE18, 8013FE44,
                 8013FE4C, 8013FE54, 8013FE5C, 8013FE84, 8013FE9C, 8013FEB0, 8013FEB4, 8013FECC,
                 8013FED0, 8013FEDC, 8013FEE4, 8013FEE8, 8013FEF8, 8013FF18)
PSX_ROUTINE(8013FB20, 8013FB88, 8013FBB4, 8013FC54, 8013FCA4, 8013FCB8, 8013FD2C, 8013FD4C,
            8013FD58, 8013FD90, 8013FDF8, 8013FE04, 8013FE44, 8013FE9C, 8013FEF8, 8013FF18)
  BLOCK(0x8013FB20, 11)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    r.li(v1, hang_below);
    BNE(v0, zero, 0x8013FBA8, r.nop());
  BLOCK(0x8013FB4C, 15)                               // one-time set-up
    r.lh(v0, actor_rec::home + 2, s0);
    r.sh(v1, actor_rec::shadow_size, s0);
    r.addu(v0, v0, v1);
    r.sw(v0, actor_rec::pos + 4, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, hover_class);
    r.sh(zero, actor_rec::hit_class, s0);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::res_param2, s0);
    r.sb(zero, actor_rec::res_param3, s0);
    JAL(res_init_actor_flight, r.li(a1, flight_kind));
  BLOCK(0x8013FB88, 8)
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::size + anim_entry::first, v1);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013FBA8, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013FBB4, 4)                                // state dispatch: 2, then 1, then 3
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 2);
    BEQ(v1, v0, 0x8013FCAC, r.slti(v0, v1, 3));
  BLOCK(0x8013FBC4, 2)
    BNE(v0, zero, 0x8013FBE0, r.li(v0, 1));
  BLOCK(0x8013FBCC, 3)
    r.li(v0, 3);
    BEQ(v1, v0, 0x8013FE18, r.li(a2, home_radius));
  BLOCK(0x8013FBD8, 2)
    J(0x8013FF18, r.nop());
  BLOCK(0x8013FBE0, 2)
    BEQ(v1, v0, 0x8013FBF0, r.nop());
  BLOCK(0x8013FBE8, 2)
    J(0x8013FF18, r.nop());
  // ---- state 1: hanging ----
  BLOCK(0x8013FBF0, 5)
    r.lui(v0, hi(scene_id));
    r.lhu(v0, lo(scene_id), v0);
    r.li(v1, gated_scene);
    BNE(v0, v1, 0x8013FC18, r.nop());
  BLOCK(0x8013FC04, 5)                                // scene 51: only while the byte is 1
    r.lui(v0, hi(gate_byte));
    r.lbu(v0, lo(gate_byte), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013FF18, r.nop());
  BLOCK(0x8013FC18, 7)                                // the player below home, not too far
    r.lh(v1, actor_rec::home + 2, s0);
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.nop();
    r.slt(a0, v1, v0);
    BEQ(a0, zero, 0x8013FF18, r.subu(v0, v0, v1));
  BLOCK(0x8013FC34, 3)
    r.slti(v0, v0, wake_depth);
    BEQ(v0, zero, 0x8013FF18, r.move(a0, s0));
  BLOCK(0x8013FC40, 5)
    r.li(a1, view_angle);
    r.li(a2, view_turn);
    r.li(a3, view_range);
    JAL(res_test_player_in_view, r.nop());
  BLOCK(0x8013FC54, 2)
    BEQ(v0, zero, 0x8013FF18, r.li(v0, 2));
  BLOCK(0x8013FC5C, 18)                               // take-off: 40 to 59 frames
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lui(a0, hi(gv_rand_seed2));
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed2), a0, r.lw(a2, actor_rec::anim_table, s0));
    r.andi(v0, v0, 0xFF00);                           // ((seed >> 8) * 5) >> 6
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a2, anim_entry::first, a2);
    r.srl(v0, v0, 14);
    r.sh(a2, actor_rec::anim_frame, s0);
    r.addiu(a1, v0, circle_frames);
    JAL(res_run_actor_timer, r.move(a0, s0));
  BLOCK(0x8013FCA4, 2)
    J(0x8013FF18, r.nop());
  // ---- state 2: circling ----
  BLOCK(0x8013FCAC, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_rate, r.li(a1, flight_kind));
  BLOCK(0x8013FCB8, 5)                                // heading + 170, mod 4096
    r.lh(v0, actor_rec::heading, s0);
    r.nop();
    r.addiu(v0, v0, heading_step);
    BGEZ(v0, 0x8013FCD0, r.move(v1, v0));
  BLOCK(0x8013FCCC, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013FCD0, 13)                               // dy toward 256 above the player
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sh(v0, actor_rec::heading, s0);
    r.lui(v1, hi(player_y));
    r.lw(v1, lo(player_y), v1);
    r.lw(a0, actor_rec::pos + 4, s0);
    r.nop();
    r.addiu(a0, a0, above_player);
    r.subu(v1, v1, a0);
    r.sra(s1, v1, 3);
    BGEZ(s1, 0x8013FD08, r.move(v1, s1));
  BLOCK(0x8013FD04, 1)
    r.negu(v1, s1);
  BLOCK(0x8013FD08, 3)
    r.slti(v1, v1, climb_limit);
    BNE(v1, zero, 0x8013FD20, r.nop());
  BLOCK(0x8013FD14, 2)
    BGTZ(s1, 0x8013FD20, r.li(s1, climb_limit - 1));
  BLOCK(0x8013FD1C, 1)
    r.li(s1, 1 - climb_limit);
  BLOCK(0x8013FD20, 3)
    r.move(a0, v0);
    JAL(res_sin, r.nop());
  BLOCK(0x8013FD2C, 8)                                // vel y = dy + the bob
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.sra(v1, v1, 12);
    r.addu(v1, v1, s1);
    r.sh(v1, actor_rec::vel + 2, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FD4C, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013FD58, 3)
    r.li(v1, contact_hit);
    BEQ(v0, v1, 0x8013FE0C, r.move(a0, s0));          // touched: return home now
  BLOCK(0x8013FD64, 11)
    r.li(a1, sphere_radius);
    r.lh(a2, actor_rec::pos, s0);
    r.lh(a3, actor_rec::pos + 4, s0);
    r.lh(v0, actor_rec::pos + 8, s0);
    r.lh(v1, actor_rec::hit_class, s0);
    r.lh(t0, actor_rec::hit_class_b, s0);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(t0, 24, sp);
    JAL(res_actor_add_sphere, r.nop());
  BLOCK(0x8013FD90, 10)                               // the wing sound at the animation's start
    r.sw(v0, actor_rec::sphere, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    BNE(v0, v1, 0x8013FDF8, r.nop());
  BLOCK(0x8013FDB8, 10)
    r.lui(a0, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a0, r.nop());
    r.andi(v0, v0, 0x100);
    BNE(v0, zero, 0x8013FDE8, r.nop());
  BLOCK(0x8013FDE0, 2)
    J(0x8013FDEC, r.li(a1, wing_sound_b));
  BLOCK(0x8013FDE8, 1)
    r.li(a1, wing_sound_a);
  BLOCK(0x8013FDEC, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013FDF8, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FE04, 2)
    BNE(v0, zero, 0x8013FF18, r.nop());               // still circling
  BLOCK(0x8013FE0C, 3)
    r.li(v0, 3);
    J(0x8013FF18, r.sb(v0, actor_rec::state, s0));
  // ---- state 3: returning (a2 = 50 from the dispatch) ----
  BLOCK(0x8013FE18, 11)
    r.lh(v0, actor_rec::home + 2, s0);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.lh(a0, actor_rec::home, s0);
    r.subu(v0, v0, v1);
    r.lw(v1, actor_rec::pos, s0);
    r.sra(s1, v0, 2);
    r.lh(a1, actor_rec::home + 4, s0);
    r.lw(v0, actor_rec::pos + 8, s0);
    r.subu(a0, a0, v1);
    JAL(res_test_within_radius, r.subu(a1, a1, v0));
  BLOCK(0x8013FE44, 2)
    BEQ(v0, zero, 0x8013FE84, r.slti(v0, s1, return_limit - 1));
  BLOCK(0x8013FE4C, 2)
    BEQ(v0, zero, 0x8013FE84, r.slti(v0, s1, 2 - return_limit));
  BLOCK(0x8013FE54, 2)
    BNE(v0, zero, 0x8013FE84, r.li(v0, 1));
  BLOCK(0x8013FE5C, 10)                               // home: hang again
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lh(v0, actor_rec::home + 2, s0);
    r.sh(zero, actor_rec::vel + 2, s0);
    r.addiu(v0, v0, hang_below);
    r.sw(v0, actor_rec::pos + 4, s0);
    r.lhu(v1, anim_entry::size + anim_entry::first, v1);
    J(0x8013FF18, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013FE84, 6)
    r.lh(a1, actor_rec::home, s0);
    r.lh(a2, actor_rec::home + 4, s0);
    r.move(a0, s0);
    r.li(a3, flight_kind);
    JAL(res_steer_actor_to_point, r.nop());
  BLOCK(0x8013FE9C, 5)
    r.lh(v0, actor_rec::heading, s0);
    r.nop();
    r.addiu(v0, v0, heading_step);
    BGEZ(v0, 0x8013FEB4, r.move(v1, v0));
  BLOCK(0x8013FEB0, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013FEB4, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sh(v0, actor_rec::heading, s0);
    BGEZ(s1, 0x8013FED0, r.move(v1, s1));
  BLOCK(0x8013FECC, 1)
    r.negu(v1, s1);
  BLOCK(0x8013FED0, 3)
    r.slti(v1, v1, return_limit);
    BNE(v1, zero, 0x8013FEE8, r.nop());
  BLOCK(0x8013FEDC, 2)
    BGTZ(s1, 0x8013FEE8, r.li(s1, return_limit - 1));
  BLOCK(0x8013FEE4, 1)
    r.li(s1, 1 - return_limit);
  BLOCK(0x8013FEE8, 4)
    r.lh(a0, actor_rec::heading, s0);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(0x8013FEF8, 8)
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.sra(v1, v1, 12);
    r.addu(v1, v1, s1);
    r.sh(v1, actor_rec::vel + 2, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013FF18, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
