// The set-piece mode's initialisation (guest 0x8013DC68), which the resident program enters
// once through a routine pointer when the mode starts, and the three set-up routines only it
// calls: the mines (0x8013F68C), the bomb (0x8013F130) and the fragments (0x8013ECF4).
//
// The initialisation sets sp2_ctrl_rec.flag_0c and asks res_query_status(0). A status of 5
// only sets gv_setpiece_flag and leaves. Any other status clears gv_mode_done and the control
// block's view_offset_frames, count_02, count_08 and query_done, then for objects 0 and 1
// (pack entries 0 and 1):
//   - the pack entry bound to the object (func_8013D1F0: pack_data, anim_table);
//   - pos x, y from the entry, phase 6, anim 0, work_a0 0, tilt 0, timer 60, frames 0,
//     flag_7b 0, hidden 0, dir (4096, 0, 0), pos z from the entry;
//   - an entry of kind 200 also gives the object state 0, animation 2 (func_80140948),
//     flag_ad 0, hit_timer 0 and its embedded body in list 5 (res_link_body), after which
//     the body's class words 1 / 0x8102, radius 1250 and height 768 are written.
// Then the mines, the bomb and the fragments are set up, the particles freed (func_8013D52C)
// and both looping-sound slots reset.
//
// Frame 48 bytes: s0..s5 at sp+16..sp+36, ra at sp+40. s0 = the pack base as first read,
// s1 = the object, s2 = its pack entry, s3 = the index, s5 = 200.
//
// The mine set-up binds pack entry 2 to each of the four sp2_pieces entries and frees them;
// the bomb set-up binds pack entry 3 to the one sp2_bombs entry and makes it idle (a loop
// whose count is one). Both keep s0 (the record), s1 (the counter), s2 (the pack entry) and ra
// in a 32-byte frame. The fragment set-up frees both sp2_fragments entries; leaf.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"

using namespace psx;

namespace {
// Routines of the module the initialisation calls.
constexpr uint32_t bind_pack_entry = 0x8013D1F0;   // a0 = entry, a1 = record, a2 = its animation-table word
constexpr uint32_t start_anim = 0x80140948;        // a0 = object, a1 = animation
constexpr uint32_t empty_particles = 0x8013D52C;
constexpr uint32_t setup_pieces = 0x8013F68C;
constexpr uint32_t setup_bomb = 0x8013F130;
constexpr uint32_t setup_fragments = 0x8013ECF4;
constexpr uint32_t reset_sound_a = 0x8013DB98;
constexpr uint32_t reset_sound_b = 0x8013DC00;

constexpr uint32_t status_query = 0;         // res_query_status selector
constexpr uint32_t status_skip = 5;          // this answer skips the set-up
constexpr uint32_t body_list = 5;            // collision list of the main object
constexpr uint32_t res_pack_word = gv_main + main_rec::res_pack;

// Start state of the objects.
constexpr uint32_t obj_phase = 6, obj_timer = 60, obj_dir_x = 0x1000;
constexpr uint32_t obj_anim = 2;
constexpr uint32_t obj_class_a = 1, obj_class_b = 0x8102, obj_radius = 1250, obj_height = 768;

// The pack entries of the mines and of the bomb.
constexpr uint32_t piece_pack_entry = 2, bomb_pack_entry = 3;

constexpr uint32_t ctrl_flag_0c = sp2_ctrl + sp2_ctrl_rec::flag_0c;
constexpr int16_t ctrl(uint32_t field) { return static_cast<int16_t>(lo(sp2_ctrl) + field); }

using O = sp2_object_rec;
static_assert(hi(ctrl_flag_0c) == hi(sp2_ctrl) && lo(sp2_ctrl) + sp2_ctrl_rec::size < 0x8000);
}  // namespace

