// The scene data loader (guest 0x8013990C) and its helpers: the scene's model block at a0
// becomes the instance table gv_ss_inst_table (N words, then the 28-byte records) and N
// flag bytes (gv_ss_entry_flags).
//
//   gv_ss_entry_words := B + 4, gv_ss_entry_count := N; R := entries whose kind bits 24-27
//   are 2..4; table := res_alloc(4N + 28R), records from table + 4N (c). For every entry
//   i: table word i := c, then by the whole kind byte:
//     2: 0x80139E44(c, B + 4 x offset) (B read back as gv_ss_entry_words - 4); raise
//        gv_ss_max_elem_count to the model's u16 +18 and gv_ss_max_color_count to its +14;
//        c += 28;
//     3: 0x80139E88(c, B + 4 x offset); the same with +6 and +8; c += 28;
//     4: source j = bits 16-23 and its kind t (through gv_ss_entry_words). A source that is
//        no earlier entry of kind 2 or 3 (it would have no record yet) builds nothing. Else
//        c is bound to the source s's model like a kind-t entry, and gets private copies
//        from the copy cursor a (from 0x80193800) on: p := a; t 2: w := the model's +22
//        list words, n := 0x80139F6C(s.work, w); t 3: n := the model's +2 items, w :=
//        0x80139F38(s.work, n). The list is copied (c.work := p, res_memcpy(p, s.work,
//        4w), a += 4w), then edited through 0x8013B8D0: flag bit 0 semi-transparent at the
//        rate of bits 1-2, bit 3 the raw-texture bit cleared; with bit 4 two copies of the
//        source's colours become c.colors and c.base_colors. A copy that would pass
//        0x80196000 (where the VRAM save area begins) is not made: without the list copy
//        the instance keeps the source's lists as bound, unedited; without the colour
//        copies, the colours as bound. c += 28;
//     other: nothing (c stays).
//   Last 0x80139F0C(gv_ss_entry_count).
//
// Frame 64: prim_edit_rec at sp+16; s0 .. s7, fp at sp+24 .. 56, ra at sp+60. s1 i, s2 c,
// s3 a, s4 the entry word; kind 4: s5 s, fp p, s6 4 x colour count, s7 4 x w, s0 n.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"

using namespace psx;

namespace {
constexpr uint32_t bind_model2 = 0x80139E44;
constexpr uint32_t bind_model3 = 0x80139E88;
constexpr uint32_t list_words = 0x80139F38;
constexpr uint32_t list_items = 0x80139F6C;
constexpr uint32_t alloc_flags = 0x80139F0C;
constexpr uint32_t clear_flags = 0x80139E00;
constexpr uint32_t edit_prims = 0x8013B8D0;

constexpr uint16_t ss_hi = 0x8014;
static_assert(hi(gv_ss_entry_words) == ss_hi && hi(gv_ss_inst_table) == ss_hi && hi(gv_ss_entry_count) == ss_hi &&
              hi(gv_ss_max_elem_count) == ss_hi && hi(gv_ss_max_color_count) == ss_hi &&
              hi(gv_ss_entry_flags) == ss_hi);
constexpr uint16_t arena_hi = static_cast<uint16_t>(gv_ss_copy_arena >> 16);
constexpr uint16_t arena_end_hi = static_cast<uint16_t>(gv_ss_copy_arena_end >> 16);
static_assert(arena_hi == arena_end_hi);

// The loader's blocks.
constexpr uint32_t size_loop = 0x80139958, size_next = 0x8013998C, alloc_table = 0x801399A4;
constexpr uint32_t entry_loop = 0x801399E8, kind_above3 = 0x80139A30, kind2 = 0x80139A44;
constexpr uint32_t kind3 = 0x80139AB8, kind4 = 0x80139B30, share2 = 0x80139B84, share3 = 0x80139BFC;
constexpr uint32_t check_list = 0x80139C3C, call_words = 0x80139C5C, copy_list = 0x80139C6C;
constexpr uint32_t edit_raw = 0x80139CC0, copy_colors = 0x80139CEC;
constexpr uint32_t next_record = 0x80139D44, next_entry = 0x80139D48, flags = 0x80139D64;
}  // namespace

