// The object update and draw pass (guest 0x8013A548) and the chase targets (0x8013A6CC),
// both run once a frame by gameplay loop A, the targets first.
//
// Update and draw: for slot i = 0..15 of gv_obj_slots whose kind word k is not 0: kinds 1..5
// jump through the kind table gv_object_kind_table (entry k - 1) to one of the five call blocks
// 0x8013A5BC .. 0x8013A5FC, which call the kind's pass with the slot's obj_rec (key-list
// passes 0x8013BC28, 0x8013BE5C, 0x8013C0E4, homing 0x8013C5F0, spinning 0x8013C368) and go
// on at the hit step; a kind word above 5 runs no pass. Then the hit step
// func_8013A2C8(slot), and the draw, also when the hit step has just freed the slot: a due
// flash (obj_rec.flash set, obj_rec.flashed clear) is drawn by func_8013A8C0(ot_ptr,
// gv_model_view, obj) with flash := 0, flashed := 1; otherwise flashed := 0 and draw kind 0
// draws with res_draw_model_b, 1 with res_draw_model_d (a3 = 6), any other value nothing.
//
// The jump through gv_object_kind_table leaves to the host with the word read as the next pc;
// the host resumes the plain routine at that call block (or runs whatever else the word
// names). The call blocks and the four return blocks that jump on to the hit step are resume
// points of the plain routine only: the body (the slot loop) does not own them.
//
// Frame 48: s0 +16 (obj), s1 +20 (slot), s2 +24 (i), s3 +28 (0x800E0000, gv_model_view
// = s3 + 32000), s4 +32 (gv_main), s5 +36 (gv_object_kind_table), ra +40.
//
// Chase targets: entries 0 and 1 of gv_chase_targets take the positions of the ships of the
// slots in play in slot order (slot 0's ship at 0x8013FD94, slot 1's at 0x8013FE08); the
// entries left over repeat the last address stored, gv_default_target when no slot plays.
// Leaf, no frame.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t model_view_from_s3 = static_cast<int16_t>(gv_model_view - (hi(gv_model_view) << 16));
constexpr uint32_t slot0_state = gv_slots + slot_rec::state;
constexpr uint32_t slot1_state = gv_slots + slot_rec::size + slot_rec::state;
constexpr uint32_t ship0_pos = gv_player_models + obj_rec::pos;
constexpr uint32_t ship1_pos = gv_player_models + obj_rec::size + obj_rec::pos;
static_assert(model_view_from_s3 == 32000);
}  // namespace

// ---- update and draw ----
// The body, "entered with a pc it accepts its block starts 0x8013A588, 0x8013A598, 0x8013A5A4, ...
// 0x8013A69C and 0x8013A6A8": not the five call blocks, at which the kind-table jump leaves it.
PSX_BODY_ACCEPTS(8013A548, 8013A588, 8013A598, 8013A5A4, 8013A604, 8013A60C, 8013A61C, 8013A62C,
                 8013A644, 8013A64C, 8013A65C, 8013A668, 8013A670, 8013A680, 8013A688, 8013A698,
                 8013A69C, 8013A6A8)
