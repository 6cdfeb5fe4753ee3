// The gameplay set-up (guest 0x801385F4), the binder of the second model format
// (0x801385B8) and the play start (0x80138860).
//
// The set-up runs once per visit of the gameplay screens, after the root has loaded the
// model pack to gv_model_pack. Item n of the pack lies at pack + 4 * (u16 at pack + 4 n).
// It binds items 1 and 2 to the two ships (res_bind_model_data; frame and anim := 0),
// items 3, 5, 7 to the templates of kinds 0..2 with the key blocks 4, 6, 8 (keys := block
// + 4, model_data := block + 4 + 4 n; frame, anim := 0; hits and radius from gv_kind_stats;
// draw_kind := 0), items 9 and 10 to the templates of kinds 3 and 4 through the binder
// (hits and radius from gv_kind_stats; draw_kind := 1), items 11 and 12 to the two model
// instances (res_bind_instance_model). Then it fetches the resident results record
// (res_get_results_record(2)) and keeps its address in gv_results_ptr; a record whose first
// word is 0 has never been used: the message at gv_setup_message is printed, the word set
// to 1 and the default best scores stored (0x8013609C). When the resident option byte
// main_rec.vibration_opt is non-zero both slots get vibration := 1 (left alone otherwise).
// Last both saved best scores are copied from the record into play_rec.
//
// Set-up frame: 48 bytes, s0..s5 at sp+16..36, ra at sp+40. s4 = the pack throughout,
// s5 = 1 from the templates of kinds 3-4 on. Ships: s0 = record, s1 = count, s2 = table
// cursor (pack + 4 i). Kinds 0-2: s0 = template, s2 = pack + 8 k, s3 = gv_kind_stats + 4 k.
// Kinds 3-4: s0 = template, s2 = gv_kind_stats + 4 k, s3 = pack + 4 k, s1 = the end of
// the stats. Instances: s0 = record, s1 = table cursor, s2 = the end of the records.
//
// The binder (no frame, no calls): a0 = record, a1 = model m: +0x00 := m, +0x04 := m + 0x18,
// +0x0C := m + 4 * (u16 at m + 0x10), +0x08 := m + 4 * (u16 at m + 0x14), in this order.
//
// The play start (frame 24 bytes, ra at sp+16): gv_default_target := (0, 0, 0xA40), both
// chase targets (entry 1, then entry 0) := its address; then it frees the object slots
// (0x8013A29C), empties both shot lists (0x80139480, 0x801394A4), makes the two resident
// resets and clears the edge warnings (0x8013C7F0); last both ships go back to (0, 0, 0xA40)
// with frame and anim 0, dir (0, -0x1000, 0) and up (0, 0, 0x1000).
#include "psx_routine.h"
#include "guest/playfield/play_words.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {

constexpr uint32_t template3 = gv_obj_templates + 3 * obj_rec::size;
constexpr uint32_t stats_end_0_2 = gv_kind_stats + 4 * 3;       // stats of kind 3
constexpr uint32_t stats_end = gv_kind_stats + 4 * obj_kind_count;
constexpr uint32_t pack_kind3 = gv_model_pack + 4 * 3;
constexpr uint32_t instances_end = gv_instances + instance_count * instance_size;
constexpr uint32_t vibration_opt = gv_main + main_rec::vibration_opt;
constexpr uint32_t saved_best_2 = gv_play + play_rec::saved_best_2;
constexpr uint32_t saved_best_3 = gv_play + play_rec::saved_best_3;
constexpr uint32_t slot1 = slot_rec::size;
}  // namespace

// ---- the binder of the second model format: one block ----
PSX_ROUTINE(801385B8)
  BLOCK(0x801385B8, 15)
    r.sw(a1, obj_rec::bind + 0x00, a0);
    r.addiu(v0, a1, second_model::header_size);
    r.sw(v0, obj_rec::bind + 0x04, a0);
    r.lhu(v0, second_model::offset_c, a1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, a1, v0);
    r.sw(v0, obj_rec::bind + 0x0C, a0);
    r.lhu(v0, second_model::offset_8, a1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, a1, v0);
    r.sw(v0, obj_rec::bind + 0x08, a0);
    JR(ra, r.nop());
PSX_END

// ---- the set-up ----
// The body holds "every guest block but the first".
PSX_BODY_ACCEPTS(801385F4, 8013864C, 8013868C, 80138754, 801387AC, 801387C0, 801387DC, 801387EC,
                 80138634, 80138668, 80138674, 80138708, 8013873C, 80138780, 80138794, 801387B8,
                 801387D4, 80138800, 80138810)