// Raise the largest count at GLOBAL to the u16 at FIELD of c's model (c in s2): the first
// of the two loads v1 = 0x80140000 (9 instructions), the second finds it (8).
#define RAISE_FIRST(B, FIELD, GLOBAL)                        \
  BLOCK((B), 8)                                              \
    r.lw(v0, scene_inst_rec::model, s2);                     \
    r.lui(v1, ss_hi);                                        \
    r.lhu(a0, (FIELD), v0);                                  \
    r.lw(a1, lo(GLOBAL), v1);                                \
    r.nop();                                                 \
    r.sltu(a1, a1, a0);                                      \
    BEQ(a1, zero, (B) + 0x24, r.nop());                      \
  BLOCK((B) + 0x20, 1)                                       \
    r.sw(a0, lo(GLOBAL), v1);
#define RAISE_NEXT(B, FIELD, GLOBAL)                         \
  BLOCK((B), 7)                                              \
    r.lw(v0, scene_inst_rec::model, s2);                     \
    r.lw(a1, lo(GLOBAL), v1);                                \
    r.lhu(a0, (FIELD), v0);                                  \
    r.nop();                                                 \
    r.sltu(a1, a1, a0);                                      \
    BEQ(a1, zero, (B) + 0x20, r.nop());                      \
  BLOCK((B) + 0x1C, 1)                                       \
    r.sw(a0, lo(GLOBAL), v1);

// a1 := B + 4 x (entry word & 0xFFFFFF), B read back from gv_ss_entry_words.
#define MODEL_DATA()                                         \
    r.lui(v1, ss_hi);                                        \
    r.lw(v1, lo(gv_ss_entry_words), v1);                     \
    r.lui(v0, 0x00FF);                                       \
    r.ori(v0, v0, 0xFFFF);                                   \
    r.and_(v0, s4, v0);                                      \
    r.sll(v0, v0, 2);                                        \
    r.addiu(v1, v1, -4);                                     \
    r.addu(a1, v1, v0);

// v0 := 1 when the end address SUM of a copy lies past the copy area's end.
#define PAST_ARENA_END(SUM)                                  \
    r.lui(v0, arena_end_hi);                                 \
    r.ori(v0, v0, static_cast<uint16_t>(gv_ss_copy_arena_end)); \
    r.sltu(v0, v0, (SUM));

// 4 instructions: c's FIELD := the copy cursor a, then a copy of the source's colours (4 x
// colour count bytes) to a.
#define COPY_COLOURS_TO(FIELD)                               \
    r.sw(s3, (FIELD), s2);                                   \
    r.move(a0, s3);                                          \
    r.lw(a1, scene_inst_rec::colors, s5);                    \
    JAL(res_memcpy, r.move(a2, s6))