PSX_ROUTINE(8013A548, 8013A60C, 8013A644, 8013A680, 8013A698)
  BLOCK(0x8013A548, 16)
    r.addiu(sp, sp, -48);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.sw(ra, 40, sp);
    r.lui(s1, hi(gv_obj_slots));
    r.addiu(s1, s1, lo(gv_obj_slots));
    r.move(s2, zero);
    r.lui(s3, hi(gv_model_view));                     // s3 + model_view_from_s3 = gv_model_view
    r.lui(s4, hi(gv_main));
    r.addiu(s4, s4, lo(gv_main));
    r.lui(s5, hi(gv_object_kind_table));
    r.addiu(s5, s5, lo(gv_object_kind_table));
  BLOCK(0x8013A588, 4)
    r.lw(v0, obj_slot_rec::kind, s1);
    r.nop();
    BEQ(v0, zero, 0x8013A698, r.addiu(v1, v0, -1));       // a free slot
  BLOCK(0x8013A598, 3)
    r.sltiu(v0, v1, obj_kind_count);
    BEQ(v0, zero, 0x8013A604, r.addiu(s0, s1, obj_slot_rec::obj));   // kind word above 5: no pass
  BLOCK(0x8013A5A4, 6)
    r.sll(v0, v1, 2);
    r.addu(v0, v0, s5);
    r.lw(v0, 0, v0);
    r.nop();
    JR(v0, r.nop());                                      // to the kind's call block
  BLOCK(0x8013A5BC, 2)
    JAL(key_pass_1, r.move(a0, s0));
  BLOCK(0x8013A5C4, 2)
    J(0x8013A604, r.nop());
  BLOCK(0x8013A5CC, 2)
    JAL(key_pass_2, r.move(a0, s0));
  BLOCK(0x8013A5D4, 2)
    J(0x8013A604, r.nop());
  BLOCK(0x8013A5DC, 2)
    JAL(key_pass_3, r.move(a0, s0));
  BLOCK(0x8013A5E4, 2)
    J(0x8013A604, r.nop());
  BLOCK(0x8013A5EC, 2)
    JAL(homing_pass, r.move(a0, s0));
  BLOCK(0x8013A5F4, 2)
    J(0x8013A604, r.nop());
  BLOCK(0x8013A5FC, 2)
    JAL(spinning_pass, r.move(a0, s0));
  BLOCK(0x8013A604, 2)
    JAL(hit_step, r.move(a0, s1));
  BLOCK(0x8013A60C, 4)
    // the draw: a due flash once in a row, else the model by its draw kind
    r.lbu(v0, obj_rec::flash, s0);
    r.nop();
    BEQ(v0, zero, 0x8013A64C, r.nop());
  BLOCK(0x8013A61C, 4)
    r.lbu(v0, obj_rec::flashed, s0);
    r.li(v1, 1);
    BNE(v0, zero, 0x8013A64C, r.nop());
  BLOCK(0x8013A62C, 6)
    r.sb(zero, obj_rec::flash, s0);
    r.sb(v1, obj_rec::flashed, s0);
    r.lw(a0, main_rec::ot_ptr, s4);
    r.addiu(a1, s3, model_view_from_s3);
    JAL(flash_draw, r.move(a2, s0));
  BLOCK(0x8013A644, 2)
    J(0x8013A69C, r.addiu(s2, s2, 1));
  BLOCK(0x8013A64C, 4)
    r.lw(v1, obj_rec::draw_kind, s0);
    r.nop();
    BEQ(v1, zero, 0x8013A670, r.sb(zero, obj_rec::flashed, s0));
  BLOCK(0x8013A65C, 3)
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013A688, r.li(a3, 6));
  BLOCK(0x8013A668, 2)
    J(0x8013A69C, r.addiu(s2, s2, 1));                     // any other draw kind: no model
  BLOCK(0x8013A670, 4)
    r.lw(a0, main_rec::ot_ptr, s4);
    r.addiu(a1, s3, model_view_from_s3);
    JAL(res_draw_model_b, r.move(a2, s0));
  BLOCK(0x8013A680, 2)
    J(0x8013A69C, r.addiu(s2, s2, 1));
  BLOCK(0x8013A688, 4)
    r.lw(a0, main_rec::ot_ptr, s4);
    r.addiu(a1, s3, model_view_from_s3);
    JAL(res_draw_model_d, r.move(a2, s0));
  BLOCK(0x8013A698, 1)
    r.addiu(s2, s2, 1);
  BLOCK(0x8013A69C, 3)
    r.slti(v0, s2, obj_slot_count);
    BNE(v0, zero, 0x8013A588, r.addiu(s1, s1, obj_slot_rec::size));
  BLOCK(0x8013A6A8, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- chase targets ----
PSX_ROUTINE(8013A6CC)
  BLOCK(0x8013A6CC, 6)
    r.lui(v0, hi(slot0_state));
    r.lbu(v0, lo(slot0_state), v0);
    r.move(a1, zero);                                 // n
    r.lui(a0, hi(gv_default_target));
    BEQ(v0, zero, 0x8013A6F8, r.addiu(a0, a0, lo(gv_default_target)));   // last
  BLOCK(0x8013A6E4, 5)
    r.lui(v1, hi(gv_chase_targets));
    r.lui(a0, hi(ship0_pos));
    r.addiu(a0, a0, lo(ship0_pos));
    r.sw(a0, lo(gv_chase_targets), v1);
    r.li(a1, 1);
  BLOCK(0x8013A6F8, 5)
    r.lui(v0, hi(slot1_state));
    r.lbu(v0, lo(slot1_state), v0);
    r.nop();
    BEQ(v0, zero, 0x8013A724, r.sll(v1, a1, 2));
  BLOCK(0x8013A70C, 6)
    r.lui(a0, hi(ship1_pos));
    r.addiu(a0, a0, lo(ship1_pos));
    r.lui(at, hi(gv_chase_targets));
    r.addu(at, at, v1);
    r.sw(a0, lo(gv_chase_targets), at);
    r.addiu(a1, a1, 1);
  BLOCK(0x8013A724, 3)
    // every entry left repeats the last address stored
    r.slti(v0, a1, 2);
    BEQ(v0, zero, 0x8013A74C, r.sll(v1, a1, 2));
  BLOCK(0x8013A730, 7)
    r.lui(at, hi(gv_chase_targets));
    r.addu(at, at, v1);
    r.sw(a0, lo(gv_chase_targets), at);
    r.addiu(a1, a1, 1);
    r.slti(v0, a1, 2);
    BNE(v0, zero, 0x8013A730, r.sll(v1, a1, 2));
  BLOCK(0x8013A74C, 2)
    JR(ra, r.nop());
PSX_END
