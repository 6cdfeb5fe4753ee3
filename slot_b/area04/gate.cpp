// The contact-opened gate (one per area: its body ov_gate_body and marker ov_gate_marker are
// the overlay's). Its frame routine 0x8013D884 (a0 = actor_rec, kept in s0) sets it up once
// (flags bit 3 clear: radius 1, height -100, res_param2 25, shadow 0, flags bit 12 cleared
// and bit 9 set, the two placement calls, the body placed, the looping sound 0x70B5 at the
// body, animation 0 from its first frame, flags bit 3), then steps the state the resident
// program stored:
//   1 closed: 0x8013D7FC opens it on a link-kind-11 contact of the body (body unlinked,
//     marker removed, sounds 0xAC and 0xAD, looping sound stopped; state 2, animation 1);
//   2 opening: once the frame reaches animation 1's last, state 3, animation 2 from its
//     first frame, the timer armed with 240;
//   3 open: once the timer has run out and the player is not within 0x600 of the body's x
//     and z, state 4, animation 1 from its last frame - 2, the body placed anew, sound 0xAD;
//   4 closing: frame - 2 (16 bits) until it is at or below animation 1's first: state 1,
//     animation 0, the looping sound again;
//   0, 5 and above: nothing.
// 0x8013D72C places the body 25/64 of work_vec x and z ahead of the actor (radius 700, height
// 1436, class words 0 and 0xC000), links it in list 4 and registers the marker at its middle.
#include "psx_routine.h"
#include "guest/area04/platform.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t body(uint32_t field) { return static_cast<int16_t>(lo(ov_gate_body) + field); }
constexpr int16_t marker(uint32_t k) { return static_cast<int16_t>(lo(ov_gate_marker) + 2 * k); }
constexpr int16_t neg(uint32_t v) { return static_cast<int16_t>(-static_cast<int32_t>(v)); }
constexpr uint32_t ov_page = 0x80140000;
static_assert(hi(ov_gate_body) == hi(ov_page) && hi(ov_gate_marker) == hi(ov_page) && lo(ov_gate_marker) > 0);
constexpr int16_t link_word = body(body_rec::link);
}  // namespace

// ---- place, link and mark the body ----
PSX_ROUTINE(8013D72C, 8013D7C0, 8013D7E8)
  BLOCK(0x8013D72C, 37)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(ov_page));
    r.sw(s0, 16, sp);
    r.addiu(s0, s1, lo(ov_gate_body));
    r.sw(ra, 24, sp);
    r.lh(v0, actor_rec::work_vec, a0);                // wx
    r.lh(v1, actor_rec::work_vec + 4, a0);            // wz
    r.sll(a1, v0, 1);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);
    r.sra(a1, a1, 6);                                 // (25 wx) >> 6
    r.sll(a2, v1, 1);
    r.addu(a2, a2, v1);
    r.sll(a2, a2, 3);
    r.addu(a2, a2, v1);
    r.sra(a2, a2, 6);                                 // (25 wz) >> 6
    r.lw(v0, actor_rec::pos, a0);
    r.lw(v1, actor_rec::pos + 4, a0);
    r.addu(v0, v0, a1);
    r.sw(v0, body(body_rec::pos), s1);
    r.sw(v1, body(body_rec::pos + 4), s1);
    r.li(v0, gate_body_class_b);
    r.sh(v0, body(body_rec::class_b), s1);
    r.li(v0, gate_body_radius);
    r.sh(v0, body(body_rec::radius), s1);
    r.li(v0, gate_body_height);
    r.sh(v0, body(body_rec::height), s1);
    r.lw(v0, actor_rec::pos + 8, a0);
    r.sh(zero, body(body_rec::class_a), s1);
    r.addu(v0, v0, a2);
    r.sw(v0, body(body_rec::pos + 8), s1);
    r.move(a2, a0);
    r.li(a0, gate_body_list);
    JAL(res_link_body, r.move(a1, s0));
  BLOCK(0x8013D7C0, 10)                               // the marker at the body's middle
    r.lhu(v0, body_rec::pos, s0);
    r.lhu(v1, body_rec::pos + 4, s0);
    r.lhu(a0, body_rec::pos + 8, s0);
    r.addiu(v1, v1, neg(gate_marker_lift));
    r.sh(v0, marker(0), s1);
    r.sh(v1, marker(1), s1);
    r.sh(a0, marker(2), s1);
    r.addiu(a0, s1, lo(ov_gate_marker));
    JAL(res_add_point_marker, r.nop());
  BLOCK(0x8013D7E8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the closed state: open on a link-kind-11 contact ----
PSX_ROUTINE(8013D7FC, 8013D830, 8013D83C, 8013D860, 8013D868, 8013D874)
  BLOCK(0x8013D7FC, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v0, hi(ov_page));
    r.lw(v0, link_word, v0);
    r.li(v1, gate_open_link);
    r.srl(v0, v0, 28);                                // the link kind
    BNE(v0, v1, 0x8013D874, r.nop());
  BLOCK(0x8013D824, 3)
    r.lui(a0, hi(ov_gate_body));
    JAL(res_unlink_body, r.addiu(a0, a0, lo(ov_gate_body)));
  BLOCK(0x8013D830, 3)
    r.lui(a0, hi(ov_gate_marker));
    JAL(res_remove_point_marker, r.addiu(a0, a0, lo(ov_gate_marker)));
  BLOCK(0x8013D83C, 9)                                // opening: animation 1 from its first frame
    r.li(v0, 2);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::size + anim_entry::first, v1);
    r.li(a0, gate_open_sound);
    JAL(res_play_sound, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D860, 2)
    JAL(res_play_sound, r.li(a0, gate_move_sound));
  BLOCK(0x8013D868, 3)
    r.lb(a0, actor_rec::sound, s0);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x8013D874, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the gate's frame ----