PSX_ROUTINE(8013990C, 801399C4, 80139A6C, 80139AE4, 80139BA8, 80139BF4, 80139C18, 80139C64, 80139C7C,
            80139CC0, 80139CEC, 80139D28, 80139D40, 80139D7C)
  BLOCK(0x8013990C, 19)
    r.addiu(sp, sp, -64);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(s6, 48, sp);
    r.sw(s7, 52, sp);
    r.sw(fp, 56, sp);
    r.sw(ra, 60, sp);
    r.lw(s1, scene_model_block::count, a0);           // N
    r.addiu(v0, a0, scene_model_block::entries);
    r.lui(v1, ss_hi);
    r.sw(v0, lo(gv_ss_entry_words), v1);
    r.sw(s1, lo(gv_ss_entry_count), v1);
    r.move(a1, zero);                                 // R
    BEQ(s1, zero, alloc_table, r.move(a0, zero));
  // ---- sizing pass: kind bits 24-27 of 2..4 reserve a record ----
  BLOCK(size_loop, 12)
    r.lui(v1, ss_hi);
    r.lw(v1, lo(gv_ss_entry_words), v1);
    r.sll(v0, a0, 2);
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.addiu(a0, a0, 1);
    r.srl(v0, v0, 24);
    r.andi(v0, v0, 15);
    r.addiu(v0, v0, -2);
    r.sltiu(v0, v0, 3);
    BEQ(v0, zero, size_next, r.nop());
  BLOCK(0x80139988, 1)
    r.addiu(a1, a1, 1);
  BLOCK(size_next, 6)
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_entry_count), v0);
    r.nop();
    r.sltu(v0, a0, v0);
    BNE(v0, zero, size_loop, r.nop());
  BLOCK(alloc_table, 8)                               // 4N + 28R
    r.sll(v0, a1, 3);
    r.subu(v0, v0, a1);
    r.sll(v0, v0, 2);
    r.sll(a0, s1, 2);
    r.lui(s3, arena_hi);
    r.nop();
    JAL(res_alloc, r.addu(a0, a0, v0));
  BLOCK(0x801399C4, 8)
    r.lui(v1, ss_hi);
    r.sw(v0, lo(gv_ss_inst_table), v1);
    r.lw(a0, lo(gv_ss_entry_count), v1);
    r.nop();
    r.sll(v1, a0, 2);
    r.addu(s2, v0, v1);                               // c: the first record
    BEQ(a0, zero, flags, r.ori(s3, s3, static_cast<uint16_t>(gv_ss_copy_arena)));  // a
  BLOCK(0x801399E4, 1)
    r.move(s1, zero);
  // ---- entry i ----
  BLOCK(entry_loop, 12)
    r.lui(v1, ss_hi);
    r.lw(v0, lo(gv_ss_entry_words), v1);
    r.sll(a0, s1, 2);
    r.addu(v0, v0, a0);
    r.lw(s4, 0, v0);                                  // the entry word
    r.lw(v0, lo(gv_ss_inst_table), v1);
    r.srl(a1, s4, 24);                                // its kind
    r.addu(v0, v0, a0);
    r.sw(s2, 0, v0);                                  // table word i := c
    r.li(v0, scene_kind_model3);
    BEQ(a1, v0, kind3, r.slti(v0, a1, 4));
  BLOCK(0x80139A18, 2)
    BEQ(v0, zero, kind_above3, r.li(v0, scene_kind_model2));
  BLOCK(0x80139A20, 2)
    BEQ(a1, v0, kind2, r.nop());
  BLOCK(0x80139A28, 2)
    J(next_entry, r.nop());
  BLOCK(kind_above3, 3)
    r.li(v0, scene_kind_shared);
    BNE(a1, v0, next_entry, r.nop());
  BLOCK(0x80139A3C, 2)
    J(kind4, r.nop());
  // ---- kind 2 ----
  BLOCK(kind2, 10)
    MODEL_DATA()
    JAL(bind_model2, r.move(a0, s2));
  RAISE_FIRST(0x80139A6C, scene_model_hdr::elems2, gv_ss_max_elem_count)
  RAISE_NEXT(0x80139A90, scene_model_hdr::colors2, gv_ss_max_color_count)
  BLOCK(0x80139AB0, 2)
    J(next_entry, r.addiu(s2, s2, scene_inst_rec::size));
  // ---- kind 3 ----
  BLOCK(kind3, 11)
    MODEL_DATA()
    r.move(a0, s2);
    JAL(bind_model3, r.nop());
  RAISE_FIRST(0x80139AE4, scene_model_hdr::elems3, gv_ss_max_elem_count)
  RAISE_NEXT(0x80139B08, scene_model_hdr::color_count, gv_ss_max_color_count)
  BLOCK(0x80139B28, 2)
    J(next_entry, r.addiu(s2, s2, scene_inst_rec::size));
  // ---- kind 4: a shared model ----
  BLOCK(kind4, 5)
    r.srl(v0, s4, 16);
    r.andi(v0, v0, 0xFF);                             // j
    r.slt(v1, v0, s1);
    BEQ(v1, zero, next_entry, r.sll(v0, v0, 2));      // no earlier entry: nothing
  BLOCK(0x80139B44, 12)
    r.lui(v1, ss_hi);
    r.lw(a0, lo(gv_ss_inst_table), v1);
    r.lw(a1, lo(gv_ss_entry_words), v1);
    r.addu(a0, a0, v0);
    r.lw(s5, 0, a0);                                  // s: entry j's record
    r.addu(a1, a1, v0);
    r.lw(a1, 0, a1);
    r.move(fp, s3);                                   // p
    r.srl(a1, a1, 24);                                // t
    r.li(v0, scene_kind_model2);
    BEQ(a1, v0, share2, r.li(v0, scene_kind_model3));
  BLOCK(0x80139B74, 2)
    BNE(a1, v0, next_entry, r.nop());                 // the source built no record: nothing
  BLOCK(0x80139B7C, 2)
    J(share3, r.nop());
  // t = 2
  BLOCK(share2, 9)
    r.lw(v0, scene_inst_rec::model, s5);
    r.move(a0, s2);
    r.lhu(s6, scene_model_hdr::colors2, v0);
    r.lhu(s7, scene_model_hdr::words2, v0);
    r.lw(a1, scene_inst_rec::model, s5);
    r.sll(s6, s6, 2);
    r.nop();
    JAL(bind_model2, r.nop());
  BLOCK(0x80139BA8, 7)
    r.sll(v1, s7, 2);
    r.addu(v1, fp, v1);
    PAST_ARENA_END(v1)
    BNE(v0, zero, next_record, r.nop());
  BLOCK(0x80139BC4, 12)
    r.sw(fp, scene_inst_rec::work, s2);
    r.lw(a0, scene_inst_rec::work, s5);
    r.move(a1, s7);
    r.sll(s7, s7, 2);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(list_items, r.nop());
  BLOCK(0x80139BF4, 2)
    J(copy_list, r.move(s0, v0));                     // n
  // t = 3
  BLOCK(share3, 7)
    r.move(a0, s2);
    r.lw(a1, scene_inst_rec::model, s5);
    r.nop();
    r.nop();
    r.nop();
    JAL(bind_model3, r.nop());
  BLOCK(0x80139C18, 9)
    r.lw(v0, scene_inst_rec::model, s5);
    r.nop();
    r.lhu(s6, scene_model_hdr::color_count, v0);
    r.lhu(s0, scene_model_hdr::items3, v0);          // n
    r.lw(a0, scene_inst_rec::work, s5);
    r.sll(s6, s6, 2);
    r.move(a1, s0);
    J(call_words, r.nop());
  // The list's room, for t = 3 once w is known (s7 = 4w).
  BLOCK(check_list, 6)
    r.addu(v1, fp, s7);
    PAST_ARENA_END(v1)
    BNE(v0, zero, next_record, r.nop());
  BLOCK(0x80139C54, 2)
    J(copy_list, r.sw(fp, scene_inst_rec::work, s2));
  BLOCK(call_words, 2)
    JAL(list_words, r.nop());
  BLOCK(0x80139C64, 2)
    J(check_list, r.sll(s7, v0, 2));
  // ---- the private copies ----
  BLOCK(copy_list, 4)
    r.move(a0, fp);
    r.lw(a1, scene_inst_rec::work, s5);
    JAL(res_memcpy, r.move(a2, s7));
  BLOCK(0x80139C7C, 4)
    r.addu(s3, s3, s7);
    r.andi(v0, s4, scene_share_semi);
    BEQ(v0, zero, edit_raw, r.nop());
  BLOCK(0x80139C8C, 13)                               // semi-transparent at the rate of bits 1-2
    r.li(v0, 1);
    r.sb(v0, 16 + prim_edit_rec::semi, sp);
    r.srl(v0, s4, scene_share_rate_shift);
    r.andi(v0, v0, 3);
    r.sb(v0, 16 + prim_edit_rec::rate, sp);
    r.li(v0, 3);
    r.sb(v0, 16 + prim_edit_rec::select, sp);
    r.move(a0, fp);
    r.move(a1, s0);
    r.nop();
    r.nop();
    JAL(edit_prims, r.addiu(a2, sp, 16));
  BLOCK(edit_raw, 3)
    r.andi(v0, s4, scene_share_raw_off);
    BEQ(v0, zero, copy_colors, r.nop());
  BLOCK(0x80139CCC, 8)                                // the raw-texture bit cleared
    r.sb(zero, 16 + prim_edit_rec::raw, sp);
    r.li(v0, 4);
    r.sb(v0, 16 + prim_edit_rec::select, sp);
    r.move(a0, fp);
    r.move(a1, s0);
    r.nop();
    JAL(edit_prims, r.addiu(a2, sp, 16));
  BLOCK(copy_colors, 3)
    r.andi(v0, s4, scene_share_colors);
    BEQ(v0, zero, next_record, r.nop());
  BLOCK(0x80139CF8, 7)                                // room for both colour lists?
    r.addu(v0, s3, s6);
    r.addu(v1, v0, s6);
    PAST_ARENA_END(v1)
    BNE(v0, zero, next_record, r.nop());
  BLOCK(0x80139D14, 5)
    COPY_COLOURS_TO(scene_inst_rec::colors);
  BLOCK(0x80139D28, 6)
    r.addu(s3, s3, s6);
    COPY_COLOURS_TO(scene_inst_rec::base_colors);
  BLOCK(0x80139D40, 1)
    r.addu(s3, s3, s6);
  BLOCK(next_record, 1)
    r.addiu(s2, s2, scene_inst_rec::size);
  BLOCK(next_entry, 7)
    r.addiu(s1, s1, 1);
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_entry_count), v0);
    r.nop();
    r.sltu(v0, s1, v0);
    BNE(v0, zero, entry_loop, r.nop());
  BLOCK(flags, 6)
    r.lui(a0, ss_hi);
    r.lw(a0, lo(gv_ss_entry_count), a0);
    r.nop();
    r.nop();
    JAL(alloc_flags, r.nop());
  BLOCK(0x80139D7C, 12)
    r.lw(ra, 60, sp);
    r.lw(fp, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// 0x80139E44 (record a0, model data a1): a kind-2 model. res_bind_instance_model(record,
// data); the model's u16 +8 := its +14 (the colour count where the handlers read it);
// base_colors := colors. Frame 24: s0 = record at sp+16, ra at sp+20.
PSX_ROUTINE(80139E44, 80139E58)
  BLOCK(0x80139E44, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(res_bind_instance_model, r.move(s0, a0));
  BLOCK(0x80139E58, 12)
    r.lw(v1, scene_inst_rec::model, s0);
    r.nop();
    r.lhu(v0, scene_model_hdr::colors2, v1);
    r.nop();
    r.sh(v0, scene_model_hdr::color_count, v1);
    r.lw(v0, scene_inst_rec::colors, s0);
    r.nop();
    r.sw(v0, scene_inst_rec::base_colors, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// 0x80139E88 (record a0, model data a1): a kind-3 model. res_bind_model_data(record, data);
// colors and base_colors := data + 12 (from the a1 given). Frame 32: s0 record, s1 data at
// sp+16, sp+20, ra at sp+24.
PSX_ROUTINE(80139E88, 80139EA4)
  BLOCK(0x80139E88, 7)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s0, a0);
    JAL(res_bind_model_data, r.move(s1, a1));
  BLOCK(0x80139EA4, 8)
    r.addiu(v0, s1, scene_model_hdr::colors3);
    r.sw(v0, scene_inst_rec::colors, s0);
    r.sw(v0, scene_inst_rec::base_colors, s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// 0x80139F0C (a0 = N): gv_ss_entry_flags := res_alloc(N), then the bytes cleared by
// 0x80139E00. Frame 24: s0 at sp+16, ra at sp+20.
PSX_ROUTINE(80139F0C, 80139F20, 80139F28)
  BLOCK(0x80139F0C, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(res_alloc, r.lui(s0, ss_hi));
  BLOCK(0x80139F20, 2)
    JAL(clear_flags, r.sw(v0, lo(gv_ss_entry_flags), s0));
  BLOCK(0x80139F28, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// 0x80139F38 (list a0, s32 count a1): the length in words of the first a1 items (0 for a
// count of 0 or less). Leaf.
PSX_ROUTINE(80139F38)
  BLOCK(0x80139F38, 2)
    BLEZ(a1, 0x80139F58, r.move(v0, zero));
  BLOCK(0x80139F40, 6)
    r.lbu(v1, prim_item::len, a0);
    r.addiu(a1, a1, -1);
    r.sll(a2, v1, 2);
    r.addu(v0, v0, v1);
    BNE(a1, zero, 0x80139F40, r.addu(a0, a0, a2));
  BLOCK(0x80139F58, 2)
    JR(ra, r.nop());
PSX_END

// 0x80139F6C (list a0, u32 words a1): the number of items that make up a1 words (0 for 0):
// items are counted until their lengths reach a1. An item of length 0 ends the walk there
// (the list would never reach a1).
PSX_ROUTINE(80139F6C)
  BLOCK(0x80139F6C, 2)
    BEQ(a1, zero, 0x80139F9C, r.move(v0, zero));
  BLOCK(0x80139F74, 1)
    r.move(v1, zero);
  BLOCK(0x80139F78, 4)
    r.lbu(a2, prim_item::len, a0);
    r.nop();
    BEQ(a2, zero, 0x80139F9C, r.sll(a3, a2, 2));
  BLOCK(0x80139F88, 5)
    r.addu(v1, v1, a2);
    r.addu(a0, a0, a3);
    r.sltu(a2, v1, a1);
    BNE(a2, zero, 0x80139F78, r.addiu(v0, v0, 1));
  BLOCK(0x80139F9C, 2)
    JR(ra, r.nop());
PSX_END

// 0x80139E00: byte i of gv_ss_entry_flags := 0 for i below gv_ss_entry_count (both words
// read again at every step). Leaf.
PSX_ROUTINE(80139E00)
  BLOCK(0x80139E00, 5)
    r.lui(v1, ss_hi);
    r.lw(v0, lo(gv_ss_entry_count), v1);
    r.nop();
    BEQ(v0, zero, 0x80139E38, r.move(a0, zero));
  BLOCK(0x80139E14, 9)
    r.lw(v0, lo(gv_ss_entry_flags), v1);
    r.nop();
    r.addu(v0, v0, a0);
    r.sb(zero, 0, v0);
    r.lw(v0, lo(gv_ss_entry_count), v1);
    r.addiu(a0, a0, 1);
    r.sltu(v0, a0, v0);
    BNE(v0, zero, 0x80139E14, r.nop());
  BLOCK(0x80139E38, 2)
    JR(ra, r.nop());
PSX_END

// 0x801398B0 (a0, a1): *a0 := gv_ss_max_elem_count, *a1 := gv_ss_max_color_count. Leaf.
PSX_ROUTINE(801398B0)
  BLOCK(0x801398B0, 6)
    r.lui(v0, ss_hi);
    r.lw(v1, lo(gv_ss_max_elem_count), v0);
    r.lw(v0, lo(gv_ss_max_color_count), v0);
    r.sw(v1, 0, a0);
    JR(ra, r.sw(v0, 0, a1));
PSX_END

// 0x80139DAC: res_free(gv_ss_entry_flags), then res_free(gv_ss_inst_table); the words keep
// their values. Frame 24: ra at sp+16.
PSX_ROUTINE(80139DAC, 80139DC4, 80139DD4)
  BLOCK(0x80139DAC, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(a0, ss_hi);
    r.lw(a0, lo(gv_ss_entry_flags), a0);
    JAL(res_free, r.nop());
  BLOCK(0x80139DC4, 4)
    r.lui(a0, ss_hi);
    r.lw(a0, lo(gv_ss_inst_table), a0);
    JAL(res_free, r.nop());
  BLOCK(0x80139DD4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