PSX_ROUTINE(8013DC68, 8013DCB4, 8013DD10, 8013DD80, 8013DD98, 8013DDD8, 8013DDE0, 8013DDE8, 8013DDF0,
            8013DDF8, 8013DE00)
  BLOCK(0x8013DC68, 19)
    r.addiu(sp, sp, -48);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(s5, 36, sp);
    r.sw(ra, 40, sp);
    r.li(v0, 1);
    r.lui(v1, hi(sp2_ctrl));
    r.sb(v0, ctrl(sp2_ctrl_rec::flag_0c), v1);        // on both paths, before the query
    r.lui(v0, hi(res_pack_word));
    r.lw(s0, lo(res_pack_word), v0);                  // the pack base
    r.lui(s1, hi(sp2_objects));
    r.move(s3, zero);
    r.li(s5, sp2_main_kind);
    r.move(a0, zero);
    JAL(res_query_status, r.nop());
  BLOCK(0x8013DCB4, 3)
    r.li(v1, status_skip);
    BNE(v0, v1, 0x8013DCD0, r.nop());
  BLOCK(0x8013DCC0, 4)                                // status 5: only the flag
    r.li(v1, 1);
    r.lui(v0, hi(gv_setpiece_flag));
    J(0x8013DE00, r.sb(v1, lo(gv_setpiece_flag), v0));
  // ---- the full set-up: the mode's flags ----
  BLOCK(0x8013DCD0, 12)
    r.lui(v0, hi(gv_mode_done));
    r.sh(zero, lo(gv_mode_done), v0);
    r.lui(v1, hi(sp2_ctrl));
    r.sb(zero, ctrl(sp2_ctrl_rec::view_offset_frames), v1);
    r.sb(zero, ctrl(sp2_ctrl_rec::count_02), v1);
    r.sh(zero, ctrl(sp2_ctrl_rec::count_08), v1);
    r.sb(zero, ctrl(sp2_ctrl_rec::query_done), v1);
    r.lui(v0, hi(res_pack_word));
    r.lw(v0, lo(res_pack_word), v0);                  // the pack base, read again
    r.lw(v1, res_pack_table_off, s0);                 // + the entry table's offset
    r.addiu(s1, s1, lo(sp2_objects));
    r.addu(s2, v0, v1);                               // s2 = entry 0
  // ---- objects 0 and 1 ----
  BLOCK(0x8013DD00, 4)                                // loop head: bind pack entry i
    r.move(a0, s3);
    r.move(a1, s1);
    JAL(bind_pack_entry, r.addiu(a2, s1, O::anim_table));
  BLOCK(0x8013DD10, 24)
    r.lh(v0, stage_pack_entry::pos, s2);
    r.lh(v1, stage_pack_entry::pos + 2, s2);
    r.sw(v0, O::pos_x, s1);
    r.sw(v1, O::pos_y, s1);
    r.li(v0, obj_phase);
    r.sb(v0, O::phase, s1);
    r.sh(zero, O::anim, s1);
    r.sw(zero, O::work_a0, s1);
    r.sw(zero, O::tilt, s1);
    r.li(v0, obj_timer);
    r.sh(v0, O::timer, s1);
    r.sw(zero, O::frames, s1);
    r.sb(zero, O::flag_7b, s1);
    r.sb(zero, O::hidden, s1);
    r.li(v0, obj_dir_x);
    r.sh(v0, O::dir_x, s1);
    r.lh(v1, stage_pack_entry::pos + 4, s2);
    r.sh(zero, O::dir_y, s1);
    r.sh(zero, O::dir_z, s1);
    r.sw(v1, O::pos_z, s1);
    r.lhu(v0, stage_pack_entry::kind, s2);
    r.nop();
    BNE(v0, s5, 0x8013DDB8, r.nop());                 // no body for any other kind
  BLOCK(0x8013DD70, 4)
    r.sb(zero, O::state, s1);
    r.move(a0, s1);
    JAL(start_anim, r.li(a1, obj_anim));
  BLOCK(0x8013DD80, 6)
    r.sb(zero, O::flag_ad, s1);
    r.sb(zero, O::hit_timer, s1);
    r.li(a0, body_list);
    r.addiu(a1, s1, O::body);
    JAL(res_link_body, r.move(a2, s1));
  BLOCK(0x8013DD98, 8)                                // the body's class and size, after the link
    r.li(v0, obj_class_a);
    r.sh(v0, O::hit_class, s1);
    r.li(v0, obj_class_b);
    r.sh(v0, O::hit_class + 2, s1);
    r.li(v0, obj_radius);
    r.sh(v0, O::radius, s1);
    r.li(v0, obj_height);
    r.sh(v0, O::height, s1);
  BLOCK(0x8013DDB8, 6)
    r.addiu(s3, s3, 1);
    r.addiu(s1, s1, O::size);
    r.addiu(s2, s2, stage_pack_entry::size);
    r.slti(v0, s3, sp2_object_count);
    BNE(v0, zero, 0x8013DD00, r.nop());
  // ---- the other records, the particles and the sound slots ----
  BLOCK(0x8013DDD0, 2)
    JAL(setup_pieces, r.nop());
  BLOCK(0x8013DDD8, 2)
    JAL(setup_bomb, r.nop());
  BLOCK(0x8013DDE0, 2)
    JAL(setup_fragments, r.nop());
  BLOCK(0x8013DDE8, 2)
    JAL(empty_particles, r.nop());
  BLOCK(0x8013DDF0, 2)
    JAL(reset_sound_a, r.nop());
  BLOCK(0x8013DDF8, 2)
    JAL(reset_sound_b, r.nop());
  BLOCK(0x8013DE00, 9)                                // the common exit
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the four mines, all bound to pack entry 2 and free ----
PSX_ROUTINE(8013F68C, 8013F6C0)
  BLOCK(0x8013F68C, 9)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.li(s2, piece_pack_entry);
    r.sw(s1, 20, sp);
    r.li(s1, sp2_piece_count - 1);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(sp2_pieces));
    r.addiu(s0, s0, lo(sp2_pieces));
    r.sw(ra, 28, sp);
  BLOCK(0x8013F6B0, 4)                                // loop head: the mine at s0
    r.move(a0, s2);
    r.move(a1, s0);
    JAL(bind_pack_entry, r.addiu(a2, s0, sp2_piece_rec::anim_table));
  BLOCK(0x8013F6C0, 5)
    r.sb(zero, sp2_piece_rec::state, s0);
    r.addiu(s1, s1, -1);
    r.addiu(s0, s0, sp2_piece_rec::size);
    BGEZ(s1, 0x8013F6B0, r.nop());
  BLOCK(0x8013F6D4, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the bomb, bound to pack entry 3 and idle ----
PSX_ROUTINE(8013F130, 8013F164)
  BLOCK(0x8013F130, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s2, 24, sp);
    r.li(s2, bomb_pack_entry);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(sp2_bombs));
    r.addiu(s0, s0, lo(sp2_bombs));
    r.sw(ra, 28, sp);
  BLOCK(0x8013F154, 4)                                // loop head: the bomb at s0
    r.move(a0, s2);
    r.move(a1, s0);
    JAL(bind_pack_entry, r.addiu(a2, s0, sp2_bomb_rec::anim_table));
  BLOCK(0x8013F164, 5)
    r.sb(zero, sp2_bomb_rec::state, s0);
    r.addiu(s1, s1, 1);
    r.addiu(s0, s0, sp2_bomb_rec::size);
    BLEZ(s1, 0x8013F154, r.nop());                    // one entry
  BLOCK(0x8013F178, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- both fragments free ----
PSX_ROUTINE(8013ECF4)
  BLOCK(0x8013ECF4, 3)
    r.li(v1, sp2_fragment_count - 1);
    r.lui(v0, hi(sp2_fragments));
    r.addiu(v0, v0, lo(sp2_fragments));
  BLOCK(0x8013ED00, 4)
    r.sb(zero, sp2_fragment_rec::state, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013ED00, r.addiu(v0, v0, sp2_fragment_rec::size));
  BLOCK(0x8013ED10, 2)
    JR(ra, r.nop());
PSX_END
