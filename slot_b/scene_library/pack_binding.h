// The scene library's resource-pack binding, carried by every set-piece overlay at its own
// address with its own two pointer tables.
//
//   A::bind_pack   (a0 = entry n, a1 = model record, a2 = address of the record's
//                  animation-table word): binds entry n of the loaded resource pack
//                  (main_rec.res_pack) to the record. With P the pack and E = P + the word at
//                  P + 8 (the entry table), entry n lies at E + 32 n. In this order:
//                    A::pack_models[n] := P + stage_pack_entry.model_off
//                    A::pack_anims[n]  := B = P' + stage_pack_entry.anim_off, the entry's
//                                         animation block (P' = the pack read again)
//                    word at a2        := B + 4 (animation entry 0)
//                    record +0x18      := B + 4 + 4 * count (the frame data after the
//                                         entries; count = u16 at B)
//                  then res_bind_pack_model(record, A::pack_models[n] read back, a2,
//                  &A::pack_anims[n]), whose v0 it hands back.
//
// Nothing is checked: the pack, its offsets and n are trusted, and n is not held to the
// slots of the two tables. Frame: 24 bytes, ra at sp+16; the record stays in t1 while the
// addresses are worked out. The call's return address (A::bind_pack + 0x90) holds only the
// exit block.
//
// Layout: A::bind_pack (code), A::pack_models and A::pack_anims (u32 tables, slot n per
// pack entry n).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace scene_library {
using namespace psx;

namespace pack {
constexpr uint32_t res_pack = gv_main + main_rec::res_pack;
}  // namespace pack

PSX_CODE(pack_binding)
  BLOCK(A::bind_pack, 36)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(t1, a1);                                   // the record
    r.lui(v1, hi(pack::res_pack));
    r.lw(v1, lo(pack::res_pack), v1);                 // P
    r.sll(t0, a0, 5);                                 // 32 n
    r.lw(v0, res_pack_table_off, v1);
    r.sll(a0, a0, 2);                                 // 4 n: the slot
    r.addu(v0, v1, v0);                               // E
    r.addu(t0, v0, t0);                               // the entry
    r.lw(v0, stage_pack_entry::model_off, t0);
    r.lui(a1, hi(A::pack_models));
    r.addiu(a1, a1, lo(A::pack_models));
    r.addu(a1, a0, a1);                               // &pack_models[n]
    r.addu(v0, v1, v0);
    r.sw(v0, 0, a1);
    r.lui(v0, hi(pack::res_pack));
    r.lw(v0, lo(pack::res_pack), v0);                 // P, read again
    r.lw(v1, stage_pack_entry::anim_off, t0);
    r.lui(a3, hi(A::pack_anims));
    r.addiu(a3, a3, lo(A::pack_anims));
    r.addu(a3, a0, a3);                               // &pack_anims[n]
    r.addu(v1, v0, v1);                               // B: the animation block
    r.sw(v1, 0, a3);
    r.addiu(v0, v1, stage_anim_block::entries);
    r.sw(v0, 0, a2);                                  // the record's animation table
    r.lhu(v0, stage_anim_block::count, v1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, stage_anim_block::entries);
    r.sw(v0, model_rec::frame_data, t1);              // the frame data after the entries
    r.lw(a1, 0, a1);                                  // the model slot, read back
    r.move(a0, t1);
    JAL(res_bind_pack_model, r.nop());
  BLOCK(A::bind_pack + 0x90, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace scene_library
