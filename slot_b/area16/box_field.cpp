// The box field task 0x8013F370 (a0 = task_rec, kept in s1; frame 88: box +16..+27 (later the
// sound point S), segment ends A +32 and C +40 (later the listening point L), s0-s7 +48..+76,
// ra +80). Every call, without steps: the scene entry's flag word gets bit 15; the box (E.x,
// E.y + 256, E.z, hx, h, hz from task +0x0A..+0x0E) goes to the push 0x8013F6BC with the kind
// task.link and radius 128; six rows i = 0..5 at dy = (h - 256) i / 6 below E.y between the x
// faces, each two res_run_pool_entry calls with the phase (frame count's low byte) x (seed >>
// 8) of a fresh seed; then sound 102 at S = (E.x, E.y - h / 2, E.z) while the listening point
// (the camera eye with main_rec.status_812c 24 or the view flag 1, else the player) is closer
// than 4096: started (handle at task +0x16) or moved; stopped at 4096 or farther. v0 = 0.
//
// 0x8013F6BC push (a0 = kind, a1 = box, a2 = radius; frame 56: V +16, P +24..+35, s0 +40, s1
// +44, ra +48): only with the player strictly inside the box: the case from the kind (5: 1
// left of bx, else 0; 6: 3 in front of bz, else 2; else the kind itself) through
// ov16_push_case_table, an indirect jump (the case blocks have no export; the host resumes
// this routine there): +x, -x, +z, -z by 4096 with the point 64 back, or away from the box's
// base point with radius hx; a case of 5 or more none of these. Then a body from
// res_alloc_body (0: nothing) with V, P, radius and class words 0x401/0x202, linked with
// res_link_body(6, body, 0). v0 = 0.
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area16;

namespace {
constexpr uint32_t scene_entries = gv_main + main_rec::scene_entries;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t view_switch = gv_main + main_rec::status_812c;   // 24: the camera eye listens
constexpr uint32_t view_eye = gv_main + main_rec::view_eye;
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
constexpr int16_t hx = task_rec::arg_0a, hgt = task_rec::arg, hz = task_rec::arg_0e, handle = task_rec::work_16;
constexpr int16_t entry_flags = scene_entry_rec::flags;
constexpr uint32_t row_loop = 0x8013F430, far_off = 0x8013F66C, task_end = 0x8013F68C;
constexpr uint32_t push_end = 0x8013F930, push_alloc = 0x8013F8C4, push_set = 0x8013F798;

// One row end at the s16 words of s5 (A, op = subu) or s4 (C, addu): E.x -/+ hx, E.y - dy
// (dy in a0), E.z.
PSX_INLINE void row_end(Cpu& r, Reg at, bool plus) {
    r.lhu(v0, scene_entry_rec::base_pos, s0);
    r.nop();
    r.lhu(v1, hx, s1);
    r.nop();
    if (plus) r.addu(v0, v0, v1); else r.subu(v0, v0, v1);
    r.sh(v0, 0, at);
    r.lhu(v0, scene_entry_rec::base_pos + 2, s0);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 2, at);
    r.lhu(v0, scene_entry_rec::base_pos + 4, s0);
    r.nop();
    r.sh(v0, 4, at);
}

// gv_rand_seed := seed * 5 + 1 (kept whole in `n`), a2 := the frame count's low byte x the
// new seed's bits 8-15.
PSX_INLINE void phase(Cpu& r, Reg n) {
    r.lhu(v0, lo(gv_rand_seed), s2);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(n, v0, 1);
    r.sh(n, lo(gv_rand_seed), s2);
    r.lbu(v0, lo(frame_count), s7);
    r.andi(v1, n, 0xFFFF);
    r.srl(v1, v1, 8);
    r.mult(v0, v1);
    r.mflo(a2);
    r.move(a0, s5);
}

// s16 at sp + `l` minus the one at sp + `s`, into `out` (v0 scratch).
PSX_INLINE void listen_diff(Cpu& r, Reg out, int16_t l, int16_t s) {
    r.lh(out, l, sp);
    r.lh(v0, s, sp);
    r.nop();
    r.subu(out, out, v0);
}
// V's component at sp + `v` := `dir`, v1 := P's word at sp + `p` moved 64 against it; the
// case block stores it in its jump's delay slot.
PSX_INLINE void axis_push(Cpu& r, int32_t dir, int16_t v, int16_t p) {
    r.li(v0, static_cast<uint32_t>(dir));
    r.lw(v1, p, sp);
    r.sh(v0, v, sp);
    r.addiu(v1, v1, dir > 0 ? -64 : 64);
}
}  // namespace

