// The hit-flash renderer (guest 0x8013A8C0): a0 = ordering table (entry 0), a1 = the
// projected vertex array (8-byte entries: the screen word as SXY holds it, then the s16
// depth), a2 = obj_rec; no result, no calls, no frame. Draws every polygon of the object's
// primitive list (obj_rec.prims) as a flat opaque white polygon: the object's silhouette
// for the frame after a hit.
//
// Primitive: +1 size in words, +3 GPU code (bits 0 and 1 ignored), +4.. s16 vertex indices.
// The list ends at a code outside 0x20..0x3C, and at a size of 0 (which would repeat the
// same primitive for ever). Codes go through word code - 0x20 of gv_prim_table to the
// three-vertex case 0x8013A934, the four-vertex case 0x8013AB4C or the end; any other
// word leaves to the host.
//
// Per polygon, in the scratchpad from 0x1F8003CC: the screen words (+0x3CC), the slot
// (+0x3DC), the two NCLIP results (+0x3E0, +0x3E4), the indices (+0x3EC); the mode byte
// +0x3F4 := 2 at the start. Skipped: every x above 384, else every y above 240; a
// triangle whose NCLIP is negative, a quad whose first half (0, 1, 2) is negative and
// second half (3, 1, 2) positive; depth of vertex 0 at most 26. Slot: triangles
// (z0 >> 2 + z1 >> 2 + z2 >> 2) / 3 toward zero, quads the sum of z >> 4, clamped to
// 0..4031. The packet (20 or 24 bytes at main_rec.packet_ptr) is linked at the head of
// entry a0 + 4 slot: length 4 or 5, colour 0xFFFFFF with command 0x20 or 0x28, the
// positions in vertex order. The cursor is stored back once at the end.
//
// Registers: t0 the primitive, t2 the cursor, t3 the scratchpad, t4 0x00FFFFFF,
// t5 0xFF000000.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_screen = 0x3CC, sp_slot = 0x3DC, sp_nclip_a = 0x3E0, sp_nclip_b = 0x3E4;
constexpr int16_t sp_index = 0x3EC, sp_mode = 0x3F4;
constexpr int16_t prim_cases = prim_table_words;
constexpr int16_t screen_right = 384, screen_bottom = 240;
constexpr int16_t near_depth = 26;
static_assert(hi(gv_prim_table) == hi(gv_prim_table + 4 * (prim_table_words - 1)));
}  // namespace

// 8 instructions: index k of the primitive and the screen word of its vertex to the
// scratchpad.
#define VERTEX_TO_SCRATCH(k)                          \
    r.lh(v0, 4 + 2 * (k), t0);                        \
    r.nop();                                          \
    r.sh(v0, sp_index + 2 * (k), t3);                 \
    r.sll(v0, v0, 3);                                 \
    r.addu(v0, a1, v0);                               \
    r.lw(v0, 0, v0);                                  \
    r.nop();                                          \
    r.sw(v0, sp_screen + 4 * (k), t3)

// 7 instructions: rd := the depth of vertex k of the polygon >> shift.
#define DEPTH(k, rd, shift)                           \
    r.lh(v0, sp_index + 2 * (k), t3);                 \
    r.nop();                                          \
    r.sll(v0, v0, 3);                                 \
    r.addu(v0, a1, v0);                               \
    r.lh(rd, 4, v0);                                  \
    r.nop();                                          \
    r.sra(rd, rd, shift)

// 6 instructions: NCLIP of the screen words of vertices 0, 1, 2.
#define NCLIP_012()                                   \
    r.lwc2(gte_sxy0, sp_screen + 0, t3);              \
    r.lwc2(gte_sxy1, sp_screen + 4, t3);              \
    r.lwc2(gte_sxy2, sp_screen + 8, t3);              \
    r.nop();                                          \
    r.nop();                                          \
    r.cop2(gte_cmd_nclip)