PSX_ROUTINE(801385F4, 8013864C, 8013868C, 80138754, 801387AC, 801387C0, 801387DC, 801387EC)
  BLOCK(0x801385F4, 16)
    r.addiu(sp, sp, -48);
    r.sw(s4, 32, sp);
    r.lui(s4, hi(gv_model_pack));
    r.addiu(s4, s4, lo(gv_model_pack));
    r.sw(s3, 28, sp);
    r.lui(s3, hi(gv_kind_stats));
    r.addiu(s3, s3, lo(gv_kind_stats));
    r.sw(s2, 24, sp);
    r.move(s2, s4);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_player_models));
    r.addiu(s0, s0, lo(gv_player_models));
    r.sw(ra, 40, sp);
    r.sw(s5, 36, sp);
  // ---- the two ships ----
  BLOCK(0x80138634, 6)
    r.lhu(v0, 4 * pack_item_player_model, s2);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, s4, v0);                                  // item 1 + i
    JAL(res_bind_model_data, r.move(a0, s0));
  BLOCK(0x8013864C, 7)
    r.sh(zero, obj_rec::frame, s0);
    r.sh(zero, obj_rec::anim, s0);
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, 4);
    r.slti(v0, s1, 2);
    BNE(v0, zero, 0x80138634, r.addiu(s0, s0, obj_rec::size));
  // ---- templates of kinds 0..2 ----
  BLOCK(0x80138668, 3)
    r.move(s2, s4);
    r.lui(s0, hi(gv_obj_templates));
    r.addiu(s0, s0, lo(gv_obj_templates));
  BLOCK(0x80138674, 6)
    r.lhu(v0, 4 * pack_item_template, s2);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, s4, v0);                                  // item 3 + 2k
    JAL(res_bind_model_data, r.move(a0, s0));
  BLOCK(0x8013868C, 31)
    r.lhu(v0, 4 * (pack_item_template + 1), s2);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v1, s4, v0);                                  // B: the key block, item 4 + 2k
    r.lw(v0, key_block::count, v1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, key_block::keys);
    r.sw(v0, obj_rec::model_data, s0);                   // B + 4 + 4 n
    r.sh(zero, obj_rec::frame, s0);
    r.sh(zero, obj_rec::anim, s0);
    r.lhu(v0, 4 * (pack_item_template + 1), s2);         // B again after the stores
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, s4, v0);
    r.addiu(v0, v0, key_block::keys);
    r.sw(v0, obj_rec::keys, s0);                         // B + 4
    r.lh(v0, 0, s3);
    r.nop();
    r.sh(v0, obj_rec::hits, s0);
    r.sw(zero, obj_rec::draw_kind, s0);
    r.lh(v0, 2, s3);
    r.nop();
    r.sh(v0, obj_rec::radius, s0);
    r.addiu(s3, s3, 4);
    r.addiu(s2, s2, 8);
    r.lui(v0, hi(stats_end_0_2));
    r.addiu(v0, v0, lo(stats_end_0_2));
    BNE(s3, v0, 0x80138674, r.addiu(s0, s0, obj_rec::size));
  // ---- templates of kinds 3 and 4 ----
  BLOCK(0x80138708, 13)
    r.lui(s2, hi(stats_end_0_2));
    r.addiu(s2, s2, lo(stats_end_0_2));
    r.lui(s3, hi(pack_kind3));
    r.addiu(s3, s3, lo(pack_kind3));
    r.li(s5, 1);
    r.lui(s0, hi(template3));
    r.addiu(s0, s0, lo(template3));
    r.lui(s1, hi(stats_end));
    r.addiu(s1, s1, lo(stats_end));
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x8013873C, 6)
    r.lhu(v0, 4 * (pack_item_second_format - 3), s3);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, s4, v0);                                  // item 6 + k
    JAL(bind_second_format, r.move(a0, s0));
  BLOCK(0x80138754, 11)
    r.lh(v0, 0, s2);
    r.nop();
    r.sh(v0, obj_rec::hits, s0);
    r.sw(s5, obj_rec::draw_kind, s0);
    r.lh(v0, 2, s2);
    r.nop();
    r.sh(v0, obj_rec::radius, s0);
    r.addiu(s2, s2, 4);
    r.addiu(s3, s3, 4);
    BNE(s2, s1, 0x8013873C, r.addiu(s0, s0, obj_rec::size));
  // ---- the two instances ----
  BLOCK(0x80138780, 5)
    r.lui(s0, hi(gv_instances));
    r.addiu(s0, s0, lo(gv_instances));
    r.lui(s2, hi(instances_end));
    r.addiu(s2, s2, lo(instances_end));
    r.move(s1, s4);
  BLOCK(0x80138794, 6)
    r.lhu(v0, 4 * pack_item_instance, s1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, s4, v0);                                  // item 11 + j
    JAL(res_bind_instance_model, r.move(a0, s0));
  BLOCK(0x801387AC, 3)
    r.addiu(s0, s0, instance_size);
    BNE(s0, s2, 0x80138794, r.addiu(s1, s1, 4));
  // ---- the results record ----
  BLOCK(0x801387B8, 2)
    JAL(res_get_results_record, r.li(a0, 2));
  BLOCK(0x801387C0, 5)
    r.lw(v1, results_rec::used, v0);
    r.lui(a0, hi(gv_results_ptr));
    r.sw(v0, lo(gv_results_ptr), a0);
    BNE(v1, zero, 0x801387EC, r.lui(a0, hi(gv_setup_message)));   // used before
  BLOCK(0x801387D4, 2)
    JAL(res_printf, r.addiu(a0, a0, lo(gv_setup_message)));
  BLOCK(0x801387DC, 4)
    r.lui(v1, hi(gv_results_ptr));
    r.lw(v1, lo(gv_results_ptr), v1);
    JAL(store_default_best, r.sw(s5, results_rec::used, v1));     // marked used: 1
  // ---- vibration and the saved best scores ----
  BLOCK(0x801387EC, 5)
    r.lui(v0, hi(vibration_opt));
    r.lbu(v0, lo(vibration_opt), v0);
    r.nop();
    BEQ(v0, zero, 0x80138810, r.li(v1, 1));             // option off: left as they are
  BLOCK(0x80138800, 4)
    r.lui(v0, hi(gv_slots));
    r.addiu(v0, v0, lo(gv_slots));
    r.sh(v1, slot_rec::vibration, v0);
    r.sh(v1, slot1 + slot_rec::vibration, v0);
  BLOCK(0x80138810, 20)
    r.lui(v0, hi(gv_results_ptr));
    r.lw(v0, lo(gv_results_ptr), v0);
    r.nop();
    r.lw(v1, results_rec::best_2, v0);
    r.nop();
    r.lui(at, hi(saved_best_2));
    r.sw(v1, lo(saved_best_2), at);
    r.lw(v1, results_rec::best_3, v0);
    r.nop();
    r.lui(at, hi(saved_best_3));
    r.sw(v1, lo(saved_best_3), at);
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the play start ----
// The body holds "every guest block but the first two, which only the plain entry reaches": the
// call block 0x8013889C after the chase-target loop is reached only by the plain entry as well.
PSX_BODY_ACCEPTS(80138860, 801388A4, 801388AC, 801388B4, 801388BC, 801388C4, 801388CC, 801388E4,
                 80138924)