PSX_ROUTINE(8013D884, 8013D8E0, 8013D8EC, 8013D8F4, 8013D908, 8013D974, 8013D9C4, 8013D9D8, 8013D9F4, 8013DA20,
            8013DA28, 8013DA88)
  BLOCK(0x8013D884, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013D92C, r.nop());
    // ---- set-up ----
  BLOCK(0x8013D8A8, 14)
    r.li(v0, 1);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 0xFFFFFF9Cu);                            // -100
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 25);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~0x1000u);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.and_(v0, v0, v1);
    r.ori(v0, v0, 0x200);
    r.sw(v0, actor_rec::flags, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013D8E0, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013D8EC, 2)
    JAL(gate_place_body, r.move(a0, s0));
  BLOCK(0x8013D8F4, 5)
    r.li(a0, gate_sound);
    r.li(a1, gate_sound_range);
    r.lui(a2, hi(ov_gate_body));
    JAL(res_start_loop_sound, r.addiu(a2, a2, lo(ov_gate_body)));
  BLOCK(0x8013D908, 9)
    r.sb(v0, actor_rec::sound, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    // ---- the state ----
  BLOCK(0x8013D92C, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 2);
    BEQ(v1, v0, 0x8013D97C, r.slti(v0, v1, 3));
  BLOCK(0x8013D93C, 2)
    BNE(v0, zero, 0x8013D95C, r.li(v0, 3));
  BLOCK(0x8013D944, 2)
    BEQ(v1, v0, 0x8013D9CC, r.li(v0, 4));
  BLOCK(0x8013D94C, 2)
    BEQ(v1, v0, 0x8013DA30, r.nop());
  BLOCK(0x8013D954, 2)
    J(0x8013DA8C, r.nop());
  BLOCK(0x8013D95C, 3)
    r.li(v0, 1);
    BNE(v1, v0, 0x8013DA8C, r.nop());
    // ---- 1: closed ----
  BLOCK(0x8013D968, 3)
    r.move(a0, s0);
    JAL(gate_closed_step, r.nop());
  BLOCK(0x8013D974, 2)
    J(0x8013DA8C, r.nop());
    // ---- 2: opening, until the frame reaches animation 1's last ----
  BLOCK(0x8013D97C, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.sltu(v0, a0, v0);
    BNE(v0, zero, 0x8013DA8C, r.li(v0, 3));
  BLOCK(0x8013D9A4, 8)                                // open: animation 2, the minimum time armed
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 2 * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s0);
    r.li(a1, gate_min_open);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D9C4, 2)
    J(0x8013DA8C, r.nop());
    // ---- 3: open, until the time is over and the player away ----
  BLOCK(0x8013D9CC, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 0xFFFFFFFFu));
  BLOCK(0x8013D9D8, 2)
    BNE(v0, zero, 0x8013DA8C, r.lui(v0, hi(ov_gate_body)));
  BLOCK(0x8013D9E0, 5)
    r.lw(a0, body(body_rec::pos), v0);
    r.lw(a1, body(body_rec::pos + 8), v0);
    r.li(a2, gate_keep_range);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013D9F4, 2)
    BNE(v0, zero, 0x8013DA8C, r.li(v0, 4));
  BLOCK(0x8013D9FC, 9)                                // closing: animation 1 backwards, body back
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::size + anim_entry::last, v1);
    r.move(a0, s0);
    r.addiu(v0, v0, neg(gate_close_step));
    JAL(gate_place_body, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013DA20, 2)
    JAL(res_play_sound, r.li(a0, gate_move_sound));
  BLOCK(0x8013DA28, 2)
    J(0x8013DA8C, r.nop());
    // ---- 4: closing, two frames a call ----
  BLOCK(0x8013DA30, 12)
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lbu(v1, actor_rec::anim, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    r.addiu(v0, v0, neg(gate_close_step));
    r.sh(v0, actor_rec::anim_frame, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, a0);
    r.lhu(v1, anim_entry::first, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(v1, v1, v0);                               // first < frame: goes on
    BNE(v1, zero, 0x8013DA8C, r.li(v0, 1));
  BLOCK(0x8013DA60, 10)                               // closed again: the looping sound
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, a0);
    r.li(a0, gate_sound);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.li(a1, gate_sound_range);
    r.lui(a2, hi(ov_gate_body));
    r.addiu(a2, a2, lo(ov_gate_body));
    JAL(res_start_loop_sound, r.nop());
  BLOCK(0x8013DA88, 1)
    r.sb(v0, actor_rec::sound, s0);
  BLOCK(0x8013DA8C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