PSX_ROUTINE(8013F370, 8013F430, 8013F514, 8013F54C, 8013F628, 8013F650, 8013F664, 8013F684)
  BLOCK(0x8013F370, 48)
    r.addiu(sp, sp, -88);
    r.sw(ra, 80, sp);
    r.sw(s7, 76, sp);
    r.sw(s6, 72, sp);
    r.sw(s5, 68, sp);
    r.sw(s4, 64, sp);
    r.sw(s3, 60, sp);
    r.sw(s2, 56, sp);
    r.sw(s1, 52, sp);
    r.sw(s0, 48, sp);
    r.move(s1, a0);
    r.move(s3, zero);                                 // row 0
    r.lui(s6, 0x2AAA);
    r.ori(s6, s6, 0xAAAB);                            // the division by 6
    r.lui(s7, 0x800F);
    r.lui(s2, hi(gv_rand_seed));
    r.addiu(s4, sp, 40);
    r.addiu(s5, sp, 32);
    r.lh(v1, task_rec::entry, s1);                    // the scene entry: 56 entry
    r.nop();
    r.lui(a3, hi(scene_entries));
    r.lw(v0, lo(scene_entries), a3);
    r.nop();
    r.sll(a0, v1, 3);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(s0, v0, a0);
    r.lh(v0, entry_flags, s0);
    r.nop();
    r.ori(v0, v0, 0x8000);
    r.sh(v0, entry_flags, s0);                        // marked
    r.lhu(v0, scene_entry_rec::base_pos, s0);         // the box
    r.lhu(v1, scene_entry_rec::base_pos + 2, s0);
    r.lhu(a0, scene_entry_rec::base_pos + 4, s0);
    r.sh(v0, 16, sp);
    r.addiu(v1, v1, 256);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.lhu(v0, hx, s1);
    r.lhu(v1, hgt, s1);
    r.lhu(a0, hz, s1);
    r.sh(v0, 22, sp);
    r.sh(v1, 24, sp);
    r.sh(a0, 26, sp);
    r.lh(a0, task_rec::link, s1);                     // the push kind
    r.addiu(a1, sp, 16);
    JAL(a16_box_push, r.li(a2, 128));
  BLOCK(row_loop, 57)                                 // row s3: dy = (h - 256) i / 6
    r.lhu(v0, hgt, s1);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addiu(v0, v0, -256);
    r.move(v1, s3);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.mult(v0, v1);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.mult(a0, s6);
    r.nop();
    r.mfhi(v0);
    r.sra(v1, a0, 31);
    r.subu(a0, v0, v1);                               // dy
    row_end(r, s5, false);                            // A
    row_end(r, s4, true);                             // C
    phase(r, a3);
    JAL(res_run_pool_entry, r.move(a1, s4));
  BLOCK(0x8013F514, 14)
    phase(r, t0);
    JAL(res_run_pool_entry, r.move(a1, s4));
  BLOCK(0x8013F54C, 6)
    r.addiu(s3, s3, 1);
    r.sll(v0, s3, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 6);
    BNE(v0, zero, row_loop, r.nop());
  BLOCK(0x8013F564, 4)                                // the listening point
    r.lbu(v0, lo(view_switch), s7);
    r.li(v1, 24);
    BEQ(v0, v1, 0x8013F588, r.nop());
  BLOCK(0x8013F574, 5)
    r.lui(v0, hi(gv_view_flag));
    r.lbu(v0, lo(gv_view_flag), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013F5B0, r.nop());
  BLOCK(0x8013F588, 10)                               // the camera eye
    r.lwl(v0, lo(view_eye) + 3, s7);
    r.lwr(v0, lo(view_eye), s7);
    r.lwl(v1, lo(view_eye) + 7, s7);
    r.lwr(v1, lo(view_eye) + 4, s7);
    r.swl(v0, 35, sp);
    r.swr(v0, 32, sp);
    r.swl(v1, 39, sp);
    r.swr(v1, 36, sp);
    J(0x8013F5D8, r.nop());
  BLOCK(0x8013F5B0, 10)                               // the player
    r.lui(v1, hi(player_pos));
    r.lhu(v0, lo(player_pos), v1);
    r.nop();
    r.sh(v0, 32, sp);
    r.lhu(v0, lo(player_pos + 4), v1);
    r.nop();
    r.sh(v0, 34, sp);
    r.lhu(v0, lo(player_pos + 8), v1);
    r.nop();
    r.sh(v0, 36, sp);
  BLOCK(0x8013F5D8, 20)                               // S.y = E.y - h / 2; the distance
    r.lh(v0, hgt, s1);
    r.lhu(v1, scene_entry_rec::base_pos + 2, s0);
    r.srl(a0, v0, 31);
    r.addu(v0, v0, a0);
    r.sra(v0, v0, 1);
    r.subu(v1, v1, v0);
    r.sh(v1, 18, sp);
    listen_diff(r, a0, 32, 16);
    listen_diff(r, a1, 34, 18);
    r.lh(a2, 36, sp);
    r.lh(v0, 20, sp);
    r.nop();
    JAL(res_vector_length, r.subu(a2, a2, v0));
  BLOCK(0x8013F628, 3)
    r.slti(v0, v0, 4096);
    BEQ(v0, zero, far_off, r.nop());
  BLOCK(0x8013F634, 4)                                // near
    r.lh(v1, handle, s1);
    r.li(a2, 4096);
    BGEZ(v1, 0x8013F658, r.move(a1, v1));
  BLOCK(0x8013F644, 3)
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, a16_box_sound));
  BLOCK(0x8013F650, 2)
    J(task_end, r.sh(v0, handle, s1));
  BLOCK(0x8013F658, 3)
    r.li(a0, a16_box_sound);
    JAL(res_move_sound, r.addiu(a3, sp, 16));
  BLOCK(0x8013F664, 2)
    J(task_end, r.nop());
  BLOCK(far_off, 4)                                   // far
    r.lh(v1, handle, s1);
    r.nop();
    BLTZ(v1, task_end, r.li(a0, a16_box_sound));
  BLOCK(0x8013F67C, 2)
    JAL(res_stop_sound, r.move(a1, v1));
  BLOCK(0x8013F684, 2)
    r.li(v0, -1);
    r.sh(v0, handle, s1);
  BLOCK(task_end, 12)
    r.move(v0, zero);
    r.lw(ra, 80, sp);
    r.lw(s7, 76, sp);
    r.lw(s6, 72, sp);
    r.lw(s5, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

// The body resumes from the return of res_alloc_body on; the case blocks and what follows them
// up to there run only in the plain routine: "the alias body holds only the code from 0x8013F8CC on".
PSX_BODY_FROM(8013F6BC, 0x8013F8CC)
PSX_ROUTINE(8013F6BC, 8013F8CC, 8013F930)
  BLOCK(0x8013F6BC, 15)
    r.addiu(sp, sp, -56);
    r.sw(s0, 40, sp);
    r.move(s0, a1);
    r.sw(s1, 44, sp);
    r.sw(ra, 48, sp);
    r.lui(t3, hi(gv_player));
    r.addiu(t3, t3, lo(gv_player));
    r.move(t4, a0);
    r.lh(v0, 0, s0);                                  // bx - hx < px
    r.lh(v1, 6, s0);
    r.lw(a3, actor_rec::pos, t3);
    r.subu(t0, v0, v1);
    r.slt(t0, t0, a3);
    BEQ(t0, zero, push_end, r.addu(v0, v0, v1));
  BLOCK(0x8013F6F8, 3)                                // px < bx + hx
    r.slt(v0, a3, v0);
    BEQ(v0, zero, push_end, r.nop());
  BLOCK(0x8013F704, 6)                                // py < by
    r.lh(v0, 2, s0);
    r.lw(t1, actor_rec::pos + 4, t3);
    r.nop();
    r.slt(v1, t1, v0);
    BEQ(v1, zero, push_end, r.lh(v1, 8, s0));
  BLOCK(0x8013F71C, 4)                                // by - h < py
    r.subu(v0, v0, v1);
    r.slt(v0, v0, t1);
    BEQ(v0, zero, push_end, r.nop());
  BLOCK(0x8013F72C, 7)                                // bz - hz < pz
    r.lh(v0, 4, s0);
    r.lh(v1, 10, s0);
    r.lw(t2, actor_rec::pos + 8, t3);
    r.subu(a1, v0, v1);
    r.slt(a1, a1, t2);
    BEQ(a1, zero, push_end, r.addu(v0, v0, v1));
  BLOCK(0x8013F748, 3)                                // pz < bz + hz
    r.slt(v0, t2, v0);
    BEQ(v0, zero, push_end, r.nop());
  BLOCK(0x8013F754, 5)                                // the case from the kind
    r.sll(v0, t4, 16);
    r.sra(v0, v0, 16);
    r.li(v1, 5);
    BNE(v0, v1, 0x8013F778, r.li(v1, 6));
  BLOCK(0x8013F768, 4)                                // kind 5: 1 left of bx
    r.lh(v0, 0, s0);
    r.nop();
    J(push_set, r.slt(v0, a3, v0));
  BLOCK(0x8013F778, 2)
    BNE(v0, v1, 0x8013F794, r.nop());
  BLOCK(0x8013F780, 5)                                // kind 6: 3 in front of bz
    r.lh(v0, 4, s0);
    r.nop();
    r.slt(v0, t2, v0);
    J(push_set, r.addiu(v0, v0, 2));
  BLOCK(0x8013F794, 1)
    r.move(v0, t4);                                   // any other kind: itself
  BLOCK(push_set, 11)                                 // V = 0, P = the player, radius a2
    r.sll(s1, a2, 16);
    r.sra(s1, s1, 16);
    r.sh(zero, 16, sp);
    r.sh(zero, 18, sp);
    r.sh(zero, 20, sp);
    r.lw(v1, actor_rec::pos, t3);
    r.lw(a0, actor_rec::pos + 4, t3);
    r.lw(a1, actor_rec::pos + 8, t3);
    r.sw(v1, 24, sp);
    r.sw(a0, 28, sp);
    r.sw(a1, 32, sp);
  BLOCK(0x8013F7C4, 5)
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 16);
    r.sltiu(a0, v1, 5);
    BEQ(a0, zero, push_alloc, r.sll(v1, v1, 2));      // no case
  BLOCK(0x8013F7D8, 7)
    r.lui(a0, hi(ov16_push_case_table));
    r.addiu(a0, a0, lo(ov16_push_case_table));
    r.addu(v1, v1, a0);
    r.lw(v1, 0, v1);
    r.nop();
    JR(v1, r.nop());                                  // the case block, by the host
  BLOCK(a16_push_px, 6)                               // +x
    axis_push(r, 4096, 16, 24);
    J(push_alloc, r.sw(v1, 24, sp));
  BLOCK(a16_push_nx, 6)                               // -x
    axis_push(r, -4096, 16, 24);
    J(push_alloc, r.sw(v1, 24, sp));
  BLOCK(a16_push_pz, 6)                               // +z
    axis_push(r, 4096, 20, 32);
    J(push_alloc, r.sw(v1, 32, sp));
  BLOCK(a16_push_nz, 6)                               // -z
    axis_push(r, -4096, 20, 32);
    J(push_alloc, r.sw(v1, 32, sp));
  BLOCK(a16_push_away, 18)                            // away from the base point
    r.lhu(v0, 24, sp);
    r.lhu(v1, 0, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 16, sp);
    r.lhu(v0, 28, sp);
    r.lhu(v1, 2, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 18, sp);
    r.lhu(v0, 32, sp);
    r.lhu(v1, 4, s0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(a16_push_away_resume, 10)                     // at the base point, radius hx
    r.lh(v0, 0, s0);
    r.nop();
    r.sw(v0, 24, sp);
    r.lh(v0, 2, s0);
    r.nop();
    r.sw(v0, 28, sp);
    r.lh(v0, 4, s0);
    r.nop();
    r.sw(v0, 32, sp);
    r.lh(s1, 6, s0);
  BLOCK(push_alloc, 2)
    JAL(res_alloc_body, r.nop());
  BLOCK(a16_push_alloc, 2)
    BEQ(v0, zero, push_end, r.nop());                 // no free body
  BLOCK(0x8013F8D4, 23)
    r.lwl(v1, 19, sp);
    r.lwr(v1, 16, sp);
    r.lwl(a0, 23, sp);
    r.lwr(a0, 20, sp);
    r.swl(v1, body_rec::push + 3, v0);
    r.swr(v1, body_rec::push, v0);
    r.swl(a0, body_rec::push + 7, v0);
    r.swr(a0, body_rec::push + 4, v0);
    r.lw(v1, 24, sp);
    r.lw(a0, 28, sp);
    r.sw(v1, body_rec::pos, v0);
    r.sw(a0, body_rec::pos + 4, v0);
    r.li(v1, 0x401);
    r.sh(v1, body_rec::class_a, v0);
    r.sh(s1, body_rec::radius, v0);
    r.li(v1, 0x202);
    r.sh(v1, body_rec::class_b, v0);
    r.lw(v1, 32, sp);
    r.li(a0, 6);
    r.move(a1, v0);
    r.move(a2, zero);
    JAL(res_link_body, r.sw(v1, body_rec::pos + 8, v0));
  BLOCK(push_end, 6)
    r.move(v0, zero);
    r.lw(ra, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