PSX_ROUTINE(80138860, 801388A4, 801388AC, 801388B4, 801388BC, 801388C4, 801388CC)
  BLOCK(0x80138860, 11)
    r.addiu(sp, sp, -24);
    r.lui(v1, hi(gv_default_target));
    r.addiu(v1, v1, lo(gv_default_target));
    r.li(v0, play_plane_z);
    r.sw(zero, 0, v1);
    r.sw(zero, 4, v1);
    r.sw(v0, 8, v1);
    r.li(a0, 1);
    r.lui(v0, hi(gv_chase_targets + 4));
    r.addiu(v0, v0, lo(gv_chase_targets + 4));
    r.sw(ra, 16, sp);
  BLOCK(0x8013888C, 4)                                   // chase target 1, then 0
    r.sw(v1, 0, v0);
    r.addiu(a0, a0, -1);
    BGEZ(a0, 0x8013888C, r.addiu(v0, v0, -4));
  BLOCK(0x8013889C, 2)
    JAL(obj_slots_free, r.nop());
  BLOCK(0x801388A4, 2)
    JAL(player_shots_clear, r.nop());
  BLOCK(0x801388AC, 2)
    JAL(object_shots_clear, r.nop());
  BLOCK(0x801388B4, 2)
    JAL(res_game_reset_a, r.nop());
  BLOCK(0x801388BC, 2)
    JAL(res_game_reset_b, r.nop());
  BLOCK(0x801388C4, 2)
    JAL(clear_edge_warnings, r.nop());
  // ---- both ships back to the neutral pose ----
  BLOCK(0x801388CC, 6)
    r.move(a0, zero);
    r.lui(v0, hi(gv_player_models));
    r.addiu(v1, v0, lo(gv_player_models));
    r.li(a3, play_plane_z);
    r.li(a2, 0xF000);                                    // -0x1000 as a halfword
    r.li(a1, 0x1000);
  BLOCK(0x801388E4, 16)
    r.sw(zero, obj_rec::pos + 0, v1);
    r.sw(zero, obj_rec::pos + 4, v1);
    r.sw(a3, obj_rec::pos + 8, v1);
    r.sh(zero, obj_rec::frame, v1);
    r.sh(zero, obj_rec::anim, v1);
    r.sh(zero, obj_rec::dir + 0, v1);
    r.sh(a2, obj_rec::dir + 2, v1);
    r.sh(zero, obj_rec::dir + 4, v1);
    r.sh(zero, obj_rec::up + 0, v1);
    r.sh(zero, obj_rec::up + 2, v1);
    r.sh(a1, obj_rec::up + 4, v1);
    r.addiu(a0, a0, 1);
    r.slti(v0, a0, 2);
    r.addiu(v1, v1, obj_rec::size);
    BNE(v0, zero, 0x801388E4, r.nop());
  BLOCK(0x80138924, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