// 9 instructions: the polygon is skipped when the depth of vertex 0 is at most 26.
#define SKIP_NEAR()                                   \
    r.lh(v0, sp_index + 0, t3);                       \
    r.nop();                                          \
    r.sll(v0, v0, 3);                                 \
    r.addu(v0, a1, v0);                               \
    r.lh(v0, 4, v0);                                  \
    r.nop();                                          \
    r.slti(v0, v0, near_depth + 1);                   \
    BNE(v0, zero, 0x8013AB34, r.nop())

PSX_ROUTINE(8013A8C0)
  BLOCK(0x8013A8C0, 11)
    r.lw(t0, obj_rec::prims, a2);                     // prim
    r.lui(v0, hi(gv_main));
    r.addiu(v0, v0, lo(gv_main));
    r.lw(t2, main_rec::packet_ptr, v0);               // cursor
    r.li(v0, 2);
    r.lui(at, hi(scratch));
    r.sb(v0, sp_mode, at);
    r.lui(t3, hi(scratch));
    r.lui(t4, 0x00FF);
    r.ori(t4, t4, 0xFFFF);                            // low 24 bits: link and colour
    r.lui(t5, 0xFF00);                                // top byte: the length
  BLOCK(0x8013A8EC, 7)
    // the primitive's code, bits 0 and 1 cleared: 0x20..0x3C through the table, else the end
    r.lbu(v0, 3, t0);
    r.nop();
    r.andi(v0, v0, 0xFC);
    r.addiu(v0, v0, -0x20);
    r.sltiu(v1, v0, prim_cases);
    BEQ(v1, zero, 0x8013A920, r.sll(v0, v0, 2));
  BLOCK(0x8013A908, 6)
    r.lui(at, hi(gv_prim_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_prim_table), at);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x8013A934, 0x8013AB4C, 0x8013A920);
  BLOCK(0x8013A920, 5)
    r.lui(v0, hi(gv_main));
    r.addiu(v0, v0, lo(gv_main));
    r.sw(t2, main_rec::packet_ptr, v0);
    JR(ra, r.nop());
  BLOCK(0x8013A934, 36)
    // three vertices: indices and screen words to the scratchpad
    VERTEX_TO_SCRATCH(0);
    VERTEX_TO_SCRATCH(1);
    VERTEX_TO_SCRATCH(2);
    NCLIP_012();
    // wholly right of x 384 or wholly below y 240: skipped
    r.lh(v0, sp_screen + 0, t3);
    r.lh(v1, sp_screen + 4, t3);
    r.lh(a3, sp_screen + 8, t3);
    r.slti(v0, v0, screen_right + 1);
    BNE(v0, zero, 0x8013A9D4, r.slti(v1, v1, screen_right + 1));
  BLOCK(0x8013A9C4, 2)
    BNE(v1, zero, 0x8013A9D4, r.slti(a3, a3, screen_right + 1));
  BLOCK(0x8013A9CC, 2)
    BEQ(a3, zero, 0x8013AB34, r.nop());
  BLOCK(0x8013A9D4, 6)
    r.lh(v0, sp_screen + 2, t3);
    r.lh(v1, sp_screen + 6, t3);
    r.lh(a3, sp_screen + 10, t3);
    r.slti(v0, v0, screen_bottom + 1);
    BNE(v0, zero, 0x8013A9FC, r.slti(v1, v1, screen_bottom + 1));
  BLOCK(0x8013A9EC, 2)
    BNE(v1, zero, 0x8013A9FC, r.slti(a3, a3, screen_bottom + 1));
  BLOCK(0x8013A9F4, 2)
    BEQ(a3, zero, 0x8013AB34, r.nop());
  BLOCK(0x8013A9FC, 5)
    // facing away (NCLIP below 0): skipped
    r.swc2(gte_mac0, sp_nclip_a, t3);
    r.lw(v0, sp_nclip_a, t3);
    r.nop();
    BLTZ(v0, 0x8013AB34, r.nop());
  BLOCK(0x8013AA10, 9)
    // too near (depth of vertex 0 at most 26): skipped
    SKIP_NEAR();
  BLOCK(0x8013AA34, 31)
    // slot: the depths >> 2 summed, / 3 toward zero, clamped to 0..4031
    DEPTH(0, a2, 2);
    DEPTH(1, v0, 2);
    r.addu(a2, a2, v0);
    DEPTH(2, v0, 2);
    r.addu(a2, a2, v0);
    r.lui(at, 0x5555);
    r.ori(at, at, 0x5556);
    r.mult(a2, at);
    r.sra(a2, a2, 31);
    r.mfhi(v0);
    r.subu(v0, v0, a2);
    BGEZ(v0, 0x8013AAB4, r.nop());
  BLOCK(0x8013AAB0, 1)
    r.move(v0, zero);
  BLOCK(0x8013AAB4, 3)
    r.slti(v1, v0, 0xFC0);
    BNE(v1, zero, 0x8013AAC4, r.nop());
  BLOCK(0x8013AAC0, 1)
    r.li(v0, 0xFBF);                                  // ot_last
  BLOCK(0x8013AAC4, 28)
    r.sw(v0, sp_slot, t3);
    // the packet linked at the head of its entry: white flat triangle
    r.sll(v0, v0, 2);
    r.addu(v0, a0, v0);
    r.lw(v1, 0, v0);
    r.lw(a3, 0, t2);
    r.and_(v1, v1, t4);
    r.lui(at, 0xFF00);
    r.and_(a3, a3, at);
    r.or_(a3, a3, v1);
    r.sw(a3, 0, t2);
    r.lw(v1, 0, v0);
    r.nop();
    r.lui(at, 0xFF00);
    r.and_(v1, v1, at);
    r.and_(a3, t2, t4);
    r.or_(v1, v1, a3);
    r.sw(v1, 0, v0);
    r.lui(v0, 0x00FF);
    r.ori(v0, v0, 0xFFFF);
    r.sw(v0, 4, t2);
    r.swc2(gte_sxy0, 8, t2);
    r.swc2(gte_sxy1, 12, t2);
    r.swc2(gte_sxy2, 16, t2);
    r.li(v0, 4);
    r.sb(v0, 3, t2);
    r.li(v0, 0x20);
    r.sb(v0, 7, t2);
    r.addiu(t2, t2, 20);
  BLOCK(0x8013AB34, 4)
    // the next primitive 4 x size bytes on; a size of 0 ends the list
    r.lbu(v0, 1, t0);
    r.nop();
    BEQ(v0, zero, 0x8013A920, r.sll(v0, v0, 2));
  BLOCK(0x8013AB44, 2)
    J(0x8013A8EC, r.addu(t0, t0, v0));
  BLOCK(0x8013AB4C, 45)
    // four vertices: indices and screen words to the scratchpad
    VERTEX_TO_SCRATCH(0);
    VERTEX_TO_SCRATCH(1);
    VERTEX_TO_SCRATCH(2);
    VERTEX_TO_SCRATCH(3);
    NCLIP_012();
    // wholly right of x 384 or wholly below y 240: skipped
    r.lh(v0, sp_screen + 0, t3);
    r.lh(v1, sp_screen + 4, t3);
    r.lh(a2, sp_screen + 8, t3);
    r.lh(a3, sp_screen + 12, t3);
    r.slti(v0, v0, screen_right + 1);
    BNE(v0, zero, 0x8013AC18, r.slti(v1, v1, screen_right + 1));
  BLOCK(0x8013AC00, 2)
    BNE(v1, zero, 0x8013AC18, r.slti(a2, a2, screen_right + 1));
  BLOCK(0x8013AC08, 2)
    BNE(a2, zero, 0x8013AC18, r.slti(a3, a3, screen_right + 1));
  BLOCK(0x8013AC10, 2)
    BEQ(a3, zero, 0x8013AB34, r.nop());
  BLOCK(0x8013AC18, 7)
    r.lh(v0, sp_screen + 2, t3);
    r.lh(v1, sp_screen + 6, t3);
    r.lh(a2, sp_screen + 10, t3);
    r.lh(a3, sp_screen + 14, t3);
    r.slti(v0, v0, screen_bottom + 1);
    BNE(v0, zero, 0x8013AC4C, r.slti(v1, v1, screen_bottom + 1));
  BLOCK(0x8013AC34, 2)
    BNE(v1, zero, 0x8013AC4C, r.slti(a2, a2, screen_bottom + 1));
  BLOCK(0x8013AC3C, 2)
    BNE(a2, zero, 0x8013AC4C, r.slti(a3, a3, screen_bottom + 1));
  BLOCK(0x8013AC44, 2)
    BEQ(a3, zero, 0x8013AB34, r.nop());
  BLOCK(0x8013AC4C, 14)
    // NCLIP of vertices 0, 1, 2, then of 3, 1, 2 (vertex 3 in SXY0)
    r.swc2(gte_mac0, sp_nclip_a, t3);
    r.lwc2(gte_sxy0, sp_screen + 12, t3);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_nclip);
    // too near (depth of vertex 0 at most 26): skipped
    SKIP_NEAR();
  BLOCK(0x8013AC84, 5)
    // skipped only when the first half faces away and the second faces the viewer
    r.swc2(gte_mac0, sp_nclip_b, t3);
    r.lw(v0, sp_nclip_a, t3);
    r.nop();
    BGEZ(v0, 0x8013ACA8, r.nop());
  BLOCK(0x8013AC98, 4)
    r.lw(v0, sp_nclip_b, t3);
    r.nop();
    BGTZ(v0, 0x8013AB34, r.nop());
  BLOCK(0x8013ACA8, 33)
    // slot: the depths >> 4 summed, clamped to 0..4031
    DEPTH(0, a2, 4);
    DEPTH(1, v0, 4);
    r.addu(a2, a2, v0);
    DEPTH(2, v0, 4);
    r.addu(a2, a2, v0);
    DEPTH(3, v0, 4);
    r.addu(v0, a2, v0);
    BGEZ(v0, 0x8013AD30, r.nop());
  BLOCK(0x8013AD2C, 1)
    r.move(v0, zero);
  BLOCK(0x8013AD30, 3)
    r.slti(v1, v0, 0xFC0);
    BNE(v1, zero, 0x8013AD40, r.nop());
  BLOCK(0x8013AD3C, 1)
    r.li(v0, 0xFBF);                                  // ot_last
  BLOCK(0x8013AD40, 27)
    r.sw(v0, sp_slot, t3);
    // the packet linked at the head of its entry: white flat quad, vertices 0, 1, 2, 3
    r.sll(v0, v0, 2);
    r.addu(v0, a0, v0);
    r.lw(v1, 0, v0);
    r.lw(a3, 0, t2);
    r.and_(v1, v1, t4);
    r.and_(a3, a3, t5);
    r.or_(a3, a3, v1);
    r.sw(a3, 0, t2);
    r.lw(v1, 0, v0);
    r.and_(a3, t2, t4);
    r.and_(v1, v1, t5);
    r.or_(v1, v1, a3);
    r.sw(v1, 0, v0);
    r.sw(t4, 4, t2);
    r.lw(v0, sp_screen + 0, t3);
    r.nop();
    r.sw(v0, 8, t2);
    r.swc2(gte_sxy1, 12, t2);
    r.swc2(gte_sxy2, 16, t2);
    r.swc2(gte_sxy0, 20, t2);
    r.li(v0, 5);
    r.sb(v0, 3, t2);
    r.li(v0, 0x28);
    r.sb(v0, 7, t2);
    J(0x8013AB34, r.addiu(t2, t2, 24));
PSX_END
#undef VERTEX_TO_SCRATCH
#undef DEPTH
#undef NCLIP_012
#undef SKIP_NEAR
